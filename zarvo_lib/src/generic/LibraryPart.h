// Library-part parameters, sections and registration. Each wrapper returns the
// host's error code unchanged. Sizes are in metres.
#pragma once

#include "ACAPI_Elements.h"
#include "ACAPI_Library.h"
#include "GSRoot.hpp"

namespace zarvo::LibraryPart {

// Default A and B, parameter count and a new parameter handle of the library
// part with that index; the caller owns the handle (null after a failure).
GSErrCode GetParameters(int libInd, double& a, double& b, int& count, API_AddParType**& params);
// A parameter set for reading and editing: one open at a time, closed with CloseParameters.
GSErrCode OpenParameters(API_ParamOwnerType* owner);
GSErrCode CloseParameters();
// A, B and a new parameter handle (the caller's) of the open set.
GSErrCode GetActParameters(API_GetParamsType* params);
GSErrCode GetParameterValues(API_GetParamValuesType* values);
GSErrCode ChangeAParameter(API_ChangeParamType* change);

GSErrCode GetSectionList(int libInd, int* count, API_LibPartSection*** sections);
GSErrCode GetSection(int libInd, API_LibPartSection* section, char*** sectionHdl, GS::UniString* sectionText,
                     const GS::UniString* password);
GSErrCode NewSection(const API_LibPartSection* section);
GSErrCode EndSection();
GSErrCode AddSection(const API_LibPartSection* section, char** sectionHdl, GS::UniString* sectionText);
GSErrCode WriteSection(int nBytes, const char* data);
GSErrCode UpdateSection(int libInd, const API_LibPartSection* section, char** sectionHdl, GS::UniString* sectionText,
                        GS::UniString* password);
GSErrCode GetSectionParamDef(const API_LibPart* part, API_AddParType** params, double* a, double* b,
                             char** sect2DDraw, char*** sectionHdl, GS::UniString* password);
GSErrCode SetDetailsParamDef(const API_LibPart* part, char** paramHdl, const API_LibPartDetails* details);
// NoError when the two unique IDs name the same part.
GSErrCode CompareLibPartUnIds(const char* unId1, const char* unId2);
GSErrCode OverwriteLibPart(bool overwrite);
GSErrCode Create(const API_LibPart* part);
GSErrCode Save(API_LibPart* part);
GSErrCode Register(API_LibPart* part);
// Called once, while the host runs the add-on's RegisterInterface.
GSErrCode RegisterBuiltInLibrary();
// unId receives the text: at least API_LibPartUnIDLen bytes.
GSErrCode GetBuiltInLibraryUnID(short resId, char* unId);
GSErrCode GetDetails(int libInd, API_LibPartDetails* details);

}  // namespace zarvo::LibraryPart
