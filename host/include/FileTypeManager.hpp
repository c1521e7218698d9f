// The host's file type manager: a named registry of file types that file and
// folder dialogs filter by. The simulated host keeps only the names of the
// managers alive, so that a dialog can tell which ones were set up for it.
#pragma once

#include "GSRoot.hpp"

namespace FTM {

class FileTypeManager {
public:
    explicit FileTypeManager(const char* name);
    FileTypeManager(const FileTypeManager&) = delete;
    FileTypeManager& operator=(const FileTypeManager&) = delete;
    ~FileTypeManager();

    const GS::UniString& GetName() const { return name; }

private:
    GS::UniString name;
};

}  // namespace FTM
