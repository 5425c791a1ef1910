// The viewer files of a launch or flotation run: their opening and closing, the
// results of each output step, the rocker parts and the end-of-launch content.
#pragma once

#include <string>
#include <string_view>

namespace osk {

// Opens the viewer files (text form: results file and, unless ZIDIV, plot-series
// file on their units with their header lines; binary form: the results file).
void OPNVTF(std::string_view resultsName, std::string_view plotSeriesName, std::string_view versionText);
// The plot-series base name the viewer files were opened with, blanks removed: the
// binary plot-series file takes it as the text form does.
const std::string& plotSeriesBaseName();
// Opens the results file of launch analysis n (n of 2 or more): the results name
// with "_LC" and n before ".vtf", in the form in use, with the lists of the
// results content started afresh.
void VTFNXT(int n);
// End of the run: closes the binary files; one that is incomplete joins the run's
// list of incomplete files, which the end block reports with every other file.
void VTFEND();

// Per-step transformation results of the output step ISTEP (once per step).
void VTFSTP();
// Node and element blocks of the rockers; B the extrusion width, NB the next barge
// node number and NF the base of the face numbers (neither changed).
void VTFROK(double B, int NB, int NF);
// End-of-launch content: output steps, jacket, sea surface and mudline, viewer
// geometry, barge faces and the jacket's beams with their cross-sections.
void VTFLCH();

// The element loop of the first step records the elements it meets (any type:
// a non-prism after a prism closes the prism list) and ends each structure pass.
void VTFCOL(int element);
void VTFEPS();
// The barge node block and the rocker parts at the first output step (nothing
// with option STR1).
void VTFBRG();

// Parts of the end-of-launch content that the flotation content shares: the
// jacket's nodes (block 4), the sea surface and bottom (text names as given) and
// the jacket's beams with their cross-sections.
void vtfJacketNodes();
void vtfSeaParts(const char* surfaceText, const char* bottomText);
void vtfJacketBeams();

// Installs the results writers into the launch library's table of entry points.
void installResultsEntries();

}  // namespace osk
