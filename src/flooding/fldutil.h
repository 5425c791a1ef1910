// Small pieces shared by the flooding routines.
#pragma once

#include <span>
#include <string_view>

#include "platform/common.h"

namespace osk::flood {

// A flotation analysis: ZIDIV, or DUMVO with option FLTE; anything else is a launch.
bool flotationRun();

// Model coordinates of an internal node (zeros for an index outside the table).
void modelPosition(int node, double (&x)[3]);

// What the end values of a tube element's geometry (values 4 and 5) are to its
// flooded stretch.
enum class EndValues {
    valveData,   // a valve-flooded member's valve data: never end cuts
    memberCuts,  // a flooded member's end cuts; in a model that came through the
                 // FEM conversion they hold the offsets of the tube it lies on
    tubeCuts,    // a model tube's end cuts, which ECCENT sets aside
};

// The stretch of tube element e that holds water, in model axes: its ends, what
// is taken from its nodal length and the length left.  The offsets count once:
//  - under ECCENT a model tube, and a flooded member whose element has
//    eccentricities of its own or lies in a model that did not come through the
//    FEM conversion, runs between its eccentric ends with the length L - E1 + E2
//    (E1, E2 the axial eccentricities, shown as cut1 := E1 and cut2 := E2, or -E2
//    in a converted model) when that is above 0, else between its nodes with its
//    nodal length; its end values are no cuts;
//  - otherwise its end values, when they are cuts and leave some length, draw its
//    nodes in along the axis (cut1, cut2 := the end values; 0 when none is taken).
// Eccentricity data are looked up for the tubes of structure 1 only
// (`structureOne`); a flooded member's own element has none.
struct FloodedStretch {
    double node1[3] = {}, node2[3] = {};  // the element's nodes
    double x1[3] = {}, x2[3] = {};        // the ends of the water's stretch
    double cut1 = 0.0, cut2 = 0.0;        // the end cuts or eccentricities counted in the length
    double length = 0.0;                  // the flooded length
    bool eccentricEnds = false;           // x1, x2 are the element's eccentric ends
    bool cut = false;                     // x1, x2 are the nodes drawn in by cut1 and cut2
};
void floodedStretch(int e, bool structureOne, EndValues values, FloodedStretch& stretch);

// The stretch of a flooded member of the given type on element e: the end values
// of a control-flooded tube (type 0) are its cuts, those of the others are not.
void floodedStretch(int type, int e, FloodedStretch& stretch);

// A valve loss coefficient that the flow routines divide by: one below 0.5 (a
// value that did not come through a VTUB geometry) takes 2.5.
inline double valveLossCoefficient(double value) { return value < sp(0.5) ? sp(2.5) : value; }

// The wall point of a valve: the node moved radially onto the inner wall (of
// diameter din) of the member from x1 to x2 at its axial position.  Warns when its
// radial distance differs from the inner radius by more than RADTOL of it, naming
// the element `label`, the valve (1 flood, 2 vent) and the member's name.
void valveWallPoint(int node, const double (&x1)[3], const double (&x2)[3], double din, int label, int valve,
                    std::string_view name, double (&point)[3]);

// A tube of a valve-flooded member's chain (the VTUB card's tube and the SMEM tubes
// after it): where its nodes lie in model axes, its bore and its outer diameter.
struct ChainTube {
    double x1[3] = {}, x2[3] = {};
    double din = 0.0, dout = 0.0;
};

// The tube of a chain that a valve's wall node at p is measured against: of the
// tubes p lies along (between their ends, or beyond one by no more than the inner
// radius, as a node in an end plate), the one whose wall lies nearest to p; where
// it lies along none, the one whose wall lies nearest of all.  The wall is the
// steel between the inner and the outer surface, from end to end: a node on either
// surface lies on it, and beyond an end the distance is to the wall's end face.
// So a node a little outside a narrower tube by a joint, as a card rounds it, is
// measured against that tube, though it lies in the bore of the wider one; and a
// node in a wider tube's bore, far from every wall, against that tube.  The first
// of those as near; a tube of no length is passed over; the first tube when every
// one is.
int nearestTube(std::span<const ChainTube> tubes, const double (&p)[3]);

// The wall point of a valve of a chain's member (its wall node measured against the
// chain's tube nearest to it, as valveWallPoint does for one tube), with its
// warnings.
void chainWallPoint(int node, std::span<const ChainTube> chain, int label, int valve, std::string_view name,
                    double (&point)[3]);

// The pipe end of each valve of valve-flooded member k that has no pipe node
// (ICFPAR 3 for the flood valve, 5 for the vent): at the valve's wall point
// (CFCOOR point 4 from point 3, point 6 from point 5), so that the sea outside the
// valve is the sea at the valve.  A member whose pipe ends stand there already is
// left as it is.
void pipeEndsAtValves(int k);

// How far p lies beyond the ends of a chain: 0 where it lies within a tube of it
// (along the tube and inside its outer surface) or by the tube whose wall lies
// nearest of all (along it, or beyond its end by no more than its inner radius);
// otherwise how far it lies beyond that tube's end, along its axis.  So a node
// beyond the end of a bent chain is measured against the tube it lies beyond, not
// against a far tube whose span it happens to lie beside.
double beyondChain(std::span<const ChainTube> tubes, const double (&p)[3]);

// The volume inside a flooded member of the given type between internal nodes n1
// and n2 of geometry geo (0 when either is missing), as the member's properties
// hold it, for a member that has no element of its own (one the analysis passes
// over): a created element has no eccentricity data of its own either.
double memberVolume(int type, int n1, int n2, int geo);

}  // namespace osk::flood
