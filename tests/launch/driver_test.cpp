// The launch driver run in-process on a dry body alone (structure 1 with option
// STR1): free fall against g t^2 / 2, time segments against the end time of the
// segment table, the run without steps, the per-step line, the load-generation
// evaluation at the last step, the equilibrium scheme, an early end on a fatal
// error, the flooding sub-steps and the step to the next analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/levlst.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/driver.h"
#include "launch/launchstate.h"
#include "flooding/fldtables.h"
#include "launch/resultsentries.h"
#include "launch/rocker.h"
#include "loads/elmwrk.h"
#include "loads/strforces.h"
#include "launch_fixture.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

// What the driver asked of the results output.
struct Calls {
    int printed = 0, stepBlocks = 0, reactions = 0, loadEnd = 0, loadEndForm = 99, histories = 0, endContent = 0;
    std::vector<int> printedItime;
    std::vector<double> printedTime;
    int eventRecord = 0;  // an analysis message is issued where the printed results of this record are
};
Calls calls;

class DriverTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        calls = {};
        LaunchResultsEntries e;
        e.printedResults = [](int, double, double, int itime) {
            ++calls.printed;
            calls.printedItime.push_back(itime);
            calls.printedTime.push_back(TSTEP.TIMNOW);
            if (itime == calls.eventRecord && TSTEP.STAGE == 0) MSGANL(0, 14);
        };
        // The step's results block comes after the integration has moved the time on.
        e.step = [] {
            ++calls.stepBlocks;
            if (TSTEP.ITIME == calls.eventRecord) MSGANL(0, 23, 1, 7);
        };
        e.reactionsReport = [] { ++calls.reactions; };
        e.loadFileEnd = [](int form) {
            ++calls.loadEnd;
            calls.loadEndForm = form;
        };
        e.nodeHistories = [] { ++calls.histories; };
        e.launchEnd = [] { ++calls.endContent; };
        installLaunchResultsEntries(e);
        // A dry body of 1000 kg alone.
        JOBCOM.NUNITS = 2;
        JOBCOM.IOPT(opt::STR1) = 1;
        JOBCOM.IOPT(opt::CGAS) = 1;
        STRDAT.NSTRUC = 1;
        STRDAT.SMASS(1) = 1000.0;
        STRDAT.STRINR(1, 1) = STRDAT.STRINR(4, 1) = STRDAT.STRINR(6, 1) = 1.0e4;
        for (int i = 1; i <= 3; ++i) TSTEP.TR(i, 1, i) = 1.0;
        TSTEP.INTSCH = 1;
        TSTEP.ITIME = 1;
        segments({{20, 0.05}});
    }
    void TearDown() override {
        installLaunchResultsEntries({});
        ModelFixture::TearDown();
    }
    struct Segment {
        int steps;
        double dt;
    };
    static void segments(const std::vector<Segment>& list) {
        TSEGS.SEGNST.fill(0);
        TSEGS.SEGDT.fill(0.0);
        int total = 0;
        for (std::size_t k = 0; k < list.size(); ++k) {
            TSEGS.SEGNST(k + 1) = list[k].steps;
            TSEGS.SEGDT(k + 1) = list[k].dt;
            total += list[k].steps;
        }
        TSTEP.NSTEPS = total;
        TSTEP.DT.fill(list.empty() ? 0.1 : list[0].dt);
    }
    void traceDriver(int level, int subSteps, int unit) {
        JOBCOM.IOPT(opt::TRCE) = 1;
        TRCLST.NTRACE = 1;
        TRCLST.TRCNAM(1) = "MDYNAM";
        TRCLST.ITRPAR(1, 1) = level;
        TRCLST.ITRPAR(2, 1) = subSteps;
        TRCLST.ITRPAR(6, 1) = unit;
    }
};

TEST_F(DriverTest, DryBodyFallsFreely) {
    const double g = sp(9.81);
    MDYNAM();
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    // g t^2 / 2 and g t after 20 steps of 0.05 s, to 1e-12; the figures to their digits.
    EXPECT_NEAR(STRDAT.POSN(3, 1), -0.5 * g, 0.5 * g * 1e-12);
    EXPECT_NEAR(STRDAT.VEL(3, 1), -g, g * 1e-12);
    EXPECT_NEAR(STRDAT.POSN(3, 1), -4.905000210, 5e-10);
    EXPECT_NEAR(STRDAT.VEL(3, 1), -9.810000420, 5e-10);
    EXPECT_NEAR(TSTEP.TIMNOW, 1.0, 1e-12);
    EXPECT_EQ(TSTEP.ITIME, 21);
    EXPECT_EQ(TSTEP.STAGE, 0);
    // Two evaluations per step, each with the structure's printed results.
    EXPECT_EQ(calls.printed, 40);
    EXPECT_EQ(calls.histories, 1);
    EXPECT_EQ(calls.reactions, 0);
    // The set-up marks the flotation iteration converged.
    EXPECT_EQ(ITCTRL.ICONV, 1);
}

TEST_F(DriverTest, SegmentsEndAtTheirTime) {
    struct Case {
        std::vector<Segment> list;
        int steps;  // 0: the segments' own count
        double lastStep;
    };
    // A segment of zero steps still gets one step: one switch at most per step.
    const Case cases[] = {
        {{{10, 0.1}, {5, 0.2}}, 0, 0.2},
        {{{2, 0.1}, {0, 0.5}, {3, 0.2}}, 6, 0.2},
        {{{3, 0.25}, {2, 0.05}}, 0, 0.05},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        segments(c.list);
        if (c.steps > 0) TSTEP.NSTEPS = c.steps;
        double end = 0.0;
        TOTTIM(0, end);
        MDYNAM();
        EXPECT_NEAR(TSTEP.TIMNOW, end, 1e-12);
        EXPECT_EQ(TSTEP.DT(4), c.lastStep);
    }
    // Ten steps of 0.1 s and five of 0.2 s end at 2.0.
    TearDown();
    SetUp();
    segments({{10, 0.1}, {5, 0.2}});
    MDYNAM();
    EXPECT_NEAR(TSTEP.TIMNOW, 2.0, 1e-12);
}

TEST_F(DriverTest, NoStepsWritesOnlyTheHeader) {
    TSTEP.NSTEPS = 0;
    traceDriver(0, 0, IOUNIT.LPRINT);
    MDYNAM();
    EXPECT_EQ(LCONTC.ISTEP, 0);
    EXPECT_EQ(TSTEP.TIMNOW, 0.0);
    EXPECT_EQ(STRDAT.POSN(3, 1), 0.0);
    EXPECT_EQ(calls.printed, 0);
    EXPECT_EQ(calls.histories, 0);
    EXPECT_TRUE(listing().empty());
    EXPECT_EQ(ITCTRL.ICONV, 0);  // set after the return for no steps
}

TEST_F(DriverTest, StepLineOnThePrintUnitOnly) {
    segments({{3, 0.05}});
    traceDriver(0, 0, IOUNIT.LPRINT);
    MDYNAM();
    const std::vector<std::string> expected = {" ISTEP    1 TIME=   0.00 SECS", " ISTEP    2 TIME=   0.05 SECS",
                                               " ISTEP    3 TIME=   0.10 SECS"};
    EXPECT_EQ(listing(), expected);
    // A unit number from the input never writes into a scratch file.
    TearDown();
    SetUp();
    segments({{3, 0.05}});
    const std::string scratch = dir_ + "/scratch.bin";
    ASSERT_EQ(rf::open(IOUNIT.NSD13, {.name = scratch, .status = rf::OpenStatus::Unknown}), rf::kOk);
    traceDriver(0, 0, IOUNIT.NSD13);
    MDYNAM();
    rf::close(IOUNIT.NSD13);
    EXPECT_EQ(std::filesystem::file_size(scratch), 0u);
    EXPECT_TRUE(listing().empty());
}

TEST_F(DriverTest, LoadGenerationAtTheLastStep) {
    const double g = sp(9.81);
    struct Case {
        int ldop;
        int integrated;  // steps integrated
        int blocks;      // per-step results blocks
        int printed;
    };
    // With loads the last step's predictor is followed by the load-generation
    // evaluation at the same state; the step's block comes before it, once.
    for (const Case c : {Case{0, 3, 3, 6}, Case{1, 2, 3, 6}}) {
        TearDown();
        SetUp();
        segments({{3, 0.1}});
        JOBCOM.IOPT(opt::LDOP) = c.ldop;
        JOBCOM.IOPT(opt::VTFF) = 1;
        TSTEP.ITIME = 50;  // load generation follows the step loop, not the global step
        MDYNAM();
        const double t = 0.1 * c.integrated;
        EXPECT_NEAR(STRDAT.POSN(3, 1), -0.5 * g * t * t, 1e-12);
        EXPECT_NEAR(TSTEP.TIMNOW, t, 1e-12);
        EXPECT_EQ(TSTEP.ITIME, 50 + c.integrated);
        EXPECT_EQ(calls.stepBlocks, c.blocks);
        EXPECT_EQ(calls.printed, c.printed);
        EXPECT_EQ(calls.reactions, c.ldop);
        EXPECT_EQ(calls.loadEnd, c.ldop);
        EXPECT_EQ(calls.endContent, 1);
        EXPECT_EQ(JOBCOM.IOPT(opt::LDOP), c.ldop);  // ready for a following analysis
        if (c.ldop == 1) {
            EXPECT_EQ(calls.loadEndForm, 0);
            EXPECT_EQ(calls.printedItime.back(), 52);
        }
    }
}

TEST_F(DriverTest, EventsTakeTheRecordAndStartTimeOfTheirStep) {
    // Two segments of 0.1 s and 0.25 s from record 11 at 2.0 s; events found in the
    // fifth step (the second of the second segment), before and after its
    // integration, and one after the analysis. Step 5 starts at
    // 2.0 + 3 x 0.1 + 0.25 = 2.55 s, which the listing prints with record 15.
    for (const int vtf : {1, 0}) {
        TearDown();
        SetUp();
        segments({{3, 0.1}, {3, 0.25}});
        JOBCOM.IOPT(opt::VTFF) = vtf;
        TSTEP.ITIME = 11;
        TSTEP.TIMNOW = 2.0;
        calls.eventRecord = 15;
        MDYNAM();
        MSGANL(0, 24, 2, 9);
        const int events = vtf == 1 ? 3 : 2;
        ASSERT_EQ(LEVLST.NEVENT, events);
        ASSERT_EQ(calls.printedItime[8], 15);  // the predictor's print of step 5
        for (int e = 1; e < events; ++e) {
            EXPECT_EQ(LEVLST.IEVSTP(e), 5);
            EXPECT_EQ(LEVLST.IEVREC(e), 15);
            EXPECT_EQ(LEVLST.EVTIME(e), calls.printedTime[8]);
            EXPECT_NEAR(LEVLST.EVTIME(e), 2.55, 1e-12);
        }
        // After the analysis: the last step, record 16 at 2.8 s.
        EXPECT_EQ(LEVLST.IEVSTP(events), 6);
        EXPECT_EQ(LEVLST.IEVREC(events), 16);
        EXPECT_NEAR(LEVLST.EVTIME(events), 2.8, 1e-12);
    }
}

TEST_F(DriverTest, TubeWeightOptionWarnsOnce) {
    JOBCOM.IOPT(opt::LDOP) = 1;
    JOBCOM.IOPT(opt::TRC1) = 1;
    segments({{1, 0.1}});
    MDYNAM();
    MDYNAM();
    int warnings = 0;
    for (const std::string& line : listing())
        if (line == " **** WARNING **** OPTION TRC1: TUBE STEEL WEIGHT LEFT OUT OF THE GENERATED LOADS") ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(NWARN, 1);
}

TEST_F(DriverTest, EquilibriumSchemeEvaluatesOncePerStepAndKeepsTheTime) {
    JOBCOM.IOPT(opt::EQON) = 1;
    TSTEP.INTSCH = 2;
    segments({{5, 0.1}});
    MDYNAM();
    EXPECT_EQ(calls.printed, 5);
    EXPECT_EQ(TSTEP.TIMNOW, 0.0);
    EXPECT_EQ(TSTEP.ITIME, 6);
    EXPECT_LT(STRDAT.POSN(3, 1), 0.0);
}

// The rockers pass their plate boxes through the trapezoid and plate chains as
// structure 4, and their total reaches the rocker terms of the equations.
TEST_F(DriverTest, RockersAreStructureFour) {
    for (int i = 1; i <= 3; ++i) {
        TRKDAT.DEBT(i, i) = 1.0;
        TSTEP.DEFLT(i, i) = 1.0;
        RKRDAT.RPREF(i, i) = 1.0;
    }
    TRKDAT.TRKWID = 10.0;
    STRDAT.CGST(3, 2) = 5.0;
    RKRDAT.NUMROK = 1;
    ROCKER.RMASS(1) = 5000.0;
    const double stations[2][5] = {{-2.0, 0.0, 0.0, 0.8, 0.5}, {4.0, 0.0, 0.0, 0.4, 0.5}};
    for (const auto& st : stations) {
        const int j = ++ROCKER.NRAXS(1);
        const double v[7] = {st[0], st[1], st[2], st[3], st[4], 0.7, 1.1};
        for (int k = 1; k <= 7; ++k) ROCKER.RKSECT(k, j, 1) = v[k - 1];
    }
    CALCRP();
    segments({{2, 0.05}});
    MDYNAM();
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    EXPECT_NEAR(EQNTRM.RGLMM(1)(1, 1), 5000.0, 1e-9);
    EXPECT_NEAR(EQNTRM.RGLMM(2)(3, 3), 5000.0, 1e-9);
    // The jacket is not held by them yet: it falls freely.
    EXPECT_NEAR(STRDAT.POSN(3, 1), -0.5 * sp(9.81) * 0.01, 1e-12);
}

TEST_F(DriverTest, FatalErrorEndsTheAnalysisAtOnce) {
    STRDAT.SMASS(1) = 0.0;  // a massless body: no solution of its equations
    STRDAT.STRINR.fill(0.0);
    MDYNAM();
    EXPECT_GT(IOUNIT.NFATAL, 0);
    EXPECT_EQ(LCONTC.ISTEP, 1);
    EXPECT_EQ(TSTEP.TIMNOW, 0.0);
    EXPECT_EQ(calls.histories, 0);
}

TEST_F(DriverTest, FloodingSubSteps) {
    struct Case {
        double dt;
        int traceSubSteps;
        int nsub;
    };
    // 0.25 / 0.1 + 0.99999 truncates to 3; 0.1 / 0.1 + 0.99999 to 1; a trace count
    // of 4 sets the sub-step to a quarter of the step.
    for (const Case c : {Case{0.25, 0, 3}, Case{0.1, 0, 1}, Case{0.5, 4, 4}}) {
        TearDown();
        SetUp();
        segments({{1, c.dt}});
        if (c.traceSubSteps > 0) traceDriver(0, c.traceSubSteps, 0);
        MDYNAM();
        EXPECT_EQ(FLDSUB.NSUB, c.nsub) << c.dt;
        EXPECT_NEAR(FLDSUB.DTSUB, c.dt / c.nsub, 1e-15);
        EXPECT_EQ(FLDSUB.ISUB, c.nsub);
    }
}

TEST_F(DriverTest, StepAccumulatorsAndTheLoadScratch) {
    for (int k = 1; k <= 22; ++k) WPLSUM(k) = k;
    BALTOT.fill(3.0);
    ZERFRC();
    for (int k = 1; k <= 22; ++k) EXPECT_EQ(WPLSUM(k), k >= 17 && k <= 19 ? k : 0.0) << k;  // 1-16, 20-22 cleared
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(BALTOT(k), 0.0) << k;
    // The load-generation scratch is read again from its first record.
    const std::string path = dir_ + "/loads.scr";
    ASSERT_EQ(rf::open(IOUNIT.NSD13, {.name = path, .status = rf::OpenStatus::Unknown}), rf::kOk);
    rf::writeLine(IOUNIT.NSD13, "first");
    rf::writeLine(IOUNIT.NSD13, "second");
    RWLSCR();
    std::string line;
    ASSERT_EQ(rf::readLine(IOUNIT.NSD13, line), rf::kOk);
    EXPECT_EQ(line, "first");
    rf::close(IOUNIT.NSD13);
}

TEST_F(DriverTest, NextAnalysisSkipsTheModelCards) {
    cardFile({"card 1", "card 2", "card 3"});
    struct Case {
        int cases, current;
        int currentAfter;
        bool rewound;
    };
    for (const Case c : {Case{0, 0, 0, false}, Case{2, 1, 2, true}, Case{2, 2, 3, false}}) {
        JOBCOM.NLCASE = c.cases;
        JOBCOM.ILCASE = c.current;
        JOBCOM.NBDEC7 = 2;
        JOBCOM.IOPT(opt::NOGL) = JOBCOM.IOPT(opt::NODL) = 0;
        rf::rewind(IOUNIT.LCARD);
        std::string line;
        rf::readLine(IOUNIT.LCARD, line);  // somewhere else in the file
        rf::readLine(IOUNIT.LCARD, line);
        rf::readLine(IOUNIT.LCARD, line);
        NXTANL();
        EXPECT_EQ(JOBCOM.ILCASE, c.currentAfter);
        EXPECT_EQ(JOBCOM.IOPT(opt::NOGL), c.rewound ? 1 : 0);
        EXPECT_EQ(JOBCOM.IOPT(opt::NODL), c.rewound ? 1 : 0);
        if (c.rewound) {
            ASSERT_EQ(rf::readLine(IOUNIT.LCARD, line), rf::kOk);
            EXPECT_EQ(line, "card 3");
        }
    }
}

}  // namespace
}  // namespace osk
