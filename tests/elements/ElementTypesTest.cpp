// The element type accessors of every host record that carries a type.
#include "ElementsFixture.h"

#include "generic/ElementTypes.h"

#include <cstddef>

namespace {

// Fills a record with a pattern, sets the type (and variation when the record
// has one) and checks that exactly the bytes of the expected fields changed.
template <typename Record, bool HasVariation = false>
void CheckAccessors(std::size_t typeOffset, std::ptrdiff_t variationOffset)
{
    Record record;
    std::memset(&record, 0x77, sizeof record);
    // Snapshot of the filled record, compared byte by byte after the ids are set.
    const Record before = record;

    zarvo::SetTypeId(record, API_SlabID);
    EXPECT_EQ(zarvo::GetTypeId(record), API_SlabID);
    API_ElemTypeID raw;
    // The id is read through memcpy at the offset given by the caller, not through the accessor.
    // This checks that the accessor wrote the id at that exact place.
    std::memcpy(&raw, reinterpret_cast<const char*>(&record) + typeOffset, sizeof raw);
    EXPECT_EQ(raw, API_SlabID) << "type id written elsewhere";

    // With if constexpr, records that have no variation never instantiate the variation accessors.
    if constexpr (HasVariation) {
        zarvo::SetVariationId(record, APIVarId_Object);
        EXPECT_EQ(zarvo::GetVariationId(record), APIVarId_Object);
        API_ElemVariationID rawVariation;
        std::memcpy(&rawVariation, reinterpret_cast<const char*>(&record) + variationOffset, sizeof rawVariation);
        EXPECT_EQ(rawVariation, APIVarId_Object);
    }

    // Nothing else of the record (classification included) has changed.
    const auto* now = reinterpret_cast<const unsigned char*>(&record);
    const auto* was = reinterpret_cast<const unsigned char*>(&before);
    // ASSERT stops at the first changed byte, so one misplaced write gives one failure instead of
    // one per byte.
    for (std::size_t i = 0; i < sizeof record; ++i) {
        const bool inType = i >= typeOffset && i < typeOffset + sizeof(API_ElemTypeID);
        // A negative offset means there is no variation range to skip. The sign is tested before
        // the cast to std::size_t, which would turn -1 into a huge value.
        const bool inVariation = variationOffset >= 0 && i >= std::size_t(variationOffset) &&
                                 i < std::size_t(variationOffset) + sizeof(API_ElemVariationID);
        if (!inType && !inVariation) {
            ASSERT_EQ(now[i], was[i]) << "byte " << i << " changed";
        }
    }
}

// Offsets of the ids in each record, written per host generation.
#if PLIVET_HOST_VERSION >= 26
#define TYPE_AT(record, member) offsetof(record, member.typeID)
#define VARIATION_AT(record, member) std::ptrdiff_t(offsetof(record, member.variationID))
// From host version 26 the ids sit in a nested type member of the header; before that they sit
// directly in the header. These macros hide the difference for records that hold a header.
#define HEAD_TYPE_AT(record, head) TYPE_AT(record, head.type)
#define HEAD_VARIATION_AT(record, head) VARIATION_AT(record, head.type)
#else
#define HEAD_TYPE_AT(record, head) offsetof(record, head.typeID)
#define HEAD_VARIATION_AT(record, head) std::ptrdiff_t(offsetof(record, head.variationID))
#endif

TEST(ElementTypeAccessors, EachRecordKeepsItsIdsWhereTheHostHasThem)
{
    {
        SCOPED_TRACE("API_Element");
        // API_Element keeps both ids in its header.
        CheckAccessors<API_Element, true>(HEAD_TYPE_AT(API_Element, header), HEAD_VARIATION_AT(API_Element, header));
    }
    {
        SCOPED_TRACE("API_Elem_Head");
#if PLIVET_HOST_VERSION >= 26
        CheckAccessors<API_Elem_Head, true>(offsetof(API_Elem_Head, type.typeID),
                                      std::ptrdiff_t(offsetof(API_Elem_Head, type.variationID)));
#else
        CheckAccessors<API_Elem_Head, true>(offsetof(API_Elem_Head, typeID),
                                      std::ptrdiff_t(offsetof(API_Elem_Head, variationID)));
#endif
    }
    {
        SCOPED_TRACE("API_ObjectSettingsPars");
        // Object settings keep their ids in the header of elemDefaults, two levels down.
        CheckAccessors<API_ObjectSettingsPars, true>(HEAD_TYPE_AT(API_ObjectSettingsPars, elemDefaults.header),
                                               HEAD_VARIATION_AT(API_ObjectSettingsPars, elemDefaults.header));
    }
    {
        SCOPED_TRACE("API_ToolBoxItem");
#if PLIVET_HOST_VERSION >= 26
        CheckAccessors<API_ToolBoxItem, true>(offsetof(API_ToolBoxItem, type.typeID),
                                        std::ptrdiff_t(offsetof(API_ToolBoxItem, type.variationID)));
#else
        CheckAccessors<API_ToolBoxItem, true>(offsetof(API_ToolBoxItem, typeID),
                                        std::ptrdiff_t(offsetof(API_ToolBoxItem, variationID)));
#endif
    }
#if PLIVET_HOST_VERSION >= 26
    {
        SCOPED_TRACE("API_ParamOwnerType");
        // These four records carry no variation id, so HasVariation stays false and the offset is
        // -1.
        CheckAccessors<API_ParamOwnerType>(offsetof(API_ParamOwnerType, type.typeID), -1);
    }
    {
        SCOPED_TRACE("API_PrimElemRef");
        CheckAccessors<API_PrimElemRef>(offsetof(API_PrimElemRef, type.typeID), -1);
    }
    {
        SCOPED_TRACE("API_SectElemType: the cut element's type, not the header's");
        // For section elements the accessors target parentType, not a header.
        CheckAccessors<API_SectElemType>(offsetof(API_SectElemType, parentType.typeID), -1);
    }
    {
        SCOPED_TRACE("API_ElemSearchPars");
        CheckAccessors<API_ElemSearchPars>(offsetof(API_ElemSearchPars, type.typeID), -1);
    }
#else
    {
        SCOPED_TRACE("API_ParamOwnerType");
        CheckAccessors<API_ParamOwnerType>(offsetof(API_ParamOwnerType, typeID), -1);
    }
    {
        SCOPED_TRACE("API_PrimElemRef");
        CheckAccessors<API_PrimElemRef>(offsetof(API_PrimElemRef, typeID), -1);
    }
    {
        SCOPED_TRACE("API_SectElemType: the cut element's type, not the header's");
        // Before version 26 that field is parentID.
        CheckAccessors<API_SectElemType>(offsetof(API_SectElemType, parentID), -1);
    }
    {
        SCOPED_TRACE("API_ElemSearchPars");
        CheckAccessors<API_ElemSearchPars>(offsetof(API_ElemSearchPars, typeID), -1);
    }
#endif
}

TEST(ElementTypeAccessors, ValuesAreNeitherCheckedNorConverted)
{
    API_Elem_Head head{};
    // 99 is any out-of-range type id and 0xFFFFFFFF the largest unsigned variation. Both come back
    // exactly as stored.
    zarvo::SetTypeId(head, static_cast<API_ElemTypeID>(99));
    EXPECT_EQ(zarvo::GetTypeId(head), static_cast<API_ElemTypeID>(99));
    zarvo::SetVariationId(head, 0xFFFFFFFFu);
    EXPECT_EQ(zarvo::GetVariationId(head), 0xFFFFFFFFu);
}

}  // namespace
