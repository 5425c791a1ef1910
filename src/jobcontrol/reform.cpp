#include "jobcontrol/reform.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "frame/textconv.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr unsigned kAll = 0xF;            // modules 1-4
constexpr unsigned kLaunchDumvo = 0x5;    // DEZEVE and DUMVO (1, 3)
constexpr unsigned kFlotation = 0xA;      // ZIDIV and DUMVO with FLTE (2, 4)
constexpr unsigned kDumvo = 0xC;          // DUMVO, with or without FLTE (3, 4)
// The plot decks are read by every DUMVO run, FLTE or not, so their cards are
// accepted in both (a FLTE run could otherwise never define its plots).
constexpr unsigned kDumvoOnly = kDumvo;

constexpr std::array<DeckInfo, kDeckCount> kDecks = {{
    {1, "COOR", 1, kAll},   {2, "ELEM", 1, kAll},   {3, "MATE", 1, kAll},    {4, "GEOM", 1, kAll},
    {51, "ADEL", 1, kAll},  {51, "HYB1", 1, kAll},  {52, "ABE1", 1, kAll},   {52, "HYB1", 1, kAll},
    {53, "ABE2", 1, kAll},  {53, "HYB2", 1, kAll},  {6, "GLOB", 1, kAll},    {71, "TRAC", 2, kAll},
    {72, "RAPR", 2, kAll},  {73, "HNGE", 2, kAll},  {8, "ELMT", 2, 0x5},     {8, "ITLM", 2, 0xA},
    {9, "TRST", 2, kAll},   {10, "TINT", 3, 0x5},   {10, "ADEF", 3, 0xA},    {11, "HYPC", 3, kAll},
    {12, "PROP", 3, kAll},  {13, "CTRL", 3, kAll},  {14, "CRAN", 3, kAll},   {15, "WAVE", 3, kAll},
    {21, "SIDE", 4, kDumvo}, {22, "AIDE", 4, kDumvo}, {23, "VIDE", 4, kDumvo}, {24, "ESVP", 4, kDumvo},
    {25, "PLIM", 4, kDumvo}, {26, "PLTR", 4, kDumvo},
}};

enum class RowKind { Plain, Context, FollowsContext, Continuation };

// One row of the master card table: its keywords (ended by XXXX), deck, group,
// kind and the modules that accept it.
struct MasterRow {
    const char* words;  // 4-character words one after another
    int deck;
    int group;
    RowKind kind;
    unsigned modules;
};

constexpr RowKind P = RowKind::Plain;
constexpr MasterRow kMaster[] = {
    {"NODEXXXX", 1, 1, P, kAll},
    {"STREXXXX", 2, 1, P, kAll},
    {"MATEXXXX", 3, 1, P, kAll},
    {"GEOMXXXX", 4, 1, P, kAll},
    {"NSE1XXXX", 5, 1, P, kAll},
    {"HBW1HBN1XXXX", 6, 1, P, kAll},
    {"NSE2XXXX", 7, 1, P, kAll},
    {"HBW2HBN2XXXX", 8, 1, P, kAll},
    {"NSE3XXXX", 9, 1, P, kLaunchDumvo},
    {"HBW3HBN3XXXX", 10, 1, P, kLaunchDumvo},
    {"FLPRACCGXXXX", 11, 1, P, kAll},
    {"BLT1BLT2JLT1JLT2BLTABLTBJLTAJLTBXXXX", 12, 2, P, kAll},
    {"RPN1WNCHFRICRPNAXXXX", 13, 2, P, kAll},
    {"RELFRPN2RPN3RP01RP02RP03RP04RP05RP06RP07RP08RP09RP10RD01RD02RPNBRPNC"
     "MRPAMRPBMRPCMRPDMRPEMRPFMRPGMRPHMRPIMRPJRDAERDFJXXXX",
     13, 2, P, kLaunchDumvo},
    {"AXISLOCKFREEXXXX", 14, 2, P, kLaunchDumvo},
    {"ERRLXXXX", 15, 2, P, kLaunchDumvo},
    {"MMVEMERRMXNIXXXX", 16, 2, P, kFlotation},
    {"POS1POS2POS3XXXX", 17, 2, P, kAll},
    {"PCG1PRP1VEL1ACC1PCG2PRP2VEL2ACC2VEL3ACC3RARPRARVRARARAMSRAXSNXLCXXXX", 17, 2, P, kLaunchDumvo},
    {"TIMESTAVSTAAXXXX", 18, 3, P, kLaunchDumvo},
    {"EQONSTRXSTRYOBTZOBRXOBRYXXXX", 19, 3, P, kFlotation},
    {"HYD1HYD2HYD3DRG1DRG2DRG3SC1/CURRCPRFCDRNXXXX", 20, 3, P, kAll},
    {"AMS1SLM1AMS2SLM2AMS3SLM3XXXX", 20, 3, P, kLaunchDumvo},
    {"NOD1NOD2NOD3PRN1PRN2PRN3NOP1NOP2NOP3PREVLDSWLTOLXXXX", 21, 3, P, kAll},
    {"CTRLTUBECTUBXXXX", 22, 3, P, kAll},
    {"CTRLETUBOPENCLOSOPNDCLNDXXXX", 22, 3, P, kFlotation},
    {"CTRLVTUBSMEMVTOLFTOLOPVLCLVLXXXX", 22, 3, P, kLaunchDumvo},
    {"FORCCWINLINESLNGNLINPLYNSLN0SLN1SLN2HPNTXXXX", 23, 3, P, kAll},
    {"WDEFBFEQZCGELSTFADDMDAMPDIFFDIFMXXXX", 24, 3, P, kLaunchDumvo},
    {"GRUPSIM1SIM2SIM3XXXX", 25, 4, P, kDumvoOnly},
    {"AIM1AIM2AIM3XXXX", 26, 4, P, kDumvoOnly},
    {"VIM1VIM2VIM3XXXX", 27, 4, P, kDumvoOnly},
    {"CVPTWDTHFRMECNTRAUTOPRSPXXXX", 28, 4, P, kDumvoOnly},
    {"NXTRPLOTPSDAPCGAPRPAPTSCPOSCPCG1PRP1PCG2PRP2PCG3PRP3XXXX", 29, 4, RowKind::Context, kDumvoOnly},
    {"SLCTNXIMNXFRTITLXXXX", 29, 4, RowKind::FollowsContext, kDumvoOnly},
    {"FILEPINCPSEQXXXX", 30, 4, RowKind::Context, kDumvoOnly},
    {"CONTXXXX", 0, 1, RowKind::Continuation, kAll},
    {"FINIXXXX", 0, 4, RowKind::Continuation, kFlotation},
};
constexpr int kTubeRow = 25;   // CTRL rows whose group CONF lowers (1-based)
constexpr int kVtubRow = 27;

// First deck index read at each restart stage.
constexpr int kFirstDeckOfStage[4] = {1, 12, 18, 25};

constexpr std::string_view kTag = "REFORM  ";
constexpr int kFirstPlotDeck = 25;  // index of deck 21, the first plot deck

// What the classifier finds for a data card.
struct CardClass {
    int code = kCodeUnrecognised;
    int deck = 0;               // the deck of its row (a continuation: of the card it continues), 0 for none
    bool title = false;         // its keyword is TITL
    bool continuation = false;  // a FINI or CONT card
    bool byConf = false;        // a flooding card that option CONF leaves to the restart file
};

FixedText<4> wordAt(const Card& card, std::size_t first) { return card.slice(first, first + 3); }

// The first four characters of a field from its first non-blank character.
FixedText<4> leftWord(std::string_view field) {
    const std::size_t p = field.find_first_not_of(' ');
    return p == std::string_view::npos ? FixedText<4>() : FixedText<4>(field.substr(p));
}

// Key, second and third word of a normalised data card.  In the comma form they
// stand where the deck readers read them, two commas in a row giving an empty
// field: the key in field 1, the kind of a CTRL card in field 2, the position or
// selection word of a PLOT card in field 4 (after the view digit and the option
// word), or in field 3 when field 4 is empty (`PLOT,0,PSDA`, as before).  A card
// split at blanks takes runs of blanks as one.
void cardWords(const Card& card, ClassifyState& state, std::array<FixedText<4>, 3>& words) {
    if (JOBCOM.IFRFMT != 1) {
        words = {wordAt(card, 1), wordAt(card, 6), wordAt(card, 11)};
        return;
    }
    const std::string_view head = card.slice(1, 18);
    const std::size_t p = head.find_first_of(" ,");
    if (p != std::string_view::npos) state.separator = head[p];
    CardFields fields;
    BLKFIL(fieldArray(fields), static_cast<int>(CardFields::size()));
    int count = 0, status = 0;
    const std::string_view separator(&state.separator, 1);
    if (state.separator == ',')
        NTHFLD(card.view(), separator, 4, count, fieldArray(fields), status);
    else
        NTHTOK(card.view(), separator, fieldArray(fields), count);
    const FixedText<4> third = leftWord(fields(4).view());
    words = {leftWord(fields(1).view()), leftWord(fields(2).view()),
             third.isBlank() ? leftWord(fields(3).view()) : third};
}

// The master row of the card (1-based), 0 when none.
int findRow(std::array<FixedText<4>, 3> words) {
    FixedText<4> key = words[0];
    for (int r = 0; r < static_cast<int>(std::size(kMaster)); ++r) {
        const std::string_view list(kMaster[r].words);
        for (std::size_t w = 0; w + 4 <= list.size(); w += 4) {
            const std::string_view word = list.substr(w, 4);
            if (word == "XXXX") break;
            if (!(key == word)) continue;
            if (word == "CTRL") {
                key = words[1];
                if (key == "PLOT") key = words[2];
                continue;
            }
            if (word == "PLOT") {
                key = words[2];
                continue;
            }
            return r + 1;
        }
    }
    return 0;
}

// Classifies a normalised data card.
CardClass classify(const Card& card, int module, ClassifyState& state) {
    std::array<FixedText<4>, 3> words;
    cardWords(card, state, words);
    const int r = findRow(words);
    CardClass result;
    if (r == 0) return result;
    result.title = words[0] == "TITL";
    const MasterRow& row = kMaster[r - 1];
    Classification c{row.deck, row.group, row.modules};
    const bool conf = JOBCOM.IOPT(opt::CONF) != 0 && (r == kTubeRow || r == kVtubRow);
    if (conf) c.group = 2;
    switch (row.kind) {
        case RowKind::Plain: break;
        case RowKind::Context:
            state.context = c;
            state.haveContext = true;
            break;
        case RowKind::FollowsContext:
            if (state.haveContext) c = state.context;
            break;
        case RowKind::Continuation:
            // A continuation shares the fate of the card it continues; a client card
            // has no continuation.
            result.continuation = true;
            if ((state.previousCode > 0 && state.previousCode <= kDeckCount) || state.previousCode < kCodeComment) {
                result.code = state.previousCode;
                result.deck = state.previousDeck;
            } else {
                result.code = kCodeIncorrect;
            }
            return result;
    }
    result.deck = c.deck;
    if ((c.modules >> (module - 1) & 1U) == 0)
        result.code = kCodeUnrelated;
    else
        result.code = c.group <= state.stage ? kCodePrevious : c.deck;
    result.byConf = conf && result.code == kCodePrevious && row.group > state.stage;
    return result;
}

// A TAB anywhere in columns 1-100 turns every TAB of the card into a blank (a
// leading one too, so a card indented by a TAB still shows its keyword).
void expandTabs(Card& card, std::size_t n) {
    const std::string_view text(card.data(), n);
    if (text.substr(0, std::min<std::size_t>(n, 100)).find('\t') != std::string_view::npos)
        std::replace(card.data(), card.data() + n, '\t', ' ');
}

// Whether a line of the input (class `cls` of the preliminary cards) is a card the
// run reads: a data card this run accepts, classified as a card, a FINI or CONT
// card, a deck header, or a client model card of a new run that reads them.  A
// comment or blank line, an unrecognised line, a card of another module's decks
// and a card of a part the restart file holds are not.
bool cardOfTheRun(const Card& raw, int cls, const ClassifyState& state, int module) {
    if (cls != kClassData) return false;
    if (headerDeck(raw.view()) != 0) return true;
    Card card = raw;
    if (JOBCOM.IOPT(opt::MURV) != 0) {
        expandTabs(card, Card::size());
        if (clientCardKind(card.view()) != 0) return state.stage < 1;
    }
    CRDNRM(card, static_cast<int>(Card::size()));
    ClassifyState scratch = state;
    const CardClass c = classify(card, module, scratch);
    return c.continuation || c.code > 0;
}

// An input-format warning about the title line of a TITL card.
void titleWarning(std::string_view text, int line, std::string_view tail, const Card* shown) {
    const int lp = IOUNIT.LPRINT;
    rf::writeLine(lp, "");
    rf::writeLine(lp, "");
    rf::writeLine(lp, " **** INPUT DATA FORMAT WARNING ****");
    rf::writeLine(lp, "");
    rf::write(lp, "(32X,A,I6,A)", {text, line, tail});
    if (shown != nullptr) rf::writeLine(lp, std::string(" ") + std::string(trimRight(shown->slice(1, 80))));
    ++NWARN;
}

// The record of the reformatted card file that holds the title line of a TITL
// card: its text from its first non-blank character, in columns 11-70, in either
// form (a comma in a title is text).
std::string titleRecord(const Card& raw) {
    Card card = raw;
    expandTabs(card, Card::size());
    std::string_view text = trimRight(card.view());
    const std::size_t p = text.find_first_not_of(' ');
    text.remove_prefix(p == std::string_view::npos ? text.size() : p);
    if (text.empty()) return std::string();
    return std::string(10, ' ') + std::string(text.substr(0, 60));
}

int statOfCode(int code) {
    switch (code) {
        case kCodeComment: return kStatComments;
        case kCodePrevious: return kStatPrevious;
        case kCodeUnrelated: return kStatUnrelated;
        case kCodeIncorrect: return kStatIncorrect;
        case kCodeUnrecognised: return kStatUnrecognised;
        case kCodePrelim: return kStatPrelim;
        default: return kStatAccepted;
    }
}

// Writes the reformatted card file from the classified-card scratch.
class DeckWriter {
public:
    DeckWriter(int scratch, int out, bool counting) : scratch_(scratch), out_(out), counting_(counting) {}

    void header(int deck, std::string_view word) {
        char text[16];
        rf::writeText(std::span<char>(text, 14), "(4X,I2,4X,A4)", {deckInfo(deck).printedNumber, word});
        emit(deck, std::string_view(text, 14));
    }

    // The cards of a deck with accepted cards, behind its header.
    void deckCards(int deck) {
        const auto d = static_cast<std::size_t>(deck);
        const int first = RFMCOM.NDFRST(d), last = RFMCOM.NDLAST(d);
        if (position_ >= first) {
            rf::rewind(scratch_);
            position_ = 0;
        }
        int code = 0;
        Card card;
        std::string line;
        while (position_ < last && rf::readRecord(scratch_, {code, card}) == rf::kOk) {
            ++position_;
            if (position_ == first) header(deck, deckInfo(deck).header);
            if (code != deck) continue;
            if (listed(RFMCOM.titleLines, position_)) {
                emit(deck, titleRecord(card));
                continue;
            }
            // A title line travels behind its TITL card, which carries the end mark.
            const bool endMark = position_ == last || (position_ + 1 == last && listed(RFMCOM.titleLines, last));
            line.assign(endMark ? " END  " : "      ");
            line.append(trimRight(card.view()));
            emit(deck, line);
            if (listed(RFMCOM.untitledCards, position_)) emit(deck, "");
        }
    }

    int records() const { return records_; }

private:
    static bool listed(const std::vector<int>& numbers, int k) {
        return std::binary_search(numbers.begin(), numbers.end(), k);
    }
    void emit(int deck, std::string_view text) {
        rf::writeLine(out_, text);
        if (counting_ && deck < 12) ++JOBCOM.NBDEC7;
        ++records_;
    }

    int scratch_, out_;
    bool counting_;
    int position_ = 0;  // records of the scratch read since its start
    int records_ = 0;
};

// The client's model cards of a new run that reads them: each goes onto NSD9 as a
// 132-column record, a card longer than that is an input error of its line.
class ClientCopy {
public:
    ClientCopy() : on_(JOBCOM.IOPT(opt::MURV) != 0) {
        if (on_) rf::rewind(IOUNIT.NSD9);
    }

    // Client card of line k (its TABs expanded).
    void copy(int k, const Card& card, unsigned kind) {
        ++RFMCOM.clientCards;
        RFMCOM.clientKinds |= kind;
        const auto& longCards = PRECNT.longDataCards;
        while (nextLong_ < longCards.size() && longCards[nextLong_].first < k) ++nextLong_;
        if (nextLong_ < longCards.size() && longCards[nextLong_].first == k)
            longCardOnLine(longCards[nextLong_].second, trimRight(card.view()), Card::size());
        else
            rf::writeLine(IOUNIT.NSD9, card.view());
    }

    // The scratch ends behind the last card and stands at its start.
    void finish() {
        if (!on_) return;
        rf::endfile(IOUNIT.NSD9);
        rf::rewind(IOUNIT.NSD9);
    }

private:
    bool on_;
    std::size_t nextLong_ = 0;
};

void traceCard(int level, int cls, const Card& card, int code) {
    if (level < 4) return;
    rf::write(IOUNIT.LDEBUG, "(A,I6,1X,A)", {" ISTAT ", cls, trimRight(card.slice(1, 66))});
    rf::write(IOUNIT.LDEBUG, "(A,I6)", {" IST   ", code});
}

void traceEnd(int level) {
    const int dbg = IOUNIT.LDEBUG;
    if (level >= 3)
        for (std::size_t d = 1; d <= kDeckCount; ++d)
            rf::write(dbg, "(A,I4,3I8)", {" NDPOSN", static_cast<int>(d), RFMCOM.NDFRST(d), RFMCOM.NDLAST(d), RFMCOM.NDCNT(d)});
    if (level < 2) return;
    rf::write(dbg, "(A,I8)", {" NBDEC7", JOBCOM.NBDEC7});
    rf::write(dbg, "(A,I8)", {" ILCASE", JOBCOM.ILCASE});
    if (JOBCOM.ILCASE <= 0) return;
    const int unit = IOUNIT.NSD8;
    rf::rewind(unit);
    std::string line;
    for (int i = 0; i < JOBCOM.NBDEC7; ++i) rf::readLine(unit, line);
    line.clear();
    rf::readLine(unit, line);
    rf::writeLine(dbg, "CARD BELOW SHOULD BE 1ST CARD OF DECK 7.1");
    rf::writeLine(dbg, std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 79)));
    rf::rewind(unit);
}

}  // namespace

const DeckInfo& deckInfo(int deck) { return kDecks[static_cast<std::size_t>(std::clamp(deck, 1, kDeckCount) - 1)]; }

int reformModule() {
    switch (JOBCOM.IPROG) {
        case 2: return 2;
        case 3: return JOBCOM.IOPT(opt::FLTE) != 0 ? 4 : 3;
        default: return 1;
    }
}

unsigned clientCardKind(std::string_view card) {
    static constexpr std::pair<std::string_view, unsigned> kKeys[] = {
        {"IUNITS", kClientUnits}, {"JOINT", kClientJoint},       {"GRUP", kClientGroup},    {"SECT", kClientSection},
        {"SMEM", kClientSmem},    {"DEFAULTS", kClientDefaults}, {"MEMBER", kClientMember}, {"NONSTR", kClientNonstr},
    };
    for (const auto& [key, kind] : kKeys)
        if (card.starts_with(key)) return kind;
    return 0;
}

void CRDNRM(Card& card, int length) {
    const auto n = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(Card::size())));
    const std::string_view text(card.data(), n);
    expandTabs(card, n);
    const std::size_t head = std::min<std::size_t>(n, 18);
    const std::size_t p = text.substr(0, head).find_first_not_of(' ');
    if (p == std::string_view::npos || p == 0) return;
    std::copy(card.data() + p, card.data() + n, card.data());
    std::fill(card.data() + (n - p), card.data() + n, ' ');
}

CardClassifier::CardClassifier(int module, int stage, Keep keep, Client client, bool listing)
    : module_(module), keep_(std::move(keep)), client_(std::move(client)), listing_(listing) {
    state_.stage = stage;
}

// A client model card of a run that reads them (its TABs expanded then): the model is
// on the restart file in a restart, as for the model decks.  0 for any other card.
int CardClassifier::clientCode(Card& card) {
    if (JOBCOM.IOPT(opt::MURV) == 0) return 0;
    Card raw = card;
    expandTabs(raw, Card::size());
    const unsigned kind = clientCardKind(raw.view());
    if (kind == 0) return 0;
    card = raw;
    if (state_.stage >= 1) return kCodePrevious;
    if (client_) client_(line_, card, kind);
    return kCodeClient;
}

void CardClassifier::untitled(const Held& t) {
    keep_(t.line, t.cls, t.card, t.code);
    afterPictures_ = true;
    if (t.code <= 0 || !listing_) return;
    RFMCOM.untitledCards.push_back(t.line);
    titleWarning("NO TITLE LINE FOLLOWS THE TITL CARD ON LINE", t.line, " - ITS TITLE IS BLANK", nullptr);
}

// A TITL card waits for the line after it, which decides whether that line is its
// title.  It takes it when the last data card before it is a card of the pictures
// decks (accepted or not; a TITL card with its title line is one), or when the line is
// no card this run reads.  Any other TITL card is a stray card: unrelated, with a
// warning, it leaves the classification as it was.  Neither a TITL card nor its title
// line is a card a continuation continues.
void CardClassifier::line(int cls, Card card) {
    const int k = ++line_;
    if (titl_) {
        const Held t = *titl_;
        titl_.reset();
        const bool isCard = cardOfTheRun(card, cls, state_, module_);
        if (cls == kClassPrelim) {
            untitled(t);
        } else if (afterPictures_ || !isCard) {
            // The title line goes with its card, whatever it holds.
            keep_(t.line, t.cls, t.card, t.code);
            if (t.code > 0 && listing_) RFMCOM.titleLines.push_back(k);
            if (isCard && listing_)
                titleWarning("TITLE LINE", k, " READS AS A CARD OF THIS RUN - TAKEN AS THE TITLE OF THE TITL CARD "
                                              "BEFORE IT", &card);
            keep_(k, cls, card, t.code);
            afterPictures_ = true;
            return;
        } else {
            if (listing_)
                titleWarning("TITL CARD ON LINE", t.line, " HAS NO TITLE LINE: NO CARD OF DECKS 21-26 BEFORE IT AND A "
                                                          "CARD AFTER IT - LISTED AS UNRELATED", nullptr);
            keep_(t.line, t.cls, t.card, kCodeUnrelated);
        }
    }
    int code = cls;
    int deck = 0;
    if (cls == kClassData && (code = clientCode(card)) == 0) {
        CRDNRM(card, static_cast<int>(Card::size()));
        const CardClass c = classify(card, module_, state_);
        if (c.title) {
            titl_ = Held{k, cls, c.code, card};
            return;
        }
        code = c.code;
        deck = c.deck;
        if (c.byConf && listing_) ++RFMCOM.confFloodingCards;
    }
    if (cls == kClassData) afterPictures_ = deck >= kFirstPlotDeck;
    state_.previousCode = code;
    state_.previousDeck = deck;
    keep_(k, cls, card, code);
}

void CardClassifier::finish() {
    if (titl_) untitled(*titl_);
    titl_.reset();
}

void REFORM() {
    const int level = traceLevel(kTag);
    if (level > 0) traceHeading(kTag);
    const int raw = IOUNIT.NSD3, classified = IOUNIT.NSD2;
    rf::rewind(raw);
    rf::rewind(classified);
    const int module = reformModule();
    RFMCOM = ReformState{};
    RFMCOM.NDFRST.fill(PRECNT.cardsRead);

    ClientCopy client;
    auto keep = [&](int k, int cls, const Card& card, int code) {
        if (code > 0 && code <= kDeckCount) {
            const auto d = static_cast<std::size_t>(code);
            RFMCOM.NDFRST(d) = std::min(RFMCOM.NDFRST(d), k);
            RFMCOM.NDLAST(d) = std::max(RFMCOM.NDLAST(d), k);
            ++RFMCOM.NDCNT(d);
        }
        traceCard(level, cls, card, code);
        rf::writeRecord(classified, {code, card});
        ++RFMCOM.NSTATS(static_cast<std::size_t>(statOfCode(code)));
    };
    CardClassifier classifier(
        module, JOBCOM.IRSTAG, keep, [&](int k, const Card& card, unsigned kind) { client.copy(k, card, kind); }, true);
    int cls = 0;
    Card card;
    while (rf::readRecord(raw, {cls, card}) == rf::kOk) classifier.line(cls, card);
    classifier.finish();
    client.finish();

    const bool counting = module == 1 && JOBCOM.IOPT(opt::LDOP) != 0;
    if (counting) JOBCOM.ILCASE = 1;

    rf::rewind(classified);
    const int out = IOUNIT.NSD8;
    rf::rewind(out);
    DeckWriter writer(classified, out, counting);
    const int firstDeck = kFirstDeckOfStage[std::clamp(JOBCOM.IRSTAG, 0, 3)];
    for (int d = 1; d <= kDeckCount; ++d) {
        if (RFMCOM.NDCNT(static_cast<std::size_t>(d)) > 0)
            writer.deckCards(d);
        else if ((deckInfo(d).emptyModules >> (module - 1) & 1U) != 0 && d >= firstDeck)
            writer.header(d, "NONE");
    }
    rf::endfile(out);
    rf::rewind(out);
    IOUNIT.LCARD = out;

    traceEnd(level);
    int total = 0;
    for (int n : RFMCOM.NSTATS) total += n;
    if (total != PRECNT.cardsRead) SYSMSG(9);
}

void CKDKHD(std::string_view word, int kind, std::string_view expected, int deck) {
    const int lp = IOUNIT.LPRINT;
    const FixedText<4> found(word), wanted(expected);
    auto report = [&](int number) {
        rf::writeLine(lp, "");
        rf::writeLine(lp, "");
        rf::write(lp, "(A,A,I2.2,A,I2.2,A)", {" **** INPUT DATA ERROR ", "   C", deck, "/", number, " ****"});
        rf::writeLine(lp, "");
        if (number == 1)
            rf::write(lp, "(16X,A,A,A,A,A)", {"INVALID DECK HEADER-", found, "-(", wanted, "/NONE EXPECTED)"});
        else
            rf::write(lp, "(16X,A,A,A)", {"UNRECOGNISED CARD HEADER-", found, "-"});
        ++IOUNIT.NFATAL;
    };
    if (kind != 2) report(1);
    if (kind != 1) report(2);
}

// The deck number of a header record of the reformatted card file (a number in
// columns 1-6, columns 7-10 blank), or 0 for any other record.
int headerDeck(std::string_view record) {
    if (record.size() < 14 || record.substr(6, 4) != "    ") return 0;
    int number = 0;
    bool digits = false;
    for (std::size_t i = 0; i < 6; ++i) {
        const char c = record[i];
        if (c == ' ' && !digits) continue;
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
        digits = true;
    }
    return digits ? number : 0;
}

}  // namespace osk
