// The clipper front end: orientation rules, the 1e-6 grid, the tree back to
// closed loops, and input it cannot clip.
#include "geometry/3d/PolyClipper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A closed loop in the x-z plane from (x, z) pairs; y is set to `y`.
ZV_ClipLoop Loop(std::initializer_list<std::pair<double, double>> xz, double y = 0)
{
    ZV_ClipLoop loop;
    for (const auto& p : xz)
        loop.emplace_back(p.first, y, p.second);
    if (!loop.empty())
        loop.push_back(loop.front());
    return loop;
}

ZV_ClipLoop Square(double x0, double z0, double x1, double z1, bool ccw = true)
{
    return ccw ? Loop({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}) : Loop({{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}});
}

double Area(const ZV_ClipLoop& loop)  // counter-clockwise positive, x right and z up
{
    double a = 0;
    for (size_t i = 0; i + 1 < loop.size(); ++i)
        a += loop[i].x * loop[i + 1].z - loop[i + 1].x * loop[i].z;
    return a / 2;
}

// The loop's corners as a sorted list on the grid: compares rings up to start and turn.
std::vector<std::pair<long long, long long>> Corners(const ZV_ClipLoop& loop)
{
    std::vector<std::pair<long long, long long>> c;
    for (size_t i = 0; i + 1 < loop.size(); ++i)
        c.emplace_back(std::llround(loop[i].x * 1e6), std::llround(loop[i].z * 1e6));
    std::sort(c.begin(), c.end());
    return c;
}

void ExpectWellFormed(const ZV_ClipPolygons& result)
{
    for (const auto& polygon : result)
        for (size_t l = 0; l < polygon.size(); ++l) {
            const auto& loop = polygon[l];
            ASSERT_GE(loop.size(), 4u);
            EXPECT_EQ(loop.front().x, loop.back().x);
            EXPECT_EQ(loop.front().z, loop.back().z);
            EXPECT_EQ(l == 0, Area(loop) > 0) << "outer loops counter-clockwise, holes clockwise";
            for (const auto& v : loop) {
                EXPECT_EQ(v.y, 0);
                EXPECT_EQ(v.x, double(std::llround(v.x * 1e6)) / 1e6);
                EXPECT_EQ(v.z, double(std::llround(v.z * 1e6)) / 1e6);
            }
        }
}

TEST(PolyClipper, EmptyInputGivesAnEmptyAnswer)
{
    ZV_PolyClipper clipper({});
    EXPECT_TRUE(clipper.Union().empty());
    EXPECT_FALSE(clipper.Failed());
    EXPECT_TRUE(clipper.Substract().empty());
}

TEST(PolyClipper, WindingSumIsPositiveForClockwiseLoops)
{
    ZV_PolyClipper clipper({});
    EXPECT_FALSE(clipper.CheckLoopWindingOrder(Square(0, 0, 1, 1, true)));
    EXPECT_TRUE(clipper.CheckLoopWindingOrder(Square(0, 0, 1, 1, false)));
    EXPECT_FALSE(clipper.CheckLoopWindingOrder(Loop({{0, 0}})));
}

// Loops whose winding sum on the 1e-6 grid is twice their area: a 3 km square
// sums to 2 * (3e9)^2 = 1.8e19, past the 64-bit range, where a 64-bit sum wraps
// to the other sign.
TEST(PolyClipper, WindingSumBeyondTheSixtyFourBitRange)
{
    struct Case {
        const char* name;
        double x0, z0, side;
    };
    const Case cases[] = {
        {"3 km square at the origin", 0, 0, 3000},
        {"3 km square 1000 km out", 1e6, -1e6, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const __int128 grid = __int128(std::llround(c.side * 1e6));
        ASSERT_GT(2 * grid * grid, __int128(std::numeric_limits<std::int64_t>::max())) << "the sum must not fit";
        ZV_PolyClipper clipper({});
        const double x1 = c.x0 + c.side, z1 = c.z0 + c.side;
        EXPECT_FALSE(clipper.CheckLoopWindingOrder(Square(c.x0, c.z0, x1, z1, true)));
        EXPECT_TRUE(clipper.CheckLoopWindingOrder(Square(c.x0, c.z0, x1, z1, false)));

        // A wrong turn would hand the outer loop over with its hole's turn, and
        // the non-zero fill would close the hole.
        for (bool ccw : {true, false}) {
            ZV_PolyClipper face({{Square(c.x0, c.z0, x1, z1, ccw), Square(c.x0 + 1, c.z0 + 1, c.x0 + 2, c.z0 + 2, ccw)}});
            const auto result = face.Union();
            ASSERT_EQ(result.size(), 1u);
            ASSERT_EQ(result[0].size(), 2u) << "the hole was filled";
            EXPECT_EQ(Corners(result[0][0]), Corners(Square(c.x0, c.z0, x1, z1)));
            EXPECT_EQ(Corners(result[0][1]), Corners(Square(c.x0 + 1, c.z0 + 1, c.x0 + 2, c.z0 + 2)));
        }
    }
}

TEST(PolyClipper, PathsGoOutClockwiseAndHolesCounterClockwise)
{
    ZV_PolyClipper clipper({});
    for (bool ccw : {true, false}) {
        SCOPED_TRACE(ccw ? "counter-clockwise input" : "clockwise input");
        const ZV_IntPaths paths = clipper.GetPathFromVector({Square(0, 0, 4, 4, ccw), Square(1, 1, 2, 2, ccw)});
        ASSERT_EQ(paths.size(), 2u);
        ASSERT_EQ(paths[0].size(), 4u);
        ASSERT_EQ(paths[1].size(), 4u);
        auto sum = [](const ZV_IntPath& p) {
            long double s = 0;
            for (size_t i = 0; i < p.size(); ++i) {
                const auto& a = p[i];
                const auto& b = p[(i + 1) % p.size()];
                s += (long double)(a.Y + b.Y) * (long double)(b.X - a.X);
            }
            return s;
        };
        EXPECT_GT(sum(paths[0]), 0);
        EXPECT_LT(sum(paths[1]), 0);
        // Reversed loops start at their closing repeat: both turns give the same path.
        EXPECT_EQ(paths, clipper.GetPathFromVector({Square(0, 0, 4, 4, !ccw), Square(1, 1, 2, 2, !ccw)}));
    }
}

TEST(PolyClipper, OrientationOfTheInputDoesNotMatter)
{
    const ZV_ClipPolygons inputs[] = {
        {{Square(0, 0, 4, 3, true), Square(1, 1, 2, 2, true)}},
        {{Square(0, 0, 4, 3, false), Square(1, 1, 2, 2, false)}},
        {{Square(0, 0, 4, 3, true), Square(1, 1, 2, 2, false)}},
    };
    for (const auto& input : inputs) {
        ZV_PolyClipper clipper(input);
        const auto result = clipper.Union();
        ExpectWellFormed(result);
        ASSERT_EQ(result.size(), 1u);
        ASSERT_EQ(result[0].size(), 2u);
        EXPECT_DOUBLE_EQ(Area(result[0][0]), 12);
        EXPECT_DOUBLE_EQ(Area(result[0][1]), -1);
    }
}

TEST(PolyClipper, UnionMergesTouchingFacesAndSubstractCutsThem)
{
    ZV_PolyClipper clipper({{Square(0, 0, 2, 3)}});
    clipper.Add({{Square(2, 0, 5, 3, false)}});
    auto merged = clipper.Union();
    ExpectWellFormed(merged);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(Corners(merged[0][0]), Corners(Square(0, 0, 5, 3)));

    ZV_PolyClipper cutter({{Square(0, 0, 4, 3)}});
    cutter.Add({{Square(1.9, 0, 2.1, 3)}});  // a full-height wall end splits the face
    auto pieces = cutter.Substract();
    ExpectWellFormed(pieces);
    ASSERT_EQ(pieces.size(), 2u);
    std::vector<double> areas{Area(pieces[0][0]), Area(pieces[1][0])};
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 1.9 * 3, 1e-9);
    EXPECT_NEAR(areas[1], 1.9 * 3, 1e-9);
}

TEST(PolyClipper, SubstractWithoutClipsUnitesTheSubjects)
{
    ZV_PolyClipper clipper({{Square(0, 0, 2, 2)}, {Square(1, 1, 3, 3)}});
    const auto result = clipper.Substract();
    ASSERT_EQ(result.size(), 1u);
    EXPECT_DOUBLE_EQ(Area(result[0][0]), 7);
}

TEST(PolyClipper, ClipListIsReplacedAndEmptiedSubjectsStay)
{
    ZV_PolyClipper clipper({{Square(0, 0, 1, 1)}});
    clipper.Add({{Square(5, 0, 6, 1)}});
    clipper.Add({{Square(1, 0, 2, 1)}});  // replaces the first list
    auto first = clipper.Union();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_DOUBLE_EQ(Area(first[0][0]), 2);
    auto second = clipper.Union();  // clips were emptied
    ASSERT_EQ(second.size(), 1u);
    EXPECT_DOUBLE_EQ(Area(second[0][0]), 1);
    clipper.Replace({{Square(0, 0, 3, 1)}});
    EXPECT_DOUBLE_EQ(Area(clipper.Union()[0][0]), 3);
}

TEST(PolyClipper, CoordinatesAreTruncatedOnTheMicrometreGrid)
{
    ZV_PolyClipper clipper({});
    ZV_IntPath path;
    clipper.InsertIntoPath(path, Loop({{0.0000015, -0.0000015}, {1, -0.0000015}, {1, 1}}), true);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_TRUE(std::any_of(path.begin(), path.end(), [](const ZV_IntPoint& p) { return p.X == 1 && p.Y == -1; }));

    ZV_PolyClipper unite({{Square(0.0000015, -0.0000015, 1.0000019, 1)}});
    const auto result = unite.Union();
    ExpectWellFormed(result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(Corners(result[0][0]), Corners(Square(0.000001, -0.000001, 1.000001, 1)));
}

TEST(PolyClipper, YIsIgnoredAndComesBackZero)
{
    ZV_PolyClipper clipper({{Loop({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 7.5)}});
    const auto result = clipper.Union();
    ExpectWellFormed(result);
    ASSERT_EQ(result.size(), 1u);
}

TEST(PolyClipper, IslandInsideAHoleIsNotReturned)
{
    ZV_PolyClipper clipper({{Square(0, 0, 10, 10), Square(2, 2, 8, 8)}, {Square(4, 4, 6, 6)}});
    const auto result = clipper.Union();
    ExpectWellFormed(result);
    ASSERT_EQ(result.size(), 1u);
    ASSERT_EQ(result[0].size(), 2u);
    EXPECT_DOUBLE_EQ(Area(result[0][1]), -36);
}

TEST(PolyClipper, DegenerateLoopsContributeNothing)
{
    ZV_PolyClipper clipper({});
    const ZV_ClipLoop oneVertex{ZV_Vertex3D(3, 0, 3)};
    EXPECT_EQ(clipper.GetPathFromVector({oneVertex}), ZV_IntPaths{ZV_IntPath{}});
    EXPECT_TRUE(clipper.GetPathFromVector({}).empty());

    ZV_PolyClipper unite({{oneVertex}, {Loop({{3, 3}})}, {Square(0, 0, 1, 1)}, {Square(0, 0, 1, 0.0000001)}});
    const auto result = unite.Union();
    ASSERT_EQ(result.size(), 1u);
    EXPECT_DOUBLE_EQ(Area(result[0][0]), 1);
}

TEST(PolyClipper, LoopsWithNonFiniteCoordinatesAreLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        // A broken hole is dropped; the face stays whole.
        ZV_PolyClipper a({{Square(0, 0, 4, 4), Loop({{1, 1}, {bad, 1}, {2, 2}})}});
        const auto withoutHole = a.Union();
        ASSERT_EQ(withoutHole.size(), 1u);
        EXPECT_EQ(withoutHole[0].size(), 1u);
        // A broken outer loop drops its polygon, holes included.
        ZV_PolyClipper b({{Loop({{0, 0}, {bad, 0}, {4, 4}}), Square(1, 1, 2, 2)}, {Square(5, 5, 6, 6)}});
        const auto rest = b.Union();
        ASSERT_EQ(rest.size(), 1u);
        EXPECT_DOUBLE_EQ(Area(rest[0][0]), 1);
        EXPECT_FALSE(b.Failed());
    }
}

TEST(PolyClipper, CoordinatesBeyondTheEngineRangeFailTheOperation)
{
    for (double far : {5e12, 1e13, 1e300}) {
        SCOPED_TRACE(far);
        ZV_PolyClipper clipper({{Square(0, 0, 1, 1)}, {Square(0, 0, far, 1)}});
        EXPECT_TRUE(clipper.Union().empty());
        EXPECT_TRUE(clipper.Failed());
        clipper.Replace({{Square(0, 0, 1, 1)}});
        EXPECT_EQ(clipper.Union().size(), 1u);
        EXPECT_FALSE(clipper.Failed());
    }
}

}  // namespace
