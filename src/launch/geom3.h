// Small 3-vector and 3 x 3 matrix helpers of the launch routines: values on the
// stack, no allocation.
#pragma once

#include <array>
#include <cstddef>

#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "platform/farray.h"

namespace osk::launch::geom {

using Vector3 = std::array<double, 3>;
using Mat3 = FMatrix<double, 3, 3>;

inline Mat3 rotmat(double roll, double pitch, double yaw) {
    const double angles[3] = {roll, pitch, yaw};
    Mat3 t;
    ROTMAT(angles, t.span());
    return t;
}
inline Mat3 mul(const Mat3& a, const Mat3& b) {
    Mat3 c;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            double s = 0.0;
            for (int k = 1; k <= 3; ++k) s += a(i, k) * b(k, j);
            c(i, j) = s;
        }
    return c;
}
inline Mat3 transpose(const Mat3& a) {
    Mat3 t;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) t(i, j) = a(j, i);
    return t;
}
inline Vector3 times(const Mat3& a, const Vector3& x) {
    Vector3 y{};
    for (int i = 1; i <= 3; ++i)
        for (int k = 1; k <= 3; ++k) y[static_cast<std::size_t>(i - 1)] += a(i, k) * x[static_cast<std::size_t>(k - 1)];
    return y;
}
inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vector3 add(const Vector3& a, const Vector3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vector3 sub(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vector3 scale(double s, const Vector3& a) { return {s * a[0], s * a[1], s * a[2]}; }

template <class Col>
Vector3 column(Col&& get) {
    return {get(1), get(2), get(3)};
}
// Three words first .. first + 2 of column s of a 6 x 3 motion array.
inline Vector3 motion(const FMatrix<double, 6, 3>& m, int first, int s) {
    return {m(first, s), m(first + 1, s), m(first + 2, s)};
}
inline Vector3 row(const Mat3& m, int i) { return {m(i, 1), m(i, 2), m(i, 3)}; }

// A point given in the model axes of structure s (1-4), in global axes.
inline Vector3 structurePoint(int s, const Vector3& p) {
    Vector3 g = p;
    NODEPN(0, s, g[0], g[1], g[2]);
    return g;
}

}  // namespace osk::launch::geom
