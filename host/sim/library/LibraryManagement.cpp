// The loaded libraries of the project.
#include "LibraryState.hpp"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"

namespace sim::library {
namespace {

// Lists one entry per loaded folder, in folder order. The name is the folder's last path
// component, and stays unset for a path without one, such as "/".
GSErrCode GetLibraries(GS::Array<API_LibraryInfo>* libs, Int32* embeddedLibraryIndex)
{
    if (libs == nullptr)
        return APIERR_BADPARS;
    libs->Clear();
    for (const std::string& folder : Libraries().folders) {
        API_LibraryInfo info;
        info.location = IO::Location(folder.c_str());
        IO::Name name;
        if (info.location.GetLastLocalName(&name) == NoError)
            info.name = name.ToString();
        libs->Push(info);
    }
    if (embeddedLibraryIndex != nullptr)
        *embeddedLibraryIndex = -1;  // no embedded library
    return NoError;
}

// Replaces the loaded folders; nothing changes when one of them cannot be loaded.
GSErrCode SetLibraries(const GS::Array<API_LibraryInfo>* libs)
{
    if (libs == nullptr)
        return APIERR_BADPARS;
    // A full copy of the library state, restored if any folder fails.
    LibrariesPart before = Libraries();
    // Only parts that came from a folder are marked unloaded. Parts with an empty folder keep
    // their state.
    for (auto& part : Libraries().parts)
        if (!part.folder.empty())
            part.loaded = false;
    Libraries().folders.clear();
    for (const API_LibraryInfo& info : *libs) {
        // The first failure restores the whole snapshot, which also undoes folders loaded earlier
        // in this call.
        if (GSErrCode err = LoadFolder(FolderPath(info.location))) {
            Libraries() = before;
            return err;
        }
    }
    return NoError;
}

GSErrCode AddLibraries(const IO::Location* folder)
{
    if (folder == nullptr)
        return APIERR_BADPARS;
    return LoadFolder(FolderPath(*folder));
}

GSErrCode OverwriteLibPart(bool overwrite)
{
    Host().overwriteLibPart = overwrite;
    return NoError;
}

}  // namespace
}  // namespace sim::library

using namespace sim::library;

#if PLIVET_HOST_VERSION >= 27
// Returns Enter's error at once, before the call does anything.
#define SIM_ENTER(name)                   \
    if (GSErrCode err = sim::Enter(name)) \
        return err;

GSErrCode ACAPI_LibraryManagement_GetLibraries(GS::Array<API_LibraryInfo>* libs, Int32* embeddedLibraryIndex)
{
    SIM_ENTER("ACAPI_LibraryManagement_GetLibraries");
    return GetLibraries(libs, embeddedLibraryIndex);
}
GSErrCode ACAPI_LibraryManagement_SetLibraries(const GS::Array<API_LibraryInfo>* libs)
{
    SIM_ENTER("ACAPI_LibraryManagement_SetLibraries");
    return SetLibraries(libs);
}
// Allowed outside an undoable command: adding a folder is not a change of the model.
GSErrCode ACAPI_LibraryManagement_AddLibraries(const IO::Location* folder)
{
    SIM_ENTER("ACAPI_LibraryManagement_AddLibraries");
    return AddLibraries(folder);
}
GSErrCode ACAPI_LibraryManagement_OverwriteLibPart(bool overwrite)
{
    SIM_ENTER("ACAPI_LibraryManagement_OverwriteLibPart");
    return OverwriteLibPart(overwrite);
}
#else
namespace {
// Runs during static initialization, so the handlers are registered before any dispatch.
const bool dispatched = [] {
    sim::RegisterDispatch("ACAPI_Environment", 'GLIB', [](void* p1, void* p2, void*, void*, void*) {
        return GetLibraries(static_cast<GS::Array<API_LibraryInfo>*>(p1), static_cast<Int32*>(p2));
    });
    sim::RegisterDispatch("ACAPI_Environment", 'SLIB', [](void* p1, void*, void*, void*, void*) {
        return SetLibraries(static_cast<const GS::Array<API_LibraryInfo>*>(p1));
    });
    sim::RegisterDispatch("ACAPI_Environment", 'ALIB', [](void* p1, void*, void*, void*, void*) {
        return AddLibraries(static_cast<const IO::Location*>(p1));
    });
    sim::RegisterDispatch("ACAPI_Environment", 'OWLP', [](void* p1, void*, void*, void*, void*) {
        // A null flag pointer is rejected before it is dereferenced.
        return p1 != nullptr ? OverwriteLibPart(*static_cast<bool*>(p1)) : APIERR_BADPARS;
    });
    return true;
}();
}  // namespace
#endif
