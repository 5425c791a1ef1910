#include "model/kernels/interp.h"

#include "jobcontrol/catalogues.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// The first i = 1, 2, ... with (x - t(i)) (x - t(i+1)) <= 0; the caller has
// XT(1) < x < XT(N), so one exists.
int findInterval(double x, KCVec t, int n) {
    for (int i = 1; i < n; ++i)
        if ((x - t[i - 1]) * (x - t[i]) <= 0.0) return i;
    return n - 1;
}

}  // namespace

void TABINT(double X, KCVec XT, KCVec YT, int N, double& Y, int ICLAMP, int& IERR) {
    if (N < 1) {
        IERR = IERR + 1;
        return;
    }
    OSK_KNEED("TABINT", XT, N);
    OSK_KNEED("TABINT", YT, N);
    if (XT[0] < X && X < XT[N - 1]) {
        // X on a step of two equal abscissae is found in the interval before it.
        // The search reaches the step itself only when the product of the two
        // differences overflows or underflows: reported as for a point outside.
        const int i = findInterval(X, XT, N);
        const double dx = XT[i] - XT[i - 1];
        if (dx == 0.0) {
            IERR = IERR + 1;
            return;
        }
        Y = YT[i - 1] + (X - XT[i - 1]) * (YT[i] - YT[i - 1]) / dx;
        return;
    }
    if (ICLAMP == 1) {
        if (X <= XT[0]) Y = YT[0];
        if (X >= XT[N - 1]) Y = YT[N - 1];
        return;
    }
    IERR = IERR + 1;
}

void INTRPN(std::span<const int> C, int N, int K, int LUNIT, int& STAT, int& IG) {
    STAT = 1;
    IG = 0;
    if (K < 1) {
        SOLMSG(1, LUNIT);
        return;
    }
    if (N < 1) {
        SOLMSG(3, LUNIT);
        return;
    }
    OSK_KNEED("INTRPN", C, N);
    long total = 0;
    for (int i = 0; i < N; ++i) {
        if (C[i] < 0) {
            SOLMSG(2, LUNIT);
            return;
        }
        total += C[i];
    }
    if (total < 1) {
        SOLMSG(3, LUNIT);
        return;
    }
    STAT = 0;
    long sum = 0;
    for (int i = 1; i <= N; ++i) {
        sum += C[i - 1];
        if (K <= sum) {
            IG = i;
            return;
        }
    }
    IG = N;
    SOLMSG(4, LUNIT);
}

void CSPLIN(double XVAL, KCVec X, KCVec Y, int N, KVec OUT, int MODE, int& IERR, int LUNIT, int LEVEL) {
    if (MODE > 1 || N < 1) {
        IERR = IERR + 1;
        return;
    }
    OSK_KNEED("CSPLIN", X, N);
    OSK_KNEED("CSPLIN", Y, N);
    OSK_KNEED("CSPLIN", OUT, 3);
    OSK_KDISJOINT("CSPLIN", OUT, 3, X, N);
    OSK_KDISJOINT("CSPLIN", OUT, 3, Y, N);
    const bool print = LEVEL >= 2 && LUNIT > 0;
    FView<const double> x(X.data(), N), y(Y.data(), N);

    if (!(x(1) < XVAL && XVAL < x(N))) {
        if (MODE < 1) {
            IERR = IERR + 1;
            return;
        }
        if (XVAL <= x(1)) OUT[0] = y(1);
        if (XVAL >= x(N)) OUT[0] = y(N);
        if (print) rf::write(LUNIT, "(' XVAL X(1) X(N)    ',1P,3E12.4)", {XVAL, x(1), x(N)});
        return;
    }

    // Every division has a difference of abscissae as denominator: two equal
    // abscissae among the points used give no cubic.
    bool ok = true;
    auto quot = [&ok](double num, double den) {
        if (den == 0.0) {
            ok = false;
            return 0.0;
        }
        return num / den;
    };
    const int i = findInterval(XVAL, X, N);
    const double h = x(i + 1) - x(i);
    const double s = quot(y(i + 1) - y(i), h);
    const double t = XVAL - x(i);
    double m1 = s, m2 = s;
    if (i >= 2) {
        m1 = quot(y(i + 1) - y(i - 1), x(i + 1) - x(i - 1));
    } else if (N >= 3) {
        const double h2 = x(3) - x(2);
        const double s2 = quot(y(3) - y(2), h2);
        m1 = s - quot((s2 - s) * h, h + h2);
    }
    if (i + 2 <= N) {
        m2 = quot(y(i + 2) - y(i), x(i + 2) - x(i));
    } else if (N >= 3) {
        const double h0 = x(i) - x(i - 1);
        const double s0 = quot(y(i) - y(i - 1), h0);
        m2 = s + quot((s - s0) * h, h0 + h);
    }
    const double c = quot(3.0 * s - 2.0 * m1 - m2, h);
    const double d = quot(m1 - 2.0 * s + m2, h * h);
    if (!ok) {
        IERR = IERR + 1;
        return;
    }
    OUT[0] = ((d * t + c) * t + m1) * t + y(i);
    OUT[1] = (3.0 * d * t + 2.0 * c) * t + m1;
    OUT[2] = 2.0 * c + 6.0 * d * t;
    if (print) {
        rf::write(LUNIT, "(' Y DY/DX  D2Y/DX2  ',1P,3E12.4)", {OUT[0], OUT[1], OUT[2]});
        rf::write(LUNIT, "(' A B C D DX        ',1P,5E12.4)", {y(i), m1, c, d, h});
        rf::write(LUNIT, "(' Y1 Y2  S1 S2  XR  ',1P,5E12.4)", {y(i), y(i + 1), m1, m2, t});
        rf::write(LUNIT, "(' I0  I1  I2  I3    ',4I6,/,1X)", {i - 1, i, i + 1, i + 2});
    }
}

GaussTable::GaussTable() {
    // Positive abscissae and their weights of each rule, seven decimals.
    struct Rule {
        float centreWeight;       // weight of the point 0 (odd rules)
        float a[3], w[3];         // a1 < a2 < a3 and their weights
    };
    static const Rule rules[8] = {
        {},
        {2.0f, {}, {}},
        {0.0f, {0.5773503f}, {1.0f}},
        {0.8888889f, {0.7745967f}, {0.5555556f}},
        {0.0f, {0.3399810f, 0.8611363f}, {0.6521452f, 0.3478548f}},
        {0.5688889f, {0.5384693f, 0.9061798f}, {0.4786287f, 0.2369269f}},
        {0.0f, {0.2386192f, 0.6612094f, 0.9324695f}, {0.4679139f, 0.3607616f, 0.1713245f}},
        {0.4179592f, {0.4058452f, 0.7415312f, 0.9491079f}, {0.3818301f, 0.2797054f, 0.1294850f}},
    };
    for (int npt = 1; npt <= 7; ++npt) {
        const Rule& r = rules[npt];
        int ipt = 1;
        if (npt % 2 == 1) {
            // Odd rules: the centre, then -a, +a from the centre outwards.
            XG(ipt, npt) = 0.0;
            WG(ipt, npt) = sp(r.centreWeight);
            ++ipt;
            for (int k = 0; k < npt / 2; ++k)
                for (double sign : {-1.0, 1.0}) {
                    XG(ipt, npt) = sign * sp(r.a[k]);
                    WG(ipt, npt) = sp(r.w[k]);
                    ++ipt;
                }
        } else {
            // Even rules: +a, -a from the centre outwards.
            for (int k = 0; k < npt / 2; ++k)
                for (double sign : {1.0, -1.0}) {
                    XG(ipt, npt) = sign * sp(r.a[k]);
                    WG(ipt, npt) = sp(r.w[k]);
                    ++ipt;
                }
        }
    }
}

void GAUSPT(int NPT, int IPT, double HALF, double& POS, double& OFF, double& WGT) {
    OFF = GAUSTB.XG(IPT, NPT) * HALF;
    WGT = GAUSTB.WG(IPT, NPT);
    POS = HALF + OFF;
}

void POLYAM(KCVec C1, KCVec C2, KCVec W, double P, double Q, KVec R) {
    OSK_KNEED("POLYAM", C1, 3);
    OSK_KNEED("POLYAM", C2, 3);
    OSK_KNEED("POLYAM", W, 3);
    OSK_KNEED("POLYAM", R, 3);
    // R is cleared before the corners are read.
    OSK_KDISJOINT("POLYAM", R, 3, C1, 3);
    OSK_KDISJOINT("POLYAM", R, 3, C2, 3);
    OSK_KDISJOINT("POLYAM", R, 3, W, 3);
    R[0] = R[1] = R[2] = 0.0;
    const double w1 = W[0], w2 = W[1], w3 = W[2];
    const double s2 = w1 * w1 + w2 * w2 + w3 * w3 + w1 * w2 + w1 * w3 + w2 * w3;
    const double wt = w1 + w2 + w3;
    // -As P Q / 12, As the signed area (positive counter-clockwise).
    const double fac = ((C1[2] - C1[1]) * (C2[2] - C2[0]) - (C2[1] - C2[2]) * (C1[0] - C1[2])) * P * Q / 24.0;
    double m1 = 0.0, m2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double g = s2 + W[k] * (W[k] + wt);
        m1 += C1[k] * g;
        m2 += C2[k] * g;
    }
    R[0] = fac * s2;
    R[1] = fac / 5.0 * m2;
    R[2] = -fac / 5.0 * m1;
}

}  // namespace osk
