// A fresh simulated host per test, face helpers, and a check that no query
// leaves a host handle behind.
#pragma once

#include "geometry/element/Wall.h"

#include "sim/Builder.hpp"
#include "sim/Journal.hpp"
#include "sim/Memory.hpp"
#include "sim/Model.hpp"
#include "sim/Sim.hpp"
#include "sim/Stories.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace wall_test {

// Face coordinates lie on the clipper's 1e-6 grid; geometry built from rotated
// walls carries rounding of a few grid steps.
constexpr double kTol = 1e-5;

struct Pt {
    double x;
    double z;
};
inline std::ostream& operator<<(std::ostream& os, const Pt& p) { return os << "(" << p.x << ", " << p.z << ")"; }

// The story list call of this build, for fault injection.
#if PLIVET_HOST_VERSION >= 27
constexpr const char* kStoryCall = "ACAPI_ProjectSetting_GetStorySettings";
constexpr UInt32 kStoryOp = 0;
#else
constexpr const char* kStoryCall = "ACAPI_Environment";
constexpr UInt32 kStoryOp = 'GSTO';
#endif

// The contours of one record, split at the -1 flags, each without its closing
// repeat. Adds a failure when a contour is not closed or the lists disagree.
inline std::vector<std::vector<Pt>> Contours(const zarvo::PolyData& p)
{
    std::vector<std::vector<Pt>> result;
    EXPECT_EQ(p.coords.size(), p.vertexFlags.size());
    EXPECT_EQ(p.coords.size(), p.vertexAngles.size());
    std::vector<Pt> current;
    for (std::size_t i = 0; i < p.coords.size() && i < p.vertexFlags.size(); ++i) {
        current.push_back({p.coords[i].x, p.coords[i].y});
        if (p.vertexFlags[i] == -1) {
            EXPECT_GE(current.size(), 4u) << "a contour needs three corners and its closing point";
            if (!current.empty()) {
                EXPECT_NEAR(current.front().x, current.back().x, 0) << "contour not closed";
                EXPECT_NEAR(current.front().z, current.back().z, 0) << "contour not closed";
                current.pop_back();
            }
            result.push_back(current);
            current.clear();
        } else {
            EXPECT_EQ(p.vertexFlags[i], 1);
        }
    }
    EXPECT_TRUE(current.empty()) << "points after the last contour end";
    return result;
}

// True when the ring visits the same corners in the same cyclic order, in
// either direction, from any start.
inline bool SameRing(const std::vector<Pt>& a, const std::vector<Pt>& b, double tol = kTol)
{
    if (a.size() != b.size())
        return false;
    const std::size_t n = a.size();
    auto near = [tol](const Pt& p, const Pt& q) { return std::fabs(p.x - q.x) <= tol && std::fabs(p.z - q.z) <= tol; };
    for (std::size_t s = 0; s < n; ++s)
        for (int dir : {1, -1}) {
            bool all = true;
            for (std::size_t i = 0; i < n && all; ++i)
                all = near(a[i], b[(s + n + dir * std::ptrdiff_t(i) % std::ptrdiff_t(n)) % n]);
            if (all)
                return true;
        }
    return n == 0;
}

inline std::string RingText(const std::vector<Pt>& ring)
{
    std::string s;
    for (const Pt& p : ring)
        s += "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") ";
    return s;
}

#define EXPECT_RING(actual, expected)                                                                  \
    EXPECT_TRUE(::wall_test::SameRing(actual, expected)) << "actual:   " << ::wall_test::RingText(actual) \
                                                          << "\nexpected: " << ::wall_test::RingText(expected)

inline std::vector<Pt> Rect(double x0, double z0, double x1, double z1)
{
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

// Smallest and largest x of a record's points.
inline std::pair<double, double> XRange(const zarvo::PolyData& p)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const auto& c : p.coords) {
        lo = std::min(lo, c.x);
        hi = std::max(hi, c.x);
    }
    return {lo, hi};
}

// Records ordered by their smallest x, so that tests can name them.
inline std::vector<zarvo::PolyData> ByX(std::vector<zarvo::PolyData> face)
{
    std::sort(face.begin(), face.end(),
              [](const zarvo::PolyData& a, const zarvo::PolyData& b) { return XRange(a).first < XRange(b).first; });
    return face;
}

inline API_Coord Turned(API_Coord p, double a)
{
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

class WallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        handlesBefore = sim::Memory::LiveHandles();
    }
    void TearDown() override
    {
        EXPECT_EQ(sim::Memory::LiveHandles(), handlesBefore) << "a query left host handles behind";
        EXPECT_EQ(sim::Memory::BadFrees(), badFreesBefore);
        sim::Reset();
    }

    // A straight wall: `offset` is the reference line's distance to side 1.
    static API_Guid MakeWall(API_Coord beg, API_Coord end, double thickness = 0.3, double offset = 0.15,
                             double height = 3, bool flipped = false)
    {
        sim::Build::WallSpec s;
        s.begC = beg;
        s.endC = end;
        s.thickness = thickness;
        s.offset = offset;
        s.height = height;
        s.flipped = flipped;
        return sim::Build::Wall(s);
    }

    static std::vector<zarvo::PolyData> Face(const API_Guid& wall, zarvo::Face_Query_Side side,
                                             zarvo::Wall_Query_Mode mode = zarvo::FaceLocalFrame,
                                             bool angles = false)
    {
        zarvo::Wall w(wall);
        return w.GetFace(side, mode, angles);
    }

    std::size_t handlesBefore = 0;
    std::size_t badFreesBefore = sim::Memory::BadFrees();
};

}  // namespace wall_test
