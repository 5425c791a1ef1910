// Routines of this subsystem that the main program calls; the placeholders of
// routines not yet implemented would be declared here.
#pragma once

#include "flooding/flooding.h"
