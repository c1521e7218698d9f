// One wall's layout is found from its neighbourhood only: it must be the
// layout the whole story gives it, for every wall of arrangements where walls
// shape one another beyond the walls they meet.
#include "ModellerFixture.h"
#include "sim/Edits.hpp"
#include "sim/model/WallLayout.hpp"

#include <cmath>
#include <functional>
#include <string>

namespace {

using sim::model::WallLayout;

// Renders a layout as text so two layouts can be compared as strings. %.17g prints each double
// exactly enough to round-trip, so any difference in the last bit shows up. Connected walls are
// named by creation serial and junction kind, which stays readable in a failure message.
std::string Describe(const WallLayout& w)
{
    std::string text;
    char buffer[128];
    for (const auto& tier : w.tiers) {
        std::snprintf(buffer, sizeof buffer, "tier %.17g to %.17g\n", tier.z0, tier.z1);
        text += buffer;
        for (const auto& polygon : tier.plan.polygons)
            for (const auto& loop : polygon) {
                text += "loop:";
                for (const auto& p : loop) {
                    std::snprintf(buffer, sizeof buffer, " (%.17g, %.17g)", p.x, p.y);
                    text += buffer;
                }
                text += "\n";
            }
    }
    // Each corner is printed as the point it is keyed by and the coordinate it maps to.
    for (const auto& [at, coord] : w.corners) {
        std::snprintf(buffer, sizeof buffer, "corner (%.17g, %.17g) -> (%.17g, %.17g)\n", at.x, at.y, coord.x, coord.y);
        text += buffer;
    }
    // All five connection lists are printed, including empty ones, so a wall that moved between
    // lists still changes the text.
    for (int list = 0; list < 5; ++list) {
        text += "list " + std::to_string(list) + ":";
        for (const API_ConnectedWallItem& item : w.lists[list])
            text += " " + std::to_string(sim::Elements::Find(item.guid)->creationSerial) + "/" +
                    std::to_string(int(item.junction));
        text += "\n";
    }
    return text;
}

// A named builder that places walls into an already reset simulation.
struct Arrangement {
    const char* name;
    std::function<void()> build;
};

// With the default offset at half the thickness, the wall is centred on its reference line. For
// example, the fixture's band for thickness 0.25 and offset 0.125 is -0.125 to 0.125.
API_Guid Wall(API_Coord from, API_Coord to, double thickness = 0.25, double offset = 0.125)
{
    return sim::Build::Wall(from, to, thickness, offset);
}

// An empty subclass, so these tests get their own suite name while keeping the fixture's reset and
// body helpers.
class NeighbourhoodLayoutTest : public ModellerTest {};

TEST_F(NeighbourhoodLayoutTest, EachWallIsLaidOutAsTheWholeStoryLaysItOut)
{
    const Arrangement arrangements[] = {
        {"a grid of rooms, a wall per room edge",
         [] {
             // A 3 by 2 grid of 4 by 3 rooms: nine horizontal walls here and eight vertical ones
             // below, drawn downwards. Inner walls meet four others at each crossing.
             for (int r = 0; r <= 2; ++r)
                 for (int c = 0; c < 3; ++c)
                     Wall({4.0 * c, 3.0 * r}, {4.0 * (c + 1), 3.0 * r});
             for (int c = 0; c <= 3; ++c)
                 for (int r = 0; r < 2; ++r)
                     Wall({4.0 * c, 3.0 * (r + 1)}, {4.0 * c, 3.0 * r});
         }},
        {"five walls ending at one point",
         [] {
             for (int k = 0; k < 5; ++k) {
                 // The five walls leave the origin at 0.3 + 1.2k radians, with thicknesses from
                 // 0.1 to 0.3. The fixed offset of 0.05 centres only the thinnest one.
                 const double a = 0.3 + 1.2 * k;
                 Wall({0, 0}, {3 * std::cos(a), 3 * std::sin(a)}, 0.1 + 0.05 * k, 0.05);
             }
         }},
        {"walls in line, a T, a crossing, a wall drawn on another",
         [] {
             Wall({0, 0}, {1, 0});
             Wall({1, 0}, {2, 0});
             Wall({2, 0}, {3, 0});
             // This wall stops at y = 0.125, the face of the line walls, making a T. The next wall
             // crosses the third line wall, and the last lies on top of the first.
             Wall({1.5, 2}, {1.5, 0.125});
             Wall({2.5, -1}, {2.5, 1});
             Wall({0.25, 0}, {0.75, 0}, 0.1, 0.05);
         }},
        {"mitred corners of a sharp triangle",
         [] {
             // The triangle's tip at (6, 0) is very sharp, so the mitres there reach far beyond
             // the walls' ends.
             const API_Guid a = Wall({0, 0}, {6, 0}, 0.5, 0.25);
             const API_Guid b = Wall({6, 0}, {0, 1}, 0.5, 0.25);
             const API_Guid c = Wall({0, 1}, {0, 0}, 0.5, 0.25);
             sim::Model::SetMitre(a, b, true);
             sim::Model::SetMitre(b, c, true);
         }},
        {"a curved wall between two straight ones",
         [] {
             Wall({0, 0}, {3, 0});
             sim::Build::WallSpec spec;
             spec.begC = {3, 0};
             spec.endC = {3, 3};
             spec.thickness = 0.25;
             spec.offset = 0.125;
             // arcAngle bends the middle wall. Its ends still meet the straight walls at (3, 0)
             // and (3, 3).
             spec.arcAngle = 1.2;
             sim::Build::Wall(spec);
             Wall({3, 3}, {0, 3});
         }},
        {"walls with leaning sides at a corner and a T",
         [] {
             sim::Build::WallSpec spec;
             spec.begC = {0, 0};
             spec.endC = {4, 0};
             spec.thickness = 0.3;
             spec.offset = 0.15;
             // The slant angles differ from the upright value of π/2, so the first wall leans one
             // way and the second, at 1.8, leans the other. The T wall ends at y = 0.15, the first
             // wall's half thickness.
             spec.slantAlpha = 1.3;
             spec.slantBeta = 1.3;
             sim::Build::Wall(spec);
             spec.begC = {4, 0};
             spec.endC = {4, 3};
             spec.slantAlpha = 1.8;
             spec.slantBeta = 1.8;
             sim::Build::Wall(spec);
             Wall({2, 2}, {2, 0.15});
         }},
        {"a grid of rooms whose walls step up and down in height and base",
         [] {
             int k = 0;
             auto stepped = [&k](API_Coord from, API_Coord to) {
                 sim::Build::WallSpec spec;
                 spec.begC = from;
                 spec.endC = to;
                 spec.thickness = 0.25;
                 spec.offset = 0.125;
                 // k cycles the heights through 2.5, 3.0 and 3.5 and the bases through 0 and 0.25,
                 // so neighbouring walls seldom share a top or a base.
                 spec.height = 2.5 + 0.5 * (k % 3);
                 spec.bottomOffset = 0.25 * (k % 2);
                 ++k;
                 sim::Build::Wall(spec);
             };
             for (int r = 0; r <= 2; ++r)
                 for (int c = 0; c < 3; ++c)
                     stepped({4.0 * c, 3.0 * r}, {4.0 * (c + 1), 3.0 * r});
             for (int c = 0; c <= 3; ++c)
                 for (int r = 0; r < 2; ++r)
                     stepped({4.0 * c, 3.0 * (r + 1)}, {4.0 * c, 3.0 * r});
         }},
        {"a zigzag of walls shorter than they are thick",
         [] {
             API_Coord at{0, 0};
             for (int k = 0; k < 12; ++k) {
                 // Each wall moves 0.2 along x and 0.15 up or down y, so it is 0.25 long, less
                 // than its 0.3 thickness. Its ends can therefore be shaped by walls beyond its
                 // direct neighbours.
                 const API_Coord next{at.x + 0.2, k % 2 == 0 ? 0.15 : 0};
                 Wall(at, next, 0.3, 0.15);
                 at = next;
             }
         }},
    };
    for (const Arrangement& arrangement : arrangements) {
        SCOPED_TRACE(arrangement.name);
        // The fixture resets only once per test, so each arrangement resets here to start from an
        // empty story.
        sim::Reset();
        arrangement.build();
        const auto whole = sim::model::LayoutStory(0);
        ASSERT_FALSE(whole.empty());
        for (const auto& [guid, layout] : whole) {
            // Passing the guid lays out just that wall from its neighbourhood. The result must
            // describe exactly the same layout as the whole-story pass.
            const auto near = sim::model::LayoutStory(0, &guid);
            const auto it = near.find(guid);
            ASSERT_NE(it, near.end());
            EXPECT_EQ(Describe(it->second), Describe(layout))
                << "wall " << sim::Elements::Find(guid)->creationSerial;
        }
    }
}

// A query sees every change of a wall or an opening before it (whatever the
// modeller keeps between queries).
TEST_F(NeighbourhoodLayoutTest, EachQuerySeesTheChangesBeforeIt)
{
    const API_Guid a = Wall({0, 0}, {4, 0});
    const API_Guid b = Wall({4, 0}, {4, 3});
    // Returns the largest x among a's vertices, which shows how a's end is shaped.
    auto farthest = [&a] {
        double x = -HUGE_VAL;
        for (const API_Coord3D& v : OneSoundBody(a).vertices)
            x = std::max(x, v.x);
        return x;
    };
    const std::size_t plain = OneSoundBody(a).vertices.size();
    // b is 0.25 thick with offset 0.125, so its outer face lies at x = 4 + 0.125. a runs through
    // the joint to meet it.
    EXPECT_EQ(farthest(), 4.125) << "a runs to b's outer face";

    const API_Guid window = sim::Build::Window(a, 1, 1, 1, 1);
    EXPECT_GT(OneSoundBody(a).vertices.size(), plain) << "the new window cuts a";
    ASSERT_EQ(sim::Edits::Delete({window}), NoError);
    EXPECT_EQ(OneSoundBody(a).vertices.size(), plain) << "the deleted window no longer does";

    // Moving b by 3 in x puts it at x = 7, out of reach, so a ends at its own end point, 4.
    ASSERT_EQ(sim::Edits::Move({b}, {3, 0}), NoError);
    EXPECT_EQ(farthest(), 4) << "b moved away: a ends square";
    // c ends on a's end point, so a reaches c's outer face at 4.125 again.
    const API_Guid c = Wall({4, -2}, {4, 0});
    EXPECT_EQ(farthest(), 4.125) << "a new wall meets a";
    ASSERT_EQ(sim::Edits::Delete({c}), NoError);
    EXPECT_EQ(farthest(), 4) << "the deleted wall no longer does";
}

}  // namespace
