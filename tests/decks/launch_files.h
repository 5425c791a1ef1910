// What a launch or a flotation run of the launch models writes besides its
// listing: the node blocks of its viewer file in text form and the track words of
// its restart file.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "deckrun.h"
#include "listing_figures.h"

namespace launchfiles {

namespace fs = std::filesystem;

// The positions of the nodes of one node block of a viewer file in text form.
inline std::vector<std::vector<double>> viewerNodes(const fs::path& file, const std::string& block) {
    std::vector<std::vector<double>> nodes;
    bool in = false;
    for (const std::string& line : deckrun::readLines(file)) {
        if (line.rfind("*", 0) == 0) in = line == block;
        const std::vector<double> v = deckrun::numbers(line);
        if (in && line.rfind("%", 0) != 0 && v.size() == 4) nodes.push_back({v[1], v[2], v[3]});
    }
    return nodes;
}

// A real among the leading reals of record 7 of a restart file, by its place
// from 0 (each framed by 4-byte counts before and after it); NaN when the file
// has no such record.
inline double record7Real(const fs::path& file, std::size_t place) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    for (int record = 1; at + 4 <= bytes.size(); ++record) {
        std::int32_t count = 0;
        std::memcpy(&count, bytes.data() + at, 4);
        if (count < 0 || at + 8 + static_cast<std::size_t>(count) > bytes.size()) break;
        if (record == 7 && 8 * (place + 1) <= static_cast<std::size_t>(count)) {
            double value = 0.0;
            std::memcpy(&value, bytes.data() + at + 4 + 8 * place, 8);
            return value;
        }
        at += 8 + static_cast<std::size_t>(count);
    }
    return std::nan("");
}
inline constexpr std::size_t kTrackWidthPlace = 133, kTrackHeightPlace = 135;  // TRKWID, TRKHGT

// What a flotation run's listing shows of its iterations: the first iteration's
// line, how many iterations it printed, and the equilibrium's translation and
// rotation.
struct Iterations {
    std::vector<double> first, translation, rotation;
    int iterations = 0;
};

inline Iterations iterationsOf(const fs::path& listing) {
    Iterations r;
    const std::vector<std::string> lines = deckrun::readLines(listing);
    bool table = false;
    for (const std::string& line : lines) {
        if (line.find("ANL CRN FLD REC ITR") != std::string::npos) table = true;
        if (line.find("WHEN THE STRUCTURE IS IN EQUILIBRIUM") != std::string::npos) table = false;
        // An iteration's line: its number (the first line of an analysis leads
        // with four more), then the position.
        const std::vector<double> v = deckrun::numbers(line);
        if (table && v.size() >= 7 && line.find('.') != std::string::npos && ++r.iterations == 1) r.first = v;
    }
    r.translation = figures::after(lines, "TRANSLATION =", true);
    r.rotation = figures::after(lines, "ROTATION =", true);
    return r;
}

}  // namespace launchfiles
