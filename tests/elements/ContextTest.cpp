// Running an operation as one undoable command unless one is already open.
#include "ElementsFixture.h"

#include "Context.h"

#include <stdexcept>

namespace {

// Every test here starts and must end with the shared context state at 0. TearDown checks that
// first, then forces it back to 0, so a test that leaves the singleton changed fails itself but
// cannot spoil the tests after it.
class ContextCommand : public ElementsFixture {
protected:
    void SetUp() override
    {
        ElementsFixture::SetUp();
        // ASSERT rather than EXPECT, so a test body never runs on a state that an earlier test
        // left behind.
        ASSERT_EQ(zarvo::Context::instance().GetState(), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(zarvo::Context::instance().GetState(), 0) << "state left changed";
        // The reset comes after the check, so the check still sees the value the test really left.
        zarvo::Context::instance().SetState(0);
        ElementsFixture::TearDown();
    }
};

TEST_F(ContextCommand, StateZeroOpensOneUndoStepUnderTheTitle)
{
    int runs = 0;
    // With state 0 the call wraps the operation in one undoable host command titled by its first
    // argument. The lambda counts its runs and checks that it is inside that command while it
    // runs.
    const int result = zarvo::ContextSensitive_Command("cmd", [&] {
        ++runs;
        EXPECT_TRUE(sim::Undo::InCommand());
        AddWall();
        return 0;
    });
    EXPECT_EQ(result, NoError);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sim::Undo::StepTitles(), std::vector<std::string>{"cmd"});
    // One host call, matching the single undo step above.
    EXPECT_EQ(sim::Journal::Count("ACAPI_CallUndoableCommand"), 1u);
}

TEST_F(ContextCommand, StateOneRunsDirectlyAndPassesTheResultOn)
{
    // A guard holding 1 marks a command as already open, so the operation runs in place and its
    // own return value, here 12345, comes back unchanged.
    zarvo::ContextGuard inCommand(1);
    const int result = zarvo::ContextSensitive_Command("cmd", [] { return 12345; });
    EXPECT_EQ(result, 12345);
    EXPECT_EQ(sim::Undo::StepCount(), 0u);
    EXPECT_FALSE(sim::Journal::Called("ACAPI_CallUndoableCommand"));
}

TEST_F(ContextCommand, NestedCallInsideAGuardedBodyJoinsTheOuterCommand)
{
    const int result = zarvo::ContextSensitive_Command("morph operator", [] {
        // While this guard lives, the inner call runs directly instead of opening a second
        // command. Only "morph operator" becomes an undo step, and the wall added inside still
        // survives.
        zarvo::ContextGuard body;
        return zarvo::ContextSensitive_Command("cmd", [] {
            AddWall();
            return 0;
        });
    });
    EXPECT_EQ(result, NoError);
    EXPECT_EQ(sim::Undo::StepTitles(), std::vector<std::string>{"morph operator"});
    EXPECT_EQ(sim::Elements::AllLive().size(), 1u);
}

TEST_F(ContextCommand, EmptyOperationIsRefusedWithoutOpeningACommand)
{
    // An empty std::function is refused with APIERR_BADPARS before any command opens. The second
    // check shows that the same refusal happens with state 1.
    EXPECT_EQ(zarvo::ContextSensitive_Command("cmd", {}), APIERR_BADPARS);
    EXPECT_FALSE(sim::Journal::Called("ACAPI_CallUndoableCommand"));
    zarvo::ContextGuard inCommand(1);
    EXPECT_EQ(zarvo::ContextSensitive_Command("cmd", {}), APIERR_BADPARS);
}

TEST_F(ContextCommand, HostRefusalIsPassedOnAndTheOperationDoesNotRun)
{
    // The injected fault makes the host refuse the undoable command, so the host never calls the
    // body and the refusal code is what the caller gets.
    sim::Faults::Fail("ACAPI_CallUndoableCommand", APIERR_REFUSEDCMD);
    bool ran = false;
    EXPECT_EQ(zarvo::ContextSensitive_Command("cmd", [&] {
                  ran = true;
                  return 0;
              }),
              APIERR_REFUSEDCMD);
    EXPECT_FALSE(ran);
}

TEST_F(ContextCommand, ExceptionIsKeptOutOfTheHostAndReachesTheCaller)
{
    // The exception leaves the operation after a wall was added. The test expects it to reach the
    // caller as the same type, while the host only learns that the command failed.
    EXPECT_THROW(zarvo::ContextSensitive_Command("cmd",
                                                 [] {
                                                     zarvo::ContextGuard body;
                                                     AddWall();
                                                     throw std::logic_error("bad element");
                                                     return 0;
                                                 }),
                 std::logic_error);
    // The host saw a failed command: nothing stays, no step was recorded.
    EXPECT_EQ(sim::Undo::StepCount(), 0u);
    EXPECT_TRUE(sim::Elements::AllLive().empty());
}

TEST_F(ContextCommand, GuardRestoresTheStateItFound)
{
    {
        zarvo::ContextGuard outer(1);
        {
            // The inner guard's destructor restores the 1 it found, not 0, and only the outer one
            // brings the state back to 0.
            zarvo::ContextGuard inner(1);
        }
        EXPECT_EQ(zarvo::Context::instance().GetState(), 1) << "an inner body must not end the outer one";
    }
    EXPECT_EQ(zarvo::Context::instance().GetState(), 0);
}

}  // namespace
