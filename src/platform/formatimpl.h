// The parsed form of a format text, the walk through it (groups, repeat counts,
// reversion) and the field converters shared by formatted writes and reads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fmtengine.h"
#include "platform/recfile.h"

namespace rf::detail {

enum class Op : std::uint8_t {
    Lit,         // literal text: w characters at literals[d]
    X,           // nX / TRn: w positions right
    T,           // Tn: to column w
    TL,          // TLn: w positions left
    Slash,       // '/': a new record (repeat times)
    Colon,       // ':': stop when no item is left
    Scale,       // kP: scale factor w
    I,           // Iw or Iw.m (m in d, -1 when absent)
    F,           // Fw.d
    E,           // Ew.d, Ew.dEe (e 0 when absent)
    ES,          // ESw.d, ESw.dEe
    D,           // Dw.d
    G,           // Gw.d, Gw.dEe
    A,           // Aw (w -1 when absent)
    L,           // Lw
    GroupOpen,   // '(' with its repeat count; d = index of its GroupClose
    GroupClose,  // ')'; d = index of its GroupOpen
    End,         // the final ')'
};

struct Token {
    Op op = Op::End;
    int repeat = 1;
    int w = 0;
    int d = 0;
    int e = 0;
};

inline bool isDataOp(Op op) { return op >= Op::I && op <= Op::L; }

// Deepest nesting of groups a format may have.
inline constexpr int kMaxGroupDepth = 32;

}  // namespace rf::detail

namespace rf {

struct Format::Impl {
    std::vector<detail::Token> tokens;  // always ends with Op::End when status is 0
    std::string literals;
    int status = 0;
    int revertTo = 0;       // token index where reversion starts
    bool revertHasData = false;  // a data descriptor from revertTo on (else reversion is 60)
};

}  // namespace rf

namespace rf::detail {

// Walks the tokens of a format: expands repeat counts and groups, stops at the
// final ')' (returns the End token), and reverts on request.
class FormatWalker {
public:
    explicit FormatWalker(const Format::Impl& f) : tokens_(f.tokens.data()), revertTo_(f.revertTo) {}

    const Token& next() {
        for (;;) {
            if (repeatLeft_ > 0) {
                --repeatLeft_;
                return tokens_[pc_ - 1];
            }
            const Token& t = tokens_[pc_];
            switch (t.op) {
            case Op::GroupOpen:
                stack_[depth_++] = Frame{pc_, t.repeat};
                ++pc_;
                continue;
            case Op::GroupClose: {
                Frame& top = stack_[depth_ - 1];
                if (--top.left > 0) {
                    pc_ = top.open + 1;
                } else {
                    --depth_;
                    ++pc_;
                }
                continue;
            }
            case Op::End:
                return t;
            default:
                ++pc_;
                repeatLeft_ = t.repeat - 1;
                return t;
            }
        }
    }

    // Format reversion: on from the last top-level group (with its repeat count).
    void revert() {
        pc_ = revertTo_;
        depth_ = 0;
        repeatLeft_ = 0;
    }

private:
    struct Frame {
        int open;
        int left;
    };
    const Token* tokens_;
    int revertTo_;
    int pc_ = 0;
    int repeatLeft_ = 0;
    int depth_ = 0;
    Frame stack_[kMaxGroupDepth];
};

// The elements of an item list (Out or In) one by one, arrays element by element.
template <class Item>
class ItemCursor {
public:
    explicit ItemCursor(std::span<const Item> items) : items_(items) {}

    bool more() {
        while (i_ < items_.size() && isArray(items_[i_].kind()) && j_ >= items_[i_].count()) {
            ++i_;
            j_ = 0;
        }
        return i_ < items_.size();
    }
    const Item& item() const { return items_[i_]; }
    std::size_t element() const { return j_; }
    void advance() {
        if (isArray(items_[i_].kind()) && ++j_ < items_[i_].count()) return;
        ++i_;
        j_ = 0;
    }
    static bool isArray(typename Item::Kind k) {
        using K = typename Item::Kind;
        return k == K::IntArray || k == K::DoubleArray || k == K::FloatArray || k == K::TextArray;
    }

private:
    std::span<const Item> items_;
    std::size_t i_ = 0;
    std::size_t j_ = 0;
};

// A text read as a file of one record.
class OneRecordSource : public RecordSource {
public:
    explicit OneRecordSource(std::string_view rec) : rec_(rec) {}
    int next(std::string_view& rec) override {
        if (used_) return kEndOfFile;
        used_ = true;
        rec = rec_;
        return 0;
    }

private:
    std::string_view rec_;
    bool used_ = false;
};

// Collects the records of a write as "[rec][rec]..." (test and tool output).
struct BracketSink : RecordSink {
    std::string text;
    int record(std::string_view rec) override {
        text += '[';
        text += rec;
        text += ']';
        return 0;
    }
};

// A quoted text starting at s[i] (the quote); a doubled quote stands for one.
// Appends the text to out and leaves i after the closing quote; false when unclosed.
inline bool readQuoted(std::string_view s, std::size_t& i, std::string& out) {
    char quote = s[i++];
    for (;;) {
        if (i >= s.size()) return false;
        char c = s[i++];
        if (c == quote) {
            if (i >= s.size() || s[i] != quote) return true;
            ++i;
        }
        out.push_back(c);
    }
}

// ---- output field converters: each writes its field into out and returns its
// length (w, or the minimal width when w is 0), or -status on a bad descriptor.
// out must hold w characters, or fieldCapacity(0, d) when w is 0.
std::size_t fieldCapacity(int w, int d);
int renderInt(char* out, int w, int m, int value);
int renderF(char* out, int w, int d, int scale, double value);
// letter 'E' or 'D'; es selects the ES form (scale ignored).
int renderE(char* out, int w, int d, int e, int scale, char letter, bool es, double value);
// single: the item is single precision (the F/E choice is made in its precision).
int renderG(char* out, int w, int d, int e, int scale, double value, bool single);

// ---- input field converters (status 0, 64 or 981).  Blanks are ignored.
int readIntField(std::string_view field, int& value);
// d implied decimals when the field has no point; scale applies without exponent.
int readRealField(std::string_view field, int d, int scale, double& value);
int readRealField(std::string_view field, int d, int scale, float& value);
int readLogicalField(std::string_view field, int& value);

}  // namespace rf::detail
