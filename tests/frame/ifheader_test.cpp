/*
 * Checks the header records that WRTDAT and WRTTXR write and the date lines that DATLIN fills in.
 * The writing tests open a file in a temporary directory on a unit, call the writer, then compare
 * the file's lines or bytes with an expectation built by hand, along with the status and the
 * running record counter. The fixture replaces the system queries with fixed answers, so date,
 * time and user name come out the same on every machine. Formatted files are compared as card
 * images, unformatted ones byte by byte including the counts around each record.
 */
#include "frame/ifheader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "frame/banner.h"
#include "fake_queries.h"
#include "tempdir_fixture.h"
#include "platform/sysquery.h"

namespace {

using tempdirtest::TempDirTest;

constexpr int kUnit = 31;

class IfHeaderTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        system_.login = "jdoe";
        system_.host = "rig7";
        system_.os = "Linux 6.1.0";
        system_.address = "";
        // Appears in the date record as 14-DEC-2026 and 09:05:03; the login above appears in upper
        // case as JDOE.
        system_.time = {2026, 12, 14, 9, 5, 3, 0};
        osk::sys::setQueries(&system_);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        osk::sys::setQueries(nullptr);
        TempDirTest::TearDown();
    }
    fakequeries::FakeQueries system_;
};

// A 72-column line with texts placed at 1-based columns.
struct Line72 {
    std::string s = std::string(72, ' ');
    // The text overwrites blanks in place, so the line stays 72 long only while the text ends by
    // column 72: 20 characters at column 53 fill 53 to 72 exactly. A longer text would lengthen
    // the string and the comparison would fail.
    Line72& at(std::size_t column, std::string_view text) {
        s.replace(column - 1, text.size(), text);
        return *this;
    }
};

// Low byte first whatever the host's order: 24 becomes 18 00 00 00 in hexadecimal.
void le32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Copies the bit pattern rather than converting the value: 1.0f has the bits 3F800000 and is
// appended as 00 00 80 3F.
void f32(std::string& out, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    le32(out, bits);
}
// One unformatted record: the byte count, the data, the byte count.
std::string framed(const std::string& data) {
    std::string out;
    le32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    le32(out, static_cast<std::uint32_t>(data.size()));
    return out;
}

TEST_F(IfHeaderTest, FormattedDateRecordIsFiveCardImages) {
    ASSERT_EQ(openFile(kUnit, "date.fem"), rf::kOk);
    int counter = 10, status = -5;
    const osk::FixedText<10> version("8.1-01");
    // The counter is advanced, not set: 10 plus the five lines gives 15. Status starts at -5 so
    // that the 0 must come from the call.
    osk::WRTDAT(kUnit, true, "OSKAVERNIM", version.view(), "16-MAR-2011", counter, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(counter, 15);

    osk::FixedText<16> installation, computer, os;
    int adapter = 0;
    bool letterCase = false;
    // The machine texts are taken from RUNIDN instead of being spelled out, then put in upper case
    // and cut to 20 characters, as the record shows them.
    osk::RUNIDN(installation, computer, os, adapter, letterCase);
    std::string pair = std::string(computer.trimmed()) + " " + std::string(os.trimmed());
    std::string inst(installation.trimmed());
    for (std::string* s : {&pair, &inst})
        for (char& c : *s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    const std::vector<std::string> expected = {
        "DATE      1.00000000E+00  0.00000000E+00  4.00000000E+00  7.20000000E+01",
        Line72().at(9, "DATE:").at(19, "14-DEC-2026").at(39, "TIME:").at(53, "09:05:03").s,
        Line72().at(9, "PROGRAM:").at(19, "TRELM OSKAVERNIM").at(39, "VERSION:").at(53, "8.1-01 16-MAR-2011").s,
        Line72().at(9, "COMPUTER:").at(19, pair.substr(0, 20)).at(39, "INSTALLATION:").at(53, inst.substr(0, 20)).s,
        Line72().at(9, "USER:").at(19, "JDOE").at(39, "ACCOUNT:").s,
    };
    EXPECT_EQ(linesOf("date.fem"), expected);
}

TEST_F(IfHeaderTest, ContinuationRecordsPadTheNumbersWithZeros) {
    ASSERT_EQ(openFile(kUnit, "six.fem"), rf::kOk);
    // Only six numbers are passed as valid; the two 99s mark the places that the writer must
    // overwrite with zeros, in the caller's array as well as in the file.
    std::array<float, 8> v{0.1f, -2.5f, 1.0e-30f, 3.4e38f, 5.0f, 6.0f, 99.0f, 99.0f};
    int counter = 0, status = 0;
    osk::FArray<osk::FixedText<72>, 1> none;
    osk::WRTTXR(kUnit, true, "GNODE", v, 6, osk::TextList(none), counter, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(v[6], 0.0f);
    EXPECT_EQ(v[7], 0.0f);
    // gfortran (1P,4E16.8) of the same floats.
    const std::vector<std::string> expected = {
        "GNODE     1.00000001E-01 -2.50000000E+00  1.00000000E-30  3.39999995E+38",
        "          5.00000000E+00  6.00000000E+00  0.00000000E+00  0.00000000E+00",
    };
    EXPECT_EQ(linesOf("six.fem"), expected);
}

// Numbers 5..n go into one uncounted record, also when the caller's array is shorter
// than the count: zeros stand for what the array does not hold.
TEST_F(IfHeaderTest, UnformattedBewaloCarriesTheRestInOneUncountedRecord) {
    struct Case {
        const char* name;
        std::vector<float> numbers;  // the caller's array
        std::vector<float> first, rest;
    };
    const std::vector<Case> cases = {
        {"BEWALO1", {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 0.0f, 0.0f},
         {0.5f, 1.0f, 1.5f, 2.0f}, {2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f}},
        {"BNWALO", {7.0f, 8.0f}, {7.0f, 8.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".bin";
        ASSERT_EQ(openFile(kUnit, file, rf::Form::Unformatted), rf::kOk);
        // A copy, because WRTTXR can write padding zeros into the array it is given.
        std::vector<float> v = c.numbers;
        int counter = 0, status = 0;
        osk::FArray<osk::FixedText<72>, 1> none;
        osk::WRTTXR(kUnit, false, c.name, v, 10, osk::TextList(none), counter, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(counter, 1);

        // The first record is the name padded to 8 characters plus four floats, 24 bytes; the
        // other six floats make the second, also 24. The counter still rises by one only.
        std::string first = c.name;
        first.resize(8, ' ');
        for (float x : c.first) f32(first, x);
        std::string rest;
        for (float x : c.rest) f32(rest, x);
        EXPECT_EQ(bytesOf(file), framed(first) + framed(rest));  // 8+24+8 + 8+24+8 bytes
    }
}

TEST_F(IfHeaderTest, TextRecordCutsItsLastLine) {
    ASSERT_EQ(openFile(kUnit, "text.fem"), rf::kOk);
    osk::FArray<osk::FixedText<80>, 2> texts;
    texts(1) = std::string(80, 'A');
    texts(2) = "THE SECOND LINE GOES ON PAST FORTY CHARACTERS OF TEXT";
    // The third number is the count of text lines and the fourth the length of the last one: two
    // lines, the first cut at 72, the second at 40. With the header line the counter reaches 3.
    std::array<float, 4> v{1.0f, 0.0f, 2.0f, 40.0f};
    int counter = 0, status = 0;
    osk::WRTTXR(kUnit, true, "TEXT", v, 4, osk::TextList(texts), counter, status);
    EXPECT_EQ(counter, 3);
    const auto lines = linesOf("text.fem");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], std::string(72, 'A'));
    EXPECT_EQ(lines[2], Line72().at(1, "THE SECOND LINE GOES ON PAST FORTY CHARA").s);
}

TEST_F(IfHeaderTest, TdRecordsTakeTheirLengthsFromNumbersThreeAndFour) {
    osk::FArray<osk::FixedText<80>, 3> texts;
    texts(1) = "NODE-SET NAME OF TWENTY+ CHARS";
    texts(2) = "FIRST TEXT LINE OF THE TD RECORD";
    texts(3) = "SECOND TEXT LINE OF THE TD RECORD";
    // Hundreds give the number of lines and the remainder their length: 120 is one line of 20, 230
    // is two of 30.
    std::array<float, 4> v{7.0f, 0.0f, 120.0f, 230.0f};  // a name line of 20, two text lines of 30

    ASSERT_EQ(openFile(kUnit, "td.bin", rf::Form::Unformatted), rf::kOk);
    int counter = 0, status = 0;
    osk::WRTTXR(kUnit, false, "TDSET", v, 4, osk::TextList(texts), counter, status);
    EXPECT_EQ(counter, 4);
    std::string head = "TDSET   ";
    for (float x : v) f32(head, x);
    EXPECT_EQ(bytesOf("td.bin"), framed(head) + framed("NODE-SET NAME OF TWE") +
                                      framed("FIRST TEXT LINE OF THE TD RECO") +
                                      framed("SECOND TEXT LINE OF THE TD REC"));

    ASSERT_EQ(openFile(kUnit, "td.fem"), rf::kOk);
    counter = 0;
    osk::WRTTXR(kUnit, true, "TDSET", v, 4, osk::TextList(texts), counter, status);
    const auto lines = linesOf("td.fem");
    ASSERT_EQ(lines.size(), 4u);
    // The formatted form does not cut to those lengths: all 30 characters of the name appear,
    // starting at column 9, where the unformatted record held 20.
    EXPECT_EQ(lines[1], Line72().at(9, "NODE-SET NAME OF TWENTY+ CHARS").s);
    EXPECT_EQ(lines[3], Line72().at(9, "SECOND TEXT LINE OF THE TD RECORD").s);
}

TEST_F(IfHeaderTest, FailedWriteEndsTheRecordAndIsCounted) {
    std::array<float, 8> v{1, 2, 3, 4, 5, 6, 7, 8};
    int counter = 0, status = 0;
    osk::FArray<osk::FixedText<72>, 1> none;
    // Eight numbers would need two lines; the first fails, is counted, and the second is not
    // attempted, so the counter stops at 1.
    osk::WRTTXR(77, true, "GNODE", v, 8, osk::TextList(none), counter, status);  // unit 77 not connected
    EXPECT_EQ(status, rf::kNotConnected);
    EXPECT_EQ(counter, 1);
}

TEST_F(IfHeaderTest, DateLinesNeedFourLinesOfSeventyTwo) {
    // Each half breaks one condition: three lines of sufficient width, then four lines of only 60.
    // The old text must be blanked, not left standing.
    osk::FArray<osk::FixedText<72>, 3> three;
    three(1) = "OLD";
    osk::DATLIN("OSKAVERNIM", "8.1-01", "16-MAR-2011", 3, osk::TextList(three));
    EXPECT_TRUE(three(1).isBlank());
    osk::FArray<osk::FixedText<60>, 4> narrow;
    narrow(4) = "OLD";
    osk::DATLIN("OSKAVERNIM", "8.1-01", "16-MAR-2011", 4, osk::TextList(narrow));
    EXPECT_TRUE(narrow(4).isBlank());
}

}  // namespace
