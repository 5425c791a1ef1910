// Deck 21 (element symbols) and deck 22 (auxiliary items).
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/cardread.h"
#include "model/kernels/interp.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "plotting/plotcards.h"
#include "plotting/plotdecks.h"
#include "plotting/pltcom.h"

namespace osk {

namespace {

using plot::PlotCard;

constexpr int kDeck21 = 21;
constexpr int kDeck22 = 22;

// Element-type words of a SIMn qualifier; the position is compared with the type code.
constexpr std::string_view kTypeWords = "PRISCUBOXXXXTUBEHEMIXXXXSPHEPBOYPMASDISCTRIATRAPXXXXXXXXFLA2BEAMBM3DXXXXXXXX    ";
// Range words of a SIMn qualifier and their classes.
constexpr std::string_view kRangeWords = "ELEMADELABELHYBESTRENSELNSELXXXX";
// Indexed by the position in kRangeWords less one. NSEL stands there twice and the first match
// gives class 2; for structures 2 and 3 classes 2 and 3 select the same range.
constexpr int kRangeClass[8] = {1, 2, 3, 4, 1, 2, 3, 4};
constexpr std::string_view kGroupWords = "ELGPELNOMAGPGEGP";
constexpr std::string_view kItemWords = "TRACRAPRNOOPCTRLCRAN";

// PLS2 to PLS5 give 2 to 5. Any other word gives symbol 1 without a message, so the result is
// never 0, the value for an element not drawn.
int symbolCode(const FixedText<4>& word) {
    const int k = plot::wordPosition("PLS2PLS3PLS4PLS5", word);
    return k == 0 ? 1 : k + 1;
}

// The last structure element index that exists.
int modelElements() { return std::clamp(static_cast<int>(STRDAT.NELTOT), 0, model::kMaxElements); }

// Elements grouped by one of their words, for the GRUP qualifiers: built at first use
// in a deck, then each number is found by a binary search.
class ElementIndex {
public:
    // Sorting the (key, element) pairs brings equal keys together and puts the elements of a group
    // in ascending order. The index is a snapshot, so the element words must not change while it
    // is in use.
    template <class Key>
    void build(Key key) {
        pairs_.clear();
        const int n = modelElements();
        pairs_.reserve(static_cast<std::size_t>(n));
        for (int e = 1; e <= n; ++e) pairs_.emplace_back(key(e), e);
        std::sort(pairs_.begin(), pairs_.end());
        built_ = true;
    }
    bool built() const { return built_; }
    template <class Visit>
    void forEach(int value, Visit visit) const {
        // The comparison looks at the key alone, so the 0 in the probe has no effect. With pairs
        // (7,3), (7,9), (8,1) the value 7 visits elements 3 and 9; an absent value visits none.
        auto range = std::equal_range(pairs_.begin(), pairs_.end(), std::pair<int, int>(value, 0),
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = range.first; it != range.second; ++it) visit(it->second);
    }

private:
    std::vector<std::pair<int, int>> pairs_;
    // Kept apart from the list being empty, so that a model without elements is not indexed again
    // for every number.
    bool built_ = false;
};

// Lives for one run of deck 21, so the sorting is done at most once per kind however many GRUP
// cards follow.
struct GroupIndexes {
    ElementIndex byReference, byMaterial, byGeometry;
};

// Gives the element the symbol and marks the shapes of its structure as defined;
// false when the structure cannot be found (one fatal error counted).
bool chooseElement(int e, int code) {
    // Written before the structure is looked up, so the symbol stays even when the function
    // returns false. The element number must already lie within the element table.
    NELPLT(static_cast<std::size_t>(e)) = code;
    const int nstruc = std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
    int status = 0, s = 0;
    // Finds from the three element counts the structure that holds element e.
    INTRPN(std::span<const int>(STRDAT.NELS.data(), 3), nstruc, e, IOUNIT.LPRINT, status, s);
    if (status != 0 || s < 1 || s > 3) {
        ++IOUNIT.NFATAL;
        return false;
    }
    PLTCOM.IMAGED(1, static_cast<std::size_t>(s)) = 1;
    return true;
}

// A GRUP card; false when the reader must stop.
bool groupCard(model::CardDecoder& fields, int code, GroupIndexes& index) {
    const FixedText<4> qualifier = fields.word(17, 20, 3);
    const int kind = plot::wordPosition(kGroupWords, qualifier);
    if (kind == 0) {
        PLTMSG(7, kDeck21, 0, wordToInt(qualifier.view()));
        return true;
    }
    const int total = modelElements();
    bool ok = true;
    auto choose = [&](int e) {
        // forEach cannot be broken off, so after the first failure this flag makes the remaining
        // visits do nothing.
        if (ok) ok = chooseElement(e, code);
    };
    for (int j = 1; j <= 12 && ok; ++j) {
        // Twelve numbers of five columns each: the first in columns 21-25, the last in 76-80. The
        // last argument counts the fields on, from 4 to 15.
        const int n = fields.integer(21 + 5 * (j - 1), 25 + 5 * (j - 1), 3 + j);
        // The first number below 1 ends the list; numbers after it are not looked at.
        if (n < 1) break;
        switch (kind) {
            case 1:  // ELGP: the user's element or member reference
                if (!index.byReference.built()) index.byReference.build([](int e) { return ELMREF(static_cast<std::size_t>(e)); });
                index.byReference.forEach(n, choose);
                break;
            case 2:  // ELNO: the internal element number
                // This number is used directly as an index into NELPLT, hence the check. The break
                // leaves only the switch, so the card's next numbers are still handled.
                if (n > total) {
                    PLTMSG(14, 0, 0, 0);
                    break;
                }
                choose(n);
                break;
            case 3: {  // MAGP: material by user number (a QPPL's fourth word is a node)
                const int m = model::firstIndex(model::Table::Material, n);
                // An unknown user number is passed over without a message, and the next number is
                // tried. The same holds for geometry below.
                if (m == 0) break;
                if (!index.byMaterial.built())
                    index.byMaterial.build([](int e) {
                        // Key 0 keeps QPPL elements out of every group, because m is not 0 when
                        // the index is searched.
                        return ELMTAB.ELEM(6, static_cast<std::size_t>(e)) == model::kQPPL ? 0 : ELMTAB.ELEM(4, static_cast<std::size_t>(e));
                    });
                index.byMaterial.forEach(m, choose);
                break;
            }
            default: {  // GEGP: geometry by user number
                const int g = model::firstIndex(model::Table::Geometry, n);
                if (g == 0) break;
                if (!index.byGeometry.built())
                    index.byGeometry.build([](int e) { return ELMTAB.ELEM(5, static_cast<std::size_t>(e)); });
                index.byGeometry.forEach(g, choose);
                break;
            }
        }
    }
    return ok;
}

// A SIMn card for structure s.
void structureCard(const FixedText<4>& keyword, model::CardDecoder& fields, int s, int code) {
    // Reported as an error and not as fatal, and the deck goes on with its next card.
    if (s > STRDAT.NSTRUC) {
        PLTMSG(-21, kDeck21, 0, 0);
        return;
    }
    const FixedText<4> qualifier = fields.word(17, 20, 3);
    int first = 0, last = 0;
    plot::elementBlock(s, first, last);
    // Type words are tried before range words. TUBE stands fourth in its list and so selects the
    // elements of this structure whose type code is 4.
    const int type = plot::wordPosition(kTypeWords, qualifier);
    if (type != 0) {
        for (int e = first; e <= last; ++e)
            if (ELMTAB.ELEM(6, static_cast<std::size_t>(e)) == type) NELPLT(static_cast<std::size_t>(e)) = code;
        // The structure counts as defined even when none of its elements has this type.
        PLTCOM.IMAGED(1, static_cast<std::size_t>(s)) = 1;
        return;
    }
    const int range = plot::wordPosition(kRangeWords, qualifier);
    if (range == 0) {
        PLTMSG(7, kDeck21, 0, wordToInt(qualifier.view()));
        return;
    }
    // Classes 1 and 2 split structure 1 at NELST: with 100 elements and NELST 80 they give 1-80
    // and 81-100. Classes 3 and 4 are refused there, and class 1 is refused for structures 2 and
    // 3.
    const int cls = kRangeClass[range - 1];
    const int nelst = STRDAT.NELST;
    const int barge = STRDAT.NBRGND(static_cast<std::size_t>(s)) - 1;
    int from = 0, to = 0;
    bool refused = false;
    if (s == 1) {
        if (cls == 1) from = first, to = nelst;
        else if (cls == 2) from = nelst + 1, to = last;
        else refused = true;
    } else {
        if (cls == 1) refused = true;
        else if (cls <= 3) from = first, to = last + 6 - 3 * barge;
        else from = last + 7 - 3 * barge, to = last;
    }
    if (refused) {
        PLTMSG(16, wordToInt(keyword.view()), 0, wordToInt(qualifier.view()));
        return;
    }
    // Never beyond the structure's own elements.
    from = std::max(from, first);
    to = std::min(to, last);
    // An empty range is an error without effect: no symbol is set and the structure is not marked.
    if (to < from) {
        PLTMSG(-20, wordToInt(keyword.view()), 0, wordToInt(qualifier.view()));
        return;
    }
    for (int e = from; e <= to; ++e) NELPLT(static_cast<std::size_t>(e)) = code;
    PLTCOM.IMAGED(1, static_cast<std::size_t>(s)) = 1;
}

// Each printed row is a component and each column a structure.
void writeImaged(int unit) {
    rf::writeLine(unit, " IMAGED");
    for (std::size_t k = 1; k <= 3; ++k)
        rf::write(unit, "(3I6)", {PLTCOM.IMAGED(k, 1), PLTCOM.IMAGED(k, 2), PLTCOM.IMAGED(k, 3)});
}

}  // namespace

void RC21() {
    const int level = traceLevel("RC21");
    if (level > 0) traceHeading("RC21");
    // Cleared before the search, so without a deck 21 no element is drawn. IMAGED is cleared for
    // all components here, which is why this reader must run before those that add theirs.
    NELPLT.fill(0);
    PLTCOM.IMAGED.fill(0);
    FixedText<4> header;
    if (plot::findPlotDeck(kDeck21, header)) {
        GroupIndexes index;
        // Cards act in order and later ones overwrite earlier ones: if a SIM1 card gives element 5
        // symbol 2 and a GRUP card then gives it 3, it keeps 3.
        plot::readDeckCards(kDeck21, header, [&](const PlotCard& card) {
            const FixedText<4> keyword = card.keyword();
            // GRUP is position 1, so a SIMn card has position n + 1 and the structure is k - 1.
            const int k = plot::wordPosition("GRUPSIM1SIM2SIM3", keyword);
            model::CardDecoder fields(card.text.view());
            const int code = symbolCode(fields.word(12, 15, 2));
            bool go = true;
            if (k == 0)
                PLTMSG(7, kDeck21, 0, wordToInt(keyword.view()));
            else if (k == 1)
                go = groupCard(fields, code, index);
            else
                structureCard(keyword, fields, k - 1, code);
            fields.finish();
            // False, after a failed structure lookup, ends the reading of the deck.
            return go;
        });
    }
    if (level > 1) {
        const int dbg = IOUNIT.LDEBUG;
        writeImaged(dbg);
        const int nstruc = std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
        for (int s = 1; s <= nstruc; ++s) {
            int first = 0, last = 0;
            plot::elementBlock(s, first, last);
            rf::write(dbg, "(A,I6)", {" NSI   ", s});
            rf::writeLine(dbg, " NELPLT");
            // Shifts the 1-based first element to a 0-based pointer. The test before it keeps the
            // length from becoming zero or negative.
            if (last >= first)
                rf::write(dbg, "(10I6)", {std::span<const int>(NELPLT.data() + first - 1, static_cast<std::size_t>(last - first + 1))});
        }
    }
}

// Adds only row 2 to IMAGED and does not clear it, so it relies on RC21 having run before.
void RC22() {
    const int level = traceLevel("RC22");
    if (level > 0) traceHeading("RC22");
    // Both selections start at 1 and keep that value when no deck 22 follows or its cards give no
    // usable number.
    PLTCOM.ICRCOM = 1;
    PLTCOM.IFLSEQ = 1;
    PLTCOM.NAUXIM.fill(0);
    FixedText<4> header;
    if (plot::findPlotDeck(kDeck22, header)) {
        plot::readDeckCards(kDeck22, header, [&](const PlotCard& card) {
            const FixedText<4> keyword = card.keyword();
            const int s = plot::wordPosition("AIM1AIM2AIM3", keyword);
            if (s == 0) {
                PLTMSG(7, kDeck22, 0, wordToInt(keyword.view()));
            } else if (s > STRDAT.NSTRUC) {
                PLTMSG(-20, wordToInt(keyword.view()), 0, wordToInt("    "));
            } else {
                model::CardDecoder fields(card.text.view());
                FixedText<4> words[7];
                // The seven words stand in columns 12-15, 17-20 and so on up to 42-45, as fields 2
                // to 8.
                for (int j = 0; j < 7; ++j) words[j] = fields.word(12 + 5 * j, 15 + 5 * j, 2 + j);
                // A number word: "   1" to "  25" right-justified, or in the comma form its value.
                auto number = [&](const FixedText<4>& w) {
                    if (fields.comma()) {
                        int status = 0;
                        const int v = TXTINT(w.view(), status);
                        return status == 0 && v >= 1 && v <= 25 ? v : 0;
                    }
                    // In the fixed form the text itself is compared, so "   7" gives 7 but "7   "
                    // gives 0, which means not a number.
                    for (int k = 1; k <= 25; ++k) {
                        char text[5];
                        std::snprintf(text, sizeof text, "%4d", k);
                        if (w == std::string_view(text, 4)) return k;
                    }
                    return 0;
                };
                const auto col = static_cast<std::size_t>(s);
                for (int item = 1; item <= 5; ++item) {
                    const std::string_view itemWord = kItemWords.substr(static_cast<std::size_t>(4 * (item - 1)), 4);
                    for (int j = 1; j <= 7; ++j) {
                        // Sets the flag for this item. The numbers are looked at again in each of
                        // the five passes, which does no harm because the same values are stored.
                        if (words[j - 1] == itemWord) {
                            PLTCOM.NAUXIM(static_cast<std::size_t>(item), col) = 1;
                            PLTCOM.IMAGED(2, col) = 1;
                            continue;
                        }
                        const int k = number(words[j - 1]);
                        // The first word has none before it, so it must be left out before words[j
                        // - 2] is read.
                        if (k == 0 || j == 1) continue;
                        // A number belongs to the word directly before it: CTRL, 7, CRAN, 12 gives
                        // IFLSEQ 7 and ICRCOM 12. CTRL takes 1 to 20 and CRAN 1 to 25; a larger
                        // value leaves the selection unchanged.
                        if (words[j - 2] == "CTRL" && k < 21) PLTCOM.IFLSEQ = k;
                        if (words[j - 2] == "CRAN" && k < 26) PLTCOM.ICRCOM = k;
                    }
                }
                fields.finish();
            }
            // Rocker arms belong to the lead barge, control-flooded members to the jacket.
            for (std::size_t t : {std::size_t{1}, std::size_t{3}})
                if (PLTCOM.NAUXIM(2, t) != 0) {
                    PLTMSG(-22, 0, 0, 0);
                    // Clearing the flag drops the item and also keeps the message from coming
                    // again after each later card, since this check runs for every card.
                    PLTCOM.NAUXIM(2, t) = 0;
                }
            for (std::size_t t : {std::size_t{2}, std::size_t{3}})
                if (PLTCOM.NAUXIM(4, t) != 0) {
                    PLTMSG(-17, 0, 0, 0);
                    PLTCOM.NAUXIM(4, t) = 0;
                }
            return true;
        });
    }
    // Written on every run, whatever the trace level, unlike the listing of deck 21.
    const int dbg = IOUNIT.LDEBUG;
    rf::writeLine(dbg, "");
    rf::writeLine(dbg, " NAUXIM");
    for (std::size_t s = 1; s <= 3; ++s)
        rf::write(dbg, "(5I5)", {PLTCOM.NAUXIM(1, s), PLTCOM.NAUXIM(2, s), PLTCOM.NAUXIM(3, s), PLTCOM.NAUXIM(4, s),
                                 PLTCOM.NAUXIM(5, s)});
    rf::write(dbg, "(A,I6)", {" ICRCOM", PLTCOM.ICRCOM});
    rf::write(dbg, "(A,I6)", {" IFLSEQ", PLTCOM.IFLSEQ});
}

}  // namespace osk
