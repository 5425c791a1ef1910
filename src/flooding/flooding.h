// The flooding deck and what follows from it before an analysis: the member
// tables (fldtables.h), the constant properties and initial state of the flooded
// members, and the fluid-ballast report.
#pragma once

namespace osk {

// Flooding deck (deck 13, header CTRL or NONE), read once per analysis from the
// card unit.  Fills the flooding tables, creates one element per member card
// after the model's elements, adds the flood material, checks the deck and calls
// CALCFB.  With option CONF the tables of the restart file are kept.
void RC13();
// Constant properties, flooding schedules and initial state of the flooded members.
void CALCFB();
// Report of the fluid-ballast elements of a launch.
void PRBALE();

}  // namespace osk
