/*
 * Builds the headings of the printed output: the banner page, the line at the top of each later
 * page, and the column headings of the input tables. PRTHED either passes a table mode to
 * columnHeading or prints the banner and composes the heading line, which it leaves in
 * PAGCOM.HEADLN. PAGHDR prints that stored line, so the banner call of PRTHED has to come before
 * the first page that is to carry it. The run date and time in JOBCOM are cut out of the same line
 * by column, which ties them to its layout.
 */
#include "jobcontrol/pagehead.h"

#include <initializer_list>
#include <string>

#include "frame/banner.h"
#include "frame/config.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr std::string_view kProgramName = "OSKAVERNIM";
constexpr std::string_view kProgramTitle = "LAUNCHING, UPENDING AND HYDROSTATICS OF OFFSHORE JACKETS";
constexpr std::string_view kVersionText = "8.1-01";
constexpr std::string_view kReleaseDate = "16-MAR-2011";

// One piece of a heading line: text starting at a 1-based column.
struct Piece {
    int column;
    std::string text;
};

// Underlining for a letter-spaced word, one "- " per letter. The last pair ends in a blank, so
// three more blanks bridge the four that separate two title words.
std::string pairs(int k) {
    std::string s;
    for (int i = 0; i < k; ++i) s += "- ";
    return s;
}
std::string starred(std::string_view title) { return "* * * * " + std::string(title) + " * * * *"; }
std::string rule(int n) { return std::string(static_cast<std::size_t>(n), '-'); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Pieces must come in ascending columns, counted from 1: each one replaces everything from its
// column to the end of the line, and a gap before it is filled with blanks. With {10, "GEOMETRY"}
// and {121, "ADDED  DRAG"} the text fills columns 10-17, then blanks run to column 120.
void writeLine(int unit, std::initializer_list<Piece> pieces) {
    std::string line;
    for (const Piece& p : pieces) {
        const std::size_t at = static_cast<std::size_t>(p.column - 1);
        if (line.size() < at) line.resize(at, ' ');
        line.replace(at, std::string::npos, p.text);
    }
    rf::writeLine(unit, line);
}

// Digits 1 to 8 every 12 columns from column 30, "C" in columns 123 and 129.
std::string geometryNumberLine() {
    std::string line = " SEQUENCE  NO.    TYPE";
    line.resize(129, ' ');
    for (int k = 1; k <= 8; ++k) line[static_cast<std::size_t>(30 + 12 * (k - 1) - 1)] = static_cast<char>('0' + k);
    line[122] = 'C';
    line[128] = 'C';
    return line;
}

void columnHeading(int unit, int mode) {
    writeLine(unit, {{1, " "}});
    switch (mode) {
        case 2:
            writeLine(unit, {{38, starred("C O O R D I N A T E    D A T A")}});
            // The underline starts 8 columns after the title piece, the width of the leading "* *
            // * * ": 38 + 8 = 46. Moving a title means moving its underline too.
            writeLine(unit, {{46, pairs(10) + blanks(3) + pairs(4)}});
            writeLine(unit, {});
            writeLine(unit, {{41, "INPUT   NODE"}});
            writeLine(unit, {});
            writeLine(unit, {{39, "SEQUENCE" + blanks(3) + "NO." + blanks(6) + "X" + blanks(9) + "Y" + blanks(9) + "Z"}});
            writeLine(unit, {{39, rule(45)}});
            break;
        case 3:
            writeLine(unit, {{38, starred("E L E M E N T    T O P O L O G Y")}});
            writeLine(unit, {{46, pairs(7) + blanks(3) + pairs(8)}});
            writeLine(unit, {});
            writeLine(unit, {{31, "E L E M E N T" + blanks(12) + "FIRST" + blanks(5) + "SECOND  MATERIAL  GEOMETRY"}});
            writeLine(unit, {});
            writeLine(unit, {{26, "NO." + blanks(5) + "USER NO." + blanks(5) + "TYPE" + blanks(6) + "NODE" + blanks(6) +
                                      "NODE" + blanks(6) + "NO." + blanks(7) + "NO."}});
            writeLine(unit, {{25, rule(69)}});
            break;
        case 4:
            writeLine(unit, {{34, starred("M A T E R I A L    P R O P E R T I E S")}});
            writeLine(unit, {{42, pairs(8) + blanks(3) + pairs(10)}});
            writeLine(unit, {});
            writeLine(unit, {{50, "MATERIAL"}});
            writeLine(unit, {{51, "GROUP"}});
            writeLine(unit, {{52, "NO.         DENSITY/VALUE"}});
            writeLine(unit, {{50, rule(35)}});
            break;
        // PRTHED lets only modes 2 to 5 through, so this branch is reached for 5 alone.
        default:  // 5
            writeLine(unit, {{33, starred("G E O M E T R I C    P R O P E R T" " I E S")}});
            writeLine(unit, {{41, pairs(9) + blanks(3) + pairs(10)}});
            writeLine(unit, {});
            writeLine(unit, {{10, "GEOMETRY"}, {121, "ADDED  DRAG"}});
            writeLine(unit, {{121, "MASS"}});
            writeLine(unit, {{4, "INPUT" + blanks(2) + "GROUP" + blanks(2) + "ELEMENT"},
                             {47, "G E O M E T R I C   P A R A M E T E R   N U M B E R" + blanks(23) + "COEFF COEFF"}});
            writeLine(unit, {});
            writeLine(unit, {{1, geometryNumberLine()}});
            // One column right of each "C" in the line above (123 and 129), so that M and D read
            // as subscripts.
            writeLine(unit, {{124, "M"}, {130, "D"}});
            writeLine(unit, {{2, rule(130)}});
            break;
    }
    writeLine(unit, {{1, " "}});
}

// Text from its first non-blank character, blank-padded or cut to width.
std::string fromFirstNonBlank(std::string_view text, std::size_t width) {
    // An all-blank text gives npos, which substr would reject with an exception; it becomes an
    // empty string and so a field of blanks.
    std::size_t first = text.find_first_not_of(' ');
    std::string s(first == std::string_view::npos ? std::string_view() : text.substr(first));
    s.resize(width, ' ');
    return s;
}

}  // namespace

// Besides filling the caller's texts, this stores the version in JOBCOM.PRGVTX.
void PRGVER(TextOut name, TextOut title, TextOut programId, TextOut update, TextOut notes, TextOut releaseDate) {
    name.assign(kProgramName);
    title.assign(kProgramTitle);
    programId.assign(kVersionText);
    update.assign("");
    notes.assign("");
    releaseDate.assign(kReleaseDate);
    JOBCOM.PRGVTX = kVersionText;
}

void PAGHDR() {
    JOBCOM.JOBNAM = "";
    // The first call prints nothing and only clears the title; page headings start with the second
    // call. The job name is cleared on every call.
    if (PAGCOM.firstCallDone == 0) {
        PAGCOM.firstCallDone = 1;
        JOBCOM.TITLE = "";
        return;
    }
    // One buffer for every page: a printed launch step starts a page.
    static std::string line;
    line.assign("\f");
    line.append(PAGCOM.HEADLN.view());
    rf::writeLine(IOUNIT.LPRINT, line);
    rf::writeLine(IOUNIT.LPRINT, "");
}

void PRTHED(int unit, int mode) {
    if (mode >= 2 && mode <= 5) {
        columnHeading(unit, mode);
        return;
    }
    FixedText<15> module;
    if (JOBCOM.IPROG == 1) module = "DEZEVE";
    if (JOBCOM.IPROG == 2) module = "ZIDIV";
    if (JOBCOM.IPROG == 3) module = "DUMVO";

    SETSTO("PUT", "OUTNAME", std::string_view("NOOPEN"));

    FixedText<20> name;
    FixedText<100> title;
    FixedText<10> programId;
    FixedText<10> update;
    FixedText<100> notes;
    FixedText<11> releaseDate;
    PRGVER(name, title, programId, update, notes, releaseDate);
    BANPAG(unit, name.view(), title.view(), programId.view(), update.view(), notes.view(), releaseDate.view(), "LONG ");

    FixedText<11> date;
    FixedText<9> time;
    DATTXT(date);
    TIMTXT(time);
    std::string heading = " DATE:" + std::string(date.view()) + "/" + std::string(time.view()) +
                          " PROGRAM:TRELM OSKAVERNIM -  " + fromFirstNonBlank(module.view(), 8) + " VERSION: " +
                          fromFirstNonBlank(programId.view(), 7);
    PAGCOM.HEADLN = heading;
    // Columns count from 1: " DATE:" takes 1-6, the 11-character date 7-17, the slash 18, and the
    // time starts at 19. Only the first 8 of its 9 characters are kept. A change to the start of
    // the heading must be matched here.
    JOBCOM.RUNDAT = PAGCOM.HEADLN.slice(7, 17);
    JOBCOM.RUNTIM = PAGCOM.HEADLN.slice(19, 26);
}

}  // namespace osk
