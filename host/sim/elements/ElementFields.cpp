// Which bytes of a record a mask field stands for, per element type.
#include "ElementParts.hpp"

#include <cstddef>
#include <cstring>

namespace sim::elements {
namespace {

// A span of bytes in an element record: the offset from the record's first byte and the member's
// length.
struct Field {
    std::size_t offset;
    std::size_t size;
};

// Makes a Field for a member path of a record type. The sizeof operand is unevaluated, so the null
// pointer is never dereferenced. Offsets are measured inside the type record but applied to the
// whole API_Element, so each type record must begin at the element's first byte.
#define PLIVET_FIELD(type, member) Field{offsetof(type, member), sizeof(static_cast<type*>(nullptr)->member)}

// Header fields are applied for every type, before the type's own list.
const std::vector<Field> headFields = {
    PLIVET_FIELD(API_Elem_Head, floorInd),
    PLIVET_FIELD(API_Elem_Head, levelFromHost),
};

const std::vector<Field> wallFields = {
    PLIVET_FIELD(API_WallType, begC),        PLIVET_FIELD(API_WallType, endC),
    PLIVET_FIELD(API_WallType, thickness),   PLIVET_FIELD(API_WallType, offset),
    PLIVET_FIELD(API_WallType, flipped),     PLIVET_FIELD(API_WallType, height),
    PLIVET_FIELD(API_WallType, bottomOffset), PLIVET_FIELD(API_WallType, slantAlpha),
    PLIVET_FIELD(API_WallType, slantBeta),   PLIVET_FIELD(API_WallType, angle),
    PLIVET_FIELD(API_WallType, modelElemStructureType), PLIVET_FIELD(API_WallType, composite),
};

const std::vector<Field> columnFields = {
    PLIVET_FIELD(API_ColumnType, origoPos),
    PLIVET_FIELD(API_ColumnType, height),
};

// Windows, doors and openings share the layout of their opening base.
const std::vector<Field> openingFields = {
    PLIVET_FIELD(API_WindowType, openingBase.owner),  PLIVET_FIELD(API_WindowType, openingBase.position),
    PLIVET_FIELD(API_WindowType, openingBase.width),  PLIVET_FIELD(API_WindowType, openingBase.height),
    PLIVET_FIELD(API_WindowType, openingBase.sill),
};

const std::vector<Field> objectFields = {
    PLIVET_FIELD(API_ObjectType, libInd), PLIVET_FIELD(API_ObjectType, pos),
    PLIVET_FIELD(API_ObjectType, angle),  PLIVET_FIELD(API_ObjectType, level),
    PLIVET_FIELD(API_ObjectType, xRatio), PLIVET_FIELD(API_ObjectType, yRatio),
    PLIVET_FIELD(API_ObjectType, mirrored),
};

const std::vector<Field> slabFields = {
    PLIVET_FIELD(API_SlabType, level),
    PLIVET_FIELD(API_SlabType, offsetFromTop),
    PLIVET_FIELD(API_SlabType, thickness),
};

const std::vector<Field> roofFields = {PLIVET_FIELD(API_RoofType, thickness)};
const std::vector<Field> morphFields = {PLIVET_FIELD(API_MorphType, tranmat)};
// Returned for types with no list of their own, so ApplyMask then copies only the header fields.
const std::vector<Field> noFields;

#undef PLIVET_FIELD

// Windows, doors and openings share one list, and objects and lamps share another; any other
// unlisted type gets noFields.
const std::vector<Field>& TypeFields(API_ElemTypeID type)
{
    switch (type) {
        case API_WallID: return wallFields;
        case API_ColumnID: return columnFields;
        case API_WindowID:
        case API_DoorID:
        case API_OpeningID: return openingFields;
        case API_ObjectID:
        case API_LampID: return objectFields;
        case API_SlabID: return slabFields;
        case API_RoofID: return roofFields;
        case API_MorphID: return morphFields;
        default: return noFields;
    }
}

// Copies each listed field from `from` into `to` only when the mask marks it, and leaves every
// other byte of `to` unchanged.
void Apply(const std::vector<Field>& fields, const API_Element& from, const API_Element& mask, API_Element& to)
{
    // Only the first byte of each mask field is tested. A thickness filled with 0xFF bytes is
    // copied, and a mask thickness of 0.0 is not; the other bytes of that field are not looked at.
    const auto* maskBytes = reinterpret_cast<const unsigned char*>(&mask);
    for (const Field& f : fields)
        if (maskBytes[f.offset] == 0xFF)
            std::memcpy(reinterpret_cast<char*>(&to) + f.offset, reinterpret_cast<const char*>(&from) + f.offset,
                        f.size);
}

}  // namespace

// Header fields go first and the type's fields second, so one mask record covers both.
void ApplyMask(API_ElemTypeID type, const API_Element& from, const API_Element& mask, API_Element& to)
{
    Apply(headFields, from, mask, to);
    Apply(TypeFields(type), from, mask, to);
}

}  // namespace sim::elements
