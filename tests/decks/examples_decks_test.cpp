// The decks of examples/ run as a user runs them, and the figures the README
// quotes from their listings hold.  The launch's free-floating end is checked
// against a flotation run of the same jacket: over the last five wave periods the
// mean heave, roll and pitch of the jacket must be its equilibrium afloat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

std::string example(const std::string& name) {
    return deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / name);
}

// Runs examples/NAME.inp in the directory as a user runs it.
deckrun::Result runExample(const fs::path& dir, const std::string& name) {
    deckrun::writeFile(dir / (name + ".inp"), example(name + ".inp"));
    return deckrun::run(dir, {"/INPUT=" + name, "/RUN-MODE=BATCH"});
}

// Every line named is a line of the file.
void expectLines(const fs::path& file, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) EXPECT_TRUE(deckrun::hasLine(file, line)) << line;
}

using deckrun::numbers;

// The per-step lines "TIME RECORD STRUC  POSITION    -COG  X Y Z RX RY RZ" (or
// the VELOCITY line that follows) of one structure: the time, then six values.
std::vector<std::vector<double>> cogRows(const fs::path& listing, int structure, const std::string& what = "POSITION") {
    std::vector<std::vector<double>> rows;
    double time = 0.0;
    bool ours = false;
    for (const std::string& line : deckrun::readLines(listing)) {
        const std::size_t head = line.find("POSITION    -COG");
        if (head != std::string::npos) {
            const std::vector<double> step = numbers(line.substr(0, head));
            if (step.size() == 3) {
                time = step[0];
                ours = static_cast<int>(step[2]) == structure;
            }
        }
        const std::size_t at = line.find(what + std::string(12 - what.size(), ' ') + "-COG");
        if (at == std::string::npos || !ours) continue;
        std::vector<double> row{time};
        for (double v : numbers(line.substr(at + 16))) row.push_back(v);
        if (row.size() == 7) rows.push_back(row);
    }
    return rows;
}

const std::vector<double>* rowAt(const std::vector<std::vector<double>>& rows, double time) {
    for (const auto& r : rows)
        if (std::fabs(r[0] - time) < 1e-6) return &r;
    return nullptr;
}

// The equilibrium line "TRANSLATION = X Y Z" and "ROTATION = RX RY RZ" of the
// n-th equilibrium report of a flotation listing (from 1).
struct Attitude {
    std::vector<double> translation, rotation;
};
std::vector<Attitude> equilibria(const fs::path& listing) {
    std::vector<Attitude> out;
    for (const std::string& line : deckrun::readLines(listing)) {
        const std::size_t t = line.find("TRANSLATION =");
        if (t != std::string::npos) out.push_back({numbers(line.substr(t + 13)), {}});
        const std::size_t r = line.find("ROTATION =");
        if (r != std::string::npos && !out.empty()) out.back().rotation = numbers(line.substr(r + 10));
    }
    return out;
}

TEST(ExamplesDecks, SmallestExampleReadsTheModelOnly) {
    deckrun::TempDir dir;
    const deckrun::Result r = runExample(dir.path(), "example");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "example.LOG", " *** OSKAVERNIM ENDED - OK ***"));
}

// The six values of the line `label` in the block of structure s at 0.00 s.
std::vector<double> forceLineAtStart(const fs::path& listing, int structure, const std::string& label) {
    bool ours = false;
    for (const std::string& line : deckrun::readLines(listing)) {
        const std::size_t head = line.find("POSITION    -COG");
        if (head != std::string::npos) {
            const std::vector<double> step = numbers(line.substr(0, head));
            if (step.size() == 3) ours = step[0] == 0.0 && static_cast<int>(step[2]) == structure;
        }
        if (ours && line.size() > 46 && line.compare(22, label.size(), label) == 0 &&
            line.find_first_not_of(' ', 22 + label.size()) >= 46)
            return numbers(line.substr(46));
    }
    return {};
}

bool havePython() { return std::system("python3 -c '' >/dev/null 2>&1") == 0; }

// What a Python snippet prints, one line each, with the launch example's results
// file as m and its plot-series file as p, both read by the independent decoder.
std::vector<std::string> decoded(const fs::path& dir, const std::string& snippet) {
    const fs::path script = dir / "probe.py", out = dir / "probe.txt";
    deckrun::writeFile(script, "import importlib.util\n"
                               "spec = importlib.util.spec_from_file_location('d', '" + std::string(OSK_SOURCE_DIR) +
                                   "/tests/results/vtfdecode.py')\n"
                               "d = importlib.util.module_from_spec(spec)\n"
                               "spec.loader.exec_module(d)\n"
                               "m = d.read_binary(open('" + (dir / "launch.vtf").string() + "', 'rb').read())\n"
                               "p = d.read_binary(open('" + (dir / "launch_PL.vtf").string() + "', 'rb').read())\n" +
                               snippet);
    const std::string cmd = "python3 '" + script.string() + "' > '" + out.string() + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    return deckrun::readLines(out);
}

// The launch example's listing and files in `dir`, the checks in three parts; the
// launch runs once for all of them (it takes a while under the sanitizers).
void launchEvents(const fs::path& dir) {
    const auto file = [&](const std::string& name) { return dir / name; };
    // The events, and a wave-matrix warning of a wave deck without those cards.
    expectLines(file("launch.LOG"),
                {"  NO. OF WARNINGS =     8", " *** OSKAVERNIM ENDED - OK ***",
                 "       2             0.10          JACKET OVERCAME STATIC FRICTION AND STARTED MOVING FORWARD",
                 "       7             0.60          JACKET SLIDES UNDER ITS OWN WEIGHT WINCH FORCE RELEASED",
                 "     179            17.80          JACKET PITCHES RELATIVE TO BARGE",
                 "     180            17.90          ROCKER PIN 1    CAME INTO OPERATION",
                 "     264            26.30          SEPARATION: JACKET SLIDES/LIFTS OFF ROCKER",
                 " **** JACKET HAS SEPARATED FROM THE BARGE BY SLIDING OFF ROCKER PIN  1 AT    26.30 SECS ****",
                 " **** WARNING **** LESS THAN 6 MASS CARDS INPUT FOR STRUCTURE 2"});
    // The viewer files and the plot-series file.
    EXPECT_GT(deckrun::readBytes(file("launch.vtf")).size(), 100000u);
    EXPECT_GT(deckrun::readBytes(file("launch_PL.vtf")).size(), 100000u);
    EXPECT_GT(deckrun::readBytes(file("oskavernim.res")).size(), 10000u);
    // At 0.00 s, before the first solution, the jacket's total force is its weight.
    const std::vector<double> gravity = forceLineAtStart(file("launch.LOG"), 1, "GRAVITY");
    const std::vector<double> total = forceLineAtStart(file("launch.LOG"), 1, "TOTAL FORCE");
    ASSERT_EQ(gravity.size(), 6u);
    ASSERT_EQ(total.size(), 6u);
    EXPECT_EQ(total[2], gravity[2]);
    for (std::size_t i : {0u, 1u, 3u, 4u, 5u}) EXPECT_LT(std::fabs(total[i]), 1.0) << i;
    // The viewer's sea, sized from the jacket's tubes (the barge has no prisms):
    // three times their plan extent with the origin (X 0 to 60; Y the tube ends' Y
    // plus their diameters, -6 + 0.6 to 6 + 1.5), around the origin; the sea bed
    // 120 m down.
    if (!havePython()) return;  // the files need the independent decoder
    const std::vector<std::string> values = decoded(
        dir, "for name, pts in p['series']:\n"
             "    if name.startswith('JTOTFO'): print(name, pts[0][0], pts[0][1])\n"
             "for b in (10, 11):\n"
             "    for k, xyz in sorted(m['nodes'].get(b, {}).items()): print(k, *xyz)\n");
    ASSERT_EQ(values.size(), 14u);
    // The plot-series file's first points: the jacket's weight, no moment.
    const char* names[] = {"JTOTFOX", "JTOTFOY", "JTOTFOZ", "JTOTFORX", "JTOTFORY", "JTOTFORZ"};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::vector<double> point = numbers(values[i].substr(values[i].find(' ')));
        EXPECT_EQ(values[i].substr(0, values[i].find(' ')), names[i]);
        ASSERT_EQ(point.size(), 2u);
        EXPECT_EQ(point[0], 0.0);
        if (i == 2) {
            EXPECT_NEAR(point[1], gravity[2], 1.0e-4 * std::fabs(gravity[2]));
        } else {
            EXPECT_LT(std::fabs(point[1]), 1.0) << names[i];
        }
    }
    const double a = 3.0 * 60.0, b = 3.0 * 12.9;
    const double corners[4][2] = {{a, b}, {-a, b}, {-a, -b}, {a, -b}};
    for (std::size_t k = 0; k < 8; ++k) {
        const std::vector<double> node = numbers(values[6 + k]);
        ASSERT_EQ(node.size(), 4u);
        EXPECT_EQ(node[0], 99991.0 + static_cast<double>(k));
        EXPECT_NEAR(node[1], corners[k % 4][0], 1e-4) << k;
        EXPECT_NEAR(node[2], corners[k % 4][1], 1e-4) << k;
        EXPECT_EQ(node[3], k < 4 ? 0.0 : -120.0) << k;
    }
}

// A launch of the example's model for one step with every force kind printed:
// at 0.00 s, before the first solution, the total force of the jacket and of the
// lead barge is the sum of their applied forces (to the digits printed; the
// barge's includes the Froude-Krylov force of the wave).
TEST(ExamplesDecks, LaunchTotalForceAtTheStartIsTheAppliedForce) {
    std::string deck = example("launch.inp");
    const auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = deck.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        deck.replace(at, from.size(), to);
    };
    replace("      PREV   10\n", "      PREV   10\n      PRN1   12   15   16   17\n      PRN2   12   15   16   17\n");
    replace("      TIME    1500.0       0.0    0.1000    0.0000\n", "      TIME       1.0       0.0    0.1000    0.0000\n");
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "start.inp", deck);
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=start"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const fs::path log = dir.path() / "start.LOG";
    const char* applied[] = {"HYDROSTATIC", "MORISON DRAG", "SLAM", "GYROSCOPIC", "ADDED MASS INERTIA",
                             "LINEAR DAMPING", "DIFFRACTION", "FROUDE KRYLOV", "GRAVITY", "WAVE INERTIA"};
    for (int s = 1; s <= 2; ++s) {
        SCOPED_TRACE(s);
        const std::vector<double> total = forceLineAtStart(log, s, "TOTAL FORCE");
        ASSERT_EQ(total.size(), 6u);
        std::vector<double> sum(6, 0.0), slack(6, 0.0);
        const auto halfUnit = [](double v) { return v == 0.0 ? 0.0 : 0.5e-4 * std::pow(10.0, std::floor(std::log10(std::fabs(v)) + 1e-12)); };
        int found = 0;
        for (const char* label : applied) {
            const std::vector<double> v = forceLineAtStart(log, s, label);
            if (v.empty()) continue;
            ++found;
            ASSERT_EQ(v.size(), 6u) << label;
            for (std::size_t i = 0; i < 6; ++i) {
                sum[i] += v[i];
                slack[i] += halfUnit(v[i]);
            }
        }
        EXPECT_GE(found, 8);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(total[i], sum[i], slack[i] + halfUnit(total[i]) + 1e-9) << i;
    }
}

// The example's launch modelled with its jacket upside down: every jacket node
// (numbers below 2000) (x, y, z) at (x, -y, -z), every card unchanged.  Its tracks
// lie on its upper face and its pair's normal points down to its centre of gravity:
// the jacket stands on its tracks as the example's does, and from the first printed
// step on every line of the listing is the example's but the jacket's roll, printed
// 180 degrees apart.  With JLT1 and JLT2 exchanged the pair puts the jacket's centre
// of gravity on the barge's side of its tracks: refused before the first step.
TEST(ExamplesDecks, LaunchOfTheExampleJacketModelledUpsideDown) {
    std::string example3s = example("launch.inp");
    const std::string time = "      TIME    1500.0       0.0    0.1000    0.0000\n";
    ASSERT_NE(example3s.find(time), std::string::npos);
    example3s.replace(example3s.find(time), time.size(), "      TIME      30.0       0.0    0.1000    0.0000\n");
    std::string turned;
    std::istringstream in(example3s);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("      NODE", 0) == 0 && std::stoi(line.substr(10, 10)) < 2000) {
            const double x = std::stod(line.substr(20, 10)), y = std::stod(line.substr(30, 10)),
                         z = std::stod(line.substr(40, 10));
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s%10.3f%10.3f%10.3f", line.substr(0, 20).c_str(), x, 0.0 - y, 0.0 - z);
            line = buf;
        }
        turned += line + "\n";
    }
    deckrun::TempDir dir;
    const auto listing = [&](const std::string& name, const std::string& deck) {
        deckrun::writeFile(dir.path() / (name + ".inp"), deck);
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=" + name});
        EXPECT_EQ(r.exitCode, name == "refused" ? 2 : 0) << r.out;
        return deckrun::readLines(dir.path() / (name + ".LOG"));
    };
    const std::vector<std::string> lying = listing("lying", example3s), upsideDown = listing("turned", turned);
    const auto firstStep = [](const std::vector<std::string>& lines) {
        return std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("POSITION    -COG") != std::string::npos; }) -
               lines.begin();
    };
    const auto a = firstStep(lying), b = firstStep(upsideDown);
    ASSERT_LT(static_cast<std::size_t>(a), lying.size());
    ASSERT_EQ(lying.size() - static_cast<std::size_t>(a), upsideDown.size() - static_cast<std::size_t>(b));
    int rolls = 0;
    for (std::size_t k = 0; k < lying.size() - static_cast<std::size_t>(a); ++k) {
        const std::string& l = lying[static_cast<std::size_t>(a) + k];
        const std::string& t = upsideDown[static_cast<std::size_t>(b) + k];
        if (l == t || l.find("DATE:") != std::string::npos) continue;
        // The jacket's centre of gravity: "TIME RECORD 1  POSITION    -COG  X Y Z ROLL PITCH YAW".
        const std::size_t at = l.find("POSITION    -COG");
        ASSERT_NE(at, std::string::npos) << l << "\n" << t;
        ASSERT_EQ(numbers(l.substr(0, at)), numbers(t.substr(0, at)));
        ASSERT_EQ(numbers(l.substr(0, at)).at(2), 1.0) << l;
        const std::vector<double> p = numbers(l.substr(at + 16)), q = numbers(t.substr(at + 16));
        ASSERT_EQ(p.size(), 6u);
        ASSERT_EQ(q.size(), 6u);
        for (std::size_t i : {0u, 1u, 2u, 4u, 5u}) EXPECT_EQ(p[i], q[i]) << l << "\n" << t;
        EXPECT_EQ(std::fabs(q[3] - p[3]), 180.0) << l << "\n" << t;
        ++rolls;
    }
    EXPECT_EQ(rolls, 3);  // printed at 0, 1 and 2 s
    const std::string jlt = "      JLT1  901  902\n      JLT2  903  904\n";
    ASSERT_NE(turned.find(jlt), std::string::npos);
    turned.replace(turned.find(jlt), jlt.size(), "      JLT1  903  904\n      JLT2  901  902\n");
    const std::vector<std::string> refused = listing("refused", turned);
    const fs::path log = dir.path() / "refused.LOG";
    EXPECT_TRUE(deckrun::hasText(log, " **** ERROR - JACKET TRACKS JLT1 AND JLT2 FACE AWAY FROM THE JACKET'S CENTRE OF GRAVITY ("));
    EXPECT_TRUE(deckrun::followedBy(log,
                                    "              EITHER JLT1 AND JLT2 ARE THE WRONG WAY ROUND: LOOKING FROM THE SECOND "
                                    "NODES OF THE TRACKS TO THEIR FIRST",
                                    "              WITH THE JACKET ABOVE, JLT2 MUST LIE ON THE LEFT OF JLT1 (THE CARDS ARE "
                                    "EXCHANGED, OR EACH TRACK'S FIRST"));
    EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF ERRORS =     1"));
    EXPECT_EQ(firstStep(refused), static_cast<std::ptrdiff_t>(refused.size()));
}

void launchSeparation(const fs::path& dir) {
    const auto file = [&](const std::string& name) { return dir / name; };
    // The last printed step on the rocker (26.00 s) and the first in free flight.
    const auto pos = cogRows(file("launch.LOG"), 1);
    const auto vel = cogRows(file("launch.LOG"), 1, "VELOCITY");
    const std::vector<double>* before = rowAt(pos, 26.0);
    const std::vector<double>* after = rowAt(vel, 27.0);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    const std::vector<double> expected{26.0, 25.5473, -0.3427, -5.0264, 0.0087, 24.8663, -0.2261};
    for (std::size_t i = 1; i < 7; ++i) EXPECT_NEAR((*before)[i], expected[i], 2e-3) << i;
    EXPECT_NEAR((*after)[1], 1.2200, 2e-3);
    EXPECT_NEAR((*after)[5], -3.7854, 1.5e-4);
    // The rocker arm, a body of its own once the jacket has left it, closes under its
    // weight within the next print interval and stays closed to the end.
    std::vector<std::string> rocker;
    bool separated = false;
    for (const std::string& line : deckrun::readLines(file("launch.LOG"))) {
        if (line.find("HAS SEPARATED FROM THE BARGE") != std::string::npos) separated = true;
        if (separated && line.find("ROCKER:") != std::string::npos) rocker.push_back(line);
    }
    ASSERT_GE(rocker.size(), 100u);
    EXPECT_NE(rocker[0].find("ACTIVE  ROCKER:  1 CLOSING"), std::string::npos) << rocker[0];  // 27.00 s
    for (std::size_t k = 1; k < rocker.size(); ++k)
        ASSERT_NE(rocker[k].find(" ROCKER: CLOSED"), std::string::npos) << k << ": " << rocker[k];
}

void launchAfloat(const fs::path& dir) {
    const auto file = [&](const std::string& name) { return dir / name; };
    // Mean over the last 40 s (five periods of the 8 s wave, printed every 1 s).
    const auto rows = cogRows(file("launch.LOG"), 1);
    ASSERT_FALSE(rows.empty());
    const double end = rows.back()[0];
    EXPECT_NEAR(end, 149.0, 1e-6);
    double heave = 0.0, roll = 0.0, pitch = 0.0;
    int n = 0;
    for (const auto& r : rows) {
        if (r[0] <= end - 40.0) continue;
        heave += r[3];
        roll += r[4];
        pitch += r[5];
        ++n;
    }
    ASSERT_EQ(n, 40);
    heave /= n;
    roll /= n;
    pitch /= n;

    // The jacket alone (the model cards of the launch deck) found afloat by a
    // flotation run from a guess 1 m off in heave and 2 degrees off in pitch.
    const std::string launch = example("launch.inp");
    const std::size_t from = launch.find("**** DECK 1:"), to = launch.find("**** DECK 5, NSE2");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "afloat.inp",
                       "JOB ZIDIV  METRIC               8.1\nTITLE JACKET AFLOAT\nOPTIONS NODL END\n" +
                           launch.substr(from, to - from) +
                           "      FLPR     120.0   1025.64\n"
                           "      POS1      30.0       0.0      -5.0       0.0       2.0       0.0\n"
                           "      EQON\n");
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=afloat"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::vector<Attitude> eq = equilibria(dir.path() / "afloat.LOG");
    ASSERT_EQ(eq.size(), 1u);
    ASSERT_EQ(eq[0].translation.size(), 3u);
    ASSERT_EQ(eq[0].rotation.size(), 3u);
    EXPECT_NEAR(eq[0].translation[2], -6.043, 1e-3);
    EXPECT_NEAR(heave, eq[0].translation[2], 0.1);
    EXPECT_NEAR(roll, eq[0].rotation[0], 0.5);
    EXPECT_NEAR(pitch, eq[0].rotation[1], 0.5);
    // The figures the README quotes.
    EXPECT_NEAR(heave, -6.05, 0.005);
    EXPECT_NEAR(roll, 0.00, 0.005);
    EXPECT_NEAR(pitch, -0.01, 0.005);
}

TEST(ExamplesDecks, LaunchThenPicturesOfIt) {
    deckrun::TempDir dir;
    const deckrun::Result launch = runExample(dir.path(), "launch");
    ASSERT_EQ(launch.exitCode, 0) << launch.out;
    {
        SCOPED_TRACE("events");
        launchEvents(dir.path());
    }
    {
        SCOPED_TRACE("separation");
        launchSeparation(dir.path());
    }
    {
        SCOPED_TRACE("afloat");
        launchAfloat(dir.path());
    }
    // The visualisation continues from the launch's restart file in the same
    // directory and goes through its images on the null device.
    const deckrun::Result r = runExample(dir.path(), "view");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    expectLines(dir.path() / "view.LOG",
                {"                                NUMBER OF UNRECOGNISED CARDS . . . . . . . . . . =    0",
                 "       PLOT0     PSDA   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000",
                 "  END  PLOT0     POSC   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000",
                 "  NO. OF WARNINGS =     0", " *** OSKAVERNIM ENDED - OK ***"});
}

// The first value after "TOTAL HOOK" on each crane-hook load report.
std::vector<double> hookLoads(const fs::path& listing) {
    std::vector<double> out;
    for (const std::string& line : deckrun::readLines(listing))
        if (line.rfind(" TOTAL HOOK", 0) == 0) out.push_back(numbers(line.substr(11)).at(0));
    return out;
}

// The largest magnitude on the RESIDUAL FORCE and RESIDUAL MOMENTS lines of each
// equilibrium report (per cent of the weight, or of the weight x 1 m).
std::vector<double> largestResiduals(const fs::path& listing) {
    std::vector<double> out;
    for (const std::string& line : deckrun::readLines(listing)) {
        const std::size_t force = line.find("RESIDUAL FORCE   =");
        const std::size_t moments = line.find("RESIDUAL MOMENTS =");
        if (force == std::string::npos && moments == std::string::npos) continue;
        if (force != std::string::npos) out.push_back(0.0);
        if (out.empty()) continue;
        for (double v : numbers(line.substr(line.find('=') + 1))) out.back() = std::max(out.back(), std::fabs(v));
    }
    return out;
}

// The block of each total-ballast report: printed weight, the moments X and Y,
// the centre X and Y relative to the centre of gravity.
struct Ballast {
    double weight = 0.0, momentX = 0.0, momentY = 0.0, centreX = 0.0, centreY = 0.0;
};
std::vector<Ballast> ballastReports(const fs::path& listing) {
    std::vector<Ballast> out;
    int next = 0;  // the "Y =" line that follows: 1 the moment, 2 the centre
    for (const std::string& line : deckrun::readLines(listing)) {
        const std::size_t eq = line.find(" =");
        if (eq == std::string::npos) continue;
        const std::vector<double> v = numbers(line.substr(eq + 2));
        if (v.size() != 1) continue;
        if (line.find("WEIGHT OF BALLAST") != std::string::npos) {
            out.push_back({});
            out.back().weight = v[0];
        } else if (out.empty()) {
            continue;
        } else if (line.find("MOMENTS AT COG IN LPA AXIS") != std::string::npos) {
            out.back().momentX = v[0];
            next = 1;
        } else if (line.find("CENTER OF BALLAST RELATIVE TO COG") != std::string::npos) {
            out.back().centreX = v[0];
            next = 2;
        } else if (line.find("                                     Y =") != std::string::npos && next != 0) {
            (next == 1 ? out.back().momentY : out.back().centreY) = v[0];
            next = 0;
        }
    }
    return out;
}

// Every equilibrium report of a flotation listing is a real equilibrium: its
// residual forces and moments are below 1 per cent of the weight (x 1 m).
void expectRealEquilibria(const fs::path& listing, std::size_t reports) {
    const std::vector<double> residual = largestResiduals(listing);
    ASSERT_EQ(residual.size(), reports);
    for (std::size_t k = 0; k < reports; ++k) EXPECT_LT(residual[k], 1.0) << "record " << k + 1;
}

TEST(ExamplesDecks, UpendingStageByStageThenOnTheHook) {
    deckrun::TempDir dir;
    const deckrun::Result r = runExample(dir.path(), "upend");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const fs::path log = dir.path() / "upend.LOG";
    // One equilibrium report per stage: afloat on its side (the launch's flotation
    // equilibrium), tilting as the base compartments fill, upended when the third
    // level is full, and floating 1 m deeper at stage 6 with the fourth level full
    // and the sling taking part of the load.
    const std::vector<Attitude> eq = equilibria(log);
    ASSERT_EQ(eq.size(), 6u);
    const double heave[] = {-6.043, -6.122, -6.348, -6.853, -26.632, -27.666};
    const double pitch[] = {0.0, 0.390, 1.250, 2.973, 90.0, 90.0};
    for (std::size_t k = 0; k < 6; ++k) {
        ASSERT_EQ(eq[k].translation.size(), 3u) << k;
        ASSERT_EQ(eq[k].rotation.size(), 3u) << k;
        EXPECT_NEAR(eq[k].translation[0], 30.0, 1e-3) << k;
        EXPECT_NEAR(eq[k].translation[2], heave[k], 1e-3) << k;
        EXPECT_NEAR(eq[k].rotation[1], pitch[k], 1e-3) << k;
    }
    expectRealEquilibria(log, 6);
    // The stability on its side and at the last stage before upending; upended, the
    // top of leg 1 straight above its base, 2.33 m out of the water; the entrapped air
    // of stage 6.
    expectLines(log, {" *** OSKAVERNIM ENDED - OK ***",
                      "     METACENTRIC HEIGHTS W.R.T. THE CWPPA                                GMX,GMY =              11.190     176.248",
                      "     METACENTRIC HEIGHTS W.R.T. THE CWPPA                                GMX,GMY =               3.236       4.396",
                      "                          113     24.023    -6.023   -57.666      -5.977    -6.023   -30.000",
                      "                          101     24.023    -6.023     2.334      -5.977    -6.023    30.000",
                      "     METACENTRIC HEIGHTS W.R.T. THE CWPPA                                GMX,GMY =               2.221       2.221",
                      "                                       65       ETUB       76.9           4.332"});
    // Upending drives the pitch by its maximum movement while its stiffness is too
    // small; no stage is held in a false balance.
    EXPECT_TRUE(deckrun::hasText(log, " **** ANALYSIS WARNING **** RY-PITCH STIFFNESS INSUFFICIENT. MAXIMUM MOVEMENT("
                                      "   1.432 DEG) IN DIRECTION OF OUT OF BALANCE MOMENT"));
    EXPECT_FALSE(deckrun::hasText(log, "MOTION CONSTRAINED"));
    // The centre of ballast: X the pitch moment over the weight, Y minus the roll
    // moment over it (record 2: 8.764E+06 / 3.187E+05 = 27.50).
    const std::vector<Ballast> ballast = ballastReports(log);
    ASSERT_EQ(ballast.size(), 6u);
    EXPECT_NEAR(ballast[1].centreX, 27.499, 1e-9);
    for (std::size_t k = 1; k < 6; ++k) {
        const Ballast& b = ballast[k];
        EXPECT_NEAR(b.centreX, b.momentY / b.weight, 5e-4 * std::fabs(b.centreX) + 2e-3) << k;
        EXPECT_NEAR(b.centreY, -b.momentX / b.weight, 2e-3) << k;
    }
    // The sling slack until stage 6.
    const std::vector<double> hook = hookLoads(log);
    ASSERT_EQ(hook.size(), 6u);
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(hook[k], 0.0) << k;
    EXPECT_NEAR(hook[5], 4.290e5, 50.0);
    EXPECT_GT(deckrun::readBytes(dir.path() / "upend.vtf").size(), 1000u);
}

// The jacket of the example with its own flood stages: a stage is a list of
// (level, per cent), level 1 the compartments at the base of the four legs.
std::string levelsDeck(const std::vector<std::vector<std::pair<int, int>>>& stages) {
    const std::string upend = example("upend.inp");
    std::string deck = upend.substr(0, upend.find("**** DECK 10:"));
    char card[81];
    std::snprintf(card, sizeof card, "      EQON    1    1    1%5zu\n", stages.size());
    deck += card;
    for (const auto& stage : stages) {
        for (const auto& [level, percent] : stage)
            for (int leg = 1; leg <= 4; ++leg) {
                const int base = 100 * leg + 14 - level;
                std::snprintf(card, sizeof card, "      CTRL TUBE    1%5d%5d    0    0    1%5d.\n", base, base - 1,
                              percent);
                deck += card;
            }
        deck += "      CTRL FINI\n";
    }
    return deck;
}

// Levels 1-3 full, then the fourth at 30 and at 60 per cent: each stage upends
// the jacket, and every record reported is a real equilibrium.
TEST(ExamplesDecks, ThreeLevelsFullUpendTheJacket) {
    const std::vector<std::pair<int, int>> full = {{1, 100}, {2, 100}, {3, 100}};
    std::vector<std::pair<int, int>> at30 = full, at60 = full;
    at30.push_back({4, 30});
    at60.push_back({4, 60});
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "levels.inp", levelsDeck({{{1, 0}}, full, at30, at60}));
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=levels", "/RUN-MODE=BATCH"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const fs::path log = dir.path() / "levels.LOG";
    const std::vector<Attitude> eq = equilibria(log);
    ASSERT_EQ(eq.size(), 4u);
    for (std::size_t k = 1; k < 4; ++k) {
        ASSERT_EQ(eq[k].rotation.size(), 3u) << k;
        EXPECT_NEAR(eq[k].rotation[1], 90.0, 1e-3) << k;
    }
    expectRealEquilibria(log, 4);
}

// Past the critical fill of the third level the pitch moment with heave balanced
// drives the jacket all the way up: each deck upends in the last stage shown,
// the pitch driven (at a halved step where its moment changed sign) while heave
// follows it.  Among them the deck that used to swing across a false balance at
// about 8 degrees until the iteration limit (nothing flooded, then levels 1-2
// full and level 3 at 40 per cent).
TEST(ExamplesDecks, PastTheCriticalFillTheJacketUpends) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<int, int>>> stages;
        double heave;
        const char* stability;
    };
    const std::vector<std::pair<int, int>> one = {{1, 100}}, two = {{1, 100}, {2, 100}};
    const Case cases[] = {
        {"straight to 40 per cent", {{{1, 0}}, {{1, 100}, {2, 100}, {3, 40}}}, -25.234, nullptr},
        {"the example's stage 4 at 37 per cent", {{{1, 0}}, one, two, {{1, 100}, {2, 100}, {3, 37}}}, -25.206, nullptr},
        {"the example's stage 4 at 40 per cent", {{{1, 0}}, one, two, {{1, 100}, {2, 100}, {3, 40}}}, -25.234,
         "     METACENTRIC HEIGHTS W.R.T. THE CWPPA                                GMX,GMY =               0.687       0.714"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "levels.inp", levelsDeck(c.stages));
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=levels", "/RUN-MODE=BATCH"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const fs::path log = dir.path() / "levels.LOG";
        const std::vector<Attitude> eq = equilibria(log);
        ASSERT_EQ(eq.size(), c.stages.size());
        ASSERT_EQ(eq.back().rotation.size(), 3u);
        // Upright: 90.000 as printed (the heave step never shortens the last turn).
        EXPECT_NEAR(eq.back().rotation[1], 90.0, 1e-3);
        EXPECT_NEAR(eq.back().translation[2], c.heave, 1e-3);
        expectRealEquilibria(log, c.stages.size());
        EXPECT_FALSE(deckrun::hasText(log, "ITERATION FAILED TO CONVERGE"));
        if (c.stability != nullptr) {
            EXPECT_TRUE(deckrun::hasLine(log, c.stability));
        }
    }
    // At 37 per cent the roll moment changes sign on the way up: its step is halved.
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "levels.inp", levelsDeck(cases[1].stages));
    ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=levels", "/RUN-MODE=BATCH"}).exitCode, 0);
    EXPECT_TRUE(deckrun::hasText(dir.path() / "levels.LOG",
                                 " **** ANALYSIS WARNING **** RX-ROLL  STIFFNESS INSUFFICIENT. MOVEMENT(   0.716 DEG) IN "
                                 "DIRECTION OF OUT OF BALANCE MOMENT"));
}

// The example's stage 4 (third level at 30 per cent) alone, started away from its
// equilibrium: from 10 degrees with heave balanced it comes back to the tilted
// equilibrium at 2.973; from 45 degrees high in the water it finds the jacket
// lying corner down, as it does when started there with heave balanced.
TEST(ExamplesDecks, StartedAwayFromBalanceTheStageFindsItsEquilibrium) {
    struct Case {
        const char* name;
        double z, pitch;
        double roll, pitchFound, heave;
    };
    const Case cases[] = {
        {"from 10 degrees", -8.91, 10.0, -0.007, 2.973, -6.853},
        {"from 45 degrees high in the water", -6.0, 45.0, -45.0, 62.105, -22.301},
        {"from 45 degrees with heave balanced", -18.37, 45.0, -45.0, 62.105, -22.301},
    };
    const std::vector<std::pair<int, int>> at30 = {{1, 100}, {2, 100}, {3, 30}};
    std::string deck = levelsDeck({{{1, 0}}, {{1, 100}}, {{1, 100}, {2, 100}}, at30});
    const std::size_t eqon = deck.find("      EQON    1    1    1    4\n");
    ASSERT_NE(eqon, std::string::npos);
    deck.replace(eqon, 31, "      EQON    1    1    4    4\n");
    const std::size_t pos1 = deck.find("      POS1");
    ASSERT_NE(pos1, std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char card[81];
        std::snprintf(card, sizeof card, "      POS1      30.0       0.0%10.2f       0.0%10.1f       0.0", c.z, c.pitch);
        std::string started = deck;
        started.replace(pos1, started.find('\n', pos1) - pos1, card);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "start.inp", started);
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=start", "/RUN-MODE=BATCH"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const fs::path log = dir.path() / "start.LOG";
        const std::vector<Attitude> eq = equilibria(log);
        ASSERT_EQ(eq.size(), 1u);
        ASSERT_EQ(eq[0].rotation.size(), 3u);
        EXPECT_NEAR(eq[0].rotation[0], c.roll, 1e-3);
        EXPECT_NEAR(eq[0].rotation[1], c.pitchFound, 1e-3);
        EXPECT_NEAR(eq[0].translation[2], c.heave, 2e-3);
        expectRealEquilibria(log, 1);
    }
}

}  // namespace
