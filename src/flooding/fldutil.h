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

// The stretch of a flooded member's axis that holds its water, in model axes,
// for element e standing for a member of the given type.  It starts at the
// element's nodes; under ECCENT it moves to the element's eccentric ends when
// the eccentric length stays above 0 (every type); a control-flooded tube (type
// 0) without ECCENT, or of a model that came through the FEM conversion, is then
// drawn in along its axis by its end cuts (the geometry's values 4 and 5, the
// end offsets of a converted model) when they leave some length.  `length` is
// the member's flooded length and the distance between x1 and x2.
struct FloodedStretch {
    double node1[3] = {}, node2[3] = {};  // the element's nodes
    double x1[3] = {}, x2[3] = {};        // the ends of the water's stretch
    double length = 0.0;
};
void floodedStretch(int type, int e, FloodedStretch& stretch);

}  // namespace osk::flood
