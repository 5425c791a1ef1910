// Parameters by name, the memory-size lookup, the message file, the print routine,
// the hashing-table check and the probe driver.
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "frame/config.h"
#include "frame/progstart.h"
#include "storage/dhs.h"
#include "storage/memsize.h"
#include "storage/msglog.h"
#include "storage/poollinks.h"
#include "storage_fixture.h"

using namespace osk;
using storagetest::StorageTest;

// ---------------------------------------------------------------- parameters by name

TEST_F(StorageTest, ParametersByName) {
    // An op of 1 sets the parameter and 2 gets it. Any other op, such as the 3 in the last row, is
    // reported and must leave the parameter as it was.
    struct Case {
        const char* name;
        int value, op;
        int expectValue;  // value got back, or the parameter's value after a set
        const char* line;  // the line printed, "" when none
    };
    // The rows run in order on one state, so moving one can break another. LZERO is read as 1, set
    // to 2 but stored as 1, then set to 0; the last row finds the 512 that an earlier NWR row
    // stored. NMDF refuses the set and stays 0. In the LENEXT row 134217728 numbers of 8 bytes
    // make 2^30 bytes, hence 1.00 GB.
    const Case cases[] = {
        {"IPSWXX", 5, 1, 0, ""},
        {"NMDF", 3, 1, 0, "Not allowed to change parameter: NMDF"},
        {"LZERO", 0, 2, 1, ""},
        {"LZERO", 2, 1, 1, ""},
        {"LZERO", 0, 1, 0, "     Files Not cleared: LZERO  ="},
        {"LENEXT", 134217728, 1, 134217728, "     Extended buffer:   LENEXT =   134217728 Numbers    1.00 GB"},
        {"NWR", 512, 1, 512, "     Buffer size:       NWR    =       512"},
        {"DIRTRA", -1, 1, -1, "     Direct transfer:   IDRTRA =        -1"},
        {"IPSWMD", -1, 1, -1, ""},
        {"NSPI", 2, 1, 2, ""},
        {"NCDA", 0, 2, 0, ""},
        {"BOGUS", 0, 2, 0, "Parameter name not recognized :BOGUS"},
        {"NWR", 0, 3, 512, "Option value not recognized :     3"},
    };
    for (const Case& c : cases) {
        int v = c.value;
        IDHS00(c.name, v, c.op);
        int after = 0;
        if (c.op == 2) {
            after = v;
        } else {
            // After a set or a bad op the value is fetched by a second call. It must print nothing
            // itself for the rows with an empty line to pass.
            IDHS00(c.name, after, 2);
        }
        EXPECT_EQ(after, c.expectValue) << c.name;
        // Taken once per row: the rows that expect silence rely on printed() handing over just the
        // lines written since it was last called.
        const auto lines = printed();
        if (c.line[0] == '\0') {
            EXPECT_TRUE(lines.empty()) << c.name << ": " << (lines.empty() ? "" : lines[0]);
        } else {
            ASSERT_FALSE(lines.empty()) << c.name;
            // A prefix match, so a row may leave off the end of its line, as the LZERO one does
            // after the equals sign.
            EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
        }
    }
    EXPECT_EQ(DHSCTL.IPSWMD, -1);
    EXPECT_EQ(DHSWRD.NSPI, 2);
    EXPECT_FALSE(DHSPAR.LZERO);
}

TEST_F(StorageTest, PrintUnitChangePrintsOnTheNewUnit) {
    rf::OpenSpec spec;
    const std::string p = path("nine.txt");
    spec.name = p;
    spec.status = rf::OpenStatus::Unknown;
    ASSERT_EQ(rf::open(9, spec), 0);
    int v = 9;
    IDHS00("IW      ", v, 1);
    // Closed before the file is read back, so that buffered output has reached it.
    rf::close(9);
    EXPECT_EQ(bytesOf("nine.txt"), "     Print unit:        IW     =         9\n");
    // Back on the usual unit, nothing may have arrived there: the change is announced on the new
    // unit alone.
    DHSCTL.IW = storagetest::kPrintUnit;
    EXPECT_TRUE(printed().empty());
}

TEST_F(StorageTest, TracesOfParametersByName) {
    // The switch is stored straight into its field, not through IDHS00, so the two lines expected
    // below both belong to the one get.
    DHSCTL.IPSWAL = 3;
    int v = 0;
    IDHS00("IZERO", v, 2);
    const auto lines = printed();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Entering IDHS00: CPAR=IZERO IPAR=0 IOP=2");
    EXPECT_EQ(lines[1], "Leaving IDHS00: CPAR=IZERO IPAR=0 IOP=2");
}

// ---------------------------------------------------------------- memory size

TEST_F(StorageTest, MemorySizeFromConfiguration) {
    PRGTYP("PUT", "DUMVO");
    struct Case {
        std::vector<const char*> lines;
        const char* host;
        const char* name;
        long long size;
    };
    // A plain MSIZE gives the general size, and a HOSTA= entry replaces it on that host. A line
    // naming the program, or the program and the block, goes before the plain one; with a blank
    // block name the DHSBUF line does not apply and 500 remains. No line at all, or numbers that
    // cannot be read, give 0.
    const Case cases[] = {
        {{}, "hosta", "DHSBUF", 0},
        {{"MSIZE 500"}, "hosta", "DHSBUF", 500},
        {{"MSIZE 500"}, "hostb", "DHSBUF", 500},
        {{"MSIZE 500 HOSTA=900"}, "HOSTA", "DHSBUF", 900},
        {{"MSIZE 500 HOSTA=900"}, "hostb", "DHSBUF", 500},
        {{"MSIZE 500", "MSIZE-DUMVO-DHSBUF 700"}, "hosta", "DHSBUF", 700},
        {{"MSIZE 500", "MSIZE-DUMVO-DHSBUF 700"}, "hosta", " ", 500},
        {{"MSIZE 500", "MSIZE-DUMVO 300"}, "hosta", "DHSBUF", 300},
        {{"MSIZE X5 HOSTA=abc"}, "HOSTA", "DHSBUF", 0},
    };
    for (const Case& c : cases) {
        // The reset comes before the program name, host and lines are set, because the lines are
        // appended after NLINE and the MSIZE-DUMVO ones need the name in place.
        resetRunState();
        PRGTYP("PUT", "DUMVO");
        queries_.host = c.host;
        for (const char* l : c.lines) CFGLIN.LINE(++CFGLIN.NLINE) = l;
        // Starts at -1 so that an expected 0 shows MSIZ00 stored a result.
        long long size = -1;
        MSIZ00(c.name, size);
        EXPECT_EQ(size, c.size) << (c.lines.empty() ? "" : c.lines[0]) << " " << c.host << " " << c.name;
    }
}

TEST_F(StorageTest, ExtendedBlockLiesAfterTheTable) {
    ASSERT_TRUE(DHSCTL.A.layout(100));
    long long offset = -1;
    // The size is in bytes: 400 bytes are 100 words of 4, which extend the index range 1 to 100 up
    // to 200. Word 201 is therefore the first invalid one, and after the release word 150 is
    // invalid again.
    MALO00(400, offset);
    EXPECT_EQ(offset, 400);  // word 101 lies 400 bytes after word 1
    EXPECT_EQ(DHSCTL.A.extendedFirst(), 101);
    EXPECT_EQ(DHSCTL.A.extendedLast(), 200);
    DHSCTL.A(150) = 42;
    EXPECT_EQ(*DHSCTL.A.ptr(150, 1), 42);
    EXPECT_FALSE(DHSCTL.A.valid(201));
    MFRE00(offset);
    EXPECT_EQ(offset, 0);
    EXPECT_FALSE(DHSCTL.A.valid(150));
    MALO00(1LL << 40, offset);  // more words than an index can carry
    EXPECT_EQ(offset, 0);
}

// ---------------------------------------------------------------- message file and print routine

TEST_F(StorageTest, MessageFileOnlyWithAUnit) {
    // With no message unit set, the text goes to the print unit alone, under a heading line and
    // with one blank put in front.
    CMSG00("     INDU equal 0          0");
    auto lines = printed();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ROUTINE CMSG00 CALLED:");
    EXPECT_EQ(lines[1], "      INDU equal 0          0");
    EXPECT_FALSE(std::filesystem::exists(path("KELDOR.MLG")));

    // With a unit set, CMSG00 dates its record and echoes it unchanged, without the heading.
    // MSGA00 stores its text undated and puts the blank in front only in print. The three records
    // must follow one another, so a later call may not overwrite an earlier one.
    DHSWRD.LUMSG = 33;
    CMSG00("first");
    CMSG00("second");
    MSGA00("third");
    const std::regex dated(R"( (first|second) DATE[ \d]{3}/\d\d-[ \d]{4} TIME[ \d]{3}:\d\d:\d\d)");
    const auto file = [&] {
        std::vector<std::string> l;
        std::ifstream in(path("KELDOR.MLG"));
        for (std::string s; std::getline(in, s);) l.push_back(s);
        return l;
    }();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_TRUE(std::regex_match(file[0], dated)) << file[0];
    EXPECT_EQ(file[0].substr(0, 6), " first");
    EXPECT_TRUE(std::regex_match(file[1], dated)) << file[1];
    EXPECT_EQ(file[2], "third");
    lines = printed();
    ASSERT_EQ(lines.size(), 3u);  // each dated record echoed, then MSGA00's line
    EXPECT_EQ(lines[0], file[0]);
    EXPECT_EQ(lines[2], " third");
}

TEST_F(StorageTest, MessageFileThatCannotBeOpenedIsReported) {
    // A directory that already has the file's name makes the open fail.
    std::filesystem::create_directory(path("KELDOR.MLG"));
    DHSWRD.LUMSG = 33;
    CMSG00("lost");
    const auto lines = printed();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], " *** WARNING ***  \"CMSG00\" WAS NOT ABLE TO OPEN THE MESSAGE FILE \"KELDOR.MLG\".");
}

TEST_F(StorageTest, PrintRoutineCutsAndBlanks) {
    std::string shortLine = "  a line";
    // MSGP00 blanks the caller's string but keeps its length, so the text has to be compared
    // through the printed lines.
    MSGP00(shortLine);
    EXPECT_EQ(shortLine, std::string(8, ' '));
    std::string longLine(140, 'x');
    MSGP00(longLine);
    EXPECT_EQ(longLine, std::string(140, ' '));
    std::string exact(132, 'y');
    MSGP00(exact);
    const auto lines = printed();
    // The short line, five lines of warning, the cut long line, and the line of exactly 132
    // characters, which brings no warning.
    ASSERT_EQ(lines.size(), 1u + 5u + 1u + 1u);
    EXPECT_EQ(lines[0], "  a line");
    EXPECT_EQ(lines[4], " ** WARNING ** From print routine. ");
    EXPECT_EQ(lines[5], " Next line has    140 characters - truncated to  132");
    EXPECT_EQ(lines[6], std::string(131, 'x'));
    EXPECT_EQ(lines[7], std::string(131, 'y'));  // 132 is not announced, still cut to 131
}

// ---------------------------------------------------------------- hashing-table check

namespace {

// A hand-laid table: one MD-file in row 1 (INDX 19) with buffers of 4 words, the
// hashing-table header at 40 with 7 slots, buffers at 52, 61, 70 and 79 (9 words each).
// The file's chain holds the blocks at addresses 0, 4 and 8 in buffers 52, 61, 70;
// buffer 79 is free.
struct HandLaid {
    static constexpr int kIndx = 19;
    // The step of 9 is the 4 data words of NWR plus 5 words of bookkeeping. The first buffer
    // follows the header and the slots: 40 + 5 + 7 = 52.
    static constexpr int kBuf[4] = {52, 61, 70, 79};
    HandLaid() {
        using namespace pool;
        DHSCTL.A.layout(200);
        DHSCTL.NMDF = 1;
        DHSCTL.NWR = 4;
        DHSCTL.NBUF = 4;
        DHSCTL.IXHASH = 40;
        DHSCTL.A(kIndx - 5) = 1;           // block size
        DHSCTL.A(kIndx - 4) = 2147483640;  // largest size
        DHSCTL.A(kIndx) = 12;              // highest word
        // An empty chain is a head that points to itself both ways. Both heads must be in this
        // state before linkTail hangs buffers on them.
        next(kIndx) = prev(kIndx) = kIndx;
        next(40) = prev(40) = 40;
        DHSCTL.A(40) = 0;
        DHSCTL.A(41) = 7;
        for (int i = 0; i < 3; ++i) {
            address(kBuf[i]) = 4 * i;
            // A negative owner marks a clean buffer, one with nothing waiting to be written.
            owner(kBuf[i]) = -kIndx;
            linkTail(kIndx, kBuf[i]);
            // The three blocks fall into different slots, so the table starts without collisions.
            // A change of address or table size moves them and upsets the slot numbers used in the
            // tests below.
            slot(slotOf(kIndx, 4 * i, 7)) = kBuf[i];  // slots 5, 2 and 6
        }
        linkTail(40, kBuf[3]);
    }
};

}  // namespace

TEST_F(StorageTest, HashCheckOfASoundTable) {
    HandLaid t;
    HCHK02();
    EXPECT_EQ(DHSCTL.IERR, 0);
    // The 7 slots must add up: 3 active and 4 unused, with the fourth buffer counted as free.
    const std::vector<std::string> expected = {
        "     Hashing table size     7", "     Active entries         3", "     Previous collision     0",
        "     Collision entries      0", "     Unused entries         4", "     Free Buffers           1",
    };
    EXPECT_EQ(printed(), expected);
}

TEST_F(StorageTest, HashCheckReportsRepairsAndFails) {
    using namespace pool;
    {
        // A wrong active entry is reported, without an error flag.
        HandLaid t;
        // Slot 0 was empty and buffer 52 is still in slot 5 as well. The report gives the slot the
        // buffer belongs to as IC = 5 and the slot being looked at as IH = 0.
        slot(0) = HandLaid::kBuf[0];  // hashes to slot 5
        HCHK02();
        EXPECT_EQ(DHSCTL.IERR, 0);
        const auto lines = printed();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], " ERROR  HCHK02 Hash table entry is wrong.");
        EXPECT_EQ(lines[1], "        IC =       5 is not equal to  IH =       0");
        EXPECT_EQ(lines[2], "        LAD=      52 NRBUF=     -19 IBUF=         0");
    }
    {
        // A slot left at -1 is repaired with the buffer that hashes there.
        resetRunState();
        openPrint();
        HandLaid t;
        // Slot 2 belongs to the block at address 4, held in buffer 61. HCHK02 must find that
        // buffer, put it back in the slot and count one previous collision.
        slot(2) = -1;
        HCHK02();
        EXPECT_EQ(DHSCTL.IERR, 0);
        EXPECT_EQ(slot(2), HandLaid::kBuf[1]);
        EXPECT_TRUE(contains(printed(), "     Previous collision     1"));
    }
    {
        // A chain that loops back on itself.
        resetRunState();
        openPrint();
        HandLaid t;
        // The chain now runs 52, 61, 70, 52 and never gets back to its head at 19, so the check
        // has to notice this itself to come to an end.
        next(HandLaid::kBuf[2]) = HandLaid::kBuf[0];
        HCHK02();
        EXPECT_EQ(DHSCTL.IERR, -204);
        const auto lines = printed();
        EXPECT_TRUE(contains(lines, "CHAIN OF BUFFERS IS LINKED IN LOOP. N:"));
        EXPECT_TRUE(contains(lines, " *** ERROR RETURN FROM HCHK02 ***"));
    }
    {
        // A buffer missing from its slot.
        resetRunState();
        openPrint();
        HandLaid t;
        // Buffer 70 stays in the file's chain, but its slot no longer leads to it.
        slot(6) = 0;
        HCHK02();
        EXPECT_EQ(DHSCTL.IERR, -255);
        EXPECT_TRUE(contains(printed(), " HCHK02 Undetected error in hashing table."));
    }
}

// ---------------------------------------------------------------- the probe driver

namespace {

// Runs the driver on a script and returns its answers, which are the output lines starting with "=
// ", without that mark. Other output is dropped. An empty result also stands for a driver that
// could not be started.
std::vector<std::string> probe(const std::string& script) {
    {
        // The inner block closes the file, so the whole script is on disk before the driver reads
        // it.
        std::ofstream out("probe.in");
        out << script;
    }
    const std::string cmd = OSK_BINARY_DIR "/dhsprobe < probe.in";
    std::vector<std::string> answers;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return answers;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        if (l.rfind("= ", 0) == 0) answers.push_back(l.substr(2));
    }
    pclose(p);
    return answers;
}

}  // namespace

TEST_F(StorageTest, ProbeDriverAnswersEachCommand) {
    // The length 12 is needed because the data start with a zero byte, which would otherwise end
    // the string at once. The bytes are three words with the high byte first, as the get further
    // on shows them.
    writeBytes("model.zek", std::string("\x00\x00\x00\x01KELD\x12\x34\x56\x78", 12));
    const auto a = probe("open " + path("w.dat") + " 1\nput 0 1 2 3\nget 1 5\nclose\nopen " + path("model.zek") +
                         " 6\nget 0 3\nfrobnicate\n");
    // Addresses count from 0: five words asked for at address 1 of a three-word file bring back
    // the two that exist.
    const std::vector<std::string> expected = {
        "0 4 0 -2", "3", "2 00000002 00000003", "0", "0 3 3 2", "3 00000001 4b454c44 12345678",
        "error: unknown command frobnicate",
    };
    EXPECT_EQ(a, expected);
}

TEST_F(StorageTest, ProbeDriverRunsThePool) {
    const auto a = probe(
        "pool 1000000 1024 2\nhchk\nset LASY 1\nwi 1 1 5000 7\nri 1 1 5000 7\nwi 2 5000 1 3\nri 2 1 5000 3\n"
        "ri 1 4990 20 7\nri 1 1 3 7\nwi 1 2147483000 1000 1\nset NMDF 3\nhchk\n");
    // One answer per command. Reading 20 words from 4990 passes the last written word, 5000, so it
    // gives -3 and leaves the pointer; the next read works again. Writing 1000 words from
    // 2147483000 would pass the largest 32-bit integer and gives -4.
    const std::vector<std::string> expected = {
        "968 2909 2955", "0", "0", "5001 0", "5001 0 ok", "5001 0", "5001 0 1", "4990 -3", "4 0 ok", "2147483000 -4",
        "0", "0",
    };
    EXPECT_EQ(a, expected);
}

TEST_F(StorageTest, ProbeDriverRunsTheToolkitSystem) {
    const auto a = probe(
        "dhs\nhchk\nce 10 10\nce 10 40\npk 1 1\npk 1 21\npk 2 21\npk 1 31\na 1 100\na 1 200\na 1 300\nrel 1 1125 200\n"
        "a 1 50\ncw 3 1 1500 9\ncr 3 1 1500 9\nca 7 100\nca 7 100\ncr 3 1501 1 9\nflush 1\npk 1 5\nhchk\n");
    // The 50 words asked for after the release land at 1125 again, inside the freed 200. Word 5 of
    // file 1 reads 31 after the flush, since areas were allocated but no word beyond 31 was
    // written.
    const std::vector<std::string> expected = {
        "0",        "0",        "31 0",     "3064 0",   "2051 0", "1022 0",     "2043 0",
        "0 0",      "1025 0",   "1125 0",   "1325 0",   "0",      "1125 0",     "1501 0",
        "1501 0 ok", "1 0",     "101 0",    "1501 -3",  "0",      "31 0",       "0",
    };
    EXPECT_EQ(a, expected);
}
