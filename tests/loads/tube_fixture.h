// Fixture of the tube tests: structure 1 at rest with its reference point at the
// origin, one TUBE element between nodes 1 and 2 of geometry 1.
#pragma once

#include <array>

#include "loads/elmwrk.h"
#include "loads/seaenv.h"
#include "loads/tubimm.h"
#include "loads_fixture.h"
#include "model/launchblocks.h"

namespace osk::loadtest {

using P3 = std::array<double, 3>;


class TubeFixture : public LoadsFixture {
protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        loadsUnitDefaults();
        STRDAT.NSTRUC = 1;
        STRDAT.NELS(1) = 1;
        STRDAT.NELTOT = 1;
        MODCON.NNODE = 2;
        MODCON.MAXE = 1;
        TSTEP.XREF(1, 1) = TSTEP.YREF(2, 1) = TSTEP.ZREF(3, 1) = 1.0;
    }
    // Element 1 from a to b, geometry 1 (D, t, flooded value, end cuts).
    void tube(P3 a, P3 b, double D, double t = 0.05, double flooded = 0.0, double cut1 = 0.0, double cut2 = 0.0) {
        for (int i = 0; i < 3; ++i) {
            double* c1 = i == 0 ? &NODTAB.X(1) : i == 1 ? &NODTAB.Y(1) : &NODTAB.Z(1);
            double* c2 = i == 0 ? &NODTAB.X(2) : i == 1 ? &NODTAB.Y(2) : &NODTAB.Z(2);
            *c1 = a[static_cast<std::size_t>(i)];
            *c2 = b[static_cast<std::size_t>(i)];
        }
        NODTAB.NODNO(1) = 1, NODTAB.NODNO(2) = 2;
        const int words[6] = {1, 2, 0, 1, 1, model::kTUBE};
        for (int k = 1; k <= 6; ++k) ELMTAB.ELEM(static_cast<std::size_t>(k), 1) = words[k - 1];
        ELMTAB.ELEMNO(1) = 1;
        GEOTAB.GEONO(1) = 1;
        GEOTAB.GEOTYP(1) = model::kTUBE;
        GEOTAB.P1(1) = D, GEOTAB.P2(1) = t, GEOTAB.P3(1) = flooded, GEOTAB.P4(1) = cut1, GEOTAB.P5(1) = cut2;
    }
    int immerse(int nsi = 1) {
        int ncs = 0;
        zmax = -1e9, zmin = 1e9;
        HLTUBE(nsi, 1, ncs, zmax, zmin, 1);
        return ncs;
    }
    double zmax = 0, zmin = 0;
};

}  // namespace osk::loadtest
