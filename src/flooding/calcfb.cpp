#include <algorithm>
#include <cmath>
#include <vector>

#include "flooding/fldtables.h"
#include "flooding/flooding.h"
#include "flooding/fldutil.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/kernels/vecmat.h"
#include "model/launchblocks.h"
#include "model/modmsg.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using flood::modelPosition;

void storePoint(int k, int p, const double (&x)[3]) {
    for (int i = 1; i <= 3; ++i) cfcoor(i, p, k) = x[i - 1];
}

// Finish time of a FLOW member, flow rate of a TIME member.
void completeSchedule(int k) {
    const int itq = ICFPAR(6, k);
    if (ICFPAR(1, k) != 0 || itq == 0) return;
    const double tvol = CFPROP(1, k);
    const double change = (RCFPAR(2, k) - RCFPAR(1, k)) * tvol;
    if (itq == 1) {
        RCFPAR(6, k) = change / std::max(1.0, RCFPAR(5, k) - RCFPAR(4, k)) / 100.0;
    } else if (itq == 2) {
        const double rate = std::max(sp(1.0E-4) * tvol, RCFPAR(6, k));
        // A member without volume has nothing to fill: it finishes when it starts.
        RCFPAR(5, k) = rate > 0.0 ? RCFPAR(4, k) + change / rate / 100.0 : RCFPAR(4, k);
    }
}

void initialState(int k) {
    const int type = ICFPAR(1, k);
    if (type == 3) return;
    const double tvol = CFPROP(1, k);
    double pfl = RCFPAR(1, k);
    if (type == 0) {
        const double start = RCFPAR(4, k), finish = RCFPAR(5, k);
        const double t = std::min(finish, std::max(start, TSTEP.TIMNOW));
        pfl = RCFPAR(1, k) + (RCFPAR(2, k) - RCFPAR(1, k)) * (t - start) / std::max(1.0, finish - start);
    }
    const double wvol = pfl / 100.0 * tvol;
    RCFVAR(1, k) = wvol;
    RCFVAR(2, k) = CFPROP(8, k) * wvol;
    // The air fraction of a member without volume is its limit (1 - PFL/100) x gas.
    RCFVAR(3, k) = tvol > 0.0 ? RCFPAR(3, k) * (tvol - wvol) / tvol / 100.0
                              : RCFPAR(3, k) * (1.0 - pfl / 100.0) / 100.0;
    for (int i = 1; i <= 4; ++i) VLVSTA(i, k) = 0;
}

// The valve points of the valve-flooded members of a group, whose tubes' ends and
// bores stand in their rows: a wall node on the inner wall of the tube of its
// member's chain (the member and the supermember tubes after it) whose wall is
// nearest to it (nearestTube); a member without flood valve nodes has it at node 1
// of its own tube.  The pipe nodes where they lie; a valve without a pipe node has
// its pipe's end at its wall point, so that the sea outside it is the sea at the
// valve wherever the model's origin lies.
void valvePoints(int q, int s, std::vector<flood::ChainTube>& chain) {
    const int count = floodGroupSize(q, s);
    for (int m = 1; m <= count; ++m) {
        const int k = floodGroupMember(q, s, m);
        if (ICFPAR(1, k) != 2 || floodMemberElement(k) == 0) continue;
        chain.clear();
        for (int j = m; j <= count; ++j) {
            const int t = floodGroupMember(q, s, j);
            if (j > m && ICFPAR(1, t) != 3) break;
            if (floodMemberElement(t) == 0) continue;
            flood::ChainTube tube;
            for (int i = 1; i <= 3; ++i) {
                tube.x1[i - 1] = cfcoor(i, 1, t);
                tube.x2[i - 1] = cfcoor(i, 2, t);
            }
            tube.din = CFPROP(7, t);
            const int geo = ELMTAB.ELEM(5, floodMemberElement(t));
            tube.dout = geo >= 1 && geo <= MODCON.NGEOM ? GEOTAB.P(1, geo) : tube.din;
            chain.push_back(tube);
        }
        const int label = FLDGRP.label(k);
        const std::string_view name = FLDNAM(k).view();
        double point[3];
        if (ICFPAR(2, k) != 0) {
            flood::chainWallPoint(ICFPAR(2, k), chain, label, 1, name, point);
        } else {
            const flood::ChainTube& own = chain.front();
            flood::valveWallPoint(ELMTAB.ELEM(1, floodMemberElement(k)), own.x1, own.x2, own.din, label, 1, name,
                                  point);
        }
        storePoint(k, 3, point);
        if (ICFPAR(4, k) != 0) {
            flood::chainWallPoint(ICFPAR(4, k), chain, label, 2, name, point);
            storePoint(k, 5, point);
        }
        // The flood valve's pipe node is ICFPAR 3 and its point 4, the vent's ICFPAR 5
        // and point 6.
        for (const int pipe : {3, 5}) {
            if (ICFPAR(pipe, k) == 0) continue;
            modelPosition(ICFPAR(pipe, k), point);
            storePoint(k, pipe + 1, point);
        }
        flood::pipeEndsAtValves(k);
    }
}

// Level 2 of the trace: the tables of the members of one group.
void traceGroup(int lu, int q, int t) {
    const int count = floodGroupSize(q, t);
    rf::write(lu, "(A,1P,E14.6)", {" TOTCFB", TOTCFB(q)});
    struct Table {
        const char* heading;
        int words;
        double (*value)(int i, int k);
    } tables[] = {
        {" RCFPAR - REAL PARAMS(5,6 CALCED HERE)", 10, [](int i, int k) { return RCFPAR(i, k); }},
        {" ICFPAR - INTEGER PARAMS(CALCED IN RC13)", 10,
         [](int i, int k) { return static_cast<double>(ICFPAR(i, k)); }},
        {" CFCOOR- COORDS OF ENDS,WALL,PIPE NODES", 18, [](int i, int k) { return FLDTAB.CFCOOR(i, k); }},
        {" CFPROP- CONTROL FLOODED PROPERTIES(CONST)", 15, [](int i, int k) { return CFPROP(i, k); }},
        {" RCFVAR- REAL CONTROL FLOODED VARIABLES", 3, [](int i, int k) { return RCFVAR(i, k); }},
    };
    for (const Table& table : tables) {
        rf::writeLine(lu, table.heading);
        for (int m = 1; m <= count; ++m) {
            const int k = floodGroupMember(q, t, m);
            rf::write(lu, "(A,I4)", {" MEMBER", k});
            for (int i = 1; i <= table.words; ++i) rf::write(lu, "(I6,1P,E14.6)", {i, table.value(i, k)});
        }
    }
}

}  // namespace

void CALCFB() {
    const int level = traceLevel("CALCFB");
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("CALCFB");
        rf::write(lu, "(A,I6)", {" NSTRUC", STRDAT.NSTRUC});
    }
    const bool launch = !flood::flotationRun();
    const double pi = MODCON.PI;
    TOTCFB.fill(0.0);
    std::vector<flood::ChainTube> chain;
    const int sequences = std::clamp(static_cast<int>(NOFSEQ), 0, flood::kMaxSequences);
    const int structures = std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
    for (int q = 1; q <= sequences; ++q) {
        for (int s = 1; s <= structures; ++s) {
            const int count = floodGroupSize(q, s);
            if (level >= 3) rf::write(lu, "(A,4I6)", {" NOFSEQ ISEQ NSI NCFMEM", NOFSEQ, q, s, count});
            if (count == 0) continue;
            int master = 0;
            double density = 0.0;
            for (int m = 1; m <= count; ++m) {
                const int k = floodGroupMember(q, s, m);
                const int e = floodMemberElement(k);
                if (e == 0) continue;
                const int type = ICFPAR(1, k);
                if (type != 3 || master == 0) {
                    master = k;
                    for (int i = 1; i <= 3; ++i) CFPROP(i, k) = 0.0;
                }
                const int n1 = ELMTAB.ELEM(1, e), n2 = ELMTAB.ELEM(2, e);
                const int mat = ELMTAB.ELEM(4, e), geo = ELMTAB.ELEM(5, e);
                const bool haveGeometry = geo >= 1 && geo <= MODCON.NGEOM;
                const bool haveMaterial = mat >= 1 && mat <= MODCON.NMAT;
                auto geometry = [&](int i) { return haveGeometry ? GEOTAB.P(i, geo) : 0.0; };
                // End cuts longer than the member leave its full length (the
                // shared geometry group is left as it is).
                flood::FloodedStretch stretch;
                flood::floodedStretch(type, e, stretch);
                const double(&x1)[3] = stretch.node1;
                const double(&x2)[3] = stretch.node2;
                const double length = stretch.length;
                const double din = std::max(0.0, geometry(1) - 2.0 * geometry(2));
                const double volume = pi / 4.0 * din * din * length;
                if (type != 3) density = haveMaterial ? MATTAB.MATP1(mat) : 0.0;
                const double mass = density * volume;
                TOTCFB(q) += MODCON.GRAVTY * mass;
                if (level >= 4) {
                    rf::write(lu, "(A,I4,A,2I6,A,I6)", {" MEMBER", k, " NODES", n1, n2, " ELEMENT", e});
                    for (int i = 1; i <= 7; ++i) rf::write(lu, "(A,I1,1P,E14.6)", {" GEOMETRY VALUE ", i, geometry(i)});
                    rf::write(lu, "(A,1P,5E14.6)", {" ALEN DIN VOLUME DENS AMAS", length, din, volume, density, mass});
                }

                for (int p = 3; p <= 6; ++p) storePoint(k, p, {0.0, 0.0, 0.0});
                storePoint(k, 1, x1);
                storePoint(k, 2, x2);
                CFPROP(1, master) += volume;
                CFPROP(2, master) += mass;
                CFPROP(3, master) += length;
                CFPROP(4, k) = volume;
                CFPROP(5, k) = mass;
                CFPROP(6, k) = length;
                CFPROP(7, k) = din;
                CFPROP(8, k) = density;
                if (type != 0) {
                    CFPROP(9, k) = haveMaterial ? MATTAB.MATP2(mat) : 0.0;
                    CFPROP(10, k) = geometry(3);
                    CFPROP(11, k) = flood::valveLossCoefficient(geometry(4));
                    CFPROP(12, k) = geometry(5);
                    CFPROP(13, k) = flood::valveLossCoefficient(geometry(6));
                }
            }
            if (launch) valvePoints(q, s, chain);
            for (int m = 1; m <= count && launch; ++m) {
                const int k = floodGroupMember(q, s, m);
                if (floodMemberElement(k) != 0) completeSchedule(k);
            }
            for (int m = 1; m <= count && launch; ++m) {
                const int k = floodGroupMember(q, s, m);
                if (floodMemberElement(k) != 0) initialState(k);
            }
            if (level >= 2) traceGroup(lu, q, s);
        }
    }
}

}  // namespace osk
