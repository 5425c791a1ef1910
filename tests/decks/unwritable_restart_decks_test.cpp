// A run that is to write oskavernim.res and cannot (its user made the file or the
// folder read-only) is refused before its first deck, naming the file and why, and
// leaves the folder as it was: it never ends OK with the file unwritten, and a
// visualisation never renames its file over a read-only one.  A RESTART 3 writes
// no restart file and runs.  Every run here runs as an ordinary user (root writes
// read-only files).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../unprivileged.h"
#include "deckrun.h"
#include "launch_example.h"

namespace {

namespace fs = std::filesystem;
using launchexample::exampleLaunch;
using launchexample::exampleRestart;

// A picture of the jacket's tubes.
const std::string kPictures =
    "GRAPHICS  CALCOMP\n      SIM1 PLS2 TUBE\n      WDTH     250.0\n      SLCT      SIM1\n      PLOT      POSC\n";

struct Kept {
    std::string bytes;
    mode_t mode = 0;
    bool operator==(const Kept&) const = default;
};
using Folder = std::map<std::string, Kept>;

Folder filesOf(const fs::path& dir) {
    Folder files;
    for (const auto& e : fs::directory_iterator(dir)) {
        struct stat info {};
        ::lstat(e.path().c_str(), &info);
        files[e.path().filename().string()] = {deckrun::readBytes(e.path()), info.st_mode & 07777};
    }
    return files;
}

// Every file of the folder before the run is there as it was, byte for byte and
// mode (the message log of the run before under its backup name, where every run
// keeps it); nothing is new but the names given.
void expectLeftAsItWas(const Folder& before, const Folder& after, const std::vector<std::string>& fresh) {
    for (const auto& [name, kept] : before) {
        const std::string now = name == "OSKAVERNIM.MLG" && after.count("OSKAVERNIM.MLG.bak") ? name + ".bak" : name;
        EXPECT_TRUE(after.count(now) && after.at(now) == kept) << name << " changed";
    }
    for (const auto& [name, kept] : after) {
        const bool allowed = before.count(name) || name == "OSKAVERNIM.MLG.bak" ||
                             std::find(fresh.begin(), fresh.end(), name) != fresh.end();
        EXPECT_TRUE(allowed) << name << " is new";
    }
}

const std::vector<std::string> kRefusal = {" **** ERROR: Cannot write restart file oskavernim.res",
                                          " ****       oskavernim.res: Permission denied"};

TEST(UnwritableRestartFile, ARunThatCannotWriteItIsRefusedAndChangesNothing) {
    const struct {
        const char* name;
        std::string deck;  // the run under test, after the launch example ran in the folder
        bool folder;       // the folder made read-only, else oskavernim.res
        int exitCode;
    } rows[] = {
        {"a new launch", exampleLaunch(), false, 3},
        {"a launch that goes on from the file (RESTART 2)", exampleRestart("DEZEVE", "", 2, "      TIME"), false, 3},
        {"a visualisation of RESTART 1 with the launch decks",
         exampleRestart("DUMVO ", "", 1, "      BLT1") + kPictures, false, 3},
        {"a visualisation of RESTART 2", exampleRestart("DUMVO ", "", 2, "      TIME") + kPictures, false, 3},
        // The message log, which every run makes first, is refused before anything.
        {"a new launch in a read-only folder", exampleLaunch(), true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        deckrun::TempDir dir("oskro-");
        ASSERT_TRUE(unprivileged::admit(dir.path()));
        deckrun::writeFile(dir.path() / "first.inp", exampleLaunch());
        ASSERT_EQ(unprivileged::runProgram(dir.path(), {"/INPUT=first.inp"}).exitCode, 0);
        deckrun::writeFile(dir.path() / "later.inp", row.deck);
        const fs::path protect = row.folder ? dir.path() : dir.path() / "oskavernim.res";
        const mode_t writable = row.folder ? 0755 : 0644;
        ASSERT_EQ(::chmod(protect.c_str(), row.folder ? 0555 : 0444), 0);
        const Folder before = filesOf(dir.path());

        const unprivileged::Result r = unprivileged::runProgram(dir.path(), {"/INPUT=later.inp"});
        EXPECT_EQ(r.exitCode, row.exitCode) << r.out;
        if (row.folder) {
            EXPECT_NE(r.out.find("Error: Error opening OSKAVERNIM.MLG\nOSKAVERNIM.MLG exists and cannot be renamed to "
                                 "OSKAVERNIM.MLG.bak: Permission denied"),
                      std::string::npos)
                << r.out;
            expectLeftAsItWas(before, filesOf(dir.path()), {});
        } else {
            EXPECT_TRUE(deckrun::followedBy(dir.path() / "later.LOG", kRefusal[0].substr(1), kRefusal[1])) << r.out;
            EXPECT_TRUE(deckrun::followedBy(dir.path() / "OSKAVERNIM.MLG", kRefusal[0].substr(2),
                                            kRefusal[1].substr(1)));
            expectLeftAsItWas(before, filesOf(dir.path()), {"later.LOG"});
        }

        // Writable again, the same run ends OK.
        ASSERT_EQ(::chmod(protect.c_str(), writable), 0);
        const unprivileged::Result again = unprivileged::runProgram(dir.path(), {"/INPUT=later.inp"});
        EXPECT_EQ(again.exitCode, 0) << again.out;
        EXPECT_FALSE(deckrun::exists(dir.path() / "oskavernim.res.new"));
    }
}

// A RESTART 3 writes no restart file: a read-only one is read and kept as it is,
// and the run ends OK.
TEST(UnwritableRestartFile, ARestart3OfAReadOnlyFileRuns) {
    for (const std::string module : {"DEZEVE", "DUMVO "}) {
        SCOPED_TRACE(module);
        deckrun::TempDir dir("oskro-");
        ASSERT_TRUE(unprivileged::admit(dir.path()));
        deckrun::writeFile(dir.path() / "first.inp", exampleLaunch());
        ASSERT_EQ(unprivileged::runProgram(dir.path(), {"/INPUT=first.inp"}).exitCode, 0);
        const std::string deck = exampleRestart(module, "", 3, "      TIME") + (module == "DUMVO " ? kPictures : "");
        deckrun::writeFile(dir.path() / "later.inp", deck);
        ASSERT_EQ(::chmod((dir.path() / "oskavernim.res").c_str(), 0444), 0);
        const Kept res = filesOf(dir.path()).at("oskavernim.res");
        const unprivileged::Result r = unprivileged::runProgram(dir.path(), {"/INPUT=later.inp"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "later.LOG", " *** OSKAVERNIM ENDED - OK ***"));
        EXPECT_TRUE(filesOf(dir.path()).at("oskavernim.res") == res);
    }
}

}  // namespace
