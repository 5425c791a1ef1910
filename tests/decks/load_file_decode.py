#!/usr/bin/env python3
"""Independent reader of a load file in the interface-file record form.

Either form: card images (a line of an 8-character name and four values E16.8,
continuation lines with a blank name) or binary (each line one record framed by a
4-byte little-endian byte count before and after it: 24 bytes of a name and four
32-bit reals, or a 132-byte text line of the copied model).

Prints one line per record: the name, then its values (card images and binary
records alike), joined over the continuation lines; the copied model's own records
come out the same way.  A text record of the model that is no record line (a
comment) is left out.  Usage: load_file_decode.py FILE
"""
import struct
import sys


def lines_of(data):
    """The file's lines as (name, [four values]) or (text, None)."""
    if data[:4] == struct.pack("<i", 24):
        at = 0
        while at + 4 <= len(data):
            (n,) = struct.unpack_from("<i", data, at)
            body = data[at + 4:at + 4 + n]
            (tail,) = struct.unpack_from("<i", data, at + 4 + n)
            if tail != n:
                raise SystemExit("framing broken at byte %d" % at)
            at += 8 + n
            if n == 24:
                yield body[:8].decode("ascii"), list(struct.unpack("<4f", body[8:]))
            else:
                yield body.decode("ascii"), None
        if at != len(data):
            raise SystemExit("trailing bytes")
        return
    for text in data.decode("ascii").splitlines():
        yield text, None


def card_values(text):
    fields = [text[8 + 16 * k:24 + 16 * k] for k in range(4)]
    try:
        return [float(f) for f in fields]
    except ValueError:
        return None


def records(path):
    with open(path, "rb") as f:
        data = f.read()
    current = None
    for head, values in lines_of(data):
        if values is None:
            values = card_values(head)
            if values is None:
                continue
        name = head[:8].strip()
        if name:
            if current:
                yield current
            current = [name, values]
        elif current:
            current[1].extend(values)
    if current:
        yield current


def main():
    for name, values in records(sys.argv[1]):
        print(name, " ".join("%.7g" % v for v in values))


if __name__ == "__main__":
    main()
