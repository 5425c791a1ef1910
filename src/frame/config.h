// Configuration file, ini home directory, settings store and named message buffer.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"
#include "frame/textconv.h"

namespace osk {

// A fixed-length text passed by reference (the same as TextOut).
using TextRef = TextOut;

// count texts of length characters each, stored one after another (an array of
// fixed-length texts passed by reference).
class TextList {
public:
    TextList(char* first, std::size_t count, std::size_t length) : p_(first), n_(count), len_(length) {}
    template <std::size_t N>
    TextList(FixedText<N>& one) : TextList(one.data(), 1, N) {}  // NOLINT
    template <std::size_t N>
    TextList(std::span<FixedText<N>> s) : TextList(s.empty() ? nullptr : s.data()->data(), s.size(), N) {  // NOLINT
        static_assert(sizeof(FixedText<N>) == N, "texts must lie one after another");
    }
    template <std::size_t N, std::size_t M>
    TextList(FArray<FixedText<N>, M>& a) : TextList(std::span<FixedText<N>>(a.data(), M)) {}  // NOLINT

    std::size_t count() const { return n_; }
    std::size_t length() const { return len_; }
    // Text i, 1-based.
    TextOut operator()(std::size_t i) const {
        OSK_CHECK_INDEX(i, n_);
        return TextOut(p_ + (i - 1) * len_, len_);
    }

private:
    char* p_;
    std::size_t n_;
    std::size_t len_;
};

constexpr int kConfigLineCapacity = 2000;
constexpr std::size_t kConfigLineLength = 70;
constexpr int kSettingCapacity = 100;
constexpr std::size_t kSettingLength = 90;
constexpr int kLogTableCapacity = 120;
constexpr std::size_t kLogTagLength = 8;
constexpr std::size_t kLogTextLength = 132;

// Configuration lines read at program start.
struct ConfigLines {
    FArray<FixedText<kConfigLineLength>, kConfigLineCapacity> LINE;
    int NLINE = 0;
};
OSK_BLOCK(ConfigLines, CFGLIN);

// Settings store: keys and values, in the order first put.
struct SettingsStore {
    FArray<FixedText<kSettingLength>, kSettingCapacity> KEY;
    FArray<FixedText<kSettingLength>, kSettingCapacity> VALUE;
    int NKEY = 0;
};
OSK_BLOCK(SettingsStore, KVSTOR);

// Named message buffer: tagged lines in the order appended.
struct MessageTable {
    FArray<FixedText<kLogTagLength>, kLogTableCapacity> TAG;
    FArray<FixedText<kLogTextLength>, kLogTableCapacity> TEXT;
    int NENTRY = 0;
};
OSK_BLOCK(MessageTable, LOGTAB);

// Reads the configuration on the unit: home directory, first candidate file that
// opens, comment, continuation and MSIZE filtering, @-includes, config.dbg.
// status: 0 when a file was read, minus the I/O status of the last attempt else.
void RDCFG(int unit, std::string_view programName, int& status);

// Looks the key up in the configuration lines.  Modes "GET", "GET-TAIL" and
// "IDENTS"; lines 1..maxLines that stay blank become ",".
void IDENTS(std::string_view mode, std::string_view key, TextList lines, int maxLines, int& count);

// "PUT" enters or replaces the key's value (a full store ignores new keys); "GET"
// gives the value, blanks when the key is not stored.
void SETSTO(std::string_view operation, std::string_view key, TextOut value);
// "PUT" of a constant value; any other operation does nothing.
void SETSTO(std::string_view operation, std::string_view key, std::string_view value);
template <std::size_t N>
void SETSTO(std::string_view operation, std::string_view key, FixedText<N>& value) {
    SETSTO(operation, key, TextOut(value));
}

// Tag in the named message buffer of the warning that the configuration dump
// (config.dbg) was not written, kept until the message log is open.
constexpr std::string_view kConfigDumpTag = "CFGDUMP";

// Operations "CLEAR", "APPEND", "GET" and "PRINT" on the named message buffer.
void LOGBUF(std::string_view operation, std::string_view tag, TextList lines, int count, int& number,
            int& status);
// Appends one line under the tag; status -1 when the buffer is full.
int logbufAppend(std::string_view tag, std::string_view line);

// The value of an ini entry, blank when not found, cut to the text.
void INITXT(std::string_view section, std::string_view key, std::string_view file, TextOut text);
// The home directory from the ini entries, blank when neither exists.
void HOMDIR(TextOut text);

// The value of an ini entry, or nothing when no ini file holds it.  The file is
// looked for in $XDG_CONFIG_HOME (else ~/.config), then in /etc; section and key
// names compare without regard to letter case.
std::optional<std::string> iniValue(std::string_view section, std::string_view key, std::string_view file);

// Home directory used when no ini file names one.
inline constexpr std::string_view kDefaultHome = "/opt/trelm/";

}  // namespace osk
