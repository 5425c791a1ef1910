// Hand computation of the structure summary of a set of plain tubes (no end
// cuts), independent of the program's routines: per tube
//   m = rho pi (D - t) t L,  b = RHOW pi D^2 / 4 L  (free-flooding: RHOW pi (D - t) t L),
//   about its centre c the tensor Ia n n^T + It (I - n n^T), n the unit axis,
//   Ia = m (D^2 + Di^2) / 8,  It = m (L^2 + 0.75 (D^2 + Di^2)) / 12,  Di = D - 2t;
// summed about the origin with the point-mass terms m (|c|^2 I - c c^T), then
// moved to the centre of gravity.
#pragma once

#include <cmath>
#include <vector>

namespace osk::modeltest {

struct OracleTube {
    double a[3], b[3];  // end nodes
    double D, t, rho;
    bool flooded;
};

struct OracleSummary {
    double mass = 0, displaced = 0;
    double cg[3] = {0, 0, 0}, cb[3] = {0, 0, 0};
    double inertia[6] = {0, 0, 0, 0, 0, 0};  // IXX, IXY, IXZ, IYY, IYZ, IZZ about the centre of gravity
};

inline OracleSummary tubeSummary(const std::vector<OracleTube>& tubes, double pi, double rhow) {
    OracleSummary r;
    double mom[3] = {0, 0, 0}, dmom[3] = {0, 0, 0}, I[3][3] = {};
    for (const OracleTube& k : tubes) {
        double d[3], c[3], L2 = 0;
        for (int i = 0; i < 3; ++i) {
            d[i] = k.b[i] - k.a[i];
            c[i] = (k.a[i] + k.b[i]) / 2;
            L2 += d[i] * d[i];
        }
        const double L = std::sqrt(L2);
        const double di = k.D - 2 * k.t, sq = k.D * k.D + di * di;
        const double m = k.rho * pi * (k.D - k.t) * k.t * L;
        const double b = k.flooded ? rhow * pi * (k.D - k.t) * k.t * L : rhow * pi * k.D * k.D / 4 * L;
        const double Ia = m * sq / 8, It = m * (L2 + 0.75 * sq) / 12;
        const double c2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
        r.mass += m;
        r.displaced += b;
        for (int i = 0; i < 3; ++i) {
            mom[i] += m * c[i];
            dmom[i] += b * c[i];
            for (int j = 0; j < 3; ++j) {
                const double nn = d[i] * d[j] / L2, delta = i == j ? 1.0 : 0.0;
                I[i][j] += Ia * nn + It * (delta - nn) + m * (c2 * delta - c[i] * c[j]);
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        r.cg[i] = mom[i] / r.mass;
        r.cb[i] = dmom[i] / r.displaced;
    }
    const double g2 = r.cg[0] * r.cg[0] + r.cg[1] * r.cg[1] + r.cg[2] * r.cg[2];
    const int packed[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
    for (int k = 0; k < 6; ++k) {
        const int i = packed[k][0], j = packed[k][1];
        r.inertia[k] = I[i][j] - r.mass * ((i == j ? g2 : 0.0) - r.cg[i] * r.cg[j]);
    }
    return r;
}

}  // namespace osk::modeltest
