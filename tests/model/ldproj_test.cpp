// Load projection onto structural members, on tables set up by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decks_fixture.h"
#include "jobcontrol/prelim.h"
#include "model/ldproj.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

// Nodes: user numbers 11-19 at entries 1-9.
//   11 (0,0,0)  12 (10,0,0)  13 (2,1,0)  14 (8,1,0)  15 (12,1,0)
//   16 (5,1,0)  17 (5,1,3)   18 (20,0,0) 19 (0,10,0)
// Members (NELST = 4):
//   1: 11-12; 2: 12-18;
//   3: ELMREF 100002, the chain of elements 1-2, so it ends at 11 and 18 (its own
//      words 19-11 do not count);
//   4: ELMREF 700005 (a large element number of the comma form, elements 7-11 do
//      not exist): no chain, it ends at its own nodes 18-19.
class LdprojTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        const double xyz[9][3] = {{0, 0, 0}, {10, 0, 0}, {2, 1, 0}, {8, 1, 0}, {12, 1, 0},
                                  {5, 1, 0}, {5, 1, 3},  {20, 0, 0}, {0, 10, 0}};
        for (int i = 1; i <= 9; ++i) {
            NODTAB.NODNO(i) = 10 + i;
            NODTAB.X(i) = xyz[i - 1][0];
            NODTAB.Y(i) = xyz[i - 1][1];
            NODTAB.Z(i) = xyz[i - 1][2];
        }
        MODCON.NNODE = 9;
        member(1, 1, 2, 101);
        member(2, 2, 8, 102);
        member(3, 9, 1, 1 * 100000 + 2);
        member(4, 8, 9, 700005);
        STRDAT.NELST = 4;
        MODCON.MAXE = 4;
        JOBCOM.IOPT(opt::LDOP) = 1;
        JOBCOM.NEWFRM = 4;
        model::invalidateMemberIndex();
    }
    static void member(int k, int a, int b, int ref) {
        ELMTAB.ELEM(1, k) = a;
        ELMTAB.ELEM(2, k) = b;
        ELMTAB.ELEM(6, k) = model::kTUBE;
        ELMREF(k) = ref;
    }
};

TEST_F(LdprojTest, Cases) {
    struct Case {
        const char* name;
        int iproj, type, nu1, nu2, n1, n2;
        bool ldop;
        int newfrm;
        int kept, out1, out2;
        int errors, warnings;
        const char* text;
    };
    const int tube = model::kTUBE;
    const std::vector<Case> cases = {
        {"none asked", 0, tube, 11, 12, 13, 14, true, 4, 0, 0, 0, 0, 0, nullptr},
        {"not a tube", 2, model::kSPHE, 11, 12, 13, 14, true, 4, 0, 0, 0, 0, 0, nullptr},
        {"load option off", 2, tube, 11, 12, 13, 14, false, 4, 0, 0, 0, 0, 0, nullptr},
        {"version 6.0", 1, tube, 11, 12, 13, 14, true, 2, 0, 0, 0, 0, 0, nullptr},
        {"joint loads, no member", 1, tube, 0, 0, 13, 14, true, 4, 1, 0, 0, 0, 0, nullptr},
        {"joint loads, member nodes", 1, tube, 11, 12, 13, 14, true, 4, 1, 1, 2, 0, 0, nullptr},
        {"proportional, reversed", 2, tube, 12, 11, 13, 14, true, 4, 2, 2, 1, 0, 0, nullptr},
        {"no member 11-13", 2, tube, 11, 13, 13, 14, true, 4, 0, 0, 0, 1, 0,
         " NO STRUCTRUAL ELEMENT (MEMBER/STRE) FOUND FOR NODES    11-   13 TO PROJECT LOADS ON"},
        {"unknown member node", 2, tube, 99, 12, 13, 14, true, 4, 2, 0, 0, 1, 0,
         "ERROR - NODE    99 HAS NOT"},
        // Element 13-14 lies along 11-12 inside its ends: s1 = -2, s2 = -2, p = 6 of L = 6.
        {"orthogonal", 3, tube, 11, 12, 13, 14, true, 4, 3, 1, 2, 0, 0, nullptr},
        // Measured along 12 -> 11: p = -6.
        {"orthogonal, reversed", 3, tube, 12, 11, 13, 14, true, 4, 1, 2, 1, 0, 1,
         " PROJECTED LENGTH FROM NONSTR/NSE    13-   14 TO MEMBER/STRE    12-   11 IS NEGATIVE - JOINT LOADS USED"},
        // Element 13-15 ends 2 beyond node 12: s2 = 12 - 10 = 2.
        {"beyond the second end", 3, tube, 11, 12, 13, 15, true, 4, 1, 1, 2, 0, 1,
         "PROJECTED LENGTH FROM NONSTR/NSE    13-   15 IS OUTSIDE THE ENDS OF MEMBER/STRE    11-   12"
         " - JOINT LOADS USED"},
        // Member 12-18: element 13-15 starts 8 before node 12: s1 = 10 - 2 = 8.
        {"before the first end", 3, tube, 12, 18, 13, 15, true, 4, 1, 2, 8, 0, 1, "IS OUTSIDE THE ENDS"},
        // Element 16-17 stands across the member: p = 0 < L/20 = 0.15.
        {"across the member", 3, tube, 11, 12, 16, 17, true, 4, 1, 1, 2, 0, 1,
         " PROJECTED LENGTH FROM NONSTR/NSE    16-   17 IS LESS THAN 1/20 OF THE MEMBER/STRE    11-   12"},
        {"chain ends", 2, tube, 18, 11, 13, 14, true, 4, 2, 8, 1, 0, 0, nullptr},
        {"chain's own words", 2, tube, 19, 11, 13, 14, true, 4, 0, 0, 0, 1, 0, nullptr},
        {"large number, no chain", 2, tube, 19, 18, 13, 14, true, 4, 2, 9, 8, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        JOBCOM.IOPT(opt::LDOP) = c.ldop ? 1 : 0;
        JOBCOM.NEWFRM = c.newfrm;
        int iproj = c.iproj, out1 = -1, out2 = -1;
        LDPROJ(1, iproj, c.type, c.nu1, c.nu2, c.n1, c.n2, out1, out2);
        EXPECT_EQ(iproj, c.kept);
        EXPECT_EQ(out1, c.out1);
        EXPECT_EQ(out2, c.out2);
        EXPECT_EQ(IOUNIT.NERROR, c.errors) << listingText();
        EXPECT_EQ(NWARN, c.warnings) << listingText();
        if (c.text != nullptr) {
            EXPECT_NE(listingText().find(c.text), std::string::npos) << listingText();
        }
    }
}

TEST_F(LdprojTest, FirstMemberWinsAndLaterMembersAreSeen) {
    int iproj = 2, out1 = 0, out2 = 0;
    LDPROJ(1, iproj, model::kTUBE, 11, 19, 13, 14, out1, out2);
    EXPECT_EQ(iproj, 0);  // no member 11-19 yet
    EXPECT_EQ(model::memberBetween(1, 2), 1);
    member(5, 2, 1, 105);  // a second member 11-12
    member(6, 9, 1, 106);
    STRDAT.NELST = 6;
    MODCON.MAXE = 6;
    EXPECT_EQ(model::memberBetween(2, 1), 1);
    EXPECT_EQ(model::memberBetween(1, 9), 6);
    member(1, 3, 4, 101);  // rewritten in place: the index notices on its next hit
    EXPECT_EQ(model::memberBetween(1, 2), 5);
}

}  // namespace
}  // namespace osk
