// The viewer results content of a launch: the element lists recorded by the
// element loop of the first step, the plan extents, the output steps with their
// times, and the block numbering shared by the results writers.
#pragma once

#include "model/vtfblk.h"

namespace osk {

// Starts the lists, counts, extents and output steps afresh (the analysis number stays).
void clearVtfLists();

}  // namespace osk
