// The launch content of the viewer results file: the element lists of the first
// step, the per-step transformation results, the rocker parts and the
// end-of-launch blocks, in the text form or the binary form.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/decks.h"
#include "launch/launchstate.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "results/vtfblk.h"
#include "results/vtflaunch.h"
#include "results/vtfwriter.h"

namespace osk {
namespace {

using Mat3 = std::array<std::array<double, 3>, 3>;  // [row][column]
using Vec3 = std::array<double, 3>;

bool textForm() { return JOBCOM.IOPT(opt::FORM) == 1; }
bool resultsOn() { return JOBCOM.IOPT(opt::VTFF) == 1; }
bool jacketOnly() { return JOBCOM.IOPT(opt::STR1) == 1; }
// Whether the tubes widen the plan extents as they are recorded: the jacket alone
// (STR1) and the flotation analysis.
bool tubesSizeTheSea() { return jacketOnly() || JOBCOM.IPROG == 2; }

// Number of rocker pins shown (0 to 3).
int pinCount() { return std::clamp(TRKDAT.NRPGIV, 0, 3); }

// Transformation results per step.
int resultsPerStep() { return jacketOnly() || JOBCOM.IPROG == 2 ? 1 : pinCount() + 4; }

// The right-hand factor acts first on a vector, so product(product(A, B), C) turns a point by C,
// then B, then A. The sum needs c to start at zero, which the braces give.
Mat3 product(const Mat3& a, const Mat3& b) {
    Mat3 c{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
    return c;
}

Vec3 mulVec(const Mat3& m, const Vec3& v) {
    Vec3 r{};
    for (std::size_t i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

// The body-to-global matrix of structure s from its three angles.
Mat3 structureMatrix(int s) {
    // Entries 4 to 6 of POSN are the angles handed to ROTMAT, and entries 1 to 3 are the place
    // read by position().
    const std::array<double, 3> angles = {STRDAT.POSN(4, s), STRDAT.POSN(5, s), STRDAT.POSN(6, s)};
    std::array<double, 9> t{};  // global to body, by columns
    ROTMAT(angles, t);
    // The inverse of a rotation is its transpose, so swapping the indices while unpacking the
    // column-ordered t gives body to global without a separate inversion.
    Mat3 m{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) m[i][j] = t[i * 3 + j];  // M(i, j) = T(j, i)
    return m;
}

Vec3 position(int s) { return {STRDAT.POSN(1, s), STRDAT.POSN(2, s), STRDAT.POSN(3, s)}; }

// Rotation by phi about the Y axis.
Mat3 aboutY(double phi) {
    // A positive phi carries +Z towards +X: the vector (0, 0, 1) becomes (s, 0, c). This is the
    // same sense as turn(), so a rocker's own rotation and the movement of its pin agree.
    const double c = std::cos(phi), s = std::sin(phi);
    return {{{c, 0.0, s}, {0.0, 1.0, 0.0}, {-s, 0.0, c}}};
}

// Turns the point (x, z) about the centre (cx, cz) by a, +Z towards +X.
void turn(Vec3& p, const Vec3& centre, double a) {
    // Both offsets are taken before p is changed, because the new Z still needs the old X.
    const double dx = p[0] - centre[0], dz = p[2] - centre[2];
    const double c = std::cos(a), s = std::sin(a);
    p[0] = centre[0] + dx * c + dz * s;
    p[2] = centre[2] - dx * s + dz * c;
}

// One transformation result: the element block it moves and twelve values, the three columns of
// the body-to-global matrix followed by the translation.
struct Transform {
    int block = 0;
    std::array<double, 12> values{};
};

// Packs the matrix by columns: values 0 to 2 are the image of the body X axis, 3 to 5 of Y, 6 to 8
// of Z, and 9 to 11 the translation.
Transform transformOf(int block, const Mat3& m, const Vec3& t) {
    Transform r;
    r.block = block;
    // A zero is written as +0 whatever its sign.
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < 3; ++i) r.values[3 * c + i] = m[i][c] + 0.0;
    for (std::size_t i = 0; i < 3; ++i) r.values[9 + i] = t[i] + 0.0;
    return r;
}

// The rocker transformations of rockers 1..nr into out[0..nr-1].
void rockerTransforms(int nr, const Mat3& mb, const Vec3& tb, Transform* out) {
    // Height, width and rotation limit of the three rockers. All are read whatever nr is, since
    // the pin chain below is worked out for three and just the first nr results go to out, which
    // must have room for them.
    std::array<double, 3> h{}, w{}, lim{};
    for (int p = 1; p <= 3; ++p) {
        const auto k = static_cast<std::size_t>(p - 1);
        h[k] = ROCKER.RPST(1, p);
        w[k] = ROCKER.RPST(2, p);
        lim[k] = ROCKER.RPST(3, p);
    }
    if (nr < 3) h[2] = w[2] = 0.0;
    // Pins before any rotation, measured from the first pin, with each rocker's top right corner
    // at the same point. Heights 10 and 6 with widths 8 and 4 put the second pin at X = 2, Z = 4.
    std::array<Vec3, 3> pin = {Vec3{0.0, 0.0, 0.0}, Vec3{0.5 * (w[0] - w[1]), 0.0, h[0] - h[1]},
                               Vec3{0.5 * (w[0] - w[2]), 0.0, h[0] - h[2]}};
    // The total rotation is dealt out from the first rocker on: each takes up to its limit and
    // passes on the rest. Limits 0.1, 0.2, 0.3 and a total of 0.25 give shares 0.1, 0.15, 0 and
    // angles 0.1, 0.25, 0.25, since a later rocker rides on the earlier ones. A negative total
    // counts as zero, and what exceeds the sum of the limits is not shown.
    double left = std::max(0.0, LCONTC.ROKROT);
    std::array<double, 3> share{}, phi{};
    for (std::size_t p = 0; p < 3; ++p) {
        share[p] = std::min(lim[p], left);
        left -= share[p];
        phi[p] = (p == 0 ? 0.0 : phi[p - 1]) + share[p];
    }
    // The first rocker carries both later pins round with it; the second then carries the third.
    // The last turn uses pin[1] as its centre where the first turn has put it, so it must stay
    // after the other two. The third share moves no pin and enters through phi alone.
    turn(pin[1], pin[0], share[0]);
    turn(pin[2], pin[0], share[0]);
    turn(pin[2], pin[1], share[1]);
    // DEBT is read with its indices exchanged, so debtT is its transpose and takes track-axis
    // vectors into the barge's model axes.
    Mat3 debtT{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            debtT[i][j] = TRKDAT.DEBT(static_cast<int>(j) + 1, static_cast<int>(i) + 1);
    for (int r = 1; r <= nr; ++r) {
        const auto k = static_cast<std::size_t>(r - 1);
        Vec3 p = pin[k];
        // Moves the origin from the first pin to the level h[0] above it, the point from which the
        // offset POBT0 is added below.
        p[2] -= h[0];
        Vec3 v = mulVec(debtT, p);  // relative to the barge's centre of gravity, model axes
        for (std::size_t i = 0; i < 3; ++i) v[i] += TSTEP.POBT0(static_cast<int>(i) + 1);
        Vec3 t = mulVec(mb, v);
        for (std::size_t i = 0; i < 3; ++i) t[i] += tb[i];
        // Reading from the right, a point of the rocker part is turned about its pin, taken into
        // the barge's model axes and then into global axes. The translation is the pin itself,
        // which is why VTFROK draws each part with its pin at the origin.
        out[k] = transformOf(vtfblock::kRocker1 + r - 1, product(product(mb, debtT), aboutY(phi[k])), t);
    }
}

// ---------------------------------------------------------------- text helpers

void line(std::string_view text) { rf::writeLine(IOUNIT.LVTF, text); }

// The plan extents widened by a tube: the X of both ends and their Y plus the
// tube's diameter.
struct PlanExtents {
    double xmax, xmin, ymax, ymin;
};
// The extents can only grow, so passing the same tube or a shared node again changes nothing.
void widenByTube(PlanExtents& e, int n1, int n2, double diameter) {
    for (int n : {n1, n2}) {
        e.xmax = std::max(e.xmax, NODTAB.X(n));
        e.xmin = std::min(e.xmin, NODTAB.X(n));
        e.ymax = std::max(e.ymax, NODTAB.Y(n) + diameter);
        e.ymin = std::min(e.ymin, NODTAB.Y(n) + diameter);
    }
}

}  // namespace

void clearVtfLists() {
    // The assignment below resets the whole block, so the analysis number has to be held aside and
    // put back.
    const int analysis = VTFBLK.analysis;
    VTFBLK = VtfBlockLists{};
    VTFBLK.analysis = analysis;
}

// ---------------------------------------------------------------- element lists

void VTFCOL(int element) {
    if (!resultsOn() || element < 1 || element > model::kElementCapacity) return;
    auto& b = VTFBLK;
    // The sign of the type code is dropped, so an element stored with a negative code is sorted
    // like its positive type.
    const int type = std::abs(ELMTAB.ELEM(6, element));
    const auto nodeOk = [](int n) { return n >= 1 && n <= model::kNodeCapacity; };
    const int geometry = ELMTAB.ELEM(5, element);
    const bool geometryOk = geometry >= 1 && geometry <= model::kGeometryCapacity;
    if (type == model::kPRIS) {
        // The prism list takes one unbroken run of prisms. After it has been closed by the first
        // other element, later prisms are ignored, which keeps repeated passes of the element loop
        // from adding the barge twice.
        if (b.prismsClosed) return;
        // Set before the checks on nodes and geometry, so a prism that is rejected still counts as
        // part of the run.
        b.lastWasPrism = true;
        const int n1 = ELMTAB.ELEM(1, element), n2 = ELMTAB.ELEM(2, element), n3 = ELMTAB.ELEM(3, element);
        if (!nodeOk(n1) || !nodeOk(n2) || !nodeOk(n3) || !geometryOk) return;
        const double width = GEOTAB.P1(geometry);
        VtfPrismEntry e{ELMTAB.ELEMNO(element), NODTAB.NODNO(n1), NODTAB.NODNO(n2), NODTAB.NODNO(n3), b.nextBargeNode};
        b.prisms.push_back(e);
        const std::array<int, 3> nodes = {n1, n2, n3};
        const std::array<int, 3> users = {e.node1, e.node2, e.node3};
        // A prism is given by one triangle and a width. The first pass stores the triangle under
        // its user node numbers, the second a copy moved by the width along Y under generated
        // numbers.
        for (int lifted = 0; lifted <= 1; ++lifted)
            for (std::size_t k = 0; k < 3; ++k) {
                const int n = nodes[k];
                // With nextBargeNode at 5000 the copies become 5000, 5001 and 5002, and the
                // entry's generated number, taken before the advance by 3, is 5000. bargeFaces()
                // rebuilds the three numbers from that one.
                b.bargeIds.push_back(lifted ? b.nextBargeNode + static_cast<int>(k) : users[k]);
                // Coordinates are stored relative to CGST of structure 2, because the per-step
                // transformation of the barge block adds the structure's position back.
                b.bargeXyz.push_back(NODTAB.X(n) - STRDAT.CGST(1, 2));
                b.bargeXyz.push_back(NODTAB.Y(n) - STRDAT.CGST(2, 2) + (lifted ? width : 0.0));
                b.bargeXyz.push_back(NODTAB.Z(n) - STRDAT.CGST(3, 2));
                if (lifted) {
                    b.ymax = std::max(b.ymax, NODTAB.Y(n) + width);
                    b.ymin = std::min(b.ymin, NODTAB.Y(n) + width);
                } else {
                    b.xmax = std::max(b.xmax, NODTAB.X(n));
                    b.xmin = std::min(b.xmin, NODTAB.X(n));
                }
            }
        b.nextBargeNode += 3;
        // The width of the last prism accepted is what VTFBRG later passes on as the width of the
        // rockers.
        b.lastPrismWidth = width;
        return;
    }
    // The first element of another type after a prism ends the run. Elements met before the first
    // prism leave the list open.
    if (b.lastWasPrism) b.prismsClosed = true;
    b.lastWasPrism = false;
    if (type != model::kTUBE || b.tubesClosed) return;
    const int n1 = ELMTAB.ELEM(1, element), n2 = ELMTAB.ELEM(2, element);
    if (!nodeOk(n1) || !nodeOk(n2) || !geometryOk) return;
    const double diameter = GEOTAB.P1(geometry);
    // Both numberings are kept: the user numbers are what gets written, while the table indices
    // serve to look up coordinates at the end of the launch.
    b.tubes.push_back({ELMTAB.ELEMNO(element), NODTAB.NODNO(n1), NODTAB.NODNO(n2), n1, n2, diameter,
                       GEOTAB.P2(geometry)});
    ++b.tubesThisPass;
    if (tubesSizeTheSea()) {
        PlanExtents e{b.xmax, b.xmin, b.ymax, b.ymin};
        widenByTube(e, n1, n2, diameter);
        b.xmax = e.xmax;
        b.xmin = e.xmin;
        b.ymax = e.ymax;
        b.ymin = e.ymin;
    }
}

// Called at the end of a pass of the element loop. A pass that recorded two or more tubes closes
// the list, so later passes add no duplicates; after a pass with none or one the list stays open.
// The count restarts for each pass.
void VTFEPS() {
    if (VTFBLK.tubesThisPass > 1) VTFBLK.tubesClosed = true;
    VTFBLK.tubesThisPass = 0;
}

// Writes the nodes gathered by VTFCOL and then the rocker parts, so it has to follow the pass that
// recorded the prisms. The faces that use these nodes come at the end, from bargeFaces().
void VTFBRG() {
    if (!resultsOn() || jacketOnly()) return;
    auto& b = VTFBLK;
    const int n = static_cast<int>(b.bargeIds.size());
    if (textForm()) {
        line("*NODES 1");
        line("%WITH_ID");
        for (std::size_t i = 0; i < b.bargeIds.size(); ++i)
            rf::write(IOUNIT.LVTF, "(I6,3F10.4)",
                      {b.bargeIds[i], b.bargeXyz[3 * i], b.bargeXyz[3 * i + 1], b.bargeXyz[3 * i + 2]});
    } else {
        vtfnodes(vtfblock::kBarge, n, b.bargeIds, b.bargeXyz);
    }
    // The node lists have served their purpose once written. The prism entries stay, since the
    // faces are built from them later.
    b.bargeIds = {};
    b.bargeXyz = {};
    // The rockers take the width of the last prism, and their node numbers continue after the
    // generated barge nodes.
    VTFROK(b.lastPrismWidth, b.nextBargeNode, vtfblock::kBargeFaceBase);
}

// ---------------------------------------------------------------- per-step results

void VTFSTP() {
    auto& b = VTFBLK;
    const int step = LCONTC.ISTEP;
    // A step that has been written already, or an earlier one, is skipped, so each step number is
    // written at most once. The test stands before the time is advanced, otherwise a repeated call
    // would add DT(4) twice.
    if (step < 1 || step <= b.steps) return;

    // The time of the state shown; a run that keeps its time adds its steps.
    double time = TSTEP.TIMNOW;
    // With TIMNOW held at 100 and DT(4) at 0.5, successive steps are shown at 100.5, 101.0 and so
    // on.
    if (JOBCOM.IOPT(opt::EQON) == 1) {
        b.timeAdvance += TSTEP.DT(4);
        time += b.timeAdvance;
    }
    // Room for the planned number of steps is taken in one go, or for the current step if that is
    // larger, so the list need not regrow at each step.
    if (b.stepTimes.capacity() < static_cast<std::size_t>(step))
        b.stepTimes.reserve(static_cast<std::size_t>(std::max(step, TSTEP.NSTEPS)));
    // The time of step i is at index i - 1. If step numbers were passed over, the gap is filled
    // with the present time: going from step 3 to step 6 gives steps 4 and 5 the time of step 6.
    b.stepTimes.resize(static_cast<std::size_t>(step), time);
    b.stepTimes.back() = time;

    const int k = resultsPerStep();
    const int nr = k == 1 ? 0 : pinCount();
    const Mat3 mj = structureMatrix(1);
    const Vec3 tj = position(1);
    // Seven is the largest count: jacket, jacket track, barge, three rockers and barge track. With
    // k = 1 the jacket's entry alone is filled and written.
    std::array<Transform, 7> t;
    t[0] = transformOf(vtfblock::kJacket, mj, tj);
    if (k > 1) {
        const Mat3 mb = structureMatrix(2);
        const Vec3 tb = position(2);
        t[1] = transformOf(vtfblock::kJacketTrack, mj, tj);
        t[2] = transformOf(vtfblock::kBarge, mb, tb);
        rockerTransforms(nr, mb, tb, &t[3]);
        // The barge track follows the last rocker, so it is at index 3 without rockers and at 6
        // with three. That makes nr + 4 entries, as resultsPerStep() counts them.
        t[static_cast<std::size_t>(nr + 3)] = transformOf(vtfblock::kBargeTrack, mb, tb);
    }
    const bool text = textForm();
    for (int j = 1; j <= k; ++j) {
        const Transform& x = t[static_cast<std::size_t>(j - 1)];
        // Results are numbered through the whole run: with six per step, step 3 has 13 to 18.
        // outputSteps() recomputes the same numbers, so k must not change once a step is written.
        // VTFROK can raise the pin count and therefore has to come before the first step.
        const int id = (step - 1) * k + j;
        if (!text) {
            vtftransform(x.block, id, x.values);
            continue;
        }
        const int u = IOUNIT.LVTF;
        rf::write(u, "(A,I5)", {"*TRANSFORMATIONRESULT ", id});
        const bool rocker = x.block >= vtfblock::kRocker1 && x.block < vtfblock::kBargeTrack;
        const char digit = static_cast<char>('0' + x.block % 10);
        // The text form writes the block number in two characters, with the digit on the left for
        // a rocker and on the right for the other blocks.
        const char idText[2] = {rocker ? digit : ' ', rocker ? ' ' : digit};
        rf::write(u, "(2A)", {"%ELEMENT_BLOCK_ID #", std::string_view(idText, 2)});
        // Four lines of three values: the matrix columns, then the translation.
        for (std::size_t r = 0; r < 4; ++r)
            rf::write(u, "(3F12.6)", {x.values[3 * r], x.values[3 * r + 1], x.values[3 * r + 2]});
    }
    b.steps = step;
}

// ---------------------------------------------------------------- rocker parts

namespace {

// A rocker part as a prism along Y: an outline of m points in the XZ plane, used once at each
// side. Local nodes 1 to m lie on one side and m + 1 to 2m opposite them in the same order.
struct RockerShape {
    int nodes = 0;  // node count (2 m)
    int faceCount = 0;
    std::array<std::array<float, 2>, 6> xz{};  // nodes 1..m
    const std::array<int, 4>* faces = nullptr;
};

// Corners are local node numbers from 1. A triangle is written as a quad with one corner repeated,
// as in 1, 2, 3, 1. Faces joining the two sides pair an outline edge with its counterpart m
// higher: edge 3-2 with nodes 5 and 6.
constexpr std::array<std::array<int, 4>, 5> kFaces6 = {{{1, 2, 3, 1}, {3, 2, 5, 6}, {1, 2, 5, 4}, {1, 3, 6, 4}, {4, 5, 6, 4}}};
constexpr std::array<std::array<int, 4>, 6> kFaces8 = {
    {{1, 2, 3, 4}, {3, 2, 6, 7}, {1, 2, 6, 5}, {1, 4, 8, 5}, {4, 3, 7, 8}, {5, 6, 7, 8}}};
// A five-point outline needs two faces for each side and five round the edge, nine in all. Here
// the side is split into 1-2-3-4 and the triangle 1-4-5.
constexpr std::array<std::array<int, 4>, 9> kFaces10First = {{{1, 2, 3, 4}, {1, 4, 5, 1}, {3, 2, 7, 8}, {1, 2, 7, 6},
                                                              {1, 5, 10, 6}, {5, 4, 9, 10}, {4, 3, 8, 9}, {6, 7, 8, 9},
                                                              {6, 9, 10, 6}}};
// The same node count, but split into the triangle 1-2-3 and the quad 1-3-4-5, because this
// outline has its points in a different order of corners.
constexpr std::array<std::array<int, 4>, 9> kFaces10Inner = {{{1, 2, 3, 1}, {1, 3, 4, 5}, {3, 2, 7, 8}, {1, 2, 7, 6},
                                                              {1, 5, 10, 6}, {5, 4, 9, 10}, {4, 3, 8, 9}, {6, 7, 8, 6},
                                                              {6, 8, 9, 10}}};
// Six points: each side is cut along 1-4 into two quads, and six faces go round the edge, which
// gives ten.
constexpr std::array<std::array<int, 4>, 10> kFaces12 = {{{1, 2, 3, 4}, {1, 4, 5, 6}, {4, 3, 9, 10}, {2, 3, 9, 8},
                                                          {1, 2, 8, 7}, {1, 6, 12, 7}, {6, 5, 11, 12}, {5, 4, 10, 11},
                                                          {7, 8, 9, 10}, {7, 10, 11, 12}}};

// The outline depends on the rocker's place in the chain and on how its slope compares with the
// next one's. A number in the name is the node count of the part; Last has 6 and Single 8.
enum class ShapeClass { Last, Single, Inner8, First10, Inner10, First12 };

}  // namespace

void VTFROK(double B, int NB, int NF) {
    // Rockers with a positive height are counted, and the stored pin count is raised to match but
    // not lowered. Heights 4, 3, 0 with a stored count of 0 give 2. Since pinCount() reads the
    // stored value, this affects the later steps and the viewer geometry too.
    int present = 0;
    for (int p = 1; p <= 3; ++p)
        if (ROCKER.RPST(1, p) > 0.0) ++present;
    if (TRKDAT.NRPGIV < present) TRKDAT.NRPGIV = present;
    const int nr = pinCount();
    if (nr == 0) return;

    // The shapes are worked out in single precision and widened to double just for writing, so
    // changing the type here can alter the printed digits.
    std::array<float, 3> h{}, w{};
    for (int p = 1; p <= 3; ++p) {
        h[static_cast<std::size_t>(p - 1)] = static_cast<float>(ROCKER.RPST(1, p));
        w[static_cast<std::size_t>(p - 1)] = static_cast<float>(ROCKER.RPST(2, p));
    }
    if (nr < 3) h[2] = w[2] = 0.0f;
    const float trackHeight = static_cast<float>(TRKDAT.TRKHGT);

    // Classes from the last rocker back to the first, with the slopes of each.
    std::array<ShapeClass, 3> cls{};
    std::array<float, 3> qOf{}, qNext{};
    // Declared outside the loop on purpose: a rocker of zero width keeps the slope from the
    // previous turn of the loop instead of dividing by zero.
    float q = 0.0f, qn = 0.0f;
    if (nr == 1) {
        cls[0] = ShapeClass::Single;
    } else {
        cls[static_cast<std::size_t>(nr - 1)] = ShapeClass::Last;
        for (int p = nr - 1; p >= 1; --p) {
            const auto k = static_cast<std::size_t>(p - 1);
            // The slope of a rocker's side is its height over half its width: height 3 and width 6
            // give 1.
            if (w[k] > 0.0f) q = 2.0f * h[k] / w[k];
            if (w[k + 1] > 0.0f) qn = 2.0f * h[k + 1] / w[k + 1];
            qOf[k] = q;
            qNext[k] = qn;
            // Slopes closer than 0.01 count as equal. Height 4 and width 4 give 2, against 1 for a
            // next rocker of height 3 and width 6, so this rocker is steeper and gets the outline
            // with the extra corner.
            const bool steeper = q - qn >= 0.01f;
            if (p == 1)
                cls[k] = steeper ? ShapeClass::First12 : ShapeClass::First10;
            else
                cls[k] = steeper ? ShapeClass::Inner10 : ShapeClass::Inner8;
        }
    }

    const bool text = textForm();
    const float half = static_cast<float>(B) / 2.0f;
    int node = NB, face = NF;
    for (int r = 1; r <= nr; ++r) {
        const auto k = static_cast<std::size_t>(r - 1);
        const float wr = w[k], hr = h[k];
        // Size of the next rocker in the chain, with zeros after the third to stay within the
        // arrays.
        const float wn = k + 1 < 3 ? w[k + 1] : 0.0f, hn = k + 1 < 3 ? h[k + 1] : 0.0f;
        const float qr = qOf[k], qs = qNext[k];
        float a = 0.0f, c = 0.0f;
        // When the next rocker is steeper, its near side crosses this one's side at a distance a
        // before and c above the next pin. Height 4, width 8 (slope 1) followed by height 3, width
        // 3 (slope 2) gives a = 0.5 and c = 1: the next pin is at (2.5, 1) and the crossing at (2,
        // 2). For nearly equal slopes both stay zero and the corner is the next pin itself.
        if (qs - qr >= 0.01f) {
            a = wn * 0.5f * (qs - qr) / (qr + qs);
            c = qs * a;
        }
        // Height of this rocker's side relative to the next pin, at the pin's X. For height 6,
        // width 6 followed by height 2, width 4 it is 2 - 2 * 2 = -2: the next pin is at (1, 4)
        // and the side passes through (1, 2). It is used where this rocker is the steeper one.
        const float e = hn - wn * 0.5f * qr;
        RockerShape s;
        using P = std::array<float, 2>;
        const P o = {0.0f, 0.0f};
        switch (cls[k]) {
        case ShapeClass::Last:
            // A plain triangle: the pin at the origin and the top edge at height hr.
            s = {6, 5, {o, P{-wr / 2, hr}, P{wr / 2, hr}}, kFaces6.data()};
            break;
        case ShapeClass::Single:
            // The side towards -X drops by the track height from the top corner before running to
            // the pin; the First shapes do the same.
            s = {8, 6, {o, P{-wr / 2, hr - trackHeight}, P{-wr / 2, hr}, P{wr / 2, hr}}, kFaces8.data()};
            break;
        case ShapeClass::Inner8:
            // The top edge stops at wr / 2 - wn, where the top of the next rocker begins, so the
            // two parts meet without overlapping.
            s = {8, 6, {o, P{-wr / 2, hr}, P{wr / 2 - wn, hr}, P{(wr - wn) / 2 - a, hr - hn + c}}, kFaces8.data()};
            break;
        case ShapeClass::First10:
            s = {10, 9,
                 {o, P{-wr / 2, hr - trackHeight}, P{-wr / 2, hr}, P{wr / 2 - wn, hr}, P{(wr - wn) / 2 - a, hr - hn + c}},
                 kFaces10First.data()};
            break;
        case ShapeClass::Inner10:
            // The outline goes down to the next pin and on to this rocker's own side, using e,
            // before returning to the pin at the origin.
            s = {10, 9,
                 {o, P{-wr / 2, hr}, P{wr / 2 - wn, hr}, P{(wr - wn) / 2, hr - hn}, P{(wr - wn) / 2, hr - hn + e}},
                 kFaces10Inner.data()};
            break;
        case ShapeClass::First12:
            s = {12, 10,
                 {o, P{-wr / 2, hr - trackHeight}, P{-wr / 2, hr}, P{wr / 2 - wn, hr}, P{(wr - wn) / 2, hr - hn},
                  P{(wr - wn) / 2, hr - hn + e}},
                 kFaces12.data()};
            break;
        }
        const int m = s.nodes / 2;
        std::array<int, 12> ids{};
        std::array<double, 36> xyz{};
        for (int i = 0; i < s.nodes; ++i) {
            const auto u = static_cast<std::size_t>(i);
            // The second half of the nodes repeats the outline, moved by B along Y: with B = 10,
            // nodes 1 to m are at Y = -5 and the rest at +5.
            const auto& p = s.xz[static_cast<std::size_t>(i % m)];
            ids[u] = node + i + 1;
            xyz[3 * u] = static_cast<double>(p[0]);
            xyz[3 * u + 1] = static_cast<double>(i < m ? -half : -half + static_cast<float>(B));
            xyz[3 * u + 2] = static_cast<double>(p[1]);
        }
        std::array<int, 10> faceIds{};
        std::array<int, 40> faceNodes{};
        const auto nf = static_cast<std::size_t>(s.faceCount);
        for (std::size_t f = 0; f < nf; ++f) {
            faceIds[f] = face + static_cast<int>(f) + 1;
            // Corners are stored by column: the first corner of all faces, then the second, and so
            // on. With five faces, the third corner of the second face is at index 1 + 2 * 5 = 11.
            for (std::size_t j = 0; j < 4; ++j) faceNodes[f + j * nf] = node + s.faces[f][j];
        }
        const int block = vtfblock::kRocker1 + r - 1;
        if (text) {
            const int u = IOUNIT.LVTF;
            rf::write(u, "(A,I2)", {"*NODES ", block});
            line("%WITH_ID");
            for (std::size_t i = 0; i < static_cast<std::size_t>(s.nodes); ++i)
                rf::write(u, "(I6,3F10.4)", {ids[i], xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
            rf::write(u, "(A,I2)", {"*ELEMENTS ", block});
            rf::write(u, "(A,I2,A)", {"%NAME  \"ROCKER", r, "\""});
            rf::write(u, "(A,I1)", {"%NODES #", block});
            line("%WITH_ID");
            line("%QUADS");
            for (std::size_t f = 0; f < nf; ++f)
                rf::write(u, "(5I7)", {faceIds[f], faceNodes[f], faceNodes[f + nf], faceNodes[f + 2 * nf],
                                       faceNodes[f + 3 * nf]});
        } else {
            const std::array<int, 10> noSections{};
            vtfnodes(block, s.nodes, ids, xyz);
            vtfelements(5, block, s.faceCount, block, faceIds, std::span<const int>(faceNodes.data(), 4 * nf),
                        noSections, "ROCKER " + std::to_string(r));
        }
        // Node and face numbers run on from one rocker to the next, so no number is used twice
        // among the rockers.
        node += s.nodes;
        face += s.faceCount;
    }
}

// ---------------------------------------------------------------- end of the launch

namespace {

// The element blocks shown: rows of the viewer-geometry table.
constexpr std::array<int, 7> kRow1 = {1, 4, 5, 8, 9, 10, 11};
constexpr std::array<int, 8> kRow2 = {1, 4, 5, 6, 8, 9, 10, 11};
constexpr std::array<int, 9> kRow3 = {1, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::array<int, 3> kRow4 = {4, 10, 11};

// Ties the transformation results to the output steps. The results themselves were written by
// VTFSTP; here each step lists the k result numbers that belong to it.
void outputSteps(int k) {
    const auto& b = VTFBLK;
    const int s = b.steps;
    auto timeOf = [&](int i) { return static_cast<std::size_t>(i) <= b.stepTimes.size() ? b.stepTimes[static_cast<std::size_t>(i - 1)] : 0.0; };
    if (!textForm()) {
        // The binary form is made by a sequence of calls: one with 1 first, one with 2 for each
        // step, and one with 3 last.
        vtfglviewtrans(1, s, 0, k, 0.0, " ");
        for (int i = 1; i <= s; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Increment Nr.:%04d", i);
            vtfglviewtrans(2, s, i, k, timeOf(i), name);
        }
        vtfglviewtrans(3, s, 0, k, 0.0, " ");
        return;
    }
    const int u = IOUNIT.LVTF;
    line("*GLVIEWTRANSFORMATION 1");
    std::string ids;
    for (int i = 1; i <= s; ++i) {
        rf::write(u, "(A,I5)", {"%STEP", i});
        rf::write(u, "(A,I5.5,A)", {"%STEPNAME \"Increment Nr.:", i, "\""});
        ids.clear();
        for (int j = 1; j <= k; ++j) {
            char field[16];
            // Must follow the numbering of VTFSTP: with k = 6, step 2 lists 7 to 12.
            std::snprintf(field, sizeof field, "%s%8d", j == 1 ? "" : ",", (i - 1) * k + j);
            ids += field;
        }
        line(ids);
        rf::write(u, "(A,F10.3)", {"%STEPTIME ", timeOf(i)});
    }
}

// Collects the end nodes of the recorded tubes in order of first use. A node shared by several
// tubes is written once, under its user number and relative to CGST of structure 1.
void jacketNodes() {
    const auto& b = VTFBLK;
    // Marks are kept by table index, which starts at 1, hence the extra place. VTFCOL has already
    // checked that the indices are within the capacity.
    std::vector<char> seen(static_cast<std::size_t>(model::kNodeCapacity) + 1, 0);
    std::vector<int> ids;
    std::vector<double> xyz;
    ids.reserve(2 * b.tubes.size());
    xyz.reserve(6 * b.tubes.size());
    for (const VtfTubeEntry& t : b.tubes)
        for (const auto& [index, user] : {std::pair{t.index1, t.node1}, std::pair{t.index2, t.node2}}) {
            char& mark = seen[static_cast<std::size_t>(index)];
            if (mark) continue;
            mark = 1;
            ids.push_back(user);
            xyz.push_back(NODTAB.X(index) - STRDAT.CGST(1, 1));
            xyz.push_back(NODTAB.Y(index) - STRDAT.CGST(2, 1));
            xyz.push_back(NODTAB.Z(index) - STRDAT.CGST(3, 1));
        }
    if (!textForm()) {
        vtfnodes(vtfblock::kJacket, static_cast<int>(ids.size()), ids, xyz);
        return;
    }
    line("*NODES 4");
    line("%WITH_ID");
    for (std::size_t i = 0; i < ids.size(); ++i)
        rf::write(IOUNIT.LVTF, "(I8,3F10.5)", {ids[i], xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
}

// The text form names the two surfaces as given; the binary form always
// "SSURFACE" and "MUDLINE".
void seaParts(const char* surfaceText = "SSURFACE", const char* bottomText = "MUDLINE") {
    const auto& b = VTFBLK;
    // A copy, so that widening it by the tubes leaves the recorded extents unchanged.
    PlanExtents e{b.xmax, b.xmin, b.ymax, b.ymin};
    // A launch whose barge has no prisms: the sea from the recorded tubes, as with
    // the jacket alone (where the tubes have widened the extents already).
    if (b.prisms.empty() && !tubesSizeTheSea())
        for (const VtfTubeEntry& t : b.tubes) widenByTube(e, t.index1, t.index2, t.diameter);
    // Each half-side is three times the plan's extent, and the rectangle is centred on the origin:
    // X from -20 to 80 gives a sea from -300 to 300.
    const double a = 3.0 * (e.xmax - e.xmin), c = 3.0 * (e.ymax - e.ymin), d = MODCON.WDEPTH;
    // A plan of no extent gives +0 corners, not -0.
    const std::array<double, 4> xs = {a, 0.0 - a, 0.0 - a, a}, ys = {c, c, 0.0 - c, 0.0 - c};
    const bool text = textForm();
    for (int surface = 0; surface <= 1; ++surface) {
        const int block = surface == 0 ? vtfblock::kSeaSurface : vtfblock::kMudline;
        // Nodes 99991 to 99994 belong to the surface and 99995 to 99998 to the bottom. The
        // ready-made element rows further down name the same numbers and have to change with them.
        const int first = surface == 0 ? 99991 : 99995;
        const double z = surface == 0 ? 0.0 : -d;
        std::array<int, 4> ids{};
        std::array<double, 12> xyz{};
        for (std::size_t i = 0; i < 4; ++i) {
            ids[i] = first + static_cast<int>(i);
            xyz[3 * i] = xs[i];
            xyz[3 * i + 1] = ys[i];
            xyz[3 * i + 2] = z;
        }
        if (!text) {
            vtfnodes(block, 4, ids, xyz);
            continue;
        }
        rf::write(IOUNIT.LVTF, "(A,I2)", {"*NODES ", block});
        line("%WITH_ID");
        for (std::size_t i = 0; i < 4; ++i)
            rf::write(IOUNIT.LVTF, "(I5,2X,3F10.4)", {ids[i], xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
    }
    if (!text) {
        const std::array<int, 1> none = {0};
        const std::array<int, 4> surfaceNodes = {99991, 99992, 99993, 99994}, bottomNodes = {99995, 99996, 99997, 99998};
        const std::array<int, 1> surfaceId = {99991}, bottomId = {99992};
        vtfelements(5, vtfblock::kSeaSurface, 1, vtfblock::kSeaSurface, surfaceId, surfaceNodes, none, "SSURFACE");
        vtfelements(5, vtfblock::kMudline, 1, vtfblock::kMudline, bottomId, bottomNodes, none, "MUDLINE");
        return;
    }
    for (const auto& [block, name, row] :
         {std::tuple{10, surfaceText, "  99991   99991   99992   99993   99994"},
          std::tuple{11, bottomText, "  99992   99995   99996   99997   99998"}}) {
        rf::write(IOUNIT.LVTF, "(A,I2)", {"*ELEMENTS ", block});
        line(std::string("%NAME \"") + name + "\"");
        rf::write(IOUNIT.LVTF, "(A,I2)", {"%NODES #", block});
        line("%WITH_ID");
        line("%QUADS");
        line(row);
    }
}

void viewerGeometry() {
    std::span<const int> row = kRow1;
    // The text form prints this string and the binary form passes the row, so both must list the
    // same blocks.
    std::string_view literal = "1,4,5,8,9,10,11";
    // Tested before the pin count, because pins may be given even when the jacket alone is shown.
    if (jacketOnly()) {
        row = kRow4;
        literal = "4,10,11";
    } else if (pinCount() == 2) {
        row = kRow2;
        literal = "1,4,5,6,8,9,10,11";
    } else if (pinCount() == 3) {
        row = kRow3;
        literal = "1,4,5,6,7,8,9,10,11";
    }
    if (!textForm()) {
        vtfglviewgeom(static_cast<int>(row.size()), row, "Jacket Launching with Oskavernim");
        return;
    }
    line("*GLVIEWGEOMETRY 1");
    line(jacketOnly() ? "%NAME \"Jacket Upending with Oskavernim. Launch option\""
                      : "%NAME \"Jacket Launching with Oskavernim\"");
    line("%ELEMENTS");
    line(literal);
}

// Closes each prism with five quads: the given triangle, its moved copy, both with the third
// corner repeated, and three sides joining them.
void bargeFaces() {
    const auto& prisms = VTFBLK.prisms;
    const std::size_t n = prisms.size(), faces = 5 * n;
    std::vector<int> ids(faces), nodes(4 * faces);
    // The faces are ordered by kind, not by prism: first the given triangles of all prisms, then
    // all the copies, then the sides.
    for (std::size_t f = 0; f < 5; ++f)
        for (std::size_t p = 0; p < n; ++p) {
            const VtfPrismEntry& e = prisms[p];
            const int entry = static_cast<int>(5 * p + f + 1);
            const int g1 = e.generated, g2 = g1 + 1, g3 = g1 + 2;
            std::array<int, 4> q{};
            switch (f) {
            case 0: q = {e.node1, e.node2, e.node3, e.node3}; break;
            case 1: q = {g1, g2, g3, g3}; break;
            case 2: q = {e.node1, e.node3, g3, g1}; break;
            case 3: q = {e.node2, e.node3, g3, g2}; break;
            default: q = {e.node2, e.node1, g1, g2}; break;
            }
            // With 4 prisms there are 20 faces; the third kind for the second prism is at 2 * 4 +
            // 1 = 9 and its corners at 9, 29, 49 and 69.
            const std::size_t i = f * n + p;
            // The given triangle keeps the user's element number. The others are numbered from the
            // base by prism, not by position in the list: the third kind of the second prism gets
            // base + 8.
            ids[i] = f == 0 ? e.element : vtfblock::kBargeFaceBase + entry;
            for (std::size_t j = 0; j < 4; ++j) nodes[i + j * faces] = q[j];
        }
    if (!textForm()) {
        const std::vector<int> none(faces, 0);
        vtfelements(5, vtfblock::kBarge, static_cast<int>(faces), vtfblock::kBarge, ids, nodes, none, "BARGE");
        return;
    }
    line("*ELEMENTS    1");
    line("%NAME          \"BARGE\"");
    line("%NODES #1");
    line("%WITH_ID");
    line("%QUADS");
    for (std::size_t i = 0; i < faces; ++i)
        rf::write(IOUNIT.LVTF, "(5I6)",
                  {ids[i], nodes[i], nodes[i + faces], nodes[i + 2 * faces], nodes[i + 3 * faces]});
}

// Pair of doubles compared exactly, for the cross-section lookup.
struct SectionKey {
    double diameter, thickness;
    // Orders by diameter and then thickness, as the map needs. There is no tolerance, so sizes
    // that differ in the last digit become separate sections.
    bool operator<(const SectionKey& o) const {
        return diameter < o.diameter || (diameter == o.diameter && thickness < o.thickness);
    }
};

void jacketBeams() {
    const auto& tubes = VTFBLK.tubes;
    const std::size_t n = tubes.size();
    std::vector<int> section(n), ids(n), nodes(2 * n);
    std::map<SectionKey, int> first;
    const bool text = textForm();
    for (std::size_t j = 0; j < n; ++j) {
        const VtfTubeEntry& t = tubes[j];
        // A section is numbered by the first tube that has it, since emplace leaves an existing
        // entry alone. Tubes of 1.2 x 0.04, 0.8 x 0.02 and 1.2 x 0.04 get sections 1, 2 and 1, so
        // the numbers may have gaps.
        const auto [it, added] = first.emplace(SectionKey{t.diameter, t.thickness}, static_cast<int>(j) + 1);
        section[j] = it->second;
        ids[j] = t.element;
        nodes[j] = t.node1;
        nodes[j + n] = t.node2;
        // A section is written when it first occurs, which puts all of them in the file ahead of
        // the elements that refer to them.
        if (!added) continue;
        if (!text) {
            vtfcrosssection(section[j], t.diameter, t.thickness);
            continue;
        }
        rf::write(IOUNIT.LVTF, "(A,I6.6)", {"*CROSSECTIONS ", section[j]});
        line("%TYPE PIPE");
        rf::write(IOUNIT.LVTF, "(2F10.4)", {t.diameter, t.thickness});
    }
    if (!text) {
        vtfelements(1, vtfblock::kJacket, static_cast<int>(n), vtfblock::kJacket, ids, nodes, section, "JACKET");
        return;
    }
    line("*ELEMENTS    4");
    line("%NAME \"JACKET\"");
    line("%NODES #4");
    line("%WITH_ID");
    for (std::size_t j = 0; j < n; ++j) {
        line("%BEAMS");
        rf::write(IOUNIT.LVTF, "(A,I6.6)", {"%CROSSECTIONS #", section[j]});
        rf::write(IOUNIT.LVTF, "(3I8)", {ids[j], nodes[j], nodes[j + n]});
    }
}

}  // namespace

void VTFLCH() {
    if (!resultsOn()) return;
    // Deck 7 is not read in restart stage 2: its track parts are written here.
    if (JOBCOM.IRSTAG == 2) WRTTRK();
    // Has to be the count used while the steps were written, or the lists would name the wrong
    // results.
    const int k = resultsPerStep();
    outputSteps(k);
    jacketNodes();
    seaParts();
    viewerGeometry();
    // The barge faces refer to nodes already written by VTFBRG, which likewise writes nothing for
    // the jacket alone.
    if (!jacketOnly() && !VTFBLK.prisms.empty()) bargeFaces();
    if (!VTFBLK.tubes.empty()) jacketBeams();
}

void vtfJacketNodes() { jacketNodes(); }
void vtfSeaParts(const char* surfaceText, const char* bottomText) { seaParts(surfaceText, bottomText); }
void vtfJacketBeams() { jacketBeams(); }

}  // namespace osk
