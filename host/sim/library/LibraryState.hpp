// The library area's state, shared by its source files.
#pragma once

#include "sim/Library.hpp"
#include "sim/Project.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim::library {

struct LoadedPart {
    Library::PartSpec spec;
    std::string folder;  // empty for a built-in part
    bool loaded = true;  // parts of a folder taken out stay, unloaded, to keep indexes stable
};

// The project's libraries: undo and project reset treat them as project data.
struct LibrariesPart : CopyablePart<LibrariesPart> {
    std::vector<LoadedPart> parts;     // index = position + 1
    std::vector<std::string> folders;  // loaded folders, in load order
    bool FeedsModels() const override { return false; }
};
LibrariesPart& Libraries();

// Folders that exist on the host's "disk" (set by tests), and host-level state.
struct ParameterSession {
    API_Guid guid{};  // the placed element, or null for a library part
    Int32 libInd = 0;
    double a = 0;
    double b = 0;
    StoredParams params;
};
struct HostState {
    std::map<std::string, std::vector<Library::PartSpec>> folders;
    bool builtInRegistered = false;
    bool overwriteLibPart = false;
    std::optional<ParameterSession> session;
    std::vector<Library::LoadProblem> problems;
};
HostState& Host();

// The loaded part with that index, or null.
LoadedPart* FindLoaded(Int32 index);
// Loads a folder: registered folders bring their parts, other existing
// directories the parts of their part files. Loading a loaded folder again changes nothing.
GSErrCode LoadFolder(const std::string& path);
std::string FolderPath(const IO::Location& location);

// The parts of a folder on disk, in file name order; files that are no valid
// part are noted in Host().problems. Library-global parts give the project's
// view options their record when it has none.
std::vector<Library::PartSpec> ReadFolderParts(const std::string& folder);

}  // namespace sim::library
