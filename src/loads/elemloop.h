// The element loops of the two analyses: one pass over a structure's elements
// for one launch stage or one flotation iteration, each element through the load
// chain of its type, with a hook per element through which the drivers add their
// own work (results-file lists, load records, immersion-code counts).  Plates are
// evaluated on every mirror copy of the structure, all other types on the first.
// And the element diagnostics print DUMP of the launch.
#pragma once

#include "loads/elmwrk.h"
#include "platform/common.h"

namespace osk {

// One element as the loop hands it to the hook.
struct ElementVisit {
    int NSI = 0;            // structure
    int IJ2 = 0;            // internal element number
    int type = 0;           // absolute type code
    int NCS = 0;            // immersion code from the first routine of the chain (0: type without loads)
    bool chainRan = false;  // the kinematics, drag and added-mass and sum routines ran
    int NX = 1, NY = 1;     // mirror copy
};
// Called after the element's chain (in the launch before DUMP); CONTEXT is the
// driver's own pointer.  A null hook is allowed.
using ElementHook = void (*)(const ElementVisit& visit, void* context);

// The launch element loop of structure NSI (1-3) for one stage: the driver has
// set ZMAX and ZMIN to the structure's height and cleared the sums.  DUMP runs
// after every element of the types that compute loads.
void launchElementLoop(int NSI, double& ZMAX, double& ZMIN, ElementHook hook = nullptr, void* context = nullptr);

// The flotation element loop of structure NSI (1-3) for one iteration, with the
// open/closed list of flood sequence IFLD for the tubes.
void flotationElementLoop(int NSI, int IFLD, double& ZMAX, double& ZMIN, ElementHook hook = nullptr,
                          void* context = nullptr);

// The three vectors of the load generation that DUMP prints for the element last
// treated by it (the tube load records leave them here).
struct LoadGenerationVectors {
    Vec6 GYRO;
    Vec6 MASSA;   // MASS*A
    Vec6 TOTINR;
};
OSK_BLOCK(LoadGenerationVectors, LDGVEC);

// The diagnostics print of the element just treated, switched on by option TRCE
// and a trace entry "DUMP": integer 1 > 0 writes a header on the debug unit,
// integer 2 > 0 prints only that type, integer 3 > 0 only that immersion code.
void DUMP(int IJ2, int NSI, int NCS);

}  // namespace osk
