#!/usr/bin/env python3
"""Independent decoder of a file of length-framed binary records (4-byte little-endian
count before and after each record).  Prints one line per record: a record of 24 bytes
as its 8 name characters and four single-precision values; any other record as its
word count, its first and its last value."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
p = 0
while p < len(data):
    (n,) = struct.unpack_from("<I", data, p)
    body = data[p + 4 : p + 4 + n]
    (m,) = struct.unpack_from("<I", data, p + 4 + n)
    if m != n:
        print("framing error at", p)
        sys.exit(1)
    if n > 0 and n != 24 and all(32 <= c < 127 for c in body):
        print("%d bytes [%s]" % (n, body.decode("ascii")))
    elif n == 24:
        name = body[:8].decode("ascii")
        values = struct.unpack_from("<4f", body, 8)
        print("[%s] %s" % (name, " ".join("%.9g" % v for v in values)))
    elif n % 4 == 0 and n > 0:
        words = struct.unpack_from("<%df" % (n // 4), body)
        print("%d words %.9g .. %.9g" % (n // 4, words[0], words[-1]))
    else:
        print("%d bytes [%s]" % (n, body.decode("ascii", "replace")))
    p += 8 + n
