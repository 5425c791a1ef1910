#!/usr/bin/env python3
"""Independent decoder of the restart file written by oskavernim.

Every record is framed by a 4-byte little-endian byte count before and after it.
Integers and logicals are 4-byte little-endian, reals 8-byte IEEE, texts
blank-padded bytes.  The model part is records 1-6 (and, after record 6, the member-load record when
the model has member loads); the full file adds 7-10.

usage: restart_decode.py sizes FILE      one line per record: its byte count
       restart_decode.py model FILE      the named items of records 1-6 (1-10 for the
                                         full file), one per line
       restart_decode.py offsets FILE    for each named item the byte offset of its
                                         first value in the file
"""
import struct
import sys


def records(data):
    out, p = [], 0
    while p < len(data):
        if p + 4 > len(data):
            raise ValueError("truncated count at %d" % p)
        (n,) = struct.unpack_from("<i", data, p)
        if n < 0 or p + 8 + n > len(data):
            raise ValueError("bad count %d at %d" % (n, p))
        (m,) = struct.unpack_from("<i", data, p + 4 + n)
        if m != n:
            raise ValueError("counts differ at %d" % p)
        out.append(data[p + 4:p + 4 + n])
        p += n + 8
    return out


class Items:
    def __init__(self, rec, base=0):
        # base: where the record's data starts in the file; last: where the
        # latest item read starts in the record
        self.rec, self.base, self.p, self.last = rec, base, 0, 0

    def ints(self, n):
        self.last = self.p
        v = list(struct.unpack_from("<%di" % n, self.rec, self.p))
        self.p += 4 * n
        return v

    def reals(self, n):
        self.last = self.p
        v = list(struct.unpack_from("<%dd" % n, self.rec, self.p))
        self.p += 8 * n
        return v

    def text(self, n):
        self.last = self.p
        v = self.rec[self.p:self.p + n].decode("latin-1")
        self.p += n
        return v

    def done(self):
        if self.p != len(self.rec):
            raise ValueError("record of %d bytes, items of %d" % (len(self.rec), self.p))


def model(recs, offsets=False):
    """The named items; with offsets, where each one's first value stands in the file."""
    out = []
    starts = []
    p = 0
    for rec in recs:
        starts.append(p + 4)
        p += len(rec) + 8
    cur = []

    def items(k):
        cur[:] = [Items(recs[k], starts[k])]
        return cur[0]

    def put(name, value):
        if offsets:
            out.append("%s=%d" % (name, cur[0].base + cur[0].last))
            return
        if isinstance(value, list):
            value = " ".join(repr(x) for x in value)
        out.append("%s=%s" % (name, value))

    r = items(0)
    put("FEMFIL", "[%s]" % r.text(32))
    r.done()
    r = items(1)
    for name, n in (("VERSION", 8), ("JOB", 8), ("DATE", 11), ("TIME", 8), ("TITLE", 80)):
        put(name, "[%s]" % r.text(n))
    put("NUNITS", r.ints(1)[0])
    r.done()
    r = items(2)
    counts = dict(zip(("NNODE", "NGEOM", "NMAT", "MALNN", "MALGN", "MALMN", "MAXE", "MALEN"), r.ints(8)))
    for k, v in counts.items():
        put(k, v)
    for name, n in (("POSN", 18), ("VEL", 18), ("ACC", 18), ("CGST", 9)):
        put(name, r.reals(n))
    put("NSTRUC", r.ints(1)[0])
    put("NELS", r.ints(4))
    put("STRINR", r.reals(18))
    put("SMASS", r.reals(3))
    put("SDISP", r.reals(3))
    for name in ("RHOW", "TOTMSS", "TOTDSP", "PI", "WDEPTH", "GRAVTY"):
        put(name, r.reals(1)[0])
    put("NELST", r.ints(1)[0])
    for name in ("FACDRG", "FACAMS", "FACSLM", "UCURR", "FACHYD"):
        put(name, r.reals(3))
    put("BRGNOD", r.ints(36))
    put("NBRGND", r.ints(3))
    put("BRGWID", r.reals(3))
    put("SCALF", r.reals(1)[0])
    put("VISC", r.reals(1)[0])
    put("NCPRF", r.ints(1)[0])
    for name in ("CPRFZ", "CPRFV", "CPRFD"):
        put(name, r.reals(25))
    put("ICURMD", r.ints(1)[0])
    put("CDRDEF", r.reals(1)[0])
    put("CURSPARE", r.reals(1)[0])
    put("ISYMX", r.ints(10))
    put("ISYMY", r.ints(10))
    put("NELTYP", r.ints(42))
    r.done()
    ne, nn, ng, nm = counts["MAXE"], counts["NNODE"], counts["NGEOM"], counts["NMAT"]
    r = items(3)
    put("ELEM", r.ints(6 * ne))
    put("XYZ", r.reals(3 * nn))
    put("P", r.reals(7 * ng))
    put("MATP1", r.reals(nm))
    put("GEOTYP", r.ints(ng))
    put("NODNO", r.ints(nn))
    put("MATNO", r.ints(nm))
    put("GEONO", r.ints(ng))
    put("ELMREF", r.ints(ne))
    put("TRACKS1", r.ints(8))
    put("TRACKS2", r.ints(8))
    put("ELEMNO", r.ints(ne))
    put("FEMELM", r.ints(ne))
    r.done()
    r = items(4)
    put("IRUNNO", r.ints(1)[0])
    r.done()
    r = items(5)
    put("LOGICALS", r.ints(3))
    r.done()
    if len(recs) > 6 and recs[6][:8] == b"LOADET  ":
        # The member-load record after record 6: the element count, ANYLOD and
        # five words per element.  It is no numbered record: the rest follows it.
        r = items(6)
        r.text(8)
        n = r.ints(1)[0]
        if n != ne:
            raise ValueError("member-load record of %d elements, model of %d" % (n, ne))
        put("ANYLOD", r.ints(1)[0])
        put("LOADET", r.ints(5 * n))
        r.done()
        del recs[6]
        del starts[6]
    if len(recs) > 6:
        full(recs, items, put)
    return out


# Record 7 item by item: (name or None, "i" or "r", count).  Unnamed items are
# read and passed over.
RECORD7 = (
    [("FRNSQL", "r", 1), ("VPRATL", "r", 1), ("VALANG", "r", 1), (None, "r", 4), (None, "r", 1), (None, "r", 1),
     (None, "r", 18), (None, "r", 1), (None, "r", 1)] + [(None, "r", 6)] * 4 + [(None, "r", 1)] * 2 +
    [(None, "r", 9)] * 4 + [(None, "r", 3)] * 2 + [(None, "r", 18)] + [(None, "r", 9)] * 2 + [(None, "r", 1)] * 9 +
    [(None, "r", n) for n in (3, 9, 3, 3, 9, 3, 9, 3, 9)] + [(None, "r", 10)] * 3 + [(None, "r", 6)] * 3 +
    [(None, "r", 36)] * 3 + [(None, "r", 18)] +
    [("STAGE", "i", 1), ("INTSCH", "i", 1), ("NWINCH", "i", 1), ("NCNPT", "i", 1), ("NFLMEM", "i", 3),
     ("NSTEPS", "i", 1), ("ITIME", "i", 1), (None, "i", 4), ("ISTAFL", "i", 1), ("NRPIN", "i", 1),
     ("NRPINS", "i", 1), ("NROLL", "i", 1), (None, "i", 1), ("NR", "i", 6), (None, "r", 6), (None, "r", 6),
     ("PRNSTR", "i", 70), ("PRNNOD", "i", 70), ("PRINTWORDS", "i", 5), ("SETUP", "i", 1), ("JACKETALONE", "i", 1), (None, "i", 7),
     ("ISTR", "i", 12), ("INOD", "i", 12),
     (None, "r", 12), (None, "r", 36), ("NCRN", "i", 1), ("KIND", "i", 12), (None, "r", 12),
     ("SEGNST", "i", 10), (None, "r", 10), ("NANAL", "i", 1), ("NADEFS", "i", 1000), (None, "r", 100),
     (None, "r", 300), ("N1", "i", 1), ("FLDSEQ", "i", 300), ("FREECOUNT", "i", 100), ("LFIRST", "i", 100),
     ("NLCOMB", "i", 100), ("LTYPE", "i", 500), ("LREC", "i", 3500), (None, "r", 4500), ("NHCOMB", "i", 1),
     ("NLINES", "i", 1), (None, "r", 1), ("NCONST", "i", 1), ("CONTYPES", "i", 10), ("CONREC", "i", 80),
     (None, "r", 90), ("HNGSTA", "i", 1), (None, "r", 1), (None, "r", 9), (None, "r", 6), (None, "r", 1),
     (None, "r", 1), (None, "r", 6), (None, "r", 3), (None, "r", 6), (None, "r", 72), (None, "r", 72),
     (None, "r", 140), (None, "r", 9), ("NRAXS", "i", 2), ("NUMROK", "i", 1), ("COMBINED", "i", 1), ("NROKIN", "i", 1)])

# Record 10: the set-up and kept launch words that record 7 has no room for.
RECORD10 = [
    ("NRPGIV", "i", 1), ("RKSTOP", "i", 1), ("NMRPT", "i", 1), (None, "r", 30), (None, "r", 6),
    ("PINORDER", "i", 3), ("PININERROR", "i", 3), ("LINCON", "i", 1), (None, "r", 18), ("ISTEP", "i", 1),
    (None, "r", 1), ("RKATST", "i", 1), ("RKATLO", "i", 1), (None, "r", 1), (None, "r", 2), (None, "r", 6),
    ("CRNPRL", "i", 12), ("NCRNPR", "i", 1), (None, "r", 1), (None, "r", 1), ("NPREV", "i", 1),
    ("PRNUSR", "i", 126), (None, "r", 10), (None, "r", 3), ("IOPR", "i", 150), ("NSBSPR", "i", 100),
    ("CHTYPE", "i", 50), (None, "r", 300), ("IELFL1", "i", 1), (None, "r", 1), (None, "r", 1),
    ("RKLOSP", "i", 1), (None, "r", 1), (None, "r", 1)]
# The rocker words that end record 10 in files of the later layout: the rocker
# arm's reaction at the pin and the rotation of the last printed rocker line.
ROCKER_WORDS = [("RREACT", "r", 6), ("LASTROT", "r", 1)]


def table(r, put, layout, later=()):
    """The items of layout, then those of later where the record holds more."""
    got = {}

    def read(part):
        for name, kind, n in part:
            v = r.ints(n) if kind == "i" else r.reals(n)
            if name:
                got[name] = v
                put(name, v[0] if n == 1 else v)

    read(layout)
    if r.p < len(r.rec):
        read(later)
    r.done()
    return got


def full(recs, items, put):
    """Records 7-10: N1 and the flooded-member count NFM and NV of record 8 size record 9."""
    got = table(items(6), put, RECORD7)
    n1 = got["N1"][0]
    r = items(7)
    nfm = r.ints(1)[0]
    put("NFM", nfm)
    r.reals(4)
    put("NAMES", r.ints(1)[0])
    nv = r.ints(1)[0]
    put("NV", nv)
    r.done()
    r = items(8)
    r.reals(n1)
    put("FREEENTRY", r.ints(80 * n1))
    r.reals(43 * nfm)
    r.text(5 * nfm)
    r.reals(35 * nfm + nv)
    put("ICFPAR", r.ints(10 * nfm))
    put("VLVSTA", r.ints(10 * nfm))
    put("VALVES", r.ints(3 * nv))
    r.done()
    table(items(9), put, RECORD10, ROCKER_WORDS)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("sizes", "model", "offsets"):
        print(__doc__, file=sys.stderr)
        return 2
    data = open(sys.argv[2], "rb").read()
    try:
        recs = records(data)
        if sys.argv[1] == "sizes":
            lines = [str(len(r)) for r in recs]
        else:
            lines = model(recs, sys.argv[1] == "offsets")
    except (ValueError, struct.error, IndexError) as e:
        print("damaged: %s" % e, file=sys.stderr)
        return 1
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
