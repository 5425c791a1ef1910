/*
 * Brings winch, friction and contact into the equations of motion, where indices 1 to 6 are the
 * jacket and 7 to 12 the lead barge. FRKSHN must run first: it clears the border terms R13, C13,
 * D13 and B13, chooses the winch state NWINCH, may request a surge hold through NR(1), and adds
 * friction while rows 3 and 9 are still separate heave equations. APPBC then adds the rocker arm
 * and replaces the jacket's tied rows by constraints, passing their reactions to the barge. The
 * border carries the rocker's rotation as an extra unknown when NROKIN is 2.
 */
#include <algorithm>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/contact.h"
#include "launch/equations.h"
#include "launch/eqnwords.h"
#include "launch/events.h"
#include "launch/geom3.h"
#include "launch/launchstate.h"
#include "loads/strforces.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using namespace launch::geom;
using launch::eqF;
using launch::eqM;

bool option(int k) { return JOBCOM.IOPT(k) == 1; }

// row a += c row b of M over columns 1..n, and the same on F.
void addRow(int a, double c, int b, int n = 12) {
    // The right-hand side is not touched here, so callers repeat the step on eqF themselves.
    for (int j = 1; j <= n; ++j) eqM(a, j) += c * eqM(b, j);
}
// Substitutes one unknown by another; the known part of the substitution is taken off eqF
// separately, with ASPEC.
void addColumn(int a, double c, int b, int n = 12) {
    for (int i = 1; i <= n; ++i) eqM(i, a) += c * eqM(i, b);
}
void clearRowAndColumn(int d, int n) {
    for (int j = 1; j <= n; ++j) eqM(d, j) = eqM(j, d) = 0.0;
}

// The winch force with the factor f: forward on the jacket at track height,
// back on the lead barge.
void winch(double f) {
    const double W = TRKDAT.WNCHF, h1 = launch::pinHeight(1);
    eqF(1) += f * W;
    eqF(7) -= f * W;
    eqF(5) += f * W * h1;
    eqF(11) -= f * W * h1;
}

// Dynamic friction mu times the normal reaction, as row operations.
void friction(const TraceSetting& trace) {
    if (trace.integers(2) > 0) return;
    auto& t = TSTEP;
    auto& e = EQNSYS;
    const double mu = TRKDAT.FRCDYN;
    const double h = launch::pinHeight(launch::pinInOperation());
    const double s0 = LCONTC.frictionYawArm;
    // The normal force is unknown here, but row 3 states it: N is row 3 times the accelerations
    // less eqF(3). Adding mu times row 3 to row 1 therefore applies -mu N to the jacket, and rows
    // 9 and 7 give the barge the opposite force. With mu = 0.1, eqF(3) = -1000 and no
    // acceleration, eqF(1) changes by -100.
    addRow(1, mu, 3);
    addRow(7, mu, 9);
    eqF(1) += mu * eqF(3);
    eqF(7) += mu * eqF(9);
    // A locked yaw needs no friction moment. frictionYawArm already contains the dynamic
    // coefficients, so mu is not applied again.
    if (t.NR(6) != 1) {
        addRow(6, -s0, 3);
        addRow(12, -s0, 9);
        eqF(6) -= s0 * eqF(3);
        eqF(12) -= s0 * eqF(9);
    }
    const int nrokin = RKRDAT.NROKIN;
    if (LCONTC.LINCON != 0) {
        addRow(5, mu * h, 3);
        eqF(5) += mu * h * eqF(3);
        if (nrokin != 2) {
            addRow(11, mu * h, 9);
            eqF(11) += mu * h * eqF(9);
        }
    }
    if (nrokin == 0) return;
    auto& MR1 = EQNTRM.RGLMM(1);
    auto& FR1 = EQNTRM.RTOTF(1);
    // The rocker arm's own terms get the same treatment here, before APPBC adds them to the barge.
    for (int j = 1; j <= 6; ++j) MR1(1, j) += mu * MR1(3, j);
    FR1(1) += mu * FR1(3);
    if (nrokin == 2) {
        for (int j = 1; j <= 12; ++j) e.R13(j) -= mu * h * eqM(3, j);
        e.B13 -= mu * h * eqF(3);
    }
}

void winchEvent(int k) {
    WNCHEV(k);
    NANMSG = 0;
}

// The friction coefficients and the yaw arm from the friction points.
void frictionPoints() {
    auto& d = TRKDAT;
    double dyn = 0.0, sta = 0.0, s0 = 0.0;
    const int points = std::clamp(static_cast<int>(d.NMRPT), 0, kFrictionPoints);
    for (int p = 1; p <= points; ++p) {
        const Vector3 rel = {d.MRPPOS(1, p) - d.RPNTAB(1, 1), d.MRPPOS(2, p) - d.RPNTAB(2, 1),
                             d.MRPPOS(3, p) - d.RPNTAB(3, 1)};
        const Vector3 dd = times(d.DEJT, rel);
        const double arm = option(opt::YLCH) ? dd[0] : dd[1];
        dyn += d.RDWGT(p) * d.MRPDYN(p);
        sta += d.RDWGT(p) * d.MRPSTA(p);
        // The coefficient is inside the sum, since points may differ in friction. With weights 0.5
        // and 0.5, dynamic values 0.1 and 0.2 and arms 10 and -10, FRCDYN is 0.15 and the yaw arm
        // is 0.5 - 1.0 = -0.5.
        s0 += arm * d.RDWGT(p) * d.MRPDYN(p);
    }
    d.FRCDYN = dyn;
    d.FRCSTA = sta;
    LCONTC.frictionYawArm = s0;
}

// One constraint that ties freedom d of the jacket to freedom 6 + d of the lead
// barge over all 18 indices (surge hold and rotation locks).
void lock(int d) {
    auto& e = EQNSYS;
    auto& t = TSTEP;
    const int b = 6 + d;
    eqF(b) += eqF(d);
    // Adding row d to row b cancels the unknown reaction between them; the column step then puts
    // a(d) = a(b) + ASPEC(d) into the other equations. Row d is cleared only after both, and
    // becomes that relation itself. Masses 10 and 40 with a force of 100 on the jacket give 50 a =
    // 100, so both accelerate at 2.
    addRow(b, 1.0, d, 18);
    addColumn(b, 1.0, d, 18);
    for (int i = 1; i <= 18; ++i) eqF(i) -= eqM(i, d) * t.ASPEC(d);
    clearRowAndColumn(d, 18);
    eqM(d, d) = 1.0;
    eqM(d, b) = -1.0;
    eqF(d) = t.ASPEC(d);
    if (RKRDAT.NROKIN == 2) {
        e.C13(b) += e.C13(d);
        e.R13(b) += e.R13(d);
        // B13 needs R13(d), so this comes before the zeroing.
        e.B13 -= e.R13(d) * t.ASPEC(d);
        e.R13(d) = e.C13(d) = 0.0;
    }
}

void printEquations(const char* title) {
    rf::writeLine(IOUNIT.LDEBUG, title);
    for (int i = 1; i <= 18; ++i) {
        double row[18];
        for (int j = 1; j <= 18; ++j) row[j - 1] = eqM(i, j);
        rf::write(IOUNIT.LDEBUG, "(A,I4,A,1P,E12.4)", {" ROW NO.", i, " RHS", eqF(i)});
        rf::write(IOUNIT.LDEBUG, "(A/(1P,6E12.4))", {" COLUMN NO. 1 ... LHS", std::span<const double>(row, 18)});
    }
}

}  // namespace

void FRKSHN() {
    auto& e = EQNSYS;
    auto& t = TSTEP;
    // Cleared ahead of the early return, because APPBC adds to these terms and must not find those
    // of an earlier call.
    e.R13.fill(0.0);
    e.C13.fill(0.0);
    e.D13 = e.B13 = 0.0;
    const TraceSetting trace = traceSetting("FRKSHN");
    if (trace.level >= 1) {
        traceHeading("FRKSHN");
        rf::write(IOUNIT.LDEBUG, "(A,3I6)", {" NCNPT NWINCH NBACK", RKRDAT.NCNPT, t.NWINCH, t.STAGE});
    }
    if (option(opt::EQON) || !launch::onBarge() || (t.STAGE == 1 && t.NWINCH == -2)) return;
    // STAGE 1 keeps the winch state already chosen: it applies the forces and raises no event.
    if (t.STAGE == 1) {
        winch(t.NWINCH > 0 ? 1.0 : 0.0);
        friction(trace);
        return;
    }
    if (option(opt::MROC)) frictionPoints();
    t.ASPEC.fill(0.0);
    const double v = t.RVEL(1), W = TRKDAT.WNCHF, V = TRKDAT.WNCHV, N = LCONTC.REACTF(3);
    const bool both = t.NR(4) + t.NR(5) == 2;
    if (v > 0.0 && !both) {
        // Rolled or pitched off the deck: the winch lets go.
        if (JOBCOM.NRPINS == 0 && W > 0.0) winchEvent(4);
        t.NWINCH = 0;
        friction(trace);
        return;
    }
    if (v > 0.0) {
        // A winch of force 0 is no winch: it neither pulls nor holds the jacket at its speed.
        if (W == 0.0) {
            t.NWINCH = 0;
            friction(trace);
            return;
        }
        if (!(V > v)) {
            // Faster than the winch, or driven by more than dynamic friction, the jacket leaves
            // the winch behind. eqF(1) must not yet contain the winch force in these tests, which
            // is why winch is called after them.
            if (v > V || eqF(1) > TRKDAT.FRCDYN * N) {
                if (std::abs(t.NWINCH) == 1) winchEvent(3);
                t.NWINCH = 0;
                friction(trace);
                return;
            }
            // At the winch velocity exactly: held there unless the winch can do more.
            if (!(-W > LCONTC.REACTF(7))) {
                if (t.NWINCH == 1) winchEvent(2);
                t.NWINCH = -1;
                t.NR(1) = 1;
                friction(trace);
                return;
            }
        }
        if (t.NWINCH <= 0 && W > 0.0) winchEvent(5);
        t.NWINCH = 1;
        winch(1.0);
        friction(trace);
        return;
    }
    const double drive = both ? W : 0.0;
    // Static friction holds the jacket while it exceeds the load plus the winch. With FRCSTA =
    // 0.15 and N = 1000 the limit is 150: a load of 100 with a winch of 40 stays, with 60 it
    // slides. While held, NR(1) ties the surge and no dynamic friction is added.
    if (TRKDAT.FRCSTA * N > eqF(1) + drive) {
        t.NWINCH = -2;
        t.NR(1) = 1;
        return;
    }
    t.NWINCH = drive != 0.0 ? 1 : 0;
    winchEvent(1);
    winch(t.NWINCH > 0 ? 1.0 : 0.0);
    friction(trace);
}

void APPBC() {
    auto& e = EQNSYS;
    auto& t = TSTEP;
    auto& r = RKRDAT;
    const int level = traceLevel("APPBC");
    if (level >= 1) {
        traceHeading("APPBC");
        rf::write(IOUNIT.LDEBUG, "(A,4I6)", {" LINCON NROKIN NCNPT NRPIN", LCONTC.LINCON, r.NROKIN, r.NCNPT, JOBCOM.NRPIN});
    }
    if (level >= 5) printEquations("EQN OF MOTION BEFORE APP OF ROCKER B.C.");
    // 1. The rocker arm rides on the lead barge.
    const auto& MR1 = EQNTRM.RGLMM(1);
    const auto& FR1 = EQNTRM.RTOTF(1);
    if (r.NCNPT == 0) {
        for (int i = 1; i <= 6; ++i) {
            for (int j = 1; j <= 6; ++j) eqM(6 + i, 6 + j) += EQNTRM.RBGLMM(i, j);
            eqF(6 + i) += EQNTRM.RBTOTF(i);
        }
    } else {
        for (int i = 1; i <= 6; ++i) {
            // Pitch is left out because the rocker's rotation does not simply follow the barge. It
            // goes to the jacket's pitch (5) when LINCON is 0, otherwise to the barge's (11), and
            // to neither when NROKIN is 2.
            if (i == 5) continue;
            for (int j = 1; j <= 6; ++j)
                if (j != 5) eqM(6 + i, 6 + j) += MR1(i, j);
            eqF(6 + i) += FR1(i);
        }
        if (r.NROKIN != 2) {
            const int p = LCONTC.LINCON == 0 ? 5 : 11;
            for (int j = 1; j <= 6; ++j) {
                if (j == 5) continue;
                eqM(p, 6 + j) += MR1(5, j);
                eqM(6 + j, p) += MR1(j, 5);
            }
            eqM(p, p) += MR1(5, 5);
            eqF(p) += FR1(5);
        }
    }
    if (level >= 5) printEquations("EQN OF MOTION AFTER L.L.EXTENSION  B.C.");
    if (!launch::onBarge()) return;
    // 3. The specified relative acceleration of the contact point.
    const Mat3 D = t.DEFLT;
    const Vector3 pin = launch::rpin();
    // Velocity of the pin position as if it were fixed to structure s, in pin axes; the difference
    // between two structures is the sliding.
    auto pointVelocity = [&](int s) {
        const Vector3 w = motion(STRDAT.VEL, 4, s);
        return times(D, add(motion(STRDAT.VEL, 1, s), cross(w, sub(pin, motion(STRDAT.POSN, 1, s)))));
    };
    const Vector3 v1 = pointVelocity(1), v2 = pointVelocity(2);
    const Vector3 w1 = times(D, motion(STRDAT.VEL, 4, 1)), w2 = times(D, motion(STRDAT.VEL, 4, 2));
    const double h = launch::pinHeight(launch::pinInOperation());
    const bool line = LCONTC.LINCON == 1;
    double x = 0.0;
    if (line) x = times(D, sub({LCONTC.XAJT(1), LCONTC.XAJT(2), LCONTC.XAJT(3)}, pin))[0];
    const Vector3 rc = {x, 0.0, h};
    const Vector3 wc = line ? Vector3{w2[0], w2[1] + LCONTC.ROKVEL, w1[2]} : Vector3{w2[0], w1[1], w1[2]};
    const Vector3 wr = line ? wc : w1;
    const Vector3 vJ = add(v1, cross(w1, rc)), vB = add(v2, cross(wc, rc));
    // Centripetal difference plus the Coriolis term. If wc, w1 and wr are all (0, 0.1, 0) and the
    // jacket slides at (2, 0, 0), the first part cancels and the second gives -0.4 in heave.
    const Vector3 spec =
        add(sub(cross(wc, cross(wc, rc)), cross(w1, cross(w1, rc))), scale(2.0, cross(wr, sub(vJ, vB))));
    t.ASPEC.fill(0.0);
    for (int i = 1; i <= 3; ++i) t.ASPEC(i) = spec[static_cast<std::size_t>(i - 1)];
    // 4. Sway: the jacket's sway equation joins the barge's; reaction at height h.
    eqF(8) += eqF(2);
    eqF(4) += h * eqF(2);
    eqF(10) -= h * eqF(2);
    addRow(8, 1.0, 2);
    addRow(4, h, 2);
    addRow(10, -h, 2);
    addColumn(8, 1.0, 2);
    addColumn(4, h, 2);
    addColumn(10, -h, 2);
    for (int i = 1; i <= 12; ++i) eqF(i) -= eqM(i, 2) * t.ASPEC(2);
    clearRowAndColumn(2, 12);
    eqM(2, 2) = 1.0, eqM(2, 4) = -h, eqM(2, 8) = -1.0, eqM(2, 10) = h;
    eqF(2) = t.ASPEC(2);
    // 5. Heave: reaction at the contact offset x.
    const bool ill = r.NROKIN == 2;
    if (level >= 3) {
        rf::write(IOUNIT.LDEBUG, "(A,I6)", {" APPLYING Z BOUNDARY CONDITION ILL", ill ? 1 : 0});
        if (JOBCOM.NRPIN + 2 * (ill ? 1 : 0) == 2) rf::writeLine(IOUNIT.LDEBUG, "*SYSTEM LOGIC ERROR 1 IN APPBC*");
    }
    eqF(5) += x * eqF(3);
    eqF(9) += eqF(3);
    if (!ill) {
        eqF(11) -= x * eqF(3);
        addRow(5, x, 3);
        addRow(9, 1.0, 3);
        addRow(11, -x, 3);
        addColumn(5, x, 3);
        addColumn(9, 1.0, 3);
        addColumn(11, -x, 3);
    } else {
        e.B13 -= x * eqF(3);
        addRow(5, x, 3);
        addRow(9, 1.0, 3);
        // Must precede the last D13 step, which uses the updated R13(3). With x = 2 and eqM(3, 3)
        // = 10, R13(3) falls by 20 and D13 then rises by 40, which is x squared times the mass.
        for (int j = 1; j <= 12; ++j) e.R13(j) -= x * eqM(3, j);
        e.C13(5) += x * e.C13(3);
        e.C13(9) += e.C13(3);
        e.D13 -= x * e.C13(3);
        addColumn(5, x, 3);
        addColumn(9, 1.0, 3);
        for (int i = 1; i <= 12; ++i) e.C13(i) -= x * eqM(i, 3);
        e.R13(5) += x * e.R13(3);
        e.R13(9) += e.R13(3);
        e.D13 -= x * e.R13(3);
    }
    for (int i = 1; i <= 12; ++i) eqF(i) -= eqM(i, 3) * t.ASPEC(3);
    if (ill) e.B13 -= e.R13(3) * t.ASPEC(3);
    clearRowAndColumn(3, 12);
    if (ill) e.R13(3) = e.C13(3) = 0.0;
    eqM(3, 3) = 1.0, eqM(3, 9) = -1.0, eqM(3, 5) = -x;
    if (!ill) {
        eqM(3, 11) = x;
    } else {
        eqM(3, 11) = 0.0;
        e.C13(3) = x;
    }
    eqF(3) = t.ASPEC(3);
    // 6-7. Surge hold and rotation locks.
    if (t.NR(1) == 1) lock(1);
    // Locks come last so that they also act on the constraint rows. Locking roll adds column 4 to
    // column 10, and the terms -h and h in the sway row cancel, as they should when both bodies
    // roll together. ASPEC(4) to ASPEC(6) are zero here.
    for (int d = 4; d <= 6; ++d)
        if (t.NR(d) == 1) lock(d);
    if (level >= 5) {
        printEquations("EQN OF MOTION ATFER APP OF ROCKER B.C.");
        if (ill) {
            rf::writeLine(IOUNIT.LDEBUG, "ROCKER ROT-BARGE/JACKET COUPLING");
            rf::write(IOUNIT.LDEBUG, "(A/(1P,6E12.4))", {" LHSRPJ", std::span<const double>(e.R13.span())});
            rf::write(IOUNIT.LDEBUG, "(A/(1P,6E12.4))", {" LHSRPB", std::span<const double>(e.C13.span())});
            rf::write(IOUNIT.LDEBUG, "(A,1P,E12.4,A,E12.4)", {" DIAG", e.D13, " RPRHS", e.B13});
        }
    }
}

}  // namespace osk
