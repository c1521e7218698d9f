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
    // Records that grow with every input: deques, so that growing copies nothing.
    std::deque<API_GetPointType> pointRequests;
    std::deque<Interface::PointInput> pointInputs;
    std::deque<API_RubberLineType> rubberLines;
    bool inInputCallback = false;
    bool registrationPhase = false;
    std::vector<Interface::MenuRegistration> menus;
};
State& S();

}  // namespace sim::interface
