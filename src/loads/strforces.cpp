/*
 * Computes the linear wave, hydrostatic, damping and added-mass contributions of a floating
 * structure and assembles its equation of motion. DDDFRC, LNSFRC, RDMFRC and SUMRAM work from
 * LINWAV tables in structure axes, turn the result to global axes and add it to FRCSUM. SUMFAM
 * then joins those sums with the body's own mass and weight and stores the mass matrix and force.
 * It must therefore run last for a body, and FRCSUM, which has no structure index and is not
 * cleared here, must be reset before the next one.
 */
#include "loads/strforces.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/cables.h"
#include "loads/elemcommon.h"
#include "loads/waves.h"
#include "model/kernels/interp.h"
#include "model/kernels/rotations.h"
#include "model/kernels/solvers.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Trace settings of the structure routines, looked up once per run.
struct StructureTraceCache {
    bool made = false;
    TraceSetting dddfrc, lnsfrc, rdmfrc, sumram, sumfam;
};
OSK_BLOCK(StructureTraceCache, STRTRC);

const StructureTraceCache& traces() {
    StructureTraceCache& c = STRTRC;
    if (!c.made) {
        c.made = true;
        c.dddfrc = traceSetting("DDDFRC");
        c.lnsfrc = traceSetting("LNSFRC");
        c.rdmfrc = traceSetting("RDMFRC");
        c.sumram = traceSetting("SUMRAM");
        c.sumfam = traceSetting("SUMFAM");
    }
    return c;
}

void header(const char* name, const char* words, int NSI, int N) {
    traceHeading(name);
    rf::write(IOUNIT.LDEBUG, "(A,2I5)", {words, NSI, N});
}

void vectorLine(const char* label, const double* v, int n = 6, bool fixed = false) {
    const int lu = IOUNIT.LDEBUG;
    switch (n) {
        case 3: rf::write(lu, fixed ? "(A,3F12.6)" : "(A,1P,3E12.4)", {label, v[0], v[1], v[2]}); break;
        default:
            rf::write(lu, fixed ? "(A,6F12.6)" : "(A,1P,6E12.4)", {label, v[0], v[1], v[2], v[3], v[4], v[5]});
            break;
    }
}
void blank() { rf::writeLine(IOUNIT.LDEBUG, " "); }
// A 6 x 6 matrix, one column per line.
void matrixLines(const char* label, const Mat6& m) {
    for (int j = 1; j <= 6; ++j) {
        const double col[6] = {m(1, j), m(2, j), m(3, j), m(4, j), m(5, j), m(6, j)};
        vectorLine(j == 1 ? label : "       ", col);
    }
}

// g := blockdiag(M) f.
void toGlobal(const Mat3& M, const double* f, double* g) {
    // f and g must be different arrays, because g[0] is written before f[0] is read again for the
    // next row. Forces (1 to 3) and moments (4 to 6) turn separately with the same M.
    for (int i = 1; i <= 3; ++i) {
        g[i - 1] = M(i, 1) * f[0] + M(i, 2) * f[1] + M(i, 3) * f[2];
        g[i + 2] = M(i, 1) * f[3] + M(i, 2) * f[4] + M(i, 3) * f[5];
    }
}

void addInto(Vec6& sum, const double* g) {
    for (int i = 1; i <= 6; ++i) sum(i) += g[i - 1];
}

bool validStructure(int NSI) { return NSI >= 1 && NSI <= 3; }

}  // namespace

// The columns are the structure's own axes in global components, so M times a local vector gives
// the global one and the transpose goes back. With the x axis at (0, 1, 0), a local force (10, 0,
// 0) becomes (0, 10, 0).
Mat3 structureAxes(int s) {
    Mat3 M;
    for (int i = 1; i <= 3; ++i) {
        M(i, 1) = TSTEP.XREF(i, s);
        M(i, 2) = TSTEP.YREF(i, s);
        M(i, 3) = TSTEP.ZREF(i, s);
    }
    return M;
}

// ---------------------------------------------------------------- DDDFRC

void DDDFRC(int NSI, int N) {
    if (WAVTAB.NWAVE <= 0 || !validStructure(NSI)) return;
    const int level = traces().dddfrc.level;
    if (level >= 1) header("DDDFRC", " NSI ITIME", NSI, N);
    const double pi = MODCON.PI;
    double grid[9];
    for (int k = 1; k <= 9; ++k) grid[k - 1] = -pi + (k - 1) * pi / 4.0;
    // The tables as real and imaginary parts, per component a run of 9 headings.
    double re[6][9], im[6][9];
    const FMatrix<double, 6, 9>& amp = LINWAV.DIFAMP(NSI);
    const FMatrix<double, 6, 9>& pha = LINWAV.DIFPHA(NSI);
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 9; ++r) {
            // Real and imaginary parts are interpolated because phase jumps at pi. Halfway between
            // phases 3.1 and -3.1 at amplitude 1, averaging the phases would give 0, the opposite
            // sign; averaging the parts gives about -1 and 0, which is phase pi.
            re[c - 1][r - 1] = amp(c, r) * std::cos(pha(c, r));
            im[c - 1][r - 1] = amp(c, r) * std::sin(pha(c, r));
        }
    if (level >= 3) {
        rf::write(IOUNIT.LDEBUG, "(A,6F12.4)", {" X1 ANG", grid[0], grid[1], grid[2], grid[3], grid[4], grid[5]});
        rf::write(IOUNIT.LDEBUG, "(7X,3F12.4)", {grid[6], grid[7], grid[8]});
        for (const auto& [label, t] : {std::pair{" REAL  ", &re}, std::pair{" IMAG  ", &im}}) {
            blank();
            for (int r = 0; r < 9; ++r) {
                const double row[6] = {(*t)[0][r], (*t)[1][r], (*t)[2][r], (*t)[3][r], (*t)[4][r], (*t)[5][r]};
                vectorLine(r == 0 ? label : "       ", row);
            }
        }
    }
    const Mat3 M = structureAxes(NSI);
    const double t = waveTime();
    for (int iw = 1; iw <= std::min(WAVTAB.NWAVE, kMaxWaves); ++iw) {
        CPWAVE(iw);
        const CurrentWave& w = WAVCUR;
        if (!(w.WPRD > 0.0)) continue;
        const double xi = STRDAT.POSN(1, NSI) * std::cos(w.WDIRN) + STRDAT.POSN(2, NSI) * std::sin(w.WDIRN);
        const double phase0 = w.WNUMB * xi + w.WVPHAS;
        const double n = std::trunc(t / w.WPRD);
        // Whole periods are taken off before the angle is formed, which leaves the cosine
        // unchanged and its argument small late in a run. At t = 25 with a period of 10, n is 2
        // and the time part is 2 pi (2 - 2.5) = -pi.
        const double phase = phase0 + 2.0 * pi * (n - t / w.WPRD);
        double beta = w.WDIRN - STRDAT.POSN(6, NSI);
        // The heading grid covers only -pi to pi. A wave direction of 3 with a yaw of -1 gives 4,
        // brought back to -2.283. One turn at most is corrected, so the difference must lie within
        // 3 pi.
        if (beta < -pi)
            beta += 2.0 * pi;
        else if (beta > pi)
            beta -= 2.0 * pi;
        double f[6], g[6], a[6], e[6], x4[6], x5[6];
        for (int c = 0; c < 6; ++c) {
            double r = 0.0, i = 0.0;
            int errors = 0;
            TABINT(beta, grid, re[c], 9, r, 1, errors);
            TABINT(beta, grid, im[c], 9, i, 1, errors);
            x4[c] = r, x5[c] = i;
            a[c] = std::sqrt(r * r + i * i);
            e[c] = a[c] > 0.0 ? std::atan2(i, r) : 0.0;
            // Equals WHT * (r * cos(phase) - i * sin(phase)): the force is linear in WHT, so the
            // waves can simply be added up.
            f[c] = w.WHT * a[c] * std::cos(phase + e[c]);
        }
        toGlobal(M, f, g);
        addInto(FRCSUM.DIFF, g);
        if (level >= 4) {
            rf::write(IOUNIT.LDEBUG, "(A,I5)", {" IWAVE ", iw});
            const double misc[6] = {beta, t, w.WPRD, n, phase, phase0};
            vectorLine(" RDIRN ", misc);
            vectorLine(" X4 REA", x4);
            vectorLine(" X5 IMA", x5);
            vectorLine(" X6 AMP", a);
            vectorLine(" X7 PHA", e);
        }
        if (level >= 3) {
            vectorLine(" X2 LOC", f);
            vectorLine(" X3 GLB", g);
            vectorLine(" DIFF  ", FRCSUM.DIFF.data());
        }
    }
    if (level >= 2) vectorLine(" DIFF  ", FRCSUM.DIFF.data());
}

// ---------------------------------------------------------------- LNSFRC

void LNSFRC(int NSI, int N) {
    if (!validStructure(NSI)) return;
    const int level = traces().lnsfrc.level;
    if (level >= 1) header("LNSFRC", " NSI ISTEP", NSI, N);
    const Mat6& K = LINWAV.STFLIN(NSI);
    double d[6], f[6], g[6];
    for (int i = 1; i <= 6; ++i) d[i - 1] = STRDAT.POSN(i, NSI);
    d[2] -= LINWAV.ZCGE(NSI);
    for (int i = 1; i <= 6; ++i) {
        double s = 0.0;
        for (int j = 1; j <= 6; ++j) s += K(i, j) * d[j - 1];
        f[i - 1] = -s;
    }
    // These three terms do not depend on displacement: with d all zero, f is (0, 0, BFEQ, -K(5,6),
    // K(4,6), 0). They must be added before toGlobal, because they too are in structure axes.
    f[2] += LINWAV.BFEQ(NSI);
    f[3] -= K(5, 6);
    f[4] += K(4, 6);
    toGlobal(structureAxes(NSI), f, g);
    addInto(FRCSUM.HSTF, g);
    if (level >= 3) {
        blank();
        matrixLines(" STIFFN", K);
        vectorLine(" POSN  ", d);
        vectorLine(" LO FRC", f);
        vectorLine(" HSTF  ", FRCSUM.HSTF.data());
    }
    if (level >= 2) vectorLine(" GL FRC", g);
}

// ---------------------------------------------------------------- RDMFRC

void RDMFRC(int NSI, int N) {
    if (!validStructure(NSI)) return;
    const int level = traces().rdmfrc.level;
    if (level >= 1) header("RDMFRC", " NSI ITIME", NSI, N);
    const Mat3 M = structureAxes(NSI);
    double v[6], f[6], g[6];
    for (int i = 1; i <= 3; ++i) {
        // M is used transposed to bring the velocity into structure axes. The minus sign is put in
        // here, so C times v is directly a resisting force: a velocity of 2 with a damping of 50
        // gives -100.
        v[i - 1] = -(M(1, i) * STRDAT.VEL(1, NSI) + M(2, i) * STRDAT.VEL(2, NSI) + M(3, i) * STRDAT.VEL(3, NSI));
        v[i + 2] = -(M(1, i) * STRDAT.VEL(4, NSI) + M(2, i) * STRDAT.VEL(5, NSI) + M(3, i) * STRDAT.VEL(6, NSI));
    }
    const Mat6& C = LINWAV.DMPLIN(NSI);
    for (int i = 1; i <= 6; ++i) {
        double s = 0.0;
        for (int j = 1; j <= 6; ++j) s += C(i, j) * v[j - 1];
        f[i - 1] = s;
    }
    toGlobal(M, f, g);
    addInto(FRCSUM.DMPF, g);
    if (level >= 3) {
        blank();
        vectorLine(" VEL LO", v, 6, true);
        vectorLine(" FRC LO", f);
        vectorLine(" FRC GL", g);
    }
    if (level >= 2) {
        blank();
        vectorLine(" DMPF  ", FRCSUM.DMPF.data());
    }
}

// ---------------------------------------------------------------- SUMRAM

void SUMRAM(int NSI, int N) {
    if (!validStructure(NSI)) return;
    const int level = traces().sumram.level;
    if (level >= 1) header("SUMRAM", " NSI ITIME", NSI, N);
    const Mat3 M = structureAxes(NSI);
    Mat6 B;
    // Only the two diagonal blocks are set; the rest of B relies on Mat6 starting at zero.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) B(i, j) = B(i + 3, j + 3) = M(i, j);
    const Mat6& A = LINWAV.ADMLIN(NSI);
    Mat6 BA, R;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            double s = 0.0;
            for (int k = 1; k <= 6; ++k) s += B(i, k) * A(k, j);
            BA(i, j) = s;
        }
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            double s = 0.0;
            // B(j, k) instead of B(k, j) multiplies by the transpose, completing B A B^T. Turning
            // only one side would in general lose the symmetry of the added mass.
            for (int k = 1; k <= 6; ++k) s += BA(i, k) * B(j, k);
            R(i, j) = s;
            FRCSUM.ADDM(i, j) += s;
        }
    if (level >= 2) {
        blank();
        matrixLines(" RAD AM", R);
    }
    if (level >= 3) {
        blank();
        matrixLines(" ADDM  ", FRCSUM.ADDM);
        blank();
        matrixLines(" W4=DDT", B);
        blank();
        matrixLines(" WFMASS", A);
    }
}

// ---------------------------------------------------------------- SUMFAM

namespace {

// RBTRAN over our matrices: T1 and T2 global-to-axes matrices (3 x 3).
void moveTo(Mat6& am, Vec6& f, const double omega[3], const double p1[3], const double p2[3], const Mat3& t1,
            const Mat3& t2) {
    // am and f are overwritten, so a caller that still needs the untransformed equation has to
    // pass copies.
    RBTRAN(std::span<double>(am.data(), 36), std::span<double>(f.data(), 6), std::span<const double>(omega, 3),
           std::span<const double>(p1, 3), std::span<const double>(p2, 3),
           std::span<const double>(t1.data(), 9), std::span<const double>(t2.data(), 9));
}

// Solves A x = b on copies; x := 0 where the solver fails.
Vec6 solveCopy(const Mat6& A, const Vec6& b) {
    // SOLVED works in place and leaves the answer where b was, hence the copies: callers go on
    // using the stored matrices.
    Mat6 a = A;
    Vec6 x = b;
    int error = 0;
    SOLVED(std::span<double>(a.data(), 36), std::span<double>(x.data(), 6), 6, 6, IOUNIT.LPRINT, error);
    return x;
}

Mat3 identity3() {
    Mat3 m;
    for (int i = 1; i <= 3; ++i) m(i, i) = 1.0;
    return m;
}

}  // namespace

// Builds the 6 x 6 mass matrix and force vector of one body at its centre of gravity in global
// axes, then moves them to another point where the bodies are connected. NSI 1 to 3 are
// structures, stored in STFMAT, GLMMCP, TOTFCP and ACCN; 4 is the rocker, stored in RGLMM, RTOTF,
// RBGLMM and RBTOTF. A second call on the same FRCSUM would count the gyroscopic moment twice,
// because it is added to CFGF.
void SUMFAM(int NSI, int ITIME) {
    if (NSI < 1 || NSI > 4) return;
    const TraceSetting& tr = traces().sumfam;
    int level = tr.level;
    if (tr.entry != 0 && tr.integers(2) > 0 && tr.integers(2) != ITIME) level = 0;
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("SUMFAM");
        rf::write(lu, "(A,3I5,1P,E12.4)", {" NSI ITIME NTRACF TRACEF", NSI, ITIME, tr.integers(4), tr.reals(1)});
    }
    SumfamWork& sw = SUMWRK;
    LaunchEquationTerms& eq = EQNTRM;
    const bool rocker = NSI == 4;
    // s is 0 for the rocker and must not index STRDAT then; the rocker's data come from RKRDAT.
    const int s = rocker ? 0 : NSI;
    const double m = rocker ? RKRDAT.ROKSMT(1, 1) : STRDAT.SMASS(s);
    sw.ADDMAS = FRCSUM.ADDM;
    sw.STRMAS.fill(0.0);
    // Every accepted call clears these, including calls for a structure, so the rocker's RGLMM(1),
    // RTOTF(1), RBGLMM and RBTOTF last only until the next call. The copies in RGLMM(2) and
    // RTOTF(2) are not cleared here.
    eq.RGLMM(1).fill(0.0);
    eq.RTOTF(1).fill(0.0);
    eq.RBGLMM.fill(0.0);
    eq.RBTOTF.fill(0.0);

    // Inertia in global axes: R^T I R.
    Mat3 I, R;
    if (rocker) {
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) I(i, j) = RKRDAT.ROKSMT(i + 3, j + 3), R(i, j) = RKRDAT.RPREF(i, j);
    } else {
        const double p[6] = {STRDAT.STRINR(1, s), STRDAT.STRINR(2, s), STRDAT.STRINR(3, s),
                             STRDAT.STRINR(4, s), STRDAT.STRINR(5, s), STRDAT.STRINR(6, s)};
        I(1, 1) = p[0], I(1, 2) = I(2, 1) = p[1], I(1, 3) = I(3, 1) = p[2];
        I(2, 2) = p[3], I(2, 3) = I(3, 2) = p[4], I(3, 3) = p[5];
        const Mat3 M = structureAxes(s);
        // R turns global components into body components, so it is the transpose of structureAxes;
        // RPREF is used in that sense as it stands.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) R(i, j) = M(j, i);
    }
    Mat3 Ig;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            double v = 0.0;
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l) v += R(k, i) * I(k, l) * R(l, j);
            Ig(i, j) = v;
        }
    for (int i = 1; i <= 3; ++i) {
        // No terms couple translation and rotation, since the body is taken at its centre of
        // gravity; its weight has no moment below for the same reason.
        sw.STRMAS(i, i) = m;
        for (int j = 1; j <= 3; ++j) sw.STRMAS(i + 3, j + 3) = Ig(i, j);
    }
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) sw.TOTMAS(i, j) = sw.STRMAS(i, j) + sw.ADDMAS(i, j);
    sw.GRVF.fill(0.0);
    sw.GRVF(3) = -m * MODCON.GRAVTY;

    // Gyroscopic moment -(w x (I_g w)).
    double w[3], iw[3], g[3];
    for (int i = 1; i <= 3; ++i) w[i - 1] = rocker ? RKRDAT.VELRP(i + 3) : STRDAT.VEL(i + 3, s);
    elem::mul3(Ig, w, iw);
    elem::cross(w, iw, g);
    // Must come before the sum below, which reads CFGF. The moment is zero when the body turns
    // about a principal axis.
    for (int i = 1; i <= 3; ++i) FRCSUM.CFGF(i + 3) -= g[i - 1];

    const ForceSums& f = FRCSUM;
    for (int i = 1; i <= 6; ++i)
        sw.TOTFOR(i) = f.HSTF(i) + f.DRGF(i) + f.CFGF(i) + f.SLMF(i) + f.AMIF(i) + f.HAWF(i) + sw.GRVF(i) +
                       f.DIFF(i) + f.DMPF(i) + f.FRKF(i) + f.WVIF(i);

    // A deliberate diagnostic switch: scales the structure's mass and force, and
    // so the solution, from a given step on.
    if (ITIME >= tr.integers(4) && NSI == tr.integers(5)) {
        // Done after the parts are stored and before the copies are made: STRMAS, ADDMAS and GRVF
        // stay unscaled, while the matrices and forces handed on carry the factor.
        const double scale = tr.reals(1);
        for (int j = 1; j <= 6; ++j) {
            sw.TOTFOR(j) *= scale;
            for (int i = 1; i <= 6; ++i) sw.TOTMAS(i, j) *= scale;
        }
    }

    const Mat3 ident = identity3();
    Mat3 defl;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) defl(i, j) = TSTEP.DEFLT(i, j);
    const double rpin[3] = {TSTEP.RPIN(1), TSTEP.RPIN(2), TSTEP.RPIN(3)};
    Vec6 fracb2;
    if (!rocker) {
        sw.TOTFLA = sw.TOTFOR;
        sw.GLMMLA = sw.TOTMAS;
        // When NCNPT is not zero, structures 1 and 2 are moved to the pin RPIN with axes turned by
        // DEFLT; structure 3 stays at its own centre of gravity in global axes.
        if (RKRDAT.NCNPT != 0 && s != 3) {
            const double cg[3] = {STRDAT.POSN(1, s), STRDAT.POSN(2, s), STRDAT.POSN(3, s)};
            moveTo(sw.GLMMLA, sw.TOTFLA, w, cg, rpin, ident, defl);
        }
        for (int i = 1; i <= 6; ++i) {
            // ACCN receives a force here, not an acceleration, and the impulse account at the end
            // reads it as such.
            STRDAT.ACCN(i, s) = sw.TOTFLA(i);
            eq.TOTFCP(i, s) = sw.TOTFLA(i);
            for (int j = 1; j <= 6; ++j) {
                // Structure s owns rows and columns 6(s - 1) + 1 to 6s of STFMAT, so 7 to 12 for
                // structure 2. Only this diagonal block is written; GLMMCP keeps the same rows
                // with six columns.
                eq.STFMAT(6 * (s - 1) + i, 6 * (s - 1) + j) = sw.GLMMLA(i, j);
                eq.GLMMCP(6 * (s - 1) + i, j) = sw.GLMMLA(i, j);
            }
        }
    } else {
        sw.FRACCC = solveCopy(sw.TOTMAS, sw.TOTFOR);
        eq.RGLMM(1) = sw.TOTMAS;
        eq.RTOTF(1) = sw.TOTFOR;
        const double cg[3] = {RKRDAT.POSNRP(1), RKRDAT.POSNRP(2), RKRDAT.POSNRP(3)};
        const double barge[3] = {STRDAT.POSN(1, 2), STRDAT.POSN(2, 2), STRDAT.POSN(3, 2)};
        moveTo(eq.RGLMM(1), eq.RTOTF(1), w, cg, rpin, ident, defl);
        eq.RGLMM(2) = eq.RGLMM(1);
        eq.RTOTF(2) = eq.RTOTF(1);
        sw.FRACCR = solveCopy(eq.RGLMM(1), eq.RTOTF(1));
        if (RKRDAT.NROKIN >= 2) {
            eq.RBGLMM = eq.RGLMM(1);
            eq.RBTOTF = eq.RTOTF(1);
            // Index 5 is the rotation about the second pin axis. Its row, column and force are
            // dropped while still in pin axes, where it stands alone; after the move to the barge
            // it would be mixed with other terms.
            for (int k = 1; k <= 6; ++k) eq.RBGLMM(5, k) = eq.RBGLMM(k, 5) = 0.0;
            eq.RBTOTF(5) = 0.0;
            double wp[3];
            elem::mul3(defl, w, wp);
            // Taken from RGLMM(1), which still has its row 5: the reduced matrix is singular and
            // could not be solved.
            Mat6 am = eq.RGLMM(1);
            Vec6 fv = eq.RTOTF(1);
            moveTo(am, fv, wp, rpin, barge, defl, ident);
            sw.FRACB1 = solveCopy(am, fv);
            moveTo(eq.RBGLMM, eq.RBTOTF, wp, rpin, barge, defl, ident);
        } else {
            // With NROKIN below 2 no freedom is dropped: the whole rocker goes straight from its
            // own centre of gravity to the barge position, in global axes.
            eq.RBGLMM = sw.TOTMAS;
            eq.RBTOTF = sw.TOTFOR;
            moveTo(eq.RBGLMM, eq.RBTOTF, w, cg, barge, ident, ident);
            if (level >= 2) fracb2 = solveCopy(eq.RBGLMM, eq.RBTOTF);
        }
    }

    if (level >= 2) {
        rf::writeLine(lu, "");
        rf::writeLine(lu, " IN FRA BEFORE TRANS/ROT");
        rf::writeLine(lu, "");
        rf::write(lu, "(A,I6)", {" NROKIN", RKRDAT.NROKIN});
        blank();
        if (level >= 3) {
            matrixLines(" STRMAS", sw.STRMAS);
            blank();
            matrixLines(" ADDMAS", sw.ADDMAS);
            blank();
        }
        matrixLines(" TOTMAS", sw.TOTMAS);
        rf::writeLine(lu, "");
        const std::pair<const char*, const double*> kinds[] = {
            {" HSTF  ", f.HSTF.data()}, {" DRGF  ", f.DRGF.data()}, {" CFGF  ", f.CFGF.data()},
            {" SLMF  ", f.SLMF.data()}, {" AMIF  ", f.AMIF.data()}, {" HAWF  ", f.HAWF.data()},
            {" GRVF  ", sw.GRVF.data()}, {" DIFF  ", f.DIFF.data()}, {" DMPF  ", f.DMPF.data()},
            {" FRKF  ", f.FRKF.data()}, {" WVIF  ", f.WVIF.data()}};
        for (const auto& [label, v] : kinds) vectorLine(label, v);
        rf::writeLine(lu, "");
        vectorLine(" TOTFOR", sw.TOTFOR.data());
        if (!rocker) {
            if (RKRDAT.NCNPT == 0) rf::writeLine(lu, " IN FRA AFTER TRANS/ROT");
            if (RKRDAT.NCNPT == 1) rf::writeLine(lu, " IN RPA AFTER TRANS/ROT");
            blank();
            matrixLines(" GLMMLA", sw.GLMMLA);
            rf::writeLine(lu, "");
            vectorLine(" TOTFLA", sw.TOTFLA.data());
        } else {
            rf::writeLine(lu, " IN RPA AFTER TRANS/ROT");
            matrixLines(" RGLMM ", eq.RGLMM(1));
            vectorLine(" RTOTF ", eq.RTOTF(1).data());
            vectorLine(" FRACCC", sw.FRACCC.data(), 6, true);
            vectorLine(" FRACCR", sw.FRACCR.data(), 6, true);
            rf::writeLine(lu, " IN FRA AT BARGE CG AFTER TRANS/ROT");
            matrixLines(" RBGLMM", eq.RBGLMM);
            vectorLine(" RBTOTF", eq.RBTOTF.data());
            Vec6 frtotf;
            Vec6 fracb1 = RKRDAT.NROKIN >= 2 ? sw.FRACB1 : Vec6{};
            if (RKRDAT.NROKIN >= 2) {
                for (int i = 1; i <= 6; ++i)
                    for (int j = 1; j <= 6; ++j) frtotf(i) += eq.RBGLMM(i, j) * fracb1(j);
                fracb2.fill(0.0);
            }
            vectorLine(" FRTOTF", frtotf.data());
            vectorLine(" FRACB1", fracb1.data(), 6, true);
            vectorLine(" FRACB2", fracb2.data(), 6, true);
        }
    }

    // Energy, momentum and impulse account.
    if (tr.integers(3) != 0 && !rocker) {
        for (int i = 1; i <= 6; ++i) {
            double v = 0.0;
            for (int j = 1; j <= 6; ++j) v += FRCSUM.ADDM(i, j) * STRDAT.VEL(j, s);
            sw.MMNTUM(i) = v;
        }
        sw.ENERGY = 0.5 * (STRDAT.VEL(1, s) * sw.MMNTUM(1) + STRDAT.VEL(2, s) * sw.MMNTUM(2) +
                           STRDAT.VEL(3, s) * sw.MMNTUM(3)) +
                    CABTAB.CBENER + MODCON.GRAVTY * STRDAT.SMASS(s) * STRDAT.POSN(3, s);
        const double pos[3] = {STRDAT.POSN(1, s), STRDAT.POSN(2, s), STRDAT.POSN(3, s)};
        double mm[3];
        elem::cross(pos, sw.MMNTUM.data(), mm);
        for (int i = 1; i <= 3; ++i) sw.MMNTUM(i + 3) += mm[i - 1];
        // The impulse sum starts from the momentum of the first step, so the two printed vectors
        // begin equal and can be compared from then on.
        if (ITIME == 1 && TSTEP.STAGE == 0)
            for (int i = 1; i <= 6; ++i) eq.SUMFDT(i, s) = sw.MMNTUM(i);
        if (TSTEP.STAGE == 0 || tr.integers(3) >= 2) {
            rf::writeLine(lu, "");
            rf::write(lu, "(A,I1,1P,E12.4)", {" ENERGY / STRUCTURE", s, sw.ENERGY});
            vectorLine(" MMNTUM", sw.MMNTUM.data());
            const double sf[6] = {eq.SUMFDT(1, s), eq.SUMFDT(2, s), eq.SUMFDT(3, s),
                                  eq.SUMFDT(4, s), eq.SUMFDT(5, s), eq.SUMFDT(6, s)};
            vectorLine(" S F*DT", sf);
        }
        double di[6];
        // Half of DT(4) times the force less drag: with DT(4) = 0.2, a force of 50 and a drag of
        // 10 this adds 4. It follows the printout, so a printed sum does not yet include the
        // current call.
        for (int i = 1; i <= 6; ++i) di[i - 1] = 0.5 * TSTEP.DT(4) * (STRDAT.ACCN(i, s) - FRCSUM.DRGF(i));
        elem::cross(pos, di, mm);
        for (int i = 0; i < 3; ++i) di[i + 3] += mm[i];
        for (int i = 1; i <= 6; ++i) eq.SUMFDT(i, s) += di[i - 1];
    }
}

}  // namespace osk
