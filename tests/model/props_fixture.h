// Fixture of the property and summary tests: a fresh run state, the listing and
// the message log on files, and model tables filled entry by entry.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <string>
#include <vector>

#include "decks_fixture.h"
#include "jobcontrol/pagehead.h"
#include "model/props.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk::modeltest {

// pi as the whole program uses it.
inline const double kPi = sp(3.141592);

class PropsFixture : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        IOUNIT.LLOG = 43;
        ASSERT_EQ(rf::open(IOUNIT.LLOG, {.name = logPath(), .status = rf::OpenStatus::Unknown}), rf::kOk);
        PAGHDR();  // the first call of a run prints nothing
        STRDAT.NSTRUC = 1;
    }
    void TearDown() override {
        rf::close(IOUNIT.LLOG);
        ModelFixture::TearDown();
    }

    std::string logPath() const { return dir_ + "/log.txt"; }
    std::vector<std::string> logLines() {
        rf::flush(IOUNIT.LLOG);
        std::ifstream in(logPath());
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        for (std::size_t at = 0, nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1)
            lines.push_back(all.substr(at, nl - at));
        return lines;
    }
    bool listingHas(const std::string& line) {
        for (const auto& l : listing())
            if (l == line) return true;
        return false;
    }
    bool listingContains(const std::string& text) { return listingText().find(text) != std::string::npos; }

    int node(double x, double y, double z) {
        const int i = ++MODCON.NNODE;
        NODTAB.NODNO(i) = i;
        NODTAB.X(i) = x;
        NODTAB.Y(i) = y;
        NODTAB.Z(i) = z;
        return i;
    }
    int material(double p1) {
        const int m = ++MODCON.NMAT;
        MATTAB.MATNO(m) = 100 + m;
        MATTAB.MATP1(m) = p1;
        return m;
    }
    int geometry(int type, std::initializer_list<double> p) {
        const int g = ++MODCON.NGEOM;
        GEOTAB.GEONO(g) = 200 + g;
        GEOTAB.GEOTYP(g) = type;
        int k = 1;
        for (double v : p) GEOTAB.P(k++, g) = v;
        return g;
    }
    // An element of structure `structure` (elements must be added structure by
    // structure): words 1-5 of its record, its user number 1000 + index.
    int element(int type, std::array<int, 5> words, int structure = 1) {
        const int e = ++MODCON.MAXE;
        for (int k = 1; k <= 5; ++k) ELMTAB.ELEM(k, e) = words[static_cast<std::size_t>(k - 1)];
        ELMTAB.ELEM(6, e) = type;
        ELMTAB.ELEMNO(e) = 1000 + e;
        ++STRDAT.NELS(structure);
        if (type >= 1 && type <= NETYP) ++ELMTAB.NELTYP(type, structure);
        return e;
    }
    // A tube between two new nodes.
    int tube(const std::array<double, 3>& a, const std::array<double, 3>& b, int mat, int geo) {
        const int n1 = node(a[0], a[1], a[2]);
        const int n2 = node(b[0], b[1], b[2]);
        return element(model::kTUBE, {n1, n2, 0, mat, geo});
    }
    void clearSums() { model::clearStructureSums(); }
};

// Relative closeness for values computed along different routes.
inline ::testing::AssertionResult nearRel(double actual, double expected, double rel = 1e-12) {
    const double tol = rel * std::max(1.0, std::fabs(expected));
    if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected << " by more than " << tol;
}

}  // namespace osk::modeltest
