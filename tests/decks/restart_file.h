// The restart file in the deck tests: its items as the independent Python decoder
// (restart_decode.py) prints them, and the file less its run date and time.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "deckrun.h"

namespace restartfile {

// A folder of its own where the runs of a test follow one another, as a user's
// runs do, reading and writing oskavernim.res there.
class RunFolder {
protected:
    std::filesystem::path path(const std::string& name) const { return dir_.path() / name; }
    deckrun::Result run(const std::string& name, const std::string& deck) {
        deckrun::writeFile(path(name + ".inp"), deck);
        return deckrun::run(dir_.path(), {"/INPUT=" + name});
    }
    std::string res() const { return deckrun::readBytes(path("oskavernim.res")); }
    deckrun::TempDir dir_;
};

inline bool havePython() { return std::system("python3 -c '' >/dev/null 2>&1") == 0; }

// What the decoder prints for the file with `what` (sizes, model or offsets); ""
// when it fails.
inline std::string decode(const std::string& what, const std::filesystem::path& file) {
    const std::string cmd = "python3 '" + std::string(OSK_SOURCE_DIR) + "/tests/decks/restart_decode.py' " + what +
                            " '" + file.string() + "'";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    return pclose(p) == 0 ? out : std::string();
}

// The line "NAME=..." of the decoder's output ("" when it has none).
inline std::string lineOf(const std::string& decoded, const std::string& name) {
    const std::size_t at = decoded.find("\n" + name + "=");
    if (at == std::string::npos) return decoded.rfind(name + "=", 0) == 0 ? decoded.substr(0, decoded.find('\n')) : "";
    const std::size_t start = at + 1;
    return decoded.substr(start, decoded.find('\n', start) - start);
}

// A restart file but for record 2 (bytes 40 to 40 + 127: the date, time and title).
inline std::string withoutRecord2(const std::string& file) {
    return file.size() < 167 ? file : file.substr(0, 40) + file.substr(167);
}

}  // namespace restartfile
