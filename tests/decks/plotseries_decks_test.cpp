// End-to-end runs with the viewer files: a launch of a jacket alone dropped from
// above the water, its plot-series file in both forms decoded by the independent
// reader, with its times, its free-fall heave and its listing table; and the
// results file of a flotation run in both forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

// One tube of 20 m, 50 m above the water (its centre at X 10), printed node 2,
// series 26 on besides the defaults; the time cards and options as given.
std::string dropDeck(const std::string& options, const std::string& time, const std::string& extra = "") {
    return "JOB DEZEVE METRIC               8.1\n"
           "TITLE PLOT SERIES\n"
           "OPTIONS STR1 VTFF" + options + " END\n"
           "      NODE         1       0.0       0.0       0.0\n"
           "      NODE         2      20.0       0.0       0.0\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      MATE         1    7850.0       0.0\n"
           "      GEOM TUBE    1    2.0000    0.0500       0.0      0.00      0.00\n"
           "      POS1      10.0       0.0      50.0       0.0       0.0       0.0\n" +
           time +
           "      NOD1    2\n"
           "      PRN1   26\n" + extra;
}

// 10 steps of 0.1 s, then 5 of 0.2 s.
const std::string kTwoSegments =
    "      TIME        10         0       0.1       0.0\n"
    "      TIME        15        10       0.2       0.0\n";

std::string decoder() { return std::string(OSK_SOURCE_DIR) + "/tests/results/vtfdecode.py"; }
bool havePython() { return std::system("python3 -c '' >/dev/null 2>&1") == 0; }

struct Series {
    int number = 0;
    std::string name;
    std::vector<std::pair<double, double>> points;
};

// The series of a text plot-series file, read by their fixed fields.
std::vector<Series> textSeries(const fs::path& file) {
    std::vector<Series> out;
    for (const std::string& l : deckrun::readLines(file)) {
        if (l.rfind("%SERIES ", 0) == 0) {
            out.push_back({std::atoi(l.c_str() + 8), "", {}});
        } else if (l.rfind("%SERIES_NAME \"", 0) == 0 && !out.empty()) {
            out.back().name = l.substr(14, l.size() - 15);
        } else if (!out.empty() && l.size() == 25) {
            out.back().points.emplace_back(std::atof(l.substr(0, 10).c_str()), std::atof(l.substr(10).c_str()));
        }
    }
    return out;
}

const Series* find(const std::vector<Series>& all, const std::string& name) {
    for (const Series& s : all)
        if (s.name == name) return &s;
    return nullptr;
}

// The job texts of the plot-series blocks of binary viewer files, read by the
// independent decoder: one line per file, its blocks' texts joined by "|" ("" for a
// file without one); nothing when a file cannot be decoded.
std::vector<std::string> plotJobs(const std::vector<fs::path>& files, const fs::path& out) {
    std::string cmd = "python3 -c \"import importlib.util, sys\n"
                      "spec = importlib.util.spec_from_file_location('d', sys.argv[1])\n"
                      "d = importlib.util.module_from_spec(spec)\n"
                      "spec.loader.exec_module(d)\n"
                      "for f in sys.argv[2:]: print('|'.join(p['job'] for p in d.read_binary(open(f, 'rb').read())"
                      "['plots']))\" '" + decoder() + "'";
    for (const fs::path& f : files) cmd += " '" + f.string() + "'";
    cmd += " > '" + out.string() + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    return deckrun::readLines(out);
}

class PlotSeriesDecks : public ::testing::Test {
protected:
    deckrun::Result run(const fs::path& dir, const std::string& deck) {
        deckrun::writeFile(dir / "RUN7.inp", deck);
        return deckrun::run(dir, {"/INPUT=RUN7"});
    }
    deckrun::TempDir binary_, text_;
};

TEST_F(PlotSeriesDecks, BothFormsOfOneLaunchHoldTheSameSeries) {
    const deckrun::Result rb = run(binary_.path(), dropDeck("", kTwoSegments));
    const deckrun::Result rt = run(text_.path(), dropDeck(" FORM", kTwoSegments));
    ASSERT_EQ(rb.exitCode, 0) << rb.out;
    ASSERT_EQ(rt.exitCode, 0) << rt.out;
    const fs::path bin = binary_.path() / "RUN7_PL.vtf", txt = text_.path() / "RUN7_PL.vtf";
    ASSERT_TRUE(fs::exists(bin));
    // The binary block names its job by the plot-series file.
    const std::string bytes = deckrun::readBytes(bin);
    EXPECT_NE(bytes.find("Job name: RUN7_PL.vtf"), std::string::npos);
    EXPECT_TRUE(deckrun::hasLine(txt, "%NAME \"Variables plot of job RUN7\""));
    EXPECT_TRUE(deckrun::hasLine(txt, "%XAXIS_NAME \"Time\""));

    const std::vector<Series> all = textSeries(txt);
    // Stored steps only, each at its own time: 0.0 ... 0.9, then 1.0, 1.2 ... 1.8.
    const Series* z = find(all, "JPOSCGZ ");
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->points.size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        const double t = i < 10 ? 0.1 * static_cast<double>(i) : 1.0 + 0.2 * static_cast<double>(i - 10);
        EXPECT_NEAR(z->points[i].first, t, 1e-9) << i;
        // Free fall from 50 m (the tube stays above the water).
        EXPECT_NEAR(z->points[i].second, 50.0 - 0.5 * 9.81 * t * t, 2e-3) << t;
    }
    // The jacket alone; the clearance is one series, its other five and the
    // values 10 to 12 of the node leave gaps in the numbers.
    for (const Series& s : all) EXPECT_EQ(s.name[0], 'J') << s.name;
    const Series* clearance = find(all, "JSBCLRZ ");
    const Series* ux = find(all, "JUX2    ");
    ASSERT_NE(clearance, nullptr);
    ASSERT_NE(ux, nullptr);
    EXPECT_EQ(ux->number, clearance->number + 6);
    EXPECT_EQ((ux + 8)->name, "JAZ2    ");
    EXPECT_EQ(&all.back(), ux + 8);

    // The table of series on the listing, in both forms.
    for (const fs::path& log : {binary_.path() / "RUN7.LOG", text_.path() / "RUN7.LOG"}) {
        EXPECT_TRUE(deckrun::hasLine(log, "                      JSBCLRZ         -       "
                                          "JACKET CLEARANCE FROM SEA BED           Z-HEAVE "));
        EXPECT_TRUE(deckrun::hasLine(log, "                      JUX2            -       "
                                          "JACKET  DISPLACEMENT (X) OF NODE 2              "));
        EXPECT_FALSE(deckrun::hasText(log, "BLANK"));
    }

    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    // The decoder prints what differs: names, times and values within float32.
    const std::string compare = "python3 '" + decoder() + "' compare '" + bin.string() + "' '" + txt.string() + "'";
    EXPECT_EQ(std::system(compare.c_str()), 0);
}

TEST_F(PlotSeriesDecks, PrintIntervalKeepsThePrintedStepsOnly) {
    const std::string time = "      TIME         7         0       0.1       0.0\n";
    const deckrun::Result r = run(text_.path(), dropDeck(" FORM", time, "      PREV    3\n"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::vector<Series> all = textSeries(text_.path() / "RUN7_PL.vtf");
    ASSERT_FALSE(all.empty());
    for (const Series& s : all) {
        ASSERT_EQ(s.points.size(), 3u) << s.name;
        EXPECT_NEAR(s.points[0].first, 0.0, 1e-9);
        EXPECT_NEAR(s.points[1].first, 0.3, 1e-9);
        EXPECT_NEAR(s.points[2].first, 0.6, 1e-9);
    }
    EXPECT_NEAR(find(all, "JPOSCGZ ")->points[2].second, 50.0 - 0.5 * 9.81 * 0.36, 2e-3);
}

// A vertical tube floated to its draft in three iterations (one record): the
// flotation run's steps, sea parts and geometry, the same in both forms.
TEST_F(PlotSeriesDecks, FlotationRunResultsFileInBothForms) {
    // The tube of diameter 10 from z -20 to 20 with a point mass at z -12 that
    // floats it at draft 20 (the flotation tests' vertical tube).
    auto deck = [](const std::string& options) {
        std::string d = "JOB ZIDIV  METRIC               8.1\nTITLE TUBE\nOPTIONS VTFF" + options + " END\n";
        for (const auto& [node, z] : {std::pair{1, "-20.0"}, std::pair{2, "20.0"}, std::pair{3, "-12.0"}}) {
            char card[81];
            std::snprintf(card, sizeof card, "      NODE %9d %9.1f %9.1f %9s\n", node, 0.0, 0.0, z);
            d += card;
        }
        return d + "      POS1       0.0       0.0     -10.0       0.0       0.0       0.0\n"
                   "      EQON\n"
                   "      GEOM TUBE    1      10.0      0.01       0.0\n"
                   "      STRE TUBE    1    1    2    0    1    1\n"
                   "      GEOM PMAS    225777140.0       0.0       0.025777140.0       0.025777140.0\n"
                   "      NSE1 PMAS  102    3              2    2\n"
                   "      MATE         1       0.0       0.0\n"
                   "      MATE         2 1611071.25      0.0\n";
    };
    const deckrun::Result rb = run(binary_.path(), deck(""));
    const deckrun::Result rt = run(text_.path(), deck(" FORM"));
    ASSERT_EQ(rb.exitCode, 0) << rb.out;
    ASSERT_EQ(rt.exitCode, 0) << rt.out;
    const fs::path txt = text_.path() / "RUN7.vtf";
    const std::vector<std::string> lines = deckrun::readLines(txt);
    const auto at = std::find(lines.begin(), lines.end(), "*GLVIEWTRANSFORMATION 1");
    ASSERT_GE(lines.end() - at, 10);
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 10),
              (std::vector<std::string>{"%STEP    1", "%STEPNAME \"ANL=01,CRN=01,FLD=01,REC=001,ITR=001\"", " 0001",
                                        "%STEP    2", "%STEPNAME \"ANL=01,CRN=01,FLD=01,REC=001,ITR=002\"", " 0002",
                                        "%STEP    3", "%STEPNAME \"ANL=01,CRN=01,FLD=01,REC=001,ITR=003\"", " 0003"}));
    EXPECT_EQ(*(at + 10), "*NODES 4");
    // The one tube is listed once, however many passes the iterations made.
    const auto jacket = std::find(lines.begin(), lines.end(), "%NAME \"JACKET\"");
    ASSERT_GE(lines.end() - jacket, 6);
    EXPECT_EQ(*(jacket + 5), "       1       1       2");
    EXPECT_TRUE(jacket + 6 == lines.end() || (jacket + 6)->rfind("       1 ", 0) != 0) << *(jacket + 6);
    EXPECT_TRUE(deckrun::hasLine(txt, "%NAME \"SEA BOTTOM\""));
    EXPECT_TRUE(deckrun::hasLine(txt, "%NAME \"Jacket Upending with Oskavernim\""));
    // No plot-series file in a flotation run.
    EXPECT_FALSE(fs::exists(text_.path() / "RUN7_PL.vtf"));
    EXPECT_FALSE(fs::exists(binary_.path() / "RUN7_PL.vtf"));

    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    const std::string compare = "python3 '" + decoder() + "' compare '" + (binary_.path() / "RUN7.vtf").string() +
                                "' '" + txt.string() + "'";
    EXPECT_EQ(std::system(compare.c_str()), 0);
}

// A VTFILE argument that ends in "_PL" gives the results file the plot-series
// file's usual name: in both forms the plot-series file then takes "_PL" once
// more, and neither file replaces the other.
TEST_F(PlotSeriesDecks, AResultsNameEndingInPlKeepsBothFiles) {
    for (const bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "binary");
        const fs::path& dir = text ? text_.path() : binary_.path();
        deckrun::writeFile(dir / "RUN7.inp", dropDeck(text ? " FORM" : "", kTwoSegments));
        const deckrun::Result r = deckrun::run(dir, {"/INPUT=RUN7", "/VTFILE=RUN7_PL"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_FALSE(fs::exists(dir / "RUN7_PL.vtf.bak"));
        const std::string results = deckrun::readBytes(dir / "RUN7_PL.vtf");
        const std::string series = deckrun::readBytes(dir / "RUN7_PL_PL.vtf");
        // The results file holds the node blocks, the plot-series file the series.
        if (text) {
            EXPECT_TRUE(deckrun::hasText(dir / "RUN7_PL.vtf", "*NODES"));
            EXPECT_FALSE(deckrun::hasLine(dir / "RUN7_PL.vtf", "*2DPLOTSERIES"));
            EXPECT_TRUE(deckrun::hasLine(dir / "RUN7_PL_PL.vtf", "*2DPLOTSERIES"));
        } else {
            EXPECT_EQ(results.find("Job name: "), std::string::npos);
            EXPECT_NE(series.find("Job name: RUN7_PL_PL.vtf"), std::string::npos);
        }
    }
}

// The plot-series file takes the viewer name followed by "_PL" in both forms: the
// VTFILE name, else the input's stem whatever its extension; the binary block names
// its job by that file, and the two files are all the viewer files of the run.
TEST_F(PlotSeriesDecks, PlotSeriesFileTakesTheViewerNameWithPl) {
    struct Case {
        std::string input;
        std::string vtfile;  // "" none
        bool text;
        std::string results, series;
    };
    const std::vector<Case> cases = {
        {"job.inp", "lv", false, "lv.vtf", "lv_PL.vtf"},
        {"job.inp", "lv", true, "lv.vtf", "lv_PL.vtf"},
        {"job.data", "", false, "job.vtf", "job_PL.vtf"},
        {"job.data", "", true, "job.vtf", "job_PL.vtf"},
        {"j.in", "", false, "j.vtf", "j_PL.vtf"},
        {"RUN7.inp", "", false, "RUN7.vtf", "RUN7_PL.vtf"},
    };
    // The binary files, and the job texts they should hold, decoded at the end.
    std::vector<fs::path> binaries;
    std::vector<std::string> jobs;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.input + " /VTFILE=" + c.vtfile + (c.text ? " text" : " binary"));
        const fs::path dir = binary_.path() / std::to_string(k);
        deckrun::writeFile(dir / c.input, dropDeck(c.text ? " FORM" : "", kTwoSegments));
        std::vector<std::string> args = {"/INPUT=" + c.input};
        if (!c.vtfile.empty()) args.push_back("/VTFILE=" + c.vtfile);
        const deckrun::Result r = deckrun::run(dir, args);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        std::set<std::string> viewerFiles;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".vtf") viewerFiles.insert(entry.path().filename().string());
        EXPECT_EQ(viewerFiles, (std::set<std::string>{c.results, c.series}));
        if (c.text) {
            EXPECT_FALSE(deckrun::hasLine(dir / c.results, "*2DPLOTSERIES"));
            EXPECT_TRUE(deckrun::hasLine(dir / c.series, "*2DPLOTSERIES"));
            continue;
        }
        binaries.insert(binaries.end(), {dir / c.results, dir / c.series});
        jobs.insert(jobs.end(), {"", "Job name: " + c.series});
    }
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    EXPECT_EQ(plotJobs(binaries, binary_.path() / "jobs.txt"), jobs);
}

}  // namespace
