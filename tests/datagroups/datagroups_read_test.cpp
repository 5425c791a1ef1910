// Tests of reading records (sequential files and by reference), superelement
// directories and the loader.
#include <cmath>
#include <cstdlib>
#include <sys/wait.h>

#include "dg_fixture.h"

namespace {

using namespace osk;
using dgtest::DataGroupTest;

// Card images of an interface file: a name line and continuation lines of four
// E16.8 values (or E24.16 in the wide form).
void rec(std::string& out, const std::string& name, const std::vector<double>& v, bool wide = false) {
    for (std::size_t i = 0; i < v.size() || i == 0; i += 4) {
        char b[160];
        std::snprintf(b, sizeof b, "%-8s", i == 0 ? name.c_str() : "");
        std::string line = b;
        for (std::size_t k = i; k < i + 4 && k < v.size(); ++k) {
            std::snprintf(b, sizeof b, wide ? "%24.16E" : "%16.8E", v[k]);
            line += b;
        }
        out += line + "\n";
        if (v.empty()) break;
    }
}

class ReadTest : public DataGroupTest {
protected:
    // The text as a formatted input file on unit 21; the output as given (by default
    // it stays as it is).
    void input(const std::string& text, int output = 0, const char* outType = "DEFAULT") {
        rf::close(21);
        writeBytes("in.fem", text);
        ASSERT_EQ(openUnit(21, "in.fem", rf::OpenStatus::Old, rf::Form::Formatted), 0);
        int nin = 21, nout = output, e = 0;
        DFIL73(nin, "FORMATTED", nout, outType, 0, e);
        ASSERT_EQ(e, 0);
    }
    // The toolkit started and the text loaded into MD-file 1; the loader's status.
    int load(const std::string& text) {
        startDatabase();
        input(text, 1, "KELDOR");
        int status = 0;
        MRES73(2, status);
        return status;
    }
    struct Got {
        std::string name;
        int status = 0, nw = 0;
        std::vector<float> buf;
    };
    Got next(int maxw = 1000, const std::string& name = "") {
        Got g;
        g.buf.assign(1100, -99.0f);
        FixedText<8> n(name);
        GREC73(n, g.nw, g.buf, maxw, g.status);
        g.name = std::string(n.trimmed());
        return g;
    }
    // MD-file 1 as input and output after a load.
    void databaseAsInput() {
        int e = 0;
        PSEL73(1, e);
        int nin = 1, nout = 1;
        DFIL73(nin, "KELDOR", nout, "KELDOR", 0, e);
        int isup = 1;
        CSEL73(isup, e);
    }
    std::vector<std::string> dump(const std::string& file, const std::string& extra = "") {
        const std::string cmd = std::string(OSK_BINARY_DIR) + "/ifdump " + file + extra + " > dump.txt 2>&1";
        const int rc = std::system(cmd.c_str());
        EXPECT_TRUE(rc == 0 || WEXITSTATUS(rc) == 1);
        std::ifstream in(path("dump.txt"));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

TEST_F(ReadTest, SequentialRecordsOfTheCardForm) {
    startDatabase();
    std::string f;
    rec(f, "GPIPE", {1, 2, 3, 4, 5, 6});             // class 2: last line with two values
    rec(f, "IEND", {3, 0, 0, 0});                    // returned with its first line
    rec(f, "TEXT", {1, 0, 0, 72});                   // no text lines
    rec(f, "HIERARCH", {10, 1, 2, 3, 4, 5, 6, 7, 8, 9});  // class 1 of 10 words
    rec(f, "", {7, 7, 7, 7});                        // a blank name is passed over
    rec(f, "GCOORD", {5, 1, 2, 3});
    input(f);
    Got g = next();
    EXPECT_EQ(g.name, "GPIPE");
    EXPECT_EQ(g.nw, 9);
    EXPECT_EQ((std::vector<float>(g.buf.begin(), g.buf.begin() + 9)), (std::vector<float>{9, 1, 2, 3, 4, 5, 6, 0, 0}));
    g = next();
    EXPECT_EQ(g.name, "IEND");
    EXPECT_EQ(g.status, 0);
    EXPECT_EQ(g.buf[0], 3.0f);
    g = next();
    EXPECT_EQ(g.name, "TEXT");
    EXPECT_EQ(g.nw, 5);
    // A formatted class-1 record of 10 words with MAXW 7: 7304, four words, six left.
    g = next(7);
    EXPECT_EQ(g.status, dg::kLongRecord);
    EXPECT_EQ(g.nw, 4);
    EXPECT_EQ(dgSlot(DGSTATE.IFCUR).ahead[0], 6.0f);
    std::vector<float> rest(10, 0.0f);
    int nw = 0, maxw = 10, e = 0;
    const std::array<int, 1> none{0};
    GREM73("HIERARCH", nw, none, 0, 5, rest, maxw, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(nw, 6);
    EXPECT_EQ((std::vector<float>(rest.begin(), rest.begin() + 6)), (std::vector<float>{4, 5, 6, 7, 8, 9}));
    g = next();
    EXPECT_EQ(g.name, "GCOORD");
    EXPECT_TRUE(contains(printed(), "Unsupported data type ignored."));
    // No IEND: the call after the last record reports the end of the file.
    g = next();
    EXPECT_EQ(g.status, dg::kEndOfFile);
}

TEST_F(ReadTest, WideValuesAfterFormat24) {
    startDatabase();
    std::string f;
    rec(f, "GCOORD", {1, 2, 3, 4});
    rec(f, "FORMAT24", {2, 24.16});
    rec(f, "GCOORD", {2, 1.25, 2.5, 0.1}, true);
    rec(f, "GELREF1", {1, 2, 3, 4, 5}, true);  // its continuation line is read in 16 columns
    input(f);
    next();
    Got g = next();
    EXPECT_EQ(g.status, dg::kFormat24);
    EXPECT_EQ(g.nw, 0);
    g = next();
    EXPECT_EQ(g.name, "GCOORD");
    EXPECT_EQ(g.buf[2], 1.25f);
    EXPECT_EQ(g.buf[4], 0.1f);
    // The GCOORD record ended at a named line; that line is then read in 24 columns.
    g = next();
    EXPECT_EQ(g.name, "GELREF1");
    EXPECT_EQ(g.buf[1], 1.0f);
    EXPECT_EQ(g.buf[4], 4.0f);
}

TEST_F(ReadTest, CountsFromTheFileAreChecked) {
    startDatabase();
    std::string f;
    rec(f, "GCOORD", {3e9, 2, 3, 4});  // a large first field of class 2 is no count
    rec(f, "HIERARCH", {3e9, 0, 0, 0});
    rec(f, "BNWALO", {1, 2, -3, 0});  // a length below 5: the first line only
    rec(f, "GCOORD", {1, 2, 3, 4});
    input(f);
    Got g = next();
    EXPECT_EQ(g.name, "GCOORD");
    EXPECT_EQ(g.buf[1], 3e9f);
    g = next();
    EXPECT_EQ(g.status, dg::kFormattedRead);
    g = next();
    EXPECT_EQ(g.name, "BNWALO");
    EXPECT_EQ(g.nw, 5);
    g = next();
    EXPECT_EQ(g.name, "GCOORD");
}

TEST_F(ReadTest, TextLinesOfTheTdForm) {
    startDatabase();
    std::string f;
    rec(f, "TDNODE", {4, 7, 180, 0});
    f += "        " + std::string(79, 'N') + "Z\n";
    rec(f, "TDNODE", {4, 8, 305, 0});
    f += "        AAAAA\n        BBBBB\n        CCCCC\n";
    input(f);
    Got g = next();
    EXPECT_EQ(g.status, dg::kPredefined);  // the lookup's status stays
    EXPECT_EQ(g.nw, 4 + 21);
    FixedText<80> t;
    int nchar = 0, nwords = 0;
    std::array<int, 21> words{};
    std::memcpy(words.data(), &g.buf[4], sizeof words);
    TXPK73(t, nchar, words, nwords, 2);
    EXPECT_EQ(nchar, 80);
    EXPECT_EQ(t.view().substr(78, 2), "NZ");
    // Name lines that would pass MAXW are refused.
    g = next(8);
    EXPECT_EQ(g.status, dg::kTooLong);
}

// The walk over a table and the records of a chain.
TEST_F(ReadTest, WalksByOrderAndChains) {
    startDatabase();
    int e = 0;
    const std::array<int, 2> two{2, 2};
    PTAB73("XTWO", two, 2, e);
    ASSERT_EQ(e, 0);
    for (float a : {1.0f, 2.0f})
        for (float b : {1.0f, 2.0f}) ASSERT_EQ(put("XTWO", {a, b, 10 * a + b}), 0);
    const std::array<int, 3> three{2, 2, 2};
    PTAB73("XTHREE", three, 3, e);
    for (float a : {1.0f, 2.0f})
        for (float b : {1.0f, 2.0f})
            for (float c : {1.0f, 2.0f}) ASSERT_EQ(put("XTHREE", {a, b, c, 100 * a + 10 * b + c}), 0);
    for (float v : {1.0f, 2.0f, 3.0f}) ASSERT_EQ(put("BNLOAD", {1, 0, 0, 0, 4, v}), 0);
    ASSERT_EQ(put("BNLOAD", {1, 0, 0, 0, 5, 9}), 0);
    databaseAsInput();
    auto walk = [&](const std::string& name, int mode, int field) {
        GRST73(name, mode, e);
        std::vector<float> seen;
        for (int n = 0; n < 20; ++n) {
            Got g = next(100, name);
            if (g.status == dg::kNoMoreRecords) break;
            seen.push_back(g.buf[static_cast<std::size_t>(field)]);
        }
        return seen;
    };
    EXPECT_EQ(walk("XTWO", 1, 3), (std::vector<float>{11, 12, 21, 22}));
    EXPECT_EQ(walk("XTWO", 2, 3), (std::vector<float>{11, 21, 12, 22}));
    EXPECT_EQ(walk("XTWO", 0, 3), (std::vector<float>{11, 21, 12, 22}));  // MODE 0 keeps the order
    EXPECT_EQ(walk("XTHREE", 1, 4), (std::vector<float>{111, 112, 121, 122, 211, 212, 221, 222}));
    EXPECT_EQ(walk("XTHREE", 2, 4), (std::vector<float>{111, 112, 211, 212, 121, 122, 221, 222}));
    EXPECT_EQ(walk("XTHREE", 3, 4), (std::vector<float>{111, 211, 121, 221, 112, 212, 122, 222}));
    EXPECT_EQ(walk("XTHREE", 7, 4), (std::vector<float>{111, 112, 121, 122, 211, 212, 221, 222}));
    GRST73("BNLOAD", 1, e);
    std::vector<int> statuses;
    std::vector<float> values;
    for (int n = 0; n < 10; ++n) {
        Got g = next(100, "BNLOAD");
        if (g.status == dg::kNoMoreRecords) break;
        statuses.push_back(g.status);
        values.push_back(g.buf[6]);
    }
    EXPECT_EQ(statuses, (std::vector<int>{7351, 7351, 7352, 7352}));
    EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 9}));
}

TEST_F(ReadTest, RecordsByReference) {
    startDatabase();
    for (int n : {1, 2, 4, 5, 6, 8, 10}) ASSERT_EQ(put("GNODE", {static_cast<float>(100 + n), static_cast<float>(n), 6, 0}), 0);
    int e = 0;
    const std::array<int, 2> ext{0, 0};
    PTAB73("XTWO", ext, 2, e);
    ASSERT_EQ(put("XTWO", {2, 3, 23}), 0);
    databaseAsInput();
    int nrec = 0, nref = 0;
    std::array<int, 3> iref{};
    GNRC73("GNODE", nrec, iref, nref, e);
    EXPECT_EQ(nrec, 7);
    EXPECT_EQ(iref[0], 10);
    std::vector<float> buf(20);
    int nw = 0;
    for (int bad : {0, 11}) {
        const std::array<int, 1> r{bad};
        GRES73("GNODE", nw, r, 1, buf, 20, e);
        EXPECT_EQ(e, dg::kOutsideTable) << bad;
    }
    const std::array<int, 1> r4{4};
    GRES73("GNODE", nw, r4, 1, buf, 20, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(buf[1], 104.0f);
    const std::array<int, 1> r3{3};
    GRES73("GNODE", nw, r3, 1, buf, 20, e);
    EXPECT_EQ(e, dg::kNoRecord);
    // A record whose field 2 does not match the slot is reported as destroyed.
    const int g = ind("GNODE");
    const int ptr = word(dgWord(g, IPTAB) + 4);
    int p = ptr + 2;
    const float wrong = 9.0f;
    MAWS02(1, p, 1, std::span<const float>(&wrong, 1));
    GRES73("GNODE", nw, r4, 1, buf, 20, e);
    EXPECT_EQ(e, dg::kEmptyRecord);
    // One reference given for a two-reference group: the message, and both values used.
    const std::array<int, 2> r23{2, 3};
    GRES73("XTWO", nw, r23, 1, buf, 20, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(buf[3], 23.0f);
    EXPECT_TRUE(contains(printed(), "Wrong number of Reference values."));
}

TEST_F(ReadTest, TraceLinesShowTheFirstFourWordsOfARecord) {
    startDatabase();
    ASSERT_EQ(put("GELREF1", {12, -1.16f, 0.02f, 7}), 0);
    databaseAsInput();
    // By reference: 19X,A8,4E16.8, the line gfortran writes for these four reals.
    const std::string byReference =
        "                   GELREF1   0.50000000E+01  0.12000000E+02 -0.11600000E+01  0.20000000E-01";
    // In a walk: the form of the sequential reader's line.
    const std::string inWalk = " GELREF1    5.0000000E+00   1.2000000E+01  -1.1600000E+00   2.0000000E-02";
    for (int level : {2, 3, 4}) {
        SCOPED_TRACE(level);
        DGSTATE.IPRLEV = level;
        printed();
        int e = 0;
        GRST73("GELREF1", 0, e);
        Got g = next(1000, "GELREF1");
        ASSERT_EQ(g.status, 0);
        std::vector<float> buf(20);
        int nw = 0;
        const std::array<int, 1> r{12};
        GRES73("GELREF1", nw, r, 1, buf, 20, e);
        ASSERT_EQ(e, 0);
        const std::vector<std::string> lines = printed();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), inWalk), level >= 4 ? 1 : 0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), byReference), level >= 3 ? 1 : 0);
    }
    // A record cut to two words shows those two.
    DGSTATE.IPRLEV = 3;
    std::vector<float> buf(2);
    int nw = 0, e = 0;
    const std::array<int, 1> r{12};
    GRES73("GELREF1", nw, r, 1, buf, 2, e);
    EXPECT_EQ(e, dg::kLongRecord);
    EXPECT_TRUE(contains(printed(), "                   GELREF1   0.50000000E+01  0.12000000E+02"));
}

TEST_F(ReadTest, SuperelementDirectories) {
    startDatabase();
    ASSERT_EQ(put("GNODE", {101, 1, 6, 0}), 0);
    ASSERT_EQ(put("HIERARCH", {1, 2, 3}), 0);
    int e = 0;
    PSEL73(5, e);
    EXPECT_EQ(e, 0);
    PSEL73(5, e);
    EXPECT_EQ(e, dg::kSuperExists);
    // The key table: SCRATCH, ALLOCATE, RESULTS for 5, IEND.
    int results = 0;
    for (int ipt = 1, n = 0; n < 10; ++n) {
        const int head = word(ipt);
        const int nw = head % 256;
        std::array<int, 3> key{head, word(ipt + 1), word(ipt + 2)};
        FixedText<8> k;
        int nchar = 0, nwords = 0;
        TXPK73(k, nchar, key, nwords, 2);
        if (k.trimmed() == "RESULTS") {
            ++results;
            EXPECT_EQ(word(ipt + nw + 1), 5);
        }
        if (k.trimmed() == "IEND") break;
        ipt += nw + word(ipt + nw);
    }
    EXPECT_EQ(results, 1);
    // Restored as input: ISUP 0 takes the first superelement; ISUP 1 is not there, so
    // the walk starts again and finds 5, keeping 7345.
    int nin = 1, nout = 1;
    DFIL73(nin, "KELDOR", nout, "KELDOR", 0, e);
    int isup = 0;
    CSEL73(isup, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(isup, 5);
    EXPECT_GT(ind("GNODE"), 0);
    RSEL73(e);
    EXPECT_EQ(ind("GNODE"), 0);
    EXPECT_GT(ind("HIERARCH"), 0);  // stays loaded
    isup = 1;
    CSEL73(isup, e);
    EXPECT_EQ(e, dg::kSuperNotFound);
    EXPECT_EQ(isup, 5);
    EXPECT_GT(ind("GNODE"), 0);
    const int g = ind("GNODE");
    EXPECT_EQ(dgWord(g, NWTAB), 1);
    EXPECT_EQ(dgWord(g, NRTAB) % 100, 31);
}

TEST_F(ReadTest, CompatibleTwoReferenceHeaderRestored) {
    startDatabase();
    int e = 0;
    const std::array<int, 2> ext{4, 9};
    PTAB73("XTWO", ext, 2, e);
    ASSERT_EQ(put("XTWO", {3, 7, 1}), 0);
    const int i = ind("XTWO");
    EXPECT_EQ(word(dgWord(i, IPHED) + 6), 3 * 100000 + 7);
    databaseAsInput();
    const int r = ind("XTWO");
    EXPECT_EQ(dgWord(r, NWTAB), 3);
    EXPECT_EQ(dgWord(r, NWTAB2), 7);
    EXPECT_EQ(dgWord(r, NWALL), 4);
    EXPECT_EQ(dgWord(r, NWALL2), 9);
}

TEST_F(ReadTest, JacketFileLoadsAndDumps) {
    const std::string jack = std::string(OSK_SOURCE_DIR) + "/tests/datagroups/files/jack.FEM";
    const auto lines = dump(jack, " -o " + path("copy.fem"));
    const std::vector<std::string> groups{"IDENT 1 1",   "DATE 1 1",    "GNODE 4 4",   "GCOORD 4 4", "GELMNT1 3 3",
                                          "GELREF1 3 3", "MISOSEL 1 1", "GPIPE 1 1",   "BNMASS 1 3"};
    std::vector<std::string> seen;
    for (const auto& l : lines)
        for (const auto& gname : groups)
            if (l == gname) seen.push_back(l);
    EXPECT_EQ(seen, groups);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "MRES73 7301");
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("GNODE 0 5 103 3 6 123456"));
    EXPECT_TRUE(has("GCOORD 0 5 2 20 0 -40"));
    EXPECT_TRUE(has("GELMNT1 0 9 203 3 15 0 1 4 0 0"));
    EXPECT_TRUE(has("GELREF1 0 13 3 1 1 0 0 0 0 0 .. 0"));
    EXPECT_TRUE(has("MISOSEL 0 9 1 2.10000003e+11 0.300000012 7850 0 1.20000004e-05 0 0"));
    EXPECT_TRUE(has("BNMASS 7352 9 3 6 50000 50000 50000 0 0 0"));
    bool date43 = false;
    for (const auto& l : lines) date43 = date43 || l.rfind("DATE 0 43 1 0 2 72", 0) == 0;
    EXPECT_TRUE(date43);
    EXPECT_EQ(lines.back(), "COPY 0");
    std::ifstream copied(path("copy.fem"));
    std::string last;
    for (std::string l; std::getline(copied, l);) last = l;
    EXPECT_EQ(last, "IEND      1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00");
    // Copied and loaded again it dumps the same (the copy ends with IEND 1: 7302).
    const auto again = dump(path("copy.fem"));
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again[0], "MRES73 7302");
    EXPECT_EQ(std::vector<std::string>(again.begin() + 1, again.end()),
              std::vector<std::string>(lines.begin() + 1, lines.end() - 1));
}

TEST_F(ReadTest, DamagedClassOneRecordStopsTheLoad) {
    std::ifstream in(std::string(OSK_SOURCE_DIR) + "/tests/datagroups/files/jack.FEM");
    std::string jack((std::istreambuf_iterator<char>(in)), {});
    const std::size_t iend = jack.find("IEND");
    ASSERT_NE(iend, std::string::npos);
    std::string mesh;
    rec(mesh, "SCONMESH", {9, 1, 2, 3, 1.0e40, 5, 6, 7});
    // The number does not fit a single-precision value.
    const std::string damaged = jack.substr(0, iend) + mesh + jack.substr(iend);
    writeBytes("damaged.fem", damaged);
    auto lines = dump(path("damaged.fem"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "MRES73 -7326");
    // Cut after the record's first line.
    writeBytes("cut.fem", jack.substr(0, iend) + mesh.substr(0, mesh.find('\n') + 1));
    lines = dump(path("cut.fem"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "MRES73 -7326");
}

TEST_F(ReadTest, LongRecordLoadedInPiecesAndReadBackWhole) {
    std::string f;
    std::vector<double> v(3000);
    v[0] = 3000;
    for (int k = 1; k < 3000; ++k) v[static_cast<std::size_t>(k)] = k;
    rec(f, "HIERARCH", v);
    rec(f, "IEND", {0, 0, 0, 0});
    // The loader's reader gives the record as 1028, 1024 and 948 words.
    startDatabase();
    input(f);
    std::vector<float> piece(1028);
    FixedText<8> n;
    int nw = 0, maxw = 1028, e = 0;
    GREC73_R(n, nw, piece, maxw, e);
    EXPECT_EQ(e, dg::kLongRecord);
    EXPECT_EQ(nw, 1028);
    std::vector<int> pieces{nw};
    const std::array<int, 1> one{1};
    for (int ifirst = 1029; e == dg::kLongRecord && pieces.size() < 5; ifirst += nw) {
        maxw = 1024;
        GREM73_R("HIERARCH", nw, one, 1, ifirst, std::span<float>(piece.data(), 1024), maxw, e);
        pieces.push_back(nw);
        EXPECT_EQ(piece[static_cast<std::size_t>(nw - 1)], static_cast<float>(ifirst + nw - 2));
    }
    EXPECT_EQ(pieces, (std::vector<int>{1028, 1024, 948}));
    TearDown();
    SetUp();
    int load = this->load(f);
    EXPECT_EQ(load, dg::kEndOfData);
    int nin = 0, nout = 0;
    // The loaded record: one area of 3000 words holding every value.
    const int h = ind("HIERARCH");
    ASSERT_GT(h, 0);
    PTCL73("HIERARCH", e);
    const int p = word(dgWord(h, IPTAB) + 1);
    ASSERT_GT(p, 0);
    for (int k : {0, 4, 1027, 1028, 2051, 2052, 2999}) EXPECT_EQ(real(p + k), static_cast<float>(k == 0 ? 3000 : k)) << k;
    // Read back whole by reference.
    databaseAsInput();
    std::vector<float> buf(3000);
    const std::array<int, 1> r{1};
    GRES73("HIERARCH", nw, r, 1, buf, 3000, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(nw, 3000);
    EXPECT_EQ(buf[2999], 2999.0f);
    // Copied into an unformatted file: the IRECSIZE record, then 4 + 1024 + 1024 + 948.
    ASSERT_EQ(openUnit(22, "long.bin", rf::OpenStatus::Unknown, rf::Form::Unformatted), 0);
    nout = 22;
    nin = 1;
    DFIL73(nin, "DEFAULT", nout, "UNFORMATTED", 0, e);
    MRES73(2, load);
    EXPECT_EQ(load, 0);
    rf::close(22);
    const std::string b = bytesOf("long.bin");
    std::vector<std::uint32_t> sizes;
    for (std::size_t q = 0; q + 4 <= b.size();) {
        const std::uint32_t n = wordAt(b.substr(q, 4), 0);
        sizes.push_back(n);
        q += 8 + n;
    }
    // IRECSIZE, the record in four pieces (a one-reference class-0 group needs no
    // information record), IEND.
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{24, 24, 4096, 4096, 3792, 24}));
}

TEST_F(ReadTest, LoadingOptionsAndAFileIntoItself) {
    std::string f;
    rec(f, "HIERARCH", {4, 1, 2, 3});
    rec(f, "HSUPTRAN", {4, 1, 5, 6});
    rec(f, "GNODE", {101, 1, 6, 0});
    rec(f, "IEND", {0, 0, 0, 0});
    // Below 10 the tables loaded for the current files are released first, so only
    // the superelement groups (which stay loaded) are copied.
    struct Case {
        int iopt;
        bool hierarch, hsuptran, gnode;
    } cases[] = {{0, true, true, false}, {1, false, false, false}, {2, true, false, false}, {12, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iopt);
        TearDown();
        SetUp();
        int load = this->load(f);
        EXPECT_EQ(load, dg::kEndOfData);
        int nin = 0, nout = 1, e = 0;
        // Into itself: 7308, nothing touched.
        nin = 1;
        DFIL73(nin, "KELDOR", nout, "DEFAULT", 0, e);
        MRES73(2, load);
        EXPECT_EQ(load, 7308);
        nout = 2;
        DFIL73(nin, "DEFAULT", nout, "KELDOR", 0, e);
        MRES73(c.iopt, load);
        EXPECT_GE(load, 0);
        EXPECT_EQ(ind("HIERARCH") > 0, c.hierarch);
        EXPECT_EQ(ind("HSUPTRAN") > 0, c.hsuptran);
        EXPECT_EQ(ind("GNODE") > 0, c.gnode);
    }
}

TEST_F(ReadTest, DefinitionRecordsMakeTablesOnTheOutput) {
    std::string f;
    rec(f, "MYGROUP", {-4, 2, 3, 4});       // class 0, two references, extents 3 and 4
    rec(f, "XWIDE", {-6, 3, 2, 2, 5, 24.16});  // three references, width 24: precision 2
    rec(f, "IDENT", {-1, 2, 3, 4});          // class 2: an ordinary record for the loader
    rec(f, "MYGROUP", {4, 2, 3, 7});
    rec(f, "IEND", {0, 0, 0, 0});
    EXPECT_EQ(load(f), dg::kEndOfData);
    const int m = ind("MYGROUP");
    ASSERT_GT(m, 0);
    EXPECT_EQ(dgWord(m, NWALL), 3);
    EXPECT_EQ(dgWord(m, NWALL2), 4);
    EXPECT_EQ(dgWord(m, NRTAB), 102);
    EXPECT_GT(word(dgWord(m, IPTAB) + 4 * (2 - 1) + 3), 0);  // the record (2, 3)
    const int x = ind("XWIDE");
    ASSERT_GT(x, 0);
    EXPECT_EQ(dgWord(x, NRTAB), 203);
    EXPECT_EQ(dgWord(x, NWALL3), 5);
    EXPECT_GT(ind("IDENT"), 0);
    // A definition with a negative type code is refused without looking for its
    // width outside the values read.
    std::string bad;
    rec(bad, "XBAD", {-6, -3, 1, 1, 1, 24});
    TearDown();
    SetUp();
    EXPECT_EQ(load(bad), dg::kCreateFailed);
}

TEST_F(ReadTest, TextRecordCutAndContinued) {
    startDatabase();
    std::string f;
    rec(f, "DATE", {1, 0, 3, 72});
    for (char c : {'A', 'B', 'C'}) f += std::string(72, c) + "\n";
    rec(f, "GCOORD", {1, 2, 3, 4});
    input(f);
    Got g = next(30);  // room for the first line only
    EXPECT_EQ(g.status, dg::kLongRecord);
    EXPECT_EQ(g.nw, 24);
    std::vector<float> rest(100);
    int nw = 0, maxw = 100, e = 0;
    GREM73("DATE", nw, {}, 0, 25, rest, maxw, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(nw, 38);
    FixedText<80> t;
    int nchar = 0, nwords = 0;
    std::array<int, 19> words{};
    std::memcpy(words.data(), &rest[19], sizeof words);
    TXPK73(t, nchar, words, nwords, 2);
    EXPECT_EQ(t.trimmed(), std::string(72, 'C'));
    EXPECT_EQ(next().name, "GCOORD");
}

TEST_F(ReadTest, LongWallRecordKeepsWholeLines) {
    // BNWALO of 600 x (1 + 1) + 5 = 1205 words: the first piece is cut to 1025 words
    // (whole lines after the first), the rest follows.
    std::vector<double> v{1, 1, 1, 600};
    for (int k = 6; k <= 1205; ++k) v.push_back(k);
    std::string f;
    rec(f, "BNWALO", v);
    rec(f, "IEND", {0, 0, 0, 0});
    EXPECT_EQ(load(f), dg::kEndOfData);
    databaseAsInput();
    std::vector<float> buf(2000);
    int nw = 0, e = 0;
    const std::array<int, 2> r{1, 1};
    GRES73("BNWALO", nw, r, 2, buf, 2000, e);
    EXPECT_EQ(e, 0);
    ASSERT_EQ(nw, 1205);
    for (int k = 6; k <= 1205; ++k) ASSERT_EQ(buf[static_cast<std::size_t>(k - 1)], static_cast<float>(k)) << k;
}

TEST_F(ReadTest, RecordCutAndNotContinued) {
    startDatabase();
    std::string f;
    rec(f, "HIERARCH", {10, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    rec(f, "GCOORD", {5, 1, 2, 3});
    input(f);
    Got g = next(4);
    EXPECT_EQ(g.status, dg::kLongRecord);
    // The unread continuation lines come up with a blank name and are passed over.
    g = next();
    EXPECT_EQ(g.name, "GCOORD");
    EXPECT_TRUE(contains(printed(), "Unsupported data type ignored."));
}

}  // namespace

namespace {

TEST_F(ReadTest, LongTextRecordCopiedBetweenFormattedFiles) {
    // A DATE record of 60 lines is longer than the loader's 1028 words.
    startDatabase();
    std::string f;
    rec(f, "DATE", {1, 0, 60, 72});
    for (int k = 0; k < 60; ++k) f += std::string(72, static_cast<char>('A' + k % 26)) + "\n";
    rec(f, "IEND", {0, 0, 0, 0});
    startSequential("out.fem", "FORMATTED");
    input(f, 20, "FORMATTED");
    int status = 0;
    MRES73(2, status);
    EXPECT_EQ(status, dg::kEndOfData);
    const auto l = lines("out.fem");
    ASSERT_EQ(l.size(), 62u);
    EXPECT_EQ(l[1], std::string(72, 'A'));
    EXPECT_EQ(l[60], std::string(72, 'A' + 59 % 26));
    EXPECT_EQ(l[61].substr(0, 4), "IEND");
    // Into a database: the record is lengthened by the continuation and reads back whole.
    TearDown();
    SetUp();
    EXPECT_EQ(load(f), dg::kEndOfData);
    databaseAsInput();
    std::vector<float> buf(2000);
    int nw = 0, e = 0;
    const std::array<int, 1> r{1};
    GRES73("DATE", nw, r, 1, buf, 2000, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(nw, 5 + 60 * 19);
    FixedText<80> t;
    int nchar = 0, nwords = 0;
    std::array<int, 19> words{};
    std::memcpy(words.data(), &buf[5 + 59 * 19], sizeof words);
    TXPK73(t, nchar, words, nwords, 2);
    EXPECT_EQ(t.trimmed(), std::string(72, 'A' + 59 % 26));
}

}  // namespace

namespace {

// Every group of the loaded directory with its records, as lines of numbers.
std::vector<std::string> dumpDatabase() {
    std::vector<std::string> lines;
    std::vector<float> buf(4000);
    int e = 0;
    for (int i = 1; i <= DGSTATE.NPTAB; ++i) {
        const FixedText<8> name = DGSTATE.dirName[static_cast<std::size_t>(i)];
        if (dgWord(18 * (i - 1) + 1, IFTAB) == 0) continue;
        int nrec = 0, nref = 0;
        std::array<int, 3> iref{};
        GNRC73(name.view(), nrec, iref, nref, e);
        lines.push_back(std::string(name.trimmed()) + " " + std::to_string(nrec) + " " + std::to_string(iref[0]));
        GRST73(name.view(), 0, e);
        for (int n = 0; n < 1000; ++n) {
            FixedText<8> g = name;
            int nw = 0, maxw = 4000;
            GREC73(g, nw, buf, maxw, e);
            if (e == dg::kNoMoreRecords || e < 0) break;
            std::string l = std::to_string(e) + " " + std::to_string(nw);
            for (int k = 0; k < nw; ++k) {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &buf[static_cast<std::size_t>(k)], 4);
                l += " " + std::to_string(bits);
            }
            lines.push_back(l);
        }
    }
    return lines;
}

TEST_F(ReadTest, UnformattedCopyLoadsToTheSameDatabase) {
    std::ifstream in(std::string(OSK_SOURCE_DIR) + "/tests/datagroups/files/jack.FEM");
    const std::string jack((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(load(jack), dg::kEndOfData);
    databaseAsInput();
    const auto first = dumpDatabase();
    ASSERT_GT(first.size(), 20u);
    // The database copied into an unformatted interface file ...
    ASSERT_EQ(openUnit(22, "jack.bin", rf::OpenStatus::Unknown, rf::Form::Unformatted), 0);
    int nin = 1, nout = 22, e = 0;
    DFIL73(nin, "DEFAULT", nout, "UNFORMATTED", 0, e);
    int status = 0;
    MRES73(2, status);
    EXPECT_EQ(status, 0);
    rf::close(22);
    const std::string bytes = bytesOf("jack.bin");
    // ... and loaded in a fresh run gives the same groups and records.
    TearDown();
    SetUp();
    startDatabase();
    writeBytes("jack.bin", bytes);
    ASSERT_EQ(openUnit(21, "jack.bin", rf::OpenStatus::Old, rf::Form::Unformatted), 0);
    nin = 21;
    nout = 1;
    DFIL73(nin, "UNFORMATTED", nout, "KELDOR", 0, e);
    MRES73(2, status);
    EXPECT_EQ(status, dg::kEndOfSuper);  // the copy ends with IEND 1
    databaseAsInput();
    EXPECT_EQ(dumpDatabase(), first);
}

}  // namespace
