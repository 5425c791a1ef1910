#!/usr/bin/env python3
"""Independent reader of a launch run's backing file.

usage: launchbackingdecode.py FILE

Records are framed by a 4-byte little-endian byte count before and after.
Record 1 (84 bytes): 4-character word, 80-character title.  Record 2 (148
bytes): start time (double), steps, first step (integers), time step (double),
10 step counts (integers), 10 time steps (doubles), structures (integer).  Then
step records of 2404 bytes: the step number and 300 doubles.  Prints
  TITLE |word|title|
  HEAD t0 steps first dt / counts / dts / structures
  STEP n v1 v300
  END records
Exits 1 on a framing or size error.
"""
import struct
import sys


def main():
    data = open(sys.argv[1], "rb").read()
    pos, count = 0, 0
    while pos < len(data):
        if pos + 4 > len(data):
            print("TRUNCATED"); sys.exit(1)
        (n,) = struct.unpack_from("<i", data, pos)
        if pos + 8 + n > len(data):
            print("TRUNCATED"); sys.exit(1)
        body = data[pos + 4:pos + 4 + n]
        (tail,) = struct.unpack_from("<i", data, pos + 4 + n)
        if tail != n:
            print("BAD TRAILER"); sys.exit(1)
        pos += 8 + n
        count += 1
        want = {1: 84, 2: 148}.get(count, 2404)
        if n != want:
            print("BAD LENGTH %d OF RECORD %d" % (n, count)); sys.exit(1)
        if count == 1:
            print("TITLE |%s|%s|" % (body[:4].decode("latin-1"), body[4:].decode("latin-1").rstrip()))
        elif count == 2:
            t0, steps, first, dt = struct.unpack_from("<diid", body, 0)
            counts = struct.unpack_from("<10i", body, 24)
            dts = struct.unpack_from("<10d", body, 64)
            (structures,) = struct.unpack_from("<i", body, 144)
            print("HEAD %g %d %d %g / %s / %s / %d" % (t0, steps, first, dt, " ".join(str(c) for c in counts),
                                                    " ".join("%g" % d for d in dts), structures))
        else:
            (step,) = struct.unpack_from("<i", body, 0)
            values = struct.unpack_from("<300d", body, 4)
            print("STEP %d %g %g" % (step, values[0], values[299]))
    print("END %d" % count)


main()
