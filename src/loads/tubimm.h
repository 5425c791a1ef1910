// Tube immersion: the first link of the tube load chain (HLTUBE), the immersed
// part of a tube cut by a horizontal water plane in its six cases (TBIMM1-6, on
// any 14-value tube record), and the element-size check against the shortest
// wave (TUBPRE).
//
// A tube record holds: 1-3 end 1 and 4-6 end 2 (X, Y, Z global; Z from the water
// surface), 7 outside diameter D, 8 wall thickness t, 9 flooded value (flooded
// from 0.9), 10-11 the end cuts or eccentricities, 12 length L, 13 whole-tube
// displaced mass (the flooding routines: volume), 14 the wave elevation removed.
#pragma once

#include <span>

namespace osk {

using TubeRecord = std::span<const double, 14>;

// Immersion cases: 1 horizontal through the surface, 2 both end faces cut, 3 lower
// face cut and upper dry, 4 vertical through the surface, 5 lower face under water
// and upper dry, 6 lower face under water and upper cut, 7 dry, 8 submerged.
void HLTUBE(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN, int ISEQ);

// The member record of a tube or disc IJ2 of structure NSI in COUT(1..13): its
// ends in global axes (on the eccentric ends of an imported jacket member of
// structure 1 when the job asks for them, else shortened by the end cuts unless
// they would consume it), the geometry values, the length and the displaced mass;
// FLOODFLAG (0 or 1, -1 for none) replaces the flooded value.  COUT(14) := 0.
// False, with nothing written, when the element, its geometry or its length is
// missing.  LEVEL 4 or more prints the record.
bool memberRecord(int NSI, int IJ2, int LEVEL, int FLOODFLAG);

// The tube hydrostatics of the flotation: those of HLTUBE with the open/closed
// list of flood sequence IFLD, and the tube's share of the waterplane and buoyancy
// sums in WPLSUM (words 1-10 for this tube, sums 11-16 and 20-22).
void HFTUBE(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN, int IFLD);

// ILOW and IHIGH are the offsets (0 or 3) of the lower and upper end in the record.
void TBIMM1(TubeRecord COUT, int ILOW, int IHIGH, double ZBOT);
void TBIMM2(TubeRecord COUT, int ILOW, int IHIGH);
void TBIMM3(TubeRecord COUT, int ILOW, int IHIGH);
void TBIMM4(TubeRecord COUT, int ILOW, int IHIGH);
void TBIMM5(TubeRecord COUT, int ILOW, int IHIGH);
void TBIMM6(TubeRecord COUT, int ILOW, int IHIGH, double RHOREF);
// Sets the nine words of SECPRP to zero.
void CLRTBI();

// Warns of every element larger than a quarter of the shortest wave length.
void TUBPRE();

}  // namespace osk
