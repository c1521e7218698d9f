// The user's edits as host operations: what each changes, which notifications
// it sends, and how the add-on's changes inside them join the user's step.
#include "generic/ElementTypes.h"
#include "generic/Notification.h"

#include "ACAPinc.h"
#include "sim/Builder.hpp"
#include "sim/Edits.hpp"
#include "sim/Elements.hpp"
#include "sim/Linking.hpp"
#include "sim/Memory.hpp"
#include "sim/Notifications.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Seen {
    API_NotifyElementID id;
    API_Guid guid;
    bool withParent;
    API_Element parent;  // as GetParent gave it
    API_Element now;     // as the host gives it during the callback
};

std::vector<Seen>& Calls()
{
    static std::vector<Seen> calls;
    return calls;
}

// What a test's add-on does inside a callback, after it is recorded.
std::function<void(const API_NotifyElementType&)>& Reaction()
{
    static std::function<void(const API_NotifyElementType&)> reaction;
    return reaction;
}

int depth = 0;
int deepest = 0;

// Records the notification before running the test's reaction, so inside a reaction Calls().size()
// already counts the current call. Depth is raised on entry and lowered on exit, so any nested
// call into Handler would push deepest above 1.
int Handler(const API_NotifyElementType* notification)
{
    ++depth;
    deepest = std::max(deepest, depth);
    Seen seen{notification->notifID, notification->elemHead.guid, false, {}, {}};
    // withParent is true only when GetParent returns NoError. The tests use it to tell which
    // notifications carry the element's record from before the edit.
    seen.withParent = zarvo::Notification::GetParent(&seen.parent, nullptr, 0, nullptr) == NoError;
    // The guid goes into the header first because ACAPI_Element_Get looks the element up by it.
    // Get's result is not checked, so `now` holds whatever the host gave back.
    seen.now.header.guid = notification->elemHead.guid;
    ACAPI_Element_Get(&seen.now, 0);
    Calls().push_back(seen);
    if (Reaction())
        Reaction()(*notification);
    --depth;
    return NoError;
}

class UserEditsTest : public ::testing::Test {
protected:
    // Each test starts from a freshly reset host. Handler is registered both for changes to
    // observed elements and for new walls and openings. Other types, such as doors and windows,
    // never reach it as new or copied elements.
    void SetUp() override
    {
        sim::Reset();
        // Taken after Reset, so TearDown compares host memory against a clean start rather than
        // against an earlier test's leftovers.
        liveAtStart = sim::Memory::Live();
        Calls().clear();
        Reaction() = nullptr;
        depth = deepest = 0;
        ASSERT_EQ(zarvo::Notification::CatchElementChange(Handler), NoError);
        for (API_ElemTypeID type : {API_WallID, API_OpeningID}) {
            API_ToolBoxItem item{};
            zarvo::SetTypeId(item, type);
            ASSERT_EQ(zarvo::Notification::CatchNewElement(&item, Handler), NoError);
        }
        // Two walls meeting in an L at (4, 0), a window in the first.
        a = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
        // b starts where a ends, so each wall has exactly one connection in the fixture; the first
        // test relies on RelationCount(a) being 1.
        b = sim::Build::Wall({4, 0}, {4, 3}, 0.3);
        window = sim::Build::Window(a, 1, 1, 1, 1);
        sim::Build::SlabSpec spec;
        spec.rings = {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}};
        spec.level = 0.2;
        // The slab's level of 0.2 is what the outline test later finds in the record from before
        // its change.
        slab = sim::Build::Slab(spec);
        // Only observed elements are told of edits to them. Every later test's expectations depend
        // on these four being observed.
        for (const API_Guid& g : {a, b, window, slab})
            Observe(g);
    }
    // The leak check holds only if every handle a test obtained, such as relation handles and
    // polygon memos, was disposed before this point.
    void TearDown() override
    {
        Reaction() = nullptr;
        sim::Reset();
        EXPECT_EQ(sim::Memory::Live(), liveAtStart) << "host memory left behind";
    }

    static void Observe(const API_Guid& g) { sim::Elements::Change(g)->observed = true; }
    // FindAny also returns deleted elements, so records can be read after a deletion. The
    // reference points into the simulator's store and is only valid until the next Reset.
    static const API_Element& Record(const API_Guid& g) { return sim::Elements::FindAny(g)->record; }

    // Reduces each recorded call to its id and guid, in delivery order, for direct comparison with
    // a test's expected list.
    static std::vector<std::pair<API_NotifyElementID, API_Guid>> Sent()
    {
        std::vector<std::pair<API_NotifyElementID, API_Guid>> sent;
        for (const Seen& s : Calls())
            sent.emplace_back(s.id, s.guid);
        return sent;
    }

    // Sums every kind of wall connection, so it returns 1 for the L-join at (4, 0). It returns -1
    // if the host refuses the query. The relation handles are disposed so that TearDown's memory
    // check still passes.
    static int RelationCount(const API_Guid& wall)
    {
        API_WallRelation rel{};
#if PLIVET_HOST_VERSION >= 26
        const API_ElemType type = MakeElemType(API_WallID);
#else
        const API_ElemTypeID type = API_WallID;
#endif
        if (ACAPI_Element_GetRelations(wall, type, &rel, 0) != NoError)
            return -1;
        const int n = rel.nConBegin + rel.nConEnd + rel.nConRefLine + rel.nConSide0 + rel.nConSide1;
        ACAPI_DisposeWallRelationHdls(&rel);
        return n;
    }

    std::size_t liveAtStart = 0;
    API_Guid a{}, b{}, window{}, slab{};
};

using Sends = std::vector<std::pair<API_NotifyElementID, API_Guid>>;

// The record given as parent still has begC.y 0, while the host's current record already has 5. So
// the host applies the change before it calls the handler.
TEST_F(UserEditsTest, ChangingAWallSendsItsRecordFromBeforeAndTheModelFollows)
{
    ASSERT_EQ(RelationCount(a), 1);
    sim::Edits::WallChange move;
    move.begC = API_Coord{0, 5};
    move.endC = API_Coord{4, 5};
    ASSERT_EQ(sim::Edits::ChangeWall(a, move), NoError);

    ASSERT_EQ(Sent(), (Sends{{APINotifyElement_Change, a}}));
    const Seen& seen = Calls()[0];
    ASSERT_TRUE(seen.withParent);
    EXPECT_EQ(seen.parent.wall.begC.y, 0);  // before
    EXPECT_EQ(seen.now.wall.begC.y, 5);     // the host already has the new record
    EXPECT_EQ(RelationCount(a), 0);         // moved away from b
    EXPECT_EQ(RelationCount(b), 0);
    EXPECT_EQ(sim::Undo::StepTitles(), (std::vector<std::string>{"Change Wall"}));
}

TEST_F(UserEditsTest, EachEditSendsItsNotificationsInOrder)
{
    struct Case {
        const char* name;
        std::function<GSErrCode()> edit;
        std::function<Sends()> expected;
        bool parentOnFirst;
    };
    // The expected lists are lambdas so that they read a, b, window and slab after each SetUp has
    // rebuilt them. They are not captured once, before the loop.
    const std::vector<Case> cases = {
        {"settings only: id 4",
         [this] {
             sim::Edits::WallChange c;
             c.thickness = 0.5;
             c.flipped = true;
             return sim::Edits::ChangeWall(a, c);
         },
         [this] { return Sends{{APINotifyElement_Edit, a}}; }, true},
        {"move two walls",
         [this] { return sim::Edits::Move({b, a}, {1, 1}); },
         [this] { return Sends{{APINotifyElement_Change, b}, {APINotifyElement_Change, a}}; },
         true},
        {"slab heights: id 4",
         [this] {
             sim::Edits::SlabChange c;
             c.level = 0.7;
             return sim::Edits::ChangeSlab(slab, c);
         },
         [this] { return Sends{{APINotifyElement_Edit, slab}}; }, true},
        {"window moved along its wall: the window, then its wall",
         [this] { return sim::Edits::MoveOpening(window, 2.5); },
         [this] { return Sends{{APINotifyElement_Change, window}, {APINotifyElement_Change, a}}; },
         true},
        {"window moved to another wall: both walls",
         [this] { return sim::Edits::MoveOpening(window, 1, b); },
         [this] {
             return Sends{{APINotifyElement_Change, window}, {APINotifyElement_Change, a},
                         {APINotifyElement_Change, b}};
         },
         true},
        {"window deleted: id 5, then its wall",
         [this] { return sim::Edits::Delete({window}); },
         [this] { return Sends{{APINotifyElement_Delete, window}, {APINotifyElement_Change, a}}; },
         false},
        {"wall deleted takes its window along; the wall is not told of its window",
         [this] { return sim::Edits::Delete({a}); },
         [this] { return Sends{{APINotifyElement_Delete, a}, {APINotifyElement_Delete, window}}; },
         false},
        {"any id sent",
         [this] { return sim::Edits::Send(slab, APINotifyElement_Refit); },
         [this] { return Sends{{APINotifyElement_Refit, slab}}; }, false},
        {"an id outside the list",
         [this] { return sim::Edits::Send(a, API_NotifyElementID(13)); },
         [this] { return Sends{{API_NotifyElementID(13), a}}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's SetUp already ran before the test body. Tearing down first gives every
        // case the same fresh model, and it runs the memory check after each case as well.
        TearDown();
        SetUp();
        ASSERT_EQ(c.edit(), NoError);
        EXPECT_EQ(Sent(), c.expected());
        ASSERT_FALSE(Calls().empty());
        EXPECT_EQ(Calls()[0].withParent, c.parentOnFirst);
        // Whatever number of notifications a case sends, the whole edit must form a single undo
        // step.
        EXPECT_EQ(sim::Undo::StepCount(), 1u);
    }
}

TEST_F(UserEditsTest, AnElementGivenTwiceIsEditedAndNotifiedOnce)
{
    struct Case {
        const char* name;
        std::function<GSErrCode()> edit;
        std::function<Sends()> expected;
        std::function<void()> check;  // the project after it
    };
    // Captured by reference: Copy fills it during the edit, and the expected lambda reads
    // copies.at(0) only afterwards.
    std::vector<API_Guid> copies;
    const std::vector<Case> cases = {
        {"move a wall given twice", [this] { return sim::Edits::Move({a, a}, {1, 0}); },
         [this] { return Sends{{APINotifyElement_Change, a}}; },
         [this] {
             // Its one notification carries the record it had before the edit.
             ASSERT_TRUE(Calls()[0].withParent);
             EXPECT_EQ(Calls()[0].parent.wall.begC.x, 0);
             // A shift of 1 takes begC.x from 0 to 1, not 2, so giving the wall twice moved it
             // once.
             EXPECT_EQ(Record(a).wall.begC.x, 1);
         }},
        {"move a slab given twice among others", [this] { return sim::Edits::Move({slab, b, slab}, {1, 0}); },
         [this] { return Sends{{APINotifyElement_Change, slab}, {APINotifyElement_Change, b}}; },
         [this] {
             // The slab's second outline point starts at (4, 0) and ends at x 5. b's start also
             // goes from 4 to 5, so each element was shifted exactly once.
             EXPECT_EQ(sim::Elements::Find(slab)->polygon.coords.at(1).x, 1);
             EXPECT_EQ(Record(b).wall.begC.x, 5);
         }},
        {"delete a window given twice", [this] { return sim::Edits::Delete({window, window}); },
         [this] { return Sends{{APINotifyElement_Delete, window}, {APINotifyElement_Change, a}}; }, [] {}},
        {"copy a wall given twice", [&] { return sim::Edits::Copy({b, b}, {1, 0}, &copies); },
         [&] { return Sends{{APINotifyElement_Copy, copies.at(0)}}; },
         [&] { EXPECT_EQ(copies.size(), 1u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_EQ(c.edit(), NoError);
        EXPECT_EQ(Sent(), c.expected());
        EXPECT_EQ(sim::Undo::StepCount(), 1u);
        c.check();
    }
}

TEST_F(UserEditsTest, NewAndCopiedElementsGoToTheHandlerOfTheirType)
{
    API_Guid wall{};
    sim::Build::WallSpec spec;
    spec.begC = {0, 3};
    spec.endC = {4, 3};
    // The new wall runs along y 3 and ends at (4, 3), where b ends. That gives b a second
    // connection besides a.
    ASSERT_EQ(sim::Edits::CreateWall(spec, &wall), NoError);
    EXPECT_EQ(Sent(), (Sends{{APINotifyElement_New, wall}}));
    EXPECT_FALSE(Calls()[0].withParent);
    EXPECT_EQ(RelationCount(b), 2);  // a, and the new wall at (4, 3)

    Calls().clear();
    API_Guid opening{};
    ASSERT_EQ(sim::Edits::CreateOpening({API_OpeningID, wall, 1, 1, 1, 0.5}, &opening), NoError);
    // An opening is its own element: its wall is not told.
    EXPECT_EQ(Sent(), (Sends{{APINotifyElement_New, opening}}));
    EXPECT_EQ(Record(opening).opening.openingBase.owner, wall);

    Calls().clear();
    API_Guid door{};
    // A newly created wall is not observed. Without this, the door's change to it would send
    // nothing.
    Observe(wall);
    // Doors were not registered in SetUp, so the only notification is the change to the observed
    // wall holding the door.
    ASSERT_EQ(sim::Edits::CreateOpening({API_DoorID, wall, 2.5, 0.9, 2.1, 0}, &door), NoError);
    // Doors are not caught; the wall holding it is changed.
    EXPECT_EQ(Sent(), (Sends{{APINotifyElement_Change, wall}}));
    EXPECT_TRUE(Calls()[0].withParent);

    Calls().clear();
    std::vector<API_Guid> copies;
    ASSERT_EQ(sim::Edits::Copy({wall}, {0, 2}, &copies), NoError);
    // Copying the wall brings its opening and its door along. Only the wall and the opening have
    // registered types, so two Copy notifications go out.
    ASSERT_EQ(copies.size(), 3u);  // the wall, its opening and its door
    EXPECT_EQ(Sent(), (Sends{{APINotifyElement_Copy, copies[0]}, {APINotifyElement_Copy, copies[1]}}));
    // The wall began at y 3 and was copied by (0, 2), so its copy begins at y 5.
    EXPECT_EQ(Record(copies[0]).wall.begC.y, 5);
    EXPECT_EQ(Record(copies[1]).opening.openingBase.owner, copies[0]);
    EXPECT_EQ(Record(copies[2]).door.openingBase.owner, copies[0]);
    // A copy is not observed, even though the wall it came from was.
    EXPECT_FALSE(sim::Elements::Find(copies[0])->observed);

    // A window copied on its own stays in its wall, moved along it.
    Calls().clear();
    // Windows are not a registered type, so no Copy is sent for the new window. Its observed host
    // wall a is told of the change instead.
    ASSERT_EQ(sim::Edits::Copy({window}, {1, 7}, &copies), NoError);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Record(copies[0]).window.openingBase.owner, a);
    // The window sat at position 1 on a, which runs along x. The x part of the shift (1) moves the
    // copy along the wall to 2, and the y part (7) is dropped.
    EXPECT_EQ(Record(copies[0]).window.openingBase.position, 2);
    EXPECT_EQ(Sent(), (Sends{{APINotifyElement_Change, a}}));
}

TEST_F(UserEditsTest, AnUnobservedElementIsNotToldAndLinksSurviveDeletion)
{
    // Never observed, so neither the move nor the delete below notifies anything, although each
    // still forms its own undo step.
    const API_Guid lone = sim::Build::Wall({10, 0}, {12, 0}, 0.2);
    sim::Linking::Add(lone, a, 1);
    ASSERT_EQ(sim::Edits::Move({lone}, {0, 1}), NoError);
    ASSERT_EQ(sim::Edits::Delete({lone}), NoError);
    EXPECT_TRUE(Calls().empty());
    // Deletion only marks the element, so FindAny still finds it. The link to a is not removed
    // with it.
    EXPECT_TRUE(sim::Elements::FindAny(lone)->deleted);
    ASSERT_EQ(sim::Linking::All().size(), 1u);
    EXPECT_EQ(sim::Undo::StepCount(), 2u);
}

TEST_F(UserEditsTest, RefusedEditsChangeNothing)
{
    // Each case below runs on the same fixture without a reset, so each refusal must leave the
    // model unchanged for the cases after it.
    const API_Guid locked = sim::Build::Wall({0, 8}, {3, 8}, 0.2);
    sim::Elements::Change(locked)->locked = true;
    // A guid that matches no element built in this fixture.
    const API_Guid unknown = {1, 2, 3, 4, 5, {6, 7, 8, 9, 10, 11}};
    sim::Edits::WallChange zeroLength;
    zeroLength.endC = API_Coord{0, 0};
    sim::Edits::WallChange lying;
    lying.slantAlpha = 0;
    sim::Edits::WallChange thin;
    thin.thickness = -0.1;
    sim::Edits::WallChange nan;
    nan.height = std::nan("");
    sim::Edits::SlabChange twoPoints;
    twoPoints.rings = std::vector<std::vector<API_Coord>>{{{0, 0}, {1, 0}}};
    sim::Edits::SlabChange badArc;
    // The slab's outline has four points, so an arc to index 40 points past its end.
    badArc.arcs = std::vector<API_PolyArc>{{1, 40, 1.0}};
    // Beyond the model space.
    sim::Edits::WallChange sunk;
    sunk.bottomOffset = 1e300;
    sim::Edits::WallChange far;
    far.endC = API_Coord{2e5, 0};
    sim::Edits::WallChange wideArc;
    wideArc.arcAngle = 6.2831853;  // its circle is kilometres wide
    sim::Edits::WallChange leaning;
    leaning.slantBeta = 1e-6;  // leans 3000 km across its height
    sim::Edits::SlabChange high;
    high.level = 1e16;
    sim::Edits::SlabChange negative;
    negative.thickness = -0.2;
    // Degenerate outlines.
    const std::vector<API_Coord> box{{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    sim::Edits::SlabChange bowTie;
    bowTie.rings = std::vector<std::vector<API_Coord>>{{{0, 0}, {4, 3}, {4, 0}, {0, 3}}};
    sim::Edits::SlabChange onALine;
    onALine.rings = std::vector<std::vector<API_Coord>>{{{0, 0}, {1, 0}, {2, 0}}};
    sim::Edits::SlabChange holeAsOutline;
    holeAsOutline.rings = std::vector<std::vector<API_Coord>>{box, box};

    struct Case {
        const char* name;
        std::function<GSErrCode()> edit;
        GSErrCode expected;
    };
    const std::vector<Case> cases = {
        {"unknown wall", [&] { return sim::Edits::ChangeWall(unknown, thin); }, APIERR_BADID},
        {"locked wall", [&] { return sim::Edits::Move({a, locked}, {1, 0}); }, APIERR_NOTEDITABLE},
        {"zero length", [&] { return sim::Edits::ChangeWall(a, zeroLength); }, APIERR_BADPARS},
        {"lying side", [&] { return sim::Edits::ChangeWall(a, lying); }, APIERR_BADPARS},
        {"negative thickness", [&] { return sim::Edits::ChangeWall(a, thin); }, APIERR_BADPARS},
        {"no height", [&] { return sim::Edits::ChangeWall(a, nan); }, APIERR_BADPARS},
        {"a slab is no wall", [&] { return sim::Edits::ChangeWall(slab, thin); }, APIERR_BADELEMENTTYPE},
        {"a window moves no slab", [&] { return sim::Edits::MoveOpening(slab, 1); }, APIERR_BADELEMENTTYPE},
        {"a window into a slab", [&] { return sim::Edits::MoveOpening(window, 1, slab); }, APIERR_BADELEMENTTYPE},
        {"a window without width",
         [&] { return sim::Edits::CreateOpening({API_WindowID, a, 1, 0, 1, 1}); }, APIERR_BADPARS},
        {"a wall holds no roof", [&] { return sim::Edits::CreateOpening({API_RoofID, a, 1, 1, 1, 1}); },
         APIERR_BADELEMENTTYPE},
        {"two-point outline", [&] { return sim::Edits::ChangeSlab(slab, twoPoints); }, APIERR_BADPOLY},
        {"arc to nowhere", [&] { return sim::Edits::ChangeSlab(slab, badArc); }, APIERR_BADPOLY},
        {"nothing to delete", [&] { return sim::Edits::Delete({}); }, APIERR_BADPARS},
        {"delete a locked wall", [&] { return sim::Edits::Delete({a, locked}); }, APIERR_NOTEDITABLE},
        {"move a window in plan", [&] { return sim::Edits::Move({window}, {1, 0}); }, APIERR_BADELEMENTTYPE},
        {"copy by infinity", [&] { return sim::Edits::Copy({a}, {INFINITY, 0}); }, APIERR_BADPARS},
        {"bottom offset of 1e300", [&] { return sim::Edits::ChangeWall(a, sunk); }, APIERR_BADPARS},
        {"end past the model space", [&] { return sim::Edits::ChangeWall(a, far); }, APIERR_BADPARS},
        {"arc past the model space", [&] { return sim::Edits::ChangeWall(a, wideArc); }, APIERR_BADPARS},
        {"side leaning past the model space", [&] { return sim::Edits::ChangeWall(a, leaning); }, APIERR_BADPARS},
        {"new wall past the model space",
         [&] { return sim::Edits::CreateWall(sim::Build::WallSpec{{0, 0}, {0, 1e300}}); }, APIERR_BADPARS},
        {"wall moved past the model space", [&] { return sim::Edits::Move({b, a}, {1e300, 0}); }, APIERR_BADPARS},
        {"slab moved past the model space", [&] { return sim::Edits::Move({slab}, {1e5, 0}); }, APIERR_BADPOLY},
        {"slab copied by no number", [&] { return sim::Edits::Copy({slab}, {NAN, 0}); }, APIERR_BADPOLY},
        {"window copied past the model space", [&] { return sim::Edits::Copy({window}, {1e300, 0}); },
         APIERR_BADPARS},
        {"window moved past the model space", [&] { return sim::Edits::MoveOpening(window, -1e6); },
         APIERR_BADPARS},
        {"slab level of 1e16", [&] { return sim::Edits::ChangeSlab(slab, high); }, APIERR_BADPARS},
        {"slab of negative thickness", [&] { return sim::Edits::ChangeSlab(slab, negative); }, APIERR_BADPARS},
        {"outline crossing itself", [&] { return sim::Edits::ChangeSlab(slab, bowTie); }, APIERR_BADPOLY},
        {"outline of collinear points", [&] { return sim::Edits::ChangeSlab(slab, onALine); }, APIERR_BADPOLY},
        {"hole equal to its outline", [&] { return sim::Edits::ChangeSlab(slab, holeAsOutline); }, APIERR_BADPOLY},
        {"send to nothing", [&] { return sim::Edits::Send(unknown, APINotifyElement_Refit); }, APIERR_BADID},
        {"nothing to undo", [] { return sim::Edits::Undo(); }, APIERR_UNDOEMPTY},
        {"nothing to redo", [] { return sim::Edits::Redo(); }, APIERR_UNDOEMPTY},
    };
    const API_Element aBefore = Record(a);
    const std::size_t elementCount = sim::Elements::AllLive().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edit(), c.expected);
    }
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(sim::Undo::StepCount(), 0u);
    EXPECT_EQ(sim::Elements::AllLive().size(), elementCount);
    // A byte comparison of the whole record catches a change to any field of a.
    EXPECT_EQ(std::memcmp(&Record(a), &aBefore, sizeof aBefore), 0);
}

TEST_F(UserEditsTest, ARefusalByARuleNamesTheFieldOnce)
{
    sim::Edits::WallChange sunk;
    sunk.bottomOffset = 1e16;
    ASSERT_EQ(sim::Edits::ChangeWall(a, sunk), APIERR_BADPARS);
    // Taking the refusal consumes it, so the second take right after it finds nothing.
    const sim::Validity::Refusal refusal = sim::Edits::TakeRefusal();
    EXPECT_EQ(refusal.code, APIERR_BADPARS);
    EXPECT_EQ(refusal.field, "bottomOffset");
    EXPECT_FALSE(refusal.why.empty());
    EXPECT_FALSE(sim::Edits::TakeRefusal());
    // A refusal for another reason gives none.
    EXPECT_EQ(sim::Edits::Delete({}), APIERR_BADPARS);
    EXPECT_FALSE(sim::Edits::TakeRefusal());
}

TEST_F(UserEditsTest, TheAddOnsChangesJoinTheUsersStepAndTheirNotificationsWait)
{
    // The add-on, told that a moved, moves b after it, and deletes the slab.
    Reaction() = [this](const API_NotifyElementType& n) {
        if (n.notifID != APINotifyElement_Change || n.elemHead.guid != a)
            return;
        API_Element record{};
        record.header.guid = b;
        ASSERT_EQ(ACAPI_Element_Get(&record, 0), NoError);
        API_Element mask{};
        // Only begC is marked in the mask, so the change applies just that field of b's record.
        std::memset(&mask.wall.begC, 0xFF, sizeof mask.wall.begC);
        record.wall.begC.x += 1;
        EXPECT_EQ(ACAPI_Element_Change(&record, &mask, nullptr, 0, true), NoError);
        EXPECT_EQ(ACAPI_Element_Delete(GS::Array<API_Guid>{slab}), NoError);
        // Told only after this callback returns.
        EXPECT_EQ(Calls().size(), 1u);
        // The user's edit is a step already.
        EXPECT_EQ(ACAPI_CallUndoableCommand("nested", [] { return GSErrCode(NoError); }), APIERR_NESTING);
    };
    ASSERT_EQ(sim::Edits::Move({a}, {1, 0}), NoError);
    ASSERT_EQ(Sent(), (Sends{{APINotifyElement_Change, a}, {APINotifyElement_Change, b}, {APINotifyElement_Delete, slab}}));
    // A depth of 1 shows that the deferred notifications were delivered one after another, never
    // from inside a callback.
    EXPECT_EQ(deepest, 1);
    // b began at x 4 and the add-on moved it to 5. The deferred notification still carries the
    // record from before the add-on's change.
    EXPECT_EQ(Calls()[1].parent.wall.begC.x, 4);  // b's record before the add-on changed it
    const auto delivered = sim::Notifications::DeliveredElementNotifications();
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_FALSE(delivered[0].deferred);
    EXPECT_TRUE(delivered[1].deferred);
    EXPECT_TRUE(delivered[2].deferred);

    EXPECT_EQ(sim::Undo::StepTitles(), (std::vector<std::string>{"Move"}));
    // Undoing the single step titled "Move" undoes the user's move and the add-on's changes
    // together.
    ASSERT_EQ(sim::Undo::UndoLast(), true);
    EXPECT_EQ(Record(a).wall.begC.x, 0);
    EXPECT_EQ(Record(b).wall.begC.x, 4);
    EXPECT_NE(sim::Elements::Find(slab), nullptr);
}

TEST_F(UserEditsTest, AChainOfNotificationsThatNeverEndsIsCut)
{
    // Each notification of a makes the add-on change a again.
    Reaction() = [this](const API_NotifyElementType&) {
        API_Element record{};
        record.header.guid = a;
        ACAPI_Element_Get(&record, 0);
        API_Element mask{};
        // The change is made again from inside every callback, so each notification queues another
        // one for a.
        ACAPI_Element_Change(&record, &mask, nullptr, 0, true);
    };
    ASSERT_EQ(sim::Edits::Send(a, APINotifyElement_Refit), NoError);
    // The host stops the chain somewhere between these bounds, and depth stays at 1 throughout
    // because the queued notifications are not nested.
    EXPECT_GT(Calls().size(), 100u);
    EXPECT_LT(Calls().size(), 20000u);
    EXPECT_EQ(deepest, 1);
}

TEST_F(UserEditsTest, UndoAndRedoTellTheElementsTheyTouched)
{
    sim::Edits::WallChange taller;
    taller.height = 4;
    ASSERT_EQ(sim::Edits::ChangeWall(b, taller), NoError);
    ASSERT_EQ(sim::Edits::Delete({window}), NoError);
    Calls().clear();

    // The first undo reverses the delete: the window returns, and its wall a is told along with
    // it. Undo notifications carry no record from before.
    ASSERT_EQ(sim::Edits::Undo(), NoError);  // the window comes back, a with it
    EXPECT_EQ(Sent(), (Sends{{APINotifyElement_Undo, a}, {APINotifyElement_Undo, window}}));
    EXPECT_NE(sim::Elements::Find(window), nullptr);
    EXPECT_FALSE(Calls()[0].withParent);
    Calls().clear();

    ASSERT_EQ(sim::Edits::Undo(), NoError);
    EXPECT_EQ(Sent(), (Sends{{APINotifyElement_Undo, b}}));
    // The wall was built with a height of 3, and the earlier change to 4 is now reversed.
    EXPECT_EQ(Record(b).wall.height, 3);
    // Titles are listed in the order the steps were undone. Redo takes the last one, so only b is
    // told next.
    EXPECT_EQ(sim::Undo::RedoTitles(), (std::vector<std::string>{"Delete", "Change Wall"}));
    Calls().clear();

    ASSERT_EQ(sim::Edits::Redo(), NoError);
    EXPECT_EQ(Sent(), (Sends{{APINotifyElement_Redo, b}}));
    EXPECT_EQ(Record(b).wall.height, 4);

    // A new edit ends what could be redone.
    ASSERT_EQ(sim::Edits::Send(b, APINotifyElement_Refit), NoError);
    EXPECT_TRUE(sim::Undo::RedoTitles().empty());
    EXPECT_EQ(sim::Edits::Redo(), APIERR_UNDOEMPTY);
}

TEST_F(UserEditsTest, ASlabOutlineChangeMovesItsPolygonAndKeepsTheRecordFromBefore)
{
    sim::Edits::SlabChange change;
    change.rings = std::vector<std::vector<API_Coord>>{{{1, 1}, {5, 1}, {5, 4}, {1, 4}}, {{2, 2}, {3, 2}, {3, 3}}};
    change.level = 0.5;
    ASSERT_EQ(sim::Edits::ChangeSlab(slab, change), NoError);
    ASSERT_EQ(Sent(), (Sends{{APINotifyElement_Change, slab}}));
    // The parent holds the level of 0.2 from before the change, while the current record already
    // has 0.5.
    EXPECT_EQ(Calls()[0].parent.slab.level, 0.2);
    EXPECT_EQ(Calls()[0].now.slab.level, 0.5);

    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(slab, &memo, APIMemoMask_Polygon), NoError);
    // The handle's byte size divided by the entry size gives the number of ring ends.
    const Int32 pendCount = BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.pends)) / Int32(sizeof(Int32));
    EXPECT_EQ(pendCount, 3);
    // Coordinates start at index 1, and each ring repeats its first point at its end. The
    // four-point outline takes 1 to 5 and the three-point hole takes 6 to 9, so the ring ends are
    // 0, 5 and 9. Point 1 is (1, 1) and point 6 is (2, 2).
    EXPECT_EQ((*memo.pends)[2], 9);
    EXPECT_EQ((*memo.coords)[1].x, 1);
    EXPECT_EQ((*memo.coords)[6].x, 2);
    // Disposed before the next GetMemo so that no handle is left for TearDown's memory check.
    ACAPI_DisposeElemMemoHdls(&memo);

    // Moving the slab moves every point; the record keeps its heights.
    ASSERT_EQ(sim::Edits::Move({slab}, {-1, -1}), NoError);
    ASSERT_EQ(ACAPI_Element_GetMemo(slab, &memo, APIMemoMask_Polygon), NoError);
    EXPECT_EQ((*memo.coords)[1].x, 0);
    // Point 9 closes the hole, repeating (2, 2). After the shift by (-1, -1), its y is 1.
    EXPECT_EQ((*memo.coords)[9].y, 1);
    ACAPI_DisposeElemMemoHdls(&memo);
}

}  // namespace
