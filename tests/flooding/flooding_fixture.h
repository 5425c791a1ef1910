// Fixture of the flooding tests: a small model written straight into the model
// tables (METRIC, water density 1025, pi 3.141592), flooding cards placed in
// their columns, and the flooding deck read from a hand-written card file.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "../loads/loads_fixture.h"
#include "flooding/chkfld.h"
#include "flooding/fldtables.h"
#include "flooding/flooding.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "jobcontrol/prelim.h"
#include "platform/recfile.h"

namespace osk::floodtest {

using loadtest::deckSection;
using modeltest::right;

inline constexpr double kRho = 1025.0;
inline constexpr double kPi = static_cast<double>(3.141592f);

// Fields placed one after another from column 16, each right-aligned in its width.
inline std::string fields(std::string card, std::initializer_list<int> widths, const std::vector<std::string>& values) {
    std::size_t i = 0;
    for (const int w : widths) {
        if (i >= values.size()) break;
        card += right(values[i++], static_cast<std::size_t>(w));
    }
    return card;
}

inline std::string head(const std::string& kind) { return "      CTRL " + kind; }

// Member cards (TUBE, CTUB, ETUB, SMEM, FINI): structure, node 1, node 2, element,
// material, geometry, percentages, indicator word, start time, finish field.
inline std::string member(const std::string& kind, const std::vector<std::string>& v) {
    return fields(head(kind), {5, 5, 5, 5, 5, 5, 5, 5, 5, 10, 10}, v);
}
// VTUB: the eight member fields, four valve nodes, the name.
inline std::string vtub(const std::vector<std::string>& v) {
    return fields(head("VTUB"), {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, v);
}
// OPEN, CLOS, OPND, CLND: an unread integer and six numbers.
inline std::string list(const std::string& kind, const std::vector<std::string>& v) {
    return fields(head(kind), {5, 5, 5, 5, 5, 5, 5}, v);
}
// VTOL, FTOL: one real in columns 16-25.
inline std::string tolerance(const std::string& kind, const std::string& value) {
    return fields(head(kind), {10}, {value});
}
// OPVL, CLVL: valve type in 17-19, name in 21-25, time in 31-40.
inline std::string valveEvent(const std::string& kind, const std::string& type, const std::string& name,
                              const std::string& time) {
    return modeltest::record({{1, head(kind)}, {17, type}, {21, name}, {31, right(time, 10)}});
}

class FloodingFixture : public loadtest::LoadsFixture {
protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        defaults();
    }
    void fresh() {
        LoadsFixture::fresh();
        defaults();
    }
    void defaults() {
        JOBCOM.IPROG = 1;
        MODCON.RHOW = kRho;
        MODCON.GRAVTY = static_cast<double>(9.81f);
        STRDAT.NSTRUC = 2;
        // T = 10 s: 100 steps of 0.1 s from t0 = 0.
        TSTEP.NSTEPS = 100;
        TSEGS.SEGNST(1) = 100;
        TSEGS.SEGDT(1) = static_cast<double>(0.1f);
    }

    int node(int user, double x, double y, double z) {
        const int i = ++MODCON.NNODE;
        NODTAB.NODNO(i) = user;
        NODTAB.X(i) = x;
        NODTAB.Y(i) = y;
        NODTAB.Z(i) = z;
        return i;
    }
    int material(int user, double density, double gas = 0.0) {
        const int m = ++MODCON.NMAT;
        MATTAB.MATNO(m) = user;
        MATTAB.MATP1(m) = density;
        MATTAB.MATP2(m) = gas;
        return m;
    }
    // Geometry values 1-6 and the two extra values.
    int geometry(int user, int type, std::initializer_list<double> p, double extra1 = 0.0, double extra2 = 0.0) {
        const int g = ++MODCON.NGEOM;
        GEOTAB.GEONO(g) = user;
        GEOTAB.GEOTYP(g) = type;
        int k = 1;
        for (const double v : p) GEOTAB.P(k++, g) = v;
        GEOTAB.GEOX(1, g) = extra1;
        GEOTAB.GEOX(2, g) = extra2;
        return g;
    }
    // A model element of structure s (the elements of structure 1 come first).
    int element(int user, int type, int n1, int n2, int mat, int geo, int s = 1) {
        const int e = ++MODCON.MAXE;
        ELMTAB.ELEMNO(e) = user;
        ELMTAB.ELEM(1, e) = n1;
        ELMTAB.ELEM(2, e) = n2;
        ELMTAB.ELEM(4, e) = mat;
        ELMTAB.ELEM(5, e) = geo;
        ELMTAB.ELEM(6, e) = type;
        ++STRDAT.NELS(s);
        STRDAT.NELTOT = MODCON.MAXE;
        return e;
    }

    // Traces the routine at the level on a debug file; its text after the run.
    void trace(const char* routine, int level) {
        IOUNIT.LDEBUG = 43;
        ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = dir_ + "/debug.txt", .status = rf::OpenStatus::Unknown}), rf::kOk);
        JOBCOM.IOPT(opt::TRCE) = 1;
        TRCLST.NTRACE = 1;
        TRCLST.TRCNAM(1) = routine;
        TRCLST.ITRPAR(1, 1) = level;
    }
    std::string traced() {
        rf::close(IOUNIT.LDEBUG);
        std::ifstream in(dir_ + "/debug.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void deck(const std::vector<std::string>& cards) { this->cards(deckSection(13, "CTRL", cards)); }
    void runDeck(const std::vector<std::string>& cards) {
        deck(cards);
        RC13();
    }
    int members() const {
        int n = 0;
        for (int q = 1; q <= NOFSEQ; ++q) n += NCFMEM(q, 1) + NCFMEM(q, 2) + NCFMEM(q, 3);
        return n;
    }
    // The small model of most tests: nodes along X at -10 (user 1-4: X 0, 10, 22,
    // 28), two nodes of structure 2 (user 5, 6), steel, a TUBE geometry with end
    // cuts 1.0 and 1.5 (1), a VTUB geometry (2), two plain TUBE geometries (3, 4),
    // and one model tube on each structure (users 101 and 201).
    void smallModel() {
        node(1, 0.0, 0.0, -10.0);
        node(2, 10.0, 0.0, -10.0);
        node(3, 22.0, 0.0, -10.0);
        node(4, 28.0, 0.0, -10.0);
        node(5, 0.0, 5.0, -10.0);
        node(6, 10.0, 5.0, -10.0);
        material(1, 7850.0);
        geometry(1, model::kTUBE, {1.0, 0.05, 0.0, 1.0, 1.5});
        geometry(2, model::kVTUB, {1.2, 0.05, 0.2, 2.5, 0.15, 2.5});
        geometry(3, model::kTUBE, {1.2, 0.05});
        geometry(4, model::kTUBE, {0.8, 0.04});
        element(101, model::kTUBE, 1, 2, 1, 1, 1);
        element(201, model::kTUBE, 5, 6, 1, 4, 2);
    }
};

}  // namespace osk::floodtest
