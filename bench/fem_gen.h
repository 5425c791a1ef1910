// Generator of FEM model files in the card form of the interface files: a lattice
// of nodes, beams between neighbouring nodes, a few shared pipe sections, two
// materials, point masses on the top nodes and a concept table (one concept per
// beam).  Used by the loading benchmark and by the benchmarks of the model import.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace femgen {

struct Model {
    int nodes = 0;
    int beams = 0;
    long long records = 0;
};

class CardWriter {
public:
    explicit CardWriter(std::FILE* f) : f_(f) {}
    void record(const char* name, std::initializer_list<double> values) {
        std::vector<double> v(values);
        record(name, v);
    }
    void record(const char* name, const std::vector<double>& v) {
        for (std::size_t i = 0; i < v.size(); i += 4) {
            std::fprintf(f_, "%-8s", i == 0 ? name : "");
            for (std::size_t k = i; k < i + 4 && k < v.size(); ++k) std::fprintf(f_, "%16.8E", v[k]);
            std::fputc('\n', f_);
        }
        ++records_;
    }
    void text(const std::string& line) { std::fprintf(f_, "%-72s\n", line.c_str()); }
    long long records() const { return records_; }

private:
    std::FILE* f_;
    long long records_ = 0;
};

// Writes a model of about `beams` beams: an n x n x m lattice whose beams run along
// the three axes.  Returns the counts; nodes 0 when the file cannot be written.
inline Model writeModel(const std::string& path, int beams) {
    Model m;
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return m;
    // Beams of an n x n x k lattice: 3 n^2 k - 2 n k - n^2 (k levels of n x n nodes).
    int n = 2, k = 2;
    while (3LL * n * n * k - 2LL * n * k - 1LL * n * n < beams) {
        if (k < 4 * n) ++k; else ++n;
    }
    auto id = [&](int i, int j, int l) { return 1 + i + n * (j + n * l); };
    CardWriter w(f);
    w.record("IDENT", {1, 1, 3, 0});
    w.record("DATE", {1, 0, 1, 72});
    w.text("GENERATED LATTICE MODEL");
    m.nodes = n * n * k;
    for (int node = 1; node <= m.nodes; ++node) w.record("GNODE", {static_cast<double>(1000 + node), static_cast<double>(node), 6, 123456});
    for (int l = 0; l < k; ++l)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                w.record("GCOORD", {static_cast<double>(id(i, j, l)), 12.0 * i, 12.0 * j, -60.0 + 10.0 * l});
    int e = 0;
    auto beam = [&](int a, int b) {
        ++e;
        w.record("GELMNT1", {static_cast<double>(5000 + e), static_cast<double>(e), 15, 0, static_cast<double>(a),
                             static_cast<double>(b)});
        w.record("GELREF1", {static_cast<double>(e), static_cast<double>(1 + e % 2), static_cast<double>(1 + e % 5), 0, 0,
                             0, 0, 0, 0, 0, 0, 0});
        w.record("SCONCEPT", {8, static_cast<double>(e), 1, 2, static_cast<double>(e), 0, 0, 0});
    };
    for (int l = 0; l < k && e < beams; ++l)
        for (int j = 0; j < n && e < beams; ++j)
            for (int i = 0; i < n && e < beams; ++i) {
                if (i + 1 < n && e < beams) beam(id(i, j, l), id(i + 1, j, l));
                if (j + 1 < n && e < beams) beam(id(i, j, l), id(i, j + 1, l));
                if (l + 1 < k && e < beams) beam(id(i, j, l), id(i, j, l + 1));
            }
    m.beams = e;
    w.record("MISOSEL", {1, 2.1e11, 0.3, 7850, 0, 1.2e-5});
    w.record("MISOSEL", {2, 2.05e11, 0.3, 7850, 0, 1.2e-5});
    for (int s = 1; s <= 5; ++s) w.record("GPIPE", {static_cast<double>(s), 0.5 + 0.25 * s, 0.6 + 0.25 * s, 0.02 + 0.005 * s, 1, 1});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) w.record("BNMASS", {static_cast<double>(id(i, j, k - 1)), 6, 5e4, 5e4, 5e4, 0, 0, 0});
    w.record("IEND", {0, 0, 0, 0});
    m.records = w.records();
    std::fclose(f);
    return m;
}

}  // namespace femgen
