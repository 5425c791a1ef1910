// Model reports: the data lines of the four PRMODL reports (expected lines
// written by gfortran with the same edit descriptors) and the PRTOPO pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "decks_fixture.h"
#include "jobcontrol/pagehead.h"
#include "model/reports.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

// Fills the shared model tables with a small hand-made model, runs the report printers, and
// compares the captured listing with literal text. The helpers append nodes, geometries and
// elements by raising the shared counters, so the order of the calls fixes each entry's table
// position, and elements refer to those positions rather than to the printed numbers. The tests
// then switch reports on through JOBCOM.IOPT and read the listing back, either as whole lines
// below a dashed rule or as fragments of the full text.
class ReportsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        PAGHDR();  // the first call of a run prints nothing
        node(10, 1.5, -2.25, 100.0);
        node(20, 0.0, 0.0, 0.0);
        node(30, 1.0, 1.0, 1.0);
        node(0, 5.0, 5.0, 5.0);  // generated barge node
        MATTAB.MATNO(1) = 3;
        MATTAB.MATP1(1) = 7850.0;
        MATTAB.MATP2(1) = 1.2;
        MODCON.NMAT = 1;
        geometry(7, model::kTUBE, {1.5, 0.05, 0.0, 0.1, 0.2, sp(0.7), 1.0});
        geometry(8, model::kVTUB, {1.2, 0.04, 0.3, 3.5, 0.2, 2.5, 0.0});
        // The second index is the table position, so these two values belong to geometry 8, the
        // second one added. They appear as 1.5000E-01 and 2.5000E-01 at the end of its row.
        GEOTAB.GEOX(1, 2) = 0.15;
        GEOTAB.GEOX(2, 2) = 0.25;
        geometry(9, model::kPMAS, {1000.0, 2.0, 3.0, 4.0, 5.0, 6.0, 0.0});
        geometry(11, model::kBEAM, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0});
        geometry(0, model::kTRAP, {0.0, 0.0, 0.0, 0.0, 0.0, 1.5, 1.0});
        STRDAT.NSTRUC = 1;
        element(101, model::kTUBE, {1, 2, 0, 1, 1});
        element(102, model::kTUBE, {1, 2, 0, 0, 1});  // material missing: not listed
        // element() does not advance this count, so it is set by hand. It marks positions 1 and 2
        // as the structural members; PRTOPO lists what comes after them.
        STRDAT.NELST = 2;
    }
    void node(int number, double x, double y, double z) {
        const int i = ++MODCON.NNODE;
        NODTAB.NODNO(i) = number;
        NODTAB.X(i) = x;
        NODTAB.Y(i) = y;
        NODTAB.Z(i) = z;
    }
    void geometry(int number, int type, std::initializer_list<double> p) {
        // The counter is raised first because the tables are 1-based. Values fill P from row 1
        // upwards, and rows without a value are left as they were.
        const int g = ++MODCON.NGEOM;
        GEOTAB.GEONO(g) = number;
        GEOTAB.GEOTYP(g) = type;
        int k = 1;
        for (double v : p) GEOTAB.P(k++, g) = v;
    }
    // Words 1 to 3 are node positions, word 4 the material position and word 5 the geometry
    // position; word 6 takes the type. Element 101 with {1, 2, 0, 1, 1} therefore prints nodes 10
    // and 20, material 3 and geometry 7.
    void element(int number, int type, std::initializer_list<int> words, int structure = 1) {
        const int e = ++MODCON.MAXE;
        int k = 1;
        for (int w : words) ELMTAB.ELEM(k++, e) = w;
        ELMTAB.ELEM(6, e) = type;
        ELMTAB.ELEMNO(e) = number;
        ++STRDAT.NELS(structure);
    }
    // Lines of the listing that hold data (no heading text).
    std::vector<std::string> linesAfter(const std::string& marker, std::size_t count) {
        const auto lines = listing();
        // The whole line after its leading blanks must equal the marker, so a rule of 45 dashes is
        // not mistaken for the longer rules of the other reports. The first match wins, and a
        // missing marker gives an empty result.
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) {
                                   const std::size_t at = l.find_first_not_of(' ');
                                   return at != std::string::npos && l.compare(at, std::string::npos, marker) == 0;
                               });
        std::vector<std::string> out;
        if (it == lines.end()) return out;
        for (++it; it != lines.end() && out.size() < count; ++it) out.push_back(*it);
        return out;
    }
};

TEST_F(ReportsTest, FourModelReports) {
    for (int k : {8, 9, 10, 11}) JOBCOM.IOPT(k) = 1;
    PRMODL();
    const std::string text = listingText();
    for (const char* title : {"C O O R D I N A T E    D A T A", "E L E M E N T    T O P O L O G Y",
                              "M A T E R I A L    P R O P E R T I E S", "G E O M E T R I C    P R O P E R T"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
    const std::string rule45 = std::string(45, '-');
    EXPECT_EQ(linesAfter(rule45, 4),
              (std::vector<std::string>{" ",
                  "                                          1      10      1.500    -2.250   100.000",
                  "                                          2      20      0.000     0.000     0.000",
                  "                                          3      30      1.000     1.000     1.000"}));
    EXPECT_EQ(linesAfter(std::string(69, '-'), 2),
              (std::vector<std::string>{
                  " ", "                         1           101      TUBE        10        20         3         7"}));
    EXPECT_EQ(linesAfter(std::string(35, '-'), 2),
              (std::vector<std::string>{" ",
                                        "                                                     3       7850.000          1.200"}));
    // In the tube row the last two figures are P(7) and then P(6), 1.00 before 0.70, while the
    // sixth property column shows 0.000. The VTUB row prints its own P(6), 2.500, in that column.
    EXPECT_EQ(linesAfter(std::string(130, '-'), 4),
              (std::vector<std::string>{" ",
                  "     1      7     TUBE   1.500       0.050000    0.000       0.100       0.200       0.000        "
                  "0.0000000   0.0000000  1.00  0.70",
                  "     2      8     VTUB   1.200       0.040000    0.300       3.500       0.200       2.500       "
                  "1.5000E-01  2.5000E-01",
                  "     3      9     PMAS   1.0000E+03  2.0000E+00  3.0000E+00  4.0000E+00  5.0000E+00  6.0000E+00     "
                  "                     0.00  0.00"}));
}

TEST_F(ReportsTest, OptionsSelectTheReports) {
    PRMODL();
    PRTOPO();
    EXPECT_TRUE(listing().empty());
    // Both elements lie within NELST = 2, so even with the option on PRTOPO has nothing to list.
    JOBCOM.IOPT(9) = 1;
    PRTOPO();  // structural members only: nothing
    EXPECT_TRUE(listing().empty());
}

TEST_F(ReportsTest, TopologyOfFurtherElementsPagesAfter41Lines) {
    JOBCOM.IOPT(9) = 1;
    element(201, model::kSPHE, {3, 0, 0, 1, 1});
    element(202, model::kTRIA, {1, 4, 2, 0, 5});  // generated node: not listed
    element(203, model::kPBOY, {2, 0, 0, -4, 0});  // a material word below 1 is shown as it stands
    STRDAT.NSTRUC = 2;
    // These take positions 6 to 50, since two elements come from SetUp and three from the lines
    // above.
    for (int k = 1; k <= 45; ++k) element(300 + k, model::kTRAP, {1, 2, 3, 0, 1}, 2);
    STRDAT.NELS(1) = 5;
    PRTOPO();
    const auto lines = listing();
    int pages = 0;
    int dataLines = 0;
    std::vector<int> perPage;
    for (const auto& l : lines) {
        // A form feed in the first column starts a new page. perPage needs one before the first
        // TRAP line, because back() requires an entry.
        if (!l.empty() && l[0] == '\f') {
            ++pages;
            perPage.push_back(0);
        } else if (l.size() > 40 && l.compare(36, 4, "TRAP") == 0) {
            ++perPage.back();
            ++dataLines;
        }
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(dataLines, 45);
    // The first page holds the additional elements of structure 1 and so no TRAP line; the 45 of
    // structure 2 split into 41 and 4.
    EXPECT_EQ(perPage, (std::vector<int>{0, 41, 4}));
    const std::string text = listingText();
    EXPECT_NE(text.find("* * * * A D D I T I O N A L    E L E M E N T S * * * *"), std::string::npos);
    EXPECT_NE(text.find("* * * * S T R U C T U R E    N U M B E R    2 * * * *"), std::string::npos);
    // The leading 3 is the table position, not a running count of printed lines: the skipped
    // element 202 holds position 4, so 203 is shown with 5.
    EXPECT_NE(text.find("\n                      3     201     SPHE          30         0         0           3            7\n"),
              std::string::npos);
    EXPECT_EQ(text.find("     202     TRIA"), std::string::npos);
    EXPECT_NE(text.find("\n                      5     203     PBOY          20         0         0          -4            0\n"),
              std::string::npos);
    EXPECT_NE(text.find("                      6     301     TRAP          10        20        30           0            7\n"),
              std::string::npos) << text;
}

}  // namespace
}  // namespace osk
