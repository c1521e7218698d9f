// The object settings dialog variants.
#include "generic/ElementTypes.h"
#include "generic/Interface.h"
#include "libpart/Smart_AddParT.h"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"

#include <cstring>

namespace zarvo::Interface {

GSErrCode ShowObjectSettings(API_ObjectSettingsPars* settings)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Dialog_ObjectSettings(settings);
#else
    return ACAPI_Interface('OBJS', settings);
#endif
}

GSErrCode ShowObjectSettings(API_ObjectSettingsPars& settings, API_ElemTypeID type)
{
    std::memset(&settings, 0, sizeof settings);
    SetTypeId(settings, type);
    return ShowObjectSettings(&settings);
}

GSErrCode ShowObjectSettings(API_ObjectSettingsPars& settings, API_ElemTypeID type, const char* unId)
{
    std::memset(&settings, 0, sizeof settings);
    SetTypeId(settings, type);
    if (unId != nullptr) {
        // A unique ID that does not fit is refused: a cut one would name another part.
        const std::size_t length = std::strlen(unId);
        if (length >= sizeof settings.subtypeID)
            return APIERR_BADPARS;
        std::memcpy(settings.subtypeID, unId, length);
    }
    return ShowObjectSettings(&settings);
}

GSErrCode ShowObjectSettings(API_ElemTypeID type, const char* unId)
{
    API_ObjectSettingsPars settings;
    GSErrCode err = ShowObjectSettings(settings, type, unId);
    // The dialog's parameters are not handed on: release them.
    ZV_AddParT discarded(settings.addPars);
    settings.addPars = nullptr;
    return err;
}

}  // namespace zarvo::Interface
