#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "flooding/floodstep.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/launchblocks.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr std::array<std::string_view, 3> kStatusText = {"CLOSED", "OPEN  ", "OPEN  "};
constexpr std::array<std::string_view, 3> kFluidText = {" NONE ", " GAS  ", "WATER "};

std::string_view statusText(int v) { return kStatusText[static_cast<std::size_t>(std::clamp(v, 0, 2))]; }
std::string_view fluidText(int v) { return kFluidText[static_cast<std::size_t>(std::clamp(v, 0, 2))]; }

// Valve-flooded members of structure s.
int valveMembers(int s) {
    int n = 0;
    for (int m = 1; m <= floodedMemberCount(s); ++m)
        if (ICFPAR(1, floodGroupMember(1, s, m)) == 2) ++n;
    return n;
}

// One member record as read back.
struct MemberRecord {
    int member = 0;
    FixedText<5> name;
    double percent = 0.0, mass = 0.0, depth = 0.0, pressure = 0.0;
    double rate[2] = {}, velocity[2] = {}, differential[2] = {}, external[2] = {};
    FixedText<6> status[2], fluid[2];
};

// The exponent form of a figure in `width` columns with a blank before it: as many
// significant digits as fit, in the first of these layouts that holds two of them:
// 4.4E+05 (as the report's other exponent figures), 4.4E+5, 4.4E5, and the two
// digits without the point, 44E4 (a negative figure beyond -1E+99 in eight
// columns), or one where nothing holds two.  NaN and Inf print as words.
std::string exponentForm(double value, int width) {
    if (!std::isfinite(value)) {
        const std::string_view word = std::isnan(value) ? "NaN" : value < 0.0 ? "-Inf" : "Inf";
        return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(word.size()))), ' ') +
               std::string(word);
    }
    enum Layout { kTwoDigitExponent, kShortExponent, kUnsignedExponent, kNoPoint };
    for (int layout = kTwoDigitExponent; layout <= kNoPoint; ++layout) {
        const int most = layout == kNoPoint ? 2 : width - 2, fewest = layout == kNoPoint ? 1 : 2;
        for (int digits = most; digits >= fewest; --digits) {
            char mantissa[40], exponent[16];
            std::snprintf(mantissa, sizeof mantissa, "%.*e", digits - 1, value);  // -4.46e+05
            char* e = std::strchr(mantissa, 'e');
            int power = std::atoi(e + 1);
            *e = '\0';
            if (layout == kNoPoint) {
                if (char* point = std::strchr(mantissa, '.')) std::memmove(point, point + 1, std::strlen(point));
                power -= digits - 1;
            }
            const char* form = layout == kTwoDigitExponent ? "E%+03d" : layout == kShortExponent ? "E%+d" : "E%d";
            std::snprintf(exponent, sizeof exponent, form, power);
            const int length = static_cast<int>(std::strlen(mantissa) + std::strlen(exponent));
            if (length < width)
                return std::string(static_cast<std::size_t>(width - length), ' ') + mantissa + exponent;
        }
    }
    return std::string(static_cast<std::size_t>(width), '*');
}

// A figure in a fixed field of `width` with `decimals`, a blank kept before it: as
// Fw.d where that leaves the blank, else with fewer decimals, else in the exponent
// form, so that no figure runs into the one before it and none prints as asterisks.
std::string fitted(double value, int width, int decimals) {
    char text[32] = {};
    const std::span<char> field(text, static_cast<std::size_t>(width));
    for (int d = decimals; d >= 0; --d) {
        rf::writeText(field, "(F" + std::to_string(width) + "." + std::to_string(d) + ")", {value});
        if (text[0] == ' ') return std::string(text, field.size());
    }
    return exponentForm(value, width);
}

// Whether a figure surely prints as Fw.d with a blank before it (a margin left for
// the rounding of its last digit); and whether every fixed-form figure of a member
// record does, so that its lines print as they stand, with nothing fitted.  The
// time's field is its F7.2 with the blank before it.
bool fitsFixed(double value, double width, double decimals) {
    const double digits = width - decimals - (value < 0.0 ? 3.0 : 2.0);
    return std::fabs(value) < (std::pow(10.0, digits) - std::pow(10.0, -decimals)) * (1.0 - 1.0E-9);
}

bool fixedFits(const MemberRecord& r, double time) {
    return fitsFixed(time, 8, 2) && fitsFixed(r.percent, 9, 2) && fitsFixed(r.depth, 8, 2) &&
           fitsFixed(r.rate[0], 8, 2) && fitsFixed(r.rate[1], 8, 2) && fitsFixed(r.velocity[0], 9, 2) &&
           fitsFixed(r.velocity[1], 9, 2);
}

// The velocity through a valve that goes with its printed rate: the rate over the
// valve's area (diameter d); a gas rate, measured at one atmosphere, at the mean
// of the pressures on the valve's two sides, the external pressure less half the
// differential, as the valve's law takes the gas.  A valve of no area passes
// nothing.
double velocityOf(double rate, double d, bool gas, double external, double differential) {
    const double area = MODCON.PI / 4.0 * d * d;
    if (!(area > 0.0)) return 0.0;
    if (!gas) return rate / area;
    const double mean = external - differential / 2.0;
    return mean > 0.0 ? rate / area * (FLDCON(3) / mean) : 0.0;
}

void reportHeading(int lu) {
    PAGHDR();
    rf::writeLine(lu, "");
    rf::writeLine(lu, std::string(20, ' ') +
                          " * * * * T I M E   H I S T O R Y   O F   V A L V E   F L O O"
                          "D E D   M E M B E R S * * * *");
    std::string rule(28, ' ');
    for (int i = 0; i < 37; ++i) rule += " -";
    rf::writeLine(lu, rule);
    rf::writeLine(lu, "");
    const std::string dashes = " " + std::string(130, '-');
    rf::writeLine(lu, dashes);
    rf::writeLine(lu, "   TIME  RECORD STRUC  MEMBER MEMBER %FLOODED  MASS    DISTA"
                      "NCE   ABSOLUTE   F L O O D   V A L V E  (1) / V E N T   V A "
                      "L V E (2)");
    rf::writeLine(lu, "  (SECS) NUMBER NUMBER NUMBER NAME            FLOODED  FROM "
                      "FREE    GAS       FLOOD   FLOOD  DIFFERENTIAL  EXTERNAL  STA"
                      "TUS  FLUID");
    rf::writeLine(lu, "                                                       SURFA"
                      "CE    PRESSURE    RATE   VELOCITY  PRESSURE    PRESSURE     "
                      "    FLOWING");
    rf::writeLine(lu, dashes);
}

}  // namespace

void VTUBWR(int ISTR, int IREC) {
    if (TSTEP.STAGE != 0 || floodedMemberCount(ISTR) == 0) return;
    VTUBRC.pending(ISTR) = 1;
    VTUBRC.time(ISTR) = TSTEP.TIMNOW;
    VTUBRC.record(ISTR) = IREC;
    VTUBRC.dt(ISTR) = TSTEP.DT(4);
    for (int m = 1; m <= floodedMemberCount(ISTR); ++m) {
        const int j = floodGroupMember(1, ISTR, m);
        if (ICFPAR(1, j) != 2) continue;
        const double tvol = CFPROP(1, j);
        const double values[12] = {tvol != 0.0 ? 100.0 * RCFVAR(21, j) / tvol : 0.0,
                                   RCFVAR(22, j),
                                   -CFZPOS(1, j),
                                   RCFVAR(24, j),
                                   RCFVAR(15, j),
                                   RCFVAR(16, j),
                                   RCFVAR(13, j),
                                   RCFVAR(14, j),
                                   RCFVAR(7, j),
                                   RCFVAR(8, j),
                                   RCFVAR(9, j),
                                   RCFVAR(10, j)};
        for (int i = 1; i <= 12; ++i) VTUBRC.values(i, j) = values[i - 1];
        for (int i = 1; i <= 4; ++i) VTUBRC.words(i, j) = VLVSTA(i, j);
    }
}

void writeValveRecords(bool stepFlows) {
    const int lu = IOUNIT.NSD12;
    for (int s = 1; s <= 3; ++s) {
        if (VTUBRC.pending(s) == 0) continue;
        VTUBRC.pending(s) = 0;
        rf::writeRecord(lu, {VTUBRC.time(s), VTUBRC.record(s), s});
        const double dt = VTUBRC.dt(s);
        for (int m = 1; m <= floodedMemberCount(s); ++m) {
            const int j = floodGroupMember(1, s, m);
            if (ICFPAR(1, j) != 2) continue;
            const auto v = [&](int i) { return VTUBRC.values(i, j); };
            double rate[2] = {v(5), v(6)}, velocity[2] = {v(7), v(8)};
            for (int i = 0; i < 2 && stepFlows && dt > 0.0; ++i) {
                rate[i] = FLDRUN.passed(i + 1, j) / dt;
                velocity[i] = velocityOf(rate[i], CFPROP(10 + 2 * i, j), VTUBRC.words(2 + 2 * i, j) == 1, v(11 + i),
                                         v(9 + i));
            }
            rf::writeRecord(lu, {j, FLDNAM(j), v(1), v(2), v(3), v(4), rate[0], velocity[0], v(9), v(11),
                                 statusText(VTUBRC.words(1, j)), fluidText(VTUBRC.words(2, j)), rate[1], velocity[1],
                                 v(10), v(12), statusText(VTUBRC.words(3, j)), fluidText(VTUBRC.words(4, j))});
        }
    }
}

void VTUBPR() {
    if (valveMembers(1) + valveMembers(2) + valveMembers(3) == 0) return;
    const int lu = IOUNIT.LPRINT, in = IOUNIT.NSD12;
    if (traceLevel("VTUBPR") >= 1) traceHeading("VTUBPR");
    rf::rewind(in);
    const int interval = std::max(1, static_cast<int>(PRSEL.NPREV));
    int lines = 99;
    int steps = 0, lastRecord = 0;
    for (;;) {
        double time = 0.0;
        int record = 0, structure = 0;
        if (rf::readRecord(in, {time, record, structure}) != rf::kOk) break;
        if (steps == 0 || record != lastRecord) {
            if (++steps > TSTEP.NSTEPS) break;
            lastRecord = record;
        }
        if (structure < 1 || structure > 3) break;
        const int members = valveMembers(structure);
        bool ok = true;
        for (int i = 1; i <= members; ++i) {
            MemberRecord r;
            if (rf::readRecord(in, {r.member, r.name, r.percent, r.mass, r.depth, r.pressure, r.rate[0], r.velocity[0],
                                    r.differential[0], r.external[0], r.status[0], r.fluid[0], r.rate[1],
                                    r.velocity[1], r.differential[1], r.external[1], r.status[1], r.fluid[1]}) != rf::kOk) {
                ok = false;
                break;
            }
            if (lines >= 50) {
                reportHeading(lu);
                lines = 0;
            }
            if ((record - 1) % interval != 0) continue;
            lines += 3;
            rf::writeLine(lu, "");
            const bool full = lines == 3 || i == 1;
            if (fixedFits(r, time)) {
                if (full) {
                    rf::write(lu, "(1X,F7.2,I7,I5,I8,2X,A5,F9.2,1P,E10.3,0P,F8.2,1P,E13.4,0P,F8.2,F9.2,1P,2E12.4,2(1X,A6))",
                              {time, record, structure, r.member, r.name, r.percent, r.mass, r.depth, r.pressure,
                               r.rate[0], r.velocity[0], r.differential[0], r.external[0], r.status[0], r.fluid[0]});
                } else {
                    rf::write(lu, "(20X,I8,2X,A5,F9.2,1P,E10.3,0P,F8.2,1P,E13.4,0P,F8.2,F9.2,1P,2E12.4,2(1X,A6))",
                              {r.member, r.name, r.percent, r.mass, r.depth, r.pressure, r.rate[0], r.velocity[0],
                               r.differential[0], r.external[0], r.status[0], r.fluid[0]});
                }
                rf::write(lu, "(75X,F8.2,F9.2,1P,2E12.4,2(1X,A6))",
                          {r.rate[1], r.velocity[1], r.differential[1], r.external[1], r.status[1], r.fluid[1]});
                continue;
            }
            // A figure too large for its field: the fixed-form figures fitted, time,
            // per cent, depth, and each valve's rate and velocity.
            const std::string lead = full ? fitted(time, 8, 2) : std::string();
            const std::string percent = fitted(r.percent, 9, 2), depth = fitted(r.depth, 8, 2);
            const std::string rate[2] = {fitted(r.rate[0], 8, 2), fitted(r.rate[1], 8, 2)};
            const std::string velocity[2] = {fitted(r.velocity[0], 9, 2), fitted(r.velocity[1], 9, 2)};
            if (!lead.empty()) {
                rf::write(lu, "(A8,I7,I5,I8,2X,A5,A9,1P,E10.3,0P,A8,1P,E13.4,0P,A8,A9,1P,2E12.4,2(1X,A6))",
                          {lead, record, structure, r.member, r.name, percent, r.mass, depth, r.pressure, rate[0],
                           velocity[0], r.differential[0], r.external[0], r.status[0], r.fluid[0]});
            } else {
                rf::write(lu, "(20X,I8,2X,A5,A9,1P,E10.3,0P,A8,1P,E13.4,0P,A8,A9,1P,2E12.4,2(1X,A6))",
                          {r.member, r.name, percent, r.mass, depth, r.pressure, rate[0], velocity[0],
                           r.differential[0], r.external[0], r.status[0], r.fluid[0]});
            }
            rf::write(lu, "(75X,A8,A9,1P,2E12.4,2(1X,A6))",
                      {rate[1], velocity[1], r.differential[1], r.external[1], r.status[1], r.fluid[1]});
        }
        if (!ok) break;
    }
}

}  // namespace osk
