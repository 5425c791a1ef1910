/*
 * Finds the JOB card of an input deck and turns its words into run settings. PRESCN looks ahead
 * for a few option and restart words, readJobSettings returns the settings without reporting, and
 * RCJOB stores them in JOBCOM and reports through MSGIDF. The last two share findJobCard, which
 * takes a comma form or a fixed-column form and cuts both to the same words, and both rewind the
 * unit afterwards. DEFUNI belongs after RCJOB, because it hands the NUNITS found there to the unit
 * defaults hook.
 */
#include "jobcontrol/jobcard.h"

#include <array>
#include <string>

#include "frame/files.h"
#include "frame/textconv.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {
namespace {

UnitDefaultsHook gUnitDefaults = nullptr;

// Module words (all four searched) and units words (all three searched).
const std::array<FixedText<8>, 4> kModules{"DEZEVE", "ZIDIV", "DUMVO", ""};
const std::array<FixedText<8>, 3> kUnits{"ENGLISH", "METRIC", ""};

// The version words and their input format levels; the first nine are searched.
constexpr int kVersionWords = 10;
constexpr int kVersionsSearched = 9;
// Runs parallel to kLevels: a word and its level share an index, so both tables change together.
// Two words may share a level, as 6.4 and 7.0 do with 3.
const std::array<FixedText<4>, kVersionWords> kVersions{"4.0", "5.0", "6.0", "6.4", "7.0", "7.1", "7.2", "8.1", "", ""};
constexpr std::array<int, kVersionWords> kLevels{0, 1, 2, 3, 3, 4, 4, 4, 4, 4};
constexpr std::string_view kBlankVersion = "7.2";

// Reads the next card of 132 characters; false at the end of the file or once it
// cannot be read further.
bool readCard(CardInput& input, Card& card) {
    std::string line;
    if (!input.next(line)) return false;
    card = line;
    return true;
}

// The text from its first non-blank character on, upper-cased when asked.
std::string leftAdjusted(std::string_view text, bool upper) {
    std::string s(text);
    CASCNV(s, "LE");
    if (upper) UPPSTR(s);
    return s;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The words of a JOB card before they are looked up.
struct JobWords {
    FixedText<4> key;
    FixedText<8> module;
    FixedText<8> units;
    FixedText<4> echo;
    FixedText<8> conversion;
    FixedText<4> version;
};

// A field of a comma-form card from its first non-blank character: the first n characters.
std::string_view fieldHead(const std::string& adjusted, std::size_t n) {
    return std::string_view(adjusted).substr(0, n);
}

JobWords commaWords(const Card& card) {
    CardFields fields;
    BLKFIL(fieldArray(fields), CardFields::size());
    int status = 0;
    CRDFLD(card.view(), fields, status);
    std::array<std::string, 7> f;
    for (std::size_t k = 1; k <= 6; ++k) f[k] = leftAdjusted(fields(k).view(), false);
    JobWords w;
    w.key = fieldHead(f[1], 3);
    w.module = fieldHead(f[2], 6);
    w.units = fieldHead(f[3], 7);
    w.echo = fieldHead(f[4], 4);
    w.conversion = fieldHead(f[5], 7);
    w.version = fieldHead(f[6], 3);
    return w;
}

// The columns give the same lengths as commaWords uses, 3, 6, 7, 4, 7 and 3, with one column
// between neighbours, so the later lookups need not know the form.
JobWords fixedWords(const Card& card) {
    JobWords w;
    w.key = card.slice(1, 3);
    w.module = card.slice(5, 10);
    w.units = card.slice(12, 18);
    w.echo = card.slice(20, 23);
    w.conversion = card.slice(25, 31);
    w.version = card.slice(33, 35);
    return w;
}

}  // namespace

void setUnitDefaultsHook(UnitDefaultsHook hook) { gUnitDefaults = hook; }

int versionLevel(std::string_view version) {
    const FixedText<4> word(trimRight(version).empty() ? kBlankVersion : version);
    int index = 0;
    FNDKY4(std::span<const FixedText<4>>(kVersions), kVersionsSearched, word, index);
    // The position counts from 1, with 0 for no match. For 6.0 it is 3, and kLevels[2] gives level
    // 2; an unknown word gives -1, which the callers catch with level >= 0.
    return index == 0 ? -1 : kLevels[static_cast<std::size_t>(index - 1)];
}

void FNPOS(std::string_view name, int& first, int& last, int& status) {
    status = 0;
    first = FSTNBL(name);
    last = LENTRM(name);
}

void PRESCN(int unit) {
    JOBCOM.LRSTP1 = 0;
    JOBCOM.LRSTP2 = 0;
    JOBCOM.IECCNT = 0;
    JOBCOM.LXYZ = 0;
    bool jobMet = false;
    bool restartMet = false;
    Card card;
    CardFields fields;
    // Before the listing is open: nothing is reported here.
    CardInput input(unit, CardInput::Report::None);
    while (!(jobMet && restartMet) && readCard(input, card)) {
        std::string kind(card.slice(1, 3));  // as read, not left-adjusted
        UPPSTR(kind);
        const std::string adjusted = leftAdjusted(card.view(), false);
        if (kind == "JOB") {
            // Leaves the loop for good, so a RESTART card further down is not examined.
            if (adjusted.find(',') == std::string::npos) break;  // a fixed-form JOB card carries no pre-scan words
            int count = 0, status = 0;
            NTHFLD(adjusted, ",", 18, count, fieldArray(fields), status);
            for (int k = 1; k <= count; ++k) {
                const std::string field = leftAdjusted(fields(static_cast<std::size_t>(k)).view(), true);
                if (startsWith(field, "ECC")) JOBCOM.IECCNT = -1;
                if (startsWith(field, "XYZ")) JOBCOM.LXYZ = -1;
            }
            jobMet = true;
        } else if (kind == "RES") {
            int count = 0, status = 0;
            // Clears what a JOB card read earlier left in fields. The two fields below are used
            // without a look at count, so old text could otherwise pass for a stage number.
            BLKFIL(fieldArray(fields), CardFields::size());
            NTHFLD(adjusted, ",", 18, count, fieldArray(fields), status);
            if (FixedText<16>(leftAdjusted(fields(1).view(), true)) == "RESTART") {
                const FixedText<16> stage(leftAdjusted(fields(2).view(), false));
                if (stage == "1") JOBCOM.LRSTP1 = -1;
                if (stage == "2") JOBCOM.LRSTP2 = -1;
            }
            // Set for a card beginning with RES whatever its fields hold, so the first such card
            // settles the restart flags.
            restartMet = true;
        }
    }
    // The flags are 0 or -1, and -1 has its low bit set, so this holds when neither stage was
    // asked for. With a stage set, IECCRS keeps its former value.
    if ((JOBCOM.LRSTP1 & 1) == 0 && (JOBCOM.LRSTP2 & 1) == 0) JOBCOM.IECCRS = JOBCOM.IECCNT;
}

namespace {

// The first card of the input whose key is JOB, its words (the version blank filled
// in) and its form; false when the input holds none.
bool findJobCard(CardInput& input, JobWords& w, int& commaForm) {
    Card card;
    for (;;) {
        if (!readCard(input, card)) return false;
        // A comma beyond column 50 does not count. The form is decided anew for each card, since
        // it also tells how to cut out the key that is tested below.
        commaForm = card.slice(1, 50).find(',') != std::string_view::npos ? 1 : 0;
        w = commaForm == 1 ? commaWords(card) : fixedWords(card);
        if (w.key == "JOB") break;
    }
    if (w.version.isBlank()) w.version = kBlankVersion;
    return true;
}

int moduleOf(const JobWords& w) {
    int module = 0;
    FNDKY8(std::span<const FixedText<8>>(kModules), static_cast<int>(kModules.size()), w.module, module);
    return module;
}

}  // namespace

JobSettings readJobSettings(int unit) {
    JobSettings s;
    CardInput input(unit, CardInput::Report::None);
    JobWords w;
    if (findJobCard(input, w, s.ifrfmt)) {
        s.iprog = moduleOf(w);
        const int level = versionLevel(w.version.view());
        // Needs a module from 1 to 3 and a known version. newfrm depends on the level alone, so it
        // can be set while good is false.
        s.good = s.iprog >= 1 && s.iprog <= 3 && level >= 0;
        if (level >= 0) s.newfrm = level;
        s.ifemcv = startsWith(w.conversion.view(), "CONV") ? 1 : 0;
    }
    rf::rewind(unit);
    return s;
}

void RCJOB(int unit) {
    // Set before the search, because the return without a JOB card leaves these values in force,
    // apart from IFRFMT, which findJobCard writes for each card it reads. NEWFRM also keeps its 8
    // when the version is not recognised.
    JOBCOM.IPROG = 0;
    JOBCOM.IECHO = 0;
    JOBCOM.IFEMCV = 0;
    JOBCOM.IFRFMT = 0;
    JOBCOM.NEWFRM = 8;
    JOBCOM.NUNITS = 1;

    JobWords w;
    CardInput input(unit, CardInput::Report::Unreadable);
    JOBCOM.VERSWD = "8.0";
    if (!findJobCard(input, w, JOBCOM.IFRFMT)) {
        MSGIDF(1);
        rf::rewind(unit);
        return;
    }

    if (startsWith(w.conversion.view(), "CONV")) JOBCOM.IFEMCV = 1;

    JOBCOM.IPROG = moduleOf(w);
    // Reporting does not end the routine: the version and units are still checked, so one pass can
    // list several mistakes.
    if (JOBCOM.IPROG == 0) MSGIDF(2);
    if (JOBCOM.IPROG == 4) MSGIDF(3);

    const int level = versionLevel(w.version.view());
    if (level >= 0)
        JOBCOM.NEWFRM = level;
    else
        MSGIDF(4);

    int units = 0;
    FNDKY8(std::span<const FixedText<8>>(kUnits), static_cast<int>(kUnits.size()), w.units, units);
    JOBCOM.NUNITS = units == 3 ? 2 : units;
    if (units == 0) MSGIDF(5);

    if (w.echo == "ECHO") {
        JOBCOM.IECHO = 1;
    } else if (w.echo == "DIAG") {
        JOBCOM.IECHO = 1;
        const int debug = IOUNIT.LDEBUG;
        rf::writeLine(debug, "");
        rf::write(debug, "(A,I6)", {" IPROG ", JOBCOM.IPROG});
        rf::write(debug, "(A,I6)", {" NEWFRM", JOBCOM.NEWFRM});
        rf::write(debug, "(A,I6)", {" NUNITS", JOBCOM.NUNITS});
    } else {
        JOBCOM.IECHO = 0;
    }
    rf::rewind(unit);
}

void DEFUNI() {
    JOBCOM.NBDEC7 = 0;
    JOBCOM.NLCASE = 0;
    JOBCOM.ILCASE = 0;
    JOBCOM.IOPT.fill(0);
    JOBCOM.JOBFLG.fill(0);
    // Without a hook only the zeroing above takes place.
    if (gUnitDefaults != nullptr) gUnitDefaults(JOBCOM.NUNITS);
}

}  // namespace osk
