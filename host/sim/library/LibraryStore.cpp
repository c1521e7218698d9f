// Library folders, loaded libraries and the test controls of the library area.
#include "LibraryState.hpp"

#include "APIdefs_Errors.h"
#include "sim/ElementRules.hpp"
#include "sim/Sim.hpp"

#include <filesystem>
#include <system_error>

namespace sim::library {

// Returns the part by non-const reference, so callers edit the project's libraries through it.
LibrariesPart& Libraries() { return CurrentProject().Part<LibrariesPart>(); }

HostState& Host()
{
    // Allocated once and never destroyed, so it stays usable while other static objects are torn
    // down; resetting goes through the hook below instead.
    static HostState* state = new HostState;
    return *state;
}

namespace {

const bool registered = [] {
    // A host reset replaces the whole state: registered folders, flags, the open session and the
    // noted problems all go.
    RegisterResetHook([] { Host() = HostState(); });
    // Placed objects must name a loaded library part.
    Elements::SetLibPartValidator([](Int32 libInd) { return FindLoaded(libInd) != nullptr; });
    return true;
}();

Library::PartSpec WithDefaults(Library::PartSpec part)
{
    if (part.fileName.empty())
        part.fileName = part.documentName + u".gsm";
    return part;
}

}  // namespace

LoadedPart* FindLoaded(Int32 index)
{
    auto& parts = Libraries().parts;
    // Indexes are 1-based, so index 1 is parts[0]. Zero, negative and past-the-end indexes give
    // null, and so do parts whose folder was taken out.
    if (index < 1 || std::size_t(index) > parts.size())
        return nullptr;
    LoadedPart& part = parts[std::size_t(index) - 1];
    return part.loaded ? &part : nullptr;
}

std::string FolderPath(const IO::Location& location)
{
    GS::UniString path;
    // A location that cannot be turned into a path gives an empty string, which LoadFolder
    // rejects.
    if (location.ToPath(&path) != NoError)
        return {};
    return path.ToUtf8();
}

GSErrCode LoadFolder(const std::string& path)
{
    if (path.empty())
        return APIERR_BADPARS;
    auto& libs = Libraries();
    for (const auto& folder : libs.folders)
        if (folder == path)
            return NoError;
    // A folder registered by a test wins over the disk, and only an unregistered path must be an
    // existing directory. The error_code overload keeps the check from throwing.
    auto registeredFolder = Host().folders.find(path);
    std::error_code ec;
    if (registeredFolder == Host().folders.end() && !std::filesystem::is_directory(path, ec))
        return APIERR_BADPARS;
    const std::vector<Library::PartSpec> specs =
        registeredFolder != Host().folders.end() ? registeredFolder->second : ReadFolderParts(path);
    // The folder is recorded in load order before its parts, even when it brings none.
    libs.folders.push_back(path);
    for (const auto& spec : specs) {
        // A folder loaded again gets its parts back under their old indexes.
        bool revived = false;
        for (auto& part : libs.parts)
            if (part.folder == path && part.spec.unId == spec.unId) {
                part.loaded = revived = true;
                part.spec = WithDefaults(spec);
            }
        if (!revived)
            libs.parts.push_back(LoadedPart{WithDefaults(spec), path, true});
    }
    return NoError;
}

}  // namespace sim::library

namespace sim::Library {

void RegisterFolder(const std::string& path, std::vector<PartSpec> parts)
{
    // The key goes through FolderPath so it matches the path form that LoadFolder looks up.
    library::Host().folders[library::FolderPath(IO::Location(path.c_str()))] = std::move(parts);
}

Int32 AddLoadedPart(PartSpec part)
{
    auto& parts = library::Libraries().parts;
    // An empty folder marks a built-in part. The returned index is the part's 1-based position,
    // which is the new size.
    parts.push_back(library::LoadedPart{library::WithDefaults(std::move(part)), {}, true});
    return Int32(parts.size());
}

const PartSpec* FindPart(Int32 index)
{
    const library::LoadedPart* part = library::FindLoaded(index);
    return part != nullptr ? &part->spec : nullptr;
}

Int32 IndexOf(const std::string& unId)
{
    const auto& parts = library::Libraries().parts;
    // The first loaded part with that unId wins. A result of 0 means none, since no index is 0.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].loaded && parts[i].spec.unId == unId)
            return Int32(i + 1);
    return 0;
}

std::vector<std::string> LoadedFolders() { return library::Libraries().folders; }

bool BuiltInLibraryRegistered() { return library::Host().builtInRegistered; }

const std::vector<LoadProblem>& LoadProblems() { return library::Host().problems; }

bool ParameterSessionOpen() { return library::Host().session.has_value(); }

}  // namespace sim::Library
