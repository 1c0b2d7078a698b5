// A short run of the randomized command driver from fixed seeds; the long run
// is the command_driver_fuzz target.
#include "CommandDriver.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(CommandDriver, FixedSeedsKeepTheHistoryAndTheIndexTrue) {
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        CCommandDriver driver;
        for (const std::string& finding : driver.Run(CCommandDriver::Seeded(seed), 80))
            ADD_FAILURE() << "seed " << seed << ": " << finding;
    }
}
