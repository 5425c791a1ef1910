// The FEM import example (examples/convert.inp with the files of examples/convert/) run
// as scripts/run runs it, and the lines that README.md quotes from its final input,
// its listing and its message log; the example's interface file is what its generator
// writes; restarts of the converted jacket and the faults of a conversion script that
// the guide names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(OSK_SOURCE_DIR) / "examples";

// The example's script and its files in the directory, as scripts/run copies them.
void copyExample(const fs::path& dir) {
    deckrun::writeFile(dir / "convert.inp", deckrun::readBytes(kExamples / "convert.inp"));
    for (const auto& entry : fs::directory_iterator(kExamples / "convert"))
        if (entry.is_regular_file() && entry.path().extension() != ".cpp")
            deckrun::writeFile(dir / entry.path().filename(), deckrun::readBytes(entry.path()));
}

deckrun::Result runInput(const fs::path& dir, const std::string& input) {
    return deckrun::run(dir, {"/INPUT=" + input, "/RUN-MODE=BATCH"});
}

void expectLines(const fs::path& file, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) EXPECT_TRUE(deckrun::hasLine(file, line)) << file.filename() << ": " << line;
}

// A value as the program holds a single-precision constant.
double sp(float v) { return static_cast<double>(v); }

// The equilibrium lines of a flotation listing.
std::vector<std::string> equilibrium(const fs::path& listing) {
    std::vector<std::string> out;
    for (const std::string& l : deckrun::readLines(listing))
        if (l.find("TRANSLATION =") != std::string::npos || l.find(" ROTATION =") != std::string::npos) out.push_back(l);
    return out;
}

const std::vector<std::string> kEquilibrium = {
    "                                                                     TRANSLATION =              15.000       0.000      -6.211",
    "     SUCCESSIVE ROTATIONS ABOUT XYZ PARASITIC AXES                      ROTATION =               0.006      89.975       0.006",
};

TEST(ConvertExampleDecks, TheInterfaceFileIsWhatItsGeneratorWrites) {
    deckrun::TempDir dir;
    const std::string cmd = "cd '" + dir.path().string() + "' && '" + std::string(OSK_BINARY_DIR) + "/make_jacket'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(deckrun::readBytes(dir.path() / "jacket.FEM"), deckrun::readBytes(kExamples / "convert" / "jacket.FEM"));
}

TEST(ConvertExampleDecks, TheJacketComesAcrossAndFloatsOnItsSide) {
    deckrun::TempDir dir;
    copyExample(dir.path());
    const deckrun::Result r = runInput(dir.path(), "convert");
    ASSERT_EQ(r.exitCode, 0) << r.out;

    // The final input: the JOB card without CONV, the model cards, the cards appended
    // with the node names replaced by the FEM node numbers.
    const fs::path final = dir.path() / "converted.inp";
    EXPECT_EQ(deckrun::readLines(final).front(), "JOB,ZIDIV,METRIC,,,8.1");
    expectLines(final, {"NODE,          101,      -6.0,      -6.0,       0.0",
                        "STRE, TUBE,            1,       101,       102, ,         1,         1",
                        "STRE, TUBE,           17,       101,       202, ,         1,        17",
                        "MATE,           1,    7850.0",
                        "NSE1, PMAS,           25,       103,,,         2,        25",
                        "MATE,           2,    2500.0",
                        "GEOM,PMAS,     25,    1000.0,       0.0,       0.0,    1000.0,       0.0,    1000.0",
                        "GEOM,TUBE,      1,       1.5,   2.5E-02,       0.0,       0.0,       0.0",
                        "GEOM,    ,      1,       1.0,       0.7",
                        "GEOM,TUBE,     17,       0.6,   1.5E-02,       1.0,      0.75,      0.75",
                        "GEOM,    ,     17,       1.0,       0.8",
                        "**** END OF FEM-FILE TRANSLATION ****",
                        "NOD1,103,203,303,403",
                        "CTRL,TUBE,1,101,102,0,0,1,20."});
    // 97 model cards: 12 nodes, 24 tubes, a material, 4 point masses of three cards
    // each and a pair of geometry cards for each tube.
    int modelCards = 0;
    for (const std::string& l : deckrun::readLines(final)) {
        if (l.rfind("**** END OF FEM-FILE TRANSLATION", 0) == 0) break;
        if (l.rfind("****", 0) != 0 && l.rfind("JOB,", 0) != 0) ++modelCards;
    }
    EXPECT_EQ(modelCards, 97);

    // The tubes' steel, 7850 kg/m3 over the mean circumference times the wall: the
    // legs 1.5 m x 25 mm, 8 x 15 m; the braces 0.6 m x 15 mm, each 0.75 m shorter at
    // either end: 8 frame members of 12 m and 8 diagonals of sqrt(12^2 + 15^2) m.
    const double pi = sp(3.141592f);
    const double legs = 7850.0 * pi * (1.5 - sp(0.025f)) * sp(0.025f) * 8 * 15.0;
    const double braceLength = 8 * (12.0 - 1.5) + 8 * (std::sqrt(12.0 * 12.0 + 15.0 * 15.0) - 1.5);
    const double braces = 7850.0 * pi * (sp(0.6f) - sp(0.015f)) * sp(0.015f) * braceLength;
    EXPECT_NEAR(legs, 109127.13, 0.005);
    EXPECT_NEAR(braces, 48837.11, 0.005);
    // Displaced: the closed legs whole, the free-flooding braces their steel.
    const double displaced = 1025.0 * (pi / 4.0 * 1.5 * 1.5 * 8 * 15.0 + braces / 7850.0);
    EXPECT_NEAR(displaced, 223735.7, 0.05);
    const fs::path listing = dir.path() / "convert.LOG";
    std::vector<double> tube;  // count, mass, mass of displaced water, weight, buoyancy
    for (const std::string& l : deckrun::readLines(listing))
        if (l.rfind("   TUBE      ", 0) == 0) tube = deckrun::numbers(l.substr(7));
    ASSERT_EQ(tube.size(), 5u);
    EXPECT_EQ(tube[0], 24.0);
    EXPECT_NEAR(tube[1], legs + braces, 0.01);
    EXPECT_NEAR(tube[2], displaced, 0.1);
    expectLines(listing, {"                                NUMBER OF DATA CARDS . . . . . . . . . . . . . . =  106",
                          "   TUBE                   24      157964.239                223735.719       1549629.252       2194847.495",
                          "   PMAS                    4       10000.000                     0.000         98100.004             0.000",
                          "   T O T A L              28      167964.239                223735.719       1647729.256       2194847.495",
                          "   .. CENTRE OF GRAVITY ......          0.000         -0.000         15.893"});
    EXPECT_EQ(equilibrium(listing), kEquilibrium);
    expectLines(listing, {"                          103     29.104    -6.000    -0.205      14.104    -6.000     6.006",
                          "                          203     29.110    -6.000   -12.205      14.110    -6.000    -5.994",
                          "   1   29  TUBE    -6.00    -6.00     0.00    -6.00    -6.00    15.00  1.45  0.00  0.00  15.00 "
                          "1025.00 20.0  5.078E+03 2.539E+04",
                          " *** OSKAVERNIM ENDED - OK ***"});

    // The message log: what the import found; every name matched.
    const fs::path log = dir.path() / "OSKAVERNIM.MLG";
    expectLines(log, {"       ****  Jacket superelement has         12 nodes",
                      "       ****  Jacket superelement has         24 elements",
                      "       *** Jacket superelement has          4 point masses",
                      "       ****  Jacket superelement has     2 different sections"});
    EXPECT_FALSE(deckrun::hasText(log, "XYZ prefix"));
    EXPECT_TRUE(deckrun::exists(dir.path() / "lookup.res"));

    // The final input is an ordinary input: run by itself it floats the jacket alike.
    const deckrun::Result again = runInput(dir.path(), "converted.inp");
    EXPECT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(equilibrium(dir.path() / "converted.LOG"), kEquilibrium);
}

// Restarts of the converted jacket: with the script unchanged and the RESTART card in
// the card file; with the RESTART card in the script (the model and the names are not
// read again); and a restart input without conversion cards whose XYZ cards take
// their names from the lookup file.  A second conversion keeps the first lookup file.
TEST(ConvertExampleDecks, RestartsOfTheConvertedJacket) {
    deckrun::TempDir dir;
    const fs::path d = dir.path();
    copyExample(d);
    ASSERT_EQ(runInput(d, "convert").exitCode, 0);
    const std::string cards = deckrun::readBytes(d / "afloat.inp");
    const std::string restartCards = "RESTART,1\n" + cards;

    // The RESTART card in the card file: the conversion runs again, the model cards and
    // FLPR are listed as relating to the previous analysis.
    deckrun::writeFile(d / "afloat.inp", restartCards);
    deckrun::Result r = runInput(d, "convert");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    expectLines(d / "convert.LOG",
                {"0RESTART CARD OPTION -     1",
                 "                                NUMBER OF CARDS RELATING TO PREVIOUS ANALYSIS  . =   98"});
    EXPECT_EQ(equilibrium(d / "convert.LOG"), kEquilibrium);
    EXPECT_TRUE(deckrun::exists(d / "lookup.res.bak"));

    // The RESTART card in the script as well: the script is copied into restart1.inp
    // with JINP and NINP made comments; the final input holds no model cards.
    std::string script = deckrun::readBytes(d / "convert.inp");
    script.insert(script.find('\n') + 1, "RESTART,1\n");
    deckrun::writeFile(d / "again.inp", script);
    deckrun::writeFile(d / "afloat.inp", "RESTART,1\nFLPR,100.0,1025.0\nPOS1,15.0,0.0,-6.0,0.0,90.0,0.0\n"
                                         "EQON,1,1,1,1\nCTRL,TUBE,1,101,102,0,0,1,20.\nCTRL,TUBE,1,201,202,0,0,3,20.\n"
                                         "CTRL,TUBE,1,301,302,0,0,5,20.\nCTRL,TUBE,1,401,402,0,0,7,20.\nCTRL,FINI\n");
    r = runInput(d, "again");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    expectLines(d / "restart1.inp", {"**** JINP jacket.FEM", "**** NINP names.inp", "EINP endcut.inp", "OINP afloat.inp"});
    EXPECT_TRUE(deckrun::hasLine(d / "again.LOG", " ***** EINP CARD WITHOUT A LOADED FEM MODEL: NO SECTION CARDS"));
    EXPECT_FALSE(deckrun::hasText(d / "converted.inp", "NODE,"));
    EXPECT_EQ(equilibrium(d / "again.LOG"), kEquilibrium);
    // Without the RESTART card in the card file the final input is a new run without a model.
    deckrun::writeFile(d / "afloat.inp", cards);
    r = runInput(d, "again");
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(deckrun::hasText(d / "again.LOG", "COORDINATE CARDS MISSING - PROGRAM HALTED"));

    // A restart input without conversion cards: its XYZ cards are written with the
    // numbers of the names that the lookup file keeps.
    std::string plain = "JOB,ZIDIV,METRIC,,,8.1\n" + restartCards;
    deckrun::writeFile(d / "later.inp", plain);
    r = runInput(d, "later");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    expectLines(d / "restart1.inp", {"NOD1,103,203,303,403", "CTRL,TUBE,1,401,402,0,0,7,20."});
    EXPECT_EQ(equilibrium(d / "later.LOG"), kEquilibrium);
}

// The members that the flooding table of a listing shows opened or closed: the end
// coordinates of each (six numbers) and OPEN or CLOSE.
std::vector<std::string> openedOrClosed(const fs::path& listing) {
    std::vector<std::string> out;
    for (const std::string& l : deckrun::readLines(listing)) {
        const std::size_t f = l.find(" F/F "), tube = l.find("TUBE");
        if (f == std::string::npos || tube == std::string::npos) continue;
        const std::vector<double> v = deckrun::numbers(l.substr(tube + 4));
        if (v.size() < 6) continue;
        std::string member = l.find("OPEN  F/F") != std::string::npos ? "OPEN" : "CLOSE";
        for (std::size_t k = 0; k < 6; ++k) member += " " + std::to_string(v[k]);
        out.push_back(member);
    }
    return out;
}

// A name on an XYZCTRL OPEN or CLOS card stands for the element it names, whatever the
// numbering of the FEM file: the example's jacket with its beams numbered in file order,
// in reverse, with gaps, from 1001 and with a shell element among them (make_jacket),
// and one script that opens the lower bay of leg 3 and closes a diagonal of face 1 by
// their names, float alike, as the plain cards of those elements' places in the element
// table.  Element cards that an OINP card puts before the model's count in those
// places; a plain CTRL OPEN or CLOS card keeps its numbers; a later run takes the places
// from the lookup file.
TEST(ConvertExampleDecks, ANamedOpenOrCloseIsTheNamedTubeWhateverTheNumbering) {
    const std::string head = "TITLE,NAMED MEMBERS\nOPTIONS,END\nFLPR,100.0,1025.0\nPOS1,15.0,0.0,-6.0,0.0,90.0,0.0\n"
                             "EQON,1,1,1,1\n";
    const std::string named = "XYZCTRL,OPEN,,LEG3LOW\nXYZCTRL,CLOS,,FACE1DIAG\nCTRL,FINI\n";
    const std::string plain = "CTRL,OPEN,,5\nCTRL,CLOS,,17\nCTRL,FINI\n";
    // The example's end cuts go by element number: none here, so that every numbering
    // has the same members.
    const auto convert = [&](const fs::path& d, const std::string& numbering, const std::string& cards,
                             const std::string& before = "") {
        copyExample(d);
        const std::string cmd =
            "cd '" + d.string() + "' && '" + std::string(OSK_BINARY_DIR) + "/make_jacket' jacket.FEM " + numbering;
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        deckrun::writeFile(d / "endcut.inp", "");
        deckrun::writeFile(d / "elements.inp", "XYZELE,LEG3LOW,MID3,BASE3\nXYZELE,FACE1DIAG,BASE1,MID2\n");
        deckrun::writeFile(d / "afloat.inp", head + cards);
        deckrun::writeFile(d / "before.inp", before);
        deckrun::writeFile(d / "convert.inp", "JOB,ZIDIV,METRIC,,CONV,8.1\nAINP converted.inp\nOINP before.inp\n"
                                              "JINP jacket.FEM\nEINP endcut.inp\nNINP names.inp\n"
                                              "MINP elements.inp\nOINP afloat.inp\n");
        const deckrun::Result r = runInput(d, "convert");
        EXPECT_EQ(r.exitCode, 0) << r.out;
    };
    const std::vector<std::string> members = {"OPEN 6.000000 6.000000 0.000000 6.000000 6.000000 15.000000",
                                              "CLOSE -6.000000 -6.000000 0.000000 6.000000 -6.000000 15.000000"};

    deckrun::TempDir reference;
    convert(reference.path(), "file", plain);
    const std::vector<std::string> floating = equilibrium(reference.path() / "convert.LOG");
    ASSERT_EQ(floating.size(), 2u);
    EXPECT_EQ(openedOrClosed(reference.path() / "convert.LOG"), members);

    for (const std::string numbering : {"file", "reverse", "gaps", "1001", "shell"}) {
        SCOPED_TRACE(numbering);
        deckrun::TempDir dir;
        const fs::path& d = dir.path();
        convert(d, numbering, named);
        EXPECT_TRUE(deckrun::hasLine(d / "converted.inp", "CTRL,OPEN,,5"));
        EXPECT_TRUE(deckrun::hasLine(d / "converted.inp", "CTRL,CLOS,,17"));
        EXPECT_EQ(equilibrium(d / "convert.LOG"), floating);
        EXPECT_EQ(openedOrClosed(d / "convert.LOG"), members);
        EXPECT_FALSE(deckrun::hasText(d / "convert.LOG", "IS NOT A TUBE"));
        if (std::string(numbering) != "reverse") continue;

        // The plain cards keep their numbers: the places of the same members.
        deckrun::TempDir plainDir;
        convert(plainDir.path(), numbering, plain);
        EXPECT_TRUE(deckrun::hasLine(plainDir.path() / "converted.inp", "CTRL,OPEN,,5"));
        EXPECT_EQ(equilibrium(plainDir.path() / "convert.LOG"), floating);

        // A restart input without conversion cards takes the places from lookup.res.
        deckrun::writeFile(d / "later.inp", "JOB,ZIDIV,METRIC,,,8.1\nRESTART,1\n" + head + named);
        const deckrun::Result r = runInput(d, "later");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        expectLines(d / "restart1.inp", {"CTRL,OPEN,,5", "CTRL,CLOS,,17"});
        EXPECT_EQ(equilibrium(d / "later.LOG"), floating);
    }

    // An element card appended before the model's takes the first place of the table.
    deckrun::TempDir dir;
    convert(dir.path(), "file", named, "STRE,TUBE,99,101,201,,1,9\n");
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "converted.inp", "CTRL,OPEN,,6"));
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "converted.inp", "CTRL,CLOS,,18"));
    EXPECT_EQ(openedOrClosed(dir.path() / "convert.LOG"), members);

    // A line that reads as an element card but is the title line of a pictures deck's
    // TITL card takes no place: the element card after it takes the first.
    deckrun::TempDir titled;
    convert(titled.path(), "file", named, "GRUP,1\nTITL\nSTRE,TUBE,98,101,201,,1,9\nSTRE,TUBE,99,101,201,,1,9\n");
    EXPECT_TRUE(deckrun::hasLine(titled.path() / "converted.inp", "CTRL,OPEN,,6"));
    EXPECT_TRUE(deckrun::hasLine(titled.path() / "converted.inp", "CTRL,CLOS,,18"));
    EXPECT_EQ(openedOrClosed(titled.path() / "convert.LOG"), members);
}

// Faults of a conversion script and the messages the guide gives for them.
TEST(ConvertExampleDecks, ScriptFaultsGetTheMessagesOfTheGuide) {
    struct Case {
        std::string what, script, file, text;
        int exitCode;
        std::string from = {}, to = {};  // a change to the example's afloat.inp
    };
    const std::string job = "JOB,ZIDIV,METRIC,,CONV,8.1\n", ainp = "AINP converted.inp\n", jinp = "JINP jacket.FEM\n",
                      einp = "EINP endcut.inp\n", ninp = "NINP names.inp\n", oinp = "OINP afloat.inp\n";
    const std::vector<Case> cases = {
        {"a comment card before the JOB card", "**** MY JACKET\n" + job + ainp + jinp + einp + ninp + oinp,
         "convert.LOG", "JOB CARD MISSING/KEYWORD JOB MISPLACED", 2},
        {"no EINP card and no ECC", job + ainp + jinp + ninp + oinp, "convert.LOG",
         "     ERROR - GEOMETRIC GROUP    1 HAS NOT BEEN SPECIFIED", 2},
        {"EINP under ECC", "JOB,ZIDIV,METRIC,,CONV,8.1,ECC\n" + ainp + jinp + einp + ninp + oinp, "convert.LOG",
         "*** WARNING - The endcut input file given by the EINP Fem file conversion card is not used", 0},
        {"OINP before NINP", job + ainp + jinp + einp + oinp + ninp, "convert.LOG",
         "KEY WORD ON THE CARD(S) BELOW IS UNRECOGNISED", 2},
        {"NINP before JINP", job + ainp + ninp + jinp + einp + oinp, "OSKAVERNIM.MLG",
         "**** Number of node names exceed the number of FEM file nodes. Card is skipped.", 2},
        {"JINP before AINP", job + jinp + ainp + einp + ninp + oinp, "convert.LOG",
         " ***** JINP CARD BEFORE THE AINP CARD: NO FINAL INPUT IS OPEN - CARD IGNORED", 2},
        {"no conversion card", job + "**** NOTHING TO CONVERT\n", "convert.LOG",
         " ***** THE CONVERSION SCRIPT HAS NO AINP CARD", 2},
        {"a misspelt name (log)", job + ainp + jinp + einp + ninp + oinp, "OSKAVERNIM.MLG",
         "**** One or more node names do not match names on the XYZFEM cards", 2, "NOD1,TOP1", "NOD1,TOPX"},
        {"a misspelt name (listing)", job + ainp + jinp + einp + ninp + oinp, "convert.LOG",
         " **** ERROR - FIELD  2 ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED", 2, "NOD1,TOP1", "NOD1,TOPX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deckrun::TempDir dir;
        copyExample(dir.path());
        deckrun::writeFile(dir.path() / "convert.inp", c.script);
        if (!c.from.empty()) {
            std::string cards = deckrun::readBytes(dir.path() / "afloat.inp");
            ASSERT_NE(cards.find(c.from), std::string::npos);
            deckrun::writeFile(dir.path() / "afloat.inp", cards.replace(cards.find(c.from), c.from.size(), c.to));
        }
        const deckrun::Result r = runInput(dir.path(), "convert");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_TRUE(deckrun::hasText(dir.path() / c.file, c.text)) << c.text;
    }
}

}  // namespace
