// Fixed answers to the system queries for the frame tests: every query answers from
// a field, and the environment holds only the variables in `vars`.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sysquery.h"

namespace fakequeries {

class FakeQueries : public osk::sys::Queries {
public:
    std::string login = "anna";
    std::string host = "hosta";
    std::string machine = "x86_64";
    std::string os = "Linux 6.1.0-test";
    std::string address = "0A1B2C3D4E5F";
    long pid = 4711;
    osk::sys::DateTime time{2026, 12, 13, 9, 5, 7, 0};
    std::map<std::string, std::string, std::less<>> vars;

    std::string loginName() override { return login; }
    std::string hostName() override { return host; }
    std::string processor() override { return machine; }
    std::string osVersion() override { return os; }
    std::string networkAddress() override { return address; }
    long processId() override { return pid; }
    osk::sys::DateTime now() override { return time; }
    std::optional<std::string> env(std::string_view name) override {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace fakequeries
