// Morph bodies inside the simulated host: the objects behind the body-building
// API, the bodies of morph elements, and the hooks the element and model
// areas call.
#pragma once

#include "ACAPI_Body.h"
#include "sim/Elements.hpp"
#include "sim/Model.hpp"
#include "sim/Solids.hpp"

#include <vector>

// The finished body and its material table as the add-on holds them (opaque
// to it). One material per polygon, 0 for none.
struct API_MorphBodyData {
    sim::Solid::MorphShape shape;
};
struct API_MorphMaterialMapTable {
    std::vector<Int32> materials;
};

namespace sim::solid {

// Counted host objects; the pointers given out are checked when they come back.
API_MorphBodyData* NewBodyData(sim::Solid::MorphShape shape);
API_MorphMaterialMapTable* NewMaterialTable(std::vector<Int32> materials);
bool IsLiveBodyData(const API_MorphBodyData* data);
// Releases a live object and nulls the pointer; other pointers are left alone.
void Release(API_MorphBodyData*& data);
void Release(API_MorphMaterialMapTable*& table);

// ACAPI_Element_Create of a morph: the memo's body, checked (APIERR_BADPARS
// when there is none), then kept for the new element.
GSErrCode MorphShapeFromMemo(const API_ElementMemo* memo, sim::Solid::MorphShape& shape);
void StoreMorph(const API_Guid& morph, sim::Solid::MorphShape shape);

// The model's bodies of a morph: its shape under its record's matrix.
void AppendMorphBody(const StoredElement& morph, std::vector<MeshBody>& bodies);
// A wall set to one body per composite skin: its body split at the skins.
void SplitWallIntoSkins(const StoredElement& wall, std::vector<MeshBody>& bodies);

}  // namespace sim::solid
