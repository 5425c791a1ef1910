// Tests of the load file: the interface-file record writer against gfortran (card
// images written with the same edit descriptors; binary records read back as
// CHARACTER*8 and four REAL*4), the node and line-load records, the opening with
// its header records and the model copy, and the warning of a run without a load
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "../model/decks_fixture.h"
#include "frame/files.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "results/ldfile.h"
#include "results/femaccess.h"

namespace osk {
namespace {

// Binary mode keeps every byte as written, which the record framing needs. A file that cannot be
// opened gives an empty string, so a missing file shows up in the caller's comparison and not
// here.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// The line ends are dropped and trailing blanks are kept, so the column checks on card images can
// rely on the length of a line. A missing file gives no lines.
std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}
// The shell's exit status is the answer; its output is thrown away so that the test log stays
// readable.
bool haveGfortran() { return std::system("command -v gfortran > /dev/null 2>&1") == 0; }

// The length-framed records of an unformatted file.
std::vector<std::string> framedRecords(const std::string& path) {
    // Walks from one leading byte count to the next: a record of 24 bytes takes 4 + 24 + 4 = 32
    // bytes, so the second count is read at byte 32.
    const std::string b = slurp(path);
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at + 4 <= b.size()) {
        std::int32_t n = 0;
        std::memcpy(&n, b.data() + at, 4);
        // The sign is tested first, because a negative count cast to size_t would become a huge
        // number. Stopping here leaves `at` short of the file size, which the check after the loop
        // reports.
        if (n < 0 || at + 8 + static_cast<std::size_t>(n) > b.size()) break;
        out.push_back(b.substr(at + 4, static_cast<std::size_t>(n)));
        std::int32_t tail = 0;
        std::memcpy(&tail, b.data() + at + 4 + n, 4);
        // The count after the data must repeat the one before it; a mismatch is reported but the
        // walk goes on by the leading count.
        EXPECT_EQ(tail, n);
        at += 8 + static_cast<std::size_t>(n);
    }
    EXPECT_EQ(at, b.size()) << "framing runs past the data";
    return out;
}

// Runs a test in another working directory and goes back at its end.
struct WorkingDirectory {
    // The old directory is taken in the initializer, before the body changes it. A relative `dir`
    // is resolved against that old directory.
    explicit WorkingDirectory(const std::string& dir) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so the next
    // test does not start in a foreign directory.
    ~WorkingDirectory() { std::filesystem::current_path(previous); }
    std::filesystem::path previous;
};

// Base of the load file tests: it gives the load file unit 44 and helpers to open it on a file of
// the test directory. The tests set the rest of the shared program state (JOBCOM, IOUNIT, LDFSTA)
// themselves.
class LoadFileTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        IOUNIT.LFEMLD = 44;
    }
    void TearDown() override {
        // The unit is closed before the base fixture is taken down. Tests that already closed it
        // pass here too, and so do those that never opened it.
        rf::close(IOUNIT.LFEMLD);
        ModelFixture::TearDown();
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // An ASSERT needs a function returning void, and a failed one leaves this helper alone; the
    // calling test then continues and fails at its own checks.
    void openOn(int unit, const std::string& name, bool formatted) {
        ASSERT_EQ(rf::open(unit, {.name = path(name), .status = rf::OpenStatus::Unknown,
                                  .form = formatted ? rf::Form::Formatted : rf::Form::Unformatted}),
                  rf::kOk);
    }
    // Runs a Fortran program (source text) in the test directory; its output.
    std::string fortran(const std::string& source) {
        const std::string src = path("oracle.f90"), exe = path("oracle"), out = path("oracle.out");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the source before the compiler reads it.
        std::ofstream(src) << source;
        // EXPECT and not ASSERT, since the function returns a value.
        EXPECT_EQ(std::system(("gfortran -O0 -o '" + exe + "' '" + src + "' 2>&1").c_str()), 0);
        // The program runs inside the test directory, so that it can open table.bin by its bare
        // name.
        EXPECT_EQ(std::system(("cd '" + dir_ + "' && ./oracle > '" + out + "'").c_str()), 0);
        return slurp(out);
    }
};

// The values of the table: 0.1 reads "  1.00000001E-01" in single precision.
const std::vector<float> kValues = {0.1f,      -2.5f,     1.0e-5f, 123456.7f, 0.0f,  -0.0f, 3.0e20f, -7.25e-12f,
                                    1000.0f,   -1.0f,     6.0f,    0.3333333f, 42.0f, 1.5f, -99.5f,  77.0f};

struct Case {
    // The number of values handed to the writer. The lines follow from it, four values to a line
    // and at least one line: 15 values take 4 lines, 0 values still take 1.
    int n;
    int lines;  // lines written
    int zeroFrom, zeroTo;  // elements set to 0 (1-based), zeroFrom > zeroTo when none
};
// With N = 1 the writer fills elements 2 to 4 with zeros, with N = 15 element 16. N = 0 changes
// nothing: its one line carries the first four elements as they stand, which is why 1, 0 marks an
// empty range.
const Case kCases[] = {{0, 1, 1, 0}, {1, 1, 2, 4}, {4, 1, 1, 0}, {12, 3, 1, 0}, {15, 4, 16, 16}};

// Writes the same five records as card images and as binary records, checks both files by
// themselves, and then compares them with what gfortran writes and reads.
TEST_F(LoadFileTest, RecordTableInBothFormsMatchesGfortran) {
    const std::string names[] = {"IEND    ", "IEND    ", "IDENT   ", "BNLOAD  ", "BELOAD1 "};
    for (int pass = 0; pass < 2; ++pass) {
        const bool formatted = pass == 0;
        openOn(IOUNIT.LFEMLD, formatted ? "table.txt" : "table.bin", formatted);
        for (std::size_t c = 0; c < std::size(kCases); ++c) {
            // A fresh copy for each case, because the writer sets the padding elements to zero in
            // the caller's own vector.
            std::vector<float> v = kValues;
            // The status starts at a value other than 0, so the check for 0 proves that the writer
            // has set it.
            int lines = 0, status = -5;
            WRIREC(IOUNIT.LFEMLD, formatted ? -1 : 0, names[c], v, kCases[c].n, lines, status);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(lines, kCases[c].lines) << "N = " << kCases[c].n;
            for (int i = 1; i <= 16; ++i) {
                const bool zeroed = i >= kCases[c].zeroFrom && i <= kCases[c].zeroTo;
                // Bits are compared and not values: element 6 is -0.0, which equals +0.0 as a
                // float, so a lost sign would pass a plain comparison.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(v[static_cast<std::size_t>(i - 1)]),
                          std::bit_cast<std::uint32_t>(zeroed ? 0.0f : kValues[static_cast<std::size_t>(i - 1)]))
                    << "N = " << kCases[c].n << ", element " << i;
            }
        }
        rf::close(IOUNIT.LFEMLD);
    }
    // The card images: 72 columns, name or blanks, four fields of 16.
    const std::vector<std::string> card = fileLines(path("table.txt"));
    // The five cases give 1 + 1 + 1 + 3 + 4 = 10 lines, so the last record occupies indices 6 to
    // 9.
    ASSERT_EQ(card.size(), 10u);
    for (const auto& l : card) EXPECT_EQ(l.size(), 72u) << l;
    EXPECT_EQ(card[0].substr(8, 16), "  1.00000001E-01");
    // The N = 1 record shows the padding: 0.1 is followed by three zeros, not by the -2.5 that
    // stood in element 2 before the call.
    EXPECT_EQ(card[1], "IEND      1.00000001E-01  0.00000000E+00  0.00000000E+00  0.00000000E+00");
    EXPECT_EQ(card[9].substr(0, 8), "        ");
    EXPECT_EQ(card[9].substr(56, 16), "  0.00000000E+00");  // value 16 added by the writer
    // The binary form: 24-byte records, continuation lines with 8 blanks.
    const std::vector<std::string> bin = framedRecords(path("table.bin"));
    ASSERT_EQ(bin.size(), 10u);
    // 8 characters of name and four 4-byte reals.
    for (const auto& r : bin) EXPECT_EQ(r.size(), 24u);
    EXPECT_EQ(bin[6].substr(0, 8), "BELOAD1 ");
    for (int k = 7; k <= 9; ++k) EXPECT_EQ(bin[static_cast<std::size_t>(k)].substr(0, 8), "        ");

    // The skip comes after the checks that need no compiler, so a machine without gfortran still
    // tests both files.
    if (!haveGfortran()) GTEST_SKIP() << "gfortran is not installed: the oracle comparison is left out";
    // gfortran writes the same single-precision values with (A8,1P,4E16.8) ...
    std::ostringstream src;
    src << "program oracle\n  integer :: bits(16)\n  real :: v(16), r(4)\n  character(len=8) :: nm\n  integer :: k, ios\n";
    // The values go into the Fortran source as integer bit patterns, so no decimal conversion can
    // change them on the way.
    for (std::size_t i = 0; i < kValues.size(); ++i) {
        const std::int32_t b = std::bit_cast<std::int32_t>(kValues[i]);
        // The bits of -0.0 are INT32_MIN. Fortran reads -2147483648 as a minus sign before
        // 2147483648, which does not fit a default integer, so the number is written as a
        // difference.
        src << "  bits(" << i + 1 << ") = " << (b == INT32_MIN ? std::string("-2147483647 - 1") : std::to_string(b))
            << "\n";
    }
    src << "  v = transfer(bits, v)\n";
    // N and the number of lines of each case, in the order of kCases; the two tables must be
    // changed together.
    const int rows[][3] = {{0, 1, 0}, {1, 1, 1}, {4, 1, 0}, {12, 3, 0}, {15, 4, 0}};
    for (std::size_t c = 0; c < std::size(rows); ++c) {
        src << "  nm = '" << names[c] << "'\n";
        for (int l = 0; l < rows[c][1]; ++l) {
            // Line l takes four consecutive elements: for l = 3 this is v(13:16).
            src << "  r = v(" << 4 * l + 1 << ":" << 4 * l + 4 << ")\n";
            // The oracle's v is never padded, so the zeros that the writer adds for N = 1 and N =
            // 15 are set here by hand.
            if (rows[c][0] == 1) src << "  r(2:4) = 0.0\n";
            if (rows[c][0] == 15 && l == 3) src << "  r(4) = 0.0\n";
            // The scale factor 1P puts one digit before the decimal point, as in 1.00000001E-01;
            // without it the E descriptor would start with 0.
            src << "  write(*,'(A8,1P,4E16.8)') " << (l == 0 ? "nm" : "'        '") << ", r\n";
        }
    }
    // ... and reads the binary file back as CHARACTER*8 and four REAL*4.
    src << "  open(10, file='table.bin', form='unformatted', access='sequential', status='old')\n"
        << "  do\n    read(10, iostat=ios) nm, r\n    if (ios /= 0) exit\n"
        << "    write(*,'(A,A8,4(1X,Z8.8))') 'B:', nm, transfer(r, bits(1:4))\n  end do\nend program\n";
    const std::string out = fortran(src.str());
    std::istringstream lines(out);
    std::vector<std::string> got;
    for (std::string l; std::getline(lines, l);) got.push_back(l);
    // Ten card images come first, then ten lines with the contents of the binary records.
    ASSERT_EQ(got.size(), 20u) << out;
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(card[i], got[i]);
    for (std::size_t i = 0; i < 10; ++i) {
        // The longest text is 2 + 8 + 4 * 9 = 46 characters, so it fits with its end mark.
        char expect[64];
        std::uint32_t w[4];
        // The four reals are copied as integers, so they print as the same hexadecimal words that
        // the Fortran program gives after its own read.
        std::memcpy(w, bin[i].data() + 8, 16);
        std::snprintf(expect, sizeof expect, "B:%s %08X %08X %08X %08X", bin[i].substr(0, 8).c_str(), w[0], w[1], w[2],
                      w[3]);
        EXPECT_EQ(got[10 + i], expect);
    }
}

// Fifteen values would take four lines. The first one fails, and it is counted although nothing
// was written.
TEST_F(LoadFileTest, FailedFirstLineCountsOneLineAndStops) {
    std::vector<float> v = kValues;
    int lines = 0, status = 0;
    WRIREC(45, -1, "BELOAD1 ", v, 15, lines, status);  // unit 45 is not connected
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(status, rf::kNotConnected);
    // fort.45 is the name gfortran gives to a file it connects to unit 45 by itself; a write on an
    // unconnected unit must not create one here.
    EXPECT_FALSE(std::filesystem::exists(path("fort.45")));
}

// Reads the card-image records of a formatted load file: name and values.
struct Rec {
    std::string name;
    std::vector<double> v;
};
// Joins continuation lines to their record: a line with a name starts a new one, a line with eight
// blanks adds its four values to the last. The zeros that pad the last line are included, so a
// record's value count is a multiple of four.
std::vector<Rec> records(const std::vector<std::string>& lines) {
    std::vector<Rec> out;
    for (const auto& l : lines) {
        // Text too short for a name and four fields is passed over, as std::stod would throw on
        // it.
        if (l.size() < 72) continue;
        if (l.substr(0, 8) != "        ") out.push_back({l.substr(0, 8), {}});
        // A continuation line ahead of the first named record has nothing to join.
        if (out.empty()) continue;
        for (int k = 0; k < 4; ++k) out.back().v.push_back(std::stod(l.substr(8 + 16 * static_cast<std::size_t>(k), 16)));
    }
    return out;
}

class LoadRecordTest : public LoadFileTest {
protected:
    // Prepares structure 1 in load case 2 with a formatted file. Load case 2 is why the expected
    // records begin with the value 2.
    void SetUp() override {
        LoadFileTest::SetUp();
        JOBCOM.IOPT(opt::FORM) = 1;
        JOBCOM.ILCASE = 2;
        STRDAT.NSTRUC = 1;
        openOn(IOUNIT.LFEMLD, "loads.txt", true);
        // The unit was opened directly and not by OPNLDF, so the flag that tells the writers a
        // load file is open is set by hand.
        LDFSTA.opened = true;
    }
    std::vector<Rec> written() {
        // The file is read through a second stream while the unit is still open, so buffered
        // output must reach it first.
        rf::flush(IOUNIT.LFEMLD);
        return records(fileLines(path("loads.txt")));
    }
    static Mat3 identity() {
        Mat3 m;
        for (int i = 1; i <= 3; ++i) m(i, i) = 1.0;
        return m;
    }
    // Components are filled from 1 upward and the list may be shorter than six; vec({}) serves as
    // the zero vector.
    static Vec6 vec(std::initializer_list<double> v) {
        Vec6 r;
        int i = 1;
        for (double x : v) r(static_cast<std::size_t>(i++)) = x;
        return r;
    }
};

TEST_F(LoadRecordTest, LineLoadRecordFollowsTheElementNodeOrder) {
    // The FEM number of element 7. It appears as the fifth value of the record, in place of the
    // program's own element number.
    FEMELM.slot(7) = 31;
    const Vec6 qA = vec({1, 2, 3}), qB = vec({4, 5, 6});
    WRLOAD(1, 1, 1, 7, 10, 11, 0, 2.0, 6.0, 10.0, qA, qB, identity());
    // The ends are handed over in the opposite order with the swap flag 1, so qA now belongs to
    // the element's second node and the record must name qB first.
    WRLOAD(1, 1, 1, 7, 11, 10, 1, 2.0, 6.0, 10.0, qA, qB, identity());
    WRLOAD(1, 0, 1, 8, 10, 11, 0, 0.0, 10.0, 10.0, qA, qB, identity());  // no FEM number: nothing
    const auto r = written();
    ASSERT_EQ(r.size(), 2u);
    // Load from 2 over a length of 6 on an element of 10 leaves 10 - 2 - 6 = 2 at the far end, so
    // both distances are 2 and the swap shows in the intensities alone. The 6 after them is not
    // the length: the decoder test below has it too, with a length of 3.
    const std::vector<double> plain = {2, 1, 0, 1, 31, 2, 2, 6, 0, 1, 2, 3, 4, 5, 6, 0};
    const std::vector<double> swapped = {2, 1, 0, 1, 31, 2, 2, 6, 0, 4, 5, 6, 1, 2, 3, 0};
    EXPECT_EQ(r[0].name, "BELOAD1 ");
    EXPECT_EQ(r[0].v, plain);
    EXPECT_EQ(r[1].v, swapped);
}

TEST_F(LoadRecordTest, NodeLoadsInModelAxesSkipZeroVectorsAndZeroNodes) {
    // A jacket turned 90 degrees about z: global x is model -y.
    STRDAT.POSN(6, 1) = 1.5707963267948966;
    const Vec6 a = vec({1, 0, 0, 0, 0, 2}), zero = vec({});
    // Node 3 gets a record; node 4 gets none because its vector is zero.
    WRLOAD(2, 0, 1, 5, 3, 4, 0, 0, 0, 0, a, zero, identity());
    WRLOAD(3, 0, 1, 5, 0, 4, 0, 0, 0, 0, a, a, identity());  // node A 0: nothing
    const auto r = written();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].name, "BNLOAD  ");
    ASSERT_EQ(r[0].v.size(), 12u);
    // The first value is the load case, the fifth the node and the sixth 6; the force and moment
    // follow from the seventh to the twelfth.
    EXPECT_EQ(r[0].v[0], 2.0);
    EXPECT_EQ(r[0].v[4], 3.0);
    EXPECT_EQ(r[0].v[5], 6.0);
    EXPECT_NEAR(r[0].v[6], 0.0, 1e-7);
    EXPECT_NEAR(r[0].v[7], -1.0, 1e-7);
    // The turn is about z, so the moment about z keeps its value.
    EXPECT_NEAR(r[0].v[11], 2.0, 1e-7);
}

TEST_F(LoadRecordTest, TamornWritesNothingWithSgjlOrForAnElementLeftOut) {
    const Vec6 f = vec({0, 0, -5});
    JOBCOM.IOPT(opt::SGJL) = 1;
    TAMORN(1, 3, 1, 9, 0, 0, f, f, f, identity());
    JOBCOM.IOPT(opt::SGJL) = 0;
    ELMTAB.ANYLOD = 1;
    // With ANYLOD set, an element needs its LOADET entry; element 3 does not have it yet, so this
    // call writes nothing.
    TAMORN(1, 3, 1, 9, 0, 0, f, f, f, identity());
    ELMTAB.LOADET(1, 3) = 1;
    TAMORN(1, 3, 1, 9, 0, 0, f, f, f, identity());
    WRIEND(-1);
    const auto r = written();
    // One load record and the end record. The last TAMORN call passes three vectors, but the
    // second and third nodes are 0, so node 9 alone is written.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].v[4], 9.0);
    EXPECT_EQ(r[0].v[8], -5.0);
    EXPECT_EQ(r[1].name, "IEND    ");
    EXPECT_EQ(r[1].v, (std::vector<double>{0, 0, 0, 0}));
}

// Elements of the types without load generation that carry a load: the jacket's
// selected ones, each once however many mirror copies bring it, with the force of
// all its copies; one warning at the end of the file, a line per load case.
TEST_F(LoadRecordTest, ElementsWithoutLoadRecordsCountOnceWithTheirForcePerLoadCase) {
    IOUNIT.LLOG = 47;
    ASSERT_EQ(rf::open(IOUNIT.LLOG, {.name = path("log.txt"), .status = rf::OpenStatus::Unknown}), rf::kOk);
    JOBCOM.NLCASE = 2;
    ELMTAB.ANYLOD = 1;
    // Elements 5 to 8 of structure 1 are selected; element 9 stays out to show that its load is
    // ignored.
    for (int e : {5, 6, 7, 8}) ELMTAB.LOADET(1, e) = 1;
    const auto pass = [](int type, int s, int e, std::array<double, 6> v) {
        loadsWithoutRecords(type, s, e, std::span<const double, 6>(v));
    };
    JOBCOM.ILCASE = 1;
    pass(model::kPRIS, 1, 5, {0, 0, 10, 0, 0, 0});
    pass(model::kQPPL, 1, 6, {1, 0, 0, 0, 0, 0});
    pass(model::kQPPL, 1, 6, {2, 0, 0, 0, 0, 0});   // its mirror copy
    pass(model::kTRAP, 2, 7, {5, 5, 5, 0, 0, 0});   // a barge's element
    pass(model::kTPPL, 1, 8, {0, 0, 0, 0, 0, 0});   // dry
    pass(model::kTRAP, 1, 9, {7, 7, 7, 0, 0, 0});   // not selected
    // The force of element 8 is zero in both copies, so it is the moment that makes the element
    // count.
    pass(model::kTPPL, 1, 8, {0, 0, 0, 0, 0, 4});   // a copy carrying a moment only
    endLoadCase(-1);
    JOBCOM.ILCASE = 2;
    pass(model::kQPPL, 1, 6, {0, 3, 0, 0, 0, 0});
    endLoadCase(-1);

    const std::vector<std::string> lines = listing();
    // The three elements are 5, 6 and 8. TRAP is missing from the names because its two loads
    // belong to the barge and to an unselected element.
    const std::string head =
        " **** WARNING **** LOAD FILE: NO LOAD RECORDS FOR 3 ELEMENTS (PRIS, TPPL, QPPL) CARRYING A LOAD";
    const auto at = std::find(lines.begin(), lines.end(), head);
    ASSERT_NE(at, lines.end());
    // The heading line is followed by three more lines and then by one row for each of the two
    // load cases.
    ASSERT_GE(lines.end() - at, 6);
    // Reads numbers until the first text that is none, so a line that begins with words gives an
    // empty list.
    const auto numbers = [](const std::string& l) {
        std::istringstream in(l);
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        return v;
    };
    // Load case, number of elements, then the force sums: x is 1 + 2 = 3 from both copies of
    // element 6, z is 10 from element 5. The moment of element 8 has no column.
    EXPECT_EQ(numbers(at[4]), (std::vector<double>{1, 3, 3, 0, 10}));
    EXPECT_EQ(numbers(at[5]), (std::vector<double>{2, 1, 0, 3, 0}));
    EXPECT_EQ(NWARN, 1);
    rf::flush(IOUNIT.LLOG);
    EXPECT_NE(slurp(path("log.txt")).find(head), std::string::npos);
    const auto r = written();
    // endLoadCase ran twice, yet the file holds a single end record.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].name, "IEND    ");
    rf::close(IOUNIT.LLOG);
}

// What the launch adds to the jacket after its element loop: one warning for each
// kind that carries a load, its count the most of any load case and its sorts
// named, a line for each load case that has some; the barge's loads and loads of
// zero count for nothing.
TEST_F(LoadRecordTest, LoadsAfterTheElementLoopOneWarningForEachKind) {
    JOBCOM.NLCASE = 2;
    const auto add = [](LeftOutKind kind, int s, unsigned sort, std::array<double, 6> v) {
        loadsAfterElements(kind, s, sort, std::span<const double, 6>(v));
    };
    JOBCOM.ILCASE = 1;
    // Two flooded members in load case 1 sum to -10 - 5 = -15 in z; the barge's -7 must not enter.
    // Load case 2 has one member, so the heading says 2, the larger count, and not 3.
    add(LeftOutKind::FloodedWater, 1, kControlFlooded, {0, 0, -10, 0, 0, 0});
    add(LeftOutKind::FloodedWater, 1, kValveFlooded, {0, 0, -5, 0, 2, 0});
    add(LeftOutKind::FloodedWater, 2, kValveFlooded, {0, 0, -7, 0, 0, 0});  // the barge's
    add(LeftOutKind::Cables, 1, 1u, {0, 0, 0, 0, 0, 0});                     // slack
    add(LeftOutKind::WaveDeck, 1, kLinearStiffness, {0, 0, 3, 0, 0, 0});
    // A zero load leaves its sort out of the heading, which names LSTF alone.
    add(LeftOutKind::WaveDeck, 1, kDiffraction, {0, 0, 0, 0, 0, 0});         // no waves
    endLoadCase(-1);
    JOBCOM.ILCASE = 2;
    add(LeftOutKind::FloodedWater, 1, kControlFlooded, {1, 0, -10, 0, 0, 0});
    add(LeftOutKind::Slings, 1, 1u, {0, 0, 4, 0, 0, 0});
    // The two slings pull 4 + 4 = 8 in z and 1 in y. Load case 1 has no sling load and therefore
    // gets no row.
    add(LeftOutKind::Slings, 1, 1u, {0, 1, 4, 0, 0, 0});
    endLoadCase(-1);

    const std::vector<std::string> lines = listing();
    const auto numbers = [](const std::string& l) {
        std::istringstream in(l);
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        return v;
    };
    struct Expected {
        std::string head;
        std::vector<std::vector<double>> rows;
    };
    const std::string w = " **** WARNING **** LOAD FILE: NO LOAD RECORDS FOR ";
    const Expected expected[] = {
        {w + "THE WATER OF 2 FLOODED MEMBERS (CONTROL-FLOODED, VALVE-FLOODED)", {{1, 2, 0, 0, -15}, {2, 1, 1, 0, -10}}},
        {w + "2 SLING LINES (DECK 14) PULLING ON THE JACKET", {{2, 2, 0, 1, 8}}},
        {w + "1 TERM OF THE WAVE DECK (LSTF) CARRYING A LOAD", {{1, 1, 0, 0, 3}}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.head);
        const auto at = std::find(lines.begin(), lines.end(), e.head);
        ASSERT_NE(at, lines.end());
        const auto rows = static_cast<std::ptrdiff_t>(e.rows.size());
        ASSERT_GE(lines.end() - at, 4 + rows);
        EXPECT_NE(at[3].find("   LOAD CASE"), std::string::npos) << at[3];
        for (std::ptrdiff_t k = 0; k < rows; ++k) EXPECT_EQ(numbers(at[4 + k]), e.rows[static_cast<std::size_t>(k)]);
        // The line after the last expected row must not start with a number; otherwise a load case
        // too many was listed.
        if (lines.end() - at > 4 + rows) {
            EXPECT_TRUE(numbers(at[4 + rows]).empty()) << "no further row";
        }
    }
    // Exactly three warnings in the listing: the slack cable must not bring a fourth.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.rfind(w, 0) == 0; }),
              3);
    EXPECT_EQ(NWARN, 3);
}

TEST_F(LoadFileTest, WithoutLoadFileOneWarningAndNoRecords) {
    const Vec6 f = [] {
        Vec6 v;
        v(3) = 1.0;
        return v;
    }();
    Mat3 I;
    for (int i = 1; i <= 3; ++i) I(i, i) = 1.0;
    // Gives the element a FEM number, so that the line load is not passed over for lack of one and
    // the closed file is what stops it.
    FEMELM.slot(1) = 1;
    WRLOAD(1, 0, 1, 1, 1, 2, 0, 0, 1, 1, f, f, I);
    TAMORN(1, 1, 1, 1, 0, 0, f, f, f, I);
    // The three calls go through different writers, and the warning must still come once for the
    // whole run.
    WRIEND(0);
    int warnings = 0;
    for (const auto& l : listing())
        if (l == " **** WARNING - NO LOAD FILE IS OPEN (ONLY A RESTART RUN OF STAGE 1 OR 2 WRITES ONE) - LOAD "
                 "RECORDS NOT WRITTEN")
            ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(NWARN, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    // None of the calls may connect the unit by itself.
    EXPECT_FALSE(rf::inquire(IOUNIT.LFEMLD).opened);
}

TEST_F(LoadFileTest, OpeningWritesHeaderCopiesTheModelAndEndsWithOneIend) {
    IOUNIT.LLDTPL = 46;
    // The run number comes back as the second value of the IDENT record, 3.
    JOBCOM.IRUNNO = 3;
    // A model file with a DATE record, two superelements and their IEND lines.
    std::ofstream(path("jacket.fem")) << "IDENT     1.00000000E+00  3.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                                      << "DATE      1.00000000E+00  0.00000000E+00  4.00000000E+00  7.20000000E+01\n"
                                      << "DATE LINE 1\nIEND but kept\nline 3\nline 4\n"
                                      << "GNODE     1.00000000E+00  1.00000000E+00  1.00000000E+00  1.00000000E+00\n"
                                      << "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                                      << "GELMNT1   1.00000000E+00  1.00000000E+00  1.50000000E+01  0.00000000E+00\n"
                                      << "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
    // The model is named as the conversion names it, relative to the working directory.
    const WorkingDirectory here(dir_);
    JOBCOM.FEMFIL = "jacket";
    for (bool formatted : {true, false}) {
        SCOPED_TRACE(formatted ? "card images" : "binary");
        // Clears what the first pass left behind, so that the second opening starts afresh.
        LDFSTA = {};
        // The file name is the first three texts joined. On the second pass the name is already
        // taken, and NEW must still succeed because the old file is moved away.
        OPNLDF(path("LAUNC_LDOP"), "T3", ".FEM", "NEW", formatted ? "FORMATTED" : "UNFORMATTED");
        EXPECT_EQ(IOUNIT.NFATAL, 0);
        WRIEND(formatted ? -1 : 0);
        rf::close(IOUNIT.LFEMLD);
        const std::string file = path("LAUNC_LDOPT3.FEM");
        ASSERT_TRUE(std::filesystem::exists(file));
        std::vector<std::string> names;
        std::vector<std::size_t> lengths;
        if (formatted) {
            for (const auto& l : fileLines(file)) names.push_back(l.substr(0, 8)), lengths.push_back(l.size());
        } else {
            for (const auto& r : framedRecords(file)) names.push_back(r.substr(0, 8)), lengths.push_back(r.size());
        }
        // The file's own IDENT, DATE and four text lines, then the model's two data lines and the
        // final end record. The model's IDENT, DATE block and both IEND lines are gone; its text
        // line that starts with IEND goes as one of the four counted lines.
        const std::vector<std::string> expect = {"IDENT   ", "DATE    ", "        ", "        ", "        ", "        ",
                                                 "GNODE   ", "GELMNT1 ", "IEND    "};
        EXPECT_EQ(names, expect);
        EXPECT_EQ(lengths[6], 132u);  // copied lines are 132 characters
        EXPECT_EQ(lengths[0], formatted ? 72u : 24u);
        if (formatted) {
            EXPECT_EQ(fileLines(file)[0],
                      "IDENT     1.00000000E+00  3.00000000E+00  0.00000000E+00  0.00000000E+00");
        }
    }
    // The second opening kept the first file as its ".bak" copy.
    EXPECT_TRUE(std::filesystem::exists(path("LAUNC_LDOPT3.FEM.bak")));
}

// The DATE record of the model is dropped with as many text lines as its third
// value counts; a count that cannot be read drops the usual four.
TEST_F(LoadFileTest, ModelCopyDropsTheDateRecordsOwnTextLines) {
    IOUNIT.LLDTPL = 46;
    const WorkingDirectory here(dir_);
    JOBCOM.FEMFIL = "dated";
    struct Case {
        const char* header;
        std::vector<std::string> copied;
    };
    // A count of 2 drops A and B, a count of 0 drops nothing. The fraction 2.5 and the missing
    // third value cannot serve as counts, so A to D are dropped.
    const Case cases[] = {
        {"DATE      1.00000000E+00  0.00000000E+00  2.00000000E+00  7.20000000E+01", {"C", "D", "E", "F"}},
        {"DATE      1.00000000E+00  0.00000000E+00  4.00000000E+00  7.20000000E+01", {"E", "F"}},
        {"DATE 1. 0. 0. 72.", {"A", "B", "C", "D", "E", "F"}},
        {"DATE      1.00000000E+00  0.00000000E+00  2.50000000E+00  7.20000000E+01", {"E", "F"}},
        {"DATE      1.00000000E+00", {"E", "F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // Opening for output empties the file of the previous case, and the end of the statement
        // closes it before OPNLDF reads it.
        std::ofstream(path("dated.fem")) << c.header << "\nA\nB\nC\nD\nE\nF\n";
        LDFSTA = {};
        OPNLDF(path("LAUNC_LDOP"), "T1", ".FEM", "NEW", "FORMATTED");
        rf::close(IOUNIT.LFEMLD);
        std::vector<std::string> lines = fileLines(path("LAUNC_LDOPT1.FEM"));
        // Six lines come from the opening itself: IDENT, DATE and four lines of text. The model's
        // lines start at index 6.
        ASSERT_GE(lines.size(), 6u);
        std::vector<std::string> copied;
        // Copied lines are padded with blanks, so the first character is enough to tell them
        // apart.
        for (std::size_t i = 6; i < lines.size(); ++i) copied.push_back(lines[i].substr(0, 1));
        EXPECT_EQ(copied, c.copied);
    }
}

// A Python script decodes the file without using the program's own record code, so an error shared
// by its writer and its reader could not hide.
TEST_F(LoadFileTest, BinaryLoadFileReadsBackThroughTheIndependentDecoder) {
    if (std::system("python3 -c '' > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    IOUNIT.LLDTPL = 46;
    std::ofstream(path("model.fem")) << "GNODE     1.00000000E+00  1.00000000E+00  1.00000000E+00  1.00000000E+00\n"
                                     << "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
    const WorkingDirectory here(dir_);
    JOBCOM.FEMFIL = "model";
    FEMELM.slot(2) = 12;
    JOBCOM.ILCASE = 1;
    OPNLDF(path("LAUNC_LDOP"), "T0", ".FEM", "NEW", "UNFORMATTED");
    Mat3 I;
    for (int i = 1; i <= 3; ++i) I(i, i) = 1.0;
    Vec6 a, b;
    a(3) = -0.1, b(2) = 2.5;
    WRLOAD(3, 0, 1, 2, 7, 8, 0, 0, 0, 0, a, b, I);
    WRLOAD(1, 0, 1, 2, 7, 8, 1, 1.0, 3.0, 5.0, a, b, I);
    WRIEND(0);
    // The file must be complete on disk before another process reads it.
    rf::close(IOUNIT.LFEMLD);
    const std::string out = path("decoded.txt");
    ASSERT_EQ(std::system(("python3 '" + std::string(OSK_SOURCE_DIR) + "/tests/results/loadfile_decode.py' '" +
                           path("LAUNC_LDOPT0.FEM") + "' > '" + out + "'")
                              .c_str()),
              0);
    const std::vector<std::string> d = fileLines(out);
    // Six header lines, one copied model line, 3 + 3 for the two node loads, 4 for the line load
    // and 1 end record make 18. The decoder shows blanks in names as underscores.
    ASSERT_EQ(d.size(), 18u);
    EXPECT_EQ(d[0], "R IDENT___ 1.00000000e+00 1.00000000e+00 0.00000000e+00 0.00000000e+00");
    EXPECT_EQ(d[1], "R DATE____ 1.00000000e+00 0.00000000e+00 4.00000000e+00 7.20000000e+01");
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(d[static_cast<std::size_t>(k)].substr(0, 5), "T 72 ");
    EXPECT_EQ(d[6].substr(0, 12), "T 132 GNODE ");
    // Node 7 with -0.1 in Z and node 8 with 2.5 in Y, three lines each.
    EXPECT_EQ(d[7], "R BNLOAD__ 1.00000000e+00 1.00000000e+00 0.00000000e+00 0.00000000e+00");
    EXPECT_EQ(d[8], "R ________ 7.00000000e+00 6.00000000e+00 0.00000000e+00 0.00000000e+00");
    // The third force component is the ninth value and so opens the third line. It prints as
    // -1.00000001e-01 because the file holds single precision.
    EXPECT_EQ(d[9], "R ________ -1.00000001e-01 0.00000000e+00 0.00000000e+00 0.00000000e+00");
    EXPECT_EQ(d[11], "R ________ 8.00000000e+00 6.00000000e+00 0.00000000e+00 2.50000000e+00");
    // The line load in the element's node order (swap set): 1.0 from node 2 side.
    EXPECT_EQ(d[13], "R BELOAD1_ 1.00000000e+00 1.00000000e+00 0.00000000e+00 0.00000000e+00");
    // FEM number 12, then the unloaded lengths 1 and 5 - 1 - 3 = 1.
    EXPECT_EQ(d[14], "R ________ 1.20000000e+01 1.00000000e+00 1.00000000e+00 6.00000000e+00");
    // The 2.5 of b comes first, although b was handed over second; the -0.1 of a follows on the
    // next line.
    EXPECT_EQ(d[15], "R ________ 0.00000000e+00 0.00000000e+00 2.50000000e+00 0.00000000e+00");
    EXPECT_EQ(d[16], "R ________ 0.00000000e+00 0.00000000e+00 -1.00000001e-01 0.00000000e+00");
    EXPECT_EQ(d[17], "R IEND____ 0.00000000e+00 0.00000000e+00 0.00000000e+00 0.00000000e+00");
}

TEST_F(LoadFileTest, FailedOpenCountsOneFatalErrorAndWritesNothing) {
    // The load file's name is taken by a link whose target does not exist. The opening must be
    // refused, and the target must not be created through the link.
    ASSERT_EQ(::symlink(path("elsewhere").c_str(), path("LAUNC_LDOPT3.FEM").c_str()), 0);
    OPNLDF(path("LAUNC_LDOP"), "T3", ".FEM", "NEW", "FORMATTED");
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_FALSE(rf::inquire(IOUNIT.LFEMLD).opened);
    EXPECT_FALSE(std::filesystem::exists(path("elsewhere")));
    const std::string text = listingText();
    EXPECT_NE(text.find(" ***** COULD NOT OPEN TRELM LOAD FILE NVRDLD "), std::string::npos) << text;
}

// A load file whose backup name is a file the run reads: nothing is moved, the
// listing says why, one fatal error.
TEST_F(LoadFileTest, RefusedToSpareAFileTheRunReadsSaysWhy) {
    // An existing load file forces the opening to look for a backup name, and that name is taken
    // by the file registered below as read by this run.
    std::ofstream(path("LAUNC_LDOPT3.FEM")) << "old loads\n";
    std::ofstream(path("LAUNC_LDOPT3.FEM.bak")) << "the input\n";
    noteFileRead(path("LAUNC_LDOPT3.FEM.bak"), "the input file of this run");
    OPNLDF(path("LAUNC_LDOP"), "T3", ".FEM", "NEW", "FORMATTED");
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_FALSE(rf::inquire(IOUNIT.LFEMLD).opened);
    // Both files keep their contents: the old load file was not moved and the input was not
    // overwritten.
    EXPECT_EQ(fileLines(path("LAUNC_LDOPT3.FEM")), std::vector<std::string>{"old loads"});
    EXPECT_EQ(fileLines(path("LAUNC_LDOPT3.FEM.bak")), std::vector<std::string>{"the input"});
    const std::string text = listingText();
    EXPECT_NE(text.find("its backup name " + path("LAUNC_LDOPT3.FEM.bak") + " is the input file of this run"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace osk
