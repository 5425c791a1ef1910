// Vector and matrix kernels: argument order, where results go, counts below 1.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "model/kernels/vecmat.h"
#include "platform/farray.h"

using namespace osk;

namespace {

// A const array cannot take the result place: swapped arguments do not compile.
static_assert(!std::is_invocable_v<decltype(VCOPY), KCVec, KCVec, int>);
// VAXPY's updated array is its second argument, so a const view there is refused even though the
// third is writable.
static_assert(!std::is_invocable_v<decltype(VAXPY), double, KCVec, KVec, int>);
static_assert(!std::is_invocable_v<decltype(VMULT), KCVec, KCVec, KCVec, int>);
static_assert(!std::is_invocable_v<decltype(MATVEC), KCVec, KCVec, KCVec, int>);
// A writable 1-based view passes as an operand, and a const matrix as well.
static_assert(std::is_invocable_v<decltype(VCOPY), FView<double>, FView<double>, int>);
// A fixed-extent span of const doubles must still convert to the source operand, so callers can
// pass 3 by 3 matrices unchanged.
static_assert(std::is_invocable_v<decltype(MCOPY), KVec, std::span<const double, 9>, int>);

// Inputs are small integers and binary fractions, so each result is exact in double and EXPECT_EQ
// needs no tolerance. The operands differ tenfold, which exposes swapped arguments: VSUB gives 1 -
// 10 = -9, not 9.
TEST(KernelsVector, ElementwiseResultsAndArgumentOrder) {
    std::array<double, 3> a{1, 2, 3}, b{10, 20, 30}, c{};
    VADD(c, a, b, 3);
    EXPECT_EQ(c, (std::array<double, 3>{11, 22, 33}));
    VSUB(c, a, b, 3);
    EXPECT_EQ(c, (std::array<double, 3>{-9, -18, -27}));
    VMULT(a, b, c, 3);  // result last
    EXPECT_EQ(c, (std::array<double, 3>{10, 40, 90}));
    c = {1, 1, 1};
    VAXPY(2.0, c, a, 3);  // Y := Y + S X, updated array first
    EXPECT_EQ(c, (std::array<double, 3>{3, 5, 7}));
    // First elements: 2*1 + 3*10 = 32 here, and 2*1 - 3*10 = -28 for VLIN2M below.
    VLIN2(2.0, 3.0, c, a, b, 3);
    EXPECT_EQ(c, (std::array<double, 3>{32, 64, 96}));
    VLIN2M(2.0, 3.0, c, a, b, 3);
    EXPECT_EQ(c, (std::array<double, 3>{-28, -56, -84}));
    VSMUL(2.0, a, c, 3);
    EXPECT_EQ(c, (std::array<double, 3>{2, 4, 6}));
    VSDIV(2.0, b, c, 3);
    EXPECT_EQ(c, (std::array<double, 3>{5, 10, 15}));
    VADD(a, a, b, 3);  // the result may be an operand
    EXPECT_EQ(a, (std::array<double, 3>{11, 22, 33}));
    VSEQ(1.5, 0.5, c, 3);
    EXPECT_EQ(c, (std::array<double, 3>{1.5, 2.0, 2.5}));
    // The start value of -1 shows that VDOT overwrites r: 3*1 + 4*2 = 11, where accumulating would
    // give 10.
    double r = -1;
    VDOT(std::array<double, 2>{3, 4}, std::array<double, 2>{1, 2}, r, 2);
    EXPECT_EQ(r, 11.0);
    VNORM(std::array<double, 2>{3, 4}, r, 2);
    EXPECT_EQ(r, 5.0);
}

TEST(KernelsVector, CountBelowOneChangesNothing) {
    std::array<double, 3> a{1, 2, 3}, b{4, 5, 6};
    // In the calls up to the comparison, a stands in the result place and b supplies the operands,
    // so one check against this copy covers them all.
    const auto a0 = a;
    for (int n : {0, -2}) {
        VZERO(a, n);
        VFILL(9.0, a, n);
        VCOPY(a, b, n);
        VSEQ(1, 1, a, n);
        VADD(a, b, b, n);
        VADDI(a, b, n);
        VSUB(a, b, b, n);
        VSUBI(a, b, n);
        VMULT(b, b, a, n);
        VSCAL(2, a, n);
        VSMUL(2, b, a, n);
        VDIVS(2, a, n);
        VSDIV(2, b, a, n);
        VAXPY(2, a, b, n);
        VLIN2(1, 1, a, b, b, n);
        VLIN2M(1, 1, a, b, b, n);
        VSHIFT(a, n, 1, 1);
        MIDENT(a, n);
        MCOPY(a, b, n);
        MTRAN(a, b, n);
        MTRNSP(a, n);
        MTRANR(a, b, n, 1);
        MTRANR(a, b, 1, n);
        MSYMM(a, n);
        MMULT(b, b, a, n);
        MATVEC(b, b, a, n);
        EXPECT_EQ(a, a0);
        // Unlike the array kernels, the reductions do write their result for an empty count.
        // Seeding r with 7 before each call tells a written 0 from an untouched argument.
        double r = 7, amax = 0, amin = 0;
        VDOT(a, b, r, n);
        EXPECT_EQ(r, 0.0);
        r = 7;
        VNORM(a, r, n);
        EXPECT_EQ(r, 0.0);
        r = 7;
        VSUM(a, r, n);
        EXPECT_EQ(r, 0.0);
        VMAXMN(a, n, amax, amin);
        EXPECT_EQ(amax, -1.0000000150474662E29);  // the single-precision sentinels
        EXPECT_EQ(amin, 1.0000000150474662E29);
    }
}

TEST(KernelsVector, MaxMinShiftUnitCrossSkew) {
    double amax = 0, amin = 0;
    VMAXMN(std::array<double, 4>{3, -7, 12, 0}, 4, amax, amin);
    EXPECT_EQ(amax, 12.0);
    EXPECT_EQ(amin, -7.0);

    std::array<double, 6> t{1, 2, 3, 4, 5, 0};
    // Elements 3 to 5 move up one place into 4 to 6, which is why t has six entries for a count of
    // 5. Place 3 keeps its old value. The overlapping ranges need a copy from the top down, or the
    // 3 would be repeated upwards.
    VSHIFT(t, 5, 3, 1);
    EXPECT_EQ(t, (std::array<double, 6>{1, 2, 3, 3, 4, 5}));
    t = {1, 2, 3, 4, 5, 0};
    VSHIFT(t, 5, 6, 1);  // K > N: nothing
    EXPECT_EQ(t, (std::array<double, 6>{1, 2, 3, 4, 5, 0}));

    std::array<double, 3> v{3, 0, 4};
    UNITV(v);
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[2], 0.8);
    // A vector of zero length has no direction; it must stay zero instead of turning into NaN
    // through 0/0.
    v = {0, 0, 0};
    UNITV(v);
    EXPECT_EQ(v, (std::array<double, 3>{0, 0, 0}));

    std::array<double, 3> c{};
    VCROSS(std::array<double, 3>{1, 0, 0}, std::array<double, 3>{0, 1, 0}, c);
    EXPECT_EQ(c, (std::array<double, 3>{0, 0, 1}));

    // SKEWM of (1, 2, 3): rows (0, 3, -2), (-3, 0, 1), (2, -1, 0), stored by columns;
    // S (1, 0, 0) = (0, -3, 2) = (1, 0, 0) x A.
    std::array<double, 9> s{};
    SKEWM(std::array<double, 3>{1, 2, 3}, s);
    EXPECT_EQ(s, (std::array<double, 9>{0, -3, 2, 3, 0, -1, -2, 1, 0}));
    std::array<double, 3> sv{};
    MATVEC(s, std::array<double, 3>{1, 0, 0}, sv, 3);
    VCROSS(std::array<double, 3>{1, 0, 0}, std::array<double, 3>{1, 2, 3}, c);
    EXPECT_EQ(sv, c);
}

TEST(KernelsMatrix, ProductsTransposesSymmetry) {
    // A = [1 3; 2 4] and B = [5 7; 6 8] by columns; A B = [23 31; 34 46].
    std::array<double, 4> a{1, 2, 3, 4}, b{5, 6, 7, 8}, c{};
    // The first entry is 1*5 + 3*6 = 23 and the second, one row down, 2*5 + 4*6 = 34.
    MMULT(a, b, c, 2);
    EXPECT_EQ(c, (std::array<double, 4>{23, 34, 31, 46}));
    std::array<double, 2> y{};
    // Multiplying by (1, 1) gives the row sums 1+3 and 2+4; a transposed A would give 3 and 7.
    MATVEC(a, std::array<double, 2>{1, 1}, y, 2);
    EXPECT_EQ(y, (std::array<double, 2>{4, 6}));
    // MTRAN takes its result first, whereas MMULT and MATVEC take it last.
    MTRAN(c, a, 2);
    EXPECT_EQ(c, (std::array<double, 4>{1, 3, 2, 4}));
    MTRNSP(c, 2);
    EXPECT_EQ(c, a);

    // A 2 by 3 [1 3 5; 2 4 6] gives the 3 by 2 [1 2; 3 4; 5 6].
    std::array<double, 6> r{}, ar{1, 2, 3, 4, 5, 6};
    // The 2 and 3 are the rows and columns of the source, so the result is stored in columns of
    // length 3.
    MTRANR(r, ar, 2, 3);
    EXPECT_EQ(r, (std::array<double, 6>{1, 3, 5, 2, 4, 6}));

    std::array<double, 4> m{1, 4, 2, 5};  // rows (1, 2), (4, 5)
    // Both off-diagonal entries become their mean, (4 + 2)/2 = 3; the diagonal is kept.
    MSYMM(m, 2);
    EXPECT_EQ(m, (std::array<double, 4>{1, 3, 3, 5}));

    FMatrix<double, 3, 3> id;
    MIDENT(id.span(), 3);
    EXPECT_EQ(id(2, 2), 1.0);
    EXPECT_EQ(id(1, 2), 0.0);
}

TEST(KernelsMatrix, BlocksLandInTheirRowsAndColumns) {
    FMatrix<double, 6, 6> m;
    std::array<double, 9> b{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Block indices are 1-based: block row 2 starts at row 3*(2-1) + 1 = 4. Entry b(1,3) = 7
    // therefore lands in m(4,3).
    BLKPUT(m.span(), b, 2, 1);  // rows 4-6, columns 1-3
    EXPECT_EQ(m(4, 1), 1.0);
    EXPECT_EQ(m(6, 1), 3.0);
    EXPECT_EQ(m(4, 3), 7.0);
    EXPECT_EQ(m(1, 1), 0.0);
    BLKADD(m.span(), b, 2, 1);
    EXPECT_EQ(m(5, 2), 10.0);
    std::array<double, 9> g{};
    BLKGET(g, m.span(), 2, 1);
    EXPECT_EQ(g[8], 18.0);

    std::vector<double> big(30 * 30, 0.0);
    std::array<double, 36> b6{};
    for (int i = 0; i < 36; ++i) b6[i] = i + 1;
    // The 30 is the leading dimension of big. With 6 by 6 blocks, block (2,3) starts at row 6*1 +
    // 1 = 7 and column 6*2 + 1 = 13. The zeros checked below lie just above and just right of it.
    BLKPT6(big, b6, 30, 2, 3);  // rows 7-12, columns 13-18
    FMatView<double> v(big.data(), 30, 30);
    EXPECT_EQ(v(7, 13), 1.0);
    EXPECT_EQ(v(12, 18), 36.0);
    EXPECT_EQ(v(6, 13), 0.0);
    EXPECT_EQ(v(7, 19), 0.0);
    std::array<double, 36> back{};
    BLKGT6(back, big, 30, 2, 3);
    EXPECT_EQ(back, b6);
}

TEST(KernelsText, FindAndSkip) {
    // Positions are 1-based and 0 means not found within the first n characters. CHFIND looks for
    // c, CHSKIP for the first character that differs from c.
    struct Case {
        std::string s;
        int n;
        std::string c;
        int find;  // CHFIND
        int skip;  // CHSKIP position
        char next;
    };
    // In the second case the C at position 3 lies beyond the count of 2, so it is not found. In
    // the last the count is 0, yet next still receives the first character.
    const std::vector<Case> cases = {
        {"ABCABC", 6, "C", 3, 1, 'A'},
        {"ABCABC", 2, "C", 0, 1, 'A'},
        {"   X", 4, " ", 1, 4, 'X'},
        {"    ", 4, " ", 1, 0, ' '},
        {"ABC", 0, "A", 0, 0, 'A'},
    };
    for (const Case& k : cases) {
        // No case expects -1 or the '?' below, so an output left unwritten by CHFIND, or a next
        // left unwritten by CHSKIP, fails.
        int pos = -1;
        CHFIND(k.s, k.n, k.c, pos);
        EXPECT_EQ(pos, k.find) << k.s << " " << k.n;
        char next = '?';
        CHSKIP(k.s, k.n, k.c, next, pos);
        EXPECT_EQ(pos, k.skip) << k.s << " " << k.n;
        EXPECT_EQ(next, k.next) << k.s << " " << k.n;
    }
}

#ifdef OSK_BOUNDS_CHECK
// EXPECT_DEATH runs each call in a child process, so a and b keep their values from one line to
// the next. Products and transposes read operand entries after writing others, so the result may
// not overlap them, unlike in VADD.
TEST(KernelsCheckedBuild, AliasedResultAndShortArrayStop) {
    std::array<double, 4> a{1, 2, 3, 4}, b{5, 6, 7, 8};
    EXPECT_DEATH(MMULT(a, b, a, 2), "share storage");
    EXPECT_DEATH(MTRAN(a, a, 2), "share storage");
    EXPECT_DEATH(VCOPY(a, b, 5), "5 needed");
    std::array<double, 36> m{};
    std::array<double, 9> blk{};
    // Block row 3 would need rows 7 to 9 of a 6 by 6 matrix.
    EXPECT_DEATH(BLKPUT(m, blk, 3, 1), "block");
}
#endif

}  // namespace
