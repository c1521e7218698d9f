// User data that add-ons attach to elements.
#include "ElementParts.hpp"

#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "sim/ElementRules.hpp"
#include "sim/Journal.hpp"
#include "sim/Undo.hpp"

#include <cstring>

namespace sim::elements {
namespace {

// The undo scope is checked before the argument. Lookup's error passes through for an unknown
// element, and an element with no stored data gives APIERR_NOUSERDATA instead of succeeding.
GSErrCode DeleteUserData(API_Elem_Head* head)
{
    if (GSErrCode err = Undo::RequireScope())
        return err;
    if (head == nullptr)
        return APIERR_BADPARS;
    const StoredElement* stored = nullptr;
    if (GSErrCode err = Lookup(head->guid, stored))
        return err;
    // The check uses the read-only ReadArea; the writable Area is taken only when an erase will
    // happen.
    if (!ReadArea().userData.Contains(head->guid))
        return APIERR_NOUSERDATA;
    Area().userData.Erase(head->guid);
    return NoError;
}

}  // namespace
}  // namespace sim::elements

namespace sim::Elements {

// Returns a copy, or an empty vector when nothing is stored, so an empty result cannot tell
// missing data from zero-length data; HasUserData can.
std::vector<char> UserDataBytes(const API_Guid& guid)
{
    const elements::StoredUserData* data = elements::ReadArea().userData.Find(guid);
    return data == nullptr ? std::vector<char>{} : data->bytes;
}

bool HasUserData(const API_Guid& guid) { return elements::ReadArea().userData.Contains(guid); }

}  // namespace sim::Elements

// The mask is ignored. The stored bytes go into a new handle that the function keeps no reference
// to, and a zero-length record still yields a handle.
GSErrCode ACAPI_Element_GetUserData(const API_Elem_Head* elemHead, API_UserData* userData, UInt32 /*mask*/)
{
    using namespace sim::elements;
    if (GSErrCode err = sim::Enter("ACAPI_Element_GetUserData"))
        return err;
    if (elemHead == nullptr || userData == nullptr)
        return APIERR_BADPARS;
    const sim::StoredElement* stored = nullptr;
    if (GSErrCode err = Lookup(elemHead->guid, stored))
        return err;
    const StoredUserData* found = ReadArea().userData.Find(elemHead->guid);
    if (found == nullptr)
        return APIERR_NOUSERDATA;
    const StoredUserData& data = *found;
    // When allocation fails, userData is left untouched, since its fields are written only after
    // this point.
    GSHandle h = BMAllocateHandle(Int32(data.bytes.size()), ALLCLEAR, 0);
    if (h == nullptr)
        return APIERR_MEMFULL;
    // The copy is skipped for an empty record, since its data pointer may be null.
    if (!data.bytes.empty())
        std::memcpy(*h, data.bytes.data(), data.bytes.size());
    userData->dataVersion = data.dataVersion;
    userData->platformSign = data.platformSign;
    userData->flags = data.flags;
    userData->dataHdl = h;
    return NoError;
}

// Unlike the getter, this needs an undo scope. It replaces any earlier record whole; a null
// dataHdl stores no bytes but still keeps version, platform sign and flags.
GSErrCode ACAPI_Element_SetUserData(const API_Elem_Head* elemHead, const API_UserData* userData)
{
    using namespace sim::elements;
    if (GSErrCode err = sim::Enter("ACAPI_Element_SetUserData"))
        return err;
    if (GSErrCode err = sim::Undo::RequireScope())
        return err;
    if (elemHead == nullptr || userData == nullptr)
        return APIERR_BADPARS;
    const sim::StoredElement* stored = nullptr;
    if (GSErrCode err = Lookup(elemHead->guid, stored))
        return err;
    StoredUserData data;
    data.dataVersion = userData->dataVersion;
    data.platformSign = userData->platformSign;
    data.flags = userData->flags;
    if (userData->dataHdl != nullptr) {
        const Int32 size = BMGetHandleSize(userData->dataHdl);
        // Copies exactly the handle's current size, taken from BMGetHandleSize.
        data.bytes.assign(*userData->dataHdl, *userData->dataHdl + size);
    }
    Area().userData[elemHead->guid] = std::move(data);
    return NoError;
}

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_UserData_DeleteUserData(API_Elem_Head* elemHead)
{
    if (GSErrCode err = sim::Enter("ACAPI_UserData_DeleteUserData"))
        return err;
    return sim::elements::DeleteUserData(elemHead);
}
#else
GSErrCode ACAPI_Element_DeleteUserData(API_Elem_Head* elemHead)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_DeleteUserData"))
        return err;
    return sim::elements::DeleteUserData(elemHead);
}
#endif
