// A flotation writes its restart file after its set-up, before its first
// iteration.  One that then fails in its iteration was not refused for its decks:
// its file has already replaced the earlier one.  A RESTART 1 of the new file with
// the earlier decks brings the earlier state back: it floats to the figures of
// the same restart of the earlier file.
//
// The body: a closed tube D 10, 40 m long, without steel, on a point mass of
// 1400 t at its bottom.  Afloat it draws 1400 / (1.02564 x 78.54) = 17.4 m.  The
// ballast change fills a tube of D 9.8 inside it: 3017 m3 of sea water, 3094 t,
// more than the 3222 t the whole tube displaces less the 1400 t: it sinks.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = deckrun::fs;

const std::string kHead = "JOB ZIDIV  METRIC               8.1\n"
                          "TITLE FLOATING CYLINDER\n"
                          "OPTIONS END\n";
const std::string kModel = "      NODE         1       0.0       0.0       0.0\n"
                           "      NODE         2       0.0       0.0      40.0\n"
                           "      NSE1 TUBE    1    1    2         1    1\n"
                           "      NSE1 PMAS    2    1              2    2\n"
                           "      MATE         1       0.0       0.0\n"
                           "      MATE         2 1400000.0       0.0\n"
                           "      GEOM TUBE    1   10.0000      0.02       0.0\n"
                           "      GEOM PMAS    2 1.000E+09       0.0       0.0 1.000E+09       0.0 1.000E+09\n"
                           "      GEOM TUBE    9    9.8000    0.0500       0.0\n";
const std::string kDecks = "      POS1       0.0       0.0     -10.0       0.0       0.0       0.0\n"
                           "      EQON\n";
const std::string kSinking = kDecks + "      CTRL TUBE    1    1    2    0    0    9 100.\n"
                                      "      CTRL FINI\n";

deckrun::Result runIn(const fs::path& dir, const std::string& name, const std::string& deck) {
    deckrun::writeFile(dir / (name + ".inp"), deck);
    return deckrun::run(dir, {"/INPUT=" + name});
}

// The listing with its dates and times masked.
std::vector<std::string> masked(const fs::path& listing) {
    static const std::regex date("[0-9]{2}-[A-Z]{3}-[0-9]{4}|[0-9]{2}:[0-9]{2}:[0-9]{2}");
    std::vector<std::string> lines;
    for (const std::string& l : deckrun::readLines(listing)) lines.push_back(std::regex_replace(l, date, "#"));
    return lines;
}

TEST(FlotationFailedIterationDecks, ARestartOfTheNewFileWithTheEarlierDecksGetsTheEarlierStateBack) {
    const deckrun::TempDir dir, earlier;
    ASSERT_EQ(runIn(dir.path(), "first", kHead + kModel + kDecks).exitCode, 0);
    const std::string written = deckrun::readBytes(dir.path() / "oskavernim.res");

    const deckrun::Result sunk = runIn(dir.path(), "sinking", kHead + "RESTART  1\n" + kSinking);
    EXPECT_EQ(sunk.exitCode, 2);
    EXPECT_TRUE(deckrun::hasText(dir.path() / "sinking.LOG", "ITERATION FAILED TO CONVERGE"));
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "sinking.LOG", "  NO. OF ERRORS =     0"));
    EXPECT_FALSE(deckrun::readBytes(dir.path() / "oskavernim.res") == written);  // already replaced

    // The earlier decks on the new file, and on the earlier file in a folder of its own.
    ASSERT_EQ(runIn(dir.path(), "again", kHead + "RESTART  1\n" + kDecks).exitCode, 0);
    ASSERT_EQ(runIn(earlier.path(), "first", kHead + kModel + kDecks).exitCode, 0);
    ASSERT_EQ(runIn(earlier.path(), "again", kHead + "RESTART  1\n" + kDecks).exitCode, 0);
    const std::vector<std::string> back = masked(dir.path() / "again.LOG");
    EXPECT_TRUE(deckrun::hasText(dir.path() / "again.LOG", "WHEN THE STRUCTURE IS IN EQUILIBRIUM"));
    EXPECT_GT(back.size(), 100u);
    EXPECT_EQ(back, masked(earlier.path() / "again.LOG"));
}

}  // namespace
