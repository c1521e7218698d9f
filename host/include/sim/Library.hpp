// The library of the simulated host: folders on "disk" with library parts,
// the loaded libraries of the project, and the parts they make searchable.
#pragma once

#include "ACAPI_Library.h"
#include "sim/Elements.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim::Library {

struct PartSpec {
    std::string unId;            // the unique-ID text, matched exactly
    std::u16string documentName;
    std::u16string fileName;     // defaults to documentName + ".gsm"
    double a = 1.0;              // default A and B sizes (metres)
    double b = 1.0;
    StoredParams params;         // default parameters
    // What the part's parameter script does to a placed element's parameters
    // when it runs (a small declared rule); empty: the script changes nothing.
    // A script set with sim::Elements::SetParameterScript for the part's index wins.
    std::function<void(StoredParams&)> parameterScript = {};
};

// A library folder the host can load: its path and the parts in it.
void RegisterFolder(const std::string& path, std::vector<PartSpec> parts);
// A part loaded right away (a built-in library of the host); returns its index.
Int32 AddLoadedPart(PartSpec part);

// The loaded part with that 1-based index, or null.
const PartSpec* FindPart(Int32 index);
// The index of the loaded part with that unique ID, or 0.
Int32 IndexOf(const std::string& unId);
// Loaded library folders in load order (built-in parts have none).
std::vector<std::string> LoadedFolders();

bool BuiltInLibraryRegistered();

// ---- library folders on disk ----------------------------------------------------
// A folder that was not registered above is read from disk when it is loaded:
// every file directly in it whose name ends in PartFileSuffix is one part (the
// format is described in zarvo_Plivet/README.md).
inline const std::string PartFileSuffix = ".libpart.json";

struct DiskPart {
    PartSpec spec;
    // A library-global object: the GUID of its record in the view options.
    std::optional<API_Guid> globalObject;
};
// Reads the text of one part file. Nothing when it is not a valid part; *why
// then names the line (for JSON errors) or the member at fault.
std::optional<DiskPart> ParsePart(const std::string& text, std::string* why);

// Part files skipped by the folders loaded since the last reset.
struct LoadProblem {
    std::string file;
    std::string why;
};
const std::vector<LoadProblem>& LoadProblems();

// The parameter-set session opened with OpenParameters, if any.
bool ParameterSessionOpen();

}  // namespace sim::Library
