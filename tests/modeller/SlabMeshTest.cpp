// Slab bodies: the outline with its holes extruded down from the slab's top.
#include "ModellerFixture.h"

#include <cmath>

namespace {

using model_test::FacesInPlane;

TEST_F(ModellerTest, SlabWithAHoleIsAClosedSolid)
{
    // With the story at level 1.0 and the slab at 0.5 above it, the top lies at z = 1.5. Extruding
    // down by 0.2 puts the bottom at z = 1.3, whose plane with downward normal reads -z = -1.3.
    ASSERT_TRUE(sim::Model::SetStoryLevel(0, 1.0));
    sim::Build::SlabSpec spec;
    spec.rings = {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}};
    spec.level = 0.5;
    spec.thickness = 0.2;
    const sim::MeshBody body = OneSoundBody(sim::Build::Slab(spec));
    // The 10 faces are the top, the bottom, four outer sides and four hole sides.
    EXPECT_EQ(body.polygons.size(), 10u);
    const auto top = FacesInPlane(body, {0, 0, 1}, 1.5);
    const auto bottom = FacesInPlane(body, {0, 0, -1}, -1.3);
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_EQ(top[0].loops.size(), 2u);
    EXPECT_EQ(PointSet(top[0].loops[1]), PointSet({{1, 1, 1.5}, {1, 2, 1.5}, {2, 2, 1.5}, {2, 1, 1.5}}));
    // The faces of the hole look into it.
    EXPECT_EQ(FacesInPlane(body, {1, 0, 0}, 1).size(), 1u);
    EXPECT_EQ(FacesInPlane(body, {-1, 0, 0}, -2).size(), 1u);
    // Volume is (outline 12 − hole 1) × 0.2 = 2.2.
    EXPECT_NEAR(model_test::SignedVolume(body), (12 - 1) * 0.2, 1e-12);
}

TEST_F(ModellerTest, SlabRingsOfEitherTurnGiveTheSameSolid)
{
    sim::Build::SlabSpec spec;
    // Both rings run the opposite way from the previous test, yet the volume must still be 11 ×
    // 0.2.
    spec.rings = {{{0, 3}, {4, 3}, {4, 0}, {0, 0}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}};
    const sim::MeshBody body = OneSoundBody(sim::Build::Slab(spec));
    EXPECT_NEAR(model_test::SignedVolume(body), 11 * 0.2, 1e-12);
}

TEST_F(ModellerTest, SlabArcsAreSegmented)
{
    // A quarter circle of radius 2 about the origin closed by two straight edges.
    sim::Build::SlabSpec spec;
    spec.rings = {{{0, 0}, {2, 0}, {0, 2}}};
    spec.arcs = {{2, 3, 3.14159265358979323846 / 2}};
    spec.thickness = 1;
    const sim::MeshBody body = OneSoundBody(sim::Build::Slab(spec));
    const auto top = FacesInPlane(body, {0, 0, 1}, 0);
    ASSERT_EQ(top.size(), 1u);
    // The loop has three corners plus eight points on the arc, which cut the arc into nine
    // segments.
    EXPECT_EQ(top[0].loops[0].size(), 3u + 8u);  // nine segments on the arc
    for (const auto& p : top[0].loops[0])
        if (p.x > 1e-12 && p.y > 1e-12) {
            EXPECT_NEAR(std::hypot(p.x, p.y), 2, 1e-12);
        }
    const double exact = 3.14159265358979323846;  // quarter of pi * 2^2
    // The volume is about π, a quarter of π·2², times thickness 1. Nine chords of 10° give 9 ×
    // 2·sin 10° ≈ 3.126, about 0.016 under the exact value and within the 0.05 tolerance.
    EXPECT_NEAR(model_test::SignedVolume(body), exact, 0.05);
}

TEST_F(ModellerTest, BrokenSlabPolygonsHaveNoBody)
{
    const struct {
        const char* name;
        std::vector<std::vector<API_Coord>> rings;
        double thickness;
    } cases[] = {
        {"no ring", {}, 0.2},
        {"two points", {{{0, 0}, {1, 0}}}, 0.2},
        {"collinear", {{{0, 0}, {1, 0}, {2, 0}}}, 0.2},
        {"not a number", {{{0, 0}, {std::nan(""), 0}, {1, 1}}}, 0.2},
        {"no thickness", {{{0, 0}, {1, 0}, {1, 1}}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Build::SlabSpec spec;
        spec.rings = c.rings;
        spec.thickness = c.thickness;
        // The slab element is still created, but no body can be built from broken rings or zero
        // thickness.
        EXPECT_TRUE(sim::Model::BuildBodies(sim::Build::Slab(spec)).empty());
    }
}

}  // namespace
