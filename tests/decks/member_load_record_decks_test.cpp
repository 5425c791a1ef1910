// The member-load record after record 6 of the restart file is read by every
// restart that takes the model: a launch of RESTART 1 or 2, a flotation of RESTART
// 1 or 2, a visualisation with FLTE of RESTART 1 and one of RESTART 3.  After
// record 6 stands the end of the file, record 7 of the full form or the record,
// whole, followed by either of them.  Anything else there (the record damaged in its
// length or its content, its word, twice, or followed by anything else) stops each
// of them with the restart file's own message and leaves the file as it was.  Only
// a file without the record reads as a model without marks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../record_file_bytes.h"
#include "deckrun.h"
#include "restart_file.h"

namespace {

namespace fs = std::filesystem;

class MemberLoadRecordDecks : public ::testing::Test, protected restartfile::RunFolder {};

// The launch example with member 1 (a jacket leg, 101-102) marked LOAD, launched
// for 2 s: its full file holds the member-load record between records 6 and 7.
std::string example() { return deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "launch.inp"); }
std::string markedLaunch() {
    std::string deck = example();
    deck.replace(deck.find("OPTIONS VTFF NODL END"), 21, "OPTIONS NODL END");
    deck.replace(deck.find("      TIME    1500.0"), 20, "      TIME       2.0");
    const std::string member = "      STRE TUBE    1  101  102    0    1    1\n";
    deck.insert(deck.find(member) + member.size() - 1, " LOAD");
    return deck;
}

std::string head(const std::string& module, const std::string& options, int stage) {
    return "JOB " + module + " METRIC               8.1\nTITLE LATER\nOPTIONS " + options + " END\nRESTART  " +
           std::to_string(stage) + "\n";
}
const std::string kAfloat = "      POS1    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000\n";

struct Reader {
    const char* name;
    std::string deck;
};
std::vector<Reader> readers() {
    const std::string launchDecks = markedLaunch().substr(markedLaunch().find("      BLT1"));
    return {
        {"a launch of RESTART 1 with LDOP", head("DEZEVE", "LDOP NODL", 1) + launchDecks},
        {"a launch of RESTART 2", head("DEZEVE", "NODL", 2) + "      TIME       3.0       0.0    0.1000    0.0000\n"},
        {"a flotation of RESTART 1", head("ZIDIV ", "STR1", 1) + kAfloat + "      EQON\n"},
        {"a flotation of RESTART 2", head("ZIDIV ", "STR1", 2) + kAfloat + "      EQON\n"},
        {"a visualisation with FLTE of RESTART 1",
         head("DUMVO ", "FLTE STR1", 1) +
             "GRAPHICS  CALCOMP\n      GRUP PLS1 ELNO    0\n      WDTH     100.0\n      PLOT      PCGA\n" + kAfloat},
        {"a visualisation of RESTART 3",
         head("DUMVO ", "NODL", 3) + "GRAPHICS  CALCOMP\n      SIM1 PLS2 TUBE\n      AIM1 NOOP\n      WDTH     250.0\n"
                                     "      SLCT      SIM1\n      PLOT      PSDA\n"},
    };
}

const std::string kDamaged =
    " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN ITS MEMBER-LOAD RECORD, AFTER RECORD 6.";

std::string framed(const std::string& data) {
    const auto n = static_cast<std::uint32_t>(data.size());
    std::string count(4, '\0');
    std::memcpy(count.data(), &n, 4);
    return count + data + count;
}
std::string int32(std::int32_t v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

// The good file in three parts: records 1-6, the member-load record's data (its
// word, the element count, ANYLOD and five words per element) and the records
// after it.
struct Parts {
    std::string before, data, after;
};
Parts split(const std::string& file) {
    const std::vector<std::size_t> starts = recordbytes::recordStarts(file);
    if (starts.size() < 8) return {};
    const std::size_t at = starts[6], length = recordbytes::lengthBefore(file, at);
    return {file.substr(0, at - 4), file.substr(at, length), file.substr(at + length + 4)};
}

// Each damage, made from the good parts.  The element count stands at byte 8 of
// the data, ANYLOD at 12, the words of element e at 16 + 20 (e - 1).
struct Damage {
    const char* name;
    std::string (*make)(const Parts&);
};
std::string patched(const Parts& p, std::size_t offset, std::int32_t value) {
    std::string data = p.data;
    data.replace(offset, 4, int32(value));
    return p.before + framed(data) + p.after;
}
// The words of element e from word k on replaced by `words`.
std::string withWords(const Parts& p, int e, int k, std::initializer_list<std::int32_t> words) {
    std::string data = p.data;
    std::size_t at = 16 + 20 * static_cast<std::size_t>(e - 1) + 4 * static_cast<std::size_t>(k - 1);
    for (std::int32_t w : words) {
        data.replace(at, 4, int32(w));
        at += 4;
    }
    return p.before + framed(data) + p.after;
}
// The file cut n bytes after record 6.
std::string cutAfterRecord6(const Parts& p, std::size_t n) { return p.before + framed(p.data).substr(0, n); }
std::int32_t elementCount(const Parts& p) {
    std::int32_t n = 0;
    std::memcpy(&n, p.data.data() + 8, 4);
    return n;
}
const Damage kDamages[] = {
    {"cut to 12 bytes", [](const Parts& p) { return p.before + framed(p.data.substr(0, 12)) + p.after; }},
    {"the file cut inside it", [](const Parts& p) { return p.before + framed(p.data).substr(0, p.data.size() / 2); }},
    {"the file cut inside its word", [](const Parts& p) { return p.before + framed(p.data).substr(0, 7); }},
    {"its leading byte count 4 too large",
     [](const Parts& p) { return p.before + int32(static_cast<std::int32_t>(p.data.size() + 4)) + framed(p.data).substr(4) + p.after; }},
    {"4 bytes beyond five words per element", [](const Parts& p) { return p.before + framed(p.data + int32(0)) + p.after; }},
    {"an element count one below the model's", [](const Parts& p) { return patched(p, 8, elementCount(p) - 1); }},
    {"an element count one above the model's", [](const Parts& p) { return patched(p, 8, elementCount(p) + 1); }},
    {"ANYLOD 0 beside a load flag", [](const Parts& p) { return patched(p, 12, 0); }},
    {"a projection kind 4", [](const Parts& p) { return patched(p, 16 + 4, 4); }},
    {"a member node beyond the model's nodes", [](const Parts& p) { return patched(p, 16 + 12, 100000); }},
    // No file we write ends inside the byte count of the record after record 6.
    {"the file cut 1 byte after record 6", [](const Parts& p) { return cutAfterRecord6(p, 1); }},
    {"the file cut 2 bytes after record 6", [](const Parts& p) { return cutAfterRecord6(p, 2); }},
    {"the file cut 3 bytes after record 6", [](const Parts& p) { return cutAfterRecord6(p, 3); }},
    {"the file cut 4 bytes after record 6", [](const Parts& p) { return cutAfterRecord6(p, 4); }},
    {"the file cut 5 bytes after record 6", [](const Parts& p) { return cutAfterRecord6(p, 5); }},
    // A projection onto a member (kind 2, PPLD, or 3, OPLD) names both of its
    // nodes: element 2 projected onto the member 101-102 (nodes 1 and 2) with
    // either node 0.
    {"a PPLD projection whose first member node is 0", [](const Parts& p) { return withWords(p, 2, 2, {2, 0, 0, 2}); }},
    {"an OPLD projection whose second member node is 0", [](const Parts& p) { return withWords(p, 2, 2, {3, 0, 1, 0}); }},
};
// After record 6 stands the end of the file, record 7 or one whole member-load
// record followed by either of them: anything else is damage, also in a file that
// ends there (the model part, as a run of option DATA writes it).  Before, the
// record whose word lost a byte, the first of two and the one with a record or bytes
// after it at the end of the model part read as a model without marks in every
// reader of the model part alone.
const Damage kNoWholeRecord[] = {
    {"its word with one byte changed, at the end of the model part", [](const Parts& p) {
         std::string data = p.data;
         data[3] = 'd';
         return p.before + framed(data);
     }},
    {"written twice, at the end of the model part",
     [](const Parts& p) { return p.before + framed(p.data) + framed(p.data); }},
    {"a record of another kind after it, at the end of the model part",
     [](const Parts& p) { return p.before + framed(p.data) + framed(int32(1)); }},
    {"bytes of no record after it, at the end of the model part",
     [](const Parts& p) { return p.before + framed(p.data) + "GARBAGE BYTES"; }},
    {"a record of another kind between it and record 7",
     [](const Parts& p) { return p.before + framed(p.data) + framed(int32(1)) + p.after; }},
};

// Every damage is refused by every reader: exit 3, the message in its listing,
// the file byte for byte.  Before, the four damages of the framing read as a
// model without marks in every reader of the model part alone (the load file of
// a launch then held every element, and the file written again lost the marks),
// and an element count below the model's was taken.
// One test per reader, so that each stays well inside the time a test is given
// (the sanitizer build runs each deck several times slower).
class MemberLoadRecordReaders : public ::testing::TestWithParam<int>, protected restartfile::RunFolder {};

TEST_P(MemberLoadRecordReaders, EveryReaderRefusesADamagedRecord) {
    ASSERT_EQ(run("first", markedLaunch()).exitCode, 0);
    const std::string good = res();
    const Parts parts = split(good);
    ASSERT_EQ(parts.data.substr(0, 8), "LOADET  ");
    // 358 elements: the jacket's 305 and the barge's 53.
    ASSERT_EQ(elementCount(parts), 358);
    ASSERT_EQ(parts.data.size(), 16u + 20u * 358u);
    ASSERT_EQ(parts.before + framed(parts.data) + parts.after, good);
    const std::vector<Reader> all = readers();
    ASSERT_EQ(all.size(), 6u);
    const Reader& reader = all.at(static_cast<std::size_t>(GetParam()));
    std::vector<Damage> damages(std::begin(kDamages), std::end(kDamages));
    damages.insert(damages.end(), std::begin(kNoWholeRecord), std::end(kNoWholeRecord));
    for (const Damage& damage : damages) {
        SCOPED_TRACE(std::string(reader.name) + ", " + damage.name);
        const std::string bad = damage.make(parts);
        ASSERT_NE(bad, good);
        deckrun::writeFile(path("oskavernim.res"), bad);
        const deckrun::Result r = run("later", reader.deck);
        EXPECT_EQ(r.exitCode, 3) << r.out;
        EXPECT_TRUE(deckrun::hasLine(path("later.LOG"), kDamaged));
        EXPECT_TRUE(res() == bad);
    }
}

INSTANTIATE_TEST_SUITE_P(EachReader, MemberLoadRecordReaders, ::testing::Range(0, 6));

// The good file and the file without the record run in every reader.  The good
// one keeps its marks in the file each run writes, and a launch's load file holds
// the marked member alone; the one without the record is a model without marks:
// every tube in the load file, no record written.
TEST_F(MemberLoadRecordDecks, AGoodRecordAndNoRecordStillRun) {
    ASSERT_EQ(run("first", markedLaunch()).exitCode, 0);
    const std::string good = res();
    const Parts parts = split(good);
    ASSERT_EQ(parts.data.substr(0, 8), "LOADET  ");
    const struct {
        const char* name;
        std::string file;
        bool marked;
    } files[] = {{"the good file", good, true}, {"the file without the record", parts.before + parts.after, false}};
    // The independent decoder of the framing and the items agrees on what may
    // follow record 6: the files above and the model part with or without the
    // record are files of ours, no file that holds anything else after record 6.
    if (restartfile::havePython()) {
        const auto decodes = [this](const std::string& file) {
            deckrun::writeFile(path("other.res"), file);
            return !restartfile::decode("model", path("other.res")).empty();
        };
        for (const std::string& file : {good, parts.before + parts.after, parts.before + framed(parts.data), parts.before})
            EXPECT_TRUE(decodes(file));
        for (const Damage& damage : kNoWholeRecord) EXPECT_FALSE(decodes(damage.make(parts))) << damage.name;
    }
    const std::vector<Reader> all = readers();
    for (const auto& file : files) {
        for (const Reader& reader : all) {
            SCOPED_TRACE(std::string(reader.name) + ", " + file.name);
            deckrun::writeFile(path("oskavernim.res"), file.file);
            const deckrun::Result r = run("later", reader.deck);
            EXPECT_EQ(r.exitCode, 0) << r.out;
            EXPECT_FALSE(deckrun::hasText(path("later.LOG"), "THE RESTART FILE GIVEN"));
            if (&reader == &all.front()) {
                EXPECT_TRUE(deckrun::hasLine(path("later.LOG"),
                                             file.marked ? " **** WARNING **** LOAD FILE: NO LINE LOADS FOR 1 TUBE WITHOUT "
                                                           "AN ELEMENT OF AN FEM MODEL FILE"
                                                         : " **** WARNING **** LOAD FILE: NO LINE LOADS FOR 305 TUBES "
                                                           "WITHOUT AN ELEMENT OF AN FEM MODEL FILE"));
            }
            if (!restartfile::havePython()) continue;
            const std::string items = restartfile::decode("model", path("oskavernim.res"));
            ASSERT_FALSE(items.empty());
            const std::string words = restartfile::lineOf(items, "LOADET");
            if (file.marked) {
                EXPECT_EQ(restartfile::lineOf(items, "ANYLOD"), "ANYLOD=1");
                EXPECT_EQ(words.substr(0, 17), "LOADET=1 0 0 0 0 ");
                EXPECT_EQ(words.find(" 1 ", 17), std::string::npos);
            } else {
                EXPECT_EQ(words, "");
            }
        }
    }
}

}  // namespace
