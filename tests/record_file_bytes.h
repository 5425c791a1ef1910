// The bytes of a record file the program writes (restart, lookup and backing
// files): each record framed by its byte count, a 4-byte little-endian integer,
// before and after it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace recordbytes {

// The byte count of the record whose framing ends at byte `end` (0 when there is
// none).
inline std::uint32_t lengthBefore(const std::string& bytes, std::size_t end) {
    std::uint32_t length = 0;
    if (end >= 4 && end <= bytes.size()) std::memcpy(&length, bytes.data() + end - 4, 4);
    return length;
}

// The byte count of the last record.
inline std::uint32_t lastRecordLength(const std::string& bytes) { return lengthBefore(bytes, bytes.size()); }

// The file less its last record (its byte counts and its bytes).
inline std::string withoutLastRecord(const std::string& bytes) {
    const std::size_t cut = static_cast<std::size_t>(lastRecordLength(bytes)) + 8;
    return cut <= bytes.size() ? bytes.substr(0, bytes.size() - cut) : std::string();
}

// Where the data of each record starts, as the byte counts frame them.
inline std::vector<std::size_t> recordStarts(const std::string& bytes) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 4 <= bytes.size();) {
        const std::size_t length = lengthBefore(bytes, at + 4);
        starts.push_back(at + 4);
        at += length + 8;
    }
    return starts;
}

}  // namespace recordbytes
