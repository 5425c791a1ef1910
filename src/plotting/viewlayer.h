// The drawing layer: view transformation, the hidden parts of a segment (water
// plane, masking plates, tubes in full masking), the second view, the frame clip
// and the pen calls.  View coordinates: x across the picture, z up, y depth into
// the picture; plot coordinates: x and z scaled into the frame.
#pragma once

#include <array>
#include <span>

#include "platform/common.h"
#include "platform/farray.h"
#include "plotting/pltcom.h"

namespace osk {

using Point3 = std::array<double, 3>;

// Capacity of the piece table and of a masking polygon (points plus the closing one).
inline constexpr int kMaxPieces = 25;
inline constexpr int kMaxPolygon = 65;

// The pieces of the segment being drawn: two 3-D points each (columns), a hidden
// flag (1 hidden) and the number of pieces in the table.  After DRWSEG the count
// is 0 when nothing of the segment was drawn.
struct SegmentPieces {
    FMatrix<double, 6, kMaxPieces> PIECE{};
    FArray<int, kMaxPieces> HIDDEN{};
    int NPIECE = 0;
};
OSK_BLOCK(SegmentPieces, SEGPCS);

// A masking polygon: NV - 1 vertices and room for the closing one.
struct MaskPolygon {
    std::array<Point3, kMaxPolygon> v{};
    int nv = 0;
};

// P := V (P - view origin), V the view rotation of the current picture.
void TOVIEW(Point3& P);
// P := C (P - view centre), C the rotation of the CVPT card.
void TOVWCV(Point3& P);
// The inverse of TOVIEW.
void FROMVW(Point3& P);
// Perspective with front-plane depth F and viewer depth E: x and z scaled toward
// the view centre, the depth kept.
void VWPERS(Point3& P, double F, double E);

// Draws what is seen of the segment P1-P2 (view coordinates) of element or plate ID.
void DRWSEG(const Point3& P1, const Point3& P2, int ID);

// Keeps the part of segment S (P1 then P2) on one side of a plane: D1, D2 the ends'
// signed distances; MODE < 1 keeps the negative side.  CODE 1 when nothing is left.
void CLPSEG(std::span<double, 6> S, double& D1, double& D2, int& CODE, int MODE, double TOL);
// Tests the pieces of SEGPCS against the polygon; OVF := 1 when a piece had to be
// added to a full table.
void MSKTST(MaskPolygon& poly, int& OVF, double TOL);
// 1 when a visible piece of SEGPCS may overlap masking box OTHER (box OWN is the
// drawn object's own), else 0.
int BOXTST(int OWN, int OTHER);
// Clips the plot-coordinate segment S to the frame; CODE 1 when nothing is inside.
void CLPWIN(std::span<double, 6> S, int& CODE, double XBLC, double ZBLC, double XTRC, double ZTRC, double TOL);
// The outline polygon of tube element IEL of structure IS in view coordinates.
void TUBOUT(MaskPolygon& poly, int IS, int IEL);

// The two drawn ends of tube element IEL of structure IS in global axes: eccentric
// ends or end cuts as the model asks.  End cuts that add up to the length or more
// are left out for this element.
void tubeEnds(int IS, int IEL, Point3& A, Point3& B);

// Full masking: the candidate index over the element boxes of MSKBOX, built once
// per picture after the boxes are filled (elements 1..count).
void buildMaskIndex(int elementCount);
// Full masking without the index (every element tested), for comparison.
void setFullScan(bool on);

}  // namespace osk
