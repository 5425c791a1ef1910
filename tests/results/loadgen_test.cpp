// Tests of the load generation: the linear line load and its consistent node loads
// against integrals computed here, the hydrostatic end force against the
// submerged-section formula, the d'Alembert loads of a point mass in closed form,
// tubes dry and crossing the surface, and a floating tube jacket whose generated
// loads balance at its equilibrium draft.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../loads/tube_fixture.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/tubeloads.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "results/ldfile.h"
#include "results/loadgen.h"

namespace osk {
namespace {

constexpr double kPi = 3.14159265358979323846;

Vec6 fm(double f1, double f2, double f3, double m1, double m2, double m3) {
    Vec6 v;
    v(1) = f1, v(2) = f2, v(3) = f3, v(4) = m1, v(5) = m2, v(6) = m3;
    return v;
}

// Midpoint-rule integrals of a linear load over [a, a + c]: force and first moment.
struct Integrals {
    double force = 0, firstMoment = 0;
};
Integrals integrate(double qA, double qB, double a, double c, double (*weight)(double x, double L) = nullptr,
                    double L = 1.0) {
    Integrals r;
    const int n = 20000;
    const double h = c / n;
    for (int i = 0; i < n; ++i) {
        const double x = a + (i + 0.5) * h;
        const double q = qA + (qB - qA) * (x - a) / c;
        const double w = weight ? weight(x, L) : 1.0;
        r.force += q * w * h;
        r.firstMoment += x * q * w * h;
    }
    return r;
}

TEST(LineLoad, ReproducesForceAndMomentAboutEndA) {
    Vec3 qA, qB;
    lineLoad(fm(0, 0, 1000, 0, -3000, 0), 0.0, 10.0, qA, qB);
    EXPECT_DOUBLE_EQ(qA(3), 220.0);
    EXPECT_DOUBLE_EQ(qB(3), -20.0);

    // a = 2, c = 6: any force and moment about end A come back.
    const Vec6 cases[] = {fm(60, 1000, -400, 7, -3000, 250), fm(-5, -2, 3, 0, 11, -13), fm(0, 0, 0, 0, 0, 0)};
    for (const Vec6& load : cases) {
        lineLoad(load, 2.0, 6.0, qA, qB);
        const Integrals z = integrate(qA(3), qB(3), 2.0, 6.0), y = integrate(qA(2), qB(2), 2.0, 6.0);
        const Integrals x = integrate(qA(1), qB(1), 2.0, 6.0);
        EXPECT_NEAR(x.force, load(1), 1e-9);
        EXPECT_NEAR(y.force, load(2), 1e-6);
        EXPECT_NEAR(z.force, load(3), 1e-6);
        EXPECT_NEAR(-z.firstMoment, load(5), 1e-4);  // a z load at x turns about -y
        EXPECT_NEAR(y.firstMoment, load(6), 1e-4);
    }
}

double shapeA(double x, double L) { const double s = x / L; return 1 - 3 * s * s + 2 * s * s * s; }
double shapeB(double x, double L) { const double s = x / L; return 3 * s * s - 2 * s * s * s; }
double rotA(double x, double L) { const double s = x / L; return L * (s - 2 * s * s + s * s * s); }
double rotB(double x, double L) { const double s = x / L; return L * (s * s * s - s * s); }

TEST(ConsistentLoads, EqualTheIntegralsAgainstTheBeamShapeFunctions) {
    // Whole beam: the closed forms.
    const double L = 10.0, qA = 220.0, qB = -20.0;
    const ConsistentLoads w = consistentLoads(qA, qB, 0.0, L, L);
    EXPECT_NEAR(w.forceA, L * (7 * qA + 3 * qB) / 20, 1e-9);
    EXPECT_NEAR(w.forceB, L * (3 * qA + 7 * qB) / 20, 1e-9);
    EXPECT_NEAR(w.rotA, L * L * (3 * qA + 2 * qB) / 60, 1e-9);
    EXPECT_NEAR(w.rotB, -L * L * (2 * qA + 3 * qB) / 60, 1e-9);
    // Part lengths and offsets: numerical integration.
    const double parts[][5] = {{3.0, -1.0, 0.0, 4.0, 10.0}, {1.0, 2.0, 2.5, 6.0, 12.0}, {-7.0, 5.0, 0.0, 10.0, 10.0}};
    for (const auto& p : parts) {
        const ConsistentLoads c = consistentLoads(p[0], p[1], p[2], p[3], p[4]);
        EXPECT_NEAR(c.forceA, integrate(p[0], p[1], p[2], p[3], shapeA, p[4]).force, 1e-6);
        EXPECT_NEAR(c.forceB, integrate(p[0], p[1], p[2], p[3], shapeB, p[4]).force, 1e-6);
        EXPECT_NEAR(c.rotA, integrate(p[0], p[1], p[2], p[3], rotA, p[4]).force, 1e-6);
        EXPECT_NEAR(c.rotB, integrate(p[0], p[1], p[2], p[3], rotB, p[4]).force, 1e-6);
    }
    // The part-length force at end A in its closed form, beta = l_w / L.
    const double lw = 4.0, beta = lw / L, a = 3.0, b = -1.0;
    const ConsistentLoads part = consistentLoads(a, b, 0.0, lw, L);
    EXPECT_NEAR(part.forceA,
                L * beta / 20 * (10 * (a + b) - (5 * a + 15 * b) * beta * beta + (2 * a + 8 * b) * beta * beta * beta),
                1e-9);
    EXPECT_NEAR(part.forceB, L * beta * beta * beta / 20 * ((5 * a + 15 * b) - (2 * a + 8 * b) * beta), 1e-9);
}

TEST(EndForce, CircularSegmentMeetsTheSubmergedFormula) {
    resetRunState();
    const double D = 1.2, C = 0.8, h = 0.5 * D * C, rg = MODCON.RHOW * MODCON.GRAVTY;
    EXPECT_EQ(hydrostaticEndForce(h, D, C), 0.0);
    EXPECT_EQ(hydrostaticEndForce(h + 1.0, D, C), 0.0);
    EXPECT_NEAR(hydrostaticEndForce(-h, D, C), kPi / 8 * D * D * D * C * rg, 1e-3);
    EXPECT_NEAR(hydrostaticEndForce(-h, D, C), -sp(0.7853982) * D * D * (-h) * rg, 1e-9);
    // Continuous inside the cut range, and rising as the end goes down.
    double last = 0.0;
    for (int i = 1; i < 20; ++i) {
        const double p = hydrostaticEndForce(h - 2 * h * i / 20.0, D, C);
        EXPECT_GT(p, last);
        last = p;
    }
    EXPECT_NEAR(hydrostaticEndForce(-h + 1e-9, D, C), hydrostaticEndForce(-h, D, C), 1e-3);
}

// The generation on hand-set state: structure 1, the load file formatted on a file.
class LoadGeneration : public loadtest::TubeFixture {
protected:
    void SetUp() override {
        TubeFixture::SetUp();
        JOBCOM.IOPT(opt::LDOP) = -1;
        JOBCOM.IOPT(opt::FORM) = 1;
        JOBCOM.ILCASE = 1;
        STRDAT.NELST = 1;
        PRSEL.CLOADF.fill(1.0);
        IOUNIT.LFEMLD = 44;
        IOUNIT.NSD13 = 45;
        ASSERT_EQ(rf::open(IOUNIT.LFEMLD, {.name = dir_ + "/loads.txt", .status = rf::OpenStatus::Unknown}), rf::kOk);
        ASSERT_EQ(rf::open(IOUNIT.NSD13, {.name = "", .status = rf::OpenStatus::Scratch, .form = rf::Form::Unformatted}), rf::kOk);
        LDFSTA.opened = true;
    }
    void TearDown() override {
        rf::close(IOUNIT.LFEMLD);
        rf::close(IOUNIT.NSD13);
        TubeFixture::TearDown();
    }
    // The records of the load file: name and values.
    std::vector<std::pair<std::string, std::vector<double>>> loadRecords() {
        rf::flush(IOUNIT.LFEMLD);
        std::ifstream in(dir_ + "/loads.txt");
        std::vector<std::pair<std::string, std::vector<double>>> out;
        for (std::string l; std::getline(in, l);) {
            if (l.substr(0, 8) != "        ") out.push_back({l.substr(0, 8), {}});
            for (int k = 0; k < 4; ++k) out.back().second.push_back(std::stod(l.substr(8 + 16 * static_cast<std::size_t>(k), 16)));
        }
        return out;
    }
    std::vector<LoadScratchRecord> scratch() {
        rf::rewind(IOUNIT.NSD13);
        std::vector<LoadScratchRecord> out;
        LoadScratchRecord r;
        while (readLoadScratch(r)) out.push_back(r);
        return out;
    }
    // The chain of tube element 1 through its load generation; its immersion case.
    int generate() {
        const int ncs = immerse();
        CLTBDC(1, 1);
        DATUBE(1, 1, ncs);
        LDTUEC(1, 1, ncs);
        return ncs;
    }
    // A point mass at node 1 (element 1), mass m, inertia diag(ixx, iyy, izz).
    void pointMass(double m, double ixx, double iyy, double izz) {
        NODTAB.NODNO(1) = 1;
        MODCON.NNODE = 1;
        const int words[6] = {1, 0, 0, 1, 1, model::kPMAS};
        for (int k = 1; k <= 6; ++k) ELMTAB.ELEM(static_cast<std::size_t>(k), 1) = words[k - 1];
        MATTAB.MATP1(1) = m;
        GEOTAB.P1(1) = ixx, GEOTAB.P4(1) = iyy, GEOTAB.P6(1) = izz;
    }
};

TEST_F(LoadGeneration, PointMassAtRestGivesItsWeightInModelAxes) {
    pointMass(500.0, 1, 1, 1);
    // The jacket rolled by 90 degrees: global -z is model -y.
    STRDAT.POSN(4, 1) = kPi / 2;
    TSTEP.YREF(2, 1) = 0.0, TSTEP.YREF(3, 1) = 1.0;
    TSTEP.ZREF(2, 1) = -1.0, TSTEP.ZREF(3, 1) = 0.0;
    LDPMAS(1, 1);
    const auto r = loadRecords();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].first, "BNLOAD  ");
    const double W = 500.0 * MODCON.GRAVTY;
    EXPECT_NEAR(r[0].second[6], 0.0, 1e-3);
    EXPECT_NEAR(r[0].second[7], -W, 1e-2);
    EXPECT_NEAR(r[0].second[8], 0.0, 1e-3);
    for (int k = 9; k < 12; ++k) EXPECT_EQ(r[0].second[static_cast<std::size_t>(k)], 0.0);
    const auto s = scratch();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, model::kPMAS);
    EXPECT_NEAR(s[0].loads(1)(3), -W, 1e-9);
}

TEST_F(LoadGeneration, PointMassMomentIsMinusTheRateOfAngularMomentum) {
    pointMass(0.0, 100, 200, 300);
    STRDAT.VEL(4, 1) = 0.1, STRDAT.VEL(5, 1) = 0.2;
    LDPMAS(1, 1);
    const auto s = scratch();
    ASSERT_EQ(s.size(), 1u);
    const Vec6& v = s[0].loads(1);
    EXPECT_NEAR(v(4), 0.0, 1e-12);
    EXPECT_NEAR(v(5), 0.0, 1e-12);
    EXPECT_NEAR(v(6), -2.0, 1e-12);
    // With an angular acceleration as well: -I alpha - omega x (I omega).
    STRDAT.ACC(6, 1) = 0.5;
    LDPMAS(1, 1);
    EXPECT_NEAR(scratch()[1].loads(1)(6), -2.0 - 150.0, 1e-12);
}

TEST_F(LoadGeneration, DryTubeWritesItsWeightAsAUniformLineLoad) {
    // Horizontal dry tube, second node first in height order does not matter.
    tube({0, 0, 5}, {10, 0, 5}, 1.0, 0.05);
    MATTAB.MATP1(1) = 7850.0;
    FEMELM.slot(1) = 77;
    immerse();
    LDTUEC(1, 1, 7);
    const double m = MODCON.PI * 7850.0 * 0.05 * 0.95 * 10.0, W = m * MODCON.GRAVTY, q = -W / 10.0;
    const auto r = loadRecords();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].first, "BELOAD1 ");
    const auto& v = r[0].second;
    EXPECT_EQ(v[3], 1.0);   // LDTUEC hands over 1
    EXPECT_EQ(v[4], 77.0);  // the FEM element number
    EXPECT_EQ(v[5], 0.0);
    EXPECT_EQ(v[6], 0.0);
    EXPECT_NEAR(v[11], q, std::fabs(q) * 1e-6);
    EXPECT_NEAR(v[14], q, std::fabs(q) * 1e-6);
    const auto s = scratch();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].loads(1)(3), q * 10 / 2, 1e-6 * W);
    EXPECT_NEAR(s[0].loads(1)(5), -q * 100 / 12, 1e-6 * W);
    EXPECT_NEAR(s[0].loads(2)(5), q * 100 / 12, 1e-6 * W);
    // A dry element's total load set (items 8, 9) is its weight.
    EXPECT_NEAR(s[0].loads(3)(3), -W, 1e-6 * W);
    EXPECT_NEAR(s[0].loads(4)(3), -W, 1e-6 * W);
}

TEST_F(LoadGeneration, EccentricRoutineHandsOverZeroAndKeepsTheEndLoads) {
    // Without eccentricity data the eccentric routine meets the end-cut one, but
    // hands over element number 0 and keeps the end loads as items 8 and 9.
    tube({10, 0, 5}, {0, 0, 5}, 1.0, 0.05);
    MATTAB.MATP1(1) = 7850.0;
    FEMELM.slot(1) = 77;
    immerse();
    LDTUBE(1, 1, 7);
    const auto r = loadRecords();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].second[3], 0.0);
    const auto s = scratch();
    ASSERT_EQ(s.size(), 1u);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_NEAR(s[0].loads(3)(i), s[0].loads(1)(i), 1e-9);
        EXPECT_NEAR(s[0].loads(4)(i), s[0].loads(2)(i), 1e-9);
    }
    // The axes of the record turn the element's x (node 1 to node 2 here) into global -x.
    EXPECT_NEAR(s[0].axes(1, 1), -1.0, 1e-12);
}

TEST_F(LoadGeneration, EndCutsAsLongAsTheElementAreNeglectedWithAWarning) {
    IOUNIT.LLOG = 47;
    ASSERT_EQ(rf::open(IOUNIT.LLOG, {.name = dir_ + "/log.txt", .status = rf::OpenStatus::Unknown}), rf::kOk);
    tube({0, 0, 5}, {10, 0, 5}, 1.0, 0.05, 0.0, 4.0, 6.0);
    MATTAB.MATP1(1) = 7850.0;
    FEMELM.slot(1) = 9;
    immerse();
    LDTUEC(1, 1, 7);
    LDTUEC(1, 1, 7);
    rf::close(IOUNIT.LLOG);
    EXPECT_EQ(NWARN, 2);
    const std::string text = listingText();
    EXPECT_NE(text.find(" **** WARNING - ENDCUTS FOR ELEMENT       1 EXCEEDS ELEMENT LENGTH. - ENDCUTS NEGLECTED."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("                 LENGTHS: ELEMENT = 10.0000, ENDCUT 1 = 4.000 , ENDCUT 2 = 6.000"),
              std::string::npos);
    std::ifstream log(dir_ + "/log.txt");
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    std::size_t headings = 0;
    for (std::size_t p = all.find(" **** WARNINGS - ENDCUT:"); p != std::string::npos; p = all.find(" **** WARNINGS - ENDCUT:", p + 1))
        ++headings;
    EXPECT_EQ(headings, 1u);
    EXPECT_NE(all.find("       1    10.0000     4.0000     6.0000      0.0000"), std::string::npos) << all;
    // The whole element carries the line load: distances 0 and 0.
    const auto r = loadRecords();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].second[5], 0.0);
    EXPECT_EQ(r[0].second[6], 0.0);
}

TEST_F(LoadGeneration, TraceOfAWetTubeShowsTheLoadSetsBeforeAndAfterTheFactors) {
    IOUNIT.LDEBUG = 48;
    ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = dir_ + "/debug.txt", .status = rf::OpenStatus::Unknown}), rf::kOk);
    JOBCOM.IOPT(opt::TRCE) = 1;
    TRCLST.NTRACE = 1;
    TRCLST.TRCNAM(1) = "LDTUBE";
    TRCLST.ITRPAR(1, 1) = 5;
    tube({0, 0, -5}, {10, 0, -5}, 1.0, 0.05);
    MATTAB.MATP1(1) = 7850.0;
    const int ncs = immerse();
    CLTBDC(1, 1);
    DATUBE(1, 1, ncs);
    LDTUEC(1, 1, ncs);
    rf::close(IOUNIT.LDEBUG);
    std::ifstream in(dir_ + "/debug.txt");
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* text : {" NSI IJ2 NCS", "INERTIA/WT BEFORE LOAD FACTORS APPLIED", "INERTIA/WT AFTER LOAD FACTORS APPLIED",
                             "HYD FORCES BEFORE LOAD FACTORS APPLIED", "HYD FORCES AFTER LOAD FACTORS APPLIED", " 9.AMML",
                             " HYDFOR"})
        EXPECT_NE(all.find(text), std::string::npos) << text;
}

TEST_F(LoadGeneration, PartLengthTraceNamesTheRecordHeightsFromLevelFive) {
    // A vertical tube from Z 5 down to Z -5: its second end is the lower one, so the
    // record holds the lower end's height in word 6 and the upper end's in word 3.
    for (int level : {4, 5}) {
        SCOPED_TRACE(level);
        if (level != 4) {
            TearDown();
            SetUp();
        }
        IOUNIT.LDEBUG = 48;
        const std::string name = dir_ + "/debug" + std::to_string(level) + ".txt";
        ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = name, .status = rf::OpenStatus::Unknown}), rf::kOk);
        JOBCOM.IOPT(opt::TRCE) = 1;
        TRCLST.NTRACE = 1;
        TRCLST.TRCNAM(1) = "LDTUBE";
        TRCLST.ITRPAR(1, 1) = level;
        tube({0, 0, 5}, {0, 0, -5}, 1.0, 0.05);
        MATTAB.MATP1(1) = 7850.0;
        ASSERT_EQ(generate(), 4);
        rf::close(IOUNIT.LDEBUG);
        std::ifstream in(name);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        const auto head = std::find(lines.begin(), lines.end(), " PART LENGTH LOADINGG");
        if (level < 5) {
            EXPECT_EQ(head, lines.end());
            continue;
        }
        ASSERT_LT(head + 5, lines.end());
        EXPECT_EQ(head[1], "  COUT36  5.0000E+00 -5.0000E+00");
        EXPECT_EQ(head[2], "  NZ1 NL           6           3");
        for (const auto& [k, label] : {std::pair{3, "  D     "}, std::pair{4, "  ST/CT "}, std::pair{5, "  SLP   "}})
            EXPECT_EQ(head[k].substr(0, 8), label);
    }
}

TEST_F(LoadGeneration, TriangleNodeLoadsReproduceTheTotalAboutTheCentroid) {
    // Corners (0,0,-1), (6,0,-1), (0,3,-1): element axes = global axes.  The record's
    // corner order is the node order of the triangle chain: as given, or starting at
    // the longest side (nodes 2, 3, then 1) as the chain picks it for this triangle.
    const double corners[3][3] = {{0, 0, -1}, {6, 0, -1}, {0, 3, -1}};
    const int orders[2][3] = {{1, 2, 3}, {2, 3, 1}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order[0]);
        if (&order != &orders[0]) {  // a fresh fixture for the second order
            TearDown();
            SetUp();
        }
        MODCON.NNODE = 3;
        for (int j = 1; j <= 3; ++j) {
            NODTAB.NODNO(j) = j;
            NODTAB.X(j) = corners[j - 1][0], NODTAB.Y(j) = corners[j - 1][1], NODTAB.Z(j) = corners[j - 1][2];
            for (int i = 1; i <= 3; ++i) ELMWRK.COUT(static_cast<std::size_t>(3 * (j - 1) + i)) = corners[j - 1][i - 1];
            ELMWRK.IXEND(j) = order[j - 1];
            ELMTAB.ELEM(j, 1) = j;
        }
        ELMTAB.ELEM(6, 1) = model::kTRIA;
        for (int i = 1; i <= 3; ++i) ELMWRK.LOCDC(i, i) = 1.0;
        ELMWRK.DRGL = fm(10, -20, 30, 5, 7, -11);  // about the record's first corner
        LDTRIA(1, 1, 8);
        const auto s = scratch();
        ASSERT_EQ(s.size(), 1u);
        const double c[3] = {2, 1, -1};  // centroid
        double F[3] = {}, M[3] = {};
        for (int j = 1; j <= 3; ++j) {
            const Vec6& v = s[0].loads(static_cast<std::size_t>(j));
            const double r[3] = {corners[j - 1][0] - c[0], corners[j - 1][1] - c[1], corners[j - 1][2] - c[2]};
            const double f[3] = {v(1), v(2), v(3)};
            const double rxf[3] = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
            for (int i = 0; i < 3; ++i) F[i] += f[i], M[i] += v(static_cast<std::size_t>(i + 4)) + rxf[i];
        }
        // The moment about the centroid: M - (c - first corner) x F.
        const double* first = corners[order[0] - 1];
        const double d[3] = {c[0] - first[0], c[1] - first[1], c[2] - first[2]}, f0[3] = {10, -20, 30};
        const double dxf[3] = {d[1] * f0[2] - d[2] * f0[1], d[2] * f0[0] - d[0] * f0[2], d[0] * f0[1] - d[1] * f0[0]};
        const double m0[3] = {5, 7, -11};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(F[i], f0[i], 1e-9);
            EXPECT_NEAR(M[i], m0[i] - dxf[i], 1e-9);
        }
        // Each node carries a third of the force.
        EXPECT_NEAR(s[0].loads(2)(3), 10.0, 1e-12);
        EXPECT_EQ(loadRecords().size(), 3u);  // one BNLOAD record per node
    }
}

TEST_F(LoadGeneration, SubmergedTubeRecordsFollowTheOutputOptions) {
    struct Row {
        const char* what;
        int option;      // option switched on, 0 none
        int structural;  // elements of the structural model
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {"default", 0, 1, {"BELOAD1 ", "BNLOAD  ", "BNLOAD  "}},
        {"NOHE", opt::NOHE, 1, {"BELOAD1 "}},
        {"SGJL", opt::SGJL, 1, {}},
        {"outside the structural model", 0, 0, {"BNLOAD  ", "BNLOAD  "}},
    };
    const double D = 1.0, P = kPi / 4 * D * D * 10.0 * MODCON.RHOW * MODCON.GRAVTY;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        rf::rewind(IOUNIT.LFEMLD);
        rf::endfile(IOUNIT.LFEMLD);
        rf::rewind(IOUNIT.NSD13);
        rf::endfile(IOUNIT.NSD13);
        JOBCOM.IOPT(opt::NOHE) = JOBCOM.IOPT(opt::SGJL) = 0;
        if (row.option != 0) JOBCOM.IOPT(row.option) = 1;
        STRDAT.NELST = row.structural;
        tube({0, 0, -10}, {10, 0, -10}, D, 0.05);
        MATTAB.MATP1(1) = 7850.0;
        FEMELM.slot(1) = 3;
        ASSERT_EQ(generate(), 8);
        const auto r = loadRecords();
        std::vector<std::string> names;
        for (const auto& rec : r) names.push_back(rec.first);
        EXPECT_EQ(names, row.names);
        if (row.option == 0 && row.structural == 1) {
            // The axial end forces at the two ends: P and -P (no axial buoyancy).
            EXPECT_NEAR(r[1].second[6], P, 1e-6 * P);
            EXPECT_NEAR(r[2].second[6], -P, 1e-6 * P);
        }
        EXPECT_EQ(scratch().size(), 1u);
    }
}

TEST_F(LoadGeneration, WeightIsZeroWhenTheDefaultTraceLevelIsExactlyOne) {
    tube({0, 0, 5}, {10, 0, 5}, 1.0, 0.05);
    MATTAB.MATP1(1) = 7850.0;
    for (int trc1 : {1, 3}) {
        JOBCOM.IOPT(opt::TRC1) = trc1;
        immerse();
        LDTUEC(1, 1, 7);
    }
    const auto s = scratch();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].loads(3)(3), 0.0);
    EXPECT_LT(s[1].loads(3)(3), 0.0);
}

TEST_F(LoadGeneration, VerticalTubeCrossingTheSurfaceWritesAPartLengthLoad) {
    tube({0, 0, 5}, {0, 0, -5}, 1.0, 0.05);  // second node lower: swap
    MATTAB.MATP1(1) = 7850.0;
    FEMELM.slot(1) = 5;
    const int ncs = immerse();
    ASSERT_EQ(ncs, 4);
    CLTBDC(1, 1);
    DATUBE(1, 1, ncs);
    LDTUEC(1, 1, ncs);
    const auto r = loadRecords();
    int lineLoads = 0;
    for (const auto& [name, v] : r) {
        if (name != "BELOAD1 ") continue;
        ++lineLoads;
        if (lineLoads == 2) {
            // Wet length 5 from end A (the second node): in node order 5 then 0.
            EXPECT_NEAR(v[5], 5.0, 1e-5);
            EXPECT_NEAR(v[6], 0.0, 1e-5);
        }
    }
    EXPECT_EQ(lineLoads, 2);
    // The buoyancy of the wet part is the part-length load's axial force.
    const double buoyancy = MODCON.RHOW * MODCON.GRAVTY * kPi / 4 * 5.0;
    const auto s = scratch();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].nodes(1), 2);
    EXPECT_NEAR(s[0].loads(3)(1), buoyancy - MODCON.PI * 7850.0 * 0.05 * 0.95 * 10.0 * MODCON.GRAVTY,
                1e-3 * buoyancy);
}

// Equilibrium draft d of a horizontal tube: segment area A(d) with rho_w A = steel
// mass per length.
double equilibriumDraft(double D, double t, double rhoS, double rhoW) {
    const double R = D / 2, target = rhoS * kPi * t * (D - t) / rhoW;
    double lo = 0.0, hi = D;
    for (int i = 0; i < 200; ++i) {
        const double d = 0.5 * (lo + hi);
        const double area = R * R * std::acos((R - d) / R) - (R - d) * std::sqrt(2 * R * d - d * d);
        (area < target ? lo : hi) = d;
    }
    return 0.5 * (lo + hi);
}

TEST_F(LoadGeneration, FloatingTubeJacketAtRestBalancesItsWeight) {
    // Two tubes end to end at the equilibrium draft; no load file is open.
    rf::close(IOUNIT.LFEMLD);
    LDFSTA.opened = false;
    const double D = 2.0, t = 0.05, rhoS = 7850.0;
    const double d = equilibriumDraft(D, t, rhoS, MODCON.RHOW), z = d - D / 2;
    tube({0, 0, -z}, {12, 0, -z}, D, t);
    MATTAB.MATP1(1) = rhoS;
    NODTAB.NODNO(3) = 3, NODTAB.X(3) = 24, NODTAB.Z(3) = -z;
    MODCON.NNODE = 3;
    for (int k = 1; k <= 6; ++k) ELMTAB.ELEM(static_cast<std::size_t>(k), 2) = ELMTAB.ELEM(static_cast<std::size_t>(k), 1);
    ELMTAB.ELEM(1, 2) = 2, ELMTAB.ELEM(2, 2) = 3;
    ELMTAB.ELEMNO(2) = 2;
    STRDAT.NELS(1) = STRDAT.NELTOT = STRDAT.NELST = 2;
    STRDAT.POSN(1, 1) = 12.0;
    STRDAT.CGST(1, 1) = 12.0;
    for (int e = 1; e <= 2; ++e) {
        int ncs = 0;
        double zmax2 = -1e9, zmin2 = 1e9;
        HLTUBE(1, e, ncs, zmax2, zmin2, 1);
        ASSERT_EQ(ncs, 1);
        CLTBDC(1, e);
        DATUBE(1, e, ncs);
        LDTUEC(1, e, ncs);
    }
    PRREAC();
    const std::string text = listingText();
    const std::string warning = " **** WARNING - NO LOAD FILE IS OPEN (ONLY A RESTART RUN OF STAGE 1 OR 2 WRITES ONE) "
                                "- LOAD RECORDS NOT WRITTEN";
    EXPECT_NE(text.find(warning), std::string::npos);
    EXPECT_EQ(text.find(warning), text.rfind(warning));
    const std::size_t at = text.find("   RESIDUAL FORCE(AT C.O.G.)   ");
    ASSERT_NE(at, std::string::npos) << text;
    std::istringstream values(text.substr(at + 31, 96));
    double f[6];
    for (double& v : f) values >> v;
    const double weight = 2 * MODCON.PI * rhoS * t * (D - t) * 12.0 * MODCON.GRAVTY;
    EXPECT_LT(std::fabs(f[2]), 0.01 * weight) << text.substr(at, 130);
    EXPECT_GT(weight, 1e5);
    EXPECT_LT(std::fabs(f[0]), 0.01 * weight);
}

}  // namespace
}  // namespace osk
