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

}  // namespace osk::flood
