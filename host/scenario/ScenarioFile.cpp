/*
 * Parses the line-based scenario format: one command per line, checked against a table of argument
 * counts, with each argument a decimal number that fits in a short. The result is a list of
 * ScenarioStep values that carry their 1-based source line. DefaultScenario gives a fixed list
 * used when there is no file.
 */
#include "scenario/ScenarioFile.hpp"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

namespace {

// Both bounds are inclusive.
struct Arity {
    std::size_t min;
    std::size_t max;
};

const std::map<std::string, Arity>& Commands()
{
    // "dialog" takes a dialog id plus 1 to 63 items.
    static const std::map<std::string, Arity> commands = {
        {"alert", {1, 1}}, {"dialog", {2, 64}}, {"menu", {2, 2}}, {"palette", {1, 1}}, {"print", {0, 0}},
    };
    return commands;
}

bool ToNumber(const std::string& token, long* value)
{
    // errno is cleared so that an ERANGE from strtol can be told from a leftover value. The `*end`
    // test refuses trailing text: "12x" fails, while "-5" passes.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(token.c_str(), &end, 10);
    if (token.empty() || end == nullptr || *end != '\0' || errno != 0)
        return false;
    // Every argument is a resource id, an item or a message: 16 bits at most.
    if (v < std::numeric_limits<short>::min() || v > std::numeric_limits<short>::max())
        return false;
    *value = v;
    return true;
}

}  // namespace

bool ParseScenario(const std::string& text, std::vector<ScenarioStep>* steps, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::vector<ScenarioStep> parsed;
    // Reports the line being read. Blank and comment-only lines are still counted.
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command))
            continue;
        auto it = Commands().find(command);
        if (it == Commands().end())
            return fail("unknown command '" + command + "'");
        // The "#" comment has been cut off before the words are split, so "menu 1 2 # x" reads as
        // two arguments.
        ScenarioStep step{command, {}, number};
        std::string token;
        while (words >> token) {
            long value = 0;
            if (!ToNumber(token, &value))
                return fail("'" + token + "' is not a number from -32768 to 32767");
            step.numbers.push_back(value);
        }
        if (step.numbers.size() < it->second.min || step.numbers.size() > it->second.max)
            return fail("wrong number of arguments for '" + command + "'");
        parsed.push_back(std::move(step));
    }
    // `*steps` is set only on success, so on any error it keeps its old contents.
    if (steps != nullptr)
        *steps = std::move(parsed);
    return true;
}

std::vector<ScenarioStep> DefaultScenario()
{
    return {
        {"dialog", {32501, 3}, 0},
        {"menu", {32700, 4}, 0},
        {"menu", {32700, 3}, 0},
        {"print", {}, 0},
    };
}
