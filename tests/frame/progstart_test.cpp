#include "frame/progstart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/config.h"
#include "frame/entry.h"
#include "fake_queries.h"
#include "tempdir_fixture.h"
#include "../unprivileged.h"
#include "platform/sysquery.h"

namespace {

using tempdirtest::TempDirTest;

constexpr int kLog = 63;

// The identification the main program hands to the program start.
void startLikeTheMainProgram() {
    int startUnit = 62, logUnit = kLog;
    osk::PRUNIT(1, startUnit, logUnit);
    int started = 0;
    osk::PRGSTA("OSKAVERNIM", "LAUNCHING, UPENDING AND HYDROSTATICS OF JACKETS", "8.1-01", "", "", "16-MAR-2011",
                "", started);
}

class ProgramStartTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        system_.vars["XDG_CONFIG_HOME"] = dir_.string();  // the ini files stand in the test's directory
        osk::sys::setQueries(&system_);
    }
    void TearDown() override {
        osk::sys::setQueries(nullptr);
        std::filesystem::current_path(oldDir_);
        TempDirTest::TearDown();
    }
    // A home directory with a configuration file holding the given line.
    void writeConfig(const std::string& line) {
        std::filesystem::create_directories(dir_ / "home" / "etc");
        std::ofstream(dir_ / "vormalik.ini") << "[General]\nVORMALIK_HOME=" << (dir_ / "home").string() << "\n";
        std::ofstream(dir_ / "home" / "etc" / "lconfig.cfg") << ". a comment record\n  " << line << "\n";
    }
    std::string setting(const char* key) {
        osk::FixedText<90> value;
        osk::SETSTO("GET", key, value);
        return value.str();
    }

    std::filesystem::path oldDir_;
    fakequeries::FakeQueries system_;
};

TEST_F(ProgramStartTest, UnitPairAndProgramNameAreKept) {
    int a = 62, b = 63;
    osk::PRUNIT(1, a, b);
    int x = 0, y = 0;
    osk::PRUNIT(3, x, y);  // any other mode does nothing
    EXPECT_EQ(x, 0);
    osk::PRUNIT(2, x, y);
    EXPECT_EQ(x, 62);
    EXPECT_EQ(y, 63);

    osk::FixedText<20> name;
    osk::PRGTYP("PUT", "OSKAVERNIM");
    osk::PRGTYP("put", "   ");  // a blank name is not kept
    osk::PRGTYP("GET", name);
    EXPECT_EQ(name, "OSKAVERNIM");
}

TEST_F(ProgramStartTest, MessageLogHoldsTheBannerAndASecondStartKeepsABackup) {
    writeConfig("INSTALLATION A-SITE B-SITE");
    startLikeTheMainProgram();
    EXPECT_EQ(setting("INSTALLATION"), "A-SITE B-SITE");
    const std::string first = bytesOf("OSKAVERNIM.MLG");
    EXPECT_NE(first.find("Program id   : 8.1-01"), std::string::npos) << first;
    EXPECT_NE(first.find("Release date : 16-MAR-2011"), std::string::npos);

    osk::resetRunState();
    startLikeTheMainProgram();
    EXPECT_EQ(bytesOf("OSKAVERNIM.MLG.bak"), first);
    EXPECT_NE(bytesOf("OSKAVERNIM.MLG").find("Program id   : 8.1-01"), std::string::npos);
}

TEST_F(ProgramStartTest, OutnameChoosesOrSuppressesTheLog) {
    osk::SETSTO("PUT", "OUTNAME", "NOOPEN");
    startLikeTheMainProgram();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "OSKAVERNIM.MLG"));
    EXPECT_EQ(setting("INSTALLATION"), "");  // no configuration: no setting

    osk::resetRunState();
    ASSERT_EQ(openFile(40, "taken.log"), rf::kOk);
    osk::SETSTO("PUT", "OUTNAME", path("taken.log"));
    startLikeTheMainProgram();  // the file is open on unit 40 already: nothing opened, no stop
    EXPECT_FALSE(rf::inquire(kLog).opened);

    osk::resetRunState();
    osk::SETSTO("PUT", "OUTNAME", "run.mlg");
    startLikeTheMainProgram();
    EXPECT_NE(bytesOf("run.mlg").find("Program id   : 8.1-01"), std::string::npos);
}

// The log cannot be made: OSKAVERNIM.MLG is a directory, and so is its backup name
// (not empty, so the directory cannot be renamed out of the way).  Runs as a child
// process through the entry, as the program does.
void blockTheLog(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "OSKAVERNIM.MLG");
    std::filesystem::create_directories(dir / "OSKAVERNIM.MLG.bak" / "keep");
}

[[noreturn]] void runEntry(const std::filesystem::path& dir, std::vector<const char*> argv) {
    osk::resetRunState();
    std::filesystem::current_path(dir);
    try {
        osk::WinMain(static_cast<int>(argv.size()), argv.data(), startLikeTheMainProgram);
    } catch (const osk::ProgramStop& stop) {
        rf::close_all();
        std::exit(stop.exitCode);
    }
}

TEST_F(ProgramStartTest, LogThatCannotBeOpenedEndsWithExitCodeOne) {
    blockTheLog(dir_);
    EXPECT_EXIT(runEntry(dir_, {"oskavernim"}), testing::ExitedWithCode(1),
                testing::AllOf(testing::HasSubstr("Error: Error opening OSKAVERNIM.MLG\n"),
                               testing::ContainsRegex("\nError: +[0-9]+:")));
    // In batch mode only the first box.
    EXPECT_EXIT(runEntry(dir_, {"oskavernim", "/RUN-MODE=BATCH"}), testing::ExitedWithCode(1),
                testing::AllOf(testing::HasSubstr("Error: Error opening OSKAVERNIM.MLG\n"),
                               testing::Not(testing::HasSubstr("\nError:"))));
}

// Run as an ordinary user: root writes into a write-protected directory.
TEST_F(ProgramStartTest, WriteProtectedDirectoryEndsWithExitCodeOne) {
    ASSERT_TRUE(unprivileged::admit(dir_));
    const std::filesystem::path locked = dir_ / "locked";
    std::filesystem::create_directory(locked);
    chmod(locked.c_str(), 0555);
    const auto asAnOrdinaryUser = [](const std::filesystem::path& dir) {
        if (!unprivileged::become()) std::exit(126);
        runEntry(dir, {"oskavernim", "/RUN-MODE=BATCH"});
    };
    EXPECT_EXIT(asAnOrdinaryUser(locked), testing::ExitedWithCode(1),
                testing::HasSubstr("Error: Error opening OSKAVERNIM.MLG\nOSKAVERNIM.MLG: Permission denied\n"));
    EXPECT_TRUE(std::filesystem::is_empty(locked));
    chmod(locked.c_str(), 0755);
}

}  // namespace
