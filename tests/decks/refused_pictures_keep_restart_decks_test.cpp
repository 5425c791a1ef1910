// A visualisation writes its restart file between its analysis decks and its
// pictures, which read the file back; a run that its pictures then refuse leaves
// the file it found byte for byte as it was, whichever picture deck refuses it, so
// that a launch goes on from its own end state afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"
#include "floating_bodies.h"
#include "launch_example.h"
#include "listing_mask.h"
#include "restart_file.h"

namespace {

namespace fs = std::filesystem;

using launchexample::exampleLaunch;
using launchexample::exampleRestart;

// What refuses the pictures, if anything.
enum class Fault { None, Width, Device, SimWord, AfterAnImage };

// Pictures of the jacket: a picture of its tubes, then one of its nodes.
std::string jacketPictures(Fault fault) {
    std::string p = "GRAPHICS  CALCOMP\n      SIM1 PLS2 TUBE\n      AIM1 NOOP\n      WDTH     250.0\n"
                    "      SLCT      SIM1\n      PLOT      PSDA\n      NXFR\n      SLCT NODE AIM1\n"
                    "      PLOT      POSC\n";
    switch (fault) {
        case Fault::None: break;
        case Fault::Width: p.replace(p.find("250.0"), 5, "2X0.0"); break;
        case Fault::Device: p.replace(p.find("CALCOMP"), 7, "TEK4011"); break;
        case Fault::SimWord: p.replace(p.find("PLS2 TUBE"), 9, "PLS2 TUBX"); break;
        // The first picture is drawn before the request that the image loop refuses.
        case Fault::AfterAnImage: p += "      NXFR\n      PLOT      PSEQ    0    5\n"; break;
    }
    return p;
}

// The box afloat (first run of the flotation rows) and its visualisation set-up
// (DUMVO with FLTE), new or of `stage`.
std::string boxSetUp(int stage, Fault fault) {
    std::string plots = "GRAPHICS  CALCOMP\n      GRUP PLS1 ELNO    0\n      WDTH     100.0\n      PLOT      PCGA\n";
    if (fault == Fault::Width) plots.replace(plots.find("100.0"), 5, "1X0.0");
    if (fault == Fault::Device) plots.replace(plots.find("CALCOMP"), 7, "TEK4011");
    return "JOB DUMVO  METRIC               8.1\nTITLE BOX\nOPTIONS FLTE END\n" +
           (stage == 0 ? std::string() : "RESTART  " + std::to_string(stage) + "\n") + plots + floatbodies::boxModel() +
           "      POS1       0.0       0.0       2.0       0.0       0.0       0.0\n";
}

class RefusedPicturesKeepRestart : public ::testing::Test, protected restartfile::RunFolder {};

// Each visualisation is refused by its pictures (exit 2, the refusal in the
// listing) after it has written its restart file and read it back: the file the
// first run wrote stands byte for byte, and nothing of the run's is left beside
// it.  The same visualisation with its pictures mended ends OK.  Before, every
// one of them had replaced the file with its own set-up.
TEST_F(RefusedPicturesKeepRestart, ARefusedVisualisationLeavesTheFileItFound) {
    const std::string launch = exampleLaunch(), box = floatbodies::kBox;
    const std::string width = " **** ERROR - FIELD  2 ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED";
    const std::string device = " **** ERROR **** GRAPHICS DEVICE TEK4011  NOT RECOGNIZED - ABORT";
    const struct {
        const char* name;
        const std::string& first;
        std::string (*deck)(Fault);
        Fault fault;
        std::string refusal;
    } cases[] = {
        {"a RESTART 1 with the launch decks, a width that cannot be read", launch,
         [](Fault f) { return exampleRestart("DUMVO ", "", 1, "      BLT1") + jacketPictures(f); }, Fault::Width, width},
        {"a RESTART 2 with the launch decks, an unknown SIM word", launch,
         [](Fault f) { return exampleRestart("DUMVO ", "", 2, "      TIME") + jacketPictures(f); }, Fault::SimWord,
         " UNRECOGNISABLE SYMBOL TUBX IN DECK 21"},
        {"a RESTART 2 with CONF, an unknown device", launch,
         [](Fault f) { return exampleRestart("DUMVO ", " CONF", 2, "      TIME") + jacketPictures(f); }, Fault::Device,
         device},
        {"a RESTART 1 with LDOP, a picture request refused after an image", launch,
         [](Fault f) { return exampleRestart("DUMVO ", " LDOP", 1, "      BLT1") + jacketPictures(f); },
         Fault::AfterAnImage, " NO TIME SEQUENCE NOS ON PLOT CARD PSEQ IN DECK 26"},
        {"a new visualisation of the launch, an unknown device", launch,
         [](Fault f) { return exampleLaunch("DUMVO ") + jacketPictures(f); }, Fault::Device, device},
        {"a RESTART 1 of a flotation's set-up (FLTE), an unknown device", box,
         [](Fault f) { return boxSetUp(1, f); }, Fault::Device, device},
        {"a new visualisation of a flotation's set-up (FLTE), a width that cannot be read", launch,
         [](Fault f) { return boxSetUp(0, f); }, Fault::Width, width},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run("first", c.first).exitCode, 0);
        const std::string written = res();
        const deckrun::Result refused = run("later", c.deck(c.fault));
        EXPECT_EQ(refused.exitCode, 2) << refused.out;
        EXPECT_TRUE(deckrun::hasLine(path("later.LOG"), c.refusal));
        EXPECT_TRUE(res() == written);
        EXPECT_FALSE(deckrun::exists(path("oskavernim.res.new")));
        const deckrun::Result mended = run("later", c.deck(Fault::None));
        EXPECT_EQ(mended.exitCode, 0) << mended.out;
        EXPECT_FALSE(deckrun::exists(path("oskavernim.res.new")));
    }
}

// A launch goes on from its own end state after a refused visualisation of its
// file: its RESTART 2 prints what it prints from the file of the launch itself,
// from the first row after the launch's last step on, and writes the same file but
// for its date and time.  Before, the refused visualisation left its set-up in the
// file, and the launch started again at 0.00 s.
TEST_F(RefusedPicturesKeepRestart, ALaunchGoesOnFromItsEndStateAfterARefusedVisualisation) {
    ASSERT_EQ(run("launch", exampleLaunch()).exitCode, 0);
    const std::string launched = res();
    const std::string goOn = exampleRestart("DEZEVE", "", 2, "      TIME");

    ASSERT_EQ(run("later", goOn).exitCode, 0);
    const std::vector<std::string> fromItsOwnFile = deckrun::maskedListing(path("later.LOG"));
    const std::string continued = res();

    deckrun::writeFile(path("oskavernim.res"), launched);
    EXPECT_EQ(run("pictures", exampleRestart("DUMVO ", "", 1, "      BLT1") + jacketPictures(Fault::Width)).exitCode, 2);
    const deckrun::Result r = run("later", goOn);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(deckrun::maskedListing(path("later.LOG")), fromItsOwnFile);
    EXPECT_FALSE(deckrun::hasText(path("later.LOG"), "    0.00    1 "));
    EXPECT_TRUE(restartfile::withoutRecord2(res()) == restartfile::withoutRecord2(continued));
}

}  // namespace

// Where the file beside cannot be made (a directory of its name), the
// visualisation is refused before its decks, naming the file and why, and leaves
// the restart file and the directory as they were.
TEST_F(RefusedPicturesKeepRestart, AVisualisationThatCannotWriteBesideIsRefused) {
    ASSERT_EQ(run("launch", exampleLaunch()).exitCode, 0);
    const std::string launched = res();
    fs::create_directory(path("oskavernim.res.new"));
    const deckrun::Result r = run("later", exampleRestart("DUMVO ", "", 1, "      BLT1") + jacketPictures(Fault::None));
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(deckrun::followedBy(path("later.LOG"), " ***** COULD NOT OPEN FILE oskavernim.res.new. ISTAT=",
                                    "       oskavernim.res.new is a directory, not a regular file: it is left alone"));
    EXPECT_TRUE(res() == launched);
    EXPECT_TRUE(fs::is_directory(path("oskavernim.res.new")));
}
