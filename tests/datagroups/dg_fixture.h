// The fixture of the data-group tests: the toolkit started as the FEM loader starts
// it, records put by name, words of MD-file 1, sequential files on unit 20.
#pragma once

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../storage/storage_fixture.h"
#include "datagroups/datagroups.h"
#include "frame/message.h"
#include "storage/dhs.h"
#include "storage/mdfile.h"
#include "storage/textpack.h"

namespace dgtest {

using namespace osk;
using storagetest::StorageTest;

class DataGroupTest : public StorageTest {
protected:
    // The toolkit started as the FEM loader starts it, MD-file 1 the output file.
    void startDatabase() {
        MESSAG(69, 5, 2);
        int ncda = 50, ierr = 0;
        const std::vector<int> iucd{11, 12}, iumd{13, 14};
        ZEFTOL(69, -1, ncda, iucd, 2, iumd, ierr);
        ASSERT_EQ(ierr, 0);
        DHSCTL.IW = storagetest::kPrintUnit;
        int nin = 0, nout = 1, e = 0;
        DFIL73(nin, "DEFAULT", nout, "KELDOR", 0, e);
        ASSERT_EQ(e, 0);
    }
    int put(const std::string& name, std::vector<float> fields) {
        fields.insert(fields.begin(), static_cast<float>(fields.size() + 1));
        int nw = static_cast<int>(fields.size()), nwput = nw, e = 0;
        PRES73(name, nw, fields, nwput, e);
        return e;
    }
    int word(int ipt) {
        int w = 0;
        MARI02(1, ipt, 1, std::span<int>(&w, 1));
        return w;
    }
    float real(int ipt) {
        float w = 0;
        MARS02(1, ipt, 1, std::span<float>(&w, 1));
        return w;
    }
    int ind(const std::string& name) {
        int i = 0, nref = 0, irec = 0, e = 0;
        CDGN73(name, i, nref, irec, e);
        return i;
    }
    // A DATE record of two 72-character lines, all A and all B.
    static std::vector<float> dateRecord() {
        std::vector<float> date(43, 0.0f);
        const float head[] = {43, 1, 0, 2, 72};
        std::copy(head, head + 5, date.begin());
        for (int line = 0; line < 2; ++line) {
            std::array<int, 19> packed{};
            int nchar = 0, nwords = 0;
            TXPK73(std::string(72, line == 0 ? 'A' : 'B'), nchar, packed, nwords);
            std::memcpy(&date[static_cast<std::size_t>(5 + 19 * line)], packed.data(), sizeof packed);
        }
        return date;
    }
    // Opens a file of the test directory on a unit; the I/O status.
    int openUnit(int unit, const std::string& file, rf::OpenStatus status, rf::Form form) {
        rf::OpenSpec spec;
        const std::string name = path(file);
        spec.name = name;
        spec.status = status;
        spec.form = form;
        return rf::open(unit, spec);
    }
    // A sequential output file on unit 20.
    void startSequential(const std::string& file, const char* form) {
        ASSERT_EQ(openUnit(20, file, rf::OpenStatus::Unknown,
                           std::string(form) == "FORMATTED" ? rf::Form::Formatted : rf::Form::Unformatted),
                  0);
        int nin = 0, nout = 20, e = 0;
        DFIL73(nin, "DEFAULT", nout, form, 0, e);
        ASSERT_EQ(e, 0);
    }
    std::vector<std::string> lines(const std::string& file) {
        rf::close(20);
        std::vector<std::string> out;
        std::ifstream in(path(file));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // Record lengths (bytes) of a file of length-framed records, decoded here.
    std::vector<std::uint32_t> frames(const std::string& file, std::string* bytes = nullptr) {
        rf::close(20);
        const std::string b = bytesOf(file);
        if (bytes) *bytes = b;
        std::vector<std::uint32_t> out;
        std::size_t p = 0;
        while (p + 4 <= b.size()) {
            const std::uint32_t n = wordAt(b.substr(p, 4), 0);
            EXPECT_EQ(wordAt(b.substr(p + 4 + n, 4), 0), n);
            out.push_back(n);
            p += 8 + n;
        }
        EXPECT_EQ(p, b.size());
        return out;
    }
};

}  // namespace dgtest
