// Building a morph's body through the host API and creating the morph.
#include "SolidFixture.h"

#include "ACAPI_Body.h"
#include "ACAPI_Elements.h"
#include "ACAPI_Undo.h"
#include "APIdefs_Errors.h"
#include "sim/Elements.hpp"
#include "sim/Undo.hpp"

#include <functional>
#include <initializer_list>
#include <limits>

namespace solid_test {
namespace {

// Tests build morph bodies through the host's body calls (create, add vertices, edges, normals and
// polygons, finish, dispose), place morphs from the finished memo and read them back.
// BuildThroughApi replays a sim::MeshBody in its own order, so the host's 1-based numbers match
// the mesh's edge and polygon references. CreateFromBody finishes and releases a body, then
// creates the morph inside an undoable command. Material wraps an integer as an overridden
// attribute, going through API_AttributeIndex when PLIVET_HOST_VERSION is 27 or more. Each path
// releases its body data and memo handles, because the fixture counts live host objects at
// teardown.
API_OverriddenAttribute Material(Int32 value)
{
#if PLIVET_HOST_VERSION >= 27
    return API_OverriddenAttribute(API_AttributeIndex(value));
#else
    return API_OverriddenAttribute(value);
#endif
}

// Element creation must run inside this wrapper: outside an undoable command ACAPI_Element_Create
// returns APIERR_NEEDSUNDOSCOPE, as the morph test below checks.
GSErrCode InCommand(const std::function<GSErrCode()>& body) { return ACAPI_CallUndoableCommand("test", body); }

// Passes the body to the host item by item, as it is numbered, and finishes it into the memo.
void BuildThroughApi(const sim::MeshBody& body, API_ElementMemo& memo, Int32 material = 7)
{
    // An ASSERT failing here returns from this helper only, so the calling test carries on with
    // whatever the memo holds.
    void* data = nullptr;
    ASSERT_EQ(ACAPI_Body_Create(nullptr, nullptr, &data), NoError);
    // Vertices go in mesh order, so the i-th vertex gets host number i+1, which is what the edges'
    // vert1 and vert2 refer to; the returned index is not checked.
    for (const API_Coord3D& v : body.vertices) {
        UInt32 index = 0;
        ASSERT_EQ(ACAPI_Body_AddVertex(data, v, index), NoError);
    }
    for (const sim::MeshBody::Edge& e : body.edges) {
        Int32 index = 0;
        ASSERT_EQ(ACAPI_Body_AddEdge(data, UInt32(e.vert1), UInt32(e.vert2), index), NoError);
    }
    for (const API_Coord3D& n : body.vectors) {
        Int32 index = 0;
        ASSERT_EQ(ACAPI_Body_AddPolyNormal(data, n, index), NoError);
    }
    for (const sim::MeshBody::Polygon& p : body.polygons) {
        GS::Array<Int32> refs;
        // fpedg and lpedg are 1-based and inclusive, hence k - 1. For example, fpedg 5 and lpedg 8
        // push pedges[4] to pedges[7]. These are signed edge numbers, with 0 separating loops, and
        // they are passed on unchanged.
        for (Int32 k = p.fpedg; k <= p.lpedg; ++k)
            refs.Push(body.pedges[std::size_t(k - 1)]);
        UInt32 index = 0;
        // Every polygon gets the same material. iVect is passed straight through as the polygon's
        // normal number.
        ASSERT_EQ(ACAPI_Body_AddPolygon(data, refs, p.iVect, Material(material), index), NoError);
    }
    // Finish writes new handles into the memo, and the caller releases them with
    // ACAPI_DisposeElemMemoHdls after creating the element.
    ASSERT_EQ(ACAPI_Body_Finish(data, &memo.morphBody, &memo.morphMaterialMapTable), NoError);
    ASSERT_EQ(ACAPI_Body_Dispose(&data), NoError);
    // A successful dispose nulls the caller's pointer, which the double-dispose case below relies
    // on.
    EXPECT_EQ(data, nullptr);
}

// This uses EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function
// returning void.
API_Element MorphRecord(const API_Tranmat& tranmat)
{
    API_Element element{};
    sim::Elements::SetType(element.header, API_MorphID);
    EXPECT_EQ(ACAPI_Element_GetDefaults(&element, nullptr), NoError);
    element.morph.tranmat = tranmat;
    return element;
}

// A body under construction holding these vertices (numbered from 1).
void* BodyWithVertices(std::initializer_list<API_Coord3D> points)
{
    // The body is returned still open, and the caller must finish or dispose it. Because the
    // vertices are added in list order, the first point is vertex 1.
    void* data = nullptr;
    EXPECT_EQ(ACAPI_Body_Create(nullptr, nullptr, &data), NoError);
    UInt32 v = 0;
    // v is overwritten on each call, and only the success of each add is checked.
    for (const API_Coord3D& p : points)
        EXPECT_EQ(ACAPI_Body_AddVertex(data, p, v), NoError);
    return data;
}

// Finishes the body into the memo (releasing what it held), releases the
// body, and creates a morph of it at the origin.
API_Guid CreateFromBody(void*& data, API_ElementMemo memo = {})
{
    // The memo is a copy. If it already holds handles, finishing into it releases those first, so
    // a caller's earlier Finish does not leak.
    EXPECT_EQ(ACAPI_Body_Finish(data, &memo.morphBody, &memo.morphMaterialMapTable), NoError);
    EXPECT_EQ(ACAPI_Body_Dispose(&data), NoError);
    API_Element element = MorphRecord(sim::IdentityTranmat());
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Create(&element, &memo); }), NoError);
    // This releases the copy's handles once the element has been created from them. The guid read
    // on the next line was filled in by ACAPI_Element_Create.
    EXPECT_EQ(ACAPI_DisposeElemMemoHdls(&memo), NoError);
    return element.header.guid;
}

// With translation in tmx[3], tmx[7] and tmx[11], the point (1, 0, 0) goes to (10, 21, 30).
const API_Tranmat kMoved{{0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30}};  // a quarter turn, then moved

TEST_F(SolidTest, MorphShowsTheBodyItWasBuiltWithUnderItsMatrix)
{
    // A frame with a hole: signed edge numbers and a 0 between the loops.
    const sim::MeshBody frame = Prism({{{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {{1, 0.5}, {1, 1.5}, {2, 1.5}, {2, 0.5}}}, 0, 1);
    // Faults returns an empty string for a sound mesh, so the source is checked before the host
    // sees it.
    ASSERT_EQ(Faults(frame), "");
    API_ElementMemo memo{};
    // This uses the default material 7, which is checked per polygon further down.
    BuildThroughApi(frame, memo);
    API_Element element = MorphRecord(kMoved);
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Create(&element, &memo); }), NoError);
    ASSERT_EQ(ACAPI_DisposeElemMemoHdls(&memo), NoError);
    // Disposing the memo handles nulls them in place.
    EXPECT_EQ(memo.morphBody, nullptr);
    EXPECT_EQ(memo.morphMaterialMapTable, nullptr);

    GSErrCode err = NoError;
    const std::vector<sim::MeshBody> bodies = model_test::ReadThroughApi(element.header.guid, &err);
    ASSERT_EQ(err, NoError);
    ASSERT_EQ(bodies.size(), 1u);
    const sim::MeshBody& read = bodies[0];
    EXPECT_EQ(Faults(read), "");
    ASSERT_EQ(read.vertices.size(), frame.vertices.size());
    // Vertices are read back exactly, in body coordinates. The matrix is kept apart in
    // read.tranmat rather than applied to them.
    for (std::size_t i = 0; i < read.vertices.size(); ++i) {
        EXPECT_EQ(read.vertices[i].x, frame.vertices[i].x);
        EXPECT_EQ(read.vertices[i].y, frame.vertices[i].y);
        EXPECT_EQ(read.vertices[i].z, frame.vertices[i].z);
    }
    // Equal pedges means edge numbering, loop orientation signs and the 0 loop separator all
    // survive the round trip.
    EXPECT_EQ(read.pedges, frame.pedges);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(read.tranmat.tmx[i], kMoved.tmx[i]);

    const sim::Solid::MorphShape* shape = sim::Solid::FindMorph(element.header.guid);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->materials, std::vector<Int32>(frame.polygons.size(), 7));

    // Undo takes the morph away with its body.
    ASSERT_TRUE(sim::Undo::UndoLast());
    EXPECT_EQ(sim::Solid::FindMorph(element.header.guid), nullptr);
    EXPECT_EQ(sim::Elements::Find(element.header.guid), nullptr);
}

TEST_F(SolidTest, PolygonWithoutNormalGetsTheTurningOfItsOuterLoop)
{
    // The edges are e1 from 1 to 2, e2 from 2 to 3 and e3 from 1 to 3. Polygon 1 runs e1, e2, -e3,
    // that is 1 to 2 to 3 to 1, and polygon 2 walks the same loop backwards.
    void* data = BodyWithVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}});
    Int32 e1 = 0, e2 = 0, e3 = 0, n = 0;
    ASSERT_EQ(ACAPI_Body_AddEdge(data, 1, 2, e1), NoError);
    ASSERT_EQ(ACAPI_Body_AddEdge(data, 2, 3, e2), NoError);
    ASSERT_EQ(ACAPI_Body_AddEdge(data, 1, 3, e3), NoError);
    // Edges are numbered from 1 in the order they were added.
    EXPECT_EQ(e3, 3);
    ASSERT_EQ(ACAPI_Body_AddPolyNormal(data, {0, 0, 5}, n), NoError);
    UInt32 p1 = 0, p2 = 0;
    // Normal number 0 asks the host to compute the normal from the loop. The default attribute
    // shows up as material 0 below.
    ASSERT_EQ(ACAPI_Body_AddPolygon(data, GS::Array<Int32>{e1, e2, -e3}, 0, API_OverriddenAttribute(), p1), NoError);
    // The given normal (0, 0, 5) has length 5 and is stored as (0, 0, 1).
    ASSERT_EQ(ACAPI_Body_AddPolygon(data, GS::Array<Int32>{e3, -e2, -e1}, n, Material(3), p2), NoError);
    EXPECT_EQ(p2, 2u);
    API_ElementMemo memo{};
    // The memo is finished here, and CreateFromBody finishes it again into its copy. That second
    // finish releases these handles, and the fixture's live count proves nothing leaked.
    ASSERT_EQ(ACAPI_Body_Finish(data, &memo.morphBody, &memo.morphMaterialMapTable), NoError);
    // Finishing again into the same places releases what they held.
    const API_Guid morph = CreateFromBody(data, memo);
    const sim::Solid::MorphShape* shape = sim::Solid::FindMorph(morph);
    ASSERT_NE(shape, nullptr);
    const sim::MeshBody& b = shape->body;
    ASSERT_EQ(b.polygons.size(), 2u);
    ASSERT_EQ(b.vectors.size(), 2u);
    EXPECT_EQ(b.vectors[0].z, 1) << "a given normal is kept as its unit vector";
    EXPECT_EQ(b.polygons[0].iVect, 2) << "the computed normal follows the given ones";
    // The edge vectors (0, 2, 0) then (2, -2, 0) have cross product (0, 0, -4), so the computed
    // unit normal is (0, 0, -1).
    EXPECT_EQ(b.vectors[1].z, -1) << "0,2 -> 2,0 seen from above turns clockwise";
    EXPECT_EQ(b.polygons[1].iVect, 1);
    EXPECT_EQ(shape->materials, (std::vector<Int32>{0, 3}));
}

TEST_F(SolidTest, BodyCallsRefuseWhatTheBodyDoesNotHold)
{
    // Every case below runs against this one body holding 3 vertices and the 3 edges added next.
    // Refused calls are expected to leave it usable, since it is disposed normally at the end.
    void* data = BodyWithVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Int32 e = 0;
    for (auto [a, b] : {std::pair<UInt32, UInt32>{1, 2}, {2, 3}, {3, 1}})
        ASSERT_EQ(ACAPI_Body_AddEdge(data, a, b, e), NoError);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case {
        const char* name;
        std::function<GSErrCode()> call;
        GSErrCode expected;
    };
    UInt32 u = 0;
    Int32 i = 0;
    const API_OverriddenAttribute none;
    // Only edges 1 to 3 exist and no normal has been added, so edge 4 and normal 1 are out of
    // range. In {1, -2, 3}, -2 runs from 3 to 2 and does not continue from where edge 1 ends, at
    // vertex 2. &u is not a body handle.
    const Case cases[] = {
        {"vertex with a NaN", [&] { return ACAPI_Body_AddVertex(data, {nan, 0, 0}, u); }, APIERR_BADPARS},
        {"edge to a vertex not added", [&] { return ACAPI_Body_AddEdge(data, 1, 4, i); }, APIERR_BADINDEX},
        {"edge to vertex 0", [&] { return ACAPI_Body_AddEdge(data, 0, 1, i); }, APIERR_BADINDEX},
        {"edge from a vertex to itself", [&] { return ACAPI_Body_AddEdge(data, 2, 2, i); }, APIERR_BADINDEX},
        {"zero normal", [&] { return ACAPI_Body_AddPolyNormal(data, {0, 0, 0}, i); }, APIERR_BADPARS},
        {"empty polygon", [&] { return ACAPI_Body_AddPolygon(data, {}, 0, none, u); }, APIERR_BADPOLY},
        {"edge not added", [&] { return ACAPI_Body_AddPolygon(data, {1, 2, 4}, 0, none, u); }, APIERR_BADINDEX},
        {"normal not added", [&] { return ACAPI_Body_AddPolygon(data, {1, 2, 3}, 1, none, u); }, APIERR_BADINDEX},
        {"loop that does not chain", [&] { return ACAPI_Body_AddPolygon(data, {1, -2, 3}, 0, none, u); }, APIERR_BADPOLY},
        {"separator at the end", [&] { return ACAPI_Body_AddPolygon(data, {1, 2, 3, 0}, 0, none, u); }, APIERR_BADPOLY},
        {"two separators", [&] { return ACAPI_Body_AddPolygon(data, {1, 2, 3, 0, 0, -3, -2, -1}, 0, none, u); },
         APIERR_BADPOLY},
        {"a body that is no body", [&] { return ACAPI_Body_AddVertex(&u, {0, 0, 0}, u); }, APIERR_BADPARS},
        {"finishing into nowhere", [&] { return ACAPI_Body_Finish(data, nullptr, nullptr); }, APIERR_BADPARS},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure with the case's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expected);
    }
    ASSERT_EQ(ACAPI_Body_Dispose(&data), NoError);
    // The first dispose nulled data, so this call sees a null body and succeeds.
    EXPECT_EQ(ACAPI_Body_Dispose(&data), NoError) << "a nulled body is nothing to release";
    void* gone = &u;
    // A pointer that never came from ACAPI_Body_Create is refused rather than released.
    EXPECT_EQ(ACAPI_Body_Dispose(&gone), APIERR_BADPARS);
    EXPECT_EQ(ACAPI_Body_Create(nullptr, nullptr, nullptr), APIERR_BADPARS);
}

TEST_F(SolidTest, MorphNeedsAFinishedBodyAndItsModelEndsWithIt)
{
    API_Element element = MorphRecord(sim::IdentityTranmat());
    const std::size_t before = sim::Elements::AllLive().size();
    API_ElementMemo memo{};
    // An empty memo and a null memo are both refused, and neither adds an element, as the live
    // count checks.
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Create(&element, &memo); }), APIERR_BADPARS);
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Create(&element, nullptr); }), APIERR_BADPARS);
    EXPECT_EQ(sim::Elements::AllLive().size(), before);

    BuildThroughApi(Cuboid({0, 0, 0}, {1, 1, 1}), memo);
    // The same create outside an undoable command is refused before anything is placed.
    EXPECT_EQ(ACAPI_Element_Create(&element, &memo), APIERR_NEEDSUNDOSCOPE);
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Create(&element, &memo); }), NoError);
    ASSERT_EQ(ACAPI_DisposeElemMemoHdls(&memo), NoError);
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Delete({element.header.guid}); }), NoError);
    GSErrCode err = NoError;
    model_test::ReadThroughApi(element.header.guid, &err);
    // Reading a deleted element's model reports APIERR_DELETED.
    EXPECT_EQ(err, APIERR_DELETED);
}

TEST_F(SolidTest, ABodyStartedFromAFinishedOneHoldsItsItems)
{
    API_ElementMemo memo{};
    BuildThroughApi(Cuboid({0, 0, 0}, {1, 1, 1}), memo, 4);
    void* data = nullptr;
    const API_OverriddenAttribute nine = Material(9);
    // Starting from a finished body copies its items, so new vertices continue its numbering.
    ASSERT_EQ(ACAPI_Body_Create(memo.morphBody, &nine, &data), NoError);
    UInt32 v = 0;
    ASSERT_EQ(ACAPI_Body_AddVertex(data, {5, 5, 5}, v), NoError);
    // The cuboid has 8 vertices, so the added one is number 9.
    EXPECT_EQ(v, 9u);
    // The extra vertex belongs to no polygon, and the cube's 6 polygons keep material 4 rather
    // than the default 9.
    const API_Guid morph = CreateFromBody(data);
    // The pointer is kept only to show that once the handles are released, the host refuses to
    // start a body from it.
    const API_MorphBodyData* released = memo.morphBody;
    ASSERT_EQ(ACAPI_DisposeElemMemoHdls(&memo), NoError);
    const sim::Solid::MorphShape* shape = sim::Solid::FindMorph(morph);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->body.polygons.size(), 6u);
    EXPECT_EQ(shape->materials, std::vector<Int32>(6, 4));
    EXPECT_EQ(ACAPI_Body_Create(released, nullptr, &data), APIERR_BADPARS) << "released";
}

}  // namespace
}  // namespace solid_test
