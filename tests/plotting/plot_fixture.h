// A listing fixture with a card file of plot decks and a small two-structure model.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "../jobcontrol/listing_fixture.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace plottest {

using Lines = std::vector<std::string>;

class PlotDeckTest : public jobtest::ListingTest {
protected:
    // Opens the card unit on the lines.
    void cardFile(const Lines& lines) {
        {
            std::ofstream out(dir_ / "cards.txt", std::ios::binary);
            for (const auto& l : lines) out << l << '\n';
        }
        rf::close(osk::IOUNIT.LCARD);
        ASSERT_EQ(rf::open(osk::IOUNIT.LCARD, {.name = "cards.txt", .status = rf::OpenStatus::Old}), 0);
    }
    // One deck as the card pre-processor writes it: the header line, then each card
    // behind six blanks, the last one behind " END  ".  No cards: a NONE header.
    static Lines deck(int number, const std::string& key, const Lines& cards) {
        char head[16];
        std::snprintf(head, sizeof head, "    %2d    %s", number, cards.empty() ? "NONE" : key.c_str());
        Lines out{head};
        for (std::size_t i = 0; i < cards.size(); ++i)
            out.push_back((i + 1 == cards.size() ? " END  " : "      ") + cards[i]);
        return out;
    }
    // Two structures: the jacket, elements 1-8 (1-6 from deck 2), and a barge,
    // elements 9-14 with four barge nodes (the last three elements generated).
    // Type codes: 1 TUBE, 2 BEAM, 3 TUBE, 4 PRIS, 5 ETUB, 6 DISC, 7 TRIA, 8 PMAS;
    // 9 TUBE, 10 TUBE, 11 PRIS, 12-14 TRAP.  Element references 100 (1, 3) and 300
    // (4-14); materials 7 and 8 (elements 1-2 use 8); geometries 30 and 31 (5 uses 31);
    // nodes 101-110.
    static void model() {
        using namespace osk;
        STRDAT.NSTRUC = 2;
        STRDAT.NELS(1) = 8;
        STRDAT.NELS(2) = 6;
        STRDAT.NELTOT = 14;
        STRDAT.NELST = 6;
        STRDAT.NBRGND(2) = 4;
        const int types[14] = {4, 2, 4, 1, 3, 10, 11, 9, 4, 4, 1, 12, 12, 12};
        for (std::size_t e = 1; e <= 14; ++e) {
            ELMTAB.ELEM(6, e) = types[e - 1];
            ELMTAB.ELEM(4, e) = e <= 2 ? 2 : 1;
            ELMTAB.ELEM(5, e) = e == 5 ? 2 : 1;
            ELMREF(e) = e == 1 || e == 3 ? 100 : e == 2 ? 200 : 300;
        }
        MODCON.MAXE = 14;
        MATTAB.MATNO(1) = 7;
        MATTAB.MATNO(2) = 8;
        MODCON.NMAT = 2;
        GEOTAB.GEONO(1) = 30;
        GEOTAB.GEONO(2) = 31;
        MODCON.NGEOM = 2;
        for (std::size_t n = 1; n <= 10; ++n) NODTAB.NODNO(n) = static_cast<int>(100 + n);
        MODCON.NNODE = 10;
        model::invalidateLookups();
    }
    // The listing lines that contain the text.
    static int countLines(const Lines& lines, const std::string& text) {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace plottest
