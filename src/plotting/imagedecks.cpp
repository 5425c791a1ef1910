// The image-selection decks 25 (PLIM) and 26 (PLTR): one plot request per call,
// with the two passes of an automatically scaled frame through the image scratch
// file.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "model/cardread.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "platform/recfile.h"
#include "plotting/device.h"
#include "plotting/drawing.h"
#include "plotting/imagedriver.h"
#include "launch/connections.h"
#include "launch/kinematics.h"
#include "plotting/plotlink.h"
#include "plotting/plotcards.h"
#include "plotting/plotdecks.h"
#include "plotting/pltcom.h"

namespace osk {

namespace {

// Entries are 4 characters each and are looked up by their place counted from 1, so Keyword must
// keep the same order. The blank eighth entry lets a card without a keyword pass without a
// message.
constexpr std::string_view kKeywords = "FILESLCTPLOTNXIMNXFRNXTRTITL    ";
enum Keyword { kFILE = 1, kSLCT, kPLOT, kNXIM, kNXFR, kNXTR, kTITL, kBlank };
// An option's place in this list is also its index in NGRFLG: MAWP is sixth and sets NGRFLG(6).
// Reordering the list would switch other flags.
constexpr std::string_view kOptions = "NODEELGPMAGPGEGPELNOMAWPMBWPSBPRPRSPWNDW";
constexpr std::string_view kSelections =
    "SIM1AIM1VIM1SIM2AIM2VIM2SIM3AIM3VIM3PSDAPCGAPRPAPTSCPINCPSEQPOSCPCG1PRP1PCG2PRP2PCG3PRP3";
enum Selection { kPSDA = 10, kPCGA, kPRPA, kPTSC, kPINC, kPSEQ, kPOSC, kPCG1, kPRP1, kPCG2, kPRP2, kPCG3, kPRP3 };
constexpr double kDegrees = sp(57.2958f);
constexpr double kSentinel = 1.0E29;

// One card of deck 25 or 26 as read from the card input or the image scratch file.
struct ImageCard {
    std::int32_t lead = 0, deckText = 0, keyword = 0, view = 0, option = 0, selection = 0;
    std::array<double, 6> reals{};  // deck 25
    std::array<int, 12> ints{};     // deck 26
    bool last() const { return intToWord(lead) == " END"; }
};

// Where the reader goes next.
enum class Step { NextDeck, ReadCard, AfterCard, Request, Done };

// What the reader keeps from one call to the next.
struct ImageReaderState {
    // Starts one below the first deck because the NextDeck step adds one before it looks for the
    // header.
    int deck = 24;               // deck being read
    FixedText<4> header;         // its deck-header number
    // Kept between calls because RC25 resumes at AfterCard and tests this card for END once its
    // request has been served.
    ImageCard card;              // the card last handled
};
OSK_BLOCK(ImageReaderState, IMGRDR);

int level() { return traceLevel("RC25"); }

// The image scratch file.
int scratchUnit() { return IOUNIT.NSD3; }

// Reads the next card from the card input in the deck's form, echoes it and, in a
// measuring pass, keeps it on the scratch file; false at the end of the input.
bool readFromInput(int deck, ImageCard& c) {
    plot::PlotCard card;
    if (!plot::readPlotCard(card)) return false;
    c.lead = wordToInt(card.lead().view());
    c.deckText = wordToInt(card.deckText().view());
    c.keyword = wordToInt(card.keyword().view());
    model::CardDecoder fields(card.text.view());
    c.view = fields.integer(11, 11, 2);
    c.option = wordToInt(fields.word(12, 15, 3).view());
    c.selection = wordToInt(fields.word(17, 20, 4).view());
    // Both arrays are cleared because the card object is reused from call to call; otherwise a
    // deck 26 card would still carry the last reals of deck 25.
    c.reals.fill(0.0);
    c.ints.fill(0);
    const int lp = IOUNIT.LPRINT;
    const FixedText<4> lead = intToWord(c.lead), text = intToWord(c.deckText), key = intToWord(c.keyword),
                       opt = intToWord(c.option), sel = intToWord(c.selection);
    if (deck == 25) {
        for (int j = 0; j < 6; ++j) c.reals[static_cast<std::size_t>(j)] = fields.real(21 + 10 * j, 30 + 10 * j, 5, 5 + j);
        rf::write(lp, "(1X,A4,A2,A4,I1,A4,1X,A4,6F10.5)",
                  {lead, text.slice(1, 2), key, c.view, opt, sel, std::span<const double>(c.reals)});
    } else {
        for (int j = 0; j < 12; ++j) c.ints[static_cast<std::size_t>(j)] = fields.truncated(21 + 5 * j, 25 + 5 * j, 5 + j);
        rf::write(lp, "(1X,A4,A2,A4,I1,A4,1X,A4,12I5)",
                  {lead, text.slice(1, 2), key, c.view, opt, sel, std::span<const int>(c.ints)});
    }
    fields.finish();
    // The record layout must match the one in readFromScratch for the same deck. Cards are kept
    // before they are checked, so the drawing pass meets the same sequence as the measuring pass,
    // refused cards included.
    if (PLTCOM.MXSIZE == 2) {
        if (deck == 25)
            rf::writeRecord(scratchUnit(), {c.lead, c.deckText, c.keyword, c.view, c.option, c.selection,
                                            std::span<const double>(c.reals)});
        else
            rf::writeRecord(scratchUnit(), {c.lead, c.deckText, c.keyword, c.view, c.option, c.selection,
                                            std::span<const int>(c.ints)});
    }
    return true;
}

// Reads the card back from the scratch file in the drawing pass.
bool readFromScratch(int deck, ImageCard& c) {
    c.reals.fill(0.0);
    c.ints.fill(0);
    const int status = deck == 25 ? rf::readRecord(scratchUnit(), {c.lead, c.deckText, c.keyword, c.view, c.option,
                                                                   c.selection, std::span<double>(c.reals)})
                                  : rf::readRecord(scratchUnit(), {c.lead, c.deckText, c.keyword, c.view, c.option,
                                                                   c.selection, std::span<int>(c.ints)});
    return status == rf::kOk;
}

// The title line of a TITL card: from the card input (kept on the scratch file in a
// measuring pass) or, in the drawing pass, from the scratch file.
void readTitle() {
    std::string line;
    // The title record directly follows the record of its card, so it has to be read here to keep
    // the file in step for the next card. A failed read leaves the previous title.
    if (PLTCOM.MXSIZE == 1) {
        FixedText<132> kept;
        if (rf::readRecord(scratchUnit(), {kept}) != rf::kOk) return;
        line = kept.view();
    } else {
        if (!readCardUnit(line)) return;
        // The deck echo shows the title line with the card it belongs to.
        rf::writeLine(IOUNIT.LPRINT, " " + std::string(trimRight(FixedText<132>(line).view())));
        if (PLTCOM.MXSIZE == 2) rf::writeRecord(scratchUnit(), {FixedText<132>(line)});
    }
    const FixedText<132> text(line);
    if (JOBCOM.IFRFMT == 1) {
        // Comma form: the line whole from its first non-blank character (the card
        // pre-processor puts it in columns 11-70; a comma in it is text).
        const std::string_view whole = text.view();
        const std::size_t first = whole.find_first_not_of(' ');
        PLTCOM.TITLE.setSlice(1, 60, first == std::string_view::npos ? std::string_view() : whole.substr(first));
    } else {
        PLTCOM.TITLE.setSlice(1, 60, text.slice(11, 70));
    }
}

void rebuildMatrices() {
    for (int s = 1; s <= 3; ++s) rebuildMatrix(s);
}

void tracePositions(const char* heading) {
    if (level() <= 2) return;
    const int dbg = IOUNIT.LDEBUG;
    rf::writeLine(dbg, heading);
    for (std::size_t s = 1; s <= 3; ++s) {
        rf::write(dbg, "(A,I2,6F12.4)", {" POSN", static_cast<int>(s), std::span<const double>(STRDAT.POSN.col(s).span())});
        rf::write(dbg, "(A,9F10.5)", {" X/Y/ZREF", TSTEP.XREF(1, s), TSTEP.XREF(2, s), TSTEP.XREF(3, s), TSTEP.YREF(1, s),
                                      TSTEP.YREF(2, s), TSTEP.YREF(3, s), TSTEP.ZREF(1, s), TSTEP.ZREF(2, s), TSTEP.ZREF(3, s)});
    }
}

// A position request leaves the present positions drawn once.
void positionRequest() {
    PLTCOM.NRDREC = 0;
    PLTCOM.IRSTRT = PLTCOM.IRFNSH = PLTCOM.IRINCR = 1;
}

// The six values of a PCG or PRP card, the angles turned into radians.
std::array<double, 6> position(const ImageCard& c) {
    std::array<double, 6> v = c.reals;
    // The first three values stay as they are; an angle of 90 degrees becomes 1.5708.
    for (std::size_t k = 3; k < 6; ++k) v[k] /= kDegrees;
    return v;
}

void writeRequestSummary() {
    const int dbg = IOUNIT.LDEBUG;
    rf::writeLine(dbg, " FLAGS/FILE");
    rf::write(dbg, "(A,12I4)", {" NGRFLG", std::span<const int>(PLTCOM.NGRFLG.span())});
    rf::write(dbg, "(A,I6)", {" MINP  ", PLTCOM.MINP});
    rf::writeLine(dbg, " SELECTED IMAGES");
    rf::write(dbg, "(A,9I3)", {" IMAGES", std::span<const int>(PLTCOM.IMAGES.span())});
    rf::writeLine(dbg, " AUTOSCALE PARAMETERS");
    rf::write(dbg, "(A,I6,A,F12.6)", {" MXSIZE", PLTCOM.MXSIZE, " SCALEF", PLTCOM.SCALEF});
    rf::write(dbg, "(A,2F12.4)", {" X/ZAVG", PLTCOM.XAVG, PLTCOM.ZAVG});
    rf::write(dbg, "(A,2E14.6)", {" XMX/MN", PLTCOM.XMX, PLTCOM.XMN});
    rf::write(dbg, "(A,2E14.6)", {" ZMX/MN", PLTCOM.ZMX, PLTCOM.ZMN});
    rf::writeLine(dbg, " PRESENT POSITIONS");
    rf::write(dbg, "(A,(6F12.4))", {" POSN  ", std::span<const double>(STRDAT.POSN.span())});
    rf::write(dbg, "(A,6F12.4)", {" RPOSN ", std::span<const double>(PLTCOM.RPOSN.span())});
    rf::writeLine(dbg, " STORED POSITIONS");
    rf::write(dbg, "(A,(6F12.4))", {" ORIG  ", std::span<const double>(PLTCOM.ORIG.span())});
    rf::write(dbg, "(A,(6F12.4))", {" LATEST", std::span<const double>(PLTCOM.LATEST.span())});
    rf::writeLine(dbg, " B/FILE STEERING INTEGERS");
    rf::write(dbg, "(A,3I6)", {" IRSTRT/IRFNSH/IRINCR", PLTCOM.IRSTRT, PLTCOM.IRFNSH, PLTCOM.IRINCR});
    rf::write(dbg, "(A,12I6)", {" ISEQ  ", std::span<const int>(PLTCOM.IRSEQ.span())});
    rf::write(dbg, "(A,I6)", {" NRDREC", PLTCOM.NRDREC});
    rf::writeLine(dbg, " TITLE " + std::string(PLTCOM.TITLE.trimmed()));
}

// The selection word of a SLCT, PLOT or deck-25 NXTR card.
Step selection(int deck, const ImageCard& c) {
    const FixedText<4> word = intToWord(c.selection);
    const int code = plot::wordPosition(kSelections, word);
    // A selection that cannot be used is reported and dropped, but still goes to AfterCard, so
    // that an END on the same card counts. The refusals below do the same.
    if (code == 0) {
        PLTMSG(7, deck, 0, c.selection);
        return Step::AfterCard;
    }
    // PINC and PSEQ take their values from the integers, which are filled in deck 26 alone. The
    // next test confines the other selections from place 10 on to deck 25.
    if ((code == kPINC || code == kPSEQ) && deck != 26) {
        PLTMSG(25, c.selection, 0, c.keyword);
        return Step::AfterCard;
    }
    if (code >= 10 && code != kPINC && code != kPSEQ && deck != 25) {
        PLTMSG(24, c.selection, 0, c.keyword);
        return Step::AfterCard;
    }
    if (code <= 9) {
        // Code 5 (AIM2) gives s = 7 / 3 = 2 and k = 5 - 3 = 2: the second image of structure 2.
        const int s = (code + 2) / 3, k = code - 3 * (s - 1);
        // Flags 1 to 5 that still hold 1 are set but not yet tied to a structure; they become 2, 3
        // or 4 for structure 1, 2 or 3. Flags already above 1 keep the structure they got earlier.
        for (std::size_t f = 1; f <= 5; ++f)
            if (PLTCOM.NGRFLG(f) == 1) PLTCOM.NGRFLG(f) = s + 1;
        const auto ks = static_cast<std::size_t>(k), ss = static_cast<std::size_t>(s);
        PLTCOM.IMAGES(ks, ss) = 1;
        if (PLTCOM.IMAGED(ks, ss) != 1) {
            PLTMSG(26, c.selection, 0, 0);
            PLTCOM.IMAGES(ks, ss) = 0;
        }
        return Step::AfterCard;
    }
    const bool startState = JOBCOM.ISTAFL == 1;
    switch (code) {
        case kPCG1:
        case kPCG2:
        case kPCG3: {
            const int s = code == kPCG1 ? 1 : code == kPCG2 ? 2 : 3;
            // A PCG1 or PCG2 card makes PTSC rebuild all three matrices and zero the rocker
            // position instead of calling CPVJRP. The position itself is just stored here; PTSC
            // applies it.
            if (s < 3) PLTLNK.rockerPinAxes = 0;
            const auto v = position(c);
            for (std::size_t k = 1; k <= 6; ++k) PLTCOM.LATEST(k, static_cast<std::size_t>(s)) = v[k - 1];
            return Step::AfterCard;
        }
        case kPRP1: {
            if (!startState) {
                PLTMSG(28, c.selection, 0, 0);
                return Step::AfterCard;
            }
            PLTLNK.rockerPinAxes = 1;
            const auto v = position(c);
            for (std::size_t k = 1; k <= 6; ++k) PLTCOM.RPLATE(k) = v[k - 1];
            return Step::AfterCard;
        }
        case kPRP2: {
            if (!startState) {
                PLTLNK.rockerPinAxes = 1;
                PLTMSG(28, c.selection, 0, 0);
                return Step::AfterCard;
            }
            const auto v = position(c);
            FMatrix<double, 3, 3> t;  // global to body; its transpose turns body into global
            ROTMAT(std::span<const double>(v.data() + 3, 3), std::span<double>(t.data(), 9));
            // The card places the rocker pin point of structure 2, while LATEST holds the place of
            // its CGST point. The offset between the two is turned into global axes and added:
            // with zero angles, a card value of 5, a CGST of 60 and a pin point of 10 give 55.
            for (std::size_t i = 1; i <= 3; ++i) {
                double sum = v[i - 1];
                for (std::size_t j = 1; j <= 3; ++j) sum += t(j, i) * (STRDAT.CGST(j, 2) - rockerPinPoint(j));
                PLTCOM.LATEST(i, 2) = sum;
            }
            for (std::size_t k = 4; k <= 6; ++k) PLTCOM.LATEST(k, 2) = v[k - 1];
            return Step::AfterCard;
        }
        case kPRP3: {
            const auto v = position(c);
            FMatrix<double, 3, 3> given, barge, product;
            ROTMAT(std::span<const double>(v.data() + 3, 3), std::span<double>(given.data(), 9));
            // The card's angles are relative to structure 2, so its matrix is multiplied by that
            // of structure 2 and ROTANG takes the global angles from the product. The angles of
            // structure 2 are used as they stand in LATEST, so a PCG2 or PRP2 card meant to count
            // has to come first.
            ROTMAT(std::span<const double>(&PLTCOM.LATEST(4, 2), 3), std::span<double>(barge.data(), 9));
            for (std::size_t i = 1; i <= 3; ++i)
                for (std::size_t j = 1; j <= 3; ++j) {
                    double sum = 0.0;
                    for (std::size_t k = 1; k <= 3; ++k) sum += given(i, k) * barge(k, j);
                    product(i, j) = sum;
                }
            std::array<double, 3> angles{};
            ROTANG(std::span<double>(angles), std::span<const double>(product.data(), 9));
            for (std::size_t k = 1; k <= 3; ++k) PLTCOM.LATEST(k, 3) = v[k - 1];
            for (std::size_t k = 4; k <= 6; ++k) PLTCOM.LATEST(k, 3) = angles[k - 4];
            if (level() > 2) {
                rf::writeLine(IOUNIT.LDEBUG, " NXTR-PRP3-BARGE 2 POSITIONS");
                rf::write(IOUNIT.LDEBUG, "(A,6F12.4)", {" STPOSB", std::span<const double>(PLTCOM.LATEST.col(3).span())});
            }
            return Step::AfterCard;
        }
        case kPSDA:
            TSTEP.RPOSN.fill(0.0);
            LCONTC.ROKROT = 0.0;
            STRDAT.POSN.fill(0.0);
            for (std::size_t s = 1; s <= 3; ++s)
                for (std::size_t k = 1; k <= 3; ++k) STRDAT.POSN(k, s) = STRDAT.CGST(k, s);
            rebuildMatrices();
            positionRequest();
            return Step::Request;
        case kPCGA:
            STRDAT.POSN.fill(0.0);
            LCONTC.ROKROT = 0.0;
            rebuildMatrices();
            positionRequest();
            return Step::Request;
        case kPRPA:
            TSTEP.RPOSN.fill(0.0);
            TSTEP.RVEL.fill(0.0);
            TSTEP.RACC.fill(0.0);
            STRDAT.POSN.fill(0.0);
            rebuildMatrices();  // zero angles: the identity
            // Shifts structure 2 so that its rocker pin point, not its CGST point, lies at the
            // global origin: a CGST of 60 and a pin point of 10 give 50.
            for (std::size_t k = 1; k <= 3; ++k) STRDAT.POSN(k, 2) = STRDAT.CGST(k, 2) - rockerPinPoint(k);
            for (std::size_t s = 1; s <= 2; ++s)
                for (std::size_t k = 1; k <= 6; ++k) STRDAT.VEL(k, s) = STRDAT.ACC(k, s) = 0.0;
            CPVJRP();
            CONCON();
            positionRequest();
            return Step::Request;
        case kPTSC:
        case kPOSC: {
            const bool second = code == kPTSC;
            for (std::size_t s = 1; s <= 3; ++s)
                for (std::size_t k = 1; k <= 6; ++k) STRDAT.POSN(k, s) = second ? PLTCOM.LATEST(k, s) : PLTCOM.ORIG(k, s);
            if (PLTLNK.rockerPinAxes == 0) {
                TSTEP.RPOSN.fill(0.0);
                LCONTC.ROKROT = 0.0;
                rebuildMatrices();
            } else {
                // Structure 1 gets no matrix rebuild here. Its path goes through the rocker
                // position instead: RPOSN is set, the motions are zeroed, and then CPVJRP is
                // called.
                rebuildMatrix(2);
                rebuildMatrix(3);
                STRDAT.VEL.fill(0.0);
                STRDAT.ACC.fill(0.0);
                for (std::size_t k = 1; k <= 6; ++k) TSTEP.RPOSN(k) = second ? PLTCOM.RPLATE(k) : PLTCOM.RPOSN(k);
                TSTEP.RVEL.fill(0.0);
                TSTEP.RACC.fill(0.0);
                CPVJRP();
            }
            positionRequest();
            tracePositions(" PLOT-PTSC/POSC-PRE .CONCON. POSITIONS");
            CONCON();
            tracePositions(" PLOT-PTSC/POSC-FINAL STRUCTURE POSITIONS");
            return Step::Request;
        }
        case kPINC:
            PLTCOM.IRSTRT = c.ints[0];
            PLTCOM.IRFNSH = c.ints[1];
            // A zero increment counts as 1, so 5 20 0 means 5 to 20 in steps of 1. Zeroing
            // IRSEQ(1) then clears the head of a list left by an earlier PSEQ card.
            PLTCOM.IRINCR = c.ints[2] == 0 ? 1 : c.ints[2];
            PLTCOM.IRSEQ(1) = 0;
            PLTCOM.NRDREC = 1;
            return Step::Request;
        default: {  // PSEQ
            // The list ends at its first zero: 3 7 9 0 4 gives n = 3. IRSTRT to IRFNSH then count
            // places in IRSEQ, not the values themselves. A list that begins with zero is refused.
            int n = 0;
            while (n < 12 && c.ints[static_cast<std::size_t>(n)] != 0) ++n;
            if (n == 0) {
                PLTMSG(27, 0, 0, 0);
                return Step::AfterCard;
            }
            for (std::size_t k = 1; k <= 12; ++k) PLTCOM.IRSEQ(k) = c.ints[k - 1];
            PLTCOM.IRSTRT = 1;
            PLTCOM.IRFNSH = n;
            PLTCOM.IRINCR = 1;
            PLTCOM.NRDREC = 1;
            return Step::Request;
        }
    }
}

// The scale and centre of the frame without automatic scaling.
void frameScale() {
    PLTCOM.ZAVG = (PLTCOM.ZTRC + PLTCOM.ZBLC) / 2.0;
    PLTCOM.XAVG = (PLTCOM.XTRC + PLTCOM.XBLC) / 2.0;
    if (PLTCOM.WIDTH > 0.0) PLTCOM.SCALEF = (PLTCOM.XTRC - PLTCOM.XBLC) / PLTCOM.WIDTH;
}

void resetExtents() {
    // Maxima start far below and minima far above, so that the first measured point replaces them.
    // autoScale takes a maximum still at this value as a sign that nothing was measured.
    PLTCOM.XMX = PLTCOM.ZMX = -kSentinel;
    PLTCOM.XMN = PLTCOM.ZMN = kSentinel;
}

void newFrame() {
    DEVFRM();
    PLTCOM.NGRFLG(11) = PLTCOM.NGRFLG(12) + 1;
}

// The end of a frame (an NXFR card, or the END card of a scaled deck).
Step endOfFrame(bool nxfr, const ImageCard& c) {
    const int was = PLTCOM.MXSIZE;
    // The next pass is set before the switch, so the old value is kept in was: 2 (measuring) turns
    // to 1 (drawing), 1 turns back to 2 for the next frame, and 0 stays 0.
    PLTCOM.MXSIZE = was == 2 ? 1 : was == 1 ? 2 : 0;
    switch (was) {
        case 0:
            // An NXFR card is the one way into this case, because RC25 sends the END card of an
            // unscaled deck straight to the next deck. That is why nxfr is not tested.
            newFrame();
            return c.last() ? Step::NextDeck : Step::ReadCard;
        case 2:
            // The scale has to be ready before the cards are replayed. Even an END card leads back
            // to reading here, since the frame has been measured but not yet drawn.
            autoScale();
            rf::rewind(scratchUnit());
            return Step::ReadCard;
        default:
            // The file is rewound to take the cards of the next frame. Scale, centre and extents
            // return to their starting state, so that the next measurement does not build on the
            // automatic scale of this frame.
            rf::rewind(scratchUnit());
            frameScale();
            resetExtents();
            if (nxfr) newFrame();
            return c.last() ? Step::NextDeck : Step::ReadCard;
    }
}

// Handles one card; the step that follows.
Step handleCard(int deck, ImageCard& c) {
    // In deck 26 the options 1 to 5 hold for a single card; in deck 25 they last until an NXIM
    // card clears them.
    if (deck == 26)
        for (std::size_t f = 1; f <= 5; ++f) PLTCOM.NGRFLG(f) = 0;
    const bool ok = PLTCOM.MXSIZE == 1 ? readFromScratch(deck, c) : readFromInput(deck, c);
    if (!ok) return Step::NextDeck;  // the input ends inside the deck
    const FixedText<4> text = intToWord(c.deckText);
    if (!text.isBlank() && !(text == IMGRDR.header)) {
        PLTMSG(2, c.deckText, 0, deck);
        return Step::AfterCard;
    }
    const int keyword = plot::wordPosition(kKeywords, intToWord(c.keyword));
    if (keyword == 0) {
        PLTMSG(7, deck, 0, c.keyword);
        return Step::AfterCard;
    }
    for (std::size_t f = 6; f <= 10; ++f) PLTCOM.NGRFLG(f) = 0;
    // View 1 sets flag 8, view 2 flag 9, view 3 both and view 0 neither. The option words in
    // places 8 and 9 set the same flags. An unknown option is ignored without a message.
    if (c.view == 1 || c.view == 3) PLTCOM.NGRFLG(8) = 1;
    if (c.view >= 2) PLTCOM.NGRFLG(9) = 1;
    const int option = plot::wordPosition(kOptions, intToWord(c.option));
    if (option != 0) PLTCOM.NGRFLG(static_cast<std::size_t>(option)) = 1;
    switch (keyword) {
        case kFILE:
            PLTCOM.MINP = deck == 25 ? toDeviceInt(c.reals[0]) : c.ints[0];
            return Step::AfterCard;
        case kSLCT:
        case kPLOT: return selection(deck, c);
        case kNXIM:
            PLTCOM.IMAGES.fill(0);
            for (std::size_t f = 1; f <= 5; ++f) PLTCOM.NGRFLG(f) = 0;
            return Step::AfterCard;
        case kNXFR: return endOfFrame(true, c);
        case kNXTR:
            if (deck == 25) return selection(deck, c);
            PLTMSG(23, 0, 0, 0);
            return Step::AfterCard;
        case kTITL: readTitle(); return Step::AfterCard;
        default: return Step::AfterCard;
    }
}

void start() {
    if (level() > 0) traceHeading("RC25");
    // LATEST begins as a copy of the present positions, so a structure that gets no position card
    // is drawn by PTSC from where it stood. ORIG keeps the same values unchanged for POSC.
    for (std::size_t s = 1; s <= 3; ++s)
        for (std::size_t k = 1; k <= 6; ++k) PLTCOM.ORIG(k, s) = PLTCOM.LATEST(k, s) = STRDAT.POSN(k, s);
    for (std::size_t k = 1; k <= 6; ++k) PLTCOM.RPOSN(k) = PLTCOM.RPLATE(k) = TSTEP.RPOSN(k);
    if (RKRDAT.NCONST == 1) RKRDAT.connectionTypes(1) = 2;
    PLTCOM.MINP = IOUNIT.NSD4;
    PLTCOM.IMAGES.fill(0);
    for (std::size_t f = 1; f <= 10; ++f) PLTCOM.NGRFLG(f) = 0;
    frameScale();
    PLTCOM.NGRFLG(11) = 1;
    PLTCOM.NGRFLG(12) = 0;
    PLTCOM.IRSTRT = PLTCOM.IRFNSH = PLTCOM.IRINCR = 1;
    PLTLNK.rockerPinAxes = JOBCOM.ISTAFL == 1 ? 1 : 0;
    if (PLTCOM.MXSIZE != 0) {
        resetExtents();
        if (JOBCOM.IPROG >= 2) {
            PLTLNK.separated = 0;
            RKRDAT.NROKIN = 0;
            LCONTC.ROKROT = 0.0;
        }
    }
    IMGRDR.deck = 24;
}

}  // namespace

void autoScale() {
    // Without a measurement the scale and centre stay as they are. The scale must be positive
    // because the next lines divide by it; the negated test also turns away a NaN.
    if (PLTCOM.XMX <= -kSentinel || PLTCOM.ZMX <= -kSentinel || !(PLTCOM.SCALEF > 0.0)) return;
    // The extents were measured in plot units, so the scale and centre of the measuring pass are
    // undone: with XAVG 5 and SCALEF 0.05 a plot value of 15 becomes 200.
    const double xmax = (PLTCOM.XMX - PLTCOM.XAVG) / PLTCOM.SCALEF, xmin = (PLTCOM.XMN - PLTCOM.XAVG) / PLTCOM.SCALEF;
    const double zmax = (PLTCOM.ZMX - PLTCOM.ZAVG) / PLTCOM.SCALEF, zmin = (PLTCOM.ZMN - PLTCOM.ZAVG) / PLTCOM.SCALEF;
    PLTCOM.XMX = xmax;
    PLTCOM.XMN = xmin;
    PLTCOM.ZMX = zmax;
    PLTCOM.ZMN = zmin;
    // A direction without extent gets the sentinel, so that the minimum below picks the other
    // direction.
    const double sz = zmax > zmin ? (PLTCOM.ZTRC - PLTCOM.ZBLC) / (zmax - zmin) : kSentinel;
    const double sx = xmax > xmin ? (PLTCOM.XTRC - PLTCOM.XBLC) / (xmax - xmin) : kSentinel;
    const double s = std::min(sz, sx);
    if (!(s > 0.0) || s >= kSentinel || !std::isfinite(s)) return;  // no extent: keep scale and centre
    // The scale is rounded down to 1, 2 or 5 times a power of ten, so that the picture still fits.
    // For s = 0.037 the logarithm -1.43 goes down to -2, the decade is 0.01, m is 3.7 and the
    // scale 0.02. The small addition lets 4.99999 count as 5.
    double e = std::log10(s);
    RNDSTP(e, 1.0, -1.0);
    const double decade = std::pow(10.0, e);
    const double m = s / decade + sp(1.0E-4f);
    const double f = m >= 5.0 ? 5.0 : m >= 2.0 ? 2.0 : 1.0;
    PLTCOM.SCALEF = f * decade;
    if (PLTCOM.ASCALE > sp(1.0E-6f)) PLTCOM.SCALEF /= PLTCOM.ASCALE;
    // Puts the middle of the extents in the middle of the frame. For a frame from 0 to 10, extents
    // 100 to 300 and scale 0.02, XAVG is (10 - 8) / 2 = 1, and the extents land at 3 and 7.
    PLTCOM.XAVG = ((PLTCOM.XTRC + PLTCOM.XBLC) - PLTCOM.SCALEF * (xmax + xmin)) / 2.0;
    PLTCOM.ZAVG = ((PLTCOM.ZTRC + PLTCOM.ZBLC) - PLTCOM.SCALEF * (zmax + zmin)) / 2.0;
}

// Runs the reader as a state machine until a card asks for a plot. IPLFLG 0 on entry starts from
// the first deck; any other value resumes after the card whose request was returned last. On
// return, 1 means that a request is ready in PLTCOM and 2 that the decks are finished.
void RC25(int& IPLFLG) {
    Step step = Step::AfterCard;
    if (IPLFLG == 0) {
        start();
        step = Step::NextDeck;
    }
    IPLFLG = 1;
    ImageCard& card = IMGRDR.card;
    for (;;) {
        switch (step) {
            case Step::NextDeck: {
                if (PLTCOM.MXSIZE == 2) rf::rewind(scratchUnit());
                const int deck = ++IMGRDR.deck;
                if (deck > 26) {
                    IPLFLG = 2;
                    IMGRDR.deck = 27;  // stays past the decks
                    return;
                }
                rf::write(IOUNIT.LPRINT, "(' DECK ',I2)", {deck});
                rf::writeLine(IOUNIT.LPRINT, " -------");
                step = plot::findPlotDeck(deck, IMGRDR.header) ? Step::ReadCard : Step::NextDeck;
                break;
            }
            case Step::ReadCard: step = handleCard(IMGRDR.deck, card); break;
            case Step::AfterCard:
                // Without scaling, END leaves the deck with no frame change. With scaling it
                // closes the frame twice: first to start the drawing pass and, when the replay
                // meets it again, to go on to the next deck.
                if (PLTCOM.MXSIZE == 0)
                    step = card.last() ? Step::NextDeck : Step::ReadCard;
                else
                    step = card.last() ? endOfFrame(false, card) : Step::ReadCard;
                break;
            case Step::Request:
                writeRequestSummary();
                return;
            case Step::Done: return;
        }
    }
}

}  // namespace osk
