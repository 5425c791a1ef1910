// End-to-end runs of a visualisation job through the device selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "deckrun.h"

namespace {

// A flotation-set-up visualisation job of a two-member leg with a shape card, the
// model width and one plot request; the device comes from the GRAPHICS card.  As a
// restart of stage 3 it takes model and set-up from the restart file of the same job
// run first, and its card file begins with the plot decks.
std::string plotDeck(const std::string& device, bool restart, const std::string& request = "      PLOT      PCGA\n") {
    return "JOB DUMVO  METRIC               8.1\n"
           "TITLE PLOT PASS\n"
           "OPTIONS FLTE END\n" +
           std::string(restart ? "RESTART  3\n" : "") +
           "GRAPHICS  " + device + "\n"
           "      NODE         1       0.0       0.0     -40.0\n"
           "      NODE         2       0.0       0.0     -20.0\n"
           "      NODE         3       0.0       0.0       0.0\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      STRE TUBE    2    2    3    0    1    1\n"
           "      MATE         1    7850.0       0.0\n"
           "      GEOM TUBE    1       1.5      0.04       0.0\n"
           "      FLPR     100.0    1025.0\n"
           "      GRUP PLS1 ELNO    0\n"
           "      WDTH     100.0\n" +
           request;
}

std::vector<std::string> tail(const deckrun::fs::path& p, std::size_t n) {
    std::vector<std::string> lines = deckrun::readLines(p);
    for (auto& l : lines)
        while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
    if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(n));
    return lines;
}

// Runs the job with a known device and a plot request it takes (a refused run
// leaves no restart file), then its restart of stage 3 in the same directory.
deckrun::Result runPlotPass(const deckrun::fs::path& dir, const std::string& device,
                            const std::string& request = "      PLOT      PCGA\n") {
    deckrun::writeFile(dir / "first.inp", plotDeck("CALCOMP", false));
    deckrun::run(dir, {"/INPUT=first"});
    deckrun::writeFile(dir / "p.inp", plotDeck(device, true, request));
    return deckrun::run(dir, {"/INPUT=p"});
}

TEST(PlotPass, KnownDeviceEndsOk) {
    deckrun::TempDir dir;
    const deckrun::Result r = runPlotPass(dir.path(), "CALCOMP");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(tail(dir.path() / "p.LOG", 4),
              (std::vector<std::string>{"  NO. OF WARNINGS =     0", "  NO. OF ERRORS =     0",
                                        "  NO. OF FATAL ERRORS =     0", " *** OSKAVERNIM ENDED - OK ***"}));
}

TEST(PlotPass, UnknownDeviceEndsWithItsFatalError) {
    deckrun::TempDir dir;
    const deckrun::Result r = runPlotPass(dir.path(), "TEK4011");
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "p.LOG", " **** ERROR **** GRAPHICS DEVICE TEK4011  NOT RECOGNIZED - ABORT"));
    EXPECT_EQ(tail(dir.path() / "p.LOG", 3),
              (std::vector<std::string>{"  NO. OF ERRORS =     0", "  NO. OF FATAL ERRORS =     1",
                                        " *** OSKAVERNIM ENDED WITH ERRORS ***"}));
}

// A record sequence that starts with 0 names no record: the card is refused.
TEST(PlotPass, EmptyRecordSequence) {
    deckrun::TempDir dir;
    const deckrun::Result r = runPlotPass(dir.path(), "CALCOMP", "      PLOT      PSEQ    0    5\n");
    EXPECT_EQ(r.exitCode, 2) << r.out;
    const std::vector<std::string> lines = deckrun::readLines(dir.path() / "p.LOG");
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind(" NO TIME SEQUENCE NOS ON PLOT CARD PSEQ IN DECK 26", 0) != 0) ++at;
    ASSERT_LT(at + 1, lines.size());
    EXPECT_EQ(lines[at - 1], " **** FATAL ERROR ****");
    EXPECT_EQ(lines[at + 1], " --CARD IGNORED");
    EXPECT_EQ(tail(dir.path() / "p.LOG", 2),
              (std::vector<std::string>{"  NO. OF FATAL ERRORS =     1", " *** OSKAVERNIM ENDED WITH ERRORS ***"}));
}

// A record request in a run whose backing file holds no joined records: the record
// is not found, the request ends at once with one fatal error.
TEST(PlotPass, RecordRequestWithoutRecords) {
    deckrun::TempDir dir;
    const deckrun::Result r = runPlotPass(dir.path(), "CALCOMP", "      PLOT      PINC    1    3    1\n");
    EXPECT_EQ(r.exitCode, 2) << r.out;
    int found = 0;
    for (const std::string& line : deckrun::readLines(dir.path() / "p.LOG"))
        found += line.find("FAILED TO FIND RECORD    1 ON DUMV BACKING FILE.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(tail(dir.path() / "p.LOG", 2),
              (std::vector<std::string>{"  NO. OF FATAL ERRORS =     1", " *** OSKAVERNIM ENDED WITH ERRORS ***"}));
}

// The lines of a file that hold the text.
int countText(const deckrun::fs::path& p, const std::string& text) {
    int n = 0;
    for (const std::string& line : deckrun::readLines(p)) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// The line after a TITL card is the title of the images that follow: it is accepted
// with its card, the deck echo shows it under the card, both plot requests are made
// and each carries the title (the request summaries of the debug file show it, as
// the devices of this build draw nothing).
TEST(PlotPass, TitleLineBeforeThePlotRequests) {
    deckrun::TempDir dir;
    const deckrun::Result r = runPlotPass(dir.path(), "CALCOMP",
                                          "      TITL\n"
                                          "      FRONT VIEW OF THE LEG\n"
                                          "      PLOT      PSDA\n"
                                          "      PLOT      PCGA\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const auto log = dir.path() / "p.LOG";
    const std::vector<std::string> lines = deckrun::readLines(log);
    const auto title = std::find(lines.begin(), lines.end(), "           FRONT VIEW OF THE LEG");
    ASSERT_NE(title, lines.end());
    EXPECT_NE(title[-1].find("   TITL0"), std::string::npos) << title[-1];
    EXPECT_TRUE(deckrun::hasText(log, " NUMBER OF UNRECOGNISED CARDS . . . . . . . . . . =    0"));
    EXPECT_EQ(countText(log, "INPUT DATA FORMAT WARNING"), 0);
    const auto debug = dir.path() / "oskavernim.dbg";
    EXPECT_EQ(countText(debug, " FLAGS/FILE"), 2);
    EXPECT_EQ(countText(debug, " TITLE FRONT VIEW OF THE LEG"), 2);
}

// A TITL card followed at once by a PLOT card takes that card as its title: the
// warning names its line (line 17 of the input) and the deck echo shows what was
// taken; no plot request is left.
TEST(PlotPass, TitlCardWithoutItsTitleLine) {
    deckrun::TempDir dir;
    const deckrun::Result r = runPlotPass(dir.path(), "CALCOMP", "      TITL\n      PLOT      PCGA\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const auto log = dir.path() / "p.LOG";
    const std::vector<std::string> lines = deckrun::readLines(log);
    const auto warning = std::find(lines.begin(), lines.end(),
                                   std::string(32, ' ') + "TITLE LINE    17 READS AS A CARD OF THIS RUN - TAKEN AS THE"
                                                          " TITLE OF THE TITL CARD BEFORE IT");
    ASSERT_NE(warning, lines.end());
    EXPECT_EQ(warning[-2], " **** INPUT DATA FORMAT WARNING ****");
    EXPECT_EQ(warning[1], "       PLOT      PCGA");
    EXPECT_TRUE(deckrun::hasLine(log, "           PLOT      PCGA"));  // the echo of the title line
    EXPECT_TRUE(deckrun::hasText(log, "  NO. OF WARNINGS =     1"));
    EXPECT_EQ(countText(dir.path() / "oskavernim.dbg", " FLAGS/FILE"), 0);
}

}  // namespace
