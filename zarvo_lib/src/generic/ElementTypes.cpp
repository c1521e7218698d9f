/*
 * Reads and writes the type and variation ids of the host's element-related records the same way
 * across host generations. From host 26 on, the ids sit in a nested type member; before that, they
 * sit in the record itself. The macros hide that difference. The overloads for whole elements and
 * object settings forward to the header overload, so only the header and the remaining records
 * touch the fields directly.
 */
#include "generic/ElementTypes.h"

// Where the ids live in each record, once per host generation.
#if PLIVET_HOST_VERSION >= 26
#define PLIVET_TYPE(record, member) (record).member.typeID
// For example, PLIVET_VARIATION(head, type) expands to (head).type.variationID.
#define PLIVET_VARIATION(record, member) (record).member.variationID
// The head macros expand to lvalues, so the setters below assign through them.
#define PLIVET_HEAD_TYPE(head) PLIVET_TYPE(head, type)
#define PLIVET_HEAD_VARIATION(head) PLIVET_VARIATION(head, type)
#else
#define PLIVET_HEAD_TYPE(head) (head).typeID
#define PLIVET_HEAD_VARIATION(head) (head).variationID
#endif

namespace zarvo {

API_ElemTypeID GetTypeId(const API_Element& element) { return GetTypeId(element.header); }
API_ElemTypeID GetTypeId(const API_Elem_Head& head) { return PLIVET_HEAD_TYPE(head); }
// Object settings carry their type in the header of their default element.
API_ElemTypeID GetTypeId(const API_ObjectSettingsPars& settings) { return GetTypeId(settings.elemDefaults.header); }
API_ElemTypeID GetTypeId(const API_ToolBoxItem& item) { return PLIVET_HEAD_TYPE(item); }
API_ElemTypeID GetTypeId(const API_ElemSearchPars& search) { return PLIVET_HEAD_TYPE(search); }
API_ElemTypeID GetTypeId(const API_ParamOwnerType& owner) { return PLIVET_HEAD_TYPE(owner); }
#if PLIVET_HOST_VERSION >= 26
// References and section types keep their ids under other member names, so they bypass the macros
// in both branches.
API_ElemTypeID GetTypeId(const API_PrimElemRef& ref) { return ref.type.typeID; }
// A section type reports the type of its parent element.
API_ElemTypeID GetTypeId(const API_SectElemType& section) { return section.parentType.typeID; }
#else
API_ElemTypeID GetTypeId(const API_PrimElemRef& ref) { return ref.typeID; }
API_ElemTypeID GetTypeId(const API_SectElemType& section) { return section.parentID; }
#endif

void SetTypeId(API_Element& element, API_ElemTypeID type) { SetTypeId(element.header, type); }
void SetTypeId(API_Elem_Head& head, API_ElemTypeID type) { PLIVET_HEAD_TYPE(head) = type; }
void SetTypeId(API_ObjectSettingsPars& settings, API_ElemTypeID type) { SetTypeId(settings.elemDefaults.header, type); }
void SetTypeId(API_ToolBoxItem& item, API_ElemTypeID type) { PLIVET_HEAD_TYPE(item) = type; }
void SetTypeId(API_ElemSearchPars& search, API_ElemTypeID type) { PLIVET_HEAD_TYPE(search) = type; }
void SetTypeId(API_ParamOwnerType& owner, API_ElemTypeID type) { PLIVET_HEAD_TYPE(owner) = type; }
#if PLIVET_HOST_VERSION >= 26
void SetTypeId(API_PrimElemRef& ref, API_ElemTypeID type) { ref.type.typeID = type; }
void SetTypeId(API_SectElemType& section, API_ElemTypeID type) { section.parentType.typeID = type; }
#else
void SetTypeId(API_PrimElemRef& ref, API_ElemTypeID type) { ref.typeID = type; }
void SetTypeId(API_SectElemType& section, API_ElemTypeID type) { section.parentID = type; }
#endif

// Variation ids are handled only for elements, headers, object settings and toolbox items, not for
// the other records with type ids.
API_ElemVariationID GetVariationId(const API_Element& element) { return GetVariationId(element.header); }
API_ElemVariationID GetVariationId(const API_Elem_Head& head) { return PLIVET_HEAD_VARIATION(head); }
API_ElemVariationID GetVariationId(const API_ObjectSettingsPars& settings)
{
    return GetVariationId(settings.elemDefaults.header);
}
API_ElemVariationID GetVariationId(const API_ToolBoxItem& item) { return PLIVET_HEAD_VARIATION(item); }

// Like the type setter, this writes only the header's field.
void SetVariationId(API_Element& element, API_ElemVariationID variation) { SetVariationId(element.header, variation); }
void SetVariationId(API_Elem_Head& head, API_ElemVariationID variation) { PLIVET_HEAD_VARIATION(head) = variation; }
void SetVariationId(API_ObjectSettingsPars& settings, API_ElemVariationID variation)
{
    SetVariationId(settings.elemDefaults.header, variation);
}
void SetVariationId(API_ToolBoxItem& item, API_ElemVariationID variation) { PLIVET_HEAD_VARIATION(item) = variation; }

}  // namespace zarvo
