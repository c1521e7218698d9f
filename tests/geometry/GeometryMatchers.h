// Comparisons of geometry values for the geometry tests.
#pragma once

#include "APIdefs_Base.h"
#include "geometry/3d/Vertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace geomtest {

// Absolute tolerance for results that are exact up to rounding.
constexpr double kTol = 1e-9;
// π to double precision, for the rotation tests.
constexpr double kPi = 3.14159265358979323846;

// A plain triple, so expected values can be written as {x, y, z} without building a vertex.
struct XYZ {
    double x;
    double y;
    double z;
};

// Lets failure messages print expected and actual points.
inline std::ostream& operator<<(std::ostream& os, const XYZ& p)
{
    return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

inline bool Near(double a, double b, double tol)
{
    // The comparison is absolute and inclusive, so tol 0 means exact equality.
    return std::fabs(a - b) <= tol;
}

// The vertex is at `expected` within tol, and its homogeneous form agrees with
// its coordinates exactly.
inline ::testing::AssertionResult IsAt(const ZV_Vertex3D& v, XYZ expected, double tol = kTol)
{
    if (!Near(v.x, expected.x, tol) || !Near(v.y, expected.y, tol) || !Near(v.z, expected.z, tol)) {
        return ::testing::AssertionFailure()
               << "vertex is at " << XYZ{v.x, v.y, v.z} << ", expected " << expected << " (tol " << tol << ")";
    }
    // This second check is exact whatever tol is, so a transform that updates x, y, z but not the
    // homogeneous form, or the reverse, fails here.
    if (v.homogeneous[0] != v.x || v.homogeneous[1] != v.y || v.homogeneous[2] != v.z) {
        return ::testing::AssertionFailure()
               << "homogeneous form " << XYZ{v.homogeneous[0], v.homogeneous[1], v.homogeneous[2]}
               << " differs from the coordinates " << XYZ{v.x, v.y, v.z};
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult IsAt(const API_Coord& c, double x, double y, double tol = kTol)
{
    // Checks x and y only, each within tol.
    if (!Near(c.x, x, tol) || !Near(c.y, y, tol)) {
        return ::testing::AssertionFailure()
               << "point is at (" << c.x << ", " << c.y << "), expected (" << x << ", " << y << ")";
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult IsAt(const API_Coord3D& c, XYZ expected, double tol = kTol)
{
    // The same per-axis check for API_Coord3D, which has no homogeneous form to compare.
    if (!Near(c.x, expected.x, tol) || !Near(c.y, expected.y, tol) || !Near(c.z, expected.z, tol)) {
        return ::testing::AssertionFailure() << "point is at " << XYZ{c.x, c.y, c.z} << ", expected " << expected;
    }
    return ::testing::AssertionSuccess();
}

// Every vertex of the loop at the expected point, in order.
inline ::testing::AssertionResult LoopIs(const std::vector<ZV_Vertex3D>& loop, const std::vector<XYZ>& expected,
                                         double tol = kTol)
{
    // Comparing the counts first keeps the loop below from indexing past either vector. The first
    // wrong vertex is reported with its index.
    if (loop.size() != expected.size()) {
        return ::testing::AssertionFailure() << "loop has " << loop.size() << " vertices, expected "
                                             << expected.size();
    }
    for (std::size_t i = 0; i < loop.size(); ++i) {
        if (auto r = IsAt(loop[i], expected[i], tol); !r) {
            return ::testing::AssertionFailure() << "vertex " << i << ": " << r.message();
        }
    }
    return ::testing::AssertionSuccess();
}

// Keeps the points in order and does not repeat the first, so these loops are open, unlike the
// closed loops GetContourPolygonVertices returns.
inline std::vector<ZV_Vertex3D> MakeLoop(const std::vector<XYZ>& points)
{
    std::vector<ZV_Vertex3D> loop;
    loop.reserve(points.size());
    for (const auto& p : points) {
        loop.emplace_back(p.x, p.y, p.z);
    }
    return loop;
}

}  // namespace geomtest
