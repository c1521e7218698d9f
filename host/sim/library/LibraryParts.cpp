// Library parts: search, fetch, default parameters, unique IDs.
#include "LibraryState.hpp"

#include "../io/HandedOut.hpp"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"

#include <cstring>

namespace sim::library {
namespace {

// Refuses text that needs the whole field, leaving the field untouched. Otherwise it zero-fills
// the field and copies the text. With size 4, "abc" fits and "abcd" does not.
bool CopyNarrow(char* field, std::size_t size, const std::string& text)
{
    if (text.size() >= size)
        return false;
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size());
    return true;
}

// Truncates to units - 1 and zero-fills, so the field always ends in a terminator. units must be
// at least 1.
void CopyWide(GS::uchar_t* field, std::size_t units, const std::u16string& text)
{
    std::memset(field, 0, units * sizeof(GS::uchar_t));
    std::memcpy(field, text.data(), std::min(text.size(), units - 1) * sizeof(GS::uchar_t));
}

// Length up to the first NUL, but never more than size, so an unterminated field is not read past
// its end.
std::size_t BoundedLength(const char* text, std::size_t size)
{
    const void* end = std::memchr(text, 0, size);
    return end != nullptr ? std::size_t(static_cast<const char*>(end) - text) : size;
}

// The UTF-16 counterpart: counts units until a NUL or until units is reached.
std::size_t BoundedLength(const GS::uchar_t* text, std::size_t units)
{
    std::size_t n = 0;
    while (n < units && text[n] != 0)
        ++n;
    return n;
}

// Fills the record from a loaded part; the location is a new object the caller deletes.
void Fill(API_LibPart& record, Int32 index, const LoadedPart& part)
{
    record.index = index;
    record.typeID = APILib_ObjectID;
    CopyNarrow(record.ownUnID, sizeof record.ownUnID, part.spec.unId);
    CopyWide(record.docu_UName, API_UniLongNameLen, part.spec.documentName);
    CopyWide(record.file_UName, API_UniLongNameLen, part.spec.fileName);
    record.isPlaceable = true;
    IO::Location location(part.folder.empty() ? "/BuiltIn" : part.folder.c_str());
    location.AppendToLocal(IO::Name(GS::UniString(part.spec.fileName)));
    // The copy is counted as a live host object until the caller deletes it.
    record.location = sim::io::HandOut(location);
}

}  // namespace

// Looks up a loaded part by unique ID, or by document name when the unique ID is empty. The two
// flags are ignored.
GSErrCode Search(API_LibPart* record, bool, bool)
{
    if (record == nullptr)
        return APIERR_BADPARS;
    // The host reports no location for a failed search.
    record->location = nullptr;
    // Both fields are read only up to their size, even without a terminator.
    const std::string unId(record->ownUnID, BoundedLength(record->ownUnID, sizeof record->ownUnID));
    const std::u16string docName(record->docu_UName, BoundedLength(record->docu_UName, API_UniLongNameLen));
    if (unId.empty() && docName.empty())
        return APIERR_BADNAME;
    auto& parts = Libraries().parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const LoadedPart& part = parts[i];
        if (!part.loaded)
            continue;
        // A non-empty unique ID wins, and the document name is then ignored. The first loaded
        // match in list order is returned.
        if (unId.empty() ? part.spec.documentName == docName : part.spec.unId == unId) {
            Fill(*record, Int32(i + 1), part);
            return NoError;
        }
    }
    return APIERR_BADNAME;
}

GSErrCode Get(API_LibPart* record)
{
    if (record == nullptr)
        return APIERR_BADPARS;
    // Any index that FindLoaded does not resolve to a loaded part gives APIERR_BADINDEX.
    const LoadedPart* part = FindLoaded(record->index);
    if (part == nullptr)
        return APIERR_BADINDEX;
    Fill(*record, record->index, *part);
    return NoError;
}

GSErrCode GetNum(Int32* count)
{
    if (count == nullptr)
        return APIERR_BADPARS;
    *count = Int32(Libraries().parts.size());
    return NoError;
}

GSErrCode GetParams(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars)
{
    if (a == nullptr || b == nullptr || addParNum == nullptr || addPars == nullptr)
        return APIERR_BADPARS;
    const LoadedPart* part = FindLoaded(libInd);
    if (part == nullptr)
        return APIERR_BADINDEX;
    *a = part->spec.a;
    *b = part->spec.b;
    *addParNum = Int32(part->spec.params.size());
    *addPars = ParamsToHandle(part->spec.params);
    return *addPars != nullptr ? NoError : APIERR_MEMFULL;
}

GSErrCode CompareUnIds(const char* unId1, const char* unId2)
{
    if (unId1 == nullptr || unId2 == nullptr)
        return APIERR_BADPARS;
    // Exact byte comparison. Any difference gives APIERR_GENERAL.
    return std::strcmp(unId1, unId2) == 0 ? NoError : APIERR_GENERAL;
}

GSErrCode GetBuiltInUnId(short, char* unId)
{
    // The simulated host has no built-in parts by resource id.
    if (unId == nullptr)
        return APIERR_BADPARS;
    // The output is emptied even though the call fails.
    unId[0] = '\0';
    return APIERR_BADID;
}

GSErrCode RegisterBuiltInLibrary()
{
    // Only records the registration. No parts are added.
    Host().builtInRegistered = true;
    return NoError;
}

}  // namespace sim::library

using namespace sim::library;

#define SIM_ENTER(name)                   \
    if (GSErrCode err = sim::Enter(name)) \
        return err;

#if PLIVET_HOST_VERSION >= 27
// Chooses the function prefix for the host version. SIM_LIBPART_NAME turns the same name into text
// for Enter.
#define SIM_LIBPART(suffix) ACAPI_LibraryPart_##suffix
#define SIM_LIBPART_NAME(suffix) "ACAPI_LibraryPart_" #suffix
#else
#define SIM_LIBPART(suffix) ACAPI_LibPart_##suffix
#define SIM_LIBPART_NAME(suffix) "ACAPI_LibPart_" #suffix
#endif

GSErrCode SIM_LIBPART(Search)(API_LibPart* ancestor, bool createIfMissing, bool onlyPlaceable)
{
    SIM_ENTER(SIM_LIBPART_NAME(Search));
    return Search(ancestor, createIfMissing, onlyPlaceable);
}

GSErrCode SIM_LIBPART(Get)(API_LibPart* libPart)
{
    SIM_ENTER(SIM_LIBPART_NAME(Get));
    return Get(libPart);
}

GSErrCode SIM_LIBPART(GetNum)(Int32* count)
{
    SIM_ENTER(SIM_LIBPART_NAME(GetNum));
    return GetNum(count);
}

GSErrCode SIM_LIBPART(GetParams)(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars)
{
    SIM_ENTER(SIM_LIBPART_NAME(GetParams));
    return GetParams(libInd, a, b, addParNum, addPars);
}

// Section handling is recorded only: the simulated host keeps no library-part sources.
GSErrCode SIM_LIBPART(GetSectionList)(Int32, Int32*, API_LibPartSection***)
{
    // Records the call and leaves every output untouched.
    SIM_ENTER(SIM_LIBPART_NAME(GetSectionList));
    return NoError;
}
GSErrCode SIM_LIBPART(GetSection)(Int32, API_LibPartSection*, GSHandle*, GS::UniString*, const GS::UniString*)
{
    SIM_ENTER(SIM_LIBPART_NAME(GetSection));
    return NoError;
}
GSErrCode SIM_LIBPART(NewSection)(const API_LibPartSection*)
{
    SIM_ENTER(SIM_LIBPART_NAME(NewSection));
    return NoError;
}
GSErrCode SIM_LIBPART(EndSection)()
{
    SIM_ENTER(SIM_LIBPART_NAME(EndSection));
    return NoError;
}
GSErrCode SIM_LIBPART(AddSection)(const API_LibPartSection*, GSHandle, GS::UniString*)
{
    SIM_ENTER(SIM_LIBPART_NAME(AddSection));
    return NoError;
}
GSErrCode SIM_LIBPART(WriteSection)(Int32, GSConstPtr)
{
    SIM_ENTER(SIM_LIBPART_NAME(WriteSection));
    return NoError;
}
GSErrCode SIM_LIBPART(UpdateSection)(Int32, const API_LibPartSection*, GSHandle, GS::UniString*, GS::UniString*)
{
    SIM_ENTER(SIM_LIBPART_NAME(UpdateSection));
    return NoError;
}
GSErrCode SIM_LIBPART(GetSect_ParamDef)(const API_LibPart*, API_AddParType**, double*, double*, GSHandle, GSHandle*,
                                        GS::UniString*)
{
    SIM_ENTER(SIM_LIBPART_NAME(GetSect_ParamDef));
    return NoError;
}
GSErrCode SIM_LIBPART(SetDetails_ParamDef)(const API_LibPart*, GSHandle, const API_LibPartDetails*)
{
    SIM_ENTER(SIM_LIBPART_NAME(SetDetails_ParamDef));
    return NoError;
}
GSErrCode SIM_LIBPART(Create)(const API_LibPart*)
{
    SIM_ENTER(SIM_LIBPART_NAME(Create));
    return NoError;
}
GSErrCode SIM_LIBPART(Save)(API_LibPart*)
{
    SIM_ENTER(SIM_LIBPART_NAME(Save));
    return NoError;
}
GSErrCode SIM_LIBPART(Register)(API_LibPart*)
{
    SIM_ENTER(SIM_LIBPART_NAME(Register));
    return NoError;
}
GSErrCode SIM_LIBPART(GetDetails)(Int32, API_LibPartDetails*)
{
    SIM_ENTER(SIM_LIBPART_NAME(GetDetails));
    return NoError;
}

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_LibraryPart_CompareLibPartUnIds(const char* unId1, const char* unId2)
{
    SIM_ENTER("ACAPI_LibraryPart_CompareLibPartUnIds");
    return CompareUnIds(unId1, unId2);
}
GSErrCode ACAPI_LibraryPart_GetBuiltInLibpartUnId(short resId, char* unId)
{
    SIM_ENTER("ACAPI_LibraryPart_GetBuiltInLibpartUnId");
    return GetBuiltInUnId(resId, unId);
}
GSErrCode ACAPI_AddOnIntegration_RegisterBuiltInLibrary()
{
    SIM_ENTER("ACAPI_AddOnIntegration_RegisterBuiltInLibrary");
    return RegisterBuiltInLibrary();
}
#else
GSErrCode ACAPI_Register_BuiltInLibrary()
{
    SIM_ENTER("ACAPI_Register_BuiltInLibrary");
    return RegisterBuiltInLibrary();
}

namespace {
const bool dispatched = [] {
    sim::RegisterDispatch("ACAPI_Goodies", 'COMP', [](void* p1, void* p2, void*, void*, void*) {
        return CompareUnIds(static_cast<const char*>(p1), static_cast<const char*>(p2));
    });
    sim::RegisterDispatch("ACAPI_Goodies", 'GLUI', [](void* p1, void* p2, void*, void*, void*) {
        // A null resource-id pointer is rejected before it is dereferenced.
        if (p1 == nullptr)
            return APIERR_BADPARS;
        return GetBuiltInUnId(*static_cast<short*>(p1), static_cast<char*>(p2));
    });
    return true;
}();
}  // namespace
#endif
