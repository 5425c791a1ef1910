// The bridge between the format engine and the units: a formatted write hands
// each finished record to a sink, a formatted read takes records from a source.
#pragma once

#include <span>
#include <string_view>

#include "platform/recfile.h"

namespace rf::detail {

struct RecordSink {
    virtual ~RecordSink() = default;
    // Receives one finished record; returns an I/O status (0 to go on).
    virtual int record(std::string_view rec) = 0;
};

struct RecordSource {
    virtual ~RecordSource() = default;
    // Gives the next record (valid until the next call); returns 0, -1 at end, or a status.
    virtual int next(std::string_view& rec) = 0;
};

// Renders the items through the format; a record overflow past maxRecord characters gives 66.
int formatWrite(const Format& fmt, std::span<const Out> items, RecordSink& sink, std::size_t maxRecord);
// Reads the items through the format from the records of the source.
int formatRead(const Format& fmt, std::span<const In> items, RecordSource& source);

}  // namespace rf::detail
