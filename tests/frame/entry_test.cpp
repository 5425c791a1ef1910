/*
 * Checks how the program starts, talks to its user and ends. Arguments are turned into one command
 * text, the window layer reads batch or interactive mode from it, and the tests then look at the
 * resulting windows, printed pages and message boxes. That state is global, so startUp resets it
 * before each start. The run tests go through WinMain instead, which hands control back by
 * throwing ProgramStop with the exit code. The last test starts the built executable in a child
 * process and judges it by exit code and log.
 */
#include "frame/entry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/cmdline.h"
#include "tempdir_fixture.h"
#include "platform/window.h"

namespace {

using tempdirtest::TempDirTest;
namespace win = osk::win;

// Puts the lower-case executable name in front, as a real argv has it. The text shows the given
// program name in its place. The vector is a copy, so the caller's list does not change.
std::string commandText(std::vector<const char*> args) {
    args.insert(args.begin(), "oskavernim");
    return osk::buildCommandText(osk::kProgramName, static_cast<int>(args.size()), args.data());
}

// Starts the window layer as the entry does and swallows the parser's messages.
void startUp(const std::vector<const char*>& args) {
    osk::resetRunState();
    // GoogleTest allows one capture of standard output at a time, so startUp must not be called
    // while a test has its own capture running.
    testing::internal::CaptureStdout();
    osk::WinStartup(osk::kProgramName, commandText(args), 0);
    testing::internal::GetCapturedStdout();
}

TEST(Entry, CommandTextStartsWithTheProgramName) {
    EXPECT_EQ(commandText({}), " Oskavernim ");
    EXPECT_EQ(commandText({"job.inp"}), " Oskavernim job.inp");
    // A value with a blank is quoted after its equals sign, so it stays one argument when the text
    // is parsed again.
    EXPECT_EQ(commandText({"/INPUT=job.inp", "/TITLE=a b"}), " Oskavernim /INPUT=job.inp /TITLE=\"a b\"");
    // The program name is the first positional word, job.inp the second.
    startUp({"job.inp"});
    int status = 0;
    EXPECT_EQ(osk::GetArgValue("ARG2", status).value_or(""), "job.inp");
    EXPECT_EQ(osk::GetArgValue("EXECUTABLE", status).value_or(""), "Oskavernim");
    // HWND counts as given although the command text does not contain it.
    EXPECT_EQ(osk::IsArgGiven("HWND"), 1);
}

TEST(Entry, ModeFollowsRunModeAndInterface) {
    struct Case {
        std::vector<const char*> args;
        bool batch;
    };
    // LINE, like -L, stays interactive and turns to batch when FORCED-EXIT is added, while COMMAND
    // means batch by itself.
    const std::vector<Case> cases = {
        {{}, false},
        {{"/RUN-MODE=batch"}, true},
        {{"/RUN-MODE=BATCHES"}, true},  // BATCH abbreviates the value
        {{"/INTERFACE=LINE"}, false},
        {{"-L"}, false},
        {{"/INTERFACE=LINE", "/FORCED-EXIT"}, true},
        {{"/INTERFACE=LINE", "/NOFORCED-EXIT"}, false},
        {{"/INTERFACE=COMMAND"}, true},
        {{"/INTERFACE=WINDOWS"}, false},
    };
    for (const Case& c : cases) {
        // The reset inside startUp matters here: a message window left from an interactive case
        // would break the null check of the batch cases.
        startUp(c.args);
        const std::string label = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(osk::batchMode(), c.batch) << label;
        const win::MainWindow& w = win::mainWindow();
        if (c.batch) {
            EXPECT_EQ(w.title, "Oskavernim: Batch mode");
            EXPECT_EQ(w.rect, (win::Rect{0, 0, 500, 100}));
            EXPECT_TRUE(w.minimised);
            EXPECT_EQ(win::msgWindow(), nullptr) << label;
        } else {
            EXPECT_EQ(w.title, "Oskavernim: System window");
            EXPECT_EQ(w.rect, (win::Rect{0, 768, 100, 1268}));  // just below the desktop
            EXPECT_FALSE(w.minimised);
            ASSERT_NE(win::msgWindow(), nullptr) << label;
        }
    }
}

TEST(Entry, InteractiveRunMakesHiddenMessageAndPrintWindows) {
    startUp({});
    // Stops the test here if the windows are missing, because both pointers are dereferenced next.
    ASSERT_EQ(win::registeredTextWins(), 2);
    const win::TextWinRec& msg = *win::msgWindow();
    const win::TextWinRec& print = *win::printWindow();
    EXPECT_EQ(msg.title, "Oskavernim      Message");
    EXPECT_EQ(msg.iconName, "MSGWIN");
    EXPECT_EQ(msg.rows, 8);
    EXPECT_EQ(msg.maxText, 30000);
    EXPECT_EQ(msg.cutWhenFull, 1);
    EXPECT_EQ(msg.buttonCount(), 0);
    EXPECT_EQ(print.title, "Oskavernim      Print");
    EXPECT_EQ(print.cutWhenFull, 0);
    // The positions matter: pressButton takes the same index, counted from 0, so 1 is Stop and 3
    // is Print Selected.
    const std::vector<std::string> labels(print.labels.begin(), print.labels.begin() + 4);
    EXPECT_EQ(labels, (std::vector<std::string>{" Clear ", " Stop ", " Print All ", " Print Selected "}));
    EXPECT_EQ(print.tooltips[1], "Stop adding text to window");
    EXPECT_EQ(print.buttonIds[3], 1003);
    // Both windows exist after the start but stay hidden; the message window shows itself with its
    // first text.
    EXPECT_FALSE(msg.visible);
    EXPECT_FALSE(print.visible);
    // Stacked from the bottom of the desktop: the message window, the print window above it.
    EXPECT_EQ(msg.windowRect.bottom, 768);
    EXPECT_LE(print.windowRect.bottom, msg.windowRect.top);
    EXPECT_GE(print.windowRect.top, 0);
}

TEST(Entry, MessageWindowEchoesToStandardOutputAndKeepsAtMost30000Characters) {
    startUp({});
    win::TextWinRec& msg = *win::msgWindow();
    testing::internal::CaptureStdout();
    // Lines of 98 characters and CR LF: 300 of them fill the window exactly.
    auto lineText = [](int i) {
        // Adding 1000 gives line i a four-digit number, so nine characters are enough to tell
        // which line comes first after the cut.
        std::string s = "LINE " + std::to_string(1000 + i);
        s.resize(98, '.');
        return s;
    };
    // The three trailing blanks must vanish, otherwise the line would exceed its 98 characters.
    osk::MsgWindowText(lineText(1) + "   ");
    EXPECT_EQ(msg.editText, lineText(1) + "\r\n");  // the first text replaces the empty one
    EXPECT_TRUE(msg.visible);
    for (int i = 2; i <= 300; ++i) osk::MsgWindowText(lineText(i));
    EXPECT_EQ(msg.editText.size(), 30000u);
    // The 301st: the text up to the first line feed at or after the middle (15000) goes.
    osk::MsgWindowText(lineText(301));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(msg.editText.size(), 15000u);
    EXPECT_EQ(msg.editText.substr(0, 9), "LINE 1152");
    EXPECT_EQ(out.substr(0, 99), lineText(1) + "\n");
    // The echo ends lines with a line feed alone, 99 characters in all, and the cut in the window
    // takes nothing from it.
    EXPECT_EQ(out.size(), 301u * 99u);
}

TEST(Entry, ClosedMessageWindowReopensWhereItWas) {
    startUp({});
    win::TextWinRec& msg = *win::msgWindow();
    testing::internal::CaptureStdout();
    osk::MsgWindowText("FIRST");
    win::resizeTextWin(msg, win::Rect{30, 40, 530, 240});
    win::closeTextWin(msg);
    // Closing clears the handle but keeps the record, so msg remains valid and HasMsgWindow still
    // answers 1.
    EXPECT_EQ(msg.hwnd, 0);
    int has = 0;
    osk::HasMsgWindow(has);
    EXPECT_EQ(has, 1);
    osk::MsgWindowText("AGAIN");
    testing::internal::GetCapturedStdout();
    EXPECT_NE(msg.hwnd, 0);
    EXPECT_TRUE(msg.visible);
    // The new window takes the last rectangle, not the starting one, and the text from before the
    // closing is gone.
    EXPECT_EQ(msg.windowRect, (win::Rect{30, 40, 530, 240}));
    EXPECT_EQ(msg.editText, "AGAIN\r\n");
}

TEST(Entry, PrintWindowButtons) {
    startUp({});
    win::TextWinRec& print = *win::printWindow();
    win::AppendTextWin(print, "A\nBC\n");
    win::AppendTextWin(print, "");  // an empty text leaves the window's text alone
    EXPECT_EQ(print.editText, "A\r\nBC\r\n");
    win::pressButton(print, 2);  // Print All without a printer: nothing
    EXPECT_TRUE(win::printedDocuments().empty());

    win::setDefaultPrinter("LaserJet,hpdriver,LPT1:");
    win::pressButton(print, 2);
    ASSERT_EQ(win::printedDocuments().size(), 1u);
    EXPECT_EQ(win::printedDocuments()[0].name, "Print");
    // The empty third line comes from the final line break of the text.
    const std::vector<std::vector<std::string>> onePage = {{"A", "BC", ""}};
    EXPECT_EQ(win::printedDocuments()[0].pages, onePage);

    print.editText = "xabcx";
    print.selStart = print.selEnd = 2;
    win::pressButton(print, 3);  // nothing selected
    EXPECT_EQ(win::printedDocuments().size(), 1u);
    // The selection end is exclusive: 1 to 4 in "xabcx" is "abc". Equal ends, as above, mean no
    // selection and print nothing.
    print.selStart = 1;
    print.selEnd = 4;
    win::pressButton(print, 3);
    ASSERT_EQ(win::printedDocuments().size(), 2u);
    EXPECT_EQ(win::printedDocuments()[1].pages, (std::vector<std::vector<std::string>>{{"abc"}}));

    win::pressButton(print, 1);
    EXPECT_TRUE(win::printStopFlag());
    win::pressButton(print, 0);
    EXPECT_EQ(print.editText, "");
}

TEST(Entry, MessageBoxesGoToStandardErrorWithTheirCaption) {
    struct Case {
        int kind;
        std::string text;
        std::string expected;
    };
    // The kind picks the caption, and 7 has none. Trailing blanks, tabs and null characters are
    // cut. The explicit length 24 covers 19 characters of text, three blanks and two nulls, which
    // a plain literal conversion would lose.
    const std::vector<Case> cases = {
        {100, "Run started", "Information: Run started\n"},
        {101, "Check it", "Warning: Check it\n"},
        {102, std::string("Error opening X.MLG   \0\0", 24), "Error: Error opening X.MLG\n"},
        {110, "Help text\t ", "Help: Help text\n"},
        {7, "Zudadar: Could not register main window", "Zudadar: Could not register main window\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        osk::ShowMsgBox(c.kind, c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
}

class EntryRunTest : public TempDirTest {};

// Global because the main program takes no arguments and returns nothing, so it has no other way
// to report that it ran.
bool mainProgramRan = false;
void emptyMainProgram() { mainProgramRan = true; }

TEST_F(EntryRunTest, WinMainRunsTheMainProgramThenStopsWithCodeZero) {
    mainProgramRan = false;
    const char* argv[] = {"oskavernim", "/RUN-MODE=BATCH"};
    try {
        osk::WinMain(2, argv, emptyMainProgram);
        // Reaching this line is a failure: even a main program that ends normally must leave
        // WinMain through ProgramStop.
        FAIL() << "WinMain returned";
    } catch (const osk::ProgramStop& stop) {
        EXPECT_EQ(stop.exitCode, 0);
    }
    EXPECT_TRUE(mainProgramRan);
    EXPECT_TRUE(osk::batchMode());
}

std::string stopFile;
void mainProgramThatStops() {
    rf::OpenSpec spec;
    spec.name = stopFile;
    spec.status = rf::OpenStatus::Unknown;
    rf::open(12, spec);
    rf::writeLine(12, "BUFFERED LINE");
    // Unit 12 is still open at this point, so closing it is left to the program stop.
    osk::PRGEND(3);
}

TEST_F(EntryRunTest, ProgramStopClosesEveryUnitAndCarriesItsCode) {
    stopFile = path("stop.txt");
    const char* argv[] = {"oskavernim"};
    // Without a batch argument this run is interactive, so its standard output is captured to keep
    // it out of the test report.
    testing::internal::CaptureStdout();
    try {
        osk::WinMain(1, argv, mainProgramThatStops);
        FAIL() << "WinMain returned";
    } catch (const osk::ProgramStop& stop) {
        EXPECT_EQ(stop.exitCode, 3);
    }
    testing::internal::GetCapturedStdout();
    // Both halves count: the unit is closed, and the line written before the stop has reached the
    // file.
    EXPECT_FALSE(rf::inquire(12).opened);
    EXPECT_EQ(linesOf("stop.txt"), std::vector<std::string>{"BUFFERED LINE"});
}

// The built program ends through the program stop: a missing input file is an early
// stop of the main program (exit code 3), and the message log it wrote is complete.
TEST_F(EntryRunTest, BuiltProgramEndsThroughTheProgramStop) {
    const std::string exe = std::string(OSK_BINARY_DIR) + "/oskavernim";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "the program is not built";
    // Changing to the temporary directory makes job.inp a missing file and puts the log where
    // bytesOf looks. The quotes keep paths with blanks whole.
    const std::string command = "cd '" + dir_.string() + "' && '" + exe + "' /RUN-MODE=BATCH job.inp >/dev/null 2>&1";
    const int rc = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so this must hold first.
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 3);
    EXPECT_NE(bytesOf("OSKAVERNIM.MLG").find("Program id   : "), std::string::npos);
}

}  // namespace
