// The restart file a visualisation writes beside oskavernim.res is renamed over it
// at the end only where the run could have written oskavernim.res itself: a file
// its user made read-only while the run went on stays as it was, and the run is
// told so.  Judged as an ordinary user (root writes read-only files).  A record
// that the restart unit refuses is a failed write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "jobcontrol/main/restart.h"
#include "jobcontrol/runfiles.h"
#include "platform/common.h"
#include "platform/recfile.h"
#include "../bounded_child.h"
#include "../decks/deckrun.h"
#include "../unprivileged.h"

namespace {

using namespace osk;
namespace fs = std::filesystem;

TEST(RestartBeside, NeverRenamedOverAFileTheRunCouldNotWrite) {
    deckrun::TempDir dir("oskbes-");
    ASSERT_TRUE(unprivileged::admit(dir.path()));
    for (const mode_t mode : {mode_t{0444}, mode_t{0644}}) {
        SCOPED_TRACE(mode);
        const auto body = [&] {
            ASSERT_TRUE(unprivileged::become());
            ASSERT_EQ(::chdir(dir.path().c_str()), 0);
            resetRunState();
            deckrun::writeFile(dir.path() / "oskavernim.res", "the launch's end state");
            writeRestartBeside();
            ASSERT_EQ(IOUNIT.NFATAL, 0);
            ASSERT_EQ(rf::writeRecord(IOUNIT.LRESTA, {1, 2, 3}), 0);
            // The user protects the file while the run goes on.
            ASSERT_EQ(::chmod("oskavernim.res", mode), 0);
            const auto failed = placeRestartWritten(true);
            struct stat info {};
            ASSERT_EQ(::stat("oskavernim.res", &info), 0);
            EXPECT_EQ(info.st_mode & 0777, mode);
            if (mode == 0444) {
                ASSERT_TRUE(failed.has_value());
                EXPECT_EQ(failed->name, "oskavernim.res");
                EXPECT_EQ(failed->systemError, EACCES);
                EXPECT_EQ(deckrun::readBytes("oskavernim.res"), "the launch's end state");
            } else {
                EXPECT_FALSE(failed.has_value());
                EXPECT_EQ(deckrun::readBytes("oskavernim.res").size(), 3u * 4u + 8u);  // one framed record
            }
            EXPECT_FALSE(fs::exists("oskavernim.res.new"));
            ::chmod("oskavernim.res", 0644);
            ::unlink("oskavernim.res");
            rf::close_all();
        };
        EXPECT_TRUE(boundedchild::runBounded(body));
    }
}

// A restart file on a unit that holds it for reading only takes no record: the
// write counts as failed, one fatal error, and the end names the file.
TEST(RestartWrite, ARecordTheUnitRefusesIsAFailedWrite) {
    resetRunState();
    deckrun::TempDir dir("oskbes-");
    const std::string name = (dir.path() / "oskavernim.res").string();
    deckrun::writeFile(name, "kept");
    rf::OpenSpec spec;
    spec.name = name;
    spec.status = rf::OpenStatus::Read;
    spec.form = rf::Form::Unformatted;
    ASSERT_EQ(rf::open(IOUNIT.LRESTA, spec), 0);
    WRRSTM();
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    const std::vector<rf::IncompleteFile> files = rf::takeIncompleteFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, name);
    EXPECT_EQ(files[0].status, rf::kReadOnly);
    rf::close_all();
    EXPECT_EQ(deckrun::readBytes(name), "kept");
    resetRunState();
}

}  // namespace
