// Deck 9 (TRST): the start state of the structures and the rocker, the rocker
// arms' masses and stations, and the load cases of a run with several analyses.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/deck9.h"
#include "launch/deckread.h"
#include "launch/integration.h"
#include "launch/launchstate.h"
#include "launch/rocker.h"
#include "model/cardread.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Card angles and angular rates are divided by this to get radians: 90.0 becomes about 1.5708.
const double kDegree = sp(57.29578);
constexpr int kMaxLoadCases = 99;

// Keyword table: word, class, number of values.
struct Keyword {
    const char* word;
    // Classes 0 and 1 may repeat within a load case and apply in whichever analysis is running.
    // Classes 2 and 3 count once per load case and, when ILCASE is not 0, apply only in the
    // analysis of that number. Class 3 cards are also the ones missingCards demands.
    int cls;
    int values;
};
constexpr int kKeywordCount = 19;
// The order is binding: an entry's place, counted from 1, is the key that applyCard switches on,
// that Key names from 14 on, and that kKeywordTable must reproduce four characters at a time.
constexpr Keyword kKeywords[kKeywordCount] = {
    {"POS1", 3, 6}, {"PCG1", 0, 6}, {"PRP1", 0, 6}, {"VEL1", 3, 6}, {"ACC1", 0, 6}, {"POS2", 3, 6}, {"PCG2", 0, 6},
    {"PRP2", 0, 6}, {"VEL2", 3, 6}, {"ACC2", 0, 6}, {"POS3", 3, 6}, {"VEL3", 3, 6}, {"ACC3", 0, 6}, {"RARP", 2, 1},
    {"RARV", 2, 1}, {"RARA", 0, 1}, {"RAMS", 0, 1}, {"RAXS", 0, 7}, {"NXLC", 1, 0}};
constexpr char kKeywordTable[] = "POS1PCG1PRP1VEL1ACC1POS2PCG2PRP2VEL2ACC2POS3VEL3ACC3RARPRARVRARARAMSRAXSNXLC";
enum Key { kRARP = 14, kRARV, kRARA, kRAMS, kRAXS, kNXLC };

// The work state of one call.
struct Reader {
    int loadCase = 1;
    // Cards met per keyword since the last NXLC card, including those skipped because they belong
    // to another analysis.
    std::array<int, kKeywordCount> counts{};
    // Last station accepted for the current arm. Each RAMS card puts it back to the very low start
    // value, so the new arm's stations are not compared with those of the arm before.
    double previousStation = -1.0e30;
    // Kept apart from NROKIN because a later RAMS card sets that to 1; afterDeck uses this flag
    // once all cards are in, so RARV may come before or after RAMS.
    bool rarvApplied = false;
    int cards = 0;
};

std::string int3(int v) {
    char buf[16];
    rf::writeText(std::span<char>(buf, 3), "(I3)", {v});
    return std::string(buf, 3);
}

// Unpacks four characters held in an integer. RC9ERR can pass any integer here, so unprintable
// characters become blanks before they reach the listing.
std::string word(int v) {
    std::string w(intToWord(v).view().substr(0, 4));
    for (char& c : w)
        if (c < ' ' || c > '~') c = ' ';
    return w;
}

// The meaning of a and b changes with the number: message 5 takes the rocker and then the maximum,
// message 6 the card count and then the rocker, messages 11 and 12 a packed keyword in a.
std::string messageText(int number, int a, int b) {
    switch (number) {
        case 1: return "ROCKER POSN/VEL/ACC NOT ALLOWED WHEN JACKET IS SEPARATED";
        case 2: return "ROCKER MASS/GEOMETRY SPECIFICATION NOT ALLOWED WHEN THE JACKET IS SEPARATED";
        case 3: return "ROCKER SECTION CARDS MUST BE INPUT BEFORE ROCKER SECTION CARDS - SECTION CARD IGNORED";
        case 4: return " NUMBER OF ROCKER MASS CARDS EXCEEDED. MAXIMUM = " + int3(a);
        case 5: return " NUMBER OF ROCKER CROSS SECTION CARDS EXCEEDED FOR ROCKER" + int3(a) + ". MAXIMUM = " + int3(b);
        case 6:
            return int3(a) + " SECTION CARDS HAVE BEEN INPUT FOR ROCKER" + int3(b) +
                   ".AT LEAST 2 AND NOT MORE THAN 10 MUST BE INPUT";
        case 7: return " TWO ROCKER MASS CARDS MUST BE INPUT TO DEFINE BOTH ROCKERS";
        case 8: return " DISTANCE ON FIRST ROCKER SECTION CARD MUST BE NEGATIVE";
        case 9: return " DISTANCE ON SECTION CARDS MUST BE INCREASING";
        case 10: return " NXLC CARD CAN ONLY BE USED WITH THE *LDOP* OPTION - CARD IGNORED";
        case 11: return "*" + word(a) + "* CARD FOR LOAD CASE" + int3(b) + " IS MISSING";
        case 12: return " DUPLICATE *" + word(a) + "* CARD OR *NXLC* CARD MISSING/OUT OF ORDER-CARD IGNORED";
        case 13: return " TOO MANY LOAD CASES. MAXIMUM =" + int3(a);
        default: return " ROCKER MASS MUST BE GREATER THAN ZERO - CARD IGNORED";
    }
}

// The kind printed before the slash depends on the caller: 2 for the rocker cards, the keyword's
// place in the table for message 11, the count of cards read for messages 12 and 13.
void message(int kind, int number, int a, int b) {
    const int lp = IOUNIT.LPRINT;
    rf::writeLine(lp, "           *****");
    const char* header = number == 10 ? " **** INPUT DATA WARNING " : " **** INPUT DATA ERROR ";
    rf::write(lp, "(A,A,I2,A,I2,A)", {header, "C9. ", kind, "/", number, " ****"});
    rf::writeLine(lp, std::string(16, ' ') + messageText(number, a, b));
    if (number == 10) {
        ++NWARN;
    } else {
        ++IOUNIT.NERROR;
    }
}

using Values = std::array<double, 7>;

Values readValues(std::string_view card) {
    Values v{};
    model::CardDecoder d(card);
    // The value at k = 0 comes from columns 11-20 or comma field 2, the one at k = 6 from columns
    // 71-80 or comma field 8. All seven are read whatever the keyword uses.
    for (int k = 0; k < 7; ++k) v[static_cast<std::size_t>(k)] = d.real(11 + 10 * k, 20 + 10 * k, 0, 2 + k);
    d.finish();
    return v;
}

void echo(std::string_view card, int key, const Values& v) {
    const int lp = IOUNIT.LPRINT;
    const std::string_view head = card.substr(0, 10);
    if (key == kRAMS) {
        rf::write(lp, "(5X,A,F12.3)", {head, v[0]});
        return;
    }
    // Key 0 stands for an unknown keyword, so all seven values are shown. NXLC has none and gets
    // the plain format "(5X,A)", while RAXS gets "(5X,A,7F12.4)".
    const int n = key == 0 ? 7 : kKeywords[key - 1].values;
    std::string fmt = "(5X,A";
    if (n > 0) fmt += "," + std::to_string(n) + "F12.4";
    fmt += ")";
    rf::write(lp, fmt, {head, std::span<const double>(v.data(), static_cast<std::size_t>(n))});
}

// A motion 6-vector of structure s: translations, then angles (or rates) in degrees.
void motion(FMatrix<double, 6, 3>& m, int s, const Values& v, int count = 6) {
    for (int k = 1; k <= count; ++k) m(k, s) = k <= 3 ? v[static_cast<std::size_t>(k - 1)] : v[static_cast<std::size_t>(k - 1)] / kDegree;
}

void loadsGeneratedFromAcceleration() {
    // With -1 a test for exactly 1, such as option() in deck 10, no longer holds. A second
    // acceleration card changes nothing further.
    if (JOBCOM.IOPT(opt::LDOP) == 1) JOBCOM.IOPT(opt::LDOP) = -1;
}

bool launchData() { return JOBCOM.ISTAFL == 1; }

// A refused card returns through message() before it stores anything, so the state stays as the
// earlier cards left it. RC9 has already counted the card by then.
void applyCard(int key, const Values& v, Reader& rd) {
    auto& s = STRDAT;
    auto& c = LCONTC;
    auto& a = ROCKER;
    switch (key) {
        case 1:
        case 2:
        case 3:
            // In this case only the first coordinate is taken from the card; the other five keep
            // the zeros set by startState.
            if (JOBCOM.IOPT(opt::EQON) == 1 && RKRDAT.NCNPT == 1) {
                s.POSN(1, 1) = v[0];
            } else {
                motion(s.POSN, 1, v);
            }
            break;
        case 4: motion(s.VEL, 1, v); break;
        case 5:
            motion(s.ACC, 1, v);
            loadsGeneratedFromAcceleration();
            break;
        case 6:
        case 7:
        case 8: motion(s.POSN, 2, v); break;
        case 9: motion(s.VEL, 2, v); break;
        case 10: motion(s.ACC, 2, v); break;
        case 11: motion(s.POSN, 3, v); break;
        case 12: motion(s.VEL, 3, v); break;
        case 13:
            motion(s.ACC, 3, v);
            loadsGeneratedFromAcceleration();
            break;
        case kRARP:
        case kRARV:
        case kRARA:
            if (!launchData()) return message(2, 1, 0, 0);
            if (key == kRARP) c.ROKROT = v[0] / kDegree;
            if (key == kRARV) {
                c.ROKVEL = v[0] / kDegree;
                rd.rarvApplied = true;
            }
            if (key == kRARA) c.ROKACC = v[0] / kDegree;
            break;
        case kRAMS:
            if (!launchData()) return message(2, 2, 0, 0);
            if (RKRDAT.NUMROK >= kRockerArms) return message(2, 4, kRockerArms, 0);
            if (!(v[0] > 0.0)) return message(2, 14, 0, 0);
            // Opens the next arm: the RAXS cards that follow belong to it until another RAMS card
            // is accepted.
            ++RKRDAT.NUMROK;
            a.RMASS(RKRDAT.NUMROK) = v[0];
            RKRDAT.NROKIN = 1;
            rd.previousStation = -1.0e30;
            break;
        case kRAXS: {
            if (!launchData()) return message(2, 2, 0, 0);
            const int r = RKRDAT.NUMROK;
            if (r == 0) return message(2, 3, 0, 0);
            if (a.NRAXS(r) >= kRockerStations) return message(2, 5, r, kRockerStations);
            // This message does not return: the error is counted, but the card goes on to the next
            // check and can still be stored.
            if (a.NRAXS(r) == 0 && v[0] >= 0.0) message(2, 8, 0, 0);
            // Stations must strictly increase: after -5.0 a second -5.0 is refused.
            // previousStation then keeps its value, so the next card is compared with the last
            // accepted one.
            if (!(v[0] > rd.previousStation)) return message(2, 9, 0, 0);
            const int j = ++a.NRAXS(r);
            for (int k = 1; k <= 7; ++k) a.RKSECT(k, j, r) = v[static_cast<std::size_t>(k - 1)];
            rd.previousStation = v[0];
            break;
        }
        default: break;
    }
}

// The structures the launch moves: the jacket alone under option STR1 (deck 12,
// read after this deck, takes the barges out), else those of the model.
int launchStructures() {
    if (JOBCOM.IOPT(opt::STR1) == 1) return 1;
    return std::clamp(static_cast<int>(STRDAT.NSTRUC), 1, 3);
}

// The structure whose position or velocity keyword k gives (0 for the others).
int structureOfKeyword(int k) {
    // The fourth character carries the structure: POS2 gives 2, while RARP and NXLC give 0.
    const char last = kKeywords[k - 1].word[3];
    return last >= '1' && last <= '3' ? last - '0' : 0;
}

// Class-3 keywords not given in load case `caseNumber` (message 11): those of the
// structures the launch moves, the cards a single launch of the run would take.
void missingCards(const Reader& rd, int caseNumber) {
    // With two structures, POS1, VEL1, POS2 and VEL2 are demanded, but not POS3 or VEL3. PCG1 or
    // PRP1 does not stand in for POS1, as each keyword has its own count.
    const int structures = launchStructures();
    for (int k = 1; k <= kKeywordCount; ++k)
        if (kKeywords[k - 1].cls == 3 && rd.counts[static_cast<std::size_t>(k - 1)] == 0 &&
            structureOfKeyword(k) <= structures)
            message(k, 11, wordToInt(kKeywords[k - 1].word), caseNumber);
}

void nextLoadCase(Reader& rd) {
    const int analysis = JOBCOM.ILCASE;
    if (analysis == 0) return message(1, 10, 0, 0);
    // Checks the case being closed, so it must run before the number goes up and the counts are
    // cleared. Only analysis 1 reports, which keeps later analyses from repeating the errors. The
    // last case has no NXLC card after it and is checked in afterDeck.
    if (analysis == 1) missingCards(rd, rd.loadCase);
    ++rd.loadCase;
    if (rd.loadCase > kMaxLoadCases) message(rd.cards, 13, kMaxLoadCases, 0);
    if (analysis == 1) JOBCOM.NLCASE = rd.loadCase;
    rd.counts.fill(0);
}

void startState() {
    auto& s = STRDAT;
    s.POSN.fill(0.0);
    s.VEL.fill(0.0);
    s.ACC.fill(0.0);
    for (int k = 1; k <= 6; ++k) {
        TSTEP.POSH.data()[k - 1] = 0.0;
        TSTEP.VELH.data()[k - 1] = 0.0;
        TSTEP.ACCH.data()[k - 1] = 0.0;
    }
    TSTEP.ASPEC.fill(0.0);
    LCONTC.ROKROT = LCONTC.ROKVEL = LCONTC.ROKACC = 0.0;
    // A rocker with mass that came to rest on its lower stop after the jacket left
    // the barge in the analysis before starts this one free of its stops.
    if (INTWRK.RKLOSP != 0 && RKRDAT.NROKIN != 0) {
        INTWRK.RKLOSP = 0;
        LCONTC.RKATST = LCONTC.RKATLO = 0;
    }
    // Cleared only after the test above, which needs the value left by the analysis before.
    RKRDAT.NROKIN = 0;
    LCONTC.LINCON = 0;
    RKRDAT.NUMROK = 0;
    // These counts choose the slot for each new station, so a leftover count would make the cards
    // append to old stations or hit the maximum too early.
    ROCKER.NRAXS.fill(0);
    ROCKER.RMASS.fill(0.0);
    ROCKER.RKSECTdata.fill(0.0);
}

void afterDeck(const Reader& rd) {
    auto& s = STRDAT;
    const int lp = IOUNIT.LPRINT;
    // Only a run split into load cases by NXLC cards demands the class-3 cards.
    if (JOBCOM.ILCASE == 1 && JOBCOM.NLCASE > 0) missingCards(rd, JOBCOM.NLCASE);
    const int structures = std::clamp(static_cast<int>(s.NSTRUC), 0, 3);
    for (int st = 1; st <= structures; ++st) {
        // The angles are already in radians here, converted by motion() as the cards were applied.
        // ROTMAT's nine values are unpacked row by row: row 2, column 3 is t[5].
        double angles[3] = {s.POSN(4, st), s.POSN(5, st), s.POSN(6, st)};
        double t[9];
        ROTMAT(angles, t);
        for (int i = 1; i <= 3; ++i)
            for (int c = 1; c <= 3; ++c) TSTEP.TR(i, st, c) = t[(c - 1) + 3 * (i - 1)];
    }
    // Both angles are in radians: a jacket pitch of 0.05 against a rocker rotation of 0.06 differs
    // by -0.01 and sets LINCON.
    if (launchData() && s.POSN(5, 1) - LCONTC.ROKROT < -sp(0.00001)) LCONTC.LINCON = 1;
    // Without an arm mass the deck ends here: CALCRP is not called and NROKIN stays 0, even when a
    // RARV card was applied.
    if (RKRDAT.NUMROK == 0) {
        rf::writeLine(lp, "");
        rf::writeLine(lp, "     ** NOTE! ROCKER MASS IS NOT DEFINED. NO INERTIA FORCES ACT ON ROCKERS: ==>");
        rf::writeLine(lp, "              1) VEOLCITY AND ACCELERATION OF ROCKERS WRT BARGE ARE ZERO");
        rf::writeLine(lp, "              2) ROCKERS WILL NOT CLOSE AFTER JACKET HAS SEPARATED FROM BARGE");
        rf::writeLine(lp, "");
        return;
    }
    TSTEP.DEFLT.fill(0.0);
    for (int i = 1; i <= 3; ++i) TSTEP.DEFLT(i, i) = 1.0;
    if (RKRDAT.NUMROK == 1 && JOBCOM.IOPT(opt::TRCE) != 1) message(2, 7, 0, 0);
    if (ROCKER.NRAXS(1) < 2) message(2, 6, ROCKER.NRAXS(1), 1);
    if (RKRDAT.NUMROK == 2 && ROCKER.NRAXS(2) < 2) message(2, 6, ROCKER.NRAXS(2), 2);
    CALCRP();
    // Set after CALCRP, which therefore still finds the 1 left by the RAMS card. The test below
    // relies on this value.
    if (rd.rarvApplied) RKRDAT.NROKIN = 2;
    if (RKRDAT.NROKIN == 2 && s.POSN(1, 1) >= 0.0) LCONTC.LINCON = 1;
}

}  // namespace

void RC9ERR(int kind, int number, int a, int b) {
    if (number >= 1 && number <= kRc9Messages) return message(kind, number, a, b);
    // Printing the whole catalogue also counts it: NERROR rises by 13 and NWARN by 1.
    for (int n = 1; n <= kRc9Messages; ++n) message(kind, n, a, b);
}

// startState must come first, since the cards add arms and stations to what it cleared, and
// afterDeck last, since it needs the complete set. An unknown header returns before afterDeck;
// NONE reads no cards but still goes through it.
void RC9() {
    const int lp = IOUNIT.LPRINT;
    startState();
    Reader rd;
    launch::DeckSection section(9);
    rf::writeLine(lp, "     DECK  9");
    rf::writeLine(lp, "     -------");
    int header = 0;
    FNDKY4("TRSTNONE", 2, section.word(), header);
    if (header == 0) {
        MSGINP(3, wordToInt("TRST"), wordToInt("NONE"));
        return;
    }
    while (header == 1 && section.next()) {
        ++rd.cards;
        const std::string_view card = section.card();
        const Values v = readValues(card);
        int key = 0;
        FNDKY4(kKeywordTable, kKeywordCount, section.keyword(), key);
        if (key == 0) {
            MSGINP(16, wordToInt(section.keyword().view()));
            echo(card, 0, v);
            continue;
        }
        const int analysis = JOBCOM.ILCASE;
        const int cls = kKeywords[key - 1].cls;
        bool skipped = false, shown = true;
        // In analysis 2 a POS1 card of load case 1 is skipped without an echo, and the one after
        // the first NXLC card is applied. Analysis 1 echoes the cards of the other cases too, so
        // the listing shows the whole deck once.
        if (analysis != 0) {
            if (cls < 2 || analysis == rd.loadCase) {
                shown = key != kNXLC || analysis == 1;
            } else {
                skipped = true;
                shown = analysis == 1;
            }
        }
        if (shown) echo(card, key, v);
        auto& count = rd.counts[static_cast<std::size_t>(key - 1)];
        if (cls <= 1 || count == 0) {
            // Counted before the skip, so that analysis 1 can find missing or duplicate cards in
            // load cases it does not apply.
            ++count;
            if (skipped) continue;
            if (key == kNXLC) {
                nextLoadCase(rd);
            } else {
                applyCard(key, v, rd);
            }
        } else {
            // The first card of a class 2 or 3 keyword in a load case stands; a repeat is an error
            // and its values are not used.
            message(rd.cards, 12, wordToInt(kKeywords[key - 1].word), 0);
        }
    }
    afterDeck(rd);
}

}  // namespace osk
