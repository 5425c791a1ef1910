// FEM model import: loading an FEM model file into the toolkit's database, and the
// writers of the model cards (nodes, tube elements, materials, point masses and
// sections) of the final input, with the node and element tables they build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common.h"
#include "platform/fixedtext.h"

namespace osk {

// The node table of the imported model, per internal node number, and the node-name list.
struct FemNodeTable {
    std::vector<std::int32_t> external;  // external node number
    std::vector<float> x, y, z;
    std::vector<FixedText<32>> name;     // node names, in order of definition
    std::vector<std::int32_t> nameNode;  // external number of the named node
    int size() const { return static_cast<int>(external.size()); }
};
OSK_BLOCK(FemNodeTable, FEMNTB);

// The element table of the imported model, per internal element number, and the
// element-name list.  The eccentricity entries live in ECCTAB.
struct FemElementTable {
    std::vector<std::int32_t> external;                // external element number
    // External node numbers, every element's as a beam's; 0 where none.
    std::vector<std::array<std::int32_t, 4>> nodes;
    // Per internal element number: 1 for a beam (the element of an element card), 0 for
    // any other (shells and the like, the elements of NSE cards).  Empty for tables read
    // back from a lookup file of an earlier version, which keeps no kinds.
    std::vector<std::uint8_t> beam;
    // Per internal element number: the element's place in the element table of the run
    // that reads the final input (its card's place among the final input's element
    // cards); 0 for an element without a card.  Not kept by the lookup file.
    std::vector<std::int32_t> position;
    std::vector<FixedText<32>> name;                  // element names, in order of definition
    // The named element's place in the element table (position above), which the
    // OPEN and CLOS cards of the flooding deck read.
    std::vector<std::int32_t> nameElement;
    int NENDCT = 0;                                    // endcut lines read by the last section writer
    int size() const { return static_cast<int>(external.size()); }
    // Whether the table knows each element's kind (a table read from a lookup file of
    // an earlier version does not).
    bool knowsKinds() const { return beam.size() == external.size(); }
    // Whether element i (internal, from 0) is a beam; without the types, whether it has
    // exactly two nodes.
    bool isBeam(int i) const {
        const std::size_t k = static_cast<std::size_t>(i);
        if (k < beam.size()) return beam[k] != 0;
        return k < nodes.size() && nodes[k][0] != 0 && nodes[k][1] != 0 && nodes[k][2] == 0 && nodes[k][3] == 0;
    }
};
OSK_BLOCK(FemElementTable, FEMETB);

// Loads the FEM file name + extension (opened on unit) into database file 1 and
// selects its superelement.  status: 0 loaded; the I/O status of the open (one fatal
// error counted); dg::kReferenceBeyond for a record whose number the file cannot
// justify (one input error counted).  Every other failure stops the run.
void RDTFEM(int unit, std::string_view name, std::string_view extension, int& status);

// The card writers; each writes to the card unit of the final input.
void WRTNODE(int cardUnit);
void WRTELEM(int cardUnit);
void WRTMAT(int cardUnit);
void WRTPMAS(int cardUnit);
// The geometry cards of every beam; end lengths from the eccentricities (ECC on the
// JOB card) or from the endcut file name + extension, opened on endcutUnit.
void WRTSECT(int cardUnit, int endcutUnit, std::string_view name, std::string_view extension);

// The hydrodynamic values of codes 500, 502 and 505 of an element's concept.
void GETCON(int element, float& c500, float& c502, float& c505, int& status);
// The concept whose mesh lists the element in a group of the kind, and that concept's
// second reference; both 0 when none.
void RDSCON(int element, int kind, int& reference, int& second, int& status);

// ---------------------------------------------------------------- conversion and XYZ cards

// -1 until the first XYZ message of the run, then 0.
struct XyzHeader {
    int IXYZHD = -1;
};
OSK_BLOCK(XyzHeader, XYZHDR);

// Sends a card to the name definitions or the name replacement, or writes it as it is.
void XYZDSP(int outUnit, int logUnit, std::string_view card);
void RDXFEM(int outUnit, int logUnit, int& header, std::string_view card);
void RDXELE(int outUnit, int logUnit, int& header, std::string_view card);
void RPLXYZ(int outUnit, int logUnit, int& header, std::string_view card);

// Appends the card file on inUnit to the final input on outUnit.
void INCONCAT(int outUnit, int inUnit);
// Writes (mode 0) or reads (mode -1) the lookup file "lookup.res".
void LOOKUPSAVE(int logUnit, int mode);
// Copies the user's input (unit 59) to the restart input on unit, the FEM model and
// name cards made comments.
void CPYINP(std::string_view name, int unit);
// Runs the conversion script open on scriptUnit and leaves the final input open on LCARD.
void FEMCNV(int scriptUnit);

// A card of a conversion script: the position of its keyword among AINP, JINP, BINP,
// EINP, OINP, NINP and MINP (0: no conversion card; column 5 is not read) and its file
// text, columns 6-37 from the first to the last non-blank character.  The AINP card's
// name and extension are split at the last full stop of the final path component
// (none: the extension is the full stop alone); every other card's extension is the
// text's last four characters.
struct ConversionCard {
    int kind = 0;
    std::string text, name, extension;
};
ConversionCard conversionCard(std::string_view card);
// Reads the conversion script open on the unit (the input, through the one open the
// run reads it by; the unit is rewound after) and notes the files its cards name
// before the run opens any file of its own: the files they read, and the final input
// that the AINP card writes on the card unit, so that no file of the run's own is
// written over one of them or moved to or from its name.
void noteConversionFiles(int unit);

}  // namespace osk
