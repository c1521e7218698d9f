// The add-on run in this process on a fresh simulated host that knows the
// add-on's resources as the calling add-on's own. The update check goes to a
// closed loopback port. Each test must leave no host memory, no bad free and
// no exception that reached the host behind.
#pragma once

#include "RS.hpp"

#include <gtest/gtest.h>

#include <cstddef>

namespace testsupport {

class AddOnInProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A fresh simulated host as SetUp leaves it (the memory counts stay).
    static void ResetHost();

    // The add-on's resource module in the simulated host.
    inline static GSResModule module = InvalidResModule;

private:
    std::size_t liveBefore = 0;
    std::size_t badFreesBefore = 0;
};

}  // namespace testsupport
