// Attributes of the project: pens, composite structures and the rest, addressed
// by attribute type and index.
#pragma once

#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

typedef enum {
    API_ZombieAttrID = 0,
    API_PenID = 1,
#if PLIVET_HOST_VERSION >= 27
    API_LinetypeID = 2,
    API_FilltypeID = 3,
    API_CompWallID = 4,
    API_MaterialID = 5,
    API_LayerID = 6,
#else
    API_LayerID = 2,
    API_LinetypeID = 3,
    API_FilltypeID = 4,
    API_CompWallID = 5,
    API_MaterialID = 6,
#endif
} API_AttrTypeID;

constexpr int API_AttrNameLen = 256;

struct API_Attr_Head {
    API_AttrTypeID typeID;
    API_AttributeIndex index;
    GSFlags flags;
    char name[API_AttrNameLen];          // UTF-8, NUL-terminated
    GS::UniString* uniStringNamePtr;     // when set, Get also writes the name here; not owned
    UInt32 modiStamp;
    API_Guid guid;
};

struct API_PenType {
    API_Attr_Head head;
    API_RGBColor rgb;
    double width;  // metres
};

struct API_CompWallType {
    API_Attr_Head head;
    double totalThick;  // metres, the sum of the skins
    short nComps;       // number of skins in the definition's skin list
};

struct API_MaterialType {
    API_Attr_Head head;
    API_RGBColor surfaceRGB;
};

union API_Attribute {
    API_Attr_Head header;
    API_PenType pen;
    API_CompWallType compWall;
    API_MaterialType material;
};
static_assert(std::is_trivially_copyable<API_Attribute>::value, "attribute records are zero-filled and copied");

// Skin flags: exactly APICWallComp_Core marks a core skin.
constexpr UInt16 APICWallComp_Finish = 0x0001;
constexpr UInt16 APICWallComp_Core = 0x0002;

// One skin of a composite, from the side-1 face inwards.
struct API_CWallComponent {
    API_AttributeIndex buildingMaterial;
    short framePen;
    UInt16 flags;
    double thickness;  // metres
};

// Definitions hold host handles; free them with ACAPI_DisposeAttrDefsHdls(Ext).
struct API_AttributeDef {
    API_CWallComponent** cwall_compItems;  // nComps skins of a composite; null for other types
    GSHandle reserved;
};

struct API_AttributeDefExt {
    API_CWallComponent** cwall_compItems;  // as in API_AttributeDef
    GSHandle reserved[3];
};

// Reads the attribute of attribute->header.typeID and .index into the record
// (the header's uniStringNamePtr, when set, receives the name). An unknown type
// or index gives APIERR_BADINDEX and leaves the record as it was.
GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute);
#if PLIVET_HOST_VERSION >= 27
// The pen of pen->header.index, whatever the header's type says.
GSErrCode ACAPI_Attribute_GetPen(API_Attribute* pen);
#endif

// The attribute's definition: new handles the caller frees; zero-filled and an
// error (APIERR_BADINDEX) when the attribute does not exist.
GSErrCode ACAPI_Attribute_GetDef(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs);
GSErrCode ACAPI_Attribute_GetDefExt(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDefExt* defs);
// Free the handles and null them; a zero-filled record is fine.
void ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs);
void ACAPI_DisposeAttrDefsHdlsExt(API_AttributeDefExt* defs);

// Deletes the attribute of the header's type and index (APIERR_BADINDEX when there is none).
GSErrCode ACAPI_Attribute_Delete(const API_Attr_Head& attrHead);

// Deletes several attributes of one type. Indexes that do not exist are skipped;
// APIERR_BADINDEX when none of them exists. An empty list deletes nothing and succeeds.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Attribute_DeleteMore(API_AttrTypeID attrTypeID, const GS::Array<API_AttributeIndex>& attrIndexList);
#elif PLIVET_HOST_VERSION == 26
GSErrCode ACAPI_Attribute_DeleteMore(API_AttrTypeID attrTypeID, const GS::Array<Int32>& attrIndexList);
#else
// The indexes are a BMAllocatePtr block of 32-bit values: its size / 4 of them.
GSErrCode ACAPI_Attribute_DeleteMore(const API_Attr_Head& attrHead, const Int32* attrIndexes);
#endif
