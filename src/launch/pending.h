// Routines the launch driver calls that are not yet implemented, and what the
// main program calls of this subsystem that is not built yet.  Each placeholder
// does nothing (a count returns 0); the blocks stand where their owners will
// fill them.  None is left: the header brings in the routines the driver calls.
#pragma once

#include "launch/deck12.h"
#include "launch/deck9.h"
#include "launch/decks.h"
#include "launch/kinematics.h"
#include "launch/records.h"
#include "platform/common.h"
#include "platform/farray.h"
