/*
 * Composes a program's banner page in a character grid and writes it to a unit or the message log,
 * and supplies the block letters, date texts and run identification the page needs. BANPAG drives
 * the work: the style and batch mode choose a layout, the heading is drawn and framed, and the
 * remaining blocks are placed downwards, each from the line where the previous one ended. Text
 * goes through Page, which clips it at the edges, so the layout code need not test lengths.
 * Identification values are queried once and kept in RUNIDC, so later banners in the run repeat
 * the same values.
 */
#include "frame/banner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/cmdline.h"
#include "frame/config.h"
#include "frame/files.h"
#include "frame/progstart.h"
#include "platform/recfile.h"
#include "platform/sysquery.h"

namespace osk {

namespace {

// ---------------------------------------------------------------- block font

struct Glyph {
    // Matched against the upper-cased input character, so the table holds capitals, digits, point
    // and blank.
    char ch;
    // Columns of the glyph without the gap; BLKTXT adds two blank columns between letters.
    int width;
    // A blank marks background; each other character is replaced by the caller's fill character.
    std::array<std::string_view, kBlockRows> rows;
};

// clang-format off
constexpr std::array<Glyph, 38> kGlyphs = {{
    {'A', 7, {"  ###  ", " #   # ", "#     #", "#######", "#     #", "#     #", "#     #"}},
    {'B', 7, {"###### ", "#     #", "#     #", "###### ", "#     #", "#     #", "###### "}},
    {'C', 7, {" ##### ", "#     #", "#      ", "#      ", "#      ", "#     #", " ##### "}},
    {'D', 7, {"###### ", "#     #", "#     #", "#     #", "#     #", "#     #", "###### "}},
    {'E', 7, {"#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#######"}},
    {'F', 7, {"#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#      "}},
    {'G', 7, {" ##### ", "#     #", "#      ", "#  ####", "#     #", "#     #", " ##### "}},
    {'H', 7, {"#     #", "#     #", "#     #", "#######", "#     #", "#     #", "#     #"}},
    {'I', 7, {"#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "#######"}},
    {'J', 7, {"      #", "      #", "      #", "      #", "#     #", "#     #", " ##### "}},
    {'K', 6, {"#    #", "#   # ", "#  #  ", "###   ", "#  #  ", "#   # ", "#    #"}},
    {'L', 7, {"#      ", "#      ", "#      ", "#      ", "#      ", "#      ", "#######"}},
    {'M', 7, {"#     #", "##   ##", "# # # #", "#  #  #", "#     #", "#     #", "#     #"}},
    {'N', 7, {"#     #", "##    #", "# #   #", "#  #  #", "#   # #", "#    ##", "#     #"}},
    {'O', 7, {" ##### ", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "}},
    {'P', 7, {"###### ", "#     #", "#     #", "###### ", "#      ", "#      ", "#      "}},
    {'Q', 7, {" ##### ", "#     #", "#     #", "#     #", "#   # #", "#    # ", " #### #"}},
    {'R', 7, {"###### ", "#     #", "#     #", "###### ", "#   #  ", "#    # ", "#     #"}},
    {'S', 7, {" ##### ", "#     #", "#      ", " ##### ", "      #", "#     #", " ##### "}},
    {'T', 7, {"#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   "}},
    {'U', 7, {"#     #", "#     #", "#     #", "#     #", "#     #", "#     #", " ##### "}},
    {'V', 7, {"#     #", "#     #", "#     #", "#     #", " #   # ", "  # #  ", "   #   "}},
    {'W', 7, {"#     #", "#     #", "#     #", "#  #  #", "# # # #", "##   ##", "#     #"}},
    {'X', 7, {"#     #", " #   # ", "  # #  ", "   #   ", "  # #  ", " #   # ", "#     #"}},
    {'Y', 7, {"#     #", " #   # ", "  # #  ", "   #   ", "   #   ", "   #   ", "   #   "}},
    {'Z', 7, {"#######", "     # ", "    #  ", "   #   ", "  #    ", " #     ", "#######"}},
    {'0', 7, {" ##### ", "#    ##", "#   # #", "#  #  #", "# #   #", "##    #", " ##### "}},
    {'1', 5, {"  #  ", " ##  ", "# #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'2', 7, {" ##### ", "#     #", "      #", " ##### ", "#      ", "#      ", "#######"}},
    {'3', 7, {" ##### ", "#     #", "      #", "  #### ", "      #", "#     #", " ##### "}},
    {'4', 7, {"#      ", "#    # ", "#    # ", "#######", "     # ", "     # ", "     # "}},
    {'5', 7, {"#######", "#      ", "#      ", "###### ", "      #", "#     #", " ##### "}},
    {'6', 7, {" ##### ", "#      ", "#      ", "###### ", "#     #", "#     #", " ##### "}},
    {'7', 7, {"#######", "     # ", "    #  ", "   #   ", "  #    ", "  #    ", "  #    "}},
    {'8', 7, {" ##### ", "#     #", "#     #", " ##### ", "#     #", "#     #", " ##### "}},
    {'9', 7, {" ##### ", "#     #", "#     #", " ######", "      #", "      #", " ##### "}},
    {'.', 5, {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {' ', 7, {"       ", "       ", "       ", "       ", "       ", "       ", "       "}},
}};
// clang-format on

constexpr bool glyphRowsFit() {
    // Evaluated at compile time. BLKTXT indexes each row up to the glyph's width without a test,
    // so a shorter row would be read past its end.
    for (const Glyph& g : kGlyphs)
        for (std::string_view row : g.rows)
            if (static_cast<int>(row.size()) != g.width) return false;
    return true;
}
static_assert(glyphRowsFit(), "every glyph row is as wide as its glyph");

// ---------------------------------------------------------------- the family word

// The letters T, R, E, L, M of one drawing, each `Rows` rows of equal width.
template <int Rows>
struct WordDrawing {
    // Within a letter all rows need the same width, because drawWord advances by the width of the
    // row it is drawing; an odd row would shift the letters to its right.
    std::array<std::array<std::string_view, Rows>, 5> letters;
    // Blank columns between neighbouring letters.
    int gap;
};

// clang-format off
// Full layout: 12 rows, letters 11 wide with gaps of 3 (67 columns).
constexpr WordDrawing<12> kWordFull = {{{
    {"***********", "***********", "    ***    ", "    ***    ", "    ***    ", "    ***    ",
     "    ***    ", "    ***    ", "    ***    ", "    ***    ", "    ***    ", "    ***    "},
    {"*********  ", "********** ", "***     ***", "***     ***", "***     ***", "********** ",
     "*********  ", "***  ***   ", "***   ***  ", "***    *** ", "***     ***", "***     ***"},
    {"***********", "***********", "***        ", "***        ", "***        ", "********   ",
     "********   ", "***        ", "***        ", "***        ", "***********", "***********"},
    {"***        ", "***        ", "***        ", "***        ", "***        ", "***        ",
     "***        ", "***        ", "***        ", "***        ", "***********", "***********"},
    {"***     ***", "****   ****", "***** *****", "*** *** ***", "***  *  ***", "***     ***",
     "***     ***", "***     ***", "***     ***", "***     ***", "***     ***", "***     ***"},
}}, 3};

// Compact layout: 10 rows, letters 10 wide with gaps of 4 (66 columns).
constexpr WordDrawing<10> kWordCompact = {{{
    {"**********", "**********", "    **    ", "    **    ", "    **    ",
     "    **    ", "    **    ", "    **    ", "    **    ", "    **    "},
    {"********* ", "**********", "**      **", "**      **", "**********",
     "********* ", "**   **   ", "**    **  ", "**     ** ", "**      **"},
    {"**********", "**********", "**        ", "**        ", "*******   ",
     "*******   ", "**        ", "**        ", "**********", "**********"},
    {"**        ", "**        ", "**        ", "**        ", "**        ",
     "**        ", "**        ", "**        ", "**********", "**********"},
    {"**      **", "***    ***", "****  ****", "** **** **", "**  **  **",
     "**      **", "**      **", "**      **", "**      **", "**      **"},
}}, 4};
// clang-format on

template <int Rows>
constexpr int drawingWidth(const WordDrawing<Rows>& d) {
    // Measured on the first row of each letter, plus the four gaps between five letters: 5 * 11 +
    // 4 * 3 = 67 for the full drawing and 5 * 10 + 4 * 4 = 66 for the compact one.
    int w = 0;
    for (const auto& letter : d.letters) w += static_cast<int>(letter[0].size());
    return w + 4 * d.gap;
}
static_assert(drawingWidth(kWordFull) <= 67, "full drawing at most 67 columns");
static_assert(drawingWidth(kWordCompact) <= 66, "compact drawing at most 66 columns");

// ---------------------------------------------------------------- the page

class Page {
public:
    // The cells hold blanks and no terminators, so a line must be read by its length, as view
    // does.
    Page() { std::memset(cells_, ' ', sizeof cells_); }

    // Writes text on a line from a column; what falls outside the page is lost.
    void put(int line, int col, std::string_view text) {
        // Lines and columns count from 1. A line off the page drops the whole text, while a column
        // off the page drops just that character, so a text starting at column -1 loses its first
        // two characters.
        if (line < 1 || line > kBannerLines) return;
        for (std::size_t i = 0; i < text.size(); ++i) {
            long c = col + static_cast<long>(i);
            if (c >= 1 && c <= static_cast<long>(kBannerWidth)) cells_[line - 1][c - 1] = text[i];
        }
    }
    // Both ends are included, and nothing is drawn when last lies before first.
    void fill(int line, int first, int last, char ch) {
        for (int c = first; c <= last; ++c) put(line, c, std::string_view(&ch, 1));
    }
    // Gives direct access without the clipping of put, so the caller must keep to valid lines and
    // columns. The lines are contiguous, kBannerWidth apart, which lets BLKTXT write several of
    // them through one pointer.
    char* row(int line) { return cells_[line - 1]; }
    std::string_view view(int line) const { return {cells_[line - 1], kBannerWidth}; }

    template <int Rows>
    void drawWord(const WordDrawing<Rows>& d, int firstLine, int firstCol) {
        for (int r = 0; r < Rows; ++r) {
            int col = firstCol;
            for (const auto& letter : d.letters) {
                put(firstLine + r, col, letter[r]);
                col += static_cast<int>(letter[r].size()) + d.gap;
            }
        }
    }

private:
    // Indexed from 0, one less than the line and column numbers the methods take.
    char cells_[kBannerLines][kBannerWidth];
};

// Length of the first `limit` characters up to the last non-blank one.
int trimmedLength(std::string_view text, std::size_t limit = std::string_view::npos) {
    return static_cast<int>(trimRight(text.substr(0, std::min(limit, text.size()))).size());
}

// Page feed also selects the wider vertical spacing, and small matters only together with compact.
struct StyleFlags {
    bool pageFeed = false;
    bool compact = false;
    bool small = false;
};

// The initialisers follow the order page feed, compact, small. An unrecognised style, blank
// included, falls back on the run mode: the long page for batch, the short one otherwise.
StyleFlags styleFlags(std::string_view style, bool batch) {
    if (blankPaddedEqual(style, "SHORT")) return {false, true, false};
    if (blankPaddedEqual(style, "SHORT/SMALL")) return {false, true, true};
    if (blankPaddedEqual(style, "NARROW")) return {true, true, false};
    if (blankPaddedEqual(style, "NARROW/SMALL")) return {true, true, true};
    if (blankPaddedEqual(style, "LONG") || blankPaddedEqual(style, "WIDE")) return {true, false, false};
    return batch ? StyleFlags{true, false, false} : StyleFlags{false, true, false};
}

// Texts are placed from column 1 at the least, so that a long centred text is not lost.
int fromColumn(int col) { return std::max(col, 1); }

void copyCached(TextOut out, const FixedText<80>& value) { out.assign(value.view()); }

}  // namespace

// ---------------------------------------------------------------- block letters

void BLKTXT(std::string_view text, char fill, char* lines, std::size_t lineLength, int& width) {
    for (int r = 0; r < kBlockRows; ++r) std::memset(lines + r * lineLength, ' ', lineLength);
    std::string_view t = trimRight(text);
    // Starting at -2 cancels the gap before the first letter. For "AB" the A starts at offset 0
    // and gives width 7, the B starts at 9 and gives 16.
    width = -2;
    if (t.empty()) {
        width = 0;
        return;
    }
    for (char ch : t) {
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const Glyph* g = nullptr;
        for (const Glyph& candidate : kGlyphs)
            if (candidate.ch == up) {
                g = &candidate;
                break;
            }
        // A character without a glyph is skipped and takes no space.
        if (!g) continue;
        // Stops at the first letter that would not fit whole, so no letter is cut and later,
        // narrower ones are not pulled forward.
        if (width + 2 + g->width > static_cast<int>(lineLength)) break;
        int start = width + 2;
        for (int r = 0; r < kBlockRows; ++r)
            for (int c = 0; c < g->width; ++c)
                lines[r * lineLength + start + c] = g->rows[r][c] == ' ' ? ' ' : fill;
        width += 2 + g->width;
    }
    // When no character had a glyph the width is still -2 and must be returned as 0.
    width = std::max(width, 0);
}

// ---------------------------------------------------------------- dates and times

void DATFRM(std::string_view date, TextOut result) {
    static constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    // The search starts at the second character because a one-digit day may be written with a
    // leading blank, as in " 5-MAR-24"; a later blank ends the date.
    std::size_t blank = date.size() > 1 ? date.find(' ', 1) : std::string_view::npos;
    std::size_t n = blank != std::string_view::npos ? blank : trimRight(date).size();
    std::string_view in = date.substr(0, n);

    auto monthName = [&](std::string_view mm) -> std::string {
        int m = (mm[0] - '0') * 10 + (mm[1] - '0');
        bool digits = std::isdigit(static_cast<unsigned char>(mm[0])) && std::isdigit(static_cast<unsigned char>(mm[1]));
        if (!digits || m < 1 || m > 12) return "???";
        return std::string(kMonths.substr(3 * (m - 1), 3));
    };
    // The comparison is case-sensitive, so the name must be in capitals; an unknown one gives
    // "00".
    auto monthNumber = [&](std::string_view name) -> std::string {
        for (int m = 1; m <= 12; ++m)
            if (kMonths.substr(3 * (m - 1), 3) == name) {
                char buf[3];
                std::snprintf(buf, sizeof buf, "%02d", m);
                return buf;
            }
        return "00";
    };
    // Turns the leading blank of a one-digit day into a zero, so that the numeric form keeps its
    // fixed length.
    auto day = [](std::string_view dd) {
        std::string d(dd);
        if (d[0] == ' ') d[0] = '0';
        return d;
    };

    std::string out;
    switch (n) {
        case 6:  // yymmdd
            out = std::string(in.substr(4, 2)) + "-" + monthName(in.substr(2, 2)) + "-" + std::string(in.substr(0, 2));
            break;
        case 8:  // yyyymmdd
            out = std::string(in.substr(6, 2)) + "-" + monthName(in.substr(4, 2)) + "-" + std::string(in.substr(0, 4));
            break;
        case 9:  // dd-MMM-yy
            out = std::string(in.substr(7, 2)) + monthNumber(in.substr(3, 3)) + day(in.substr(0, 2));
            break;
        case 11:  // dd-MMM-yyyy
            out = std::string(in.substr(7, 4)) + monthNumber(in.substr(3, 3)) + day(in.substr(0, 2));
            break;
        default:
            return;
    }
    if (result.size() < out.size()) return;
    result.assign(out);
}

void DATTXT(TextOut text) {
    text.assign("");
    // The form dd-MMM-yyyy needs 11 characters; a shorter field gets no date rather than a cut
    // one.
    if (text.size() < 11) return;
    sys::DateTime now = sys::queries().now();
    char ymd[16];
    // The clamps keep this at exactly eight digits, the length by which DATFRM recognises
    // yyyymmdd. A year of five digits would select no form or the wrong one.
    std::snprintf(ymd, sizeof ymd, "%04d%02d%02d", std::clamp(now.year, 0, 9999), std::clamp(now.month, 0, 99),
                  std::clamp(now.day, 0, 99));
    DATFRM(ymd, text);
}

void TIMTXT(TextOut text) {
    sys::DateTime now = sys::queries().now();
    char hms[16];
    // Clamping to two digits keeps the text at eight characters, hh:mm:ss.
    std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", std::clamp(now.hour, 0, 99), std::clamp(now.minute, 0, 99),
                  std::clamp(now.second, 0, 99));
    text.assign(hms);
}

// ---------------------------------------------------------------- run identification

void CMPNAM(TextOut name) {
    // The optional records that the query was made. An empty host name is stored as a blank, so it
    // is not asked for again.
    if (!RUNIDC.computerName) {
        std::string host = sys::queries().hostName();
        RUNIDC.computerName = FixedText<80>(host.empty() ? std::string_view(" ") : std::string_view(host));
    }
    copyCached(name, *RUNIDC.computerName);
}

void CPUTYP(TextOut text) {
    if (!RUNIDC.computerType) {
        std::string machine = sys::queries().processor();
        std::string number = machine;
        // Known processor names are turned into numbers, with i586 and i686 both giving 586; a
        // name not in this list is kept as the system reports it.
        if (machine == "x86_64" || machine == "amd64") number = "8664";
        else if (machine == "i386") number = "386";
        else if (machine == "i486") number = "486";
        else if (machine == "i586" || machine == "i686") number = "586";
        else if (machine == "ia64") number = "2200";
        RUNIDC.computerType = FixedText<80>(number);
    }
    copyCached(text, *RUNIDC.computerType);
}

void OSVTXT(TextOut text) {
    if (!RUNIDC.osText) RUNIDC.osText = FixedText<80>(sys::queries().osVersion());
    copyCached(text, *RUNIDC.osText);
}

// Folds the last four bytes of a hardware address into a non-negative number; the first two do not
// contribute. Colons and dashes are ignored, and anything but exactly 12 hexadecimal digits gives
// 0, which ADPNUM takes as no address.
int adapterNumberFromAddress(std::string_view address) {
    std::array<unsigned, 6> b{};
    int digits = 0;
    for (char ch : address) {
        if (ch == ':' || ch == '-') continue;
        int v = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                : std::isxdigit(static_cast<unsigned char>(ch))
                    ? std::toupper(static_cast<unsigned char>(ch)) - 'A' + 10
                    : -1;
        if (v < 0 || digits >= 12) return 0;
        // Two digits fill one byte, the first becoming the high half when the second arrives.
        b[digits / 2] = b[digits / 2] * 16 + static_cast<unsigned>(v);
        ++digits;
    }
    if (digits != 12) return 0;
    // The bytes are combined in the order 4, 3, 6, 5: bytes 01 02 03 04 05 06 give 0x04030605.
    // Clearing the top bit keeps the result within a positive int.
    unsigned long n = (static_cast<unsigned long>(b[3]) << 24) | (b[2] << 16) | (b[5] << 8) | b[4];
    return static_cast<int>(n & 0x7FFFFFFFul);
}

void ADPNUM(int& number) {
    // -9999 marks a number not yet determined; it cannot clash with an address number, which is
    // never negative.
    if (RUNIDC.IADAPT == -9999) {
        int n = adapterNumberFromAddress(sys::queries().networkAddress());
        if (n == 0) {
            sys::DateTime now = sys::queries().now();
            // Without a usable address the year and month stand in, for example 202403 for March
            // 2024. The value is then cached, so it does not change if the run passes into another
            // month.
            n = now.year * 100 + now.month;
        }
        RUNIDC.IADAPT = n;
    }
    number = RUNIDC.IADAPT;
}

bool LETCAS() {
    FixedText<15> value;
    int count = 0;
    IDENTS("GET", "LETTER-CASE", TextList(value), 1, count);
    return value == "UPPER";
}

// The batch mode is delivered both through the argument and as the return value. No account is
// looked up.
int USRACC(TextOut user, TextOut account, int& batch) {
    USRNAM(user);
    account.assign("");
    batch = BATMOD();
    return batch;
}

// The first call gathers all five values and later calls copy them from RUNIDC, so a change of
// settings during the run does not show.
void RUNIDN(TextOut installation, TextOut computerType, TextOut osText, int& adapter, bool& letterCase) {
    if (!RUNIDC.haveRunIdent) {
        FixedText<50> inst;
        int count = 0;
        IDENTS("GET", "INSTALLATION", TextList(inst), 1, count);
        // The field holds 50 characters, so the computer name is appended only if a separating
        // blank and at least one character of it fit: 48 + 1 + 1 = 50.
        if (inst.trimmed().size() <= 48) {
            FixedText<80> name;
            CMPNAM(name);
            inst = inst.str() + " " + std::string(name.view());
        }
        RUNIDC.installation = inst;
        FixedText<80> text;
        CPUTYP(text);
        RUNIDC.runComputerType = text;
        OSVTXT(text);
        RUNIDC.runOsText = text;
        ADPNUM(RUNIDC.runAdapter);
        RUNIDC.runLetterCase = LETCAS();
        // Set after all values are stored, so the flag stands for a complete set.
        RUNIDC.haveRunIdent = true;
    }
    installation.assign(RUNIDC.installation.view());
    computerType.assign(RUNIDC.runComputerType.view());
    osText.assign(RUNIDC.runOsText.view());
    adapter = RUNIDC.runAdapter;
    letterCase = RUNIDC.runLetterCase;
}

// ---------------------------------------------------------------- banner page

void LOGLIN(int flag, std::string_view text, int length) {
    // Only flag 0 writes; any other value makes the call do nothing.
    if (flag != 0) return;
    // A negative length writes an empty line, and one beyond the text is cut to the text's own
    // length.
    std::size_t n = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(text.size())));
    rf::writeLine(messageLogUnit(), text.substr(0, n));
}

void BANPAG(int unit, std::string_view programName, std::string_view title, std::string_view programId,
            std::string_view update, std::string_view notes, std::string_view releaseDate,
            std::string_view style) {
    // Leaves before any query, so this style neither writes output nor fills the identification
    // cache.
    if (blankPaddedEqual(style, "NONE")) return;
    FixedText<20> user, account;
    int batch = 0;
    USRACC(user, account, batch);
    const StyleFlags f = styleFlags(style, batch != 0);

    Page page;
    if (f.pageFeed) page.put(1, 1, "1");

    // Only the first 80 characters belong in the frame; the rest of the title is placed further
    // down.
    const int t = trimmedLength(title, 80);
    int centre = 0, next = 0;
    std::size_t outputWidth = kBannerWidth;
    if (!f.compact) {
        page.drawWord(kWordFull, 5, 32);
        int w = 0;
        BLKTXT(trimRight(programName), '*', page.row(24), kBannerWidth, w);
        // Wider names have no room to move right and stay at the left edge.
        if (w / 2 < 64) {
            int shift = 64 - w / 2;
            for (int line = 24; line <= 30; ++line) {
                char* row = page.row(line);
                // Source and target can overlap, hence memmove, and the vacated columns are
                // blanked after the move. A width of 16 gives a shift of 56 and puts the name in
                // columns 57 to 72.
                std::memmove(row + shift, row, static_cast<std::size_t>(w));
                std::memset(row, ' ', static_cast<std::size_t>(shift));
            }
        }
        page.put(33, fromColumn(65 - t / 2), title.substr(0, static_cast<std::size_t>(t)));
        // The frame is sized for the block name first: a width of 16 gives columns 50 to 80.
        int left = 58 - w / 2, right = w - w / 2 + 72;
        // A title wider than the name sets the frame instead: with that name, a title of 20
        // characters widens it to columns 48 to 82.
        if (t - t / 2 + 71 > right) {
            left = 58 - t / 2;
            right = t - t / 2 + 72;
        }
        // If the left edge would fall off the page the whole frame is left out, rather than drawn
        // with a side missing.
        if (left > 0) {
            for (int line : {20, 21, 36, 37}) page.fill(line, left, right, '*');
            // The sides are two columns thick, like the two lines at the top and bottom.
            for (int line = 20; line <= 37; ++line)
                for (int col : {left, left + 1, right - 1, right}) page.fill(line, col, col, '*');
        }
        centre = 65;
        next = 40;
    } else {
        int top = 0, nameLine = 0, left = 0, right = 0;
        if (!f.small) {
            page.drawWord(kWordCompact, 4, 7);
            top = f.pageFeed ? 20 : 16;
            nameLine = top + 2;
            // Provisional values: the test on the name length below always replaces them, since n
            // + 44 is at least 44.
            left = right = 40;
        } else {
            page.put(f.pageFeed ? 6 : 5, 33, "T  R  E  L  M");
            top = 3;
            nameLine = f.pageFeed ? 9 : 7;
            left = 28;
            right = 51;
        }
        std::string_view name = trimRight(programName);
        const int n = static_cast<int>(name.size());
        // The name is spaced out to 2n columns around column 40. Five letters take columns 35 to
        // 44, and the frame then runs from 30 to 49.
        if (right < n + 44) {
            right = n + 44;
            left = 35 - n;
        }
        std::string spaced;
        for (char ch : name) {
            spaced += ch;
            spaced += ' ';
        }
        page.put(nameLine, fromColumn(40 - n), spaced);
        const int extra = f.small && f.pageFeed ? 3 : 2;
        const int titleLine = nameLine + extra;
        // A longer title widens the frame again: 30 characters take columns 25 to 54 and need a
        // frame from 20 to 60.
        if (right < t - t / 2 + 45) {
            right = t - t / 2 + 45;
            left = 35 - t / 2;
        }
        page.put(titleLine, fromColumn(40 - t / 2), title.substr(0, static_cast<std::size_t>(t)));
        const int bottom = titleLine + extra;
        // As in the full layout, a name or title too long for the left margin means no frame at
        // all.
        if (left > 0) {
            page.fill(top, left, right, '*');
            page.fill(bottom, left, right, '*');
            for (int line = top; line <= bottom; ++line) {
                page.fill(line, left, left, '*');
                page.fill(line, right, right, '*');
            }
        }
        centre = 40;
        next = bottom + (f.pageFeed ? 4 : 2);
        // Compact pages are cut to this width on output, although the grid itself is wider.
        outputWidth = kCompactWidth;
    }

    // Title continuation: characters 81-160.
    const std::size_t l = std::min<std::size_t>(title.size(), 160);
    if (l > 80) {
        std::string_view more = trimRight(title.substr(80, l - 80));
        if (!more.empty()) {
            const int m = static_cast<int>(more.size());
            page.put(next, fromColumn(centre - m / 2), more);
            // Moves on only when a line was placed, so a blank continuation leaves no gap.
            next += f.compact && f.pageFeed ? 3 : 2;
        }
    }

    // Identification block.
    const int first = next + (f.pageFeed ? 4 : 2);
    // Start columns of the left and right halves: centre 65 gives 16 and 80, centre 40 gives 3 and
    // 43.
    const int x = centre - centre / 2 - 17;
    const int y = centre + centre / 2 - 17;
    FixedText<11> date;
    FixedText<8> time;
    FixedText<25> installation, computerType, osText;
    int adapter = 0;
    bool letterCase = false;
    DATTXT(date);
    TIMTXT(time);
    RUNIDN(installation, computerType, osText, adapter, letterCase);
    char adapterText[16];
    std::snprintf(adapterText, sizeof adapterText, "%010d", adapter);

    // On each line the left text is placed before the right one, so a left text that runs past
    // column y is overwritten there and the right half stays readable.
    page.put(first, x, std::string("Program id   : ") + std::string(programId));
    page.put(first, y, std::string("Computer         : ") + std::string(computerType.view()));
    page.put(first + 1, x, std::string("Release date : ") + std::string(releaseDate));
    page.put(first + 1, y, std::string("Impl. update     : ") + std::string(update));
    page.put(first + 2, x, std::string("Access time  : ") + std::string(date.view()) + " " + std::string(time.view()));
    page.put(first + 2, y, std::string("Operating system : ") + std::string(osText.view()));
    if (!user.isBlank()) page.put(first + 3, x, std::string("User id      : ") + std::string(user.view()));
    page.put(first + 3, y, "CPU id           : ");
    // The label is 19 characters long, so the number follows it directly. Ten digits hold the
    // largest 31-bit value.
    page.put(first + 3, y + 19, adapterText);
    page.put(first + 4, y, std::string("Installation     : ") + std::string(installation.view()));

    // Special notes, in pieces of 50 characters.
    int current = first + 4;
    const int s = trimmedLength(notes);
    if (s > 0) {
        const int m = first + (f.pageFeed ? 7 : 6);
        page.put(m, x, "Special notes for this program version :");
        // Notes of 120 characters give pieces of 50, 50 and 20. The cut goes by count and can fall
        // inside a word.
        for (int k = 0; k * 50 < s; ++k) {
            current = m + 1 + k;
            page.put(current, x + 3, notes.substr(static_cast<std::size_t>(k) * 50, std::min(50, s - k * 50)));
        }
    }

    // Title beyond 160 characters, then the local addresses.
    const int p = current + (f.pageFeed ? 3 : 2);
    if (title.size() > 160) {
        // Characters 161 to 255 are used; what follows is dropped.
        std::string_view rest = trimRight(title.substr(160, std::min<std::size_t>(title.size(), 255) - 160));
        if (!rest.empty()) page.put(p, x, rest);
    }
    std::array<FixedText<50>, 5> addresses;
    int k = 0;
    IDENTS("GET", "LOCAL-ADDRESSES", TextList(std::span<FixedText<50>>(addresses)), 5, k);
    for (int i = 1; i <= k; ++i) page.put(p + i, x + 3, addresses[static_cast<std::size_t>(i - 1)].view());
    // Allows two lines beyond the last address, but not past the end of the grid.
    const int last = std::min(p + k + 2, kBannerLines);

    const bool onLog = unit == messageLogUnit();
    std::string line;
    for (int i = 1; i <= last; ++i) {
        // Trailing blanks are removed, yet an empty line keeps one blank, so each line of the page
        // still produces a record.
        std::size_t len = std::max<std::size_t>(trimRight(page.view(i)).size(), 1);
        len = std::min(len, outputWidth);
        line.assign(page.view(i).substr(0, len));
        // Capitals are applied to the finished line, so they cover labels and inserted texts
        // alike.
        if (letterCase) UPPSTR(line);
        // The log goes through LOGLIN, with flag 0 so that it writes; other units are written
        // directly.
        if (onLog) LOGLIN(0, line, static_cast<int>(len));
        else rf::writeLine(unit, line);
    }
}

}  // namespace osk
