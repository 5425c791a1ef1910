// The load file of a launch restart as a reader of the record form sees it: read
// back by the independent decoder load_file_decode.py, with the warnings of what the
// file leaves out or puts on nodes its model lacks, the one end record after the
// last load case, and the cards each load case asks for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "load_file_records.h"
#include "restart_file.h"

namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
    return deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "tests" / "feminput" / "files" / name);
}

// The hand-written jack model (nodes 101-104, tubes 201-203, a point mass at 103)
// converted by a model run, with the cards `extra` after the conversion.
void modelRun(const fs::path& dir, const std::string& extra) {
    deckrun::writeFile(dir / "job.inp", "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP final.inp\nJINP jack.FEM\nEINP cuts.inp\nOINP extra.inp\n");
    deckrun::writeFile(dir / "jack.FEM", fixture("jack.FEM"));
    deckrun::writeFile(dir / "cuts.inp", fixture("cuts.inp"));
    deckrun::writeFile(dir / "extra.inp", "TITLE,JACK LOADS\nOPTIONS,DATA,END\n" + extra + "FLPR,150.0,1025.0\n");
    const deckrun::Result r = deckrun::run(dir, {"/INPUT=job.inp"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
}

// A RESTART 1 launch of the jacket alone (three steps of 0.1 s) with the options
// given, one load case per start height; each case gives the cards `cards`
// (POS1 with its height, the others zero).
std::string loadsDeck(const std::string& options, const std::vector<std::string>& heights,
                      const std::vector<std::vector<std::string>>& cards) {
    const std::string zero = "       0.0       0.0       0.0       0.0       0.0       0.0\n";
    std::string deck = "JOB DEZEVE METRIC               8.1\nTITLE LOADS\nOPTIONS LDOP STR1 " + options + " END\nRESTART  1\n";
    for (std::size_t c = 0; c < heights.size(); ++c) {
        if (c > 0) deck += "      NXLC\n";
        for (const std::string& card : cards[c])
            deck += card == "POS1" ? "      POS1       0.0       0.0" + heights[c] + "       0.0       0.0       0.0\n"
                                   : "      " + card + zero;
    }
    return deck + "      TIME         3         0       0.1       0.0\n";
}

using loadfile::count;
using loadfile::decode;
using loadfile::Record;

// Node loads on a node that is no GNODE of the copied model (by its internal number).
int offModelNodeLoads(const std::vector<Record>& rs) {
    std::set<int> nodes;
    for (const Record& r : rs)
        if (r.name == "GNODE" && r.values.size() >= 2) nodes.insert(static_cast<int>(r.values[1]));
    int n = 0;
    for (const Record& r : rs)
        if (r.name == "BNLOAD" && r.values.size() >= 5 && !nodes.count(static_cast<int>(r.values[4]))) ++n;
    return n;
}

bool inBoth(const fs::path& dir, const std::string& text) {
    return deckrun::hasText(dir / "loads.LOG", text) && deckrun::hasText(dir / "OSKAVERNIM.MLG", text);
}

const std::vector<std::string> kJacketCards = {"POS1", "VEL1"};

// Three load cases of the jacket alone, in binary records, giving only the jacket's
// cards: every case reaches the reader, the cases in order, and one IEND ends the
// file after the last.
TEST(LoadFileContentsDecks, LoadCasesFollowEachOtherBeforeTheOneEndRecord) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 is not available";
    deckrun::TempDir dir;
    modelRun(dir.path(), "");
    deckrun::writeFile(dir.path() / "loads.inp",
                       loadsDeck("", {"       0.0", "      -5.0", "     -10.0"}, {kJacketCards, kJacketCards, kJacketCards}));
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=loads"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(deckrun::hasText(dir.path() / "loads.LOG", "IS MISSING"));
    EXPECT_FALSE(deckrun::hasText(dir.path() / "loads.LOG", "LOAD FILE:"));

    const std::vector<Record> rs = decode(dir.path() / "loads_LDOPT0.FEM");
    ASSERT_FALSE(rs.empty());
    EXPECT_EQ(count(rs, "IEND"), 1);
    EXPECT_EQ(rs.back().name, "IEND");
    std::map<int, int> perCase;
    int last = 0;
    for (const Record& r : rs) {
        if (r.name != "BELOAD1" && r.name != "BNLOAD") continue;
        const int c = static_cast<int>(r.values.at(0));
        EXPECT_GE(c, last) << "load case " << c << " after " << last;
        last = c;
        ++perCase[c];
    }
    ASSERT_EQ(perCase.size(), 3u);
    EXPECT_GT(perCase[1], 0);
    EXPECT_EQ(perCase[2], perCase[1]);
    EXPECT_EQ(perCase[3], perCase[1]);
    // The three tubes of the FEM file have their line loads in each case.
    EXPECT_EQ(count(rs, "BELOAD1") % 3, 0);
    EXPECT_GE(count(rs, "BELOAD1"), 9);
}

// What the file leaves out or puts where its model lacks it: one warning for each
// kind, in the listing and the message log, with the count the decoder finds.
struct GapRow {
    const char* name;
    bool converted;      // the model run converts the FEM file, else it reads the converted cards
    std::string extra;   // cards after the conversion
    std::string options;
    // The lines expected; %N stands for the node loads on nodes the copied model lacks
    // as the decoder counts them (every node load when no model is copied), %K for the
    // first of those nodes as written.
    std::vector<std::string> warnings;
    bool lineLoads;      // the file holds line loads
    bool model;          // the file holds a copy of the FEM model
};

void PrintTo(const GapRow& row, std::ostream* os) { *os << row.name; }

std::vector<GapRow> gapRows() {
    // A tube from FEM node 101 to node 901 of the cards, and a point mass at 901.
    const std::string cardMembers =
        "NODE,901,5.0,0.0,-10.0\nSTRE,TUBE,50,101,901,0,1,201\nNSE1,PMAS,99,901,,,2,204\n";
    return {
        {"ConvertedJacketLeavesNothingOut", true, "", "", {}, true, true},
        {"MemberAndNodeGivenInCards",
         true,
         cardMembers,
         "",
         {" **** WARNING **** LOAD FILE: NO LINE LOADS FOR 1 TUBE WITHOUT AN ELEMENT OF AN FEM MODEL FILE",
          " **** WARNING **** LOAD FILE: %N NODE LOADS (BNLOAD) ON NODES THE FEM MODEL IN THE FILE DOES NOT HAVE",
          "CARDS IS NOT IN THE FEM FILE: NODE 901 IS WRITTEN AS NODE 5, WHICH THE COPIED MODEL LACKS"},
         true,
         true},
        {"JacketGivenInCards",
         false,
         "",
         "",
         {" **** WARNING **** LOAD FILE: NO LINE LOADS FOR 3 TUBES WITHOUT AN ELEMENT OF AN FEM MODEL FILE",
          " **** WARNING **** LOAD FILE: %N NODE LOADS (BNLOAD) ON NODES NUMBERED BY THEIR PLACE IN THIS RUN'S NODE TABLE",
          "THE FILE HOLDS NO STRUCTURAL MODEL: THE JACKET WAS NOT CONVERTED FROM AN FEM FILE",
          "NODE 10%K IS WRITTEN AS NODE %K"},  // nodes 101-104 are the table's first four
         false,
         false},
        {"JointLoadOption",
         true,
         "",
         "SGJL",
         // The count: SgjlCountsTheRecordsTheFileWithoutItHolds.
         {" **** WARNING **** LOAD FILE: OPTION SGJL LEAVES OUT ",
          "JOINT-LOAD FILE: THE LOADS ARE IN THE LISTING ONLY. WITHOUT SGJL THE FILE HOLDS THEM"},
         false,
         true},
    };
}

class LoadFileGapsDecks : public ::testing::TestWithParam<GapRow> {};

TEST_P(LoadFileGapsDecks, OneWarningForEachKindWithItsCount) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 is not available";
    const GapRow& row = GetParam();
    deckrun::TempDir dir;
    modelRun(dir.path(), row.extra);
    if (!row.converted) {
        // The converted cards read as a model of this program's own cards.
        std::string cards = deckrun::readBytes(dir.path() / "final.inp");
        fs::remove(dir.path() / "oskavernim.res");
        deckrun::writeFile(dir.path() / "cards.inp", cards);
        const deckrun::Result m = deckrun::run(dir.path(), {"/INPUT=cards.inp"});
        ASSERT_EQ(m.exitCode, 0) << m.out;
    }
    deckrun::writeFile(dir.path() / "loads.inp", loadsDeck(row.options + " FORM", {"      -5.0"}, {kJacketCards}));
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=loads"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::vector<Record> rs = decode(dir.path() / "loads_LDOPT0.FEM");
    ASSERT_FALSE(rs.empty());
    const int offModel = offModelNodeLoads(rs);
    int firstOff = 0;
    std::set<int> modelNodes;
    for (const Record& rec : rs)
        if (rec.name == "GNODE") modelNodes.insert(static_cast<int>(rec.values.at(1)));
    for (const Record& rec : rs)
        if (rec.name == "BNLOAD" && firstOff == 0 && !modelNodes.count(static_cast<int>(rec.values.at(4))))
            firstOff = static_cast<int>(rec.values.at(4));
    for (std::string w : row.warnings) {
        for (auto [mark, value] : {std::pair{"%N", offModel}, std::pair{"%K", firstOff}})
            for (std::size_t at = w.find(mark); at != std::string::npos; at = w.find(mark))
                w.replace(at, 2, std::to_string(value));
        EXPECT_TRUE(inBoth(dir.path(), w)) << w;
    }
    int warnings = 0;
    for (const std::string& l : deckrun::readLines(dir.path() / "loads.LOG"))
        warnings += l.rfind(" **** WARNING **** LOAD FILE:", 0) == 0 ? 1 : 0;
    int kinds = 0;
    for (const std::string& w : row.warnings) kinds += w.rfind(" **** WARNING ****", 0) == 0 ? 1 : 0;
    EXPECT_EQ(warnings, kinds);

    EXPECT_EQ(count(rs, "IEND"), 1);
    EXPECT_EQ(rs.back().name, "IEND");
    EXPECT_EQ(count(rs, "GNODE"), row.model ? 4 : 0);
    // The FEM file's three tubes have their line loads (a second for a wet part).
    if (row.lineLoads) {
        EXPECT_GE(count(rs, "BELOAD1"), 3);
    } else {
        EXPECT_EQ(count(rs, "BELOAD1"), 0);
    }
    if (row.warnings.empty()) {
        EXPECT_EQ(offModel, 0);
    }
    if (row.options == "SGJL") {
        EXPECT_EQ(count(rs, "BNLOAD"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LoadFileGapsDecks, ::testing::ValuesIn(gapRows()),
                         [](const ::testing::TestParamInfo<GapRow>& i) { return std::string(i.param.name); });

// A run refused in its second load case ends the file after the first, with its
// IEND, and says how many load cases the file holds; a run refused in its first
// (a missing card of the jacket) ends it with the model only.
TEST(LoadFileContentsDecks, ARefusedLoadCaseEndsTheFileWithWhatItHolds) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 is not available";
    struct Row {
        std::vector<std::string> second;
        std::string refusal;
        int held;
    };
    for (const Row& row : {Row{{"POS1", "VEL1", "RARP"}, "ROCKER POSN/VEL/ACC NOT ALLOWED WHEN JACKET IS SEPARATED", 1},
                           Row{{"POS1"}, "*VEL1* CARD FOR LOAD CASE  2 IS MISSING", 0}}) {
        deckrun::TempDir dir;
        modelRun(dir.path(), "");
        deckrun::writeFile(dir.path() / "loads.inp",
                           loadsDeck("FORM", {"       0.0", "      -5.0"}, {kJacketCards, row.second}));
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=loads"});
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_TRUE(deckrun::hasText(dir.path() / "loads.LOG", row.refusal)) << row.refusal;
        const std::string held =
            " **** WARNING **** LOAD FILE: IT HOLDS THE LOADS OF " + std::to_string(row.held) + " OF THE 2 LOAD CASES";
        EXPECT_TRUE(deckrun::followedBy(dir.path() / "loads.LOG", held,
                                        std::string(19, ' ') + "NO LOADS WERE GENERATED FOR THE OTHERS (SEE THE MESSAGES ABOVE)"));
        EXPECT_TRUE(inBoth(dir.path(), held)) << held;
        const std::vector<Record> rs = decode(dir.path() / "loads_LDOPT0.FEM");
        ASSERT_FALSE(rs.empty());
        EXPECT_EQ(count(rs, "IEND"), 1);
        EXPECT_EQ(rs.back().name, "IEND");
        EXPECT_EQ(count(rs, "GNODE"), 4);
        std::set<int> cases;
        for (const Record& rec : rs)
            if (rec.name == "BELOAD1") cases.insert(static_cast<int>(rec.values.at(0)));
        EXPECT_EQ(static_cast<int>(cases.size()), row.held);
    }
}

// A launch whose TIME card runs no step generates no loads.  In a continuation with
// LDOP (of the jacket's launch cut after three steps) its load file still ends with
// its one IEND after the header and the model copy, and the run says in a warning
// that the file holds the loads of none of its load cases: warnings only, exit 0.
// The no-step warning advises TIME 1.0 0.0, and a continuation of that run so given
// writes the same file with the loads of its one step in it.
struct NoStepRow {
    const char* name;
    std::string options;
};

void PrintTo(const NoStepRow& row, std::ostream* os) { *os << row.name; }

class NoStepLoadFileDecks : public ::testing::TestWithParam<NoStepRow> {};

TEST_P(NoStepLoadFileDecks, TheFileEndsWithItsOneEndRecordAndTheRunSaysItHoldsNoLoads) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 is not available";
    const NoStepRow& row = GetParam();
    deckrun::TempDir dir;
    const fs::path& d = dir.path();
    modelRun(d, "");
    const std::string noStep = " **** WARNING **** TIME CARD 1: ITS LAST STEP 0 IS ITS FIRST STEP - THE LAUNCH RUNS NO STEP";
    std::string cut = loadsDeck("", {"      -5.0"}, {kJacketCards});
    cut.erase(cut.find("LDOP "), 5);
    deckrun::writeFile(d / "cut.inp", cut);
    const deckrun::Result c = deckrun::run(d, {"/INPUT=cut.inp"});
    ASSERT_EQ(c.exitCode, 0) << c.out;
    const auto continuation = [&](const std::string& time) {
        deckrun::writeFile(d / "loads.inp", "JOB DEZEVE METRIC               8.1\nTITLE LOADS\nOPTIONS LDOP STR1 " +
                                                row.options + " END\nRESTART  2\n      TIME" + time + "       0.1\n");
        return deckrun::run(d, {"/INPUT=loads"});
    };

    const deckrun::Result r = continuation("       0.0       0.0");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const fs::path listing = d / "loads.LOG";
    EXPECT_TRUE(deckrun::followedBy(listing, noStep,
                                    "              WITH OPTION LDOP, TIME 1.0 0.0 GIVES THE LOADS AT THE STATE IT STARTS "
                                    "FROM: ONE STEP, EVALUATED, NOT INTEGRATED"));
    const std::string held = " **** WARNING **** LOAD FILE: IT HOLDS THE LOADS OF 0 OF THE 1 LOAD CASE";
    EXPECT_TRUE(deckrun::followedBy(listing, held,
                                    std::string(19, ' ') + "NO LOADS WERE GENERATED FOR THE OTHERS (SEE THE MESSAGES ABOVE)"));
    EXPECT_TRUE(inBoth(d, held));
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF WARNINGS =     2"));
    EXPECT_TRUE(deckrun::hasLine(listing, " *** OSKAVERNIM ENDED - OK ***"));
    const std::vector<Record> rs = decode(d / "loads_LDOPT0.FEM");
    ASSERT_GE(rs.size(), 3u);
    EXPECT_EQ(rs.front().name, "IDENT");
    EXPECT_EQ(rs[1].name, "DATE");
    EXPECT_EQ(count(rs, "GNODE"), 4);
    EXPECT_EQ(count(rs, "BELOAD1") + count(rs, "BNLOAD"), 0);
    EXPECT_EQ(count(rs, "IEND"), 1);
    EXPECT_EQ(rs.back().name, "IEND");

    const deckrun::Result one = continuation("       1.0       0.0");
    EXPECT_EQ(one.exitCode, 0) << one.out;
    EXPECT_FALSE(deckrun::hasText(listing, "LOAD FILE: IT HOLDS"));
    std::vector<Record> framing;
    int loads = 0;
    for (const Record& rec : decode(d / "loads_LDOPT0.FEM")) {
        const bool load = rec.name == "BELOAD1" || rec.name == "BNLOAD";
        if (load) {
            EXPECT_EQ(rec.values.at(0), 1.0);
            ++loads;
        } else {
            framing.push_back(rec);
        }
    }
    EXPECT_GE(loads, 3);
    ASSERT_EQ(framing.size(), rs.size());
    for (std::size_t i = 0; i < rs.size(); ++i) {
        EXPECT_EQ(framing[i].name, rs[i].name) << i;
        EXPECT_EQ(framing[i].values, rs[i].values) << rs[i].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, NoStepLoadFileDecks,
                         ::testing::Values(NoStepRow{"CardImages", "FORM"}, NoStepRow{"BinaryRecords", ""}),
                         [](const ::testing::TestParamInfo<NoStepRow>& i) { return std::string(i.param.name); });

}  // namespace
