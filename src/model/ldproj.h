// Load projection of a non-structural element onto a structural member.
#pragma once

namespace osk {

// Checks the load projection asked for an element of type TYPE with own nodes N1,
// N2 (user numbers) onto the member between the user nodes NU1 and NU2 (0 when not
// given).  IPROJ is the kind asked for (0 none, 1 joint loads, 2 proportional,
// 3 orthogonal) and on return the kind kept; OUT1, OUT2 receive the internal
// indices of NU1 and NU2, or 0.  IS is the structure named in the messages.
void LDPROJ(int IS, int& IPROJ, int TYPE, int NU1, int NU2, int N1, int N2, int& OUT1, int& OUT2);

}  // namespace osk

namespace osk::model {

// The first structural member (1..NELST) whose end nodes are the internal nodes a
// and b in either order, 0 when none.  A member whose ELMREF is a chain reference
// (first element * 100000 + count) lying within the stored elements ends at the
// chain's ends; any other reference is the member's own number.
int memberBetween(int a, int b);

// Forgets the member index (call after rewriting member records in place).
void invalidateMemberIndex();

}  // namespace osk::model
