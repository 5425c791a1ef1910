/*
 * Prints the job's reports on the listing unit IOUNIT.LPRINT: the options summary, the card echo,
 * the card statistics with their missing-deck checks, and the launch events. The reports take no
 * decisions about the run's data; they print what earlier steps left in JOBCOM, RFMCOM, PRECNT and
 * LEVLST, so CRDSTA has to follow REFORM and the summary has to follow the JOB card. OPTSUM and
 * INPECH also read the card unit themselves and leave it rewound for the next reader. Page breaks
 * are worked out by hand: a report keeps an estimate of the lines used and calls PAGHDR when it
 * passes a limit.
 */
#include "jobcontrol/jobreports.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "jobcontrol/cardfields.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/levlst.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {

namespace {

void line(std::string_view text = "") { rf::writeLine(IOUNIT.LPRINT, text); }

// A label from column 11 with its value at column 40.
void labelled(std::string_view label, std::string_view value) {
    // T40 puts the value at a fixed column, so a label has columns 11 to 39, 29 characters, before
    // the value would run into it.
    rf::write(IOUNIT.LPRINT, "(10X,A,T40,A)", {label, trimRight(value)});
}

// ---------------------------------------------------------------- options summary

struct OptionLine {
    // Index into JOBCOM.IOPT, one of the opt:: constants.
    int option;
    const char* text;
};

// The order of a table is the order of printing. An option in none of the four tables, such as
// VTFF or FORM, can be set without appearing in the summary.
constexpr OptionLine kControl[] = {
    {opt::DATA, "DATA - ONLY READ DATA INPUT SECTION AND MAKE RESTART FILE"},
    {opt::STR1, "STR1 - USE STRUCURE 1 (ELIMNATE STRUCTURES 2 & 3)"},
    {opt::ASEG, "ASEG - AUTOMATIC SEGMENTATION OF MEMBERS"},
    {opt::NVDR, "NVDR - USE APPROXIMATE SOLUTION FOR DRAG ON TUBES"},
    {opt::RNDD, "RNDD - USE REYNOLDS NUMBER DEPENDENT DRAG"},
    {opt::FLTE, "FLTE - INPUT DATA IS FOR ZIDIV PROGRAM"},
    {opt::CONF, "CONF - CONTINUE FLOODING FOR DEZEVE RESTART 2"},
    {opt::EQON, "EQON - USE ENERGY EXTRACTION TO FIND THE EQILIBRIUM POSITION IN DEZEVE"},
    {opt::ZAMO, "ZAMO - USE ZAMO TYPE ELEMENT FOR THE STRUCTURAL SUMMARY"},
    {opt::FMSK, "FMSK - FULL MASKING(G) HIDDEN LINE REMOVAL (DO NOT USE)"},
    {opt::YAWR, "YAWR - RELEASE YAW FREEDOM ON THE ROCKER"},
    {opt::MROC, "MROC - USE MULTIPLE ROCKER ARMS"},
    {opt::YLCH, "YLCH - SIDE DEZEVE STRUCTURE"},
    {opt::MURV, "MURV - READ THE CLIENT'S MODEL CARDS"},
};
constexpr OptionLine kReport[] = {
    {opt::PRED, "PRED - PRINT EXPANDED DATA"},
    {opt::COOR, "COOR - PRINT COORDINATE DATA REPORT"},
    {opt::ELEM, "ELEM - PRINT ELEMENT DATA REPORT"},
    {opt::MATE, "MATE - PRINT MATERIAL DATA REPORT"},
    {opt::GEOM, "GEOM - PRINT GEOMETRY DATA REPORT"},
    {opt::NOBL, "NOBL - DO NOT PRINT BANNER PAGE"},
    {opt::PPEL, "PPEL - PRINT GEOMETRIC PROPERTIES OF ELEMENTS IN DETAIL"},
    {opt::NOGL, "NOGL - DO NOT PRINT STRUCTURAL GLOBAL SUMMARY"},
    {opt::PRCE, "PRCE - PRINT CARD ECHO (DECKS 1-6)"},
    {opt::NPIT, "NPIT - DO NOT PRINT ZIDIV ITERATIONS"},
    {opt::NOSS, "NOSS - SWITCH OF ZAMO FREE FORMAT ECHO"},
    {opt::PTBF, "PTBF - PRINT BALLAST FORCES PER TIME STEP"},
    {opt::PTCF, "PTCF - PRINT CONTROL FLOODED MEMBER PROPERTIES"},
    {opt::PRVP, "PRVP - PRINT VIEWPOINT ON PLOT - MODEL VISULISATION GRAPHS"},
    {opt::NODL, "NODL - DO NOT PRINT DATA LISTINGS"},
};
constexpr OptionLine kOutputFile[] = {
    {opt::LDOP, "LDOP - OUTPUT DEZEVE LOADS ON EACH ELEMENT FOR STRESS ANALYSIS"},
    {opt::CNGF, "CNGF - CONCATONATE GRAPHICS FILE"},
    {opt::SGJL, "SGJL - OUTPUT TAMOR GLOBAL JOINT LOADS FILE INSTEAD OF DISTRIBUTED MEMBER LOADS"},
    {opt::NOHE, "NOHE - NO HYDROSTATIC END LOADS FOR TAMOR CARD IMAGE OUTPUT"},
};
constexpr OptionLine kDiagnostic[] = {
    {opt::CHST, "CHST - CHECK STIFFNESS MATRIX-12 AUTOMATIC OBRP RUNS O/P TO L/P(F)"},
    {opt::PRMO, "PRMO - DEBUG OUTPUT"},
    {opt::FDOP, "FDOP - FULL DIAGNOSTIC OUTPUT (GRADUALLY BEING REPLACED BY TRCE)"},
    {opt::TRC1, "TRC1 - SWITCH ON TRACE 1 FOR ALL ROUTINES"},
    {opt::PBIS, "PBIS - PRINT BOTH INTEGRATION STEPS"},
    {opt::CGAS, "CGAS - USE CENTRE OF GRAVITY AXIS SYSTEM FOR BGE/JACKINTEGRATION"},
    {opt::TRCE, "TRCE - TRACE SWITCH FOR DEBUGGING"},
    {opt::DBUG, "DBUG - GENERAL DBUG SWITCH (GRADUALLY BEING REPLACED BY TRCE OPTIONS)"},
};

// Any nonzero value counts as set, not just 1.
bool isSet(int option) { return JOBCOM.IOPT(static_cast<std::size_t>(option)) != 0; }

// Lets OPTSUM leave out the heading of a group in which no option is set. The array size is
// deduced, so a table can grow without a count to keep in step.
template <std::size_t N>
bool anySet(const OptionLine (&group)[N]) {
    for (const OptionLine& o : group)
        if (isSet(o.option)) return true;
    return false;
}

template <std::size_t N>
void optionLines(const OptionLine (&group)[N]) {
    for (const OptionLine& o : group)
        if (isSet(o.option)) rf::write(IOUNIT.LPRINT, "(10X,A)", {o.text});
}

// The version word of the JOB card on the card unit: the first card whose key is
// JOB, version from field 6 (comma form) or columns 33-35; "7.2" when blank.
FixedText<4> jobCardVersion() {
    // The card unit may stand anywhere on entry, so it is rewound before the search and again
    // after it; callers can rely on finding it at its first card.
    const int unit = IOUNIT.LCARD;
    rf::rewind(unit);
    std::string record;
    FixedText<4> version;
    CardInput input(unit, CardInput::Report::None);
    while (input.next(record)) {
        const Card card(record);
        // The form is judged card by card: a comma within the first 50 columns makes it comma
        // form. A comma further right, say in column 60, leaves the card in fixed form.
        if (card.slice(1, 50).find(',') != std::string_view::npos) {
            CardFields fields;
            BLKFIL(fieldArray(fields), static_cast<int>(CardFields::size()));
            int status = 0;
            CRDFLD(card.view(), fields, status);
            // Drops leading blanks, so a key or version need not start at the first character of
            // its field. A blank field gives an empty view, on which the substr(0, 3) calls below
            // are still valid.
            auto fromFirst = [](const CardField& f) {
                const std::size_t p = f.view().find_first_not_of(' ');
                return p == std::string_view::npos ? std::string_view("") : f.view().substr(p);
            };
            // Three characters are compared, so a longer word that begins with JOB also matches.
            if (fromFirst(fields(1)).substr(0, 3) != "JOB") continue;
            version = fromFirst(fields(6)).substr(0, 3);
        } else {
            if (card.slice(1, 3) != "JOB") continue;
            version = card.slice(33, 35);
        }
        // The first JOB card settles the version, even when its version is blank; a later JOB card
        // is not looked at.
        break;
    }
    rf::rewind(unit);
    if (version.isBlank()) version = "7.2";
    return version;
}

RestartHeadReader gRestartHead = nullptr;

// Prints where a restart run comes from, or that there is no restart. femfil is both input and
// output: either branch may replace the caller's name with the one in the restart file.
void restartBlock(FixedText<32>& femfil) {
    const int lp = IOUNIT.LPRINT;
    if (JOBCOM.IRSTAG != 0) {
        FixedText<8> version, job, time;
        FixedText<11> date;
        FixedText<80> title;
        if (gRestartHead != nullptr) {
            gRestartHead(femfil, version, job, date, time, title);
        } else {
            rf::rewind(IOUNIT.LRESTA);
            // FEMFIL is record 1 and the other words are record 2, so the second read makes sense
            // only right after a successful first one. If a read fails the block is still printed,
            // with the words that were not read.
            if (rf::readRecord(IOUNIT.LRESTA, {femfil}) == rf::kOk)
                rf::readRecord(IOUNIT.LRESTA, {version, job, date, time, title});
        }
        rf::write(lp, "(A,I5)", {"0RESTART CARD OPTION - ", JOBCOM.IRSTAG});
        rf::write(lp, "(10X,A,T40,A,5X,A)", {"RESTART FILE USED CREATED ", date, time});
        labelled("BY JOB", job);
        labelled("USING PROGRAM VERSION", version);
        labelled("WITH TITLE CARD", title);
        line();
        return;
    }
    // A new run takes the name from record 1 only when the JOB card was in comma form, no FEM
    // model file has been loaded (lowest bit of LFEMOD clear) and the caller's name is not blank.
    // The result of the read is not tested here.
    if (JOBCOM.IFRFMT == 1 && (JOBCOM.LFEMOD & 1) == 0 && !femfil.isBlank()) {
        rf::rewind(IOUNIT.LRESTA);
        rf::readRecord(IOUNIT.LRESTA, {femfil});
    }
    line(" RESTART CARD OPTION - NONE");
    line();
}

// ---------------------------------------------------------------- card statistics

constexpr std::string_view kStatTitle =
    "* * * * P R E L I M I N A R Y   D A T A   F O R M A T   S U M M A R Y * * * * ";

void statisticsTitle() {
    line();
    rf::write(IOUNIT.LPRINT, "(17X,A)", {kStatTitle});
    std::string rule;
    for (int i = 0; i < 31; ++i) rule += "- ";
    rf::write(IOUNIT.LPRINT, "(25X,A)", {rule});
}

// Ties together the three numbers of one kind of rejected card: its code on the scratch records,
// its counter in RFMCOM.NSTATS, and the message that heads its list.
struct RejectedKind {
    int code;
    int stat;
    int message;
};
// CRDSTA prints the lists in this order.
constexpr RejectedKind kRejected[] = {
    {kCodePrevious, kStatPrevious, 9},
    {kCodeUnrelated, kStatUnrelated, 10},
    {kCodeIncorrect, kStatIncorrect, 11},
    {kCodeUnrecognised, kStatUnrecognised, 12},
};

bool deckEmpty(std::size_t deck) { return RFMCOM.NDCNT(deck) == 0; }
// Whether client model cards of one of these kinds give that part of the model.
bool clientGives(unsigned kinds) { return (RFMCOM.clientKinds & kinds) != 0; }

}  // namespace

// ---------------------------------------------------------------- OPTSUM

void setRestartHeadReader(RestartHeadReader reader) { gRestartHead = reader; }

void OPTSUM(double rhow, double gravty, FixedText<32>& femfil) {
    const int lp = IOUNIT.LPRINT;
    // Read before the heading is printed; the card unit must already be connected to the input.
    const FixedText<4> version = jobCardVersion();
    PAGHDR();
    rf::write(lp, "(41X,A)", {"* * * * O P T I O N S   S U M M A R Y * * * *"});
    rf::write(lp, "(41X,A)", {"        - - - - - - -   - - - - - - - "});
    line(" JOB CARD OPTIONS - ");
    line();
    static constexpr const char* kModules[] = {"DEZEVE", "ZIDIV", "DUMVO"};
    const int prog = JOBCOM.IPROG;
    // IPROG 0 (unrecognised) and 4 (blank) lie outside the table and print an empty name.
    labelled("PROGRAM OPTION SELECTED", prog >= 1 && prog <= 3 ? kModules[prog - 1] : "");
    line();
    labelled("INPUT DATA FOR VERSION", version);
    line();

    const int units = JOBCOM.NUNITS;
    // Unrecognised units (0) give blank words here, although unitDefaults then uses the same
    // density and gravity as for ENGLISH.
    auto byUnits = [units](const char* english, const char* metric) {
        return units == 1 ? english : units == 2 ? metric : "";
    };
    labelled("UNITS OF MEASUREMENT:", byUnits("ENGLISH", "METRIC"));
    rf::write(lp, "(24X,A,T40,A)", {"LENGTH", byUnits("FEET", "METERS")});
    rf::write(lp, "(24X,A,T40,A)", {"MASS", byUnits("SLUGS", "KG")});
    rf::write(lp, "(24X,A,T40,A)", {"FORCE", byUnits("LBS", "NEWTONS")});
    line();
    rf::write(lp, "(10X,A)", {"DEFAULTS IF NOT INPUT:"});
    rf::write(lp, "(18X,A,T40,F10.4)", {"WATER DENSITY", rhow});
    rf::write(lp, "(15X,A,T40,F9.3)", {"ACCL. OF GRAVITY", gravty});
    line();
    if (JOBCOM.IECHO != 0) {
        rf::write(lp, "(10X,A)", {"PRINT INPUT ECHO REPORT"});
        line();
    }
    // The old layouts end here. The main program calls RCPRE4 for them after this summary, and
    // plots() reads their graphics card later still, so there is nothing to report from those yet.
    if (JOBCOM.NEWFRM < 2) return;

    restartBlock(femfil);

    // The device counts as given when its first four characters are not all blank.
    if (JOBCOM.IPROG == 3 && JOBCOM.GDEVNM.slice(1, 4) != "    ") {
        line("0GRAPHICS CARD OPTIONS (DEFAULTS) - ");
        line();
        labelled("DEVICE TYPE", JOBCOM.GDEVNM);
        rf::write(lp, "(10X,A,T40,I1)", {"CHARACTER SIZE", JOBCOM.IGSIZE});
        rf::write(lp, "(10X,A,T39,I5)", {"BAUD RATE", JOBCOM.IGPARM});
        line();
    }

    line(" PROGRAM CONTROL OPTIONS SELECTED - ");
    line();
    optionLines(kControl);
    // One of the two lines is always printed; -1 means the comma-form JOB card held a field
    // beginning with ECC.
    rf::write(lp, "(8X,A)", {JOBCOM.IECCNT == -1 ? "ECCENT - OPTION VALUE FOR ECCENTRICITIES IS APPLIED"
                                                  : "ECCENT - OPTION VALUE FOR ENDCUTS IS APPLIED"});
    line(" PROGRAM REPORT OPTIONS SELECTED - ");
    line();
    optionLines(kReport);
    // Unlike the control and report groups, whose headings always appear, this group and the
    // diagnostic one are left out entirely when nothing in them is set.
    if (anySet(kOutputFile)) {
        line("0PROGRAM OUTPUT FILE OPTIONS SELECTED - ");
        line();
        optionLines(kOutputFile);
    }
    if (anySet(kDiagnostic)) {
        line(" PROGRAM DIAGNOSTIC OPTIONS SELECTED - ");
        line();
        optionLines(kDiagnostic);
    }
}

// ---------------------------------------------------------------- INPECH

void INPECH() {
    const int lp = IOUNIT.LPRINT, unit = IOUNIT.LCARD;
    rf::rewind(unit);
    // Starting above the limit makes the first card open a page with its heading; an input without
    // cards prints no page.
    int lines = 100, number = 0;
    std::string record;
    CardInput input(unit, CardInput::Report::None);
    while (input.next(record)) {
        number = input.lineNumber();
        if (++lines > 50) {
            PAGHDR();
            rf::write(lp, "(31X,A)", {"* * * * I N P U T   D A T A   E C H O * * * *"});
            rf::write(lp, "(31X,A)", {"        - - - - -   - - - -   - - - - "});
            line();
            rf::write(lp, "(5X,A)", {"                  1    1    2    2    3    3    4    4    5    5    6    6    7    7    8 "});
            rf::write(lp, "(5X,A)", {"LINE NO. 1...5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0 "});
            line();
            lines = 1;
        }
        const Card card(record);
        rf::write(lp, "(1X,I11,2X,A)", {number, card.trimmed()});
    }
    // REFORM comes after the echo in the main program and has to find the input at its start.
    rf::rewind(unit);
}

// ---------------------------------------------------------------- CRDSTA

void CRDSTA() {
    const int lp = IOUNIT.LPRINT;
    PAGHDR();
    statisticsTitle();
    // An estimate of the lines used so far, raised by a fixed amount for each message; it steers
    // page breaks only.
    int lines = 5;

    for (const RejectedKind& kind : kRejected) {
        if (RFMCOM.NSTATS(static_cast<std::size_t>(kind.stat)) == 0) continue;
        MSGIDF(kind.message);
        lines += 5;
        const int scratch = IOUNIT.NSD2;
        // Each kind makes its own pass over all the scratch records, so the file must start from
        // its beginning every time.
        rf::rewind(scratch);
        int code = 0;
        Card card;
        // j advances for every record, whatever its code, so the number printed is the card's
        // place in the input: if cards 3 and 7 are of this kind, they are listed as 3 and 7, not 1
        // and 2.
        for (int j = 1; j <= PRECNT.cardsRead; ++j) {
            if (rf::readRecord(scratch, {code, card}) != rf::kOk) break;
            if (code != kind.code) continue;
            if (lines >= 55) {
                PAGHDR();
                statisticsTitle();
                MSGIDF(kind.message);
                // The new page already holds the title (5) and the repeated message (5).
                lines = 10;
            }
            ++lines;
            rf::write(lp, "(5X,3A,1X,A)", {"(", countText(j, 5), ")", card.trimmed()});
        }
    }
    auto newPageOver40 = [&lines] {
        if (lines > 40) {
            PAGHDR();
            lines = 0;
        }
    };
    newPageOver40();

    // Stays true for a restart. For a new run, option DATA turns it off, since such a run ends
    // once the model is on the restart file and needs no launch, flotation or plot decks.
    bool checkModuleDecks = true;
    // The model decks are required of a new run only; a restart gets its model from the restart
    // file.
    if (JOBCOM.IRSTAG <= 0) {
        // The client's cards make nodes (JOINT), elements of structure 1 (MEMBER,
        // NONSTR), their default material, and geometries (GRUP, NONSTR).
        if (deckEmpty(1) && !clientGives(kClientJoint)) {
            MSGIDF(13);
            lines += 4;
            newPageOver40();
        }
        // Elements may come from deck 2, deck 5 or the client's cards; the message appears only
        // when all of these are missing.
        if (deckEmpty(2) && deckEmpty(5) && !clientGives(kClientMember | kClientNonstr)) {
            MSGIDF(14);
            lines += 4;
        }
        if (!deckEmpty(9) && deckEmpty(7)) {
            MSGIDF(15);
            lines += 4;
        }
        newPageOver40();
        if (deckEmpty(3) && RFMCOM.clientCards == 0) MSGIDF(16);
        if (deckEmpty(4) && !clientGives(kClientGroup | kClientNonstr)) MSGIDF(17);
        checkModuleDecks = JOBCOM.IOPT(opt::DATA) == 0;
    }
    if (checkModuleDecks) {
        // A stage 3 restart is not asked for deck 18 or 19, while the plot decks of module 3 below
        // are checked at every stage.
        if (JOBCOM.IRSTAG <= 2) {
            if (JOBCOM.IPROG == 1 && deckEmpty(18)) {
                MSGIDF(18);
                lines += 4;
            }
            if (JOBCOM.IPROG == 2 && deckEmpty(19)) {
                MSGIDF(19, JOBCOM.IOPT(opt::CHST));
                lines += 4;
            }
            newPageOver40();
        }
        // Any one of decks 25, 26 and 27 is enough, and likewise either of 29 and 30 below.
        if (JOBCOM.IPROG == 3 && deckEmpty(25) && deckEmpty(26) && deckEmpty(27)) {
            MSGIDF(20);
            lines += 4;
        }
        if (JOBCOM.IPROG == 3 && deckEmpty(29) && deckEmpty(30)) {
            MSGIDF(21);
            lines += 4;
        }
    }

    // The table below takes 20 lines and has no page test of its own, so it moves to a new page
    // when more than 25 are used.
    if (lines > 25) {
        PAGHDR();
        statisticsTitle();
    }
    auto stat = [lp](std::string_view label, int value) { rf::write(lp, "(31X,2A)", {label, countText(value, 5)}); };
    line();
    line();
    line();
    stat(" NUMBER OF UNRECOGNISED CARDS . . . . . . . . . . =", RFMCOM.NSTATS(kStatUnrecognised));
    line();
    stat(" NUMBER OF CARDS INCORRECTLY POSITIONED . . . . . =", RFMCOM.NSTATS(kStatIncorrect));
    line();
    stat(" NUMBER OF CARDS UNRELATED TO CURRENT ANALYSIS  . =", RFMCOM.NSTATS(kStatUnrelated));
    line();
    stat(" NUMBER OF CARDS RELATING TO PREVIOUS ANALYSIS  . =", RFMCOM.NSTATS(kStatPrevious));
    line();
    line();
    stat(" NUMBER OF COMMENT CARDS  . . . . . . . . . . . . =", RFMCOM.NSTATS(kStatComments));
    line();
    stat(" NUMBER OF PRELIMINARY CARDS  . . . . . . . . . . =", RFMCOM.NSTATS(kStatPrelim));
    line();
    stat(" NUMBER OF DATA CARDS . . . . . . . . . . . . . . =", RFMCOM.NSTATS(kStatAccepted));
    line();
    rf::write(lp, "(31X,A)", {" -------------------------------------------------------"});
    // The total is the reader's own count of cards, not the sum of the seven figures above it.
    stat(" TOTAL NUMBER OF CARDS PROCESSED  . . . . . . . . =", PRECNT.cardsRead);
}

std::string countText(long long value, int width) {
    std::string digits = std::to_string(value);
    // A negative width is taken as 0; cast directly it would become a huge unsigned number and ask
    // for that much padding. So 42 in width 5 gets three blanks in front, and 1234567 in width 5
    // is returned whole.
    if (digits.size() < static_cast<std::size_t>(std::max(width, 0)))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    return digits;
}

// ---------------------------------------------------------------- EVTSUM

void EVTSUM() {
    // No page is started here; endBlock calls PAGHDR just before.
    const int lp = IOUNIT.LPRINT;
    const std::string rule(125, '-');
    line();
    rf::write(lp, "(45X,A)", {"* * * * S U M M A R Y * * * *"});
    std::string dashes;
    for (int i = 0; i < 30; ++i) dashes += "- ";
    rf::write(lp, "(28X,A)", {dashes});
    line();
    rf::write(lp, "(5X,A,10X,A,35X,A)", {"RECORD", "TIME", "EVENT"});
    rf::write(lp, "(5X,A,9X,A)", {"NUMBER", "(SECS)"});
    rf::write(lp, "(1X,A)", {rule});
    // Each event with the record and the time of the step in which it was found, as
    // the listing prints them for that step.
    const int count = std::clamp(LEVLST.NEVENT, 0, kLaunchEventCapacity);
    // The count is clamped to 0 to 200, so the indices, which start at 1, stay inside the arrays.
    // With no events just the headings and rules are printed.
    for (int e = 1; e <= count; ++e) {
        const auto k = static_cast<std::size_t>(e);
        line();
        rf::write(lp, "(3X,I5,7X,F10.2,10X,A)", {LEVLST.IEVREC(k), LEVLST.EVTIME(k), LEVLST.EVTEXT(k).trimmed()});
    }
    line();
    rf::write(lp, "(1X,A)", {rule});
    line();
}

}  // namespace osk
