// Unit-numbered record files: formatted and unformatted sequential records,
// direct access, internal reads and writes on texts, a byte-stream writer and a
// descriptor-level file.  Every operation returns an I/O status (0 success,
// -1 end of file, positive numbers as listed below); nothing here stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace rf {

// I/O status values.
enum Status : int {
    kOk = 0,
    kEndOfFile = -1,
    kAlreadyConnected = 21,
    kRecordTooLong = 22,
    kBackspaceError = 23,
    kRecordNumberLow = 25,
    kNotConnected = 26,
    kTooManyRecords = 27,
    kCloseError = 28,
    kFileNotFound = 29,
    kOpenFailure = 30,
    kMixedAccess = 31,
    kInvalidUnit = 32,
    kEndfileError = 33,
    kNoSuchRecord = 36,
    kWriteError = 38,
    kReadError = 39,
    kOutOfMemory = 41,
    kBadFileName = 43,
    kReadOnly = 47,
    kWrongOrganization = 51,
    kNoDataDescriptor = 60,
    kTypeMismatch = 61,
    kFormatSyntax = 62,
    kInputConversion = 64,
    kRecordOverflow = 66,
    kTooMuchData = 67,
    kPermissionDenied = 600,
    kFileExists = 601,
    kTooManyFiles = 603,
    kDamagedFraming = 605,
    kNoSpace = 608,
    kRealOutOfRange = 981,
};

// ---------------------------------------------------------------- items

// A logical item: -1 true, 0 false on files; tested on the lowest bit.
struct Logical {
    int value = 0;
};

// One item of an output list.  Arrays are written element by element.
class Out {
public:
    enum class Kind : std::uint8_t { Int, Double, Float, Text, Logical, IntArray, DoubleArray, FloatArray, TextArray };
    Out(int v) : kind_(Kind::Int), i_(v) {}                     // NOLINT
    Out(long v) : kind_(Kind::Int), i_(static_cast<int>(v)) {}  // NOLINT
    Out(double v) : kind_(Kind::Double), d_(v) {}               // NOLINT
    Out(float v) : kind_(Kind::Float), f_(v) {}                 // NOLINT
    Out(Logical v) : kind_(Kind::Logical), i_(v.value) {}       // NOLINT
    Out(std::string_view v) : kind_(Kind::Text), p_(v.data()), n_(v.size()) {}  // NOLINT
    Out(const char* v) : Out(std::string_view(v)) {}                            // NOLINT
    Out(const std::string& v) : Out(std::string_view(v)) {}                     // NOLINT
    template <std::size_t N>
    Out(const osk::FixedText<N>& v) : Out(v.view()) {}  // NOLINT
    Out(std::span<const int> v) : kind_(Kind::IntArray), p_(v.data()), n_(v.size()) {}        // NOLINT
    Out(std::span<const double> v) : kind_(Kind::DoubleArray), p_(v.data()), n_(v.size()) {}  // NOLINT
    Out(std::span<const float> v) : kind_(Kind::FloatArray), p_(v.data()), n_(v.size()) {}    // NOLINT
    // An array of n texts of len characters each, stored one after another.
    static Out texts(const char* first, std::size_t n, std::size_t len) {
        Out o(std::string_view(first, len));
        o.kind_ = Kind::TextArray;
        o.n_ = n;
        o.len_ = len;
        return o;
    }

    Kind kind() const { return kind_; }
    int intValue() const { return i_; }
    double doubleValue() const { return d_; }
    float floatValue() const { return f_; }
    std::string_view text() const { return {static_cast<const char*>(p_), n_}; }
    const void* data() const { return p_; }
    std::size_t count() const { return n_; }        // elements of an array item
    std::size_t textLength() const { return len_; }  // characters per text of a TextArray

private:
    Kind kind_;
    int i_ = 0;
    double d_ = 0.0;
    float f_ = 0.0f;
    const void* p_ = nullptr;
    std::size_t n_ = 0;
    std::size_t len_ = 0;
};

// One item of an input list: where the value read is stored.
class In {
public:
    enum class Kind : std::uint8_t { Int, Double, Float, Text, Logical, IntArray, DoubleArray, FloatArray, TextArray };
    In(int& v) : kind_(Kind::Int), p_(&v), n_(1) {}          // NOLINT
    In(double& v) : kind_(Kind::Double), p_(&v), n_(1) {}    // NOLINT
    In(float& v) : kind_(Kind::Float), p_(&v), n_(1) {}      // NOLINT
    In(Logical& v) : kind_(Kind::Logical), p_(&v.value), n_(1) {}  // NOLINT
    In(std::span<char> v) : kind_(Kind::Text), p_(v.data()), n_(v.size()) {}  // NOLINT
    In(std::string& v) : kind_(Kind::Text), p_(v.data()), n_(v.size()) {}    // NOLINT: fills v's present length
    template <std::size_t N>
    In(osk::FixedText<N>& v) : kind_(Kind::Text), p_(v.data()), n_(N) {}  // NOLINT
    In(std::span<int> v) : kind_(Kind::IntArray), p_(v.data()), n_(v.size()) {}        // NOLINT
    In(std::span<double> v) : kind_(Kind::DoubleArray), p_(v.data()), n_(v.size()) {}  // NOLINT
    In(std::span<float> v) : kind_(Kind::FloatArray), p_(v.data()), n_(v.size()) {}    // NOLINT
    static In texts(char* first, std::size_t n, std::size_t len) {
        In i(std::span<char>(first, len));
        i.kind_ = Kind::TextArray;
        i.n_ = n;
        i.len_ = len;
        return i;
    }

    Kind kind() const { return kind_; }
    void* data() const { return p_; }
    std::size_t count() const { return n_; }  // characters of a Text, elements of an array
    std::size_t textLength() const { return len_; }

private:
    Kind kind_;
    void* p_;
    std::size_t n_;
    std::size_t len_ = 0;
};

// ---------------------------------------------------------------- formats

// A format text such as "(1X,A,I5,F10.3)" parsed once into a reusable object.
// A format that does not parse gives status 62 on every use.
class Format {
public:
    explicit Format(std::string_view text);
    ~Format();
    Format(Format&&) noexcept;
    Format& operator=(Format&&) noexcept;
    Format(const Format&) = delete;
    Format& operator=(const Format&) = delete;

    int status() const;  // 0, or 62 when the text is not a valid format
    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// The parsed format for a text, parsed on first use and kept (keyed by content).
const Format& cachedFormat(std::string_view text);

// ---------------------------------------------------------------- units

enum class OpenStatus { Old, Read, Append, New, Print, Unknown, Scratch };
enum class Form { Formatted, Unformatted };
enum class Access { Sequential, Direct };

struct OpenSpec {
    std::string_view name;                 // path; may be empty only for SCRATCH
    OpenStatus status = OpenStatus::Unknown;
    Form form = Form::Formatted;
    Access access = Access::Sequential;
    std::size_t recl = 0;                  // record length in bytes; 0 = none
    // Never through a symbolic link at the name, and only onto a regular file
    // (anything else gives 30 and is left as it is).  The file opened is judged, not
    // only the name: the open never waits for a writer of a named pipe put in the
    // name's place.
    bool regularOnly = false;
    // With regularOnly: a symbolic link at the name is followed, and the file it
    // reaches must be a regular file (judged only once it is open).
    bool followLinks = false;
};

int open(int unit, const OpenSpec& spec);
// Connects unit `to` to the file that unit `from` holds, through that same open
// file, and leaves `from` unconnected: nothing is opened by name again, so `to`
// reads the file judged when `from` was opened, whatever has been put in the
// name's place since.  `to` (closed first when connected) is at the initial point
// and only reads; what `from` held for writing is written first, and the status of
// that write comes back (a failure stays noted for the file).  26 when `from` is
// not connected to a file, 32 for an invalid unit.
int moveUnit(int from, int to);
// Where an unnamed scratch file is made: $TMPDIR, else /tmp.
std::string scratchDirectory();
int close(int unit);            // scratch files are deleted
int closeDelete(int unit);      // closes and deletes the file
void close_all();               // flushes and closes every unit; idempotent
int rewind(int unit);
int backspace(int unit);
int endfile(int unit);
int flush(int unit);
void setFlushPerRecord(int unit, bool on);  // e.g. the message log
// Formatted reads of the unit end with 39 once they pass this many bytes from the
// start of the file (0: no limit).  Without it a record that has no line feed
// within 16 MiB ends reading the same way.  A rewind reads again from the start.
void setReadLimit(int unit, std::int64_t bytes);
// The formatted records read from a sequential unit since it was opened or last
// rewound (an over-long one included), less those a backspace stepped back over:
// read from the start of the file, the line number of the record last read.
std::int64_t linesRead(int unit);

// The system error number (errno) of the last failing operation on any unit.
int lastSystemError();
// Forgets it (so that a caller can tell whether the next operation set one).
void clearSystemError();
// The first write failure remembered on a unit since it was opened (0 when none).
int writeFailure(int unit);
// The system error number (errno) of that failure, 0 when none.
int writeFailureError(int unit);

// A file the run wrote that could not be written completely: its name, the status
// and the system error number (0 when none is known) of its first failure.
struct IncompleteFile {
    std::string name;
    int status = 0;
    int systemError = 0;
};
// Remembers a file that could not be written completely; a unit whose writes
// failed is remembered this way when it is closed.  Each name is kept once.
void noteIncompleteFile(std::string_view name, int status, int systemError);
// The files remembered so far, then every connected unit but those given whose
// writes failed (each flushed first), in that order; the remembered ones are then
// forgotten.  close_all() forgets them too.
std::vector<IncompleteFile> takeIncompleteFiles(std::initializer_list<int> except = {});

struct UnitInfo {
    bool opened = false;
    std::string name;
    Form form = Form::Formatted;
    Access access = Access::Sequential;
    bool scratch = false;
};
UnitInfo inquire(int unit);

struct FileInfo {
    bool exists = false;
    int unit = 0;  // the unit connected to it, 0 when none
};
FileInfo inquireFile(std::string_view path);

// Formatted sequential records.
int write(int unit, const Format& fmt, std::initializer_list<Out> items = {});
int write(int unit, std::string_view fmt, std::initializer_list<Out> items = {});
int read(int unit, const Format& fmt, std::initializer_list<In> items);
int read(int unit, std::string_view fmt, std::initializer_list<In> items);
int writeLine(int unit, std::string_view record);  // one record as it stands
int readLine(int unit, std::string& record);       // one record, CR dropped

// Unformatted sequential records.
int writeRecord(int unit, std::initializer_list<Out> items);
// The data bytes of a record of these items, its byte counts left out.
std::uint64_t recordBytes(std::initializer_list<Out> items);
int readRecord(int unit, std::initializer_list<In> items);
int skipRecord(int unit);
int copyRecord(int fromUnit, int toUnit);
// Up to n bytes of the file from the unit's position on, as they stand, whatever
// record framing they hold; `got` says how many (fewer where the file ends).  The
// position does not move.  -1 after an end of file, 39 on a unit that cannot seek.
int peekBytes(int unit, void* data, std::size_t n, std::size_t& got);

// Direct access (record n at (n-1)*RECL).
int writeDirect(int unit, long long rec, std::initializer_list<Out> items);
int readDirect(int unit, long long rec, std::initializer_list<In> items);

// ---------------------------------------------------------------- internal files

// Writes into one text (blank-filled first); 66 when a record overflows, 27 when
// the format needs a second record.
int writeText(std::span<char> text, const Format& fmt, std::initializer_list<Out> items);
int writeText(std::span<char> text, std::string_view fmt, std::initializer_list<Out> items);
// Writes into n texts of len characters each, one record per text.
int writeTexts(char* first, std::size_t n, std::size_t len, const Format& fmt, std::initializer_list<Out> items);
int readText(std::string_view text, const Format& fmt, std::initializer_list<In> items);
int readText(std::string_view text, std::string_view fmt, std::initializer_list<In> items);
// List-directed input of a text (blank or comma separators, r*c, ",,", "/").
int readList(std::string_view text, std::initializer_list<In> items);

// ---------------------------------------------------------------- byte streams

// Little-endian binary writer for the viewer's files; one object per open file.
class ByteStream {
public:
    ByteStream() = default;
    ~ByteStream();
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    int create(std::string_view path);  // creates or truncates
    int writeInt32(std::int32_t v);
    int writeFloat32(float v);
    int writeText80(std::string_view text);  // zero-padded to 80 bytes
    int writeBytes(const void* data, std::size_t n);
    int close();
    bool isOpen() const { return fd_ >= 0; }
    int status() const { return status_; }  // first failure, 0 when none

private:
    int flushBuffer();
    int fd_ = -1;
    int status_ = 0;
    std::string buffer_;
};

// Descriptor-level file with 64-bit offsets for the storage library.
class DescFile {
public:
    enum class Mode { CreateExclusive, Open, CreateOrOpen, ReadOnly };
    DescFile() = default;
    ~DescFile();
    DescFile(const DescFile&) = delete;
    DescFile& operator=(const DescFile&) = delete;

    int open(std::string_view path, Mode mode, bool deleteOnClose = false);
    int pread(void* buf, std::size_t n, std::int64_t offset, std::size_t* got = nullptr);
    int pwrite(const void* buf, std::size_t n, std::int64_t offset);
    int sync();
    std::int64_t size() const;
    int close();
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    bool deleteOnClose_ = false;
    std::string path_;
};

}  // namespace rf
