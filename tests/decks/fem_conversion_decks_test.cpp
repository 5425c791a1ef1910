// End-to-end runs of the FEM-file conversion: a conversion script builds the final
// input from the hand-written jack model, its endcut file and an appended card file,
// and the run reads its decks from it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../feminput/fem_record.h"
#include "../record_file_bytes.h"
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

using femtest::rec;

// A value as printf's format prints it.
std::string text(const char* format, double value) {
    char b[32];
    std::snprintf(b, sizeof b, format, value);
    return b;
}

// The jack model with eccentric ends on beam 201, the tube from node 101 (0, 0, -40)
// to node 103 (0, 0, 10): 1.0 m up at its end 1 and 1.5 m down at its end 2, so
// that its own length is 50 - 1.0 - 1.5 = 47.5 m.  The conversion gives it the
// geometry 201 with the end values 1.0 and 1.5.
std::string eccentricJack() {
    std::string fem = fixture("jack.FEM");
    const std::string plain = rec("GELREF1", {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    const std::size_t at = fem.find(plain);
    if (at == std::string::npos) return {};
    fem.replace(at, plain.size(), rec("GELREF1", {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, -1, 0, 1, 2}));
    fem.insert(fem.find("IEND"), rec("GECCEN", {1, 0, 0, 1.0}) + rec("GECCEN", {2, 0, 0, -1.5}));
    return fem;
}

// A flotation run of the converted model under ECCENT with one flooding card and one
// trace card: one iteration does not reach the balance, so the run ends with errors.
void oneIterationFlotation(const fs::path& dir, const std::string& fem, const std::string& trace,
                           const std::string& flooding) {
    writeJob(dir, "JOB,ZIDIV,METRIC,,CONV,8.1,ECC");
    deckrun::writeFile(dir / "jack.FEM", fem);
    deckrun::writeFile(dir / "extra.inp", "TITLE,FLOODED LEG\nOPTIONS,END\n" + trace +
                                              "\nFLPR,150.0,1025.0\nMXNI,1\nEQON,1,1,1,1\n" + flooding + "\n");
    const deckrun::Result r = deckrun::run(dir, {"/INPUT=job.inp"});
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(deckrun::hasText(dir / "job.LOG", "ITERATION FAILED TO CONVERGE"));
}

// A control-flooded member at 100 % laid on that tube floods the tube's own length,
// its offsets counted once: pi/4 x (1.2 - 2 x 0.02)^2 x 47.5 = 50.1995 m3 of sea
// water of 1025 kg/m3, 51,454 kg (the nodal 50 m would hold 52.84 m3, 54,163 kg).
// The launch's fluid-ballast report and CFTUBE's volume show it; so do, in a
// flotation run, the flotation's fluid-ballast report and CONFLD's tube.
TEST(FemConversionDecks, FloodedMemberOnAnEccentricTubeFloodsItsOwnLength) {
    const double pi = static_cast<double>(3.141592f);
    const double volume = pi / 4.0 * (1.2 - 2.0 * 0.02) * (1.2 - 2.0 * 0.02) * 47.5;
    EXPECT_NEAR(volume, 50.1995, 5e-5);
    const double mass = 1025.0 * volume;
    EXPECT_NEAR(mass, 51454.5, 0.1);

    deckrun::TempDir dir;
    writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1,ECC");
    deckrun::writeFile(dir.path() / "jack.FEM", eccentricJack());
    deckrun::writeFile(dir.path() / "extra.inp",
                       "TITLE,FLOODED ECCENTRIC LEG\nOPTIONS,END\nTRACE,CFTUBE,2\nFLPR,150.0,1025.0\n"
                       "TIME,2.,0.,0.1,0.\nCTRL,TUBE,1,101,103,0,0,201,100.\n");
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job.inp"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "final.inp",
                                 "GEOM,TUBE,    201,       1.2,   2.0E-02,       0.0,       1.0,       1.5"));
    // Element 5 follows the three beams and the point mass.
    const std::string member = "     5   TUBE END1   101     0.00     0.00   -40.00   1.160  1.00   47.50  1025.00 100.00" +
                               text("%8.2f", 0.0) + text("%7.2f", 0.0) + text("%8.0f", mass);
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG", member)) << member;
    EXPECT_TRUE(deckrun::hasText(dir.path() / "oskavernim.dbg",
                                 " ICODE PFL VT VW  8" + text("%14.6E", 100.0) + text("%14.6E", volume) +
                                     text("%14.6E", volume)));

    deckrun::TempDir flt;
    oneIterationFlotation(flt.path(), eccentricJack(), "TRACE,CONFLD,4", "CTRL,TUBE,1,101,103,0,0,201,100.");
    const std::string line = "   1    5  TUBE     0.00     0.00   -39.00     0.00     0.00     8.50  1.16  1.00  1.50  47.50 1025.00100.0 " +
                             text("%10.3E", mass) + text("%10.3E", mass);
    EXPECT_TRUE(deckrun::hasLine(flt.path() / "job.LOG", line)) << line;
    EXPECT_TRUE(deckrun::hasText(flt.path() / "oskavernim.dbg", " L DIN" + text("%14.6E", 47.5)));
}

// That tube itself, free-flooding in a flotation run (element 1, open): it runs
// between its eccentric ends, Z -40 + 1.0 = -39 and 10 - 1.5 = 8.5, with the length
// 50 - 1.0 - 1.5 = 47.5 that the loads take (HFTUBE's tube record), and holds
// pi/4 x 1.16^2 x 47.5 x 1025 = 51,454 kg; the fluid-ballast report shows that,
// with the offsets 1.00 and 1.50 as its cuts.  (It took the offsets twice: the
// ends -38.00 and 7.00, 45.00 m, 4.875E+04 kg.)  Without eccentricity data of its
// own it runs between its nodes, 50 m, 54,163 kg, its cuts 0.00 (the second
// was shown as -0.00).
TEST(FemConversionDecks, FreeFloodingEccentricTubeIsShownWithItsOffsetsOnce) {
    const double pi = static_cast<double>(3.141592f);
    const double area = pi / 4.0 * (1.2 - 2.0 * 0.02) * (1.2 - 2.0 * 0.02);
    EXPECT_NEAR(area * 47.5 * 1025.0, 51454.5, 0.1);
    struct Case {
        std::string fem;
        std::string stretch;  // ends, diameter, cuts and length as the report shows them
        double length;
    };
    const std::vector<Case> cases = {
        {eccentricJack(), "    0.00     0.00   -39.00     0.00     0.00     8.50  1.16  1.00  1.50  47.50", 47.5},
        {fixture("jack.FEM"), "    0.00     0.00   -40.00     0.00     0.00    10.00  1.16  0.00  0.00  50.00", 50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stretch);
        deckrun::TempDir flt;
        oneIterationFlotation(flt.path(), c.fem, "TRACE,HFTUBE,4", "CTRL,OPEN,0,1");
        const std::string line = "   1    1  TUBE " + c.stretch + " 1025.00     OPEN  F/F  " +
                                 text("%10.3E", area * c.length * 1025.0);
        EXPECT_TRUE(deckrun::hasLine(flt.path() / "job.LOG", line)) << line;
        EXPECT_TRUE(deckrun::hasText(flt.path() / "oskavernim.dbg", " ELAN  " + text("%12.4E", c.length)));
    }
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
// writes its own records, marked with its case number, and one IEND after the last
// ends the file; the second analysis has a results file of its own.
TEST(FemConversionDecks, TwoLoadCasesFollowEachOtherInTheLoadFile) {
    deckrun::TempDir dir;
    writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
    ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=job.inp"}).exitCode, 0);
    deckrun::writeFile(dir.path() / "loads.inp", loadsDeck({"       0.0", "      -5.0"}));
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=loads"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasText(dir.path() / "loads.LOG", "LOAD CASE NUMBER=   2"));
    EXPECT_TRUE(deckrun::exists(dir.path() / "loads_LC2.vtf"));
    int ends = 0, loadCase = 1;
    std::vector<int> loads(2, 0);
    for (const std::string& l : deckrun::readLines(dir.path() / "loads_LDOPT0.FEM")) {
        if (l.rfind("IEND", 0) == 0) ++ends;
        if (l.rfind("BELOAD1 ", 0) != 0 && l.rfind("BNLOAD  ", 0) != 0) continue;
        ASSERT_EQ(ends, 0) << l;
        const int c = static_cast<int>(std::atof(l.substr(8, 16).c_str()));
        ASSERT_TRUE(c == loadCase || c == loadCase + 1) << l;
        loadCase = c;
        ++loads[static_cast<std::size_t>(c - 1)];
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(loadCase, 2);
    EXPECT_GT(loads[0], 0);
    EXPECT_EQ(loads[0], loads[1]);
}

// The model file with one of its lines replaced (the first that starts with `start`);
// the line's number (1-based) in `line`.
std::string patchedModel(const std::string& start, const std::string& replacement, int& line) {
    std::string out, text = fixture("jack.FEM");
    std::size_t at = 0;
    line = 0;
    for (int n = 1; at < text.size(); ++n) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string l = text.substr(at, end - at);
        if (line == 0 && l.rfind(start, 0) == 0) {
            line = n;
            out += replacement;
        } else {
            out += l;
        }
        at = end;
    }
    return out;
}

// The final input never replaces a file that the script reads, however it is named:
// the conversion stops with one input error naming both cards, and nothing is written.
TEST(FemConversionDecks, AFinalInputNamingAFileTheScriptReadsIsRefused) {
    struct Case {
        std::string ainp;    // the final input's name; "@" stands for the run's directory
        std::string reader;  // the card named in the refusal
        std::string file;    // the file that must stay as it was
    };
    const std::vector<Case> cases = {
        {"jack.FEM", "THE JINP CARD", "jack.FEM"},
        {"@/jack.FEM", "THE JINP CARD", "jack.FEM"},  // absolute against relative
        {"cuts.inp", "THE EINP CARD", "cuts.inp"},
        {"extra.inp", "THE OINP CARD", "extra.inp"},
        {"barge.dat", "THE BINP CARD", "barge.dat"},
        {"job.inp", "THE CONVERSION SCRIPT", "job.inp"},
    };
    for (const Case& c : cases) {
        deckrun::TempDir dir;
        std::string ainp = c.ainp;
        if (ainp[0] == '@') ainp = dir.path().string() + ainp.substr(1);
        if (ainp.size() > 32 || ainp.find('.') != ainp.rfind('.')) continue;  // the card holds 32 characters
        writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
        deckrun::writeFile(dir.path() / "barge.dat", "BARGE\n");
        deckrun::writeFile(dir.path() / "job.inp", "JOB,DEZEVE,METRIC,,CONV,8.1\nBINP barge.dat\nAINP " + ainp +
                                                       "\nJINP jack.FEM\nEINP cuts.inp\nOINP extra.inp\n");
        const std::string before = deckrun::readBytes(dir.path() / c.file);
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job.inp"});
        EXPECT_EQ(r.exitCode, 2) << c.ainp << r.out;
        EXPECT_EQ(deckrun::readBytes(dir.path() / c.file), before) << c.ainp;
        EXPECT_FALSE(deckrun::exists(dir.path() / (c.file + ".bak"))) << c.ainp;
        EXPECT_TRUE(deckrun::hasText(dir.path() / "job.LOG", " **** INPUT DATA ERROR **** AINP CARD REFUSED"));
        EXPECT_TRUE(deckrun::hasText(dir.path() / "job.LOG", c.reader + " READS - NOTHING WRITTEN")) << c.ainp;
        EXPECT_TRUE(deckrun::hasText(dir.path() / "job.LOG", "NO. OF ERRORS =     1")) << c.ainp;
    }
}

// A final input that replaces a file of the user's keeps that file as its backup.
TEST(FemConversionDecks, AFinalInputOverAnExistingFileKeepsItAsBackup) {
    deckrun::TempDir dir;
    writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
    deckrun::writeFile(dir.path() / "final.inp", "MY OWN CARDS\n");
    deckrun::writeFile(dir.path() / "final.inp.bak", "AN OLDER BACKUP\n");
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job.inp"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(deckrun::readBytes(dir.path() / "final.inp.bak"), "MY OWN CARDS\n");
    EXPECT_EQ(deckrun::readLines(dir.path() / "final.inp").size(), 42u);

    // A second AINP card of the same name in one script rewrites this conversion's own
    // file; the user's backup stays.
    deckrun::writeFile(dir.path() / "final.inp", "MY OWN CARDS\n");
    deckrun::writeFile(dir.path() / "job.inp", "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP final.inp\nAINP final.inp\n"
                                               "JINP jack.FEM\nEINP cuts.inp\nOINP extra.inp\n");
    EXPECT_EQ(deckrun::run(dir.path(), {"/INPUT=job.inp"}).exitCode, 0);
    EXPECT_EQ(deckrun::readBytes(dir.path() / "final.inp.bak"), "MY OWN CARDS\n");
    EXPECT_EQ(deckrun::readLines(dir.path() / "final.inp").size(), 42u);
}

// Nor does the backup of a final input that stands already replace a file the script
// reads (a card's file or the script itself): the same input error, every file as it
// was.  Where no final input stands, nothing is moved and the run reads its files.
TEST(FemConversionDecks, AFinalInputWhoseBackupIsAFileTheScriptReadsIsRefused) {
    struct Case {
        std::string script;  // the script's name
        std::string cards;   // the cards after the JOB card
        std::string backup;  // the backup name that is a file the script reads
        std::string reader;
    };
    const std::string model = "JINP jack.FEM\nEINP cuts.inp\n";
    const std::vector<Case> cases = {
        {"job.inp", "AINP x.inp\n" + model + "OINP x.inp.bak\n", "x.inp.bak", "THE OINP CARD"},
        {"job.inp", "AINP cuts.inp\nJINP jack.FEM\nEINP cuts.inp.bak\nOINP extra.inp\n", "cuts.inp.bak",
         "THE EINP CARD"},
        {"x.inp.bak", "AINP x.inp\n" + model + "OINP extra.inp\n", "x.inp.bak", "THE CONVERSION SCRIPT"},
    };
    const std::string earlier = "CARDS OF AN EARLIER RUN\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backup + " " + c.reader);
        deckrun::TempDir dir;
        writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
        const std::string script = "JOB,DEZEVE,METRIC,,CONV,8.1\n" + c.cards;
        const std::string finalName = c.backup.substr(0, c.backup.size() - 4);
        deckrun::writeFile(dir.path() / c.script, script);
        deckrun::writeFile(dir.path() / finalName, earlier);
        if (c.backup != c.script) deckrun::writeFile(dir.path() / c.backup, "TITLE,APPENDED\n");
        const std::string backupBefore = deckrun::readBytes(dir.path() / c.backup);
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=" + c.script});
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_EQ(deckrun::readBytes(dir.path() / finalName), earlier);
        EXPECT_EQ(deckrun::readBytes(dir.path() / c.backup), backupBefore);
        EXPECT_EQ(deckrun::readBytes(dir.path() / c.script), script);
        const fs::path listing = dir.path() / (c.script == "job.inp" ? "job.LOG" : "x.inp.LOG");
        EXPECT_TRUE(deckrun::hasLine(listing, " **** INPUT DATA ERROR **** AINP CARD REFUSED: THE BACKUP " + c.backup +
                                                  " OF ITS FINAL INPUT IS THE FILE " + c.backup + " THAT " + c.reader +
                                                  " READS - NOTHING WRITTEN"));
        EXPECT_TRUE(deckrun::hasText(listing, "NO. OF ERRORS =     1"));
    }

    // Without a final input standing nothing is moved: the OINP card reads its file.
    deckrun::TempDir dir;
    writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
    deckrun::writeFile(dir.path() / "job.inp", "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP x.inp\n" + model + "OINP x.inp.bak\n");
    deckrun::writeFile(dir.path() / "x.inp.bak", deckrun::readBytes(dir.path() / "extra.inp"));
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job.inp"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "x.inp", "TITLE,JACK CONVERSION CHECK"));
}

// A final input that cannot be opened: the status, then the reason the opening knows.
TEST(FemConversionDecks, AFinalInputThatCannotBeOpenedSaysWhy) {
    struct Case {
        std::string ainp;
        std::function<void(const fs::path&)> setUp;
        int status;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"out.inp", [](const fs::path& d) { fs::create_directory(d / "out.inp"); }, 30,
         "out.inp is a directory, not a regular file: it is left alone"},
        {"fifo.inp", [](const fs::path& d) { ::mkfifo((d / "fifo.inp").c_str(), 0644); }, 30,
         "fifo.inp is a named pipe (FIFO), not a regular file: it is left alone"},
        {"link.inp",
         [](const fs::path& d) {
             deckrun::writeFile(d / "victim", "MY OWN CARDS\n");
             fs::create_symlink("victim", d / "link.inp");
         },
         30, "link.inp is a symbolic link to a file, not a regular file: it is left alone"},
        // A final input is written and read back: never into a device.
        {"ln.inp", [](const fs::path& d) { fs::create_symlink("/dev/null", d / "ln.inp"); }, 30,
         "ln.inp is a symbolic link to a character device, not a regular file: it is left alone"},
        {"cd.inp", [](const fs::path& d) { ::mknod((d / "cd.inp").c_str(), S_IFCHR | 0666, makedev(1, 3)); }, 30,
         "cd.inp is a character device, not a regular file: it is left alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ainp);
        deckrun::TempDir dir;
        writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
        deckrun::writeFile(dir.path() / "job.inp", "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP " + c.ainp + "\nJINP jack.FEM\n");
        c.setUp(dir.path());
        if (!fs::exists(fs::symlink_status(dir.path() / c.ainp))) {
            std::printf("[ SKIPPED  ] %s: no device node can be made here (needs root)\n", c.ainp.c_str());
            continue;
        }
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job.inp"});
        EXPECT_EQ(r.exitCode, 2) << r.out;
        char status[80];
        std::snprintf(status, sizeof status, "  ***** COULD NOT OPEN FINAL INPUT FILE. ERROR CODE:%8d", c.status);
        const std::vector<std::string> lines = deckrun::readLines(dir.path() / "job.LOG");
        bool found = false;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            found = found || (strip(lines[i]) == status && strip(lines[i + 1]) == "       " + c.reason);
        EXPECT_TRUE(found) << status;
        if (c.ainp == "link.inp") {
            EXPECT_EQ(deckrun::readBytes(dir.path() / "victim"), "MY OWN CARDS\n");
        }
    }
}

// The model file (JINP) or the endcut file (EINP) that cannot be opened: the status,
// then the file and why on the next line, a fatal error.  The input itself is open
// on the pre-scan unit; a missing file and a directory give the system's reason.
TEST(FemConversionDecks, AModelOrEndcutFileThatCannotBeOpenedIsNamedWithWhy) {
    struct Case {
        std::string card, text;
        std::string status, reason;
    };
    const std::string jinp = "  ***** COULD NOT OPEN JACKET INPUT FILE. ERROR CODE:";
    const std::string einp = " Error opening the endcut input file. Error code=";
    const std::vector<Case> cases = {
        {"JINP", "job.inp", jinp + "      21", "job.inp is the input file of this run, open on unit 60"},
        {"JINP", "none.FEM", jinp + "      29", "none.FEM: No such file or directory"},
        {"JINP", "dir.FEM", jinp + "      30", "dir.FEM is a directory, not a regular file"},
        {"EINP", "job.inp", einp + "  21", "job.inp is the input file of this run, open on unit 60"},
        {"EINP", "none.inp", einp + "  29", "none.inp: No such file or directory"},
        {"EINP", "dir.inp", einp + "  30", "dir.inp is a directory, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card + " " + c.text);
        deckrun::TempDir dir;
        writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
        fs::create_directory(dir.path() / "dir.FEM");
        fs::create_directory(dir.path() / "dir.inp");
        deckrun::writeFile(dir.path() / "job.inp", "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP final.inp\n" +
                                                       (c.card == "JINP" ? "JINP " + c.text + "\n"
                                                                         : "JINP jack.FEM\nEINP " + c.text + "\n"));
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job.inp"});
        EXPECT_EQ(r.exitCode, 2) << r.out;
        const std::vector<std::string> lines = deckrun::readLines(dir.path() / "job.LOG");
        bool found = false;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            found = found || (strip(lines[i]) == c.status && strip(lines[i + 1]) == "       " + c.reason);
        EXPECT_TRUE(found) << c.status;
        EXPECT_FALSE(deckrun::hasText(dir.path() / "job.LOG", "NO. OF FATAL ERRORS =     0"));
    }
}

// A dummy barge file (BINP) or a command file of names (NINP, MINP) that its card
// names and that cannot be opened: what the card asks for is missing, an input error
// (exit 2) with the status and the system's reason on the listing and in the message
// log.  A BINP card that names no file keeps its notice and the run goes on, as does a
// command file that opens and holds none of its name cards.
TEST(FemConversionDecks, ABargeOrCommandFileThatCannotBeOpenedIsAnInputError) {
    struct Case {
        std::string card;
        int exitCode;
        std::string status, reason;  // "": none
    };
    const std::string barge = "  ***** COULD NOT OPEN DUMMY BARGE FILE. ERROR CODE:";
    const std::string nodes = "  ***** COULD NOT OPEN NINP COMMAND FILE. ERROR CODE:";
    const std::string elements = "  ***** COULD NOT OPEN MINP COMMAND FILE. ERROR CODE:";
    const std::vector<Case> cases = {
        {"BINP none.dat", 2, barge + "      29", "none.dat: No such file or directory"},
        {"BINP dir.dat", 2, barge + "      30", "dir.dat is a directory, not a regular file"},
        {"NINP none.txt", 2, nodes + "      29", "none.txt: No such file or directory"},
        {"NINP dir.txt", 2, nodes + "      30", "dir.txt is a directory, not a regular file"},
        {"MINP none.txt", 2, elements + "      29", "none.txt: No such file or directory"},
        {"MINP dir.txt", 2, elements + "      30", "dir.txt is a directory, not a regular file"},
        {"NINP", 2, nodes + "      29", "the NINP card names no file"},
        {"BINP", 0, "", ""},
        {"BINP barge.dat", 0, "", ""},
        {"NINP empty.txt", 0, "", ""},
        {"MINP empty.txt", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        deckrun::TempDir dir;
        const fs::path& d = dir.path();
        writeJob(d, "JOB,DEZEVE,METRIC,,CONV,8.1");
        fs::create_directory(d / "dir.dat");
        fs::create_directory(d / "dir.txt");
        deckrun::writeFile(d / "barge.dat", "X\n");
        deckrun::writeFile(d / "empty.txt", "NO NAME CARD\n");
        deckrun::writeFile(d / "job.inp", "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP final.inp\nJINP jack.FEM\nEINP cuts.inp\n" +
                                              c.card + "\nOINP extra.inp\n");
        const deckrun::Result r = deckrun::run(d, {"/INPUT=job.inp"});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        const fs::path listing = d / "job.LOG", log = d / "OSKAVERNIM.MLG";
        if (c.status.empty()) {
            EXPECT_FALSE(deckrun::hasText(listing, "COULD NOT OPEN"));
            EXPECT_FALSE(deckrun::hasText(log, "COULD NOT OPEN"));
            EXPECT_TRUE(deckrun::hasLine(listing, " *** OSKAVERNIM ENDED - OK ***"));
        } else {
            EXPECT_TRUE(deckrun::followedBy(listing, c.status, "       " + c.reason));
            EXPECT_TRUE(deckrun::followedBy(log, c.status, "       " + c.reason));
            EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF ERRORS =     1"));
        }
        EXPECT_FALSE(deckrun::hasText(log, "card read from the file"));  // never the wrong reason
        // The notice of a BINP card that names no file, and only of that one.
        EXPECT_EQ(deckrun::followedBy(listing, " ***** NO DUMMY BARGE FILE SPECIFIED - THE ANALYSIS", " CONTINUES"),
                  c.card == "BINP");
    }
}

// The lookup file of a conversion with ECC (the names' tables for a later run) that
// cannot be written: its status and why, in the message log and on the listing,
// and one fatal error; whatever stands under the name stays.
TEST(FemConversionDecks, ALookupFileNotWrittenIsAFatalErrorWithWhy) {
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> setUp;
        int status;  // 0: written
        std::string reason;
        std::function<void(const fs::path&)> check;
    };
    const std::string earlier = "a lookup file of an earlier run\n";
    const std::vector<Case> cases = {
        {"written", [](const fs::path&) {}, 0, "", [](const fs::path& d) { EXPECT_GT(fs::file_size(d / "lookup.res"), 100u); }},
        {"a directory", [](const fs::path& d) { fs::create_directory(d / "lookup.res"); }, 30,
         "lookup.res is a directory, not a regular file: it is left alone",
         [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "lookup.res")); }},
        {"a symbolic link",
         [earlier](const fs::path& d) {
             deckrun::writeFile(d / "victim", earlier);
             fs::create_symlink("victim", d / "lookup.res");
         },
         30, "lookup.res is a symbolic link to a file, not a regular file: it is left alone",
         [earlier](const fs::path& d) { EXPECT_EQ(deckrun::readBytes(d / "victim"), earlier); }},
        {"its backup name a directory",
         [earlier](const fs::path& d) {
             deckrun::writeFile(d / "lookup.res", earlier);
             fs::create_directory(d / "lookup.res.bak");
         },
         601, "lookup.res exists and its backup name lookup.res.bak is a directory",
         [earlier](const fs::path& d) { EXPECT_EQ(deckrun::readBytes(d / "lookup.res"), earlier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1,ECC");
        c.setUp(dir.path());
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job.inp"});
        EXPECT_EQ(r.exitCode, c.status == 0 ? 0 : 2) << r.out;
        c.check(dir.path());
        if (c.status == 0) continue;
        char status[64];
        std::snprintf(status, sizeof status, "***** COULD NOT OPEN FILE lookup.res. ISTAT =%6d", c.status);
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "OSKAVERNIM.MLG", status));
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "OSKAVERNIM.MLG", "      " + c.reason));
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG", std::string(" ") + status));
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG", "       " + c.reason));
        EXPECT_TRUE(deckrun::hasText(dir.path() / "job.LOG", "NO. OF FATAL ERRORS =     1"));
    }
}

// A record number that the file cannot justify stops the import at once: one input
// error naming the record kind and the number, no model cards, within seconds.
TEST(FemConversionDecks, ARecordNumberBeyondTheFileStopsTheImport) {
    struct Case {
        std::string start, replacement, message;
    };
    const std::vector<Case> cases = {
        // internal node numbers far beyond what a file of this size holds
        {"GNODE     1.04", "GNODE     1.04000000E+02  2.00000000E+09  6.00000000E+00  1.23456000E+05\n",
         "GNODE RECORD WITH THE NUMBER 2000000000, BEYOND WHAT THE FILE CAN HOLD"},
        {"GCOORD    4.", "GCOORD    3.00000000E+09  2.00000000E+01  0.00000000E+00  1.00000000E+01\n",
         "GCOORD RECORD WITH THE NUMBER 3000000000, BEYOND WHAT THE FILE CAN HOLD"},
        {"BNMASS", "BNMASS    2.00000000E+07  6.00000000E+00  5.00000000E+04  5.00000000E+04\n",
         "BNMASS RECORD WITH THE NUMBER 20000000, BEYOND WHAT THE FILE CAN HOLD"},
        // a pointer-table definition in the file asking for that many slots
        {"GCOORD    1.",
         "XTABLE   -4.00000000E+00  1.00000000E+00  2.00000000E+09  0.00000000E+00\n"
         "GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00 -4.00000000E+01\n",
         "XTABLE RECORD WITH THE NUMBER 2000000000, BEYOND WHAT THE FILE CAN HOLD"},
        {"GELREF1   3.", "GELREF1   2.00000000E+09  1.00000000E+00  0.00000000E+00  0.00000000E+00\n",
         "GELREF1 RECORD WITH THE NUMBER 2000000000, BEYOND WHAT THE FILE CAN HOLD"},
        // within the file's size, but beyond the records of their kind
        {"GNODE     1.04", "GNODE     1.04000000E+02  7.00000000E+00  6.00000000E+00  1.23456000E+05\n",
         "GNODE RECORD WITH THE NUMBER 7, BEYOND THE 4 GNODE RECORDS OF THE FILE"},
        {"BNMASS", "BNMASS    9.00000000E+00  6.00000000E+00  5.00000000E+04  5.00000000E+04\n",
         "BNMASS RECORD WITH THE NUMBER 9, BEYOND THE 4 GNODE RECORDS OF THE FILE"},
        {"GELMNT1   2.03", "GELMNT1   2.03000000E+02  5.00000000E+00  1.50000000E+01  0.00000000E+00\n",
         "GELMNT1 RECORD WITH THE NUMBER 5, BEYOND THE 3 GELMNT1 RECORDS OF THE FILE"},
    };
    for (const Case& c : cases) {
        deckrun::TempDir dir;
        writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
        int line = 0;
        deckrun::writeFile(dir.path() / "jack.FEM", patchedModel(c.start, c.replacement, line));
        ASSERT_GT(line, 0) << c.start;
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job.inp"}, "timeout 20");
        EXPECT_EQ(r.exitCode, 2) << c.message << r.out;
        const fs::path log = dir.path() / "job.LOG";
        EXPECT_TRUE(deckrun::hasText(log, " **** INPUT DATA ERROR **** FEM FILE jack.FEM: " + c.message)) << c.message;
        EXPECT_TRUE(deckrun::hasText(log, "NO. OF ERRORS =     1")) << c.message;
        EXPECT_FALSE(deckrun::hasText(dir.path() / "final.inp", "NODE,")) << c.message;
    }
}

// The load file of a later run reloads the model: a model damaged since is refused
// there the same way.
TEST(FemConversionDecks, TheLoadFileRefusesADamagedModel) {
    deckrun::TempDir dir;
    writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
    ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=job.inp"}).exitCode, 0);
    int line = 0;
    deckrun::writeFile(dir.path() / "jack.FEM",
                       patchedModel("GNODE     1.04",
                                    "GNODE     1.04000000E+02  2.00000000E+09  6.00000000E+00  1.23456000E+05\n", line));
    deckrun::writeFile(dir.path() / "loads.inp", loadsDeck({"       0.0"}));
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=loads"}, "timeout 20");
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(deckrun::hasText(dir.path() / "loads.LOG",
                                 "FEM FILE jack.FEM: GNODE RECORD WITH THE NUMBER 2000000000, BEYOND"));
    EXPECT_FALSE(deckrun::hasText(dir.path() / "loads_LDOPT0.FEM", "GNODE"));
}

// A model file that cannot be read to its end stops the run with the system-error
// stop; the listing and the message log name the file and the line.
TEST(FemConversionDecks, AnUnreadableModelFileNamesTheFileAndTheLine) {
    struct Case {
        std::string start, replacement, message;  // "#" in the message stands for the line
    };
    const std::vector<Case> cases = {
        {"GCOORD    3.", "GCOORD    3.00000000E+00  NaN             0.00000000E+00  1.00000000E+01\n",
         "READING THE FEM FILE jack.FEM FAILED AT LINE #"},
        {"GCOORD    3.", "GCOORD    3.00000000E+00  1.00000000E+39  0.00000000E+00  1.00000000E+01\n",
         "READING THE FEM FILE jack.FEM FAILED AT LINE #"},
        {"GCOORD    3.", "GCOORD    3.00000000E+00\t1.00000000E+00  0.00000000E+00  1.00000000E+01\n",
         "READING THE FEM FILE jack.FEM FAILED AT LINE #"},
        {"IEND", "", "THE FEM FILE jack.FEM ENDS AT LINE # WITHOUT ITS IEND RECORD"},
        {"", "", "THE FEM FILE jack.FEM IS EMPTY"},
    };
    for (const Case& c : cases) {
        deckrun::TempDir dir;
        writeJob(dir.path(), "JOB,DEZEVE,METRIC,,CONV,8.1");
        int line = 0;
        std::string model = c.start.empty() ? std::string() : patchedModel(c.start, c.replacement, line);
        if (c.start == "IEND") --line;  // the last line left
        deckrun::writeFile(dir.path() / "jack.FEM", model);
        std::string message = c.message;
        if (const std::size_t hash = message.find('#'); hash != std::string::npos)
            message.replace(hash, 1, std::to_string(line));
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job.inp"}, "timeout 20");
        EXPECT_EQ(r.exitCode, 1) << message << r.out;
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG", " ***** " + message)) << message;
        EXPECT_TRUE(deckrun::hasText(dir.path() / "OSKAVERNIM.MLG", message)) << message;
        EXPECT_TRUE(deckrun::hasText(dir.path() / "OSKAVERNIM.MLG", "SYSTEM ERROR IN ROUTINE: RDTFEM")) << message;
    }
}

}  // namespace

namespace {

// A panel model: nodes A (0, 0, -40), B (20, 0, -40), C (20, 0, 10) and D (0, 0, 10) under
// the given external numbers, in file order; shell 300 (A, B, C, D) first, then beams 201
// (A-D), 202 (A-B, along the shell's first edge) and 203 (B-C).
std::string panelModel(const std::array<int, 4>& numbers) {
    const double xyz[4][3] = {{0, 0, -40}, {20, 0, -40}, {20, 0, 10}, {0, 0, 10}};
    std::string fem = rec("IDENT", {1, 1, 3, 0});
    for (int i = 1; i <= 4; ++i) fem += rec("GNODE", {double(numbers[static_cast<std::size_t>(i - 1)]), double(i), 6, 123456});
    for (int i = 1; i <= 4; ++i) fem += rec("GCOORD", {double(i), xyz[i - 1][0], xyz[i - 1][1], xyz[i - 1][2]});
    fem += rec("GELMNT1", {300, 1, 24, 0, 1, 2, 3, 4}) + rec("GELMNT1", {201, 2, 15, 0, 1, 4}) +
           rec("GELMNT1", {202, 3, 15, 0, 1, 2}) + rec("GELMNT1", {203, 4, 15, 0, 2, 3});
    for (int i = 2; i <= 4; ++i) fem += rec("GELREF1", {double(i), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    return fem + rec("MISOSEL", {1, 2.1e11, 0.3, 7850, 0, 1.2e-5}) + rec("GPIPE", {1, 1.16, 1.2, 0.02, 1, 1}) +
           rec("IEND", {0, 0, 0, 0});
}

// The panel model's files and a script of the given conversion cards; the run's exit code.
int convertPanel(const fs::path& dir, const std::array<int, 4>& numbers, const std::string& cards) {
    deckrun::writeFile(dir / "panel.FEM", panelModel(numbers));
    deckrun::writeFile(dir / "cuts.inp", "");
    deckrun::writeFile(dir / "nodes.inp", "XYZFEM,A,0,0,-40\nXYZFEM,B,20,0,-40\nXYZFEM,C,20,0,10\nXYZFEM,D,0,0,10\n");
    deckrun::writeFile(dir / "elements.inp", "XYZELE,EDGE,B,A\n");
    deckrun::writeFile(dir / "named.inp", "XYZSTRE,TUBE,0,A,B,,1,9\nXYZNSE1,QPPL,0,A,B,C\nXYZCTRL,OPEN,,EDGE\n");
    deckrun::writeFile(dir / "job.inp", "JOB,ZIDIV,METRIC,,CONV,8.1\n" + cards);
    return deckrun::run(dir, {"/INPUT=job.inp"}).exitCode;
}

// What a run of the panel's final input ends with: these scripts append no analysis
// cards, so the run reads the final input, finds no analysis (EQON card) and halts
// with that one fatal error (exit 2); the translated cards raise no error of their own.
void expectHaltedWithoutAnAnalysis(const fs::path& dir) {
    const fs::path listing = dir / "job.LOG";
    EXPECT_TRUE(deckrun::hasText(listing, "ANALYSIS UNDEFINED FOR ZIDIV ANALYSIS (EQON CARD) - PROGRAM HALTED"));
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF ERRORS =     0"));
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF FATAL ERRORS =     1"));
}

struct NodeNumbering {
    const char* name;
    std::array<int, 4> numbers;
};
constexpr NodeNumbering kNodeNumberings[] = {{"in file order", {1, 2, 3, 4}}, {"from 101 with gaps", {101, 102, 104, 107}}};

}  // namespace

// An XYZ element card finds the element of its kind that joins the named nodes, however
// the FEM file numbers its nodes: an element card (STRE) the beam 202 along the shell's
// edge, a non-structural card (NSE1 QPPL) the shell 300; a named OPEN the place of beam
// 202 among the final input's element cards.  An element card that deck 2 does not take
// (of another type than TUBE) takes no place; one before the model's takes the first.
TEST(FemConversionDecks, ElementCardsFindTheElementOfTheirKindInEitherNodeNumbering) {
    const std::string script = "AINP final.inp\nOINP before.inp\nJINP panel.FEM\nEINP cuts.inp\nNINP nodes.inp\n"
                               "MINP elements.inp\nOINP named.inp\n";
    for (const NodeNumbering& numbering : kNodeNumberings) {
        SCOPED_TRACE(numbering.name);
        const std::string a = std::to_string(numbering.numbers[0]), b = std::to_string(numbering.numbers[1]),
                          c = std::to_string(numbering.numbers[2]);
        struct Case {
            std::string before;  // the cards appended before the model's
            int place;           // the place of beam 202 among the element cards
            int exitCode;
        };
        for (const Case& run : {Case{"", 2, 2}, Case{"STRE,BEAM,97,1,2,,1,9\nSTRE,TUBE,98,1,2,,1,9\n", 3, 2}}) {
            SCOPED_TRACE(run.before);
            deckrun::TempDir dir;
            deckrun::writeFile(dir.path() / "before.inp", run.before);
            EXPECT_EQ(convertPanel(dir.path(), numbering.numbers, script), run.exitCode);
            expectHaltedWithoutAnAnalysis(dir.path());
            const fs::path final = dir.path() / "final.inp";
            EXPECT_TRUE(deckrun::hasLine(final, "STRE,TUBE,202," + a + "," + b + ",,1,9"));
            EXPECT_TRUE(deckrun::hasLine(final, "NSE1,QPPL,300," + a + "," + b + "," + c));
            EXPECT_TRUE(deckrun::hasLine(final, "CTRL,OPEN,," + std::to_string(run.place)));
            EXPECT_FALSE(deckrun::hasText(dir.path() / "OSKAVERNIM.MLG", "No FEM file elements are formed"));
        }
    }
}

// Element places start again in each final input: a script with two AINP cards, the
// second final input with an element card of its own before the model's.
TEST(FemConversionDecks, ElementPlacesStartAgainInTheSecondFinalInput) {
    for (const NodeNumbering& numbering : kNodeNumberings) {
        SCOPED_TRACE(numbering.name);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "before.inp", "STRE,TUBE,98,1,2,,1,9\n");
        const std::string model = "JINP panel.FEM\nEINP cuts.inp\nNINP nodes.inp\nMINP elements.inp\n";
        const int exitCode = convertPanel(dir.path(), numbering.numbers,
                                          "AINP first.inp\n" + model + "OINP named.inp\nAINP second.inp\n"
                                          "OINP before.inp\n" + model + "OINP named.inp\n");
        EXPECT_EQ(exitCode, 2);
        expectHaltedWithoutAnAnalysis(dir.path());
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "first.inp", "CTRL,OPEN,,2"));
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "second.inp", "CTRL,OPEN,,3"));
    }
}

namespace {

// The jack with a two-node spring 200 (type 18) in the first place, along the leg 201
// from node 101 to node 103, before the three beams.
std::string springJack() {
    const double xyz[4][3] = {{0, 0, -40}, {20, 0, -40}, {0, 0, 10}, {20, 0, 10}};
    std::string fem = rec("IDENT", {1, 1, 3, 0});
    for (int i = 1; i <= 4; ++i) fem += rec("GNODE", {100.0 + i, double(i), 6, 123456});
    for (int i = 1; i <= 4; ++i) fem += rec("GCOORD", {double(i), xyz[i - 1][0], xyz[i - 1][1], xyz[i - 1][2]});
    fem += rec("GELMNT1", {200, 1, 18, 0, 1, 3}) + rec("GELMNT1", {201, 2, 15, 0, 1, 3}) +
           rec("GELMNT1", {202, 3, 15, 0, 2, 4}) + rec("GELMNT1", {203, 4, 15, 0, 1, 4});
    for (int i = 2; i <= 4; ++i) fem += rec("GELREF1", {double(i), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    return fem + rec("MISOSEL", {1, 2.1e11, 0.3, 7850, 0, 1.2e-5}) + rec("GPIPE", {1, 1.16, 1.2, 0.02, 1, 1}) +
           rec("BNMASS", {3, 6, 5e4, 5e4, 5e4, 0, 0, 0}) + rec("IEND", {0, 0, 0, 0});
}

}  // namespace

// An XYZSTRE card along the leg that a spring shares with beam 201 names the beam, in
// the conversion and in its RESTART 1, whose input is rebuilt with the tables of the
// lookup file.  Through a lookup file of an earlier version, which keeps no element
// kinds, the restart cannot tell the beam from the spring: the card keeps its number
// and the message log names both elements.
TEST(FemConversionDecks, AnElementCardNamesTheBeamBesideASpringInTheConversionAndItsRestart) {
    deckrun::TempDir dir;
    const fs::path& d = dir.path();
    writeJob(d, "JOB,DEZEVE,METRIC,,CONV,8.1");
    deckrun::writeFile(d / "jack.FEM", springJack());
    deckrun::writeFile(d / "names.inp", "XYZFEM,BOT1,0,0,-40\nXYZFEM,TOP1,0,0,10\n");
    const std::string cards = "TITLE,SPRING BESIDE A LEG\nOPTIONS,DATA,END\nFLPR,150.0,1025.0\nTIME,2.,0.,0.1,0.\n"
                              "XYZSTRE,TUBE,0,BOT1,TOP1,,1,201\n";
    deckrun::writeFile(d / "extra.inp", cards);
    deckrun::writeFile(d / "job.inp",
                       "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP final.inp\nJINP jack.FEM\nEINP cuts.inp\nNINP names.inp\n"
                       "OINP extra.inp\n");
    deckrun::Result r = deckrun::run(d, {"/INPUT=job.inp"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const std::string beam = "STRE,TUBE,201,101,103,,1,201";
    EXPECT_EQ(strip(deckrun::readLines(d / "final.inp").back()), beam);
    // The card repeats the model's own element card: the deck reader says so and keeps the first.
    EXPECT_TRUE(deckrun::hasText(d / "job.LOG", "EXISTANT ELEMENT NUMBER    201 - ALREADY DEFINED FROM FEM FILE"));

    deckrun::writeFile(d / "later.inp", "JOB,DEZEVE,METRIC,,,8.1\nRESTART,1\n" + cards);
    r = deckrun::run(d, {"/INPUT=later.inp"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(strip(deckrun::readLines(d / "restart1.inp").back()), beam);
    EXPECT_FALSE(deckrun::hasText(d / "OSKAVERNIM.MLG", "Can not update element number"));

    // The lookup file less its last record, the element kinds, as an earlier version wrote it.
    const std::string lookup = deckrun::readBytes(d / "lookup.res");
    ASSERT_EQ(recordbytes::lastRecordLength(lookup), 4u * 5u);  // the count and the kinds of the four elements
    deckrun::writeFile(d / "lookup.res", recordbytes::withoutLastRecord(lookup));
    r = deckrun::run(d, {"/INPUT=later.inp"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(strip(deckrun::readLines(d / "restart1.inp").back()), "STRE,TUBE,0,101,103,,1,201");
    EXPECT_TRUE(deckrun::followedBy(d / "OSKAVERNIM.MLG",
                                    "**** Elements 200 and 201 are both formed by the input node names, and the lookup "
                                    "file keeps no element kinds to tell which is a beam. Can not update element number",
                                    "      InCard: XYZSTRE,TUBE,0,BOT1,TOP1,,1,201"));
}
