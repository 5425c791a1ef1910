// Model tables: initial values, element types, the user-number lookup, the element
// check and the modelling messages.
#include <gtest/gtest.h>

#include "decks_fixture.h"
#include "model/modmsg.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

using modeltest::ModelFixture;

TEST(ModelTables, InitialConstantsAreSinglePrecisionValues) {
    resetRunState();
    EXPECT_EQ(MODCON.FRNSQL, 0.03999999910593033);
    EXPECT_EQ(MODCON.VPRATL, 0.10000000149011612);
    EXPECT_EQ(MODCON.VALANG, 0.10000000149011612);
    EXPECT_EQ(MODCON.RHOW, 1025.6400146484375);
    EXPECT_EQ(MODCON.PI, 3.141592025756836);
    EXPECT_EQ(MODCON.WDEPTH, 1000.0);
    EXPECT_EQ(MODCON.GRAVTY, 9.8100004196167);
    EXPECT_EQ(MODCON.MALNN, 40000);
    EXPECT_EQ(MODCON.MALEN, 60000);
    EXPECT_EQ(MODCON.MALMN, 20000);
    EXPECT_EQ(MODCON.MALGN, 20000);
    // The rocker scratch slots lie above every user limit.
    EXPECT_GT(model::kRockerNode1, MODCON.MALNN);
    EXPECT_GT(model::kRockerElement, MODCON.MALEN);
    EXPECT_GT(model::kRockerMaterial, MODCON.MALMN);
    EXPECT_GT(model::kRockerGeometry, MODCON.MALGN);
    // Lying above the user limits is not enough. The scratch slots must also fall inside the
    // arrays, so each capacity has to exceed its user limit by enough to hold them.
    EXPECT_LE(model::kRockerElement, model::kElementCapacity);
    EXPECT_LE(model::kRockerMaterial, model::kMaterialCapacity);
    EXPECT_LE(model::kRockerGeometry, model::kGeometryCapacity);
}

TEST(ModelTables, ElementTypesAndRequirements) {
    struct Row { int code; const char* word; int nodes, material, geometry; };
    const std::vector<Row> rows = {
        {1, "PRIS", 3, 0, 1}, {2, "BEAM", 0, 0, 0}, {3, "ETUB", 2, 1, 1}, {4, "TUBE", 2, 1, 1},
        {5, "VTUB", 2, 1, 1}, {6, "XXXX", 0, 0, 0}, {7, "SPHE", 1, 1, 1}, {8, "PBOY", 1, 1, 0},
        {9, "PMAS", 1, 1, 1}, {10, "DISC", 2, 0, 1}, {11, "TRIA", 3, 0, 1}, {12, "TRAP", 3, 0, 1},
        {13, "TPPL", 3, 0, 0}, {14, "QPPL", 4, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.word);
        EXPECT_EQ(ETYPES(r.code), r.word);
        // The first index of ETYREQ picks the requirement: 1 is the joint count, 2 the material
        // flag and 3 the geometry flag. TUBE gives 2, 1, 1, and a type with no requirements gives
        // three zeros.
        EXPECT_EQ(ETYREQ(1, r.code), r.nodes);
        EXPECT_EQ(ETYREQ(2, r.code), r.material);
        EXPECT_EQ(ETYREQ(3, r.code), r.geometry);
    }
    EXPECT_EQ(ETYPES(19), "SYMX");
    EXPECT_EQ(ETYPES(20), "SYMY");
    EXPECT_EQ(model::elementTypeCode("XXXX", 20), 6);  // first match
    // The second argument bounds the search and 0 means not found. SYMX has code 19, so it is
    // missed when the search stops at NETYP and found when it runs to 20.
    EXPECT_EQ(model::elementTypeCode("SYMX", NETYP), 0);
    EXPECT_EQ(model::elementTypeCode("SYMX", 20), 19);
}

class NumlocTest : public ModelFixture {
protected:
    void nodes(std::initializer_list<int> numbers) {
        // The count is raised before the store, so the first number lands in slot 1 and later
        // calls append after it. Nothing here tells the lookup about the change.
        for (int n : numbers) NODTAB.NODNO(++MODCON.NNODE) = n;
    }
};

TEST_F(NumlocTest, FirstMatchWinsAndAppendedEntriesAreSeen) {
    nodes({10, 20, 10, 30});
    int num = 10;
    // NUMLOC overwrites the user number with its table index, so num must be set again before each
    // lookup. User number 10 stands in slots 1 and 3, and the lower slot is returned.
    NUMLOC(1, num, 0, 0, 0);
    EXPECT_EQ(num, 1);
    num = 30;
    NUMLOC(1, num, 0, 0, 0);
    EXPECT_EQ(num, 4);
    nodes({40});  // stored after a lookup: seen at once
    num = 40;
    NUMLOC(1, num, 0, 0, 0);
    EXPECT_EQ(num, 5);
    EXPECT_EQ(IOUNIT.NERROR, 0);

    // A table rewritten in place (a restart read) is seen after invalidateLookups;
    // a stale hit is caught even without it.
    NODTAB.NODNO(1) = 11;
    // Slot 1 now holds 11, so the index 1 found earlier for node 10 is stale. The answer must move
    // on to the other 10, in slot 3.
    num = 10;
    NUMLOC(1, num, 0, 0, 0);
    EXPECT_EQ(num, 3);
    // Only the count goes back to zero; slots 2 to 5 keep their old numbers. The lookup has to
    // respect the new count of 1 and find the 7 in slot 1.
    MODCON.NNODE = 0;
    nodes({7});
    num = 7;
    NUMLOC(1, num, 0, 0, 0);
    EXPECT_EQ(num, 1);
}

TEST_F(NumlocTest, MissesReportTheNumberAndTheElement) {
    nodes({5});
    MATTAB.MATNO(1) = 3;
    MODCON.NMAT = 1;
    GEOTAB.GEONO(1) = 8;
    MODCON.NGEOM = 1;
    int num = 77;
    // A miss leaves num as it was and adds one to NERROR. The last three arguments name the
    // element: zeros are left off the message, so 5, 6, 0 prints two numbers and 5, 6, 9 prints
    // three.
    NUMLOC(1, num, 5, 6, 0);
    EXPECT_EQ(num, 77);
    num = 4;
    NUMLOC(2, num, 5, 6, 9);
    EXPECT_EQ(num, 4);
    num = 9;
    // With all three element numbers zero, the FOR ELEMENT line is not printed at all.
    NUMLOC(3, num, 0, 0, 0);
    num = 3;
    NUMLOC(2, num, 0, 0, 0);
    // This material lookup is a hit in slot 1, so the error count stays at the three misses before
    // it.
    EXPECT_EQ(num, 1);
    EXPECT_EQ(IOUNIT.NERROR, 3);
    const std::vector<std::string> expected = {
        "     ERROR - NODE    77 HAS NOT BEEN SPECIFIED",
        "             FOR ELEMENT     5     6",
        "     ERROR - MATERIAL GROUP    4 HAS NOT BEEN SPECIFIED",
        "             FOR ELEMENT     5     6     9",
        "     ERROR - GEOMETRIC GROUP    9 HAS NOT BEEN SPECIFIED"};
    EXPECT_EQ(listing(), expected);
}

TEST_F(NumlocTest, BlankNumberNeverMatchesGeneratedEntries) {
    nodes({1, 0, 0});  // two generated barge nodes carry 0
    int num = 0;
    NUMLOC(1, num, 0, 0, 0);
    // The zeros in slots 2 and 3 must not satisfy a lookup for 0. If they did, num would become 2
    // and a blank joint field would pass as a real node.
    EXPECT_EQ(num, 0);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(model::firstIndex(model::Table::Node, 0), 2);  // duplicate checks still see it
}

TEST_F(NumlocTest, ResetForgetsTheIndex) {
    nodes({10});
    int num = 10;
    NUMLOC(1, num, 0, 0, 0);
    resetRunState();
    IOUNIT.LPRINT = 41;
    nodes({20});
    num = 20;
    NUMLOC(1, num, 0, 0, 0);
    // Node 20 takes the slot that 10 held before the reset. Any index kept over the reset would
    // describe the old table.
    EXPECT_EQ(num, 1);
}

TEST_F(ModelFixture, UserNumbersOfRecordWords) {
    NODTAB.NODNO(1) = 101;
    MODCON.NNODE = 1;
    EXPECT_EQ(model::userNode(1), 101);
    // Only slot 1 is in use, so 2 is past the count, while 0 and -5 are below the first slot. All
    // of them give 0 instead of reading outside the table's used part.
    EXPECT_EQ(model::userNode(2), 0);
    EXPECT_EQ(model::userNode(0), 0);
    EXPECT_EQ(model::userNode(-5), 0);
    EXPECT_EQ(model::userMaterial(1), 0);
    // 70000 is far above the geometry limit of 20000, so the range has to be checked before the
    // table is indexed.
    EXPECT_EQ(model::userGeometry(70000), 0);
}

// ---------------------------------------------------------------- ELCHEK

class ElchekTest : public ModelFixture {
protected:
    // Appends an element to structure 1 and returns its number, counted from 1. The list fills
    // words 1 onward: three joints, then material, then geometry. Word 6 takes the type last, so a
    // sixth list entry would be overwritten.
    int element(int type, std::initializer_list<int> words) {
        const int e = ++STRDAT.NELS(1);
        int k = 1;
        for (int w : words) ELMTAB.ELEM(k++, e) = w;
        ELMTAB.ELEM(6, e) = type;
        return e;
    }
    void SetUp() override {
        // The base set-up has to run first, since the values below are laid over the state it
        // leaves. Geometry group 1 then suits a TUBE and group 2 a TRIA.
        ModelFixture::SetUp();
        STRDAT.NSTRUC = 1;
        GEOTAB.GEOTYP(1) = model::kTUBE;
        GEOTAB.GEOTYP(2) = model::kTRIA;
        MODCON.NGEOM = 2;
    }
};

TEST_F(ElchekTest, EmptyModelPasses) {
    STRDAT.NSTRUC = 1;
    ELCHEK();
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    EXPECT_TRUE(listing().empty());
}

TEST_F(ElchekTest, EachRequirementGivesItsMessage) {
    element(model::kTUBE, {1, 2, 0, 1, 1});       // 1: fine
    element(model::kTUBE, {1, 0, 0, 1, 1});       // 2: second joint
    element(model::kTUBE, {1, 2, 0, 0, 1});       // 3: material
    element(model::kTUBE, {1, 2, 0, 1, 0});       // 4: geometry
    element(model::kTUBE, {1, 2, 0, 1, 2});       // 5: TRIA group on a TUBE
    element(model::kTUBE, {1, 2, 0, 1, 55});      // 6: unresolved geometry number
    element(model::kQPPL, {1, 2, 3, 0, 0});       // 7: QPPL word 4 not checked
    element(model::kTRIA, {1, 2, 0, 0, 2});       // 8: third joint
    ELCHEK();
    // The helper raises only NELS(1), so the total of 8 is ELCHEK's own work. Elements 2, 3, 4, 5,
    // 6 and 8 each give one fatal error; 1 and 7 give none.
    EXPECT_EQ(STRDAT.NELTOT, 8);
    EXPECT_EQ(IOUNIT.NFATAL, 6);
    const std::string text = listingText();
    EXPECT_NE(text.find(" **** ERROR - THE 2ND JOINT REFERENCED BY ELEMENT NUMBER     2 IS UNDEFINED."),
              std::string::npos);
    // The material message has one blank fewer before the element number than the joint and
    // geometry messages, so the spacing here is deliberate.
    EXPECT_NE(text.find(" **** ERROR - THE MATERIAL REFERENCED BY ELEMENT NUMBER    3 IS UNDEFINED."),
              std::string::npos);
    EXPECT_NE(text.find(" **** ERROR - THE GEOMETRY REFERENCED BY ELEMENT NUMBER     4 IS UNDEFINED."),
              std::string::npos);
    EXPECT_NE(text.find("GEOMETRIC ELEMENT TYPE FOR ELEMENT NUMBER     5"), std::string::npos);
    // Geometry 55 is above NGEOM, which is 2. It is not zero, so it gets the type mismatch message
    // of element 5 and not the undefined message of element 4.
    EXPECT_NE(text.find("GEOMETRIC ELEMENT TYPE FOR ELEMENT NUMBER     6"), std::string::npos);
    EXPECT_NE(text.find(" **** ERROR - THE 3RD JOINT REFERENCED BY ELEMENT NUMBER     8 IS UNDEFINED."),
              std::string::npos);
}

// ---------------------------------------------------------------- MODMSG

TEST_F(ModelFixture, ModellingMessagesHeadersTextsAndCounters) {
    MODMSG(2, 1);
    MODMSG(0, 4);
    MODMSG(1, 6, 123);
    MODMSG(0, 13, 17, 0, 0, 0.25);
    // The first integer of message 12 carries four characters packed by wordToInt, and they are
    // printed as the word TUBE.
    MODMSG(0, 12, wordToInt("TUBE"), 42);
    MODMSG(0, 15);
    MODMSG(0, 99);  // taken as 1
    // The four warnings are messages 1, 13, 12 and 99 taken as 1. Messages 4, 6 and 15 make up the
    // one error and the two fatal errors.
    EXPECT_EQ(NWARN, 4);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 2);
    // The first argument selects the letter before the slash: 2 gives F, 1 gives L and 0 a blank.
    // Messages 12, 13 and 15 print without the numbered header.
    const std::vector<std::string> expected = {
        "", "", " **** MODELLING WARNING F/01 ****", "",
        "                 LATERAL HYDROSTATIC FORCE IMBALANCE IN THE X DIRECTION IN THE FIXED REFERENCE AXIS SYSTEM",
        "", "", " **** MODELLING ERROR  /04 ****", "",
        "                 MAXIMUM NUMBER OF GEOMETRIC PROPERTIES EXCEEDED IN HYDRODYNAMIC BARGE ELEMENT GENERATION",
        "", "", " **** MODELLING ERROR L/06 ****", "", "",
        " **** ERROR **** NODE   123 HAS BEEN USED IN THE ELEMENT DESCRIPTION OF BOTH BARGE AND JACKET",
        "",
        " **** WARNING **** VALVE POSITION ON ELEMENT NUMBER   17 IS OUT OF TOLERANCE.ERROR IN TERMS OF A "
        "FRACTION OF THE RADIUS=     0.250",
        "", " **** WARNING **** TUBE ELEMENT NUMBER   42 IS GREATER THAN 1/4 OF THE SHORTEST WAVELENGTH",
        "", " **** ERROR **** THE MASS MOMENT OF INERTIA, IYY, IS NOT GREATER THAN ZERO.  CHECK YOU MODEL DATA.",
        "", "", " **** MODELLING WARNING  /01 ****", "",
        "                 LATERAL HYDROSTATIC FORCE IMBALANCE IN THE X DIRECTION IN THE FIXED REFERENCE AXIS SYSTEM"};
    EXPECT_EQ(listing(), expected);
}

}  // namespace
}  // namespace osk
