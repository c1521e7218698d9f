// Wall sections: the wall's model cut by the host parallel to its faces.
#include "WallFixture.h"

#include "support/model_mesh_checks.h"

#include "APIdefs_Errors.h"
#include "sim/Attributes.hpp"
#include "sim/Elements.hpp"
#include "sim/Report.hpp"
#include "sim/Solids.hpp"
#include "sim/Undo.hpp"

namespace wall_test {
namespace {

using zarvo::FaceLocalFrame;
using zarvo::ProjectAlignedFrame;
using zarvo::Section_Query_Position;
using zarvo::WallLocalFrame;

// Also no host object (body, morph body) may be left alive.
class SectionTest : public WallTest {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        objectsBefore = sim::Memory::LiveObjects();
    }
    void TearDown() override
    {
        EXPECT_EQ(sim::Memory::LiveObjects(), objectsBefore) << "a section left host objects behind";
        WallTest::TearDown();
    }

    // A 4 m wall east from (1, 2), 0.3 thick with its reference line 0.1 from
    // side 1, 3 high, of three skins from side 1: 0.05, core 0.2, 0.05; a window
    // 1 .. 2 m from begC, 0.9 .. 2.1 high.
    static API_Guid SectionWall(bool flipped, bool window = true)
    {
        sim::Attributes::AddComposite(3, "three skins", {{0, 0.05}, {APICWallComp_Core, 0.2}, {0, 0.05}});
        sim::Build::WallSpec s;
        s.begC = {1, 2};
        s.endC = {5, 2};
        s.thickness = 0.3;
        s.offset = 0.1;
        s.height = 3;
        s.flipped = flipped;
        s.structure = API_CompositeStructure;
        s.composite = 3;
        const API_Guid guid = sim::Build::Wall(s);
        if (window)
            sim::Build::Window(guid, 1, 1, 1.2, 0.9);
        return guid;
    }

    // Where the cut lies across the frame: the y of the section's vertices.
    static double CutY(const zarvo::Wall& wall)
    {
        EXPECT_FALSE(wall.faceVertices.empty());
        double y = 0;
        for (const auto& polygon : wall.faceVertices)
            for (const auto& contour : polygon)
                for (const ZV_Vertex3D& v : contour) {
                    y = v.y;
                    EXPECT_NEAR(v.y, wall.faceVertices[0][0][0].y, 1e-12) << "the cut is flat";
                }
        return y;
    }

    std::size_t objectsBefore = 0;
};

struct SectionCase {
    const char* name;
    bool flipped;
    zarvo::Wall_Query_Mode mode;
    Section_Query_Position position;
    double distance;
    double cutY;     // in the query frame
    double xFrom;    // the wall's extent along the section
    double holeFrom; // the window's left edge along it
    bool rightSide;
};

// Read for the flipped wall: side 1 at y = -0.1, side 0 at +0.2 (wall-local).
const SectionCase kSections[] = {
    {"wall-local, 4: 0.05 behind side 1", true, WallLocalFrame, zarvo::SectionBehindSide1, 0.05, -0.05, 0, 1, true},
    {"wall-local, 5: 0.05 behind the first skin", true, WallLocalFrame, zarvo::SectionBehindSide1FirstRun, 0.05, 0, 0,
     1, true},
    {"wall-local, 6: 0.05 short of the core's end", true, WallLocalFrame, zarvo::SectionAtFirstRunsEnd, 0.05, 0.1, 0,
     1, false},
    {"wall-local, 7: 0.05 behind side 0", true, WallLocalFrame, zarvo::SectionBehindSide0, 0.05, 0.15, 0, 1, false},
    // Side 1's face-local frame is turned by pi and starts at endC.
    {"face-local, 4", true, FaceLocalFrame, zarvo::SectionBehindSide1, 0.05, 0.05, 0, 2, true},
    {"face-local, 5", true, FaceLocalFrame, zarvo::SectionBehindSide1FirstRun, 0.05, 0, 0, 2, true},
    {"face-local, 6", true, FaceLocalFrame, zarvo::SectionAtFirstRunsEnd, 0.05, 0.1, 0, 1, false},
    {"face-local, 7", true, FaceLocalFrame, zarvo::SectionBehindSide0, 0.05, 0.15, 0, 1, false},
    // The project's origin: the reference line lies at y = 2, x runs 1 .. 5.
    {"project-aligned, 4", true, ProjectAlignedFrame, zarvo::SectionBehindSide1, 0.05, 1.95, 1, 2, true},
    {"project-aligned, 5 cuts like 4", true, ProjectAlignedFrame, zarvo::SectionBehindSide1FirstRun, 0.05, 1.95, 1, 2,
     true},
    {"project-aligned, 6 cuts outside side 1 by the distance", true, ProjectAlignedFrame,
     zarvo::SectionAtFirstRunsEnd, -0.05, 1.95, 1, 2, false},
    {"project-aligned, 7 likewise", true, ProjectAlignedFrame, zarvo::SectionBehindSide0, -0.05, 1.95, 1, 2, false},
    // Unflipped, the planes stay where they are for a flipped wall; side 1's
    // face-local frame then runs x from -4 to 0 before the mirror, and the box
    // still covers the whole wall.
    {"unflipped, face-local, 4", false, FaceLocalFrame, zarvo::SectionBehindSide1, 0.05, 0.05, 0, 1, false},
    {"unflipped, wall-local, 4", false, WallLocalFrame, zarvo::SectionBehindSide1, 0.15, 0.05, 0, 1, false},
};

TEST_F(SectionTest, SectionIsTheCutSurfaceWithTheWindowAsAHoleAtTheDepthOfThePosition)
{
    for (const SectionCase& c : kSections) {
        for (bool window : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (window ? ", window" : ", lone"));
            sim::Reset();
            const API_Guid guid = SectionWall(c.flipped, window);
            zarvo::Wall wall(guid);
            const std::vector<zarvo::PolyData> section = wall.GetSection(c.position, c.distance, c.mode, false);
            ASSERT_EQ(section.size(), 1u);
            EXPECT_NEAR(CutY(wall), c.cutY, 1e-12);
            const zarvo::PolyData& p = section[0];
            const auto contours = Contours(p);
            ASSERT_EQ(contours.size(), window ? 2u : 1u);
            EXPECT_RING(contours[0], Rect(c.xFrom, 0, c.xFrom + 4, 3));
            if (window) {
                EXPECT_RING(contours[1], Rect(c.holeFrom, 0.9, c.holeFrom + 1, 2.1));
            }
            EXPECT_EQ(p.offset, c.distance);
            EXPECT_EQ(p.rightSide, c.rightSide);
            EXPECT_EQ(p.wallGuid, guid);
            EXPECT_EQ(p.length, 4);
            EXPECT_EQ(p.height, 3);
            EXPECT_EQ(p.vertexAngles, std::vector<double>(p.coords.size(), 0.0));
            EXPECT_EQ(wall.lastError, NoError);
            // The box, the morph and the result stay, each made in its own step.
            EXPECT_EQ(sim::Undo::StepTitles(), (std::vector<std::string>{"morph operator", "cmd", "solid operation"}));
            EXPECT_EQ(sim::Elements::AllLive().size(), (window ? 2u : 1u) + 3u);
        }
    }
}

TEST_F(SectionTest, AtDistanceZeroTheCutIsTheFacesPlane)
{
    struct Case {
        const char* name;
        zarvo::Wall_Query_Mode mode;
        Section_Query_Position position;
        zarvo::Face_Query_Side side;
        API_Coord end;
    };
    const Case cases[] = {
        {"7 in the wall-local frame: side 0", WallLocalFrame, zarvo::SectionBehindSide0, zarvo::FaceSide0, {5, 2}},
        {"4 in the wall-local frame: side 1", WallLocalFrame, zarvo::SectionBehindSide1, zarvo::FaceSide1, {5, 2}},
        // The project-aligned section agrees with the face query in that frame.
        {"4 project-aligned, east: side 1", ProjectAlignedFrame, zarvo::SectionBehindSide1, zarvo::FaceSide1, {5, 2}},
        {"4 project-aligned, north: side 1", ProjectAlignedFrame, zarvo::SectionBehindSide1, zarvo::FaceSide1, {1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        sim::Build::WallSpec s;
        s.begC = {1, 2};
        s.endC = c.end;
        s.thickness = 0.3;
        s.offset = 0.1;
        s.flipped = true;
        const API_Guid guid = sim::Build::Wall(s);
        sim::Build::Window(guid, 1, 1, 1.2, 0.9);
        const std::vector<zarvo::PolyData> face = Face(guid, c.side, c.mode);
        zarvo::Wall wall(guid);
        const std::vector<zarvo::PolyData> section = wall.GetSection(c.position, 0, c.mode, false);
        ASSERT_EQ(face.size(), 1u);
        ASSERT_EQ(section.size(), 1u);
        const auto faceContours = Contours(face[0]);
        const auto sectionContours = Contours(section[0]);
        ASSERT_EQ(sectionContours.size(), faceContours.size());
        for (std::size_t i = 0; i < faceContours.size(); ++i)
            EXPECT_RING(sectionContours[i], faceContours[i]);
    }
}

TEST_F(SectionTest, RefusedSubtractionShowsOneAlertAndGivesAnEmptySection)
{
    const API_Guid guid = SectionWall(true);
    zarvo::Wall wall(guid);
    sim::Faults::Fail("ACAPI_Element_SolidOperation_Create", APIERR_NOTSUPPORTED);
    EXPECT_TRUE(wall.GetSection(zarvo::SectionBehindSide1, 0.05, WallLocalFrame, false).empty());
    EXPECT_EQ(sim::Report::AlertCount(), 1u);
    ASSERT_FALSE(sim::Report::Lines().empty());
    EXPECT_EQ(sim::Report::Lines().back().text, "APIERR_NOTSUPPORTED");
    EXPECT_EQ(wall.lastError, APIERR_NOTSUPPORTED);
    EXPECT_TRUE(wall.faceVertices.empty());
    // The box and the morph stay; the refused step leaves nothing.
    EXPECT_EQ(sim::Elements::AllLive().size(), 4u);
    EXPECT_EQ(sim::Undo::StepTitles(), (std::vector<std::string>{"morph operator", "cmd"}));
}

TEST_F(SectionTest, WallOfSeveralBodiesIsCutInItsFirstBodyOnly)
{
    // One body per skin, the first at side 1: a cut there is found, a cut
    // near side 0 meets only bodies that are not cut.
    for (auto [position, found] : {std::pair<Section_Query_Position, bool>{zarvo::SectionBehindSide1, true},
                                   {zarvo::SectionBehindSide0, false}}) {
        SCOPED_TRACE(position);
        sim::Reset();
        const API_Guid guid = SectionWall(true);
        sim::Solid::SetWallBodyPerSkin(guid, true);
        zarvo::Wall wall(guid);
        const std::vector<zarvo::PolyData> section = wall.GetSection(position, 0.02, WallLocalFrame, false);
        EXPECT_EQ(section.size(), found ? 1u : 0u);
        if (found) {
            const auto contours = Contours(section[0]);
            ASSERT_EQ(contours.size(), 2u);
            EXPECT_RING(contours[0], Rect(0, 0, 4, 3));
        }
        EXPECT_EQ(sim::Undo::StepTitles(),
                  (std::vector<std::string>{"morph operator", "cmd", "cmd", "cmd", "solid operation"}));
        // The window, the wall, the box, three morphs and one result.
        const std::vector<API_Guid> live = sim::Elements::AllLive();
        ASSERT_EQ(live.size(), 7u);
        // The morphs of the second and third skins stay whole.
        EXPECT_NEAR(model_test::SignedVolume(model_test::ReadThroughApi(live[4]).at(0)), 0.2 * (12 - 1.2), 1e-9);
        EXPECT_NEAR(model_test::SignedVolume(model_test::ReadThroughApi(live[5]).at(0)), 0.05 * (12 - 1.2), 1e-9);
        const double firstLeft = found ? 0.03 : 0.05;
        EXPECT_NEAR(model_test::SignedVolume(model_test::ReadThroughApi(live[6]).at(0)), firstLeft * (12 - 1.2), 1e-9);
    }
}

TEST_F(SectionTest, WallModelWithoutBodiesGivesNothingAndCreatesNothing)
{
    const API_Guid guid = SectionWall(true);
    {
        // No query yet: positions 0 to 3 find no model to cut.
        zarvo::Wall wall(guid);
        sim::Journal::Clear();
        EXPECT_TRUE(wall.GetSection(zarvo::SectionOnCurrentModel0, 0, WallLocalFrame, false).empty());
        EXPECT_FALSE(sim::Journal::Called("ACAPI_Body_Create"));
    }
    sim::Model::InjectBodies(guid, {});
    zarvo::Wall wall(guid);
    EXPECT_TRUE(wall.GetSection(zarvo::SectionBehindSide1, 0.05, WallLocalFrame, false).empty());
    EXPECT_FALSE(sim::Journal::Called("ACAPI_Body_Create"));
    EXPECT_FALSE(sim::Journal::Called("ACAPI_Element_SolidOperation_Create"));
    EXPECT_EQ(sim::Elements::AllLive().size(), 2u);
}

TEST_F(SectionTest, MissingRunsCountAsNothing)
{
    // A basic wall has no runs: 5 cuts like 4, 6 at the side-1 face moved back by the distance.
    sim::Build::WallSpec s;
    s.begC = {1, 2};
    s.endC = {5, 2};
    s.offset = 0.1;
    s.flipped = true;
    struct Case {
        Section_Query_Position position;
        double distance;
        double cutY;
    };
    for (const Case& c : {Case{zarvo::SectionBehindSide1FirstRun, 0.05, -0.05},
                          Case{zarvo::SectionAtFirstRunsEnd, -0.05, -0.05}}) {
        SCOPED_TRACE(c.position);
        sim::Reset();
        zarvo::Wall wall(sim::Build::Wall(s));
        ASSERT_EQ(wall.GetSection(c.position, c.distance, WallLocalFrame, false).size(), 1u);
        EXPECT_NEAR(CutY(wall), c.cutY, 1e-12);
    }
    // One run that is not core: 6 ends at that run.
    sim::Reset();
    sim::Attributes::AddComposite(4, "one skin", {{0, 0.3}});
    s.structure = API_CompositeStructure;
    s.composite = 4;
    zarvo::Wall wall(sim::Build::Wall(s));
    ASSERT_EQ(wall.GetSection(zarvo::SectionAtFirstRunsEnd, 0.05, WallLocalFrame, false).size(), 1u);
    EXPECT_NEAR(CutY(wall), 0.15, 1e-12);
}

TEST_F(SectionTest, AnglesFollowTheFacesVerticesAndAreZeroBeyondThem)
{
    // Positions 0 to 3 cut the model of the last query, at side0Distance +
    // distance, with the angles the wall object holds.
    const API_Guid guid = SectionWall(true);
    zarvo::Wall wall(guid);
    wall.GetFace(zarvo::FaceSide0, WallLocalFrame, false);
    wall.connectingAngles = {0.5, -0.25};
    const auto section = wall.GetSection(zarvo::SectionOnCurrentModel2, -0.05, WallLocalFrame, true);
    ASSERT_EQ(section.size(), 1u);
    EXPECT_NEAR(CutY(wall), 0.15, 1e-12);
    std::vector<double> expected(section[0].coords.size(), 0.0);
    expected[0] = 0.5;
    expected[1] = -0.25;
    EXPECT_EQ(section[0].vertexAngles, expected);
    EXPECT_FALSE(section[0].rightSide);
    ASSERT_EQ(Contours(section[0]).size(), 2u);
}

TEST_F(SectionTest, PointDistanceFromALine)
{
    struct Case {
        double x1, y1, x2, y2, px, py, distance;
    };
    for (const Case& c : {Case{0, 0, 1, 0, 0, 1, 1}, Case{0, 0, 1, 0, 5, 0, 0}, Case{0, 0, 1, 0, 3, -2, 2},
                          Case{1, 1, 1, 1, 4, 5, 5}, Case{0, 0, 3, 4, 4, -3, 5}}) {
        EXPECT_NEAR(zarvo::Wall::PointDistFromLine(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.distance, 1e-12);
    }
    zarvo::Wall wall(SectionWall(false));
    const zarvo::WallFace face{{{ZV_Vertex3D(0, 0, 0), ZV_Vertex3D(1, 0, 0)}}};
    EXPECT_TRUE(wall.CalcHoleStats({ZV_Vertex3D(0, 0, 0)}, face).empty());
    EXPECT_TRUE(wall.CalcHoleStats({}, {}).empty());
}

}  // namespace
}  // namespace wall_test
