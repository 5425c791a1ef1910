#include "jobcontrol/cardfields.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "jobcontrol/runfiles.h"
#include "platform/common.h"
#include "listing_fixture.h"

namespace {

using osk::Card;
using osk::CardFields;

std::vector<std::string> stored(const CardFields& f, int count) {
    std::vector<std::string> out;
    for (int k = 1; k <= count; ++k) out.push_back(std::string(f(static_cast<std::size_t>(k)).view()));
    return out;
}
std::string field16(const std::string& s) { return (s + std::string(16, ' ')).substr(0, 16); }

class CardFieldsTest : public ::testing::Test {
protected:
    void SetUp() override { osk::resetRunState(); }
    void TearDown() override { osk::resetRunState(); }
};

// NXTFLD on cards of 20 columns, so that the closing blanks are visible in the fields.
TEST_F(CardFieldsTest, NextFieldCases) {
    struct Case {
        std::string card;
        int n;
        int status;
        std::string field;  // first 8 characters
    };
    const std::vector<Case> cases = {
        {"A,,B", 1, 0, "A       "},
        {"A,,B", 2, 0, "        "},  // two commas hold an empty field
        {"A,,B", 3, 0, "B       "},
        {"A,,B", 4, -1, "        "},
        {",A", 1, 0, "A       "},     // separators before the first field are passed over
        {",A", 2, -1, "        "},
        {"A, B", 2, 0, " B      "},    // blanks stay in the field
        {"A,B,", 3, 0, "        "},    // the blanks after a last separator form a field
        {"A,B,", 4, -1, "        "},
        {"A,B", 3, -1, "        "},    // the closing blanks belong to the last field
        {"ABCDEFGHIJ", 1, 0, "ABCDEFGH"},  // cut to the field's length
        {"A,B", 0, -1, "        "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card + " n=" + std::to_string(c.n));
        osk::FixedText<20> card(c.card);
        osk::FixedText<8> field("XXXXXXXX");
        int status = 99;
        osk::NXTFLD(card.view(), c.n, ",", field, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(std::string(field.view()), c.field);
    }
}

TEST_F(CardFieldsTest, NthFieldStopsAtTheMaximumAndCounts) {
    std::array<osk::FixedText<4>, 3> f;
    int count = -1, status = -1;
    osk::NTHFLD("A,B,C,D", ",", 3, count, std::span<osk::FixedText<4>>(f), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(f[2], "C");
    // A maximum above the array's size is held to the array.
    osk::NTHFLD("A,B,C,D", ",", 50, count, std::span<osk::FixedText<4>>(f), status);
    EXPECT_EQ(count, 3);
}

TEST_F(CardFieldsTest, DataCardSplitting) {
    CardFields f;
    int status = 0;
    auto split = [&](const std::string& text, bool tokens = false) {
        for (auto& x : f) x = "XXXXXXXXXXXXXXXX";
        Card card(text);
        if (tokens)
            osk::CRDTXT(card.view(), f, status);
        else
            osk::CRDFLD(card.view(), f, status);
    };

    // Before any comma card: one field, columns 1-16, even with a comma in column 55.
    split("NODE  12.5   13.0   14.0" + std::string(30, ' ') + ",9");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stored(f, 2), (std::vector<std::string>{"NODE  12.5   13.", field16("")}));

    // First 16 columns blank, no comma: status -1.
    split(std::string(16, ' ') + "ELEM");
    EXPECT_EQ(status, -1);

    // A,,B: three fields, the second blank; the separator is now a comma.
    split("A,,B");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stored(f, 4), (std::vector<std::string>{field16("A"), field16(""), field16("B"), field16("")}));

    // The token form takes the two commas as one.
    split("A,,B", true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stored(f, 2), (std::vector<std::string>{field16("A"), field16("B")}));

    // More than 18 fields: the first 18 are stored.
    std::string many;
    for (int k = 1; k <= 20; ++k) many += std::to_string(k) + ",";
    split(many);
    EXPECT_EQ(f(18), "18");
    EXPECT_EQ(f(1), "1");

    // Long fields are cut to 16 characters; a leading blank field gives status -1.
    split("NODE,123456789012345678901,4.5");
    EXPECT_EQ(stored(f, 3), (std::vector<std::string>{field16("NODE"), "1234567890123456", field16("4.5")}));
    split(" ,A");
    EXPECT_EQ(status, -1);
    split(",A");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(f(1), "A");

    // After the first comma card, the separator stays a comma for cards without one.
    split("WAVE  1.0");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stored(f, 2), (std::vector<std::string>{field16("WAVE  1.0"), field16("")}));
}

TEST_F(CardFieldsTest, KeywordLookup) {
    const std::array<osk::FixedText<4>, 4> keys4{"NODE", "ELEM", "node", "ELEM"};
    const std::array<osk::FixedText<8>, 3> keys8{"DEZEVE", "ZIDIV", "DUMVO"};
    int index = -1;
    osk::FNDKY4(keys4, 4, "ELEM", index);
    EXPECT_EQ(index, 2);  // the first match
    osk::FNDKY4(keys4, 4, "node", index);
    EXPECT_EQ(index, 3);  // exact: case counts
    osk::FNDKY4(keys4, 1, "ELEM", index);
    EXPECT_EQ(index, 0);  // only the first n keys are searched
    osk::FNDKY8(keys8, 3, "DUMVO", index);
    EXPECT_EQ(index, 3);
    osk::FNDKY8(keys8, 3, "DUMV", index);
    EXPECT_EQ(index, 0);  // blanks count
    osk::FNDKY8(keys8, 3, "ZIDIVX", index);
    EXPECT_EQ(index, 0);  // the second word differs
    index = -1;
    osk::FNDKY8(static_cast<const char*>(nullptr), 0, "DEZEVE", index);  // n = 0 reads no table
    EXPECT_EQ(index, 0);
    osk::FNDKY8(keys8[0].data(), 2, "ZIDIV", index);  // a plain character table
    EXPECT_EQ(index, 2);
}

TEST_F(CardFieldsTest, ArrayUtilities) {
    std::array<osk::FixedText<4>, 3> texts{"AAAA", "BBBB", "CCCC"};
    osk::BLKFIL(std::span<osk::FixedText<4>>(texts), 2);
    EXPECT_TRUE(texts[0].isBlank());
    EXPECT_TRUE(texts[1].isBlank());
    EXPECT_EQ(texts[2], "CCCC");
    osk::BLKFIL(std::span<osk::FixedText<4>>(texts), -1);
    EXPECT_EQ(texts[2], "CCCC");

    std::array<int, 5> a{1, 2, 3, 4, 5};
    std::array<int, 5> b{};
    int sum = -1;
    osk::SUMIAR(a, sum, 0);
    EXPECT_EQ(sum, 0);
    osk::SUMIAR(a, sum, 4);
    EXPECT_EQ(sum, 10);
    osk::CPYIAR(b, a, 3);
    EXPECT_EQ(b, (std::array<int, 5>{1, 2, 3, 0, 0}));
    osk::SETIAR(7, b, 2);
    EXPECT_EQ(b, (std::array<int, 5>{7, 7, 3, 0, 0}));
    osk::ZERIAR(b, -3);
    EXPECT_EQ(b[0], 7);
    osk::ZERIAR(b, 99);  // held to the array's size
    EXPECT_EQ(b, (std::array<int, 5>{}));

    int length = -1;
    osk::LENTXT(1, "AB  ", length);
    EXPECT_EQ(length, 4);
    osk::LENTXT(0, "AB  ", length);
    EXPECT_EQ(length, 2);
    osk::LENTXT(2, "    ", length);
    EXPECT_EQ(length, 0);
    osk::LENTXT(2, "", length);
    EXPECT_EQ(length, 0);
}

class BadNumberTest : public jobtest::ListingTest {};

TEST_F(BadNumberTest, NamesTheFieldAndTheCardAndCountsOneError) {
    osk::badNumberOnCard(Card("      NODE  12.X").view(), 2);
    const Output out = collect();
    EXPECT_EQ(out.listing, (std::vector<std::string>{
                               "", "", " **** ERROR - FIELD  2 ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED",
                               "       NODE  12.X"}));
    EXPECT_EQ(osk::IOUNIT.NERROR, 1);
    EXPECT_EQ(osk::IOUNIT.NFATAL, 0);
}

TEST_F(BadNumberTest, CardNumbersCountOneErrorPerUnreadableField) {
    struct Case {
        const char* field;
        bool integer;
        double value;
        int errors;
    };
    const std::vector<Case> cases = {
        {"  12.5", false, 12.5, 0}, {"", false, 0.0, 0},       {"1.5E2", false, 150.0, 0}, {"-2", false, -2.0, 0},
        {"12X", false, 0.0, 1},     {"1,5", false, 0.0, 1},    {"7", true, 7.0, 0},        {"7.5", true, 0.0, 1},
        {"99999999999", true, 0.0, 1}, {"   ", true, 0.0, 0}, {"A", true, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const int before = osk::IOUNIT.NERROR;
        const double got = c.integer ? osk::cardInt(c.field, "CARD", 3) : osk::cardReal(c.field, "CARD", 3);
        EXPECT_EQ(got, c.value);
        EXPECT_EQ(osk::IOUNIT.NERROR - before, c.errors);
    }
}

// Reading the card unit: an over-long card is reported with its line in the file
// (counted again from a rewind, not from where reading began) and passed over; a
// byte-order mark only goes at the start of the file; an input that can no longer
// be read is one fatal error, however often it is read.
class CardUnitTest : public jobtest::ListingTest {};

TEST_F(CardUnitTest, OverLongCardsAreSkippedWithTheirLine) {
    const std::string longCard = "LONG" + std::string((1 << 20) + 10, '7');
    std::ofstream("cards.txt", std::ios::binary) << "\xEF\xBB\xBFONE\n" << longCard << "\nTWO\n";
    const int unit = osk::IOUNIT.LCARD;
    ASSERT_EQ(rf::open(unit, {.name = "cards.txt", .status = rf::OpenStatus::Old}), 0);
    std::string line;
    const std::vector<std::string> report = {
        "", "", " **** ERROR - THE CARD ON LINE       2 IS LONGER THAN 1048576 CHARACTERS - CARD SKIPPED",
        " " + longCard.substr(0, 80)};
    std::vector<std::string> expected;
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(osk::readCardUnit(line));
        EXPECT_EQ(line, "ONE");
        ASSERT_TRUE(osk::readCardUnit(line));
        EXPECT_EQ(line, "TWO");
        EXPECT_FALSE(osk::readCardUnit(line));
        EXPECT_EQ(osk::IOUNIT.NERROR, pass);
        expected.insert(expected.end(), report.begin(), report.end());
        ASSERT_EQ(rf::rewind(unit), 0);
    }
    // Stepping back over a card reads it again, not the one passed over.
    ASSERT_TRUE(osk::readCardUnit(line));
    ASSERT_TRUE(osk::readCardUnit(line));
    ASSERT_EQ(rf::backspace(unit), 0);
    ASSERT_TRUE(osk::readCardUnit(line));
    EXPECT_EQ(line, "TWO");
    EXPECT_EQ(osk::IOUNIT.NERROR, 3);
    expected.insert(expected.end(), report.begin(), report.end());
    EXPECT_EQ(collect().listing, expected);
    EXPECT_EQ(osk::IOUNIT.NFATAL, 0);
}

TEST_F(CardUnitTest, AnUnreadableInputIsOneFatalError) {
    std::ofstream("cards.txt", std::ios::binary) << "ONE\nTWO\nTHREE\n";
    const int unit = osk::IOUNIT.LCARD;
    ASSERT_EQ(rf::open(unit, {.name = "cards.txt", .status = rf::OpenStatus::Old}), 0);
    rf::setReadLimit(unit, 5);  // the unit gives up reading within the second line
    std::string line;
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(osk::readCardUnit(line));
        EXPECT_EQ(line, "ONE");
        EXPECT_FALSE(osk::readCardUnit(line));
        EXPECT_FALSE(osk::readCardUnit(line));
        ASSERT_EQ(rf::rewind(unit), 0);
    }
    EXPECT_EQ(collect().listing,
              (std::vector<std::string>{"", " **** ERROR - THE INPUT CANNOT BE READ BEYOND LINE       1 -     39:ERROR DURING READ"}));
    EXPECT_EQ(osk::IOUNIT.NFATAL, 1);
    EXPECT_EQ(osk::IOUNIT.NERROR, 0);
}

}  // namespace
