// Test control of the simulated host's morph bodies and solid operations.
#pragma once

#include "sim/Model.hpp"

#include <vector>

namespace sim::Solid {

// A morph's body as it was built (its own coordinates; the 3D model shows it
// under the morph record's matrix) with one material per polygon (0: none).
struct MorphShape {
    MeshBody body;
    std::vector<Int32> materials;
};

// The shape of a morph created through the API (also a deleted one); null
// for any other element.
const MorphShape* FindMorph(const API_Guid& morph);

// The subtraction of ACAPI_Element_SolidOperation_Create on its own: the
// closed body minus the box [lo, hi] in the body's coordinates, its matrix
// kept. False (result untouched) when the body is not a closed mesh.
bool SubtractBox(const MeshBody& body, const API_Coord3D& lo, const API_Coord3D& hi, MeshBody& result);

// The parts of a closed body on each side of the plane normal . p = d, each
// closed by a cap in the plane. False when the body is not a closed mesh.
bool SplitByPlane(const MeshBody& body, const API_Coord3D& normal, double d, MeshBody& negative,
                  MeshBody& positive);

// Models the wall (one with a composite structure) as one body per skin of
// its composite, in the composite's skin order: the first skin lies at the
// side-1 face (the reference line's offset side), the next ones follow toward
// side 0; skins beyond the wall's thickness give no body, and the last body
// reaches the side-0 face. Kept in the project.
void SetWallBodyPerSkin(const API_Guid& wall, bool on);

}  // namespace sim::Solid
