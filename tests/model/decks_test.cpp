// Model decks 1-4 read from hand-written reformatted card files.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "decks_fixture.h"
#include "model/decks14.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

using modeltest::record;
using modeltest::right;
using modeltest::section;

// Inclusive 1-based card columns of one value, so {16, 20} is a field five wide. When word is true
// the text starts at the left edge of the field; otherwise it is pushed against the right edge.
struct Columns {
    int first, last;
    bool word;
};
// Field layouts by keyword. card() pairs the k-th value with the k-th entry, so the order here
// must match the rows in Deck. A row may stop short of its layout but must not be longer, since
// the index is not checked.
const std::map<std::string, std::vector<Columns>> kLayouts = {
    {"NODE", {{16, 20, false}, {21, 30, false}, {31, 40, false}, {41, 50, false}}},
    {"STRE",
     {{12, 15, true}, {16, 20, false}, {21, 25, false}, {26, 30, false}, {31, 35, false}, {36, 40, false},
      {41, 45, false}, {47, 50, true}}},
    {"MATE", {{16, 20, false}, {21, 30, false}, {31, 40, false}}},
    {"GEOM",
     {{12, 15, true}, {16, 20, false}, {21, 30, false}, {31, 40, false}, {41, 50, false}, {51, 60, false},
      {61, 70, false}, {71, 80, false}}},
};

// One card in the fixed form (keyword in columns 7-10, values in their columns) or
// in the comma form (keyword and values separated by commas).
std::string card(const std::string& keyword, const std::vector<std::string>& values, bool comma) {
    // Values are joined exactly as given, leading blanks included, which the test of comma-form
    // words relies on. The six blanks in front are the place where section() later writes END or
    // blanks.
    if (comma) {
        std::string c = "      " + keyword;
        for (const auto& v : values) c += "," + v;
        return c;
    }
    std::string c = record({{7, keyword}});
    const auto& layout = kLayouts.at(keyword);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const Columns& col = layout[k];
        const std::size_t w = static_cast<std::size_t>(col.last - col.first + 1);
        // The right edge matters for numbers without a decimal point, because their last five
        // digits count as decimals: "12" in a ten-wide field is read as 0.00012.
        std::string text = col.word ? values[k] : right(values[k], w);
        // Pads a word to the field width and cuts a value that is too long, so the replacement
        // below swaps w characters for w characters and later columns do not shift.
        text.resize(w, ' ');
        // The card must reach the end of this field before replace is called, since a start
        // position beyond the string would throw. It also blanks the skipped columns, such as 46
        // in a STRE card.
        if (c.size() < static_cast<std::size_t>(col.last)) c.resize(static_cast<std::size_t>(col.last), ' ');
        c.replace(static_cast<std::size_t>(col.first - 1), w, text);
    }
    return c;
}

// Card values as text, one row per card, with the keyword left out. Trailing values may be
// omitted, and a deck without rows becomes a header with NONE.
struct Deck {
    std::vector<std::vector<std::string>> nodes, members, materials, geometries;
};

// Joins the four decks in the order 1 to 4, the order in which readAll() calls the readers on the
// one file. An empty deck still contributes its header. Member cards carry the keyword STRE
// although their deck header says ELEM.
std::vector<std::string> cardFileOf(const Deck& d, bool comma) {
    auto cards = [&](const char* kw, const std::vector<std::vector<std::string>>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(card(kw, r, comma));
        return out;
    };
    std::vector<std::string> file;
    for (auto& part : {section(1, "COOR", cards("NODE", d.nodes)), section(2, "ELEM", cards("STRE", d.members)),
                       section(3, "MATE", cards("MATE", d.materials)),
                       section(4, "GEOM", cards("GEOM", d.geometries))})
        file.insert(file.end(), part.begin(), part.end());
    return file;
}

class DecksTest : public modeltest::ModelFixture {
protected:
    // The base SetUp resets the run state, so these two values are set after it. A test that calls
    // SetUp again gets them back but must set its own options anew.
    void SetUp() override {
        ModelFixture::SetUp();
        JOBCOM.NEWFRM = 4;
        STRDAT.NSTRUC = 1;
    }
    // Sets the card form and connects the file before the first reader runs. The readers share one
    // file position, so each must leave it at the header of the next deck. Member references to
    // nodes, materials and groups are checked by the tests only after all four have run.
    void readAll(const Deck& d, bool comma = false) {
        JOBCOM.IFRFMT = comma ? 1 : 0;
        cardFile(cardFileOf(d, comma));
        RC1();
        RC2();
        RC3();
        RC4();
    }
};

// Covers the blank-word cases: member 102 has no type word and still counts as a TUBE, while a
// GEOM row without a word continues the group before it. The five geometry rows therefore make
// three groups, at entries 1 to 3.
const Deck kSmallModel = {
    {{"1", "0.", "0.", "0."}, {"2", "10.", "0.", "0."}, {"3", "10.", "10.", "-5.5"}, {"4", "0.", "10.", "2.25"}},
    {{"TUBE", "101", "1", "2", "0", "1", "1"},
     {"", "102", "2", "3", "0", "2", "2"},
     {"TUBE", "103", "3", "4", "7", "1", "3", "LOAD"}},
    {{"1", "7850.", "0."}, {"2", "7850.", "1.2"}},
    {{"TUBE", "1", "1.5", "0.05", "0.", "0.1", "0.2", "9.9"},
     {"", "1", "0.", "0.9"},
     {"SPHE", "2", "3.0", "0.02"},
     {"VTUB", "3", "1.2", "0.04", "0.3", "3.5", "0.2", "0."},
     {"", "3", "0.15", "0.25"}},
};

// Snapshot of what the readers store, for comparing two reads.
struct Tables {
    std::vector<double> reals;
    std::vector<int> ints;
    // Compares element by element without a tolerance, so two reads must agree to the last bit.
    bool operator==(const Tables&) const = default;
};
// The counts and message totals go in first, and the counts then bound the loops. Two reads that
// differ only in a warning are thus unequal, while entries beyond the counts are not compared.
Tables snapshot() {
    Tables t;
    t.ints = {MODCON.NNODE, MODCON.MAXE, MODCON.NMAT, MODCON.NGEOM, STRDAT.NELST, ELMTAB.ANYLOD,
              ELMTAB.NELTYP(4, 1), IOUNIT.NERROR, IOUNIT.NFATAL, NWARN};
    for (int i = 1; i <= MODCON.NNODE; ++i) {
        t.ints.push_back(NODTAB.NODNO(i));
        t.reals.insert(t.reals.end(), {NODTAB.X(i), NODTAB.Y(i), NODTAB.Z(i)});
    }
    for (int e = 1; e <= MODCON.MAXE; ++e) {
        // The words of an element are its two node entries, the third value as read, the material
        // entry, the geometry entry and the type.
        for (int k = 1; k <= 6; ++k) t.ints.push_back(ELMTAB.ELEM(k, e));
        for (int k = 1; k <= 5; ++k) t.ints.push_back(ELMTAB.LOADET(k, e));
        t.ints.insert(t.ints.end(), {ELMTAB.ELEMNO(e), ELMREF(e)});
    }
    for (int m = 1; m <= MODCON.NMAT; ++m) {
        t.ints.push_back(MATTAB.MATNO(m));
        t.reals.insert(t.reals.end(), {MATTAB.MATP1(m), MATTAB.MATP2(m)});
    }
    for (int g = 1; g <= MODCON.NGEOM; ++g) {
        t.ints.insert(t.ints.end(), {GEOTAB.GEONO(g), GEOTAB.GEOTYP(g)});
        for (int k = 1; k <= 7; ++k) t.reals.push_back(GEOTAB.P(k, g));
        t.reals.insert(t.reals.end(), {GEOTAB.GEOX(1, g), GEOTAB.GEOX(2, g)});
    }
    return t;
}

TEST_F(DecksTest, SmallModelFixedAndCommaFormsGiveTheSameTables) {
    JOBCOM.IOPT(1) = 1;  // LDOP
    readAll(kSmallModel, false);
    const Tables fixed = snapshot();

    EXPECT_EQ(MODCON.NNODE, 4);
    EXPECT_EQ(NODTAB.Z(3), -5.5);
    EXPECT_EQ(NODTAB.Z(4), 2.25);
    EXPECT_EQ(MODCON.MAXE, 3);
    EXPECT_EQ(STRDAT.NELST, 3);
    // Two members say TUBE and one leaves the word blank; all three are counted under this type.
    EXPECT_EQ(ELMTAB.NELTYP(model::kTUBE, 1), 3);
    // Element 3: nodes 3-4 resolved, word 3 as read, material 1 -> index 1, geometry 3 -> index 3.
    const int expected3[6] = {3, 4, 7, 1, 3, model::kTUBE};
    // User numbers and table positions coincide in this model, so this does not tell them apart.
    // The test of duplicates does, where node 7 becomes entry 1.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(ELMTAB.ELEM(k, 3), expected3[k - 1]) << "word " << k;
    EXPECT_EQ(ELMTAB.ELEM(4, 2), 2);
    EXPECT_EQ(ELMREF(3), 103);
    EXPECT_EQ(ELMTAB.LOADET(1, 3), 1);
    // Member 101 has no eighth value, so its flag stays 0, while one LOAD key in the model is
    // enough to set ANYLOD.
    EXPECT_EQ(ELMTAB.LOADET(1, 1), 0);
    EXPECT_EQ(ELMTAB.ANYLOD, 1);
    EXPECT_EQ(MATTAB.MATP2(2), 1.2);
    // TUBE group: the card's sixth value gives way to the defaults, then the
    // continuation card sets C_M (value 1 = 0 -> default 1.0) and C_D = 0.9.
    EXPECT_EQ(GEOTAB.P1(1), 1.5);
    EXPECT_EQ(GEOTAB.P6(1), 0.9);
    EXPECT_EQ(GEOTAB.P7(1), 1.0);
    // SPHE group without a continuation: defaults C_D 0.3 (single precision), C_M 1.0.
    EXPECT_EQ(GEOTAB.P6(2), 0.30000001192092896);
    EXPECT_EQ(GEOTAB.P7(2), 1.0);
    // VTUB: value 4 = 3.5 kept, value 6 = 0 becomes 2.5 silently; continuation fills GEOX.
    EXPECT_EQ(GEOTAB.P4(3), 3.5);
    EXPECT_EQ(GEOTAB.P6(3), 2.5);
    EXPECT_EQ(GEOTAB.P7(3), 0.0);
    EXPECT_EQ(GEOTAB.GEOX(1, 3), 0.15);
    EXPECT_EQ(GEOTAB.GEOX(2, 3), 0.25);
    // Entry 4 lies just past the last group and must be untouched, which shows that the
    // continuation cards took no entries of their own.
    EXPECT_EQ(GEOTAB.GEOTYP(4), 0);
    // This is 1.0E30 rounded to single precision and then widened to double, so a plain 1.0e30
    // would not compare equal.
    EXPECT_EQ(GEOTAB.P1(4), 1.0000000150474662e30);
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL + NWARN, 0) << listingText();

    // Ends the first run completely before the second: units closed, directory removed, state
    // reset. The final TearDown by the test framework then cleans up after the second run. The
    // load option is lost in the reset and has to be set again.
    TearDown();
    SetUp();
    JOBCOM.IOPT(1) = 1;
    readAll(kSmallModel, true);
    // The snapshot includes the error and warning totals, so the comma form must also have been
    // read without messages.
    EXPECT_EQ(snapshot(), fixed);
}

TEST_F(DecksTest, FixedFormNumbers) {
    struct Case {
        // Text for the X field of a node card, the value expected in the table, and whether the
        // field counts as an error.
        const char* field;
        double value;
        bool error;
    };
    // Without a point or exponent the last five digits are decimals: "1234567890" gives
    // 12345.6789. Blanks inside a number are skipped, so "1 2" reads like "12". An exponent turns
    // the implied decimals off, so "15E1" is 150, and a bare sign may start it, as in "1.5+2". A
    // field that cannot be read gives 0.
    const std::vector<Case> cases = {
        {"12", 0.00012, false},   {"12.", 12.0, false},   {"1 2", 0.00012, false}, {"-3", -0.00003, false},
        {"", 0.0, false},         {"1.5E2", 150.0, false}, {"15E1", 150.0, false}, {"1.5+2", 150.0, false},
        {"-", 0.0, false},        {"1.2.3", 0.0, true},   {"ABC", 0.0, true},      {"1.5E", 0.0, true},
        {"1234567890", 12345.6789, false},
        // Below the double range: 0; an exponent of five digits cannot be read (gfortran).
        {"1.E-400", 0.0, false},  {"1.E-10000", 0.0, true}, {"E12345", 0.0, true}};
    Deck d;
    // Case k becomes node k + 1, so the table entry can be found from the case index. Y and Z stay
    // blank, which reads as zero without an error.
    for (std::size_t k = 0; k < cases.size(); ++k) d.nodes.push_back({std::to_string(k + 1), cases[k].field, "", ""});
    readAll(d);
    int errors = 0;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].field);
        EXPECT_EQ(NODTAB.X(static_cast<int>(k) + 1), cases[k].value);
        errors += cases[k].error;
    }
    EXPECT_EQ(MODCON.NNODE, static_cast<int>(cases.size()));  // bad cards are stored all the same
    EXPECT_EQ(IOUNIT.NERROR, errors);
    // Field 3 is X, counted after the keyword and the node number. "1.2.3" is the tenth case,
    // hence node 10. The listing puts one blank before the card, which moves NODE from column 7 to
    // column 8.
    EXPECT_NE(listingText().find(" **** ERROR - FIELD  3 ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED\n"
                                 "       NODE        10     1.2.3"),
              std::string::npos)
        << listingText();
}

TEST_F(DecksTest, CommaFormNumberThatCannotBeReadNamesTheCard) {
    Deck d;
    d.materials = {{"1", "7850.", "X1"}, {"2", "1.5", "2"}, {"3.7", "1.", "1."}};
    readAll(d, true);
    // Only X1 counts as an error; the fraction in 3.7 does not.
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(MATTAB.MATP2(1), 0.0);
    EXPECT_EQ(MATTAB.MATP1(2), 1.5);  // comma form: no implied decimals
    EXPECT_EQ(MATTAB.MATNO(3), 3);    // an integer field that is not whole is cut, no error
    EXPECT_NE(listingText().find("MATE,1,7850.,X1"), std::string::npos);
}

TEST_F(DecksTest, CommaFormWordsStartAtTheirFirstNonBlank) {
    Deck d;
    d.nodes = {{"1", "0.", "0.", "0."}, {"2", "1.", "0.", "0."}};
    d.members = {{"  TUBE", "5", "1", "2"}, {" BEAM", "6", "1", "2"}};
    d.geometries = {{"  SPHE", "3", "2."}, {" ", "3", "0.", "0.6"}};
    readAll(d, true);
    // Both words are recognised behind their leading blanks: TUBE is stored and BEAM is refused as
    // a structural member.
    EXPECT_EQ(MODCON.MAXE, 1);
    EXPECT_EQ(MODCON.NGEOM, 1);
    EXPECT_EQ(GEOTAB.GEOTYP(1), model::kSPHE);
    // The continuation's second value is C_D, which goes to P6. Its first value is 0 and asks for
    // the default C_M.
    EXPECT_EQ(GEOTAB.P6(1), 0.6);  // the blank word made a continuation card
}

// Decks 1 and 2 consist of a NONE header alone. If RC1 or RC2 left its header unread, the next
// reader would start on the wrong record and the material would not arrive cleanly.
TEST_F(DecksTest, EmptyDecksConsumeTheirHeaders) {
    Deck d;
    d.materials = {{"5", "1.", "0."}};
    readAll(d);
    EXPECT_EQ(MODCON.NNODE, 0);
    EXPECT_EQ(MODCON.MAXE, 0);
    EXPECT_EQ(MODCON.NMAT, 1);
    EXPECT_EQ(MODCON.NGEOM, 0);
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
}

TEST_F(DecksTest, DuplicatesWarnAndTheFirstEntryIsFound) {
    Deck d;
    // All three cards are stored, the second node 7 at entry 2, but a lookup of 7 stops at entry
    // 1.
    d.nodes = {{"7", "1.", "0.", "0."}, {"7", "2.", "0.", "0."}, {"8", "3.", "0.", "0."}};
    d.members = {{"", "1", "7", "8", "0", "4", "6"}, {"", "1", "8", "7", "0", "4", "6"}, {"", "0", "8", "7", "0", "4", "6"},
                 {"", "0", "8", "7", "0", "4", "6"}};
    d.materials = {{"4", "1.", "0."}, {"4", "2.", "0."}};
    d.geometries = {{"TUBE", "6", "1.", "0.1"}, {"TUBE", "6", "2.", "0.1"}};
    readAll(d);
    EXPECT_EQ(NWARN, 4);  // node 7, element 1, material 4, geometry 6; element 0 is not checked
    EXPECT_EQ(MODCON.NNODE, 3);
    EXPECT_EQ(MODCON.MAXE, 4);
    EXPECT_EQ(ELMTAB.ELEM(1, 1), 1);  // node 7 -> first entry
    EXPECT_EQ(ELMTAB.ELEM(4, 1), 1);
    // Geometry group 6 is also defined twice, and the reference resolves to its first entry.
    EXPECT_EQ(ELMTAB.ELEM(5, 2), 1);
    const std::string text = listingText();
    for (const char* line :
         {" **** WARNING - EXISTANT NODE NUMBER      7 - ALREADY DEFINED FROM FEM FILE OR EARLIER IN THIS INPUT",
          " **** WARNING - EXISTANT ELEMENT NUMBER      1 - ALREADY DEFINED FROM FEM FILE OR EARLIER IN THIS INPUT",
          " **** WARNING - EXISTANT MATERIAL GROUP NUMBER      4 - ALREADY DEFINED FROM FEM FILE OR EARLIER IN THIS "
          "INPUT",
          " **** WARNING - EXISTANT GEOMETRIC GROUP NUMBER      6 - ALREADY DEFINED FROM FEM FILE OR EARLIER IN THIS "
          "INPUT"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// A reference that finds nothing keeps the number from the card, so 9 and 5 remain below, while
// geometry group 6 does exist and becomes entry 1.
TEST_F(DecksTest, UndefinedReferencesKeepTheUserNumber) {
    Deck d;
    d.nodes = {{"1", "0.", "0.", "0."}, {"2", "1.", "0.", "0."}};
    d.members = {{"", "11", "1", "9", "0", "5", "6"}};
    d.materials = {{"4", "1.", "0."}};
    d.geometries = {{"TUBE", "6", "1.", "0.1"}};
    readAll(d);
    EXPECT_EQ(ELMTAB.ELEM(2, 1), 9);
    EXPECT_EQ(ELMTAB.ELEM(4, 1), 5);
    EXPECT_EQ(ELMTAB.ELEM(5, 1), 1);
    // Each error prints two lines, so two errors account for the four lines expected below.
    // Comparing the whole listing also proves that nothing else was printed.
    EXPECT_EQ(IOUNIT.NERROR, 2);
    const std::vector<std::string> expected = {"     ERROR - NODE     9 HAS NOT BEEN SPECIFIED",
                                               "             FOR ELEMENT     1     9",
                                               "     ERROR - MATERIAL GROUP    5 HAS NOT BEEN SPECIFIED",
                                               "             FOR ELEMENT     1     0"};
    EXPECT_EQ(listing(), expected);  // node 2 still holds 9, beyond the node count: shown as 0
}

TEST_F(DecksTest, MemberTypesAndLoadKeys) {
    struct Case {
        int ldop, newfrm;
        const char* key;
        // flag is expected both in LOADET and in ANYLOD; errors counts only what the load key adds
        // to the error for the BEAM card.
        int flag, errors;
    };
    // LOAD is kept without the load option too (for a later restart's load file);
    // another word is an error only with it, and nothing below version 6.4.
    const std::vector<Case> cases = {{1, 3, "LOAD", 1, 0}, {1, 3, "XYZW", 0, 1}, {1, 2, "XYZW", 0, 0},
                                     {0, 4, "XYZW", 0, 0}, {1, 4, "", 0, 0},     {0, 4, "LOAD", 1, 0},
                                     {0, 2, "LOAD", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case needs zero counters and an empty listing. The options follow SetUp because
        // SetUp itself sets NEWFRM to 4.
        TearDown();
        SetUp();
        JOBCOM.IOPT(1) = c.ldop;
        JOBCOM.NEWFRM = c.newfrm;
        Deck d;
        d.nodes = {{"1", "0.", "0.", "0."}, {"2", "1.", "0.", "0."}};
        d.members = {{"BEAM", "5", "1", "2", "0", "0", "0"}, {"TUBE", "6", "1", "2", "0", "0", "0", c.key}};
        // readAll() is not used, as only decks 1 and 2 are read here. The card form must therefore
        // be set by hand.
        JOBCOM.IFRFMT = 0;
        cardFile(cardFileOf(d, false));
        RC1();
        RC2();
        EXPECT_EQ(MODCON.MAXE, 1);
        // The refused BEAM takes no entry, so member 6 is the first element.
        EXPECT_EQ(ELMTAB.ELEMNO(1), 6);
        EXPECT_EQ(ELMTAB.LOADET(1, 1), c.flag);
        EXPECT_EQ(ELMTAB.ANYLOD, c.flag);
        EXPECT_EQ(IOUNIT.NERROR, 1 + c.errors);  // message 26 for the BEAM card
        const std::string text = listingText();
        EXPECT_NE(text.find(" **** ERROR - ONLY TUBE ELEMENT ALLOWED AS STRUCTURAL ELEMENTS - ELEMENT IGNORED"),
                  std::string::npos);
        if (c.errors) {
            // The pattern spans line ends, so it also fixes the two blank lines after the
            // asterisks and the single one after the heading.
            EXPECT_NE(text.find(std::string(51, ' ') + "****\n\n\n **** INPUT DATA ERROR  C2.01/01 ****\n\n" +
                                std::string(16, ' ') + "UNRECOGNISED MEMBER LOAD KEY ON THE CARD ABOVE\n"),
                      std::string::npos)
                << text;
        }
    }
}

TEST_F(DecksTest, GeometryContinuationCards) {
    Deck d;
    d.geometries = {{"", "1", "1.", "1."},               // 1: before any group: 28
                    {"PMAS", "1", "5.", "1.", "2.", "3.", "4.", "6."},
                    {"", "1", "1.", "1."},               // 3: PMAS takes none: 29
                    {"", "9", "1.", "1."},               // 4: no group 9: 31
                    {"TRIX", "2", "1."},                 // 5: unknown type: 30
                    {"TRIA", "3", "1."},
                    {"", "3", "0.0000005", "-2."},       // C_M default (|v| <= 1E-6), C_D = -2
                    {"BEAM", "4", "1."},
                    {"", "4", "0.3", "0.4"}};
    readAll(d);
    // PMAS, TRIA and BEAM are stored as entries 1, 2 and 3, although their user numbers are 1, 3
    // and 4. The checks below use the entries.
    EXPECT_EQ(MODCON.NGEOM, 3);
    EXPECT_EQ(IOUNIT.NERROR, 4);
    EXPECT_EQ(GEOTAB.P6(1), 6.0);  // PMAS keeps its sixth value
    EXPECT_EQ(GEOTAB.P7(1), 0.0);
    EXPECT_EQ(GEOTAB.P7(2), 1.0);
    EXPECT_EQ(GEOTAB.P6(2), -2.0);
    // For BEAM, as for VTUB, the continuation values go to GEOX instead of replacing C_M and C_D.
    EXPECT_EQ(GEOTAB.GEOX(1, 3), 0.3);
    EXPECT_EQ(GEOTAB.GEOX(2, 3), 0.4);
    const std::string text = listingText();
    // The card number in the last message counts refused cards too: TRIX is the fifth card
    // although only one group is stored by then.
    for (const char* line : {" **** ERROR - GEOMETRY CONTINUATION CARD OUT OF POSITION - CARD IGNORED",
                             " **** ERROR - PMAS ELEMENTS HAVE NO CONTINUATION CARDS - CARD IGNORED",
                             " **** ERROR - NON-EXISTANT GEOMETRIC GROUP NUMBER      9 FOUND ON CONTINUATION CARD",
                             "       GEOM TRIX    2        1.\n\n\n **** ERROR - UNRECOGNISED GEOMETRIC CODE ON CARD      5 "
                             "ABOVE - THIS CARD IGNORED"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(DecksTest, ValveLossCoefficients) {
    struct Case {
        const char* value;
        double stored;
        int warnings;
    };
    // Zero takes the default 2.5 silently. Values from -3. to 0.3 other than zero take it with a
    // warning, and 0.5 is already kept as given.
    const std::vector<Case> cases = {
        {"0.", 2.5, 0}, {"0.3", 2.5, 1}, {"-3.", 2.5, 1}, {"-0.2", 2.5, 1}, {"0.5", 0.5, 0}, {"4.", 4.0, 0}};
    Deck d;
    for (std::size_t k = 0; k < cases.size(); ++k)
        d.geometries.push_back({"VTUB", std::to_string(k + 1), "1.", "0.1", "0.2", cases[k].value, "0.3", cases[k].value});
    readAll(d);
    int warnings = 0;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].value);
        EXPECT_EQ(GEOTAB.P4(static_cast<int>(k) + 1), cases[k].stored);
        EXPECT_EQ(GEOTAB.P6(static_cast<int>(k) + 1), cases[k].stored);
        // The same text stands in value 4 and value 6 of the card and each is judged separately.
        // Three low cases therefore give six warnings.
        warnings += 2 * cases[k].warnings;
    }
    EXPECT_EQ(NWARN, warnings);
    EXPECT_NE(listingText().find(" **** WARNING - VALVE LOSS COEFFICIENT TOO LOW - DEFAULT USED"), std::string::npos);
}

TEST_F(DecksTest, CardEchoUnderPRCE) {
    JOBCOM.IOPT(20) = 1;
    Deck d;
    d.nodes = {{"1", "1.", "2.", "3."}};
    d.members = {{"", "1", "1", "1", "0", "0", "0"}};
    readAll(d);
    const std::vector<std::string> lines = listing();
    // Stops the test before begin() + 5 is formed on a listing that is too short.
    ASSERT_GE(lines.size(), 6u);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 5);
    const std::vector<std::string> expected = {"", "     DECK 1", "     ------", "",
                                               "      END  NODE         1        1.        2.        3."};
    EXPECT_EQ(head, expected);
}

// ---------------------------------------------------------------- limits

TEST_F(DecksTest, NodeLimitRefusesThe40001stCard) {
    Deck d;
    // The highest number, 40001, just fills the five columns of the node number field.
    for (int i = 1; i <= 40001; ++i) d.nodes.push_back({std::to_string(i), "1.", "", ""});
    readAll(d);
    EXPECT_EQ(MODCON.NNODE, 40000);
    EXPECT_EQ(NODTAB.NODNO(40001), 0);
    // Too many nodes counts as an ordinary error, whereas the limits on materials, groups and
    // elements count as fatal.
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_NE(listingText().find(" **** ERROR - MAXIMUM ALLOWABLE NUMBER OF NODES EXCEEDED - MAXIMUM = 40000"),
              std::string::npos);
}

TEST_F(DecksTest, MaterialAndGeometryLimitsCountCards) {
    Deck d;
    for (int i = 1; i <= 20000; ++i) d.materials.push_back({std::to_string(i), "1.", ""});
    // A continuation card counts: the 20000th card is refused, so 19998 groups fit.
    d.geometries.push_back({"TUBE", "1", "1.", "0.1"});
    d.geometries.push_back({"", "1", "1.", "0.7"});
    // With the two cards above this makes 20000 cards. The last one, group 19999, is refused,
    // which leaves groups 1 to 19998.
    for (int i = 2; i <= 19999; ++i) d.geometries.push_back({"TUBE", std::to_string(i), "1.", "0.1"});
    readAll(d);
    EXPECT_EQ(MODCON.NMAT, 19999);
    EXPECT_EQ(MODCON.NGEOM, 19998);
    EXPECT_EQ(IOUNIT.NFATAL, 2);
    // The entry kept for the rocker material must stay empty even when the deck is full, so the
    // 20000th card may not spill into it.
    EXPECT_EQ(MATTAB.MATNO(model::kRockerMaterial), 0);
    const std::string text = listingText();
    EXPECT_NE(text.find(" **** ERROR - ALLOWABLE NUMBER OF MATERIAL GROUPS EXCEEDED - MAXIMUM = 20000"),
              std::string::npos);
    EXPECT_NE(text.find(" **** ERROR - ALLOWABLE NUMBER OF GEOMETRIC GROUPS EXCEEDED - MAXIMUM =  20000"),
              std::string::npos);
}

TEST_F(DecksTest, ElementLimitLeavesTheRockerSlotAlone) {
    Deck d;
    d.nodes = {{"1", "0.", "0.", "0."}, {"2", "1.", "0.", "0."}};
    // The element numbers are all different, so no duplicate warnings arise, and both nodes exist,
    // so the limit is the one fatal message.
    for (int i = 1; i <= 60001; ++i) d.members.push_back({"", std::to_string(i), "1", "2", "0", "0", "0"});
    JOBCOM.IFRFMT = 0;
    cardFile(cardFileOf(d, false));
    RC1();
    RC2();
    EXPECT_EQ(MODCON.MAXE, 60000);
    EXPECT_EQ(STRDAT.NELST, 60000);
    // The refused 60001st card must not have written its number into the rocker entry.
    EXPECT_EQ(ELMTAB.ELEMNO(model::kRockerElement), 0);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_NE(listingText().find(" **** ERROR - ALLOWABLE NUMBER OF ELEMENTS EXCEEDED - MAXIMUM = 60000"),
              std::string::npos);
}

}  // namespace
}  // namespace osk
