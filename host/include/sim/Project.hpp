// The in-memory project of the simulated host.
//
// The project is a set of parts, one per area of the host (elements, links,
// selection, libraries, ...). Each area defines its own part type and reaches
// it with `sim::CurrentProject().Part<MyPart>()` to change it, or
// `sim::CurrentProject().Get<MyPart>()` to read it.
//
// The undo history keeps what a step changed, not copies of the project: the
// first `Part<T>()` of a step keeps a copy of that part as it was before, so
// whatever an area keeps in its part is restored by undo. Reading through
// `Get<T>()` costs no copy and does not count as a change, which is what lets
// the host keep models built from the project until it really changes.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace sim {

struct ProjectPart {
    virtual ~ProjectPart() = default;
    virtual std::unique_ptr<ProjectPart> Clone() const = 0;
    // Whether the 3D models the host derives from elements may depend on this
    // part: a change of such a part makes every kept model be built again.
    virtual bool FeedsModels() const { return true; }
};

// Convenience base: a part that is copied by value.
template <typename Derived>
struct CopyablePart : ProjectPart {
    std::unique_ptr<ProjectPart> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

namespace detail {
// Called before a part is handed out for a change: `before` is the part as
// it stands (null: it was just made empty).
void PartWillChange(std::type_index type, const ProjectPart* before, const ProjectPart& part);
}  // namespace detail

class Project {
public:
    Project() = default;
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;
    Project(Project&&) = default;
    Project& operator=(Project&&) = default;

    // The part of that type for a change, created empty on first use.
    template <typename T>
    T& Part()
    {
        auto& slot = parts[std::type_index(typeid(T))];
        const bool existed = slot != nullptr;
        if (!existed)
            slot = std::make_unique<T>();
        detail::PartWillChange(std::type_index(typeid(T)), existed ? slot.get() : nullptr, *slot);
        return static_cast<T&>(*slot);
    }

    // The part of that type to read (an empty one when it was never made).
    template <typename T>
    const T& Get() const
    {
        auto it = parts.find(std::type_index(typeid(T)));
        if (it == parts.end() || !it->second) {
            static const T empty{};
            return empty;
        }
        return static_cast<const T&>(*it->second);
    }

    // For a part that records its own changes (the element store): no copy
    // for the undo history, no change counted.
    template <typename T>
    T& UntrackedPart()
    {
        auto& slot = parts[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_unique<T>();
        return static_cast<T&>(*slot);
    }

    // Exchanges the part of that type with `part` (null: no such part); undo
    // and redo use it.
    void SwapPart(std::type_index type, std::unique_ptr<ProjectPart>& part);
    const ProjectPart* FindPart(std::type_index type) const;

private:
    std::map<std::type_index, std::unique_ptr<ProjectPart>> parts;
};

Project& CurrentProject();
// Replaces the whole project (reset).
void ReplaceProject(Project project);

}  // namespace sim
