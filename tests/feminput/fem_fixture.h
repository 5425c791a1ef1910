// The fixture of the FEM import tests: a fresh directory, the listing on unit 6 and
// the message log on unit 63 as files, FEM model files written from records, and the
// card writers run as the conversion runs them.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../storage/storage_fixture.h"
#include "fem_record.h"
#include "feminput/feminput.h"
#include "frame/progstart.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "model/ecctab.h"
#include "model/strdat.h"

namespace femtest {

using namespace osk;

inline std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(OSK_SOURCE_DIR) + "/tests/feminput/files/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The hand-written jack model without its closing IEND record.
inline std::string jackBody() {
    std::string s = fixtureText("jack.FEM");
    return s.substr(0, s.find("IEND"));
}
inline const std::string kIend = rec("IEND", {0, 0, 0, 0});

// Four nodes of the jack: 101 (0,0,-40), 102 (20,0,-40), 103 (0,0,10), 104 (20,0,10).
inline std::string fourNodes() {
    std::string s;
    const double xyz[4][3] = {{0, 0, -40}, {20, 0, -40}, {0, 0, 10}, {20, 0, 10}};
    for (int i = 1; i <= 4; ++i) s += rec("GNODE", {100.0 + i, double(i), 6, 123456});
    for (int i = 1; i <= 4; ++i) s += rec("GCOORD", {double(i), xyz[i - 1][0], xyz[i - 1][1], xyz[i - 1][2]});
    return s;
}
inline std::string beam(double ext, int internal, int n1, int n2, int type = 15) {
    return rec("GELMNT1", {ext, double(internal), double(type), 0, double(n1), double(n2)});
}
// GELREF1 with MATNO, GEONO and ECCNO; node-wise lists follow.
inline std::string refs(int internal, int mat, int geo, int ecc = 0, std::vector<double> lists = {}) {
    std::vector<double> v{double(internal), double(mat), 0, 0, 0, 0, 0, 0, double(geo), 0, double(ecc), 0};
    v.insert(v.end(), lists.begin(), lists.end());
    return rec("GELREF1", v);
}
inline const std::string kSteel = rec("MISOSEL", {1, 2.1e11, 0.3, 7850, 0, 1.2e-5});

class FemTest : public storagetest::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        open(6, "listing.txt");
        open(63, "log.txt");
        int start = 62, log = 63;
        PRUNIT(1, start, log);
    }
    void open(int unit, const std::string& file) {
        rf::OpenSpec spec;
        const std::string p = path(file);
        spec.name = p;
        spec.status = rf::OpenStatus::Unknown;
        ASSERT_EQ(rf::open(unit, spec), 0);
    }
    void write(const std::string& file, const std::string& text) { std::ofstream(path(file)) << text; }
    std::vector<std::string> lines(const std::string& file) {
        rf::flush(6);
        rf::flush(63);
        std::vector<std::string> out;
        std::ifstream in(path(file));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    bool contains(const std::string& file, const std::string& text) {
        for (const std::string& l : lines(file))
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Loads the model and runs the five writers as the FEM model card does; the exit
    // code of a stop, or -1 when the run goes on.
    int convert(const std::string& model, const std::string& endcutName = "cuts", const std::string& endcutExt = ".inp") {
        write("model.FEM", model);
        open(30, "cards.inp");
        try {
            int status = 0;
            RDTFEM(92, "model", ".FEM", status);
            status_ = status;
            if (status == 0) {
                WRTNODE(30);
                WRTELEM(30);
                WRTMAT(30);
                WRTPMAS(30);
                WRTSECT(30, 93, endcutName, endcutExt);
            }
        } catch (const ProgramStop& stop) {
            return stop.exitCode;
        }
        rf::close(30);
        return -1;
    }
    // The cards without the comment cards.
    std::vector<std::string> cards() {
        std::vector<std::string> out;
        for (const std::string& l : lines("cards.inp"))
            if (l.rfind("****", 0) != 0) out.push_back(l);
        return out;
    }
    int status_ = 0;
};

}  // namespace femtest
