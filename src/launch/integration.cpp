/*
 * Advances the launch by one time step DT(4), from solved accelerations to velocities,
 * displacements and orientations. INTEG turns ACCN into new velocities and the increments DELU,
 * and UPDORI then applies DELU to the positions and the matrices TR. In the two-stage scheme this
 * happens twice per step: the predictor leaves STAGE at 1, the corrector sets it back to 0 and
 * moves the clock. INTROK and INTREL read STAGE after INTEG has changed it, so 1 tells them that
 * the predictor has just run. The block INTWRK carries the predictor's velocity increments over to
 * the corrector.
 */
#include "launch/integration.h"

#include <algorithm>
#include <cmath>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/geom3.h"
#include "launch/launchstate.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using namespace launch::geom;

bool option(int k) { return JOBCOM.IOPT(k) == 1; }

void writeThree(std::string_view label, const Vector3& v) {
    rf::write(IOUNIT.LDEBUG, "(A,3F12.4)", {label, std::span<const double>(v)});
}
void writeSix(std::string_view label, std::span<const double> v) {
    rf::write(IOUNIT.LDEBUG, "(A,6F12.4)", {label, v});
}

// The rotation through |theta| about theta: A Rx A^T, with A's first column the
// unit vector along theta (azimuth psi, elevation phi) and Rx the turn about it.
Mat3 incrementRotation(const Vector3& theta) {
    // The length of theta is the angle and its direction the axis. For (0, 0.1, 0) psi is 90
    // degrees and phi 0, so A's first column is (0, 1, 0) and the result is a turn of 0.1 about
    // the second axis. A zero vector makes A and Rx identities, so the result is the identity too.
    const double m = std::sqrt(dot(theta, theta));
    const double rho = std::hypot(theta[0], theta[1]);
    // The azimuth of every rotation vector off the vertical: a fixed floor on
    // rho would turn a small pitch increment into a roll.
    const double psi = rho > 0.0 ? std::atan2(theta[1], theta[0]) : 0.0;
    // A vector along the third axis has rho = 0 and gets an elevation of plus or minus 90 degrees;
    // the test keeps the zero vector at 0.
    const double phi = theta[2] == 0.0 && rho == 0.0 ? 0.0 : std::atan2(theta[2], rho);
    const double cp = std::cos(psi), sn = std::sin(psi), cf = std::cos(phi), sf = std::sin(phi);
    Mat3 A;
    A(1, 1) = cp * cf, A(2, 1) = sn * cf, A(3, 1) = sf;
    A(1, 2) = -sn, A(2, 2) = cp, A(3, 2) = 0.0;
    A(1, 3) = -cp * sf, A(2, 3) = -sn * sf, A(3, 3) = cf;
    Mat3 Rx;
    const double cm = std::cos(m), sm = std::sin(m);
    // Only five entries are set; the other four must already be zero from the construction of
    // Mat3.
    Rx(1, 1) = 1.0;
    Rx(2, 2) = cm, Rx(3, 2) = sm;
    Rx(2, 3) = -sm, Rx(3, 3) = cm;
    return mul(mul(A, Rx), transpose(A));
}

// The reference point of the hinge-based integration of structure s, model axes:
// the structure's first hinge node in the first connection, or the barges'
// composite centre while the hinge is locked.
Vector3 hingeReference(int s) {
    if (RKRDAT.connectionTypes(1) == 3) return {CONFRM.BARCCG(1, s), CONFRM.BARCCG(2, s), CONFRM.BARCCG(3, s)};
    int node = 0;
    // A connection record names a structure and its node twice, in words 1 and 2 and in words 5
    // and 6. The first match wins.
    if (TRKDAT.CONREC(1, 1) == s) node = TRKDAT.CONREC(2, 1);
    else if (TRKDAT.CONREC(5, 1) == s) node = TRKDAT.CONREC(6, 1);
    // If no end belongs to s, or the node number is outside the table, the structure's own centre
    // CGST serves as the reference point.
    if (node >= 1 && node <= MODCON.NNODE) return {NODTAB.X(node), NODTAB.Y(node), NODTAB.Z(node)};
    return {STRDAT.CGST(1, s), STRDAT.CGST(2, s), STRDAT.CGST(3, s)};
}

// Predictor (corrector false) or corrector step of a structure integrated about
// its hinge reference point.
void integrateAboutHinge(int s, bool corrector, int level) {
    auto& st = STRDAT;
    const double h = TSTEP.DT(4);
    // NODPVA takes its accelerations from ACC, so the newly solved values must be there before the
    // call below.
    for (int i = 1; i <= 6; ++i) st.ACC(i, s) = st.ACCN(i, s);
    Vector3 p = hingeReference(s);
    double V[6] = {}, A[6] = {};
    NODPVA(0, s, p, std::span<double, 6>(V), std::span<double, 6>(A));
    // NODPVA fills only the linear words. The angular ones are the same at every point of a rigid
    // body and are copied from the structure.
    for (int i = 4; i <= 6; ++i) {
        V[i - 1] = st.VEL(i, s);
        A[i - 1] = st.ACC(i, s);
    }
    double D[6];
    if (!corrector) {
        for (int i = 0; i < 6; ++i) {
            // These increments belong to the reference point, not to the structure's origin. The
            // corrector must therefore take this same route with the same point, or it would
            // subtract unlike quantities.
            INTWRK.DVEL(i + 1, s) = h * A[i];
            D[i] = h * V[i] + 0.5 * h * h * A[i];
            V[i] += h * A[i];
        }
    } else {
        for (int i = 0; i < 6; ++i) {
            const double dvc = 0.5 * h * A[i] - 0.5 * INTWRK.DVEL(i + 1, s);
            V[i] += dvc;
            D[i] = (h / 3.0) * dvc;
        }
    }
    const Vector3 theta = {D[3], D[4], D[5]};
    const Vector3 T = motion(st.POSN, 1, s);
    // The rigid move turns the structure by the same rotation as the orientation
    // update, so the reference point stays where the new orientation puts it.
    const Vector3 r1 = times(incrementRotation(theta), sub(p, T));
    // The new origin is the displaced reference point less the turned arm. With the origin at
    // zero, an arm of (2, 0, 0), no displacement and a quarter turn about the third axis, r1 is
    // (0, 2, 0) and the origin moves to (2, -2, 0).
    const Vector3 moved = sub(add(p, {D[0], D[1], D[2]}), r1);
    const Vector3 w = {V[3], V[4], V[5]};
    // Transfers the velocity back from the reference point to the origin, using the new angular
    // velocity and the turned arm so that both belong to the same instant.
    const Vector3 vcg = sub({V[0], V[1], V[2]}, cross(w, r1));
    for (int i = 1; i <= 3; ++i) {
        TSTEP.DELU(i, s) = moved[i - 1] - T[i - 1];
        TSTEP.DELU(i + 3, s) = theta[i - 1];
        st.VEL(i, s) = vcg[i - 1];
        st.VEL(i + 3, s) = w[i - 1];
    }
    if (level >= 3) {
        const bool composite = RKRDAT.connectionTypes(1) >= 3;
        rf::writeLine(IOUNIT.LDEBUG, std::string(corrector ? " ST 2-" : " ST 1-") +
                                         (composite ? "INTEGRATION BASED ON COMPOSITE CG"
                                                    : "INTEGRATION BASED ON HINGE NODE"));
        writeThree(" TIME, DT", {TSTEP.TIMNOW, h, 0.0});
        writeThree(" REF PT", p);
        writeSix(" POSN  ", st.POSN.col(s).span());
        writeSix(" VEL   ", st.VEL.col(s).span());
        writeSix(" ACC   ", st.ACC.col(s).span());
        writeSix(" DELU  ", TSTEP.DELU.col(s).span());
    }
}

void twoStage(int hingeFrom, int level) {
    auto& t = TSTEP;
    auto& st = STRDAT;
    const double h = t.DT(4);
    const int nstruc = std::clamp(st.NSTRUC, 0, 3);
    // Structure 1 is integrated directly in every case; the hinge route applies to structures 2
    // and 3 once NCONST exceeds the given threshold.
    const bool hinged = RKRDAT.NCONST > hingeFrom;
    if (t.STAGE == 0) {
        for (int s = 1; s <= nstruc; ++s)
            for (int i = 1; i <= 6; ++i) {
                const double a = st.ACCN(i, s);
                const int f = i + 6 * (s - 1);
                // The estimate uses the second difference of three accelerations, so it must come
                // before the history shifts below. Accelerations 1, 2, 3 give 0, while 1, 2, 4
                // give -h * h / 24.
                t.ERR(i, s) = (2.0 * t.ACCH(2, f) - t.ACCH(1, f) - a) * h * h / 24.0;
                t.POSH(1, f) = t.POSH(2, f);
                t.POSH(2, f) = st.POSN(i, s);
                t.VELH(1, f) = t.VELH(2, f);
                t.VELH(2, f) = st.VEL(i, s);
                t.ACCH(1, f) = t.ACCH(2, f);
                t.ACCH(2, f) = a;
            }
        for (int s = 1; s <= nstruc; ++s) {
            if (s > 1 && hinged) {
                integrateAboutHinge(s, false, level);
                continue;
            }
            for (int i = 1; i <= 6; ++i) {
                const double a = st.ACCN(i, s);
                st.ACC(i, s) = a;
                const double dv = a * h;
                INTWRK.DVEL(i, s) = dv;
                // From here on ACCN holds a velocity increment for a directly integrated
                // structure; the acceleration itself is kept in ACC. The hinge route leaves ACCN
                // alone.
                st.ACCN(i, s) = dv;
                t.DELU(i, s) = (st.VEL(i, s) + 0.5 * dv) * h;
                st.VEL(i, s) += dv;
            }
        }
        t.STAGE = 1;
        return;
    }
    t.STAGE = 0;
    for (int s = 1; s <= nstruc; ++s) {
        if (s > 1 && hinged) {
            integrateAboutHinge(s, true, level);
            continue;
        }
        for (int i = 1; i <= 6; ++i) {
            const double a = st.ACCN(i, s);
            st.ACC(i, s) = a;
            // VEL already contains the predictor's increment, so only half the difference is
            // added. With h = 0.5 and an acceleration going from 2 to 3, DVEL is 1, dvc is 0.25,
            // and the total gain 1.25 equals the mean acceleration 2.5 times h.
            const double dvc = 0.5 * (a * h - INTWRK.DVEL(i, s));
            st.ACCN(i, s) = dvc;
            st.VEL(i, s) += dvc;
            // Holds the correction alone, not the displacement of the whole step. UPDORI must have
            // applied the predictor's DELU before this overwrites it.
            t.DELU(i, s) = dvc * h / 3.0;
        }
    }
    // The step history moves only once per full step, after the corrector. DT(4) itself is left as
    // it is.
    t.DT(1) = t.DT(2);
    t.DT(2) = t.DT(3);
    t.DT(3) = t.DT(4);
    t.TIMNOW += t.DT(4);
}

void energyExtraction() {
    auto& t = TSTEP;
    auto& st = STRDAT;
    const double h = t.DT(4);
    const bool eqon = option(opt::EQON);
    const int nstruc = std::clamp(st.NSTRUC, 0, 3);
    for (int s = 1; s <= nstruc; ++s)
        for (int i = 1; i <= 6; ++i) {
            const int f = i + 6 * (s - 1);
            const double a = st.ACCN(i, s);
            const double ap = t.ACCH(2, f);
            t.POSH(1, f) = t.POSH(2, f);
            t.VELH(1, f) = t.VELH(2, f);
            t.ACCH(1, f) = t.ACCH(2, f);
            t.POSH(2, f) = st.POSN(i, s);
            t.ERR(i, s) = (a - ap) * h * h / 6.0;
            // With EQON, a strict sign change between the last acceleration and this one is taken
            // as passing equilibrium. For ap = 3 and a = -1 the factor a / (a - ap) is 0.25, so a
            // quarter of the previous displacement, still held in DELU, is undone. The signs
            // differ strictly there, so the divisor cannot be zero.
            if (!eqon || a * ap >= 0.0) {
                t.ACCH(2, f) = a;
                t.VELH(2, f) = st.VEL(i, s);
                st.ACC(i, s) = a;
                const double v1 = st.VEL(i, s) + a * h;
                t.DELU(i, s) = 0.5 * h * (st.VEL(i, s) + v1);
                st.VEL(i, s) = v1;
            } else {
                // The acceleration changed sign: back to where it is estimated to vanish.
                const double x = a / (a - ap) * t.DELU(i, s);
                // The freedom restarts from rest. Its stored acceleration of 0 makes the next
                // product 0, so the following step takes the ordinary branch.
                t.VELH(2, f) = st.VEL(i, s) = 0.0;
                t.ACCH(2, f) = st.ACC(i, s) = st.ACCN(i, s) = 0.0;
                INTWRK.DVEL(i, s) = 0.0;
                t.DELU(i, s) = -x;
            }
        }
    // With EQON the steps serve the search for equilibrium, and the clock stands still.
    if (!eqon) t.TIMNOW += h;
}

// The rocker stop rules for a new rotation q.
void rockerStops(double q) {
    auto& c = LCONTC;
    if (q < 0.0) {
        c.ROKROT = 0.0;
        c.RKATLO = 1;
        c.RKATST = 1;
        // After separation the rocker comes to rest on its lower stop for good: from
        // then on it rides on the barge as a part of it, with no equation of its own.
        if (RKRDAT.NCNPT == 0) {
            INTWRK.RKLOSP = 1;
            if (RKRDAT.NROKIN == 2) RKRDAT.NROKIN = 1;
        }
    } else if (c.RKATLO == 1 && RKRDAT.NCNPT == 0) {
        // Once separated and on the lower stop, the rocker takes a non-negative q without clearing
        // RKATLO or RKATST.
        c.ROKROT = q;
    } else {
        c.RKATLO = 0;
        const double upper = TRKDAT.RKUPLM;
        if (q > upper) {
            c.ROKROT = upper;
            c.RKATST = 1;
        } else if (c.RKATST == 1 && q > upper - sp(1.0E-5)) {
            // A small tolerance holds a rocker that is already on the upper stop. With a limit of
            // 1.5, q = 1.499995 is put back to 1.5, and a q clearly below the limit releases it.
            c.ROKROT = upper;
        } else {
            c.ROKROT = q;
            c.RKATST = 0;
        }
    }
}

}  // namespace

void INTEG() {
    const TraceSetting trace = traceSetting("INTEG");
    auto& st = STRDAT;
    // These trace switches zero the solved accelerations before either scheme sees them, so the
    // structures move on at their present velocities.
    if (trace.integers(3) == 1 || (trace.integers(4) == 1 && LCONTC.LINCON == 1)) st.ACCN.fill(0.0);
    if (trace.level >= 1) {
        rf::writeLine(IOUNIT.LDEBUG, "");
        rf::write(IOUNIT.LDEBUG, "(A,I5)", {" *INTEG   * NCONST", RKRDAT.NCONST});
        if (trace.level >= 3)
            rf::write(IOUNIT.LDEBUG, "(A,I5,A,I5,A,I5)",
                      {" STAGE", TSTEP.STAGE + 1, " ITIME=", TSTEP.ITIME, " NBACK=", TSTEP.STAGE});
    }
    // Schemes 3 and 4 integrate nothing and leave VEL, DELU, STAGE and the clock unchanged.
    switch (TSTEP.INTSCH) {
        case 2: energyExtraction(); break;
        case 3:
        case 4: break;
        default: twoStage(trace.integers(2), trace.level); break;
    }
}

void NODPVA(int NODE, int ISTR, std::span<double, 3> PSNODE, std::span<double, 6> VENODE,
            std::span<double, 6> ACNODE) {
    const auto& st = STRDAT;
    // PSNODE is input and output: with NODE 0 it enters in model coordinates and leaves in global
    // ones, so a caller must refill it before asking again.
    double x = PSNODE[0], y = PSNODE[1], z = PSNODE[2];
    NODEPN(NODE, ISTR, x, y, z);
    PSNODE[0] = x, PSNODE[1] = y, PSNODE[2] = z;
    const Vector3 r = sub({x, y, z}, motion(st.POSN, 1, ISTR));
    const Vector3 w = motion(st.VEL, 4, ISTR);
    const Vector3 a = motion(st.ACC, 4, ISTR);
    // x2 is the velocity due to rotation, x3 the centripetal and x4 the tangential acceleration.
    // For w = (0, 0, 2) and r = (3, 0, 0), x2 is (0, 6, 0) and x3 is (-12, 0, 0).
    const Vector3 x2 = cross(w, r), x3 = cross(w, x2), x4 = cross(a, r);
    for (int i = 0; i < 3; ++i) {
        VENODE[static_cast<std::size_t>(i)] = st.VEL(i + 1, ISTR) + x2[i];
        ACNODE[static_cast<std::size_t>(i)] = st.ACC(i + 1, ISTR) + x3[i] + x4[i];
    }
    const int level = traceLevel("NODPVA");
    if (level < 1) return;
    rf::writeLine(IOUNIT.LDEBUG, "");
    rf::write(IOUNIT.LDEBUG, "(A,2I5)", {" *NODPVA  * NODE NSI", NODE, ISTR});
    if (level < 2) return;
    writeThree(" PSNODE", {PSNODE[0], PSNODE[1], PSNODE[2]});
    writeThree(" VENODE", {VENODE[0], VENODE[1], VENODE[2]});
    writeThree(" ACNODE", {ACNODE[0], ACNODE[1], ACNODE[2]});
    writeSix(" POSN  ", st.POSN.col(ISTR).span());
    writeSix(" VEL   ", st.VEL.col(ISTR).span());
    writeSix(" ACC   ", st.ACC.col(ISTR).span());
    rf::writeLine(IOUNIT.LDEBUG, "");
    writeThree(" X1    ", r);
    rf::writeLine(IOUNIT.LDEBUG, "");
    writeThree(" X2    ", x2);
    writeThree(" X3    ", x3);
    writeThree(" X4    ", x4);
}

void INTROK() {
    auto& c = LCONTC;
    const double h = TSTEP.DT(4);
    const bool stops = TRKDAT.RKSTOP != 0;
    double q = 0.0;
    if (TSTEP.STAGE == 1) {
        // The predictor's acceleration is saved because the corrector needs its difference from
        // the newly solved one.
        c.RKACCP = c.ROKACC;
        const double v1 = c.ROKVEL + c.ROKACC * h;
        q = c.ROKROT + 0.5 * h * (c.ROKVEL + v1);
        c.ROKVEL = v1;
    } else {
        // A rocker that the predictor put on a stop stays there; a correction could move it off
        // again within the same step.
        if (stops && c.RKATST == 1) return;
        const double dv = (c.ROKACC - c.RKACCP) * h;
        q = c.ROKROT + dv * h / 6.0;
        c.ROKVEL += 0.5 * dv;
    }
    if (stops) {
        rockerStops(q);
        return;
    }
    c.ROKROT = q;
    if (q < 0.0) c.RKATLO = 1;
}

void INTREL() {
    auto& t = TSTEP;
    const double h = t.DT(4);
    for (int i = 1; i <= 6; ++i)
        if (t.NR(i) == 1) t.RACC(i) = 0.0;
    // Both branches follow the predictor and corrector formulas of twoStage, but add to RPOSN at
    // once instead of passing through DELU.
    if (t.STAGE == 1) {
        for (int i = 1; i <= 6; ++i) {
            const double dv = t.RACC(i) * h;
            INTWRK.DVREL(i) = dv;
            t.RPOSN(i) += (t.RVEL(i) + 0.5 * t.RACC(i) * h) * h;
            t.RVEL(i) += dv;
        }
        return;
    }
    for (int i = 1; i <= 6; ++i) {
        const double dvc = t.RACC(i) * h - INTWRK.DVREL(i);
        t.RPOSN(i) += dvc * h / 6.0;
        t.RVEL(i) += 0.5 * dvc;
    }
    // The first relative velocity is limited after the corrector only: to WNCHV at most while
    // NWINCH is 1, and to zero at least in every case. With WNCHV = 0.3, a value of 0.35 becomes
    // 0.3 and -0.1 becomes 0. RPOSN is not adjusted.
    const double along = t.NWINCH == 1 ? std::min(TRKDAT.WNCHV, t.RVEL(1)) : t.RVEL(1);
    t.RVEL(1) = std::max(0.0, along);
}

void UPDORI() {
    auto& t = TSTEP;
    auto& st = STRDAT;
    const bool cgas = option(opt::CGAS);
    const int nstruc = std::clamp(st.NSTRUC, 0, 3);
    // Without CGAS the loop skips structure 1, so its DELU is not applied here.
    for (int s = cgas ? 1 : 2; s <= nstruc; ++s) {
        const Mat3 C = incrementRotation(motion(t.DELU, 4, s));
        Mat3 M;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) M(i, j) = t.TR(i, s, j);
        // The increment multiplies from the left because its axis is given in global axes. The
        // angles are then recovered from the matrix, as finite rotations cannot simply be added.
        M = mul(C, M);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) t.TR(i, s, j) = M(i, j);
        const Mat3 T = transpose(M);
        double angles[3];
        ROTANG(angles, T.span());
        for (int i = 1; i <= 3; ++i) {
            st.POSN(3 + i, s) = angles[i - 1];
            st.POSN(i, s) += t.DELU(i, s);
        }
    }
    if (RKRDAT.NCNPT == 0 || !cgas) return;
    auto& c = LCONTC;
    const auto& d = TRKDAT;
    Mat3 M1, M2;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            M1(i, j) = t.TR(i, 1, j);
            M2(i, j) = t.TR(i, 2, j);
        }
    c.RABT = mul(d.DEBT, transpose(M2));
    c.RAJT = mul(d.DEJT, transpose(M1));
    // The first axis comes from the jacket's track and the second from the barge's, so the third
    // has unit length only while those two are perpendicular.
    const Vector3 along = row(c.RAJT, 1), across = row(c.RABT, 2), normal = cross(along, across);
    for (int j = 1; j <= 3; ++j) {
        t.DEFLT(1, j) = along[j - 1];
        t.DEFLT(2, j) = across[j - 1];
        t.DEFLT(3, j) = normal[j - 1];
    }
    const Vector3 xajt = structurePoint(1, {d.POJT(1) + st.CGST(1, 1), d.POJT(2) + st.CGST(2, 1), d.POJT(3) + st.CGST(3, 1)});
    const Vector3 xabt = structurePoint(2, {d.POBT(1) + st.CGST(1, 2), d.POBT(2) + st.CGST(2, 2), d.POBT(3) + st.CGST(3, 2)});
    // A pin number outside 1 to 3 falls back to pin 1.
    const int k = JOBCOM.NRPIN >= 1 && JOBCOM.NRPIN <= 3 ? JOBCOM.NRPIN : 1;
    Vector3 rpin = structurePoint(2, {d.RPNTAB(1, k), d.RPNTAB(2, k), d.RPNTAB(3, k)});
    // In a roll the pin point shifts half a track width sideways, by -1 for NROLL = 1 and TRKWID =
    // 2. Values other than 1 and 3 reuse the last sign, which is 0, and hence no shift, until a
    // roll has set it.
    if (JOBCOM.NROLL != 0) {
        if (JOBCOM.NROLL == 1) INTWRK.rollSign = -1.0;
        else if (JOBCOM.NROLL == 3) INTWRK.rollSign = 1.0;
        rpin = add(rpin, scale(INTWRK.rollSign * 0.5 * d.TRKWID, row(t.DEFLT, 2)));
    }
    for (int i = 1; i <= 3; ++i) {
        c.XAJT(i) = xajt[i - 1];
        c.XABT(i) = xabt[i - 1];
        t.RPIN(i) = rpin[i - 1];
    }
}

}  // namespace osk
