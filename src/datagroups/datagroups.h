// The data-group layer: the predefined data-group types, the file table and the
// directory of loaded pointer tables, the toolkit start-up with its work-array
// registry, pointer tables on the database file and the putting of records on a
// database, formatted or unformatted output file.
//
// A record travels in a buffer of single-precision words: BUF(1) is its word count,
// field k is BUF(k + 1); packed texts inside a record keep their bits in the words.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/textconv.h"
#include "platform/common.h"
#include "platform/fixedtext.h"

namespace osk {

// ---------------------------------------------------------------- status codes

namespace dg {
inline constexpr int kEndOfData = 7301;
inline constexpr int kEndOfSuper = 7302;
inline constexpr int kNoMoreRecords = 7303;
inline constexpr int kLongRecord = 7304;
inline constexpr int kOutsideTable = 7305;
inline constexpr int kNoRecord = 7306;
inline constexpr int kEstablished = 7307;
inline constexpr int kPredefined = 7309;
inline constexpr int kSameSize = 7310;
inline constexpr int kNotCompleted = 7321;
inline constexpr int kUnknownGroup = 7331;
inline constexpr int kBeyondRecord = 7332;
inline constexpr int kReduceIgnored = 7333;
inline constexpr int kNotResults = 7341;
inline constexpr int kChainFollows = 7351;
inline constexpr int kChainLast = 7352;
inline constexpr int kFormat24 = 7354;
inline constexpr int kNoFileSlot = 7399;

inline constexpr int kHeaderEmpty = 7337;
inline constexpr int kSuperExists = 7342;
inline constexpr int kSuperNotFound = 7345;

inline constexpr int kEndOfFile = -7301;
inline constexpr int kTooLong = -7304;
inline constexpr int kWrongFileType = -7308;
inline constexpr int kNoScratch = -7311;
inline constexpr int kCreateFailed = -7312;
inline constexpr int kTableAlloc = -7313;
inline constexpr int kTableWrite = -7314;
inline constexpr int kRecordWrite = -7315;
inline constexpr int kFormattedWrite = -7316;
inline constexpr int kUnformattedWrite = -7317;
inline constexpr int kRecordAlloc = -7318;
inline constexpr int kProtected = -7319;
inline constexpr int kReleaseFailed = -7322;
inline constexpr int kTableRead = -7324;
inline constexpr int kFormattedRead = -7326;
inline constexpr int kBinaryRead = -7327;
inline constexpr int kResultsRead = -7325;
inline constexpr int kTooManyTables = -7334;
inline constexpr int kMaxReference = -7335;
inline constexpr int kBadReference = -7336;
inline constexpr int kCorruptTable = -7337;
// A reference value beyond the records that the file being loaded can hold.
inline constexpr int kReferenceBeyond = -7338;
inline constexpr int kBadGroupType = -7339;
inline constexpr int kKeyTableUpdate = -7344;
inline constexpr int kSuperMissing = -7346;
inline constexpr int kClassFive = -7353;
inline constexpr int kEmptyRecord = -7356;
inline constexpr int kHeaderError = -7399;

inline constexpr int kFileSlots = 10;
inline constexpr int kDirEntries = 200;
inline constexpr int kDirWords = 18;
inline constexpr int kTypeSlots = 200;
inline constexpr int kRegistrySlots = 99;
inline constexpr int kMaxProduct = 2147300000;
// The largest integer that a single-precision field holds exactly: no reference value
// read from a record can be larger and still name one record.
inline constexpr int kExactReference = 16777216;
}  // namespace dg

// Words of a directory entry (1-based, as offsets from IND).
enum DirWord : int {
    IATAB = 1, IPTAB, NWTAB, NWALL, IDSEQ, IFTAB, NRTAB, IPSEQ, MODSEQ, IPHED, IPSLOT, ISEL,
    NWTAB2, NWTAB3, NWALL2, NWALL3, IDSEQ2, IDSEQ3
};

// ---------------------------------------------------------------- predefined types

struct DataGroupType {
    FixedText<8> name;
    int code = 0;
};
// The 200 slots of the predefined table (140 named, the rest blank with code 0).
const std::array<DataGroupType, dg::kTypeSlots>& DGTYPE();
// Code of a predefined name, or -1 when the name is not in the table (a blank name
// matches an unused slot: 0).
int predefinedCode(std::string_view name);

// ---------------------------------------------------------------- file table, directory

struct DgFileSlot {
    int number = 0;          // unit or MD-file number; 0 = free
    FixedText<11> type;      // "FORMATTED", "UNFORMATTED", "KELDOR"; blank = free
    FixedText<8> aheadName;  // look-ahead line of a sequential file
    std::array<float, 4> ahead{};
    int width = 0;    // value width of a sequential file: 0 or 16 standard, 24 wide
    int recsize = 0;  // binary record size (IRECSIZE)
    int isel = -1;    // superelement whose directory is loaded
    int ptabHeader = 0;
    FixedText<8> lastName;  // name of the last record written
    // A formatted look-ahead line keeps its text: its values are read once its role
    // is known (a first line in the file's width).
    std::string aheadText;
    bool aheadRaw = false;
    int tdChars = 0;  // characters a line of a TD record cut short
};

struct DataGroupState {
    std::array<DgFileSlot, dg::kFileSlots + 1> DGFILE{};  // slots 1..10
    bool started = false;  // the table was cleared by the first DFIL73
    int IFCUR = 0;
    int IFOUT = 0;
    int IPRLEV = 0;
    std::array<FixedText<8>, dg::kDirEntries + 1> dirName{};        // entries 1..200
    std::array<int, dg::kDirEntries * dg::kDirWords + 1> DGDIR{};  // flat, 1-based
    int NPTAB = 0;
    int cacheRead = 0;   // entry of the last FDGR73 hit
    int cacheWrite = 0;  // entry of the last CDGN73 hit
    int MODDEF = 0;
    int keyVersion = 1;  // version of the first database file's key table
    int sharedArray = 0;                // CD-array of class-1 two-reference tables; 0 = not fixed
    std::array<int, 5> pool{};          // scratch pool: number, negated while in use
    std::array<int, 5> poolOwner{};     // IND of the owning entry
    int poolSize = 0;
    int splitOption = 0;
    // Text-record counters of a record cut short when no input file is current.
    float spareLine = 0.0f, spareTotal = 0.0f;
    // Names of the text groups with references, collected for the swap of packed texts.
    bool tdCollected = false;
    // Moves whenever the files, the loaded directories or the groups written may have
    // changed; what is derived from the loaded records is rebuilt when it has moved.
    long long generation = 0;
    // While a sequential file is loaded: the number of records it can hold (0 = none
    // loaded).  No pointer table grows beyond it.
    int referenceCeiling = 0;
    // The group and the reference value of the last put refused for exceeding it.
    FixedText<8> refusedGroup;
    long long refusedReference = 0;
};
OSK_BLOCK(DataGroupState, DGSTATE);

// Word w of the directory entry whose word 1 has the index IND.
inline int& dgWord(int IND, int w) { return DGSTATE.DGDIR[static_cast<std::size_t>(IND + w - 1)]; }
// Entry number of an index.
inline int dgEntry(int IND) { return (IND - 1) / dg::kDirWords + 1; }
inline DgFileSlot& dgSlot(int k) { return DGSTATE.DGFILE[static_cast<std::size_t>(k)]; }

void DFIL73(int& NIN, std::string_view TYPIN, int& NOUT, std::string_view TYPOUT, int IPRINT, int& IERR);
void FDGR73(std::string_view NAME, int& IND, int& NREF, int& IREC, int& IERR);
void CDGN73(std::string_view NAME, int& IND, int& NREF, int& IREC, int& IERR);
bool SPLT73(std::string_view OP, std::string_view OPT, int& MODE);

// ---------------------------------------------------------------- toolkit start-up

struct RegistrySlot {
    int state = -2;  // -2 not opened, 0 free, 1 in use, 2 reserved
    FixedText<6> kind;
    FixedText<50> name;
};
struct WorkArrayRegistry {
    std::array<RegistrySlot, dg::kRegistrySlots + 1> slot{};  // 1..99
    int lastFound = 0;
};
OSK_BLOCK(WorkArrayRegistry, SCRREG);

void ZEFTOL(int IUNIT, int IPRT, int& NCDA, std::span<const int> IUCD, int NMDF, std::span<const int> IUMD,
            int& IERR);
void SCRNEW(std::string_view KIND, std::string_view NAME, int& ISLOT, int& IERR);
void SCRFND(std::string_view KIND, FixedText<50>& NAME, int& ISLOT, int& IERR);
void SCRREL(int ISLOT, int& IERR);
void TKTVER(TextOut NAME, TextOut TITLE, TextOut VERSION, TextOut TEXT4, TextOut TEXT5, TextOut DATE);
// On a byte-swapped file puts every packed text of the record BUF(1..NW) right.
void TXCK73(std::string_view NAME, int IFILE, std::span<float> BUF, int NW);

// ---------------------------------------------------------------- pointer tables

void PTAB73(std::string_view IDGR, std::span<const int> ITAB, int NTAB, int& IERR);
void PTCL73(std::string_view IDGR, int& IERR);
void PHED73(std::string_view IDGR, int IND, int NREF, int& IERR);
void CHNK73(std::string_view IDGR, int ISTRM, int NREF, int IFILE, int& IPOS, int NW, int& IERR);

// Header form of a table: 5 compatible, 7 or 9 expanded (two or three references).
int headerForm(int NREF, int NWALL, int NWALL2, int NWALL3);

// Chunk cache of the record-stream allocator.
struct ChunkCache {
    int file = 0;  // 0 = no cache
    int chunk = 0;
    int nchunk = 0;
    std::array<int, 51> next{};
    std::array<int, 51> remaining{};
};
OSK_BLOCK(ChunkCache, DGCHNK);

// ---------------------------------------------------------------- putting records

void PRES73(std::string_view IDGR, int NW, std::span<float> BUF, int& NWPUT, int& IERR);
void PREM73(std::string_view IDGR, int NW, std::span<const int> IREF, int NIREF, int IFIRST, std::span<float> BUF,
            int& NWPUT, int& IERR);

// ---------------------------------------------------------------- reading records

void GRST73(std::string_view NAME, int MODE, int& IERR);
// Sequential file: NAME out; direct-access file: NAME in.
void GREC73(FixedText<8>& NAME, int& NW, std::span<float> BUF, int& MAXW, int& IERR);
void GREM73(std::string_view NAME, int& NW, std::span<const int> IREF, int NREF, int IPOS, std::span<float> BUF,
            int& MAXW, int& IERR);
// The loader's twins.
void GREC73_R(FixedText<8>& NAME, int& NW, std::span<float> BUF, int& MAXW, int& IERR);
void GREM73_R(std::string_view NAME, int& NW, std::span<const int> IREF, int NREF, int IPOS, std::span<float> BUF,
              int& MAXW, int& IERR);
void GNRC73(std::string_view NAME, int& NREC, std::span<int> IREF, int& NREF, int& IERR);
void GRES73(std::string_view NAME, int& NW, std::span<const int> IREF, int NREF, std::span<float> BUF, int MAXW,
            int& IERR);

// ---------------------------------------------------------------- superelement directories

void PSEL73(int ISUP, int& IERR);
void CSEL73(int& ISUP, int& IERR);
void RSEL73(int& IERR);

// ---------------------------------------------------------------- loading

void MRES73(int IOPT, int& IERR);

// ---------------------------------------------------------------- shared helpers

// Nearest integer of a field value (half away from zero); 0 for a value that is not
// a finite number within the integer range.
int roundField(float v);
// The 8-character, blank-padded form of a name.
FixedText<8> groupName(std::string_view name);
// Field that holds reference k (1..3) of a group of NREF references and class IREC.
int referenceField(int NREF, int IREC, int k);

}  // namespace osk

// ---------------------------------------------------------------- model queries of the toolkit

namespace osk {

// Integer stack of the hierarchy walk: 200 integers.
inline constexpr int kStackSize = 200;
struct ToolkitStack {
    std::array<int, kStackSize + 1> value{};  // 1..200
    int pointer = 0;                          // 0 = empty
};
OSK_BLOCK(ToolkitStack, TKSTCK);

void IPRSET();
// A full stack or a corrupt pointer stops the run.
void IPUSH(int IVAL);
// An empty stack or a corrupt pointer stops the run.
void IPOP(int& IVAL);
bool IPEMPT();

// One row of the record-kind dictionary.
struct RecordKind {
    FixedText<8> name;
    FixedText<4> category;
    FixedText<50> description;
    int F1 = 0, F2 = 0, F3 = 0;
    int N1 = 0, N2 = 0, N3 = 0;
    std::array<FixedText<4>, 3> kind12{};
    std::array<int, 3> ipos12{}, icod12{};
    std::array<FixedText<4>, 5> kind3{};
    std::array<int, 5> ipos3{}, icod3{};
};
inline constexpr int kKindSlots = 180;
// The 180 slots of the dictionary (slot k at index k - 1).
const std::array<RecordKind, kKindSlots>& RKDICT();

struct KindDictionaryState {
    int last = 0;  // slot read last; 0 = none
};
OSK_BLOCK(KindDictionaryState, RKDSTA);

// IMODE 0: the row of NAME; 1: the first row; 2: the row after the one read last.
// NAME and ROW are filled as the dictionary says; IERR 0, 1 (IEND), -1, -3, -4.
void GETRKD(int IMODE, FixedText<8>& NAME, RecordKind& ROW, int& IERR);

// The first record of group NAME, in its sequential order, whose words
// round(BUF(IPOS(i))) equal IVAL(i) for i = 1..NVAL.
void FNDREC(std::string_view NAME, int& NW, std::span<const int> IPOS, std::span<const int> IVAL, int NVAL,
            std::span<float> BUF, int MAXW, int& IERR);

// The superelements reached from hierarchy reference IHA that are marked as listed.
void GESLST(int IHA, std::vector<int>& ISELST, int& NSEL, int& IERR);

// The values of an element's reference option (MATNO ... TRANSNO).
void ZEFGF1(std::string_view OPTION, int IELNO, int MXVAL, int& NVAL, std::span<int> IVAL, int& IERR);
struct ElementReferenceState {
    std::vector<float> record;  // last GELREF1 record (empty: none read)
    int NW = 0;
    int element = 0;
    int nodes = -1;  // node count of the element, -1 not known yet
};
OSK_BLOCK(ElementReferenceState, ZEFSTA);

// The section record of a geometry number: OPTION "SECTION" searches every section
// kind, any other OPTION is the one group searched.  NW 0 and a blank name when none.
// On a database input file the search of every kind answers from a table of the
// loaded sections, built on first use and again after the groups have changed.
void ZEFSEC(std::string_view OPTION, int IGEONO, FixedText<8>& RECNAM, int& NW, std::span<float> BUF, int MAXW);

// The data of the property records of kind NAME reached from concept IREF.
void GETCAT(int IREF, std::string_view NAME, std::span<float> RARR, int NRARR, int& NDATA, int& IERR);

}  // namespace osk
