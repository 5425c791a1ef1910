#!/usr/bin/env python3
"""Independent reader of the viewer files, for the tests.

The binary form is read by its frames: file header, then blocks of
(type, id, A, B), a header part of A - 8 bytes, a data part of B bytes and the
end word -999 (the 2D plot-series block ends after its last series only).  The
text form is read by its keywords.  Both are turned into one model:

  nodes[block] = {id: (x, y, z)}
  elements[block] = {"name", "type" ("beams"/"quads"), "nodeblock",
                     "items": {id: (nodes..., section or None)}}
  sections[id] = (diameter, thickness)
  results[id] = (block, 12 values)
  steps = [(step, [result ids], time)]     (time None where the text form gives none)
  stepnames = [step name]                  (binary: after "Inc. Nr.: <step>, ")
  geometry = [element-block ids]
  series = [(name, [(x, y), ...])]         (every plot-series block in turn)
  plots = [{"job": text, "numbers": [series numbers], "series": [(name, points)]}]

A plot-series block (binary 1016, text *2DPLOTSERIES) must name as many series
as its header counts, and the binary block ends with one end word after its last
series.  The text form numbers its series with gaps; the binary form from 1.

Usage:
  vtfdecode.py check FILE            decode a binary file, exit 1 on a framing fault
  vtfdecode.py dump FILE [text]      print the model
  vtfdecode.py compare BIN TEXT      exit 0 when both forms hold the same numbers
                                     (results files or plot-series files)
"""
import math
import re
import struct
import sys

HEADER = (231272, -160871, 251271, 1)


class Fault(Exception):
    pass


def empty_model():
    return {"internal": None, "nodes": {}, "elements": {}, "sections": {}, "results": {},
            "steps": [], "stepnames": [], "geometry": [], "series": [], "plots": []}


class Words:
    def __init__(self, data):
        if len(data) % 4:
            raise Fault("length %d is not a whole number of words" % len(data))
        self.data = data
        self.pos = 0

    def left(self):
        return len(self.data) - self.pos

    def int(self):
        if self.left() < 4:
            raise Fault("file ends inside a block at byte %d" % self.pos)
        (v,) = struct.unpack_from("<i", self.data, self.pos)
        self.pos += 4
        return v

    def real(self):
        if self.left() < 4:
            raise Fault("file ends inside a block at byte %d" % self.pos)
        (v,) = struct.unpack_from("<f", self.data, self.pos)
        self.pos += 4
        return v

    def text(self):
        if self.left() < 80:
            raise Fault("file ends inside a text at byte %d" % self.pos)
        raw = self.data[self.pos:self.pos + 80]
        self.pos += 80
        return raw.split(b"\0", 1)[0].decode("latin-1")


def expect(cond, what):
    if not cond:
        raise Fault(what)


def read_binary(data):
    w = Words(data)
    model = empty_model()
    head = tuple(w.int() for _ in range(4))
    expect(head == HEADER, "file header %r" % (head,))
    while w.left():
        btype, bid, a, b = w.int(), w.int(), w.int(), w.int()
        start = w.pos
        if btype == 1022:
            expect(a == 8 and b == 80, "internal string sizes")
            model["internal"] = w.text()
        elif btype == 1001:
            one, n = w.int(), w.int()
            expect(one == 1 and a == 16 and b == 16 * n, "node block %d sizes" % bid)
            block = model["nodes"].setdefault(bid, {})
            for _ in range(n):
                nid = w.int()
                block[nid] = (w.real(), w.real(), w.real())
        elif btype == 1007:
            nodeblock, name = w.int(), w.text()
            reals = (w.real(), w.real(), w.real())
            one, n, one2 = w.int(), w.int(), w.int()
            expect(reals == (-1.0, -1.0, -1.0) and one == 1 and one2 == 1 and a == 116, "element header %d" % bid)
            items = {}
            kind = None
            for _ in range(n):
                twenty, etype, one3, sec, minus = w.int(), w.int(), w.int(), w.int(), w.int()
                expect(twenty == 20 and one3 == 1 and minus == -1 and etype in (1, 5), "element words")
                p = 2 if etype == 1 else 4
                kind = "beams" if etype == 1 else "quads"
                eid = w.int()
                nodes = tuple(w.int() for _ in range(p))
                if etype == 5:
                    expect(sec == -1, "quadrilateral section word")
                items[eid] = nodes + ((sec if etype == 1 else None),)
            expect(b == (w.pos - start) - 108, "element block %d data size" % bid)
            model["elements"][bid] = {"name": name, "type": kind, "nodeblock": nodeblock, "items": items}
        elif btype == 1028:
            words = (w.int(), w.int(), w.int(), w.int())
            expect(words == (1, 12, 1, 2) and a == 12 and b == 20, "cross-section words")
            model["sections"][bid] = (w.real(), w.real())
        elif btype == 1026:
            minus, block = w.int(), w.int()
            expect(minus == -1 and a == 16 and b == 48, "transformation words")
            model["results"][bid] = (block, tuple(w.real() for _ in range(12)))
        elif btype == 1027:
            w.text()
            s = w.int()
            expect(a == 92 and bid == 1, "view transformation header")
            for _ in range(s):
                step, stext, time, k = w.int(), w.text(), w.real(), w.int()
                prefix = "Inc. Nr.: %d, " % step
                expect(stext.startswith(prefix), "step text %r" % stext)
                ids = [w.int() for _ in range(k)]
                model["steps"].append((step, ids, time))
                model["stepnames"].append(stext[len(prefix):])
            expect(b == w.pos - start - 84, "view transformation data size")
        elif btype == 1008:
            name, one = w.text(), w.int()
            one2, zeros, zero, n = w.int(), w.text(), w.real(), w.int()
            rest = (w.int(), w.int(), w.int())
            expect(a == 92 and one == 1 and one2 == 1 and zeros == "" and zero == 0.0 and rest == (0, -1, -1),
                   "viewer geometry words")
            model["geometry"] = [w.int() for _ in range(n)]
            expect(b == 4 * n + 104, "viewer geometry data size")
        elif btype == 1016:
            job, xname, yname = w.text(), w.text(), w.text()
            expect((xname, yname) == ("Time (s)", "Value"), "plot-series axis names %r" % ((xname, yname),))
            tops = [w.real() for _ in range(6)]
            expect(all(struct.pack("<f", t) == bytes.fromhex("e6b1617f") for t in tops), "plot-series header reals")
            q = w.int()
            expect(a == 276 and q > 0, "plot-series header size or count")
            plot = {"job": job, "numbers": list(range(1, q + 1)), "series": []}
            for _ in range(q):
                name = w.text()
                ones = (w.real(), w.real(), w.real())
                expect(ones == (1.0, 1.0, 1.0), "series words")
                m = w.int()
                points = [(w.real(), w.real()) for _ in range(m)]
                # Every series of a block has the header's number of points.
                expect(b == (m + 12) * q * 8, "plot-series data size %d for %d series of %d points" % (b, q, m))
                plot["series"].append((name.rstrip(), points))
                model["series"].append((name.rstrip(), points))
            model["plots"].append(plot)
        else:
            raise Fault("unknown block type %d at byte %d" % (btype, start - 16))
        if btype not in (1027, 1016):
            expect(w.pos - start == a - 8 + b, "block %d/%d sizes do not match its content" % (btype, bid))
        end = w.int()
        expect(end == -999, "block %d/%d has end word %d" % (btype, bid, end))
    return model


def numbers(line):
    return [float(t) for t in line.split()]


def read_text(lines):
    model = empty_model()
    i = 0
    n = len(lines)

    def section_end(j):
        while j < n and not lines[j].startswith("*"):
            j += 1
        return j

    expect(lines and lines[0] == "*VTF-1.00", "first line")
    while i < n:
        line = lines[i]
        m = re.match(r"\*(\w+)(.*)$", line)
        expect(m, "line %d is not a keyword line: %r" % (i + 1, line))
        key, arg = m.group(1), m.group(2).strip()
        end = section_end(i + 1)
        body = lines[i + 1:end]
        if key == "VTF":
            pass
        elif key == "INTERNALSTRING":
            model["internal"] = body[0] if body else ""
        elif key == "NODES":
            expect(body[0] == "%WITH_ID", "node options")
            block = model["nodes"].setdefault(int(arg), {})
            for row in body[1:]:
                # Fixed fields: the id, then three coordinates of 10 characters,
                # which may touch (a depth of -1000.0000 fills its field).
                expect(len(row) > 30, "node row %r" % row)
                block[int(row[:-30])] = tuple(float(row[k:k + 10] if k + 10 < 0 else row[k:]) for k in (-30, -20, -10))
        elif key == "ELEMENTS":
            name = None
            nodeblock = None
            kind = None
            section = None
            items = {}
            for row in body:
                if row.startswith("%NAME"):
                    name = re.search(r'"(.*)"', row).group(1)
                elif row.startswith("%NODES #"):
                    nodeblock = int(row[len("%NODES #"):])
                elif row.startswith("%CROSSECTIONS #"):
                    section = int(row[len("%CROSSECTIONS #"):])
                elif row in ("%QUADS", "%BEAMS"):
                    kind = "quads" if row == "%QUADS" else "beams"
                elif row == "%WITH_ID":
                    pass
                else:
                    v = [int(x) for x in row.split()]
                    items[v[0]] = tuple(v[1:]) + (section if kind == "beams" else None,)
                    section = None
            model["elements"][int(arg)] = {"name": name, "type": kind, "nodeblock": nodeblock, "items": items}
        elif key == "CROSSECTIONS":
            expect(body[0] == "%TYPE PIPE", "section type")
            d, t = numbers(body[1])
            model["sections"][int(arg)] = (d, t)
        elif key == "TRANSFORMATIONRESULT":
            bm = re.match(r"%ELEMENT_BLOCK_ID #(.*)$", body[0])
            # Two columns in a launch; the flotation run writes "#4".
            expect(bm and (len(bm.group(1)) == 2 or bm.group(1) == "4"), "element block id field")
            values = []
            for row in body[1:5]:
                values += numbers(row)
            model["results"][int(arg)] = (int(bm.group(1)), tuple(values))
        elif key == "GLVIEWTRANSFORMATION":
            j = 0
            while j < len(body):
                expect(re.match(r"%STEP[ 0-9]{5}$", body[j]), "step line %r" % body[j])
                step = int(body[j][len("%STEP"):])
                nm = re.match(r'%STEPNAME "(.*)"$', body[j + 1])
                expect(nm, "step name %r" % body[j + 1])
                ids = [int(x) for x in body[j + 2].split(",")]
                time = None
                j += 3
                if j < len(body) and body[j].startswith("%STEPTIME "):
                    time = float(body[j][len("%STEPTIME "):])
                    j += 1
                model["steps"].append((step, ids, time))
                model["stepnames"].append(nm.group(1))
        elif key == "GLVIEWGEOMETRY":
            expect(body[1] == "%ELEMENTS", "geometry options")
            model["geometry"] = [int(x) for x in body[2].split(",")]
        elif key == "2DPLOTSERIES":
            jm = re.match(r'%NAME "(.*)"$', body[0]) if body else None
            expect(jm and len(body) > 1 and body[1] == '%XAXIS_NAME "Time"', "plot-series heading")
            plot = {"job": jm.group(1), "numbers": [], "series": []}
            j = 2
            while j < len(body):
                expect(re.match(r"%SERIES [ 0-9]{5}$", body[j]), "series line %r" % body[j])
                number = int(body[j][len("%SERIES "):])
                expect(not plot["numbers"] or number > plot["numbers"][-1], "series numbers rise")
                nm = re.match(r'%SERIES_NAME "(.{1,8})"$', body[j + 1]) if j + 1 < len(body) else None
                expect(nm, "series name line after %r" % body[j])
                j += 2
                points = []
                while j < len(body) and not body[j].startswith("%"):
                    expect(len(body[j]) == 25, "point line %r" % body[j])
                    points.append((float(body[j][:10]), float(body[j][10:])))
                    j += 1
                plot["numbers"].append(number)
                plot["series"].append((nm.group(1).rstrip(), points))
                model["series"].append((nm.group(1).rstrip(), points))
            model["plots"].append(plot)
        else:
            raise Fault("unknown keyword %r" % key)
        i = end
    return model


def close(a, b):
    return abs(a - b) <= 6e-5 + 2e-7 * abs(b)


def compare(binary, text):
    """Differences between the two models, as a list of texts."""
    out = []

    def same_numbers(where, x, y):
        if len(x) != len(y) or not all(close(float(p), float(q)) for p, q in zip(x, y)):
            out.append("%s: %r != %r" % (where, x, y))

    for key in ("nodes", "elements", "sections", "results"):
        if set(binary[key]) != set(text[key]):
            out.append("%s blocks/ids: %r != %r" % (key, sorted(binary[key]), sorted(text[key])))
    for block in set(binary["nodes"]) & set(text["nodes"]):
        b, t = binary["nodes"][block], text["nodes"][block]
        if set(b) != set(t):
            out.append("node ids of block %d differ" % block)
        for nid in set(b) & set(t):
            same_numbers("node %d of block %d" % (nid, block), b[nid], t[nid])
    for block in set(binary["elements"]) & set(text["elements"]):
        b, t = binary["elements"][block], text["elements"][block]
        for k in ("name", "type", "nodeblock"):
            # The flotation run's text form names the sea surface and bottom in words.
            if k == "name" and (b[k], t[k]) in (("SSURFACE", "SEA SURFACE"), ("MUDLINE", "SEA BOTTOM")):
                continue
            if b[k] != t[k]:
                out.append("element block %d %s: %r != %r" % (block, k, b[k], t[k]))
        if set(b["items"]) != set(t["items"]):
            out.append("element ids of block %d differ" % block)
        for eid in set(b["items"]) & set(t["items"]):
            bi, ti = b["items"][eid], t["items"][eid]
            # The text form names a beam's section only where it writes one.
            if bi[:-1] != ti[:-1] or (ti[-1] is not None and bi[-1] != ti[-1]):
                out.append("element %d of block %d: %r != %r" % (eid, block, bi, ti))
    for sid in set(binary["sections"]) & set(text["sections"]):
        same_numbers("section %d" % sid, binary["sections"][sid], text["sections"][sid])
    for rid in set(binary["results"]) & set(text["results"]):
        b, t = binary["results"][rid], text["results"][rid]
        if b[0] != t[0]:
            out.append("result %d block %d != %d" % (rid, b[0], t[0]))
        same_numbers("result %d" % rid, b[1], t[1])
    if [(s, ids) for s, ids, _ in binary["steps"]] != [(s, ids) for s, ids, _ in text["steps"]]:
        out.append("steps differ: %r != %r" % (binary["steps"], text["steps"]))
    else:
        for (s, _, tb), (_, _, tt) in zip(binary["steps"], text["steps"]):
            if tb is not None and tt is not None and abs(tb - tt) > 5e-4 + 2e-7 * abs(tt):
                out.append("time of step %d: %r != %r" % (s, tb, tt))
    if [len(p["series"]) for p in binary["plots"]] != [len(p["series"]) for p in text["plots"]]:
        out.append("plot-series blocks of %r and %r series" % ([len(p["series"]) for p in binary["plots"]],
                                                              [len(p["series"]) for p in text["plots"]]))
    for (nb, pb), (nt, pt) in zip(binary["series"], text["series"]):
        if nb[:8].rstrip() != nt:
            out.append("series name %r != %r" % (nb, nt))
        elif len(pb) != len(pt):
            out.append("series %s: %d != %d points" % (nb, len(pb), len(pt)))
        # The text form keeps the time to 3 decimals and the value to 7 digits.
        elif not all(abs(xb - xt) <= 5e-4 + 2e-7 * abs(xt) and abs(yb - yt) <= 1e-30 + 1e-6 * abs(yt)
                     for (xb, yb), (xt, yt) in zip(pb, pt)):
            out.append("series %s: %r != %r" % (nb, pb, pt))
    # The flotation run's steps carry the same name in both forms (the binary
    # form with a leading blank).
    for nb, nt in zip(binary["stepnames"], text["stepnames"]):
        if nb.startswith(" ANL=") and nb[1:] != nt:
            out.append("step name %r != %r" % (nb, nt))
    if binary["geometry"] != text["geometry"]:
        out.append("viewer geometry %r != %r" % (binary["geometry"], text["geometry"]))
    # The text form's internal string names the program before the version.
    if "OSKAVERNIM " + (binary["internal"] or "").rstrip() != (text["internal"] or "").rstrip():
        out.append("internal string %r != %r" % (binary["internal"], text["internal"]))
    return out


def load_text(path):
    with open(path, "r", encoding="latin-1") as f:
        return [l.rstrip("\n") for l in f]


def main(argv):
    try:
        if argv[1] == "check":
            read_binary(open(argv[2], "rb").read())
        elif argv[1] == "dump":
            model = read_text(load_text(argv[2])) if len(argv) > 3 else read_binary(open(argv[2], "rb").read())
            print(model)
        elif argv[1] == "compare":
            text = read_text(load_text(argv[3]))
            diffs = compare(read_binary(open(argv[2], "rb").read()), text)
            for d in diffs:
                print(d)
            if diffs:
                return 1
            # Nothing compared is no comparison.
            if not text["nodes"] and not text["series"]:
                print("no node blocks and no series")
                return 1
        else:
            print(__doc__)
            return 2
    except Fault as e:
        print("fault:", e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
