// Where plivet_host finds the add-on when no --addon is given: beside itself
// in the build tree, or, once installed, in the library folder of its prefix.
#pragma once

#include <string>

struct AddOnPlaces {
    std::string buildDir;        // where the build tree's plivet_host lies
    std::string buildAddOn;      // the build tree's add-on file
    std::string installedAddOn;  // the installed add-on, relative to the installed plivet_host's folder
};

// The add-on for the executable at `exePath`: the build tree's when that is
// the build tree's own executable (or its path is unknown), else the one
// installed with it; the build tree's again when none was installed but the
// build tree still has one. A path that does not exist is still returned, so
// that loading names it.
std::string DefaultAddOnPath(const std::string& exePath, const AddOnPlaces& places);

// The running executable's own file (symbolic links resolved); empty when the
// system does not say.
std::string OwnExecutablePath();
