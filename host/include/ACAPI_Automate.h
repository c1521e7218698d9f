// View and file commands: zoom, 3D display, save, rebuild, redraw, photo rendering.
// The simulated host records each request (see sim/View.hpp).
#pragma once

#include "APIdefs_Base.h"
#include "GSRoot.hpp"
#include "IO.hpp"

typedef enum {
    APIFType_None = 0,
    APIFType_PlanFile = 1,
    APIFType_A_PlanFile = 2,   // archive
    APIFType_PlanDump = 3,
    APIFType_ObjectFile = 4,
    APIFType_PNGFile = 5,
    APIFType_IfcFile = 6,
} API_FTypeID;

struct API_FileSavePars {
    API_FTypeID fileTypeID;
    IO::Location* file;  // null: save in place; not owned
};

struct API_SavePars_Archive {
    bool includeAllLibParts;
};

struct API_SavePars_PlanDump {
    bool elemsOnly;
};

struct API_SavePars_Object {
    bool isDetail;
};

struct API_SavePars_Picture {
    Int32 colorDepth;  // bits
    double dpi;
};

struct API_SavePars_Ifc {
    Int32 subSet;
};

struct API_IFCRelationshipData;

struct API_PhotoRenderPars {
    API_FTypeID fileTypeID;
    IO::Location* file;  // null: to the rendering window; not owned
    Int32 colorDepth;
    double dpi;
};

struct API_PrintPars {
    double scale;
    bool fitToPage;
};

// Zoom to a box of the plan (metres), or to a screen rectangle, with an
// optional view matrix; at least a box or a rectangle (APIERR_BADPARS), and a
// box must not be empty. Zoom to the selection or to the elements gives
// APIERR_NOSEL for an empty selection and APIERR_BADID for an unknown element.
// Save needs the save parameters (APIERR_BADPARS when null).
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_View_Zoom(API_Box* zoomBox = nullptr, API_Rect* zoomRect = nullptr, API_Tranmat* tranmat = nullptr);
GSErrCode ACAPI_View_ZoomToSelected();
GSErrCode ACAPI_View_ZoomToElements(const GS::Array<API_Guid>* elemsToZoomTo);
GSErrCode ACAPI_View_ShowSelectionIn3D();
GSErrCode ACAPI_View_ShowAllIn3D();
GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp);
GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp, const API_SavePars_Archive* parsArchive);
GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp, const API_SavePars_PlanDump* parsPlanDump);
GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp, const API_SavePars_Object* parsObject);
GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp, const API_SavePars_Picture* parsPicture);
GSErrCode ACAPI_ProjectOperation_Save(const API_FileSavePars* fsp, const API_SavePars_Ifc* parsIfc,
                                      const API_IFCRelationshipData* relationshipData = nullptr);
GSErrCode ACAPI_View_Rebuild(const bool* rebuildWithRegen = nullptr);
GSErrCode ACAPI_View_Redraw();
GSErrCode ACAPI_Rendering_PhotoRender(const API_PhotoRenderPars* photoPars, const API_PrintPars* printPars = nullptr);
#else
// ACAPI_Automate('ZOOM', API_Box*, API_Rect*, API_Tranmat*), ('DOOM'),
// ('ZTEL', const GS::Array<API_Guid>*), ('SS3D'), ('SA3D'),
// ('SAVE', const API_FileSavePars*, the format's parameter record or null),
// ('RBLD', const bool*), ('RDRW'), ('REND', const API_PhotoRenderPars*, const API_PrintPars*)
#endif
