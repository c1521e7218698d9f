// Model view options: the library-global objects and their parameters.
#include "ACAPI_Project.h"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"
#include "sim/ProjectSettings.hpp"
#include "sim/Undo.hpp"

namespace sim::ProjectSettings {
namespace {

// Stored as a part of the current project, so each project carries its own list of objects.
struct ViewOptionsPart : CopyablePart<ViewOptionsPart> {
    std::vector<GlobalObject> objects;
    bool FeedsModels() const override { return false; }
};

ViewOptionsPart& Options() { return CurrentProject().Part<ViewOptionsPart>(); }

// Linear search that returns the first match. The pointer points into the vector and becomes
// invalid after any push_back.
GlobalObject* Find(const API_Guid& guid)
{
    for (auto& object : Options().objects)
        if (object.guid == guid)
            return &object;
    return nullptr;
}

}  // namespace

// Replaces the params of an existing GUID or appends a new entry, so this path never creates
// duplicate GUIDs and keeps insertion order.
void SetGlobalObject(const API_Guid& guid, StoredParams params)
{
    if (GlobalObject* object = Find(guid))
        object->params = std::move(params);
    else
        Options().objects.push_back(GlobalObject{guid, std::move(params)});
}

// Null for an unknown GUID. Otherwise the pointer refers into the current project and is
// invalidated by the next append.
const StoredParams* GlobalObjectParams(const API_Guid& guid)
{
    const GlobalObject* object = Find(guid);
    return object != nullptr ? &object->params : nullptr;
}

std::vector<GlobalObject> GlobalObjects() { return Options().objects; }

// One set of view options serves every selector.
GSErrCode GetViewOptions(API_ViewOptions* viewOptions, short*)
{
    if (viewOptions == nullptr)
        return APIERR_BADPARS;
    const auto& objects = Options().objects;
    // Cleared before the early return, so an empty list yields a null block rather than whatever
    // the caller passed in.
    viewOptions->modelViewOpt = nullptr;
    if (objects.empty())
        return NoError;
    // One zero-filled block with a record per object. On success the caller owns the block and
    // every params handle in it.
    auto* block = reinterpret_cast<API_GDLModelViewOptions*>(
        BMAllocatePtr(Int32(objects.size() * sizeof(API_GDLModelViewOptions)), ALLCLEAR, 0));
    if (block == nullptr)
        return APIERR_MEMFULL;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        block[i].guid = objects[i].guid;
        block[i].params = ParamsToHandle(objects[i].params);
        // If one params handle fails, the handles made so far and the block itself are released,
        // so the caller gets nothing.
        if (block[i].params == nullptr) {
            for (std::size_t made = 0; made < i; ++made)
                DisposeParamsHandle(block[made].params);
            GSPtr ptr = reinterpret_cast<GSPtr>(block);
            BMKillPtr(&ptr);
            return APIERR_MEMFULL;
        }
    }
    viewOptions->modelViewOpt = block;
    return NoError;
}

// Records of objects the project does not have are ignored; the caller keeps its handles.
GSErrCode ChangeViewOptions(API_ViewOptions* viewOptions, short*)
{
    if (viewOptions == nullptr)
        return APIERR_BADPARS;
    // Changes are refused outside an undo scope before the block is even read.
    if (GSErrCode err = Undo::RequireScope())
        return err;
    const API_GDLModelViewOptions* block = viewOptions->modelViewOpt;
    if (block == nullptr)
        return NoError;
    Int32 size = BMGetPtrSize(reinterpret_cast<GSConstPtr>(block));
    if (size <= 0)
        return APIERR_BADPARS;
    // The record count comes from the block's byte size. For example, a block of
    // 3×sizeof(API_GDLModelViewOptions) bytes is read as 3 records, and any leftover bytes are
    // ignored.
    std::size_t count = std::size_t(size) / sizeof(API_GDLModelViewOptions);
    for (std::size_t i = 0; i < count; ++i)
        if (GlobalObject* object = Find(block[i].guid); object != nullptr && block[i].params != nullptr)
            object->params = ParamsFromHandle(block[i].params);
    return NoError;
}

}  // namespace sim::ProjectSettings

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Navigator_GetViewOptions(API_ViewOptions* viewOptions, short* viewOptionsIndex)
{
    if (GSErrCode err = sim::Enter("ACAPI_Navigator_GetViewOptions"))
        return err;
    return sim::ProjectSettings::GetViewOptions(viewOptions, viewOptionsIndex);
}

GSErrCode ACAPI_Navigator_ChangeViewOptions(API_ViewOptions* viewOptions, short* viewOptionsIndex)
{
    if (GSErrCode err = sim::Enter("ACAPI_Navigator_ChangeViewOptions"))
        return err;
    return sim::ProjectSettings::ChangeViewOptions(viewOptions, viewOptionsIndex);
}
#else
namespace {
// Older host versions reach the same two functions through the dispatcher under these codes.
const bool dispatched = [] {
    sim::RegisterDispatch("ACAPI_Environment", 'GDOP', [](void* p1, void* p2, void*, void*, void*) {
        return sim::ProjectSettings::GetViewOptions(static_cast<API_ViewOptions*>(p1), static_cast<short*>(p2));
    });
    sim::RegisterDispatch("ACAPI_Environment", 'CDOP', [](void* p1, void* p2, void*, void*, void*) {
        return sim::ProjectSettings::ChangeViewOptions(static_cast<API_ViewOptions*>(p1), static_cast<short*>(p2));
    });
    return true;
}();
}  // namespace
#endif
