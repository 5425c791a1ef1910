// Memory for the extended buffer area.
#include "storage/memsize.h"

#include <charconv>
#include <string>

#include "frame/banner.h"
#include "frame/config.h"
#include "frame/progstart.h"
#include "platform/fixedtext.h"
#include "storage/dhs.h"

namespace osk {

namespace {

// The whole text read as an integer, 0 when it is not one.
long long integerOf(std::string_view s) {
    s = trimRight(s);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    // std::from_chars takes a minus sign but no plus, so a leading plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number has to use up the whole text: "12K", an empty text and a value too large for long
    // long all give 0.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return 0;
    return v;
}

struct PassValues {
    long long general = 0;
    long long computer = 0;
};

// The first value, read whole, is the general size. With "4000" and "HOSTA=8000" on the computer
// HOSTA, general is 4000 and computer 8000; on another computer the latter stays 0.
PassValues pass(const std::string& key, std::string_view computer) {
    PassValues r;
    FArray<FixedText<50>, 3> values;
    int count = 0;
    IDENTS("GET", key, TextList(values), 3, count);
    if (count < 1) return r;
    r.general = integerOf(values(1).view());
    const std::string prefix = std::string(computer) + "=";
    for (int i = 1; i <= count; ++i) {
        const std::string_view v = values(i).trimmed();
        if (!computer.empty() && v.substr(0, prefix.size()) == prefix) r.computer = integerOf(v.substr(prefix.size()));
    }
    return r;
}

}  // namespace

void MSIZ00(std::string_view NAME, long long& SIZE) {
    FixedText<20> type;
    PRGTYP("GET", type);
    FixedText<80> host;
    CMPNAM(host);
    const std::string computer(trimRight(host.view().substr(0, 20)));
    const std::string_view name = trimRight(NAME);

    PassValues p1;
    if (!name.empty()) p1 = pass("MSIZE-" + std::string(type.trimmed()) + "-" + std::string(name), computer);
    const PassValues p2 = pass("MSIZE-" + std::string(type.view()), computer);
    const PassValues p3 = pass("MSIZE", computer);
    // The first nonzero value wins, from the most specific key to the plain one and the computer's
    // own value before the general one. A configured 0 therefore counts as not configured.
    for (long long v : {p1.computer, p1.general, p2.computer, p2.general, p3.computer}) {
        if (v != 0) {
            SIZE = v;
            return;
        }
    }
    SIZE = p3.general;
}

void MALO00(long long NB, long long& OFFSET) {
    OFFSET = 0;
    if (NB < 4 || !DHSCTL.A.laidOut()) return;
    // The division drops a remainder, so 4098 bytes map 1024 words. If the block then starts at
    // index 1001, OFFSET becomes 4000.
    if (!DHSCTL.A.mapExtended(NB / 4)) return;
    // The block's first word carries the index after the table; word 1 lies at offset 0.
    OFFSET = (static_cast<long long>(DHSCTL.A.extendedFirst()) - 1) * 4;
}

void MFRE00(long long& OFFSET) {
    DHSCTL.A.unmapExtended();
    OFFSET = 0;
}

}  // namespace osk
