// The card mode of the interface-file dump tool: the FEM import's cards of the
// hand-written jack model, and the stop on a model with a hierarchy.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, so a card the tool never wrote shows up as a
// failed find.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class IfdumpCards : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "oskcardsXXXXXX").string();
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string, and
        // dir_ takes it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const fs::path files = fs::path(OSK_SOURCE_DIR) / "tests" / "feminput" / "files";
        fs::copy_file(files / "cuts.inp", dir_ / "cuts.inp");
        jack_ = slurp(files / "jack.FEM");
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Exit code of the tool on the model text; its output in out.txt.
    int run(const std::string& model) {
        // The temporary stream closes at the end of this statement, so the model is complete on
        // disk before the tool starts.
        std::ofstream(dir_ / "model.FEM") << model;
        // The cd acts in the child shell only; the test's own working directory stays put.
        const std::string cmd = "cd '" + dir_.string() + "' && '" + std::string(OSK_BINARY_DIR) +
                                "/ifdump' --cards model.FEM cuts.inp > out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        // system returns a wait status, not the exit code: exit 1 arrives as 256 on Linux. An
        // abnormal end gives -1, which neither test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
    std::string jack_;
};

TEST_F(IfdumpCards, WritesTheCardsOfTheModel) {
    EXPECT_EQ(run(jack_), 0);
    const std::string cards = slurp(dir_ / "cards.inp");
    EXPECT_NE(cards.find("STRE, TUBE,          203,       101,       104, ,         1,       203\n"), std::string::npos);
    EXPECT_NE(cards.find("GEOM,TUBE,    203,       1.2,   2.0E-02,       0.0,       0.8,       0.8\n"), std::string::npos);
    EXPECT_NE(slurp(dir_ / "out.txt").find("WARNINGS 0 ERRORS 0 FATAL 0"), std::string::npos);
}

TEST_F(IfdumpCards, AHierarchyStopsTheLoad) {
    const std::string hierarchy = "HIERARCH  1.00000000E+00  1.00000000E+00  1.00000000E+00  1.00000000E+00\n"
                                  "          0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
    std::string model = jack_;
    // The records go in ahead of the first IEND; were there none, insert would throw out_of_range
    // at npos.
    model.insert(model.find("IEND"), hierarchy);
    EXPECT_EQ(run(model), 1);
    EXPECT_NE(slurp(dir_ / "out.txt").find("SYSTEM ERROR IN ROUTINE: RDTFEM"), std::string::npos);
}

}  // namespace
