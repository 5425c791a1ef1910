// Unformatted records against gfortran: both directions, and the same sequence
// of positioning operations giving byte-identical files.
#include <gtest/gtest.h>

#include <vector>

#include "fortran_units/units_fixture.h"
#include "platform/recfile.h"

namespace {

using units_test::UnitsFixture;

class Unformatted : public UnitsFixture {
protected:
    rf::OpenSpec spec(const std::string& name, rf::OpenStatus status) const {
        name_ = path(name);
        return rf::OpenSpec{name_, status, rf::Form::Unformatted};
    }
    mutable std::string name_;
};

std::vector<double> bigRecord() {
    std::vector<double> big(100000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<double>(i + 1) * 0.5;
    return big;
}

// The reference records of records_write.f90, written here.
void writeReference(int unit) {
    const int ia[5] = {1, 2, 3, 4, 5};
    const double da[3] = {0.1, -2.5, 1.0e300};
    const float fa[2] = {0.1f, 2.0f};
    const std::vector<double> big = bigRecord();
    EXPECT_EQ(rf::writeRecord(unit, {42, -7, rf::Logical{1}, rf::Logical{0}, 3.25, 1.5f, "HELLO"}), 0);
    EXPECT_EQ(rf::writeRecord(unit, {std::span<const int>(ia), std::span<const double>(da), std::span<const float>(fa)}), 0);
    EXPECT_EQ(rf::writeRecord(unit, {}), 0);
    EXPECT_EQ(rf::writeRecord(unit, {rf::Out::texts("ABCDEFGHIJKL", 3, 4), 2147483647}), 0);
    EXPECT_EQ(rf::writeRecord(unit, {std::span<const double>(big)}), 0);
    EXPECT_EQ(rf::writeRecord(unit, {1, 0}), 0);  // gfortran's own true and false
}

TEST_F(Unformatted, RecordsMatchGfortranInBothDirections) {
    SKIP_WITHOUT_FORTRAN();
    ASSERT_TRUE(compile("records_write"));
    ASSERT_TRUE(compile("records_read"));

    ASSERT_EQ(rf::open(20, spec("ours.bin", rf::OpenStatus::New)), 0);
    writeReference(20);
    ASSERT_EQ(rf::close(20), 0);
    run("records_write", "theirs.bin");
    ASSERT_EQ(bytes("ours.bin").size(), bytes("theirs.bin").size());
    EXPECT_TRUE(bytes("ours.bin") == bytes("theirs.bin"));
    EXPECT_EQ(run("records_read", "ours.bin"), "OK\n");

    // Read gfortran's file back item by item.
    ASSERT_EQ(rf::open(21, spec("theirs.bin", rf::OpenStatus::Old)), 0);
    int i = 0, j = 0, k = 0;
    rf::Logical t, f{5};
    double d = 0;
    float r = 0;
    char s[5];
    ASSERT_EQ(rf::readRecord(21, {i, j, t, f, d, r, std::span<char>(s)}), 0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(j, -7);
    EXPECT_EQ(t.value, -1);
    EXPECT_EQ(f.value, 0);
    EXPECT_EQ(d, 3.25);
    EXPECT_EQ(r, 1.5f);
    EXPECT_EQ(std::string(s, 5), "HELLO");
    int ia[5] = {};
    double da[3] = {};
    float fa[2] = {};
    ASSERT_EQ(rf::readRecord(21, {std::span<int>(ia), std::span<double>(da), std::span<float>(fa)}), 0);
    EXPECT_EQ(ia[4], 5);
    EXPECT_EQ(da[0], 0.1);
    EXPECT_EQ(da[2], 1.0e300);
    EXPECT_EQ(fa[0], 0.1f);
    ASSERT_EQ(rf::readRecord(21, {}), 0);
    char ta[12];
    ASSERT_EQ(rf::readRecord(21, {rf::In::texts(ta, 3, 4), k}), 0);
    EXPECT_EQ(std::string(ta, 12), "ABCDEFGHIJKL");
    EXPECT_EQ(k, 2147483647);
    std::vector<double> big(100000);
    ASSERT_EQ(rf::readRecord(21, {std::span<double>(big)}), 0);
    EXPECT_TRUE(big == bigRecord());
    ASSERT_EQ(rf::readRecord(21, {t, f}), 0);  // 1 is true too: the lowest bit counts
    EXPECT_EQ(t.value, -1);
    EXPECT_EQ(f.value, 0);
    EXPECT_EQ(rf::readRecord(21, {i}), rf::kEndOfFile);

    // Backspace through the trailing counts of the big record and an empty one.
    ASSERT_EQ(rf::backspace(21), 0);  // after the end: to the end of the data
    ASSERT_EQ(rf::backspace(21), 0);
    ASSERT_EQ(rf::backspace(21), 0);
    ASSERT_EQ(rf::backspace(21), 0);
    ASSERT_EQ(rf::backspace(21), 0);
    ASSERT_EQ(rf::skipRecord(21), 0);  // the empty record
    ASSERT_EQ(rf::readRecord(21, {rf::In::texts(ta, 3, 4), k}), 0);
    EXPECT_EQ(k, 2147483647);
}

TEST_F(Unformatted, SequenceOfPositioningGivesGfortransFile) {
    SKIP_WITHOUT_FORTRAN();
    ASSERT_TRUE(compile("sequence_unformatted"));
    std::string printed = run("sequence_unformatted");
    ASSERT_EQ(printed, "  40  41\n  -1\n  50\n");
    std::string theirs = bytes("seq.bin");
    std::filesystem::rename(path("seq.bin"), path("theirs.bin"));

    // The steps of sequence_unformatted.f90, one for one.
    int i = 0, j = 0;
    ASSERT_EQ(rf::open(10, spec("seq.bin", rf::OpenStatus::New)), 0);
    ASSERT_EQ(rf::writeRecord(10, {1, 1.5}), 0);
    ASSERT_EQ(rf::writeRecord(10, {2, "two "}), 0);
    ASSERT_EQ(rf::writeRecord(10, {3}), 0);
    ASSERT_EQ(rf::rewind(10), 0);
    ASSERT_EQ(rf::readRecord(10, {i}), 0);
    ASSERT_EQ(rf::writeRecord(10, {40, 41}), 0);  // cuts records 2 and 3
    ASSERT_EQ(rf::writeRecord(10, {50}), 0);
    ASSERT_EQ(rf::backspace(10), 0);
    ASSERT_EQ(rf::backspace(10), 0);
    ASSERT_EQ(rf::readRecord(10, {i, j}), 0);
    EXPECT_EQ(i * 100 + j, 4041);
    ASSERT_EQ(rf::rewind(10), 0);
    for (int n = 0; n < 3; ++n) ASSERT_EQ(rf::skipRecord(10), 0);
    EXPECT_EQ(rf::readRecord(10, {i}), rf::kEndOfFile);
    EXPECT_EQ(rf::readRecord(10, {i}), rf::kEndOfFile);  // again on every repeat
    ASSERT_EQ(rf::backspace(10), 0);
    ASSERT_EQ(rf::writeRecord(10, {60}), 0);
    ASSERT_EQ(rf::backspace(10), 0);
    ASSERT_EQ(rf::backspace(10), 0);
    ASSERT_EQ(rf::readRecord(10, {i}), 0);
    EXPECT_EQ(i, 50);
    ASSERT_EQ(rf::close(10), 0);
    ASSERT_EQ(rf::open(10, spec("seq.bin", rf::OpenStatus::Append)), 0);
    ASSERT_EQ(rf::writeRecord(10, {70, 71, 72}), 0);
    ASSERT_EQ(rf::rewind(10), 0);
    ASSERT_EQ(rf::skipRecord(10), 0);
    ASSERT_EQ(rf::skipRecord(10), 0);
    ASSERT_EQ(rf::endfile(10), 0);
    ASSERT_EQ(rf::close(10), 0);
    ASSERT_EQ(rf::open(10, spec("seq.bin", rf::OpenStatus::Append)), 0);
    ASSERT_EQ(rf::writeRecord(10, {80}), 0);
    ASSERT_EQ(rf::close(10), 0);
    EXPECT_TRUE(bytes("seq.bin") == theirs);
}

TEST_F(Unformatted, CopyRecordIsRawAndFramingErrorsAreCaught) {
    ASSERT_EQ(rf::open(11, spec("a.bin", rf::OpenStatus::New)), 0);
    const std::vector<double> big = bigRecord();
    ASSERT_EQ(rf::writeRecord(11, {7, "xyz"}), 0);
    ASSERT_EQ(rf::writeRecord(11, {std::span<const double>(big)}), 0);
    ASSERT_EQ(rf::rewind(11), 0);
    ASSERT_EQ(rf::open(12, spec("b.bin", rf::OpenStatus::New)), 0);
    ASSERT_EQ(rf::copyRecord(11, 12), 0);
    ASSERT_EQ(rf::copyRecord(11, 12), 0);
    EXPECT_EQ(rf::copyRecord(11, 12), rf::kEndOfFile);
    ASSERT_EQ(rf::close(12), 0);
    ASSERT_EQ(rf::close(11), 0);
    EXPECT_TRUE(bytes("a.bin") == bytes("b.bin"));
    EXPECT_EQ(bytes("b.bin").size(), 4 + 7 + 4 + 4 + 800000 + 4u);

    // Damaged framing: a count pointing past the end, and counts that disagree.
    struct Damage {
        const char* what;
        std::string content;
    };
    const std::vector<Damage> cases = {
        {"leading count past the end", std::string("\x64\0\0\0\1\0\0\0\x64\0\0\0", 12)},
        {"counts disagree", std::string("\4\0\0\0\1\0\0\0\5\0\0\0", 12)},
        {"a count cut short", std::string("\4\0", 2)},
        {"count of 2^31 or more", std::string("\0\0\0\x80\1\0\0\0\0\0\0\x80", 12)},
    };
    for (const Damage& c : cases) {
        put("bad.bin", c.content);
        ASSERT_EQ(rf::open(13, spec("bad.bin", rf::OpenStatus::Old)), 0) << c.what;
        int v = 99;
        EXPECT_EQ(rf::readRecord(13, {v}), rf::kDamagedFraming) << c.what;
        EXPECT_EQ(v, 99) << c.what;
        EXPECT_EQ(rf::readRecord(13, {v}), rf::kEndOfFile) << c.what;
        ASSERT_EQ(rf::close(13), 0);
    }
    // Backspace onto a trailing count that does not match its leading count.
    put("bad.bin", std::string("\4\0\0\0\1\0\0\0\5\0\0\0", 12));
    ASSERT_EQ(rf::open(13, spec("bad.bin", rf::OpenStatus::Append)), 0);
    EXPECT_EQ(rf::backspace(13), rf::kDamagedFraming);
}

TEST_F(Unformatted, ItemsBeyondTheRecordAndHugeRecords) {
    ASSERT_EQ(rf::open(14, spec("o.bin", rf::OpenStatus::New)), 0);
    ASSERT_EQ(rf::writeRecord(14, {1, 2.5}), 0);
    ASSERT_EQ(rf::writeRecord(14, {3}), 0);
    // 2^31 bytes are refused before a byte is touched or written.
    const double one = 1.0;
    EXPECT_EQ(rf::writeRecord(14, {std::span<const double>(&one, std::size_t{1} << 28)}), rf::kRecordOverflow);
    // Past the cap of 256 MiB: 22.
    EXPECT_EQ(rf::writeRecord(14, {std::span<const double>(&one, (std::size_t{1} << 25) + 1)}), rf::kRecordTooLong);
    ASSERT_EQ(rf::rewind(14), 0);
    int a = 0, b = 0;
    double x = 0;
    // More items than the record holds: 67, the earlier items set, position after the record.
    EXPECT_EQ(rf::readRecord(14, {a, x, b}), rf::kTooMuchData);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(rf::readRecord(14, {b}), 0);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(bytes("o.bin").size(), (4 + 4 + 8 + 4) + (4 + 4 + 4u));
}

// A look at the bytes ahead: they come as the file holds them, whatever their
// framing says, and the position stays where it was.
TEST_F(Unformatted, PeekShowsTheBytesAheadWithoutMoving) {
    // A good record, then one whose leading count points past the end of the file.
    put("p.bin", std::string("\4\0\0\0\7\0\0\0\4\0\0\0" "\x64\0\0\0LOA", 19));
    ASSERT_EQ(rf::open(15, spec("p.bin", rf::OpenStatus::Old)), 0);
    char head[12] = {};
    std::size_t got = 99;
    EXPECT_EQ(rf::peekBytes(15, head, sizeof head, got), 0);
    EXPECT_EQ(std::string(head, got), std::string("\4\0\0\0\7\0\0\0\4\0\0\0", 12));
    int v = 0;
    ASSERT_EQ(rf::readRecord(15, {v}), 0);
    EXPECT_EQ(v, 7);
    // Fewer bytes where the file ends first; the damaged record still reads as such.
    EXPECT_EQ(rf::peekBytes(15, head, sizeof head, got), 0);
    EXPECT_EQ(std::string(head, got), std::string("\x64\0\0\0LOA", 7));
    EXPECT_EQ(rf::readRecord(15, {v}), rf::kDamagedFraming);
    EXPECT_EQ(rf::peekBytes(15, head, sizeof head, got), 0);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(rf::readRecord(15, {v}), rf::kEndOfFile);
    EXPECT_EQ(rf::peekBytes(15, head, sizeof head, got), rf::kEndOfFile);
    EXPECT_EQ(got, 0u);
    // A record just written is seen once the unit goes back to it.
    ASSERT_EQ(rf::open(16, spec("w.bin", rf::OpenStatus::New)), 0);
    ASSERT_EQ(rf::writeRecord(16, {5}), 0);
    ASSERT_EQ(rf::backspace(16), 0);
    EXPECT_EQ(rf::peekBytes(16, head, sizeof head, got), 0);
    EXPECT_EQ(std::string(head, got), std::string("\4\0\0\0\5\0\0\0\4\0\0\0", 12));
    EXPECT_EQ(rf::peekBytes(99, head, sizeof head, got), rf::kNotConnected);
}

}  // namespace
