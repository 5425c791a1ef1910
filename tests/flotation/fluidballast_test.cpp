// The fluid-ballast report of the flotation analysis: compartments and
// free-flooding tubes per structure and flood sequence, the end-cut and
// eccentricity rules, the masses (pi/4 (D - 2t)^2 L density, worked out below),
// a new page every 40 lines, nothing under option NODL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flooding/fldtables.h"
#include "flooding/tubewater.h"
#include "flot_fixture.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "../flooding/offset_cases.h"
#include "loads/elmwrk.h"
#include "loads/tubimm.h"

namespace osk {
namespace {

const std::string kTitle = "* * * * P R O P E R T I E S   O F   F L U I D - B A L L A S T   E L E M E N T S * * * *";
const std::string kDashes(128, '-');

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class FluidBallastTest : public flottest::FlotFixture {
protected:
    // Nodes 1 (0, 0, -10), 2 (10, 0, -10), 3 (22, 0, -10), 4 (0, 5, -10), 5 (10, 5, -10).
    // Geometry 1: D 1.0, t 0.05, end cuts 1.0 and 1.5; geometry 2: the same
    // tube with cuts 7 and 6; material 1 of density 1000.
    // Element 1 (structure 1, nodes 1-2) and 2 (structure 2, nodes 4-5): model tubes.
    void model() {
        const double xyz[5][3] = {{0, 0, -10}, {10, 0, -10}, {22, 0, -10}, {0, 5, -10}, {10, 5, -10}};
        MODCON.NNODE = 5;
        for (int n = 1; n <= 5; ++n) {
            NODTAB.NODNO(n) = n;
            NODTAB.X(n) = xyz[n - 1][0];
            NODTAB.Y(n) = xyz[n - 1][1];
            NODTAB.Z(n) = xyz[n - 1][2];
        }
        MODCON.NGEOM = 2;
        const double cuts[2][2] = {{1.0, 1.5}, {7.0, 6.0}};
        for (int g = 1; g <= 2; ++g) {
            GEOTAB.GEONO(g) = g;
            GEOTAB.GEOTYP(g) = model::kTUBE;
            GEOTAB.P(1, g) = 1.0;
            GEOTAB.P(2, g) = sp(0.05);
            GEOTAB.P(4, g) = cuts[g - 1][0];
            GEOTAB.P(5, g) = cuts[g - 1][1];
        }
        MODCON.NMAT = 1;
        MATTAB.MATNO(1) = 1;
        MATTAB.MATP1(1) = 1000.0;
        STRDAT.NSTRUC = 2;
        STRDAT.NELS(1) = 1;
        STRDAT.NELS(2) = 1;
        STRDAT.NELTOT = 2;
        element(1, 1, 2, 0, 1, model::kTUBE);
        element(2, 4, 5, 0, 1, model::kTUBE);
        MODCON.MAXE = 2;
        FLDTAB.IELFL1 = 3;
    }
    static void element(int e, int n1, int n2, int k, int geometry, int type) {
        ELMTAB.ELEM(1, e) = n1;
        ELMTAB.ELEM(2, e) = n2;
        ELMTAB.ELEM(3, e) = k;
        ELMTAB.ELEM(4, e) = 1;
        ELMTAB.ELEM(5, e) = geometry;
        ELMTAB.ELEM(6, e) = type;
    }
    // Member k of structure s in sequence q: a compartment element after the others.
    static void compartment(int k, int s, int q, int n1, int n2, int geometry, int type, double percent) {
        const int e = ++MODCON.MAXE;
        element(e, n1, n2, k, geometry, type);
        ICFPAR(9, k) = s;
        ICFPAR(10, k) = q;
        FLTPFL(k) = percent;
    }
    static void freeFlooding(int q, int e, int state) {
        const int i = ++FREFLD.COUNT(q);
        FREFLD.ENTRY(q)(1, i) = e;
        FREFLD.ENTRY(q)(2, i) = state;
    }
    // The body of the report: the element lines and the rules that close the
    // sequences (not the rule under each column heading).
    std::vector<std::string> body() {
        std::vector<std::string> out;
        bool underHeading = false;
        for (const std::string& l : listing()) {
            if (l.rfind("NUMB NUMB  CODE", 0) == 0) {
                underHeading = true;
                continue;
            }
            if (trimmed(l) == kDashes) {
                if (!underHeading) out.push_back(kDashes);
            } else if (l.size() > 15 && l.substr(11, 4) == "TUBE") {
                out.push_back(trimmed(l));
            }
            underHeading = false;
        }
        return out;
    }
};

// Three sequences: sequence 1 a control-flooded compartment of structure 1 at 30
// per cent and an open free-flooding tube of structure 1; sequence 2 an entrapped
// compartment of structure 1 whose cuts (7 + 6) pass its length 12, and a closed
// free-flooding tube of structure 2; sequence 3 nothing.
//   compartment 3: cut ends (1, 0, -10) and (8.5, 0, -10), L 7.5, inner D 0.9:
//     maximum pi/4 x 0.81 x 7.5 x 1000 = 4771.3, at 30 % 1431.4;
//   compartment 4: no cuts, L 12: pi/4 x 0.81 x 12 x 1000 = 7634.1;
//   free tubes 1 and 2: L 7.5 with the water density 1025.64: 4893.6.
TEST_F(FluidBallastTest, CompartmentsAndFreeFloodingTubesPerStructureAndSequence) {
    model();
    NOFSEQ = 3;
    compartment(1, 1, 1, 1, 2, 1, model::kTUBE, 30.0);
    compartment(2, 1, 2, 2, 3, 2, model::kETUB, 50.0);
    buildFloodGroups(2);
    freeFlooding(1, 1, 1);
    freeFlooding(2, 2, 0);
    PRFBAL();
    const std::vector<std::string> expected = {
        "   1    3  TUBE     1.00     0.00   -10.00     8.50     0.00   -10.00  0.90  1.00  1.50   7.50 1000.00 30.0"
        "  1.431E+03 4.771E+03",
        "        1  TUBE     1.00     0.00   -10.00     8.50     0.00   -10.00  0.90  1.00  1.50   7.50 1025.64"
        "     OPEN  F/F   4.894E+03",
        kDashes,
        "   2    4  TUBE    10.00     0.00   -10.00    22.00     0.00   -10.00  0.90  0.00  0.00  12.00 1000.00 50.0"
        "ENTRAPPED   7.634E+03",
        kDashes,
        "   2    2  TUBE     1.00     5.00   -10.00     8.50     5.00   -10.00  0.90  1.00  1.50   7.50 1025.64"
        "     CLOSE F/F   4.894E+03",
        kDashes,
    };
    EXPECT_EQ(body(), expected);
    EXPECT_EQ(count(kTitle), 1);
}

// Under an odd ECCENT word the tubes of structure 1 take the eccentric ends and
// lengths (no eccentricity data: the node positions, cuts 0, full length 10,
// 30 % of pi/4 x 0.81 x 10 x 1000 = 6361.7); the free-flooding tube of structure 2
// is not cut either, as the loads do not cut it: pi/4 x 0.81 x 10 x 1025.64 =
// 6524.8 (it was shown cut to 7.5, 4.894E+03).
TEST_F(FluidBallastTest, EccentricStructureOneShowsItsEccentricEnds) {
    model();
    JOBCOM.IECCNT = -1;
    compartment(1, 1, 1, 1, 2, 1, model::kTUBE, 30.0);
    buildFloodGroups(1);
    freeFlooding(1, 2, 1);
    PRFBAL();
    const std::vector<std::string> expected = {
        "   1    3  TUBE     0.00     0.00   -10.00    10.00     0.00   -10.00  0.90  0.00  0.00  10.00 1000.00 30.0"
        "  1.909E+03 6.362E+03",
        kDashes,
        "   1    2  TUBE     0.00     5.00   -10.00    10.00     5.00   -10.00  0.90  0.00  0.00  10.00 1025.64"
        "     OPEN  F/F   6.525E+03",
        kDashes,
    };
    EXPECT_EQ(body(), expected);
}

// Each line shows the stretch the analysis floods, the offsets counted once (the
// settings of offset_cases.h).  The two tubes of the model (element 1 of structure
// 1 along X at Y 0, element 2 of structure 2 at Y 5, both 10 long, cuts 1.0 and
// 1.5) are free-flooding tubes of sequence 1, and a compartment at 100 per cent
// lies on each (elements 3 and 4).
//  - without ECCENT every line is cut: X 1 to 8.5, L 7.5;
//  - under ECCENT the free-flooding tubes never are (the loads' member record):
//    their nodes and L 10, or element 1's eccentric ends X 0.5 to 9.75 and L 9.25
//    with the cuts E1 and E2 (-E2 in a converted model); before, a free-flooding
//    tube of structure 2 was cut to 7.5, and in a converted model element 1 was
//    cut once more by its offsets (L 9.25 - 0.5 - 0.25 = 8.5);
//  - under ECCENT the compartments, whose elements have no eccentricities, keep
//    their full length without a conversion (before, structure 2's was cut to
//    7.5) and take the cuts, their tubes' offsets, with one.
// The maximum mass is pi/4 x 0.9^2 x L x density (1000 for the compartments, the
// water's 1025.64 for the free-flooding tubes); each L is the one that CONFLD's
// tube (memberTube) or the loads' member record (memberRecord) has.
TEST_F(FluidBallastTest, EveryLineShowsTheStretchTheAnalysisFloods) {
    using namespace offsetcases;
    struct Lines {
        Stretch compartment1, free1, compartment2, free2;
    };
    const Lines want[kSettingCount] = {{kCut, kCut, kCut, kCut},
                                       {kFull, kFull, kFull, kFull},
                                       {kFull, kOwn, kFull, kFull},
                                       {kCut, kOwnConverted, kCut, kFull},
                                       {kCut, kFull, kCut, kFull}};
    const double pi = static_cast<double>(3.141592f);
    for (int c = 0; c < kSettingCount; ++c) {
        SCOPED_TRACE(kSettings[c].name);
        fresh();
        model();
        MODCON.RHOW = 1025.64;
        apply(kSettings[c]);
        NOFSEQ = 1;
        compartment(1, 1, 1, 1, 2, 1, model::kTUBE, 100.0);
        compartment(2, 2, 1, 4, 5, 1, model::kTUBE, 100.0);
        buildFloodGroups(2);
        freeFlooding(1, 1, 1);
        freeFlooding(1, 2, 1);
        PRFBAL();
        const std::vector<std::string> lines = body();
        ASSERT_EQ(lines.size(), 6u);  // per structure two lines and the closing rule
        const struct {
            const std::string& line;
            int element, structure;
            const Stretch& want;
            bool compartment;
        } rows[] = {{lines[0], 3, 1, want[c].compartment1, true},
                    {lines[1], 1, 1, want[c].free1, false},
                    {lines[3], 4, 2, want[c].compartment2, true},
                    {lines[4], 2, 2, want[c].free2, false}};
        for (const auto& r : rows) {
            SCOPED_TRACE(r.line);
            ASSERT_GE(r.line.size(), 128u);
            auto field = [&](std::size_t at, std::size_t width) { return std::stod(r.line.substr(at, width)); };
            EXPECT_EQ(field(15, 9), r.want.x1);
            EXPECT_EQ(field(24, 9), r.structure == 1 ? 0.0 : 5.0);
            EXPECT_EQ(field(42, 9), r.want.x2);
            EXPECT_EQ(field(75, 6), r.want.cut1);
            EXPECT_EQ(field(81, 6), r.want.cut2);
            EXPECT_EQ(field(87, 7), r.want.length);
            const double density = r.compartment ? 1000.0 : 1025.64;
            char maximum[16];
            std::snprintf(maximum, sizeof maximum, "%10.3E", pi / 4.0 * 0.81 * r.want.length * density);
            EXPECT_EQ(r.line.substr(118), maximum);
            // The length the analysis takes for the element.
            double analysis = 0.0;
            if (r.compartment) {
                flood::MemberTube tube;
                ASSERT_TRUE(flood::memberTube(r.structure, r.element, tube));
                analysis = tube.length;
            } else {
                ASSERT_TRUE(memberRecord(r.structure, r.element, 0, 1));
                analysis = ELMWRK.COUT(12);
            }
            EXPECT_NEAR(analysis, r.want.length, 1e-9);
        }
    }
}

// 45 compartments in one sequence: a page with the title before the first and
// after 40 lines; the first line of each page carries the sequence number.
TEST_F(FluidBallastTest, NewPageEveryFortyLines) {
    model();
    for (int k = 1; k <= 45; ++k) compartment(k, 1, 1, 1, 2, 1, model::kTUBE, 30.0);
    buildFloodGroups(45);
    PRFBAL();
    EXPECT_EQ(count(kTitle), 2);
    const auto lines = body();
    ASSERT_EQ(lines.size(), 46u);  // elements 3-47 and the closing rule
    EXPECT_EQ(lines[0].substr(0, 9), "   1    3");
    EXPECT_EQ(lines[1].substr(0, 9), "        4");
    EXPECT_EQ(lines[39].substr(0, 9), "       42");
    EXPECT_EQ(lines[40].substr(0, 9), "   1   43");
    EXPECT_EQ(lines[44].substr(0, 9), "       47");
    EXPECT_EQ(lines[45], kDashes);
}

// A free-flooding tube that is not structure 1's is listed under structure 2,
// after structure 2's compartments of the sequence; structure 3 lists none.
TEST_F(FluidBallastTest, FreeFloodingTubesOutsideStructureOneGoUnderStructureTwo) {
    model();
    STRDAT.NSTRUC = 3;
    STRDAT.NELS(3) = 1;
    STRDAT.NELTOT = 3;
    element(3, 4, 5, 0, 1, model::kTUBE);
    MODCON.MAXE = 3;
    FLDTAB.IELFL1 = 4;
    compartment(1, 2, 1, 1, 2, 1, model::kTUBE, 30.0);
    compartment(2, 3, 1, 1, 2, 1, model::kTUBE, 30.0);
    buildFloodGroups(2);
    freeFlooding(1, 3, 0);
    PRFBAL();
    std::vector<std::string> numbers;
    for (const std::string& l : body()) numbers.push_back(l.substr(0, 9));
    EXPECT_EQ(numbers, (std::vector<std::string>{"   1    4", "        3", kDashes.substr(0, 9), "   1    5",
                                                 kDashes.substr(0, 9)}));
}

TEST_F(FluidBallastTest, NodlPrintsNothing) {
    model();
    compartment(1, 1, 1, 1, 2, 1, model::kTUBE, 30.0);
    buildFloodGroups(1);
    JOBCOM.IOPT(opt::NODL) = 1;
    PRFBAL();
    EXPECT_TRUE(listing().empty());
}

}  // namespace
}  // namespace osk
