#include "geometry/3d/Vertex.h"

#include "geometry/3d/TransformationMatrices.h"

#include <algorithm>
#include <cmath>

namespace {

// 1 mm: a foot closer than this to the frame's origin projects onto the origin.
constexpr double OriginTolerance = 0.001;
// Lengths (and sines of angles between axes) below this count as zero.
constexpr double DegenerateLength = 1e-12;

double Dot(const API_Coord3D& a, const API_Coord3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length(const API_Coord3D& v)
{
    return std::sqrt(Dot(v, v));
}

}  // namespace

ZV_Vertex3D& ZV_Vertex3D::operator=(const ZV_Vertex3D& other)
{
    if (this != &other) {
        x = other.x;
        y = other.y;
        z = other.z;
        homogeneous = linalg::vec<double, 4>(x, y, z, 1.0);
    }
    return *this;
}

void ZV_Vertex3D::SetCoords(double xIn, double yIn, double zIn)
{
    x = xIn;
    y = yIn;
    z = zIn;
    homogeneous[0] = xIn;
    homogeneous[1] = yIn;
    homogeneous[2] = zIn;
}

void ZV_Vertex3D::Transform(const linalg::mat<double, 4, 4>& m)
{
    homogeneous = linalg::mul(m, homogeneous);
    x = homogeneous[0];
    y = homogeneous[1];
    z = homogeneous[2];
}

void ZV_Vertex3D::Move(double dx, double dy, double dz)
{
    // What the translation matrix does to the point, without building one per point.
    const double w = homogeneous[3];
    SetCoords(homogeneous[0] + dx * w, homogeneous[1] + dy * w, homogeneous[2] + dz * w);
}

void ZV_Vertex3D::MoveThenTransform(double dx, double dy, double dz, const linalg::mat<double, 4, 4>& m)
{
    ZV_Vertex3D::Move(dx, dy, dz);
    ZV_Vertex3D::Transform(m);
}

void ZV_Vertex3D::MoveThenTurnZ(double dx, double dy, double dz, const linalg::mat<double, 4, 4>& turn)
{
    const double w = homogeneous[3];
    const double mx = homogeneous[0] + dx * w;
    const double my = homogeneous[1] + dy * w;
    const double mz = homogeneous[2] + dz * w;
    if (w != 1.0 || !std::isfinite(mx) || !std::isfinite(my) || !std::isfinite(mz)) {
        MoveThenTransform(dx, dy, dz, turn);
        return;
    }
    // The product sums 0 + m(r, 0) x + m(r, 1) y + m(r, 2) z + m(r, 3) w in
    // that order. For finite x, y, z and w = 1 the zero terms of a turn about z
    // (+0 entries) change only the sign of a zero sum, to +0: adding +0 does
    // the same.
    const double tx = ((0.0 + turn(0, 0) * mx) + turn(0, 1) * my) + 0.0;
    const double ty = ((0.0 + turn(1, 0) * mx) + turn(1, 1) * my) + 0.0;
    const double tz = 0.0 + mz;
    homogeneous = linalg::vec<double, 4>(tx, ty, tz, 1.0);
    x = tx;
    y = ty;
    z = tz;
}

void ZV_Vertex3D::RotateX(double angle)
{
    Transform(RotationXMatrix(angle));
}

void ZV_Vertex3D::RotateY(double angle)
{
    Transform(RotationYMatrix(angle));
}

void ZV_Vertex3D::RotateZ(double angle)
{
    Transform(RotationZMatrix(angle));
}

void ZV_Vertex3D::Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin)
{
    const API_Coord3D rel = {x - origin.x, y - origin.y, z - origin.z};
    const double axisXLen = Length(axisX);

    API_Coord3D n = {axisX.y * axisY.z - axisX.z * axisY.y, axisX.z * axisY.x - axisX.x * axisY.z,
                     axisX.x * axisY.y - axisX.y * axisY.x};
    const double nLen = Length(n);
    double d = 0.0;
    // Parallel (or zero) axes span no plane; the point is then measured where it stands.
    if (nLen > DegenerateLength * axisXLen * Length(axisY)) {
        n = {n.x / nLen, n.y / nLen, n.z / nLen};
        d = Dot(rel, n);
    }
    const API_Coord3D foot = {rel.x - d * n.x, rel.y - d * n.y, rel.z - d * n.z};
    const double w = Length(foot);

    if (std::fabs(w) < OriginTolerance) {
        SetCoords(0.0, 0.0, 0.0);
        return;
    }
    // Without an x axis there is no abscissa: the whole distance is the ordinate.
    const double c = axisXLen > DegenerateLength ? std::clamp(Dot(foot, axisX) / (axisXLen * w), -1.0, 1.0) : 0.0;
    SetCoords(w * c, w * std::sin(std::acos(c)), 0.0);
}

ZV_Vertex2D::ZV_Vertex2D(double xIn, double yIn) : ZV_Vertex3D(xIn, yIn, 0.0) {}

void ZV_Vertex2D::Rotate2D(const API_Coord& centre, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = x - centre.x;
    const double dy = y - centre.y;
    SetCoords(dx * c - dy * s + centre.x, dx * s + dy * c + centre.y, z);
}

ZV_Vertex3D ZV_Vertex2D::Extend(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) const
{
    return ZV_Vertex3D(origin.x + x * axisX.x + y * axisY.x, origin.y + x * axisX.y + y * axisY.y,
                       origin.z + x * axisX.z + y * axisY.z);
}
