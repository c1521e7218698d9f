// The element 3D model reader over the simulated host's 3D access: bodies
// and items as the host numbers them, failures, the debug log, the copy rule,
// and numbers outside the lists.
#include "geometry/3d/Element3D.h"
#include "geometry/3d/ModelStorage.h"
#include "utils/FixedText.h"

#include "APIdefs_Errors.h"
#include "sim/Builder.hpp"
#include "sim/Journal.hpp"
#include "sim/Model.hpp"
#include "sim/Report.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Copies an API_Guid's raw bytes into a GS::Guid; ApiGuid below copies the other way.
GS::Guid ToGs(const API_Guid& g)
{
    GS::Guid out;
    std::memcpy(out.Bytes(), &g, sizeof g);
    return out;
}

// A unit square in the plane z = 0 as one polygon, plus a spare vector.
sim::MeshBody Square(double z = 0)
{
    // Edges and edge references number from 1: edge 1 joins vertices 1 and 2, and the polygon {1,
    // 1, 4} uses normal 1 and references 1 through 4; vectors 2 and 3 belong to no polygon.
    sim::MeshBody b;
    b.vertices = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
    b.edges = {{1, 2}, {2, 3}, {3, 4}, {4, 1}};
    b.vectors = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    b.pedges = {1, 2, 3, 4};
    b.polygons = {{1, 1, 4}};
    return b;
}

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        sim::DebugLog::Clear();
    }
    void TearDown() override { sim::Reset(); }

    // An element whose model is the given bodies.
    static GS::Guid Injected(std::vector<sim::MeshBody> bodies)
    {
        // Each call builds a new morph element in the simulated host whose 3D model is exactly
        // these bodies.
        return ToGs(sim::Build::ElementWithBodies(API_MorphID, std::move(bodies)));
    }
    static API_Guid ApiGuid(const GS::Guid& g)
    {
        // Byte copy back to API_Guid, the form the simulator's fault hooks take.
        API_Guid out;
        std::memcpy(&out, g.Bytes(), sizeof out);
        return out;
    }
    // Plane through (0, 0, z) with normal (0, 0, nz); nz = -1 gives the same plane facing down.
    static ZV_Plane PlaneZ(double z, double nz = 1) { return ZV_Plane(ZV_Vector3D(0, 0, nz), ZV_Vertex3D(0, 0, z)); }
};

TEST_F(ReaderTest, ReadsEveryBodyWithItsListsAndMatrix)
{
    sim::MeshBody second = Square(2);
    // tmx[11] is the z translation of the 3 by 4 matrix, as ReferenceDump applies it.
    second.tranmat.tmx[11] = 5;
    const ZV_Element3D model(Injected({Square(), second}));
    ASSERT_EQ(model.GetBodies().size(), 2u);
    const ZV_Body3D& b = model.GetBodies()[1];
    EXPECT_EQ(b.GetVertices().size(), 4u);
    EXPECT_EQ(b.GetEdges().size(), 4u);
    EXPECT_EQ(b.GetNormals().size(), 3u);
    ASSERT_EQ(b.GetPolygons().size(), 1u);
    EXPECT_EQ(b.GetTranMat().tmx[11], 5);
    // The matrix is kept but not applied: the second body's vertices stay at z = 2, not 7.
    EXPECT_EQ(b.GetVertices()[2].z, 2);
    // Only the second body lies in z = 2; the first lies in z = 0.
    EXPECT_EQ(model.GetPolygonsInPlane(PlaneZ(2)).size(), 1u);
    EXPECT_EQ(model.GetPolygonVerticesInPlane(PlaneZ(0)).size(), 1u);
    // The square's normal (0, 0, 1) is opposite to this plane's, so nothing matches.
    EXPECT_TRUE(model.GetPolygonsInPlane(PlaneZ(0, -1)).empty());  // faces the other way
}

TEST_F(ReaderTest, FailedInfoQueryGivesAnEmptyModelAndLogsTheErrorName)
{
    const GS::Guid e = Injected({Square()});
    // The element's info query fails before any body is read.
    sim::Faults::Fail(sim::Model::kGet3DInfo, APIERR_GENERAL);
    const ZV_Element3D model(e);
    EXPECT_TRUE(model.GetBodies().empty());
    EXPECT_TRUE(model.GetPolygonsInPlane(PlaneZ(0)).empty());
    EXPECT_TRUE(model.GetPolygonVerticesInPlane(PlaneZ(0)).empty());
    // The debug log holds the error's name and nothing else.
    EXPECT_EQ(sim::DebugLog::Text(), "APIERR_GENERAL");
}

TEST_F(ReaderTest, NoBodiesWhenTheFirstBodyComesAfterTheLast)
{
    // An element without bodies gives an empty body range; that is no error, so nothing is logged.
    const ZV_Element3D model(Injected({}));
    EXPECT_TRUE(model.GetBodies().empty());
    EXPECT_EQ(sim::DebugLog::Text(), "");
}

TEST_F(ReaderTest, BodyErrorsSkipOrStop)
{
    const struct {
        const char* name;
        GSErrCode err;
        std::vector<double> zs;  // of the bodies read
    } cases[] = {
        {"deleted body is skipped", APIERR_DELETED, {0, 2}},
        {"other error stops", APIERR_GENERAL, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GS::Guid e = Injected({Square(0), Square(1), Square(2)});
        // Body 2 of three fails with the case's error; the bodies are told apart by their z.
        sim::Model::FailComponent(ApiGuid(e), 2, API_BodyID, 0, c.err);
        const ZV_Element3D model(e);
        // A deleted body is left out and reading goes on; any other error ends the body list and
        // keeps the bodies read before it.
        ASSERT_EQ(model.GetBodies().size(), c.zs.size());
        for (size_t i = 0; i < c.zs.size(); ++i)
            EXPECT_EQ(model.GetBodies()[i].GetVertices()[0].z, c.zs[i]);
        // Faults are cleared so that the next case's new element reads cleanly.
        sim::Model::ClearComponentFaults();
    }
}

TEST_F(ReaderTest, ItemErrorKeepsTheItemEndsTheBodyAndDecidesLikeABodyError)
{
    const struct {
        const char* name;
        API_3DTypeID kind;
        Int32 number;
        GSErrCode err;
        bool fill;
        size_t bodies;
        size_t vertices, edges, normals, polygons;  // of the first body
    } cases[] = {
        {"vertex 3 fails", API_VertID, 3, APIERR_GENERAL, true, 1, 3, 0, 0, 0},
        {"edge 2 fails, record left from edge 1", API_EdgeID, 2, APIERR_GENERAL, false, 1, 4, 2, 0, 0},
        {"vector 1 deleted", API_VectID, 1, APIERR_DELETED, true, 2, 4, 4, 1, 0},
        {"polygon 1 fails", API_PgonID, 1, APIERR_GENERAL, true, 1, 4, 4, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GS::Guid e = Injected({Square(0), Square(1)});
        // An item of the given kind and number fails in body 1; fill says whether the host writes
        // a record for it, and without fill the record keeps what the previous item left.
        sim::Model::FailComponent(ApiGuid(e), 1, c.kind, c.number, c.err, c.fill);
        const ZV_Element3D model(e);
        // Items are read as vertices, edges, normals, then polygons; the failed item is kept, the
        // rest of that body is not read, and the error then decides as a body error does, e.g.
        // "vector 1 deleted" keeps 4 vertices, 4 edges and the one failed normal, and still reads
        // the second body.
        ASSERT_EQ(model.GetBodies().size(), c.bodies);
        const ZV_Body3D& b = model.GetBodies()[0];
        EXPECT_EQ(b.GetVertices().size(), c.vertices);
        EXPECT_EQ(b.GetEdges().size(), c.edges);
        EXPECT_EQ(b.GetNormals().size(), c.normals);
        EXPECT_EQ(b.GetPolygons().size(), c.polygons);
        sim::Model::ClearComponentFaults();
    }
}

TEST_F(ReaderTest, StaleEdgeRecordIsACopyOfTheLastEdge)
{
    const GS::Guid e = Injected({Square()});
    // Edge 2 fails without fill, so its record still holds what edge 1 wrote.
    sim::Model::FailComponent(ApiGuid(e), 1, API_EdgeID, 2, APIERR_GENERAL);
    const ZV_Element3D model(e);
    const auto& edges = model.GetBodies()[0].GetEdges();
    ASSERT_EQ(edges.size(), 2u);
    // The stale record matches edge 1 at both ends.
    EXPECT_EQ(edges[1].startPoint.x, edges[0].startPoint.x);
    EXPECT_EQ(edges[1].endPoint.x, edges[0].endPoint.x);
}

TEST_F(ReaderTest, SignedReferencesBuildTheRingAndTheLoops)
{
    sim::MeshBody b;
    // Vertex i sits at x = i, so each x names its vertex: edge k runs from x = 2k - 1 to x = 2k.
    for (int i = 1; i <= 22; ++i)
        b.vertices.push_back({double(i), 0, 0});
    for (int i = 0; i < 11; ++i)  // edge k runs from vertex 2k-1 to vertex 2k
        b.edges.push_back({2 * i + 1, 2 * i + 2});
    b.vectors = {{0, 0, 1}};
    // A positive reference uses the edge as stored, a negative one reversed, and 0 separates one
    // loop from the next.
    b.pedges = {5, -7, 0, 9, 10, -11};
    b.polygons = {{1, 1, 6}};
    const ZV_Element3D model(Injected({b}));
    const auto& polygon = model.GetBodies()[0].GetPolygons().at(0);
    // One ring entry per reference, separators included, each an edge and whether it runs
    // reversed; a reversed entry still holds the edge as stored, so -7 shows start x 13.
    const auto ring = polygon.GetDirectedEdges();
    ASSERT_EQ(ring.size(), 6u);
    const struct {
        bool separator;
        double startX;
        bool reversed;
    } expected[] = {{false, 9, false}, {false, 13, true}, {true, 0, false},
                    {false, 17, false}, {false, 19, false}, {false, 21, true}};
    for (size_t i = 0; i < ring.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ring[i].first.IsSeparator(), expected[i].separator);
        EXPECT_EQ(ring[i].second, expected[i].reversed);
        if (!expected[i].separator) {
            EXPECT_EQ(ring[i].first.startPoint.x, expected[i].startX);
        }
    }
    // Each loop lists the point where each edge is entered: the start of a forward edge, the end
    // of a reversed one, as the expected values trace.
    const auto& loops = polygon.GetAllVertices();
    ASSERT_EQ(loops.size(), 2u);
    ASSERT_EQ(loops[0].size(), 2u);
    EXPECT_EQ(loops[0][0].x, 9);   // start of edge 5
    EXPECT_EQ(loops[0][1].x, 14);  // end of edge 7
    ASSERT_EQ(loops[1].size(), 3u);
    EXPECT_EQ(loops[1][0].x, 17);  // start of edge 9
    EXPECT_EQ(loops[1][1].x, 19);  // start of edge 10
    EXPECT_EQ(loops[1][2].x, 22);  // end of edge 11
}

TEST_F(ReaderTest, NegativeNormalNumberNegatesTheVector)
{
    sim::MeshBody b = Square();
    b.vectors[2] = {0.6, 0, 0.8};
    b.polygons[0].iVect = -3;
    const ZV_Element3D model(Injected({b}));
    const ZV_Body3D& body = model.GetBodies()[0];
    const auto& normal = body.GetPolygons().at(0).GetNormal();
    // The polygon's normal is vector 3 negated, while the body's normal list keeps the vector as
    // read.
    EXPECT_EQ(normal.x, -0.6);
    EXPECT_EQ(normal.z, -0.8);
    EXPECT_EQ(body.GetNormals()[2].x, 0.6);
}

TEST_F(ReaderTest, MatrixIsLoggedAppliedButNotApplied)
{
    sim::MeshBody b = Square();
    // tmx[3] is the x translation.
    b.tranmat.tmx[3] = 10;
    const ZV_Element3D model(Injected({b}));
    // In the model vertex 2 keeps x = 1.
    EXPECT_EQ(model.GetBodies()[0].GetVertices()[1].x, 1);
    const std::string& log = sim::DebugLog::Text();
    // The log writes the points moved, vertex 1 at x = 10 and vertex 2 at 11; rfind from position
    // 0 checks that the log starts with this text.
    EXPECT_EQ(log.rfind(" Vertice Indexes:\n1: { 10.000000, 0.000000, 0.000000},\n2: { 11.000000, 0.000000, ", 0), 0u)
        << log;
    // No edges are dumped: the edge header is followed directly by the normals.
    EXPECT_NE(log.find("\n Edge Indexes:\n Normal V Indexes:\n1: { 0.000000, 0.000000, 1.000000},\n"),
              std::string::npos);
    // Edge references are written in list order, then each polygon's from the last down to the
    // first.
    EXPECT_NE(log.find("\n Poly Edge Refs: 1 2 3 4 \n Poly Refs:\n1\n4\t3\t2\t1\t\n"), std::string::npos);
}

// The dump of a body as std::to_string writes its numbers.
std::string ReferenceDump(const sim::MeshBody& b)
{
    // Builds the expected log: vertices moved by the row-major 3 by 4 matrix, normals as read, all
    // references in order, then each polygon's references walked from lpedg down to fpedg.
    const double* t = b.tranmat.tmx;
    const auto point = [](std::size_t i, double x, double y, double z) {
        return std::to_string(i) + ": { " + std::to_string(x) + ", " + std::to_string(y) + ", " +
               std::to_string(z) + "},\n";
    };
    std::string text = " Vertice Indexes:\n";
    for (std::size_t i = 0; i < b.vertices.size(); ++i) {
        const API_Coord3D& v = b.vertices[i];
        // Row r of the matrix is tmx[4r] to tmx[4r + 3]; with tmx[3] = 10 the vertex (1, 0, 0)
        // becomes (11, 0, 0).
        text += point(i + 1, t[0] * v.x + t[1] * v.y + t[2] * v.z + t[3], t[4] * v.x + t[5] * v.y + t[6] * v.z + t[7],
                      t[8] * v.x + t[9] * v.y + t[10] * v.z + t[11]);
    }
    text += "\n Edge Indexes:\n Normal V Indexes:\n";
    for (std::size_t i = 0; i < b.vectors.size(); ++i)
        text += point(i + 1, b.vectors[i].x, b.vectors[i].y, b.vectors[i].z);
    text += "\n Poly Edge Refs: ";
    for (Int32 r : b.pedges)
        text += std::to_string(r) + " ";
    text += "\n Poly Refs:\n";
    for (std::size_t i = 0; i < b.polygons.size(); ++i) {
        text += std::to_string(i + 1) + "\n";
        // When fpedg exceeds lpedg, nothing is written for the polygon but its number line.
        for (Int32 k = b.polygons[i].lpedg; k >= b.polygons[i].fpedg; --k)
            text += std::to_string(b.pedges[std::size_t(k - 1)]) + "\t";
        text += "\n";
    }
    return text;
}

// Numbers at the edges of what the dump writes: the longest doubles, signed
// zeros, infinities, the widest integers.
TEST_F(ReaderTest, DumpIsWhatStdToStringWrites)
{
    sim::MeshBody odd = Square();
    // The largest double, a negative zero, and a value too small for six decimals.
    odd.vertices[0] = {1.7976931348623157e308, -0.0, -1e-7};
    odd.vertices[1] = {-HUGE_VAL, 18014398509481984.0 /* 2^54 */, 123456.0000005};
    odd.vectors[1] = {std::nan(""), 1e300, -4.9e-324};
    // The widest Int32 values are written as plain integers; 0 is the separator reference.
    odd.pedges = {1, 2, 3, 4, INT_MIN, INT_MAX, -2147483647, 0};
    // The second polygon walks references 5 to 8, the third all eight with normal 3 negated.
    odd.polygons = {{1, 1, 4}, {2, 5, 8}, {-3, 1, 8}};
    sim::MeshBody moved = Square(3);
    // A huge x translation and a y scale of 1e10 push the moved coordinates to extreme values.
    moved.tranmat.tmx[3] = -1e308;
    moved.tranmat.tmx[5] = 1e10;
    for (const sim::MeshBody& b : {odd, moved}) {
        sim::DebugLog::Clear();
        const ZV_Element3D model(Injected({b}));
        EXPECT_EQ(sim::DebugLog::Text(), ReferenceDump(b));
    }
}

// The dump writes coordinates as printf's "%f" would, digit for digit.
TEST(DumpNumbers, WrittenAsPrintfFixedWrites)
{
    // 0.0078125 lies exactly halfway at the sixth decimal and %f rounds it to 0.007812; 0.0234375
    // goes up to 0.023438, the even digit.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.5, 0.0078125 /* a tie at six decimals: to even */,
                                  -0.0078125, 0.0234375, 1e-7, -1e-9, 4.9e-324, 123456.0000005, 1.0 / 3,
                                  9007199254740993.0, 18014398509481984.0 /* 2^54 */, 1e300,
                                  1.7976931348623157e308, HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan("")};
    // Any bit pattern, and values of every magnitude from 2^-40 to 2^40.
    std::mt19937_64 random(20251209);
    // Three values per round: arbitrary bit patterns with NaNs, infinities and subnormals among
    // them, a 53-bit integer scaled by 2^-93 to 2^-14, and a multiple of 1/128 between -15625 and
    // 15625, whose odd numerators all give ties at six decimals.
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
        values.push_back(std::ldexp(double(random() >> 11), int(random() % 80) - 93));
        values.push_back(double(std::int64_t(random() % 4000000) - 2000000) / 128.0);
    }
    for (double v : values) {
        std::string text;
        zarvo::AppendFixed6(text, v);
        // 400 characters hold the longest %f of a double: 309 integer digits, a sign, the point
        // and six decimals.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", v);
        // hexfloat prints a failing value's exact bits.
        ASSERT_EQ(text, expected) << std::hexfloat << v;
    }
}

TEST_F(ReaderTest, CopyReadsTheHostAgainAssignmentCopiesTheBodies)
{
    ZV_Element3D moved(Injected({Square()}));
    // Move shifts the read model one unit along x.
    moved.Move(1, 0, 0);
    const std::size_t readsBefore = sim::Journal::Count(sim::Model::kGet3DInfo);
    // Copy construction reads the element from the host again, one more info query, so the copy
    // holds the unmoved x = 0 under the same GUID.
    const ZV_Element3D copy(moved);
    EXPECT_EQ(sim::Journal::Count(sim::Model::kGet3DInfo), readsBefore + 1);
    EXPECT_EQ(copy.GetBodies()[0].GetVertices()[0].x, 0);
    EXPECT_EQ(copy.GetGuid(), moved.GetGuid());

    // A model made from empty info and component records has a null GUID.
    ZV_Element3D target(API_ElemInfo3D{}, API_Component3D{});
    EXPECT_TRUE(target.GetGuid().IsNull());
    // Copy assignment takes the bodies as they are, move included, without reading the host.
    target = moved;
    EXPECT_EQ(sim::Journal::Count(sim::Model::kGet3DInfo), readsBefore + 1);
    EXPECT_EQ(target.GetBodies()[0].GetVertices()[0].x, 1);
    const ZV_Element3D& itself = target;  // through a reference: compilers warn on a plain self-assignment
    // Self-assignment keeps the one body.
    target = itself;
    EXPECT_EQ(target.GetBodies().size(), 1u);

    // Assigning a model that is going away takes its bodies; nothing is read either.
    target = ZV_Element3D(API_ElemInfo3D{}, API_Component3D{});
    // The empty temporary's bodies and null GUID replace the ones held before.
    EXPECT_TRUE(target.GetBodies().empty());
    EXPECT_TRUE(target.GetGuid().IsNull());
    // ZV_Element3D(moved) is a copy construction and reads once; assigning the temporary adds no
    // read, so x is back to 0.
    target = ZV_Element3D(moved);
    EXPECT_EQ(sim::Journal::Count(sim::Model::kGet3DInfo), readsBefore + 2);  // the copy's read only
    EXPECT_EQ(target.GetGuid(), moved.GetGuid());
    EXPECT_EQ(target.GetBodies()[0].GetVertices()[0].x, 0);
}

TEST_F(ReaderTest, NumbersOutsideTheListsAreNotFollowed)
{
    const struct {
        const char* name;
        void (*breakIt)(sim::MeshBody&);
        size_t edges, polygons;
    } cases[] = {
        {"edge to vertex 42 ends the edge list", [](sim::MeshBody& b) { b.edges[2].vert2 = 42; }, 2, 0},
        {"edge to vertex 0 ends the edge list", [](sim::MeshBody& b) { b.edges[0].vert1 = 0; }, 0, 0},
        {"reference to edge 99", [](sim::MeshBody& b) { b.pedges[1] = 99; }, 4, 0},
        {"reference to edge INT_MIN", [](sim::MeshBody& b) { b.pedges[1] = INT_MIN; }, 4, 0},
        {"normal number 0", [](sim::MeshBody& b) { b.polygons[0].iVect = 0; }, 4, 0},
        {"normal number 4 of 3", [](sim::MeshBody& b) { b.polygons[0].iVect = -4; }, 4, 0},
        {"last reference past the list", [](sim::MeshBody& b) { b.polygons[0].lpedg = 9; }, 4, 0},
        {"first reference 0", [](sim::MeshBody& b) { b.polygons[0].fpedg = 0; }, 4, 0},
        {"first after last walks nothing", [](sim::MeshBody& b) { b.polygons[0].fpedg = 9; }, 4, 1},
    };
    // A bad vertex number ends the edge list at that edge (a bad third edge keeps 2, a bad first
    // keeps 0); a bad edge reference, normal number or reference range drops its polygon; fpedg
    // after lpedg keeps a polygon that walks no reference.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::MeshBody b = Square();
        c.breakIt(b);
        // A sound polygon on references of its own after the broken one still comes.
        b.pedges.insert(b.pedges.end(), {1, 2, 3, 4});
        // Appended references 5 to 8 repeat edges 1 to 4 for this sound polygon.
        b.polygons.push_back({1, 5, 8});
        const ZV_Element3D model(Injected({b, Square(1)}));
        ASSERT_EQ(model.GetBodies().size(), 2u);
        const ZV_Body3D& body = model.GetBodies()[0];
        EXPECT_EQ(body.GetEdges().size(), c.edges);
        // The sound polygon is read only when all four edges were, since it references each of
        // them.
        EXPECT_EQ(body.GetPolygons().size(), c.polygons + (c.edges == 4 ? 1 : 0));
        // The second body is read as usual after the broken first.
        EXPECT_EQ(model.GetBodies()[1].GetPolygons().size(), 1u);
    }
}

TEST_F(ReaderTest, WallFromTheModellerHasItsFacesInTheRecordsPlanes)
{
    // A wall along x from 0 to 4 built by the simulator's modeller, with one window cut into it.
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
    sim::Build::Window(wall, 1, 1, 1.2, 0.9);
    const ZV_Element3D model(ToGs(wall));
    ASSERT_EQ(model.GetBodies().size(), 1u);
    // The face plane that faces -y at y = -0.2.
    const ZV_Plane side0(ZV_Vector3D(0, -1, 0), ZV_Vertex3D(0, -0.2, 0));
    const auto loops = model.GetPolygonVerticesInPlane(side0);
    ASSERT_EQ(loops.size(), 1u);
    // One polygon lies in that plane, and its loops are the face and the hole.
    ASSERT_EQ(loops[0].size(), 2u);  // the face and the window's hole, each closed
    EXPECT_EQ(loops[0][0].size(), 5u);
    EXPECT_EQ(loops[0][1].size(), 5u);
}

// Every number a model holds, in one list: points with their homogeneous
// form, edges, each polygon's loops, normal and ring, the bodies' normals.
std::vector<double> Numbers(const ZV_Element3D& model)
{
    // Flattens a model into doubles in a fixed order, so that memcmp can compare two models bit
    // for bit, telling -0.0 from 0.0 and matching NaNs of equal bits.
    std::vector<double> out;
    const auto point = [&](const ZV_Vertex3D& v) {
        out.insert(out.end(), {v.x, v.y, v.z, v.homogeneous[0], v.homogeneous[1], v.homogeneous[2],
                               v.homogeneous[3]});
    };
    const auto edge = [&](const ZV_Edge3D& e) {
        point(e.startPoint);
        point(e.endPoint);
        out.push_back(e.IsSeparator() ? 1 : 0);
    };
    for (const ZV_Body3D& body : model.GetBodies()) {
        for (const auto& v : body.GetVertices())
            point(v);
        for (const auto& e : body.GetEdges())
            edge(e);
        for (const auto& polygon : body.GetPolygons()) {
            for (const auto& loop : polygon.GetAllVertices())
                for (const auto& v : loop)
                    point(v);
            point(polygon.GetNormal());
            for (const auto& [e, reversed] : polygon.GetDirectedEdges()) {
                edge(e);
                out.push_back(reversed ? 1 : 0);
            }
        }
        for (const auto& n : body.GetNormals())
            point(n);
    }
    return out;
}

// The one-pass move and turn of the face query gives the same bits as Move
// followed by RotateZ, signed zeros included.
TEST_F(ReaderTest, MoveThenRotateZIsMoveAndRotateZBitForBit)
{
    const API_Guid wall = sim::Build::Wall({1.5, -2}, {5.25, 1.75}, 0.3, 0.1, 2.5);
    sim::Build::Window(wall, 1, 1, 1.2, 0.9);  // a hole: the rings hold a separator
    sim::MeshBody turned = Square(-0.0);
    turned.tranmat.tmx[3] = 7;  // kept as read by both
    // Points whose move or turn is not finite, or is a signed zero, or overflows.
    sim::MeshBody odd = Square();
    // Infinite, NaN, overflowing and negative-zero coordinates.
    odd.vertices = {{HUGE_VAL, 0, 1}, {1, std::nan(""), -0.0}, {1.7976931348623157e308, 1.7976931348623157e308, -2},
                    {-0.0, -0.0, -HUGE_VAL}};
    // A modelled wall, two injected bodies, and the odd points.
    const GS::Guid models[] = {ToGs(wall), Injected({turned, Square(2)}), Injected({odd})};
    const struct {
        double dx, dy, dz, angle;
    } cases[] = {
        {-1.5, 2, -0.25, -0.7853981633974483},
        {0, 0, 0, -0.0},
        {-0.0, -0.0, -0.0, 0},
        {-5.25, -1.75, 0, -3.141592653589793},
        {1e6, -1e-9, 3, 2.5},
        {1.5, 0.5, 0.25, -1.5707963267948966},
        {-1, 1, -1, 4.9e-324},
    };
    // Every model with every move and angle, each pair of passes starting from two fresh host
    // reads.
    for (const GS::Guid& guid : models) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.dx << ' ' << c.dy << ' ' << c.dz << ' ' << c.angle);
            ZV_Element3D twoPasses(guid);
            ZV_Element3D onePass(guid);
            ASSERT_FALSE(twoPasses.GetBodies().empty());
            twoPasses.Move(c.dx, c.dy, c.dz);
            twoPasses.RotateZ(c.angle);
            onePass.MoveThenRotateZ(c.dx, c.dy, c.dz, c.angle);
            // memcmp rather than == so that signed zeros and NaNs count.
            const std::vector<double> expected = Numbers(twoPasses), got = Numbers(onePass);
            ASSERT_EQ(got.size(), expected.size());
            EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(double)), 0);
            // The first body's matrix has to match byte for byte too.
            EXPECT_EQ(std::memcmp(&onePass.GetBodies()[0].GetTranMat(), &twoPasses.GetBodies()[0].GetTranMat(),
                                  sizeof(API_Tranmat)),
                      0);
        }
    }
}

// Every list of a model by where its items lie: a model that gets back the
// lists of one dropped before has the same addresses.
std::vector<const void*> ListMemory(const ZV_Element3D& model)
{
    // First the body list, then each body's four lists, then each polygon's loop list and every
    // loop in it.
    std::vector<const void*> out{model.GetBodies().data()};
    for (const ZV_Body3D& body : model.GetBodies()) {
        out.insert(out.end(), {body.GetVertices().data(), body.GetEdges().data(), body.GetNormals().data(),
                               body.GetPolygons().data()});
        for (const auto& polygon : body.GetPolygons()) {
            out.push_back(polygon.GetAllVertices().data());
            for (const auto& loop : polygon.GetAllVertices())
                out.push_back(loop.data());
        }
    }
    return out;
}

// A read on a thread of its own, which keeps no lists: what a first read gives.
std::vector<double> FirstReadNumbers(const GS::Guid& guid)
{
    std::vector<double> numbers;
    // join makes sure numbers is filled before it is returned.
    std::thread([&] { numbers = Numbers(ZV_Element3D(guid)); }).join();
    return numbers;
}

class KeptListsTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // The storage of the tests' thread, where dropped models leave their lists.
        storage = ZV_ModelStorage::ForThisThread();
        ASSERT_NE(storage, nullptr);  // the tests' thread reads the first model
    }

    // Models of every shape the reader builds: rings with separators, loops
    // of several lengths, several bodies, none.
    std::vector<GS::Guid> Models()
    {
        const API_Guid wall = sim::Build::Wall({0, 0}, {9, 0}, 0.3, 0.1, 2.5);
        // Four windows give the wall's rings several separators.
        for (int i = 0; i < 4; ++i)
            sim::Build::Window(wall, 0.5 + 2 * i, 1, 1.2, 0.9);
        sim::MeshBody holed = Square();
        holed.vertices.insert(holed.vertices.end(), {{0.2, 0.2, 0}, {0.4, 0.2, 0}, {0.3, 0.4, 0}});
        holed.edges.insert(holed.edges.end(), {{5, 6}, {6, 7}, {7, 5}});
        // The outer loop 1 to 4, a separator, then the triangle walked reversed; the second
        // polygon uses only the outer four with normal 1 negated.
        holed.pedges = {1, 2, 3, 4, 0, -7, -6, -5};
        holed.polygons = {{1, 1, 8}, {-1, 1, 4}};
        // Four models: the wall, three bodies, none, and one square.
        return {ToGs(wall), Injected({holed, Square(1), Square(2)}), Injected({}), Injected({Square()})};
    }

    ZV_ModelStorage* storage = nullptr;
};

// Whatever was dropped before, a read into kept lists gives what a first read
// gives, bit for bit.
TEST_F(KeptListsTest, ReadIntoKeptListsEqualsAFirstRead)
{
    const std::vector<GS::Guid> models = Models();
    std::vector<std::vector<double>> first;
    // Baselines are read on other threads, which have no kept lists to read into.
    for (const GS::Guid& guid : models)
        first.push_back(FirstReadNumbers(guid));
    for (int round = 0; round < 3; ++round)
        for (std::size_t k = 0; k < models.size(); ++k) {
            // Forwards, backwards, then every model read again while all the others are held.
            const std::size_t i = round == 1 ? models.size() - 1 - k : k;
            SCOPED_TRACE(::testing::Message() << "round " << round << ", model " << i);
            std::vector<ZV_Element3D> held;
            // The held reads include model i itself, so the new read cannot take their lists.
            if (round == 2)
                for (const GS::Guid& other : models)
                    held.emplace_back(other);
            const std::vector<double> again = Numbers(ZV_Element3D(models[i]));
            ASSERT_EQ(again.size(), first[i].size());
            // An empty model has no numbers, so memcmp is never given its data pointer.
            EXPECT_TRUE(again.empty() ||
                        std::memcmp(again.data(), first[i].data(), again.size() * sizeof(double)) == 0);
        }
}

TEST_F(KeptListsTest, ModelReadAgainGetsBackItsOwnLists)
{
    const GS::Guid wall = Models().front();
    std::vector<const void*> before;
    {
        // When this scope ends the model is dropped and its lists go to the thread's storage.
        const ZV_Element3D model(wall);
        before = ListMemory(model);
    }
    const ZV_Element3D again(wall);
    EXPECT_EQ(ListMemory(again), before);
}

TEST_F(KeptListsTest, KeptMemoryIsBounded)
{
    // A wall 200 long with 100 windows, whose model has large lists.
    const API_Guid wall = sim::Build::Wall({0, 0}, {200, 0}, 0.3, 0.1, 2.5);
    for (int i = 0; i < 100; ++i)
        sim::Build::Window(wall, 0.5 + 2 * i, 1, 1.2, 0.9);
    {
        std::vector<ZV_Element3D> held;
        // Reserved so all 24 models are held at once, with no reallocation moving them, and are
        // dropped together when the scope ends.
        held.reserve(24);
        for (int i = 0; i < 24; ++i)  // each some 0.8 MB of lists
            held.emplace_back(ToGs(wall));
    }
    // The storage kept more than half of its bound, but never more than the bound.
    EXPECT_GT(storage->KeptBytes(), ZV_ModelStorage::kKeptBytes / 2);
    EXPECT_LE(storage->KeptBytes(), ZV_ModelStorage::kKeptBytes);

    // The reader's working memory: a body whose dump alone takes some 2 MB
    // leaves no more than the bound; an ordinary one stays for the next read.
    sim::MeshBody crowded = Square();
    // 40000 vertices, enough for the dump alone to pass the scratch bound.
    crowded.vertices.resize(40000, {0.5, 0.5, 0});
    { const ZV_Element3D model(Injected({crowded})); }
    // Scratch memory above the bound is given up after such a read.
    EXPECT_LE(storage->ScratchBytes(), ZV_ModelStorage::kScratchBytes);
    { const ZV_Element3D model(Injected({Square()})); }
    // After an ordinary read, scratch memory stays for the next one.
    EXPECT_GT(storage->ScratchBytes(), 0u);
}

TEST_F(KeptListsTest, OtherThreadsNeitherKeepNorTake)
{
    const std::vector<GS::Guid> models = Models();
    const std::size_t kept = storage->KeptBytes();
    std::thread([&] {
        // A thread other than the tests' thread gets no storage.
        EXPECT_EQ(ZV_ModelStorage::ForThisThread(), nullptr);
        for (const GS::Guid& guid : models)
            ZV_Element3D model(guid);
    }).join();
    // The tests' thread's storage is unchanged after the other thread read every model.
    EXPECT_EQ(storage->KeptBytes(), kept);
}

}  // namespace
