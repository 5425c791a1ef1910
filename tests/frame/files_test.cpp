#include "frame/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../bounded_child.h"
#include "../open_watch.h"
#include "../unprivileged.h"
#include "fake_queries.h"
#include "tempdir_fixture.h"
#include "platform/sysquery.h"

namespace osk {
namespace {

namespace fs = std::filesystem;

using fakequeries::FakeQueries;

class FilesTest : public tempdirtest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        sys::setQueries(&fake_);
    }
    void TearDown() override {
        sys::setQueries(nullptr);
        TempDirTest::TearDown();
    }
    void writeFile(const std::string& name, const std::string& content) const {
        std::ofstream(path(name)) << content;
    }
    std::string dirText() const { return dir_.string() + "/"; }

    FakeQueries fake_;
};

TEST(Paths, JoinAndTrimmedLength) {
    FixedText<20> result;
    MKPATH("", "RUN  ", ".LIS", result);
    EXPECT_EQ(result, "RUN.LIS");
    MKPATH("/w/  ", "RUN", ".LIS", result);  // no separator is added
    EXPECT_EQ(result, "/w/RUN.LIS");
    FixedText<8> short8;
    MKPATH("/long/", "NAME", ".EXT", short8);  // cut at the result's length
    EXPECT_EQ(short8, "/long/NA");

    EXPECT_EQ(LENTRM(std::string(80, ' ')), 0);
    EXPECT_EQ(LENTRM(std::string("ABC\0\0  ", 7)), 3);
    EXPECT_EQ(LENTRM(""), 0);
}

TEST(StatusTexts, TableAndSystemMessages) {
    struct Case {
        int number;
        std::string text;
    };
    const std::vector<Case> cases = {
        {21, "    21:DUPLICATE FILE SPECIFICATIONS"},
        {29, "    29:FILE NOT FOUND"},
        {48, "    48:INVALID ARGUMENT TO RECORD-FILE LIBRARY"},
        {68, "    68:VARIABLE FORMAT EXPRESSION VALUE ERROR"},
        {601, "   601:FILE ALREADY EXISTS"},
        {616, "   616:INVALID NUMBER IN INPUT"},
        {9999, "OPERATING SYSTEM MESSAGE NO.:   9999"},
        {58, "OPERATING SYSTEM MESSAGE NO.:     58"},   // a gap in the table
        {-1, "OPERATING SYSTEM MESSAGE NO.:     -1"},
        {1234567, "OPERATING SYSTEM MESSAGE NO.: ******"},
    };
    for (const Case& c : cases) {
        FixedText<72> text("junk");
        IOSTXT(c.number, text);
        EXPECT_EQ(text, c.text) << c.number;
    }
    FixedText<36> exact;
    IOSTXT(9999, exact);
    EXPECT_EQ(exact.view(), "OPERATING SYSTEM MESSAGE NO.:   9999");  // number in columns 31-36
    FixedText<35> tooShort;
    IOSTXT(9999, tooShort);
    EXPECT_EQ(tooShort, "OPERATING SYSTEM MESSAGE NO.:");
    FixedText<10> cut;
    IOSTXT(29, cut);
    EXPECT_EQ(cut.view(), "    29:FIL");

    FixedText<40> message;
    ERRTXT(ENOENT, message);
    EXPECT_EQ(message, "No such file or directory");
}

TEST_F(FilesTest, PrintKeepsTheOldFileAsBackupReplacingAnOlderBackup) {
    for (const char* status : {"PRINT", "NEW"}) {
        writeFile("RUN.LIS", "current\n");
        writeFile("RUN.LIS.bak", "older\n");
        int iostat = -7;
        OPNFIL(20, dirText(), "RUN", ".LIS", status, "FORMATTED", iostat);
        ASSERT_EQ(iostat, 0) << status;
        ASSERT_EQ(rf::writeLine(20, "fresh"), 0);
        EXPECT_EQ(CLSFIL(20, iostat), 0);
        EXPECT_EQ(linesOf("RUN.LIS"), std::vector<std::string>{"fresh"}) << status;
        EXPECT_EQ(linesOf("RUN.LIS.bak"), std::vector<std::string>{"current"}) << status;
    }
    // A file that another unit holds stays where it is.
    int held = -7;
    OPNFIL(22, dirText(), "RUN", ".LIS", "UNKNOWN", "FORMATTED", held);
    ASSERT_EQ(held, 0);
    OPNFIL(23, dirText(), "RUN", ".LIS", "PRINT", "FORMATTED", held);
    EXPECT_EQ(held, rf::kAlreadyConnected);
    EXPECT_EQ(linesOf("RUN.LIS.bak"), std::vector<std::string>{"current"});
    EXPECT_EQ(linesOf("RUN.LIS"), std::vector<std::string>{"fresh"});

    // Without an existing file no backup appears.
    int iostat = -7;
    OPNFIL(21, dirText(), "NEWONE", ".LIS", "PRINT", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
    EXPECT_FALSE(fs::exists(path("NEWONE.LIS.bak")));

    // A directory of the name is no file to keep: it stays, and the open fails.
    fs::create_directory(path("OUTDIR.LIS"));
    iostat = 0;
    OPNFIL(24, dirText(), "OUTDIR", ".LIS", "NEW", "FORMATTED", iostat);
    EXPECT_NE(iostat, 0);
    EXPECT_TRUE(fs::is_directory(path("OUTDIR.LIS")));
    EXPECT_FALSE(fs::exists(path("OUTDIR.LIS.bak")));
}

// What stands under the name decides: a regular file is moved to .bak for NEW,
// PRINT and a named SCRATCH file; UNKNOWN and SCRATCH take nothing but a regular
// file and never follow a link; a refused name keeps what it is.
TEST_F(FilesTest, OpeningOverWhatStandsUnderTheName) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* status;
        int iostat;
        const char* reason;  // part of openFailureReason(), "" for none
        std::function<void()> check;
    };
    auto isLink = [this](const char* n) { return fs::is_symlink(fs::symlink_status(path(n))); };
    const std::vector<Case> cases = {
        {"UNKNOWN on a link to a file", [&] { writeFile("T.DAT", "kept\n"), fs::create_symlink("T.DAT", path("F")); },
         "UNKNOWN", 30, "F is a symbolic link to a file, not a regular file: it is left alone",
         [&] { EXPECT_TRUE(isLink("F")); }},
        {"SCRATCH on a dangling link", [&] { fs::create_symlink("nowhere", path("F")); }, "SCRATCH", 30,
         "F is a symbolic link, not a regular file", [&] { EXPECT_TRUE(isLink("F")); EXPECT_FALSE(fs::exists(path("nowhere"))); }},
        {"SCRATCH on a named pipe", [&] { ::mkfifo(path("F").c_str(), 0644); }, "SCRATCH", 30,
         "F is a named pipe (FIFO), not a regular file", [&] { EXPECT_TRUE(fs::is_fifo(path("F"))); }},
        {"SCRATCH on a file kept as .bak", [&] { writeFile("F", "kept\n"); }, "SCRATCH", 0, "",
         [&] { EXPECT_EQ(linesOf("F.bak"), std::vector<std::string>{"kept"}); }},
        {"UNKNOWN on a file keeps it", [&] { writeFile("F", "kept\n"); }, "UNKNOWN", 0, "",
         [&] { EXPECT_EQ(linesOf("F"), std::vector<std::string>{"kept"}); EXPECT_FALSE(fs::exists(path("F.bak"))); }},
        {"PRINT on a link to a file", [&] { writeFile("T.DAT", "kept\n"), fs::create_symlink("T.DAT", path("F")); },
         "PRINT", 30, "F is a symbolic link to a file, not a regular file",
         [&] { EXPECT_TRUE(isLink("F")); EXPECT_EQ(linesOf("T.DAT"), std::vector<std::string>{"kept"}); }},
        {"NEW when the backup name is a directory", [&] { writeFile("F", "kept\n"), fs::create_directory(path("F.bak")); },
         "NEW", 601, "F exists and its backup name", [&] { EXPECT_EQ(linesOf("F"), std::vector<std::string>{"kept"}); }},
        {"PRINT on a link to a character device writes through it", [&] { fs::create_symlink("/dev/null", path("F")); },
         "PRINT", 0, "", [&] { EXPECT_TRUE(isLink("F")); EXPECT_FALSE(fs::exists(fs::symlink_status(path("F.bak")))); }},
        {"OLD on a missing file says so", [] {}, "OLD", 29, "F: No such file or directory", [] {}},
    };
    int unit = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rf::close_all();
        for (const char* n : {"F", "F.bak", "T.DAT"}) fs::remove_all(path(n));
        c.setUp();
        int iostat = -7;
        OPNFIL(++unit, dirText(), "F", "", c.status, "FORMATTED", iostat);
        EXPECT_EQ(iostat, c.iostat);
        EXPECT_NE(openFailureReason().find(c.reason), std::string::npos) << openFailureReason();
        if (iostat == 0) {
            EXPECT_EQ(openFailureReason(), "");
        }
        c.check();
    }
}

TEST_F(FilesTest, AppendKeepsItsPlaceOtherOpensStartAtTheFirstRecord) {
    writeFile("LOG.TXT", "one\ntwo\n");
    int iostat = -7;
    OPNFIL(20, dirText(), "LOG", ".TXT", "APPEND", "FORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    ASSERT_EQ(rf::writeLine(20, "three"), 0);
    CLSFIL(20, iostat);
    EXPECT_EQ(linesOf("LOG.TXT"), (std::vector<std::string>{"one", "two", "three"}));

    for (const char* status : {"OLD", "READ", "UNKNOWN"}) {
        OPNFIL(20, dirText(), "LOG", ".TXT", status, "FORMATTED", iostat);
        ASSERT_EQ(iostat, 0) << status;
        std::string record;
        EXPECT_EQ(rf::readLine(20, record), 0);
        EXPECT_EQ(record, "one") << status;
        CLSFIL(20, iostat);
    }
    OPNFIL(20, dirText(), "LOG", ".TXT", "READ", "FORMATTED", iostat);
    EXPECT_EQ(rf::writeLine(20, "x"), rf::kReadOnly);
}

TEST_F(FilesTest, StatusesFormsAndFailures) {
    struct Case {
        std::string name;
        std::string status;
        std::string form;
        int iostat;
    };
    writeFile("EXISTS.DAT", "x\n");
    const std::vector<Case> cases = {
        {"MISSING.DAT", "OLD", "FORMATTED", rf::kFileNotFound},
        {"MISSING.DAT", "READ", "FORMATTED", rf::kFileNotFound},
        {"MISSING.DAT", "APPEND", "FORMATTED", rf::kFileNotFound},
        {"UNKN.DAT", "UNKNOWN", "FORMATTED", 0},
        {"EXISTS.DAT", "OPEN", "FORMATTED", kUnknownOpenWord},    // not a status word: nothing opened
        {"EXISTS.DAT", "old", "FORMATTED", kUnknownOpenWord},     // status words are upper case
        {"EXISTS.DAT", "OLD", "BINARY", kUnknownOpenWord},
        {"EXISTS.DAT", "OLD", "UNFORMATTED=12X4", rf::kInputConversion},
        {std::string(250, 'n'), "UNKNOWN", "FORMATTED", rf::kBadFileName},  // joined path over 255
    };
    for (const Case& c : cases) {
        int iostat = 0;  // a caller's success must not survive a failure
        OPNFIL(30, dirText(), c.name, "", c.status, c.form, iostat);
        EXPECT_EQ(iostat, c.iostat) << c.name.substr(0, 20) << " " << c.status << " " << c.form;
        CLSFIL(30, iostat);
    }
    EXPECT_FALSE(fs::exists(path(std::string(250, 'n'))));
    EXPECT_EQ(linesOf("EXISTS.DAT"), std::vector<std::string>{"x"});

    // OPNOLD insists on an existing file whatever status it is given.
    int iostat = -7;
    OPNOLD(31, dirText(), "EXISTS", ".DAT", "NEW", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
    EXPECT_FALSE(fs::exists(path("EXISTS.DAT.bak")));
    OPNOLD(32, dirText(), "NOTHERE", ".DAT", "NEW", "FORMATTED", iostat);
    EXPECT_EQ(iostat, rf::kFileNotFound);
    EXPECT_FALSE(fs::exists(path("NOTHERE.DAT")));

    // A scratch file without a name opens; one with a name goes at close.
    OPNFIL(33, "", "", "", "SCRATCH", "UNFORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
    OPNFIL(34, dirText(), "WORK", ".TMP", "SCRATCH", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
    CLSFIL(34, iostat);
    EXPECT_FALSE(fs::exists(path("WORK.TMP")));
}

TEST_F(FilesTest, UnformattedFormsAndRecordLength) {
    int iostat = -7;
    OPNFIL(40, dirText(), "REC", ".BIN", "NEW", "UNFORMATTED=0512", iostat);
    ASSERT_EQ(iostat, 0);
    EXPECT_EQ(rf::inquire(40).form, rf::Form::Unformatted);
    const std::string small(100, 'a'), large(600, 'b');
    EXPECT_EQ(rf::writeRecord(40, {small}), 0);
    EXPECT_EQ(rf::writeRecord(40, {large}), rf::kRecordTooLong);  // longer than the 512 bytes
    CLSFIL(40, iostat);

    OPNFIL(41, dirText(), "IEEE", ".BIN", "NEW", "IEEE-UNFORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    EXPECT_EQ(rf::inquire(41).form, rf::Form::Unformatted);
    EXPECT_EQ(rf::writeRecord(41, {large}), 0);
}

TEST_F(FilesTest, RenameWithReplacement) {
    writeFile("A.TXT", "a\n");
    writeFile("B.TXT", "b\n");
    int status = 9;
    RENFIL(path("A.TXT") + "   ", path("B.TXT"), status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(path("A.TXT")));
    EXPECT_EQ(linesOf("B.TXT"), std::vector<std::string>{"a"});
    RENFIL(path("A.TXT"), path("C.TXT"), status);
    EXPECT_EQ(status, 1);  // nothing to rename
    RENFIL(path("B.TXT"), std::string(256, 'x'), status);
    EXPECT_EQ(status, -2);
    EXPECT_TRUE(fs::exists(path("B.TXT")));
    RENFIL(path("B.TXT"), path("nodir/B.TXT"), status);
    EXPECT_EQ(status, -1);
}

// A file the run reads is never moved to a ".bak" name nor replaced by one, however
// it is named (relative or absolute, through a hard link): the open is refused with
// both uses named, and every file keeps its bytes.
TEST_F(FilesTest, NoBackupMoveTouchesAFileTheRunReads) {
    struct Case {
        const char* what;
        const char* open;  // the name opened NEW (in the directory)
        std::string read;  // the name noted as read
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"the backup name is the file read", "A.INP", path("A.INP.bak"),
         "A.INP.bak is the input file: nothing is moved"},
        {"the name itself is the file read", "A.INP", path("A.INP"), "A.INP is the input file: it is left alone"},
        {"the backup name reached through a hard link", "A.INP", path("LINKED"),
         "A.INP.bak is the input file: nothing is moved"},
        {"the backup name reached through another path", "A.INP", path("sub/../A.INP.bak"),
         "A.INP.bak is the input file: nothing is moved"},
    };
    fs::create_directory(path("sub"));
    int unit = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetRunState();
        rf::close_all();
        writeFile("A.INP", "written by an earlier run\n");
        writeFile("A.INP.bak", "the cards of this run\n");
        fs::remove(path("LINKED"));
        fs::create_hard_link(path("A.INP.bak"), path("LINKED"));
        noteFileRead(c.read, "the input file");
        int iostat = -7;
        OPNFIL(++unit, dirText(), c.open, "", "NEW", "FORMATTED", iostat);
        EXPECT_EQ(iostat, rf::kFileExists);
        EXPECT_TRUE(openSparedAFileRead());
        EXPECT_NE(openFailureReason().find(c.reason), std::string::npos) << openFailureReason();
        if (std::string(c.reason).ends_with("nothing is moved")) {
            EXPECT_EQ(openFailureReason().find(path("A.INP") + " exists and its backup name "), 0u);
        }
        EXPECT_EQ(bytesOf("A.INP"), "written by an earlier run\n");
        EXPECT_EQ(bytesOf("A.INP.bak"), "the cards of this run\n");
        // The rename itself refuses too.
        int status = 9;
        RENFIL(path("A.INP"), path("A.INP.bak"), status);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(bytesOf("A.INP.bak"), "the cards of this run\n");
    }
    // A file of another name is moved as ever, and a refusal is forgotten by the next open.
    writeFile("B.LIS", "the listing of an earlier run\n");
    int iostat = -7;
    OPNFIL(++unit, dirText(), "B.LIS", "", "NEW", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
    EXPECT_FALSE(openSparedAFileRead());
    EXPECT_EQ(openFailureReason(), "");
    EXPECT_EQ(bytesOf("B.LIS.bak"), "the listing of an earlier run\n");
    EXPECT_EQ(bytesOf("B.LIS"), "");
    EXPECT_TRUE(sameFile(path("sub/../A.INP"), path("A.INP")));
    EXPECT_FALSE(sameFile(path("A.INP"), path("A.INP.bak")));
    EXPECT_EQ(fileReadAs(path("LINKED")), "the input file");  // the last case noted A.INP.bak's other name
}

// No open that writes (NEW, PRINT, a named SCRATCH file, UNKNOWN, APPEND) writes
// over a file the run reads, however the file was named when it was noted; the run's
// own file on its own unit is written as ever.
TEST_F(FilesTest, NoWriteOpenTouchesAFileTheRunReads) {
    const std::string kCards = "the cards of a command file\n";
    const std::string reason = path("A.TXT") + " is the file that the NINP card reads: it is left alone";
    struct Noted {
        const char* what;
        std::function<std::string()> name;  // the name noted as read
    };
    const std::vector<Noted> names = {
        {"the same name", [&] { return path("A.TXT"); }},
        {"another path", [&] { return path("sub/../A.TXT"); }},
        {"a hard link", [&] { return fs::create_hard_link(path("A.TXT"), path("HARD")), path("HARD"); }},
        {"a symbolic link", [&] { return fs::create_symlink("A.TXT", path("SOFT")), path("SOFT"); }},
    };
    fs::create_directory(path("sub"));
    int unit = 40;
    for (const Noted& n : names) {
        for (const char* status : {"UNKNOWN", "APPEND", "NEW", "PRINT", "SCRATCH"}) {
            SCOPED_TRACE(std::string(n.what) + " " + status);
            resetRunState();
            rf::close_all();
            for (const char* old : {"A.TXT.bak", "HARD", "SOFT"}) fs::remove(path(old));
            writeFile("A.TXT", kCards);
            noteFileRead(n.name(), "the file that the NINP card reads");
            int iostat = -7;
            OPNFIL(++unit, dirText(), "A.TXT", "", status, "FORMATTED", iostat);
            EXPECT_EQ(iostat, rf::kFileExists);
            EXPECT_TRUE(openSparedAFileRead());
            EXPECT_EQ(openFailureReason(), reason);
            EXPECT_FALSE(rf::inquire(unit).opened);
            EXPECT_EQ(bytesOf("A.TXT"), kCards);
            EXPECT_FALSE(fs::exists(path("A.TXT.bak")));
        }
    }

    // The run's own file: written and kept as its backup on its own unit, on no other;
    // the same name noted as read by another use is refused on every unit.
    resetRunState();
    rf::close_all();
    writeFile("OWN.RES", "of an earlier run\n");
    noteFileRead(path("OWN.RES"), "the restart file of this run", 31);
    int iostat = -7;
    OPNFIL(32, dirText(), "OWN.RES", "", "UNKNOWN", "UNFORMATTED", iostat);
    EXPECT_EQ(iostat, rf::kFileExists);
    EXPECT_EQ(openFailureReason(), path("OWN.RES") + " is the restart file of this run: it is left alone");
    OPNFIL(31, dirText(), "OWN.RES", "", "NEW", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
    ASSERT_EQ(rf::writeLine(31, "fresh"), 0);
    EXPECT_EQ(linesOf("OWN.RES"), std::vector<std::string>{"fresh"});
    EXPECT_EQ(linesOf("OWN.RES.bak"), std::vector<std::string>{"of an earlier run"});
    noteFileRead(path("OWN.RES"), "the file that the MINP card reads");
    OPNFIL(31, dirText(), "OWN.RES", "", "UNKNOWN", "FORMATTED", iostat);
    EXPECT_EQ(iostat, rf::kFileExists);
    EXPECT_EQ(openFailureReason(), path("OWN.RES") + " is the file that the MINP card reads: it is left alone");
    EXPECT_EQ(linesOf("OWN.RES"), std::vector<std::string>{"fresh"});

    // A name that is not there yet is not made by another unit either.
    noteFileRead(path("FINAL.INP"), "the final input of this run", 5);
    OPNFIL(33, dirText(), "FINAL.INP", "", "NEW", "FORMATTED", iostat);
    EXPECT_EQ(iostat, rf::kFileExists);
    EXPECT_FALSE(fs::exists(path("FINAL.INP")));
    OPNFIL(5, dirText(), "FINAL.INP", "", "NEW", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
    // Once made, it is found by its inode too: a hard link made afterwards reaches it.
    fs::create_hard_link(path("FINAL.INP"), path("FINAL.LNK"));
    OPNFIL(34, dirText(), "FINAL.LNK", "", "UNKNOWN", "FORMATTED", iostat);
    EXPECT_EQ(iostat, rf::kFileExists);
    EXPECT_EQ(openFailureReason(), path("FINAL.LNK") + " is the final input of this run: it is left alone");
}

// The hashed set finds exactly the names that the pairwise comparison of the file
// system (sameFile) matches, among files, other paths, links and names of no file.
TEST_F(FilesTest, ANameSetFindsWhatThePairwiseComparisonFinds) {
    writeFile("A", "a\n");
    writeFile("B", "b\n");
    fs::create_directory(path("sub"));
    fs::create_hard_link(path("A"), path("HARD"));
    fs::create_symlink("A", path("SOFT"));
    fs::create_symlink("MISSING", path("DANGLING"));
    fs::create_symlink("sub", path("SUBLINK"));
    const std::vector<std::string> names = {
        path("A"),        path("sub/../A"), path("HARD"),         path("SOFT"),    path("B"),
        path("MISSING"),  path("sub/../MISSING"), path("DANGLING"), path("SUBLINK/X"), path("sub/X"),
        "A-relative-missing",
    };
    FileNameSet set;
    for (std::size_t i = 0; i < names.size(); ++i) set.add(resolveName(names[i]), static_cast<int>(i));
    for (std::size_t j = 0; j < names.size(); ++j) {
        std::vector<int> expected;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (sameFile(names[i], names[j])) expected.push_back(static_cast<int>(i));
        EXPECT_EQ(set.find(resolveName(names[j])), expected) << names[j];
    }
    EXPECT_EQ(set.find(resolveName(path("sub/Y"))), std::vector<int>{});
}

// What a name that is no regular file is, links followed or not.
TEST_F(FilesTest, WhyANameIsNoRegularFile) {
    writeFile("F", "f\n");
    fs::create_directory(path("D"));
    ASSERT_EQ(::mkfifo(path("P").c_str(), 0644), 0);
    fs::create_symlink("F", path("LF"));
    fs::create_symlink("P", path("LP"));
    fs::create_symlink("/dev/null", path("LN"));
    fs::create_symlink("NOWHERE", path("LX"));
    struct Case {
        const char* name;
        bool follow;
        std::string reason;  // after the name
    };
    const std::vector<Case> cases = {
        {"F", false, ""},
        {"LF", true, ""},
        {"LF", false, " is a symbolic link to a file, not a regular file"},
        {"D", true, " is a directory, not a regular file"},
        {"P", true, " is a named pipe (FIFO), not a regular file"},
        {"LP", true, " is a symbolic link to a named pipe (FIFO), not a regular file"},
        {"LN", true, " is a symbolic link to a character device, not a regular file"},
        {"LX", true, ""},  // leads nowhere: the open finds no file
        {"LX", false, " is a symbolic link, not a regular file"},
        {"NONE", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.follow ? " followed" : ""));
        EXPECT_EQ(notRegularFile(path(c.name), c.follow), c.reason.empty() ? "" : path(c.name) + c.reason);
    }
}

// Whether the run's own user may write a file as it stands, or make one: judged as an
// ordinary user (root writes read-only files), with the kernel's answers as the
// oracle.  A name that is no regular file is named as such; a file kept read-only
// stays as it was.
TEST_F(FilesTest, WhatTheRunsUserMayWriteOrMake) {
    ASSERT_TRUE(unprivileged::admit(dir_));
    EXPECT_TRUE(boundedchild::runBounded([this] {
        ASSERT_TRUE(unprivileged::become());
        writeFile("mine", "m\n");
        writeFile("locked", "l\n");
        ASSERT_EQ(::chmod(path("locked").c_str(), 0444), 0);
        fs::create_directory(path("ro"));
        writeFile("ro/kept", "k\n");
        ASSERT_EQ(::chmod(path("ro").c_str(), 0555), 0);
        fs::create_directory(path("D"));
        fs::create_symlink("mine", path("L"));
        ASSERT_EQ(::mkfifo(path("P").c_str(), 0644), 0);
        const std::string denied = ": Permission denied";
        struct Case {
            const char* name;
            std::string write, make;  // the reasons after the name; "" when the user can
            int error;                // the system error of the write reason
        };
        const std::vector<Case> cases = {
            {"mine", "", "", 0},
            {"locked", denied, "", EACCES},
            {"missing", "", "", 0},
            {"ro/kept", "", denied, 0},  // written in place, but nothing new in its folder
            {"ro/missing", denied, denied, EACCES},
            {"D", " is a directory, not a regular file", "", 0},
            {"L", " is a symbolic link to a file, not a regular file", "", 0},
            {"P", " is a named pipe (FIFO), not a regular file", "", 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            int error = -1;
            EXPECT_EQ(cannotWriteReason(path(c.name), &error), c.write.empty() ? "" : path(c.name) + c.write);
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(cannotMakeReason(path(c.name)), c.make.empty() ? "" : path(c.name) + c.make);
        }
        EXPECT_EQ(bytesOf("locked"), "l\n");
        EXPECT_FALSE(fs::exists(path("missing")));
        ASSERT_EQ(::chmod(path("ro").c_str(), 0755), 0);
    }));
}

// The input is opened for reading and judged once open, links followed: only a
// regular file is kept on the unit.  The name's kind is swapped between opens, as a
// file put in the input's place would be: each open judges what it opened.
TEST_F(FilesTest, TheInputIsJudgedOnceItIsOpen) {
    struct Case {
        const char* kind;
        std::function<void()> make;  // plants IN
        int iostat;
        std::string reason;  // after the name; "" when opened
    };
    // A named pipe without a writer never holds the open: a child that waited would be
    // stopped by its alarm.
    ASSERT_EQ(::mkfifo(path("IN").c_str(), 0644), 0);
    EXPECT_EXIT(
        {
            ::alarm(5);
            int iostat = -7;
            openRegularInput(60, path("IN"), iostat);
            std::_Exit(iostat == 30 && !rf::inquire(60).opened ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    if (HasFailure()) return;  // the open waits: the cases below would too

    const std::vector<Case> cases = {
        {"a regular file", [&] { writeFile("IN", "JOB CARD\n"); }, 0, ""},
        {"a named pipe without a writer", [&] { ::mkfifo(path("IN").c_str(), 0644); }, 30,
         " is a named pipe (FIFO), not a regular file"},
        {"a symbolic link to a regular file", [&] { writeFile("T", "JOB CARD\n"), fs::create_symlink("T", path("IN")); },
         0, ""},
        {"a symbolic link to a named pipe", [&] { ::mkfifo(path("T").c_str(), 0644), fs::create_symlink("T", path("IN")); },
         30, " is a symbolic link to a named pipe (FIFO), not a regular file"},
        {"a symbolic link to a character device", [&] { fs::create_symlink("/dev/null", path("IN")); }, 30,
         " is a symbolic link to a character device, not a regular file"},
        {"a directory", [&] { fs::create_directory(path("IN")); }, 30, " is a directory, not a regular file"},
        {"nothing", [] {}, 29, ": No such file or directory"},
        {"a symbolic link that leads nowhere", [&] { fs::create_symlink("T", path("IN")); }, 29,
         ": No such file or directory"},
        {"a regular file again", [&] { writeFile("IN", "JOB CARD\n"); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        rf::close_all();
        for (const char* n : {"IN", "T"}) fs::remove_all(path(n));
        c.make();
        int iostat = -7;
        openRegularInput(60, path("IN"), iostat);
        EXPECT_EQ(iostat, c.iostat);
        EXPECT_EQ(openFailureReason(), c.reason.empty() ? "" : path("IN") + c.reason);
        EXPECT_EQ(rf::inquire(60).opened, c.iostat == 0);
        if (c.iostat != 0) continue;
        std::string card;
        EXPECT_EQ(rf::readLine(60, card), 0);
        EXPECT_EQ(card, "JOB CARD");
    }
}

// A file opened as the input is (the input, the files of the conversion cards, the
// lookup file) is opened without write access: a write through its unit is refused,
// the file keeps its bytes, and the kernel saw no open for writing.
TEST_F(FilesTest, AFileOpenedForReadingRefusesAWrite) {
    const std::string bytes = "JOB CARD\n";
    for (const bool formatted : {true, false}) {
        SCOPED_TRACE(formatted ? "formatted" : "unformatted");
        writeFile("IN", bytes);
        openwatch::OpenWatch watch;
        ASSERT_TRUE(watch.watch(path("IN")));
        int iostat = -7;
        openRegularInput(60, path("IN"), iostat, formatted ? "FORMATTED" : "UNFORMATTED");
        ASSERT_EQ(iostat, 0);
        const int st = formatted ? rf::writeLine(60, "OVERWRITTEN") : rf::writeRecord(60, {1, 2, 3});
        EXPECT_NE(st, 0);
        rf::close(60);
        std::ifstream in(path("IN"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
        const openwatch::Seen seen = watch.seen()["IN"];
        EXPECT_TRUE(seen.openedForReading);
        EXPECT_FALSE(seen.openedForWriting);
        EXPECT_FALSE(seen.modified);
    }
}

TEST_F(FilesTest, SystemQueries) {
    fake_.vars = {{"HOME", "/home/anna"}, {"EMPTY", ""}};
    FixedText<30> value("junk");
    ENVVAL("HOME   ", value);
    EXPECT_EQ(value, "/home/anna");
    ENVVAL("UNSET", value);
    EXPECT_TRUE(value.isBlank());
    fake_.vars.emplace(std::string(80, 'V'), "long");
    ENVVAL(std::string(80, 'V'), value);  // names over 79 characters are not looked up
    EXPECT_TRUE(value.isBlank());

    FixedText<20> user;
    USRNAM(user);
    EXPECT_EQ(user, "anna");
    fake_.login = "bert";
    USRNAM(user);
    EXPECT_EQ(user, "anna");  // kept for the run

    fake_.pid = 0x100000005L;
    int pid = 0;
    PROCID(pid);
    EXPECT_EQ(pid, 5);  // limited to 31 bits
}

TEST_F(FilesTest, ScratchNamesAreUniqueAndCreatedExclusively) {
    fake_.vars = {{"TMPDIR", dir_.string()}};
    FixedText<80> name;
    SCRNAM(name);
    const std::string first = dir_.string() + "/anna0000004711_1";
    EXPECT_EQ(name, first);
    EXPECT_TRUE(fs::exists(first));
    SCRNAM(name);
    EXPECT_EQ(name, first);  // kept for the run

    // A later run with the same process id does not take the same file.
    resetRunState();
    SCRNAM(name);
    EXPECT_EQ(name, dir_.string() + "/anna0000004711_2");

    // TMP when TMPDIR is not set; "TMP" for a missing login name; a long
    // process id is written in full.
    resetRunState();
    fake_.vars = {{"TMP", dir_.string() + "/"}};
    fake_.login = "";
    fake_.pid = 1234567890;
    SCRNAM(name);
    EXPECT_EQ(name, dir_.string() + "/TMP1234567890_1");

    // A directory that leaves no room in 80 characters gives way to /tmp.
    resetRunState();
    fake_.vars = {{"TMPDIR", "/" + std::string(90, 'd')}};
    fake_.login = "anna";
    SCRNAM(name);
    EXPECT_EQ(name.view().substr(0, 19), "/tmp/anna1234567890");
    std::error_code ec;
    fs::remove(name.str(), ec);
}

}  // namespace
}  // namespace osk
