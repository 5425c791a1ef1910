// Where a tube's line load stands in the load file: on the tube itself, or, for a
// non-structural tube whose member-load record projects its loads (proportionally
// or orthogonally) onto a structural member, on that member.
#pragma once

namespace osk {

// The element that carries a line load and where the load stands on it: swap 0
// measures a from the element's first node, else from its second (as WRLOAD takes
// them); factor scales the intensities so that the projected load keeps its total.
struct LineLoadPlace {
    int element = 0;
    int swap = 0;
    double a = 0.0, c = 0.0, L = 0.0;
    double factor = 1.0;
};

// The place of the line load over [a, a + c] of element `element` (length L, a
// measured from its second node when swap is not 0).  An element without a
// projection onto a member keeps its own place, unchanged.
LineLoadPlace lineLoadPlace(int element, int swap, double a, double c, double L);

}  // namespace osk
