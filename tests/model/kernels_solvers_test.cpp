// Equation solvers and the Jacobi eigenvalue iteration against known solutions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "kernels_listing.h"
#include "kernels_oracles.h"
#include "model/kernels/solvers.h"

using namespace osk;

namespace {

// A random strictly diagonally dominant N by N matrix (leading dimension ld)
// and a random solution x; returns B = A x.
struct System {
    int n, ld;
    std::vector<double> a, x, b;
    System(int order, int lead, std::mt19937& rng) : n(order), ld(lead), a(lead * order, 0.0), x(order), b(order, 0.0) {
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) a[i + ld * j] = u(rng);
        for (int i = 0; i < n; ++i) {
            double row = 0;
            for (int j = 0; j < n; ++j) row += std::fabs(a[i + ld * j]);
            a[i + ld * i] = (u(rng) < 0 ? -1 : 1) * (row + 1.0);
            x[i] = 10 * u(rng);
        }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) b[i] += a[i + ld * j] * x[j];
    }
};

// Diagonally dominant systems of order <= 30 are well conditioned: a few ulps per step.
constexpr double kSolveTol = 1e-11;

class SolverTest : public kt::ListingTest {};

TEST_F(SolverTest, DiagonallyDominantSystemsOfOrder1To30) {
    std::mt19937 rng(17);
    for (int n = 1; n <= 30; ++n) {
        // SOLVEG: leading dimension 30.
        System g(n, 30, rng);
        int e = 0;
        SOLVEG(g.a, g.b, n, kUnit, e);
        EXPECT_EQ(e, 0);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(g.b[i], g.x[i], kSolveTol) << "SOLVEG n=" << n;

        System d(n, n + 2, rng);
        SOLVED(d.a, d.b, n + 2, n, kUnit, e);
        EXPECT_EQ(e, 0);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(d.b[i], d.x[i], kSolveTol) << "SOLVED n=" << n;

        // SOLVEM with two right-hand sides: the system's and the first unit vector.
        System m(n, n + 1, rng);
        const std::vector<double> a0 = m.a;
        std::vector<double> rhs((n + 1) * 2, 0.0), w(n);
        std::vector<int> p(n);
        for (int i = 0; i < n; ++i) rhs[i] = m.b[i];
        rhs[(n + 1)] = 1.0;
        SOLVEM(m.a, rhs, w, p, n + 1, 2, n, kUnit, e);
        EXPECT_EQ(e, 0);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(rhs[i], m.x[i], kSolveTol) << "SOLVEM n=" << n;
            double r = 0;  // row i of A times the second solution: the unit vector
            for (int j = 0; j < n; ++j) r += a0[i + (n + 1) * j] * rhs[(n + 1) + j];
            EXPECT_NEAR(r, i == 0 ? 1.0 : 0.0, kSolveTol);
        }

        // SOLVPV with every freedom active and no tolerance solves the plain system.
        System v(n, n, rng);
        std::vector<double> w2(n), dd(n), r(n, 0.0), t(n, 0.0);
        std::vector<int> s(n, -5), f(n, 1), p2(n);
        SOLVPV(v.a, v.b, w2, dd, p2, n, n, s, f, r, t);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(v.b[i], v.x[i], kSolveTol) << "SOLVPV n=" << n;
            EXPECT_EQ(s[i], -5);
            EXPECT_EQ(p2[i], i + 1);
        }
    }
    EXPECT_TRUE(lines().empty());
}

TEST_F(SolverTest, ExactZeroPivotPrintsAndRaisesTheErrorArgument) {
    // Singular 3 by 3: row 3 = row 1 + row 2, so the third pivot is exactly 0.
    const std::vector<double> sing = {1, 0, 1, 0, 1, 1, 2, 3, 5};  // by columns
    std::vector<double> a(30 * 3, 0.0), b{1, 2, 3};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) a[i + 30 * j] = sing[i + 3 * j];
    int e = 4;
    SOLVEG(a, b, 3, kUnit, e);
    EXPECT_EQ(e, 5);

    std::vector<double> a2 = sing, b2{1, 2, 3};
    SOLVED(a2, b2, 3, 3, kUnit, e);
    EXPECT_EQ(e, 6);

    std::vector<double> a3 = {0, 0, 0, 1};  // first row zero
    std::vector<double> b3{1, 1}, w(2);
    std::vector<int> p(2);
    SOLVEM(a3, b3, w, p, 2, 1, 2, kUnit, e);
    EXPECT_EQ(e, 7);

    // A unit of 0 suppresses the message; the error argument still rises.
    std::vector<double> a4 = {0.0}, b4{1.0};
    SOLVED(a4, b4, 1, 1, 0, e);
    EXPECT_EQ(e, 8);

    const std::vector<std::string> want = {
        "",
        " **** SYSTEM ERROR - PRINCIPLE MINORS ARE NOT NON-ZERO IN SOLVEG, TRIANGULISATION ABANDONED",
        "",
        " **** SYSTEM ERROR - PRINCIPLE MINORS ARE NOT NON-ZERO IN SOLVED,TRIANGULISATION ABANDONED LINE      3",
        "",
        " **** MATRIX SINGULAR IN SOLVEM - ABORT ****",
    };
    EXPECT_EQ(lines(), want);
}

TEST_F(SolverTest, TinyPivotAcceptedOverflowRejected) {
    // diag(1.0E-300, 1) x = (1.0E-300, 2): x = (1, 2), no message.
    std::vector<double> a(30 * 2, 0.0), b{1e-300, 2};
    a[0] = 1e-300;
    a[31] = 1.0;
    int e = 0;
    SOLVEG(a, b, 2, kUnit, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(b[0], 1.0);
    std::vector<double> a2 = {1e-300, 0, 0, 1}, b2{1e-300, 2};
    SOLVED(a2, b2, 2, 2, kUnit, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(b2[1], 2.0);
    EXPECT_TRUE(lines().empty());

    // [1.0E-300 1.0E10; 1 1] without pivoting: B(1) / 1.0E-300 overflows.
    std::vector<double> a3 = {1e-300, 1, 1e10, 1}, b3{1e10, 1};
    SOLVED(a3, b3, 2, 2, kUnit, e);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(SolverTest, SolvemPivotingAndInverse) {
    // Row 1 (1, 1) has a tie: the later column becomes the pivot.
    std::vector<double> a = {1, 1, 1, 3}, b = {1, 0, 0, 1}, w(2);
    std::vector<int> p(2);
    int e = 0;
    SOLVEM(a, b, w, p, 2, 2, 2, kUnit, e);
    EXPECT_EQ(p[0], 2);
    // inverse of [1 1; 1 3] is [1.5 -0.5; -0.5 0.5].
    EXPECT_NEAR(b[0], 1.5, 1e-15);
    EXPECT_NEAR(b[1], -0.5, 1e-15);
    EXPECT_NEAR(b[2], -0.5, 1e-15);
    EXPECT_NEAR(b[3], 0.5, 1e-15);

    // NRHS < 1 reduces A and leaves B untouched.
    std::vector<double> a2 = {2, 1, 1, 3}, b2 = {7, 8};
    SOLVEM(a2, b2, w, p, 2, 0, 2, kUnit, e);
    EXPECT_EQ(b2, (std::vector<double>{7, 8}));
    EXPECT_NE(a2, (std::vector<double>{2, 1, 1, 3}));
    EXPECT_EQ(e, 0);
}

TEST_F(SolverTest, SolvpvVanishingAndInactiveFreedoms) {
    // Freedom 2 has a diagonal below its tolerance: it vanishes in the pre-pass,
    // row and column 2 are dropped, and the rest is [4 1; 1 3] x = (5, 4): x = (1, 1).
    // Its load 0.5 exceeds R T = 0.1, so its status is 2.
    std::vector<double> a = {4, 2, 1, 2, 0.05, 2, 1, 2, 3};
    std::vector<double> b = {5, 0.5, 4}, w(3), d(3), r = {1, 1, 1}, t = {0.01, 0.1, 0.01};
    std::vector<int> s = {0, 0, 0}, f = {1, 1, 1}, p(3);
    SOLVPV(a, b, w, d, p, 3, 3, s, f, r, t, kUnit);
    EXPECT_EQ(s, (std::vector<int>{0, 2, 0}));
    EXPECT_NEAR(b[0], 1.0, 1e-15);
    EXPECT_EQ(b[1], 0.0);
    EXPECT_NEAR(b[2], 1.0, 1e-15);

    // A pivot that shrinks to 1.0E-8 of its size: [1 1; 1 1+1.0E-8], B = (1, 1 + 1.0E-9).
    // After elimination B(2) = 1.0E-9 <= R T = 1.0E-8: status 1, x = (1, 0).
    std::vector<double> a2 = {1, 1, 1, 1 + 1e-8}, b2 = {1, 1 + 1e-9}, r2 = {1, 1}, t2 = {0, 1e-8};
    std::vector<int> s2 = {0, 0}, f2 = {1, 1};
    SOLVPV(a2, b2, w, d, p, 2, 2, s2, f2, r2, t2);
    EXPECT_EQ(s2, (std::vector<int>{0, 1}));
    EXPECT_NEAR(b2[0], 1.0, 1e-15);
    EXPECT_EQ(b2[1], 0.0);

    // An inactive freedom with a negligible diagonal keeps the caller's status; its
    // identity row passes its right-hand side through: [1 0; 0 1] with x2 = 3.
    std::vector<double> a3 = {2, 0, 0, 1}, b3 = {4, 3}, t3 = {0, 5};
    std::vector<int> s3 = {9, 9}, f3 = {1, 0};
    SOLVPV(a3, b3, w, d, p, 2, 2, s3, f3, r2, t3);
    EXPECT_EQ(s3, (std::vector<int>{9, 9}));
    EXPECT_EQ(b3, (std::vector<double>{2, 3}));

    // A freedom without stiffness under a real load, with a tolerance of 1 or more:
    // the pre-pass gives it status 2, and the elimination, meeting the unit pivot the
    // pre-pass left, must not take it for a new vanishing freedom of negligible load.
    std::vector<double> a4 = {5, 0, 0, 0}, b4 = {10, 3}, t4 = {1, 1};
    std::vector<int> s4 = {0, 0};
    SOLVPV(a4, b4, w, d, p, 2, 2, s4, f2, r2, t4);
    EXPECT_EQ(s4, (std::vector<int>{0, 2}));
    EXPECT_EQ(b4, (std::vector<double>{2, 0}));
    EXPECT_TRUE(lines().empty());
}

// K = S Q diag(lambda) Q^T S with S = M^(1/2) diagonal, so K x = lambda M x has the
// eigenvalues lambda and the eigenvectors S^-1 Q (unit generalised mass).
struct Spectrum {
    std::array<double, 6> lambda, mass;
    std::array<double, 36> k{}, q{};
    Spectrum(const std::array<double, 6>& l, const std::array<double, 6>& m, std::mt19937& rng) : lambda(l), mass(m) {
        const kt::M3 q1 = kt::axisAngle(kt::randomUnit(rng), 0.9), q2 = kt::axisAngle(kt::randomUnit(rng), -1.3);
        // Q = [q1 0; 0 q2] mixed by a plane rotation of freedoms 1 and 4.
        std::array<double, 36> blk{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                blk[i + 6 * j] = q1[i][j];
                blk[(i + 3) + 6 * (j + 3)] = q2[i][j];
            }
        const double c = std::cos(0.4), s = std::sin(0.4);
        for (int j = 0; j < 6; ++j) {
            const double r1 = blk[0 + 6 * j], r4 = blk[3 + 6 * j];
            q[0 + 6 * j] = c * r1 - s * r4;
            q[3 + 6 * j] = s * r1 + c * r4;
            for (int i : {1, 2, 4, 5}) q[i + 6 * j] = blk[i + 6 * j];
        }
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                double sum = 0;
                for (int r = 0; r < 6; ++r) sum += q[i + 6 * r] * lambda[r] * q[j + 6 * r];
                k[i + 6 * j] = std::sqrt(mass[i]) * sum * std::sqrt(mass[j]);
            }
    }
};

TEST(KernelsJacobi, KnownSpectraAndModes) {
    std::mt19937 rng(8);
    const std::vector<std::pair<std::array<double, 6>, std::array<double, 6>>> cases = {
        {{1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1}},
        {{0.5, 40, 7, 120, 3, 15}, {1, 1, 1, 1, 1, 1}},
        {{2, 9, 4, 30, 11, 1}, {2, 0.5, 3, 1.5, 1, 4}},
    };
    for (const auto& [lam, mass] : cases) {
        Spectrum sp(lam, mass, rng);
        std::array<double, 36> k = sp.k, m{}, x{};
        for (int i = 0; i < 6; ++i) m[i + 6 * i] = mass[i];
        for (int j = 0; j < 6; ++j)
            for (int i = j + 1; i < 6; ++i) k[i + 6 * j] = 1e6;  // the lower triangle is not read
        std::array<int, 6> f{};
        int nerr = 0;
        JACOBI(k, m, x, f, 6, 6, 0, nerr);
        ASSERT_EQ(nerr, 0);
        EXPECT_EQ(f, (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
        for (int mode = 0; mode < 6; ++mode) {
            // Match the mode by its eigenvalue (not sorted), to 1.0E-9 of the largest.
            const double ev = k[mode];
            int r = 0;
            for (int c = 1; c < 6; ++c)
                if (std::fabs(lam[c] - ev) < std::fabs(lam[r] - ev)) r = c;
            EXPECT_NEAR(ev, lam[r], 1e-9 * 120);
            // The eigenvector is column r of S^-1 Q up to sign; the iteration stops
            // once couplings are below 1.0E-5, which bounds the agreement.
            double dot = 0;
            for (int i = 0; i < 6; ++i) dot += x[i + 6 * mode] * sp.q[i + 6 * r] / std::sqrt(mass[i]);
            const double sg = dot < 0 ? -1 : 1;
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(x[i + 6 * mode], sg * sp.q[i + 6 * r] / std::sqrt(mass[i]), 1e-5);
        }
    }
}

TEST(KernelsJacobi, DiagonalAndExcludedFreedoms) {
    // Diagonal K, M = I: the diagonal in column 1, X the identity, no rotation.
    std::array<double, 9> k = {3, 0, 0, 0, 0, 0, 0, 0, 7}, m = {1, 0, 0, 0, 1, 0, 0, 0, 1}, x{};
    std::array<int, 3> f{};
    int nerr = 0;
    JACOBI(k, m, x, f, 3, 3, 0, nerr);
    EXPECT_EQ(nerr, 0);
    EXPECT_EQ(k[0], 3.0);
    EXPECT_EQ(k[1], 0.0);  // the zero stiffness is excluded: eigenvalue 0
    EXPECT_EQ(k[2], 7.0);
    EXPECT_EQ(f, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(x, (std::array<double, 9>{1, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(SolverTest, JacobiNonFiniteModeIsAFailure) {
    std::array<double, 4> k = {2, 0, HUGE_VAL, 3}, m = {1, 0, 0, 1}, x{};
    std::array<int, 2> f{};
    int nerr = 0;
    JACOBI(k, m, x, f, 2, 2, kUnit, nerr);
    EXPECT_EQ(nerr, 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "     **** ANALYSIS ERROR **** ILL-CONDITIONED MATRIX.JACOBI FAILED TO CONVERGE IN 20ITERATIONS"}));
}

TEST_F(SolverTest, JacobiTraceLines) {
    ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = "debug.txt", .status = rf::OpenStatus::Unknown}), rf::kOk);
    JOBCOM.IOPT(42) = 1;  // FMSK: level 1
    JOBCOM.IOPT(50) = 1;  // DBUG: level 3
    std::array<double, 1> k = {4}, m = {2}, x{};
    std::array<int, 1> f{};
    int nerr = 0;
    JACOBI(k, m, x, f, 1, 1, kUnit, nerr);
    EXPECT_EQ(k[0], 2.0);
    EXPECT_EQ(x[0], 1.0 / std::sqrt(2.0));
    rf::close(IOUNIT.LDEBUG);
    std::ifstream in("debug.txt");
    std::string l1, l2;
    std::getline(in, l1);
    std::getline(in, l2);
    EXPECT_EQ(l1, " *JACOBI*");
    EXPECT_EQ(l2, " AMAG    0.4000E+01");  // SM = 2 squared
}

}  // namespace
