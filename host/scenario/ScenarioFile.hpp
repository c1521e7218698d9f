// A scenario: what the user and the host do once the add-on has started.
//
// One command per line, '#' starts a comment:
//   alert <button>              the next alert is answered with that button (1 = first)
//   dialog <id> <item>...       the next run of dialog <id>: the user clicks these items
//   menu <id> <item>            the user chooses item <item> (1-based) of menu <id>
//   palette <message>           the host sends a palette message (1 to 7) to the add-on's palettes
//   print                       prints what the host saw since the last print
#pragma once

#include <string>
#include <vector>

struct ScenarioStep {
    std::string command;        // "alert", "dialog", "menu", "palette" or "print"
    std::vector<long> numbers;  // its arguments
    int line = 0;
};

// Parses the text; false with "line N: why" in *error on the first bad line.
bool ParseScenario(const std::string& text, std::vector<ScenarioStep>* steps, std::string* error);

// What runs when no scenario file is given: the about box (closed with its
// button), the user guide, and a print.
std::vector<ScenarioStep> DefaultScenario();
