// The launch event list: events recorded during a launch analysis (by the launch
// event catalogues and by the analysis messages), printed by the event summary.
#pragma once

#include <string_view>

#include "jobcontrol/catalogues.h"
#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk {

constexpr int kLaunchEventCapacity = 200;

// Empty at the start, never cleared during a run: the events of all analyses of a
// run accumulate.
struct LaunchEventList {
    int NEVENT = 0;                                          // events recorded
    FArray<int, kLaunchEventCapacity> IEVSTP;               // step at which event e was recorded
    FArray<int, kLaunchEventCapacity> IEVREC;               // the listing's record number of that step
    FArray<double, kLaunchEventCapacity> EVTIME;            // the start time of that step, seconds
    FArray<FixedText<132>, kLaunchEventCapacity> EVTEXT;   // its text
};
OSK_BLOCK(LaunchEventList, LEVLST);

// The step in hand of the launch analysis, as the events found now take it: its
// step number (0 while the analysis is set up), the record number the listing
// prints for it and its start time. The launch driver sets it at every step.
struct LaunchEventClock {
    int step = 0;
    int record = 0;
    double time = 0.0;
};
OSK_BLOCK(LaunchEventClock, LEVCLK);

inline void setLaunchEventClock(int step, int record, double time) { LEVCLK = {step, record, time}; }

// Appends an event found in the step in hand; a full list keeps its first 200
// events and drops the rest.
inline void addLaunchEvent(std::string_view text) {
    if (LEVLST.NEVENT >= kLaunchEventCapacity) return;
    const int e = ++LEVLST.NEVENT;
    LEVLST.IEVSTP(e) = LEVCLK.step;
    LEVLST.IEVREC(e) = LEVCLK.record;
    LEVLST.EVTIME(e) = LEVCLK.time;
    LEVLST.EVTEXT(e) = text;
}

// Makes the list the receiver of the events of the analysis messages.
inline void installLaunchEventList() { setLaunchEventHook(&addLaunchEvent); }
inline const bool LEVLST_hookInstalled_ = (installLaunchEventList(), true);

}  // namespace osk
