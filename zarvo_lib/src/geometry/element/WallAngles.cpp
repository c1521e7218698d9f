// Angles at which the connected walls' surfaces meet a wall face.
#include "geometry/element/Wall.h"

#include "ACAPI_Report.h"
#include "geometry/3d/Body.h"
#include "geometry/3d/Polygon.h"
#include "geometry/3d/Vector.h"

#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

// Plane tolerance of the face test, metres (and unit-normal components).
constexpr double kPlaneTolerance = 0.001;
// Edges whose ends differ less than this in height are horizontal, metres.
constexpr double kHorizontal = 0.001;
// Edge direction and intersection line agree within this per component.
constexpr double kDirectionTolerance = 0.001;
// Normals whose cross product is shorter than this (the sine of the angle
// between them) are parallel: such a polygon lies in the face plane or beside
// it and meets the face along no edge.
constexpr double kParallelSine = 0.001;

// A neighbour polygon that may carry an edge of the face, prepared once.
struct Candidate {
    Geometry::PlaneEq plane;
    double angle;          // between its normal and the face normal, radians
    ZV_Vector3D crossing;  // unit(polygon normal x face normal)
};

std::vector<Candidate> Candidates(const std::vector<ZV_Element3D>& neighbours, const Geometry::PlaneEq& faceEq,
                                  const ZV_Vector3D& faceNormal)
{
    std::vector<Candidate> result;
    for (const ZV_Element3D& neighbour : neighbours)
        for (const ZV_Body3D& body : neighbour.GetBodies())
            for (const ZV_Polygon3D_with_Openings& polygon : body.GetPolygons()) {
                Geometry::PlaneEq eq = polygon.GetPlane();
                if (Geometry::ArePlanesEqual(faceEq, eq, kPlaneTolerance))
                    continue;
                const ZV_Vector3D n = polygon.GetNormal().UnitFromThis();
                const ZV_Vector3D crossing = ZV_Vector3D::cross(n, faceNormal);
                // Also the coplanar polygons facing the face, which the oriented
                // plane test lets through.
                if (!(crossing.Length() >= kParallelSine))
                    continue;
                // Clamped: rounding can push the product of unit normals past 1.
                const double dot = std::clamp(ZV_Vector3D::angle(n, faceNormal), -1.0, 1.0);
                result.push_back(Candidate{eq, std::acos(dot), crossing.UnitFromThis()});
            }
    return result;
}

}  // namespace

std::vector<double> Wall::CalcConnectingWallAngles(const WallFace& faces, const std::vector<ZV_Element3D>& neighbours,
                                                   const ZV_Plane& facePlane)
{
    const ZV_Vector3D& n = facePlane.GetNormal();
    const ZV_Vertex3D& p = facePlane.GetPoint();
    const Geometry::PlaneEq faceEq{n.x, n.y, n.z, -(n.x * p.x + n.y * p.y + n.z * p.z)};
    const double py = p.y;
    const std::vector<Candidate> candidates = Candidates(neighbours, faceEq, n.UnitFromThis());

    std::vector<double> angles;
    for (const auto& polygon : faces)
        for (const auto& contour : polygon) {
            if (contour.empty())
                continue;
            if (contour.size() == 1) {
                angles.push_back(0);
                continue;
            }
            for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
                const ZV_Vertex3D& a = contour[i];
                const ZV_Vertex3D& b = contour[i + 1];
                if (std::fabs(a.z - b.z) < kHorizontal) {
                    angles.push_back(0);
                    continue;
                }
                // The face's own vertices have y = 0; the edge lies in the face plane.
                const API_Coord3D p1{a.x, py, a.z};
                const API_Coord3D p2{b.x, py, b.z};
                const ZV_Vector3D e = ZV_Vector3D(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z).UnitFromThis();
                double angle = 0;
                // The last polygon containing the edge decides.
                for (const Candidate& c : candidates) {
                    if (!Geometry::IsPlaneCoord3D(p1, c.plane) || !Geometry::IsPlaneCoord3D(p2, c.plane))
                        continue;
                    angle = c.angle;
                    if (std::fabs(e.x - c.crossing.x) >= kDirectionTolerance ||
                        std::fabs(e.y - c.crossing.y) >= kDirectionTolerance ||
                        std::fabs(e.z - c.crossing.z) >= kDirectionTolerance)
                        angle = -angle;
                    DBPrintf("dbprinln");
                }
                angles.push_back(angle);
            }
            angles.push_back(0);
        }
    return angles;
}

}  // namespace zarvo
