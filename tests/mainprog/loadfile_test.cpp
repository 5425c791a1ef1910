// The load-file name of a launch restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobcontrol/mainpr.h"

namespace {

TEST(LoadFileParts, FirstFiveCharactersOfTheInputsOwnNameAndTheRunNumber) {
    struct Case {
        std::string input;
        int runNumber;
        std::string directory, name;
    };
    const std::vector<Case> cases = {
        {"launch.inp", 12, "launc_LDOP", "T12"},
        {"job.inp", 7, "job.i_LDOP", "T7"},         // the extension counts among the five
        {"runs/v2.1/deck4.inp", 0, "deck4_LDOP", "T0"},  // the folder takes no part: working directory
        {"ab.c", 305, "ab.c_LDOP", "T305"},          // fewer than five characters: nothing padded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const osk::LoadFileParts parts = osk::loadFileParts(c.input, c.runNumber);
        EXPECT_EQ(parts.directory, c.directory);
        EXPECT_EQ(parts.name, c.name);
    }
}

}  // namespace
