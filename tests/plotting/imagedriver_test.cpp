// The image driver: the backing-file record finder on files written by the
// backing-file codec, the flotation record lookup, and the pictures of a request.
#include <array>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../jobcontrol/listing_fixture.h"
#include "flooding/fldtables.h"
#include "jobcontrol/backingfile.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "platform/recfile.h"
#include "plotting/imagedriver.h"
#include "plotting/plotjob.h"
#include "plotting/pltcom.h"
#include "recording_device.h"

namespace {

using namespace osk;
using std::size_t;

constexpr int kUnit = 44;

class RecordFinder : public jobtest::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        STRDAT.NSTRUC = 1;
        PLTCOM.MINP = kUnit;
    }
    // A flotation backing file of `records` increments, structure s of record r at
    // X = 100 r + s.
    void flotationFile(int records, int structures = 1) {
        ASSERT_EQ(rf::open(kUnit, {.name = "backing.bin", .status = rf::OpenStatus::Unknown, .form = rf::Form::Unformatted}),
                  0);
        backing::TitleHeader title;
        title.word = "LEAD";
        title.title = "FLOTATION OF A SPHERE";
        ASSERT_EQ(backing::writeTitleHeader(kUnit, title), 0);
        ASSERT_EQ(backing::writeFlotationCount(kUnit, records), 0);
        for (int r = 1; r <= records; ++r) {
            for (int s = 1; s <= structures; ++s) {
                backing::FlotationRecord rec;
                rec.number = r;
                rec.pos(1) = 100.0 * r + s;
                rec.pos(6) = 0.01 * r;
                ASSERT_EQ(backing::writeFlotationRecord(kUnit, rec), 0);
            }
        }
    }
    // An EQON analysis over crane-hook combinations 1-2 and an OBTZ of 3 increments.
    static void twoAnalyses() {
        JOBCOM.IOPT(opt::FLTE) = 1;
        NANAL = 2;
        const int eqon[8] = {1, 0, 1, 2, 1, 1, 1, 1}, obtz[8] = {2, 3, 1, 1, 1, 1, 1, 3};
        for (size_t k = 1; k <= 8; ++k) {
            NADEFS(k, 1) = eqon[k - 1];
            NADEFS(k, 2) = obtz[k - 1];
        }
    }
    std::vector<std::string> messages25() {
        std::vector<std::string> found;
        for (const auto& line : collect().listing)
            if (line.find("FAILED TO FIND RECORD") != std::string::npos) found.push_back(line);
        return found;
    }
};

TEST_F(RecordFinder, FlotationRecordsInOrderWithTheirCombinations) {
    flotationFile(5);
    twoAnalyses();
    LCONTC.ROKROT = 0.7;
    FNDBKR(0);
    EXPECT_EQ(PLTCOM.TITLE.view().substr(0, 21), "FLOTATION OF A SPHERE");
    EXPECT_EQ(TSTEP.NSTEPS, 5);
    std::vector<int> combinations;
    for (int r = 1; r <= 5; ++r) {
        FNDBKR(r);
        FINDCC(r);
        EXPECT_EQ(TSTEP.ITIME, r);
        EXPECT_EQ(STRDAT.POSN(1, 1), 100.0 * r + 1);
        EXPECT_EQ(STRDAT.POSN(6, 1), 0.01 * r);
        EXPECT_EQ(PLTCOM.IFLSEQ, 1);
        combinations.push_back(PLTCOM.ICRCOM);
    }
    EXPECT_EQ(combinations, (std::vector<int>{1, 2, 1, 1, 1}));
    EXPECT_EQ(LCONTC.ROKROT, 0.0);  // a flotation record carries no rocker rotation
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    // A record number beyond the last leaves the last pair; without FLTE nothing changes.
    FINDCC(9);
    EXPECT_EQ(PLTCOM.ICRCOM, 1);
    JOBCOM.IOPT(opt::FLTE) = 0;
    PLTCOM.ICRCOM = 7;
    FINDCC(2);
    EXPECT_EQ(PLTCOM.ICRCOM, 7);
}

TEST_F(RecordFinder, LaunchFileIsToldApartByItsHeaderAndStepTwoIsFound) {
    // A launch file of 3 steps and 2 structures: step k of structure s at X = 10 k + s,
    // rocker rotation 0.1 k (series 31, component 5 of the step record).
    ASSERT_EQ(rf::open(kUnit, {.name = "launch.bin", .status = rf::OpenStatus::Unknown, .form = rf::Form::Unformatted}),
              0);
    backing::TitleHeader title;
    title.title = "LAUNCH";
    ASSERT_EQ(backing::writeTitleHeader(kUnit, title), 0);
    backing::LaunchHeader header;
    header.steps = 3;
    header.firstStep = 1;
    header.dt = 0.1;
    header.segmentSteps[0] = 3;
    header.structures = 2;
    ASSERT_EQ(backing::writeLaunchHeader(kUnit, header), 0);
    for (int k = 1; k <= 3; ++k)
        for (int st = 1; st <= 2; ++st) {
            std::array<double, backing::kStepValues> v{};
            v[0] = 10.0 * k + st;
            v[6 * 30 + 4] = 0.1 * k;
            ASSERT_EQ(backing::writeStepRecord(kUnit, k, v), 0);
        }
    STRDAT.NSTRUC = 1;  // the header's structure count holds, not the run's
    FNDBKR(0);
    EXPECT_EQ(BKRFND.kind, 2);
    EXPECT_EQ(TSTEP.NSTEPS, 3);
    FNDBKR(2);
    EXPECT_EQ(TSTEP.ITIME, 2);
    EXPECT_EQ(STRDAT.POSN(1, 1), 21.0);
    EXPECT_EQ(STRDAT.POSN(1, 2), 22.0);
    EXPECT_DOUBLE_EQ(LCONTC.ROKROT, 0.2);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    // A step the file does not hold: message 25 after reading to its end.
    FNDBKR(7);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(messages25().size(), 1u);
}

TEST_F(RecordFinder, EveryStructureOfARecordIsRead) {
    STRDAT.NSTRUC = 3;
    flotationFile(2, 3);
    FNDBKR(0);
    FNDBKR(2);
    for (size_t s = 1; s <= 3; ++s) EXPECT_EQ(STRDAT.POSN(1, s), 200.0 + static_cast<double>(s));
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

TEST_F(RecordFinder, FallingRecordNumbersEndTheRequestWithOneFatalError) {
    flotationFile(8);
    plottest::RecordingDevice dev;
    PLTCOM.NRDREC = 1;
    PLTCOM.IRSEQ(1) = 7;
    PLTCOM.IRSEQ(2) = 3;
    PLTCOM.IRSTRT = 1;
    PLTCOM.IRFNSH = 2;
    PLTCOM.IRINCR = 1;
    PLTCOM.NGRFLG(11) = 1;
    IMGDRV();
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(PLTCOM.NGRFLG(12), 0);  // the request ended before its axes and frame
    const auto lines = messages25();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], " **** ANALYSIS ERROR **** FAILED TO FIND RECORD    3 ON DUMV BACKING FILE. LAST RECORD=    8");
}

TEST_F(RecordFinder, UnusableFilesReadNothing) {
    struct Case {
        const char* name;
        int structures;  // structures of the run
        int records;     // NREC written, -1 a header record too short to hold it
        int unit;        // the unit asked for, 0 the backing file
    };
    const Case cases[] = {
        {"no structure", 0, 3, 0},          {"four structures", 4, 3, 0}, {"no records", 1, 0, 0},
        {"damaged header", 1, -1, 0},       {"listing unit", 1, 3, IOUNIT.LPRINT},
        {"card unit", 1, 3, IOUNIT.LCARD},  {"unit not open", 1, 3, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rf::close_all();
        openUnits();
        IOUNIT.NFATAL = 0;
        STRDAT.NSTRUC = c.structures;
        ASSERT_EQ(rf::open(kUnit, {.name = "backing.bin", .status = rf::OpenStatus::Unknown, .form = rf::Form::Unformatted}),
                  0);
        backing::TitleHeader title;
        ASSERT_EQ(backing::writeTitleHeader(kUnit, title), 0);
        if (c.records < 0) {
            ASSERT_EQ(rf::writeRecord(kUnit, {1}), 0);
        } else {
            ASSERT_EQ(backing::writeFlotationCount(kUnit, c.records), 0);
        }
        backing::FlotationRecord rec;
        rec.number = 1;
        ASSERT_EQ(backing::writeFlotationRecord(kUnit, rec), 0);
        PLTCOM.MINP = c.unit == 0 ? kUnit : c.unit;
        STRDAT.POSN(1, 1) = -5.0;
        FNDBKR(0);
        FNDBKR(1);
        EXPECT_EQ(STRDAT.POSN(1, 1), -5.0);
        EXPECT_EQ(IOUNIT.NFATAL, 1);
        EXPECT_EQ(messages25().size(), 1u);
    }
}

TEST_F(RecordFinder, ControlFloodedMembersOfASequence) {
    NCFMEM(1, 1) = 2;
    NCFMEM(2, 1) = 0;
    NCFMEM(3, 1) = 4;
    NCFMEM(3, 2) = 9;
    struct Case {
        int is, seq, n, offset;
    };
    for (const Case c : {Case{1, 1, 2, 0}, Case{1, 2, 0, 0}, Case{1, 3, 4, 2}, Case{2, 3, 9, 0}, Case{1, 0, 0, 0},
                         Case{1, 101, 0, 0}, Case{4, 1, 0, 0}}) {
        int n = -1, offset = -1;
        CPCTRL(c.is, c.seq, n, offset);
        EXPECT_EQ(n, c.n) << c.is << " " << c.seq;
        EXPECT_EQ(offset, c.offset) << c.is << " " << c.seq;
    }
}

}  // namespace
