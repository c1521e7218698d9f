// Project information, model view options, preferences, autotexts and module data.
#pragma once

#include "APIdefs_Elements.h"
#include "GSRoot.hpp"
#include "IO.hpp"

// The project information. The objects the record points to are new and the
// caller's to delete.
struct API_ProjectInfo {
    bool untitled;
    bool teamwork;
    Int32 userId;
    IO::Location* location;
    GS::UniString* projectPath;
    GS::UniString* projectName;
};

struct API_PlaceInfo {
    double longitude;   // degrees
    double latitude;    // degrees
    double altitude;    // metres
    double north;       // radians
    Int32 timeZoneInMinutes;
};

// The settings of one library-global object in the model view options.
struct API_GDLModelViewOptions {
    API_Guid guid;              // the library-global object
    API_AddParType** params;    // its parameters
};

// The model view options. Get fills modelViewOpt with a new block
// (BMAllocatePtr) of new records, each with a new parameter handle: the caller
// frees the handles and the block. Record count = BMGetPtrSize / record size;
// a null block means none.
struct API_ViewOptions {
    Int32 reserved1[8];
    API_GDLModelViewOptions* modelViewOpt;
    Int32 reserved2[4];
};

typedef enum {
    APIPrefs_WorkingUnitsID = 0,
    APIPrefs_DimensionsID = 1,
    APIPrefs_CalcUnitsID = 2,
    APIPrefs_ReferenceLevelsID = 3,
} API_PrefsTypeID;

typedef enum {
    API_LenUnit_Meter = 0,
    API_LenUnit_Centimeter = 1,
    API_LenUnit_Millimeter = 2,
} API_LengthTypeID;

struct API_WorkingUnitPrefs {
    API_LengthTypeID lengthUnit;
    short lenDecimals;
    Int32 angleUnit;
    short angleDecimals;
};

typedef enum {
    APIAutoText_Fixed = 0,
    APIAutoText_OnlyCustom = 1,
    APIAutoText_All = 2,
} API_AutotextType;

// Module data of an add-on, saved with the project.
struct API_ModulData {
    Int32 dataVersion;
    UInt16 platformSign;
    GSHandle dataHdl;
};

typedef enum {
    APIMDSetMerge_TW = 0,
    APIMDSetMerge_HotLink = 1,
} API_MDSetCmd;

typedef GSErrCode APIModulDataMergeHandlerProc(API_MDSetCmd mode, const GS::UniString& modulName,
                                               const API_ModulData* originalInfo, const API_ModulData* toMerge,
                                               API_ModulData* destination);

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_ProjectOperation_Project(API_ProjectInfo* projectInfo);
GSErrCode ACAPI_GeoLocation_GetPlaceSets(API_PlaceInfo* placeInfo);
// viewOptionsIndex selects a view-option set; null means the current one.
GSErrCode ACAPI_Navigator_GetViewOptions(API_ViewOptions* viewOptions, short* viewOptionsIndex);
// Copies every library-global record's parameters (deep); the caller keeps its own.
GSErrCode ACAPI_Navigator_ChangeViewOptions(API_ViewOptions* viewOptions, short* viewOptionsIndex);
GSErrCode ACAPI_ProjectSetting_GetPreferences(void* prefs, API_PrefsTypeID prefsType);
GSErrCode ACAPI_AutoText_GetAutoTexts(GS::Array<GS::ArrayFB<GS::UniString, 3>>* autotexts,
                                      API_AutotextType type);
GSErrCode ACAPI_AddOnIntegration_RegisterModulDataHandler();
GSErrCode ACAPI_AddOnIntegration_InstallModulDataMergeHandler(APIModulDataMergeHandlerProc* handler);
#else
// Older hosts, through the dispatchers (parameters by address):
//   ACAPI_Environment 'PROJ' projectInfo | 'GPLA' placeInfo | 'GDOP' viewOptions, viewOptionsIndex
//                     'CDOP' viewOptions, viewOptionsIndex | 'GPRF' prefs, &prefsType (null: working units)
//   ACAPI_Goodies 'GATS' autotexts, &type
GSErrCode ACAPI_Register_ModulDataHandler();
GSErrCode ACAPI_Install_ModulDataMergeHandler(APIModulDataMergeHandlerProc* handler);
#endif
