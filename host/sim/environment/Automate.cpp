/*
 * Records view and project requests instead of carrying them out, so a test can read back what an
 * add-on asked for through View::Zooms and View::Requests. Each request passes through an Op
 * function that checks its arguments and, on success, appends one entry to the process-wide Log.
 * The same Ops are reached either through dispatch codes registered under "ACAPI_Automate" or,
 * when PLIVET_HOST_VERSION is 27 or more, through named ACAPI functions that call sim::Enter
 * first. A registered reset hook empties the log.
 */
#include "ACAPI_Automate.h"
#include "APIdefs_Errors.h"
#include "sim/Dispatch.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Selection.hpp"
#include "sim/Sim.hpp"
#include "sim/View.hpp"

#include <deque>

namespace sim {
namespace {

// Zooms and all other requests sit in two separate lists, each in call order, so their relative
// order across the two lists is not kept.
struct Log {
    std::deque<View::ZoomRequest> zooms;  // grows with every zoom: a deque copies nothing as it grows
    std::vector<View::Request> requests;
};

// Allocated once and never deleted, so the log is never destroyed and stays usable for code that
// runs while other static objects are being torn down.
Log& L()
{
    static auto* log = new Log;
    return *log;
}

const bool resetHook = [] {
    // Assigns a fresh Log into the same object, so references handed out by Zooms and Requests
    // stay valid but see empty lists afterwards.
    RegisterResetHook([] { L() = Log{}; });
    return true;
}();

// A null location or a failed ToPath both give an empty path, so a save or render with an
// unconvertible file is still recorded rather than failing.
std::string PathOf(const IO::Location* location)
{
    GS::UniString path;
    if (location == nullptr || location->ToPath(&path) != NoError)
        return std::string();
    return path.ToUtf8();
}

// Builds a request with only its name set; the other fields keep their defaults.
View::Request Named(const char* what)
{
    View::Request r;
    r.what = what;
    return r;
}

// At least one of box or rect must be given, and a given box must have positive width and height:
// xMin 0 with xMax 0 is rejected. The entry is recorded with kind Box even when only rect is
// passed; parts not passed keep their defaults.
GSErrCode ZoomOp(API_Box* box, API_Rect* rect, API_Tranmat* tranmat)
{
    if (box == nullptr && rect == nullptr)
        return APIERR_BADPARS;
    if (box != nullptr && !(box->xMin < box->xMax && box->yMin < box->yMax))
        return APIERR_BADPARS;
    View::ZoomRequest z;
    z.kind = View::ZoomRequest::Box;
    if (box != nullptr)
        z.box = *box;
    if (rect != nullptr)
        z.rect = *rect;
    if (tranmat != nullptr)
        z.tranmat = *tranmat;
    L().zooms.push_back(z);
    return NoError;
}

// Keeps, in selection order, only selected items whose guid names a stored element: a selection of
// two items where one element no longer exists yields one guid.
std::vector<API_Guid> SelectedElements()
{
    std::vector<API_Guid> guids;
    for (const API_Neig& item : Selection::Items())
        if (Elements::Find(item.guid) != nullptr)
            guids.push_back(item.guid);
    return guids;
}

// APIERR_NOSEL when no selected item is a stored element, even if the selection itself is not
// empty.
GSErrCode ZoomToSelectedOp()
{
    std::vector<API_Guid> selected = SelectedElements();
    if (selected.empty())
        return APIERR_NOSEL;
    View::ZoomRequest z;
    z.kind = View::ZoomRequest::Selected;
    z.elements = selected;
    L().zooms.push_back(z);
    return NoError;
}

// A null or empty list is rejected; one unknown guid rejects the whole call with APIERR_BADID and
// records nothing. Duplicate guids are recorded as given.
GSErrCode ZoomToElementsOp(const GS::Array<API_Guid>* elems)
{
    if (elems == nullptr || elems->IsEmpty())
        return APIERR_BADPARS;
    for (const API_Guid& guid : *elems)
        if (Elements::Find(guid) == nullptr)
            return APIERR_BADID;
    View::ZoomRequest z;
    z.kind = View::ZoomRequest::Elements;
    z.elements.assign(elems->begin(), elems->end());
    L().zooms.push_back(z);
    return NoError;
}

// Only the selection form needs selected elements; showing everything always succeeds.
GSErrCode ShowIn3DOp(bool selectionOnly)
{
    if (selectionOnly && SelectedElements().empty())
        return APIERR_NOSEL;
    L().requests.push_back(Named(selectionOnly ? "ShowSelectionIn3D" : "ShowAllIn3D"));
    return NoError;
}

// Records the file type and path, but only whether format parameters were passed, not their
// contents; the Save overloads rely on this to share one Op.
GSErrCode SaveOp(const API_FileSavePars* fsp, const void* formatPars)
{
    if (fsp == nullptr)
        return APIERR_BADPARS;
    L().requests.push_back(View::Request{"Save", fsp->fileTypeID, PathOf(fsp->file), formatPars != nullptr});
    return NoError;
}

// The regen flag is true only for a non-null pointer to true, so a null pointer records false.
GSErrCode RebuildOp(const bool* withRegen)
{
    L().requests.push_back(View::Request{"Rebuild", APIFType_None, std::string(), withRegen != nullptr && *withRegen});
    return NoError;
}

GSErrCode RedrawOp()
{
    L().requests.push_back(Named("Redraw"));
    return NoError;
}

GSErrCode PhotoRenderOp(const API_PhotoRenderPars* photoPars)
{
    if (photoPars == nullptr)
        return APIERR_BADPARS;
    L().requests.push_back(View::Request{"PhotoRender", photoPars->fileTypeID, PathOf(photoPars->file), false});
    return NoError;
}

#if PLIVET_HOST_VERSION <= 26
// Every code served here lands in the "ACAPI_Automate" dispatch group.
void Serve(UInt32 code, DispatchHandler handler) { RegisterDispatch("ACAPI_Automate", code, std::move(handler)); }

// Runs at static initialization; each handler casts its void pointers to the Op's types and
// ignores unused slots. Both 3D display codes share ShowIn3DOp and differ only in selectionOnly.
const bool registered = [] {
    Serve(FourCC("ZOOM"), [](void* p1, void* p2, void* p3, void*, void*) {
        return ZoomOp(static_cast<API_Box*>(p1), static_cast<API_Rect*>(p2), static_cast<API_Tranmat*>(p3));
    });
    Serve(FourCC("DOOM"), [](void*, void*, void*, void*, void*) { return ZoomToSelectedOp(); });
    Serve(FourCC("ZTEL"), [](void* p1, void*, void*, void*, void*) {
        return ZoomToElementsOp(static_cast<const GS::Array<API_Guid>*>(p1));
    });
    Serve(FourCC("SS3D"), [](void*, void*, void*, void*, void*) { return ShowIn3DOp(true); });
    Serve(FourCC("SA3D"), [](void*, void*, void*, void*, void*) { return ShowIn3DOp(false); });
    Serve(FourCC("SAVE"), [](void* p1, void* p2, void*, void*, void*) {
        return SaveOp(static_cast<const API_FileSavePars*>(p1), p2);
    });
    Serve(FourCC("RBLD"), [](void* p1, void*, void*, void*, void*) { return RebuildOp(static_cast<const bool*>(p1)); });
    Serve(FourCC("RDRW"), [](void*, void*, void*, void*, void*) { return RedrawOp(); });
    Serve(FourCC("REND"), [](void* p1, void*, void*, void*, void*) {
        return PhotoRenderOp(static_cast<const API_PhotoRenderPars*>(p1));
    });
    return true;
}();
#endif

}  // namespace

namespace View {
// These hand out the live lists, so their contents grow with later calls and empty on reset.
const std::deque<ZoomRequest>& Zooms() { return L().zooms; }
const std::vector<Request>& Requests() { return L().requests; }
}  // namespace View
}  // namespace sim

#if PLIVET_HOST_VERSION >= 27
// Returns sim::Enter's error from the enclosing function; it expands to a bare if statement, so
// each use needs its trailing semicolon.
#define SIM_ENTER(name)                          \
    if (GSErrCode err = sim::Enter(name))        \
        return err

GSErrCode ACAPI_View_Zoom(API_Box* zoomBox, API_Rect* zoomRect, API_Tranmat* tranmat)
{
    SIM_ENTER("ACAPI_View_Zoom");
    return sim::ZoomOp(zoomBox, zoomRect, tranmat);
}

GSErrCode ACAPI_View_ZoomToSelected()
{
    SIM_ENTER("ACAPI_View_ZoomToSelected");
    return sim::ZoomToSelectedOp();
}

GSErrCode ACAPI_View_ZoomToElements(const GS::Array<API_Guid>* elemsToZoomTo)
{
    SIM_ENTER("ACAPI_View_ZoomToElements");
    return sim::ZoomToElementsOp(elemsToZoomTo);
}

GSErrCode ACAPI_View_ShowSelectionIn3D()
{
    SIM_ENTER("ACAPI_View_ShowSelectionIn3D");
    return sim::ShowIn3DOp(true);
}

GSErrCode ACAPI_View_ShowAllIn3D()
{
    SIM_ENTER("ACAPI_View_ShowAllIn3D");
    return sim::ShowIn3DOp(false);
}

// Every Save overload forwards to SaveOp; this one records no format parameters, and the IFC
// overload ignores its relationship data.
GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp)
{
    SIM_ENTER("ACAPI_ProjectOperation_Save");
    return sim::SaveOp(fsp, nullptr);
}

GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp, const API_SavePars_Archive* parsArchive)
{
    SIM_ENTER("ACAPI_ProjectOperation_Save");
    return sim::SaveOp(fsp, parsArchive);
}

GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp, const API_SavePars_PlanDump* parsPlanDump)
{
    SIM_ENTER("ACAPI_ProjectOperation_Save");
    return sim::SaveOp(fsp, parsPlanDump);
}

GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp, const API_SavePars_Object* parsObject)
{
    SIM_ENTER("ACAPI_ProjectOperation_Save");
    return sim::SaveOp(fsp, parsObject);
}

GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp, const API_SavePars_Picture* parsPicture)
{
    SIM_ENTER("ACAPI_ProjectOperation_Save");
    return sim::SaveOp(fsp, parsPicture);
}

GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp, const API_SavePars_Ifc* parsIfc,
                                      const API_IFCRelationshipData*)
{
    SIM_ENTER("ACAPI_ProjectOperation_Save");
    return sim::SaveOp(fsp, parsIfc);
}

GSErrCode ACAPI_View_Rebuild(const bool* rebuildWithRegen)
{
    SIM_ENTER("ACAPI_View_Rebuild");
    return sim::RebuildOp(rebuildWithRegen);
}

GSErrCode ACAPI_View_Redraw()
{
    SIM_ENTER("ACAPI_View_Redraw");
    return sim::RedrawOp();
}

// The print parameters are ignored; only the photo parameters are checked and recorded.
GSErrCode ACAPI_Rendering_PhotoRender(const API_PhotoRenderPars* photoPars, const API_PrintPars*)
{
    SIM_ENTER("ACAPI_Rendering_PhotoRender");
    return sim::PhotoRenderOp(photoPars);
}
#endif
