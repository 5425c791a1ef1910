// The percentage of the stiffness check: its normalisation and floor values.
#include <gtest/gtest.h>

#include "flotation/stiffcheck.h"

namespace {

TEST(StiffnessPercentage, NormalisationTable) {
    struct Case {
        const char* name;
        double an, sd, anII, anJJ, floorI, floorJ;
        int expected;
    };
    // The difference is divided by a normaliser: 100 against 98 gives 2 / 100, and 5 against -5
    // gives 200 per cent. A small term is measured against one hundredth of the diagonals, 1 / 10.
    // With floors 3 and 4 the result 28 lies between 25 and 33, so both floors count.
    const Case cases[] = {
        {"both zero: floor only", 0.0, 0.0, 0.0, 0.0, 10.0, 10.0, 0},
        {"every term zero", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0},
        {"equal and opposite", 5.0, -5.0, 0.0, 0.0, 1.0, 1.0, 200},
        {"larger of the two", 100.0, 98.0, 100.0, 100.0, 1.0, 1.0, 2},
        {"small term against the diagonals", 0.0, 1.0, 1000.0, 1000.0, 0.0, 0.0, 10},
        {"small term against the floors", 0.0, 1.0, 0.0, 0.0, 3.0, 4.0, 28},
        {"truncated, not rounded", 7.902E+05, 7.797E+05, 7.902E+05, 7.902E+05, 2634.0, 2634.0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(osk::stiffnessPercentage(c.an, c.sd, c.anII, c.anJJ, c.floorI, c.floorJ), c.expected) << c.name;
}

}  // namespace
