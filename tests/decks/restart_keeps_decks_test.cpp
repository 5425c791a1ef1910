// What a restart file keeps from one run to the next: the sea water's material of
// a flooding deck once, and the word that tells a flotation's set-up from a
// launch's through a visualisation that writes the file again.  The file's items
// are decoded by the independent Python decoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "../feminput/fem_record.h"
#include "../record_file_bytes.h"
#include "deckrun.h"
#include "floating_bodies.h"
#include "launch_models.h"
#include "restart_file.h"

namespace {

namespace fs = std::filesystem;

using restartfile::havePython;
using restartfile::lineOf;
using restartfile::withoutRecord2;

// The value of one named item of the file as the decoder prints it.
std::string decoded(const fs::path& file, const std::string& name) {
    const std::string line = restartfile::lineOf(restartfile::decode("model", file), name);
    return line.empty() ? line : line.substr(name.size() + 1);
}

class RestartKeepsDecks : public ::testing::Test, protected restartfile::RunFolder {};

// The vertical tube of diameter 10 (materials 1 and 2) with a compartment of
// diameter 2 from Z -18 to -14 half flooded by the flooding deck with the sea
// water's material (material field 0).  stage: that of the RESTART card, none for
// the first run; a restart gives only the cards after the model decks.
std::string floodedTube(int stage) {
    std::string deck = floatbodies::tube(stage == 0 ? "OPTIONS END\n" : "OPTIONS END\nRESTART  " + std::to_string(stage) + "\n");
    deck.insert(deck.find("      STRE"), "      NODE         4       0.0       0.0     -18.0\n"
                                        "      NODE         5       0.0       0.0     -14.0\n");
    deck.insert(deck.find("      NSE1"), "      GEOM TUBE    3       2.0      0.02       0.0\n");
    deck.replace(deck.find("      EQON"), 11, "      EQON    1    1    1    1\n      CTRL TUBE    1    4    5    0    0    3  50.\n");
    if (stage != 0) deck.erase(deck.find("      NODE"), deck.find("      POS1") - deck.find("      NODE"));
    return deck;
}

// A flotation with a flooding deck, continued by RESTART 1 three times: each run
// reaches the first run's equilibrium and writes the first run's file again but
// for its date and time.  The model's two materials and the sea water make three,
// the third of the water density 1025.64 (as a 4-byte real).  Before, each
// continuation added the sea water again: 4, 5 and 6 materials.
TEST_F(RestartKeepsDecks, AChainOfRestartsKeepsTheSeaWaterOfTheFirstFile) {
    const deckrun::Result first = run("float", floodedTube(0));
    ASSERT_EQ(first.exitCode, 0) << first.out;
    ASSERT_TRUE(deckrun::hasText(path("float.LOG"), "TRANSLATION =               0.000       0.000     -12.077"));
    const std::string written = res();
    if (havePython()) {
        EXPECT_EQ(decoded(path("oskavernim.res"), "NMAT"), "3");
        const std::string densities = decoded(path("oskavernim.res"), "MATP1");
        EXPECT_EQ(densities.substr(densities.rfind(' ') + 1), "1025.6400146484375") << densities;
    }
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const deckrun::Result r = run("again", floodedTube(1));
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_TRUE(deckrun::hasText(path("again.LOG"), "TRANSLATION =               0.000       0.000     -12.077"));
        EXPECT_TRUE(withoutRecord2(res()) == withoutRecord2(written));
        if (havePython()) {
            EXPECT_EQ(decoded(path("oskavernim.res"), "NMAT"), "3");
        }
    }
}

// A launch goes on only from a launch's state, also when a visualisation RESTART 2
// has written the flotation's file again: the file keeps the set-up word of the
// flotation (1), and a launch RESTART 2 of it is refused (exit code 3, the file as
// it was).  The box's visualisation set-up (DUMVO with FLTE) has no analysis, so
// that only the set-up word tells; a ZIDIV run's has one.
TEST_F(RestartKeepsDecks, AVisualisationRestartKeepsAFlotationsSetUp) {
    const std::string plots = "GRAPHICS  CALCOMP\n      GRUP PLS1 ELNO    0\n      WDTH     100.0\n      PLOT      PCGA\n";
    const std::string head = "JOB DUMVO  METRIC               8.1\nTITLE BOX\nOPTIONS FLTE END\n";
    const std::string boxSetUp =
        head + plots + floatbodies::boxModel() + "      POS1       0.0       0.0       2.0       0.0       0.0       0.0\n";
    const std::string launch =
        "JOB DEZEVE METRIC               8.1\nTITLE LAUNCH\nOPTIONS END\nRESTART  2\n" + launchmodels::kTrackLaunchCards;
    const struct {
        const char* name;
        std::string deck;
    } cases[] = {{"the box's visualisation set-up", boxSetUp}, {"the box afloat", floatbodies::kBox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run("float", c.deck).exitCode, 0);
        const deckrun::Result v = run("view", head + "RESTART  2\n" + plots);
        ASSERT_EQ(v.exitCode, 0) << v.out;
        const std::string viewed = res();
        if (havePython()) {
            EXPECT_EQ(decoded(path("oskavernim.res"), "SETUP"), "1");
        }
        const deckrun::Result r = run("launch", launch);
        EXPECT_EQ(r.exitCode, 3) << r.out;
        EXPECT_TRUE(deckrun::hasLine(path("launch.LOG"),
                                     " **** FATAL ERROR **** THE RESTART FILE GIVEN HOLDS A FLOTATION, NOT A LAUNCH."));
        EXPECT_TRUE(res() == viewed);
    }
}

// The flooded tubes of the launch models, their material table one short of its
// 20000 entries (materials 2 to 19999 beside the tube's), in `analyses` load cases
// of the tube at rest (option LDOP when more than one).  stage: that of the RESTART card, none for a
// new run; a restart gives only the cards after the model decks.
std::string floodedTubesOfAFullTable(int analyses, int stage) {
    std::string deck = launchmodels::floodedTubes(analyses > 1 ? " LDOP" : "");
    std::string materials;
    char card[64];
    for (int n = 2; n <= 19999; ++n) {
        std::snprintf(card, sizeof card, "      MATE%10d    7850.0       0.0\n", n);
        materials += card;
    }
    deck.insert(deck.find("      GEOM"), materials);
    const std::string rest = "       0.0       0.0       0.0       0.0       0.0       0.0\n";
    std::string atRest;
    for (const char* word : {"POS1", "VEL1", "POS2", "VEL2", "POS3", "VEL3"}) atRest += "      " + std::string(word) + rest;
    std::string cases = atRest;
    for (int k = 2; k <= analyses; ++k) cases += "      NXLC\n" + atRest;
    deck.insert(deck.find("      TIME"), cases);
    if (stage != 0) {
        deck.insert(deck.find("      NODE"), "RESTART  " + std::to_string(stage) + "\n");
        deck.erase(deck.find("      NODE"), deck.find("      POS1") - deck.find("      NODE"));
    }
    return deck;
}

// The sea water's material is added once however many analyses a run makes: the
// flooding deck of the first analysis fills the table with it, and that of the
// second takes it again, in a new run as in a RESTART 1 of the file that a run of
// one analysis wrote (which holds the sea water).  Before, each analysis added the
// water anew: the second found the table full, an input error that ended the run.
TEST_F(RestartKeepsDecks, EveryAnalysisOfARunTakesTheSeaWaterOfTheFirst) {
    const struct {
        const char* name;
        int stage;
    } cases[] = {{"a new run", 0}, {"a RESTART 1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stage != 0) {
            ASSERT_EQ(run("one", floodedTubesOfAFullTable(1, 0)).exitCode, 0);
        }
        const deckrun::Result r = run("two", floodedTubesOfAFullTable(2, c.stage));
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_TRUE(deckrun::hasText(path("two.LOG"), "LOAD CASE NUMBER=   2"));
        EXPECT_FALSE(deckrun::hasText(path("two.LOG"), "CANNOT CREATE DEFAULT FLOOD DENSITY"));
    }
}

// The launch example with the option words `options` (beside NODL) and 20 steps
// of 0.1 s; its barge's cards are all there.
std::string exampleLaunch(const std::string& options) {
    std::string deck = deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "launch.inp");
    deck.replace(deck.find("OPTIONS VTFF NODL END"), 21, "OPTIONS NODL" + options + " END");
    deck.replace(deck.find("      TIME    1500.0"), 20, "      TIME      20.0");
    return deck;
}
// The example's cards from the one that starts with `card` on.
std::string exampleFrom(const std::string& card) {
    const std::string deck = exampleLaunch("");
    return deck.substr(deck.find(card));
}
// Pictures of the jacket alone, as drawn from the file.
const std::string kJacketPictures = "GRAPHICS  CALCOMP\n      SIM1 PLS2 TUBE\n      AIM1 NOOP\n      WDTH     250.0\n"
                                    "      SLCT      SIM1\n      PLOT      PSDA\n      NXFR\n      SLCT NODE AIM1\n"
                                    "      PLOT      POSC\n";
std::string restartHead(const std::string& module, const std::string& options, int stage) {
    return "JOB " + module + " METRIC               8.1\nTITLE LATER\nOPTIONS NODL" + options + " END\nRESTART  " +
           std::to_string(stage) + "\n";
}

// A file's items (decoded) say that its model has two structures and that the
// analysis takes the jacket alone.
void expectJacketAloneOfTwo(const std::string& items) {
    EXPECT_EQ(lineOf(items, "NSTRUC"), "NSTRUC=2");
    EXPECT_EQ(lineOf(items, "JACKETALONE"), "JACKETALONE=1");
}

// A launch of the jacket alone (option STR1) from the example whose cards still
// give the barge (53 elements of structure 2 beside the jacket's 305).  Its file
// holds the model as the cards gave it, two structures, and says that the
// analysis took the jacket alone; every restart that reads a launch's file takes
// it, and a launch RESTART 1 of the jacket alone writes the first file again but
// for its date and time.  A launch RESTART 2 without the option goes on with the
// jacket alone and says so again.  Before, each of them refused the file in record
// 3 (structure 1 alone beside elements of structure 2), and so did a visualisation
// that read back the file it had just written.
TEST_F(RestartKeepsDecks, EveryRestartTakesTheFileOfAJacketAlone) {
    const deckrun::Result first = run("alone", exampleLaunch(" STR1"));
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const std::string written = res();
    if (havePython()) {
        const std::string items = restartfile::decode("model", path("oskavernim.res"));
        EXPECT_EQ(lineOf(items, "NELS"), "NELS=305 53 0 358");
        expectJacketAloneOfTwo(items);
    }
    std::string visualisation = exampleLaunch(" STR1") + kJacketPictures;
    visualisation.replace(visualisation.find("JOB DEZEVE"), 10, "JOB DUMVO ");
    const struct {
        const char* name;
        std::string deck;
        bool sameFile;
    } cases[] = {
        {"a launch RESTART 1", restartHead("DEZEVE", " STR1", 1) + exampleFrom("      BLT1"), true},
        {"a launch RESTART 2 without the option", restartHead("DEZEVE", "", 2) + exampleFrom("      TIME"), false},
        {"a visualisation RESTART 1", restartHead("DUMVO ", " STR1", 1) + exampleFrom("      BLT1") + kJacketPictures, false},
        {"a visualisation RESTART 2", restartHead("DUMVO ", " STR1", 2) + exampleFrom("      TIME") + kJacketPictures, false},
        {"a visualisation RESTART 3", restartHead("DUMVO ", "", 3) + kJacketPictures, false},
        {"a new visualisation reading back its own file", visualisation, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deckrun::writeFile(path("oskavernim.res"), written);
        const deckrun::Result r = run("later", c.deck);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_FALSE(deckrun::hasText(path("later.LOG"), "THE RESTART FILE GIVEN"));
        if (c.sameFile) {
            EXPECT_TRUE(withoutRecord2(res()) == withoutRecord2(written));
        }
        if (havePython()) expectJacketAloneOfTwo(restartfile::decode("model", path("oskavernim.res")));
    }
}

// A restart refused for an input error of its decks leaves the restart file it
// reads byte for byte as it was, whichever analysis it is and at whichever stage:
// here a flooded member on structure 3, which the example's model does not have.
// Before, a visualisation wrote the file again before it refused its pictures.
TEST_F(RestartKeepsDecks, ARefusedRestartLeavesItsFileAsItWas) {
    ASSERT_EQ(run("first", exampleLaunch("")).exitCode, 0);
    const std::string written = res();
    const std::string structure3 = "      CTRL TUBE    3  101  102    0    0    2 50.0\n";
    const struct {
        const char* name;
        std::string deck;
    } cases[] = {
        {"a launch RESTART 1", restartHead("DEZEVE", "", 1) + exampleFrom("      BLT1") + structure3},
        {"a launch RESTART 2", restartHead("DEZEVE", "", 2) + exampleFrom("      TIME") + structure3},
        {"a visualisation RESTART 1", restartHead("DUMVO ", "", 1) + exampleFrom("      BLT1") + structure3 + kJacketPictures},
        {"a visualisation RESTART 2", restartHead("DUMVO ", "", 2) + exampleFrom("      TIME") + structure3 + kJacketPictures},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const deckrun::Result r = run("later", c.deck);
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_TRUE(deckrun::hasText(path("later.LOG"), " **** ERROR **** FLOODED MEMBER"));
        EXPECT_TRUE(res() == written);
    }
}

// Damage of the jacket alone is still refused, by a visualisation RESTART 3: the
// model part of one structure beside the barge's elements (record 3), a word other
// than 0 and 1, and the jacket alone said of a launch of the jacket on its barge,
// whose contact the file holds (record 7).  The files as written are taken.
TEST_F(RestartKeepsDecks, DamageOfAJacketAloneIsRefused) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    const std::string deck = restartHead("DUMVO ", "", 3) + kJacketPictures;
    const struct {
        const char* name;
        const char* options;
        const char* item;
        std::int32_t word;
        int record;
    } cases[] = {
        {"the model part of one structure", " STR1", "NSTRUC", 1, 3},
        {"a word of 2", " STR1", "JACKETALONE", 2, 7},
        {"the jacket alone on its barge", "", "JACKETALONE", 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run("first", exampleLaunch(c.options)).exitCode, 0);
        const std::string good = res();
        const std::string offset = lineOf(restartfile::decode("offsets", path("oskavernim.res")), c.item);
        ASSERT_FALSE(offset.empty());
        std::string bad = good;
        bad.replace(std::stoul(offset.substr(std::strlen(c.item) + 1)), 4, reinterpret_cast<const char*>(&c.word), 4);
        ASSERT_NE(bad, good);
        deckrun::writeFile(path("oskavernim.res"), bad);
        const deckrun::Result r = run("later", deck);
        EXPECT_EQ(r.exitCode, 3) << r.out;
        EXPECT_TRUE(deckrun::hasLine(path("later.LOG"), " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN RECORD " +
                                                            std::to_string(c.record) + "."));
        deckrun::writeFile(path("oskavernim.res"), good);
        EXPECT_EQ(run("later", deck).exitCode, 0);
    }
}

// The jack of the conversion tests with eccentric ends on beam 201 (0, 0, 1.0) and
// (0, 0, -1.5), converted under ECC with its model part only; the lookup file keeps
// the offsets for the restarts.  A RESTART 1 reads the offsets from the lookup file
// as its input is rebuilt.  An offset of the file that is not a finite number is the
// lookup file's damage: the run ends with that fatal message and never reaches a
// structure summary that a NaN would make not finite.  Before, the run went on and
// blamed the model for a mass that is not a finite number.
TEST_F(RestartKeepsDecks, AnOffsetOfTheLookupFileThatIsNotFiniteIsTheFilesDamage) {
    using femtest::rec;
    const fs::path files = fs::path(OSK_SOURCE_DIR) / "tests" / "feminput" / "files";
    std::string fem = deckrun::readBytes(files / "jack.FEM");
    const std::string plain = rec("GELREF1", {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    ASSERT_NE(fem.find(plain), std::string::npos);
    fem.replace(fem.find(plain), plain.size(), rec("GELREF1", {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, -1, 0, 1, 2}));
    fem.insert(fem.find("IEND"), rec("GECCEN", {1, 0, 0, 1.0}) + rec("GECCEN", {2, 0, 0, -1.5}));
    deckrun::writeFile(path("jack.FEM"), fem);
    deckrun::writeFile(path("cuts.inp"), deckrun::readBytes(files / "cuts.inp"));
    deckrun::writeFile(path("extra.inp"), "TITLE,ECCENTRIC JACK\nOPTIONS,DATA,END\nFLPR,150.0,1025.0\n");
    const deckrun::Result converted = run("job", "JOB,DEZEVE,METRIC,,CONV,8.1,ECC\nAINP final.inp\nJINP jack.FEM\n"
                                                 "EINP cuts.inp\nOINP extra.inp\n");
    ASSERT_EQ(converted.exitCode, 0) << converted.out;
    const std::string lookup = deckrun::readBytes(path("lookup.res")), model = res();
    const std::string later = "JOB,DEZEVE,METRIC,,,8.1,ECC\nRESTART,1\nTITLE,LATER\nOPTIONS,END\nFLPR,150.0,1025.0\n"
                              "TIME,2.,0.,0.1,0.\n";
    const deckrun::Result good = run("later", later);
    EXPECT_EQ(good.exitCode, 0) << good.out;
    // Record 3 of the lookup file ends with the offsets X, Y and Z of both ends of
    // each entry, a table of two 4-byte reals for each of its e elements (the first
    // word of record 1): Z of end 1 of the first entry is 1.0.
    const std::vector<std::size_t> starts = recordbytes::recordStarts(lookup);
    ASSERT_GE(starts.size(), 4u);
    std::int32_t elements = 0;
    std::memcpy(&elements, lookup.data() + starts[0], 4);
    const std::size_t z1 = starts[3] - 8 - 8 * static_cast<std::size_t>(elements);
    float value = 0.0f;
    std::memcpy(&value, lookup.data() + z1, 4);
    ASSERT_EQ(value, 1.0f);
    std::string damaged = lookup;
    value = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(damaged.data() + z1, &value, 4);
    deckrun::writeFile(path("lookup.res"), damaged);
    deckrun::writeFile(path("oskavernim.res"), model);
    const deckrun::Result r = run("later", later);
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(deckrun::hasLine(path("OSKAVERNIM.MLG"),
                                 "***** THE LOOKUP FILE lookup.res HOLDS AN ECCENTRIC OFFSET THAT IS NOT A FINITE NUMBER"));
    EXPECT_FALSE(deckrun::hasText(path("later.LOG"), "IS NOT A FINITE NUMBER.  CHECK THE MODEL DATA"));
}

}  // namespace
