// What a launch or a flotation run of the launch models writes besides its
// listing: the node blocks of its viewer file in text form and the track words of
// its restart file.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "deckrun.h"
#include "listing_figures.h"

namespace launchfiles {

namespace fs = std::filesystem;

// A 3 x 3 matrix by rows.
using Mat = std::array<std::array<double, 3>, 3>;

// The body-to-global matrix of the start angles roll, pitch and yaw (degrees) of a
// POS card: yaw about Z after pitch about Y after roll about X.
inline Mat bodyToGlobal(const std::array<double, 3>& degrees) {
    std::array<double, 3> c{}, s{};
    for (std::size_t i = 0; i < 3; ++i) {
        c[i] = std::cos(degrees[i] * M_PI / 180.0);
        s[i] = std::sin(degrees[i] * M_PI / 180.0);
    }
    const Mat x = {{{1, 0, 0}, {0, c[0], -s[0]}, {0, s[0], c[0]}}};
    const Mat y = {{{c[1], 0, s[1]}, {0, 1, 0}, {-s[1], 0, c[1]}}};
    const Mat z = {{{c[2], -s[2], 0}, {s[2], c[2], 0}, {0, 0, 1}}};
    const auto mul = [](const Mat& a, const Mat& b) {
        Mat r{};
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j)
                for (std::size_t k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
        return r;
    };
    return mul(z, mul(y, x));
}

// The first `count` viewer nodes of a barge modelled turned by b (its model axes
// the upright's turned by b's transpose) against the upright barge's nodes turned
// alike; the viewer file has four decimals.
inline void expectTurnedNodes(const std::vector<std::vector<double>>& turned,
                              const std::vector<std::vector<double>>& upright, const Mat& b, std::size_t count) {
    ASSERT_GE(turned.size(), count);
    ASSERT_GE(upright.size(), count);
    for (std::size_t n = 0; n < count; ++n)
        for (std::size_t i = 0; i < 3; ++i) {
            double e = 0.0;
            for (std::size_t k = 0; k < 3; ++k) e += b[k][i] * upright[n][k];
            EXPECT_NEAR(turned[n][i], e, 5e-4) << n << " " << i;
        }
}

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
