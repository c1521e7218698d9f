// The offset of the project's coordinates: always the origin here.
#include "ACAPI_Dispatchers.h"
#include "ACAPI_Elements.h"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"

namespace {

// Writes (0, 0) whatever the project holds; a null pointer gives APIERR_BADPARS.
GSErrCode GetOffset(API_Coord* offset)
{
    if (offset == nullptr)
        return APIERR_BADPARS;
    *offset = API_Coord{0.0, 0.0};
    return NoError;
}

#if PLIVET_HOST_VERSION <= 26
// Up to host version 26 this is reached by the 'GOFS' dispatch, with the coordinate in the first
// parameter. The other parameters are ignored.
const bool registered = [] {
    sim::RegisterDispatch("ACAPI_Database", 'GOFS', [](void* p1, void*, void*, void*, void*) {
        return GetOffset(static_cast<API_Coord*>(p1));
    });
    return true;
}();
#endif

}  // namespace

#if PLIVET_HOST_VERSION >= 27
// From version 27 this is the public call, and it goes through Enter like the other entry points.
GSErrCode ACAPI_ProjectSetting_GetOffset(API_Coord* offset)
{
    if (GSErrCode err = sim::Enter("ACAPI_ProjectSetting_GetOffset"))
        return err;
    return GetOffset(offset);
}
#endif
