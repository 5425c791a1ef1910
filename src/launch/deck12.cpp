// Deck 12 (PROP): print nodes, print switches, print interval, load factors and
// load tolerances.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "flooding/fldutil.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/deck12.h"
#include "launch/deckread.h"
#include "model/cardread.h"
#include "model/launchblocks.h"
#include "model/nodestructures.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Initial switches of a launch (jacket, lead barge, trailing barge), 1-50.
constexpr int kLaunchSwitches[50][3] = {
    {1, 1, 1},    {1, 1, 1},    {1, 1, 1},    {1, 0, -1},   {-1, 0, -1},  {-1, 0, -1},  {0, -1, 0},
    {0, -1, 0},   {0, -1, 0},   {-1, -1, -1}, {-1, -1, -1}, {-1, -2, -2}, {-1, -1, -1}, {-1, -1, -1},
    {-2, -2, -2}, {-2, -2, -2}, {-1, -2, -2}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1},
    {-2, -1, 0},  {-1, -2, 0},  {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {0, 0, -1},
    {0, -2, -2},  {-1, 0, -1},  {0, 1, 0},    {0, -1, 0},   {0, -1, 0},   {0, 0, 0},    {0, 0, 0},
    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},
    {0, 0, 0},    {0, 0, 0},    {-1, 0, 0},   {-1, 0, 0},   {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1},
    {-1, -1, -1}};

constexpr char kKeywords[] = "NOD1NOD2NOD3PRN1PRN2PRN3NOP1NOP2NOP3PREVLDSWLTOL";
enum Key { kPREV = 10, kLDSW = 11, kLTOL = 12 };

bool option(int k) { return JOBCOM.IOPT(k) == 1; }
int structures() { return std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3); }

void off(int first, int last, int s) {
    for (int k = first; k <= last; ++k) IOPR(k, s) = 0;
}

void defaults() {
    auto& p = PRSEL;
    TSTEP.PRNSTR.fill(0);
    TSTEP.PRNNOD.fill(0);
    p.NTOTPN = 0;
    p.NPRNOD.fill(0);
    p.PRNUSR.fill(0);
    const bool flotation = option(opt::FLTE);
    for (int k = 1; k <= 50; ++k)
        for (int s = 1; s <= 3; ++s) {
            const bool listed = (k >= 1 && k <= 4) || (k >= 10 && k <= 14) || (k >= 18 && k <= 20);
            IOPR(k, s) = flotation ? (listed ? -1 : 0) : kLaunchSwitches[k - 1][s - 1];
        }
    p.NPREV = 1;
    p.CLOADF.fill(1.0);
    p.LDTOL.fill(JOBCOM.NUNITS == 2 ? 50.0 : 10.0);
    if (option(opt::TRCE)) p.LDTOL.fill(0.0);
    // Only the jacket: the barges, their contact and their connections go.
    if (option(opt::STR1)) {
        RKRDAT.NCNPT = 0;
        STRDAT.NSTRUC = 1;
        RKRDAT.NCONST = 0;
        JOBCOM.IOPT(opt::CGAS) = 1;
    } else if (RKRDAT.NCNPT == 0) {
        JOBCOM.IOPT(opt::CGAS) = 1;
    }
    if (flotation) return;
    if (RKRDAT.NCNPT == 0) {
        off(4, 6, 1);
        off(7, 9, 2);
        off(22, 23, 1);
        off(22, 23, 2);
    }
    if (RKRDAT.NCONST == 0) {
        off(4, 6, 3);
        off(28, 29, 3);
    }
    if (STRDAT.NSTRUC < 3) {
        off(30, 30, 1);
        off(30, 30, 3);
    }
}

// "NODs CARD", as the messages name the card of structure s's print nodes.
std::string nodCard(int s) { return "NOD" + std::to_string(s) + " CARD"; }

// NOD s: the print nodes of structure s.  A node that only another structure's
// elements use is a slip that would print a point carried with the wrong body:
// an input error, and the node stays out of the list (a node no element uses is
// s's own).  The node-to-structures lookup is built at the first print node.
void printNodes(int s, const std::array<int, 14>& v, std::unique_ptr<model::NodeStructures>& owners) {
    auto& p = PRSEL;
    for (const int user : v) {
        if (user <= 0) continue;
        if (p.NTOTPN >= kPrintNodes) {
            CHKPRN(s, 1, 0);
            return;
        }
        if (p.NPRNOD(s) >= kPrintNodesPerStructure) {
            rf::writeLine(IOUNIT.LPRINT, " **** WARNING **** ONLY 42 NODES(MAX) PER STRUCTURE MAY BE SPECIFIED FOR PRINT "
                                         "OUT,OTHERS IGNORED");
            ++NWARN;
            return;
        }
        const int index = model::firstIndex(model::Table::Node, user);
        if (index == 0) {
            int number = user;
            NUMLOC(1, number, 0, 0, 0);  // reported; the node stays out of the list
            continue;
        }
        if (!owners) owners = std::make_unique<model::NodeStructures>();
        if (const int other = owners->otherOwner(index, s); other != 0) {
            rf::writeLine(IOUNIT.LPRINT, "");
            rf::writeLine(IOUNIT.LPRINT, " **** ERROR **** " + model::foreignNodeText(nodCard(s), user, s, other));
            ++IOUNIT.NERROR;
            continue;
        }
        const int n = ++p.NTOTPN;
        const int j = ++p.NPRNOD(s);
        p.PRNUSR(j, s) = user;
        TSTEP.PRNSTR(n) = s;
        TSTEP.PRNNOD(n) = index;
    }
}

// A flotation floats one body, structure 1: the jacket alone, or the jacket and its
// barge as one.  A NOD2 or NOD3 card names a body the run does not have, whatever its
// nodes.  An input error of the card; its nodes stay out of the list.
bool oneBodyRefuses(int s) {
    if (s < 2 || !flood::flotationRun()) return false;
    rf::writeLine(IOUNIT.LPRINT, "");
    if (JOBCOM.ISTAFL == 1) {
        rf::writeLine(IOUNIT.LPRINT, " **** ERROR **** " + nodCard(s) +
                                         ": IN THIS FLOTATION THE JACKET AND ITS BARGE FLOAT AS ONE BODY, STRUCTURE 1");
        rf::writeLine(IOUNIT.LPRINT, "                 GIVE THE NODES OF EITHER ON A NOD1 CARD");
    } else {
        rf::writeLine(IOUNIT.LPRINT, " **** ERROR **** " + nodCard(s) +
                                         ": THIS FLOTATION FLOATS THE JACKET ALONE, STRUCTURE 1");
        rf::writeLine(IOUNIT.LPRINT, "                 GIVE THE JACKET'S NODES ON A NOD1 CARD");
    }
    ++IOUNIT.NERROR;
    return true;
}

// PRN s and NOP s: switches of structure s on or off.
void switches(int s, const std::array<int, 14>& v, int value) {
    for (const int k : v) {
        if (k == 0) continue;
        if (k < 1 || k > 50 || IOPR(k, s) == 0 || IOPR(k, s) == 1) {
            CHKPRN(s, 2, k);
            continue;
        }
        IOPR(k, s) = value;
    }
}

void loadFactors(const std::array<int, 14>& v) {
    int mode = v[0];
    if (mode < 0) {
        CHKPRN(0, 2, mode);
        mode = 0;
    }
    const double f = std::min(mode, 1);
    PRSEL.CLOADF.fill(1.0 - f);
    for (std::size_t k = 1; k <= 9; ++k)
        if (v[k] >= 1 && v[k] <= 9) PRSEL.CLOADF(v[k]) = f;
}

// The machine's physical memory in bytes (the largest size_t when unknown).
std::size_t physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return SIZE_MAX;
    const auto p = static_cast<std::size_t>(pages), z = static_cast<std::size_t>(size);
    return p > SIZE_MAX / z ? SIZE_MAX : p * z;
}

// The largest number of series a structure prints (switches 1-40 on).
int seriesOn() {
    int most = 0;
    for (int s = 1; s <= structures(); ++s) {
        int n = 0;
        for (int k = 1; k <= kHistorySeries; ++k) n += IOPR(k, s) == 1 ? 1 : 0;
        most = std::max(most, n);
    }
    return most;
}

void endStep() {
    auto& p = PRSEL;
    const bool flotation = option(opt::FLTE);
    for (int s = 1; s <= structures(); ++s) {
        if (p.NPRNOD(s) == 0) {
            if (flotation) {
                off(18, 18, s);
            } else {
                off(47, 49, s);
            }
        }
        for (int k = 1; k <= 50; ++k)
            if (IOPR(k, s) < 0) IOPR(k, s) += 2;
    }
    const int m = std::max({p.NPRNOD(1), p.NPRNOD(2), p.NPRNOD(3)});
    const std::size_t rows = static_cast<std::size_t>(6 * seriesOn() + 12 * m);
    const std::size_t steps = static_cast<std::size_t>(std::max(static_cast<int>(TSTEP.NSTEPS), 0));
    const auto planes = static_cast<std::size_t>(structures());
    // A store larger than the machine's memory is not asked for.
    const bool fits = rows == 0 || planes == 0 || steps <= physicalMemory() / sizeof(double) / rows / planes;
    const bool ok = fits && p.NODVAL.allocate(12, static_cast<std::size_t>(m), 3) && p.THSTOR.allocate(rows, steps, planes);
    if (!ok) {
        p.NODVAL.release();
        p.THSTOR.release();
        rf::writeLine(IOUNIT.LPRINT, "");
        rf::writeLine(IOUNIT.LPRINT, "");
        rf::writeLine(IOUNIT.LPRINT, " **** ERROR - NO ROOM FOR THE TIME-HISTORY STORE - PROGRAM HALTED");
        ++IOUNIT.NFATAL;
    }
}

}  // namespace

void CHKPRN(int /*structure*/, int number, int value, int, int, int) {
    const int lp = IOUNIT.LPRINT;
    if (number != 2) {
        rf::writeLine(lp, " **** WARNING **** ONLY 70 NODES(MAX) MAY BE SPECIFIED FOR PRINT OUT AT EACH TIME-STEP,OTHERS IGNORED");
        ++NWARN;
    }
    if (number != 1) {
        rf::writeLine(lp, "");
        rf::write(lp, "(A,I3,A)", {" **** WARNING **** PARAMETER", value, " INVALID - IGNORED"});
        ++NWARN;
    }
}

void RC12() {
    const int lp = IOUNIT.LPRINT;
    defaults();
    launch::DeckSection section(12);
    rf::writeLine(lp, "");
    rf::writeLine(lp, "     DECK 12");
    rf::writeLine(lp, "     -------");
    rf::writeLine(lp, "");
    std::unique_ptr<model::NodeStructures> owners;
    int header = 0;
    FNDKY4("PROPNONE", 2, section.word(), header);
    if (header == 0) {
        MSGINP(3, wordToInt("PROP"), wordToInt("NONE"));
        return;
    }
    while (header == 1 && section.next()) {
        const std::string_view card = section.card();
        const std::string_view head = card.substr(0, 10);
        int key = 0;
        FNDKY4(kKeywords, 12, section.keyword(), key);
        if (key == 0) {
            MSGINP(16, wordToInt(section.keyword().view()));
            rf::write(lp, "(5X,A)", {card.substr(0, 80)});
            continue;
        }
        model::CardDecoder d(card);
        if (key == kLTOL) {
            std::array<double, 3> r{};
            for (int k = 0; k < 3; ++k) r[static_cast<std::size_t>(k)] = d.real(11 + 10 * k, 20 + 10 * k, 0, 2 + k);
            d.finish();
            rf::write(lp, "(5X,A,3F10.1)", {head, r[0], r[1], r[2]});
            for (int k = 1; k <= 3; ++k) PRSEL.LDTOL(k) = r[static_cast<std::size_t>(k - 1)];
            continue;
        }
        std::array<int, 14> v{};
        for (int k = 0; k < 14; ++k) v[static_cast<std::size_t>(k)] = d.integer(11 + 5 * k, 15 + 5 * k, 2 + k);
        d.finish();
        rf::write(lp, "(5X,A,14I5)", {head, std::span<const int>(v.data(), v.size())});
        if (key <= 3) {
            if (!oneBodyRefuses(key)) printNodes(key, v, owners);
        } else if (key <= 9) {
            switches((key - 1) % 3 + 1, v, key <= 6 ? 1 : 0);
        } else if (key == kPREV) {
            if (v[0] > 0) PRSEL.NPREV = v[0];
        } else {
            loadFactors(v);
        }
    }
    endStep();
}

}  // namespace osk
