// The format engine: the known hard cases of edit-descriptor output and input
// (each checked against gfortran by hand), statuses, internal files and
// list-directed input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/fixedtext.h"
#include "platform/fmtengine.h"
#include "platform/formatimpl.h"

namespace {

using rf::Out;

// Checks the format engine from both sides: items rendered through a format into bracketed
// records, and texts read back through a format or list-directed into variables. The table tests
// send each row through one loop that compares the status as well as the text or value. Before a
// call, statuses and receiving variables are commonly set to markers such as -99 or -7, so a
// result that was never stored, or an item changed by a failed read, shows up. The later tests
// write into plain char buffers, where the size of the buffer limits both the length and the
// number of records.
struct WriteCase {
    const char* format;
    std::vector<Out> items;
    const char* expected;  // the records, each between brackets
};

// Takes the parsed format from the shared cache and returns whatever text the sink collected, even
// when the write fails. A caller that cares about failure must therefore pass status; with a null
// pointer the status is dropped.
std::string render(const char* format, const std::vector<Out>& items, int* status = nullptr) {
    rf::detail::BracketSink sink;
    int st = rf::detail::formatWrite(rf::cachedFormat(format), items, sink, 1u << 20);
    if (status != nullptr) *status = st;
    return sink.text;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatOutput, TrickyCasesMatchGfortran) {
    // Rounding comes before the choice of layout. In F5.2, 99.995 becomes 100.00, six characters
    // for five columns, hence asterisks. In G12.4, 9999.5 rounds to five integer digits and moves
    // to exponent form, while 0.099996 rounds up to 0.1000 and stays in fixed form with four
    // trailing blanks. A zero before the point is given up when the width is short, as in
    // -.100E+01. A scale factor outlives reversion: after 1P, the second record prints 3.5 as
    // 35.0. The float 0.1f shows its own binary value, 1.00000001E-01.
    const std::vector<WriteCase> cases = {
        {"(F5.2)", {0.125}, "[ 0.12]"},  // tie on the exact binary value goes to even
        {"(F3.0)", {2.5}, "[ 2.]"},
        {"(F4.0)", {0.5}, "[  0.]"},
        {"(F5.1)", {10.25}, "[ 10.2]"},
        {"(F5.2)", {-0.001}, "[-0.00]"},
        {"(F10.0)", {-0.4}, "[       -0.]"},
        {"(F10.3)", {-0.0}, "[    -0.000]"},
        {"(F3.2)", {0.5}, "[.50]"},
        {"(F4.2)", {-0.5}, "[-.50]"},
        {"(F3.2)", {-0.5}, "[***]"},
        {"(F2.0)", {0.4}, "[0.]"},
        {"(F1.0)", {0.4}, "[*]"},
        {"(F5.2)", {99.995}, "[*****]"},
        {"(E9.3)", {-1.0}, "[-.100E+01]"},
        {"(E9.3)", {1.0}, "[0.100E+01]"},
        {"(E12.4)", {0.99996}, "[  0.1000E+01]"},
        {"(1P,E8.2)", {-1.0}, "[********]"},
        {"(1P,E8.2)", {1.0}, "[1.00E+00]"},
        {"(E12.4)", {1.0E100}, "[  0.1000+101]"},
        {"(1P,E12.4)", {1.0E-100}, "[  1.0000-100]"},
        {"(E12.4E3)", {1.0}, "[ 0.1000E+001]"},
        {"(1P,E12.4)", {9.99995}, "[  1.0000E+01]"},
        {"(1P,E12.4)", {-0.0}, "[ -0.0000E+00]"},
        {"(2P,E12.4)", {1234.5678}, "[  12.346E+02]"},
        {"(1P,F10.3)", {1.5}, "[    15.000]"},
        {"(F6.1,1P,E10.2)", {1.5, 2.5, 3.5, 4.5}, "[   1.5  2.50E+00][  35.0  4.50E+00]"},
        {"(G12.4)", {0.0}, "[   0.000    ]"},
        {"(G12.4)", {9999.4}, "[   9999.    ]"},
        {"(G12.4)", {9999.5}, "[  0.1000E+05]"},
        {"(G12.4)", {0.099996}, "[  0.1000    ]"},
        {"(G7.2)", {-2.5}, "[*******]"},
        {"(1P,G12.4)", {1.0}, "[   1.000    ]"},
        {"(1P,G12.4)", {0.01}, "[  1.0000E-02]"},
        {"(I5.0)", {0}, "[     ]"},
        {"(I6.6)", {-1}, "[******]"},
        {"(I7.6)", {-1}, "[-000001]"},
        {"(I5.4)", {3}, "[ 0003]"},
        {"(I16.14)", {-2147471312}, "[ -00002147471312]"},  // more zeros than an int has digits
        {"(A,5X)", {"AB"}, "[AB]"},
        {"(1X)", {}, "[]"},
        {"(I3,', ',I3)", {5}, "[  5, ]"},
        {"(I3,:,', ',I3)", {5}, "[  5]"},
        {"(A8)", {"AB"}, "[      AB]"},
        {"(A4)", {"ABCDEF"}, "[ABCD]"},
        {"(F8.3)", {kInf}, "[Infinity]"},
        {"(F8.3)", {-kInf}, "[    -Inf]"},
        {"(F8.3)", {std::nan("")}, "[     NaN]"},
        {"(1P,E16.8)", {0.1f}, "[  1.00000001E-01]"},
    };
    for (const WriteCase& c : cases) {
        // No row expects -99, so a status that render failed to store cannot pass for success.
        int st = -99;
        EXPECT_EQ(render(c.format, c.items, &st), c.expected) << c.format;
        EXPECT_EQ(st, 0) << c.format;
    }
}

TEST(FormatOutput, GroupsReversionTabsAndArrays) {
    const double xs[] = {1.5, 2.5, 3.5, 4.5};
    const int ns[] = {1, 2, 3, 4, 5, 6, 7};
    const char names[] = "AAABBBCCC";
    // A double ends near 1.8E308, so this result is out of reach by multiplying the value by the
    // scale; the decimal point has to be moved among the digits. The table keeps a pointer into
    // this string, which must therefore outlive it unchanged.
    const std::string big = "[1" + std::string(3000, '0') + ".0]";  // 1.0 times 10^3000 in its minimal width
    // In (I2,(I3,(I2)),I1) the first pass uses 1 to 4; reversion then restarts at (I3,(I2)), not
    // at I2, so 5, 6 and 7 print as "  5 67". A tab back does not erase: TL2 after ABCD overwrites
    // just the C. Under -2P, 1250 becomes 12.5, and that tie goes to the even 12.
    const std::vector<WriteCase> cases = {
        // Reversion goes to the last top-level group, with its repeat count; 1X is not repeated.
        {"(1X,2(I3))", {std::span<const int>(ns, 5)}, "[   1  2][  3  4][  5]"},
        {"(I2,(I3,(I2)),I1)", {std::span<const int>(ns, 7)}, "[ 1  2 34][  5 67]"},
        {"(2(I2,(I3)))", {std::span<const int>(ns, 5)}, "[ 1  2 3  4][ 5]"},
        {"(I2,2/,I2)", {1, 2}, "[ 1][][ 2]"},
        {"(T5,'X',T1,'AB')", {}, "[AB  X]"},
        {"('ABCD',TL2,'Z')", {}, "[ABZD]"},
        {"('A',TR2,'B',3X)", {}, "[A  B]"},
        {"(3F5.1)", {std::span<const double>(xs, 4)}, "[  1.5  2.5  3.5][  4.5]"},
        {"(A2,'|',A4)", {Out::texts(names, 3, 3)}, "[AA| BBB][CC|]"},
        {"(L3,G4.1,G5.1,G6.2)", {rf::Logical{1}, 7, "ab", rf::Logical{0}}, "[  T   7   ab     F]"},
        {"(\"it's\",' ''q''')", {}, "[it's 'q']"},
        {"( 2 x , i 3 , e s 1 0 . 2 )", {4, 250.0}, "[    4  2.50E+02]"},  // blanks and case ignored
        {"(-2P,F12.0,0P,F6.1)", {1250.0, 1.5}, "[         12.   1.5]"},
        {"(3000P,F0.1)", {1.0}, big.c_str()},
    };
    for (const WriteCase& c : cases) {
        int st = -99;
        EXPECT_EQ(render(c.format, c.items, &st), c.expected) << c.format;
        EXPECT_EQ(st, 0) << c.format;
    }
}

TEST(FormatOutput, Statuses) {
    struct Case {
        const char* format;
        std::vector<Out> items;
        int status;
    };
    // Items are not converted to suit a descriptor: the integer 3 under F5.2 is refused, as is 1.5
    // under I5. For Ew.d the scale factor k must satisfy -d < k < d + 2, so with d = 4 the range
    // is -3 to 5, and -4 and 6 lie just outside it.
    const std::vector<Case> cases = {
        {"(I5)", {1.5}, rf::kTypeMismatch},
        {"(F5.2)", {3}, rf::kTypeMismatch},
        {"(A)", {3}, rf::kTypeMismatch},
        {"(L2)", {3}, rf::kTypeMismatch},
        {"(1X)", {3}, rf::kNoDataDescriptor},
        {"('x')", {3}, rf::kNoDataDescriptor},
        {"(E10.0)", {1.0}, rf::kFormatSyntax},   // no significant digit
        {"(-4PE12.4)", {1.0}, rf::kFormatSyntax},  // scale factor out of range
        {"(6PE12.4)", {1.0}, rf::kFormatSyntax},
        {"(I5,,I5)", {1}, rf::kFormatSyntax},
        {"(,I5)", {1}, rf::kFormatSyntax},
        {"(F5)", {1.0}, rf::kFormatSyntax},
        {"(3(I2)", {1}, rf::kFormatSyntax},
        {"(A0)", {"x"}, rf::kFormatSyntax},
        {"(E5.1E0)", {1.0}, rf::kFormatSyntax},
        {"(Q5)", {1}, rf::kFormatSyntax},
        {"I5", {1}, rf::kFormatSyntax},
        {"('abc)", {}, rf::kFormatSyntax},
        {"(I5,)", {1}, rf::kOk},  // a trailing comma and text after ')' are accepted
        {"(I5)junk", {1}, rf::kOk},
        {"(I5 I5)", {1, 2}, rf::kOk},
        {"(I3,(1X))", {1, 2}, rf::kNoDataDescriptor},  // reversion would loop without a data descriptor
    };
    for (const Case& c : cases) {
        int st = -99;
        render(c.format, c.items, &st);
        EXPECT_EQ(st, c.status) << c.format;
    }
    // A syntax error is already known once the format is constructed, without items or a sink.
    EXPECT_EQ(rf::Format("(F5").status(), rf::kFormatSyntax);
    EXPECT_EQ(rf::Format("(1P,E12.4)").status(), rf::kOk);
}

// Random format texts and fields never crash or hang: each gives a status.
TEST(FormatRobustness, RandomFormatsAndFields) {
    const char alphabet[] = "()IFEDGSALXTRP/:,.'\"0123456789 -+";
    // The fixed seed makes a failing text come up again on the next run with the same library.
    std::mt19937 rng(4711);
    // Both bounds are inclusive and sizeof counts the terminating NUL, so the last real character
    // is at sizeof - 2. With - 1, NULs would get into the texts.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
    std::uniform_int_distribution<int> length(1, 24);
    int parsed = 0;
    for (int n = 0; n < 20000; ++n) {
        // The outer parentheses are always supplied; without them nearly every random text would
        // be rejected at once and the engine behind the parser would hardly run.
        std::string text = "(";
        for (int i = length(rng); i > 0; --i) text += alphabet[pick(rng)];
        text += ')';
        rf::Format fmt(text);
        if (fmt.status() != 0) continue;
        ++parsed;
        const double xs[] = {1.5, -2.25e-300, std::numeric_limits<double>::infinity()};
        // One item of each kind, with a tiny value and an infinity among the reals, so that
        // whichever descriptors come up may meet a matching or a mismatching type.
        std::vector<Out> items = {7, std::span<const double>(xs), "abc", rf::Logical{1}, 2.5f};
        rf::detail::BracketSink sink;
        int st = rf::detail::formatWrite(fmt, items, sink, 4096);
        EXPECT_TRUE(st == 0 || st > 0) << text;
        int a = 0;
        double x = 0;
        osk::FixedText<4> t;
        std::string field;
        // The field uses the format's alphabet, which also holds the signs, points, exponent
        // letters, quotes, commas and slashes that number and list parsing branch on.
        for (int i = length(rng); i > 0; --i) field += alphabet[pick(rng)];
        st = rf::readText(field, fmt, {a, x, t});
        // Unlike the write above, a read may also return -1.
        EXPECT_TRUE(st >= -1) << text;
        st = rf::readList(field, {a, x, t});
        EXPECT_TRUE(st >= -1) << field;
    }
    // Keeps the test from passing emptily: if the parser began to refuse almost everything, the
    // loop would skip its checks without a failure.
    EXPECT_GT(parsed, 100);
}

TEST(FormatOutput, CachedFormatIsParsedOnceByContent) {
    std::string a = "(I7)";
    std::string b = "(I7)";
    // The two strings have equal content in separate buffers, so equal addresses show that the
    // lookup compares text, not pointers.
    EXPECT_EQ(&rf::cachedFormat(a), &rf::cachedFormat(b));
    EXPECT_NE(&rf::cachedFormat("(I8)"), &rf::cachedFormat(a));
}

// ------------------------------------------------------------------ input

TEST(FormatInput, TrickyCasesMatchGfortran) {
    struct Case {
        const char* format;
        const char* field;
        int status;
        double value;
    };
    // Without a decimal point in the field, the descriptor's d places it: 12E2 under F10.5 is 1200
    // / 100000 = 0.012. A written point overrides d. Blanks are skipped, not read as zeros, so "1
    // 2" is 12 and trailing blanks do not enlarge 12345. An exponent may lack its letter, as in
    // 1.5+3. Under 1P, input without an exponent is divided by ten, so 1.5 gives 0.15.
    const std::vector<Case> cases = {
        {"(F10.5)", "      12E2", 0, 0.012},
        {"(F10.5)", "  1 2     ", 0, 1.2E-4},
        {"(F10.5)", "         -", 0, 0.0},
        {"(F10.5)", "     1.5+3", 0, 1500.0},
        {"(F10.2)", "   12345  ", 0, 123.45},
        {"(F10.2)", "      1.5E", rf::kInputConversion, -7.0},
        {"(F10.2)", "     1E400", rf::kRealOutOfRange, -7.0},
        {"(F10.2)", "       Inf", rf::kInputConversion, -7.0},
        {"(F10.2)", "NaN", rf::kInputConversion, -7.0},
        {"(F10.2)", "1\t2", rf::kInputConversion, -7.0},
        {"(F10.2)", "1,5", rf::kInputConversion, -7.0},
        {"(F10.2)", "", 0, 0.0},                 // short record: blank-padded
        {"(F4.1)", "12345678", 0, 123.4},        // the field is 4 characters
        {"(1PF7.2)", "  1.5", 0, 0.15},          // scale factor without exponent
        {"(2PF9.2)", "  1.5E1", 0, 15.0},        // ignored with an exponent
        {"(E10.3)", "1.5d3", 0, 1500.0},
        {"(F10.0)", "-1.25Q-2", 0, -0.0125},
    };
    for (const Case& c : cases) {
        double x = -7.0;
        int st = rf::readText(c.field, c.format, {x});
        EXPECT_EQ(st, c.status) << c.format << " [" << c.field << "]";
        // The comparison is exact, so the conversion must yield the same double as the compiler
        // does for the literal. Failed rows expect -7.0, meaning the item was left alone.
        EXPECT_EQ(x, c.value) << c.format << " [" << c.field << "]";
    }
}

TEST(FormatInput, IntegersTextsAndLogicals) {
    int a = -7;
    EXPECT_EQ(rf::readText("  1 2", "(I5)", {a}), 0);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(rf::readText("-2147483648", "(I11)", {a}), 0);
    EXPECT_EQ(a, -2147483648);
    // The successful read before this left the smallest int in a, so the marker is set again; the
    // one check below then covers both failing reads. 2147483648 is one past the largest int and
    // must be refused, not wrapped.
    a = -7;
    EXPECT_EQ(rf::readText("2147483648", "(I11)", {a}), rf::kInputConversion);
    EXPECT_EQ(rf::readText("1.5", "(I5)", {a}), rf::kInputConversion);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(rf::readText(std::string_view{}, "(I5)", {a}), 0);  // an empty view holds no pointer: all blank
    EXPECT_EQ(a, 0);
    for (const char* alone : {"    -", "  +  ", "  .  ", " - . "}) {  // a sign or point alone is 0 (gfortran: error)
        a = -7;
        EXPECT_EQ(rf::readText(alone, "(I5)", {a}), 0) << alone;
        EXPECT_EQ(a, 0) << alone;
    }

    osk::FixedText<6> t;
    EXPECT_EQ(rf::readText("12345678", "(A8)", {t}), 0);  // w >= n: the rightmost n
    EXPECT_EQ(t.view(), "345678");
    // The item still holds 345678, so the two blanks expected here also prove that the old tail is
    // overwritten.
    EXPECT_EQ(rf::readText("ABCD", "(A4)", {t}), 0);  // w < n: padded
    EXPECT_EQ(t.view(), "ABCD  ");
    EXPECT_EQ(rf::readText("XY", "(A)", {t}), 0);  // A: the item's length, record blank-padded
    EXPECT_EQ(t.view(), "XY    ");

    rf::Logical l;
    EXPECT_EQ(rf::readText("  .TRUE.", "(L8)", {l}), 0);
    // Just the lowest bit is tested because true may be stored as a value other than 1.
    EXPECT_EQ(l.value & 1, 1);
    EXPECT_EQ(rf::readText(" f", "(L2)", {l}), 0);
    EXPECT_EQ(l.value & 1, 0);

    double x = 0;
    EXPECT_EQ(rf::readText("12", "(I2)", {x}), rf::kTypeMismatch);
    EXPECT_EQ(rf::readText("12", "(F5", {x}), rf::kFormatSyntax);
}

TEST(FormatInput, ErrorsKeepEarlierItemsAndRecordsRunOut) {
    int a = -7, b = -7, c = -7;
    // The fields are " 1", " x" and " 3". Items are stored as they are converted, so a keeps its
    // 1, and reading stops at the bad field although the third is readable.
    EXPECT_EQ(rf::readText(" 1 x 3", "(3I2)", {a, b, c}), rf::kInputConversion);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -7);
    EXPECT_EQ(c, -7);
    a = b = -7;
    // A text passed to readText is a single record, so the slash asks for a second one that does
    // not exist.
    EXPECT_EQ(rf::readText(" 1 2", "(I2,/,I2)", {a, b}), rf::kEndOfFile);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -7);
    double v[3] = {-7, -7, -7};
    EXPECT_EQ(rf::readText("  1.  2.  3.", "(2F4.0)", {std::span<double>(v)}), rf::kEndOfFile);  // reversion
    EXPECT_EQ(v[1], 2.0);
    EXPECT_EQ(v[2], -7.0);
    // T5 reads columns 5 to 8 (2.), leaving the position at 9; TL8 steps back to column 1 (1.),
    // and T9 goes on to the last field (3.). Tabs can thus reread or reorder a record.
    EXPECT_EQ(rf::readText("  1.  2.  3.", "(T5,F4.0,TL8,F4.0,T9,F4.0)", {std::span<double>(v)}), 0);
    EXPECT_EQ(v[0], 2.0);
    EXPECT_EQ(v[1], 1.0);
    EXPECT_EQ(v[2], 3.0);
}

// ------------------------------------------------------------------ internal files

TEST(InternalFiles, WriteTextBlankFillsAndReportsOverflowAndSecondRecord) {
    char text[10];
    EXPECT_EQ(rf::writeText(text, "(I5)", {42}), 0);
    // The buffer is blank-filled to its end and gets no terminating NUL, so the view needs its
    // explicit length.
    EXPECT_EQ(std::string_view(text, 10), "   42     ");
    EXPECT_EQ(rf::writeText(std::span<char>(text, 4), "(I5)", {42}), rf::kRecordOverflow);
    EXPECT_EQ(rf::writeText(text, "(I2,/,I2)", {1, 2}), rf::kTooManyRecords);
    EXPECT_EQ(rf::writeText(text, "(I5)", {1, 2}), rf::kTooManyRecords);  // reversion needs a record
    // Three blanks and seven letters fill the ten characters exactly; the eighth letter below is
    // the first to overflow.
    EXPECT_EQ(rf::writeText(text, "(3X,A)", {"abcdefg"}), 0);
    EXPECT_EQ(std::string_view(text, 10), "   abcdefg");
    EXPECT_EQ(rf::writeText(text, "(3X,A)", {"abcdefgh"}), rf::kRecordOverflow);
}

TEST(InternalFiles, WriteTextsGivesOneRecordPerText) {
    char texts[3][6];
    const int ns[] = {1, 2};
    // Reversion starts a new record for the second value, so each number lands in its own
    // six-character text, and the unused third text is blanked.
    EXPECT_EQ(rf::writeTexts(&texts[0][0], 3, 6, rf::cachedFormat("(I3)"), {std::span<const int>(ns)}), 0);
    EXPECT_EQ(std::string_view(&texts[0][0], 18), "  1     2         ");
    EXPECT_EQ(rf::writeTexts(&texts[0][0], 3, 6, rf::cachedFormat("(I3)"), {1, 2, 3, 4}), rf::kTooManyRecords);
}

// A null value, from adjacent commas or a bare repeat such as 2*, uses up items without changing
// them. A slash ends the input with status 0 and leaves the rest as they were, whereas running out
// of text gives end of file. In "4 1-2" the second value is 1 with exponent -2, or 0.01.
TEST(InternalFiles, ListDirectedInput) {
    struct Case {
        const char* text;
        int status;
        int a;
        double x;
        const char* t;
    };
    // Items start as a = -7, x = -7.0, t = "??????".
    const std::vector<Case> cases = {
        {"1 2.5 abc", 0, 1, 2.5, "abc   "},
        {" 1 , 2.5E1 , 'a b'", 0, 1, 25.0, "a b   "},
        {",,'x'", 0, -7, -7.0, "x     "},
        {"2*,'it''s'", 0, -7, -7.0, "it's  "},
        {"1 /", 0, 1, -7.0, "??????"},
        {"1 2.5", rf::kEndOfFile, 1, 2.5, "??????"},
        {"", rf::kEndOfFile, -7, -7.0, "??????"},
        {"1.5 2 q", rf::kInputConversion, -7, -7.0, "??????"},
        {"4 x q", rf::kInputConversion, 4, -7.0, "??????"},
        {"4 1e400 q", rf::kRealOutOfRange, 4, -7.0, "??????"},
        {"4 2 \"toolongtext\"", 0, 4, 2.0, "toolon"},
        {"4 2 'open", 0, 4, 2.0, "open  "},
        // As gfortran: no digit before the exponent, or a quote not followed by a separator, is 64.
        {"4 -e5 q", rf::kInputConversion, 4, -7.0, "??????"},
        {"4 .e5 q", rf::kInputConversion, 4, -7.0, "??????"},
        {"4 --2 q", rf::kInputConversion, 4, -7.0, "??????"},
        {"4 2*+-2", rf::kInputConversion, 4, -7.0, "??????"},
        {"4 1-2 'ab'c", rf::kInputConversion, 4, 0.01, "??????"},
        {"4 1-2 2*'ab'c", rf::kInputConversion, 4, 0.01, "??????"},
        {"4 1-2 'ab'/", 0, 4, 0.01, "ab    "},
    };
    for (const Case& c : cases) {
        int a = -7;
        double x = -7.0;
        // Question marks tell an untouched text from one that was filled with blanks.
        osk::FixedText<6> t("??????");
        EXPECT_EQ(rf::readList(c.text, {a, x, t}), c.status) << c.text;
        EXPECT_EQ(a, c.a) << c.text;
        EXPECT_EQ(x, c.x) << c.text;
        EXPECT_EQ(t.view(), c.t) << c.text;
    }
    int v[4] = {0, 0, 0, 0};
    // The repeat count spreads over the elements of one array item: three sevens, then the 8 in
    // the last element.
    EXPECT_EQ(rf::readList("3*7 8", {std::span<int>(v)}), 0);
    EXPECT_EQ(v[0] + v[1] + v[2], 21);
    EXPECT_EQ(v[3], 8);
    double y = -7.0;
    EXPECT_EQ(rf::readList("2*5", {v[0], y}), rf::kInputConversion);  // a repeated value keeps its type
    EXPECT_EQ(y, -7.0);
    rf::Logical l;
    EXPECT_EQ(rf::readList(".true.", {l}), 0);
    EXPECT_EQ(l.value & 1, 1);
}

}  // namespace
