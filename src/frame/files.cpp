#include "frame/files.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/common.h"
#include "platform/recfile.h"
#include "platform/sysquery.h"

namespace osk {

namespace {

// Values worked out once per run.
struct KeptNames {
    std::string openReason;  // why the last OPNFIL failed
    bool sparedRead = false;  // the last OPNFIL was refused for a file the run reads
    struct ReadFile {
        std::string path, use;
        int writerUnit = 0;  // the unit on which the run writes the file itself; 0: none
    };
    std::vector<ReadFile> readFiles;  // numbered in the set by their position
    FileNameSet readSet;
    // The resolution of each name noted, by the name.
    std::unordered_map<std::string, ResolvedName> readNames;
    std::unordered_set<std::string> readKeys;  // name, use and writer unit of each noted file
    std::unordered_map<std::string, std::string> resolvedDirectories;  // directory text: its resolution
    bool haveUser = false;
    FixedText<20> user;
    bool haveScratch = false;
    FixedText<80> scratch;
};
KeptNames kept;
const bool keptRegistered = registerBlock(kept);

std::string upperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

}  // namespace

// ---------------------------------------------------------------- paths

std::string joinPath(std::string_view part1, std::string_view part2, std::string_view part3) {
    std::string path(trimRight(part1));
    path += trimRight(part2);
    path += trimRight(part3);
    return path;
}

void MKPATH(std::string_view part1, std::string_view part2, std::string_view part3, TextOut result) {
    result.assign(joinPath(part1, part2, part3));
}

int LENTRM(std::string_view text) { return static_cast<int>(trimRight(text).size()); }

// ---------------------------------------------------------------- files the run reads

bool sameFile(std::string_view a, std::string_view b) {
    namespace fs = std::filesystem;
    const fs::path pa(a), pb(b);
    std::error_code ec;
    if (fs::equivalent(pa, pb, ec)) return true;
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(fs::absolute(pa, ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(pb, eb), eb);
    return !ea && !eb && ca == cb;
}

namespace {

// The absolute path of a directory with the directories on the way resolved, worked
// out once per run for each directory text ("" is the working directory, which the
// run never changes).
const std::string& resolvedDirectory(const std::string& directory) {
    namespace fs = std::filesystem;
    const auto known = kept.resolvedDirectories.find(directory);
    if (known != kept.resolvedDirectories.end()) return known->second;
    std::error_code ec;
    const fs::path resolved =
        fs::weakly_canonical(fs::absolute(fs::path(directory.empty() ? std::string(".") : directory), ec), ec);
    return kept.resolvedDirectories.emplace(directory, ec ? std::string() : resolved.string()).first->second;
}

}  // namespace

ResolvedName resolveName(std::string_view name) {
    namespace fs = std::filesystem;
    ResolvedName r;
    if (name.empty() || name.find('\0') != std::string_view::npos) return r;
    const std::string path(name);
    struct stat info {};
    const bool present = ::lstat(path.c_str(), &info) == 0;
    const bool link = present && S_ISLNK(info.st_mode);
    if (present && (!link || ::stat(path.c_str(), &info) == 0)) {
        r.exists = true;
        r.device = static_cast<std::uint64_t>(info.st_dev);
        r.inode = static_cast<std::uint64_t>(info.st_ino);
    }
    // A last component that is no link and no "." or "..": its directory's resolution
    // (kept for the run) followed by the component, as the whole name would resolve.
    const std::size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!link && !last.empty() && last != "." && last != "..") {
        const std::string& directory =
            resolvedDirectory(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
        if (!directory.empty()) r.path = directory + (directory.back() == '/' ? "" : "/") + last;
        return r;
    }
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    if (!ec) r.path = resolved.string();
    return r;
}

void FileNameSet::add(const ResolvedName& name, int number) {
    if (!name.path.empty()) byPath_[name.path].push_back(number);
    if (name.exists) byFile_[{name.device, name.inode}].push_back(number);
}

std::vector<int> FileNameSet::find(const ResolvedName& name) const {
    std::vector<int> numbers;
    if (name.exists)
        if (const auto it = byFile_.find({name.device, name.inode}); it != byFile_.end()) numbers = it->second;
    if (!name.path.empty())
        if (const auto it = byPath_.find(name.path); it != byPath_.end())
            numbers.insert(numbers.end(), it->second.begin(), it->second.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void FileNameSet::made(const ResolvedName& name) {
    if (name.path.empty()) return;
    const auto it = byPath_.find(name.path);
    struct stat info {};
    if (it == byPath_.end() || ::stat(name.path.c_str(), &info) != 0) return;
    std::vector<int>& numbers = byFile_[{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}];
    for (int number : it->second)
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
}

ResolvedName noteFileRead(std::string_view path, std::string_view use, int writerUnit) {
    const std::string_view name = trimRight(path);
    if (name.empty()) return {};
    std::string key(name);
    auto [at, fresh] = kept.readNames.try_emplace(key);
    if (fresh) at->second = resolveName(name);
    key += '\0';
    key += use;
    key += '\0';
    key += std::to_string(writerUnit);
    if (kept.readKeys.insert(std::move(key)).second) {
        kept.readSet.add(at->second, static_cast<int>(kept.readFiles.size()));
        kept.readFiles.push_back({std::string(name), std::string(use), writerUnit});
    }
    return at->second;
}

namespace {

// The use of the first file the run reads that the resolved name reaches, passing
// over the files that the run itself writes on `unit` (0: none passed over); "" when
// none.
std::string readUse(const ResolvedName& name, int unit) {
    for (const int number : kept.readSet.find(name)) {
        const auto& known = kept.readFiles[static_cast<std::size_t>(number)];
        if (unit == 0 || known.writerUnit != unit) return known.use;
    }
    return {};
}

std::string readUse(std::string_view path, int unit) {
    const std::string_view name = trimRight(path);
    if (name.empty() || kept.readFiles.empty()) return {};
    return readUse(resolveName(name), unit);
}

// RENFIL; with `spareRead` false the caller has checked the names against the files
// the run reads already.
void renameFile(std::string_view oldName, std::string_view newName, int& status, bool spareRead) {
    std::string from(trimRight(oldName));
    std::string to(trimRight(newName));
    if (from.size() > kMaxPath || to.size() > kMaxPath) {
        status = -2;
        return;
    }
    struct stat st{};
    if (from.empty() || ::lstat(from.c_str(), &st) != 0) {
        status = 1;
        return;
    }
    // A file the run reads is neither moved away nor replaced.
    if (spareRead && (!readUse(from, 0).empty() || !readUse(to, 0).empty())) {
        status = -1;
        return;
    }
    // rename() replaces an existing file of the new name in one step.
    status = ::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1;
}

}  // namespace

std::string fileReadAs(std::string_view path) { return readUse(path, 0); }

void RENFIL(std::string_view oldName, std::string_view newName, int& status) {
    renameFile(oldName, newName, status, true);
}

// ---------------------------------------------------------------- opening and closing

namespace {

std::string systemErrorText(int err) {
    FixedText<120> text;
    ERRTXT(err, text);
    return text.str();
}

std::string ioStatusText(int status) {
    FixedText<72> text;
    IOSTXT(status, text);
    const std::string_view t = text.trimmed();
    return std::string(t.substr(std::min(t.find_first_not_of(' '), t.size())));
}

// What a name that is not a regular file is, for a message.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISREG(mode)) return "a file";
    return "not a regular file";
}

// What a name that is not a regular file is (info from lstat), and what a link leads to.
std::string notRegularText(const std::string& path, const struct stat& info) {
    std::string reason = path + " is " + kindOf(info.st_mode);
    struct stat target {};
    if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &target) == 0)
        reason += std::string(" to ") + kindOf(target.st_mode);
    return reason + ", not a regular file";
}

// The reason for refusing a name that is not a regular file (info from lstat).
std::string notRegular(const std::string& path, const struct stat& info) {
    return notRegularText(path, info) + ": it is left alone";
}

// What a NEW, PRINT or named SCRATCH open meets before it makes room for its file,
// judged without acting: "" when a regular file of the name can be moved to its
// ".bak" name (replacing only a regular file or a link of that name), or when nothing
// stands there; with `deviceAsItIs` a character device, directly or through a
// symbolic link, is left to be written as it is (asItIs).  Else the reason, with the
// status set and sparedRead for a backup name the run reads.
std::string roomRefusal(const std::string& path, bool deviceAsItIs, bool& asItIs, int& iostat, bool& sparedRead) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};  // nothing there (the open says the rest)
    if (!S_ISREG(info.st_mode)) {
        struct stat target {};
        const bool followed = S_ISLNK(info.st_mode) && ::stat(path.c_str(), &target) == 0;
        if (deviceAsItIs && (S_ISCHR(info.st_mode) || (followed && S_ISCHR(target.st_mode)))) {
            asItIs = true;
            return {};
        }
        iostat = rf::kOpenFailure;
        return notRegular(path, info);
    }
    const std::string backup = path + ".bak";
    iostat = rf::kFileExists;  // what the open would meet when the file stays
    if (backup.size() > kMaxPath)
        return path + " exists and its backup name " + backup + " is longer than 255 characters";
    if (const std::string use = fileReadAs(backup); !use.empty()) {
        sparedRead = true;
        return path + " exists and its backup name " + backup + " is " + use + ": nothing is moved";
    }
    struct stat old {};
    if (::lstat(backup.c_str(), &old) == 0 && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
        return path + " exists and its backup name " + backup + " is " + kindOf(old.st_mode);
    iostat = 0;
    return {};
}

// Before a NEW, PRINT or named SCRATCH open: room is made as roomRefusal judges it, a
// regular file of the name moved to its ".bak" name.  Anything else is refused:
// false, with the status and the reason set.
bool makeRoom(const std::string& path, bool deviceAsItIs, bool& asItIs, int& iostat) {
    kept.openReason = roomRefusal(path, deviceAsItIs, asItIs, iostat, kept.sparedRead);
    if (!kept.openReason.empty()) return false;
    struct stat info {};
    if (asItIs || ::lstat(path.c_str(), &info) != 0) return true;
    const std::string backup = path + ".bak";
    int renameStatus = 0;
    renameFile(path, backup, renameStatus, false);
    if (renameStatus != 0) {
        iostat = rf::kFileExists;
        kept.openReason = path + " exists and cannot be renamed to " + backup + ": " + systemErrorText(errno);
        return false;
    }
    return true;
}

}  // namespace

std::string notRegularFile(std::string_view path, bool followLinks) {
    const std::string name(trimRight(path));
    struct stat info {};
    if (name.empty() || ::lstat(name.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    if (followLinks && S_ISLNK(info.st_mode)) {
        struct stat target {};
        // A link that leads nowhere is left to the open, which finds no file.
        if (::stat(name.c_str(), &target) != 0 || S_ISREG(target.st_mode)) return {};
    }
    return notRegularText(name, info);
}

namespace {

// Why a name cannot be written: the name and the system's message.
std::string systemReason(const std::string& path, int err, int* error) {
    if (error) *error = err;
    return path + ": " + systemErrorText(err);
}

// The folder of a name: "." for a name without one.
std::string folderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
}

// Whether the capability is in the process's effective set: CAP_FOWNER lets it act as
// the owner of any file (replace another user's file in a sticky folder), CAP_CHOWN
// give any file to any user and group.
bool hasCapability(int capability) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return ::geteuid() == 0;
    return (data[capability / 32].effective & (1u << (capability % 32))) != 0;
}

// Whether the process runs in the group, as its effective or a supplementary group.
bool inGroup(gid_t group) {
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

}  // namespace

std::string cannotMakeReason(std::string_view path, int* error) {
    const std::string name(trimRight(path));
    if (error) *error = 0;
    // The kernel's own judgement for the effective user: writing and searching the folder.
    if (::faccessat(AT_FDCWD, folderOf(name).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return systemReason(name, errno, error);
    return {};
}

std::string cannotReplaceReason(std::string_view path, int* error) {
    const std::string name(trimRight(path));
    if (error) *error = 0;
    struct stat file {}, folder {};
    if (::lstat(name.c_str(), &file) != 0 || ::stat(folderOf(name).c_str(), &folder) != 0) return {};
    const uid_t user = ::geteuid();
    if ((folder.st_mode & S_ISVTX) == 0 || file.st_uid == user || folder.st_uid == user || hasCapability(CAP_FOWNER))
        return {};
    return systemReason(name, EPERM, error);
}

std::string cannotKeepOwnerReason(std::string_view path) {
    const std::string name(trimRight(path));
    struct stat file {}, folder {};
    if (::lstat(name.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || ::stat(folderOf(name).c_str(), &folder) != 0)
        return {};
    if (hasCapability(CAP_CHOWN)) return {};
    if (file.st_uid != ::geteuid())
        return name + " belongs to user " + std::to_string(file.st_uid) +
               ", to whom this run cannot give the file it puts in its place";
    // A new file takes the folder's group in a folder with the set-group-ID bit, else
    // the run's own; a user may give it only a group it is in.
    const gid_t taken = (folder.st_mode & S_ISGID) != 0 ? folder.st_gid : ::getegid();
    if (file.st_gid != taken && !inGroup(file.st_gid))
        return name + " belongs to group " + std::to_string(file.st_gid) +
               ", which this run is not in and cannot give the file it puts in its place";
    return {};
}

bool replaceKeepingOwnerAndMode(std::string_view from, std::string_view to) {
    const std::string source(trimRight(from)), target(trimRight(to));
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // Set on the file itself, never through a link put under its name; a file its
        // owner may not read (made under an unusual umask) is opened for writing.
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::open(source.c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno == EACCES) fd = ::open(source.c_str(), O_WRONLY | kFlags);
        if (fd < 0) return false;
        // The owner and group first: a change of owner clears the set-ID bits, which
        // the mode then gives back.
        struct stat made {};
        const bool set = ::fstat(fd, &made) == 0 &&
                         ((made.st_uid == old.st_uid && made.st_gid == old.st_gid) ||
                          ::fchown(fd, made.st_uid == old.st_uid ? static_cast<uid_t>(-1) : old.st_uid,
                                   made.st_gid == old.st_gid ? static_cast<gid_t>(-1) : old.st_gid) == 0) &&
                         ::fchmod(fd, old.st_mode & 07777) == 0;
        const int err = errno;
        ::close(fd);
        if (!set) {
            errno = err;
            return false;
        }
    }
    return ::rename(source.c_str(), target.c_str()) == 0;
}

std::string cannotWriteReason(std::string_view path, int* error) {
    const std::string name(trimRight(path));
    if (error) *error = 0;
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0)
        return errno == ENOENT ? cannotMakeReason(name, error) : systemReason(name, errno, error);
    if (!S_ISREG(info.st_mode)) return notRegularText(name, info);
    // Opened as the run would write it, without truncating it; nothing is written.
    const int fd = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return systemReason(name, errno, error);
    ::close(fd);
    return {};
}

std::string cannotOpenNewReason(std::string_view path, bool deviceAsItIs) {
    const std::string name(trimRight(path));
    if (name.empty() || name.size() > kMaxPath) return {};  // the open's own refusal
    if (const std::string use = fileReadAs(name); !use.empty()) return name + " is " + use + ": it is left alone";
    bool asItIs = false, spared = false;
    int iostat = 0;
    if (std::string why = roomRefusal(name, deviceAsItIs, asItIs, iostat, spared); !why.empty()) return why;
    if (asItIs) return {};
    // The file is moved to its backup name and a new one made: the folder must take
    // both, and in a sticky folder the file must be the run's to move.
    if (std::string why = cannotMakeReason(name); !why.empty()) return why;
    return cannotReplaceReason(name);
}

namespace {

// OPNFIL; with regularInput, the file (a symbolic link followed) is only read and must
// be a regular file.
void openUnit(int unit, std::string_view directory, std::string_view name, std::string_view extension,
              std::string_view status, std::string_view form, bool regularInput, int& iostat) {
    const std::string path = joinPath(directory, name, extension);
    kept.openReason.clear();
    kept.sparedRead = false;
    if (path.size() > kMaxPath) {
        iostat = rf::kBadFileName;
        kept.openReason = "the file name is longer than 255 characters";
        return;
    }

    // The form, with an optional record length of four digits after "=".
    std::string_view formWord = form.substr(0, std::min<std::size_t>(form.size(), 20));
    std::size_t recl = 0;
    if (std::size_t eq = formWord.find('='); eq != std::string_view::npos) {
        std::string_view digits = formWord.substr(eq + 1, 4);
        int length = 0;
        if (int st = rf::readText(digits, "(I4)", {length}); st != 0) {
            iostat = st;
            return;
        }
        if (length < 0) {
            iostat = kUnknownOpenWord;
            return;
        }
        recl = static_cast<std::size_t>(length);
        formWord = formWord.substr(0, eq);
    }
    const std::string f = upperCase(trimRight(formWord));
    rf::Form rfForm;
    if (f == "FORMATTED")
        rfForm = rf::Form::Formatted;
    else if (f == "UNFORMATTED" || f == "IEEE-UNFORMATTED")
        rfForm = rf::Form::Unformatted;
    else {
        iostat = kUnknownOpenWord;
        return;
    }

    struct Word {
        std::string_view word;
        rf::OpenStatus status;
        bool keepBackup;
    };
    static constexpr Word kWords[] = {
        {"OLD", rf::OpenStatus::Old, false},         {"READ", rf::OpenStatus::Read, false},
        {"APPEND", rf::OpenStatus::Append, false},   {"NEW", rf::OpenStatus::New, true},
        {"PRINT", rf::OpenStatus::Print, true},      {"SCRATCH", rf::OpenStatus::Scratch, false},
        {"UNKNOWN", rf::OpenStatus::Unknown, false},
    };
    const Word* word = nullptr;
    for (const Word& w : kWords)
        if (blankPaddedEqual(status, w.word)) word = &w;
    if (!word) {
        iostat = kUnknownOpenWord;
        return;
    }

    const bool namedScratch = word->status == rf::OpenStatus::Scratch && !path.empty();
    // Nothing writes over a file the run reads, unless the run writes that file itself on this unit.
    const bool writes = word->keepBackup || namedScratch || word->status == rf::OpenStatus::Unknown ||
                        word->status == rf::OpenStatus::Append;
    // The name is resolved once, and only while the run reads any file.
    ResolvedName resolved;
    const bool listed = writes && !path.empty() && !kept.readFiles.empty();
    if (listed) {
        resolved = resolveName(path);
        if (const std::string use = readUse(resolved, unit); !use.empty()) {
            iostat = rf::kFileExists;
            kept.openReason = path + " is " + use + ": it is left alone";
            kept.sparedRead = true;
            return;
        }
    }
    bool asItIs = false;  // a character device: written without a backup
    if ((word->keepBackup || namedScratch) && !path.empty()) {
        // A file that another unit holds is not moved away under it: the open
        // reports it as connected.
        const rf::FileInfo held = rf::inquireFile(path);
        if (held.exists && held.unit != 0 && held.unit != unit) {
            iostat = rf::kAlreadyConnected;
            kept.openReason = path + " is open on unit " + std::to_string(held.unit) + " of this run";
            return;
        }
        if (held.unit == unit) rf::close(unit);
        if (!makeRoom(path, word->keepBackup, asItIs, iostat)) return;
    }
    rf::OpenSpec spec;
    spec.regularOnly = namedScratch || word->status == rf::OpenStatus::Unknown || regularInput;
    spec.followLinks = regularInput;
    spec.name = path;
    spec.status = asItIs ? rf::OpenStatus::Old : word->status;
    spec.form = rfForm;
    spec.access = rf::Access::Sequential;
    spec.recl = recl;
    rf::clearSystemError();
    iostat = rf::open(unit, spec);
    if (iostat == 0 && word->status != rf::OpenStatus::Append) rf::rewind(unit);
    // A file the run reads that this open has made is found by its inode from now on.
    if (iostat == 0 && listed && !resolved.exists) kept.readSet.made(resolved);
    if (iostat != 0) {
        const int err = rf::lastSystemError();
        struct stat info {};
        if (regularInput && iostat == rf::kOpenFailure && (err == EINVAL || err == EISDIR)) {
            // The file opened was no regular file: what the name leads to, or what it led to.
            kept.openReason = notRegularFile(path, true);
            if (kept.openReason.empty()) kept.openReason = path + " was not a regular file when it was opened";
        } else if (spec.regularOnly && !regularInput && ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            kept.openReason = notRegular(path, info);
        } else if (iostat == rf::kAlreadyConnected && !path.empty()) {
            // Another unit of this run holds the file: which one, and what the run reads it as.
            const std::string use = fileReadAs(path);
            const std::string unitText = "open on unit " + std::to_string(rf::inquireFile(path).unit);
            kept.openReason = path + " is " + (use.empty() ? unitText + " of this run" : use + ", " + unitText);
        } else if (path.empty()) {
            kept.openReason = "no scratch file can be made in " + rf::scratchDirectory() + ": " +
                              (err != 0 ? systemErrorText(err) : ioStatusText(iostat));
        } else {
            kept.openReason = path + ": " + (err != 0 ? systemErrorText(err) : ioStatusText(iostat));
        }
    }
}

}  // namespace

void OPNFIL(int unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view status, std::string_view form, int& iostat) {
    openUnit(unit, directory, name, extension, status, form, false, iostat);
}

void openRegularInput(int unit, std::string_view name, int& iostat, std::string_view form) {
    openUnit(unit, "", name, "", "READ", form, true, iostat);
}

void openRegularFile(int unit, std::string_view directory, std::string_view name, std::string_view extension,
                     std::string_view status, std::string_view form, int& iostat) {
    const std::string path = joinPath(directory, name, extension);
    if (std::string irregular = notRegularFile(path, false); !irregular.empty()) {
        iostat = rf::kOpenFailure;
        kept.openReason = std::move(irregular) + ": it is left alone";
        kept.sparedRead = false;
        return;
    }
    OPNFIL(unit, directory, name, extension, status, form, iostat);
}

const std::string& openFailureReason() { return kept.openReason; }

bool openSparedAFileRead() { return kept.sparedRead; }

std::string writeFailureReason(int status, int systemError) {
    if (systemError != 0) return systemErrorText(systemError);
    const std::string text = ioStatusText(status);
    const std::size_t colon = text.find(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

void OPNOLD(int unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view /*status*/, std::string_view form, int& iostat) {
    OPNFIL(unit, directory, name, extension, "OLD", form, iostat);
}

int CLSFIL(int unit, int& iostat) {
    iostat = rf::close(unit);
    return iostat;
}

// ---------------------------------------------------------------- status texts

namespace {

struct IoText {
    int number;
    const char* text;
};

constexpr IoText kIoTexts[] = {
    {21, "DUPLICATE FILE SPECIFICATIONS"},
    {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"},
    {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"},
    {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
    {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"},
    {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"},
    {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"},
    {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"},
    {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO RECORD-FILE LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"},
    {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"},
    {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"},
    {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"},
    {616, "INVALID NUMBER IN INPUT"},
};
static_assert(std::size(kIoTexts) == 56);

// The number right-aligned in six characters, "******" when it needs more.
std::string sixDigits(int n) {
    char buf[16];
    int k = std::snprintf(buf, sizeof buf, "%6d", n);
    return k > 6 ? std::string("******") : std::string(buf, 6);
}

}  // namespace

void IOSTXT(int number, TextOut text) {
    text.fill(' ');
    const std::string key = sixDigits(number);
    for (const IoText& e : kIoTexts) {
        if (sixDigits(e.number) == key) {
            text.assign(key + ":" + e.text);
            return;
        }
    }
    text.assign("OPERATING SYSTEM MESSAGE NO.:");
    if (text.size() >= 36) std::copy_n(key.data(), 6, text.data() + 30);
}

void ERRTXT(int number, TextOut text) {
    char buf[256];
    const char* msg = strerror_r(number, buf, sizeof buf);
    text.assign(msg ? msg : "");
}

// ---------------------------------------------------------------- system queries

void ENVVAL(std::string_view name, TextOut value) {
    std::string_view n = trimRight(name);
    value.fill(' ');
    if (n.empty() || n.size() > 79) return;
    if (auto v = sys::queries().env(n)) value.assign(*v);
}

void USRNAM(TextOut name) {
    if (!kept.haveUser) {
        kept.user = sys::queries().loginName();
        kept.haveUser = true;
    }
    name.assign(kept.user.view());
}

void PROCID(int& number) { number = static_cast<int>(sys::queries().processId() & 0x7fffffffL); }

namespace {

// The scratch file reserved by SCRNAM; removed at process end when it is still empty.
std::string reservedScratch;

void removeEmptyScratch() {
    if (reservedScratch.empty()) return;
    struct stat st{};
    if (::stat(reservedScratch.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        ::unlink(reservedScratch.c_str());
}

std::string envText(std::string_view name) {
    FixedText<256> v;
    ENVVAL(name, v);
    return v.str();
}

// Creates dir/<stem>_<k> exclusively for the first free k; the name, or the last
// candidate when none could be created (the later open then reports why).
std::string reserveScratch(const std::string& dir, const std::string& stem) {
    std::string base = dir;
    if (base.empty() || base.back() != '/') base += '/';
    base += stem;
    std::string candidate;
    for (int k = 1; k <= 9999; ++k) {
        candidate = base + "_" + std::to_string(k);
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            static const bool registered = std::atexit(removeEmptyScratch) == 0;
            (void)registered;
            reservedScratch = candidate;
            return candidate;
        }
        if (errno != EEXIST) break;
    }
    return candidate;
}

}  // namespace

void SCRNAM(TextOut name) {
    if (!kept.haveScratch) {
        std::string dir = envText("TMPDIR");
        if (dir.empty()) dir = envText("TMP");
        FixedText<20> user;
        USRNAM(user);
        std::string stem = user.isBlank() ? std::string("TMP") : user.str();
        int pid = 0;
        PROCID(pid);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%010d", pid);
        stem += digits;
        // A directory too long for the 80-character name falls back to /tmp.
        constexpr std::size_t kRoom = 80 - 6;  // "/", "_" and four suffix digits
        if (dir.empty() || dir.size() + stem.size() > kRoom) dir = "/tmp";
        kept.scratch = reserveScratch(dir, stem);
        kept.haveScratch = true;
    }
    name.assign(kept.scratch.view());
}

}  // namespace osk
