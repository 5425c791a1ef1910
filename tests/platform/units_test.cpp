// Units: open statuses, the unit rules, formatted records and positioning
// (gfortran as the oracle for the sequence), direct access, byte streams and
// descriptor files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "../bounded_child.h"
#include "../unprivileged.h"
#include "fortran_units/units_fixture.h"
#include "platform/recfile.h"

namespace {

using units_test::UnitsFixture;
using rf::OpenStatus;

class Units : public UnitsFixture {
protected:
    int open(int unit, const std::string& name, OpenStatus status, rf::Form form = rf::Form::Formatted,
             rf::Access access = rf::Access::Sequential, std::size_t recl = 0) {
        names_.push_back(name.empty() ? name : path(name));
        return rf::open(unit, rf::OpenSpec{names_.back(), status, form, access, recl});
    }
    std::vector<std::string> lines(int unit) {
        std::vector<std::string> out;
        std::string rec;
        while (rf::readLine(unit, rec) == 0) out.push_back(rec);
        return out;
    }
    std::vector<std::string> names_;
};

TEST_F(Units, StatusTable) {
    put("exists.txt", "x\n");
    put("short.txt", "abc\n");
    struct Case {
        const char* what;
        std::function<int()> op;
        int expected;
    };
    int v = 0;
    const std::vector<Case> cases = {
        {"OLD on a missing file", [&] { return open(30, "missing", OpenStatus::Old); }, rf::kFileNotFound},
        {"READ on a missing file", [&] { return open(30, "missing", OpenStatus::Read); }, rf::kFileNotFound},
        {"APPEND on a missing file", [&] { return open(30, "missing", OpenStatus::Append); }, rf::kFileNotFound},
        {"NEW on an existing file", [&] { return open(30, "exists.txt", OpenStatus::New); }, rf::kFileExists},
        {"PRINT on an existing file", [&] { return open(30, "exists.txt", OpenStatus::Print); }, rf::kFileExists},
        {"empty name", [&] { return open(30, "", OpenStatus::Unknown); }, rf::kBadFileName},
        {"name too long", [&] { return open(30, std::string(5000, 'n'), OpenStatus::Unknown); }, rf::kBadFileName},
        {"a directory", [&] { return open(30, ".", OpenStatus::Old); }, rf::kOpenFailure},
        {"in a missing directory", [&] { return open(30, "no/such", OpenStatus::Unknown); }, rf::kFileNotFound},
        {"unit 0", [&] { return open(0, "u0", OpenStatus::Unknown); }, rf::kInvalidUnit},
        {"unit 1000", [&] { return rf::writeLine(1000, "x"); }, rf::kInvalidUnit},
        {"direct without RECL", [&] { return open(30, "d", OpenStatus::Unknown, rf::Form::Unformatted, rf::Access::Direct); }, rf::kOpenFailure},
        {"write on READ", [&] { open(31, "exists.txt", OpenStatus::Read); return rf::writeLine(31, "y"); }, rf::kReadOnly},
        {"endfile on READ", [&] { return rf::endfile(31); }, rf::kReadOnly},
        {"file held by unit 31", [&] { return open(32, "exists.txt", OpenStatus::Old); }, rf::kAlreadyConnected},
        {"unconnected: write", [&] { return rf::writeLine(33, "x"); }, rf::kNotConnected},
        {"unconnected: read", [&] { return rf::readRecord(33, {v}); }, rf::kNotConnected},
        {"unconnected: endfile", [&] { return rf::endfile(33); }, rf::kNotConnected},
        {"unconnected: close", [&] { return rf::close(33); }, rf::kOk},
        {"unconnected: rewind", [&] { return rf::rewind(33); }, rf::kOk},
        {"unconnected: backspace", [&] { return rf::backspace(33); }, rf::kOk},
        {"unformatted write on formatted", [&] { return rf::writeRecord(31, {1}); }, rf::kMixedAccess},
        {"formatted write on unformatted", [&] { open(34, "u.bin", OpenStatus::New, rf::Form::Unformatted); return rf::writeLine(34, "x"); }, rf::kMixedAccess},
        {"direct on sequential", [&] { return rf::writeDirect(34, 1, {1}); }, rf::kWrongOrganization},
        {"sequential on direct", [&] { open(35, "d.bin", OpenStatus::New, rf::Form::Unformatted, rf::Access::Direct, 8); return rf::writeRecord(35, {1}); }, rf::kWrongOrganization},
        {"backspace on direct", [&] { return rf::backspace(35); }, rf::kWrongOrganization},
        {"direct record 0", [&] { return rf::writeDirect(35, 0, {1}); }, rf::kRecordNumberLow},
        {"direct write longer than RECL", [&] { return rf::writeDirect(35, 1, {1, 2, 3}); }, rf::kRecordOverflow},
        {"direct read beyond the end", [&] { return rf::readDirect(35, 1, {v}); }, rf::kNoSuchRecord},
        {"line longer than RECL", [&] { open(36, "r.txt", OpenStatus::New, rf::Form::Formatted, rf::Access::Sequential, 4); return rf::writeLine(36, "12345"); }, rf::kRecordTooLong},
        {"line of RECL", [&] { return rf::writeLine(36, "1234"); }, rf::kOk},
        {"formatted write longer than RECL", [&] { return rf::write(36, "(I5)", {12345}); }, rf::kRecordTooLong},
    };
    for (const Case& c : cases) EXPECT_EQ(c.op(), c.expected) << c.what;
    EXPECT_FALSE(exists("missing"));
    EXPECT_EQ(bytes("exists.txt"), "x\n");
    EXPECT_EQ(rf::lastSystemError(), ENOENT) << "kept from the last failing open";
}

// A file its user may not read: root reads anything, so the open runs as an
// ordinary user.
TEST_F(Units, AFileTheUserMayNotReadIsPermissionDenied) {
    ASSERT_TRUE(unprivileged::admit(dir_));
    EXPECT_TRUE(boundedchild::runBounded([this] {
        ASSERT_TRUE(unprivileged::become()) << "cannot become the user nobody: " << std::strerror(errno);
        put("locked.txt", "x\n");
        ASSERT_EQ(::chmod(path("locked.txt").c_str(), 0), 0);
        EXPECT_EQ(open(37, "locked.txt", OpenStatus::Old), rf::kPermissionDenied);
        EXPECT_EQ(rf::lastSystemError(), EACCES);
    }));
}

TEST_F(Units, FormattedSequenceGivesGfortransFile) {
    SKIP_WITHOUT_FORTRAN();
    ASSERT_TRUE(compile("sequence_formatted"));
    ASSERT_EQ(run("sequence_formatted"), "cut here\n  -1\nfifth\n");
    std::string theirs = bytes("seq.txt");
    ASSERT_EQ(theirs, "first line\ncut here\n");
    std::filesystem::remove(path("seq.txt"));

    // The steps of sequence_formatted.f90, one for one.
    std::string s;
    ASSERT_EQ(open(10, "seq.txt", OpenStatus::New), 0);
    ASSERT_EQ(rf::writeLine(10, "first line"), 0);
    ASSERT_EQ(rf::writeLine(10, std::string_view{}), 0);
    ASSERT_EQ(rf::writeLine(10, "third"), 0);
    ASSERT_EQ(rf::rewind(10), 0);
    ASSERT_EQ(rf::readLine(10, s), 0);
    ASSERT_EQ(rf::writeLine(10, "cut here"), 0);  // the file ends after this record
    ASSERT_EQ(rf::writeLine(10, "fifth"), 0);
    ASSERT_EQ(rf::backspace(10), 0);
    ASSERT_EQ(rf::backspace(10), 0);
    ASSERT_EQ(rf::readLine(10, s), 0);
    EXPECT_EQ(s, "cut here");
    ASSERT_EQ(rf::rewind(10), 0);
    for (int n = 0; n < 3; ++n) ASSERT_EQ(rf::skipRecord(10), 0);
    EXPECT_EQ(rf::readLine(10, s), rf::kEndOfFile);
    EXPECT_EQ(rf::readLine(10, s), rf::kEndOfFile);  // again on every repeat
    ASSERT_EQ(rf::backspace(10), 0);                 // to the end of the data
    ASSERT_EQ(rf::writeLine(10, "sixth"), 0);
    ASSERT_EQ(rf::backspace(10), 0);
    ASSERT_EQ(rf::backspace(10), 0);
    ASSERT_EQ(rf::readLine(10, s), 0);
    EXPECT_EQ(s, "fifth");
    ASSERT_EQ(rf::close(10), 0);
    ASSERT_EQ(open(10, "seq.txt", OpenStatus::Append), 0);
    ASSERT_EQ(rf::writeLine(10, "appended"), 0);
    ASSERT_EQ(rf::rewind(10), 0);
    ASSERT_EQ(rf::skipRecord(10), 0);
    ASSERT_EQ(rf::skipRecord(10), 0);
    ASSERT_EQ(rf::endfile(10), 0);
    EXPECT_EQ(rf::readLine(10, s), rf::kEndOfFile);
    ASSERT_EQ(rf::close(10), 0);
    EXPECT_EQ(bytes("seq.txt"), theirs);
}

// Random operations against a model of the record semantics, in both forms,
// with records large enough to cross the unit's buffer in every way.
TEST_F(Units, RandomOperationsFollowTheRecordModel) {
    for (rf::Form form : {rf::Form::Formatted, rf::Form::Unformatted}) {
        const bool text = form == rf::Form::Formatted;
        std::vector<std::string> records;  // the model: records, position, end-of-file state
        std::size_t at = 0;
        bool eof = false;
        std::mt19937 gen(12345);
        ASSERT_EQ(open(90, text ? "model.txt" : "model.bin", OpenStatus::New, form), 0);
        std::string got, data;
        for (int step = 0; step < 4000; ++step) {
            int op = static_cast<int>(gen() % 100);
            if (op < 25 && at < records.size() && gen() % 10 != 0) op = 30;  // most writes at the end
            if (op < 25) {
                std::size_t len = gen() % 8 == 0 ? gen() % 150000 : gen() % 200;
                data.assign(len, static_cast<char>('a' + step % 26));
                if (len > 0) data[0] = static_cast<char>('A' + step % 26);
                int st = text ? rf::writeLine(90, data) : rf::writeRecord(90, {data});
                ASSERT_EQ(st, 0) << step;
                records.resize(at);
                records.push_back(data);
                ++at;
                eof = false;
            } else if (op < 60) {
                int st;
                if (text) {
                    st = rf::readLine(90, got);
                } else {
                    got.assign(at < records.size() ? records[at].size() : 0, '?');
                    st = rf::readRecord(90, {got});
                }
                if (eof || at == records.size()) {
                    ASSERT_EQ(st, rf::kEndOfFile) << step;
                    eof = true;
                } else {
                    ASSERT_EQ(st, 0) << step;
                    ASSERT_TRUE(got == records[at]) << step;
                    ++at;
                }
            } else if (op < 85) {
                ASSERT_EQ(rf::backspace(90), 0) << step;
                if (eof)
                    eof = false;
                else if (at > 0)
                    --at;
            } else if (op < 99 || gen() % 3 != 0) {
                ASSERT_EQ(rf::rewind(90), 0) << step;
                at = 0;
                eof = false;
            } else {
                ASSERT_EQ(rf::endfile(90), 0) << step;
                records.resize(at);
                eof = true;
            }
        }
        ASSERT_EQ(rf::close(90), 0);
        std::string expect;
        for (const std::string& r : records) {
            if (text) {
                expect += r + "\n";
            } else {
                auto n = static_cast<std::uint32_t>(r.size());
                std::string count(reinterpret_cast<const char*>(&n), 4);
                expect += count + r + count;
            }
        }
        EXPECT_TRUE(bytes(text ? "model.txt" : "model.bin") == expect) << (text ? "formatted" : "unformatted");
    }
}

TEST_F(Units, FormattedInputAndLongRecords) {
    // CRLF, an empty line, a last line without LF.
    put("crlf.txt", "one\r\n\r\ntwo\nlast");
    ASSERT_EQ(open(40, "crlf.txt", OpenStatus::Read), 0);
    EXPECT_EQ(lines(40), (std::vector<std::string>{"one", "", "two", "last"}));
    ASSERT_EQ(rf::backspace(40), 0);
    ASSERT_EQ(rf::backspace(40), 0);  // over the last line without LF
    std::string s;
    ASSERT_EQ(rf::readLine(40, s), 0);
    EXPECT_EQ(s, "last");

    // An UNKNOWN file opened and never written keeps its content.
    ASSERT_EQ(open(41, "crlf.txt", OpenStatus::Unknown), rf::kAlreadyConnected);
    ASSERT_EQ(rf::close(40), 0);
    ASSERT_EQ(open(41, "crlf.txt", OpenStatus::Unknown), 0);
    ASSERT_EQ(rf::close(41), 0);
    EXPECT_EQ(bytes("crlf.txt"), "one\r\n\r\ntwo\nlast");

    // A write after a last line without LF starts a record of its own.
    put("open.txt", "abc");
    ASSERT_EQ(open(43, "open.txt", OpenStatus::Append), 0);
    ASSERT_EQ(rf::writeLine(43, "def"), 0);
    ASSERT_EQ(rf::close(43), 0);
    put("open2.txt", "abc");
    ASSERT_EQ(open(43, "open2.txt", OpenStatus::Old), 0);
    ASSERT_EQ(rf::readLine(43, s), 0);
    ASSERT_EQ(rf::writeLine(43, "def"), 0);
    ASSERT_EQ(rf::close(43), 0);
    put("open3.txt", "abc");  // ENDFILE after that line leaves it a line of its own too
    ASSERT_EQ(open(43, "open3.txt", OpenStatus::Old), 0);
    ASSERT_EQ(rf::readLine(43, s), 0);
    ASSERT_EQ(rf::endfile(43), 0);
    ASSERT_EQ(rf::writeLine(43, "def"), 0);
    ASSERT_EQ(rf::close(43), 0);
    EXPECT_EQ(bytes("open.txt"), "abc\ndef\n");
    EXPECT_EQ(bytes("open2.txt"), "abc\ndef\n");
    EXPECT_EQ(bytes("open3.txt"), "abc\ndef\n");

    // Records across the 64 KiB buffer, and one beyond the 1 MiB cap (22, then the next one).
    const std::string mid(100000, 'm');
    const std::string huge((1 << 20) + 1, 'h');
    ASSERT_EQ(open(42, "long.txt", OpenStatus::New), 0);
    EXPECT_EQ(rf::writeLine(42, huge), rf::kRecordTooLong);
    ASSERT_EQ(rf::writeLine(42, "a"), 0);
    ASSERT_EQ(rf::writeLine(42, mid), 0);
    ASSERT_EQ(rf::close(42), 0);
    put("long.txt", bytes("long.txt") + huge + "\nz\n");
    ASSERT_EQ(open(42, "long.txt", OpenStatus::Old), 0);
    ASSERT_EQ(rf::readLine(42, s), 0);
    ASSERT_EQ(rf::readLine(42, s), 0);
    EXPECT_TRUE(s == mid);
    EXPECT_EQ(rf::readLine(42, s), rf::kRecordTooLong);
    ASSERT_EQ(rf::readLine(42, s), 0);
    EXPECT_EQ(s, "z");
    ASSERT_EQ(rf::backspace(42), 0);
    ASSERT_EQ(rf::backspace(42), 0);
    ASSERT_EQ(rf::backspace(42), 0);
    ASSERT_EQ(rf::readLine(42, s), 0);
    EXPECT_TRUE(s == mid);
}

// Reading always ends: a record without a line end is passed over for at most
// 16 MiB, then the unit gives 39 until a rewind; a read limit ends reading the same
// way; an over-long record gives 22 with its start; a named pipe without a writer
// is at its end.
TEST_F(Units, ReadingAlwaysEnds) {
    std::string s;
    ASSERT_EQ(rf::open(45, rf::OpenSpec{"/dev/zero", OpenStatus::Read}), 0);
    EXPECT_EQ(rf::readLine(45, s), rf::kReadError);
    EXPECT_EQ(rf::readLine(45, s), rf::kReadError);
    EXPECT_EQ(rf::read(45, "(A)", {s}), rf::kReadError);

    put("limit.txt", "a\nb\nc\n");
    ASSERT_EQ(open(46, "limit.txt", OpenStatus::Old), 0);
    rf::setReadLimit(46, 3);
    ASSERT_EQ(rf::readLine(46, s), 0);
    EXPECT_EQ(s, "a");
    EXPECT_EQ(rf::readLine(46, s), rf::kReadError);  // "b" ends past byte 3
    EXPECT_EQ(rf::readLine(46, s), rf::kReadError);
    ASSERT_EQ(rf::rewind(46), 0);
    ASSERT_EQ(rf::readLine(46, s), 0);
    EXPECT_EQ(s, "a");

    put("long.txt", "HEAD" + std::string((1 << 20) + 10, 'x') + "\nnext\n");
    ASSERT_EQ(open(47, "long.txt", OpenStatus::Read), 0);
    ASSERT_EQ(rf::readLine(47, s), rf::kRecordTooLong);
    EXPECT_EQ(s.substr(0, 5), "HEADx");
    ASSERT_EQ(rf::readLine(47, s), 0);
    EXPECT_EQ(s, "next");

    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    ASSERT_EQ(open(48, "pipe", OpenStatus::Old), 0);
    EXPECT_EQ(rf::readLine(48, s), rf::kEndOfFile);
}

// The lines read are counted from the open or the last rewind, whatever reads them
// (a line, a format, a skip), an over-long record included; a backspace steps one
// back, an end of file and a unit that gave up reading count nothing.
TEST_F(Units, LinesReadCountFromTheOpenOrRewind) {
    put("lines.txt", "a\nb\n" + std::string((1 << 20) + 10, 'x') + "\nd");  // the last line has no line feed
    ASSERT_EQ(open(45, "lines.txt", OpenStatus::Old), 0);
    std::string s;
    EXPECT_EQ(rf::linesRead(45), 0);
    const std::vector<std::pair<int, int>> reads = {{0, 1}, {0, 2}, {rf::kRecordTooLong, 3}, {0, 4}, {rf::kEndOfFile, 4}};
    for (const auto& [status, line] : reads) {
        EXPECT_EQ(rf::readLine(45, s), status);
        EXPECT_EQ(rf::linesRead(45), line);
    }
    ASSERT_EQ(rf::backspace(45), 0);  // off the end of the file
    EXPECT_EQ(rf::linesRead(45), 4);
    ASSERT_EQ(rf::backspace(45), 0);
    EXPECT_EQ(rf::linesRead(45), 3);
    ASSERT_EQ(rf::readLine(45, s), 0);
    EXPECT_EQ(s, "d");
    EXPECT_EQ(rf::linesRead(45), 4);

    ASSERT_EQ(rf::rewind(45), 0);
    EXPECT_EQ(rf::linesRead(45), 0);
    ASSERT_EQ(rf::read(45, "(A/A)", {s, s}), 0);
    EXPECT_EQ(rf::linesRead(45), 2);
    EXPECT_EQ(rf::skipRecord(45), rf::kRecordTooLong);
    EXPECT_EQ(rf::linesRead(45), 3);
    ASSERT_EQ(open(45, "lines.txt", OpenStatus::Old), 0);
    EXPECT_EQ(rf::linesRead(45), 0);

    ASSERT_EQ(rf::open(46, rf::OpenSpec{"/dev/zero", OpenStatus::Read}), 0);
    EXPECT_EQ(rf::readLine(46, s), rf::kReadError);
    EXPECT_EQ(rf::linesRead(46), 0);
    EXPECT_EQ(rf::linesRead(47), 0);  // not connected
}

TEST_F(Units, FormattedWriteAndReadThroughAFormat) {
    ASSERT_EQ(open(44, "f.txt", OpenStatus::New), 0);
    const int values[7] = {1, 2, 3, 4, 5, 6, -7};
    // Reversion to the group (3I4) gives a record per three values.
    ASSERT_EQ(rf::write(44, "(1X,A/(3I4))", {"T", std::span<const int>(values)}), 0);
    ASSERT_EQ(rf::write(44, "(F8.3,I3)", {2.5, 12}), 0);
    ASSERT_EQ(rf::rewind(44), 0);
    char title[1];
    int back[7] = {};
    double x = 0;
    int n = 0;
    ASSERT_EQ(rf::read(44, "(1X,A/(3I4))", {std::span<char>(title), std::span<int>(back)}), 0);
    EXPECT_EQ(title[0], 'T');
    EXPECT_TRUE(std::equal(back, back + 7, values));
    ASSERT_EQ(rf::read(44, "(F8.3,I3)", {x, n}), 0);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(rf::read(44, "(I4)", {n}), rf::kEndOfFile);
    ASSERT_EQ(rf::close(44), 0);
    EXPECT_EQ(bytes("f.txt"), " T\n   1   2   3\n   4   5   6\n  -7\n   2.500 12\n");
}

TEST_F(Units, StandardStreamsUntilOpened) {
    // Units 5 and 6 read standard input and write standard output.
    put("in.txt", "from stdin\n");
    std::fflush(stdout);
    int savedIn = dup(0), savedOut = dup(1);
    int in = ::open(path("in.txt").c_str(), O_RDONLY);
    int out = ::open(path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(in, 0);
    dup2(out, 1);
    std::string s;
    int readStatus = rf::readLine(5, s);
    int writeStatus = rf::writeLine(6, "to stdout");
    int readOnlyStatus = rf::writeLine(5, "x");
    dup2(savedIn, 0);
    dup2(savedOut, 1);
    for (int fd : {in, out, savedIn, savedOut}) ::close(fd);
    EXPECT_EQ(readStatus, 0);
    EXPECT_EQ(s, "from stdin");
    EXPECT_EQ(writeStatus, 0);
    EXPECT_EQ(readOnlyStatus, rf::kReadOnly);
    EXPECT_EQ(bytes("out.txt"), "to stdout\n");
    EXPECT_TRUE(rf::inquire(6).opened);  // preconnected, as in Fortran
    EXPECT_EQ(rf::inquire(6).name, "");
}

TEST_F(Units, ScratchFilesAndInquire) {
    ASSERT_EQ(open(50, "work.scr", OpenStatus::Scratch), 0);
    ASSERT_EQ(open(51, "kept.txt", OpenStatus::Unknown), 0);
    ASSERT_EQ(rf::writeLine(50, "w"), 0);
    EXPECT_TRUE(exists("work.scr"));
    rf::UnitInfo info = rf::inquire(50);
    EXPECT_TRUE(info.opened);
    EXPECT_TRUE(info.scratch);
    EXPECT_EQ(info.name, path("work.scr"));
    EXPECT_FALSE(rf::inquire(52).opened);
    rf::FileInfo file = rf::inquireFile(path("kept.txt"));
    EXPECT_TRUE(file.exists);
    EXPECT_EQ(file.unit, 51);
    EXPECT_FALSE(rf::inquireFile(path("nothing")).exists);
    ASSERT_EQ(rf::close(50), 0);
    EXPECT_FALSE(exists("work.scr"));
    EXPECT_EQ(rf::inquireFile(path("kept.txt")).unit, 51);

    // A named scratch file goes at close_all, which can run twice.
    ASSERT_EQ(open(50, "again.scr", OpenStatus::Scratch), 0);
    ASSERT_EQ(rf::writeLine(51, "kept"), 0);
    rf::close_all();
    rf::close_all();
    EXPECT_FALSE(exists("again.scr"));
    EXPECT_EQ(bytes("kept.txt"), "kept\n");
    EXPECT_FALSE(rf::inquire(51).opened);

    // An unnamed scratch file is never visible, yet works as a file.
    ASSERT_EQ(rf::open(53, rf::OpenSpec{"", OpenStatus::Scratch, rf::Form::Unformatted}), 0);
    EXPECT_FALSE(rf::inquireFile(rf::inquire(53).name).exists);
    ASSERT_EQ(rf::writeRecord(53, {5}), 0);
    ASSERT_EQ(rf::rewind(53), 0);
    int v = 0;
    ASSERT_EQ(rf::readRecord(53, {v}), 0);
    EXPECT_EQ(v, 5);

    // Opening a connected unit closes it first (scratch file deleted).
    ASSERT_EQ(open(50, "third.scr", OpenStatus::Scratch), 0);
    ASSERT_EQ(open(50, "kept.txt", OpenStatus::Append), 0);
    EXPECT_FALSE(exists("third.scr"));
    ASSERT_EQ(rf::writeLine(50, "more"), 0);
    ASSERT_EQ(rf::closeDelete(50), 0);
    EXPECT_FALSE(exists("kept.txt"));
}

// A unit handed over to another reads the file its first open found, from its start,
// whatever has been put in the name's place since (a named pipe, another file): the
// name is never opened again.  What the first unit had buffered is in the file; the
// new unit only reads.
TEST_F(Units, MovedUnitReadsTheFileFirstOpened) {
    put("in.txt", "first\nsecond\n");
    const struct Swap {
        const char* what;
        std::function<void()> put;
    } swaps[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path("in.txt").c_str(), 0644), 0); }},
        {"another file", [&] { put("in.txt", "other\n"); }},
    };
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.what);
        put("in.txt", "first\nsecond\n");
        ASSERT_EQ(open(60, "in.txt", OpenStatus::Read), 0);
        std::string s;
        ASSERT_EQ(rf::readLine(60, s), 0);
        ASSERT_EQ(::rename(path("in.txt").c_str(), path("judged.txt").c_str()), 0);
        swap.put();
        ASSERT_EQ(rf::moveUnit(60, 5), 0);
        EXPECT_FALSE(rf::inquire(60).opened);
        EXPECT_EQ(rf::inquire(5).name, path("in.txt"));
        EXPECT_EQ(lines(5), (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(rf::writeLine(5, "x"), rf::kReadOnly);
        EXPECT_EQ(rf::readLine(60, s), rf::kNotConnected);
        ASSERT_EQ(rf::close(5), 0);
        std::filesystem::remove(path("in.txt"));
        std::filesystem::remove(path("judged.txt"));
    }

    // A file written on the first unit and read back on the second, which was
    // connected before: closed first, its file kept.
    ASSERT_EQ(open(61, "kept.txt", OpenStatus::New), 0);
    ASSERT_EQ(rf::writeLine(61, "on 61"), 0);
    ASSERT_EQ(open(60, "made.txt", OpenStatus::New), 0);
    ASSERT_EQ(rf::writeLine(60, "written"), 0);
    ASSERT_EQ(rf::moveUnit(60, 61), 0);
    EXPECT_EQ(bytes("kept.txt"), "on 61\n");
    EXPECT_EQ(lines(61), std::vector<std::string>{"written"});
    EXPECT_EQ(rf::inquireFile(path("made.txt")).unit, 61);
    EXPECT_EQ(rf::moveUnit(60, 61), rf::kNotConnected);
    EXPECT_EQ(rf::moveUnit(61, 1000), rf::kInvalidUnit);
}

TEST_F(Units, WriteFailureIsRememberedAndTheRunGoesOn) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    ASSERT_EQ(rf::open(60, rf::OpenSpec{"/dev/full", OpenStatus::Unknown}), 0);
    EXPECT_EQ(rf::writeLine(60, "lost"), 0);  // still in the buffer
    EXPECT_EQ(rf::writeFailure(60), 0);
    EXPECT_EQ(rf::flush(60), rf::kNoSpace);
    EXPECT_EQ(rf::lastSystemError(), ENOSPC);
    EXPECT_EQ(rf::writeLine(60, "next"), 0);
    EXPECT_EQ(rf::close(60), rf::kNoSpace);
    EXPECT_EQ(rf::writeFailure(60), rf::kNoSpace);
    EXPECT_EQ(rf::writeFailureError(60), ENOSPC);
}

// The run's list of incomplete files: a unit closed after a failed write, a unit
// still open whose buffered records cannot be written (found by the flush of the
// sweep), and a file noted by its writer; a complete file and an excepted unit are
// not listed, and a name stands once.
TEST_F(Units, IncompleteFilesAreListedOnce) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    const std::string link = path("full.lnk");
    ASSERT_EQ(symlink("/dev/full", link.c_str()), 0);
    rf::takeIncompleteFiles();
    ASSERT_EQ(rf::open(60, rf::OpenSpec{"/dev/full", OpenStatus::Unknown}), 0);
    ASSERT_EQ(rf::writeLine(60, "lost"), 0);
    rf::close(60);
    ASSERT_EQ(rf::open(61, rf::OpenSpec{link, OpenStatus::Unknown}), 0);
    ASSERT_EQ(rf::writeLine(61, "buffered"), 0);
    ASSERT_EQ(open(62, "good.txt", OpenStatus::New), 0);
    ASSERT_EQ(rf::writeLine(62, "kept"), 0);
    rf::noteIncompleteFile("viewer.vtf", rf::kWriteError, EIO);
    rf::noteIncompleteFile("viewer.vtf", rf::kNoSpace, ENOSPC);

    const std::vector<rf::IncompleteFile> files = rf::takeIncompleteFiles();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "/dev/full");
    EXPECT_EQ(files[1].name, "viewer.vtf");
    EXPECT_EQ(files[1].status, rf::kWriteError);
    EXPECT_EQ(files[2].name, link);
    for (const auto& f : {files[0], files[2]}) {
        EXPECT_EQ(f.status, rf::kNoSpace);
        EXPECT_EQ(f.systemError, ENOSPC);
    }
    // The noted ones are forgotten; the open unit is found again until it closes.
    EXPECT_TRUE(rf::takeIncompleteFiles({61}).empty());
    rf::close(61);
    EXPECT_EQ(rf::takeIncompleteFiles().size(), 1u);
    rf::close_all();
}

TEST_F(Units, DirectAccessRecords) {
    ASSERT_EQ(open(70, "d.bin", OpenStatus::New, rf::Form::Unformatted, rf::Access::Direct, 12), 0);
    ASSERT_EQ(rf::writeDirect(70, 3, {7, 2.5}), 0);
    ASSERT_EQ(rf::writeDirect(70, 1, {1}), 0);  // shorter: zero-padded
    ASSERT_EQ(rf::writeDirect(70, 2, {std::span<const int>(), 9}), 0);
    int a = -1, b = -1;
    double x = 0;
    ASSERT_EQ(rf::readDirect(70, 3, {a, x}), 0);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(rf::readDirect(70, 1, {a, b, a, b}), rf::kTooMuchData);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(rf::readDirect(70, 4, {a}), rf::kNoSuchRecord);
    ASSERT_EQ(rf::close(70), 0);
    // Record n at (n - 1) * 12, zero-padded.
    std::string expect(36, '\0');
    expect[0] = 1;
    expect[12] = 9;
    expect[24] = 7;
    expect.replace(28, 8, std::string("\0\0\0\0\0\0\x04\x40", 8));
    EXPECT_TRUE(bytes("d.bin") == expect);
}

// A million listing lines go out and come back whole; their speed is measured by
// bench_recfile, not here, so that a slow machine cannot fail the tests.
TEST_F(Units, AMillionListingLinesRoundTrip) {
    const std::string line(132, 'x');
    ASSERT_EQ(open(80, "fast.lis", OpenStatus::New), 0);
    for (int i = 0; i < 1000000; ++i) rf::writeLine(80, line);
    ASSERT_EQ(rf::close(80), 0);
    EXPECT_EQ(std::filesystem::file_size(path("fast.lis")), 133000000u);

    ASSERT_EQ(open(80, "fast.lis", OpenStatus::Read), 0);
    std::string rec;
    int count = 0;
    while (rf::readLine(80, rec) == 0 && rec.size() == 132) ++count;
    EXPECT_EQ(count, 1000000);
}

TEST_F(Units, ByteStreamBytesAreExact) {
    rf::ByteStream out;
    EXPECT_EQ(out.writeInt32(1), rf::kNotConnected);
    ASSERT_EQ(out.create(path("v.bin")), 0);
    EXPECT_EQ(out.writeInt32(-2), 0);
    EXPECT_EQ(out.writeFloat32(1.5f), 0);
    EXPECT_EQ(out.writeText80("TITLE"), 0);
    EXPECT_EQ(out.writeText80(std::string_view{}), 0);  // an empty text holds no pointer
    const std::vector<char> block(70000, 'b');
    EXPECT_EQ(out.writeBytes(block.data(), block.size()), 0);
    EXPECT_EQ(out.close(), 0);
    std::string expect("\xfe\xff\xff\xff\x00\x00\xc0\x3f", 8);
    expect += "TITLE" + std::string(75 + 80, '\0') + std::string(70000, 'b');
    EXPECT_TRUE(bytes("v.bin") == expect);
    EXPECT_EQ(out.create(path("none/v.bin")), rf::kFileNotFound);
    EXPECT_EQ(out.status(), rf::kFileNotFound);

    // A symbolic link planted under the name is never written through.
    {
        std::ofstream victim(path("victim.txt"));
        victim << "keep";
    }
    std::filesystem::create_symlink(path("victim.txt"), path("link.bin"));
    EXPECT_NE(out.create(path("link.bin")), 0);
    EXPECT_TRUE(bytes("victim.txt") == "keep");
}

TEST_F(Units, DescFileTransfersAndModes) {
    rf::DescFile f;
    ASSERT_EQ(f.open(path("s.db"), rf::DescFile::Mode::CreateExclusive), 0);
    const std::int64_t far = (std::int64_t{1} << 32) + 4;  // beyond 32-bit offsets
    ASSERT_EQ(f.pwrite("ABCD", 4, far), 0);
    ASSERT_EQ(f.pwrite("wxyz", 4, 0), 0);
    EXPECT_EQ(f.size(), far + 4);
    EXPECT_EQ(f.sync(), 0);
    char buf[8] = {};
    std::size_t got = 0;
    ASSERT_EQ(f.pread(buf, 4, far, &got), 0);
    EXPECT_EQ(std::string(buf, 4), "ABCD");
    EXPECT_EQ(f.pread(buf, 8, far, &got), rf::kEndOfFile);
    EXPECT_EQ(got, 4u);
    ASSERT_EQ(f.close(), 0);

    rf::DescFile g;
    EXPECT_EQ(g.open(path("s.db"), rf::DescFile::Mode::CreateExclusive), rf::kFileExists);
    EXPECT_EQ(g.open(path("t.db"), rf::DescFile::Mode::Open), rf::kFileNotFound);
    ASSERT_EQ(g.open(path("s.db"), rf::DescFile::Mode::ReadOnly), 0);
    EXPECT_NE(g.pwrite("q", 1, 0), 0);
    ASSERT_EQ(g.pread(buf, 4, 0), 0);
    EXPECT_EQ(std::string(buf, 4), "wxyz");
    ASSERT_EQ(g.open(path("t.db"), rf::DescFile::Mode::CreateOrOpen, true), 0);
    EXPECT_TRUE(exists("t.db"));
    ASSERT_EQ(g.close(), 0);
    EXPECT_FALSE(exists("t.db"));
}

}  // namespace
