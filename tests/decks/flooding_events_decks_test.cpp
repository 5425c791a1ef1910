// The flooding deck's valve events and a flooded launch's continuation, end to
// end: OPVL and CLVL cards after the end of the run are named by their own place
// among the deck's valve cards, and a RESTART 2 that leaves the water of the
// restart file's flooded members behind says so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

namespace fs = deckrun::fs;

// A valve card: kind, valve type, the name VALV1 and the time (columns 31-40).
std::string valveCard(const std::string& kind, const std::string& valve, const std::string& time) {
    return deckrun::card({{7, "CTRL"}, {12, kind}, {17, valve}, {21, "VALV1"}, {31, time}});
}

// The count of warnings the listing's end block gives, -1 when none.
int warnings(const fs::path& log) {
    const std::string label = "  NO. OF WARNINGS =";
    for (const std::string& line : deckrun::readLines(log))
        if (line.rfind(label, 0) == 0) return std::stoi(line.substr(label.size()));
    return -1;
}

int run(const fs::path& dir, const std::string& name, const std::string& deck) {
    deckrun::writeFile(dir / (name + ".inp"), deck);
    return deckrun::run(dir, {"/INPUT=" + name}, "ulimit -f 20000;").exitCode;
}

// The flooded tubes run for 1.0 s.  Cards 2, 3 and 5 come after the end and are
// ignored, cards 1 and 4 are kept: each warning names its card, whatever number
// of events was kept before it.
TEST(FloodingEventsDecks, ValveCardsAfterTheEndNameTheirOwnCard) {
    deckrun::TempDir dir;
    const std::string deck = launchmodels::floodedTubes() + valveCard("OPVL", "FLD", "       0.5") +
                             valveCard("OPVL", "VNT", "       2.0") + valveCard("CLVL", "FLD", "       3.0") +
                             valveCard("CLVL", "VNT", "       0.8") + valveCard("CLVL", "VNT", "       5.0");
    ASSERT_EQ(run(dir.path(), "job", deck), 0);
    const fs::path log = dir.path() / "job.LOG";
    for (const int card : {2, 3, 5}) {
        char line[128];
        std::snprintf(line, sizeof line,
                      " **** WARNING **** TIME ON OPVL/CLVL CARD NUMBER%4d IS GREATER THAN THE SIMULATION TIME. "
                      "CARD IGNORED",
                      card);
        EXPECT_TRUE(deckrun::hasLine(log, line)) << line;
    }
    // The model's own warning (its weight exceeds its buoyancy) and the three cards'.
    EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF WARNINGS =     4"));
}

// The deck without its flooding cards (CTRL), as a RESTART 2 gives it: without the
// model, steps 6-10 from 0.5 s.
std::string continuation(const std::string& deck, bool keepFlooding, const std::string& options) {
    std::string out;
    std::istringstream in(launchmodels::restartOf(deck, 2));
    for (std::string line; std::getline(in, line);) {
        if (!keepFlooding && line.rfind("      CTRL", 0) == 0) continue;
        if (line.rfind("      TIME", 0) == 0) line = "      TIME       10.        5.       0.1       0.5";
        if (line.rfind("OPTIONS", 0) == 0) line.insert(line.find(" END"), options);
        out += line + "\n";
    }
    return out;
}

// The flooded tubes launched for 0.5 s, then continued.  At 0.5 s the control-
// flooded tube (filling at 1 m3/s from 0 s) holds 0.5 m3 and the valve-flooded
// supermember, its valves shut, its 25 per cent of pi/4 x 1.1^2 x 18 m3: two
// flooded members (the supermember counts once) whose water weighs
// 9.81 x 1025.64 x (0.5 + 0.25 x 17.10597) = 4.80338E+04 N.  Only the RESTART 2
// without option CONF and without a deck 13 of its own leaves it behind and warns.
TEST(FloodingEventsDecks, ContinuationThatLeavesTheWaterBehindWarns) {
    const double water = 0.5 + 0.25 * M_PI / 4.0 * 1.1 * 1.1 * 18.0;
    char weight[16];
    std::snprintf(weight, sizeof weight, "%.4E", 9.81 * 1025.64 * water);
    const std::string warning = std::string(" **** WARNING **** THE RESTART FILE'S    2 FLOODED MEMBERS HOLD WATER OF "
                                            "WEIGHT ") + weight + ": THIS RESTART 2 WITHOUT OPTION CONF";
    const std::string second =
        "                   AND WITHOUT A DECK 13 LEAVES IT BEHIND AND GOES ON WITH NO FLOODED MEMBERS. OPTION CONF KEEPS IT";
    std::string dry = launchmodels::floodedTubes("", 5);  // no water: the tube fills from 5 s, the supermember empty
    dry.replace(dry.find("FLOW        0."), 14, "FLOW        5.");
    dry.replace(dry.find("  25. 100."), 10, "   0. 100.");
    std::string unflooded;  // no flooded members
    for (std::istringstream in(launchmodels::floodedTubes("", 5)); !in.eof();) {
        std::string line;
        std::getline(in, line);
        if (!line.empty() && line.rfind("      CTRL", 0) != 0) unflooded += line + "\n";
    }
    struct Case {
        const char* what;
        std::string first;
        bool keepFlooding;
        const char* options;
        bool warns;
    } cases[] = {
        {"without CONF and deck 13", launchmodels::floodedTubes("", 5), false, "", true},
        {"with CONF", launchmodels::floodedTubes("", 5), false, " CONF", false},
        {"with a deck 13 of its own", launchmodels::floodedTubes("", 5), true, "", false},
        {"members without water", dry, false, "", false},
        {"a launch without flooded members", unflooded, false, "", false},
    };
    int withConf = -1, warned = -1;  // the warnings of the continuations with CONF and the one that warns
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deckrun::TempDir dir;
        ASSERT_EQ(run(dir.path(), "first", c.first), 0);
        ASSERT_EQ(run(dir.path(), "second", continuation(c.first, c.keepFlooding, c.options)), 0);
        const fs::path log = dir.path() / "second.LOG";
        EXPECT_TRUE(deckrun::hasLine(log, " *** OSKAVERNIM ENDED - OK ***"));
        EXPECT_EQ(deckrun::hasText(log, "WATER OF WEIGHT"), c.warns);
        if (std::string(c.options) == " CONF") withConf = warnings(log);
        if (!c.warns) continue;
        EXPECT_TRUE(deckrun::hasLine(log, warning)) << warning;
        EXPECT_TRUE(deckrun::followedBy(log, warning, second));
        warned = warnings(log);
    }
    // The warning is counted: one more than the same continuation with CONF.
    EXPECT_GE(withConf, 0);
    EXPECT_EQ(warned, withConf + 1);
}

}  // namespace
