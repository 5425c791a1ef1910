// Figures read from a listing by the text that labels them.
#pragma once

#include <string>
#include <vector>

#include "deckrun.h"

namespace figures {

// The numbers after `text` on the first line of the listing that holds it, or on
// the last such line.
inline std::vector<double> after(const std::vector<std::string>& lines, const std::string& text, bool last = false) {
    std::vector<double> found;
    for (const std::string& line : lines) {
        const std::size_t at = line.find(text);
        if (at == std::string::npos) continue;
        found = deckrun::numbers(line.substr(at + text.size()));
        if (!last) break;
    }
    return found;
}

inline std::vector<double> after(const deckrun::fs::path& listing, const std::string& text, bool last = false) {
    return after(deckrun::readLines(listing), text, last);
}

// The numbers after `text` on every line of the listing that holds it, one row per line.
inline std::vector<std::vector<double>> rows(const std::vector<std::string>& lines, const std::string& text) {
    std::vector<std::vector<double>> found;
    for (const std::string& line : lines) {
        const std::size_t at = line.find(text);
        if (at != std::string::npos) found.push_back(deckrun::numbers(line.substr(at + text.size())));
    }
    return found;
}

}  // namespace figures
