// The verdict of a stiffness mode in the small-displacement stability report.
#include <gtest/gtest.h>

#include "flotation/smallstability.h"

namespace {

TEST(StabilityWord, ThresholdsPerMode) {
    struct Case {
        int k;
        double perWeight;
        int flag;
        const char* word;
    };
    const Case cases[] = {
        {3, 0.0005, 1, " NEUTRAL  "},  {3, 0.0006, 1, " STABLE   "}, {3, -0.0006, 1, "*UNSTABLE*"},
        {1, -0.0005, 1, " NEUTRAL  "}, {4, 0.005, 1, " NEUTRAL  "},  {5, 0.006, 1, " STABLE   "},
        {6, -0.006, 1, "*UNSTABLE*"},  {4, 0.0006, 1, " NEUTRAL  "},  {3, 0.3, 0, " NEUTRAL  "},
        {6, -2.0, 0, " NEUTRAL  "},
    };
    const double W = 2.6341E+06;
    for (const Case& c : cases)
        EXPECT_EQ(osk::stabilityWord(c.k, c.perWeight * W, W, c.flag), c.word)
            << "mode " << c.k << " at " << c.perWeight << " W, flag " << c.flag;
}

}  // namespace
