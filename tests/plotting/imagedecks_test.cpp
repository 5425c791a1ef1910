// The image-selection decks 25 and 26: plot requests, messages and the two passes
// of an automatically scaled frame.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "launch/launchstate.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "plotting/plotlink.h"
#include "plot_fixture.h"
#include "plotting/plotdecks.h"
#include "plotting/plotjob.h"
#include "plotting/pltcom.h"
#include "recording_device.h"

namespace {

using osk::IOUNIT;
using osk::PLTCOM;
using plottest::Lines;

class ImageDeck : public plottest::PlotDeckTest {
protected:
    void SetUp() override {
        PlotDeckTest::SetUp();
        model();
        int size = 0, status = 0, parameter = 0;
        osk::DVCESL("CALCOMP", size, status, parameter);  // frame 0.42..25.84 by 1.54..19.58
        PLTCOM.WIDTH = 300.0;
        PLTCOM.IMAGED(1, 1) = 1;  // shapes of structure 1 defined
        ASSERT_EQ(rf::open(IOUNIT.NSD3, {.name = "", .status = rf::OpenStatus::Scratch, .form = rf::Form::Unformatted}), 0);
    }
    // Calls the reader (from the start, or on from a request with flag 1) until it
    // reports the end; per request what the probe returns.
    template <class Probe>
    std::vector<std::string> requests(Probe probe, int flag = 0) {
        std::vector<std::string> out;
        const int limit = 20;
        for (int i = 0; i < limit; ++i) {
            osk::RC25(flag);
            if (flag != 1) break;
            out.push_back(probe());
        }
        lastFlag = flag;
        return out;
    }
    static std::string records() {
        if (PLTCOM.NRDREC == 0) return "position";
        if (PLTCOM.IRSEQ(1) != 0) {
            std::string s = "seq";
            for (int k = PLTCOM.IRSTRT; k <= PLTCOM.IRFNSH; ++k) s += " " + std::to_string(PLTCOM.IRSEQ(static_cast<std::size_t>(k)));
            return s;
        }
        return "loop " + std::to_string(PLTCOM.IRSTRT) + " " + std::to_string(PLTCOM.IRFNSH) + " " +
               std::to_string(PLTCOM.IRINCR);
    }
    int lastFlag = -1;
};

TEST_F(ImageDeck, NoDecks) {
    cardFile({"    25    NONE", "    26    NONE"});
    int flag = 0;
    osk::RC25(flag);
    EXPECT_EQ(flag, 2);
    const Lines listing = collect().listing;
    EXPECT_EQ(listing, (Lines{" DECK 25", " -------", " DECK 26", " -------"}));
}

TEST_F(ImageDeck, RecordRequests) {
    Lines file = deck(25, "PLIM", {"PLOT      PCGA"});
    const Lines d26 = deck(26, "PLTR", {"PLOT      PSEQ    5    9    0    7", "PLOT      PINC   10   30    0",
                                        "PLOT      PINC    1   50    5"});
    file.insert(file.end(), d26.begin(), d26.end());
    cardFile(file);
    EXPECT_EQ(requests(records), (std::vector<std::string>{"position", "seq 5 9", "loop 10 30 1", "loop 1 50 5"}));
    EXPECT_EQ(lastFlag, 2);
    EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
    const Lines listing = collect().listing;
    // Each card is echoed in its deck's form (a blank view digit as 0).
    EXPECT_EQ(countLines(listing, "       PLOT0     PSEQ    5    9    0    7    0"), 1);
}

TEST_F(ImageDeck, MisplacedCards) {
    struct Case {
        const char* name;
        int deckNumber;
        std::string card;
        const char* message;
    };
    const Case cases[] = {
        {"PSEQ starting with 0", 26, "PLOT      PSEQ    0    5", " NO TIME SEQUENCE NOS ON PLOT CARD PSEQ IN DECK 26"},
        {"PINC in deck 25", 25, "PLOT      PINC", " SYMBOL PINC NOT ALLOWED ON CARD HEADED PLOT IN DECK 25"},
        {"PSDA in deck 26", 26, "PLOT      PSDA", " SYMBOL PSDA NOT ALLOWED ON CARD HEADED PLOT IN DECK 26"},
        {"NXTR in deck 26", 26, "NXTR      SIM1", " NXTR CARD NOT APPLICABLE IN DECK 26"},
        {"SIM2 without shapes of structure 2", 25, "SLCT      SIM2", " THE SIM2 IMAGE HAS NOT BEEN DEFINED IN DECK 21-23"},
        {"an unknown selection", 25, "SLCT      QQQQ", " UNRECOGNISABLE SYMBOL QQQQ IN DECK 25"},
        {"an unknown keyword", 26, "ABCD      SIM1", " UNRECOGNISABLE SYMBOL ABCD IN DECK 26"},
        {"PRP1 without a start state", 25, "PLOT      PRP1", " POSITION IDENTIFIER PRP1 INVALID WHEN ROCKER-PIN AXIS SYSTEM UNDEFINED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IOUNIT.NFATAL = 0;
        PLTCOM.IMAGES.fill(0);
        cardFile(c.deckNumber == 25 ? deck(25, "PLIM", {c.card}) : Lines{"    25    NONE", "    26    PLTR", " END  " + c.card});
        EXPECT_TRUE(requests(records).empty());
        EXPECT_EQ(lastFlag, 2);
        EXPECT_EQ(IOUNIT.NFATAL, 1);
        EXPECT_EQ(PLTCOM.IMAGES(1, 2), 0);
        const Lines listing = collect().listing;
        EXPECT_EQ(countLines(listing, c.message), 1);
        EXPECT_EQ(countLines(listing, " --CARD IGNORED"), 1);
    }
}

TEST_F(ImageDeck, SelectionsAndOptions) {
    // Deck 25: option flags carry from card to card until NXIM; a selection labels its structure.
    cardFile(deck(25, "PLIM", {"SLCT2NODE SIM1", "PLOT      PCGA", "NXIM", "PLOT1     PCGA"}));
    int flag = 0;
    osk::RC25(flag);
    ASSERT_EQ(flag, 1);
    EXPECT_EQ(PLTCOM.IMAGES(1, 1), 1);
    EXPECT_EQ(PLTCOM.NGRFLG(1), 2);  // NODE labels structure 1
    EXPECT_EQ(PLTCOM.NGRFLG(9), 0);  // the view digit 2 of the SIM1 card, cleared by the PLOT card
    osk::RC25(flag);
    ASSERT_EQ(flag, 1);
    EXPECT_EQ(PLTCOM.IMAGES(1, 1), 0);
    EXPECT_EQ(PLTCOM.NGRFLG(1), 0);
    EXPECT_EQ(PLTCOM.NGRFLG(8), 1);  // view digit 1: side by side
    osk::RC25(flag);
    EXPECT_EQ(flag, 2);
}

TEST_F(ImageDeck, AutomaticScale) {
    struct Case {
        double ascale, scalef;
    };
    for (const Case& c : {Case{1.0, 0.1}, Case{2.0, 0.05}}) {
        SCOPED_TRACE(c.ascale);
        PLTCOM.ASCALE = c.ascale;
        PLTCOM.XAVG = (PLTCOM.XTRC + PLTCOM.XBLC) / 2.0;
        PLTCOM.ZAVG = (PLTCOM.ZTRC + PLTCOM.ZBLC) / 2.0;
        PLTCOM.SCALEF = (PLTCOM.XTRC - PLTCOM.XBLC) / PLTCOM.WIDTH;
        // What the measuring pass drew: the model 0..150 across, -20..40 up.
        PLTCOM.XMN = PLTCOM.XAVG;
        PLTCOM.XMX = PLTCOM.XAVG + 150.0 * PLTCOM.SCALEF;
        PLTCOM.ZMN = PLTCOM.ZAVG - 20.0 * PLTCOM.SCALEF;
        PLTCOM.ZMX = PLTCOM.ZAVG + 40.0 * PLTCOM.SCALEF;
        // S = min(18.04 / 60, 25.42 / 150) = 0.16947: the decade 0.1, factor 1.
        const double s = std::min((PLTCOM.ZTRC - PLTCOM.ZBLC) / 60.0, (PLTCOM.XTRC - PLTCOM.XBLC) / 150.0);
        EXPECT_NEAR(s, 0.16947, 5e-6);
        osk::autoScale();
        EXPECT_NEAR(PLTCOM.SCALEF, c.scalef, 1e-12);
        if (c.ascale == 1.0) {
            EXPECT_NEAR(PLTCOM.XAVG, 5.63, 1e-6);
            EXPECT_NEAR(PLTCOM.ZAVG, 9.56, 1e-6);
        }
    }
    // Nothing measured: scale and centre stay.
    PLTCOM.XMX = PLTCOM.ZMX = -1.0E29;
    PLTCOM.XMN = PLTCOM.ZMN = 1.0E29;
    PLTCOM.SCALEF = 0.3;
    PLTCOM.XAVG = 7.0;
    osk::autoScale();
    EXPECT_EQ(PLTCOM.SCALEF, 0.3);
    EXPECT_EQ(PLTCOM.XAVG, 7.0);
    // A single point: no extent either way.
    PLTCOM.XMX = PLTCOM.XMN = 3.0;
    PLTCOM.ZMX = PLTCOM.ZMN = 4.0;
    osk::autoScale();
    EXPECT_EQ(PLTCOM.SCALEF, 0.3);
}

// The records of an unformatted sequential file: 4-byte little-endian length, data, length.
std::vector<std::string> framedRecords(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> records;
    std::size_t at = 0;
    auto length = [&](std::size_t p) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + p);
        return static_cast<std::size_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<unsigned>(b[3]) << 24);
    };
    while (at + 8 <= bytes.size()) {
        const std::size_t n = length(at);
        if (at + 8 + n > bytes.size() || length(at + 4 + n) != n) break;
        records.push_back(bytes.substr(at + 4, n));
        at += 8 + n;
    }
    return records;
}

TEST_F(ImageDeck, ScaledFrameIsReadTwice) {
    // Two requests in one frame, a title, then the end of the frame: the measuring pass
    // reads the cards from the input, the drawing pass from the scratch file.
    rf::close(IOUNIT.NSD3);
    ASSERT_EQ(rf::open(IOUNIT.NSD3, {.name = "imgscr.bin", .status = rf::OpenStatus::Scratch, .form = rf::Form::Unformatted}), 0);
    PLTCOM.MXSIZE = 2;
    plottest::RecordingDevice dev;
    cardFile({"    25    PLIM", "      TITL", "A TITLE LINE NOT READ AS A CARD", "      SLCT      SIM1",
              "      PLOT      PCGA", " END  PLOT      PSDA", "    26    NONE"});
    int flag = 0;
    osk::RC25(flag);
    ASSERT_EQ(flag, 1);
    // The measuring pass has kept the TITL card, its title line and the two cards up to
    // the first request; a card record is 72 bytes: six 4-byte words, six reals.
    rf::flush(IOUNIT.NSD3);
    const std::vector<std::string> kept = framedRecords((dir_ / "imgscr.bin").string());
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0].size(), 72u);
    EXPECT_EQ(kept[0].substr(0, 12), std::string("        TITL"));
    EXPECT_EQ(kept[1].substr(0, 31), "A TITLE LINE NOT READ AS A CARD");
    EXPECT_EQ(kept[2].substr(8, 4), "SLCT");
    EXPECT_EQ(kept[2].substr(20, 4), "SIM1");
    EXPECT_EQ(kept[3].substr(20, 4), "PCGA");
    EXPECT_EQ(kept[3].substr(24), std::string(48, '\0'));  // six zero reals
    std::vector<std::string> passes = {std::to_string(PLTCOM.MXSIZE)};
    const auto more = requests([] { return std::to_string(PLTCOM.MXSIZE); }, 1);
    passes.insert(passes.end(), more.begin(), more.end());
    EXPECT_EQ(passes, (std::vector<std::string>{"2", "2", "1", "1"}));
    EXPECT_EQ(lastFlag, 2);
    EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
    EXPECT_EQ(PLTCOM.TITLE.slice(1, 20), "NE NOT READ AS A CAR");  // columns 11-30
    // Every card was echoed once: the drawing pass read them back from the scratch file.
    const Lines listing = collect().listing;
    EXPECT_EQ(countLines(listing, "PLOT0     PCGA"), 1);
    EXPECT_EQ(countLines(listing, "TITL0"), 1);
    // The deck echo shows the title line once, under its card.
    const auto title = std::find(listing.begin(), listing.end(), " A TITLE LINE NOT READ AS A CARD");
    ASSERT_NE(title, listing.end());
    EXPECT_NE(title[-1].find("TITL0"), std::string::npos);
    EXPECT_EQ(countLines(listing, "A TITLE LINE"), 1);
    EXPECT_TRUE(dev.calls.empty());  // one frame: no new frame on the device
}

TEST_F(ImageDeck, NewFrameWithoutScaling) {
    plottest::RecordingDevice dev;
    cardFile(deck(25, "PLIM", {"PLOT      PCGA", "NXFR", "PLOT      PCGA"}));
    std::vector<std::string> frames = requests([] { return std::to_string(PLTCOM.NGRFLG(11)); });
    EXPECT_EQ(frames, (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(dev.calls, (std::vector<std::string>{"plotter newframe -1", "plotter plot 28.22 0 -3"}));
}

// In the comma form the title is its line whole from its first non-blank character,
// commas and all, at most 60 characters: the card pre-processor's record (text from
// column 11) or a line read as it stands.
TEST_F(ImageDeck, CommaTitle) {
    const std::string longTitle = "FRONT VIEW OF THE JACKET, AFLOAT AFTER ITS LAUNCH, DAY 2, AT 06.00";
    const struct {
        std::string line, title;
    } cases[] = {
        {"          FRONT,VIEW,OF,THE,JACKET", "FRONT,VIEW,OF,THE,JACKET"},
        {"FRONT, VIEW", "FRONT, VIEW"},
        {"   " + longTitle, longTitle.substr(0, 60)},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        osk::JOBCOM.IFRFMT = 1;
        PLTCOM.TITLE = "OLD TITLE";
        cardFile({"    25    PLIM", "      TITL", c.line, " END  PLOT,,,PCGA", "    26    NONE"});
        int flag = 0;
        osk::RC25(flag);
        ASSERT_EQ(flag, 1);
        EXPECT_EQ(PLTCOM.TITLE.view(), osk::FixedText<80>(c.title).view());
    }
}

}  // namespace

namespace {

class PositionRequests : public ImageDeck {};

TEST_F(PositionRequests, StoredAndGivenPositions) {
    using osk::STRDAT;
    // Structure 2's centre of gravity lies 10 along x from the rocker pin.
    for (std::size_t k = 1; k <= 6; ++k) STRDAT.POSN(k, 1) = static_cast<double>(k);  // the present position
    STRDAT.CGST(1, 1) = 5.0;
    STRDAT.CGST(1, 2) = 12.0;
    osk::TRKDAT.RPNTAB(1, 1) = 2.0;  // the rocker pin of the launch set-up
    osk::JOBCOM.ISTAFL = 1;
    // Fixed form F10.5: a value without a point has five implied decimals.
    cardFile(deck(25, "PLIM", {"PLOT      PCG1     100.0       0.0      -5.0       0.0       0.0      90.0",
                               "PLOT      PTSC",
                               "PLOT      POSC",
                               "PLOT      PRP2       1.0       2.0       3.0       0.0       0.0      90.0",
                               "PLOT      PRP3       7.0       8.0       9.0       0.0       0.0      30.0",
                               "PLOT      PSDA",
                               "PLOT      PCGA",
                               "FILE              30.9"}));
    const double yaw = 90.0 / osk::sp(57.2958f);
    int flag = 0;
    osk::RC25(flag);  // PTSC: the second set, with the PCG1 values
    ASSERT_EQ(flag, 1);
    EXPECT_EQ(STRDAT.POSN(1, 1), 100.0);
    EXPECT_EQ(STRDAT.POSN(3, 1), -5.0);
    EXPECT_NEAR(STRDAT.POSN(6, 1), yaw, 1e-12);
    EXPECT_EQ(PLTCOM.NRDREC, 0);
    // The body x axis of the jacket, yawed 90 degrees, points along global y.
    EXPECT_NEAR(osk::TSTEP.XREF(2, 1), 1.0, 1e-6);
    osk::RC25(flag);  // POSC: the first set, the position when the reader started
    EXPECT_EQ(STRDAT.POSN(1, 1), 1.0);
    EXPECT_EQ(STRDAT.POSN(6, 1), 6.0);
    // PRP2 and PRP3 are stored positions, no request; PRP2 with a yaw of 90 degrees
    // puts the barge's centre of gravity 10 along global y from the given pin point.
    osk::RC25(flag);  // PSDA
    EXPECT_NEAR(PLTCOM.LATEST(1, 2), 1.0, 1e-4);  // 57.2958 is not quite 180 / pi
    EXPECT_NEAR(PLTCOM.LATEST(2, 2), 12.0, 1e-6);
    EXPECT_NEAR(PLTCOM.LATEST(3, 2), 3.0, 1e-9);
    // PRP3 is relative to structure 2: the yaws add up to 120 degrees.
    EXPECT_NEAR(PLTCOM.LATEST(6, 3), 120.0 / osk::sp(57.2958f), 1e-6);
    EXPECT_EQ(PLTCOM.LATEST(1, 3), 7.0);
    // PSDA: every structure at its model centre of gravity, angles zero.
    EXPECT_EQ(STRDAT.POSN(1, 1), 5.0);
    EXPECT_EQ(STRDAT.POSN(1, 2), 12.0);
    EXPECT_EQ(STRDAT.POSN(6, 1), 0.0);
    osk::RC25(flag);  // PCGA
    EXPECT_EQ(STRDAT.POSN(1, 2), 0.0);
    EXPECT_EQ(flag, 1);
    osk::RC25(flag);  // FILE, then the end
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(PLTCOM.MINP, 30);  // deck 25: the first real, truncated
    EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
}

}  // namespace
