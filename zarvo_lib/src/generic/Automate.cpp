/*
 * Gives each view, save, rebuild and render command one function that compiles against every host
 * generation. From host 27 each one forwards to the host's dedicated call. Before that, each goes
 * to the generic automation dispatcher with a four-character command code and its parameters as
 * untyped pointers. The Save overloads differ only in the kind of parameter record they pass
 * along, and on older hosts they all use one helper with the same command code.
 */
#include "generic/Automate.h"

#include "ACAPI_Dispatchers.h"

namespace zarvo::Automate {

#if PLIVET_HOST_VERSION <= 26
namespace {

// The dispatcher takes untyped parameters; the host only reads these records.
GSErrCode SaveThroughDispatcher(const API_FileSavePars* fsp, const void* pars)
{
    return ACAPI_Automate('SAVE', const_cast<API_FileSavePars*>(fsp), const_cast<void*>(pars));
}

}  // namespace
#endif

GSErrCode Zoom(API_Box* box, API_Rect* rect, API_Tranmat* tranmat)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_Zoom(box, rect, tranmat);
#else
    return ACAPI_Automate('ZOOM', box, rect, tranmat);
#endif
}

GSErrCode ZoomToSelected()
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_ZoomToSelected();
#else
    return ACAPI_Automate('DOOM');
#endif
}

GSErrCode ZoomToElements(const GS::Array<API_Guid>* elems)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_ZoomToElements(elems);
#else
    // The old dispatcher takes non-const pointers, hence the cast.
    return ACAPI_Automate('ZTEL', const_cast<GS::Array<API_Guid>*>(elems));
#endif
}

GSErrCode ShowSelectionIn3D()
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_ShowSelectionIn3D();
#else
    return ACAPI_Automate('SS3D');
#endif
}

GSErrCode ShowAllIn3D()
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_ShowAllIn3D();
#else
    return ACAPI_Automate('SA3D');
#endif
}

GSErrCode Save(const API_FileSavePars* fsp)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ProjectOperation_Save(fsp);
#else
    // The plain save passes no second record.
    return SaveThroughDispatcher(fsp, nullptr);
#endif
}

GSErrCode Save(const API_FileSavePars* fsp, const API_SavePars_Archive* pars)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ProjectOperation_Save(fsp, pars);
#else
    return SaveThroughDispatcher(fsp, pars);
#endif
}

GSErrCode Save(const API_FileSavePars* fsp, const API_SavePars_PlanDump* pars)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ProjectOperation_Save(fsp, pars);
#else
    return SaveThroughDispatcher(fsp, pars);
#endif
}

GSErrCode Save(const API_FileSavePars* fsp, const API_SavePars_Object* pars)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ProjectOperation_Save(fsp, pars);
#else
    return SaveThroughDispatcher(fsp, pars);
#endif
}

GSErrCode Save(const API_FileSavePars* fsp, const API_SavePars_Picture* pars)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ProjectOperation_Save(fsp, pars);
#else
    return SaveThroughDispatcher(fsp, pars);
#endif
}

GSErrCode Save(const API_FileSavePars* fsp, const API_SavePars_Ifc* pars)
{
#if PLIVET_HOST_VERSION >= 27
    // The IFC save is the only one that gives the newer call a third argument, passed as null.
    return ACAPI_ProjectOperation_Save(fsp, pars, nullptr);
#else
    return SaveThroughDispatcher(fsp, pars);
#endif
}

GSErrCode Rebuild(bool withRegeneration)
{
#if PLIVET_HOST_VERSION >= 27
    // The flag is passed by address; the parameter's own copy stays valid for the whole call.
    return ACAPI_View_Rebuild(&withRegeneration);
#else
    return ACAPI_Automate('RBLD', &withRegeneration);
#endif
}

GSErrCode Redraw()
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_Redraw();
#else
    return ACAPI_Automate('RDRW');
#endif
}

GSErrCode PhotoRender(const API_PhotoRenderPars* photoPars, const API_PrintPars* printPars)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Rendering_PhotoRender(photoPars, printPars);
#else
    // Both records are cast to non-const only to fit the dispatcher's untyped parameters.
    return ACAPI_Automate('REND', const_cast<API_PhotoRenderPars*>(photoPars), const_cast<API_PrintPars*>(printPars));
#endif
}

}  // namespace zarvo::Automate
