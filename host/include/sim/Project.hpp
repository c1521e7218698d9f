// The in-memory project of the simulated host.
//
// The project is a set of parts, one per area of the host (elements, links,
// selection, libraries, ...). Each area defines its own part type and reaches it
// with `sim::CurrentProject().Part<MyPart>()`. Undo snapshots clone every part,
// so whatever an area keeps in its part is restored by undo.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace sim {

struct ProjectPart {
    virtual ~ProjectPart() = default;
    virtual std::unique_ptr<ProjectPart> Clone() const = 0;
};

// Convenience base: a part that is copied by value.
template <typename Derived>
struct CopyablePart : ProjectPart {
    std::unique_ptr<ProjectPart> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class Project {
public:
    Project() = default;
    Project(const Project& other);
    Project& operator=(const Project& other);
    Project(Project&&) = default;
    Project& operator=(Project&&) = default;

    // The part of that type, created empty on first use.
    template <typename T>
    T& Part()
    {
        auto& slot = parts[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_unique<T>();
        return static_cast<T&>(*slot);
    }

private:
    std::map<std::type_index, std::unique_ptr<ProjectPart>> parts;
};

Project& CurrentProject();
// Replaces the whole project (undo, reset).
void ReplaceProject(Project project);

}  // namespace sim
