/*
 * Models text windows as in-memory records: handles come from a counter, and rectangles are
 * computed here. The shared state in WINLAYER holds the records, the queued buttons, the printer
 * string and the printed pages. CreateTextWin takes the buttons queued before it, fills a record
 * and passes it to witextw, which assigns handles and lays it out. Text goes through
 * AppendTextWin, which opens and shows the window if needed, then through AppendEditText, which
 * converts line ends, cuts old text and scrolls. Closing keeps the record, so a later append can
 * reopen the window. Message lines are copied to standard output as well.
 */
#include "platform/window.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/common.h"

namespace osk {
namespace win {
namespace {

// Frame of an overlapped window around its client area, in pixels.
constexpr int kFrameX = 4;
constexpr int kCaptionY = 23;
constexpr int kFrameY = 4;
constexpr int kScrollBar = 17;  // SM_CXVSCROLL and SM_CXHSCROLL
constexpr int kGap = 4;

// A button waiting for the next CreateTextWin, which copies it into the new window and empties the
// queue.
struct PendingButton {
    std::string label, tooltip;
    ButtonCallback callback = nullptr;
};

struct LayerState {
    // Starts at 1 because 0 marks a window, edit control or button that does not exist.
    int nextHandle = 1;
    MainWindow main;
    // Owns the records. The pointers in registered, msgWin and printWin refer to these heap
    // objects, so they stay valid when this vector grows.
    std::vector<std::unique_ptr<TextWinRec>> records;  // every record made, registered or not
    std::vector<TextWinRec*> registered;              // at most kMaxTextWins, in creation order
    std::vector<PendingButton> pending;
    TextWinRec* msgWin = nullptr;
    TextWinRec* printWin = nullptr;
    bool printStop = false;
    // The device field is empty here, so PrintText produces nothing until setDefaultPrinter
    // supplies a full device,driver,port string.
    std::string printer = ",,,";
    std::vector<PrintedDocument> printed;
};
OSK_BLOCK(LayerState, WINLAYER);

int newHandle() { return WINLAYER.nextHandle++; }

// Drops trailing blanks, tabs, line ends and NUL characters; leading ones stay. The result is a
// view into the caller's text and must not outlive it.
std::string_view trimWhite(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0' || s[n - 1] == '\t' || s[n - 1] == '\r' ||
                     s[n - 1] == '\n'))
        --n;
    return s.substr(0, n);
}

// Text that ends in a line feed counts the empty line after it: "a\r\nb\r\n" gives 3, and empty
// text gives 1.
int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// Client area in its own coordinates, clamped at zero for small windows. A 661 x 133 window leaves
// 653 x 106: 8 pixels go to the side frames, 27 to caption and bottom frame.
Rect clientRect(const TextWinRec& rec) {
    return Rect{0, 0, std::max(0, rec.windowRect.width() - 2 * kFrameX),
                std::max(0, rec.windowRect.height() - kCaptionY - kFrameY)};
}

void buttonClear(TextWinRec& rec) { ClearTextWin(rec); }
void buttonStop(TextWinRec& rec) { StopTextWin(rec); }
void buttonPrintAll(TextWinRec& rec) { PrintAllText(rec); }
void buttonPrintSelected(TextWinRec& rec) { PrintSelectedText(rec); }

}  // namespace

// Counts labels up to the first empty one, so labels must fill the slots without gaps.
// AddPendingButton keeps this true by refusing empty labels.
int TextWinRec::buttonCount() const {
    int n = 0;
    while (n < kMaxButtons && !labels[n].empty()) ++n;
    return n;
}

Rect DesktopRect() { return Rect{0, 0, 1024, 768}; }
CharCell buttonCell() { return CharCell{7, 16}; }
CharCell editCell() { return CharCell{8, 14}; }

int Zudadar(std::string_view programName, int batch) {
    MainWindow& w = WINLAYER.main;
    w.hwnd = newHandle();
    std::string name(programName);
    if (batch != 0) {
        w.title = name + ": Batch mode";
        w.rect = Rect{0, 0, 500, 100};
        w.minimised = true;
    } else {
        const Rect desk = DesktopRect();
        w.title = name + ": System window";
        // The top edge lies at the bottom of the desktop (y = 768), which puts the whole window
        // out of view although it is marked visible.
        w.rect = Rect{0, desk.bottom, 100, desk.bottom + 500};
        w.minimised = false;
    }
    w.visible = true;
    return w.hwnd;
}

const MainWindow& mainWindow() { return WINLAYER.main; }

TextWinRec* msgWindow() { return WINLAYER.msgWin; }
TextWinRec* printWindow() { return WINLAYER.printWin; }
bool printStopFlag() { return WINLAYER.printStop; }
int registeredTextWins() { return static_cast<int>(WINLAYER.registered.size()); }
const std::vector<PrintedDocument>& printedDocuments() { return WINLAYER.printed; }
void setDefaultPrinter(std::string_view device) { WINLAYER.printer = std::string(device.substr(0, 79)); }

// Puts a carriage return before each line feed that lacks one, so "a\nb\r\n" becomes "a\r\nb\r\n".
// The test looks at the input, not the output, so converted text passes through unchanged.
std::string LfToCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

void MsgWindowLine(std::string_view text) {
    TextWinRec* rec = WINLAYER.msgWin;
    // Without a message window the line is dropped altogether, and standard output gets nothing
    // either.
    if (rec == nullptr) return;
    std::string line(text);
    if (line.empty() || line.back() != '\n') line.push_back('\n');
    AppendTextWin(*rec, line);
    // The terminal stands in for the window: the line also goes to the standard output.
    std::string out;
    out.reserve(line.size());
    for (char c : line)
        if (c != '\r') out.push_back(c);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

void OpenMsgWin(std::string_view titleStem, int owner) {
    std::string title = std::string(titleStem) + "    Message";
    if (WINLAYER.msgWin != nullptr) {
        SetTextWinTitle(*WINLAYER.msgWin, nullptr, title.c_str());
    } else if (owner != 0) {
        // Any buttons still queued by AddPendingButton go to this window.
        WINLAYER.msgWin = &CreateTextWin(owner, "Message", title, "MSGWIN", 80, 8, kMsgWinLimit);
        // Must follow CreateTextWin, because SetTextWinCut has no effect until the edit control
        // has a handle.
        SetTextWinCut(*WINLAYER.msgWin);
    }
}

void OpenPrintWin(std::string_view titleStem, int owner) {
    std::string title = std::string(titleStem) + "    Print";
    if (WINLAYER.printWin != nullptr) {
        SetTextWinTitle(*WINLAYER.printWin, nullptr, title.c_str());
    } else if (owner != 0) {
        // The buttons have to be queued before CreateTextWin, and they appear from left to right
        // in this order.
        AddPendingButton(" Clear ", "Remove all text from window", buttonClear);
        AddPendingButton(" Stop ", "Stop adding text to window", buttonStop);
        AddPendingButton(" Print All ", "Hardcopy of all text", buttonPrintAll);
        AddPendingButton(" Print Selected ", "Hardcopy of selected text", buttonPrintSelected);
        WINLAYER.printWin = &CreateTextWin(owner, "Print", title, "PRINTWIN", 80, 24, kMsgWinLimit);
    }
}

TextWinRec& NewTextWin() {
    WINLAYER.records.push_back(std::make_unique<TextWinRec>());
    TextWinRec& rec = *WINLAYER.records.back();
    // A window beyond kMaxTextWins still gets a record and can take text, but FindTextWin,
    // ArrangeTextWins and pressButton do not reach it.
    if (WINLAYER.registered.size() < static_cast<std::size_t>(kMaxTextWins)) WINLAYER.registered.push_back(&rec);
    return rec;
}

void AddPendingButton(std::string_view label, std::string_view tooltip, ButtonCallback callback) {
    // The cap on the queue keeps the slot index in CreateTextWin within the kMaxButtons slots of a
    // record.
    if (label.empty() || callback == nullptr || WINLAYER.pending.size() >= static_cast<std::size_t>(kMaxButtons))
        return;
    WINLAYER.pending.push_back(PendingButton{std::string(label), std::string(tooltip), callback});
}

TextWinRec& CreateTextWin(int owner, std::string_view name, std::string_view title, std::string_view iconName,
                          int cols, int rows, int maxText) {
    TextWinRec& rec = NewTextWin();
    rec.owner = owner;
    rec.name = name;
    rec.title = title;
    rec.iconName = iconName;
    rec.cols = static_cast<short>(cols);
    rec.rows = static_cast<short>(rows);
    rec.maxText = maxText;
    for (std::size_t i = 0; i < WINLAYER.pending.size(); ++i) {
        rec.labels[i] = WINLAYER.pending[i].label;
        rec.tooltips[i] = WINLAYER.pending[i].tooltip;
        rec.callbacks[i] = WINLAYER.pending[i].callback;
        rec.buttonIds[i] = kFirstButtonId + static_cast<int>(i);
    }
    WINLAYER.pending.clear();
    // Comes after the labels are copied, since witextw counts them to decide how many button
    // handles to make.
    witextw(rec);
    return rec;
}

// Gives a record its handles, for a new window or one that closeTextWin has closed; an open window
// is left alone. The rectangle comes from saved, so a reopened window returns to its last place,
// but with empty text.
void witextw(TextWinRec& rec) {
    if (rec.hwnd != 0) return;
    rec.hwnd = newHandle();
    rec.windowRect = rec.saved;
    rec.visible = false;
    rec.hedit = newHandle();
    rec.htooltip = newHandle();
    rec.editText.clear();
    rec.selStart = rec.selEnd = 0;
    rec.firstVisibleLine = 0;
    const int n = rec.buttonCount();
    for (int i = 0; i < n; ++i) {
        rec.buttons[i] = newHandle();
        rec.buttonRects[i] = Rect{};
    }
    // Needs both windowRect and hedit set above: the layout is derived from the first and skipped
    // when the second is 0.
    LayoutTextWin(rec);
}

void ShowTextWin(TextWinRec& rec) {
    if (rec.hwnd == 0) witextw(rec);
    // shown is set on the first showing and cleared by closeTextWin, so repeated calls in between
    // leave visible as it is.
    if (rec.shown == 0) {
        rec.visible = true;
        rec.shown = 1;
    }
}

void AppendTextWin(TextWinRec& rec, std::string_view text) {
    // A limit of 0 means the text may grow without cutting. keepAll overrides cutWhenFull.
    const int limit = (rec.cutWhenFull != 0 && rec.keepAll == 0) ? rec.maxText : 0;
    ShowTextWin(rec);
    AppendEditText(&rec, text, limit);
}

void SetTextWinTitle(TextWinRec& rec, const char* name, const char* title) {
    if (name != nullptr) rec.name = name;
    if (title != nullptr) rec.title = title;
}

void SetTextWinKeepAll(TextWinRec& rec, int value) { rec.keepAll = value; }

void SetTextWinCut(TextWinRec& rec) {
    if (rec.hedit != 0) rec.cutWhenFull = 1;
}

void LayoutTextWin(TextWinRec& rec) {
    if (rec.hedit == 0) return;
    const Rect client = clientRect(rec);
    const int n = rec.buttonCount();
    int editBottom = client.bottom;
    bool placeRow = false;
    int ch = 0, cw = 0, bh = 0;
    if (n > 0) {
        cw = buttonCell().width;
        ch = buttonCell().height;
        bh = ch + 8;
        const int inner = client.bottom - 8;
        // Whole text rows left above the button row. With bh = 24, a client height of 96 gives (88
        // - 24) / 16 = 4 and the buttons are placed; a height of 95 gives 3, and the edit area
        // takes the full height instead.
        const int lines = (inner - client.top - bh) / ch;
        if (lines > 3) {
            editBottom = inner - bh;
            placeRow = true;
        }
    }
    rec.editRect = Rect{client.left, client.top, client.right, editBottom};
    if (!placeRow) return;
    int x = client.left + kGap;
    const int y = editBottom + kGap;
    for (int i = 0; i < n; ++i) {
        // Width follows the label length, its padding blanks included: " Clear " has 7 characters,
        // so 7 * 7 + 10 = 59 pixels, from x = 4 to 63, and the next button starts at 67.
        const int width = static_cast<int>(rec.labels[i].size()) * cw + 10;
        rec.buttonRects[i] = Rect{x, y, x + width, y + bh};
        x += width + kGap;
    }
}

void ArrangeTextWins() {
    const Rect desk = DesktopRect();
    int i = 0;
    for (TextWinRec* rec : WINLAYER.registered) {
        if (rec->hwnd == 0) break;
        const CharCell cell = editCell();
        const int w = kScrollBar + rec->cols * cell.width;
        const int h = kScrollBar + rec->rows * cell.height;
        // The window rectangle around a client area of w x h (no menu).
        const Rect adjusted{-kFrameX, -kCaptionY, w + kFrameX, h + kFrameY};
        // Windows stack upward from the bottom of the desktop. For a first window of 80 x 8
        // characters, h = 17 + 8 * 14 = 129 and adjusted.bottom = 133, so y = 768 - 133 = 635.
        const int y = desk.bottom - (i + 1) * adjusted.bottom;
        resizeTextWin(*rec, Rect{desk.left, y, desk.left + adjusted.right, y + adjusted.bottom});
        ++i;
    }
}

int VisibleEditLines(const TextWinRec& rec) {
    const int h = editCell().height;
    return h > 0 ? rec.editRect.height() / h : 0;
}

// Appends text and scrolls to its end. A limit above 0 makes room by dropping old lines; lengths
// are compared after line-end conversion, so added carriage returns count.
void AppendEditText(TextWinRec* rec, std::string_view text, int limit) {
    if (rec == nullptr || rec->hedit == 0) return;
    const std::string t = LfToCrLf(text);
    const std::size_t n = t.size();
    std::string& edit = rec->editText;
    const std::size_t cur = edit.size();
    std::size_t eff = 0;
    // eff equals n only when the new text alone reaches the limit; in that case it replaces the
    // old contents below.
    if (limit > 0) eff = static_cast<std::size_t>(limit) <= n ? n : static_cast<std::size_t>(limit);
    // An empty text never replaces what the window holds.
    if (cur < 1 || (limit > 0 && eff == n)) {
        edit = t;
    } else {
        // With limit 100, 90 characters held and 20 arriving, 110 exceeds the limit. The search
        // starts at 45, and a line feed found at 50 leaves the 39 characters after it, so 59
        // remain after the append.
        if (limit >= 1 && cur + n > static_cast<std::size_t>(limit)) {
            // Drop the older half, through the end of the line that crosses the middle.
            const std::size_t k = edit.find('\n', cur / 2);
            // No line feed in the newer half means there is no line start to keep from, so all the
            // old text goes.
            if (k == std::string::npos)
                edit.clear();
            else
                edit.erase(0, k + 1);
        }
        edit += t;
    }
    // Puts the caret at the end with nothing selected, so PrintSelectedText does nothing until a
    // selection is made.
    rec->selStart = rec->selEnd = edit.size();
    if (!rec->visible) rec->visible = true;
    const int lines = lineCount(edit);
    const int visible = VisibleEditLines(*rec);
    if (lines > visible) rec->firstVisibleLine = lines - visible;
}

void PrintText(const TextWinRec& rec, std::string_view text) {
    if (text.empty()) return;
    // The printer named by the profile: device, driver and port, all three needed.
    std::string_view rest = WINLAYER.printer;
    for (int part = 0; part < 3; ++part) {
        const std::size_t comma = part < 2 ? rest.find(',') : std::string_view::npos;
        // The first two fields must be non-empty and end in a comma, and the third must be
        // non-empty: "A,B,C" passes, "A,B" fails at its second field.
        if (rest.substr(0, comma).empty() || (part < 2 && comma == std::string_view::npos)) return;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }

    PrintedDocument doc;
    doc.name = rec.name.empty() ? "Hardcopy" : rec.name;
    std::vector<std::string> page;
    std::size_t p = 0;
    for (;;) {
        const std::size_t cr = text.find('\r', p);
        page.emplace_back(text.substr(p, cr == std::string_view::npos ? std::string_view::npos : cr - p));
        if (static_cast<int>(page.size()) == kPrinterLinesPerPage) {
            doc.pages.push_back(std::move(page));
            // Moving from the vector leaves its contents unspecified, so it is cleared before the
            // next page fills it.
            page.clear();
        }
        if (cr == std::string_view::npos) break;
        // Steps over the carriage return and the line feed after it. Text ending in that pair
        // yields one more, empty line.
        p = cr + 2;
        // Reached when the text ends in a bare carriage return, as when a selection stops between
        // the two characters of a line end; find and substr must not go on from there.
        if (p > text.size()) break;
    }
    if (!page.empty()) doc.pages.push_back(std::move(page));
    WINLAYER.printed.push_back(std::move(doc));
}

void ClearTextWin(TextWinRec& rec) {
    rec.editText.clear();
    rec.selStart = rec.selEnd = 0;
    rec.firstVisibleLine = 0;
}

void StopTextWin(TextWinRec& rec) {
    // Only the print window raises the flag, which callers read through printStopFlag(). The text
    // already held stays.
    if (&rec == WINLAYER.printWin) WINLAYER.printStop = true;
}

void PrintAllText(TextWinRec& rec) {
    if (!rec.editText.empty()) PrintText(rec, rec.editText);
}

void PrintSelectedText(TextWinRec& rec) {
    // The selection runs from selStart up to but not including selEnd. An end past the text is
    // clipped by substr; a start at or past the end prints nothing.
    if (rec.selEnd <= rec.selStart || rec.selStart >= rec.editText.size()) return;
    PrintText(rec, std::string_view(rec.editText).substr(rec.selStart, rec.selEnd - rec.selStart));
}

TextWinRec* FindTextWin(int hwnd) {
    // Closed windows stay registered with handle 0, so looking up 0 would otherwise return one of
    // them.
    if (hwnd == 0) return nullptr;
    for (TextWinRec* rec : WINLAYER.registered)
        if (rec->hwnd == hwnd) return rec;
    return nullptr;
}

void pressButton(TextWinRec& rec, int button) {
    // Commands reach only registered windows.
    if (FindTextWin(rec.hwnd) != &rec) return;
    // Slots without a button hold handle 0, as do all slots after closeTextWin.
    if (button < 0 || button >= kMaxButtons || rec.buttons[button] == 0) return;
    if (rec.callbacks[button] != nullptr) rec.callbacks[button](rec);
}

// Drops handles and text but keeps the record, its labels and its callbacks, so pointers such as
// msgWin stay valid and witextw can open the window again.
void closeTextWin(TextWinRec& rec) {
    if (rec.hwnd == 0) return;
    // Kept for witextw, which restores the window to this rectangle.
    rec.saved = rec.windowRect;
    rec.hwnd = rec.hedit = rec.htooltip = 0;
    rec.buttons.fill(0);
    rec.shown = 0;
    rec.visible = false;
    rec.editText.clear();
    rec.selStart = rec.selEnd = 0;
}

void resizeTextWin(TextWinRec& rec, const Rect& windowRect) {
    if (rec.hwnd == 0) return;
    rec.windowRect = windowRect;
    LayoutTextWin(rec);
}

}  // namespace win

// Writes the message to standard error with a caption chosen by kind: 102 with "disk full  " gives
// "Error: disk full". Other kinds print the text without a caption.
void ShowMsgBox(int kind, std::string_view text) {
    const char* caption = "";
    switch (kind) {
        case 100: caption = "Information"; break;
        case 101: caption = "Warning"; break;
        case 102: caption = "Error"; break;
        case 110: caption = "Help"; break;
        default: break;
    }
    const std::string_view body = win::trimWhite(text);
    std::string line;
    if (*caption != '\0') {
        line = caption;
        line += ": ";
    }
    line.append(body);
    line.push_back('\n');
    // Pushes out buffered standard output first, so that earlier output comes before the message
    // when both streams go to the same place.
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// Reports whether a message window was ever made; closeTextWin does not reset it, since
// MsgWindowLine can reopen the window.
void HasMsgWindow(int& flag) { flag = win::msgWindow() != nullptr ? 1 : 0; }

void MsgWindowText(std::string_view text) {
    std::string line(win::trimWhite(text));
    // Ending the line here means MsgWindowLine adds no second line feed and LfToCrLf leaves the
    // pair alone.
    line += "\r\n";
    win::MsgWindowLine(line);
}

}  // namespace osk
