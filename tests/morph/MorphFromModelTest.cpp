// Morph elements made from an element model's bodies.
#include "MorphFixture.h"

#include "ACAPI_Undo.h"
#include "APIdefs_Errors.h"
#include "sim/Elements.hpp"

#include <stdexcept>

namespace morph_test {
namespace {

using model_test::Cuboid;
using model_test::Prism;

// It throws instead of returning null so that callers can bind a reference; gtest reports the
// exception as a failure of the test.
const sim::Solid::MorphShape& Shape(const API_Guid& morph)
{
    const sim::Solid::MorphShape* shape = sim::Solid::FindMorph(morph);
    if (shape == nullptr)
        throw std::runtime_error("no morph");
    return *shape;
}

TEST_F(MorphTest, ModelWithoutBodiesMakesNoMorphAndNoHostCall)
{
    const ZV_Element3D model = Model({});
    // The journal is cleared after the model is built, so that only the host calls of
    // CreateMorphFromThis are checked.
    sim::Journal::Clear();
    EXPECT_TRUE(model.CreateMorphFromThis().empty());
    EXPECT_TRUE(sim::Journal::Entries().empty());
}

TEST_F(MorphTest, EachBodyBecomesAMorphWithTheBodyAndItsMatrix)
{
    sim::MeshBody first = Cuboid({0, 0, 0}, {1, 1, 1});
    // tmx[3] is the x translation; the 5 must reach the first morph unchanged.
    first.tranmat.tmx[3] = 5;
    const sim::MeshBody second = Cuboid({2, 0, 0}, {3, 2, 1});
    const ZV_Element3D model = Model({first, second});
    const std::vector<API_Guid> morphs = model.CreateMorphFromThis();
    ASSERT_EQ(morphs.size(), 2u);
    // With no command open, each body gets an undo step of its own, titled "cmd".
    EXPECT_EQ(sim::Undo::StepTitles(), (std::vector<std::string>{"cmd", "cmd"}));
    const std::vector<sim::MeshBody> read = model_test::ReadThroughApi(morphs[0]);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].tranmat.tmx[3], 5);
    // The second cuboid is 1 x 2 x 1, giving a volume of 2.
    EXPECT_NEAR(model_test::SignedVolume(model_test::ReadThroughApi(morphs[1]).at(0)), 2, 1e-12);
    for (const API_Guid& morph : morphs) {
        const sim::Solid::MorphShape& shape = Shape(morph);
        EXPECT_EQ(model_test::FaultText(shape.body), "");
        EXPECT_EQ(shape.materials, std::vector<Int32>(6, 1)) << "material 1 on every polygon";
    }
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(MorphTest, FailedCreationIsShownAndItsGuidStillReturned)
{
    const ZV_Element3D model = Model({Cuboid({0, 0, 0}, {1, 1, 1}), Cuboid({2, 0, 0}, {3, 1, 1})});
    // The trailing 2 makes only the second Element_Create call fail, so the first morph is made
    // and the second is not.
    sim::Faults::Fail("ACAPI_Element_Create", APIERR_BADPARS, 2);
    const std::vector<API_Guid> morphs = model.CreateMorphFromThis();
    ASSERT_EQ(morphs.size(), 2u);
    EXPECT_NE(sim::Elements::Find(morphs[0]), nullptr);
    // A failed morph still takes a place in the result, so the result keeps one entry per body.
    EXPECT_EQ(morphs[1], APINULLGuid) << "the morph defaults carry no GUID";
    EXPECT_EQ(Alerts(), std::vector<std::string>{"APIERR_BADPARS"});
}

TEST_F(MorphTest, CommandRefusedByTheHostAppendsNoGuid)
{
    struct Case {
        const char* name;
        bool nested;  // inside a host command while the library's state is 0
    };
    // There are two ways the host can refuse the command: an injected APIERR_NESTING on one call,
    // or a host command already open while the library state is 0.
    const Case cases[] = {{"refused outright", false}, {"nested in a host command", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        const ZV_Element3D model = Model({Cuboid({0, 0, 0}, {1, 1, 1}), Cuboid({2, 0, 0}, {3, 1, 1})});
        const std::size_t elements = sim::Elements::AllLive().size();
        // The vector starts with one null GUID so that the checks see the call's result replace
        // it.
        std::vector<API_Guid> morphs{APINULLGuid};
        if (c.nested) {
            ASSERT_EQ(ACAPI_CallUndoableCommand("outer",
                                                [&] {
                                                    morphs = model.CreateMorphFromThis();
                                                    return NoError;
                                                }),
                      NoError);
        } else {
            // Only the second body's command is refused: the first morph is kept.
            sim::Faults::Fail("ACAPI_CallUndoableCommand", APIERR_NESTING, 2);
            morphs = model.CreateMorphFromThis();
        }
        // When nested, every command is refused and nothing is appended; otherwise only the first
        // body's morph comes back.
        EXPECT_EQ(morphs.size(), c.nested ? 0u : 1u);
        for (const API_Guid& morph : morphs)
            EXPECT_NE(sim::Elements::Find(morph), nullptr);
        // Exactly the returned morphs were added as elements, and the refused command raised no
        // alert.
        EXPECT_EQ(sim::Elements::AllLive().size(), elements + morphs.size());
        EXPECT_TRUE(Alerts().empty());
    }
}

TEST_F(MorphTest, HostRefusingDefaultsOrABodyEndsWithAnAlertAndAnException)
{
    struct Case {
        const char* name;
        const char* function;
        const char* alert;
        const char* what;
    };
    const Case cases[] = {
        {"no defaults", "ACAPI_Element_GetDefaults", "ACAPI_Element_GetDefaults (morph)", "APIERR_BADELEMENTTYPE"},
        {"no body", "ACAPI_Body_Create", "bodyData == nullptr", "NoError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        const ZV_Element3D model = Model({Cuboid({0, 0, 0}, {1, 1, 1}), Cuboid({2, 0, 0}, {3, 1, 1})});
        const std::size_t elements = sim::Elements::AllLive().size();
        // The second body fails: the first morph stays.
        sim::Faults::Fail(c.function, APIERR_BADELEMENTTYPE, 2);
        try {
            model.CreateMorphFromThis();
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.what);
        }
        EXPECT_EQ(Alerts(), std::vector<std::string>{c.alert});
        // One morph, the first body's, remains after the exception.
        EXPECT_EQ(sim::Elements::AllLive().size(), elements + 1);
    }
}

TEST_F(MorphTest, PolygonWithAHoleKeepsItsLoopsAndEdgesRunBackwardsArePassedNegated)
{
    // A frame: the rebuilt morph numbers everything as the host did, so its
    // polygons hold the same signed edge lists (contour, 0, hole).
    const sim::MeshBody frame =
        Prism({{{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {{1, 0.5}, {1, 1.5}, {2, 1.5}, {2, 0.5}}}, 0, 1);
    const ZV_Element3D model = Model({frame});
    const std::vector<API_Guid> morphs = model.CreateMorphFromThis();
    ASSERT_EQ(morphs.size(), 1u);
    const sim::MeshBody& built = Shape(morphs[0]).body;
    // Equal pedges means the vertex and edge numbering is kept, and so is each sign: a negative
    // entry is an edge walked from vert2 to vert1.
    EXPECT_EQ(built.pedges, frame.pedges);
    ASSERT_EQ(built.polygons.size(), frame.polygons.size());
    EXPECT_EQ(model_test::FaultText(built), "");

    // The top face (the last polygon): its list in the debug log.
    const sim::MeshBody::Polygon& top = frame.polygons.back();
    std::string line = "Created edges: ";
    // fpedg and lpedg are 1-based and inclusive, hence k - 1; each entry is followed by a tab.
    for (Int32 k = top.fpedg; k <= top.lpedg; ++k)
        line += std::to_string(frame.pedges[std::size_t(k - 1)]) + "\t";
    // Searching with the trailing newline checks that the logged line ends right after the top
    // polygon's last entry.
    EXPECT_NE(sim::DebugLog::Text().find(line + "\n"), std::string::npos) << line;
}

TEST_F(MorphTest, NearlyEqualVerticesAreOne)
{
    // The third edge ends at a vertex 0.5 mm from the first: it gets the first one's identifier.
    sim::MeshBody triangle;
    // The fourth vertex lies sqrt(0.0004² + 0.0003² + 0.0002²) ≈ 0.00054 m from vertex 1, close
    // enough to be merged with it.
    triangle.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.0004, 0.0003, 0.0002}};
    // Edge 3 runs from vertex 3 to vertex 4, which after merging becomes 3 to 1, closing the loop
    // 1-2-3.
    triangle.edges = {{1, 2}, {2, 3}, {3, 4}};
    triangle.vectors = {{0, 0, 1}};
    triangle.pedges = {1, 2, 3};
    triangle.polygons = {{1, 1, 3}};
    const std::vector<API_Guid> morphs = Model({triangle}).CreateMorphFromThis();
    ASSERT_EQ(morphs.size(), 1u);
    const sim::MeshBody& built = Shape(morphs[0]).body;
    ASSERT_EQ(built.edges.size(), 3u);
    EXPECT_EQ(built.edges[2].vert1, 3);
    EXPECT_EQ(built.edges[2].vert2, 1);
    ASSERT_EQ(built.polygons.size(), 1u) << "the loop closes";
    EXPECT_EQ(built.pedges, (std::vector<Int32>{1, 2, 3}));
}

TEST_F(MorphTest, NormalReadNegatedIsAddedAndAPolygonWithoutEdgesIsNotPassed)
{
    sim::MeshBody body;
    body.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    body.edges = {{1, 2}, {2, 3}, {3, 1}};
    body.vectors = {{0, 0, 1}};
    // The same triangle walked backwards, its normal number negated; a
    // polygon of one vertex; a polygon without references.
    body.pedges = {-3, -2, -1, 2};
    // The fields are iVect, fpedg and lpedg: the second polygon uses only pedge 4, and the third
    // has fpedg 2 past lpedg 1, so it covers an empty range.
    body.polygons = {{-1, 1, 3}, {1, 4, 4}, {1, 2, 1}};
    sim::Journal::Clear();
    const std::vector<API_Guid> morphs = Model({body}).CreateMorphFromThis();
    ASSERT_EQ(morphs.size(), 1u);
    const sim::MeshBody& built = Shape(morphs[0]).body;
    // The negated reference -1 adds a new vector (0, 0, -1) as number 2, and the triangle then
    // refers to it with a positive 2.
    ASSERT_EQ(built.vectors.size(), 2u);
    EXPECT_EQ(built.vectors[1].z, -1);
    ASSERT_EQ(built.polygons.size(), 1u);
    EXPECT_EQ(built.polygons[0].iVect, 2);
    EXPECT_EQ(built.pedges, (std::vector<Int32>{-3, -2, -1}));
    EXPECT_EQ(sim::Journal::Count("ACAPI_Body_AddPolygon"), 1u);
    // Only the triangle is passed on, yet two normals are added: the body's own one and its
    // negation.
    EXPECT_EQ(sim::Journal::Count("ACAPI_Body_AddPolyNormal"), 2u);
    // Every polygon is logged, also those not passed.
    const std::string& log = sim::DebugLog::Text();
    std::size_t lines = 0;
    // Each search starts one character past the previous hit, so every "Created edges: " line is
    // counted once.
    for (std::size_t at = log.find("Created edges: "); at != std::string::npos; at = log.find("Created edges: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u);
}

TEST_F(MorphTest, InsideAnOpenCommandMorphsAreCreatedWithoutStepsOfTheirOwn)
{
    const ZV_Element3D model = Model({Cuboid({0, 0, 0}, {1, 1, 1}), Cuboid({2, 0, 0}, {3, 1, 1})});
    std::vector<API_Guid> morphs;
    ASSERT_EQ(ACAPI_CallUndoableCommand("outer",
                                        [&] {
                                            // State 1 lets the morphs be made inside the outer
                                            // command, so no "cmd" steps show up.
                                            const zarvo::ContextGuard guard(1);
                                            morphs = model.CreateMorphFromThis();
                                            return NoError;
                                        }),
              NoError);
    EXPECT_EQ(morphs.size(), 2u);
    EXPECT_EQ(sim::Undo::StepTitles(), std::vector<std::string>{"outer"});
}

TEST_F(MorphTest, WallModelMovedIntoItsFrameBecomesTheSameSolidThere)
{
    // Taking the arguments in the order used by OpeningTest, the wall runs 4 m from (1, 2) with
    // thickness 0.3 and height 3, and the window is 1 m wide and 1.2 m high, so the expected
    // volume is 0.3 * (4 * 3 - 1.2).
    const API_Guid wall = sim::Build::Wall({1, 2}, {5, 2}, 0.3, 0.1, 3);
    sim::Build::Window(wall, 1, 1, 1.2, 0.9);
    ZV_Element3D model(ToGs(wall));
    // The move of (-1, -2, 0) brings the wall's begin point to the origin, so its lowest x should
    // be 0.
    model.Move(-1, -2, 0);
    const std::vector<API_Guid> morphs = model.CreateMorphFromThis();
    ASSERT_EQ(morphs.size(), 1u);
    const sim::MeshBody built = model_test::ReadThroughApi(morphs[0]).at(0);
    EXPECT_EQ(model_test::FaultText(built), "");
    EXPECT_NEAR(model_test::SignedVolume(built), 0.3 * (4 * 3 - 1.2), 1e-9);
    double lowX = 1e9;
    for (const API_Coord3D& v : built.vertices)
        lowX = std::min(lowX, v.x);
    EXPECT_NEAR(lowX, 0, 1e-12) << "the mesh carries the move";
}

}  // namespace
}  // namespace morph_test
