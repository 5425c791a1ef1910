// Routines of other subsystems that the load file's model check calls: the FEM
// import's model reader and the data-group queries.  The results library sits below
// them, so it reaches them through this table; the program installs the real
// routines at its start.  Until then the table holds stand-ins that only open the
// model file, which is what the results library's own tests run with.
#pragma once

#include <span>
#include <string_view>

namespace osk {

struct FemModelAccess {
    // Opens name + extension (formatted, OLD) on the unit and loads the model into
    // the database; the file stays open on the unit.
    void (*RDTFEM)(int unit, std::string_view name, std::string_view extension, int& status);
    // Number of records of a data group, with the group's reference values.
    void (*GNRC73)(std::string_view group, int& count, std::span<int> references, int& nrefs, int& status);
    // The record with the given reference values into the buffer.
    void (*GRES73)(std::string_view group, int& words, std::span<const int> references, int nrefs,
                   std::span<float> buffer, int size, int& status);
};

// The table in use (the stand-ins until the program installs the real routines).
FemModelAccess& femModelAccess();

}  // namespace osk
