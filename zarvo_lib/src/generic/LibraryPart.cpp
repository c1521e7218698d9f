/*
 * Forwards library-part parameter, section, registration and detail requests to the host, one thin
 * function each. PLIVET_HOST_VERSION picks between two sets of bodies. From 27 on, each function
 * calls a named host function. Before that, most call the older ACAPI_LibPart_ functions, and the
 * rest go through ACAPI_Goodies, ACAPI_Environment or a registration call. No function here keeps
 * state; call order, such as OpenParameters before CloseParameters, is left to the host and the
 * caller.
 */
#include "generic/LibraryPart.h"

#include "ACAPI_Dispatchers.h"

namespace zarvo::LibraryPart {

#if PLIVET_HOST_VERSION >= 27

GSErrCode GetParameters(int libInd, double& a, double& b, int& count, API_AddParType**& params)
{
    // The references are passed by address, so the host writes A, B, the count and the new handle
    // straight into the caller's variables.
    return ACAPI_LibraryPart_GetParams(libInd, &a, &b, &count, &params);
}

// Open, read, change and close form one session on the host's side. The Get and Change calls below
// act on the set that OpenParameters opened.
GSErrCode OpenParameters(API_ParamOwnerType* owner) { return ACAPI_LibraryPart_OpenParameters(owner); }
GSErrCode CloseParameters() { return ACAPI_LibraryPart_CloseParameters(); }
GSErrCode GetActParameters(API_GetParamsType* params) { return ACAPI_LibraryPart_GetActParameters(params); }
GSErrCode GetParameterValues(API_GetParamValuesType* values) { return ACAPI_LibraryPart_GetParamValues(values); }
GSErrCode ChangeAParameter(API_ChangeParamType* change) { return ACAPI_LibraryPart_ChangeAParameter(change); }

// count and sections are written by the host; pass the addresses of the caller's variables.
GSErrCode GetSectionList(int libInd, int* count, API_LibPartSection*** sections)
{
    return ACAPI_LibraryPart_GetSectionList(libInd, count, sections);
}

GSErrCode GetSection(int libInd, API_LibPartSection* section, char*** sectionHdl, GS::UniString* sectionText,
                     const GS::UniString* password)
{
    return ACAPI_LibraryPart_GetSection(libInd, section, sectionHdl, sectionText, password);
}

// NewSection, WriteSection and EndSection build a section piece by piece, while AddSection takes
// it whole from a handle or a text.
GSErrCode NewSection(const API_LibPartSection* section) { return ACAPI_LibraryPart_NewSection(section); }
GSErrCode EndSection() { return ACAPI_LibraryPart_EndSection(); }

GSErrCode AddSection(const API_LibPartSection* section, char** sectionHdl, GS::UniString* sectionText)
{
    return ACAPI_LibraryPart_AddSection(section, sectionHdl, sectionText);
}

// nBytes bytes are read from data.
GSErrCode WriteSection(int nBytes, const char* data) { return ACAPI_LibraryPart_WriteSection(nBytes, data); }

GSErrCode UpdateSection(int libInd, const API_LibPartSection* section, char** sectionHdl, GS::UniString* sectionText,
                        GS::UniString* password)
{
    return ACAPI_LibraryPart_UpdateSection(libInd, section, sectionHdl, sectionText, password);
}

GSErrCode GetSectionParamDef(const API_LibPart* part, API_AddParType** params, double* a, double* b,
                             char** sect2DDraw, char*** sectionHdl, GS::UniString* password)
{
    return ACAPI_LibraryPart_GetSect_ParamDef(part, params, a, b, sect2DDraw, sectionHdl, password);
}

// The parameter definition goes in here as a raw char handle, unlike the API_AddParType handle
// that GetSectionParamDef takes.
GSErrCode SetDetailsParamDef(const API_LibPart* part, char** paramHdl, const API_LibPartDetails* details)
{
    return ACAPI_LibraryPart_SetDetails_ParamDef(part, paramHdl, details);
}

GSErrCode CompareLibPartUnIds(const char* unId1, const char* unId2)
{
    return ACAPI_LibraryPart_CompareLibPartUnIds(unId1, unId2);
}

// Newer hosts take the flag by value; older ones, below, get it through a pointer.
GSErrCode OverwriteLibPart(bool overwrite) { return ACAPI_LibraryManagement_OverwriteLibPart(overwrite); }
// Create takes the record read-only, while Save and Register get a writable one.
GSErrCode Create(const API_LibPart* part) { return ACAPI_LibraryPart_Create(part); }
GSErrCode Save(API_LibPart* part) { return ACAPI_LibraryPart_Save(part); }
GSErrCode Register(API_LibPart* part) { return ACAPI_LibraryPart_Register(part); }
GSErrCode RegisterBuiltInLibrary() { return ACAPI_AddOnIntegration_RegisterBuiltInLibrary(); }
GSErrCode GetBuiltInLibraryUnID(short resId, char* unId) { return ACAPI_LibraryPart_GetBuiltInLibpartUnId(resId, unId); }
GSErrCode GetDetails(int libInd, API_LibPartDetails* details) { return ACAPI_LibraryPart_GetDetails(libInd, details); }

#else

GSErrCode GetParameters(int libInd, double& a, double& b, int& count, API_AddParType**& params)
{
    return ACAPI_LibPart_GetParams(libInd, &a, &b, &count, &params);
}

// On these hosts the parameter session goes through ACAPI_Goodies, with one selector code per
// operation and the same argument pointers as the newer calls.
GSErrCode OpenParameters(API_ParamOwnerType* owner) { return ACAPI_Goodies('OPAR', owner); }
GSErrCode CloseParameters() { return ACAPI_Goodies('CPAR'); }
GSErrCode GetActParameters(API_GetParamsType* params) { return ACAPI_Goodies('GPAR', params); }
GSErrCode GetParameterValues(API_GetParamValuesType* values) { return ACAPI_Goodies('GPVL', values); }
GSErrCode ChangeAParameter(API_ChangeParamType* change) { return ACAPI_Goodies('CHGP', change); }

GSErrCode GetSectionList(int libInd, int* count, API_LibPartSection*** sections)
{
    return ACAPI_LibPart_GetSectionList(libInd, count, sections);
}

GSErrCode GetSection(int libInd, API_LibPartSection* section, char*** sectionHdl, GS::UniString* sectionText,
                     const GS::UniString* password)
{
    return ACAPI_LibPart_GetSection(libInd, section, sectionHdl, sectionText, password);
}

GSErrCode NewSection(const API_LibPartSection* section) { return ACAPI_LibPart_NewSection(section); }
GSErrCode EndSection() { return ACAPI_LibPart_EndSection(); }

GSErrCode AddSection(const API_LibPartSection* section, char** sectionHdl, GS::UniString* sectionText)
{
    return ACAPI_LibPart_AddSection(section, sectionHdl, sectionText);
}

GSErrCode WriteSection(int nBytes, const char* data) { return ACAPI_LibPart_WriteSection(nBytes, data); }

GSErrCode UpdateSection(int libInd, const API_LibPartSection* section, char** sectionHdl, GS::UniString* sectionText,
                        GS::UniString* password)
{
    return ACAPI_LibPart_UpdateSection(libInd, section, sectionHdl, sectionText, password);
}

GSErrCode GetSectionParamDef(const API_LibPart* part, API_AddParType** params, double* a, double* b,
                             char** sect2DDraw, char*** sectionHdl, GS::UniString* password)
{
    return ACAPI_LibPart_GetSect_ParamDef(part, params, a, b, sect2DDraw, sectionHdl, password);
}

GSErrCode SetDetailsParamDef(const API_LibPart* part, char** paramHdl, const API_LibPartDetails* details)
{
    return ACAPI_LibPart_SetDetails_ParamDef(part, paramHdl, details);
}

// The dispatcher only reads the texts.
GSErrCode CompareLibPartUnIds(const char* unId1, const char* unId2)
{
    return ACAPI_Goodies('COMP', const_cast<char*>(unId1), const_cast<char*>(unId2));
}

// The dispatcher takes only pointers, so the flag, a by-value parameter, is passed by the address
// of its local copy.
GSErrCode OverwriteLibPart(bool overwrite) { return ACAPI_Environment('OWLP', &overwrite); }
GSErrCode Create(const API_LibPart* part) { return ACAPI_LibPart_Create(part); }
GSErrCode Save(API_LibPart* part) { return ACAPI_LibPart_Save(part); }
GSErrCode Register(API_LibPart* part) { return ACAPI_LibPart_Register(part); }
GSErrCode RegisterBuiltInLibrary() { return ACAPI_Register_BuiltInLibrary(); }
// resId is likewise passed by the address of this function's copy.
GSErrCode GetBuiltInLibraryUnID(short resId, char* unId) { return ACAPI_Goodies('GLUI', &resId, unId); }
GSErrCode GetDetails(int libInd, API_LibPartDetails* details) { return ACAPI_LibPart_GetDetails(libInd, details); }

#endif

}  // namespace zarvo::LibraryPart
