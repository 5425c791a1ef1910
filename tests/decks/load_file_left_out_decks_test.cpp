// What the load file of a launch leaves out, and where it puts a projected tube's
// loads, checked against figures the run prints elsewhere: the loads of the element
// types without load generation against the listing's residual force, the count
// option SGJL gives against the file written without it, and a tube projected onto
// its member, given either way round, against the tube's own loads in the listing.
// The jacket is the FEM import example's, alone (option STR1), a few steps upright
// in the water.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "deckrun.h"
#include "load_file_records.h"
#include "restart_file.h"

namespace {

namespace fs = std::filesystem;
using loadfile::Record;

const fs::path kConvert = fs::path(OSK_SOURCE_DIR) / "examples" / "convert";

// The model run: the jacket converted from its FEM file with the cards `extra`.
void modelRun(const fs::path& dir, const std::string& extra) {
    for (const char* f : {"jacket.FEM", "endcut.inp"}) deckrun::writeFile(dir / f, deckrun::readBytes(kConvert / f));
    deckrun::writeFile(dir / "model.cnv", "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP final.inp\nJINP jacket.FEM\n"
                                          "EINP endcut.inp\nOINP extra.crd\n");
    deckrun::writeFile(dir / "extra.crd", "TITLE,LOADS LEFT OUT\nOPTIONS,LDOP,DATA,END\n" + extra + "FLPR,150.0,1025.0\n");
    const deckrun::Result r = deckrun::run(dir, {"/INPUT=model.cnv"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
}

// The RESTART 1 launch with LDOP of the jacket alone, its centre of gravity (model Z
// 15.893) at height `z`, upright and at rest, three steps of 0.1 s; the load file
// is loads_LDOPT0.FEM.
deckrun::Result loadsRun(const fs::path& dir, const std::string& options, const std::string& z,
                         const std::string& wave = "") {
    deckrun::writeFile(dir / "loads.inp", "JOB DEZEVE METRIC               8.1\nTITLE LOADS\nOPTIONS LDOP STR1 " +
                                              options + " END\nRESTART  1\n      POS1       0.0       0.0" + z +
                                              "       0.0       0.0       0.0\n"
                                              "      VEL1       0.0       0.0       0.0       0.0       0.0       0.0\n"
                                              "      TIME         3         0       0.1       0.0\n" + wave);
    return deckrun::run(dir, {"/INPUT=loads"});
}

// The numbers of the first listing line that begins with `head`, after it.
std::vector<double> numbersAfter(const fs::path& listing, const std::string& head) {
    for (const std::string& l : deckrun::readLines(listing))
        if (l.rfind(head, 0) == 0) return deckrun::numbers(l.substr(head.size()));
    return {};
}

// The numbers of the line after the first that holds `text`.
std::vector<double> numbersBelow(const fs::path& listing, const std::string& text) {
    const std::vector<std::string> lines = deckrun::readLines(listing);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return deckrun::numbers(lines[i + 1]);
    return {};
}

// ---------------------------------------------------------------- types without load generation

struct UnwrittenRow {
    const char* name;
    std::string extra;  // cards of the model run
    std::string z;      // the centre of gravity's height
    std::string wave;   // the wave deck
    int elements;       // elements without records that carry a load
    std::string types;
};

void PrintTo(const UnwrittenRow& row, std::ostream* os) { *os << row.name; }

// A prism of length 2 on the triangle 202-102-302 (model Z 15 to 17); plates and a
// TRAP element beside leg 401-403, below the water.
const std::string kPrism = "NSE1,PRIS,71,202,102,302,,71\nGEOM,PRIS,71,2.0\n";
const std::string kPlates = "NODE,501,-7.0,7.0,0.0\nNODE,502,-7.0,7.0,15.0\nNODE,503,-7.0,7.0,30.0\n"
                            "NSE1,QPPL,81,401,501,502,402\nNSE1,TPPL,82,402,502,503\n"
                            "NSE1,TRAP,83,401,402,501,,83\nGEOM,TRAP,83\n";

std::vector<UnwrittenRow> unwrittenRows() {
    return {
        // The water at model Z 16: half the prism's 144 m3 under it.
        {"TubesOnly", "", "    -0.107", "", 0, ""},
        {"PrismHalfUnderWater", kPrism, "    -0.107", "", 1, "PRIS"},
        {"FourKindsInAWave", kPrism + kPlates, "    -0.107", "      WDEF                 8.0       1.0       0.0      30.0\n",
         4, "PRIS, TRAP, TPPL, QPPL"},
    };
}

class UnwrittenLoadsDecks : public ::testing::TestWithParam<UnwrittenRow> {};

// Every load of the jacket is in the load generation but those of the elements
// without it, so the residual force that the listing prints (the sum of the
// generated loads, the d'Alembert inertia included) is the force those elements
// carry, reversed: the warning's figure.
TEST_P(UnwrittenLoadsDecks, TheWarningGivesTheForceTheListingsResidualLacks) {
    const UnwrittenRow& row = GetParam();
    deckrun::TempDir dir;
    modelRun(dir.path(), row.extra);
    const deckrun::Result r = loadsRun(dir.path(), "", row.z, row.wave);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const fs::path listing = dir.path() / "loads.LOG";
    const std::vector<double> residual = numbersAfter(listing, "   RESIDUAL FORCE(AT C.O.G.)");
    ASSERT_EQ(residual.size(), 6u);
    const std::string head = " **** WARNING **** LOAD FILE: NO LOAD RECORDS FOR ";
    if (row.elements == 0) {
        EXPECT_FALSE(deckrun::hasText(listing, head));
        // Against the jacket's weight of some 5E6 N.
        EXPECT_LT(std::hypot(residual[0], residual[1], residual[2]), 1.0);
        return;
    }
    const std::string first = head + std::to_string(row.elements) + (row.elements == 1 ? " ELEMENT (" : " ELEMENTS (") +
                              row.types + ") CARRYING A LOAD";
    EXPECT_TRUE(deckrun::hasLine(listing, first)) << first;
    EXPECT_TRUE(deckrun::hasText(dir.path() / "OSKAVERNIM.MLG", first)) << first;
    // Load case 1, its count and the force (global axes).
    const std::vector<double> table = numbersBelow(listing, "LOAD CASE  ELEMENTS         X-FORCE");
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0], 1.0);
    EXPECT_EQ(table[1], row.elements);
    const double size = std::hypot(residual[0], residual[1], residual[2]);
    EXPECT_GT(size, 1.0e5);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(table[2 + static_cast<std::size_t>(i)], -residual[static_cast<std::size_t>(i)], 1.0e-6 * size) << i;
}

INSTANTIATE_TEST_SUITE_P(Rows, UnwrittenLoadsDecks, ::testing::ValuesIn(unwrittenRows()),
                         [](const ::testing::TestParamInfo<UnwrittenRow>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- loads added after the element loop

// The warned rows of every "NO LOAD RECORDS" warning of the listing: load case,
// count and force, each row under its warning's heading.
std::vector<std::vector<double>> warnedRows(const fs::path& listing) {
    const std::vector<std::string> lines = deckrun::readLines(listing);
    std::vector<std::vector<double>> rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("LOAD FILE: NO LOAD RECORDS FOR ") == std::string::npos) continue;
        std::size_t k = i + 1;
        while (k < lines.size() && lines[k].find("   LOAD CASE") == std::string::npos) ++k;
        for (++k; k < lines.size(); ++k) {
            std::vector<double> v = deckrun::numbers(lines[k]);
            if (v.size() != 5) break;
            rows.push_back(std::move(v));
        }
    }
    return rows;
}

// The force of every load record of the file added up (model axes): the node
// loads' forces and the line loads integrated over their loaded part, each
// element's length from its nodes in the model copied into the file.
std::array<double, 3> recordsForce(const std::vector<Record>& rs) {
    std::map<int, std::array<double, 3>> at;        // internal node: coordinates
    std::map<int, std::pair<int, int>> ends;         // FEM element number: its two nodes
    for (const Record& r : rs) {
        if (r.name == "GCOORD" && r.values.size() >= 4)
            at[static_cast<int>(r.values[0])] = {r.values[1], r.values[2], r.values[3]};
        if (r.name == "GELMNT1" && r.values.size() >= 6)
            ends[static_cast<int>(r.values[1])] = {static_cast<int>(r.values[4]), static_cast<int>(r.values[5])};
    }
    std::array<double, 3> sum{};
    for (const Record& r : rs) {
        if (r.name == "BNLOAD")
            for (std::size_t k = 0; k < 3; ++k) sum[k] += r.values.at(6 + k);
        if (r.name != "BELOAD1") continue;
        const auto e = ends.at(static_cast<int>(r.values.at(4)));
        const std::array<double, 3> a = at.at(e.first), b = at.at(e.second);
        const double L = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        const double span = L - r.values.at(5) - r.values.at(6);
        for (std::size_t k = 0; k < 3; ++k) sum[k] += 0.5 * (r.values.at(9 + k) + r.values.at(12 + k)) * span;
    }
    return sum;
}

struct AddedRow {
    const char* name;
    std::string model;               // cards of the model run
    std::string cards;               // cards of the launch beside its TIME card
    std::vector<std::string> heads;  // what each warning names after "NO LOAD RECORDS FOR "
};

void PrintTo(const AddedRow& row, std::ostream* os) { *os << row.name; }

// Leg 101-102 30 per cent full of water; a tube of its own beside it, between
// nodes 905 and 906, 30 per cent full behind its closed valves; a cable from the top of leg 101-103 to a
// point above the jacket; a sling of four lines from the leg tops to a hook above
// the centre; a heave stiffness about a height 1.1 m above the jacket's, a heave
// damping and a heave added mass in the wave deck (the third of six cards each).
const std::string kFlooded = "      CTRL TUBE    1  101  102    0    0    1  30.\n";
const std::string kValveModel = "NODE,905,-7.0,-7.0,2.0\nNODE,906,-7.0,-7.0,14.0\n"
                                "GEOM,VTUB,99,1.0,0.05,0.2,2.5,0.15,2.5\n";
const std::string kValveFlooded = "      CTRL VTUB    1  905  906    0    0   99  30. 100.  905  905  906  906VALV\n";
const std::string kCable = "      LINE    1  103    0    0     1.0E4        5.       0.0       0.0      40.0\n";
const std::string kSling = "      SLN1                           0.0       0.0       0.0       0.0      50.0\n"
                           "      LINE    1  103    0    0     1.0E4       20.\n"
                           "      LINE    1  203    0    0     1.0E4       20.\n"
                           "      LINE    1  303    0    0     1.0E4       20.\n"
                           "      LINE    1  403    0    0     1.0E4       20.\n";
// A line between the tops of two legs, held inside the jacket: it pulls the
// jacket with nothing and is no cable the warning counts.
const std::string kTied = "      LINE    1  103    1  203     1.0E4        1.\n";
const std::string kWaveTerms = "      ZCGE    1    0       1.0\n"
                               "      LSTF    1    0\n      LSTF    1    0\n"
                               "      LSTF    1    0       0.0       0.0     1.0E6\n"
                               "      DAMP    1    0\n      DAMP    1    0\n"
                               "      DAMP    1    0       0.0       0.0     1.0E6\n"
                               "      ADDM    1    0\n      ADDM    1    0\n"
                               "      ADDM    1    0       0.0       0.0     1.0E5\n";

std::vector<AddedRow> addedRows() {
    const std::string water = "THE WATER OF 1 FLOODED MEMBER (CONTROL-FLOODED)";
    const std::string cable = "1 CABLE (LINES OF DECK 14 OUTSIDE A SLING) PULLING ON THE JACKET";
    const std::string sling = "4 SLING LINES (DECK 14) PULLING ON THE JACKET";
    const std::string terms = "3 TERMS OF THE WAVE DECK (LSTF, DAMP, ADDM) CARRYING A LOAD";
    return {
        {"ControlFloodedTube", "", kFlooded, {water}},
        {"ValveFloodedTube", kValveModel, kValveFlooded, {"THE WATER OF 1 FLOODED MEMBER (VALVE-FLOODED)"}},
        {"Cable", "", kCable, {cable}},
        {"CableBesideALineTiedInsideTheJacket", "", kCable + kTied, {cable}},
        {"Sling", "", kSling, {sling}},
        {"WaveDeckTerms", "", kWaveTerms, {terms}},
        {"AllKindsTogether", kValveModel, kFlooded + kValveFlooded + kCable + kSling + kWaveTerms,
         {"THE WATER OF 2 FLOODED MEMBERS (CONTROL-FLOODED, VALVE-FLOODED)", cable, sling, terms}},
    };
}

class AddedLoadsDecks : public ::testing::TestWithParam<AddedRow> {};

// The jacket afloat, alone: the load file's records with the forces the warnings
// name make a body in balance (its inertia is in the records), so the warned forces
// are what the records lack, and the listing's residual is their sum reversed.
TEST_P(AddedLoadsDecks, TheWarningsGiveTheForceTheRecordsLack) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 is not available";
    const AddedRow& row = GetParam();
    deckrun::TempDir dir;
    modelRun(dir.path(), row.model);
    const deckrun::Result r = loadsRun(dir.path(), "", "    -0.107", row.cards);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const fs::path listing = dir.path() / "loads.LOG";
    for (const std::string& head : row.heads) {
        const std::string line = " **** WARNING **** LOAD FILE: NO LOAD RECORDS FOR " + head;
        EXPECT_TRUE(deckrun::hasLine(listing, line)) << line;
        EXPECT_TRUE(deckrun::hasText(dir.path() / "OSKAVERNIM.MLG", line)) << line;
    }
    const std::vector<std::vector<double>> rows = warnedRows(listing);
    ASSERT_EQ(rows.size(), row.heads.size());
    std::array<double, 3> warned{};
    for (const std::vector<double>& w : rows) {
        EXPECT_EQ(w[0], 1.0);  // load case 1
        EXPECT_GE(w[1], 1.0);
        for (std::size_t k = 0; k < 3; ++k) warned[k] += w[2 + k];
    }
    const double size = std::hypot(warned[0], warned[1], warned[2]);
    EXPECT_GT(size, 1.0e4);

    const std::vector<double> residual = numbersAfter(listing, "   RESIDUAL FORCE(AT C.O.G.)");
    ASSERT_EQ(residual.size(), 6u);
    // The warned figures are printed to 7 digits.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(warned[k], -residual[k], 1.0e-6 * size) << k;

    // The records' force turned from the jacket's axes into global axes with the
    // direction cosines the listing prints (to 4 decimals: within 1E-4 of the
    // force), the records in single precision, some hundred of them against the
    // jacket's weight of 5E6 N (within 20 N).
    const std::vector<Record> rs = loadfile::decode(dir.path() / "loads_LDOPT0.FEM");
    ASSERT_FALSE(rs.empty());
    const std::array<double, 3> model = recordsForce(rs);
    const std::vector<double> x = numbersAfter(listing, "   DIRECTION COSINES  X=");
    const std::vector<double> y = numbersAfter(listing, "                      Y=");
    const std::vector<double> z = numbersAfter(listing, "                      Z=");
    ASSERT_EQ(x.size() + y.size() + z.size(), 9u);
    const double tolerance = 20.0 + 1.0e-4 * (std::fabs(model[0]) + std::fabs(model[1]) + std::fabs(model[2]));
    for (std::size_t k = 0; k < 3; ++k) {
        const double global = x[k] * model[0] + y[k] * model[1] + z[k] * model[2];
        EXPECT_NEAR(global + warned[k], 0.0, tolerance) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, AddedLoadsDecks, ::testing::ValuesIn(addedRows()),
                         [](const ::testing::TestParamInfo<AddedRow>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- option SGJL

int loadRecords(const std::vector<Record>& rs) { return loadfile::count(rs, "BELOAD1") + loadfile::count(rs, "BNLOAD"); }

// The count option SGJL's warning gives is the number of load records the same run
// without SGJL writes (the file with SGJL holds none), not the number of elements:
// every member with its line loads and end forces, the jacket half under water; and
// a marked member without an FEM element (end forces, no line load) beside a marked
// point mass.
TEST(LoadFileLeftOutDecks, SgjlCountsTheRecordsTheFileWithoutItHolds) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 is not available";
    struct Row {
        const char* what;
        std::string extra, z;
    };
    const Row rows[] = {
        {"the jacket half under water", "", "     5.893"},
        {"two marked elements", "STRE,TUBE,50,301,302,0,1,1,LOAD\nNSE1,PMAS,99,302,,,2,25,LOAD\n", "     5.893"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::map<std::string, int> records;
        for (const std::string options : {"", "SGJL"}) {
            deckrun::TempDir dir;
            modelRun(dir.path(), row.extra);
            const deckrun::Result r = loadsRun(dir.path(), options, row.z);
            ASSERT_EQ(r.exitCode, 0) << r.out;
            const std::vector<Record> rs = loadfile::decode(dir.path() / "loads_LDOPT0.FEM");
            ASSERT_FALSE(rs.empty());
            ASSERT_EQ(rs.back().name, "IEND");
            records[options] = loadRecords(rs);
            if (options.empty()) continue;
            const int n = records[""];
            ASSERT_GT(n, 0);
            EXPECT_EQ(records["SGJL"], 0);
            const std::string warning = " **** WARNING **** LOAD FILE: OPTION SGJL LEAVES OUT " + std::to_string(n) +
                                        (n == 1 ? " LOAD RECORD" : " LOAD RECORDS") + " - THE FILE HOLDS NO LOADS";
            EXPECT_TRUE(deckrun::hasLine(dir.path() / "loads.LOG", warning)) << warning;
        }
    }
}

// ---------------------------------------------------------------- a projected tube

struct P3 {
    double x, y, z;
};
P3 operator-(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Model positions of the nodes the rows name: leg 101-102 (FEM element 1, from
// 101) and the tube's two nodes beside it.
const std::map<int, P3> kNodes = {
    {101, {-6, -6, 0}}, {102, {-6, -6, 15}}, {905, {-7, -7, 2}}, {906, {-7, -7, 14}}};

struct ProjectionRow {
    const char* name;
    int first, second;  // the tube's nodes in card order
    const char* kind;   // PPLD or OPLD
    int nu1, nu2;       // the member's nodes on the tube's card
};

void PrintTo(const ProjectionRow& row, std::ostream* os) { *os << row.name; }

class ProjectedTubeDecks : public ::testing::TestWithParam<ProjectionRow> {};

// Tube 97 beside leg 101-102 crosses the water (model Z 10), so that its loads lie
// unevenly along it.  Its own loads come from the listing: the node loads of its
// two ends in its element axes (x from its lower end A), whose force across the
// tube and whose moment about A place that force at a point of the tube.  The
// line loads on FEM element 1 in the file (model axes, Z along the leg) must carry
// the same force across the member, placed where the projection takes that point:
// proportionally (PPLD) the tube's first node goes to the card's first member node
// and its second to the second; square onto the member (OPLD).
TEST_P(ProjectedTubeDecks, TheMembersLineLoadsCarryTheTubesForceToItsPlace) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 is not available";
    const ProjectionRow& row = GetParam();
    deckrun::TempDir dir;
    modelRun(dir.path(), "NODE,905,-7.0,-7.0,2.0\nNODE,906,-7.0,-7.0,14.0\nNSE1,TUBE,97," + std::to_string(row.first) +
                             "," + std::to_string(row.second) + ",0,1,1,LOAD," + row.kind + "," +
                             std::to_string(row.nu1) + "," + std::to_string(row.nu2) + "\n");
    const deckrun::Result r = loadsRun(dir.path(), "", "     5.893");
    ASSERT_EQ(r.exitCode, 0) << r.out;

    // The tube's ends in the listing: the user node and the six components.
    int node[2] = {0, 0};
    double load[2][6] = {};
    const std::vector<std::string> lines = deckrun::readLines(dir.path() / "loads.LOG");
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("    97     TUBE   NODE 1", 0) != 0) continue;
        for (std::size_t k = 0; k < 2; ++k) {
            const std::vector<double> v = deckrun::numbers(lines[i + k].substr(lines[i + k].find("NODE") + 6));
            ASSERT_EQ(v.size(), 7u);
            node[k] = static_cast<int>(v[0]);
            for (std::size_t j = 0; j < 6; ++j) load[k][j] = v[j + 1];
        }
        break;
    }
    ASSERT_TRUE(kNodes.count(node[0]) && kNodes.count(node[1]));
    const P3 A = kNodes.at(node[0]), B = kNodes.at(node[1]);
    const double L = std::sqrt(dot(B - A, B - A));
    // Force across the tube (element y, z) and its moment about A: the node moments
    // and B's force at L along x.  Its place along the tube from A: x = (e_x F).M / |F|^2.
    const double Fy = load[0][1] + load[1][1], Fz = load[0][2] + load[1][2];
    const double My = load[0][4] + load[1][4] - L * load[1][2], Mz = load[0][5] + load[1][5] + L * load[1][1];
    const double across = std::hypot(Fy, Fz);
    ASSERT_GT(across, 1.0e3);
    const double x = (Fy * Mz - Fz * My) / (across * across);
    ASSERT_GT(std::fabs(x / L - 0.5), 0.1) << "the tube's loads must lie unevenly for the row to tell the ends apart";
    const P3 place{A.x + x / L * (B.x - A.x), A.y + x / L * (B.y - A.y), A.z + x / L * (B.z - A.z)};

    // Where on the member, measured from its first node 101 (15 m to 102).
    const P3 m1 = kNodes.at(101), m2 = kNodes.at(102);
    const double Lm = 15.0;
    double expected = dot(place - m1, m2 - m1) / Lm;
    if (std::string(row.kind) == "PPLD") {
        const P3 first = kNodes.at(row.first);
        const double fromNu1 = std::sqrt(dot(place - first, place - first)) / L * Lm;
        expected = row.nu1 == 101 ? fromNu1 : Lm - fromNu1;
    }

    // The file's line loads on FEM element 1: intensities linear from value 6 after
    // the first node to value 7 before the second, X and Y across the member.
    double F[2] = {0, 0}, T[2] = {0, 0};
    int onMember = 0;
    for (const Record& rec : loadfile::decode(dir.path() / "loads_LDOPT0.FEM")) {
        if (rec.name != "BELOAD1" || rec.values.at(4) != 1.0) continue;
        ++onMember;
        const double t1 = rec.values[5], t2 = Lm - rec.values[6], span = t2 - t1;
        for (std::size_t k = 0; k < 2; ++k) {
            const double q1 = rec.values[9 + k], q2 = rec.values[12 + k];
            F[k] += 0.5 * (q1 + q2) * span;
            T[k] += span * (q1 * (2 * t1 + t2) + q2 * (t1 + 2 * t2)) / 6.0;
        }
    }
    ASSERT_GE(onMember, 1);
    EXPECT_NEAR(std::hypot(F[0], F[1]), across, 1.0e-4 * across);
    EXPECT_NEAR((F[0] * T[0] + F[1] * T[1]) / (F[0] * F[0] + F[1] * F[1]), expected, 2.0e-3);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProjectedTubeDecks,
                         ::testing::Values(ProjectionRow{"AlongTheMember", 905, 906, "PPLD", 101, 102},
                                           ProjectionRow{"TubeAndMemberNodesReversed", 906, 905, "PPLD", 102, 101},
                                           ProjectionRow{"TubeReversedAgainstTheMember", 906, 905, "PPLD", 101, 102},
                                           ProjectionRow{"MemberNodesReversed", 905, 906, "PPLD", 102, 101},
                                           ProjectionRow{"SquareOntoTheMemberReversed", 906, 905, "OPLD", 102, 101}),
                         [](const ::testing::TestParamInfo<ProjectionRow>& i) { return std::string(i.param.name); });

}  // namespace
