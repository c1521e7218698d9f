// Test control of the simulated host's attributes (pens, composites).
#pragma once

#include "ACAPI_Attributes.h"

#include <string>
#include <vector>

namespace sim::Attributes {

// The attribute index as a plain number, in every host version.
inline Int32 IndexValue(const API_AttributeIndex& index)
{
#if PLIVET_HOST_VERSION >= 27
    return index.ToInt32_Deprecated();
#else
    return index;
#endif
}

struct Skin {
    UInt16 flags;      // APICWallComp_Core alone marks a core skin
    double thickness;  // metres
};

void AddPen(Int32 index, const API_RGBColor& rgb);
// A composite structure with its skins in host order; replaces one of the same index.
void AddComposite(Int32 index, const std::string& name, const std::vector<Skin>& skins);
// The skins of the composite of that index in host order; empty when there is none.
std::vector<Skin> CompositeSkins(Int32 index);
bool Exists(API_AttrTypeID type, Int32 index);
std::size_t Count(API_AttrTypeID type);

// What each ACAPI_Attribute_DeleteMore call was given, oldest first (cleared by sim::Reset).
struct DeleteMoreCall {
    API_AttrTypeID type;
    std::vector<Int32> indexes;
};
const std::vector<DeleteMoreCall>& DeleteMoreCalls();

}  // namespace sim::Attributes
