// The deck of a new user's self-upending jacket afloat alone on its side (110 m,
// four legs, 124 tubes, a 300 t point mass), legs 1 and 2 valve-flooded over
// their three lower tubes (a VTUB card and two SMEM cards each; flood valve 0.40 m,
// loss 3.0, at the base; vent valve 0.30 m, loss 2.5, at the top; pipe nodes 1 m
// outside the wall), both valves of both legs opened at 10 s; and its gas-pump
// variants: leg 1 takes geometry 4, whose second card gives the pump's pressure
// (columns 21-30) and rate (31-40).  Beside them, what the gas-pump tests share:
// the guide's column, the history report's reader and a run that must end OK.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "deckrun.h"

namespace gaspump {

// Both legs vented, no pump, 300 s.
inline const std::string kVented = R"deck(**** MY SELF-UPENDING JACKET: 4 LEGS, 110 M, BATTERED IN THE SIDE FACES, LEGS 1 AND 2 VALVE-FLOODED
JOB DEZEVE METRIC               8.1
TITLE JACKET ALONE, LEGS 1 AND 2 VENTED, NO PUMP: FLOODS BY THE ORIFICE LAW
OPTIONS VTFF NODL STR1 END
**** DECK 1: NODES.  LEGS 101-106 ... 401-406 (STATION 1 THE TOP, X 0; 6 THE BASE, X 110)
**** X-BRACE CROSSINGS 1101-1405; 950 THE APPURTENANCES' MASS; 901-904 JACKET TRACKS; 961-992 VALVE NODES
      NODE       101     0.000   -10.000     0.000
      NODE       102    22.000   -10.000     0.000
      NODE       103    44.000   -10.000     0.000
      NODE       104    66.000   -10.000     0.000
      NODE       105    88.000   -10.000     0.000
      NODE       106   110.000   -10.000     0.000
      NODE       201     0.000    10.000     0.000
      NODE       202    22.000    10.000     0.000
      NODE       203    44.000    10.000     0.000
      NODE       204    66.000    10.000     0.000
      NODE       205    88.000    10.000     0.000
      NODE       206   110.000    10.000     0.000
      NODE       301     0.000    10.000    14.000
      NODE       302    22.000    10.000    15.600
      NODE       303    44.000    10.000    17.200
      NODE       304    66.000    10.000    18.800
      NODE       305    88.000    10.000    20.400
      NODE       306   110.000    10.000    22.000
      NODE       401     0.000   -10.000    14.000
      NODE       402    22.000   -10.000    15.600
      NODE       403    44.000   -10.000    17.200
      NODE       404    66.000   -10.000    18.800
      NODE       405    88.000   -10.000    20.400
      NODE       406   110.000   -10.000    22.000
      NODE       901   110.000   -10.000    -1.500
      NODE       902     0.000   -10.000    -1.500
      NODE       903   110.000    10.000    -1.500
      NODE       904     0.000    10.000    -1.500
      NODE       950   105.000     0.000     9.000
      NODE       961   108.000   -10.000    -1.250
      NODE       962   108.000    10.000    -1.250
      NODE       971   108.000   -10.000    -2.250
      NODE       972   108.000    10.000    -2.250
      NODE       981    46.000   -10.000     1.250
      NODE       982    46.000    10.000     1.250
      NODE       991    46.000   -10.000     2.250
      NODE       992    46.000    10.000     2.250
      NODE      1101    11.000     0.000     0.000
      NODE      1102    33.000     0.000     0.000
      NODE      1103    55.000     0.000     0.000
      NODE      1104    77.000     0.000     0.000
      NODE      1105    99.000     0.000     0.000
      NODE      1201    11.000    10.000     7.400
      NODE      1202    33.000    10.000     8.200
      NODE      1203    55.000    10.000     9.000
      NODE      1204    77.000    10.000     9.800
      NODE      1205    99.000    10.000    10.600
      NODE      1301    11.000     0.000    14.800
      NODE      1302    33.000     0.000    16.400
      NODE      1303    55.000     0.000    18.000
      NODE      1304    77.000     0.000    19.600
      NODE      1305    99.000     0.000    21.200
      NODE      1401    11.000   -10.000     7.400
      NODE      1402    33.000   -10.000     8.200
      NODE      1403    55.000   -10.000     9.000
      NODE      1404    77.000   -10.000     9.800
      NODE      1405    99.000   -10.000    10.600
**** DECK 2: TUBES.  GEOMETRY 1 LEGS 2.6 X 0.050, CLOSED; 2 BRACES 0.9 X 0.020, CLOSED
      STRE TUBE    1  101  102    0    1    1
      STRE TUBE    2  102  103    0    1    1
      STRE TUBE    3  103  104    0    1    1
      STRE TUBE    4  104  105    0    1    1
      STRE TUBE    5  105  106    0    1    1
      STRE TUBE    6  201  202    0    1    1
      STRE TUBE    7  202  203    0    1    1
      STRE TUBE    8  203  204    0    1    1
      STRE TUBE    9  204  205    0    1    1
      STRE TUBE   10  205  206    0    1    1
      STRE TUBE   11  301  302    0    1    1
      STRE TUBE   12  302  303    0    1    1
      STRE TUBE   13  303  304    0    1    1
      STRE TUBE   14  304  305    0    1    1
      STRE TUBE   15  305  306    0    1    1
      STRE TUBE   16  401  402    0    1    1
      STRE TUBE   17  402  403    0    1    1
      STRE TUBE   18  403  404    0    1    1
      STRE TUBE   19  404  405    0    1    1
      STRE TUBE   20  405  406    0    1    1
      STRE TUBE   21  101  201    0    1    2
      STRE TUBE   22  201  301    0    1    2
      STRE TUBE   23  301  401    0    1    2
      STRE TUBE   24  401  101    0    1    2
      STRE TUBE   25  102  202    0    1    2
      STRE TUBE   26  202  302    0    1    2
      STRE TUBE   27  302  402    0    1    2
      STRE TUBE   28  402  102    0    1    2
      STRE TUBE   29  103  203    0    1    2
      STRE TUBE   30  203  303    0    1    2
      STRE TUBE   31  303  403    0    1    2
      STRE TUBE   32  403  103    0    1    2
      STRE TUBE   33  104  204    0    1    2
      STRE TUBE   34  204  304    0    1    2
      STRE TUBE   35  304  404    0    1    2
      STRE TUBE   36  404  104    0    1    2
      STRE TUBE   37  105  205    0    1    2
      STRE TUBE   38  205  305    0    1    2
      STRE TUBE   39  305  405    0    1    2
      STRE TUBE   40  405  105    0    1    2
      STRE TUBE   41  106  206    0    1    2
      STRE TUBE   42  206  306    0    1    2
      STRE TUBE   43  306  406    0    1    2
      STRE TUBE   44  406  106    0    1    2
      STRE TUBE   45  101 1101    0    1    2
      STRE TUBE   46  202 1101    0    1    2
      STRE TUBE   47  201 1101    0    1    2
      STRE TUBE   48  102 1101    0    1    2
      STRE TUBE   49  102 1102    0    1    2
      STRE TUBE   50  203 1102    0    1    2
      STRE TUBE   51  202 1102    0    1    2
      STRE TUBE   52  103 1102    0    1    2
      STRE TUBE   53  103 1103    0    1    2
      STRE TUBE   54  204 1103    0    1    2
      STRE TUBE   55  203 1103    0    1    2
      STRE TUBE   56  104 1103    0    1    2
      STRE TUBE   57  104 1104    0    1    2
      STRE TUBE   58  205 1104    0    1    2
      STRE TUBE   59  204 1104    0    1    2
      STRE TUBE   60  105 1104    0    1    2
      STRE TUBE   61  105 1105    0    1    2
      STRE TUBE   62  206 1105    0    1    2
      STRE TUBE   63  205 1105    0    1    2
      STRE TUBE   64  106 1105    0    1    2
      STRE TUBE   65  201 1201    0    1    2
      STRE TUBE   66  302 1201    0    1    2
      STRE TUBE   67  301 1201    0    1    2
      STRE TUBE   68  202 1201    0    1    2
      STRE TUBE   69  202 1202    0    1    2
      STRE TUBE   70  303 1202    0    1    2
      STRE TUBE   71  302 1202    0    1    2
      STRE TUBE   72  203 1202    0    1    2
      STRE TUBE   73  203 1203    0    1    2
      STRE TUBE   74  304 1203    0    1    2
      STRE TUBE   75  303 1203    0    1    2
      STRE TUBE   76  204 1203    0    1    2
      STRE TUBE   77  204 1204    0    1    2
      STRE TUBE   78  305 1204    0    1    2
      STRE TUBE   79  304 1204    0    1    2
      STRE TUBE   80  205 1204    0    1    2
      STRE TUBE   81  205 1205    0    1    2
      STRE TUBE   82  306 1205    0    1    2
      STRE TUBE   83  305 1205    0    1    2
      STRE TUBE   84  206 1205    0    1    2
      STRE TUBE   85  301 1301    0    1    2
      STRE TUBE   86  402 1301    0    1    2
      STRE TUBE   87  401 1301    0    1    2
      STRE TUBE   88  302 1301    0    1    2
      STRE TUBE   89  302 1302    0    1    2
      STRE TUBE   90  403 1302    0    1    2
      STRE TUBE   91  402 1302    0    1    2
      STRE TUBE   92  303 1302    0    1    2
      STRE TUBE   93  303 1303    0    1    2
      STRE TUBE   94  404 1303    0    1    2
      STRE TUBE   95  403 1303    0    1    2
      STRE TUBE   96  304 1303    0    1    2
      STRE TUBE   97  304 1304    0    1    2
      STRE TUBE   98  405 1304    0    1    2
      STRE TUBE   99  404 1304    0    1    2
      STRE TUBE  100  305 1304    0    1    2
      STRE TUBE  101  305 1305    0    1    2
      STRE TUBE  102  406 1305    0    1    2
      STRE TUBE  103  405 1305    0    1    2
      STRE TUBE  104  306 1305    0    1    2
      STRE TUBE  105  401 1401    0    1    2
      STRE TUBE  106  102 1401    0    1    2
      STRE TUBE  107  101 1401    0    1    2
      STRE TUBE  108  402 1401    0    1    2
      STRE TUBE  109  402 1402    0    1    2
      STRE TUBE  110  103 1402    0    1    2
      STRE TUBE  111  102 1402    0    1    2
      STRE TUBE  112  403 1402    0    1    2
      STRE TUBE  113  403 1403    0    1    2
      STRE TUBE  114  104 1403    0    1    2
      STRE TUBE  115  103 1403    0    1    2
      STRE TUBE  116  404 1403    0    1    2
      STRE TUBE  117  404 1404    0    1    2
      STRE TUBE  118  105 1404    0    1    2
      STRE TUBE  119  104 1404    0    1    2
      STRE TUBE  120  405 1404    0    1    2
      STRE TUBE  121  405 1405    0    1    2
      STRE TUBE  122  106 1405    0    1    2
      STRE TUBE  123  105 1405    0    1    2
      STRE TUBE  124  406 1405    0    1    2
**** DECK 3: STEEL; MATERIAL 5 THE APPURTENANCES' POINT MASS (KG)
      MATE         1    7850.0       0.0
      MATE         5  300000.0       0.0
**** DECK 4: GEOMETRIES.  3: THE VALVE-FLOODED LEG (VTUB): D, WALL, FLOOD VALVE D AND LOSS COEFF, VENT D AND LOSS
      GEOM TUBE    1    2.6000    0.0500    0.0000
      GEOM TUBE    2    0.9000    0.0200    0.0000
      GEOM VTUB    3    2.6000    0.0500    0.4000    3.0000    0.3000    2.5000
**** SECOND CARD OF GEOMETRY 3: GAS PUMPING PRESSURE, GAS VOLUME FLOW RATE
      GEOM         3       0.0    0.0000
      GEOM PMAS    9 7.500E+06       0.0       0.0 7.500E+06       0.0 7.500E+06
**** DECK 5: THE APPURTENANCES, A POINT MASS OF 300 T
      NSE1 PMAS  900  950              5    9
**** GEOMETRY 4: THE VALVE-FLOODED LEG WITH A GAS PUMP (SECOND CARD: PRESSURE, FLOW RATE)
      GEOM VTUB    4    2.6000    0.0500    0.4000    3.0000    0.3000    2.5000
      GEOM         4       0.0    0.0000
      FLPR     200.0   1025.64
      POS1   61.6740    0.0000   -8.9070    0.0000    5.9080    0.0000
      TIME    3000.0       0.0    0.1000    0.0000
      NOD1  106  206  101  201  306  301
      PREV   10
**** DECK 13: LEG 1 (GEOMETRY 4, PUMPED, VENT SHUT) AND LEG 2 (GEOMETRY 3, VENT OPEN)
      CTRL VTUB    1  106  105    0    0    4   0. 100.  961  971  981  991LEG1 
      CTRL SMEM    1  105  104    0    0    1
      CTRL SMEM    1  104  103    0    0    1
      CTRL VTUB    1  206  205    0    0    3   0. 100.  962  972  982  992LEG2 
      CTRL SMEM    1  205  204    0    0    1
      CTRL SMEM    1  204  203    0    0    1
      CTRL OPVL FLD LEG1          10.00
      CTRL OPVL FLD LEG2          10.00
      CTRL OPVL VNT LEG2          10.00
      CTRL OPVL VNT LEG1          10.00
)deck";

// The deck with the first line that starts with `from` replaced by `to`
// (removed when `to` is empty).
inline std::string replaced(std::string deck, const std::string& from, const std::string& to) {
    const std::size_t at = deck.find("\n" + from);
    if (at == std::string::npos) return deck;
    const std::size_t end = deck.find('\n', at + 1);
    deck.replace(at + 1, end - at, to.empty() ? std::string() : to + "\n");
    return deck;
}

// The deck with the lines that start with each pair's first replaced, in turn, by
// its second.
inline std::string replaced(std::string deck, std::initializer_list<std::pair<std::string, std::string>> lines) {
    for (const auto& [from, to] : lines) deck = replaced(deck, from, to);
    return deck;
}

// Leg 1 pumped at 2.5E5 Pa (below the sea pressure at its flood valve, 3.52E5),
// leg 2's valves left shut; 150 s.
inline std::string pressureBelowSea() {
    std::string d = replaced(kVented, "TITLE", "TITLE GAS PUMP AT 2.5E5 PA ON LEG 1");
    d = replaced(d, "      GEOM         4", "      GEOM         4  250000.0    0.0000");
    d = replaced(d, "      TIME", "      TIME    1500.0       0.0    0.1000    0.0000");
    d = replaced(d, "      CTRL OPVL FLD LEG2", "");
    return replaced(d, "      CTRL OPVL VNT LEG2", "");
}

// Leg 1 pumped at 0.5 m3/s of gas at one atmosphere from dry, starting at
// `full` per cent (the VTUB card's columns 46-50), for `steps` steps of 0.1 s.
inline std::string rate(const std::string& full, const std::string& steps) {
    std::string d = replaced(kVented, "TITLE", "TITLE GAS PUMP 0.5 M3/S ON LEG 1");
    d = replaced(d, "      GEOM         4", "      GEOM         4       0.0    0.5000");
    d = replaced(d, "      TIME", "      TIME    " + steps + "       0.0    0.1000    0.0000");
    return replaced(d, "      CTRL VTUB    1  106", "      CTRL VTUB    1  106  105    0    0    4" + full +
                                                      " 100.  961  971  981  991LEG1 ");
}

// A three-legged jacket, 80 m long, afloat on its side (a launch without deck 7),
// legs A and B valve-flooded (a VTUB card and SMEM cards each; LEGA's flood valve
// 0.40 m, loss 3.0, vent 0.30 m, loss 2.5, on geometry 11; LEGB's 0.35 m, 2.0 and
// 0.25 m, 4.0 on geometry 12), both valves of both legs opened at 10 s; LEGA has
// a pressure pump of 1.08E5 Pa and LEGB a rate pump of 0.3 m3/s, from dry; 600 s.
inline const std::string kOnItsSide = R"deck(JOB DEZEVE METRIC               8.1
TITLE PUMPS 1.08e+05 PA AND 0.3 M3/S FROM DRY
OPTIONS NODL END
**** DECKS 1-4: THE JACKET. LEGS A (1xx), B (2xx), C (3xx); K-BRACE MIDPOINTS 1fi.
**** VALVE NODES: LEG A FLOOD 151 (WALL) 152 (PIPE), VENT 153, 154; LEG B FLOOD 251, 252, VENT 253, 254.
      NODE       101    0.0000  -16.0000    0.0000
      NODE       102    8.0000  -15.1000    0.0000
      NODE       103   16.0000  -14.2000    0.0000
      NODE       104   24.0000  -13.3000    0.0000
      NODE       105   32.0000  -12.4000    0.0000
      NODE       106   48.0000  -10.6000    0.0000
      NODE       107   64.0000   -8.8000    0.0000
      NODE       108   80.0000   -7.0000    0.0000
      NODE       201    0.0000   16.0000    0.0000
      NODE       202    8.0000   15.1000    0.0000
      NODE       203   16.0000   14.2000    0.0000
      NODE       204   24.0000   13.3000    0.0000
      NODE       205   32.0000   12.4000    0.0000
      NODE       206   48.0000   10.6000    0.0000
      NODE       207   64.0000    8.8000    0.0000
      NODE       208   80.0000    7.0000    0.0000
      NODE       301    0.0000    0.0000   27.7128
      NODE       302    8.0000    0.0000   26.1540
      NODE       303   16.0000    0.0000   24.5951
      NODE       304   24.0000    0.0000   23.0363
      NODE       305   32.0000    0.0000   21.4774
      NODE       306   48.0000    0.0000   18.3597
      NODE       307   64.0000    0.0000   15.2420
      NODE       308   80.0000    0.0000   12.1244
      NODE      1010    0.0000    0.0000    0.0000
      NODE      1011   16.0000    0.0000    0.0000
      NODE      1012   32.0000    0.0000    0.0000
      NODE      1013   48.0000    0.0000    0.0000
      NODE      1014   64.0000    0.0000    0.0000
      NODE      1015   80.0000    0.0000    0.0000
      NODE      1020    0.0000    8.0000   13.8564
      NODE      1021   16.0000    7.1000   12.2976
      NODE      1022   32.0000    6.2000   10.7387
      NODE      1023   48.0000    5.3000    9.1799
      NODE      1024   64.0000    4.4000    7.6210
      NODE      1025   80.0000    3.5000    6.0622
      NODE      1030    0.0000   -8.0000   13.8564
      NODE      1031   16.0000   -7.1000   12.2976
      NODE      1032   32.0000   -6.2000   10.7387
      NODE      1033   48.0000   -5.3000    9.1799
      NODE      1034   64.0000   -4.4000    7.6210
      NODE      1035   80.0000   -3.5000    6.0622
      NODE      9001    8.0000  -19.1000    0.0000
      NODE      9002   24.0000  -17.3000    0.0000
      NODE      9003    8.0000   19.1000    0.0000
      NODE      9004   24.0000   17.3000    0.0000
      NODE       151    0.9937  -15.8882   -1.3000
      NODE       152    0.9937  -15.8882   -2.3000
      NODE       153   22.8558  -13.4287    1.3000
      NODE       154   22.8558  -13.4287   10.3000
      NODE       251    1.5934   16.7458   -0.9192
      NODE       252    1.6724   17.4485   -1.6263
      NODE       253   30.8057   12.5344    1.3000
      NODE       254   30.8057   12.5344   10.3000
      STRE TUBE    1  101  102    0    1    1
      STRE TUBE    2  102  103    0    1    1
      STRE TUBE    3  103  104    0    1    1
      STRE TUBE    4  104  105    0    1    2
      STRE TUBE    5  105  106    0    1    2
      STRE TUBE    6  106  107    0    1    3
      STRE TUBE    7  107  108    0    1    3
      STRE TUBE    8  201  202    0    1    1
      STRE TUBE    9  202  203    0    1    1
      STRE TUBE   10  203  204    0    1    1
      STRE TUBE   11  204  205    0    1    2
      STRE TUBE   12  205  206    0    1    2
      STRE TUBE   13  206  207    0    1    3
      STRE TUBE   14  207  208    0    1    3
      STRE TUBE   15  301  302    0    1    1
      STRE TUBE   16  302  303    0    1    1
      STRE TUBE   17  303  304    0    1    1
      STRE TUBE   18  304  305    0    1    2
      STRE TUBE   19  305  306    0    1    2
      STRE TUBE   20  306  307    0    1    3
      STRE TUBE   21  307  308    0    1    3
      STRE TUBE   22  101 1010    0    1    4
      STRE TUBE   23 1010  201    0    1    4
      STRE TUBE   24  103 1011    0    1    4
      STRE TUBE   25 1011  203    0    1    4
      STRE TUBE   26  101 1011    0    1    5
      STRE TUBE   27  201 1011    0    1    5
      STRE TUBE   28  105 1012    0    1    4
      STRE TUBE   29 1012  205    0    1    4
      STRE TUBE   30  103 1012    0    1    5
      STRE TUBE   31  203 1012    0    1    5
      STRE TUBE   32  106 1013    0    1    4
      STRE TUBE   33 1013  206    0    1    4
      STRE TUBE   34  105 1013    0    1    5
      STRE TUBE   35  205 1013    0    1    5
      STRE TUBE   36  107 1014    0    1    4
      STRE TUBE   37 1014  207    0    1    4
      STRE TUBE   38  106 1014    0    1    5
      STRE TUBE   39  206 1014    0    1    5
      STRE TUBE   40  108 1015    0    1    4
      STRE TUBE   41 1015  208    0    1    4
      STRE TUBE   42  107 1015    0    1    5
      STRE TUBE   43  207 1015    0    1    5
      STRE TUBE   44  201 1020    0    1    4
      STRE TUBE   45 1020  301    0    1    4
      STRE TUBE   46  203 1021    0    1    4
      STRE TUBE   47 1021  303    0    1    4
      STRE TUBE   48  201 1021    0    1    5
      STRE TUBE   49  301 1021    0    1    5
      STRE TUBE   50  205 1022    0    1    4
      STRE TUBE   51 1022  305    0    1    4
      STRE TUBE   52  203 1022    0    1    5
      STRE TUBE   53  303 1022    0    1    5
      STRE TUBE   54  206 1023    0    1    4
      STRE TUBE   55 1023  306    0    1    4
      STRE TUBE   56  205 1023    0    1    5
      STRE TUBE   57  305 1023    0    1    5
      STRE TUBE   58  207 1024    0    1    4
      STRE TUBE   59 1024  307    0    1    4
      STRE TUBE   60  206 1024    0    1    5
      STRE TUBE   61  306 1024    0    1    5
      STRE TUBE   62  208 1025    0    1    4
      STRE TUBE   63 1025  308    0    1    4
      STRE TUBE   64  207 1025    0    1    5
      STRE TUBE   65  307 1025    0    1    5
      STRE TUBE   66  301 1030    0    1    4
      STRE TUBE   67 1030  101    0    1    4
      STRE TUBE   68  303 1031    0    1    4
      STRE TUBE   69 1031  103    0    1    4
      STRE TUBE   70  301 1031    0    1    5
      STRE TUBE   71  101 1031    0    1    5
      STRE TUBE   72  305 1032    0    1    4
      STRE TUBE   73 1032  105    0    1    4
      STRE TUBE   74  303 1032    0    1    5
      STRE TUBE   75  103 1032    0    1    5
      STRE TUBE   76  306 1033    0    1    4
      STRE TUBE   77 1033  106    0    1    4
      STRE TUBE   78  305 1033    0    1    5
      STRE TUBE   79  105 1033    0    1    5
      STRE TUBE   80  307 1034    0    1    4
      STRE TUBE   81 1034  107    0    1    4
      STRE TUBE   82  306 1034    0    1    5
      STRE TUBE   83  106 1034    0    1    5
      STRE TUBE   84  308 1035    0    1    4
      STRE TUBE   85 1035  108    0    1    4
      STRE TUBE   86  307 1035    0    1    5
      STRE TUBE   87  107 1035    0    1    5
      STRE TUBE   88 9001 9002    0    1    6
      STRE TUBE   89 9001  102    0    1    7
      STRE TUBE   90 9002  104    0    1    7
      STRE TUBE   91 9003 9004    0    1    6
      STRE TUBE   92 9003  202    0    1    7
      STRE TUBE   93 9004  204    0    1    7
      MATE         1    7850.0       0.0
      GEOM TUBE    1    2.6000    0.0500       0.0
      GEOM TUBE    2    2.4000    0.0450       0.0
      GEOM TUBE    3    2.0000    0.0350       0.0
      GEOM TUBE    4    1.0000    0.0160       0.0
      GEOM TUBE    5    0.9000    0.0140       0.0
      GEOM TUBE    6    4.0000    0.0200       0.0
      GEOM TUBE    7    0.8000    0.0160       0.0
      GEOM VTUB   11    2.6000    0.0500    0.4000    3.0000    0.3000    2.5000
      GEOM        11 1.080E+05       0.0
      GEOM VTUB   12    2.6000    0.0500    0.3500    2.0000    0.2500    4.0000
      GEOM        12       0.0    0.3000
      FLPR     200.0   1025.64
      POS1   35.8300    0.0000    6.0990    0.0000    0.6170    0.0000
      TIME    6000.0       0.0    0.1000       0.0
      PREV   10
      NOD1  101  104  201  205  301  308  151  152  153  154  251  252  253  254
**** DECK 13: THE TWO VALVE-FLOODED LEG COMPARTMENTS
      CTRL VTUB    1  101  102    0    0   11  0.0100.0  151  152  153  154LEGA
      CTRL SMEM    1  102  103    0    0    1
      CTRL SMEM    1  103  104    0    0    1
      CTRL VTUB    1  201  202    0    0   12  0.0100.0  251  252  253  254LEGB
      CTRL SMEM    1  202  203    0    0    1
      CTRL SMEM    1  203  204    0    0    1
      CTRL SMEM    1  204  205    0    0    2
      CTRL OPVL FLD LEGA         10.0000
      CTRL OPVL VNT LEGA         10.0000
      CTRL OPVL FLD LEGB         10.0000
      CTRL OPVL VNT LEGB         10.0000
)deck";

// The jacket on its side with LEGA's pump pressure and LEGB's pump rate (columns
// 21-30 and 31-40 of their geometries' second cards), both legs `full` (the VTUB
// cards' columns 46-49), its POS1 card, for `steps` steps of 0.1 s.
inline std::string onItsSide(const std::string& pressureA, const std::string& rateB, const std::string& full,
                             const std::string& pos1, const std::string& steps) {
    std::string d = replaced(kOnItsSide, "      GEOM        11", "      GEOM        11 " + pressureA + "       0.0");
    d = replaced(d, "      GEOM        12", "      GEOM        12       0.0    " + rateB);
    d = replaced(d, "      POS1", "      POS1" + pos1);
    d = replaced(d, "      TIME", "      TIME    " + steps + "       0.0    0.1000       0.0");
    d = replaced(d, "      CTRL VTUB    1  101", "      CTRL VTUB    1  101  102    0    0   11" + full +
                                                   "100.0  151  152  153  154LEGA");
    return replaced(d, "      CTRL VTUB    1  201", "      CTRL VTUB    1  201  202    0    0   12" + full +
                                                      "100.0  251  252  253  254LEGB");
}

// A closed column of 8 m by 40 mm, 40 m high, afloat upright on a point mass at its
// base; its lower 10 m, tilted (node 2 6 m over in Y), a valve-flooded compartment
// half full, emptied by a gas pump of 5.0E5 Pa (vent 0.30 m, loss 2.5; flood valve
// 0.40 m, loss 3.0, its wall node 0.1 m along the tube from node 1 at the lowest
// point of the wall, its pipe node 1 m beside it); valves open at 10 s; 300 s
// printed every second.
inline const std::string kTiltedColumn = R"deck(JOB DEZEVE METRIC               8.1
TITLE THE COLUMN TILTED (NODE 2 6 M OVER IN Y), EMPTIED BY A 5.0E5 PA PUMP
OPTIONS NODL END
      NODE         1    0.0000    0.0000  -30.0000
      NODE         2    0.0000    6.0000  -20.0000
      NODE         3    0.0000    0.0000   10.0000
      NODE        11    0.0000    3.4500  -31.9500
      NODE        12    0.0000    4.4500  -31.9500
      NODE        13    0.0000   -4.0000  -21.0000
      NODE        14    0.0000   -5.0000   11.0000
      STRE TUBE    1    1    2    0    1    1
      STRE TUBE    2    2    3    0    1    1
      MATE         1    7850.0
      MATE         5  978000.0
      GEOM TUBE    1    8.0000    0.0400    0.0000
      GEOM PMAS    9 1.000E+07       0.0       0.0 1.000E+07       0.0 1.000E+07
      GEOM VTUB    3    8.0000    0.0400    0.4000    3.0000    0.3000    2.5000
      GEOM         3 5.000E+05    0.0000
      NSE1 PMAS   10    1              5    9
      FLPR     200.0   1025.64
      POS1    0.0000    0.0000  -25.1200    0.0000    0.0000    0.0000
      TIME    3000.0       0.0    0.1000    0.0000
      PREV   10
      CTRL VTUB    1    1    2    0    0    3  50. 100.   11   12   13   14BASE
      CTRL OPVL FLD BASE          10.00
      CTRL OPVL VNT BASE          10.00
)deck";

// One atmosphere and g as the run takes them (single-precision figures), the sea's
// density of the FLPR cards and air's density at one atmosphere.
inline const double kPatm = static_cast<double>(2116.224f) * static_cast<double>(47.88028f);
inline const double kG = static_cast<double>(9.81f);
inline constexpr double kRho = 1025.64, kGas = 1.22245;

// One print of a member in the valve history: its figures (per cent, mass, depth
// of its free surface, gas pressure, then the flood valve's rate, velocity,
// differential and external pressure), the vent's four, and each valve's status
// and fluid; the member's two lines as printed.
struct ValvePrint {
    double time = 0.0;
    std::vector<double> member, vent;
    std::string floodStatus, floodFluid, ventStatus, ventFluid;
    std::string memberLine, ventLine;
};

// The figures of a history line read field by field: from column `from` (counted
// from 0), one figure in each field of the given widths; empty when a field does
// not hold one number (a figure printed as asterisks).
inline std::vector<double> fields(const std::string& line, std::size_t from, std::initializer_list<std::size_t> widths) {
    std::vector<double> out;
    for (const std::size_t width : widths) {
        const std::vector<double> x = deckrun::numbers(from < line.size() ? line.substr(from, width) : "");
        if (x.size() != 1) return {};
        out.push_back(x[0]);
        from += width;
    }
    return out;
}

// The word in the field of `width` columns from column `from`, blanks cut.
inline std::string word(const std::string& line, std::size_t from, std::size_t width) {
    const std::string field = from < line.size() ? line.substr(from, width) : "";
    const std::size_t start = field.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    return field.substr(start, field.find_last_not_of(' ') - start + 1);
}

// The prints of the member named `name` in the valve history, in order; a print
// with a field that does not read as a number is left out.
inline std::vector<ValvePrint> valvePrints(const std::vector<std::string>& lines, const std::string& name) {
    std::vector<ValvePrint> out;
    double time = 0.0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.size() < 116) continue;
        // The time stands on the first member's line of each print.
        if (l.substr(1, 7) != std::string(7, ' ') && deckrun::numbers(l.substr(0, 30)).size() == 4)
            time = std::stod(l.substr(1, 7));
        if (l.substr(30, name.size()) != name) continue;
        ValvePrint p;
        p.time = time;
        p.member = fields(l, 35, {9, 10, 8, 13, 8, 9, 12, 12});
        p.vent = fields(lines[i + 1], 75, {8, 9, 12, 12});
        p.floodStatus = word(l, 117, 6);
        p.floodFluid = word(l, 124, 6);
        p.ventStatus = word(lines[i + 1], 117, 6);
        p.ventFluid = word(lines[i + 1], 124, 6);
        p.memberLine = l;
        p.ventLine = lines[i + 1];
        if (p.member.size() == 8 && p.vent.size() == 4) out.push_back(p);
    }
    return out;
}

// Half a unit of the last digit of the figure in the field of `width` columns
// from column `from`, as it is printed: a field too narrow for its figure in
// fixed form prints fewer decimals or an exponent.
inline double halfDigit(const std::string& line, std::size_t from, std::size_t width) {
    const std::string figure = word(line, from, width);
    const std::size_t e = figure.find_first_of("Ee");
    const std::string mantissa = figure.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(figure.substr(e + 1));
    return 0.5 * std::pow(10.0, exponent - decimals);
}

// Runs the deck in a folder of its own: it ends OK (exit 0) without a system
// error; the lines of its listing.
inline std::vector<std::string> runsOk(const std::string& deck) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "pump.inp", deck);
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=pump"});
    const auto log = dir.path() / "pump.LOG";
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(deckrun::hasLine(log, " *** OSKAVERNIM ENDED - OK ***"));
    EXPECT_FALSE(deckrun::hasText(log, "SYSTEM LOGIC ERROR"));
    return deckrun::readLines(log);
}

// The failures the running test has counted so far, to stop a row's loop at its
// first failing print without stopping the rows after it.
inline int failuresSoFar() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Gas through a valve of area A and loss coefficient CL from P_high to P_low
// passes Q at one atmosphere with Q^2 DENSG PATM = (A^2 / CL) (P_high^2 - P_low^2),
// the density taken at the mean of the two pressures.
inline double areaOverLoss(double diameter, double loss) {
    const double a = M_PI / 4.0 * diameter * diameter;
    return a * a / loss;
}

// The guide's column upright, its flood valve of diameter `flood` (columns 36-45
// of the VTUB card), its pump (the second card's columns 21-40), its fill and gas
// (the CTRL VTUB card's columns 46-55), the flood valve's wall node 1 m above the
// base (its pipe node 1 m beside it) or at the base; 300 steps of 0.1 s, printed
// every step, the valves opened at 10 s.
inline std::string column(const std::string& flood, const std::string& pump, const std::string& fill, bool bottomValve) {
    const std::string z = bottomValve ? "  -30.0000" : "  -29.0000";
    std::string d = replaced(kTiltedColumn, "TITLE", "TITLE THE GUIDE'S COLUMN WITH A BIG FLOOD VALVE");
    d = replaced(d, "      NODE         2", "      NODE         2    0.0000    0.0000  -20.0000");
    d = replaced(d, "      NODE        11", "      NODE        11    0.0000   -4.0000" + z);
    d = replaced(d, "      NODE        12", "      NODE        12    0.0000   -5.0000" + z);
    d = replaced(d, "      GEOM VTUB", "      GEOM VTUB    3    8.0000    0.0400" + flood + "    3.0000    0.3000    2.5000");
    d = replaced(d, "      GEOM         3", "      GEOM         3" + pump);
    d = replaced(d, "      TIME", "      TIME     300.0       0.0    0.1000    0.0000");
    d = replaced(d, "      PREV", "      PREV    1");
    return replaced(d, "      CTRL VTUB", "      CTRL VTUB    1    1    2    0    0    3" + fill + "   11   12   13   14BASE");
}

}  // namespace gaspump
