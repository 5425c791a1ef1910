// Rotation kernels against independently built rotation matrices.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "kernels_oracles.h"
#include "model/kernels/rotations.h"

using namespace osk;

namespace {

// Rounding of a few products of sines and cosines and one atan2.
constexpr double kTol = 1e-12;
const double kDeg = M_PI / 180.0;

kt::M3 rotmat(const kt::V3& ang) {
    std::array<double, 9> t{};
    ROTMAT(ang, t);
    return kt::fromColMajor(t.data());
}

// The body-to-global matrix of the angles: Rz(yaw) Ry(pitch) Rx(roll).
kt::M3 bodyToGlobal(const kt::V3& a) { return kt::mul(kt::rz(a[2]), kt::mul(kt::ry(a[1]), kt::rx(a[0]))); }

TEST(KernelsRotation, RotmatIsTransposeOfZYXProduct) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-M_PI, M_PI);
    for (int n = 0; n < 50; ++n) {
        const kt::V3 a{u(rng), u(rng), u(rng)};
        EXPECT_LT(kt::maxDiff(rotmat(a), kt::transpose(bodyToGlobal(a))), kTol);
    }
    // Yaw 90 degrees: the global y axis has body components (1, 0, 0).
    const kt::M3 t = rotmat({0, 0, 90 * kDeg});
    const kt::V3 y = kt::apply(t, {0, 1, 0});
    EXPECT_NEAR(y[0], 1, kTol);
    EXPECT_NEAR(y[1], 0, kTol);
    EXPECT_LT(kt::maxDiff(rotmat({0, 0, 0}), kt::M3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}), 0.0 + 1e-300);
}

// Each inverse routine must give T back under its own sequence.
TEST(KernelsRotation, InverseAnglesRoundTrip) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-M_PI, M_PI), half(-M_PI / 2 + 1e-3, M_PI / 2 - 1e-3);
    for (int n = 0; n < 100; ++n) {
        const kt::V3 a{u(rng), half(rng), u(rng)};
        const auto t = kt::colMajor(rotmat(a));
        std::array<double, 3> g{};
        ROTANG(g, t);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(g[i], a[i], 1e-9) << n;
        ROTAN3(g, t);
        EXPECT_LT(kt::maxDiff(rotmat({g[0], g[1], g[2]}), kt::fromColMajor(t.data())), kTol) << n;
    }
}

TEST(KernelsRotation, PitchBeyondNinetyDegrees) {
    const kt::V3 a{0.3, 120 * kDeg, 0.2};
    const auto t = kt::colMajor(rotmat(a));
    std::array<double, 3> g{};
    ROTANG(g, t);  // the other triple, pitch 60 degrees, same matrix
    EXPECT_NEAR(g[1], 60 * kDeg, 1e-12);
    EXPECT_LT(kt::maxDiff(rotmat({g[0], g[1], g[2]}), kt::fromColMajor(t.data())), kTol);
    ROTAN3(g, t);  // the triple the matrix was built from
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(g[i], a[i], 1e-12);
}

TEST(KernelsRotation, GimbalLock) {
    for (double pitch : {90 * kDeg, -90 * kDeg}) {
        for (double yaw : {0.0, 0.7, -2.5}) {
            // Exact zeros in T(2,3) and T(3,3): roll folded into yaw, then written exactly.
            kt::M3 m = rotmat({0, pitch, yaw});
            m[1][2] = m[2][2] = 0.0;
            m[0][0] = m[0][1] = 0.0;
            m[0][2] = -std::copysign(1.0, pitch);
            const auto t = kt::colMajor(m);
            std::array<double, 3> g{};
            ROTANG(g, t);
            EXPECT_EQ(g[0], 0.0);
            EXPECT_NEAR(g[1], pitch, 1e-15);
            EXPECT_LT(kt::maxDiff(rotmat({g[0], g[1], g[2]}), m), kTol);
            ROTAN3(g, t);
            EXPECT_EQ(g[2], 0.0);
            EXPECT_LT(kt::maxDiff(rotmat({g[0], g[1], g[2]}), m), kTol);
        }
    }
}

// ROTAN2: T = transpose of Ry(pitch) Rz(yaw) Rx(roll).
TEST(KernelsRotation, Rotan2RollYawPitchSequence) {
    auto build = [](const kt::V3& a) {
        return kt::transpose(kt::mul(kt::ry(a[1]), kt::mul(kt::rz(a[2]), kt::rx(a[0]))));
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-M_PI, M_PI), half(-M_PI / 2 + 1e-3, M_PI / 2 - 1e-3);
    for (int n = 0; n < 50; ++n) {
        const kt::V3 a{u(rng), u(rng), half(rng)};
        const auto t = kt::colMajor(build(a));
        std::array<double, 3> g{};
        ROTAN2(g, t);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(g[i], a[i], 1e-9) << n;
    }
    // Yaw exactly +90 degrees: roll 0 and a pitch that gives T back.
    kt::M3 m = build({0.4, 0.9, 90 * kDeg});
    m[0][0] = m[0][2] = 0.0;
    m[0][1] = 1.0;
    m[1][1] = m[2][1] = 0.0;
    std::array<double, 3> g{};
    ROTAN2(g, kt::colMajor(m));
    EXPECT_EQ(g[0], 0.0);
    EXPECT_LT(kt::maxDiff(build({g[0], g[1], g[2]}), m), 1e-12);
}

TEST(KernelsRotation, RotvecIsTransposedAxisAngle) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> ang(0.001, 3.0);
    for (int n = 0; n < 30; ++n) {
        const kt::V3 k = kt::randomUnit(rng);
        const double th = ang(rng);
        std::array<double, 9> r{};
        ROTVEC(std::array<double, 3>{th * k[0], th * k[1], th * k[2]}, r);
        EXPECT_LT(kt::maxDiff(kt::fromColMajor(r.data()), kt::transpose(kt::axisAngle(k, th))), kTol);
    }
    // Below 1.0E-4 the series values a = 1, b = 0.5, c = 1 are used exactly.
    const double t1 = 0.3e-4, t2 = 0.4e-4;  // length 0.5E-4
    std::array<double, 9> r{};
    ROTVEC(std::array<double, 3>{t1, t2, 0}, r);
    EXPECT_EQ(r[0], 1.0 + 0.5 * t1 * t1);
    EXPECT_EQ(r[3], 0.5 * t1 * t2);          // R(1,2) = b t1 t2 + a t3
    EXPECT_EQ(r[6], 0.5 * t1 * 0 - t2);      // R(1,3) = b t1 t3 - a t2
    EXPECT_EQ(r[8], 1.0);
}

TEST(KernelsRotation, MemberDirectionCosines) {
    std::array<double, 9> r{};
    MEMDCM(std::array<double, 3>{0, 0, 2}, r);
    EXPECT_LT(kt::maxDiff(kt::fromColMajor(r.data()), kt::M3{{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}}), kTol);
    MEMDCM(std::array<double, 3>{0, 0, 0}, r);
    EXPECT_LT(kt::maxDiff(kt::fromColMajor(r.data()), kt::M3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}), 0.0 + 1e-300);
    std::mt19937 rng(9);
    for (int n = 0; n < 30; ++n) {
        const kt::V3 d = kt::randomUnit(rng);
        MEMDCM(std::array<double, 3>{3 * d[0], 3 * d[1], 3 * d[2]}, r);
        const kt::M3 m = kt::fromColMajor(r.data());
        // Orthonormal, right-handed, row 1 the axis, row 2 horizontal.
        EXPECT_LT(kt::maxDiff(kt::mul(m, kt::transpose(m)), kt::M3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}), kTol);
        const kt::V3 r3 = kt::cross(m[0], m[1]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m[0][i], d[i], kTol);
            EXPECT_NEAR(m[2][i], r3[i], kTol);
        }
        EXPECT_EQ(m[1][2], 0.0);
    }
}

TEST(KernelsRotation, TenrotEqualsRtDR) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(0.5, 5.0);
    std::vector<kt::V3> axes = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {-0.8, 0, 0.6}};
    for (int n = 0; n < 40; ++n) axes.push_back(kt::randomUnit(rng));
    for (const kt::V3& d : axes) {
        const double t11 = u(rng), t22 = u(rng), t33 = u(rng);
        std::array<double, 9> r{};
        MEMDCM(d, r);
        const kt::M3 m = kt::fromColMajor(r.data());
        const kt::M3 dm{{{t11, 0, 0}, {0, t22, 0}, {0, 0, t33}}};
        const kt::M3 want = kt::mul(kt::transpose(m), kt::mul(dm, m));
        std::array<double, 6> t{t11, 99, 0, t22, 99, t33};  // T12 and T23 are ignored
        TENROT(d, t);
        const kt::M3 got{{{t[0], t[1], t[2]}, {t[1], t[3], t[4]}, {t[2], t[4], t[5]}}};
        EXPECT_LT(kt::maxDiff(got, want), 1e-12) << d[0] << " " << d[1] << " " << d[2];
    }
    // diag(2, 1, 1) along (-0.8, 0, 0.6) and (0.8, 0, 0.6).
    std::array<double, 6> t{2, 0, 0, 1, 0, 1};
    TENROT(std::array<double, 3>{-0.8, 0, 0.6}, t);
    EXPECT_NEAR(t[0], 1.64, 1e-15);
    EXPECT_NEAR(t[2], -0.48, 1e-15);
    EXPECT_NEAR(t[5], 1.36, 1e-15);
    EXPECT_NEAR(t[1], 0.0, 1e-15);
    EXPECT_NEAR(t[4], 0.0, 1e-15);
    t = {2, 0, 0, 1, 0, 1};
    TENROT(std::array<double, 3>{0.8, 0, 0.6}, t);
    EXPECT_NEAR(t[2], 0.48, 1e-15);
}

// A point mass m at P1 carrying the force f (no moment), moved to P2 and new axes:
// mass matrix [m I, -m[p]x; m[p]x, -m[p]x[p]x] and force (f', p x f') with p the
// mass's offset from P2 in the new axes.
TEST(KernelsRotation, RbtranMovesAPointMass) {
    std::mt19937 rng(4);
    const double m = 7.5;
    const kt::V3 p1{1.0, -2.0, 0.5}, p2{-0.5, 1.5, 3.0}, f{10.0, -4.0, 2.0};
    const kt::M3 t1 = kt::axisAngle(kt::randomUnit(rng), 0.7);
    const kt::M3 t2 = kt::axisAngle(kt::randomUnit(rng), -1.2);
    // In axes T1 the mass matrix of the point at the reference point is diag(m, m, m, 0, 0, 0).
    std::array<double, 36> am{};
    for (int i = 0; i < 3; ++i) am[i + 6 * i] = m;
    const kt::V3 f1 = kt::apply(t1, f);
    std::array<double, 6> force{f1[0], f1[1], f1[2], 0, 0, 0};
    const auto ct1 = kt::colMajor(t1), ct2 = kt::colMajor(t2);
    RBTRAN(am, force, std::array<double, 3>{0, 0, 0}, p1, p2, ct1, ct2);

    const kt::V3 p = kt::apply(t2, {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]});
    const kt::M3 px{{{0, -p[2], p[1]}, {p[2], 0, -p[0]}, {-p[1], p[0], 0}}};
    const kt::M3 pxpx = kt::mul(px, px);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(am[i + 6 * j], i == j ? m : 0.0, 1e-12);
            EXPECT_NEAR(am[i + 6 * (j + 3)], -m * px[i][j], 1e-12);
            EXPECT_NEAR(am[(i + 3) + 6 * j], m * px[i][j], 1e-12);
            EXPECT_NEAR(am[(i + 3) + 6 * (j + 3)], -m * pxpx[i][j], 1e-12);
        }
    const kt::V3 f2 = kt::apply(t2, f);
    const kt::V3 mom = kt::cross(p, f2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(force[i], f2[i], 1e-12);
        EXPECT_NEAR(force[i + 3], mom[i], 1e-12);
    }
}

// With an angular velocity the force gains AM (v x (v x r), 0, 0, 0), r = T2 (P2 - P1),
// v = T2 T1^T OMEGA: for the point mass m (v (v.r) - r |v|^2) and p x that.
TEST(KernelsRotation, RbtranCentripetalTerm) {
    const double m = 2.0;
    const kt::V3 p1{0, 0, 0}, p2{1, 2, -1}, w{0.3, -0.2, 0.5};
    std::array<double, 36> am{};
    for (int i = 0; i < 3; ++i) am[i + 6 * i] = m;
    std::array<double, 6> force{};
    const auto id = kt::colMajor(kt::M3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
    RBTRAN(am, force, w, p1, p2, id, id);
    const kt::V3 r{1, 2, -1};
    const double vr = w[0] * r[0] + w[1] * r[1] + w[2] * r[2], vv = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    const kt::V3 a{w[0] * vr - r[0] * vv, w[1] * vr - r[1] * vv, w[2] * vr - r[2] * vv};
    const kt::V3 mom = kt::cross({-r[0], -r[1], -r[2]}, a);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(force[i], m * a[i], 1e-12);
        EXPECT_NEAR(force[i + 3], m * mom[i], 1e-12);
    }
}

}  // namespace
