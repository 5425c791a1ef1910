// The main program: runs one whole job from the program start to the end block.
#pragma once

namespace osk {

void MAINPR();

// The job defaults that lie in the model and environment blocks, by units (2 METRIC,
// anything else ENGLISH): DEFUNI calls it through its hook, which MAINPR installs.
void unitDefaults(int nunits);

}  // namespace osk
