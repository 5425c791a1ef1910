/*
 * Converts between angle triples, rotation vectors, member axes and 3 by 3 direction-cosine
 * matrices, and carries tensors and rigid-body mass matrices from one set of axes to another.
 * Builders and angle extractors address the same column-major layout through at3, and nothing is
 * kept between calls. MEMDCM and TENROT share one azimuth and elevation convention, so a sign
 * changed in one must change in the other.
 */
#include "model/kernels/rotations.h"

#include <cmath>

namespace osk {

namespace {

// Element (i, j) of a 3 by 3 column-major matrix.
inline double& at3(KVec m, int i, int j) { return m[(i - 1) + 3 * (j - 1)]; }
// Read-only overload with 1-based indices: element (2, 3) is m[1 + 3 * 2] = m[7].
inline double at3(KCVec m, int i, int j) { return m[(i - 1) + 3 * (j - 1)]; }

}  // namespace

void ROTMAT(KCVec ANG, KVec T) {
    OSK_KNEED("ROTMAT", ANG, 3);
    OSK_KNEED("ROTMAT", T, 9);
    OSK_KDISJOINT("ROTMAT", ANG, 3, T, 9);
    const double s1 = std::sin(ANG[0]), c1 = std::cos(ANG[0]);
    const double s2 = std::sin(ANG[1]), c2 = std::cos(ANG[1]);
    const double s3 = std::sin(ANG[2]), c3 = std::cos(ANG[2]);
    at3(T, 1, 1) = c2 * c3;
    at3(T, 1, 2) = c2 * s3;
    at3(T, 1, 3) = -s2;
    at3(T, 2, 1) = s1 * s2 * c3 - c1 * s3;
    at3(T, 2, 2) = s1 * s2 * s3 + c1 * c3;
    at3(T, 2, 3) = s1 * c2;
    at3(T, 3, 1) = c1 * s2 * c3 + s1 * s3;
    at3(T, 3, 2) = c1 * s2 * s3 - s1 * c3;
    at3(T, 3, 3) = c1 * c2;
}

void ROTANG(KVec ANG, KCVec T) {
    OSK_KNEED("ROTANG", ANG, 3);
    OSK_KNEED("ROTANG", T, 9);
    OSK_KDISJOINT("ROTANG", ANG, 3, T, 9);
    const double t23 = at3(T, 2, 3), t33 = at3(T, 3, 3);
    // The square root is the size of cos(pitch) and never negative, which holds the pitch within
    // +-90 degrees.
    ANG[1] = std::atan2(-at3(T, 1, 3), std::sqrt(t23 * t23 + t33 * t33));
    if (std::fabs(t23) + std::fabs(t33) != 0.0) {
        ANG[0] = std::atan2(t23, t33);
        ANG[2] = std::atan2(at3(T, 1, 2), at3(T, 1, 1));
    } else {
        // With cos(pitch) zero, roll and yaw cannot be told apart; for roll 0, T(2,1) = -sin(yaw)
        // and T(2,2) = cos(yaw).
        ANG[0] = 0.0;
        ANG[2] = std::atan2(-at3(T, 2, 1), at3(T, 2, 2));
    }
}

void ROTAN3(KVec ANG, KCVec T) {
    OSK_KNEED("ROTAN3", ANG, 3);
    OSK_KNEED("ROTAN3", T, 9);
    OSK_KDISJOINT("ROTAN3", ANG, 3, T, 9);
    const double t23 = at3(T, 2, 3), t33 = at3(T, 3, 3), t13 = at3(T, 1, 3);
    const double r = std::sqrt(t23 * t23 + t33 * t33);
    const bool upright = at3(T, 1, 1) >= 0.0;
    // A negative T(1,1) is read as a negative cos(pitch). For a pitch of 120 degrees alone, T(1,1)
    // = T(3,3) = -0.5 and T(1,3) = -0.866, so atan2(0.866, -0.5) returns 120, where ROTANG gives
    // 60 with roll and yaw half a turn.
    ANG[1] = upright ? std::atan2(-t13, r) : std::atan2(-t13, -r);
    if (std::fabs(t23) + std::fabs(t33) == 0.0) {
        // Pitch at +-90 degrees: yaw 0; row 2 of T is then (s1 s2, c1, 0) with s2 = -T(1,3).
        ANG[2] = 0.0;
        ANG[0] = std::atan2(-t13 * at3(T, 2, 1), at3(T, 2, 2));
    } else if (upright) {
        ANG[0] = std::atan2(t23, t33);
        ANG[2] = std::atan2(at3(T, 1, 2), at3(T, 1, 1));
    } else {
        // Both arguments carry the factor cos(pitch) < 0; negating them puts the angle back in its
        // own quadrant.
        ANG[0] = std::atan2(-t23, -t33);
        ANG[2] = std::atan2(-at3(T, 1, 2), -at3(T, 1, 1));
    }
}

void ROTAN2(KVec ANG, KCVec T) {
    OSK_KNEED("ROTAN2", ANG, 3);
    OSK_KNEED("ROTAN2", T, 9);
    OSK_KDISJOINT("ROTAN2", ANG, 3, T, 9);
    const double t11 = at3(T, 1, 1), t13 = at3(T, 1, 3);
    ANG[2] = std::atan2(at3(T, 1, 2), std::sqrt(t11 * t11 + t13 * t13));
    if (std::fabs(t11) + std::fabs(t13) != 0.0) {
        ANG[0] = -std::atan2(at3(T, 3, 2), at3(T, 2, 2));
        ANG[1] = -std::atan2(t13, t11);
    } else {
        // Yaw at +-90 degrees: roll 0; then T(3,1) = sin(pitch), T(3,3) = cos(pitch).
        ANG[0] = 0.0;
        ANG[1] = std::atan2(at3(T, 3, 1), at3(T, 3, 3));
    }
}

void ROTVEC(KCVec TH, KVec R) {
    OSK_KNEED("ROTVEC", TH, 3);
    OSK_KNEED("ROTVEC", R, 9);
    OSK_KDISJOINT("ROTVEC", TH, 3, R, 9);
    const double t1 = TH[0], t2 = TH[1], t3 = TH[2];
    const double theta = std::sqrt(t1 * t1 + t2 * t2 + t3 * t3);
    // Limits for a vanishing angle, which avoid a division by zero; below 1E-4 the dropped terms
    // are of order theta squared.
    double a = 1.0, b = 0.5, c = 1.0;
    if (theta >= sp(1.0E-4)) {
        a = std::sin(theta) / theta;
        b = (1.0 - std::cos(theta)) / (theta * theta);
        c = std::cos(theta);
    }
    at3(R, 1, 1) = c + b * t1 * t1;
    at3(R, 2, 2) = c + b * t2 * t2;
    at3(R, 3, 3) = c + b * t3 * t3;
    // TH = (0, 0, pi/2) gives a t3 = 1, hence R(1,2) = 1 and R(2,1) = -1, as ROTMAT does for a yaw
    // of 90 degrees.
    at3(R, 1, 2) = b * t1 * t2 + a * t3;
    at3(R, 2, 1) = b * t1 * t2 - a * t3;
    at3(R, 1, 3) = b * t1 * t3 - a * t2;
    at3(R, 3, 1) = b * t1 * t3 + a * t2;
    at3(R, 2, 3) = b * t2 * t3 + a * t1;
    at3(R, 3, 2) = b * t2 * t3 - a * t1;
}

void MEMDCM(KCVec D, KVec R) {
    OSK_KNEED("MEMDCM", D, 3);
    OSK_KNEED("MEMDCM", R, 9);
    OSK_KDISJOINT("MEMDCM", D, 3, R, 9);
    const double h = std::sqrt(D[0] * D[0] + D[1] * D[1]);
    const double len = std::sqrt(D[2] * D[2] + h * h);
    if (len == 0.0) {
        MIDENT(R, 3);
        return;
    }
    // A vertical member has no azimuth; 0 makes row 2 the global y axis. D = (0, 3, 4) gives az =
    // -90 degrees, row 1 (0, 0.6, 0.8), row 2 (-1, 0, 0) and row 3 (0, -0.8, 0.6).
    const double az = (h == 0.0) ? 0.0 : std::atan2(-D[1], D[0]);
    const double el = std::atan2(D[2], h);
    const double saz = std::sin(az), caz = std::cos(az);
    const double sel = std::sin(el), cel = std::cos(el);
    for (int j = 1; j <= 3; ++j) at3(R, 1, j) = D[j - 1] / len;
    at3(R, 2, 1) = saz;
    at3(R, 2, 2) = caz;
    at3(R, 2, 3) = 0.0;
    at3(R, 3, 1) = -caz * sel;
    at3(R, 3, 2) = saz * sel;
    at3(R, 3, 3) = cel;
}

void TENROT(KCVec D, KVec T) {
    OSK_KNEED("TENROT", D, 3);
    OSK_KNEED("TENROT", T, 6);
    OSK_KDISJOINT("TENROT", D, 3, T, 6);
    double t11 = T[0], t12 = T[1], t13 = T[2], t22 = T[3], t23 = T[4], t33 = T[5];
    if (D[2] != 0.0) {
        // Elevation: a plane rotation in the 1-3 plane.
        const double el = std::atan2(D[2], std::sqrt(D[0] * D[0] + D[1] * D[1]));
        const double s = std::sin(el), c = std::cos(el);
        const double o11 = t11, o33 = t33, o13 = t13;
        t11 = c * c * o11 + s * s * o33 + 2.0 * s * c * o13;
        t33 = s * s * o11 + c * c * o33 - 2.0 * s * c * o13;
        t13 = s * c * (o11 - o33) + (c * c - s * s) * o13;
    }
    // With D(2) = 0 and D(1) >= 0 the azimuth is 0 and no turn is needed; a member along -x still
    // needs its half turn, which flips the sign of T13.
    if (D[1] != 0.0 || D[0] < 0.0) {
        // Azimuth: a plane rotation in the 1-2 plane.
        const double az = std::atan2(-D[1], D[0]);
        const double s = std::sin(az), c = std::cos(az);
        const double o11 = t11, o22 = t22, o13 = t13;
        t11 = c * c * o11 + s * s * o22;
        t22 = s * s * o11 + c * c * o22;
        t12 = s * c * (o22 - o11);
        t13 = c * o13;
        t23 = -s * o13;
    } else {
        t12 = 0.0;
        t23 = 0.0;
    }
    T[0] = t11;
    T[1] = t12;
    T[2] = t13;
    T[3] = t22;
    T[4] = t23;
    T[5] = t33;
}

void RBTRAN(KVec AM, KVec F, KCVec OMEGA, KCVec P1, KCVec P2, KCVec T1, KCVec T2) {
    OSK_KNEED("RBTRAN", AM, 36);
    OSK_KNEED("RBTRAN", F, 6);
    OSK_KNEED("RBTRAN", OMEGA, 3);
    OSK_KNEED("RBTRAN", P1, 3);
    OSK_KNEED("RBTRAN", P2, 3);
    OSK_KNEED("RBTRAN", T1, 9);
    OSK_KNEED("RBTRAN", T2, 9);
    OSK_KDISJOINT("RBTRAN", AM, 36, F, 6);

    // r := T2 (P2 - P1); W := T2 T1^T; v := W OMEGA.
    double d[3], r[3], t1t[9], w[9], v[3], s[9], sw[9];
    VSUB(d, P2, P1, 3);
    MATVEC(T2, d, r, 3);
    MTRAN(t1t, T1, 3);
    MMULT(T2, t1t, w, 3);
    // W takes components from axes T1 to axes T2, so OMEGA must be given in axes T1.
    MATVEC(w, OMEGA, v, 3);
    SKEWM(r, s);
    MMULT(s, w, sw, 3);

    // B = [W 0; S W  W].
    double b[36] = {};
    BLKPUT(b, w, 1, 1);
    BLKPUT(b, sw, 2, 1);
    BLKPUT(b, w, 2, 2);

    // AM := B AM B^T; F := B F.
    double bt[36], tmp[36], out[36], f[6];
    MTRAN(bt, b, 6);
    MMULT(b, AM, tmp, 6);
    MMULT(tmp, bt, out, 6);
    MCOPY(AM, out, 6);
    MATVEC(b, F, f, 6);

    // F := F + AM (v x (v x r), 0, 0, 0).
    double vr[3], a[6] = {};
    VCROSS(v, r, vr);
    VCROSS(v, vr, a);
    double fa[6];
    // AM already stands about P2 in axes T2 here, as a does. For v = (0, 0, 2) and r = (3, 0, 0),
    // a is (-12, 0, 0), directed back towards P1; its angular part stays 0.
    MATVEC(AM, a, fa, 6);
    VADD(F, f, fa, 6);
}

}  // namespace osk
