// Deck 23 (masking plates) and deck 24 (viewport).
#include <algorithm>
#include <array>
#include <string_view>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/cardread.h"
#include "model/kernels/rotations.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "plotting/plotcards.h"
#include "plotting/plotdecks.h"
#include "plotting/pltcom.h"

namespace osk {

namespace {

using plot::PlotCard;

constexpr int kDeck23 = 23;
constexpr int kDeck24 = 24;
// Plate kinds; the position is the kind code (XXXX fills slots 9 and 10).
constexpr std::string_view kPlateKinds = "DCRSRCRSSLNSGLBEELPSBPLTMPLTLPLTXXXXXXXX";
constexpr int kMaskKind = 7;       // MPLT
constexpr int kUnknownKind = 10;
constexpr double kDegrees = sp(57.2958f);

// Orders the plates by structure, keeping card order within a structure; plates of
// no structure (an unknown kind) go last.  MSKPLP follows the new numbers.
void orderPlatesByStructure(const std::array<int, kMaxPlates + 1>& owner, int count) {
    std::array<int, kMaxPlates> order{};
    for (int p = 1; p <= count; ++p) order[static_cast<std::size_t>(p - 1)] = p;
    // With owners 2, 1, 2 for cards 1 to 3 the order becomes 2, 1, 3, so card 2 is now plate 1 and
    // card 1 is plate 2. Stability keeps card 1 ahead of card 3.
    std::stable_sort(order.begin(), order.begin() + count,
                     [&](int a, int b) { return owner[static_cast<std::size_t>(a)] < owner[static_cast<std::size_t>(b)]; });
    // The rows are rewritten in place, so they are read from a copy; otherwise a plate moved early
    // would overwrite one still to be moved.
    const FMatrix<int, 6, kMaxPlates> before = PLTCOM.IPLATE;
    std::array<int, kMaxPlates + 1> newNumber{};
    for (int q = 1; q <= count; ++q) {
        const int p = order[static_cast<std::size_t>(q - 1)];
        newNumber[static_cast<std::size_t>(p)] = q;
        for (std::size_t w = 1; w <= 6; ++w)
            PLTCOM.IPLATE(w, static_cast<std::size_t>(q)) = before(w, static_cast<std::size_t>(p));
    }
    // Masks must follow the same renumbering: the list 1, 3 turns into 2, 3 in the example above.
    // The entries are card numbers given out by RC23, so each has a new number.
    for (int m = 1; m <= PLTCOM.NMSKPL; ++m) {
        int& plate = PLTCOM.MSKPLP(static_cast<std::size_t>(m));
        plate = newNumber[static_cast<std::size_t>(plate)];
    }
    // Renumbering can upset the order, as when two mask cards for structures 2 and 1 become plates
    // 2 and 1.
    std::sort(PLTCOM.MSKPLP.begin(), PLTCOM.MSKPLP.begin() + PLTCOM.NMSKPL);
}

}  // namespace

// Numbers the plates as their cards come and sorts them by structure only at the end. The masking
// code finds a plate's structure from the counts in NPLATE alone, so counts, rows and mask list
// must leave here consistent. A missing deck leaves zero plates.
void RC23() {
    const int level = traceLevel("RC23");
    if (level > 0) traceHeading("RC23");
    PLTCOM.NPLATE.fill(0);
    PLTCOM.NMSKPL = 0;
    int plates = 0;
    FixedText<4> header;
    if (!plot::findPlotDeck(kDeck23, header)) return;
    std::array<int, kMaxPlates + 1> owner{};  // structure of each plate, 4 for none
    bool tableFull = false, masksFull = false;
    plot::readDeckCards(kDeck23, header, [&](const PlotCard& card) {
        const int s = plot::wordPosition("VIM1VIM2VIM3", card.keyword());
        if (s == 0) {
            PLTMSG(6, wordToInt("VIM1"), 0, wordToInt("VIM2"));
        } else if (s > STRDAT.NSTRUC) {
            PLTMSG(-21, kDeck23, 0, 0);
        } else if (plates == kMaxPlates) {
            // The plate table is full: the card is not stored.
            if (!tableFull) plotNote(11);
            tableFull = true;
        } else {
            model::CardDecoder fields(card.text.view());
            const FixedText<4> kindWord = fields.word(17, 20, 2);
            // An unknown kind also uses up a plate number. It is not counted in NPLATE, which
            // works because owner 4 sorts it behind the counted plates.
            const int p = ++plates;
            const auto col = static_cast<std::size_t>(p);
            for (std::size_t w = 1; w <= 6; ++w) PLTCOM.IPLATE(w, col) = 0;
            const int kind = plot::wordPosition(kPlateKinds, kindWord);
            if (kind == 0) {
                PLTCOM.IPLATE(6, col) = kUnknownKind;
                owner[col] = 4;
                PLTMSG(7, kDeck23, 0, wordToInt(kindWord.view()));
            } else {
                PLTCOM.IPLATE(6, col) = kind;
                owner[col] = s;
                if (kind == kMaskKind) {
                    if (PLTCOM.NMSKPL < kMaxMaskPlates) {
                        PLTCOM.MSKPLP(static_cast<std::size_t>(++PLTCOM.NMSKPL)) = p;
                    } else {
                        if (!masksFull) plotNote(11);
                        masksFull = true;
                    }
                }
                for (int j = 1; j <= 5; ++j) {
                    // Nodes take five columns each: j = 1 reads columns 21 to 25, j = 5 reads 41
                    // to 45. The node number on the card is then replaced by its table index.
                    int node = fields.integer(21 + 5 * (j - 1), 25 + 5 * (j - 1), 2 + j);
                    if (node == 0) continue;
                    const int index = model::firstIndex(model::Table::Node, node);
                    // The slot keeps its 0, which ends the node list when the plate is drawn or
                    // masks, so nodes after it are not used either.
                    if (index == 0) {
                        NUMLOC(1, node, p, 0, 0);  // reports the unknown node
                        continue;                   // the plate keeps no node there
                    }
                    PLTCOM.IPLATE(static_cast<std::size_t>(j), col) = index;
                }
                ++PLTCOM.NPLATE(static_cast<std::size_t>(s));
                PLTCOM.IMAGED(3, static_cast<std::size_t>(s)) = 1;
            }
            fields.finish();
        }
        return true;
    });
    orderPlatesByStructure(owner, plates);
    if (level > 1) {
        const int dbg = IOUNIT.LDEBUG;
        rf::writeLine(dbg, " IMAGED");
        for (std::size_t s = 1; s <= 3; ++s)
            rf::write(dbg, "(3I6)", {PLTCOM.IMAGED(1, s), PLTCOM.IMAGED(2, s), PLTCOM.IMAGED(3, s)});
        // p runs on across the structures, which matches the rows only after the sort; plates of
        // unknown kind fall outside the counts and are not listed.
        int p = 0;
        for (std::size_t s = 1; s <= 3; ++s) {
            rf::write(dbg, "(A,I6)", {" NSI", static_cast<int>(s)});
            for (int k = 1; k <= PLTCOM.NPLATE(s); ++k) {
                ++p;
                rf::write(dbg, "(A,6I6)", {" IMAGE ", std::span<const int>(&PLTCOM.IPLATE(1, static_cast<std::size_t>(p)), 6)});
            }
        }
        if (PLTCOM.NMSKPL == 0) {
            rf::writeLine(dbg, " NO MASKING PLATES DEFINED");
        } else {
            rf::write(dbg, "(A,I6)", {" NMSKPL", PLTCOM.NMSKPL});
            rf::write(dbg, "(A/(10I6))", {" MSKPLP", std::span<const int>(PLTCOM.MSKPLP.data(), static_cast<std::size_t>(PLTCOM.NMSKPL))});
        }
    }
}

// Sets defaults first and lets the cards override them in the order they come, so a later card
// wins over an earlier one. The frame edges, YVIEW and YFPLNE get no default here and keep the
// values they came in with unless a card sets them.
void RC24() {
    const int level = traceLevel("RC24");
    if (level > 0) traceHeading("RC24");
    PLTCOM.TITLE = "";
    PLTCOM.ITITWD = wordToInt("    ");
    PLTCOM.VPOSN.fill(0.0);
    // VMAT must match the angles in VPOSN(4) to VPOSN(6), so it is rebuilt after this reset and
    // again after a CVPT card.
    ROTMAT(std::span<const double>(PLTCOM.VPOSN.data() + 3, 3), std::span<double>(PLTCOM.VMAT.data(), 9));
    // The default follows the length unit implied by gravity: 9.81 gives 300, 32.2 gives about
    // 985.
    PLTCOM.WIDTH = MODCON.GRAVTY / sp(9.81f) * sp(300.0f);
    PLTCOM.SCALEF = 1.0;
    PLTCOM.ASCALE = 1.0;
    PLTCOM.MXSIZE = 0;
    bool seen[6] = {};
    FixedText<4> header;
    if (plot::findPlotDeck(kDeck24, header)) {
        plot::readDeckCards(kDeck24, header, [&](const PlotCard& card) {
            const FixedText<4> keyword = card.keyword();
            const int k = plot::wordPosition("CVPTWDTHFRMECNTRAUTOPRSP", keyword);
            if (k == 0) {
                PLTMSG(7, kDeck24, 0, wordToInt(keyword.view()));
            } else {
                model::CardDecoder fields(card.text.view());
                double v[4];
                for (int j = 0; j < 4; ++j) v[j] = fields.real(11 + 10 * j, 20 + 10 * j, 0, 2 + j);
                fields.finish();
                seen[k - 1] = true;
                switch (k) {
                    case 1:
                        // Angles arrive in degrees and are kept in radians, the second with its
                        // sign reversed: 90 and 30 become 1.5708 and -0.5236.
                        PLTCOM.VPOSN(6) = v[0] / kDegrees;
                        PLTCOM.VPOSN(4) = -v[1] / kDegrees;
                        ROTMAT(std::span<const double>(PLTCOM.VPOSN.data() + 3, 3),
                               std::span<double>(PLTCOM.VMAT.data(), 9));
                        break;
                    case 2: PLTCOM.WIDTH = v[0]; break;
                    case 3:
                        // A frame is taken only if it has a positive size and lies within the
                        // current one, so a second FRME card can shrink the frame but not enlarge
                        // it. A refused card changes none of the four edges.
                        if (PLTCOM.XBLC <= v[0] && v[0] < v[2] && v[2] <= PLTCOM.XTRC && PLTCOM.ZBLC <= v[1] &&
                            v[1] < v[3] && v[3] <= PLTCOM.ZTRC) {
                            PLTCOM.XBLC = v[0];
                            PLTCOM.ZBLC = v[1];
                            PLTCOM.XTRC = v[2];
                            PLTCOM.ZTRC = v[3];
                        } else {
                            PLTMSG(30, 0, 0, 0);
                        }
                        break;
                    case 4:
                        PLTCOM.VPOSN(1) = v[0];
                        PLTCOM.VPOSN(2) = v[1];
                        PLTCOM.VPOSN(3) = v[2];
                        break;
                    case 5:
                        PLTCOM.ASCALE = v[0];
                        // With MXSIZE at 2 DRWSEG only gathers the extremes of the picture and
                        // draws nothing.
                        PLTCOM.MXSIZE = 2;
                        break;
                    default:
                        // Entered distances point toward the viewer while y grows away from him,
                        // hence the sign change.
                        PLTCOM.YVIEW = -v[0];
                        PLTCOM.YFPLNE = -v[1];
                        break;
                }
            }
            return true;
        });
    }
    // The width must be read or scaled automatically.
    if (seen[1] || seen[4]) {
        if (PLTCOM.WIDTH < sp(1.0E-6f)) PLTMSG(29, 0, 0, 0);
    } else {
        PLTMSG(29, 0, 0, 0);
    }
    const int dbg = IOUNIT.LDEBUG;
    rf::write(dbg, "(A,6F12.4)", {" VPOSN ", std::span<const double>(PLTCOM.VPOSN.data(), 6)});
    rf::write(dbg, "(A,F12.4)", {" WIDTH ", PLTCOM.WIDTH});
    rf::write(dbg, "(A,2F12.4)", {" X/ZBLC", PLTCOM.XBLC, PLTCOM.ZBLC});
    rf::write(dbg, "(A,2F12.4)", {" X/ZTRC", PLTCOM.XTRC, PLTCOM.ZTRC});
    rf::write(dbg, "(A,F12.4)", {" ASCALE", PLTCOM.ASCALE});
    rf::write(dbg, "(A,I12)", {" MXSIZE", PLTCOM.MXSIZE});
    rf::write(dbg, "(A,F12.4)", {" YVIEW ", PLTCOM.YVIEW});
    rf::write(dbg, "(A,F12.4)", {" YFPLNE", PLTCOM.YFPLNE});
}

}  // namespace osk
