// recfmt: renders values through a format, or reads fields through one (test driver).
//
//   recfmt out FORMAT < values   one IEEE double a line as 16 hex digits; prints the
//                                record(s) of a formatted write of that one value, each
//                                between square brackets, one line per value (then
//                                " status=N" when the write fails).  With an I
//                                descriptor the value is first truncated toward zero to
//                                a 32-bit integer (0 when its magnitude is 2e9 or more).
//   recfmt in FORMAT < fields    one field a line between square brackets; prints the
//                                status and the value read (16 hex digits, or the
//                                integer with an I descriptor).
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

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
            std::uint64_t bits = std::strtoull(line.c_str(), nullptr, 16);
            double x;
            std::memcpy(&x, &bits, sizeof x);
            rf::detail::BracketSink sink;
            int st;
            if (integer) {
                int i = std::fabs(x) < 2e9 ? static_cast<int>(std::trunc(x)) : 0;
                rf::Out item(i);
                st = rf::detail::formatWrite(fmt, {&item, 1}, sink, 1u << 20);
            } else {
                rf::Out item(x);
                st = rf::detail::formatWrite(fmt, {&item, 1}, sink, 1u << 20);
            }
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
