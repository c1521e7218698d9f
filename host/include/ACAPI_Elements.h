// Element records of the host API: fetching, creating, changing and deleting
// elements, tool defaults, memos, user data, type names, parameter scripts,
// element search, drawing primitives, polygon triangulation, the project offset
// and 3D sights.
//
// Ownership: every handle a function here gives out (memo fields, parameter
// handles, user data, triangles) is a new counted handle that the caller owns and
// frees (ACAPI_DisposeElemMemoHdls, ACAPI_DisposeAddParHdl, BMKillHandle).
// Handles the caller passes in are only read: the host keeps deep copies.
#pragma once

#include "APIdefs_Elements.h"
#include "APIdefs_Errors.h"
#include "GSRoot.hpp"

#include <cstddef>
#include <cstring>

// ---- masks ------------------------------------------------------------------
//
// A mask is an API_Element that is zero except for a 0xFF byte at the first byte
// of every field to change. `type` is the record type holding the field (its
// offset in the record is its offset in API_Element, since every record starts
// at the union's start), e.g. ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, libInd).
#define ACAPI_ELEMENT_MASK_CLEAR(mask) std::memset(&(mask), 0, sizeof(mask))
#define ACAPI_ELEMENT_MASK_SETFULL(mask) std::memset(&(mask), 0xFF, sizeof(mask))
#define ACAPI_ELEMENT_MASK_SET(mask, type, field) \
    (reinterpret_cast<unsigned char*>(&(mask))[offsetof(type, field)] = 0xFF)
#define ACAPI_ELEMENT_MASK_CHECK(mask, type, field) \
    (reinterpret_cast<const unsigned char*>(&(mask))[offsetof(type, field)] == 0xFF)

// ---- records that carry an element type -------------------------------------

// The object settings dialog's record: the tool's default element and its
// additional parameters. Whoever receives the record from the dialog owns
// addPars (null when there are none).
struct API_ObjectSettingsPars {
    API_Element elemDefaults;
    API_AddParType** addPars;
    char subtypeID[128];  // right after the handle: library-part unique ID restricting the choice; empty: any
    bool enableGDLEditing;
};

// The owner of a parameter set opened for editing: a library part (libInd) or a
// placed element (guid).
struct API_ParamOwnerType {
    Int32 libInd;
    API_Guid guid;
#if PLIVET_HOST_VERSION >= 26
    API_ElemType type;
#else
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
#endif
};

// A reference to an element from a drawing primitive.
struct API_PrimElemRef {
    API_Guid guid;
#if PLIVET_HOST_VERSION >= 26
    API_ElemType type;
#else
    API_ElemTypeID typeID;
#endif
    Int32 reserved;
};

// A section's element record: besides its own header it holds the type of the
// element it was cut from.
struct API_SectElemType {
    API_Elem_Head head;
#if PLIVET_HOST_VERSION >= 26
    API_ElemType parentType;
#else
    API_ElemTypeID parentID;
#endif
    API_Guid parentGuid;
};

// Search for an element of a type at a position of the floor plan.
struct API_ElemSearchPars {
#if PLIVET_HOST_VERSION >= 26
    API_ElemType type;
#else
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
#endif
    UInt32 filterBits;
    API_Coord loc;  // metres
    double z;
};

// Data an add-on attaches to an element; dataHdl is a counted handle.
struct API_UserData {
    short dataVersion;
    unsigned short platformSign;
    GSFlags flags;
    GSHandle dataHdl;
};

// ---- drawing primitives -----------------------------------------------------

typedef enum {
    API_ZombiePrimID = 0,
    API_PrimPointID,
    API_PrimLineID,
    API_PrimArcID,
    API_PrimPolyID,
} API_PrimTypeID;

struct API_PrimHeader {
    API_PrimTypeID typeID;
    Int32 pen;
    API_PrimElemRef elemRef;
};

struct API_PrimElement {
    API_PrimHeader header;
    API_Coord c1;
    API_Coord c2;
};

typedef GSErrCode ShapePrimsProc(const API_PrimElement* primElem, const void* par1, const void* par2,
                                 const void* par3);

// ---- 3D sights --------------------------------------------------------------

typedef enum { APISight_3DModelID = 0, APISight_RenderingID = 1 } API_3DSightID;

// ---- elements ---------------------------------------------------------------

// Fills the record of the element whose GUID is in element->header.guid. On any
// failure the record is left exactly as given: APIERR_BADID for an unknown GUID,
// APIERR_DELETED for a deleted element. The mask is not used.
GSErrCode ACAPI_Element_Get(API_Element* element, UInt32 mask = 0);
// The same for the header only.
GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elementHead, UInt32 mask = 0);
// Fills a memo with new handles the caller owns. The memo is zero-filled first
// (on success only). Bit APIMemoMask_Polygon gives coords/pends/parcs of an element
// that has a polygon (slabs); APIMemoMask_AddPars gives a copy of the parameters
// of an element that has any. Other bits leave their fields null and do not fail.
GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask = APIMemoMask_All);
// Frees every non-null handle of the memo (with the array handles nested in the
// parameters) and nulls the fields; a memo whose params were taken out is fine.
// A morph body and material table that ACAPI_Body_Finish put there are
// released too.
GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo);
// Frees *addPars with its nested array handles and nulls *addPars. A null
// argument or a null handle is accepted.
GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** addPars);

// The default element of the tool named by element's header type (and its
// parameters in memo->params, a new handle, when memo is given and the tool has
// any). The Object tool answers for variation 0 and 'SYMB' alike. The header's
// type and variation are kept as given; APIERR_BADELEMENTTYPE for an unknown type.
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo);
// Changes the fields of the tool's default that the mask marks (among them
// object libInd, xRatio, yRatio and header floorInd); when memo->params is given
// the default parameters become a deep copy of it. Needs an undo scope.
GSErrCode ACAPI_Element_ChangeDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask);

// Places a new element from the record (and the memo's parameters and polygon,
// deep-copied). The element always gets a fresh GUID, written to
// element->header.guid on success only. An Object needs a libInd naming a
// loaded library part (APIERR_BADINDEX otherwise); a slab needs a polygon
// (APIERR_BADPOLY); a morph needs the memo's morphBody (APIERR_BADPARS), which
// it copies (ACAPI_Body.h). Needs an undo scope.
GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo);
// Changes the fields marked in the mask (null mask: none) of the element named
// by element->header.guid; memoMask APIMemoMask_AddPars replaces its parameters
// by a deep copy of memo->params, APIMemoMask_Polygon its polygon. On success the
// element's whole new record is written back to *element. Needs an undo scope.
GSErrCode ACAPI_Element_Change(API_Element* element, const API_Element* mask, const API_ElementMemo* memo,
                               UInt64 memoMask, bool withdel);
// Deletes every listed element in one call. Element links are left as they are.
// An unknown (APIERR_BADID), already deleted (APIERR_DELETED) or locked
// (APIERR_NOTEDITABLE) element gives that error, while the others are still
// deleted (the first error is returned). Needs an undo scope.
GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& elemGuids);

// The host's localized name of an element type. Type 0 (and any type the host
// does not know) gives APIERR_BADID and an empty name.
#if PLIVET_HOST_VERSION >= 26
GSErrCode ACAPI_Element_GetElemTypeName(const API_ElemType& type, GS::UniString& name);
#else
GSErrCode ACAPI_Element_GetElemTypeName(API_ElemTypeID typeID, API_ElemVariationID variationID,
                                        GS::UniString& name);
#endif

// The element type of a selection item kind. APIERR_BADPARS for a kind without
// one (APINeig_None, APINeig_Note); the output is then left as given.
// Hosts 23 to 25: ACAPI_Goodies('NTOE', API_NeigID*, API_ElemTypeID*, API_ElemVariationID* or null).
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Element_NeigIDToElemType(API_NeigID neigID, API_ElemType& type);
#elif PLIVET_HOST_VERSION == 26
GSErrCode ACAPI_Goodies_NeigIDToElemType(API_NeigID neigID, API_ElemType& type);
#endif

// Runs the parameter script of a placed library-part element (an Object).
// Hosts 23 to 26: ACAPI_Goodies('RPAS', API_Elem_Head*, UInt32* mask).
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_LibraryManagement_RunGDLParScript(const API_Elem_Head* elemHead, UInt32 mask);
#endif

// ---- user data ----------------------------------------------------------------

// A copy of the element's user data; dataHdl is a new handle the caller owns.
// APIERR_NOUSERDATA when the element has none.
GSErrCode ACAPI_Element_GetUserData(const API_Elem_Head* elemHead, API_UserData* userData, UInt32 mask = 0);
// Replaces the element's user data by a copy of the given one. Needs an undo scope.
GSErrCode ACAPI_Element_SetUserData(const API_Elem_Head* elemHead, const API_UserData* userData);
// Removes the element's user data. Needs an undo scope.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_UserData_DeleteUserData(API_Elem_Head* elemHead);
#else
GSErrCode ACAPI_Element_DeleteUserData(API_Elem_Head* elemHead);
#endif

// ---- search, primitives, polygons ---------------------------------------------

// The live element of the given type at the position: an object or column whose
// position is within 1 mm, a wall whose reference line passes within half its
// thickness, a slab whose polygon holds the point. APIERR_NOMORE when none.
// Hosts 23 to 26: ACAPI_Goodies('SELM', API_ElemSearchPars*, API_Guid*).
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Element_SearchElementByCoord(const API_ElemSearchPars* pars, API_Guid* guid);
#endif

// Triangles of a memo's polygon (outer contour only), as a new handle of
// 3 * n coordinates the caller owns. APIERR_BADPOLY for a polygon of fewer than
// three points or a broken contour list.
// Hosts 23 to 26: ACAPI_Goodies('TRIP', API_ElementMemo*, API_Coord***).
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Polygon_TriangulatePoly(API_ElementMemo* memo, API_Coord*** coords);
#endif

// Calls the callback with the element's drawing primitives. The simulated host
// keeps no drawing: it checks the element and calls back for nothing.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_DrawingPrimitive_ShapePrims(const API_Elem_Head& elemHead, ShapePrimsProc* shapePrimsProc);
#else
GSErrCode ACAPI_Element_ShapePrims(const API_Elem_Head& elemHead, ShapePrimsProc* shapePrimsProc);
#endif

// ---- project offset -------------------------------------------------------------

// The offset of the project's coordinates; (0, 0) in the simulated host.
// Hosts 23 to 26: ACAPI_Database('GOFS', API_Coord*).
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_ProjectSetting_GetOffset(API_Coord* offset);
#endif

// ---- 3D sights ----------------------------------------------------------------
//
// A sight made with CreateSight is a host object the caller deletes with
// DeleteSight; the current window's sight belongs to the host.
// Hosts 23 to 26 switch with ACAPI_Database('S3DS', API_3DSightID*).
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Sight_CreateSight(void** newSightPtr);
GSErrCode ACAPI_Sight_DeleteSight(void* sightPtr);
GSErrCode ACAPI_Sight_SelectSight(void* sightPtr, void** oldSightPtr);
GSErrCode ACAPI_Sight_GetCurrentWindowSight(void** sightPtr);
GSErrCode ACAPI_Sight_Switch3DSight(API_3DSightID sightID);
#else
GSErrCode ACAPI_3D_CreateSight(void** newSightPtr);
GSErrCode ACAPI_3D_DeleteSight(void* sightPtr);
GSErrCode ACAPI_3D_SelectSight(void* sightPtr, void** oldSightPtr);
GSErrCode ACAPI_3D_GetCurrentWindowSight(void** sightPtr);
#endif
