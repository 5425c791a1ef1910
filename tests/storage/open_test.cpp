// Opening the system, CD-arrays and their paging, the flush, allocation accounts and
// the allocation and release of areas, packed texts.
#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "storage/alloc.h"
#include "storage/cdarray.h"
#include "storage/cio/catalog.h"
#include "storage/cio/cioprim.h"
#include "storage/cio/transfer.h"
#include "storage/mdfile.h"
#include "storage/msglog.h"
#include "storage/open.h"
#include "storage/pool.h"
#include "storage/textpack.h"
#include "storage_fixture.h"

using namespace osk;
using namespace osk::pool;
using storagetest::StorageTest;
using storagetest::wordOf;

namespace {

// Shared helpers for tests that open the whole system. They go through the public routines, so a
// failing helper call shows up in DHSCTL.IERR and not in a return value.
class OpenTest : public StorageTest {
protected:
    // OPEN00 as the toolkit calls it (block sizes and units may differ).
    int open(std::vector<int> mnws = {1, 1}, std::vector<int> units = {13, 14}, int ncda = 50,
             std::vector<int> mcdfu = {11, 12}) {
        // With 0 the buffer size is left to OPEN00; a caller's own value is tried in
        // OpenChecksThePlan.
        int nwr = 0;
        const int st = OPEN00(ncda, static_cast<int>(mnws.size()), 0, nwr, {}, mnws, mcdfu, units, {});
        // Fetching the opening report here keeps it out of the printed() calls that the tests make
        // later.
        lines_ = printed();
        return st;
    }
    // The pointer is a copy, so the caller's position does not move when MARI02 advances it. The
    // result starts as zeros.
    std::vector<int> words(int file, int ipt, int n) {
        std::vector<int> w(static_cast<std::size_t>(n));
        MARI02(file, ipt, n, w);
        return w;
    }
    // Account k of MD-file k lies in CD-array 10 from element 10k + 1, so account(1, 5) is element
    // 15. The tests below use word 1 as the state, 2 as the place to save to, 3 as the start of
    // the current free area, 5 as the first word never handed out (IPL1) and 6 as the limit.
    static int account(int k, int w) { return ICDR00(10, 10 * k + w); }
    static void setAccount(int k, int w, int v) {
        int ip = 10 * k + w;
        NCDW01(10, ip, 1, std::span<const int>(&v, 1));
    }
    std::vector<std::string> lines_;
};

}  // namespace

// ---------------------------------------------------------------- opening

TEST_F(OpenTest, ToolkitOpenLaysOutFilesPoolAndAccounts) {
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(lines_.at(0), "1    CONTROL INFORMATION FROM KELDOR DATA HANDLING SYSTEM.");
    EXPECT_EQ(lines_.at(1), "     " + std::string(53, '*'));
    EXPECT_EQ(lines_.at(3), "     Subroutine library version : KELDOR 8.4-02 /16-MAR-2011/DP");
    EXPECT_EQ(DHSCTL.NBUF, 968);
    // The table header lies two words after INDU.
    EXPECT_EQ(DHSCTL.IXHASH, 279);  // INDU 277 after two MD rows, two CD rows and 200 descriptor words
    EXPECT_EQ(slots(), 2909);
    // The first buffer comes after the header of 5 words and the slots: 279 + 5 + 2909 = 3193.
    EXPECT_EQ(POOLST.firstMain, 3193);
    // Rows are 19 words apart: the MD-files have 19 and 38, the two CD rows 57 and 76.
    EXPECT_EQ(CDSTOR.masterRow, 57);
    EXPECT_EQ(CDSTOR.cdRow, 76);
    // Element 10 tells where the table of first free elements starts, here 31, with one entry per
    // CD-array. Element 40 is thus the entry of array 10 itself: 3064 is the element after three
    // full records of 1021.
    EXPECT_EQ(ICDR00(10, 10), 31);
    EXPECT_EQ(ICDR00(10, 40), 3064);
    EXPECT_EQ(DHSCTL.NCDF, 2);

    // The first word of a key is 256 times its characters plus its words: 8 * 256 + 3 = 2051. The
    // fourth word counts itself and what follows, so the blocks take 3 + 6, 3 + 11 and 3 + 5
    // words, 31 in all. Words 14 to 23 are a copy of the ten account words. Word 5 stays 0 until a
    // flush stores the length there.
    const std::vector<int> expected = {
        2051, wordOf("SCRA"), wordOf("TCH "), 6, 0, 1001, 1, 0, 0,                              // SCRATCH
        2051, wordOf("ALLO"), wordOf("CATE"), 11, 1, 0, 0, 0, 1025, 2147483641, 1025, 1022, 0, 0,  // ALLOCATE
        2051, wordOf("IEND"), wordOf("    "), 5, 0, 0, 0, 0,                                   // IEND
    };
    EXPECT_EQ(rowWord(19, kRowMrc), 31);
    EXPECT_EQ(words(1, 1, 31), expected);
    // The same account word is 1022 in file 1, so the two values lie one record of 1021 elements
    // apart.
    EXPECT_EQ(words(2, 21, 1)[0], 2043);
    EXPECT_EQ(DHSCTL.IERR, 0);
    HCHK02();
    EXPECT_TRUE(contains(printed(), "     Free Buffers      "));
    EXPECT_EQ(DHSCTL.IERR, 0);
}

TEST_F(OpenTest, OpenChecksThePlan) {
    struct Case {
        const char* what;
        int ncda;
        std::vector<int> mnws, units, mcdfu;
        int ierr;
    };
    const std::vector<int> two{1, 1};
    // Nine CD-arrays are too few because the accounts need array 10. The codes tell the checks
    // apart, so a row must break one rule only.
    const Case cases[] = {
        {"26 MD-files", 50, std::vector<int>(26, 1), std::vector<int>(26, 13), {11, 12}, -3},
        {"9 CD-arrays with units", 9, two, {13, 14}, {11, 12}, -2},
        {"201 CD-arrays", 201, two, {13, 14}, {11, 12}, -2},
        {"negative CD unit", 50, two, {13, 14}, {11, -1}, -8},
        {"a block size of 0", 50, {1, 0}, {13, 14}, {11, 12}, -1},
    };
    for (const Case& c : cases) {
        resetRunState();
        openPrint();
        EXPECT_EQ(open(c.mnws, c.units, c.ncda, c.mcdfu), c.ierr) << c.what;
        EXPECT_TRUE(contains(lines_, " *** ERROR RETURN FROM OPEN00 ***")) << c.what;
        // The other mistakes are found before a file is opened. The block size of 0 belongs to the
        // second file, so no such demand is made for it.
        if (c.ierr != -1) {
            EXPECT_FALSE(contains(lines_, " Direct file opened: ")) << c.what;
        }
    }
    // A buffer size as large as the table.
    resetRunState();
    openPrint();
    int nwr = 1000000;
    std::vector<int> mnws{1}, units{13}, mcdfu{11, 12};
    EXPECT_EQ(OPEN00(50, 1, 0, nwr, {}, mnws, mcdfu, units, {}), -5);
    // SAVE-files: sector sizes up to 3694 with the default integer work area.
    for (int sector : {3695, 3694}) {
        resetRunState();
        openPrint();
        // Set back to 0, because the case before it left a buffer size of 1000000 in the variable.
        nwr = 0;
        std::vector<int> mnwsr{sector}, msfu{-15};
        EXPECT_EQ(OPEN00(0, 0, 1, nwr, mnwsr, {}, {}, {}, msfu), sector == 3695 ? -6 : 0) << sector;
        const auto lines = printed();
        if (sector == 3694) {
            EXPECT_TRUE(contains(lines, "SAVE-FILE   1 OPENED ON UNIT -15 WITH INDEX       1"));
        }
    }
}

TEST_F(OpenTest, WithoutCdFilesRoomIsKeptAndNoAccountsOpened) {
    ASSERT_EQ(open({1, 1}, {13, 0}, 50, {11, 0}), 0);
    EXPECT_EQ(DHSCTL.NCDF, 0);
    // 39 is the word after two MD rows of 19; two CD rows, four descriptor words per array and the
    // step of 2 follow. The sum is 279, the same as with CD files, so the room is kept although
    // none are open.
    EXPECT_EQ(DHSCTL.IXHASH, 39 + 38 + 4 * 50 + 2);
    EXPECT_FALSE(contains(lines_, "ALLOCATION ACCOUNT"));
    EXPECT_TRUE(contains(lines_, "MD-FILE   2 RESERVED IO PACKET WITH INDEX      20"));
    // The key table head without an account.
    EXPECT_EQ(words(1, 10, 3), (std::vector<int>{2051, wordOf("IEND"), wordOf("    ")}));
    int ipt = 1;
    std::vector<int> w(1);
    MARI02(2, ipt, 1, w);  // the reserved file holds nothing
    EXPECT_EQ(DHSCTL.IERR, -3);
}

// ---------------------------------------------------------------- CD-arrays

TEST_F(OpenTest, CdArrayElementsAndAreas) {
    ASSERT_EQ(open(), 0);
    std::vector<int> four{1, 2, 3, 4};
    int ip = 1;
    NCDW01(5, ip, 4, four);
    EXPECT_EQ(ip, 5);
    EXPECT_EQ(ICDR00(5, 4), 4);
    // A single element past the written range gives 0 together with the error, so the value alone
    // does not tell it from a stored 0.
    EXPECT_EQ(ICDR00(5, 5), 0);
    EXPECT_EQ(DHSCTL.IERR, -3);
    EXPECT_TRUE(contains(printed(), " *** ERROR RETURN FROM ICDR00 ***"));
    // Cleared by hand, here and below, so that the next check of IERR speaks for its own call.
    DHSCTL.IERR = 0;
    // The same IP variable reads on from the end of the written range.
    std::vector<int> back(4);
    // The variable stands at 5 after the write, so this asks for elements 5 to 8.
    NCDR01(5, ip, 4, back);
    EXPECT_EQ(DHSCTL.IERR, -3);
    EXPECT_TRUE(contains(printed(), " *** Attempt to read outside written data."));
    DHSCTL.IERR = 0;

    EXPECT_EQ(IACD03(7, 100), 1);
    EXPECT_EQ(IACD03(7, 100), 101);
    // The entry of array 7 is the seventh of the table, hence the offset of 6.
    const int table = ICDR00(10, 10);
    RECD03(7, 1, 100);  // not the topmost area: nothing changes
    EXPECT_EQ(ICDR00(10, table + 6), 201);
    RECD03(7, 101, 100);
    EXPECT_EQ(ICDR00(10, table + 6), 101);
    // The first free element is 101 again by now, so an area from 101 to 300 was never handed out.
    RECD03(7, 101, 200);
    EXPECT_EQ(DHSCTL.IERR, -3);
    EXPECT_TRUE(contains(printed(), "FIRST FREE ELEMENT IN CD-ARRAY:       101"));
    DHSCTL.IERR = 0;

    // CDAC01 writes in pieces of 300.
    DHSCTL.IPSWCD = 2;
    CDAC01(8, 1, 650, 9);
    DHSCTL.IPSWCD = 0;
    // The trace lines of NCDW01 are cut down to their word counts: 650 must appear as 300, 300 and
    // 50.
    std::vector<std::string> writes;
    for (const auto& l : printed())
        if (l.rfind("ENTERING NCDW01", 0) == 0) writes.push_back(l.substr(l.find("NW=")));
    EXPECT_EQ(writes, (std::vector<std::string>{"NW=       300", "NW=       300", "NW=        50"}));
    EXPECT_EQ(ICDR00(8, 650), 9);

    // 1500 elements fill one record (1021 elements) and part of a second.
    const int before = CDSTOR.cdRecords;
    std::vector<int> many(1500);
    for (int i = 0; i < 1500; ++i) many[static_cast<std::size_t>(i)] = 7000 + i;
    ip = 1;
    NCDW01(9, ip, 1500, many);
    EXPECT_EQ(CDSTOR.cdRecords - before, 2);
    std::vector<int> got(1500);
    // The write has moved the variable to 1501, so it must go back to 1 before the read.
    ip = 1;
    NCDR01(9, ip, 1500, got);
    EXPECT_EQ(got, many);
    EXPECT_EQ(DHSCTL.IERR, 0);
}

TEST_F(OpenTest, CdRecordsAreCreatedInTurnAndLinked) {
    ASSERT_EQ(open(), 0);
    const int master = CDSTOR.masterRow;
    const int cdrow = CDSTOR.cdRow;
    const int first = CDSTOR.cdRecords;
    // Records take 1024 words: three link words and 1021 elements. Counting starts after the
    // records that the opening itself made.
    const long long base = static_cast<long long>(first) * 1024;
    // Element 1022 lies in record 1, whose first element is 1022.
    int ip = 1022;
    NCDW01(20, ip, 1, std::vector<int>{5});
    EXPECT_EQ(DHSCTL.A(POOLST.LAD + 3), 1022);
    // Record 0 has to be created as well, although only record 1 receives a value.
    EXPECT_EQ(CDSTOR.cdRecords - first, 2);
    // Element 3000 of an array with one record creates records 1 and 2, linked both ways.
    ip = 1;
    NCDW01(21, ip, 1, std::vector<int>{1});
    ip = 3000;
    NCDW01(21, ip, 1, std::vector<int>{3000});
    // Two records from array 20, one for element 1 of array 21 and two more for element 3000,
    // since (3000 - 1) / 1021 gives record 2.
    EXPECT_EQ(CDSTOR.cdRecords - first, 5);
    auto read = [](int row, long long p, int n) {
        std::vector<int> w(static_cast<std::size_t>(n));
        // A copy goes in because IBRD02 takes the pointer by reference, while the caller passes
        // plain expressions.
        long long q = p;
        EXPECT_EQ(IBRD02(row, n, w.data(), q), n);
        return w;
    };
    // The directory of array 21 (master block 21, entries from word 4).
    const std::vector<int> dir = read(master, 20LL * 1024 + 1, 6);
    const int r0 = dir[3], r1 = dir[4], r2 = dir[5];
    // Array 20 took the first two new records, so the first one of array 21 is the third.
    EXPECT_EQ(r0, base + 2 * 1024 + 1);
    // A record starts with its first element number, then the address of the record before and of
    // the one after, with 0 at either end of the chain. The first elements are 1, 1 + 1021 and 1 +
    // 2 * 1021.
    EXPECT_EQ(read(cdrow, r0, 3), (std::vector<int>{1, 0, r1}));
    EXPECT_EQ(read(cdrow, r1, 3), (std::vector<int>{1022, r0, r2}));
    EXPECT_EQ(read(cdrow, r2, 3), (std::vector<int>{2043, r1, 0}));
    EXPECT_EQ(ICDR00(21, 3000), 3000);
    // Element 2999 was never written but lies below the highest written one, so it reads as 0
    // without being refused.
    EXPECT_EQ(ICDR00(21, 2999), 0);
}

TEST_F(OpenTest, CdArraysThroughASmallPool) {
    // The table length must be cut before the opening, which divides it into buffers.
    DHSCTL.LENGT = 40000;  // about 35 buffers for several arrays and the files
    ASSERT_EQ(open(), 0);
    // A plain copy of arrays 11 to 15, indexed by element number from 1. It starts as zeros
    // because gaps below the highest written element must read as 0.
    std::vector<std::vector<int>> model(5, std::vector<int>(8001, 0));
    std::vector<int> top(5, 0);
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    std::vector<int> buf(600);
    int failures = 0;
    for (int op = 0; op < 20000 && failures == 0; ++op) {
        const int a = 11 + static_cast<int>(rng() % 5);
        auto& mem = model[static_cast<std::size_t>(a - 11)];
        int& hi = top[static_cast<std::size_t>(a - 11)];
        const int n = 1 + static_cast<int>(rng() % 600);
        // A read needs at least n written elements; until then the step is a write, and later the
        // choice is even.
        if (hi < n || rng() % 2 == 0) {
            // The start is at most 7400 and the length at most 600, so a write ends at 7999 or
            // below, inside the copy.
            const int ip0 = 1 + static_cast<int>(rng() % (8000 - 600));
            for (int i = 0; i < n; ++i) buf[static_cast<std::size_t>(i)] = static_cast<int>(rng());
            int ip = ip0;
            NCDW01(a, ip, n, std::span<const int>(buf.data(), static_cast<std::size_t>(n)));
            std::copy_n(buf.begin(), n, mem.begin() + ip0);
            hi = std::max(hi, ip0 + n - 1);
            if (DHSCTL.IERR != 0 || ip != ip0 + n) ++failures;
        } else {
            // The range ends at or below the highest written element, so a refusal here counts as
            // a failure.
            const int ip0 = 1 + static_cast<int>(rng() % static_cast<unsigned>(hi - n + 1));
            int ip = ip0;
            NCDR01(a, ip, n, std::span<int>(buf.data(), static_cast<std::size_t>(n)));
            if (DHSCTL.IERR != 0 || !std::equal(buf.begin(), buf.begin() + n, mem.begin() + ip0)) ++failures;
        }
    }
    EXPECT_EQ(failures, 0);
    // After thousands of exchanges of buffers the hashing table and chains must still agree.
    HCHK02();
    printed();
    EXPECT_EQ(DHSCTL.IERR, 0);
}

// ---------------------------------------------------------------- flush

TEST_F(OpenTest, FlushPutsTheLengthAndEveryBufferOnDisk) {
    ASSERT_EQ(open(), 0);
    std::vector<int> data(3000);
    for (int i = 0; i < 3000; ++i) data[static_cast<std::size_t>(i)] = 100000 + i;
    int ipt = 2001;
    MAWI02(1, ipt, 3000, data);
    const int mrc = rowWord(19, kRowMrc);
    ASSERT_EQ(mrc, 5000);
    // The flush first has to bring the length word of the header up to date, so that block is
    // written along with the data.
    FLSH02(1);
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(words(1, 5, 1)[0], mrc);
    for (int p = next(19); p != 19; p = next(p)) EXPECT_LT(owner(p), 0);  // every buffer clean
    // The file itself, read past the pool.
    std::vector<int> disk(static_cast<std::size_t>(mrc));
    int err = 0, done = 0;
    // The direct read uses a word address that counts from 0, while the pool routines count words
    // from 1.
    cio_rdwr(ioWord(1, kIoHandle), 2, 0, mrc, disk, err, done);
    ASSERT_EQ(done, mrc);
    // 5000 words need five blocks of 1024.
    EXPECT_EQ(ISIZ00(1), 5120);  // whole blocks
    EXPECT_EQ(words(1, 1, mrc), disk);
    // A flush of a clean file writes only the block of the header (the account of
    // state 1 is not saved).
    ICON00(1);
    // The length is stored again even if nothing changed, which costs one block of 1024 words in
    // the count started above.
    FLSH02(1);
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(ICNT00(1, 1), 1024);
}

TEST_F(OpenTest, FlushOfASecondVersionHeaderAndAccount) {
    ASSERT_EQ(open(), 0);
    // A header of version 2: key, LK 7, the length, two words, version 2, two length words.
    std::array<int, 3> key{};
    int nchar = 0, nwords = 0;
    TXPK73("KELDOR", nchar, key, nwords);
    // The 99 and the two 77s are marks: they show which length words the flush replaces.
    std::vector<int> head{key[0], key[1], key[2], 7, 99, 0, 2, 77, 77};
    int ipt = 1;
    MAWI02(1, ipt, 9, head);
    setAccount(1, 1, 2);    // state 2: the flush saves the account
    setAccount(1, 2, 500);  // at word 500
    // Word 600 lies beyond the 20 words saved from 500 on, so the saved account does not change
    // the length to expect.
    ipt = 600;
    MAWI02(1, ipt, 1, std::vector<int>{1});
    FLSH02(1);
    EXPECT_EQ(DHSCTL.IERR, 0);
    // In version 2 the length goes to words 8 and 9, as 600 and 0. Word 5, which takes it in the
    // first version, keeps its 99.
    EXPECT_EQ(words(1, 1, 9), (std::vector<int>{key[0], key[1], key[2], 7, 99, 0, 2, 600, 0}));
    std::vector<int> saved = words(1, 500, 20);
    // The first ten saved words are the account, so index 0 is the state and index 4 the first
    // free word; the other ten are filled with 0.
    EXPECT_EQ(saved[0], 2);
    EXPECT_EQ(saved[4], 1025);
    EXPECT_EQ(std::vector<int>(saved.begin() + 10, saved.end()), std::vector<int>(10, 0));
}

// ---------------------------------------------------------------- allocation

TEST_F(OpenTest, ToolkitFilesAllocateWordByWord) {
    ASSERT_EQ(open(), 0);
    int f = 1;
    // With a block size of 1 the areas touch: 1025 + 100 = 1125 and 1125 + 200 = 1325.
    EXPECT_EQ(IAMS03(f, 100), 1025);
    EXPECT_EQ(IAMS03(f, 200), 1125);
    EXPECT_EQ(IAMS03(f, 300), 1325);
    REMS03(1, 1125, 200);
    EXPECT_EQ(DHSCTL.IERR, 0);
    // The area at 1325 is still in use, so this request is met from the gap left by the release.
    EXPECT_EQ(IAMS03(f, 50), 1125);
    EXPECT_EQ(DHSCTL.IERR, 0);
}

TEST_F(OpenTest, AllocationInWholeBlocks) {
    ASSERT_EQ(open({1024, 1024}), 0);
    int f = 1;
    EXPECT_EQ(IAMS03(f, 1), 1025);
    EXPECT_EQ(IAMS03(f, 1), 2049);  // a whole block each
    // Releasing the area that ends at IPL1 lowers it; the same pointer comes back.
    REMS03(1, 2049, 1);
    EXPECT_EQ(account(1, 5), 2049);
    EXPECT_EQ(IAMS03(f, 1), 2049);
    // Six blocks; free 2049-4096 as one listed area and 5121 as the current one.
    for (int i = 0; i < 4; ++i) IAMS03(f, 1);
    // Six blocks are taken from 1025 on: 1025 + 6 * 1024 = 7169.
    EXPECT_EQ(account(1, 5), 7169);
    // The first two released blocks are neighbours and must join into one area of 2048 words. The
    // one at 5121 stays apart, because the block at 4097 is still in use.
    REMS03(1, 2049, 1);
    REMS03(1, 3073, 1);
    REMS03(1, 5121, 1);
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(account(1, 3), 5121);
    // Two blocks do not fit the current area: the list's first fit takes them.
    EXPECT_EQ(IAMS03(f, 2048), 2049);
    EXPECT_EQ(IAMS03(f, 1), 5121);

    // A release that starts inside a block is refused.
    REMS03(1, 1035, 1);
    EXPECT_EQ(DHSCTL.IERR, -2);
    printed();
    DHSCTL.IERR = 0;
    // The same area twice.
    REMS03(1, 6145, 1);
    EXPECT_EQ(DHSCTL.IERR, 0);
    REMS03(1, 6145, 1);
    EXPECT_EQ(DHSCTL.IERR, 1);
    EXPECT_TRUE(contains(printed(), "Attempt to release area that was not allocated."));
    DHSCTL.IERR = 0;

    // More than the limit allows.
    EXPECT_EQ(IAMS03(f, 2147480000), 0);
    EXPECT_EQ(DHSCTL.IERR, -3);
    const auto lines = printed();
    EXPECT_TRUE(contains(lines, " *** Error in DHS file area allocation."));
    EXPECT_TRUE(contains(lines, "     allocation limit          2147483641 corresponding to         8GByte file size."));
    EXPECT_TRUE(contains(lines, "     Largest integer pointer is  2147483647 on the current version."));
}

TEST_F(OpenTest, SpreadingOverFilesOfTheSameLayout) {
    for (bool sameLayout : {true, false}) {
        resetRunState();
        openPrint();
        ASSERT_EQ(open({1024, sameLayout ? 1024 : 1}), 0);
        setAccount(1, 6, 10241);  // ten blocks: 80 % ends at 8192
        setAccount(2, 6, 10241);
        // A file number of -1 leaves the choice to IAMS03, which returns the chosen file in the
        // same variable. It must be set to -1 again before each call, or the next one would ask
        // for that file by number.
        int f = -1;
        for (int i = 0; i < 6; ++i) {
            f = -1;
            EXPECT_EQ(IAMS03(f, 1), 1025 + 1024 * i);
            EXPECT_EQ(f, 1);
        }
        f = -1;
        // Six blocks reach word 7168. The seventh would use up the 80 % and so already counts as
        // beyond it: it goes to file 2 if the layouts match, and otherwise stays in file 1 with
        // code 3.
        const int p = IAMS03(f, 1);
        if (sameLayout) {
            EXPECT_EQ(f, 2);
            EXPECT_EQ(p, 1025);
            EXPECT_EQ(DHSCTL.IERR, 0);
        } else {
            EXPECT_EQ(f, 1);
            EXPECT_EQ(p, 7169);  // from the last 20 %
            EXPECT_EQ(DHSCTL.IERR, 3);
            f = -1;
            EXPECT_EQ(IAMS03(f, 1), 8193);
            EXPECT_EQ(DHSCTL.IERR, 3);
            int warnings = 0;
            for (const auto& l : printed())
                if (l.find("Remaining space in MD-file    -1 is small.") != std::string::npos) ++warnings;
            // Code 3 comes back on both late calls, but the warning is printed once.
            EXPECT_EQ(warnings, 1);
        }
    }
}

TEST_F(OpenTest, AllocationInAFileThatIsNotOpen) {
    // Unit 0 reserves the row of file 2 without opening it.
    ASSERT_EQ(open({1, 1}, {13, 0}), 0);
    int f = 2;
    EXPECT_EQ(IAMS03(f, 10), 0);
    EXPECT_EQ(DHSCTL.IERR, -2);
    DHSCTL.IERR = 0;
    REMS03(2, 1025, 10);
    // Unlike the allocation, a release on such a file is only reported and sets no error.
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_TRUE(contains(printed(), "Attempt to release area on file that was not open."));
}

TEST_F(OpenTest, ReleaseGivesBackWhatWasReservedWithSeveralValuesAWord) {
    ASSERT_EQ(open({1024, 1024}), 0);
    int two = 2;
    IDHS00("NSPI", two, 1);
    int f = 1;
    // The pointer counts values, two to a word: file word 1025 starts at value 2 * 1024 + 1 =
    // 2049. The account counts file words, so two blocks take it from 1025 to 3073.
    const int p = IAMS03(f, 3000);  // 1500 file words: two blocks
    EXPECT_EQ(p, 2049);
    EXPECT_EQ(account(1, 5), 3073);
    // The release gets the pointer and length in values and has to convert both the same way, or
    // part of the two blocks would stay reserved.
    REMS03(1, p, 3000);
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(account(1, 5), 1025);
}

TEST_F(OpenTest, ReopenRefreshesHeaderWordTwoAndTheLimits) {
    ASSERT_EQ(open(), 0);
    int ip = 2;
    // Element 2 and the limit are spoilt on purpose, to show that ALRE03 sets them anew: 1024 - 3
    // link words = 1021 elements, and the largest size plus one as limit.
    NCDW01(10, ip, 1, std::vector<int>{0});
    setAccount(1, 6, 5);
    std::vector<int> units{13, 14}, kmax{2147483640, 2147483640};
    ALRE03(1024, units, kmax);
    EXPECT_EQ(ICDR00(10, 2), 1021);
    EXPECT_EQ(account(1, 6), 2147483641);
}

// ---------------------------------------------------------------- packed texts

TEST(PackedTexts, PackUnpackAndSwap) {
    // This test has no fixture, so it resets the shared state itself, here and at the end, where
    // the swap mark of file 3 must not reach later tests.
    osk::resetRunState();
    // Room for the longest text: one leading word and 80 characters at 4 a word.
    std::array<int, 21> buf{};
    int nchar = 0, nwords = 0;
    TXPK73("ABCDE", nchar, buf, nwords);
    // 5 characters and 3 words give 5 * 256 + 3 = 1283. The text itself is filled up with blanks
    // to whole words.
    EXPECT_EQ(buf[0], 1283);
    EXPECT_EQ(nwords, 3);
    EXPECT_EQ(std::memcmp(&buf[1], "ABCDE   ", 8), 0);
    FixedText<10> text;
    TXPK73(text, nchar, buf, nwords, 2);
    EXPECT_EQ(text.str(), "ABCDE");
    EXPECT_EQ(nchar, 5);

    TXPK73(std::string(90, 'x'), nchar, buf, nwords);
    EXPECT_EQ(nchar, 80);
    EXPECT_EQ(nwords, 21);

    // Nine characters would need 1 + 3 words, so a count of 2 contradicts itself and the text
    // comes back blank.
    buf[0] = 256 * 9 + 2;
    TXPK73(text, nchar, buf, nwords, 2);
    EXPECT_TRUE(text.isBlank());
    EXPECT_EQ(nchar, 0);

    // Packed afresh, because the leading word was overwritten above.
    TXPK73("ABCDE", nchar, buf, nwords);
    EXPECT_EQ(SWTX73(3, buf), 0);  // a native file
    // Marks file 3 as one with swapped bytes. Each text word is then turned round by itself, so
    // "ABCD" becomes "DCBA" and "E" with its three blanks ends in "E".
    ISWP00(1, 3);
    EXPECT_EQ(SWTX73(3, buf), 3);
    EXPECT_EQ(std::memcmp(&buf[1], "DCBA   E", 8), 0);
    osk::resetRunState();
}

TEST_F(OpenTest, FillingWordsOfAnMdFile) {
    ASSERT_EQ(open(), 0);
    int ip = 101;
    // The 2500 words go out as 1024, 1024 and 452.
    MDCI02(1, ip, 2500, 7);  // pieces of 1024 words and the rest
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(ip, 2601);
    EXPECT_EQ(rowWord(19, kRowMrc), 2600);
    // Reading starts one word early: word 100 was never written and must still be 0, which shows
    // the fill did not begin too soon.
    const std::vector<int> w = words(1, 100, 2501);
    EXPECT_EQ(w.front(), 0);
    EXPECT_EQ(std::count(w.begin() + 1, w.end(), 7), 2500);
    EXPECT_EQ(DHSCTL.IERR, 0);
    ip = 1;
    MDCI02(3, ip, 10, 7);  // no such file
    EXPECT_EQ(DHSCTL.IERR, -1);
    EXPECT_TRUE(contains(printed(), " *** ERROR RETURN FROM MDCI02 ***"));
}

TEST_F(OpenTest, SaveFilesOnWordAndSequentialUnits) {
    int nwr = 0;
    // The sign of the unit selects the kind: negative for a word-addressed file, positive for a
    // sequential one, and 0 for a row that is reserved but not opened.
    std::vector<int> mnwsr{100, 50, 10}, msfu{-15, 16, 0};
    ASSERT_EQ(OPEN00(0, 0, 3, nwr, mnwsr, {}, {}, {}, msfu), 0);
    const auto lines = printed();
    EXPECT_TRUE(contains(lines, "SAVE-FILE   1 OPENED ON UNIT -15 WITH INDEX       1 MAX LENGTH=  2147483640"));
    EXPECT_TRUE(contains(lines, "SAVE-FILE   2 OPENED ON UNIT  16 WITH INDEX      20 ON MAGNETIC TAPE WITH BLOCKSIZE="));
    EXPECT_TRUE(contains(lines, "SAVE-FILE   3 RESERVED IO PACKET WITH INDEX      39"));
    EXPECT_EQ(DHSCTL.NSF, 3);
    // The sequential one takes records of its sector size.
    std::vector<int> rec(50, 4);
    EXPECT_EQ(ITPO00(20, rec), 50);
    // Rewinds, so that the read below starts at the record just written.
    EXPECT_EQ(ITPR00(20), 0);
    std::vector<int> back(50);
    EXPECT_EQ(ITPI00(20, back), 50);
    EXPECT_EQ(back, rec);
    // The count covers both directions: 50 words out and 50 back in.
    EXPECT_EQ(ICNT00(20, 20), 100);  // counting is on for SAVE-files
}
