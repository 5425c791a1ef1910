// A listing as two runs of the same job compare it: from its first page heading on
// (after the banner page), with the date and time masked.
#pragma once

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "deckrun.h"

namespace deckrun {

inline std::vector<std::string> maskedListing(const std::filesystem::path& listing) {
    static const std::regex stamp("[0-9]{2}-[A-Z]{3}-[0-9]{4}[ /]+[0-9]{2}:[0-9]{2}:[0-9]{2}");
    std::vector<std::string> lines;
    bool headed = false;
    for (const std::string& line : readLines(listing)) {
        headed = headed || line.find(" DATE:") != std::string::npos;
        if (headed) lines.push_back(std::regex_replace(line, stamp, "DATE"));
    }
    return lines;
}

}  // namespace deckrun
