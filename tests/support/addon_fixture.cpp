/*
 * Gives each in-process add-on test a fresh simulated host and checks afterwards that the test
 * left nothing behind. The resource file is registered once per suite. Each test then resets the
 * host, points the update check at a test endpoint and records the memory counters after that
 * reset. Teardown resets again, compares the counters with that baseline and turns every recorded
 * escaped exception into a failure.
 */
#include "support/addon_fixture.h"

#include "ACAPI_AddOn.h"
#include "operation/SearchUpdate.h"
#include "sim/AddOn.hpp"
#include "sim/Memory.hpp"
#include "sim/Resources.hpp"
#include "sim/Sim.hpp"

namespace testsupport {

void AddOnInProcessTest::SetUpTestSuite() { module = sim::Resources::Register(AddOnResourceFile()); }

void AddOnInProcessTest::TearDownTestSuite()
{
    sim::AddOn::ClearIdentity();
    sim::Resources::Unregister(module);
    // Forgets the unregistered handle so that no later suite can reach it through the static
    // member.
    module = InvalidResModule;
}

void AddOnInProcessTest::ResetHost()
{
    sim::Reset();
    sim::AddOn::SetOwnResModule(module);
    SetUpdateEndpointForTesting("http://127.0.0.1:9/zarvo_update/zarvo_update.php?id=plivet");
}

void AddOnInProcessTest::SetUp()
{
    ResetHost();
    liveBefore = sim::Memory::Live();
    badFreesBefore = sim::Memory::BadFrees();
}

void AddOnInProcessTest::TearDown()
{
    // The endpoint is cleared before the reset, so no later test inherits the test endpoint.
    SetUpdateEndpointForTesting("");
    sim::Reset();
    EXPECT_EQ(sim::Memory::Live(), liveBefore) << "host memory left behind";
    EXPECT_EQ(sim::Memory::BadFrees(), badFreesBefore) << "host memory freed twice or never given out";
    for (const auto& escape : sim::AddOn::Escapes())
        ADD_FAILURE() << "exception reached the host in " << escape.where << ": " << escape.what;
}

}  // namespace testsupport
