// Member-load marks (the word LOAD of the STRE and NSEn cards) and the load
// projections of deck 5 travel with the model in the restart file: a later launch
// of RESTART 1 with option LDOP writes the marked elements only and puts a projected
// tube's line loads on its structural member, whether the model run had LDOP or
// not.  A restart file without the member-load record reads as a model without
// marks; a damaged one stops the run with the restart file's own message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "deckrun.h"
#include "restart_file.h"

namespace {

namespace fs = std::filesystem;

// The jacket of the FEM import example beside a barge of plates, with a deck-2
// member 50 and a point mass 99 marked LOAD, and two marked tubes of deck 5 of the
// same length (8 m, along Z at x = y = +-7) whose loads go onto the jacket's legs:
// tube 97 proportionally onto the member 301-302 (FEM element 5, 15 m long), tube
// 96 orthogonally onto the member 101-102 (FEM element 1, from Z 0 to 15).
const std::string kCards = R"(NODE,901,6.0,-6.75,0.0
NODE,902,6.0,-6.75,30.0
NODE,903,-6.0,-6.75,0.0
NODE,904,-6.0,-6.75,30.0
NODE,905,7.0,7.0,2.0
NODE,906,7.0,7.0,10.0
NODE,907,-7.0,-7.0,2.0
NODE,908,-7.0,-7.0,10.0
STRE,TUBE,50,301,302,0,1,1,LOAD
NSE1,PMAS,99,302,,,2,25,LOAD
NSE1,TUBE,97,905,906,0,1,1,LOAD,PPLD,301,302
NSE1,TUBE,96,907,908,0,1,1,LOAD,OPLD,101,102
)" R"(NODE,3001,-110.0,-15.0,-8.0
NODE,3002,-110.0,0.0,-8.0
NODE,3003,-95.0,0.0,-8.0
NODE,3004,-95.0,-15.0,-8.0
NODE,3005,-110.0,15.0,-8.0
NODE,3006,-95.0,15.0,-8.0
NODE,3007,-80.0,0.0,-8.0
NODE,3008,-80.0,-15.0,-8.0
NODE,3009,-80.0,15.0,-8.0
NODE,3010,-65.0,0.0,-8.0
NODE,3011,-65.0,-15.0,-8.0
NODE,3012,-65.0,15.0,-8.0
NODE,3013,-50.0,0.0,-8.0
NODE,3014,-50.0,-15.0,-8.0
NODE,3015,-50.0,15.0,-8.0
NODE,3016,-35.0,0.0,-8.0
NODE,3017,-35.0,-15.0,-8.0
NODE,3018,-35.0,15.0,-8.0
NODE,3019,-20.0,0.0,-8.0
NODE,3020,-20.0,-15.0,-8.0
NODE,3021,-20.0,15.0,-8.0
NODE,3022,-5.0,0.0,-8.0
NODE,3023,-5.0,-15.0,-8.0
NODE,3024,-5.0,15.0,-8.0
NODE,3025,10.0,0.0,-8.0
NODE,3026,10.0,-15.0,-8.0
NODE,3027,10.0,15.0,-8.0
NODE,3028,-110.0,-15.0,0.0
NODE,3029,-95.0,-15.0,0.0
NODE,3030,-95.0,0.0,0.0
NODE,3031,-110.0,0.0,0.0
NODE,3032,-95.0,15.0,0.0
NODE,3033,-110.0,15.0,0.0
NODE,3034,-80.0,-15.0,0.0
NODE,3035,-80.0,0.0,0.0
NODE,3036,-80.0,15.0,0.0
NODE,3037,-65.0,-15.0,0.0
NODE,3038,-65.0,0.0,0.0
NODE,3039,-65.0,15.0,0.0
NODE,3040,-50.0,-15.0,0.0
NODE,3041,-50.0,0.0,0.0
NODE,3042,-50.0,15.0,0.0
NODE,3043,-35.0,-15.0,0.0
NODE,3044,-35.0,0.0,0.0
NODE,3045,-35.0,15.0,0.0
NODE,3046,-20.0,-15.0,0.0
NODE,3047,-20.0,0.0,0.0
NODE,3048,-20.0,15.0,0.0
NODE,3049,-5.0,-15.0,0.0
NODE,3050,-5.0,0.0,0.0
NODE,3051,-5.0,15.0,0.0
NODE,3052,10.0,-15.0,0.0
NODE,3053,10.0,0.0,0.0
NODE,3054,10.0,15.0,0.0
NODE,2011,10.0,-6.0,1.0
NODE,2012,-70.0,-6.0,1.0
NODE,2013,10.0,6.0,1.0
NODE,2014,-70.0,6.0,1.0
NODE,2020,-34.805,0.0,-5.0
NSE2,QPPL,2101,3001,3002,3003,3004
NSE2,QPPL,2102,3002,3005,3006,3003
NSE2,QPPL,2103,3004,3003,3007,3008
NSE2,QPPL,2104,3003,3006,3009,3007
NSE2,QPPL,2105,3008,3007,3010,3011
NSE2,QPPL,2106,3007,3009,3012,3010
NSE2,QPPL,2107,3011,3010,3013,3014
NSE2,QPPL,2108,3010,3012,3015,3013
NSE2,QPPL,2109,3014,3013,3016,3017
NSE2,QPPL,2110,3013,3015,3018,3016
NSE2,QPPL,2111,3017,3016,3019,3020
NSE2,QPPL,2112,3016,3018,3021,3019
NSE2,QPPL,2113,3020,3019,3022,3023
NSE2,QPPL,2114,3019,3021,3024,3022
NSE2,QPPL,2115,3023,3022,3025,3026
NSE2,QPPL,2116,3022,3024,3027,3025
NSE2,QPPL,2117,3028,3029,3030,3031
NSE2,QPPL,2118,3031,3030,3032,3033
NSE2,QPPL,2119,3029,3034,3035,3030
NSE2,QPPL,2120,3030,3035,3036,3032
NSE2,QPPL,2121,3034,3037,3038,3035
NSE2,QPPL,2122,3035,3038,3039,3036
NSE2,QPPL,2123,3037,3040,3041,3038
NSE2,QPPL,2124,3038,3041,3042,3039
NSE2,QPPL,2125,3040,3043,3044,3041
NSE2,QPPL,2126,3041,3044,3045,3042
NSE2,QPPL,2127,3043,3046,3047,3044
NSE2,QPPL,2128,3044,3047,3048,3045
NSE2,QPPL,2129,3046,3049,3050,3047
NSE2,QPPL,2130,3047,3050,3051,3048
NSE2,QPPL,2131,3049,3052,3053,3050
NSE2,QPPL,2132,3050,3053,3054,3051
NSE2,QPPL,2133,3001,3004,3029,3028
NSE2,QPPL,2134,3004,3008,3034,3029
NSE2,QPPL,2135,3008,3011,3037,3034
NSE2,QPPL,2136,3011,3014,3040,3037
NSE2,QPPL,2137,3014,3017,3043,3040
NSE2,QPPL,2138,3017,3020,3046,3043
NSE2,QPPL,2139,3020,3023,3049,3046
NSE2,QPPL,2140,3023,3026,3052,3049
NSE2,QPPL,2141,3005,3033,3032,3006
NSE2,QPPL,2142,3006,3032,3036,3009
NSE2,QPPL,2143,3009,3036,3039,3012
NSE2,QPPL,2144,3012,3039,3042,3015
NSE2,QPPL,2145,3015,3042,3045,3018
NSE2,QPPL,2146,3018,3045,3048,3021
NSE2,QPPL,2147,3021,3048,3051,3024
NSE2,QPPL,2148,3024,3051,3054,3027
NSE2,QPPL,2149,3001,3028,3031,3002
NSE2,QPPL,2150,3002,3031,3033,3005
NSE2,QPPL,2151,3026,3025,3053,3052
NSE2,QPPL,2152,3025,3027,3054,3053
NSE2,PMAS,2120,2020,,,90,90
MATE,90,13861344.,0.0
GEOM,PMAS,90,1.528E+09,0.0,0.0,1.349E+10,0.0,1.349E+10
FLPR,120.0,1025.0
BLT1,2011,2012
BLT2,2013,2014
JLT1,901,902
JLT2,903,904
RPN1,2.0,4.0,40.0
WNCH,400000.0,0.3
FRIC,0.03,0.08
POS1,-10.0,0.0,0.0,0.0,0.0,0.0
POS2,0.0,0.0,-0.1443,0.0,3.0,0.0
VEL1,0.0,0.0,0.0,0.0,0.0,0.0
VEL2,0.0,0.0,0.0,0.0,0.0,0.0
RAMS,40000.0
RAXS,-24.0,0.15,2.0,2.0,1.0,1.0,1.0
RAXS,-12.0,0.15,2.0,2.0,1.0,1.0,1.0
RAXS,0.0,0.15,2.0,2.0,1.0,1.0,1.0
RAXS,4.0,0.15,2.0,2.0,1.0,1.0,1.0
RAMS,40000.0
RAXS,-24.0,0.15,2.0,2.0,1.0,1.0,1.0
RAXS,-12.0,0.15,2.0,2.0,1.0,1.0,1.0
RAXS,0.0,0.15,2.0,2.0,1.0,1.0,1.0
RAXS,4.0,0.15,2.0,2.0,1.0,1.0,1.0
TIME,30.0,0.0,0.1,0.0
NOD1,101,102,103,201,202,203,301,302,303,401,402,403
PREV,10
)";

std::string cards(const std::string& title, const std::string& options, bool marks = true) {
    std::string c = kCards;
    if (!marks)
        for (std::size_t at = c.find(",LOAD"); at != std::string::npos; at = c.find(",LOAD", at)) c.replace(at, 5, ",");
    return "TITLE," + title + "\nOPTIONS," + options + ",END\n" + c;
}

const fs::path kConvert = fs::path(OSK_SOURCE_DIR) / "examples" / "convert";

// The conversion script NAME.cnv and its card file; the run's exit code.
int convert(const fs::path& dir, const std::string& name, const std::string& cardText) {
    for (const char* f : {"jacket.FEM", "endcut.inp"}) deckrun::writeFile(dir / f, deckrun::readBytes(kConvert / f));
    deckrun::writeFile(dir / (name + ".cnv"), "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP " + name + ".inp\nJINP jacket.FEM\n"
                                              "EINP endcut.inp\nOINP " + name + ".crd\n");
    deckrun::writeFile(dir / (name + ".crd"), cardText);
    return deckrun::run(dir, {"/INPUT=" + name + ".cnv"}).exitCode;
}

// The model run (its restart file) and the RESTART 1 launch with LDOP that writes
// the load file ld.cn_LDOPT0.FEM.
int model(const fs::path& dir, const std::string& options, bool marks = true) {
    return convert(dir, "mo", cards("MEMBER LOAD MARKS", options, marks));
}
int launch(const fs::path& dir) { return convert(dir, "ld", cards("LOAD FILE", "LDOP,NODL\nRESTART,1")); }

// The load file's records of values: name and values (binary interface-file form:
// one 24-byte record per line, a blank name for a continuation line; the lines of
// the header records and of the model's copy are passed over).
struct Record {
    std::string name;
    std::vector<float> v;
};
std::vector<Record> loadRecords(const fs::path& file) {
    const std::string bytes = deckrun::readBytes(file);
    std::vector<Record> out;
    for (std::size_t p = 0; p + 8 <= bytes.size();) {
        std::int32_t n = 0;
        std::memcpy(&n, bytes.data() + p, 4);
        if (n < 0 || p + 8 + static_cast<std::size_t>(n) > bytes.size()) break;
        if (n != 24) {  // a text line of a header record
            p += static_cast<std::size_t>(n) + 8;
            continue;
        }
        const std::string name = bytes.substr(p + 4, 8);
        float v[4];
        std::memcpy(v, bytes.data() + p + 12, 16);
        if (name != std::string(8, ' ')) out.push_back({name.substr(0, name.find(' ')), {}});
        if (!out.empty()) out.back().v.insert(out.back().v.end(), v, v + 4);
        p += 32;
    }
    return out;
}
std::map<std::string, int> counts(const std::vector<Record>& records) {
    std::map<std::string, int> n;
    for (const Record& r : records) ++n[r.name];
    return n;
}

// The member-load words of the decoded restart file, by element.
std::vector<std::vector<long>> memberLoads(const fs::path& file) {
    const std::string line = restartfile::lineOf(restartfile::decode("model", file), "LOADET");
    std::vector<std::vector<long>> words(1);
    if (line.empty()) return {};
    std::istringstream in(line.substr(7));
    long w = 0;
    while (in >> w) {
        if (words.back().size() == 5) words.emplace_back();
        words.back().push_back(w);
    }
    return words;
}

// The listing's total of the forces of element `number` over its two node lines.
double listedForce(const fs::path& listing, const std::string& number) {
    const std::vector<std::string> lines = deckrun::readLines(listing);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("    " + number + "     TUBE   NODE 1", 0) != 0) continue;
        double f[3] = {0, 0, 0};
        for (std::size_t k = 0; k < 2; ++k) {
            const std::vector<double> v = deckrun::numbers(lines[i + k].substr(lines[i + k].find("NODE") + 7));
            for (int j = 0; j < 3; ++j) f[j] += v.at(static_cast<std::size_t>(j + 1));
        }
        return std::hypot(f[0], f[1], f[2]);
    }
    return -1.0;
}

// The magnitude of a BELOAD1 record's line load over its loaded part: intensities
// linear from values 10-12 to 13-15 over the member's length less values 6 and 7.
double lineForce(const Record& r, double length) {
    const double span = length - r.v[5] - r.v[6];
    double f[3];
    for (int j = 0; j < 3; ++j) f[j] = 0.5 * span * (r.v[9 + j] + r.v[12 + j]);
    return std::hypot(f[0], f[1], f[2]);
}

// The line loads of the two projected tubes: tube 97 proportionally over the
// whole of FEM element 5 (15 m), tube 96 square onto FEM element 1 from Z 2 to 10:
// 2 m from its node 101, 5 m from 102.  Each keeps its tube's total: the listing's
// force on the tube's two nodes (global axes; the file's model axes turn it, its
// length stays).
void expectProjectedLines(const Record& tube97, const Record& tube96, const fs::path& listing) {
    EXPECT_EQ(tube97.v[4], 5.0f);
    EXPECT_FLOAT_EQ(tube97.v[5], 0.0f);
    EXPECT_FLOAT_EQ(tube97.v[6], 0.0f);
    EXPECT_EQ(tube96.v[4], 1.0f);
    EXPECT_NEAR(tube96.v[5], 2.0f, 1e-5);
    EXPECT_NEAR(tube96.v[6], 5.0f, 1e-5);
    const double f97 = listedForce(listing, "97"), f96 = listedForce(listing, "96");
    ASSERT_GT(f97, 1.0e4);
    ASSERT_GT(f96, 1.0e4);
    EXPECT_NEAR(lineForce(tube97, 15.0), f97, 1.0e-5 * f97);
    EXPECT_NEAR(lineForce(tube96, 15.0), f96, 1.0e-5 * f96);
}

const std::string kSelected = "   N.B.RESIDUAL FORCE WILL GENERALLY BE NON-ZERO FOR LOADS ON SELECTED ELEMENTS ONLY";

TEST(MemberLoadMarksDecks, MarksAndProjectionsOfTheModelReachTheLoadFileOfARestart) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 not available";
    deckrun::TempDir dir;
    ASSERT_EQ(model(dir.path(), "LDOP,NODL,DATA"), 0);
    // Elements 1-24 are the FEM members, 25 member 50, 26-29 the FEM's point
    // masses, 30 the point mass 99, 31 and 32 the tubes 97 and 96; nodes 101, 102,
    // 301 and 302 are internal nodes 1, 2, 7 and 8.
    const auto words = memberLoads(dir.path() / "oskavernim.res");
    ASSERT_GE(words.size(), 32u);
    for (std::size_t e = 1; e <= words.size(); ++e) {
        std::vector<long> want(5, 0);
        if (e == 25 || e == 30) want = {1, 0, 0, 0, 0};
        if (e == 31) want = {1, 2, 0, 7, 8};
        if (e == 32) want = {1, 3, 0, 1, 2};
        EXPECT_EQ(words[e - 1], want) << "element " << e;
    }

    ASSERT_EQ(launch(dir.path()), 0);
    const std::vector<Record> records = loadRecords(dir.path() / "ld.cn_LDOPT0.FEM");
    // The marked elements only: the point mass's node load and the two projected
    // tubes' line loads; member 50 has no FEM element, the 24 unmarked members and
    // the FEM's own point masses write nothing.
    const auto n = counts(records);
    EXPECT_EQ(n.count("BELOAD1") ? n.at("BELOAD1") : 0, 2);
    EXPECT_EQ(n.count("BNLOAD") ? n.at("BNLOAD") : 0, 1);
    std::vector<Record> lines;
    for (const Record& r : records)
        if (r.name == "BELOAD1") lines.push_back(r);
    ASSERT_EQ(lines.size(), 2u);
    expectProjectedLines(lines[0], lines[1], dir.path() / "ld.LOG");
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "ld.LOG", kSelected));
}

TEST(MemberLoadMarksDecks, AModelRunWithoutLdopKeepsItsMarksForTheLoadFile) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 not available";
    deckrun::TempDir dir;
    ASSERT_EQ(model(dir.path(), "NODL,DATA"), 0);
    // The marks without the projections, which only a run with LDOP reads.
    const auto words = memberLoads(dir.path() / "oskavernim.res");
    ASSERT_GE(words.size(), 32u);
    for (std::size_t e = 1; e <= words.size(); ++e) {
        const long flag = (e == 25 || e == 30 || e == 31 || e == 32) ? 1 : 0;
        EXPECT_EQ(words[e - 1], (std::vector<long>{flag, 0, 0, 0, 0})) << "element " << e;
    }
    ASSERT_EQ(launch(dir.path()), 0);
    const auto n = counts(loadRecords(dir.path() / "ld.cn_LDOPT0.FEM"));
    // The tubes' loads at their own nodes, the point mass's at its node; no line
    // load of an unmarked member.
    EXPECT_EQ(n.count("BELOAD1"), 0u);
    EXPECT_EQ(n.at("BNLOAD"), 5);
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "ld.LOG", kSelected));
}

// Projections without a single LOAD mark (the model run with LDOP, the marks
// left out): the member-load record is written all the same, for the projections
// are in it, and the RESTART 1 with LDOP puts each projected tube's line load on
// its member as with the marks; with no mark every element is in the load file.
TEST(MemberLoadMarksDecks, ProjectionsWithoutMarksReachTheLoadFileOfARestart) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 not available";
    deckrun::TempDir dir;
    ASSERT_EQ(model(dir.path(), "LDOP,NODL,DATA", false), 0);
    const std::string decoded = restartfile::decode("model", dir.path() / "oskavernim.res");
    EXPECT_EQ(restartfile::lineOf(decoded, "ANYLOD"), "ANYLOD=0");
    const auto words = memberLoads(dir.path() / "oskavernim.res");
    ASSERT_GE(words.size(), 32u);
    EXPECT_EQ(words[30], (std::vector<long>{0, 2, 0, 7, 8}));
    EXPECT_EQ(words[31], (std::vector<long>{0, 3, 0, 1, 2}));

    ASSERT_EQ(launch(dir.path()), 0);
    const std::vector<Record> records = loadRecords(dir.path() / "ld.cn_LDOPT0.FEM");
    std::vector<Record> lines;
    for (const Record& r : records)
        if (r.name == "BELOAD1") lines.push_back(r);
    // The 24 FEM members' own line loads, then the two projected tubes'; without
    // the projections the tubes' loads would stand at their own nodes.
    ASSERT_EQ(lines.size(), 26u);
    expectProjectedLines(lines[24], lines[25], dir.path() / "ld.LOG");
    EXPECT_FALSE(deckrun::hasText(dir.path() / "ld.LOG", "N.B.RESIDUAL FORCE"));
}

// Where the record after record 6 of a restart file starts (its byte count).
std::size_t afterRecord6(const std::string& file) {
    std::size_t p = 0;
    for (int record = 1; record <= 6 && p + 4 <= file.size(); ++record) {
        std::int32_t n = 0;
        std::memcpy(&n, file.data() + p, 4);
        p += static_cast<std::size_t>(n) + 8;
    }
    return p;
}

// The restart file less its member-load record: the form earlier programs wrote.
std::string withoutMemberLoads(const std::string& file) {
    const std::size_t p = afterRecord6(file);
    std::int32_t n = 0;
    std::memcpy(&n, file.data() + p, 4);
    return file.substr(0, p) + file.substr(p + static_cast<std::size_t>(n) + 8);
}

TEST(MemberLoadMarksDecks, AFileWithoutMemberLoadsIsWrittenAsBeforeAndReadsAsAModelWithoutMarks) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 not available";
    // A model without marks or projections writes records 1-6 only.
    deckrun::TempDir plain;
    ASSERT_EQ(model(plain.path(), "NODL,DATA", false), 0);
    EXPECT_EQ(restartfile::decode("sizes", plain.path() / "oskavernim.res").size() > 0, true);
    EXPECT_EQ(restartfile::lineOf(restartfile::decode("model", plain.path() / "oskavernim.res"), "LOADET"), "");
    const std::string plainFile = deckrun::readBytes(plain.path() / "oskavernim.res");

    // The marked model's file less its member-load record is that file (but for the
    // date and time of record 2), and a restart reads it as a model without marks:
    // every FEM member's line load, no note of selected elements.
    deckrun::TempDir dir;
    ASSERT_EQ(model(dir.path(), "NODL,DATA"), 0);
    const std::string old = withoutMemberLoads(deckrun::readBytes(dir.path() / "oskavernim.res"));
    EXPECT_EQ(restartfile::withoutRecord2(old), restartfile::withoutRecord2(plainFile));
    deckrun::writeFile(dir.path() / "oskavernim.res", old);
    ASSERT_EQ(launch(dir.path()), 0);
    const auto n = counts(loadRecords(dir.path() / "ld.cn_LDOPT0.FEM"));
    EXPECT_EQ(n.at("BELOAD1"), 24);
    EXPECT_FALSE(deckrun::hasText(dir.path() / "ld.LOG", "N.B.RESIDUAL FORCE"));
}

TEST(MemberLoadMarksDecks, ADamagedMemberLoadRecordStopsTheRunWithTheRestartMessage) {
    deckrun::TempDir dir;
    ASSERT_EQ(model(dir.path(), "LDOP,NODL,DATA"), 0);
    const std::string good = deckrun::readBytes(dir.path() / "oskavernim.res");
    // Where the member-load record's items stand: after records 1-6, its count, the
    // word, then the element count, ANYLOD and the words of element e at
    // 20 + 20 (e - 1).
    const std::size_t at = afterRecord6(good);
    ASSERT_EQ(good.substr(at + 4, 8), "LOADET  ");
    const std::size_t count = at + 12, anylod = at + 16, words = at + 20;
    struct Patch {
        const char* what;
        std::size_t offset;
        std::int32_t value;
    };
    const Patch patches[] = {
        {"an element count above the model's", count, 86},
        {"a negative element count", count, -1},
        {"an element count beyond every capacity", count, 0x7fffffff},
        {"ANYLOD 2", anylod, 2},
        {"a load flag 2", words + 20 * 24, 2},
        {"a projection kind 4", words + 20 * 30 + 4, 4},
        {"a support kind -1", words + 20 * 30 + 8, -1},
        {"a member node beyond the nodes", words + 20 * 30 + 12, 80},
        // The projections of tubes 97 (PPLD onto nodes 7 and 8) and 96 (OPLD onto
        // nodes 1 and 2) with a member node 0, which no card gives: read as good,
        // the tube's loads left the load file with only the warning of tubes
        // without an FEM element.
        {"a PPLD projection whose first member node is 0", words + 20 * 30 + 12, 0},
        {"a PPLD projection whose second member node is 0", words + 20 * 30 + 16, 0},
        {"an OPLD projection whose first member node is 0", words + 20 * 31 + 12, 0},
        {"an OPLD projection whose second member node is 0", words + 20 * 31 + 16, 0},
    };
    for (const Patch& p : patches) {
        std::string bad = good;
        std::memcpy(bad.data() + p.offset, &p.value, 4);
        ASSERT_NE(bad, good) << p.what;
        deckrun::writeFile(dir.path() / "oskavernim.res", bad);
        EXPECT_EQ(launch(dir.path()), 3) << p.what;
        EXPECT_EQ(deckrun::readBytes(dir.path() / "oskavernim.res"), bad) << p.what;
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "ld.LOG", " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN "
                                                            "ITS MEMBER-LOAD RECORD, AFTER RECORD 6."))
            << p.what;
    }
}

}  // namespace

namespace {

TEST(MemberLoadMarksDecks, AFullFileWithMemberLoadsIsReadBackByTheVisualisation) {
    if (!restartfile::havePython()) GTEST_SKIP() << "python3 not available";
    // The launch example with its first member marked LOAD (a run without LDOP):
    // the full file holds the member-load record between records 6 and 7, and the
    // view example's RESTART 3 reads it.
    deckrun::TempDir dir;
    const fs::path examples = fs::path(OSK_SOURCE_DIR) / "examples";
    std::string deck = deckrun::readBytes(examples / "launch.inp");
    const std::string member = "      STRE TUBE    1  101  102    0    1    1\n";
    const std::size_t at = deck.find(member);
    ASSERT_NE(at, std::string::npos);
    deck.insert(at + member.size() - 1, " LOAD");
    deckrun::writeFile(dir.path() / "launch.inp", deck);
    deckrun::writeFile(dir.path() / "view.inp", deckrun::readBytes(examples / "view.inp"));
    ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=launch.inp"}).exitCode, 0);
    const std::string decoded = restartfile::decode("model", dir.path() / "oskavernim.res");
    EXPECT_EQ(restartfile::lineOf(decoded, "ANYLOD"), "ANYLOD=1");
    EXPECT_EQ(restartfile::lineOf(decoded, "LOADET").substr(0, 17), "LOADET=1 0 0 0 0 ");
    EXPECT_NE(restartfile::lineOf(decoded, "STAGE"), "");
    EXPECT_EQ(deckrun::run(dir.path(), {"/INPUT=view.inp"}).exitCode, 0);
}

}  // namespace
