// System queries behind one small interface, so that tests can give fixed answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace osk::sys {

struct DateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Queries {
public:
    virtual ~Queries() = default;
    virtual std::string loginName();        // "" when the system gives none
    virtual std::string hostName();
    virtual std::string processor();        // e.g. "x86_64"
    virtual std::string osVersion();        // kernel name and release
    virtual std::string networkAddress();   // hardware address of the first non-loopback adapter, "" when none
    virtual long processId();
    virtual DateTime now();                 // local date and time
    virtual std::optional<std::string> env(std::string_view name);
};

// The queries in force: the Linux ones unless a test installed its own.
Queries& queries();
// Installs q (not owned) in place of the Linux queries; nullptr restores them.
void setQueries(Queries* q);

}  // namespace osk::sys
