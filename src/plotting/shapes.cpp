/*
 * Turns elements and masking plates into line figures in view coordinates, where x and z lie in
 * the page and y grows away from the viewer. Element routines take their positions through
 * elementNode, plate routines through viewNode or plateNodes, and tubes through tubeEnds. The
 * segments then go one by one to DRWSEG, which masks, clips and draws them. Apart from tubes, a
 * figure whose required nodes are absent yields no segments.
 */
#include "plotting/shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/kernels/nodepos.h"
#include "model/tables.h"
#include "plotting/pltcom.h"
#include "plotting/vec3.h"
#include "plotting/viewlayer.h"

namespace osk {

namespace {

// Twenty steps of 0.31416 make 6.2832, a little over 2 pi, so the last chord closes the figure;
// change step and count together.
constexpr double kChordStep = sp(0.31416f);
constexpr int kChords = 20;

using plot::add;
using plot::cross;
using plot::norm;
using plot::scaled;
using plot::sub;
using plot::unit;

// The view position of internal node n of structure s; false for a node number
// outside the table.
bool viewNode(int n, int s, Point3& p) {
    if (n < 1 || n > model::kNodeCapacity) return false;
    NODEPN(n, s, p[0], p[1], p[2]);
    TOVIEW(p);
    return true;
}

// Node k (1-3) of element e.
bool elementNode(int s, int e, int k, Point3& p) { return viewNode(ELMTAB.ELEM(static_cast<std::size_t>(k), static_cast<std::size_t>(e)), s, p); }

// The first geometry value of element e (diameter, thickness), 0 without a geometry.
double firstValue(int e) {
    const int g = ELMTAB.ELEM(5, static_cast<std::size_t>(e));
    return g >= 1 && g <= model::kGeometryCapacity ? GEOTAB.P1(static_cast<std::size_t>(g)) : 0.0;
}

// The cross arms: upright (x and z) or diagonal.
void crossAt(const Point3& c, int id, bool diagonal) {
    // The half arm is 1% of the picture width: a WIDTH of 300 gives upright arms 6 units long,
    // whatever the element's size.
    const double s = sp(0.01f) * PLTCOM.WIDTH;
    if (diagonal) {
        DRWSEG({c[0] - s, c[1], c[2] - s}, {c[0] + s, c[1], c[2] + s}, id);
        DRWSEG({c[0] - s, c[1], c[2] + s}, {c[0] + s, c[1], c[2] - s}, id);
    } else {
        DRWSEG({c[0] - s, c[1], c[2]}, {c[0] + s, c[1], c[2]}, id);
        DRWSEG({c[0], c[1], c[2] - s}, {c[0], c[1], c[2] + s}, id);
    }
}

// 20 chords through centre + c a + s b, t = 0, 0.31416, ...
void chords(const Point3& centre, const Point3& a, const Point3& b, int id) {
    Point3 previous = add(centre, a);
    for (int k = 1; k <= kChords; ++k) {
        const double t = k * kChordStep;
        const Point3 next = add(centre, add(scaled(std::cos(t), a), scaled(std::sin(t), b)));
        DRWSEG(previous, next, id);
        previous = next;
    }
}

// Node k (1-5) of plate p, 0 when none.
int plateNode(int p, int k) {
    if (p < 1 || p > kMaxPlates) return 0;
    return PLTCOM.IPLATE(static_cast<std::size_t>(k), static_cast<std::size_t>(p));
}

// The view positions of the plate's nodes up to the first 0.
int plateNodes(int s, int p, Point3 (&pts)[5]) {
    int n = 0;
    for (int k = 1; k <= 5; ++k) {
        const int node = plateNode(p, k);
        if (node == 0) break;
        // A node number outside the table also ends the list, so the first n entries of pts are
        // filled without gaps and the rest stay unset.
        if (!viewNode(node, s, pts[n])) break;
        ++n;
    }
    return n;
}

}  // namespace

void SHPRIS(int IS, int N) {
    Point3 p[3], q[3];
    for (int k = 0; k < 3; ++k)
        if (!elementNode(IS, N, k + 1, p[k])) return;
    // The offset is the thickness times the unit normal from edges 1-3 and 1-2. Without a geometry
    // the thickness is 0 and both triangles coincide.
    const Point3 normal = scaled(firstValue(N), unit(cross(sub(p[2], p[0]), sub(p[1], p[0]))));
    for (int k = 0; k < 3; ++k) q[k] = add(p[k], normal);
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        DRWSEG(p[j], p[i], N);
        DRWSEG(p[i], q[i], N);
        DRWSEG(q[i], q[j], N);
    }
}

void SHQUAD(int IS, int N) {
    Point3 p1, p2, p3;
    if (!elementNode(IS, N, 1, p1) || !elementNode(IS, N, 2, p2) || !elementNode(IS, N, 3, p3)) return;
    const Point3 u = unit(sub(p2, p1));
    const Point3 e = sub(p3, p2);
    const double along = e[0] * u[0] + e[1] * u[1] + e[2] * u[2];
    // p4 is p1 plus the part of edge 2-3 at right angles to edge 1-2. With p1 = (0,0,0), p2 =
    // (4,0,0) and p3 = (5,0,3) the part along u is 1, so p4 = (0,0,3).
    const Point3 p4 = add(p1, sub(e, scaled(along, u)));
    DRWSEG(p1, p2, N);
    DRWSEG(p2, p3, N);
    DRWSEG(p3, p4, N);
    DRWSEG(p4, p1, N);
}

void SHTRIA(int IS, int N) {
    Point3 p1, p2, p3;
    if (!elementNode(IS, N, 1, p1) || !elementNode(IS, N, 2, p2) || !elementNode(IS, N, 3, p3)) return;
    DRWSEG(p1, p2, N);
    DRWSEG(p2, p3, N);
    DRWSEG(p3, p1, N);
}

void SHDISC(int IS, int N) {
    Point3 a, b;
    if (!elementNode(IS, N, 1, a) || !elementNode(IS, N, 2, b)) return;
    const double r = firstValue(N) / 2.0;
    const Point3 d = sub(b, a);
    const Point3 u = unit(d);
    Point3 v = u[0] == 0.0 && u[2] == 0.0 ? Point3{1.0, 0.0, 0.0} : Point3{-u[2], 0.0, u[0]};
    v = scaled(r, unit(v));
    const Point3 w = cross(v, u);
    if (d[1] <= 0.0) {
        DRWSEG(a, b, N);
    } else {
        const double across = std::hypot(d[0], d[2]);
        // f is the share of the axis that the disc covers when b lies behind it. With r = 1 and d
        // = (3,4,0), w spans 0.8 in the page against 3 for the axis, so the line starts 0.267 of
        // the way along. From about 1 upward nothing is left to draw.
        const double f = across > 0.0 ? std::hypot(w[0], w[2]) / across : 1.0E29;
        if (f < sp(0.99999f)) DRWSEG(add(a, scaled(f, d)), b, N);
    }
    chords(a, v, w, N);
}

void SHPMAS(int IS, int N) {
    Point3 c;
    if (elementNode(IS, N, 1, c)) crossAt(c, N, false);
}

void SHPBOY(int IS, int N) {
    Point3 c;
    if (elementNode(IS, N, 1, c)) crossAt(c, N, true);
}

void SHSPHE(int IS, int N) {
    Point3 c;
    if (!elementNode(IS, N, 1, c)) return;
    const double r = firstValue(N) / 2.0;
    chords(c, {r, 0.0, 0.0}, {0.0, 0.0, r}, N);
}

void SHTUBE(int IS, int N, int ICODE) {
    Point3 a, b;
    tubeEnds(IS, N, a, b);
    TOVIEW(a);
    TOVIEW(b);
    if (ICODE != 2) {
        DRWSEG(a, b, N);
        return;
    }
    if (b[1] < a[1]) std::swap(a, b);
    const double r = firstValue(N) / 2.0;
    const double ratio = r > 0.0 ? PLTCOM.WIDTH / (2.0 * r) : 0.0;
    const double lg = ratio > 0.0 ? std::log10(ratio) : 0.0;
    // Rims get more segments the larger the tube appears: WIDTH 300 and diameter 30 give a ratio
    // of 10 and 18 segments, diameter 3 gives 9, cut to 8. The count stays even, from 6 to 64,
    // because the far rim takes half of it.
    double nr = lg > 0.0 ? 18.0 / lg : 64.5;
    nr = std::min(nr, 64.5);
    int n = std::max(static_cast<int>(nr), 6);
    n -= n % 2;
    tubeOutline(a, b, r, n, sp(6.2832f) / n, N);
}

void tubeOutline(const Point3& a, const Point3& b, double r, int n, double step, int id) {
    const Point3 u = unit(sub(b, a));
    const Point3 v = u[0] == 0.0 && u[2] == 0.0 ? Point3{r, 0.0, 0.0} : scaled(r, unit({-u[2], 0.0, u[0]}));
    const Point3 w = cross(v, u);
    DRWSEG(add(a, v), add(b, v), id);
    DRWSEG(sub(b, v), sub(a, v), id);
    auto rim = [&](const Point3& c, int segments) {
        Point3 previous = sub(c, v);
        for (int k = 1; k <= segments; ++k) {
            const double t = k * step;
            const Point3 next = sub(sub(c, scaled(std::cos(t), v)), scaled(std::sin(t), w));
            DRWSEG(previous, next, id);
            previous = next;
        }
    };
    rim(a, n);
    // Half a turn from b - v runs through -w, the side facing away from a, so only the outer arc
    // of the far rim is drawn.
    rim(b, n / 2);
}

void PLDCRS(int IS, int N) {
    Point3 c;
    if (viewNode(plateNode(N, 1), IS, c)) crossAt(c, N, true);
}

void PLRCRS(int IS, int N) {
    Point3 c;
    if (viewNode(plateNode(N, 1), IS, c)) crossAt(c, N, false);
}

void PLSLNS(int IS, int N) {
    Point3 pts[5];
    const int n = plateNodes(IS, N, pts);
    for (int k = 1; k < n; ++k) DRWSEG(pts[k - 1], pts[k], N);
}

void PLGLBE(int IS, int N) {
    Point3 pts[5];
    if (plateNodes(IS, N, pts) < 2) return;
    const double r = norm(sub(pts[1], pts[0]));
    chords(pts[0], {r, 0.0, 0.0}, {0.0, 0.0, r}, N);
}

void PLELPS(int IS, int N) {
    Point3 pts[5];
    if (plateNodes(IS, N, pts) < 3) return;
    chords(pts[0], sub(pts[1], pts[0]), sub(pts[2], pts[0]), N);
}

void PLCLOS(int IS, int N) {
    Point3 pts[5];
    const int n = plateNodes(IS, N, pts);
    if (n < 2) return;
    const int kind = N >= 1 && N <= kMaxPlates ? PLTCOM.IPLATE(6, static_cast<std::size_t>(N)) : 0;
    // Nodes running counterclockwise on the page, with x right and z up, are drawn: (0,0), (1,0),
    // (1,1) gives a y of -1.
    if (kind == 6 && n >= 3 && cross(sub(pts[1], pts[0]), sub(pts[2], pts[1]))[1] > 0.0) return;  // BPLT facing into the page
    for (int k = 1; k < n; ++k) DRWSEG(pts[k - 1], pts[k], N);
    DRWSEG(pts[n - 1], pts[0], N);
}

}  // namespace osk
