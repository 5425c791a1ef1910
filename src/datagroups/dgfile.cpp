// The file table of the data-group layer, the lookups of data groups by name and
// the file-usage option.
#include <cstdio>
#include <string>

#include "datagroups/datagroups.h"
#include "datagroups/dgio.h"
#include "storage/dhs.h"
#include "storage/mdfile.h"
#include "storage/textpack.h"

namespace osk {

namespace {

bool isDatabase(std::string_view type) { return trimRight(type) == "KELDOR"; }

std::string unitWords(std::string_view type, int number) {
    return std::string(trimRight(type)) + (isDatabase(type) ? dhsFormat(" MD-file%4d", number)
                                                             : dhsFormat(" on unit%4d", number));
}

// Outcome of a walk over the file key table of a database file.
struct KeyWalk {
    bool results = false;  // a "RESULTS" entry was met
    bool readable = true;  // every entry could be read
    int version = 1;
};

// Walks the key table of MD-file `file` from word 1 until "RESULTS" or an entry
// that ends the walk (IEND, an unknown key, a damaged entry).
KeyWalk walkKeys(int file) {
    KeyWalk w;
    int ipt = 1;
    int extensions = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        dgio::KeyEntry e;
        if (!dgio::readKeyEntry(file, ipt, e)) {
            w.readable = false;
            return w;
        }
        const int nw = e.nw, lk = e.lk;
        const auto& data = e.data;
        const FixedText<8>& name = e.key;
        const std::string_view k = name.trimmed();
        if (k == "KELDOR") {
            w.version = lk < 4 ? 1 : data[3];
        } else if (k == "SCRATCH" || k == "ALLOCATE" || k == "FILENAME" || k == "EXTEND") {
        } else if (k == "IEXT") {
            if (++extensions > 999) return w;
            const int next = w.version >= 2 ? data[1] : data[2];
            if (next < 1) {
                w.readable = false;
                return w;
            }
            ipt = next;
            continue;
        } else if (k == "RESULTS") {
            w.results = true;
            return w;
        } else {
            return w;
        }
        ipt = ipt + nw + lk;
    }
    return w;
}

void emptyLine(int number) {
    if (DGSTATE.IPRLEV >= 1) dhsPrint(dhsFormat(" MD-file:%5d is empty.", number));
}

// The first database file of the run fixes the shared work arrays and reads the key
// table; the answer is 7341 when an input file holds no results.
int firstDatabase(int number, bool input) {
    DataGroupState& s = DGSTATE;
    if (s.sharedArray != 0) return 0;
    s.NPTAB = 0;
    s.MODDEF = 1;
    s.cacheRead = s.cacheWrite = 0;
    if (DHSCTL.NCDA < 50) {
        s.sharedArray = 7;
        s.pool = {8, 9, 0, 0, 0};
        s.poolSize = 2;
    } else {
        s.sharedArray = 45;
        s.pool = {46, 47, 48, 49, 50};
        s.poolSize = 5;
    }
    s.poolOwner = {};
    const KeyWalk w = walkKeys(number);
    s.keyVersion = w.version;
    if (!w.readable) DHSCTL.IERR = 0;
    if (w.results) {
        if (s.IPRLEV >= 1) dhsPrint(dhsFormat(" MD-file:%5d is direct access Results file.", number));
        return 0;
    }
    if (!input) return 0;
    emptyLine(number);
    DHSCTL.IERR = 0;
    return dg::kNotResults;
}

// Completes the growing tables built while writing the file of slot IFOUT.
void completeWritten() {
    DataGroupState& s = DGSTATE;
    const int file = dgSlot(s.IFOUT).number;
    for (int k = 0; k < s.poolSize; ++k)
        if (s.pool[static_cast<std::size_t>(k)] < 0 && s.poolOwner[static_cast<std::size_t>(k)] > 0) {
            const int ind = s.poolOwner[static_cast<std::size_t>(k)];
            int ierr = 0;
            PTCL73(s.dirName[static_cast<std::size_t>(dgEntry(ind))].view(), ierr);
        }
    for (int e = 1; e <= s.NPTAB; ++e) {
        const int ind = dg::kDirWords * (e - 1) + 1;
        if (dgWord(ind, IFTAB) == file && file != 0 && dgWord(ind, NWALL) < 0) {
            int ierr = 0;
            PTCL73(s.dirName[static_cast<std::size_t>(e)].view(), ierr);
        }
    }
}

// Searches the slots for (type, |number|) from `from`; the first free slot is noted.
int findSlot(std::string_view type, int number, int from, int& freeSlot) {
    freeSlot = 0;
    for (int n = 0; n < dg::kFileSlots; ++n) {
        const int k = (from - 1 + n) % dg::kFileSlots + 1;
        const DgFileSlot& f = dgSlot(k);
        if (f.number == 0 || f.type.isBlank()) {
            if (freeSlot == 0) freeSlot = k;
            continue;
        }
        if (f.number == number && trimRight(f.type.view()) == trimRight(type)) return k;
    }
    return 0;
}

void releaseSlot(int k) {
    DgFileSlot& f = dgSlot(k);
    f.number = 0;
    f.isel = -1;
}

void takeSlot(int k, int number, std::string_view type, bool output) {
    DgFileSlot& f = dgSlot(k);
    f = DgFileSlot{};
    f.number = number;
    f.type = trimRight(type);
    if (output && trimRight(type) == "UNFORMATTED") f.recsize = 1024;
}

}  // namespace

void DFIL73(int& NIN, std::string_view TYPIN, int& NOUT, std::string_view TYPOUT, int IPRINT, int& IERR) {
    DataGroupState& s = DGSTATE;
    if (!s.started) {
        for (int k = 1; k <= dg::kFileSlots; ++k) dgSlot(k) = DgFileSlot{};
        s.IFCUR = s.IFOUT = 0;
        s.started = true;
    }
    s.IPRLEV = IPRINT;
    ++s.generation;
    IERR = 0;
    const std::string_view tin = trimRight(TYPIN);
    const std::string_view tout = trimRight(TYPOUT);
    if (s.IPRLEV > 2) {
        dhsPrint(dhsFormat(" Maintenance print on unit%4d", DHSCTL.IW));
        dhsPrint(dhsFormat(" Printswitch%4d", s.IPRLEV));
        dhsPrint(" Input  result file is " + unitWords(tin, NIN));
        dhsPrint(" Output result file is " + unitWords(tout, NOUT));
    }

    // Input file.
    bool searched = false;
    if (tin == "DEFAULT") {
    } else if (tin == "CURRENT") {
        NIN = s.IFCUR > 0 ? dgSlot(s.IFCUR).number : 0;
    } else if (tin == "FORMATTED" || tin == "UNFORMATTED" || tin == "KELDOR") {
        const int number = NIN < 0 ? -NIN : NIN;
        const bool current = s.IFCUR > 0 && dgSlot(s.IFCUR).number == number && number != 0 &&
                             trimRight(dgSlot(s.IFCUR).type.view()) == tin;
        if (!current) {
            int freeSlot = 0;
            const int found = findSlot(tin, number, 1, freeSlot);
            searched = true;
            if (found > 0) {
                s.IFCUR = found;
                if (NIN < 0) {
                    releaseSlot(found);
                    s.IFCUR = 0;
                    searched = false;
                }
            } else if (NIN < 0) {
                searched = false;
            } else if (freeSlot == 0) {
                emptyLine(NIN);
                IERR = dg::kNoFileSlot;
                return;
            } else {
                s.IFCUR = freeSlot;
                takeSlot(freeSlot, NIN, tin, false);
                if (tin == "KELDOR") {
                    IERR = firstDatabase(NIN, true);
                    if (s.IPRLEV >= 1) dhsPrint(" Input  result file is " + unitWords(tin, NIN));
                } else if (s.IPRLEV >= 1) {
                    dhsPrint(" Input  result file is " + unitWords(tin, NIN));
                }
            }
        } else if (NIN < 0) {
            releaseSlot(s.IFCUR);
            s.IFCUR = 0;
        }
    } else if (s.IFCUR > 0) {
        dgSlot(s.IFCUR).number = 0;
    }
    if (searched && s.IFCUR > 0 && s.IFOUT > 0) {
        const DgFileSlot& in = dgSlot(s.IFCUR);
        const DgFileSlot& out = dgSlot(s.IFOUT);
        if (in.number == out.number && in.type.view() == out.type.view()) completeWritten();
    }

    // Output file.
    if (tout == "DEFAULT") return;
    if (tout == "CURRENT") {
        NOUT = s.IFOUT > 0 ? dgSlot(s.IFOUT).number : 0;
        return;
    }
    if (tout != "FORMATTED" && tout != "UNFORMATTED" && tout != "KELDOR") {
        if (s.IFOUT > 0) dgSlot(s.IFOUT).number = 0;
        return;
    }
    const int number = NOUT < 0 ? -NOUT : NOUT;
    if (s.IFOUT > 0 && dgSlot(s.IFOUT).number == number && number != 0 &&
        trimRight(dgSlot(s.IFOUT).type.view()) == tout) {
        if (NOUT < 0) {
            releaseSlot(s.IFOUT);
            s.IFOUT = 0;
        }
        return;
    }
    int freeSlot = 0;
    const int found = findSlot(tout, number, s.IFOUT > 0 ? s.IFOUT : 1, freeSlot);
    if (found > 0) {
        s.IFOUT = found;
        if (NOUT < 0) {
            releaseSlot(found);
            s.IFOUT = 0;
        }
        return;
    }
    if (NOUT < 0) return;
    if (freeSlot == 0) {
        emptyLine(NOUT);
        IERR = dg::kNoFileSlot;
        return;
    }
    s.IFOUT = freeSlot;
    takeSlot(freeSlot, NOUT, tout, true);
    if (tout == "KELDOR") firstDatabase(NOUT, false);
    if (s.IPRLEV >= 1) dhsPrint(" Output result file is " + unitWords(tout, NOUT));
}

namespace {

void splitCode(int code, int& NREF, int& IREC) {
    NREF = code % 10;
    IREC = (code % 100) / 10;
}

int searchDir(const FixedText<8>& name, int file) {
    const DataGroupState& s = DGSTATE;
    if (file == 0) return 0;
    for (int e = 1; e <= s.NPTAB; ++e)
        if (s.DGDIR[static_cast<std::size_t>(dg::kDirWords * (e - 1) + IFTAB)] == file &&
            s.dirName[static_cast<std::size_t>(e)].view() == name.view())
            return e;
    return 0;
}

// The directory entry of the group on the file: the cached entry when it still
// names this group on this file, else a search of the directory.
int cachedOrSearched(const FixedText<8>& name, int file, int cached) {
    const DataGroupState& s = DGSTATE;
    if (cached > 0 && cached <= s.NPTAB && file != 0 && s.dirName[static_cast<std::size_t>(cached)].view() == name.view() &&
        dgWord(dg::kDirWords * (cached - 1) + 1, IFTAB) == file)
        return cached;
    return searchDir(name, file);
}

// A group found in the directory at entry e: its pointer-table index and codes.
void directoryHit(const FixedText<8>& name, int e, int& IND, int& NREF, int& IREC) {
    IND = dg::kDirWords * (e - 1) + 1;
    splitCode(dgWord(IND, NRTAB), NREF, IREC);
    if (DGSTATE.IPRLEV >= 4)
        dhsPrint(dhsFormat(" Pointer table, IDGR: %.8s  IND:%6d  NREF:%2d  IREC:%2d", name.data(), IND, NREF, IREC));
}

}  // namespace

void FDGR73(std::string_view NAME, int& IND, int& NREF, int& IREC, int& IERR) {
    DataGroupState& s = DGSTATE;
    IND = NREF = IREC = IERR = 0;
    const FixedText<8> name = groupName(NAME);
    const int fin = s.IFCUR > 0 ? dgSlot(s.IFCUR).number : 0;
    const int fout = s.IFOUT > 0 ? dgSlot(s.IFOUT).number : 0;
    int e = cachedOrSearched(name, fin, s.cacheRead);
    if (e == 0) e = searchDir(name, fout);
    if (e > 0) {
        s.cacheRead = e;
        directoryHit(name, e, IND, NREF, IREC);
        return;
    }
    const int code = predefinedCode(name.view());
    if (code >= 0) {
        splitCode(code, NREF, IREC);
        IERR = dg::kPredefined;
        if (s.IPRLEV >= 4)
            dhsPrint(dhsFormat(" Predefined data group, IDGR: %.8s  NREF:%2d  IREC:%2d", name.data(), NREF, IREC));
        return;
    }
    IERR = dg::kUnknownGroup;
    if (s.IPRLEV >= 4) dhsPrint(dhsFormat(" Unknown data group type, IDGR: %.8s", name.data()));
}

void CDGN73(std::string_view NAME, int& IND, int& NREF, int& IREC, int& IERR) {
    DataGroupState& s = DGSTATE;
    ++s.generation;  // the group is about to be written or its table established
    IND = NREF = IREC = IERR = 0;
    const FixedText<8> name = groupName(NAME);
    const int fout = s.IFOUT > 0 ? dgSlot(s.IFOUT).number : 0;
    const int e = cachedOrSearched(name, fout, s.cacheWrite);
    if (e > 0) {
        s.cacheWrite = e;
        directoryHit(name, e, IND, NREF, IREC);
        return;
    }
    const int code = predefinedCode(name.view());
    if (code >= 0) {
        splitCode(code, NREF, IREC);
        IERR = dg::kPredefined;
        return;
    }
    for (int k = 1; k <= s.NPTAB; ++k)
        if (s.dirName[static_cast<std::size_t>(k)].view() == name.view() &&
            dgWord(dg::kDirWords * (k - 1) + 1, IFTAB) != 0) {
            splitCode(dgWord(dg::kDirWords * (k - 1) + 1, NRTAB), NREF, IREC);
            IERR = dg::kPredefined;
            return;
        }
    IERR = dg::kUnknownGroup;
}

bool SPLT73(std::string_view OP, std::string_view OPT, int& MODE) {
    DataGroupState& s = DGSTATE;
    const std::string_view op = trimRight(OP);
    if (op == "PUT") {
        s.splitOption = MODE;
        return false;
    }
    if (op != "GET") return false;
    MODE = 0;
    const int v = s.splitOption;
    const std::string_view opt = trimRight(OPT);
    bool answer = false;
    if (opt == "SPLIT")
        answer = v == 1 || v == 2 || v == 4 || v == 5;
    else if (opt == "SPLIT+SUPER")
        answer = v == 2 || v == 5;
    else if (opt == "SPLIT+SUPER+MATRIX")
        answer = v == 5;
    else if (opt == "MATRIX")
        answer = v == 3 || v == 4 || v == 5;
    else if (opt == "SPLIT+MATRIX")
        answer = v == 4 || v == 5;
    else
        return false;
    MODE = v;
    return answer;
}

}  // namespace osk
