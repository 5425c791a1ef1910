// The launch words the plot requests keep of their own.
#pragma once

#include "platform/common.h"

namespace osk {

// Launch words that the plot requests read and set: the jacket's separation flag,
// which they only clear (the launch analysis tracks separation through its contact
// state), and their rocker-pin-axes flag.
struct PlotLaunchWords {
    int separated = 0;         // the jacket has left the barge
    int rockerPinAxes = 0;     // positions are given in rocker-pin axes
};
OSK_BLOCK(PlotLaunchWords, PLTLNK);

}  // namespace osk
