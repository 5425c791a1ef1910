// End-to-end runs of a visualisation job through the device selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"

namespace {

// A flotation-set-up visualisation job of a two-member leg with one shape card and
// one plot request; the device comes from the GRAPHICS card.
std::string plotDeck(const std::string& device) {
    return "JOB DUMVO  METRIC               8.1\n"
           "TITLE PLOT PASS\n"
           "OPTIONS FLTE END\n"
           "GRAPHICS  " + device + "\n"
           "      NODE         1       0.0       0.0     -40.0\n"
           "      NODE         2       0.0       0.0     -20.0\n"
           "      NODE         3       0.0       0.0       0.0\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      STRE TUBE    2    2    3    0    1    1\n"
           "      MATE         1    7850.0       0.0\n"
           "      GEOM TUBE    1       1.5      0.04       0.0\n"
           "      FLPR     100.0    1025.0\n"
           "      SIM1 PLS1 TUBE\n"
           "      PLOT SIM1 SLCT\n";
}

std::vector<std::string> tail(const deckrun::fs::path& p, std::size_t n) {
    std::vector<std::string> lines = deckrun::readLines(p);
    for (auto& l : lines)
        while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
    if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(n));
    return lines;
}

TEST(PlotPass, KnownDeviceEndsOk) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "p.inp", plotDeck("CALCOMP"));
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=p"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(tail(dir.path() / "p.LOG", 4),
              (std::vector<std::string>{"  NO. OF WARNINGS =     0", "  NO. OF ERRORS =     0",
                                        "  NO. OF FATAL ERRORS =     0", " *** OSKAVERNIM ENDED - OK ***"}));
}

TEST(PlotPass, UnknownDeviceEndsWithItsFatalError) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "p.inp", plotDeck("TEK4011"));
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=p"});
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "p.LOG", " **** ERROR **** GRAPHICS DEVICE TEK4011  NOT RECOGNIZED - ABORT"));
    EXPECT_EQ(tail(dir.path() / "p.LOG", 3),
              (std::vector<std::string>{"  NO. OF ERRORS =     0", "  NO. OF FATAL ERRORS =     1",
                                        " *** OSKAVERNIM ENDED WITH ERRORS ***"}));
}

}  // namespace
