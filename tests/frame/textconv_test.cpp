/*
 * Checks the conversions between texts and numbers and the helpers for case, layout, tokens,
 * keywords, element types and zero-terminated texts. Most tests are tables: a loop runs each case
 * and names it when it fails. Results that come back through arguments are preset to values no
 * case expects, such as 99 or dots, so an argument left unwritten shows up. The tests share no
 * state and can run in any order.
 */
#include "frame/textconv.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace osk {
namespace {

TEST(TextToNumber, IntegersAndRealsWithTheirStatuses) {
    struct Case {
        std::string text;
        int value;
        int status;
    };
    // A status other than 0 does not always mean a useless value: -2 and -1 still deliver the cut
    // or limited number, whereas -3 and 64 deliver 0. The limit is symmetric, so -3E9 gives
    // -2147483647 and not the lowest int.
    const std::vector<Case> ints = {
        {"12", 12, 0},
        {"1.5", 1, -2},                 // not whole: cut toward zero
        {"-7.9", -7, -2},
        {"3E9", 2147483647, -1},        // beyond the limit: the limit with the sign
        {"-3E9", -2147483647, -1},
        {"2147483647", 2147483647, 0},
        {"ABC", 0, -3},                 // no digit
        {"          ", 0, 0},           // blank
        {"  1 2", 12, 0},               // blanks inside are ignored
        {"1,5", 0, 64},                 // refused by the reading
    };
    for (const Case& c : ints) {
        int status = 99;
        EXPECT_EQ(TXTINT(c.text, status), c.value) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }

    struct RealCase {
        std::string text;
        double value;
        int status;
    };
    // The last two cases fix how the length is counted: 100 digits are refused, but 99 digits with
    // 20 blanks behind them pass, so trailing blanks do not use up the 99 places.
    const std::vector<RealCase> reals = {
        {"1.5D3", 1500.0, 0},
        {"  7", 7.0, 0},
        {"12E2", 1200.0, 0},             // no implied decimals
        {"1.5+3", 1500.0, 0},            // exponent without its letter
        {"-.25", -0.25, 0},
        {"-", 0.0, -3},
        {"1.5X", 0.0, 64},
        {std::string(100, '1'), 0.0, 22},  // the reading takes at most 99 characters
        {std::string(99, '0') + std::string(20, ' '), 0.0, 0},
    };
    for (const RealCase& c : reals) {
        int status = 99;
        // Exact comparison is right here, since values such as 1500 and -0.25 have an exact binary
        // form.
        EXPECT_EQ(TXTDBL(c.text, status), c.value) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }

    int status = 99;
    EXPECT_EQ(TXTSGL("0.1", status), 0.1f);
    EXPECT_EQ(status, 0);
    // Unlike TXTINT, which returns the limit, an overflow here gives 0 and a status of its own.
    // The largest float is about 3.4E38.
    EXPECT_EQ(TXTSGL("1E40", status), 0.0f);  // beyond single precision
    EXPECT_EQ(status, 981);
}

TEST(NumberToText, IntegersByAlignment) {
    struct Case {
        int value;
        const char* alignment;
        int width;
        std::string text;  // the whole 8-character text afterwards, "." = untouched
        int widthOut;
    };
    // A width of 0 means as many places as needed: -42 takes 3, the width comes back as 3 and the
    // rest of the text stays untouched. With a given width the rest is blanked. Zero filling goes
    // between sign and digits, so -42 in 6 places is -00042. The lowest int needs 11 places and
    // fills the 8 there are with stars.
    const std::vector<Case> cases = {
        {42, "C", 7, "  42    ", 7},  // (7 - 2) / 2 = 2 blanks before
        {42, "Right", 6, "    42  ", 6},
        {-42, "Z", 6, "-00042  ", 6},
        {7, "Z", 3, "007     ", 3},
        {-42, "Left", 0, "-42.....", 3},
        {12345, "R", 3, "***     ", 3},
        {-2147483647 - 1, "L", 0, "********", 8},
    };
    for (const Case& c : cases) {
        std::string text(8, '.');
        // INTTXT writes the width it used back into its argument, so it gets a copy of the
        // constant case.
        int width = c.width;
        INTTXT(c.value, c.alignment, text, width);
        EXPECT_EQ(text, c.text) << c.value << c.alignment;
        EXPECT_EQ(width, c.widthOut) << c.value << c.alignment;
    }
}

TEST(NumberToText, CompactRealsAndForms) {
    struct Case {
        double value;
        bool single;
        const char* alignment;
        const char* form;
        int digits;
        std::size_t textLength;
        int width;
        std::string text;  // trailing blanks dropped
        int length;
    };
    // In plain form the digits count all figures, so 3 digits give 3.14; in exponent form they
    // count the decimals, so 6 give 1.234567E+06. Zeros at the end are dropped down to one
    // decimal.
    const std::vector<Case> cases = {
        {1.5, true, "L", "P", 6, 30, 0, "1.5", 3},
        {0.001, true, "L", "P", 6, 30, 0, "1.0E-03", 7},        // exponent form, zeros down to one decimal
        {-2.25, true, "L", "P", 0, 30, 0, "-2.25", 5},          // 0 digits means 6
        {1234567.0, false, "L", "P", 6, 30, 0, "1.234567E+06", 12},  // above 10**6: exponent form
        {123456.0, false, "L", "P", 6, 30, 0, "123456.", 7},
        {9.9999996, false, "L", "P", 6, 30, 0, "10.0", 4},       // rounding carries into the tens
        {0.0, false, "L", "P", 6, 30, 0, "0.0", 3},
        {1.0e100, false, "L", "P", 6, 30, 0, "1.0+100", 7},     // three-digit exponent drops the letter
        {0.1, true, "L", "P", 6, 30, 0, "0.1", 3},              // 0.1f is just above 0.1
        {3.14159265, false, "L", "P", 3, 30, 0, "3.14", 4},
        {1.5, true, "R", "P", 6, 10, 10, "       1.5", 10},
        {1.5, true, "C", "P", 6, 10, 7, "  1.5", 7},            // (7 - 3) / 2 = 2 blanks before
        {2.5, false, "L", "(F8.3)", 0, 30, 0, "2.5", 3},
        {1.0, false, "L", "(1PE12.4)", 0, 30, 0, "1.0", 3},     // "1.0000E+00" without its zero exponent
        {1.0, false, "L", "(1PD12.4)", 0, 30, 0, "1.0", 3},     // DBLTXD drops D+00 too
        {1.0, true, "L", "(1PD12.4)", 0, 30, 0, "1.0D+00", 7},  // DBLTXE drops only E+00
        {1.5, false, "L", "(I5)", 0, 5, 5, "*****", 5},        // refused writing
        {123456.0, false, "L", "P", 6, 5, 5, "*****", 5},       // no room for any form
    };
    for (const Case& c : cases) {
        // The length of the text limits the result: 123456. needs 7 places and becomes stars in 5.
        // Dots left behind the number would fail the comparison, so the rest must have been
        // blanked, even for width 0.
        std::string text(c.textLength, '.');
        int length = -1;
        if (c.single)
            DBLTXE(static_cast<float>(c.value), c.alignment, c.form, c.digits, text, c.width, length);
        else
            DBLTXD(c.value, c.alignment, c.form, c.digits, text, c.width, length);
        // For a text of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
        // is empty.
        std::string shown = text.substr(0, text.find_last_not_of(' ') + 1);
        EXPECT_EQ(shown, c.text) << c.value << " " << c.form;
        EXPECT_EQ(length, c.length) << c.value << " " << c.form;
    }
}

TEST(CaseAndLayout, OperationsByTheirLetters) {
    struct Case {
        std::string text;
        std::string operation;
        std::string result;
    };
    // The text keeps its length under every operation: what is removed or shifted is made up with
    // blanks, as when A-B.C closes up to ABC and two blanks. An unknown operation such as QQ
    // changes nothing.
    const std::vector<Case> cases = {
        {"GLOBAL PARAMETERS", "I", "Global Parameters"},
        {"Global PARAMETERS", "INITIAL", "Global PARAMETERS"},  // has lower case: left alone
        {"abc-Def", "UPPER", "ABC-DEF"},
        {"ABC-Def", "LOWER", "abc-def"},
        {"  AB  ", "LEFT", "AB    "},
        {"AB    ", "RIGHT", "    AB"},
        {"AB   ", "CENTRE", " AB  "},    // odd slack: extra blank after
        {"AB   ", "CENTREL", "  AB "},   // seventh character L: extra blank before
        {" A B C ", "+HYPHEN", " A-B-C "},
        {"-A-B-", "-HYPHEN", "-A B-"},    // only between the first and last non-blank
        {"A\tB", "-TAB", "A B"},
        {"A-B.C", "X:-.", "ABC  "},  // the characters from the third on
        {"abc", "QQ", "abc"},
    };
    // The case is taken by value because CASCNV works in place on its text.
    for (Case c : cases) {
        CASCNV(c.text, c.operation);
        EXPECT_EQ(c.text, c.result) << c.operation;
    }
    std::string t = "mixed Case 1";
    UPPSTR(t);
    EXPECT_EQ(t, "MIXED CASE 1");
}

TEST(Positions, FirstNonBlankAndAppending) {
    EXPECT_EQ(FSTNBL("  A"), 3);
    // The length must be given, or the string would end at the first zero byte. Zero bytes are
    // skipped like blanks.
    EXPECT_EQ(FSTNBL(std::string("\0\0X", 3)), 3);
    // Without a non-blank, FSTNBL gives the length plus one, while FSTCHR gives -1.
    EXPECT_EQ(FSTNBL("   "), 4);
    EXPECT_EQ(FSTCHR("   "), -1);

    std::string line = "XXXXXXXXXX";
    int position = 2;
    // The text starts at position plus gap, 2 + 1 = 3, and the position moves on by its length to
    // 5, the next free column. What stood behind the text is blanked.
    APPTXT(line, position, 1, "AB", 2);
    EXPECT_EQ(line, "XXAB      ");
    EXPECT_EQ(position, 5);
    APPTXT(line, position, 4, "LONGER", 6);  // cut at the line's end
    EXPECT_EQ(line, "XXAB    LO");
    // The position counts the uncut text, 5 + 4 + 6 = 15, and so may lie beyond the 10 characters
    // of the line.
    EXPECT_EQ(position, 15);
}

TEST(Tokens, RunsOfSeparatorsGiveNoEmptyTokens) {
    struct Case {
        std::string text;
        std::string separator;
        std::vector<std::string> tokens;
    };
    // A separator of several characters counts as a whole, and a blank rest gives no token. Tokens
    // longer than an element are cut, and those beyond the last element are dropped, so FOUR is
    // missing and the count stays 3.
    const std::vector<Case> cases = {
        {"A,,B,C", ",", {"A", "B", "C"}},
        {",A,   ", ",", {"A"}},
        {"AB::CD", "::", {"AB", "CD"}},
        {"  X  Y", " ", {"X", "Y"}},
        {"ONE,TWO,THREE,FOUR", ",", {"ONE", "TWO", "THR"}},  // three elements of 3 characters
    };
    for (const Case& c : cases) {
        std::array<FixedText<3>, 3> tokens;
        int count = -1;
        NTHTOK(c.text, c.separator, std::span<FixedText<3>>(tokens), count);
        // Has to stop the test on a wrong count, because the loop below indexes both lists with
        // it.
        ASSERT_EQ(count, static_cast<int>(c.tokens.size())) << c.text;
        for (int i = 0; i < count; ++i) EXPECT_EQ(tokens[i], c.tokens[i]) << c.text;
    }
}

TEST(Keywords, AbbreviationsAndHyphenParts) {
    const std::vector<std::string_view> plot = {"PLOT-ORIENTATION", "PLOT-FORMAT"};
    struct Case {
        std::string word;
        int result;
    };
    // A positive result is the keyword's number, counted from 1; 0 means no match and -2 that two
    // keywords fit. Each part between hyphens may be shortened by itself, so P-O reaches
    // PLOT-ORIENTATION and P-F reaches PLOT-FORMAT.
    const std::vector<Case> cases = {
        {"P-O", 1},
        {"PLOT", -2},          // abbreviates both
        {"plot-format   ", 2},  // exact, case and trailing blanks ignored
        {"P-F", 2},
        {"PLOT-FX", 0},
        {"    ", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(KEYMAT(c.word, plot, 2), c.result) << c.word;

    // An exact keyword wins over a longer one it abbreviates; the hyphen jump stops at a blank.
    const std::array<FixedText<8>, 3> keys = {FixedText<8>("TUBE"), FixedText<8>("TUBES"), FixedText<8>("AB CD-EF")};
    EXPECT_EQ(KEYMAT("TUBE", std::span<const FixedText<8>>(keys), 3), 1);
    // TUB is not a keyword itself and shortens both TUBE and TUBES, so there is no exact match to
    // decide between them.
    EXPECT_EQ(KEYMAT("TUB", std::span<const FixedText<8>>(keys), 3), -2);
    EXPECT_EQ(KEYMAT("A-E", std::span<const FixedText<8>>(keys), 3), 0);
    EXPECT_EQ(KEYMAT("AB CD-E", std::span<const FixedText<8>>(keys), 3), 3);
}

TEST(ElementTypes, NodeCounts) {
    struct Case {
        int type;
        int nodes;
        int status;
    };
    // Types 100 to 163 have 21 nodes plus one for each one-bit of type minus 100: 131 gives 31,
    // five bits, 26 nodes. Type 70 answers -1 nodes with status 0, so the status alone tells an
    // unknown type; 99 and 164 lie just outside the range.
    const std::vector<Case> cases = {
        {11, 1, 0}, {2, 2, 0},  {51, 2, 0},  {59, 3, 0},  {60, 4, 0}, {55, 6, 0},  {56, 8, 0},
        {61, 9, 0}, {31, 10, 0}, {38, 12, 0}, {37, 15, 0}, {57, 16, 0}, {58, 18, 0}, {20, 20, 0},
        {22, 0, 0}, {70, -1, 0},
        {100, 21, 0},
        {163, 27, 0},  // 63 has six one-bits
        {131, 26, 0},  // 31 has five
        {4, 0, -1},  {62, 0, -1}, {69, 0, -1}, {0, 0, -1}, {71, 0, -1}, {99, 0, -1}, {164, 0, -1},
    };
    for (const Case& c : cases) {
        int nodes = 99, status = 99;
        ELNODS(c.type, nodes, status);
        EXPECT_EQ(nodes, c.nodes) << c.type;
        EXPECT_EQ(status, c.status) << c.type;
    }
}

TEST(ZeroTerminatedTexts, CopiesAndComparisons) {
    char* a = str_dup("abc");
    char* none = nullptr;
    EXPECT_EQ(str_dup(nullptr), nullptr);
    // A null part counts as empty. The result is a text of its own, so both a and b have to be
    // freed.
    char* b = str_cat(a, nullptr);
    EXPECT_STREQ(b, "abc");
    ASSERT_TRUE(str_append(b, "DEF"));
    EXPECT_STREQ(b, "abcDEF");
    char* u = str_upper(b);
    EXPECT_STREQ(u, "ABCDEF");
    char* n = str_ndup("abcdef", 2);
    EXPECT_STREQ(n, "ab");

    EXPECT_TRUE(str_ieq("abc", "ABC"));
    EXPECT_FALSE(str_eq("abc", "ABC"));
    EXPECT_TRUE(str_nieq("abcX", "ABCY", 3));
    EXPECT_FALSE(str_nieq("ab", "abc", 3));  // the shorter must end where the other does
    EXPECT_TRUE(str_isblank(" \t"));
    EXPECT_TRUE(str_isempty(none));
    EXPECT_EQ(str_len(none), 0u);

    char* c = f2c_str("AB   ");
    EXPECT_STREQ(c, "AB");
    char* blank = f2c_str("    ");
    EXPECT_STREQ(blank, " ");  // at least one character
    // c2f_str gives true for the text it had to cut to four characters, and false for the short
    // one, which it pads with blanks.
    FixedText<4> fixed;
    EXPECT_TRUE(c2f_str("ABCDEF", fixed));
    EXPECT_EQ(fixed, "ABCD");
    EXPECT_FALSE(c2f_str("AB", fixed));
    EXPECT_EQ(fixed.view(), "AB  ");
    // Zero bytes at the end are skipped like blanks, and the length is given because the text
    // holds one.
    EXPECT_EQ(f_len(std::string("AB \0 ", 5)), 2);
    EXPECT_EQ(ptr_array(0), nullptr);
    void** p = ptr_array(3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[2], nullptr);
    // The pointer array comes from the C heap and is released with free; its elements start out
    // null and own nothing.
    std::free(p);

    // Goes through the addresses, so that str_free can set the variables themselves to null. The
    // pointer none is left out, as it never owned a text.
    for (char** s : {&a, &b, &u, &n, &c, &blank}) {
        str_free(*s);
        EXPECT_EQ(*s, nullptr);
    }
}

}  // namespace
}  // namespace osk
