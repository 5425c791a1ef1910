// The job block: what kind of job this is and the job-wide switches, filled by the
// JOB card, the preliminary cards and the page heading, read by every subsystem.
#pragma once

#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk {

// Integer words are 4-byte integers; logical words hold 0 (false) or -1 (true) and
// are tested on their lowest bit; texts are blank-padded.
struct JobBlock {
    int IECCNT = 0;     // -1 when the comma-form JOB card holds a field beginning with ECC
    int LFEMOD = 0;     // logical: -1 once a FEM model file has been loaded by the conversion
    int IXFEMA = 0;     // logical: XYZFEM cards are being read from an NINP command file
    int IXELEA = 0;     // logical: XYZELE cards are being read from an MINP command file
    int IECCUT = 0;     // logical: end-cut switch of eccentric members (always false)
    int LXYZ = 0;       // logical: the comma-form JOB card holds a field beginning with XYZ
    int LRSTP1 = 0;     // logical: the pre-scan found a comma-form RESTART card of stage 1
    int LRSTP2 = 0;     // logical: ... of stage 2
    int IECCRS = 0;     // eccentricity word of the run that wrote the restart file
    int ININP = 0;      // logical: an NINP command file is open (XYZ conversion state)
    int IMINP = 0;      // logical: an MINP command file is open (XYZ conversion state)
    int LKSAVE = 0;     // logical: lookup-save flag of the input preparation
    int IPROG = 0;      // module: 1 DEZEVE, 2 ZIDIV, 3 DUMVO; 0 unrecognised, 4 blank
    FixedText<8> VERSWD;   // restart-file version word, "8.0"
    FixedText<8> JOBNAM;   // job identification word: blanked by every page heading
    FixedText<11> RUNDAT;  // run date, dd-MMM-yyyy
    FixedText<8> RUNTIM;   // run time, hh:mm:ss
    FixedText<50> INPNAM;  // input file name
    FixedText<10> PRGVTX;  // program version text, "8.1-01"
    FixedText<4> TITLWD;   // word ahead of the run title (blank unless the old layout sets it)
    FixedText<80> TITLE;   // run title from the TITLE card
    int IRSTAG = 0;        // restart stage 0-3 (0 = new run)
    FArray<int, 53> IOPT{};    // option flags, in the order of the option table
    FArray<int, 47> JOBFLG{};  // further job flags, cleared together with IOPT
    int IFRFMT = 0;   // 1 when the JOB card was in comma form
    int IFEMCV = 0;   // 1 when the JOB card asks for the FEM-file conversion
    int NEWFRM = 8;   // input format level 0-4; 8 before any JOB card is read
    int NUNITS = 0;   // units: 1 ENGLISH, 2 METRIC, 0 unrecognised
    int IECHO = 0;    // 1 when the JOB card holds ECHO or DIAG
    // Launch set-up words of decks 7 and 9.
    int ISTAFL = 0;   // 1 when deck 7 asks for a start state
    int NRPIN = 0;    // operational rocker pin, 0-3
    int NRPINS = 0;   // NRPIN of the previous evaluation
    int NROLL = 0;    // 0 no roll; 1 or 3 the jacket rolls about one or the other barge track
    int LSUWD5 = 0;   // fifth integer launch set-up word after ISTAFL
    FixedText<8> GDEVNM;  // GRAPHICS device name
    int IGSIZE = 0;       // GRAPHICS character size (0 = device default)
    int IGPARM = 0;       // GRAPHICS device parameter
    int IRUNNO = 0;       // run number, names the load file
    FixedText<32> FEMFIL; // FEM model name of the conversion (the file name without its extension)
    int NBDEC7 = 0;       // card records of decks 1-6 on the reformatted card file
    int NLCASE = 0;       // number of load cases of a launch run (0 = one)
    int ILCASE = 0;       // current load case
};
OSK_BLOCK(JobBlock, JOBCOM);

}  // namespace osk
