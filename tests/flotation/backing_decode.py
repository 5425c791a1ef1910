#!/usr/bin/env python3
"""Independent reader of a flotation backing file.

Records are framed by a 4-byte little-endian byte count before and after.
H1: int32 word, 80-character title.  H2: float64, int32, float64, int32 NREC,
float64.  Each structure record (360 bytes): int32 number, 6 position, 6
hydrostatic, 6 cable, 6 total force, 10 ballast, 3 TM, CAREA, 2 AREAXY,
3 XYTOTS, clearance (float64), int32 verdict.  Prints one line per record.
"""
import struct
import sys


def records(data):
    pos = 0
    while pos < len(data):
        (n,) = struct.unpack_from("<i", data, pos)
        body = data[pos + 4:pos + 4 + n]
        (m,) = struct.unpack_from("<i", data, pos + 4 + n)
        if m != n or len(body) != n:
            raise SystemExit("damaged framing at byte %d" % pos)
        yield body
        pos += 8 + n


def main():
    data = open(sys.argv[1], "rb").read()
    for k, body in enumerate(records(data)):
        if k == 0:
            if len(body) != 84:
                raise SystemExit("H1 of %d bytes" % len(body))
            word = body[:4].decode("latin-1")
            title = body[4:].decode("latin-1").rstrip()
            print("H1 [%s] [%s]" % (word, title))
        elif k == 1:
            if len(body) != 32:
                raise SystemExit("H2 of %d bytes" % len(body))
            a, i, b, nrec, c = struct.unpack("<didid", body)
            print("H2 %g %d %g %d %g" % (a, i, b, nrec, c))
        else:
            if len(body) != 360:
                raise SystemExit("S of %d bytes" % len(body))
            number = struct.unpack_from("<i", body, 0)[0]
            reals = struct.unpack_from("<44d", body, 4)
            iconv = struct.unpack_from("<i", body, 356)[0]
            names = [("POS", 0, 6), ("HSTF", 6, 6), ("HAWF", 12, 6), ("STOTF", 18, 6), ("BALTOT", 24, 10),
                     ("TM", 34, 3), ("CAREA", 37, 1), ("AREAXY", 38, 2), ("XYTOTS", 40, 3), ("CLRNCE", 43, 1)]
            fields = " ".join("%s=%s" % (n, ",".join("%g" % v for v in reals[f:f + c])) for n, f, c in names)
            print("S %d %s ICONV=%d" % (number, fields, iconv))


main()
