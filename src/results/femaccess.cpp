#include "results/femaccess.h"

#include "frame/files.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {
namespace {

// Stand-in: the model is not loaded into a database; only the file is opened on the
// unit (formatted, OLD), as the model copy of the load file needs.
void standInRDTFEM(int unit, std::string_view name, std::string_view extension, int& status) {
    OPNFIL(unit, "", name, extension, "OLD", "FORMATTED", status);
    if (status != 0)
        rf::write(IOUNIT.LPRINT, "(A,I8)", {" ***** COULD NOT OPEN JACKET INPUT FILE. ERROR CODE:", status});
}

// Stand-in: no database, so no records and no failure.
void standInGNRC73(std::string_view, int& count, std::span<int>, int& nrefs, int& status) {
    count = 0;
    nrefs = 0;
    status = 0;
}

// Stand-in: nothing is fetched.
void standInGRES73(std::string_view, int& words, std::span<const int>, int, std::span<float>, int, int& status) {
    words = 0;
    status = 0;
}

}  // namespace

FemModelAccess& femModelAccess() {
    static FemModelAccess access{&standInRDTFEM, &standInGNRC73, &standInGRES73};
    return access;
}

}  // namespace osk
