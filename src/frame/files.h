// File opening and closing of the run-time library: OPNFIL and its companions,
// path joining, the texts of I/O statuses and system errors, the per-run scratch
// name and the small system queries (environment, login name, process id).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/textconv.h"

namespace osk {

// Longest path a join may give.
constexpr std::size_t kMaxPath = 255;

// Status of OPNFIL for a status or form word it does not know (nothing is opened).
constexpr int kUnknownOpenWord = 45;

// Opens the unit on directory + name + extension (each up to its last non-blank
// character, no separator added).  status: READ, APPEND, PRINT, SCRATCH, UNKNOWN,
// OLD, NEW; NEW and PRINT first keep an existing file under path + ".bak".  form:
// FORMATTED, UNFORMATTED or IEEE-UNFORMATTED, optionally "=nnnn" with a record
// length.  iostat := 0 or the record-file status (45 for an unknown word, 43 for a
// joined path longer than 255 characters).  Every open but APPEND starts at the
// first record.
void OPNFIL(int unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view status, std::string_view form, int& iostat);
// NEW and PRINT move only a regular file to its ".bak" name; a character device is
// written as it is, and anything else of the name (a directory, a named pipe, a
// socket, a block device, a symbolic link to anything but a character device) is
// refused and left alone, as is a file whose ".bak" name cannot be made.  UNKNOWN
// and a named SCRATCH file are opened only as regular files, never through a
// symbolic link; a named SCRATCH file replaces an existing one only after keeping
// it under its ".bak" name.
//
// OPNFIL for a file of a fixed or given name that the run writes and reads back:
// anything but a regular file under the name (a directory, a pipe, a device, a
// symbolic link to anything) is left alone, with status 30 and its reason.
void openRegularFile(int unit, std::string_view directory, std::string_view name, std::string_view extension,
                     std::string_view status, std::string_view form, int& iostat);

// OPNFIL (READ, in the form given) for the input, which the run reads more than once: a
// symbolic link is followed and the file it reaches must be a regular file.  The open
// never waits (a named pipe without a writer) and the file opened is judged, not the
// name, so nothing put in the name's place after a look at it is read: anything but
// a regular file gives status 30 and the reason "NAME is a named pipe (FIFO), not a
// regular file" (notRegularFile with links followed).
void openRegularInput(int unit, std::string_view name, int& iostat, std::string_view form = "FORMATTED");

// Why the last OPNFIL failed, as one sentence naming the file; "" after a success.
const std::string& openFailureReason();
// Whether the last OPNFIL was refused because it would have moved a file the run
// reads, moved a file over one or written over one (noteFileRead).
bool openSparedAFileRead();

// Where a name leads: its absolute path with the directories on the way (and a
// final symbolic link) resolved, "" when it cannot be made; and the device and inode
// of its file when one exists.
struct ResolvedName {
    std::string path;
    bool exists = false;
    std::uint64_t device = 0, inode = 0;
};
// Files the run reads (its input, its restart file, the files a conversion script
// names), each with its use ("the input file of this run").  No NEW, PRINT or named
// SCRATCH open moves one of them to its ".bak" name, nor a file over one of them, and
// no open that writes (NEW, PRINT, SCRATCH, UNKNOWN, APPEND) writes one of them: such
// an open is refused with status 601 and a reason naming the use, and RENFIL refuses
// the rename.  writerUnit: the unit on which the run itself writes the file (the
// restart file, the final input of a conversion), 0 when the run only reads it; an
// open on that unit may write the file and move it to its ".bak" name.  Each path is
// kept once for each use, and resolved once: the result is its resolution.
ResolvedName noteFileRead(std::string_view path, std::string_view use, int writerUnit = 0);
// The use of the file the run reads that the name reaches; "" when none.
std::string fileReadAs(std::string_view path);
// Whether two names reach the same file: the same file when both exist, else the
// same path once made absolute with the directories on the way resolved.
bool sameFile(std::string_view a, std::string_view b);

ResolvedName resolveName(std::string_view name);

// Names kept by the file they reach, each with a number: a lookup finds the names
// that reach the same file as sameFile says (the same device and inode where both
// exist, else the same resolved path), through two hash tables, so that each name
// is resolved once however many the set holds.
class FileNameSet {
public:
    void add(const ResolvedName& name, int number);
    // The numbers of the names that reach the file, in ascending order.
    std::vector<int> find(const ResolvedName& name) const;
    // The file at a resolved path that the set holds has been made since: its
    // device and inode find those names too.
    void made(const ResolvedName& name);
    bool empty() const { return byPath_.empty() && byFile_.empty(); }

private:
    struct FileKeyHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& k) const noexcept {
            return std::hash<std::uint64_t>{}(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
        }
    };
    std::unordered_map<std::string, std::vector<int>> byPath_;
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, std::vector<int>, FileKeyHash> byFile_;
};

// Why a name is not a regular file: "NAME is a named pipe (FIFO), not a regular
// file", for a symbolic link "NAME is a symbolic link to ..., not a regular file";
// "" when the name is a regular file or nothing at all.  With followLinks a link to
// a regular file counts as one.
std::string notRegularFile(std::string_view path, bool followLinks);

// Why the run cannot write the file of the name as it stands, judged as the run's
// own (effective) user: a regular file is opened for writing, neither truncated nor
// written; a name that leads to nothing asks whether its folder takes a new file.
// "" when it can; else a sentence naming the file ("oskavernim.res: Permission
// denied", "oskavernim.res is a directory, not a regular file").  *error, when
// given, takes the system error number (0 when it can, or for a name that is no
// regular file).
std::string cannotWriteReason(std::string_view path, int* error = nullptr);
// Why OPNFIL's open of the name with the status NEW (deviceAsItIs: a character
// device is written as it is) or SCRATCH would fail as things stand, judged without
// moving or making anything: a name the run reads, anything but a regular file under
// it (or a device), a regular file that cannot be moved to its ".bak" name, a folder
// that takes no new file.  "" when the open would succeed, and for a name the open
// refuses for its length; else a sentence naming the file.
std::string cannotOpenNewReason(std::string_view path, bool deviceAsItIs);
// Why no new file of the name can be made, nor another renamed to it: its folder
// must take new entries for the run's own user.  "" when it can; else a sentence
// naming the file, as above.
std::string cannotMakeReason(std::string_view path, int* error = nullptr);

// Why a file of the name cannot be replaced by renaming another file over it, judged
// as the kernel judges it for the run's own (effective) user beyond what
// cannotMakeReason asks of the folder: in a folder with the sticky bit (mode 1777,
// as /tmp) only the file's owner, the folder's owner or a user privileged to own
// any file may.  "" when it can, or when nothing stands under the name.
std::string cannotReplaceReason(std::string_view path, int* error = nullptr);
// Why a regular file of the name, replaced by a new file of the run's own, cannot get
// the owner and group the old one has: without the privilege to give any file to any
// user (CAP_CHOWN), the run cannot give its file to another user, nor to a group it is
// not in where the new file does not take that group anyway (the folder's group in a
// folder with the set-group-ID bit, else the run's own).  "" when it can, or when no
// regular file stands under the name; else a sentence naming the file, the owner or
// the group.
std::string cannotKeepOwnerReason(std::string_view path);
// Puts the regular file `from` of the run's own in the place of `to` in one step,
// with the owner, the group and the permission bits (mode & 07777) that a regular
// file under `to` had: a file a run replaces keeps what its user gave it.  False,
// with errno set, when it cannot; `to` is then left as it was.
bool replaceKeepingOwnerAndMode(std::string_view from, std::string_view to);

// Why a file could not be written: the system's message for the error number when
// one is known, else the text of the I/O status without its number.
std::string writeFailureReason(int status, int systemError);

// OPNFIL with the status OLD, whatever status word is given.
void OPNOLD(int unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view status, std::string_view form, int& iostat);
// Closes the unit (a scratch file is deleted); the status also comes back as result.
int CLSFIL(int unit, int& iostat);

// Gives the file oldName the name newName, replacing a file of that name.
// status 0 done, 1 nothing to rename, -1 the system refused or either name is a
// file the run reads (noteFileRead), -2 a name of 256 or more characters.
void RENFIL(std::string_view oldName, std::string_view newName, int& status);

// result := part1 + part2 + part3, each up to its last non-blank character, cut at
// the result's length, blank-padded.
void MKPATH(std::string_view part1, std::string_view part2, std::string_view part3, TextOut result);
// The same join as a string (not cut).
std::string joinPath(std::string_view part1, std::string_view part2, std::string_view part3);

// Position of the last character that is neither a blank nor NUL; 0 when none.
int LENTRM(std::string_view text);

// The text of an I/O status: "    29:FILE NOT FOUND", or for a number without an
// entry "OPERATING SYSTEM MESSAGE NO.:" with the number in columns 31-36 when the
// text holds them.
void IOSTXT(int number, TextOut text);
// The system's message for a system error number (errno), cut to the text.
void ERRTXT(int number, TextOut text);

// The scratch-file name of this run (80 characters), worked out at the first call:
// $TMPDIR (else $TMP, else /tmp), "/", the login name (TMP when none), the process
// id in ten digits and a suffix; the file is created exclusively so that no two runs
// share it.
void SCRNAM(TextOut name);

// Value of an environment variable, blank when unset or the name is longer than 79
// characters.
void ENVVAL(std::string_view name, TextOut value);
// The login name (20 characters), worked out once; blank when the system gives none.
void USRNAM(TextOut name);
// The process identifier, limited to 31 bits.
void PROCID(int& number);

}  // namespace osk
