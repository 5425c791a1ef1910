/*
 * Carries each line of a picture from view coordinates to pen strokes. DRWSEG puts the line in the
 * shared table SEGPCS, where clipping at z = 0, perspective, masking and the frame clip may
 * shorten, split or hide it before the pen moves. Masking tests the pieces against convex
 * polygons, made from masking plates and, under full masking, from tube outlines; box tests and an
 * index of grid cells spare many polygon tests. The table holds one line at a time. buildMaskIndex
 * has to run again for each new picture, after MSKBOX is filled, since tube outlines are cached.
 */
#include "plotting/viewlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/kernels/nodepos.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "plotting/device.h"
#include "plotting/drawing.h"
#include "plotting/vec3.h"

namespace osk {

namespace {

constexpr double kBig = 1.0E29;  // start of the extreme searches (single-precision bound)
constexpr int kGridCells = 1000;

using plot::along;
using plot::cross;
using plot::dot;
using plot::sub;
using plot::unit;

Point3 pieceEnd(int i, int end) {
    const auto col = static_cast<std::size_t>(i);
    const std::size_t off = end == 1 ? 0 : 3;
    return {SEGPCS.PIECE(off + 1, col), SEGPCS.PIECE(off + 2, col), SEGPCS.PIECE(off + 3, col)};
}
void setPieceEnd(int i, int end, const Point3& p) {
    const auto col = static_cast<std::size_t>(i);
    const std::size_t off = end == 1 ? 0 : 3;
    for (std::size_t k = 0; k < 3; ++k) SEGPCS.PIECE(off + k + 1, col) = p[k];
}
std::span<double, 6> pieceSpan(int i) {
    return std::span<double, 6>(&SEGPCS.PIECE(1, static_cast<std::size_t>(i)), 6);
}

// Flag 8 at 1 postpones perspective: DRWSEG then masks in the plain view and applies it only after
// the pieces have been projected onto a plane.
bool perspective() { return PLTCOM.NGRFLG(9) != 0 && PLTCOM.NGRFLG(8) != 1; }

// The grid cell of a view coordinate (x or z) for the masking boxes; 1 on a frame
// without size.
int cellOf(double coordinate, double lower, double centre) {
    // The cell size comes from the width alone and serves z as well, so cells are square. A frame
    // 10 wide has cells of 0.01; with scale 1 and both offsets 0 a coordinate of 2 gives v =
    // 199.5.
    const double size = (PLTCOM.XTRC - PLTCOM.XBLC) / kGridCells;
    if (!(size > 0.0) || !std::isfinite(size)) return 1;
    const double v = (coordinate * PLTCOM.SCALEF - lower + centre) / size - 0.5;
    if (!std::isfinite(v)) return 1;
    // At the largest integer the usual + 1 would overflow, so the limit is returned as it is.
    return toDeviceInt(v) == std::numeric_limits<std::int32_t>::max() ? toDeviceInt(v) : toDeviceInt(v) + 1;
}

// The candidate index of full masking: element boxes by buckets of grid cells.
struct MaskIndex {
    static constexpr int kBuckets = 64;
    static constexpr int kSpan = 8;  // boxes wider than this many buckets are always candidates
    bool built = false;
    bool fullScan = false;
    int elements = 0;
    std::vector<std::vector<int>> buckets;
    std::vector<int> always;
    std::vector<int> candidates;
    // Tube outlines of the picture, built at first use: per element its first point
    // in `points` and its NV (0 while not built).
    std::vector<std::size_t> outlineAt;
    std::vector<int> outlineNv;
    std::vector<Point3> points;
    void clear() {
        built = false;
        fullScan = false;
        elements = 0;
        for (auto& b : buckets) b.clear();
        always.clear();
        candidates.clear();
        outlineAt.clear();
        outlineNv.clear();
        points.clear();
    }
};
MaskIndex& maskIndex() { return clearedOnReset<MaskIndex>(); }

int bucketOf(int cell) {
    // Cells off the grid are pulled to its edge, so a box and a piece beyond the same corner still
    // share a bucket. The 1002 possible cells map onto 64 buckets: 500 gives 31 and 1001 gives 63.
    const int c = std::clamp(cell, 0, kGridCells + 1);
    return c * MaskIndex::kBuckets / (kGridCells + 2);
}

// The elements whose box may overlap the cell ranges, in ascending order.
const std::vector<int>& maskCandidates(int xlo, int xhi, int zlo, int zhi) {
    MaskIndex& idx = maskIndex();
    idx.candidates = idx.always;
    for (int bx = bucketOf(xlo); bx <= bucketOf(xhi); ++bx)
        for (int bz = bucketOf(zlo); bz <= bucketOf(zhi); ++bz) {
            const auto& b = idx.buckets[static_cast<std::size_t>(bx * MaskIndex::kBuckets + bz)];
            idx.candidates.insert(idx.candidates.end(), b.begin(), b.end());
        }
    std::sort(idx.candidates.begin(), idx.candidates.end());
    // An element sits in each bucket its box touches, so it can turn up several times; sorting
    // brings the repeats together and restores the order of a full scan.
    idx.candidates.erase(std::unique(idx.candidates.begin(), idx.candidates.end()), idx.candidates.end());
    return idx.candidates;
}

// Tests the pieces against the polygon; false when the segment is finished (nothing
// left visible, or the table overflowed, which is reported).
bool maskWith(MaskPolygon& poly, double tol) {
    int overflow = 0;
    MSKTST(poly, overflow, tol);
    // NPIECE 0 is MSKTST's sign that nothing is visible. On overflow the remaining pieces are
    // given up too, so DRWSEG draws nothing of that line.
    if (SEGPCS.NPIECE == 0) return false;
    if (overflow != 0) {
        MSGANL(2, 15);
        return false;
    }
    return true;
}

// The structure of plate ip (plates are numbered over the structures in turn).
int plateStructure(int ip) {
    // Works only while plates are sorted by structure, as RC23 leaves them. With counts 2, 1, 3
    // plate 3 belongs to structure 2 and plate 4 to structure 3.
    if (ip <= PLTCOM.NPLATE(1)) return 1;
    if (ip <= PLTCOM.NPLATE(1) + PLTCOM.NPLATE(2)) return 2;
    return 3;
}

bool validNode(int n) { return n >= 1 && n <= model::kNodeCapacity; }

// The outline of tube e: built once per picture when the index is built.
void outline(MaskPolygon& poly, int s, int e) {
    MaskIndex& idx = maskIndex();
    if (!idx.built || e > idx.elements) {
        TUBOUT(poly, s, e);
        return;
    }
    const auto k = static_cast<std::size_t>(e);
    if (idx.outlineNv[k] == 0) {
        TUBOUT(poly, s, e);
        // The place is kept as an offset because points grows and may move in memory. The closing
        // vertex is not stored, as MSKTST writes it again from the first. TUBOUT gives an nv of at
        // least 5, so 0 can stand for not built.
        idx.outlineAt[k] = idx.points.size();
        idx.outlineNv[k] = poly.nv;
        idx.points.insert(idx.points.end(), poly.v.begin(), poly.v.begin() + (poly.nv - 1));
        return;
    }
    poly.nv = idx.outlineNv[k];
    std::copy_n(idx.points.begin() + static_cast<std::ptrdiff_t>(idx.outlineAt[k]), poly.nv - 1, poly.v.begin());
}

// Step 6 and 7 of DRWSEG; false when the segment is finished.
bool maskSegment(int ID, double tol) {
    const bool full = JOBCOM.IOPT(opt::FMSK) != 0;
    // Plate boxes come first in MSKBOX, so element e has box kMaxPlates + e; with KCOMP at 1 ID is
    // an element number.
    const int own = PLTCOM.KCOMP == 1 ? ID + kMaxPlates : ID;
    MaskPolygon poly;
    for (int m = 1; m <= std::min(PLTCOM.NMSKPL, kMaxMaskPlates); ++m) {
        const int ip = PLTCOM.MSKPLP(static_cast<std::size_t>(m));
        if (ip < 1 || ip > kMaxPlates) continue;
        if (ip == ID && PLTCOM.KCOMP == 3) continue;
        const int s = plateStructure(ip);
        if (PLTCOM.IMAGES(3, static_cast<std::size_t>(s)) != 1) continue;
        if (full && BOXTST(own, ip) == 0) continue;
        int count = 0;
        for (std::size_t k = 1; k <= 5; ++k) {
            const int node = PLTCOM.IPLATE(k, static_cast<std::size_t>(ip));
            // A 0 ends the node list, whereas a number out of range is passed over and the polygon
            // closes across the gap.
            if (node == 0) break;
            if (!validNode(node)) continue;
            Point3 p{};
            NODEPN(node, s, p[0], p[1], p[2]);
            TOVIEW(p);
            // The pieces have already been through the same perspective, so polygon and pieces
            // share one set of page coordinates.
            if (perspective()) VWPERS(p, PLTCOM.YFPLNE, PLTCOM.YVIEW);
            poly.v[static_cast<std::size_t>(count++)] = p;
        }
        poly.nv = count + 1;
        if (count == 0) continue;
        if (!maskWith(poly, tol)) return false;
    }
    if (!full) return true;
    // Full masking: the tubes drawn as outlines hide what lies behind them.
    auto tryElement = [&](int e, int s) {
        // True means go on to the next element. It is also the answer for elements that are not to
        // hide this line: an NELPLT value below 2, the element being drawn, a box clear of the
        // line, or a type other than tube.
        if (NELPLT(static_cast<std::size_t>(e)) < 2) return true;
        if (e == ID && PLTCOM.KCOMP == 1) return true;
        if (BOXTST(own, kMaxPlates + e) == 0) return true;
        if (ELMTAB.ELEM(6, static_cast<std::size_t>(e)) != model::kTUBE) return true;
        outline(poly, s, e);
        return maskWith(poly, tol);
    };
    const int nstruc = std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
    MaskIndex& idx = maskIndex();
    if (idx.built && !idx.fullScan) {
        // The ranges are taken once, after the plates have done their work. Tubes only shorten,
        // split or hide pieces, so later pieces stay within them.
        int xlo = INT32_MAX, xhi = INT32_MIN, zlo = INT32_MAX, zhi = INT32_MIN;
        for (int i = 1; i <= SEGPCS.NPIECE; ++i) {
            if (SEGPCS.HIDDEN(static_cast<std::size_t>(i)) != 0) continue;
            for (int end = 1; end <= 2; ++end) {
                const Point3 p = pieceEnd(i, end);
                const int cx = cellOf(p[0], PLTCOM.XBLC, PLTCOM.XAVG), cz = cellOf(p[2], PLTCOM.ZBLC, PLTCOM.ZAVG);
                xlo = std::min(xlo, cx), xhi = std::max(xhi, cx), zlo = std::min(zlo, cz), zhi = std::max(zhi, cz);
            }
        }
        const std::vector<int> candidates = maskCandidates(xlo, xhi, zlo, zhi);
        for (int e : candidates) {
            int s = 0, first = 1, last = 0, before = 0;
            for (int k = 1; k <= nstruc; ++k) {
                first = before + 1;
                // Elements are numbered through the structures in turn. With NELS 10 and 5,
                // element 12 falls in 11 to 15, hence structure 2.
                last = before + STRDAT.NELS(static_cast<std::size_t>(k));
                if (e >= first && e <= last) {
                    s = k;
                    break;
                }
                before = last;
            }
            if (s == 0 || PLTCOM.IMAGES(1, static_cast<std::size_t>(s)) != 1) continue;
            if (!tryElement(e, s)) return false;
        }
        return true;
    }
    int before = 0;
    for (int s = 1; s <= nstruc; ++s) {
        const int count = std::max(0, static_cast<int>(STRDAT.NELS(static_cast<std::size_t>(s))));
        if (PLTCOM.IMAGES(1, static_cast<std::size_t>(s)) == 1)
            for (int e = before + 1; e <= std::min(before + count, model::kMaxElements); ++e)
                if (!tryElement(e, s)) return false;
        before += count;
    }
    return true;
}

}  // namespace

void TOVIEW(Point3& P) {
    const Point3 d{P[0] - PLTCOM.VORIG(1), P[1] - PLTCOM.VORIG(2), P[2] - PLTCOM.VORIG(3)};
    for (std::size_t i = 1; i <= 3; ++i)
        P[i - 1] = PLTCOM.CURVW(i, 1) * d[0] + PLTCOM.CURVW(i, 2) * d[1] + PLTCOM.CURVW(i, 3) * d[2];
}

void TOVWCV(Point3& P) {
    const Point3 d{P[0] - PLTCOM.VPOSN(1), P[1] - PLTCOM.VPOSN(2), P[2] - PLTCOM.VPOSN(3)};
    for (std::size_t i = 1; i <= 3; ++i)
        P[i - 1] = PLTCOM.VMAT(i, 1) * d[0] + PLTCOM.VMAT(i, 2) * d[1] + PLTCOM.VMAT(i, 3) * d[2];
}

void FROMVW(Point3& P) {
    const Point3 d = P;
    // Multiplies by the transpose, which undoes TOVIEW because the transpose of a rotation matrix
    // is its inverse; CURVW must therefore stay a pure rotation.
    for (std::size_t i = 1; i <= 3; ++i)
        P[i - 1] = PLTCOM.CURVW(1, i) * d[0] + PLTCOM.CURVW(2, i) * d[1] + PLTCOM.CURVW(3, i) * d[2] + PLTCOM.VORIG(i);
}

void VWPERS(Point3& P, double F, double E) {
    const double big = sp(1.0E6f);
    // F is the depth drawn at true size and E that of the eye. With F = 0, E = -10 and y = 10 the
    // factor is 10 / 20 = 0.5. When F lies beyond E, the floor F - E holds the factor at 1.0E6 for
    // points at or behind the eye instead of letting it blow up or change sign.
    const double denominator = std::max(F - E, big * (P[1] - E));
    if (!(denominator != 0.0) || !std::isfinite(denominator)) return;
    const double f = big * (F - E) / denominator;
    P[0] *= f;
    P[2] *= f;
}

void CLPSEG(std::span<double, 6> S, double& D1, double& D2, int& CODE, int MODE, double TOL) {
    // D1 and D2 are the signed distances of the ends from the plane, and the positive side is
    // kept. A MODE below 1 keeps the other side by flipping both, and the caller sees the flipped
    // values.
    if (MODE < 1) {
        D1 = -D1;
        D2 = -D2;
    }
    CODE = 0;
    if (D1 >= -TOL && D2 >= -TOL) return;
    if (D1 > TOL || D2 > TOL) {
        // The ends lie on opposite sides by more than TOL here, so D2 - D1 cannot be 0. Distances
        // 2 and -1 give t = 2/3, and the second end moves there.
        const double t = -D1 / (D2 - D1);
        const Point3 a{S[0], S[1], S[2]}, b{S[3], S[4], S[5]};
        const Point3 p = along(a, b, t);
        const std::size_t off = D1 > TOL ? 3 : 0;  // the end on the removed side moves
        for (std::size_t k = 0; k < 3; ++k) S[off + k] = p[k];
        return;
    }
    CODE = 1;
}

// Takes from the visible pieces what a convex polygon hides. Each is compared with the outline in
// the page and cut where it enters and leaves, provided the inner stretch lies behind the
// polygon's plane. The vertices must follow the outline in order, in either direction, and nv
// counts the closing one as well.
void MSKTST(MaskPolygon& poly, int& OVF, double TOL) {
    OVF = 0;
    const int nv = std::clamp(poly.nv, 1, kMaxPolygon);
    const int last = nv - 1;  // the last real vertex
    auto& v = poly.v;
    if (last < 1) return;
    v[static_cast<std::size_t>(nv - 1)] = v[0];
    // Plate normal and orientation from the middle vertex.
    const std::size_t m = static_cast<std::size_t>(last / 2);  // (NV - 1) / 2 + 1, 0-based
    const Point3 normal = cross(sub(v[m], v[0]), sub(v[static_cast<std::size_t>(last - 1)], v[m]));
    // sigma turns the normal toward the viewer, that is to negative y, and also makes the edge
    // distances below positive outside the polygon for either winding.
    const double sigma = normal[1] > 0.0 ? -1.0 : 1.0;
    const Point3 n = unit({sigma * normal[0], sigma * normal[1], sigma * normal[2]});
    std::array<double, kMaxPolygon> dist{};
    // The count is fixed before the loop: pieces appended below already lie beyond the polygon and
    // need no second test against it.
    const int pieces = SEGPCS.NPIECE;
    for (int i = 1; i <= pieces; ++i) {
        if (SEGPCS.HIDDEN(static_cast<std::size_t>(i)) != 0) continue;
        const Point3 p1 = pieceEnd(i, 1), p2 = pieceEnd(i, 2);
        const double dx = p2[0] - p1[0], dz = p2[2] - p1[2];
        const double len = std::hypot(dx, dz);
        if (len == 0.0) continue;
        // 1. The polygon's vertices against the piece's line.
        double hi = -kBig, lo = kBig;
        for (int k = 0; k < last; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            dist[kk] = ((v[kk][0] - p1[0]) * -dz + (v[kk][2] - p1[2]) * dx) / len;
            hi = std::max(hi, dist[kk]);
            lo = std::min(lo, dist[kk]);
        }
        dist[static_cast<std::size_t>(last)] = dist[0];
        // The product over the root is close to the smaller of the two amounts: 3 and -4 give
        // -2.4, 3 and -0.00001 about -0.00001. The piece's line passes through the polygon only if
        // vertices lie clearly on both sides.
        if (hi * lo / std::sqrt(hi * hi + lo * lo) >= -TOL) continue;
        // 3. Where the piece enters and leaves the outline.
        Point3 e1 = p1, e2 = p2;
        bool cut1 = false, cut2 = false, affected = true;
        int crossings = 0;
        for (int k = 0; k < last && crossings < 2; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            const double ex = v[kk + 1][0] - v[kk][0], ez = v[kk + 1][2] - v[kk][2];
            const double elen = std::hypot(ex, ez);
            if (elen == 0.0) {
                affected = false;
                break;
            }
            const double a1 = sigma * ((p1[0] - v[kk][0]) * ez - (p1[2] - v[kk][2]) * ex) / elen;
            const double a2 = sigma * ((p2[0] - v[kk][0]) * ez - (p2[2] - v[kk][2]) * ex) / elen;
            // Because the polygon is convex, a piece wholly outside one edge is outside
            // altogether, and no more than two edges can be crossed.
            if (a1 >= -TOL && a2 >= -TOL) {
                affected = false;
                break;
            }
            // A vertex exactly on the piece's line belongs to two edges; refusing the edge that
            // ends there counts the crossing once.
            if (dist[kk] * dist[kk + 1] <= 0.0 && dist[kk + 1] != 0.0 &&
                a1 * a2 / std::sqrt(a1 * a1 + a2 * a2) < -TOL) {
                // a1 and a2 are distances outward, so 2 and -6 put the crossing at a quarter of
                // the piece. A positive a1 means the piece comes in here, otherwise it goes out.
                const Point3 x = along(p1, p2, a1 / (a1 - a2));
                if (a1 > 0.0) {
                    e1 = x;
                    cut1 = true;
                } else {
                    e2 = x;
                    cut2 = true;
                }
                ++crossings;
            }
        }
        if (!affected) continue;
        // 4. In front of the plate, or behind it.
        const double h1 = dot(sub(e1, v[0]), n), h2 = dot(sub(e2, v[0]), n);
        if (h1 >= -TOL && h2 >= -TOL) continue;
        if (h1 * h2 < 0.0) {
            const Point3 x = along(e1, e2, h1 / (h1 - h2));
            if (h1 > 0.0)
                e1 = x;
            else
                e2 = x;
        }
        // 5. What is left of the piece.
        if (!cut1 && !cut2) {
            SEGPCS.HIDDEN(static_cast<std::size_t>(i)) = 1;
        } else if (!cut1) {
            setPieceEnd(i, 1, e2);
        } else if (!cut2) {
            setPieceEnd(i, 2, e1);
        } else {
            if (SEGPCS.NPIECE >= kMaxPieces) {
                OVF = 1;
                return;
            }
            const int j = ++SEGPCS.NPIECE;
            setPieceEnd(j, 1, e2);
            setPieceEnd(j, 2, p2);
            SEGPCS.HIDDEN(static_cast<std::size_t>(j)) = 0;
            setPieceEnd(i, 2, e1);
        }
    }
    bool anyVisible = false;
    for (int i = 1; i <= SEGPCS.NPIECE; ++i) anyVisible = anyVisible || SEGPCS.HIDDEN(static_cast<std::size_t>(i)) == 0;
    // Hidden pieces keep their place in the table; the count is cleared only when no visible one
    // is left, which tells the callers to stop.
    if (!anyVisible) SEGPCS.NPIECE = 0;
}

// A cheap test in grid cells ahead of MSKTST: 0 means that OTHER is not tried as a mask, 1 that it
// may hide part of the line.
int BOXTST(int OWN, int OTHER) {
    if (OTHER < 1 || OTHER > kMaskBoxes) return 0;
    const auto other = static_cast<std::size_t>(OTHER);
    const int xmin = MSKBOX(1, other), xmax = MSKBOX(2, other), zmin = MSKBOX(3, other), zmax = MSKBOX(4, other);
    if (OWN >= 1 && OWN <= kMaskBoxes) {
        const auto own = static_cast<std::size_t>(OWN);
        if (MSKBOX(2, own) != 0) {
            const bool overlap = MSKBOX(1, own) <= xmax && MSKBOX(2, own) >= xmin && MSKBOX(3, own) <= zmax &&
                                 MSKBOX(4, own) >= zmin;
            if (!overlap) return 0;
        }
    }
    for (int i = 1; i <= SEGPCS.NPIECE; ++i) {
        if (SEGPCS.HIDDEN(static_cast<std::size_t>(i)) != 0) continue;
        const Point3 a = pieceEnd(i, 1), b = pieceEnd(i, 2);
        const int ax = cellOf(a[0], PLTCOM.XBLC, PLTCOM.XAVG), bx = cellOf(b[0], PLTCOM.XBLC, PLTCOM.XAVG);
        const int az = cellOf(a[2], PLTCOM.ZBLC, PLTCOM.ZAVG), bz = cellOf(b[2], PLTCOM.ZBLC, PLTCOM.ZAVG);
        // A piece is clear only if both ends lie beyond the same side, touching included. A
        // slanting piece that passes a corner can still return 1, and MSKTST then settles it.
        const bool clear = (ax <= xmin && bx <= xmin) || (ax >= xmax && bx >= xmax) || (az <= zmin && bz <= zmin) ||
                           (az >= zmax && bz >= zmax);
        if (!clear) return 1;
    }
    return 0;
}

void CLPWIN(std::span<double, 6> S, int& CODE, double XBLC, double ZBLC, double XTRC, double ZTRC, double TOL) {
    const double x1 = S[0], z1 = S[2], x2 = S[3], z2 = S[5];
    const double d1[4] = {x1 - XBLC, ZTRC - z1, XTRC - x1, z1 - ZBLC};
    const double d2[4] = {x2 - XBLC, ZTRC - z2, XTRC - x2, z2 - ZBLC};
    const double dx = x2 - x1, dz = z2 - z1, len = std::hypot(dx, dz);
    if (len > 0.0) {
        double hi = -kBig, lo = kBig;
        // Corners all on one side of the segment's line mean a miss. This catches slanting lines
        // that pass a corner, which the edge tests below would let through.
        const double cx[4] = {XBLC, XBLC, XTRC, XTRC}, cz[4] = {ZBLC, ZTRC, ZTRC, ZBLC};
        for (int k = 0; k < 4; ++k) {
            const double d = ((cx[k] - x1) * -dz + (cz[k] - z1) * dx) / len;
            hi = std::max(hi, d);
            lo = std::min(lo, d);
        }
        if (hi * lo / std::sqrt(hi * hi + lo * lo) > TOL) {
            CODE = 1;
            return;
        }
    }
    for (int k = 0; k < 4; ++k)
        if (d1[k] <= TOL && d2[k] <= TOL) {
            CODE = 1;
            return;
        }
    CODE = 0;
    bool inside = true;
    for (int k = 0; k < 4; ++k) inside = inside && d1[k] >= -TOL && d2[k] >= -TOL;
    if (inside) return;
    // The start values lie outside 0 to 1 and mean no cut. In a frame from 0 to 10 a level line
    // from x = -5 to 15 enters at 5/20 = 0.25 and leaves at 15/20 = 0.75.
    double exit = 2.0, entry = -1.0;
    for (int k = 0; k < 4; ++k) {
        if (!(d1[k] * d2[k] / std::sqrt(d1[k] * d1[k] + d2[k] * d2[k]) < -TOL)) continue;
        const double t = d1[k] / (d1[k] - d2[k]);
        if (d1[k] > 0.0)
            exit = std::min(exit, t);
        else
            entry = std::max(entry, t);
    }
    const Point3 a{S[0], S[1], S[2]}, b{S[3], S[4], S[5]};
    if (exit <= 1.0) {
        const Point3 p = along(a, b, exit);
        for (std::size_t k = 0; k < 3; ++k) S[3 + k] = p[k];
    }
    if (entry >= 0.0) {
        const Point3 p = along(a, b, entry);
        for (std::size_t k = 0; k < 3; ++k) S[k] = p[k];
    }
}

// Returns the ends before TOVIEW, which the callers apply themselves. IEL must be a valid element
// number, as the element table is read without a check.
void tubeEnds(int IS, int IEL, Point3& A, Point3& B) {
    const auto e = static_cast<std::size_t>(IEL);
    const int n1 = ELMTAB.ELEM(1, e), n2 = ELMTAB.ELEM(2, e), g = ELMTAB.ELEM(5, e);
    A = B = Point3{};
    if (validNode(n1)) NODEPN(n1, IS, A[0], A[1], A[2]);
    if (validNode(n2)) NODEPN(n2, IS, B[0], B[1], B[2]);
    const double L = std::sqrt(dot(sub(B, A), sub(B, A)));
    const bool eccent = (JOBCOM.IECCNT & 1) != 0;
    const bool imported = (JOBCOM.LFEMOD & 1) != 0;
    if (eccent && IS == 1 && validNode(n1) && validNode(n2)) {
        double m1[3] = {NODTAB.X(static_cast<std::size_t>(n1)), NODTAB.Y(static_cast<std::size_t>(n1)), NODTAB.Z(static_cast<std::size_t>(n1))};
        double m2[3] = {NODTAB.X(static_cast<std::size_t>(n2)), NODTAB.Y(static_cast<std::size_t>(n2)), NODTAB.Z(static_cast<std::size_t>(n2))};
        int flag = 0;
        ELAXES(n1, n2, 1, 2, IEL, flag, m1[0], m1[1], m1[2], m2[0], m2[1], m2[2]);
        if (L - ECCWRK(1) + ECCWRK(2) > 0.0) {
            if (!imported) {
                double ecc = 0.0;
                NODEEC(n1, 1, IS, IEL, A[0], A[1], A[2], ecc);
                NODEEC(n2, 2, IS, IEL, B[0], B[1], B[2], ecc);
            }
        } else {
            ECCWRK(1) = ECCWRK(2) = 0.0;
        }
    }
    if (eccent && !imported) return;
    if (g < 1 || g > model::kGeometryCapacity) return;
    const double c1 = GEOTAB.P4(static_cast<std::size_t>(g)), c2 = GEOTAB.P5(static_cast<std::size_t>(g));
    if (L - c1 - c2 <= 0.0) return;  // the cuts reach the length: the full length is drawn
    // u is taken before A moves, so both cuts follow the same axis: a length of 10 with cuts 1 and
    // 2 leaves 7.
    const Point3 u = unit(sub(B, A));
    const double small = sp(1.0E-5f);
    if (std::fabs(c1) >= small)
        for (std::size_t k = 0; k < 3; ++k) A[k] += c1 * u[k];
    if (std::fabs(c2) >= small)
        for (std::size_t k = 0; k < 3; ++k) B[k] -= c2 * u[k];
}

void TUBOUT(MaskPolygon& poly, int IS, int IEL) {
    Point3 a, b;
    tubeEnds(IS, IEL, a, b);
    TOVIEW(a);
    TOVIEW(b);
    if (b[1] < a[1]) std::swap(a, b);
    const int g = ELMTAB.ELEM(5, static_cast<std::size_t>(IEL));
    double r = g >= 1 && g <= model::kGeometryCapacity ? 0.5 * GEOTAB.P1(static_cast<std::size_t>(g)) : 0.0;
    if (r == 0.0) r = sp(1.0E-4f);
    const Point3 d = unit(sub(b, a));
    Point3 v = d[0] == 0.0 && d[2] == 0.0 ? Point3{r, 0.0, 0.0} : unit({-d[2], 0.0, d[0]});
    if (!(d[0] == 0.0 && d[2] == 0.0))
        for (double& x : v) x *= r;
    Point3 w = cross(v, d);
    const double wxz = std::hypot(w[0], w[2]);
    const double e = r * wxz;
    double c = e > 0.0 ? 1.0 - sp(0.0005f) * PLTCOM.WIDTH / (2.0 * e) : 0.0;
    c = std::max(c, 0.0);
    const double step = 2.0 * std::acos(std::min(c, 1.0));
    double nr = step > 0.0 ? sp(6.28318f) / step : 62.5;
    nr = std::min(nr, 62.5);
    int n = static_cast<int>(nr);
    // The limit of 62.5 keeps n at 62 or less. A tube square to the line of sight shows its rims
    // edge on, so c is 0, the step is pi and n is 2: two points at each end, a plain rectangle.
    n = std::max(n, 2);
    n -= n % 2;
    const double delta = sp(6.2832f) / n;
    // Seen end on, both half rims fall on one circle. Dropping one step from each, with delta
    // unchanged, keeps their end points apart; coincident vertices would form an edge of zero
    // length, at which MSKTST leaves the piece as it is.
    if (1.0 - std::fabs(d[1]) < sp(1.0E-4f) && n > 2) n -= 2;
    const int m = n / 2;
    const double dxz = std::hypot(d[0], d[2]);
    w[1] -= wxz / (dxz == 0.0 ? 1.0 : dxz);
    const double pi = sp(3.14159265f);
    int k = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const Point3& centre = pass == 0 ? a : b;
        // The near rim runs from a + v round its outer side to a - v, the far rim from b - v to b
        // + v, so the points follow the outline in order.
        for (int j = 0; j <= m; ++j) {
            const double t = (pass == 0 ? pi : 0.0) + j * delta;
            const double ct = std::cos(t), st = std::sin(t);
            poly.v[static_cast<std::size_t>(k++)] = {centre[0] - ct * v[0] - st * w[0], centre[1] - ct * v[1] - st * w[1],
                                                     centre[2] - ct * v[2] - st * w[2]};
        }
    }
    poly.nv = 2 * m + 3;
}

void DRWSEG(const Point3& P1, const Point3& P2, int ID) {
    const double tol = sp(1.0E-4f) * PLTCOM.WIDTH;
    const bool dbug = JOBCOM.IOPT(opt::DBUG) != 0;
    const int lp = IOUNIT.LPRINT;
    if (dbug) rf::write(lp, "(I6,6F12.5)", {ID, P1[0], P1[1], P1[2], P2[0], P2[1], P2[2]});
    SEGPCS.NPIECE = 1;
    SEGPCS.HIDDEN(1) = 0;
    setPieceEnd(1, 1, P1);
    setPieceEnd(1, 2, P2);
    // A line seen end on shows as a point and is dropped; with a WIDTH of 300 the limit is 0.03.
    if (std::hypot(P2[0] - P1[0], P2[2] - P1[2]) <= tol) {
        SEGPCS.NPIECE = 0;
        return;
    }
    const int mawp = PLTCOM.NGRFLG(6) != 0 ? 1 : 0, mbwp = PLTCOM.NGRFLG(7) != 0 ? 1 : 0;
    if (mawp + mbwp > 0) {
        Point3 g1 = P1, g2 = P2;
        FROMVW(g1);
        FROMVW(g2);
        double d1 = g1[2], d2 = g2[2];
        int code = 0;
        // Flag 6 alone gives mode 0, which keeps z at or below 0; flag 7 alone gives mode 1, which
        // keeps z at or above 0. The distances are measured in the axes before TOVIEW, yet the cut
        // applies to the view ends, as a rotation keeps proportions along the line.
        CLPSEG(pieceSpan(1), d1, d2, code, mawp + 2 * mbwp - 1, tol);
        if (code == 1) {
            SEGPCS.NPIECE = 0;
            return;
        }
    }
    if (perspective()) {
        Point3 a = pieceEnd(1, 1), b = pieceEnd(1, 2);
        VWPERS(a, PLTCOM.YFPLNE, PLTCOM.YVIEW);
        VWPERS(b, PLTCOM.YFPLNE, PLTCOM.YVIEW);
        setPieceEnd(1, 1, a);
        setPieceEnd(1, 2, b);
    }
    if (!maskSegment(ID, tol)) return;
    const bool second = PLTCOM.NGRFLG(8) == 1;
    const bool persp = PLTCOM.NGRFLG(9) != 0;
    int lastClip = 0;
    for (int i = 1; i <= SEGPCS.NPIECE; ++i) {
        if (SEGPCS.HIDDEN(static_cast<std::size_t>(i)) != 0) continue;
        Point3 a = pieceEnd(i, 1), b = pieceEnd(i, 2);
        if (second) {
            for (Point3* p : {&a, &b}) {
                // Each end goes back to the axes before TOVIEW, is pushed onto the plane where
                // coordinate ICLIPC equals CLIPV, and is then seen from the viewpoint in VPOSN.
                // Masking has to be finished first, since it belongs to the former view.
                FROMVW(*p);
                if (PLTCOM.ICLIPC >= 1 && PLTCOM.ICLIPC <= 3) (*p)[static_cast<std::size_t>(PLTCOM.ICLIPC - 1)] = PLTCOM.CLIPV;
                TOVWCV(*p);
                if (persp) VWPERS(*p, PLTCOM.YFPLNE, PLTCOM.YVIEW);
            }
        }
        for (Point3* p : {&a, &b}) {
            (*p)[0] = (*p)[0] * PLTCOM.SCALEF + PLTCOM.XAVG;
            (*p)[2] = (*p)[2] * PLTCOM.SCALEF + PLTCOM.ZAVG;
            (*p)[1] = 0.0;
        }
        setPieceEnd(i, 1, a);
        setPieceEnd(i, 2, b);
        if (PLTCOM.MXSIZE == 2) {
            PLTCOM.XMX = std::max({PLTCOM.XMX, a[0], b[0]});
            PLTCOM.XMN = std::min({PLTCOM.XMN, a[0], b[0]});
            PLTCOM.ZMX = std::max({PLTCOM.ZMX, a[2], b[2]});
            PLTCOM.ZMN = std::min({PLTCOM.ZMN, a[2], b[2]});
            continue;
        }
        if (PLTCOM.NGRFLG(10) != 1) {
            int code = 0;
            // The ends are already scaled to the frame, so the tolerance is scaled along with
            // them.
            CLPWIN(pieceSpan(i), code, PLTCOM.XBLC, PLTCOM.ZBLC, PLTCOM.XTRC, PLTCOM.ZTRC, tol * PLTCOM.SCALEF);
            lastClip = code;
            if (code == 1) continue;
            a = pieceEnd(i, 1);
            b = pieceEnd(i, 2);
            if (dbug) rf::write(lp, "(7X,6F12.5)", {a[0], a[1], a[2], b[0], b[1], b[2]});
        }
        if (second) {
            const double dash = 0.02 * (PLTCOM.XTRC - PLTCOM.XBLC);
            const double length = std::hypot(b[0] - a[0], b[2] - a[2]);
            const double ratio = dash > 0.0 ? length / dash : 0.0;
            // n is odd so that the line starts and ends with a dash. In a frame 10 wide dash is
            // 0.2, and a line of length 1 gives n = 11: six strokes and five gaps. The cap of
            // 100000 bounds the loop.
            int n = 2 * (std::isfinite(ratio) ? std::min(toDeviceInt(ratio), 100000) : 0) + 1;
            if (n == 1) n = 3;
            const double sx = (b[0] - a[0]) / n, sz = (b[2] - a[2]) / n;
            double x = a[0], z = a[2];
            PENMOV(x, z);
            for (int k = 0; k < (n + 1) / 2; ++k) {
                x += sx, z += sz;
                PENDRW(x, z);
                x += sx, z += sz;
                PENMOV(x, z);
            }
        } else {
            PENMOV(a[0], a[2]);
            PENDRW(b[0], b[2]);
        }
    }
    if (lastClip == 1) SEGPCS.NPIECE = 0;
}

// Sorts the element boxes into buckets for maskSegment, so MSKBOX must already hold the boxes of
// the new picture. clear also drops the cached tube outlines, which hold for one view only.
void buildMaskIndex(int elementCount) {
    MaskIndex& idx = maskIndex();
    idx.clear();
    idx.buckets.resize(MaskIndex::kBuckets * MaskIndex::kBuckets);
    idx.elements = std::clamp(elementCount, 0, model::kMaxElements);
    idx.outlineAt.assign(static_cast<std::size_t>(idx.elements) + 1, 0);
    idx.outlineNv.assign(static_cast<std::size_t>(idx.elements) + 1, 0);
    for (int e = 1; e <= idx.elements; ++e) {
        const auto box = static_cast<std::size_t>(kMaxPlates + e);
        const int xmin = MSKBOX(1, box), xmax = MSKBOX(2, box), zmin = MSKBOX(3, box), zmax = MSKBOX(4, box);
        if (xmin > xmax || zmin > zmax) {
            // An empty box can still meet a piece that runs across the whole grid.
            idx.always.push_back(e);
            continue;
        }
        const int bx0 = bucketOf(xmin), bx1 = bucketOf(xmax), bz0 = bucketOf(zmin), bz1 = bucketOf(zmax);
        // A box spanning nine or more buckets either way would be entered in many lists, so it is
        // kept once in always and tried for each line.
        if (bx1 - bx0 >= MaskIndex::kSpan || bz1 - bz0 >= MaskIndex::kSpan) {
            idx.always.push_back(e);
            continue;
        }
        for (int bx = bx0; bx <= bx1; ++bx)
            for (int bz = bz0; bz <= bz1; ++bz) idx.buckets[static_cast<std::size_t>(bx * MaskIndex::kBuckets + bz)].push_back(e);
    }
    idx.built = true;
}

// Has to follow buildMaskIndex, which resets the choice. Cached outlines stay in use while it is
// on.
void setFullScan(bool on) { maskIndex().fullScan = on; }

}  // namespace osk
