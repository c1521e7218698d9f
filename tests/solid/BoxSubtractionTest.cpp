// The simulated host's subtraction of a box from a closed body, on its own:
// results are closed, consistent meshes whose volumes add up.
#include "SolidFixture.h"

#include "sim/Builder.hpp"

namespace solid_test {
namespace {

// Tests the simulated host's SubtractBox and SplitByPlane directly on meshes, with no elements
// involved. Each result must pass Faults, and the volumes must add up. VolumeInside measures the
// part of a body inside a box by six plane splits, so subtraction result plus inside part can be
// compared with the whole. Targets supplies bodies with holes, slanted and non-convex faces, one
// of them a wall body built in the simulated model. kFar lies far outside every test body, so a
// box bounded by it acts as open in those directions.
constexpr double kFar = 1000;

// One cut of the cube [0, 2]^3 (volume 8). For "corner cut off", [1, 3]^3 removes one unit cube,
// leaving 7. That gives 9 polygons: the three faces at 0 unchanged, the three faces at 2 each one
// L-shaped polygon, and three notch faces.
struct BoxCase {
    const char* name;
    API_Coord3D lo;
    API_Coord3D hi;
    double volume;        // left of the cube [0, 2]^3
    std::size_t polygons; // pieces of one face joined again
};

// Boxes that cover the cube entirely leave no polygons at all, and a box touching or apart leaves
// the 6 faces unchanged.
const BoxCase kCubeCases[] = {
    {"corner cut off", {1, 1, 1}, {3, 3, 3}, 7, 9},
    {"slab through the middle leaves two shells", {-1, 0.5, -1}, {3, 1, 3}, 6, 12},
    {"hole drilled through", {0.5, 0.5, -1}, {1.5, 1.5, 3}, 6, 10},
    {"cavity inside", {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}, 7, 12},
    {"groove across the top", {0.5, -1, 1.5}, {1.5, 3, 3}, 7, 10},
    {"notch along an edge, sides in the cube's faces", {0, 0, -1}, {1, 1, 3}, 6, 8},
    {"half with its faces in the cube's faces", {0, 0, 0}, {1, 2, 2}, 4, 6},
    {"box touching from outside", {2, 0, 0}, {3, 2, 2}, 8, 6},
    {"box apart", {3, 3, 3}, {4, 4, 4}, 8, 6},
    {"box over everything", {-1, -1, -1}, {3, 3, 3}, 0, 0},
    {"box equal to the cube", {0, 0, 0}, {2, 2, 2}, 0, 0},
};

TEST_F(SolidTest, BoxSubtractedFromACubeLeavesAClosedMeshOfTheRightVolume)
{
    const sim::MeshBody cube = Cuboid({0, 0, 0}, {2, 2, 2});
    for (const BoxCase& c : kCubeCases) {
        SCOPED_TRACE(c.name);
        sim::MeshBody result;
        ASSERT_TRUE(sim::Solid::SubtractBox(cube, c.lo, c.hi, result));
        EXPECT_EQ(result.polygons.size(), c.polygons);
        // An empty result is not a mesh to check, so Faults and volume are only tested when
        // something is left.
        if (c.volume == 0)
            continue;
        EXPECT_EQ(Faults(result), "");
        EXPECT_NEAR(model_test::SignedVolume(result), c.volume, 1e-12);
    }
}

TEST_F(SolidTest, SubtractionKeepsTheBodysMatrixAndRefusesAnOpenBody)
{
    sim::MeshBody cube = Cuboid({0, 0, 0}, {2, 2, 2});
    // This is a pure translation, which the result must copy unchanged.
    cube.tranmat = API_Tranmat{{1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7}};
    sim::MeshBody result;
    ASSERT_TRUE(sim::Solid::SubtractBox(cube, {1, 1, 1}, {3, 3, 3}, result));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(result.tranmat.tmx[i], cube.tranmat.tmx[i]);

    sim::MeshBody open = cube;
    // Dropping one face leaves the body open. SubtractBox then returns false and leaves the result
    // empty.
    open.polygons.pop_back();
    sim::MeshBody untouched;
    EXPECT_FALSE(sim::Solid::SubtractBox(open, {1, 1, 1}, {3, 3, 3}, untouched));
    EXPECT_TRUE(untouched.polygons.empty());
}

// The part of the body inside the box, cut out by six planes.
double VolumeInside(sim::MeshBody body, const API_Coord3D& lo, const API_Coord3D& hi)
{
    // The body is taken by value, so the repeated cuts do not touch the caller's mesh. Each axis
    // keeps the side above the low plane, then the side below the high plane. For the cube [0,
    // 2]^3 and the box [1, 3]^3, each axis keeps 1 to 2, giving volume 1.
    const API_Coord3D axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        const API_Coord3D& n = axes[a];
        const double l = a == 0 ? lo.x : a == 1 ? lo.y : lo.z;
        const double h = a == 0 ? hi.x : a == 1 ? hi.y : hi.z;
        sim::MeshBody below, above;
        // A failed split, or nothing on the kept side, means nothing of the body lies in the box,
        // so 0 is returned.
        if (!sim::Solid::SplitByPlane(body, n, l, below, above) || above.polygons.empty())
            return 0;
        body = above;
        if (!sim::Solid::SplitByPlane(body, n, h, below, above) || below.polygons.empty())
            return 0;
        body = below;
    }
    return model_test::SignedVolume(body);
}

// Bodies of every kind of face: holes, slanted and non-convex faces.
std::vector<std::pair<const char*, sim::MeshBody>> Targets()
{
    std::vector<std::pair<const char*, sim::MeshBody>> targets;
    targets.emplace_back("L-shaped prism with a hole",
                         Prism({{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, {{0.3, 0.3}, {0.3, 0.7}, {0.7, 0.7}, {0.7, 0.3}}},
                               0, 2));
    targets.emplace_back("prism turned 30 degrees",
                         Prism({{{0, 0}, {3.4641016151377544, 2}, {2.9641016151377544, 2.8660254037844384},
                                 {-0.5, 0.8660254037844386}}},
                               0.5, 3));
    targets.emplace_back("pyramid", model_test::Pyramid());
    // The wall is built through the simulated model, and its body is copied out before the second
    // reset. Targets is called before the tests that use it build anything else.
    sim::Reset();
    sim::Build::WallSpec wall;
    wall.begC = {1, 1};
    wall.endC = {4.5, 3};
    wall.thickness = 0.3;
    wall.offset = 0.1;
    // From (1, 1) to (4.5, 3) the wall runs slanted in plan, so its faces are not aligned with the
    // axes.
    const API_Guid guid = sim::Build::Wall(wall);
    sim::Build::Window(guid, 1, 1, 1.2, 0.9);
    targets.emplace_back("slanting wall with a window", sim::Model::BuildBodies(guid).at(0));
    sim::Reset();
    return targets;
}

TEST_F(SolidTest, VolumesAddUpForBoxesAroundAndAcrossAnyBody)
{
    struct Box {
        API_Coord3D lo;
        API_Coord3D hi;
    };
    const Box boxes[] = {
        {{0.5, 0.5, 0.5}, {2.5, 1.5, 1.2}},   // across
        {{-kFar, -kFar, 1}, {kFar, kFar, kFar}},  // everything above z = 1
        {{2, -kFar, -kFar}, {kFar, 1.2, kFar}},   // a quarter in plan
        {{0.2, 0.2, 0.2}, {0.4, 0.4, 0.4}},   // small, in a corner
        {{1, 1, -1}, {1.8, 2.4, 0.7}},
    };
    for (const auto& [name, target] : Targets()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Faults(target), "");
        const double whole = model_test::SignedVolume(target);
        for (const Box& box : boxes) {
            SCOPED_TRACE(testing::Message() << "box " << box.lo.x << " " << box.lo.y << " " << box.lo.z);
            sim::MeshBody rest;
            ASSERT_TRUE(sim::Solid::SubtractBox(target, box.lo, box.hi, rest));
            const double inside = VolumeInside(target, box.lo, box.hi);
            // An empty remainder counts as 0, since SignedVolume is only called on a non-empty
            // mesh.
            const double left = rest.polygons.empty() ? 0 : model_test::SignedVolume(rest);
            if (!rest.polygons.empty()) {
                EXPECT_EQ(Faults(rest), "");
            }
            // A tolerance of 1e-9 rather than 1e-12 allows for the slanted and rotated targets.
            EXPECT_NEAR(left + inside, whole, 1e-9);
        }
    }
}

TEST_F(SolidTest, ASlabTakenOutLeavesWhatLiesOnEitherSide)
{
    // T - [a, b] along x is (T - [a, far]) plus (T - [-far, b]).
    for (const auto& [name, target] : Targets()) {
        SCOPED_TRACE(name);
        for (double a : {0.25, 1.0, 1.7}) {
            // Removing [a, b] leaves x < a and x > b. "left" removes [a, far] and keeps x < a;
            // "right" removes [-far, b] and keeps x > b. For a = 1 the slab is 1 to 1.6.
            const double b = a + 0.6;
            sim::MeshBody middle, right, left;
            ASSERT_TRUE(sim::Solid::SubtractBox(target, {a, -kFar, -kFar}, {b, kFar, kFar}, middle));
            ASSERT_TRUE(sim::Solid::SubtractBox(target, {a, -kFar, -kFar}, {kFar, kFar, kFar}, left));
            ASSERT_TRUE(sim::Solid::SubtractBox(target, {-kFar, -kFar, -kFar}, {b, kFar, kFar}, right));
            auto volume = [](const sim::MeshBody& b) { return b.polygons.empty() ? 0 : model_test::SignedVolume(b); };
            EXPECT_NEAR(volume(middle), volume(left) + volume(right), 1e-9);
            for (const sim::MeshBody* body : {&middle, &left, &right})
                if (!body->polygons.empty()) {
                    EXPECT_EQ(Faults(*body), "");
                }
        }
    }
}

TEST_F(SolidTest, SplittingByAPlaneGivesTwoClosedPartsOfTheWhole)
{
    struct PlaneCase {
        const char* name;
        API_Coord3D normal;
        double d;
    };
    // The slanted normal is not unit length, and the bottom plane touches a face, so both exercise
    // SplitByPlane's handling of coplanar and unnormalized input.
    const PlaneCase planes[] = {
        {"across x", {1, 0, 0}, 0.8},
        {"slanted", {1, 1, 0.5}, 2},
        {"through the window's sill", {0, 0, 1}, 0.9},
        {"level with the bottom", {0, 0, 1}, 0},
    };
    for (const auto& [name, target] : Targets()) {
        SCOPED_TRACE(name);
        const double whole = model_test::SignedVolume(target);
        for (const PlaneCase& p : planes) {
            SCOPED_TRACE(p.name);
            sim::MeshBody below, above;
            ASSERT_TRUE(sim::Solid::SplitByPlane(target, p.normal, p.d, below, above));
            double sum = 0;
            for (const sim::MeshBody* part : {&below, &above})
                if (!part->polygons.empty()) {
                    EXPECT_EQ(Faults(*part), "");
                    sum += model_test::SignedVolume(*part);
                }
            EXPECT_NEAR(sum, whole, 1e-9);
        }
    }
}

TEST_F(SolidTest, SplittingAUShapeGivesSeveralShellsAndAFaceInThePlaneGoesToItsSide)
{
    // A U in plan, cut across both legs: the part beyond holds two shells.
    const sim::MeshBody u = Prism({{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}, 0, 1);
    sim::MeshBody below, above;
    ASSERT_TRUE(sim::Solid::SplitByPlane(u, {0, 1, 0}, 2, below, above));
    EXPECT_EQ(Faults(below), "");
    EXPECT_EQ(Faults(above), "");
    EXPECT_NEAR(model_test::SignedVolume(above), 2, 1e-12);
    EXPECT_EQ(above.polygons.size(), 12u) << "two closed boxes";
    EXPECT_NEAR(model_test::SignedVolume(below), 5, 1e-12);

    // The plane of the bottom face: everything lies above it.
    ASSERT_TRUE(sim::Solid::SplitByPlane(u, {0, 0, 1}, 0, below, above));
    EXPECT_TRUE(below.polygons.empty());
    EXPECT_EQ(Faults(above), "");
    EXPECT_NEAR(model_test::SignedVolume(above), 7, 1e-12);
}

}  // namespace
}  // namespace solid_test
