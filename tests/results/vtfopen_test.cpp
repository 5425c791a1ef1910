// Opening of the viewer files at the start of the run and of the results file of
// each later launch analysis.
#include <filesystem>

#include "launch/resultsentries.h"
#include "results/vtfblk.h"
#include "results/vtflaunch.h"
#include "results_fixture.h"

namespace osk::resultstest {
namespace {

namespace fs = std::filesystem;

// The files go to the working directory: each test runs in its own.
class VtfOpenTest : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        cwd_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(cwd_);
        ResultsFixture::TearDown();
    }
    fs::path cwd_;
};

TEST_F(VtfOpenTest, FileNamesOfBothForms) {
    struct Case {
        int form, module;
        std::string base;
        std::vector<std::string> files;
    };
    const std::string long40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ";
    const std::vector<Case> cases = {
        {1, 1, "JOBA", {"JOBA.vtf", "JOBA_PL.vtf"}},
        {1, 1, "RUN7", {"RUN7.vtf", "RUN7_PL.vtf"}},
        {1, 2, "ZID", {"ZID.vtf"}},
        {0, 1, "JOBB", {"JOBB.vtf"}},
        // Cut to 30, the plot-series name would be the results name: it keeps its "_PL".
        {1, 1, long40, {long40.substr(0, 30) + ".vtf", long40.substr(0, 30) + "_PL.vtf"}},
        {0, 1, long40, {long40 + ".vtf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().extension() == ".vtf") fs::remove(e.path());
        JOBCOM.IOPT(opt::FORM) = c.form;
        JOBCOM.IPROG = c.module;
        IOUNIT.NFATAL = 0;
        OPNVTF(c.base + "   ", c.base + "_PL", "8.0       ");
        vtfClose();
        rf::close(IOUNIT.LVTF);
        rf::close(IOUNIT.LVTFPL);
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().extension() == ".vtf") found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.files);
        if (c.form == 1)
            EXPECT_EQ(lines(c.files[0]),
                      (std::vector<std::string>{"*VTF-1.00", "*INTERNALSTRING 30001", "OSKAVERNIM 8.0       "}));
        else
            EXPECT_EQ(words(c.files[0]).size(), 29u);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
    }
}

TEST_F(VtfOpenTest, ATextFileThatCannotBeOpenedIsFatal) {
    JOBCOM.IOPT(opt::FORM) = 1;
    fs::create_directory("JOBA_PL.vtf");  // the plot-series name is taken by a directory
    OPNVTF("JOBA", "JOBA_PL", "8.0");
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_NE(listingText().find("**** ERROR - CANNOT OPEN VTF-FILES\n"), std::string::npos);
    rf::close(IOUNIT.LVTF);
    EXPECT_TRUE(lines("JOBA.vtf").empty());  // no header line when the second file fails
}

// Analysis n of 2 or more goes to a results file of its own, with the lists
// started afresh; the first file is complete and the plot-series file stays.
TEST_F(VtfOpenTest, LaterAnalysesHaveTheirOwnResultsFile) {
    for (int form : {0, 1}) {
        SCOPED_TRACE(form);
        JOBCOM.IOPT(opt::FORM) = form;
        const std::string base = form ? "TEXT" : "BIN";
        OPNVTF(base, base + "_PL", "8.0");
        VTFBLK.steps = 5;
        VTFBLK.tubes.push_back({});
        VTFBLK.xmax = 70.0;
        if (form == 0) vtfnodes(4, 0, {}, {});
        VTFNXT(2);
        EXPECT_EQ(VTFBLK.steps, 0);
        EXPECT_TRUE(VTFBLK.tubes.empty());
        EXPECT_EQ(VTFBLK.xmax, 0.0);
        VTFEND();
        rf::close(IOUNIT.LVTF);
        rf::close(IOUNIT.LVTFPL);
        EXPECT_EQ(IOUNIT.NERROR, 0);
        if (form == 0) {
            EXPECT_EQ(words("BIN.vtf").size(), 29u + 7u);
            EXPECT_EQ(words("BIN_LC2.vtf").size(), 29u);
        } else {
            EXPECT_EQ(lines("TEXT_LC2.vtf"),
                      (std::vector<std::string>{"*VTF-1.00", "*INTERNALSTRING 30001", "OSKAVERNIM 8.0       "}));
            EXPECT_EQ(lines("TEXT.vtf").size(), 3u);
            EXPECT_EQ(lines("TEXT_PL.vtf").size(), 3u);
        }
    }
}

// The launch library reaches the writers through its table of entry points.
TEST_F(VtfOpenTest, TheLaunchTableReachesTheWriters) {
    const LaunchResultsEntries saved = launchResultsEntries();
    installResultsEntries();
    const LaunchResultsEntries& e = launchResultsEntries();
    EXPECT_EQ(e.step, &VTFSTP);
    EXPECT_EQ(e.rockers, &VTFROK);
    EXPECT_EQ(e.launchEnd, &VTFLCH);
    EXPECT_EQ(e.collect, &VTFCOL);
    EXPECT_EQ(e.endStructurePass, &VTFEPS);
    EXPECT_EQ(e.firstStepParts, &VTFBRG);
    vtfCreate("T.vtf", "v");
    const std::array<double, 3> xyz = {1.0, 2.0, 3.0};
    const std::array<int, 1> ids = {7};
    const std::array<int, 2> beam = {7, 7};
    const std::array<int, 1> section = {99999};
    e.nodes(xyz, 1, ids, 9);
    e.elements(beam, 1, 1, 9, ids, 9, section, "J-TRACK");
    vtfClose();
    installLaunchResultsEntries(saved);
    const auto w = words("T.vtf");
    ASSERT_EQ(w.size(), 29u + 11u + 32u + 8u);
    EXPECT_EQ(std::vector<std::int32_t>(w.begin() + 29, w.begin() + 31), (std::vector<std::int32_t>{1001, 9}));
    EXPECT_EQ(std::vector<std::int32_t>(w.begin() + 40, w.begin() + 45), (std::vector<std::int32_t>{1007, 9, 116, 32, 9}));
    EXPECT_EQ(w[40 + 31 + 3], 99999);  // the beam's cross-section
}

}  // namespace
}  // namespace osk::resultstest
