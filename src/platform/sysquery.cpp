/*
 * Answers questions about the user, machine, process, clock and environment through libc and Linux
 * calls. Callers go through queries(), which returns the installed replacement or else a static
 * object built on first use. The string queries give an empty string when their system call fails,
 * while env() returns nullopt for an unset variable, so a variable set to nothing stays distinct.
 */
#include "platform/sysquery.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace osk::sys {

std::string Queries::loginName() {
    // The account of the effective user id comes first; USER is only a fallback, since any parent
    // process can set it.
    if (const struct passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    if (const char* u = std::getenv("USER")) return u;
    return "";
}

std::string Queries::hostName() {
    char buf[256] = {};
    // One byte is held back so that the zeroed buffer still ends the string if the name is cut.
    if (gethostname(buf, sizeof buf - 1) != 0) return "";
    return buf;
}

std::string Queries::processor() {
    struct utsname u{};
    if (uname(&u) != 0) return "";
    return u.machine;
}

std::string Queries::osVersion() {
    struct utsname u{};
    if (uname(&u) != 0) return "";
    return std::string(u.sysname) + " " + u.release;
}

std::string Queries::networkAddress() {
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "";
    std::string result;
    for (struct ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
        if (a->ifa_flags & IFF_LOOPBACK) continue;
        const auto* ll = reinterpret_cast<const struct sockaddr_ll*>(a->ifa_addr);
        if (ll->sll_halen != 6) continue;
        char buf[13];
        // Each call writes two digits and a terminator that the next call overwrites: 6 * 2 + 1 =
        // 13 bytes.
        for (int i = 0; i < 6; ++i) std::snprintf(buf + 2 * i, 3, "%02X", ll->sll_addr[i]);
        result = buf;
        break;
    }
    freeifaddrs(list);
    return result;
}

long Queries::processId() { return static_cast<long>(getpid()); }

DateTime Queries::now() {
    struct timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm t{};
    localtime_r(&ts.tv_sec, &t);
    DateTime d;
    d.year = t.tm_year + 1900;
    d.month = t.tm_mon + 1;
    d.day = t.tm_mday;
    d.hour = t.tm_hour;
    d.minute = t.tm_min;
    d.second = t.tm_sec;
    // 987654321 ns gives 98; the division cuts, so the value stays within 0 to 99.
    d.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
    return d;
}

std::optional<std::string> Queries::env(std::string_view name) {
    const char* v = std::getenv(std::string(name).c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

namespace {
Queries& linuxQueries() {
    static Queries q;
    return q;
}
Queries* current = nullptr;
}  // namespace

Queries& queries() { return current ? *current : linuxQueries(); }
void setQueries(Queries* q) { current = q; }

}  // namespace osk::sys
