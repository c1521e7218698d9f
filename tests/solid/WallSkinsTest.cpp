// The modeller's option of one wall body per composite skin.
#include "SolidFixture.h"

#include "sim/Attributes.hpp"
#include "sim/Builder.hpp"

#include <algorithm>

namespace solid_test {
namespace {

// Smallest and largest y of a body's vertices.
std::pair<double, double> YRange(const sim::MeshBody& body)
{
    // Starting from the infinities lets the first vertex set both ends; a body without vertices
    // gives (inf, -inf).
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const API_Coord3D& v : body.vertices) {
        lo = std::min(lo, v.y);
        hi = std::max(hi, v.y);
    }
    return {lo, hi};
}

// Registers composite 3 with the given skins and builds a 4 m by 3 m wall on the x axis with
// reference offset 0.1, so side 1 lies at y = +0.1 unflipped and at -0.1 flipped, as the case
// table below expects.
API_Guid CompositeWall(bool flipped, std::vector<sim::Attributes::Skin> skins, double thickness = 0.3)
{
    sim::Attributes::AddComposite(3, "three skins", skins);
    sim::Build::WallSpec spec;
    spec.begC = {0, 0};
    spec.endC = {4, 0};
    spec.thickness = thickness;
    spec.offset = 0.1;
    spec.height = 3;
    spec.flipped = flipped;
    spec.structure = API_CompositeStructure;
    spec.composite = 3;
    return sim::Build::Wall(spec);
}

TEST_F(SolidTest, CompositeWallIsOneBodyPerSkinFromTheSideOneFace)
{
    // The skins add up to 0.05 + 0.2 + 0.05 = 0.3, exactly the default wall thickness, so every
    // skin gets a full body.
    const std::vector<sim::Attributes::Skin> skins{{0, 0.05}, {APICWallComp_Core, 0.2}, {0, 0.05}};
    struct Case {
        const char* name;
        bool flipped;
        std::vector<std::pair<double, double>> yRanges;  // side 1 lies at +0.1 unflipped, -0.1 flipped
    };
    // Skins are stacked from side 1 inwards; unflipped, 0.1 - 0.05 = 0.05, 0.05 - 0.2 = -0.15 and
    // -0.15 - 0.05 = -0.2 give the three y ranges.
    const Case cases[] = {
        {"unflipped", false, {{0.05, 0.1}, {-0.15, 0.05}, {-0.2, -0.15}}},
        {"flipped", true, {{-0.1, -0.05}, {-0.05, 0.15}, {0.15, 0.2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on an empty host, so composite 3 and the wall are made afresh rather
        // than added to the last case's model.
        sim::Reset();
        const API_Guid wall = CompositeWall(c.flipped, skins);
        sim::Build::Window(wall, 1, 1, 1, 1);
        // The split is off until SetWallBodyPerSkin turns it on.
        EXPECT_EQ(sim::Model::BuildBodies(wall).size(), 1u) << "one body until asked";
        sim::Solid::SetWallBodyPerSkin(wall, true);
        // Read back through the host's 3D access functions, which is how a caller would see the
        // split bodies, in skin order from side 1.
        const std::vector<sim::MeshBody> bodies = model_test::ReadThroughApi(wall);
        ASSERT_EQ(bodies.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(Faults(bodies[k]), "");
            const auto [lo, hi] = YRange(bodies[k]);
            EXPECT_NEAR(lo, c.yRanges[k].first, 1e-12);
            EXPECT_NEAR(hi, c.yRanges[k].second, 1e-12);
            // The window goes through every skin.
            EXPECT_NEAR(model_test::SignedVolume(bodies[k]), skins[k].thickness * (4 * 3 - 1), 1e-12);
        }
        // Turning the option off must bring back the single body.
        sim::Solid::SetWallBodyPerSkin(wall, false);
        EXPECT_EQ(sim::Model::BuildBodies(wall).size(), 1u);
    }
}

TEST_F(SolidTest, SkinsBeyondTheWallsThicknessGiveNoBody)
{
    // 0.2 + 0.2 of a 0.3 m wall: the second skin is cut at the side-0 face, the third has no room.
    const API_Guid wall = CompositeWall(false, {{0, 0.2}, {0, 0.2}, {0, 0.1}});
    sim::Solid::SetWallBodyPerSkin(wall, true);
    const std::vector<sim::MeshBody> bodies = sim::Model::BuildBodies(wall);
    ASSERT_EQ(bodies.size(), 2u);
    // With no window, each volume is the skin's thickness times the 4 m by 3 m face: 0.2 * 12 for
    // the first skin and the remaining 0.1 * 12 for the cut second one.
    EXPECT_NEAR(model_test::SignedVolume(bodies[0]), 0.2 * 12, 1e-12);
    EXPECT_NEAR(model_test::SignedVolume(bodies[1]), 0.1 * 12, 1e-12);

    // A basic wall has no skins to follow.
    sim::Build::WallSpec basic;
    // Only the end point is set; every other field keeps WallSpec's defaults.
    basic.endC = {4, 0};
    const API_Guid plain = sim::Build::Wall(basic);
    sim::Solid::SetWallBodyPerSkin(plain, true);
    EXPECT_EQ(sim::Model::BuildBodies(plain).size(), 1u);
}

}  // namespace
}  // namespace solid_test
