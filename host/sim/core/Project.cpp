#include "sim/Project.hpp"
#include "sim/Sim.hpp"

namespace sim {

Project::Project(const Project& other)
{
    for (const auto& [type, part] : other.parts)
        parts[type] = part->Clone();
}

Project& Project::operator=(const Project& other)
{
    if (this != &other) {
        Project copy(other);
        parts = std::move(copy.parts);
    }
    return *this;
}

namespace {

Project*& Current()
{
    static Project* project = new Project;
    return project;
}

const bool registered = [] {
    RegisterResetHook([] { ReplaceProject(Project()); });
    return true;
}();

}  // namespace

Project& CurrentProject() { return *Current(); }

void ReplaceProject(Project project) { *Current() = std::move(project); }

}  // namespace sim
