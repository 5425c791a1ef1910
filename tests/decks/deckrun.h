// Runs the built program in a fresh temporary directory and reads what it wrote.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace deckrun {

namespace fs = std::filesystem;

// A fresh directory under the system temp dir, removed at the end of the test.  A
// short prefix gives a short absolute name (one that a card's columns hold).
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "oskdeck-") {
        std::string tmpl = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path_ = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline bool exists(const fs::path& p) { return fs::exists(p); }

// The whole content of a file ("" when it cannot be read).
inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The example deck of the source tree.
inline std::string exampleDeck() { return readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "example.inp"); }

// A card built from (column, text) pairs, blank between, with its line end.
inline std::string card(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string s;
    for (const auto& [col, text] : parts) {
        const auto start = static_cast<std::size_t>(col - 1);
        if (s.size() < start + text.size()) s.resize(start + text.size(), ' ');
        s.replace(start, text.size(), text);
    }
    return s + "\n";
}

inline std::vector<std::string> readLines(const fs::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// True when some line of the file equals the text exactly (trailing blanks ignored).
inline bool hasLine(const fs::path& p, const std::string& text) {
    auto strip = [](std::string s) {
        while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
        return s;
    };
    for (const auto& l : readLines(p))
        if (strip(l) == strip(text)) return true;
    return false;
}

// True when some line of the file contains the text.
inline bool hasText(const fs::path& p, const std::string& text) {
    for (const auto& l : readLines(p))
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// True when some line of the file contains `first` and the next line is `second`
// exactly.
inline bool followedBy(const fs::path& p, const std::string& first, const std::string& second) {
    const std::vector<std::string> lines = readLines(p);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].find(first) != std::string::npos && lines[i + 1] == second) return true;
    return false;
}

// A restart file of records 1 and 2 alone, framed as the program writes them (a
// 4-byte little-endian count before and after each record): the FEM file's name (32
// characters), then the version word (8), job name (8), date (11), time (8), title
// (80) and units (a 4-byte integer 2).
inline std::string restartHead(const std::string& version) {
    const auto framed = [](const std::string& bytes) {
        const unsigned n = static_cast<unsigned>(bytes.size());
        const std::string count{static_cast<char>(n & 0xff), static_cast<char>(n >> 8), '\0', '\0'};
        return count + bytes + count;
    };
    const auto padded = [](std::string text, std::size_t width) { return text.append(width - text.size(), ' '); };
    return framed(padded("", 32)) + framed(padded(version, 8) + padded("", 8) + padded("17-DEC-2026", 11) +
                                           padded("12:00:00", 8) + padded("AN OLDER PROGRAM'S FILE", 80) +
                                           std::string{'\2', '\0', '\0', '\0'});
}

// The numbers at the start of a text, up to the first word that is not one.
inline std::vector<double> numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> v;
    double x = 0.0;
    while (in >> x) v.push_back(x);
    return v;
}

struct Result {
    int exitCode = -1;
    std::string out;  // standard output and standard error, merged
};

// Runs the program with the arguments in dir; standard input is /dev/null.  The
// shell text `prefix` comes before the program (variables, "timeout 20", "ulimit
// -f 40;").
inline Result run(const fs::path& dir, const std::vector<std::string>& args, const std::string& prefix = "") {
    std::string cmd = "cd '" + dir.string() + "' && " + prefix + " '" + std::string(OSK_BINARY_DIR) + "/oskavernim'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " </dev/null 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The model part that the example deck (option DATA) leaves in the restart file:
// a sound file for a comma-form RESTART 1, which reads the model from it before it
// makes its restart input.  Made once per test program.
inline const std::string& exampleModelPart() {
    static const std::string bytes = [] {
        TempDir dir;
        writeFile(dir.path() / "example.inp", exampleDeck());
        run(dir.path(), {"/INPUT=example.inp"});
        return readBytes(dir.path() / "oskavernim.res");
    }();
    return bytes;
}

}  // namespace deckrun
