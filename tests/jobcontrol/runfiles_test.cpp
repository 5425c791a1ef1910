#include "jobcontrol/runfiles.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "listing_fixture.h"

namespace {

class RunFilesTest : public jobtest::ListingTest {};

TEST_F(RunFilesTest, OpensEveryRunFile) {
    osk::OPNRUN(0);
    EXPECT_EQ(osk::IOUNIT.NFATAL, 0);
    const auto& u = osk::IOUNIT;
    for (int unit : {u.LRESTA, u.NSD2, u.NSD3, u.NSD4, u.LDEBUG, u.NSD8, u.NSD10, u.NSD12, u.NSD9, u.NSD13}) {
        SCOPED_TRACE(unit);
        EXPECT_TRUE(rf::inquire(unit).opened);
    }
    // The named files stand in the working directory under their names.
    for (const char* name : {"oskavernim.res", "tamor.lcs", "oskavernim.dmv", "oskavernim.dbg", "inp_echo.txt"})
        EXPECT_TRUE(jobtest::fs::exists(dir_ / name)) << name;
    EXPECT_EQ(rf::inquire(u.LRESTA).form, rf::Form::Unformatted);
    EXPECT_EQ(rf::inquire(u.NSD8).form, rf::Form::Formatted);
    EXPECT_TRUE(rf::inquire(u.NSD4).scratch);

    // NSD2 and NSD10 hold one record with their own unit number.
    for (int unit : {u.NSD2, u.NSD10}) {
        int value = 0;
        ASSERT_EQ(rf::rewind(unit), 0);
        ASSERT_EQ(rf::readRecord(unit, {value}), 0);
        EXPECT_EQ(value, unit);
    }
    EXPECT_TRUE(collect().listing.empty());

    // Scratch files are removed when their units close.
    rf::close_all();
    EXPECT_FALSE(jobtest::fs::exists(dir_ / "tamor.lcs"));
    EXPECT_FALSE(jobtest::fs::exists(dir_ / "oskavernim.dmv"));
    EXPECT_TRUE(jobtest::fs::exists(dir_ / "oskavernim.res"));
}

TEST_F(RunFilesTest, AFileThatCannotBeOpenedIsReportedAndCountedOnce) {
    // A directory in place of the restart file cannot be opened; the other files still are.
    jobtest::fs::create_directory(dir_ / "oskavernim.res");
    osk::OPNRUN(1);
    EXPECT_EQ(osk::IOUNIT.NFATAL, 1);
    EXPECT_FALSE(rf::inquire(osk::IOUNIT.LRESTA).opened);
    EXPECT_TRUE(rf::inquire(osk::IOUNIT.NSD13).opened);
    const auto listing = collect().listing;
    // The message and the status, then the reason.
    ASSERT_EQ(listing.size(), 2u);
    const std::string lead = "  ***** COULD NOT OPEN FILE oskavernim.res. ISTAT=";
    ASSERT_EQ(listing[0].size(), lead.size() + 8);
    EXPECT_EQ(listing[0].substr(0, lead.size()), lead);
    const int status = std::stoi(listing[0].substr(lead.size()));
    EXPECT_GT(status, 0);
    EXPECT_EQ(listing[1], "       oskavernim.res is a directory, not a regular file: it is left alone");
}

}  // namespace
