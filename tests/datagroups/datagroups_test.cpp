// Tests of the data-group layer: predefined types, lookups, toolkit start-up and
// registry, pointer tables and the putting of records on database, formatted and
// unformatted output files.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dg_fixture.h"
#include "datagroups/datagroups.h"
#include "frame/message.h"
#include "frame/progstart.h"
#include "storage/dhs.h"
#include "storage/alloc.h"
#include "storage/cio/catalog.h"
#include "storage/mdfile.h"
#include "storage/textpack.h"

namespace {

using namespace osk;
using dgtest::DataGroupTest;

TEST_F(DataGroupTest, PredefinedTypesAndLookups) {
    int named = 0;
    for (const auto& t : DGTYPE()) named += t.name.isBlank() ? 0 : 1;
    EXPECT_EQ(named, 140);
    struct Case {
        const char* name;
        int ierr, nref, irec;
    } cases[] = {{"GNODE", 7309, 1, 3}, {"BNLOAD", 7309, 2, 5}, {"TDNODE", 7309, 1, 4}, {"HIERARCH", 7309, 1, 0},
                 {"NOSUCH", 7331, 0, 0}, {"", 7309, 0, 0}, {"        ", 7309, 0, 0}};
    for (const Case& c : cases) {
        int ind = -1, nref = -1, irec = -1, e = 0;
        FDGR73(c.name, ind, nref, irec, e);
        EXPECT_EQ(e, c.ierr) << c.name;
        EXPECT_EQ(ind, 0) << c.name;
        EXPECT_EQ(nref, c.nref) << c.name;
        EXPECT_EQ(irec, c.irec) << c.name;
    }
    int mode = 4;
    SPLT73("PUT", "", mode);
    EXPECT_TRUE(SPLT73("GET", "MATRIX", mode));
    EXPECT_EQ(mode, 4);
    EXPECT_FALSE(SPLT73("GET", "SPLIT+SUPER", mode));
    EXPECT_EQ(mode, 4);
}

TEST_F(DataGroupTest, RegistryAfterStart) {
    MESSAG(69, 5, 2);
    int ncda = 50, ierr = 0;
    const std::vector<int> iucd{11, 12}, iumd{13, 14};
    int u1 = 0, u2 = 0;
    PRUNIT(1, u1 = 62, u2 = 63);
    ZEFTOL(69, -1, ncda, iucd, 2, iumd, ierr);
    ASSERT_EQ(ierr, 0);
    PRUNIT(2, u1, u2);
    EXPECT_EQ(u1, 62);  // the run's unit pair is left as it was
    EXPECT_EQ(u2, 63);
    for (int k = 1; k <= 9; ++k) {
        int slot = 0, e = 0;
        SCRNEW("PTAB73", "POINTER TABLE X" + std::to_string(k), slot, e);
        EXPECT_EQ(e, 0);
        EXPECT_EQ(slot, k);
    }
    int slot = 0, e = 0;
    SCRNEW("PTAB73", "ANY", slot, e);
    EXPECT_EQ(e, -1);
    SCRREL(45, e);
    EXPECT_EQ(e, -2);
    EXPECT_EQ(SCRREG.slot[45].state, 2);
    SCRREL(3, e);
    EXPECT_EQ(e, 0);
    SCRREL(3, e);
    EXPECT_EQ(e, 1);
    // The search continues after the slot found last and wraps round.
    FixedText<50> name("POINTER TABLE");
    int found = 0;
    SCRFND("PTAB73", name, found, e);
    EXPECT_EQ(found, 1);
    name = "POINTER TABLE";
    found = 0;
    SCRFND("PTAB73", name, found, e);
    EXPECT_EQ(found, 2);
    name = "POINTER TABLE";
    found = 0;
    SCRFND("PTAB73", name, found, e);
    EXPECT_EQ(found, 4);  // 3 was released
    EXPECT_EQ(name.trimmed(), "POINTER TABLE X4");
    // A second start does nothing.
    ZEFTOL(69, -1, ncda, iucd, 2, iumd, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(SCRREG.slot[1].state, 1);
}

TEST_F(DataGroupTest, RegistryOfNinetyNineArraysAndRefusals) {
    MESSAG(69, 5, 2);
    int ncda = 99, ierr = 0;
    const std::vector<int> iucd{11, 12}, iumd{13, 14};
    ZEFTOL(69, -1, ncda, iucd, 2, iumd, ierr);
    ASSERT_EQ(ierr, 0);
    for (int k = 1; k <= 99; ++k) EXPECT_EQ(SCRREG.slot[static_cast<std::size_t>(k)].state, (k <= 9 || k >= 51) ? 0 : 2) << k;
    resetRunState();
    MESSAG(69, 5, 2);
    ncda = 10;
    std::vector<int> many(100, 0);
    ZEFTOL(69, -1, ncda, iucd, 100, many, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(ncda, 10);  // refused before the count is looked at
}

TEST_F(DataGroupTest, LibraryPrintsReachTheMessageLogWhenTheUnitIsNotOpen) {
    int u1 = 62, u2 = 63;
    PRUNIT(1, u1, u2);
    MESSAG(69, 5, 2);
    int ncda = 50, ierr = 0;
    const std::vector<int> iucd{11, 12}, iumd{13, 14};
    ZEFTOL(69, -1, ncda, iucd, 2, iumd, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(DHSCTL.IW, 63);
    EXPECT_EQ(MSGCOM.LUNIT, 63);
}

TEST_F(DataGroupTest, TextCheckLeavesAnUnswappedRecord) {
    startDatabase();
    std::array<float, 8> rec{};
    int packed[3] = {256 * 8 + 3, storagetest::wordOf("ABCD"), storagetest::wordOf("EFGH")};
    std::memcpy(&rec[5], packed, sizeof packed);
    const std::array<float, 8> before = rec;
    TXCK73("DATE", 1, rec, 8);
    EXPECT_EQ(std::memcmp(rec.data(), before.data(), sizeof rec), 0);
}

// The database layout worked out by hand: records of five words from IPL1 1025,
// the header of 3 + 5 words after them, then word 0 and the ten slots.
TEST_F(DataGroupTest, GrowingTableCompletedOnTheFile) {
    startDatabase();
    for (float n : {1.0f, 2.0f, 10.0f}) EXPECT_EQ(put("GNODE", {n, n, 6, 123456}), 0);
    const int i = ind("GNODE");
    ASSERT_GT(i, 0);
    EXPECT_EQ((std::array<int, 6>{dgWord(i, IATAB), dgWord(i, IPTAB), dgWord(i, NWTAB), dgWord(i, NWALL),
                                  dgWord(i, NRTAB), dgWord(i, IPHED)}),
              (std::array<int, 6>{1, 1, 10, -1, 131, 0}));
    EXPECT_EQ(real(1025), 5.0f);
    EXPECT_EQ(real(1030 + 2), 2.0f);
    EXPECT_EQ(real(1035 + 4), 123456.0f);
    int e = 0;
    PTCL73("GNODE", e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ((std::array<int, 6>{dgWord(i, IATAB), dgWord(i, IPTAB), dgWord(i, NWTAB), dgWord(i, NWALL),
                                  dgWord(i, NRTAB), dgWord(i, IPHED)}),
              (std::array<int, 6>{0, 1048, 10, 10, 131, 1040}));
    EXPECT_EQ(word(1040), 256 * 8 + 3);
    EXPECT_EQ(word(1041), storagetest::wordOf("GNOD"));
    EXPECT_EQ(word(1042), storagetest::wordOf("E   "));
    const int header[] = {5, 31, 1048, 10, 10};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(word(1043 + k), header[k]);
    for (int s = 1; s <= 10; ++s) EXPECT_EQ(word(1048 + s), s == 1 ? 1025 : s == 2 ? 1030 : s == 10 ? 1035 : 0) << s;
    EXPECT_EQ(SCRREG.slot[1].state, 0);  // the work array went back
    // Written again: the table is a file table now; a new record lands in its slot.
    EXPECT_EQ(put("GNODE", {3, 3, 6, 0}), 0);
    EXPECT_EQ(word(1051), 1059);  // the first word after the table area 1040..1058
}

TEST_F(DataGroupTest, ProbeShowsTheSameLayout) {
    const std::string cmds = "dg\nput GNODE 1 1 6 123456\nput GNODE 2 2 6 123456\nput GNODE 10 10 6 123456\n"
                             "dir GNODE\ndone GNODE\ndir GNODE\npk 1 1049\npk 1 1058\nps 1 1035\n";
    writeBytes("cmds.txt", cmds);
    const std::string cmd = std::string(OSK_BINARY_DIR) + "/dhsprobe < cmds.txt > out.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(path("out.txt"));
    std::vector<std::string> answers;
    for (std::string l; std::getline(in, l);)
        if (l.rfind("= ", 0) == 0) answers.push_back(l.substr(2));
    const std::vector<std::string> expected{"0 0", "0", "0", "0", "1 1 10 -1 131 0", "0", "0 1048 10 10 131 1040",
                                            "1025 0", "1035 0", "5 0"};
    EXPECT_EQ(answers, expected);
}

TEST_F(DataGroupTest, ReferencesChainsAndDuplicates) {
    startDatabase();
    // A GNODE is addressed by field 2; reference 0 is refused.
    EXPECT_EQ(put("GNODE", {7, 3, 6, 0}), 0);
    EXPECT_EQ(put("GNODE", {8, 0, 6, 0}), dg::kBadReference);
    int e = 0;
    PTCL73("GNODE", e);
    const int g = ind("GNODE");
    EXPECT_EQ(dgWord(g, NWTAB), 3);
    EXPECT_GT(word(dgWord(g, IPTAB) + 3), 0);
    EXPECT_EQ(real(word(dgWord(g, IPTAB) + 3) + 1), 7.0f);
    // A second GELMNT1 with the same reference on a file table: 7307, the first stays.
    EXPECT_EQ(put("GELMNT1", {4, 4, 15}), 0);
    PTCL73("GELMNT1", e);
    EXPECT_EQ(put("GELMNT1", {9, 4, 15}), dg::kEstablished);
    EXPECT_EQ(real(word(dgWord(ind("GELMNT1"), IPTAB) + 4) + 1), 4.0f);
    // Class 5, two references in fields 1 and 5: three records on one pair, chained
    // when the growing table is completed.
    for (float v : {1.0f, 2.0f, 3.0f}) EXPECT_EQ(put("BNLOAD", {1, 0, 0, 0, 7, v}), 0);
    PTCL73("BNLOAD", e);
    EXPECT_EQ(e, 0);
    const int b = ind("BNLOAD");
    EXPECT_EQ(dgWord(b, NWTAB), 1);
    EXPECT_EQ(dgWord(b, NWTAB2), 7);
    int p = word(dgWord(b, IPTAB) + 7);
    std::vector<float> seen;
    for (int n = 0; n < 5 && p > 0; ++n) {
        seen.push_back(real(p + 6));
        p = word(p - 1);
    }
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3}));
    // One reference, class 5: a second BNMASS on a node follows the first.
    EXPECT_EQ(put("BNMASS", {3, 6, 5e4f}), 0);
    EXPECT_EQ(put("BNMASS", {3, 6, 7e4f}), 0);
    PTCL73("BNMASS", e);
    const int m = ind("BNMASS");
    const int first = word(dgWord(m, IPTAB) + 3);
    ASSERT_GT(first, 0);
    EXPECT_EQ(real(first + 3), 5e4f);
    const int second = word(first - 1);
    ASSERT_GT(second, 0);
    EXPECT_EQ(real(second + 3), 7e4f);
    EXPECT_EQ(word(second - 1), 0);
    // Duplicates in a growing two-reference table of class 2: 7307, the first kept.
    EXPECT_EQ(put("AME", {2, 3, 11}), 0);
    EXPECT_EQ(put("AME", {2, 3, 22}), 0);
    PTCL73("AME", e);
    EXPECT_EQ(e, dg::kEstablished);
    const int a = ind("AME");
    EXPECT_EQ(dgWord(a, NWALL), 2);
    EXPECT_EQ(dgWord(a, IATAB), 0);
    EXPECT_EQ(real(word(dgWord(a, IPTAB) + 3 + 3) + 3), 11.0f);
}

TEST_F(DataGroupTest, TableSizesLimitsAndHeaders) {
    startDatabase();
    int e = 0;
    const std::array<int, 1> five{5};
    PTAB73("XONE", five, 101, e);
    EXPECT_EQ(e, 0);
    const int x = ind("XONE");
    EXPECT_EQ(word(dgWord(x, IPHED) + 4), 1);  // code 101 stored as 1
    PTAB73("XONE", five, 101, e);
    EXPECT_EQ(e, dg::kSameSize);
    EXPECT_EQ(put("XONE", {4}), 0);
    const std::array<int, 1> two{2};
    PTAB73("XONE", two, 101, e);
    EXPECT_EQ(e, dg::kReduceIgnored);
    EXPECT_EQ(dgWord(x, NWALL), 5);
    // Extending keeps the used slot and moves the table.
    const int before = word(dgWord(x, IPTAB) + 4);
    const std::array<int, 1> eight{8};
    PTAB73("XONE", eight, 101, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(dgWord(x, NWALL), 8);
    EXPECT_EQ(word(dgWord(x, IPTAB) + 4), before);
    // Codes 120 and 220 in the header.
    PTAB73("XTWENTY", five, 120, e);
    EXPECT_EQ(word(dgWord(ind("XTWENTY"), IPHED) + 4), 20);
    PTAB73("XDOUBLE", five, 220, e);
    EXPECT_EQ(word(dgWord(ind("XDOUBLE"), IPHED) + 4), 220);
    // The product of two extents.
    const std::array<int, 2> over{2147300001, 1};
    PTAB73("XBIG", over, 102, e);
    EXPECT_EQ(e, dg::kMaxReference);
    struct Form {
        int nref, a, b, c, lh;
    } forms[] = {{2, 21473, 99999, 0, 5}, {2, 21474, 99999, 0, 7}, {2, 21473, 100000, 0, 7},
                 {3, 2147, 483, 647, 5},  {3, 2146, 999, 999, 5},  {3, 2147, 483, 648, 9},
                 {3, 2148, 1, 1, 9},      {3, 1, 1000, 1, 9},      {3, 1, 1, 1000, 9},
                 {1, 99999999, 0, 0, 5}};
    for (const Form& f : forms) EXPECT_EQ(headerForm(f.nref, f.a, f.b, f.c), f.lh) << f.a << " " << f.b << " " << f.c;
}

// No pointer table grows beyond the reference ceiling: while a file is loaded the
// records it can hold, else the largest integer a single-precision field holds exactly.
TEST_F(DataGroupTest, NoTableGrowsBeyondTheReferenceCeiling) {
    startDatabase();
    DGSTATE.referenceCeiling = 100;
    EXPECT_EQ(put("GCOORD", {100, 0, 0, 0}), 0);
    EXPECT_EQ(put("GCOORD", {101, 0, 0, 0}), dg::kReferenceBeyond);
    EXPECT_EQ(DGSTATE.refusedGroup.trimmed(), "GCOORD");
    EXPECT_EQ(DGSTATE.refusedReference, 101);
    EXPECT_EQ(dgWord(ind("GCOORD"), NWTAB), 100);
    // Two references (BNLOAD: fields 1 and 5), each within the ceiling.
    EXPECT_EQ(put("BNLOAD", {100, 0, 0, 0, 100}), 0);
    EXPECT_EQ(put("BNLOAD", {1, 0, 0, 0, 101}), dg::kReferenceBeyond);
    // Extents asked for: each within the ceiling, and a table of several references
    // spanning no more words than a field addresses.
    int e = 0;
    const std::array<int, 1> many{101};
    PTAB73("XONE", many, 101, e);
    EXPECT_EQ(e, dg::kReferenceBeyond);
    DGSTATE.referenceCeiling = 100000;
    const std::array<int, 2> square{5000, 5000};
    PTAB73("XPAIR", square, 102, e);
    EXPECT_EQ(e, dg::kReferenceBeyond);
    const std::array<int, 2> fits{1000, 1000};
    PTAB73("XPAIR", fits, 102, e);
    EXPECT_EQ(e, 0);
    // Without a load: what a field holds exactly.
    DGSTATE.referenceCeiling = 0;
    EXPECT_EQ(put("GELREF1", {2.0e9f, 0, 0, 0}), dg::kReferenceBeyond);
    const std::array<int, 1> beyond{dg::kExactReference + 1};
    PTAB73("XTWO", beyond, 101, e);
    EXPECT_EQ(e, dg::kReferenceBeyond);
}

TEST_F(DataGroupTest, TwoHundredTablesAtMost) {
    startDatabase();
    int e = 0;
    const std::array<int, 1> one{1};
    for (int k = 1; k <= 200; ++k) {
        char n[9];
        std::snprintf(n, sizeof n, "T%03d", k);
        PTAB73(n, one, 101, e);
        ASSERT_EQ(e, 0) << k;
    }
    PTAB73("T201", one, 101, e);
    EXPECT_EQ(e, dg::kTooManyTables);
    EXPECT_EQ(DGSTATE.NPTAB, 200);
    EXPECT_TRUE(contains(printed(), "NGROUP:   201"));
}

// Twelve groups growing at once: nine work arrays are free, so the tenth and later
// groups complete others to the file; every record stays reachable.
TEST_F(DataGroupTest, TwelveGrowingGroupsShareNineWorkArrays) {
    startDatabase();
    for (int round = 1; round <= 3; ++round) {
        if (round == 2) {
            // The tenth group found every work array taken and completed the first one.
            EXPECT_EQ(dgWord(ind("U01"), IATAB), 0);
            EXPECT_EQ(dgWord(ind("U01"), NWALL), 1);
            EXPECT_EQ(dgWord(ind("U10"), NWALL), -1);
        }
        for (int k = 1; k <= 12; ++k) {
            char n[9];
            std::snprintf(n, sizeof n, "U%02d", k);
            ASSERT_EQ(put(n, {static_cast<float>(round), static_cast<float>(100 * k + round)}) >= 0, true) << n;
        }
    }
    int e = 0;
    for (int k = 1; k <= 12; ++k) {
        char n[9];
        std::snprintf(n, sizeof n, "U%02d", k);
        PTCL73(n, e);
        ASSERT_EQ(e, 0);
        const int i = ind(n);
        EXPECT_EQ(dgWord(i, IATAB), 0);
        EXPECT_EQ(dgWord(i, NWALL), 3);
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(real(word(dgWord(i, IPTAB) + r) + 2), static_cast<float>(100 * k + r)) << n;
    }
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(SCRREG.slot[static_cast<std::size_t>(k)].state, 0);
}

TEST_F(DataGroupTest, LongRecordPutInPieces) {
    startDatabase();
    std::vector<float> rec(10);
    rec[0] = 10;
    for (int k = 1; k < 10; ++k) rec[static_cast<std::size_t>(k)] = static_cast<float>(k);
    int nwput = 4, e = 0;
    PRES73("HIERARCH", 10, rec, nwput, e);
    EXPECT_EQ(e, dg::kLongRecord);
    std::vector<float> rest(rec.begin() + 4, rec.end());
    const std::array<int, 1> none{0};
    nwput = 6;
    PREM73("HIERARCH", 10, none, 0, 5, rest, nwput, e);
    EXPECT_EQ(e, 0);
    PTCL73("HIERARCH", e);
    const int h = ind("HIERARCH");
    const int p = word(dgWord(h, IPTAB) + 1);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(real(p + k), rec[static_cast<std::size_t>(k)]);
    // Lengthening moves the record; a class-5 record cannot be lengthened.
    std::array<float, 2> more{11, 12};
    nwput = 2;
    const std::array<int, 1> first{1};
    PREM73("HIERARCH", 12, first, 1, 11, more, nwput, e);
    EXPECT_EQ(e, 0);
    const int q = word(dgWord(h, IPTAB) + 1);
    EXPECT_NE(q, p);
    EXPECT_EQ(real(q), 12.0f);
    EXPECT_EQ(real(q + 9), 9.0f);
    EXPECT_EQ(real(q + 11), 12.0f);
    EXPECT_EQ(put("BNMASS", {3, 6, 1}), 0);
    const std::array<int, 1> three{3};
    PREM73("BNMASS", 9, three, 1, 1, more, nwput, e);
    EXPECT_EQ(e, dg::kClassFive);
}

TEST_F(DataGroupTest, FormattedLayouts) {
    startDatabase();
    startSequential("out.fem", "FORMATTED");
    EXPECT_EQ(put("GCOORD", {1, 0, 0, -40}), 0);
    EXPECT_EQ(put("GELREF1", {1, 2, 3, 4, 5, 6, 7, 8}), 0);
    EXPECT_EQ(put("GPIPE", {1, 1.16f}), 0);
    // A class-0 record cut at four words: 7304, the rest continues.
    std::vector<float> rec{7, 1, 2, 3, 4, 5, 6};
    int nwput = 6, e = 0;
    PRES73("HIERARCH", 7, rec, nwput, e);
    EXPECT_EQ(e, dg::kLongRecord);
    EXPECT_EQ(nwput, 4);
    std::vector<float> rest{4, 5, 6};
    nwput = 1024;
    PREM73("HIERARCH", 3, {}, 0, 5, rest, nwput, e);
    EXPECT_EQ(e, 0);
    // A width record of another width keeps the standard lines.
    std::array<float, 2> f12{2.0f, 12.0f};
    nwput = 2;
    PRES73("FORMAT12", 2, f12, nwput, e);
    EXPECT_EQ(dgSlot(DGSTATE.IFOUT).width, 16);
    EXPECT_EQ(put("GPIPE", {2, 1}), 0);
    const auto l = lines("out.fem");
    const std::vector<std::string> expected{
        "GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00 -4.00000000E+01",
        "GELREF1   1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00",
        "          5.00000000E+00  6.00000000E+00  7.00000000E+00  8.00000000E+00",
        "GPIPE     1.00000000E+00  1.15999997E+00",
        "HIERARCH  7.00000000E+00  1.00000000E+00  2.00000000E+00  3.00000000E+00",
        "          4.00000000E+00  5.00000000E+00  6.00000000E+00",
        "FORMAT12  2.00000000E+00  1.20000000E+01",
        "GPIPE     2.00000000E+00  1.00000000E+00"};
    EXPECT_EQ(l, expected);
}

TEST_F(DataGroupTest, UnformattedLayouts) {
    startDatabase();
    startSequential("out.bin", "UNFORMATTED");
    EXPECT_EQ(put("GELREF1", {1, 2, 3, 4, 5, 6}), 0);
    std::vector<float> big(3000);
    big[0] = 3000;
    for (int k = 1; k < 3000; ++k) big[static_cast<std::size_t>(k)] = static_cast<float>(k);
    int nwput = 3000, e = 0;
    PRES73("HIERARCH", 3000, big, nwput, e);
    EXPECT_EQ(e, 0);
    std::array<float, 2> f24{2.0f, 24.16f};
    nwput = 2;
    PRES73("FORMAT24", 2, f24, nwput, e);
    EXPECT_EQ(dgSlot(DGSTATE.IFOUT).width, 24);
    std::array<float, 2> f16{2.0f, 16.8f};
    PRES73("FORMAT16", 2, f16, nwput, e);
    EXPECT_EQ(dgSlot(DGSTATE.IFOUT).width, 16);
    std::string bytes;
    const auto f = frames("out.bin", &bytes);
    EXPECT_EQ(f, (std::vector<std::uint32_t>{24, 24, 24, 4096, 4096, 3792, 24, 24}));
    // The second GELREF1 record: a blank name, fields 5 and 6, then two zeros.
    const std::string second = bytes.substr(32 + 4, 24);
    EXPECT_EQ(second.substr(0, 8), "        ");
    float v[4];
    std::memcpy(v, second.data() + 8, 16);
    EXPECT_EQ(v[0], 5.0f);
    EXPECT_EQ(v[1], 6.0f);
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_EQ(v[3], 0.0f);
    // The first HIERARCH record carries words 1 to 4, the next ones words 5 onward.
    const std::size_t h = 2 * 32;
    EXPECT_EQ(bytes.substr(h + 4, 8), "HIERARCH");
    float w1 = 0, w5 = 0;
    std::memcpy(&w1, bytes.data() + h + 12, 4);
    std::memcpy(&w5, bytes.data() + h + 32 + 4, 4);
    EXPECT_EQ(w1, 3000.0f);
    EXPECT_EQ(w5, 4.0f);
}

TEST_F(DataGroupTest, UnformattedRecordsReadByAnIndependentDecoder) {
    if (std::system("python3 -c 1 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
    startDatabase();
    startSequential("dec.bin", "UNFORMATTED");
    EXPECT_EQ(put("GCOORD", {1, 0, 0, -40}), 0);
    EXPECT_EQ(put("GELREF1", {1, 2, 3, 4, 5, 6}), 0);
    std::vector<float> big(3000);
    big[0] = 3000;
    for (int k = 1; k < 3000; ++k) big[static_cast<std::size_t>(k)] = static_cast<float>(k);
    int nwput = 3000, e = 0;
    PRES73("HIERARCH", 3000, big, nwput, e);
    EXPECT_EQ(e, 0);
    // A DATE record with two text lines, each a record of 72 characters.
    std::vector<float> date = dateRecord();
    nwput = 43;
    PRES73("DATE", 43, date, nwput, e);
    EXPECT_EQ(e, 0);
    rf::close(20);
    const std::string cmd = "python3 " + std::string(OSK_SOURCE_DIR) + "/tests/datagroups/decode_records.py " +
                            path("dec.bin") + " > " + path("dec.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(path("dec.txt"));
    std::vector<std::string> got;
    for (std::string l; std::getline(in, l);) got.push_back(l);
    const std::vector<std::string> expected{
        "[GCOORD  ] 1 0 0 -40",
        "[GELREF1 ] 1 2 3 4",
        "[        ] 5 6 0 0",
        "[HIERARCH] 3000 1 2 3",
        "1024 words 4 .. 1027",
        "1024 words 1028 .. 2051",
        "948 words 2052 .. 2999",
        "[DATE    ] 1 0 2 72",
        "72 bytes [" + std::string(72, 'A') + "]",
        "72 bytes [" + std::string(72, 'B') + "]"};
    EXPECT_EQ(got, expected);
}

TEST_F(DataGroupTest, TextRecordsOnAFormattedFile) {
    startDatabase();
    startSequential("text.fem", "FORMATTED");
    std::vector<float> date = dateRecord();
    // Cut after the first line: 7304, the second line follows through PREM73.
    int nwput = 30, e = 0;
    PRES73("DATE", 43, date, nwput, e);
    EXPECT_EQ(e, dg::kLongRecord);
    EXPECT_EQ(nwput, 24);
    std::vector<float> rest(date.begin() + 24, date.end());
    nwput = 1024;
    PREM73("DATE", 19, {}, 0, 25, rest, nwput, e);
    EXPECT_EQ(e, 0);
    // A TD record: one name line of 5 characters and one text line of 12.
    std::vector<float> td(11, 0.0f);
    const float tdHead[] = {11, 7, 105, 111};
    std::copy(tdHead, tdHead + 4, td.begin());
    int nchar = 0, nwords = 0;
    std::array<int, 4> a{}, b{};
    TXPK73("NODE7", nchar, a, nwords);
    std::memcpy(&td[4], a.data(), 3 * sizeof(int));
    TXPK73("BOTTOM NODE", nchar, b, nwords);
    std::memcpy(&td[7], b.data(), 4 * sizeof(int));
    nwput = 11;
    PRES73("TDNODE", 11, td, nwput, e);
    EXPECT_EQ(e, 0);
    const auto l = lines("text.fem");
    const std::vector<std::string> expected{
        "DATE      1.00000000E+00  0.00000000E+00  2.00000000E+00  7.20000000E+01", std::string(72, 'A'),
        std::string(72, 'B'),
        "TDNODE    4.00000000E+00  7.00000000E+00  1.05000000E+02  1.11000000E+02", "        NODE7",
        "        BOTTOM NODE"};
    EXPECT_EQ(l, expected);
}

TEST_F(DataGroupTest, PointerTableInformationOnASequentialFile) {
    startDatabase();
    startSequential("info.fem", "FORMATTED");
    int e = 0;
    const std::array<int, 2> ext{3, 4};
    PTAB73("GNODE", ext, 131, e);  // predefined: nothing written
    PTAB73("MYGROUP", ext, 102, e);
    EXPECT_EQ(e, 0);
    PTAB73("MYWIDE", ext, 202, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(dgSlot(DGSTATE.IFOUT).width, 24);
    const auto l = lines("info.fem");
    const std::vector<std::string> expected{
        "MYGROUP  -4.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00",
        "MYWIDE   -5.00000000E+00  2.02000000E+02  3.00000000E+00  4.00000000E+00",
        "          2.41599998E+01",
        "FORMAT24  2.00000000E+00  2.41599998E+01"};
    EXPECT_EQ(l, expected);
}

TEST_F(DataGroupTest, FileTableDefinitions) {
    MESSAG(69, 5, 2);
    int ncda = 50, ierr = 0;
    const std::vector<int> iucd{11, 12}, iumd{13, 14};
    ZEFTOL(69, -1, ncda, iucd, 2, iumd, ierr);
    DHSCTL.IW = storagetest::kPrintUnit;
    // A fresh MD-file holds no results: as the first database input file it gives
    // 7341, and the slot is still taken.
    int nin = 1, nout = 0, e = 0;
    DFIL73(nin, "KELDOR", nout, "DEFAULT", 1, e);
    EXPECT_EQ(e, dg::kNotResults);
    EXPECT_EQ(DGSTATE.IFCUR, 1);
    EXPECT_EQ(DHSCTL.IERR, 0);
    // A second database file is taken without a look at its key table.
    nin = 2;
    DFIL73(nin, "KELDOR", nout, "DEFAULT", 1, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(DGSTATE.IFCUR, 2);
    // The same file again keeps its slot; a negative number releases it.
    nin = 1;
    nout = 1;
    DFIL73(nin, "KELDOR", nout, "KELDOR", 0, e);
    EXPECT_EQ(DGSTATE.IFCUR, 1);
    const int out = DGSTATE.IFOUT;
    DFIL73(nin, "KELDOR", nout, "KELDOR", 0, e);
    EXPECT_EQ(DGSTATE.IFOUT, out);
    nin = 0;
    DFIL73(nin, "CURRENT", nout, "CURRENT", 0, e);
    EXPECT_EQ(nin, 1);
    EXPECT_EQ(nout, 1);
    // A group with a table only for the output file is found for reading, after the
    // input file's own.
    EXPECT_EQ(put("GNODE", {1, 1, 6, 0}), 0);
    int ind = 0, nref = 0, irec = 0;
    FDGR73("GNODE", ind, nref, irec, e);
    EXPECT_EQ(e, 0);
    EXPECT_GT(ind, 0);
    nin = 2;
    DFIL73(nin, "KELDOR", nout, "DEFAULT", 0, e);
    nout = 2;
    DFIL73(nin, "DEFAULT", nout, "KELDOR", 0, e);
    CDGN73("GNODE", ind, nref, irec, e);  // only in the directory for file 1
    EXPECT_EQ(ind, 0);
    EXPECT_EQ(e, dg::kPredefined);
    EXPECT_EQ(put("XOWN", {1}), 0);
    nout = 1;
    DFIL73(nin, "DEFAULT", nout, "KELDOR", 0, e);
    CDGN73("XOWN", ind, nref, irec, e);
    EXPECT_EQ(ind, 0);
    EXPECT_EQ(e, dg::kPredefined);  // known from the entry of file 2
    FDGR73("XOWN", ind, nref, irec, e);
    EXPECT_GT(ind, 0);  // the input file 2 holds it
    // Ten slots at most.
    for (int u = 30; u < 40; ++u) {
        int n = u, o = 0;
        DFIL73(n, "FORMATTED", o, "DEFAULT", 0, e);
    }
    EXPECT_EQ(e, dg::kNoFileSlot);
}

TEST_F(DataGroupTest, StreamAllocatorKeepsChunksOnBoundaries) {
    startDatabase();
    int nwr = 64;
    IDHS00("NWR", nwr, 2);
    const int chunk = nwr;
    int f = 1;
    // The next free word of the fresh file is 1025 (= 1 more than a multiple of 1024
    // and of the chunk): the chunk is kept whole.
    int ipos = 0, e = 0;
    CHNK73("AMATRIX", 1, 2, 1, ipos, 0, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(DGCHNK.next[1], 1025);
    EXPECT_EQ(DGCHNK.remaining[1], chunk);
    CHNK73("AMATRIX", 0, 2, 0, ipos, 0, e);  // closes the cache, giving the rest back
    // Five words taken first: the next chunk starts 6 more than a multiple and gives
    // back its last 5 words.
    const int p = IAMS03(f, 5);
    EXPECT_EQ(p, 1025);
    CHNK73("AMATRIX", 1, 2, 1, ipos, 0, e);
    EXPECT_EQ(DGCHNK.next[1], 1030);
    EXPECT_EQ(DGCHNK.remaining[1], chunk - 5);
    CHNK73("AMATRIX", 1, 2, 1, ipos, 7, e);
    EXPECT_EQ(ipos, 1030);
    EXPECT_EQ(DGCHNK.remaining[1], chunk - 12);
}

TEST_F(DataGroupTest, TextCheckOnASwappedFile) {
    startDatabase();
    ISWP00(1, 1);
    std::array<float, 12> rec{};
    const int words[] = {256 * 8 + 3, storagetest::wordOf("DCBA"), storagetest::wordOf("HGFE"), 0};
    std::memcpy(&rec[5], words, 3 * sizeof(int));
    TXCK73("DATE", 1, rec, 9);
    int w[3];
    std::memcpy(w, &rec[5], sizeof w);
    EXPECT_EQ(w[1], storagetest::wordOf("ABCD"));
    EXPECT_EQ(w[2], storagetest::wordOf("EFGH"));
    // A header whose word count is 0 ends the walk (it would never advance).
    std::array<float, 12> stuck{};
    const int zero[] = {256 * 4 + 0, storagetest::wordOf("DCBA")};
    std::memcpy(&stuck[4], zero, sizeof zero);
    TXCK73("TDNODE", 1, stuck, 12);
    std::memcpy(w, &stuck[4], 2 * sizeof(int));
    EXPECT_EQ(w[1], storagetest::wordOf("DCBA"));
}

}  // namespace
