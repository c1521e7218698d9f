// Solid element operations: the subtraction of a box.
#include "ACAPI_SolidOperations.h"

#include "BoxSubtract.hpp"
#include "Morphs.hpp"
#include "PolyMesh.hpp"
#include "PlaneCut.hpp"
#include "Vec3.hpp"

#include "APIdefs_Errors.h"
#include "sim/Journal.hpp"
#include "sim/Undo.hpp"

#include <algorithm>
#include <cmath>

namespace sim::solid {
namespace {

API_Coord3D Apply(const API_Tranmat& m, const API_Coord3D& p)
{
    const double* t = m.tmx;
    return {t[0] * p.x + t[1] * p.y + t[2] * p.z + t[3], t[4] * p.x + t[5] * p.y + t[6] * p.z + t[7],
            t[8] * p.x + t[9] * p.y + t[10] * p.z + t[11]};
}

// The point of world coordinates in the frame of the matrix; false when the
// matrix cannot be inverted.
bool Unapply(const API_Tranmat& m, const API_Coord3D& world, API_Coord3D& local)
{
    const double* t = m.tmx;
    const API_Coord3D r0{t[0], t[1], t[2]}, r1{t[4], t[5], t[6]}, r2{t[8], t[9], t[10]};
    const double det = Dot(r0, Cross(r1, r2));
    if (!(std::fabs(det) > 1e-12))
        return false;
    const API_Coord3D q = Sub(world, {t[3], t[7], t[11]});
    // Columns of the inverse are the cross products of the rows over the determinant.
    const API_Coord3D c0 = Cross(r1, r2), c1 = Cross(r2, r0), c2 = Cross(r0, r1);
    local = {Dot(c0, q) / det, Dot(c1, q) / det, Dot(c2, q) / det};
    return true;
}

enum class BoxCheck { Box, Empty, NotABox };

// Whether the mesh is an axis-aligned box, and its corners.
BoxCheck AsBox(const PolyMesh& mesh, API_Coord3D& lo, API_Coord3D& hi)
{
    if (!Bounds(mesh, lo, hi))
        return BoxCheck::Empty;
    for (int axis = 0; axis < 3; ++axis)
        if (!(Coord(hi, axis) - Coord(lo, axis) > kOnPlane))
            return BoxCheck::Empty;
    if (!IsClosed(mesh))
        return BoxCheck::NotABox;
    const double tol = 1e-7;
    for (const Face& face : mesh.faces)
        for (const auto& loop : face.loops)
            for (Int32 v : loop)
                for (int axis = 0; axis < 3; ++axis) {
                    const double c = Coord(mesh.vertices[std::size_t(v)], axis);
                    if (std::fabs(c - Coord(lo, axis)) > tol && std::fabs(c - Coord(hi, axis)) > tol)
                        return BoxCheck::NotABox;
                }
    const double volume = (hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z);
    return std::fabs(Volume(mesh) - volume) <= 1e-9 * std::max(1.0, volume) ? BoxCheck::Box : BoxCheck::NotABox;
}

GSErrCode Lookup(const API_Guid& guid)
{
    const StoredElement* e = Elements::FindAny(guid);
    if (e == nullptr)
        return APIERR_BADID;
    return e->deleted ? APIERR_DELETED : NoError;
}

}  // namespace
}  // namespace sim::solid

namespace sim::Solid {

bool SubtractBox(const MeshBody& body, const API_Coord3D& lo, const API_Coord3D& hi, MeshBody& result)
{
    solid::PolyMesh mesh;
    if (!solid::FromBody(body, mesh) || !solid::IsClosed(mesh))
        return false;
    result = solid::ToBody(solid::SubtractBox(mesh, lo, hi), body.tranmat);
    return true;
}

}  // namespace sim::Solid

GSErrCode ACAPI_Element_SolidOperation_Create(API_Guid guid_Target, API_Guid guid_Operator,
                                              API_SolidOperationID operation, GS::Array<API_Guid>* guid_Results)
{
    using namespace sim::solid;
    if (GSErrCode err = sim::Enter("ACAPI_Element_SolidOperation_Create"))
        return err;
    if (GSErrCode err = sim::Undo::RequireScope())
        return err;
    if (guid_Results == nullptr || guid_Target == guid_Operator)
        return APIERR_BADPARS;
    if (operation != APISolid_Subtract)
        return APIERR_NOTSUPPORTED;
    if (GSErrCode err = Lookup(guid_Target))
        return err;
    if (GSErrCode err = Lookup(guid_Operator))
        return err;

    const std::vector<sim::MeshBody> targets = sim::Model::BuildBodies(guid_Target);
    const std::vector<sim::MeshBody> operators = sim::Model::BuildBodies(guid_Operator);
    if (targets.empty() || operators.empty())
        return APIERR_NO3D;
    if (operators.size() != 1)
        return APIERR_NOTSUPPORTED;
    PolyMesh tool;
    if (!FromBody(operators[0], tool))
        return APIERR_NOTSUPPORTED;
    for (API_Coord3D& p : tool.vertices)
        p = Apply(operators[0].tranmat, p);

    // Everything is computed before anything is placed.
    std::vector<sim::MeshBody> results;
    for (const sim::MeshBody& body : targets) {
        PolyMesh mesh;
        if (!FromBody(body, mesh) || !IsClosed(mesh))
            return APIERR_NOTSUPPORTED;
        PolyMesh local = tool;
        for (API_Coord3D& p : local.vertices)
            if (!Unapply(body.tranmat, p, p))
                return APIERR_NOTSUPPORTED;
        API_Coord3D lo{}, hi{};
        const BoxCheck box = AsBox(local, lo, hi);
        if (box == BoxCheck::NotABox)
            return APIERR_NOTSUPPORTED;
        const PolyMesh rest = box == BoxCheck::Box ? SubtractBox(mesh, lo, hi) : mesh;
        if (!rest.faces.empty())
            results.push_back(ToBody(rest, body.tranmat));
    }

    const sim::StoredElement* target = sim::Elements::Find(guid_Target);
    for (sim::MeshBody& body : results) {
        API_Element record{};
        sim::Elements::SetType(record.header, API_MorphID);
        record.header.floorInd = target->record.header.floorInd;
        record.header.modiStamp = 1;
        record.morph.tranmat = body.tranmat;
        const API_Guid guid = sim::Elements::Add(record);
        sim::Solid::MorphShape shape;
        shape.materials.assign(body.polygons.size(), 0);
        shape.body = std::move(body);
        StoreMorph(guid, std::move(shape));
        guid_Results->Push(guid);
    }
    return NoError;
}
