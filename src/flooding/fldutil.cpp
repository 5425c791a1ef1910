#include "flooding/fldutil.h"

#include <algorithm>
#include <cmath>

#include "flooding/fldtables.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/kernels/vecmat.h"
#include "model/modmsg.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk::flood {

namespace {

// A cut of zero is 0, whatever sign the arithmetic left on it (an eccentricity of 0
// turned about, a projection of zero offsets): the reports print it as 0.00.
double unsignedZero(double v) { return v == 0.0 ? 0.0 : v; }

}  // namespace

bool flotationRun() { return JOBCOM.IPROG == 2 || (JOBCOM.IPROG == 3 && JOBCOM.IOPT(opt::FLTE) != 0); }

void modelPosition(int node, double (&x)[3]) {
    if (node >= 1 && node <= MODCON.NNODE) {
        x[0] = NODTAB.X(node);
        x[1] = NODTAB.Y(node);
        x[2] = NODTAB.Z(node);
    } else {
        x[0] = x[1] = x[2] = 0.0;
    }
}

namespace {

// The stretch between nodes n1 and n2 of geometry geo; e the element they make,
// whose eccentricity data are looked up, or 0 for a member without an element.
void floodedStretch(int e, int n1, int n2, int geo, bool structureOne, EndValues values, FloodedStretch& stretch) {
    FloodedStretch& f = stretch;
    f = FloodedStretch{};
    const bool haveElement = e >= 1 && e <= model::kMaxElements;
    const bool haveGeometry = geo >= 1 && geo <= MODCON.NGEOM;
    modelPosition(n1, f.node1);
    modelPosition(n2, f.node2);
    VCOPY(f.x1, f.node1, 3);
    VCOPY(f.x2, f.node2, 3);
    double d[3];
    VSUB(d, f.x2, f.x1, 3);
    VNORM(d, f.length, 3);
    const bool eccentric = (JOBCOM.IECCNT & 1) != 0;
    const bool converted = (JOBCOM.LFEMOD & 1) != 0;
    // The eccentric ends (the nodes for an element without eccentricity data) and
    // the axial eccentricities.
    double ends[6] = {f.node1[0], f.node1[1], f.node1[2], f.node2[0], f.node2[1], f.node2[2]};
    double ecc1 = 0.0, ecc2 = 0.0;
    const bool lookedUp = eccentric && haveElement && structureOne;
    bool own = false;
    if (lookedUp) {
        int flag = 0;
        ELAXES(n1, n2, 1, 2, e, flag, ends[0], ends[1], ends[2], ends[3], ends[4], ends[5]);
        ecc1 = ECCWRK(1);
        ecc2 = ECCWRK(2);
        // An imported element with an entry of the eccentricity table.
        own = e <= STRDAT.importedElements && flag == 0;
    }
    // In a converted model the end values of a flooded member's element, which has
    // no eccentricities of its own, are the offsets of the tube it lies on.
    const bool offsetsAsEndValues = values != EndValues::tubeCuts && converted && !own;
    const double nodal = f.length;
    if (eccentric && !offsetsAsEndValues) {
        if (nodal - ecc1 + ecc2 > 0.0) {
            f.length = nodal - ecc1 + ecc2;
            if (lookedUp) {
                f.eccentricEnds = true;
                f.cut1 = unsignedZero(ecc1);
                f.cut2 = unsignedZero(converted ? -ecc2 : ecc2);
                for (int i = 0; i < 3; ++i) {
                    f.x1[i] = ends[i];
                    f.x2[i] = ends[3 + i];
                }
            }
        }
        return;
    }
    if (values == EndValues::valveData || !haveGeometry) return;
    const double a1 = GEOTAB.P(4, geo), a2 = GEOTAB.P(5, geo);
    if (!(nodal - a1 - a2 > 0.0)) return;
    if (nodal > 0.0) {
        VAXPY(a1 / nodal, f.x1, d, 3);
        VAXPY(-a2 / nodal, f.x2, d, 3);
    }
    f.length = nodal - (a1 + a2);
    f.cut1 = unsignedZero(a1);
    f.cut2 = unsignedZero(a2);
    f.cut = true;
}

}  // namespace

void floodedStretch(int e, bool structureOne, EndValues values, FloodedStretch& stretch) {
    const bool haveElement = e >= 1 && e <= model::kMaxElements;
    const int n1 = haveElement ? ELMTAB.ELEM(1, e) : 0, n2 = haveElement ? ELMTAB.ELEM(2, e) : 0;
    const int geo = haveElement ? ELMTAB.ELEM(5, e) : 0;
    floodedStretch(haveElement ? e : 0, n1, n2, geo, structureOne, values, stretch);
}

double memberVolume(int type, int n1, int n2, int geo) {
    FloodedStretch stretch;
    floodedStretch(0, n1, n2, geo, true, type == 0 ? EndValues::memberCuts : EndValues::valveData, stretch);
    const bool haveGeometry = geo >= 1 && geo <= MODCON.NGEOM;
    const double din = haveGeometry ? std::max(0.0, GEOTAB.P(1, geo) - 2.0 * GEOTAB.P(2, geo)) : 0.0;
    return MODCON.PI / 4.0 * din * din * stretch.length;
}

void valveWallPoint(int node, const double (&x1)[3], const double (&x2)[3], double din, int label, int valve,
                    std::string_view name, double (&point)[3]) {
    double p[3], axis[3], r[9], local[3];
    modelPosition(node, p);
    VSUBI(p, x1, 3);
    VSUB(axis, x2, x1, 3);
    MEMDCM(axis, r);
    MATVEC(r, p, local, 3);
    const double radius = din / 2.0;
    const double radial = std::hypot(local[1], local[2]);
    const double radtol = FLDCON(1);
    if (radtol > 0.0 && radius > 0.0) {
        const double drn = std::fabs(radial / radius - 1.0);
        if (drn > radtol) MODMSG(0, 13, label, valve, model::userNode(node), drn, name);
    }
    double w[3] = {0.0, local[1], local[2]};
    if (radial < sp(1.0E-10)) {
        w[1] = 0.0;
        w[2] = -1.0;
    }
    UNITV(w);
    VSCAL(radius, w, 3);
    w[0] = local[0];
    double rt[9], global[3];
    MTRAN(rt, r, 3);
    MATVEC(rt, w, global, 3);
    VADD(point, x1, global, 3);
}

namespace {

// Where p lies against a tube: along its axis from node 1 and its distance from the
// axis.  False for a tube of no length.
struct TubePlace {
    double along = 0.0, radial = 0.0, length = 0.0;
};
bool placeOn(const ChainTube& tube, const double (&p)[3], TubePlace& place) {
    double axis[3], d[3];
    VSUB(axis, tube.x2, tube.x1, 3);
    VNORM(axis, place.length, 3);
    if (!(place.length > 0.0)) return false;
    VSCAL(1.0 / place.length, axis, 3);
    VSUB(d, p, tube.x1, 3);
    VDOT(d, axis, place.along, 3);
    VAXPY(-place.along, d, axis, 3);
    VNORM(d, place.radial, 3);
    return true;
}

double beyond(const TubePlace& place) { return std::max({-place.along, place.along - place.length, 0.0}); }

// Where p lies against each tube of a chain: the tube whose wall lies nearest of
// all, the one whose wall lies nearest of those p lies along (between the ends,
// or beyond one by no more than the inner radius, as a node in an end plate; -1
// when none), whether p lies within a tube (along it and inside its outer
// surface), and how far it lies beyond the ends of the nearest of all.
struct ChainPlace {
    int nearest = -1, nearestAlong = -1;
    bool within = false;
    double beyond = 0.0;
};
ChainPlace placeOnChain(std::span<const ChainTube> tubes, const double (&p)[3]) {
    ChainPlace c;
    double best = 0.0, bestAlong = 0.0;
    for (std::size_t i = 0; i < tubes.size(); ++i) {
        TubePlace place;
        if (!placeOn(tubes[i], p, place)) continue;
        const double inner = tubes[i].din / 2.0, outer = std::max(inner, tubes[i].dout / 2.0);
        const double out = beyond(place);
        // Across the wall between the ends, from its end face beyond them.
        const double distance = std::hypot(out, std::max({inner - place.radial, place.radial - outer, 0.0}));
        const bool along = out <= inner;
        c.within = c.within || (along && place.radial <= outer);
        if (c.nearest < 0 || distance < best) {
            c.nearest = static_cast<int>(i);
            best = distance;
            c.beyond = out;
        }
        if (along && (c.nearestAlong < 0 || distance < bestAlong)) {
            c.nearestAlong = static_cast<int>(i);
            bestAlong = distance;
        }
    }
    return c;
}

}  // namespace

int nearestTube(std::span<const ChainTube> tubes, const double (&p)[3]) {
    const ChainPlace c = placeOnChain(tubes, p);
    return std::max(c.nearestAlong >= 0 ? c.nearestAlong : c.nearest, 0);
}

double beyondChain(std::span<const ChainTube> tubes, const double (&p)[3]) {
    const ChainPlace c = placeOnChain(tubes, p);
    if (c.within || c.nearest < 0) return 0.0;
    return c.beyond > tubes[static_cast<std::size_t>(c.nearest)].din / 2.0 ? c.beyond : 0.0;
}

void chainWallPoint(int node, std::span<const ChainTube> chain, int label, int valve, std::string_view name,
                    double (&point)[3]) {
    double p[3];
    modelPosition(node, p);
    const ChainTube& tube = chain[static_cast<std::size_t>(nearestTube(chain, p))];
    valveWallPoint(node, tube.x1, tube.x2, tube.din, label, valve, name, point);
}

void pipeEndsAtValves(int k) {
    // ICFPAR v is the valve's pipe node, CFCOOR points v and v + 1 its wall point and pipe end.
    for (const int v : {3, 5}) {
        if (ICFPAR(v, k) != 0) continue;
        for (int i = 1; i <= 3; ++i) cfcoor(i, v + 1, k) = cfcoor(i, v, k);
    }
}

void floodedStretch(int type, int e, FloodedStretch& stretch) {
    floodedStretch(e, true, type == 0 ? EndValues::memberCuts : EndValues::valveData, stretch);
}

}  // namespace osk::flood
