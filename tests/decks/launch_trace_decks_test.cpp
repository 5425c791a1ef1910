// The debug blocks of the hinge watch and of the printed results of the jacket and
// the barges on the two-barge launch model: each block, with its labels in order,
// from its trace level on and absent below it; and the jacket's block on one barge.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

struct Block {
    int level;                          // the lowest level that writes it
    std::string heading;                // the line that opens it (a prefix)
    std::vector<std::string> prefixes;  // the next lines, rules and continuation rows skipped
};

// The lines that follow each line opening with `heading`, rule lines (" -") and
// the continuation rows of matrices (seven blanks) left out.
std::vector<std::vector<std::string>> blocksAfter(const std::vector<std::string>& lines, const std::string& heading,
                                                  std::size_t count) {
    std::vector<std::vector<std::string>> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(heading, 0) != 0) continue;
        std::vector<std::string> next;
        for (std::size_t j = i + 1; j < lines.size() && next.size() < count; ++j) {
            if (lines[j].rfind(" -", 0) == 0 || lines[j].rfind("       ", 0) == 0) continue;
            next.push_back(lines[j]);
        }
        out.push_back(next);
    }
    return out;
}

bool matches(const std::vector<std::string>& next, const std::vector<std::string>& prefixes) {
    if (next.size() < prefixes.size()) return false;
    for (std::size_t k = 0; k < prefixes.size(); ++k)
        if (next[k].rfind(prefixes[k], 0) != 0) return false;
    return true;
}

const std::vector<Block> kHingeWatch = {
    {4, " CALCULATION OF RELATIVE BARGE POSITION",
     {" POSN2R", " POSN3R", " W2    ", " W3    ", " W1    ", " X1 ANG", " X2 RYA", " YCONV ", " PRANG ", " HNGANG",
      " NCNPT ", " NRPIN "}},
    {3, " CALCULATION OF POSN OF JAK/BAR TRACK(RPA)",
     {" NH    ", " X1    ", " XAJ/BT", " X2 X3 ", " X4 X5 ", " DEFL  ", " Z     ", " TJ/B3 ", " RVEL X", " EMU S ",
      " RPIN11", " TA ARM"}},
    {2, " TA ARM", {" REA(1)", " REA(3)", " DEFLJT", " X6 FRA", " X7 RPA", " ARMJAK", " COMJAK", " CJACKF"}},
};

const std::vector<Block> kTrailingBarge = {
    {4, " CALCULATION OF RELATIVE BARGE POSITION",
     {" POSN2R", " POSN3R", " X1 R/P", " X7 R/V", " X8 R/A", " W2    ", " W3    ", " W1    ", " RBAPOS", " RBAVEL",
      " RBAACC"}},
    {3, " TOTAL FORCES AT HINGE FOR BARGE 1/2",
     {" HNGND2", " HNGCG2", " TOTHF2", " TOTHH2", " HNGND3", " HNGCG3", " TOTHF3", " TOTHH3", " CONAX ", " REACTF"}},
};

// The jacket on the lead barge, and the lead barge's rocker pin block, which comes
// with the hinge reaction of the first connection.
const std::vector<Block> kOnTheBarge = {
    {4, " CALCULATION OF RELATIVE JACKET POSITION",
     {" RABT  ", " RAJT  ", " XAJT  ", " POSL  ", " HW    ", " NROLL ", " W1    ", " X1    ", " X2    ", " NRPIN ",
      " RPST-1", " TRPOSN"}},
    {3, " CALCULATION OF ROCKER PIN PSN/VEL/ACC", {" POSN  ", " VEL   "}},
};

const Block kComparison = {0, " COMPARISON OF TOT/FORCES OF BARGE1 WITH",
                           {" TOT/FORCES OF BARGES 2/3 AT COMPOSITE CG", " COMPCG", " TOTB2 ", " TOTB3 ", " TOTB23"}};

TEST(LaunchTraceDecks, HingeAndTrailingBargeBlocksFromTheirLevels) {
    // The comparison switch (fifth integer of the PRINT1 entry) on in one run only.
    const struct {
        int level, comparison;
    } runs[] = {{1, 0}, {2, 1}, {3, 0}, {4, 0}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.level);
        deckrun::TempDir dir;
        std::string deck = launchmodels::hingedDeck();
        const std::string traces = "TRACE CHIMNE  2\nTRACE APPCON  2\n";
        const std::size_t at = deck.find(traces);
        ASSERT_NE(at, std::string::npos);
        char cards[128];
        std::snprintf(cards, sizeof cards, "TRACE HMOMON%3d\nTRACE PRINT1%3d    0    0    0%5d\n", run.level, run.level,
                      run.comparison);
        deck.replace(at, traces.size(), cards);
        deckrun::writeFile(dir.path() / "j.inp", deck);
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=j"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const std::vector<std::string> lines = deckrun::readLines(dir.path() / "oskavernim.dbg");
        const auto check = [&](const Block& b, bool wanted) {
            SCOPED_TRACE(b.heading);
            const auto found = blocksAfter(lines, b.heading, b.prefixes.size());
            bool any = false;
            for (const auto& next : found) any = any || matches(next, b.prefixes);
            if (wanted) {
                EXPECT_TRUE(any);
            } else {
                EXPECT_TRUE(found.empty());
            }
        };
        for (const Block& b : kHingeWatch) check(b, run.level >= b.level);
        for (const Block& b : kTrailingBarge) check(b, run.level >= b.level);
        for (const Block& b : kOnTheBarge) check(b, run.level >= b.level);
        check(kComparison, run.comparison != 0);
    }
}

// One barge, no connection: the jacket's block from level 4 with the values of its
// step (no roll: X1 = XAJT - POSL, HW 0; TRPOSN = X2 less the pin height RPST-1),
// and no rocker pin block at any level.
TEST(LaunchTraceDecks, RelativeJacketPositionOnOneBarge) {
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        deckrun::TempDir dir;
        std::string deck = launchmodels::bargeDeck(launchmodels::pitchingOnThePin(3));
        const std::string trace = "TRACE CTNDOF  3\n";
        const std::size_t at = deck.find(trace);
        ASSERT_NE(at, std::string::npos);
        deck.insert(at + trace.size(), "TRACE PRINT1  " + std::to_string(level) + "\n");
        deckrun::writeFile(dir.path() / "j.inp", deck);
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=j"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const std::vector<std::string> lines = deckrun::readLines(dir.path() / "oskavernim.dbg");
        EXPECT_TRUE(blocksAfter(lines, " CALCULATION OF ROCKER PIN PSN/VEL/ACC", 2).empty());
        const Block& jacket = kOnTheBarge[0];
        const auto found = blocksAfter(lines, jacket.heading, jacket.prefixes.size());
        if (level < 4) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_FALSE(found.empty());
        for (const auto& next : found) {
            ASSERT_TRUE(matches(next, jacket.prefixes));
            const auto values = [](const std::string& line, std::size_t n) {
                std::vector<double> v;
                for (std::size_t i = 0; i < n; ++i) v.push_back(std::atof(line.substr(7 + 12 * i, 12).c_str()));
                return v;
            };
            const auto xajt = values(next[2], 3), posl = values(next[3], 3), x1 = values(next[7], 3);
            const auto x2 = values(next[8], 3), trposn = values(next[11], 6);
            EXPECT_EQ(values(next[4], 1)[0], 0.0);                   // HW
            EXPECT_EQ(std::atoi(next[5].c_str() + 7), 0);            // NROLL
            EXPECT_EQ(values(next[10], 1)[0], 2.0);                  // RPST-1: the height of pin 1
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(x1[i], xajt[i] - posl[i], 2.0E-6);
                EXPECT_NEAR(trposn[i], x2[i] - (i == 2 ? 2.0 : 0.0), 2.0E-6);
            }
        }
    }
}

}  // namespace
