// Library parts, their parameters and sections, and the loaded libraries.
#pragma once

#include "ACAPI_Elements.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"
#include "IO.hpp"

constexpr int API_LibPartUnIDLen = 128;  // unique-ID text, terminator included
constexpr int API_UniLongNameLen = 256;  // UTF-16 units, terminator included

typedef enum {
    APILib_Unknown = 0,
    APILib_SpecID = 1,
    APILib_WindowID = 2,
    APILib_DoorID = 3,
    APILib_ObjectID = 4,
    APILib_LampID = 5,
} API_LibTypeID;

// One library part. Search and Get fill location with a new IO::Location
// that the caller must delete; it is null when the call fails.
struct API_LibPart {
    Int32 index;                               // 1-based; 0 = none
    API_LibTypeID typeID;
    char ownUnID[API_LibPartUnIDLen];          // the part's unique ID (narrow)
    char parentUnID[API_LibPartUnIDLen];
    GS::uchar_t docu_UName[API_UniLongNameLen];  // document name
    GS::uchar_t file_UName[API_UniLongNameLen];  // file name
    IO::Location* location;
    bool isTemplate;
    bool isPlaceable;
    Int32 reserved[4];
};

// One loaded library.
struct API_LibraryInfo {
    IO::Location location;
    GS::UniString name;
    Int32 libraryType = 0;  // 0: a folder of the user's, 1: built-in
};

// API_ParamOwnerType lives with the element records (ACAPI_Elements.h).

// The open parameter set: A and B (metres) and a new parameter handle the caller owns.
struct API_GetParamsType {
    double a;
    double b;
    API_AddParType** params;
    Int32 reserved[4];
};

struct API_GetParamValuesType {
    char name[API_NameLen + 1];
    Int32 index;
    Int32 ind1;
    Int32 ind2;
    double realValue;
    GS::UniString* uStrValue;
};

struct API_ChangeParamType {
    char name[API_NameLen + 1];
    Int32 index;
    Int32 ind1;
    Int32 ind2;
    double realValue;
    GS::uchar_t* uStrValue;
};

struct API_LibPartSection {
    GSType sectType;   // four-character code
    short subIdent;
    Int32 reserved[2];
};

struct API_LibPartDetails {
    bool fixSize;
    bool autoHotspot;
    Int32 reserved[8];
};

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_LibraryPart_Search(API_LibPart* ancestor, bool createIfMissing, bool onlyPlaceable);
GSErrCode ACAPI_LibraryPart_Get(API_LibPart* libPart);
GSErrCode ACAPI_LibraryPart_GetNum(Int32* count);
GSErrCode ACAPI_LibraryPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum,
                                      API_AddParType*** addPars);
GSErrCode ACAPI_LibraryPart_OpenParameters(API_ParamOwnerType* paramOwner);
GSErrCode ACAPI_LibraryPart_GetActParameters(API_GetParamsType* getParams);
GSErrCode ACAPI_LibraryPart_CloseParameters();
GSErrCode ACAPI_LibraryPart_GetParamValues(API_GetParamValuesType* getValues);
GSErrCode ACAPI_LibraryPart_ChangeAParameter(API_ChangeParamType* changeParam);
GSErrCode ACAPI_LibraryPart_GetSectionList(Int32 libInd, Int32* nSection, API_LibPartSection*** sections);
GSErrCode ACAPI_LibraryPart_GetSection(Int32 libInd, API_LibPartSection* section, GSHandle* sectionHdl,
                                       GS::UniString* sectionStr, const GS::UniString* password);
GSErrCode ACAPI_LibraryPart_NewSection(const API_LibPartSection* section);
GSErrCode ACAPI_LibraryPart_EndSection();
GSErrCode ACAPI_LibraryPart_AddSection(const API_LibPartSection* section, GSHandle sectionHdl,
                                       GS::UniString* sectionStr);
GSErrCode ACAPI_LibraryPart_WriteSection(Int32 nByte, GSConstPtr data);
GSErrCode ACAPI_LibraryPart_UpdateSection(Int32 libInd, const API_LibPartSection* section, GSHandle sectionHdl,
                                          GS::UniString* sectionStr, GS::UniString* password);
GSErrCode ACAPI_LibraryPart_GetSect_ParamDef(const API_LibPart* libPart, API_AddParType** addPars, double* a,
                                             double* b, GSHandle sect2DDrawHdl, GSHandle* sectHdl,
                                             GS::UniString* password);
GSErrCode ACAPI_LibraryPart_SetDetails_ParamDef(const API_LibPart* libPart, GSHandle paramHdl,
                                                const API_LibPartDetails* details);
GSErrCode ACAPI_LibraryPart_CompareLibPartUnIds(const char* unId1, const char* unId2);
GSErrCode ACAPI_LibraryPart_Create(const API_LibPart* libPart);
GSErrCode ACAPI_LibraryPart_Save(API_LibPart* libPart);
GSErrCode ACAPI_LibraryPart_Register(API_LibPart* libPart);
GSErrCode ACAPI_LibraryPart_GetBuiltInLibpartUnId(short resId, char* unId);
GSErrCode ACAPI_LibraryPart_GetDetails(Int32 libInd, API_LibPartDetails* details);
GSErrCode ACAPI_LibraryManagement_GetLibraries(GS::Array<API_LibraryInfo>* libs, Int32* embeddedLibraryIndex);
GSErrCode ACAPI_LibraryManagement_SetLibraries(const GS::Array<API_LibraryInfo>* libs);
GSErrCode ACAPI_LibraryManagement_AddLibraries(const IO::Location* folder);
GSErrCode ACAPI_LibraryManagement_OverwriteLibPart(bool overwrite);
GSErrCode ACAPI_AddOnIntegration_RegisterBuiltInLibrary();
#else
// Older hosts: the same operations under these names, plus through the
// dispatchers (parameters in the order of the newer functions, by address):
//   ACAPI_Environment 'GLIB' libs, embeddedLibraryIndex | 'SLIB' libs | 'ALIB' folder | 'OWLP' &overwrite
//   ACAPI_Goodies 'OPAR' paramOwner | 'GPAR' getParams | 'CPAR' | 'GPVL' getValues | 'CHGP' changeParam
//                 'COMP' unId1, unId2 | 'GLUI' &resId, unId
GSErrCode ACAPI_LibPart_Search(API_LibPart* ancestor, bool createIfMissing, bool onlyPlaceable);
GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart);
GSErrCode ACAPI_LibPart_GetNum(Int32* count);
GSErrCode ACAPI_LibPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars);
GSErrCode ACAPI_LibPart_GetSectionList(Int32 libInd, Int32* nSection, API_LibPartSection*** sections);
GSErrCode ACAPI_LibPart_GetSection(Int32 libInd, API_LibPartSection* section, GSHandle* sectionHdl,
                                   GS::UniString* sectionStr, const GS::UniString* password);
GSErrCode ACAPI_LibPart_NewSection(const API_LibPartSection* section);
GSErrCode ACAPI_LibPart_EndSection();
GSErrCode ACAPI_LibPart_AddSection(const API_LibPartSection* section, GSHandle sectionHdl, GS::UniString* sectionStr);
GSErrCode ACAPI_LibPart_WriteSection(Int32 nByte, GSConstPtr data);
GSErrCode ACAPI_LibPart_UpdateSection(Int32 libInd, const API_LibPartSection* section, GSHandle sectionHdl,
                                      GS::UniString* sectionStr, GS::UniString* password);
GSErrCode ACAPI_LibPart_GetSect_ParamDef(const API_LibPart* libPart, API_AddParType** addPars, double* a, double* b,
                                         GSHandle sect2DDrawHdl, GSHandle* sectHdl, GS::UniString* password);
GSErrCode ACAPI_LibPart_SetDetails_ParamDef(const API_LibPart* libPart, GSHandle paramHdl,
                                            const API_LibPartDetails* details);
GSErrCode ACAPI_LibPart_Create(const API_LibPart* libPart);
GSErrCode ACAPI_LibPart_Save(API_LibPart* libPart);
GSErrCode ACAPI_LibPart_Register(API_LibPart* libPart);
GSErrCode ACAPI_LibPart_GetDetails(Int32 libInd, API_LibPartDetails* details);
GSErrCode ACAPI_Register_BuiltInLibrary();
#endif
