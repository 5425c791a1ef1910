// End-to-end runs of the FEM-file conversion: a conversion script builds the final
// input from the hand-written jack model, its endcut file and an appended card file,
// and the run reads its decks from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
    return deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "tests" / "feminput" / "files" / name);
}

void writeJob(const fs::path& dir, const std::string& jobCard) {
    deckrun::writeFile(dir / "job.inp", jobCard + "\nAINP final.inp\nJINP jack.FEM\nEINP cuts.inp\nOINP extra.inp\n");
    deckrun::writeFile(dir / "jack.FEM", fixture("jack.FEM"));
    deckrun::writeFile(dir / "cuts.inp", fixture("cuts.inp"));
    deckrun::writeFile(dir / "extra.inp", "TITLE,JACK CONVERSION CHECK\nOPTIONS,DATA,END\nFLPR,150.0,1025.0\n");
}

std::string strip(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The printed text of a value in the summary's E form (1P,E12.5 as the summary prints it).
std::string eForm(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.5E", v);
    return b;
}

TEST(FemConversionDecks, JackModelIsConvertedAndItsSummaryMatchesTheHandComputation) {
    deckrun::TempDir dir;
    writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job.inp"});
    EXPECT_EQ(r.exitCode, 0) << r.out;

    std::vector<std::string> final = deckrun::readLines(dir.path() / "final.inp");
    for (auto& l : final) l = strip(l);
    ASSERT_EQ(final.size(), 42u);  // the JOB card, 37 cards of the import, the comment and 3 cards
    EXPECT_EQ(final.front(), "JOB,DEZEVE,METRIC,,,8.1");
    const std::vector<std::string> tail(final.end() - 6, final.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"GEOM,TUBE,    203,       1.2,   2.0E-02,       0.0,       0.8,       0.8",
                                              "GEOM,    ,    203,       1.0,       0.7",
                                              "**** END OF FEM-FILE TRANSLATION ****", "TITLE,JACK CONVERSION CHECK",
                                              "OPTIONS,DATA,END", "FLPR,150.0,1025.0"}));
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "final.inp", "NSE1, PMAS,            4,       103,,,         2,       204"));

    // Tubes: 7850 x pi x 1.18 x 0.02 x (48.8 + 48.8 + 52.2516) (lengths less their end cuts); the point mass 50000.
    const double pi = static_cast<double>(3.141592f);
    const double l3 = std::sqrt(20.0 * 20.0 + 50.0 * 50.0) - 1.6;
    const double tubes = 7850.0 * pi * 1.18 * 0.02 * (48.8 + 48.8 + l3);
    EXPECT_NEAR(tubes, 87215.358, 5e-4);
    const fs::path log = dir.path() / "job.LOG";
    char total[128];
    std::snprintf(total, sizeof total, "   T O T A L               4      %.3f", tubes + 50000.0);
    EXPECT_TRUE(deckrun::hasText(log, total)) << total;
    EXPECT_TRUE(deckrun::hasText(log, "   .. CENTRE OF GRAVITY ......          6.356          0.000         -5.890"));
    const std::string inertia = "         " + eForm(3.713646E+07) + "      " + eForm(0.0) + "      " + eForm(5.561042E+06) +
                                "      " + eForm(4.694857E+07) + "      " + eForm(0.0) + "      " + eForm(9.862475E+06);
    EXPECT_TRUE(deckrun::hasLine(log, inertia)) << inertia;
}

TEST(FemConversionDecks, AFixedFormJobCardRefusesTheModelCards) {
    deckrun::TempDir dir;
    writeJob(dir.path(), "JOB DEZEVE METRIC       CONV    8.1");
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job.inp"});
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(deckrun::hasText(dir.path() / "job.LOG", "JINP CARD REFUSED"));
    EXPECT_FALSE(deckrun::hasText(dir.path() / "final.inp", "STRE"));
}

}  // namespace
