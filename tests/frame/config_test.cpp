// Configuration reading, ini home directory, IDENTS, settings store and named
// message buffer.
#include "frame/config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/progstart.h"
#include "fake_queries.h"
#include "tempdir_fixture.h"
#include "platform/common.h"
#include "platform/recfile.h"
#include "platform/sysquery.h"

namespace osk {
namespace {

namespace fs = std::filesystem;

using fakequeries::FakeQueries;

// A fresh temporary working directory with XDG_CONFIG_HOME inside it.
class ConfigTest : public tempdirtest::TempDirTest {
protected:
    // The base class runs first because dir_ is used right after it. The old working directory is
    // saved before the change, and from then on relative names such as config.dbg or extra.cfg
    // land in the temporary directory.
    void SetUp() override {
        TempDirTest::SetUp();
        old_ = fs::current_path();
        fs::current_path(dir_);
        fs::create_directories(dir_ / "xdg");
        queries_.vars["XDG_CONFIG_HOME"] = (dir_ / "xdg").string();
        // Installs a pointer to a member of this fixture, so it must be withdrawn before the
        // fixture object ends.
        sys::setQueries(&queries_);
    }
    // Undoes SetUp in reverse order: the pointer to queries_ is dropped first, and the temporary
    // directory is left before the base class finishes with it.
    void TearDown() override {
        sys::setQueries(nullptr);
        fs::current_path(old_);
        TempDirTest::TearDown();
    }

    // absolute() gives a bare name such as extra.cfg a real parent directory to create. The
    // unnamed stream closes at the end of its statement, so the text is on disk before the code
    // under test opens the file. A second call on the same path replaces the old content.
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(fs::absolute(path).parent_path());
        std::ofstream(path) << text;
    }
    // Makes <dir>/home the home directory through vormalik.ini.
    std::string useHome() {
        // The home directory itself is not created here; it appears once a test writes a file
        // below it. The returned path has no trailing slash, so callers append "/etc/...".
        write(dir_ / "xdg" / "vormalik.ini", "[General]\nVORMALIK_HOME=" + (dir_ / "home").string() + "\n");
        return (dir_ / "home").string();
    }
    // Copies the configuration table in stored order. LINE counts from 1, and str() leaves out the
    // blank padding, so a test can compare with plain literals.
    std::vector<std::string> storedLines() {
        std::vector<std::string> v;
        for (int i = 1; i <= CFGLIN.NLINE; ++i) v.push_back(CFGLIN.LINE(i).str());
        return v;
    }
    // Joins tag and text with a bar. A leading blank belonging to the text stays visible, as in
    // "CFGFIL| Configuration file opened: ...".
    std::vector<std::string> messages() {
        std::vector<std::string> v;
        for (int i = 1; i <= LOGTAB.NENTRY; ++i) v.push_back(LOGTAB.TAG(i).str() + "|" + LOGTAB.TEXT(i).str());
        return v;
    }

    fs::path old_;
    FakeQueries queries_;
};

TEST_F(ConfigTest, HomeDirectoryFromIniEntries) {
    FixedText<100> home;
    HOMDIR(home);
    EXPECT_TRUE(home.isBlank());

    // The entry under [Other] must not be taken although its key fits. Section and key match
    // without regard to case, and the blanks around the key and the value are dropped, giving
    // "/srv/t/".
    write(dir_ / "xdg" / "trelm.ini", "; family settings\n[Other]\nTRELM_HOME=/wrong\n[trelm]\n trelm_home = /srv/t/ \n");
    HOMDIR(home);
    EXPECT_EQ(home.str(), "/srv/t/");

    // VORMALIK_HOME wins; a value "notfound" counts as no entry.
    write(dir_ / "xdg" / "vormalik.ini", "[General]\nVORMALIK_HOME=notfound\n");
    // trelm.ini is still on disk from the step above, so its value is what remains once "notfound"
    // is passed over.
    HOMDIR(home);
    EXPECT_EQ(home.str(), "/srv/t/");
    write(dir_ / "xdg" / "vormalik.ini", "[General]\nVORMALIK_HOME=\"/srv/v\"\n");
    HOMDIR(home);
    EXPECT_EQ(home.str(), "/srv/v");

    // The arguments carry trailing blanks that must not count in the match. The value "/srv/v" is
    // cut to the four characters of the result, giving "/srv".
    FixedText<4> shortText;
    INITXT("General  ", "VORMALIK_HOME ", "vormalik.ini  ", shortText);
    EXPECT_EQ(shortText.view(), "/srv");
    // shortText still holds "/srv" here, so a blank result shows that a failed lookup clears it.
    INITXT("General", "NO_SUCH_KEY", "vormalik.ini", shortText);
    EXPECT_TRUE(shortText.isBlank());
}

TEST_F(ConfigTest, IniFilesFallBackToHomeConfig) {
    // With this variable gone, the ini files are looked for in $HOME/.config.
    queries_.vars.erase("XDG_CONFIG_HOME");
    queries_.vars["HOME"] = dir_.string();
    write(dir_ / ".config" / "trelm.ini", "[Trelm]\nTRELM_HOME=/from/home\n");
    FixedText<40> home;
    HOMDIR(home);
    EXPECT_EQ(home.str(), "/from/home");
}

TEST_F(ConfigTest, CandidatesTriedInOrder) {
    // No file at all: the failures after the first candidate are noted.
    int status = 0;
    // Needs a machine with no configuration under the default home. The status is then the negated
    // file error code, not the code itself.
    RDCFG(kConfigUnit, "OSKAVERNIM", status);
    EXPECT_EQ(status, -rf::kFileNotFound);
    EXPECT_EQ(CFGLIN.NLINE, 0);
    const std::string fallback(kDefaultHome);
    // The same path is expected twice: with no ini entry, both noted attempts lead to s80cnfg
    // under the default home.
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "CFGFIL| Configuration file failed: " + fallback + "/etc/s80cnfg",
                              "CFGFIL| Configuration file failed: " + fallback + "/etc/s80cnfg",
                          }));

    // The second candidate (no extension) of the ini home.
    resetRunState();
    std::string home = useHome();
    write(home + "/etc/s80cnfg", "  SECOND\n");
    RDCFG(kConfigUnit, "OSKAVERNIM", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(storedLines(), std::vector<std::string>{"SECOND"});
    // One message is expected, because the miss on the first candidate, lconfig.cfg, goes
    // unrecorded.
    EXPECT_EQ(messages(), std::vector<std::string>{"CFGFIL| Configuration file opened: " + home + "/etc/s80cnfg"});

    // The first candidate wins over the second.
    resetRunState();
    // s80cnfg from the step above is still there, so both candidates exist and the order decides.
    write(home + "/etc/lconfig.cfg", "  FIRST\n");
    RDCFG(kConfigUnit, "OSKAVERNIM", status);
    EXPECT_EQ(storedLines(), std::vector<std::string>{"FIRST"});
}

TEST_F(ConfigTest, CommentsContinuationsAndMsizeFilter) {
    std::string home = useHome();
    // The first two columns are dropped, whatever they hold, and a blank in the third marks a
    // continuation. MSIZE-OTHER goes together with HOSTA and HOSTB. Plain MSIZE stays, as do
    // MSIZE-OSKAVERNIM and that name followed by a hyphen, but MSIZE-OSKAVERNIMX is another
    // program's name and goes. Of 13 records 7 remain.
    write(home + "/etc/lconfig.cfg",
          ". a comment record\n"
          "  INSTALLATION A-SITE B-SITE\n"
          "   C-SITE\n"
          "  MSIZE-OTHER 900\n"
          "   HOSTA=1\n"
          ". comments do not end a dropped line's continuations\n"
          "   HOSTB=2\n"
          "  MSIZE 500\n"
          "  MSIZE-OSKAVERNIM 700\n"
          "  MSIZE-OSKAVERNIM-BUF 800\n"
          "   HOSTC=3\n"
          "  MSIZE-OSKAVERNIMX 1\n"
          "xxLETTER-CASE\tUPPER\n");
    int status = 0;
    RDCFG(kConfigUnit, "OSKAVERNIM", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(storedLines(), (std::vector<std::string>{
                                 "INSTALLATION A-SITE B-SITE",
                                 " C-SITE",
                                 "MSIZE 500",
                                 "MSIZE-OSKAVERNIM 700",
                                 "MSIZE-OSKAVERNIM-BUF 800",
                                 " HOSTC=3",
                                 "LETTER-CASE UPPER",  // tab made a blank
                             }));
}

TEST_F(ConfigTest, ReadAllKeepsEveryLineAndPrintDumpsThem) {
    std::string home = useHome();
    write(home + "/etc/lconfig.cfg",
          "  CONFIG-OPTIONS PRINT READALL\n"
          "  MSIZE-OTHER 900\n"
          "   HOSTA=1\n");
    // An earlier dump, to show that PRINT moves it to config.dbg.bak instead of losing it.
    write("config.dbg", "old dump\n");
    int status = 0;
    RDCFG(kConfigUnit, "OSKAVERNIM", status);
    // READALL takes effect for the lines after it, so MSIZE-OTHER and its continuation now stay.
    EXPECT_EQ(storedLines(),
              (std::vector<std::string>{"CONFIG-OPTIONS PRINT READALL", "MSIZE-OTHER 900", " HOSTA=1"}));
    // The dump puts five blanks before a stored line. HOSTA shows six because its own continuation
    // blank is part of the stored text.
    EXPECT_EQ(bytesOf("config.dbg"), " Private directory: " + home + "\n" +
                                      " Config directory : " + home + "/etc/\n" +
                                      " No of lines      :          3\n"
                                      "     CONFIG-OPTIONS PRINT READALL\n"
                                      "     MSIZE-OTHER 900\n"
                                      "      HOSTA=1\n");
    EXPECT_EQ(bytesOf("config.dbg.bak"), "old dump\n");
}

TEST_F(ConfigTest, OptionsSwitchOffAgain) {
    std::string home = useHome();
    // The filter option works from the line where it stands: MSIZE-A is read under READALL and
    // kept, MSIZE-B comes after NOREADALL and is dropped. NOPRINT takes back the earlier PRINT, so
    // no dump appears.
    write(home + "/etc/lconfig.cfg",
          "  CONFIG-OPTIONS READALL PRINT\n"
          "  MSIZE-A 1\n"
          "  CONFIG-OPTIONS NOREADALL NOPRINT\n"
          "  MSIZE-B 2\n");
    int status = 0;
    RDCFG(kConfigUnit, "OSKAVERNIM", status);
    EXPECT_EQ(storedLines(), (std::vector<std::string>{"CONFIG-OPTIONS READALL PRINT", "MSIZE-A 1",
                                                       "CONFIG-OPTIONS NOREADALL NOPRINT"}));
    EXPECT_FALSE(fs::exists("config.dbg"));
}

TEST_F(ConfigTest, IncludesAppendAndNest) {
    std::string home = useHome();
    // The included files are written to the working directory, not beside lconfig.cfg, so include
    // names are resolved from there.
    write(home + "/etc/lconfig.cfg", "  FIRST\n  @extra.cfg\n  @missing.cfg\n  LAST\n");
    write("extra.cfg", "  EXTRA-1\n  @sub/inner.cfg\n");
    write("sub/inner.cfg", "  INNER\n  MSIZE-OTHER 1\n");
    int status = 0;
    RDCFG(kConfigUnit, "OSKAVERNIM", status);
    // An include is not expanded in place: its lines follow the last line of the file that names
    // it, hence LAST before EXTRA-1. The @ lines themselves are stored, a missing include does not
    // stop the reading, and the MSIZE filter also applies inside includes.
    EXPECT_EQ(storedLines(), (std::vector<std::string>{"FIRST", "@extra.cfg", "@missing.cfg", "LAST", "EXTRA-1",
                                                       "@sub/inner.cfg", "INNER"}));
}

TEST_F(ConfigTest, StopsAtTheLineCapacityEvenWithASelfInclude) {
    std::string home = useHome();
    std::string text;
    for (int i = 1; i <= kConfigLineCapacity + 50; ++i) text += "  LINE" + std::to_string(i) + "\n";
    write(home + "/etc/lconfig.cfg", text);
    int status = 0;
    RDCFG(kConfigUnit, "OSKAVERNIM", status);
    EXPECT_EQ(CFGLIN.NLINE, kConfigLineCapacity);
    EXPECT_EQ(CFGLIN.LINE(kConfigLineCapacity).str(), "LINE2000");

    // A file that includes itself fills the table and ends.
    resetRunState();
    // Reading self.cfg stores one line that asks for self.cfg again, so nothing but the full table
    // ends this run.
    write(home + "/etc/lconfig.cfg", "  @self.cfg\n");
    write("self.cfg", "  @self.cfg\n");
    RDCFG(kConfigUnit, "OSKAVERNIM", status);
    EXPECT_EQ(CFGLIN.NLINE, kConfigLineCapacity);
}

// ---------------------------------------------------------------- IDENTS

void setLines(const std::vector<std::string>& lines) {
    CFGLIN.NLINE = 0;
    // The count is raised before it is used because the first line has index 1. Afterwards NLINE
    // equals the number of lines given.
    for (const auto& l : lines) CFGLIN.LINE(++CFGLIN.NLINE) = l;
}

TEST(Idents, ModesOnConfigurationLines) {
    resetRunState();
    // INSTALLATIONS must not answer to the key INSTALLATION, ROOM-2 and ROOM-3 stand on a
    // continuation, and HOST-B: has nothing after its colon.
    setLines({"INSTALLATION A-SITE B-SITE", "INSTALLATIONS X", "LOCAL-ADDRESSES ROOM-1", "  ROOM-2   ROOM-3",
              "HOST:alpha beta", "HOST-B:", "MSIZE 500", "MSIZE-OSKAVERNIM 700"});
    struct Case {
        std::string mode, key;
        int max;
        std::vector<std::string> lines;
        int count;
    };
    // GET returns the words after a whole keyword, GET-TAIL the first word after the colon, and
    // IDENTS the keywords that begin with the key. Slots without a result get a comma. The count
    // stops at max, so INSTALLATION with room for one gives 1 although two words exist. HOST-B
    // counts 1 with an empty tail, while the unknown NONE counts 0.
    const std::vector<Case> cases = {
        {"GET", "INSTALLATION", 3, {"A-SITE", "B-SITE", ","}, 2},
        {"GET", "INSTALLATION  ", 1, {"A-SITE"}, 1},
        {"GET", "LOCAL-ADDRESSES", 5, {"ROOM-1", "ROOM-2", "ROOM-3", ",", ","}, 3},
        {"GET", "INSTALL", 2, {",", ","}, 0},
        {"GET", "MISSING", 1, {","}, 0},
        {"GET-TAIL", "HOST", 2, {"alpha", ","}, 1},
        {"GET-TAIL", "HOST-B", 1, {","}, 1},
        {"GET-TAIL", "NONE", 1, {","}, 0},
        {"IDENTS", "MSIZE", 3, {"MSIZE", "MSIZE-OSKAVERNIM", ","}, 2},
        {"IDENTS", "INSTALLATION", 1, {"INSTALLATION"}, 1},
        {"OTHER", "MSIZE", 1, {","}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + " " + c.key);
        // The slots start as "junk" and the count as -1, so a slot or count that IDENTS fails to
        // set makes the comparison fail.
        std::vector<FixedText<20>> out(static_cast<std::size_t>(c.max), FixedText<20>("junk"));
        int count = -1;
        IDENTS(c.mode, c.key, TextList(std::span<FixedText<20>>(out)), c.max, count);
        std::vector<std::string> got;
        for (const auto& t : out) got.push_back(t.str());
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(count, c.count);
    }
}

TEST(Idents, WordsAreCutToTheLineLength) {
    resetRunState();
    setLines({"KEY ABCDEFGHIJ"});
    FixedText<4> out;
    int count = 0;
    IDENTS("GET", "KEY", TextList(out), 1, count);
    // view() shows the full width, so the ten-letter word is seen to fill all four places.
    EXPECT_EQ(out.view(), "ABCD");
    EXPECT_EQ(count, 1);
}

// ---------------------------------------------------------------- settings store

TEST(SettingsStore, PutGetReplaceAndCapacity) {
    resetRunState();
    FixedText<90> value;
    SETSTO("GET", "OUTNAME", value);
    EXPECT_TRUE(value.isBlank());

    SETSTO("PUT", "OUTNAME", std::string_view("run.mlg"));
    SETSTO("PUT", "OUTNAME  ", std::string_view("NOOPEN"));  // same key, blank-padded
    SETSTO("GET", "OUTNAME", value);
    EXPECT_EQ(value.str(), "NOOPEN");
    SETSTO("DROP", "OUTNAME", value);  // any other operation does nothing
    EXPECT_EQ(value.str(), "NOOPEN");
    // The two PUTs above share one entry, since padding does not make a new key.
    EXPECT_EQ(KVSTOR.NKEY, 1);

    // Starts at 2 because OUTNAME already holds one entry, so the loop fills the store exactly. A
    // new key is then dropped without a sign.
    for (int i = 2; i <= kSettingCapacity; ++i) SETSTO("PUT", "K" + std::to_string(i), std::string_view("v"));
    SETSTO("PUT", "ONE-TOO-MANY", std::string_view("x"));
    SETSTO("GET", "ONE-TOO-MANY", value);
    EXPECT_TRUE(value.isBlank());
    // Replacing needs no free entry, so it still works when the store is full.
    SETSTO("PUT", "OUTNAME", std::string_view("still replaced"));
    FixedText<5> shortValue;
    SETSTO("GET", "OUTNAME", shortValue);
    EXPECT_EQ(shortValue.view(), "still");
}

// ---------------------------------------------------------------- named message buffer

TEST(MessageBuffer, AppendGetClearAndOverflow) {
    resetRunState();
    std::array<FixedText<132>, 3> in = {FixedText<132>("one"), FixedText<132>("two"), FixedText<132>("three")};
    int number = 0, status = 0;
    LOGBUF("APPEND", "A", TextList(std::span<FixedText<132>>(in)), 2, number, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(logbufAppend("B", "bee"), 0);
    // Line "three" is stored after B's entry, so GET has to gather the lines of A across another
    // tag.
    LOGBUF("APPEND", "A", TextList(std::span<FixedText<132>>(in).subspan(2)), 1, number, status);

    std::array<FixedText<20>, 3> out;
    LOGBUF("GET", "A", TextList(std::span<FixedText<20>>(out)), 3, number, status);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out[2].str(), "three");
    // The buffer holds four lines here. Two are delivered, and -1 reports that others did not fit.
    LOGBUF("GET", "", TextList(std::span<FixedText<20>>(out)), 2, number, status);  // all tags, too little room
    EXPECT_EQ(number, 2);
    EXPECT_EQ(status, -1);

    // Removes entries 1, 2 and 4, after which the line of B must have moved up to entry 1.
    LOGBUF("CLEAR", "A", TextList(std::span<FixedText<20>>(out)), 0, number, status);
    ASSERT_EQ(LOGTAB.NENTRY, 1);
    EXPECT_EQ(LOGTAB.TEXT(1).str(), "bee");
    LOGBUF("CLEAR", " ", TextList(std::span<FixedText<20>>(out)), 0, number, status);
    EXPECT_EQ(LOGTAB.NENTRY, 0);

    // Leaves one free entry for three lines: "one" is stored, the other two are lost, and the
    // status tells the caller.
    for (int i = 1; i <= kLogTableCapacity - 1; ++i) logbufAppend("F", "x");
    LOGBUF("APPEND", "F", TextList(std::span<FixedText<132>>(in)), 3, number, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(LOGTAB.NENTRY, kLogTableCapacity);
    EXPECT_EQ(LOGTAB.TEXT(kLogTableCapacity).str(), "one");
}

TEST_F(ConfigTest, PrintWritesTheTaggedLinesOnTheMessageLog) {
    int start = 62, log = 63;
    PRUNIT(1, start, log);
    ASSERT_EQ(openFile(log, "run.mlg"), 0);
    logbufAppend("CFGFIL", " Configuration file opened: x");
    logbufAppend("OTHER", "not this");
    logbufAppend("CFGFIL", "second   ");
    FixedText<8> none;
    int number = 0, status = 0;
    // PRINT returns no lines, so a dummy list and a count of 0 are enough. The log must be open
    // beforehand.
    LOGBUF("PRINT", "CFGFIL", TextList(none), 0, number, status);
    EXPECT_EQ(status, 0);
    // The tag is not written. The leading blank stays, the trailing ones go, and the order of
    // appending is kept.
    EXPECT_EQ(bytesOf("run.mlg"), " Configuration file opened: x\nsecond\n");
}

}  // namespace
}  // namespace osk
