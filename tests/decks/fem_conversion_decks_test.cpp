// End-to-end runs of the FEM-file conversion: a conversion script builds the final
// input from the hand-written jack model, its endcut file and an appended card file,
// and the run reads its decks from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// A RESTART 1 launch of the converted jacket alone with loads for a structural
// analysis: three steps of 0.1 s, one load case for each start height of the jacket.
std::string loadsDeck(const std::vector<std::string>& heights) {
    const std::string zero = "       0.0       0.0       0.0       0.0       0.0       0.0\n";
    std::string deck = "JOB DEZEVE METRIC               8.1\nTITLE LOADS\nOPTIONS LDOP STR1 FORM VTFF END\nRESTART  1\n";
    for (std::size_t c = 0; c < heights.size(); ++c) {
        if (c > 0) deck += "      NXLC\n";
        deck += "      POS1       0.0       0.0" + heights[c] + "       0.0       0.0       0.0\n";
        for (const char* card : {"VEL1", "POS2", "VEL2", "POS3", "VEL3"}) deck += "      " + std::string(card) + zero;
    }
    return deck + "      TIME         3         0       0.1       0.0\n";
}

// The load file of a later run on the converted model: its header, then the FEM
// model as the file holds it (less its IDENT, DATE and IEND records, the DATE record
// here with two text lines), then the loads and one IEND.  The model is loaded
// through the database first; a model file that is gone stops the run there.
TEST(FemConversionDecks, LoadFileOfARestartCopiesTheConvertedModel) {
    deckrun::TempDir dir;
    writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
    ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=job.inp"}).exitCode, 0);
    deckrun::writeFile(dir.path() / "loads.inp", loadsDeck({"       0.0"}));
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=loads"});
    ASSERT_EQ(r.exitCode, 0) << r.out;

    std::vector<std::string> model;
    for (const std::string& l : deckrun::readLines(dir.path() / "jack.FEM"))
        if (l.rfind("IDENT", 0) != 0 && l.rfind("IEND", 0) != 0) model.push_back(strip(l));
    ASSERT_EQ(model[0].substr(0, 4), "DATE");
    model.erase(model.begin(), model.begin() + 3);
    std::vector<std::string> file = deckrun::readLines(dir.path() / "loads_LDOPT0.FEM");
    ASSERT_GT(file.size(), 6 + model.size());
    EXPECT_EQ(file[0].substr(0, 8), "IDENT   ");
    EXPECT_EQ(file[1].substr(0, 8), "DATE    ");
    for (std::size_t i = 0; i < model.size(); ++i) {
        EXPECT_EQ(file[6 + i].size(), 132u) << i;
        EXPECT_EQ(strip(file[6 + i]), model[i]) << i;
    }
    EXPECT_EQ(file[6 + model.size()].substr(0, 8), "BELOAD1 ");
    EXPECT_EQ(file.back().substr(0, 4), "IEND");
    int iend = 0;
    for (const std::string& l : file) iend += l.rfind("IEND", 0) == 0 ? 1 : 0;
    EXPECT_EQ(iend, 1);

    std::filesystem::remove(dir.path() / "jack.FEM");
    const deckrun::Result gone = deckrun::run(dir.path(), {"/INPUT=loads"});
    EXPECT_EQ(gone.exitCode, 1) << gone.out;
    EXPECT_TRUE(deckrun::hasText(dir.path() / "loads.LOG", "***** COULD NOT OPEN JACKET INPUT FILE. ERROR CODE:"));
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "OSKAVERNIM.MLG", " ***** SYSTEM ERROR IN ROUTINE: VRDOPEN *****"));
}

// Two load cases (an NXLC card), the jacket 5 m lower in the second: each analysis
// writes its own records, marked with its case number, and ends them with an IEND;
// the second analysis has a results file of its own.
TEST(FemConversionDecks, TwoLoadCasesFollowEachOtherInTheLoadFile) {
    deckrun::TempDir dir;
    writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
    ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=job.inp"}).exitCode, 0);
    deckrun::writeFile(dir.path() / "loads.inp", loadsDeck({"       0.0", "      -5.0"}));
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=loads"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasText(dir.path() / "loads.LOG", "LOAD CASE NUMBER=   2"));
    EXPECT_TRUE(deckrun::exists(dir.path() / "loads_LC2.vtf"));
    int ends = 0;
    std::vector<int> loads(2, 0);
    for (const std::string& l : deckrun::readLines(dir.path() / "loads_LDOPT0.FEM")) {
        if (l.rfind("IEND", 0) == 0) ++ends;
        if (l.rfind("BELOAD1 ", 0) != 0 && l.rfind("BNLOAD  ", 0) != 0) continue;
        ASSERT_LT(ends, 2) << l;
        EXPECT_EQ(std::atof(l.substr(8, 16).c_str()), ends + 1.0) << l;
        ++loads[static_cast<std::size_t>(ends)];
    }
    EXPECT_EQ(ends, 2);
    EXPECT_GT(loads[0], 0);
    EXPECT_EQ(loads[0], loads[1]);
}

}  // namespace
