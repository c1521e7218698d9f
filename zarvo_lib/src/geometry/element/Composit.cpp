/*
 * Reads a wall's composite attribute and its definition from the host, then folds the definition's
 * skin list into alternating runs of core and non-core thickness. GetStructuralComposition calls
 * Init first, so each call reflects the attribute as it is at that moment.
 */
#include "geometry/element/Composit.h"

#include "BM.hpp"

#include <cstring>

namespace zarvo {

// Only the index is taken, so the copy starts unloaded with zeroed records and never disposes the
// other object's handles.
Composit::Composit(const Composit& other) : attributeIndex(other.attributeIndex) {}

Composit& Composit::operator=(const Composit& other)
{
    attributeIndex = other.attributeIndex;
    return *this;
}

Composit::~Composit() { Release(); }

void Composit::Release()
{
    if (loaded)
        ACAPI_DisposeAttrDefsHdls(&definition);
}

GSErrCode Composit::Init()
{
    Release();  // a second read must not leak the first one's handles
    std::memset(&definition, 0, sizeof definition);
    std::memset(&attribute, 0, sizeof attribute);
    attribute.header.typeID = API_CompWallID;
    attribute.header.index = attributeIndex;
    lastError = ACAPI_Attribute_Get(&attribute);
    if (lastError == NoError)
        lastError = ACAPI_Attribute_GetDef(API_CompWallID, attributeIndex, &definition);
    // Set even when a read fails, so the next Init or the destructor still disposes whatever the
    // definition holds.
    loaded = true;
    return lastError;
}

std::vector<std::pair<double, Composit::COMPOSIT_TYPE>> Composit::GetStructuralComposition()
{
    std::vector<std::pair<double, COMPOSIT_TYPE>> runs;
    if (Init() != NoError || definition.cwall_compItems == nullptr)
        return runs;
    // The skin count comes from the attribute, the skins from the handle: read no further than both reach.
    const size_t held = size_t(BMGetHandleSize(reinterpret_cast<GSConstHandle>(definition.cwall_compItems))) /
                        sizeof(API_CWallComponent);
    const size_t count = attribute.compWall.nComps > 0 ? size_t(attribute.compWall.nComps) : 0;
    const API_CWallComponent* skins = *definition.cwall_compItems;
    for (size_t i = 0; i < count && i < held; ++i) {
        const COMPOSIT_TYPE type = skins[i].flags == APICWallComp_Core ? Core : Other;
        // The i > 0 test keeps runs.back() off the empty vector. For example, skins Other 0.1,
        // Core 0.2, Core 0.05, Other 0.02 give (0.1, Other), (0.25, Core), (0.02, Other).
        if (i > 0 && type == runs.back().second)
            runs.back().first += skins[i].thickness;
        else
            runs.emplace_back(skins[i].thickness, type);
    }
    return runs;
}

}  // namespace zarvo
