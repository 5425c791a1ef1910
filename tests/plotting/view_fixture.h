// A picture set up for the drawing layer: identity view, one structure at its model
// position, a large GDDM frame so that plot coordinates reach the device as they are.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobcontrol/runfiles.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "plotting/pltcom.h"
#include "plotting/viewlayer.h"
#include "recording_device.h"

namespace plottest {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        osk::resetRunState();
        using namespace osk;
        for (std::size_t i = 1; i <= 3; ++i) {
            PLTCOM.CURVW(i, i) = 1.0;
            PLTCOM.VMAT(i, i) = 1.0;
        }
        // Structure 1 in its model position: body axes along the global axes.
        STRDAT.NSTRUC = 1;
        for (std::size_t s = 1; s <= 3; ++s) {
            TSTEP.XREF(1, s) = 1.0;
            TSTEP.YREF(2, s) = 1.0;
            TSTEP.ZREF(3, s) = 1.0;
        }
        PLTCOM.ICLASS = kClassGddm;
        PLTCOM.WIDTH = 100.0;
        PLTCOM.SCALEF = 1.0;
        PLTCOM.XBLC = -1000.0;
        PLTCOM.ZBLC = -1000.0;
        PLTCOM.XTRC = 1000.0;
        PLTCOM.ZTRC = 1000.0;
    }
    void TearDown() override { osk::resetRunState(); }

    // Adds a node at (x, y, z) and returns its internal number.
    static int node(double x, double y, double z) {
        const auto n = static_cast<std::size_t>(++osk::MODCON.NNODE);
        osk::NODTAB.NODNO(n) = static_cast<int>(n);
        osk::NODTAB.X(n) = x;
        osk::NODTAB.Y(n) = y;
        osk::NODTAB.Z(n) = z;
        return static_cast<int>(n);
    }
    // Adds a masking plate (MPLT) of structure 1 through the nodes.
    static void maskPlate(std::vector<int> nodes) {
        using namespace osk;
        const int p = ++PLTCOM.NPLATE(1);
        for (std::size_t k = 0; k < nodes.size(); ++k) PLTCOM.IPLATE(k + 1, static_cast<std::size_t>(p)) = nodes[k];
        PLTCOM.IPLATE(6, static_cast<std::size_t>(p)) = 7;
        PLTCOM.MSKPLP(static_cast<std::size_t>(++PLTCOM.NMSKPL)) = p;
        PLTCOM.IMAGES(3, 1) = 1;
    }
    // A square plate of half-size h centred at (x, z) at depth y.
    static void squarePlate(double x, double y, double z, double h) {
        maskPlate({node(x - h, y, z - h), node(x + h, y, z - h), node(x + h, y, z + h), node(x - h, y, z + h)});
    }
    // Adds an element of structure 1 and returns its number.
    static int element(int type, int n1, int n2, int n3, int geometry) {
        using namespace osk;
        const int e = ++STRDAT.NELS(1);
        STRDAT.NELTOT = e;
        const auto c = static_cast<std::size_t>(e);
        ELMTAB.ELEM(1, c) = n1;
        ELMTAB.ELEM(2, c) = n2;
        ELMTAB.ELEM(3, c) = n3;
        ELMTAB.ELEM(5, c) = geometry;
        ELMTAB.ELEM(6, c) = type;
        return e;
    }
    // Sets geometry g: diameter and end cuts.
    static void geometry(int g, double diameter, double cut1 = 0.0, double cut2 = 0.0) {
        using namespace osk;
        const auto c = static_cast<std::size_t>(g);
        GEOTAB.P1(c) = diameter;
        GEOTAB.P4(c) = cut1;
        GEOTAB.P5(c) = cut2;
        MODCON.NGEOM = std::max(MODCON.NGEOM, g);
    }
    static int countOf(const std::vector<std::string>& calls, const std::string& prefix) {
        int n = 0;
        for (const auto& c : calls) n += c.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }
};

}  // namespace plottest
