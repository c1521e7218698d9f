// The interface area's state, shared by its source files.
#pragma once

#include "sim/Interface.hpp"

#include <deque>

namespace sim::interface {

// What the user will do and what the add-on asked; host state, kept by undo.
struct State {
    std::deque<Interface::DialogAnswer> settingsAnswers;
    std::vector<Interface::SettingsDialogCall> settingsCalls;
    std::deque<Interface::DialogAnswer> objectSettingsAnswers;
    std::vector<Interface::ObjectSettingsCall> objectSettingsCalls;
    std::deque<Interface::PointAnswer> pointAnswers;
    std::vector<API_GetPointType> pointRequests;
    std::vector<Interface::PointInput> pointInputs;
    std::vector<API_RubberLineType> rubberLines;
    bool inInputCallback = false;
    bool registrationPhase = false;
    std::vector<Interface::MenuRegistration> menus;
};
State& S();

}  // namespace sim::interface
