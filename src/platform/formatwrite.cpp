// Formatted output: the field converters (I, F, E, ES, D, G) and the walk of a
// format over the output items, rendering each record into a reusable buffer.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fmtengine.h"
#include "platform/formatimpl.h"

namespace rf::detail {

namespace {

// Work space for the digits of one conversion; grows for very wide fields only.
std::string& digitBuffer(std::size_t need) {
    static std::string buf(1024, '\0');
    if (buf.size() < need) buf.resize(need);
    return buf;
}

int stars(char* out, int w) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return w;
}

// NaN and Infinity in a field of width w: "Infinity" when it fits with its sign,
// else "Inf"; asterisks below 3 characters (4 for -Inf).
int renderNonFinite(char* out, int w, double value) {
    bool nan = std::isnan(value);
    bool neg = !nan && std::signbit(value);
    if (w == 0) w = nan ? 3 : (neg ? 4 : 3);
    if (w < 3 || (neg && w == 3)) return stars(out, w);
    std::memset(out, ' ', static_cast<std::size_t>(w));
    if (nan) {
        std::memcpy(out + w - 3, "NaN", 3);
        return w;
    }
    if (w > (neg ? 8 : 7)) {
        std::memcpy(out + w - 8, "Infinity", 8);
        if (neg) out[w - 9] = '-';
    } else {
        std::memcpy(out + w - 3, "Inf", 3);
        if (neg) out[w - 4] = '-';
    }
    return w;
}

constexpr std::uint64_t kPow10[20] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL,
                                      10000000000000000000ULL};

constexpr double kPow10d[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

using u128 = unsigned __int128;

// q = a * 10^p rounded to the nearest integer, ties to even, computed exactly
// in integers from a = m * 2^e.  False when the case is outside the fast path
// (then the caller converts with std::to_chars).
bool roundScaledSlow(double a, int p, std::uint64_t& q);
inline bool roundScaled(double a, int p, std::uint64_t& q) {
    if (p >= -22 && p <= 22) {
        // One rounded product (or quotient) y; below 2^52 every half-integer is a
        // double, so y lies on the same side of each as the exact value, and only
        // a y that is itself a half-integer needs the exact residual's sign.
        double scale = kPow10d[p >= 0 ? p : -p];  // exact
        double y = p >= 0 ? a * scale : a / scale;
        if (y < 4503599627370496.0) {
            // Adding and taking away 2^52 rounds y to an integer, ties to even.
            double r = (y + 4503599627370496.0) - 4503599627370496.0;
            q = static_cast<std::uint64_t>(static_cast<std::int64_t>(r));
            if (std::fabs(y - r) == 0.5) [[unlikely]] {  // y is a tie: the exact value decides
                double residual = p >= 0 ? std::fma(a, scale, -y) : -std::fma(y, scale, -a);
                if (residual != 0) q = static_cast<std::uint64_t>(static_cast<std::int64_t>(residual > 0 ? y + 0.5 : y - 0.5));
            }
            return true;
        }
    }
    return roundScaledSlow(a, p, q);
}
[[gnu::noinline]] bool roundScaledSlow(double a, int p, std::uint64_t& q) {
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    int be = static_cast<int>((bits >> 52) & 0x7FF);
    if (be == 0 || be == 0x7FF || p < -19 || p > 19) return false;
    std::uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    int e = be - 1075;  // a = m * 2^e
    if (p >= 0) {
        u128 n = static_cast<u128>(m) * kPow10[p];  // below 2^117
        if (e >= 0) {
            if (e > 10) return false;
            n <<= e;
        } else if (-e >= 118) {
            n = 0;  // below 2^-1: rounds to zero
        } else {
            int sh = -e;
            u128 whole = n >> sh;
            u128 rest = n - (whole << sh);
            u128 half = static_cast<u128>(1) << (sh - 1);
            if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
            n = whole;
        }
        if ((n >> 64) != 0) return false;
        q = static_cast<std::uint64_t>(n);
        return true;
    }
    std::uint64_t den = kPow10[-p];
    if (e >= 0) {
        if (e > 10) return false;
        std::uint64_t x = m << e;
        q = x / den;
        std::uint64_t rest = x % den;
        if (rest > den - rest || (rest == den - rest && (q & 1) != 0)) ++q;
        return true;
    }
    if (-e >= 64) return false;
    u128 bigDen = static_cast<u128>(den) << -e;
    if ((bigDen >> 63) != 0) return false;
    std::uint64_t d64 = static_cast<std::uint64_t>(bigDen);
    q = m / d64;
    std::uint64_t rest = m % d64;
    if (rest > d64 - rest || (rest == d64 - rest && (q & 1) != 0)) ++q;
    return true;
}

// The decimal digits of q, at least minDigits (zero-filled on the left); returns the count.
int digitsOf(std::uint64_t q, int minDigits, char* out) {
    char tmp[24];
    int n = static_cast<int>(std::to_chars(tmp, tmp + sizeof tmp, q).ptr - tmp);
    int pad = std::max(minDigits - n, 0);
    std::memset(out, '0', static_cast<std::size_t>(pad));
    std::memcpy(out + pad, tmp, static_cast<std::size_t>(n));
    return n + pad;
}

// The decimal digits of a value >= 0 rounded to 'decimals' places after the
// point (ties to even on the exact binary value).  Returns the digits without
// the point in digits[0..n) and the count of digits before the point (which
// may exceed n when rounding to tens or more: the rest are zeros).
struct Fixed {
    const char* digits;
    int n;
    int intCount;
};

Fixed fixedDigits(double a, int decimals, char* small) {
    std::uint64_t q;
    if (decimals >= 0 && roundScaled(a, decimals, q)) {
        int n = digitsOf(q, decimals + 1, small);  // at least one digit before the point
        return Fixed{small, n, n - decimals};
    }
    std::string& buf = digitBuffer(static_cast<std::size_t>(std::max(decimals, 0)) + 400);
    char* first = buf.data();
    char* last = first + buf.size();
    if (decimals >= 0) {
        auto r = std::to_chars(first, last, a, std::chars_format::fixed, decimals);
        char* end = r.ptr;
        char* point = std::find(first, end, '.');
        int intCount = static_cast<int>(point - first);
        if (point != end) std::memmove(point, point + 1, static_cast<std::size_t>(end - point - 1)), --end;
        return Fixed{first, static_cast<int>(end - first), intCount};
    }
    // Rounding to a power of ten above the units: round the exact integer part,
    // with what lies below it deciding ties.
    double ip = std::floor(a);
    bool below = a != ip;
    auto r = std::to_chars(first, last, ip, std::chars_format::fixed, 0);
    int n = static_cast<int>(r.ptr - first);
    int keep = n + decimals;  // digits that stay
    if (keep < 0) return Fixed{first, 0, -decimals};
    bool up = false;
    if (keep < n) {
        char rd = first[keep];
        bool rest = below;
        for (int i = keep + 1; i < n && !rest; ++i) rest = first[i] != '0';
        if (rd > '5' || (rd == '5' && (rest || (keep > 0 && (first[keep - 1] - '0') % 2 == 1)))) up = true;
    }
    if (up) {
        int i = keep - 1;
        while (i >= 0 && first[i] == '9') first[i--] = '0';
        if (i >= 0) {
            ++first[i];
        } else {
            std::memmove(first + 1, first, static_cast<std::size_t>(keep));
            first[0] = '1';
            ++keep;
        }
    }
    return Fixed{first, keep, keep - decimals};  // implied zeros up to the point
}

// Significant digits of a finite value > 0: digits[0..count) and the decimal
// exponent x of the first digit (value ~ d.ddd * 10^x), after rounding.
struct Scientific {
    char digits[800];
    int count;
    int exponent;
};

// The first count significant digits of a > 0 as an integer q (10^(count-1) <=
// q < 10^count) and the decimal exponent x of the first digit, for count <= 19.
bool scientificFast(double a, int count, std::uint64_t& q, int& x) {
    if (count > 19) return false;
    // Estimate the exponent from the binary one, then correct it on the exactly
    // rounded integer.
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    x = ((static_cast<int>((bits >> 52) & 0x7FF) - 1023) * 78913) >> 18;  // floor(log10 2^e)
    if (x >= -1 && x <= 21 && a >= kPow10d[x + 1]) ++x;                  // often one short
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!roundScaled(a, count - 1 - x, q)) return false;
        if (q < kPow10[count - 1]) {
            --x;
        } else if (q > kPow10[count]) {
            ++x;
        } else {
            if (q == kPow10[count]) {  // rounding carried into the next power
                q = kPow10[count - 1];
                ++x;
            }
            return true;
        }
    }
    return false;
}

// Writes the last count digits of v (zero-filled on the left) ending just
// before end and leaves in v what is left of it; returns where they start.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

template <class U>
[[gnu::always_inline]] inline char* putDigitsBackwardIn(char* end, U& v, int count) {
    while (count >= 2) {
        unsigned r = static_cast<unsigned>(v % 100);
        v /= 100;
        end -= 2;
        std::memcpy(end, kPairs + 2 * r, 2);
        count -= 2;
    }
    if (count > 0) {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return end;
}

[[gnu::always_inline]] inline char* putDigitsBackward(char* end, std::uint64_t& v, int count) {
    if (v <= 0xFFFFFFFFu) {  // 32-bit arithmetic is quicker
        std::uint32_t v32 = static_cast<std::uint32_t>(v);
        end = putDigitsBackwardIn(end, v32, count);
        v = v32;
        return end;
    }
    return putDigitsBackwardIn(end, v, count);
}

[[gnu::always_inline]] inline int digitCount(std::uint64_t v) {
    // 1233/4096 ~ log10(2): an estimate from the bit length, then one correction.
    if (v == 0) return 1;
    int bitsUsed = 64 - __builtin_clzll(v);
    int n = (bitsUsed * 1233) >> 12;
    return n + (n < 20 && v >= kPow10[n] ? 1 : 0);
}

// A field of w blanks; fields of 8 to 16 characters take two overlapping stores.
[[gnu::always_inline]] inline void fillBlanks(char* out, int w) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    if (w >= 8 && w <= 16) {
        std::memcpy(out, &kBlanks, 8);
        std::memcpy(out + w - 8, &kBlanks, 8);
    } else {
        std::memset(out, ' ', static_cast<std::size_t>(w));
    }
}

// The sign before the number that starts at p in a blank-filled field, without a
// branch on the sign (it follows the data): '-' or the blank that is there already.
[[gnu::always_inline]] inline void putSign(char* out, char* p, bool neg) {
    if (p > out) p[-1] = static_cast<char>(' ' + ('-' - ' ') * (neg ? 1 : 0));
}

void scientificDigits(double a, int count, Scientific& s) {
    std::uint64_t q;
    int x;
    if (scientificFast(a, count, q, x)) {
        s.count = digitsOf(q, count, s.digits);
        s.exponent = x;
        return;
    }
    char buf[850];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, count - 1);
    char* e = std::find(buf, r.ptr, 'e');
    int n = 0;
    for (char* p = buf; p != e; ++p)
        if (*p != '.') s.digits[n++] = *p;
    s.count = n;
    x = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, x);
    s.exponent = x;
}

// Starts a right-justified number of len characters in a field of w: blanks,
// the sign and the optional 0 before the point.
char* startNumber(char* out, int w, int len, bool neg, bool zero) {
    std::memset(out, ' ', static_cast<std::size_t>(w - len));
    char* p = out + (w - len);
    if (neg) *p++ = '-';
    if (zero) *p++ = '0';
    return p;
}

char* putUnsigned(char* p, unsigned v, int minDigits) {
    char tmp[12];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n < minDigits) tmp[n++] = '0';
    while (n > 0) *p++ = tmp[--n];
    return p;
}

}  // namespace

std::size_t fieldCapacity(int w, int d) {
    return static_cast<std::size_t>(std::max(w, 0)) + static_cast<std::size_t>(std::max(d, 0)) + 420;
}

int renderInt(char* out, int w, int m, int value) {
    bool neg = value < 0;
    std::uint64_t mag = neg ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    int n = (m == 0 && value == 0) ? 0 : std::max(digitCount(mag), std::max(m, 1));  // zero-filled to m
    int len = n + (neg ? 1 : 0);
    if (w == 0) w = std::max(len, 1);
    if (len > w) return stars(out, w);
    fillBlanks(out, w);
    putSign(out, putDigitsBackward(out + w, mag, n), neg);
    return w;
}

// The digit helpers inline into the converters; rare cases stay out of line.
[[gnu::noinline]] int renderFSlow(char* out, int w, int d, int scale, double value);
int renderF(char* out, int w, int d, int scale, double value) {
    if (!std::isfinite(value)) [[unlikely]] return renderNonFinite(out, w, value);
    bool neg = std::signbit(value);
    std::uint64_t q;
    if (w > 0 && d <= 18 && d + scale >= 0 && roundScaled(std::fabs(value), d + scale, q)) {
        // q / 10^d is the number shown.
        int intCount = q >= kPow10[d] ? digitCount(q) - d : 0;
        int len = (neg ? 1 : 0) + intCount + 1 + d;
        bool zero = intCount == 0 && (d == 0 || len + 1 <= w);
        if (zero) ++len;
        if (len > w) return stars(out, w);
        fillBlanks(out, w);
        std::uint64_t ip = q;
        char* p = putDigitsBackward(out + w, ip, d);
        *--p = '.';
        if (intCount > 0) p = putDigitsBackward(p, ip, intCount);
        if (zero) *--p = '0';
        putSign(out, p, neg);
        return w;
    }
    return renderFSlow(out, w, d, scale, value);
}
int renderFSlow(char* out, int w, int d, int scale, double value) {
    bool neg = std::signbit(value);
    char small[32];
    Fixed f = fixedDigits(std::fabs(value), d + scale, small);
    // Move the point by the scale factor; the digits after it are then d.
    int intCount = f.intCount + scale;
    const char* intDigits = f.digits;
    int leadingFracZeros = 0;
    if (intCount < 0) {
        leadingFracZeros = -intCount;
        intCount = 0;
    }
    while (intCount > 0 && *intDigits == '0') ++intDigits, --intCount;
    int fracAvail = f.n - static_cast<int>(intDigits - f.digits) - intCount;
    int len = (neg ? 1 : 0) + intCount + 1 + d;
    bool zero = intCount == 0 && (d == 0 || w == 0 ? d == 0 : len + 1 <= w);
    if (zero) ++len;
    if (w == 0) w = len;
    if (len > w) return stars(out, w);
    char* p = startNumber(out, w, len, neg, zero);
    std::memcpy(p, intDigits, static_cast<std::size_t>(intCount));
    p += intCount;
    *p++ = '.';
    int z = std::min(leadingFracZeros, d);
    std::memset(p, '0', static_cast<std::size_t>(z));
    p += z;
    int rest = std::min(d - z, std::max(fracAvail, 0));
    std::memcpy(p, intDigits + intCount, static_cast<std::size_t>(rest));
    p += rest;
    std::memset(p, '0', static_cast<std::size_t>(d - z - rest));
    return w;
}

[[gnu::flatten]] int renderE(char* out, int w, int d, int e, int scale, char letter, bool es, double value) {
    if (!std::isfinite(value)) return renderNonFinite(out, w, value);
    int k = es ? 1 : scale;
    int sig;  // significant digits shown
    if (k <= 0) {
        sig = d + k;
        if (sig <= 0) return -kFormatSyntax;
    } else {
        if (k >= d + 2) return -kFormatSyntax;
        sig = d + 1;
    }
    if (sig > 780) return -kFormatSyntax;
    bool neg = std::signbit(value);
    double a = std::fabs(value);
    std::uint64_t q = 0;
    int x = 0;
    bool fast = a == 0.0 ? sig <= 19 : scientificFast(a, sig, q, x);
    Scientific s;
    int exponent = 0;
    if (a == 0.0) {
        if (!fast) std::memset(s.digits, '0', static_cast<std::size_t>(sig));
    } else if (fast) {
        exponent = x + 1 - k;
    } else {
        scientificDigits(a, sig, s);
        exponent = s.exponent + 1 - k;
    }
    // Exponent part.
    char ex[16];
    int exLen = 0;
    unsigned mag = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    char expSign = exponent < 0 ? '-' : '+';
    if (e > 0) {
        unsigned limit = 1;
        for (int i = 0; i < e && limit <= 100000000u; ++i) limit *= 10;
        if (e < 10 && mag >= limit) return stars(out, w);
        ex[exLen++] = letter;
        ex[exLen++] = expSign;
        exLen = static_cast<int>(putUnsigned(ex + exLen, mag, std::min(e, 10)) - ex);
    } else if (mag <= 99) {
        ex[exLen++] = letter;
        ex[exLen++] = expSign;
        std::memcpy(ex + exLen, kPairs + 2 * mag, 2);
        exLen += 2;
    } else if (mag <= 999) {
        ex[exLen++] = expSign;
        exLen = static_cast<int>(putUnsigned(ex + exLen, mag, 3) - ex);
    } else {
        return stars(out, w);
    }
    int mantLen = k > 0 ? d + 2 : d + 1;  // digits, point, digits
    int len = (neg ? 1 : 0) + mantLen + exLen;
    bool zero = k <= 0 && len + 1 <= w;
    if (zero) ++len;
    if (len > w) return stars(out, w);
    if (fast) {
        fillBlanks(out, w);
        char* p = out + (w - exLen);
        std::memcpy(p, ex, static_cast<std::size_t>(exLen));
        if (k > 0) {
            p = putDigitsBackward(p, q, sig - k);
            *--p = '.';
            p = putDigitsBackward(p, q, k);
        } else {
            p = putDigitsBackward(p, q, sig);
            for (int i = 0; i < -k; ++i) *--p = '0';
            *--p = '.';
        }
        if (zero) *--p = '0';
        putSign(out, p, neg);
        return w;
    }
    char* p = startNumber(out, w, len, neg, zero);
    if (k > 0) {
        std::memcpy(p, s.digits, static_cast<std::size_t>(k));
        p += k;
        *p++ = '.';
        std::memcpy(p, s.digits + k, static_cast<std::size_t>(sig - k));
        p += sig - k;
    } else {
        *p++ = '.';
        std::memset(p, '0', static_cast<std::size_t>(-k));
        p += -k;
        std::memcpy(p, s.digits, static_cast<std::size_t>(sig));
        p += sig;
    }
    std::memcpy(p, ex, static_cast<std::size_t>(exLen));
    return w;
}

namespace {

// 10^d computed in the item's own precision, as the G decision compares in it.
template <class T>
T powerOfTen(int d) {
    T r = 1;
    for (int i = 0; i < (d >= 0 ? d : -d); ++i) r *= 10;
    return d >= 0 ? r : static_cast<T>(1.0 / static_cast<double>(r));  // the quotient in double, as compared
}

// The G decision: the decimals of the F form, or -1 for the E form.  The bounds
// 10^(s-1)*(1 - 0.5/10^d) are computed and compared in the item's precision.
template <class T>
int gDecimals(T m, int d) {
    if (m == 0) return d - 1;
    const T expD = powerOfTen<T>(d);
    const T rsc = 1 - T(0.5) / expD;
    volatile T bound = static_cast<T>(0.1 * static_cast<double>(rsc));
    if (m < bound || T(0.5) >= expD - m) return -1;
    int mid = 0, low = 0, high = d + 1, lbound = 0, ubound = d + 1;
    while (low <= high) {
        mid = (low + high) / 2;
        bound = powerOfTen<T>(mid - 1) * rsc;
        if (m < bound) {
            ubound = mid;
            if (ubound == lbound + 1) break;
            high = mid - 1;
        } else if (m > bound) {
            lbound = mid;
            if (ubound == lbound + 1) {
                ++mid;
                break;
            }
            low = mid + 1;
        } else {
            ++mid;
            break;
        }
    }
    return d + 1 - mid;
}

}  // namespace

int renderG(char* out, int w, int d, int e, int scale, double value, bool single) {
    if (!std::isfinite(value)) return renderNonFinite(out, w, value);
    if (d == 0) return renderE(out, w, d, e, scale, 'E', false, value);
    double a = std::fabs(value);
    int fd = single ? gDecimals(static_cast<float>(a), d) : gDecimals(a, d);
    if (fd < 0) return renderE(out, w, d, e, scale, 'E', false, value);
    int blanks = e > 0 ? e + 2 : 4;
    if (blanks >= w) blanks = w - 1;
    renderF(out, w - blanks, fd, 0, value);
    if (out[0] == '*') return stars(out, w);
    std::memset(out + (w - blanks), ' ', static_cast<std::size_t>(blanks));
    return w;
}

namespace {

using OutCursor = ItemCursor<Out>;

// One element of an output item, as the converters see it.
struct Element {
    enum Type { Int, Real, Text, Logical } type;
    int i = 0;  // for Real: 1 when the item is single precision
    double x = 0.0;
    std::string_view text;
};

Element intElement(Element::Type type, int i) { return Element{type, i, 0.0, {}}; }
Element realElement(double x) { return Element{Element::Real, 0, x, {}}; }
Element floatElement(float x) { return Element{Element::Real, 1, static_cast<double>(x), {}}; }
Element textElement(std::string_view t) { return Element{Element::Text, 0, 0.0, t}; }

Element elementOf(const Out& o, std::size_t j) {
    switch (o.kind()) {
    case Out::Kind::Int: return intElement(Element::Int, o.intValue());
    case Out::Kind::Double: return realElement(o.doubleValue());
    case Out::Kind::Float: return floatElement(o.floatValue());
    case Out::Kind::Text: return textElement(o.text());
    case Out::Kind::Logical: return intElement(Element::Logical, o.intValue());
    case Out::Kind::IntArray: return intElement(Element::Int, static_cast<const int*>(o.data())[j]);
    case Out::Kind::DoubleArray: return realElement(static_cast<const double*>(o.data())[j]);
    case Out::Kind::FloatArray: return floatElement(static_cast<const float*>(o.data())[j]);
    case Out::Kind::TextArray:
        return textElement(std::string_view(static_cast<const char*>(o.data()) + j * o.textLength(), o.textLength()));
    }
    return intElement(Element::Int, 0);
}

// The record being built: characters land at the cursor; blanks fill any gap
// left by X or T before a character that lands further right.
class RecordBuilder {
public:
    RecordBuilder(std::string& buf, std::size_t maxRecord) : buf_(buf), max_(maxRecord) {}

    // Room for n characters at the cursor, or nullptr when the record would overflow.
    [[gnu::always_inline]] char* place(std::size_t n) {
        std::size_t end = pos_ + n;
        if (end > max_) [[unlikely]] return nullptr;
        if (buf_.size() < end) [[unlikely]] grow(end);
        if (pos_ > len_) {  // blanks over the gap; a short one with one store
            if (pos_ - len_ <= 8 && len_ + 8 <= buf_.size())
                std::memcpy(buf_.data() + len_, "        ", 8);
            else
                gap();
        }
        char* p = buf_.data() + pos_;
        pos_ = end;
        len_ = std::max(len_, end);
        return p;
    }
    void right(std::size_t n) { pos_ += n; }
    void left(std::size_t n) { pos_ = n > pos_ ? 0 : pos_ - n; }
    void column(std::size_t c) { pos_ = c - 1; }
    std::string_view finish() {
        std::string_view r(buf_.data(), len_);
        pos_ = len_ = 0;
        return r;
    }

private:
    [[gnu::noinline]] void grow(std::size_t end) { buf_.resize(std::max(end, buf_.size() * 2)); }
    [[gnu::noinline]] void gap() { std::memset(buf_.data() + len_, ' ', pos_ - len_); }
    std::string& buf_;
    std::size_t max_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
};

// Record buffers, one per nesting level of formatted writes.
std::string& recordBuffer(int level) {
    static std::string buffers[4];
    return buffers[std::min(level, 3)];
}
int writeDepth = 0;

std::string& fieldBuffer(std::size_t need) {
    static std::string buf(2048, '\0');
    if (buf.size() < need) buf.resize(need);
    return buf;
}

// Converts one element through a data descriptor into field (w characters, or
// fieldCapacity when w is 0); returns its length or -status.
int renderElement(const Token& t, const Element& el, int scale, char* field) {
    switch (t.op) {
    case Op::I:
        if (el.type != Element::Int) return -kTypeMismatch;
        return renderInt(field, t.w, t.d, el.i);
    case Op::F:
    case Op::E:
    case Op::ES:
    case Op::D:
        if (el.type != Element::Real) return -kTypeMismatch;
        if (t.op == Op::F) return renderF(field, t.w, t.d, scale, el.x);
        return renderE(field, t.w, t.d, t.e, scale, t.op == Op::D ? 'D' : 'E', t.op == Op::ES, el.x);
    case Op::G:
        switch (el.type) {
        case Element::Real: return renderG(field, t.w, t.d, t.e, scale, el.x, el.i == 1);
        case Element::Int: return renderInt(field, t.w, -1, el.i);
        case Element::Logical: break;
        case Element::Text: {
            std::size_t n = std::min(el.text.size(), static_cast<std::size_t>(t.w));
            std::memset(field, ' ', static_cast<std::size_t>(t.w) - n);
            std::memcpy(field + (t.w - n), el.text.data(), n);
            return t.w;
        }
        }
        [[fallthrough]];
    case Op::L:
        if (el.type != Element::Logical) return -kTypeMismatch;
        std::memset(field, ' ', static_cast<std::size_t>(t.w - 1));
        field[t.w - 1] = (el.i & 1) ? 'T' : 'F';
        return t.w;
    default:
        return -kTypeMismatch;
    }
}

}  // namespace

int formatWrite(const Format& fmt, std::span<const Out> items, RecordSink& sink, std::size_t maxRecord) {
    if (fmt.status() != 0) return fmt.status();
    const Format::Impl& f = fmt.impl();
    struct Depth {
        Depth() { ++writeDepth; }
        ~Depth() { --writeDepth; }
    } depthGuard;
    RecordBuilder rec(recordBuffer(writeDepth - 1), maxRecord);
    FormatWalker walk(f);
    OutCursor cur(items);
    int scale = 0;
    for (;;) {
        const Token& t = walk.next();
        if (t.op == Op::End) {
            if (!cur.more()) break;
            if (!f.revertHasData) return kNoDataDescriptor;  // reversion would find no data descriptor
            if (int st = sink.record(rec.finish()); st != 0) return st;
            walk.revert();
            continue;
        }
        if (isDataOp(t.op)) {
            if (!cur.more()) break;
            Element el = elementOf(cur.item(), cur.element());
            if (t.op == Op::A) {
                if (el.type != Element::Text) return kTypeMismatch;
                std::size_t n = el.text.size();
                std::size_t w = t.w < 0 ? n : static_cast<std::size_t>(t.w);
                char* p = rec.place(w);
                if (p == nullptr) return kRecordOverflow;
                if (w > n) {
                    std::memset(p, ' ', w - n);
                    std::memcpy(p + (w - n), el.text.data(), n);
                } else {
                    std::memcpy(p, el.text.data(), w);
                }
            } else {
                // Fields of a known width are rendered straight into the record; a
                // minimal-width F field also holds the digits its scale factor adds.
                std::size_t minimal = fieldCapacity(0, t.d) + static_cast<std::size_t>(std::abs(scale));
                char* field = t.w > 0 ? rec.place(static_cast<std::size_t>(t.w)) : fieldBuffer(minimal).data();
                if (field == nullptr) return kRecordOverflow;
                int len = renderElement(t, el, scale, field);
                if (len < 0) return -len;
                if (t.w == 0) {
                    char* p = rec.place(static_cast<std::size_t>(len));
                    if (p == nullptr) return kRecordOverflow;
                    std::memcpy(p, field, static_cast<std::size_t>(len));
                }
            }
            cur.advance();
            continue;
        }
        switch (t.op) {
        case Op::Lit: {
            char* p = rec.place(static_cast<std::size_t>(t.w));
            if (p == nullptr) return kRecordOverflow;
            std::memcpy(p, f.literals.data() + t.d, static_cast<std::size_t>(t.w));
            break;
        }
        case Op::X: rec.right(static_cast<std::size_t>(t.w)); break;
        case Op::TL: rec.left(static_cast<std::size_t>(t.w)); break;
        case Op::T: rec.column(static_cast<std::size_t>(t.w)); break;
        case Op::Scale: scale = t.w; break;
        case Op::Slash:
            if (int st = sink.record(rec.finish()); st != 0) return st;
            break;
        case Op::Colon:
            if (!cur.more()) return sink.record(rec.finish());
            break;
        default: break;
        }
    }
    return sink.record(rec.finish());
}

}  // namespace rf::detail
