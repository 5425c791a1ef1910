// The job defaults that DEFUNI sets in the model blocks through the main program's hook.
#include <gtest/gtest.h>

#include "jobcontrol/jobcard.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/mainpr.h"
#include "model/tables.h"
#include "platform/common.h"

namespace {

using namespace osk;

TEST(UnitDefaults, DensityAndGravityByUnitsAndClearedTables) {
    struct Case {
        int nunits;
        double rhow, gravty;  // single-precision values held as doubles
    };
    const Case cases[] = {
        {2, 1025.6400146484375, 9.8100004196166992},  // METRIC
        {1, 1.9880000352859497, 32.200000762939453},  // ENGLISH
        {0, 1.9880000352859497, 32.200000762939453},  // unrecognised units: ENGLISH constants
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nunits);
        resetRunState();
        NODTAB.NODNO(MODCON.MALNN) = 7;
        MATTAB.MATNO(1) = 3;
        GEOTAB.GEONO(MODCON.MALGN) = 4;
        ELMTAB.NELTYP(14, 3) = 2;
        JOBCOM.NUNITS = c.nunits;
        setUnitDefaultsHook(&unitDefaults);
        DEFUNI();
        setUnitDefaultsHook(nullptr);
        EXPECT_EQ(MODCON.RHOW, c.rhow);
        EXPECT_EQ(MODCON.GRAVTY, c.gravty);
        EXPECT_EQ(NODTAB.NODNO(MODCON.MALNN), 0);
        EXPECT_EQ(MATTAB.MATNO(1), 0);
        EXPECT_EQ(GEOTAB.GEONO(MODCON.MALGN), 0);
        EXPECT_EQ(ELMTAB.NELTYP(14, 3), 0);
    }
}

}  // namespace
