// The binary writer of the viewer files: the words of each block kind, the two
// files of a run, failures and their report at the end of the run.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "frame/files.h"
#include "results/vtflaunch.h"
#include "results_fixture.h"

namespace osk::resultstest {
namespace {

using Words = std::vector<std::int32_t>;

class VtfWriterTest : public ResultsFixture {};

// The words of the file after the header and the internal-string block.
Words blocksOf(const std::string& file) {
    const Words w = words(file);
    return w.size() > 29 ? Words(w.begin() + 29, w.end()) : Words{};
}

TEST_F(VtfWriterTest, HeaderInternalStringAndEmptyNodeBlockWordByWord) {
    const std::string file = path("JOBA.vtf");
    vtfCreate(file + "   ", "8.0       ");
    vtfnodes(7, 0, {}, {});
    vtfClose();
    const Words w = words(file);
    ASSERT_EQ(w.size(), 4u + 4u + 20u + 1u + 7u);
    EXPECT_EQ(Words(w.begin(), w.begin() + 8), (Words{231272, -160871, 251271, 1, 1022, 30001, 8, 80}));
    const std::string bytes = readAll(file);
    EXPECT_EQ(bytes.substr(32, 80), std::string("8.0") + std::string(77, '\0'));  // trailing blanks removed
    EXPECT_EQ(Words(w.begin() + 28, w.end()), (Words{-999, 1001, 7, 16, 0, 1, 0, -999}));
}

TEST_F(VtfWriterTest, ElementBlockSizesFollowTheElementType) {
    // (type, n): B = 40 n for quadrilaterals, 32 n for beams.
    struct Case {
        int type, n, sizeB;
    };
    for (const Case c : {Case{5, 0, 0}, Case{5, 1, 40}, Case{5, 3, 120}, Case{1, 1, 32}, Case{1, 4, 128}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " n " << c.n);
        const std::string file = path("E.vtf");
        std::filesystem::remove(file);
        vtfCreate(file, "x");
        const int p = c.type == 1 ? 2 : 4;
        std::vector<int> ids, nodes, sections;
        for (int i = 1; i <= c.n; ++i) {
            ids.push_back(100 + i);
            sections.push_back(i);
        }
        for (int j = 1; j <= p; ++j)
            for (int i = 1; i <= c.n; ++i) nodes.push_back(10 * i + j);  // node j of element i at i + (j-1) n
        vtfelements(c.type, 3, c.n, 2, ids, nodes, sections, "NAME  ");
        vtfClose();
        const Words b = blocksOf(file);
        ASSERT_EQ(b.size(), static_cast<std::size_t>(4 + 27 + (p + 6) * c.n + 1));
        EXPECT_EQ(Words(b.begin(), b.begin() + 5), (Words{1007, 3, 116, c.sizeB, 2}));
        EXPECT_EQ(Words(b.begin() + 25, b.begin() + 31), (Words{bitsOfReal(-1.0f), bitsOfReal(-1.0f), bitsOfReal(-1.0f), 1, c.n, 1}));
        if (c.n > 0) {
            // The first element: 20, type, 1, section or -1, -1, id, its nodes.
            Words first(b.begin() + 31, b.begin() + 31 + 6 + p);
            Words want = {20, c.type, 1, c.type == 1 ? 1 : -1, -1, 101};
            for (int j = 1; j <= p; ++j) want.push_back(10 + j);
            EXPECT_EQ(first, want);
        }
        EXPECT_EQ(b.back(), -999);
    }
}

TEST_F(VtfWriterTest, RealsAreSinglePrecisionAndTextsTakeEightyBytes) {
    const std::string file = path("R.vtf");
    vtfCreate(file, "x");
    const std::array<double, 3> xyz = {0.1, -2.5, 1.0e6};
    const std::array<int, 1> id = {9};
    vtfnodes(1, 1, id, xyz);
    const std::string long90(90, 'L'), exact80(80, 'E');
    const std::array<int, 1> one = {1}, none = {0};
    const std::array<int, 4> quad = {1, 1, 1, 1};
    vtfelements(5, 2, 1, 1, one, quad, none, long90);
    vtfelements(5, 3, 1, 1, one, quad, none, exact80);
    vtfClose();
    const Words b = blocksOf(file);
    EXPECT_EQ(bitsOf(b[7]), 0x3DCCCCCDu);
    EXPECT_EQ(realOf(b[8]), -2.5f);
    EXPECT_EQ(realOf(b[9]), 1.0e6f);
    const std::string bytes = readAll(file);
    // Text fields of the two element blocks: after the frame words and the node block id.
    const std::size_t first = 29 * 4 + 11 * 4 + 5 * 4;
    EXPECT_EQ(bytes.substr(first, 80), std::string(80, 'L'));
    EXPECT_EQ(bytes.substr(first + 80, 4), std::string("\0\0\x80\xbf", 4));  // -1.0 follows at once
    const std::size_t second = first + 80 + 12 + 12 + (6 + 4) * 4 + 4 + 5 * 4;
    EXPECT_EQ(bytes.substr(second, 80), exact80);
    EXPECT_EQ(decoderCheck(file), 0);
}

TEST_F(VtfWriterTest, ViewTransformationStepsCarryTheirResultIds) {
    const std::string file = path("T.vtf");
    vtfCreate(file, "x");
    const int s = 4, k = 6;
    vtfglviewtrans(1, s, 0, k, 0.0, " ");
    for (int i = 1; i <= s; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Increment Nr.:%04d", i);
        vtfglviewtrans(2, s, i, k, 0.5 * i, name);
    }
    vtfglviewtrans(7, s, 0, k, 0.0, " ");  // any other mode writes nothing
    vtfglviewtrans(3, s, 0, k, 0.0, " ");
    vtfClose();
    const Words b = blocksOf(file);
    ASSERT_EQ(b.size(), static_cast<std::size_t>(4 + 21 + (k + 23) * s + 1));
    EXPECT_EQ(Words(b.begin(), b.begin() + 4), (Words{1027, 1, 92, (k + 23) * s * 4}));
    EXPECT_EQ(b[24], s);
    // Step 3: its number, its text, its time, k and the ids 13 to 18.
    const std::size_t step3 = 25 + 2 * static_cast<std::size_t>(k + 23);
    EXPECT_EQ(b[step3], 3);
    const std::string bytes = readAll(file);
    const std::string text = bytes.substr((29 + step3 + 1) * 4, 80);
    EXPECT_EQ(text.substr(0, text.find('\0')), "Inc. Nr.: 3, Increment Nr.:0003");
    EXPECT_EQ(realOf(b[step3 + 21]), 1.5f);
    EXPECT_EQ(b[step3 + 22], k);
    EXPECT_EQ(Words(b.begin() + static_cast<long>(step3) + 23, b.begin() + static_cast<long>(step3) + 29),
              (Words{13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(b.back(), -999);
    EXPECT_EQ(decoderCheck(file), 0);
}

TEST_F(VtfWriterTest, PlotSeriesGoToTheirOwnFileWithOneEndWord) {
    const std::string results = path("JOBA.vtf"), plot = path("JOBA_PL.vtf");
    vtfCreate(results, "8.0");
    vtfCreatePlotSeries(plot, "8.0");
    vtfplotheader(3, 2, "JOBA_PL.vtf");
    const std::array<double, 4> values = {0.0, 0.5, 10.0, 20.0};  // times, then values
    for (int q = 1; q <= 3; ++q) {
        vtfplotdata(q, values, 2, 3, "JPOSCGX ");
        const std::array<int, 1> id = {q};
        const std::array<double, 3> xyz = {1.0, 2.0, 3.0};
        vtfnodes(q, 1, id, xyz);  // blocks of the results file between the series
    }
    vtfClose();
    const Words p = blocksOf(plot);
    ASSERT_EQ(p.size(), static_cast<std::size_t>(4 + 67 + 3 * (24 + 4) + 1));
    EXPECT_EQ(Words(p.begin(), p.begin() + 4), (Words{1016, 1, 276, (2 + 12) * 3 * 8}));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bitsOf(p[64 + static_cast<std::size_t>(i)]), 0x7F61B1E6u);
    EXPECT_EQ(std::count(p.begin(), p.end(), -999), 1);
    EXPECT_EQ(p.back(), -999);
    const std::string bytes = readAll(plot);
    EXPECT_EQ(bytes.substr(29 * 4 + 16, 21), "Job name: JOBA_PL.vtf");
    EXPECT_EQ(decoderCheck(plot), 0);
    EXPECT_EQ(decoderCheck(results), 0);
    EXPECT_EQ(blocksOf(results).size(), 3u * 11u);  // three node blocks of one node
}

TEST_F(VtfWriterTest, WithoutAFileBlocksFailAndSayWhy) {
    testing::internal::CaptureStderr();
    vtfnodes(1, 0, {}, {});
    vtftransform(4, 1, std::array<double, 12>{});
    vtfglviewgeom(0, {}, "G");
    vtfplotheader(1, 1, "J");
    vtfcrosssection(1, 1.0, 0.1);  // no message of its own
    vtfClose();                    // nothing open: nothing to do
    const std::string file = path("A.vtf");
    vtfCreate(file, "v");
    vtfCreate(path("B.vtf"), "v");  // a second file while one is open
    vtfClose();
    vtfCreate(path("C.vtf"), "v");  // after closing, a new file
    vtfClose();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "Error writing nodes\nError writing transformation matrices\nError writing Glviewgeometry\n"
              "Error writing 2dplotseries\nFile already open!\nError creating VTF file:\n" +
                  path("B.vtf") + "\n");
    EXPECT_FALSE(std::filesystem::exists(path("B.vtf")));
    EXPECT_EQ(words(file).size(), 29u);
    EXPECT_EQ(words(path("C.vtf")).size(), 29u);
}

TEST_F(VtfWriterTest, AnExistingFileIsKeptAndALinkIsNotFollowed) {
    const std::string file = path("K.vtf");
    std::ofstream(file) << "earlier run";
    vtfCreate(file, "v");
    vtfClose();
    EXPECT_EQ(readAll(file + ".bak"), "earlier run");
    EXPECT_EQ(words(file).size(), 29u);

    const std::string target = path("target.txt"), link = path("L.vtf");
    std::ofstream(target) << "not ours";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    testing::internal::CaptureStderr();
    vtfCreate(link, "v");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error creating VTF file:"), std::string::npos);
    EXPECT_EQ(readAll(target), "not ours");
    EXPECT_FALSE(VTFSTA.results.isOpen());
    EXPECT_NE(VTFSTA.results.failure(), 0);
}

// At the end of the run every viewer file that could not be created or written
// completely stands in the run's list of incomplete files with its status and the
// system's error number (the end block reports them); a complete file does not.
TEST_F(VtfWriterTest, IncompleteFilesJoinTheRunsList) {
    struct Case {
        const char* what;
        bool text;
        std::string name;
        int status, systemError;  // 0: complete
    };
    const std::vector<Case> cases = {
        {"binary on a full device", false, "/dev/full", rf::kNoSpace, ENOSPC},
        {"binary in a missing directory", false, path("none/JOBA.vtf"), rf::kFileNotFound, ENOENT},
        {"text on a full device", true, "/dev/full", rf::kNoSpace, ENOSPC},
        {"complete binary file", false, path("OK.vtf"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rf::takeIncompleteFiles();
        JOBCOM.IOPT(opt::FORM) = c.text ? 1 : 0;
        testing::internal::CaptureStderr();
        if (c.text) {
            ASSERT_EQ(rf::open(IOUNIT.LVTF, {.name = c.name, .status = rf::OpenStatus::Old}), rf::kOk);
            rf::writeLine(IOUNIT.LVTF, "*VTF-1.00");
        } else {
            vtfCreate(c.name, "v");
            vtfnodes(1, 0, {}, {});
        }
        VTFEND();
        testing::internal::GetCapturedStderr();
        const std::vector<rf::IncompleteFile> files = rf::takeIncompleteFiles({IOUNIT.LPRINT});
        const auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.name == c.name; });
        if (c.status == 0) {
            EXPECT_EQ(file, files.end());
        } else {
            ASSERT_NE(file, files.end());
            EXPECT_EQ(file->status, c.status);
            EXPECT_EQ(file->systemError, c.systemError);
        }
        rf::close(IOUNIT.LVTF);
    }
    rf::takeIncompleteFiles();
}

}  // namespace
}  // namespace osk::resultstest
