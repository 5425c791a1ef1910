// The stiffness check of a floating sphere (diameter 10, centre in the water
// plane, centre of gravity 2 below it): the heave stiffness found by stepping
// the sphere half a maximum movement up and down against the linearised
// waterplane stiffness rho g A = 1025.64 x 9.81 x 78.54 = 7.902E+05.  Over
// +-1 the displaced volume changes by pi (25 - 1/3) on either side, giving
// 7.797E+05; over +-0.5 by pi (12.5 - 1/24), giving 7.876E+05.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "floating_bodies.h"

namespace {

std::string sphereCheckDeck(const std::string& limits) {
    return floatbodies::sphere("OPTIONS CHST END\n") + limits +
           "      POS1       0.0       0.0      -2.0       0.0       0.0       0.0\n";
}

// The three blocks of the comparison page: percentages, analytical and
// small-displacement rows, as numbers.
struct CheckPage {
    std::vector<std::vector<double>> iw, an, sd;
};

std::vector<CheckPage> checkPages(const deckrun::fs::path& listing) {
    std::vector<CheckPage> pages;
    std::vector<std::vector<double>>* block = nullptr;
    for (const std::string& line : deckrun::readLines(listing)) {
        if (line.find(" COMPARISON OF ANALYTICALLY LINEARISED STIFFNESS AND STIFFNESS CALCULATED BY SMALL "
                      "DISPLACEMENTS ABOUT THE INITIAL POSITION") != std::string::npos) {
            pages.emplace_back();
            block = nullptr;
            continue;
        }
        if (pages.empty()) continue;
        if (line.find("PERCENTAGE NORMALISED DIFFERENCES") != std::string::npos) block = &pages.back().iw;
        else if (line.find("ANALYTICAL STIFFNESS") != std::string::npos) block = &pages.back().an;
        else if (line.find("SMALL DISPLACEMENT STIFFNESS") != std::string::npos) block = &pages.back().sd;
        if (block == nullptr || block->size() == 6) continue;
        std::istringstream in(line);
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        if (v.size() == 6) block->push_back(v);
    }
    return pages;
}

TEST(FlotationStiffnessCheck, SphereHeaveStiffness) {
    struct Case {
        const char* name;
        std::string limits;
        double sd33;
        double iw33;
    };
    const Case cases[] = {
        {"default movement of 2", "", 7.797E+05, 1.0},
        {"movement of 1 in Z", "      MMVE    0    0      -1.0      -1.0       1.0      -1.0      -1.0      -1.0\n",
         7.876E+05, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "chk.inp", sphereCheckDeck(c.limits));
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=chk"});
        EXPECT_EQ(result.exitCode, 0) << result.out;
        const auto listing = dir.path() / "chk.LOG";
        // No cable lines: the total stiffness page alone.
        EXPECT_TRUE(deckrun::hasText(listing, "         TOTAL STIFFNESS          "));
        EXPECT_FALSE(deckrun::hasText(listing, "HYDROSTATIC STIFFNESS       "));
        EXPECT_FALSE(deckrun::hasText(listing, "CRANE HOOK STIFFNESS"));
        const auto pages = checkPages(listing);
        ASSERT_EQ(pages.size(), 1u);
        const CheckPage& p = pages[0];
        ASSERT_EQ(p.iw.size(), 6u);
        ASSERT_EQ(p.an.size(), 6u);
        ASSERT_EQ(p.sd.size(), 6u);
        EXPECT_EQ(p.an[2][2], 7.902E+05);
        EXPECT_EQ(p.sd[2][2], c.sd33);
        EXPECT_EQ(p.iw[2][2], c.iw33);
        // The sphere has no stiffness in X, Y or yaw.
        for (int row : {0, 1, 5})
            for (int j = 0; j < 6; ++j) {
                EXPECT_EQ(p.an[row][j], 0.0) << row << " " << j;
                EXPECT_EQ(p.sd[row][j], 0.0) << row << " " << j;
            }
    }
}

}  // namespace
