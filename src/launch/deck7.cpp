// Deck 7: sub-decks 7.1 to 7.3, each a section of the reformatted card file whose
// header word (TRAC, RAPR, HNGE, or NONE) gives the layout of its cards; a card
// may stand in any sub-deck and takes its values from that sub-deck's layout.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/deckread.h"
#include "launch/decks.h"
#include "launch/geom3.h"
#include "launch/launchstate.h"
#include "launch/resultsentries.h"
#include "model/cardread.h"
#include "model/launchblocks.h"
#include "model/nodestructures.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

enum Layout { kTrac = 1, kRapr = 2, kHnge = 3, kNone = 4 };
constexpr char kHeaders[] = "TRACRAPRHNGENONE";

// The 44 keywords, in table order.
constexpr char kKeywords[] =
    "BLT1BLT2JLT1JLT2RPN1RPN2RPN3WNCHFRICRELF"
    "RP01RP02RP03RP04RP05RP06RP07RP08RP09RP10RD01RD02"
    "AXISLOCKFREEBLTABLTBJLTAJLTBRPNARPNBRPNC"
    "MRPAMRPBMRPCMRPDMRPEMRPFMRPGMRPHMRPIMRPJRDAERDFJ";
constexpr int kKeywordCount = 44;

// Card-present flags and the cards every launch needs.
constexpr int kPinFlag[3] = {5, 9, 10};
constexpr int kWinchFlag = 6, kFrictionFlag = 7, kRestraintFlag = 8;
constexpr const char* kRequired[7] = {"BLT1", "BLT2", "JLT1", "JLT2", "RPN1", "WNCH", "FRIC"};

const double kDegree = sp(57.29578);

// The values of one card in its sub-deck's layout: reals (RAPR, and the angle of
// HNGE) and integers (TRAC, and the nodes of HNGE).  Values the layout does not
// have are 0.
struct CardValues {
    std::array<double, 6> r{};
    std::array<int, 4> i{};
};

// What the reader keeps between the cards of one call.
struct ReadState {
    // Internal index of the two nodes of each track, 0 for a node not in the model.
    std::array<std::array<int, 2>, 4> node{};
    std::array<bool, 4> resolved{};
};

void blankLines(int n) {
    for (int k = 0; k < n; ++k) rf::writeLine(IOUNIT.LPRINT, "");
}

// An input error of this reader: two empty lines, the text, one error counted.
void inputError(std::string_view text) {
    blankLines(2);
    rf::writeLine(IOUNIT.LPRINT, text);
    ++IOUNIT.NERROR;
}

CardValues readValues(std::string_view card, int layout) {
    CardValues v;
    model::CardDecoder d(card);
    switch (layout) {
        case kTrac:
            v.i[0] = d.integer(11, 15, 2);
            v.i[1] = d.integer(16, 20, 3);
            break;
        case kRapr:
            for (int k = 0; k < 6; ++k) {
                if (d.comma() && k == 5) break;  // the comma form gives five values
                v.r[static_cast<std::size_t>(k)] = d.real(11 + 10 * k, 20 + 10 * k, 0, 2 + k);
            }
            break;
        default:
            v.r[0] = d.real(11, 20, 0, 2);
            for (int k = 0; k < 4; ++k) v.i[static_cast<std::size_t>(k)] = d.integer(21 + 5 * k, 25 + 5 * k, 3 + k);
            break;
    }
    d.finish();
    return v;
}

void echo(std::string_view card, int layout, const CardValues& v) {
    const int lp = IOUNIT.LPRINT;
    const std::string_view head = card.substr(0, 10);
    switch (layout) {
        case kTrac: rf::write(lp, "(5X,A,2I5)", {head, v.i[0], v.i[1]}); break;
        case kRapr: rf::write(lp, "(5X,A,5E15.3)", {head, v.r[0], v.r[1], v.r[2], v.r[3], v.r[4]}); break;
        default: rf::write(lp, "(5X,A,F10.3,4I5)", {head, v.r[0], v.i[0], v.i[1], v.i[2], v.i[3]}); break;
    }
}

// The internal index of a user node number, 0 (reported by NUMLOC) when the
// model has no such node.
int nodeIndex(int user) {
    if (user != 0) {
        const int index = model::firstIndex(model::Table::Node, user);
        if (index != 0) return index;
    }
    int number = user;
    NUMLOC(1, number, 0, 0, 0);
    return 0;
}

void trackCard(int t, const CardValues& v, ReadState& state) {
    auto& d = TRKDAT;
    d.TRKNUM(t, 1) = v.i[0];
    d.TRKNUM(t, 2) = v.i[1];
    const auto k = static_cast<std::size_t>(t - 1);
    state.node[k] = {nodeIndex(v.i[0]), nodeIndex(v.i[1])};
    state.resolved[k] = state.node[k][0] != 0 && state.node[k][1] != 0;
    d.cardGiven(t) = 1;
}

void pinCard(int p, const CardValues& v) {
    auto& d = TRKDAT;
    for (int k = 1; k <= 3; ++k) d.RPNTAB(k, p) = v.r[static_cast<std::size_t>(k - 1)];
    d.NRPGIV = std::max(static_cast<int>(d.NRPGIV), p);
    d.RKUPLM = 0.0;
    for (int q = 1; q <= d.NRPGIV; ++q) d.RKUPLM += d.RPNTAB(3, q) / kDegree;
    d.RKSTOP = 1;
    d.cardGiven(kPinFlag[p - 1]) = 1;
}

void frictionPointCard(const CardValues& v) {
    auto& d = TRKDAT;
    if (d.NMRPT >= kFrictionPoints) {
        inputError(" **** ERROR - MORE THAN 10 FRICTION POINT CARDS - CARD IGNORED");
        return;
    }
    const int p = ++d.NMRPT;
    d.MRPDYN(p) = v.r[0];
    d.MRPSTA(p) = v.r[1];
    for (int k = 1; k <= 3; ++k) d.MRPPOS(k, p) = v.r[static_cast<std::size_t>(k + 1)];
}

void weightCard(const CardValues& v) {
    auto& d = TRKDAT;
    const int first = ++d.rdCards == 2 ? 6 : 1;
    for (int k = 0; k < 5; ++k) d.RDWGT(first + k) = v.r[static_cast<std::size_t>(k)];
}

// The hinge's first pair is the lead barge's (structure 2), its second the
// trailing barge's (structure 3).  A node of a pair that only the other body's
// elements use (or the jacket's) is a slip that would hinge the barges at a
// wrong point: an input error for each such node.  A node no element uses (a
// free hinge point) is its pair's.  True when all four are their pair's.
bool hingeNodesOwn(const CardValues& v, const std::array<int, 4>& nodes) {
    const auto owners = std::make_unique<model::NodeStructures>();
    bool own = true;
    for (std::size_t k = 0; k < 4; ++k) {
        const int s = k < 2 ? 2 : 3;
        const int other = owners->otherOwner(nodes[k], s);
        if (other == 0) continue;
        if (own) blankLines(2);
        rf::writeLine(IOUNIT.LPRINT, " **** ERROR - " + model::foreignNodeText("AXIS CARD", v.i[k], s, other));
        ++IOUNIT.NERROR;
        own = false;
    }
    if (!own)
        rf::writeLine(IOUNIT.LPRINT, "              THE AXIS CARD GIVES THE LEAD BARGE'S PAIR (STRUCTURE 2) FIRST, THEN THE "
                                     "TRAILING BARGE'S (STRUCTURE 3) - CARD IGNORED");
    return own;
}

// The hinge axis: one connection between the lead and the trailing barge.
void axisCard(const CardValues& v) {
    if (RKRDAT.NCONST >= 1 || STRDAT.NSTRUC < 3) {
        inputError(" **** ERROR - ONLY ONE HINGE AXIS ON A MODEL WITH A TRAILING BARGE - CARD IGNORED");
        return;
    }
    std::array<int, 4> nodes{};
    bool resolved = true;
    for (std::size_t k = 0; k < 4; ++k) {
        nodes[k] = nodeIndex(v.i[k]);
        resolved = resolved && nodes[k] != 0;
    }
    if (!resolved) return;  // NUMLOC has reported the node
    if (!hingeNodesOwn(v, nodes)) return;
    auto& d = TRKDAT;
    d.HNGANG = v.r[0] / kDegree;
    const int c = ++RKRDAT.NCONST;
    RKRDAT.connectionTypes(c) = 3;
    const std::array<int, 8> record = {2, nodes[0], nodes[1], 0, 3, nodes[2], nodes[3], 0};
    for (int k = 1; k <= 8; ++k) d.CONREC(k, c) = record[static_cast<std::size_t>(k - 1)];
}

void hingeState(int state) {
    TRKDAT.HNGSTA = state;
    if (RKRDAT.NCONST >= 1) RKRDAT.connectionTypes(RKRDAT.NCONST) = state;
}

void applyCard(int key, const CardValues& v, ReadState& state) {
    auto& d = TRKDAT;
    if (key >= 26 && key <= 29) key -= 25;  // BLTA ... JLTB
    if (key >= 30 && key <= 32) key -= 25;  // RPNA ... RPNC
    if (key >= 33 && key <= 42) key = 11;   // MRPA ... MRPJ
    if (key >= 43) key = 21;                // RDAE, RDFJ
    if (key >= 1 && key <= 4) return trackCard(key, v, state);
    if (key >= 5 && key <= 7) return pinCard(key - 4, v);
    if (key >= 11 && key <= 20) return frictionPointCard(v);
    // A pair of reals and the card's flag.
    auto pair = [&](double& first, double& second, int flag) {
        first = v.r[0];
        second = v.r[1];
        d.cardGiven(flag) = 1;
    };
    switch (key) {
        case 8: pair(d.WNCHF, d.WNCHV, kWinchFlag); break;
        case 9: pair(d.FRCDYN, d.FRCSTA, kFrictionFlag); break;
        case 10: pair(d.RSTRF, d.RSTRM, kRestraintFlag); break;
        case 21:
        case 22: weightCard(v); break;
        case 23: axisCard(v); break;
        case 24: hingeState(3); break;
        default: hingeState(2); break;
    }
}

// The pins sorted by width, widest first; a pin the sort moves, or one with a
// height or width not above 0 or a negative limit angle, is in error.  The order
// and the error flags are kept for the run.
void pinCheck() {
    auto& d = TRKDAT;
    if (!d.pinOrderStarted) {
        for (int p = 1; p <= 3; ++p) d.pinOrder(p) = p;
        d.pinOrderStarted = true;
    }
    for (int pass = 1; pass <= 2; ++pass)
        for (int k = 1; k <= 2; ++k)
            if (d.RPNTAB(2, d.pinOrder(k)) < d.RPNTAB(2, d.pinOrder(k + 1))) std::swap(d.pinOrder(k), d.pinOrder(k + 1));
    for (int p = 1; p <= 3; ++p)
        if (d.RPNTAB(1, p) <= 0.0 || d.RPNTAB(2, p) <= 0.0 || d.RPNTAB(3, p) < 0.0 || d.pinOrder(p) != p)
            d.pinInError(p) = 1;
    int shown[3] = {0, 0, 0};
    bool any = false;
    const int counted = std::clamp(static_cast<int>(d.NRPGIV), 0, 3);
    for (int p = 1; p <= counted; ++p)
        if (d.pinInError(p) != 0) {
            shown[p - 1] = p;
            any = true;
        }
    if (any) MSGIDF(24, shown[0], shown[1], shown[2]);
}

// Reads one sub-deck; false when the deck must end at once (a fatal error).
bool readSubdeck(int number, ReadState& state) {
    const int lp = IOUNIT.LPRINT;
    launch::DeckSection section(70 + number);
    rf::write(lp, "(5X,A,I1)", {"DECK 7.", number});
    rf::writeLine(lp, "     --------");
    int layout = 0;
    FNDKY4(kHeaders, 4, section.word(), layout);
    if (layout == 0) {
        MSGINP(3, wordToInt("TRAC"), wordToInt("RAPR"));
        return false;
    }
    if (layout == kNone) return true;
    while (section.next()) {
        if (number <= 2) {
            JOBCOM.ISTAFL = 1;
            RKRDAT.NCNPT = 1;
        }
        const std::string_view card = section.card();
        const CardValues v = readValues(card, layout);
        echo(card, layout, v);
        int key = 0;
        FNDKY4(kKeywords, kKeywordCount, section.keyword(), key);
        if (key == 0) {
            MSGINP(16, wordToInt(section.keyword().view()));
            const std::string_view head = card.substr(0, 10);
            if (layout == kTrac) rf::write(lp, "(A,A,2I5)", {" ****", head, v.i[0], v.i[1]});
            if (layout == kRapr)
                rf::write(lp, "(A,A,6F10.5)", {" ****", head, v.r[0], v.r[1], v.r[2], v.r[3], v.r[4], v.r[5]});
            return false;
        }
        applyCard(key, v, state);
        if (layout == kRapr && section.last()) pinCheck();
    }
    return true;
}

// Track checks: error flags E(i, j) as the report numbers them.
struct TrackErrors {
    bool e[6][4] = {};
    void set(int i, int j) { e[i - 1][j - 1] = true; }
    bool any() const {
        for (const auto& row : e)
            for (bool f : row)
                if (f) return true;
        return false;
    }
};

using Vec3 = std::array<double, 3>;

Vec3 nodePoint(int index) { return {NODTAB.X(index), NODTAB.Y(index), NODTAB.Z(index)}; }
Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double norm(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Calls f(e) for each element e of the barge (structure 2).
template <class F>
void forEachBargeElement(F&& f) {
    if (STRDAT.NELS(2) <= 0) return;
    const int first = std::max(STRDAT.NELS(1) + 1, 1);
    const int last = std::min(STRDAT.NELS(1) + STRDAT.NELS(2), model::kMaxElements);
    for (int e = first; e <= last; ++e) f(e);
}

// Calls f(node) for each node of each element of the barge of the given type:
// nodes 1-3 in the first three words of an element's record, a fourth (QPPL) in
// the fourth.
template <class F>
void forEachBargeNode(int type, F&& f) {
    forEachBargeElement([&](int e) {
        const int t = std::abs(ELMTAB.ELEM(6, e));
        if (t != type || t < 1 || t > NETYP) return;
        const int nodes = std::clamp(ETYREQ(1, t), 0, 4);
        for (int k = 1; k <= nodes; ++k) {
            const int n = ELMTAB.ELEM(k, e);
            if (n >= 1 && n <= model::kNodeCapacity) f(n);
        }
    });
}

using launch::geom::dot;

// The barge's own axes, along which its deck, its depth, the track height, its
// overhang and the pin's half width are measured: up out of the barge deck, and
// along the tracks towards their first nodes.  The tracks alone cannot tell a
// slope along them from a barge modelled pitched, so the model's axes stand: up
// is the model axis (+X, -X, +Y, -Y, +Z or -Z) nearest the barge pair's unit
// normal wherever the normal lies within 10 degrees of it, as it does for a barge
// modelled upright or turned by quarter turns on tracks sloping less than that;
// a barge modelled turned further from every model axis is measured along the
// normal, its tracks taken as parallel to its deck.  Where the barge's mass lies
// plays no part.  Along is the tracks' unit direction square to up.
// A barge whose up is +Z and whose tracks run along +X is measured along the
// model's X and Z, as it always was.
struct BargeAxes {
    // How far the tracks' normal may lie from a model axis that is still up: 10 degrees.
    static constexpr double kAxisAngle = sp(10.0) * sp(0.01745329);
    int axis = 0;       // the model axis up is, 0 for none
    double sign = 1.0;  // and its sense
    Vec3 up{}, along{};

    BargeAxes() {
        const auto& d = TRKDAT;
        const Vec3 direction = {d.DEBT(1, 1), d.DEBT(1, 2), d.DEBT(1, 3)};
        const Vec3 across = {d.DEBT(2, 1), d.DEBT(2, 2), d.DEBT(2, 3)};
        // The pair's normal, their cross product made a unit vector against rounding.
        up = cross(direction, across);
        const double size = norm(up);
        if (size > 0.0)
            for (double& c : up) c /= size;
        std::size_t k = 0;
        for (std::size_t c = 1; c < 3; ++c)
            if (std::fabs(up[c]) > std::fabs(up[k])) k = c;
        const double off = std::hypot(up[(k + 1) % 3], up[(k + 2) % 3]);
        if (std::atan2(off, std::fabs(up[k])) <= kAxisAngle) {
            axis = static_cast<int>(k) + 1;
            sign = up[k] < 0.0 ? -1.0 : 1.0;
            up = {0.0, 0.0, 0.0};
            up[k] = sign;
        }
        const double slope = dot(direction, up);
        for (std::size_t c = 0; c < 3; ++c) along[c] = direction[c] - slope * up[c];
        const double length = norm(along);
        if (length > 0.0)
            for (double& c : along) c /= length;
    }
    // A model point's coordinate along the tracks and its height above the model's origin.
    double lengthOf(const Vec3& p) const { return dot(along, p); }
    double heightOf(const Vec3& p) const {
        if (axis != 0) return sign * p[static_cast<std::size_t>(axis - 1)];
        return dot(up, p);
    }
    // p moved by a length along the tracks and a height up.  A coordinate that
    // neither moves is left as it stands.
    Vec3 moved(Vec3 p, double length, double height) const {
        for (std::size_t c = 0; c < 3; ++c) {
            const double shift = length * along[c] + height * up[c];
            if (shift != 0.0) p[c] += shift;
        }
        return p;
    }
};

// The checks and the derived geometry; the flags set when a check fails.
TrackErrors trackGeometry(const ReadState& state) {
    TrackErrors err;
    const double tol = MODCON.GRAVTY / sp(98.1);
    std::array<Vec3, 4> dir{};
    std::array<double, 4> len{};
    for (std::size_t t = 0; t < 4; ++t) {
        dir[t] = minus(nodePoint(state.node[t][0]), nodePoint(state.node[t][1]));
        len[t] = norm(dir[t]);
        if (len[t] <= tol) {
            err.set(3, static_cast<int>(t) + 1);
        } else {
            for (double& c : dir[t]) c /= len[t];
        }
    }
    if (err.any()) return err;
    for (int j = 1; j <= 2; ++j) {
        const auto a = static_cast<std::size_t>(2 * j - 2), b = a + 1;
        bool parallel = true;
        for (std::size_t c = 0; c < 3; ++c) parallel = parallel && std::fabs(dir[b][c] - dir[a][c]) < 0.001;
        if (parallel) {
            if (!(std::fabs(len[b] - len[a]) < tol)) err.set(2, j);
        } else {
            err.set(1, j);
        }
    }
    auto& d = TRKDAT;
    d.TRKLB = len[0];
    d.TRKLJ = len[2];
    // Across a pair: the line from its first track's first node to its second
    // track's, less its part along the tracks where their ends are staggered, so
    // that the pair's axes are a rotation and its width is measured square to the
    // tracks.  A coordinate that the stagger does not move is left as it stands.
    std::array<Vec3, 2> across{}, middle{};
    std::array<double, 2> width{};
    for (std::size_t j = 0; j < 2; ++j) {
        const Vec3 first = nodePoint(state.node[2 * j][0]), second = nodePoint(state.node[2 * j + 1][0]);
        const Vec3& along = dir[2 * j];
        across[j] = minus(second, first);
        for (std::size_t c = 0; c < 3; ++c) middle[j][c] = 0.5 * (first[c] + second[c]);
        const double stagger = dot(across[j], along);
        for (std::size_t c = 0; c < 3; ++c) {
            const double part = stagger * along[c];
            if (part != 0.0) across[j][c] -= part;
        }
        width[j] = norm(across[j]);
        if (width[j] <= tol) {
            err.set(5, static_cast<int>(j) + 1);
        } else {
            for (double& c : across[j]) c /= width[j];
        }
    }
    d.TRKWID = width[0];
    if (!(std::fabs(width[0] - width[1]) < tol)) {
        err.set(4, 1);
        return err;
    }
    if (err.any()) return err;
    for (std::size_t j = 0; j < 2; ++j) {
        const Vec3& along = dir[2 * j];
        const Vec3 normal = cross(along, across[j]);
        auto& m = j == 0 ? d.DEBT : d.DEJT;
        for (int c = 1; c <= 3; ++c) {
            const auto k = static_cast<std::size_t>(c - 1);
            m(1, c) = along[k];
            m(2, c) = across[j][k];
            m(3, c) = normal[k];
        }
        const int s = j == 0 ? 2 : 1;
        auto& origin = j == 0 ? d.POBT : d.POJT;
        for (int c = 1; c <= 3; ++c) origin(c) = middle[j][static_cast<std::size_t>(c - 1)] - STRDAT.CGST(c, s);
    }
    return err;
}

void reportTrackErrors(const TrackErrors& err) {
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 4; ++j)
            if (i <= 6 && err.e[i - 1][j - 1]) MSGINP(18, i, j);
}

// The track parts of the results file: node blocks 8 (barge tracks, relative to
// the barge's centre of gravity) and 9 (jacket tracks, relative to the jacket's),
// element blocks 8 (B-TRACK, quadrilaterals) and 9 (J-TRACK, beams).
void writeTrackParts() {
    const auto& d = TRKDAT;
    const BargeAxes axes;
    const Vec3 centre = {STRDAT.CGST(1, 2), STRDAT.CGST(2, 2), STRDAT.CGST(3, 2)};
    std::array<int, 8> bargeIds{};
    std::array<double, 24> bargeXyz{};
    for (int t = 1; t <= 2; ++t) {
        for (int end = 1; end <= 2; ++end) {
            const int index = d.TRKIDX(t, end);
            const Vec3 p = minus(nodePoint(index), centre);
            // The first node half a pin width back along the track, each node's
            // twin the track height below it, on the barge deck.
            const Vec3 raised = end == 1 ? axes.moved(p, -d.PINHW1, 0.0) : p;
            const Vec3 lowered = axes.moved(p, 0.0, -d.TRKHGT);
            const auto r = static_cast<std::size_t>(4 * (t - 1) + end - 1);
            const std::size_t l = r + 2;
            bargeIds[r] = d.TRKNUM(t, end);
            bargeIds[l] = d.TRKNUM(t, end) + 4;
            for (std::size_t c = 0; c < 3; ++c) {
                bargeXyz[3 * r + c] = raised[c];
                bargeXyz[3 * l + c] = lowered[c];
            }
        }
    }
    std::array<int, 4> jacketIds{};
    std::array<double, 12> jacketXyz{};
    for (int t = 3; t <= 4; ++t)
        for (int end = 1; end <= 2; ++end) {
            const int index = d.TRKIDX(t, end);
            const auto k = static_cast<std::size_t>(2 * (t - 3) + end - 1);
            jacketIds[k] = d.TRKNUM(t, end);
            jacketXyz[3 * k] = NODTAB.X(index) - STRDAT.CGST(1, 1);
            jacketXyz[3 * k + 1] = NODTAB.Y(index) - STRDAT.CGST(2, 1);
            jacketXyz[3 * k + 2] = NODTAB.Z(index) - STRDAT.CGST(3, 1);
        }
    // Quadrilaterals (first, second, second + 4, first + 4) and beams (first, second).
    std::array<std::array<int, 4>, 2> quads{};
    std::array<std::array<int, 2>, 2> beams{};
    for (std::size_t t = 0; t < 2; ++t) {
        const int a = d.TRKNUM(static_cast<int>(t) + 1, 1), b = d.TRKNUM(static_cast<int>(t) + 1, 2);
        quads[t] = {a, b, b + 4, a + 4};
        beams[t] = {d.TRKNUM(static_cast<int>(t) + 3, 1), d.TRKNUM(static_cast<int>(t) + 3, 2)};
    }
    const std::array<int, 2> quadIds = {99981, 99982}, beamIds = {99983, 99984};

    if (JOBCOM.IOPT(opt::FORM) == 1) {
        const int u = IOUNIT.LVTF;
        if (!rf::inquire(u).opened) return;
        rf::writeLine(u, "*NODES 8");
        rf::writeLine(u, "%WITH_ID");
        for (std::size_t k = 0; k < 8; ++k)
            rf::write(u, "(I6,3F10.4)", {bargeIds[k], bargeXyz[3 * k], bargeXyz[3 * k + 1], bargeXyz[3 * k + 2]});
        rf::writeLine(u, "*NODES 9");
        rf::writeLine(u, "%WITH_ID");
        for (std::size_t k = 0; k < 4; ++k)
            rf::write(u, "(I6,3F10.4)", {jacketIds[k], jacketXyz[3 * k], jacketXyz[3 * k + 1], jacketXyz[3 * k + 2]});
        rf::writeLine(u, "*ELEMENTS 8");
        rf::writeLine(u, "%NAME \"B-TRACK\"");
        rf::writeLine(u, "%NODES #8");
        rf::writeLine(u, "%WITH_ID");
        rf::writeLine(u, "%QUADS");
        for (std::size_t t = 0; t < 2; ++t)
            rf::write(u, "(5I6)", {quadIds[t], quads[t][0], quads[t][1], quads[t][2], quads[t][3]});
        rf::writeLine(u, "*ELEMENTS 9");
        rf::writeLine(u, "%NAME \"J-TRACK\"");
        rf::writeLine(u, "%NODES #9");
        rf::writeLine(u, "%WITH_ID");
        rf::writeLine(u, "%BEAMS");
        for (std::size_t t = 0; t < 2; ++t) rf::write(u, "(3I6)", {beamIds[t], beams[t][0], beams[t][1]});
        return;
    }
    const LaunchResultsEntries& entries = launchResultsEntries();
    if (entries.nodes != nullptr) {
        entries.nodes(bargeXyz, 8, bargeIds, 8);
        entries.nodes(jacketXyz, 4, jacketIds, 9);
    }
    if (entries.elements != nullptr) {
        // Node lists by columns: node j of element i at i + (j - 1) n.
        std::array<int, 8> quadNodes{};
        std::array<int, 4> beamNodes{};
        for (std::size_t i = 0; i < 2; ++i) {
            for (std::size_t j = 0; j < 4; ++j) quadNodes[i + 2 * j] = quads[i][j];
            for (std::size_t j = 0; j < 2; ++j) beamNodes[i + 2 * j] = beams[i][j];
        }
        const std::array<int, 2> noSections = {0, 0}, beamSections = {99999, 99999};
        entries.elements(quadNodes, 2, 5, 8, quadIds, 8, noSections, "B-TRACK");
        entries.elements(beamNodes, 2, 1, 9, beamIds, 9, beamSections, "J-TRACK");
    }
}

}  // namespace

void WRTTRK() {
    // Only tracks the run that read deck 7 could place (a jacket launched alone has none).
    for (int t = 1; t <= 4; ++t)
        for (int end = 1; end <= 2; ++end)
            if (TRKDAT.TRKIDX(t, end) < 1) return;
    writeTrackParts();
}

// The side of its track plane on which a body's centre of gravity lies, seen along
// the pair's normal: 1 on the side the normal points to, -1 on the other, 0 for a
// body without mass (its centre of gravity is no place of its own) or a centre of
// gravity within rounding of the plane.  origin is the pair's origin less the
// centre of gravity; the rounding is scaled to the pair's size, its track length
// and width.
namespace {
int sideOfTrackPlane(const launch::geom::Vector3& normal, const launch::geom::Vector3& origin, double mass,
                     double trackLength) {
    if (!(mass > 0.0)) return 0;
    const double rounding = sp(1.0e-5) * (trackLength + TRKDAT.TRKWID);
    const double distance = -launch::geom::dot(normal, origin);
    if (std::fabs(distance) <= rounding) return 0;
    return distance > 0.0 ? 1 : -1;
}
}  // namespace

// The track pairs as the jacket starts on the barge (a launch, or a flotation of
// the two combined).  A pair's normal is the direction of its first track (from
// the second node to the first) crossed with the line from the first track to the
// second.  The barge pair's normal must point away from the barge's body (the
// barge's centre of gravity not on its side of the track plane) and up out of the
// barge deck at the barge's start angles.  The start state lays the jacket's
// tracks on the barge's, normal on normal, so the jacket pair's normal must point
// into the jacket: not away from the side of its track plane where the jacket's
// centre of gravity lies.  Both are judged by where the bodies are, in whatever
// axes they were modelled; a jacket pair the other way round would start the
// jacket upside down with its centre of gravity inside the barge.  A body without
// mass, or a centre of gravity within rounding of its own track plane, leaves that
// side undecided: such a barge is judged by its start angles alone.
//
// Each message first says what the judgement saw, then the causes that fit it.
// For the barge, what it saw is where the normal points at the start angles (up
// or down), on which side of the tracks the barge's centre of gravity lies, and
// where the normal points in the barge's model axes.  POS2's angles are named as
// what turned the barge only where they did: where the normal points up in the
// model (or level) and down at the angles, or down in the model and up at them.
// Otherwise the message names the model: upside down, or on its side where the
// model has the normal within 10 degrees of level (whatever the cards, its tracks
// then face sideways there).
// - down, towards the centre of gravity (below the tracks, as every barge's is):
//   the cards are the wrong way round; the message names each track's first node
//   and where it lies, so that the user sees which end the cards call the stern;
// - up, towards the centre of gravity (above the tracks): a mass of the jacket
//   given on the barge, or a barge upside down with its cards the wrong way round,
//   turned over by POS2's angles where the model has the normal down, else
//   modelled upside down or on its side;
// - down, away from the centre of gravity (above the tracks): the barge stands
//   upside down.  Where the model has the normal up (or level), POS2's angles
//   turned it over and the cards are right; where the model has it a little below
//   level, the barge is modelled on its side and the angles do not stand it up,
//   its cards right (exchanged, they would still face sideways): the message
//   names the roll and pitch that do; where the model
//   has it down too, the barge is modelled upside down, or its cards are the wrong
//   way round and a mass of the jacket is on it;
// - down, without a side: turned over by the angles where the model has the
//   normal up (or level), on its side where the model has it so (the angles that
//   stand it up as its cards are, or its cards the wrong way round and the angles
//   that stand it up once they are put right), else the wrong-way message
//   (nothing tells its cards from its model).
// A body whose centre of gravity lies on the other body's side of its tracks
// has either its pair the wrong way round or a mass on it that belongs to the
// other (the barge's ballast given on the jacket's structure): the message gives
// the centre of gravity and both causes.
namespace {
// A normal within 10 degrees of level in the barge's model points neither up nor
// down there: the barge is modelled on its side.
const double kLevelNormal = sp(0.1736482);

// F10.3 where the figure fits, else in exponent form, so that a far-off point is
// still printed in figures.  The limits are those of the field itself (ten
// columns, three decimals, rounded), not figures of the program's.
const char* figureFormat(double v) {
    return v > -99999.9995 && v < 999999.9995 ? "F10.3" : "1P,E10.3,0P";
}

// A line of a point (x, y, z) in model axes, between two texts.
void pointLine(const std::string& before, double x, double y, double z, const char* after) {
    const std::array<double, 3> p = {x, y, z};
    std::string format = "(A";
    for (std::size_t c = 0; c < 3; ++c) format += std::string(c == 0 ? "," : ",A,") + figureFormat(p[c]);
    format += ",A)";
    rf::write(IOUNIT.LPRINT, format, {before, x, ",", y, ",", z, after});
}

// A line of the centre of gravity of structure s in its model axes, between two texts.
void centreLine(const char* before, int s, const char* after) {
    pointLine(before, STRDAT.CGST(1, s), STRDAT.CGST(2, s), STRDAT.CGST(3, s), after);
}

// A line of POS2's roll and pitch in degrees, between three texts.
void anglesLine(const char* before, const char* between, const char* after) {
    rf::write(IOUNIT.LPRINT, "(A,F9.3,A,F9.3,A)",
              {before, STRDAT.POSN(4, 2) * kDegree, between, STRDAT.POSN(5, 2) * kDegree, after});
}

// The line of the barge's centre of gravity that tells its cards are right.
void keepCardsLine() {
    centreLine("              THEIR NORMAL POINTS AWAY FROM THE BARGE'S CENTRE OF GRAVITY (", 2, "): KEEP THE TRACK CARDS");
}

// What the wrong way round is seen by: each barge track's first node, by the
// user's number, and where it lies in the barge's model axes.
void bargeWrongWayRound() {
    inputError(" **** ERROR - BARGE TRACKS BLT1 AND BLT2 ARE THE WRONG WAY ROUND: THEIR NORMAL POINTS DOWN INTO THE BARGE");
    for (int t = 1; t <= 2; ++t) {
        const int n = TRKDAT.TRKIDX(t, 1);
        pointLine("              BLT" + std::to_string(t) + "'S FIRST NODE " + std::to_string(TRKDAT.TRKNUM(t, 1)) +
                      " LIES AT (",
                  NODTAB.X(n), NODTAB.Y(n), NODTAB.Z(n), ") IN THE BARGE'S MODEL AXES");
    }
    rf::writeLine(IOUNIT.LPRINT, "              LOOKING FROM THE SECOND NODES OF THE TRACKS TO THEIR FIRST WITH THE BARGE "
                                 "DECK BELOW, BLT2 MUST LIE ON THE LEFT OF BLT1");
    rf::writeLine(IOUNIT.LPRINT, "              EITHER THE CARDS ARE EXCHANGED OR EACH TRACK IS GIVEN BOW FIRST: "
                                 "A BARGE TRACK'S FIRST NODE IS ITS STERN END");
}

// The barge turned over by POS2's angles, its normal up (or level) in its model.
void bargeTurnedOver() {
    inputError(" **** ERROR - THE BARGE STANDS UPSIDE DOWN: ITS TRACKS BLT1 AND BLT2 FACE DOWN INTO THE SEA AT POS2'S ANGLES");
    anglesLine("              POS2'S ROLL", " AND PITCH", " (DEGREES) TURN IT OVER: GIVE THE ANGLES THAT STAND ITS DECK UP");
}

// The roll and pitch (degrees) at which a normal given in the barge's model axes
// points straight up.  A model vector's global Z is -sin(pitch) n1 + cos(pitch)
// (sin(roll) n2 + cos(roll) n3), whatever the yaw: the roll turns (n2, n3) onto
// Z, the pitch then the rest of n1 away.  Half a turn more of roll and the pitch
// from the other side do the same; the pair that turns less is named (roll 0 and
// pitch -95 rather than roll 180 and pitch -85 for a barge modelled turned 95
// degrees about its Y axis).
std::array<double, 2> standingAngles(const launch::geom::Vector3& n) {
    const double roll = std::atan2(n[1], n[2]) * kDegree, pitch = std::atan2(-n[0], std::hypot(n[1], n[2])) * kDegree;
    const double otherRoll = roll > 0.0 ? roll - 180.0 : roll + 180.0;
    const double otherPitch = pitch > 0.0 ? 180.0 - pitch : -180.0 - pitch;
    if (std::fabs(otherRoll) + std::fabs(otherPitch) < std::fabs(roll) + std::fabs(pitch)) return {otherRoll, otherPitch};
    return {roll, pitch};
}

// A line of the roll and pitch that stand the barge's deck up, the tracks' normal
// as given, between two texts.
void standingLine(const char* before, const launch::geom::Vector3& normal, const char* after) {
    // Rounded to the printed thousandth, a pitch of -0.0002 prints as 0.000, not -0.000.
    const auto printed = [](double v) { return std::round(v * 1000.0) / 1000.0 + 0.0; };
    const std::array<double, 2> a = standingAngles(normal);
    rf::write(IOUNIT.LPRINT, "(A,F9.3,A,F9.3,A)", {before, printed(a[0]), " AND PITCH", printed(a[1]), after});
}

// The barge modelled on its side, its normal a little below level there and
// down at POS2's angles: the angles turned nothing over.  The message names the
// roll and pitch that point the normal up.  Where nothing tells which side of
// the tracks the barge lies (a barge of tracks alone, without mass, or a centre
// of gravity in their plane), the cards may as well be the wrong way round: the
// normal then points the other way, and the message names the angles that stand
// that one up.
void bargeOnItsSide(int side, const launch::geom::Vector3& normal) {
    using launch::geom::scale;
    inputError(" **** ERROR - BARGE TRACKS BLT1 AND BLT2 FACE DOWN INTO THE SEA AT POS2'S ANGLES AND SIDEWAYS IN THE "
               "BARGE'S MODEL AXES");
    if (side < 0) {
        keepCardsLine();
        anglesLine("              THE BARGE IS MODELLED ON ITS SIDE AND POS2'S ROLL", " AND PITCH",
                   " (DEGREES) DO NOT STAND ITS DECK UP");
        standingLine("              POS2'S ROLL", normal, " (DEGREES) STAND IT UP");
        return;
    }
    if (STRDAT.SMASS(2) > 0.0)
        centreLine("              THE BARGE'S CENTRE OF GRAVITY (", 2,
                   ") LIES IN THE PLANE OF ITS TRACKS: NOTHING TELLS WHICH WAY ROUND THEY ARE");
    else
        rf::writeLine(IOUNIT.LPRINT, "              THE BARGE HAS NO MASS, ITS TRACKS ALONE: NOTHING TELLS WHICH WAY ROUND "
                                     "THEY ARE");
    anglesLine("              EITHER THE BARGE IS MODELLED ON ITS SIDE AND POS2'S ROLL", " AND PITCH",
               " (DEGREES) DO NOT STAND ITS DECK UP");
    standingLine("              POS2'S ROLL", normal, " (DEGREES) STAND IT UP");
    rf::writeLine(IOUNIT.LPRINT, "              OR BLT1 AND BLT2 ARE THE WRONG WAY ROUND: THE CARDS EXCHANGED OR EACH TRACK "
                                 "GIVEN BOW FIRST");
    standingLine("              PUT THEM RIGHT AND GIVE POS2 ROLL", scale(-1.0, normal), " (DEGREES)");
}

// Facing down at POS2's angles and in the model (more than 10 degrees below level
// there), away from a centre of gravity above them.
void bargeModelledUpsideDown() {
    inputError(" **** ERROR - BARGE TRACKS BLT1 AND BLT2 FACE DOWN INTO THE SEA AT POS2'S ANGLES AND DOWN IN THE "
               "BARGE'S MODEL AXES");
    centreLine("              AWAY FROM THE BARGE'S CENTRE OF GRAVITY (", 2, "), WHICH LIES ABOVE THEM");
    anglesLine("              EITHER THE BARGE IS MODELLED UPSIDE DOWN AND POS2'S ROLL", " AND PITCH", " DO NOT TURN IT BACK");
    rf::writeLine(IOUNIT.LPRINT, "              OR BLT1 AND BLT2 ARE THE WRONG WAY ROUND AND A MASS GIVEN ON THE BARGE'S "
                                 "STRUCTURE 2 BELONGS TO THE JACKET");
}

// The barge's centre of gravity above its tracks, which face up at it at POS2's
// angles.  Were the cards the wrong way round, the barge would stand upside down:
// turned over by the angles where the model has the normal down, else modelled so
// (on its side where the model has the normal within 10 degrees of level, with
// the angles that stand it up once its cards are put right).
void bargeFacesItsCentre(bool turnedByAngles, bool onItsSide, const launch::geom::Vector3& normal) {
    const int lp = IOUNIT.LPRINT;
    blankLines(2);
    centreLine(" **** ERROR - BARGE TRACKS BLT1 AND BLT2 FACE THE BARGE'S CENTRE OF GRAVITY (", 2, ")");
    ++IOUNIT.NERROR;
    rf::writeLine(lp, "              WHICH LIES ABOVE THEM AT POS2'S ANGLES, ON THE SIDE THEIR NORMAL POINTS TO");
    rf::writeLine(lp, "              EITHER A MASS GIVEN ON THE BARGE'S STRUCTURE 2 BELONGS TO THE JACKET "
                      "(A BARGE'S OWN LIES BELOW ITS TRACKS)");
    if (turnedByAngles)
        anglesLine("              OR POS2'S ROLL", " AND PITCH",
                   " (DEGREES) TURN THE BARGE OVER AND BLT1 AND BLT2 ARE THE WRONG WAY ROUND");
    else if (onItsSide) {
        rf::writeLine(lp, "              OR THE BARGE IS MODELLED ON ITS SIDE AND BLT1 AND BLT2 ARE THE WRONG WAY ROUND");
        standingLine("              PUT THEM RIGHT AND GIVE POS2 ROLL", launch::geom::scale(-1.0, normal), " (DEGREES)");
    }
    else
        rf::writeLine(lp, "              OR THE BARGE IS MODELLED UPSIDE DOWN AND BLT1 AND BLT2 ARE THE WRONG WAY ROUND");
}
}  // namespace

void checkTrackOrder() {
    using namespace launch::geom;
    const auto& d = TRKDAT;
    for (int t = 1; t <= 4; ++t)
        for (int end = 1; end <= 2; ++end)
            if (d.TRKIDX(t, end) < 1) return;  // no track geometry to judge
    const int lp = IOUNIT.LPRINT;
    const Vector3 bargeNormal = row(d.DEBT, 3), jacketNormal = row(d.DEJT, 3);
    const Vector3 bargeTracks = column([&](int i) { return d.POBT(i); });
    const Vector3 jacketTracks = column([&](int i) { return d.POJT(i); });
    const Mat3 bargeToGlobal = transpose(rotmat(STRDAT.POSN(4, 2), STRDAT.POSN(5, 2), STRDAT.POSN(6, 2)));
    const bool down = times(bargeToGlobal, bargeNormal)[2] < 0.0;
    const int bargeSide = sideOfTrackPlane(bargeNormal, bargeTracks, STRDAT.SMASS(2), d.TRKLB);
    // The normal's Z in the barge's model axes: up (or level), down, or on its side.
    const double modelZ = bargeNormal[2];
    const bool onItsSide = std::fabs(modelZ) <= kLevelNormal;
    if (!down) {
        if (bargeSide > 0) bargeFacesItsCentre(modelZ < 0.0, onItsSide, bargeNormal);
    } else if (bargeSide > 0 || (bargeSide == 0 && modelZ < -kLevelNormal)) {
        bargeWrongWayRound();
    } else if (modelZ >= 0.0) {
        bargeTurnedOver();
        if (bargeSide < 0) keepCardsLine();
    } else if (onItsSide) {
        bargeOnItsSide(bargeSide, bargeNormal);
    } else {
        bargeModelledUpsideDown();
    }
    if (sideOfTrackPlane(jacketNormal, jacketTracks, STRDAT.SMASS(1), d.TRKLJ) < 0) {
        blankLines(2);
        centreLine(" **** ERROR - JACKET TRACKS JLT1 AND JLT2 FACE AWAY FROM THE JACKET'S CENTRE OF GRAVITY (", 1, ")");
        ++IOUNIT.NERROR;
        rf::writeLine(lp, "              EITHER JLT1 AND JLT2 ARE THE WRONG WAY ROUND: LOOKING FROM THE SECOND NODES OF THE "
                          "TRACKS TO THEIR FIRST");
        rf::writeLine(lp, "              WITH THE JACKET ABOVE, JLT2 MUST LIE ON THE LEFT OF JLT1 (THE CARDS ARE EXCHANGED, OR "
                          "EACH TRACK'S FIRST");
        rf::writeLine(lp, "              NODE IS NOT AT THE END THAT LEAVES THE BARGE FIRST)");
        rf::writeLine(lp, "              OR A MASS GIVEN ON THE JACKET'S STRUCTURE 1 THAT BELONGS TO THE BARGE (ITS BALLAST) PUTS "
                          "IT ON THE BARGE'S SIDE");
    }
}

void RC7() {
    auto& d = TRKDAT;
    if (JOBCOM.IRSTAG == 0 || JOBCOM.IRSTAG == 1) PAGHDR();
    JOBCOM.ISTAFL = 0;
    LCONTC.stateFromFile = 0;
    RKRDAT.NCNPT = 0;
    d.NMRPT = 0;
    JOBCOM.NROLL = 0;
    TSTEP.NWINCH = 0;
    d.cardGiven.fill(0);
    d.rdCards = 0;
    d.RPNTAB.fill(0.0);
    LCONTC.REACTF.fill(0.0);
    d.RSTRF = 1000.0;
    d.RSTRM = 100000.0;
    d.HNGANG = MODCON.PI;
    RKRDAT.NCONST = 0;
    d.HNGSTA = 0;

    ReadState state;
    for (int number = 1; number <= 3; ++number)
        if (!readSubdeck(number, state)) return;

    if (RKRDAT.NCNPT == 0) return;
    bool missing = false;
    const std::array<int, 7> flags = {1, 2, 3, 4, kPinFlag[0], kWinchFlag, kFrictionFlag};
    for (std::size_t k = 0; k < flags.size(); ++k)
        if (d.cardGiven(flags[k]) == 0) {
            MSGINP(17, wordToInt(kRequired[k]));
            missing = true;
        }
    if (missing) return;
    // A track node not in the model has been reported; nothing is derived from it.
    for (bool resolved : state.resolved)
        if (!resolved) return;

    const TrackErrors err = trackGeometry(state);
    if (err.any()) {
        reportTrackErrors(err);
        return;
    }
    for (int t = 1; t <= 4; ++t)
        for (int end = 1; end <= 2; ++end)
            d.TRKIDX(t, end) = state.node[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(end - 1)];
    BRGEXT();
    if (JOBCOM.IOPT(opt::VTFF) == 1) writeTrackParts();
}

void BRGEXT() {
    auto& d = TRKDAT;
    // The deck's extents over the barge's prisms along its own axes, each from the
    // model's origin: the farthest along the tracks, the highest and the lowest.
    const BargeAxes axes;
    double xmax = 0.0, zmax = 0.0, zmin = 0.0;
    forEachBargeNode(model::kPRIS, [&](int n) {
        const Vec3 p = nodePoint(n);
        xmax = std::max(xmax, axes.lengthOf(p));
        const double z = axes.heightOf(p);
        zmax = std::max(zmax, z);
        zmin = std::min(zmin, z);
    });
    for (int t = 1; t <= 2; ++t) {
        const int n = d.TRKIDX(t, 1);
        if (n < 1 || n > model::kNodeCapacity) continue;  // an unresolved track leaves its point alone
        d.BTPNT(1, t) = NODTAB.X(n);
        d.BTPNT(2, t) = NODTAB.Y(n);
        d.BTPNT(3, t) = NODTAB.Z(n);
    }
    // The track line's height at the pair's reference point, the midpoint of the
    // first nodes, over which the pin stands: with their ends staggered along
    // tracks that slope, track 1's first node stands higher or lower than that.
    const Vec3 track = {d.BTPNT(1, 1), d.BTPNT(2, 1), d.BTPNT(3, 1)};
    Vec3 stern{};
    for (int c = 1; c <= 3; ++c) stern[static_cast<std::size_t>(c - 1)] = 0.5 * (d.BTPNT(c, 1) + d.BTPNT(c, 2));
    d.TRKHGT = axes.heightOf(stern) - zmax;
    d.PINHW1 = 0.5 * d.RPNTAB(2, 1);
    TSTEP.BRGDPT = zmax - zmin;
    for (int c = 1; c <= 3; ++c) TSTEP.POBT0(c) = d.POBT(c);
    d.TRKOVH = std::max(0.0, axes.lengthOf(track) - xmax);
}

// A barge of tracks only (structure 2 without elements) has no body and no mass:
// a launch whose jacket starts carried on it has nothing to move the barge and
// would hold the jacket where it starts.  Unless the jacket is launched alone
// (option STR1), the launch analysis refuses it as an input error.  A continued
// launch whose jacket has left the barge, or that took the jacket alone, starts
// with the jacket off it.
void checkBargeBody() {
    if (JOBCOM.IPROG != 1 || RKRDAT.NCNPT == 0 || JOBCOM.IOPT(opt::STR1) == 1) return;
    if (STRDAT.NELS(2) > 0) return;
    inputError(" **** ERROR - THE LAUNCH STANDS ON A BARGE OF TRACKS ONLY: STRUCTURE 2 HAS NO ELEMENTS");
    rf::writeLine(IOUNIT.LPRINT,
                  "              GIVE THE BARGE ITS ELEMENTS AND MASS, OR OPTION STR1 TO LAUNCH THE JACKET ALONE");
}

}  // namespace osk
