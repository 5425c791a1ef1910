// The load file of a launch run for a structural analysis of the jacket: the
// interface-file record writer WRIREC, the opening with the header records and the
// copy of the jacket's FEM model file (OPNLDF), the node-load and line-load record
// writers (WRLOAD for tubes, TAMORN for the other element types) and the end
// record (WRIEND).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "launch/resultsentries.h"
#include "loads/elmwrk.h"
#include "model/ecctab.h"
#include "model/tables.h"
#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk {


// One kind's loads without records in one load case.
struct LeftOutLoads {
    int items = 0;                  // elements, members, lines or terms that carry a load
    unsigned sorts = 0;             // their sorts, bit by bit
    std::array<double, 3> force{};  // the force they carry, global axes
};

// What the load file leaves out of one load case, or puts on nodes its model lacks.
// An element counts once however many records it would have had.
struct LoadFileGaps {
    int lineLoadsLeftOut = 0;   // tubes without an FEM element number: no line-load record
    int offModelNodeLoads = 0;  // node-load records on nodes the file's model does not have
    int firstOffModelNode = 0;  // the first of these nodes (its place in the node table)
    int jointLoadOption = 0;    // load records option SGJL leaves out
    int lastLineElement = 0;    // the element counted last
    std::array<LeftOutLoads, kLeftOutKinds> leftOut{};  // loads without records, by kind
};

// The loads without records of one load case, kept for the warnings at the end of
// the file.
struct UnwrittenLoads {
    int loadCase = 0;
    std::array<LeftOutLoads, kLeftOutKinds> kinds{};
};

// State of the load file in this run.
struct LoadFileState {
    bool opened = false;       // OPNLDF opened the file and wrote its header records
    bool warned = false;       // the warning of a missing load file has been printed
    bool ended = false;        // the end record IEND is written
    int casesEnded = 0;        // load cases whose loads are all in the file
    LoadFileGaps current;      // the load case in hand
    LoadFileGaps worst;        // the largest of each count over the load cases
    std::vector<UnwrittenLoads> unwritten;  // the load cases with loads without records, in order
    std::vector<unsigned char> unwrittenSeen;  // per element: counted in the load case in hand
    int model = 0;             // 0 no FEM file named, 1 the FEM model copied, -1 its file refused
    // The external number of the copied model's node at each internal number (0 none).
    std::vector<int> modelNodes;
};
OSK_BLOCK(LoadFileState, LDFSTA);

// One record of the interface-file form: the 8-character name and values 1-4 on
// the first line, continuation lines of four values with a blank name; card images
// (A8,1P,4E16.8) when formatted is odd, else one 24-byte length-framed record per
// line.  Values N+1 up to the next multiple of 4 are set to 0 in the caller's
// array; N = 0 writes values 1-4 as they stand.  lines grows by one per line tried;
// status is that of the last write, and a failed write ends the record.
void WRIREC(int unit, int formatted, std::string_view name, std::span<float> values, int count, int& lines,
            int& status);

// Opens the load file on LFEMLD (directory prefix, name, extension, status, form),
// writes IDENT and DATE and copies the jacket's FEM model file without its IDENT,
// DATE and IEND lines.  A failed open is reported, counts one fatal error and ends
// the routine.
void OPNLDF(std::string_view prefix, std::string_view name, std::string_view extension, std::string_view status,
            std::string_view form);

// Tube loads: mode 1 one BELOAD1 line-load record (skipped for an element without
// an FEM element number), any other mode BNLOAD records for nodes A and B (a node
// whose six components are all 0 is skipped).  Vectors in the element axes of A
// (global to element); the records are in structure s's model axes.  With option
// SGJL nothing is written: the records are counted as left out.
void WRLOAD(int mode, int elementNumber, int s, int element, int nodeA, int nodeB, int swap, double a, double c,
            double L, const Vec6& loadA, const Vec6& loadB, const Mat3& A);

// Node loads of the other element types: BNLOAD records for nodes 1..NN with the
// load vectors in the axes of AXIST (element to global).  Nothing for an element
// left out by the member-load selection; with option SGJL the records are counted
// as left out.
void TAMORN(int NSI, int IJ2, int NN, int IN1, int IN2, int IN3, const Vec6& FNODE1, const Vec6& FNODE2,
            const Vec6& FNODE3, const Mat3& AXIST);

// The end record IEND of the load file.
void WRIEND(int formatted);

// The end of a load case's loads, called by the launch driver after the reactions
// report.  After the last load case of the run the file gets the warnings of what
// it leaves out and its one IEND.
void endLoadCase(int formatted);

// At the end of a launch run, and before the load file is closed: a load file still
// without its IEND (a load case was refused, an analysis ended early or ran no step)
// says which load cases it holds and is ended.
void endLoadFileOfTheRun();

// Element `element` of structure s, of type `type` without load generation, carries
// `load` (force and moment, global axes) at the load-generation evaluation: counted
// with its force for the warning that the file holds no record of it.  Only the
// jacket's selected elements count, once each however many mirror copies it has,
// and only when the load is not zero.
void loadsWithoutRecords(int type, int s, int element, std::span<const double, 6> load);

// One item of a load the launch adds to structure s after its element loop (a
// flooded member's water, a cable, a sling line, a term of the wave deck), of the
// sort given by the bit `sort`, carrying `load` (force and moment, global axes) at
// the load-generation evaluation: counted with its force for the warning that the
// file holds no record of it.  Only the jacket's loads count, and only when not zero.
void loadsAfterElements(LeftOutKind kind, int s, unsigned sort, std::span<const double, 6> load);

// True when the load file is open for load records.  Otherwise the warning that no
// load file is open is printed once in the run (it counts as a warning).
bool loadFileReady();

// True when element e takes part in the load output: no element card carries the
// word LOAD, or e's card does.
bool memberLoadSelected(int e);

}  // namespace osk
