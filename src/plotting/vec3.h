// Small 3-vector helpers of the drawing layer and the shapes.
#pragma once

#include <array>
#include <cmath>

namespace osk::plot {

using Vec3 = std::array<double, 3>;

inline double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 scaled(double s, const Vec3& a) { return {s * a[0], s * a[1], s * a[2]}; }
inline double norm(const Vec3& a) { return std::sqrt(dot(a, a)); }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The unit vector of a; a zero vector stays zero.
inline Vec3 unit(const Vec3& a) {
    const double n = norm(a);
    return n > 0.0 ? scaled(1.0 / n, a) : a;
}
// a + t (b - a).
inline Vec3 along(const Vec3& a, const Vec3& b, double t) { return add(a, scaled(t, sub(b, a))); }

}  // namespace osk::plot
