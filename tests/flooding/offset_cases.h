// The settings of the offsets rule that the fluid-ballast report tests walk
// through, for a model whose tube element 1 (structure 1) runs 10 along X with the
// end cuts 1.0 and 1.5 and may have eccentricities of its own: end 1 (+0.5, 0, 0)
// and end 2 (-0.25, 0, 0), so E1 = 0.5, E2 = -0.25 and L = 10 - 0.5 - 0.25 = 9.25.
#pragma once

#include <gtest/gtest.h>

#include "jobcontrol/jobcom.h"
#include "model/ecctab.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk::offsetcases {

// A stretch as a report line shows it: the X of its ends, its cuts and length.
struct Stretch {
    double x1, x2, cut1, cut2, length;
};
inline constexpr Stretch kCut{1.0, 8.5, 1.0, 1.5, 7.5};        // drawn in by the end cuts
inline constexpr Stretch kFull{0.0, 10.0, 0.0, 0.0, 10.0};     // the nodes
inline constexpr Stretch kOwn{0.5, 9.75, 0.5, -0.25, 9.25};    // the eccentric ends, cuts E1, E2
inline constexpr Stretch kOwnConverted{0.5, 9.75, 0.5, 0.25, 9.25};  // cuts E1, -E2

struct Setting {
    const char* name;
    bool eccentric, converted, own;
};
inline constexpr Setting kSettings[] = {
    {"plain", false, false, false},
    {"ECCENT", true, false, false},
    {"ECCENT, own offsets", true, false, true},
    {"ECCENT, converted, own offsets", true, true, true},
    {"ECCENT, converted", true, true, false},
};
inline constexpr int kSettingCount = sizeof kSettings / sizeof kSettings[0];

// Sets the job's words, element 1's eccentricities and unturned structure axes.
inline void apply(const Setting& s) {
    for (int i = 1; i <= 3; ++i) TSTEP.XREF(1, i) = TSTEP.YREF(2, i) = TSTEP.ZREF(3, i) = 1.0;
    JOBCOM.IECCNT = s.eccentric ? -1 : 0;
    JOBCOM.LFEMOD = s.converted ? 1 : 0;
    if (s.own) {
        STRDAT.importedElements = 1;
        if (ELMTAB.ELEMNO(1) == 0) ELMTAB.ELEMNO(1) = 1;
        ASSERT_TRUE(ecctabAppend(ELMTAB.ELEMNO(1), {0.5f, 0.0f, 0.0f}, {-0.25f, 0.0f, 0.0f}));
    }
}

}  // namespace osk::offsetcases
