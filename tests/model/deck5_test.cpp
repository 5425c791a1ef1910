// Deck 5 read from hand-written reformatted card files after a small model of
// decks 1-4: element cards, symmetry, load keys, barge cards and the TRAP
// generation with coordinates worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decks_fixture.h"
#include "jobcontrol/prelim.h"
#include "model/deck5.h"
#include "model/decks14.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

using modeltest::record;
using modeltest::right;
using modeltest::section;

// An element card of deck 5; zero numbers and empty words are left blank.
struct Element {
    std::string type;
    // The tests fill this struct by position, as in {"PBOY", 503, 7, 0, 0, 3, 0}, so the member
    // order must stay as it is. It is also the field order of the card. A list may stop early, as
    // {"SYMX"} does, because the rest have blank defaults.
    int number = 0, n1 = 0, n2 = 0, n3 = 0, fifth = 0, geometry = 0;
    std::string load = {}, projection = {};
    int nu1 = 0, nu2 = 0;
    std::string support = {};
};

// Zero becomes an empty field, so elementCard can never write an explicit 0. Tests that need a
// literal or malformed number write the card text themselves.
std::string num(int v) { return v == 0 ? std::string() : std::to_string(v); }

// The comma form writes all twelve fields even when they are empty, because a field is known only
// by its place between the commas. {"PBOY", 503, 7, 0, 0, 3, 0} gives NSE1,PBOY,503,7,,,3 followed
// by six more commas.
std::string elementCard(const std::string& keyword, const Element& e, bool comma) {
    if (comma) {
        std::string c = "      " + keyword;
        for (const std::string& f : {e.type, num(e.number), num(e.n1), num(e.n2), num(e.n3), num(e.fifth),
                                     num(e.geometry), e.load, e.projection, num(e.nu1), num(e.nu2), e.support})
            c += "," + f;
        return c;
    }
    // Each pair holds a card column, counted from 1, and the text that starts there. The numbers
    // go right-justified into five-column fields, so the element number fills columns 16-20 and
    // the geometry columns 41-45.
    return record({{7, keyword},
                   {12, e.type},
                   {16, right(num(e.number), 5)},
                   {21, right(num(e.n1), 5)},
                   {26, right(num(e.n2), 5)},
                   {31, right(num(e.n3), 5)},
                   {36, right(num(e.fifth), 5)},
                   {41, right(num(e.geometry), 5)},
                   {47, e.load},
                   {52, e.projection},
                   {56, right(num(e.nu1), 5)},
                   {61, right(num(e.nu2), 5)},
                   {77, e.support.empty() ? " " : e.support}});
}

// The width is passed as text so that a test controls exactly what is punched, such as "12." or
// "0.". In the fixed form it fills columns 11-20, directly after the four-letter keyword in 7-10.
std::string widthCard(const std::string& keyword, const std::string& width, bool comma) {
    return comma ? "      " + keyword + "," + width : record({{7, keyword}, {11, right(width, 10)}});
}

// Comma-form nodes get a trailing point, so 21 goes out as the real "21.". Unlike num, a zero is
// written out here, which the barge error test uses to put a 0 in the middle of a list.
std::string nodesCard(const std::string& keyword, const std::vector<int>& nodes, bool comma) {
    std::string c = comma ? "      " + keyword : record({{7, keyword}});
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (comma) {
            c += "," + std::to_string(nodes[k]) + ".";
        } else {
            // resize cuts as well as pads, so the first value starts in column 11 whatever length
            // record returned.
            c.resize(10 + 5 * k, ' ');  // value k+1 in columns 11+5k .. 15+5k
            c += right(std::to_string(nodes[k]), 5);
        }
    }
    return c;
}

// Decks 1-4 of the small model: nodes 1-8 and 21-24, one TUBE member 1-2,
// materials 1 (steel), 2 (point mass 5000), 3 (point buoy 2000), geometries
// 10 TUBE, 11 SPHE, 12 PMAS.
std::vector<std::string> modelDecks(bool comma) {
    // Both forms carry four decimals, so the two readings give the same coordinates. The fixed
    // text starts in column 16: five columns for the number, then ten for each coordinate.
    auto node = [&](int n, double x, double y, double z) {
        char text[128];
        if (comma) {
            std::snprintf(text, sizeof text, "      NODE,%d,%.4f,%.4f,%.4f", n, x, y, z);
            return std::string(text);
        }
        std::snprintf(text, sizeof text, "%5d%10.4f%10.4f%10.4f", n, x, y, z);
        return record({{7, "NODE"}, {16, text}});
    };
    // The position in this list, not the user number, decides a node's internal entry: node 21 is
    // the ninth line and so entry 9. The tests count on twelve nodes in this order, so inserting
    // one shifts the expected entries of the barge nodes and of all generated nodes.
    std::vector<std::string> nodes = {node(1, 0, 0, 0),   node(2, 10, 0, 0),    node(3, 2, 1, 0),
                                      node(4, 8, 1, 0),   node(5, 5, 5, -2),    node(6, 6, 6, 6),
                                      node(7, 7, 7, 7),   node(8, 8, 8, 8),     node(21, 0, 0, 0),
                                      node(22, 0, 0, -4), node(23, 20, 0, -6), node(24, 20, 0, 0)};
    // This member takes element entry 1, so the first element of deck 5 is entry 2 throughout the
    // tests. It is also the only structural member that load projections can find, and it runs
    // between nodes 1 and 2.
    const std::string member = comma ? "      STRE,TUBE,1,1,2,0,1,10"
                                     : record({{7, "STRE"}, {12, "TUBE"}, {16, "    1    1    2    0    1   10"}});
    auto mate = [&](int n, const char* v) {
        return comma ? "      MATE," + std::to_string(n) + "," + v
                     : record({{7, "MATE"}, {16, right(std::to_string(n), 5)}, {21, right(v, 10)}});
    };
    auto geom = [&](const char* type, int n, const char* v1, const char* v2) {
        return comma ? std::string("      GEOM,") + type + "," + std::to_string(n) + "," + v1 + "," + v2
                     : record({{7, "GEOM"}, {12, type}, {16, right(std::to_string(n), 5)}, {21, right(v1, 10)},
                               {31, right(v2, 10)}});
    };
    std::vector<std::string> file;
    // The sections must follow in deck order because read calls RC1 to RC4 one after the other on
    // the same file. The braced list lives until the loop ends and its elements are const, so the
    // cards are copied into file.
    for (auto& part : {section(1, "COOR", nodes), section(2, "ELEM", {member}),
                       section(3, "MATE", {mate(1, "7850."), mate(2, "5000."), mate(3, "2000.")}),
                       section(4, "GEOM", {geom("TUBE", 10, "1.0", "0.02"), geom("SPHE", 11, "2.0", "0.02"),
                                           geom("PMAS", 12, "100.", "0.")})})
        file.insert(file.end(), part.begin(), part.end());
    return file;
}

// The six sections of deck 5, in order.
struct Deck5 {
    // Even indices hold element cards and odd ones barge cards, a pair for each structure: 0 and 1
    // for structure 1, 2 and 3 for structure 2, 4 and 5 for structure 3. A section left empty is
    // still written to the file.
    std::vector<std::string> sections[6];
};

class Deck5Test : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // This is set after the base class has prepared the commons. The load key test replaces it
        // with 2 for one case, where the load words of the card are expected to have no effect.
        JOBCOM.NEWFRM = 4;
    }
    // Builds one file from decks 1-4 and the six sections of deck 5, then runs the readers in deck
    // order. Limits, options and trace parameters must be set between SetUp and this call, as RC5
    // works with the values it finds in the commons.
    void read(const Deck5& d, bool comma = false) {
        JOBCOM.IFRFMT = comma ? 1 : 0;
        std::vector<std::string> file = modelDecks(comma);
        static const char* kWords[6] = {"ADEL", "HYB1", "ABE1", "HYB1", "ABE2", "HYB2"};
        for (int k = 0; k < 6; ++k) {
            // The integer division gives two sections to each deck number: k = 0 and 1 go to 51, 2
            // and 3 to 52, 4 and 5 to 53.
            auto part = section(51 + k / 2, kWords[k], d.sections[k]);
            file.insert(file.end(), part.begin(), part.end());
        }
        cardFile(file);
        RC1();
        RC2();
        RC3();
        RC4();
        // Decks 1-4 must read without error, so that errors counted afterwards belong to RC5. A
        // failed ASSERT returns only from read, not from the calling test: RC5 is then skipped and
        // the test's own checks still run.
        ASSERT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0) << listingText();
        RC5();
    }
    int errors() const { return IOUNIT.NERROR; }
    bool listed(const std::string& text) { return listingText().find(text) != std::string::npos; }
};

TEST_F(Deck5Test, ElementsOfTwoStructuresInBothForms) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma form" : "fixed form");
        // GoogleTest has already called SetUp once before the body. Ending that state and starting
        // a new one on each pass keeps the counts and tables of one form out of the next, and
        // leaves one open SetUp for the framework's own TearDown.
        TearDown();
        SetUp();
        Deck5 d;
        d.sections[0] = {elementCard("NSE1", {"SPHE", 501, 5, 0, 0, 1, 11}, comma),
                         elementCard("NSE1", {"SYMX"}, comma),
                         elementCard("NSE1", {"PMAS", 502, 6, 0, 0, 2, 12}, comma),
                         elementCard("NSE1", {"PBOY", 503, 7, 0, 0, 3, 0}, comma)};
        d.sections[2] = {elementCard("NSE2", {"QPPL", 601, 1, 2, 3, 4, 0}, comma),
                         elementCard("NSE2", {"TUBE", 602, 3, 4, 0, 1, 10}, comma)};
        read(d, comma);
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL + NWARN, 0) << listingText();

        EXPECT_EQ(STRDAT.NSTRUC, 2);
        EXPECT_EQ(MODCON.MAXE, 1 + 3 + 2);
        EXPECT_EQ(STRDAT.NELS(1), 4);  // the member and three deck-5 elements
        EXPECT_EQ(STRDAT.NELS(2), 2);
        EXPECT_EQ(STRDAT.NELS(3), 0);
        // The SYMX card changes only the symmetry of structure 1. It adds no element, which is why
        // four NSE1 cards raise the element count by three.
        EXPECT_EQ(STRDAT.ISYMX(1), 2);
        EXPECT_EQ(STRDAT.ISYMY(1), 1);
        EXPECT_EQ(ELMTAB.NELTYP(model::kSPHE, 1), 1);
        EXPECT_EQ(ELMTAB.NELTYP(model::kQPPL, 2), 1);

        // Internal indices: user nodes 1-8 are entries 1-8, materials 1-3 entries
        // 1-3, geometries 10-12 entries 1-3.
        struct Row {
            int e, words[6], number;
        };
        // Words 1-3 are node entries, word 4 the material entry, word 5 the geometry entry and
        // word 6 the type code. Card 501 names geometry 11, the second geometry card, so its word
        // 5 is 2. For QPPL the fifth field is a node: the model has no material 4, yet the card
        // reads without a message.
        const std::vector<Row> rows = {{2, {5, 0, 0, 1, 2, model::kSPHE}, 501},
                                       {3, {6, 0, 0, 2, 3, model::kPMAS}, 502},
                                       {4, {7, 0, 0, 3, 0, model::kPBOY}, 503},
                                       {5, {1, 2, 3, 4, 0, model::kQPPL}, 601},  // word 4: the fourth node
                                       {6, {3, 4, 0, 1, 1, model::kTUBE}, 602}};
        for (const Row& r : rows) {
            for (int k = 1; k <= 6; ++k) EXPECT_EQ(ELMTAB.ELEM(k, r.e), r.words[k - 1]) << r.e << " word " << k;
            EXPECT_EQ(ELMTAB.ELEMNO(r.e), r.number);
            EXPECT_EQ(ELMREF(r.e), r.number);
        }
    }
}

TEST_F(Deck5Test, RefusedTypeWordsAndCards) {
    Deck5 d;
    d.sections[0] = {elementCard("NSE1", {"XXXX", 501, 5, 0, 0, 1, 11}, false),
                     elementCard("NSE1", {"BLOB", 502, 5, 0, 0, 1, 11}, false),
                     elementCard("NSE1", {"", 503, 5, 0, 0, 1, 11}, false),
                     elementCard("NSE9", {"SPHE", 504, 5, 0, 0, 1, 11}, false),
                     record({{7, "NSE1"}, {12, "SPHE"}, {16, "  505    5    0    0    1   1A"}})};
    read(d);
    // XXXX, BLOB and the blank word: message 1 each; the NSE9 card is a logic error;
    // the bad geometry field is reported once and the element kept.
    EXPECT_EQ(MODCON.MAXE, 2);
    // Refused cards take no entry, so the fifth card becomes element 2, right after the member.
    EXPECT_EQ(ELMTAB.ELEMNO(2), 505);
    // The unreadable "1A" counts twice: once as a bad field and once because the zero put in its
    // place names no geometry for a SPHE. The PBOY and QPPL cards of the first test have geometry
    // 0 and give no error.
    EXPECT_EQ(IOUNIT.NERROR, 3 + 1 + 1) << listingText();  // + the unknown geometry 0
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    const std::vector<std::string> lines = listing();
    // Card column 12 lies under position 17 of the listing, since the echo starts with five
    // blanks: 5 + 11 = 16 blanks before the mark. Comparing whole lines keeps the message
    // headings, which also contain asterisks, out of the count.
    const std::string mark = std::string(16, ' ') + "****";
    int marks = 0;
    for (const auto& l : lines) marks += l == mark;
    EXPECT_EQ(marks, 3);
    EXPECT_TRUE(listed(" **** INPUT DATA ERROR  C5.01/01 ****"));
    EXPECT_TRUE(listed("                UNRECOGNISED ELEMENT TYPE-XXXX-ON THE CARD ABOVE"));
    EXPECT_TRUE(listed("UNRECOGNISED ELEMENT TYPE-    -ON THE CARD ABOVE"));
    EXPECT_TRUE(listed("IN RC5.UNRECOGNISED CARD CODE IN 7-10 -NSE9-"));
    // Fields are counted with the keyword as field 1 and the type as field 2, so the geometry is
    // field 8.
    EXPECT_TRUE(listed(" **** ERROR - FIELD  8 ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED"));
}

// Number fields read as in decks 1-4: a fixed-column sign alone is 0, a fixed
// integer field takes no point or exponent; a comma integer field is cut toward
// zero, and one outside the integer range cannot be read.
TEST_F(Deck5Test, NumberFieldsOfElementCards) {
    struct Case {
        const char* field;  // the element number
        bool comma;
        int number, errors;
    };
    const std::vector<Case> cases = {
        {"+", false, 0, 0},     {"-", false, 0, 0},     {"1 2", false, 12, 0},         {"12.", false, 0, 1},
        {"1E2", false, 0, 1},   {"12.7", true, 12, 0},  {"-12.7", true, -12, 0},       {"3E9", true, 0, 1},
        {"1X", true, 0, 1},     {"-", true, 0, 1},         {"-3E9", true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.comma ? " comma form" : " fixed form"));
        TearDown();
        SetUp();
        Deck5 d;
        // The card is written by hand because Element holds the number as an int and could not
        // carry text such as "1E2" or "12.7".
        d.sections[0] = {c.comma ? std::string("      NSE1,PBOY,") + c.field + ",7,,,3"
                                 : record({{7, "NSE1"}, {12, "PBOY"}, {16, right(c.field, 5)}, {21, "    7"},
                                           {36, "    3"}})};
        read(d, c.comma);
        // Even an unreadable number leaves the element in place with number 0, and the fields
        // after it are still read. A failed ASSERT here ends the whole test, including the cases
        // not yet run.
        ASSERT_EQ(MODCON.MAXE, 2);
        EXPECT_EQ(ELMTAB.ELEMNO(2), c.number);
        EXPECT_EQ(ELMTAB.ELEM(1, 2), 7);
        EXPECT_EQ(IOUNIT.NERROR, c.errors) << listingText();
    }
}

// Comma-form barge nodes are reals cut toward zero; one beyond the integer range
// cannot be read and ends the list there.
TEST_F(Deck5Test, CommaBargeNodesAreCutReals) {
    Deck5 d;
    d.sections[1] = {"      HBW1,12.", "      HBN1,21.9,22,23,24.5"};
    read(d, true);
    EXPECT_EQ(IOUNIT.NERROR, 0) << listingText();
    EXPECT_EQ(STRDAT.NBRGND(1), 4);
    // Rounding would turn 21.9 into node 22, which is entry 10, so entry 9 shows that the value is
    // cut.
    EXPECT_EQ(STRDAT.BRGNOD(1, 1), 9);  // user node 21 is entry 9
    EXPECT_EQ(STRDAT.BRGNOD(4, 1), 12);

    TearDown();
    SetUp();
    d.sections[1] = {"      HBW1,12.", "      HBN1,21,22,23,3E9"};
    read(d, true);
    EXPECT_EQ(STRDAT.NBRGND(1), 3);
    EXPECT_EQ(IOUNIT.NERROR, 2) << listingText();  // field 5, then too few nodes
    EXPECT_TRUE(listed(" **** ERROR - FIELD  5 ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED"));
}

TEST_F(Deck5Test, EchoAndMarkUnderTheTypeWord) {
    JOBCOM.IOPT(opt::PRCE) = 1;
    Deck5 d;
    d.sections[2] = {elementCard("NSE2", {"XXXX", 501, 5}, false)};
    read(d);
    const std::vector<std::string> lines = listing();
    std::vector<std::string> deck5;
    bool in = false;
    for (const auto& l : lines) {
        in = in || l == "     DECK 5.1";
        if (in) deck5.push_back(l);
    }
    ASSERT_GE(deck5.size(), 12u) << listingText();
    EXPECT_EQ(deck5[1], "     --------");
    auto isEcho = [](const std::string& l) { return l.find("NSE2") != std::string::npos; };
    const auto echo = std::find_if(deck5.begin(), deck5.end(), isEcho);
    ASSERT_NE(echo, deck5.end());
    EXPECT_EQ(std::count_if(deck5.begin(), deck5.end(), isEcho), 1);
    EXPECT_EQ(echo->substr(16, 4), "XXXX");  // card columns 12-15 after five blanks
    EXPECT_EQ(*(echo + 1), std::string(16, ' ') + "****");
    EXPECT_NE(std::find(echo, deck5.end(), " **** INPUT DATA ERROR  C5.02/01 ****"), deck5.end());
    // The search stops at the echo and returns it when nothing is found, so a result other than
    // echo means that the DECK 5.2 heading stands before the card.
    EXPECT_NE(std::find(deck5.begin(), echo, "     DECK 5.2"), echo);
    EXPECT_NE(std::find(echo, deck5.end(), "     DECK 5.3"), deck5.end());
}

TEST_F(Deck5Test, ElementLimit) {
    // The limit covers the elements of deck 2 as well. With the member in entry 1, the cards 501
    // and 502 fill the table and 503 is refused with a single error.
    MODCON.MALEN = 3;  // the member and two deck-5 elements
    Deck5 d;
    for (int k = 1; k <= 3; ++k) d.sections[0].push_back(elementCard("NSE1", {"PBOY", 500 + k, 7, 0, 0, 3}, false));
    read(d);
    EXPECT_EQ(MODCON.MAXE, 3);
    EXPECT_EQ(STRDAT.NELS(1), 3);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_TRUE(listed("                NUMBER OF ELEMENTS EXCEEDED - MAXIMUM =     3"));
}

// Load, projection and support keys of a TUBE element 3-4 over the member 1-2.
TEST_F(Deck5Test, LoadProjectionAndSupportKeys) {
    struct Case {
        const char* name;
        bool ldop;
        int newfrm;
        Element card;
        // Word 1 is the load mark. Word 2 is 1 for joint loads, 2 for PPLD and 3 for OPLD. Word 3
        // applies to joint loads only: 1 for a blank support word, 2 for FIXD, 0 for a refused
        // word. SIMP with a single member node draws a warning and comes out as 2. Words 4-5 keep
        // the card's order but lose the sign, so -1, -2 is stored as 1, 2.
        int loadet[5];  // expected words; 1 and 2 in words 4-5 are the member's nodes
        int messages;   // errors + warnings
        const char* text;
    };
    const std::vector<Case> cases = {
        {"no keys", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10}, {0, 0, 0, 0, 0}, 0, nullptr},
        {"load key", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "LOAD"}, {1, 0, 0, 0, 0}, 0, nullptr},
        {"bad load key", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "LAOD"}, {0, 0, 0, 0, 0}, 1,
         "UNRECOGNISED MEMBER LOAD KEY ON THE CARD ABOVE"},
        {"joint loads with member", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "", "", 1, 2}, {0, 1, 1, 1, 2}, 0, nullptr},
        {"joint loads fixed", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "", "", 1, 2, "FIXD"}, {0, 1, 2, 1, 2}, 0,
         nullptr},
        {"one member node, SIMP", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "", "", 1, 0, "SIMP"}, {0, 1, 2, 1, 0}, 1,
         " **** INPUT DATA WARNING  C5.01/11 ****"},
        {"bad support key", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "", "", 1, 2, "HANG"}, {0, 1, 0, 1, 2}, 1,
         "UNRECOGNISED SUPPORT KEY FOR ELEMENT    2 SPECIFIY -SIMP- OR -FIXD-"},
        {"proportional", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "", "PPLD", 2, 1, "FIXD"}, {0, 2, 0, 2, 1}, 0, nullptr},
        {"orthogonal", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "", "OPLD", -1, -2}, {0, 3, 0, 1, 2}, 0, nullptr},
        {"proportional, NU2 blank", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "", "PPLD", 1, 0}, {0, 0, 0, 0, 0}, 1,
         "LOAD PROJECTION ON ELEMENT    2"},
        {"bad projection key", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "", "XPLD", 1, 2}, {0, 0, 0, 0, 0}, 1,
         "UNRECOGNISED LOAD PROJECTION KEY ON THE CARD ABOVE"},
        {"no member 1-3", true, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "", "PPLD", 1, 3}, {0, 0, 0, 0, 0}, 1,
         " NO STRUCTRUAL ELEMENT (MEMBER/STRE) FOUND FOR NODES     1-    3 TO PROJECT LOADS ON"},
        {"version 6.0", true, 2, {"TUBE", 9, 3, 4, 0, 1, 10, "LOAD", "PPLD", 1, 2, "XXXX"}, {0, 0, 0, 0, 0}, 0,
         nullptr},
        // The mark is kept for the load file of a later restart; the projection and
        // any other word are read only with the load option.
        {"load option off", false, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "LOAD", "PPLD", 1, 2}, {1, 0, 0, 0, 0}, 0, nullptr},
        {"bad load key, load option off", false, 4, {"TUBE", 9, 3, 4, 0, 1, 10, "LAOD"}, {0, 0, 0, 0, 0}, 0,
         nullptr},
        {"not a tube", true, 4, {"PBOY", 9, 7, 0, 0, 3, 0, "", "PPLD", 1, 2}, {0, 0, 0, 0, 0}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        JOBCOM.IOPT(opt::LDOP) = c.ldop ? 1 : 0;
        // With the value 2 the words LOAD, PPLD and even the meaningless XXXX are neither stored
        // nor reported.
        JOBCOM.NEWFRM = c.newfrm;
        Deck5 d;
        d.sections[0] = {elementCard("NSE1", c.card, false)};
        read(d);
        ASSERT_EQ(MODCON.MAXE, 2);
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(ELMTAB.LOADET(k, 2), c.loadet[k - 1]) << "word " << k;
        EXPECT_EQ(ELMTAB.ANYLOD, c.loadet[0]);
        // Errors and warnings are added together because the SIMP case gives only a warning, which
        // NERROR does not count.
        EXPECT_EQ(IOUNIT.NERROR + NWARN, c.messages) << listingText();
        if (c.text != nullptr) {
            EXPECT_TRUE(listed(c.text)) << listingText();
        }
    }
}

// Hand-worked barge of structure 2: B1 (0,0,0), B2 (0,0,-4), B3 (20,0,-6), B4 (20,0,0)
// (user nodes 21-24, entries 9-12), width W = 12.
//   u = (B2 - B1)/|B2 - B1| = (0,0,-1)
//   (B3 - B2) x (B2 - B1) = (20,0,-2) x (0,0,-4) = (0*(-4) - (-2)*0, (-2)*0 - 20*(-4), 0) = (0,80,0), e = (0,1,0)
//   k = 2: a = u.(B2 - B1) = 4: G1 = B2 - 4u = (0,0,0), G2 = (0,12,0), G3 = B2 + 12e = (0,12,-4)
//   k = 3: a = u.(B3 - B1) = 6: G1 = (20,0,0), G2 = (20,12,0), G3 = (20,12,-6)
// New nodes 13-18 in the order G1(2), G2(2), G3(2), G1(3), G2(3), G3(3).
TEST_F(Deck5Test, BargeGenerationByHand) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma form" : "fixed form");
        TearDown();
        SetUp();
        Deck5 d;
        // The point buoy takes entry 2, so the generated elements must start at entry 3 and
        // structure 2 ends with 1 + 6 = 7 elements.
        d.sections[2] = {elementCard("NSE2", {"PBOY", 701, 8, 0, 0, 3}, comma)};
        d.sections[3] = {widthCard("HBW2", "12.", comma), nodesCard("HBN2", {21, 22, 23, 24}, comma)};
        read(d, comma);
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL + NWARN, 0) << listingText();

        EXPECT_EQ(STRDAT.NSTRUC, 2);
        EXPECT_EQ(STRDAT.BRGWID(2), 12.0);
        EXPECT_EQ(STRDAT.NBRGND(2), 4);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(STRDAT.BRGNOD(k, 2), 8 + k);
        ASSERT_EQ(MODCON.NNODE, 12 + 6);
        const double expected[6][3] = {{0, 0, 0}, {0, 12, 0}, {0, 12, -4}, {20, 0, 0}, {20, 12, 0}, {20, 12, -6}};
        for (int i = 0; i < 6; ++i) {
            const int n = 13 + i;
            // Generated nodes, the generated geometry and the generated elements all carry user
            // number 0.
            EXPECT_EQ(NODTAB.NODNO(n), 0);
            EXPECT_NEAR(NODTAB.X(n), expected[i][0], 1e-12) << "node " << n;
            EXPECT_NEAR(NODTAB.Y(n), expected[i][1], 1e-12) << "node " << n;
            EXPECT_NEAR(NODTAB.Z(n), expected[i][2], 1e-12) << "node " << n;
        }
        // One TRAP geometry is added behind the three of deck 4, and all six elements share it
        // through word 5 = 4.
        ASSERT_EQ(MODCON.NGEOM, 4);
        EXPECT_EQ(GEOTAB.GEONO(4), 0);
        EXPECT_EQ(GEOTAB.GEOTYP(4), model::kTRAP);
        EXPECT_EQ(GEOTAB.P1(4), 0.0);
        EXPECT_EQ(GEOTAB.P6(4), 1.5);
        EXPECT_EQ(GEOTAB.P7(4), 1.0);

        // Elements after the member (1) and the point buoy (2): B2 = 10, B3 = 11.
        const int g1_2 = 13, g2_2 = 14, g3_2 = 15, g1_3 = 16, g2_3 = 17, g3_3 = 18;
        // Each panel is given by three of its corners. The first three span B2 to B3: the side y =
        // 0, the side y = 12 and the bottom. The other three close the box: the end x = 0, the end
        // x = 20 and the top z = 0.
        const int trap[6][3] = {{g1_2, 10, 11},  {g2_2, g3_2, g3_3}, {10, g3_2, g3_3},
                                {g1_2, 10, g3_2}, {g1_3, 11, g3_3},  {g1_2, g2_2, g2_3}};
        ASSERT_EQ(MODCON.MAXE, 2 + 6);
        for (int i = 0; i < 6; ++i) {
            const int e = 3 + i;
            const int words[6] = {trap[i][0], trap[i][1], trap[i][2], 0, 4, model::kTRAP};
            for (int k = 1; k <= 6; ++k) EXPECT_EQ(ELMTAB.ELEM(k, e), words[k - 1]) << "element " << e << " word " << k;
            EXPECT_EQ(ELMREF(e), 0);
        }
        EXPECT_EQ(ELMTAB.NELTYP(model::kTRAP, 2), 6);
        EXPECT_EQ(STRDAT.NELS(2), 7);
        EXPECT_EQ(STRDAT.NELS(1), 1);
    }
}

TEST_F(Deck5Test, BargeCardErrors) {
    struct Case {
        const char* name;
        std::vector<std::string> cards;
        // Fatal errors are counted apart from ordinary ones, so the zero width shows up as 0
        // errors and 1 fatal.
        int errors, fatals, newNodes;
        const char* text;
    };
    // A zero ends the node list, so {21, 22, 23, 0, 24} counts as three nodes. With two nodes
    // cards the six new nodes fit the four of the first card, not the five of the second. Nodes 21
    // and 1 both lie at the origin, which makes B2 - B1 zero in the coincident case.
    const std::vector<Case> cases = {
        {"width zero", {widthCard("HBW1", "0.", false), nodesCard("HBN1", {21, 22, 23, 24}, false)}, 0, 1, 0,
         " **** ERROR - BARGE WIDTH ZERO - ABORT"},
        {"three nodes", {widthCard("HBW1", "12.", false), nodesCard("HBN1", {21, 22, 23, 0, 24}, false)}, 1, 0, 0,
         "INSUFFICIENT BARGE NODES ON -HNB1*- CARD"},
        {"no width card", {nodesCard("HBN1", {21, 22, 23, 24}, false)}, 1, 0, 0, " BARGE WIDTH CARD-HBW1- MISSING"},
        {"no nodes card", {widthCard("HBW1", "12.", false)}, 1, 0, 0, " BARGE NODES CARD-HBN1- MISSING"},
        {"two width cards",
         {widthCard("HBW1", "12.", false), widthCard("HBW1", "30.", false), nodesCard("HBN1", {21, 22, 23, 24}, false)},
         1, 0, 6, " DUPLICATE BARGE WIDTH CARD-HBW1- FOUND"},
        {"two nodes cards",
         {widthCard("HBW1", "12.", false), nodesCard("HBN1", {21, 22, 23, 24}, false),
          nodesCard("HBN1", {21, 22, 23, 24, 1}, false)},
         1, 0, 6, " DUPLICATE BARGE NODES CARD-HBN1- FOUND"},
        {"unknown node", {widthCard("HBW1", "12.", false), nodesCard("HBN1", {21, 22, 99, 24}, false)}, 1, 0, 0,
         "ERROR - NODE    99 HAS NOT BEEN SPECIFIED"},
        // B3 = node 1 (0,0,0): B3 - B2 lies along B2 - B1.
        {"in line", {widthCard("HBW1", "12.", false), nodesCard("HBN1", {21, 22, 1, 24}, false)}, 1, 0, 0,
         " FIRST THREE NODES ON BARGE NODES CARD-HBN1- COINCIDENT OR IN LINE - NO BARGE ELEMENTS GENERATED"},
        {"coincident", {widthCard("HBW1", "12.", false), nodesCard("HBN1", {21, 1, 22, 23}, false)}, 1, 0, 0,
         "COINCIDENT OR IN LINE"},
        // Nodes 1 (0,0,0), 3 (2,1,0), 4 (8,1,0): a plane all the same.
        {"not in line", {widthCard("HBW1", "12.", false), nodesCard("HBN1", {1, 3, 4, 2}, false)}, 0, 0, 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Deck5 d;
        d.sections[1] = c.cards;
        read(d);
        EXPECT_EQ(IOUNIT.NERROR, c.errors) << listingText();
        EXPECT_EQ(MODCON.NNODE, 12 + c.newNodes);
        EXPECT_EQ(MODCON.MAXE, 1 + c.newNodes);  // four barge nodes: six nodes and six elements
        EXPECT_EQ(IOUNIT.NFATAL, c.fatals);
        if (c.text != nullptr) {
            EXPECT_TRUE(listed(c.text)) << listingText();
        }
    }
}

TEST_F(Deck5Test, BargeGenerationLimits) {
    Deck5 d;
    d.sections[1] = {widthCard("HBW1", "12.", false), nodesCard("HBN1", {21, 22, 23, 24}, false)};

    // The barge needs six new nodes and only five fit. The shortage is found before anything is
    // stored: nodes, geometries and elements all keep their earlier counts.
    MODCON.MALNN = 12 + 5;  // one node short
    read(d);
    EXPECT_EQ(MODCON.NNODE, 12);
    EXPECT_EQ(MODCON.NGEOM, 3);
    EXPECT_EQ(MODCON.MAXE, 1);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_TRUE(listed("MAXIMUM NUMBER OF NODES EXCEEDED IN HYDRODYNAMIC BARGE ELEMENT GENERATION"));

    TearDown();
    SetUp();
    // A lack of element room acts differently: all six nodes are stored and elements are added
    // until the table is full, which is then a fatal error. The new SetUp has to restore the node
    // limit first, or this read would stop at the nodes again.
    MODCON.MALEN = 1 + 4;  // room for four of the six elements
    read(d);
    EXPECT_EQ(MODCON.NNODE, 18);
    EXPECT_EQ(MODCON.MAXE, 5);
    EXPECT_EQ(ELMTAB.NELTYP(model::kTRAP, 1), 4);
    EXPECT_EQ(STRDAT.NELS(1), 5);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(listed("MAXIMUM NUMBER OF ELEMENTS EXCEEDED IN HYDRODYNAMIC BARGE ELEMENT GENERATION"));
}

TEST_F(Deck5Test, TraceParametersOfTheGeneration) {
    // Integer 3 = 1 clears the coefficients; integer 2 = q = 1 leaves out closing
    // element j when q (s - j) = 1: in structure 2 the first.
    TRCLST.NTRACE = 1;
    TRCLST.TRCNAM(1) = "BETRAP";
    TRCLST.ITRPAR(1, 1) = 0;
    TRCLST.ITRPAR(2, 1) = 1;
    TRCLST.ITRPAR(3, 1) = 1;
    JOBCOM.IOPT(opt::TRCE) = 1;
    Deck5 d;
    d.sections[3] = {widthCard("HBW2", "12.", false), nodesCard("HBN2", {21, 22, 23, 24}, false)};
    read(d);
    EXPECT_EQ(MODCON.MAXE, 1 + 5);
    // Entry 1 is the member and entries 2-4 are the segment's panels. With the first closing
    // element present, entry 5 would begin with node 13, G1(2), instead of 16, G1(3).
    EXPECT_EQ(ELMTAB.ELEM(1, 5), 16);  // the second closing element (G1(3), B3, G3(3)) follows the segment's three
    EXPECT_EQ(GEOTAB.P6(4), 0.0);
    EXPECT_EQ(GEOTAB.P7(4), 0.0);
}

TEST_F(Deck5Test, MessageLayout) {
    // RC5MSG is called directly, without any deck. The first two arguments give the heading, so 2
    // and 9 print as C5.02/09, and 13.95 + 0.1 = 14.05 prints as 14.
    RC5MSG(2, 9, 11, 12, 13, 13.95);
    RC5MSG(3, 16, 250);
    // R = 13.95 shows as the integer part of 13.95 + 0.1.
    const std::string indent(16, ' ');
    // The whole listing is compared, so blank lines and trailing blanks count. The line of
    // asterisks belongs to the second message and is printed before its heading: 5 + 76 = 81
    // blanks put it under card column 77, where the support key stands.
    const std::vector<std::string> expected = {
        "",
        "",
        " **** INPUT DATA ERROR  C5.02/09 ****",
        "",
        indent + " NO STRUCTRUAL ELEMENT (MEMBER/STRE) FOUND FOR NODES    11-   12 TO PROJECT LOADS ON ",
        indent + " FROM (NONSTR/NSE) ELEMENT NUMBER    13-   14",
        std::string(81, ' ') + "****",
        "",
        "",
        " **** INPUT DATA ERROR  C5.03/16 ****",
        "",
        indent + "UNRECOGNISED SUPPORT KEY FOR ELEMENT  250 SPECIFIY -SIMP- OR -FIXD-"};
    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(IOUNIT.NERROR, 2);
}

}  // namespace
}  // namespace osk
