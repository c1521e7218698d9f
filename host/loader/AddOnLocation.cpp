/*
 * Chooses the default add-on file by comparing the running executable's folder with the build
 * tree, and reads that executable's path through /proc/self/exe.
 */
#include "loader/AddOnLocation.hpp"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string DefaultAddOnPath(const std::string& exePath, const AddOnPlaces& places)
{
    if (exePath.empty())
        return places.buildAddOn;
    std::error_code ec;
    const fs::path exeDir = fs::path(exePath).parent_path();
    // equivalent() is false (with ec set) when the build tree is gone.
    if (fs::equivalent(exeDir, places.buildDir, ec))
        return places.buildAddOn;
    const fs::path installed = (exeDir / places.installedAddOn).lexically_normal();
    // The build tree's add-on is a fallback only when no installed file exists and the build
    // tree's one does.
    if (!fs::exists(installed, ec) && fs::exists(places.buildAddOn, ec))
        return places.buildAddOn;
    return installed.string();
}

std::string OwnExecutablePath()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}
