/*
 * Feeds argument texts to the command line parser and checks both what it prints and what it
 * leaves in the argument store. Texts enter as one string, as separate words or through an
 * argument file, and the stored values are read back by name. The store outlives a parse, so the
 * tables reset the run state before each case; a test that parses twice without a reset does so to
 * see how old and new values meet. The name matching and number reading beneath the parser are
 * tested last, by direct calls without the store.
 */
#include "frame/cmdline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tempdir_fixture.h"

namespace osk {
namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// What the parser printed while parsing one text.
std::string parse(std::string_view text) {
    // GoogleTest allows one stdout capture at a time, so parse must not be called between another
    // CaptureStdout and its GetCapturedStdout. Only the printed text is returned; tests that need
    // the error count call ParseArgWords or ParseArgs.
    CaptureStdout();
    ParseArgText(text);
    return GetCapturedStdout();
}

// The stored value, "<none>" without a value, "<absent>" when not stored.
std::string valueOf(std::string_view name) {
    int status = 0;
    // No value comes back both for a name that is not stored and for one stored without a value;
    // IsArgGiven tells the two apart. An empty quoted value is a value and gives an empty string.
    std::optional<std::string> v = GetArgValue(name, status);
    if (v) return *v;
    return IsArgGiven(name) ? "<none>" : "<absent>";
}

class CmdLineTest : public tempdirtest::TempDirTest {};

TEST_F(CmdLineTest, ArgumentsMessagesAndStoredValues) {
    struct Case {
        std::string text;
        std::string printed;
        std::vector<std::pair<std::string, std::string>> values;  // name asked, value expected
    };
    // Names and listed values may be shortened as long as one candidate remains, and the full form
    // is stored. The largest int, 2147483647, is refused while one less is accepted. After
    // "/OUTPUT= " the following /VTFILE=x is lost as well, whereas a lone slash costs only itself.
    // Three positional words are kept; a fourth is dropped without a message.
    const std::vector<Case> cases = {
        {"/HE", "Cmd.Line: Ambiguous match: /HE has been ignored.\n", {{"HEADER", "<absent>"}}},
        {"/hea=sh", "", {{"HEADER", "SHORT"}}},                          // name and value abbreviated
        {"/HEA", "Cmd.Line: /HEADER must have a value.\n", {{"HEADER", "<absent>"}}},
        {"/NOHEADER", "", {{"HEADER", "NONE"}}},                         // first allowed value
        {"/NOINTERFACE", "Cmd.Line: Negation (/NOINTERFACE) of /INTERFACE is not allowed.\n", {{"INTERFACE", "<absent>"}}},
        {"/INPUT=job.inp", "", {{"INPUT", "job.inp"}, {"INPUT-FILE", "job.inp"}}},
        {"/D-C=OFF", "", {{"DISPLAY-COLOUR", "OFF"}}},
        {"/PLOT-FORMAT=HPGL", "", {{"PLOT-FORMAT", "<absent>"}}},        // three values match: dropped silently
        {"/PLOT-FORMAT=JPEG", "", {{"PLOT-FORMAT", "JPEG"}}},            // no match: kept as given
        {"/INTERFACE=lin", "", {{"INTERFACE", "LINE"}}},
        {"/EYEDIR-X=1.5d0", "", {{"EYEDIR-X", "1.5d0"}}},
        {"/EYEDIR-Y=east", "Cmd.Line: /EYEDIR-Y(=east) must have a numerical value.\n", {}},
        {"/EYEDIR-Z", "Cmd.Line: /EYEDIR-Z must have a numerical value.\n", {}},
        {"/WINDOW-SIZE=2.5", "Cmd.Line: /WINDOW-SIZE(=2.5) must have an integer value.\n", {{"WINDOW-SIZE", "<absent>"}}},
        {"/WINDOW-SIZE=2147483647", "Cmd.Line: /WINDOW-SIZE(=2147483647) must have an integer value.\n", {}},
        {"/WINDOW-SIZE=2147483646", "", {{"WINDOW-SIZE", "2147483646"}}},
        {"/NOREAD-SUPERELEMENT", "", {{"READ-SUPERELEMENT", "<none>"}}},
        {"/FORCED-EXIT=whatever", "", {{"FORCED-EXIT", "ON"}}},
        {"/NOFORCED-EXIT", "", {{"FORCED-EXIT", "OFF"}}},
        {"/TITLE=\"a b\"", "", {{"TITLE", "a b"}}},                      // quotes keep blanks
        {"/TITLE='it''s'", "", {{"TITLE", "it"}, {"ARG1", "'s'"}}},       // the first equal quote closes
        {"/TITLE=\"\"", "", {{"TITLE", ""}}},
        {"/TITLE = spaced", "", {{"TITLE", "spaced"}}},
        {"/OUTPUT= /VTFILE=x", "Cmd.Line: Missing value after /OUTPUT= \n", {{"OUTPUT", "<absent>"}, {"VTFILE", "<absent>"}}},
        {"/ /NAME=n", "Cmd.Line: Missing command line argument after / \n", {{"NAME", "n"}}},
        {"-L", "", {{"INTERFACE", "LINE"}}},
        {"-line", "", {{"INTERFACE", "LINE"}}},
        {"-LINES /NAME=n", "Cmd.Line: -LINE must stand by itself.\n", {{"INTERFACE", "<absent>"}, {"NAME", "n"}}},
        {"-lx", "Cmd.Line: -l must stand by itself.\n", {{"INTERFACE", "<absent>"}}},
        {"/OUTPUT", "", {{"OUTPUT", "<none>"}}},                       // unknown names are stored as typed
        {"one two three four", "", {{"ARG1", "one"}, {"ARG3", "three"}, {"ARG4", "<absent>"}}},
        {"/NO", "Cmd.Line: Ambiguous match: /NO has been ignored.\n", {}},
    };
    for (const Case& c : cases) {
        // Values of the previous case would otherwise survive: HEADER, set by /hea=sh, must be
        // absent again for /HEA.
        resetRunState();
        EXPECT_EQ(parse(c.text), c.printed) << c.text;
        for (const auto& [name, value] : c.values) EXPECT_EQ(valueOf(name), value) << c.text << " " << name;
    }
}

TEST_F(CmdLineTest, SlashStartsAnArgumentOnlyAtTheStartOfAWord) {
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, std::string>> values;
    };
    // A slash directly after the equal sign, inside a word or within quotes belongs to the value,
    // so absolute paths need no quoting and a/NOHEADER stays one name.
    const std::vector<Case> cases = {
        {"/INPUT=runs/case1.inp", {{"INPUT", "runs/case1.inp"}}},
        {"/INPUT=/abs/dir/job.inp /OUTPUT=/abs/out.lis", {{"INPUT", "/abs/dir/job.inp"}, {"OUTPUT", "/abs/out.lis"}}},
        {"/INPUT=\"/my dir/job.inp\"", {{"INPUT", "/my dir/job.inp"}}},
        {"runs/job.inp /NAME=a", {{"ARG1", "runs/job.inp"}, {"NAME", "a"}}},
        {"/NAME=a/NOHEADER", {{"NAME", "a/NOHEADER"}, {"HEADER", "<absent>"}}},
    };
    for (const Case& c : cases) {
        resetRunState();
        EXPECT_EQ(parse(c.text), "") << c.text;
        for (const auto& [name, value] : c.values) EXPECT_EQ(valueOf(name), value) << c.text << " " << name;
    }
}

TEST_F(CmdLineTest, ArgvalBatmodAndTheCommandTextOfTheEntry) {
    // The system has already split these words, so a value with a blank must be quoted again
    // before the words are joined. The quotes go after the equal sign, and being double quotes
    // they leave the apostrophe in "it's here" alone.
    const std::vector<std::string_view> argv = {"/INPUT=/data/runs/case 1.inp", "/TITLE=it's here", "/RUN-MODE=batch",
                                                "/OUTPUT=abcdefghijkl"};
    const std::string command = " Oskavernim " + commandTextFromWords(argv);
    EXPECT_EQ(command, " Oskavernim /INPUT=\"/data/runs/case 1.inp\" /TITLE=\"it's here\" /RUN-MODE=batch "
                       "/OUTPUT=abcdefghijkl");
    const std::vector<std::string_view> texts = {"Oskavernim", command};
    CaptureStdout();
    EXPECT_EQ(ParseArgs("Oskavernim", 2, texts), 0);
    EXPECT_EQ(GetCapturedStdout(), "");

    FixedText<50> value;
    // Starts at 9 so that the 0 must come from ARGVAL. The statuses seen below are 0 for a value
    // found, 1 for a name not stored, with the field blanked, 2 for an ambiguous name, and a
    // negative one when the field is too short and receives only the first characters.
    int status = 9;
    ARGVAL("INPUT     ", value, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(value, "/data/runs/case 1.inp");
    ARGVAL("TITLE", value, status);
    EXPECT_EQ(value, "it's here");
    ARGVAL("VTFILE", value, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(value.isBlank());
    FixedText<10> shortValue;
    ARGVAL("OUTPUT", shortValue, status);
    EXPECT_EQ(status, -4);
    EXPECT_EQ(shortValue, "abcdefghij");
    EXPECT_EQ(valueOf("EXECUTABLE"), "Oskavernim");
    EXPECT_EQ(valueOf("ARG1"), "Oskavernim");  // the program name is the first positional word
    EXPECT_EQ(BATMOD(), -1);

    resetRunState();
    parse("/RUN-MODE=BATCHES /RUN-ID=7");
    EXPECT_EQ(BATMOD(), 0);  // a whole-word comparison
    ARGVAL("RUN", value, status);
    EXPECT_EQ(status, 2);  // ambiguous among the stored names
}

TEST_F(CmdLineTest, ReportingLevelAndErrorSummary) {
    // At level ALL each argument is echoed as it is stored, ARGINFO itself excepted. NONE silences
    // the error messages, and so does the unknown word VERBOSE, which gives level -1.
    EXPECT_EQ(parse("/ARGINFO=ALL /NAME=x /NETDEBUG /PROGRAM"),
              "     /NAME = x\n     /NETDEBUG = ON\n     /PROGRAM = (Not specified)\n");
    EXPECT_EQ(argReportLevel(), 2);

    resetRunState();
    EXPECT_EQ(parse("/ARGINFO=NONE /HE /WINDOW-SIZE=x"), "");
    resetRunState();
    EXPECT_EQ(parse("/ARGINFO=VERBOSE /HE"), "");
    EXPECT_EQ(argReportLevel(), -1);

    struct Case {
        std::string text;
        int errors;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {"/HE", 1, "Cmd.Line: 1 error in parsing of command line arguments.\n"},
        {"/HE /NOINTERFACE /EYEDIR-X=a", 3, "Cmd.Line: 3 errors in parsing of command line arguments.\n"},
        {"/NAME=fine", 0, ""},
    };
    for (const Case& c : cases) {
        resetRunState();
        const std::vector<std::string_view> words = {c.text};
        CaptureStdout();
        EXPECT_EQ(ParseArgWords(1, words), c.errors) << c.text;
        std::string out = GetCapturedStdout();
        // Each error prints its own message first, so only the end of the output is compared with
        // the summary. The return value counts the errors.
        EXPECT_EQ(out.substr(out.size() - c.summary.size()), c.summary) << c.text;
    }
}

TEST_F(CmdLineTest, TheStoreHoldsOneHundredArguments) {
    std::string text;
    // The 101st argument is the one refused. A1 also begins A10 and A100, so replacing it further
    // down depends on an exact name winning over longer ones.
    for (int i = 1; i <= 101; ++i) text += " /A" + std::to_string(i) + "=v";
    EXPECT_EQ(parse(text), "Cmd.Line: Too many command line arguments. Max 100 allowed.\n");
    EXPECT_EQ(valueOf("A100"), "v");
    EXPECT_EQ(valueOf("A101"), "<absent>");
    EXPECT_EQ(parse("/A1=w"), "");  // replacing a stored name still works
    EXPECT_EQ(valueOf("A1"), "w");
}

TEST_F(CmdLineTest, ArgumentFileSectionsAndPrecedence) {
    // The temporary stream closes at the end of this statement, before the parser opens the file.
    // Lines ahead of the first section and those under [OTHER] are ignored, while [Oskavernim] and
    // [trelm] are both read. The first value of a name stays: OUTPUT keeps y.lis, and an INPUT
    // from the command line beats the file.
    std::ofstream(path("args.txt")) << "INPUT=early.inp\n"
                                       "[Oskavernim]\n"
                                       "INPUT=x.inp\n"
                                       "   /OUTPUT=y.lis\n"
                                       "OUTPUT=second.lis\n"
                                       "\n"
                                       "[OTHER]\n"
                                       "VTFILE=z\n"
                                       "[trelm]\n"
                                       "COMPANY-NAME=acme\n"
                                       "WINDOW-SIZE=abc\n"
                                       "[OSKAVERNIM\n"
                                       "NAME=" + std::string(250, 'n') + "HE\n";  // 257 characters: refused whole
    struct Case {
        std::string command;
        std::vector<std::pair<std::string, std::string>> values;
    };
    const std::vector<Case> cases = {
        {"/ARGFILE=" + path("args.txt"),
         {{"INPUT", "x.inp"}, {"OUTPUT", "y.lis"}, {"VTFILE", "<absent>"}, {"COMPANY-NAME", "acme"},
          {"NAME", "<absent>"}}},
        {"/INPUT=cmd.inp /ARGFILE=" + path("args.txt"), {{"INPUT", "cmd.inp"}, {"OUTPUT", "y.lis"}}},
    };
    for (const Case& c : cases) {
        resetRunState();
        const std::vector<std::string_view> texts = {"Oskavernim", c.command};
        CaptureStdout();
        // Three messages but two errors: the pair about WINDOW-SIZE counts once, the overlong line
        // once. The blank line is counted too, which makes the overlong one number 13.
        EXPECT_EQ(ParseArgs("Oskavernim", 2, texts), 2);
        EXPECT_EQ(GetCapturedStdout(),
                  "Cmd.Line: /WINDOW-SIZE(=abc) must have an integer value.\n"
                  "Cmd.Line: Cannot interpret: WINDOW-SIZE=abc\n"
                  "Cmd.Line: Line 13 of the arg. file is longer than 255 characters: ignored.\n");
        for (const auto& [name, value] : c.values) EXPECT_EQ(valueOf(name), value) << c.command << " " << name;
    }

    // A missing file is not an error; at level ALL it is reported.
    resetRunState();
    CaptureStdout();
    const std::vector<std::string_view> texts = {"Oskavernim", " Oskavernim /ARGINFO=ALL /ARGFILE=nofile.txt"};
    EXPECT_EQ(ParseArgs("Oskavernim", 2, texts), 0);
    EXPECT_EQ(GetCapturedStdout(), "     /ARGFILE = nofile.txt\nArg. file :  nofile.txt not found\n");

    // An ARGINFO line of the file keeps neither its value nor its level: ERROR from the
    // command line still prints the file's errors.
    resetRunState();
    std::ofstream(path("level.txt")) << "[Oskavernim]\nARGINFO=NONE\nWINDOW-SIZE=abc\n";
    const std::string command = " Oskavernim /ARGINFO=ERROR /ARGFILE=" + path("level.txt");
    const std::vector<std::string_view> levelTexts = {"Oskavernim", command};
    CaptureStdout();
    EXPECT_EQ(ParseArgs("Oskavernim", 2, levelTexts), 1);
    EXPECT_EQ(GetCapturedStdout(),
              "Cmd.Line: /WINDOW-SIZE(=abc) must have an integer value.\n"
              "Cmd.Line: Cannot interpret: WINDOW-SIZE=abc\n");
    EXPECT_EQ(argReportLevel(), 1);
    EXPECT_EQ(valueOf("ARGINFO"), "ERROR");
}

TEST(KeyMatching, AbbreviationsHyphensAndListSearch) {
    struct Case {
        std::string known;
        std::string given;
        int result;
    };
    const std::vector<Case> cases = {
        {"DISPLAY-COLOUR", "D-C", 14},
        {"PLOT-ORIENTATION", "p-o", 16},
        {"EYEDIR-X", "eyedir-x", -1},
        {"HEADER", "", 0},
        {"HEADER", "HEADERS", 0},
        {"ABC-DEF", "-D", 0},          // a leading hyphen does not jump
        {"A B-C", "A-C", 0},           // nor does one in a word with a blank
        {"PLOT-PAGE-SIZE", "P-P-S", 14},
        {"PLOT-PAGE-SIZE", "P-S", 0},  // one hyphen jumps to the next hyphen only
    };
    for (const Case& c : cases) EXPECT_EQ(KeyMatch(c.known, c.given), c.result) << c.known << " " << c.given;

    // KeyIndex gives a position counted from 0, -1 when several words fit and -2 when none does or
    // no text is given. The count argument limits the search, so HELPFILE is out of reach with 3.
    const std::vector<std::string_view> words = {"EYEDIR-X", "EYEDIR-Y", "HEADER", "HELPFILE"};
    EXPECT_EQ(KeyIndex(words, 4, "EYEDIR-X"), 0);  // exact wins
    EXPECT_EQ(KeyIndex(words, 4, "EYEDIR"), -1);
    EXPECT_EQ(KeyIndex(words, 4, "HE"), -1);
    EXPECT_EQ(KeyIndex(words, 4, "HEL"), 3);
    EXPECT_EQ(KeyIndex(words, 3, "HEL"), -2);  // only the first three
    EXPECT_EQ(KeyIndex(words, 4, std::nullopt), -2);
    EXPECT_EQ(KeyIndex(words, 0, "HEL"), -2);
    const std::vector<std::string_view> twice = {"A", "a"};
    EXPECT_EQ(KeyIndex(twice, 2, "A"), -1);  // two exact matches
}

TEST(KeyMatching, NumbersOfTheCommandLine) {
    struct Case {
        std::string text;
        int real;
        int integer;
    };
    // An integer may be written with an exponent as long as its value is whole: -2E3 is -2000.
    // Trailing blanks are accepted, leading ones are not, and the d exponent of Fortran is read
    // like e. 1e400 is beyond a double, and -2147483647 is a real but not an accepted integer.
    const std::vector<Case> cases = {
        {"1.5d0", 1, 0}, {"-2E3", 1, 1}, {"+7", 1, 1},    {".5", 1, 0},   {"12  ", 1, 1},
        {" 12", 0, 0},   {"", 0, 0},     {"abc", 0, 0},   {"1.5x", 0, 0}, {"+-1", 0, 0},
        {"1e400", 0, 0}, {"-", 0, 0},    {"-inf", 0, 0},  {"2147483646", 1, 1}, {"-2147483647", 1, 0},
        {"1 2", 0, 0},
    };
    for (const Case& c : cases) {
        double d = 0;
        int i = 0;
        EXPECT_EQ(TextToReal(c.text, d), c.real) << c.text;
        EXPECT_EQ(TextToInt(c.text, i), c.integer) << c.text;
    }
    int i = 0;
    ASSERT_EQ(TextToInt("-2E3", i), 1);
    EXPECT_EQ(i, -2000);
}

}  // namespace
}  // namespace osk
