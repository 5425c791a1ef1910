// Routines and words of this subsystem and of the launch analysis that are not yet
// implemented: each placeholder does nothing.
#pragma once

#include "launch/connections.h"
#include "launch/kinematics.h"
#include "platform/common.h"

namespace osk {

// Launch words that the plot requests read and set.  Not yet implemented: the
// jacket's separation flag stands here as a plain word until the launch analysis
// keeps its own; the rocker-pin-axes flag belongs to the plot requests.
struct PlotLaunchWords {
    int separated = 0;         // the jacket has left the barge
    int rockerPinAxes = 0;     // positions are given in rocker-pin axes
};
OSK_BLOCK(PlotLaunchWords, PLTLNK);

}  // namespace osk
