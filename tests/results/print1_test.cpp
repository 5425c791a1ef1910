// The per-step printed results: the time-history record, the listing block of
// each structure with its page rule, the rocker, node and line-force lines, the
// gates of the print steps and stages, and the copy into the history store.
// The launch state is set by hand; the expected lines are the listing's own text
// with the numbers worked out in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../launch/launch_fixture.h"
#include "flooding/fldtables.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "loads/cables.h"
#include "loads/strforces.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "launch/resultsentries.h"
#include "results/thist.h"
#include "results/vtflaunch.h"

namespace osk {
namespace {

const double kDeg = sp(57.29578);
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string zerosF() { return "     0.0000       0.0000       0.0000         0.0000       0.0000       0.0000"; }

class Print1Test : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        modeltest::ModelFixture::SetUp();
        PAGHDR();  // the first call only sets up
        JOBCOM.TITLE = "THREE STEP LAUNCH";
        JOBCOM.IPROG = 1;
        STRDAT.NSTRUC = 2;
        STRDAT.SMASS(1) = 1000.0;
        STRDAT.SMASS(2) = 2000.0;
        MODCON.WDEPTH = 30.0;
        TSTEP.NSTEPS = 10;
        PRTRES.NPLINE = 55;
        for (int s = 1; s <= 3; ++s)
            for (int i = 1; i <= 3; ++i) {
                STRDAT.CGST(i, s) = 0.0;
                TSTEP.TR(i, s, i) = 1.0;
            }
        // Jacket at (12.5, 0, -3.25) pitched 5 degrees, lead barge at (-5, 0, -2).
        STRDAT.POSN(1, 1) = 12.5;
        STRDAT.POSN(3, 1) = -3.25;
        STRDAT.POSN(5, 1) = 5.0 / kDeg;
        STRDAT.POSN(1, 2) = -5.0;
        STRDAT.POSN(3, 2) = -2.0;
        // Rocker: three pins of 0.1 rad each, turning at 0.05 rad.
        TRKDAT.NRPGIV = 3;
        for (int p = 1; p <= 3; ++p) ROCKER.RPST(3, p) = 0.1;
        RKRDAT.NROKIN = 2;
        LCONTC.ROKROT = 0.05;
    }
    // Switches k of structure s on, every other one off.
    static void only(int s, std::initializer_list<int> ks) {
        for (int k = 1; k <= 50; ++k) IOPR(k, s) = 0;
        for (int k : ks) IOPR(k, s) = 1;
    }
    static void step(int record, int stage = 0) {
        LCONTC.ISTEP = record;
        TSTEP.ITIME = record;
        TSTEP.STAGE = stage;
        for (int s = 1; s <= STRDAT.NSTRUC; ++s) PRINT1(s, 0.0, -20.5, record);
    }
    // The listing from the line before the first " JOB TITLE-" line.
    std::vector<std::string> block() {
        std::vector<std::string> all = listing(), out;
        bool in = false;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!in && i + 1 < all.size() && all[i + 1].rfind(" JOB TITLE-", 0) == 0) in = true;
            if (in) out.push_back(all[i]);
        }
        return out;
    }
    int count(const std::string& prefix) {
        int n = 0;
        for (const auto& l : listing()) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Starts the listing afresh.
    void freshListing() {
        rf::close(IOUNIT.LPRINT);
        std::remove(listingPath().c_str());
        ASSERT_EQ(rf::open(IOUNIT.LPRINT, {.name = listingPath(), .status = rf::OpenStatus::Unknown}), rf::kOk);
    }
};

// A three-step launch: heading block, time line, F, E, Z and RY lines, the
// rocker lines, node and line-force lines.
TEST_F(Print1Test, GoldenListingOfThreeSteps) {
    only(1, {1, 2, 3, 18, 26, 47, 50});
    only(2, {1, 31, 33});
    // One print node (user 101) one metre ahead of the jacket's centre.
    launchtest::addNodes({{101, 1.0, 0.0, 0.0}});
    TSTEP.PRNNOD(1) = 1;
    TSTEP.PRNSTR(1) = 1;
    // Two lines on the jacket's node: an elastic line to the fixed point
    // (13.5, 0, 10), unstretched 12 (length 13.25, extension 1.25), pulling
    // 3000 up; and a FORC line of 100 along X.
    CABTAB.NLCOMB(1) = 2;
    CABTAB.LFIRST(1) = 1;
    CABTAB.LTYPE(1) = kLineElastic;
    CABTAB.LTYPE(2) = kLineForce;
    for (int i = 1; i <= 2; ++i) {
        CABTAB.LREC(1, i) = 1;
        CABTAB.LREC(2, i) = 1;
    }
    CABTAB.LREAL(2, 1) = 12.0;
    CABTAB.LREAL(3, 1) = 13.5;
    CABTAB.LREAL(5, 1) = 10.0;
    CABTAB.HAWTEN(3, 1) = 3000.0;
    CABTAB.HAWTEN(1, 2) = 100.0;
    TSTEP.TIMNOW = 0.0;
    step(1);
    TSTEP.TIMNOW = 0.25;
    step(2);
    TSTEP.TIMNOW = 0.5;
    step(3);

    const std::string rule = " " + std::string(125, '-');
    const std::string g = blanks(22);
    const std::vector<std::string> expected = {
        " ",
        " JOB TITLE-THREE STEP LAUNCH" + blanks(43),
        rule,
        blanks(69) + "D E G R E E   O F   F R E E D O M         ",
        "   TIME  RECORD STRUC    POSITION,FORCES   ",
        "  (SECS) NUMBER NUMBER   AND MOMENTS AT             X            Y            Z              RX           RY           RZ      ",
        "                         CENTRE OF GRAVITY         SURGE        SWAY         HEAVE           ROLL         PITCH        YAW     ",
        rule,
        "",
        "    0.00    1      1  POSITION    -COG            12.5000       0.0000      -3.2500         0.0000       5.0000       0.0000",
        g + "VELOCITY    -COG        " + zerosF(),
        g + "ACCELERATION-COG        " + zerosF(),
        // -g m = -9.8100004 x 1000
        g + "GRAVITY                    0.0000E+00   0.0000E+00  -9.8100E+03     0.0000E+00   0.0000E+00   0.0000E+00",
        // depth 30 + lowest point -20.5
        g + "CLEARANCE FROM SEA BED  " + blanks(24) + "       9.5000",
        " ",
        g + "POSITION    -NODE   101     13.5000       0.0000      -3.2500",
        " ",
        g + "FORCE      - LINE     1    0.0000E+00   0.0000E+00   0.3000E+04 TENSION=  0.300E+04 EXTENSION=    1.2500",
        g + "FORCE      - LINE     2    0.1000E+03   0.0000E+00   0.0000E+00 TENSION=  0.100E+03",
        "",
        "    0.00    1      2  POSITION    -COG            -5.0000       0.0000      -2.0000         0.0000       0.0000       0.0000",
        // 0.05 rad = 2.8648 degrees
        g + "POSN OF ROCKER WRT BARGE" + blanks(52) + "       2.8648",
        g + "ACC  OF ROCKER WRT BARGE" + blanks(52) + "       0.0000",
        g + "ACTIVE  ROCKER:  1 OPENING",
        // 0.1 rad = 5.7296 degrees, three of them 17.1887
        g + "LIM ROT ROCKER   1" + blanks(58) + "       5.7296",
        g + "LIM ROT ALL ROCKERS     " + blanks(52) + "      17.1887",
    };
    const std::vector<std::string> got = block();
    ASSERT_GE(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i;
    // Steps 2 and 3 follow on the same page with their own time lines; the rocker
    // has not moved, so it still reads as opening.
    int pages = 0, t25 = 0, t50 = 0;
    for (const auto& l : got) {
        pages += l.rfind(" JOB TITLE-", 0) == 0 ? 1 : 0;
        t25 += l.rfind("    0.25    2      1  POSITION    -COG            12.5000", 0) == 0 ? 1 : 0;
        t50 += l.rfind("    0.50    3      2  POSITION    -COG            -5.0000", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(t25, 1);
    EXPECT_EQ(t50, 1);
    // 10 after the heading, then per step 5 series + 2 node + 3 line-force lines
    // for the jacket and 3 series lines for the barge.
    EXPECT_EQ(PRTRES.NPLINE, 10 + 3 * (5 + 2 + 3 + 3));
    EXPECT_EQ(PRTWRK.NPRSER(1), 5);
    EXPECT_EQ(PRTWRK.NPRSER(2), 3);
}

// What the time-history record holds for each structure.
TEST_F(Print1Test, TimeHistoryRecord) {
    BALTOT(1) = -500.0;
    BALTOT(2) = 40.0;
    BALTOT(3) = -70.0;
    BALTOT(4) = 99.0;
    FRCSUM.HSTF(3) = 1234.0;
    FRCSUM.HAWF(1) = 5.0;
    LCONTC.ROKVEL = 0.2;
    LCONTC.ROKACC = 0.3;
    LCONTC.ISTEP = 2;
    PRINT1(1, 4.0, -20.5, 2);
    auto& r = THRECB;
    EXPECT_DOUBLE_EQ(r.at(18, 3), -MODCON.GRAVTY * 1000.0);
    EXPECT_DOUBLE_EQ(r.at(26, 1), 30.0 - 20.5);
    for (int c = 1; c <= 6; ++c) {
        EXPECT_DOUBLE_EQ(r.at(21, c), c == 3 ? -500.0 : c == 4 ? 40.0 : c == 5 ? -70.0 : 0.0) << c;
        if (c != 3) {
            EXPECT_EQ(r.at(18, c), 0.0);
        }
        for (int k = 31; k <= 33; ++k)
            EXPECT_DOUBLE_EQ(r.at(k, c), c != 5 ? 0.0 : k == 31 ? 0.05 : k == 32 ? 0.2 : 0.3) << k << " " << c;
        if (c != 1) {
            EXPECT_EQ(r.at(26, c), 0.0);
        }
    }
    EXPECT_EQ(r.at(10, 3), 1234.0);
    EXPECT_EQ(r.at(20, 1), 5.0);
    EXPECT_EQ(r.at(1, 1), 12.5);
    // While the jacket rides on a pin the rocker with mass turns with it: the
    // jacket's relative pitch acceleration stands for the rocker's.
    RKRDAT.NROKIN = 1;
    RKRDAT.NCNPT = 1;
    JOBCOM.NRPIN = 2;
    TSTEP.RACC(5) = -0.7;
    PRINT1(2, 0.0, -1.0, 2);
    EXPECT_EQ(r.at(33, 5), -0.7);
    EXPECT_EQ(r.at(18, 3), -MODCON.GRAVTY * 2000.0);
    // Once the jacket has left the barge the rocker's own acceleration is recorded.
    RKRDAT.NCNPT = 0;
    PRINT1(2, 0.0, -1.0, 2);
    EXPECT_EQ(r.at(33, 5), 0.3);
}

// The jacket on the barge: its position relative to the operational pin and its
// total force moved from the pin to its centre of gravity.
TEST_F(Print1Test, JacketRelativeToPinAndTotalForce) {
    RKRDAT.NCNPT = 1;
    JOBCOM.NRPIN = 1;
    ROCKER.RPST(1, 1) = 1.5;  // pin height
    for (int i = 1; i <= 3; ++i) {
        TSTEP.DEFLT(i, i) = 1.0;
        LCONTC.RAJT(i, i) = 1.0;
        LCONTC.RABT(i, i) = 1.0;
    }
    TSTEP.RPIN(1) = 2.0;
    TSTEP.RPIN(3) = -1.0;
    LCONTC.XAJT(1) = 7.0;
    LCONTC.XAJT(3) = 1.0;
    // Force at the pin 100 down plus the barge's reaction 40 up: 60 down, moved
    // to the centre (12.5, 0, -3.25): moment (pin - centre) x F = (-10.5, 0, 2.25) x (0, 0, -60).
    EQNTRM.TOTFCP(3, 1) = -100.0;
    LCONTC.REACTF(3) = 40.0;
    LCONTC.ISTEP = 2;
    PRINT1(1, 0.0, 0.0, 2);
    auto& r = THRECB;
    EXPECT_DOUBLE_EQ(r.at(4, 1), 5.0);
    EXPECT_DOUBLE_EQ(r.at(4, 3), 2.0 - 1.5);
    EXPECT_DOUBLE_EQ(r.at(25, 3), -60.0);
    EXPECT_DOUBLE_EQ(r.at(25, 4), 0.0);
    EXPECT_DOUBLE_EQ(r.at(25, 5), -(-10.5) * -60.0);  // (r x F)_y = r_z F_x - r_x F_z
    // After separation the relative motions are zero.
    RKRDAT.NCNPT = 0;
    PRINT1(1, 0.0, 0.0, 2);
    for (int k = 4; k <= 9; ++k)
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(r.at(k, c), 0.0) << k;
}

// Until the first solution the start state marks the barge's reaction on the
// jacket as not computed yet (REACTF(3) of +-1.0E29): the total force of the
// jacket and of the lead barge is then their applied total alone, and the rocker
// pin reaction leaves the reaction out; a computed reaction is added as before.
TEST_F(Print1Test, MarkedReactionReadsAsZero) {
    RKRDAT.NCNPT = 1;
    JOBCOM.NRPIN = 1;
    ROCKER.RPST(1, 1) = 1.5;
    // Rocker-pin axes pitched 3 degrees, the pin at (2, 0, -1).
    const double a = 3.0 / kDeg, c = std::cos(a), sn = std::sin(a);
    const double deflt[3][3] = {{c, 0.0, -sn}, {0.0, 1.0, 0.0}, {sn, 0.0, c}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) TSTEP.DEFLT(i, j) = deflt[i - 1][j - 1];
    const double pin[3] = {2.0, 0.0, -1.0};
    for (int i = 1; i <= 3; ++i) TSTEP.RPIN(i) = pin[i - 1];
    // Applied totals at the centres of gravity in fixed axes, given to PRINT1 as
    // the equations hold them: at the pin in pin axes, f' = D f and
    // m' = D (m - (pin - cg) x f).
    const double applied[2][6] = {{300.0, -20.0, -8.1e6, 4.0e3, -2.5e5, 60.0},
                                  {-7.5e5, -100.0, 1.1e7, 690.0, 8.1e7, -1.5e4}};
    for (int s = 1; s <= 2; ++s) {
        const double* f = applied[s - 1];
        const double r[3] = {pin[0] - STRDAT.POSN(1, s), pin[1] - STRDAT.POSN(2, s), pin[2] - STRDAT.POSN(3, s)};
        const double m[3] = {f[3] - (r[1] * f[2] - r[2] * f[1]), f[4] - (r[2] * f[0] - r[0] * f[2]),
                             f[5] - (r[0] * f[1] - r[1] * f[0])};
        for (int i = 1; i <= 3; ++i) {
            EQNTRM.TOTFCP(i, s) = EQNTRM.TOTFCP(i + 3, s) = 0.0;
            for (int j = 0; j < 3; ++j) {
                EQNTRM.TOTFCP(i, s) += deflt[i - 1][j] * f[j];
                EQNTRM.TOTFCP(i + 3, s) += deflt[i - 1][j] * m[j];
            }
        }
    }
    for (int i = 1; i <= 6; ++i) {
        LCONTC.REA(i) = 10.0 * i;
        LCONTC.RREACT(i) = 1.0 * i;
    }
    struct Case {
        double heave, pitch;  // REACTF(3), REACTF(5)
        bool marked;
    };
    for (const Case k : {Case{1.0e29, -1.0e29, true}, Case{1.0e29, 1.0e29, true}, Case{-9.5e27, 0.0, true},
                         Case{40.0, -7.0, false}}) {
        SCOPED_TRACE(k.heave);
        LCONTC.REACTF.fill(0.0);
        LCONTC.REACTF(3) = k.heave;
        LCONTC.REACTF(5) = k.pitch;
        LCONTC.ISTEP = 1;
        auto& r = THRECB;
        for (int s = 1; s <= 2; ++s) {
            PRINT1(s, 0.0, 0.0, 1);
            // The reaction in fixed axes at the pin, moved to the centre: +R on the
            // jacket, -R on the barge.
            const double sign = s == 1 ? 1.0 : -1.0;
            const double rf[3] = {sign * deflt[2][0] * LCONTC.REACTF(3), sign * deflt[2][1] * LCONTC.REACTF(3),
                                  sign * deflt[2][2] * LCONTC.REACTF(3)};
            const double rm[3] = {sign * deflt[1][0] * LCONTC.REACTF(5), sign * deflt[1][1] * LCONTC.REACTF(5),
                                  sign * deflt[1][2] * LCONTC.REACTF(5)};
            const double arm[3] = {pin[0] - STRDAT.POSN(1, s), pin[1] - STRDAT.POSN(2, s), pin[2] - STRDAT.POSN(3, s)};
            const double reaction[6] = {rf[0], rf[1], rf[2], rm[0] + arm[1] * rf[2] - arm[2] * rf[1],
                                        rm[1] + arm[2] * rf[0] - arm[0] * rf[2], rm[2] + arm[0] * rf[1] - arm[1] * rf[0]};
            for (int i = 1; i <= 6; ++i) {
                const double expected = applied[s - 1][i - 1] + (k.marked ? 0.0 : reaction[i - 1]);
                EXPECT_NEAR(r.at(25, i), expected, 1e-9 * 1.0e7) << s << " " << i;
                const double contact = k.marked ? 0.0 : LCONTC.REACTF(static_cast<std::size_t>(i));
                const double pinReaction = s == 1 ? contact - LCONTC.REA(i) + LCONTC.RREACT(i)
                                                  : LCONTC.REA(i) - contact - LCONTC.RREACT(i);
                EXPECT_EQ(r.at(22, i), pinReaction) << s << " " << i;
            }
        }
        EXPECT_EQ(LCONTC.REACTF(3), k.heave);  // the mark stays for the separation logic
    }
}

// Print steps, stages, clipping and the page rule.
TEST_F(Print1Test, GatesAndRules) {
    only(1, {1, 10});
    only(2, {1});
    PRSEL.NPREV = 3;
    JOBCOM.IOPT(opt::VTFF) = 1;
    ASSERT_TRUE(PRSEL.THSTOR.allocate(12, 10, 1));
    for (int rec = 1; rec <= 8; ++rec) {
        TSTEP.TIMNOW = 0.1 * (rec - 1);
        STRDAT.NSTRUC = 1;
        step(rec);
    }
    // Only the printed records reach the history store.
    for (int rec = 1; rec <= 10; ++rec) {
        const bool printed = rec == 1 || rec == 4 || rec == 7;
        EXPECT_EQ(PRSEL.THSTOR(1, rec, 1), printed ? 12.5 : 0.0) << rec;
        EXPECT_EQ(PRTWRK.stepStored[static_cast<std::size_t>(rec - 1)], printed ? 1 : 0) << rec;
    }
    JOBCOM.IOPT(opt::VTFF) = 0;
    std::vector<std::string> times;
    for (const auto& l : listing())
        if (l.size() > 22 && l.compare(22, 12, "POSITION    ") == 0 && l[4] != ' ') times.push_back(l.substr(0, 14));
    EXPECT_EQ(times, (std::vector<std::string>{"    0.00    1 ", "    0.30    4 ", "    0.60    7 "}));
    PRSEL.NPREV = 1;

    struct Case {
        const char* what;
        int stage, pbis, ldop, istep;
        double hstf;
        const char* line;  // expected series-10 line ending, or "" for no block
        bool loadNote;
    };
    const Case cases[] = {
        {"step 1 clips above 1.0E25", 0, 0, 0, 1, 2.0E25, "   0.0000E+00", false},
        {"step 2 prints it", 0, 0, 0, 2, 2.0E25, "   2.0000E+25", false},
        {"corrector without PBIS", 1, 0, 0, 2, 1.0, "", false},
        {"corrector with PBIS", 1, 1, 0, 2, 1.0, "   1.0000E+00", false},
        {"load generation", 1, 0, -1, 2, 1.0, "   1.0000E+00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshListing();
        JOBCOM.IOPT(opt::PBIS) = c.pbis;
        JOBCOM.IOPT(opt::LDOP) = c.ldop;
        FRCSUM.HSTF(1) = c.hstf;
        LCONTC.ISTEP = c.istep;
        TSTEP.STAGE = c.stage;
        PRINT1(1, 0.0, 0.0, 5);
        const std::vector<std::string> all = listing();
        std::string series10;
        bool note = false;
        for (const auto& l : all) {
            if (l.compare(0, 22 + 11, blanks(22) + "HYDROSTATIC") == 0) series10 = l.substr(46, 13);
            note = note || l == " SECOND INTEGRATION STAGE USED FOR LOAD GENERATION";
        }
        EXPECT_EQ(series10, c.line);
        EXPECT_EQ(note, c.loadNote);
    }
}

TEST_F(Print1Test, PageRule) {
    only(1, {1, 2, 3, 4, 5, 6, 7, 8});  // LINEPS 8
    STRDAT.NSTRUC = 1;
    // 56 - NPLINE <= LINEPS starts a page.
    for (const auto& [npline, page] : std::vector<std::pair<int, bool>>{{48, true}, {47, false}, {55, true}, {10, false}}) {
        const int before = count(" JOB TITLE-");
        PRTRES.NPLINE = npline;
        step(1);
        EXPECT_EQ(count(" JOB TITLE-") - before, page ? 1 : 0) << npline;
        EXPECT_EQ(PRTRES.NPLINE, (page ? 10 : npline) + 8);
    }
}

// The rocker lines after series 33 of the lead barge.
TEST_F(Print1Test, RockerLines) {
    STRDAT.NSTRUC = 2;
    only(1, {1});
    only(2, {1, 31, 33});
    struct Case {
        int given, nrokin, ncnpt, lowStop;
        double last, phi;
        std::vector<std::string> lines;
    };
    const std::string g = blanks(22);
    const Case cases[] = {
        // Above L3 = 0.3: rocker 4, beyond the pins given.
        {3, 2, 0, 0, 0.0, 0.35, {g + "ACTIVE  ROCKER:  3 STAYING", g + "LIM ROT ROCKER   3" + blanks(58) + "       5.7296",
                                g + "LIM ROT ALL ROCKERS     " + blanks(52) + "      17.1887"}},
        {2, 2, 0, 0, 0.0, 0.35, {g + "ACTIVE  ROCKER:  2 STAYING", g + "LIM ROT ROCKER   2" + blanks(58) + "       5.7296",
                                g + "LIM ROT ALL ROCKERS     " + blanks(52) + "      11.4592"}},
        {3, 2, 0, 0, 0.2, 0.15, {g + "ACTIVE  ROCKER:  2 CLOSING", g + "LIM ROT ROCKER   2" + blanks(58) + "       5.7296",
                                g + "LIM ROT ALL ROCKERS     " + blanks(52) + "      17.1887"}},
        {3, 0, 0, 0, 0.0, 0.15, {g + "ROCKER: STAYING OPEN. "}},
        {3, 2, 0, 1, 0.0, 0.0, {g + "ROCKER: CLOSED "}},
        {3, 2, 1, 0, 0.0, -0.1, {g + "ACTIVE  ROCKER: NONE"}},
        {3, 2, 0, 0, 0.0, -0.1, {g + "ROCKER: CLOSED "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phi);
        freshListing();
        TRKDAT.NRPGIV = c.given;
        RKRDAT.NROKIN = c.nrokin;
        RKRDAT.NCNPT = c.ncnpt;
        LCONTC.RKATLO = c.lowStop;
        PRTRES.lastRockerRotation = c.last;
        LCONTC.ROKROT = c.phi;
        PRTRES.NPLINE = 10;
        LCONTC.ISTEP = 2;
        PRINT1(2, 0.0, 0.0, 2);
        const std::vector<std::string> all = listing();
        std::vector<std::string> got;
        for (const auto& l : all)
            if (l.rfind(g + "ACTIVE", 0) == 0 || l.rfind(g + "LIM ROT", 0) == 0 || l.rfind(g + "ROCKER:", 0) == 0) got.push_back(l);
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(PRTRES.lastRockerRotation, std::max(c.phi, 0.0));
        EXPECT_EQ(PRTRES.NPLINE, 10 + 3);  // rocker lines are not counted
    }
}

// 25 series switched on are stored whole, the node values after them.
TEST_F(Print1Test, StoreHoldsEverySeriesSwitchedOn) {
    JOBCOM.IOPT(opt::VTFF) = 1;
    STRDAT.NSTRUC = 1;
    std::vector<int> on;
    for (int k = 1; k <= 25; ++k) on.push_back(k);
    for (int k : {47, 48, 49}) on.push_back(k);
    for (int k = 1; k <= 50; ++k) IOPR(k, 1) = 0;
    for (int k : on) IOPR(k, 1) = 1;
    launchtest::addNodes({{7, 1.0, 2.0, 3.0}, {8, -1.0, 0.0, 0.5}});
    for (int e = 1; e <= 2; ++e) TSTEP.PRNNOD(e) = e, TSTEP.PRNSTR(e) = 1;
    PRSEL.NPRNOD(1) = 2;
    ASSERT_TRUE(PRSEL.NODVAL.allocate(12, 2, 3));
    ASSERT_TRUE(PRSEL.THSTOR.allocate(6 * 25 + 12 * 2, 10, 1));
    STRDAT.VEL(1, 1) = 0.5;     // node velocities (0.5, 0, 0)
    STRDAT.VEL(6, 1) = 0.1;     // plus a yaw rate: node 7 at r = (1, 2, 3) moves (-0.2, 0.1, 0)
    FRCSUM.HSTF(6) = 25.0;
    for (int rec = 1; rec <= 3; ++rec) {
        TSTEP.TIMNOW = 0.5 * rec;
        LCONTC.ISTEP = rec;
        PRINT1(1, 0.0, 0.0, rec);
    }
    auto& st = PRSEL.THSTOR;
    EXPECT_EQ(PRTWRK.NPRSER(1), 25);
    for (int i = 1; i <= 25; ++i)
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(st(6 * (i - 1) + c, 3, 1), PRTWRK.PRTVAL(c, i, 1));
    EXPECT_EQ(st(6 * 9 + 6, 3, 1), 25.0);                // series 10, yaw component
    EXPECT_DOUBLE_EQ(st(1, 3, 1), 12.5);                 // series 1 X
    EXPECT_DOUBLE_EQ(st(150 + 1, 3, 1), 13.5);           // node 7 X
    EXPECT_DOUBLE_EQ(st(150 + 3, 3, 1), -3.25 + 3.0);    // node 7 Z
    EXPECT_DOUBLE_EQ(st(150 + 4, 3, 1), 0.5 - 0.2);      // node 7 VX
    EXPECT_DOUBLE_EQ(st(150 + 5, 3, 1), 0.1);            // node 7 VY
    for (int v = 10; v <= 12; ++v) EXPECT_EQ(st(150 + v, 3, 1), 0.0);
    EXPECT_DOUBLE_EQ(st(162 + 1, 3, 1), 11.5);           // node 8 X
    ASSERT_EQ(PRTWRK.stepStored.size(), 10u);
    EXPECT_EQ(PRTWRK.stepStored[2], 1);
    EXPECT_EQ(PRTWRK.stepTime[2], 1.5);
    EXPECT_EQ(PRTWRK.stepStored[3], 0);
}

// A structure with nothing printed leaves its column alone; a step beyond the
// store is refused.
TEST_F(Print1Test, CopyOutsideTheStoreWritesNothing) {
    ASSERT_TRUE(PRSEL.THSTOR.allocate(6, 2, 1));
    PRTWRK.NPRSER(1) = 1;
    PRTWRK.PRTVAL(1, 1, 1) = 9.0;
    LCONTC.ISTEP = 3;
    CPNODV(1);
    LCONTC.ISTEP = 2;
    CPNODV(2);  // beyond the planes
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(PRSEL.THSTOR(i, 2, 1), 0.0);
    CPNODV(1);
    EXPECT_EQ(PRSEL.THSTOR(1, 2, 1), 9.0);
}

// The trailing barge: the lead barge's motion in its axes, the hinge reaction of
// the first connection in fixed and hinge axes, and the entries it leaves to the
// lead barge.
TEST_F(Print1Test, TrailingBargeRelativeMotionAndHinge) {
    STRDAT.NSTRUC = 3;
    RKRDAT.NCONST = 1;
    // Trailing barge at (20, 5, -2) turned 90 degrees in yaw, lead barge at (-5, 0, -2).
    const double yaw = MODCON.PI / 2.0;
    STRDAT.POSN(1, 3) = 20.0;
    STRDAT.POSN(2, 3) = 5.0;
    STRDAT.POSN(3, 3) = -2.0;
    STRDAT.POSN(6, 3) = yaw;
    STRDAT.VEL(1, 2) = 1.0;  // lead barge moving along X
    for (int i = 1; i <= 3; ++i) CONFRM.CONAX(1)(i, i) = 1.0;
    LCONTC.REACTF(15) = 100.0;  // connection force (0, 0, 100)
    // Hinge nodes: model points (0, 0, 0) and (0, 1, 0) of the trailing barge,
    // whose axes stay the identity here: p1 = its centre.
    launchtest::addNodes({{201, 20.0, 5.0, -2.0}, {202, 20.0, 6.0, -2.0}});
    STRDAT.CGST(1, 3) = 20.0;
    STRDAT.CGST(2, 3) = 5.0;
    STRDAT.CGST(3, 3) = -2.0;
    TRKDAT.CONREC(6, 1) = 1;
    TRKDAT.CONREC(7, 1) = 2;
    // What the lead barge leaves in series 7 and 22.
    LCONTC.ISTEP = 2;
    LCONTC.REA(1) = 8.0;
    PRINT1(2, 0.0, 0.0, 2);
    const double pin7 = THRECB.at(7, 1), reaction22 = THRECB.at(22, 1);
    EXPECT_EQ(reaction22, 8.0);
    PRINT1(3, 0.0, 0.0, 2);
    auto& r = THRECB;
    // R3 (P2 - P3) with R3 the transpose of the yaw: (-25, -5, 0) -> (-5, 25, 0).
    EXPECT_NEAR(r.at(4, 1), -5.0, 1e-5);
    EXPECT_NEAR(r.at(4, 2), 25.0, 1e-5);
    EXPECT_NEAR(r.at(4, 6), -yaw, 1e-12);
    EXPECT_NEAR(r.at(5, 1), 0.0, 1e-6);  // lead barge velocity (1, 0, 0) in trailing axes
    EXPECT_NEAR(r.at(5, 2), -1.0, 1e-6);
    // The hinge force at the centre, unchanged moment (p1 is the centre); in hinge
    // axes the vertical stays vertical.
    EXPECT_EQ(r.at(29, 3), 100.0);
    EXPECT_NEAR(r.at(28, 3), 100.0, 1e-9);
    EXPECT_EQ(r.at(25, 3), 100.0);
    EXPECT_EQ(r.at(30, 1), -8.0);
    EXPECT_EQ(r.at(7, 1), pin7);
    EXPECT_EQ(r.at(22, 1), reaction22);
}

// The results library puts the printed results and the reports in the launch
// library's table.
TEST_F(Print1Test, EntriesInstalled) {
    const LaunchResultsEntries saved = launchResultsEntries();
    installResultsEntries();
    const LaunchResultsEntries& e = launchResultsEntries();
    EXPECT_EQ(e.printedResults, &PRINT1);
    EXPECT_EQ(e.nodeHistories, &THNDPR);
    EXPECT_EQ(e.ballastHistories, &THBAPR);
    EXPECT_EQ(e.craneHistories, &THCRPR);
    ASSERT_NE(e.setPrintedLines, nullptr);
    e.setPrintedLines(55);
    EXPECT_EQ(PRTRES.NPLINE, 55);
    installLaunchResultsEntries(saved);
}

// With the routine traced for wave lines a wave line follows each node line.
TEST_F(Print1Test, TracedWaveLines) {
    only(1, {1, 47, 48});
    STRDAT.NSTRUC = 1;
    launchtest::addNodes({{101, 1.0, 0.0, 0.0}});
    TSTEP.PRNNOD(1) = 1;
    TSTEP.PRNSTR(1) = 1;
    JOBCOM.IOPT(opt::TRCE) = 1;
    TRCLST.NTRACE = 1;
    TRCLST.TRCNAM(1) = "PRINT1";
    TRCLST.ITRPAR(2, 1) = 1;
    HYDFAC.UCURR(1) = 1.0;     // uniform current 1 along X
    STRDAT.VEL(1, 1) = 0.25;   // node moving 0.25 along X
    LCONTC.ISTEP = 2;
    PRINT1(1, 0.0, 0.0, 2);
    std::vector<std::string> got;
    for (const auto& l : listing())
        if (l.rfind(blanks(22) + "WAVE", 0) == 0) got.push_back(l.substr(22));
    // No waves: elevation 0, immersion 0 - (-3.25); relative velocity 1 - 0.25.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "WAVE AMPLTD -NODE   101      0.0000" + blanks(26) + "       3.2500",
                       "WAVE VELCTY -NODE   101      0.0000       0.0000       0.0000       0.7500       0.0000       0.0000",
                   }));
    EXPECT_EQ(PRTRES.NPLINE, 10 + 1 + 2 * 3);  // page, series, two groups of blank, node and wave lines
}

// Damaged launch words never index outside their tables.
TEST_F(Print1Test, DamagedWordsStayInsideTheTables) {
    STRDAT.NSTRUC = 3;
    RKRDAT.NCONST = 1;
    RKRDAT.NCNPT = 1;
    JOBCOM.NRPIN = 9;
    JOBCOM.IOPT(opt::VTFF) = 1;
    for (int k = 1; k <= 50; ++k)
        for (int s = 1; s <= 3; ++s) IOPR(k, s) = 1;
    TRKDAT.NRPGIV = -4;
    for (int i = 1; i <= 8; ++i) TRKDAT.CONREC(i, 1) = i % 2 == 0 ? -7 : 2000000;
    TSTEP.PRNNOD(1) = -3;
    TSTEP.PRNSTR(1) = 1;
    TSTEP.PRNNOD(2) = 5000000;
    TSTEP.PRNSTR(2) = 2;
    PRSEL.NPRNOD(1) = 99;
    PRSEL.NPREV = -2;
    ASSERT_TRUE(PRSEL.NODVAL.allocate(12, 1, 3));
    ASSERT_TRUE(PRSEL.THSTOR.allocate(12, 2, 3));
    CABTAB.NLCOMB(1) = 100000;
    CABTAB.LFIRST(1) = kMaxCableLines - 1;
    CABTAB.LREC(1, kMaxCableLines - 1) = 1;
    CABTAB.LREC(2, kMaxCableLines - 1) = -9;
    CABTAB.LREC(3, kMaxCableLines - 1) = 77;
    CABTAB.LREC(4, kMaxCableLines - 1) = 12;
    CABTAB.LREC(3, kMaxCableLines) = 2;
    CABTAB.LREC(4, kMaxCableLines) = 3000000;
    for (int rec : {1, 2, 3, -5, 1000000}) {
        LCONTC.ISTEP = rec;
        for (int s = -1; s <= 5; ++s) PRINT1(s, 0.0, 0.0, rec);
    }
    CPNODV(0);
    CPNODV(4);
    EXPECT_LE(PRTWRK.NPRSER(1), 40);
}

// The trace of the routine on the debug unit, by level.
TEST_F(Print1Test, TraceLines) {
    only(1, {1, 2, 3});
    STRDAT.NSTRUC = 1;
    const std::string debugPath = listingPath() + ".dbg";
    ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = debugPath, .status = rf::OpenStatus::Unknown}), rf::kOk);
    JOBCOM.IOPT(opt::TRCE) = 1;
    TRCLST.NTRACE = 1;
    TRCLST.TRCNAM(1) = "PRINT1";
    TRCLST.ITRPAR(1, 1) = 3;
    EQNTRM.TOTFCP(3, 1) = -2.5;
    LCONTC.ISTEP = 2;
    PRINT1(1, 0.0, 0.0, 2);
    rf::close(IOUNIT.LDEBUG);
    std::vector<std::string> got;
    std::ifstream in(debugPath);
    for (std::string l; std::getline(in, l);) got.push_back(l);
    const std::vector<std::string> expected = {
        "",
        " *PRINT1  * NSI NUMREC NPREV NCONST    1    2    1    0",
        " IPRINT    1",
        " NPLINE   55",
        " IOPR      1    1    1    0    0    0    0    0    0    0",
        "           0    0    0    0    0    0    0    0    0    0",
        "           0    0    0    0    0    0    0    0    0    0",
        "           0    0    0    0    0    0    0    0    0    0",
        "           0    0    0    0    0    0    0    0    0    0",
        " LINEPS     3",
        " NHAWS      0",
        " NH         0",
        " NNODES     0",
        " TOTFRA  0.0000E+00  0.0000E+00 -0.2500E+01  0.0000E+00  0.0000E+00  0.0000E+00",
    };
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace osk
