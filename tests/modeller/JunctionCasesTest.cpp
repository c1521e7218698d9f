// Walls meeting as they do in real buildings: corners at every turn, walls
// touching without meeting at reference points, three and four walls at one
// point, each also with walls of different heights and bottom offsets. Each
// case is checked by the mesh invariants (with the extent bound), by volumes
// in every height band between the walls' bases and tops (no two bodies
// overlap; together they cover every wall's box, the band between its faces
// along its reference line) and by the relation lists each wall gets.
#include "ModellerFixture.h"

#include "ACAPI_WallRelations.h"
#include "support/test_bodies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

using Drawn = sim::Build::WallSpec;

API_Guid Build(const Drawn& d) { return sim::Build::Wall(d); }

// The wall's box: the band between its faces along its reference line.
sim::MeshBody BoxOf(const Drawn& d)
{
    const double len = std::hypot(d.endC.x - d.begC.x, d.endC.y - d.begC.y);
    const API_Coord n{-(d.endC.y - d.begC.y) / len, (d.endC.x - d.begC.x) / len};
    const double lo = -(d.thickness - d.offset), hi = d.offset;
    auto at = [&](const API_Coord& p, double t) { return API_Coord{p.x + n.x * t, p.y + n.y * t}; };
    return model_test::Prism({{at(d.begC, lo), at(d.endC, lo), at(d.endC, hi), at(d.begC, hi)}}, d.bottomOffset,
                             d.bottomOffset + d.height);
}

class JunctionCasesTest : public ModellerTest {
protected:
    std::vector<API_Guid> Draw(const std::vector<Drawn>& walls)
    {
        std::vector<API_Guid> guids;
        for (const Drawn& d : walls)
            guids.push_back(Build(d));
        return guids;
    }

    // Sound bodies that, in every band between the walls' bases and tops,
    // do not overlap and leave no part of any box uncovered.
    void ExpectTiled(const std::vector<Drawn>& drawn, const std::vector<API_Guid>& walls)
    {
        std::vector<sim::MeshBody> bodies;
        std::vector<sim::MeshBody> both;
        std::vector<double> levels;
        for (size_t i = 0; i < walls.size(); ++i) {
            bodies.push_back(OneSoundBody(walls[i]));
            both.push_back(BoxOf(drawn[i]));
            levels.push_back(drawn[i].bottomOffset);
            levels.push_back(drawn[i].bottomOffset + drawn[i].height);
        }
        both.insert(both.end(), bodies.begin(), bodies.end());
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        for (size_t k = 0; k + 1 < levels.size(); ++k) {
            const double za = levels[k], zb = levels[k + 1];
            SCOPED_TRACE(testing::Message() << "between heights " << za << " and " << zb);
            double sum = 0;
            for (const sim::MeshBody& body : bodies)
                sum += model_test::UnionVolume({body}, za, zb);
            const double together = model_test::UnionVolume(bodies, za, zb);
            EXPECT_NEAR(sum, together, 1e-6) << "bodies overlap";
            EXPECT_NEAR(model_test::UnionVolume(both, za, zb), together, 1e-6) << "part of a wall's box is missing";
        }
    }
};

// Heights and bottom offsets of the walls of a case: the first wall takes
// the first of each pair, every other wall the second, plus, in a
// staircase, a step per wall.
struct HeightCase {
    const char* name;
    double height[2];
    double bottom[2];
    double heightStep = 0, bottomStep = 0;
};

const HeightCase kHeights[] = {
    {"heights 3 and 3", {3, 3}, {0, 0}},
    {"heights 3 and 3.5", {3, 3.5}, {0, 0}},
    {"heights 3.5 and 3", {3.5, 3}, {0, 0}},
    {"bottom offsets 0 and 1", {3, 3}, {0, 1}},
    {"bottom offsets 1 and 0", {3, 3}, {1, 0}},
};

const HeightCase kStaircases[] = {
    {"heights rising by 0.5 per wall", {3, 3}, {0, 0}, 0.5, 0},
    {"heights falling by 0.5 per wall", {5, 5}, {0, 0}, -0.5, 0},
    {"bottom offsets rising by 0.5 per wall", {3, 3}, {0, 0}, 0, 0.5},
};

std::vector<Drawn> WithHeights(std::vector<Drawn> walls, const HeightCase& h)
{
    for (size_t i = 0; i < walls.size(); ++i) {
        const size_t which = std::min<size_t>(i, 1);
        walls[i].height = h.height[which] + h.heightStep * double(i);
        walls[i].bottomOffset = h.bottom[which] + h.bottomStep * double(i);
    }
    return walls;
}

// ---- corners at every turn ----------------------------------------------------

// A runs 6 m along x to the origin, B leaves it for 4 m turned by `turn`
// (left when positive); both 0.3 thick. (Turned far back, B ends inside A.)
std::vector<Drawn> Corner(double turn, double offset)
{
    Drawn a, b;
    a.begC = {-6, 0};
    a.endC = b.begC = {0, 0};
    b.endC = {4 * std::cos(turn), 4 * std::sin(turn)};
    a.offset = b.offset = offset;
    return {a, b};
}

struct TurnCase {
    double degrees;
    API_WallJunctionKind kind;  // for centred reference lines
};

// A butt joint keeps within 0.3 m of the ends from 53.13 to 126.87 degrees
// (tan(turn / 2) between 1/2 and 2), a mitre up to 126.87; beyond, the
// earlier wall ends square.
const TurnCase kTurns[] = {
    {0, API_WallJunction_InLine},         {5e-5, API_WallJunction_InLine},   {0.006, API_WallJunction_Mitre},
    {0.5, API_WallJunction_Mitre},
    {2, API_WallJunction_Mitre},          {10, API_WallJunction_Mitre},       {30, API_WallJunction_Mitre},
    {45, API_WallJunction_Mitre},         {53, API_WallJunction_Mitre},       {54, API_WallJunction_Butt},
    {90, API_WallJunction_Butt},          {120, API_WallJunction_Butt},       {126, API_WallJunction_Butt},
    {127, API_WallJunction_Butt},         {135, API_WallJunction_Butt},       {150, API_WallJunction_Butt},
    {170, API_WallJunction_Butt},         {178, API_WallJunction_Butt},       {179, API_WallJunction_Butt},
};

// The five relation lists of the wall: the walls and their junction kinds.
using Listing = std::vector<std::pair<API_Guid, Int32>>;
std::array<Listing, 5> ListsOf(const API_Guid& wall)
{
    const Relations r(wall);
    EXPECT_EQ(r.err, NoError);
    std::array<Listing, 5> lists;
    for (int l = 0; l < 5; ++l)
        lists[size_t(l)] = r.Items(l);
    return lists;
}

constexpr Int32 kInLine = API_WallJunction_InLine, kButt = API_WallJunction_Butt, kT = API_WallJunction_T,
                kCross = API_WallJunction_Cross;

Int32 KindAt(const API_Guid& wall, int list, const API_Guid& other)
{
    const auto lists = ListsOf(wall);
    for (const auto& [guid, kind] : lists[size_t(list)])
        if (guid == other)
            return kind;
    return 0;
}

TEST_F(JunctionCasesTest, CornersAtEveryTurnTileWithoutOverlapOrGap)
{
    for (const HeightCase& h : kHeights)
        for (const TurnCase& c : kTurns)
            for (double side : {1.0, -1.0})
                for (double offset : {0.15, 0.1}) {
                    SCOPED_TRACE(testing::Message() << c.degrees << " degrees " << (side > 0 ? "left" : "right")
                                                    << ", offset " << offset << ", " << h.name);
                    sim::Reset();
                    const auto drawn = WithHeights(Corner(side * c.degrees * kDeg, offset), h);
                    const auto walls = Draw(drawn);
                    ExpectTiled(drawn, walls);
                    if (offset == 0.15) {
                        EXPECT_EQ(KindAt(walls[0], 1, walls[1]), c.kind);
                        EXPECT_EQ(KindAt(walls[1], 0, walls[0]), c.kind);
                    }
                }
}

TEST_F(JunctionCasesTest, MitreAskedForKeepsWithinTheBoundOrGivesWay)
{
    for (const HeightCase& h : kHeights)
        for (double degrees : {30.0, 90.0, 120.0, 150.0}) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees, " << h.name);
            sim::Reset();
            const auto drawn = WithHeights(Corner(degrees * kDeg, 0.15), h);
            const auto walls = Draw(drawn);
            sim::Model::SetMitre(walls[0], walls[1], true);
            ExpectTiled(drawn, walls);
            EXPECT_EQ(KindAt(walls[0], 1, walls[1]),
                      degrees < 126.87 ? API_WallJunction_Mitre : API_WallJunction_Butt);
        }
}

TEST_F(JunctionCasesTest, WallFoldedBackOverAnotherIsNotTrimmed)
{
    // Parallel walls never trim each other: drawn back over the first, the
    // second overlaps it as drawn, and both keep their boxes.
    const auto drawn = Corner(180 * kDeg, 0.15);
    const auto walls = Draw(drawn);
    EXPECT_NEAR(model_test::SignedVolume(OneSoundBody(walls[0])), 6 * 0.3 * 3, 1e-9);
    EXPECT_NEAR(model_test::SignedVolume(OneSoundBody(walls[1])), 4 * 0.3 * 3, 1e-9);
    EXPECT_EQ(ListsOf(walls[0])[1], (Listing{{walls[1], kButt}}));
    EXPECT_EQ(ListsOf(walls[1])[0], (Listing{{walls[0], kButt}}));
}

// ---- every kind of meeting ------------------------------------------------------


// One wall's expected listing: (list, the other wall's index, junction kind).
struct Listed {
    int list;
    size_t other;
    Int32 kind;
};

struct MeetingCase {
    const char* name;
    std::vector<Drawn> walls;
    std::vector<std::vector<Listed>> lists;  // per wall, in list order
};

Drawn At(API_Coord beg, API_Coord end, double thickness = 0.3, double height = 3, double bottom = 0)
{
    Drawn d;
    d.begC = beg;
    d.endC = end;
    d.thickness = thickness;
    d.offset = thickness / 2;
    d.height = height;
    d.bottomOffset = bottom;
    return d;
}

API_Coord Polar(double degrees, double r) { return {r * std::cos(degrees * kDeg), r * std::sin(degrees * kDeg)}; }

const MeetingCase kMeetings[] = {
    {"L corner", {At({0, 0}, {4, 0}), At({4, 0}, {4, 3})}, {{{1, 1, kButt}}, {{0, 0, kButt}}}},
    {"in line", {At({0, 0}, {4, 0}), At({4, 0}, {8, 0})}, {{{1, 1, kInLine}}, {{0, 0, kInLine}}}},
    {"T ending on the reference line",
     {At({0, 0}, {6, 0}), At({3, -3}, {3, 0})},
     {{{2, 1, kT}}, {{1, 0, kT}}}},
    {"T ending on side 0's face",
     {At({0, 0}, {6, 0}), At({3, -3}, {3, -0.15})},
     {{{3, 1, kT}}, {{1, 0, kT}}}},
    {"T from side 1 beginning inside the wall",
     {At({0, 0}, {6, 0}), At({3, 0.05}, {3, 3})},
     {{{4, 1, kT}}, {{0, 0, kT}}}},
    {"crossing", {At({0, 0}, {6, 0}), At({3, -3}, {3, 3})}, {{{2, 1, kCross}}, {{2, 0, kCross}}}},
    {"ending on the face at the other's end",
     {At({0, 0}, {4, 0}), At({4, -3}, {4, -0.15}, 0.2)},
     {{{1, 1, kButt}}, {{1, 0, kButt}}}},
    {"ending across the other's end face",
     {At({0, 0}, {4, 0}), At({6, 2}, {4, 0.1}, 0.2)},
     {{{1, 1, kButt}}, {{1, 0, kButt}}}},
    {"standing on the other's top", {At({0, 0}, {4, 0}), At({4, 0}, {4, 3}, 0.3, 3, 3)}, {{}, {}}},
    {"heights overlapping in part",
     {At({0, 0}, {4, 0}), At({4, 0}, {4, 3}, 0.3, 3, 2)},
     {{{1, 1, kButt}}, {{0, 0, kButt}}}},
    {"T at a corner",
     {At({0, 0}, {4, 0}), At({4, 0}, {4, 3}), At({4, 0}, {8, 0})},
     {{{1, 1, kT}, {1, 2, kInLine}}, {{0, 0, kT}, {0, 2, kT}}, {{0, 0, kInLine}, {0, 1, kT}}}},
    {"cross of four",
     {At({-4, 0}, {0, 0}), At({0, 0}, {4, 0}), At({0, 0}, {0, 4}), At({0, -4}, {0, 0})},
     {{{1, 1, kInLine}, {1, 2, kT}, {1, 3, kT}},
      {{0, 0, kInLine}, {0, 2, kT}, {0, 3, kT}},
      {{0, 0, kT}, {0, 1, kT}, {0, 3, kInLine}},
      {{1, 0, kT}, {1, 1, kT}, {1, 2, kInLine}}}},
    {"Y",
     {At({0, 0}, Polar(90, 4)), At({0, 0}, Polar(210, 4)), At({0, 0}, Polar(330, 4))},
     {{{0, 1, kButt}, {0, 2, kButt}}, {{0, 0, kButt}, {0, 2, kButt}}, {{0, 0, kButt}, {0, 1, kButt}}}},
    {"three walls at one point, none in line",
     {At({0, 0}, Polar(0, 4)), At({0, 0}, Polar(100, 4)), At({0, 0}, Polar(225, 4))},
     {{{0, 1, kButt}, {0, 2, kButt}}, {{0, 0, kButt}, {0, 2, kButt}}, {{0, 0, kButt}, {0, 1, kButt}}}},
};

// A curved wall meets others at its ends: it is listed there, and neither
// wall is trimmed.
TEST_F(JunctionCasesTest, CurvedWallIsListedAtItsEndsUntrimmed)
{
    sim::Build::WallSpec arc;
    arc.begC = {4, 0};
    arc.endC = {0, 4};
    arc.arcAngle = 3.14159265358979323846 / 2;
    arc.offset = 0.15;
    const API_Guid curved = sim::Build::Wall(arc);
    const API_Guid inLine = Build(At({4, -3}, {4, 0}));  // along the arc's tangent at begC
    const API_Guid across = Build(At({0, 4}, {0, 7}));  // on from endC, turning off the tangent
    EXPECT_EQ(ListsOf(curved)[0], (Listing{{inLine, kInLine}}));
    EXPECT_EQ(ListsOf(curved)[1], (Listing{{across, kButt}}));
    EXPECT_EQ(ListsOf(inLine)[1], (Listing{{curved, kInLine}}));
    EXPECT_EQ(ListsOf(across)[0], (Listing{{curved, kButt}}));
    // The straight walls keep their square ends.
    EXPECT_NEAR(model_test::SignedVolume(OneSoundBody(inLine)), 0.3 * 3 * 3, 1e-9);
    EXPECT_NEAR(model_test::SignedVolume(OneSoundBody(across)), 0.3 * 3 * 3, 1e-9);
}

// The case with the heights and bottom offsets of every height case when
// all its walls stand 3 m high on their story, else as drawn. The walls
// share height in every case, so the lists stay the same.
std::vector<std::pair<std::string, std::vector<Drawn>>> Variants(const MeetingCase& c)
{
    const bool plain = std::all_of(c.walls.begin(), c.walls.end(),
                                   [](const Drawn& d) { return d.height == 3 && d.bottomOffset == 0; });
    if (!plain)
        return {{"as drawn", c.walls}};
    std::vector<std::pair<std::string, std::vector<Drawn>>> variants;
    for (const HeightCase& h : kHeights)
        variants.emplace_back(h.name, WithHeights(c.walls, h));
    if (c.walls.size() > 2)
        for (const HeightCase& h : kStaircases)
            variants.emplace_back(h.name, WithHeights(c.walls, h));
    return variants;
}

TEST_F(JunctionCasesTest, EveryMeetingIsListedWhereItMeetsAndTilesTheWalls)
{
    for (const MeetingCase& c : kMeetings)
        for (const auto& [variant, drawn] : Variants(c)) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << variant);
            sim::Reset();
            const auto walls = Draw(drawn);
            for (size_t i = 0; i < walls.size(); ++i) {
                std::array<Listing, 5> expected;
                for (const Listed& l : c.lists[i])
                    expected[size_t(l.list)].emplace_back(walls[l.other], l.kind);
                EXPECT_EQ(ListsOf(walls[i]), expected) << "wall " << i;
            }
            ExpectTiled(drawn, walls);
        }
}

}  // namespace
