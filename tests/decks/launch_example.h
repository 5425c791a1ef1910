// The launch example of the guide, cut to 20 steps of 0.1 s, and its restarts: the
// first run and the later runs of the restart-file rows.
#pragma once

#include <filesystem>
#include <string>

#include "deckrun.h"

namespace launchexample {

// The launch example with 20 steps of 0.1 s, run as `module`.
inline std::string exampleLaunch(const std::string& module = "DEZEVE") {
    std::string deck = deckrun::readBytes(std::filesystem::path(OSK_SOURCE_DIR) / "examples" / "launch.inp");
    deck.replace(deck.find("JOB DEZEVE"), 10, "JOB " + module);
    deck.replace(deck.find("OPTIONS VTFF NODL END"), 21, "OPTIONS NODL END");
    deck.replace(deck.find("      TIME    1500.0"), 20, "      TIME      20.0");
    return deck;
}

// The example's cards from the one that starts with `card` on, after the head of
// a restart of `module` with the option words `options`.
inline std::string exampleRestart(const std::string& module, const std::string& options, int stage,
                                  const std::string& card) {
    const std::string deck = exampleLaunch();
    return "JOB " + module + " METRIC               8.1\nTITLE LATER\nOPTIONS NODL" + options + " END\nRESTART  " +
           std::to_string(stage) + "\n" + deck.substr(deck.find(card));
}

}  // namespace launchexample
