// The flotation run's part of the viewer results file, written once after the
// first pass over the records: the step list (one step per iteration), the
// jacket's nodes, the sea surface and bottom, the viewer geometry and the
// jacket's beams.
#include "results/vtfupe.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/decks.h"
#include "platform/recfile.h"
#include "results/vtfblk.h"
#include "results/vtflaunch.h"
#include "results/vtfwriter.h"

namespace osk {
namespace {

bool textForm() { return JOBCOM.IOPT(opt::FORM) == 1; }

int recordCount() { return std::clamp(FLTREC.NRECS, 0, kMaxFlotationRecords); }
int iterations(int rec) { return std::max(FLTREC.ITREC(static_cast<std::size_t>(rec)), 0); }

// "ANL=aa,CRN=cc,FLD=ff,REC=rrr,ITR=iii" of iteration it of record rec.
void stepName(int rec, int it, char (&out)[64]) {
    const auto r = static_cast<std::size_t>(rec);
    std::snprintf(out, sizeof out, "ANL=%02d,CRN=%02d,FLD=%02d,REC=%03d,ITR=%03d", FLTREC.stepNames(1, r),
                  FLTREC.stepNames(2, r), FLTREC.stepNames(3, r), rec, it);
}

void stepList() {
    int s = 0;
    for (int rec = 1; rec <= recordCount(); ++rec) s += iterations(rec);
    const bool text = textForm();
    const int u = IOUNIT.LVTF;
    if (text)
        rf::writeLine(u, "*GLVIEWTRANSFORMATION 1");
    else
        vtfglviewtrans(1, s, 0, 1, 0.0, " ");
    int i = 0;
    char name[64];
    for (int rec = 1; rec <= recordCount(); ++rec)
        for (int it = 1; it <= iterations(rec); ++it) {
            ++i;
            stepName(rec, it, name);
            if (!text) {
                vtfglviewtrans(2, s, i, 1, 0.0, std::string(" ") + name);
                continue;
            }
            rf::write(u, "(A,I5)", {"%STEP", i});
            rf::writeLine(u, std::string("%STEPNAME \"") + name + "\"");
            rf::write(u, "(I5.4)", {i});
        }
    if (!text) vtfglviewtrans(3, s, 0, 1, 0.0, " ");
}

void viewerGeometry() {
    constexpr std::array<int, 3> blocks = {vtfblock::kJacket, vtfblock::kSeaSurface, vtfblock::kMudline};
    if (!textForm()) {
        vtfglviewgeom(3, blocks, "Jacket Upending with Oskavernim");
        return;
    }
    const int u = IOUNIT.LVTF;
    rf::writeLine(u, "*GLVIEWGEOMETRY 1");
    rf::writeLine(u, "%NAME \"Jacket Upending with Oskavernim\"");
    rf::writeLine(u, "%ELEMENTS");
    rf::writeLine(u, "4,10,11");
}

}  // namespace

void VTFUPE() {
    if (JOBCOM.IOPT(opt::VTFF) != 1) return;
    // Deck 7 is not read in restart stage 2: its track parts are written here.
    if (JOBCOM.IRSTAG == 2) WRTTRK();
    stepList();
    vtfJacketNodes();
    vtfSeaParts("SEA SURFACE", "SEA BOTTOM");
    viewerGeometry();
    if (!VTFBLK.tubes.empty()) vtfJacketBeams();
}

}  // namespace osk
