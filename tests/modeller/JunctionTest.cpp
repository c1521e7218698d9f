// Junctions between walls: trimming, shared corners, relation lists, outlines.
#include "ModellerFixture.h"

#include "ACAPI_WallRelations.h"
#include "APIdefs_Errors.h"
#include "sim/Memory.hpp"
#include "sim/Stories.hpp"

#include <array>
#include <cmath>
#include <cstring>

namespace {

using model_test::FacesInPlane;

using Guids = std::vector<API_Guid>;

void ExpectRing(const std::vector<API_Coord>& ring, const std::vector<API_Coord>& expected)
{
    ASSERT_EQ(ring.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(ring[i].x, expected[i].x, 1e-12) << "corner " << i + 1;
        EXPECT_NEAR(ring[i].y, expected[i].y, 1e-12) << "corner " << i + 1;
    }
    EXPECT_EQ(std::memcmp(&ring.front(), &ring.back(), sizeof(API_Coord)), 0) << "ring not closed";
}

bool HasVertex(const sim::MeshBody& body, const API_Coord3D& p)
{
    for (const auto& v : body.vertices)
        if (std::memcmp(&v, &p, sizeof p) == 0)
            return true;
    return false;
}

// The body's vertex within 1e-12 of p, or none.
const API_Coord3D* NearVertex(const sim::MeshBody& body, const API_Coord3D& p)
{
    for (const auto& v : body.vertices)
        if (std::fabs(v.x - p.x) <= 1e-12 && std::fabs(v.y - p.y) <= 1e-12 && std::fabs(v.z - p.z) <= 1e-12)
            return &v;
    return nullptr;
}

TEST_F(ModellerTest, LoneWallOutlineStartsAtTheBeginRightCorner)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
    {
        Relations r(wall);
        ASSERT_EQ(r.err, NoError);
        EXPECT_EQ(r.rel.nSubPolys, 1);
        EXPECT_EQ((*r.rel.pends)[0], 0);
        EXPECT_EQ((*r.rel.pends)[1], 5);
        ExpectRing(r.Ring(), {{0, -0.2}, {4, -0.2}, {4, 0.1}, {0, 0.1}});
        for (int list = 0; list < 5; ++list)
            EXPECT_TRUE(r.List(list).empty());
    }
    sim::Model::SetOutlineOrder(wall, sim::Model::OutlineOrder::Reversed);
    ExpectRing(Relations(wall).Ring(), {{0, -0.2}, {0, 0.1}, {4, 0.1}, {4, -0.2}});
    sim::Model::SetOutlineExtraCorners(wall, true);
    ExpectRing(Relations(wall).Ring(), {{0, -0.2}, {0, 0.1}, {2, 0.1}, {4, 0.1}, {4, -0.2}, {2, -0.2}});
}

TEST_F(ModellerTest, RelationHandlesAreAllReleased)
{
    const API_Guid a = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    sim::Build::Wall({4, 0}, {4, 3}, 0.3);
    sim::Build::Wall({2, 3}, {2, 0}, 0.3);
    const size_t before = sim::Memory::LiveHandles();
    {
        Relations r(a);
        EXPECT_GT(sim::Memory::LiveHandles(), before);
    }
    EXPECT_EQ(sim::Memory::LiveHandles(), before);
    EXPECT_EQ(sim::Memory::BadFrees(), 0u);
}

TEST_F(ModellerTest, RelationQueryRefusesWhatIsNotAWall)
{
    sim::Build::SlabSpec spec;
    spec.rings = {{{0, 0}, {1, 0}, {1, 1}}};
    const API_Guid slab = sim::Build::Slab(spec);
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    EXPECT_EQ(Relations(slab).err, APIERR_BADELEMENTTYPE);
    EXPECT_EQ(Relations(API_Guid{1, 2, 3, 4, 5, {6}}).err, APIERR_BADID);
#if PLIVET_HOST_VERSION >= 26
    EXPECT_EQ(ACAPI_Element_GetRelations(wall, MakeElemType(API_WallID), nullptr, 0), APIERR_BADPARS);
    API_WallRelation rel{};
    EXPECT_EQ(ACAPI_Element_GetRelations(wall, MakeElemType(API_SlabID), &rel, 0), APIERR_BADPARS);
#else
    EXPECT_EQ(ACAPI_Element_GetRelations(wall, API_WallID, nullptr, 0), APIERR_BADPARS);
#endif
}

// A: (0,0)-(4,0), B: (4,0)-(4,3), both t 0.3, o 0.1, unflipped, height 2.5.
// A's inner face y = 0.1, outer y = -0.2; B's outer face x = 4.2, inner x = 3.9.
class LCornerTest : public ModellerTest {
protected:
    void SetUp() override
    {
        ModellerTest::SetUp();
        a = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
        b = sim::Build::Wall({4, 0}, {4, 3}, 0.3, 0.1, 2.5);
    }
    API_Guid a, b;
};

TEST_F(LCornerTest, EarlierWallRunsToTheOuterFaceLaterStopsAtTheInnerFace)
{
    ExpectRing(Relations(a).Ring(), {{0, -0.2}, {4.2, -0.2}, {4.2, 0.1}, {0, 0.1}});
    ExpectRing(Relations(b).Ring(), {{4.2, 0.1}, {4.2, 3}, {3.9, 3}, {3.9, 0.1}});
    const sim::MeshBody bodyA = OneSoundBody(a);
    const sim::MeshBody bodyB = OneSoundBody(b);
    // A's end face lies in B's outer face plane, facing the same way: they merge.
    EXPECT_EQ(FacesInPlane(bodyA, {1, 0, 0}, 4.2).size(), 1u);
    EXPECT_EQ(FacesInPlane(bodyB, {1, 0, 0}, 4.2).size(), 1u);
    // B's begin face lies in A's inner face plane, facing the other way: it cuts.
    EXPECT_EQ(FacesInPlane(bodyA, {0, 1, 0}, 0.1).size(), 1u);
    EXPECT_EQ(FacesInPlane(bodyB, {0, -1, 0}, -0.1).size(), 1u);
    // The shared corner is one computed point in both walls.
    for (double z : {0.0, 2.5}) {
        const API_Coord3D* inA = NearVertex(bodyA, {4.2, 0.1, z});
        const API_Coord3D* inB = NearVertex(bodyB, {4.2, 0.1, z});
        ASSERT_NE(inA, nullptr);
        ASSERT_NE(inB, nullptr);
        EXPECT_EQ(std::memcmp(inA, inB, sizeof *inA), 0);
    }
}

TEST_F(LCornerTest, EndListsNameEachOther)
{
    Relations ra(a), rb(b);
    EXPECT_EQ(ra.List(1), Guids{b});
    EXPECT_EQ(rb.List(0), Guids{a});
    EXPECT_EQ(ra.rel.nConBegin + ra.rel.nConRefLine + ra.rel.nConSide0 + ra.rel.nConSide1, 0);
    EXPECT_EQ((*ra.rel.conEnd)[0].junction, API_WallJunction_Butt);
}

TEST_F(LCornerTest, MitreCutsBothOnTheBisectorThroughSharedCorners)
{
    sim::Model::SetMitre(a, b, true);
    ExpectRing(Relations(a).Ring(), {{0, -0.2}, {4.2, -0.2}, {3.9, 0.1}, {0, 0.1}});
    ExpectRing(Relations(b).Ring(), {{4.2, -0.2}, {4.2, 3}, {3.9, 3}, {3.9, 0.1}});
    const sim::MeshBody bodyA = OneSoundBody(a);
    const sim::MeshBody bodyB = OneSoundBody(b);
    // Both mitre corners, as computed, are vertices of both walls.
    const auto ringA = Relations(a).Ring();
    for (const API_Coord& c : {ringA[1], ringA[2]})
        for (double z : {0.0, 2.5}) {
            EXPECT_TRUE(HasVertex(bodyA, {c.x, c.y, z}));
            EXPECT_TRUE(HasVertex(bodyB, {c.x, c.y, z}));
        }
    EXPECT_TRUE(FacesInPlane(bodyA, {1, 0, 0}, 4.2).empty());
}

TEST_F(ModellerTest, CornerSharedByTwoSkewWallsIsBitIdentical)
{
    // Numbers that do not round well: the shared corner must still be one value.
    const API_Guid a = sim::Build::Wall({0.1, 0.7}, {3.3, 1.9}, 0.27, 0.11, 2.6);
    const API_Guid b = sim::Build::Wall({3.3, 1.9}, {2.2, 5.3}, 0.31, 0.05, 2.6);
    Relations ra(a), rb(b);
    const auto ringA = ra.Ring(), ringB = rb.Ring();
    int shared = 0;
    for (const auto& p : ringA)
        for (const auto& q : ringB)
            shared += std::memcmp(&p, &q, sizeof p) == 0 ? 1 : 0;
    EXPECT_GE(shared, 1);
    OneSoundBody(a);
    OneSoundBody(b);
}

// W: (0,0)-(4,0), t 0.3, o 0.1: faces y = -0.2 (side 0) and y = 0.1 (side 1).
class TJunctionTest : public ModellerTest {
protected:
    void SetUp() override
    {
        ModellerTest::SetUp();
        w = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
    }
    API_Guid w;
};

TEST_F(TJunctionTest, ButtingWallStopsAtTheNearFace)
{
    const struct {
        const char* name;
        API_Coord beg, end;
        double faceY, capNy;
        int list;     // the one list of W that names it
        int endList;  // of the butting wall
    } cases[] = {
        {"from side 0, end on the reference line", {2, -3}, {2, 0}, -0.2, 1, 2, 1},
        {"from side 0, end on the face", {2, -3}, {2, -0.2}, -0.2, 1, 3, 1},
        {"from side 1, begin inside the wall", {2, 0.05}, {2, 3}, 0.1, -1, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const API_Guid n = sim::Build::Wall(c.beg, c.end, 0.2, 0.1, 2.5);
        const sim::MeshBody body = OneSoundBody(n);
        // The cut-back end face lies in W's face plane and faces into W.
        EXPECT_EQ(FacesInPlane(body, {0, c.capNy, 0}, c.capNy * c.faceY).size(), 1u);
        Relations rw(w), rn(n);
        for (int list = 0; list < 5; ++list)
            EXPECT_EQ(rw.List(list), list == c.list ? Guids{n} : Guids{}) << "list " << list;
        EXPECT_EQ(rn.List(c.endList), Guids{w});
        // W itself is untouched.
        ExpectRing(rw.Ring(), {{0, -0.2}, {4, -0.2}, {4, 0.1}, {0, 0.1}});
        sim::Elements::Change(n)->deleted = true;
    }
}

TEST_F(TJunctionTest, SkewButtingWallEndFaceLiesInTheFacePlane)
{
    const API_Guid n = sim::Build::Wall({1, -3}, {2, 0}, 0.2, 0.1, 2.5);
    Relations rn(n);
    const auto ring = rn.Ring();
    EXPECT_NEAR(ring[1].y, -0.2, 1e-12);  // end-right
    EXPECT_NEAR(ring[2].y, -0.2, 1e-12);  // end-left
    EXPECT_EQ(FacesInPlane(OneSoundBody(n), {0, 1, 0}, -0.2).size(), 1u);
}

TEST_F(ModellerTest, InLineWallsRunOnAndACrossingWallIsCutInTwo)
{
    const API_Guid a = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
    const API_Guid inLine = sim::Build::Wall({4, 0}, {6, 0}, 0.3, 0.1, 2.5);
    const API_Guid crossing = sim::Build::Wall({1, -2}, {1, 2}, 0.2, 0.1, 2.5);
    Relations ra(a), rl(inLine), rc(crossing);
    EXPECT_EQ(ra.List(1), Guids{inLine});
    EXPECT_EQ(rl.List(0), Guids{a});
    EXPECT_EQ((*ra.rel.conEnd)[0].junction, API_WallJunction_InLine);
    EXPECT_EQ(ra.List(2), Guids{crossing});
    EXPECT_EQ(rc.List(2), Guids{a});
    ExpectRing(ra.Ring(), {{0, -0.2}, {4, -0.2}, {4, 0.1}, {0, 0.1}});
    ExpectRing(rl.Ring(), {{4, -0.2}, {6, -0.2}, {6, 0.1}, {4, 0.1}});
    // The later wall gives way where the earlier one passes: a ring per piece,
    // along the wall, each from its begin-right corner (x = 1.1).
    ASSERT_EQ(rc.rel.nSubPolys, 2);
    ASSERT_EQ((*rc.rel.pends)[1], 5);
    ASSERT_EQ((*rc.rel.pends)[2], 10);
    const API_Coord expected[] = {{1.1, -2}, {1.1, -0.2}, {0.9, -0.2}, {0.9, -2}, {1.1, -2},
                                  {1.1, 0.1}, {1.1, 2},   {0.9, 2},    {0.9, 0.1}, {1.1, 0.1}};
    for (Int32 i = 0; i < 10; ++i) {
        EXPECT_NEAR((*rc.rel.coords)[i + 1].x, expected[i].x, 1e-12) << "corner " << i + 1;
        EXPECT_NEAR((*rc.rel.coords)[i + 1].y, expected[i].y, 1e-12) << "corner " << i + 1;
    }
    EXPECT_NEAR(model_test::SignedVolume(OneSoundBody(crossing)), 0.2 * (4 - 0.3) * 2.5, 1e-12);
}

TEST_F(ModellerTest, WallsOnOtherStoriesDoNotMeet)
{
    sim::Stories::Define(0, {0.0, 3.0});
    const API_Guid a = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    sim::Build::WallSpec spec;
    spec.begC = {4, 0};
    spec.endC = {4, 3};
    spec.story = 1;
    sim::Build::Wall(spec);
    EXPECT_TRUE(Relations(a).List(1).empty());
}

TEST_F(ModellerTest, MovingAWallAwayDropsItFromTheLists)
{
    const API_Guid a = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    const API_Guid b = sim::Build::Wall({4, 0}, {4, 3}, 0.3);
    EXPECT_EQ(Relations(a).List(1), Guids{b});
    sim::Elements::Change(b)->record.wall.begC = {5, 1};
    EXPECT_TRUE(Relations(a).List(1).empty());
}

TEST_F(ModellerTest, RelationListsCanBeOverridden)
{
    const API_Guid a = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    const API_Guid b = sim::Build::Wall({4, 0}, {4, 3}, 0.3);
    sim::Model::OverrideRelationList(a, 3, {b, b});
    Relations r(a);
    EXPECT_EQ(r.List(1), Guids{b});
    EXPECT_EQ(r.List(3), (Guids{b, b}));
}

// The plan outline and the mesh describe the same solid: every outline corner
// is a vertex at the base and the top, and the base faces cover the outline.
TEST_F(ModellerTest, PlanOutlineAgreesWithTheMesh)
{
    const API_Guid a = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
    const API_Guid b = sim::Build::Wall({4, 0}, {4, 3}, 0.3, 0.1, 2.5);
    const API_Guid c = sim::Build::Wall({2, 3}, {2, 0}, 0.2, 0.1, 2.5);
    const API_Guid d = sim::Build::Wall({0.3, 0.2}, {1.1, 2.9}, 0.25, 0.0, 2.5);
    sim::Build::Window(a, 2.5, 1, 1, 1);
    for (const API_Guid& wall : {a, b, c, d}) {
        Relations r(wall);
        const sim::MeshBody body = OneSoundBody(wall);
        auto ring = r.Ring();
        ring.pop_back();
        double outlineArea = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const auto& p = ring[i];
            const auto& q = ring[(i + 1) % ring.size()];
            outlineArea += (p.x * q.y - q.x * p.y) / 2;
            EXPECT_TRUE(HasVertex(body, {p.x, p.y, 0}));
            EXPECT_TRUE(HasVertex(body, {p.x, p.y, 2.5}));
        }
        double baseArea = 0;
        for (const auto& face : FacesInPlane(body, {0, 0, -1}, 0))
            for (size_t i = 0; i < face.loops[0].size(); ++i) {
                const auto& p = face.loops[0][i];
                const auto& q = face.loops[0][(i + 1) % face.loops[0].size()];
                baseArea -= (p.x * q.y - q.x * p.y) / 2;  // seen from below
            }
        EXPECT_NEAR(std::fabs(outlineArea), baseArea, 1e-9);
        EXPECT_NEAR(model_test::SignedVolume(body), baseArea * 2.5 - (wall == a ? 0.3 * 1 * 1 : 0), 1e-9);
    }
}

// ---- walls of different heights ----------------------------------------------

// An L corner of walls 0.3 thick on centred reference lines: `low` (0,0)-(4,0),
// 3 m high, drawn first; `tall` (4,-0.15)-(4,3), 3.5 m high, begins on low's
// outer face line. Below 3 m low runs to tall's outer face x = 4.15 and tall
// stops at low's inner face y = 0.15; above, tall keeps its own box.
class StepTest : public ModellerTest {
protected:
    void SetUp() override
    {
        ModellerTest::SetUp();
        low = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.15, 3);
        tall = sim::Build::Wall({4, -0.15}, {4, 3}, 0.3, 0.15, 3.5);
    }
    API_Guid low, tall;
};

TEST_F(StepTest, TallerWallRunsOverTheCornerAboveTheLowerOne)
{
    const sim::MeshBody body = OneSoundBody(tall);
    EXPECT_NEAR(model_test::SignedVolume(body), 0.3 * (2.85 * 3 + 3.15 * 0.5), 1e-12);
    // Over low's end it faces down, on low's top; its begin face stands on it.
    const auto step = FacesInPlane(body, {0, 0, -1}, -3);
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(PointSet(step[0].loops[0]), PointSet({{3.85, -0.15, 3}, {4.15, -0.15, 3}, {4.15, 0.15, 3}, {3.85, 0.15, 3}}));
    const auto begin = FacesInPlane(body, {0, -1, 0}, 0.15);
    ASSERT_EQ(begin.size(), 1u);
    EXPECT_EQ(PointSet(begin[0].loops[0]),
              PointSet({{3.85, -0.15, 3}, {4.15, -0.15, 3}, {4.15, -0.15, 3.5}, {3.85, -0.15, 3.5}}));
    // The outer face is one face up the whole height, wider above 3 m.
    const auto outer = FacesInPlane(body, {1, 0, 0}, 4.15);
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0].loops[0].size(), 6u);
    // The relation record outlines its plan at the base.
    ExpectRing(Relations(tall).Ring(), {{4.15, 0.15}, {4.15, 3}, {3.85, 3}, {3.85, 0.15}});
    ExpectRing(Relations(low).Ring(), {{0, -0.15}, {4.15, -0.15}, {4.15, 0.15}, {0, 0.15}});
    EXPECT_NEAR(model_test::SignedVolume(OneSoundBody(low)), 0.3 * 4.15 * 3, 1e-12);
}

// Openings of the taller wall near the corner, where its plan steps at 3 m:
// (position along its reference line, width, height, sill) and the volume
// they take, worked out per tier: below 3 m the wall spans s in [0.3, 3.15],
// above it s in [0, 3.15].
struct StepOpeningCase {
    const char* name;
    std::array<double, 4> opening;
    double cut;  // volume
};

const StepOpeningCase kStepOpenings[] = {
    {"window across the step, over the corner", {0.1, 0.5, 0.8, 2.5}, 0.3 * (0.3 * 0.5 + 0.5 * 0.3)},
    {"window whose head is the step", {0.1, 0.5, 1, 2}, 0.3 * 0.3 * 1},
    {"window standing on the step", {0.1, 0.5, 0.3, 3}, 0.3 * 0.5 * 0.3},
    {"opening of the whole height", {0.2, 0.3, 3.5, 0}, 0.3 * (0.2 * 3 + 0.3 * 0.5)},
    {"opening from the step to the top", {0.1, 0.5, 0.5, 3}, 0.3 * 0.5 * 0.5},
    {"door away from the corner", {1, 1, 2.1, 0}, 0.3 * 1 * 2.1},
    {"window away from the corner, across the step height", {1, 1, 1, 2.5}, 0.3 * 1 * 1},
};

TEST_F(StepTest, OpeningsAtTheStepKeepTheBodyClosed)
{
    const double whole = 0.3 * (2.85 * 3 + 3.15 * 0.5);
    for (const StepOpeningCase& c : kStepOpenings) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        SetUp();
        sim::Build::Opening(tall, c.opening[0], c.opening[1], c.opening[2], c.opening[3]);
        const sim::MeshBody body = OneSoundBody(tall);
        EXPECT_NEAR(model_test::SignedVolume(body), whole - c.cut, 1e-12);
        EXPECT_NEAR(model_test::UnionVolume({body}), whole - c.cut, 1e-9);
        EXPECT_NEAR(model_test::UnionVolume({body, OneSoundBody(low)}), whole - c.cut + 0.3 * 4.15 * 3, 1e-9);
    }
}

TEST_F(ModellerTest, SlantedWallsOfDifferentHeightsMeetInClosedBodies)
{
    for (double height : {2.5, 3.5}) {
        SCOPED_TRACE(height);
        sim::Reset();
        sim::Build::WallSpec a, b;
        a.endC = b.begC = {4, 0};
        b.endC = {4, 3};
        a.thickness = b.thickness = 0.4;
        a.offset = b.offset = 0.2;
        a.height = 3;
        b.height = height;
        a.slantAlpha = std::atan2(1.0, 0.05);  // side 0, the outer face, leans in
        b.slantBeta = std::atan2(1.0, 0.03);   // side 1, the inner face, leans in
        const API_Guid wa = sim::Build::Wall(a), wb = sim::Build::Wall(b);
        for (const API_Guid& wall : {wa, wb})
            EXPECT_GT(model_test::SignedVolume(OneSoundBody(wall)), 0);
    }
}

}  // namespace
