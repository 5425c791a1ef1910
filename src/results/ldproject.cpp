#include "results/ldproject.h"

#include <algorithm>
#include <cmath>

#include "model/ldproj.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

struct Point {
    double x = 0.0, y = 0.0, z = 0.0;
};
Point at(int node) { return {NODTAB.X(node), NODTAB.Y(node), NODTAB.Z(node)}; }
Point between(const Point& p, const Point& q, double s) {
    return {p.x + s * (q.x - p.x), p.y + s * (q.y - p.y), p.z + s * (q.z - p.z)};
}
double distance(const Point& p, const Point& q) { return std::hypot(q.x - p.x, q.y - p.y, q.z - p.z); }
bool stored(int node) { return node >= 1 && node <= std::min(MODCON.NNODE, model::kNodeCapacity); }

}  // namespace

LineLoadPlace lineLoadPlace(int element, int swap, double a, double c, double L) {
    const LineLoadPlace own{element, swap, a, c, L, 1.0};
    if (element <= STRDAT.NELST || element > std::min(MODCON.MAXE, model::kElementCapacity)) return own;
    const int kind = ELMTAB.LOADET(2, element);
    if (kind != 2 && kind != 3) return own;
    // The member between the record's two nodes: the loads go where it stands.
    const int nu1 = ELMTAB.LOADET(4, element), nu2 = ELMTAB.LOADET(5, element);
    const int n1 = ELMTAB.ELEM(1, element), n2 = ELMTAB.ELEM(2, element);
    if (!stored(nu1) || !stored(nu2) || !stored(n1) || !stored(n2) || !(L > 0.0)) return own;
    const int k = model::memberBetween(nu1, nu2);
    if (k < 1) return own;
    const int m1 = ELMTAB.ELEM(1, k), m2 = ELMTAB.ELEM(2, k);
    if (!((m1 == nu1 && m2 == nu2) || (m1 == nu2 && m2 == nu1))) return own;  // a chain of members
    const Point origin = at(nu1), far = at(nu2);
    const double Lm = distance(origin, far);
    if (!(Lm > 0.0)) return own;

    // A point x from the tube's end A, as a distance from the member's first node:
    // proportionally the tube's first node goes to NU1 and its second to NU2;
    // orthogonally the point is projected onto the line from NU1 to NU2.
    const Point p1 = at(n1), p2 = at(n2);
    const auto onMember = [&](double x) {
        const double s = (swap == 0 ? x : L - x) / L;
        double t = s * Lm;
        if (kind == 3) {
            const Point p = between(p1, p2, s);
            t = ((p.x - origin.x) * (far.x - origin.x) + (p.y - origin.y) * (far.y - origin.y) +
                 (p.z - origin.z) * (far.z - origin.z)) / Lm;
        }
        return std::clamp(m1 == nu1 ? t : Lm - t, 0.0, Lm);
    };
    const double start = onMember(a), end = onMember(a + c);
    const double span = std::fabs(end - start);
    if (!(span > 0.0)) return own;
    LineLoadPlace on;
    on.element = k;
    on.swap = start <= end ? 0 : 1;
    on.a = on.swap == 0 ? start : Lm - start;
    on.c = span;
    on.L = Lm;
    on.factor = c / span;
    return on;
}

}  // namespace osk
