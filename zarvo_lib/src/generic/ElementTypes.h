// Reading and writing the element type of every host record that carries one.
// From host 26 the ids are the first two members of the record's API_ElemType
// (its classification is left untouched); before that they are the record's own
// type and variation members. No overload checks or converts the value.
#pragma once

#include "ACAPI_Elements.h"
#include "APIdefs_Elements.h"

namespace zarvo {

API_ElemTypeID GetTypeId(const API_Element& element);
API_ElemTypeID GetTypeId(const API_Elem_Head& head);
API_ElemTypeID GetTypeId(const API_ObjectSettingsPars& settings);  // its default element's header
API_ElemTypeID GetTypeId(const API_ParamOwnerType& owner);
API_ElemTypeID GetTypeId(const API_PrimElemRef& ref);
API_ElemTypeID GetTypeId(const API_SectElemType& section);  // the cut element's type, not the header's
API_ElemTypeID GetTypeId(const API_ElemSearchPars& search);
API_ElemTypeID GetTypeId(const API_ToolBoxItem& item);

void SetTypeId(API_Element& element, API_ElemTypeID type);
void SetTypeId(API_Elem_Head& head, API_ElemTypeID type);
void SetTypeId(API_ObjectSettingsPars& settings, API_ElemTypeID type);
void SetTypeId(API_ParamOwnerType& owner, API_ElemTypeID type);
void SetTypeId(API_PrimElemRef& ref, API_ElemTypeID type);
void SetTypeId(API_SectElemType& section, API_ElemTypeID type);
void SetTypeId(API_ElemSearchPars& search, API_ElemTypeID type);
void SetTypeId(API_ToolBoxItem& item, API_ElemTypeID type);

API_ElemVariationID GetVariationId(const API_Element& element);
API_ElemVariationID GetVariationId(const API_Elem_Head& head);
API_ElemVariationID GetVariationId(const API_ObjectSettingsPars& settings);
API_ElemVariationID GetVariationId(const API_ToolBoxItem& item);

void SetVariationId(API_Element& element, API_ElemVariationID variation);
void SetVariationId(API_Elem_Head& head, API_ElemVariationID variation);
void SetVariationId(API_ObjectSettingsPars& settings, API_ElemVariationID variation);
void SetVariationId(API_ToolBoxItem& item, API_ElemVariationID variation);

}  // namespace zarvo
