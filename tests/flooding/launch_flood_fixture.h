// Fixture of the launch flooding tests: structures at rest (identity axes), and
// flooded members written straight into the flooding tables with their elements
// and group lists.
#pragma once

#include <array>
#include <cmath>
#include <string>

#include "flooding/floodstep.h"
#include "flooding_fixture.h"
#include "loads/elmwrk.h"

namespace osk::floodtest::launchflood {

inline const double kG = static_cast<double>(9.81f);
inline const double kPatm = static_cast<double>(2116.224f) * static_cast<double>(47.88028f);

class FloodStep : public FloodingFixture {
protected:
    void SetUp() override {
        FloodingFixture::SetUp();
        place();
    }
    void again() {
        fresh();
        place();
    }
    // Structures 1 and 2 at rest: identity axes, centre of gravity at cg (model and
    // global alike); a launch in METRIC.
    void place(double cgx = 0.0, double cgy = 0.0, double cgz = 0.0) {
        JOBCOM.IPROG = 1;
        STRDAT.NSTRUC = 2;
        for (int s = 1; s <= 2; ++s) {
            for (int i = 1; i <= 3; ++i) {
                TSTEP.XREF(i, s) = i == 1 ? 1.0 : 0.0;
                TSTEP.YREF(i, s) = i == 2 ? 1.0 : 0.0;
                TSTEP.ZREF(i, s) = i == 3 ? 1.0 : 0.0;
            }
            STRDAT.CGST(1, s) = STRDAT.POSN(1, s) = cgx;
            STRDAT.CGST(2, s) = STRDAT.POSN(2, s) = cgy;
            STRDAT.CGST(3, s) = STRDAT.POSN(3, s) = cgz;
        }
        FLDCON(3) = kPatm;
        water_ = material(1, kRho);
        members_ = 0;
    }
    // Member k (the next row) of structure s and type, a tube of inner diameter din
    // between a and b, joining `master` when of type 3; returns its element.
    int member(int type, const std::array<double, 3>& a, const std::array<double, 3>& b, double din, int s = 1,
               int master = 0) {
        const int k = ++members_;
        const int n1 = node(100 + 2 * k, a[0], a[1], a[2]);
        const int n2 = node(101 + 2 * k, b[0], b[1], b[2]);
        const int g = geometry(k, type == 2 ? model::kVTUB : model::kTUBE, {din, 0.0});
        if (FLDTAB.IELFL1 == 0) FLDTAB.IELFL1 = MODCON.MAXE + 1;
        const int e = ++MODCON.MAXE;
        ELMTAB.ELEMNO(e) = 1000 + k;
        ELMTAB.ELEM(1, e) = n1;
        ELMTAB.ELEM(2, e) = n2;
        ELMTAB.ELEM(3, e) = k;
        ELMTAB.ELEM(4, e) = water_;
        ELMTAB.ELEM(5, e) = g;
        ELMTAB.ELEM(6, e) = type == 2 ? model::kVTUB : model::kTUBE;
        const double L = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        const double v = kPi / 4.0 * din * din * L;
        for (int i = 1; i <= 3; ++i) {
            cfcoor(i, 1, k) = a[static_cast<std::size_t>(i - 1)];
            cfcoor(i, 2, k) = b[static_cast<std::size_t>(i - 1)];
        }
        const int head = type == 3 ? master : k;
        CFPROP(1, head) += v;
        CFPROP(4, k) = v;
        CFPROP(5, k) = kRho * v;
        CFPROP(6, k) = L;
        CFPROP(7, k) = din;
        CFPROP(8, k) = kRho;
        ICFPAR(1, k) = type;
        ICFPAR(7, k) = type == 3 ? 0 : 1;
        if (type == 3) ++ICFPAR(7, master);
        ICFPAR(8, k) = head;
        ICFPAR(9, k) = s;
        ICFPAR(10, k) = 1;
        NCFMEM(1, s) += 1;
        buildFloodGroups(members_);
        return e;
    }
    static void clearSums() {
        FRCSUM.HSTF.fill(0.0);
        FRCSUM.ADDM.fill(0.0);
        WPLSUM.fill(0.0);
        BALTOT.fill(0.0);
    }
    static bool sumsClear() {
        for (int i = 1; i <= 6; ++i) {
            if (FRCSUM.HSTF(i) != 0.0) return false;
            for (int j = 1; j <= 6; ++j)
                if (FRCSUM.ADDM(i, j) != 0.0) return false;
        }
        for (int i = 1; i <= 10; ++i)
            if (BALTOT(i) != 0.0) return false;
        return true;
    }
    int water_ = 0;
    int members_ = 0;
};

// A tube block: ends, diameter, length.
inline std::array<double, 14> block(const std::array<double, 3>& a, const std::array<double, 3>& b, double d) {
    std::array<double, 14> t{};
    for (std::size_t i = 0; i < 3; ++i) {
        t[i] = a[i];
        t[3 + i] = b[i];
    }
    t[6] = d;
    t[11] = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    return t;
}

// The end of a tube of length L rising at `degrees` in the X-Z plane from a.
inline std::array<double, 3> rising(const std::array<double, 3>& a, double L, double degrees) {
    const double r = degrees / 57.29578;
    return {a[0] + L * std::cos(r), a[1], a[2] + L * std::sin(r)};
}

}  // namespace osk::floodtest::launchflood
