// The plot-series entry list, the plot-series file of several analyses of one
// run, and the flotation run's part of the results file, on hand-set state; the
// binary files are read back by the independent decoder.
#include <array>

#include "launch/launchstate.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "results/plotseries.h"
#include "results/thist.h"
#include "results/vtfblk.h"
#include "results/vtflaunch.h"
#include "results/vtfupe.h"
#include "results_fixture.h"

namespace osk::resultstest {
namespace {

// resize both fills with blanks and cuts, so a string longer than n loses its tail. The expected
// names are compared at 16 characters and the descriptions at 48, trailing blanks included.
std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

class DecodingFixture : public ResultsFixture {
protected:
    // The decoder's model of a file, printed.
    static std::string dump(const std::string& args) {
        std::string out;
        EXPECT_EQ(decoder("dump " + args, &out), 0) << out;
        return out;
    }
};

class PlotSeriesTest : public DecodingFixture {
protected:
    // Structure s prints `series` (switched on in IOPR) and the user nodes.
    static void prints(int s, std::vector<int> series, std::vector<int> nodes) {
        // Switches are only turned on here; those set by an earlier call stay on. A test that
        // changes the series between calls must clear IOPR first, whereas the two counts below are
        // simply overwritten.
        for (int k : series) IOPR(static_cast<std::size_t>(k), static_cast<std::size_t>(s)) = 1;
        PRTWRK.NPRSER(static_cast<std::size_t>(s)) = static_cast<int>(series.size());
        PRSEL.NPRNOD(static_cast<std::size_t>(s)) = static_cast<int>(nodes.size());
        for (std::size_t j = 0; j < nodes.size(); ++j) PRSEL.PRNUSR(j + 1, static_cast<std::size_t>(s)) = nodes[j];
    }
    // The names keep their trailing blanks, so a comparison checks the width as well as the order.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const PlotSeriesEntry& e : plotSeriesEntries()) out.push_back(e.name);
        return out;
    }
    // A store of `steps` columns for the jacket's series 1, with the steps
    // stored (1) and their times; value of row r at step i: 100 i + r.
    static void store(const std::vector<int>& stored, const std::vector<double>& times) {
        // One series without nodes takes six rows of the store, one for each direction.
        prints(1, {1}, {});
        const std::size_t steps = stored.size();
        // A failed ASSERT leaves only this helper, not the calling test, so the test would go on
        // with an incomplete store.
        ASSERT_TRUE(PRSEL.THSTOR.allocate(6, steps, 1));
        PRTWRK.stepStored.assign(stored.begin(), stored.end());
        PRTWRK.stepTime = times;
        // The indices of THSTOR start at 1. Row 1 at step 3 holds 301 and row 6 at step 2 holds
        // 206, so a printed value shows which row and step it came from.
        for (std::size_t i = 1; i <= steps; ++i)
            for (std::size_t r = 1; r <= 6; ++r) PRSEL.THSTOR(r, i, 1) = 100.0 * static_cast<double>(i) + static_cast<double>(r);
    }
};

TEST_F(PlotSeriesTest, EntryList) {
    const std::string blank = pad("BLANK", 16);
    struct Case {
        const char* what;
        bool jacketOnly;
        std::vector<int> series1, nodes1, series2;
        std::vector<std::string> expected;
    };
    std::vector<std::string> node1234;
    // The quantity varies slowest and the direction fastest: JUX1234, JUY1234, JUZ1234, then the V
    // names, and last JAZ1234.
    for (const char* q : {"U", "V", "A"})
        for (const char* a : {"X", "Y", "Z"}) node1234.push_back(pad(std::string("J") + q + a + "1234", 16));
    std::vector<std::string> withNode = {pad("JPOSCGX", 16), pad("JPOSCGY", 16), pad("JPOSCGZ", 16),
                                         pad("JPOSCGRX", 16), pad("JPOSCGRY", 16), pad("JPOSCGRZ", 16)};
    withNode.insert(withNode.end(), node1234.begin(), node1234.end());
    // A node takes twelve entries, like two series of six. The nine quantities fill the first nine
    // and blank names fill the rest.
    withNode.insert(withNode.end(), 3, blank);
    // Series 26 has a single named component, yet it still takes six entries; the other five are
    // blank so that entries and rows stay in step.
    const std::vector<std::string> clearance = {pad("JSBCLRZ", 16), blank, blank, blank, blank, blank};
    std::vector<std::string> both = clearance;
    both.push_back(pad("BSBCLRZ", 16));
    both.insert(both.end(), 5, blank);
    // The last three cases cover the edges. With the jacket alone, the second structure adds
    // nothing although its series is switched on. A node without any series still takes twelve
    // blank entries, and a series without a code takes six.
    const std::vector<Case> cases = {
        {"print node 1234", false, {1}, {1234}, {}, withNode},
        {"series 26 of both structures", false, {26}, {}, {26}, both},
        {"jacket only", true, {26}, {}, {26}, clearance},
        {"nodes without series", false, {}, {7}, {}, std::vector<std::string>(12, blank)},
        {"series without a code", false, {34}, {}, {}, std::vector<std::string>(6, blank)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset the series of the previous case would remain switched on for both
        // structures.
        PRTSWT.IOPR = {};
        JOBCOM.IOPT(opt::STR1) = c.jacketOnly ? 1 : 0;
        prints(1, c.series1, c.nodes1);
        prints(2, c.series2, {});
        EXPECT_EQ(names(), c.expected);
    }
    // Descriptions of 48 characters.
    PRTSWT.IOPR = {};
    JOBCOM.IOPT(opt::STR1) = 0;
    prints(1, {26}, {1234});
    prints(2, {25}, {});
    const std::vector<PlotSeriesEntry> list = plotSeriesEntries();
    // The order is the jacket's series at 0 to 5, its node at 6 to 17, then the barge's series at
    // 18 to 23.
    ASSERT_EQ(list.size(), 6u + 12u + 6u);
    EXPECT_EQ(list[0].description, pad("JACKET CLEARANCE FROM SEA BED           Z-HEAVE", 48));
    EXPECT_EQ(list[6].description, pad("JACKET  DISPLACEMENT (X) OF NODE 1234", 48));
    // Entry 14 is the ninth of the node's twelve (6 + 8), the last one with a name.
    EXPECT_EQ(list[14].description, pad("JACKET  ACCELERATION (Z) OF NODE 1234", 48));
    EXPECT_EQ(list[18].description, "BARGE   TOTAL FORCE                     X-SURGE ");
    EXPECT_EQ(list[23].name, pad("BTOTFORZ", 16));
    // The row counts within the whole series: entry 23 is the sixth of the barge's entries 18 to
    // 23.
    EXPECT_EQ(list[23].row, 6);
    EXPECT_EQ(list[23].structure, 2);
}

TEST_F(PlotSeriesTest, NothingWithoutTheResultsFile) {
    JOBCOM.IOPT(opt::VTFF) = 0;
    // The store is filled with valid steps, so the missing output can only come from the
    // switched-off option.
    store({1, 1}, {0.0, 0.1});
    WRTPLS();
    EXPECT_FALSE(VTFSTA.plotSeries.isOpen());
    EXPECT_EQ(listingText().find("T I M E"), std::string::npos);
}

// Two launch analyses of one run add their series to one plot-series file, each
// numbered from 1; only the stored steps are written, at their own times.
TEST_F(PlotSeriesTest, TwoAnalysesInOneRun) {
    JOBCOM.IOPT(opt::STR1) = 1;
    for (const bool text : {true, false}) {
        SCOPED_TRACE(text ? "text" : "binary");
        const std::string job = path(text ? "TXT" : "BIN");
        JOBCOM.INPNAM = job + ".inp";
        JOBCOM.IOPT(opt::FORM) = text ? 1 : 0;
        if (text) {
            ASSERT_EQ(rf::open(IOUNIT.LVTFPL, {.name = job + "_PL.vtf", .status = rf::OpenStatus::Unknown}), rf::kOk);
        } else {
            // The binary plot-series file takes the name the viewer files were opened with.
            OPNVTF(job, job + "_PL", "8.1-01");
        }
        // The middle step is not stored, and its time lies above that of the third. A writer that
        // paired times by count of stored steps would show 0.5 instead of 0.25 beside the value
        // 301.
        store({1, 0, 1}, {0.0, 0.5, 0.25});
        WRTPLS();
        // The store is allocated again with two steps while the file remains open, so the second
        // call must add to the file and not start it afresh.
        store({1, 1}, {2.0, 3.0});
        WRTPLS();
        if (text) {
            rf::close(IOUNIT.LVTFPL);
            const auto all = lines(job + "_PL.vtf");
            const std::vector<std::string> first = {"*2DPLOTSERIES", "%NAME \"Variables plot of job " + job + "\"",
                                                    "%XAXIS_NAME \"Time\"", "%SERIES     1",
                                                    "%SERIES_NAME \"JPOSCGX \"", "     0.000   1.010000E+02",
                                                    "     0.250   3.010000E+02", "%SERIES     2"};
            // Each analysis takes three heading lines and six series of four lines (number, name
            // and two stored steps), which makes 27 lines.
            ASSERT_GE(all.size(), 2 * (3 + 6 * 4u));
            EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 8), first);
            // The second analysis starts at index 27, right after the first. Its heading is the
            // same and its series number is 1 again; only the values differ.
            const std::vector<std::string> second(all.begin() + 27, all.begin() + 33);
            EXPECT_EQ(second, (std::vector<std::string>{first[0], first[1], first[2], first[3], first[4],
                                                         "     2.000   1.010000E+02"}));
            // The last line is row 6 at step 2 of the second analysis: 100 * 2 + 6 = 206.
            EXPECT_EQ(all.back(), "     3.000   2.060000E+02");
        } else {
            vtfClose();
            ASSERT_EQ(decoderCheck(job + "_PL.vtf"), 0);
            // Goes on with the loop instead of skipping the test, so the listing checks after the
            // loop still run without Python.
            if (!havePython()) continue;
            const std::string model = dump(job + "_PL.vtf");
            const std::string jobText = "'job': 'Job name: " + job + "_PL.vtf', 'numbers': [1, 2, 3, 4, 5, 6]";
            const std::size_t a = model.find(jobText);
            ASSERT_NE(a, std::string::npos) << model;
            // Both blocks carry the same job text and numbers, so the search starts again just
            // past the first match to prove that there is a second block.
            EXPECT_NE(model.find(jobText, a + 1), std::string::npos) << model;
            EXPECT_NE(model.find("('JPOSCGX', [(0.0, 101.0), (0.25, 301.0)])"), std::string::npos) << model;
            EXPECT_NE(model.find("('JPOSCGRZ', [(2.0, 106.0), (3.0, 206.0)])"), std::string::npos) << model;
        }
    }
    // The table on the listing at each call, in both forms.
    const std::string listing = listingText();
    std::size_t n = 0;
    for (std::size_t p = listing.find("F I L E * * * *"); p != std::string::npos; p = listing.find("F I L E * * * *", p + 1))
        ++n;
    // Two calls in each of the two forms; the listing is not reset between the passes.
    EXPECT_EQ(n, 4u);
    EXPECT_NE(listing.find("\n                      JPOSCGRY        -       JACKET  POSITION-COG                    RY-PITCH\n"),
              std::string::npos);
}

// A run that keeps its time (EQON) shows each stored step at the time of the
// results file's step.
TEST_F(PlotSeriesTest, KeptTimeFollowsTheResultsFile) {
    JOBCOM.IOPT(opt::STR1) = 1;
    JOBCOM.IOPT(opt::EQON) = 1;
    JOBCOM.IOPT(opt::FORM) = 1;
    const std::string file = path("K_PL.vtf");
    ASSERT_EQ(rf::open(IOUNIT.LVTFPL, {.name = file, .status = rf::OpenStatus::Unknown}), rf::kOk);
    // The stored times are all zero, so the times expected below can only come from
    // VTFBLK.stepTimes.
    store({1, 1, 1}, {0.0, 0.0, 0.0});
    VTFBLK.stepTimes = {0.1, 0.2, 0.3};
    WRTPLS();
    rf::close(IOUNIT.LVTFPL);
    const auto all = lines(file);
    ASSERT_GE(all.size(), 8u);
    // Three heading lines and the two lines that open series 1 come before its values, hence index
    // 5.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 5, all.begin() + 8),
              (std::vector<std::string>{"     0.100   1.010000E+02", "     0.200   2.010000E+02", "     0.300   3.010000E+02"}));
}

// ---------------------------------------------------------------- flotation content

class UpendingTest : public DecodingFixture {
protected:
    void SetUp() override {
        // The base set-up runs first so that the values assigned after it are the ones the tests
        // see.
        ResultsFixture::SetUp();
        JOBCOM.IPROG = 2;
        MODCON.WDEPTH = 80.0;
    }
    // Records with the given iterations; record r named analysis 1, crane-hook
    // sequence 2, flood sequence 3.
    static void records(const std::vector<int>& iterations) {
        FLTREC.NRECS = static_cast<int>(iterations.size());
        for (std::size_t r = 1; r <= iterations.size(); ++r) {
            FLTREC.ITREC(r) = iterations[r - 1];
            FLTREC.stepNames(1, r) = 1, FLTREC.stepNames(2, r) = 2, FLTREC.stepNames(3, r) = 3;
        }
    }
    // Two tubes 1-2 and 2-3 of user nodes 11, 12, 13.
    static void tubes() {
        for (int i = 1; i <= 3; ++i) {
            NODTAB.NODNO(i) = 10 + i;
            NODTAB.X(i) = 10.0 * i;
            NODTAB.Z(i) = -2.0 * i;
        }
        // Each tube holds its number, its two user nodes and their positions in NODTAB: tube 2
        // joins nodes 12 and 13 at positions 2 and 3.
        VTFBLK.tubes = {{1, 11, 12, 1, 2, 1.2, 0.05}, {2, 12, 13, 2, 3, 1.0, 0.04}};
        // The x limits match the node coordinates 10 to 30 set above; they are set by hand and
        // must follow if the nodes change.
        VTFBLK.xmax = 30.0, VTFBLK.xmin = 10.0, VTFBLK.ymax = 1.0, VTFBLK.ymin = -1.0;
    }
    std::string write(bool text, const std::string& name) {
        JOBCOM.IOPT(opt::FORM) = text ? 1 : 0;
        const std::string file = path(name);
        if (text) {
            EXPECT_EQ(rf::open(IOUNIT.LVTF, {.name = file, .status = rf::OpenStatus::Unknown}), rf::kOk);
            // In the text form the helper writes the three heading lines itself before VTFUPE adds
            // its blocks. The last test relies on this count of three.
            for (const char* l : {"*VTF-1.00", "*INTERNALSTRING 30001", "OSKAVERNIM v"}) rf::writeLine(IOUNIT.LVTF, l);
        } else {
            vtfCreate(file, "v");
        }
        VTFUPE();
        if (text)
            rf::close(IOUNIT.LVTF);
        else
            vtfClose();
        return file;
    }
};

TEST_F(UpendingTest, StepsOfEveryIteration) {
    records({3, 2});
    tubes();
    const auto all = lines(write(true, "u.txt"));
    const auto steps = sectionOf(all, "*GLVIEWTRANSFORMATION 1");
    // One header line, then three lines for each of the 3 + 2 iterations.
    ASSERT_EQ(steps.size(), 1u + 5 * 3);
    // Step 4 starts at index 1 + 3 * 3 = 10. The step number runs on across the records, while the
    // iteration number starts again at 1 in record 2.
    EXPECT_EQ(std::vector<std::string>(steps.begin() + 10, steps.begin() + 13),
              (std::vector<std::string>{"%STEP    4", "%STEPNAME \"ANL=01,CRN=02,FLD=03,REC=002,ITR=001\"", " 0004"}));
    EXPECT_EQ(sectionOf(all, "*ELEMENTS 10")[1], "%NAME \"SEA SURFACE\"");
    EXPECT_EQ(sectionOf(all, "*ELEMENTS 11")[1], "%NAME \"SEA BOTTOM\"");
    EXPECT_EQ(sectionOf(all, "*ELEMENTS 11")[5], "  99992   99995   99996   99997   99998");
    EXPECT_EQ(sectionOf(all, "*GLVIEWGEOMETRY 1"),
              (std::vector<std::string>{"*GLVIEWGEOMETRY 1", "%NAME \"Jacket Upending with Oskavernim\"", "%ELEMENTS",
                                        "4,10,11"}));
    // The height of -80 is the water depth from SetUp with its sign reversed.
    EXPECT_EQ(sectionOf(all, "*NODES 11")[2], "99995     60.0000    6.0000  -80.0000");

    const std::string bin = write(false, "u.vtf");
    ASSERT_EQ(decoderCheck(bin), 0);
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    const std::string model = dump(bin);
    EXPECT_NE(model.find("'steps': [(1, [1], 0.0), (2, [2], 0.0), (3, [3], 0.0), (4, [4], 0.0), (5, [5], 0.0)]"),
              std::string::npos) << model;
    // The binary form puts a blank before the step name, which the text form does not have. The
    // names of the sea surface and sea bottom differ between the forms too.
    EXPECT_NE(model.find("' ANL=01,CRN=02,FLD=03,REC=002,ITR=001'"), std::string::npos) << model;
    EXPECT_NE(model.find("'name': 'SSURFACE'"), std::string::npos);
    EXPECT_NE(model.find("'name': 'MUDLINE'"), std::string::npos);
    EXPECT_NE(model.find("'geometry': [4, 10, 11]"), std::string::npos);
    // Both forms hold the same nodes, beams, sections, steps and names.
    std::string out;
    // Reads the text file written at the start of this test, so the state must not change between
    // the two writes.
    EXPECT_EQ(decoder("compare " + bin + " " + path("u.txt"), &out), 0) << out;
}

TEST_F(UpendingTest, StepNameAndEdgeCases) {
    // Record 12 with 7 iterations after eleven records without any.
    std::vector<int> its(12, 0);
    // Index 11 is record 12. The empty records add no steps, so the steps are numbered 1 to 7
    // while the name still says REC=012.
    its[11] = 7;
    records(its);
    auto all = lines(write(true, "n.txt"));
    auto steps = sectionOf(all, "*GLVIEWTRANSFORMATION 1");
    ASSERT_EQ(steps.size(), 1u + 7 * 3);
    // Step 7 starts at index 1 + 6 * 3 = 19, with its name at 20 and its last line at 21.
    EXPECT_EQ(steps[20], "%STEPNAME \"ANL=01,CRN=02,FLD=03,REC=012,ITR=007\"");
    EXPECT_EQ(steps[21], " 0007");
    // No tubes: no cross-section and no jacket block; the geometry still 4, 10, 11.
    EXPECT_TRUE(sectionOf(all, "*ELEMENTS    4").empty());
    // rfind with position 0 matches only at the start of the line, so this is a prefix test.
    for (const auto& l : all) EXPECT_EQ(l.rfind("*CROSSECTIONS", 0), std::string::npos) << l;
    EXPECT_EQ(sectionOf(all, "*GLVIEWGEOMETRY 1").back(), "4,10,11");
    const std::string bin = write(false, "n.vtf");
    ASSERT_EQ(decoderCheck(bin), 0);
    if (havePython()) {
        EXPECT_NE(dump(bin).find("' ANL=01,CRN=02,FLD=03,REC=012,ITR=007'"), std::string::npos);
    }

    // No records: the step list holds only its header (binary: no data, end word).
    records({});
    all = lines(write(true, "e.txt"));
    EXPECT_EQ(sectionOf(all, "*GLVIEWTRANSFORMATION 1"), std::vector<std::string>{"*GLVIEWTRANSFORMATION 1"});
    const std::vector<std::int32_t> w = words(write(false, "e.vtf"));
    // Guards the fixed indices below, the highest of which is 54.
    ASSERT_GT(w.size(), 29u + 27u);
    // The block starts at word 29 with a head of four words. Twenty more words follow, then the
    // step count at word 53, and with no steps the end word comes directly after it.
    const std::vector<std::int32_t> head(w.begin() + 29, w.begin() + 33);
    EXPECT_EQ(head, (std::vector<std::int32_t>{1027, 1, 92, 0}));
    EXPECT_EQ(w[29 + 4 + 20], 0);     // step count
    EXPECT_EQ(w[29 + 4 + 21], -999);  // end word

    // Without the results file nothing is written.
    JOBCOM.IOPT(opt::VTFF) = 0;
    // A record with iterations is set again, so that an empty result is due to the option and not
    // to a lack of steps.
    records({3});
    // The three lines are the heading from write() itself; VTFUPE has added none.
    EXPECT_EQ(lines(write(true, "off.txt")).size(), 3u);
}

}  // namespace
}  // namespace osk::resultstest
