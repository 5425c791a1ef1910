/*
 * Drives the message module through its calls and checks what reaches the line buffer, the output
 * file, the log and the error box. A test starts the module with MESSAG, builds lines with MSGPUT,
 * fills their dollar fields or appends to them, and issues them with MSGUSE. The module's state is
 * global and lives in MSGCOM between calls, so the fixture resets the run state and reopens both
 * units before each of its tests. Misuse arrives as a ProgramStop exception that carries the exit
 * code. Files are read after the calls under test, because linesOf closes the units.
 */
#include "frame/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/progstart.h"
#include "tempdir_fixture.h"
#include "platform/window.h"

namespace {

using tempdirtest::TempDirTest;

constexpr int kOut = 69;
// Has to be the unit that SetUp hands to PRUNIT, since the tests look for the module's notices in
// the file opened on it.
constexpr int kLog = 63;

class MessageTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // PRUNIT can also hand the pair back through these arguments (mode 2), so it is given
        // variables and not the constants.
        int startUnit = 62, logUnit = kLog;
        osk::PRUNIT(1, startUnit, logUnit);
        ASSERT_EQ(openFile(kLog, "log.mlg"), rf::kOk);
        ASSERT_EQ(openFile(kOut, "out.txt"), rf::kOk);
    }
    // Lines count from 1. The padding is trimmed off, so blanks at the end of a line do not show
    // in a comparison; the bar that closes the G templates keeps theirs visible.
    std::string line(int i) const { return std::string(osk::MSGCOM.LINE(i).trimmed()); }
};

// One fill call. The kind decides which of the three values is used; the others stay at their
// neutral defaults.
struct FillOp {
    enum Kind { Int, Real, Text } kind;
    int i = 0;
    float r = 0.0f;
    std::string t;
};
FillOp I(int v) { return {FillOp::Int, v, 0.0f, {}}; }
FillOp R(float v) { return {FillOp::Real, 0, v, {}}; }
FillOp T(std::string v) { return {FillOp::Text, 0, 0.0f, std::move(v)}; }

// The operations take the fields of the template from left to right, one field each. A field
// without an operation keeps its dollar signs, as $$$.$$ does after 123456 has overflowed the five
// places before it.
struct FillCase {
    const char* templ;
    std::vector<FillOp> ops;
    const char* expected;
};

// Real fields are written as gfortran writes them (Fw.d, 1PEw.d, Gw.d from the float).
TEST_F(MessageTest, FillsFieldsByTheirKind) {
    // The width is the whole length of the field, and the places after the point or letter are the
    // decimals. $$$.$$ is 6 wide with 2 decimals, so 3.14159 becomes two blanks and 3.14. $$E$$$$
    // is 7 wide with 4 decimals, but 1.5000E+00 needs 10 places, hence the stars. 99.96 in $$.$
    // rounds to 100.0, which is 5 places for 4.
    const std::vector<FillCase> cases = {
        {"VALUE $$$$$ AT $$$.$$", {I(42), R(3.14159f)}, "VALUE    42 AT   3.14"},
        {"VALUE $$$$$ AT $$$.$$", {I(123456)}, "VALUE ***** AT $$$.$$"},
        {"N=$$$ M=$$$", {I(-42), I(-420)}, "N=-42 M=***"},
        {"E=$$$$$E$$$$$", {R(12345.678f)}, "E=1.23457E+04"},                // 1PE11.5
        {"E=$$E$$$$", {R(1.5f)}, "E=*******"},                             // 1PE7.4 too narrow
        {"E=$$$$$$$E$$", {R(-0.000123f)}, "E= -1.23E-04"},                  // 1PE10.2
        {"G=$$$$$$G$$$$|", {R(2.5f)}, "G=  2.500    |"},                   // G11.4
        {"G=$$$$$$G$$$$|", {R(12345.0f)}, "G= 0.1234E+05|"},               // tie rounds to even
        {"F=$$.$", {R(99.96f)}, "F=****"},                                 // rounds up past the width
        {"F=.$$", {R(0.5f)}, "F=.50"},                                     // a field may begin with the letter
        {"NAME: $$$$$$ END", {T("ABC")}, "NAME: ABC    END"},
        {"NAME: $$$$$$ END", {T("TOOLONGNAME")}, "NAME: ****** END"},
        {"INT $$$$", {R(1.0f)}, "INT ****"},                               // a real cannot go into "$" only
        {"DONE", {T("X"), I(7)}, "DONE X 7"},                              // no field left: appended
        {"AT", {R(1.5f), R(0.001f)}, "AT 1.5 1.0E-03"},                     // appended in compact form
    };
    for (const FillCase& c : cases) {
        osk::MESSAG(kOut, 5, 2);
        osk::MSGPUT(c.templ);
        for (const FillOp& op : c.ops) {
            if (op.kind == FillOp::Int) osk::MSGINT(op.i);
            if (op.kind == FillOp::Real) osk::MSGREA(op.r);
            if (op.kind == FillOp::Text) osk::MSGTXT(op.t);
        }
        EXPECT_EQ(line(1), c.expected) << c.templ;
    }
}

TEST_F(MessageTest, FieldThatEndsWithALetterStopsTheRun) {
    osk::MESSAG(kOut, 5, 2);
    osk::MSGPUT("X=$$.$$E");
    try {
        // The template is accepted as it stands; the bad field is found only when a value is about
        // to be put into it.
        osk::MSGREA(1.0f);
        FAIL() << "no stop";
    } catch (const osk::ProgramStop& stop) {
        EXPECT_EQ(stop.exitCode, 1);
    }
    // linesOf closes the units first, so the complete log is in the file when it is read.
    const auto log = linesOf("log.mlg");
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0], "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
    EXPECT_EQ(log[1], "      SUBROUTINE: FINDLC");
    EXPECT_EQ(log[2], "      $$ FIELD MAY NOT END WITH . E F G        8");
    EXPECT_EQ(log[3], "      CONTENTS OF MESSAGE BUFFER:");
    EXPECT_EQ(log[4], "      X=$$.$$E");
}

TEST_F(MessageTest, LongTextsAreSplitWithAmpersands) {
    osk::MESSAG(kOut, 5, 2);
    std::string text;
    // The running alphabet makes a cut at the wrong place visible, which a text of equal
    // characters would not.
    for (int i = 0; i < 200; ++i) text.push_back(static_cast<char>('A' + i % 26));
    osk::MSGPUT(text);
    // A line holds 80 characters. The first takes 78 and " &", the middle one "& ", 76 and " &",
    // so 78 + 76 = 154 characters are gone and 46 remain for the third.
    ASSERT_EQ(osk::MSGCOM.NLINE, 3);
    EXPECT_EQ(line(1), text.substr(0, 78) + " &");
    EXPECT_EQ(line(2), "& " + text.substr(78, 76) + " &");
    EXPECT_EQ(line(3), "& " + text.substr(154));  // the last 46 characters
}

TEST_F(MessageTest, FullBufferIsClearedWithANotice) {
    osk::MESSAG(kOut, 5, 2);
    for (int i = 1; i <= 24; ++i) osk::MSGPUT("LINE " + std::to_string(i));
    osk::MSGPUT("LINE 25");
    EXPECT_EQ(osk::MSGCOM.NLINE, 1);
    EXPECT_EQ(line(1), "LINE 25");
    const auto log = linesOf("log.mlg");
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2], "      CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24");
    EXPECT_EQ(log[4], "      LINE 1");
}

TEST_F(MessageTest, AppendWrapsAtTheLastBlankBeforeTheLimit) {
    osk::MESSAG(kOut, 5, 2);  // limit 78 - 5 = 73
    const std::string sixty(60, 'X');
    osk::MSGPUT(sixty);
    // Starts at 62; "ONE TWO THREE FOUR" would end at 79.  Column 73 holds the E of
    // THREE, so the line takes "ONE TWO" and THREE FOUR goes on.
    osk::MSGAPP(1, "ONE TWO THREE FOUR");
    // THREE would stand in columns 70 to 74 and cross the limit, so the cut falls on the blank in
    // column 69. That blank is dropped and not carried to the new line.
    EXPECT_EQ(line(1), sixty + " ONE TWO");
    EXPECT_EQ(line(2), "THREE FOUR");
    // No blank before the limit: nothing on the line, all of it on a new one.
    osk::MSGPUT(std::string(70, 'Y'));
    // With one blank between, ABC would take columns 72 to 74 and pass 73, and the added text has
    // no earlier blank to break at.
    osk::MSGAPP(1, "ABC DEF");
    EXPECT_EQ(line(3), std::string(70, 'Y'));
    EXPECT_EQ(line(4), "ABC DEF");
}

TEST_F(MessageTest, IssuedLinesCarryTheSeverityStars) {
    osk::MESSAG(kOut, 5, 4);
    osk::MSGPUT("FIRST LINE");
    osk::MSGPUT("SECOND LINE");
    // Issuing empties the buffer. Only the first line of a message gets stars; the lines after it
    // are indented to the same text column.
    osk::MSGUSE(3);
    osk::MSGUSE(3);  // empty buffer: nothing
    osk::MSGPUT("LEVEL ZERO");
    // A negative level is issued without stars, and the text still keeps its column.
    osk::MSGUSE(-100);
    const auto out = linesOf("out.txt");
    // Each record is a blank and the line: 5 - 3 blanks, 3 stars, a blank, the text.
    const std::vector<std::string> expected = {"   *** FIRST LINE", "       SECOND LINE", "       LEVEL ZERO"};
    EXPECT_EQ(out, expected);
}

TEST_F(MessageTest, SuppressedLevelsAreDroppedUntilSwitchedOn) {
    osk::MESSAG(kOut, 5, 4);
    // Switching off level 2 also silences the levels below it, so of 0 to 3 only level 3 gets
    // through.
    osk::MSGLVL("OFF", 2);
    for (int level : {0, 1, 2, 3}) {
        osk::MSGPUT("AT LEVEL $");
        osk::MSGINT(level);
        // A suppressed message must still be removed from the buffer. Otherwise the lines of
        // levels 0 to 2 would come out together with the one of level 3.
        osk::MSGUSE(level);
    }
    osk::MSGLVL("ON", 2);
    osk::MSGPUT("AFTER");
    osk::MSGUSE(1);
    osk::MSGLVL("ON", 0);  // no matching OFF: reported, the run goes on
    const std::vector<std::string> expected = {"   *** AT LEVEL 3", "     * AFTER"};
    EXPECT_EQ(linesOf("out.txt"), expected);
    const auto log = linesOf("log.mlg");
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[2], "      ILLEGAL \"ON: CALL. LEVEL=        0");
}

TEST_F(MessageTest, ErrorLevelRaisesAnErrorBoxWithTheFirstKeptLine) {
    osk::win::Zudadar("Oskavernim", 0);
    // The message window has to exist before the message is issued, as the checks at the end read
    // its text through msgWindow().
    osk::win::OpenMsgWin("Oskavernim  ", osk::win::mainWindow().hwnd);
    osk::MESSAG(kOut, 5, 4);
    // The first argument is the error level and the second the warning level, which must be lower.
    osk::MSGSEV(3, 1);
    osk::MSGPUT("DISK FULL");
    osk::MSGPUT("SECOND");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The hundred does not count as stars: 103 is shown with three. The box on stderr gets the
    // first line alone, while stdout and the window get both.
    osk::MSGUSE(103);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "Error:   *** DISK FULL\n");
    EXPECT_EQ(out, "  *** DISK FULL\n      SECOND\n");
    // The kept lines are used up by the box, so they cannot turn up again in a later one.
    EXPECT_EQ(osk::MSGCOM.NKEPT, 0);
    EXPECT_NE(osk::win::msgWindow()->editText.find("  *** DISK FULL\r\n      SECOND\r\n"), std::string::npos);
    EXPECT_TRUE(osk::win::msgWindow()->visible);
}

TEST_F(MessageTest, MisuseStopsWithExitCodeOneAndTheWalkBack) {
    osk::MESSAG(kOut, 5, 2);
    osk::MSGPUT("PENDING");
    try {
        osk::MSGLVL("SIDEWAYS", 1);
        FAIL() << "no stop";
    } catch (const osk::ProgramStop& stop) {
        EXPECT_EQ(stop.exitCode, 1);
    }
    // Comparing the whole file fixes the order too: first the notice with the pending lines, then
    // the wind-up, and the walk-back last.
    const std::vector<std::string> expected = {
        "***** ILLEGAL USE OF \"MESSAG\" MODULE *****",
        "      SUBROUTINE: MSGLVL",
        "      ILLEGAL VALUE OF OPTION = SIDEWAYS        1",
        "      CONTENTS OF MESSAGE BUFFER:",
        "      PENDING",
        "",
        " ***** WINDUP DUMMY ROUTINE CALLED",
        "        ",
        "        ",
        " %PROGRAM WALKBACK BY DIDAZA:WALK:",
        " _________________________________",
        "        ",
        " %NOT IMPLEMENTED",
    };
    EXPECT_EQ(linesOf("log.mlg"), expected);
}

TEST_F(MessageTest, NoticesDoNotStop) {
    osk::MESSAG(kOut, 1, 12);  // MSTARU cut to 10, NSTARS raised to 10
    EXPECT_EQ(osk::MSGCOM.MSTARU, 10);
    EXPECT_EQ(osk::MSGCOM.NSTARS, 10);
    osk::MSGSEV(2, 3);  // ignored
    // The refused call changes nothing: IERR is still 4, while the notice quotes the 2 that was
    // passed.
    EXPECT_EQ(osk::MSGCOM.IERR, 4);
    osk::MSGDSU(11);
    EXPECT_EQ(osk::MSGCOM.LSTARU, 10);
    const auto log = linesOf("log.mlg");
    // Each of the four notices takes five records, with its own text in the third, hence the
    // indices 2, 7, 12 and 17.
    ASSERT_EQ(log.size(), 4u * 5u);
    EXPECT_EQ(log[2], "      MSTARU TOO LARGE. MAX VALUE USED:       10");
    EXPECT_EQ(log[7], "      NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:       10");
    EXPECT_EQ(log[12], "      CALL IGNORED: IWAR MUST BE < IERR. IERR:        2");
    EXPECT_EQ(log[17], "      ILLEGAL VALUE OF LSTARU. USING:       10");
}

TEST_F(MessageTest, AppendingBeforeInitialisationStops) {
    // The fixture has reset the run state and MESSAG has not been called, so the module refuses
    // the text and does not buffer it.
    EXPECT_THROW(osk::MSGPUT("TOO EARLY"), osk::ProgramStop);
    const auto log = linesOf("log.mlg");
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[2], "      MESSAG HAS NOT BEEN INITIALISED        1");
}

TEST_F(MessageTest, SystemErrorStopsWithCodeOne) {
    osk::MESSAG(kOut, 5, 2);
    osk::MSGPUT("STATUS WAS -7");
    testing::internal::CaptureStderr();
    try {
        osk::SYSERR("RDTFEM");
        FAIL() << "no stop";
    } catch (const osk::ProgramStop& stop) {
        EXPECT_EQ(stop.exitCode, 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: ***** SYSTEM ERROR IN ROUTINE: RDTFEM *****\n");
    // With the module running, the error line goes to the output unit and the pending buffer
    // follows it as explanation. The log then holds just the wind-up and the walk-back.
    const std::vector<std::string> out = {" ***** SYSTEM ERROR IN ROUTINE: RDTFEM *****", "       STATUS WAS -7", " "};
    EXPECT_EQ(linesOf("out.txt"), out);
    const auto log = linesOf("log.mlg");
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0], " ***** WINDUP DUMMY ROUTINE CALLED");
    EXPECT_EQ(log[3], " %PROGRAM WALKBACK BY DIDAZA:WALK:");
    EXPECT_EQ(osk::MSGCOM.NLINE, 0);
}

TEST_F(MessageTest, SystemErrorWithoutTheModuleStillReachesTheLog) {
    testing::internal::CaptureStderr();
    // Without MESSAG there is no output unit to write to, so the text goes to the log ahead of the
    // wind-up, and it carries no stars.
    EXPECT_THROW(osk::SYSERR("VRDOPEN"), osk::ProgramStop);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error:  SYSTEM ERROR IN ROUTINE: VRDOPEN\n");
    const auto log = linesOf("log.mlg");
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "  SYSTEM ERROR IN ROUTINE: VRDOPEN");
    EXPECT_EQ(log[2], " ***** WINDUP DUMMY ROUTINE CALLED");
}

// The process ends with exit code 1 when the stop reaches the entry.
TEST(MessageDeathTest, SystemErrorEndsTheProcessWithCodeOne) {
    EXPECT_EXIT(
        {
            try {
                // No unit has been opened in this test, so the text has to reach stderr by itself;
                // that is where EXPECT_EXIT looks for it.
                osk::SYSERR("ZEFINI");
            } catch (const osk::ProgramStop& stop) {
                rf::close_all();
                std::exit(stop.exitCode);
            }
        },
        testing::ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: ZEFINI");
}

}  // namespace
