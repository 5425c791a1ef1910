// End-to-end runs of the start of a job: the input and listing names, the early
// stops, the JOB card, and the end block with the exit code.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

using deckrun::exampleDeck;

// The deck with its JOB card replaced by one for the module and version (fixed form:
// module in columns 5-10, units 12-18, version 33-35).
std::string withJobCard(const std::string& deck, const std::string& module, const std::string& version) {
    // The card's columns count from 1 and the offsets here from 0: column 5 is offset 4, column 12
    // is offset 11, column 33 is offset 32. A replace that takes out as many blanks as it puts in
    // leaves the fields to its right in their columns.
    std::string card(35, ' ');
    card.replace(0, 3, "JOB");
    card.replace(4, module.size(), module);
    card.replace(11, 6, "METRIC");
    // The version field runs to the end of the card: "8.1" fills offsets 32 to 34 and the card
    // stays 35 long. A version of more than three characters would lengthen the card.
    card.replace(32, version.size(), version);
    // With position 0, rfind tests the start of the deck alone. Failing that, the card is sought
    // after a line break, and the + 1 steps over that break. The deck must hold a JOB card with a
    // blank after the keyword, not a comma: with none, npos + 1 wraps to 0 and the first line
    // would be replaced.
    const std::size_t at = deck.rfind("JOB ", 0) == 0 ? 0 : deck.find("\nJOB ") + 1;
    // The rest of the deck is taken from the line break of the old card on, so the new card brings
    // no break of its own. The bare "JOB \n" of some cases grows to a full card this way. A JOB
    // card without a line break after it would make substr throw.
    return deck.substr(0, at) + card + deck.substr(deck.find('\n', at));
}

// Both tests run this deck: the table checks the message and the end block, the second test the
// order in which they stand.
const std::string kNoJobCard =
    "TITLE DECK WITHOUT A JOB CARD\n"
    "OPTIONS DATA END\n"
    "      NODE         1       0.0       0.0     -40.0\n";

// What a file of the run must show.
struct Expect {
    // Line is checked with hasLine, Text with hasText, and Tail against the end of the file.
    // Exists and Absent ask about the file alone, so their text stays empty.
    enum Kind { Line, Text, Tail, Exists, Absent } kind;
    std::string file;
    std::string text;  // Tail: the last lines, separated by "\n"
};

struct DeckCase {
    const char* name;
    // Names are relative to the folder of the case and may hold a subfolder, as cases/case.dat
    // does.
    std::vector<std::pair<std::string, std::string>> files;  // input files written first
    std::vector<std::string> args;
    // In the table, 0 goes with the OK end block, 2 with an end block that counts at least one
    // fatal error, and 3 with a message in OSKAVERNIM.MLG.
    int exitCode;  // -1: not checked
    std::vector<Expect> expects;
};

// The old layout has no card pre-processor: the decks a visualisation run reads
// before its graphics card (launch decks, global parameters, hydrodynamic factors,
// flooding, cables, waves) stand in the input as written, here as absent decks.
std::string absentDecks(int count) {
    std::string cards;
    // Ten blanks put NONE in columns 11 to 14. A count of 0 gives an empty string.
    for (int k = 0; k < count; ++k) cards += std::string(10, ' ') + "NONE\n";
    return cards;
}
const std::string kOldLayoutNoDecks = absentDecks(12);

// Four lines with no break after the last, so a Tail check with this text compares the last four
// lines. The warning count is one of them: a run that ends OK but with one warning does not match.
const std::string kOkEnd =
    "  NO. OF WARNINGS =     0\n  NO. OF ERRORS =     0\n  NO. OF FATAL ERRORS =     0\n"
    " *** OSKAVERNIM ENDED - OK ***";

std::vector<DeckCase> cases() {
    // The cases share this text. withJobCard returns a new string, so a case for another module
    // leaves the deck of the others as it was.
    const std::string deck = exampleDeck();
    return {
        {"no arguments: the log says so, no listing", {}, {}, 3,
         {{Expect::Line, "OSKAVERNIM.MLG", "**** ERROR: An input file must be specified. ****"},
          {Expect::Absent, ".LOG", ""}}},
        {"input not found, .inp added", {}, {"/INPUT=nothere"}, 3,
         {{Expect::Line, "OSKAVERNIM.MLG", "**** ERROR: Cannot open/find input file nothere.inp"},
          {Expect::Absent, "nothere.LOG", ""}}},
        {"the example ends OK in the default listing", {{"job.inp", deck}}, {"/INPUT=job"}, 0,
         {{Expect::Tail, "job.LOG", kOkEnd},
          {Expect::Line, "OSKAVERNIM.MLG", "**** INFO: No output file name specified"},
          {Expect::Line, "OSKAVERNIM.MLG", "****       Using job.LOG as output."}}},
        {"JOB, TITLE and OPTIONS DATA END alone: no data cards, the model decks missing",
         {{"bare.inp", "JOB DEZEVE METRIC\nTITLE NO MODEL\nOPTIONS DATA END\n"}}, {"/INPUT=bare"}, 2,
         {{Expect::Text, "bare.LOG", " NO DATA CARDS FOUND - PROGRAM HALTED"},
          {Expect::Text, "bare.LOG", " COORDINATE CARDS MISSING - PROGRAM HALTED"},
          {Expect::Text, "bare.LOG", " ELEMENTS FOR STRUCTURE 1 MISSING - PROGRAM HALTED"},
          {Expect::Text, "bare.LOG", " MATERIAL PROPERTIES MISSING - PROGRAM HALTED"},
          {Expect::Text, "bare.LOG", " GEOMETRIC PROPERTIES MISSING - PROGRAM HALTED"},
          {Expect::Tail, "bare.LOG", "  NO. OF FATAL ERRORS =     5\n *** OSKAVERNIM ENDED WITH ERRORS ***"}}},
        {"a launch restart of stage 3 without a restart file is refused before it makes any file",
         {{"r3.inp", withJobCard("JOB \nTITLE STAGE 3\nOPTIONS END\nRESTART  3\n      NODE         1       0.0       0.0     -40.0\n", "DEZEVE", "8.1")}},
         {"/INPUT=r3"}, 3,
         {{Expect::Tail, "OSKAVERNIM.MLG",
           "**** ERROR: Cannot open restart file oskavernim.res\n****       oskavernim.res: No such file or directory\n\n"},
          {Expect::Absent, "oskavernim.res", ""},
          {Expect::Absent, "r3.LOG", ""}}},
        {"a deck without a JOB card", {{"nojob.inp", kNoJobCard}}, {"/INPUT=nojob"}, 2,
         {{Expect::Text, "nojob.LOG", " JOB CARD MISSING/KEYWORD JOB MISPLACED"},
          {Expect::Tail, "nojob.LOG",
           "  NO. OF FATAL ERRORS =     1\n *** OSKAVERNIM ENDED WITH ERRORS ***"}}},
        {"OUTPUT names the listing", {{"job.inp", deck}}, {"/INPUT=job", "/OUTPUT=run.lis"}, 0,
         {{Expect::Tail, "run.lis", kOkEnd}, {Expect::Absent, "job.LOG", ""}}},
        {"an input in a folder with its own extension", {{"cases/case.dat", deck}}, {"/INPUT=cases/case.dat"}, 0,
         {{Expect::Tail, "cases/case.LOG", kOkEnd},
          {Expect::Line, "OSKAVERNIM.MLG", "****       Using cases/case.LOG as output."}}},
        {"OUTPUT given blank: the default listing", {{"job.inp", deck}}, {"/INPUT=job", "/OUTPUT= "}, 0,
         {{Expect::Tail, "job.LOG", kOkEnd},
          {Expect::Line, "OSKAVERNIM.MLG", "****       Using job.LOG as output."}}},
        {"a flotation job reads the model and ends OK", {{"z.inp", withJobCard(deck, "ZIDIV", "8.1")}},
         {"/INPUT=z"}, 0, {{Expect::Tail, "z.LOG", kOkEnd}}},
        {"a visualisation job reads the model and ends OK", {{"d.inp", withJobCard(deck, "DUMVO", "7.0")}},
         {"/INPUT=d"}, 0, {{Expect::Tail, "d.LOG", kOkEnd}}},
        {"the old layout reads no model decks",
         {{"old.inp", withJobCard("JOB \nTITLE CARD OF THE OLD LAYOUT\nOPTIONS DATA END\n", "DEZEVE", "4.0")}},
         {"/INPUT=old"}, 0, {{Expect::Tail, "old.LOG", kOkEnd}}},
        {"the graphics card of an old-layout visualisation job: a size that is no number is an input error",
         {{"g.inp", withJobCard("JOB \nTITLE OLD LAYOUT PLOTS\nOPTIONS END\n" + kOldLayoutNoDecks + "TEK4014 X  12\n",
                                "DUMVO", "4.0")}},
         {"/INPUT=g"}, 2,
         {{Expect::Text, "g.LOG", " **** ERROR - FIELD  2 ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED"},
          {Expect::Line, "g.LOG", " TEK4014 X  12"},
          // The job has no viewport deck: its model width is missing (fatal).
          {Expect::Line, "g.LOG", " WIDTH IS NOT READ OR EQUALS 0"},
          {Expect::Tail, "g.LOG",
           "  NO. OF ERRORS =     1\n  NO. OF FATAL ERRORS =     1\n *** OSKAVERNIM ENDED WITH ERRORS ***"}}},
        // The restart file holds the example's model part, so that the restart input is made.
        {"a restart input never replaces the input of the same name",
         {{"restart1.inp", "JOB,DEZEVE,METRIC,,,8.1\nRESTART,1\n"}, {"oskavernim.res", deckrun::exampleModelPart()}},
         {"/INPUT=restart1.inp"}, -1,
         {{Expect::Line, "restart1.inp", "RESTART,1"}, {Expect::Line, "restart1.inp", "JOB,DEZEVE,METRIC,,,8.1"},
          {Expect::Exists, "_restart1.inp", ""}}},
        {"the listing never replaces the input", {{"job.LOG", deck}}, {"/INPUT=job.LOG"}, 3,
         {{Expect::Line, "OSKAVERNIM.MLG", "****       It is the input file."},
          {Expect::Absent, "job.LOG.bak", ""},
          {Expect::Line, "job.LOG", "OPTIONS DATA END"}}},
        {"a FEM-file conversion job ends in its end block, reading no cards from standard input",
         {{"conv.inp", "JOB,DEZEVE,METRIC,,CONV,8.1\nOPTIONS,DATA,END\n"}}, {"/INPUT=conv"}, 2,
         {{Expect::Text, "conv.LOG", " ***** COULD NOT OPEN FINAL INPUT FILE. ERROR CODE:"},
          {Expect::Tail, "conv.LOG", "  NO. OF FATAL ERRORS =     1\n *** OSKAVERNIM ENDED WITH ERRORS ***"}}},
        {"a name longer than 255 characters stops the run", {}, {"/INPUT=" + std::string(256, 'n') + ".inp"}, 3,
         {{Expect::Line, "OSKAVERNIM.MLG", "**** ERROR: Input file name longer than 255 characters:"}}},
    };
}

// The last lines of a file, trailing blanks dropped.
std::vector<std::string> lastLines(const fs::path& path, std::size_t n) {
    std::vector<std::string> lines = deckrun::readLines(path);
    // The lines are trimmed in place before they are compared, so blank padding or a carriage
    // return at the end of a line makes no difference. Leading blanks are kept and must match.
    for (auto& l : lines)
        while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
    // A file of fewer than n lines comes back whole, and the comparison in the test then fails on
    // the number of lines.
    if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(n));
    return lines;
}

// A break at the very end of the text adds no element: "a\nb\n\n" gives "a", "b" and one empty
// line. The tail of the restart case therefore asks for three lines, the last of them blank.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

bool anyFileEndsWith(const fs::path& dir, const std::string& suffix) {
    // The walk goes down into subfolders, and the names of folders are tested as well as those of
    // files.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The size test must come first: for a name shorter than the suffix the subtraction would
        // wrap and compare would throw. A name equal to the suffix also matches.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

TEST(Startup, RunsAsANewUserWould) {
    // The checks in this loop are EXPECTs, so a case that fails does not keep the later ones from
    // running; the trace tells which case a failure belongs to.
    for (const DeckCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so that no case finds the listing or message log of an earlier
        // one.
        deckrun::TempDir dir;
        for (const auto& [name, text] : c.files) deckrun::writeFile(dir.path() / name, text);
        const deckrun::Result result = deckrun::run(dir.path(), c.args);
        if (c.exitCode >= 0) {
            EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
        }
        for (const Expect& e : c.expects) {
            const fs::path file = dir.path() / e.file;
            switch (e.kind) {
                case Expect::Line: EXPECT_TRUE(deckrun::hasLine(file, e.text)) << e.file << ": " << e.text; break;
                case Expect::Text: EXPECT_TRUE(deckrun::hasText(file, e.text)) << e.file << ": " << e.text; break;
                case Expect::Tail: {
                    // The expected text sets how many lines are compared, so the end of a long
                    // listing can be checked without knowing its length.
                    const std::vector<std::string> want = splitLines(e.text);
                    EXPECT_EQ(lastLines(file, want.size()), want) << e.file;
                    break;
                }
                case Expect::Exists: EXPECT_TRUE(deckrun::exists(file)) << e.file; break;
                case Expect::Absent:
                    // A name that starts with a dot is taken as an ending and looked for in the
                    // whole folder, since a run without an input name gives no listing name to ask
                    // for. The name must not be empty, as front() needs a character.
                    if (e.file.front() == '.')
                        EXPECT_FALSE(anyFileEndsWith(dir.path(), e.file)) << e.file;
                    else
                        EXPECT_FALSE(deckrun::exists(file)) << e.file;
                    break;
            }
        }
    }
}

// The message of a missing JOB card stands under its severity header, before the end block.
TEST(Startup, MissingJobCardUnderItsHeader) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "nojob.inp", kNoJobCard);
    ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=nojob"}).exitCode, 2);
    const std::vector<std::string> lines = deckrun::readLines(dir.path() / "nojob.LOG");
    // The number of lines stands for "not found", as no index reaches it.
    std::size_t header = lines.size(), message = lines.size(), counts = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The test against lines.size() keeps the first match of the header, and likewise of the
        // message; the counts line below keeps its last match.
        if (header == lines.size() && lines[i].find("**** INPUT DATA FORMAT ERROR ****") != std::string::npos) header = i;
        if (message == lines.size() && lines[i].find(" JOB CARD MISSING/KEYWORD JOB MISPLACED") != std::string::npos)
            message = i;
        if (lines[i].rfind("  NO. OF WARNINGS =", 0) == 0) counts = i;
    }
    // Fatal, because the distances below mean nothing without a header.
    ASSERT_LT(header, lines.size());
    EXPECT_LT(header, message);
    // The indices are unsigned: a message above its header would wrap to a huge distance and fail
    // here too. With the header at index 10, the message may stand at 11 to 13.
    EXPECT_LE(message - header, 3u);
    // This also catches a message that was not found: its index is then lines.size(), which counts
    // never exceeds.
    EXPECT_LT(message, counts);
}

}  // namespace
