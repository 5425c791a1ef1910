// Model queries of the interface-file toolkit: the integer stack, the record-kind
// dictionary, the search of a group by field values, the superelement list of the
// hierarchy, the reference options of an element, the section record of a geometry
// number and the property data of a structure concept.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "datagroups/datagroups.h"
#include "frame/message.h"

namespace osk {

namespace {

// Field k (BUF(k + 1)) of a record of nw words, rounded; 0 beyond the record.
int field(std::span<const float> buf, int nw, int k) {
    // Both limits matter: nw is the length of the record and buf.size() the room it was read into.
    // With nw = 7, k = 6 reads buf[6], the seventh word, while k = 7 would need an eighth and
    // gives 0. k = 0 is refused because it would address the leading word, which holds the
    // record's length.
    if (k < 1 || k + 1 > nw || static_cast<std::size_t>(k) >= buf.size()) return 0;
    return roundField(buf[static_cast<std::size_t>(k)]);
}

// Shared end of the two stack routines: it puts out the text with its flag and hands the routine's
// name to SYSERR. IPUSH and IPOP have no return after this call and go straight on to index the
// stack, so they count on SYSERR not coming back.
void stackStop(const char* routine, const char* text, int flag) {
    MSGPUT(text);
    MSGINT(flag);
    MSGUSE(2);
    SYSERR(routine);
}

}  // namespace

// ---------------------------------------------------------------- stack

void IPRSET() { TKSTCK.pointer = 0; }

// Pushes one integer on the toolkit-wide stack TKSTCK. pointer is the number of entries held and
// also the index of the top one, so it runs from 0 (empty) to kStackSize (full).
void IPUSH(int IVAL) {
    ToolkitStack& s = TKSTCK;
    int flag = 0;
    // Flag -1 tells of a pointer outside its range, flag -2 of a stack that is full. The range is
    // tested first, so a damaged pointer is not reported as a full stack.
    if (s.pointer < 0 || s.pointer > kStackSize) flag = -1;
    else if (s.pointer == kStackSize) flag = -2;
    if (flag != 0) stackStop("IPUSH", "ERROR RETURN FROM IPUSH, ERROR FLAG= $$$$$", flag);
    // The pointer moves before the store, so the first push after IPRSET lands in value[1] and
    // value[0] stays unused. The array therefore needs kStackSize + 1 places.
    s.value[static_cast<std::size_t>(++s.pointer)] = IVAL;
}

// Takes the latest entry off, last in first out, so a caller that pushed two values has to pop
// them in the opposite order. Popping an empty stack gives flag -1, a pointer above kStackSize
// flag -2.
void IPOP(int& IVAL) {
    ToolkitStack& s = TKSTCK;
    int flag = 0;
    if (s.pointer <= 0) flag = -1;
    else if (s.pointer > kStackSize) flag = -2;
    if (flag != 0) stackStop("IPOP", "ERROR RETURN FROM IPOP, ERROR FLAG= $$$$$ ", flag);
    // The value is read before the pointer drops, the mirror of the increment in IPUSH. The old
    // word stays in the array until a later push overwrites it.
    IVAL = s.value[static_cast<std::size_t>(s.pointer--)];
}

// GESLST uses this as its sign that the walk is back at the root, which holds because it clears
// the stack with IPRSET before it starts.
bool IPEMPT() { return TKSTCK.pointer == 0; }

// ---------------------------------------------------------------- dictionary

namespace {

// The place in this list is the slot number: entry 0 is slot 1 and IEND is slot 178. categoryOf,
// the row(...) calls in buildDictionary and kIendSlot go by these numbers, so a name put in the
// middle would shift them. The empty strings hold slots 53, 179 and 180 open.
constexpr std::string_view kKindNames[kKindSlots] = {
    "IDENT", "TEXT", "DATE", "TDSUPNAM", "HIERARCH", "HSUPTRAN", "HSUPSTAT", "TDMATER", "MISOSEL", "MISOPL",
    "MISOHL", "MISOHNL", "MISOEML", "MISOAL", "MORSMEL", "MORSSEL", "MORSSOL", "MAXSPR", "MAXDMP", "MGSPRNG",
    "MGDAMP", "MSHGLSP", "MGLMASS", "MGLDAMP", "MGMASS", "MISTEL", "MTENOL", "TDSECT", "GELTH", "GBEAMG",
    "GIORH", "GUSYI", "GCHAN", "GBOX", "GPIPE", "GBARM", "GTONP", "GDOBO", "GLSEC", "GIORHR",
    "GCHANR", "GLSECR", "TSLAYER", "GSLAYER", "GSLPLATE", "GSLSTIFF", "GSEPSPEC", "GECC", "TDSCONC", "SCONCEPT",
    "SCONMESH", "SCONPLIS", "", "SPROSELE", "SPROSECT", "SPROMATR", "SPROSEGM", "SPROHYDR", "SPROCODE", "SPROORIE",
    "SPROECCE", "SPROPILE", "SPROSOIL", "BNTRCOS", "GUNIVEC", "GECCEN", "GELINT", "BELFIX", "MTEMP", "TDNODE",
    "GNODE", "GCOORD", "BNBCD", "BNIEQ", "BLDEP", "BQDP", "BNDOF", "BNMASS", "TDELEM", "GELMNT1",
    "GELMNT2", "GELREF1", "MTRSOL", "MTRMEL", "MTRSEL", "BEMASS1", "BEDRAG1", "TDSETNAM", "GSETMEMB", "TDLOAD",
    "BGRAV", "BNLOAD", "BNDISPL", "BRIGAC", "BRIGVE", "BRIGDI", "BNTEMP", "BNACCLO", "BNWALO", "BNLOAX",
    "BEUSLO", "BEUVLO", "BELLO2", "BELOAD1", "BEWALO1", "BELLAX", "BEISTE", "BSELL", "BNINCO", "TDRESREF",
    "RDRESREF", "RDRESCMB", "RBLODCMB", "RDMLFACT", "RDNODRES", "RDNODREA", "RDNODBOC", "RDSTRESS", "RDSTRAIN",
    "RDFORCES", "RDELNFOR", "RDPOINTS", "RDIELCOR", "RSUPTRAN", "RVNODDIS", "RVNODVEL", "RVNODACC", "RVNODREA",
    "RVSTRESS", "RVSTRAIN", "RVFORCES", "RVELNFOR", "RVFATDAM", "TDSERIES", "RSUMLOAD", "RSUMREAC", "RSUMMASS",
    "RDSERIES", "RVORDINA", "RVABSCIS", "W1EXFORC", "W1MOTION", "W1VELOCI", "W1ACCELE", "W1SFORCE", "W2EXFDIF",
    "W2EXFSUM", "W2FLUDIF", "W2FLUSUM", "W2HDRIFT", "W2MDRIFT", "WBODY", "WDRESREF", "WFKPOINT", "WFLUIDKN",
    "WGLOBDEF", "WGRESPON", "WSECTION", "TDBODNAM", "TDRSPNAM", "TDSCATTE", "WBODCON", "WSCATTER", "W1MATRIX",
    "W1PANPRE", "W1PANEL", "AMATRIX", "AMDACCL", "AMDDAMP", "AMDDISP", "AMDFREQ", "AMDLOAD", "AMDMASS", "AMDSTIFF",
    "AMDVELO", "W2MOTDIF", "W2MOTSUM", "IEND", "", ""};

// Sorts a slot into its category by number. The tests depend on their order, since each upper
// limit leans on the lower slots having returned already: slot 5 fails the first test and is HIER
// by the second. Slots 167 to 175 pass through to MELE.
std::string_view categoryOf(int slot) {
    if (slot <= 3 || slot == 178) return "GENE";
    if (slot <= 7) return "HIER";
    if (slot <= 89) return "MODL";
    if (slot <= 109) return "LOAD";
    // Slot 134 (TDSERIES) lies inside the results range up to 137, so it has to be picked out
    // before the next test would make it RESU.
    if (slot == 134 || (slot >= 138 && slot <= 140)) return "SERI";
    if (slot <= 137) return "RESU";
    // Slots 176 and 177 (W2MOTDIF, W2MOTSUM) stand apart from the run 141 to 166 but share its
    // category, hence the two extra comparisons.
    if ((slot >= 141 && slot <= 166) || slot == 176 || slot == 177) return "WHYD";
    return "MELE";
}

bool inList(std::string_view name, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// One identifying or referring field of a record kind. pos is a 1-based buffer position, so SECT
// at 2 is the word after the length. In the third lists below pos can also be -1, so it must be
// tested before it is used as an index.
struct Field {
    const char* kind;
    int pos, code;
};

// Fills the field lists of one row. n1 and n2 are given by hand and must add up to the number of
// entries in ids, because sectionPosition walks kind12 up to N1 + N2: too small a sum hides
// entries, too large a one reaches unset ones.
void identify(RecordKind& r, int n1, int n2, std::initializer_list<Field> ids, std::initializer_list<Field> more) {
    r.N1 = n1;
    r.N2 = n2;
    std::size_t k = 0;
    for (const Field& f : ids) {
        r.kind12[k] = f.kind;
        r.ipos12[k] = f.pos;
        r.icod12[k++] = f.code;
    }
    // N3 is counted from the list itself, so unlike N1 and N2 it cannot drift from the entries
    // stored.
    r.N3 = static_cast<int>(more.size());
    k = 0;
    for (const Field& f : more) {
        r.kind3[k] = f.kind;
        r.ipos3[k] = f.pos;
        r.icod3[k++] = f.code;
    }
}

// Builds the table in two passes: names, categories and flags for the named slots first, then
// descriptions and field lists for chosen rows. The second pass partly finds its rows by name, so
// it needs the first one done.
std::array<RecordKind, kKindSlots> buildDictionary() {
    std::array<RecordKind, kKindSlots> d{};
    for (int slot = 1; slot <= kKindSlots; ++slot) {
        RecordKind& r = d[static_cast<std::size_t>(slot - 1)];
        const std::string_view name = kKindNames[slot - 1];
        // An unnamed slot keeps its default row. GETRKD recognises it by the blank name and
        // answers -3.
        if (name.empty()) continue;
        r.name = name;
        const std::string_view cat = categoryOf(slot);
        r.category = cat;
        // F1 is set for whole categories and, beyond those, by name. AMDDISP (slot 170) gets it
        // through MELE, RDNODRES (slot 115) through the list, and RVNODDIS (slot 125) does not get
        // it.
        r.F1 = cat == "WHYD" || (cat == "MELE" && slot <= 175) ||
                       inList(name, {"TDSUPNAM", "TDMATER", "TDSECT", "TSLAYER", "TDSCONC", "SCONCEPT", "SCONMESH",
                                     "SCONPLIS", "SPROSELE", "SPROSECT", "SPROMATR", "SPROSEGM", "SPROHYDR",
                                     "SPROCODE", "SPROORIE", "SPROECCE", "SPROPILE", "SPROSOIL", "TDNODE", "TDELEM",
                                     "TDSETNAM", "GSETMEMB", "TDLOAD", "TDRESREF", "RDNODRES", "RDNODREA",
                                     "RDNODBOC", "RDSTRESS", "RDSTRAIN", "RDFORCES", "RDELNFOR", "TDSERIES",
                                     "RDSERIES", "RVORDINA", "RVABSCIS"})
                   ? 1
                   : 0;
        // The test on the first two letters covers names such as TDNODE. TSLAYER begins with TS
        // and has to be named separately. The conditional applies to the whole chain of
        // alternatives, not to the last one alone.
        r.F2 = name == "TEXT" || name == "DATE" || name == "TSLAYER" || name.substr(0, 2) == "TD" ? 1 : 0;
        r.F3 = inList(name, {"TEXT", "DATE", "GSETMEMB", "BGRAV", "BNLOAD", "BNDISPL", "BNTEMP", "BNACCLO", "BNLOAX",
                             "BEUSLO", "BEUVLO", "BELLO2", "BELOAD1", "BEISTE"})
                   ? 1
                   : 0;
    }
    // Lets the lines below use the 1-based slot numbers of the name list; row(30) is d[29],
    // GBEAMG.
    auto row = [&](int slot) -> RecordKind& { return d[static_cast<std::size_t>(slot - 1)]; };
    row(1).description = "Superelement - identification";
    identify(row(1), 1, 0, {{"SUPE", 3, 2}}, {});
    row(2).description = "Superelement - text";
    row(5).description = "Superelement - hierarchy definition";
    // Two identifying fields (N1 = 1, N2 = 1) and three referring ones, so N3 becomes 3. The last
    // entry has no position of its own and carries -1.
    identify(row(5), 1, 1, {{"HIER", 2, 1}, {"SUPE", 3, 2}}, {{"HTRN", 6, 1}, {"HIER", 7, 1}, {"HIER", -1, 1}});
    row(28).description = "Section - name and desciption";
    identify(row(28), 1, 1, {{"SECT", 2, 1}, {"NAME", 5, 2}}, {});
    // These kinds share one layout, the section number in word 2, which is what makes them
    // eligible for the search by geometry number in ZEFSEC. They are matched by name, so this list
    // does not depend on slot numbers. TDSECT has a name field as well and is filled in separately
    // above.
    for (std::string_view s : {"GELTH", "GBEAMG", "GIORH", "GUSYI", "GCHAN", "GBOX", "GPIPE", "GBARM", "GTONP",
                               "GDOBO", "GLSEC", "GIORHR", "GCHANR", "GLSECR", "TSLAYER", "GSLAYER", "GSLPLATE",
                               "GSLSTIFF", "GSEPSPEC", "GECC"}) {
        for (RecordKind& r : d)
            if (r.name.trimmed() == s) identify(r, 1, 0, {{"SECT", 2, 1}}, {});
    }
    row(30).description = "Section - general beam";
    row(35).description = "Section - type Pipe";
    row(52).description = "Strucure Concept - Property list";
    identify(row(52), 1, 0, {{"ICON", 3, 1}}, {});
    row(54).description = "Strucure Concept - Property selctor";
    identify(row(54), 1, 0, {{"ISEL", 3, 1}}, {});
    row(58).description = "Strucure Concept - Hydrodynamic Property";
    identify(row(58), 1, 0, {{"IVAL", 3, 1}}, {});
    row(71).description = "Node - identification";
    identify(row(71), 1, 1, {{"NODE", 3, 1}, {"NODE", 2, 2}}, {});
    row(80).description = "Element - identification";
    identify(row(80), 1, 1, {{"ELEM", 3, 1}, {"ELEM", 2, 2}}, {{"NODE", -1, 1}});
    row(82).description = "Element - references";
    // The section reference of GELREF1 goes into the third list, not among the identifying fields.
    // sectionPosition looks at kind12 alone, so GELREF1 stays out of the section search although
    // its category is MODL.
    identify(row(82), 0, 1, {{"ELEM", 2, 1}},
             {{"MATE", 3, 2}, {"SECT", -1, 3}, {"TRAN", -1, 3}, {"ECCE", -1, 1}, {"FIXA", -1, 1}});
    row(92).description = "Load - node force";
    identify(row(92), 0, 2, {{"LOAD", 2, 1}, {"NODE", 6, 1}}, {});
    row(125).description = "Nodal displacements";
    identify(row(125), 0, 2, {{"IRES", 2, 1}, {"NODE", 3, 1}}, {{"CDVA", 4, 1}});
    row(178).description = "Superelement - end of file";
    return d;
}

// Must stay equal to the place of IEND in kKindNames. GETRKD compares against it to tell a caller
// stepping through the table that the last named kind is reached.
constexpr int kIendSlot = 178;

}  // namespace

// The table is built on the first call and stays in place until the program ends. sectionRows
// keeps pointers into it, so it must not become a value built anew for each call.
const std::array<RecordKind, kKindSlots>& RKDICT() {
    static const std::array<RecordKind, kKindSlots> table = buildDictionary();
    return table;
}

// Delivers a dictionary row by name (IMODE 0), the first row (1) or the one after the row last
// delivered (2). IERR is -1 for a negative mode, -4 for an unknown name, -3 for an unnamed slot
// and 1 together with the row of IEND. Where no row is delivered by modes 1 and 2, NAME becomes
// question marks and ROW is left alone.
void GETRKD(int IMODE, FixedText<8>& NAME, RecordKind& ROW, int& IERR) {
    IERR = 0;
    if (IMODE < 0) {
        IERR = -1;
        return;
    }
    const auto& d = RKDICT();
    int slot = 0;
    if (IMODE == 0) {
        // The loop stops as soon as slot is set, so the first match wins. Rows with blank names
        // are passed over, otherwise a blank NAME would match slot 53.
        for (int k = 1; k <= kKindSlots && slot == 0; ++k)
            if (!d[static_cast<std::size_t>(k - 1)].name.isBlank() && d[static_cast<std::size_t>(k - 1)].name == NAME)
                slot = k;
        if (slot == 0) {
            IERR = -4;
            return;
        }
    } else if (IMODE == 1) {
        slot = 1;
    } else if (IMODE == 2) {
        // The position is shared state that a lookup by name moves as well. A lookup of GPIPE
        // (slot 35) in the middle of a walk makes the next call in mode 2 go on at slot 36, and
        // ZEFSEC does such lookups itself.
        slot = RKDSTA.last + 1;
    }
    if (slot < 1 || slot > kKindSlots) {
        NAME = "????????";
        return;
    }
    // Stored before the blank test on purpose of progress: a walk that meets slot 53 gets -3, and
    // the next call in mode 2 still moves on to slot 54 instead of meeting 53 again.
    RKDSTA.last = slot;
    const RecordKind& r = d[static_cast<std::size_t>(slot - 1)];
    if (r.name.isBlank()) {
        NAME = "????????";
        IERR = -3;
        return;
    }
    ROW = r;
    NAME = r.name;
    // The row of IEND is handed over like the others; the 1 is a notice that the list ends here,
    // not a failure.
    if (slot == kIendSlot) IERR = 1;
}

// ---------------------------------------------------------------- search by field values

namespace {

// Walks group NAME in its sequential order (reset with order mode 0), handing each
// record read into BUF to take(status) until it answers true; 0 then, else the status
// that ended the walk (7303 at the end of the group, a negative one on a failure).
template <class Take>
int walkGroup(std::string_view NAME, int& NW, std::span<float> BUF, int MAXW, Take take) {
    int st = 0;
    // On a direct-access file this puts the cursor before the first record; an empty table already
    // answers with the end status here. On other file types GRST73 does nothing and returns 0, so
    // the walk then starts at the file's present place.
    GRST73(NAME, 0, st);
    if (st != 0) return st;
    for (;;) {
        // Name and limit are set afresh on each pass because GREC73 takes both by reference: a
        // sequential read overwrites the name with the one it found and can lower the limit to the
        // words it delivered.
        FixedText<8> name = groupName(NAME);
        int maxw = MAXW;
        GREC73(name, NW, BUF, maxw, st);
        // Other positive statuses do not end the walk. A record cut to MAXW words, for example,
        // still goes to take, which receives the status and can tell that it is incomplete.
        if (st < 0 || st == dg::kNoMoreRecords || st == dg::kPredefined || st == dg::kNotCompleted) return st;
        if (take(st)) return 0;
    }
}

}  // namespace

// Finds the first record of group NAME whose words at the positions IPOS round to the values IVAL.
// IPOS {2} with IVAL {17} stops at the first record whose second word is 17. The walk restarts the
// group, so its cursor is left at the record found and an earlier position is lost.
void FNDREC(std::string_view NAME, int& NW, std::span<const int> IPOS, std::span<const int> IVAL, int NVAL,
            std::span<float> BUF, int MAXW, int& IERR) {
    NW = 0;
    // The shortest of the three lengths counts, so neither list is read past its end. With no
    // condition left the first record read matches.
    const int n = std::min<int>({NVAL, static_cast<int>(IPOS.size()), static_cast<int>(IVAL.size())});
    IERR = walkGroup(NAME, NW, BUF, MAXW, [&](int) {
        for (int i = 0; i < n; ++i) {
            const int pos = IPOS[static_cast<std::size_t>(i)];
            // A position outside the record compares as 0. A condition asking for 0 is thus met by
            // a record too short to have the word, and likewise when MAXW cut the word off.
            const int v = pos >= 1 && pos <= NW ? roundField(BUF[static_cast<std::size_t>(pos - 1)]) : 0;
            if (v != IVAL[static_cast<std::size_t>(i)]) return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------- superelement list

namespace {

// Room for one record of the hierarchy. Children start at word 9, so 1000 words hold up to 992 of
// them; a longer record is cut, and field gives 0 for the children beyond.
constexpr int kHierarchyWords = 1000;

// The one hierarchy record that GESLST has in hand. The numbers are offsets as field takes them:
// offset 4 holds the mark for the list, offset 7 the number of children, and child k, counted from
// 1, sits at 7 + k. A negative count is taken as none.
struct HierarchyRecord {
    std::vector<float> buf = std::vector<float>(kHierarchyWords);
    int nw = 0;
    int children() const { return std::max(field(buf, nw, 7), 0); }
    int child(int k) const { return field(buf, nw, 7 + k); }
    bool listed() const { return field(buf, nw, 4) == 1; }
};

// Reads the record with reference ref over the previous one. GRES73 sets nw anew, and as field is
// bounded by nw the words left from a longer earlier record cannot be seen. A cut record counts as
// read.
int readHierarchy(int ref, HierarchyRecord& r) {
    int st = 0;
    const int iref[1] = {ref};
    GRES73("HIERARCH", r.nw, iref, 1, r.buf, kHierarchyWords, st);
    return st == dg::kLongRecord ? 0 : st;
}

}  // namespace

// Collects the superelements below IHA, itself included, whose record is marked for the list,
// parents before their children. If 1 has children 2 and 3, and 2 has child 4, the order is 1, 2,
// 4, 3. The walk keeps its own stack, and a superelement reached along two branches is listed
// twice, as no check for repeats is made.
void GESLST(int IHA, std::vector<int>& ISELST, int& NSEL, int& IERR) {
    IERR = 0;
    NSEL = 0;
    ISELST.clear();
    int nrec = 0, nref = 0, st = 0;
    std::array<int, 3> iref{};
    GNRC73("HIERARCH", nrec, iref, nref, st);
    // A failed count leaves the list empty with IERR still 0, so a caller has to look at NSEL as
    // well.
    if (st != 0) return;
    // With no more than one hierarchy record there is nothing to walk: the list becomes the single
    // number 1, whatever IHA is, and no record is read.
    if (nrec <= 1) {
        NSEL = nrec;
        ISELST.push_back(1);
        return;
    }
    // The stack is shared by the toolkit, so entries another routine left on it are dropped here.
    // They would otherwise be popped as parents and keep the IPEMPT test from ending the walk.
    IPRSET();
    HierarchyRecord rec;
    // Common way out for an unreadable record: it names the reference that failed, throws the
    // partial list away and passes the read status on in IERR.
    auto fail = [&](int ref, int status) {
        MSGPUT("ERROR RETURN FROM GESLST, IHA = $$$$$$$ ");
        MSGINT(ref);
        MSGUSE(2);
        ISELST.clear();
        NSEL = 0;
        IERR = status;
    };
    int current = IHA;
    if ((st = readHierarchy(current, rec)) != 0) return fail(current, st);
    if (rec.listed()) ISELST.push_back(current);
    int k = 0;  // child index last taken in the current record
    for (;;) {
        if (++k <= rec.children()) {
            // The child index goes on first and the record number second, so the pops below take
            // the number first. One level costs two entries, which limits the depth to half of
            // kStackSize.
            IPUSH(k);
            IPUSH(current);
            const int child = rec.child(k);
            // A zero child is skipped. The two entries just pushed are taken off again, and as the
            // parent's record is still in the buffer it need not be read again before the next
            // index.
            if (child == 0) {
                IPOP(current);
                IPOP(k);
                continue;
            }
            current = child;
            if ((st = readHierarchy(current, rec)) != 0) return fail(current, st);
            if (rec.listed()) ISELST.push_back(current);
            // Going down starts the child at index 0, so the increment at the head of the loop
            // takes its first child next.
            k = 0;
            continue;
        }
        // The present record has no further children; with nothing on the stack it is the root,
        // and the walk is complete.
        if (IPEMPT()) break;
        IPOP(current);
        IPOP(k);
        // Reading the child overwrote the buffer, so the parent has to be fetched again before its
        // next child can be looked up. k was restored by the pop and goes on where it stopped.
        if ((st = readHierarchy(current, rec)) != 0) return fail(current, st);
    }
    NSEL = static_cast<int>(ISELST.size());
}

// ---------------------------------------------------------------- element reference options

namespace {

constexpr int kElementReferenceWords = 420;
// The order is part of the record layout: option n is read at offset n + 1, so MATNO is offset 2
// and TRANSNO offset 12. The last four, GEONO to TRANSNO, may hold a list with a value for each
// node, and these lists follow one another in this same order.
const std::array<FixedText<8>, 11> kOptions = {FixedText<8>("MATNO"),   FixedText<8>("ADDNO"),  FixedText<8>("INTNO"),
                                               FixedText<8>("MINTNO"),  FixedText<8>("STRANO"), FixedText<8>("STRENO"),
                                               FixedText<8>("STREPONO"), FixedText<8>("GEONO"), FixedText<8>("FIXNO"),
                                               FixedText<8>("ECCNO"),   FixedText<8>("TRANSNO")};

}  // namespace

// Gives one reference of an element. A nonzero IELNO reads the element's record and keeps it in
// ZEFSTA; 0 asks for another option of the element read before. IERR is -1 for an unreadable
// record, -2 for an unknown option, -3 for 0 with nothing kept, -4 or -5 when the number of nodes
// cannot be found, -6 for MXVAL below 1, and 1 when MXVAL cut the list.
void ZEFGF1(std::string_view OPTION, int IELNO, int MXVAL, int& NVAL, std::span<int> IVAL, int& IERR) {
    IERR = 0;
    NVAL = 0;
    ElementReferenceState& s = ZEFSTA;
    if (IELNO != 0) {
        s.record.assign(kElementReferenceWords, 0.0f);
        s.element = 0;
        // -1 means the number of nodes is not known yet. It is looked up when a list by node is
        // first asked for and then kept for further options of the same element.
        s.nodes = -1;
        int st = 0;
        const int iref[1] = {IELNO};
        GRES73("GELREF1", s.NW, iref, 1, s.record, kElementReferenceWords, st);
        if (st != 0 && st != dg::kLongRecord) {
            // An empty record is the sign that nothing is kept. After a failed read a call with
            // IELNO = 0 therefore ends with -3 instead of answering from half-filled words.
            s.record.clear();
            IERR = -1;
            return;
        }
        s.element = IELNO;
    } else if (s.record.empty()) {
        MSGPUT("ZEFGF1 called with IELNO = 0, but no data has");
        MSGPUT("been read. Call ZEFGF1 with a positive element");
        MSGPUT("number first.");
        MSGUSE(5);
        IERR = -3;
        return;
    }
    const int option = KEYMAT(OPTION, std::span<const FixedText<8>>(kOptions), 11);
    if (option <= 0) {
        MSGPUT("ZEFGF1 called with illegal OPTION:");
        MSGAPP(1, OPTION);
        MSGUSE(5);
        IERR = -2;
        return;
    }
    if (MXVAL < 1) {
        MSGPUT("ZEFGF1 called with illegal value of MXVAL: $$$$$$$");
        MSGINT(MXVAL);
        MSGAPP(0, ". The value must be positive.");
        MSGUSE(5);
        IERR = -6;
        return;
    }
    // Values beyond the size of IVAL are dropped without a message, while NVAL still follows
    // MXVAL. The two should agree in the caller.
    auto put = [&](int k, int v) {
        if (static_cast<std::size_t>(k - 1) < IVAL.size()) IVAL[static_cast<std::size_t>(k - 1)] = v;
    };
    // GEONO is option 8, so its word is offset 9, the tenth word of the record.
    const int v = field(s.record, s.NW, option + 1);
    // The first seven options are single values and are passed on even when 0 or negative. For the
    // other four a positive word is one reference valid for the whole element.
    if (option <= 7 || v > 0) {
        NVAL = 1;
        put(1, v);
        return;
    }
    // Zero means the element has no such reference: NVAL stays 0 and IERR too.
    if (v == 0) return;
    if (s.nodes < 0) {
        std::array<float, 1> word{};
        int nw = 0, maxw = 1, st = 0;
        const int iref[1] = {s.element};
        // A negative word says that the references are given node by node, so the number of nodes
        // is needed. One word is read at position 4 of GELMNT1 and ELNODS turns it into that
        // number. The record normally has more words, hence the long-record status is accepted.
        GREM73("GELMNT1", nw, iref, 1, 4, word, maxw, st);
        if ((st != 0 && st != dg::kLongRecord) || nw < 1) {
            IERR = -4;
            return;
        }
        int nodes = 0, est = 0;
        ELNODS(roundField(word[0]), nodes, est);
        if (est != 0 || nodes < 0) {
            IERR = -5;
            return;
        }
        s.nodes = nodes;
    }
    // The lists start at offset 13, right after the last option word, and an option has one there
    // only if its word is negative. With 2 nodes and both GEONO and FIXNO negative, GEONO has
    // offsets 13 and 14 and the list of FIXNO starts at 15.
    int start = 13;
    for (int earlier = 8; earlier < option; ++earlier)
        if (field(s.record, s.NW, earlier + 1) < 0) start += s.nodes;
    // With 8 nodes and MXVAL = 3 the first three values are given and IERR is 1.
    NVAL = std::min(MXVAL, s.nodes);
    if (NVAL < s.nodes) IERR = 1;
    for (int k = 1; k <= NVAL; ++k) put(k, field(s.record, s.NW, start + k - 1));
}

// ---------------------------------------------------------------- section record

namespace {

// Buffer position of the first identifying field of target kind SECT; 0 when none.
int sectionPosition(const RecordKind& r) {
    // Limits the search to model kinds. The result is a position as FNDREC wants it, counted from
    // 1.
    if (r.category.view() != "MODL") return 0;
    for (int k = 0; k < r.N1 + r.N2 && k < 3; ++k)
        if (r.kind12[static_cast<std::size_t>(k)].view() == "SECT") return r.ipos12[static_cast<std::size_t>(k)];
    return 0;
}

// The rows a search of every section kind visits, in order: the dictionary's kinds
// before IEND that have a section field, TDSECT passed over and GBEAMG last.
struct SectionRows {
    // The pointers go into the table of RKDICT, which stays in place as long as the program runs.
    std::vector<const RecordKind*> rows;
    int widest = 0;  // the largest section field position
};
const SectionRows& sectionRows() {
    // Worked out once, as the dictionary does not change. ZEFSEC and sectionTable share this one
    // list, which keeps the direct search and the table in the same order.
    static const SectionRows rows = [] {
        SectionRows x;
        const RecordKind* beam = nullptr;
        for (const RecordKind& r : RKDICT()) {
            const std::string_view n = r.name.trimmed();
            if (n == "IEND") break;
            const int pos = sectionPosition(r);
            if (n == "TDSECT" || pos == 0) continue;
            x.widest = std::max(x.widest, pos);
            // GBEAMG is held back and appended after the loop. A number that has both a GPIPE and
            // a GBEAMG record is thus answered with GPIPE, the more specific one.
            if (n == "GBEAMG") beam = &r;
            else x.rows.push_back(&r);
        }
        if (beam != nullptr) x.rows.push_back(beam);
        return x;
    }();
    return rows;
}

// Searches one row's group; 1 found, 0 not found, -1 the search failed.
int searchRow(const RecordKind& r, int IGEONO, FixedText<8>& RECNAM, int& NW, std::span<float> BUF, int MAXW) {
    const int pos = sectionPosition(r);
    // A kind without a section field, possible when ZEFSEC is called with a group name, counts as
    // not found and its group is not read.
    if (pos == 0) return 0;
    const int ipos[1] = {pos}, ival[1] = {IGEONO};
    int st = 0;
    FNDREC(r.name.view(), NW, ipos, ival, 1, BUF, MAXW, st);
    if (st == 0) {
        RECNAM = r.name;
        return 1;
    }
    // FNDREC leaves the length of the last record it looked at; it is cleared so that NW = 0 keeps
    // meaning nothing found. A negative status is told apart from the end of the group because it
    // ends the search over the other kinds.
    NW = 0;
    return st < 0 ? -1 : 0;
}

// What the search of every section kind finds, for each geometry number of the loaded
// model: one walk over the section groups in the order of the search, the first
// record of a number kept (at most kSectionWords of its words).  A failed walk ends
// the table as it ends the search: numbers not met before it are not found.
constexpr int kSectionWords = 1000;
// The kept records lie end to end in words, and an entry finds its own by offset and nw. An offset
// stays right when words grows and moves, which a pointer would not.
struct SectionTable {
    struct Entry {
        FixedText<8> name;
        std::size_t offset = 0;
        int nw = 0;
        bool cut = false;  // the record is longer than the words kept
    };
    bool built = false;
    long long generation = 0;  // DGSTATE.generation of the groups it was built from
    std::unordered_map<int, Entry> entry;
    std::vector<float> words;
};
OSK_BLOCK(SectionTable, ZEFTAB);

const SectionTable& sectionTable() {
    SectionTable& t = ZEFTAB;
    // The table is used as long as the generation it was built from is the present one. Code that
    // changes the data groups has to change that number, or old sections are answered.
    if (t.built && t.generation == DGSTATE.generation) return t;
    t = SectionTable{};
    std::vector<float> buf(kSectionWords);
    for (const RecordKind* r : sectionRows().rows) {
        const int pos = sectionPosition(*r);
        int nw = 0;
        const int st = walkGroup(r->name.view(), nw, buf, kSectionWords, [&](int status) {
            // A record whose section word is 0 is left out, which matches ZEFSEC: it returns at
            // once for geometry number 0.
            const int number = pos >= 1 && pos <= nw ? roundField(buf[static_cast<std::size_t>(pos - 1)]) : 0;
            if (number != 0 && !t.entry.contains(number)) {
                // The offset is the size of words before this record is appended, so the entry
                // must be made ahead of the insert. The contains test keeps the first record of a
                // number, as a search from the front would.
                t.entry.emplace(number, SectionTable::Entry{r->name, t.words.size(), nw, status == dg::kLongRecord});
                t.words.insert(t.words.end(), buf.begin(), buf.begin() + nw);
            }
            // False makes walkGroup go on to the end of the group, since here each record is
            // wanted and not a single match.
            return false;
        });
        // A negative status is a failure and ends the table; the end of a group leads on to the
        // next kind. The table is still marked as built, so the failed walk is not tried again
        // until the generation changes.
        if (st < 0) break;
    }
    t.built = true;
    t.generation = DGSTATE.generation;  // the walks themselves change nothing
    return t;
}

}  // namespace

// Finds the section record with geometry number IGEONO, either among the section kinds (OPTION
// "SECTION") or in the one group OPTION names. There is no error argument: a blank RECNAM with NW
// = 0 means nothing was delivered, be it a number not found, an unknown OPTION or a failed read.
void ZEFSEC(std::string_view OPTION, int IGEONO, FixedText<8>& RECNAM, int& NW, std::span<float> BUF, int MAXW) {
    NW = 0;
    RECNAM = "";
    if (IGEONO == 0) return;
    if (trimRight(OPTION) != "SECTION") {
        FixedText<8> name = groupName(OPTION);
        RecordKind row;
        int ierr = 0;
        GETRKD(0, name, row, ierr);
        if (ierr < 0) {
            MSGPUT("ZEFSEC called with illegal value of OPTION:");
            MSGAPP(1, OPTION);
            MSGUSE(5);
            return;
        }
        searchRow(row, IGEONO, RECNAM, NW, BUF, MAXW);
        return;
    }
    // A database input file answers from the table, unless the caller's room is too
    // small to show a section field or the record is longer than the table keeps.
    const DataGroupState& s = DGSTATE;
    // The room is the smaller of MAXW and the span, so a copy from the table cannot run past BUF.
    // The section fields of the dictionary are at position 2; with cap = 1 FNDREC would see the
    // field as 0, an answer the table could not repeat.
    const int cap = std::min<int>(MAXW, static_cast<int>(BUF.size()));
    if (s.IFCUR > 0 && dgSlot(s.IFCUR).type.trimmed() == "KELDOR" && cap >= sectionRows().widest) {
        const SectionTable& t = sectionTable();
        const auto it = t.entry.find(IGEONO);
        // The table covers the same kinds in the same order, so a number missing from it is not
        // searched for in the file.
        if (it == t.entry.end()) return;
        const SectionTable::Entry& e = it->second;
        // A cut entry will do as long as the caller has no more room than the words kept. For a
        // record of 1500 words, cap = 800 is answered with 800 words from the table, while cap =
        // 1200 goes on to the search below.
        if (!e.cut || cap <= e.nw) {
            NW = std::min(cap, e.nw);
            std::copy_n(t.words.begin() + static_cast<std::ptrdiff_t>(e.offset), NW, BUF.begin());
            RECNAM = e.name;
            return;
        }
    }
    // Both 1 (found) and -1 (failed) end the search. On a failure searchRow has already set NW
    // back to 0.
    for (const RecordKind* r : sectionRows().rows)
        if (searchRow(*r, IGEONO, RECNAM, NW, BUF, MAXW) != 0) return;
}

// ---------------------------------------------------------------- concept properties

namespace {

// Room for each of the three records GETCAT reads. A selector or property record that does not fit
// comes back with a nonzero status and is treated as a failed read.
constexpr int kConceptWords = 200;

int propertyCode(std::string_view name) {
    static constexpr std::string_view names[] = {"SPROSECT", "SPROMATR", "SPROSEGM", "SPROHYDR",
                                                 "SPROCODE", "SPROORIE", "SPROECCE", "SPROPILE"};
    // The code is the place in the list plus 2, so SPROSECT is 2 and SPROPILE 9. The order of the
    // names must therefore match the codes stored in SPROSELE. An unlisted name gives -1.
    for (int k = 0; k < 8; ++k)
        if (trimRight(name) == names[k]) return k + 2;
    return -1;
}

void vorivavError() {
    MSGPUT("GETCAT: Error from VORIVAV:");
    MSGUSE(1);
}

}  // namespace

// Follows three steps: the property list of concept IREF in SCONPLIS, the selectors it names in
// SPROSELE, and for selector entries with the code of NAME the property record itself. The data of
// the records found are put one after another into RARR. On an error NDATA and RARR keep what was
// collected before it.
void GETCAT(int IREF, std::string_view NAME, std::span<float> RARR, int NRARR, int& NDATA, int& IERR) {
    IERR = 0;
    NDATA = 0;
    const int code = propertyCode(NAME);
    std::vector<float> list(kConceptWords), sel(kConceptWords), prop(kConceptWords);
    int nw = 0, st = 0;
    const int ref[1] = {IREF};
    GRES73("SCONPLIS", nw, ref, 1, list, kConceptWords, st);
    // Statuses from kOutsideTable upwards mean that the concept has no property list here; that is
    // no error, and the caller gets NDATA = 0 with IERR = 0.
    if (st >= dg::kOutsideTable) return;
    if (st != 0) {
        vorivavError();
        IERR = -1;
        return;
    }
    // The list holds its number of pairs at offset 2 and the pairs from offset 3. Pair p = 1 has
    // its kind at offset 5 and its reference at offset 6.
    const int pairs = field(list, nw, 2);
    for (int p = 0; p < pairs; ++p) {
        const int kind = field(list, nw, 3 + 2 * p), selector = field(list, nw, 4 + 2 * p);
        // Kind 1 is a selector. Another kind ends the whole call, even if later pairs would be
        // selectors.
        if (kind != 1) {
            MSGPUT("Only selectors are treated in SCONPLIS");
            MSGUSE(1);
            IERR = -1;
            return;
        }
        int snw = 0;
        const int sref[1] = {selector};
        GRES73("SPROSELE", snw, sref, 1, sel, kConceptWords, st);
        if (st != 0) {
            vorivavError();
            IERR = -1;
            return;
        }
        // A selector has the layout of the list above: a count at offset 2, then pairs of property
        // code and property number.
        const int entries = field(sel, snw, 2);
        for (int e = 0; e < entries; ++e) {
            if (field(sel, snw, 3 + 2 * e) != code) continue;
            int pnw = 0;
            const int pref[1] = {field(sel, snw, 4 + 2 * e)};
            GRES73(NAME, pnw, pref, 1, prop, kConceptWords, st);
            // A property record that cannot be read is reported, not taken as data.
            if (st != 0) {
                vorivavError();
                IERR = -1;
                return;
            }
            // The first three words of a property record are not copied; the data start at word 4.
            // A record of 6 words adds three values.
            for (int w = 4; w <= pnw; ++w) {
                if (NDATA >= NRARR || NDATA >= static_cast<int>(RARR.size())) {
                    MSGPUT("GETCAT: Error from VORIVAV:");
                    MSGPUT("NDATA NOW GREATER THAN NRARR !");
                    MSGUSE(1);
                    // One more than NRARR tells the caller that its room ran out. NDATA is then
                    // not the number of values stored, so it must not be used as the end of a loop
                    // over RARR.
                    NDATA = NRARR + 1;
                    IERR = -1;
                    return;
                }
                RARR[static_cast<std::size_t>(NDATA++)] = prop[static_cast<std::size_t>(w - 1)];
            }
        }
    }
}

}  // namespace osk
