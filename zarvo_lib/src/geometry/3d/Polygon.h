// Planar polygons with holes. Loop 0 is the outer contour, every further loop a
// hole; a loop is open (its last vertex joins its first without repeating it).
#pragma once

#include "APIdefs_Base.h"
#include "GeometryFramework.hpp"
#include "geometry/3d/Edge.h"
#include "geometry/3d/I3DTransformable.h"
#include "geometry/3d/Plane.h"
#include "geometry/3d/Vector.h"
#include "geometry/3d/Vertex.h"

#include <cstddef>
#include <utility>
#include <vector>

class ZV_Polygon3D : public ZV_I3DTransformable {
public:
    ZV_Polygon3D(std::vector<std::vector<ZV_Vertex3D>> loopsIn, const ZV_Vector3D& normalIn);
    ZV_Polygon3D(const ZV_Polygon3D& other) = default;
    ZV_Polygon3D(ZV_Polygon3D&& other) noexcept = default;
    ZV_Polygon3D& operator=(const ZV_Polygon3D& other) = default;
    ZV_Polygon3D& operator=(ZV_Polygon3D&& other) noexcept = default;
    ~ZV_Polygon3D() override = default;

    const ZV_Vector3D& GetNormal() const;
    const std::vector<std::vector<ZV_Vertex3D>>& GetAllVertices() const;
    // A copy of loop 0; empty when there are no loops.
    std::vector<ZV_Vertex3D> GetMainVertices() const;
    // One list per loop: (v[k-1], v[k]) for k = 1 .. n-1, then the closing edge
    // (v[n-1], v[0]) when n >= 3. No edge is a separator.
    std::vector<std::vector<ZV_Edge3D>> GetEdges() const;
    // (normal, -(normal . first vertex of loop 0)); all zero without a first vertex.
    Geometry::PlaneEq GetPlane() const;
    // True when the normal points the plane's way (as unit vectors, within 0.001
    // per component) and both plane equations are equal within 0.001.
    bool IsInPlane(const ZV_Plane& plane) const;

    // Inside the outer contour and inside no hole. Points on an edge count as
    // inside or outside depending on the edge's side (even-odd crossing rule).
    bool isVertexInside(const ZV_Vertex3D& point) const;
    // Inside loop `loopIndex` alone: a bounding-box test, then the crossing test
    // on the two coordinates of the loop's flattest extent (z wins ties, then x).
    // False for an index beyond the loops, an empty loop or a loop with a
    // non-finite coordinate.
    bool isVertexInside(const ZV_Vertex3D& point, std::size_t loopIndex) const;
    // The same questions in the x-y projection, without a bounding box.
    bool isVertexIn2DProjection(const ZV_Vertex2D& point) const;
    bool isVertexIn2DProjection(const ZV_Vertex2D& point, std::size_t loopIndex) const;
    // Even-odd crossing test of one loop on the coordinates `abscissa` and
    // `ordinate`; false for an empty loop, a loop with a non-finite coordinate
    // or an index beyond the loops.
    bool pn(const ZV_Vertex3D& point, double ZV_Vertex3D::*abscissa, double ZV_Vertex3D::*ordinate,
            std::size_t loopIndex) const;

    // Every vertex, then the normal (which ignores translation).
    void Transform(const linalg::mat<double, 4, 4>& m) override;
    // Every vertex; the normal is not touched.
    void Move(double dx, double dy, double dz) override;
    // Move, then Transform by `turn` = RotationZMatrix(angle), vertex by
    // vertex; the normal as Transform turns it.
    void MoveThenTurnZ(double dx, double dy, double dz, const linalg::mat<double, 4, 4>& turn);
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    // Every vertex; the normal becomes (0, 0, 1).
    void Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) override;

protected:
    // Keeps the lists' memory of dropped models for the next read.
    friend class ZV_ModelStorage;

    std::vector<std::vector<ZV_Vertex3D>> loops;
    ZV_Vector3D normal;
};

// A polygon with its directed edge ring: the outer contour's edges in walking
// order, then for each hole a separator followed by the hole's edges. The bool
// of a pair is `reversed` (the edge is walked from its end point to its start).
// A well-formed ring is not empty, neither begins nor ends with a separator and
// holds no two separators in a row.
class ZV_Polygon3D_with_Openings : public ZV_Polygon3D {
public:
    ZV_Polygon3D_with_Openings(std::vector<std::pair<ZV_Edge3D, bool>> ring,
                               std::vector<std::vector<ZV_Vertex3D>> loopsIn, const ZV_Vector3D& normalIn);
    ZV_Polygon3D_with_Openings(const ZV_Polygon3D_with_Openings& other) = default;
    ZV_Polygon3D_with_Openings(ZV_Polygon3D_with_Openings&& other) noexcept = default;
    ZV_Polygon3D_with_Openings& operator=(const ZV_Polygon3D_with_Openings& other) = default;
    ZV_Polygon3D_with_Openings& operator=(ZV_Polygon3D_with_Openings&& other) noexcept = default;
    ~ZV_Polygon3D_with_Openings() override = default;

    std::vector<std::pair<ZV_Edge3D, bool>> GetDirectedEdges() const;
    // The loops rebuilt from the ring, outer contour first, each closed by
    // repeating its first vertex. A malformed ring yields only its non-empty
    // loops.
    std::vector<std::vector<ZV_Vertex3D>> GetContourPolyVertices() const;

    // The polygon's operation, then the same on every ring edge (separators stay).
    void Transform(const linalg::mat<double, 4, 4>& m) override;
    void Move(double dx, double dy, double dz) override;
    void MoveThenTurnZ(double dx, double dy, double dz, const linalg::mat<double, 4, 4>& turn);
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    void Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) override;

protected:
    friend class ZV_ModelStorage;

    std::vector<std::pair<ZV_Edge3D, bool>> directedEdges;
};

// A polygon in the x-y plane; its normal is (0, 0, 1).
class ZV_Polygon2D : public ZV_Polygon3D {
public:
    explicit ZV_Polygon2D(const std::vector<std::vector<ZV_Vertex2D>>& loopsIn);
    // The view of a 3D polygon: every z dropped.
    explicit ZV_Polygon2D(const ZV_Polygon3D& polygon);
    ZV_Polygon2D(const ZV_Polygon2D& other) = default;
    ZV_Polygon2D& operator=(const ZV_Polygon2D& other) = default;
    ~ZV_Polygon2D() override = default;

    // Every vertex turned counter-clockwise about the centre (z becomes 0);
    // the normal is unchanged.
    void Rotate2D(const API_Coord& centre, double angle);
    // Every vertex extended into the plane frame; the normal is axisX x axisY.
    ZV_Polygon3D Extend(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) const;
};

// A polygon with its ring in the x-y plane; its normal is (0, 0, 1).
class ZV_Polygon2D_with_Openings : public ZV_Polygon3D_with_Openings {
public:
    ZV_Polygon2D_with_Openings(const std::vector<std::pair<ZV_Edge2D, bool>>& ring,
                               const std::vector<std::vector<ZV_Vertex2D>>& loopsIn);
    // The view of a 3D polygon: every z dropped, separators and flags kept.
    explicit ZV_Polygon2D_with_Openings(const ZV_Polygon3D_with_Openings& polygon);
    ZV_Polygon2D_with_Openings(const ZV_Polygon2D_with_Openings& other) = default;
    ZV_Polygon2D_with_Openings& operator=(const ZV_Polygon2D_with_Openings& other) = default;
    ~ZV_Polygon2D_with_Openings() override = default;

    // Every ring edge, then every vertex, turned counter-clockwise about the
    // centre; flags and normal unchanged.
    void Rotate2D(const API_Coord& centre, double angle);
    // Ring edges and vertices extended into the plane frame (separators stay
    // separators); the normal is axisX x axisY.
    ZV_Polygon3D_with_Openings Extend(const API_Coord3D& axisX, const API_Coord3D& axisY,
                                      const API_Coord3D& origin) const;
};
