/*
 * Checks the base layer: single-precision constants, the run-state reset, blank-padded text,
 * one-based column-major arrays and the bounded child runner. A block registered here lets the
 * reset be tried on data the test owns. The last test runs small bodies in child processes and
 * reads their verdicts in the parent.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <stdexcept>
#include <string>

#include "../bounded_child.h"
#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace {

// The member initialisers are the values a reset must bring back; big has none and returns to
// zeros.
struct TESTBLK_t {
    int count = 7;
    double value = osk::sp(0.7);
    osk::FArray<int, 100000> big;
};
OSK_BLOCK(TESTBLK_t, TESTBLK);

TEST(Common, SinglePrecisionConstants) {
    EXPECT_EQ(osk::sp(0.7), 0.699999988079071);
    EXPECT_EQ(osk::sp(1025.64), 1025.6400146484375);
}

TEST(Common, ResetRunStateRestoresInitialValues) {
    TESTBLK.count = 3;
    TESTBLK.value = 1.0;
    TESTBLK.big(100000) = 5;
    osk::resetRunState();
    EXPECT_EQ(TESTBLK.count, 7);
    EXPECT_EQ(TESTBLK.value, osk::sp(0.7));
    EXPECT_EQ(TESTBLK.big(100000), 0);
}

TEST(Common, FixedTextPadsCutsAndCompares) {
    osk::FixedText<4> k = "AB";
    EXPECT_EQ(k.view(), "AB  ");
    EXPECT_TRUE(k == "AB");
    EXPECT_TRUE(k == "AB      ");
    EXPECT_FALSE(k == "ABC");
    k = "ABCDEF";
    EXPECT_EQ(k.view(), "ABCD");
    // The explicit length 5 keeps the two NULs, which trimmed() drops along with the blank.
    osk::FixedText<8> e(std::string_view("XY\0\0 ", 5));
    EXPECT_EQ(e.trimmed(), "XY");
    EXPECT_EQ(e.slice(2, 3), std::string_view("Y\0", 2));
    // Positions are one-based and inclusive, so 3 to 5 takes three characters and the fourth Z is
    // cut.
    e.setSlice(3, 5, "ZZZZ");
    EXPECT_EQ(e.view(), "XYZZZ   ");
}

}  // namespace

namespace {
TEST(Common, OneBasedColumnMajor) {
    osk::FMatrix<double, 3, 2> m;
    m(2, 1) = 1.0;
    m(1, 2) = 2.0;
    EXPECT_EQ(m.data()[1], 1.0);
    // Element (1,2) lies one full column of 3 after the start.
    EXPECT_EQ(m.data()[3], 2.0);
    EXPECT_EQ(m.col(2)(1), 2.0);
    auto b = m.block(2, 1, 2, 2);
    EXPECT_EQ(b(1, 1), 1.0);
    // A block keeps its parent's column stride, 3, although it has only 2 rows.
    EXPECT_EQ(b.ld(), 3u);
}
}  // namespace

namespace {

// A bounded child that throws ends there with its own status: the parent hears of
// it at once, and the child's copy of the framework never runs the rest of the suite.
TEST(BoundedChild, EndsWithItsOwnStatusWhateverTheBodyDoes) {
    const pid_t parent = getpid();
    struct Case {
        const char* what;
        void (*body)();
        const char* verdict;  // nullptr: success
    };
    const Case cases[] = {
        {"passes", [] {}, nullptr},
        {"the program's stop", [] { throw osk::ProgramStop{3}; }, "threw"},
        {"a library exception", [] { throw std::runtime_error("x"); }, "threw"},
        {"a failed expectation", [] { ADD_FAILURE() << "expected in the child"; }, "checks failed"},
    };
    for (const Case& c : cases) {
        const ::testing::AssertionResult r = boundedchild::runBounded(c.body);
        // Fails if a child ever comes back into this loop.
        ASSERT_EQ(getpid(), parent) << c.what;
        if (c.verdict == nullptr) {
            EXPECT_TRUE(r) << c.what << ": " << r.message();
        } else {
            EXPECT_FALSE(r) << c.what;
            EXPECT_NE(std::string(r.message()).find(c.verdict), std::string::npos) << c.what << ": " << r.message();
        }
    }
}

}  // namespace
