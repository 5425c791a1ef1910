// A card deck as the input file on the card unit, with the scratch units of the
// preliminary cards and the card pre-processor, in a fresh temporary directory.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "jobcontrol/jobcard.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "listing_fixture.h"

namespace jobtest {

class CardDeckTest : public ListingTest {
protected:
    // Writes the cards to the input file, opens the card unit on it and the scratch
    // units, and reads the JOB card (unless told not to).
    void loadDeck(const std::vector<std::string>& cards, bool readJob = true) {
        rf::close(osk::IOUNIT.LCARD);
        {
            std::ofstream out(dir_ / "input.inp", std::ios::binary | std::ios::trunc);
            for (const std::string& c : cards) out << c << '\n';
        }
        ASSERT_EQ(rf::open(osk::IOUNIT.LCARD, {.name = "input.inp", .status = rf::OpenStatus::Old}), 0);
        ASSERT_EQ(rf::open(osk::IOUNIT.NSD3, {.name = "tamor.lcs", .status = rf::OpenStatus::Scratch,
                                              .form = rf::Form::Unformatted}),
                  0);
        ASSERT_EQ(rf::open(osk::IOUNIT.NSD2, {.name = "", .status = rf::OpenStatus::Scratch, .form = rf::Form::Unformatted}), 0);
        ASSERT_EQ(rf::open(osk::IOUNIT.NSD8, {.name = "inp_echo.txt", .status = rf::OpenStatus::Unknown}), 0);
        ASSERT_EQ(rf::open(osk::IOUNIT.NSD9, {.name = "", .status = rf::OpenStatus::Scratch}), 0);
        if (readJob) osk::RCJOB(osk::IOUNIT.LCARD);
    }

    // The raw-card scratch as (class, trimmed card) pairs.
    std::vector<std::pair<int, std::string>> rawCards() {
        std::vector<std::pair<int, std::string>> cards;
        rf::rewind(osk::IOUNIT.NSD3);
        int cls = 0;
        osk::Card card;
        while (rf::readRecord(osk::IOUNIT.NSD3, {cls, card}) == rf::kOk) cards.emplace_back(cls, card.str());
        return cards;
    }

    // The reformatted card file's lines.
    std::vector<std::string> reformatted() {
        rf::close(osk::IOUNIT.NSD8);
        return readLines(dir_ / "inp_echo.txt");
    }

    static bool contains(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == text; });
    }
    static int count(const std::vector<std::string>& lines, const std::string& text) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    static int indexOf(const std::vector<std::string>& lines, const std::string& text) {
        auto it = std::find(lines.begin(), lines.end(), text);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
};

// A card or line built from (column, text) pairs, blank between.
inline std::string at(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string s;
    for (const auto& [col, text] : parts) {
        const auto start = static_cast<std::size_t>(col - 1);
        if (s.size() < start + text.size()) s.resize(start + text.size(), ' ');
        s.replace(start, text.size(), text);
    }
    return s;
}

}  // namespace jobtest
