// Routines and words of this subsystem and of the launch analysis that are not yet
// implemented: each placeholder does nothing.
#pragma once

#include "launch/kinematics.h"
#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// Launch words and routines that the plot requests read and set.  Not yet
// implemented: they stand here as plain words until the plot requests read the
// launch analysis's own, and CONCON does nothing.
struct PlotLaunchWords {
    FArray<double, 6> JRPPOS;  // jacket position relative to the rocker pin
    FArray<double, 6> JRPVEL;
    FArray<double, 6> JRPACC;
    double ROKROT = 0.0;       // rocker rotation
    int separated = 0;         // the jacket has left the barge
    int rockerPinAxes = 0;     // positions are given in rocker-pin axes
    FArray<double, 3> rockerPinPoint;  // rocker-pin point of the launch set-up, lead-barge model axes
};
OSK_BLOCK(PlotLaunchWords, PLTLNK);
// Connection axes between the structures.
void CONCON();

}  // namespace osk
