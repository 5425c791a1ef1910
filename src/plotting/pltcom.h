// The plot state of the visualisation module and the element symbol table.
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"
#include "model/tables.h"
#include "platform/fixedtext.h"

namespace osk {

// Capacities of the plot state.
inline constexpr int kMaxPlates = 250;      // masking plates of all structures
inline constexpr int kMaxMaskPlates = 50;   // plates of kind MPLT used as masks
inline constexpr int kMaxPlotRecords = 12;  // record numbers of one plot request

// Device classes.
inline constexpr int kClassTerminal = 1;
inline constexpr int kClassPlotter = 2;
inline constexpr int kClassGddm = 3;

// The plot state: device, frame, view, plot request and masking plates.  Set up
// by the device selection and the plot decks, read by the drawing routines.
// Coordinates: global model axes; view axes (x across the picture, z up, y depth
// into the picture); plot coordinates in device units.
struct PlotState {
    // Clip plane of the drawing layer: coordinate index (0 none) and value.
    int ICLIPC = 0;
    double CLIPV = 0.0;
    int KCOMP = 0;                    // component being drawn: 1 shapes, 2 auxiliary items, 3 plates
    FMatrix<double, 6, 3> ORIG{};     // first stored position set, per structure
    FArray<double, 6> RPOSN{};        // ... and of the rocker system
    FMatrix<double, 6, 3> LATEST{};   // second stored position set (PCG cards)
    FArray<double, 6> RPLATE{};       // ... rocker-pin values (PRP cards)
    FArray<int, kMaxPlotRecords> IRSEQ{};  // record numbers to plot; IRSEQ(1) = 0: no list
    int IRSTRT = 0, IRFNSH = 0, IRINCR = 0;  // record loop of the image driver
    int MINP = 0;                     // unit of the backing file read by the record finder
    int NRDREC = 0;                   // 1 when the pictures come from stored records
    // Option flags of the request: NODE ELGP MAGP GEGP ELNO MAWP MBWP SBPR PRSP WNDW,
    // word 11 the current frame, word 12 the last frame whose axes and frame were drawn.
    FArray<int, 12> NGRFLG{};
    std::int32_t ICARD = 0;           // columns 1-4 of the card being handled
    std::int32_t ITITWD = 0;          // word ahead of the title
    FixedText<80> TITLE;              // plot title
    FArray<double, 6> VPOSN{};        // view centre X, Y, Z and view angles (radians)
    FMatrix<double, 3, 3> VMAT{};     // rotation of the view angles of the CVPT card
    FArray<double, 3> VORIG{};        // view origin of the current picture
    FArray<double, 3> VANG2{};        // angles of the second view
    FMatrix<double, 3, 3> CURVW{};    // view rotation of the current picture
    double SCALEF = 0.0;              // plot units per model unit
    double WIDTH = 0.0;               // model length spanning the frame width
    double YFPLNE = 0.0, YVIEW = 0.0; // front plane and viewer position (negated)
    int MXSIZE = 0;                   // automatic scaling: 0 off, 2 measuring pass, 1 drawing pass
    double XMX = -1.0E29, XMN = 1.0E29, ZMX = -1.0E29, ZMN = 1.0E29;  // extents of the measuring pass
    double ASCALE = 1.0;              // divisor of the automatic scale
    double XAVG = 0.0, ZAVG = 0.0;    // plot position of the view centre
    int ICRCOM = 0, IFLSEQ = 0;       // crane-hook combination and flooding sequence
    FMatrix<int, 6, kMaxPlates> IPLATE{};  // per plate: five node indices and the kind 1-8
    FArray<int, 3> NPLATE{};          // plates per structure
    FArray<int, kMaxMaskPlates> MSKPLP{};  // plates of kind MPLT
    int NMSKPL = 0;
    FMatrix<int, 5, 3> NAUXIM{};      // auxiliary items per structure: TRAC RAPR NOOP CTRL CRAN
    FMatrix<int, 3, 3> IMAGES{};      // components of the current picture per structure
    FMatrix<int, 3, 3> IMAGED{};      // components defined by decks 21-23
    int ICLASS = 0, IDEV = 0;         // device class and device index
    double XBLC = 0.0, ZBLC = 0.0, XTRC = 0.0, ZTRC = 0.0;  // frame limits, device units
    double CHSIZE = 0.0;              // character size, device units
};
OSK_BLOCK(PlotState, PLTCOM);

// Masking boxes: per masking object the smallest and largest grid column, the
// smallest and largest grid row it covers on a 1000 x 1000 grid over the frame,
// and a fifth word.  Entries 1-250 are the plates, 250 + n element n.  Empty
// entries have the smallest values 1000 and the largest 0.
inline constexpr int kMaskBoxes = kMaxPlates + model::kMaxElements;
struct MaskBoxes {
    FMatrix<int, 5, kMaskBoxes> MSKBOX{};
};
OSK_BLOCK(MaskBoxes, MSKBXS);
inline FMatrix<int, 5, kMaskBoxes>& MSKBOX = MSKBXS.MSKBOX;

// Drawing symbol of every element: 0 not drawn, 1-5.
struct ElementSymbols {
    FArray<int, model::kMaxElements> NELPLT{};
};
OSK_BLOCK(ElementSymbols, ELMSYM);
inline FArray<int, model::kMaxElements>& NELPLT = ELMSYM.NELPLT;

}  // namespace osk
