// The valve-flooding history: the records as an independent reader decodes them,
// and the report with its print interval, paging, golden lines (gfortran's output
// of the same edit descriptors) and several structures.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "launch_flood_fixture.h"
#include "platform/recfile.h"

namespace osk::floodtest {
namespace {

using namespace launchflood;

const char* const kTitle = " * * * * T I M E   H I S T O R Y   O F   V A L V E   F L O O"
                           "D E D   M E M B E R S * * * *";

class ValveHistory : public FloodStep {
protected:
    void SetUp() override {
        FloodStep::SetUp();
        file_ = dir_ + "/valrec.bin";
        reopen();
    }
    // The history file afresh on its scratch unit (also after a fresh run state).
    void reopen() {
        rf::close(44);
        IOUNIT.NSD12 = 44;
        ASSERT_EQ(rf::open(44, {.name = file_, .status = rf::OpenStatus::Unknown, .form = rf::Form::Unformatted}), rf::kOk);
        rf::endfile(44);
    }
    // A valve member k of structure s named `name`, with the values of the report.
    int valveMember(int s, const std::string& name) {
        member(2, {0, 0, -10}, {10, 0, -10}, 1.0, s);
        const int k = members_;
        FLDNAM(k) = name;
        return k;
    }
    // The state of the golden line.
    void goldenState(int k) {
        CFPROP(1, k) = 8.0;
        RCFVAR(21, k) = 3.3;
        RCFVAR(22, k) = 3219.5;
        CFZPOS(1, k) = -6.75;
        RCFVAR(24, k) = 112345.6;
        RCFVAR(15, k) = 0.123;
        RCFVAR(13, k) = -2.5;
        RCFVAR(7, k) = 1500.25;
        RCFVAR(9, k) = 101325.0;
        RCFVAR(16, k) = -0.045;
        RCFVAR(14, k) = -12.25;
        RCFVAR(8, k) = -250.5;
        RCFVAR(10, k) = 101325.0;
        VLVSTA(1, k) = 2;
        VLVSTA(2, k) = 2;
        VLVSTA(3, k) = 1;
        VLVSTA(4, k) = 1;
    }
    void quietState(int k) {
        RCFVAR(21, k) = 0.0;
        RCFVAR(22, k) = 0.0;
        CFZPOS(1, k) = -10.0;
        RCFVAR(24, k) = 101325.0;
        RCFVAR(9, k) = 101325.0;
    }
    // Writes the records of steps 1..n for structures 1-3 in the predictor stage.
    void steps(int n, int first = 1) {
        TSTEP.STAGE = 0;
        for (int i = 1; i <= n; ++i) {
            TSTEP.TIMNOW = 1.5 + (i - 1) * 0.5;
            for (int s = 1; s <= 3; ++s) VTUBWR(s, first + i - 1);
            writeValveRecords(false);
        }
        TSTEP.NSTEPS = n;
    }
    std::vector<std::string> report() {
        VTUBPR();
        return listing();
    }
    static int countLines(const std::vector<std::string>& lines, const std::string& text) {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::string file_;
};

// Two structures: the jacket with a control-flooded and a valve-flooded member,
// the lead barge with a valve-flooded member; the corrector stage writes nothing.
TEST_F(ValveHistory, RecordsDecodedByAnIndependentReader) {
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
    member(0, {0, 0, -10}, {10, 0, -10}, 1.0, 1);
    const int a = valveMember(1, "VM001");
    const int b = valveMember(2, "BARGE");
    goldenState(a);
    quietState(b);
    VLVSTA(1, b) = 0;
    steps(1, 7);
    TSTEP.STAGE = 1;
    VTUBWR(1, 7);
    rf::close(IOUNIT.NSD12);
    const std::string script = dir_ + "/decode.py";
    std::ofstream(script) << R"(import struct, sys
d = open(sys.argv[1], 'rb').read()
i = 0
while i < len(d):
    n = struct.unpack_from('<i', d, i)[0]
    rec = d[i + 4:i + 4 + n]
    assert struct.unpack_from('<i', d, i + 4 + n)[0] == n
    i += 8 + n
    if n == 16:
        print('H %.3f %d %d' % struct.unpack('<dii', rec))
    elif n == 129:
        v = struct.unpack('<i5s8d6s6s4d6s6s', rec)
        print('M %d %s %s [%s|%s] %s [%s|%s]' % (v[0], v[1].decode(), ' '.join('%.6g' % x for x in v[2:10]),
              v[10].decode(), v[11].decode(), ' '.join('%.6g' % x for x in v[12:16]), v[16].decode(), v[17].decode()))
    else:
        print('? %d' % n)
)";
    const std::string out = dir_ + "/decoded.txt";
    ASSERT_EQ(std::system(("python3 " + script + " " + file_ + " > " + out).c_str()), 0);
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const std::vector<std::string> expected = {
        "H 1.500 7 1",
        "M 2 VM001 41.25 3219.5 6.75 112346 0.123 -2.5 1500.25 101325 [OPEN  |WATER ] -0.045 -12.25 -250.5 101325 "
        "[OPEN  | GAS  ]",
        "H 1.500 7 2",
        "M 3 BARGE 0 0 10 101325 0 0 0 101325 [CLOSED| NONE ] 0 0 0 0 [CLOSED| NONE ]",
    };
    EXPECT_EQ(lines, expected);
}

// Golden lines: the first member of a step in full, the next short.
TEST_F(ValveHistory, FullAndShortLines) {
    member(0, {0, 0, -10}, {10, 0, -10}, 1.0, 1);
    member(0, {0, 0, -10}, {10, 0, -10}, 1.0, 1);
    goldenState(valveMember(1, "VM002"));
    quietState(valveMember(1, "VM003"));
    steps(1, 7);
    const std::vector<std::string> lines = report();
    const std::vector<std::string> golden = {
        "    1.50      7    1       3  VM002    41.25 3.220E+03    6.75   1.1235E+05    0.12    -2.50  1.5002E+03  1.0132E+05 OPEN   WATER ",
        "                                                                              -0.04   -12.25 -2.5050E+02  1.0132E+05 OPEN    GAS  ",
        "",
        "                           4  VM003     0.00 0.000E+00   10.00   1.0132E+05    0.00     0.00  0.0000E+00  1.0132E+05 CLOSED  NONE ",
        std::string(75, ' ') + "    0.00     0.00  0.0000E+00  0.0000E+00 CLOSED  NONE ",
    };
    ASSERT_GE(lines.size(), golden.size());
    const std::vector<std::string> tail(lines.end() - static_cast<long>(golden.size()), lines.end());
    EXPECT_EQ(tail, golden);
    EXPECT_EQ(countLines(lines, kTitle), 1);
    EXPECT_EQ(countLines(lines, "   TIME  RECORD STRUC  MEMBER MEMBER %FLOODED"), 1);
    EXPECT_EQ(countLines(lines, std::string(28, ' ') + " - - -"), 1);
}

// What a figure printed in a field reads back as, read independently of the
// report: its value, the unit of its last shown digit, its significant digits and
// whether it is in exponent form; `ok` false when the text is no number.
struct ReadBack {
    bool ok = false, exponentForm = false;
    double value = 0.0, unit = 0.0;
    int significant = 0;
};

ReadBack readBack(const std::string& field) {
    ReadBack r;
    const std::size_t start = field.find_first_not_of(' ');
    if (start == std::string::npos) return r;
    const std::string text = field.substr(start);
    char* end = nullptr;
    r.value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return r;
    const std::size_t e = text.find('E');
    r.exponentForm = e != std::string::npos;
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int power = r.exponentForm ? std::atoi(text.c_str() + e + 1) : 0;
    r.unit = std::pow(10.0, power - decimals);
    bool leading = true;
    for (char c : mantissa)
        if (c >= '0' && c <= '9' && !(leading && c == '0')) {
            leading = false;
            ++r.significant;
        }
    r.ok = true;
    return r;
}

// The fixed-form figures of the report (time, per cent, depth, and each valve's
// rate and velocity) over a table of values from tiny to huge of both signs: each
// keeps a blank before it in its own columns (no figure runs into the one before
// it, none prints as asterisks), reads back within half a unit of its last shown
// digit, takes fewer decimals only where more would not fit, the exponent form only
// where no fixed form fits, and then shows two significant digits at least.
TEST_F(ValveHistory, FiguresTooLargeForTheirFieldsKeepTwoDigitsAndTheBlank) {
    const double magnitudes[] = {1.0e-300, 1.0e-5,   0.004,     0.005,    0.5,       9.995,    99.994,
                                 999.99,   999.996,  9999.99,   9999.995, 12345.67,  99999.4,  99999.96,
                                 123456.7, 999999.4, 4.4e5,     4.45e5,   4.449e5,   9.96e5,   1.0e6,
                                 1.23456e7, 9.95e9,  1.0e10,    4.4e12,   9.96e99,   1.0e100,  4.4e122,
                                 1.0e306};
    std::vector<double> values;
    for (double m : magnitudes) values.insert(values.end(), {m, -m});
    const int k = valveMember(1, "VM001");
    CFPROP(1, k) = 100.0;  // per cent = 100 x water / volume: the water itself
    TSTEP.STAGE = 0;
    int record = 0;
    for (double v : values) {
        TSTEP.TIMNOW = v;
        RCFVAR(21, k) = v;
        CFZPOS(1, k) = -v;
        RCFVAR(15, k) = RCFVAR(16, k) = v;
        RCFVAR(13, k) = RCFVAR(14, k) = v;
        VTUBWR(1, ++record);
        writeValveRecords(false);
    }
    TSTEP.NSTEPS = record;
    PRSEL.NPREV = 1;
    const std::vector<std::string> lines = report();
    // The fields of the two lines of a member: first column (from 1) and width.
    struct Field {
        const char* name;
        int line, column, width;
    };
    const Field fields[] = {{"time", 0, 1, 8},     {"per cent", 0, 36, 9}, {"depth", 0, 55, 8},
                            {"flood rate", 0, 76, 8}, {"flood velocity", 0, 84, 9}, {"vent rate", 1, 76, 8},
                            {"vent velocity", 1, 84, 9}};
    std::size_t i = 0;
    for (std::size_t n = 0; n + 1 < lines.size(); ++n) {
        if (lines[n].find("VM001") == std::string::npos) continue;
        ASSERT_LT(i, values.size());
        const double v = values[i++];
        const std::string pair[2] = {lines[n], lines[n + 1]};
        // Each line keeps its length: the columns after the fitted figures stand.
        EXPECT_EQ(pair[0].size(), 130u) << pair[0];
        EXPECT_EQ(pair[1].size(), 130u) << pair[1];
        EXPECT_EQ(pair[0].substr(44, 10).find_first_not_of(' '), 1u) << "mass: " << pair[0];
        for (const Field& f : fields) {
            SCOPED_TRACE(testing::Message() << f.name << " of " << v);
            const std::string text = pair[f.line].substr(static_cast<std::size_t>(f.column - 1), static_cast<std::size_t>(f.width));
            EXPECT_EQ(text.find('*'), std::string::npos) << "[" << text << "]";
            EXPECT_EQ(text[0], ' ') << "[" << text << "]";
            const ReadBack r = readBack(text);
            ASSERT_TRUE(r.ok) << "[" << text << "]";
            EXPECT_LE(std::fabs(r.value - v), 0.5 * r.unit * (1.0 + 1.0e-12)) << "[" << text << "]";
            char shown[400];
            if (!r.exponentForm) {
                // Fewer decimals than two only where one more, with its blank, would not fit.
                const int decimals = static_cast<int>(std::lround(-std::log10(r.unit)));
                if (decimals < 2) {
                    std::snprintf(shown, sizeof shown, "%.*f", decimals + 1, v);
                    EXPECT_GT(static_cast<int>(std::strlen(shown)) + 1, f.width) << "[" << text << "]";
                }
            } else {
                // No fixed form fits: F(w).0 is the figure's whole digits, its point and the blank.
                std::snprintf(shown, sizeof shown, "%.0f", v);
                EXPECT_GT(static_cast<int>(std::strlen(shown)) + 2, f.width) << "[" << text << "]";
                EXPECT_GE(r.significant, 2) << "[" << text << "]";
            }
        }
    }
    EXPECT_EQ(i, values.size());
}

TEST_F(ValveHistory, PrintIntervalPagesAndStructures) {
    // NPREV 5: records 1, 6 and 11 of twelve steps, each the first of its step.
    quietState(valveMember(1, "VM000"));
    PRSEL.NPREV = 5;
    steps(12);
    std::vector<std::string> lines = report();
    EXPECT_EQ(countLines(lines, "VM000"), 3);
    for (const char* record : {"      1    1       1  VM000", "      6    1       1  VM000", "     11    1       1  VM000"})
        EXPECT_EQ(countLines(lines, record), 1) << record;

    // Twenty members in one step: seventeen on the first page, three on the next.
    again();
    reopen();
    for (int i = 0; i < 20; ++i) quietState(valveMember(1, "M" + std::to_string(1000 + i)));
    steps(1);
    const std::size_t before = listing().size();
    lines = report();
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
    EXPECT_EQ(countLines(lines, kTitle), 2);
    int onFirstPage = 0, pages = 0;
    for (const auto& l : lines) {
        if (l.find(kTitle) != std::string::npos) ++pages;
        if (pages == 1 && l.find("  M1") != std::string::npos) ++onFirstPage;
    }
    EXPECT_EQ(onFirstPage, 17);
    EXPECT_EQ(countLines(lines, "  M10"), 20);

    // Valve members on two structures: both reported, each step's first in full.
    again();
    reopen();
    member(0, {0, 0, -10}, {10, 0, -10}, 1.0, 1);
    quietState(valveMember(1, "JACKT"));
    quietState(valveMember(2, "BARGE"));
    steps(2);
    const std::size_t start = listing().size();
    lines = report();
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(start));
    EXPECT_EQ(countLines(lines, "      1    1       2  JACKT"), 1);
    EXPECT_EQ(countLines(lines, "      1    2       3  BARGE"), 1);
    EXPECT_EQ(countLines(lines, "      2    2       3  BARGE"), 1);

    // Only control-flooded members: headers are written, nothing is reported.
    again();
    reopen();
    member(0, {0, 0, -10}, {10, 0, -10}, 1.0, 1);
    steps(3);
    const std::size_t quiet = listing().size();
    EXPECT_EQ(report().size(), quiet);
}

}  // namespace
}  // namespace osk::floodtest
