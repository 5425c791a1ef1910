// Small pieces shared by the flooding routines.
#pragma once

namespace osk::flood {

// A flotation analysis: ZIDIV, or DUMVO with option FLTE; anything else is a launch.
bool flotationRun();

// Model coordinates of an internal node (zeros for an index outside the table).
void modelPosition(int node, double (&x)[3]);

// The eccentric length of element e between nodes n1 and n2 of length `length`
// under the JOB card's ECCENT word: with E1, E2 the axial eccentricities of its
// ends, the length becomes length - E1 + E2 and the end offsets a1 := E1, a2 :=
// E2 (-E2 when the model came through the FEM conversion) when that is above 0;
// otherwise a1 := a2 := 0.  ends (6 values) receive the eccentric end points
// (the node positions when the element has no eccentricity data); returns the
// flag of ELAXES (1 for an imported element without eccentricity data).
int eccentricLength(int n1, int n2, int e, double& length, double& a1, double& a2, double (&ends)[6]);

// Whether element e has eccentricity data of its own, after eccentricLength or
// ELAXES left `flag` for it: an imported element with an entry.  The flooded
// members' own elements have none; in a model that came through the FEM
// conversion their geometry's end values hold the offsets of the tube they lie on.
bool ownEccentricities(int e, int flag);

// The stretch of a flooded member's axis that holds its water, in model axes,
// for element e standing for a member of the given type.  It starts at the
// element's nodes; under ECCENT an element with eccentricities of its own (and
// any element of a model that did not come through the FEM conversion) moves to
// its eccentric ends when the eccentric length stays above 0 (every type), the
// offsets taken once; otherwise a control-flooded tube (type 0) is drawn in along
// its axis by its end cuts (the geometry's values 4 and 5, in a converted model
// the end offsets of the tube the member lies on) when they leave some length.
// `length` is the member's flooded length and the distance between x1 and x2.
struct FloodedStretch {
    double node1[3] = {}, node2[3] = {};  // the element's nodes
    double x1[3] = {}, x2[3] = {};        // the ends of the water's stretch
    double length = 0.0;
};
void floodedStretch(int type, int e, FloodedStretch& stretch);

}  // namespace osk::flood
