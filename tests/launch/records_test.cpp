// The launch records: printed-node and ballast records on the time-history
// scratch, the backing-file launch header and its merge with an earlier run's
// header, read back by independent decoders of the framed records.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flooding/fldtables.h"
#include "jobcontrol/backingfile.h"
#include "jobcontrol/catalogues.h"
#include "launch/driver.h"
#include "launch/records.h"
#include "launch_fixture.h"
#include "model/launchblocks.h"

namespace osk {
namespace {

class LaunchRecordsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        if (std::system("python3 -c '' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
        IOUNIT.NSD3 = 53;
        IOUNIT.NSD4 = 54;
        openUnits();
        // Structure 1 at (10, 20, -5), axes along the global ones, centre of
        // gravity at the model origin; node 1 lies 5 m from it along X.
        launchtest::addNodes({{101, 5.0, 0.0, 0.0}, {102, 0.0, 0.0, 2.0}});
        STRDAT.NSTRUC = 2;
        for (int s = 1; s <= 3; ++s) {
            TSTEP.XREF(1, s) = 1.0;
            TSTEP.YREF(2, s) = 1.0;
            TSTEP.ZREF(3, s) = 1.0;
        }
        STRDAT.POSN(1, 1) = 10.0;
        STRDAT.POSN(2, 1) = 20.0;
        STRDAT.POSN(3, 1) = -5.0;
        STRDAT.VEL(1, 1) = 1.0;
        STRDAT.VEL(6, 1) = 0.1;
        STRDAT.ACC(6, 1) = 0.02;
        TSTEP.TIMNOW = 3.5;
    }
    void TearDown() override {
        rf::close(IOUNIT.NSD3);
        rf::close(IOUNIT.NSD4);
        ModelFixture::TearDown();
    }
    void openUnits() {
        for (auto [unit, name] : {std::pair{IOUNIT.NSD3, "thscr.bin"}, std::pair{IOUNIT.NSD4, "backing.bin"}})
            ASSERT_EQ(rf::open(unit, {.name = dir_ + "/" + name, .status = rf::OpenStatus::Unknown,
                                      .form = rf::Form::Unformatted}),
                      rf::kOk);
    }
    std::string run(const std::string& script, const std::string& args) {
        rf::flush(IOUNIT.NSD3);
        rf::flush(IOUNIT.NSD4);
        const std::string cmd = std::string("python3 ") + OSK_SOURCE_DIR + script + " " + args + " 2>&1";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            pclose(p);
        }
        return out;
    }
    // The scratch as the time-history reports read it: nodes and ballast records per step.
    std::string scratch(int nodes, int ballast) {
        return run("/tests/results/thscrdecode.py", dir_ + "/thscr.bin " + std::to_string(nodes) + " " + std::to_string(ballast));
    }
    std::string backingFile() { return run("/tests/jobcontrol/launchbackingdecode.py", dir_ + "/backing.bin"); }
    static std::string g(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
};

TEST_F(LaunchRecordsTest, NodeRecordCarriesTheRigidBodyMotionOfTheNode) {
    TSTEP.PRNNOD(1) = 1;
    TSTEP.PRNSTR(1) = 1;
    NODREC();
    // r = (5, 0, 0); w = (0, 0, 0.1); a = (0, 0, 0.02):
    // v = (1, 0, 0) + w x r = (1, 0.5, 0);
    // acc = w x (w x r) + a x r = (-0.05, 0, 0) + (0, 0.1, 0).
    const double r[3] = {5.0, 0.0, 0.0}, w = 0.1, a = 0.02;
    const std::string expected = "N 1 1 1 3.5 15 20 -5 " + g(1.0 - w * r[1]) + " " + g(w * r[0]) + " 0 " +
                                 g(-w * w * r[0]) + " " + g(a * r[0]) + " 0\nEND 1\n";
    EXPECT_EQ(scratch(1, 0), expected);
    EXPECT_EQ(expected, "N 1 1 1 3.5 15 20 -5 1 0.5 0 -0.05 0.1 0\nEND 1\n");
}

TEST_F(LaunchRecordsTest, NodeRecordsFollowTheListUpToItsFirstZero) {
    struct Case {
        int entries;      // entries filled from the start of the list
        int zeroAt;       // entry set to 0 (0: none)
        int records;      // records written per step
    };
    for (const Case& c : {Case{0, 0, 0}, Case{70, 0, 70}, Case{4, 3, 2}}) {
        rf::close(IOUNIT.NSD3);
        std::remove((dir_ + "/thscr.bin").c_str());
        openUnits();
        TSTEP.PRNNOD.fill(0);
        TSTEP.PRNSTR.fill(0);
        for (int k = 1; k <= c.entries; ++k) {
            TSTEP.PRNNOD(k) = 1 + k % 2;
            TSTEP.PRNSTR(k) = 1 + k % 2;
        }
        if (c.zeroAt > 0) TSTEP.PRNNOD(c.zeroAt) = 0;
        NODREC();  // two steps
        NODREC();
        const std::string out = scratch(c.records, 0);
        if (c.records == 0) {
            EXPECT_EQ(out, "END 0\n") << c.entries;
            continue;
        }
        EXPECT_NE(out.find("END 2\n"), std::string::npos) << c.entries << out.substr(0, 200);
        // List order: entry k names node 1 + k % 2 of structure 1 + k % 2.
        EXPECT_EQ(out.substr(0, 8), "N 1 2 2 ") << c.entries;
        EXPECT_NE(out.find("\nN 1 1 1 "), std::string::npos) << c.entries;
    }
}

TEST_F(LaunchRecordsTest, BallastRecordsFollowTheNodeRecordsJacketFirst) {
    TSTEP.PRNNOD(1) = 1;
    TSTEP.PRNSTR(1) = 1;
    NODREC();
    for (int s = 1; s <= 2; ++s) {
        for (std::size_t i = 1; i <= 10; ++i) BALTOT(i) = 10.0 * s + static_cast<double>(i);
        writeBallastRecord(s);
    }
    const std::string out = scratch(1, 2);
    EXPECT_NE(out.find("\nB 1 11 12 13 14 3.5\nB 1 21 22 23 24 3.5\nEND 1\n"), std::string::npos) << out;
    // The codec reads back what it wrote, in the layout's byte counts.
    EXPECT_EQ(kNodeRecordBytes, 2 * 4 + 10 * 8);
    EXPECT_EQ(kBallastRecordBytes, 5 * 8);
    rf::rewind(IOUNIT.NSD3);
    NodeRecord n;
    BallastRecord b;
    ASSERT_EQ(readNodeRecord(IOUNIT.NSD3, n), rf::kOk);
    EXPECT_EQ(n.values(1), 15.0);
    ASSERT_EQ(readBallastRecord(IOUNIT.NSD3, b), rf::kOk);
    EXPECT_EQ(b.totals(4), 14.0);
}

// ---------------------------------------------------------------- header and merge

class LaunchHeaderTest : public LaunchRecordsTest {
protected:
    void SetUp() override {
        LaunchRecordsTest::SetUp();
        if (IsSkipped()) return;
        JOBCOM.TITLE = FixedText<80>("CURRENT RUN");
        TSTEP.NSTEPS = 20;
        TSTEP.ITIME = 171;
        TSTEP.DT(4) = 0.05;
        TSEGS.SEGNST(1) = 20;
        TSEGS.SEGDT(1) = 0.05;
    }
    // The earlier run's file: segments (steps, dt 0.1 * k), 2 structures, `records` step records.
    void earlierHeader(const std::vector<int>& segments, int records) {
        backing::LaunchHeader h{.startTime = 1.25, .firstStep = 1, .dt = 0.1, .structures = 2};
        for (std::size_t k = 0; k < segments.size(); ++k) {
            h.segmentSteps[k] = segments[k];
            h.segmentDt[k] = 0.1 * static_cast<double>(k + 1);
            h.steps += segments[k];
        }
        ASSERT_EQ(backing::writeTitleHeader(IOUNIT.NSD4, {FixedText<4>("OLD "), FixedText<80>("EARLIER RUN")}), 0);
        ASSERT_EQ(backing::writeLaunchHeader(IOUNIT.NSD4, h), 0);
        std::array<double, backing::kStepValues> v{};
        for (int i = 1; i <= records; ++i) {
            v[0] = i;
            v[299] = -i;
            ASSERT_EQ(backing::writeStepRecord(IOUNIT.NSD4, i, v), 0);
        }
    }
    void restartWithCngf() {
        JOBCOM.IRSTAG = 2;
        JOBCOM.IOPT(opt::CNGF) = 1;
    }
};

TEST_F(LaunchHeaderTest, HeaderHoldsTheCurrentRun) {
    TIMHIS(0, 0);
    EXPECT_EQ(backingFile(),
              "TITLE |    |CURRENT RUN|\n"
              "HEAD 3.5 20 171 0.05 / 20 0 0 0 0 0 0 0 0 0 / 0.05 0 0 0 0 0 0 0 0 0 / 2\nEND 2\n");
}

TEST_F(LaunchHeaderTest, NoHeaderWithTheLoadGenerationWordOrInTheCorrector) {
    struct Case {
        int ldop, stage;
    };
    for (const Case& c : {Case{1, 0}, Case{-1, 0}, Case{0, 1}}) {
        JOBCOM.IOPT(opt::LDOP) = c.ldop;
        TSTEP.STAGE = c.stage;
        TIMHIS(0, 0);
        EXPECT_EQ(backingFile(), "END 0\n") << c.ldop << " " << c.stage;
    }
    JOBCOM.IOPT(opt::LDOP) = 0;
    TSTEP.STAGE = 0;
    TIMHIS(5, 0);  // step records are not written
    EXPECT_EQ(backingFile(), "END 0\n");
}

TEST_F(LaunchHeaderTest, MergeAppendsTheCurrentSegments) {
    earlierHeader({100, 50}, 3);  // announces 2 x 150 records, holds 3
    rf::rewind(IOUNIT.NSD4);
    restartWithCngf();
    TIMHIS(0, 0);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    EXPECT_EQ(NWARN, 0);
    // NSTEPS + N0 = 20 + 150; earlier title, start time, first step and time step.
    EXPECT_EQ(backingFile(),
              "TITLE |OLD |EARLIER RUN|\n"
              "HEAD 1.25 " + std::to_string(20 + 150) + " 1 0.1 / 100 50 20 0 0 0 0 0 0 0 / 0.1 0.2 0.05 0 0 0 0 0 0 0 / 2\n"
              "STEP 1 1 -1\nSTEP 2 2 -2\nSTEP 3 3 -3\nEND 5\n");
}

TEST_F(LaunchHeaderTest, MergeOfTooManySegmentsIsFatalAndWritesNoHeader) {
    TSEGS.SEGNST = {};
    for (int k = 1; k <= 5; ++k) TSEGS.SEGNST(k) = 4;
    earlierHeader({10, 10, 10, 10, 10, 10}, 0);
    rf::rewind(IOUNIT.NSD4);
    restartWithCngf();
    TIMHIS(0, 0);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_NE(listingText().find(" **** ERROR **** TO MANY DECK 10 S"), std::string::npos);
    // The file keeps the earlier run's header: no merged one is written.
    const std::string out = backingFile();
    EXPECT_EQ(out.substr(0, out.find('\n')), "TITLE |OLD |EARLIER RUN|");
    EXPECT_EQ(out.find("CURRENT"), std::string::npos);
}

TEST_F(LaunchHeaderTest, MergeWithoutAnEarlierHeaderWarnsAndWritesTheCurrentOne) {
    const std::string warning =
        " **** WARNING **** CNGF: NO EARLIER LAUNCH HEADER ON THE BACKING FILE - NOTHING JOINED";
    restartWithCngf();
    TIMHIS(0, 0);  // empty file
    EXPECT_EQ(NWARN, 1);
    EXPECT_NE(listingText().find(warning), std::string::npos);
    EXPECT_EQ(backingFile(),
              "TITLE |    |CURRENT RUN|\n"
              "HEAD 3.5 20 171 0.05 / 20 0 0 0 0 0 0 0 0 0 / 0.05 0 0 0 0 0 0 0 0 0 / 2\nEND 2\n");
    // An earlier header out of range counts as none.
    rf::rewind(IOUNIT.NSD4);
    earlierHeader({-5}, 0);
    rf::rewind(IOUNIT.NSD4);
    TIMHIS(0, 0);
    EXPECT_EQ(NWARN, 2);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    const std::string out = backingFile();
    EXPECT_EQ(out.substr(0, out.find('\n')), "TITLE |    |CURRENT RUN|");
}

// Through the driver: a dry body alone, three steps, one print node.
TEST_F(LaunchHeaderTest, DriverWritesTheHeaderAndOneNodeRecordPerStep) {
    STRDAT.NSTRUC = 1;
    STRDAT.SMASS(1) = 1000.0;
    STRDAT.STRINR(1, 1) = STRDAT.STRINR(4, 1) = STRDAT.STRINR(6, 1) = 1.0e4;
    STRDAT.VEL.fill(0.0);
    STRDAT.ACC.fill(0.0);
    JOBCOM.NUNITS = 2;
    JOBCOM.IOPT(opt::STR1) = 1;
    JOBCOM.IOPT(opt::CGAS) = 1;
    TSTEP.INTSCH = 1;
    TSTEP.ITIME = 1;
    TSTEP.TIMNOW = 0.0;
    TSTEP.NSTEPS = 3;
    TSEGS.SEGNST(1) = 3;
    TSEGS.SEGDT(1) = 0.25;
    TSTEP.DT.fill(0.25);
    TSTEP.PRNNOD(1) = 1;
    TSTEP.PRNSTR(1) = 1;
    MDYNAM();
    ASSERT_EQ(IOUNIT.NFATAL, 0);
    EXPECT_EQ(backingFile(),
              "TITLE |    |CURRENT RUN|\n"
              "HEAD 0 3 1 0.25 / 3 0 0 0 0 0 0 0 0 0 / 0.25 0 0 0 0 0 0 0 0 0 / 1\nEND 2\n");
    // One record per step, at the time the step starts.
    const std::string out = scratch(1, 0);
    EXPECT_EQ(out.substr(out.size() - 6), "END 3\n") << out;
    for (const char* head : {"N 1 1 1 0 15 ", "N 2 1 1 0.25 ", "N 3 1 1 0.5 "})
        EXPECT_NE(out.find(head), std::string::npos) << head << "\n" << out;
}

}  // namespace
}  // namespace osk
