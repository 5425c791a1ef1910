// The structure block lives in its header (one inline instance, registered for
// resetRunState()); this unit makes the library hold it.
#include "model/strdat.h"
