// The contact of the jacket with the lead barge on hand-built equation systems:
// two point bodies at the pin (12 x 12), the constraints, the solution and the
// reactions, checked against the rigid-body balance written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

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
#include "jobcontrol/levlst.h"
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

TEST(ContactConstraints, LineContactCarriesTheHeaveReactionAtTheTrackPoint) {
    // Line contact with the track point x behind the pin: the jacket's pitch balance
    // at the pin carries the vertical reaction's moment -x R3; full contact keeps
    // the reaction over the pin.
    for (const double x : {-4.0, 0.0, 2.5}) {
        SCOPED_TRACE(x);
        TwoBodies b;
        const double fj[6] = {0.0, 0.0, -b.mj * 9.81, 0.0, 3000.0, 0.0};
        const double fb[6] = {0.0, 0.0, 5.0e3, 0.0, 0.0, 0.0};
        b.build(fj, fb);
        LCONTC.LINCON = 1;
        for (int i = 1; i <= 3; ++i) LCONTC.XAJT(i) = 0.0;
        LCONTC.XAJT(1) = x;
        b.solve();
        const auto& R = LCONTC.REACTF;
        EXPECT_NEAR(R(5), -x * R(3), 1e-6 * std::fabs(R(3)));
        // The constraint: heave of the track point equal on both bodies.
        EXPECT_NEAR(F(3) - x * F(5), F(9) - x * F(11), 1e-12);
    }
}

TEST(ContactConstraints, SurgeHoldAndRotationLocks) {
    // Each lock ties the jacket's freedom to the barge's: one body of the summed
    // mass under the summed force in that freedom; free ones stay apart.
    for (int d : {1, 4, 5, 6}) {
        SCOPED_TRACE(d);
        TwoBodies b;
        const double fj[6] = {400.0, 0.0, 0.0, 900.0, -700.0, 300.0};
        const double fb[6] = {-2.0e4, 0.0, 0.0, 1.0e6, 2.0e6, -3.0e6};
        b.build(fj, fb);
        TSTEP.NR(d) = 1;
        APPBC();
        int n = 0;
        APPCON(n);
        int fatal = 0;
        SOLVEG(EQNSYS.EQNMAT.span(), EQNSYS.EQNRHS.span(), n, 6, fatal);
        ASSERT_EQ(fatal, 0);
        for (int j = 1; j <= 12; ++j) F(j) = EQNSYS.EQNRHS(j);
        const double mj = d <= 3 ? b.mj : b.Ij, mb = d <= 3 ? b.mb : b.Ib;
        const double fjd = fj[d - 1], fbd = fb[d - 1];
        EXPECT_NEAR(F(d), F(6 + d), 1e-12 * std::fabs(F(d)) + 1e-15);
        EXPECT_NEAR(F(d), (fjd + fbd) / (mj + mb), 1e-9 * std::fabs(F(d)) + 1e-15);
        // (The roll stays tied to the sway at track height, so it is not alone.)
        for (int free : {1, 5, 6}) {
            if (free != d) {
                EXPECT_NEAR(F(free), fj[free - 1] / (free <= 3 ? b.mj : b.Ij), 1e-12) << free;
            }
        }
    }
}

TEST(ContactConstraints, WinchAndFrictionAreInternal) {
    // Sliding below the winch speed with roll and pitch locked: the winch pulls, the
    // friction mu N brakes the jacket; both react on the barge, so the surge
    // momentum does not change.
    TwoBodies b;
    const double g = 9.81;
    const double fj[6] = {0.0, 0.0, -b.mj * g, 0.0, 0.0, 0.0};
    const double fb[6] = {0.0, 0.0, b.mj * g, 0.0, 0.0, 0.0};
    b.build(fj, fb);
    TRKDAT.WNCHF = 1200.0, TRKDAT.WNCHV = 0.5;
    TRKDAT.FRCDYN = 0.05, TRKDAT.FRCSTA = 0.08;
    TSTEP.RVEL(1) = 0.2;
    TSTEP.NWINCH = 1;
    TSTEP.NR(4) = TSTEP.NR(5) = 1;
    LCONTC.REACTF(3) = b.mj * g;
    b.solve();
    EXPECT_EQ(TSTEP.NWINCH, 1);
    EXPECT_EQ(LEVLST.NEVENT, 0);
    EXPECT_NEAR(F(1), (1200.0 - 0.05 * b.mj * g) / b.mj, 1e-12);
    EXPECT_NEAR(b.mj * F(1) + b.mb * F(7), 0.0, 1e-9 * b.mj * std::fabs(F(1)));
    // The surge reaction on the barge is the winch's pull.
    EXPECT_EQ(LCONTC.REACTF(7), -1200.0);
}

TEST(ContactReactions, TrackLoadsShareTheVerticalReaction) {
    // Whatever the roll moment, tracks 1 and 2 carry the vertical reaction between
    // them; rolling about one track puts it all there.
    struct Case {
        int roll;
        double mx;
    };
    for (const Case c : {Case{0, 0.0}, Case{0, 5.0e4}, Case{0, -8.0e4}, Case{1, 5.0e4}, Case{3, 5.0e4}}) {
        SCOPED_TRACE(c.roll);
        TwoBodies b;
        const double fj[6] = {0.0, 100.0, -b.mj * 9.81, c.mx, 0.0, 0.0};
        const double fb[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        b.build(fj, fb);
        TRKDAT.TRKWID = 6.0;
        JOBCOM.NROLL = c.roll;
        TSTEP.NR(4) = 1;
        TSTEP.NWINCH = -1;  // surge reaction kept
        APPBC();
        int n = 0;
        APPCON(n);
        int fatal = 0;
        SOLVEG(EQNSYS.EQNMAT.span(), EQNSYS.EQNRHS.span(), n, 6, fatal);
        for (int j = 1; j <= 12; ++j) F(j) = EQNSYS.EQNRHS(j);
        const double vertical = b.mb * F(9) - fb[2];
        CREACT();
        const auto& R = LCONTC.REACTF;
        EXPECT_NEAR(R(8) + R(9), vertical, 1e-9 * std::fabs(vertical));
        if (c.roll == 1) {
            EXPECT_EQ(R(9), 0.0);
        } else if (c.roll == 3) {
            EXPECT_EQ(R(8), 0.0);
        } else if (c.mx != 0.0) {
            EXPECT_NE(R(8), R(9));
        }
        EXPECT_EQ(R(10), 0.0);
        EXPECT_EQ(R(12), 0.0);
        EXPECT_NEAR(R(11), R(7) * b.h, 1e-9);
    }
}

// The contact logic of one predictor on a jacket at rest on the tracks.
struct ContactState {
    ContactState() {
        resetRunState();
        IOUNIT.LPRINT = 6;
        STRDAT.NSTRUC = 2;
        RKRDAT.NCNPT = 1;
        for (int k = 1; k <= 3; ++k) {
            ROCKER.RPST(1, k) = 2.0;
            ROCKER.RPST(2, k) = 3.0;
            ROCKER.RPST(3, k) = 0.2;
        }
        for (int i = 1; i <= 3; ++i) TSTEP.DEFLT(i, i) = 1.0;
        TRKDAT.TRKLJ = 30.0;
        TRKDAT.TRKWID = 6.0;
        LCONTC.XAJT(1) = -5.0;
        LCONTC.REACTF(3) = 1.0e29;
        LCONTC.REACTF(5) = 1.0e29;
    }
};

TEST(ContactStates, VelocityAlongTheTrackBelowMinusOneCentimetreHalts) {
    struct Case {
        double v;
        int s4;
        int fatal;
    };
    for (const Case c : {Case{-0.01, 0, 1}, Case{-0.0099, 0, 0}, Case{-0.5, 1, 0}}) {
        SCOPED_TRACE(c.v);
        ContactState state;
        IOUNIT.NFATAL = 0;
        if (c.s4 > 0) {
            JOBCOM.IOPT(opt::TRCE) = 1;
            TRCLST.NTRACE = 1;
            TRCLST.TRCNAM(1) = "CTNDOF";
            TRCLST.ITRPAR(4, 1) = 1;
        }
        TSTEP.RVEL(1) = c.v;
        CTNDOF();
        EXPECT_EQ(IOUNIT.NFATAL, c.fatal);
        EXPECT_EQ(LEVLST.NEVENT, c.v <= -0.01 ? 1 : 0);
    }
}

TEST(ContactStates, OperationalPinFromTheRelativePitch) {
    struct Case {
        double pitch;
        int before, pin;
    };
    // Limit angles 0.2 each: sums 0.2, 0.4, 0.6.
    for (const Case c : {Case{0.1, 0, 1}, Case{0.3, 0, 2}, Case{0.5, 0, 3}, Case{0.7, 2, 2}, Case{0.000009, 0, 0}}) {
        SCOPED_TRACE(c.pitch);
        ContactState state;
        JOBCOM.NRPIN = c.before;
        TSTEP.RPOSN(5) = c.pitch;
        CTNDOF();
        EXPECT_EQ(JOBCOM.NRPIN, c.pin);
        EXPECT_EQ(JOBCOM.NRPINS, c.before);
    }
}

TEST(ContactStates, LocksAndSeparation) {
    {
        ContactState state;
        CTNDOF();
        EXPECT_EQ(TSTEP.NR(2), 1);
        EXPECT_EQ(TSTEP.NR(3), 1);
        EXPECT_EQ(TSTEP.NR(4), 1);
        EXPECT_EQ(TSTEP.NR(6), 1);
    }
    {
        ContactState state;
        JOBCOM.IOPT(opt::YAWR) = 1;
        CTNDOF();
        EXPECT_EQ(TSTEP.NR(6), 0);
    }
    {
        // The track point beyond the pin by the track length: separation by sliding,
        // after which nothing changes any more.
        ContactState state;
        LCONTC.XAJT(1) = 30.0;
        CTNDOF();
        EXPECT_EQ(RKRDAT.NCNPT, 0);
        EXPECT_EQ(JOBCOM.IOPT(opt::CGAS), 1);
        EXPECT_EQ(LEVLST.NEVENT, 1);
        TSTEP.RVEL(1) = -1.0;
        CTNDOF();
        EXPECT_EQ(LEVLST.NEVENT, 1);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
    }
    // At separation a rocker with mass that turned with the jacket becomes a body of
    // its own; a rocker without mass, or one already on its own, stays as it was.
    for (const auto& [before, after] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 2}}) {
        SCOPED_TRACE(before);
        ContactState state;
        RKRDAT.NROKIN = before;
        LCONTC.XAJT(1) = 31.5;  // the track length and half the pin's width
        CTNDOF();
        EXPECT_EQ(RKRDAT.NCNPT, 0);
        EXPECT_EQ(RKRDAT.NROKIN, after);
    }
    {
        // Both track-edge moments beyond the restraint moment: lifting off.
        ContactState state;
        LCONTC.REACTF(3) = -2.0e5;
        LCONTC.REACTF(5) = 0.0;
        CTNDOF();
        EXPECT_EQ(RKRDAT.NCNPT, 0);
    }
}

TEST(ContactReactions, LocalAccelerationsAtTheCentres) {
    // The pin accelerations in pin axes become centre accelerations in global axes:
    // a + alpha x r + w x (w x r), r from the pin to the centre.
    TwoBodies b;
    const double zero[6] = {};
    b.build(zero, zero);
    // Pin axes: a quarter turn about the vertical.
    TSTEP.DEFLT.fill(0.0);
    TSTEP.DEFLT(1, 2) = 1.0, TSTEP.DEFLT(2, 1) = -1.0, TSTEP.DEFLT(3, 3) = 1.0;
    TSTEP.RPIN(1) = 10.0;
    STRDAT.POSN(1, 1) = 4.0, STRDAT.POSN(3, 1) = 3.0;  // jacket centre: r = (-6, 0, 3)
    STRDAT.VEL(5, 1) = 0.5;                            // jacket pitching
    const double pin[12] = {1.0, 2.0, 3.0, 0.1, 0.2, 0.3, 0, 0, 0, 0, 0, 0};
    for (int j = 1; j <= 12; ++j) F(j) = pin[j - 1];
    CLOCSY();
    // In global axes a = (-2, 1, 3), alpha = (-0.2, 0.1, 0.3), w = (0, 0.5, 0).
    const double r[3] = {-6.0, 0.0, 3.0}, al[3] = {-0.2, 0.1, 0.3}, w[3] = {0.0, 0.5, 0.0};
    const double a[3] = {-2.0, 1.0, 3.0};
    auto cross = [](const double* x, const double* y, double* z) {
        z[0] = x[1] * y[2] - x[2] * y[1], z[1] = x[2] * y[0] - x[0] * y[2], z[2] = x[0] * y[1] - x[1] * y[0];
    };
    double ar[3], wr[3], wwr[3];
    cross(al, r, ar);
    cross(w, r, wr);
    cross(w, wr, wwr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(F(1 + i), a[i] + ar[i] + wwr[i], 1e-12) << i;
        EXPECT_NEAR(F(4 + i), al[i], 1e-12) << i;
    }
    // The relative acceleration at the pin: jacket minus barge, the sway taking the
    // roll at track height.
    EXPECT_DOUBLE_EQ(TSTEP.RACC(1), 1.0);
    EXPECT_DOUBLE_EQ(TSTEP.RACC(2), 2.0 - 0.1 * b.h);
    // Without rockers there is no rocker reaction.
    CRREAC();
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(LCONTC.RREACT(i), 0.0);
    // Separated: nothing is moved and only the connection forces are reactions.
    RKRDAT.NCNPT = 0;
    for (int j = 1; j <= 12; ++j) F(j) = pin[j - 1];
    CLOCSY();
    CREACT();
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(F(j), pin[j - 1]);
    for (int i = 1; i <= 18; ++i) EXPECT_EQ(LCONTC.REACTF(i), 0.0);
}

}  // namespace
}  // namespace osk
