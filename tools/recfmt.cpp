// recfmt: renders values through a format, or reads fields through one (test driver).
//
//   recfmt out FORMAT < values   one IEEE double a line as 16 hex digits; prints the
//                                record(s) of a formatted write of that one value, each
//                                between square brackets, one line per value (then
//                                " status=N" when the write fails).  With an I
//                                descriptor the value is first truncated toward zero to
//                                a 32-bit integer (0 when its magnitude is 2e9 or more).
//                                A line may also hold several items for one write,
//                                separated by blanks: 16 hex digits (a double), 8 hex
//                                digits (a float), or a text between single quotes
//                                (a doubled quote stands for one); "-" alone writes no item.
//   recfmt in FORMAT < fields    one field a line between square brackets; prints the
//                                status and the value read (16 hex digits, or the
//                                integer with an I descriptor).
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fmtengine.h"
#include "platform/formatimpl.h"

namespace {

bool readLine(std::string& line) {
    line.clear();
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return c != EOF || !line.empty();
}

// The first data descriptor of the format (End when there is none).
rf::detail::Op firstDataOp(const rf::Format& fmt) {
    if (fmt.status() != 0) return rf::detail::Op::End;
    for (const auto& t : fmt.impl().tokens)
        if (rf::detail::isDataOp(t.op)) return t.op;
    return rf::detail::Op::End;
}

// The items of one "out" line (see the header); texts are kept in gTexts.
std::deque<std::string> gTexts;

bool parseItems(const std::string& line, bool integer, std::vector<rf::Out>& items) {
    gTexts.clear();
    std::string_view s = line;
    std::size_t i = 0;
    for (;;) {
        while (i < s.size() && s[i] == ' ') ++i;
        if (i >= s.size()) return true;
        if (s[i] == '\'') {
            std::string& text = gTexts.emplace_back();
            if (!rf::detail::readQuoted(s, i, text)) return false;
            items.emplace_back(std::string_view(text));
            continue;
        }
        std::size_t end = s.find(' ', i);
        if (end == std::string_view::npos) end = s.size();
        std::string token(s.substr(i, end - i));
        i = end;
        if (token == "-") continue;
        char* stop = nullptr;
        std::uint64_t bits = std::strtoull(token.c_str(), &stop, 16);
        if (*stop != '\0' || (token.size() != 16 && token.size() != 8)) return false;
        if (token.size() == 8) {
            std::uint32_t b32 = static_cast<std::uint32_t>(bits);
            float f;
            std::memcpy(&f, &b32, sizeof f);
            items.emplace_back(f);
            continue;
        }
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (integer)
            items.emplace_back(std::fabs(x) < 2e9 ? static_cast<int>(std::trunc(x)) : 0);
        else
            items.emplace_back(x);
    }
}

int usage() {
    std::fputs("usage: recfmt out FORMAT < hex-values | recfmt in FORMAT < [fields]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    std::string_view mode = argv[1];
    rf::Format fmt(argv[2]);
    bool integer = firstDataOp(fmt) == rf::detail::Op::I;
    std::string line;
    if (mode == "out") {
        while (readLine(line)) {
            if (line.empty()) continue;
            std::vector<rf::Out> items;
            if (!parseItems(line, integer, items)) {
                std::fprintf(stderr, "recfmt: cannot read the items of \"%s\"\n", line.c_str());
                return 2;
            }
            rf::detail::BracketSink sink;
            int st = rf::detail::formatWrite(fmt, items, sink, 1u << 20);
            if (st != 0) sink.text += " status=" + std::to_string(st);
            std::puts(sink.text.c_str());
        }
        return 0;
    }
    if (mode == "in") {
        while (readLine(line)) {
            std::size_t open = line.find('[');
            std::size_t close = line.rfind(']');
            if (open == std::string::npos || close == std::string::npos || close < open) continue;
            rf::detail::OneRecordSource src(std::string_view(line).substr(open + 1, close - open - 1));
            if (integer) {
                int i = 0;
                rf::In item(i);
                int st = rf::detail::formatRead(fmt, {&item, 1}, src);
                std::printf("%d %d\n", st, i);
            } else {
                double x = 0.0;
                rf::In item(x);
                int st = rf::detail::formatRead(fmt, {&item, 1}, src);
                std::uint64_t bits;
                std::memcpy(&bits, &x, sizeof bits);
                std::printf("%d %016" PRIX64 "\n", st, bits);
            }
        }
        return 0;
    }
    return usage();
}
