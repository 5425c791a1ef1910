// A run that is to write oskavernim.res and cannot (its user made the file or the
// folder read-only) is refused before its first deck, naming the file and why, and
// leaves the folder as it was: it never ends OK with the file unwritten, and a
// visualisation never renames its file over a read-only one; the same holds for
// the card file that the run writes and reads back.  A run that writes no restart
// file (a RESTART 3, a launch split into load cases) runs.  Every run here runs as
// an ordinary user (root writes read-only files).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "../bounded_child.h"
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
    std::string bytes;  // a regular file's bytes, a link's target
    mode_t type = 0, mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    bool operator==(const Kept&) const = default;
};
using Folder = std::map<std::string, Kept>;

// Every name of the folder with what stands under it: its kind, mode, owner and group,
// a regular file's bytes and a link's target (a named pipe is never opened).
Folder filesOf(const fs::path& dir) {
    Folder files;
    for (const auto& e : fs::directory_iterator(dir)) {
        struct stat info {};
        ::lstat(e.path().c_str(), &info);
        Kept& kept = files[e.path().filename().string()];
        kept = {"", info.st_mode & S_IFMT, info.st_mode & 07777, info.st_uid, info.st_gid};
        if (S_ISREG(info.st_mode)) kept.bytes = deckrun::readBytes(e.path());
        if (S_ISLNK(info.st_mode)) kept.bytes = fs::read_symlink(e.path()).string();
    }
    return files;
}

// Every file of the folder before the run is there as it was, byte for byte, mode,
// owner and group (the message log of the run before under its backup name, where
// every run keeps it, in place of an older one); nothing is new but the message log
// and the names given.
void expectLeftAsItWas(const Folder& before, const Folder& after, const std::vector<std::string>& fresh) {
    for (const auto& [name, kept] : before) {
        if (name == "OSKAVERNIM.MLG.bak") continue;
        const std::string now = name == "OSKAVERNIM.MLG" && after.count("OSKAVERNIM.MLG.bak") ? name + ".bak" : name;
        EXPECT_TRUE(after.count(now) && after.at(now) == kept) << name << " changed";
    }
    for (const auto& [name, kept] : after) {
        const bool allowed = before.count(name) || name == "OSKAVERNIM.MLG" || name == "OSKAVERNIM.MLG.bak" ||
                             std::find(fresh.begin(), fresh.end(), name) != fresh.end();
        EXPECT_TRUE(allowed) << name << " is new";
    }
}

// Files of the user's own under the names a run makes or moves first: the listing
// and the restart input that a refused run must leave as they are.
void userFilesBeside(const fs::path& dir) {
    deckrun::writeFile(dir / "later.LOG", "the listing of an earlier run of the user's own\n");
    deckrun::writeFile(dir / "restart1.inp", "a restart input of the user's own\n");
}

// The refusal of a file that cannot be written, as the message log and the terminal
// show it.
std::vector<std::string> refusal(const std::string& what, const std::string& file,
                                 const std::string& reason = "Permission denied") {
    return {"**** ERROR: Cannot write " + what + " " + file, "****       " + file + ": " + reason};
}
// What the refusal calls a file of the run.
std::string kindOfFile(const std::string& file) {
    return file == "oskavernim.res" ? "restart file" : file == "oskavernim.dbg" ? "debug file" : "card file";
}

// The refusal is in the message log and on the terminal, and the run made no listing.
void expectRefused(const fs::path& dir, int exitCode, const std::string& out, const std::vector<std::string>& lines) {
    EXPECT_EQ(exitCode, 3) << out;
    const fs::path log = dir / "OSKAVERNIM.MLG";
    EXPECT_TRUE(lines.size() == 1 ? deckrun::hasLine(log, lines[0]) : deckrun::followedBy(log, lines[0], lines[1]))
        << lines[0];
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    EXPECT_NE(out.find(text), std::string::npos) << out;
}

// The example's cards from deck 7 on in the comma form, after the head of a
// comma-form RESTART 1 launch with the option words `options` (",LDOP"); `state`
// follows the start state's POS1 and POS2 cards.
std::string commaRestart1(const std::string& options, const std::string& state = "") {
    return "JOB,DEZEVE,METRIC,,,8.1\nTITLE,LATER\nOPTIONS,NODL" + options +
           ",END\nRESTART,1\n"
           "BLT1,2011,2012\nBLT2,2013,2014\nJLT1,901,902\nJLT2,903,904\nRPN1,2.0,4.0,40.0\nWNCH,400000.0,0.3\n"
           "FRIC,0.03,0.08\nPOS1,-10.0,0.0,0.0,0.0,0.0,0.0\nPOS2,0.0,0.0,-0.1443,0.0,3.0,0.0\n" +
           state +
           "RAMS,40000.0\nRAXS,-24.0,0.15,2.0,2.0,1.0,1.0,1.0\nRAXS,-12.0,0.15,2.0,2.0,1.0,1.0,1.0\n"
           "RAXS,0.0,0.15,2.0,2.0,1.0,1.0,1.0\nRAXS,4.0,0.15,2.0,2.0,1.0,1.0,1.0\n"
           "RAMS,40000.0\nRAXS,-24.0,0.15,2.0,2.0,1.0,1.0,1.0\nRAXS,-12.0,0.15,2.0,2.0,1.0,1.0,1.0\n"
           "RAXS,0.0,0.15,2.0,2.0,1.0,1.0,1.0\nRAXS,4.0,0.15,2.0,2.0,1.0,1.0,1.0\n"
           "TIME,20.0,0.0,0.1,0.0\nCURR,0.1,0.0,0.0\nNOD1,113,413,101,401\nPREV,10\nWDEF,,8.0,1.0,0.0,0.0\n";
}

// Zero velocities and a second start state after an NXLC card: two load cases.
const std::string kSecondLoadCase =
    "VEL1,0.0,0.0,0.0,0.0,0.0,0.0\nVEL2,0.0,0.0,0.0,0.0,0.0,0.0\nPOS3,0.0,0.0,0.0,0.0,0.0,0.0\n"
    "VEL3,0.0,0.0,0.0,0.0,0.0,0.0\nNXLC\nPOS1,-10.0,0.0,0.0,0.0,0.0,0.0\nPOS2,0.0,0.0,-0.1443,0.0,3.0,0.0\n"
    "VEL1,0.0,0.0,0.0,0.0,0.0,0.0\nVEL2,0.0,0.0,0.0,0.0,0.0,0.0\nPOS3,0.0,0.0,0.0,0.0,0.0,0.0\n"
    "VEL3,0.0,0.0,0.0,0.0,0.0,0.0\n";

// A folder the unprivileged user may write, the example launch run there, and the
// later deck beside its files.
void launchThen(const fs::path& dir, const std::string& later) {
    ASSERT_TRUE(unprivileged::admit(dir));
    deckrun::writeFile(dir / "first.inp", exampleLaunch());
    ASSERT_EQ(unprivileged::runProgram(dir, {"/INPUT=first.inp"}).exitCode, 0);
    deckrun::writeFile(dir / "later.inp", later);
}

// Refused twice, in the fixed form and the comma form, with the user's own listing
// and restart input beside: the folder stays as it was, with no listing, input echo
// or debug file made.
TEST(UnwritableRestartFile, ARunThatCannotWriteItIsRefusedAndChangesNothing) {
    const struct {
        const char* name;
        std::string deck;     // the run under test, after the launch example ran in the folder
        const char* protect;  // the file made read-only; "" for the folder
        int exitCode;
    } rows[] = {
        {"a new launch", exampleLaunch(), "oskavernim.res", 3},
        {"a launch that goes on from the file (RESTART 2)", exampleRestart("DEZEVE", "", 2, "      TIME"),
         "oskavernim.res", 3},
        {"a visualisation of RESTART 1 with the launch decks",
         exampleRestart("DUMVO ", "", 1, "      BLT1") + kPictures, "oskavernim.res", 3},
        {"a visualisation of RESTART 2", exampleRestart("DUMVO ", "", 2, "      TIME") + kPictures, "oskavernim.res",
         3},
        {"a launch of RESTART 2 whose input is rebuilt (comma form)",
         "JOB,DEZEVE,METRIC,,,8.1\nTITLE LATER\nOPTIONS NODL END\nRESTART,2\nTIME,20.0,0.0,0.1,0.0\n"
         "CURR,0.1,0.0,0.0\nNOD1,113,413,101,401\nPREV,10\nWDEF,,8.0,1.0,0.0,0.0\n",
         "oskavernim.res", 3},
        // One load case: the launch writes its end state.
        {"a launch of RESTART 1 with the LDOP option", exampleRestart("DEZEVE", " LDOP", 1, "      BLT1"),
         "oskavernim.res", 3},
        // The cards are written there and read back: an old file's would be read.
        {"a launch whose card file is read-only", exampleRestart("DEZEVE", "", 2, "      TIME"), "inp_echo.txt", 3},
        // Written in place by every run that opens its run files.
        {"a launch whose debug file is read-only", exampleLaunch(), "oskavernim.dbg", 3},
        // The message log, which every run makes first, is refused before anything.
        {"a new launch in a read-only folder", exampleLaunch(), "", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        deckrun::TempDir dir("oskro-");
        ASSERT_NO_FATAL_FAILURE(launchThen(dir.path(), row.deck));
        const std::string file = row.protect;
        for (const char* made : {"inp_echo.txt", "oskavernim.dbg", "first.LOG"})
            if (file != made) fs::remove(dir.path() / made);
        userFilesBeside(dir.path());
        const fs::path protect = dir.path() / file;
        ASSERT_EQ(::chmod(protect.c_str(), file.empty() ? 0555 : 0444), 0);
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("refused run " + std::to_string(run));
            const Folder before = filesOf(dir.path());
            const unprivileged::Result r = unprivileged::runProgram(dir.path(), {"/INPUT=later.inp"});
            if (file.empty()) {
                EXPECT_EQ(r.exitCode, row.exitCode) << r.out;
                EXPECT_NE(r.out.find("Error: Error opening OSKAVERNIM.MLG\nOSKAVERNIM.MLG exists and cannot be renamed "
                                     "to OSKAVERNIM.MLG.bak: Permission denied"),
                          std::string::npos)
                    << r.out;
            } else {
                expectRefused(dir.path(), r.exitCode, r.out,
                              refusal(kindOfFile(file), file));
            }
            expectLeftAsItWas(before, filesOf(dir.path()), {});
        }

        // Writable again, the same run ends OK.
        ASSERT_EQ(::chmod(protect.c_str(), file.empty() ? 0755 : 0644), 0);
        const unprivileged::Result again = unprivileged::runProgram(dir.path(), {"/INPUT=later.inp"});
        EXPECT_EQ(again.exitCode, 0) << again.out;
        EXPECT_FALSE(deckrun::exists(dir.path() / "oskavernim.res.new"));
    }
}

// Whatever stands under the names of the files a run opens that its open would refuse
// (a symbolic link, a directory or a named pipe under oskavernim.res, the scratch,
// backing, debug or card file, or the listing of a restart whose input is rebuilt)
// is refused before the run makes, moves or renames any file, in either form and
// every stage, whether the run writes the restart file or only reads it (a RESTART 3,
// a launch split into load cases); so is a restart file that a restart run reads and
// cannot: none there, an empty one (which the build before left behind a refused
// run), or one of another version.  Nothing is read from a file that is no regular
// file: refused twice, the folder stays as it was.
TEST(UnwritableRestartFile, WhatItCannotOpenUnderTheNamesOfItsFilesIsRefusedBeforeAnyFileIsMade) {
    const struct {
        const char* name;
        std::string deck;
        bool restart;  // a restart run, which reads the restart file
        bool rebuilt;  // the comma form's restart, whose restart input is made before its listing
    } decks[] = {
        {"a new launch", exampleLaunch(), false, false},
        {"a launch of RESTART 1", exampleRestart("DEZEVE", "", 1, "      BLT1"), true, false},
        {"a launch of RESTART 2", exampleRestart("DEZEVE", "", 2, "      TIME"), true, false},
        {"a launch of RESTART 3", exampleRestart("DEZEVE", "", 3, "      TIME"), true, false},
        {"a launch of RESTART 1 in the comma form", commaRestart1(""), true, true},
        {"a launch of RESTART 1 in two load cases in the comma form", commaRestart1(",LDOP", kSecondLoadCase), true,
         true},
        {"a flotation of RESTART 1", exampleRestart("ZIDIV ", "", 1, "      BLT1"), true, false},
        {"a visualisation of RESTART 1", exampleRestart("DUMVO ", "", 1, "      BLT1") + kPictures, true, false},
        {"a visualisation of RESTART 3", exampleRestart("DUMVO ", "", 3, "      TIME") + kPictures, true, false},
    };
    const auto link = [](const fs::path& name) {
        deckrun::writeFile(name.parent_path() / "real.txt", "a file of the user's own\n");
        return ::symlink("real.txt", name.c_str()) == 0;
    };
    const auto directory = [](const fs::path& name) { return ::mkdir(name.c_str(), 0755) == 0; };
    const auto pipe = [](const fs::path& name) { return ::mkfifo(name.c_str(), 0644) == 0; };
    const auto file = [](std::string bytes) {
        return [bytes](const fs::path& name) {
            deckrun::writeFile(name, bytes);
            return true;
        };
    };
    enum class For { Every, Restart, Rebuilt };
    const struct {
        const char* kind;
        const char* file;
        For runs;  // the runs that open or read the file
        std::function<bool(const fs::path&)> plant;
        std::vector<std::string> lines;  // the refusal in the message log and on the terminal
    } plants[] = {
        {"a symbolic link to a file", "oskavernim.res", For::Every, link,
         {"**** ERROR: Cannot open restart file oskavernim.res",
          "****       oskavernim.res is a symbolic link to a file, not a regular file: it is left alone"}},
        {"a directory", "oskavernim.res", For::Every, directory,
         {"**** ERROR: Cannot open restart file oskavernim.res",
          "****       oskavernim.res is a directory, not a regular file: it is left alone"}},
        {"a named pipe", "oskavernim.res", For::Every, pipe,
         {"**** ERROR: Cannot open restart file oskavernim.res",
          "****       oskavernim.res is a named pipe (FIFO), not a regular file: it is left alone"}},
        {"nothing", "", For::Restart, [](const fs::path&) { return true; },
         {"**** ERROR: Cannot open restart file oskavernim.res",
          "****       oskavernim.res: No such file or directory"}},
        {"an empty file", "oskavernim.res", For::Restart, file(""),
         {" **** FATAL ERROR **** THE RESTART FILE GIVEN ENDS BEFORE RECORD 1."}},
        {"a file of another version", "oskavernim.res", For::Restart, file(deckrun::restartHead("7.9")),
         {"  THE RESTART FILE WAS WRITTEN BY VERSION  7.9     ",
          "  THIS VERSION OF THE PROGRAM IS           8.0     "}},
        {"a named pipe", "tamor.lcs", For::Every, pipe,
         {"**** ERROR: Cannot write scratch file tamor.lcs",
          "****       tamor.lcs is a named pipe (FIFO), not a regular file: it is left alone"}},
        {"a symbolic link to a file", "oskavernim.dmv", For::Every, link,
         {"**** ERROR: Cannot write backing file oskavernim.dmv",
          "****       oskavernim.dmv is a symbolic link to a file, not a regular file: it is left alone"}},
        {"a directory", "oskavernim.dbg", For::Every, directory,
         {"**** ERROR: Cannot write debug file oskavernim.dbg",
          "****       oskavernim.dbg is a directory, not a regular file"}},
        {"a named pipe", "inp_echo.txt", For::Every, pipe,
         {"**** ERROR: Cannot write card file inp_echo.txt",
          "****       inp_echo.txt is a named pipe (FIFO), not a regular file"}},
        {"a directory", "later.LOG", For::Rebuilt, directory,
         {"**** ERROR: Cannot open output file later.LOG",
          "****       later.LOG is a directory, not a regular file: it is left alone"}},
    };
    // A restart file the launch example wrote, for the runs that read one.
    deckrun::TempDir launch("oskir-");
    deckrun::writeFile(launch.path() / "first.inp", exampleLaunch());
    ASSERT_EQ(deckrun::run(launch.path(), {"/INPUT=first.inp"}).exitCode, 0);
    const std::string restart = deckrun::readBytes(launch.path() / "oskavernim.res");
    for (const auto& deck : decks) {
        for (const auto& plant : plants) {
            if ((plant.runs == For::Restart && !deck.restart) || (plant.runs == For::Rebuilt && !deck.rebuilt))
                continue;
            const std::string name = plant.file;
            SCOPED_TRACE(std::string(deck.name) + ", " + plant.kind + " under " + (name.empty() ? "oskavernim.res" : name));
            deckrun::TempDir dir("oskir-");
            deckrun::writeFile(dir.path() / "later.inp", deck.deck);
            userFilesBeside(dir.path());
            if (name == "later.LOG") fs::remove(dir.path() / name);
            if (deck.restart && name != "oskavernim.res" && !name.empty())
                deckrun::writeFile(dir.path() / "oskavernim.res", restart);
            ASSERT_TRUE(plant.plant(dir.path() / name));
            for (int run = 1; run <= 2; ++run) {
                SCOPED_TRACE("refused run " + std::to_string(run));
                const Folder before = filesOf(dir.path());
                const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=later.inp"}, "timeout 60");
                expectRefused(dir.path(), r.exitCode, r.out, plant.lines);
                expectLeftAsItWas(before, filesOf(dir.path()), {});
            }
        }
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
        {"a launch of RESTART 1 in two load cases (comma form)", commaRestart1(",LDOP", kSecondLoadCase)},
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

// A restart whose input is rebuilt (the comma form) and that cannot write the restart
// file or the card file is refused before it makes or moves any file but the message
// log: the restart input restart1.inp of the user's own stays as it is, with no .bak
// made of it, however often the run is refused.
TEST(UnwritableRestartFile, ARefusedRebuiltRestartMovesNoFileOfTheUser) {
    const struct {
        const char* name;
        std::string deck;
        const char* protect;  // the file made read-only
        int writableExit;     // the exit code of the run once the file is writable
    } rows[] = {
        {"a launch of RESTART 1", commaRestart1(""), "oskavernim.res", 0},
        {"a launch of RESTART 1 with the LDOP option (one load case)", commaRestart1(",LDOP"), "oskavernim.res", 0},
        // Its deck 9 refuses the NXLC card, but only after the refusal for the file.
        {"a launch of RESTART 1 with an NXLC card but no LDOP option", commaRestart1("", kSecondLoadCase),
         "oskavernim.res", 2},
        {"a launch of RESTART 1 whose card file is read-only", commaRestart1(""), "inp_echo.txt", 0},
        {"a launch of RESTART 1 whose debug file is read-only", commaRestart1(""), "oskavernim.dbg", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = row.protect;
        const std::vector<std::string> lines = refusal(kindOfFile(file), file);
        deckrun::TempDir dir("oskro-");
        ASSERT_NO_FATAL_FAILURE(launchThen(dir.path(), row.deck));
        userFilesBeside(dir.path());
        ASSERT_EQ(::chmod((dir.path() / file).c_str(), 0444), 0);
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("refused run " + std::to_string(run));
            const Folder before = filesOf(dir.path());
            const unprivileged::Result r = unprivileged::runProgram(dir.path(), {"/INPUT=later.inp"});
            expectRefused(dir.path(), r.exitCode, r.out, lines);
            expectLeftAsItWas(before, filesOf(dir.path()), {});
        }
        // Writable again, the run is not refused for it.
        ASSERT_EQ(::chmod((dir.path() / file).c_str(), 0644), 0);
        const unprivileged::Result again = unprivileged::runProgram(dir.path(), {"/INPUT=later.inp"});
        EXPECT_EQ(again.exitCode, row.writableExit) << again.out;
    }
}

// The restart file a run rewrites keeps the mode its user gave it: a visualisation
// writes it beside and renames it into place at its end, a launch writes it in place.
TEST(RestartFileMode, ARunKeepsTheModeItsUserGaveTheFile) {
    const struct {
        const char* name;
        std::string deck;
        mode_t mode;
        bool ordinaryUser;  // run as an ordinary user, else as root (who writes a read-only file)
    } rows[] = {
        {"a visualisation, a private file", exampleRestart("DUMVO ", "", 1, "      BLT1") + kPictures, 0600, true},
        {"a visualisation, a file its group writes", exampleRestart("DUMVO ", "", 2, "      TIME") + kPictures,
         0664, true},
        {"a visualisation by root, a read-only file", exampleRestart("DUMVO ", "", 1, "      BLT1") + kPictures,
         0444, false},
        {"a launch, a private file", exampleRestart("DEZEVE", "", 2, "      TIME"), 0600, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.ordinaryUser && ::geteuid() != 0) {
            std::printf("[ SKIPPED  ] %s: needs root\n", row.name);
            continue;
        }
        deckrun::TempDir dir("oskmo-");
        ASSERT_NO_FATAL_FAILURE(launchThen(dir.path(), row.deck));
        const fs::path res = dir.path() / "oskavernim.res";
        ASSERT_EQ(::chmod(res.c_str(), row.mode), 0);
        const int exitCode = row.ordinaryUser ? unprivileged::runProgram(dir.path(), {"/INPUT=later.inp"}).exitCode
                                              : deckrun::run(dir.path(), {"/INPUT=later.inp"}).exitCode;
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "later.LOG", " *** OSKAVERNIM ENDED - OK ***"));
        EXPECT_EQ(filesOf(dir.path()).at("oskavernim.res").mode, row.mode);
        EXPECT_FALSE(deckrun::exists(dir.path() / "oskavernim.res.new"));
    }
}

// The restart file a visualisation puts in place of the one it found keeps that one's
// owner and group as well as its mode, also where a new file takes another group (a
// folder with the set-group-ID bit) and in a sticky folder; where the run cannot give
// its file them (an ordinary user, another user's file or a group it is not in), it
// is refused before its first deck, twice, and the folder stays as it was.
TEST(RestartFileOwner, AVisualisationKeepsTheOwnerAndGroupOrIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the restart file and its folder to other users";
    constexpr uid_t kNobody = unprivileged::kUser, kOther = 4243;
    constexpr gid_t kNogroup = unprivileged::kGroup, kOtherGroup = 4242;
    const std::string deck = exampleRestart("DUMVO ", "", 1, "      BLT1") + kPictures;
    deckrun::TempDir launch("oskow-");
    ASSERT_NO_FATAL_FAILURE(launchThen(launch.path(), deck));
    const std::string restart = deckrun::readBytes(launch.path() / "oskavernim.res");
    const struct {
        const char* name;
        bool ordinaryUser;
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t folderOwner;
        gid_t folderGroup;
        mode_t folderMode;
        const char* refusal;  // the reason of the refusal; "" for a run that ends OK
    } rows[] = {
        {"root, another user's private file", false, kNobody, kNogroup, 0600, 0, 0, 0755, ""},
        {"root, a folder of another group with the set-group-ID bit", false, kNobody, kNogroup, 0640, 0, kOtherGroup,
         02775, ""},
        {"an ordinary user, a folder of another group with the set-group-ID bit", true, kNobody, kNogroup, 0640,
         kNobody, kOtherGroup, 02775, ""},
        {"an ordinary user's own file in a sticky folder", true, kNobody, kNogroup, 0644, 0, 0, 01777, ""},
        {"an ordinary user, another user's file it may write", true, kOther, kNogroup, 0666, kNobody, kNogroup, 0755,
         "belongs to user 4243, to whom this run cannot give the file it puts in its place"},
        {"an ordinary user, a file of a group it is not in", true, kNobody, kOtherGroup, 0664, kNobody, kNogroup, 0755,
         "belongs to group 4242, which this run is not in and cannot give the file it puts in its place"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        deckrun::TempDir dir("oskow-");
        const fs::path d = dir.path(), res = d / "oskavernim.res";
        deckrun::writeFile(d / "later.inp", deck);
        deckrun::writeFile(res, restart);
        ASSERT_EQ(::chown(res.c_str(), row.owner, row.group), 0);
        ASSERT_EQ(::chmod(res.c_str(), row.mode), 0);
        ASSERT_EQ(::chown(d.c_str(), row.folderOwner, row.folderGroup), 0);
        ASSERT_EQ(::chmod(d.c_str(), row.folderMode), 0);
        const auto runIt = [&] {
            if (!row.ordinaryUser) {
                const deckrun::Result r = deckrun::run(d, {"/INPUT=later.inp"});
                return std::pair{r.exitCode, r.out};
            }
            const unprivileged::Result r = unprivileged::runProgram(d, {"/INPUT=later.inp"});
            return std::pair{r.exitCode, r.out};
        };
        if (*row.refusal != '\0') {
            for (int run = 1; run <= 2; ++run) {
                SCOPED_TRACE("refused run " + std::to_string(run));
                const Folder before = filesOf(d);
                const auto [exitCode, out] = runIt();
                expectRefused(d, exitCode, out,
                              {"**** ERROR: Cannot write restart file oskavernim.res",
                               std::string("****       oskavernim.res ") + row.refusal});
                expectLeftAsItWas(before, filesOf(d), {});
            }
            continue;
        }
        const auto [exitCode, out] = runIt();
        EXPECT_EQ(exitCode, 0) << out;
        EXPECT_TRUE(deckrun::hasLine(d / "later.LOG", " *** OSKAVERNIM ENDED - OK ***"));
        const Kept kept = filesOf(d).at("oskavernim.res");
        EXPECT_NE(kept.bytes, restart);  // rewritten with the set-up
        EXPECT_EQ(kept.owner, row.owner);
        EXPECT_EQ(kept.group, row.group);
        EXPECT_EQ(kept.mode, row.mode);
        EXPECT_FALSE(deckrun::exists(d / "oskavernim.res.new"));
    }
}

// In a folder with the sticky bit (mode 1777, as /tmp) only the owner of a file, the
// folder's owner or a privileged user may rename another file over it: a
// visualisation beside another user's restart file (mode 666, which it could write
// in place) is refused before its first deck and leaves it as it was; run by root
// it ends OK, and the file keeps its mode.
TEST(UnwritableRestartFile, AVisualisationDoesNotReplaceAnotherUsersFileInAStickyFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the restart file to another user";
    deckrun::TempDir dir("oskst-");
    const fs::path d = dir.path();
    ASSERT_NO_FATAL_FAILURE(launchThen(d, exampleRestart("DUMVO ", "", 1, "      BLT1") + kPictures));
    const fs::path res = d / "oskavernim.res";
    ASSERT_EQ(::chown(res.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(res.c_str(), 0666), 0);
    ASSERT_EQ(::chown(d.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(d.c_str(), 01777), 0);
    // The kernel's own judgement, on a file of root's beside it.
    deckrun::writeFile(d / "root's", "r\n");
    ASSERT_EQ(::chmod((d / "root's").c_str(), 0666), 0);
    EXPECT_TRUE(boundedchild::runBounded([&d] {
        ASSERT_TRUE(unprivileged::become());
        deckrun::writeFile(d / "probe", "p\n");
        EXPECT_NE(::rename((d / "probe").c_str(), (d / "root's").c_str()), 0);
        EXPECT_EQ(errno, EPERM);
    }));
    fs::remove(d / "probe");
    fs::remove(d / "root's");

    const Folder before = filesOf(d);
    const unprivileged::Result r = unprivileged::runProgram(d, {"/INPUT=later.inp"});
    expectRefused(d, r.exitCode, r.out, refusal("restart file", "oskavernim.res", "Operation not permitted"));
    expectLeftAsItWas(before, filesOf(d), {});

    EXPECT_EQ(deckrun::run(d, {"/INPUT=later.inp"}).exitCode, 0);
    EXPECT_TRUE(deckrun::hasLine(d / "later.LOG", " *** OSKAVERNIM ENDED - OK ***"));
    EXPECT_EQ(filesOf(d).at("oskavernim.res").mode, 0666u);
}

}  // namespace
