/*
 * Builds a message in the shared buffer MSGCOM, fills its "$" fields and prints it with stars for
 * its severity. MESSAG comes first and sets the unit, the limits and an empty buffer. MSGPUT and
 * MSGAPP then add text, and MSGTXT, MSGINT and MSGREA fill the fields from left to right, with
 * IPOS marking where the search goes on. MSGUSE picks the level, sends the lines through MSGOUT to
 * the window and the log unless the level is suppressed, and empties the buffer. Wrong use is
 * reported by MSGERR, which ends the run unless a "NO ABORT" call came just before.
 */
#include "frame/message.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/entry.h"
#include "frame/progstart.h"
#include "frame/textconv.h"
#include "platform/recfile.h"
#include "platform/window.h"

namespace osk {
namespace {

constexpr std::string_view kNoAbort = "NO ABORT";
constexpr std::size_t kLogPiece = 100;
constexpr std::size_t kWindowLine = 127;

// The point counts as a letter because "$$$.$$" describes an F field.
bool isFieldLetter(char c) { return c == '.' || c == 'F' || c == 'E' || c == 'G'; }

// Character at a running position 1..1920 of the buffer, lines taken end to end.
char& bufferChar(int pos) {
    return MSGCOM.LINE((pos - 1) / kMsgColumns + 1)((pos - 1) % kMsgColumns + 1);
}

int trimmedLength(std::string_view s) { return static_cast<int>(trimRight(s).size()); }

// Blanks only the lines in use, so NLINE may be reset only after the loop. IPOS returns to 1 so
// that the next field search starts at the first line.
void clearBuffer() {
    for (int i = 1; i <= MSGCOM.NLINE; ++i) MSGCOM.LINE(i) = "";
    MSGCOM.NLINE = 0;
    MSGCOM.IPOS = 1;
}

// A report that goes on: "NO ABORT" disarms the stop of the next one.
void notice(std::string_view routine, std::string_view text, int value) {
    // The first call only clears the ABORT flag; the second reports, goes on and sets the flag
    // again, so exactly one report is let through.
    MSGERR(kNoAbort, "", 0);
    MSGERR(routine, text, value);
}

void addLine(std::string_view text) {
    // A full buffer drops the line without a report; MSGPUT makes room before its first line only.
    if (MSGCOM.NLINE >= kMsgLines) return;
    MSGCOM.LINE(++MSGCOM.NLINE) = text;
}

// Writes one record for each part between line feeds, with a leading blank and at most 100
// characters of the part; the rest of a longer part is dropped. An empty text still gives one
// blank record.
void writePieces(int unit, std::string_view text) {
    text = trimRight(text);
    std::string record;
    for (;;) {
        const std::size_t lf = text.find('\n');
        const std::string_view piece = text.substr(0, lf);
        record.assign(1, ' ');
        record.append(piece.substr(0, kLogPiece));
        rf::writeLine(unit, record);
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
}

bool outputUnitUsable() {
    if (MSGCOM.LUNIT < 1) return false;
    // UNITOK holds the answer: -1 not asked yet, 0 not open, 1 open. The unit is asked about once,
    // and MESSAG sets -1 again for a new unit.
    if (MSGCOM.UNITOK < 0) MSGCOM.UNITOK = rf::inquire(MSGCOM.LUNIT).opened ? 1 : 0;
    return MSGCOM.UNITOK == 1;
}

// Puts a text into the field that starts at a running position; stars when it does not fit.
void fillField(int start, int width, std::string_view value) {
    // A value is put at the left and followed by blanks, so numbers must come already
    // right-aligned. "1234" in a field of width 3 becomes "***" rather than a wrong number.
    const bool fits = static_cast<int>(value.size()) <= width;
    for (int k = 0; k < width && start + k <= kMsgPositions; ++k)
        bufferChar(start + k) = fits ? (k < static_cast<int>(value.size()) ? value[k] : ' ') : '*';
}

struct Field {
    int start = 0;  // running position of the first character
    int width = 0;
    int decimals = 0;
    // A blank means that no field was found, "I" a field of "$" only.
    char letter = ' ';
};

Field nextField() {
    int line, column;
    Field f;
    FINDLC(line, column, f.width, f.decimals, f.letter);
    // Without a field, line and column are 0 and start is no valid position, so callers test the
    // letter first.
    f.start = (line - 1) * kMsgColumns + column;
    return f;
}

std::string rightAligned(const char* text, int width) {
    const int n = static_cast<int>(std::string_view(text).size());
    // Text that is too long comes back whole, so that fillField sees the overflow and writes
    // stars.
    return n >= width ? std::string(text) : std::string(width - n, ' ') + text;
}

}  // namespace

void MESSAG(int unit, int nstars, int mstaru) {
    if (mstaru > kMaxMsgLevel) {
        notice("MESSAG", "MSTARU TOO LARGE. MAX VALUE USED:", kMaxMsgLevel);
        mstaru = kMaxMsgLevel;
    }
    mstaru = std::max(mstaru, 0);
    if (nstars < mstaru) {
        notice("MESSAG", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", mstaru);
        // Keeps NSTARS at least as large as MSTARU: MSGUSE pads with NSTARS - level blanks, which
        // must not be negative.
        nstars = mstaru;
    }
    MSGCOM.LUNIT = unit;
    MSGCOM.UNITOK = -1;
    MSGCOM.NSTARS = nstars;
    MSGCOM.MSTARU = mstaru;
    clearBuffer();
    MSGCOM.LSTARU = 0;
    MSGLVL("RESET", 0);
    // Until changed, level 4 and above count as errors, levels 2 and 3 as warnings.
    MSGSEV(4, 2);
    MSGICK(0);
}

// Sets the level that MSGUSE takes for severities -1 and 99; a value outside 0..MSTARU is reported
// and moved to the nearer limit.
void MSGDSU(int lstaru) {
    const int used = std::clamp(lstaru, 0, MSGCOM.MSTARU);
    if (used != lstaru) notice("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:", used);
    MSGCOM.LSTARU = used;
}

// Suppression is counted for each level from 0 up to the given one, so calls nest: after two "OFF"
// calls for level 2, one "ON" call still leaves levels 0-2 silent.
void MSGLVL(std::string_view option, int level) {
    option = trimRight(option);
    const int top = std::min(level, MSGCOM.MSTARU);
    if (option == "OFF") {
        for (int l = 0; l <= top; ++l) ++MSGCOM.ISUPP[l];
    } else if (option == "ON") {
        for (int l = 0; l <= top; ++l) {
            // An "ON" without a matching "OFF" ends the loop here, so a count never falls below 0;
            // lower levels already passed stay lowered.
            if (MSGCOM.ISUPP[l] == 0) {
                notice("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", level);
                break;
            }
            --MSGCOM.ISUPP[l];
        }
    } else if (option == "RESET") {
        MSGCOM.ISUPP.fill(0);
    } else {
        MSGERR("MSGLVL", std::string("ILLEGAL VALUE OF OPTION = ") + std::string(option), level);
    }
}

void MSGSEV(int ierr, int iwar) {
    // IWAR must stay below IERR, or no level would be left for warnings, as MSGUSE tests for
    // errors first. A refused call leaves both limits as they were.
    if (iwar >= ierr) {
        notice("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", ierr);
        return;
    }
    MSGCOM.IERR = ierr;
    MSGCOM.IWAR = iwar;
}

// Flag 0 marks the module as initialised; any other value checks that this was done.
void MSGICK(int flag) {
    if (flag == 0) {
        MSGCOM.INITD = true;
    } else if (!MSGCOM.INITD) {
        MSGERR("MSGICK", "MESSAG HAS NOT BEEN INITIALISED", flag);
    }
}

void MSGPUT(std::string_view text) {
    MSGICK(1);
    // The lines lost by clearing are not printed as a message, but the report lists them in the
    // message log first.
    if (MSGCOM.NLINE >= kMsgLines) {
        notice("MSGPUT", "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", MSGCOM.NLINE);
        clearBuffer();
    }
    text = trimRight(text);
    if (text.size() <= static_cast<std::size_t>(kMsgColumns)) {
        addLine(text);
        return;
    }
    // Long texts are split into lines joined by "&": 78 characters, then 76 a line.
    addLine(std::string(text.substr(0, 78)) + " &");
    text.remove_prefix(78);
    // The last line has no closing "&", so it takes 78 characters. A text of 200 gives lines of
    // 78, 76 and 46.
    while (text.size() > 78) {
        addLine("& " + std::string(text.substr(0, 76)) + " &");
        text.remove_prefix(76);
    }
    addLine("& " + std::string(text));
}

// Adds the text after the last non-blank character of the last line, with indent blanks between.
// What does not fit goes to a new line through MSGPUT, without the indent.
void MSGAPP(int indent, std::string_view text) {
    MSGICK(1);
    text = trimRight(text);
    const int n = static_cast<int>(text.size());
    if (n == 0) return;
    int used = 0;
    if (MSGCOM.NLINE == 0) {
        MSGCOM.LINE(1) = "";
        MSGCOM.NLINE = 1;
    } else {
        used = trimmedLength(MSGCOM.LINE(MSGCOM.NLINE).view());
    }
    // With 10 characters used and an indent of 1 the text starts in column 12, leaving column 11
    // blank.
    const int start = std::max(indent, 0) + used + 1;
    // Leaves room for the stars and one blank that MSGUSE puts in front: with NSTARS = 5 the limit
    // is 73, and the printed line has at most 6 + 73 = 79 characters.
    const int limit = std::min(78 - MSGCOM.NSTARS, kMsgColumns);
    if (start > limit) {
        MSGPUT(text);
        return;
    }
    FixedText<kMsgColumns>& last = MSGCOM.LINE(MSGCOM.NLINE);
    if (start + n - 1 <= limit) {
        last.setSlice(start, start + n - 1, text);
        return;
    }
    // The text crosses the limit: break it at a blank.
    const int atLimit = limit - start + 1;  // characters of the text up to the limit
    int take = 0;
    int restFrom = 0;
    // Here atLimit is at least 1 and less than n, so the index is valid and some text is left for
    // the next line.
    if (text[atLimit - 1] == ' ') {
        take = atLimit;
        restFrom = atLimit;
    } else {
        // "ALPHA BETA" with room for 8 characters breaks at the blank: "ALPHA" stays and "BETA"
        // moves on. Without a blank, take and restFrom stay 0 and the whole text moves.
        const std::size_t blank = text.substr(0, atLimit - 1).rfind(' ');
        if (blank != std::string_view::npos) {
            take = static_cast<int>(blank);
            restFrom = take + 1;
        }
    }
    if (take > 0) last.setSlice(start, start + take - 1, text.substr(0, take));
    MSGPUT(text.substr(restFrom));
}

// Finds the next field from IPOS on: "$$$.$$" gives width 6, 2 decimals and letter F. When there
// is none, the numbers are 0, the letter is blank and IPOS stays where it was.
void FINDLC(int& line, int& column, int& width, int& decimals, char& letter) {
    line = column = width = decimals = 0;
    letter = ' ';
    int first = 0;
    for (int p = std::max(MSGCOM.IPOS, 1); p <= kMsgPositions; ++p) {
        const char c = bufferChar(p);
        // A field may also begin with its letter, as ".$$" does. A word ending in E, F or G
        // therefore needs a blank before its field, or that letter becomes part of it.
        if (c == '$' || (isFieldLetter(c) && p < kMsgPositions && bufferChar(p + 1) == '$')) {
            first = p;
            break;
        }
    }
    if (first == 0) {
        notice("FINDLC", "$$ FIELD NOT FOUND, J=", kMsgPositions);
        return;
    }
    int p = first;
    while (p <= kMsgPositions && bufferChar(p) == '$') ++p;
    if (p > kMsgPositions || !isFieldLetter(bufferChar(p))) {
        letter = 'I';
    } else {
        // A point directly after the "$" signs belongs to the field: "$$." has width 3 and no
        // decimals.
        letter = bufferChar(p) == '.' ? 'F' : bufferChar(p);
        ++p;
        const int afterLetter = p;
        while (p <= kMsgPositions && bufferChar(p) == '$') ++p;
        decimals = p - afterLetter;
        if (p <= kMsgPositions && isFieldLetter(bufferChar(p))) {
            MSGCOM.IPOS = p;
            MSGERR("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", p);
        }
    }
    width = p - first;
    // The next search starts just behind this field, which is why values must be supplied in the
    // order of their fields.
    MSGCOM.IPOS = p;
    line = (first - 1) / kMsgColumns + 1;
    column = (first - 1) % kMsgColumns + 1;
}

void MSGTXT(std::string_view text) {
    const Field f = nextField();
    if (f.letter == ' ') {
        MSGAPP(1, text);
        // Without a field the text is not lost: it is appended after one blank.
        return;
    }
    fillField(f.start, f.width, trimRight(text));
}

void MSGINT(int value) {
    const Field f = nextField();
    if (f.letter == ' ') {
        MSGILA(1, value);
        return;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    fillField(f.start, f.width, rightAligned(digits, f.width));
}

void MSGILA(int indent, int value) {
    MSGICK(1);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    MSGAPP(indent, digits);
}

void MSGREA(float value) {
    const Field f = nextField();
    if (f.letter == ' ') {
        MSGICK(1);
        FixedText<30> text;
        int length = 0;
        // With no field to give a width, the number is turned into text of at most 30 characters
        // and appended.
        DBLTXE(value, "L", "P", 0, text, 30, length);
        MSGAPP(1, text.view().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 30))));
        return;
    }
    std::string field(static_cast<std::size_t>(f.width), ' ');
    int status = rf::kRecordOverflow;  // a field of "$" only cannot take a real
    if (f.letter != 'I') {
        char format[32];
        // "$$$.$$" gives "(F6.2)". An E field gets "1P," in front, so that one digit stands before
        // the point.
        std::snprintf(format, sizeof format, "(%s%c%d.%d)", f.letter == 'E' ? "1P," : "", f.letter, f.width,
                      f.decimals);
        status = rf::writeText(std::span<char>(field), std::string_view(format), {value});
    }
    // One star more than the width makes fillField treat the value as too long and fill the field
    // with stars.
    if (status != rf::kOk) field.assign(static_cast<std::size_t>(f.width) + 1, '*');
    fillField(f.start, f.width, field);
}

// Severities 0 to 98 are levels, -1 and 99 mean the default level and 100 + n means level n. From
// 99 up, 100 is added to the kind passed to MSGOUT: with IERR = 4, severity 104 gives kind 102,
// which raises the message box, while 4 gives kind 2.
void MSGUSE(int isev) {
    int level = 0;
    if (isev == -100) {
        level = 0;
    } else if (isev == -1 || isev == 99) {
        level = MSGCOM.LSTARU;
    } else if (isev < -1) {
        notice("MSGUSE", "ILLEGAL VALUE OF ISEV=", isev);
        level = MSGCOM.LSTARU;
    } else if (isev >= 100) {
        level = isev - 100;
    } else {
        level = isev;
    }
    // The level indexes ISUPP and sets the number of stars, so it must lie within 0..MSTARU before
    // either use.
    level = std::clamp(level, 0, MSGCOM.MSTARU);
    if (MSGCOM.NLINE == 0) return;
    if (MSGCOM.ISUPP[level] == 0) {
        const int nstars = MSGCOM.NSTARS;
        for (int i = 1; i <= MSGCOM.NLINE; ++i) {
            std::string out;
            std::string_view text = MSGCOM.LINE(i).trimmed();
            if (text.empty()) text = " ";
            // The stars are right-aligned in NSTARS columns: 5 columns and level 2 give three
            // blanks, two stars and a blank. Later lines get 6 blanks, so their text lines up with
            // the first.
            if (i == 1)
                out = std::string(static_cast<std::size_t>(nstars - level), ' ') +
                      std::string(static_cast<std::size_t>(level), '*') + " ";
            else
                out = std::string(static_cast<std::size_t>(nstars + 1), ' ');
            out += text;
            MSGOUT(-1, out);
        }
        int kind = 0;
        if (isev == -100)
            kind = 110;
        else
            kind = (level >= MSGCOM.IERR ? 2 : level >= MSGCOM.IWAR ? 1 : 0) + (isev >= 99 ? 100 : 0);
        MSGOUT(kind, "");
    }
    // A suppressed message is discarded as well, so that its lines do not run into the next one.
    clearBuffer();
}

// Kind -1 puts out one line; kind 102 ends an error message by raising the box and forgetting the
// kept lines. Other kinds do nothing here.
void MSGOUT(int kind, std::string_view text) {
    if (kind == -1) {
        int hasWindow = 0;
        HasMsgWindow(hasWindow);
        if (hasWindow != 0) {
            std::string_view line = trimRight(text).substr(0, kWindowLine);
            MsgWindowText(line.empty() ? std::string_view(" ") : line);
            // Lines are kept only while a window exists, and no more than kMsgLines of them;
            // further lines still reach the window and the log.
            if (MSGCOM.NKEPT < kMsgLines) MSGCOM.KEPT(++MSGCOM.NKEPT) = text;
        }
        MSGLOG(text);
        return;
    }
    if (kind == 102) {
        // A blank box says nothing: it is raised only when a line was kept.
        if (MSGCOM.NKEPT > 0) ShowMsgBox(102, MSGCOM.KEPT(1).trimmed());
        for (int i = 1; i <= MSGCOM.NKEPT; ++i) MSGCOM.KEPT(i) = "";
        MSGCOM.NKEPT = 0;
    }
}

void MSGLOG(std::string_view text) {
    if (!outputUnitUsable()) return;
    writePieces(MSGCOM.LUNIT, text);
}

// Writes straight to the message log and not through MSGOUT, so the buffer it lists is not changed
// by the report.
void MSGERR(std::string_view routine, std::string_view text, int value) {
    if (trimRight(routine) == kNoAbort) {
        MSGCOM.ABORT = false;
        return;
    }
    const int log = messageLogUnit();
    rf::writeLine(log, "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
    rf::writeLine(log, "      SUBROUTINE: " + std::string(routine));
    char number[16];
    std::snprintf(number, sizeof number, "%8d", value);
    rf::writeLine(log, "      " + std::string(text) + " " + number);
    if (MSGCOM.NLINE == 0) {
        rf::writeLine(log, "      MESSAGE BUFFER IS EMPTY.");
    } else {
        rf::writeLine(log, "      CONTENTS OF MESSAGE BUFFER:");
        for (int i = 1; i <= MSGCOM.NLINE; ++i) {
            const std::string_view line = MSGCOM.LINE(i).trimmed();
            rf::writeLine(log, line.empty() ? std::string() : "      " + std::string(line));
        }
    }
    rf::writeLine(log, "");
    // The flag is read and then set again at once, so a "NO ABORT" covers this report only.
    const bool stop = MSGCOM.ABORT;
    MSGCOM.ABORT = true;
    if (stop) {
        WINDUP();
        WALK();
        PRGEND(1);
    }
}

// Reports the buffer as a system error and then ends the run through PRGEND. The lines are copied
// first, below a head line, and indented by the stars plus one blank.
void SYSERR(std::string_view routine) {
    const std::string stars(static_cast<std::size_t>(std::max(MSGCOM.NSTARS, 0)), '*');
    const std::string head = stars + " SYSTEM ERROR IN ROUTINE: " + std::string(routine) + " " + stars;
    std::vector<std::string> lines{head};
    for (int i = 1; i <= MSGCOM.NLINE; ++i)
        lines.push_back(std::string(stars.size() + 1, ' ') + std::string(MSGCOM.LINE(i).trimmed()));
    lines.emplace_back(" ");
    for (const std::string& l : lines) MSGOUT(-1, l);
    // Without a usable output unit the report would be lost: it goes to the message log.
    const int log = messageLogUnit();
    if (!outputUnitUsable() && log >= 1)
        for (const std::string& l : lines) writePieces(log, l);
    // Without a message window nothing was kept for the Error box: it shows the head line.
    if (MSGCOM.NKEPT == 0) ShowMsgBox(102, head);
    // Raises the box only when lines were kept; otherwise the call above has shown it, so one box
    // appears either way.
    MSGOUT(102, "");
    clearBuffer();
    WINDUP();
    WALK();
    PRGEND(1);
}

// Writes fixed lines to the message log; no call chain is worked out.
void WALK() {
    const int log = messageLogUnit();
    const std::string_view lines[] = {"        ", "        ", " %PROGRAM WALKBACK BY DIDAZA:WALK:",
                                      " _________________________________", "        ", " %NOT IMPLEMENTED"};
    for (std::string_view l : lines) rf::writeLine(log, l);
}

void WINDUP() { rf::writeLine(messageLogUnit(), " ***** WINDUP DUMMY ROUTINE CALLED"); }

}  // namespace osk
