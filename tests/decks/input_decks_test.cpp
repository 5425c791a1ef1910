// End-to-end runs with input that is too long or has no end: an over-long card is
// one input error and the next card is read; an argument-file line over its length
// is refused; nothing is read without end (an argument file, a configuration
// include, an ini file or the input that never ends).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

// The example deck with a text put in as a line of its own after the first NODE card.
std::string withLineAfterFirstNode(const std::string& line) {
    std::string deck = deckrun::exampleDeck();
    const std::size_t node = deck.find("      NODE ");
    const std::size_t end = deck.find('\n', node) + 1;
    return deck.substr(0, end) + line + "\n" + deck.substr(end);
}

// The line number of the first NODE card of the example deck.
int firstNodeLine() {
    const std::string deck = deckrun::exampleDeck();
    const std::size_t node = deck.find("      NODE ");
    int line = 1;
    for (std::size_t i = 0; i < node; ++i) line += deck[i] == '\n';
    return line;
}

struct InputCase {
    const char* name;
    std::function<void(const fs::path&)> setUp;
    std::string prefix;  // before the program on its shell line
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::pair<std::string, std::string>> lines;  // (file, line it must hold); file "" = the output
};

std::vector<InputCase> cases() {
    const std::string longCard = "      NODE    " + std::string(2 * 1024 * 1024, '9');
    char cardLine[16];
    std::snprintf(cardLine, sizeof cardLine, "%8d", firstNodeLine() + 1);
    // Each run ends well within the time allowed; the timeout exits with 124.
    const std::string timeout = "timeout 60";
    return {
        {"a 2 MiB card between two NODE cards: one input error, the next card is read",
         [longCard](const fs::path& d) { deckrun::writeFile(d / "job.inp", withLineAfterFirstNode(longCard)); }, timeout,
         {"/INPUT=job"}, 2,
         {{"job.LOG", std::string(" **** ERROR - THE CARD ON LINE") + cardLine +
                          " IS LONGER THAN 1048576 CHARACTERS - CARD SKIPPED"},
          {"job.LOG", " " + longCard.substr(0, 80)},
          {"job.LOG", "  NO. OF ERRORS =     1"},
          {"job.LOG", "  NO. OF FATAL ERRORS =     0"}}},
        // An input that is no regular file is refused before it is read.
        {"an input that never ends (a link to /dev/zero) is refused",
         [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "zero.inp"); }, timeout, {"/INPUT=zero"}, 3,
         {{"OSKAVERNIM.MLG", "****       zero.inp is a symbolic link to a character device, not a regular file"}}},
        {"an input that is a named pipe without a writer is refused",
         [](const fs::path& d) { ::mkfifo((d / "pipe.inp").c_str(), 0644); }, timeout, {"/INPUT=pipe"}, 3,
         {{"OSKAVERNIM.MLG", "****       pipe.inp is a named pipe (FIFO), not a regular file"}}},
        {"/ARGFILE=/dev/zero: read no further than its limit",
         [](const fs::path& d) { deckrun::writeFile(d / "job.inp", deckrun::exampleDeck()); }, timeout,
         {"/INPUT=job", "/ARGFILE=/dev/zero"}, 0,
         {{"", "Cmd.Line: Arg. file /dev/zero is not read beyond its first 1048576 bytes."},
          {"job.LOG", " *** OSKAVERNIM ENDED - OK ***"}}},
        {"an argument-file line over its length is refused, never split",
         [](const fs::path& d) {
             deckrun::writeFile(d / "job.inp", deckrun::exampleDeck());
             deckrun::writeFile(d / "args.txt", "[OSKAVERNIM]\n/OUTPUT=" + std::string(300, 'x') + "/OUTPUT=out.lis\n");
         },
         timeout, {"/INPUT=job", "/ARGFILE=args.txt"}, 0,
         {{"", "Cmd.Line: Line 2 of the arg. file is longer than 255 characters: ignored."},
          {"job.LOG", " *** OSKAVERNIM ENDED - OK ***"}}},
        {"a configuration include of /dev/zero and an ini file linked to /dev/zero end",
         [](const fs::path& d) {
             deckrun::writeFile(d / "job.inp", deckrun::exampleDeck());
             deckrun::writeFile(d / "home/etc/lconfig.cfg", "  INSTALLATION HERE\n  @/dev/zero\n");
             deckrun::writeFile(d / "xdg/vormalik.ini", "[General]\nVORMALIK_HOME=" + (d / "home").string() + "\n");
             fs::create_symlink("/dev/zero", d / "xdg/trelm.ini");
         },
         "XDG_CONFIG_HOME=xdg " + timeout, {"/INPUT=job"}, 0, {{"job.LOG", " *** OSKAVERNIM ENDED - OK ***"}}},
        {"an ini file linked to /dev/zero is read no further than its limit",
         [](const fs::path& d) {
             deckrun::writeFile(d / "job.inp", deckrun::exampleDeck());
             fs::create_directories(d / "xdg");
             fs::create_symlink("/dev/zero", d / "xdg/vormalik.ini");
         },
         "XDG_CONFIG_HOME=xdg " + timeout, {"/INPUT=job"}, 0, {{"job.LOG", " *** OSKAVERNIM ENDED - OK ***"}}},
    };
}

TEST(EndlessInput, ReadingAlwaysEnds) {
    for (const InputCase& c : cases()) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        c.setUp(dir.path());
        const deckrun::Result result = deckrun::run(dir.path(), c.args, c.prefix);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out.substr(0, 2000);
        for (const auto& [file, line] : c.lines) {
            if (file.empty())
                EXPECT_NE(result.out.find(line), std::string::npos) << line;
            else
                EXPECT_TRUE(deckrun::hasLine(dir.path() / file, line)) << file << ": " << line;
        }
    }
}

// A JOB card of the old layout (input version 4.0) for the module.
std::string oldLayoutJob(const std::string& module) {
    std::string card = "JOB " + module + std::string(7 - module.size(), ' ') + "METRIC";
    card.resize(32, ' ');
    return card + "4.0\n";
}

struct OldLayoutCase {
    const char* name;
    std::string deck;  // the input; LONG stands for the 2 MiB card
    int longCardLine;
    std::vector<std::string> lines;  // what the listing must hold besides the report
    std::string counts;              // the end block's error counts
};

// The old layout has no card pre-processor: its deck readers read the input itself.
// A 2 MiB card there is one input error with its line, and the next card is read.
TEST(OverLongCard, OldLayoutReadersSkipItAndGoOn) {
    const std::string longCard = "      CPRF" + std::string(2 * 1024 * 1024, '9');
    const std::vector<OldLayoutCase> cases = {
        {"the global-parameter deck: its card after the long one sets gravity",
         oldLayoutJob("DEZEVE") + "TITLE               OLD LAYOUT\nOPTIONS DATA END\n          GLOB\n"
                                  "      FLPR      150.   1025.64\nLONG\n END  ACCG      9.75\n",
         6,
         {"                                WATER  DEPTH  - - - - - - - - - - - - - - - - =   150.000",
          "                                ACCELERATION  DUE  TO GRAVITY - - - - - - - - =     9.750"},
         "  NO. OF ERRORS =     1\n  NO. OF FATAL ERRORS =     0"},
        {"the graphics card of a visualisation job is read after the long card",
         oldLayoutJob("DUMVO") + "TITLE               OLD LAYOUT PLOTS\nOPTIONS END\n" +
             [] {
                 std::string absent;
                 for (int k = 0; k < 12; ++k) absent += "          NONE\n";
                 return absent;
             }() +
             "LONG\nTEK4014 X  12\n",
         16,
         // Its size field is no number (a second input error): the card was read.
         {" **** ERROR - FIELD  2 ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED", " TEK4014 X  12"},
         // The job has no viewport deck: its model width is missing (fatal).
         "  NO. OF ERRORS =     2\n  NO. OF FATAL ERRORS =     1"},
    };
    for (const OldLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        std::string deck = c.deck;
        deck.replace(deck.find("LONG\n"), 4, longCard);
        deckrun::writeFile(dir.path() / "old.inp", deck);
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=old"}, "timeout 60");
        EXPECT_EQ(result.exitCode, 2) << result.out.substr(0, 2000);
        const fs::path listing = dir.path() / "old.LOG";
        char line[16];
        std::snprintf(line, sizeof line, "%8d", c.longCardLine);
        EXPECT_TRUE(deckrun::hasLine(listing, std::string(" **** ERROR - THE CARD ON LINE") + line +
                                                  " IS LONGER THAN 1048576 CHARACTERS - CARD SKIPPED"));
        EXPECT_TRUE(deckrun::hasLine(listing, " " + longCard.substr(0, 80)));
        for (const std::string& text : c.lines) EXPECT_TRUE(deckrun::hasLine(listing, text)) << text;
        const std::string content = deckrun::readBytes(listing);
        EXPECT_NE(content.find(c.counts + "\n *** OSKAVERNIM ENDED WITH ERRORS ***"), std::string::npos) << c.counts;
    }
}

}  // namespace
