// A CTRL CTUB card of the flooding deck is a CTRL TUBE card under another name, in a
// launch as in a flotation: the run with it is the run with TUBE, apart from the
// card's echo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"
#include "listing_mask.h"
#include "restart_file.h"

namespace {

namespace fs = std::filesystem;

// The guide's column afloat for 1 s, its lower 10 m a control-flooded tube filled
// from 20 to 80 per cent between 0.2 and 0.8 s, printed at every step.
std::string columnLaunch(const std::string& kind) {
    return "JOB DEZEVE METRIC               8.1\nTITLE COLUMN\nOPTIONS NODL END\n" + launchmodels::columnModel() +
           "      TIME        10         0    0.1000    0.0000\n"
           "      PREV    1\n"
           "      CTRL " + kind + "    1    1    2    0    0    1  20.  80. TIME       0.2       0.8\n";
}

// The upending example with the first compartment of its second flood sequence
// given on a CTRL `kind` card.
std::string upending(const std::string& kind) {
    std::string deck = deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "upend.inp");
    const std::size_t at = deck.find("      CTRL TUBE    1  113  112    0    0    1  100.");
    if (at != std::string::npos) deck.replace(at + 11, 4, kind);
    return deck;
}

// The listing as two runs compare it, without the lines that echo the card.
std::vector<std::string> listingBut(const fs::path& listing, const std::string& echo) {
    std::vector<std::string> lines;
    for (const std::string& line : deckrun::maskedListing(listing))
        if (line.find(echo) == std::string::npos) lines.push_back(line);
    return lines;
}

// The vertical ballast force of the printed steps (the Z column of TOTAL BALLAST).
std::vector<std::string> ballast(const fs::path& listing) {
    std::vector<std::string> z;
    for (const std::string& line : deckrun::readLines(listing))
        if (const std::size_t at = line.find("TOTAL BALLAST"); at != std::string::npos) {
            std::istringstream in(line.substr(at + 13));
            std::string x, y, vertical;
            in >> x >> y >> vertical;
            z.push_back(vertical);
        }
    return z;
}

// The weight of sea water (1025.64 kg/m3, g 9.81) filling `percent` of the column's
// bore of 8 - 2 x 0.04 = 7.92 m over its 10 m, in the listing's exponent form.
std::string waterWeight(double percent) {
    const double full = M_PI / 4.0 * 7.92 * 7.92 * 10.0 * 1025.64 * 9.81;  // 4.9568E+06 N
    char text[16];
    std::snprintf(text, sizeof text, "%.4E", -full * percent / 100.0);
    return text;
}

TEST(CtubCardDecks, RunAsTubeCards) {
    struct Case {
        const char* name;
        std::string (*deck)(const std::string&);
        const char* card;  // the card's echo after its kind
    };
    const Case cases[] = {
        {"a launch", columnLaunch, "    1    1    2    0    0    1  20.  80. TIME       0.2       0.8"},
        {"a flotation", upending, "    1  113  112    0    0    1  100."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir tube, ctub;
        deckrun::writeFile(tube.path() / "d.inp", c.deck("TUBE"));
        deckrun::writeFile(ctub.path() / "d.inp", c.deck("CTUB"));
        const deckrun::Result t = deckrun::run(tube.path(), {"/INPUT=d"});
        const deckrun::Result u = deckrun::run(ctub.path(), {"/INPUT=d"});
        ASSERT_EQ(t.exitCode, 0) << t.out;
        EXPECT_EQ(u.exitCode, 0) << u.out;
        EXPECT_FALSE(deckrun::hasText(ctub.path() / "d.LOG", "KEY WORD ON THE CARD(S) BELOW IS UNRECOGNISED"));
        EXPECT_TRUE(deckrun::hasText(ctub.path() / "d.LOG", std::string("CTRL CTUB") + c.card));
        EXPECT_EQ(listingBut(ctub.path() / "d.LOG", c.card), listingBut(tube.path() / "d.LOG", c.card));
        EXPECT_TRUE(restartfile::withoutRecord2(deckrun::readBytes(ctub.path() / "oskavernim.res")) ==
                    restartfile::withoutRecord2(deckrun::readBytes(tube.path() / "oskavernim.res")));
    }
    // The column's member floods as its card says: 20 per cent at the start, 80 at
    // the end (the print of each step gives the ballast at its start).
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "d.inp", columnLaunch("CTUB"));
    ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=d"}).exitCode, 0);
    const std::vector<std::string> z = ballast(dir.path() / "d.LOG");
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z.front(), waterWeight(20.0));
    EXPECT_EQ(z.back(), waterWeight(80.0));
}

}  // namespace
