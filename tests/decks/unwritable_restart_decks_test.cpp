// A run that is to write oskavernim.res and cannot (its user made the file or the
// folder read-only) is refused before its first deck, naming the file and why, and
// leaves the folder as it was: it never ends OK with the file unwritten, and a
// visualisation never renames its file over a read-only one; the same holds for
// the card file that the run writes and reads back.  A run that writes no restart
// file (a RESTART 3, a launch split into load cases) runs.  Every run here runs as
// an ordinary user (root writes read-only files).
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

// The refusal of a file that cannot be written, as the listing shows it.
std::vector<std::string> refusal(const std::string& what, const std::string& file) {
    return {" **** ERROR: Cannot write " + what + " " + file, " ****       " + file + ": Permission denied"};
}

// A folder the unprivileged user may write, the example launch run there, and the
// later deck beside its files.
void launchThen(const fs::path& dir, const std::string& later) {
    ASSERT_TRUE(unprivileged::admit(dir));
    deckrun::writeFile(dir / "first.inp", exampleLaunch());
    ASSERT_EQ(unprivileged::runProgram(dir, {"/INPUT=first.inp"}).exitCode, 0);
    deckrun::writeFile(dir / "later.inp", later);
}

TEST(UnwritableRestartFile, ARunThatCannotWriteItIsRefusedAndChangesNothing) {
    const struct {
        const char* name;
        std::string deck;     // the run under test, after the launch example ran in the folder
        const char* protect;  // the file made read-only; "" for the folder
        int exitCode;
        bool listed = true;   // the refusal is on the listing as well as in the message log
    } rows[] = {
        {"a new launch", exampleLaunch(), "oskavernim.res", 3},
        {"a launch that goes on from the file (RESTART 2)", exampleRestart("DEZEVE", "", 2, "      TIME"),
         "oskavernim.res", 3},
        {"a visualisation of RESTART 1 with the launch decks",
         exampleRestart("DUMVO ", "", 1, "      BLT1") + kPictures, "oskavernim.res", 3},
        {"a visualisation of RESTART 2", exampleRestart("DUMVO ", "", 2, "      TIME") + kPictures, "oskavernim.res",
         3},
        // Refused before its restart input is made, and before its listing.
        {"a launch of RESTART 2 whose input is rebuilt (comma form)",
         "JOB,DEZEVE,METRIC,,,8.1\nTITLE LATER\nOPTIONS NODL END\nRESTART,2\nTIME,20.0,0.0,0.1,0.0\n"
         "CURR,0.1,0.0,0.0\nNOD1,113,413,101,401\nPREV,10\nWDEF,,8.0,1.0,0.0,0.0\n",
         "oskavernim.res", 3, false},
        // One load case: the launch writes its end state.
        {"a launch of RESTART 1 with the LDOP option", exampleRestart("DEZEVE", " LDOP", 1, "      BLT1"),
         "oskavernim.res", 3},
        // The cards are written there and read back: an old file's would be read.
        {"a launch whose card file is read-only", exampleRestart("DEZEVE", "", 2, "      TIME"), "inp_echo.txt", 3},
        // The message log, which every run makes first, is refused before anything.
        {"a new launch in a read-only folder", exampleLaunch(), "", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        deckrun::TempDir dir("oskro-");
        ASSERT_NO_FATAL_FAILURE(launchThen(dir.path(), row.deck));
        const std::string file = row.protect;
        const fs::path protect = dir.path() / file;
        ASSERT_EQ(::chmod(protect.c_str(), file.empty() ? 0555 : 0444), 0);
        const Folder before = filesOf(dir.path());

        const unprivileged::Result r = unprivileged::runProgram(dir.path(), {"/INPUT=later.inp"});
        EXPECT_EQ(r.exitCode, row.exitCode) << r.out;
        if (file.empty()) {
            EXPECT_NE(r.out.find("Error: Error opening OSKAVERNIM.MLG\nOSKAVERNIM.MLG exists and cannot be renamed to "
                                 "OSKAVERNIM.MLG.bak: Permission denied"),
                      std::string::npos)
                << r.out;
            expectLeftAsItWas(before, filesOf(dir.path()), {});
        } else {
            const std::vector<std::string> lines =
                refusal(file == "oskavernim.res" ? "restart file" : "card file", file);
            EXPECT_EQ(deckrun::followedBy(dir.path() / "later.LOG", lines[0], lines[1]), row.listed) << r.out;
            EXPECT_TRUE(deckrun::followedBy(dir.path() / "OSKAVERNIM.MLG", lines[0].substr(1), lines[1].substr(1)));
            expectLeftAsItWas(before, filesOf(dir.path()), row.listed ? std::vector<std::string>{"later.LOG"}
                                                                      : std::vector<std::string>{});
        }

        // Writable again, the same run ends OK.
        ASSERT_EQ(::chmod(protect.c_str(), file.empty() ? 0755 : 0644), 0);
        const unprivileged::Result again = unprivileged::runProgram(dir.path(), {"/INPUT=later.inp"});
        EXPECT_EQ(again.exitCode, 0) << again.out;
        EXPECT_FALSE(deckrun::exists(dir.path() / "oskavernim.res.new"));
    }
}

// A launch of RESTART 1 with the LDOP option whose start state is given twice, an
// NXLC card between: two load cases, one after the other.
std::string twoLoadCases() {
    std::string deck = exampleRestart("DEZEVE", " LDOP", 1, "      BLT1");
    const std::size_t first = deck.find("      POS1"), last = deck.find("      RAMS");
    std::string cases = deck.substr(first, last - first);
    for (const char* card : {"VEL1", "VEL2", "POS3", "VEL3"})
        cases += "      " + std::string(card) + "       0.0       0.0       0.0       0.0       0.0       0.0\n";
    return deck.replace(first, last - first, cases + "      NXLC\n" + cases);
}

// A run that writes no restart file (a RESTART 3; a launch split into load cases)
// reads a read-only one, keeps it as it is and ends OK.
TEST(UnwritableRestartFile, ARunThatWritesNoneRunsBesideAReadOnlyOne) {
    const struct {
        const char* name;
        std::string deck;
    } rows[] = {
        {"a launch of RESTART 3", exampleRestart("DEZEVE", "", 3, "      TIME")},
        {"a visualisation of RESTART 3", exampleRestart("DUMVO ", "", 3, "      TIME") + kPictures},
        {"a launch of RESTART 1 in two load cases", twoLoadCases()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        deckrun::TempDir dir("oskro-");
        ASSERT_NO_FATAL_FAILURE(launchThen(dir.path(), row.deck));
        ASSERT_EQ(::chmod((dir.path() / "oskavernim.res").c_str(), 0444), 0);
        const Kept res = filesOf(dir.path()).at("oskavernim.res");
        const unprivileged::Result r = unprivileged::runProgram(dir.path(), {"/INPUT=later.inp"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "later.LOG", " *** OSKAVERNIM ENDED - OK ***"));
        EXPECT_TRUE(filesOf(dir.path()).at("oskavernim.res") == res);
    }
}

}  // namespace
