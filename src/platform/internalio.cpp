// Internal files: formatted writes into texts, formatted and list-directed reads
// from a text.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/fmtengine.h"
#include "platform/formatimpl.h"

namespace rf {

namespace {

// Records go into consecutive texts of len characters; one more than n gives 27.
class TextsSink : public detail::RecordSink {
public:
    TextsSink(char* first, std::size_t n, std::size_t len) : first_(first), n_(n), len_(len) {}
    int record(std::string_view rec) override {
        if (next_ >= n_) return kTooManyRecords;
        std::memcpy(first_ + next_ * len_, rec.data(), rec.size());
        ++next_;
        return 0;
    }

private:
    char* first_;
    std::size_t n_;
    std::size_t len_;
    std::size_t next_ = 0;
};

}  // namespace

int writeTexts(char* first, std::size_t n, std::size_t len, const Format& fmt, std::initializer_list<Out> items) {
    std::memset(first, ' ', n * len);
    TextsSink sink(first, n, len);
    return detail::formatWrite(fmt, std::span<const Out>(items.begin(), items.size()), sink, len);
}

int writeText(std::span<char> text, const Format& fmt, std::initializer_list<Out> items) {
    std::memset(text.data(), ' ', text.size());
    TextsSink sink(text.data(), 1, text.size());
    return detail::formatWrite(fmt, std::span<const Out>(items.begin(), items.size()), sink, text.size());
}

int writeText(std::span<char> text, std::string_view fmt, std::initializer_list<Out> items) {
    return writeText(text, cachedFormat(fmt), items);
}

int readText(std::string_view text, const Format& fmt, std::initializer_list<In> items) {
    detail::OneRecordSource source(text);
    return detail::formatRead(fmt, std::span<const In>(items.begin(), items.size()), source);
}

int readText(std::string_view text, std::string_view fmt, std::initializer_list<In> items) {
    return readText(text, cachedFormat(fmt), items);
}

// ---------------------------------------------------------------- list-directed input

namespace {

bool isSeparator(char c) { return c == ' ' || c == ',' || c == '/' || c == '\t'; }

// The values of a list-directed record: each call gives the next value, a null
// value (",,", "r*"), the end of the list ("/"), or the end of the record.
class ListScanner {
public:
    enum class Kind { Value, Null, Slash, End, Bad };

    explicit ListScanner(std::string_view text) : s_(text) {}
    bool quoted() const { return quoted_; }      // the last value was in quotes
    bool repeated() const { return repeated_; }  // it repeats the value before it (r*c)

    Kind next(std::string_view& value) {
        repeated_ = repeatLeft_ > 0;
        if (repeatLeft_ > 0) {
            --repeatLeft_;
            value = repeatValue_;
            return repeatNull_ ? Kind::Null : Kind::Value;
        }
        skipBlanks();
        if (i_ >= s_.size()) return Kind::End;
        char c = s_[i_];
        if (c == '/') return Kind::Slash;
        if (c == ',') {  // a value left out
            ++i_;
            return Kind::Null;
        }
        // A repeat count r*: digits followed by '*'.
        std::size_t j = i_;
        while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9') ++j;
        if (j > i_ && j < s_.size() && s_[j] == '*') {
            long long r = 0;
            for (std::size_t k = i_; k < j; ++k) r = std::min(r * 10 + (s_[k] - '0'), 1000000000LL);
            if (r == 0) return Kind::Bad;
            i_ = j + 1;
            if (i_ >= s_.size() || isSeparator(s_[i_])) {
                repeatNull_ = true;
                repeatValue_ = {};
                endValue();
            } else {
                repeatNull_ = false;
                if (!constant(repeatValue_)) return Kind::Bad;
            }
            repeatLeft_ = r - 1;
            value = repeatValue_;
            return repeatNull_ ? Kind::Null : Kind::Value;
        }
        return constant(value) ? Kind::Value : Kind::Bad;
    }

private:
    void skipBlanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    // After a value: blanks, then at most one comma, as its separator.
    void endValue() {
        skipBlanks();
        if (i_ < s_.size() && s_[i_] == ',') ++i_;
    }
    // A quoted string (doubled quotes inside) or characters up to a separator;
    // false when a closing quote is not followed by a separator.
    bool constant(std::string_view& value) {
        char q = s_[i_];
        if (q == '\'' || q == '"') {
            std::string& buf = buffers_[which_ ^= 1];
            buf.clear();
            bool closed = detail::readQuoted(s_, i_, buf);  // an unclosed quote ends with the record
            value = buf;
            quoted_ = true;
            if (closed && i_ < s_.size() && !isSeparator(s_[i_])) return false;
        } else {
            std::size_t start = i_;
            while (i_ < s_.size() && !isSeparator(s_[i_])) ++i_;
            value = s_.substr(start, i_ - start);
            quoted_ = false;
        }
        endValue();
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    long long repeatLeft_ = 0;
    bool repeatNull_ = false;
    std::string_view repeatValue_;
    std::string buffers_[2];  // the last two quoted values (one may be repeating)
    int which_ = 0;
    bool quoted_ = false;
    bool repeated_ = false;
};

// A list value for a number needs a digit before its exponent: a sign or a point
// alone, or an exponent without a mantissa ("e5", "--2"), is no number here.
bool notANumber(std::string_view v, bool quoted) {
    if (quoted) return true;
    std::size_t start = !v.empty() && (v[0] == '+' || v[0] == '-') ? 1 : 0;
    std::size_t end = v.find_first_of("EeDdQq+-", start);
    return v.substr(start, end == std::string_view::npos ? end : end - start).find_first_of("0123456789") ==
           std::string_view::npos;
}

// Stores one list-directed value into element j of an item; 0 or 64.
int storeValue(std::string_view v, bool quoted, const In& item, std::size_t j) {
    using K = In::Kind;
    switch (item.kind()) {
    case K::Int:
    case K::IntArray:
        if (notANumber(v, quoted) || v.find(' ') != std::string_view::npos) return kInputConversion;
        return detail::readIntField(v, static_cast<int*>(item.data())[j]);
    case K::Double:
    case K::DoubleArray:
        if (notANumber(v, quoted)) return kInputConversion;
        return detail::readRealField(v, 0, 0, static_cast<double*>(item.data())[j]);
    case K::Float:
    case K::FloatArray:
        if (notANumber(v, quoted)) return kInputConversion;
        return detail::readRealField(v, 0, 0, static_cast<float*>(item.data())[j]);
    case K::Logical:
        if (quoted) return kInputConversion;
        return detail::readLogicalField(v, *static_cast<int*>(item.data()));
    case K::Text:
    case K::TextArray: {
        std::size_t n = item.kind() == K::Text ? item.count() : item.textLength();
        char* dest = static_cast<char*>(item.data()) + (item.kind() == K::Text ? 0 : j * n);
        std::size_t m = std::min(n, v.size());
        std::memcpy(dest, v.data(), m);
        std::memset(dest + m, ' ', n - m);
        return 0;
    }
    }
    return kTypeMismatch;
}

}  // namespace

// Items that take the same list values: a repeated value (r*c) must go to
// items of one type.
int typeClass(In::Kind k) {
    using K = In::Kind;
    switch (k) {
    case K::Int:
    case K::IntArray: return 0;
    case K::Double:
    case K::DoubleArray: return 1;
    case K::Float:
    case K::FloatArray: return 2;
    case K::Text:
    case K::TextArray: return 3;
    case K::Logical: return 4;
    }
    return 5;
}

int readList(std::string_view text, std::initializer_list<In> items) {
    ListScanner scan(text);
    int repeatClass = -1;
    for (const In& item : items) {
        bool array = item.kind() == In::Kind::IntArray || item.kind() == In::Kind::DoubleArray ||
                     item.kind() == In::Kind::FloatArray || item.kind() == In::Kind::TextArray;
        std::size_t count = array ? item.count() : 1;
        for (std::size_t j = 0; j < count; ++j) {
            std::string_view v;
            switch (scan.next(v)) {
            case ListScanner::Kind::Slash: return 0;
            case ListScanner::Kind::End: return kEndOfFile;
            case ListScanner::Kind::Bad: return kInputConversion;
            case ListScanner::Kind::Null: break;
            case ListScanner::Kind::Value:
                if (!scan.repeated()) {
                    repeatClass = typeClass(item.kind());
                } else if (repeatClass != typeClass(item.kind())) {
                    return kInputConversion;
                }
                if (int st = storeValue(v, scan.quoted(), item, j); st != 0) return st;
                break;
            }
        }
    }
    return 0;
}

}  // namespace rf
