// Fixture of the load tests: a fresh run state in a fresh temporary directory,
// the listing on a file, and reformatted card files written by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../model/decks_fixture.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk::loadtest {

using modeltest::record;
using modeltest::right;

// A section of the reformatted card file with an explicit header word.
inline std::vector<std::string> deckSection(int deck, const std::string& word, std::vector<std::string> cards) {
    std::vector<std::string> out = modeltest::section(deck, word, cards);
    out.front() = record({{1, right(std::to_string(deck), 6)}, {11, word}});
    return out;
}

// A card with the keyword in columns 7-10 and the rest after it.
inline std::string card(const std::string& keyword, const std::string& rest = "") {
    return "      " + keyword + rest;
}

// Values in fields of 10 columns, right-aligned.
inline std::string fields10(std::initializer_list<std::string> values) {
    std::string s;
    for (const auto& v : values) s += right(v, 10);
    return s;
}

class LoadsFixture : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        JOBCOM.NEWFRM = 4;
        JOBCOM.NUNITS = 2;
    }
    // A fresh run state between the cases of a table; the listing goes on.
    void fresh() {
        resetRunState();
        IOUNIT.LPRINT = 41;
        IOUNIT.LCARD = 42;
        JOBCOM.NEWFRM = 4;
        JOBCOM.NUNITS = 2;
    }
    void cards(const std::vector<std::string>& records) { cardFile(records); }

    // True when a line of the listing equals the text (trailing blanks ignored).
    bool listed(const std::string& text) {
        for (std::string l : listing()) {
            while (!l.empty() && l.back() == ' ') l.pop_back();
            std::string t = text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (l == t) return true;
        }
        return false;
    }
    // True when a line equal to first is followed at once by one equal to second
    // (trailing blanks ignored).
    bool followedBy(const std::string& first, const std::string& second) {
        const auto trimmed = [](std::string l) {
            while (!l.empty() && l.back() == ' ') l.pop_back();
            return l;
        };
        const std::vector<std::string> lines = listing();
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (trimmed(lines[i]) == trimmed(first) && trimmed(lines[i + 1]) == trimmed(second)) return true;
        return false;
    }
    int count(const std::string& text) {
        const std::vector<std::string> lines = listing();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

}  // namespace osk::loadtest
