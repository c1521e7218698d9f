// Opening a file or an address with the system's default application.
#pragma once

#include <string>
#include <vector>

// The argument vector that opens `target` with the system's opener ("open" on
// macOS, "xdg-open" elsewhere): the opener and the target as one argument.
// Empty for a target that must not be opened: an empty one, one that starts
// with '-' (the opener would read it as an option) or one holding a control
// character.
std::vector<std::string> OpenerCommand(const std::string& target);

// Starts the opener for the target without a shell and without waiting for it.
// False when the target is refused (see OpenerCommand) or no process can be
// started; an opener that is missing is not noticed, as nothing waits for it.
bool OpenFileOnOSX(const std::string& target);
