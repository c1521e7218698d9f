// One body of an element's 3D model: vertices, polygon normals, edges and
// polygons with holes, each list in the host's order (host number k is element
// k - 1), plus the host's transformation matrix of the body. The matrix is kept
// exactly as read: no operation applies it to the lists or changes it.
#pragma once

#include "APIdefs_Base.h"
#include "geometry/3d/Edge.h"
#include "geometry/3d/I3DTransformable.h"
#include "geometry/3d/Plane.h"
#include "geometry/3d/Polygon.h"
#include "geometry/3d/Vector.h"
#include "geometry/3d/Vertex.h"

#include <vector>

class ZV_Body3D : public ZV_I3DTransformable {
public:
    ZV_Body3D(std::vector<ZV_Vertex3D> verticesIn, std::vector<ZV_Edge3D> edgesIn,
              std::vector<ZV_Polygon3D_with_Openings> polygonsIn, std::vector<ZV_Vector3D> normalsIn,
              const API_Tranmat& tranmatIn);
    ZV_Body3D(const ZV_Body3D& other) = default;
    ZV_Body3D(ZV_Body3D&& other) noexcept = default;
    ZV_Body3D& operator=(const ZV_Body3D& other) = default;
    ZV_Body3D& operator=(ZV_Body3D&& other) noexcept = default;
    ~ZV_Body3D() override = default;

    const std::vector<ZV_Vertex3D>& GetVertices() const;
    const std::vector<ZV_Vector3D>& GetNormals() const;
    const std::vector<ZV_Edge3D>& GetEdges() const;
    const std::vector<ZV_Polygon3D_with_Openings>& GetPolygons() const;
    const API_Tranmat& GetTranMat() const;

    // For every polygon lying in the plane (facing the plane's way), in polygon
    // order: its closed loops, contour first.
    std::vector<std::vector<std::vector<ZV_Vertex3D>>> GetContourPolygonVertices(const ZV_Plane& plane) const;
    // Copies of the polygons lying in the plane (facing the plane's way), in order.
    std::vector<ZV_Polygon3D_with_Openings> GetPolygonInPlane(const ZV_Plane& plane) const;

    // Vertices, edges, polygons, then normals (which ignore translation).
    void Transform(const linalg::mat<double, 4, 4>& m) override;
    // Vertices, edges and polygons; the normals are not touched.
    void Move(double dx, double dy, double dz) override;
    // Move, then Transform by `turn` = RotationZMatrix(angle), item by item in
    // one pass: the same result.
    void MoveThenTurnZ(double dx, double dy, double dz, const linalg::mat<double, 4, 4>& turn);
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    // Vertices, edges and polygons projected; every normal becomes (0, 0, 1).
    void Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) override;

protected:
    // Keeps the lists' memory of dropped models for the next read.
    friend class ZV_ModelStorage;

    std::vector<ZV_Vertex3D> vertices;
    std::vector<ZV_Vector3D> normals;
    std::vector<ZV_Edge3D> edges;
    std::vector<ZV_Polygon3D_with_Openings> polygons;
    API_Tranmat tranmat;
};

// The flat view of a body: the same lists with every z 0 (normals are flattened,
// not renormalised).
class ZV_Body2D : public ZV_Body3D {
public:
    ZV_Body2D(const std::vector<ZV_Vertex2D>& verticesIn, const std::vector<ZV_Edge2D>& edgesIn,
              const std::vector<ZV_Polygon2D_with_Openings>& polygonsIn, const std::vector<ZV_Vector2D>& normalsIn,
              const API_Tranmat& tranmatIn);
    explicit ZV_Body2D(const ZV_Body3D& body);
    ZV_Body2D(const ZV_Body2D& other) = default;
    ZV_Body2D& operator=(const ZV_Body2D& other) = default;
    ~ZV_Body2D() override = default;

    // Every vertex, edge, polygon and normal turned counter-clockwise about the
    // centre; the matrix is unchanged.
    void Rotate2D(API_Coord centre, double angle);
    // A new 3D body of every item extended into the plane frame, with this matrix.
    ZV_Body3D Extend(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) const;
};
