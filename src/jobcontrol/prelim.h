// Preliminary cards (JOB, TITLE, OPTIONS, RESTART, TRACE, GRAPHICS), the option
// table, the routine-trace list with the lookup every traced routine makes at its
// entry, and the MFILES card of a visualisation run.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "jobcontrol/cardfields.h"
#include "jobcontrol/jobcard.h"
#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk {

// Option numbers: positions in the option table, JOBCOM.IOPT(opt::LDOP) ...
namespace opt {
enum : int {
    LDOP = 1, REST, DATA, PRED, STR1, CNGF, ASEG, COOR, ELEM, MATE, GEOM, NOBL, PPEL, NOGL, CHST, SGJL, NOHE,
    MURV, NVDR, PRCE, PRFO, PRMO, FDOP, NPIT, TRC1, NOSS, RNDD, PBIS, FLTE, NEUT, CONF, CGAS, PTBF, PTCF, DUMV,
    PRVP, EQON, PLOT, TABL, CURV, ZAMO, FMSK, END1, END2, NODL, YAWR, MROC, YLCH, TRCE, DBUG, FORM, VTFF, FLOD
};
}  // namespace opt

constexpr int kOptionCount = 53;
// The option words in table order ("END " and " END" are 43 and 44).
extern const std::array<FixedText<4>, kOptionCount> kOptionWords;

// Routine-trace list: at most 20 entries, each a routine tag, six integers (the
// first is the routine's trace level) and four reals that the routine interprets.
constexpr int kTraceCapacity = 20;
struct TraceList {
    int NTRACE = 0;
    FArray<FixedText<8>, kTraceCapacity> TRCNAM;  // routine tags, blank-padded names
    FMatrix<int, 6, kTraceCapacity> ITRPAR;       // ITRPAR(1..6, i): integers of entry i
    FMatrix<double, 4, kTraceCapacity> RTRPAR;    // RTRPAR(1..4, i): reals of entry i
};
OSK_BLOCK(TraceList, TRCLST);

// What a traced routine takes from the options and the trace list at its entry.
struct TraceSetting {
    int level = 0;             // 0: no trace
    int entry = 0;             // its entry in TRCLST, 0 when it has none
    FArray<int, 6> integers;   // the entry's integers (0 when it has none)
    FArray<double, 4> reals;   // the entry's reals (0 when it has none)
};
// The level is the TRC1 flag (0 or 1); when TRCE is set and the tag (the routine's
// name, up to 8 characters) is in the list, the first integer of its entry.
TraceSetting traceSetting(std::string_view tag);
int traceLevel(std::string_view tag);
// The heading of a routine's trace on LDEBUG: an empty line, then " *", tag, "*".
void traceHeading(std::string_view tag);

// Card-kind counters of the preliminary cards (kept for the card statistics).
enum PrelimKind : int { kKindComment = 1, kKindJob, kKindTitle, kKindOptions, kKindRestart, kKindTrace, kKindGraphics };
struct PrelimCounts {
    int cardsRead = 0;                 // every card of the input
    int dataCards = 0;                 // neither preliminary nor comment
    FArray<int, 7> kindCounts;         // by PrelimKind
    int commentCards = 0;
    int prelimCards = 0;               // the seven kinds without the comments
    // Data cards with text beyond column 132: (card number, line number), in order.
    std::vector<std::pair<int, int>> longDataCards;
};
OSK_BLOCK(PrelimCounts, PRECNT);

// Classes of the raw-card scratch records (unit NSD3: class, 132-character card).
constexpr int kClassComment = -1;
constexpr int kClassPrelim = 0;
constexpr int kClassData = -10;

// The class of a line of the input as RCPRE classes it: a comment (a line that starts
// with "****", or a blank one), a preliminary card (by the word it starts with) or a
// data card.
int inputLineClass(const Card& card);

// Reads the whole card unit LCARD from its start: classifies every card, writes
// the raw-card scratch, sets IRSTAG, IOPT, TRCLST, the title, the GRAPHICS values
// and the counters (input version 6.0 on).
void RCPRE();
// Whether a card of the class RCPRE gives it is an NXLC card: a data card whose
// keyword is NXLC as the card pre-processor reads it.
bool isLoadCaseCard(int cls, Card card);

// What the preliminary cards of the input on `unit` will give the run, read from its
// start as RCPRE (input version 6.0 on) or RCPRE4 (the old layout) will read them,
// without a message or a count, before the run has made any file; the unit is
// rewound.  `job`: what RCJOB will take from the JOB card; `copy`, when given, what
// becomes of a card on its way to the readers when they read a copy of the input (a
// restart input rebuilt from it, the final input of a conversion).
struct PrelimOutlook {
    int stage = 0;           // IRSTAG
    bool ldop = false;       // an OPTIONS card asks for the option LDOP
    bool loadCases = false;  // a data card is an NXLC card (input version 6.0 on)
};
using CardCopy = std::string_view (*)(std::string_view card);
PrelimOutlook prelimOutlook(int unit, const JobSettings& job, CardCopy copy);
// Decodes the words of one OPTIONS card (words 1-14 of the 15 are looked up);
// done := 1 once a card carries END.  count is the number of OPTIONS cards before
// this one (0 for the first) and grows while no END is found.
void RCOPTS(int& done, std::span<const FixedText<4>, 15> words, int& count);
// Whether the run may read the client's model cards (the option MURV): a launch or
// flotation run of input version 6.0 on.  Elsewhere the word is an unknown option.
bool clientCardsReadable();
// The preliminary cards of the old layout (versions 4.0 and 5.0) at the head of
// LCARD.  The element-type counts and the tube end-face tolerance that it also
// sets are at their defaults already (DEFUNI runs just before).
void RCPRE4();
// The MFILES card of a visualisation run (when IOPT(ASEG) is set): joins the
// backing files of the streams into the backing file of this run.
void RCMFIL();
// Joins n streams; ranges holds n pairs (first record, last record), 0 for the
// stream's own.  A count outside 1-10 is a fatal error.  Stream k is read from
// the file mfileStreamName(k) on unit mfileStreamUnit(k).
void CKSTRM(int n, std::span<const int> ranges);
constexpr int kMaxStreams = 10;
int mfileStreamUnit(int k);
std::string_view mfileStreamName(int k);

}  // namespace osk
