// The 3D model of one host element: its bodies, read from the host's 3D model
// by the element's GUID. Vertices are kept as the host gives them: each body's
// matrix is stored, never applied.
//
// A model is read by the constructor from a GUID and again by every copy
// construction (a copy shows the host's current model, not the transformed
// bodies of the original). There is no move: a growing std::vector of models
// reads every relocated model again, so callers reserve such vectors.
// Assignment copies the bodies and reads nothing.
//
// Reading never fails visibly: a model that cannot be read has no bodies,
// and every query on it answers an empty list. Numbers in the host's records
// that lie outside the lists read so far are never followed: an edge with
// such a vertex ends the edge list; a polygon with such an edge reference,
// normal number or reference range is left out.
#pragma once

#include "ACAPI_ModelAccess.h"
#include "GSRoot.hpp"
#include "geometry/3d/Body.h"
#include "geometry/3d/I3DTransformable.h"
#include "geometry/3d/Plane.h"

#include <vector>

class ZV_Element3D : public ZV_I3DTransformable {
public:
    explicit ZV_Element3D(const GS::Guid& elementGuid);
    // An empty model with the null GUID; neither argument is read.
    ZV_Element3D(const API_ElemInfo3D& info, const API_Component3D& component);
    ZV_Element3D(const ZV_Element3D& other);
    ZV_Element3D& operator=(const ZV_Element3D& other);
    // Takes the other's bodies instead of copying them; reads nothing either.
    ZV_Element3D& operator=(ZV_Element3D&& other) noexcept;
    // Leaves the bodies' memory for later reads (ZV_ModelStorage).
    ~ZV_Element3D() override;

    const std::vector<ZV_Body3D>& GetBodies() const;
    const GS::Guid& GetGuid() const { return guid; }

    // For each body in order, the closed loops of each of its polygons lying in
    // the plane (facing the plane's way).
    std::vector<std::vector<std::vector<ZV_Vertex3D>>> GetPolygonVerticesInPlane(const ZV_Plane& plane) const;
    std::vector<ZV_Polygon3D_with_Openings> GetPolygonsInPlane(const ZV_Plane& plane) const;

    // One new morph element per body, in body order, each built from the
    // body's lists as they stand (so a moved model gives moved meshes) under
    // the body's matrix and created in the undoable command "cmd" (or
    // directly inside one already open). Vertices closer than 0.001 on every
    // axis are one; an edge whose end matches no vertex is left out; a loop
    // edge running against its stored edge is passed negated; a polygon whose
    // normal matches none gets its own. A polygon whose outer loop gives no
    // edge is not passed. Returns one GUID per creation attempted, also a
    // failed one (then shown as an alert). Throws std::logic_error (morphs of
    // earlier bodies stay) when the host gives no morph defaults or no body.
    std::vector<API_Guid> CreateMorphFromThis() const;

    // Every body in order; the bodies' matrices stay as read.
    void Transform(const linalg::mat<double, 4, 4>& m) override;
    void Move(double dx, double dy, double dz) override;
    // Move, then RotateZ, in one pass over the bodies: the same points as the
    // two calls give, each model item read and written once.
    void MoveThenRotateZ(double dx, double dy, double dz, double angle);
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    void Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) override;

private:
    void Read();

    std::vector<ZV_Body3D> bodies;
    GS::Guid guid;
};
