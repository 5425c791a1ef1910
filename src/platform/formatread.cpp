// Formatted input: the field converters and the walk of a format over the input
// items, taking records from a source.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/fmtengine.h"
#include "platform/formatimpl.h"

namespace rf::detail {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A real field split into its parts: the digits of the mantissa (leading zeros
// dropped) and the power of ten that applies to them.
struct RealText {
    bool negative = false;
    bool zero = true;  // no nonzero digit
    std::string_view digits;
    long long power = 0;
};

constexpr long long kPowerCap = 1000000000LL;

// Parses sign, digits, point, digits and an exponent (E, D or Q with an optional
// sign, or a sign alone); blanks are ignored.  Returns 0 or 64.
int splitReal(std::string_view field, int d, int scale, char* work, RealText& r) {
    std::size_t n = 0;
    for (char c : field)
        if (c != ' ') work[n++] = c;
    std::size_t i = 0;
    if (n == 0) return 0;
    if (work[0] == '+' || work[0] == '-') {
        r.negative = work[0] == '-';
        ++i;
        if (i == n) {  // a sign alone reads as plus zero
            r.negative = false;
            return 0;
        }
    }
    std::size_t digitsStart = n;
    std::size_t count = 0;
    long long fracDigits = 0;
    bool point = false;
    for (; i < n; ++i) {
        char c = work[i];
        if (isDigit(c)) {
            if (count == 0 && c == '0') {
                if (point) ++fracDigits;
                continue;
            }
            if (count == 0) digitsStart = i;
            work[digitsStart + count++] = c;  // compacts the digits over the point
            if (point) ++fracDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    long long exponent = 0;
    bool hasExponent = false;
    if (i < n) {
        char c = work[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') ++i;
        else if (c != '+' && c != '-') return kInputConversion;
        bool negExp = false;
        if (i < n && (work[i] == '+' || work[i] == '-')) negExp = work[i++] == '-';
        if (i == n) return kInputConversion;
        for (; i < n; ++i) {
            if (!isDigit(work[i])) return kInputConversion;
            if (exponent < kPowerCap) exponent = exponent * 10 + (work[i] - '0');
        }
        if (negExp) exponent = -exponent;
        hasExponent = true;
    }
    // The exponent as written, adjusted for implied decimals and the scale
    // factor, may have at most four digits; more is a conversion error.
    long long written = (hasExponent ? exponent : -scale) - (point ? 0 : d);
    if (written >= 10000 || written <= -10000) return kInputConversion;
    if (count == 0) return 0;
    r.zero = false;
    r.digits = std::string_view(work + digitsStart, count);
    r.power = exponent - (point ? fracDigits : d) - (hasExponent ? 0 : scale);
    return 0;
}

// Converts into the target type with one rounding; 981 when out of range.
template <class T>
int convertReal(std::string_view field, int d, int scale, T& value) {
    char local[128];
    std::string big;
    char* work = local;
    if (field.size() + 32 > sizeof local) {
        big.resize(field.size() + 32);
        work = big.data();
    }
    RealText r;
    if (int st = splitReal(field, d, scale, work, r); st != 0) return st;
    if (r.zero) {
        value = r.negative ? -T(0) : T(0);
        return 0;
    }
    // Digits, then 'e' and the power, straight after them in the work space.
    char* first = const_cast<char*>(r.digits.data());
    char* end = first + r.digits.size();
    *end++ = 'e';
    end = std::to_chars(end, end + 24, r.power).ptr;
    T v{};
    auto res = std::from_chars(first, end, v);
    if (res.ec == std::errc::result_out_of_range) {
        // Decide by magnitude: far above gives 981, far below is zero.
        long long magnitude = static_cast<long long>(r.digits.size()) + r.power;
        if (magnitude > 0) return kRealOutOfRange;
        v = T(0);
    } else if (res.ec != std::errc() || !std::isfinite(v)) {
        return kRealOutOfRange;
    }
    value = r.negative ? -v : v;
    return 0;
}

}  // namespace

int readIntField(std::string_view field, int& value) {
    std::size_t i = 0;
    std::size_t n = field.size();
    auto skip = [&] {
        while (i < n && field[i] == ' ') ++i;
    };
    skip();
    if (i == n) {
        value = 0;
        return 0;
    }
    bool neg = false;
    if (field[i] == '+' || field[i] == '-') {
        neg = field[i++] == '-';
        skip();
    }
    // A sign or a point alone (blanks aside) reads as 0, as in a real field.
    if (i == n || (field[i] == '.' && field.find_first_not_of(' ', i + 1) == std::string_view::npos)) {
        value = 0;
        return 0;
    }
    long long v = 0;
    for (; i < n; ++i) {
        char c = field[i];
        if (c == ' ') continue;
        if (!isDigit(c)) return kInputConversion;
        v = v * 10 + (c - '0');
        if (v > 2147483648LL) return kInputConversion;
    }
    if (neg) v = -v;
    if (v > std::numeric_limits<int>::max()) return kInputConversion;
    value = static_cast<int>(v);
    return 0;
}

int readRealField(std::string_view field, int d, int scale, double& value) {
    return convertReal(field, d, scale, value);
}

int readRealField(std::string_view field, int d, int scale, float& value) {
    return convertReal(field, d, scale, value);
}

int readLogicalField(std::string_view field, int& value) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    if (i < field.size() && field[i] == '.') ++i;
    if (i >= field.size()) return kInputConversion;
    char c = field[i];
    if (c == 'T' || c == 't') {
        value = 1;
        return 0;
    }
    if (c == 'F' || c == 'f') {
        value = 0;
        return 0;
    }
    return kInputConversion;
}

namespace {

using InCursor = ItemCursor<In>;

// Aw into a text of n characters: w >= n takes the rightmost n, w < n pads.
void readTextField(std::string_view field, char* dest, std::size_t n) {
    if (field.size() >= n) {
        std::memcpy(dest, field.data() + (field.size() - n), n);
    } else {
        std::memcpy(dest, field.data(), field.size());
        std::memset(dest + field.size(), ' ', n - field.size());
    }
}

// Stores one field into the current element through a data descriptor.
int readElement(const Token& t, std::string_view field, int scale, const In& item, std::size_t j) {
    using K = In::Kind;
    K k = item.kind();
    bool isInt = k == K::Int || k == K::IntArray;
    bool isDouble = k == K::Double || k == K::DoubleArray;
    bool isFloat = k == K::Float || k == K::FloatArray;
    bool isText = k == K::Text || k == K::TextArray;
    switch (t.op) {
    case Op::I:
        if (!isInt) return kTypeMismatch;
        return readIntField(field, static_cast<int*>(item.data())[j]);
    case Op::G:
        if (isInt) return readIntField(field, static_cast<int*>(item.data())[j]);
        if (k == K::Logical) return readLogicalField(field, *static_cast<int*>(item.data()));
        if (isText) break;
        [[fallthrough]];
    case Op::F:
    case Op::E:
    case Op::ES:
    case Op::D:
        if (isDouble) return readRealField(field, t.d, scale, static_cast<double*>(item.data())[j]);
        if (isFloat) return readRealField(field, t.d, scale, static_cast<float*>(item.data())[j]);
        return kTypeMismatch;
    case Op::L:
        if (k != K::Logical) return kTypeMismatch;
        return readLogicalField(field, *static_cast<int*>(item.data()));
    case Op::A:
        break;
    default:
        return kTypeMismatch;
    }
    if (!isText) return kTypeMismatch;
    if (k == K::Text) {
        readTextField(field, static_cast<char*>(item.data()), item.count());
    } else {
        readTextField(field, static_cast<char*>(item.data()) + j * item.textLength(), item.textLength());
    }
    return 0;
}

// A field of w characters at the cursor, blank-padded past the record's end.
class FieldReader {
public:
    void start(std::string_view rec) {
        rec_ = rec;
        pos_ = 0;
    }
    std::string_view take(std::size_t w) {
        std::size_t from = pos_;
        pos_ += w;
        if (from + w <= rec_.size()) return rec_.substr(from, w);
        if (pad_.size() < w) pad_.resize(std::max(w, pad_.size() * 2));
        std::size_t have = from < rec_.size() ? rec_.size() - from : 0;
        if (have > 0) std::memcpy(pad_.data(), rec_.data() + from, have);  // an empty record may hold no pointer
        std::memset(pad_.data() + have, ' ', w - have);
        return std::string_view(pad_.data(), w);
    }
    std::size_t remaining() const { return pos_ < rec_.size() ? rec_.size() - pos_ : 0; }
    void right(std::size_t n) { pos_ += n; }
    void left(std::size_t n) { pos_ = n > pos_ ? 0 : pos_ - n; }
    void column(std::size_t c) { pos_ = c - 1; }

private:
    std::string_view rec_;
    std::size_t pos_ = 0;
    std::string pad_;
};

}  // namespace

int formatRead(const Format& fmt, std::span<const In> items, RecordSource& source) {
    if (fmt.status() != 0) return fmt.status();
    const Format::Impl& f = fmt.impl();
    static FieldReader reader;
    std::string_view rec;
    if (int st = source.next(rec); st != 0) return st;
    reader.start(rec);
    FormatWalker walk(f);
    InCursor cur(items);
    int scale = 0;
    for (;;) {
        const Token& t = walk.next();
        if (t.op == Op::End) {
            if (!cur.more()) return 0;
            if (!f.revertHasData) return kNoDataDescriptor;  // reversion would find no data descriptor
            if (int st = source.next(rec); st != 0) return st;
            reader.start(rec);
            walk.revert();
            continue;
        }
        if (isDataOp(t.op)) {
            if (!cur.more()) return 0;
            const In& item = cur.item();
            std::size_t w;
            if (t.w >= 0) {
                w = static_cast<std::size_t>(t.w);
            } else if (item.kind() == In::Kind::TextArray) {
                w = item.textLength();
            } else if (item.kind() == In::Kind::Text) {
                w = item.count();
            } else {
                return kTypeMismatch;
            }
            if (w == 0 && t.op != Op::A) w = reader.remaining();  // I0, F0.d: the rest of the record
            if (int st = readElement(t, reader.take(w), scale, item, cur.element()); st != 0) return st;
            cur.advance();
            continue;
        }
        switch (t.op) {
        case Op::Lit: reader.right(static_cast<std::size_t>(t.w)); break;
        case Op::X: reader.right(static_cast<std::size_t>(t.w)); break;
        case Op::TL: reader.left(static_cast<std::size_t>(t.w)); break;
        case Op::T: reader.column(static_cast<std::size_t>(t.w)); break;
        case Op::Scale: scale = t.w; break;
        case Op::Slash:
            if (int st = source.next(rec); st != 0) return st;
            reader.start(rec);
            break;
        case Op::Colon:
            if (!cur.more()) return 0;
            break;
        default: break;
        }
    }
}

}  // namespace rf::detail
