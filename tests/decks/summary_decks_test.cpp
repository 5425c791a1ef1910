// End-to-end runs of a deck of tubes to the structure summary: the totals, the
// centres and the inertia of the printed summary against a hand computation,
// the options NOGL and PPEL, and end cuts longer than their member.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../model/props_oracle.h"
#include "deckrun.h"

namespace {

namespace fs = std::filesystem;
using osk::modeltest::OracleTube;

// Widening a float literal keeps its single-precision rounding, so the hand computation works with
// the float values of these three constants and not with the nearest doubles.
const double kPi = static_cast<double>(3.141592f);
const double kRhow = static_cast<double>(1025.64f);
const double kGravity = static_cast<double>(9.81f);

// A small jacket far from the origin (so that every printed centre holds six
// significant figures): four legs (D 2.0, t 0.05), eight braces (D 1.0, t 0.03)
// and a free-flooding diagonal (D 0.8, t 0.02, density 7800).
const double kNodes[8][3] = {{100, 200, -150}, {120, 200, -150}, {120, 220, -150}, {100, 220, -150},
                             {104, 204, -110}, {116, 204, -110}, {116, 216, -110}, {104, 216, -110}};
// Node, material and geometry numbers count from 1, as on the cards; code that indexes an array
// with them subtracts 1.
struct Member {
    int n1, n2, material, geometry;
};
// The position plus 1 is the element number: legs 1 to 4, bottom braces 5 to 8 (20 m), top braces
// 9 to 12 (12 m), diagonal 13. The expected texts of the end-cut case rely on this order.
const Member kMembers[13] = {{1, 5, 1, 1}, {2, 6, 1, 1}, {3, 7, 1, 1}, {4, 8, 1, 1}, {1, 2, 1, 2},
                             {2, 3, 1, 2}, {3, 4, 1, 2}, {4, 1, 1, 2}, {5, 6, 1, 2}, {6, 7, 1, 2},
                             {7, 8, 1, 2}, {8, 5, 1, 2}, {1, 7, 2, 3}};
// The flag for flooding is a double because it is printed on the GEOM card as a real, 0.0 or 1.0.
struct Section {
    double D, t, flooded, cut1, cut2;
};

// fmt must hold exactly one conversion for a double. Whole numbers go through it too: "%5.0f"
// prints 1.0 as a 1 in five columns, without a point.
std::string field(const char* fmt, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The input deck; `options` go on the OPTIONS card before END.
std::string jacketDeck(const std::string& options, const Section (&sections)[3]) {
    // The blanks before 8.1 put the version in columns 33 to 35. Empty options leave two blanks
    // between DATA and END.
    std::string deck = "JOB DEZEVE METRIC               8.1\nTITLE TUBES ONLY\nOPTIONS DATA " + options + " END\n";
    // One decimal loses nothing, as the coordinates are whole numbers; the deck and the hand
    // computation thus hold the same nodes.
    for (int i = 0; i < 8; ++i)
        deck += "      NODE     " + field("%5.0f", i + 1.0) + field("%10.1f", kNodes[i][0]) +
                field("%10.1f", kNodes[i][1]) + field("%10.1f", kNodes[i][2]) + "\n";
    for (int e = 0; e < 13; ++e) {
        const Member& m = kMembers[e];
        char buf[80];
        // The fixed text takes 15 columns and the six numbers 5 each, so the card has 45 columns
        // and fits the buffer with room to spare.
        std::snprintf(buf, sizeof buf, "      STRE TUBE%5d%5d%5d%5d%5d%5d\n", e + 1, m.n1, m.n2, 0, m.material, m.geometry);
        deck += buf;
    }
    // These densities stand again in handSummary; a change here must be made there too.
    deck += "      MATE         1    7850.0       0.0\n      MATE         2    7800.0       0.0\n";
    for (int g = 0; g < 3; ++g) {
        const Section& s = sections[g];
        deck += "      GEOM TUBE" + field("%5.0f", g + 1.0) + field("%10.4f", s.D) + field("%10.4f", s.t) +
                field("%10.1f", s.flooded) + field("%10.2f", s.cut1) + field("%10.2f", s.cut2) + "\n";
    }
    return deck;
}

// Without end cuts a tube runs from node to node, which is the length handSummary gives the
// oracle.
constexpr Section kPlain[3] = {{2.0, 0.05, 0, 0, 0}, {1.0, 0.03, 0, 0, 0}, {0.8, 0.02, 1, 0, 0}};

osk::modeltest::OracleSummary handSummary() {
    std::vector<OracleTube> tubes;
    for (const Member& m : kMembers) {
        // Member 13, {1, 7, 2, 3}, takes kPlain[2] and runs from kNodes[0] to kNodes[6]: D 0.8,
        // density 7800, flooded.
        const Section& s = kPlain[m.geometry - 1];
        OracleTube t{};
        for (int i = 0; i < 3; ++i) {
            t.a[i] = kNodes[m.n1 - 1][i];
            t.b[i] = kNodes[m.n2 - 1][i];
        }
        t.D = s.D;
        t.t = s.t;
        t.rho = m.material == 1 ? 7850.0 : 7800.0;
        t.flooded = s.flooded > 0.9;
        tubes.push_back(t);
    }
    return osk::modeltest::tubeSummary(tubes, kPi, kRhow);
}

// Numbers on the first line that starts with lead (after it), or on the line
// below the first line containing `above` when lead is empty.
std::vector<double> numbers(const fs::path& file, const std::string& lead, const std::string& above = "") {
    const auto lines = deckrun::readLines(file);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string text;
        // The lead is cut off before reading, so its own text does not end the reading at once.
        // With an empty lead, a heading on the last line is passed over, as no line follows it.
        if (!lead.empty() && lines[k].rfind(lead, 0) == 0) text = lines[k].substr(lead.size());
        else if (lead.empty() && k + 1 < lines.size() && lines[k].find(above) != std::string::npos) text = lines[k + 1];
        else continue;
        std::istringstream in(text);
        std::vector<double> v;
        // Reading ends at the first word that is no number. The callers check the size before they
        // index the result.
        for (double x; in >> x;) v.push_back(x);
        return v;
    }
    return {};
}

::testing::AssertionResult sixFigures(double printed, double expected) {
    // The report prints six significant figures or more: half a unit of the sixth.
    const double tol = 5e-6 * std::fabs(expected);
    // The tolerance is relative: for 120 it is 0.0006, a little over the rounding of 120.000. An
    // expected 0 would allow no difference at all, and a NaN fails the comparison.
    if (std::fabs(printed - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << printed << " vs " << expected;
}

TEST(SummaryDecks, TubesOnlyMatchTheHandComputation) {
    const osk::modeltest::OracleSummary hand = handSummary();
    ASSERT_LT(hand.mass, hand.displaced);  // a buoyant jacket: no weight warning expected
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "tubes.inp", jacketDeck("", kPlain));
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=tubes"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const fs::path listing = dir.path() / "tubes.LOG";
    ASSERT_TRUE(deckrun::hasText(listing, "M A S S   A N D   D I S P L A C E D   V O L U M E"));

    const auto tube = numbers(listing, "   TUBE");
    const auto total = numbers(listing, "   T O T A L");
    ASSERT_EQ(total.size(), 5u);
    // With tubes as the one element type, their row must repeat the total exactly, so the two are
    // compared without a tolerance.
    EXPECT_EQ(tube, total);
    EXPECT_EQ(total[0], 13.0);
    EXPECT_TRUE(sixFigures(total[1], hand.mass));
    EXPECT_TRUE(sixFigures(total[2], hand.displaced));
    // The last two columns are forces: the mass and the displaced mass times gravity.
    EXPECT_TRUE(sixFigures(total[3], hand.mass * kGravity));
    EXPECT_TRUE(sixFigures(total[4], hand.displaced * kGravity));
    const auto cg = numbers(listing, "   .. CENTRE OF GRAVITY ......");
    const auto cb = numbers(listing, "   .. CENTRE OF BUOYANCY .....");
    ASSERT_EQ(cg.size(), 3u);
    ASSERT_EQ(cb.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(sixFigures(cg[i], hand.cg[i])) << i;
        EXPECT_TRUE(sixFigures(cb[i], hand.cb[i])) << i;
    }
    // The six values stand on the line below the heading, so the lead is left empty and the
    // heading is searched for.
    const auto inertia = numbers(listing, "", "I XX");
    ASSERT_EQ(inertia.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_TRUE(sixFigures(inertia[k], hand.inertia[k])) << k + 1;
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF WARNINGS =     0"));
    EXPECT_TRUE(deckrun::hasLine(listing, " *** OSKAVERNIM ENDED - OK ***"));
}

TEST(SummaryDecks, OptionsAndEndCuts) {
    struct Case {
        const char* name;
        std::string options;
        Section sections[3];
        std::vector<std::string> present;  // texts the listing holds
        std::vector<std::string> absent;
        int warnings;
    };
    // In the end-cut case the two cuts of a brace add up to 14 m. That exceeds the 12 m of
    // elements 9 to 12, hence four warnings, but not the 20 m of elements 5 to 8. The legs are
    // about 40.4 m long and lose 3 m. The PPEL texts are the two ends of element 13, at nodes 1
    // and 7.
    const std::vector<Case> cases = {
        {"NOGL: no summary page", "NOGL", {kPlain[0], kPlain[1], kPlain[2]}, {}, {"M A S S   A N D", "T O T A L"}, 0},
        {"PPEL: the element details",
         "PPEL",
         {kPlain[0], kPlain[1], kPlain[2]},
         {"P R O P E R T I E S   O F   E L E M E N T S   I N   D E T A I L", "    13 TUBE  1  100.00  200.00 -150.00",
          "             2  116.00  216.00 -110.00"},
         {},
         0},
        {"end cuts longer than the 12 m top braces: four warnings",
         "",
         {{2.0, 0.05, 0, 1.5, 1.5}, {1.0, 0.03, 0, 7.0, 7.0}, kPlain[2]},
         {"**** WARNING - ENDCUTS FOR ELEMENT       9 EXCEEDS ELEMENT LENGTH. - ENDCUTS NEGLECTED.",
          " LENGTHS: ELEMENT =    12.0000, ENDCUT 1 =     7.0000 , ENDCUT 2 =     7.0000"},
         {"ENDCUTS FOR ELEMENT       5"},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp", jacketDeck(c.options, c.sections));
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=job"});
        // Warnings leave the exit code at 0, so the end-cut case passes here too. A failure ends
        // the whole test, later cases included.
        ASSERT_EQ(result.exitCode, 0) << result.out;
        const fs::path listing = dir.path() / "job.LOG";
        for (const auto& t : c.present) EXPECT_TRUE(deckrun::hasText(listing, t)) << t;
        for (const auto& t : c.absent) EXPECT_FALSE(deckrun::hasText(listing, t)) << t;
        char counts[40];
        // The width of 6 gives the count the same place as in the listing: 4 is printed after five
        // blanks.
        std::snprintf(counts, sizeof counts, "  NO. OF WARNINGS =%6d", c.warnings);
        EXPECT_TRUE(deckrun::hasLine(listing, counts));
        if (c.warnings > 0) {
            EXPECT_TRUE(deckrun::hasLine(dir.path() / "OSKAVERNIM.MLG", " **** WARNINGS - ENDCUT:"));
        }
    }
}

}  // namespace
