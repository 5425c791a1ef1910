// What the user's guide says of particular cards, run as it says: the increments
// and start positions of the stability analyses, the unit of the residual moments
// of the iteration line, MXNI in the comma form, CTRL OPEN and CLOS, the barge's
// TOTAL FORCE at rest and its pitch when it is modelled with its stern towards -X,
// the rocker arms' mass, the comma form of TITLE and VIM, the title of a TITL card,
// the barge's TOTAL FORCE at 0.00 s, the flotation's C.O.B. with water on board,
// angles past 90 degrees of pitch and the start transient of a wave.  The figures
// the README quotes are checked here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deckrun.h"
#include "floating_bodies.h"
#include "listing_figures.h"

namespace {

namespace fs = std::filesystem;

// Runs the deck as NAME.inp in its own directory and keeps the directory.
struct DeckRun {
    deckrun::TempDir dir;
    deckrun::Result result;
    DeckRun(const std::string& name, const std::string& deck) {
        deckrun::writeFile(dir.path() / (name + ".inp"), deck);
        result = deckrun::run(dir.path(), {"/INPUT=" + name, "/RUN-MODE=BATCH"});
    }
    std::vector<std::string> lines(const std::string& file) const { return deckrun::readLines(dir.path() / file); }
};

// The numbers after the first occurrence of `label` on each line that holds it.
std::vector<std::vector<double>> after(const std::vector<std::string>& lines, const std::string& label) {
    return figures::rows(lines, label);
}

// The box of 100 x 30 x 10 floating at Z 1 (GMX 11.5), with three POS1 cards (the
// second rolled 10 degrees), then EQON, a STRX over the increments -1 to 2 of 2
// degrees (card 2 of deck 10) and an OBRX over 0 to 2 of 0.1 degree (card 3).
TEST(GuidePointsDecks, StabilityIncrementsStartPositionsAndResidualMoments) {
    const DeckRun run("box", "JOB ZIDIV  METRIC               8.1\nTITLE BOX\nOPTIONS NODL END\n" + floatbodies::boxModel() +
                             "      POS1       0.0       0.0       1.0       0.0       0.0       0.0\n"
                             "      POS1       0.0       0.0       1.0      10.0       0.0       0.0\n"
                             "      POS1       0.0       0.0       1.0       0.0       0.0       0.0\n"
                             "      EQON\n"
                             "      STRX    1    1    1    1   -1    2       2.0\n"
                             "      OBRX    1    1    1    1    0    2       0.1\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    const std::vector<std::string> log = run.lines("box.LOG");

    // The STRX card, the second of deck 10, starts from the second POS1 card: roll
    // 10 at increment 0, so increments -1 to 2 of 2 degrees roll 8, 10, 12, 14; the
    // ROTATION column counts from the first line.
    const auto block = [&](const std::string& text) {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(block("ROTATION ABOUT THE X       NUMBER OF INCREMENTS =       3"));
    EXPECT_TRUE(block("INITIAL X-ROTATION   =   -2.00"));
    EXPECT_TRUE(block("FINAL X-ROTATION     =    4.00"));
    std::vector<std::vector<double>> steps;
    bool inTable = false;
    for (const std::string& line : log) {
        if (line.find("NUMBER ABOUT X   DEPTH") != std::string::npos) inTable = true;
        if (line.find("DATE:") != std::string::npos) inTable = false;
        const std::vector<double> v = deckrun::numbers(line);
        if (inTable && v.size() == 14) steps.push_back(v);
    }
    ASSERT_EQ(steps.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(steps[k][0], static_cast<double>(k + 1));  // STEP NUMBER
        EXPECT_DOUBLE_EQ(steps[k][1], 2.0 * static_cast<double>(k));  // ROTATION ABOUT X
        EXPECT_DOUBLE_EQ(steps[k][3], 8.0 + 2.0 * static_cast<double>(k));  // ROLL(X)
        EXPECT_LT(steps[k][7], 0.0);  // MOMENTS ABOUT X - X: restoring, opposite to the roll
    }
    EXPECT_EQ(steps[0][7], -2.447E+08);

    // The OBRX card, the third, starts level (the third POS1 card).  At 0.1 degree its
    // iteration line shows the moment about X in 1/100 of a per cent of the weight
    // times one metre: 10000 x M / W with the report's M and the weight.
    double W = 0.0;
    for (const std::string& line : log)
        if (line.find("DRY WEIGHT OF STRUCTURE") != std::string::npos) W = after({line}, "WEIGHT =").front().front();
    ASSERT_GT(W, 0.0);
    double moment = 0.0;
    int residual = 0;
    bool seenOb = false;
    for (const std::string& line : log) {
        const std::vector<double> v = deckrun::numbers(line);
        if (line.find("NUMBER ABOUT  X  ROLL(X)") != std::string::npos) seenOb = true;
        if (seenOb && v.size() == 13 && v[0] == 2.0) moment = v[6];
        if (v.size() >= 17 && v[0] == 3.0 && v[8] == 0.10) residual = static_cast<int>(v[14]);
    }
    EXPECT_EQ(moment, -3.029E+06);
    EXPECT_EQ(residual, -200);
    EXPECT_NEAR(residual, 10000.0 * moment / W, 1.0);
}

// The box in the comma form with an MXNI card: `MXNI,200` puts 200 in the field of
// columns 11-15 and leaves 0 iterations, `MXNI,,200` gives 200.
TEST(GuidePointsDecks, MxniInTheCommaForm) {
    const std::string box =
        "JOB,ZIDIV,METRIC,,,8.1\nTITLE,BOX\nOPTIONS,NODL,END\n"
        "NODE,1,-50.0,-15.0,0.0\nNODE,2,-50.0,-15.0,10.0\nNODE,3,-50.0,15.0,0.0\nNODE,4,-50.0,15.0,10.0\n"
        "NODE,5,50.0,-15.0,0.0\nNODE,6,50.0,-15.0,10.0\nNODE,7,50.0,15.0,0.0\nNODE,8,50.0,15.0,10.0\n"
        "NODE,9,0.0,0.0,6.0\nMATE,1,15384600.,0.0\nGEOM,PMAS,1,246153600.,0.0,0.0,246153600.,0.0,246153600.\n"
        "NSE1,QPPL,101,2,4,3,1\nNSE1,QPPL,102,5,7,8,6\nNSE1,QPPL,103,1,5,6,2\nNSE1,QPPL,104,4,8,7,3\n"
        "NSE1,QPPL,105,3,7,5,1\nNSE1,QPPL,106,2,6,8,4\nNSE1,PMAS,200,9,0,0,1,1\n"
        "POS1,0.0,0.0,2.0,0.0,0.0,0.0\nEQON\n";
    const std::string failed = " **** ANALYSIS ERROR **** ITERATION FAILED TO CONVERGE IN    0 ITERATIONS.";
    struct Case {
        const char* card;
        int exitCode;
        bool fails;
    };
    for (const Case& c : {Case{"MXNI,200", 2, true}, Case{"MXNI,,200", 0, false}, Case{"MXNI,,0", 2, true}}) {
        SCOPED_TRACE(c.card);
        const DeckRun run("box", box + c.card + "\n");
        EXPECT_EQ(run.result.exitCode, c.exitCode) << run.result.out;
        bool fails = false;
        for (const std::string& line : run.lines("box.LOG")) fails = fails || line.find(failed) == 0;
        EXPECT_EQ(fails, c.fails);
    }
}

// A free-flooding tube D 4 x 0.02, 10 long, hangs under the box: CLOS in flood
// sequence 1 closes it (it displaces its outside volume), OPEN in sequence 2 and
// its own flag in sequence 3 flood it (it displaces its steel): the box floats
// (pi 4^2/4 x 10 - pi 3.98 x 0.02 x 10) / 3000 = 0.041 higher when it is closed.
TEST(GuidePointsDecks, CtrlOpenAndClosFloodAndCloseATube) {
    const DeckRun run("open", "JOB ZIDIV  METRIC               8.1\nTITLE BOX\nOPTIONS NODL END\n" + floatbodies::boxModel() +
                              "      NODE        10       0.0       0.0     -10.0\n"
                              "      NODE        11       0.0       0.0       0.0\n"
                              "      STRE TUBE    1   10   11    0    2    2\n"
                              "      MATE         2    7850.0       0.0\n"
                              "      GEOM TUBE    2       4.0      0.02       1.0\n"
                              "      POS1       0.0       0.0       1.0       0.0       0.0       0.0\n"
                              "      EQON    1    1    1    3\n"
                              "      CTRL CLOS                   1\n"
                              "      CTRL FINI\n"
                              "      CTRL OPEN                   1\n"
                              "      CTRL FINI\n"
                              "      CTRL TUBE    1   10   11    0    0    2       0.0\n"
                              "      CTRL FINI\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    const std::vector<std::vector<double>> z = after(run.lines("open.LOG"), "TRANSLATION =");
    ASSERT_EQ(z.size(), 3u);
    const double pi = 3.14159265358979;
    const double rise = (pi / 4.0 * 16.0 * 10.0 - pi * 3.98 * 0.02 * 10.0) / 3000.0;
    EXPECT_NEAR(z[0][2] - z[1][2], rise, 0.0011);
    EXPECT_EQ(z[1][2], z[2][2]);
}

// The launch example under EQON without its wave and current: the barge stays
// where POS2 puts it, and its TOTAL FORCE is the weight of the two rocker arms
// (2 x 40000 kg x 9.81) upward at their centre of gravity.  Turned half round (its
// nodes at -X, -Y), the barge trims by the stern with the pitch -3: it stays there,
// and from +3 EQON brings it there.
TEST(GuidePointsDecks, BargeAtRestUnderEqonAndModelledWithItsSternTowardsMinusX) {
    std::string deck = deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "launch.inp");
    const auto replace = [&deck](const std::string& from, const std::string& to) {
        const std::size_t at = deck.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        deck.replace(at, from.size(), to);
    };
    replace("OPTIONS VTFF NODL END", "OPTIONS NODL EQON END");
    replace("      TIME    1500.0", "      TIME     300.0");
    for (const char* card : {"      CURR ", "      WDEF "}) {
        const std::size_t at = deck.find(card);
        ASSERT_NE(at, std::string::npos);
        deck.erase(at, deck.find('\n', at) + 1 - at);
    }
    const std::string pos2 = "      POS2    0.0000    0.0000   -0.1443    0.0000    3.0000    0.0000";
    // The numbers of the last line that holds the label.
    const auto last = [](const DeckRun& run, const std::string& label) {
        const std::vector<std::vector<double>> rows = after(run.lines("j.LOG"), label);
        return rows.empty() ? std::vector<double>{} : rows.back();
    };
    {
        const DeckRun run("j", deck);
        ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
        EXPECT_EQ(last(run, "POSITION    -ROCKER PIN"), (std::vector<double>{0.0, 0.0, -0.1443, 0.0, 3.0, 0.0}));
        // The barge's TOTAL FORCE: the first after its last "POSITION    -ROCKER PIN" line.
        std::vector<double> total;
        bool barge = false;
        for (const std::string& line : run.lines("j.LOG")) {
            if (line.find("POSITION    -ROCKER PIN") != std::string::npos) barge = true;
            if (barge && line.find("TOTAL FORCE") != std::string::npos) {
                total = after({line}, "TOTAL FORCE").front();
                barge = false;
            }
        }
        ASSERT_EQ(total.size(), 6u);
        EXPECT_EQ(total[2], 7.8480E+05);
        EXPECT_NEAR(total[2], 2.0 * 40000.0 * static_cast<float>(9.81), 1.0);
        EXPECT_EQ(total[4], -2.7483E+07);
    }
    std::string turned;
    std::istringstream in(deck);
    for (std::string line; std::getline(in, line);) {
        const std::vector<double> v = deckrun::numbers(line.size() > 10 ? line.substr(10) : "");
        if (line.rfind("      NODE", 0) == 0 && v.size() == 4 && v[0] >= 2000 && v[0] < 4000) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "      NODE%10d%10.3f%10.3f%10.3f", static_cast<int>(v[0]), -v[1] + 0.0,
                          -v[2] + 0.0, v[3]);
            line = buf;
        }
        turned += line + "\n";
    }
    for (const char* pitch : {"   -3.0000", "    3.0000"}) {
        SCOPED_TRACE(pitch);
        std::string d = turned;
        d.replace(d.find(pos2), pos2.size(), pos2.substr(0, 50) + pitch + pos2.substr(60));
        const DeckRun run("j", d);
        ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
        const std::vector<double> pin = last(run, "POSITION    -ROCKER PIN");
        ASSERT_EQ(pin.size(), 6u);
        EXPECT_EQ(pin[4], -3.0);
        EXPECT_EQ(pin[2], -0.1443);
    }
}

// The rocker arms' mass model on the CALCRP trace: uniform steel areas put an arm's
// centre halfway between its stations -24 and 4 (model X 0: the track's stern end
// is at X 10), half its height of 2 below the track level (Z 1) and half the track
// width of 12 across; the section area leaves it; a doubled steel area at the first
// station draws it forward; steel areas of 0 give the set values (Iyy m L^2 / 12).
TEST(GuidePointsDecks, RockerArmMassStandsWhereItsSteelAreasPutIt) {
    std::string deck = deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "launch.inp");
    deck.replace(deck.find("OPTIONS VTFF NODL END"), 21, "OPTIONS NODL TRCE END\nTRACE CALCRP  4");
    deck.replace(deck.find("      TIME    1500.0"), 20, "      TIME       1.0");
    const std::string first = "      RAXS  -24.0000    0.1500    2.0000";
    struct Case {
        const char* name;
        std::string from, to;
        double x, z, iyy;
        bool set;
    };
    const std::vector<Case> cases = {
        {"uniform", first, first, 0.0, 0.0, 2.6414E+06, false},
        {"section area", first, "      RAXS  -24.0000    0.1500    4.0000", 0.0, 0.0, 2.6414E+06, false},
        {"steel area", first, "      RAXS  -24.0000    0.3000    2.0000", -1.7647, 0.0, 2.8176E+06, false},
        {"no steel", "    0.1500    2.0000", "    0.0000    2.0000", 0.0, 0.0, 40000.0 * 28.0 * 28.0 / 12.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string d = deck;
        for (std::size_t at = d.find(c.from); at != std::string::npos; at = d.find(c.from, at + c.to.size())) {
            d.replace(at, c.from.size(), c.to);
            if (c.from == first) break;  // the first station of the first arm only
        }
        const DeckRun run("j", d);
        ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
        const std::vector<std::string> dbg = run.lines("oskavernim.dbg");
        const std::vector<std::vector<double>> cg = after(dbg, " X Y Z ");
        ASSERT_GE(cg.size(), 1u);
        EXPECT_NEAR(cg[0][0], c.x, 1.0E-4);
        EXPECT_NEAR(cg[0][1], 6.0, 1.0E-12);
        EXPECT_NEAR(cg[0][2], c.z, 1.0E-12);
        bool set = false;
        for (const std::string& line : dbg) set = set || line == " SET VALUES(ZERO ROKVOL)";
        EXPECT_EQ(set, c.set);
        // The fifth row of the first arm's mass matrix holds Iyy.
        std::vector<double> row5;
        int rows = -1;
        for (const std::string& line : dbg) {
            if (line.find("MASS VALUES FOR ROCKER NUMBER     1") != std::string::npos) rows = 0;
            const std::vector<double> v = deckrun::numbers(line);
            if (rows >= 0 && v.size() == 6 && ++rows == 5) row5 = v;
            if (rows >= 5) break;
        }
        ASSERT_EQ(row5.size(), 6u);
        EXPECT_NEAR(row5[4] / c.iyy, 1.0, 1.0E-4);
    }
}

// TITLE in the comma form: the 60 characters after the comma, commas included; VIM
// in the comma form: the plate kind is field 2.
TEST(GuidePointsDecks, CommaFormOfTitleAndVim) {
    const std::string title = "CYLINDER, RUN 2: A TITLE OF SEVENTY CHARACTERS, COMMAS AND ALL, 1234567890";
    const std::string model = "NODE,1,0.0,0.0,0.0\nNODE,2,0.0,0.0,40.0\nSTRE,TUBE,1,1,2,0,1,1\nMATE,1,7850.0,0.0\n";
    const DeckRun launch("t", "JOB,DEZEVE,METRIC,,,8.1\nTITLE," + title + "\nOPTIONS,STR1,END\n" + model +
                              "NSE1,PMAS,2,1,0,0,2,2\nMATE,2,1400000.0,0.0\nGEOM,TUBE,1,10.0,0.02,0.0\n"
                              "GEOM,PMAS,2,1.0E7,0.0,0.0,1.0E7,0.0,1.0E7\nDRG1,0.0\nAMS1,0.0\n"
                              "POS1,0.0,0.0,-20.0,0.0,0.0,0.0\nTIME,2,0,0.1,0.0\n");
    ASSERT_EQ(launch.result.exitCode, 0) << launch.result.out;
    bool shown = false;
    for (const std::string& line : launch.lines("t.LOG")) shown = shown || line == " JOB TITLE-" + title.substr(0, 60);
    EXPECT_TRUE(shown);

    for (const char* vim : {"VIM1,DCRS,1", "VIM1,,DCRS,1"}) {
        SCOPED_TRACE(vim);
        const DeckRun view("v", "JOB,DUMVO,METRIC,,,8.1\nTITLE,VIEW\nOPTIONS,STR1,END\nGRAPHICS  CALCOMP\n" + model +
                                "GEOM,TUBE,1,10.0,0.02,0.0\nSIM1,,TUBE\n" + vim + "\nWDTH,100.0\nPLOT,,,PSDA\n");
        const bool fieldTwo = std::string(vim) == "VIM1,DCRS,1";
        EXPECT_EQ(view.result.exitCode, fieldTwo ? 0 : 2) << view.result.out;
        bool refused = false;
        for (const std::string& line : view.lines("v.LOG"))
            refused = refused || line.find("UNRECOGNISABLE SYMBOL      IN DECK 23") != std::string::npos;
        EXPECT_EQ(refused, !fieldTwo);
    }
}

// A TITL card's title belongs to the image that the next position word draws and to
// the images after it, until the next TITL card: the summary of each image in
// oskavernim.dbg ends with its title.
TEST(GuidePointsDecks, TitlTitleGoesWithTheNextImagesUntilTheNextTitl) {
    const DeckRun run("p", "JOB DUMVO  METRIC               8.1\nTITLE VIEW\nOPTIONS STR1 END\nGRAPHICS  CALCOMP\n"
                       "      NODE         1       0.0       0.0       0.0\n"
                       "      NODE         2       0.0       0.0      40.0\n"
                       "      STRE TUBE    1    1    2    0    1    1\n"
                       "      MATE         1    7850.0       0.0\n"
                       "      GEOM TUBE    1      10.0      0.02       0.0\n"
                       "      SIM1      TUBE\n"
                       "      WDTH     100.0\n"
                       "      SLCT      SIM1\n"
                       "      TITL\nTHE FIRST IMAGE\n"
                       "      PLOT      PSDA\n"
                       "      PLOT      PCGA\n"
                       "      TITL\nTHE THIRD IMAGE\n"
                       "      NXFR\n"
                       "      PLOT      PSDA\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    std::vector<std::string> titles;
    for (const std::string& line : run.lines("oskavernim.dbg"))
        if (line.rfind(" TITLE ", 0) == 0) titles.push_back(line.substr(7));
    EXPECT_EQ(titles, (std::vector<std::string>{"THE FIRST IMAGE", "THE FIRST IMAGE", "THE THIRD IMAGE"}));
}

// The numbers on the line labelled `label` within the printed block that the line
// starting with `head` opens (the next such label after it).
std::vector<double> inBlock(const std::vector<std::string>& lines, const std::string& head, const std::string& label) {
    bool in = false;
    for (const std::string& line : lines) {
        if (line.rfind(head, 0) == 0) in = true;
        const std::size_t at = line.find(label);
        if (in && at != std::string::npos) return deckrun::numbers(line.substr(at + label.size()));
    }
    return {};
}

// The launch example as the guide changes it: `edits` replace texts, `drops` remove
// the cards that start with them.
std::string launchExample(const std::vector<std::pair<std::string, std::string>>& edits,
                          const std::vector<std::string>& drops = {}) {
    std::string deck = deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "launch.inp");
    for (const auto& [from, to] : edits) {
        const std::size_t at = deck.find(from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "not in the example: " << from;
            continue;
        }
        deck.replace(at, from.size(), to);
    }
    for (const std::string& card : drops)
        for (std::size_t at = deck.find(card); at != std::string::npos; at = deck.find(card, at)) {
            if (at == 0 || deck[at - 1] == '\n') {
                deck.erase(at, deck.find('\n', at) + 1 - at);
            } else {
                ++at;
            }
        }
    return deck;
}

// At 0.00 s the barge's TOTAL FORCE holds its own loads alone, as the jacket's holds
// its weight alone.  In still water they are the weight of what the barge carries
// from the first step on, the jacket and the two arms of 40000 kg, and at 0.10 s, with
// the jacket on the tracks, the TOTAL FORCE is down to the arms' weight (which only its
// pin reaction holds).  In the wave the 0.00 s figures the guide quotes: the barge
// takes the wave's Froude-Krylov force at once and has pitched further at 1.00 s.
TEST(GuidePointsDecks, AtTheStartTheBargesTotalForceLacksTheJacketAndTheArms) {
    const double g = static_cast<float>(9.81), arms = 2.0 * 40000.0 * g;
    const std::string barge0 = "    0.00    1      2  POSITION", barge1 = "    0.10    2      2  POSITION";
    const std::pair<std::string, std::string> oneSecond = {"      TIME    1500.0", "      TIME      11.0"};
    const std::string barge10 = "    1.00   11      2  POSITION    -COG";
    const std::pair<std::string, std::string> everyStep = {"      PREV   10", "      PREV    1"};
    const DeckRun still("still", launchExample({oneSecond, everyStep}, {"      WDEF "}));
    ASSERT_EQ(still.result.exitCode, 0) << still.result.out;
    const std::vector<std::string> log = still.lines("still.LOG");
    const std::vector<double> jacket = inBlock(log, "    0.00    1      1  POSITION", "GRAVITY");
    const std::vector<double> start = inBlock(log, barge0, "TOTAL FORCE"), next = inBlock(log, barge1, "TOTAL FORCE");
    ASSERT_EQ(jacket.size(), 6u);
    ASSERT_EQ(start.size(), 6u);
    ASSERT_EQ(next.size(), 6u);
    EXPECT_EQ(jacket[2], -8.1214E+06);
    EXPECT_EQ(start[2], 8.9074E+06);
    EXPECT_NEAR(start[2], -jacket[2] + arms, 2.0E-4 * start[2]);
    EXPECT_NEAR(next[2], arms, 2.0E-2 * arms);
    const std::vector<double> calm = after(log, barge10).at(0);

    const DeckRun wave("wave", launchExample({oneSecond, {"      PREV   10", "      PREV   10\n      PRN2   17"}}));
    ASSERT_EQ(wave.result.exitCode, 0) << wave.result.out;
    const std::vector<std::string> w = wave.lines("wave.LOG");
    const std::vector<double> total = inBlock(w, barge0, "TOTAL FORCE");
    ASSERT_EQ(total.size(), 6u);
    EXPECT_EQ(total[2], 1.1043E+07);
    double own = 0.0;
    for (const char* row : {"HYDROSTATIC", "GRAVITY", "FROUDE KRYLOV"}) {
        const std::vector<double> v = inBlock(w, barge0, row);
        ASSERT_EQ(v.size(), 6u) << row;
        own += v[2];
    }
    EXPECT_NEAR(total[2], own, 1.0E-3 * own);
    const std::vector<double> froudeKrylov = inBlock(w, barge0, "FROUDE KRYLOV");
    EXPECT_EQ(froudeKrylov[2], 2.1372E+06);
    EXPECT_EQ(froudeKrylov[4], 1.5274E+08);
    const std::vector<double> pitched = after(w, barge10).at(0);
    ASSERT_EQ(calm.size(), 6u);
    ASSERT_EQ(pitched.size(), 6u);
    EXPECT_EQ(calm[4], 2.9934);
    EXPECT_EQ(pitched[4], 3.2324);
}

// The C.O.B. is the centre of the buoyancy net of the water in the flooded
// compartments.  A closed vertical tube of 10 m x 20 mm without steel, 30 m long,
// on a point mass of 1000 t at its bottom, its lower 10 m a compartment half full
// of sea water of 1025: wall-sided, it floats at the draft (M + m) / (rho A), its
// displaced water centred at half the draft, the compartment's water 2.5 m above the
// bottom.  The guide's way from the report's figures (the dry weight at the C.O.B.,
// the ballast page's water at its centre) gives back the displaced water's centre.
TEST(GuidePointsDecks, TheCentreOfBuoyancyIsNetOfTheEnclosedWater) {
    const DeckRun run("tube", "JOB ZIDIV  METRIC               8.1\nTITLE A TUBE AFLOAT WITH WATER IN IT\nOPTIONS END\n"
                              "      NODE         1        0.        0.        0.\n"
                              "      NODE         2        0.        0.       10.\n"
                              "      NODE         3        0.        0.       30.\n"
                              "      NSE1 TUBE    1    1    2         1    1\n"
                              "      NSE1 TUBE    2    2    3         1    1\n"
                              "      NSE1 PMAS    3    1              2    2\n"
                              "      MATE         1       0.0\n"
                              "      MATE         2     1.0E6\n"
                              "      GEOM TUBE    1       10.      0.02\n"
                              "      GEOM PMAS    2     1.0E8                         1.0E8               1.0E8\n"
                              "      FLPR      100.     1025.\n"
                              "      POS1                          -15.\n"
                              "      EQON    1    1    1    1\n"
                              "      CTRL TUBE    1    1    2              1  50.\n"
                              "      CTRL FINI\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    const std::vector<std::string> log = run.lines("tube.LOG");
    const double rho = 1025.0, mass = 1.0E6, bore = 10.0 - 2.0 * 0.02;
    const double water = rho * M_PI / 4.0 * bore * bore * 10.0 * 0.5;
    const double draft = (mass + water) / (rho * M_PI / 4.0 * 10.0 * 10.0);
    const double displaced = -draft / 2.0, held = -draft + 2.5;
    const auto last = [&log](const std::string& label) {
        const std::vector<std::vector<double>> rows = after(log, label);
        return rows.empty() ? std::vector<double>{} : rows.back();
    };
    const std::vector<double> t = last("TRANSLATION ="), cob = last("C.O.B. =");
    const std::vector<double> weight = last("   WEIGHT ="), ballast = last("WEIGHT OF BALLAST . . . . . . . . . . =");
    ASSERT_EQ(t.size(), 3u);
    ASSERT_EQ(cob.size(), 3u);
    ASSERT_EQ(weight.size(), 1u);
    ASSERT_EQ(ballast.size(), 1u);
    std::vector<double> centre;  // the water's, from the centre of gravity
    for (std::size_t i = 0; i + 2 < log.size(); ++i)
        if (log[i].find("CENTER OF BALLAST RELATIVE TO COG . X =") != std::string::npos)
            for (std::size_t k = 0; k < 3; ++k) centre.push_back(deckrun::numbers(log[i + k].substr(log[i + k].find('=') + 1)).at(0));
    ASSERT_EQ(centre.size(), 3u);
    EXPECT_NEAR(t[2], -draft, 1.0E-3);
    EXPECT_NEAR(ballast[0], water * 9.81, 1.0E-4 * water * 9.81);
    EXPECT_NEAR(t[2] + centre[2], held, 1.0E-3);
    EXPECT_NEAR(cob[2], ((mass + water) * displaced - water * held) / mass, 1.5E-3);
    const double back = (weight[0] * cob[2] + ballast[0] * (t[2] + centre[2])) / (weight[0] + ballast[0]);
    EXPECT_NEAR(back, displaced, 1.5E-3);
    // As the guide quotes them.
    EXPECT_EQ(t[2], -17.382);
    EXPECT_EQ(cob[2], -6.219);
    EXPECT_EQ(weight[0], 9.8100E+06);
    EXPECT_EQ(centre[2], 2.5);
    for (std::size_t i : {0u, 1u}) {
        EXPECT_LT(std::fabs(cob[i]), 1.0E-3) << i;
        EXPECT_LT(std::fabs(centre[i]), 1.0E-3) << i;
    }
    // GMX is the restoring moment over the dry weight.  The ballasted body's
    // metacentric height, wall-sided, the compartment's free surface taken off:
    // KB + BM - KG - I_free / V, V the displaced volume; times the whole weight over
    // the dry weight it is the GMX printed.
    const std::vector<double> gm = last("GMX,GMY ="), used = last("USED BALLAST =");
    ASSERT_EQ(gm.size(), 2u);
    ASSERT_EQ(used.size(), 1u);
    const double area = M_PI / 4.0 * 100.0, volume = area * draft;
    const double metacentric = draft / 2.0 + M_PI / 64.0 * 1.0E4 / volume - water * 2.5 / (mass + water) -
                               M_PI / 64.0 * std::pow(bore, 4) / volume;
    EXPECT_NEAR(gm[0], metacentric * (mass + water) / mass, 1.0E-3);
    EXPECT_NEAR(gm[1], gm[0], 1.0E-9);
    EXPECT_NEAR(gm[0] * weight[0] / (weight[0] + used[0]), metacentric, 1.0E-3);
    EXPECT_EQ(gm[0], 11.171);
    EXPECT_NEAR(metacentric, 7.983, 5.0E-4);
}

// Past 90 degrees of pitch the flotation prints a roll and a yaw of 180 with the
// pitch 180 less the true one.  Two closed tubes along Z, 10 m apart, with 10 t at
// their upper ends, afloat on their side: the upper ends go down, and the printed
// nodes give the turn of the tubes' axis (the model's Z axis turned by the pitch
// p: (sin p, 0, cos p)).  A STRY from the pitch 90 in steps of 2 degrees prints roll
// and pitch only: 180 and 88 for the pitch 92; its last increment's nodes stand at
// the pitch 94 that its line prints as 180 and 86.
TEST(GuidePointsDecks, APitchPast90ReadsAsRollAndYawOf180) {
    const DeckRun run("raft", "JOB ZIDIV  METRIC               8.1\nTITLE TWO TUBES AFLOAT\nOPTIONS END\n"
                              "      NODE         1        0.       -5.        0.\n"
                              "      NODE         2        0.       -5.       30.\n"
                              "      NODE         3        0.        5.        0.\n"
                              "      NODE         4        0.        5.       30.\n"
                              "      STRE TUBE    1    1    2         1    1\n"
                              "      STRE TUBE    2    3    4         1    1\n"
                              "      STRE TUBE    3    1    3         1    2\n"
                              "      STRE TUBE    4    2    4         1    2\n"
                              "      NSE1 PMAS    5    2              2    3\n"
                              "      NSE1 PMAS    6    4              2    3\n"
                              "      MATE         1     7850.\n"
                              "      MATE         2    10000.\n"
                              "      GEOM TUBE    1        2.      0.02\n"
                              "      GEOM TUBE    2       0.5     0.012\n"
                              "      GEOM PMAS    3     1.0E3                         1.0E3               1.0E3\n"
                              "      FLPR      100.     1025.\n"
                              "      POS1       15.                -0.5                 90.\n"
                              "      EQON\n"
                              "      STRY    1    0    1    0    0    2       2.0\n"
                              "      NOD1    1    2    3    4\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    const std::vector<std::string> log = run.lines("raft.LOG");
    const std::vector<std::vector<double>> rotation = after(log, "ROTATION =");
    ASSERT_GE(rotation.size(), 1u);
    ASSERT_EQ(rotation[0].size(), 3u);
    EXPECT_EQ(std::fabs(rotation[0][0]), 180.0);
    EXPECT_EQ(rotation[0][1], 88.261);
    EXPECT_EQ(std::fabs(rotation[0][2]), 180.0);
    // The node tables: the equilibrium's, then the STRY's last increment's.  Node 2
    // (upper end) less node 1 (lower end) along the tubes' axis.
    std::vector<std::vector<double>> axis;
    std::vector<double> lower;
    bool nodes = false;
    for (const std::string& line : log) {
        if (line.find("N O D A L   C O O D I N A T E S") != std::string::npos) nodes = true;
        if (line.find("DATE:") != std::string::npos) nodes = false;
        const std::vector<double> v = deckrun::numbers(line);
        if (!nodes || v.size() != 7) continue;
        if (v[0] == 1.0) lower = v;
        if (v[0] == 2.0 && lower.size() == 7) axis.push_back({v[1] - lower[1], v[2] - lower[2], v[3] - lower[3]});
    }
    ASSERT_EQ(axis.size(), 2u);
    const double deg = 180.0 / M_PI;
    for (std::size_t k = 0; k < 2; ++k) {
        const double pitch = std::atan2(axis[k][0], axis[k][2]) * deg;
        const double printed = k == 0 ? 88.261 : 86.0;
        EXPECT_NEAR(pitch, 180.0 - printed, 4.0E-3) << k;
        EXPECT_NEAR(std::hypot(axis[k][0], axis[k][2]), 30.0, 2.0E-3) << k;
        EXPECT_NEAR(axis[k][1], 0.0, 1.0E-9) << k;
    }
    EXPECT_NEAR(axis[0][2], -0.910, 1.0E-9);
    // The STRY lines: step, rotation, depth, roll, pitch, ...
    std::vector<std::vector<double>> steps;
    bool report = false;
    for (const std::string& line : log) {
        if (line.find(" NUMBER ABOUT Y ") != std::string::npos) report = true;
        const std::vector<double> v = deckrun::numbers(line);
        if (report && v.size() == 14 && v[0] == static_cast<double>(steps.size() + 1)) steps.push_back(v);
    }
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0][3], 0.0);
    EXPECT_EQ(steps[0][4], 90.0);
    for (std::size_t k : {1u, 2u}) {
        EXPECT_EQ(std::fabs(steps[k][3]), 180.0) << k;
        EXPECT_EQ(steps[k][4], 90.0 - 2.0 * static_cast<double>(k)) << k;
    }
}

// A wave acts in full from the first step.  The launch example's jacket launched
// alone in the example's wave and current, from its flotation equilibrium, swings
// more in its first wave period than once the start transient has died out, where
// every period swings alike; no phase of the wave removes the transient.
TEST(GuidePointsDecks, AWaveActsInFullFromTheFirstStep) {
    const auto alone = [](const std::string& steps, const std::string& phase) {
        return launchExample({{"OPTIONS VTFF NODL END", "OPTIONS STR1 NODL END"},
                              {"      POS1  -10.0000    0.0000    0.0000", "      POS1   30.0000    0.0000   -6.0430"},
                              {"      TIME    1500.0", "      TIME" + steps},
                              {"      PREV   10", "      PREV    1"},
                              {"      WDEF              8.0000    1.0000    0.0000", "      WDEF              8.0000    1.0000" + phase}},
                             {"      BLT", "      JLT", "      RPN1", "      WNCH", "      FRIC", "      POS2", "      RAMS",
                              "      RAXS"});
    };
    // The heave and pitch swing of the jacket (its centre of gravity) in each wave
    // period of 8 s.
    const auto swings = [](const DeckRun& run, const std::string& name) {
        std::vector<std::array<double, 4>> periods;  // heave min, max, pitch min, max
        for (const std::string& line : run.lines(name + ".LOG")) {
            const std::size_t at = line.find("  1  POSITION    -COG");
            if (at == std::string::npos) continue;
            const double time = deckrun::numbers(line).at(0);
            const std::vector<double> v = deckrun::numbers(line.substr(at + 21));
            const std::size_t k = static_cast<std::size_t>(time / 8.0 + 1.0E-9);
            if (periods.size() <= k) periods.push_back({v[2], v[2], v[4], v[4]});
            auto& p = periods[k];
            p = {std::min(p[0], v[2]), std::max(p[1], v[2]), std::min(p[2], v[4]), std::max(p[3], v[4])};
        }
        return periods;
    };
    const DeckRun run("alone", alone("    1600.0", "    0.0000"));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    const auto periods = swings(run, "alone");
    ASSERT_EQ(periods.size(), 20u);  // the steps start at 0.0 ... 159.9 s
    const double heave0 = periods[0][1] - periods[0][0], pitch0 = periods[0][3] - periods[0][2];
    EXPECT_NEAR(heave0, 0.84, 0.005);
    EXPECT_NEAR(pitch0, 4.16, 0.005);
    for (std::size_t k = 15; k < 20; ++k) {
        EXPECT_NEAR(periods[k][1] - periods[k][0], 0.59, 0.01) << k;
        EXPECT_NEAR(periods[k][3] - periods[k][2], 2.93, 0.01) << k;
    }
    for (const char* phase : {"   90.0000", "  180.0000", "  270.0000"}) {
        SCOPED_TRACE(phase);
        const DeckRun shifted("shifted", alone("      80.0", phase));
        ASSERT_EQ(shifted.result.exitCode, 0) << shifted.result.out;
        const auto first = swings(shifted, "shifted");
        ASSERT_GE(first.size(), 1u);
        EXPECT_GT(first[0][1] - first[0][0], 1.35 * 0.59);
        EXPECT_GT(first[0][3] - first[0][2], 1.05 * 2.93);
    }
}


// The mass summary's products of inertia are the inertia tensor's entries about the
// centre of gravity, -sum m x y and so on, and a PMAS geometry's own IXY, IXZ and IYZ
// add to them as given.  Two point masses of 1000 kg at (0, 0, 0) and (2, 1, 3); the
// first with its own IXY 500 in a second run.
TEST(GuidePointsDecks, TheMassSummarysProductsOfInertiaAreTheTensorsEntries) {
    const auto deck = [](const std::string& ownIxy) {
        return "JOB DEZEVE METRIC               8.1\nTITLE TWO POINT MASSES OFF THE AXES\nOPTIONS DATA END\n"
               "      NODE         1       0.0       0.0       0.0\n"
               "      NODE         2       2.0       1.0       3.0\n"
               "      NSE1 PMAS    1    1              1    1\n"
               "      NSE1 PMAS    2    2              1    2\n"
               "      MATE         1    1000.0\n"
               "      GEOM PMAS    1       0.0" + ownIxy + "       0.0       0.0       0.0       0.0\n"
               "      GEOM PMAS    2       0.0       0.0       0.0       0.0       0.0       0.0\n"
               "      FLPR     100.0    1025.0\n";
    };
    const double m = 1000.0, at[2][3] = {{0.0, 0.0, 0.0}, {2.0, 1.0, 3.0}};
    double c[3] = {};
    for (const auto& p : at)
        for (int k = 0; k < 3; ++k) c[k] += p[k] / 2.0;
    // -sum m a b from the centre of gravity, for the pairs XY, XZ, YZ.
    const auto product = [&](int a, int b) {
        double sum = 0.0;
        for (const auto& p : at) sum += m * (p[a] - c[a]) * (p[b] - c[b]);
        return -sum;
    };
    for (const auto& [own, extra] : {std::pair{"       0.0", 0.0}, std::pair{"     500.0", 500.0}}) {
        SCOPED_TRACE(own);
        const DeckRun run("pm", deck(own));
        ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
        const std::vector<std::string> log = run.lines("pm.LOG");
        std::vector<double> inertia;
        for (std::size_t i = 0; i + 1 < log.size(); ++i)
            if (log[i].find("I XX             I XY") != std::string::npos) inertia = deckrun::numbers(log[i + 1]);
        ASSERT_EQ(inertia.size(), 6u);
        EXPECT_NEAR(inertia[1], product(0, 1) + extra, 1.0E-6);
        EXPECT_NEAR(inertia[2], product(0, 2), 1.0E-6);
        EXPECT_NEAR(inertia[4], product(1, 2), 1.0E-6);
        EXPECT_NEAR(inertia[0], -product(1, 1) - product(2, 2), 1.0E-6);
    }
    // As the guide quotes them.
    EXPECT_EQ(product(0, 1), -1000.0);
    EXPECT_EQ(product(0, 2), -3000.0);
    EXPECT_EQ(product(1, 2), -1500.0);
}

// A member card given twice makes a second member: the warning after the card
// statistics, and the member's steel and displaced water counted twice.  The card
// of tube 2 of the example (1.5 m x 40 mm, 20 m) twice.
TEST(GuidePointsDecks, AMemberCardGivenTwiceIsASecondMember) {
    std::string deck = deckrun::exampleDeck();
    const std::string card = "      STRE TUBE    2    2    3    0    1    1\n";
    const std::size_t at = deck.find(card);
    ASSERT_NE(at, std::string::npos);
    deck.insert(at, card);
    const DeckRun run("dup", deck);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    const std::vector<std::string> log = run.lines("dup.LOG");
    EXPECT_TRUE(deckrun::hasLine(run.dir.path() / "dup.LOG",
                                 " **** WARNING - EXISTANT ELEMENT NUMBER      2 - ALREADY DEFINED FROM FEM FILE OR EARLIER IN THIS INPUT"));
    // The mass summary's line of the tubes: count, mass, displaced water, weight, buoyancy.
    const auto tubes = [](const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            if (line.rfind("   TUBE ", 0) == 0) return deckrun::numbers(line.substr(8));
        return std::vector<double>{};
    };
    const std::vector<double> tube = tubes(log);
    ASSERT_EQ(tube.size(), 5u);
    const double one = 7850.0 * M_PI * (1.5 - 0.04) * 0.04 * 20.0;
    EXPECT_EQ(tube[0], 3.0);
    EXPECT_NEAR(tube[1], 3.0 * one, 1.0E-6 * tube[1]);
    EXPECT_NEAR(tube[2], 3.0 * 1025.0 * M_PI / 4.0 * 1.5 * 1.5 * 20.0, 1.0E-6 * tube[2]);
    // As the guide quotes them.
    EXPECT_EQ(tube[1], 86413.887);
    const DeckRun once("one", deckrun::exampleDeck());
    ASSERT_EQ(once.result.exitCode, 0) << once.result.out;
    const std::vector<double> two = tubes(once.lines("one.LOG"));
    ASSERT_EQ(two.size(), 5u);
    EXPECT_EQ(two[0], 2.0);
    EXPECT_EQ(two[1], 57609.258);
}

// After the separation no pin is in operation: the barge's ROCKER PIN rows print 0
// at every print and their plot series fall to 0, as the jacket's RELATIVE rows and
// series do, while the barge's rows at its centre of gravity go on.  The launch
// example to 40 s, its files in the text form.
TEST(GuidePointsDecks, AfterTheSeparationTheBargesRockerPinRowsPrintZero) {
    const DeckRun run("l", launchExample({{"OPTIONS VTFF NODL END", "OPTIONS VTFF FORM NODL END"},
                                          {"      TIME    1500.0", "      TIME     400.0"}}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    const std::vector<std::string> log = run.lines("l.LOG");
    const double separation = 26.30;
    EXPECT_TRUE(deckrun::hasText(run.dir.path() / "l.LOG", "JACKET HAS SEPARATED FROM THE BARGE BY SLIDING OFF ROCKER PIN  1 AT    26.30 SECS"));
    // The rows of each printed block, by structure and time.
    double time = -1.0;
    int structure = 0, before = 0, after = 0;
    std::vector<double> bargeAt27;
    for (const std::string& line : log) {
        const std::size_t cog = line.find("POSITION    -COG");
        if (cog != std::string::npos) {
            const std::vector<double> head = deckrun::numbers(line.substr(0, cog));
            if (head.size() != 3) continue;
            time = head[0];
            structure = static_cast<int>(head[2]);
            if (structure == 2 && time == 27.0) bargeAt27 = deckrun::numbers(line.substr(cog + 16));
            continue;
        }
        if (line.size() < 46) continue;
        const std::string label = line.substr(22, 24);
        const bool pin = structure == 2 && (label == "POSITION    -ROCKER PIN " || label == "VELOCITY    -ROCKER PIN " ||
                                            label == "ACCELERATION-ROCKER PIN ");
        const bool relative = structure == 1 && (label == "POSITION    -RELATIVE   " || label == "VELOCITY    -RELATIVE   " ||
                                                 label == "ACCELERATION-RELATIVE   ");
        if (!pin && !relative) continue;
        const std::vector<double> v = deckrun::numbers(line.substr(46));
        ASSERT_EQ(v.size(), 6u) << line;
        const bool zero = std::all_of(v.begin(), v.end(), [](double x) { return x == 0.0; });
        if (time > separation) {
            ++after;
            EXPECT_TRUE(zero) << time << ": " << line;
        } else if (pin && line.find("POSITION") != std::string::npos) {
            ++before;
            EXPECT_FALSE(zero) << time << ": " << line;
        }
    }
    EXPECT_EQ(before, 27);  // the barge's pin position at 0.00 ... 26.00 s
    EXPECT_EQ(after, 13 * 6);  // 27.00 ... 39.00 s: three rows of each body
    ASSERT_EQ(bargeAt27.size(), 6u);
    EXPECT_EQ(bargeAt27[4], 2.5862);
    // The plot series: the barge's pin series and the jacket's relative ones are 0
    // from the first print after the separation, its centre of gravity's are not.
    std::map<std::string, std::vector<std::pair<double, double>>> series;
    std::string name;
    for (const std::string& line : run.lines("l_PL.vtf")) {
        if (line.rfind("%SERIES_NAME \"", 0) == 0) {
            name = line.substr(14, line.find('"', 14) - 14);
            name.erase(name.find_last_not_of(' ') + 1);
            continue;
        }
        const std::vector<double> v = deckrun::numbers(line);
        if (!name.empty() && v.size() == 2) series[name].emplace_back(v[0], v[1]);
    }
    int zeroSeries = 0;
    for (const auto& [n, points] : series) {
        const bool pin = n.rfind("BPOSRP", 0) == 0 || n.rfind("BVELRP", 0) == 0 || n.rfind("BACCRP", 0) == 0;
        const bool rel = n.rfind("JPOSRE", 0) == 0 || n.rfind("JVELRE", 0) == 0 || n.rfind("JACCRE", 0) == 0;
        if (!pin && !rel) continue;
        ++zeroSeries;
        for (const auto& [t, v] : points) {
            if (t > separation) {
                EXPECT_EQ(v, 0.0) << n << " at " << t;
            }
        }
    }
    EXPECT_EQ(zeroSeries, 36);
    ASSERT_EQ(series["BPOSCGRY"].size(), 40u);
    EXPECT_NEAR(series["BPOSCGRY"][27].second, 2.5862, 5.0E-5);
}

// A launch's viewer file holds one step for each time step, the step whose time is
// t holding the state at t: three steps of 0.1 s write steps at 0.1, 0.2 and 0.3 s,
// and the jacket's transformation of the first two is its position that the listing
// prints at 0.10 and 0.20 s (its translation the centre of gravity, its pitch the
// turn of its X axis), not that of 0.00 s.  Under EQON the listing's time stays at
// 0.00 s while the steps' times count the steps.
TEST(GuidePointsDecks, EachViewerStepHoldsTheStateAtItsTime) {
    const DeckRun run("l", launchExample({{"OPTIONS VTFF NODL END", "OPTIONS VTFF FORM NODL END"},
                                          {"      TIME    1500.0", "      TIME       3.0"},
                                          {"      PREV   10", "      PREV    1"}}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    const std::vector<std::string> vtf = run.lines("l.vtf");
    std::vector<double> times;
    std::vector<std::vector<double>> transforms;  // the 12 values of each, in order
    for (std::size_t i = 0; i < vtf.size(); ++i) {
        if (vtf[i].rfind("%STEPTIME", 0) == 0) times.push_back(deckrun::numbers(vtf[i].substr(9)).at(0));
        if (vtf[i].rfind("*TRANSFORMATIONRESULT", 0) != 0 || i + 5 >= vtf.size()) continue;
        std::vector<double> t;
        for (std::size_t r = 2; r <= 5; ++r)
            for (double x : deckrun::numbers(vtf[i + r])) t.push_back(x);
        transforms.push_back(t);
    }
    EXPECT_EQ(times, (std::vector<double>{0.1, 0.2, 0.3}));
    ASSERT_EQ(transforms.size() % 3, 0u);
    const std::size_t perStep = transforms.size() / 3;
    const std::vector<std::vector<double>> printed = after(run.lines("l.LOG"), "      1  POSITION    -COG");
    ASSERT_EQ(printed.size(), 3u);  // 0.00, 0.10 and 0.20 s
    for (std::size_t step = 1; step <= 2; ++step) {
        const std::vector<double>& t = transforms[(step - 1) * perStep];  // the jacket's, first of its step
        const std::vector<double>& p = printed[step];
        ASSERT_EQ(t.size(), 12u);
        ASSERT_EQ(p.size(), 6u);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(t[9 + k], p[k], 5.1E-5) << step << " " << k;
        EXPECT_NEAR(std::asin(t[6]) * 180.0 / M_PI, p[4], 1.0E-4) << step;
    }
    EXPECT_GT(std::fabs(transforms[0][11] - printed[0][2]), 1.0E-4);
    // Under EQON the clock stands still and the steps' times count the steps.
    const DeckRun still("e", launchExample({{"OPTIONS VTFF NODL END", "OPTIONS VTFF FORM EQON NODL END"},
                                            {"      TIME    1500.0", "      TIME       3.0"},
                                            {"      PREV   10", "      PREV    1"}},
                                           {"      WDEF "}));
    ASSERT_EQ(still.result.exitCode, 0) << still.result.out;
    std::vector<double> stillTimes;
    for (const std::string& line : still.lines("e.vtf"))
        if (line.rfind("%STEPTIME", 0) == 0) stillTimes.push_back(deckrun::numbers(line.substr(9)).at(0));
    EXPECT_EQ(stillTimes, (std::vector<double>{0.1, 0.2, 0.3}));
    const std::vector<std::vector<double>> records = after(still.lines("e.LOG"), "      1  POSITION    -COG");
    ASSERT_EQ(records.size(), 3u);
    for (const std::string& line : still.lines("e.LOG")) {
        if (line.find("      1  POSITION    -COG") == std::string::npos) continue;
        EXPECT_EQ(deckrun::numbers(line).at(0), 0.0) << line;
    }
}

}  // namespace
