// The contact of the jacket with the lead barge on hand-built equation systems:
// two point bodies at the pin (12 x 12), the constraints, the solution and the
// reactions, checked against the rigid-body balance written out here.
#include <gtest/gtest.h>

#include <cmath>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/contact.h"
#include "launch/equations.h"
#include "launch/launchstate.h"
#include "loads/strforces.h"
#include "model/kernels/solvers.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "platform/common.h"

namespace osk {
namespace {

double& F(int j) { return STRDAT.ACCN((j - 1) % 6 + 1, (j - 1) / 6 + 1); }

// Jacket and lead barge as bodies with mass m and inertia I at the pin (pin
// axes = global axes), the given forces, pin 1 of height h, jacket on the barge.
struct TwoBodies {
    double mj = 1000.0, Ij = 5.0e4, mb = 1.0e6, Ib = 1.0e9, h = 2.0;
    void build(const double fj[6], const double fb[6]) {
        resetRunState();
        IOUNIT.LPRINT = 6;
        STRDAT.NSTRUC = 2;
        RKRDAT.NCNPT = 1;
        ROCKER.RPST(1, 1) = h;
        ROCKER.RPST(2, 1) = 1.0;
        ROCKER.RPST(3, 1) = 0.5;
        for (int i = 1; i <= 3; ++i) TSTEP.DEFLT(i, i) = 1.0;
        for (int s = 1; s <= 2; ++s)
            for (int i = 1; i <= 6; ++i) {
                const double v = s == 1 ? (i <= 3 ? mj : Ij) : (i <= 3 ? mb : Ib);
                const int k = 6 * (s - 1) + i;
                EQNTRM.STFMAT(k, k) = v;
                EQNTRM.GLMMCP(k, i) = v;
                F(k) = s == 1 ? fj[i - 1] : fb[i - 1];
                EQNTRM.TOTFCP(i, s) = F(k);
            }
    }
    // Friction, constraints, assembly, solution, reactions.
    void solve() {
        FRKSHN();
        APPBC();
        int n = 0;
        APPCON(n);
        ASSERT_EQ(n, 12);
        int fatal = 0;
        SOLVEG(EQNSYS.EQNMAT.span(), EQNSYS.EQNRHS.span(), n, 6, fatal);
        ASSERT_EQ(fatal, 0);
        for (int j = 1; j <= 12; ++j) F(j) = EQNSYS.EQNRHS(j);
        CREACT();
    }
};

TEST(ContactConstraints, FullContactFreeSurgeAndPitch) {
    // No locks: sway and heave tied at the pin, surge, roll, pitch, yaw free.
    TwoBodies b;
    const double g = 9.81;
    const double fj[6] = {300.0, 50.0, -b.mj * g, 0.0, 700.0, 0.0};
    const double fb[6] = {0.0, 0.0, 2.0e4, 0.0, 0.0, 0.0};
    b.build(fj, fb);
    b.solve();
    // Heave: one body of mass mj + mb under the sum of the heave forces.
    const double az = (fj[2] + fb[2]) / (b.mj + b.mb);
    EXPECT_NEAR(F(3), az, 1e-12);
    EXPECT_NEAR(F(9), az, 1e-12);
    EXPECT_NEAR(LCONTC.REACTF(3) + LCONTC.REACTF(8) * 0 + 0.0, b.mj * az - fj[2], 1e-6);
    // Surge and pitch of the jacket free: a = F / m.
    EXPECT_NEAR(F(1), fj[0] / b.mj, 1e-12);
    EXPECT_NEAR(F(5), fj[4] / b.Ij, 1e-12);
}

}  // namespace
}  // namespace osk
