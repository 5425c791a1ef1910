/*
 * Reads the configuration file into the shared block CFGLIN, answers key queries on its lines, and
 * keeps a settings store (KVSTOR) and a buffer of tagged messages (LOGTAB). RDCFG takes the home
 * directory from HOMDIR, which asks iniValue, then opens the first candidate that works and
 * appends its records and those of included files through readRecords. IDENTS searches CFGLIN and
 * does not fill it, so RDCFG has to run first. What RDCFG has to report goes through logbufAppend
 * into LOGTAB and waits there until LOGBUF is called with PRINT. The blocks are fixed arrays
 * counted from 1, and entries past their count field are not in use.
 */
#include "frame/config.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/files.h"
#include "frame/progstart.h"
#include "platform/recfile.h"
#include "platform/sysquery.h"

namespace osk {

namespace {

constexpr std::string_view kCfgTag = "CFGFIL";

// Other programs of the family whose MSIZE- lines are kept beside this program's own.
// The family's other program names are not known to this program, so none is listed.
constexpr std::array<std::string_view, 0> kFamilyPrograms{};

// The result is a view into the caller's text, which must outlive it. Line ends are stripped at
// the back, so files with CR LF line ends read the same.
std::string_view trimBoth(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

std::string_view firstWord(std::string_view line) {
    // Without a blank, find gives npos and substr takes the whole line; a line that begins with a
    // blank gives an empty word.
    std::size_t end = line.find(' ');
    return line.substr(0, end);
}

// A key MSIZE-<name> or MSIZE-<name>-<more> names the program <name>.
bool namesProgram(std::string_view rest, std::string_view program) {
    if (program.empty() || rest.size() < program.size()) return false;
    if (!detail::sameIgnoringCase(rest.substr(0, program.size()), program)) return false;
    // For the program ABC the rests "ABC" and "ABC-2" match, "ABCD" does not. The size is compared
    // first, which keeps the index inside the text.
    return rest.size() == program.size() || rest[program.size()] == '-';
}

// True for an MSIZE- key of another program than this one (or the family's kept ones).
bool foreignMsizeKey(std::string_view key, std::string_view program) {
    constexpr std::string_view prefix = "MSIZE-";
    // The prefix must be in capitals, while the program name behind it is compared without regard
    // to case. A key without the prefix is never foreign.
    if (key.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = key.substr(prefix.size());
    if (namesProgram(rest, program)) return false;
    for (std::string_view other : kFamilyPrograms)
        if (namesProgram(rest, other)) return false;
    return true;
}

// True when the blank-delimited word occurs in the text (its ends count as blanks).
bool hasWord(std::string_view text, std::string_view word) {
    // The blanks at both ends let a word at the start or end of the text match, and keep "PRINT"
    // from being found inside "NOPRINT".
    std::string padded;
    padded.reserve(text.size() + 2);
    padded += ' ';
    padded += text;
    padded += ' ';
    std::string needle;
    needle += ' ';
    needle += word;
    needle += ' ';
    return padded.find(needle) != std::string::npos;
}

// RDCFG passes one object to each readRecords call, so options set in the main file still hold
// while included files are read.
struct ReadSwitches {
    bool print = false;
    bool readAll = false;
};

// A configuration file is read no further than this many bytes (2000 lines of 72
// characters take some 150 KB).
constexpr std::int64_t kConfigByteLimit = 1 << 20;

// Reads the records of the open unit into the configuration lines; a record too
// long to be held is passed over.
void readRecords(int unit, std::string_view program, ReadSwitches& sw) {
    std::string record;
    bool dropping = false;  // the last stored line was removed: drop its continuations
    rf::setReadLimit(unit, kConfigByteLimit);
    // Reading ends quietly once the table is full; records beyond the capacity are not stored.
    while (CFGLIN.NLINE < kConfigLineCapacity) {
        const int status = rf::readLine(unit, record);
        if (status == rf::kRecordTooLong) continue;
        if (status != rf::kOk) break;
        // A record with a dot in its first column is a comment. It is skipped before dropping is
        // touched, so a comment between a removed line and its continuations does not end the
        // removal.
        if (!record.empty() && record[0] == '.') continue;
        // The stored text starts at the third column of the record; the first two are cut off. The
        // min keeps substr from throwing on a record shorter than two characters.
        std::string_view line = std::string_view(record).substr(std::min<std::size_t>(2, record.size()));
        FixedText<kConfigLineLength> text(line);
        bool continuation = text(1) == ' ';
        // Continuations of a removed MSIZE- line must go with it, or they would attach themselves
        // to the line stored before it.
        if (continuation && dropping) continue;
        dropping = false;
        if (continuation) {
            CFGLIN.LINE(++CFGLIN.NLINE) = text;
            continue;
        }
        std::string_view key = firstWord(text.view());
        if (key == "CONFIG-OPTIONS") {
            // CONFIG-OPTIONS takes 14 columns and a blank follows, so the options begin in column
            // 16. Its continuation lines are stored but not searched for options.
            std::string_view options = text.slice(16, kConfigLineLength);
            // The NO form is tested after the plain one, so it wins when both stand on the same
            // line.
            if (hasWord(options, "PRINT")) sw.print = true;
            if (hasWord(options, "NOPRINT")) sw.print = false;
            if (hasWord(options, "READALL")) sw.readAll = true;
            if (hasWord(options, "NOREADALL")) sw.readAll = false;
        }
        // The switch acts from the CONFIG-OPTIONS line onward: READALL keeps foreign MSIZE- lines
        // that follow it, not those already passed over.
        if (!sw.readAll && foreignMsizeKey(key, program)) {
            dropping = true;
            continue;
        }
        CFGLIN.LINE(++CFGLIN.NLINE) = text;
    }
}

// The directory part of a path, its last "/" included ("" when it has none).
std::string_view directoryOf(std::string_view path) {
    // "/opt/trelm/etc/s80cnfg" gives "/opt/trelm/etc/".
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

void writeConfigDump(int unit, std::string_view home, std::string_view configPath) {
    int ios = 0;
    openRegularFile(unit, "", "config", ".dbg", "NEW", "FORMATTED", ios);
    if (ios != 0) {
        // The message log is not open yet: the warning waits in the message buffer.
        char status[16];
        std::snprintf(status, sizeof status, "%6d", ios);
        logbufAppend(kConfigDumpTag, std::string(" **** WARNING: The configuration dump config.dbg (CONFIG-OPTIONS"
                                                 " PRINT) is not written. ISTAT =") + status);
        logbufAppend(kConfigDumpTag, " ****          " + openFailureReason());
        return;
    }
    char count[16];
    std::snprintf(count, sizeof count, "%10d", CFGLIN.NLINE);
    rf::writeLine(unit, std::string(" Private directory: ") + std::string(home));
    rf::writeLine(unit, std::string(" Config directory : ") + std::string(directoryOf(configPath)));
    rf::writeLine(unit, std::string(" No of lines      : ") + count);
    for (int i = 1; i <= CFGLIN.NLINE; ++i) rf::writeLine(unit, "     " + CFGLIN.LINE(i).str());
    CLSFIL(unit, ios);
}

}  // namespace

// ---------------------------------------------------------------- ini entries

namespace {

// An ini file is read no further than this many bytes.
constexpr std::size_t kIniByteLimit = 64 * 1024;

// The first bytes of a file, at most limit of them, without waiting for the writer
// of a named pipe; nullopt when it cannot be opened.
std::optional<std::string> leadingBytes(const std::string& path, std::size_t limit) {
    // With O_NONBLOCK a pipe without a writer opens at once and reads as empty; O_CLOEXEC keeps
    // the descriptor out of programs started meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::string content(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t k = ::read(fd, content.data() + got, limit - got);
        // A read interrupted by a signal is repeated. End of file or another error ends the loop,
        // and what was read so far is the result, so a directory counts as an empty file.
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        got += static_cast<std::size_t>(k);
    }
    ::close(fd);
    // Cuts off the zero bytes that no read has filled.
    content.resize(got);
    return content;
}

}  // namespace

std::optional<std::string> iniValue(std::string_view section, std::string_view key, std::string_view file) {
    std::array<std::string, 2> paths;
    auto& q = sys::queries();
    // An empty variable counts as unset. With HOME=/home/u and the file trelm.ini the first path
    // is /home/u/.config/trelm.ini; with neither variable the first path stays empty and is
    // skipped below.
    if (auto xdg = q.env("XDG_CONFIG_HOME"); xdg && !xdg->empty()) {
        paths[0] = *xdg + "/";
    } else if (auto home = q.env("HOME"); home && !home->empty()) {
        paths[0] = *home + "/.config/";
    }
    if (!paths[0].empty()) paths[0] += file;
    paths[1] = std::string("/etc/") + std::string(file);

    for (const std::string& path : paths) {
        if (path.empty()) continue;
        const std::optional<std::string> content = leadingBytes(path, kIniByteLimit);
        if (!content) continue;
        std::optional<std::string> found;
        bool inSection = false;
        // The views taken from here on point into content, which lives for one pass of the outer
        // loop; the value is therefore copied into a string before it is returned.
        std::string_view rest(*content);
        while (!found && !rest.empty()) {
            const std::size_t end = rest.find('\n');
            std::string_view line = trimBoth(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            // The comment signs count at the start of a line; behind a value they are part of it.
            if (line.empty() || line.front() == ';' || line.front() == '#') continue;
            if (line.front() == '[') {
                std::size_t close = line.find(']');
                // In "[General]" the bracket closes at 8, so 7 characters from position 1 are
                // taken. Without a closing bracket the rest of the line is the name.
                std::string_view name = line.substr(1, close == std::string_view::npos ? line.npos : close - 1);
                inSection = detail::sameIgnoringCase(trimBoth(name), section);
                continue;
            }
            // The first "=" divides the line, so a value may itself contain "=".
            std::size_t eq = line.find('=');
            if (!inSection || eq == std::string_view::npos) continue;
            if (!detail::sameIgnoringCase(trimBoth(line.substr(0, eq)), key)) continue;
            std::string_view value = trimBoth(line.substr(eq + 1));
            // One pair of equal quotes is removed and the blanks inside it stay. The size test
            // keeps a lone quote character from being taken for a pair.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            found = std::string(value);
        }
        // An entry with an empty value also counts as found and ends the search, so it hides an
        // entry of the same name in /etc.
        if (found) return found;
    }
    return std::nullopt;
}

void INITXT(std::string_view section, std::string_view key, std::string_view file, TextOut text) {
    auto value = iniValue(trimRight(section), trimRight(key), trimRight(file));
    // A missing entry and an empty one both come out blank; callers that must tell them apart need
    // iniValue.
    text.assign(value ? std::string_view(*value) : std::string_view());
}

void HOMDIR(TextOut text) {
    // A blank value, or the lookup's default text "notfound", counts as no entry.
    auto lookup = [](std::string_view section, std::string_view key, std::string_view file) {
        auto v = iniValue(section, key, file);
        if (v && (trimRight(*v).empty() || *v == "notfound")) v.reset();
        return v;
    };
    auto home = lookup("General", "VORMALIK_HOME", "vormalik.ini");
    if (!home) home = lookup("Trelm", "TRELM_HOME", "trelm.ini");
    text.assign(home ? std::string_view(*home) : std::string_view());
}

// ---------------------------------------------------------------- configuration file

void RDCFG(int unit, std::string_view programName, int& status) {
    std::string program(trimRight(programName));
    FixedText<kMaxPath> homeText;
    HOMDIR(homeText);
    std::string home = homeText.isBlank() ? std::string(kDefaultHome) : homeText.str();

    // Tried in this order. The last one falls back to the default home, for when an ini file names
    // a directory that holds neither file.
    const std::array<std::string, 3> candidates = {
        joinPath(home, "/etc/lconfig", ".cfg"),
        joinPath(home, "/etc/s80cnfg", ""),
        joinPath(kDefaultHome, "/etc/s80cnfg", ""),
    };

    int ios = 0;
    std::string opened;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        OPNFIL(unit, "", candidates[i], "", "READ", "FORMATTED", ios);
        if (ios == 0) {
            opened = candidates[i];
            break;
        }
        if (i > 0) logbufAppend(kCfgTag, " Configuration file failed: " + candidates[i]);
    }
    if (opened.empty()) {
        // All three attempts failed, so ios is that of the third; CFGLIN has not been touched.
        status = -ios;
        return;
    }
    logbufAppend(kCfgTag, " Configuration file opened: " + opened);
    status = 0;

    ReadSwitches sw;
    readRecords(unit, program, sw);
    // The unit has to be free again, because the included files and the dump are opened on the
    // same one.
    CLSFIL(unit, ios);

    // Include lines, those of included files too, in their turn.
    for (int i = 1; i <= CFGLIN.NLINE; ++i) {
        // NLINE grows during this loop: with 40 lines read, a 10-line include lands in 41 to 50
        // and its own @-lines get their turn. Included lines thus stand behind the main file's,
        // not at the place of the @-line. The table's capacity bounds the loop even when a file
        // includes itself.
        const auto& line = CFGLIN.LINE(i);
        if (line(1) != '@') continue;
        std::string name(trimBoth(line.view().substr(1)));
        if (name.empty()) continue;
        OPNFIL(unit, "", name, "", "READ", "FORMATTED", ios);
        // An include that does not open is passed over without a message, and status stays 0.
        if (ios != 0) continue;
        readRecords(unit, program, sw);
        CLSFIL(unit, ios);
    }

    // Written before tabs are blanked below, so the dump shows the lines as they were read.
    if (sw.print) writeConfigDump(unit, home, opened);

    for (int i = 1; i <= CFGLIN.NLINE; ++i) {
        // IDENTS splits words at blanks alone, so tabs and stray line ends must become blanks
        // first.
        auto& line = CFGLIN.LINE(i);
        for (std::size_t c = 1; c <= kConfigLineLength; ++c)
            if (line(c) == '\t' || line(c) == '\n' || line(c) == '\r') line(c) = ' ';
    }
}

void IDENTS(std::string_view mode, std::string_view key, TextList lines, int maxLines, int& count) {
    // A negative maxLines becomes 0, and one larger than the list is cut to it, so the writes
    // below stay inside the list.
    int m = std::clamp(maxLines, 0, static_cast<int>(lines.count()));
    for (int i = 1; i <= m; ++i) lines(i).assign("");
    count = 0;
    std::string_view k = trimRight(key);

    // True when configuration line i begins with the key followed by `after`
    // (any character when after is NUL).
    auto begins = [&](int i, char after) {
        std::string_view line = CFGLIN.LINE(i).view();
        if (line.substr(0, k.size()) != k) return false;
        // With key "AB" and a blank after it, "AB 12" matches and "ABC 12" does not. The size test
        // covers a key that fills the whole line.
        return after == '\0' || (k.size() < line.size() && line[k.size()] == after);
    };

    if (!k.empty() && blankPaddedEqual(mode, "GET")) {
        int found = 0;
        for (int i = 1; i <= CFGLIN.NLINE && found == 0; ++i)
            if (begins(i, ' ')) found = i;
        if (found > 0) {
            int n = 0;
            // n is shared by all calls, so words from continuation lines follow those of the key's
            // own line. "12  7" gives the two entries "12" and "7"; words beyond m are ignored.
            auto takeWords = [&](std::string_view text) {
                std::size_t p = 0;
                while (n < m) {
                    p = text.find_first_not_of(' ', p);
                    if (p == std::string_view::npos) break;
                    std::size_t e = text.find(' ', p);
                    lines(++n).assign(text.substr(p, e == std::string_view::npos ? e : e - p));
                    // At the end of the text e is npos; the next search then finds nothing and the
                    // loop ends.
                    p = e;
                }
            };
            takeWords(CFGLIN.LINE(found).view().substr(k.size()));
            // The continuations are the lines directly below that begin with a blank; the first
            // other line ends the entry.
            for (int i = found + 1; i <= CFGLIN.NLINE && CFGLIN.LINE(i)(1) == ' '; ++i)
                takeWords(CFGLIN.LINE(i).view());
            count = n;
        }
    } else if (!k.empty() && blankPaddedEqual(mode, "GET-TAIL")) {
        for (int i = 1; i <= CFGLIN.NLINE; ++i) {
            if (!begins(i, ':')) continue;
            // begins has made sure that a colon follows the key, so the start is inside the line.
            // For key "DIR" the line "DIR:/a b" gives "/a".
            std::string_view tail = CFGLIN.LINE(i).view().substr(k.size() + 1);
            if (m >= 1) lines(1).assign(tail.substr(0, tail.find(' ')));
            // Reports that the key was found, even when the tail is blank or maxLines leaves no
            // room for it.
            count = 1;
            break;
        }
    } else if (!k.empty() && blankPaddedEqual(mode, "IDENTS")) {
        // The key is a mere prefix here: "MSIZE-" lists the full first word of each line that
        // starts with it, repeats included.
        for (int i = 1; i <= CFGLIN.NLINE && count < m; ++i)
            if (begins(i, '\0')) lines(++count).assign(firstWord(CFGLIN.LINE(i).view()));
    }

    // Runs for any mode, so entries past count, and all of them after a failed search, hold ",".
    for (int i = 1; i <= m; ++i)
        if (trimRight(lines(i).view()).empty()) lines(i).assign(",");
}

// ---------------------------------------------------------------- settings store

void SETSTO(std::string_view operation, std::string_view key, TextOut value) {
    FixedText<kSettingLength> k(key);
    int at = 0;
    for (int i = 1; i <= KVSTOR.NKEY && at == 0; ++i)
        if (KVSTOR.KEY(i) == k) at = i;
    if (blankPaddedEqual(operation, "PUT")) {
        if (at == 0) {
            // The limit applies to new keys; a key already stored can still be given a new value.
            if (KVSTOR.NKEY >= kSettingCapacity) return;
            at = ++KVSTOR.NKEY;
            KVSTOR.KEY(at) = k;
        }
        KVSTOR.VALUE(at) = value.view();
    } else if (blankPaddedEqual(operation, "GET")) {
        value.assign(at == 0 ? std::string_view() : KVSTOR.VALUE(at).view());
    }
}

void SETSTO(std::string_view operation, std::string_view key, std::string_view value) {
    // A GET would write its result into the local copy below, where the caller could not see it.
    if (!blankPaddedEqual(operation, "PUT")) return;
    FixedText<kSettingLength> v(value);
    SETSTO(operation, key, TextOut(v));
}

// ---------------------------------------------------------------- named message buffer

int logbufAppend(std::string_view tag, std::string_view line) {
    // When the buffer is full the new line is dropped and the earlier ones stay.
    if (LOGTAB.NENTRY >= kLogTableCapacity) return -1;
    ++LOGTAB.NENTRY;
    LOGTAB.TAG(LOGTAB.NENTRY) = tag;
    LOGTAB.TEXT(LOGTAB.NENTRY) = line;
    return 0;
}

void LOGBUF(std::string_view operation, std::string_view tag, TextList lines, int count, int& number,
            int& status) {
    status = 0;
    number = 0;
    FixedText<kLogTagLength> t(tag);
    // A blank tag selects all entries for CLEAR, GET and PRINT; APPEND stores it as an ordinary
    // tag.
    bool all = t.isBlank();
    auto matches = [&](int i) { return all || LOGTAB.TAG(i) == t; };
    int given = std::clamp(count, 0, static_cast<int>(lines.count()));

    if (blankPaddedEqual(operation, "CLEAR")) {
        // Entries that stay are moved down in place; kept never exceeds i, so no unread entry is
        // overwritten. Clearing A from A, B, A moves the second entry to 1, blanks 2 and 3 and
        // leaves a count of 1.
        int kept = 0;
        for (int i = 1; i <= LOGTAB.NENTRY; ++i) {
            if (matches(i)) continue;
            ++kept;
            if (kept != i) {
                LOGTAB.TAG(kept) = LOGTAB.TAG(i);
                LOGTAB.TEXT(kept) = LOGTAB.TEXT(i);
            }
        }
        for (int i = kept + 1; i <= LOGTAB.NENTRY; ++i) {
            LOGTAB.TAG(i) = "";
            LOGTAB.TEXT(i) = "";
        }
        LOGTAB.NENTRY = kept;
    } else if (blankPaddedEqual(operation, "APPEND")) {
        // Lines that still fit are stored even when later ones do not; status is then -1.
        for (int i = 1; i <= given; ++i)
            if (logbufAppend(tag, lines(i).view()) != 0) status = -1;
    } else if (blankPaddedEqual(operation, "GET")) {
        for (int i = 1; i <= LOGTAB.NENTRY; ++i) {
            if (!matches(i)) continue;
            // Status -1 means that at least one more entry matched: three matches with room for
            // two give number 2 and -1, while two matches give 0.
            if (number >= given) {
                status = -1;
                break;
            }
            lines(++number).assign(LOGTAB.TEXT(i).view());
        }
    } else if (blankPaddedEqual(operation, "PRINT")) {
        // Printing removes nothing, so a second PRINT writes the lines again unless CLEAR comes
        // between. The message log has to be open by now.
        int logUnit = messageLogUnit();
        for (int i = 1; i <= LOGTAB.NENTRY; ++i) {
            if (!matches(i)) continue;
            int ios = rf::writeLine(logUnit, LOGTAB.TEXT(i).trimmed());
            // The first failure is the one reported; the remaining lines are still tried.
            if (ios != 0 && status == 0) status = ios;
        }
    }
}

}  // namespace osk
