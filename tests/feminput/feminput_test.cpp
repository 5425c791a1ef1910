// FEM import: the model loading and the node, element, material, point-mass and
// section cards written from a loaded model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fem_fixture.h"

namespace femtest {
namespace {

using ::testing::ElementsAre;

// Checks the FEM import from end to end: a small model goes as text through convert, which loads
// it and runs the card writers in order, and the tests then compare the cards, the shared tables
// and the listing and log. Some state outlives a load, such as the highest element number, and
// input files and switches must be in place before convert is called. A result of -1 means only
// that the run was not stopped; faults in the data show in counters and messages. This pipe
// section, used by several models, has outer diameter 1.2 and wall 0.02, hence 1.16 inside.
const std::string kPipe = rec("GPIPE", {1, 1.16, 1.2, 0.02, 1, 1});

// The whole card file is compared, headings and blanks included, so a changed order of writers or
// column width fails here. The point mass takes its geometry number from the highest element
// number, 203 + 1 = 204, and its inertias are 0.4 times the mass: 0.4 x 50000 = 20000.
TEST_F(FemTest, JackModelGivesItsCardsInOrder) {
    write("cuts.inp", fixtureText("cuts.inp"));
    ASSERT_EQ(convert(fixtureText("jack.FEM")), -1);
    EXPECT_THAT(lines("cards.inp"),
                ElementsAre("****", "****   Nodal Coordinates   ****", "****          Node   x-coord   y-coord   z-coord",
                            "****", "NODE,          101,       0.0,       0.0,     -40.0",
                            "NODE,          102,      20.0,       0.0,     -40.0",
                            "NODE,          103,       0.0,       0.0,      10.0",
                            "NODE,          104,      20.0,       0.0,      10.0", "****",
                            "****    Structural Elements   ****",
                            "****         Element        Nod1       Nod2          Mat       Geom", "****",
                            "STRE, TUBE,          201,       101,       103, ,         1,       201",
                            "STRE, TUBE,          202,       102,       104, ,         1,       202",
                            "STRE, TUBE,          203,       101,       104, ,         1,       203", "****",
                            "****   Material Properties   ****", "****          Mat  Density", "****",
                            "MATE,           1,    7850.0", "****", "****   Point (nodal) Masses   ****",
                            "****         Element        Node         Mat       Geom", "****",
                            "NSE1, PMAS,            4,       103,,,         2,       204",
                            "MATE,           2,   50000.0",
                            "GEOM,PMAS,    204,   20000.0,       0.0,       0.0,   20000.0,       0.0,   20000.0",
                            "****", "****   Geometric Properties   ****",
                            "****           Sect  Diameter Thickness    Flooded    Endcut1   Endcut2", "****",
                            "GEOM,TUBE,    201,       1.2,   2.0E-02,       0.0,       0.6,       0.6",
                            "GEOM,    ,    201,       1.0,       0.7",
                            "GEOM,TUBE,    202,       1.2,   2.0E-02,       0.0,       0.6,       0.6",
                            "GEOM,    ,    202,       1.0,       0.7",
                            "GEOM,TUBE,    203,       1.2,   2.0E-02,       0.0,       0.8,       0.8",
                            "GEOM,    ,    203,       1.0,       0.7"));
    // The tables the later parts of the run read.
    EXPECT_EQ(STRDAT.importedElements, 3);  // GELMNT1 records, not stepped by the point mass
    EXPECT_EQ(FEMCNT.nodes, 4);
    // The steel is material 1; the point mass adds material 2, whose density field carries the
    // mass.
    EXPECT_EQ(FEMCNT.material, 2);
    EXPECT_EQ(FEMCNT.highestElement, 204);
    // slot counts from 1 and gives the place in the file of each beam written; past the third beam
    // it is 0. The arrays below count from 0, so index 2 is the third node or element.
    EXPECT_EQ(FEMELM.slot(1), 1);
    EXPECT_EQ(FEMELM.slot(3), 3);
    EXPECT_EQ(FEMELM.slot(4), 0);
    EXPECT_EQ(FEMNTB.external[2], 103);
    // The element table holds external node numbers: the second node of element 203 is 104, not 4.
    EXPECT_EQ(FEMETB.nodes[2][1], 104);
    EXPECT_EQ(FEMETB.NENDCT, 3);
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL + NWARN, 0);
    // The echoes reach the message log although nobody opened the module's unit.
    EXPECT_TRUE(contains("log.txt", "STRE TUBE    203    101    104           1    203"));
}

// Shows what a second load resets and what it keeps. Node, element and material numbering start
// afresh, while the highest element number is carried over, so the point mass moves from 204 to
// 205.
TEST_F(FemTest, LoadingTheSameFileAgainGivesTheSameCards) {
    write("cuts.inp", fixtureText("cuts.inp"));
    ASSERT_EQ(convert(fixtureText("jack.FEM")), -1);
    const std::vector<std::string> first = cards();
    ASSERT_EQ(convert(fixtureText("jack.FEM")), -1);
    std::vector<std::string> second = cards();
    // Point masses count on from the highest element number of the run.
    ASSERT_EQ(second.size(), first.size());
    // Without comment cards the order is four NODE, three STRE and one MATE card, which puts the
    // point mass at index 8, its material at 9 and its geometry at 10.
    EXPECT_EQ(second[8], "NSE1, PMAS,            4,       103,,,         2,       205");
    EXPECT_EQ(second[10], "GEOM,PMAS,    205,   20000.0,       0.0,       0.0,   20000.0,       0.0,   20000.0");
    // With the two renumbered cards put back, one comparison covers the rest of the file.
    second[8] = first[8], second[10] = first[10];
    EXPECT_EQ(second, first);
}

// With eccentricities switched on, the last two columns of the section card hold the lengths of
// the eccentricity vectors in place of end cuts. For end 1 of element 201 that is sqrt(0.3² +
// 0.4²) = 0.5.
TEST_F(FemTest, EccentricitiesGiveTheEndLengthsAndTheTable) {
    JOBCOM.IECCNT = -1;
    // Element 1: eccentricity references per node (ECCNO -1), 1 at end 1 and 2 at end 2.
    const std::string model = fourNodes() + beam(201, 1, 1, 3) + beam(202, 2, 2, 4) + refs(1, 1, 1, -1, {1, 2}) +
                              refs(2, 1, 1) + rec("GECCEN", {1, 0.3, 0.4, 0}) + rec("GECCEN", {2, 0, 0, 5e-10}) +
                              kSteel + kPipe + kIend;
    ASSERT_EQ(convert(model, "", ""), -1);
    // Only 201 refers to eccentricities; 202 has ECCNO 0 and gets no row in the table.
    ASSERT_EQ(ECCTAB.count, 1);
    EXPECT_EQ(ECCTAB.element(1), 201);
    EXPECT_FLOAT_EQ(ECCTAB.EY(1, 1), 0.4f);
    // An exact comparison, because 5e-10 must be set to zero and not merely be small.
    EXPECT_EQ(ECCTAB.EZ(2, 1), 0.0f);  // below 1.0E-9
    EXPECT_TRUE(contains("cards.inp", "****           Sect  Diameter Thickness    Flooded    Eccent1   Eccent2"));
    EXPECT_TRUE(contains("cards.inp", "GEOM,TUBE,    201,       1.2,   2.0E-02,       0.0,       0.5,       0.0"));
    EXPECT_TRUE(contains("cards.inp", "GEOM,TUBE,    202,       1.2,   2.0E-02,       0.0,       0.0,       0.0"));
}

// Each fault drops only the cards that depend on it. 202 has no references and gets neither an
// element nor a section card; 203 loses its element card to the unknown node but keeps its
// section; the shell gets none, although it has a reference record.
TEST_F(FemTest, ElementsThatCannotBeWrittenWholeAreReported) {
    // 201 tapered (sections 1 and 2 by node); 202 without GELREF1; 203 to node 9 of
    // four; 1234567 a wide number; 300 a shell of four nodes.
    const std::string model = fourNodes() + beam(201, 1, 1, 3) + beam(202, 2, 2, 4) + beam(203, 3, 1, 9) +
                              beam(1234567, 4, 1, 4) + rec("GELMNT1", {300, 5, 24, 0, 1, 2, 4, 3}) +
                              refs(1, 1, -1, 0, {1, 2}) + refs(3, 1, 1) + refs(4, 1, 1) + refs(5, 1, 1) + kSteel +
                              kPipe + rec("GPIPE", {2, 0.9, 1.0, 0.01, 1, 1}) +
                              rec("BNMASS", {3, 6, 1000, 1000, 1000, 0, 0, 0}) + kIend;
    // Only 201 has end cuts; the other sections are written with 0.0 for both.
    write("cuts.inp", "201 0.5 0.5\n");
    ASSERT_EQ(convert(model), -1);
    // The tapered 201 takes section 1, diameter 1.2, and not section 2 with 1.0. The point mass
    // gets geometry number 1234567 + 1 = 1234568, which fills its field to seven digits.
    EXPECT_THAT(cards(), ElementsAre("NODE,          101,       0.0,       0.0,     -40.0",
                                     "NODE,          102,      20.0,       0.0,     -40.0",
                                     "NODE,          103,       0.0,       0.0,      10.0",
                                     "NODE,          104,      20.0,       0.0,      10.0",
                                     "STRE, TUBE,          201,       101,       103, ,         1,       201",
                                     "STRE, TUBE,      1234567,       101,       104, ,         1,   1234567",
                                     "MATE,           1,    7850.0",
                                     "NSE1, PMAS,            6,       103,,,         2,   1234568",
                                     "MATE,           2,    1000.0",
                                     "GEOM,PMAS,  1234568,     400.0,       0.0,       0.0,     400.0,       0.0,     400.0",
                                     "GEOM,TUBE,    201,       1.2,   2.0E-02,       0.0,       0.5,       0.5",
                                     "GEOM,    ,    201,       1.0,       0.7",
                                     "GEOM,TUBE,    203,       1.2,   2.0E-02,       0.0,       0.0,       0.0",
                                     "GEOM,    ,    203,       1.0,       0.7",
                                     "GEOM,TUBE,  1234567,       1.2,   2.0E-02,       0.0,       0.0,       0.0",
                                     "GEOM,    ,  1234567,       1.0,       0.7"));
    // The ignored shell is reported in listing and log but adds to none of these counters.
    EXPECT_EQ(NWARN, 1);          // the tapered beam
    EXPECT_EQ(IOUNIT.NERROR, 2);  // no material for 202, node 9 for 203
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    // Counts the GELMNT1 records read, so the shell and the faulty beams are included.
    EXPECT_EQ(STRDAT.importedElements, 5);
    // The second beam written is 1234567, the fourth element of the file: a skipped element leaves
    // no gap in slot.
    EXPECT_EQ(FEMELM.slot(2), 4);
    // The shell's nodes by their external numbers, as the beams' are.
    EXPECT_EQ(FEMETB.nodes[4], (std::array<std::int32_t, 4>{101, 102, 104, 103}));
    EXPECT_TRUE(contains("listing.txt", "Element nr.     201is tapered, only section    1is used"));
    EXPECT_TRUE(contains("listing.txt", "Element nr.     300 is not a beam element and is ignored."));
    EXPECT_TRUE(contains("log.txt", "**** Element 300 ignored, is not a beam element"));
}

// Each message of the import names the file's element number, and names it once: a
// shell 300 in the first place and beams 201-203, the last, in the fourth place,
// tapered (sections 1 and 2 by node).  No message names a place (1 or 4).
TEST_F(FemTest, TheMessagesNameEachElementByItsNumberOnce) {
    // The shell comes first so that number and place differ for every element; had the beams led,
    // a message printing the place could go unnoticed.
    const std::string model = fourNodes() + rec("GELMNT1", {300, 1, 24, 0, 1, 2, 4, 3}) + beam(201, 2, 1, 3) +
                              beam(202, 3, 2, 4) + beam(203, 4, 1, 4) + refs(2, 1, 1) + refs(3, 1, 1) +
                              refs(4, 1, -1, 0, {1, 2}) + kSteel + kPipe + rec("GPIPE", {2, 0.9, 1.0, 0.01, 1, 1}) +
                              kIend;
    // An empty file still opens, so no end cut message or fatal error mixes with those under test.
    write("cuts.inp", "");
    ASSERT_EQ(convert(model), -1);
    // The matching lines are collected and compared as full lists, since a search for one text
    // would not notice a message given twice.
    std::vector<std::string> log, listing;
    for (const std::string& l : lines("log.txt"))
        if (l.find("Element") != std::string::npos) log.push_back(l);
    for (const std::string& l : lines("listing.txt"))
        if (l.find("Element") != std::string::npos) listing.push_back(l);
    EXPECT_THAT(log, ElementsAre("       **** Element 300 ignored, is not a beam element",
                                 "       **** Element      203 is tapered, only section       1 is used"));
    EXPECT_THAT(listing, ElementsAre("Element nr.     300 is not a beam element and is ignored.",
                                     "Element nr.     203is tapered, only section    1is used"));
    EXPECT_EQ(NWARN, 1);
}

// Follows the chain from element to mesh record, concept, property list, selector and hydrodynamic
// data. An element whose concept has no such data falls back to the defaults, 1.0 and 0.7 for a
// pipe.
TEST_F(FemTest, SectionsTakeTheirCoefficientsFromTheConcepts) {
    // 201: concept 10 (flooded 1, c505 1.0, c502 0.8).  202: concept 20, whose mesh
    // record of more than 2000 words lists it last, with no hydrodynamic data.  203:
    // a general beam section of area 3.14.
    std::vector<double> longMesh{0, 20, 1, 2, 2101};
    // The filler numbers 1000 to 3099 stay clear of elements 1 to 3. With five leading words, 2100
    // fillers and the final 2 the record has 2106 words, and element 2 is found only if it is read
    // to its end.
    for (int k = 0; k < 2100; ++k) longMesh.push_back(1000 + k);
    longMesh.push_back(2);
    longMesh[0] = double(longMesh.size());
    const std::string model =
        fourNodes() + beam(201, 1, 1, 3) + beam(202, 2, 2, 4) + beam(203, 3, 1, 4) + refs(1, 1, 1) + refs(2, 1, 1) +
        refs(3, 1, 2) + kSteel + kPipe + rec("GBEAMG", {2, 0, 3.14, 0}) + rec("SCONMESH", {6, 10, 1, 2, 1, 1}) +
        rec("SCONMESH", longMesh) + rec("SCONCEPT", {5, 10, 0, 0, 0}) + rec("SCONCEPT", {5, 20, 0, 0, 0}) +
        rec("SCONPLIS", {5, 10, 1, 1, 7}) + rec("SPROSELE", {5, 7, 1, 5, 8}) +
        rec("SPROHYDR", {10, 8, 3, 505, 1.0, 502, 0.8, 500, 1.0}) + kIend;
    // No file text: the file "endcut.inp"; fewer lines than elements, in another order.
    write("endcut.inp", "203 0.3 0.4\n201,0.1,0.2\n");
    ASSERT_EQ(convert(model, "", ""), -1);
    const std::vector<std::string> all = cards();
    // The section writer runs last and gives two cards an element, so the final six cards belong
    // to the three beams.
    const std::vector<std::string> geom(all.end() - 6, all.end());
    // For 203 the diameter is that of a full circle of the same area: sqrt(4 x 3.14 / pi) is
    // 1.9995, printed as 2.0. Its end cuts stay 0.0 although the file has a line for it.
    EXPECT_THAT(geom, ElementsAre("GEOM,TUBE,    201,       1.2,   2.0E-02,       1.0,       0.1,       0.2",
                                  "GEOM,    ,    201,       0.0,       0.8",
                                  "GEOM,TUBE,    202,       1.2,   2.0E-02,       0.0,       0.0,       0.0",
                                  "GEOM,    ,    202,       1.0,       0.7",
                                  "GEOM,TUBE,    203,       2.0,       0.1,       0.0,       0.0,       0.0",
                                  "GEOM,    ,    203,       1.0,      0.75"));
    EXPECT_EQ(FEMETB.NENDCT, 2);
    EXPECT_FALSE(contains("log.txt", "ERROR RETURN FROM GETCON"));
}

// A failed lookup does not stop the run: the error flag goes to the log and the section card is
// still written with the defaults.
TEST_F(FemTest, AFailedConceptLookupIsLoggedAndTheDefaultsApply) {
    // The mesh names concept 30, which has no SCONCEPT record.
    const std::string model = fourNodes() + beam(201, 1, 1, 3) + refs(1, 1, 1) + kSteel + kPipe +
                              rec("SCONMESH", {6, 30, 1, 2, 1, 1}) + kIend;
    write("endcut.inp", "");
    ASSERT_EQ(convert(model, "", ""), -1);
    EXPECT_TRUE(contains("log.txt", " *** ERROR RETURN FROM GETCON"));
    EXPECT_TRUE(contains("log.txt", "     ERROR FLAG =    -1"));
    EXPECT_TRUE(contains("cards.inp", "GEOM,    ,    201,       1.0,       0.7"));
}

// Separates two degrees of failure. A file that cannot be opened counts as fatal and leaves out
// the section cards; a bad line counts as one error and costs only that element its end cuts.
TEST_F(FemTest, EndcutFileFaultsAreCounted) {
    const std::string model =
        fourNodes() + beam(201, 1, 1, 3) + beam(202, 2, 2, 4) + refs(1, 1, 1) + refs(2, 1, 1) + kSteel + kPipe + kIend;
    ASSERT_EQ(convert(model, "missing", ".inp"), -1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(contains("listing.txt", " Error opening the endcut input file. Error code=  29"));
    EXPECT_FALSE(contains("cards.inp", "GEOM"));

    // Cleared by hand so that the fatal error of the first half does not carry into the second.
    IOUNIT.NFATAL = 0;
    write("cuts.inp", "201 0.5 0.5\n202 x 0.5\n");
    ASSERT_EQ(convert(model), -1);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_TRUE(contains("listing.txt", "ENDCUT LINE 2 DOES NOT HOLD THREE NUMBERS: 202 x 0.5"));
    // The line is rejected as a whole: the readable 0.5 at its end is not used either.
    EXPECT_TRUE(contains("cards.inp", "GEOM,TUBE,    202,       1.2,   2.0E-02,       0.0,       0.0,       0.0"));
}

// A lone HIERARCH record or a missing IEND stops the run with exit code 1, while a model with
// neither fault loads even without elements.
TEST_F(FemTest, LoadingStopsOnAnythingButAWholeModelWithoutHierarchy) {
    const std::string base = fourNodes() + kSteel;
    struct Case {
        const char* what;
        std::string model;
        int exitCode;
    };
    const Case cases[] = {
        {"no hierarchy", base + kIend, -1},
        {"one HIERARCH record", base + rec("HIERARCH", {1, 1, 1, 1, 0, 0, 0}) + kIend, 1},
        {"no IEND", base, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs its own directory, units and counters. A stopped convert also leaves
        // unit 30 open, because the throw skips its close.
        SetUp();
        EXPECT_EQ(convert(c.model, "", ""), c.exitCode);
        // Exit code 1 alone does not tell where the run stopped; the log line ties it to the
        // loading.
        if (c.exitCode == 1) {
            EXPECT_TRUE(contains("log.txt", "SYSTEM ERROR IN ROUTINE: RDTFEM"));
        }
        TearDown();
    }
    // Sets the fixture up once more, because the framework calls TearDown itself after the test
    // body.
    SetUp();
}

// Calls the loader directly to see its status. A missing file returns 29 and counts a fatal error
// without throwing, so the caller has to test the status before it runs the writers.
TEST_F(FemTest, AMissingFileIsCountedAndAnExtensionInTheOtherCaseIsFound) {
    int status = 0;
    RDTFEM(92, "nothere", ".FEM", status);
    EXPECT_EQ(status, 29);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(contains("listing.txt", " ***** COULD NOT OPEN JACKET INPUT FILE. ERROR CODE:      29"));

    write("jack.fem", fixtureText("jack.FEM"));
    // status still holds 29 from the failed load, so the 0 below also shows that a successful load
    // sets it.
    RDTFEM(92, "jack", ".FEM", status);
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace femtest
