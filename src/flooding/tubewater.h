// A flooded tube at the structure's current position and the body of water that a
// given volume makes in it under a horizontal free surface: shared by the flooded
// compartments of the flotation analysis and the control-flooded members of the
// launch.
#pragma once

#include <array>

namespace osk::flood {

// The tube of a flooded element in global axes: the stretch of floodedStretch
// (end values as a flooded member's cuts) at the structure's current position,
// its length and inner diameter.
struct MemberTube {
    double x1[3] = {}, x2[3] = {};
    double length = 0.0;
    double din = 0.0;
    double density = 0.0;  // flood density: the first value of the element's material
    int member = 0;        // the element's node-3 word
};

// False when IEL is outside the element table or its node-3 word is no member.
bool memberTube(int istr, int iel, MemberTube& tube);

// The unit vector of the member's horizontal projection (end 2 minus end 1), (1, 0)
// for a vertical one.
void horizontalDirection(const MemberTube& tube, double& ex, double& ey);

// The tube record of the immersion routines: the ends with the given z, the inner
// diameter as the section, not flooded (the water fills the whole section), the
// length in word 12.
using TubeWork = std::array<double, 14>;
TubeWork tubeWork(const MemberTube& tube, double z1, double z2);

// The water body of volume vf (0 < vf, below the full volume v) in the tube: the
// case (1 horizontal, 2 both end sections cut, 3 lower section cut, 4 vertical, 5
// free surface between the end sections, 6 upper section cut), its centre in
// global axes, the waterplane area and second moments I1 (about the member's
// horizontal direction) and I2 (across it).  The iterated cases (1, 2, 3, 6) stop
// when |vf - volume| / v is below `tolerance`, after 11 passes at most.  SECPRP
// holds the same values afterwards (the waterplane centre XW, YW too).  Traces
// the heights, case and passes on unit lu when level >= 3.
struct TubeWater {
    int ncs = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    double area = 0.0, i1 = 0.0, i2 = 0.0;
};
TubeWater tubeWater(const MemberTube& tube, double vf, double v, double tolerance, int level, int lu);

}  // namespace osk::flood
