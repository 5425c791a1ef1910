// End-to-end runs of conversion scripts whose cards name files under the names of the
// run's own files: the files of every card are known before the run opens or moves a
// file of its own, so a clash is refused with its reason and every file the cards
// name keeps its bytes.  The files the cards read are read as the input is.  Also the
// names of the final input and a viewer file whose backup name is the input.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../open_watch.h"
#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

using deckrun::readBytes;

const std::string kJob = "JOB,DEZEVE,METRIC,,CONV,8.1\n";
const std::string kOwnBytes = "bytes of the user's own file\n";

std::string fixture(const std::string& name) {
    return readBytes(fs::path(OSK_SOURCE_DIR) / "tests" / "feminput" / "files" / name);
}

// The model and endcut files of the hand-written jack, and a card file to append that
// ends the run after its model input.
void plantModel(const fs::path& dir) {
    deckrun::writeFile(dir / "jack.FEM", fixture("jack.FEM"));
    deckrun::writeFile(dir / "cuts.inp", fixture("cuts.inp"));
    deckrun::writeFile(dir / "extra.inp", "TITLE,NAMES OF THE FINAL INPUT\nOPTIONS,DATA,END\nFLPR,150.0,1025.0\n");
}

// A card naming a file the run reads, where the run's own file would move it, be
// moved over it or be written over it.
struct ReadCase {
    std::string card;      // the card's keyword
    std::string file;      // the file it reads
    std::string standing;  // the run's own file that stands already ("" none)
    int exitCode;
    std::string status;    // the listing's line before the reason ("": the reason is in the message log)
    std::string reason;    // names the file and why
};

const std::vector<ReadCase> kReadCases = {
    {"BINP", "job.LOG.bak", "job.LOG", 3, "",
     "job.LOG exists and its backup name job.LOG.bak is the file that the BINP card reads: nothing is moved"},
    // The run files of fixed names are judged before the run makes or moves any file.
    {"NINP", "inp_echo.txt", "", 3, "", "inp_echo.txt is the file that the NINP card reads: it is left alone"},
    {"MINP", "oskavernim.res", "", 2, " ***** COULD NOT OPEN FILE oskavernim.res. ISTAT=     601",
     "oskavernim.res is the file that the MINP card reads: it is left alone"},
    {"JINP", "tamor.lcs.bak", "tamor.lcs", 3, "",
     "tamor.lcs exists and its backup name tamor.lcs.bak is the file that the JINP card reads: nothing is moved"},
    {"OINP", "OSKAVERNIM.MLG.bak", "OSKAVERNIM.MLG", 3, "",
     "OSKAVERNIM.MLG exists and its backup name OSKAVERNIM.MLG.bak is the file that the OINP card reads: "
     "nothing is moved"},
    {"EINP", "oskavernim.dmv", "", 3, "",
     "oskavernim.dmv is the file that the EINP card reads: it is left alone"},
};

// How the card names the file: as it is, through another path, an absolute path, a
// hard link or a symbolic link.
enum class Naming { AsItIs, DotSlash, Absolute, HardLink, SymbolicLink };
constexpr Naming kNamings[] = {Naming::AsItIs, Naming::DotSlash, Naming::Absolute, Naming::HardLink,
                               Naming::SymbolicLink};
const char* const kNamingText[] = {"as it is", "./name", "absolute", "hard link", "symbolic link"};

// The card's file text for the naming, planting the link it needs.
std::string cardText(const fs::path& dir, const std::string& file, Naming naming) {
    switch (naming) {
        case Naming::AsItIs: return file;
        case Naming::DotSlash: return "./" + file;
        case Naming::Absolute: return (dir / file).string();
        case Naming::HardLink: fs::create_hard_link(dir / file, dir / "hard.lnk"); return "hard.lnk";
        case Naming::SymbolicLink: fs::create_symlink(file, dir / "soft.lnk"); return "soft.lnk";
    }
    return file;
}

TEST(ConversionFiles, NoFileOfTheRunTouchesAFileTheCardsRead) {
    for (const ReadCase& c : kReadCases) {
        for (std::size_t n = 0; n < std::size(kNamings); ++n) {
            SCOPED_TRACE(c.card + " " + c.file + ", " + kNamingText[n]);
            deckrun::TempDir dir("ok");  // a short absolute name, which the card's 32 columns hold
            ASSERT_FALSE(dir.path().empty());
            const fs::path& d = dir.path();
            plantModel(d);
            // The file holds what its card reads, so that the run, were nothing refused, would
            // go through the conversion and its model input.
            const std::string bytes = c.card == "JINP"   ? fixture("jack.FEM")
                                      : c.card == "EINP" ? fixture("cuts.inp")
                                      : c.card == "OINP" ? readBytes(d / "extra.inp")
                                                         : kOwnBytes;
            deckrun::writeFile(d / c.file, bytes);
            if (!c.standing.empty()) deckrun::writeFile(d / c.standing, "a file of an earlier run\n");
            const std::string text = cardText(d, c.file, kNamings[n]);
            if (text.size() > 32) {
                std::printf("[ SKIPPED  ] %s: %s is longer than the card's 32 columns\n", kNamingText[n], text.c_str());
                continue;
            }
            const auto card = [&](const std::string& keyword, const std::string& file) {
                return keyword + " " + (c.card == keyword ? text : file) + "\n";
            };
            const std::string more = c.card == "BINP" || c.card == "NINP" || c.card == "MINP" ? card(c.card, "") : "";
            const std::string script = kJob + "AINP final.inp\n" + card("JINP", "jack.FEM") + card("EINP", "cuts.inp") +
                                       more + card("OINP", "extra.inp");
            deckrun::writeFile(d / "job.inp", script);

            const deckrun::Result r = deckrun::run(d, {"/INPUT=job.inp"});
            EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
            EXPECT_EQ(readBytes(d / c.file), bytes);
            EXPECT_FALSE(fs::exists(d / (c.file + ".bak")));
            if (!c.standing.empty()) {
                EXPECT_EQ(readBytes(d / c.standing), "a file of an earlier run\n");
            }
            EXPECT_EQ(readBytes(d / "job.inp"), script);
            if (kNamings[n] == Naming::SymbolicLink) {
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / "soft.lnk")));
            }
            if (c.card == "OINP") {  // no message log: the reason goes to standard error
                EXPECT_NE(r.out.find(c.reason), std::string::npos) << r.out;
            } else if (c.status.empty()) {
                EXPECT_TRUE(deckrun::hasLine(d / "OSKAVERNIM.MLG", "****       " + c.reason));
            } else {
                EXPECT_TRUE(deckrun::followedBy(d / "job.LOG", c.status, "       " + c.reason));
            }
        }
    }
}

// The final input is never a file that a card reads, whatever the length of its name:
// a card reading a file of four characters or fewer (which it opens by its text, there
// being no name before an extension of four) names it among the files the run reads,
// so the final input of the same name is refused before anything is moved or written,
// run after run.  The JINP card refuses such a text later, and still its file is spared.
TEST(ConversionFiles, AFinalInputOfAShortNameThatACardReadsIsRefusedRunAfterRun) {
    struct Names {
        std::string ainp, card;  // the texts of the AINP card and of the card that reads
        std::string file;        // the file both reach
    };
    const std::vector<Names> names = {
        {"b", "b.", "b."}, {"b.", "b.", "b."}, {"b.i", "b.i", "b.i"}, {"b.in", "b.in", "b.in"},
        {"bc.d", "bc.d", "bc.d"}, {"b.in", "./b.in", "b.in"},
    };
    for (const std::string keyword : {"NINP", "MINP", "OINP", "BINP", "JINP", "EINP"}) {
        for (const Names& n : names) {
            SCOPED_TRACE(keyword + " " + n.card + ", AINP " + n.ainp);
            deckrun::TempDir dir;
            const fs::path& d = dir.path();
            plantModel(d);
            const std::string bytes = keyword == "JINP"   ? fixture("jack.FEM")
                                      : keyword == "EINP" ? fixture("cuts.inp")
                                      : keyword == "OINP" ? readBytes(d / "extra.inp")
                                                          : kOwnBytes;
            deckrun::writeFile(d / n.file, bytes);
            const auto card = [&](const std::string& k, const std::string& file) {
                return k + " " + (k == keyword ? n.card : file) + "\n";
            };
            const std::string more = keyword == "BINP" || keyword == "NINP" || keyword == "MINP" ? card(keyword, "") : "";
            const std::string script = kJob + "AINP " + n.ainp + "\n" + card("JINP", "jack.FEM") +
                                       card("EINP", "cuts.inp") + more + card("OINP", "extra.inp");
            deckrun::writeFile(d / "job.inp", script);
            for (int run = 1; run <= 2; ++run) {
                SCOPED_TRACE("run " + std::to_string(run));
                const deckrun::Result r = deckrun::run(d, {"/INPUT=job.inp"});
                EXPECT_EQ(r.exitCode, 2) << r.out;
                EXPECT_EQ(readBytes(d / n.file), bytes);
                EXPECT_FALSE(fs::exists(d / (n.file + ".bak")));
                EXPECT_TRUE(deckrun::hasLine(d / "job.LOG", " **** INPUT DATA ERROR **** AINP CARD REFUSED: ITS FINAL "
                                                            "INPUT " + n.file + " IS THE FILE " + n.card + " THAT THE " +
                                                            keyword + " CARD READS - NOTHING WRITTEN"));
            }
        }
    }
    // An EINP card without a text reads the default endcut file.
    deckrun::TempDir dir;
    const fs::path& d = dir.path();
    plantModel(d);
    deckrun::writeFile(d / "endcut.inp", fixture("cuts.inp"));
    deckrun::writeFile(d / "job.inp", kJob + "AINP endcut.inp\nJINP jack.FEM\nEINP\nOINP extra.inp\n");
    const deckrun::Result r = deckrun::run(d, {"/INPUT=job.inp"});
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_EQ(readBytes(d / "endcut.inp"), fixture("cuts.inp"));
    EXPECT_FALSE(fs::exists(d / "endcut.inp.bak"));
    EXPECT_TRUE(deckrun::hasText(d / "job.LOG", "AINP CARD REFUSED: ITS FINAL INPUT endcut.inp IS THE FILE endcut.inp "
                                                "THAT THE EINP CARD READS - NOTHING WRITTEN"));
}

// The guide's case: the example's analysis cards copied to a.in, and a script whose
// final input is a.in, the file its OINP card appends.  Both runs are refused, and
// a.in keeps the user's cards.
TEST(ConversionFiles, TheExamplesCardsUnderAShortNameAreNeverTheFinalInput) {
    const fs::path examples = fs::path(OSK_SOURCE_DIR) / "examples" / "convert";
    for (const std::string file : {"a.in", "aa.in"}) {
        SCOPED_TRACE(file);
        deckrun::TempDir dir;
        const fs::path& d = dir.path();
        for (const char* f : {"jacket.FEM", "endcut.inp", "names.inp"})
            deckrun::writeFile(d / f, readBytes(examples / f));
        const std::string cards = readBytes(examples / "afloat.inp");
        deckrun::writeFile(d / file, cards);
        deckrun::writeFile(d / "conv.inp", "JOB,ZIDIV,METRIC,,CONV,8.1\nAINP " + file +
                                               "\nJINP jacket.FEM\nEINP endcut.inp\nNINP names.inp\nOINP " + file +
                                               "\n");
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const deckrun::Result r = deckrun::run(d, {"/INPUT=conv.inp", "/RUN-MODE=BATCH"});
            EXPECT_EQ(r.exitCode, 2) << r.out;
            EXPECT_EQ(readBytes(d / file), cards);
            EXPECT_FALSE(fs::exists(d / (file + ".bak")));
            EXPECT_TRUE(deckrun::hasText(d / "conv.LOG", "AINP CARD REFUSED: ITS FINAL INPUT " + file));
        }
    }
}

// Every file that a run reads and does not write (the input, the files of the
// conversion cards, the lookup file of a restart) is opened without write access, as
// the kernel saw it: read, never opened for writing, never changed.
TEST(ConversionFiles, EveryFileTheRunReadsIsOpenedWithoutWriteAccess) {
    const fs::path examples = fs::path(OSK_SOURCE_DIR) / "examples" / "convert";
    deckrun::TempDir dir;
    const fs::path& d = dir.path();
    for (const char* f : {"jacket.FEM", "endcut.inp", "names.inp", "afloat.inp"})
        deckrun::writeFile(d / f, readBytes(examples / f));
    deckrun::writeFile(d / "elements.inp", "XYZELE,LEG3LOW,MID3,BASE3\n");
    deckrun::writeFile(d / "barge.txt", "X\n");
    deckrun::writeFile(d / "convert.inp", "JOB,ZIDIV,METRIC,,CONV,8.1\nAINP converted.inp\nJINP jacket.FEM\n"
                                          "EINP endcut.inp\nBINP barge.txt\nNINP names.inp\nMINP elements.inp\n"
                                          "OINP afloat.inp\n");
    deckrun::writeFile(d / "later.inp", "JOB,ZIDIV,METRIC,,,8.1\nRESTART,1\n" + readBytes(examples / "afloat.inp"));
    const auto readOnly = [&](const std::vector<std::string>& files, const std::string& input) {
        openwatch::OpenWatch watch;
        ASSERT_TRUE(watch.ready());
        for (const std::string& f : files) ASSERT_TRUE(watch.watch(d / f)) << f;
        const deckrun::Result r = deckrun::run(d, {"/INPUT=" + input, "/RUN-MODE=BATCH"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        for (const auto& [file, seen] : watch.seen()) {
            EXPECT_TRUE(seen.openedForReading) << file;
            EXPECT_FALSE(seen.openedForWriting) << file;
            EXPECT_FALSE(seen.modified) << file;
        }
    };
    readOnly({"convert.inp", "jacket.FEM", "endcut.inp", "barge.txt", "names.inp", "elements.inp", "afloat.inp"},
             "convert.inp");
    ASSERT_TRUE(fs::exists(d / "lookup.res"));
    readOnly({"later.inp", "lookup.res"}, "later.inp");
    EXPECT_TRUE(deckrun::hasLine(d / "restart1.inp", "NOD1,103,203,303,403"));

    // The lookup file a restart's copy of its script reads is on the read list: a
    // final input of that name is refused, the file kept as it is.
    const std::string lookup = readBytes(d / "lookup.res");
    deckrun::writeFile(d / "again.inp", "JOB,ZIDIV,METRIC,,CONV,8.1\nRESTART,1\nAINP lookup.res\nOINP later.inp\n");
    const deckrun::Result r = deckrun::run(d, {"/INPUT=again.inp", "/RUN-MODE=BATCH"});
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(deckrun::hasText(d / "again.LOG", "lookup.res is the lookup file that this run reads: it is left alone"));
    EXPECT_EQ(readBytes(d / "lookup.res"), lookup);
    EXPECT_FALSE(fs::exists(d / "lookup.res.bak"));
}

// The final input is the conversion's to write: no file of the run's own takes its
// name or moves a file to it.
TEST(ConversionFiles, NoFileOfTheRunIsTheFinalInput) {
    struct Case {
        std::string ainp, standing;
        int exitCode;
        std::string status, reason;
    };
    const std::vector<Case> cases = {
        // The run files of fixed names are judged before the run makes or moves any file.
        {"oskavernim.dbg", "", 3, "", "oskavernim.dbg is the final input of this run: it is left alone"},
        {"job.LOG.bak", "job.LOG", 3, "",
         "job.LOG exists and its backup name job.LOG.bak is the final input of this run: nothing is moved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ainp);
        deckrun::TempDir dir;
        const fs::path& d = dir.path();
        plantModel(d);
        deckrun::writeFile(d / "job.inp", kJob + "AINP " + c.ainp + "\nJINP jack.FEM\n");
        if (!c.standing.empty()) deckrun::writeFile(d / c.standing, kOwnBytes);
        const deckrun::Result r = deckrun::run(d, {"/INPUT=job.inp"});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        if (c.status.empty()) {
            EXPECT_TRUE(deckrun::hasLine(d / "OSKAVERNIM.MLG", "****       " + c.reason));
            if (!c.standing.empty()) {
                EXPECT_EQ(readBytes(d / c.standing), kOwnBytes);
            }
            EXPECT_FALSE(fs::exists(d / c.ainp));
        } else {
            EXPECT_TRUE(deckrun::followedBy(d / "job.LOG", c.status, "       " + c.reason));
            EXPECT_EQ(deckrun::readLines(d / c.ainp).front(), "JOB,DEZEVE,METRIC,,,8.1");
        }
    }
}

// The AINP card's extension follows the last full stop, as every name of the
// program; a text that still gives no name says so.
TEST(ConversionFiles, TheFinalInputIsNamedAsEveryFileOfTheProgram) {
    struct Case {
        std::string ainp;
        std::string written;  // the final input's file ("" none)
        std::string reason;   // when none: why, after the status line
    };
    const std::vector<Case> cases = {
        {"./final.inp", "final.inp", ""},
        {"a.b.inp", "a.b.inp", ""},
        {".inp", "", "the file text .inp of the AINP card has no name before its extension"},
        {"", "", "the AINP card names no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ainp);
        deckrun::TempDir dir;
        const fs::path& d = dir.path();
        plantModel(d);
        deckrun::writeFile(d / "job.inp",
                           kJob + "AINP " + c.ainp + "\nJINP jack.FEM\nEINP cuts.inp\nOINP extra.inp\n");
        const deckrun::Result r = deckrun::run(d, {"/INPUT=job.inp"});
        if (!c.written.empty()) {
            EXPECT_EQ(r.exitCode, 0) << r.out;
            const std::vector<std::string> lines = deckrun::readLines(d / c.written);
            ASSERT_EQ(lines.size(), 42u);  // the JOB card, 37 cards of the import, the comment and 3 cards
            EXPECT_EQ(lines.front(), "JOB,DEZEVE,METRIC,,,8.1");
            EXPECT_FALSE(fs::exists(d / "a.b"));
        } else {
            EXPECT_EQ(r.exitCode, 2) << r.out;
            EXPECT_TRUE(deckrun::followedBy(d / "job.LOG",
                                            " ***** COULD NOT OPEN FINAL INPUT FILE. ERROR CODE:      29",
                                            "       " + c.reason));
        }
    }
}

// The files of the conversion cards are read as the input is: read-only, a regular
// file only (a symbolic link to one followed), each through its own open, and by the
// text the card gives.  A device or a named pipe is refused with its name and why (it
// would be read for ever); one file may hold both kinds of name card for NINP and
// MINP; a text of four characters or fewer, or without an extension, names its file.
// A model file missing under its name whose other-case name is no regular file is
// refused with that name and what it is.
// Each run has a time limit: a run that reads a device for ever fails the case.
TEST(ConversionFiles, TheCardsReadRegularFilesByTheirNamesEachThroughItsOwnOpen) {
    struct Case {
        std::string what;
        std::string cards;   // the script's cards after AINP
        int exitCode;
        std::string status;  // the listing's line before the reason ("": none)
        std::string reason;
        std::string card;    // a card the final input ends with ("": none looked for)
    };
    const std::string ninp = "  ***** COULD NOT OPEN NINP COMMAND FILE. ERROR CODE:      30";
    const std::string minp = "  ***** COULD NOT OPEN MINP COMMAND FILE. ERROR CODE:      30";
    const std::string oinp = "  ***** COULD NOT OPEN INPUT FILE WITH  OTHER OPTIONS. ERROR CODE:";
    const std::string binp = "  ***** COULD NOT OPEN DUMMY BARGE FILE. ERROR CODE:      30";
    const std::string jinp = "  ***** COULD NOT OPEN JACKET INPUT FILE. ERROR CODE:";
    const std::string einp = " Error opening the endcut input file. Error code=  30";
    const std::string device = "/dev/urandom is a character device, not a regular file";
    const std::string model = "JINP jack.FEM\nEINP cuts.inp\n";
    const std::string names = "NINP both.txt\nMINP both.txt\n";
    const std::vector<Case> cases = {
        {"NINP a device", model + "NINP /dev/urandom\nOINP extra.inp\n", 2, ninp, device, ""},
        {"MINP a device", model + "MINP /dev/urandom\nOINP extra.inp\n", 2, minp, device, ""},
        {"OINP a device", model + names + "OINP /dev/urandom\n", 2, oinp + "      30", device, ""},
        {"BINP a device", model + "BINP /dev/urandom\nOINP extra.inp\n", 2, binp, device, ""},
        {"JINP a device", "JINP /dev/urandom\n", 2, jinp + "      30", device, ""},
        {"EINP a device", "JINP jack.FEM\nEINP /dev/urandom\n", 2, einp, device, ""},
        {"NINP a named pipe", model + "NINP pipe.txt\nOINP extra.inp\n", 2, ninp,
         "pipe.txt is a named pipe (FIFO), not a regular file", ""},
        {"MINP a link to a device", model + "MINP zero.txt\nOINP extra.inp\n", 2, minp,
         "zero.txt is a symbolic link to a character device, not a regular file", ""},
        {"NINP and MINP through a link to a regular file", model + "NINP link.txt\nMINP link.txt\nOINP extra.inp\n", 0,
         "", "", "CTRL,OPEN,,1"},
        {"NINP and MINP one file", model + names + "OINP extra.inp\n", 0, "", "", "CTRL,OPEN,,1"},
        {"NINP, MINP, OINP and BINP of four characters or fewer, or no extension",
         model + "NINP nams\nMINP a.in\nBINP bar\nOINP crd\n", 0, "", "", "CTRL,OPEN,,1"},
        {"EINP of three characters", "JINP jack.FEM\nEINP cut\n" + names + "OINP extra.inp\n", 0, "", "",
         "CTRL,OPEN,,1"},
        {"OINP with no file", model + "OINP\n", 2, oinp + "      29", "the OINP card names no file", ""},
        {"JINP without a name before its extension", "JINP jack\n", 2, jinp + "      29",
         "the file text jack of the JINP card has no name before its extension", ""},
        {"JINP missing, its other-case name a named pipe", "JINP jck.FEM\n", 2, jinp + "      30",
         "jck.fem is a named pipe (FIFO), not a regular file", ""},
        {"JINP missing, its other-case name a directory", "JINP dir.FEM\n", 2, jinp + "      30",
         "dir.fem is a directory, not a regular file", ""},
        {"JINP and its other-case name missing", "JINP none.FEM\n", 2, jinp + "      29",
         "none.FEM: No such file or directory", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deckrun::TempDir dir;
        const fs::path& d = dir.path();
        plantModel(d);
        const std::string both = "XYZFEM,BOT1,0,0,-40\nXYZFEM,TOP1,0,0,10\nXYZELE,LEG,BOT1,TOP1\n";
        const std::string cards = "TITLE,NAMES\nOPTIONS,DATA,END\nFLPR,150.0,1025.0\nXYZCTRL,OPEN,,LEG\n";
        for (const char* file : {"both.txt", "nams", "a.in"}) deckrun::writeFile(d / file, both);
        deckrun::writeFile(d / "extra.inp", cards);
        deckrun::writeFile(d / "crd", cards);
        deckrun::writeFile(d / "bar", "X\n");
        deckrun::writeFile(d / "cut", fixture("cuts.inp"));
        ASSERT_EQ(mkfifo((d / "pipe.txt").c_str(), 0600), 0);
        ASSERT_EQ(mkfifo((d / "jck.fem").c_str(), 0600), 0);
        fs::create_directory(d / "dir.fem");
        fs::create_symlink("/dev/zero", d / "zero.txt");
        fs::create_symlink("both.txt", d / "link.txt");
        deckrun::writeFile(d / "job.inp", kJob + "AINP final.inp\n" + c.cards);

        const deckrun::Result r = deckrun::run(d, {"/INPUT=job.inp"}, "timeout 60");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        const fs::path listing = d / "job.LOG";
        if (!c.status.empty()) {
            EXPECT_TRUE(deckrun::followedBy(listing, c.status, "       " + c.reason)) << c.status;
        } else {
            EXPECT_FALSE(deckrun::hasText(listing, "COULD NOT OPEN"));
            EXPECT_TRUE(deckrun::hasLine(listing, " *** OSKAVERNIM ENDED - OK ***"));
        }
        if (!c.card.empty()) {
            EXPECT_EQ(deckrun::readLines(d / "final.inp").back(), c.card);
        }
        EXPECT_LT(fs::file_size(d / "final.inp"), 10000u);
    }
}

// A viewer file whose backup name is the input: refused, with the reason, as one
// fatal error; both files keep their bytes.  In the binary form and the text form.
TEST(ConversionFiles, AViewerFileWhoseBackupIsTheInputIsAFatalErrorWithItsReason) {
    for (const std::string options : {"DATA VTFF", "DATA VTFF FORM"}) {
        SCOPED_TRACE(options);
        deckrun::TempDir dir;
        const fs::path& d = dir.path();
        std::string deck = deckrun::exampleDeck();
        const std::size_t at = deck.find("OPTIONS DATA END");
        ASSERT_NE(at, std::string::npos);
        deck.replace(at, 16, "OPTIONS " + options + " END");
        deckrun::writeFile(d / "v.vtf.bak", deck);
        deckrun::writeFile(d / "v.vtf", kOwnBytes);
        const deckrun::Result r = deckrun::run(d, {"/INPUT=v.vtf.bak", "/VTFILE=v"});
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_EQ(readBytes(d / "v.vtf.bak"), deck);
        EXPECT_EQ(readBytes(d / "v.vtf"), kOwnBytes);
        const fs::path listing = d / "v.vtf.LOG";
        EXPECT_TRUE(deckrun::followedBy(listing, "**** ERROR - CANNOT OPEN VTF-FILES",
                                        " v.vtf exists and its backup name v.vtf.bak is the input file of this run: "
                                        "nothing is moved"));
        EXPECT_TRUE(deckrun::hasText(listing, "NO. OF FATAL ERRORS =     1"));
        EXPECT_TRUE(deckrun::hasText(listing, "NO. OF ERRORS =     0"));
        EXPECT_FALSE(deckrun::hasText(listing, "could not be written completely"));
    }
}

}  // namespace
