// 3D sights: created sights are counted host objects; the current window's sight
// belongs to the host.
#include "ACAPI_Dispatchers.h"
#include "ACAPI_Elements.h"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"
#include "sim/Memory.hpp"
#include "sim/Sim.hpp"

#include <set>

namespace {

// The id only tells sights apart and is never read back.
struct Sight {
    int id;
};

// windowSight is the host's own sight and is never in `created`. `selected` points either at
// windowSight or at a member of `created`.
struct State {
    Sight windowSight{0};
    void* selected = &windowSight;
    std::set<void*> created;
    int nextId = 1;
};

// Allocated on the heap and never deleted, so it outlives static destruction.
State& S()
{
    static State* state = new State;
    return *state;
}

// Sights a test left behind stay counted as live objects: that is the leak.
const bool registered = [] {
    // A reset only points the selection back at the window sight. Created sights and nextId are
    // kept.
    sim::RegisterResetHook([] { S().selected = &S().windowSight; });
#if PLIVET_HOST_VERSION <= 26
    // Accepts any non-null pointer and selects nothing.
    sim::RegisterDispatch("ACAPI_Database", 'S3DS', [](void* p1, void*, void*, void*, void*) -> GSErrCode {
        return p1 != nullptr ? NoError : APIERR_BADPARS;
    });
#endif
    return true;
}();

// Ids count up from 1 and are never reused, even after deletion or reset.
GSErrCode CreateSight(void** newSight)
{
    if (newSight == nullptr)
        return APIERR_BADPARS;
    auto* sight = new Sight{S().nextId++};
    S().created.insert(sight);
    sim::Memory::CountObjectCreated();
    *newSight = sight;
    return NoError;
}

// Only pointers from CreateSight are accepted; the window sight or a foreign pointer gives
// APIERR_BADPARS and frees nothing. Deleting the selected sight makes the window sight selected
// again.
GSErrCode DeleteSight(void* sight)
{
    if (S().created.erase(sight) == 0)
        return APIERR_BADPARS;
    if (S().selected == sight)
        S().selected = &S().windowSight;
    delete static_cast<Sight*>(sight);
    sim::Memory::CountObjectDestroyed();
    return NoError;
}

// The previous selection is written out before the change, and oldSight may be null.
GSErrCode SelectSight(void* sight, void** oldSight)
{
    if (sight != &S().windowSight && S().created.count(sight) == 0)
        return APIERR_BADPARS;
    if (oldSight != nullptr)
        *oldSight = S().selected;
    S().selected = sight;
    return NoError;
}

// Always the same pointer, which is never in `created`, so DeleteSight refuses it.
GSErrCode GetCurrentWindowSight(void** sight)
{
    if (sight == nullptr)
        return APIERR_BADPARS;
    *sight = &S().windowSight;
    return NoError;
}

}  // namespace

#if PLIVET_HOST_VERSION >= 27
// Chooses the version-27 or the older public name for the four sight calls below.
#define PLIVET_SIGHT_FN(name27, name26) name27
#else
#define PLIVET_SIGHT_FN(name27, name26) name26
#endif

GSErrCode PLIVET_SIGHT_FN(ACAPI_Sight_CreateSight, ACAPI_3D_CreateSight)(void** newSightPtr)
{
    // The journal name follows the same version choice as the function name.
    if (GSErrCode err = sim::Enter(PLIVET_HOST_VERSION >= 27 ? "ACAPI_Sight_CreateSight" : "ACAPI_3D_CreateSight"))
        return err;
    return CreateSight(newSightPtr);
}

GSErrCode PLIVET_SIGHT_FN(ACAPI_Sight_DeleteSight, ACAPI_3D_DeleteSight)(void* sightPtr)
{
    if (GSErrCode err = sim::Enter(PLIVET_HOST_VERSION >= 27 ? "ACAPI_Sight_DeleteSight" : "ACAPI_3D_DeleteSight"))
        return err;
    return DeleteSight(sightPtr);
}

GSErrCode PLIVET_SIGHT_FN(ACAPI_Sight_SelectSight, ACAPI_3D_SelectSight)(void* sightPtr, void** oldSightPtr)
{
    if (GSErrCode err = sim::Enter(PLIVET_HOST_VERSION >= 27 ? "ACAPI_Sight_SelectSight" : "ACAPI_3D_SelectSight"))
        return err;
    return SelectSight(sightPtr, oldSightPtr);
}

GSErrCode PLIVET_SIGHT_FN(ACAPI_Sight_GetCurrentWindowSight, ACAPI_3D_GetCurrentWindowSight)(void** sightPtr)
{
    if (GSErrCode err = sim::Enter(PLIVET_HOST_VERSION >= 27 ? "ACAPI_Sight_GetCurrentWindowSight"
                                                             : "ACAPI_3D_GetCurrentWindowSight"))
        return err;
    return GetCurrentWindowSight(sightPtr);
}

#if PLIVET_HOST_VERSION >= 27
// Only enters the journal; the sight id is ignored.
GSErrCode ACAPI_Sight_Switch3DSight(API_3DSightID /*sightID*/)
{
    return sim::Enter("ACAPI_Sight_Switch3DSight");
}
#endif
