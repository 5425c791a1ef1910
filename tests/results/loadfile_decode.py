#!/usr/bin/env python3
"""Independent decoder of a binary load file.

Each record is framed by its byte count (4 bytes, little-endian) before and
after.  A 24-byte record is one line of the interface-file form: an 8-character
name (blank on a continuation line) and four IEEE single-precision numbers.
Any other length is a text record (the DATE lines, the copied model lines).
Prints one line per record:
    R <name> <v1> <v2> <v3> <v4>        (numbers as %.8e)
    T <length> <text without trailing blanks>
and ends with status 1 and a message on a framing error.
"""
import struct
import sys


def main(path):
    data = open(path, "rb").read()
    at = 0
    while at < len(data):
        if at + 4 > len(data):
            sys.exit("truncated count at byte %d" % at)
        (n,) = struct.unpack_from("<i", data, at)
        if n < 0 or at + 8 + n > len(data):
            sys.exit("bad count %d at byte %d" % (n, at))
        body = data[at + 4:at + 4 + n]
        (tail,) = struct.unpack_from("<i", data, at + 4 + n)
        if tail != n:
            sys.exit("counts differ (%d, %d) at byte %d" % (n, tail, at))
        if n == 24:
            name = body[:8].decode("ascii")
            values = struct.unpack("<4f", body[8:])
            print("R %s %s" % (name.replace(" ", "_"), " ".join("%.8e" % v for v in values)))
        else:
            print("T %d %s" % (n, body.decode("ascii").rstrip(" ")))
        at += 8 + n


if __name__ == "__main__":
    main(sys.argv[1])
