// Fixture of the element-load tests: structure 1 with its reference point at the
// origin, at rest, model axes = global axes; nodes, elements and geometries
// written straight into the model tables.
#pragma once

#include <array>
#include <cmath>

#include "loads/elements.h"
#include "loads/elmwrk.h"
#include "loads/seaenv.h"
#include "loads/waves.h"
#include "loads_fixture.h"
#include "model/launchblocks.h"

namespace osk::loadtest {

using Pt = std::array<double, 3>;

inline constexpr double kRhoW = sp(1025.64);
inline constexpr double kG = sp(9.81);
inline constexpr double kPiSp = sp(3.141592);

class ElementFixture : public LoadsFixture {
protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        loadsUnitDefaults();
        STRDAT.NSTRUC = 1;
        TSTEP.XREF(1, 1) = TSTEP.YREF(2, 1) = TSTEP.ZREF(3, 1) = 1.0;
    }
    // Node n at p (user number n).
    void node(int n, Pt p) {
        NODTAB.X(n) = p[0], NODTAB.Y(n) = p[1], NODTAB.Z(n) = p[2];
        NODTAB.NODNO(n) = n;
        MODCON.NNODE = std::max(MODCON.NNODE, n);
    }
    // Element e of a type on nodes (word 4 the material or the fourth node) and geometry g.
    void element(int e, int type, int n1, int n2, int n3, int word4, int g) {
        const int words[6] = {n1, n2, n3, word4, g, type};
        for (int k = 1; k <= 6; ++k) ELMTAB.ELEM(k, e) = words[k - 1];
        ELMTAB.ELEMNO(e) = e;
        MODCON.MAXE = std::max(MODCON.MAXE, e);
        STRDAT.NELS(1) = std::max(STRDAT.NELS(1), e);
        STRDAT.NELTOT = STRDAT.NELS(1);
    }
    void geometry(int g, std::array<double, 7> p) {
        GEOTAB.GEONO(g) = g;
        for (int k = 1; k <= 7; ++k) GEOTAB.P(k, g) = p[static_cast<std::size_t>(k - 1)];
    }
    // Rolls structure 1 by phi (radians) about global X: body y = (0, c, s), z = (0, -s, c).
    void roll(double phi) {
        STRDAT.POSN(4, 1) = phi;
        TSTEP.YREF(2, 1) = std::cos(phi), TSTEP.YREF(3, 1) = std::sin(phi);
        TSTEP.ZREF(2, 1) = -std::sin(phi), TSTEP.ZREF(3, 1) = std::cos(phi);
    }
    void oneWave(double period, double height, double dirDeg = 0.0, double time = 0.0) {
        MODCON.WDEPTH = 1000;
        WAVTAB.NWAVE = 1;
        WAVTAB.WVPRD(1) = period, WAVTAB.WVFRQ(1) = 2 * MODCON.PI / period;
        WAVTAB.WVAMP(1) = 0.5 * height, WAVTAB.WVHGT(1) = height;
        WAVTAB.WVDIR(1) = dirDeg / sp(57.29578);
        CALCWN(WAVTAB.WVFRQ(1), WAVTAB.WVNUM(1));
        WAVTAB.WVLEN(1) = 2 * MODCON.PI / WAVTAB.WVNUM(1);
        TSTEP.TIMNOW = time;
    }
    double zmax = -1e30, zmin = 1e30;
};

}  // namespace osk::loadtest
