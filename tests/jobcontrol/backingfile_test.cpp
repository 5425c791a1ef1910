// Launch records of the backing file, read back by an independent decoder: the
// two header records and the step records, as written by the codec and as the
// MFILES joiner writes its joined file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "jobcontrol/backingfile.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "listing_fixture.h"
#include "platform/recfile.h"

namespace osk {
namespace {

// Runs the Python decoder as a separate process and returns its text. Standard error is merged in,
// so a decoder failure shows up in the compared string, and if the pipe cannot be opened the
// result is empty and the comparison fails.
std::string decode(const std::string& path) {
    const std::string cmd = std::string("python3 ") + OSK_SOURCE_DIR + "/tests/jobcontrol/launchbackingdecode.py " + path + " 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

class LaunchBackingTest : public jobtest::ListingTest {
protected:
    // The fixture's own set-up has to come first. A skip raised here keeps the test body from
    // running.
    void SetUp() override {
        ListingTest::SetUp();
        if (std::system("python3 -c '' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
    }
    // Puts all steps into the first segment at the same time step of 0.125, so steps and
    // segmentSteps[0] agree unless a test changes one of them.
    static backing::LaunchHeader header(int steps, int first, int structures) {
        backing::LaunchHeader h{.startTime = 2.5, .steps = steps, .firstStep = first, .dt = 0.125};
        h.segmentSteps[0] = steps;
        h.segmentDt[0] = 0.125;
        h.structures = structures;
        return h;
    }
    // A file of header and steps x structures step records (value 1 the step, value 300 the structure).
    void writeFile(int unit, const std::string& name, const std::string& title, const backing::LaunchHeader& h) {
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_EQ(rf::open(unit, {.name = name, .status = rf::OpenStatus::Unknown, .form = rf::Form::Unformatted}), 0);
        ASSERT_EQ(backing::writeTitleHeader(unit, {FixedText<4>("WORD"), FixedText<80>(title)}), 0);
        ASSERT_EQ(backing::writeLaunchHeader(unit, h), 0);
        std::array<double, backing::kStepValues> v{};
        for (int i = 0; i < h.steps; ++i)
            for (int s = 1; s <= h.structures; ++s) {
                // Indices 0 and 299 are the first and last of the 300 values, so a record that is
                // shifted or cut short decodes to the wrong numbers.
                v[0] = h.firstStep + i;
                v[299] = s;
                ASSERT_EQ(backing::writeStepRecord(unit, h.firstStep + i, v), 0);
            }
        rf::close(unit);
    }
};

TEST_F(LaunchBackingTest, HeaderAndStepRecordsHaveTheirByteLayout) {
    EXPECT_EQ(backing::kLaunchHeaderBytes, 8 + 4 + 4 + 8 + 10 * 4 + 10 * 8 + 4);
    EXPECT_EQ(backing::kStepRecordBytes, 4 + 300 * 8);
    // Two steps from step 7 with one structure give steps 7 and 8; with the two header records
    // that makes the 4 records of the END line.
    backing::LaunchHeader h = header(2, 7, 1);
    h.segmentSteps[1] = 3;
    h.segmentDt[1] = 0.25;
    writeFile(80, "launch.bin", "A TITLE", h);
    EXPECT_EQ(decode("launch.bin"),
              "TITLE |WORD|A TITLE|\n"
              "HEAD 2.5 2 7 0.125 / 2 3 0 0 0 0 0 0 0 0 / 0.125 0.25 0 0 0 0 0 0 0 0 / 1\n"
              "STEP 7 7 1\nSTEP 8 8 1\nEND 4\n");
    // Read back through the codec: the time step whole, the structures after it.
    ASSERT_EQ(rf::open(80, {.name = "launch.bin", .status = rf::OpenStatus::Old, .form = rf::Form::Unformatted}), 0);
    // The records are sequential, so the title has to be read before the launch header.
    backing::TitleHeader t;
    backing::LaunchHeader back;
    ASSERT_EQ(backing::readTitleHeader(80, t), 0);
    ASSERT_EQ(backing::readLaunchHeader(80, back), 0);
    EXPECT_EQ(back.dt, 0.125);
    EXPECT_EQ(back.structures, 1);
    EXPECT_TRUE(backing::launchHeaderInRange(back));
    rf::close(80);
}

TEST_F(LaunchBackingTest, HeaderRangeCheck) {
    struct Case {
        int steps, structures, segment;
        bool inRange;
    };
    // Zero steps pass and -1 does not; structure counts 1 and 3 pass while 0 and 4 fail; a
    // negative segment count fails even with valid steps and structures.
    for (const Case& c : {Case{0, 1, 0, true}, Case{5, 3, 5, true}, Case{5, 0, 5, false}, Case{5, 4, 5, false},
                          Case{-1, 1, 0, false}, Case{5, 2, -5, false}}) {
        backing::LaunchHeader h = header(c.steps, 1, c.structures);
        h.segmentSteps[0] = c.segment;
        EXPECT_EQ(backing::launchHeaderInRange(h), c.inRange) << c.steps << " " << c.structures << " " << c.segment;
    }
}

TEST_F(LaunchBackingTest, JoinedFileOfTwoStreamsDecodes) {
    // The streams hold steps 1-2 and step 3, with two structures each. The joined header must
    // therefore show 3 steps from step 1 under the first title, and 2 + 3 x 2 gives 8 records.
    writeFile(90, std::string(mfileStreamName(1)), "FIRST", header(2, 1, 2));
    writeFile(90, std::string(mfileStreamName(2)), "SECOND", header(1, 3, 2));
    ASSERT_EQ(rf::open(IOUNIT.NSD4, {.name = "joined.bin", .status = rf::OpenStatus::Unknown, .form = rf::Form::Unformatted}), 0);
    CKSTRM(2, std::array<int, 4>{});
    ASSERT_EQ(IOUNIT.NFATAL, 0);
    // The joined file is closed before the decoder process opens it.
    rf::close(IOUNIT.NSD4);
    EXPECT_EQ(decode("joined.bin"),
              "TITLE |WORD|FIRST|\n"
              "HEAD 2.5 3 1 0.125 / 3 0 0 0 0 0 0 0 0 0 / 0.125 0 0 0 0 0 0 0 0 0 / 2\n"
              "STEP 1 1 1\nSTEP 1 1 2\nSTEP 2 2 1\nSTEP 2 2 2\nSTEP 3 3 1\nSTEP 3 3 2\nEND 8\n");
}

}  // namespace
}  // namespace osk
