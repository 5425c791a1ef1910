// dhsprobe: drives the storage library one command a line (test driver).  Each
// command is answered by one line starting with "= "; the library's own lines go to
// its print unit (standard output) before it.
//
//   open NAME MODE     catalogue NAME ("-" for a blank name) as a word file in row 1
//                      (sector size 1, unit 7) with MODE as status code; answers the
//                      status, the outcome code, the size word and the byte-order
//                      switch of the row
//   put POS HEX...     write the words (8 hex digits each) at word pointer POS;
//                      answers the result
//   get POS N          read N words at POS; answers the result, then the words read
//                      as 8 hex digits
//   close              close the file of row 1; answers 0
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/recfile.h"
#include "storage/cio/catalog.h"
#include "storage/cio/transfer.h"
#include "storage/dhs.h"

namespace {

void answer(const std::string& text) {
    rf::writeLine(6, "= " + text);
    rf::flush(6);
}

bool readLine(std::string& line) {
    line.clear();
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return c != EOF || !line.empty();
}

std::string hex8(int w) {
    char b[16];
    std::snprintf(b, sizeof b, "%08x", static_cast<unsigned>(w));
    return b;
}

}  // namespace

int main() {
    using namespace osk;
    std::string line;
    while (readLine(line)) {
        std::istringstream in(line);
        std::string cmd;
        if (!(in >> cmd)) continue;
        if (cmd == "open") {
            std::string name;
            int mode = 0;
            if (!(in >> name >> mode)) {
                answer("error: open NAME MODE");
                continue;
            }
            if (name == "-") name.clear();
            int mxphys = 0;
            int istat = mode;
            const int st = ICAT00(1, 1, mxphys, 7, name, istat, 2);
            const int size = st == 0 ? ioWord(1, kIoSize) : 0;
            answer(std::to_string(st) + " " + std::to_string(istat) + " " + std::to_string(size) + " " +
                   std::to_string(ISWP00(0, 1)));
        } else if (cmd == "put") {
            long long pos = 0;
            if (!(in >> pos)) {
                answer("error: put POS HEX...");
                continue;
            }
            std::vector<int> words;
            std::string h;
            while (in >> h) words.push_back(static_cast<int>(std::stoul(h, nullptr, 16)));
            answer(std::to_string(IOUT00(1, static_cast<int>(words.size()), words, static_cast<int>(pos), 1)));
        } else if (cmd == "get") {
            long long pos = 0;
            int n = 0;
            if (!(in >> pos >> n) || n < 0 || n > 1000000) {
                answer("error: get POS N");
                continue;
            }
            std::vector<int> words(static_cast<std::size_t>(n));
            const int r = IINP00(1, n, words, static_cast<int>(pos), 1);
            std::string text = std::to_string(r);
            for (int i = 0; i < r; ++i) text += " " + hex8(words[static_cast<std::size_t>(i)]);
            answer(text);
        } else if (cmd == "close") {
            answer(std::to_string(ICLO00(1)));
        } else {
            answer("error: unknown command " + cmd);
        }
    }
    rf::close_all();
    return 0;
}
