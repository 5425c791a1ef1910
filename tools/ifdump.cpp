// ifdump: loads a formatted interface file into a database file as the FEM loader
// does and lists what the database holds.
//
//   ifdump FILE [-o OUT]
//   ifdump --cards FILE [ENDCUT] [--ecc]
//
// First line "MRES73 <status>" (the load), then per data group in directory order
// "NAME NREC IREF...", then for each record of a walk over the group
// "NAME STATUS NW" and its fields (%.9g; at most the first eight, then the last).
// With -o OUT the database is then copied into OUT as a formatted interface file.
// With --cards the FEM import loads FILE and writes its model cards to cards.inp (the
// section cards from the endcut file ENDCUT, or from the eccentricities with --ecc);
// the listing and the messages go to standard output.
#include <cstdio>
#include <utility>
#include <string>
#include <vector>

#include "datagroups/datagroups.h"
#include "feminput/feminput.h"
#include "frame/progstart.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "frame/message.h"
#include "platform/recfile.h"

namespace {

std::string number(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
    return b;
}

int openFile(int unit, const std::string& name, rf::OpenStatus status) {
    rf::OpenSpec spec;
    spec.name = name;
    spec.status = status;
    return rf::open(unit, spec);
}

// Splits a file text at its last full stop into name and extension.
std::pair<std::string, std::string> nameAndExtension(const std::string& text) {
    const std::size_t dot = text.rfind('.');
    const std::size_t slash = text.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {text, ""};
    return {text.substr(0, dot), text.substr(dot)};
}

int cards(int argc, char** argv) {
    using namespace osk;
    std::string in, endcut;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--ecc")
            JOBCOM.IECCNT = -1;
        else if (in.empty())
            in = a;
        else if (endcut.empty())
            endcut = a;
        else
            in.clear(), i = argc;
    }
    if (in.empty()) {
        std::fprintf(stderr, "usage: ifdump --cards FILE [ENDCUT] [--ecc]\n");
        return 2;
    }
    // The listing and the message log are standard output.
    int start = 62, log = 6;
    PRUNIT(1, start, log);
    constexpr int cardUnit = 30;
    if (openFile(cardUnit, "cards.inp", rf::OpenStatus::Unknown) != 0) {
        std::fprintf(stderr, "ifdump: cannot open cards.inp\n");
        return 2;
    }
    try {
        const auto [name, ext] = nameAndExtension(in);
        int status = 0;
        RDTFEM(92, name, ext, status);
        if (status == 0) {
            WRTNODE(cardUnit);
            WRTELEM(cardUnit);
            WRTMAT(cardUnit);
            WRTPMAS(cardUnit);
            const auto [cutName, cutExt] = nameAndExtension(endcut);
            WRTSECT(cardUnit, 93, cutName, cutExt);
        }
        rf::endfile(cardUnit);
        std::printf("WARNINGS %d ERRORS %d FATAL %d\n", NWARN, IOUNIT.NERROR, IOUNIT.NFATAL);
    } catch (const ProgramStop& stop) {
        rf::close_all();
        return stop.exitCode;
    }
    std::fflush(stdout);
    rf::close_all();
    return IOUNIT.NERROR + IOUNIT.NFATAL == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace osk;
    if (argc >= 2 && std::string(argv[1]) == "--cards") return cards(argc, argv);
    std::string in, out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc)
            out = argv[++i];
        else if (in.empty())
            in = a;
        else {
            std::fprintf(stderr, "usage: ifdump FILE [-o OUT]\n");
            return 2;
        }
    }
    if (in.empty()) {
        std::fprintf(stderr, "usage: ifdump FILE [-o OUT]\n");
        return 2;
    }
    if (openFile(21, in, rf::OpenStatus::Old) != 0) {
        std::fprintf(stderr, "ifdump: cannot open %s\n", in.c_str());
        return 2;
    }
    MESSAG(69, 5, 2);
    int ncda = 50, ierr = 0;
    const std::vector<int> iucd{11, 12}, iumd{13, 14};
    ZEFTOL(69, -1, ncda, iucd, 2, iumd, ierr);
    if (ierr != 0) {
        std::printf("ZEFTOL %d\n", ierr);
        rf::close_all();
        return 1;
    }
    int nin = 21, nout = 1, e = 0;
    DFIL73(nin, "FORMATTED", nout, "KELDOR", 0, e);
    int load = 0;
    MRES73(2, load);
    std::printf("MRES73 %d\n", load);
    if (load < 0) {
        rf::close_all();
        return 1;
    }
    PSEL73(1, e);
    nin = 1;
    nout = 1;
    DFIL73(nin, "KELDOR", nout, "KELDOR", 0, e);
    int isup = 1;
    CSEL73(isup, e);
    std::vector<float> buf(100000);
    for (int i = 1; i <= DGSTATE.NPTAB; ++i) {
        const FixedText<8> name = DGSTATE.dirName[static_cast<std::size_t>(i)];
        if (dgWord(18 * (i - 1) + 1, IFTAB) == 0 || name.isBlank()) continue;
        int nrec = 0, nref = 0;
        std::array<int, 3> iref{};
        GNRC73(name.view(), nrec, iref, nref, e);
        std::string line = std::string(name.trimmed()) + " " + std::to_string(nrec);
        for (int k = 0; k < std::max(nref, 1); ++k) line += " " + std::to_string(iref[static_cast<std::size_t>(k)]);
        std::printf("%s\n", line.c_str());
        GRST73(name.view(), 0, e);
        for (int guard = 0; guard < 10000000; ++guard) {
            FixedText<8> n = name;
            int nw = 0, maxw = static_cast<int>(buf.size());
            GREC73(n, nw, buf, maxw, e);
            if (e == 7303 || e < 0) break;
            std::string rec = std::string(name.trimmed()) + " " + std::to_string(e) + " " + std::to_string(nw);
            for (int k = 2; k <= nw && k <= 9; ++k) rec += " " + number(buf[static_cast<std::size_t>(k - 1)]);
            if (nw > 9) rec += " .. " + number(buf[static_cast<std::size_t>(nw - 1)]);
            std::printf("%s\n", rec.c_str());
        }
    }
    if (!out.empty()) {
        if (openFile(22, out, rf::OpenStatus::Unknown) != 0) {
            std::fprintf(stderr, "ifdump: cannot open %s\n", out.c_str());
            rf::close_all();
            return 2;
        }
        nin = 1;
        nout = 22;
        DFIL73(nin, "DEFAULT", nout, "FORMATTED", 0, e);
        int copy = 0;
        MRES73(2, copy);
        std::printf("COPY %d\n", copy);
        rf::endfile(22);
    }
    std::fflush(stdout);
    rf::close_all();
    return 0;
}
