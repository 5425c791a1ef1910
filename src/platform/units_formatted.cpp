// Formatted sequential transfers through the format engine: each record the
// engine finishes goes straight into the unit's buffer, and input records are
// handed to it from the buffer.
#include <algorithm>

#include "platform/fmtengine.h"
#include "platform/units_impl.h"

namespace rf {
namespace {

struct UnitSink final : detail::RecordSink {
    explicit UnitSink(detail::Unit& u) : unit(u) {}
    int record(std::string_view rec) override { return unit.writeFormatted(rec); }
    detail::Unit& unit;
};

struct UnitSource final : detail::RecordSource {
    explicit UnitSource(detail::Unit& u) : unit(u) {}
    int next(std::string_view& rec) override { return unit.readFormatted(rec); }
    detail::Unit& unit;
};

}  // namespace

int write(int unit, const Format& fmt, std::initializer_list<Out> items) {
    if (int st = fmt.status()) return st;
    detail::Unit* u = nullptr;
    if (int st = detail::formattedWriteUnit(unit, u)) return st;
    UnitSink sink(*u);
    std::size_t maxRecord = u->recl > 0 ? std::min(u->recl, detail::kFormattedCap) : detail::kFormattedCap;
    int st = detail::formatWrite(fmt, std::span<const Out>(items.begin(), items.size()), sink, maxRecord);
    // On a unit a record past the cap or RECL is 22, as for writeLine (66 is the internal-file overflow).
    return st == kRecordOverflow ? kRecordTooLong : st;
}

int write(int unit, std::string_view fmt, std::initializer_list<Out> items) {
    return write(unit, cachedFormat(fmt), items);
}

int read(int unit, const Format& fmt, std::initializer_list<In> items) {
    if (int st = fmt.status()) return st;
    detail::Unit* u = nullptr;
    if (int st = detail::formattedReadUnit(unit, u)) return st;
    UnitSource source(*u);
    return detail::formatRead(fmt, std::span<const In>(items.begin(), items.size()), source);
}

int read(int unit, std::string_view fmt, std::initializer_list<In> items) {
    return read(unit, cachedFormat(fmt), items);
}

}  // namespace rf
