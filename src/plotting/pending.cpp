#include "plotting/pending.h"

// The placeholders of this subsystem are words only (PLTLNK).
