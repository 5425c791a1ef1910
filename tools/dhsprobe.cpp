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
//   set NAME VALUE     sets a parameter by name; answers IERR
//   pool LENGT NWR NMDF
//                      sets LENGT and NWR, opens NMDF scratch MD-files of block size
//                      1 (units 11, 12, ...) and lays out the buffer pool; answers
//                      the number of buffers, the hashing-table size and the index
//                      of the first buffer
//   wi F IPT N SEED    writes N words at IPT of MD-file F, the word at address a
//                      being (SEED x 2654435761 + a) mod 2^32; answers the returned
//                      IPT and IERR
//   ri F IPT N SEED    reads them back; answers IPT, IERR and, with IERR 0, "ok" or
//                      the first address whose word differs
//   hchk               checks the hashing table; answers IERR
//   dhs                opens the system as the toolkit does: 50 CD-arrays, two
//                      MD-files of block size 1 on units 13 and 14, the master file
//                      and the CD-file on 11 and 12; answers IERR
//   a F N              allocates N words in MD-file F; answers the pointer and IERR
//   rel F P N          releases N words at P; answers IERR
//   flush F            flushes MD-file F; answers IERR
//   pk F IPT           one word of MD-file F as an integer, then IERR
//   ce A IP            element IP of CD-array A, then IERR
//   ca A N             a new area of N elements in CD-array A: its first element, IERR
//   cw A IP N SEED     writes N elements from IP with the pattern of wi; answers the
//   cr A IP N SEED     returned IP and IERR (cr also "ok" or the first differing element)
//   dg                 starts the toolkit as the FEM loader does (units 69, 11-14) and
//                      defines MD-file 1 as the database output file; answers the
//                      start status and the status of the definition
//   fmt PATH           a new formatted file on unit 20 as the output file; answers
//                      the open status and the status of the definition
//   put NAME V...      (NAME not starting with a digit) puts a record of those fields (BUF(1) = their count + 1);
//                      answers the status
//   done NAME          completes the growing table of NAME; answers the status
//   dir NAME           the table words IATAB IPTAB NWTAB NWALL NRTAB IPHED of NAME
//   ps F IPT           one word of MD-file F as a real (%.9g), then IERR
// Every command clears IERR after answering.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "datagroups/datagroups.h"
#include "frame/message.h"
#include "platform/recfile.h"
#include "storage/cio/catalog.h"
#include "storage/cio/transfer.h"
#include "storage/alloc.h"
#include "storage/cdarray.h"
#include "storage/dhs.h"
#include "storage/open.h"
#include "storage/mdfile.h"
#include "storage/msglog.h"
#include "storage/pool.h"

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

int pattern(long long seed, long long a) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(seed) * 2654435761ULL +
                                                       static_cast<std::uint64_t>(a)));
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
        } else if (cmd == "put" && line.find_first_not_of(" \t", line.find("put") + 3) != std::string::npos &&
                   std::isdigit(static_cast<unsigned char>(line[line.find_first_not_of(" \t", line.find("put") + 3)]))) {
            long long pos = 0;
            if (!(in >> pos)) {
                answer("error: put POS HEX...");
                continue;
            }
            std::vector<int> words;
            std::string h;
            bool good = true;
            while (in >> h) {
                std::uint32_t w = 0;
                const auto r = std::from_chars(h.data(), h.data() + h.size(), w, 16);
                good = good && r.ec == std::errc() && r.ptr == h.data() + h.size();
                words.push_back(static_cast<int>(w));
            }
            if (!good || pos < 0 || pos > 2147483647) {
                answer("error: put POS HEX...");
                continue;
            }
            answer(std::to_string(IOUT00(1, static_cast<int>(words.size()), words, static_cast<int>(pos), 1)));
        } else if (cmd == "get") {
            long long pos = 0;
            int n = 0;
            if (!(in >> pos >> n) || n < 0 || n > 1000000 || pos < 0 || pos > 2147483647) {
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
        } else if (cmd == "set") {
            std::string name;
            int value = 0;
            if (!(in >> name >> value)) {
                answer("error: set NAME VALUE");
                continue;
            }
            IDHS00(name, value, 1);
            answer(std::to_string(DHSCTL.IERR));
        } else if (cmd == "pool") {
            int lengt = 0, nwr = 0, nmdf = 0;
            if (!(in >> lengt >> nwr >> nmdf) || nmdf < 0 || nmdf > 25) {
                answer("error: pool LENGT NWR NMDF");
                continue;
            }
            IDHS00("LENGT", lengt, 1);
            IDHS00("NWR", nwr, 1);
            std::vector<int> mnws(static_cast<std::size_t>(nmdf), 1), units(static_cast<std::size_t>(nmdf)),
                kmax(static_cast<std::size_t>(nmdf));
            for (int k = 0; k < nmdf; ++k) units[static_cast<std::size_t>(k)] = 11 + k;
            MDOP00(nmdf, nwr, mnws, units, kmax);
            if (DHSCTL.IERR == 0) BUOP01();
            if (DHSCTL.IERR != 0)
                answer("error " + std::to_string(DHSCTL.IERR));
            else
                answer(std::to_string(DHSCTL.NBUF) + " " + std::to_string(DHSCTL.A(DHSCTL.IXHASH + 1)) + " " +
                       std::to_string(POOLST.firstMain));
        } else if (cmd == "wi" || cmd == "ri" || cmd == "cw" || cmd == "cr") {
            // MD-file words (wi, ri) or CD-array elements (cw, cr) of the pattern.
            const bool md = cmd[1] == 'i';
            const bool write = cmd[0] == 'w' || cmd == "cw";
            int f = 0, ip = 0, n = 0;
            long long seed = 0;
            if (!(in >> f >> ip >> n >> seed) || n < 0 || n > 50000000) {
                answer("error: " + cmd + (md ? " F IPT N SEED" : " A IP N SEED"));
                continue;
            }
            std::vector<int> words(static_cast<std::size_t>(n));
            const int first = ip;
            if (write) {
                for (int i = 0; i < n; ++i) words[static_cast<std::size_t>(i)] = pattern(seed, static_cast<long long>(first) + i);
                if (md)
                    MAWI02(f, ip, n, words);
                else
                    NCDW01(f, ip, n, words);
                answer(std::to_string(ip) + " " + std::to_string(DHSCTL.IERR));
            } else {
                if (md)
                    MARI02(f, ip, n, words);
                else
                    NCDR01(f, ip, n, words);
                std::string text = std::to_string(ip) + " " + std::to_string(DHSCTL.IERR);
                if (DHSCTL.IERR == 0) {
                    std::string verdict = "ok";
                    for (int i = 0; i < n; ++i)
                        if (words[static_cast<std::size_t>(i)] != pattern(seed, static_cast<long long>(first) + i)) {
                            verdict = std::to_string(static_cast<long long>(first) + i);
                            break;
                        }
                    text += " " + verdict;
                }
                answer(text);
            }
        } else if (cmd == "dhs") {
            const std::vector<int> mnws{1, 1}, mmdfu{13, 14}, mcdfu{11, 12};
            int nwr = 0;
            answer(std::to_string(OPEN00(50, 2, 0, nwr, {}, mnws, mcdfu, mmdfu, {})));
        } else if (cmd == "a") {
            int f = 0, n = 0;
            in >> f >> n;
            const int p = IAMS03(f, n);
            answer(std::to_string(p) + " " + std::to_string(DHSCTL.IERR));
        } else if (cmd == "rel") {
            int f = 0, p = 0, n = 0;
            in >> f >> p >> n;
            REMS03(f, p, n);
            answer(std::to_string(DHSCTL.IERR));
        } else if (cmd == "flush") {
            int f = 0;
            in >> f;
            FLSH02(f);
            answer(std::to_string(DHSCTL.IERR));
        } else if (cmd == "pk") {
            int f = 0, ipt = 0, w = 0;
            in >> f >> ipt;
            MARI02(f, ipt, 1, std::span<int>(&w, 1));
            answer(std::to_string(w) + " " + std::to_string(DHSCTL.IERR));
        } else if (cmd == "ce") {
            int a = 0, ip = 0;
            in >> a >> ip;
            const int v = ICDR00(a, ip);
            answer(std::to_string(v) + " " + std::to_string(DHSCTL.IERR));
        } else if (cmd == "ca") {
            int a = 0, n = 0;
            in >> a >> n;
            const int v = IACD03(a, n);
            answer(std::to_string(v) + " " + std::to_string(DHSCTL.IERR));
        } else if (cmd == "dg") {
            MESSAG(69, 5, 2);
            int ncda = 50, ierr = 0;
            const std::vector<int> iucd{11, 12}, iumd{13, 14};
            ZEFTOL(69, -1, ncda, iucd, 2, iumd, ierr);
            int nin = 0, nout = 1, e = 0;
            DFIL73(nin, "DEFAULT", nout, "KELDOR", 0, e);
            answer(std::to_string(ierr) + " " + std::to_string(e));
        } else if (cmd == "fmt") {
            std::string path;
            if (!(in >> path)) {
                answer("error: fmt PATH");
                continue;
            }
            rf::OpenSpec spec;
            spec.name = path;
            spec.status = rf::OpenStatus::Unknown;
            const int st = rf::open(20, spec);
            int nin = 0, nout = 20, e = 0;
            if (st == 0) DFIL73(nin, "DEFAULT", nout, "FORMATTED", 0, e);
            answer(std::to_string(st) + " " + std::to_string(e));
        } else if (cmd == "put") {
            std::string name;
            std::vector<float> buf(1, 0.0f);
            float v = 0.0f;
            in >> name;
            for (std::string t; in >> t;) {
                const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
                if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
                    buf.clear();
                    break;
                }
                buf.push_back(v);
            }
            if (name.empty() || buf.empty()) {
                answer("error: put NAME V...");
                continue;
            }
            buf[0] = static_cast<float>(buf.size());
            int nw = static_cast<int>(buf.size()), nwput = nw, e = 0;
            PRES73(name, nw, buf, nwput, e);
            answer(std::to_string(e));
        } else if (cmd == "done") {
            std::string name;
            in >> name;
            int e = 0;
            PTCL73(name, e);
            answer(std::to_string(e));
        } else if (cmd == "dir") {
            std::string name;
            in >> name;
            int ind = 0, nref = 0, irec = 0, e = 0;
            CDGN73(name, ind, nref, irec, e);
            if (ind == 0) {
                answer("none " + std::to_string(e));
                continue;
            }
            std::string text;
            for (int w : {IATAB, IPTAB, NWTAB, NWALL, NRTAB, IPHED}) text += (text.empty() ? "" : " ") + std::to_string(dgWord(ind, w));
            answer(text);
        } else if (cmd == "ps") {
            int f = 0, ipt = 0;
            in >> f >> ipt;
            float w = 0.0f;
            MARS02(f, ipt, 1, std::span<float>(&w, 1));
            char b[32];
            std::snprintf(b, sizeof b, "%.9g", static_cast<double>(w));
            answer(std::string(b) + " " + std::to_string(DHSCTL.IERR));
        } else if (cmd == "hchk") {
            HCHK02();
            answer(std::to_string(DHSCTL.IERR));
        } else {
            answer("error: unknown command " + cmd);
        }
        DHSCTL.IERR = 0;
    }
    rf::close_all();
    return 0;
}
