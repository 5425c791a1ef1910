/*
 * Solves small dense linear systems and a symmetric eigenproblem in place, in the caller's
 * column-major arrays. SOLVEG and SOLVED share one elimination without pivoting, SOLVEM picks its
 * pivots along rows, and SOLVPV sets freedoms with a vanishing pivot to zero; JACOBI turns a
 * stiffness and a mass matrix into modes. The matrices are destroyed and the right-hand sides
 * become the solution. Failures add to the caller's counter, which is not reset here; SOLVPV
 * reports through the status array S instead.
 */
#include "model/kernels/solvers.h"

#include <cmath>
#include <cstdlib>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "platform/farray.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr int kMsgSolved = 5;  // SOLVED: triangulisation abandoned, names the row
constexpr int kMsgSolveg = 6;  // SOLVEG: triangulisation abandoned
constexpr int kMsgSolvem = 7;  // SOLVEM: matrix singular

// The first row 1..N of column c of B (leading dimension ld) that is not finite, 0 when none.
int firstNonFinite(KCVec B, int ld, int N, int c) {
    for (int i = 1; i <= N; ++i)
        if (!std::isfinite(B[(i - 1) + static_cast<std::size_t>(ld) * (c - 1)])) return i;
    return 0;
}

// Row k of a triangulisation without pivoting: scales row k by its pivot p and
// eliminates column k from the rows below (with kSkipZero, products with a zero
// factor are skipped).
template <bool kSkipZero>
void eliminateRow(FMatView<double>& a, FView<double>& b, int k, int N, double p) {
    // p must not be zero. Rows (2, 4) and (1, 5) with loads 6 and 6 give b(1) = 3, a(1,2) = 2,
    // a(2,2) = 5 - 2 * 1 = 3 and b(2) = 6 - 3 * 1 = 3.
    b(k) = b(k) / p;
    for (int j = k + 1; j <= N; ++j) a(k, j) = a(k, j) / p;
    for (int j = k + 1; j <= N; ++j) {
        const double akj = a(k, j);
        if (kSkipZero && akj == 0.0) continue;
        for (int i = k + 1; i <= N; ++i) {
            const double aik = a(i, k);
            if (kSkipZero && aik == 0.0) continue;
            a(i, j) = a(i, j) - akj * aik;
        }
    }
    const double bk = b(k);
    for (int i = k + 1; i <= N; ++i) b(i) = b(i) - bk * a(i, k);
}

// Back-substitution on the scaled upper triangle (unit diagonal).
void backSubstitute(FMatView<double>& a, FView<double>& b, int N) {
    for (int k = N - 1; k >= 1; --k) {
        double s = b(k);
        for (int j = k + 1; j <= N; ++j) s -= a(k, j) * b(j);
        b(k) = s;
    }
}

// Triangulisation without pivoting and back-substitution, the common part of
// SOLVEG and SOLVED.  Returns 0, or the row whose pivot is exactly zero.
template <bool kSkipZero>
int eliminate(KVec A, KVec B, int LDA, int N) {
    FMatView<double> a(A.data(), N, N, LDA);
    FView<double> b(B.data(), N);
    for (int k = 1; k <= N; ++k) {
        const double p = a(k, k);
        // Only an exact zero stops the elimination; a tiny pivot goes on, and any overflow it
        // causes is left to the callers' finite test. On a stop B is partly reduced.
        if (p == 0.0) return k;
        eliminateRow<kSkipZero>(a, b, k, N, p);
    }
    backSubstitute(a, b, N);
    return 0;
}

void checkArguments(const char* routine, KVec A, KVec B, int LDA, int N, int nrhs) {
    (void)routine, (void)A, (void)B, (void)LDA, (void)N, (void)nrhs;
    // The last column needs only N entries: LDA = 30 and N = 6 ask for 156. With nrhs = 0 and LDA
    // >= N the need for B is not positive, and its checks pass.
    OSK_KNEED(routine, A, LDA * (N - 1) + N);
    OSK_KNEED(routine, B, LDA * (nrhs - 1) + N);
    OSK_KDISJOINT(routine, A, LDA * (N - 1) + N, B, LDA * (nrhs - 1) + N);
#ifdef OSK_BOUNDS_CHECK
    if (LDA < N) kern::extentFailure(routine, "LDA", static_cast<std::size_t>(LDA), N);
#endif
}

}  // namespace

void SOLVEG(KVec A, KVec B, int N, int LUNIT, int& E) {
    // The leading dimension is fixed, so the caller's matrix must have 30 rows per column whatever
    // N is, and N may not exceed 30.
    constexpr int kLda = 30;
    if (N < 1) return;
    checkArguments("SOLVEG", A, B, kLda, N, 1);
    // The finite test runs only when every pivot was nonzero, and a call adds at most one to E.
    if (eliminate<false>(A, B, kLda, N) != 0 || firstNonFinite(B, kLda, N, 1) != 0) {
        SOLMSG(kMsgSolveg, LUNIT);
        E = E + 1;
    }
}

void SOLVED(KVec A, KVec B, int LDA, int N, int LUNIT, int& E) {
    if (N < 1) return;
    checkArguments("SOLVED", A, B, LDA, N, 1);
    int row = eliminate<true>(A, B, LDA, N);
    if (row == 0) row = firstNonFinite(B, LDA, N, 1);
    if (row != 0) {
        SOLMSG(kMsgSolved, LUNIT, row);
        E = E + 1;
    }
}

void SOLVEM(KVec A, KVec B, KVec W, std::span<int> P, int LDA, int NRHS, int N, int LUNIT, int& E) {
    if (N < 1) return;
    const int nrhs = NRHS < 1 ? 0 : NRHS;
    checkArguments("SOLVEM", A, B, LDA, N, nrhs);
    OSK_KNEED("SOLVEM", W, N);
    OSK_KNEED("SOLVEM", P, N);
    OSK_KDISJOINT("SOLVEM", W, N, B, LDA * (nrhs - 1) + N);
    OSK_KDISJOINT("SOLVEM", W, N, A, LDA * (N - 1) + N);
    FMatView<double> a(A.data(), N, N, LDA);
    FMatView<double> b(B.data(), N, nrhs, LDA);
    FView<double> w(W.data(), N);
    FView<int> p(P.data(), N);

    // Columns are exchanged through p alone and stay in place in A; p(k) is the column eliminated
    // at step k.
    for (int i = 1; i <= N; ++i) p(i) = i;
    for (int k = 1; k <= N; ++k) {
        // Pivot search along row k; ties go to the later column.
        double piv = a(k, p(k));
        for (int j = k + 1; j <= N; ++j)
            if (std::fabs(piv) <= std::fabs(a(k, p(j)))) {
                // Row (1, -4, 4) takes p from (1, 2, 3) to (2, 1, 3), then on the tie to (3, 1,
                // 2), with piv = 4.
                std::swap(p(j), p(k));
                piv = a(k, p(k));
            }
        if (piv == 0.0) {
            SOLMSG(kMsgSolvem, LUNIT);
            E = E + 1;
            return;
        }
        for (int r = 1; r <= nrhs; ++r) b(k, r) = b(k, r) / piv;
        for (int j = k + 1; j <= N; ++j) a(k, p(j)) = a(k, p(j)) / piv;
        const int pk = p(k);
        for (int j = k + 1; j <= N; ++j) {
            const double akj = a(k, p(j));
            if (akj == 0.0) continue;
            for (int i = k + 1; i <= N; ++i) {
                const double aik = a(i, pk);
                if (aik != 0.0) a(i, p(j)) = a(i, p(j)) - akj * aik;
            }
        }
        for (int r = 1; r <= nrhs; ++r) {
            const double bk = b(k, r);
            for (int i = k + 1; i <= N; ++i) b(i, r) = b(i, r) - bk * a(i, pk);
        }
    }

    bool finite = true;
    for (int r = 1; r <= nrhs; ++r) {
        for (int i = N - 1; i >= 1; --i) {
            double s = b(i, r);
            for (int j = i + 1; j <= N; ++j) s -= a(i, p(j)) * b(j, r);
            b(i, r) = s;
        }
        // b(i, r) is solution component p(i): back into natural order through W.
        for (int i = 1; i <= N; ++i) w(p(i)) = b(i, r);
        // With p = (3, 1, 2), b(1) went to w(3); moving it straight within b would overwrite
        // components not yet placed.
        for (int i = 1; i <= N; ++i) b(i, r) = w(i);
        if (firstNonFinite(B, LDA, N, r) != 0) finite = false;
    }
    if (!finite) {
        SOLMSG(kMsgSolvem, LUNIT);
        E = E + 1;
    }
}

// S is written only for freedoms that vanish, in either pass; the others keep the caller's value.
// Freedoms with F = 0 are passed over, yet back-substitution reads their rows as if the diagonal
// were 1, so the caller must supply them uncoupled with a unit diagonal.
void SOLVPV(KVec A, KVec B, KVec W, KVec D, std::span<int> P, int LDA, int N, std::span<int> S,
            std::span<const int> F, KCVec R, KCVec T, int /*LUNIT*/) {
    if (N < 1) return;
    checkArguments("SOLVPV", A, B, LDA, N, 1);
    OSK_KNEED("SOLVPV", W, N);
    OSK_KNEED("SOLVPV", D, N);
    OSK_KNEED("SOLVPV", P, N);
    OSK_KNEED("SOLVPV", S, N);
    OSK_KNEED("SOLVPV", F, N);
    OSK_KNEED("SOLVPV", R, N);
    OSK_KNEED("SOLVPV", T, N);
    OSK_KDISJOINT("SOLVPV", W, N, A, LDA * (N - 1) + N);
    OSK_KDISJOINT("SOLVPV", W, N, B, N);
    OSK_KDISJOINT("SOLVPV", D, N, A, LDA * (N - 1) + N);
    OSK_KDISJOINT("SOLVPV", D, N, B, N);
    FMatView<double> a(A.data(), N, N, LDA);
    FView<double> b(B.data(), N), w(W.data(), N), d(D.data(), N);
    FView<int> p(P.data(), N), s(S.data(), N);
    FView<const int> f(F.data(), N);
    FView<const double> r(R.data(), N), t(T.data(), N);

    // Status of a vanishing freedom: 1 when its load is negligible, else 2.
    auto vanishing = [&](int i) { s(i) = (std::fabs(b(i)) <= r(i) * t(i)) ? 1 : 2; };

    // W marks the freedoms the pre-pass removed (it is only needed again for the
    // final copy): their status stands, the elimination passes over their rows.
    for (int i = 1; i <= N; ++i) {
        p(i) = i;
        w(i) = 0.0;
    }
    for (int i = 1; i <= N; ++i) {
        if (f(i) == 0 || std::fabs(a(i, i)) > t(i)) continue;
        // The status must be taken before b(i) is cleared, since it compares the load with R(i)
        // T(i).
        vanishing(i);
        w(i) = 1.0;
        for (int j = 1; j <= N; ++j) {
            a(i, j) = 0.0;
            a(j, i) = 0.0;
        }
        b(i) = 0.0;
        a(i, i) = 1.0;
    }
    // Diagonals before elimination, the measure for the relative pivot test: with d(k) = 1000, a
    // pivot that has fallen to 0.0005 is below the limit of 0.001 and the freedom is treated as
    // vanishing.
    for (int i = 1; i <= N; ++i) d(i) = std::fabs(a(i, i));

    for (int k = 1; k <= N; ++k) {
        if (f(k) == 0 || w(k) != 0.0) continue;
        const double piv = a(k, k);
        if (std::fabs(piv) <= sp(1.0E-6) * d(k) || std::fabs(piv) <= t(k)) {
            vanishing(k);
            a(k, k) = 1.0;
            // Column k below the diagonal may keep its values: the freedom's value is 0 and later
            // steps do not read that column.
            for (int j = k + 1; j <= N; ++j) a(k, j) = 0.0;
            b(k) = 0.0;
            continue;
        }
        eliminateRow<true>(a, b, k, N, piv);
    }
    backSubstitute(a, b, N);
    for (int i = 1; i <= N; ++i) w(p(i)) = b(i);
    for (int i = 1; i <= N; ++i) b(i) = w(i);
}

void JACOBI(KVec K, KVec M, KVec X, std::span<int> F, int LDA, int N, int LUNIT, int& NERR) {
    constexpr int kMaxSweeps = 20;
    const int level = (JOBCOM.IOPT(opt::FMSK) == 1 ? 1 : 0) + (JOBCOM.IOPT(opt::DBUG) == 1 ? 2 : 0);
    if (level >= 1) rf::writeLine(IOUNIT.LDEBUG, " *JACOBI*");
    if (N < 1) return;
    [[maybe_unused]] const int used = LDA * (N - 1) + N;
    OSK_KNEED("JACOBI", K, used);
    OSK_KNEED("JACOBI", M, used);
    OSK_KNEED("JACOBI", X, used);
    OSK_KNEED("JACOBI", F, N);
    OSK_KDISJOINT("JACOBI", K, used, M, used);
    OSK_KDISJOINT("JACOBI", K, used, X, used);
    OSK_KDISJOINT("JACOBI", M, used, X, used);
    FMatView<double> k(K.data(), N, N, LDA), m(M.data(), N, N, LDA), x(X.data(), N, N, LDA);
    FView<int> f(F.data(), N);

    // This sum only scales a, b and c below by a common factor, which cancels in alpha and gamma.
    double sm = 0.0;
    for (int i = 1; i <= N; ++i) sm += m(i, i) * m(i, i);
    for (int j = 1; j <= N; ++j)
        for (int i = j + 1; i <= N; ++i) {
            // Only the upper triangles are taken as input; the lower ones are overwritten, because
            // the rotations act on full rows and columns.
            k(i, j) = k(j, i);
            m(i, j) = m(j, i);
        }
    for (int i = 1; i <= N; ++i) f(i) = 1;
    if (level >= 2) rf::write(IOUNIT.LDEBUG, "(1X,'AMAG  ',E12.4)", {sm});
    for (int j = 1; j <= N; ++j)
        for (int i = 1; i <= N; ++i) x(i, j) = (i == j) ? 1.0 : 0.0;

    // Excludes freedom l: no mass, or a stiffness negligible against its mass.
    auto exclude = [&](int l) {
        // A freedom already excluded has k = m = 1 and returns here, with f still 0. A new one
        // with k = 1E-6 and m = 2 has the ratio 5E-7 and is cut out of both matrices.
        if (m(l, l) > 0.0 && std::fabs(k(l, l) / m(l, l)) >= sp(3.046201E-6)) return;
        for (int i = 1; i <= N; ++i) {
            k(l, i) = 0.0;
            k(i, l) = 0.0;
            m(l, i) = 0.0;
            m(i, l) = 0.0;
        }
        k(l, l) = 1.0;
        m(l, l) = 1.0;
        f(l) = 0;
    };
    // Row and column operations of the rotation Q (Q(jr, kr) = alpha, Q(kr, jr) = gamma).
    auto rows = [&](FMatView<double>& a, int jr, int kr, double alpha, double gamma) {
        for (int i = 1; i <= N; ++i) {
            const double aj = a(jr, i), ak = a(kr, i);
            a(jr, i) = aj + gamma * ak;
            a(kr, i) = ak + alpha * aj;
        }
    };
    auto cols = [&](FMatView<double>& a, int jr, int kr, double alpha, double gamma) {
        for (int i = 1; i <= N; ++i) {
            const double aj = a(i, jr), ak = a(i, kr);
            a(i, jr) = aj + gamma * ak;
            a(i, kr) = ak + alpha * aj;
        }
    };

    double threshold = 1.0;
    for (int sweep = 1; sweep <= kMaxSweeps; ++sweep) {
        // The limit falls from 0.1 to 1E-5 over five sweeps and then stays, so strong couplings
        // are removed first.
        if (sweep <= 5) threshold = threshold / 10.0;
        int rotations = 0;
        for (int j = 1; j <= N - 1; ++j)
            for (int kk = j + 1; kk <= N; ++kk) {
                // Exclusion comes before the ratios: it leaves a positive mass and a nonzero
                // stiffness on both diagonals, which are the divisors.
                exclude(j);
                exclude(kk);
                const double ck = std::sqrt(k(j, kk) * k(j, kk) / std::fabs(k(j, j) * k(kk, kk)));
                const double cm = std::sqrt(m(j, kk) * m(j, kk) / std::fabs(m(j, j) * m(kk, kk)));
                if (!(ck > threshold) && !(cm > threshold)) continue;
                ++rotations;
                // K = (2 1; 1 2) with a unit M gives sm = 2, a = b = -0.5, c = 0, d = 0.5, alpha =
                // -1 and gamma = 1: K becomes diag(6, 2) and M diag(2, 2), hence the eigenvalues 3
                // and 1.
                const double a = (k(j, j) * m(j, kk) - m(j, j) * k(j, kk)) / sm;
                const double b = (k(kk, kk) * m(j, kk) - m(kk, kk) * k(j, kk)) / sm;
                const double c = (k(j, j) * m(kk, kk) - m(j, j) * k(kk, kk)) / sm;
                const double h = c / 2.0;
                // Taking the sign of c makes the two terms of d add, so they do not cancel.
                const double sg = c >= 0.0 ? 1.0 : -1.0;
                const double d = h + sg * std::sqrt(a * b + h * h);
                double alpha = 0.0, gamma = 0.0;
                if (d == 0.0) {
                    gamma = -k(j, kk) / k(kk, kk);
                } else {
                    alpha = b / d;
                    gamma = -a / d;
                }
                rows(k, j, kk, alpha, gamma);
                rows(m, j, kk, alpha, gamma);
                cols(k, j, kk, alpha, gamma);
                cols(m, j, kk, alpha, gamma);
                cols(x, j, kk, alpha, gamma);
            }
        // Five sweeps are the least, since the limit reaches its last value only then; success
        // also needs a whole sweep without a rotation.
        if (rotations == 0 && sweep >= 5) {
            bool finite = true;
            for (int i = 1; i <= N; ++i) {
                // The eigenvalues overwrite column 1 of K; the diagonals still to be read lie in
                // later columns. An excluded freedom gets eigenvalue 0 and a zero mode, the others
                // are scaled to unit modal mass.
                k(i, 1) = f(i) * k(i, i) / m(i, i);
                const double scale = f(i) / std::sqrt(m(i, i));
                for (int r = 1; r <= N; ++r) {
                    x(r, i) = x(r, i) * scale;
                    finite = finite && std::isfinite(x(r, i));
                }
                finite = finite && std::isfinite(k(i, 1));
            }
            // A non-finite mode is a failure, not a result.
            if (finite) return;
            break;
        }
    }
    if (LUNIT > 0)
        rf::write(LUNIT,
                  "(5X,'**** ANALYSIS ERROR **** ILL-CONDITIONED MATRIX.','JACOBI FAILED TO CONVERGE IN',I3,"
                  "'ITERATIONS')",
                  {kMaxSweeps});
    // The count rises even when LUNIT is not positive and no message is printed.
    NERR = NERR + 1;
}

}  // namespace osk
