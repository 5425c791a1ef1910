// Model decks 1-4.  Each deck is a section of the reformatted card file: a header
// record (word in columns 11-14, NONE for an empty deck), then the deck's cards, the
// last one marked END in columns 1-4.  Cards are decoded in the fixed columns of
// their kind or, with a comma-form JOB card, one value per comma-separated field.
#include "model/decks14.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include "frame/textconv.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr int kCardLength = 132;

bool option(int k) { return JOBCOM.IOPT(k) != 0; }

// ---------------------------------------------------------------- numbers

// A fixed-column number: blanks are ignored, an all-blank field is 0.  Without a
// decimal point or an exponent the last `implied` digits are decimals.  Returns
// false for a field that is not a number (the value is then 0).
bool readFixedReal(std::string_view field, int implied, double& value) {
    value = 0.0;
    char mantissa[160];
    int n = 0;
    bool negative = false, point = false, exponent = false, digits = false;
    int exp = 0, expSign = 1;
    bool expDigits = false;
    std::size_t i = 0;
    auto skipBlanks = [&] { while (i < field.size() && field[i] == ' ') ++i; };
    skipBlanks();
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c == ' ') continue;
        if (c >= '0' && c <= '9') {
            if (n < 150) mantissa[n++] = c;
            else if (!point) ++exp;  // digits beyond what we keep only scale the value
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
            if (n < 150) mantissa[n++] = '.';
        } else {
            break;
        }
    }
    if (i < field.size()) {
        char c = field[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
            ++i;
            skipBlanks();
            if (i < field.size()) c = field[i];
            else c = ' ';
        }
        if (c == '+' || c == '-') {
            expSign = c == '-' ? -1 : 1;
            ++i;
        }
        exponent = true;
        for (; i < field.size(); ++i) {
            const char d = field[i];
            if (d == ' ') continue;
            if (d < '0' || d > '9') return false;
            expDigits = true;
            if (exp < 100000) exp = exp * 10 + (d - '0');
        }
        if (!expDigits) return false;
    }
    if (!digits) return true;  // a sign or point alone is 0
    long long scale = exponent ? static_cast<long long>(expSign) * exp : 0;
    if (!point && !exponent) scale -= implied;
    char text[200];
    int len = 0;
    if (negative) text[len++] = '-';
    std::memcpy(text + len, mantissa, static_cast<std::size_t>(n));
    len += n;
    text[len++] = 'e';
    const auto r = std::to_chars(text + len, text + sizeof text, scale);
    len = static_cast<int>(r.ptr - text);
    double v = 0.0;
    const auto res = std::from_chars(text, text + len, v);
    if (res.ec != std::errc() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// A fixed-column integer: blanks are ignored, an all-blank field is 0.
bool readFixedInt(std::string_view field, int& value) {
    value = 0;
    long long v = 0;
    bool negative = false, sign = false, digits = false;
    for (const char c : field) {
        if (c == ' ') continue;
        if ((c == '+' || c == '-') && !sign && !digits) {
            sign = true;
            negative = c == '-';
        } else if (c >= '0' && c <= '9') {
            digits = true;
            v = v * 10 + (c - '0');
            if (v > 2147483647LL) return false;
        } else {
            return false;
        }
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

// ---------------------------------------------------------------- one card

// Decodes the fields of one card in the form of the run; remembers the first field
// that cannot be read, which finish() reports.
class CardDecoder {
public:
    explicit CardDecoder(std::string_view card) : card_(card), comma_(JOBCOM.IFRFMT == 1) {
        if (comma_) {
            for (int k = 1; k <= 18; ++k) fields_(k) = "";
            int status = 0;
            CRDFLD(card_, fields_, status);
        }
    }

    // Columns first..last in the fixed form, comma field f in the comma form.
    int integer(int first, int last, int f) {
        int value = 0;
        if (comma_) {
            int status = 0;
            value = TXTINT(fields_(f).view(), status);
            if (status == -3 || status > 0) fail(f), value = 0;
        } else if (!readFixedInt(columns(first, last), value)) {
            fail(f);
        }
        return value;
    }
    double real(int first, int last, int implied, int f) {
        double value = 0.0;
        if (comma_) {
            int status = 0;
            value = TXTDBL(fields_(f).view(), status);
            if (status != 0) fail(f), value = 0.0;
        } else if (!readFixedReal(columns(first, last), implied, value)) {
            fail(f);
        }
        return value;
    }
    FixedText<4> word(int first, int last, int f) const {
        if (!comma_) return FixedText<4>(columns(first, last));
        const std::string_view text = fields_(f).view();
        const std::size_t start = text.find_first_not_of(' ');
        return start == std::string_view::npos ? FixedText<4>() : FixedText<4>(text.substr(start, 4));
    }

    // Reports the first field that could not be read (one input error).
    void finish() const {
        if (badField_ != 0) badNumberOnCard(card_, badField_);
    }

private:
    std::string_view columns(int first, int last) const {
        return card_.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    }
    void fail(int f) {
        if (badField_ == 0) badField_ = f;
    }

    std::string_view card_;
    bool comma_;
    CardFields fields_;
    int badField_ = 0;
};

// ---------------------------------------------------------------- one deck

// Reads one section of the reformatted card file: page and heading under PRCE, the
// header record, then the cards up to the one marked END.
class DeckSection {
public:
    DeckSection(int deck, int echoWidth) : echoWidth_(echoWidth) {
        card_.assign(kCardLength, ' ');
        const int lp = IOUNIT.LPRINT;
        if (option(opt::PRCE)) PAGHDR();
        std::string header;
        const int status = rf::readLine(IOUNIT.LCARD, header);
        more_ = status == rf::kOk && !(header.size() >= 14 && header.compare(10, 4, "NONE") == 0);
        if (option(opt::PRCE)) {
            rf::writeLine(lp, "");
            rf::write(lp, "(5X,A,I1)", {"DECK ", deck});
            rf::writeLine(lp, "     ------");
            rf::writeLine(lp, "");
        }
    }

    // Reads the next card; false when the section has ended.
    bool next() {
        if (!more_) return false;
        if (rf::readLine(IOUNIT.LCARD, record_) != rf::kOk) {
            more_ = false;
            return false;
        }
        const std::size_t n = std::min<std::size_t>(record_.size(), kCardLength);
        card_.replace(0, n, record_, 0, n);
        std::fill(card_.begin() + static_cast<std::ptrdiff_t>(n), card_.end(), ' ');
        if (card_.compare(0, 4, " END") == 0) more_ = false;
        ++count_;
        if (option(opt::PRCE)) echo();
        return true;
    }

    // Prints the card after five blanks (its first echoWidth columns).
    void echo() const {
        const std::string_view shown = trimRight(std::string_view(card_).substr(0, static_cast<std::size_t>(echoWidth_)));
        rf::write(IOUNIT.LPRINT, "(5X,A)", {shown});
    }

    std::string_view card() const { return card_; }
    int count() const { return count_; }  // cards read so far, this one included

private:
    int echoWidth_;
    bool more_ = false;
    int count_ = 0;
    std::string record_;
    std::string card_;
};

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
    DeckSection deck(1, kCardLength);
    while (deck.next()) {
        const int i = deck.count();
        CardDecoder card(deck.card());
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

void RC2() {
    MODCON.MAXE = 0;
    ELMTAB.ANYLOD = 0;
    ELMTAB.LOADET.fill(0);
    const bool loads = option(opt::LDOP) && JOBCOM.NEWFRM >= 3;
    DeckSection deck(2, 80);
    while (deck.next()) {
        CardDecoder card(deck.card());
        const FixedText<4> type = card.word(12, 15, 2);
        const int number = card.integer(16, 20, 3);
        int node1 = card.integer(21, 25, 4);
        int node2 = card.integer(26, 30, 5);
        const int third = card.integer(31, 35, 6);
        const int material = card.integer(36, 40, 7);
        const int geometry = card.integer(41, 45, 8);
        const FixedText<4> key = card.word(47, 50, 9);
        card.finish();
        if (!(type == "TUBE" || type.isBlank())) {
            MSGINP(26);
            continue;
        }
        if (MODCON.MAXE >= MODCON.MALEN || MODCON.MAXE >= model::kMaxElements) {
            MSGINP(6, MODCON.MALEN);
            continue;
        }
        int flag = 0;
        if (loads && !key.isBlank()) {
            if (key == "LOAD") {
                flag = 1;
                ELMTAB.ANYLOD = 1;
            } else {
                RC2MSG(1, 1);
            }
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
    DeckSection deck(3, kCardLength);
    while (deck.next()) {
        const int i = deck.count();
        CardDecoder card(deck.card());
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
    DeckSection deck(4, 80);
    while (deck.next()) {
        const int i = deck.count();
        CardDecoder card(deck.card());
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
