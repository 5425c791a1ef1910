/*
 * Turns command-line words and argument-file lines into one store of named values, which the rest
 * of the program queries by name or abbreviation. ParseArgs takes the words first and the file
 * second; both go through ParseArgText, which cuts the text into arguments and gives each to
 * PutArg. That looks the name up in a table of known arguments, checks the value against its type
 * and stores it as text. A step that fails leaves a message in the shared store, and the parsing
 * loop prints and counts it. While the file is read, values already stored win.
 */
#include "frame/cmdline.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common.h"

namespace osk {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kHeader[] = {"NONE", "SHORT"};
constexpr std::string_view kStatus[] = {"OLD", "NEW", "UNKNOWN"};
constexpr std::string_view kInterface[] = {"LINE", "WINDOWS", "PICK", "COMMAND"};
constexpr std::string_view kDisplayDevice[] = {
    "3279",      "APOLLO",      "CDC-721",         "DUMMY",         "EGA",           "SVGA-600x800",
    "SVGA-1024x768", "TDV-2200", "TPAZ-MONO",      "TPAZ-COLOUR",   "TX4014-15-16-54", "TX4105",
    "TX4107-09-13-15", "VT125",  "VT240",          "VT340",         "VGA",           "WESTWARD-3219",
    "WESTWARD-3220", "X-WINDOW"};
constexpr std::string_view kOnOff[] = {"ON", "OFF"};
constexpr std::string_view kPlotColour[] = {"ON", "OFF", "GREYSCALE"};
constexpr std::string_view kPlotFormat[] = {"CGM-BINARY", "HPGL-2",        "HPGL-7470",     "HPGL-7550",
                                            "LN03-PLUS",  "POSTSCRIPT",    "TRELM-NEUTRAL", "WINDOWS-PRINTER"};
constexpr std::string_view kPageSize[] = {"A0", "A1", "A2", "A3", "A4", "A5"};
constexpr std::string_view kOrientation[] = {"PORTRAIT", "LANDSCAPE"};
// The position of each word is the report level it sets, so the order matters: NONE gives 0, ERROR
// gives 1 and ALL gives 2.
constexpr std::string_view kArgInfo[] = {"NONE", "ERROR", "ALL"};
constexpr std::string_view kFormfeed[] = {"ASCII", "FORTRAN"};

using T = ArgType;
// Each row holds the name, whether NO may stand before it, the type of value and the words to
// choose from. The first word of a list has a second use: it is what a negated argument stores, so
// /NOHEADER stores NONE. Keep a neutral word first in the list of any row that allows negation.
const KnownArg kKnown[kKnownArgCount] = {
    {"EXECUTABLE", false, T::File, {}},
    {"HEADER", true, T::KeywordList, kHeader},
    {"PREFIX", false, T::File, {}},
    {"NAME", false, T::File, {}},
    {"STATUS", false, T::KeywordList, kStatus},
    {"ARGFILE", true, T::File, {}},
    {"INTERFACE", false, T::KeywordList, kInterface},
    {"COMPANY-NAME", true, T::Text, {}},
    {"DISPLAY-DEVICE", false, T::KeywordList, kDisplayDevice},
    {"DISPLAY-COLOUR", false, T::KeywordList, kOnOff},
    {"PLOT-COLOUR", false, T::KeywordList, kPlotColour},
    {"PLOT-FORMAT", false, T::KeywordList, kPlotFormat},
    {"PLOT-PAGE-SIZE", false, T::KeywordList, kPageSize},
    {"PLOT-ORIENTATION", false, T::KeywordList, kOrientation},
    {"READ-SUPERELEMENT", true, T::Integer, {}},
    {"WRITE-SUPERELEMENT", true, T::Integer, {}},
    {"COMMAND-FILE", true, T::File, {}},
    {"FORCED-EXIT", true, T::Switch, {}},
    {"MENUFILE", true, T::File, {}},
    {"HELPFILE", true, T::File, {}},
    {"ARGINFO", true, T::KeywordList, kArgInfo},
    {"STRUCTURE-TYPE", false, T::Text, {}},
    {"EYEDIR-X", false, T::Real, {}},
    {"EYEDIR-Y", false, T::Real, {}},
    {"EYEDIR-Z", false, T::Real, {}},
    {"PROGRAM", true, T::Text, {}},
    {"VERSION", true, T::Text, {}},
    {"MODE", true, T::Text, {}},
    {"PARENT-NETADDR", false, T::Integer, {}},
    {"PARENT-NODE", false, T::Text, {}},
    {"NETDEBUG", true, T::Switch, {}},
    {"WINDOW-SIZE", false, T::Integer, {}},
    {"PRINT-FORMFEED", false, T::KeywordList, kFormfeed},
    {"INPUT-FILE", true, T::File, {}},
};
// Must stay equal to the position of ARGINFO in the table, counted from 0. SetKnownArg compares
// row numbers with it to decide when the report level changes, so a row inserted before ARGINFO
// means raising it.
constexpr int kArgInfoRow = 20;

// The 34 names followed by "NO" + name of each row that may be negated.
struct NameList {
    // Entries below kKnownArgCount are the plain names in table order, and those from there on are
    // the negated forms. FindKnownArg tells the two apart by index alone. HEADER is row 1 and the
    // first row that allows negation, so NOHEADER sits at index 34 and rows[34] is 1.
    std::vector<std::string> names;
    std::vector<int> rows;  // row of each name
    std::vector<std::string> known;  // the 34 names alone
    NameList() {
        for (int r = 0; r < kKnownArgCount; ++r) {
            names.emplace_back(kKnown[r].name);
            known.emplace_back(kKnown[r].name);
            rows.push_back(r);
        }
        for (int r = 0; r < kKnownArgCount; ++r) {
            if (!kKnown[r].negationAllowed) continue;
            names.push_back("NO" + std::string(kKnown[r].name));
            rows.push_back(r);
        }
    }
};
// Builds the list on the first call and keeps it, so the table is expanded once however many names
// are looked up.
const NameList& nameList() {
    static const NameList list;
    return list;
}

// State shared by parsing and queries. Entry i of names belongs to entry i of values, so the two
// vectors must grow together. A name can be present with no value, which queries report
// differently from a name that is absent only through IsArgGiven.
struct ArgStoreState {
    std::vector<std::string> names;                  // as stored
    std::vector<std::optional<std::string>> values;  // none = no value
    // Counts words that are not arguments of the slash form. It is not reset between calls of
    // ParseArgText, so numbering continues from the command line into the argument file.
    int positional = 0;
    // 0 prints nothing, 1 prints messages, 2 also echoes stored values and the opening of the
    // argument file. It is -1 after an ARGINFO value outside the list, which is as silent as 0.
    int level = 1;
    // Set by ReadArgFile while it parses; StoreArg then refuses to replace a name that is already
    // there.
    bool readingFile = false;
    std::string message;  // left by a step, issued by the parser
    // BATMOD keeps its first answer here, so a RUN-MODE stored after that first call no longer
    // changes the result.
    bool batmodKnown = false;
    int batmod = 0;
};
ArgStoreState ArgStore;
// Stands after ArgStore because objects in one source file are initialised in order of definition;
// the store is thus constructed before it is registered.
const bool argStoreRegistered = registerBlock(ArgStore);

// The cast is needed because the C character functions are undefined for negative values, which a
// plain char above 127 can have.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && detail::sameIgnoringCase(s.substr(0, prefix.size()), prefix);
}

// There is room for one message only: a second call before issue replaces the first.
void leave(std::string message) { ArgStore.message = std::move(message); }

void print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Prints the message left by a step (at level 1 or more); true when there was one.
bool issue() {
    if (ArgStore.message.empty()) return false;
    if (ArgStore.level >= 1) print("Cmd.Line: " + ArgStore.message);
    ArgStore.message.clear();
    return true;
}

// Compares whole names without regard to case and knows no abbreviations, so storing under a short
// name cannot overwrite a longer one. Queries use KeyIndex instead, which does accept
// abbreviations.
int findStored(std::string_view name) {
    for (std::size_t i = 0; i < ArgStore.names.size(); ++i)
        if (detail::sameIgnoringCase(ArgStore.names[i], name)) return static_cast<int>(i);
    return -1;
}

// Gives the index of the matching word, -1 when the match is ambiguous and -2 when there is none
// or nothing to search. One exact match beats any number of abbreviations, so a name that is also
// the start of a longer one can still be reached. Two exact matches, or two abbreviations without
// an exact one, are ambiguous.
template <class Word>
int keyIndexOf(std::span<const Word> words, int count, std::optional<std::string_view> given) {
    if (!given || count < 1) return -2;
    // Keeps a caller's count from running past the end of the span.
    count = std::min(count, static_cast<int>(words.size()));
    int exact = -1, abbreviation = -1, matches = 0;
    for (int i = 0; i < count; ++i) {
        int m = KeyMatch(words[i], *given);
        if (m == -1) {
            if (exact >= 0) return -1;
            exact = i;
        } else if (m > 0) {
            ++matches;
            if (exact < 0) abbreviation = i;
        }
    }
    if (exact >= 0) return exact;
    if (matches == 1) return abbreviation;
    return matches >= 2 ? -1 : -2;
}

}  // namespace

std::span<const KnownArg> KnownArgs() { return kKnown; }

int argReportLevel() { return ArgStore.level; }

// ---------------------------------------------------------------- matching

int KeyMatch(std::string_view known, std::string_view given) {
    if (given.empty()) return 0;
    if (detail::sameIgnoringCase(known, given)) return -1;
    return detail::abbreviates(known, given, true) ? static_cast<int>(known.size()) : 0;
}

int KeyIndex(std::span<const std::string_view> words, int count, std::optional<std::string_view> given) {
    return keyIndexOf(words, count, given);
}

int KeyIndex(std::span<const std::string> words, int count, std::optional<std::string_view> given) {
    return keyIndexOf(words, count, given);
}

// ---------------------------------------------------------------- numbers

int TextToReal(std::string_view text, double& value) {
    if (text.empty() || std::strchr("0123456789.+-", text[0]) == nullptr) return 0;
    std::string s(text);
    std::size_t end = s.size();
    while (end > 0 && isSpace(s[end - 1])) --end;
    s.resize(end);
    // Fortran writes double-precision exponents with D, which from_chars does not know. 1.5D3
    // becomes 1.5e3 and gives 1500.
    for (char& c : s)
        if (c == 'd' || c == 'D') c = 'e';
    const char* first = s.data();
    // from_chars accepts a minus but no plus, so the plus is stepped over. The check after it
    // refuses +-5, which would otherwise be read as -5. For a lone plus it reads the string's
    // closing null, and from_chars then fails.
    if (*first == '+') {
        ++first;
        if (*first == '+' || *first == '-') return 0;
    }
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || ptr != s.data() + s.size()) return 0;
    // Written as a negated comparison so that a NaN, for which every ordering is false, is refused
    // together with infinity, for instance from -nan or -inf.
    if (!(std::fabs(v) < DBL_MAX)) return 0;
    value = v;
    return 1;
}

int TextToInt(std::string_view text, int& value) {
    double v = 0.0;
    if (!TextToReal(text, v)) return 0;
    // Accepts any spelling of a whole number, so 1e3 gives 1000 while 2.5 is refused. The range
    // test must come before the cast, which is undefined for a double that does not fit. Both
    // limits are excluded: the largest value accepted is 2147483646.
    if (v != std::trunc(v) || !(v > -2147483647.0 && v < 2147483647.0)) return 0;
    value = static_cast<int>(v);
    return 1;
}

// ---------------------------------------------------------------- the store

int StoreArg(std::string_view name, std::optional<std::string_view> value) {
    int i = findStored(name);
    if (i < 0) {
        if (static_cast<int>(ArgStore.names.size()) >= kMaxArgs) {
            leave("Too many command line arguments. Max " + std::to_string(kMaxArgs) + " allowed.\n");
            return -2;
        }
        ArgStore.names.emplace_back(name);
        ArgStore.values.emplace_back();
        i = static_cast<int>(ArgStore.names.size()) - 1;
    } else if (ArgStore.readingFile) {
        return 0;  // an earlier value wins over the argument file
    }
    // Copies the text, since the views passed in point into buffers of the parser that do not
    // outlive the call.
    ArgStore.values[i] = value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
    if (ArgStore.level == 2) {
        print("     /" + ArgStore.names[i] + " = ");
        print(ArgStore.values[i] ? *ArgStore.values[i] + "\n" : std::string("(Not specified)\n"));
    }
    return i;
}

// Stores the name with no value, dropping any value it had unless an argument file is being read.
// IsArgGiven then answers 1 while GetArgValue gives status 1.
void SetIntArg(std::string_view name) { StoreArg(name, std::nullopt); }

// Returns the table row, -1 for an ambiguous name or -2 for an unknown one, and sets negated to 1
// for a NO form. NOSTATUS is not in the list, as STATUS may not be negated; the second search
// strips NO and finds row 4, so that SetKnownArg can name the reason for refusing it.
int FindKnownArg(std::string_view name, int& negated) {
    const NameList& list = nameList();
    negated = 0;
    int k = KeyIndex(std::span<const std::string>(list.names), static_cast<int>(list.names.size()), name);
    if (k >= 0) {
        negated = k >= kKnownArgCount ? 1 : 0;
        return list.rows[k];
    }
    if (k == -1) return -1;
    // "NO" before a name whose negation is not allowed: found, so that it is refused.
    if (name.size() > 2 && startsWithIgnoringCase(name, "NO")) {
        int r = KeyIndex(std::span<const std::string>(list.known), kKnownArgCount, name.substr(2));
        if (r >= 0) {
            negated = 1;
            return r;
        }
    }
    return -2;
}

// Checks the value against the row's type before anything is stored, so a refused argument leaves
// the store as it was. Returns 0 when done and -1 when refused.
int SetKnownArg(int row, int negated, std::optional<std::string_view> value) {
    if (row < 0 || row >= kKnownArgCount) {
        leave("SetKnownArg called with illegal index: " + std::to_string(row) + "\n");
        return -1;
    }
    const KnownArg& arg = kKnown[row];
    const std::string name(arg.name);
    if (negated && !arg.negationAllowed) {
        leave("Negation (/NO" + name + ") of /" + name + " is not allowed.\n");
        return -1;
    }
    std::optional<std::string_view> stored;
    switch (arg.type) {
        case ArgType::Switch:
            stored = negated ? "OFF"sv : "ON"sv;
            break;
        case ArgType::KeywordList:
            if (negated) {
                stored = arg.allowed.front();
                break;
            }
            if (!value) {
                leave("/" + name + " must have a value.\n");
                return -1;
            } else {
                int k = KeyIndex(arg.allowed, static_cast<int>(arg.allowed.size()), value);
                if (k == -1) return -1;
                // Stores the list's own spelling, so short becomes SHORT and later code can
                // compare exactly. A value that matches no word is kept as given, not refused.
                stored = k >= 0 ? arg.allowed[k] : *value;
            }
            break;
        case ArgType::File:
        case ArgType::Text:
            if (!negated) stored = value;
            break;
        case ArgType::Integer:
        case ArgType::Real: {
            if (negated) break;
            const bool isInt = arg.type == ArgType::Integer;
            const std::string kind = isInt ? "an integer" : "a numerical";
            if (!value) {
                leave("/" + name + " must have " + kind + " value.\n");
                return -1;
            }
            int i = 0;
            double d = 0.0;
            if (isInt ? !TextToInt(*value, i) : !TextToReal(*value, d)) {
                leave("/" + name + "(=" + std::string(*value) + ") must have " + kind + " value.\n");
                return -1;
            }
            // The number was parsed only to check it. The store keeps the original text, and
            // readers convert it again.
            stored = value;
            break;
        }
    }
    int position = StoreArg(arg.name, stored);
    if (position < 0) return -1;
    if (row == kArgInfoRow) {
        // The store's value: an argument-file line leaves an earlier ARGINFO as it was.
        const auto& v = ArgStore.values[findStored(arg.name)];
        // The new level applies from the next argument on: StoreArg has already run under the old
        // one, so an ARGINFO=ALL that raises the level from 1 is not itself echoed.
        ArgStore.level = -1;
        for (int k = 0; k < 3; ++k)
            if (v && *v == kArgInfo[k]) ArgStore.level = k;
    }
    return 0;
}

// Known names go through the checks of SetKnownArg under their full table name. An ambiguous name
// is dropped with a message, and an unknown one is stored unchecked as written, which is how
// RUN-MODE and the numbered ARG names get into the store. A missing name does nothing and counts
// as success.
int PutArg(std::optional<std::string_view> value, std::optional<std::string_view> name) {
    if (!name) return 0;
    int negated = 0;
    int row = FindKnownArg(*name, negated);
    if (row >= 0) return SetKnownArg(row, negated, value);
    if (row == -1) {
        leave("Ambiguous match: /" + std::string(*name) + " has been ignored.\n");
        return -1;
    }
    int position = StoreArg(*name, value);
    return position < 0 ? position : 0;
}

// ---------------------------------------------------------------- queries

int IsArgGiven(std::optional<std::string_view> name) {
    if (!name || ArgStore.names.empty()) return 0;
    int k = KeyIndex(std::span<const std::string>(ArgStore.names), static_cast<int>(ArgStore.names.size()), name);
    return k >= 0 ? 1 : 0;
}

// Status 0 comes with a value, 1 means the name is absent or has no value, and 2 means it is
// ambiguous. The result is a copy, so later changes to the store do not touch it.
std::optional<std::string> GetArgValue(std::optional<std::string_view> name, int& status) {
    int k = KeyIndex(std::span<const std::string>(ArgStore.names), static_cast<int>(ArgStore.names.size()), name);
    if (k == -1) {
        status = 2;
        return std::nullopt;
    }
    if (k < 0 || !ArgStore.values[k]) {
        status = 1;
        return std::nullopt;
    }
    status = 0;
    return ArgStore.values[k];
}

void ARGVAL(std::string_view name, TextOut value, int& status) {
    // Trailing blanks are cut from the name because a padded name would not match. The result is
    // blanked before the value goes in, so it is all blanks when there is none.
    std::optional<std::string> v = GetArgValue(trimRight(name), status);
    value.fill(' ');
    if (v && value.assign(*v)) status = -4;
}

int BATMOD() {
    if (!ArgStore.batmodKnown) {
        int status = 0;
        std::optional<std::string> v = GetArgValue("RUN-MODE", status);
        std::string mode = v ? v->substr(0, 10) : std::string();
        for (char& c : mode) c = upper(c);
        ArgStore.batmod = blankPaddedEqual(mode, "BATCH") && v ? -1 : 0;
        ArgStore.batmodKnown = true;
    }
    return ArgStore.batmod;
}

// ---------------------------------------------------------------- parsing

int ParseArgText(std::optional<std::string_view> text) {
    if (!text || std::all_of(text->begin(), text->end(), isSpace)) return -1;
    const std::string_view s = *text;
    const std::size_t n = s.size();
    int errors = 0;
    std::size_t i = 0;
    auto wordEnd = [&](std::size_t from) {
        while (from < n && !isSpace(s[from])) ++from;
        return from;
    };
    auto skipSpace = [&] {
        while (i < n && isSpace(s[i])) ++i;
    };
    while (true) {
        skipSpace();
        if (i >= n) break;
        // Any word starting with -L in either case comes here: -LINEAR is answered with a message
        // about -LINE and -Lx with one about -L. Words with another letter after the dash fall
        // through to the positional branch.
        if (s[i] == '-' && i + 1 < n && upper(s[i + 1]) == 'L') {
            // -L or -LINE alone: interface LINE.
            std::size_t end = wordEnd(i);
            std::string_view word = s.substr(i, end - i);
            if (detail::sameIgnoringCase(word, "-LINE") || detail::sameIgnoringCase(word, "-L"))
                PutArg("LINE"sv, "INTERFACE"sv);
            else
                leave(std::string(word.substr(0, startsWithIgnoringCase(word, "-LINE") ? 5 : 2)) +
                      " must stand by itself.\n");
            i = end;
        } else if (s[i] == '/') {
            // "/" starts an argument only here, at the start of a word; inside the
            // name or the value it is an ordinary character.
            ++i;
            std::size_t start = i;
            while (i < n && !isSpace(s[i]) && s[i] != '=') ++i;
            std::string_view name = s.substr(start, i - start);
            if (name.empty()) {
                leave("Missing command line argument after / \n");
                if (issue()) ++errors;
                continue;
            }
            // Allows space before the equals sign, and a second skip allows it after, so /NAME = x
            // reads the same as /NAME=x.
            skipSpace();
            std::optional<std::string_view> value;
            if (i < n && s[i] == '=') {
                ++i;
                const std::size_t afterEquals = i;
                skipSpace();
                if (i < n && (s[i] == '\'' || s[i] == '"')) {
                    std::size_t close = s.find(s[i], i + 1);
                    // A quote that is never closed takes the rest of the text as its value. The
                    // minimum below then keeps the position from passing the end.
                    if (close == std::string_view::npos) close = n;
                    value = s.substr(i + 1, close - i - 1);
                    i = std::min(close + 1, n);
                } else {
                    std::size_t start = i;
                    // A slash directly after the equals sign belongs to the value, as in
                    // /NAME=/tmp/x. After a space it starts a new argument, so in /NAME=
                    // /STATUS=NEW the second argument is not swallowed as the value of NAME.
                    const bool newWord = i > afterEquals && i < n && s[i] == '/';
                    if (!newWord) i = wordEnd(i);
                    if (i == start) {
                        leave("Missing value after /" + std::string(name) + "= \n");
                        if (issue()) ++errors;
                        break;
                    }
                    value = s.substr(start, i - start);
                }
            }
            PutArg(value, name);
        } else {
            std::size_t end = wordEnd(i);
            std::string_view word = s.substr(i, end - i);
            i = end;
            ++ArgStore.positional;
            // The first three such words are stored as ARG1 to ARG3; later ones are counted but
            // dropped without a message.
            if (ArgStore.positional <= 3) PutArg(word, "ARG" + std::to_string(ArgStore.positional));
        }
        if (issue()) ++errors;
    }
    return errors;
}

// Joins the words with spaces and parses them as one text, so an argument may be spread over
// several words, such as /NAME, = and x. It also means that a word holding spaces is split again
// unless its value is quoted.
int ParseArgWords(int n, std::span<const std::string_view> texts) {
    std::string joined = " ";
    for (int k = 0; k < n && k < static_cast<int>(texts.size()); ++k) {
        joined += texts[k];
        joined += ' ';
    }
    int errors = std::max(ParseArgText(joined), 0);
    if (errors > 0) {
        leave(errors == 1 ? std::string("1 error in parsing of command line arguments.\n")
                          : std::to_string(errors) + " errors in parsing of command line arguments.\n");
        issue();
    }
    return errors;
}

namespace {

// An argument-file line holds at most this many characters; the file is read no
// further than its first kArgFileLimit bytes.
constexpr std::size_t kArgLineLength = 255;
// 1048576 bytes, which bounds the work when the name leads to an endless source such as a device.
constexpr long kArgFileLimit = 1L << 20;

// Opens a file for reading without waiting for the writer of a named pipe.
std::FILE* openForReading(const std::string& name) {
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here. The flag is
    // taken off again right after, so that later reads wait for data normally.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "r");
    // On success the stream owns the descriptor and fclose releases it; only when fdopen fails
    // must it be closed by hand.
    if (!f) ::close(fd);
    return f;
}

}  // namespace

// Returns -1 when ARGFILE has no value or the file cannot be opened, else the number of errors.
// Only lines under a section headed TRELM or the program name are parsed; any other section line
// switches reading off until the next match.
int ReadArgFile(std::optional<std::string_view> programName) {
    int status = 0;
    std::optional<std::string> file = GetArgValue("ARGFILE"sv, status);
    if (!file) return -1;
    std::FILE* f = openForReading(*file);
    if (!f) {
        if (ArgStore.level == 2) print("Arg. file :  " + *file + " not found\n");
        return -1;
    }
    if (ArgStore.level == 2) print("Reading arg. file:  " + *file + " \n");
    ArgStore.readingFile = true;
    bool reading = false;  // lines before the first section line are never read
    int errors = 0;
    int lineNumber = 0;
    std::string buffer;
    bool tooLong = false;
    auto refuse = [&errors](std::string message) {
        leave(std::move(message));
        issue();
        ++errors;
    };
    auto takeLine = [&] {
        ++lineNumber;
        std::string_view line(buffer);
        // The line ends at the first null character, and carriage returns before the line end are
        // dropped, so files with CR LF endings read the same.
        line = line.substr(0, line.find('\0'));
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (tooLong || line.size() > kArgLineLength) {
            // Long lines in sections that are not being read are passed over without a message or
            // an error.
            if (reading)
                refuse("Line " + std::to_string(lineNumber) + " of the arg. file is longer than " +
                       std::to_string(kArgLineLength) + " characters: ignored.\n");
            return;
        }
        while (!line.empty() && isSpace(line.front())) line.remove_prefix(1);
        if (line.empty()) return;
        if (line.front() == '[') {
            std::string_view section = line.substr(1, line.find(']') - 1);
            reading = detail::sameIgnoringCase(section, "TRELM") ||
                      (programName && detail::sameIgnoringCase(section, *programName));
            return;
        }
        if (!reading) return;
        // The slash is optional in the file: HEADER=NONE is parsed as /HEADER=NONE.
        std::string text = line.front() == '/' ? std::string(line) : "/" + std::string(line);
        int e = ParseArgText(text);
        if (e > 0) {
            errors += e;
            // Adds the offending line after the specific message that ParseArgText has already
            // printed. The error itself was counted above and is not counted again.
            leave("Cannot interpret: " + std::string(line) + "\n");
            issue();
        }
    };
    long total = 0;
    for (int c; (c = std::getc(f)) != EOF;) {
        if (++total > kArgFileLimit) {
            refuse("Arg. file " + *file + " is not read beyond its first " + std::to_string(kArgFileLimit) +
                   " bytes.\n");
            // Throws away the partly read line, so that a cut-off argument is not parsed by the
            // call after the loop.
            buffer.clear();
            tooLong = false;
            break;
        }
        if (c == '\n') {
            takeLine();
            buffer.clear();
            // The buffer holds up to 256 characters: 255 plus a carriage return is still a valid
            // line once the return is stripped. A 257th character sets tooLong, and the rest of
            // the line is skipped without using memory.
            tooLong = false;
        } else if (buffer.size() <= kArgLineLength) {
            buffer += static_cast<char>(c);  // one more than a line holds: a CR may follow
        } else {
            tooLong = true;
        }
    }
    // Handles a last line that has no newline at its end.
    if (!buffer.empty() || tooLong) takeLine();
    std::fclose(f);
    ArgStore.readingFile = false;
    return errors;
}

int ParseArgs(std::optional<std::string_view> programName, int n, std::span<const std::string_view> texts) {
    n = std::min(n, static_cast<int>(texts.size()));
    if (n >= 1) {
        // The first word goes straight to the store, not through the parser, so a program path
        // such as /usr/bin/x is not taken for an argument.
        PutArg(texts[0], "EXECUTABLE"sv);
        issue();
    }
    int errors = ParseArgWords(n - 1, n >= 1 ? texts.subspan(1) : texts);
    // Must follow the command line: ARGFILE may be given there, and values already stored win over
    // those in the file. Without a program name no file is read.
    if (programName) errors += std::max(ReadArgFile(programName), 0);
    return errors;
}

// Builds one text for ParseArgText from separate words, quoting those that contain space and
// dropping empty ones.
std::string commandTextFromWords(std::span<const std::string_view> words) {
    std::string text;
    for (std::string_view w : words) {
        if (w.empty()) continue;
        if (!text.empty()) text += ' ';
        if (std::none_of(w.begin(), w.end(), isSpace)) {
            text += w;
            continue;
        }
        const char quote = w.find('"') == std::string_view::npos ? '"' : '\'';
        std::size_t eq = w.find('=');
        // For a slash argument only the part after the equals sign is quoted, because the parser
        // looks for quotes there: /NAME=my file becomes /NAME="my file". A space before the equals
        // sign means the word is quoted whole.
        if (w.front() == '/' && eq != std::string_view::npos && std::none_of(w.begin(), w.begin() + eq, isSpace)) {
            text += w.substr(0, eq + 1);
            w = w.substr(eq + 1);
        }
        text += quote;
        text += w;
        text += quote;
    }
    return text;
}

}  // namespace osk
