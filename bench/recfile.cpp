// Timings of the record-file layer: rendering 10 million F and E fields through
// the format engine, and writing 1 million listing lines of 132 characters to a
// unit in a temporary directory.  Prints both figures in seconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/fmtengine.h"
#include "platform/recfile.h"

namespace {

struct CountingSink : rf::detail::RecordSink {
    std::size_t chars = 0;
    int record(std::string_view rec) override {
        chars += rec.size();
        return 0;
    }
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
    // Values of many magnitudes, both signs.
    constexpr int kValues = 4096;
    static double values[kValues];
    unsigned seed = 12345;
    for (double& v : values) {
        seed = seed * 1103515245u + 12345u;
        double m = static_cast<double>(seed % 1000000u) / 1000.0;
        v = (seed & 0x10000u) ? -m : m;
    }

    // 1. 10 million fields: 1 million records of five F and five E fields.
    rf::Format fields("(5F12.4,5E14.6)");
    CountingSink sink;
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < 1000000; ++r) {
        const double* v = values + (r * 10) % (kValues - 10);
        rf::Out items[] = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
        rf::detail::formatWrite(fields, items, sink, 1u << 20);
    }
    double fieldSeconds = seconds(std::chrono::steady_clock::now() - t0);
    std::printf("10000000 F and E fields rendered: %.3f s (%zu characters)\n", fieldSeconds, sink.chars);

    // 2. 1 million listing lines of 132 characters to a unit.
    std::string dirTemplate = (std::filesystem::temp_directory_path() / "osk_bench_XXXXXX").string();
    if (mkdtemp(dirTemplate.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string path = dirTemplate + "/listing.lis";
    rf::OpenSpec spec;
    spec.name = path;
    spec.status = rf::OpenStatus::Unknown;
    int st = rf::open(21, spec);
    if (st != 0) {
        std::printf("listing lines: open gave status %d (units not available)\n", st);
        std::filesystem::remove_all(dirTemplate);
        return 1;
    }
    const rf::Format& line = rf::cachedFormat("(1X,I6,2X,A8,7F12.4,2E14.6,A3)");
    auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000000; ++i) {
        const double* v = values + (i * 9) % (kValues - 9);
        st = rf::write(21, line, {i, "MEMBER", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], " ||"});
        if (st != 0) break;
    }
    int closeStatus = rf::close(21);
    double lineSeconds = seconds(std::chrono::steady_clock::now() - t1);
    auto bytes = std::filesystem::file_size(path);
    std::printf("1000000 listing lines of 132 characters written: %.3f s (status %d, %ju bytes)\n", lineSeconds,
                st != 0 ? st : closeStatus, static_cast<std::uintmax_t>(bytes));
    std::filesystem::remove_all(dirTemplate);
    return st != 0 || closeStatus != 0 ? 1 : 0;
}
