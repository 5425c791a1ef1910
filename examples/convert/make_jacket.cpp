// make_jacket: writes jacket.FEM, the structural analysis program's interface file of
// the FEM import example (examples/convert.inp), with the program's own writer of
// interface-file records (card-image form: a name in columns 1-8, four numbers a line).
//
//   make_jacket [FILE [NUMBERING]]   (default: jacket.FEM in the working directory)
//
// NUMBERING, the beams' element numbers (the same jacket, the beams in the same order):
//   file      1, 2, ... 24 in file order (the default: the example's file)
//   reverse   24, 23, ... 1
//   gaps      10, 20, ... 240
//   1001      1001, 1002, ... 1024
//   shell     1, 2, ... 25 in file order, with a shell element (number 3, a panel in the
//             upper bay of face 2-3) among the beams
//
// The jacket: four vertical legs 30 m high on a 12 m x 12 m square (legs 1-4 at X, Y =
// -6 -6, 6 -6, 6 6, -6 6), nodes at Z 0 (the base), 15 and 30 (the top): node 100 k + l
// for leg k at level l.  Beams 1-8 the legs, 1.5 m x 25 mm; 9-16 the horizontal frames at
// the base and the top; 17-24 one diagonal in each bay of the four faces; the braces
// 0.6 m x 15 mm, with a hydrodynamic concept that makes them free-flooding with the drag
// coefficient 0.8.  One steel; a point mass of 2.5 t at the top of each leg; the base
// nodes fixed (boundary conditions, which the import does not read).
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/config.h"
#include "frame/ifheader.h"
#include "platform/fixedtext.h"
#include "platform/recfile.h"

namespace {

using osk::FArray;
using osk::FixedText;
using osk::TextList;


constexpr int kUnit = 20;
constexpr double kHalf = 6.0;
constexpr std::array<double, 3> kLevels{0.0, 15.0, 30.0};
constexpr std::array<std::array<double, 2>, 4> kLegs{{{-kHalf, -kHalf}, {kHalf, -kHalf}, {kHalf, kHalf}, {-kHalf, kHalf}}};
constexpr std::array<std::array<int, 2>, 4> kFaces{{{1, 2}, {2, 3}, {3, 4}, {4, 1}}};
constexpr int kLegSection = 1, kBraceSection = 2;
constexpr double kTopMass = 2500.0;

int node(int leg, int level) { return 100 * leg + level; }
// Internal node numbers count the nodes in file order, leg by leg.
int internalNode(int leg, int level) { return 3 * (leg - 1) + level; }

struct Beam {
    int n1, n2, section;
};

std::vector<Beam> beams() {
    std::vector<Beam> b;
    for (int k = 1; k <= 4; ++k)
        for (int l = 1; l <= 2; ++l) b.push_back({node(k, l), node(k, l + 1), kLegSection});
    for (int l : {1, 3})
        for (const auto& f : kFaces) b.push_back({node(f[0], l), node(f[1], l), kBraceSection});
    for (const auto& f : kFaces) {
        b.push_back({node(f[0], 1), node(f[1], 2), kBraceSection});
        b.push_back({node(f[1], 2), node(f[0], 3), kBraceSection});
    }
    return b;
}

// The element records in file order: a beam (its index in beams()) or the shell (-1).
struct Element {
    int number, beam;
};

std::vector<Element> elements(const std::string& numbering, std::size_t beamCount) {
    std::vector<Element> e;
    const int n = static_cast<int>(beamCount);
    for (int i = 0; i < n; ++i) {
        int number = i + 1;
        if (numbering == "reverse") number = n - i;
        else if (numbering == "gaps") number = 10 * (i + 1);
        else if (numbering == "1001") number = 1001 + i;
        e.push_back({number, i});
    }
    if (numbering == "shell") {
        e.insert(e.begin() + 2, Element{3, -1});
        for (std::size_t k = 3; k < e.size(); ++k) e[k].number = static_cast<int>(k + 1);
    }
    return e;
}

int status = 0, records = 0;

void put(const char* name, std::vector<float> v, TextList texts = TextList(nullptr, 0, 0)) {
    if (status != 0) return;
    osk::WRTTXR(kUnit, true, name, v, static_cast<int>(v.size()), texts, records, status);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : "jacket.FEM";
    const std::string numbering = argc > 2 ? argv[2] : "file";
    if (numbering != "file" && numbering != "reverse" && numbering != "gaps" && numbering != "1001" &&
        numbering != "shell") {
        std::fprintf(stderr, "make_jacket: unknown numbering %s (file, reverse, gaps, 1001 or shell)\n",
                     numbering.c_str());
        return 2;
    }
    rf::OpenSpec spec;
    spec.name = file;
    spec.status = rf::OpenStatus::Unknown;
    if (rf::open(kUnit, spec) != 0) {
        std::fprintf(stderr, "make_jacket: cannot open %s\n", file.c_str());
        return 2;
    }
    put("IDENT", {1, 1, 3, 0});
    FArray<FixedText<osk::kIfTextLength>, 2> title;
    title(1) = "A FOUR-LEGGED JACKET OF 30 M: THE FEM IMPORT EXAMPLE OF THE USER'S GUIDE";
    title(2) = "WRITTEN BY EXAMPLES/CONVERT/MAKE_JACKET";
    put("DATE", {1, 0, 2, osk::kIfTextLength}, TextList(title));

    for (int k = 1; k <= 4; ++k)
        for (int l = 1; l <= 3; ++l)
            put("GNODE", {float(node(k, l)), float(internalNode(k, l)), 6, 123456});
    for (int k = 1; k <= 4; ++k)
        for (int l = 1; l <= 3; ++l)
            put("GCOORD", {float(internalNode(k, l)), float(kLegs[k - 1][0]), float(kLegs[k - 1][1]),
                           float(kLevels[static_cast<std::size_t>(l - 1)])});
    // The base nodes fixed in all six freedoms.
    for (int k = 1; k <= 4; ++k) put("BNBCD", {float(internalNode(k, 1)), 6, 1, 1, 1, 1, 1, 1});

    // Beams (element type 15), numbered 1, 2, ... in file order unless the numbering
    // says otherwise; their references: material 1 and the section of the beam's kind
    // (no eccentricities).  The shell (type 24) joins four nodes and has no references.
    const std::vector<Beam> b = beams();
    const std::vector<Element> e = elements(numbering, b.size());
    auto internal = [](int n) { return internalNode(n / 100, n % 100); };
    for (std::size_t i = 0; i < e.size(); ++i) {
        const float number = float(e[i].number), in = float(i + 1);
        if (e[i].beam < 0) {
            put("GELMNT1", {number, in, 24, 0, float(internalNode(2, 2)), float(internalNode(3, 2)),
                            float(internalNode(3, 3)), float(internalNode(2, 3))});
            continue;
        }
        const Beam& beam = b[static_cast<std::size_t>(e[i].beam)];
        put("GELMNT1", {number, in, 15, 0, float(internal(beam.n1)), float(internal(beam.n2))});
    }
    for (std::size_t i = 0; i < e.size(); ++i)
        if (e[i].beam >= 0)
            put("GELREF1", {float(i + 1), 1, 0, 0, 0, 0, 0, 0, float(b[static_cast<std::size_t>(e[i].beam)].section),
                            0, 0, 0});
    put("MISOSEL", {1, 2.1e11f, 0.3f, 7850, 0, 1.2e-5f});
    // Each section as a general beam (number, 0, cross-section area; the import counts
    // these) and as a pipe (number, inner diameter, outer diameter, wall, shear factors;
    // the import takes these).
    put("GBEAMG", {kLegSection, 0, 0.115846f, 0});
    put("GBEAMG", {kBraceSection, 0, 0.0275675f, 0});
    put("GPIPE", {kLegSection, 1.45f, 1.5f, 0.025f, 1, 1});
    put("GPIPE", {kBraceSection, 0.57f, 0.6f, 0.015f, 1, 1});

    // The braces' hydrodynamic concept 10: its mesh lists the braces (group kind 2, by
    // internal element number); its property list holds one selector (7) that points to
    // the hydrodynamic property 8: code 500 (flooded) 1.0, 505 2.0 and 502 (drag) 0.8.
    std::vector<float> mesh{0, 10, 1, 2, 0};
    for (std::size_t i = 0; i < e.size(); ++i)
        if (e[i].beam >= 0 && b[static_cast<std::size_t>(e[i].beam)].section == kBraceSection) mesh.push_back(float(i + 1));
    mesh[4] = float(mesh.size() - 5);
    mesh[0] = float(mesh.size());
    put("SCONMESH", mesh);
    put("SCONCEPT", {5, 10, 0, 0, 0});
    put("SCONPLIS", {5, 10, 1, 1, 7});
    put("SPROSELE", {5, 7, 1, 5, 8});
    put("SPROHYDR", {10, 8, 3, 505, 2.0f, 502, 0.8f, 500, 1.0f});

    // A point mass at the top of each leg: node, freedoms, the six mass values.
    for (int k = 1; k <= 4; ++k)
        put("BNMASS", {float(internalNode(k, 3)), 6, float(kTopMass), float(kTopMass), float(kTopMass), 0, 0, 0});
    put("IEND", {0, 0, 0, 0});
    rf::close_all();
    if (status != 0) {
        std::fprintf(stderr, "make_jacket: writing %s failed (status %d)\n", file.c_str(), status);
        return 2;
    }
    return 0;
}
