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
    FArray<FixedText<132>, kLaunchEventCapacity> EVTEXT;   // its text
};
OSK_BLOCK(LaunchEventList, LEVLST);

// The current step of the simulation, given by the launch analysis.
using LaunchStepSource = int (*)();
inline LaunchStepSource& launchStepSource() {
    static LaunchStepSource source = nullptr;
    return source;
}
inline void setLaunchStepSource(LaunchStepSource source) { launchStepSource() = source; }

// Appends an event; a full list keeps its first 200 events and drops the rest.
inline void addLaunchEvent(int step, std::string_view text) {
    if (LEVLST.NEVENT >= kLaunchEventCapacity) return;
    const int e = ++LEVLST.NEVENT;
    LEVLST.IEVSTP(e) = step;
    LEVLST.EVTEXT(e) = text;
}

// An event of an analysis message, at the current step (0 before any step).
inline void addMessageEvent(std::string_view text) {
    const LaunchStepSource source = launchStepSource();
    addLaunchEvent(source != nullptr ? source() : 0, text);
}

// Makes the list the receiver of the events of the analysis messages.
inline void installLaunchEventList() { setLaunchEventHook(&addMessageEvent); }
inline const bool LEVLST_hookInstalled_ = (installLaunchEventList(), true);

}  // namespace osk
