// Differential tests of the format engine against gfortran: a corpus of values
// written through many edit descriptors, and of numeric fields read back, by a
// small Fortran program compiled here and by the engine; no differences allowed.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/fixedtext.h"
#include "platform/fmtengine.h"
#include "platform/formatimpl.h"

namespace {

namespace fs = std::filesystem;

// Copying the bytes avoids the undefined behaviour of reading a double through an integer pointer.
// Working on bits also keeps -0.0 apart from 0.0, which compare equal as doubles.
std::uint64_t bitsOf(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Sixteen digits and the terminator fit in the buffer. Values travel to and from the oracle in
// this form, 0.125 as 3FC0000000000000, so no decimal conversion can disturb them on the way.
std::string hex(double x) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(bitsOf(x)));
    return buf;
}

// The result is the raw status of std::system, not the exit code itself. Callers should only
// compare it with 0.
int runCommand(const std::string& cmd) { return std::system(cmd.c_str()); }

std::string readFile(const fs::path& p) {
    // A file that cannot be opened gives an empty string, not an error. The callers then see it as
    // a mismatch or a failed line read.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Compiles the Fortran oracles once into a temporary directory.
class GfortranOracle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Leaving early keeps ready_ false, and SetUp then skips each test of the suite. A missing
        // compiler is therefore a skip and not a failure.
        if (runCommand("command -v gfortran > /dev/null 2>&1") != 0) return;
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("osk_fmt_oracle_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::string src = std::string(OSK_SOURCE_DIR) + "/tests/platform/fortran/";
        for (const char* name : {"fmtout", "fmtin", "listin"}) {
            std::string cmd = "gfortran -O0 -o '" + (dir_ / name).string() + "' '" + src + name + ".f90' 2>&1";
            if (runCommand(cmd) != 0) return;
        }
        // Set only after all three oracles have compiled, so a test never runs with part of them.
        ready_ = true;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // The directory is still empty as a path when gfortran was not found, and nothing is
        // removed then. The error_code form keeps a failed removal from throwing.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "gfortran is not installed (or failed to compile the oracle): differential test skipped";
    }
    // Runs an oracle on an input file and gives its standard output.
    // The input goes as the file named by the first argument, or on standard input.
    static std::string run(const char* name, const std::string& input, bool onStdin = false) {
        fs::path in = dir_ / (std::string(name) + ".in");
        fs::path out = dir_ / (std::string(name) + ".out");
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // command below must not start before that, or it could read a short file.
        std::ofstream(in, std::ios::binary) << input;
        // The pieces open and close single quotes around each path, giving 'dir/listin' <
        // 'dir/listin.in' > 'dir/listin.out' when the input goes on standard input.
        int rc = runCommand("'" + (dir_ / name).string() + (onStdin ? "' < '" : "' '") + in.string() + "' > '" +
                            out.string() + "'");
        EXPECT_EQ(rc, 0);
        return readFile(out);
    }
    // Static because the suite set-up fills it once and every test of the suite shares it.
    static inline fs::path dir_;
    static inline bool ready_ = false;
};

// ------------------------------------------------------------------ output

std::vector<double> gBoundaries() {
    std::vector<double> v;
    for (int s = -2; s <= 6; ++s)
        for (int d = 1; d <= 6; ++d) {
            // This is the point where rounding to d digits carries into the next power of ten.
            // With s = 2 and d = 3 it is 100 - 0.05 = 99.95, which three digits turn into 100. The
            // neighbours on both sides show whether the switch happens at exactly the right
            // double.
            double b = std::pow(10.0, s) - 0.5 * std::pow(10.0, s - d);
            v.push_back(b);
            v.push_back(std::nextafter(b, 0.0));
            v.push_back(std::nextafter(b, 1e300));
        }
    return v;
}

std::vector<double> doubleCorpus() {
    std::vector<double> v = {
        0.0, -0.0, 0.125, 2.5, 0.5, 10.25, -0.001, -0.4, 0.4, 99.995, 0.99996, 1.0, -1.0, 1e100, 1e-100,
        9.99995, 1234.5678, 1.5, 3.5, 4.5, 9999.4, 9999.5, 0.099996, -2.5, 0.01, 0.1, 0.05, 0.95, 0.995,
        9.5, 99.5, 999.5, 0.45, 1e-5, 1e-300, 1e300, 1e-99, 1e99, 9.9999e99, 9.99999e-100,
        DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min(), 2147483647.0, -2147483648.0, 1e9 + 0.5,
        123456789.0, 1e5, 1e6, 0.0009999, 0.00099996, 5e-4, 1e15, 1e16, 1e17, 1e22, 1e23, 0.3, 2.675, 1.005,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), -0.0005, -0.05, 0.949999, 0.9499999999999999,
        9.999999999999999e22, 4.35, 0.015, 0.025, 0.035, 1.0 / 3.0, 2.0 / 3.0, -1.0 / 3.0, 3.14159265358979,
    };
    // Exact binary ties k/2^j, both signs.
    for (int j = 1; j <= 7; ++j)
        for (int k = 1; k < 160; k += 2 + (j > 4 ? 6 : 0)) {
            // Since k is odd and the divisor a power of two, the value is exact in binary and its
            // last decimal digit is a 5. Such values are true ties when that digit is rounded off:
            // k = 5, j = 1 gives 2.5. From j = 5 on, k goes up by 8 to keep the corpus small.
            double x = std::ldexp(static_cast<double>(k), -j);
            v.push_back(x);
            v.push_back(-x);
        }
    // Decimal-looking values.
    for (int i = 1; i < 1000; i += 37)
        for (double scale : {1e-4, 1e-3, 0.01, 0.1, 1.0, 10.0, 1e3, 1e6})
            v.push_back(i * scale);
    // The G boundaries 10^s - 0.5*10^(s-d) and their neighbours.
    for (double x : gBoundaries()) v.push_back(x);
    // Random values across the exponent range.
    std::mt19937_64 rng(20261214);
    // The generator has a fixed seed, so a reported difference comes back on the next run with the
    // same library.
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> expo(-310, 308);
    for (int i = 0; i < 160; ++i) {
        // Exponents near -310 give subnormal numbers, and those at 308 can overflow to infinity,
        // so both ends of the range are covered.
        double x = mant(rng) * std::pow(10.0, expo(rng));
        v.push_back(i % 2 ? -x : x);
    }
    std::uniform_int_distribution<int> small(-6, 8);
    // The wide range above mostly overflows or vanishes in F fields. These 200 values have
    // ordinary sizes, where the digits themselves are compared.
    for (int i = 0; i < 200; ++i) {
        double x = mant(rng) * std::pow(10.0, small(rng));
        v.push_back(i % 3 == 0 ? -x : x);
    }
    return v;
}

std::vector<double> floatCorpus() {
    std::vector<double> v = {0.1f, 0.2f, 0.3f, 1.0f / 3.0f, 0.7f, 2.5f, 0.125f, 1e-3f, 1e10f, 3.4e38f, 1.17549435e-38f,
                             -0.0f, 9.5f, 99.995f, 0.99996f, 1234.5678f, 1e-40f};
    for (double x : gBoundaries()) {
        float f = static_cast<float>(x);
        v.push_back(static_cast<double>(f));
        // The neighbours are taken in float. A neighbour in double would round back to the same
        // float and test nothing new. Widening to double for storage is exact, so engineOut
        // recovers the same float.
        v.push_back(static_cast<double>(std::nextafter(f, 0.0f)));
        v.push_back(static_cast<double>(std::nextafter(f, 1e30f)));
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> mant(1.0f, 10.0f);
    std::uniform_int_distribution<int> expo(-20, 20);
    for (int i = 0; i < 120; ++i) {
        float x = mant(rng) * std::pow(10.0f, static_cast<float>(expo(rng)));
        v.push_back(static_cast<double>(i % 2 ? -x : x));
    }
    return v;
}

// A third mode, S for single precision, is used as well: the input test lists it in its formats,
// and the output test adds it beside each R format.
struct OutFormat {
    const char* text;
    char mode;  // R double, I integer
};

// The table mixes roomy fields with ones too narrow for most values, such as F1.0 and F3.0, with
// the width-free F0.3 and I0, and with scale factors from -3 to 3.
const OutFormat kOutFormats[] = {
    {"(F5.2)", 'R'},     {"(F3.0)", 'R'},        {"(F4.0)", 'R'},         {"(F5.1)", 'R'},
    {"(F10.0)", 'R'},    {"(F10.3)", 'R'},       {"(F3.2)", 'R'},         {"(F4.2)", 'R'},
    {"(F2.0)", 'R'},     {"(F1.0)", 'R'},        {"(E9.3)", 'R'},         {"(E12.4)", 'R'},
    {"(1P,E8.2)", 'R'},  {"(1P,E12.4)", 'R'},    {"(E12.4E3)", 'R'},      {"(2P,E12.4)", 'R'},
    {"(1P,F10.3)", 'R'}, {"(F6.1,1P,E10.2)", 'R'}, {"(G12.4)", 'R'},      {"(G7.2)", 'R'},
    {"(1P,G12.4)", 'R'}, {"(F8.3)", 'R'},        {"(1P,E16.8)", 'R'},     {"(I5.0)", 'I'},
    {"(I6.6)", 'I'},     {"(I7.6)", 'I'},        {"(I5.4)", 'I'},         {"(I12)", 'I'},
    {"(I3)", 'I'},       {"(F12.6)", 'R'},       {"(F25.17)", 'R'},       {"(F40.3)", 'R'},
    {"(E25.17E3)", 'R'}, {"(1P,E25.16E3)", 'R'}, {"(ES12.4)", 'R'},       {"(ES10.3E3)", 'R'},
    {"(D12.4)", 'R'},    {"(D25.16)", 'R'},      {"(G15.6E3)", 'R'},      {"(G25.17)", 'R'},
    {"(G10.3)", 'R'},    {"(-1P,E12.4)", 'R'},   {"(-2P,F12.4)", 'R'},    {"(3P,F12.2)", 'R'},
    {"(-3P,F10.1)", 'R'}, {"(3P,E13.4)", 'R'},   {"(1P,G10.2)", 'R'},     {"(2P,G14.5E3)", 'R'},
    {"(F0.3)", 'R'},     {"(I0)", 'I'},  {"(I16.14)", 'I'},          {"(E10.3E1)", 'R'},      {"(F7.0)", 'R'},
    {"(G12.1)", 'R'},    {"(G12.3)", 'R'},       {"(G14.6)", 'R'},        {"(G16.5E3)", 'R'},
};

// The engine's rendering of one value: its records in brackets, or "error".
std::string engineOut(const rf::Format& fmt, char mode, double x) {
    rf::detail::BracketSink sink;
    int st;
    if (mode == 'I') {
        // The value is cut toward zero, so -7.9 is written as -7. Anything from 2e9 up in size,
        // infinity and NaN become 0, because converting them to int would be undefined; NaN lands
        // there because its comparison is false.
        rf::Out item(std::fabs(x) < 2e9 ? static_cast<int>(std::trunc(x)) : 0);
        st = rf::detail::formatWrite(fmt, {&item, 1}, sink, 1u << 20);
    } else if (mode == 'S') {
        rf::Out item(static_cast<float>(x));
        st = rf::detail::formatWrite(fmt, {&item, 1}, sink, 1u << 20);
    } else {
        rf::Out item(x);
        st = rf::detail::formatWrite(fmt, {&item, 1}, sink, 1u << 20);
    }
    // On a failed write, whatever the sink has already collected is dropped, so errors compare as
    // one word.
    return st == 0 ? sink.text : "error";
}

TEST_F(GfortranOracle, OutputMatchesForEveryFormatAndValue) {
    std::vector<double> doubles = doubleCorpus();
    std::vector<double> floats = floatCorpus();
    struct Case {
        std::string format;
        char mode;
        const std::vector<double>* values;
    };
    std::vector<Case> cases;
    for (const OutFormat& f : kOutFormats) {
        cases.push_back({f.text, f.mode, &doubles});
        // Each real format runs a second time on the float corpus. Its digits have to come from
        // the single-precision value, whose decimal expansion differs from that of the double.
        if (f.mode == 'R') cases.push_back({f.text, 'S', &floats});
    }
    std::string input;
    for (const Case& c : cases) {
        // Each case goes out as its mode, its format and the count of values, followed by the
        // values as hex, one to a line. The answers must be read back in this same order.
        input += std::string(1, c.mode) + "\n" + c.format + "\n" + std::to_string(c.values->size()) + "\n";
        for (double x : *c.values) input += hex(x) + "\n";
    }
    std::istringstream out(run("fmtout", input));

    int compared = 0;
    std::vector<std::string> diffs;
    for (const Case& c : cases) {
        rf::Format fmt(c.format);
        ASSERT_EQ(fmt.status(), 0) << c.format;
        for (double x : *c.values) {
            std::string expected;
            std::string line;
            bool error = false;
            // One value may produce several records, so lines are gathered until the marker line,
            // whose number after the five characters "@@@@ " is the status. If the output ends
            // early, the expected text stays empty and the comparison reports it.
            while (std::getline(out, line)) {
                std::size_t at = line.find("@@@@ ");
                if (at != std::string::npos) {
                    error = std::atoi(line.c_str() + at + 5) != 0;
                    break;
                }
                // The brackets copy the form of the engine's sink: the record " 0.12" becomes "[
                // 0.12]", which makes blanks and record ends visible.
                expected += "[" + line + "]";
            }
            if (error) expected = "error";
            std::string got = engineOut(fmt, c.mode, x);
            ++compared;
            // Only the first 40 differences are kept so that a broad failure stays readable. The
            // count of comparisons still goes on.
            if (got != expected && diffs.size() < 40)
                diffs.push_back(c.format + " " + c.mode + " " + hex(x) + " (" + std::to_string(x) + "): gfortran " +
                                expected + " engine " + got);
        }
    }
    for (const std::string& d : diffs) ADD_FAILURE() << d;
    // Guards against a corpus or format table that has shrunk so far that the test would pass
    // while comparing little.
    EXPECT_GT(compared, 30000);
}

// ------------------------------------------------------------------ input

std::vector<std::string> fieldCorpus() {
    // Several entries sit on either side of a limit. 2147483647 is the largest int and 2147483648
    // is one too many. 2.4703282292062328e-324 is just over half the smallest subnormal and rounds
    // up to it, while the same number ending in 27 is just under and rounds to zero. Others have
    // inner blanks, exponents without a letter, or no digits.
    std::vector<std::string> v = {
        "      12E2", "  1 2     ", "         -", "     1.5+3", "   12345  ", "      1.5E", "     1E400",
        "-1E400", "1e-400", "e5", "+e5", "-e5", "1e", "1e+", "1..2", ".", "-.", "+", "-", "1.5q3", "2.5-2",
        "1,2", " 1 . 5 e 1", ".e1", "1d", "1.5E 3", "E", ".5-", "0", "00000", "-0", "+5", "2147483647",
        "2147483648", "-2147483648", "-2147483649", "1.7976931348623157e308", "1.7976931348623159e308",
        "4.9e-324", "2.4703282292062328e-324", "2.4703282292062327e-324", "2.5e-320", "1e-310",
        "9007199254740993", "0.1", ".1", "1.", "-1.25D-2", "3.4028235e38", "1e39", "12345678901234567890",
        "0.000000000000000000001", "1 0 0", "  - 12", "12-", "1e+05", "1E-5", "5d", "x", "1.2.3", "1e5.0",
        "   ", "1-1", "9.9999999999999999e22", "123456.789", "-0.0", "0.5e-3", "1e9999", "1e10000",
        "1.0e10000", "e10000", "1-453231", "1D2671915", "1e-9999", "0.0e-10000",
    };
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> expo(-30, 30);
    char buf[64];
    for (int i = 0; i < 80; ++i) {
        double x = mant(rng) * std::pow(10.0, expo(rng));
        // The five forms take turns and every other value is negative. With exponents up to 30,
        // the longest text, from %.3f, has about 36 characters and fits the buffer.
        const char* forms[] = {"%.17g", "%.6e", "%.3f", "%.9E", "%.0f"};
        std::snprintf(buf, sizeof buf, forms[i % 5], i % 2 ? -x : x);
        v.push_back(buf);
    }
    for (int i = 0; i < 40; ++i) {
        // Many of these whole numbers exceed the 32-bit range, so the integer format meets
        // overflow as well as plain values. The part subtracted shrinks with i, which makes
        // negative numbers likely only at the start.
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(rng() % 100000000000ULL) - 50000000000LL / (i + 1));
        v.push_back(buf);
    }
    return v;
}

TEST_F(GfortranOracle, InputMatchesForNumericFields) {
    std::vector<std::string> fields = fieldCorpus();
    const OutFormat formats[] = {{"(F30.0)", 'R'}, {"(F30.2)", 'R'}, {"(F30.5)", 'R'}, {"(I30)", 'I'},
                                 {"(F10.2)", 'R'}, {"(E30.3)", 'R'}, {"(G30.4)", 'R'}, {"(2PF30.2)", 'R'},
                                 {"(F30.0)", 'S'}, {"(F30.3)", 'S'}};
    std::string input;
    for (const OutFormat& f : formats) {
        input += std::string(1, f.mode) + "\n" + f.text + "\n" + std::to_string(fields.size()) + "\n";
        // The brackets mark where a field begins and ends, so that its leading and trailing blanks
        // reach the oracle.
        for (const std::string& s : fields) input += "[" + s + "]\n";
    }
    std::istringstream out(run("fmtin", input));
    std::vector<std::string> diffs;
    int compared = 0;
    for (const OutFormat& f : formats) {
        rf::Format fmt(f.text);
        for (const std::string& s : fields) {
            // A sign or point alone in an integer field reads as 0 here by our own rule,
            // where gfortran gives an error: those fields are not compared.
            if (f.mode == 'I' && s.find_first_not_of(" +-.") == std::string::npos) {
                std::string line;
                // The oracle has answered this field too, so its line must be read and dropped.
                // Without that, every later answer would be compared with the wrong field. Blank
                // fields also meet the condition and are left out here.
                ASSERT_TRUE(std::getline(out, line));
                continue;
            }
            std::string line;
            ASSERT_TRUE(std::getline(out, line));
            // An answer is the status, a blank and the value. The value is a decimal number for
            // integers and hex bits for reals.
            int ios = std::atoi(line.c_str());
            std::string value = line.substr(line.find(' ') + 1);
            rf::detail::OneRecordSource src(s);
            int st;
            std::string got;
            if (f.mode == 'I') {
                int i = 0;
                rf::In item(i);
                st = rf::detail::formatRead(fmt, {&item, 1}, src);
                got = std::to_string(i);
            } else if (f.mode == 'S') {
                float x = 0.0f;
                rf::In item(x);
                st = rf::detail::formatRead(fmt, {&item, 1}, src);
                // Single values are compared by their own 32 bits, as eight hex digits, so an
                // engine that rounds to double first and to float afterwards can be caught.
                std::uint32_t b;
                std::memcpy(&b, &x, sizeof b);
                char buf[12];
                std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(b));
                got = buf;
            } else {
                double x = 0.0;
                rf::In item(x);
                st = rf::detail::formatRead(fmt, {&item, 1}, src);
                got = hex(x);
            }
            // gfortran reads an out-of-range real as Infinity; the engine reports 981.
            bool infinite = f.mode != 'I' && ios == 0 &&
                            (value == "7FF0000000000000" || value == "FFF0000000000000" || value == "7F800000" ||
                             value == "FF800000");
            // No field in the corpus spells out infinity, so an infinite result with a zero status
            // can only come from overflow, as with 1E400. Other nonzero statuses from gfortran all
            // map to the one conversion error, since the exact numbers are not meant to agree.
            int want = infinite ? rf::kRealOutOfRange : (ios != 0 ? rf::kInputConversion : 0);
            ++compared;
            // The value counts only when the read succeeded; after an expected error, the status
            // alone decides.
            bool same = st == want && (st != 0 || got == value);
            if (!same && diffs.size() < 40)
                diffs.push_back(std::string(f.text) + " [" + s + "]: gfortran " + std::to_string(ios) + " " + value +
                                ", engine " + std::to_string(st) + " " + got);
        }
    }
    for (const std::string& d : diffs) ADD_FAILURE() << d;
    EXPECT_GT(compared, 1000);
}

// ------------------------------------------------------------------ list-directed input

TEST_F(GfortranOracle, ListDirectedInputMatches) {
    // The tokens cover null values (2* and bare commas), repeat counts, the slash that ends the
    // list, quoted text with doubled quotes, and malformed numbers. Joined at random, they also
    // put valid items of the wrong type before each variable.
    const char* tokens[] = {"1", "-3", "2.5", "1e3", "abc", "'q r'", "\"x\"\"y\"", "2*", "3*5", "2*T", "2*2.5",
                            ",", "/", "T", ".5", "1.5d2", "'it''s'", "x1", "7", "2*abc", "-", ".", "-e5", "--2", "'ab'c"};
    const char* separators[] = {" ", ",", " , ", "  ", ", "};
    std::mt19937 rng(3);
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        // A line has from 0 to 6 tokens for four variables, so some lines run out early and others
        // have items left over.
        for (int n = static_cast<int>(rng() % 7); n > 0; --n) {
            line += tokens[rng() % std::size(tokens)];
            line += separators[rng() % std::size(separators)];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    std::string input = std::to_string(lines.size()) + "\n";
    for (const std::string& l : lines) input += l + "\n";
    std::istringstream out(run("listin", input, true));
    std::vector<std::string> diffs;
    for (const std::string& l : lines) {
        std::string expected;
        ASSERT_TRUE(std::getline(out, expected));
        // These starting values show which variables the read left alone. After a null value or a
        // slash, -7 or the question marks must still be there, and a line matches only if the
        // oracle shows the same.
        int a = -7, b = -7;
        double x = -7.0;
        osk::FixedText<6> t("??????");
        int st = rf::readList(l, {a, x, t, b});
        // All positive statuses are folded into one code, as only the fact of an error is
        // compared. Zero and negative statuses pass through unchanged and must match exactly.
        if (st > 0) st = rf::kInputConversion;
        std::string got = std::to_string(st) + " " + std::to_string(a) + " " + hex(x) + " [" + std::string(t.view()) +
                          "] " + std::to_string(b);
        // After an error only the status is compared.
        bool same = st > 0 ? expected.substr(0, expected.find(' ')) == std::to_string(st) : got == expected;
        if (!same && diffs.size() < 20) diffs.push_back("[" + l + "]: gfortran " + expected + ", engine " + got);
    }
    for (const std::string& d : diffs) ADD_FAILURE() << d;
}

// recfmt, the command-line driver (no gfortran needed).
TEST(Recfmt, RendersAndReads) {
    std::string exe = std::string(OSK_BINARY_DIR) + "/recfmt";
    if (!fs::exists(exe)) GTEST_SKIP() << "recfmt is not built";
    fs::path dir = fs::temp_directory_path() / ("osk_recfmt_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path in = dir / "recfmt.in";
    fs::path out = dir / "recfmt.out";
    // Each call overwrites the same two files, so results have to be read before the next call, as
    // the return value does. A zero exit is expected even where a format fails, because the
    // failure is printed in the output.
    auto run = [&](const std::string& args, const std::string& input) {
        std::ofstream(in) << input;
        EXPECT_EQ(runCommand(exe + " " + args + " < '" + in.string() + "' > '" + out.string() + "'"), 0);
        return readFile(out);
    };
    // 0.125 is an exact tie at two decimals and goes to the even digit, 0.12.
    EXPECT_EQ(run("out '(F5.2)'", hex(0.125) + "\n" + hex(-2.5) + "\n"), "[ 0.12]\n[-2.50]\n");
    // -7.9 is cut to -7 and padded to two digits. 3e9 does not fit an int and is written as 0.
    EXPECT_EQ(run("out '(I4.2)'", hex(-7.9) + "\n" + hex(3e9) + "\n"), "[ -07]\n[  00]\n");
    // The slash ends the first record and opens a second. No item is left for I3, so the second
    // record stays empty.
    EXPECT_EQ(run("out '(F5.1,/,I3)'", hex(1.0) + "\n"), "[  1.0][]\n");
    EXPECT_EQ(run("out '(A3)'", hex(1.0) + "\n"), " status=61\n");
    // Several items, a float, texts and no item at all on one line each.
    EXPECT_EQ(run("out '(F6.1,1P,E10.2)'", hex(1.5) + " " + hex(2.5) + " " + hex(3.5) + " " + hex(4.5) + "\n"),
              "[   1.5  2.50E+00][  35.0  4.50E+00]\n");
    // Eight hex digits are taken as a float. Its digits show the single-precision value nearest
    // 0.1, not 0.1 itself.
    EXPECT_EQ(run("out '(1P,E16.8)'", "3DCCCCCD\n"), "[  1.00000001E-01]\n");
    // A4 keeps the first four characters, and the doubled quote stands for one apostrophe. A lone
    // minus sign means no items, which still gives one empty record.
    EXPECT_EQ(run("out '(A4,1X,A)'", "'ABCDEF' 'it''s'\n-\n"), "[ABCD it's]\n[]\n");
    // The blanks are skipped, leaving the digits 12. With no decimal point in the field, F10.5
    // places five decimals: 12 / 100000 = 1.2e-4. The overflowing field reports 981 and leaves the
    // value at zero.
    EXPECT_EQ(run("in '(F10.5)'", "[  1 2     ]\n[     1E400]\n"),
              "0 " + hex(1.2e-4) + "\n981 " + hex(0.0) + "\n");
    EXPECT_EQ(run("in '(I5)'", "[  -42]\n[ 4x]\n"), "0 -42\n64 0\n");
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
