// View and file commands of the host: zoom, 3D display, save, rebuild, redraw, rendering.
#pragma once

#include "ACAPI_Automate.h"

namespace zarvo::Automate {

// Zooms the current window to a plan box (metres), a screen rectangle or a view matrix.
GSErrCode Zoom(API_Box* box, API_Rect* rect, API_Tranmat* tranmat);
GSErrCode ZoomToSelected();
GSErrCode ZoomToElements(const GS::Array<API_Guid>* elems);
GSErrCode ShowSelectionIn3D();
GSErrCode ShowAllIn3D();
GSErrCode Save(const API_FileSavePars* fsp);
GSErrCode Save(const API_FileSavePars* fsp, const API_SavePars_Archive* pars);
GSErrCode Save(const API_FileSavePars* fsp, const API_SavePars_PlanDump* pars);
GSErrCode Save(const API_FileSavePars* fsp, const API_SavePars_Object* pars);
GSErrCode Save(const API_FileSavePars* fsp, const API_SavePars_Picture* pars);
GSErrCode Save(const API_FileSavePars* fsp, const API_SavePars_Ifc* pars);
GSErrCode Rebuild(bool withRegeneration);
GSErrCode Redraw();
GSErrCode PhotoRender(const API_PhotoRenderPars* photoPars, const API_PrintPars* printPars);

}  // namespace zarvo::Automate
