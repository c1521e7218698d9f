/*
 * Keeps each project's morph shapes and per-skin wall flags, and tracks the body and
 * material-table objects it hands out so that only live ones are read or freed. A morph's shape
 * comes in through MorphShapeFromMemo and is kept by StoreMorph under its element's guid. It comes
 * back as a model body through AppendMorphBody, or directly through FindMorph. SplitWallIntoSkins
 * and SplitByPlane both turn a body into a PolyMesh, cut it with Split, and turn the pieces back
 * into bodies under the input's matrix.
 */
#include "Morphs.hpp"

#include "PlaneCut.hpp"
#include "PolyMesh.hpp"
#include "Vec3.hpp"

#include "APIdefs_Errors.h"
#include "sim/Attributes.hpp"
#include "sim/Memory.hpp"
#include "sim/Project.hpp"

#include <cmath>
#include <map>
#include <set>

namespace sim::solid {
namespace {

struct MorphPart : CopyablePart<MorphPart> {
    std::map<API_Guid, Solid::MorphShape> shapes;
    std::set<API_Guid> wallsPerSkin;
};

MorphPart& Part() { return CurrentProject().Part<MorphPart>(); }
const MorphPart& Read() { return CurrentProject().Get<MorphPart>(); }

// Objects handed out and not yet released. Ones a test leaks stay counted.
struct LiveObjects {
    std::set<const API_MorphBodyData*> bodies;
    std::set<const API_MorphMaterialMapTable*> tables;
};

LiveObjects& Live()
{
    // Created on first use and never deleted, so the registry stays in place for the rest of the
    // process.
    static auto* live = new LiveObjects;
    return *live;
}

}  // namespace

API_MorphBodyData* NewBodyData(Solid::MorphShape shape)
{
    auto* data = new API_MorphBodyData{std::move(shape)};
    Live().bodies.insert(data);
    Memory::CountObjectCreated();
    return data;
}

API_MorphMaterialMapTable* NewMaterialTable(std::vector<Int32> materials)
{
    auto* table = new API_MorphMaterialMapTable{std::move(materials)};
    Live().tables.insert(table);
    Memory::CountObjectCreated();
    return table;
}

bool IsLiveBodyData(const API_MorphBodyData* data) { return Live().bodies.count(data) != 0; }

void Release(API_MorphBodyData*& data)
{
    // A pointer that is not registered (null, already released or never handed out) is left as it
    // is and is not counted.
    if (Live().bodies.erase(data) != 0) {
        delete data;
        Memory::CountObjectDestroyed();
        data = nullptr;
    }
}

void Release(API_MorphMaterialMapTable*& table)
{
    if (Live().tables.erase(table) != 0) {
        delete table;
        Memory::CountObjectDestroyed();
        table = nullptr;
    }
}

GSErrCode MorphShapeFromMemo(const API_ElementMemo* memo, Solid::MorphShape& shape)
{
    // The memo's body must still be registered here; otherwise APIERR_BADPARS is returned and the
    // pointer is never dereferenced.
    if (memo == nullptr || !IsLiveBodyData(memo->morphBody))
        return APIERR_BADPARS;
    shape = memo->morphBody->shape;
    return NoError;
}

// Storing again under the same guid replaces the earlier shape.
void StoreMorph(const API_Guid& morph, Solid::MorphShape shape) { Part().shapes[morph] = std::move(shape); }

void AppendMorphBody(const StoredElement& morph, std::vector<MeshBody>& bodies)
{
    auto it = Read().shapes.find(morph.record.header.guid);
    if (it == Read().shapes.end())
        return;
    MeshBody body = it->second.body;
    // The copy takes the matrix from the element's record in place of the stored one.
    body.tranmat = morph.record.morph.tranmat;
    bodies.push_back(std::move(body));
}

void SplitWallIntoSkins(const StoredElement& wall, std::vector<MeshBody>& bodies)
{
    const API_WallType& w = wall.record.wall;
    if (Read().wallsPerSkin.count(wall.record.header.guid) == 0 || w.modelElemStructureType != API_CompositeStructure)
        return;
    const std::vector<Attributes::Skin> skins = Attributes::CompositeSkins(Attributes::IndexValue(w.composite));
    const double dx = w.endC.x - w.begC.x, dy = w.endC.y - w.begC.y;
    const double length = std::hypot(dx, dy);
    // With a single skin, or a wall of zero or undefined length, the bodies are left as they are.
    if (skins.size() < 2 || !(length > 0))
        return;
    // Across the wall: the left of begC -> endC; side 1 lies left unless flipped.
    const API_Coord3D left{-dy / length, dx / length, 0};
    // At depth 0 the cut plane would sit at left·p = base + side1, which is where side 1's face is
    // taken to lie.
    const double base = left.x * w.begC.x + left.y * w.begC.y;
    const double side1 = w.flipped ? -w.offset : w.offset;
    const double inwards = w.flipped ? 1 : -1;  // from side 1 toward side 0
    std::vector<MeshBody> split;
    for (const MeshBody& body : bodies) {
        PolyMesh rest;
        // A body that does not make a closed mesh passes through uncut.
        if (!FromBody(body, rest) || !IsClosed(rest)) {
            split.push_back(body);
            continue;
        }
        double depth = 0;
        for (std::size_t k = 0; k + 1 < skins.size(); ++k) {
            depth += skins[k].thickness;
            // The plane between skin k and the rest, its positive side toward side 1.
            CutPlane plane;
            plane.normal = Scale(left, -inwards);
            // Unflipped, this gives the plane left·p = base + side1 − depth; flipped, it gives
            // left·p = base − offset + depth. For example, unflipped with base 0, offset 0 and
            // skins 0.1, 0.2 and 0.1 thick, the planes are at −0.1 and −0.3.
            plane.d = -inwards * (base + side1 + inwards * depth);
            PolyMesh skin, beyond;
            // The positive side is the skin just peeled off. The negative side is cut again for
            // the next skin, and what is left after the last plane becomes the final skin.
            Split(rest, plane, beyond, skin);
            if (!skin.faces.empty())
                split.push_back(ToBody(skin, body.tranmat));
            rest = std::move(beyond);
        }
        if (!rest.faces.empty())
            split.push_back(ToBody(rest, body.tranmat));
    }
    bodies = std::move(split);
}

}  // namespace sim::solid

namespace sim::Solid {

const MorphShape* FindMorph(const API_Guid& morph)
{
    auto it = solid::Read().shapes.find(morph);
    return it == solid::Read().shapes.end() ? nullptr : &it->second;
}

void SetWallBodyPerSkin(const API_Guid& wall, bool on)
{
    if (on)
        solid::Part().wallsPerSkin.insert(wall);
    else
        solid::Part().wallsPerSkin.erase(wall);
}

bool SplitByPlane(const MeshBody& body, const API_Coord3D& normal, double d, MeshBody& negative,
                  MeshBody& positive)
{
    solid::PolyMesh mesh;
    // When this returns false, negative and positive keep their previous contents.
    if (!solid::FromBody(body, mesh) || !solid::IsClosed(mesh))
        return false;
    solid::CutPlane plane;
    plane.normal = solid::Unit(normal);
    const double n = solid::Norm(normal);
    if (!(n > 0))
        return false;
    // Dividing both the normal and d by the normal's length keeps the same plane: normal (0, 0, 2)
    // with d 6 becomes (0, 0, 1) with d 3, and axis is then set to 2.
    plane.d = d / n;
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(solid::Coord(plane.normal, axis)) == 1)
            plane.axis = axis;
    solid::PolyMesh below, above;
    solid::Split(mesh, plane, below, above);
    negative = solid::ToBody(below, body.tranmat);
    positive = solid::ToBody(above, body.tranmat);
    return true;
}

}  // namespace sim::Solid
