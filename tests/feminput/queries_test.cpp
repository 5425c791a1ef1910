// The toolkit's model queries on a loaded model: the superelement list, the reference
// options of an element, the section search, the record-kind dictionary and the
// property data of a concept.
#include <gtest/gtest.h>

#include "datagroups/datagroups.h"
#include "fem_fixture.h"

namespace femtest {
namespace {

class QueryTest : public FemTest {
protected:
    // Loads the records (an IEND is added) into the database.
    void load(const std::string& records) {
        write("model.FEM", records + kIend);
        int status = 0;
        RDTFEM(92, "model", ".FEM", status);
        ASSERT_EQ(status, 0);
    }
    // Adds a record to the loaded database and completes its table.
    void put(const std::string& name, std::vector<float> fields) {
        fields.insert(fields.begin(), static_cast<float>(fields.size() + 1));
        int nw = static_cast<int>(fields.size()), nwput = nw, e = 0;
        PRES73(name, nw, fields, nwput, e);
        ASSERT_GE(e, 0);
        int nin = 1, nout = 1;
        DFIL73(nin, "KELDOR", nout, "KELDOR", 0, e);
    }
};

const std::string kElements =
    rec("GELMNT1", {201, 1, 15, 0, 1, 2}) + rec("GELMNT1", {202, 2, 15, 0, 2, 1}) +
    // Element 1: MATNO 3, GEONO by node (4, 5), ECCNO by node (7, 8).  Element 2: GEONO 6.
    rec("GELREF1", {1, 3, 0, 0, 0, 0, 0, 0, -1, 0, -1, 0, 4, 5, 7, 8}) +
    rec("GELREF1", {2, 3, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0});

TEST_F(QueryTest, ElementOptionsGiveOneValueOrOneValuePerNode) {
    load(kElements);
    struct Case {
        const char* option;
        int element, mxval;
        std::vector<int> values;
        int ierr;
    };
    const Case cases[] = {
        {"MATNO", 1, 2, {3}, 0},        {"GEONO", 0, 2, {4, 5}, 0}, {"geo", 0, 1, {4}, 1},
        {"ECCNO", 0, 2, {7, 8}, 0},     {"GEONO", 2, 2, {6}, 0},    {"ECCNO", 0, 2, {}, 0},
        {"NOSUCH", 0, 2, {}, -2},       {"MATNO", 0, 0, {}, -6},    {"MATNO", 9, 2, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        std::array<int, 4> v{};
        int nval = -1, ierr = 99;
        ZEFGF1(c.option, c.element, c.mxval, nval, v, ierr);
        EXPECT_EQ(ierr, c.ierr);
        ASSERT_EQ(nval, static_cast<int>(c.values.size()));
        for (int k = 0; k < nval; ++k) EXPECT_EQ(v[static_cast<std::size_t>(k)], c.values[static_cast<std::size_t>(k)]);
    }
    ZEFSTA = ElementReferenceState{};
    std::array<int, 2> v{};
    int nval = 0, ierr = 0;
    ZEFGF1("MATNO", 0, 2, nval, v, ierr);
    EXPECT_EQ(ierr, -3);
}

TEST_F(QueryTest, SectionSearchTakesTheSectionKindsBeforeTheGeneralBeam) {
    std::vector<double> longBox(1200, 7.0);
    longBox[0] = 16, longBox.back() = 8.0;
    load(rec("GBEAMG", {12, 0, 3.0, 0}) + rec("GPIPE", {12, 1, 1.2, 0.02}) + rec("GBOX", {13, 1, 2, 3}) +
         rec("GBEAMG", {14, 0, 4.0, 0}) + rec("GBOX", longBox));
    std::vector<float> buf(100);
    FixedText<8> name("X");
    int nw = -1;
    ZEFSEC("SECTION", 0, name, nw, buf, 100);
    EXPECT_EQ(nw, 0);
    EXPECT_TRUE(name.isBlank());
    const std::pair<int, const char*> found[] = {{12, "GPIPE"}, {13, "GBOX"}, {14, "GBEAMG"}, {15, ""}};
    for (const auto& [section, group] : found) {
        ZEFSEC("SECTION", section, name, nw, buf, 100);
        EXPECT_EQ(name.trimmed(), group) << section;
    }
    ZEFSEC("GBOX", 12, name, nw, buf, 100);  // one group only
    EXPECT_EQ(nw, 0);
    ZEFSEC("GPIPE", 12, name, nw, buf, 100);
    EXPECT_EQ(name.trimmed(), "GPIPE");
    EXPECT_FLOAT_EQ(buf[3], 1.2f);
    // The caller's room: the first words only, or a long record whole.
    ZEFSEC("SECTION", 12, name, nw, buf, 3);
    EXPECT_EQ(nw, 3);
    EXPECT_EQ(name.trimmed(), "GPIPE");
    std::vector<float> big(1300);
    ZEFSEC("SECTION", 16, name, nw, big, 1300);
    EXPECT_EQ(name.trimmed(), "GBOX");
    ASSERT_EQ(nw, 1201);
    EXPECT_EQ(big[1200], 8.0f);
    // A section put after the searches is found by the next one.
    put("GPIPE", {15, 1, 1.5, 0.03});
    ZEFSEC("SECTION", 15, name, nw, buf, 100);
    EXPECT_EQ(name.trimmed(), "GPIPE");
    EXPECT_FLOAT_EQ(buf[3], 1.5f);
}

TEST_F(QueryTest, DictionaryRowsAndTheWalkPastTheLastKind) {
    FixedText<8> name("GELREF1");
    RecordKind row;
    int ierr = 0;
    GETRKD(0, name, row, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(row.category.view(), "MODL");
    EXPECT_EQ(row.N3, 5);
    EXPECT_EQ(row.kind3[1].view(), "SECT");
    EXPECT_EQ(row.ipos3[1], -1);
    name = "TDSECT";
    GETRKD(0, name, row, ierr);
    EXPECT_EQ(row.F1 + row.F2 + row.F3, 2);
    name = "IEND";
    GETRKD(0, name, row, ierr);
    EXPECT_EQ(ierr, 1);
    GETRKD(2, name, row, ierr);
    EXPECT_EQ(ierr, -3);
    GETRKD(2, name, row, ierr);
    EXPECT_EQ(ierr, -3);
    GETRKD(2, name, row, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(name.view(), "????????");
    name = "NOSUCH";
    GETRKD(0, name, row, ierr);
    EXPECT_EQ(ierr, -4);
    GETRKD(-1, name, row, ierr);
    EXPECT_EQ(ierr, -1);
    int f1 = 0;
    for (const RecordKind& r : RKDICT()) f1 += r.F1;
    EXPECT_EQ(f1, 72);
}

TEST_F(QueryTest, ConceptDataComeFromTheSelectorsOfItsPropertyList) {
    load(rec("SCONPLIS", {5, 10, 1, 1, 7}) + rec("SPROSELE", {7, 7, 2, 5, 8, 3, 9}) +
         rec("SPROHYDR", {7, 8, 2, 505, 1.5, 500, 1}) + rec("SPROMATR", {5, 9, 1, 1, 1}) +
         rec("SCONPLIS", {5, 11, 1, 2, 7}) + rec("SCONPLIS", {5, 12, 1, 1, 99}));
    std::vector<float> data(10, 0.0f);
    int n = 0, ierr = 0;
    GETCAT(10, "SPROHYDR", data, 10, n, ierr);
    EXPECT_EQ(ierr, 0);
    ASSERT_EQ(n, 4);  // the fields of the property record from field 3 on
    EXPECT_FLOAT_EQ(data[0], 505.0f);
    EXPECT_FLOAT_EQ(data[1], 1.5f);
    EXPECT_FLOAT_EQ(data[3], 1.0f);
    GETCAT(10, "SPROHYDR", data, 3, n, ierr);  // more data than room
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(n, 4);
    GETCAT(3, "SPROHYDR", data, 10, n, ierr);  // no property list
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ierr, 0);
    GETCAT(11, "SPROHYDR", data, 10, n, ierr);  // a pair that is not a selector
    EXPECT_EQ(ierr, -1);
    GETCAT(12, "SPROHYDR", data, 10, n, ierr);  // a selector that cannot be read
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(contains("log.txt", "GETCAT: Error from VORIVAV:"));
}

TEST_F(QueryTest, HierarchyListIsDepthFirstFromTheGivenReference) {
    load(kElements);
    std::vector<int> list;
    int nsel = -1, ierr = -1;
    GESLST(1, list, nsel, ierr);  // no hierarchy
    EXPECT_EQ(nsel, 0);
    // One record of reference 5: listed as superelement 1 without being read.
    put("HIERARCH", {5, 0, 0, 1, 0, 0, 0});
    GESLST(1, list, nsel, ierr);
    EXPECT_EQ(nsel, 1);
    EXPECT_EQ(list, std::vector<int>{1});
    // 1 -> (2, 0, 3); 2 -> (4); 3 and 4 listed, 1 and 2 not.
    put("HIERARCH", {1, 0, 0, 0, 0, 0, 3, 2, 0, 3});
    put("HIERARCH", {2, 0, 0, 0, 0, 0, 1, 4});
    put("HIERARCH", {3, 0, 0, 1, 0, 0, 0});
    put("HIERARCH", {4, 0, 0, 1, 0, 0, 0});
    GESLST(1, list, nsel, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(list, (std::vector<int>{4, 3}));
    GESLST(2, list, nsel, ierr);
    EXPECT_EQ(list, std::vector<int>{4});
}

TEST_F(QueryTest, AHierarchyDeeperThanTheStackStopsTheRun) {
    load(kElements);
    // A chain of 101 records: record k lists k + 1; the last lists a child 0.
    for (int k = 1; k <= 101; ++k) put("HIERARCH", {float(k), 0, 0, 0, 0, 0, 1, k == 101 ? 0.0f : float(k + 1)});
    std::vector<int> list;
    int nsel = 0, ierr = 0;
    try {
        GESLST(1, list, nsel, ierr);
        ADD_FAILURE() << "no stop";
    } catch (const ProgramStop& stop) {
        EXPECT_EQ(stop.exitCode, 1);
    }
    EXPECT_TRUE(contains("log.txt", "SYSTEM ERROR IN ROUTINE: IPUSH"));
}

TEST(ToolkitStack, EmptyAndFullStacksStopTheRun) {
    resetRunState();
    IPRSET();
    for (int k = 1; k <= kStackSize; ++k) IPUSH(k);
    EXPECT_THROW(IPUSH(0), ProgramStop);
    int v = 0;
    IPOP(v);
    EXPECT_EQ(v, kStackSize);
    IPRSET();
    EXPECT_TRUE(IPEMPT());
    EXPECT_THROW(IPOP(v), ProgramStop);
    rf::close_all();
    resetRunState();
}

}  // namespace
}  // namespace femtest
