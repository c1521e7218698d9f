#include "Plivet/FileOpener.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

std::vector<std::string> OpenerCommand(const std::string& target)
{
    if (target.empty() || target[0] == '-')
        return {};
    for (unsigned char c : target)
        if (c < 0x20 || c == 0x7F)
            return {};
#ifdef __APPLE__
    return {"open", target};
#else
    return {"xdg-open", target};
#endif
}

bool OpenFileOnOSX(const std::string& target)
{
    std::vector<std::string> command = OpenerCommand(target);
    if (command.empty())
        return false;
    // Built before forking: the child may only call async-signal-safe functions.
    std::vector<char*> argv;
    for (auto& arg : command)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Fork twice so that the opener is not our child: nothing has to wait for it.
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
