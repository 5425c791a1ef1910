/*
 * Writes interface-file header records: an 8-character name with four numbers, then continuation
 * records, then the text lines that the name calls for. Every write goes through one small writer
 * that counts the attempt and stores the status in the caller's variables, and the first failed
 * write ends the call. The date part gathers the run identification into four fixed lines with
 * labelled columns and hands them to the same record routine. The lines must be filled before that
 * call, since it only copies them out.
 */
#include "frame/ifheader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frame/banner.h"
#include "frame/textconv.h"
#include "platform/recfile.h"

namespace osk {
namespace {

constexpr std::string_view kBlankName = "        ";
constexpr std::size_t kTdTextLength = 64;
// Columns count from 1. A value takes 20 characters, so the first runs over 19-38 and the second
// over 53-72, which ends exactly at the 72 characters of a line.
constexpr int kFirstColumnValue = 19;
constexpr int kSecondColumnValue = 53;
constexpr std::size_t kValueField = 20;

// The nearest integer, halves away from zero.
long nearest(float value) { return std::isfinite(value) ? std::lround(value) : 0; }

// Gives exactly length characters: longer text is cut, shorter text is filled with blanks.
std::string padded(std::string_view text, std::size_t length) {
    std::string s(text.substr(0, length));
    s.resize(length, ' ');
    return s;
}

// Text element i (1-based) of the caller's array, blank beyond its end.
std::string_view element(const TextList& texts, long i) {
    // An index outside the array gives an empty view, which padded turns into blanks at the point
    // of writing.
    if (i < 1 || static_cast<std::size_t>(i) > texts.count()) return {};
    return texts(static_cast<std::size_t>(i)).view();
}

// Counts before it writes, so a record that fails is counted too. Each write overwrites the
// status, so the caller has to stop at the first false or that failure is lost.
class RecordWriter {
public:
    RecordWriter(int unit, bool formatted, int& counter, int& status)
        : unit_(unit), formatted_(formatted), counter_(counter), status_(status) {}

    // A name (8 characters) and four numbers.
    bool numbers(std::string_view name, const std::array<float, 4>& v) {
        // The formatted record is 8 + 4 * 16 = 72 columns wide, as long as a text line.
        const std::string name8 = padded(name, 8);
        ++counter_;
        if (formatted_)
            status_ = rf::write(unit_, "(A8,1P,4E16.8)", {name8, v[0], v[1], v[2], v[3]});
        else
            status_ = rf::writeRecord(unit_, {name8, v[0], v[1], v[2], v[3]});
        return status_ == rf::kOk;
    }
    // A text record: formatted as it stands, unformatted as its bytes.
    bool text(std::string_view record) {
        ++counter_;
        if (formatted_)
            status_ = rf::writeLine(unit_, record);
        else
            status_ = rf::writeRecord(unit_, {record});
        return status_ == rf::kOk;
    }
    // The unformatted run of numbers 5..n of BEWALO1 and BNWALO; not counted.
    void tail(std::span<const float> values) { status_ = rf::writeRecord(unit_, {values}); }
    bool formatted() const { return formatted_; }

private:
    int unit_;
    bool formatted_;
    int& counter_;
    int& status_;
};

// A TD name or text record: formatted 8 blanks and 64 characters, unformatted the
// first min(length, 64) characters.
bool writeTd(RecordWriter& out, std::string_view text, long length) {
    if (out.formatted()) return out.text(std::string(kBlankName) + padded(text, kTdTextLength));
    // The clamp comes before the cast because a negative length would turn into a huge unsigned
    // one; a length of 0 or less writes an empty text.
    const std::size_t n = static_cast<std::size_t>(std::clamp(length, 0L, static_cast<long>(kTdTextLength)));
    return out.text(padded(text, n));
}

// The value of a pair field: the first text trimmed and, unless it fills its whole
// length, one blank; then the second; all cut at 20 characters.
std::string pairField(std::string_view first, std::string_view second) {
    // "TRELM " with "ABC" gives "TRELM ABC": the trim shortens the first text, so one blank goes
    // back in. A first text without trailing blanks is joined directly.
    std::string s(trimRight(first));
    if (s.size() < first.size()) s.push_back(' ');
    s.append(trimRight(second));
    return padded(s, kValueField);
}

// Characters that fall beyond the end of the line are dropped. The value is padded to its full
// field, so it also blanks whatever stood there.
void putLabelled(TextRef line, int labelColumn, std::string_view label, int valueColumn, std::string_view value) {
    const std::size_t len = line.size();
    auto put = [&](int column, std::string_view text) {
        for (std::size_t k = 0; k < text.size() && column - 1 + k < len; ++k) line.data()[column - 1 + k] = text[k];
    };
    put(labelColumn, label);
    put(valueColumn, padded(value, kValueField));
}

}  // namespace

void WRTTXR(int unit, bool formatted, std::string_view name, std::span<float> numbers, int n, TextList texts,
            int& counter, int& status) {
    status = rf::kOk;
    n = std::max(n, 0);
    // Rounds up to whole groups of four, and to 4 at least: n = 5 gives 8, n = 0 gives 4. The loop
    // below writes its zeros into the caller's own array.
    const int rounded = std::max(4, (n + 3) / 4 * 4);
    for (int i = n; i < rounded && static_cast<std::size_t>(i) < numbers.size(); ++i) numbers[i] = 0.0f;
    auto value = [&](int i) {  // number i (1-based), zero beyond the count and the array
        return i <= n && static_cast<std::size_t>(i) <= numbers.size() ? numbers[i - 1] : 0.0f;
    };
    auto group = [&](int first) {
        return std::array<float, 4>{value(first), value(first + 1), value(first + 2), value(first + 3)};
    };

    RecordWriter out(unit, formatted, counter, status);
    if (!out.numbers(name, group(1))) return;

    // The name is compared as a fixed 8-character text, whatever length the caller passed.
    const FixedText<8> name8(name);
    if (!formatted && (name8 == "BEWALO1" || name8 == "BNWALO")) {
        if (n > 4) {
            // Numbers 5..n, zeros where the count runs past the caller's array.
            std::vector<float> rest(static_cast<std::size_t>(n - 4));
            for (int i = 5; i <= n; ++i) rest[static_cast<std::size_t>(i - 5)] = value(i);
            out.tail(rest);
        }
        // These two names end here: in unformatted form they carry neither continuation records
        // nor text lines.
        return;
    }
    // With n = 6 one record follows, holding numbers 5 and 6 and two zeros, under a blank name.
    for (int first = 5; first <= n; first += 4)
        if (!out.numbers(kBlankName, group(first))) return;

    if (name8 == "TEXT" || name8 == "DATE") {
        // Lines beyond the caller's array are not invented.
        const long k = std::min(nearest(value(3)), static_cast<long>(texts.count()));
        const long lastLength = std::clamp(nearest(value(4)), 0L, static_cast<long>(kIfTextLength));
        for (long i = 1; i <= k; ++i) {
            std::string_view line = element(texts, i).substr(0, kIfTextLength);
            // Only the last line is shortened, and it is padded again afterwards, so every text
            // record keeps 72 characters.
            if (i == k) line = line.substr(0, static_cast<std::size_t>(lastLength));
            if (!out.text(padded(line, kIfTextLength))) return;
        }
    } else if (name8.view().substr(0, 2) == "TD") {
        // Numbers 3 and 4 each pack a count and a length as count * 100 + length: 164 means one
        // text of 64 characters, 364 three of them.
        const long a = nearest(value(3));
        const long b = nearest(value(4));
        if (a / 100 > 0 && !writeTd(out, element(texts, 1), a % 100)) return;
        // The text lines follow the name in the array: with a = 164 they start at element 2, with
        // a below 100 at element 1.
        const long first = std::max(a / 100, 0L);
        for (long i = 1; i <= b / 100 && first + i <= static_cast<long>(texts.count()); ++i)
            if (!writeTd(out, element(texts, first + i), b % 100)) return;
    }
}

void DATLIN(std::string_view program, std::string_view version, std::string_view releaseDate, int m,
            TextList lines) {
    m = std::clamp(m, 0, static_cast<int>(lines.count()));
    for (int i = 1; i <= m; ++i) lines(static_cast<std::size_t>(i)).assign("");
    if (m < 4 || lines.length() < static_cast<std::size_t>(kIfTextLength)) return;

    FixedText<11> date;
    FixedText<8> time;
    DATTXT(date);
    TIMTXT(time);
    FixedText<16> installation, computerType, osText;
    int adapter = 0;
    bool letterCase = false;
    RUNIDN(installation, computerType, osText, adapter, letterCase);
    FixedText<20> user, account;
    int batch = 0;
    USRACC(user, account, batch);

    putLabelled(lines(1), 9, "DATE:", kFirstColumnValue, date.view());
    putLabelled(lines(1), 39, "TIME:", kSecondColumnValue, time.view());
    // The trailing blank of "TRELM " matters: without it the text would fill its whole length and
    // pairField would join the program name directly to it.
    putLabelled(lines(2), 9, "PROGRAM:", kFirstColumnValue, pairField("TRELM ", program));
    putLabelled(lines(2), 39, "VERSION:", kSecondColumnValue, pairField(version, releaseDate));
    putLabelled(lines(3), 9, "COMPUTER:", kFirstColumnValue, pairField(computerType.view(), osText.view()));
    putLabelled(lines(3), 39, "INSTALLATION:", kSecondColumnValue, installation.view());
    putLabelled(lines(4), 9, "USER:", kFirstColumnValue, user.view());
    putLabelled(lines(4), 39, "ACCOUNT:", kSecondColumnValue, account.view());
    // Capitals are made in place and last, so they cover the values as well as the labels.
    for (int i = 1; i <= m; ++i) {
        const TextRef line = lines(static_cast<std::size_t>(i));
        UPPSTR(TextOut(line.data(), line.size()));
    }
}

void WRTDAT(int unit, bool formatted, std::string_view program, std::string_view version,
            std::string_view releaseDate, int& counter, int& status) {
    FArray<FixedText<kIfTextLength>, 4> lines;
    DATLIN(program, version, releaseDate, 4, TextList(lines));
    // Numbers 3 and 4 tell WRTTXR to write 4 lines and to keep 72 characters of the last one.
    std::array<float, 4> numbers{1.0f, 0.0f, 4.0f, 72.0f};
    WRTTXR(unit, formatted, "DATE    ", numbers, 4, TextList(lines), counter, status);
}

void FILIDT(std::string_view /*operation*/, std::string_view /*identification*/) {}

}  // namespace osk
