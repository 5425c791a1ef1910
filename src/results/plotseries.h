// The plot-series file of a launch: the history store turned into value-against-
// time series for the viewer, with their table on the listing.
#pragma once

#include <string>
#include <vector>

namespace osk {

// One entry of the plot-series list: one row of the history store.  An unnamed
// entry (name "BLANK") is never written.
struct PlotSeriesEntry {
    std::string name;         // 16 characters: an 8-character code, blank-padded
    std::string description;  // 48 characters
    int structure = 0;        // 1 to 3
    int row = 0;              // row of the history store of its structure
    bool named() const { return name.rfind("BLANK", 0) != 0; }
};

// The entry list of the structures shown (1 only with option STR1; structure 3
// never named), in store order.
std::vector<PlotSeriesEntry> plotSeriesEntries();

// Writes the series of the launch analysis in hand to the plot-series file and
// their table to the listing; nothing without option VTFF.
void WRTPLS();

}  // namespace osk
