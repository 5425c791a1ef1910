// Parsing of format texts into tokens, and the cache of parsed formats.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/formatimpl.h"

namespace rf {

namespace {

using detail::Op;
using detail::Token;

// Also keeps the arithmetic in number() far from overflow, as the limit is tested after each
// digit.
constexpr int kMaxNumber = 1 << 20;  // widths, counts and repeats (the record cap)

// Reads a format text; blanks are ignored outside literals, letters in either case.
class Parser {
public:
    Parser(std::string_view text, Format::Impl& out) : s_(text), f_(out) {}

    // Fills the token list, closes it with End, and then settles what reversion may do. On false
    // the output may be half filled, and the Format constructor clears it.
    bool parse() {
        if (peek() != '(') return false;
        ++i_;
        if (!parseList(0)) return false;
        f_.tokens.push_back(Token{Op::End});
        // Reversion restarts at revertTo, which stays 0 when there is no inner group. Without a
        // data descriptor from there on, another pass could not consume an item, so the flag lets
        // that case be told apart.
        for (std::size_t i = static_cast<std::size_t>(f_.revertTo); i < f_.tokens.size(); ++i)
            if (detail::isDataOp(f_.tokens[i].op)) f_.revertHasData = true;
        return true;  // anything after the final ')' is ignored
    }

private:
    // The next character that is not a blank, upper-cased; 0 at the end.
    char peek() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
        if (i_ >= s_.size()) return 0;
        char c = s_[i_];
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // An unsigned number; -1 when there is none or it is too large.
    int number() {
        if (!isDigit(peek())) return -1;
        long long v = 0;
        // peek() skips blanks between digits too, so "1 2" is 12, and "I5 3X" without a comma
        // reads as I53 followed by X.
        while (isDigit(peek())) {
            v = v * 10 + (s_[i_++] - '0');
            if (v > kMaxNumber) return -1;
        }
        return static_cast<int>(v);
    }

    // Returns true so that a case can add its token and report success in one expression.
    bool add(Op op, int repeat, int w = 0, int d = 0, int e = 0) {
        f_.tokens.push_back(Token{op, repeat, w, d, e});
        return true;
    }

    // The items of a group up to and including its ')'.
    bool parseList(int depth) {
        // Commas between items are optional, but one with no item before it is refused, as in
        // "(,I5)" or "(I5,,I3)".
        bool needItem = true;  // at the start and after a comma
        for (;;) {
            char c = peek();
            // The text ended before the group's ')'.
            if (c == 0) return false;
            if (c == ')') {  // a trailing comma is accepted
                ++i_;
                return true;
            }
            if (c == ',') {
                if (needItem) return false;
                ++i_;
                needItem = true;
                continue;
            }
            if (!parseItem(depth)) return false;
            needItem = false;
        }
    }

    bool parseItem(int depth) {
        bool negative = false;
        bool sign = false;
        char c = peek();
        if (c == '+' || c == '-') {
            negative = c == '-';
            sign = true;
            ++i_;
        }
        // The leading number can be a repeat count, the distance of an X or a scale factor; which
        // one is known only from the letter after it. -1 means no count was read.
        int count = number();
        c = peek();
        // A sign is legal only on a scale factor, so "-2P" passes and "-2X" does not.
        if (sign && (count < 0 || c != 'P')) return false;
        if (c == 'P') {
            if (count < 0) return false;
            ++i_;
            // The scale is kept in w with its sign, and the repeat stays 1: "-2P" gives w = -2.
            return add(Op::Scale, 1, negative ? -count : count);
        }
        if (count == 0 && c != 'X') return false;
        int repeat = count < 0 ? 1 : count;
        if (c == '(') {
            // Allows 31 groups inside one another within the outer parentheses, which fits the 32
            // frames of FormatWalker's stack and also bounds the recursion here.
            if (depth + 1 >= detail::kMaxGroupDepth) return false;
            ++i_;
            int open = static_cast<int>(f_.tokens.size());
            // Each top-level group overwrites this, so the last one wins: in "(I3,2(F5.1),(A4))"
            // the groups open at tokens 1 and 4, and reversion starts at 4.
            if (depth == 0) f_.revertTo = open;
            add(Op::GroupOpen, repeat);
            if (!parseList(depth + 1)) return false;
            int close = static_cast<int>(f_.tokens.size());
            add(Op::GroupClose, 1, 0, open);
            // The opening token is patched by index, since tokens added in between may have moved
            // the vector's storage.
            f_.tokens[open].d = close;
            return true;
        }
        if (c == '\'' || c == '"') {
            // A literal takes no repeat count; it has to be put in a group to be repeated.
            if (count >= 0) return false;
            return literal();
        }
        ++i_;
        switch (c) {
        case 'X':
            // The count becomes the distance and not a repeat: "5X" is one token with w = 5.
            return count != 0 && add(Op::X, 1, repeat);
        case '/':
            return add(Op::Slash, repeat);
        case ':':
            return count < 0 && add(Op::Colon, 1);
        case 'T': {
            if (count >= 0) return false;
            char n = peek();
            Op op = Op::T;
            // TRn moves right just as nX does and shares its op. Only plain T refuses 0, since
            // columns count from 1.
            if (n == 'L' || n == 'R') {
                ++i_;
                op = n == 'L' ? Op::TL : Op::X;
            }
            int w = number();
            if (w < 0 || (op == Op::T && w == 0)) return false;
            return add(op, 1, w);
        }
        case 'I': {
            int w = number();
            if (w < 0) return false;
            // -1 marks a missing m, which differs from an explicit 0. Width 0 asks for the minimal
            // width, so m is held against w only when w is positive.
            int m = -1;
            if (peek() == '.') {
                ++i_;
                m = number();
                if (m < 0 || (w > 0 && m > w)) return false;
            }
            return add(Op::I, repeat, w, m);
        }
        case 'F':
            return real(Op::F, repeat, true, false);
        case 'D':
            return real(Op::D, repeat, false, false);
        case 'E':
            // The second letter has to be looked at before the width, or "ES12.4" would fail as an
            // E with no number.
            if (peek() == 'S') {
                ++i_;
                return real(Op::ES, repeat, false, true);
            }
            return real(Op::E, repeat, false, true);
        case 'G':
            return real(Op::G, repeat, false, true);
        case 'A': {
            // A bare A keeps width -1, while an explicit A0 is refused.
            int w = -1;
            if (isDigit(peek())) {
                w = number();
                if (w <= 0) return false;
            }
            return add(Op::A, repeat, w);
        }
        case 'L': {
            int w = number();
            if (w <= 0) return false;
            return add(Op::L, repeat, w);
        }
        default:
            return false;
        }
    }

    // w.d with an optional Ee; F alone allows w = 0.
    bool real(Op op, int repeat, bool zeroWidth, bool exponent) {
        int w = number();
        if (w < 0 || (w == 0 && !zeroWidth)) return false;
        // The decimals are compulsory: "F8" is refused, "F8.0" is accepted.
        if (peek() != '.') return false;
        ++i_;
        int d = number();
        if (d < 0) return false;
        int e = 0;
        // An E straight after the decimals is taken as the exponent width, so "E12.4E3" gives w
        // 12, d 4, e 3. A comma is therefore needed before a following E item: "E12.4 E10.3" takes
        // 10 as the exponent width and then fails at the point.
        if (exponent && peek() == 'E') {
            ++i_;
            e = number();
            if (e <= 0) return false;
        }
        return add(op, repeat, w, d, e);
    }

    // A quoted literal; blanks inside are kept.
    bool literal() {
        // All literals share one string, and the token keeps the length in w and the offset in d:
        // 'A' followed by 'B C' gives (1, 0) and (3, 1).
        std::size_t start = f_.literals.size();
        if (!detail::readQuoted(s_, i_, f_.literals)) return false;
        return add(Op::Lit, 1, static_cast<int>(f_.literals.size() - start), static_cast<int>(start));
    }

    std::string_view s_;
    Format::Impl& f_;
    std::size_t i_ = 0;
};

}  // namespace

Format::Format(std::string_view text) : impl_(std::make_unique<Impl>()) {
    // A bad format ends with no tokens, not even End, on which FormatWalker relies to stop;
    // status() must be 0 before the format is walked.
    if (!Parser(text, *impl_).parse()) {
        impl_->tokens.clear();
        impl_->literals.clear();
        impl_->status = kFormatSyntax;
    }
}

// The destructor and moves are defaulted here, where Impl is a complete type, as the unique_ptr
// needs for deleting it.
Format::~Format() = default;
Format::Format(Format&&) noexcept = default;
Format& Format::operator=(Format&&) noexcept = default;

// A moved-from Format has no Impl and reports a syntax error instead of dereferencing null.
int Format::status() const { return impl_ ? impl_->status : kFormatSyntax; }

// Parses each distinct text once and keeps it for the life of the program, bad formats included,
// so the caller still checks status(). The key is the exact text: a difference in blanks or case
// makes a separate entry.
const Format& cachedFormat(std::string_view text) {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // The transparent hash and equal_to let find() take the view without building a string.
    // Formats are held by pointer, so returned references stay valid when the map rehashes.
    static std::unordered_map<std::string, std::unique_ptr<Format>, Hash, std::equal_to<>> cache;
    auto it = cache.find(text);
    if (it != cache.end()) return *it->second;
    auto parsed = std::make_unique<Format>(text);
    // Taken before the move below empties parsed; the Format itself stays where it is on the heap.
    const Format& ref = *parsed;
    cache.emplace(std::string(text), std::move(parsed));
    return ref;
}

}  // namespace rf
