// The buffer pool, its hashing table and the MD-file word transfers.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frame/config.h"
#include "storage/cio/catalog.h"
#include "storage/mdfile.h"
#include "storage/msglog.h"
#include "storage/pool.h"
#include "storage_fixture.h"

using namespace osk;
using namespace osk::pool;
using storagetest::StorageTest;

namespace {

// The word the tests write at address a.
int pattern(int seed, long long a) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(seed) * 2654435761ULL +
                                                       static_cast<std::uint64_t>(a)));
}

std::vector<int> patterned(int seed, long long first, int n) {
    std::vector<int> w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) w[static_cast<std::size_t>(i)] = pattern(seed, first + i);
    return w;
}

class PoolTest : public StorageTest {
protected:
    // Opens MD-files with the given block sizes (units 11, 12, ...; 0 in units
    // reserves a packet) and lays out the pool, silently.
    void openPool(int lengt, int nwr, std::vector<int> mnws, std::vector<int> units = {}) {
        DHSCTL.IPSWMD = -1;
        DHSCTL.IPSWAL = -1;
        DHSCTL.LENGT = lengt;
        if (units.empty())
            for (std::size_t k = 0; k < mnws.size(); ++k) units.push_back(11 + static_cast<int>(k));
        kmax_.assign(mnws.size(), 0);
        MDOP00(static_cast<int>(mnws.size()), nwr, mnws, units, kmax_);
        ASSERT_EQ(DHSCTL.IERR, 0);
        BUOP01();
        ASSERT_EQ(DHSCTL.IERR, 0);
        printed();
    }
    static int mrc(int file) { return rowWord(kDhsRowLength * file, kRowMrc); }
    static int& kmax(int file) { return rowWord(kDhsRowLength * file, kRowKmax); }
    // HCHK02 without printing; IERR afterwards.
    int check() {
        HCHK02();
        printed();
        return DHSCTL.IERR;
    }
    std::vector<int> kmax_;
};

}  // namespace

// ---------------------------------------------------------------- layout

TEST_F(PoolTest, LayoutOfTheDefaultPool) {
    DHSCTL.IPSWAL = 0;
    DHSCTL.IPSWMD = -1;
    std::vector<int> mnws{1, 1}, units{11, 12}, km(2);
    MDOP00(2, 1024, mnws, units, km);
    ASSERT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(DHSCTL.INDU, 39);
    EXPECT_EQ(km, (std::vector<int>{2147483640, 2147483640}));
    EXPECT_EQ(rowWord(19, kRowCode), 1001);
    EXPECT_EQ(rowWord(38, kRowIndf), 20);
    BUOP01();
    ASSERT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(DHSCTL.NBUF, 968);
    EXPECT_EQ(DHSCTL.IXHASH, 41);
    EXPECT_EQ(slots(), 2909);  // m = 2905; 2907 = 3 x 969 is passed over
    EXPECT_EQ(POOLST.firstMain, 2955);
    const auto lines = printed();
    EXPECT_TRUE(contains(lines, " HASHING TABLE WITH     2909 ENTRIES AT INDEX      41"));
    EXPECT_TRUE(contains(lines, " BUFFER AREA=    997045 BUFFER SIZE=      1024 NUMBER OF BUFFERS=       968"));
    HCHK02();
    const auto check = printed();
    EXPECT_TRUE(contains(check, "     Hashing table size  2909"));
    EXPECT_TRUE(contains(check, "     Active entries         0"));
    EXPECT_TRUE(contains(check, "     Free Buffers         968"));
    EXPECT_EQ(DHSCTL.IERR, 0);
}

TEST_F(PoolTest, HashingTableSizeLiesAboveAPrimeM) {
    // B0 = (4400 - 42 - 199) / 1032 = 4, m = 13: the size is the next prime above it.
    openPool(4400, 1024, {1, 1});
    EXPECT_EQ(slots(), 17);
    EXPECT_EQ(DHSCTL.NBUF, (4400 - (39 + 17 + 5) - 199) / 1029);
}

TEST_F(PoolTest, TooSmallAreasAreRefused) {
    DHSCTL.IPSWMD = -1;
    DHSCTL.LENGT = 3000;
    std::vector<int> mnws{1}, units{11}, km(1);
    MDOP00(1, 1024, mnws, units, km);
    EXPECT_EQ(DHSCTL.IERR, -2);
    EXPECT_TRUE(contains(printed(), " *** ERROR RETURN FROM MDOP00 ***"));
    DHSCTL.IERR = 0;
    mnws[0] = 0;
    DHSCTL.LENGT = 100000;
    MDOP00(1, 1024, mnws, units, km);
    EXPECT_EQ(DHSCTL.IERR, -6);
}

// ---------------------------------------------------------------- MD-file transfers

TEST_F(PoolTest, ReadsAndWritesAtTheLimits) {
    openPool(100000, 1024, {1, 1, 1}, {11, 12, 0});
    const std::vector<int> ten = patterned(1, 1, 10);
    std::vector<int> in(10, -1);
    int ipt = 1;

    // Nothing to move: the pointer stays, also on a file that is not open.
    MARI02(3, ipt, 0, in);
    MAWT02(3, ipt, 0, ten);
    EXPECT_EQ(ipt, 1);
    EXPECT_EQ(DHSCTL.IERR, 0);

    struct Case {
        const char* what;
        int file, ipt, nw, ierr;
        const char* text;
    };
    const Case reads[] = {
        {"reserved file", 3, 1, 1, -3, "     Attempt to read outside written data."},
        {"bad file", 4, 1, 1, -2, "     Error in input argument."},
        {"bad pointer", 1, 0, 1, -2, "     Error in input argument."},
        {"negative count", 1, 1, -1, -2, "     Error in input argument."},
        {"more than the array holds", 1, 1, 11, -2, "     Error in input argument."},
    };
    for (const Case& c : reads) {
        int p = c.ipt;
        MARI02(c.file, p, c.nw, in);
        EXPECT_EQ(DHSCTL.IERR, c.ierr) << c.what;
        const auto lines = printed();
        EXPECT_TRUE(contains(lines, c.text)) << c.what;
        EXPECT_TRUE(contains(lines, " *** ERROR RETURN FROM MARI02 ***")) << c.what;
        DHSCTL.IERR = 0;
    }

    MAWI02(1, ipt, 10, ten);
    EXPECT_EQ(ipt, 11);
    EXPECT_EQ(mrc(1), 10);
    ipt = 1;
    MARI02(1, ipt, 10, in);
    EXPECT_EQ(ipt, 11);
    EXPECT_EQ(in, ten);
    // With MRC 8 the words 1 to 8 arrive, then the read fails.
    rowWord(19, kRowMrc) = 8;
    in.assign(10, -1);
    ipt = 1;
    MARI02(1, ipt, 10, in);
    EXPECT_EQ(DHSCTL.IERR, -3);
    EXPECT_EQ(ipt, 1);
    EXPECT_EQ(in[7], ten[7]);
    EXPECT_EQ(in[8], -1);
    printed();
    DHSCTL.IERR = 0;
    // A failed call leaves IERR, and every later call does nothing until it is cleared.
    EXPECT_EQ(MDIP02(4), 0);
    EXPECT_EQ(DHSCTL.IERR, -1);
    EXPECT_TRUE(contains(printed(), " *** ERROR RETURN FROM MDIP02 ***"));
    in.assign(10, -1);
    ipt = 1;
    MARI02(1, ipt, 5, in);
    EXPECT_EQ(in[0], -1);
    EXPECT_TRUE(printed().empty());
    DHSCTL.IERR = 0;
    EXPECT_EQ(MDIP02(1), 1);
    EXPECT_EQ(MDPR02(1), 1);
    EXPECT_EQ(NWSI02(1), 1);
    EXPECT_EQ(NWSI02(3), 0);

    // Writes at the file limit: MAWI02 refuses the whole, MAWS02 writes up to the limit.
    kmax(2) = 100;
    const std::vector<int> five = patterned(2, 97, 5);
    ipt = 97;
    MAWI02(2, ipt, 5, five);
    EXPECT_EQ(DHSCTL.IERR, -4);
    EXPECT_EQ(mrc(2), 0);
    EXPECT_TRUE(contains(printed(), "     Attempt to write outside file limit."));
    DHSCTL.IERR = 0;
    MAWS02(2, ipt, 5, five);
    EXPECT_EQ(DHSCTL.IERR, -4);
    EXPECT_EQ(mrc(2), 100);
    EXPECT_EQ(ipt, 97);
    printed();
    DHSCTL.IERR = 0;
    in.assign(4, 0);
    MARI02(2, ipt, 4, in);
    EXPECT_EQ(in, std::vector<int>(five.begin(), five.begin() + 4));

    // Files not open or protected against writing.
    const struct {
        int file, kmax, ierr;
        const char* text;
    } protect[] = {
        {3, 0, -218, "     File is not open. IFILE     3"},
        {2, -100, -219, "     File is protected against writing. IFILE=     2"},
    };
    for (const auto& c : protect) {
        kmax(c.file) = c.kmax;
        for (bool typed : {true, false}) {
            ipt = 1;
            if (typed)
                MAWT02(c.file, ipt, 5, five);
            else
                MAWS02(c.file, ipt, 5, five);
            EXPECT_EQ(DHSCTL.IERR, c.ierr) << c.file;
            const auto lines = printed();
            EXPECT_TRUE(contains(lines, c.text)) << c.file;
            DHSCTL.IERR = 0;
        }
    }
}

TEST_F(PoolTest, DirectFileInWholeSectors) {
    openPool(100000, 1024, {-256});
    const std::vector<int> words = patterned(3, 1, 600);
    int ipt = 1;
    MAWI02(1, ipt, 600, words);
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(ipt, 769);  // past the sector that holds word 600
    EXPECT_EQ(ISIZ00(1), 768);
    std::vector<int> in(10);
    ipt = 257;
    MARI02(1, ipt, 10, in);
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(ipt, 513);
    EXPECT_EQ(in, patterned(3, 257, 10));
    ipt = 258;
    MARI02(1, ipt, 10, in);
    EXPECT_EQ(DHSCTL.IERR, -5);
    EXPECT_TRUE(contains(printed(), "     Pointer is not a sector boundary on direct transfer."));
    DHSCTL.IERR = 0;

    // A transfer that fails leaves its count; the next one reports it and proceeds.
    rowWord(19, kRowMrc) = 1024;  // words the file does not hold
    std::vector<int> big(256);
    ipt = 769;
    MARI02(1, ipt, 256, big);
    EXPECT_EQ(DHSCTL.IERR, -6);
    EXPECT_EQ(rowWord(19, kRowNwtr), 256);
    printed();
    DHSCTL.IERR = 0;
    ipt = 1;
    MARI02(1, ipt, 10, in);
    EXPECT_EQ(DHSCTL.IERR, 0);
    const auto lines = printed();
    EXPECT_TRUE(contains(lines, " *** WARNING FROM MARI02 ***"));
    EXPECT_TRUE(contains(lines, " Incomplete asynchronous transfer from MD-file   1"));
    EXPECT_EQ(rowWord(19, kRowNwtr), 0);

    // With LMASY the transfer goes through a spare IO packet, given back afterwards.
    int one = 1;
    IDHS00("LMASY", one, 1);
    ipt = 769;
    MAWI02(1, ipt, 10, patterned(4, 769, 10));
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(ISIZ00(1), 1024);
    EXPECT_EQ(rowWord(19, kRowFirst), 19);  // no spare row left on the chain
    ipt = 769;
    MARI02(1, ipt, 10, in);
    EXPECT_EQ(in, patterned(4, 769, 10));
}

TEST_F(PoolTest, WordAddressesNearTheLargestPointer) {
    openPool(100000, 1024, {1});
    int off = 0;
    IDHS00("LZERO", off, 1);
    printed();
    const std::vector<int> words = patterned(5, 2147481601, 1024);
    int ipt = 2147481601;
    MAWI02(1, ipt, 1024, words);
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(ipt, 2147482625);
    std::vector<int> in(1024);
    ipt = 2147481601;
    MARI02(1, ipt, 1024, in);
    EXPECT_EQ(ipt, 2147482625);
    EXPECT_EQ(in, words);
    const int before = mrc(1);
    ipt = 2147483000;
    MAWI02(1, ipt, 1000, words);
    EXPECT_EQ(DHSCTL.IERR, -4);
    EXPECT_EQ(mrc(1), before);
    EXPECT_EQ(ipt, 2147483000);
}

// ---------------------------------------------------------------- the pool

TEST_F(PoolTest, ReadAcrossTwoBlocksLeavesBothAtTheTail) {
    openPool(100000, 1024, {1});
    int ipt = 1;
    MAWI02(1, ipt, 3000, patterned(6, 1, 3000));
    ipt = 1000;
    std::vector<int> in(101);
    MARI02(1, ipt, 101, in);
    EXPECT_EQ(in, patterned(6, 1000, 101));
    const int last = prev(19);
    const int before = prev(last);
    EXPECT_EQ(address(last), 1024);
    EXPECT_EQ(address(before), 0);
    EXPECT_GT(stamp(last), stamp(before));
}

TEST_F(PoolTest, LargeReadBypassesThePoolAndTakesChangedBuffers) {
    openPool(100000, 1024, {1});
    DHSCTL.IPSWMD = -2;  // keep the counters, print nothing
    int ipt = 1;
    MAWI02(1, ipt, 20000, patterned(7, 1, 20000));
    EXPECT_EQ(POOLST.words[5], 19456);  // the whole blocks went straight to the file
    // Word 5000 changes in a buffer only.
    ipt = 5000;
    MAWI02(1, ipt, 1, std::vector<int>{-5000});
    POOLST.words.fill(0);
    POOLST.calls.fill(0);
    std::vector<int> in(20000);
    ipt = 1;
    MARI02(1, ipt, 20000, in);
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(POOLST.words[5], 19456);
    EXPECT_EQ(POOLST.calls[5], 1);
    std::vector<int> expected = patterned(7, 1, 20000);
    expected[4999] = -5000;
    EXPECT_EQ(in, expected);
    // The last 544 words come through a buffer.
    EXPECT_EQ(POOLST.words[1], 544);
    EXPECT_EQ(POOLST.calls[1], 1);
}

TEST_F(PoolTest, WriteFarOutClearsTheGapFirst) {
    openPool(100000, 1024, {1});
    DHSCTL.IPSWMD = -2;
    int v = 77;
    IDHS00("IZERO", v, 1);
    printed();
    int ipt = 5000;
    MAWI02(1, ipt, 1, std::vector<int>{1});
    EXPECT_EQ(POOLST.calls[4], 4);  // blocks 0 to 3 written
    EXPECT_EQ(POOLST.words[4], 4096);
    EXPECT_EQ(ISIZ00(1), 4096);
    std::vector<int> in(5000);
    ipt = 1;
    MARI02(1, ipt, 5000, in);
    EXPECT_EQ(in[0], 77);
    EXPECT_EQ(in[4095], 77);
    EXPECT_EQ(in[4998], 77);  // filled in the buffer, not read
    EXPECT_EQ(in[4999], 1);
}

TEST_F(PoolTest, CollidingBlocksAndTheStealOfTheOldest) {
    openPool(20000, 1024, {1, 1});
    const int m = slots();
    const int nbuf = DHSCTL.NBUF;
    ASSERT_GE(nbuf, 4);
    DHSCTL.IPSWMD = -2;
    // Two blocks of file 1 whose slots coincide.
    const long long a = 1;
    const long long b = 1 + static_cast<long long>(m) * 1024;
    const int h = slotOf(19, 0, m);
    ASSERT_EQ(slotOf(19, b - 1, m), h);
    int off = 0;
    IDHS00("LZERO", off, 1);
    printed();
    int ipt = static_cast<int>(a);
    MAWI02(1, ipt, 1, std::vector<int>{111});
    ipt = static_cast<int>(b);
    MAWI02(1, ipt, 1, std::vector<int>{222});
    EXPECT_EQ(slot(h), -2);
    // Fill the rest of the pool from file 2, away from that slot: the next miss steals
    // the oldest first buffer of the chains (block a) and writes it back.
    int written = 0;
    for (long long k = 0; written < nbuf - 2 + 1; ++k) {
        if (slotOf(38, k * 1024, m) == h) continue;
        ipt = static_cast<int>(k * 1024 + 1);
        MAWI02(2, ipt, 1, std::vector<int>{static_cast<int>(k)});
        ++written;
    }
    EXPECT_EQ(POOLST.calls[2], 1);  // one write-back
    EXPECT_EQ(slot(h), -1);
    std::vector<int> in(1);
    ipt = static_cast<int>(b);
    MARI02(1, ipt, 1, in);  // the survivor is found through the chain
    EXPECT_EQ(in[0], 222);
    EXPECT_GT(slot(h), 0);  // the slot names the survivor again
    ipt = static_cast<int>(a);
    MARI02(1, ipt, 1, in);  // the stolen block comes back from the file
    EXPECT_EQ(in[0], 111);
    EXPECT_EQ(check(), 0);
}

TEST_F(PoolTest, RandomRoundTrips) {
    for (bool early : {false, true}) {
        resetRunState();
        openPrint();
        // About 94 buffers; each file spans three times the pool.
        openPool(100000, 1024, {1, 1});
        int lasy = early ? 1 : 0;
        IDHS00("LASY", lasy, 1);
        const long long span = 3LL * DHSCTL.NBUF * 1024;
        std::vector<std::vector<int>> model(2, std::vector<int>(static_cast<std::size_t>(span + 2001), 0));
        std::mt19937 rng(early ? 99 : 42);
        std::vector<int> buf(2000);
        int failures = 0;
        int reads = 0;
        for (int op = 0; op < 100000 && failures == 0; ++op) {
            const int f = static_cast<int>(rng() % 2);
            const int n = 1 + static_cast<int>(rng() % 2000);
            auto& mem = model[static_cast<std::size_t>(f)];
            const int m = mrc(f + 1);
            if (m < n || rng() % 2 == 0) {
                const int ip = 1 + static_cast<int>(rng() % static_cast<unsigned>(span));
                for (int i = 0; i < n; ++i) buf[static_cast<std::size_t>(i)] = static_cast<int>(rng());
                int ipt = ip;
                MAWI02(f + 1, ipt, n, std::span<const int>(buf.data(), static_cast<std::size_t>(n)));
                if (DHSCTL.IERR != 0 || ipt != ip + n) ++failures;
                std::copy_n(buf.begin(), n, mem.begin() + ip);
            } else {
                const int ip = 1 + static_cast<int>(rng() % static_cast<unsigned>(m - n + 1));
                int ipt = ip;
                ++reads;
                MARI02(f + 1, ipt, n, std::span<int>(buf.data(), static_cast<std::size_t>(n)));
                if (DHSCTL.IERR != 0 || ipt != ip + n || !std::equal(buf.begin(), buf.begin() + n, mem.begin() + ip))
                    ++failures;
            }
        }
        EXPECT_EQ(failures, 0) << (early ? "with early write-back" : "");
        EXPECT_GT(reads, 40000);
        EXPECT_GT(POOLST.calls[2], 10000);  // write-backs of stolen buffers
        EXPECT_GT(POOLST.calls[3], 10000);  // blocks read into buffers
        if (early) {
            EXPECT_GT(POOLST.calls[7], 10000);  // early write-backs
        }
        EXPECT_EQ(check(), 0) << (early ? "with early write-back" : "");
    }
}

TEST_F(PoolTest, ExtendedAreaFromTheConfiguration) {
    // Room for four packets beyond the table (1029 words each, plus the three words
    // before the first): the pool grows by four buffers, which carry data like the others.
    CFGLIN.LINE(++CFGLIN.NLINE) = "MSIZE " + std::to_string(4 * (4 * 1029 + 3));
    openPool(30000, 1024, {1});
    EXPECT_EQ(POOLST.extCount, 4);
    EXPECT_EQ(DHSCTL.A(DHSCTL.IXHASH), POOLST.extFirst);
    EXPECT_EQ(POOLST.extFirst, DHSCTL.A.size() + 3);
    const int mainBuffers = DHSCTL.NBUF - 4;
    EXPECT_EQ(mainBuffers, (30000 - (DHSCTL.IXHASH - 2 + slots() + 5) - 199) / 1029);
    // Pieces below the bypass size, so that every block passes through a buffer.
    DHSCTL.IPSWMD = -2;
    const int words = (DHSCTL.NBUF + 10) * 1024;
    const std::vector<int> data = patterned(9, 1, words);
    for (int p = 1; p <= words; p += 1000) {
        int ipt = p;
        const int n = std::min(1000, words - p + 1);
        MAWI02(1, ipt, n, std::span<const int>(data.data() + p - 1, static_cast<std::size_t>(n)));
    }
    EXPECT_GT(POOLST.calls[2], 0);  // buffers were stolen and written back
    std::vector<int> in(static_cast<std::size_t>(words));
    for (int p = 1; p <= words; p += 1000) {
        int ipt = p;
        const int n = std::min(1000, words - p + 1);
        MARI02(1, ipt, n, std::span<int>(in.data() + p - 1, static_cast<std::size_t>(n)));
    }
    EXPECT_EQ(in, data);
    EXPECT_EQ(DHSCTL.IERR, 0);
    EXPECT_EQ(check(), 0);
    bool extendedUsed = false;
    for (int p = next(19); p != 19; p = next(p)) extendedUsed = extendedUsed || p >= POOLST.extFirst;
    EXPECT_TRUE(extendedUsed);
}

TEST_F(PoolTest, SmallExtendedAreaIsNotUsed) {
    CFGLIN.LINE(++CFGLIN.NLINE) = "MSIZE " + std::to_string(4 * (2 * 1029 + 3));
    openPool(30000, 1024, {1});
    EXPECT_EQ(POOLST.extCount, 0);
    EXPECT_EQ(DHSCTL.A(DHSCTL.IXHASH), 0);
}

TEST_F(PoolTest, TracesAndStatistics) {
    openPool(100000, 1024, {1, 1});
    // Statistics: the owners' tallies follow every change of owner.
    int ipt = 1;
    MAWI02(1, ipt, 3000, patterned(1, 1, 3000));
    ipt = 1;
    std::vector<int> in(100);
    MARI02(2, ipt, 0, in);
    int dirty = 0, clean = 0;
    for (int p = next(19); p != 19; p = next(p)) (owner(p) > 0 ? dirty : clean) += 1;
    EXPECT_EQ(POOLST.dirty[1], dirty);
    EXPECT_EQ(POOLST.clean[1], clean);
    EXPECT_EQ(dirty, 3);

    // Entering and leaving lines, and one trace line per event.
    DHSCTL.IPSWMD = 3;
    ipt = 10;
    MARI02(1, ipt, 5, in);
    auto lines = printed();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "ENTERING MARI02 : IFILE=     1 IPT=         10 NW=         5");
    EXPECT_EQ(lines[1].rfind(" TEXT OP UNIT INDX", 0), 0u);
    EXPECT_EQ(lines[2].rfind(" IBRD  1", 0), 0u);
    EXPECT_EQ(lines.back(), "LEAVING MARI02 : IPT=         15");
    // An error dumps the trace and the file's chain.
    DHSCTL.IPSWMD = 1;
    ipt = 5000;
    MARI02(1, ipt, 5, in);
    EXPECT_EQ(DHSCTL.IERR, -3);
    lines = printed();
    EXPECT_TRUE(contains(lines, " IERR  0"));
    EXPECT_TRUE(contains(lines, "   BUFFER"));
}

TEST_F(StorageTest, TextOfWordsToTheMessageLog) {
    const std::vector<int> words{storagetest::wordOf("ABCD"), storagetest::wordOf("EFGH"), storagetest::wordOf("IJKL")};
    MSGT00(9, words);  // (9 - 1) / 4 = 2 words
    const auto lines = printed();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], " ABCDEFGH" + std::string(112, ' '));
    EXPECT_EQ(MSGW00(), 0);
    EXPECT_EQ(printed(), std::vector<std::string>{" DUMMY ROUTINE MSGW00 CALLED:"});
}
