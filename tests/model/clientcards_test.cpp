// The client's model cards: the cards are written onto the scratch unit by the
// test, the option flag is set by hand, and the reader runs on tables that deck
// readers would have filled.
//
// Unit factors (single precision): FL = 0.3048006 m per ft, FI = 0.02540005 m per
// inch, FF = 4.448222 N per lbf; in ENGLISH runs 1, 1/12, 1.
// Default steel mass density: 490 lb/ft3 / 32.2 ft/s2 = 15.21739 slug/ft3; in
// METRIC times FF / FL^4 = 15.21739 * 4.448222 / 0.0086310 = 7842.660 kg/m3.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "decks_fixture.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/clientcards.h"
#include "model/ldproj.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {
namespace {

using modeltest::record;
using modeltest::right;

// The single-precision 0.3048006 widened to a double. Spelling it as the short decimal would be
// off by about 1.9e-10, so a 10 ft coordinate would differ by 1.9e-9 and fail the checks that
// allow 1e-12.
constexpr double kFL = 0.3048005998134613;
constexpr double kFI = 0.02540004998445511;
constexpr double kDefaultDensity = 7842.660190460968;  // METRIC, see above
// Index into JOBCOM.IOPT. With this word at 0 the reader leaves the tables alone, so prepare()
// sets it for the tests and the option test clears it again.
constexpr int kClientOption = 18;

// A numeric or text field right-aligned in columns first..last.
std::pair<int, std::string> F(int first, int last, const std::string& text) {
    // The columns are counted from 1 and both ends belong to the field, hence the + 1: F(7, 10,
    // "101") makes a field four wide with the number ending in column 10.
    return {first, right(text, static_cast<std::size_t>(last - first + 1))};
}

// The three feet fields come first on the card and the three inches fields after them, seven
// columns each, so the parameters are not in feet and inches pairs. A coordinate left out is a
// blank field, which the reader takes as zero.
std::string joint(const std::string& n, const std::string& xf, const std::string& yf = "", const std::string& zf = "",
                  const std::string& xi = "", const std::string& yi = "", const std::string& zi = "") {
    return record({{1, "JOINT"}, F(7, 10, n), F(12, 18, xf), F(19, 25, yf), F(26, 32, zf), F(33, 39, xi),
                   F(40, 46, yi), F(47, 53, zi)});
}

// Diameter, wall and effective diameter are in inches. The section name is placed in column 10,
// directly behind the group code, although it is the last parameter here. The flood code is text
// rather than a number, because blank and "0" lead to different geometry.
std::string grup(const std::string& code, const std::string& od, const std::string& wt, const std::string& flood,
                 const std::string& ed = "", const std::string& section = "") {
    return record({{1, "GRUP"}, {6, code}, {10, section}, F(18, 23, od), F(24, 29, wt), {70, flood}, F(71, 76, ed)});
}

// Mind the parameter order: here the effective diameter comes before the flood code, while grup()
// takes them the other way round. Both are strings, so a swap would compile and put the values in
// the wrong columns.
std::string member(const std::string& a, const std::string& b, const std::string& code, const std::string& ed = "",
                   const std::string& flood = "") {
    return record({{1, "MEMBER"}, F(8, 11, a), F(12, 15, b), {17, code}, F(73, 78, ed), {80, flood}});
}

// Every field starts empty, so a test names just the columns it fills with designated
// initialisers. C++ requires those names in the order of declaration, so moving a field here can
// stop the calls further down from compiling.
struct Nonstr {
    std::string a = "", b = "", increment = "", repetitions = "", code = "", multiplicity = "", load = "",
                diameter = "", thickness = "", segment = "", projection = "", member1 = "", member2 = "", flood = "";
};
std::string nonstr(const Nonstr& n) {
    return record({{1, "NONSTR"}, F(8, 11, n.a), F(12, 15, n.b), F(16, 19, n.increment), F(20, 21, n.repetitions),
                   {22, n.code}, F(25, 26, n.multiplicity), {27, n.load}, F(28, 33, n.diameter),
                   F(34, 39, n.thickness), F(45, 49, n.segment), {71, n.projection}, F(72, 75, n.member1),
                   F(76, 79, n.member2), {80, n.flood}});
}

// The diameter on this card is in feet, unlike the inches of a GRUP or MEMBER card. The reader
// keeps it in inches: 3.0 on the card is 36.0 in the table.
std::string smem(const std::string& id, const std::string& edFeet, const std::string& cd, const std::string& cm) {
    return record({{1, "SMEM"}, F(11, 15, id), F(16, 20, edFeet), F(21, 25, cd), F(26, 30, cm)});
}

// What s2 to s5 mean depends on the shape. For a TUB, s2 is the outside diameter and s3 the wall;
// for a WF they are flange width, flange thickness, depth and web thickness. A blank area leaves
// the reader to work from the dimensions.
std::string sect(const std::string& name, const std::string& shape, const std::string& area,
                 const std::string& s2 = "", const std::string& s3 = "", const std::string& s4 = "",
                 const std::string& s5 = "") {
    return record({{1, "SECT"}, {6, name}, {16, shape}, F(19, 24, area), F(50, 55, s2), F(56, 60, s3),
                   F(61, 66, s4), F(67, 71, s5)});
}

// Sets up a run in which RDMURV can be called alone: the base fixture first, then the two units
// and the job words the reader needs. A test fills tables through node() or directly, calls run(),
// and looks at the tables, the counters, the listing and the debug file.
class ClientCardsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        prepare();
    }
    // Both units are closed before the base fixture is taken down, the reverse of the order in
    // which they were opened.
    void TearDown() override {
        rf::close(IOUNIT.NSD9);
        rf::close(IOUNIT.LDEBUG);
        ModelFixture::TearDown();
    }
    // A fresh run inside one test.
    void reset() {
        // The test framework makes one fixture per test, not per loop pass, so tables and error
        // counts would carry over from case to case without this. It also puts NUNITS back to 2
        // and the option flag back to 1, so a case must set its own job words after the call.
        TearDown();
        ModelFixture::SetUp();
        prepare();
    }
    void prepare() {
        IOUNIT.NSD9 = 43;
        IOUNIT.LDEBUG = 44;
        // A failed ASSERT in a helper returns from the helper alone. The units and the option flag
        // below would then stay unset while the calling test goes on.
        ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = dir_ + "/debug.txt", .status = rf::OpenStatus::Unknown}), rf::kOk);
        JOBCOM.NUNITS = 2;
        JOBCOM.IOPT(kClientOption) = 1;
    }

    // Writes the card records onto NSD9 and runs the reader.
    void run(const std::vector<std::string>& cards) {
        // The close lets a test call run() again with other cards. The reader adds to whatever the
        // tables already hold, so anything a deck would have left must be in place before this
        // call. An empty card list gives an empty file, not a missing one.
        rf::close(IOUNIT.NSD9);
        const std::string path = dir_ + "/client.txt";
        std::ofstream out(path);
        for (const auto& c : cards) out << c << '\n';
        // The stream has to be closed before the unit is opened, otherwise cards still in its
        // buffer would be absent from the file that the reader sees.
        out.close();
        ASSERT_EQ(rf::open(IOUNIT.NSD9, {.name = path, .status = rf::OpenStatus::Old}), rf::kOk);
        RDMURV();
    }

    // Deck-1 nodes: user number and X, Y, Z in the run's unit.
    static void node(int number, double x, double y = 0.0, double z = 0.0) {
        // The coordinates are stored as given, with no conversion, whereas those of a JOINT card
        // are multiplied by the feet factor. The user number need not equal the table index:
        // elements refer to the index i, cards to the number.
        const int i = ++MODCON.NNODE;
        NODTAB.NODNO(i) = number;
        NODTAB.X(i) = x;
        NODTAB.Y(i) = y;
        NODTAB.Z(i) = z;
    }

    std::vector<std::string> debug() {
        // Lines still buffered on the unit would otherwise be missing from the file read next.
        rf::flush(IOUNIT.LDEBUG);
        std::ifstream in(dir_ + "/debug.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The whole line must match, leading blanks included, so this also checks the column layout.
    // Use occurrences() where part of a line is enough or where the count matters.
    bool listed(const std::string& line) {
        for (const auto& l : listing())
            if (l == line) return true;
        return false;
    }
    // Counts the lines that contain the text, so two hits on one line count once.
    int occurrences(const std::string& text) {
        int n = 0;
        for (const auto& l : listing())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
};

// The arguments go straight to a C format, so their types must fit it: int for %d, double for %f.
// Text beyond 511 characters is cut off.
std::string fmt(const char* format, auto... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// ---------------------------------------------------------------- joints

TEST_F(ClientCardsTest, JointCoordinatesInFeetAndInches) {
    struct Case {
        int units;
        std::string feet, inches;
        double x;
    };
    // X = (feet + inches / 12) * FL: 10.50 + 6.00 / 12 = 11.0; 11.0 * 0.3048006 = 3.352807.
    // A field without a point has two implied decimals ("1050" is 10.50), an
    // exponent included ("105E1" is 1.05E1, as gfortran reads it with F7.2).
    const std::vector<Case> cases = {
        {1, "10.50", "6.00", 11.0},  {2, "10.50", "6.00", 3.352807}, {1, "1050", "6.00", 11.0},
        {2, "1050", "600", 3.352807}, {1, "105E1", "6.00", 11.0},    {2, "-3.00", "-12.00", -4.0 * kFL},
        // gfortran, F7.2: "5" is 0.05 and "-5E+1" is -0.5.
        {1, "10.95", "5", 10.95 + 0.05 / 12.0}, {1, "11.00", "-5E+1", 11.0 - 0.5 / 12.0},
    };
    // The reset comes before NUNITS is set, because prepare() writes 2 there. It also empties the
    // node table, so joint 101 is not a duplicate from the second case on.
    for (const Case& c : cases) {
        reset();
        JOBCOM.NUNITS = c.units;
        run({joint("101", c.feet, "1.00", "", c.inches, "", "-6.00")});
        SCOPED_TRACE(c.feet + " ft " + c.inches + " in, units " + std::to_string(c.units));
        ASSERT_EQ(MODCON.NNODE, 1);
        EXPECT_EQ(NODTAB.NODNO(1), 101);
        // The tolerance covers the seven-digit expected values: 11.0 * 0.30480059981 is
        // 3.3528065979, which lies 4.0e-7 from 3.352807. Y and Z are compared with kFL itself and
        // can be held to 1e-12.
        EXPECT_NEAR(NODTAB.X(1), c.x, 5e-7);
        const double fl = c.units == 2 ? kFL : 1.0;
        EXPECT_NEAR(NODTAB.Y(1), 1.0 * fl, 1e-12);
        EXPECT_NEAR(NODTAB.Z(1), -0.5 * fl, 1e-12);
        EXPECT_EQ(IOUNIT.NERROR, 0);
    }
}

TEST_F(ClientCardsTest, RepeatedJointNumbers) {
    node(5, 0.0);  // a deck-1 node
    run({
        record({{1, "JOINT"}}),           // a heading card: blank columns 7-10, skipped
        joint("101", "10.00"),            // taken
        joint("101", "99.00", "99.00"),   // the same columns 7-10 next: a further card of 101, skipped
        joint("102", "20.00"),
        joint("101", "30.00"),            // 101 again: message 1
        joint("5", "40.00"),              // the deck-1 node's number: message 1
    });
    // Node 5, joint 101 and joint 102. The later cards of 101 and the card of number 5 add no node
    // and leave the coordinates of the first card as they are.
    EXPECT_EQ(MODCON.NNODE, 3);
    EXPECT_EQ(NODTAB.NODNO(2), 101);
    EXPECT_NEAR(NODTAB.X(2), 10.0 * kFL, 1e-12);
    EXPECT_EQ(NODTAB.Y(2), 0.0);
    EXPECT_EQ(NODTAB.NODNO(3), 102);
    // The second 101 card is not counted, since it directly follows a card of the same number. The
    // third one is, because 102 stands between them.
    EXPECT_EQ(IOUNIT.NERROR, 2);
    EXPECT_TRUE(listed(" **** MURV ERROR NO. 1 - JOINT/NODE   101 ENTERED MORETHAN ONCE."));
    EXPECT_TRUE(listed(" **** MURV ERROR NO. 1 - JOINT/NODE     5 ENTERED MORETHAN ONCE."));
}

TEST_F(ClientCardsTest, UnreadableNumberCountsAnErrorAndReadsZero) {
    JOBCOM.NUNITS = 1;
    run({joint("101", "10.5A", "2.00", "", "6.00")});
    ASSERT_EQ(MODCON.NNODE, 1);
    // One bad field does not lose the card: the feet count as 0 and the inches field is still
    // added, 0 + 6 / 12 = 0.5. The comparison can be exact because the ENGLISH length factor is 1.
    EXPECT_EQ(NODTAB.X(1), 0.5);  // 0 ft + 6 in
    EXPECT_EQ(NODTAB.Y(1), 2.0);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_TRUE(listed(" **** ERROR - FIELD  3 ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED"));
    EXPECT_EQ(occurrences("JOINT  101   10.5A"), 1);  // the card is shown
}

// ---------------------------------------------------------------- defaults and materials

TEST_F(ClientCardsTest, EmptyCardFileGivesTheDefaultMaterialAndSummary) {
    // METRIC and ENGLISH differ in the stored density but not in the summary, which shows the
    // defaults in pounds and feet for both.
    for (int units : {2, 1}) {
        reset();
        JOBCOM.NUNITS = units;
        run({});
        SCOPED_TRACE(units);
        ASSERT_EQ(MODCON.NMAT, 1);
        // The reader gives its own materials negative numbers, starting at -1, which keeps them
        // apart from positive user numbers of deck materials.
        EXPECT_EQ(MATTAB.MATNO(1), -1);
        if (units == 2) EXPECT_NEAR(MATTAB.MATP1(1), 7842.660, 5e-4);
        else EXPECT_NEAR(MATTAB.MATP1(1), 15.21739, 5e-6);
        EXPECT_EQ(MODCON.NNODE, 0);
        EXPECT_EQ(MODCON.MAXE, 0);
        EXPECT_EQ(MODCON.NGEOM, 0);
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL + NWARN, 0);
        const std::string pad(39, ' ');
        const std::vector<std::string> expected = {
            "0" + std::string(30, ' ') + "* * * * M U R V   D E F A U L T S   S U M M E R Y * * * *",
            std::string(31, ' ') + "        - - - -   - - - - - - - -   - - - - - - - ",
            "",
            pad + "STEEL WEIGHT JACK FACTOR     =    1.00000",
            "",
            pad + "STEEL DENSITY (LB/FT**3)     =  490.00000",
            "",
            pad + "DRAG COEFFICIENT             =    0.60000",
            "",
            pad + "ADDED MASS COEFFICIENT       =    1.00000",
            "",
            pad + "GRAVITY CONSTANT (FT/SEC**2) =   32.20000",
        };
        // The whole listing is compared, so a single extra line, such as a message or a table
        // heading, fails the test.
        EXPECT_EQ(listing(), expected);  // no correspondence table, no flagged list
    }
}

TEST_F(ClientCardsTest, DefaultsCardsReplaceValueByValue) {
    // In ENGLISH units the density is stored without a conversion factor. The first card's 1.1 and
    // 500 stand because the second card leaves those columns blank, while its 0.8 and 32.0 replace
    // the earlier drag and gravity.
    JOBCOM.NUNITS = 1;
    run({
        record({{1, "DEFAULTS"}, F(11, 20, "1.1"), F(21, 30, "500."), F(31, 40, "0.7")}),
        record({{1, "DEFAULTS"}, F(31, 40, "0.8"), F(51, 60, "32.0")}),  // blanks keep what stands
    });
    // (1.1 * 500) / 32.0 = 17.1875 slug/ft3.
    EXPECT_NEAR(MATTAB.MATP1(1), 1.1 * 500.0 / 32.0, 1e-5);
    EXPECT_TRUE(listed(std::string(39, ' ') + "STEEL WEIGHT JACK FACTOR     =    1.10000"));
    EXPECT_TRUE(listed(std::string(39, ' ') + "DRAG COEFFICIENT             =    0.80000"));
    EXPECT_TRUE(listed(std::string(39, ' ') + "GRAVITY CONSTANT (FT/SEC**2) =   32.00000"));
}

TEST_F(ClientCardsTest, MaterialsAreNumberedDownwardsAndSharedByDensity) {
    // Deck 3 left one material.
    MODCON.NMAT = 1;
    // This density is close to the default steel of 7842.66 but not equal to it, so the default
    // still gets an entry of its own.
    MATTAB.MATNO(1) = 7;
    MATTAB.MATP1(1) = 7850.0;
    node(1, 0.0);
    node(2, 10.0);
    run({
        grup("R1", "36.00", "1.000", ""),  // blank flood codes: the steel goes into the material
        grup("R2", "36.00", "1.000", ""),  // same ring, same density
        grup("R3", "30.00", "1.000", ""),  // 30^2 - 28^2 = 116
        grup("T1", "36.00", "1.000", "1"),
        member("1", "2", "R1"), member("1", "2", "R2"), member("1", "2", "R3"), member("1", "2", "T1"),
    });
    // One deck material, the default, and one entry for each distinct ring factor: 36^2 - 34^2 =
    // 140 and 116. R1 and R2 share the 140 entry; T1 is a real tube and takes the default.
    ASSERT_EQ(MODCON.NMAT, 4);
    EXPECT_EQ(MATTAB.MATNO(2), -1);
    EXPECT_NEAR(MATTAB.MATP1(2), kDefaultDensity, 1e-9);
    EXPECT_EQ(MATTAB.MATNO(3), -2);
    EXPECT_NEAR(MATTAB.MATP1(3), 140.0 * kDefaultDensity, 1e-6);
    EXPECT_EQ(MATTAB.MATNO(4), -3);
    EXPECT_NEAR(MATTAB.MATP1(4), 116.0 * kDefaultDensity, 1e-6);
    // These are positions in the material table, not material numbers: word 4 of an element holds
    // 3 for the material whose MATNO is -2.
    const int materials[4] = {3, 3, 4, 2};
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(ELMTAB.ELEM(4, e), materials[e - 1]) << e;
}

TEST_F(ClientCardsTest, MaterialsStopBelowTheMaterialLimit) {
    struct Case {
        int before;          // materials already in the table
        int nmat;            // after the reader
        int defaultMaterial; // the element of the one-inch rod takes it
    };
    // Materials go up to MALMN - 1 = 19999.
    const std::vector<Case> cases = {{19999, 19999, 0}, {19998, 19999, 19999}};
    // With 19999 materials in place not even the default fits, and the elements get material 0.
    // With 19998 the default takes the last place, the rod's own material finds none, and both
    // elements fall back to the default at 19999.
    for (const Case& c : cases) {
        reset();
        MODCON.NMAT = c.before;
        node(1, 0.0);
        node(2, 10.0);
        run({grup("R1", "36.00", "1.000", ""), member("1", "2", "R1"), member("2", "1", "R1")});
        SCOPED_TRACE(c.before);
        EXPECT_EQ(MODCON.NMAT, c.nmat);
        // The entry past the last usable one must stay untouched, which shows that the limit is
        // tested before anything is stored.
        EXPECT_EQ(MATTAB.MATNO(20000), 0);
        EXPECT_EQ(MATTAB.MATP1(20000), 0.0);
        EXPECT_EQ(ELMTAB.ELEM(4, 1), c.defaultMaterial);
        EXPECT_EQ(ELMTAB.ELEM(4, 2), c.defaultMaterial);
        // Both members call for the missing material, but the fatal error is counted and listed
        // once per run.
        EXPECT_EQ(IOUNIT.NFATAL, 1);
        EXPECT_EQ(occurrences(" **** ERROR - ALLOWABLE NUMBER OF MATERIAL GROUPS EXCEEDED - MAXIMUM = 20000"), 1);
    }
}

// ---------------------------------------------------------------- groups and geometry

TEST_F(ClientCardsTest, GroupGeometryByFloodCode) {
    // Two deck-4 groups and one deck-3 material stand before the reader's.
    MODCON.NGEOM = 2;
    // Just the counts are raised. They are enough to show that the reader appends: its first
    // geometry lands at index 3 and its default material at index 2.
    MODCON.NMAT = 1;
    node(1, 0.0);
    node(2, 10.0);
    run({
        grup("A01", "36.00", "1.000", "1"),
        grup("A02", "36.00", "1.000", "2"),
        grup("A03", "36.00", "1.000", "0"),
        grup("A04", "36.00", "1.000", ""),
        grup("A05", "36.00", "1.000", "3"),
        member("1", "2", "A04"),
        member("1", "2", "A01"),
    });
    struct Expected {
        // Diameter, wall, flooded flag (1 or 0), drag and added mass coefficient. P4 and P5, the
        // two offsets, are 0 for all five groups and are checked apart.
        double p1, p2, p3, p6, p7;
    };
    // 36 in * FI = 0.9144018 m, 1 in * FI = 0.02540005 m; the rod: D 1 in, T 0.5 in.
    const Expected expected[5] = {
        {0.9144018, 0.02540005, 0.0, 0.6, 1.0},         // not flooded
        {0.9144018, 0.02540005, 1.0, 0.6, 1.0},         // flooded
        {0.9144018, 0.02540005, 0.0, 0.6, 1.0},         // "0" is "1"
        {0.02540005, 0.01270002, 0.0, 0.001, 0.001},    // blank: a one-inch rod
        {0.9144018, 0.0, 0.0, 0.6, 1.0},                // "3": no wall
    };
    ASSERT_EQ(MODCON.NGEOM, 7);
    for (int g = 1; g <= 5; ++g) {
        SCOPED_TRACE(g);
        // The table index is shifted by the two groups already present, while GEONO counts the
        // reader's groups from 1: group A04 has number 4 and index 6.
        const int c = 2 + g;
        EXPECT_EQ(GEOTAB.GEONO(c), g);
        EXPECT_EQ(GEOTAB.GEOTYP(c), model::kTUBE);
        EXPECT_NEAR(GEOTAB.P1(c), expected[g - 1].p1, 5e-8);
        EXPECT_NEAR(GEOTAB.P2(c), expected[g - 1].p2, 5e-9);
        EXPECT_EQ(GEOTAB.P3(c), expected[g - 1].p3);
        EXPECT_EQ(GEOTAB.P4(c), 0.0);
        EXPECT_EQ(GEOTAB.P5(c), 0.0);
        EXPECT_NEAR(GEOTAB.P6(c), expected[g - 1].p6, 1e-7);
        EXPECT_NEAR(GEOTAB.P7(c), expected[g - 1].p7, 1e-7);
    }
    // The code "0" is replaced by "1" in the group table itself, so what is done later with the
    // group sees just the one form.
    EXPECT_EQ(CLICRD.GRPFLD(3), "1");

    // The rod's material: ring factor 36^2 - 34^2 = 140 times the steel density,
    // 140 * 7842.660 = 1097972.4 kg/m3.
    ASSERT_EQ(MODCON.NMAT, 3);
    EXPECT_EQ(MATTAB.MATNO(2), -1);
    EXPECT_EQ(MATTAB.MATNO(3), -2);
    EXPECT_NEAR(MATTAB.MATP1(3), 1097972.4, 0.05);
    // So the rod of pi/4 square inches carries the steel ring's mass per metre:
    // pi/4 (0.9144018^2 - 0.8636017^2) m2 * 7842.660 kg/m3 = 0.0709391 * 7842.660 = 556.353 kg/m.
    const double pi = 3.14159265358979;
    // Geometry 6 is the rod of A04 with the material of 140 times the density; geometry 3 is the
    // real tube of A01 with the default. The masses agree because the rod's diameter squared is 1
    // in2 and the ring's factor is 36^2 - 34^2 = 140 in2.
    const double rod = pi / 4.0 * GEOTAB.P1(6) * GEOTAB.P1(6) * MATTAB.MATP1(3);
    const double D = GEOTAB.P1(3), T = GEOTAB.P2(3);
    const double ring = pi / 4.0 * (D * D - (D - 2.0 * T) * (D - 2.0 * T)) * MATTAB.MATP1(2);
    EXPECT_NEAR(rod, 556.353, 5e-4);
    EXPECT_NEAR(ring, 556.353, 5e-4);

    // Elements: (node A, node B, 0, material, 2 + group, TUBE), members of structure 1.
    ASSERT_EQ(MODCON.MAXE, 2);
    // The elements follow the order of the member cards, not of the groups: the A04 member comes
    // first, with material 3 and geometry 2 + 4 = 6, then the A01 member with the default material
    // 2 and geometry 2 + 1 = 3.
    const int records[2][6] = {{1, 2, 0, 3, 6, 4}, {1, 2, 0, 2, 3, 4}};
    for (int e = 1; e <= 2; ++e)
        for (int w = 1; w <= 6; ++w) EXPECT_EQ(ELMTAB.ELEM(w, e), records[e - 1][w - 1]) << e << "/" << w;
    EXPECT_EQ(STRDAT.NELST, 2);
    EXPECT_EQ(ELMTAB.NELTYP(model::kTUBE, 1), 2);

    // The correspondence table, its first line.
    EXPECT_TRUE(listed(std::string(19, ' ') + "   1    A01    0.9144   0.0254   0.60   1.00   0.0     0.000     0.000"));
    // The note on "#" belongs to groups made by an override. No member here overrides anything, so
    // it has to be absent.
    EXPECT_FALSE(listed(std::string(5, ' ') +
                        "# - THIS GRUP WAS CREATED FROM THE GRUP SHOWN BECAUSE THE EFFECTIVE DIAMETER OR FLOOD CODE WAS "
                        "OVERRIDDEN ON A MEMBER CARD."));
}

TEST_F(ClientCardsTest, EnglishDiameterIsInFeet) {
    JOBCOM.NUNITS = 1;
    run({grup("A01", "36.00", "1.000", "1")});
    // 36 * 0.0833333358 = 3.0000001.
    EXPECT_NEAR(GEOTAB.P1(1), 3.0000001, 5e-8);
    // The inch factor is the single-precision 1/12, 0.0833333358, so the wall lies 2.5e-9 from
    // 1/12, inside the tolerance. For the diameter the same excess grows to 8.9e-8, which is why
    // 3.0000001 is expected above and a plain 3.0 would fail.
    EXPECT_NEAR(GEOTAB.P2(1), 1.0 / 12.0, 5e-9);
}

TEST_F(ClientCardsTest, MemberOverridesMakeGroupsAndFlags) {
    for (int n = 1; n <= 4; ++n) node(n, n * 10.0);
    run({
        grup("A01", "36.00", "1.000", "1"),
        member("1", "2", "A01", "40.00"),         // effective diameter 40: a new group "#"
        member("3", "4", "A01", "40.00"),         // reuses it
        member("1", "3", "A01", "-1.00", "3"),    // negative with flood "3": skipped, "@"
        member("2", "4", "A01", "-1.00"),         // negative: a one-inch rod, "*"
        member("1", "4", "A01", "", "3"),         // flood "3": no wall, "#"
    });
    // NGRUP counts the groups from cards together with those made by overrides, NGRUPC those from
    // cards alone: A01, then diameter 40, then the rod, then the group without a wall.
    EXPECT_EQ(STRDAT.NGRUP, 4);
    EXPECT_EQ(STRDAT.NGRUPC, 1);
    // Five member cards give four elements, as the third card is skipped. Its skipping also leaves
    // no gap: the rod member is element 3.
    ASSERT_EQ(MODCON.MAXE, 4);
    // Elements 1 and 2 share geometry 2, since the second card with diameter 40 finds the group
    // made for the first.
    const int geometries[4] = {2, 2, 3, 4};
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(ELMTAB.ELEM(5, e), geometries[e - 1]) << e;
    EXPECT_EQ(STRDAT.NELST, 4);
    // Group 2: r = 40 / 36, CD = 0.6 r = 0.666667, CA = r^2 = 1.234568.
    EXPECT_NEAR(GEOTAB.P6(2), 0.666667, 5e-7);
    EXPECT_NEAR(GEOTAB.P7(2), 1.234568, 5e-7);
    // An effective diameter changes the two coefficients and nothing else. The tube keeps its real
    // 36 in, so its steel and its displaced volume are those of the base group.
    EXPECT_NEAR(GEOTAB.P1(2), 0.9144018, 5e-8);
    // Group 3 is a rod whose steel is in the material; group 4 has no wall and an
    // effective diameter taken from its diameter (r = 1).
    EXPECT_NEAR(GEOTAB.P1(3), 0.02540005, 5e-9);
    EXPECT_EQ(ELMTAB.ELEM(4, 3), 2);
    EXPECT_NEAR(MATTAB.MATP1(2), 140.0 * kDefaultDensity, 1e-6);
    EXPECT_EQ(GEOTAB.P2(4), 0.0);
    EXPECT_NEAR(GEOTAB.P6(4), 0.6, 1e-7);
    // Without a wall there is no steel to put into a material, so the member takes the default at
    // index 1.
    EXPECT_EQ(ELMTAB.ELEM(4, 4), 1);

    const std::string pad(19, ' ');
    EXPECT_TRUE(listed(pad + "   2    A01#   0.9144   0.0254   0.67   1.23   0.0     0.000     0.000"));
    EXPECT_TRUE(listed(pad + "   3    A01#   0.0254   0.0127   0.00   0.00   0.0     0.000     0.000"));
    EXPECT_TRUE(listed(std::string(5, ' ') +
                       "# - THIS GRUP WAS CREATED FROM THE GRUP SHOWN BECAUSE THE EFFECTIVE DIAMETER OR FLOOD CODE WAS "
                       "OVERRIDDEN ON A MEMBER CARD."));
    EXPECT_TRUE(listed("   *** - THIS GRUP WAS CREATED USING THE DIAMETER AND THICKNESS GIVEN ON A NONSTR CARDS."));

    // Three of the five cards are flagged: skipped "@", rod "*" and no wall "#". The two with a
    // positive effective diameter are not. The list has one warning at its head, so NWARN goes up
    // by one for all three.
    EXPECT_EQ(CLICRD.NFLAG, 3);
    EXPECT_EQ(NWARN, 1);
    EXPECT_TRUE(listed(" **** MURV WARNING NO. 1 - THE FOLLOWING MEMBERS/NONSTRS HAVE BEEN PROCESSED AS FOLLOWS:"));
    EXPECT_TRUE(listed("        1-   3@        2-   4*        1-   4#"));
}

TEST_F(ClientCardsTest, LongTablesAndLists) {
    // 51 groups: the correspondence table starts a new page with its heading after
    // 50 lines.  Nine members of flood code "3": the flagged list, eight to a line.
    std::vector<std::string> cards;
    // The first card alone has flood code "3". The nine members that use G1 have no code of their
    // own, which shows that a code taken over from the group flags a member just as an override
    // does.
    for (int g = 1; g <= 51; ++g) cards.push_back(grup("G" + std::to_string(g), "36.00", "1.000", g == 1 ? "3" : "1"));
    for (int k = 1; k <= 9; ++k) {
        node(k, k * 1.0);
        cards.push_back(member(std::to_string(k), "1", "G1"));
    }
    run(cards);
    const std::vector<std::string> lines = listing();
    std::vector<std::size_t> headings;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("C O R R E S P O N D E N C E") != std::string::npos) headings.push_back(i);
    // 51 groups at 50 lines to a page leave one line for the second page, so a second heading must
    // appear.
    ASSERT_EQ(headings.size(), 2u);
    // Heading, dashes, empty line, two column-heading lines, empty line, then lines.
    EXPECT_EQ(lines[headings[0] + 6].substr(0, 30), std::string(19, ' ') + "   1    G1 ");
    EXPECT_EQ(lines[headings[1] + 6].substr(0, 30), std::string(19, ' ') + "  51    G51");
    // Group 50 is the last line of the first page; two lines stand between it and the next
    // heading. The 30 characters compared are 19 blanks, the number and the code, so the numeric
    // columns play no part here.
    EXPECT_EQ(lines[headings[1] - 3].substr(0, 30), std::string(19, ' ') + "  50    G50");
    std::string first, second;
    for (int k = 1; k <= 8; ++k) first += fmt("     %4d-   1#", k);
    // The ninth flagged member starts a new line, which holds it alone.
    second = fmt("     %4d-   1#", 9);
    EXPECT_TRUE(listed(first));
    EXPECT_TRUE(listed(second));
}

TEST_F(ClientCardsTest, FloodOverrideOfARodGroupKeepsTheRealTubeAndDefaultMaterial) {
    node(1, 0.0);
    node(2, 10.0);
    run({grup("B01", "36.00", "1.000", ""), member("1", "2", "B01", "", "2")});
    // A flooded copy of the rod group: its own diameter, P3 = 1, and steel in the
    // tube's wall, so the default material (a material of 140 times the density
    // would make the member 140 times too heavy).
    ASSERT_EQ(STRDAT.NGRUP, 2);
    // The copy must not take over the ring factor of the rod group it was made from. With 0 here
    // its element gets the default material.
    EXPECT_EQ(CLICRD.GRPARE(2), 0.0);
    EXPECT_NEAR(GEOTAB.P1(2), 0.9144018, 5e-8);
    EXPECT_EQ(GEOTAB.P3(2), 1.0);
    EXPECT_EQ(ELMTAB.ELEM(5, 1), 2);
    EXPECT_EQ(ELMTAB.ELEM(4, 1), 1);
    // The 140-fold material is not in the table at all: a rod group's material is made when an
    // element uses the group, and here the one member uses the copy.
    EXPECT_EQ(MODCON.NMAT, 1);
}

TEST_F(ClientCardsTest, SmemRowsSetTheCoefficients) {
    run({
        smem("12", "3.0", "0.8", "2.0"),
        grup("A01", "36.00", "1.000", "1", "11.95"),  // 11.95 + 0.1 and 12 + 0.1 both truncate to 12
        grup("A02", "36.00", "1.000", "1", "36.00"),  // no row: r = 1
        grup("A03", "", "", "1", "12.00"),            // no diameter: no row applies, no division by 0
    });
    // Row 12: ED 3.0 ft = 36 in, r = 36 / 36 = 1: CD = 0.8 r, CA = 2.0 r^2 - 1.
    EXPECT_NEAR(GEOTAB.P6(1), 0.8, 1e-7);
    // CA = 2.0 * 1^2 - 1 = 1.0. The row's 3.0 ft takes the place of the card's 11.95 in as
    // effective diameter; the latter served just to find row 12.
    EXPECT_NEAR(GEOTAB.P7(1), 1.0, 1e-7);
    EXPECT_NEAR(GEOTAB.P6(2), 0.6, 1e-7);
    EXPECT_NEAR(GEOTAB.P7(2), 1.0, 1e-7);
    EXPECT_NEAR(GEOTAB.P6(3), 0.6, 1e-7);
    EXPECT_NEAR(GEOTAB.P7(3), 1.0, 1e-7);
    // Word 2 of the row is the effective diameter after conversion, 3.0 ft * 12 = 36 in, the unit
    // of the group diameters it is divided by.
    EXPECT_EQ(CLICRD.SMEM(2, 1), 36.0);
}

TEST_F(ClientCardsTest, GroupCodesRepeated) {
    node(1, 0.0);
    node(2, 10.0);
    run({
        grup("A01", "36.00", "1.000", "1"),
        grup("A01", "30.00", "1.000", "1"),  // the next segment of the same group: message 6
        grup("A02", "20.00", "1.000", "1"),
        grup("A01", "10.00", "1.000", "1"),  // later: a second group A01 that no member reaches
        member("1", "2", "A01"),
    });
    // A01, A02 and the later A01. The segment card directly after the first A01 is reported and
    // not stored, so it takes no group number.
    EXPECT_EQ(STRDAT.NGRUP, 3);
    // A code is looked up from the front of the table, so the member gets the 36 in group and not
    // the 10 in one.
    EXPECT_EQ(ELMTAB.ELEM(5, 1), 1);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_TRUE(listed(" **** MURV ERROR NO. 6 - GROUP CODE A01 -- NONPRISMATIC MEMBERS (GRUPS) ARE NOT CURRENTLY "
                       "SUPPORTED."));
}

TEST_F(ClientCardsTest, UndefinedCodeAndJoint) {
    MODCON.NGEOM = 3;
    node(1, 0.0);
    node(2, 10.0);
    run({
        grup("A01", "36.00", "1.000", ""),
        member("1", "99", "ZZZ"),
        nonstr({.a = "2", .b = "1", .code = "ZZZ"}),
    });
    // Stored with node index 0 for the unknown joint, the default material and the
    // geometry word NGEOM0 (no group of its own).
    ASSERT_EQ(MODCON.MAXE, 2);
    // A group that is not found counts as group 0, so the geometry word is 3 + 0 = 3. Both
    // elements keep their place in the table in spite of the errors, and the joint that was found
    // is still stored.
    const int records[2][6] = {{1, 0, 0, 1, 3, 4}, {2, 1, 0, 1, 3, 4}};
    for (int e = 1; e <= 2; ++e)
        for (int w = 1; w <= 6; ++w) EXPECT_EQ(ELMTAB.ELEM(w, e), records[e - 1][w - 1]) << e << "/" << w;
    // Two for the member card, joint 99 and code ZZZ, and one for the NONSTR card, whose joints
    // both exist. The unknown code is reported for each card that uses it.
    EXPECT_EQ(IOUNIT.NERROR, 3);
    EXPECT_TRUE(listed(" **** MURV ERROR NO. 9 - JOINT    99 FOR MEMBER OR NONSTR     1-  99 IS NOT DEFINED."));
    EXPECT_TRUE(listed(" **** MURV ERROR NO. 5 - GROUP CODE ZZZ FOR MEMBER OR NONSTR     1-  99 IS NOT DEFINED."));
    EXPECT_TRUE(listed(" **** MURV ERROR NO. 5 - GROUP CODE ZZZ FOR MEMBER OR NONSTR     2-   1 IS NOT DEFINED."));
}

// ---------------------------------------------------------------- sections

TEST_F(ClientCardsTest, EquivalentTubesOfSections) {
    struct Case {
        const char* name;
        const char* shape;
        double area, s2, s3, s4, s5;
        double d, t;          // expected, inches
        int message;          // expected message, 0 none
    };
    // A solid rod of area A has D = 2 sqrt(A / pi) and a wall of D / 2 = sqrt(A / pi). A hollow
    // tube has T = (D - sqrt(D^2 - 4 A / pi)) / 2, which has no real value once A exceeds the area
    // of the outer circle.
    const double rootPi = std::sqrt(3.14159265358979);
    // WF: 2 * 10 * 1 + (20 - 2) * 0.5 = 29 in2; a solid rod of that area.
    // PRI: 10 * 2 = 20 in2.  BOX 10 x 10, walls 1: 100 - 64 = 36 in2, outer circle
    // of area 100: D = 20 / sqrt(pi), D^2 - 4 * 36 / pi = 256 / pi, T = 2 / sqrt(pi).
    // TUB 36 x 1: area pi/4 * 140, T = (36 - sqrt(1296 - 140)) / 2 = 1.
    const std::vector<Case> cases = {
        {"WF1", "WF ", 0, 10, 1, 20, 0.5, 2 * std::sqrt(29 / 3.14159265358979), std::sqrt(29 / 3.14159265358979), 0},
        {"PRI1", "PRI", 0, 10, 0, 2, 0, 2 * std::sqrt(20 / 3.14159265358979), std::sqrt(20 / 3.14159265358979), 0},
        {"BOX1", "BOX", 0, 10, 1, 10, 1, 20 / rootPi, 2 / rootPi, 0},
        {"TUB1", "TUB", 0, 36, 1, 0, 0, 36, 1, 0},
        {"TUB2", "TUB", 10, 0, 0, 0, 0, 2 * std::sqrt(10 / 3.14159265358979), std::sqrt(10 / 3.14159265358979), 32},
        {"BOX2", "BOX", 10, 0, 0, 5, 0, 2 * std::sqrt(10 / 3.14159265358979), std::sqrt(10 / 3.14159265358979), 32},
        {"BOX3", "BOX", 200, 10, 1, 10, 1, 20 / rootPi, 0, 13},  // more steel than the outer circle holds
        {"XYZ1", "XYZ", 10, 1, 1, 1, 1, 0, 0, 14},
        {"NONE", nullptr, 0, 0, 0, 0, 0, 0, 0, 12},
    };
    ClientCardTables& t = CLICRD;
    // The sections are written straight into the table, so their index equals their place in the
    // list: WF1 is 1, TUB2 is 5, BOX2 is 6. NONE is left out, which makes the later search for it
    // fail.
    for (const Case& c : cases) {
        if (c.shape == nullptr) continue;
        const int k = ++t.NSECT;
        t.SECNAM(k) = c.name;
        t.SECSHP(k) = c.shape;
        const double values[5] = {c.area, c.s2, c.s3, c.s4, c.s5};
        for (int v = 1; v <= 5; ++v) t.SECVAL(v, k) = values[v - 1];
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters run on over all cases, since nothing is reset between them, so each case is
        // judged by its own increase.
        const int errors = IOUNIT.NERROR, warnings = NWARN;
        // The -1 stands for "not written". Where no tube can be found, as for XYZ1 and NONE,
        // MURSEC has to store zeros itself rather than leave the caller's values.
        double d = -1.0, thk = -1.0;
        MURSEC(c.name, "G01", d, thk);
        EXPECT_NEAR(d, c.d, 1e-6);
        EXPECT_NEAR(thk, c.t, 1e-6);
        // Numbers 12 to 14 are errors. Number 32 is a warning that the listing shows as no. 2, so
        // it raises NWARN and not NERROR.
        EXPECT_EQ(IOUNIT.NERROR - errors, c.message >= 12 && c.message <= 14 ? 1 : 0);
        EXPECT_EQ(NWARN - warnings, c.message == 32 ? 1 : 0);
    }
    // Computed areas and rods are stored back into the section.
    EXPECT_EQ(t.SECVAL(1, 1), 29.0);
    EXPECT_EQ(t.SECVAL(1, 3), 36.0);
    // The place of the stored rod depends on the shape: for the TUB its diameter goes to word 2,
    // for the BOX its radius, sqrt(10 / pi) = 1.784, goes to word 4 and replaces the 5 that stood
    // there.
    EXPECT_NEAR(t.SECVAL(2, 5), 2 * std::sqrt(10 / 3.14159265358979), 1e-6);
    EXPECT_NEAR(t.SECVAL(4, 6), std::sqrt(10 / 3.14159265358979), 1e-6);
    EXPECT_TRUE(listed(" **** MURV ERROR NO. 12 - SECT NONE    REFERENCED BY GRUP CARD G01 CAN NOT BE FOUND."));
    EXPECT_TRUE(listed(" **** MURV ERROR NO. 13 - AN EQUIVALENT TUBULAR SECTION CAN NOT BE COMPUTED FOR SECT BOX3    "
                       "REFERENCED BY GRUP CARD G01"));
    EXPECT_TRUE(listed(" **** MURV ERROR NO. 14 - SHAPE TYPE XYZ GIVEN ON SECT CARD XYZ1    IS INVALID."));
    EXPECT_TRUE(listed(" **** MURV WARNING NO. 2 - THE SECTION DIMENSIONS WERE NOT GIVEN ON SECT CARD TUB2    HAVING "
                       "SHAPE TYPE TUB."));
}

TEST_F(ClientCardsTest, GroupOfASectionCard) {
    run({
        sect("TUB1", "TUB", "", "36.00", "1.000"),
        grup("S01", "", "", "1", "", "TUB1"),
        grup("S02", "", "", "1", "", "MISSING"),
    });
    // The tube 36 x 1 from its outside diameter and wall.
    EXPECT_NEAR(CLICRD.GRPOD(1), 36.0, 1e-9);
    EXPECT_NEAR(CLICRD.GRPTHK(1), 1.0, 1e-6);
    EXPECT_NEAR(GEOTAB.P1(1), 0.9144018, 5e-8);
    EXPECT_NEAR(GEOTAB.P2(1), 0.02540005, 5e-8);
    // The group of the missing section is kept with a zero diameter, so S02 still has its place in
    // the geometry table. Its failed search is the one error counted below.
    EXPECT_EQ(GEOTAB.P1(2), 0.0);  // an unresolved section keeps 0
    EXPECT_EQ(IOUNIT.NERROR, 1);
}

// ---------------------------------------------------------------- non-structural members

TEST_F(ClientCardsTest, NonstrRepetitionsAndMultiplicity) {
    for (int a : {101, 111, 121}) {
        node(a, 0.0);
        node(a + 1, 10.0);
    }
    run({
        grup("A01", "36.00", "1.000", "1"),
        nonstr({.a = "101", .b = "102", .increment = "10", .repetitions = "3", .code = "A01", .multiplicity = "2"}),
    });
    // Three repetitions, the card's own pair of joints included, times a multiplicity of 2.
    ASSERT_EQ(MODCON.MAXE, 6);
    for (int e = 1; e <= 6; ++e) {
        SCOPED_TRACE(e);
        // The copies of one pair come before the next pair: elements 1 and 2 start at 101, 3 and 4
        // at 111, 5 and 6 at 121. The integer division gives the repetition, 0, 1 or 2.
        const int a = 101 + 10 * ((e - 1) / 2);
        EXPECT_EQ(model::userNode(ELMTAB.ELEM(1, e)), a);
        EXPECT_EQ(model::userNode(ELMTAB.ELEM(2, e)), a + 1);
        // One card makes six elements but no new group; they share the geometry of A01.
        EXPECT_EQ(ELMTAB.ELEM(5, e), 1);
        EXPECT_EQ(ELMREF(e), 0);
        EXPECT_EQ(ELMTAB.LOADET(3, e), 1);  // the load option is off: kind 0
        EXPECT_EQ(ELMTAB.LOADET(2, e), 0);
    }
    EXPECT_EQ(STRDAT.NELST, 0);  // not structural members
    EXPECT_EQ(ELMTAB.NELTYP(model::kTUBE, 1), 6);
    EXPECT_EQ(IOUNIT.NERROR, 0);
}

TEST_F(ClientCardsTest, NonstrProjectionKinds) {
    // Member 201-202 along X from 0 to 100; the element 203-204 from 10 to 20.
    struct Case {
        const char* load;
        const char* projection;
        const char* m1;
        const char* m2;
        int kind;
        const char* message;  // expected in the listing, or nullptr
    };
    const std::vector<Case> cases = {
        {"M", "P", "201", "202", 2, nullptr},  // proportional
        {"M", "", "201", "202", 3, nullptr},   // orthogonal: 203-204 lies along 201-202
        {"M", "M", "201", "202", 1,
         " **** MURV ERROR NO. 16 - PROJECTION TYPE M FOR NONSTR   203- 204 IS INVALID."},
        {"X", "", "", "", 1, " **** MURV ERROR NO. 15 - LOAD TYPE X FOR NONSTR   203- 204 IS INVALID."},
        {"M", "P", "201", "", 0,
         " **** MURV ERROR NO. 17 - LOAD TYPE \"M\" WAS ENTERED FOR NONSTR   203- 204 BUT A STRUCTURAL MEMBER WERE NOT "
         "PROPERLY DEFINED."},
    };
    for (const Case& c : cases) {
        reset();
        // These two words, set after the reset, turn on the load kinds. In the test before this
        // one neither is set and the kind stays 0 whatever the card says.
        JOBCOM.IOPT(opt::LDOP) = 1;
        JOBCOM.NEWFRM = 4;
        node(201, 0.0);
        node(202, 100.0);
        node(203, 10.0);
        node(204, 20.0);
        model::invalidateMemberIndex();
        SCOPED_TRACE(std::string(c.load) + "/" + c.projection);
        run({
            grup("A01", "36.00", "1.000", "1"),
            member("201", "202", "A01"),
            nonstr({.a = "203", .b = "204", .code = "A01", .load = c.load, .projection = c.projection,
                    .member1 = c.m1, .member2 = c.m2}),
        });
        // The structural member is element 1, so the NONSTR card under test is element 2 and the
        // load words are read there.
        ASSERT_EQ(MODCON.MAXE, 2);
        EXPECT_EQ(ELMTAB.LOADET(2, 2), c.kind);
        EXPECT_EQ(ELMTAB.LOADET(3, 2), 1);
        // Words 4 and 5 hold node indices, 1 and 2, not the numbers 201 and 202. They are filled
        // for the invalid projection type as well, where the kind falls back to 1. The cases
        // without member nodes, or with one of the two, are left out.
        if (c.kind >= 1 && c.m1[0] != '\0') {
            EXPECT_EQ(ELMTAB.LOADET(4, 2), 1);
            EXPECT_EQ(ELMTAB.LOADET(5, 2), 2);
        }
        if (c.message != nullptr) EXPECT_EQ(occurrences(c.message), 1);
        else EXPECT_EQ(IOUNIT.NERROR, 0);
    }

    // Joint loads repeated without member nodes: the member nodes stay not given.
    reset();
    JOBCOM.IOPT(opt::LDOP) = 1;
    JOBCOM.NEWFRM = 4;
    // The second repetition goes to 213 and 214. The increment of 10 must not be added to member
    // nodes that were left blank, or words 4 and 5 would ask for a joint 10.
    for (int n : {203, 204, 213, 214}) node(n, n * 1.0);
    run({grup("A01", "36.00", "1.000", "1"),
         nonstr({.a = "203", .b = "204", .increment = "10", .repetitions = "2", .code = "A01"})});
    ASSERT_EQ(MODCON.MAXE, 2);
    for (int e = 1; e <= 2; ++e) {
        EXPECT_EQ(ELMTAB.LOADET(2, e), 1);
        EXPECT_EQ(ELMTAB.LOADET(4, e), 0);
        EXPECT_EQ(ELMTAB.LOADET(5, e), 0);
    }
    EXPECT_EQ(IOUNIT.NERROR, 0);
}

TEST_F(ClientCardsTest, NonstrOwnGroupsAndCardChecks) {
    node(1, 0.0);
    node(2, 10.0);
    run({
        nonstr({.a = "1", .b = "2", .diameter = "10.00", .thickness = "0.500", .flood = "1"}),
        nonstr({.a = "2", .b = "1", .diameter = "10.00", .thickness = "0.500", .flood = "1"}),  // same group
        nonstr({.a = "1", .b = "2", .segment = "5", .flood = "1"}),  // message 7 and warning 3
    });
    // The groups "***" from the cards' own diameter and thickness: (10, 0.5) then (0, 0).
    ASSERT_EQ(STRDAT.NGRUP, 2);
    // No GRUP card was read, so the count of card groups stays 0 and both groups are of the
    // reader's making.
    EXPECT_EQ(STRDAT.NGRUPC, 0);
    EXPECT_EQ(CLICRD.GRPCOD(1), "***");
    // The card has no field for an effective diameter, so the group takes its real one, and the
    // coefficients are the plain defaults with r = 1.
    EXPECT_EQ(CLICRD.GRPEFD(1), 10.0);
    EXPECT_EQ(ELMTAB.ELEM(5, 1), 1);
    EXPECT_EQ(ELMTAB.ELEM(5, 2), 1);
    // The faulty card is still stored as an element. Its blank diameter and thickness make a group
    // of (0, 0), which differs from (10, 0.5) and so becomes the second one.
    EXPECT_EQ(ELMTAB.ELEM(5, 3), 2);
    EXPECT_NEAR(GEOTAB.P1(1), 10.0 * kFI, 1e-12);
    EXPECT_NEAR(GEOTAB.P2(1), 0.5 * kFI, 1e-12);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(NWARN, 1);
    EXPECT_TRUE(listed(" **** MURV ERROR NO. 7 - EITHER A GROUP CODE OR DIAMETER AND THICKNESS MUST BE GIVEN FOR "
                       "NONSTR     1-   2."));
    EXPECT_TRUE(listed(" **** MURV WARNING NO. 3 - ADDITIONAL LOAD CARRYING SEGMENT DATA ENTERED ON NONSTR      1-    2 "
                       "HAS NOT BEEN PROCESSED."));
    // Created groups without a base group carry no "#".
    EXPECT_TRUE(listed(std::string(19, ' ') + "   1    *** " + "   0.2540   0.0127   0.60   1.00   0.0     0.000     "
                                                                "0.000"));
}

// ---------------------------------------------------------------- limits

TEST_F(ClientCardsTest, TableLimitsAreReportedOnce) {
    // Nodes, elements and geometries at their limits; limits of five digits show as
    // four asterisks.
    MODCON.NNODE = MODCON.MALNN;
    // The node table counts as full, yet the member cards below need joints 1 and 2. Naming the
    // first two entries keeps undefined-joint errors out of the count.
    NODTAB.NODNO(1) = 1;
    NODTAB.NODNO(2) = 2;
    MODCON.MAXE = MODCON.MALEN;
    MODCON.NGEOM = MODCON.MALGN;
    // At least two cards run into each of these limits, so a message given per card instead of per
    // run would show up in the counts.
    std::vector<std::string> cards = {joint("101", "1.00"), joint("102", "2.00"), grup("A01", "36.00", "1.000", "1"),
                                      grup("A02", "36.00", "1.000", "1"), member("1", "2", "A01"),
                                      member("1", "2", "A02"), nonstr({.a = "1", .b = "2", .code = "A01"})};
    // 1002 SECT cards against room for 1000, and 502 SMEM cards against 500: two too many of each.
    for (int k = 1; k <= 1002; ++k) cards.push_back(sect("S" + std::to_string(k), "TUB", "1.00"));
    for (int k = 1; k <= 502; ++k) cards.push_back(smem(std::to_string(k), "1.0", "0.7", "1.0"));
    run(cards);
    EXPECT_EQ(MODCON.NNODE, MODCON.MALNN);
    EXPECT_EQ(MODCON.MAXE, MODCON.MALEN);
    EXPECT_EQ(MODCON.NGEOM, MODCON.MALGN);
    EXPECT_EQ(CLICRD.NSECT, 1000);
    EXPECT_EQ(CLICRD.NSMEM, 500);
    EXPECT_EQ(STRDAT.IGRPOV, 1);
    // One each for joints, elements, geometries, sections and SMEM rows. The surplus cards after
    // the first of a kind add nothing.
    EXPECT_EQ(IOUNIT.NERROR, 5);
    EXPECT_EQ(occurrences(" **** MURV ERROR NO. 8 - MORE JOINT CARDS ENTERED THAN ALLOWED (****)."), 1);
    EXPECT_EQ(occurrences(" **** MURV ERROR NO. 10 - MORE MEMBER AND NONSTR CARDS ENTERED THAN ALLOWED (****)."), 1);
    EXPECT_EQ(occurrences(" **** MURV ERROR NO. 11 - MORE GEOM CARDS ENTERED THAN ALLOWED (****).  NOTE THAT EXTRA "
                          "GEOM CARDS MUST BE CREATED"),
              1);
    EXPECT_TRUE(listed(std::string(26, ' ') +
                       "WHEN THE FLOOD CODE OR EFFECTIVE DIAMETER ON THE GRUP CARD IS OVERRIDDEN ON THE MEMBER OR "
                       "NONSTR CARDS."));
    EXPECT_EQ(occurrences(" **** MURV ERROR NO. 3 - MORE SECT CARDS ENTERED THAN ALLOWED (1000)."), 1);
    EXPECT_EQ(occurrences(" **** MURV ERROR NO. 4 - MORE SMEM CARDS ENTERED THAN ALLOWED ( 500)."), 1);
    // With more groups than the geometry table can take, the correspondence table is left out of
    // the listing.
    EXPECT_EQ(occurrences("C O R R E S P O N D E N C E"), 0);
}

TEST_F(ClientCardsTest, FullGroupTableReportsOnceAndNoGeometryOverflow) {
    MODCON.NGEOM = MODCON.MALGN;
    node(1, 0.0);
    node(2, 10.0);
    std::vector<std::string> cards;
    // Turns k into three base-36 digits, so that 1 is "001", 36 is "010" and 2002 is "1JM". The
    // codes have to differ, because the same code on two cards in a row would bring message 6
    // instead of filling the table.
    auto code = [](int k) {
        const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        return std::string{digits[k / 1296 % 36], digits[k / 36 % 36], digits[k % 36]};
    };
    for (int k = 1; k <= 2002; ++k) cards.push_back(grup(code(k), "36.00", "1.000", "1"));
    cards.push_back(member("1", "2", code(1), "40.00"));  // an override finds the table full
    run(cards);
    EXPECT_EQ(STRDAT.NGRUP, 2000);
    EXPECT_EQ(STRDAT.NGRUPC, 2000);
    EXPECT_EQ(STRDAT.IGRPOV, 1);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    // Two surplus cards and the override all find the table full, yet there is a single message.
    // The full geometry table gets none, as the group overflow has already been reported.
    EXPECT_EQ(occurrences(" **** MURV ERROR NO. 2 - MORE GRUP CARDS ENTERED THAN ALOWED (2000)."), 1);
    EXPECT_EQ(occurrences("MURV ERROR NO. 11"), 0);
    // The override cannot get a group of its own, so the member keeps group 1. Its word is the
    // count before the reader plus 1, which is past the geometry limit, while NGEOM itself does
    // not move.
    EXPECT_EQ(ELMTAB.ELEM(5, 1), MODCON.MALGN + 1);  // the base group's word
    EXPECT_EQ(MODCON.NGEOM, MODCON.MALGN);
}

// ---------------------------------------------------------------- messages

TEST_F(ClientCardsTest, MessageLayoutAndCounts) {
    // Two errors, an error number with no text, a warning and a warning number with no text. The
    // two unknown numbers print a line with one blank and no message, but they are still counted.
    MURMSG(9, 7, 101, 102);
    MURMSG(11, 20000);
    MURMSG(20);
    MURMSG(33, 101, 102);
    MURMSG(40);
    const std::vector<std::string> expected = {
        " ", "", "",
        " **** MURV ERROR NO. 9 - JOINT     7 FOR MEMBER OR NONSTR   101- 102 IS NOT DEFINED.",
        " ", "", "",
        " **** MURV ERROR NO. 11 - MORE GEOM CARDS ENTERED THAN ALLOWED (****).  NOTE THAT EXTRA GEOM CARDS MUST BE "
        "CREATED",
        std::string(26, ' ') +
            "WHEN THE FLOOD CODE OR EFFECTIVE DIAMETER ON THE GRUP CARD IS OVERRIDDEN ON THE MEMBER OR NONSTR CARDS.",
        " ",
        " ", "", "",
        " **** MURV WARNING NO. 3 - ADDITIONAL LOAD CARRYING SEGMENT DATA ENTERED ON NONSTR    101-  102 HAS NOT BEEN "
        "PROCESSED.",
        " ",
    };
    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(IOUNIT.NERROR, 2);
    EXPECT_EQ(NWARN, 2);  // warning 3 and the unknown number
    // Comes from number 20, which lies in the error range and has no text. It counts as fatal,
    // where the unknown warning number 40 adds a plain warning.
    EXPECT_EQ(IOUNIT.NFATAL, 1);
}

// ---------------------------------------------------------------- option flag and trace

TEST_F(ClientCardsTest, WithoutTheFlagOnlyTheTraceLines) {
    // Tracing is then switched on for the reader by name. Its start lines come before the test of
    // the option flag, so they appear although the cards are not read.
    JOBCOM.IOPT(kClientOption) = 0;
    JOBCOM.IOPT(opt::TRCE) = 1;
    TRCLST.NTRACE = 1;
    TRCLST.TRCNAM(1) = "RDMURV";
    TRCLST.ITRPAR(1, 1) = 0;
    run({joint("101", "1.00"), grup("A01", "36.00", "1.000", "1")});
    EXPECT_EQ(MODCON.NNODE, 0);
    // Not even the default material is made, in contrast to a run with the flag set and no cards
    // at all.
    EXPECT_EQ(MODCON.NMAT, 0);
    EXPECT_TRUE(listing().empty());
    const std::vector<std::string> expected = {"1STARTING RDMURV ROUTINE", "", " IOPT(18)=    0"};
    EXPECT_EQ(debug(), expected);

    // Without a trace entry nothing at all.
    reset();
    // The reset has set the flag to 1 again, so it has to be cleared a second time; the trace
    // entry is gone.
    JOBCOM.IOPT(kClientOption) = 0;
    run({joint("101", "1.00")});
    EXPECT_TRUE(debug().empty());
    EXPECT_TRUE(listing().empty());
}

TEST_F(ClientCardsTest, TraceDiagnostics) {
    JOBCOM.NUNITS = 1;
    JOBCOM.IOPT(opt::TRC1) = 1;
    run({
        joint("1", ""), joint("2", "10.00"),
        grup("A01", "36.00", "1.000", "1"),
        member("1", "2", "A01", "40.00"),
        nonstr({.a = "2", .b = "1", .code = "A01"}),
    });
    // A "1" or "0" in the first column is Fortran carriage control, for a new page or an extra
    // empty line. Nodes and elements are traced as they are stored, materials and geometries
    // together at the end. A beam line has user joint numbers, then node indices, then material,
    // geometry and type: the member takes geometry 2 made by its override, the NONSTR geometry 1.
    const std::vector<std::string> expected = {
        "0STARTING RDMURV DIAGNOSTICS",
        "0      NODE     JOINT     XYZ COORDINATES",
        fmt("%10d%10d     %15.4f%15.4f%15.4f", 1, 1, 0.0, 0.0, 0.0),
        fmt("%10d%10d     %15.4f%15.4f%15.4f", 2, 2, 10.0, 0.0, 0.0),
        "0      BEAM      JT-1      JT-2    NODE-1    NODE-2      MATL      GEOM      TYPE",
        fmt("%10d%10d%10d%10d%10d%10d%10d%10d", 1, 1, 2, 1, 2, 1, 2, 4),
        "0      BEAM      JT-1      JT-2    NODE-1    NODE-2      MATL      GEOM      TYPE",
        fmt("%10d%10d%10d%10d%10d%10d%10d%10d", 2, 2, 1, 2, 1, 1, 1, 4),
        "0      MATL        ID   DENSITY",
        "         1        -1     15.22",
        "0      GEOM        ID      GRUP      TYPE   DIA(FT)   THK(FT)     FLOOD  OFFSET-1  OFFSET-2        CD        CA",
        "         1         1      A01          4   3.00000   0.08333   0.00000   0.00000   0.00000   0.60000   1.00000",
        "         2         2      A01*         4   3.00000   0.08333   0.00000   0.00000   0.00000   0.66667   1.23457",
    };
    EXPECT_EQ(debug(), expected);
}

}  // namespace
}  // namespace osk
