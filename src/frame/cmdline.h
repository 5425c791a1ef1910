// Command line and argument file: the 34 known arguments, the argument store of at
// most 100 entries, and the queries any layer makes of it.  Messages of the parser go
// to the standard output ("Cmd.Line: ..."), never to the listing or the message log.
//
// A value or name "none" is std::nullopt; an empty text is a given, empty value.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/textconv.h"

namespace osk {

constexpr int kKnownArgCount = 34;
constexpr int kMaxArgs = 100;
constexpr int kArgNoMemory = -99;

enum class ArgType { Switch, KeywordList, File, Text, Integer, Real };

struct KnownArg {
    std::string_view name;
    bool negationAllowed;
    ArgType type;
    std::span<const std::string_view> allowed;  // keyword lists only
};

// The table of known arguments, in its fixed order (index from 0).
std::span<const KnownArg> KnownArgs();

// Joins operating-system argument words into a command text: one blank between
// words; a word holding a blank is quoted ("/NAME=value" quotes its value).
std::string commandTextFromWords(std::span<const std::string_view> words);

// Stores EXECUTABLE := texts[0], parses the other texts, then reads the argument file
// when a program name is given.  Result: the error count.
int ParseArgs(std::optional<std::string_view> programName, int n, std::span<const std::string_view> texts);
// Joins the texts (a blank first, each followed by a blank) and parses them; prints
// the error summary.  Result: the error count.
int ParseArgWords(int n, std::span<const std::string_view> texts);
// Takes one text apart into arguments; result: the number of errors, -1 for a
// missing or blank text.
int ParseArgText(std::optional<std::string_view> text);
// Reads the file named by ARGFILE: only the lines under a section [program] or
// [TRELM]; a name already stored is not replaced.  -1 when there is no file.
int ReadArgFile(std::optional<std::string_view> programName);

// Stores one argument by name (known names checked, others stored as typed).
int PutArg(std::optional<std::string_view> value, std::optional<std::string_view> name);
// Checks and stores a known argument (row from 0).  0, or -1 after a message.
int SetKnownArg(int row, int negated, std::optional<std::string_view> value);
// Enters or replaces an entry; its position (from 0), -2 when the store is full.
int StoreArg(std::string_view name, std::optional<std::string_view> value);
// Enters a name without a value.
void SetIntArg(std::string_view name);
// Row of a known name (may be abbreviated, /NO forms included): row from 0 and
// negated flag; -2 unknown, -1 ambiguous.
int FindKnownArg(std::string_view name, int& negated);

// 1 when the name (may be abbreviated) finds exactly one stored argument, else 0.
int IsArgGiven(std::optional<std::string_view> name);
// The value of a stored argument.  status 0 found with a value, 1 not found or no
// value, 2 ambiguous.
std::optional<std::string> GetArgValue(std::optional<std::string_view> name, int& status);
// The value into a fixed-length text, blank-padded; status as GetArgValue, -4 when the
// value had to be cut.
void ARGVAL(std::string_view name, TextOut value, int& status);
// -1 when RUN-MODE is BATCH (whole word, case ignored), else 0; kept after the first call.
int BATMOD();

// -1 equal (case ignored), the known word's length when the given word abbreviates it
// (each hyphen-separated part may be abbreviated), 0 otherwise.
int KeyMatch(std::string_view known, std::string_view given);
// Position (from 0) of the one matching word (an exact match wins); -1 ambiguous;
// -2 none.
int KeyIndex(std::span<const std::string_view> words, int count, std::optional<std::string_view> given);
int KeyIndex(std::span<const std::string> words, int count, std::optional<std::string_view> given);

// 1 when the text is a number (D or E exponent), else 0.
int TextToReal(std::string_view text, double& value);
// 1 when the text is a whole number strictly between -2147483647 and 2147483647.
int TextToInt(std::string_view text, int& value);

// The reporting level: 0 NONE, 1 ERROR (the start), 2 ALL, -1 silent.
int argReportLevel();

}  // namespace osk
