// The restart file in process: a full file with flooded members, valve events,
// cables, rockers and the launch state, read back into cleared blocks and written
// again byte for byte; the compatibility messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "model/ecctab.h"
#include "flooding/fldtables.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/main/restart.h"
#include "jobcontrol/runfiles.h"
#include "launch/integration.h"
#include "launch/launchstate.h"
#include "loads/cables.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/common.h"
#include "platform/recfile.h"
#include "../decks/deckrun.h"
#include "../decks/launch_models.h"

namespace {

using namespace osk;
namespace fs = std::filesystem;

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RestartFile : public ::testing::Test {
protected:
    void SetUp() override {
        resetRunState();
        path_ = fs::temp_directory_path() / ("osk-restart-" + std::to_string(::getpid()) + ".res");
        openUnit();
    }
    void TearDown() override {
        rf::close(IOUNIT.LRESTA);
        fs::remove(path_);
        resetRunState();
    }
    void openUnit() {
        name_ = path_.string();
        rf::OpenSpec spec;
        spec.name = name_;
        spec.form = rf::Form::Unformatted;
        ASSERT_EQ(rf::open(IOUNIT.LRESTA, spec), 0);
    }
    // The job words the readers compare and the writers copy.
    static void job() {
        JOBCOM.VERSWD = "8.0";
        JOBCOM.NUNITS = 2;
        JOBCOM.RUNDAT = "01-JAN-2026";
        JOBCOM.RUNTIM = "12:00:00";
        JOBCOM.TITLE = "ROUND TRIP";
    }
    fs::path path_;
    std::string name_;
};

// A small model with a flooded launch set-up in every block the file holds.
void fillBlocks() {
    MODCON.NNODE = 3;
    MODCON.NMAT = 1;
    MODCON.NGEOM = 1;
    MODCON.MAXE = 2;
    for (int i = 1; i <= 3; ++i) {
        NODTAB.NODNO(i) = 10 * i;
        NODTAB.X(i) = 1.5 * i;
        NODTAB.Z(i) = -2.0 * i;
    }
    for (int e = 1; e <= 2; ++e) {
        ELMTAB.ELEM(1, e) = e;
        ELMTAB.ELEM(2, e) = e + 1;
        ELMTAB.ELEM(3, e) = e;  // flooding row of the member
        ELMTAB.ELEM(4, e) = 1;
        ELMTAB.ELEM(5, e) = 1;
        ELMTAB.ELEM(6, e) = model::kTUBE;
        ELMTAB.ELEMNO(e) = 100 + e;
        FEMELM.slot(e) = 7 * e;
    }
    MATTAB.MATNO(1) = 1;
    MATTAB.MATP1(1) = 7850.0;
    GEOTAB.GEONO(1) = 1;
    GEOTAB.GEOTYP(1) = model::kTUBE;
    GEOTAB.P(7, 1) = 0.25;
    STRDAT.NSTRUC = 1;
    STRDAT.NELS(1) = 2;
    STRDAT.NELTOT = 2;
    ELMTAB.NELTYP(model::kTUBE, 1) = 2;
    JOBCOM.FEMFIL = "JACKET-T12.FEM";
    JOBCOM.IRUNNO = 12;
    JOBCOM.IECCRS = -1;

    TSTEP.TIMNOW = 1.25;
    TSTEP.ITIME = 26;
    TSTEP.NSTEPS = 40;
    TSTEP.STAGE = 1;
    TSTEP.NWINCH = -2;
    TSTEP.POSH(2, 7) = 3.5;
    TSTEP.PRNSTR(1) = 1;
    TSTEP.PRNNOD(1) = 3;
    TSTEP.CRNPRL(1) = 2;
    TSTEP.NCRNPR = 1;
    TSEGS.SEGNST(1) = 40;
    TSEGS.SEGDT(1) = 0.05;
    TSEGS.SEGT0 = 0.5;
    TRKDAT.NMRPT = 2;
    TRKDAT.MRPPOS(3, 2) = -4.0;
    TRKDAT.WNCHF = 5.0e5;
    ROCKER.RMASS(2) = 900.0;
    ROCKER.NRAXS(1) = 3;
    ROCKER.RKSECT(7, 3, 1) = 0.125;
    RKRDAT.NUMROK = 1;
    RKRDAT.NROKIN = 2;
    RKRDAT.ROKSMT(6, 6) = 44.0;
    LCONTC.ROKROT = 0.01;
    LCONTC.pitchInUse = -0.02;
    INTWRK.rollSign = -1.0;
    INTWRK.RKLOSP = 1;
    LCONTC.pinChoiceRotation = 0.03;
    LCONTC.frictionYawArm = 12.5;
    LCONTC.hingeNormalForce = -7.0;
    PRTSWT.IOPR(27, 1) = 1;
    CABTAB.NHCOMB = 1;
    CABTAB.NLINES = 1;  // a force on node 2 of structure 1
    CABTAB.LFIRST(1) = 1;
    CABTAB.NLCOMB(1) = 1;
    CABTAB.LTYPE(1) = kLineForce;
    CABTAB.LREC(1, 1) = 1;
    CABTAB.LREC(2, 1) = 2;
    CABTAB.LREC(6, 1) = 1;
    CABTAB.LREAL(9, 1) = 2.5;
    ANADEF.NANAL = 1;  // heave in increments 1 to 5 for hook combination 1, flood sequence 1
    for (int w = 1; w <= 8; ++w) ANADEF.NADEFS(w, 1) = std::array{3, 3, 1, 1, 1, 1, 1, 5}[w - 1];
    ANADEF.NADEFS(10, 1) = 4;

    FLDTAB.NOFSEQ = 2;
    FLDTAB.NCFMEM(1, 1) = 2;  // with (1, 2) the first 2 N1 words of sequence 1: 3 members
    FLDTAB.NCFMEM(1, 2) = 1;
    FLDTAB.NCFMEM(2, 1) = 1;
    FLDTAB.TOTCFB(2) = 99.0;
    FREFLD.COUNT(2) = 1;
    FREFLD.ENTRY(2)(1, 1) = 2;
    FREFLD.ENTRY(2)(2, 1) = 1;
    for (int m = 1; m <= 3; ++m) {
        FLDTAB.RCFPAR(10, m) = m;
        FLDTAB.RCFVAR(30, m) = -m;
        FLDTAB.VLVSTA(1, m) = m;
    }
    // The four members the file keeps (NFM the first 2 N1 = 4 words of the sequence
    // table), valve-flooded: two of structure 1 and one of structure 2 in sequence
    // 1, one of structure 1 in sequence 2.
    for (int m = 1; m <= 4; ++m) {
        FLDTAB.ICFPAR(1, m) = 2;
        FLDTAB.ICFPAR(7, m) = 1;
        FLDTAB.ICFPAR(8, m) = m;
        FLDTAB.ICFPAR(9, m) = m == 3 ? 2 : 1;
        FLDTAB.ICFPAR(10, m) = m == 4 ? 2 : 1;
    }
    FLDTAB.FLDNAM(1) = "AB1";
    FLDTAB.FLDNAM(3) = "EF3";
    FLDTAB.FLDCON(3) = 101325.0;
    FLDTAB.NVLVEV = 2;
    FLDTAB.VLVTIM(2) = 3.0;
    FLDTAB.VLVMEM(2) = 3;
    FLDTAB.VLVNUM(2) = 1;
    FLDTAB.VLVNEW(2) = 1;
}

TEST_F(RestartFile, FullFileRestoresEveryBlockAndIsWrittenAgainUnchanged) {
    job();
    fillBlocks();
    WRRST();
    ASSERT_EQ(rf::flush(IOUNIT.LRESTA), 0);
    const std::string first = bytesOf(path_);

    resetRunState();
    job();
    RDRST();
    EXPECT_EQ(IOUNIT.NERROR, 0);
    EXPECT_EQ(JOBCOM.FEMFIL.trimmed(), "JACKET-T12.FEM");
    EXPECT_EQ(NODTAB.X(2), 3.0);
    EXPECT_EQ(ELMTAB.ELEMNO(2), 102);
    EXPECT_EQ(FEMELM.slot(2), 14);
    EXPECT_EQ(GEOTAB.P(7, 1), 0.25);
    EXPECT_EQ(JOBCOM.IRUNNO, 12);
    EXPECT_EQ(JOBCOM.IECCRS, -1);
    EXPECT_EQ(TSTEP.TIMNOW, 1.25);
    EXPECT_EQ(TSTEP.ITIME, 26);
    EXPECT_EQ(TSTEP.NWINCH, -2);
    EXPECT_EQ(TSTEP.POSH(2, 7), 3.5);
    EXPECT_EQ(TSTEP.NCRNPR, 1);
    EXPECT_EQ(TSEGS.SEGT0, 0.5);
    EXPECT_EQ(TRKDAT.MRPPOS(3, 2), -4.0);
    EXPECT_EQ(TRKDAT.WNCHF, 5.0e5);
    EXPECT_EQ(ROCKER.RMASS(2), 900.0);
    EXPECT_EQ(ROCKER.RKSECT(7, 3, 1), 0.125);
    EXPECT_EQ(RKRDAT.ROKSMT(6, 6), 44.0);
    EXPECT_EQ(LCONTC.ROKROT, 0.01);
    EXPECT_EQ(LCONTC.pitchInUse, -0.02);
    EXPECT_EQ(INTWRK.rollSign, -1.0);
    EXPECT_EQ(INTWRK.RKLOSP, 1);
    EXPECT_EQ(LCONTC.pinChoiceRotation, 0.03);
    EXPECT_EQ(LCONTC.frictionYawArm, 12.5);
    EXPECT_EQ(LCONTC.hingeNormalForce, -7.0);
    EXPECT_EQ(PRTSWT.IOPR(27, 1), 1);
    EXPECT_EQ(CABTAB.LREAL(9, 1), 2.5);
    EXPECT_EQ(ANADEF.NADEFS(10, 1), 4);
    EXPECT_EQ(FLDTAB.NOFSEQ, 2);
    EXPECT_EQ(FLDTAB.NCFMEM(2, 1), 1);
    EXPECT_EQ(FLDTAB.TOTCFB(2), 99.0);
    EXPECT_EQ(FREFLD.ENTRY(2)(1, 1), 2);
    EXPECT_EQ(FLDTAB.RCFVAR(30, 3), -3.0);
    EXPECT_EQ(FLDTAB.FLDNAM(3).trimmed(), "EF3");
    EXPECT_EQ(FLDTAB.FLDCON(3), 101325.0);
    EXPECT_EQ(FLDTAB.NVLVEV, 2);
    EXPECT_EQ(FLDTAB.VLVMEM(2), 3);
    EXPECT_EQ(FLDTAB.VLVTIM(2), 3.0);

    WRRST();
    ASSERT_EQ(rf::flush(IOUNIT.LRESTA), 0);
    EXPECT_TRUE(bytesOf(path_) == first);
}

// The full file a launch run leaves (the winch pulling the jacket along the barge,
// nothing flooded), read back into cleared blocks and written again: byte for byte
// the same once the job words of record 2 are the file's.
TEST_F(RestartFile, FullFileOfALaunchRunIsWrittenAgainUnchanged) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "w.inp", launchmodels::bargeDeck(launchmodels::winchPull(12)));
    ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=w"}).exitCode, 0);
    const std::string file = bytesOf(dir.path() / "oskavernim.res");
    std::vector<int> sizes;
    for (std::size_t at = 0; at + 4 <= file.size();) {
        int n = 0;
        std::memcpy(&n, file.data() + at, 4);
        sizes.push_back(n);
        at += 8 + static_cast<std::size_t>(std::max(n, 0));
    }
    ASSERT_EQ(sizes.size(), 10u);
    EXPECT_EQ(sizes[6], 69832);
    EXPECT_EQ(sizes[7], 44);
    EXPECT_EQ(sizes[8], 0);

    rf::close(IOUNIT.LRESTA);
    fs::copy_file(dir.path() / "oskavernim.res", path_, fs::copy_options::overwrite_existing);
    openUnit();
    job();
    RDRST();
    EXPECT_EQ(IOUNIT.NERROR, 0);
    EXPECT_EQ(TSTEP.ITIME, 13);
    // Record 2 after record 1 (4 + 32 + 4 bytes): the version word, then these.
    JOBCOM.JOBNAM = file.substr(52, 8);
    JOBCOM.RUNDAT = file.substr(60, 11);
    JOBCOM.RUNTIM = file.substr(71, 8);
    JOBCOM.TITLE = file.substr(79, 80);
    rf::close(IOUNIT.LRESTA);
    fs::remove(path_);
    openUnit();
    WRRST();
    ASSERT_EQ(rf::flush(IOUNIT.LRESTA), 0);
    EXPECT_TRUE(bytesOf(path_) == file);
}

// A model part that counts a structure more than the program has, an element whose
// node lies beyond the node count or whose type is not its group's or its
// structure's counts, is damaged; the run stops at once.
TEST_F(RestartFile, IndexWordsBeyondTheCountsOrNonFiniteRealsStopTheRead) {
    // A real that is not a finite number (a 4-byte real for one kept in single
    // precision) is written all the same, counting one fatal error, and the file it
    // leaves is refused too.
    struct Case {
        const char* name;
        void (*spoil)();
        bool full = false;  // the full file, else the model part
        int fatalOnWrite = 0;
    };
    const Case cases[] = {
        {"NSTRUC 4", [] { STRDAT.NSTRUC = 4; }},
        {"node word beyond NNODE", [] { ELMTAB.ELEM(2, 2) = 4; }},
        {"material word beyond NMAT", [] { ELMTAB.ELEM(4, 1) = 2; }},
        {"barge node beyond NNODE", [] { STRDAT.BRGNOD(1, 2) = 9; }},
        {"limit other than this program's", [] { MODCON.MALNN = 100000; }},
        {"element type VTUB on a TUBE group", [] { ELMTAB.ELEM(6, 2) = model::kVTUB; }},
        {"structure 1 counting a SPHE it does not hold", [] { ELMTAB.NELTYP(model::kSPHE, 1) = 1; }},
        {"NaN water depth", [] { MODCON.WDEPTH = std::numeric_limits<double>::quiet_NaN(); }, false, 1},
        {"infinite TIMNOW", [] { TSTEP.TIMNOW = std::numeric_limits<double>::infinity(); }, true, 1},
        {"alignment angle beyond single precision", [] { MODCON.VALANG = 1.0E+307; }, true, 1},
        {"tube end cut beyond single precision", [] { GEOTAB.P4(1) = -1.0E+39; }, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetRunState();
        job();
        fillBlocks();
        c.spoil();
        c.full ? WRRST() : WRRSTM();
        EXPECT_EQ(IOUNIT.NFATAL, c.fatalOnWrite);
        resetRunState();
        job();
        try {
            c.full ? RDRST() : RDRSTM();
            ADD_FAILURE() << "read on";
        } catch (const ProgramStop& stop) {
            EXPECT_EQ(stop.exitCode, 3);
        }
    }
}

TEST(RestartMessages, UnitsAndThirdMessageCountOneErrorVersionStops) {
    resetRunState();
    MSGRST(0, 2, 0, 0, 0, 0, "8.0", "8.0", "JOB", "01-JAN-2026", "12:00:00", "T");
    MSGRST(0, 3, 0, 0, 0, 0, "8.0", "8.0", "JOB", "01-JAN-2026", "12:00:00", "T");
    EXPECT_EQ(IOUNIT.NERROR, 2);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    for (int n : {1, 4}) {
        try {
            MSGRST(0, n, 0, 0, 0, 0, "7.0", "8.0", "JOB", "01-JAN-2026", "12:00:00", "T");
            ADD_FAILURE() << n;
        } catch (const ProgramStop& stop) {
            EXPECT_EQ(stop.exitCode, 3);
        }
    }
    resetRunState();
}

}  // namespace
