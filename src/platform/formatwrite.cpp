// Formatted output: the field converters (I, F, E, ES, D, G) and the walk of a
// format over the output items, rendering each record into a reusable buffer.
#include <algorithm>
#include <charconv>
#include <cmath>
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

// NaN and Infinity as gfortran writes them in a field of width w.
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

// The decimal digits of a value >= 0 rounded to 'decimals' places after the
// point (ties to even on the exact binary value).  Returns the digits without
// the point in digits[0..n) and the count of digits before the point (which
// may exceed n when rounding to tens or more: the rest are zeros).
struct Fixed {
    const char* digits;
    int n;
    int intCount;
};

Fixed fixedDigits(double a, int decimals) {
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

void scientificDigits(double a, int count, Scientific& s) {
    char buf[850];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, count - 1);
    char* e = std::find(buf, r.ptr, 'e');
    int n = 0;
    for (char* p = buf; p != e; ++p)
        if (*p != '.') s.digits[n++] = *p;
    s.count = n;
    int x = 0;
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
    unsigned mag = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char digits[12];
    int n = 0;
    if (!(m == 0 && value == 0)) n = static_cast<int>(putUnsigned(digits, mag, std::max(m, 1)) - digits);
    int len = n + (value < 0 ? 1 : 0);
    if (w == 0) w = std::max(len, 1);
    if (len > w) return stars(out, w);
    char* p = startNumber(out, w, len, value < 0, false);
    std::memcpy(p, digits, static_cast<std::size_t>(n));
    return w;
}

int renderF(char* out, int w, int d, int scale, double value) {
    if (!std::isfinite(value)) return renderNonFinite(out, w, value);
    bool neg = std::signbit(value);
    Fixed f = fixedDigits(std::fabs(value), d + scale);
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

int renderE(char* out, int w, int d, int e, int scale, char letter, bool es, double value) {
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
    Scientific s;
    int exponent = 0;
    if (a == 0.0) {
        std::memset(s.digits, '0', static_cast<std::size_t>(sig));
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
        exLen = static_cast<int>(putUnsigned(ex + exLen, mag, 2) - ex);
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
    return d >= 0 ? r : T(1) / r;
}

// The G decision: the decimals of the F form, or -1 for the E form.  The bounds
// 10^(s-1)*(1 - 0.5/10^d) are computed and compared in the item's precision.
template <class T>
int gDecimals(T m, int d) {
    if (m == 0) return d - 1;
    const T expD = powerOfTen<T>(d);
    const T rsc = 1 - T(0.5) / expD;
    volatile T bound = T(0.1) * rsc;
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
    char* place(std::size_t n) {
        std::size_t end = pos_ + n;
        if (end > max_) return nullptr;
        if (buf_.size() < end) buf_.resize(std::max(end, buf_.size() * 2));
        if (pos_ > len_) std::memset(buf_.data() + len_, ' ', pos_ - len_);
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

// Converts one element through a data descriptor into field; returns its length or -status.
int renderElement(const Token& t, const Element& el, int scale, char*& field) {
    switch (t.op) {
    case Op::I:
        if (el.type != Element::Int) return -kTypeMismatch;
        field = fieldBuffer(fieldCapacity(t.w, 0)).data();
        return renderInt(field, t.w, t.d, el.i);
    case Op::F:
    case Op::E:
    case Op::ES:
    case Op::D:
        if (el.type != Element::Real) return -kTypeMismatch;
        field = fieldBuffer(fieldCapacity(t.w, t.d)).data();
        if (t.op == Op::F) return renderF(field, t.w, t.d, scale, el.x);
        return renderE(field, t.w, t.d, t.e, scale, t.op == Op::D ? 'D' : 'E', t.op == Op::ES, el.x);
    case Op::G:
        field = fieldBuffer(fieldCapacity(t.w, t.d)).data();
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
        field = fieldBuffer(fieldCapacity(t.w, 0)).data();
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
            if (!f.hasData) return kNoDataDescriptor;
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
                char* field = nullptr;
                int len = renderElement(t, el, scale, field);
                if (len < 0) return -len;
                char* p = rec.place(static_cast<std::size_t>(len));
                if (p == nullptr) return kRecordOverflow;
                std::memcpy(p, field, static_cast<std::size_t>(len));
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
