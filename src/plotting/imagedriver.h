// The image driver and what it draws around the element shapes: the backing-file
// record finder, the crane-hook and flooding-sequence lookup of a flotation record,
// the auxiliary items (cranes, rocker arms, tracks, output nodes, control-flooded
// members), the labels, the axes triad, the frame and the masking boxes.
#pragma once

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// Draws the current plot request.
void IMGDRV();
// The matrix of structure s (body axes in global components) from its position angles.
void rebuildMatrix(int s);
// Coordinate k of the operational rocker pin (pin 1 when none is chosen) in the
// lead barge's model axes, as the launch set-up holds it.
double rockerPinPoint(int k);
// Sets the view of the next picture (toggling the side-by-side flag) and rebuilds
// the structure matrices from the positions.
void SETVEW();

// Positions the backing file on unit MINP: ISTEP 0 rewinds it and reads the two
// header records; ISTEP > 0 reads on until record ISTEP has been read for every
// structure.  A record that cannot be found prints analysis message 25.
void FNDBKR(int ISTEP);
// Sets ICRCOM and IFLSEQ from flotation record ISTEP (option FLTE only).
void FINDCC(int ISTEP);
// For structure IS and flooding sequence IFLSEQ: N the number of control-flooded
// members, OFFSET the members of the structure in the earlier sequences.
void CPCTRL(int IS, int IFLSEQ, int& N, int& OFFSET);

// What the record finder keeps between its calls within one request.
struct BackingFinder {
    int NREC = 0;        // records in the file
    int NSTRUC = 0;      // structures per record
    int kind = 0;        // 0 no usable header, 1 flotation, 2 launch
    int lastRecord = 0;  // record number last read
};
OSK_BLOCK(BackingFinder, BKRFND);

// Crane-hook list of one structure: the lines of the crane-hook combination that
// act on it.
inline constexpr int kMaxCraneLines = 20;
struct CraneHookList {
    int NCHLDS = 0;
    FArray<int, kMaxCraneLines> NCHS;       // structure the line acts on
    FArray<int, kMaxCraneLines> NNCH;       // attachment node (user number)
    FArray<double, kMaxCraneLines> CHLD;    // line load word
    FMatrix<double, 3, kMaxCraneLines> CHPN;  // far point (kind 1: a direction)
    FArray<int, kMaxCraneLines> NCHLT;      // line kind as drawn
    FArray<double, kMaxCraneLines> ZTL;     // length word of the line
};
OSK_BLOCK(CraneHookList, CHKLST);

// Fills the crane-hook list for structure IS from combination ICOM; draws it.
void CPCRAN(int IS, int ICOM);
void PLCRAN(int IS);
// Rocker arms, launch track and output nodes of structure IS.
void PLRKGM(int IS);
void PLTRAK(int IS);
void PLNOOP(int IS);
// Control-flooded member J (element-table number) of structure IS.
void PLCFMB(int IS, int J);

// Labels of element IEL of structure IS; the axes triad and the frame of the
// current frame; the masking boxes of the current picture.
void LBLELM(int IS, int IEL);
void PLAXES();
void PLFRAM();
void CMXMIN();

}  // namespace osk
