/*
 * Gives a test a directory of its own from mkdtemp, which the destructor deletes with everything
 * in it. Writes and folder creation go below it, and every member takes an empty path to mean the
 * directory could not be made.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    std::error_code ec;
    // When temp_directory_path fails it yields an empty path, so the pattern becomes relative to
    // the working directory.
    std::string pattern = (fs::temp_directory_path(ec) / "plivet_test_XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr)
        path = buffer.data();
}

TempFolder::~TempFolder()
{
    if (path.empty())
        return;
    std::error_code ec;
    fs::remove_all(path, ec);
}

bool TempFolder::Write(const std::string& relative, const std::string& text) const
{
    if (path.empty())
        return false;
    const fs::path file = fs::path(path) / relative;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    return bool(out);
}

bool TempFolder::MakeFolder(const std::string& relative) const
{
    std::error_code ec;
    // Also true when the folder already existed.
    return !path.empty() && (fs::create_directories(fs::path(path) / relative, ec) || fs::is_directory(fs::path(path) / relative, ec));
}

}  // namespace testsupport
