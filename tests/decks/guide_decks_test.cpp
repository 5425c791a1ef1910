// Decks written from README.md alone: a launch, an upending and a visualisation,
// put together card by card with every field in the columns that the guide's card
// layouts give it.  Each deck runs with exit 0, and the read-back of its cards (the
// listing's echo and reports, the trace file of the plot decks) shows each value
// where the guide says it goes.  Then what the guide says of particular cards, and
// the figures it quotes from the example listings that the examples' own tests
// leave unchecked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "closed_form.h"
#include "deckrun.h"
#include "listing_figures.h"

namespace {

namespace fs = std::filesystem;

// One card image of 80 columns; i, f and a write an integer, a real (as the user
// writes it) and a word into the columns first..last, as the guide's layouts mark
// them I, F and A.
class Card {
public:
    Card() = default;
    explicit Card(std::string_view keyword) { a(7, 10, keyword); }
    Card& i(int first, int last, long value) { return put(first, last, std::to_string(value), true); }
    Card& f(int first, int last, std::string_view written) { return put(first, last, written, true); }
    Card& a(int first, int last, std::string_view word) { return put(first, last, word, false); }
    // The card without its trailing blanks; line() with the end of the line.
    std::string text() const { return text_.substr(0, text_.find_last_not_of(' ') + 1); }
    std::string line() const { return text() + "\n"; }

private:
    Card& put(int first, int last, std::string_view text, bool right) {
        const std::size_t width = static_cast<std::size_t>(last - first + 1);
        if (text.size() > width) {
            ADD_FAILURE() << "'" << text << "' does not fit columns " << first << "-" << last;
            return *this;
        }
        const std::size_t at = static_cast<std::size_t>(first - 1) + (right ? width - text.size() : 0);
        text_.replace(at, text.size(), text);
        return *this;
    }
    std::string text_ = std::string(80, ' ');
};

// A card and what its read-back shows: a text the listing (or the trace file) must
// hold; an empty text for a card that only completes the deck.
struct Row {
    Card card;
    std::string readBack;
};

std::string deckText(const std::vector<std::string>& head, const std::vector<Row>& rows) {
    std::string text;
    for (const std::string& line : head) text += line + "\n";
    for (const Row& r : rows) text += r.card.line();
    return text;
}

// Each card's read-back in some line of one of the files.
void expectReadBack(const std::vector<fs::path>& files, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        if (r.readBack.empty()) continue;
        EXPECT_TRUE(std::ranges::any_of(files, [&r](const fs::path& f) { return deckrun::hasText(f, r.readBack); }))
            << r.card.line() << "  " << r.readBack;
    }
}

deckrun::Result runDeck(const fs::path& dir, const std::string& name, const std::string& deck) {
    deckrun::writeFile(dir / (name + ".inp"), deck);
    return deckrun::run(dir, {"/INPUT=" + name, "/RUN-MODE=BATCH"});
}

// ---------------------------------------------------------------- the jacket

// Four legs 30 m long on a 10 m square, on their side (X along the legs, Z up),
// frames at X 0, 15 and 30; X = 30 the base.  Legs 1.0 m x 25 mm, frames 0.5 m x 12 mm.
Card node(int number, std::string_view x, std::string_view y, std::string_view z) {
    return Card("NODE").i(16, 20, number).f(21, 30, x).f(31, 40, y).f(41, 50, z);
}

Card tube(int element, int node1, int node2, int geometry) {
    return Card("STRE").a(12, 15, "TUBE").i(16, 20, element).i(21, 25, node1).i(26, 30, node2).i(36, 40, 1)
        .i(41, 45, geometry);
}

std::vector<Row> jacket() {
    const char* ys[] = {"-5.", "5.", "5.", "-5."};
    const char* zs[] = {"0.", "0.", "10.", "10."};
    const char* xs[] = {"0.", "15.", "30."};
    std::vector<Row> rows;
    for (int leg = 1; leg <= 4; ++leg)
        for (int s = 1; s <= 3; ++s) rows.push_back({node(100 * leg + s, xs[s - 1], ys[leg - 1], zs[leg - 1]), ""});
    int e = 0;
    for (int leg = 1; leg <= 4; ++leg)
        for (int s = 1; s <= 2; ++s) {
            ++e;
            rows.push_back({tube(e, 100 * leg + s, 100 * leg + s + 1, 1), ""});
        }
    for (int s = 1; s <= 3; ++s)
        for (int leg = 1; leg <= 4; ++leg) {
            ++e;
            rows.push_back({tube(e, 100 * leg + s, 100 * (leg % 4 + 1) + s, 2), ""});
        }
    // The first member, element 1, as the element report shows it.
    rows[12].readBack = "     1             1      TUBE       101       102         1         1";
    rows.push_back({Card("MATE").i(16, 20, 1).f(21, 30, "7850."), "         1       7850.000          0.000"});
    rows.push_back({Card("GEOM").a(12, 15, "TUBE").i(16, 20, 1).f(21, 30, "1.0").f(31, 40, "0.025"), ""});
    rows.push_back({Card("GEOM").a(12, 15, "TUBE").i(16, 20, 2).f(21, 30, "0.5").f(31, 40, "0.012"), ""});
    // The second GEOM card of geometry 2: C_M, C_D.
    rows.push_back({Card("GEOM").i(16, 20, 2).f(21, 30, "2.0").f(31, 40, "0.9"),
                    "     2     TUBE   0.500       0.012000    0.000       0.000       0.000       0.000        "
                    "0.0000000   0.0000000  2.00  0.90"});
    return rows;
}

std::vector<Row> operator+(std::vector<Row> a, const std::vector<Row>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---------------------------------------------------------------- the launch

// The barge, structure 2: a box of six plates, X -50 to 10 (the stern), Y -10 to
// 10, Z -5 to 0, its mass a point mass; barge tracks 1 m above its deck, jacket
// tracks under legs 1 and 2, the base end first.
std::vector<Row> barge() {
    std::vector<Row> rows;
    int n = 3000;
    for (const char* x : {"-50.", "10."})
        for (const char* y : {"-10.", "10."})
            for (const char* z : {"-5.", "0."}) rows.push_back({node(++n, x, y, z), ""});
    // Corners counter-clockwise seen from outside: bottom, top, the sides Y -10 and
    // +10, the bow and the stern.
    const int plates[6][4] = {{3001, 3003, 3007, 3005}, {3002, 3006, 3008, 3004}, {3001, 3005, 3006, 3002},
                              {3003, 3004, 3008, 3007}, {3001, 3002, 3004, 3003}, {3005, 3007, 3008, 3006}};
    for (int k = 0; k < 6; ++k) {
        const int* c = plates[k];
        rows.push_back({Card("NSE2").a(12, 15, "QPPL").i(16, 20, 2101 + k).i(21, 25, c[0]).i(26, 30, c[1])
                            .i(31, 35, c[2]).i(36, 40, c[3]),
                        ""});
    }
    // Node 4 of a QPPL in columns 36-40: the element report shows it under MATERIAL.
    rows.back().readBack = "    2106     QPPL        3005      3007      3008        3006            0";
    rows.push_back({node(2011, "10.", "-5.", "1."), ""});
    rows.push_back({node(2012, "-40.", "-5.", "1."), ""});
    rows.push_back({node(2013, "10.", "5.", "1."), ""});
    rows.push_back({node(2014, "-40.", "5.", "1."), ""});
    rows.push_back({node(2020, "-20.", "0.", "-2."), ""});
    rows.push_back({node(901, "30.", "-5.", "-0.75"), ""});
    rows.push_back({node(902, "0.", "-5.", "-0.75"), ""});
    rows.push_back({node(903, "30.", "5.", "-0.75"), ""});
    rows.push_back({node(904, "0.", "5.", "-0.75"), ""});
    // A node of no element: X without a point (F5: 0.12345), Y with an exponent.
    rows.push_back({node(999, "12345", "-5E1", "2.5"), "   999      0.123   -50.000     2.500"});
    rows.push_back({Card("NSE2").a(12, 15, "PMAS").i(16, 20, 2120).i(21, 25, 2020).i(36, 40, 20).i(41, 45, 20),
                    "    2120     PMAS        2020         0         0          20           20"});
    rows.push_back({Card("MATE").i(16, 20, 20).f(21, 30, "2350000."), "        20    2350000.000          0.000"});
    rows.push_back({Card("GEOM").a(12, 15, "PMAS").i(16, 20, 20).f(21, 30, "8.0E7").f(51, 60, "6.0E8")
                        .f(71, 80, "6.0E8"),
                    "    20     PMAS   8.0000E+07  0.0000E+00  0.0000E+00  6.0000E+08  0.0000E+00  6.0000E+08"});
    // A valve-flooded member's geometry: values 1-6.
    rows.push_back({Card("GEOM").a(12, 15, "VTUB").i(16, 20, 3).f(21, 30, "1.0").f(31, 40, "0.025").f(41, 50, "0.2")
                        .f(51, 60, "2.5").f(61, 70, "0.1").f(71, 80, "2.5"),
                    ""});
    return rows;
}

const std::vector<std::string> kLaunchHead = {
    Card().a(1, 3, "JOB").a(5, 10, "DEZEVE").a(12, 18, "METRIC").a(33, 35, "8.1").text(),
    "TITLE LAUNCH WRITTEN FROM THE GUIDE",
    Card().a(1, 7, "OPTIONS").a(9, 12, "VTFF").a(14, 17, "PRCE").a(19, 22, "END").text()};

// A station of a rocker arm: its distance, steel area, section area, height, width,
// drag and added-mass coefficients.
Card station(std::string_view distance) {
    return Card("RAXS").f(11, 20, distance).f(21, 30, "0.15").f(31, 40, "2.").f(41, 50, "2.").f(51, 60, "1.")
        .f(61, 70, "1.").f(71, 80, "1.");
}

std::vector<Row> launchDecks() {
    return {
        {Card("FLPR").f(11, 20, "120.").f(21, 30, "1025.64"),
         "FLPR   120.000  1025.640     0.000     0.000     0.000     0.000"},
        {Card("BLT1").i(11, 15, 2011).i(16, 20, 2012), "           BLT1 2011 2012"},
        {Card("BLT2").i(11, 15, 2013).i(16, 20, 2014), "BLT2 2013 2014"},
        {Card("JLT1").i(11, 15, 901).i(16, 20, 902), "           JLT1  901  902"},
        {Card("JLT2").i(11, 15, 903).i(16, 20, 904), "JLT2  903  904"},
        {Card("RPN1").f(11, 20, "2.").f(21, 30, "4.").f(31, 40, "40."),
         "           RPN1      0.200E+01      0.400E+01      0.400E+02      0.000E+00      0.000E+00"},
        {Card("WNCH").f(11, 20, "4.0E5").f(21, 30, "0.3"),
         "           WNCH      0.400E+06      0.300E+00      0.000E+00      0.000E+00      0.000E+00"},
        {Card("FRIC").f(11, 20, "0.03").f(21, 30, "0.08"),
         "FRIC      0.300E-01      0.800E-01      0.000E+00      0.000E+00      0.000E+00"},
        {Card("RELF").f(11, 20, "1000.").f(21, 30, "100000."),
         "           RELF      0.100E+04      0.100E+06      0.000E+00      0.000E+00      0.000E+00"},
        {Card("RP01").f(11, 20, "0.04").f(21, 30, "0.09").f(31, 40, "1.").f(41, 50, "2.").f(51, 60, "3."),
         "           RP01      0.400E-01      0.900E-01      0.100E+01      0.200E+01      0.300E+01"},
        {Card("RD01").f(11, 20, "1.").f(21, 30, "2.").f(31, 40, "3.").f(41, 50, "4.").f(51, 60, "5."),
         "RD01      0.100E+01      0.200E+01      0.300E+01      0.400E+01      0.500E+01"},
        {Card("ERRL").f(11, 20, "0.05").f(21, 30, "0.2").f(31, 40, "6."), "ERRL   0.05000   0.20000   6.00000"},
        {Card("POS1").f(11, 20, "-5."), "POS1     -5.0000      0.0000      0.0000      0.0000      0.0000      0.0000"},
        {Card("POS2").f(31, 40, "2."), "POS2      0.0000      0.0000      2.0000      0.0000      0.0000      0.0000"},
        // Two rocker arms: a mass, then stations of rising distances, the first negative.
        {Card("RAMS").f(11, 20, "10000."), "RAMS   10000.000"},
        {station("-12."), "RAXS    -12.0000      0.1500      2.0000      2.0000      1.0000      1.0000      1.0000"},
        {station("0."), ""},
        {station("4."), ""},
        {Card("RAMS").f(11, 20, "10000."), ""},
        {station("-12."), ""},
        {station("4."), ""},
        {Card("TIME").f(11, 20, "5.").f(21, 30, "0.").f(31, 40, "0.1").f(41, 50, "0."),
         "TIME         5         0   0.10000   0.00000"},
        {Card("STAV").f(11, 20, "0.25").f(21, 30, "0.25").f(31, 40, "0.25").f(41, 50, "0.001").f(51, 60, "0.001")
             .f(61, 70, "0.001"),
         "STAV         0         0   0.25000   0.00100"},
        {Card("CURR").f(11, 20, "0.1").f(41, 50, "120."),
         "CURR   0.10000   0.00000   0.00000 120.00000   0.00000   0.00000"},
        {Card("DRG2").f(11, 20, "1."), "DRG2   1.00000   0.00000"},
        {Card("NOD1").i(11, 15, 101).i(16, 20, 401),
         "NOD1  101  401    0    0    0    0    0    0    0    0    0    0    0    0"},
        {Card("PREV").i(11, 15, 1), "PREV    1    0    0"},
        {Card("LTOL").f(11, 20, "50.").f(21, 30, "60.").f(31, 40, "70."), "LTOL      50.0      60.0      70.0"},
        // Deck 13 echoes the card as written; the ballast report reads it back.
        {Card("CTRL").a(12, 15, "TUBE").i(16, 20, 1).i(21, 25, 101).i(26, 30, 102).i(31, 35, 501).i(41, 45, 1)
             .f(46, 50, "10."),
         "   TUBE END1   101     0.00    -5.00     0.00   0.950  0.00   15.00  1025.64  10.00"},
        {Card("CTRL").a(12, 15, "VTUB").i(16, 20, 1).i(21, 25, 201).i(26, 30, 202).i(31, 35, 502).i(41, 45, 3)
             .f(46, 50, "0.").f(51, 55, "100.").i(56, 60, 202).i(61, 65, 203).i(66, 70, 201).i(71, 75, 301)
             .a(76, 80, "LEG2A"),
         "  LEG2A  END1  201     0.00     5.00     0.00   0.950  2.50   15.00  1025.64   0.00    0.00   0.00   "
         "10905 100.00"},
        {Card("CTRL").a(12, 15, "VTOL").f(16, 25, "2."), ""},
        // Its read-back: the valve history (below).
        {Card("CTRL").a(12, 15, "OPVL").a(17, 19, "FLD").a(21, 25, "LEG2A").f(31, 40, "0.2"), ""},
        {Card("FORC").i(11, 15, 1).i(16, 20, 101).f(31, 40, "0.").f(71, 80, "1."),
         "FORC    1  101    0    0 0.000E+00 0.000E+00 0.000E+00 0.000E+00 1.000E+00"},
        {Card("LINE").i(11, 15, 1).i(16, 20, 401).f(31, 40, "1.0E5").f(41, 50, "500.").f(71, 80, "-100."),
         "LINE    1  401    0    0 1.000E+05 5.000E+02 0.000E+00 0.000E+00-1.000E+02"},
        {Card("WDEF").f(21, 30, "8.").f(31, 40, "0.5").f(51, 60, "30."),
         "WDEF    0    0  8.00E+00  5.00E-01  0.00E+00  3.00E+01  0.00E+00  0.00E+00"},
    };
}

// ---------------------------------------------------------------- the upending

std::vector<Row> upendDecks() {
    std::vector<Row> rows = {
        {Card("FLPR").f(11, 20, "120.").f(21, 30, "1025.64"), ""},
        {Card("MXNI").i(16, 20, 150), "MXNI    0  150     0.000     0.000     0.000     0.000     0.000     0.000"},
        {Card("MMVE").f(41, 50, "1."), "MMVE    0    0     0.000     0.000     1.000     0.000     0.000     0.000"},
        {Card("MERR").f(21, 30, "0.02").f(31, 40, "0.02").f(41, 50, "0.02").f(51, 60, "0.05").f(61, 70, "0.05")
             .f(71, 80, "0.05"),
         "MERR    0    0     0.020     0.020     0.020     0.050     0.050     0.050"},
        {Card("POS1").f(11, 20, "15.").f(31, 40, "-4."),
         "POS1    15.000     0.000    -4.000     0.000     0.000     0.000"},
        // Analysis 1: combination 1 over flood sequences 1-2; analysis 2: the sling.
        {Card("EQON").i(11, 15, 1).i(16, 20, 1).i(21, 25, 1).i(26, 30, 2),
         "EQON    1    1    1    2    0    0     0.000"},
        {Card("EQON").i(11, 15, 2).i(16, 20, 2).i(21, 25, 3).i(26, 30, 3), ""},
        // Analysis 3: the stability about X at flood sequence 2, pitch freed.
        {Card("STRX").i(11, 15, 1).i(21, 25, 2).i(31, 35, 0).i(36, 40, 2).f(41, 50, "2.").f(71, 80, "1."),
         "STRX    1    0    2    0    0    2     2.000     0.000     0.000     1.000"},
        {Card("NOD1").i(11, 15, 103).i(16, 20, 101), ""},
    };
    for (const char* percent : {"0.", "25.", "50."}) {
        for (int leg = 1; leg <= 4; ++leg)
            rows.push_back({Card("CTRL").a(12, 15, "TUBE").i(16, 20, 1).i(21, 25, 100 * leg + 3)
                                .i(26, 30, 100 * leg + 2).i(41, 45, 1).f(46, 50, percent),
                            ""});
        rows.push_back({Card("CTRL").a(12, 15, "FINI"), ""});
    }
    // The per cent of flood sequence 2, read back by the member ballast report.
    rows[rows.size() - 9].readBack = "TUBE       25.0";
    for (const char* length : {"60.", "34."}) {
        rows.push_back({Card("SLN1").f(71, 80, "30."),
                        "SLN1    0    0    0    0 0.000E+00 0.000E+00 0.000E+00 0.000E+00 3.000E+01"});
        for (int leg = 1; leg <= 4; ++leg)
            rows.push_back({Card("LINE").i(11, 15, 1).i(16, 20, 100 * leg + 1).f(31, 40, "1.0E6").f(41, 50, length), ""});
        if (std::string_view(length) == "60.") rows.push_back({Card("FINI"), ""});
    }
    rows.back().readBack = "LINE    1  401    0    0 1.000E+06 3.400E+01";
    return rows;
}

const std::vector<std::string> kUpendHead = {
    Card().a(1, 3, "JOB").a(5, 10, "ZIDIV").a(12, 18, "METRIC").a(33, 35, "8.1").text(),
    "TITLE UPENDING WRITTEN FROM THE GUIDE", "OPTIONS VTFF END"};

// ---------------------------------------------------------------- the pictures

// Pictures of the launch continued from its restart file.  The traces of the plot
// decks read their cards back into oskavernim.dbg.
std::vector<Row> pictureDecks() {
    return {
        {Card("SIM1").a(17, 20, "ELEM"), ""},
        // After SIM1 (a later card overrides): elements 1-3 get symbol 3.
        {Card("GRUP").a(12, 15, "PLS3").a(17, 20, "ELNO").i(21, 25, 1).i(26, 30, 2).i(31, 35, 3),
         "     3     3     3     1     1     1     1     1     1     1"},
        {Card("SIM2").a(17, 20, "ADEL"), ""},
        {Card("AIM1").a(12, 15, "NOOP"), "    0    0    1    0    0"},
        {Card("AIM2").a(12, 15, "TRAC").a(17, 20, "RAPR").a(22, 25, "CRAN").i(27, 30, 7), " ICRCOM     7"},
        // Nodes 3002, 3006, 3008, 3004 are the 14th, 18th, 20th and 16th of the model.
        {Card("VIM2").a(17, 20, "MPLT").i(21, 25, 3002).i(26, 30, 3006).i(31, 35, 3008).i(36, 40, 3004),
         " IMAGE     14    18    20    16     0     7"},
        {Card("CVPT").f(11, 20, "30.").f(21, 30, "20."),
         " VPOSN       0.0000      0.0000      0.0000     -0.3491      0.0000      0.5236"},
        {Card("WDTH").f(11, 20, "100."), " WIDTH     100.0000"},
        {Card("SLCT").a(17, 20, "SIM1"), "       SLCT0     SIM1   0.00000"},
        {Card("SLCT").a(17, 20, "SIM2"), ""},
        {Card("PLOT").a(17, 20, "PSDA"), ""},
        {Card("NXFR"), ""},
        {Card("SLCT").a(12, 15, "NODE").a(17, 20, "AIM1"), "       SLCT0NODE AIM1   0.00000"},
        // F5 reals: Z written without a point is 500000 x 1.0E-5.
        {Card("PLOT").a(17, 20, "PCG1").f(21, 30, "-20.").f(41, 50, "500000").f(61, 70, "10."),
         "       PLOT0     PCG1 -20.00000   0.00000   5.00000   0.00000  10.00000   0.00000"},
        {Card("PLOT").a(17, 20, "PTSC"),
         " LATEST    -20.0000      0.0000      5.0000      0.0000      0.1745      0.0000"},
        {Card("TITL"), " THE JACKET ON THE ROCKER"},
        {Card().a(7, 30, "THE JACKET ON THE ROCKER"), ""},
        {Card("PLOT").a(17, 20, "POSC"), ""},
    };
}

const std::vector<std::string> kPicturesHead = {
    Card().a(1, 3, "JOB").a(5, 10, "DUMVO").a(12, 18, "METRIC").a(33, 35, "8.1").text(),
    "TITLE PICTURES WRITTEN FROM THE GUIDE",
    Card().a(1, 7, "RESTART").i(9, 11, 3).text(),
    Card().a(1, 8, "GRAPHICS").a(11, 18, "CALCOMP").text(),
    Card().a(1, 5, "TRACE").a(7, 12, "RC21").i(13, 15, 2).text(),
    Card().a(1, 5, "TRACE").a(7, 12, "RC23").i(13, 15, 2).text()};

// A deck changed from one of the decks above, and what its run must show.
struct Variant {
    const char* name;
    std::string deck;
    int exitCode;
    std::vector<std::string> texts;  // each in some line of the listing
};

// The deck with `from` replaced by `to` (from must stand in it).
std::string changed(std::string deck, const std::string& from, const std::string& to) {
    const std::size_t at = deck.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "not in the deck: " << from;
        return deck;
    }
    return deck.replace(at, from.size(), to);
}

void runVariants(const fs::path& dir, const std::vector<Variant>& variants) {
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const deckrun::Result r = runDeck(dir, "variant", v.deck);
        EXPECT_EQ(r.exitCode, v.exitCode) << r.out;
        for (const std::string& text : v.texts) EXPECT_TRUE(deckrun::hasText(dir / "variant.LOG", text)) << text;
    }
}

TEST(GuideDecks, LaunchThenPicturesWrittenFromTheCardLayouts) {
    deckrun::TempDir dir;
    const std::vector<Row> launch = jacket() + barge() + launchDecks();
    const deckrun::Result r = runDeck(dir.path(), "launch", deckText(kLaunchHead, launch));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const fs::path log = dir.path() / "launch.LOG";
    EXPECT_TRUE(deckrun::hasLine(log, " *** OSKAVERNIM ENDED - OK ***"));
    expectReadBack({log}, launch);
    // The OPVL card: the flood valve of LEG2A (the history's first line of each step)
    // is closed until 0.20 s and open from then on.
    std::string valve;
    for (const std::string& line : deckrun::readLines(log)) {
        const bool open = line.find(" OPEN ") != std::string::npos;
        if (line.find("  LEG2A  ") != std::string::npos && (open || line.find(" CLOSED ") != std::string::npos))
            valve += line.substr(4, 4) + (open ? "+" : "-");
    }
    EXPECT_EQ(valve, "0.00-0.10-0.20+0.30+0.40+");

    const std::vector<Row> pictures = pictureDecks();
    const std::string picturesDeck = deckText(kPicturesHead, pictures);
    const deckrun::Result p = runDeck(dir.path(), "pictures", picturesDeck);
    ASSERT_EQ(p.exitCode, 0) << p.out;
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "pictures.LOG", " *** OSKAVERNIM ENDED - OK ***"));
    expectReadBack({dir.path() / "pictures.LOG", dir.path() / "oskavernim.dbg"}, pictures);

    // What the guide says of the records of deck 26 and of the words of SLCT and PLOT
    // (each run continues from the launch's restart file, which it leaves as it is).
    const std::string last = Card("PLOT").a(17, 20, "POSC").line();
    runVariants(dir.path(),
                {{"deck 26 finds no records on the run's own backing file",
                  picturesDeck + Card("PLOT").a(17, 20, "PINC").i(21, 25, 1).i(26, 30, 3).i(31, 35, 1).line(), 2,
                  {"PLOT0     PINC    1    3    1    0    0",
                   " **** ANALYSIS ERROR **** FAILED TO FIND RECORD    1 ON DUMV BACKING FILE. LAST RECORD=    0"}},
                 {"SLCT with PINC after the cards of deck 25 stays in deck 25",
                  picturesDeck + Card("SLCT").a(17, 20, "PINC").i(21, 25, 1).line(), 2,
                  {"SYMBOL PINC NOT ALLOWED ON CARD HEADED SLCT IN DECK 25"}},
                 {"PLOT with a component word is unrecognised",
                  changed(picturesDeck, last, last + Card("PLOT").a(17, 20, "SIM1").line()), 2,
                  {"KEY WORD ON THE CARD(S) BELOW IS UNRECOGNISED"}}});

    // The six reals of PCG1 come from the card with that word in 17-20: SLCT in
    // place of PLOT sets the same position for PTSC.
    const std::string pcg1 =
        Card("PLOT").a(17, 20, "PCG1").f(21, 30, "-20.").f(41, 50, "500000").f(61, 70, "10.").line();
    const deckrun::Result s =
        runDeck(dir.path(), "slct", changed(picturesDeck, pcg1, "      SLCT" + pcg1.substr(10)));
    ASSERT_EQ(s.exitCode, 0) << s.out;
    EXPECT_TRUE(deckrun::hasText(dir.path() / "oskavernim.dbg",
                                 " LATEST    -20.0000      0.0000      5.0000      0.0000      0.1745      0.0000"));
}

TEST(GuideDecks, UpendingWrittenFromTheCardLayouts) {
    deckrun::TempDir dir;
    const std::vector<Row> upend = jacket() + upendDecks();
    const deckrun::Result r = runDeck(dir.path(), "upend", deckText(kUpendHead, upend));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const fs::path log = dir.path() / "upend.LOG";
    EXPECT_TRUE(deckrun::hasLine(log, " *** OSKAVERNIM ENDED - OK ***"));
    expectReadBack({log}, upend);
}

// What the guide says of integer fields, of the rocker cards, of the cards of the
// hinge and the barge outline, of POS1 on a barge, of continuation cards and of the
// comma form.
TEST(GuideDecks, WhatTheGuideSaysOfParticularCards) {
    const std::string launch = deckText(kLaunchHead, jacket() + barge() + launchDecks());
    const std::string upend = deckText(kUpendHead, jacket() + upendDecks());
    const std::string nod1 = Card("NOD1").i(11, 15, 101).i(16, 20, 401).line();
    const std::string rams = Card("RAMS").f(11, 20, "10000.").line();
    const std::string time = Card("TIME").f(11, 20, "5.").line().substr(0, 10);
    // The second rocker arm: from its RAMS card to the TIME card.
    const std::size_t second = launch.find(rams, launch.find(rams) + 1);
    const std::string oneArm = launch.substr(0, second) + launch.substr(launch.find(time));
    const std::string noArm = launch.substr(0, launch.find(rams)) + launch.substr(launch.find(time));
    // A hydrodynamic outline of the barge: its side Y -10 (bow bottom, stern bottom,
    // stern top, bow top) and the width to Y +10: 3 x (4 - 2) TRAP elements.
    const std::string outline = Card("HBW2").f(11, 20, "20.").line() +
                                Card("HBN2").i(11, 15, 3001).i(16, 20, 3005).i(21, 25, 3006).i(26, 30, 3002).line();
    const std::string fini = Card("FINI").line();
    const std::string ctrlFini = Card("CTRL").a(12, 15, "FINI").line();
    const std::string strx = Card("STRX").i(11, 15, 1).i(21, 25, 2).i(31, 35, 0).i(36, 40, 2).f(41, 50, "2.")
                                 .f(71, 80, "1.").line();
    const std::string pos1 = Card("POS1").f(11, 20, "-5.").line();
    const std::string compartment =
        Card("CTRL").a(12, 15, "TUBE").i(16, 20, 1).i(21, 25, 103).i(26, 30, 102).i(41, 45, 1).f(46, 50, "0.").line();
    deckrun::TempDir dir;
    runVariants(
        dir.path(),
        {{"a point in an integer field",
          changed(launch, nod1, Card("NOD1").i(11, 15, 101).f(16, 20, "401.").line()), 2,
          {" **** ERROR - FIELD  3 ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED", "  NO. OF ERRORS =     1"}},
         {"one rocker arm", oneArm, 2, {" TWO ROCKER MASS CARDS MUST BE INPUT TO DEFINE BOTH ROCKERS"}},
         {"no rocker arm", noArm, 0, {"     ** NOTE! ROCKER MASS IS NOT DEFINED.", " *** OSKAVERNIM ENDED - OK ***"}},
         // The hinge axis: the angle and four nodes where the guide puts them, refused
         // on a model without a trailing barge.
         {"a hinge axis", changed(launch, nod1, nod1 + Card("AXIS").f(11, 20, "180.").i(21, 25, 2011).i(26, 30, 2012)
                                                         .i(31, 35, 3001).i(36, 40, 3002).line()),
          2,
          {"AXIS   180.000 2011 2012 3001 3002",
           " **** ERROR - ONLY ONE HINGE AXIS ON A MODEL WITH A TRAILING BARGE - CARD IGNORED"}},
         {"a barge outline", changed(launch, "OPTIONS", "OPTIONS DATA\nOPTIONS") + outline, 0,
          {"   TRAP                    6", " *** OSKAVERNIM ENDED - OK ***"}},
         // Rocker pin 1 stands 2 m (its height) below the midpoint of the barge
         // tracks' first nodes (10, 0, 1 in the barge's axes), and POS2 puts it at
         // 0, 0, 2: the barge's centre of gravity (its point mass at -20, 0, -2) at
         // -30, 0, 1.  Of POS1 on a barge Y and Z are not used: the jacket tracks'
         // first nodes (midpoint 30, 0, -0.75 in the jacket's axes) stand 5 m short
         // of the pin on the barge tracks at Z 4, which puts the jacket's centre of
         // gravity (15, 0, 5 in its axes) at -20, 0, 9.75.
         {"rocker pin 1, and POS1 Y and Z on a barge",
          changed(launch, pos1, Card("POS1").f(11, 20, "-5.").f(21, 30, "3.").f(31, 40, "5.").line()), 0,
          {"POS1     -5.0000      3.0000      5.0000",
           "    0.00    1      2  POSITION    -COG           -30.0000       0.0000       1.0000",
           "    0.00    1      1  POSITION    -COG           -20.0000       0.0000       9.7500"}},
         {"a comment card before FINI", changed(upend, fini, "**** THE SECOND COMBINATION\n" + fini), 2,
          {"NUMBER OF CARDS INCORRECTLY POSITIONED . . . . . =    1"}},
         {"a comment card before CTRL FINI", changed(upend, ctrlFini, "**** THE FIRST STAGE ENDS\n" + ctrlFini), 2,
          {"NUMBER OF CARDS INCORRECTLY POSITIONED . . . . . =    1"}},
         // The element number of a CTRL card (31-35) is the member's own: only a
         // warning, the card is still taken.
         {"a CTRL element number in use", changed(upend, compartment, Card("CTRL").a(12, 15, "TUBE").i(16, 20, 1)
                                                                        .i(21, 25, 103).i(26, 30, 102).i(31, 35, 1)
                                                                        .i(41, 45, 1).f(46, 50, "0.").line()),
          0,
          {" **** WARNING - EXISTANT ELEMENT NUMBER      1 - ALREADY DEFINED FROM FEM FILE OR EARLIER IN THIS INPUT",
           " *** OSKAVERNIM ENDED - OK ***"}},
         // Right after deck 10 in the file, a CTRL FINI meant as an empty first stage
         // continues the STRX card into deck 10.
         {"CTRL FINI right after a card of deck 10", changed(upend, strx, strx + ctrlFini), 2,
          {"UNRECOGNISED CARD HEADER-CTRL-"}},
         // The comma form: the fields in the order of the fixed form, 1. read as an
         // integer, no implied decimals.
         {"the comma form",
          "JOB,DEZEVE,METRIC,,,8.1\nOPTIONS,DATA,END\nNODE,1.,0,0,-40\nNODE,2,0,0,-20\nSTRE,TUBE,1,1.,2,0,1,1\n"
          "MATE,1,7850\nGEOM,TUBE,1,1.5,0.04\nFLPR,100,1025\n",
          0,
          {"     1       1      0.000     0.000   -40.000", "WATER  DEPTH  - - - - - - - - - - - - - - - - =   100.000",
           " *** OSKAVERNIM ENDED - OK ***"}}});

    // A lone CTRL FINI right after the one before: an empty flood sequence 2, whose
    // equilibrium is that of sequence 1 (its compartments at 0 per cent), and the
    // stage of 25 per cent becomes sequence 3.
    const deckrun::Result r = runDeck(dir.path(), "empty", changed(upend, ctrlFini, ctrlFini + ctrlFini));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> translation(4);  // the first TRANSLATION line of records 1-3
    std::size_t record = 0;
    for (const std::string& line : deckrun::readLines(dir.path() / "empty.LOG")) {
        if (line.rfind("  RECORD NUMBER", 0) == 0)
            record = static_cast<std::size_t>(deckrun::numbers(line.substr(15)).at(0));
        if (line.find("TRANSLATION =") != std::string::npos && record >= 1 && record <= 3 &&
            translation[record].empty())
            translation[record] = line;
    }
    EXPECT_FALSE(translation[1].empty());
    EXPECT_EQ(translation[2], translation[1]);
    EXPECT_TRUE(deckrun::hasText(dir.path() / "empty.LOG", "TUBE       25.0"));
}

// End cuts: a tube of 20 m (nodes at Z -40 and -20, 1.5 m x 0.04 m, steel of 7850)
// with cuts of 2 and 3 m weighs and displaces as one of 15 m centred at Z -30.5;
// under ECCENT the cuts have no effect.  The options summary says which.
TEST(GuideDecks, EndCutsShortenATubeUnlessEccent) {
    struct Case {
        const char* name;
        const char* job;
        const char* cuts;
        double length, z;
        const char* summary;
    };
    const Case cases[] = {
        {"no cuts", "JOB,DEZEVE,METRIC,,,8.1", "0,0", 20.0, -30.0, "ECCENT - OPTION VALUE FOR ENDCUTS IS APPLIED"},
        {"cuts", "JOB,DEZEVE,METRIC,,,8.1", "2.,3.", 15.0, -30.5, "ECCENT - OPTION VALUE FOR ENDCUTS IS APPLIED"},
        {"cuts under ECCENT", "JOB,DEZEVE,METRIC,,,8.1,ECCENT", "2.,3.", 20.0, -30.0,
         "ECCENT - OPTION VALUE FOR ECCENTRICITIES IS APPLIED"},
    };
    const double pi = std::acos(-1.0);
    const double steel = pi / 4.0 * (1.5 * 1.5 - 1.42 * 1.42), outside = pi / 4.0 * 1.5 * 1.5;
    deckrun::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string deck = std::string(c.job) +
                                 "\nOPTIONS,DATA,END\nNODE,1,0,0,-40\nNODE,2,0,0,-20\nSTRE,TUBE,1,1,2,0,1,1\n"
                                 "MATE,1,7850\nGEOM,TUBE,1,1.5,0.04,0," + c.cuts + "\nFLPR,100,1025\n";
        ASSERT_EQ(runDeck(dir.path(), "cut", deck).exitCode, 0);
        const fs::path log = dir.path() / "cut.LOG";
        EXPECT_TRUE(deckrun::hasLine(log, "        " + std::string(c.summary)));
        std::vector<double> tube, centre;
        for (const std::string& line : deckrun::readLines(log)) {
            if (line.rfind("   TUBE ", 0) == 0 && tube.empty()) tube = deckrun::numbers(line.substr(7));
            const std::size_t at = line.find(".. CENTRE OF GRAVITY ......");
            if (at != std::string::npos && centre.empty()) centre = deckrun::numbers(line.substr(at + 27));
        }
        ASSERT_EQ(tube.size(), 5u);  // count, mass, displaced mass, weight, buoyancy
        ASSERT_EQ(centre.size(), 3u);
        // The program's pi is 3.141592: a relative 2E-7 off.
        EXPECT_NEAR(tube[1], 7850.0 * steel * c.length, 1e-6 * tube[1]);
        EXPECT_NEAR(tube[2], 1025.0 * outside * c.length, 1e-6 * tube[2]);
        EXPECT_NEAR(centre[2], c.z, 5e-4);
    }
}

// ---------------------------------------------------------------- the examples

using deckrun::numbers;

deckrun::Result runExample(const fs::path& dir, const std::string& name) {
    return runDeck(dir, name, deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / (name + ".inp")));
}

// The launch example: the rocker arm's angle at the last print on the rocker.
TEST(GuideDecks, LaunchExampleAsTheGuideTellsIt) {
    deckrun::TempDir dir;
    ASSERT_EQ(runExample(dir.path(), "launch").exitCode, 0);
    double time = -1.0, rocker = -1.0;
    for (const std::string& line : deckrun::readLines(dir.path() / "launch.LOG")) {
        const std::size_t cog = line.find("POSITION    -COG");
        if (cog != std::string::npos && numbers(line.substr(0, cog)).size() == 3) time = numbers(line)[0];
        const std::size_t at = line.find("POSN OF ROCKER WRT BARGE");
        if (at != std::string::npos && time == 26.0) rocker = numbers(line.substr(at + 24)).at(0);
    }
    EXPECT_NEAR(rocker, 22.05, 0.005);
    // Its arms of 40 t keep the jacket on them to the separation: no line contact.
    EXPECT_FALSE(deckrun::hasText(dir.path() / "launch.LOG", "ABOUT TO PITCH ON THE ROCKER"));
}

// The pictures of `examples/view.inp` after the launch example: `PLOT      POSC`
// draws the barge where the launch ended and the jacket on its rocker, at the place
// relative to the pin where it slid off (past the last print on the rocker, 26.00 s),
// not afloat where the launch ended.  The RC25 trace lists for each image the stored
// positions (the end of the launch: ORIG) and those it draws (POSN), with the
// jacket's position relative to the pin (RPOSN: X along the tracks, pitch in radians).
TEST(GuideDecks, TheStoredStatePictureDrawsTheJacketWhereItLeftTheBarge) {
    deckrun::TempDir dir;
    ASSERT_EQ(runExample(dir.path(), "launch").exitCode, 0);
    const std::string view = deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "view.inp");
    ASSERT_EQ(runDeck(dir.path(), "view", changed(view, "GRAPHICS  CALCOMP\n", "GRAPHICS  CALCOMP\nTRACE RC25     3\n")).exitCode,
              0);
    const std::vector<std::string> dbg = deckrun::readLines(dir.path() / "oskavernim.dbg");
    std::vector<std::size_t> summaries;  // the trace's summary of each image
    for (std::size_t i = 0; i < dbg.size(); ++i)
        if (dbg[i] == " PRESENT POSITIONS") summaries.push_back(i);
    ASSERT_EQ(summaries.size(), 2u);  // PSDA, then POSC
    const std::size_t at = summaries[1];
    ASSERT_LT(at + 7, dbg.size());
    const auto row = [&dbg](std::size_t i, const std::string& label) {
        return deckrun::numbers(dbg[i].substr(dbg[i].rfind(label, 0) == 0 ? label.size() : 0));
    };
    const std::vector<double> jacket = row(at + 1, " POSN"), barge = row(at + 2, "");
    const std::vector<double> relative = row(at + 4, " RPOSN");
    const std::vector<double> endJacket = row(at + 6, " ORIG"), endBarge = row(at + 7, "");
    for (const auto* v : {&jacket, &barge, &relative, &endJacket, &endBarge}) ASSERT_EQ(v->size(), 6u);
    const double deg = 180.0 / M_PI;
    // The barge where the launch ended; the jacket on it, turned with it by its pitch
    // on the rocker.
    EXPECT_EQ(barge, endBarge);
    EXPECT_NEAR(jacket[4], barge[4] + relative[4], 1e-3);
    // Where it slid off: further along and pitched further than at the last print on
    // the rocker (61.3488 m and 22.0500 degrees at 26.00 s).
    EXPECT_GT(relative[0], 61.3488);
    EXPECT_GT(relative[4] * deg, 22.05);
    EXPECT_LT(relative[4] * deg, 22.05 + 0.3);
    // Not afloat where the launch ended: the last print of the jacket (149.00 s).
    const std::vector<double> last = figures::after(dir.path() / "launch.LOG", "  1  POSITION    -COG", true);
    ASSERT_EQ(last.size(), 6u);
    EXPECT_NEAR(endJacket[0], last[0], 0.5);
    EXPECT_GT(endJacket[0] - jacket[0], 90.0);
    // As the guide quotes them.
    EXPECT_EQ(relative[0], 62.1426);
    EXPECT_NEAR(relative[4] * deg, 22.11, 0.005);
    EXPECT_NEAR(jacket[0], -53.3, 0.05);
    EXPECT_NEAR(endJacket[0], 43.6, 0.05);
}

// The upending example's stage 5 (record 5): each iteration turns the jacket by the
// default rotation limit of MMVE until the last two settle it, the warning stands
// after the lines of iterations 4 to 19, and the increment converges in iteration 63.
TEST(GuideDecks, UpendExampleStageFiveAsTheGuideTellsIt) {
    deckrun::TempDir dir;
    ASSERT_EQ(runExample(dir.path(), "upend").exitCode, 0);
    std::vector<double> pitch;   // at the start of each iteration of record 5
    std::vector<int> warned;     // the iterations whose line the warning follows
    int record = 0;
    for (const std::string& line : deckrun::readLines(dir.path() / "upend.LOG")) {
        if (line.rfind(" ------", 0) == 0) record = 0;
        if (line.find("RY-PITCH STIFFNESS INSUFFICIENT") != std::string::npos && record == 5)
            warned.push_back(static_cast<int>(pitch.size()));
        // An iteration line: ANL CRN FLD REC ITR and the position, or ITR and the position.
        const std::vector<double> v = numbers(line);
        if (v.size() == 17) record = static_cast<int>(v[3]);
        if (record == 5 && (v.size() == 17 || v.size() == 13)) {
            const std::size_t first = v.size() == 17 ? 4 : 0;
            EXPECT_EQ(v[first], static_cast<double>(pitch.size() + 1));
            pitch.push_back(v[first + 5]);
        }
    }
    ASSERT_EQ(pitch.size(), 63u);
    EXPECT_NEAR(pitch.front(), 2.97, 1e-9);
    EXPECT_NEAR(pitch.back(), 90.00, 1e-9);
    // Iterations 1-60 turn the jacket 1.432 degrees each (to the digits printed);
    // iterations 61 and 62 settle it.
    for (std::size_t k = 1; k <= 60; ++k) EXPECT_NEAR(pitch[k] - pitch[k - 1], 1.432, 0.011) << k;
    EXPECT_LT(pitch[61] - pitch[60], 1.42);
    std::vector<int> expected;
    for (int k = 4; k <= 19; ++k) expected.push_back(k);
    EXPECT_EQ(warned, expected);
    EXPECT_NEAR(pitch[3], 7.27, 1e-9);
    EXPECT_NEAR(pitch[18], 28.76, 1e-9);
}


// ---------------------------------------------------------------- the jacket on its barge

// The complete deck of a flotation of the jacket on its barge that the guide gives
// under "What a first deck needs": the indented lines after its "A complete deck:"
// paragraph, as a user copies them.
std::string guideDeckOfTheJacketOnItsBarge() {
    const std::vector<std::string> lines = deckrun::readLines(fs::path(OSK_SOURCE_DIR) / "README.md");
    auto at = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("A complete deck: a jacket of two point masses", 0) == 0; });
    at = std::find_if(at, lines.end(), [](const std::string& l) { return l.rfind("    JOB ZIDIV", 0) == 0; });
    std::string deck;
    for (; at != lines.end() && (at->empty() || at->rfind("    ", 0) == 0); ++at)
        if (!at->empty()) deck += at->substr(4) + "\n";
    return deck;
}

using figures::after;

// The guide's deck as it stands, then changed as its text says: POS1 puts the jacket
// on the tracks (only X moves it; Y, Z and the yaw are not used), a load on the jacket
// or the barge names structure 1 (structure 2 does not exist there), and a FINI right
// after a combination's FINI makes one with nothing on the hook.  The figures against
// hand arithmetic: 2000 t of jacket 5 m forward of the barge's axis and 42 m above the
// barge's centre of gravity, 17000 t in all, afloat in a tube of 30 m.
TEST(GuideDecks, FlotationOfTheJacketOnItsBargeAsTheGuideWritesIt) {
    const std::string deck = guideDeckOfTheJacketOnItsBarge();
    ASSERT_NE(deck.find("      POS1   -5.0000"), std::string::npos) << deck;
    const auto edited = [&deck](const std::string& from, const std::string& to) { return changed(deck, from, to); };
    const std::string pos1 = "      POS1   -5.0000    0.0000    0.0000    0.0000    0.0000    0.0000\n";
    const double jacket = 2.0e6, total = 1.7e7;
    const double area = 0.25 * M_PI * 30.0 * 30.0, rho = 1025.64, g = 9.81;
    const std::string combination = "ORIGINAL DEFINITION POSITION";
    const std::string translation = "TRANSLATION =";

    deckrun::TempDir dir;
    ASSERT_EQ(runDeck(dir.path(), "guide", deck).exitCode, 0);
    const fs::path listing = dir.path() / "guide.LOG";
    const std::vector<double> offset = after(listing, combination);
    ASSERT_EQ(offset.size(), 3u);
    EXPECT_NEAR(offset[0], jacket * -5.0 / total, 5e-5);
    EXPECT_NEAR(offset[1], 0.0, 5e-5);
    EXPECT_NEAR(offset[2], jacket * 42.0 / total, 5e-5);
    EXPECT_TRUE(deckrun::hasText(listing, "MASS OF THE JACKET/BARGE COMBINATION    17000000.000"));
    const std::vector<double> start = after(listing, "      1          1 ");
    ASSERT_GE(start.size(), 3u);
    EXPECT_NEAR(start[0], -0.588, 5e-4);
    EXPECT_NEAR(start[2], 16.5 - 40.0 + jacket * 42.0 / total, 5e-4);
    const std::vector<double> afloat = after(listing, translation, true);
    ASSERT_EQ(afloat.size(), 3u);
    // The trim of a wall-sided body whose centre of gravity stands 5 x 2000 / 17000 off its axis.
    const closedform::TubeTrim trim =
        closedform::tubeTrim(total, 30.0, jacket * 42.0 / total, jacket * 5.0 / total, rho);
    const std::vector<double> rotation = after(listing, "ROTATION =", true);
    ASSERT_EQ(rotation.size(), 3u);
    EXPECT_NEAR(rotation[1], trim.pitchDeg, 0.0573);
    EXPECT_NEAR(rotation[1], -3.664, 1e-9);  // as the guide quotes it
    const std::vector<double> residual = after(listing, "RESIDUAL MOMENTS =", true);
    ASSERT_EQ(residual.size(), 3u);
    EXPECT_LT(std::fabs(residual[1]), 100.0 * trim.gm * 0.0573 * M_PI / 180.0);

    struct Case {
        const char* what;
        std::string deck;
        int exitCode;
        std::vector<double> offset;  // empty: the guide deck's
        const char* text;            // a text the listing holds
    };
    const std::vector<Case> cases = {
        {"POS1's Y and Z", edited(pos1, "      POS1   -5.0000    3.0000    5.0000    0.0000    0.0000    0.0000\n"), 0,
         {}, ""},
        {"POS1's yaw", edited(pos1, "      POS1   -5.0000    0.0000    0.0000    0.0000    0.0000   10.0000\n"), 0, {},
         ""},
        {"POS1's X", edited(pos1, "      POS1    5.0000    0.0000    0.0000    0.0000    0.0000    0.0000\n"), 0,
         {jacket * 5.0 / total, 0.0, jacket * 42.0 / total}, ""},
        {"a force on structure 2",
         edited("      EQON\n", "      EQON\n      FORC    2   22               1.0E6       0.0       0.0       0.0       1.0\n"), 2,
         {}, "NON-EXISTENT STRUCTURE"},
        {"an empty second combination",
         edited("      EQON\n",
                "      EQON    1    2\n      FORC    1   22               1.0E6       0.0       0.0       0.0       1.0\n"
                "      FINI\n      FINI\n"),
         0, {}, "NO LINES FOR THIS CRANE HOOK SEQUENCE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deckrun::TempDir d;
        ASSERT_EQ(runDeck(d.path(), "guide", c.deck).exitCode, c.exitCode);
        const fs::path l = d.path() / "guide.LOG";
        if (*c.text) {
            EXPECT_TRUE(deckrun::hasText(l, c.text));
        }
        if (c.exitCode != 0) continue;
        const std::vector<double> o = after(l, combination);
        ASSERT_EQ(o.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(o[i], c.offset.empty() ? offset[i] : c.offset[i], 5e-5) << i;
        if (c.offset.empty() && *c.text == 0) {
            EXPECT_EQ(after(l, translation, true), afloat);
        }
    }

    // A force of 1.0E6 N up on a barge node lifts the body by F / (rho g A).
    deckrun::TempDir lifted;
    ASSERT_EQ(runDeck(lifted.path(), "guide",
                      edited("      EQON\n", "      EQON\n      FORC    1   22               1.0E6       0.0       0.0       0.0       1.0\n"))
                  .exitCode,
              0);
    const std::vector<double> up = after(lifted.path() / "guide.LOG", translation, true);
    ASSERT_EQ(up.size(), 3u);
    EXPECT_NEAR(up[2] - afloat[2], 1.0e6 / (rho * g * area), 2e-3);
}

// The guide's way from the flotation on the barge to a launch's deck 9: POS2 of the
// flotation is the point the track height (0 here) below the tracks' stern end, a
// launch's POS2 is rocker pin 1, 2 m under that end along the tracks' normal, and
// the angles are the equilibrium's ROTATION.  The point carried from the start (its
// centre of gravity, angles 0) to the equilibrium and lowered 2 m along the turned
// normal gives the launch's POS2 that the guide quotes; a launch with EQON started
// there is in balance (its own hydrostatics, not the flotation's): the barge stays
// put.  The combination's lines stand on the page of initial positions, which NODL
// leaves out.
TEST(GuideDecks, TheFlotationsEquilibriumOnTheBargeGivesTheLaunchsPos2AsTheGuideSays) {
    const std::string deck = guideDeckOfTheJacketOnItsBarge();
    deckrun::TempDir dir;
    ASSERT_EQ(runDeck(dir.path(), "guide", deck).exitCode, 0);
    const fs::path listing = dir.path() / "guide.LOG";
    EXPECT_TRUE(deckrun::hasText(listing, "I N I T I A L   P O S I T I O N S"));
    EXPECT_TRUE(deckrun::hasText(listing, " JACKET/BARGE COMBINATION CENTER OF GRAVITY"));
    ASSERT_EQ(runDeck(dir.path(), "quiet", changed(deck, "OPTIONS END", "OPTIONS NODL END")).exitCode, 0);
    EXPECT_FALSE(deckrun::hasText(dir.path() / "quiet.LOG", "JACKET/BARGE COMBINATION"));

    const std::vector<double> start = after(listing, "      1          1 ");
    const std::vector<double> t = after(listing, "TRANSLATION =", true), r = after(listing, "ROTATION =", true);
    ASSERT_GE(start.size(), 6u);
    ASSERT_EQ(t.size(), 3u);
    ASSERT_EQ(r.size(), 3u);
    for (std::size_t i : {3u, 4u, 5u}) ASSERT_EQ(start[i], 0.0);
    ASSERT_EQ(r[0], 0.0);
    ASSERT_EQ(r[2], 0.0);
    // Turned by the pitch alone: the body's X axis to (cos, 0, -sin), its Z axis (the
    // tracks' normal) to (sin, 0, cos).
    const double c = std::cos(r[1] * M_PI / 180.0), sn = std::sin(r[1] * M_PI / 180.0);
    const double px = 15.0 - start[0], pz = 16.5 - start[2];
    const double pin[3] = {t[0] + c * px + sn * pz - 2.0 * sn, t[1], t[2] - sn * px + c * pz - 2.0 * c};
    EXPECT_NEAR(pin[0], 12.856, 6e-4);
    EXPECT_NEAR(pin[2], 15.480, 6e-4);

    std::string launch = changed(changed(changed(deck, "JOB ZIDIV ", "JOB DEZEVE"), "OPTIONS END", "OPTIONS EQON NODL END"),
                                 "      EQON\n", "      TIME      20.0       0.0    0.1000    0.0000\n");
    char pos2[128];
    std::snprintf(pos2, sizeof pos2, "      POS2%10.4f%10.4f%10.4f%10.4f%10.4f%10.4f", pin[0], pin[1], pin[2], 0.0, r[1], 0.0);
    launch = changed(launch, "      POS2   15.0000    0.0000   16.5000    0.0000    0.0000    0.0000", pos2);
    ASSERT_EQ(runDeck(dir.path(), "launch", launch).exitCode, 0);
    const std::vector<double> last = after(dir.path() / "launch.LOG", "POSITION    -ROCKER PIN", true);
    ASSERT_EQ(last.size(), 6u);
    EXPECT_NEAR(last[0], pin[0], 1e-3);
    EXPECT_NEAR(last[2], pin[2], 1e-3);
    EXPECT_NEAR(last[4], r[1], 1e-3);
}

// Roll and pitch turn the model's own axes, whatever the barge's length lies along:
// the guide's deck turned a quarter round Z (its stern towards +Y, POS2 turned
// alike) trims bow down, as before, by a roll of +3.664 (its +Y end lifted) where
// the deck along X took a pitch of -3.664 (its +X end lifted).
TEST(GuideDecks, ABargeModelledAlongYTrimsByRoll) {
    std::istringstream in(guideDeckOfTheJacketOnItsBarge());
    std::string turned;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("      NODE", 0) == 0) {
            const std::vector<double> v = deckrun::numbers(line.substr(10));
            if (v.size() != 4) {
                ADD_FAILURE() << line;
                return;
            }
            char card[80];
            std::snprintf(card, sizeof card, "      NODE%10d%10.4f%10.4f%10.4f", static_cast<int>(v[0]), -v[2] + 0.0, v[1],
                          v[3]);
            line = card;
        }
        if (line.rfind("      POS2", 0) == 0) line = "      POS2    0.0000   15.0000   16.5000    0.0000    0.0000    0.0000";
        turned += line + "\n";
    }
    deckrun::TempDir dir;
    ASSERT_EQ(runDeck(dir.path(), "turned", turned).exitCode, 0);
    const std::vector<double> t = after(dir.path() / "turned.LOG", "TRANSLATION =", true);
    const std::vector<double> r = after(dir.path() / "turned.LOG", "ROTATION =", true);
    ASSERT_EQ(t.size(), 3u);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_NEAR(t[0], 0.0, 5e-4);
    EXPECT_NEAR(t[1], -0.588, 5e-4);
    EXPECT_NEAR(r[0], 3.664, 5e-4);
    EXPECT_NEAR(r[1], 0.0, 5e-4);
    EXPECT_NEAR(r[2], 0.0, 5e-4);
}

// ---------------------------------------------------------------- what the guide says beside that deck

// The guide's deck with `edit` applied to each NODE card: edit(number, x, y, z).
template <class Edit>
std::string withNodes(const std::string& deck, Edit edit) {
    std::istringstream in(deck);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("      NODE", 0) == 0) {
            std::vector<double> v = deckrun::numbers(line.substr(10));
            if (v.size() != 4) {
                ADD_FAILURE() << line;
                return deck;
            }
            edit(static_cast<int>(v[0]), v[1], v[2], v[3]);
            char card[80];
            std::snprintf(card, sizeof card, "      NODE%10d%10.4f%10.4f%10.4f", static_cast<int>(v[0]), v[1], v[2], v[3]);
            line = card;
        }
        out += line + "\n";
    }
    return out;
}

const std::string kGuidePos2 = "      POS2   15.0000    0.0000   16.5000    0.0000    0.0000    0.0000";
// The launch's POS2 that the guide converts from the flotation's equilibrium.
const std::string kConvertedPos2 = "      POS2   12.8560    0.0000   15.4800    0.0000   -3.6640    0.0000";

// The guide's deck as a launch under EQON: POS2 the converted one, `deck9` before a
// TIME card of `steps` steps of 0.1 s.
std::string eqonLaunch(const std::string& deck, const std::string& options, const std::string& pos2,
                       const std::string& deck9, int steps) {
    std::string l = changed(changed(deck, "JOB ZIDIV ", "JOB DEZEVE"), "OPTIONS END", options);
    l = changed(l, kGuidePos2, pos2);
    return changed(l, "      EQON\n",
                   deck9 + Card("TIME").f(11, 20, std::to_string(steps) + ".").f(21, 30, "0.").f(31, 40, "0.1")
                               .f(41, 50, "0.").line());
}

// The guide's POS2 card for the point (x, z) and the pitch.
std::string pos2Card(double x, double z, double pitch) {
    char card[96];
    std::snprintf(card, sizeof card, "      POS2%10.4f%10.4f%10.4f%10.4f%10.4f%10.4f", x, 0.0, z, 0.0, pitch, 0.0);
    return card;
}

// Where the flotation's point stands at the equilibrium when its angles start at 0
// and only the pitch turns the body, and pin 1, `drop` further down the normal.
std::array<double, 2> pinAtEquilibrium(const fs::path& listing, double drop) {
    const std::vector<double> start = after(listing, "      1          1 ");
    const std::vector<double> t = after(listing, "TRANSLATION =", true), r = after(listing, "ROTATION =", true);
    if (start.size() < 3 || t.size() != 3 || r.size() != 3) {
        ADD_FAILURE() << listing;
        return {0.0, 0.0};
    }
    const double c = std::cos(r[1] * M_PI / 180.0), sn = std::sin(r[1] * M_PI / 180.0);
    const double px = 15.0 - start[0], pz = 16.5 - start[2];
    return {t[0] + c * px + sn * pz - drop * sn, t[2] - sn * px + c * pz - drop * c};
}

// Two rocker arms of 30 t, each with stations at -12, 0 and 3 m.
std::string thirtyTonneArms() {
    std::string arms;
    for (int k = 0; k < 2; ++k) {
        arms += Card("RAMS").f(11, 20, "30000.").line();
        for (const char* distance : {"-12.", "0.", "3."}) arms += station(distance).line();
    }
    return arms;
}

// The guide's flotation with the arms as a point mass on the barge (node 40,
// material and geometry 4) and the arms' cards, which it passes over.
std::string withArmsAsPointMass(const std::string& deck, const std::string& arms) {
    std::string flotation = changed(deck, "      NSE2 PMAS    4   21              3    3\n",
                                    "      NSE2 PMAS    4   21              3    3\n      NSE2 PMAS    5   40              4    4\n");
    flotation = changed(flotation, "      MATE         3", "      MATE         4 6.000E+04\n      MATE         3");
    flotation = changed(flotation, "      GEOM PMAS    3",
                        "      GEOM PMAS    4 1.000E+03       0.0       0.0 1.000E+03       0.0 1.000E+03\n      GEOM PMAS    3");
    flotation = changed(flotation, "      NODE        21", node(40, "10.5", "0.", "-1.").text() + "\n      NODE        21");
    return changed(flotation, "      EQON\n", arms + "      EQON\n");
}

// The flotation takes no rocker arms: it lists RAMS and RAXS as unrelated cards.  A
// launch carries the arms' weight on the pins: from the guide's converted POS2 the
// launch with two arms of 30 t settles at the balance of 17060 t, whose pitch is
// that of a wall-sided tube with the arms' centre of gravity (their steel spread
// evenly from 12 m forward of the tracks' stern end to 3 m aft: 4.5 m forward of
// it, X 10.5, and half the section height, 1 m, below the tracks).  The flotation
// given the arms as a point mass there converts to a POS2 at which the launch with
// the arms stays.
TEST(GuideDecks, RockerArmsSettleTheLaunchBelowTheFlotationsEquilibrium) {
    const std::string deck = guideDeckOfTheJacketOnItsBarge();
    const std::string arms = thirtyTonneArms();
    const double jacket = 2.0e6, barge = 1.5e7, arm = 6.0e4, total = jacket + barge + arm;
    // The jacket 5 m forward of the tube's axis and 42 m above its bottom, the arms
    // 10.5 m aft and 39 m above it, the barge's mass on the axis at the bottom.
    const closedform::TubeTrim trim =
        closedform::tubeTrim(total, 30.0, (jacket * 42.0 + arm * 39.0) / total, (jacket * 5.0 - arm * 10.5) / total, 1025.64);

    deckrun::TempDir dir;
    const std::string options = "OPTIONS EQON NODL END";
    ASSERT_EQ(runDeck(dir.path(), "arms", eqonLaunch(deck, options, kConvertedPos2, arms, 100)).exitCode, 0);
    const std::vector<double> settled = after(dir.path() / "arms.LOG", "POSITION    -ROCKER PIN", true);
    ASSERT_EQ(settled.size(), 6u);
    EXPECT_NEAR(settled[4], trim.pitchDeg, 2e-4);
    // As the guide quotes them.
    EXPECT_NEAR(settled[0], 12.9800, 1e-9);
    EXPECT_NEAR(settled[2], 15.3458, 1e-9);
    EXPECT_NEAR(settled[4], -3.4541, 1e-9);

    // The flotation with the arms as a point mass on the barge.
    ASSERT_EQ(runDeck(dir.path(), "flotation", withArmsAsPointMass(deck, arms)).exitCode, 0);
    const fs::path listing = dir.path() / "flotation.LOG";
    EXPECT_TRUE(deckrun::hasText(listing, "NUMBER OF CARDS UNRELATED TO CURRENT ANALYSIS  . =    8"));
    EXPECT_TRUE(deckrun::hasText(listing, "MASS OF THE JACKET/BARGE COMBINATION    17060000.000"));
    const std::vector<double> rotation = after(listing, "ROTATION =", true);
    const std::vector<double> translation = after(listing, "TRANSLATION =", true);
    const std::vector<double> start = after(listing, "      1          1 ");
    ASSERT_EQ(rotation.size(), 3u);
    ASSERT_EQ(translation.size(), 3u);
    ASSERT_GE(start.size(), 3u);
    EXPECT_NEAR(rotation[1], trim.pitchDeg, 5e-4);
    EXPECT_EQ(rotation[1], -3.454);
    EXPECT_EQ(translation, (std::vector<double>{-0.549, 0.0, -18.470}));
    EXPECT_EQ(start[0], -0.549);
    EXPECT_EQ(start[2], -18.439);
    const std::array<double, 2> pin = pinAtEquilibrium(listing, 2.0);
    EXPECT_NEAR(pin[0], 12.9873, 5e-5);
    EXPECT_NEAR(pin[1], 15.3459, 5e-5);
    ASSERT_EQ(runDeck(dir.path(), "converted", eqonLaunch(deck, options, pos2Card(pin[0], pin[1], rotation[1]), arms, 100))
                  .exitCode,
              0);
    const std::vector<double> kept = after(dir.path() / "converted.LOG", "POSITION    -ROCKER PIN", true);
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_NEAR(kept[2], pin[1], 1.5e-4);
    EXPECT_NEAR(kept[4], rotation[1], 1.5e-4);
    EXPECT_NEAR(kept[2], settled[2], 1.5e-4);
    EXPECT_NEAR(kept[4], settled[4], 1.5e-4);
    // Surge, which nothing holds, follows from where each launch starts.
    EXPECT_NEAR(kept[0] - settled[0], 0.007, 0.001);
}

// A launch of RESTART 1 on the file of that flotation takes the point mass with the
// model, and its RAMS cards add the arms again: its barge weighs 15060 t in the
// structure summary, where a new launch of the guide's deck with the arms gives the
// barge's 15000 t.
TEST(GuideDecks, ALaunchRestartedFromTheCheckFlotationCarriesTheArmsTwice) {
    const std::string deck = guideDeckOfTheJacketOnItsBarge();
    const std::string arms = thirtyTonneArms();
    const std::string launch = eqonLaunch(deck, "OPTIONS EQON END", kConvertedPos2, arms, 10);
    deckrun::TempDir dir;
    ASSERT_EQ(runDeck(dir.path(), "flotation", withArmsAsPointMass(deck, arms)).exitCode, 0);
    ASSERT_EQ(runDeck(dir.path(), "restarted", changed(launch, "OPTIONS", "RESTART  1\nOPTIONS")).exitCode, 0);
    ASSERT_EQ(runDeck(dir.path(), "new", launch).exitCode, 0);
    // The last T O T A L line of the structure summary: the barge's element count and mass.
    const std::vector<double> restarted = after(dir.path() / "restarted.LOG", "   T O T A L ", true);
    const std::vector<double> fresh = after(dir.path() / "new.LOG", "   T O T A L ", true);
    ASSERT_GE(restarted.size(), 2u);
    ASSERT_GE(fresh.size(), 2u);
    EXPECT_EQ(restarted[1], 1.506e7);
    EXPECT_EQ(fresh[1], 1.5e7);
    EXPECT_TRUE(deckrun::hasText(dir.path() / "restarted.LOG", "RELATING TO PREVIOUS ANALYSIS"));
}

// POS2 of a flotation on the barge is the point the track height below the tracks'
// stern end, and a launch's pin 1 stands the pin height below it, both along the
// tracks' normal; a barge without prisms has its track height from its model
// origin.  With POS2's angles 0 structure 1 starts at POS2 plus the combination's
// centre of gravity (the barge's plus the ORIGINAL DEFINITION POSITION) less the
// point, all in the barge's model axes, and a launch's barge at POS2 plus its
// centre of gravity less the pin: the point and the pin computed here from the
// track nodes.  The guide's barge modelled on its keel (40 m up: track height 40),
// and its tracks sloped 3 m over their 30 m (track height 3, the normal leaning
// forward).
TEST(GuideDecks, TheTrackHeightAndThePinStandAlongTheTracksNormal) {
    const std::string deck = guideDeckOfTheJacketOnItsBarge();
    const std::string keel = withNodes(deck, [](int n, double&, double&, double& z) {
        if (n >= 21) z += 40.0;
    });
    const std::string sloped = withNodes(deck, [](int n, double&, double&, double& z) {
        if (n == 31 || n == 33) z = 3.0;
    });
    using Vec = std::array<double, 3>;
    // The sloped tracks: from the second nodes to the first (15, 3) - (-15, 0), across +Y.
    const double length = std::hypot(30.0, 3.0);
    const Vec slopedNormal = {-3.0 / length, 0.0, 30.0 / length};
    struct Case {
        const char* what;
        std::string deck;
        Vec pos2, barge, stern, normal;
        double trackHeight;
        Vec start;             // as the guide quotes it
        bool guideEquilibrium; // the equilibrium of the guide's deck
    };
    const Case cases[] = {
        {"on its keel", changed(keel, kGuidePos2, pos2Card(15.0, -23.5, 0.0)), {15.0, 0.0, -23.5}, {0.0, 0.0, 0.0},
         {15.0, 0.0, 40.0}, {0.0, 0.0, 1.0}, 40.0, {-0.588, 0.0, -18.559}, true},
        {"on its keel at the deck's POS2", keel, {15.0, 0.0, 16.5}, {0.0, 0.0, 0.0}, {15.0, 0.0, 40.0}, {0.0, 0.0, 1.0},
         40.0, {-0.588, 0.0, 21.441}, true},
        {"sloped tracks", sloped, {15.0, 0.0, 16.5}, {0.0, 0.0, -40.0}, {15.0, 0.0, 3.0}, slopedNormal, 3.0,
         {-0.898, 0.0, -18.456}, false},
    };
    deckrun::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(runDeck(dir.path(), "afloat", c.deck).exitCode, 0);
        const fs::path listing = dir.path() / "afloat.LOG";
        const std::vector<double> offset = after(listing, "ORIGINAL DEFINITION POSITION");
        const std::vector<double> start = after(listing, "      1          1 ");
        const std::vector<double> centre = after(listing, ".. CENTRE OF GRAVITY ......", true);  // structure 2's
        ASSERT_EQ(offset.size(), 3u);
        ASSERT_GE(start.size(), 3u);
        ASSERT_EQ(centre.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(centre[i], c.barge[i], 5e-4) << i;
            const double point = c.stern[i] - c.trackHeight * c.normal[i];
            EXPECT_NEAR(start[i], c.pos2[i] + c.barge[i] + offset[i] - point, 6e-4) << i;
            EXPECT_NEAR(start[i], c.start[i], 1e-9) << i;
        }
        if (c.guideEquilibrium) {
            EXPECT_EQ(after(listing, "TRANSLATION =", true), (std::vector<double>{-0.588, 0.0, -18.507}));
            EXPECT_EQ(after(listing, "ROTATION =", true), (std::vector<double>{0.0, -3.664, 0.0}));
        }
    }

    // The launch of the sloped deck: its barge starts at POS2 plus its centre of
    // gravity less pin 1, 2 m down the normal from the stern end.
    ASSERT_EQ(runDeck(dir.path(), "launch", eqonLaunch(sloped, "OPTIONS EQON NODL END", kGuidePos2, "", 1)).exitCode, 0);
    const std::vector<double> barge = after(dir.path() / "launch.LOG", "      2  POSITION    -COG");
    ASSERT_GE(barge.size(), 3u);
    EXPECT_NEAR(barge[0], 15.0 + 0.0 - (15.0 - 2.0 * slopedNormal[0]), 1e-4);
    EXPECT_NEAR(barge[2], 16.5 - 40.0 - (3.0 - 2.0 * slopedNormal[2]), 1e-4);
    EXPECT_NEAR(barge[0], -0.1990, 1e-9);
    EXPECT_NEAR(barge[2], -24.5099, 1e-9);
}

// A flooded member between nodes that no element uses is water alone, of FLPR's
// density: the guide's launch under EQON with water of 1000 and a compartment on
// the barge's axis half full of it (a bore of 4.9 m, 10 m long) shows that density
// and the member's full mass in its table, keeps the barge's mass summary and
// settles deeper by about that water's weight over the tube's waterplane.
TEST(GuideDecks, AFloodedMemberBetweenNodesOfNoElementIsWaterAlone) {
    std::string deck = guideDeckOfTheJacketOnItsBarge();
    deck = changed(deck, "      NODE        21",
                   node(41, "0.", "0.", "-39.").text() + "\n" + node(42, "0.", "0.", "-29.").text() + "\n      NODE        21");
    deck = changed(deck, "      GEOM PMAS    3",
                   Card("GEOM").a(12, 15, "TUBE").i(16, 20, 9).f(21, 30, "5.").f(31, 40, "0.05").text() + "\n      GEOM PMAS    3");
    deck = changed(deck, "      BLT1", Card("FLPR").f(11, 20, "100.").f(21, 30, "1000.").text() + "\n      BLT1");
    const std::string compartment =
        Card("CTRL").a(12, 15, "TUBE").i(16, 20, 2).i(21, 25, 41).i(26, 30, 42).i(41, 45, 9).f(46, 50, "50.").line();
    deckrun::TempDir dir;
    std::vector<std::vector<double>> barge, summary;
    for (const char* name : {"dry", "flooded"}) {
        const std::string launch = eqonLaunch(deck, "OPTIONS EQON END", kConvertedPos2, "", 200) +
                                   (std::string(name) == "flooded" ? compartment : "");
        ASSERT_EQ(runDeck(dir.path(), name, launch).exitCode, 0);
        const fs::path listing = dir.path() / (std::string(name) + ".LOG");
        barge.push_back(after(listing, "      2  POSITION    -COG", true));
        summary.push_back(after(listing, "   T O T A L               2 ", true));
        ASSERT_GE(barge.back().size(), 3u);
        ASSERT_FALSE(summary.back().empty());
    }
    EXPECT_EQ(summary[0][0], 1.5e7);  // the barge's
    EXPECT_EQ(summary[1], summary[0]);
    const double bore = M_PI / 4.0 * 4.9 * 4.9 * 10.0;
    const std::vector<double> row = after(dir.path() / "flooded.LOG", "   TUBE END1 ");
    ASSERT_GE(row.size(), 12u);  // node, X, Y, Z, bore, cut, length, density, per cents, time, mass
    EXPECT_EQ(row[7], 1000.0);
    EXPECT_NEAR(row[11], 1000.0 * bore, 1.0);
    EXPECT_EQ(row[11], 188574.0);
    const double sink = barge[0][2] - barge[1][2];
    EXPECT_NEAR(sink, 0.5 * bore / (M_PI / 4.0 * 30.0 * 30.0), 1.5e-3);
    EXPECT_NEAR(sink, 0.134, 5e-4);
}

// A flotation of the jacket alone (option STR1, no deck 7) on a model that also
// gives the barge passes over, with one warning, the members its deck 13 gives
// structure 2: one between nodes of the barge, one between nodes that no element
// uses.  The jacket floats as it does without them.
TEST(GuideDecks, AFlotationOfTheJacketAlonePassesTheBargesMembersOver) {
    const auto member = [](int structure, int node1, int node2) {
        return Card("CTRL").a(12, 15, "TUBE").i(16, 20, structure).i(21, 25, node1).i(26, 30, node2).i(41, 45, 1)
            .f(46, 50, "50.").line();
    };
    const std::string model = deckText({kUpendHead[0], "TITLE THE JACKET ALONE", "OPTIONS STR1 END"}, jacket() + barge());
    const std::string decks = Card("FLPR").f(11, 20, "120.").f(21, 30, "1025.64").line() +
                              Card("POS1").f(11, 20, "15.").f(31, 40, "-4.").line() +
                              Card("EQON").i(11, 15, 1).i(16, 20, 1).i(21, 25, 1).i(26, 30, 1).line() + member(1, 103, 102);
    const std::string barges = member(2, 3001, 3005) + member(2, 901, 902);
    const std::string fini = Card("CTRL").a(12, 15, "FINI").line();
    deckrun::TempDir dir;
    std::vector<std::vector<double>> afloat;
    for (const bool passed : {false, true}) {
        SCOPED_TRACE(passed ? "with the barge's members" : "without them");
        const std::string name = passed ? "passed" : "alone";
        ASSERT_EQ(runDeck(dir.path(), name, model + decks + (passed ? barges : "") + fini).exitCode, 0);
        const fs::path listing = dir.path() / (name + ".LOG");
        int warnings = 0;
        for (const std::string& line : deckrun::readLines(listing))
            warnings += line.find("OF THE BARGE ARE PASSED OVER") != std::string::npos ? 1 : 0;
        EXPECT_EQ(warnings, passed ? 1 : 0);
        EXPECT_EQ(deckrun::hasLine(listing, " **** WARNING **** THE ANALYSIS TAKES THE JACKET ALONE (OPTION STR1):    2 "
                                            "FLOODED MEMBERS OF THE BARGE ARE PASSED OVER"),
                  passed);
        std::vector<double> position = after(listing, "TRANSLATION =", true);
        const std::vector<double> rotation = after(listing, "ROTATION =", true);
        ASSERT_EQ(position.size(), 3u);
        ASSERT_EQ(rotation.size(), 3u);
        position.insert(position.end(), rotation.begin(), rotation.end());
        afloat.push_back(position);
    }
    EXPECT_EQ(afloat[1], afloat[0]);
}

// A visualisation of a launch deck with a flooded member between the other
// structure's nodes gets the launch's error and draws nothing: without the card
// it draws the barge's rocker arms (the trace of MDYNAM), with it not.
TEST(GuideDecks, AVisualisationWithAForeignFloodedMemberDrawsNothing) {
    std::string deck = changed(guideDeckOfTheJacketOnItsBarge(), "JOB ZIDIV ", "JOB DUMVO ");
    deck = changed(deck, "OPTIONS END\n",
                   "OPTIONS END\n" + Card().a(1, 5, "TRACE").a(7, 12, "MDYNAM").i(13, 15, 1).line() +
                       Card().a(1, 8, "GRAPHICS").a(11, 18, "CALCOMP").line());
    deck = changed(deck, "      EQON\n", Card("TIME").f(11, 20, "1.").f(21, 30, "0.").f(31, 40, "0.1").line());
    const std::string pictures = Card("SIM1").a(12, 15, "PLS2").a(17, 20, "TUBE").line() +
                                 Card("AIM2").a(12, 15, "TRAC").a(17, 20, "RAPR").line() +
                                 Card("WDTH").f(11, 20, "100.").line() + Card("SLCT").a(17, 20, "SIM1").line() +
                                 Card("SLCT").a(17, 20, "AIM2").line() + Card("PLOT").a(17, 20, "PSDA").line();
    // The barge's tube (nodes 21, 22) named as the jacket's.
    const std::string foreign =
        Card("CTRL").a(12, 15, "TUBE").i(16, 20, 1).i(21, 25, 21).i(26, 30, 22).i(41, 45, 2).f(46, 50, "50.").line();
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "with the card" : "without it");
        deckrun::TempDir dir;
        const deckrun::Result r = runDeck(dir.path(), "view", deck + (refused ? foreign : "") + pictures);
        EXPECT_EQ(r.exitCode, refused ? 2 : 0) << r.out;
        const fs::path log = dir.path() / "view.LOG";
        EXPECT_EQ(deckrun::hasText(log, " **** ERROR **** FLOODED MEMBER    5 OF STRUCTURE 1 LIES BETWEEN NODES OF STRUCTURE 2"),
                  refused);
        EXPECT_TRUE(deckrun::hasText(log, "PLOT0     PSDA"));
        EXPECT_EQ(deckrun::hasText(dir.path() / "oskavernim.dbg", " *MDYNAM  *"), !refused);
    }
}

// The guide's barge with each track given bow first is refused, and the message
// names each track's first node and where it lies: nodes 32 and 34 at X -15, the
// bow.  Its cards exchanged as well, the normal points up again and the run goes
// on, with the stern at the bow: the barge settles end for end, X 30.588 and pitch
// +3.664 where the guide's deck settles at -0.588 and -3.664, as the guide says.
TEST(GuideDecks, TracksGivenBowFirstNameTheirFirstNodesAndExchangedSettleEndForEnd) {
    const std::string deck = guideDeckOfTheJacketOnItsBarge();
    const std::string tracks = "      BLT1   31   32\n      BLT2   33   34\n";
    const std::string bowFirst = changed(deck, tracks, "      BLT1   32   31\n      BLT2   34   33\n");
    deckrun::TempDir dir;
    ASSERT_EQ(runDeck(dir.path(), "bow", bowFirst).exitCode, 2);
    const fs::path log = dir.path() / "bow.LOG";
    EXPECT_TRUE(deckrun::followedBy(
        log, " **** ERROR - BARGE TRACKS BLT1 AND BLT2 ARE THE WRONG WAY ROUND: THEIR NORMAL POINTS DOWN INTO THE BARGE",
        "              BLT1'S FIRST NODE 32 LIES AT (   -15.000,    -3.000,     0.000) IN THE BARGE'S MODEL AXES"));
    EXPECT_TRUE(deckrun::hasLine(
        log, "              BLT2'S FIRST NODE 34 LIES AT (   -15.000,     3.000,     0.000) IN THE BARGE'S MODEL AXES"));
    ASSERT_EQ(runDeck(dir.path(), "exchanged", changed(deck, tracks, "      BLT1   34   33\n      BLT2   32   31\n")).exitCode,
              0);
    const std::vector<double> translation = after(dir.path() / "exchanged.LOG", "TRANSLATION =", true);
    const std::vector<double> rotation = after(dir.path() / "exchanged.LOG", "ROTATION =", true);
    ASSERT_EQ(translation.size(), 3u);
    ASSERT_EQ(rotation.size(), 3u);
    EXPECT_NEAR(translation[0], 30.588, 5e-4);
    EXPECT_NEAR(rotation[1], 3.664, 5e-4);
}

// Line contact with the rocker arm: the launch example with arms of 10 t warns at
// 26.30 s and slides off 0.3 s later; with 20 t it does not warn.
TEST(GuideDecks, LineContactWithTheRockerArmAsTheGuideTellsIt) {
    std::string example = deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "launch.inp");
    example = changed(example, "      TIME    1500.0", "      TIME     300.0");
    const auto withArms = [&example](const std::string& mass) {
        std::string d = example;
        for (std::size_t at; (at = d.find("      RAMS   40000.0")) != std::string::npos;)
            d.replace(at, 20, "      RAMS" + mass);
        return d;
    };
    deckrun::TempDir dir;
    ASSERT_EQ(runDeck(dir.path(), "light", withArms("   10000.0")).exitCode, 0);
    const fs::path log = dir.path() / "light.LOG";
    EXPECT_TRUE(deckrun::hasLine(log, " **** WARNING **** JACKET IS ABOUT TO PITCH ON THE ROCKER ARM AND ONLY HAVE LINE "
                                      "CONTACT WITH THE ROCKER AT    26.30 SECS ****"));
    EXPECT_TRUE(deckrun::hasLine(log, "     264            26.30          **** WARNING **** JACKET IS ABOUT TO PITCH ON THE "
                                      "ROCKER AND ONLY HAVE LINE CONTACT AT26.30SECS ****"));
    EXPECT_TRUE(deckrun::hasLine(log, " **** JACKET HAS SEPARATED FROM THE BARGE BY SLIDING OFF ROCKER PIN  1 AT    26.60 SECS ****"));
    EXPECT_TRUE(deckrun::hasText(log, " *** OSKAVERNIM ENDED - OK ***"));
    ASSERT_EQ(runDeck(dir.path(), "heavier", withArms("   20000.0")).exitCode, 0);
    EXPECT_FALSE(deckrun::hasText(dir.path() / "heavier.LOG", "ABOUT TO PITCH ON THE ROCKER"));
}

}  // namespace
