// End-to-end runs against what already stands in the working directory under the
// names the run writes: only a regular file is moved to its ".bak" name, a character
// device is written as it is, anything else is refused and left alone with the
// reason in the log, and the run's fixed-name files are never written through a
// symbolic link.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

using deckrun::exampleDeck;
// Bound to the function by reference, so nothing is called here; auto needs readBytes to name one
// function, and an overload added to it would stop this line from compiling.
const auto& bytesOf = deckrun::readBytes;

// These three look at the name itself: symlink_status does not follow a link, so a link to a pipe
// counts as a link and not as a pipe. The one-argument fs::is_fifo(p) would follow it and hide a
// name that was swapped for a link.
bool isFifo(const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }
bool isLink(const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); }
bool isCharDevice(const fs::path& p) { return fs::is_character_file(fs::symlink_status(p)); }

// A listening-free UNIX socket bound at the path (the process keeps no descriptor).
bool makeSocket(const fs::path& p) {
    // Returns false on any failure, which runCases takes as a case that cannot be set up here, not
    // as a failed test.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = p.string();
    // The >= keeps one byte free for the closing zero: with the 108-byte sun_path of Linux, 107
    // characters are the longest name that passes. A test folder with a long path can reach this
    // limit. The comma closes the descriptor before false is returned.
    if (name.size() >= sizeof address.sun_path) return ::close(fd), false;
    // string::copy writes no closing zero; the zeros come from the {} that cleared address above.
    name.copy(address.sun_path, name.size());
    // bind is what makes the socket's entry in the folder. The entry outlives the descriptor, so
    // the caller may close it and still have a socket standing at the path.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Planted in files the run must not change and compared byte for byte afterwards, so a truncation,
// an append or a rewrite all show as a difference.
const std::string kVictim = "bytes that must stay as they are\n";

// One row of a table that runCases works through. The rows are filled by position, so a new field
// belongs at the end with a default, as output and prefix have; put in the middle it would shift
// the values of the rows that exist.
struct FileCase {
    const char* name;
    // Gets the case's own folder, where job.inp already holds the example deck; a case that needs
    // something else under that name has to remove, rename or overwrite it.
    std::function<bool(const fs::path&)> setUp;  // false: the case cannot be set up here
    std::vector<std::string> args;
    // In these tables 0 is a run that goes through, 2 a run whose output was cut short or whose
    // scratch folder is missing, 3 a run that refused a name, and 1 the case where the message log
    // itself is a symbolic link.
    int exitCode;
    // Looked up one by one in OSKAVERNIM.MLG, so their order is not checked. An empty list means
    // the log is not read at all, which the cases need where the log is a link or a device.
    std::vector<std::string> logLines;  // lines the message log must hold
    std::function<void(const fs::path&)> check;
    // Searched as one piece, so a text of several lines also fixes their order. The empty default
    // is found at position 0 of any output and so checks nothing.
    std::string output = "";  // text that standard output or error must hold
    // A command of its own ends in a semicolon, a variable set for the program alone does not.
    // "ulimit -f 8;" lets a file grow to 8 blocks, at most 8 * 1024 = 8192 bytes, hence the check
    // for less than 8193; "ulimit -f 1;" gives the 1024 of the next case.
    std::string prefix = "";  // shell text before the program
};

// A character device of the given numbers at the path where the test may make one
// (as root), else the system's own device of that name: the test never puts a
// system device at stake.
std::string deviceName(const fs::path& dir, const char* name, const char* system) {
    // Has to choose by the same test as makeDevice and the /OUTPUT= arguments; if one of them
    // decided otherwise, the check would look at a device the run did not write.
    return ::geteuid() == 0 ? (dir / name).string() : system;
}
bool makeDevice(const fs::path& dir, const char* name, unsigned minor) {
    // Without root nothing is made and the answer is still true, because the case then runs on the
    // system's device. As root a failing mknod, as in a container that forbids it, gives false and
    // the case is skipped. Major 1 with minor 3 is the null device and with minor 7 the full
    // device.
    return ::geteuid() != 0 || ::mknod((dir / name).c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

std::vector<FileCase> listingCases() {
    // 250 + 4 = 254 characters: the name itself fits the limit of 255, while ".bak" would bring it
    // to 258. A shorter name would leave room for the backup, and one of 256 could not be created
    // in the first place.
    const std::string longName = std::string(250, 'a') + ".lis";
    return {
        {"a named pipe as the listing is refused and stays a pipe",
         [](const fs::path& d) { return ::mkfifo((d / "fifo.lis").c_str(), 0644) == 0; },
         {"/INPUT=job", "/OUTPUT=fifo.lis"}, 3,
         {"**** ERROR: Cannot open output file fifo.lis",
          "****       fifo.lis is a named pipe (FIFO), not a regular file: it is left alone"},
         [](const fs::path& d) {
             EXPECT_TRUE(isFifo(d / "fifo.lis"));
             // Asked through symlink_status so that a link left under the backup name counts as
             // well, even one that points nowhere; the plain fs::exists would report such a link
             // as absent.
             EXPECT_FALSE(fs::exists(fs::symlink_status(d / "fifo.lis.bak")));
         }},
        {"a directory as the listing is refused and stays where it is",
         [](const fs::path& d) { return fs::create_directory(d / "out.lis"); }, {"/INPUT=job", "/OUTPUT=out.lis"}, 3,
         {"****       out.lis is a directory, not a regular file: it is left alone"},
         [](const fs::path& d) {
             EXPECT_TRUE(fs::is_directory(d / "out.lis"));
             EXPECT_FALSE(fs::exists(d / "out.lis.bak"));
         }},
        {"a socket as the listing is refused", [](const fs::path& d) { return makeSocket(d / "s.lis"); },
         {"/INPUT=job", "/OUTPUT=s.lis"}, 3, {"****       s.lis is a socket, not a regular file: it is left alone"},
         [](const fs::path& d) { EXPECT_TRUE(fs::is_socket(fs::symlink_status(d / "s.lis"))); }},
        {"a symbolic link to a file as the listing is refused; the file keeps its bytes",
         [](const fs::path& d) {
             deckrun::writeFile(d / "victim", kVictim);
             // The target is relative and is resolved from the folder of the link, so it means the
             // victim next to it.
             fs::create_symlink("victim", d / "link.lis");
             return true;
         },
         {"/INPUT=job", "/OUTPUT=link.lis"}, 3,
         {"****       link.lis is a symbolic link to a file, not a regular file: it is left alone"},
         [](const fs::path& d) {
             EXPECT_TRUE(isLink(d / "link.lis"));
             // The link still standing is not enough: a run that opened it for writing would leave
             // the link in place and empty the file behind it.
             EXPECT_EQ(bytesOf(d / "victim"), kVictim);
             EXPECT_FALSE(fs::exists(fs::symlink_status(d / "link.lis.bak")));
         }},
        {"a listing whose backup name is a directory stays, and the run says so",
         [](const fs::path& d) {
             // A regular file at the listing's name would normally be moved away; here the
             // directory planted at the backup name blocks the move, and the run has to stop
             // rather than overwrite the listing it could not keep.
             deckrun::writeFile(d / "job.LOG", kVictim);
             return fs::create_directory(d / "job.LOG.bak");
         },
         {"/INPUT=job"}, 3,
         {"**** ERROR: Cannot open output file job.LOG",
          "****       job.LOG exists and its backup name job.LOG.bak is a directory"},
         [](const fs::path& d) {
             EXPECT_EQ(bytesOf(d / "job.LOG"), kVictim);
             EXPECT_TRUE(fs::is_directory(d / "job.LOG.bak"));
         }},
        {"a listing whose backup name would be too long stays, and the run says so",
         [longName](const fs::path& d) {
             // longName is captured by value here and in the check, since both run after
             // listingCases has returned and a reference to the local would dangle.
             deckrun::writeFile(d / longName, kVictim);
             return true;
         },
         {"/INPUT=job", "/OUTPUT=" + longName}, 3,
         {"****       " + longName + " exists and its backup name " + longName +
          ".bak is longer than 255 characters"},
         [longName](const fs::path& d) { EXPECT_EQ(bytesOf(d / longName), kVictim); }},
        {"a regular listing is kept as .bak, an older .bak replaced",
         [](const fs::path& d) {
             deckrun::writeFile(d / "job.LOG", kVictim);
             // The text differs from kVictim, so finding kVictim in job.LOG.bak afterwards proves
             // both that the old backup was replaced and that the listing was moved there before
             // the new one was written.
             deckrun::writeFile(d / "job.LOG.bak", "older\n");
             return true;
         },
         {"/INPUT=job"}, 0, {},
         [](const fs::path& d) {
             EXPECT_EQ(bytesOf(d / "job.LOG.bak"), kVictim);
             EXPECT_TRUE(deckrun::hasLine(d / "job.LOG", " *** OSKAVERNIM ENDED - OK ***"));
         }},
        // Made with mknod where the test may (as root), so that no system device is
        // ever at stake; elsewhere the system's /dev/null, which cannot be moved.
        {"a character device as the listing is written as it is, without a backup",
         [](const fs::path& d) { return makeDevice(d, "null.lis", 3); },
         {"/INPUT=job", ::geteuid() == 0 ? "/OUTPUT=null.lis" : "/OUTPUT=/dev/null"}, 0, {},
         [](const fs::path& d) {
             const fs::path device = deviceName(d, "null.lis", "/dev/null");
             EXPECT_TRUE(isCharDevice(device));
             // Without root this looks for /dev/null.bak, with root for null.lis.bak in the test's
             // folder.
             EXPECT_FALSE(fs::exists(fs::symlink_status(device.string() + ".bak")));
         }},
        {"a listing cut short by the file-size limit: exit 2 and the reason in the log",
         [](const fs::path&) { return true; }, {"/INPUT=job"}, 2,
         {"**** ERROR: The listing job.LOG could not be written completely: File too large"},
         [](const fs::path& d) { EXPECT_LT(fs::file_size(d / "job.LOG"), 8193u); }, "", "ulimit -f 8;"},
        // Each file may hold one block of the limit: the listing and the message log
        // are cut before the end block's lines, so standard error names every short
        // file, the raw-card scratch among them.
        {"the listing, the log and a scratch file cut short: standard error names them all",
         [](const fs::path&) { return true; }, {"/INPUT=job"}, 2, {},
         [](const fs::path& d) { EXPECT_LE(fs::file_size(d / "OSKAVERNIM.MLG"), 1024u); },
         "**** ERROR: The file tamor.lcs could not be written completely: File too large\n"
         "**** ERROR: The listing job.LOG could not be written completely: File too large\n"
         "**** ERROR: The message log OSKAVERNIM.MLG could not be written completely: File too large\n",
         "ulimit -f 1;"},
        {"a listing on a full device: exit 2 and the reason in the log",
         [](const fs::path& d) { return makeDevice(d, "full.lis", 7); },
         {"/INPUT=job", ::geteuid() == 0 ? "/OUTPUT=full.lis" : "/OUTPUT=/dev/full"}, 2, {},
         [](const fs::path& d) {
             // The message quotes the name as /OUTPUT= gave it, so as root this is the bare
             // full.lis, whereas deviceName returns the path below d that the file check needs.
             const std::string device = ::geteuid() == 0 ? "full.lis" : "/dev/full";
             EXPECT_TRUE(isCharDevice(deviceName(d, "full.lis", "/dev/full")));
             EXPECT_TRUE(deckrun::hasLine(d / "OSKAVERNIM.MLG", "**** ERROR: The listing " + device +
                                                                    " could not be written completely: "
                                                                    "No space left on device"));
         }},
    };
}

// Fixed names of the run files, each planted as a symbolic link to a file of its own:
// the first in the order of the opens is refused before the run makes any file (the
// restart file and the card file: the unwritable-restart tests).
const std::vector<std::string> kFixedNames = {"oskavernim.dbg", "tamor.lcs", "oskavernim.dmv"};

std::vector<FileCase> fixedNameCases() {
    return {
        {"symbolic links at the fixed names: never written through, refused before any file is made",
         [](const fs::path& d) {
             // Each link gets a victim of its own, such as victim-tamor.lcs, so a write through
             // one of them shows which name let it pass. The log names tamor.lcs although it is
             // second in kFixedNames: the order of the opens decides, not the order of the list.
             for (const std::string& name : kFixedNames) {
                 deckrun::writeFile(d / ("victim-" + name), kVictim);
                 fs::create_symlink("victim-" + name, d / name);
             }
             return true;
         },
         {"/INPUT=job"}, 3,
         {"**** ERROR: Cannot write scratch file tamor.lcs",
          "****       tamor.lcs is a symbolic link to a file, not a regular file: it is left alone"},
         [](const fs::path& d) {
             for (const std::string& name : kFixedNames) {
                 SCOPED_TRACE(name);
                 EXPECT_TRUE(isLink(d / name));
                 EXPECT_EQ(bytesOf(d / ("victim-" + name)), kVictim);
             }
             // No listing may exist: the refusal has to come before the listing is opened, or a
             // stopped run would already have moved an earlier listing to its backup name.
             EXPECT_FALSE(fs::exists(d / "job.LOG"));
         }},
        {"a named pipe at a fixed name is left alone",
         [](const fs::path& d) { return ::mkfifo((d / "oskavernim.dbg").c_str(), 0644) == 0; }, {"/INPUT=job"}, 3,
         {"**** ERROR: Cannot write debug file oskavernim.dbg",
          "****       oskavernim.dbg is a named pipe (FIFO), not a regular file"},
         [](const fs::path& d) {
             // With the pipe as the one obstacle the run gets past tamor.lcs, so this case reaches
             // the refusal at the debug file, which the links above cannot show.
             EXPECT_TRUE(isFifo(d / "oskavernim.dbg"));
             EXPECT_FALSE(fs::exists(d / "job.LOG"));
         }},
        {"a symbolic link as the message log: the run stops, the file keeps its bytes",
         [](const fs::path& d) {
             // The log cannot report on itself here: reading OSKAVERNIM.MLG would read the victim
             // through the link. The case therefore leaves logLines empty and looks for the reason
             // in the program's output.
             deckrun::writeFile(d / "victim", kVictim);
             fs::create_symlink("victim", d / "OSKAVERNIM.MLG");
             return true;
         },
         {"/INPUT=job"}, 1, {},
         [](const fs::path& d) {
             EXPECT_EQ(bytesOf(d / "victim"), kVictim);
             EXPECT_TRUE(isLink(d / "OSKAVERNIM.MLG"));
             EXPECT_FALSE(fs::exists(d / "job.LOG"));
         },
         "OSKAVERNIM.MLG is a symbolic link to a file, not a regular file: it is left alone"},
        {"a message log on a full device (made as root only): exit 2 and the reason on standard error",
         [](const fs::path& d) {
             // Unlike makeDevice this gives false without root, so the case is skipped: the log's
             // name is fixed, and no argument of the case could point it at /dev/full instead. The
             // log lines stay unchecked, as reading such a device yields zero bytes without end.
             return ::geteuid() == 0 && ::mknod((d / "OSKAVERNIM.MLG").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
         },
         {"/INPUT=job"}, 2, {},
         [](const fs::path& d) { EXPECT_TRUE(isCharDevice(d / "OSKAVERNIM.MLG")); },
         "**** ERROR: The message log OSKAVERNIM.MLG could not be written completely: No space left on device"},
        // TMPDIR names a folder in the test's own folder that nothing makes.
        {"no directory for the unnamed scratch files: each failed open names the directory and the reason",
         [](const fs::path&) { return true; }, {"/INPUT=job"}, 2, {},
         [](const fs::path& d) {
             EXPECT_FALSE(fs::exists(d / "no-such-folder"));
             // The folder is spelled from d here but from $PWD in the prefix, so the two have to
             // agree letter for letter; a test folder reached through a link could make them
             // differ.
             const std::string reason =
                 "       no scratch file can be made in " + (d / "no-such-folder").string() + ": No such file or directory";
             // All five messages must be in the listing, each with the reason after it, so the
             // first failed open must not end the run. The first text has no space before ISTAT,
             // unlike the other four, and is matched as it stands.
             for (const char* message : {" ***** COULD NOT OPEN SCRATCH FILE NSD2.ISTAT=",
                                         " ***** COULD NOT OPEN SCRATCH FILE NSD10. ISTAT=",
                                         " ***** COULD NOT OPEN SCRATCH FILE NSD12. ISTAT=",
                                         " ***** COULD NOT OPEN SCRATCH FILE NSD9. ISTAT=",
                                         " ***** COULD NOT OPEN SCRATCH FILE NSD13. ISTAT="})
                 EXPECT_TRUE(deckrun::followedBy(d / "job.LOG", message, reason)) << message;
         },
         "", "TMPDIR=\"$PWD/no-such-folder\""},
        {"the named scratch files of an earlier run are kept as .bak, not deleted",
         [](const fs::path& d) {
             deckrun::writeFile(d / "tamor.lcs", "tamor of before\n");
             deckrun::writeFile(d / "oskavernim.dmv", "dmv of before\n");
             return true;
         },
         {"/INPUT=job"}, 0, {},
         [](const fs::path& d) {
             // The run makes files of its own under both names and has removed them by its end, so
             // the old bytes can be found in the backups only if they were moved before those
             // files were opened.
             EXPECT_EQ(bytesOf(d / "tamor.lcs.bak"), "tamor of before\n");
             EXPECT_EQ(bytesOf(d / "oskavernim.dmv.bak"), "dmv of before\n");
             EXPECT_FALSE(fs::exists(d / "tamor.lcs"));
             EXPECT_FALSE(fs::exists(d / "oskavernim.dmv"));
         }},
    };
}

// Names whose ".bak" move would replace or move a file the run reads: the input, the
// restart file.  The run refuses before it moves anything, naming both uses, and
// every file keeps its bytes.
const std::string kEarlier = "a file of an earlier run\n";

// Copies the run's input to the name it is given under.
bool inputAs(const fs::path& d, const std::string& name, const std::string& other) {
    // name is the backup name of other, as a.inp.bak is of a.inp: moving other out of the way
    // would replace the very input being read. job.inp stays beside them, and the true returned
    // lets a case hand this straight on as its setUp result.
    deckrun::writeFile(d / name, bytesOf(d / "job.inp"));
    deckrun::writeFile(d / other, kEarlier);
    return true;
}

std::vector<FileCase> filesReadCases() {
    // The same text runCases writes to job.inp, so it is what the copied input must still hold
    // after the run. It and restartDeck are captured by value because the checks run after this
    // function has returned.
    const std::string deck = exampleDeck();
    const std::string restartDeck = "JOB,DEZEVE,METRIC,,,8.1\nTITLE,COMMA FORM\nOPTIONS,END\nRESTART,1\n";
    return {
        {"the message log's backup name is the input: an early stop before the log is opened",
         [](const fs::path& d) { return inputAs(d, "OSKAVERNIM.MLG.bak", "OSKAVERNIM.MLG"); },
         {"/INPUT=OSKAVERNIM.MLG.bak"}, 3, {},
         [deck](const fs::path& d) {
             EXPECT_EQ(bytesOf(d / "OSKAVERNIM.MLG.bak"), deck);
             EXPECT_EQ(bytesOf(d / "OSKAVERNIM.MLG"), kEarlier);
             // The listing takes the input's name with the last extension replaced, as job.inp
             // gives job.LOG; its absence shows that the run stopped before opening one.
             EXPECT_FALSE(fs::exists(d / "OSKAVERNIM.MLG.LOG"));
         },
         "OSKAVERNIM.MLG exists and its backup name OSKAVERNIM.MLG.bak is the input file of this run: "
         "nothing is moved"},
        {"the listing's backup name is the input",
         [](const fs::path& d) { return inputAs(d, "a.inp.bak", "a.inp"); }, {"/INPUT=a.inp.bak", "/OUTPUT=a.inp"}, 3,
         {"**** ERROR: Cannot open output file a.inp",
          "****       a.inp exists and its backup name a.inp.bak is the input file of this run: nothing is moved"},
         [deck](const fs::path& d) {
             EXPECT_EQ(bytesOf(d / "a.inp.bak"), deck);
             EXPECT_EQ(bytesOf(d / "a.inp"), kEarlier);
         }},
        {"the listing is the restart file",
         [](const fs::path& d) {
             // /OUTPUT= names the restart file itself, so the clash is with the file and not with
             // its backup name. The check wants both its bytes unchanged and no
             // oskavernim.res.bak.
             deckrun::writeFile(d / "oskavernim.res", kEarlier);
             return true;
         },
         {"/INPUT=job", "/OUTPUT=oskavernim.res"}, 3,
         {"****       oskavernim.res is the restart file of this run: it is left alone"},
         [](const fs::path& d) {
             EXPECT_EQ(bytesOf(d / "oskavernim.res"), kEarlier);
             EXPECT_FALSE(fs::exists(d / "oskavernim.res.bak"));
         }},
        {"the restart input's backup name is the input (RESTART 1 in comma form)",
         [restartDeck](const fs::path& d) {
             // RESTART,1 makes the run write restart1.inp, whose backup name is the input here.
             // The example's model part is planted as the restart file to go with the RESTART
             // card.
             deckrun::writeFile(d / "restart1.inp.bak", restartDeck);
             deckrun::writeFile(d / "restart1.inp", kEarlier);
             deckrun::writeFile(d / "oskavernim.res", deckrun::exampleModelPart());
             return true;
         },
         {"/INPUT=restart1.inp.bak"}, 3,
         {"**** ERROR: Cannot open/find input file restart1.inp",
          "****       restart1.inp exists and its backup name restart1.inp.bak is the input file of this run: "
          "nothing is moved"},
         [restartDeck](const fs::path& d) {
             EXPECT_EQ(bytesOf(d / "restart1.inp.bak"), restartDeck);
             EXPECT_EQ(bytesOf(d / "restart1.inp"), kEarlier);
         }},
        {"a named scratch file's backup name is the input: refused before any file is made",
         [](const fs::path& d) { return inputAs(d, "tamor.lcs.bak", "tamor.lcs"); }, {"/INPUT=tamor.lcs.bak"}, 3,
         {"**** ERROR: Cannot write scratch file tamor.lcs",
          "****       tamor.lcs exists and its backup name tamor.lcs.bak is the input file of this run: nothing is moved"},
         [deck](const fs::path& d) {
             EXPECT_EQ(bytesOf(d / "tamor.lcs.bak"), deck);
             EXPECT_EQ(bytesOf(d / "tamor.lcs"), kEarlier);
             EXPECT_FALSE(fs::exists(d / "tamor.lcs.LOG"));
         }},
    };
}

// An input that is not a regular file once links are followed is refused before the
// listing or any file its cards name is opened: the run stops (exit 3) with the
// name and what it is in the message log.  A link to a regular input runs.
std::vector<FileCase> inputCases() {
    // Builds the two log lines of a refusal: refused("d.inp", "d.inp is a directory, ...") gives
    // the ERROR line ending in d.inp and below it the indented reason. The reason repeats the name
    // because the program prints it there too.
    const auto refused = [](const char* name, const std::string& reason) {
        return std::vector<std::string>{std::string("**** ERROR: Cannot open/find input file ") + name,
                                        "****       " + reason};
    };
    // The returned check keeps the bare pointer, which stays valid after inputCases returns
    // because the callers pass string literals. A c_str() of a local string would dangle.
    const auto noListing = [](const char* listing) {
        return [listing](const fs::path& d) { EXPECT_FALSE(fs::exists(fs::symlink_status(d / listing))); };
    };
    // A conversion script whose BINP card reads the listing's backup name, written into
    // the pipe by a writer that gives up after a while.
    const std::string script = "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP final.inp\nBINP job.LOG.bak\n";
    return {
        {"a named pipe whose cards read the listing's backup: nothing is moved, the listing stays",
         [](const fs::path& d) {
             // mkfifo fails on a name that exists, so the job.inp made by runCases has to go
             // first. Opening a pipe for writing waits for a reader, and a refused pipe never gets
             // one: the writer in the prefix therefore runs in the background under a timeout of 5
             // seconds.
             fs::remove(d / "job.inp");
             deckrun::writeFile(d / "job.LOG", "the listing of an earlier run\n");
             deckrun::writeFile(d / "job.LOG.bak", kVictim);
             return ::mkfifo((d / "job.inp").c_str(), 0644) == 0;
         },
         {"/INPUT=job"}, 3, refused("job.inp", "job.inp is a named pipe (FIFO), not a regular file"),
         [](const fs::path& d) {
             EXPECT_EQ(bytesOf(d / "job.LOG.bak"), kVictim);
             EXPECT_EQ(bytesOf(d / "job.LOG"), "the listing of an earlier run\n");
             // The AINP card names final.inp, so its absence shows that the script's cards were
             // not acted on.
             EXPECT_FALSE(fs::exists(d / "final.inp"));
             EXPECT_TRUE(isFifo(d / "job.inp"));
         },
         "", "(timeout 5 sh -c \"printf '" + script + "' > job.inp\" >/dev/null 2>&1 &);"},
        {"a symbolic link to a named pipe",
         [](const fs::path& d) {
             // The link may be made before the pipe it names, since symlink does not ask for its
             // target to exist.
             fs::create_symlink("pipe", d / "ln.inp");
             return ::mkfifo((d / "pipe").c_str(), 0644) == 0;
         },
         {"/INPUT=ln"}, 3, refused("ln.inp", "ln.inp is a symbolic link to a named pipe (FIFO), not a regular file"),
         noListing("ln.LOG")},
        {"a symbolic link to /dev/null",
         [](const fs::path& d) {
             fs::create_symlink("/dev/null", d / "ln.inp");
             return true;
         },
         {"/INPUT=ln"}, 3, refused("ln.inp", "ln.inp is a symbolic link to a character device, not a regular file"),
         noListing("ln.LOG")},
        {"a character device", [](const fs::path& d) { return ::geteuid() == 0 && makeDevice(d, "cd.inp", 3); },
         {"/INPUT=cd.inp"}, 3, refused("cd.inp", "cd.inp is a character device, not a regular file"),
         noListing("cd.LOG")},
        {"a directory", [](const fs::path& d) { return fs::create_directory(d / "d.inp"); }, {"/INPUT=d"}, 3,
         refused("d.inp", "d.inp is a directory, not a regular file"), noListing("d.LOG")},
        {"a symbolic link to the input runs as the input",
         [](const fs::path& d) {
             fs::create_symlink("job.inp", d / "link.inp");
             return true;
         },
         {"/INPUT=link"}, 0, {},
         [](const fs::path& d) {
             // The listing is named after the link, link.LOG, and not after the job.inp it points
             // to.
             EXPECT_TRUE(deckrun::hasLine(d / "link.LOG", " *** OSKAVERNIM ENDED - OK ***"));
             EXPECT_TRUE(isLink(d / "link.inp"));
         }},
        // The restart input is read back through the open that writes it: a device under
        // its name would be read in its place.
        {"the restart input's name is a symbolic link to /dev/null (RESTART 1 in comma form)",
         [](const fs::path& d) {
             // Replaces the example deck that runCases wrote: only a deck with a RESTART card
             // brings the run to open restart1.inp.
             deckrun::writeFile(d / "job.inp", "JOB,DEZEVE,METRIC,,,8.1\nTITLE,COMMA FORM\nOPTIONS,END\nRESTART,1\n");
             fs::create_symlink("/dev/null", d / "restart1.inp");
             deckrun::writeFile(d / "oskavernim.res", deckrun::exampleModelPart());
             return true;
         },
         {"/INPUT=job"}, 3,
         refused("restart1.inp",
                 "restart1.inp is a symbolic link to a character device, not a regular file: it is left alone"),
         [](const fs::path& d) {
             EXPECT_TRUE(isLink(d / "restart1.inp"));
             EXPECT_FALSE(fs::exists(d / "job.LOG"));
         }},
    };
}

// The configuration dump (CONFIG-OPTIONS PRINT) is written before the message log
// opens: a dump refused keeps its reason and the log shows it as a warning; the run
// goes on.
std::vector<FileCase> configDumpCases() {
    // A relative folder, found because the program runs in the case's own folder. It also keeps
    // the settings of whoever runs the tests out of these cases.
    const std::string config = "XDG_CONFIG_HOME=xdg";
    // Plants a chain of two files: XDG_CONFIG_HOME leads to xdg/vormalik.ini, its VORMALIK_HOME
    // leads to the home folder, and home/etc/lconfig.cfg there asks for the dump. With one link
    // missing no dump is requested, and the cases that expect a warning would fail.
    const auto plantConfig = [](const fs::path& d) {
        deckrun::writeFile(d / "home/etc/lconfig.cfg", "  CONFIG-OPTIONS PRINT\n");
        deckrun::writeFile(d / "xdg/vormalik.ini", "[General]\nVORMALIK_HOME=" + (d / "home").string() + "\n");
    };
    // status is the number as printed, padded on the left to six characters, so "    30" gives
    // "ISTAT =    30". The cases expect 30 where something other than a regular file stands at the
    // name and 601 where the backup name is the input.
    const auto warning = [](const char* status, const std::string& reason) {
        return std::vector<std::string>{
            std::string(" **** WARNING: The configuration dump config.dbg (CONFIG-OPTIONS PRINT) is not written. ISTAT =") +
                status,
            " ****          " + reason};
    };
    return {
        {"a directory named config.dbg",
         [plantConfig](const fs::path& d) {
             plantConfig(d);
             return fs::create_directory(d / "config.dbg");
         },
         {"/INPUT=job"}, 0, warning("    30", "config.dbg is a directory, not a regular file: it is left alone"),
         [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "config.dbg")); }, "", config},
        {"a symbolic link named config.dbg",
         [plantConfig](const fs::path& d) {
             plantConfig(d);
             deckrun::writeFile(d / "victim", kVictim);
             fs::create_symlink("victim", d / "config.dbg");
             return true;
         },
         {"/INPUT=job"}, 0,
         warning("    30", "config.dbg is a symbolic link to a file, not a regular file: it is left alone"),
         [](const fs::path& d) {
             EXPECT_EQ(bytesOf(d / "victim"), kVictim);
             EXPECT_TRUE(isLink(d / "config.dbg"));
         },
         "", config},
        {"config.dbg whose backup name is the input",
         [plantConfig](const fs::path& d) {
             plantConfig(d);
             // Renamed, not copied: the input then exists only under the backup name, with the
             // bytes of the example deck, which the check compares at the end.
             fs::rename(d / "job.inp", d / "config.dbg.bak");
             deckrun::writeFile(d / "config.dbg", kVictim);
             return true;
         },
         {"/INPUT=config.dbg.bak"}, 0,
         warning("   601", "config.dbg exists and its backup name config.dbg.bak is the input file of this run: "
                           "nothing is moved"),
         [](const fs::path& d) {
             EXPECT_EQ(bytesOf(d / "config.dbg"), kVictim);
             EXPECT_EQ(bytesOf(d / "config.dbg.bak"), exampleDeck());
         },
         "", config},
        {"the dump is written where nothing stands in its way",
         [plantConfig](const fs::path& d) {
             plantConfig(d);
             return true;
         },
         {"/INPUT=job"}, 0, {},
         [](const fs::path& d) {
             EXPECT_TRUE(deckrun::hasLine(d / "config.dbg", "     CONFIG-OPTIONS PRINT"));
             // Guards the other direction: a dump that was written must not leave a warning behind
             // as well.
             EXPECT_FALSE(deckrun::hasText(d / "OSKAVERNIM.MLG", "WARNING"));
         },
         "", config},
    };
}

// Takes each case through the same steps: a fresh folder with the example deck as job.inp, setUp,
// the run, then exit code, output, log lines and the case's own check. The EXPECT macros do not
// return, so one failing case still lets the rest run.
void runCases(const std::vector<FileCase>& cases) {
    const std::string deck = exampleDeck();
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew inside the loop, so files left by one case cannot satisfy or spoil the next.
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp", deck);
        if (!c.setUp(dir.path())) {
            // A printed note and continue instead of GTEST_SKIP, which would return from the
            // function and drop the cases still to come.
            std::printf("[ SKIPPED  ] %s: cannot be set up here\n", c.name);
            continue;
        }
        const deckrun::Result result = deckrun::run(dir.path(), c.args, c.prefix);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
        EXPECT_NE(result.out.find(c.output), std::string::npos) << result.out;
        for (const std::string& line : c.logLines)
            EXPECT_TRUE(deckrun::hasLine(dir.path() / "OSKAVERNIM.MLG", line)) << line;
        // Runs last, while dir is still alive, and looks at what the run left in the folder.
        c.check(dir.path());
    }
}

TEST(RunFiles, WhatStandsUnderTheListingName) { runCases(listingCases()); }

TEST(RunFiles, WhatStandsUnderTheFixedNames) { runCases(fixedNameCases()); }

TEST(RunFiles, NoBackupMovesAFileTheRunReads) { runCases(filesReadCases()); }

TEST(RunFiles, AnInputThatIsNoRegularFileIsRefused) { runCases(inputCases()); }

TEST(RunFiles, AConfigurationDumpNotWrittenSaysWhyInTheLog) { runCases(configDumpCases()); }

// The launch example on a file system of 300 KB: the restart file, the listing and
// the viewer files run out of room, the message log on the same disk among them, so
// standard error names every file that is short, the restart file included.
TEST(RunFiles, AFullDiskNamesEveryShortFileOnStandardError) {
    deckrun::TempDir dir;
    const fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    // The limit of 300 KB belongs to this mount, so the shortage does not touch the disk the tests
    // run on. GTEST_SKIP suits here because the test has a single case, and it returns before the
    // guard below exists, so nothing is unmounted that was not mounted.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=300k") != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root): " << std::strerror(errno);
    }
    // Unmounts on every way out of the test. unmount is declared after dir and disk and so is
    // destroyed before them: the mount is gone before dir ends, and the reference to disk is still
    // valid. MNT_DETACH takes the mount out of the tree even if something still holds it open.
    struct Unmount {
        const fs::path& at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    // The copied input lies on the small disk too and takes its share of the 300 KB.
    deckrun::writeFile(disk / "launch.inp", deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "launch.inp"));
    const deckrun::Result r = deckrun::run(disk, {"/INPUT=launch"});
    EXPECT_EQ(r.exitCode, 2) << r.out;
    // Looked for in the program's output and not in the message log, which lies on the same full
    // disk and may be cut itself. Each line is searched alone, so their order and further short
    // files do not matter.
    for (const char* line : {"**** ERROR: The file oskavernim.res could not be written completely: No space left on device",
                             "**** ERROR: The listing launch.LOG could not be written completely: No space left on device"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

}  // namespace
