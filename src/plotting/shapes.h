// The element shapes and the masking-plate shapes: each builds its figure from the
// nodes at the structure's present position in view coordinates and hands every
// segment to DRWSEG with the element or plate number.
#pragma once

#include "plotting/viewlayer.h"

namespace osk {

// Element shapes of element N of structure IS.
void SHPRIS(int IS, int N);
void SHQUAD(int IS, int N);
void SHTRIA(int IS, int N);
void SHDISC(int IS, int N);
void SHPMAS(int IS, int N);
void SHPBOY(int IS, int N);
void SHSPHE(int IS, int N);
// A tube as a line, or with symbol code 2 as its outline.
void SHTUBE(int IS, int N, int ICODE);
// The outline of a tube of radius r from the nearer end a to b (view coordinates):
// two side lines, n rim segments of angle step at a and n / 2 at b.
void tubeOutline(const Point3& a, const Point3& b, double r, int n, double step, int id);

// Plate shapes of plate N of structure IS.
void PLDCRS(int IS, int N);
void PLRCRS(int IS, int N);
void PLSLNS(int IS, int N);
void PLGLBE(int IS, int N);
void PLELPS(int IS, int N);
void PLCLOS(int IS, int N);

}  // namespace osk
