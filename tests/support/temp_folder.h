// A folder of its own under the system's temporary directory, removed with
// everything in it when the object goes.
#pragma once

#include <string>

namespace testsupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's absolute path (no trailing '/'); empty when it could not be made.
    const std::string& Path() const { return path; }
    // Path() + "/" + relative.
    std::string operator/(const std::string& relative) const { return path + "/" + relative; }

    // Creates a file (and the folders above it) with the text; false on failure.
    bool Write(const std::string& relative, const std::string& text) const;
    bool MakeFolder(const std::string& relative) const;

private:
    std::string path;
};

}  // namespace testsupport
