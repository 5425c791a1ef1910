// Fixture of the model-table tests: a fresh run state in a fresh temporary
// directory, the listing on a file, and reformatted card files written by hand.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "platform/common.h"
#include "platform/recfile.h"

namespace osk::modeltest {

// A record of the reformatted card file: texts placed at 1-based columns.
inline std::string record(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string r;
    for (const auto& [col, text] : parts) {
        const std::size_t at = static_cast<std::size_t>(col - 1);
        if (r.size() < at + text.size()) r.resize(at + text.size(), ' ');
        r.replace(at, text.size(), text);
    }
    return r;
}

// Right-aligns text in a field of width w.
inline std::string right(const std::string& text, std::size_t w) {
    return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

// A deck section: header (NONE when no cards), the cards with END on the last.
inline std::vector<std::string> section(int deck, const std::string& word, std::vector<std::string> cards) {
    std::vector<std::string> out;
    out.push_back(record({{5, right(std::to_string(deck), 2)}, {11, cards.empty() ? "NONE" : word}}));
    for (std::size_t k = 0; k < cards.size(); ++k) {
        std::string c = cards[k];
        if (c.size() < 6) c.resize(6, ' ');
        c.replace(0, 6, k + 1 == cards.size() ? " END  " : "      ");
        out.push_back(c);
    }
    return out;
}

class ModelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        osk::resetRunState();
        // A test that starts afresh by calling SetUp again leaves no directory behind.
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
        char buf[] = "/tmp/osk_model_XXXXXX";
        ASSERT_NE(mkdtemp(buf), nullptr);
        dir_ = buf;
        IOUNIT.LPRINT = 41;
        IOUNIT.LCARD = 42;
        ASSERT_EQ(rf::open(IOUNIT.LPRINT, {.name = listingPath(), .status = rf::OpenStatus::Unknown}), rf::kOk);
    }
    void TearDown() override {
        rf::close(IOUNIT.LPRINT);
        rf::close(IOUNIT.LCARD);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        osk::resetRunState();
    }

    std::string listingPath() const { return dir_ + "/listing.txt"; }

    // Writes the reformatted card file and connects it to LCARD.
    void cardFile(const std::vector<std::string>& records) {
        rf::close(IOUNIT.LCARD);
        const std::string path = dir_ + "/cards.txt";
        std::ofstream out(path);
        for (const auto& r : records) out << r << '\n';
        out.close();
        ASSERT_EQ(rf::open(IOUNIT.LCARD, {.name = path, .status = rf::OpenStatus::Old}), rf::kOk);
    }

    // The listing written so far, line by line.
    std::vector<std::string> listing() {
        rf::flush(IOUNIT.LPRINT);
        std::ifstream in(listingPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string listingText() {
        std::string all;
        for (const auto& l : listing()) all += l + "\n";
        return all;
    }

    std::string dir_;
};

}  // namespace osk::modeltest
