// Model decks 1-4.  Each deck is a section of the reformatted card file: a header
// record (word in columns 11-14, NONE for an empty deck), then the deck's cards, the
// last one marked END in columns 1-4.  Cards are decoded in the fixed columns of
// their kind or, with a comma-form JOB card, one value per comma-separated field.
#include "model/decks14.h"

#include <cmath>
#include <string>

#include "frame/textconv.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/cardread.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

bool option(int k) { return JOBCOM.IOPT(k) != 0; }

// Starts deck `deck`: its heading when the cards are echoed, then its section.
model::CardSection openDeck(int deck, int echoWidth) {
    const bool echo = option(opt::PRCE);
    if (echo) model::printDeckHeading("DECK " + std::to_string(deck));
    return model::CardSection(echo, echoWidth);
}

// The element's identification for NUMLOC: user numbers of nodes 1, 2 and, when
// word 3 is not 0, of the node that word 3 designates.
void resolveElementWord(int word, int kind) {
    for (int e = 1; e <= std::min(MODCON.MAXE, model::kMaxElements); ++e) {
        const int third = ELMTAB.ELEM(3, e);
        NUMLOC(kind, ELMTAB.ELEM(word, e), model::userNode(ELMTAB.ELEM(1, e)), model::userNode(ELMTAB.ELEM(2, e)),
               third != 0 ? model::userNode(third) : 0);
    }
}

// Deck-4 behaviour of each element type (codes 1-14).
struct GeometryTypeRules {
    bool continuation;  // takes a continuation card
    bool coefficients;  // hydrodynamic coefficients take defaults (and the continuation gives them)
    float dragDefault;  // to P6
    float massDefault;  // to P7
};
constexpr GeometryTypeRules kGeometryRules[NETYP] = {
    {false, true, 0.0f, 0.0f},  // PRIS
    {true, false, 0.0f, 0.0f},  // BEAM
    {true, false, 0.0f, 0.0f},  // ETUB
    {true, true, 0.7f, 1.0f},   // TUBE
    {true, false, 0.0f, 0.0f},  // VTUB
    {true, false, 0.0f, 0.0f},  // XXXX
    {true, true, 0.3f, 1.0f},   // SPHE
    {false, true, 0.0f, 0.0f},  // PBOY
    {false, false, 0.0f, 0.0f}, // PMAS
    {true, true, 1.0f, 1.0f},   // DISC
    {true, true, 1.5f, 1.0f},   // TRIA
    {true, true, 1.0f, 1.0f},   // TRAP
    {false, true, 0.0f, 0.0f},  // TPPL
    {false, true, 0.0f, 0.0f},  // QPPL
};

// A valve loss coefficient: 0 takes the default silently, one below 0.5 (negative
// ones included) takes it with a warning.
double valveLossCoefficient(double value) {
    const double kDefault = sp(2.5);
    if (value == 0.0) return kDefault;
    if (value < sp(0.5)) {
        MSGINP(34);
        return kDefault;
    }
    return value;
}

}  // namespace

void RC2MSG(int IS, int N) {
    const int lp = IOUNIT.LPRINT;
    rf::write(lp, "(51X,A)", {"****"});
    rf::write(lp, "(/)");
    rf::write(lp, "(A,A,I2.2,A,I2.2,A)", {" **** INPUT DATA ERROR ", " C2.", IS, "/", N, " ****"});
    rf::writeLine(lp, "");
    rf::write(lp, "(16X,A)", {"UNRECOGNISED MEMBER LOAD KEY ON THE CARD ABOVE"});
    ++IOUNIT.NERROR;
}

void RC1() {
    rf::rewind(IOUNIT.LCARD);
    MODCON.NNODE = 0;
    model::CardSection deck = openDeck(1, model::kCardLength);
    while (deck.next()) {
        const int i = deck.count();
        model::CardDecoder card(deck.card());
        const int number = card.integer(16, 20, 2);
        const double x = card.real(21, 30, 5, 3);
        const double y = card.real(31, 40, 5, 4);
        const double z = card.real(41, 50, 5, 5);
        card.finish();
        if (i > MODCON.MALNN || i > model::kMaxNodes) {
            MSGINP(27, MODCON.MALNN);
            continue;
        }
        if (model::firstIndex(model::Table::Node, number) != 0) MSGINP(38, number);
        NODTAB.NODNO(i) = number;
        NODTAB.X(i) = x;
        NODTAB.Y(i) = y;
        NODTAB.Z(i) = z;
        MODCON.NNODE = i;
    }
}

bool elementTableTakes(const model::CardDecoder& card) {
    const FixedText<4> type = card.word(12, 15, 2);
    return type == "TUBE" || type.isBlank();
}

void RC2() {
    MODCON.MAXE = 0;
    ELMTAB.ANYLOD = 0;
    ELMTAB.LOADET.fill(0);
    // The LOAD mark is kept with the model whatever the run's options, for the load
    // file of a later run with LDOP; another word is checked only under LDOP.
    const bool marks = JOBCOM.NEWFRM >= 3;
    const bool loads = option(opt::LDOP) && marks;
    model::CardSection deck = openDeck(2, 80);
    while (deck.next()) {
        model::CardDecoder card(deck.card());
        const int number = card.integer(16, 20, 3);
        int node1 = card.integer(21, 25, 4);
        int node2 = card.integer(26, 30, 5);
        const int third = card.integer(31, 35, 6);
        const int material = card.integer(36, 40, 7);
        const int geometry = card.integer(41, 45, 8);
        const FixedText<4> key = card.word(47, 50, 9);
        card.finish();
        if (!elementTableTakes(card)) {
            MSGINP(26);
            continue;
        }
        if (MODCON.MAXE >= MODCON.MALEN || MODCON.MAXE >= model::kMaxElements) {
            MSGINP(6, MODCON.MALEN);
            continue;
        }
        int flag = 0;
        if (marks && key == "LOAD") {
            flag = 1;
            ELMTAB.ANYLOD = 1;
        } else if (loads && !key.isBlank()) {
            RC2MSG(1, 1);
        }
        if (number > 0 && model::firstIndex(model::Table::Element, number) != 0) MSGINP(39, number);
        const int e = ++MODCON.MAXE;
        ELMTAB.ELEMNO(e) = number;
        ++ELMTAB.NELTYP(model::kTUBE, 1);
        const int user1 = node1, user2 = node2;
        NUMLOC(1, node1, user1, user2, 0);
        NUMLOC(1, node2, user1, user2, 0);
        ELMTAB.ELEM(1, e) = node1;
        ELMTAB.ELEM(2, e) = node2;
        ELMTAB.ELEM(3, e) = third;
        ELMTAB.ELEM(4, e) = material;
        ELMTAB.ELEM(5, e) = geometry;
        ELMTAB.ELEM(6, e) = model::kTUBE;
        ELMREF(e) = number;
        ELMTAB.LOADET(1, e) = flag;
        ELMTAB.LOADET(2, e) = 0;
        ELMTAB.LOADET(3, e) = 0;
    }
    STRDAT.NELST = MODCON.MAXE;
}

void RC3() {
    MODCON.NMAT = 0;
    model::CardSection deck = openDeck(3, model::kCardLength);
    while (deck.next()) {
        const int i = deck.count();
        model::CardDecoder card(deck.card());
        const int number = card.integer(16, 20, 2);
        const double value1 = card.real(21, 30, 0, 3);
        const double value2 = card.real(31, 40, 0, 4);
        card.finish();
        if (i >= MODCON.MALMN || i > model::kMaxMaterials) {
            MSGINP(7, MODCON.MALMN);
            continue;
        }
        if (model::firstIndex(model::Table::Material, number) != 0) MSGINP(37, number);
        const int m = ++MODCON.NMAT;
        MATTAB.MATNO(m) = number;
        MATTAB.MATP1(m) = value1;
        MATTAB.MATP2(m) = value2;
    }
    resolveElementWord(4, 2);
}

void RC4() {
    GEOTAB.GEOTYP.fill(0);
    GEOTAB.P1.fill(sp(1.0e30));
    MODCON.NGEOM = 0;
    const double kSmall = sp(1.0e-6);
    model::CardSection deck = openDeck(4, 80);
    while (deck.next()) {
        const int i = deck.count();
        model::CardDecoder card(deck.card());
        const FixedText<4> type = card.word(12, 15, 2);
        const int number = card.integer(16, 20, 3);
        double values[7] = {};
        for (int k = 1; k <= 6; ++k) values[k] = card.real(11 + 10 * k, 20 + 10 * k, 0, 3 + k);
        card.finish();

        if (type.isBlank()) {  // continuation card
            if (MODCON.NGEOM == 0) {
                MSGINP(28);
                continue;
            }
            const int g = model::firstIndex(model::Table::Geometry, number);
            if (g == 0) {
                MSGINP(31, number);
                continue;
            }
            const int t = GEOTAB.GEOTYP(g);
            if (t < 1 || t > NETYP || !kGeometryRules[t - 1].continuation) {
                MSGINP(29, wordToInt(t >= 1 && t <= model::kEtypeWords ? ETYPES(t).view() : "    "));
                continue;
            }
            const GeometryTypeRules& rules = kGeometryRules[t - 1];
            if (rules.coefficients) {
                GEOTAB.P7(g) = std::fabs(values[1]) <= kSmall ? sp(rules.massDefault) : values[1];
                GEOTAB.P6(g) = std::fabs(values[2]) <= kSmall ? sp(rules.dragDefault) : values[2];
            } else {
                GEOTAB.GEOX(1, g) = values[1];
                GEOTAB.GEOX(2, g) = values[2];
            }
            continue;
        }

        const int t = model::elementTypeCode(type.view(), NETYP);
        if (t == 0) {
            if (!option(opt::PRCE)) deck.echo();
            MSGINP(30, i);
            continue;
        }
        if (i >= MODCON.MALGN || i > model::kMaxGeometries) {
            MSGINP(9, MODCON.MALGN);
            continue;
        }
        if (t == model::kVTUB) {
            values[4] = valveLossCoefficient(values[4]);
            values[6] = valveLossCoefficient(values[6]);
        }
        if (model::firstIndex(model::Table::Geometry, number) != 0) MSGINP(36, number);
        const int g = ++MODCON.NGEOM;
        GEOTAB.GEONO(g) = number;
        GEOTAB.GEOTYP(g) = t;
        for (int k = 1; k <= 6; ++k) GEOTAB.P(k, g) = values[k];
        const GeometryTypeRules& rules = kGeometryRules[t - 1];
        if (rules.coefficients) {
            GEOTAB.P6(g) = sp(rules.dragDefault);
            GEOTAB.P7(g) = sp(rules.massDefault);
        } else {
            GEOTAB.P7(g) = 0.0;
        }
        GEOTAB.GEOX(1, g) = 0.0;
        GEOTAB.GEOX(2, g) = 0.0;
    }
    resolveElementWord(5, 3);
}

}  // namespace osk
