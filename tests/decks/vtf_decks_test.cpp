// End-to-end runs of a launch with the viewer results file: the binary and the
// text form of one deck decoded by the independent reader, a results file that
// cannot be created, and a visualisation, which passes option VTFF over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

// A jacket of four tubes on two launch tracks, a barge of one prism and a point
// mass, one rocker pin.
const std::string kHead =
    "JOB DEZEVE METRIC               8.1\n"
    "TITLE VIEWER FILE OF A LAUNCH\n";
const std::string kDecks =
    "      NODE         1      48.0      -6.0       0.0\n"
    "      NODE         2       0.0      -6.0       0.0\n"
    "      NODE         3      48.0       6.0       0.0\n"
    "      NODE         4       0.0       6.0       0.0\n"
    "      NODE         5      -2.0     -10.0      -6.0\n"
    "      NODE         6      50.0     -10.0      -6.0\n"
    "      NODE         7      -2.0     -10.0       0.0\n"
    "      NODE         8      24.0       0.0      -3.0\n"
    "      NODE        11      20.0      -6.0       1.0\n"
    "      NODE        12     -10.0      -6.0       1.0\n"
    "      NODE        13      20.0       6.0       1.0\n"
    "      NODE        14     -10.0       6.0       1.0\n"
    "      NODE        15       5.0       0.0      20.0\n"
    "      STRE TUBE    1   11   12    0    1    1\n"
    "      STRE TUBE    2   13   14    0    1    1\n"
    "      STRE TUBE    3   11   15    0    1    2\n"
    "      STRE TUBE    4   13   15    0    1    1\n"
    "      MATE         1    7850.0       0.0\n"
    "      GEOM TUBE    1       1.2      0.05       0.0\n"
    "      GEOM TUBE    2       1.2      0.04       0.0\n"
    "      MATE         2 2000000.0       0.0\n"
    "      GEOM PMAS    4 1.0E8           0.0       0.0    1.0E8        0.0     1.0E8\n"
    "      GEOM PRIS    3      20.0\n"
    "      NSE2 PRIS   51    5    6    7    1    3\n"
    "      NSE2 PMAS   52    8              2    4\n"
    "      FLPR     100.0    1025.0\n"
    "      BLT1    1    2\n"
    "      BLT2    3    4\n"
    "      JLT1   11   12\n"
    "      JLT2   13   14\n"
    "      WNCH  500000.0       0.5\n"
    "      FRIC      0.05       0.1\n"
    "      RPN1       1.5       4.0      10.0\n"
    "      TIME     100.0       0.0      0.05       0.0\n";

std::string deck(const std::string& options) { return kHead + "OPTIONS " + options + " END\n" + kDecks; }

std::string decoder() { return std::string(OSK_SOURCE_DIR) + "/tests/results/vtfdecode.py"; }

TEST(VtfDecks, BothFormsOfOneLaunchHoldTheSameNumbers) {
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
    deckrun::TempDir binary, text;
    // The barge of this deck is not in balance: the jacket lifts at once into line
    // contact, which halts a run unless option TRCE lets it go on.
    deckrun::writeFile(binary.path() / "job.inp", deck("VTFF TRCE"));
    deckrun::writeFile(text.path() / "job.inp", deck("VTFF FORM TRCE"));
    const deckrun::Result rb = deckrun::run(binary.path(), {"/INPUT=job"});
    const deckrun::Result rt = deckrun::run(text.path(), {"/INPUT=job"});
    EXPECT_EQ(rb.exitCode, 0) << rb.out;
    EXPECT_EQ(rt.exitCode, 0) << rt.out;
    EXPECT_TRUE(deckrun::hasLine(text.path() / "job_PL.vtf", "*VTF-1.00"));
    // The decoder prints what differs.
    const std::string compare = "python3 '" + decoder() + "' compare '" + (binary.path() / "job.vtf").string() + "' '" +
                                (text.path() / "job.vtf").string() + "'";
    EXPECT_EQ(std::system(compare.c_str()), 0);
}

TEST(VtfDecks, AResultsFileThatCannotBeCreatedIsAnErrorOfTheRun) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "job.inp", deck("VTFF"));
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job", "/VTFILE=missing/run"});
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find("Error creating VTF file:\nmissing/run.vtf\n"), std::string::npos) << r.out;
    const auto lines = deckrun::readLines(dir.path() / "job.LOG");
    const auto at = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    // The analysis still ran its launch decks; the report stands before the counts.
    EXPECT_NE(at("DECK 7.1"), lines.end());
    const auto report =
        at(" **** ERROR: The file missing/run.vtf could not be written completely: No such file or directory");
    ASSERT_NE(report, lines.end());
    EXPECT_LT(report, at("NO. OF WARNINGS"));
    EXPECT_NE(at("  NO. OF ERRORS =     1"), lines.end());
}

// A visualisation of RESTART 1 (the launch decks read again) or 2 writes no viewer
// file: option VTFF is passed over with one warning in the listing and no message
// of the file writer on the standard error stream, and the run ends as a run with
// a warning does; the launch before it, with the same option, writes its file.
TEST(VtfDecks, AVisualisationPassesOptionVtffOverWithAWarning) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "job.inp", deck("VTFF TRCE"));
    const deckrun::Result launch = deckrun::run(dir.path(), {"/INPUT=job"});
    ASSERT_EQ(launch.exitCode, 0) << launch.out;
    ASSERT_TRUE(deckrun::exists(dir.path() / "job.vtf"));
    const std::string pictures = "GRAPHICS  CALCOMP\n      SIM1 PLS2 TUBE\n      AIM1 NOOP\n      WDTH     250.0\n"
                                 "      SLCT      SIM1\n      PLOT      PSDA\n";
    const std::string warning =
        " **** WARNING **** OPTION VTFF PASSED OVER: A VISUALISATION (DUMVO) WRITES NO VIEWER FILE";
    for (const auto& [stage, from] : {std::pair{1, "      FLPR"}, std::pair{2, "      TIME"}}) {
        SCOPED_TRACE(stage);
        const std::string name = "view" + std::to_string(stage);
        deckrun::writeFile(dir.path() / (name + ".inp"),
                           "JOB DUMVO  METRIC               8.1\nTITLE PICTURES\nOPTIONS VTFF END\nRESTART  " +
                               std::to_string(stage) + "\n" + kDecks.substr(kDecks.find(from)) + pictures);
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=" + name});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.out.find("Error writing"), std::string::npos) << r.out;
        EXPECT_FALSE(deckrun::exists(dir.path() / (name + ".vtf")));
        const fs::path listing = dir.path() / (name + ".LOG");
        EXPECT_TRUE(deckrun::hasLine(listing, warning));
        // The weight warning of the deck itself, and this one.
        EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF WARNINGS =     2"));
        EXPECT_TRUE(deckrun::hasLine(listing, " *** OSKAVERNIM ENDED - OK ***"));
    }
}

}  // namespace
