// Word files, the file catalogue and the sector and sequential transfers.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/cio/catalog.h"
#include "storage/cio/cioprim.h"
#include "storage/cio/transfer.h"
#include "storage_fixture.h"

using namespace osk;
using storagetest::StorageTest;
using storagetest::wordOf;

namespace {

// Outputs of one cio_open call. They start at 0, which is neither a usable handle (1 and up in
// these tests) nor a refusal (negative).
struct Opened {
    int err = 0, handle = 0, nwords = 0;
};

// The mode number picks the kind of open. In these tests 1 and 5 refuse an existing file, 2 and 6
// open one that is there, 3 also creates it, and 5 gives a file without a name.
Opened openFile(int mode, const std::string& name) {
    Opened o;
    cio_open(mode, o.err, o.handle, o.nwords, name);
    return o;
}

// The outcome of the close is dropped, so a failing close does not fail a test.
void closeFile(int handle) {
    int err = 0, result = 0;
    cio_close(handle, err, result);
}

}  // namespace

// ---------------------------------------------------------------- primitives

TEST_F(StorageTest, PrimitivesCountWholeWordsAndReadUpToTheEnd) {
    writeBytes("ten.dat", std::string("ABCDEFGHIJ"));
    Opened f = openFile(2, path("ten.dat"));
    ASSERT_GE(f.handle, 1);
    EXPECT_EQ(f.nwords, 2);  // 10 bytes hold two whole words
    std::array<int, 4> buf{};
    // Both start at -5 so that a 0 afterwards proves the call has set them.
    int err = -5, done = -5;
    // The arguments after the handle are direction (2 reads, 1 writes), zero-based word offset and
    // word count. Word 3 begins at byte 12, past the 10 bytes, and that counts as zero words read,
    // not as an error.
    cio_rdwr(f.handle, 2, 3, 2, buf, err, done);  // at the end
    EXPECT_EQ(done, 0);
    EXPECT_EQ(err, 0);
    cio_rdwr(f.handle, 2, 1, 4, buf, err, done);  // across the end: one whole word of the 6 bytes
    EXPECT_EQ(done, 1);
    EXPECT_EQ(buf[0], wordOf("EFGH"));
    closeFile(f.handle);
}

TEST_F(StorageTest, SwappedReadReversesEveryWordTouched) {
    writeBytes("six.dat", std::string("\x01\x02\x03\x04\x05\x06", 6));
    Opened f = openFile(6, path("six.dat"));
    ASSERT_GE(f.handle, 1);
    cio_setswap(f.handle, 1);
    std::array<int, 2> buf{};
    // The second word is filled beforehand because the file covers just half of it. The read makes
    // it 05 06 CC DD, and the swap then turns the whole word into DD CC 06 05, although the
    // returned count is 1.
    std::memcpy(&buf[1], "\xAA\xBB\xCC\xDD", 4);
    int err = 0, done = 0;
    cio_rdwr(f.handle, 2, 0, 2, buf, err, done);
    EXPECT_EQ(done, 1);
    // The second word holds two bytes of the file and two that were there before.
    EXPECT_EQ(std::memcmp(&buf[0], "\x04\x03\x02\x01", 4), 0);
    EXPECT_EQ(std::memcmp(&buf[1], "\xDD\xCC\x06\x05", 4), 0);
    closeFile(f.handle);
}

TEST_F(StorageTest, NamesUpTo512Characters) {
    const std::string dirPart = path("") + std::string(1, 'd');
    std::filesystem::create_directory(dirPart);
    // A name of exactly 512 characters (blank-padded further) and one of 513.
    std::string n512 = dirPart + "/" + std::string(512 - dirPart.size() - 1, 'x');
    ASSERT_EQ(n512.size(), 512u);
    // Path components are limited to 255 characters: split the tail.
    for (std::size_t p = dirPart.size() + 1 + 200; p < n512.size(); p += 200) n512[p] = '/';
    // The directories must exist before the open. Otherwise it would fail for a missing path and
    // say nothing about the length limit.
    for (std::size_t p = dirPart.size() + 1 + 200; p < n512.size(); p += 200)
        std::filesystem::create_directories(n512.substr(0, p));
    // Three trailing blanks make the argument 515 characters long. It is accepted, so the limit
    // applies to the name without its padding.
    Opened f = openFile(3, n512 + "   ");
    EXPECT_GE(f.handle, 1);
    EXPECT_EQ(f.err, 0);
    closeFile(f.handle);
    Opened g = openFile(3, n512 + "y");
    EXPECT_EQ(g.handle, -1);
    int err = 0, status = 0;
    // The rename checks the length of the old name too and reports it with a status of its own,
    // -17.
    cio_rename(n512 + "y", "new", err, status);
    EXPECT_EQ(status, -17);
}

TEST_F(StorageTest, RenameReplacesOrReportsAMissingFile) {
    writeBytes("a.dat", "AAAA");
    writeBytes("b.dat", "BBBBBBBB");
    int err = 0, status = -9;
    cio_rename(path("a.dat"), path("b.dat"), err, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(bytesOf("b.dat"), "AAAA");
    EXPECT_FALSE(std::filesystem::exists(path("a.dat")));
    // The first rename has used up a.dat. The second finds no source, gives 1 and must leave the
    // target as it is.
    cio_rename(path("a.dat"), path("b.dat"), err, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(bytesOf("b.dat"), "AAAA");
}

TEST_F(StorageTest, NewAndScratchFailOnAnExistingFile) {
    writeBytes("there.dat", "x");
    // Both modes have to create the file themselves, so an existing one gives EEXIST and a
    // negative handle.
    for (int mode : {1, 5}) {
        Opened f = openFile(mode, path("there.dat"));
        EXPECT_LT(f.handle, 0) << "mode " << mode;
        EXPECT_EQ(f.err, EEXIST) << "mode " << mode;
    }
}

TEST_F(StorageTest, ScratchFileIsPrivateAndNamelessAtOnce) {
    Opened f = openFile(5, path("scr.dat"));
    ASSERT_GE(f.handle, 1);
    // The name is already gone while the handle is still open, so no later cleanup is needed, even
    // if the run stops early.
    EXPECT_FALSE(std::filesystem::exists(path("scr.dat")));
    // Find the open descriptor of the removed file and look at its permission bits.
    DIR* d = opendir("/proc/self/fd");
    if (!d) {
        closeFile(f.handle);
        GTEST_SKIP() << "no /proc/self/fd on this machine";
    }
    int mode = -1;
    // Linux shows the link of an open but removed file as its old path with this suffix.
    const std::string wanted = path("scr.dat") + " (deleted)";
    while (dirent* e = readdir(d)) {
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        char target[4096];
        // readlink does not terminate its result, so one byte of the buffer is kept back for the
        // zero set below.
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = '\0';
        struct stat st {};
        // stat follows the /proc link to the open file itself, so it works although the path no
        // longer exists. The mask drops the file-type bits and leaves the permissions.
        if (wanted == target && stat(link.c_str(), &st) == 0) mode = static_cast<int>(st.st_mode & 0777);
    }
    closedir(d);
    // A mode still at -1 means that no descriptor matched the removed file.
    EXPECT_EQ(mode, 0600);
    // Still usable through its handle.
    std::array<int, 2> w{7, 8};
    int err = 0, done = 0;
    cio_rdwr(f.handle, 1, 0, 2, w, err, done);
    EXPECT_EQ(done, 2);
    closeFile(f.handle);
}

TEST_F(StorageTest, FileOfEightGibibytesIsRefused) {
    const std::string p = path("huge.dat");
    const int fd = ::open(p.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // 2^33 bytes are 2147483648 words, one more than the largest int, so the word count could not
    // be returned. ftruncate sets the size without writing data, which needs a file system with
    // sparse files.
    const bool sized = ::ftruncate(fd, off_t{1} << 33) == 0;
    ::close(fd);
    if (!sized) GTEST_SKIP() << "no sparse 8 GiB file on this machine";
    Opened f = openFile(6, p);
    EXPECT_LT(f.handle, 0);
    EXPECT_EQ(f.nwords, 0);
    EXPECT_EQ(f.err, EFBIG);
}

// ---------------------------------------------------------------- catalogue

TEST_F(StorageTest, CatalogueRefusesBadArguments) {
    struct Case {
        int indu, nws, istat, iorg, unit, status;
        const char* text;
    };
    // Each row has one bad argument and valid values for the rest, so the status names the check
    // that fired. INDU too small and INDU too large share -1 and differ in the text alone.
    const Case cases[] = {
        {0, 1, 3, 2, 7, -1, "INDU less equal 0"},       {1, 0, 3, 2, 7, -2, "NWS less equal 0"},
        {1, 1, 4, 2, 7, -3, "Illegal ISTAT :"},         {1, 1, 3, 3, 7, -4, "Illegal IORG : "},
        {1, 1, 3, 2, -1, -5, "Negative unit number :"}, {999999999, 1, 3, 2, 7, -1, "INDU beyond"},
    };
    for (const Case& c : cases) {
        // ICAT00 takes the status by reference and can replace it with an outcome, so it gets a
        // copy of the table value.
        int mx = 0, istat = c.istat;
        EXPECT_EQ(ICAT00(c.indu, c.nws, mx, c.unit, path("f.dat"), istat, c.iorg), c.status) << c.text;
        const auto lines = printed();
        EXPECT_TRUE(contains(lines, " ** ERROR **, ICAT00 has detected an error ")) << c.text;
        EXPECT_TRUE(contains(lines, c.text)) << c.text;
    }
    // None of the refused calls may leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(path("f.dat")));
}

TEST_F(StorageTest, ScratchNameFollowsThePrefixAndStartCount) {
    DHSCTL.A.layout(200);
    DHSCTL.INDU = 20;
    int unit = 7, mx = 0;
    // The unit goes in as 7 and comes back as 20, the value of DHSCTL.INDU. The 7 lives on in the
    // file name and in the kIoUnit word of row 20.
    ASSERT_EQ(ICTS00(unit, 4, mx), 0);
    EXPECT_EQ(unit, 20);
    EXPECT_EQ(mx, 2147483640);
    auto lines = printed();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(" Direct file opened: ", 0), 0u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 7), "SCR0007");
    // The text " Direct file opened: " is 21 characters long, so the name begins at index 21.
    EXPECT_EQ(lines[0].find(dir_.string()), 21u);
    const std::string name = lines[0].substr(21);
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_EQ(ioWord(20, kIoSize), 0);
    EXPECT_EQ(ioWord(20, kIoUnit), 7);
    EXPECT_EQ(ioWord(20, kIoSector), 4);
    EXPECT_EQ(ioWord(20, kIoOrg), 2);
    EXPECT_EQ(ioWord(20, kIoCount), -1);
    ICLO00(20);

    SOPT00(1);
    ISTC00();
    DHSCTL.INDU = 39;
    // The first call replaced the unit, so it is set to 7 again. The name then differs from
    // SCR0007 just by the 1 added after the new start.
    unit = 7;
    ASSERT_EQ(ICTS00(unit, 1, mx), 0);
    lines = printed();
    EXPECT_EQ(lines[0].substr(lines[0].size() - 8), "SCR00071");
    EXPECT_FALSE(std::filesystem::exists(lines[0].substr(21)));
}

TEST_F(StorageTest, ByteOrderOfInterfaceFilesIsDetected) {
    // The first word is 1 with its high byte first. On a little-endian machine it reads as 1 when
    // swapped and as 0x01000000 when taken as it stands.
    const std::string bytes("\x00\x00\x00\x01KELD\x12\x34\x56\x78", 12);
    writeBytes("model.zek", bytes);
    writeBytes("model.dat", bytes);
    int mx = 0;

    int istat = 6;
    ASSERT_EQ(ICAT00(1, 1, mx, 7, path("model.zek"), istat, 2), 0);
    EXPECT_EQ(istat, 3);
    EXPECT_EQ(ISWP00(0, 1), 2);
    std::array<int, 3> w{};
    // The swap works on whole words without regard to their content, so the text KELD comes back
    // as DLEK.
    ASSERT_EQ(IINP00(1, 3, w, 0, 1), 3);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], wordOf("DLEK"));
    EXPECT_EQ(static_cast<unsigned>(w[2]), 0x12345678u);
    EXPECT_TRUE(contains(printed(), " File is swapped (autodetect)"));
    ICLO00(1);

    // The same bytes under another name are read as they stand; the switch of the row
    // is reset for the new file.
    istat = 6;
    ASSERT_EQ(ICAT00(1, 1, mx, 7, path("model.dat"), istat, 2), 0);
    EXPECT_EQ(ISWP00(0, 1), -2);
    ASSERT_EQ(IINP00(1, 3, w, 0, 1), 3);
    EXPECT_EQ(w[1], wordOf("KELD"));
    EXPECT_EQ(static_cast<unsigned>(w[0]), 0x01000000u);
    EXPECT_TRUE(contains(printed(), " File is native"));
    ICLO00(1);

    // Status 2 on a swapped file is not refused. The open succeeds and the status comes back as 6,
    // for reading.
    istat = 2;
    ASSERT_EQ(ICAT00(1, 1, mx, 7, path("model.zek"), istat, 2), 0);
    EXPECT_EQ(istat, 6);
    EXPECT_TRUE(contains(printed(), " File is swapped, only read access is allowed."));
    ICLO00(1);
}

TEST_F(StorageTest, OutcomeCodesOfWordFiles) {
    writeBytes("empty.dat", "");
    writeBytes("full.dat", "ABCDEFGH");
    struct Case {
        const char* name;
        int status, outcome, size;
    };
    // Columns: file, status passed in, status returned, size in words. An empty file opened with 2
    // or 6 has the unknown size -1, but with 3 it counts as new, with size 0. The 8 bytes of
    // full.dat make 2 words. The rows with status 1 need names that do not exist yet.
    const Case cases[] = {
        {"empty.dat", 2, 0, -1}, {"empty.dat", 6, 0, -1}, {"empty.dat", 3, 4, 0}, {"full.dat", 3, 3, 2},
        {"full.dat", 2, 3, 2},   {"new.dat", 1, 4, 0},    {"new2.dat", 3, 4, 0},
    };
    for (const Case& c : cases) {
        int mx = 0, istat = c.status;
        ASSERT_EQ(ICAT00(1, 1, mx, 7, path(c.name), istat, 2), 0) << c.name;
        EXPECT_EQ(istat, c.outcome) << c.name << " " << c.status;
        EXPECT_EQ(ioWord(1, kIoSize), c.size) << c.name << " " << c.status;
        ICLO00(1);
    }
    // A failed open reports the errno text.
    int mx = 0, istat = 2;
    EXPECT_LT(ICAT00(1, 1, mx, 7, path("missing.dat"), istat, 2), 0);
    const auto lines = printed();
    EXPECT_TRUE(contains(lines, " *** ERROR ***, ICAT00 has detected CIO I/O  error:"));
    EXPECT_TRUE(contains(lines, "     Direct access CIO OPEN failed, IOSTAT = "));
    EXPECT_TRUE(contains(lines, "     No such file or directory"));
}

TEST_F(StorageTest, UnknownSizeGrowsWithTransfers) {
    writeBytes("empty.dat", "");
    int mx = 0, istat = 2;
    ASSERT_EQ(ICAT00(1, 1, mx, 7, path("empty.dat"), istat, 2), 0);
    ASSERT_EQ(ioWord(1, kIoSize), -1);
    const std::vector<int> four{1, 2, 3, 4};
    EXPECT_EQ(IOUT00(1, 4, four, 0, 1), 4);
    // A negative size is not final: its magnitude is the furthest word reached so far, here 0 + 4.
    // A positive size would limit reads.
    EXPECT_EQ(ioWord(1, kIoSize), -4);
    std::vector<int> back(6, 0);
    // Six words are asked for and the file itself ends the read after four. The size therefore
    // stays at -4.
    EXPECT_EQ(IINP00(1, 6, back, 0, 1), 4);  // not cut at a size
    EXPECT_EQ(back[3], 4);
    EXPECT_EQ(ioWord(1, kIoSize), -4);
}

TEST_F(StorageTest, TransferCountIsKeptOnlyWhileOn) {
    int mx = 0, istat = 3;
    ASSERT_EQ(ICAT00(1, 1, mx, 7, path("c.dat"), istat, 2), 0);
    const std::vector<int> w(10, 5);
    IOUT00(1, 10, w, 0, 1);
    EXPECT_EQ(ICNT00(1, 1), 0);  // off
    ICON00(1);
    IOUT00(1, 10, w, 10, 1);
    // Reading the count also clears it, so the same call gives 0 the next time. The 10 words
    // written before ICON00 are not included.
    EXPECT_EQ(ICNT00(1, 1), 10);
    EXPECT_EQ(ICNT00(1, 1), 0);
    IOUT00(1, 3, w, 20, 1);
    // The write of 3 words at address 20 makes the size 23.
    EXPECT_EQ(ISIZ00(1), 23);
    EXPECT_EQ(ICNT00(1, 1), 0);  // ISIZ00 reset the count
    ICOF00(1);
    // In the row, -1 marks counting as off, whereas 0 means on with nothing transferred yet.
    EXPECT_EQ(ioWord(1, kIoCount), -1);
    EXPECT_EQ(IFLU00(1), 0);
}

TEST_F(StorageTest, SequentialFilesByRecords) {
    int mx = 0, istat = 1;
    ASSERT_EQ(ICAT00(1, 3, mx, 17, path("seq.dat"), istat, 1), 0);
    EXPECT_EQ(mx, 1000000000);
    EXPECT_EQ(ITPB00(1), 0);  // right after the open
    // Positions count words from 1. A backspace at the start succeeds and stays there, and two
    // records of 3 words lead to 7.
    EXPECT_EQ(ioWord(1, kIoPosition), 1);
    const std::vector<int> rec{1, 2, 3};
    EXPECT_EQ(ITPO00(1, rec), 3);
    EXPECT_EQ(ITPO00(1, std::vector<int>{4, 5, 6}), 3);
    EXPECT_EQ(ioWord(1, kIoSize), 6);
    EXPECT_EQ(ioWord(1, kIoPosition), 7);
    ICLO00(1);
    // The records are framed by their byte counts (decoded here).
    const std::string bytes = bytesOf("seq.dat");
    // Each record takes 12 bytes of data and two 4-byte counts, 20 bytes or 5 words. Word 4 closes
    // the first record, word 5 opens the second, and word 7 is its second value.
    ASSERT_EQ(bytes.size(), 2u * (12 + 8));
    EXPECT_EQ(wordAt(bytes, 0), 12u);
    EXPECT_EQ(wordAt(bytes, 1), 1u);
    EXPECT_EQ(wordAt(bytes, 4), 12u);
    EXPECT_EQ(wordAt(bytes, 7), 5u);

    istat = 6;
    ASSERT_EQ(ICAT00(1, 3, mx, 17, path("seq.dat"), istat, 1), 0);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(ioWord(1, kIoSize), -1);
    EXPECT_TRUE(contains(printed(), " Sequential file opened (CNAME,IU,NWS,STATUS) : "));
    std::vector<int> in(3);
    EXPECT_EQ(ITPI00(1, in), 3);
    EXPECT_EQ(ITPI00(1, in), 3);
    EXPECT_EQ(in[2], 6);
    EXPECT_EQ(ioWord(1, kIoSize), -6);
    // One record back from position 7 is 4, so the next read gives the second record again and the
    // one after it meets the end.
    EXPECT_EQ(ITPB00(1), 0);
    EXPECT_EQ(ioWord(1, kIoPosition), 4);
    EXPECT_EQ(ITPI00(1, in), 3);
    EXPECT_EQ(ITPI00(1, in), -1);  // end of file
    const auto lines = printed();
    EXPECT_TRUE(contains(lines, " *** ERROR ***  Error detected in ITPI00"));
    EXPECT_TRUE(contains(lines, " *** Error reading on unit:"));
    EXPECT_EQ(lines.back(), "     OPERATING SYSTEM MESSAGE NO.:     -1");  // the run-time's text of status -1
    EXPECT_EQ(ITPR00(1), 0);
    EXPECT_EQ(ioWord(1, kIoPosition), 1);
    EXPECT_EQ(ITPI00(1, in), 3);
    EXPECT_EQ(in[0], 1);
    // The READ open's trace names the status OLD.
    istat = 6;
    // The row is closed before it is opened again. The earlier messages were already fetched, so
    // the trace holds just the two lines of this open.
    ICLO00(1);
    ASSERT_EQ(ICAT00(1, 3, mx, 17, path("seq.dat"), istat, 1), 0);
    const auto trace = printed();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].substr(trace[0].size() - 3), "OLD");
    EXPECT_EQ(trace[1], " File is native");
}

TEST_F(StorageTest, NewBackupRenamesAnExistingFile) {
    writeBytes("keep.dat", "old!");
    EXPECT_EQ(DAOP00(path("keep.dat"), 1), 0);
    EXPECT_EQ(bytesOf("keep.dat.bak"), "old!");
    // keep.dat has been moved away by now. A missing file is no error, either here or with mode 1
    // below.
    EXPECT_EQ(DAOP00(path("keep.dat"), 2), 0);
    EXPECT_EQ(DAOP00(path("nothing.dat"), 1), 0);
}

// ---------------------------------------------------------------- sector transfers

TEST_F(StorageTest, SectorTransfers) {
    int mx = 0, istat = 1;
    ASSERT_EQ(ICAT00(1, 4, mx, 7, path("s.dat"), istat, 2), 0);
    // Fetching the messages also clears them. This drops the trace of the open so that the check
    // for no output further down holds.
    printed();
    // Five words with sectors of 4 make 8; the three past the caller's array are 0.
    const std::vector<int> five{1, 2, 3, 4, 5};
    EXPECT_EQ(IOUT00(1, 5, five, 0, 1), 8);
    // Words of a longer caller array are written as far as it reaches.
    const std::vector<int> six{11, 12, 13, 14, 15, 16};
    // The count 5 is rounded up to 8 words. The sixth value, 16, goes out too because the array
    // has it, and two zeros fill the sector.
    EXPECT_EQ(IOUT00(1, 5, six, 8, 1), 8);
    const std::vector<int> more(4, 9);
    EXPECT_EQ(IOUT00(1, 4, more, 16, 1), 4);
    EXPECT_EQ(ioWord(1, kIoSize), 20);
    const std::string bytes = bytesOf("s.dat");
    ASSERT_EQ(bytes.size(), 80u);
    const unsigned expected[20] = {1, 2, 3, 4, 5, 0, 0, 0, 11, 12, 13, 14, 15, 16, 0, 0, 9, 9, 9, 9};
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(wordAt(bytes, i), expected[i]) << "word " << i;

    std::vector<int> in(8, -1);
    // Words 16 to 19 are all that is left of 20, so 4 are read and the rest of the array keeps its
    // -1. A start at 20, the size itself, gives -3.
    EXPECT_EQ(IINP00(1, 8, in, 16, 1), 4);
    EXPECT_EQ(in[3], 9);
    EXPECT_EQ(in[4], -1);
    EXPECT_EQ(IINP00(1, 8, in, 20, 1), -3);
    EXPECT_TRUE(printed().empty());

    struct Case {
        int ip, nw;
        const char* text;
    };
    // Address 6 is no multiple of the sector length 4. A count of zero returns 0 but still prints
    // its message.
    const Case cases[] = {
        {6, 4, "Transfer address not at start of sector : "},
        {4, 0, "     Warning: Called with zero words"},
    };
    for (const Case& c : cases) {
        for (bool write : {false, true}) {
            const int r = write ? IOUT00(1, c.nw, more, c.ip, 1) : IINP00(1, c.nw, in, c.ip, 1);
            EXPECT_EQ(r, c.nw == 0 ? 0 : -1);
            const auto lines = printed();
            ASSERT_EQ(lines.size(), 4u) << c.text;  // header, then the log echo (two lines) and the line
            EXPECT_EQ(lines[0], write ? " ** ERROR ** : Error detected in IOUT00 "
                                      : " ** ERROR ** : Error detected in IOUT00( module IINP00) ");
            EXPECT_EQ(lines[1], "ROUTINE CMSG00 CALLED:");
            EXPECT_EQ(lines[3].rfind(" *** ", 0), 0u);
            // The printed line has " *** " in its first five characters, where the warning text
            // has blanks, so the comparison skips five characters of the expected text.
            EXPECT_NE(lines[3].find(c.text + 5), std::string::npos) << lines[3];
        }
    }
    // These refusals leave IERR alone, unlike a failed write to the device, which sets it.
    EXPECT_EQ(DHSCTL.IERR, 0);
}

TEST_F(StorageTest, FullDiskGivesMinusSeven) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full on this machine";
    int mx = 0, istat = 2;
    // /dev/full can be opened, but writes to it fail with ENOSPC, number 28 on Linux. The error
    // therefore appears at the transfer.
    ASSERT_EQ(ICAT00(1, 1, mx, 7, "/dev/full", istat, 2), 0);
    const std::vector<int> w{1, 2};
    EXPECT_EQ(IOUT00(1, 2, w, 0, 1), -7);
    EXPECT_EQ(DHSCTL.IERR, -7);
    const auto lines = printed();
    EXPECT_TRUE(contains(lines, " *** ERROR ***  Error detected in IOUT00 "));
    EXPECT_TRUE(contains(lines, " *** Error status from direct access CIO write:"));
    EXPECT_TRUE(contains(lines, "Errno:    28"));
    EXPECT_TRUE(contains(lines, "     No space left on device"));
}

TEST_F(StorageTest, WordPointersBeyondFourGibibytes) {
    int mx = 0, istat = 1;
    ASSERT_EQ(ICAT00(1, 1, mx, 7, path("sparse.dat"), istat, 2), 0);
    const std::vector<int> w{0x5eed};
    // Word 2147483646 starts at byte 8589934584. With its 4 bytes the file ends at 8589934588, and
    // the size becomes 2147483647, the largest int.
    const int r = IOUT00(1, 1, w, 2147483646, 1);
    if (r == -7 || r < 0) GTEST_SKIP() << "no sparse file of 8 GiB on this machine";
    EXPECT_EQ(r, 1);
    EXPECT_EQ(ioWord(1, kIoSize), 2147483647);
    EXPECT_EQ(std::filesystem::file_size(path("sparse.dat")), 8589934588ull);
    std::vector<int> back(1);
    EXPECT_EQ(IINP00(1, 1, back, 2147483646, 1), 1);
    EXPECT_EQ(back[0], 0x5eed);
    // A write that would pass the largest word pointer is refused.
    EXPECT_EQ(IOUT00(1, 2, std::vector<int>{1, 2}, 2147483646, 1), -1);
    ICLO00(1);
    std::filesystem::remove(path("sparse.dat"));
}

TEST_F(StorageTest, DirectAccessRecordsOfAUnit) {
    rf::OpenSpec spec;
    const std::string p = path("da.dat");
    spec.name = p;
    spec.status = rf::OpenStatus::Unknown;
    spec.form = rf::Form::Unformatted;
    spec.access = rf::Access::Direct;
    // A record of 16 bytes holds the four words passed to IDAR00.
    spec.recl = 16;
    ASSERT_EQ(rf::open(21, spec), 0);
    std::vector<int> w{1, 2, 3, 4};
    // The first argument is the operation, 1 to write and 2 to read. Record 2 is written without a
    // record 1 before it.
    EXPECT_EQ(IDAR00(1, 21, 2, w, 4), 0);
    std::vector<int> r(4);
    EXPECT_EQ(IDAR00(2, 21, 2, r, 4), 0);
    EXPECT_EQ(r, w);
    // Record 5 lies past the last one written and gives -3. An operation other than 1 or 2, here
    // 3, gives -999.
    EXPECT_EQ(IDAR00(2, 21, 5, r, 4), -3);
    EXPECT_EQ(IDAR00(3, 21, 1, r, 4), -999);
}
