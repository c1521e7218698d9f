/*
 * Wraps the host's library-part search and fetch and its list of loaded libraries, picking the
 * host call by PLIVET_HOST_VERSION. The named searches zero-fill the record, copy the text into
 * its unique-ID or document-name field and lead into Search. Search calls HostSearch and then,
 * unless keepLocation is set, lets TakeLocation delete the location the host put into the record.
 * The library-list calls pass their arguments straight through.
 */
#include "generic/LibraryManager.h"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"

#include <cstring>
#include <memory>

namespace zarvo::LibraryManager {
namespace {

// The same three arguments go to either host call; only the call's name depends on the version.
GSErrCode HostSearch(API_LibPart& part, bool createIfMissing, bool onlyPlaceable)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_LibraryPart_Search(&part, createIfMissing, onlyPlaceable);
#else
    return ACAPI_LibPart_Search(&part, createIfMissing, onlyPlaceable);
#endif
}

// Takes the host's location out of the record; it is deleted with the owner.
std::unique_ptr<IO::Location> TakeLocation(API_LibPart& part)
{
    // Search and GetLibraryPart discard the returned pointer at once, so the location is deleted
    // there. Nulling the field keeps the record from pointing at freed memory.
    std::unique_ptr<IO::Location> owned(part.location);
    part.location = nullptr;
    return owned;
}

GSErrCode SearchByDocumentName(API_LibPart& part, const GS::UniString& name, bool createIfMissing,
                               bool onlyPlaceable, bool keepLocation)
{
    std::memset(&part, 0, sizeof part);
    const USize length = name.GetLength();
    // The name may fill at most API_UniLongNameLen - 1 characters, so the last character of the
    // field stays zero from the fill and ends the text.
    if (length >= USize(API_UniLongNameLen))
        return APIERR_BADPARS;
    // The length is scaled by the wide character size because it counts characters, not bytes. No
    // terminator is copied; the zero fill supplies it.
    std::memcpy(part.docu_UName, name.ToUStr(), length * sizeof(GS::uchar_t));
    return Search(part, createIfMissing, onlyPlaceable, keepLocation);
}

}  // namespace

GSErrCode Search(API_LibPart& part, bool createIfMissing, bool onlyPlaceable, bool keepLocation)
{
    GSErrCode err = HostSearch(part, createIfMissing, onlyPlaceable);
    if (!keepLocation)
        TakeLocation(part);
    return err;
}

GSErrCode SearchByGuid(API_LibPart& part, const GS::UniString& unId, bool createIfMissing, bool onlyPlaceable,
                       bool keepLocation)
{
    std::memset(&part, 0, sizeof part);
    const GS::CStrHolder narrow = unId.ToCStr(CC_Default);
    // strlen measures bytes of the narrow conversion, the form the ownUnID field stores.
    const std::size_t length = std::strlen(narrow.Get());
    // A cut unique ID would name another part, or none.
    if (length >= sizeof part.ownUnID)
        return APIERR_BADPARS;
    std::memcpy(part.ownUnID, narrow.Get(), length);
    return Search(part, createIfMissing, onlyPlaceable, keepLocation);
}

GSErrCode SearchByLibraryPartName(API_LibPart& part, const GS::UniString& name, bool createIfMissing,
                                  bool onlyPlaceable, bool keepLocation)
{
    return SearchByDocumentName(part, name, createIfMissing, onlyPlaceable, keepLocation);
}

GSErrCode SearchByFileName(API_LibPart& part, const GS::UniString& name, bool createIfMissing, bool onlyPlaceable,
                           bool keepLocation)
{
    return SearchByDocumentName(part, name, createIfMissing, onlyPlaceable, keepLocation);
}

GSErrCode GetLibraryPart(API_LibPart& part, bool keepLocation)
{
#if PLIVET_HOST_VERSION >= 27
    GSErrCode err = ACAPI_LibraryPart_Get(&part);
#else
    GSErrCode err = ACAPI_LibPart_Get(&part);
#endif
    if (err == NoError && !keepLocation)
        TakeLocation(part);
    return err;
}

#if PLIVET_HOST_VERSION >= 27

GSErrCode GetLibrariesNumber(int& count) { return ACAPI_LibraryPart_GetNum(&count); }

GSErrCode GetLibraries(GS::Array<API_LibraryInfo>& libraries)
{
    return ACAPI_LibraryManagement_GetLibraries(&libraries, nullptr);
}

GSErrCode GetLibraries(GS::Array<API_LibraryInfo>& libraries, int& embeddedLibraryIndex)
{
    return ACAPI_LibraryManagement_GetLibraries(&libraries, &embeddedLibraryIndex);
}

GSErrCode SetLibraries(GS::Array<API_LibraryInfo>& libraries) { return ACAPI_LibraryManagement_SetLibraries(&libraries); }

GSErrCode AddLibrary(const IO::Location& folder) { return ACAPI_LibraryManagement_AddLibraries(&folder); }

#else

GSErrCode GetLibrariesNumber(int& count) { return ACAPI_LibPart_GetNum(&count); }

// Older hosts reach the library list through the environment dispatcher with a selector code. The
// second overload also passes out the embedded library's index.
GSErrCode GetLibraries(GS::Array<API_LibraryInfo>& libraries) { return ACAPI_Environment('GLIB', &libraries); }

GSErrCode GetLibraries(GS::Array<API_LibraryInfo>& libraries, int& embeddedLibraryIndex)
{
    return ACAPI_Environment('GLIB', &libraries, &embeddedLibraryIndex);
}

GSErrCode SetLibraries(GS::Array<API_LibraryInfo>& libraries) { return ACAPI_Environment('SLIB', &libraries); }

// The dispatcher only reads the location.
GSErrCode AddLibrary(const IO::Location& folder)
{
    return ACAPI_Environment('ALIB', const_cast<IO::Location*>(&folder));
}

#endif

}  // namespace zarvo::LibraryManager
