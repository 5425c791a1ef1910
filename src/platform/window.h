// The window layer as an in-memory model: a main window, text windows with an
// edit area and a row of buttons, printing of their text into a list of printed
// documents, and message boxes.  A message box writes "Caption: text" on the
// standard error and never waits; the message window's lines also go to the
// standard output.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace osk {

// ---------------------------------------------------------------- calls of the engineering layers

// Shows a message box of the kind (100 Information, 101 Warning, 102 Error,
// 110 Help, any other: no caption) with the text without its trailing white space.
void ShowMsgBox(int kind, std::string_view text);
// 1 when the message window exists, else 0.
void HasMsgWindow(int& flag);
// Appends the text, without its trailing white space, as one line of the message window.
void MsgWindowText(std::string_view text);

namespace win {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct TextWinRec;
using ButtonCallback = void (*)(TextWinRec&);

constexpr int kMaxTextWins = 10;
constexpr int kMaxButtons = 10;
constexpr int kEditId = 900;
constexpr int kFirstButtonId = 1000;

// One text window: the record of the layer plus the window's in-memory state.
struct TextWinRec {
    std::string name;      // "Message" or "Print"; the document name of a printout
    std::string title;     // window caption
    std::string iconName;  // "MSGWIN", "PRINTWIN"; empty = default icon
    int owner = 0;         // main window handle
    int hwnd = 0;          // 0 while the window does not exist
    int hedit = 0;
    int editId = kEditId;
    int htooltip = 0;
    std::array<int, kMaxButtons + 1> buttons{};
    std::array<std::string, kMaxButtons + 1> labels;
    std::array<std::string, kMaxButtons + 1> tooltips;
    std::array<int, kMaxButtons + 1> buttonIds{};
    std::array<ButtonCallback, kMaxButtons + 1> callbacks{};
    int maxText = 10000;
    short rows = 24;
    short cols = 80;
    int keepAll = 0;
    int cutWhenFull = 0;
    int shown = 0;
    Rect saved{10, 10, 10, 10};

    // State of the window while it exists.
    Rect windowRect;
    bool visible = false;
    Rect editRect;
    std::array<Rect, kMaxButtons + 1> buttonRects{};
    std::string editText;          // lines end in CR LF
    std::size_t selStart = 0;      // selection [selStart, selEnd)
    std::size_t selEnd = 0;
    int firstVisibleLine = 0;

    int buttonCount() const;
};

struct MainWindow {
    int hwnd = 0;
    std::string title;
    Rect rect;
    bool minimised = false;
    bool visible = false;
};

// One page of a printout is a list of lines.
struct PrintedDocument {
    std::string name;
    std::vector<std::vector<std::string>> pages;
};

// ---------------------------------------------------------------- the layer

constexpr int kMsgWinLimit = 30000;

// Creates and shows the main window; returns its handle, 0 when there is none.
int Zudadar(std::string_view programName, int batch);
const MainWindow& mainWindow();

void MsgWindowLine(std::string_view text);
void OpenMsgWin(std::string_view titleStem, int owner);
void OpenPrintWin(std::string_view titleStem, int owner);
TextWinRec* msgWindow();    // the message window's record, nullptr before it is made
TextWinRec* printWindow();  // the print window's record
bool printStopFlag();

TextWinRec& NewTextWin();
void AddPendingButton(std::string_view label, std::string_view tooltip, ButtonCallback callback);
TextWinRec& CreateTextWin(int owner, std::string_view name, std::string_view title, std::string_view iconName,
                          int cols, int rows, int maxText);
void witextw(TextWinRec& rec);
void ShowTextWin(TextWinRec& rec);
void AppendTextWin(TextWinRec& rec, std::string_view text);
void SetTextWinTitle(TextWinRec& rec, const char* name, const char* title);
void SetTextWinKeepAll(TextWinRec& rec, int value);
void SetTextWinCut(TextWinRec& rec);
void ArrangeTextWins();
void LayoutTextWin(TextWinRec& rec);
void AppendEditText(TextWinRec* rec, std::string_view text, int limit);
void PrintText(const TextWinRec& rec, std::string_view text);
void ClearTextWin(TextWinRec& rec);
void StopTextWin(TextWinRec& rec);
void PrintAllText(TextWinRec& rec);
void PrintSelectedText(TextWinRec& rec);
TextWinRec* FindTextWin(int hwnd);
int registeredTextWins();

// What the user does to a text window: press a button (from 0), close it, resize it.
void pressButton(TextWinRec& rec, int button);
void closeTextWin(TextWinRec& rec);
void resizeTextWin(TextWinRec& rec, const Rect& windowRect);

// Desktop, font cells and the printer of the model.
Rect DesktopRect();
struct CharCell {
    int width = 0, height = 0;
};
CharCell buttonCell();
CharCell editCell();
std::string LfToCrLf(std::string_view text);
int VisibleEditLines(const TextWinRec& rec);
// The default printer as the profile gives it ("device,driver,port"); ",,," = none.
void setDefaultPrinter(std::string_view device);
constexpr int kPrinterLinesPerPage = 60;
const std::vector<PrintedDocument>& printedDocuments();

}  // namespace win
}  // namespace osk
