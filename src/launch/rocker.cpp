/*
 * Builds one section of a rocker arm at a time as elements in fixed slots at the top of the node,
 * material, geometry and element tables, and derives the arms' centres of gravity and inertia from
 * them. A caller gets back an element index and must finish with it before asking for another
 * section, because the slots are overwritten. CALCRP does this for the mass model: it tries the
 * tube first, falls back to the beam on index 0, then scales the sums gathered in STRDAT to the
 * given arm mass. Results go to ROCKER and RKRDAT.
 */
#include "launch/rocker.h"

#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <string_view>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "model/launchblocks.h"
#include "model/props.h"
#include "model/props_tube.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Slots are counted down from here: the beam takes the last three nodes, the tube the last two and
// the plate box the last eight, kTopNode - 7 to kTopNode. With fewer than eight reserved nodes the
// box would reach below the range.
constexpr int kTopNode = model::kRockerNode1 + model::kRockerNodeCount - 1;  // MAXNOD
constexpr int kTopElement = model::kRockerElement;                           // MAXELE
constexpr int kMaterial = model::kRockerMaterial;
constexpr int kGeometry = model::kRockerGeometry;

using Vec3 = std::array<double, 3>;

// The rocker's own coordinates: the barge track origin T0 (in the barge's model
// axes) plus components along the barge track axes (x aft along the track, y
// across it, z up), whichever way the barge's model axes point.  Every rocker
// point (stations, sections, centres of gravity, inertia) is written in them;
// the pin axes place them (NODEPN of structure 4, CPVROK).
Vec3 trackOrigin() {
    Vec3 t{};
    for (int c = 1; c <= 3; ++c) t[static_cast<std::size_t>(c - 1)] = STRDAT.CGST(c, 2) + TRKDAT.POBT(c);
    return t;
}

// Lateral offset of arm r: +-TRKWID/2 with two arms, 0 with one.
double lateralOffset(int r) {
    if (RKRDAT.NUMROK != 2) return 0.0;
    return r == 1 ? 0.5 * TRKDAT.TRKWID : -0.5 * TRKDAT.TRKWID;
}

void setNode(int n, double x, double y, double z) {
    NODTAB.NODNO(n) = 0;
    NODTAB.X(n) = x;
    NODTAB.Y(n) = y;
    NODTAB.Z(n) = z;
}

// Word 4 holds the material slot for a beam or tube but the fourth node for a plate, so what
// fourth means depends on type.
void setElement(int e, int n1, int n2, int n3, int fourth, int geometry, int type) {
    const std::array<int, 6> words = {n1, n2, n3, fourth, geometry, type};
    for (int k = 1; k <= 6; ++k) ELMTAB.ELEM(k, e) = words[static_cast<std::size_t>(k - 1)];
    ELMTAB.ELEMNO(e) = 0;
}

// The three shapes share one geometry slot and fill different words of it: the beam 1 to 6 and
// GEOX, the tube 1, 2, 6 and 7, the box 6 and 7 alone. Without the clearing a word left by the
// previous shape would pass into the next one.
void clearGeometry() {
    for (int k = 1; k <= 7; ++k) GEOTAB.P(k, kGeometry) = 0.0;
    GEOTAB.GEOX(1, kGeometry) = 0.0;
    GEOTAB.GEOX(2, kGeometry) = 0.0;
}

// The trace setting is also a switch here: a first integer of 2 or more for CRTUBE changes which
// element CALCRP integrates, and not just what is printed.
bool tubeRepresentation() {
    if (JOBCOM.IOPT(opt::TRCE) != 1) return false;
    const TraceSetting t = traceSetting("CRTUBE");
    return t.entry != 0 && t.integers(1) >= 2;
}


// Adds m (|c|^2 I - c c^T) to the rotational block of a 6 by 6 matrix.
void addParallelAxis(FMatrix<double, 6, 6>& M, double m, const Vec3& c) {
    // With m negative the same term is taken away, which is how CALCRP moves from the origin back
    // to the centre of gravity. For m = 2 and c = (3, 0, 0) the elements (5,5) and (6,6) each gain
    // 18 and (4,4) gains nothing.
    const double c2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            M(4 + i, 4 + j) += m * ((i == j ? c2 : 0.0) - c[static_cast<std::size_t>(i)] * c[static_cast<std::size_t>(j)]);
}

// Trace lines on the debug unit: a label with integers, or with up to six reals.
void traceInt(std::string_view label, int v) { rf::write(IOUNIT.LDEBUG, "(A,I6)", {label, v}); }
void traceReals(std::string_view label, std::span<const double> v) {
    rf::write(IOUNIT.LDEBUG, "(A,6(1PE12.4))", {label, v});
}
void traceMatrix(std::string_view label, const std::function<double(int, int)>& m) {
    rf::writeLine(IOUNIT.LDEBUG, label);
    for (int i = 1; i <= 6; ++i) {
        double row[6];
        for (int j = 1; j <= 6; ++j) row[j - 1] = m(i, j);
        traceReals("       ", row);
    }
}

}  // namespace

void CRBEAM(int r, int i, int& index) {
    if (RKRDAT.NUMROK == 0) return;
    auto& a = ROCKER;
    const Vec3 t0 = trackOrigin();
    const double s = lateralOffset(r);
    setNode(kTopNode - 2, t0[0] + a.RKSECT(1, i, r), t0[1] + s, t0[2]);
    setNode(kTopNode - 1, t0[0] + a.RKSECT(1, i + 1, r), t0[1] + s, t0[2]);
    // The third node a unit across the track fixes the section's orientation.
    setNode(kTopNode, NODTAB.X(kTopNode - 1), NODTAB.Y(kTopNode - 1) + 1.0, NODTAB.Z(kTopNode - 1));
    MATTAB.MATNO(kMaterial) = 0;
    // Unit density turns the beam's mass sums into volumes; CALCRP reads them as such and scales
    // by RMASS over volume.
    MATTAB.MATP1(kMaterial) = 1.0;
    clearGeometry();
    for (int d = 1; d <= 3; ++d) {
        // Geometry words alternate between the two ends: RKSECT words 2, 3 and 4 of station i go
        // to P(1), P(3) and P(5), those of station i + 1 to P(2), P(4) and P(6).
        GEOTAB.P(2 * d - 1, kGeometry) = a.RKSECT(d + 1, i, r);
        GEOTAB.P(2 * d, kGeometry) = a.RKSECT(d + 1, i + 1, r);
    }
    GEOTAB.GEOX(1, kGeometry) = a.RKSECT(5, i, r);
    GEOTAB.GEOX(2, kGeometry) = a.RKSECT(5, i + 1, r);
    GEOTAB.GEOTYP(kGeometry) = model::kIBEAM;
    setElement(kTopElement, kTopNode - 2, kTopNode - 1, kTopNode, kMaterial, kGeometry, model::kIBEAM);
    index = kTopElement;
}

void CRTUBE(int r, int i, int& index) {
    index = 0;
    if (!tubeRepresentation() || RKRDAT.NUMROK == 0) return;
    auto& a = ROCKER;
    const Vec3 t0 = trackOrigin();
    const double s = lateralOffset(r);
    // The axis hangs half of RKSECT word 3 below the track, so a value of 2 lowers both nodes by
    // 1. The tube reads the RKSECT words differently from the plate box, where word 3 is an area.
    const double z0 = t0[2] - 0.5 * a.RKSECT(3, i, r);
    setNode(kTopNode - 1, t0[0] + a.RKSECT(1, i, r), t0[1] + s, z0);
    setNode(kTopNode, t0[0] + a.RKSECT(1, i + 1, r), t0[1] + s, z0);
    MATTAB.MATNO(kMaterial) = 0;
    MATTAB.MATP1(kMaterial) = a.RKSECT(2, i, r);
    clearGeometry();
    GEOTAB.P(1, kGeometry) = a.RKSECT(3, i, r);
    GEOTAB.P(2, kGeometry) = a.RKSECT(4, i, r);
    GEOTAB.P(6, kGeometry) = a.RKSECT(6, i, r);
    GEOTAB.P(7, kGeometry) = a.RKSECT(7, i, r);
    GEOTAB.GEOTYP(kGeometry) = model::kTUBE;
    setElement(kTopElement, kTopNode - 1, kTopNode, kTopNode, kMaterial, kGeometry, model::kTUBE);
    index = kTopElement;
}

void CRQPPL(int r, int i, int& index) {
    if (RKRDAT.NUMROK == 0) return;
    auto& a = ROCKER;
    const Vec3 t0 = trackOrigin();
    const double s = lateralOffset(r);
    // Corner points in barge track axes, the top face at the track level.
    std::array<Vec3, 8> p{};
    for (int end = 0; end < 2; ++end) {
        const int k = i + end;
        const double area = a.RKSECT(3, k, r), h = a.RKSECT(4, k, r), w = a.RKSECT(5, k, r);
        const double ratio = h * w > 0.0 ? area / (h * w) : 1.0;
        const double H = h * ratio, W = w * ratio, d = a.RKSECT(1, k, r);
        const auto m = static_cast<std::size_t>(4 * end);
        p[m] = {d, W / 2, 0.0};
        p[m + 1] = {d, W / 2, -H};
        p[m + 2] = {d, -W / 2, -H};
        p[m + 3] = {d, -W / 2, 0.0};
    }
    for (int m = 1; m <= 8; ++m) {
        const Vec3& pm = p[static_cast<std::size_t>(m - 1)];
        setNode(kTopNode - 8 + m, t0[0] + pm[0], t0[1] + pm[1] + s, t0[2] + pm[2]);
    }
    clearGeometry();
    GEOTAB.P(6, kGeometry) = a.RKSECT(6, i, r);
    GEOTAB.P(7, kGeometry) = a.RKSECT(7, i, r);
    GEOTAB.GEOTYP(kGeometry) = model::kQPPL;
    // Each face lists its corners so that the right-hand normal points out of the box; face 1, for
    // one, looks back from the start of the section. Changing an order would turn that plate
    // round.
    static constexpr int kFaces[6][4] = {{1, 2, 3, 4}, {4, 3, 7, 8}, {3, 2, 6, 7}, {5, 6, 2, 1}, {1, 4, 8, 5}, {8, 7, 6, 5}};
    const int sections = a.NRAXS(r) - 1;
    // Only the arm's ends are closed, so no plate stands in a joint between sections. Of three
    // sections the first gets faces 1 to 5, the middle one 2 to 5 and the last 2 to 6; a single
    // section gets all six.
    const int first = i == 1 ? 1 : 2;
    const int last = i == sections ? 6 : 5;
    const int n = last - first + 1;
    for (int f = first; f <= last; ++f) {
        const int e = kTopElement - n + 1 + (f - first);
        const int* c = kFaces[f - 1];
        // QPPL: nodes 1-3 in words 1-3, node 4 in the material word.
        setElement(e, kTopNode - 8 + c[0], kTopNode - 8 + c[1], kTopNode - 8 + c[2], kTopNode - 8 + c[3], kGeometry,
                   model::kQPPL);
    }
    index = kTopElement - n + 1;
}

void CALCRP() {
    auto& a = ROCKER;
    auto& k = RKRDAT;
    const int arms = std::clamp(static_cast<int>(k.NUMROK), 0, kRockerArms);
    a.RKCG.fill(0.0);
    k.ROKSMT.fill(0.0);
    k.CGSTRP.fill(0.0);
    a.RKMASSdata.fill(0.0);
    k.POSNRP.fill(0.0);
    k.VELRP.fill(0.0);
    k.ACCRP.fill(0.0);
    const Vec3 t0 = trackOrigin();
    const int level = traceLevel("CALCRP");
    if (level >= 2) {
        traceHeading("CALCRP");
        rf::writeLine(IOUNIT.LDEBUG, " ROCKER INITIAL CALCS OF MASS/CG");
        traceInt(" NUMROK", k.NUMROK);
    }
    for (int r = 1; r <= arms; ++r) {
        // The element routines add to the STRDAT sums, so each arm starts from zero or would carry
        // the arm before it.
        model::clearStructureSums();
        const int sections = std::min(static_cast<int>(a.NRAXS(r)), kRockerStations) - 1;
        if (level >= 2) {
            traceInt(" IR", r);
            traceInt(" NSECT", sections);
            const double m[1] = {a.RMASS(r)};
            traceReals(" RMASS", m);
        }
        for (int i = 1; i <= sections; ++i) {
            if (level >= 4) traceInt(" ISECT", i);
            int e = 0;
            CRTUBE(r, i, e);
            if (e != 0) {
                PRTUBE(e);
                continue;
            }
            CRBEAM(r, i, e);
            PPBEAM(e);
        }
        auto& s = STRDAT;
        double volume = 0.0;
        for (int t = 1; t <= NETYP; ++t) volume += s.TMASS(t);
        a.ROKVOL = volume;
        const double m = a.RMASS(r);
        if (level >= 4) {
            rf::writeLine(IOUNIT.LDEBUG, " RAW VALUES FOR ALL SECTIONS");
            traceReals(" AFM", s.TMMOM.span());
            traceReals(" ASM", s.TINER.span());
            rf::writeLine(IOUNIT.LDEBUG, volume > sp(0.001) ? " SCALED VALUES(NON ZERO ROKVOL)" : " SET VALUES(ZERO ROKVOL)");
        }
        // Inertia IXX, IXY, IXZ, IYY, IYZ, IZZ and the centre of gravity.
        std::array<double, 6> in{};
        Vec3 cg{};
        if (volume > sp(0.001)) {
            // The sums are for the built shape; m / volume brings them to the given arm mass, a
            // factor of 5 for mass 20 and volume 4. The first moments are divided by volume alone,
            // since the mass cancels out of the centre.
            const double f = m / volume;
            for (int j = 1; j <= 6; ++j) in[static_cast<std::size_t>(j - 1)] = s.TINER(j) * f;
            for (int c = 1; c <= 3; ++c) cg[static_cast<std::size_t>(c - 1)] = s.TMMOM(c) / volume;
            const double x = cg[0], y = cg[1], z = cg[2];
            // Moves the inertia from the model origin to the arm's centre. The products are stored
            // with a minus sign, so taking the shift off adds m * x * y where the moments lose
            // their term.
            in[0] -= m * (y * y + z * z);
            in[1] += m * x * y;
            in[2] += m * x * z;
            in[3] -= m * (z * z + x * x);
            in[4] += m * y * z;
            in[5] -= m * (y * y + x * x);
            if (level >= 4) {
                rf::writeLine(IOUNIT.LDEBUG, " MOVED TO COG");
                traceReals("       ", in);
            }
        } else {
            // Too little volume to scale by: the arm becomes a slender bar between its first and
            // last station, with m L^2 / 12 about the two cross axes and none about its length.
            // Mass 12 and length 10 give 100. The centre lies below the track by half the mean of
            // the two end depths, 1.5 for depths 2 and 4.
            const int stations = std::clamp(static_cast<int>(a.NRAXS(r)), 1, kRockerStations);
            const double f0 = a.RKSECT(1, 1, r), f1 = a.RKSECT(1, stations, r);
            const double o = r == 1 ? 0.5 * TRKDAT.TRKWID : -0.5 * TRKDAT.TRKWID;
            cg = {t0[0] + (f0 + f1) / 2, t0[1] + o, t0[2] - (a.RKSECT(4, 1, r) + a.RKSECT(4, stations, r)) / 4};
            const double L = f1 - f0;
            in[3] = in[5] = m * L * L / 12;
        }
        for (int j = 1; j <= 3; ++j) a.RKMASS(j, j, r) = m;
        const int packed[3][3] = {{0, 1, 2}, {1, 3, 4}, {2, 4, 5}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) a.RKMASS(4 + i, 4 + j, r) = in[static_cast<std::size_t>(packed[i][j])];
        for (int c = 1; c <= 3; ++c) a.RKCG(c, r) = cg[static_cast<std::size_t>(c - 1)];
        if (level >= 2) {
            traceInt(" MASS VALUES FOR ROCKER NUMBER", r);
            traceMatrix("", [&](int i, int j) { return a.RKMASS(i, j, r); });
            traceReals(" X Y Z ", cg);
        }
    }
    // The system about the model origin, then referred to its centre of gravity.
    double total = 0.0;
    Vec3 moment{};
    for (int r = 1; r <= arms; ++r) {
        const double m = a.RMASS(r);
        total += m;
        Vec3 c{};
        for (int j = 1; j <= 3; ++j) c[static_cast<std::size_t>(j - 1)] = a.RKCG(j, r);
        for (std::size_t j = 0; j < 3; ++j) moment[j] += m * c[j];
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) k.ROKSMT(i, j) += a.RKMASS(i, j, r);
        // Each arm's inertia is about its own centre, so it is carried to the origin before the
        // arms can be summed. Two arms of mass 5 at y = 6 and y = -6 add 180 each to element
        // (4,4).
        addParallelAxis(k.ROKSMT, m, c);
    }
    if (total == 0.0) return;  // no arm mass (a zero mass is refused by deck 9)
    Vec3 centre{};
    for (std::size_t j = 0; j < 3; ++j) centre[j] = moment[j] / total;
    for (int c = 1; c <= 3; ++c) k.CGSTRP(c) = centre[static_cast<std::size_t>(c - 1)];
    addParallelAxis(k.ROKSMT, -total, centre);
    if (level >= 2) {
        rf::writeLine(IOUNIT.LDEBUG, " TOTAL ROCKER SYSTEM MASS/COG");
        traceMatrix(" ROKSMT", [&](int i, int j) { return k.ROKSMT(i, j); });
        traceReals(" X Y Z ", k.CGSTRP.span());
    }
}

}  // namespace osk
