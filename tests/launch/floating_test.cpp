// A floating cylinder run through the whole launch chain in-process: the model
// tables, the mass summary, the element loop with the tube hydrostatics, the
// structure totals, the equations of motion and the integration.  The motion is
// checked against the integration recurrence with hand-computed buoyancy, the
// equilibrium scheme against the hand-computed draft, and a run with load
// generation against the same run without it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "launch/driver.h"
#include "launch/resultsentries.h"
#include "launch_fixture.h"
#include "loads/seaenv.h"
#include "loads/waves.h"
#include "model/launchblocks.h"
#include "model/stmass.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

// The state seen at each evaluation: ITIME, heave position and velocity.
struct Seen {
    int itime;
    double z, w;
};
std::vector<Seen> seen;

class FloatingCylinder : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        seen.clear();
        seen.reserve(1000);
        LaunchResultsEntries e;
        e.printedResults = [](int, double, double, int itime) {
            seen.push_back({itime, STRDAT.POSN(3, 1), STRDAT.VEL(3, 1)});
        };
        installLaunchResultsEntries(e);
        JOBCOM.NUNITS = 2;
        loadsUnitDefaults();
        // A closed vertical tube D 10, wall 0.02, from (0, 0, 0) to (0, 0, 40), steel
        // 7850; a point mass of 1,400,000 kg at node 1 with inertias 1.0E7.
        launchtest::addNodes({{1, 0.0, 0.0, 0.0}, {2, 0.0, 0.0, 40.0}});
        MODCON.NMAT = 2, MODCON.NGEOM = 2;
        MATTAB.MATNO(1) = 1, MATTAB.MATP1(1) = 7850.0;
        MATTAB.MATNO(2) = 2, MATTAB.MATP1(2) = 1.4e6;
        GEOTAB.GEONO(1) = 1, GEOTAB.GEOTYP(1) = model::kTUBE;
        GEOTAB.P1(1) = 10.0, GEOTAB.P2(1) = 0.02;
        GEOTAB.GEONO(2) = 2, GEOTAB.GEOTYP(2) = model::kPMAS;
        GEOTAB.P1(2) = GEOTAB.P4(2) = GEOTAB.P6(2) = 1.0e7;
        const int tube[6] = {1, 2, 0, 1, 1, model::kTUBE}, mass[6] = {1, 0, 0, 2, 2, model::kPMAS};
        for (int k = 1; k <= 6; ++k) ELMTAB.ELEM(k, 1) = tube[k - 1], ELMTAB.ELEM(k, 2) = mass[k - 1];
        ELMTAB.ELEMNO(1) = 1, ELMTAB.ELEMNO(2) = 2;
        MODCON.MAXE = 2;
        STRDAT.NSTRUC = 1;
        STRDAT.NELS(1) = 2;
        STRDAT.NELTOT = 2;
        STMASS();
        // Alone (STR1), no drag or added mass, centre of gravity at z -18.5.
        JOBCOM.IOPT(opt::STR1) = 1;
        JOBCOM.IOPT(opt::CGAS) = 1;
        HYDFAC.FACDRG(1) = HYDFAC.FACAMS(1) = 0.0;
        for (int i = 1; i <= 3; ++i) STRDAT.POSN(i, 1) = STRDAT.CGST(i, 1);
        for (int i = 1; i <= 3; ++i) TSTEP.TR(i, 1, i) = 1.0;
        STRDAT.POSN(3, 1) = -18.5;
        TSTEP.INTSCH = 1;
        TSTEP.ITIME = 1;
        steps(200, 0.1);
    }
    void TearDown() override {
        installLaunchResultsEntries({});
        ModelFixture::TearDown();
    }
    static void steps(int n, double dt) {
        TSTEP.NSTEPS = n;
        TSEGS.SEGNST.fill(0);
        TSEGS.SEGNST(1) = n;
        TSEGS.SEGDT(1) = dt;
        TSTEP.DT.fill(dt);
    }
    // The heave acceleration of the cylinder with its centre at z.
    static double acceleration(double z) {
        const double area = sp(3.141592) * 25.0, centre = STRDAT.CGST(3, 1), m = STRDAT.SMASS(1);
        const double g = sp(9.81);
        return (sp(1025.64) * g * area * std::max(0.0, centre - z) - m * g) / m;
    }
};

TEST_F(FloatingCylinder, HeavesAsTheIntegrationRecurrence) {
    EXPECT_NEAR(STRDAT.SMASS(1), 1596897.4, 0.1);
    EXPECT_NEAR(STRDAT.CGST(3, 1), 2.465999, 1e-6);
    EXPECT_NEAR(STRDAT.SMASS(1) / (sp(1025.64) * sp(3.141592) * 25.0), 19.824044, 1e-6);
    MDYNAM();
    ASSERT_EQ(IOUNIT.NFATAL, 0);
    double x = -18.5, v = 0.0;
    const double h = 0.1;
    for (int k = 0; k < 200; ++k) {
        const double a0 = acceleration(x);
        const double a1 = acceleration(x + v * h + 0.5 * a0 * h * h);
        x += v * h + (2.0 * a0 + a1) * h * h / 6.0;
        v += (a0 + a1) * h / 2.0;
    }
    EXPECT_NEAR(x, -17.438939, 2e-5);
    EXPECT_NEAR(STRDAT.POSN(3, 1), -17.438939, 2e-5);
    EXPECT_NEAR(STRDAT.VEL(3, 1), 0.800971, 2e-5);
    EXPECT_NEAR(STRDAT.POSN(3, 1), x, 1e-6);
    // The body stays upright and in place.
    for (int i : {1, 2, 4, 5, 6}) EXPECT_NEAR(STRDAT.POSN(i, 1), i <= 3 ? STRDAT.CGST(i, 1) : 0.0, 1e-9) << i;
}

TEST_F(FloatingCylinder, EquilibriumSchemeSettlesAtTheDraft) {
    JOBCOM.IOPT(opt::EQON) = 1;
    TSTEP.INTSCH = 2;
    STRDAT.POSN(3, 1) = -19.534;
    steps(40, 0.1);
    MDYNAM();
    ASSERT_EQ(IOUNIT.NFATAL, 0);
    ASSERT_EQ(seen.size(), 40u);
    // The evaluation of ITIME k + 1 sees the state after step k.
    for (const Seen& s : seen) {
        const int step = s.itime - 1;
        if (step < 24) continue;
        EXPECT_NEAR(STRDAT.CGST(3, 1) - s.z, 19.824044, 1e-5) << step;
        EXPECT_LE(std::fabs(s.w), 1e-9) << step;
    }
    EXPECT_NEAR(STRDAT.CGST(3, 1) - STRDAT.POSN(3, 1), 19.824044, 1e-5);
    EXPECT_EQ(TSTEP.TIMNOW, 0.0);
}

TEST_F(FloatingCylinder, LoadGenerationLeavesTheMotionAlone) {
    // One wave H 1, T 8: the waves of every evaluation are taken at the same times
    // with and without load generation, so the motions agree up to the last step.
    const int n = 30;
    std::vector<Seen> runs[2];
    for (int ldop : {0, 1}) {
        TearDown();
        SetUp();
        MODCON.WDEPTH = 1000.0;
        WAVTAB.NWAVE = 1;
        WAVTAB.WVPRD(1) = 8.0, WAVTAB.WVFRQ(1) = 2 * MODCON.PI / 8.0;
        WAVTAB.WVAMP(1) = 0.5, WAVTAB.WVHGT(1) = 1.0;
        CALCWN(WAVTAB.WVFRQ(1), WAVTAB.WVNUM(1));
        WAVTAB.WVLEN(1) = 2 * MODCON.PI / WAVTAB.WVNUM(1);
        steps(n, 0.1);
        JOBCOM.IOPT(opt::LDOP) = ldop;
        MDYNAM();
        ASSERT_EQ(IOUNIT.NFATAL, 0);
        runs[ldop] = seen;
    }
    // Without loads: two evaluations per step; with loads the last step has its
    // predictor and the load-generation evaluation at the same state.
    ASSERT_EQ(runs[0].size(), 2u * n);
    ASSERT_EQ(runs[1].size(), 2u * n);
    for (std::size_t k = 0; k + 1 < runs[0].size(); ++k) {
        EXPECT_EQ(runs[0][k].itime, runs[1][k].itime) << k;
        EXPECT_EQ(runs[0][k].z, runs[1][k].z) << k;
        EXPECT_EQ(runs[0][k].w, runs[1][k].w) << k;
    }
    EXPECT_EQ(runs[1].back().z, runs[1][runs[1].size() - 2].z);
    // The wave moved the cylinder.
    EXPECT_GT(std::fabs(runs[0].back().z - runs[0].front().z), 1e-3);
}

}  // namespace
}  // namespace osk
