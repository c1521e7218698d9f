/*
 * Keeps one current project whose parts are held by type, and swaps them in and out for callers
 * such as the undo history. Replacing the project notifies the change tracking, and the reset hook
 * replaces it with an empty one.
 */
#include "sim/Project.hpp"

#include "Changes.hpp"

#include "sim/Sim.hpp"

namespace sim {

// Afterwards `part` holds the part that was there, or null, and passing null removes the type.
void Project::SwapPart(std::type_index type, std::unique_ptr<ProjectPart>& part)
{
    auto it = parts.find(type);
    std::unique_ptr<ProjectPart> current;
    if (it != parts.end()) {
        current = std::move(it->second);
        parts.erase(it);
    }
    if (part)
        parts.emplace(type, std::move(part));
    part = std::move(current);
}

const ProjectPart* Project::FindPart(std::type_index type) const
{
    auto it = parts.find(type);
    return it == parts.end() ? nullptr : it->second.get();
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

// The new project is moved into the existing object, so references from CurrentProject stay valid.
void ReplaceProject(Project project)
{
    *Current() = std::move(project);
    changes::ProjectReplaced();
}

}  // namespace sim
