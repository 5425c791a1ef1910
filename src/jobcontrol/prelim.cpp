/*
 * Turns the cards at the head of the card unit into the run's options, title, restart stage, trace
 * list and card counts. RCPRE handles the newer input in one pass that also copies each card with
 * its class to a scratch unit; RCPRE4 takes the old layout card by card in a fixed order. Both
 * decode options through RCOPTS, which sets flags in JOBCOM that later steps test. prelimOutlook
 * repeats the same decoding without changing that shared state, so a rule changed in a reader must
 * change there too. RCMFIL reads the MFILES card and passes its ranges to CKSTRM, which checks the
 * stream files before it writes the joined backing file.
 */
#include "jobcontrol/prelim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frame/files.h"
#include "frame/textconv.h"
#include "jobcontrol/backingfile.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {

// The position in this table plus one is the option number, so the order must match the enum opt:
// "LDOP" at index 0 is option 1 and "FLOD" at index 52 is option 53. A new word goes into both
// lists and raises kOptionCount.
const std::array<FixedText<4>, kOptionCount> kOptionWords = {
    "LDOP", "REST", "DATA", "PRED", "STR1", "CNGF", "ASEG", "COOR", "ELEM", "MATE", "GEOM",
    "NOBL", "PPEL", "NOGL", "CHST", "SGJL", "NOHE", "MURV", "NVDR", "PRCE", "PRFO", "PRMO",
    "FDOP", "NPIT", "TRC1", "NOSS", "RNDD", "PBIS", "FLTE", "NEUT", "CONF", "CGAS", "PTBF",
    "PTCF", "DUMV", "PRVP", "EQON", "PLOT", "TABL", "CURV", "ZAMO", "FMSK", "END ", " END",
    "NODL", "YAWR", "MROC", "YLCH", "TRCE", "DBUG", "FORM", "VTFF", "FLOD"};

// ---------------------------------------------------------------- trace list

TraceSetting traceSetting(std::string_view tag) {
    TraceSetting setting;
    // TRC1 gives the default level for all tags. An entry found in the list replaces it, so with
    // TRC1 set an entry whose first integer is 0 turns the trace of that one routine off.
    setting.level = JOBCOM.IOPT(opt::TRC1) != 0 ? 1 : 0;
    if (JOBCOM.IOPT(opt::TRCE) == 0) return setting;
    int index = 0;
    // The clamp keeps the search inside the 20 slots whatever NTRACE holds. The index found counts
    // from 1, and 0 means that the tag has no entry.
    FNDKY8(TRCLST.TRCNAM.span(), std::clamp(TRCLST.NTRACE, 0, kTraceCapacity), FixedText<8>(tag), index);
    if (index == 0) return setting;
    const auto entry = static_cast<std::size_t>(index);
    setting.entry = index;
    for (std::size_t j = 1; j <= 6; ++j) setting.integers(j) = TRCLST.ITRPAR(j, entry);
    for (std::size_t j = 1; j <= 4; ++j) setting.reals(j) = TRCLST.RTRPAR(j, entry);
    setting.level = setting.integers(1);
    return setting;
}

int traceLevel(std::string_view tag) { return traceSetting(tag).level; }

void traceHeading(std::string_view tag) {
    const FixedText<8> name(tag);
    rf::writeLine(IOUNIT.LDEBUG, "");
    rf::write(IOUNIT.LDEBUG, "(A,A,A)", {" *", name, "*"});
}

// ---------------------------------------------------------------- helpers

namespace {

// Columns first..last of the card.
std::string_view cols(const Card& card, std::size_t first, std::size_t last) { return card.slice(first, last); }

// A comma-form field from its first non-blank character.
std::string_view fromFirstNonBlank(const CardField& field) {
    // The result is a view into the field, so it must be copied before the field goes away. A
    // blank field gives an empty view.
    const std::string_view v = field.view();
    const std::size_t p = v.find_first_not_of(' ');
    return p == std::string_view::npos ? std::string_view("") : v.substr(p);
}

// The comma-form fields of a preliminary card.
void splitFields(const Card& card, CardFields& fields) {
    // The fields are blanked before the split, since this array is a fresh local and a short card
    // need not supply a text for each field.
    BLKFIL(fieldArray(fields), static_cast<int>(CardFields::size()));
    int status = 0;
    CRDFLD(card.view(), fields, status);
}

// The 15 words of an OPTIONS card, in the form the JOB card gave (commaForm: IFRFMT).
std::array<FixedText<4>, 15> optionWords(const Card& card, int commaForm) {
    std::array<FixedText<4>, 15> words;
    if (commaForm == 1) {
        CardFields fields;
        splitFields(card, fields);
        // Field 1 holds the card's keyword, so word w comes from field w + 1. Leading blanks are
        // dropped here because the table lookup compares all four characters.
        for (std::size_t w = 1; w <= 15; ++w) words[w - 1] = fromFirstNonBlank(fields(w + 1));
    } else {
        // Fixed form: word 1 is in columns 9-12, word 2 in 14-17 and word 14 in 74-77. Word 15 has
        // just the three columns 78-80.
        for (std::size_t w = 1; w <= 14; ++w) words[w - 1] = cols(card, 9 + 5 * (w - 1), 12 + 5 * (w - 1));
        words[14] = cols(card, 78, 80);
    }
    return words;
}

void decodeOptions(const Card& card, int& done, int& count) { RCOPTS(done, optionWords(card, JOBCOM.IFRFMT), count); }

// Whether words 1-14 of an OPTIONS card (the ones RCOPTS looks up) hold the option.
bool wordsAsk(const std::array<FixedText<4>, 15>& words, int option) {
    // The search stops after 14 words to agree with RCOPTS, which ignores word 15; otherwise the
    // outlook could report an option that the run never sets.
    return std::find(words.begin(), words.begin() + 14, kOptionWords[static_cast<std::size_t>(option - 1)]) !=
           words.begin() + 14;
}

// The stage of a RESTART card as RCPRE takes it in a run of the module `iprog`.
int clampStage(int stage, int iprog) {
    // Out-of-range stages are pulled in rather than rejected: -1 becomes 0 and 7 becomes 3. With
    // iprog 2, stage 2 falls back to 1. The old layout treats a stage outside 1-3 as a fatal error
    // instead.
    if (stage < 1) stage = 0;
    if (stage > 3) stage = 3;
    if (iprog == 2 && stage == 2) stage = 1;
    return stage;
}

// The stage field of a RESTART card, in the form the JOB card gave.
std::string restartStageField(const Card& card, int commaForm) {
    if (commaForm != 1) return std::string(cols(card, 9, 11));
    CardFields fields;
    splitFields(card, fields);
    return std::string(fields(2).view());
}

void readRestart(const Card& card) {
    // The last argument is the field's number in the comma form, and the fixed form passes the
    // same number for the same value.
    const int stage = cardInt(restartStageField(card, JOBCOM.IFRFMT), card.view(), 2);
    JOBCOM.IRSTAG = clampStage(stage, JOBCOM.IPROG);
}

// A new trace entry from a TRACE card (the list is not full).
void readTrace(const Card& card) {
    // NTRACE is both the count and the 1-based index of the newest entry, so it is raised before
    // the entry is filled. The caller has to check the capacity first.
    const auto i = static_cast<std::size_t>(++TRCLST.NTRACE);
    if (JOBCOM.IFRFMT == 1) {
        CardFields fields;
        splitFields(card, fields);
        TRCLST.TRCNAM(i) = fromFirstNonBlank(fields(2));
        // The comma form has the tag in field 2, the integers in fields 3-8 and the reals in
        // fields 9-12.
        for (std::size_t j = 1; j <= 6; ++j)
            TRCLST.ITRPAR(j, i) = cardInt(fields(j + 2).view(), card.view(), static_cast<int>(j + 2));
        for (std::size_t j = 1; j <= 4; ++j)
            TRCLST.RTRPAR(j, i) = cardReal(fields(j + 8).view(), card.view(), static_cast<int>(j + 8));
        return;
    }
    // The fixed form leaves six columns for the tag, although TRCNAM holds eight characters.
    TRCLST.TRCNAM(i) = cols(card, 7, 12);
    TRCLST.ITRPAR(1, i) = cardInt(cols(card, 13, 15), card.view(), 3);
    // The first integer had the three columns 13-15; the other five are five columns wide, from
    // 16-20 for j = 2 to 36-40 for j = 6. The reals follow in tens from column 41 to 80.
    for (std::size_t j = 2; j <= 6; ++j)
        TRCLST.ITRPAR(j, i) = cardInt(cols(card, 16 + 5 * (j - 2), 20 + 5 * (j - 2)), card.view(), static_cast<int>(j + 2));
    for (std::size_t j = 1; j <= 4; ++j)
        TRCLST.RTRPAR(j, i) = cardReal(cols(card, 41 + 10 * (j - 1), 50 + 10 * (j - 1)), card.view(), static_cast<int>(j + 8));
}

void readGraphics(const Card& card) {
    JOBCOM.GDEVNM = cols(card, 11, 18);
    JOBCOM.IGSIZE = cardInt(cols(card, 21, 25), card.view(), 3);
    JOBCOM.IGPARM = cardInt(cols(card, 26, 30), card.view(), 4);
    // A size of 0 means that the card leaves the choice to the device: two device names have a
    // size of their own, and for others it stays 0.
    if (JOBCOM.IGSIZE == 0) {
        if (cols(card, 11, 17) == "TEK4014") JOBCOM.IGSIZE = 2;
        if (cols(card, 11, 17) == "CALCOMP") JOBCOM.IGSIZE = 8;
    }
}

// The preliminary kind of a card by its first characters, 0 for none.
int prelimKind(const Card& card) {
    // The order must follow PrelimKind, because k + 1 is returned as the kind. The match is on the
    // start of the card from column 1, so " TITLE" with a leading blank has kind 0 and becomes a
    // data card.
    static constexpr std::string_view kWords[] = {"****", "JOB", "TITLE", "OPTIONS", "RESTART", "TRACE", "GRAPHICS"};
    for (int k = 0; k < 7; ++k)
        if (card.view().starts_with(kWords[k])) return k + 1;
    return 0;
}

}  // namespace

int inputLineClass(const Card& card) {
    switch (prelimKind(card)) {
        // A blank card has no preliminary kind but still counts as a comment, so it never reaches
        // the data cards.
        case 0: return card.isBlank() ? kClassComment : kClassData;
        case kKindComment: return kClassComment;
        default: return kClassPrelim;
    }
}

bool isLoadCaseCard(int cls, Card card) {
    if (cls != kClassData) return false;
    // The card is taken by value because CRDNRM works on it in place; the caller's card keeps its
    // text.
    CRDNRM(card, static_cast<int>(Card::size()));
    return card.slice(1, 4) == "NXLC";
}

namespace {

// A number field read as the readers read it, without a message: 0 where they
// would report it.
int silentInt(std::string_view field) {
    int status = 0;
    const int value = TXTINT(field, status);
    // An unreadable number gives 0, which the stage checks of the callers turn into "no restart
    // stage".
    return status == 0 ? value : 0;
}

// The old layout as RCPRE4 reads it: two title cards, OPTIONS cards up to the one
// that carries END, then, with the option REST, the RESTART card.
void oldLayoutOutlook(CardInput& input, PrelimOutlook& outlook) {
    std::string line;
    // The two title cards are skipped unread. If the input ends here, the outlook keeps its
    // defaults.
    if (!input.next(line) || !input.next(line)) return;
    bool done = false, restart = false;
    while (!done && input.next(line)) {
        // The old layout knows the fixed form only, hence the 0. Flags build up over the cards,
        // and the loop ends at the card with END or at the end of the input.
        const std::array<FixedText<4>, 15> words = optionWords(Card(line), 0);
        outlook.ldop = outlook.ldop || wordsAsk(words, opt::LDOP);
        restart = restart || wordsAsk(words, opt::REST);
        done = wordsAsk(words, opt::END1) || wordsAsk(words, opt::END2);
    }
    if (!restart || !input.next(line)) return;
    const Card card(line);
    // Column 8 must be blank after RESTART, the same test as in RCPRE4.
    if (cols(card, 1, 4) != "REST" || cols(card, 5, 8) != "ART ") return;
    const int stage = silentInt(cols(card, 9, 11));
    // A stage outside 1-3 gives 0 here instead of being clamped, because RCPRE4 leaves IRSTAG at 0
    // in that case.
    outlook.stage = stage >= 1 && stage <= 3 ? stage : 0;
}

}  // namespace

PrelimOutlook prelimOutlook(int unit, const JobSettings& job, CardCopy copy) {
    PrelimOutlook outlook;
    // The unit is rewound before and after the look ahead, so that the real reader still starts at
    // the first card.
    rf::rewind(unit);
    CardInput input(unit, CardInput::Report::None);
    if (job.newfrm < 2) {
        oldLayoutOutlook(input, outlook);
    } else {
        std::string line;
        while (input.next(line)) {
            const Card card(copy != nullptr ? copy(line) : std::string_view(line));
            switch (prelimKind(card)) {
                case kKindOptions:
                    outlook.ldop = outlook.ldop || wordsAsk(optionWords(card, job.ifrfmt), opt::LDOP);
                    break;
                case kKindRestart:
                    // A later RESTART card replaces the stage, as it does in RCPRE, while the
                    // option and load case flags stay set once found.
                    outlook.stage = clampStage(silentInt(restartStageField(card, job.ifrfmt)), job.iprog);
                    break;
                default: outlook.loadCases = outlook.loadCases || isLoadCaseCard(inputLineClass(card), card);
            }
        }
    }
    rf::rewind(unit);
    return outlook;
}

// ---------------------------------------------------------------- RCPRE

void RCPRE() {
    // Positions 61-80 are cleared here; positions 1-60 are filled by the first TITLE card. The
    // values set in this block hold when the matching card is absent.
    JOBCOM.TITLE.setSlice(61, 80, "");
    JOBCOM.TITLWD = "";
    JOBCOM.IRSTAG = 0;
    TRCLST.NTRACE = 0;
    JOBCOM.GDEVNM = "GDDM";
    JOBCOM.IGSIZE = 0;
    JOBCOM.IGPARM = 9600;
    PRECNT = PrelimCounts{};
    const int raw = IOUNIT.NSD3;
    rf::rewind(raw);
    rf::rewind(IOUNIT.LCARD);

    int optionsDone = 0, optionCards = 0;
    std::string line;
    Card card;
    CardInput input(IOUNIT.LCARD, CardInput::Report::All);
    while (input.next(line)) {
        card = line;
        ++PRECNT.cardsRead;
        const int kind = prelimKind(card);
        // Every preliminary card is class 0, comma form too: an unreadable field is an
        // input error of its own and must not make the card a comment or a data card.
        const int cls = inputLineClass(card);
        if (kind != 0) ++PRECNT.kindCounts(static_cast<std::size_t>(kind));
        switch (kind) {
            case kKindComment: break;
            case kKindJob: break;
            case kKindTitle:
                // The kind was counted just above, so a count of 1 marks the first TITLE card.
                // Further ones are counted but do not change the title.
                if (PRECNT.kindCounts(kKindTitle) == 1) JOBCOM.TITLE.setSlice(1, 60, cols(card, 7, 66));
                break;
            case kKindOptions: decodeOptions(card, optionsDone, optionCards); break;
            case kKindRestart:
                // The card itself switches the option REST on, so the OPTIONS cards need not name
                // it. A TRACE card does the same for TRCE.
                JOBCOM.IOPT(opt::REST) = 1;
                readRestart(card);
                break;
            case kKindTrace:
                JOBCOM.IOPT(opt::TRCE) = 1;
                // Once 20 entries are stored, further TRACE cards are counted but not kept; this
                // check is the precondition of readTrace.
                if (TRCLST.NTRACE < kTraceCapacity) readTrace(card);
                break;
            case kKindGraphics: readGraphics(card); break;
            default:
                if (cls == kClassComment) {
                    ++PRECNT.kindCounts(kKindComment);
                } else {
                    ++PRECNT.dataCards;
                    // The position counts from 0 and is taken from the full line, since the card
                    // holds 132 characters: a last character in column 133 has position 132 and is
                    // recorded, one in column 132 has 131 and is not.
                    if (std::string_view(line).find_last_not_of(' ') >= Card::size())
                        PRECNT.longDataCards.emplace_back(PRECNT.cardsRead, input.lineNumber());
                }
        }
        // Comments are written as well, so the scratch has one record per card read, in input
        // order, and the record number equals the card number.
        rf::writeRecord(raw, {cls, card});
    }

    // The sum includes the comments, which are then taken off: one JOB, one TITLE, two OPTIONS and
    // three comment cards give 7 in total and 4 preliminary cards.
    int total = 0;
    for (int k : PRECNT.kindCounts) total += k;
    PRECNT.commentCards = PRECNT.kindCounts(kKindComment);
    PRECNT.prelimCards = total - PRECNT.commentCards;

    if (JOBCOM.IPROG == 3 && PRECNT.kindCounts(kKindGraphics) == 0)
        MSGIDF(7, wordToInt(JOBCOM.GDEVNM.slice(1, 4)), wordToInt(JOBCOM.GDEVNM.slice(5, 8)));
    if (PRECNT.dataCards == 0) MSGIDF(8);
    // CONF survives only with IPROG 1, restart stage 2 or 3 and NEWFRM of at least 3. The check
    // waits until the input is read because the RESTART card may come after the OPTIONS card.
    if (JOBCOM.IOPT(opt::CONF) != 0 &&
        !(JOBCOM.IPROG == 1 && (JOBCOM.IRSTAG == 2 || JOBCOM.IRSTAG == 3) && JOBCOM.NEWFRM >= 3)) {
        MSGIDF(23);
        JOBCOM.IOPT(opt::CONF) = 0;
    }
}

// ---------------------------------------------------------------- RCOPTS

bool clientCardsReadable() { return (JOBCOM.IPROG == 1 || JOBCOM.IPROG == 2) && JOBCOM.NEWFRM >= 2; }

void RCOPTS(int& done, std::span<const FixedText<4>, 15> words, int& count) {
    // The caller starts count at 0 and passes the same two variables for each card. With END on
    // the second card, count goes from 0 to 1 and stays there while done becomes 1.
    if (count == 0) done = 0;
    for (std::size_t w = 0; w < 14; ++w) {
        int k = 0;
        // "****", slot 18's filler before it became MURV, is still passed over silently.
        if (words[w] == "****") continue;
        // k is the option number, or 0 for a word not in the table. A word that is neither known
        // nor blank is reported and changes no option.
        FNDKY4(std::span<const FixedText<4>>(kOptionWords), kOptionCount, words[w], k);
        // The client's model cards are read only by the new runs of the launch and the
        // flotation analyses that read model decks.
        if (k == opt::MURV && !clientCardsReadable()) k = 0;
        if (k != 0)
            JOBCOM.IOPT(static_cast<std::size_t>(k)) = 1;
        else if (!words[w].isBlank())
            MSGIDF(22, wordToInt(words[w].view()));
    }
    // The test is on the stored flags, not on this card's words, so any OPTIONS card decoded after
    // END also leaves done at 1.
    if (JOBCOM.IOPT(opt::END1) != 0 || JOBCOM.IOPT(opt::END2) != 0) {
        done = 1;
        // Ending the options turns on these four reports unless NODL is set. The check follows the
        // word loop, so NODL works anywhere on the card with END or on an earlier card.
        if (JOBCOM.IOPT(opt::NODL) == 0)
            for (int k : {opt::COOR, opt::ELEM, opt::MATE, opt::GEOM}) JOBCOM.IOPT(static_cast<std::size_t>(k)) = 1;
    } else {
        ++count;
    }
}

// ---------------------------------------------------------------- RCPRE4

void RCPRE4() {
    JOBCOM.IRSTAG = 0;
    JOBCOM.TITLE.setSlice(61, 80, "");
    // The first call of PAGHDR blanks the run title, so it has to come before the title cards are
    // stored.
    PAGHDR();
    std::string line;
    Card card;
    CardInput input(IOUNIT.LCARD, CardInput::Report::All);
    // The card changes only when a line was read; at the end of the input it keeps its last text.
    auto nextCard = [&input](std::string& text, Card& into) {
        if (!input.next(text)) return false;
        into = text;
        return true;
    };
    if (!nextCard(line, card)) return;
    JOBCOM.TITLE.setSlice(1, 16, cols(card, 21, 36));
    JOBCOM.TITLWD = cols(card, 37, 40);
    if (!nextCard(line, card)) return;
    JOBCOM.TITLE.setSlice(1, 60, cols(card, 21, 80));

    int done = 0, count = 0;
    while (done == 0 && nextCard(line, card)) {
        std::array<FixedText<4>, 15> words;
        for (std::size_t w = 1; w <= 14; ++w) words[w - 1] = cols(card, 9 + 5 * (w - 1), 12 + 5 * (w - 1));
        words[14] = cols(card, 78, 80);
        std::string echo = " " + std::string(cols(card, 1, 7));
        // The echo shows two characters of word 15 and four of the others, each after a blank.
        for (std::size_t w = 0; w < 15; ++w) echo += " " + std::string(words[w].view().substr(0, w == 14 ? 2 : 4));
        rf::writeLine(IOUNIT.LPRINT, "");
        rf::writeLine(IOUNIT.LPRINT, "");
        rf::writeLine(IOUNIT.LPRINT, trimRight(echo));
        RCOPTS(done, words, count);
    }

    if (JOBCOM.IOPT(opt::REST) != 0) {
        // With REST set, the next card must be the RESTART card. It is used up even when it is
        // something else, and the routine then returns without reading trace cards.
        const bool present = nextCard(line, card);
        if (!present || cols(card, 1, 4) != "REST" || cols(card, 5, 8) != "ART ") {
            MSGINP(1);
            return;
        }
        const int stage = cardInt(cols(card, 9, 11), card.view(), 2);
        // IRSTAG is still 0 on this exit, because it is set only after the range check.
        if (stage < 1 || stage > 3) {
            ++IOUNIT.NFATAL;
            return;
        }
        JOBCOM.IRSTAG = stage;
    }

    if (JOBCOM.IOPT(opt::TRCE) != 0) {
        // The capacity is tested first, so a full list takes no further card from the input.
        while (TRCLST.NTRACE < kTraceCapacity && nextCard(line, card)) {
            if (cols(card, 1, 4) == "END ") break;
            const auto i = static_cast<std::size_t>(++TRCLST.NTRACE);
            TRCLST.TRCNAM(i) = cols(card, 1, 8);
            // Unlike the newer TRACE card, all six integers are five columns wide, from 11-15 to
            // 36-40, and the tag has the full eight columns. The field numbers are therefore 2-7
            // for the integers and 8-11 for the reals.
            for (std::size_t j = 1; j <= 6; ++j)
                TRCLST.ITRPAR(j, i) =
                    cardInt(cols(card, 11 + 5 * (j - 1), 15 + 5 * (j - 1)), card.view(), static_cast<int>(j + 1));
            for (std::size_t j = 1; j <= 4; ++j)
                TRCLST.RTRPAR(j, i) =
                    cardReal(cols(card, 41 + 10 * (j - 1), 50 + 10 * (j - 1)), card.view(), static_cast<int>(j + 7));
        }
    }
}

// ---------------------------------------------------------------- MFILES

namespace {

// Stream k uses unit 70 + k, so the ten streams occupy units 71-80.
constexpr int kStreamUnitBase = 70;
// This bounds the step counts and the size of the first step number in a header, so that sums such
// as first step plus steps, at most 2,000,000, stay well inside an int.
constexpr int kMaxStreamSteps = 1000000;
constexpr int kSegments = backing::kLaunchSegments;

// Header of a stream's backing file, with the steps kept of it.
struct StreamHeader {
    backing::TitleHeader title;
    backing::LaunchHeader launch;
    int low = 0, high = 0;  // kept steps
};

// Merged time segments: a step size that differs from the last segment's by a
// relative 1.0E-5 or more opens a new one.  False when more than 10 are needed.
struct MergedSegments {
    std::array<std::int32_t, kSegments> counts{};
    std::array<double, kSegments> stepSizes{};
    int used = 0;
    bool add(double dt, int steps) {
        // Unused segments have a count of 0 and must not take up one of the 10 places.
        if (steps <= 0) return true;
        if (used > 0) {
            const double previous = stepSizes[static_cast<std::size_t>(used - 1)];
            // Equality is tested separately because the relative test is false for two zero step
            // sizes. After a segment of 0.1 the tolerance is about 0.000001: 0.1000005 joins it
            // and 0.100002 opens a new one. The segment keeps its first step size, so small
            // differences cannot add up to a drift.
            if (dt == previous || std::fabs(dt - previous) < sp(1.0e-5) * std::fabs(previous)) {
                counts[static_cast<std::size_t>(used - 1)] += steps;
                return true;
            }
        }
        if (used == kSegments) return false;
        stepSizes[static_cast<std::size_t>(used)] = dt;
        counts[static_cast<std::size_t>(used)] = steps;
        ++used;
        return true;
    }
};

void streamFailure(const char* what, int k) {
    rf::write(IOUNIT.LPRINT, "(A,A,A,I3,A)", {" *** ERROR *** BACKING FILE ", mfileStreamName(k), " OF STREAM", k, what});
    ++IOUNIT.NFATAL;
}

bool readStreamHeader(int k, StreamHeader& h) {
    const int unit = mfileStreamUnit(k);
    if (rf::open(unit, {.name = mfileStreamName(k), .status = rf::OpenStatus::Old, .form = rf::Form::Unformatted}) !=
        rf::kOk) {
        streamFailure(" CANNOT BE OPENED", k);
        return false;
    }
    rf::rewind(unit);
    // The order matters: the title record precedes the launch record in the file, and the range
    // check runs only when both were read.
    bool ok = backing::readTitleHeader(unit, h.title) == rf::kOk &&
              backing::readLaunchHeader(unit, h.launch) == rf::kOk && backing::launchHeaderInRange(h.launch);
    const backing::LaunchHeader& l = h.launch;
    ok = ok && l.steps <= kMaxStreamSteps && l.firstStep >= -kMaxStreamSteps && l.firstStep <= kMaxStreamSteps;
    for (int c : l.segmentSteps) ok = ok && c <= kMaxStreamSteps;
    if (!ok) streamFailure(" HAS A DAMAGED HEADER", k);
    return ok;
}

// Step size of the i-th step (from 0) of a stream, by its segments.
double stepSizeOf(const backing::LaunchHeader& h, int i) {
    // i is reduced by each segment passed. With 100 steps of 0.5 followed by 50 of 0.1, i = 120
    // leaves 20 in the second segment and gives 0.1.
    for (std::size_t j = 0; j < kSegments; ++j) {
        if (i < h.segmentSteps[j]) return h.segmentDt[j];
        i -= h.segmentSteps[j];
    }
    return h.segmentDt[kSegments - 1];
}

// Closes streams 1 to n. An error exit during the header pass gives the current k, as later
// streams have not been opened yet.
void closeStreams(int n) {
    for (int k = 1; k <= n; ++k) rf::close(mfileStreamUnit(k));
}

}  // namespace

int mfileStreamUnit(int k) { return kStreamUnitBase + k; }

std::string_view mfileStreamName(int k) {
    static constexpr std::string_view kNames[kMaxStreams] = {
        "oskavernim_1.dmv", "oskavernim_2.dmv", "oskavernim_3.dmv", "oskavernim_4.dmv", "oskavernim_5.dmv",
        "oskavernim_6.dmv", "oskavernim_7.dmv", "oskavernim_8.dmv", "oskavernim_9.dmv", "oskavernim_10.dmv"};
    return kNames[static_cast<std::size_t>(std::clamp(k, 1, kMaxStreams) - 1)];
}

void CKSTRM(int n, std::span<const int> ranges) {
    const int lp = IOUNIT.LPRINT;
    // The count is checked before it sizes the stream list or indexes the ranges, which must hold
    // at least two values per stream.
    if (n < 1 || n > kMaxStreams || ranges.size() < static_cast<std::size_t>(2 * n)) {
        rf::write(lp, "(A,I6,A)", {" *** ERROR *** NUMBER OF STREAMS ON THE MFILES CARD", n, " IS OUTSIDE 1-10 - ABORT"});
        ++IOUNIT.NFATAL;
        return;
    }
    std::vector<StreamHeader> streams(static_cast<std::size_t>(n));
    MergedSegments merged;
    for (int k = 1; k <= n; ++k) {
        StreamHeader& h = streams[static_cast<std::size_t>(k - 1)];
        if (!readStreamHeader(k, h)) return closeStreams(k);
        // This first limit check covers the whole files, before the ranges are applied. Its result
        // is used for nothing else; the segments written come from the kept steps below.
        for (std::size_t j = 0; j < kSegments; ++j)
            if (!merged.add(h.launch.segmentDt[j], h.launch.segmentSteps[j])) {
                MSGANL(1, 16);
                return closeStreams(k);
            }
    }
    for (int k = 1; k <= n; ++k) {
        StreamHeader& h = streams[static_cast<std::size_t>(k - 1)];
        const int given = ranges[static_cast<std::size_t>(2 * k - 2)];
        h.low = given != 0 ? given : h.launch.firstStep;
        const int last = ranges[static_cast<std::size_t>(2 * k - 1)];
        // Both limits are inclusive, hence the minus 1: a stream that starts at step 101 with 50
        // steps ends at 150.
        h.high = last != 0 ? last : h.launch.firstStep + h.launch.steps - 1;
        // A stream without a given first record must continue the one before: after first step 1
        // and 100 steps it has to start at 101. The comparison uses the headers, not the kept
        // ranges. Giving a first record allows gaps and overlaps.
        if (k > 1 && given == 0) {
            const backing::LaunchHeader& before = streams[static_cast<std::size_t>(k - 2)].launch;
            if (h.launch.firstStep != before.firstStep + before.steps) {
                rf::write(lp, "(A,I3,' AND',I3,A)", {" *** ERROR *** FILES ON STREAMS ", k - 1, k, " ARE NOT CONSECUTIVE-ABORT"});
                ++IOUNIT.NFATAL;
                return closeStreams(n);
            }
        }
    }

    // The segments of the kept steps.
    MergedSegments kept;
    // The joined file carries no more structures than the stream with the fewest, and at most 2.
    int keptSteps = 0, structures = 2;
    for (const StreamHeader& h : streams) {
        structures = std::min(structures, h.launch.structures);
        for (int i = 0; i < h.launch.steps; ++i) {
            const int step = h.launch.firstStep + i;
            if (step < h.low || step > h.high) continue;
            ++keptSteps;
            // Steps are added one at a time, so a range that cuts through a segment counts only
            // the part kept.
            if (!kept.add(stepSizeOf(h.launch, i), 1)) {
                MSGANL(1, 16);
                return closeStreams(n);
            }
        }
    }

    const StreamHeader& lead = streams.front();
    const int backingUnit = IOUNIT.NSD4;
    rf::rewind(backingUnit);
    // The first stream supplies the title and all header values not replaced below. The step count
    // and segments go ahead of the step records, which is why they are worked out in a pass of
    // their own.
    backing::LaunchHeader joined = lead.launch;
    joined.steps = keptSteps;
    joined.segmentSteps = kept.counts;
    joined.segmentDt = kept.stepSizes;
    joined.structures = structures;
    backing::writeTitleHeader(backingUnit, lead.title);
    backing::writeLaunchHeader(backingUnit, joined);
    std::array<double, backing::kStepValues> values{};
    // Kept steps are renumbered without gaps from the first stream's own first step. If that is 1
    // and steps 51-100 are kept, they become 1-50 and the second stream goes on at 51.
    int next = lead.launch.firstStep;
    for (int k = 1; k <= n; ++k) {
        const StreamHeader& h = streams[static_cast<std::size_t>(k - 1)];
        const int unit = mfileStreamUnit(k);
        for (int i = 0; i < h.launch.steps; ++i) {
            const int step = h.launch.firstStep + i;
            const bool keep = step >= h.low && step <= h.high;
            // Records are read in sequence, one per structure within each step, so unwanted ones
            // must be read too or the following reads would take the wrong record.
            for (int s = 1; s <= h.launch.structures; ++s) {
                std::int32_t number = 0;
                if (backing::readStepRecord(unit, number, values) != rf::kOk) {
                    streamFailure(" ENDS BEFORE ITS LAST STEP", k);
                    return closeStreams(n);
                }
                if (keep && s <= structures) backing::writeStepRecord(backingUnit, next, values);
            }
            // The number moves on once per kept step, after all its structures, so that they share
            // it. The number read from the stream is not used.
            if (keep) ++next;
        }
    }
    // The joined file is left at its start for whoever reads it next.
    rf::rewind(backingUnit);
    closeStreams(n);
}

void RCMFIL() {
    if (JOBCOM.IOPT(opt::ASEG) == 0) return;
    std::string line;
    const bool present = readCardUnit(line);
    const Card card(line);
    // The keyword fills eight columns, so the two blanks after MFILES are part of the test.
    if (!present || cols(card, 1, 8) != "MFILES  ") {
        MSGINP(23);
        return;
    }
    const int n = cardInt(cols(card, 9, 10), card.view(), 2);
    // All 20 range fields are read, three columns each from 11-13 to 68-70; CKSTRM uses the first
    // 2n of them.
    std::array<int, 2 * kMaxStreams> ranges{};
    for (std::size_t j = 1; j <= ranges.size(); ++j)
        ranges[j - 1] = cardInt(cols(card, 11 + 3 * (j - 1), 13 + 3 * (j - 1)), card.view(), static_cast<int>(j + 2));
    CKSTRM(n, ranges);
}

}  // namespace osk
