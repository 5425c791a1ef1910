#!/usr/bin/env python3
"""Writes the jacket model cards and the launch and upending decks of examples/.

    python3 examples/make_decks.py        (rewrites examples/launch.inp and examples/upend.inp)

The jacket: four legs 60 m long on a 12 m x 12 m square, lying on its side as it
does on the barge (model X along the legs, Z up), with a frame of horizontal braces
every 5 m, X-braces in every bay of the four faces (joined where they cross) and a
plan diagonal in every frame.  Legs 1.5 m x 40 mm, closed; braces 0.6 m x 16 mm,
closed; the plan diagonals are free-flooding.  X = 60 is the base of the jacket,
which leaves the barge first and goes down when the jacket is upended.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

LENGTH, BAY, HALF = 60.0, 5.0, 6.0
STATIONS = int(LENGTH / BAY) + 1  # 13
# leg k: (y, z) of its axis; legs 1 and 2 are the launch legs (bottom face)
LEGS = {1: (-HALF, 0.0), 2: (HALF, 0.0), 3: (HALF, 2 * HALF), 4: (-HALF, 2 * HALF)}
FACES = [(1, 2), (2, 3), (3, 4), (4, 1)]
RHO_STEEL = 7850.0


def leg_node(leg, station):  # station 1..13 at x = 5 (station - 1)
    return 100 * leg + station


def node_card(n, x, y, z):
    return "      NODE%10d%10.3f%10.3f%10.3f\n" % (n, x, y, z)


def stre_card(e, n1, n2, mat, geo):
    return "      STRE TUBE%5d%5d%5d%5d%5d%5d\n" % (e, n1, n2, 0, mat, geo)


def jacket():
    """Node dictionary {number: (x, y, z)} and members [(number, n1, n2, geometry)]."""
    nodes, members = {}, []
    for leg, (y, z) in LEGS.items():
        for s in range(1, STATIONS + 1):
            nodes[leg_node(leg, s)] = (BAY * (s - 1), y, z)
    e = 0

    def add(n1, n2, geo):
        nonlocal e
        e += 1
        members.append((e, n1, n2, geo))

    for leg in LEGS:  # legs, geometry 1
        for s in range(1, STATIONS):
            add(leg_node(leg, s), leg_node(leg, s + 1), 1)
    for s in range(1, STATIONS + 1):  # frames, geometry 2; plan diagonal, geometry 3
        for a, b in FACES:
            add(leg_node(a, s), leg_node(b, s), 2)
        add(leg_node(1, s), leg_node(3, s), 3)
    for f, (a, b) in enumerate(FACES, start=1):  # X-braces joined at their crossing
        for s in range(1, STATIONS):
            c = 1000 + 100 * f + s
            pa, pb = nodes[leg_node(a, s)], nodes[leg_node(b, s + 1)]
            nodes[c] = tuple(0.5 * (p + q) for p, q in zip(pa, pb))
            for n in (leg_node(a, s), leg_node(b, s + 1), leg_node(b, s), leg_node(a, s + 1)):
                add(n, c, 2)
    return nodes, members


GEOMS = {1: (1.5, 0.04, 0.0), 2: (0.6, 0.016, 0.0), 3: (0.6, 0.016, 1.0)}


def jacket_mass(nodes, members):
    """Steel mass and its centre, tube by tube (a check of the listing's summary)."""
    m = mx = 0.0
    for _, n1, n2, g in members:
        d, t, _ = GEOMS[g]
        p, q = nodes[n1], nodes[n2]
        length = math.dist(p, q)
        mm = RHO_STEEL * math.pi / 4.0 * (d * d - (d - 2 * t) ** 2) * length
        m += mm
        mx += mm * 0.5 * (p[0] + q[0])
    return m, mx / m


def model_cards(nodes, members):
    out = ["**** DECK 1: NODE - NUMBER (COLUMNS 16-20), X, Y, Z (21-30, 31-40, 41-50, METRES, WRITE THE POINT)\n",
           "**** LEG NODES 101-113 ... 401-413 (LEG, STATION); X-BRACE CROSSINGS 1101-1412 (FACE, BAY)\n"]
    out += [node_card(n, *nodes[n]) for n in sorted(nodes)]
    out.append("**** DECK 2: STRE TUBE (12-15) - NUMBER 16-20, NODE 1 21-25, NODE 2 26-30, 0 31-35, MATERIAL 36-40, GEOMETRY 41-45\n")
    out += [stre_card(e, n1, n2, 1, g) for e, n1, n2, g in members]
    out += ["**** DECK 3: MATE - NUMBER 16-20, DENSITY 21-30 (STEEL, 7850 KG/M3), GAS DENSITY 31-40 (0: AIR)\n",
            "      MATE         1    7850.0       0.0\n",
            "**** DECK 4: GEOM TUBE (12-15) - NUMBER 16-20, DIAMETER 21-30, WALL 31-40, FREE-FLOODING FLAG 41-50 (1.0 = FLOODED)\n",
            "**** 1 LEGS, CLOSED; 2 BRACES, CLOSED; 3 PLAN DIAGONALS, FREE-FLOODING\n"]
    for g, (d, t, f) in GEOMS.items():
        out.append("      GEOM TUBE%5d%10.3f%10.3f%10.1f\n" % (g, d, t, f))
    return "".join(out)


def deck_head(intro, module, title, files):
    """Comment cards, JOB, TITLE and OPTIONS of a deck."""
    lines = ["**** " + t for t in intro] + [
        "**** WRITTEN BY EXAMPLES/MAKE_DECKS.PY.  A CARD'S KEYWORD MAY START IN ANY COLUMN UP TO 18:",
        "**** THE FIELDS COUNT FROM IT AS IF IT STOOD IN 7-10 (README.MD, CARD LAYOUTS): REALS WITH THEIR POINT,"
        " INTEGERS WITHOUT.",
        "JOB %-6s METRIC               8.1" % module,
        "TITLE " + title,
        "**** VTFF: %s.  NODL: NO LISTINGS OF THE MODEL DATA." % files,
        "OPTIONS VTFF NODL END"]
    return "".join(l + "\n" for l in lines)


def real(v):
    return "%10.4f" % v



# ---------------------------------------------------------------- the barge
BARGE_STERN, BARGE_BOW, BARGE_B, BARGE_D = 10.0, -110.0, 30.0, 8.0
TRACK_Z, TRACK_AFT = 1.0, -70.0           # barge track top 1 m above the deck
PIN_H, PIN_W, PIN_LIMIT = 2.0, 4.0, 40.0  # rocker pin 2 m under the track
TRIM_DEG, DRAFT_MID = 3.0, 4.0            # barge trimmed by the stern
ROCKER_MASS = 40000.0
ROCKER_STATIONS = (-24.0, -12.0, 0.0, 4.0)
RHO_SEA = 1025.64
START_TRAVEL = -10.0                      # jacket base 10 m short of the pin
BARGE_KG_Z = -5.0                         # barge mass centre 3 m above the keel


PANEL = 15.0


def barge_panels():
    """Nodes and outward-facing quadrilateral panels of the barge box."""
    nodes, index, panels = {}, {}, []
    xs = [BARGE_BOW + PANEL * i for i in range(int(round((BARGE_STERN - BARGE_BOW) / PANEL)) + 1)]
    ys = [-0.5 * BARGE_B + PANEL * i for i in range(int(round(BARGE_B / PANEL)) + 1)]
    zs = [-BARGE_D, 0.0]

    def node(p):
        if p not in index:
            index[p] = 3001 + len(index)
            nodes[index[p]] = p
        return index[p]

    def quad(a, b, c, d, outward):
        u = [b[i] - a[i] for i in range(3)]
        v = [c[i] - a[i] for i in range(3)]
        n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        if sum(n[i] * outward[i] for i in range(3)) < 0:
            a, b, c, d = a, d, c, b
        panels.append(tuple(node(p) for p in (a, b, c, d)))

    for z, out in ((zs[0], (0, 0, -1)), (zs[1], (0, 0, 1))):
        for i in range(len(xs) - 1):
            for j in range(len(ys) - 1):
                quad((xs[i], ys[j], z), (xs[i + 1], ys[j], z), (xs[i + 1], ys[j + 1], z), (xs[i], ys[j + 1], z), out)
    for y, out in ((ys[0], (0, -1, 0)), (ys[-1], (0, 1, 0))):
        for i in range(len(xs) - 1):
            quad((xs[i], y, zs[0]), (xs[i + 1], y, zs[0]), (xs[i + 1], y, zs[1]), (xs[i], y, zs[1]), out)
    for x, out in ((xs[0], (-1, 0, 0)), (xs[-1], (1, 0, 0))):
        for j in range(len(ys) - 1):
            quad((x, ys[j], zs[0]), (x, ys[j + 1], zs[0]), (x, ys[j + 1], zs[1]), (x, ys[j], zs[1]), out)
    return nodes, panels


def barge_state(mj, jcg):
    """Barge mass, its centre (x, z) and the global pin-1 position for equilibrium
    of barge, jacket and rockers at the given trim and midship draft."""
    th = math.radians(TRIM_DEG)
    s, c, t = math.sin(th), math.cos(th), math.tan(th)
    length = BARGE_STERN - BARGE_BOW
    xm = 0.5 * (BARGE_STERN + BARGE_BOW)
    h0 = DRAFT_MID
    area = length * h0
    xb = xm + length ** 2 / 12.0 * t / h0
    zb = -BARGE_D + (h0 * h0 + length ** 2 * t * t / 12.0) / (2.0 * h0)
    mtot = RHO_SEA * BARGE_B * area
    # jacket on the tracks: model (x, z) -> barge (x + shift, z + TRACK_Z + 0.75)
    shift = BARGE_STERN + START_TRAVEL - LENGTH
    jx, jz = jcg[0] + shift, jcg[2] + TRACK_Z + 0.75
    rx = BARGE_STERN + 0.5 * (ROCKER_STATIONS[0] + ROCKER_STATIONS[-1])
    rz = TRACK_Z - 1.0
    mr = 2 * ROCKER_MASS
    mb = mtot - mj - mr
    zg = (mb * BARGE_KG_Z + mj * jz + mr * rz) / mtot
    lam = (zg - zb) / c
    xg = xb - lam * s
    xbarge = (mtot * xg - mj * jx - mr * rx) / mb
    # the waterline z = x tan - Z0/c in barge axes passes h0 above the keel at xm
    z0 = -(-BARGE_D + h0 - xm * t) * c
    pin = (BARGE_STERN, 0.0, TRACK_Z - PIN_H)
    # global position of the pin: x 0, z from the body-to-global map
    pin_z = -pin[0] * s + pin[2] * c + z0
    return mb, (xbarge, BARGE_KG_Z), (0.0, 0.0, pin_z), mtot



WATER_DEPTH = 120.0
WAVE_PERIOD, WAVE_HEIGHT, CURRENT = 8.0, 1.0, 0.1
STEPS, DT, PRINT_EVERY = 1500, 0.1, 10
WINCH_FORCE, WINCH_SPEED = 400000.0, 0.3
FRICTION_DYNAMIC, FRICTION_STATIC = 0.03, 0.08


def e10(v):
    return "%10.3E" % v


def launch_deck(nodes, members, mass, jcg):
    mb, (xb, zb), pin, mtot = barge_state(mass, jcg)
    L = BARGE_STERN - BARGE_BOW
    ixx = mb * (0.35 * BARGE_B) ** 2
    iyy = mb * (0.26 * L) ** 2
    d = [deck_head(["LAUNCH OF A FOUR-LEGGED JACKET OFF A BARGE WITH ROCKER ARMS (METRES, KILOGRAMS, SECONDS)."],
                   "DEZEVE", "LAUNCH OF A FOUR-LEGGED JACKET", "VIEWER FILES LAUNCH.VTF AND LAUNCH_PL.VTF"),
         model_cards(nodes, members)]
    w = d.append
    w("**** DECK 5, NSE2 CARDS: THE BARGE (STRUCTURE 2), 120 M X 30 M X 8 M: A CLOSED BOX OF PLATES CARRIES ITS\n")
    w("**** BUOYANCY; ITS MASS (LIGHTSHIP AND BALLAST) IS ONE POINT MASS WITH ITS OWN INERTIA (LAST CARDS OF THE DECK)\n")
    panel_nodes, panels = barge_panels()
    for n in sorted(panel_nodes):
        w(node_card(n, *panel_nodes[n]))
    w("**** BARGE TRACKS 2011-2012 AND 2013-2014 (STERN END FIRST), 1 M ABOVE THE DECK; MASS NODE 2020\n")
    for n, p in ((2011, (BARGE_STERN, -HALF, TRACK_Z)), (2012, (TRACK_AFT, -HALF, TRACK_Z)),
                 (2013, (BARGE_STERN, HALF, TRACK_Z)), (2014, (TRACK_AFT, HALF, TRACK_Z)), (2020, (xb, 0.0, zb))):
        w(node_card(n, *p))
    w("**** JACKET TRACKS 901-902 AND 903-904 UNDER THE LAUNCH LEGS (BASE END FIRST)\n")
    for n, p in ((901, (LENGTH, -HALF, -0.75)), (902, (0.0, -HALF, -0.75)),
                 (903, (LENGTH, HALF, -0.75)), (904, (0.0, HALF, -0.75))):
        w(node_card(n, *p))
    w("**** PLATES: QPPL (12-15), NUMBER 16-20, FOUR CORNERS 21-40 COUNTER-CLOCKWISE SEEN FROM OUTSIDE; SIDES OF 15 M\n")
    w("**** OR LESS.  PMAS: NODE 21-25, MATERIAL 36-40 (MATE: MASS 21-30), GEOMETRY 41-45 (GEOM PMAS: IXX ... IZZ 21-80)\n")
    for i, q in enumerate(panels, 1):
        w("      NSE2 QPPL%5d%5d%5d%5d%5d\n" % (2100 + i, *q))
    w("      NSE2 PMAS 2120 2020             20   20\n")
    w("      MATE        20" + "%9.0f." % mb + "       0.0\n")
    w("      GEOM PMAS   20" + e10(ixx) + "       0.0       0.0" + e10(iyy) + "       0.0" + e10(iyy) + "\n")
    w("**** DECK 6: FLPR - WATER DEPTH 11-20, DENSITY 21-30 (FIVE IMPLIED DECIMALS: WRITE THE POINT)\n")
    w("      FLPR%10.1f%10.2f\n" % (WATER_DEPTH, RHO_SEA))
    w("**** DECK 7: TRACKS - FIRST NODE 11-15 (AT THE STERN END), SECOND NODE 16-20.  RPN1: HEIGHT UNDER THE TRACK\n")
    w("**** 11-20, WIDTH 21-30, LIMIT ANGLE 31-40 (DEGREES).  WNCH: FORCE (N), SPEED (M/S); FRIC: DYNAMIC, STATIC: 11-20, 21-30\n")
    w("      BLT1 2011 2012\n      BLT2 2013 2014\n      JLT1  901  902\n      JLT2  903  904\n")
    w("      RPN1" + real(PIN_H) + real(PIN_W) + real(PIN_LIMIT) + "\n")
    w("      WNCH" + "%10.1f" % WINCH_FORCE + real(WINCH_SPEED) + "\n")
    w("      FRIC" + real(FRICTION_DYNAMIC) + real(FRICTION_STATIC) + "\n")
    w("**** DECK 9: START STATE.  POS1: THE JACKET RELATIVE TO THE ROCKER PIN: X 11-20 THE TRAVEL ALONG THE TRACK\n")
    w("**** (ITS BASE 10 M SHORT OF THE PIN), Y, Z 21-40, ROLL, PITCH, YAW 41-70 (DEGREES).  POS2: THE PIN'S GLOBAL\n")
    w("**** X, Y, Z 11-40 AND THE BARGE'S ANGLES 41-70 (TRIM 3 DEGREES BY THE STERN, IN EQUILIBRIUM WITH THE JACKET)\n")
    w("      POS1" + real(START_TRAVEL) + real(0) * 5 + "\n")
    w("      POS2" + real(pin[0]) + real(pin[1]) + real(pin[2]) + real(0) + real(TRIM_DEG) + real(0) + "\n")
    w("**** TWO ROCKER ARMS: RAMS - MASS 11-20; THEN RAXS STATIONS - DISTANCE FROM THE STERN END OF THE TRACKS 11-20,\n")
    w("**** STEEL AREA 21-30, SECTION AREA 31-40, HEIGHT 41-50, WIDTH 51-60, DRAG 61-70 AND ADDED-MASS 71-80 COEFFICIENTS\n")
    for arm in (1, 2):
        w("      RAMS" + "%10.1f" % ROCKER_MASS + "\n")
        for x in ROCKER_STATIONS:
            w("      RAXS" + real(x) + real(0.15) + real(2.0) + real(2.0) + real(1.0) + real(1.0) + real(1.0) + "\n")
    w("**** DECK 10: TIME - LAST STEP 11-20, FIRST STEP 21-30, TIME STEP 31-40 (S), START TIME 41-50 (S)\n")
    w("      TIME%10.1f%10.1f%10.4f%10.4f\n" % (STEPS, 0.0, DT, 0.0))
    w("**** DECK 11: CURR - A UNIFORM CURRENT X 11-20, Y 21-30, Z 31-40 (M/S)\n")
    w("      CURR" + real(CURRENT) + real(0) + real(0) + "\n")
    w("**** DECK 12: NOD1 - NODES PRINTED (JACKET BASE AND TOP CORNERS) 11-15, 16-20 ...; PREV - EVERY 10TH STEP (11-15)\n")
    w("      NOD1  113  413  101  401\n")
    w("      PREV   %2d\n" % PRINT_EVERY)
    w("**** DECK 15: WDEF, ONE REGULAR WAVE - PERIOD 21-30 (S), HEIGHT 31-40 (M), PHASE 41-50, DIRECTION 51-60 (DEGREES)\n")
    w("      WDEF          " + real(WAVE_PERIOD) + real(WAVE_HEIGHT) + real(0) + real(0) + "\n")
    return "".join(d)



# ---------------------------------------------------------------- upending
HOOK_STIFFNESS = 1.0e6        # N/m of the crane line
def upend_deck(nodes, members, stages, hook):
    d = [deck_head(["UPENDING OF THE SAME JACKET AFLOAT: EQUILIBRIUM ON ITS SIDE, THEN FLOODING OF THE LEG",
                    "COMPARTMENTS AT THE BASE STAGE BY STAGE, THEN A CRANE HOOK TAKING PART OF THE LOAD."],
                   "ZIDIV", "UPENDING OF A FOUR-LEGGED JACKET", "VIEWER FILE UPEND.VTF, ONE STEP PER ITERATION"),
         model_cards(nodes, members)]
    w = d.append
    w("**** DECK 6: FLPR - WATER DEPTH 11-20, DENSITY 21-30 (FIVE IMPLIED DECIMALS: WRITE THE POINT)\n")
    w("      FLPR%10.1f%10.2f\n" % (WATER_DEPTH, RHO_SEA))
    w("**** DECK 8: MXNI - AT MOST 200 ITERATIONS PER STAGE (16-20).  MMVE - MOVEMENTS OF AT MOST 1 M IN HEAVE PER ITERATION:\n")
    w("**** STRUCTURE 11-15 (0 = ALL), X, Y, Z 21-50, RX, RY, RZ 51-80 (DEGREES); 0 KEEPS THE DEFAULT (1.432 DEGREES FOR RY)\n")
    w("      MXNI    0  200\n")
    w("      MMVE    0    0       0.0       0.0       1.0       0.0       0.0       0.0\n")
    w("**** DECK 9: POS1 - FIRST GUESS OF THE CENTRE OF GRAVITY (X, Y, Z 11-40) AND ANGLES (41-70, DEGREES)\n")
    w("      POS1      30.0       0.0      -6.0       0.0       0.0       0.0\n")
    w("**** DECK 10: EQON, EQUILIBRIA - CRANE-HOOK COMBINATIONS FROM 11-15, TO 16-20; FLOOD SEQUENCES FROM 21-25, TO 26-30.\n")
    n = len(stages)
    w("**** FIRST WITH THE SLING SLACK (COMBINATION 1) OVER THE FLOOD SEQUENCES 1-%d, EACH STARTING\n" % (n - 1))
    w("**** FROM THE EQUILIBRIUM BEFORE IT; THEN SEQUENCE %d WITH THE SLING TAKING LOAD (COMBINATION 2)\n" % n)
    w("      EQON    1    1    1%5d\n" % (n - 1))
    w("      EQON    2    2%5d%5d\n" % (n, n))
    w("**** DECK 12: NOD1 - NODES WHOSE COORDINATES ARE REPORTED (11-15, 16-20): BASE AND TOP OF LEG 1\n")
    w("      NOD1  113  101\n")
    w("**** DECK 13: FLOOD SEQUENCES, ONE PER STAGE, EACH CLOSED BY CTRL FINI.  CTRL TUBE (KIND 12-15): A COMPARTMENT\n")
    w("**** WITH A FIXED PER CENT OF WATER - STRUCTURE 16-20, NODE 1 21-25, NODE 2 26-30, 0 31-35, MATERIAL 36-40 (0 = SEA\n")
    w("**** WATER), GEOMETRY 41-45, PER CENT 46-50.  CTRL ETUB (THE SAME COLUMNS): A COMPARTMENT OPEN AT NODE 1 THROUGH ITS\n")
    w("**** FLOOD VALVE AND CLOSED AT NODE 2, HOLDING AIR THAT WOULD FILL THE GIVEN PER CENT AT ONE\n")
    w("**** ATMOSPHERE: THE SEA COMPRESSES IT DOWN TO THE PRESSURE AT THE INSIDE WATER LEVEL\n")
    for k, (what, stage) in enumerate(stages, 1):
        w("**** STAGE %d: %s\n" % (k, what))
        for kind, lower, upper, pct in stage:
            for leg in LEGS:
                w("      CTRL %s    1%5d%5d    0    0    1%5.0f.\n" % (kind, leg_node(leg, lower), leg_node(leg, upper), pct))
        w("      CTRL FINI\n")
    w("**** DECK 14: A SLING OF FOUR LINES FROM THE TOPS OF THE LEGS TO THE CRANE HOOK.  SLN1: HOOK X, Y, Z 51-80;\n")
    w("**** LINE: STRUCTURE 11-15, NODE 16-20, 0, 0 (21-30), STIFFNESS 31-40 (N/M), UNSTRETCHED LENGTH 41-50.\n")
    w("**** COMBINATION 1: THE LINES SLACK; FINI (7-10, RIGHT AFTER A LINE); COMBINATION 2: SHORTER LINES TAKE PART OF THE LOAD\n")
    hx, hy, hz, slack, tight = hook
    for length in (slack, tight):
        w("      SLN1" + " " * 20 + "%10.1f%10.1f%10.2f%10.2f%10.2f\n" % (0.0, 0.0, hx, hy, hz))
        for leg in LEGS:
            w("      LINE    1%5d    0    0%10.3E%10.2f\n" % (leg_node(leg, 1), HOOK_STIFFNESS, length))
        if length == slack:
            w("      FINI\n")
    return "".join(d)


# stages: what the stage does, and its compartments (kind, from the leg's station
# "lower" (base side) to "upper", per cent).  Each stage is an equilibrium: the
# jacket tilts a little as the first levels fill and a third of the third level
# (1.25, then 2.97 degrees); with the third level full it upends.
A, B, C, D = (("TUBE", 13 - k, 12 - k, 100) for k in range(4))
STAGES = [
    ("NO WATER IN THE LEGS", [("TUBE", 13, 12, 0)]),
    ("THE FIRST LEVEL OF EVERY LEG FULL", [A]),
    ("TWO LEVELS FULL", [A, B]),
    ("TWO LEVELS FULL, THE THIRD AT 30 PER CENT", [A, B, ("TUBE", 11, 10, 30)]),
    ("THREE LEVELS FULL: THE JACKET UPENDS", [A, B, C]),
    ("FOUR LEVELS FULL AND THE FIFTH FLOODED THROUGH ITS VALVE, AIR ENTRAPPED", [A, B, C, D, ("ETUB", 9, 8, 100)]),
]
HOOK = (30.0, 0.0, 40.0, 70.0, 38.5)

if __name__ == "__main__":
    nodes, members = jacket()
    mass, xcg = jacket_mass(nodes, members)
    print("jacket: %d nodes, %d members, steel %.1f t, centre at x %.3f" % (len(nodes), len(members), mass / 1000, xcg))
    with open(os.path.join(HERE, "launch.inp"), "w") as f:
        f.write(launch_deck(nodes, members, mass, (xcg, 0.0, 6.0)))
    with open(os.path.join(HERE, "upend.inp"), "w") as f:
        f.write(upend_deck(nodes, members, STAGES, HOOK))
