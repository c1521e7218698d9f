// Element types, element records and memos of the host API.
//
// Every type record starts with the element header, so a record kept on its
// own (an API_ObjectType, say) can be copied into API_Element as is. All records
// are trivially copyable: callers zero-fill, memcpy and compare them bytewise.
#pragma once

#include "APIdefs_Base.h"
#include "GSRoot.hpp"

#include <type_traits>

// ---- element types ----------------------------------------------------------

typedef enum {
    API_ZombieElemID = 0,
    API_WallID = 1,
    API_ColumnID = 2,
    API_BeamID = 3,
    API_WindowID = 4,
    API_DoorID = 5,
    API_ObjectID = 6,
    API_LampID = 7,
    API_SlabID = 8,
    API_RoofID = 9,
    API_MeshID = 10,
    API_ZoneID = 14,
    API_MorphID = 45,
#if PLIVET_HOST_VERSION >= 26
    API_OpeningID = 72,
#else
    API_OpeningID = 74,
#endif
} API_ElemTypeID;

// Four-character code ('SYMB') or 0.
typedef UInt32 API_ElemVariationID;
constexpr API_ElemVariationID APIVarId_Generic = 0;
constexpr API_ElemVariationID APIVarId_Object = 'SYMB';

#if PLIVET_HOST_VERSION >= 26
struct API_ElemType {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
    API_Guid classificationID;
};
// Kept an aggregate (no constructors) so the records that hold it stay union members.
inline API_ElemType MakeElemType(API_ElemTypeID type, API_ElemVariationID variation = APIVarId_Generic)
{
    return API_ElemType{type, variation, APINULLGuid};
}
#endif

// ---- attribute index --------------------------------------------------------

#if PLIVET_HOST_VERSION >= 27
// Trivially constructible (it lives in union members); value-initialise it.
class API_AttributeIndex {
public:
    API_AttributeIndex() = default;
    explicit API_AttributeIndex(Int32 value) : value(value) {}
    Int32 ToInt32_Deprecated() const { return value; }
    bool operator==(const API_AttributeIndex& o) const { return value == o.value; }
    bool operator!=(const API_AttributeIndex& o) const { return value != o.value; }

private:
    Int32 value;
};
inline API_AttributeIndex ACAPI_CreateAttributeIndex(Int32 value) { return API_AttributeIndex(value); }
#else
typedef Int32 API_AttributeIndex;
#endif

// ---- element header ---------------------------------------------------------

struct API_Elem_Head {
#if PLIVET_HOST_VERSION >= 26
    API_ElemType type;
#else
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
#endif
    API_Guid guid;
    short floorInd;          // story index
    bool levelFromHost;      // the element's level follows the element it is placed on
    bool hasMemo;
    API_Guid ownerGuid;      // reserved for the host
    UInt32 modiStamp;        // bumped by the host on every change
};

// ---- type records -----------------------------------------------------------

typedef enum { API_BasicStructure = 0, API_CompositeStructure = 1, API_ProfileStructure = 2 } API_ModelElemStructureType;

struct API_WallType {
    API_Elem_Head head;
    API_Coord begC;               // reference-line begin
    API_Coord endC;               // reference-line end
    double thickness;             // total thickness
    double offset;                // reference line to the side-1 face
    bool flipped;                 // side 0 lies left of the reference line when set
    double height;
    double bottomOffset;          // base above the story level
    double slantAlpha;            // pi/2 for a vertical side
    double slantBeta;
    double angle;                 // arc angle; 0 for a straight wall
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex composite; // composite structure, when modelElemStructureType is composite
};

// Windows, doors and openings are holes in the wall that owns them.
struct API_OpeningBase {
    API_Guid owner;      // the wall (as a rule) that holds it
    double position;     // distance of its left edge along the owner's reference line from begC
    double width;
    double height;
    double sill;         // above the owner's base
};

struct API_WindowType {
    API_Elem_Head head;
    API_OpeningBase openingBase;
};

struct API_DoorType {
    API_Elem_Head head;
    API_OpeningBase openingBase;
};

struct API_OpeningType {
    API_Elem_Head head;
    API_OpeningBase openingBase;
};

struct API_ObjectType {
    API_Elem_Head head;
    Int32 libInd;          // library part index, from 1
    API_Coord pos;
    double angle;
    double level;          // above its story
    double xRatio;         // the A size
    double yRatio;         // the B size
    bool mirrored;
};

struct API_SlabType {
    API_Elem_Head head;
    double level;          // top of the slab above its story
    double offsetFromTop;  // added to the level for objects placed on the slab
    double thickness;
};

struct API_RoofType {
    API_Elem_Head head;
    double thickness;
};

struct API_ColumnType {
    API_Elem_Head head;
    API_Coord origoPos;
    double height;
};

struct API_MorphType {
    API_Elem_Head head;
    API_Tranmat tranmat;
};

union API_Element {
    API_Elem_Head header;
    API_WallType wall;
    API_ColumnType column;
    API_WindowType window;
    API_DoorType door;
    API_ObjectType object;
    API_SlabType slab;
    API_RoofType roof;
    API_MorphType morph;
    API_OpeningType opening;
};
static_assert(std::is_trivially_copyable<API_Element>::value, "records are copied bytewise");

// ---- additional parameters --------------------------------------------------

typedef enum {
    APIParT_Integer = 1,
    APIParT_Length,
    APIParT_Angle,
    APIParT_RealNum,
    APIParT_LightSw,
    APIParT_ColRGB,
    APIParT_Intens,
    APIParT_LineTyp,
    APIParT_Mater,
    APIParT_FillPat,
    APIParT_PenCol,
    APIParT_CString,
    APIParT_Boolean,
    APIParT_Separator,
    APIParT_Title,
} API_AddParID;

constexpr short API_ParSimple = 0;
constexpr short API_ParArray = 2;

constexpr int API_NameLen = 32;
constexpr int API_UAddParStrLen = 256;  // UTF-16 units, terminator included

struct API_AddParType {
    API_AddParID typeID;
    short typeMod;              // API_ParSimple or API_ParArray
    char name[API_NameLen + 1];  // NUL-terminated, compared exactly
    GS::uchar_t uDescname[API_NameLen + 1];
    Int32 index;
    Int32 dim1;                 // array rows
    Int32 dim2;                 // array columns
    union {
        double real;
        GS::uchar_t uStr[API_UAddParStrLen];
        GSHandle array;         // dim1 x dim2 doubles, row r column c at r*dim2+c
    } value;
};

// ---- memo ---------------------------------------------------------------------

struct API_MorphBodyData;          // a body built with the host's body functions
struct API_MorphMaterialMapTable;  // its material table

struct API_ElementMemo {
    API_Coord** coords;      // polygon points from index 1; each ring repeats its first point
    Int32** pends;           // pends[0] = 0, pends[j] = index of ring j's last point
    API_PolyArc** parcs;
    Int32** vertexIDs;
    UInt32** edgeIDs;
    API_AddParType** params; // additional parameters; count = handle size / record size
    API_MorphBodyData* morphBody;
    API_MorphMaterialMapTable* morphMaterialMapTable;
};

constexpr UInt64 APIMemoMask_Polygon = 0x00000001;
constexpr UInt64 APIMemoMask_AddPars = 0x00000004;
constexpr UInt64 APIMemoMask_EdgeTrims = 0x00040000;
constexpr UInt64 APIMemoMask_SideMaterials = 0x00080000;
constexpr UInt64 APIMemoMask_All = 0xFFFFFFFFFFFFFFFFull;

// ---- selection items ----------------------------------------------------------

typedef enum {
    APINeig_None = 0,
    APINeig_Wall = 1,
    APINeig_WallOn,
    APINeig_Colu,
    APINeig_Beam,
    APINeig_Wind,
    APINeig_Door,
    APINeig_Symb,
    APINeig_Ceil,
    APINeig_Roof,
    APINeig_Mesh,
    APINeig_Morph,
    APINeig_Opening,
    APINeig_Note,  // an annotation: no element type of its own
} API_NeigID;

struct API_Neig {
    API_NeigID neigID;
    API_Guid guid;
    Int32 inIndex;
    Int32 elemPartType;

    API_Neig() : neigID(APINeig_None), guid(APINULLGuid), inIndex(0), elemPartType(0) {}
    explicit API_Neig(const API_Guid& guid) : neigID(APINeig_None), guid(guid), inIndex(0), elemPartType(0) {}
    bool operator==(const API_Neig& o) const { return neigID == o.neigID && guid == o.guid && inIndex == o.inIndex; }
};

// ---- element part id ----------------------------------------------------------

// Identifies a part of an element (a skin, a segment); all zero for the whole element.
struct API_ElemPartId {
    Int32 main;
    Int32 sub;
    Int32 floor;
};
static_assert(sizeof(API_ElemPartId) == 12, "the part id is three 32-bit values");

// ---- tool box item --------------------------------------------------------------

struct API_ToolBoxItem {
#if PLIVET_HOST_VERSION >= 26
    API_ElemType type;
#else
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
#endif
    Int32 reserved[4];
};
