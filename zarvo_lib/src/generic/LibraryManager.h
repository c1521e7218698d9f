// Library-part search and the project's loaded libraries. Each wrapper returns
// the host's error code unchanged.
//
// The host's search and fetch put a new IO::Location into the record's
// `location`. Unless `keepLocation` is set the wrappers delete it and null the
// field; with it set the caller owns the location and deletes it.
#pragma once

#include "ACAPI_Library.h"
#include "GSRoot.hpp"
#include "IO.hpp"

namespace zarvo::LibraryManager {

// Searches the loaded parts for the one the record names (its unique ID, or
// its document name). The location is released whether or not it was found.
GSErrCode Search(API_LibPart& part, bool createIfMissing, bool onlyPlaceable, bool keepLocation);
// Zero-fill the record, put the text into it and search. A text that does not
// fit its field gives APIERR_BADPARS without a search; the record stays zero-filled.
// By unique ID (narrow text, the host string's default character code).
GSErrCode SearchByGuid(API_LibPart& part, const GS::UniString& unId, bool createIfMissing, bool onlyPlaceable,
                       bool keepLocation);
// By document name.
GSErrCode SearchByLibraryPartName(API_LibPart& part, const GS::UniString& name, bool createIfMissing,
                                  bool onlyPlaceable, bool keepLocation);
// Also by document name: the host searches file names through it too.
GSErrCode SearchByFileName(API_LibPart& part, const GS::UniString& name, bool createIfMissing, bool onlyPlaceable,
                           bool keepLocation);
// Fetches the part whose index the record holds. The location is released
// only after a successful fetch; after a failure it stays as the host left it.
GSErrCode GetLibraryPart(API_LibPart& part, bool keepLocation);
// The number of library parts the host knows.
GSErrCode GetLibrariesNumber(int& count);
GSErrCode GetLibraries(GS::Array<API_LibraryInfo>& libraries);
GSErrCode GetLibraries(GS::Array<API_LibraryInfo>& libraries, int& embeddedLibraryIndex);
GSErrCode SetLibraries(GS::Array<API_LibraryInfo>& libraries);
// Adds a folder to the loaded libraries, making its parts searchable.
GSErrCode AddLibrary(const IO::Location& folder);

}  // namespace zarvo::LibraryManager
