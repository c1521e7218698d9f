// A scenario file: the project to start from and the user's actions, in JSON.
// The format is described in host/scenario/README.md.
#pragma once

#include "scenario/Action.hpp"
#include "scenario/ProjectDescription.hpp"

#include <string>
#include <vector>

namespace scenario {

struct Step {
    const ActionType* type = nullptr;
    RunAction run;
    int line = 0;
    std::string headline;  // "menu menu=32700 item=1"
    Node given;            // the action's members as written, "do" and "note" left out
    std::string note;
};

struct Scenario {
    ProjectDescription project;
    std::vector<Step> steps;
};

// "file:line: why" (with ' (member "x")' when a member is concerned); "file:
// why" for an error without a line.
std::string Located(const std::string& file, const ScenarioError& error);
std::string Located(const RunError& error);

// Reads the text of a scenario; throws ScenarioError.
Scenario ParseScenario(const std::string& text);

// Reads a scenario file. False with "file:line: why" in *error when the file
// cannot be read (a directory, no such file, a NUL byte, too large) or is not
// a valid scenario.
bool ReadScenario(const std::string& path, Scenario* scenario, std::string* error);
// The same, the error in its parts (line 0 when the file cannot be read).
bool ReadScenario(const std::string& path, Scenario* scenario, RunError* error);

}  // namespace scenario
