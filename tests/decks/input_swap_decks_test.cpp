// The input is opened once and read through that open: a file put in its name's
// place after the run judged it (a named pipe, another deck) is never read, and the
// run goes on as if nothing had been put there.  The swap is made at a fixed point
// of the run by a shim preloaded into the program (shim/swap_at_open.cpp): right
// after the program has opened the input to judge it (or made the restart input),
// at the next open of any file, it renames a prepared file over that name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "deckrun.h"
#include "listing_mask.h"

namespace {

namespace fs = std::filesystem;

using deckrun::maskedListing;

struct Swap {
    std::string after;     // the swap comes at the next open after this file's
    int count;             // count-th open
    std::string put;       // the file put in the place: "FIFO" for a named pipe, else this deck
    std::string replaced;  // the name it takes
};

// Runs the input in the directory with the swap made during the run.
deckrun::Result runSwapped(const fs::path& dir, const std::string& input, const Swap& swap) {
    const fs::path prepared = dir / "prepared";
    if (swap.put == "FIFO")
        ::mkfifo(prepared.c_str(), 0644);
    else
        deckrun::writeFile(prepared, swap.put);
    const std::string prefix = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 LD_PRELOAD='" +
                               std::string(OSK_SWAP_SHIM) + "' OSK_SWAP_AFTER='" + swap.after + "' OSK_SWAP_COUNT=" +
                               std::to_string(swap.count) + " OSK_SWAP_FROM=prepared OSK_SWAP_TO='" + swap.replaced +
                               "' timeout 120";
    return deckrun::run(dir, {"/INPUT=" + input}, prefix);
}

// The same run twice, once as it stands and once with the swap: the same exit code
// and the same listing.  `setUp` prepares each directory.
void expectSwapUnseen(const std::string& input, const Swap& swap, const std::function<void(const fs::path&)>& setUp) {
    deckrun::TempDir plain, swapped;
    setUp(plain.path());
    setUp(swapped.path());
    const deckrun::Result expected = deckrun::run(plain.path(), {"/INPUT=" + input});
    const deckrun::Result result = runSwapped(swapped.path(), input, swap);
    EXPECT_EQ(result.exitCode, expected.exitCode) << result.out.substr(0, 2000);
    const std::string listing = fs::path(input).stem().string() + ".LOG";
    EXPECT_EQ(maskedListing(swapped.path() / listing), maskedListing(plain.path() / listing));
    EXPECT_FALSE(deckrun::hasText(swapped.path() / listing, "COULD NOT OPEN INPUT FILE"));
    // The swap was made.
    EXPECT_FALSE(fs::exists(swapped.path() / "prepared"));
    if (swap.put == "FIFO") {
        EXPECT_TRUE(fs::is_fifo(swapped.path() / swap.replaced));
    }
}

// The example deck with its first node 1 m lower: another listing.
std::string otherDeck() {
    std::string deck = deckrun::exampleDeck();
    const std::string node = "      NODE         1       0.0       0.0     -40.0";
    return deck.replace(deck.find(node), node.size(), "      NODE         1       0.0       0.0     -41.0");
}

// The input's name is opened once: the open that judges the input, through which
// the run reads it (the files that its conversion cards name among the rest).
constexpr int kJudged = 1;

TEST(InputSwap, TheCardsAreReadFromTheFileJudged) {
    const auto example = [](const fs::path& d) { deckrun::writeFile(d / "job.inp", deckrun::exampleDeck()); };
    for (const std::string& put : {std::string("FIFO"), otherDeck()}) {
        SCOPED_TRACE(put.substr(0, 4));
        expectSwapUnseen("job.inp", {"job.inp", kJudged, put, "job.inp"}, example);
    }
}

// A comma-form RESTART 1 rebuilds its input into the restart input and reads its
// cards from that: neither the input (swapped right after it was judged) nor the
// restart input (swapped right after it was made) is read again through its name.
// The model part of a floating box comes from a DATA run; the restart finds its
// equilibrium.
TEST(InputSwap, TheRestartInputIsReadFromTheFilesMade) {
    const std::string job = "JOB,ZIDIV,METRIC,,,8.1\nTITLE,BOX\n";
    const std::string box =
        "NODE,1,-50.0,-15.0,0.0\nNODE,2,-50.0,-15.0,10.0\nNODE,3,-50.0,15.0,0.0\nNODE,4,-50.0,15.0,10.0\n"
        "NODE,5,50.0,-15.0,0.0\nNODE,6,50.0,-15.0,10.0\nNODE,7,50.0,15.0,0.0\nNODE,8,50.0,15.0,10.0\n"
        "NODE,9,0.0,0.0,6.0\nMATE,1,15384600.,0.0\nGEOM,PMAS,1,246153600.,0.0,0.0,246153600.,0.0,246153600.\n"
        "NSE1,QPPL,101,2,4,3,1\nNSE1,QPPL,102,5,7,8,6\nNSE1,QPPL,103,1,5,6,2\nNSE1,QPPL,104,4,8,7,3\n"
        "NSE1,QPPL,105,3,7,5,1\nNSE1,QPPL,106,2,6,8,4\nNSE1,PMAS,200,9,0,0,1,1\n";
    const std::string restart = job + "OPTIONS,END\nRESTART,1\nMXNI,,200\nPOS1,0.0,0.0,2.0,0.0,0.0,0.0\nEQON\n";
    const auto modelPart = [&](const fs::path& d) {
        deckrun::writeFile(d / "model.inp", job + "OPTIONS,DATA,END\n" + box);
        ASSERT_EQ(deckrun::run(d, {"/INPUT=model"}).exitCode, 0);
        deckrun::writeFile(d / "job.inp", restart);
    };
    std::string other = restart;
    other.replace(other.find("POS1,0.0,0.0,2.0"), 16, "POS1,0.0,0.0,3.0");
    for (const std::string& put : {std::string("FIFO"), other}) {
        SCOPED_TRACE(put.substr(0, 4));
        expectSwapUnseen("job.inp", {"job.inp", kJudged, put, "job.inp"}, modelPart);
        expectSwapUnseen("job.inp", {"restart1.inp", 1, put, "restart1.inp"}, modelPart);
    }
}

}  // namespace
