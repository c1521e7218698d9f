// The host's environment: the active tool, special folders, 3D window, style
// and projection, rendering and structure-display settings, the application's
// identity and the add-on's saved preferences.
#pragma once

#include "APIdefs_Elements.h"
#include "GSRoot.hpp"
#include "IO.hpp"

// ---- tool box ---------------------------------------------------------------

// The active tool. Setting an element type outside the known types gives APIERR_BADPARS.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Toolbox_GetToolBoxMode(API_ToolBoxItem* toolBoxItem);
GSErrCode ACAPI_Toolbox_SetToolBoxMode(API_ToolBoxItem* toolBoxItem);
#else
// ACAPI_Environment('GTBX', API_ToolBoxItem*), ACAPI_Environment('STBX', API_ToolBoxItem*)
#endif

// ---- special folders --------------------------------------------------------

typedef enum {
    API_ApplicationFolderID = 1,
    API_ApplicationPackageFolderID = 2,
    API_DefaultsFolderID = 3,
    API_UserDocumentsFolderID = 4,
    API_TemporaryFolderID = 5,
    API_DefaultLibraryFolderID = 6,
} API_SpecFolderID;

// Writes the folder's location into *location (an object of the caller's).
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_ProjectSettings_GetSpecFolder(API_SpecFolderID* specID, IO::Location* location);
#else
// ACAPI_Environment('GSPF', API_SpecFolderID*, IO::Location*)
#endif

// ---- 3D window, style, projection ---------------------------------------------

struct API_3DWindowInfo {
    Int32 hSize;  // pixels
    Int32 vSize;
    bool drawVectorShadows;
};

typedef enum { API_Engine_Internal = 1, API_Engine_OpenGL = 2 } API_3DEngineID;

struct API_3DStyle {
    API_3DEngineID engine;
    bool contourOff;
    bool shadowsOn;
    API_RGBColor backgroundColor;
};

struct API_3DProjectionInfo {
    bool isPersp;
    double azimuth;     // radians
    double viewCone;    // radians
    double rollAngle;   // radians
    API_Coord3D cameraPos;
    API_Coord3D targetPos;
};

// Change gives APIERR_BADPARS for a non-positive window size, an unknown engine
// or a view cone outside (0, pi); nothing is stored then.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_View_Get3DWindowSets(API_3DWindowInfo* windowInfo);
GSErrCode ACAPI_View_Change3DWindowSets(API_3DWindowInfo* windowInfo);
GSErrCode ACAPI_View_Get3DStyle(API_3DStyle* style);
GSErrCode ACAPI_View_Change3DStyle(API_3DStyle* style);
GSErrCode ACAPI_View_Get3DProjectionSets(API_3DProjectionInfo* projectionInfo);
GSErrCode ACAPI_View_Change3DProjectionSets(API_3DProjectionInfo* projectionInfo, bool* switchToPerspective = nullptr);
#else
// ACAPI_Environment('GW3D' / 'CW3D', API_3DWindowInfo*), ('GD3S' / 'CD3S', API_3DStyle*),
// ('GP3D' / 'CP3D', API_3DProjectionInfo*)
#endif

// ---- rendering ------------------------------------------------------------------

typedef enum {
    APIRendSet_SizeID = 1,     // record API_RendSize
    APIRendSet_BkgColorID = 2, // record API_RendBkgColor
} API_RendSetTypeID;

struct API_RendSize {
    Int32 hSize;  // pixels
    Int32 vSize;
};

struct API_RendBkgColor {
    API_RGBColor color;
};

// rendSets points to the record of the type. sceneName: null or empty means the
// current scene; any other name gives APIERR_BADNAME.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Rendering_GetRenderingSets(void* rendSets, API_RendSetTypeID type,
                                           const GS::UniString* sceneName = nullptr);
GSErrCode ACAPI_Rendering_ChangeRenderingSets(void* rendSets, API_RendSetTypeID type);
#else
// ACAPI_Environment('GREN', void* rendSets, API_RendSetTypeID*, const GS::UniString* sceneName)
// ACAPI_Environment('CREN', void* rendSets, API_RendSetTypeID*)
#endif

// ---- structure display ------------------------------------------------------------

typedef enum {
    API_EntireStructure = 0,
    API_CoreOnly = 1,
    API_WithoutFinishes = 2,
    API_CoreOfLoadBearingOnly = 3,
} API_StructureDisplay;

struct API_UIStructureDisplay {
    API_StructureDisplay structureDisplay;
};

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Navigator_GetStructureDisplay(API_UIStructureDisplay* structureDisplay);
GSErrCode ACAPI_Navigator_ChangeStructureDisplay(API_UIStructureDisplay* structureDisplay);
#else
// ACAPI_Environment('GSTD' / 'CSTD', API_UIStructureDisplay*)
#endif

// ---- application and preferences ----------------------------------------------------

struct API_ServerApplicationInfo {
    Int32 mainVersion;     // the host version this build is for
    Int32 releaseVersion;
    Int32 buildNum;
    GS::UniString language;
};

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_AddOnIdentification_Application(API_ServerApplicationInfo* serverApplicationInfo);
#else
// ACAPI_Environment('APPL', API_ServerApplicationInfo*)
#endif

// The add-on's preferences saved by the host. With data null: the version and
// the size in bytes. Otherwise copies at most *nByte bytes into data and sets
// *nByte to the number copied. Nothing saved: version 0, size 0.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Preferences_Platform(Int32* version, Int32* nByte, void* data, unsigned short* platformSign);
#else
GSErrCode ACAPI_GetPreferences_Platform(Int32* version, Int32* nByte, void* data, unsigned short* platformSign);
#endif
