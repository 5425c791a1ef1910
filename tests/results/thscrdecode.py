#!/usr/bin/env python3
"""Independent reader of the time-history scratch file of a launch.

usage: thscrdecode.py FILE NODES BALLAST

Each step holds NODES printed-node records (two 4-byte integers, then ten
doubles: 88 bytes) followed by BALLAST ballast records (five doubles: 40 bytes),
each framed by a 4-byte little-endian byte count before and after.  Prints one
line per record:  N step node structure time x y z vx vy vz ax ay az  or
B step mass mxx myy mzz time, and "END steps" at the end.  Exits 1 on a framing
or size error.
"""
import struct
import sys


def main():
    path, nodes, ballast = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    data = open(path, "rb").read()
    pos, step = 0, 0
    while pos < len(data):
        step += 1
        for kind, count in (("N", nodes), ("B", ballast)):
            for _ in range(count):
                if pos + 4 > len(data):
                    print("TRUNCATED"); sys.exit(1)
                (n,) = struct.unpack_from("<i", data, pos)
                want = 88 if kind == "N" else 40
                if n != want:
                    print("BAD LENGTH %d FOR %s" % (n, kind)); sys.exit(1)
                body = data[pos + 4:pos + 4 + n]
                (tail,) = struct.unpack_from("<i", data, pos + 4 + n)
                if tail != n:
                    print("BAD TRAILER"); sys.exit(1)
                pos += 8 + n
                if kind == "N":
                    node, structure = struct.unpack_from("<2i", body)
                    values = struct.unpack_from("<10d", body, 8)
                    print("N %d %d %d " % (step, node, structure) + " ".join("%g" % v for v in values))
                else:
                    values = struct.unpack_from("<5d", body)
                    print("B %d " % step + " ".join("%g" % v for v in values))
    print("END %d" % step)


main()
