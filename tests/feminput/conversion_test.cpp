// The conversion script, the XYZ name cards, appended card files, the restart copy
// of the input and the lookup file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <limits>

#include "../record_file_bytes.h"
#include "fem_fixture.h"
#include "frame/files.h"
#include "jobcontrol/cardfields.h"

namespace femtest {
namespace {

class ConversionTest : public FemTest {
protected:
    void SetUp() override {
        FemTest::SetUp();
        units();
    }
    void units() {
        IOUNIT.LLOG = 63;
        IOUNIT.LINSRC = 59;
        JOBCOM.IFRFMT = 1;
        JOBCOM.NUNITS = 2;
    }
    // Runs the script (its first card the JOB card) as the conversion does.
    void script(const std::string& text) {
        write("script.inp", text);
        rf::OpenSpec spec;
        const std::string p = path("script.inp");
        spec.name = p;
        spec.status = rf::OpenStatus::Old;
        ASSERT_EQ(rf::open(60, spec), 0);
        FEMCNV(60);
        rf::flush(IOUNIT.LCARD);
    }
    // The jack loaded and its cards written to final.inp.
    void jack() {
        jackFiles();
        script("JOB,DEZEVE,METRIC,,CONV,8.1\nAINP final.inp\nJINP jack.FEM\nEINP cuts.inp\n");
        ASSERT_EQ(IOUNIT.NFATAL, 0);
    }
    void jackFiles() {
        write("jack.FEM", fixtureText("jack.FEM"));
        write("cuts.inp", fixtureText("cuts.inp"));
    }
    // The last n cards of the final input.
    std::vector<std::string> lastCards(std::size_t n) {
        const std::vector<std::string> all = lines("final.inp");
        return {all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end()};
    }
    // A later run with the input text: nothing of this one but the files and the restart
    // file's word; the restart input that CPYINP writes.
    std::vector<std::string> laterRun(const std::string& input) {
        rf::close_all();
        std::string saved;
        {
            std::ifstream in(path("lookup.res"), std::ios::binary);
            saved.assign(std::istreambuf_iterator<char>(in), {});
        }
        TearDown();
        StorageTest::SetUp();
        std::ofstream(path("lookup.res"), std::ios::binary) << saved;
        open(6, "listing.txt");
        open(63, "log.txt");
        units();
        JOBCOM.LKSAVE = -1;
        write("user.inp", input);
        rf::OpenSpec spec;
        const std::string user = path("user.inp");
        spec.name = user;
        spec.status = rf::OpenStatus::Old;
        if (rf::open(59, spec) != 0) return {};
        open(60, "restart1.inp");
        CPYINP("restart1.inp", 60);
        rf::close(60);
        return lines("restart1.inp");
    }
    // The card through the dispatcher, as written to out.inp.
    std::vector<std::string> through(const std::vector<std::string>& cards) {
        open(31, "out.inp");
        for (const std::string& c : cards) XYZDSP(31, 63, c);
        rf::close(31);
        return lines("out.inp");
    }
};

TEST_F(ConversionTest, ScriptCardsNameTheFinalInputAndTheModel) {
    struct Case {
        std::string jobCard, ainp, finalFile, firstLine;
    };
    const Case cases[] = {
        {"JOB,DEZEVE,8.1,METRIC,CONV,MY JOB", "final.data", "final.data", "JOB,DEZEVE,8.1,METRIC,,MY JOB"},
        {"JOB,DEZEVE,METRIC,,CONV", "final", "final.", "JOB,DEZEVE,METRIC,,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ainp);
        script(c.jobCard + "\nAINP " + c.ainp + "\njinp jack.FEM\n");
        EXPECT_EQ(lines(c.finalFile), std::vector<std::string>{c.firstLine});
        EXPECT_EQ(IOUNIT.NFATAL, 0);
    }
    // The model name and the run number after the leftmost capital T.
    const std::pair<const char*, int> names[] = {{"JACKT1.FEM", 1}, {"TEST_T1.FEM", 0}};
    for (const auto& [text, number] : names) {
        script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nJINP " + std::string(text) + "\n");
        EXPECT_EQ(JOBCOM.FEMFIL.str(), std::string(text).substr(0, std::string(text).size() - 4));
        EXPECT_EQ(JOBCOM.IRUNNO, number) << text;
        EXPECT_EQ(JOBCOM.LFEMOD, 0);  // not loaded: no writer ran
        EXPECT_FALSE(contains("final.inp", "****"));
    }
    EXPECT_EQ(IOUNIT.NFATAL, 2);
}

// The name and extension each card gives its file: the AINP card's extension follows
// the last full stop of the final path component, every other card's is its last
// four characters.
TEST_F(ConversionTest, EachCardNamesItsFile) {
    struct Case {
        std::string card;
        int kind;
        std::string name, extension;
    };
    const Case cases[] = {
        {"AINP final.inp", 1, "final", ".inp"},
        {"AINP ./final.inp", 1, "./final", ".inp"},
        {"AINP,a.b.inp", 1, "a.b", ".inp"},  // column 5 is not read
        {"AINP final.data", 1, "final", ".data"},
        {"AINP final", 1, "final", "."},
        {"AINP run.d/final", 1, "run.d/final", "."},
        {"AINP final .inp", 1, "final", ".inp"},
        {"AINP .inp", 1, "", ".inp"},
        {"AINP", 1, "", ""},
        {"JINP jacket.FEM", 2, "jacket", ".FEM"},
        {"JINP " + std::string("jacket.FEM").append(22, ' ') + "LOST", 2, "jacket", ".FEM"},  // beyond column 37
        {"MINP a.b.inp", 7, "a.b", ".inp"},
        {"OINP .inp", 5, "", ".inp"},
        {"jinp jacket.FEM", 0, "", ""},
        {"**** JINP jacket.FEM", 0, "", ""},
    };
    for (const Case& c : cases) {
        const ConversionCard card = conversionCard(c.card);
        EXPECT_EQ(card.kind, c.kind) << c.card;
        EXPECT_EQ(card.name, c.name) << c.card;
        EXPECT_EQ(card.extension, c.extension) << c.card;
    }
}

// The scan of the input notes the files its conversion cards name (not the JOB card,
// whatever it holds) before the run opens a file of its own: nothing but the card
// unit writes the final input, nothing writes a file a card reads.  The scan reads
// the input through the open the run reads it by, and leaves it at its first card.
TEST_F(ConversionTest, TheScanOfTheInputNotesTheFilesItsCardsName) {
    write("job.inp", "BINP first.dat\nAINP final.inp\nJINP,jack.FEM\nBINP barge.dat\nOINP ./extra.inp\n"
                     "jinp lower.fem\nEINP\n");
    int opened = 0;
    openRegularInput(60, "job.inp", opened);
    ASSERT_EQ(opened, 0);
    noteConversionFiles(60);
    ASSERT_TRUE(rf::inquire(60).opened);
    {
        CardInput again(60, CardInput::Report::None);
        std::string first;
        ASSERT_TRUE(again.next(first));
        EXPECT_EQ(first, "BINP first.dat");
    }
    const std::pair<std::string, std::string> uses[] = {
        {"first.dat", ""},
        {"jack.FEM", "the file that the JINP card reads"},
        {"jack.fem", "the file that the JINP card reads"},
        {"barge.dat", "the file that the BINP card reads"},
        {"extra.inp", "the file that the OINP card reads"},
        {path("extra.inp"), "the file that the OINP card reads"},
        {"lower.fem", ""},
        {"final.inp", "the final input of this run"},
    };
    for (const auto& [file, use] : uses) EXPECT_EQ(fileReadAs(file), use) << file;
    int iostat = 0;
    OPNFIL(40, "", "final.inp", "", "UNKNOWN", "FORMATTED", iostat);
    EXPECT_EQ(iostat, rf::kFileExists);
    EXPECT_EQ(openFailureReason(), "final.inp is the final input of this run: it is left alone");
    OPNFIL(IOUNIT.LCARD, "", "final.inp", "", "NEW", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
}

// The lookup file is not written over a file a card reads: the reason and one fatal error.
TEST_F(ConversionTest, ALookupFileOverAFileTheRunReadsIsAFatalError) {
    write("lookup.res", "the cards of a command file\n");
    noteFileRead("lookup.res", "the file that the NINP card reads");
    LOOKUPSAVE(63, 0);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(contains("log.txt", "      lookup.res is the file that the NINP card reads: it is left alone"));
    rf::close_all();
    EXPECT_EQ(lines("lookup.res"), std::vector<std::string>{"the cards of a command file"});
}

TEST_F(ConversionTest, CardsThatCannotTakeEffectAreCounted) {
    write("barge.dat", "X\n");
    script("JOB,DEZEVE,METRIC,,CONV\nJINP jack.FEM\nBINP nobarge.dat\nBINP barge.dat\nAINP final.inp\n"
           "EINP cuts.inp\nNINP names.inp\nOINP .inp\n");
    EXPECT_EQ(IOUNIT.NFATAL, 2);  // JINP before AINP, OINP without a file name
    EXPECT_EQ(IOUNIT.NERROR, 2);  // the barge file and the command file not found
    EXPECT_TRUE(contains("listing.txt", " ***** EINP CARD WITHOUT A LOADED FEM MODEL: NO SECTION CARDS"));
    EXPECT_TRUE(contains("listing.txt", "JINP CARD BEFORE THE AINP CARD"));
    EXPECT_FALSE(contains("listing.txt", "NO DUMMY BARGE FILE SPECIFIED"));  // a file was named
    EXPECT_TRUE(contains("listing.txt", "  ***** COULD NOT OPEN DUMMY BARGE FILE. ERROR CODE:      29"));
    EXPECT_TRUE(contains("listing.txt", "       nobarge.dat: No such file or directory"));
    EXPECT_TRUE(contains("listing.txt", " ***** COULD NOT OPEN INPUT FILE WITH  OTHER OPTIONS. ERROR CODE:      29"));
    EXPECT_FALSE(rf::inquire(93).opened);
    EXPECT_TRUE(contains("log.txt", "  ***** COULD NOT OPEN NINP COMMAND FILE. ERROR CODE:      29"));
    EXPECT_TRUE(contains("log.txt", "       names.inp: No such file or directory"));
    EXPECT_EQ(JOBCOM.ININP, 0);
}

// An element name stands for the element's place in the element table that the
// flooding deck's OPEN and CLOS cards read: its card's place among the final input's
// element cards (201, 202, 203 the jack's first three).
TEST_F(ConversionTest, NodeAndElementNamesReplaceTheNamesOfXyzCards) {
    jackFiles();
    write("nodes.inp", "XYZFEM,BOT1,0.0,0.0,-40.0\nXYZFEM,TOP1,0.0,0.0,10.0005\nXYZFEM,TOP1,20,0,10\n"
                       "XYZFEM,top1,20.0,0.0,10.0\nXYZFEM,BAD,1.x,0,0\nXYZFEM,FAR,5,5,5\nOTHER CARD\n");
    write("elements.inp", "XYZELE,LEG,TOP1,BOT1\nXYZELE,NONE,TOP1,top1\n");
    write("extra.inp", "XYZSTRE,TUBE,99,BOT1,top1,,1,1\nSTRE , TUBE, 5, 1, 2\nNODE,1,2,3\nXYZNODE,1,2\n"
                       "XYZFOR,1,UNKNOWN\nXYZCTR,OPEN,X,LEG\nTITLE,NAMES\n");
    script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nJINP jack.FEM\nEINP cuts.inp\nNINP nodes.inp\n"
           "MINP elements.inp\nOINP extra.inp\n");
    EXPECT_EQ(FEMCNT.nodeNames, 3);
    EXPECT_EQ(FEMNTB.nameNode[1], 103);  // within the tolerance of node 103
    EXPECT_EQ(FEMNTB.nameNode[2], 104);  // letter case makes another name
    EXPECT_EQ(FEMCNT.elementNames, 1);
    EXPECT_EQ(FEMETB.nameElement[0], 1);
    EXPECT_EQ(FEMCNT.elementCards, 5);  // the jack's three and the two appended
    EXPECT_EQ(IOUNIT.NERROR, 1);  // the unreadable coordinate
    EXPECT_EQ(lastCards(7), (std::vector<std::string>{"STRE,TUBE,203,101,104,,1,1", "STRE,TUBE,5,1,2", "NODE,1,2,3",
                                                      "NODE,1,2", "FOR,1,UNKNOWN", "CTR,OPEN,X,1", "TITLE,NAMES"}));
    EXPECT_TRUE(contains("log.txt", "**** Node name TOP1 is defined previously.Card is skipped."));
    EXPECT_TRUE(contains("log.txt", "**** Input coodinates do not match node coordinates on FEM file"));
    EXPECT_TRUE(contains("log.txt", "**** No element connected to the input node names.Card is skipped."));
    EXPECT_TRUE(contains("log.txt", "**** The node names do not match names on the XYZFEM cards"));
    EXPECT_TRUE(contains("log.txt", "     OutCard:    FOR,1,UNKNOWN"));
    // The append in XYZ mode saved the tables.
    EXPECT_EQ(JOBCOM.LKSAVE, -1);
}

TEST_F(ConversionTest, EccentricitiesAloneAppendInXyzModeAndSaveTheTables) {
    JOBCOM.IECCNT = -1;
    write("jack.FEM", fixtureText("jack.FEM"));
    write("extra.inp", "STRE , TUBE, 5, 1, 2\n");
    script("JOB,DEZEVE,METRIC,ECC,CONV\nAINP final.inp\nJINP jack.FEM\nEINP cuts.inp\nOINP extra.inp\n");
    EXPECT_EQ(NWARN, 1);  // the endcut file is not used
    EXPECT_TRUE(contains("listing.txt", "*** WARNING - The endcut input file given by the EINP Fem file conversion card is not used"));
    EXPECT_TRUE(contains("final.inp", "****           Sect  Diameter Thickness    Flooded    Eccent1   Eccent2"));
    EXPECT_FALSE(contains("final.inp", "END OF FEM-FILE TRANSLATION"));
    EXPECT_EQ(lines("final.inp").back(), "STRE,TUBE,5,1,2");
    EXPECT_EQ(JOBCOM.LKSAVE, -1);
    EXPECT_TRUE(std::filesystem::exists(path("lookup.res")));
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

TEST_F(ConversionTest, ANodeNameCardWithoutANodeCommandFileIsDropped) {
    jack();
    write("elements.inp", "");
    write("extra.inp", "XYZFEM,A,0,0,-40\nTITLE,X\n");
    script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nMINP elements.inp\nOINP extra.inp\n");
    EXPECT_EQ(lines("final.inp"), (std::vector<std::string>{"JOB,DEZEVE,METRIC,,", "TITLE,X"}));
    EXPECT_EQ(FEMCNT.nodeNames, 0);
    EXPECT_FALSE(contains("log.txt", "XYZFEM"));
}

// An element name stands for an element of the element table: the first element with
// an element card that joins the two named nodes.  A shell before it along the same two
// nodes is passed over; a shell alone gives no name.
TEST_F(ConversionTest, AnElementNameNamesAnElementThatHasACard) {
    // The nodes numbered as in the file, so that the shells' node fields (kept as the
    // record has them) meet the named nodes: shell 300 joins 1, 2, 4, 3 before beam 202
    // joins 1, 2; shell 301 joins 3, 4, 2, 1 and no beam joins 3 and 4.
    std::string model;
    const double xyz[4][3] = {{0, 0, -40}, {20, 0, -40}, {0, 0, 10}, {20, 0, 10}};
    for (int i = 1; i <= 4; ++i) model += rec("GNODE", {double(i), double(i), 6, 123456});
    for (int i = 1; i <= 4; ++i) model += rec("GCOORD", {double(i), xyz[i - 1][0], xyz[i - 1][1], xyz[i - 1][2]});
    model += beam(201, 1, 1, 3) + rec("GELMNT1", {300, 2, 24, 0, 1, 2, 4, 3}) + beam(202, 3, 1, 2) +
             rec("GELMNT1", {301, 4, 24, 0, 3, 4, 2, 1}) + refs(1, 1, 1) + refs(3, 1, 1) + kSteel + kIend;
    write("panels.FEM", model);
    write("nodes.inp", "XYZFEM,A,0,0,-40\nXYZFEM,B,20,0,-40\nXYZFEM,C,0,0,10\nXYZFEM,D,20,0,10\n");
    write("elements.inp", "XYZELE,EDGE,B,A\nXYZELE,TOP,C,D\n");
    write("extra.inp", "XYZCTR,OPEN,X,EDGE,TOP\n");
    script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nJINP panels.FEM\nNINP nodes.inp\nMINP elements.inp\n"
           "OINP extra.inp\n");
    EXPECT_EQ(FEMCNT.elementNames, 1);
    EXPECT_EQ(lastCards(1), std::vector<std::string>{"CTR,OPEN,X,2,TOP"});  // 202, the second element card
    EXPECT_TRUE(contains("log.txt", "**** Element 301 connected to the input node names has no element card (not a "
                                    "beam). Card is skipped."));
    EXPECT_TRUE(contains("log.txt", "**** One or more element names do not match names on the XYZELE cards"));
}

TEST_F(ConversionTest, NamesSavedInTheLookupFileTranslateTheSameCardsInALaterRun) {
    jackFiles();
    write("nodes.inp", "XYZFEM,BOT1,0,0,-40\nXYZFEM,TOP2,20,0,10\n");
    write("elements.inp", "XYZELE,DIAG,BOT1,TOP2\n");
    const std::string cards = "XYZSTRE,TUBE,1,BOT1,TOP2,,1,1\nXYZCTR,CLOS,X,DIAG\n";
    write("extra.inp", cards);
    script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nJINP jack.FEM\nEINP cuts.inp\nNINP nodes.inp\n"
           "MINP elements.inp\nOINP extra.inp\n");
    // DIAG is element 203, the jack's third element card.
    ASSERT_EQ(lastCards(2), (std::vector<std::string>{"STRE,TUBE,203,101,104,,1,1", "CTR,CLOS,X,3"}));

    EXPECT_EQ(laterRun("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\njinp jack.FEM\nNINP nodes.inp\n" + cards),
              (std::vector<std::string>{"JOB,DEZEVE,METRIC,,CONV", "AINP final.inp", "**** jinp jack.FEM",
                                        "**** NINP nodes.inp", "STRE,TUBE,203,101,104,,1,1", "CTR,CLOS,X,3"}));
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

// The node names of a flooding card of a flooded tube, given as CTRL TUBE or as CTRL
// CTUB (the same card under another name): fields 4 and 5, nodes 101 and 104.
TEST_F(ConversionTest, FloodedTubeCardsOfEitherNameTakeNodeNames) {
    jackFiles();
    write("nodes.inp", "XYZFEM,BOT1,0,0,-40\nXYZFEM,TOP2,20,0,10\n");
    write("extra.inp", "XYZCTRL,TUBE,1,BOT1,TOP2,0,0,1,50.\nXYZCTRL,CTUB,1,BOT1,TOP2,0,0,1,50.\n");
    script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nJINP jack.FEM\nEINP cuts.inp\nNINP nodes.inp\nOINP extra.inp\n");
    EXPECT_EQ(lastCards(2),
              (std::vector<std::string>{"CTRL,TUBE,1,101,104,0,0,1,50.", "CTRL,CTUB,1,101,104,0,0,1,50."}));
    EXPECT_FALSE(contains("log.txt", "do not match names"));
}

// An element card names the beam and a non-structural card the shell that join the
// named nodes, in the conversion and in a later run that has the tables from the lookup
// file: nodes 101, 102, 104 and 107, shell 300 (all four) before beam 202 along its
// first edge.
TEST_F(ConversionTest, ElementCardsFindTheirKindOfElementAlsoFromTheLookupFile) {
    std::string model;
    const double xyz[4][3] = {{0, 0, -40}, {20, 0, -40}, {20, 0, 10}, {0, 0, 10}};
    const double numbers[4] = {101, 102, 104, 107};
    for (int i = 1; i <= 4; ++i) model += rec("GNODE", {numbers[i - 1], double(i), 6, 123456});
    for (int i = 1; i <= 4; ++i) model += rec("GCOORD", {double(i), xyz[i - 1][0], xyz[i - 1][1], xyz[i - 1][2]});
    model += rec("GELMNT1", {300, 1, 24, 0, 1, 2, 3, 4}) + beam(201, 2, 1, 4) + beam(202, 3, 1, 2) + refs(2, 1, 1) +
             refs(3, 1, 1) + kSteel + rec("GPIPE", {1, 1.16, 1.2, 0.02, 1, 1}) + kIend;
    write("panel.FEM", model);
    write("cuts.inp", "");
    write("nodes.inp", "XYZFEM,A,0,0,-40\nXYZFEM,B,20,0,-40\nXYZFEM,C,20,0,10\n");
    const std::string cards = "XYZSTRE,TUBE,0,A,B,,1,9\nXYZNSE1,QPPL,0,A,B,C\n";
    const std::vector<std::string> translated = {"STRE,TUBE,202,101,102,,1,9", "NSE1,QPPL,300,101,102,104"};
    write("extra.inp", cards);
    script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nJINP panel.FEM\nEINP cuts.inp\nNINP nodes.inp\n"
           "OINP extra.inp\n");
    EXPECT_EQ(lastCards(2), translated);
    const std::vector<std::string> later = laterRun("JOB,DEZEVE,METRIC,,CONV\n" + cards);
    EXPECT_EQ(std::vector<std::string>(later.begin() + 1, later.end()), translated);
    EXPECT_FALSE(contains("log.txt", "No FEM file elements are formed"));
}

// A two-node spring 200 and a beam 201 join the named nodes A and B: an element card
// names the beam, in the conversion and in a later run that has the tables from the
// lookup file, which keeps each element's kind.  A lookup file of an earlier version
// (the same file without its last record, the kinds) reads as before, and where it
// cannot tell the beam from the spring the card keeps its number and the message log
// names both elements.
TEST_F(ConversionTest, AnElementCardFindsTheBeamBesideASpringAlsoInALaterRun) {
    write("spring.FEM", fourNodes() + beam(200, 1, 1, 2, 18) + beam(201, 2, 1, 2) + refs(2, 1, 1) + kSteel +
                            rec("GPIPE", {1, 1.16, 1.2, 0.02, 1, 1}) + kIend);
    write("cuts.inp", "");
    write("nodes.inp", "XYZFEM,A,0,0,-40\nXYZFEM,B,20,0,-40\n");
    const std::string cards = "XYZSTRE,TUBE,0,A,B,,1,9\nXYZSTRE,TUBE,0,A\n";
    write("extra.inp", cards);
    script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nJINP spring.FEM\nEINP cuts.inp\nNINP nodes.inp\n"
           "OINP extra.inp\n");
    const std::vector<std::string> beam = {"STRE,TUBE,201,101,102,,1,9", "STRE,TUBE,201,101"};
    ASSERT_EQ(lastCards(2), beam);
    const std::string input = "JOB,DEZEVE,METRIC,,CONV\n" + cards;
    std::vector<std::string> later = laterRun(input);
    EXPECT_EQ(std::vector<std::string>(later.end() - 2, later.end()), beam);
    EXPECT_FALSE(contains("log.txt", "Element"));
    EXPECT_EQ(IOUNIT.NFATAL, 0);

    std::string bytes;
    {
        std::ifstream in(path("lookup.res"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(path("lookup.res"), std::ios::binary) << recordbytes::withoutLastRecord(bytes);
    later = laterRun(input);
    EXPECT_EQ(std::vector<std::string>(later.end() - 2, later.end()),
              (std::vector<std::string>{"STRE,TUBE,0,101,102,,1,9", "STRE,TUBE,0,101"}));
    EXPECT_TRUE(contains("log.txt", "**** Elements 200 and 201 are both formed by the input node names, and the lookup "
                                    "file keeps no element kinds to tell which is a beam. Can not update element number"));
    const std::vector<std::string> log = lines("log.txt");
    for (const std::string inCard : {"XYZSTRE,TUBE,0,A,B,,1,9", "XYZSTRE,TUBE,0,A"})
        EXPECT_NE(std::find(log.begin(), log.end(), "      InCard: " + inCard), log.end()) << inCard;
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

// Two models converted by one script, each into its final input: m1 with beams 201
// (A-C), 202 (B-D) and 203 (A-D), m2 with as many elements, 301 (A-B), 302 (C-D) and 303
// (B-C), on the same nodes 101-104 named A-D.  The cards of m2's final input find m2's
// elements only: A-C none (m2's own message), A-B 301.  m1's element names name nothing
// in m2, which has its own element table.
TEST_F(ConversionTest, ASecondModelOfOneScriptFindsItsOwnElements) {
    const std::string materials = kSteel + rec("GPIPE", {1, 1.16, 1.2, 0.02, 1, 1}) + kIend;
    const std::string refsAll = refs(1, 1, 1) + refs(2, 1, 1) + refs(3, 1, 1);
    write("m1.FEM", fourNodes() + beam(201, 1, 1, 3) + beam(202, 2, 2, 4) + beam(203, 3, 1, 4) + refsAll + materials);
    write("m2.FEM", fourNodes() + beam(301, 1, 1, 2) + beam(302, 2, 3, 4) + beam(303, 3, 2, 3) + refsAll + materials);
    write("cuts.inp", "");
    write("names.inp", "XYZFEM,A,0,0,-40\nXYZFEM,B,20,0,-40\nXYZFEM,C,0,0,10\nXYZFEM,D,20,0,10\n");
    write("elements.inp", "XYZELE,LEG,A,C\n");
    const std::string cards = "XYZSTRE,TUBE,0,A,C,,1,9\nXYZSTRE,TUBE,0,A,B,,1,9\nXYZCTR,OPEN,X,LEG\n";
    write("x1.inp", cards);
    write("x2.inp", cards);
    script("JOB,DEZEVE,METRIC,,CONV\nAINP first.inp\nJINP m1.FEM\nEINP cuts.inp\nNINP names.inp\n"
           "MINP elements.inp\nOINP x1.inp\nAINP second.inp\nJINP m2.FEM\nEINP cuts.inp\nNINP names.inp\n"
           "OINP x2.inp\n");
    auto last3 = [&](const std::string& file) {
        const std::vector<std::string> all = lines(file);
        return std::vector<std::string>(all.end() - 3, all.end());
    };
    EXPECT_EQ(last3("first.inp"), (std::vector<std::string>{"STRE,TUBE,201,101,103,,1,9", "STRE,TUBE,0,101,102,,1,9",
                                                            "CTR,OPEN,X,1"}));
    EXPECT_EQ(last3("second.inp"), (std::vector<std::string>{"STRE,TUBE,0,101,103,,1,9", "STRE,TUBE,301,101,102,,1,9",
                                                             "CTR,OPEN,X,LEG"}));
    const std::vector<std::string> log = lines("log.txt");
    auto follows = [&](const std::string& message, const std::string& inCard) {
        for (std::size_t i = 0; i + 1 < log.size(); ++i)
            if (log[i] == message && log[i + 1] == "      InCard: " + inCard) return true;
        return false;
    };
    const std::string none = "**** No FEM file elements are formed by the input node names. Can not update element number";
    EXPECT_TRUE(follows(none, "XYZSTRE,TUBE,0,A,B,,1,9"));  // in m1
    EXPECT_TRUE(follows(none, "XYZSTRE,TUBE,0,A,C,,1,9"));  // in m2
    EXPECT_TRUE(follows("**** The element names do not match names on the XYZELE cards", "XYZCTR,OPEN,X,LEG"));
}

TEST_F(ConversionTest, ADamagedLookupFileIsAFatalError) {
    jack();
    write("nodes.inp", "XYZFEM,BOT1,0,0,-40\n");
    write("extra.inp", "TITLE,X\n");
    script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nNINP nodes.inp\nOINP extra.inp\n");
    rf::close(58);
    std::string bytes;
    {
        std::ifstream in(path("lookup.res"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 100u);
    std::ofstream(path("lookup.res"), std::ios::binary) << bytes.substr(0, bytes.size() - 40);
    LOOKUPSAVE(63, -1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(contains("listing.txt", " ***** THE LOOKUP FILE lookup.res IS SHORTER THAN ITS TABLES"));

    // Counts and lengths changed anywhere in the first two records: refused or read, never past a table.
    for (std::size_t at = 0; at < 48; at += 3) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        std::ofstream(path("lookup.res"), std::ios::binary) << damaged;
        LOOKUPSAVE(63, -1);
        rf::close(58);
        EXPECT_LE(FEMCNT.nodeNames, FEMNTB.size()) << at;
    }

    // The record of element kinds after the tables: the jack's three elements, each 1 or 0.
    for (const auto& [at, value] : {std::pair<std::size_t, std::int32_t>{20, 4}, {20, -1}, {8, 2}, {12, -1}}) {
        std::string damaged = bytes;
        std::memcpy(damaged.data() + damaged.size() - at, &value, 4);
        std::ofstream(path("lookup.res"), std::ios::binary) << damaged;
        const int before = IOUNIT.NFATAL;
        LOOKUPSAVE(63, -1);
        rf::close(58);
        EXPECT_EQ(IOUNIT.NFATAL, before + 1) << at << " " << value;
    }
    EXPECT_TRUE(contains("listing.txt", " ***** THE LOOKUP FILE lookup.res HOLDS ELEMENT KINDS THAT DO NOT FIT ITS TABLES"));

    std::filesystem::remove(path("lookup.res"));
    LOOKUPSAVE(63, -1);
    EXPECT_TRUE(contains("log.txt", "***** COULD NOT OPEN FILE lookup.res. ISTAT =    29"));
}

// The node coordinates and eccentric offsets of the lookup file are numbers a later
// run builds its model from: one that is not finite (a NaN or an infinity) is the
// file's damage, named as such, one fatal error; the file before the damage reads
// without one.  The file of an eccentric model: element 201 with the offset
// (0.3, 0.4, 0) at end 1, the only entry of the eccentricity table.
TEST_F(ConversionTest, ANumberOfTheLookupFileThatIsNotFiniteIsItsDamage) {
    JOBCOM.IECCNT = -1;
    write("ecc.FEM", fourNodes() + beam(201, 1, 1, 3) + beam(202, 2, 2, 4) + refs(1, 1, 1, -1, {1, 2}) +
                         refs(2, 1, 1) + rec("GECCEN", {1, 0.3, 0.4, 0}) + rec("GECCEN", {2, 0, 0, 0}) + kSteel +
                         rec("GPIPE", {1, 1.16, 1.2, 0.02, 1, 1}) + kIend);
    write("extra.inp", "TITLE,X\n");
    script("JOB,DEZEVE,METRIC,ECC,CONV\nAINP final.inp\nJINP ecc.FEM\nOINP extra.inp\n");
    rf::close(58);
    ASSERT_EQ(ECCTAB.count, 1);
    std::string bytes;
    {
        std::ifstream in(path("lookup.res"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Record 1 counts e elements and n nodes.  Record 3: per node its number and
    // name entry, then X, Y, Z of each node (4-byte reals), the names (32
    // characters), per element its number, eccentricity entry and name (32), its name
    // entry and four nodes; then the offsets X, Y and Z of both ends of each entry.
    const std::vector<std::size_t> starts = recordbytes::recordStarts(bytes);
    ASSERT_GE(starts.size(), 3u);
    std::int32_t e = 0, n = 0;
    std::memcpy(&e, bytes.data() + starts[0], 4);
    std::memcpy(&n, bytes.data() + starts[0] + 4, 4);
    ASSERT_EQ(n, 4);
    const std::size_t nodes = static_cast<std::size_t>(n), elements = static_cast<std::size_t>(e);
    const std::size_t xyz = starts[2] + 8 * nodes, ex = xyz + 44 * nodes + 60 * elements;
    const std::size_t ey = ex + 8 * elements, ez = ey + 8 * elements;
    const auto real = [&bytes](std::size_t at) {
        float v = 0.0f;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    ASSERT_EQ(real(xyz + 12), 20.0f);  // X of the second node
    ASSERT_EQ(real(ex), 0.3f);
    ASSERT_EQ(real(ey), 0.4f);
    const std::string coordinate = " ***** THE LOOKUP FILE lookup.res HOLDS A NODE COORDINATE THAT IS NOT A FINITE NUMBER";
    const std::string offset = " ***** THE LOOKUP FILE lookup.res HOLDS AN ECCENTRIC OFFSET THAT IS NOT A FINITE NUMBER";
    const struct {
        const char* what;
        std::size_t at;
        float value;
        const std::string& message;
    } cases[] = {
        {"X of the second node", xyz + 12, std::numeric_limits<float>::quiet_NaN(), coordinate},
        {"Z of the last node", xyz + 12 * nodes - 4, std::numeric_limits<float>::infinity(), coordinate},
        {"the offset Y of end 1", ey, std::numeric_limits<float>::quiet_NaN(), offset},
        {"the offset Z of end 2", ez + 4, -std::numeric_limits<float>::infinity(), offset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        std::memcpy(damaged.data() + c.at, &c.value, 4);
        std::ofstream(path("lookup.res"), std::ios::binary) << damaged;
        std::filesystem::remove(path("listing.txt"));
        rf::close(6);
        open(6, "listing.txt");
        const int before = IOUNIT.NFATAL;
        LOOKUPSAVE(63, -1);
        rf::close(58);
        rf::flush(6);
        EXPECT_EQ(IOUNIT.NFATAL, before + 1);
        EXPECT_EQ(lines("listing.txt"), (std::vector<std::string>{"", c.message}));
    }
    std::ofstream(path("lookup.res"), std::ios::binary) << bytes;
    const int before = IOUNIT.NFATAL;
    LOOKUPSAVE(63, -1);
    EXPECT_EQ(IOUNIT.NFATAL, before);
    EXPECT_EQ(ECCTAB.count, 1);
}

// The lookup file is read as the input is: a named pipe or a device under its name is
// refused with its name and what it is, and never read (a pipe would be read for ever,
// a device give bytes without end).  Its writer end is held here with one empty record
// in it, so that a reading that took it would not wait.
TEST_F(ConversionTest, ALookupFileThatIsNoRegularFileIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    };
    int writer = -1;
    const std::vector<Case> cases = {
        {"a named pipe",
         [&] {
             ASSERT_EQ(::mkfifo(path("lookup.res").c_str(), 0644), 0);
             writer = ::open(path("lookup.res").c_str(), O_RDWR | O_NONBLOCK);
             ASSERT_GE(writer, 0);
             const char empty[8] = {};
             ASSERT_EQ(::write(writer, empty, sizeof empty), 8);
         },
         "lookup.res is a named pipe (FIFO), not a regular file"},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", path("lookup.res")); },
         "lookup.res is a symbolic link to a character device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path("lookup.res"));
        std::filesystem::remove(path("log.txt"));
        rf::close(63);
        open(63, "log.txt");
        c.make();
        LOOKUPSAVE(63, -1);
        rf::flush(63);
        EXPECT_TRUE(contains("log.txt", "***** COULD NOT OPEN FILE lookup.res. ISTAT =    30"));
        EXPECT_TRUE(contains("log.txt", "      " + c.reason));
        EXPECT_FALSE(rf::inquire(58).opened);
        if (writer >= 0) ::close(writer);
        writer = -1;
    }
}

TEST_F(ConversionTest, ANodeNameTakesTheFirstNodeWithinTheTolerance) {
    // Nodes 2 and 3 both lie within 0.001 of (5, 0, 0); node 3 is the nearer.  The file
    // text ends in column 37: what follows is not read.
    std::string model;
    const double z[3] = {0.0, 0.0009, -0.0002};
    for (int i = 1; i <= 3; ++i) model += rec("GNODE", {10.0 + i, double(i), 6, 0});
    for (int i = 1; i <= 3; ++i) model += rec("GCOORD", {double(i), i == 1 ? 0.0 : 5.0, 0, z[i - 1]});
    model += rec("GELMNT1", {1, 1, 15, 0, 1, 2}) + rec("GELREF1", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
             rec("IEND", {0, 0, 0, 0});
    write("close.FEM", model);
    write("nodes.inp", "XYZFEM,P,5.0,0.0,0.0\n");
    script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nJINP close.FEM" + std::string(23, ' ') + "XYZ\nNINP nodes.inp\n");
    EXPECT_EQ(JOBCOM.FEMFIL.str(), "close");
    ASSERT_EQ(FEMCNT.nodeNames, 1);
    EXPECT_EQ(FEMNTB.nameNode[0], 12);
}

TEST_F(ConversionTest, ScriptAndAppendedFilesAreReadAsCardInput) {
    // A byte-order mark before the JOB card; an appended card longer than a record may be.
    write("extra.inp", "TITLE,ONE\n" + std::string(1100000, 'X') + "\nTITLE,TWO\n");
    script("\xEF\xBB\xBFJOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nOINP extra.inp\n");
    const std::vector<std::string> out = lines("final.inp");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], "JOB,DEZEVE,METRIC,,");
    EXPECT_EQ(out[2].substr(0, 9), "TITLE,TWO");
    EXPECT_EQ(IOUNIT.NERROR, 1);
}

TEST_F(ConversionTest, EachBeamTakesTheSectionTheSearchOfEverySectionKindFindsFirst) {
    // Section 1: a general beam before a pipe in the file; the pipe wins.  2: in no
    // group.  3: a pipe before a box in the file; the box wins, and is no pipe.  4: a
    // general beam only.
    write("model.FEM", fourNodes() + beam(201, 1, 1, 3) + beam(202, 2, 2, 4) + beam(203, 3, 1, 4) +
                           beam(204, 4, 3, 4) + refs(1, 1, 1) + refs(2, 1, 2) + refs(3, 1, 3) + refs(4, 1, 4) +
                           kSteel + rec("GBEAMG", {1, 0, 9.0, 0}) + rec("GPIPE", {1, 1.16, 1.2, 0.02, 1, 1}) +
                           rec("GPIPE", {3, 0.8, 0.9, 0.01, 1, 1}) + rec("GBOX", {3, 1, 2, 3}) +
                           rec("GBEAMG", {4, 0, 3.14, 0}) + kIend);
    write("cuts.inp", "201 0.6 0.6\n");
    script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nJINP model.FEM\nEINP cuts.inp\n");
    std::vector<std::string> geom;
    for (const std::string& l : lines("final.inp"))
        if (l.rfind("GEOM,", 0) == 0) geom.emplace_back(trimRight(l));
    EXPECT_EQ(geom, (std::vector<std::string>{"GEOM,TUBE,    201,       1.2,   2.0E-02,       0.0,       0.6,       0.6",
                                              "GEOM,    ,    201,       1.0,       0.7",
                                              "GEOM,TUBE,    204,       2.0,       0.1,       0.0,       0.0,       0.0",
                                              "GEOM,    ,    204,       1.0,      0.75"}));
    EXPECT_TRUE(contains("log.txt", "**** Section      202 ignored, is not a pipe section"));
    EXPECT_TRUE(contains("log.txt", "**** Section      203 ignored, is not a pipe section"));
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

TEST_F(ConversionTest, AnAppendedFileArrivesWhole) {
    std::string big;
    for (int k = 1; k <= 10001; ++k) big += "CARD " + std::to_string(k) + "\n";
    write("big.inp", big);
    script("JOB,DEZEVE,METRIC,,CONV\nAINP final.inp\nOINP big.inp\n");
    const std::vector<std::string> out = lines("final.inp");
    ASSERT_EQ(out.size(), 10002u);
    EXPECT_EQ(out.back(), "CARD 10001" + std::string(122, ' '));  // plain mode keeps the card's 132 columns
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

}  // namespace
}  // namespace femtest
