// Labels of the elements, the axes triad, the frame with its title lines and the
// masking boxes of a picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/kernels/nodepos.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "plotting/drawing.h"
#include "plotting/imagedriver.h"
#include "plotting/pltcom.h"
#include "plotting/vec3.h"
#include "plotting/viewlayer.h"

namespace osk {

namespace {

using std::size_t;
using plot::add;
using plot::scaled;
using plot::sub;
using plot::unit;

// Number of mask grid cells across the frame width, and the highest column or row number a box can
// hold.
constexpr int kGrid = 1000;

// Digits of a value counted up to four (negative values count as one).
int digitsUpTo4(int v) { return v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4; }

// The inner box: the frame shrunk by 1.5 characters on every side.
struct Box {
    double left, bottom, right, top;
    bool inside(double x, double z) const { return x >= left && x <= right && z >= bottom && z <= top; }
};
Box innerBox() {
    const double m = 1.5 * PLTCOM.CHSIZE;
    return {PLTCOM.XBLC + m, PLTCOM.ZBLC + m, PLTCOM.XTRC - m, PLTCOM.ZTRC - m};
}

// Plot coordinates (x, z) of internal node n of structure s; false outside the table.
bool plotNode(int n, int s, double& x, double& z) {
    // On false, x and z are left untouched, so callers must test the result before using them.
    if (n < 1 || n > model::kNodeCapacity) return false;
    Point3 p;
    NODEPN(n, s, p[0], p[1], p[2]);
    TOVIEW(p);
    x = p[0] * PLTCOM.SCALEF + PLTCOM.XAVG;
    z = p[2] * PLTCOM.SCALEF + PLTCOM.ZAVG;
    return true;
}

// The selection of a label kind for structure IS: 1-4, 0 none.
int elementLabelKind(int IS) {
    // A flag selects a structure by holding its number plus one: NGRFLG(4) = 3 gives structure 2
    // label kind 3. If several flags name the same structure, the lowest one wins.
    for (int k = 2; k <= 5; ++k)
        if (PLTCOM.NGRFLG(static_cast<size_t>(k)) == IS + 1) return k - 1;
    return 0;
}

// The kinds must stay in step with the letters E, M, G and N that LBLELM prints after the value.
int elementLabelValue(int kind, int e) {
    const auto c = static_cast<size_t>(e);
    switch (kind) {
        case 1: return ELMREF(c);
        case 2: return model::userMaterial(ELMTAB.ELEM(4, c));
        case 3: return model::userGeometry(ELMTAB.ELEM(5, c));
        default: return e;
    }
}

// Grid cell (column or row) of a plot coordinate measured from the frame edge.
int gridCell(double fromEdge, double cell) {
    // With a cell of 0.01, a distance of 0.057 gives v = 5.2 and so cell 6. The negated
    // comparisons also catch a NaN, and they keep values too large for an int away from the cast.
    const double v = fromEdge / cell - 0.5;
    if (!(v > -1.0)) return 1;
    if (!(v < kGrid)) return kGrid;
    return std::clamp(static_cast<int>(v) + 1, 1, kGrid);
}

// Boxes only ever widen, so CMXMIN has to set them to their empty state first. Rows use the same
// cell size as columns, which is derived from the frame width.
void growBox(int entry, double xv, double zv, double cell) {
    const int col = gridCell(xv * PLTCOM.SCALEF - PLTCOM.XBLC + PLTCOM.XAVG, cell);
    const int row = gridCell(zv * PLTCOM.SCALEF - PLTCOM.ZBLC + PLTCOM.ZAVG, cell);
    const auto e = static_cast<size_t>(entry);
    MSKBOX(1, e) = std::min(MSKBOX(1, e), col);
    MSKBOX(2, e) = std::max(MSKBOX(2, e), col);
    MSKBOX(3, e) = std::min(MSKBOX(3, e), row);
    MSKBOX(4, e) = std::max(MSKBOX(4, e), row);
}

// Puts text at column `column` (1-based) of line, as far as the line reaches.
void place(std::string& line, size_t column, std::string_view text) {
    for (size_t k = 0; k < text.size() && column - 1 + k < line.size(); ++k) line[column - 1 + k] = text[k];
}

}  // namespace

void LBLELM(int IS, int IEL) {
    if (IEL < 1 || IEL > model::kElementCapacity) return;
    const Box box = innerBox();
    const double ch = PLTCOM.CHSIZE;
    std::array<double, 3> xs{}, zs{};
    std::array<int, 3> nodes{};
    int count = 0;
    for (size_t k = 1; k <= 3; ++k) {
        const int n = ELMTAB.ELEM(k, static_cast<size_t>(IEL));
        // The node list ends at the first zero or out-of-table node, so count is the number of
        // usable leading nodes, and the element label below is placed at their mean.
        if (n == 0 || !plotNode(n, IS, xs[count], zs[count])) break;
        nodes[count++] = n;
    }
    if (count == 0) return;
    if (PLTCOM.NGRFLG(1) == IS + 1) {
        for (int k = 0; k < count; ++k) {
            const int user = NODTAB.NODNO(static_cast<size_t>(nodes[k]));
            if (user <= 0 || !box.inside(xs[k], zs[k])) continue;
            const int n = digitsUpTo4(user);
            // Both ends of the number must lie in the inner box: user number 123 is tested at x
            // and again three character widths further on.
            if (!box.inside(xs[k] + n * ch, zs[k])) continue;
            PENMOV(xs[k], zs[k]);
            PLINTG(user, n);
        }
    }
    const int kind = elementLabelKind(IS);
    if (kind == 0) return;
    double x = 0.0, z = 0.0;
    for (int k = 0; k < count; ++k) x += xs[k], z += zs[k];
    x /= count;
    z /= count;
    if (!box.inside(x, z)) return;
    const int value = elementLabelValue(kind, IEL);
    if (value == 0) return;
    const int m = digitsUpTo4(value) + 1;
    if (!box.inside(x - m * ch, z)) return;
    PENMOV(x - ch, z);
    PLINTG(value, m - 1);
    // Each letter is padded to a 4-character word, so kind 2 starts at offset 4 and yields M; only
    // that one word is passed on.
    PLCHRS(std::string_view("E   M   G   N   ").substr(static_cast<size_t>(4 * (kind - 1)), 4), 1);
}

void PLAXES() {
    const double W = PLTCOM.WIDTH;
    Point3 O{0.0, 0.0, 0.0};
    std::array<Point3, 3> E{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
    TOVWCV(O);
    for (Point3& e : E) TOVWCV(e);
    const Box plotBox = innerBox();
    // A zero scale is replaced by 1 because the box is divided by it to go from plot units back to
    // view units. With scale 2 and XAVG 10, a plot edge at 4 becomes -3.
    const double s = PLTCOM.SCALEF != 0.0 ? PLTCOM.SCALEF : 1.0;
    Box box{(plotBox.left - PLTCOM.XAVG) / s, (plotBox.bottom - PLTCOM.ZAVG) / s, (plotBox.right - PLTCOM.XAVG) / s,
            (plotBox.top - PLTCOM.ZAVG) / s};
    // Clears the side-by-side flag before the triad is drawn; it is not restored here, so later
    // pictures are single until the flag is set again.
    PLTCOM.NGRFLG(8) = 0;
    if (!box.inside(O[0], O[2])) {
        const double left = ((PLTCOM.XBLC + PLTCOM.XTRC) / 2.0 - PLTCOM.XAVG) / s;
        const double side = 0.1 * W;
        const Point3 centre{left + side / 2.0, -1.0E29, box.bottom + side / 2.0};
        // The axis ends have to be moved before O is overwritten, since their offsets are taken
        // from the old origin. The new box is a small square, a tenth of WIDTH on each side,
        // starting at the middle of the frame.
        for (Point3& e : E) e = add(centre, sub(e, O));
        O = centre;
        box = {left, box.bottom, left + side, box.bottom + side};
    }
    const double tiny = 1.0E-5 * W;
    for (Point3& e : E) {
        const Point3 d = sub(e, O);
        // An axis pointing almost straight along the view has no usable length in the picture, so
        // it is not stretched to the box.
        if (std::hypot(d[0], d[2]) < tiny) continue;
        double t = 1.0E30;
        auto meet = [&](double edge, double from, double delta) {
            // The ratio says how many axis lengths lie between the origin and an edge. From 2 with
            // a step of 0.5, a right edge at 10 gives 16, while a left edge at 0 gives -4 and is
            // ignored as lying behind. The smallest remaining ratio ends the axis at the first
            // edge it meets.
            const double c = (edge - from) / delta;
            if (c >= 0.0) t = std::min(t, c);
        };
        if (std::abs(d[0]) >= tiny) {
            meet(box.left, O[0], d[0]);
            meet(box.right, O[0], d[0]);
        }
        if (std::abs(d[2]) >= tiny) {
            meet(box.bottom, O[2], d[2]);
            meet(box.top, O[2], d[2]);
        }
        if (t < 1.0E30) e = add(O, scaled(t, d));
    }
    const int window = PLTCOM.NGRFLG(10);
    // The flag is switched off only while the triad is drawn; the saved value goes back after the
    // loop, so a return added in between would lose it.
    PLTCOM.NGRFLG(10) = 0;
    const double h = 0.015 * W;
    for (size_t a = 0; a < 3; ++a) {
        const Point3& e = E[a];
        DRWSEG(O, e, 0);
        // The end of the last visible piece is copied straight after the shaft's DRWSEG, before
        // the arrow strokes call it again. When no piece is left, the axis gets no letter.
        const bool kept = SEGPCS.NPIECE > 0;
        const auto last = static_cast<size_t>(SEGPCS.NPIECE);
        const double lx = kept ? SEGPCS.PIECE(4, last) : 0.0, lz = kept ? SEGPCS.PIECE(6, last) : 0.0;
        const Point3 u = unit(sub(e, O));
        // A direction in the picture plane at right angles to the axis: u = (1, 0, 0) gives p =
        // (0, 0, -1). For an axis along the view p is nearly zero, so the next line does not
        // normalise it.
        Point3 p{u[2], 0.0, -u[0]};
        if (std::abs(u[1]) < 0.99999) p = unit(p);
        const Point3 back = sub(e, scaled(h, u));
        DRWSEG(add(back, scaled(h / 2.0, p)), e, 0);
        DRWSEG(sub(back, scaled(h / 2.0, p)), e, 0);
        if (kept) {
            PENMOV(lx, lz);
            PLCHRS(std::string_view("X   Y   Z   ").substr(4 * a, 4), 1);
        }
    }
    PLTCOM.NGRFLG(10) = window;
}

void PLFRAM() {
    const double ch = PLTCOM.CHSIZE;
    // The title band is five characters high: it starts four below the bottom of the frame, and
    // its upper line lies one character above that bottom.
    const double zb = PLTCOM.ZBLC - 4.0 * ch, zs = zb + 5.0 * ch, xl = PLTCOM.XBLC - 0.5 * ch;
    PENMOV(xl, zb);
    PENDRW(PLTCOM.XTRC, zb);
    PENDRW(PLTCOM.XTRC, PLTCOM.ZTRC);
    PENDRW(xl, PLTCOM.ZTRC);
    PENDRW(xl, zb);
    PENMOV(xl, zs);
    PENDRW(PLTCOM.XTRC, zs);

    // Counts the 4-character words that fit: a width of 61 with character size 1 gives 0.25 * 60 =
    // 15. The limit of 30 matches the 120-character lines below, and a negative or undefined width
    // gives 0.
    const double words = ch > 0.0 ? 0.25 * (PLTCOM.XTRC - PLTCOM.XBLC - ch) / ch : 0.0;
    const int n = words >= 30.0 ? 30 : words >= 0.0 ? static_cast<int>(words) : 0;
    std::string line1(120, ' ');
    const std::string block = std::string(JOBCOM.TITLWD.view()) + std::string(JOBCOM.TITLE.view());
    place(line1, 1, std::string_view(block).substr(0, 8));
    place(line1, 10, JOBCOM.RUNDAT.view());
    place(line1, 22, JOBCOM.RUNTIM.view());
    place(line1, 28, block);
    PENMOV(PLTCOM.XBLC + ch, zb + 2.5 * ch);
    PLWRDS(line1, n);

    std::string line2(120, ' ');
    place(line2, 1, "FRAME NO");
    std::array<char, 4> number{};
    // The clamp keeps the number to three characters, which with the closing null exactly fill the
    // 4-byte buffer.
    std::snprintf(number.data(), number.size(), "%3d", std::clamp(PLTCOM.NGRFLG(11), -99, 999));
    place(line2, 9, std::string_view(number.data(), 3));
    place(line2, 14, "FROM");
    place(line2, 19, JOBCOM.IOPT(opt::FLTE) != 0 ? "ZIDIV " : "DEZEVE");
    std::string lead(intToWord(PLTCOM.ITITWD).view());
    std::replace(lead.begin(), lead.end(), '\0', ' ');
    place(line2, 28, lead);
    place(line2, 32, PLTCOM.TITLE.view());
    PENMOV(PLTCOM.XBLC + ch, zb + 0.5 * ch);
    PLWRDS(line2, n);

    if (JOBCOM.IOPT(opt::PRVP) == 0) return;
    const double x = PLTCOM.XTRC - 12.0 * ch;
    double z = PLTCOM.ZTRC - 2.0 * ch;
    auto word = [&](double drop, std::string_view w) {
        // The height is shared by both lambdas and moves down even when nothing is drawn, so once
        // it falls below the frame, all later entries are skipped too.
        z -= drop * ch;
        if (z < PLTCOM.ZBLC) return;
        PENMOV(x, z);
        PLWRDS(w, 1);
    };
    auto value = [&](double drop, double v) {
        z -= drop * ch;
        if (z < PLTCOM.ZBLC) return;
        PENMOV(x, z);
        PLNUMB(v, 10, 2);
    };
    word(0.0, "CNTR");
    for (size_t k = 1; k <= 3; ++k) value(1.5, PLTCOM.VPOSN(k));
    word(3.0, "WDTH");
    value(1.5, PLTCOM.WIDTH);
    word(3.0, "CVPT");
    value(1.5, -PLTCOM.VPOSN(4) * 57.296);
    value(1.5, PLTCOM.VPOSN(6) * 57.296);
}

void CMXMIN() {
    // Plates take the first kMaxPlates entries of MSKBOX, and element n takes entry kMaxPlates +
    // n.
    const int entries = std::min(STRDAT.NELTOT, model::kMaxElements) + kMaxPlates;
    const bool dbug = JOBCOM.IOPT(opt::DBUG) != 0;
    const int lp = IOUNIT.LPRINT;
    if (dbug) rf::write(lp, "(A,2I6)", {" CMXMIN", entries, PLTCOM.NMSKPL});
    for (size_t e = 1; e <= static_cast<size_t>(entries); ++e) {
        // An empty box starts inside out, minimum 1000 and maximum 0, so the first growBox sets
        // both to the same cell. A maximum still at 0 marks an entry that was never reached, which
        // the listing at the end uses.
        MSKBOX(1, e) = kGrid;
        MSKBOX(2, e) = 0;
        MSKBOX(3, e) = kGrid;
        MSKBOX(4, e) = 0;
        MSKBOX(5, e) = 0;
    }
    const double cell = (PLTCOM.XTRC - PLTCOM.XBLC) / kGrid;
    if (!(cell > 0.0)) return;
    const bool persp = PLTCOM.NGRFLG(9) != 0 && PLTCOM.NGRFLG(8) != 1;
    const int plates = std::min(PLTCOM.NMSKPL, kMaxMaskPlates);
    for (int m = 1; m <= plates; ++m) {
        const int p = PLTCOM.MSKPLP(static_cast<size_t>(m));
        if (p < 1 || p > kMaxPlates) continue;
        // Finds the structure that owns plate p by adding up plate counts: with 4, 3 and 2 plates,
        // plate 6 passes 4, stays within 7 and belongs to structure 2. A number beyond the total
        // is skipped.
        int s = 1, upTo = PLTCOM.NPLATE(1);
        while (s < 3 && p > upTo) upTo += PLTCOM.NPLATE(static_cast<size_t>(++s));
        if (p > upTo || PLTCOM.IMAGES(3, static_cast<size_t>(s)) == 0) continue;
        for (size_t k = 1; k <= 5; ++k) {
            const int node = PLTCOM.IPLATE(k, static_cast<size_t>(p));
            if (node < 1 || node > model::kNodeCapacity) break;
            Point3 q;
            NODEPN(node, s, q[0], q[1], q[2]);
            TOVIEW(q);
            if (persp) VWPERS(q, PLTCOM.YFPLNE, PLTCOM.YVIEW);
            if (dbug) rf::write(lp, "(1X,2I5,3F10.3)", {p, node, q[0], q[1], q[2]});
            growBox(p, q[0], q[2], cell);
        }
    }
    int first = 0;
    MaskPolygon poly;
    for (int s = 1; s <= 3; ++s) {
        const int count = STRDAT.NELS(static_cast<size_t>(s));
        if (PLTCOM.IMAGES(1, static_cast<size_t>(s)) != 0) {
            for (int n = first + 1; n <= first + count && n <= model::kMaxElements; ++n) {
                const int type = std::abs(ELMTAB.ELEM(6, static_cast<size_t>(n)));
                // Only elements with NELPLT above 1 get a box, and of the type codes 1 to 14 only
                // 4, the tube; codes outside that range are kept as well.
                if (NELPLT(static_cast<size_t>(n)) <= 1 || (type != 4 && type >= 1 && type <= 14)) continue;
                TUBOUT(poly, s, n);
                for (int v = 0; v + 1 < poly.nv; ++v) growBox(kMaxPlates + n, poly.v[static_cast<size_t>(v)][0], poly.v[static_cast<size_t>(v)][2], cell);
            }
        }
        // Added even when the structure's shapes are not drawn, otherwise the next structure would
        // start at the wrong element.
        first += count;
    }
    // Comes last because the index is built after all plate and element boxes have their final
    // extent.
    buildMaskIndex(std::min(STRDAT.NELTOT, model::kMaxElements));
    if (!dbug) return;
    int running = 0;
    for (int e = 1; e <= entries; ++e) {
        const auto c = static_cast<size_t>(e);
        if (MSKBOX(2, c) == 0 && MSKBOX(4, c) == 0) continue;
        rf::write(lp, "(2I6,4X,4I5)", {e, ++running, MSKBOX(1, c), MSKBOX(2, c), MSKBOX(3, c), MSKBOX(4, c)});
    }
}

}  // namespace osk
