// Connected structures: the barges' composite centre, the connection axes with
// the pull-back of each connected structure onto its reference, and the debug
// print of the hinge nodes' motion.
#pragma once

namespace osk {

// BARCCG: the composite centre of the two barges in each barge's model axes
// (zero without three structures and a connection).
void CABCCG();
// CONAX of every connection; the second structure of each connection realigned,
// given the reference's rotation rates where the connection locks them, and its
// hinge node put on the reference's (not with option YLCH).
void CONCON();
// The hinge nodes of the first connection on the debug file (mode 1 after the
// reactions, 2 after the integration).
void CHIMNE(int mode);
// The lead-barge watch of a hinged launch (step 0 before the step loop): hinge-angle
// limit, release of a locked hinge, the lead barge's reaction REA on the jacket
// and the recontact checks, with the lead-barge messages.
void HMOMON(int step);

}  // namespace osk
