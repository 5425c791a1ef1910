// Small 3 by 3 helpers for the kernel tests, written independently of the
// kernels: row-major std::array matrices, elementary rotations and the
// axis-angle (Rodrigues) matrix.
#pragma once

#include <array>
#include <cmath>
#include <random>

namespace kt {

using M3 = std::array<std::array<double, 3>, 3>;  // m[row][col]
using V3 = std::array<double, 3>;

inline M3 mul(const M3& a, const M3& b) {
    M3 c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
    return c;
}

inline M3 transpose(const M3& a) {
    M3 t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t[i][j] = a[j][i];
    return t;
}

inline V3 apply(const M3& a, const V3& v) {
    V3 r{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) r[i] += a[i][k] * v[k];
    return r;
}

inline V3 cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Active rotations about the global axes.
inline M3 rx(double a) { return {{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}}; }
inline M3 ry(double a) { return {{{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}}}; }
inline M3 rz(double a) { return {{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}}; }

// Rotation by angle about the unit axis k: I cos + sin [k]x + (1 - cos) k k^T.
inline M3 axisAngle(const V3& k, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const M3 kx = {{{0, -k[2], k[1]}, {k[2], 0, -k[0]}, {-k[1], k[0], 0}}};
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = (i == j ? c : 0.0) + s * kx[i][j] + (1 - c) * k[i] * k[j];
    return r;
}

// Column-major run of 9 doubles from a row-major matrix, and back.
inline std::array<double, 9> colMajor(const M3& a) {
    std::array<double, 9> r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i + 3 * j] = a[i][j];
    return r;
}

inline M3 fromColMajor(const double* a) {
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i + 3 * j];
    return r;
}

inline double maxDiff(const M3& a, const M3& b) {
    double d = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) d = std::max(d, std::fabs(a[i][j] - b[i][j]));
    return d;
}

inline V3 randomUnit(std::mt19937& rng) {
    std::normal_distribution<double> n(0.0, 1.0);
    V3 v{n(rng), n(rng), n(rng)};
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (double& x : v) x /= len;
    return v;
}

}  // namespace kt
