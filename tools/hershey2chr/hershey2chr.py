#!/usr/bin/env python3
"""Writes nine of the ten stroked fonts data/fonts/*.CHR from the Hershey fonts.

BOLD, drawn as outlines, comes from tools/boldoutline/boldoutline.py, which
uses this file's reader and writer.

The glyphs come from Debian's hershey-fonts-data package (Hershey's public
font data in James Hurt's .jhf format; see NOTICE for the acknowledgement).
Run by hand when the fonts must change; the build uses the committed files:
    tools/hershey2chr/hershey2chr.py [JHF_DIR] [OUT_DIR]

CHR coordinates are pixels at character size 4 (scale factor 1). A Hershey
capital is 21 units from its top (-12) to the baseline (9), with descenders
7 units below (12 for the script faces). Each font maps the part above the
baseline and the part below with their own factor, so that its capitals and
descenders get the pixel heights that labels are laid out by, and its x
with a third factor for its width.

How a text at position y with top justification lands on the screen: with
the size factor num/den, a point at font y (upward from the baseline) is drawn
on row y + org_to_cap * num / den - font_y * num / den, each product truncated
toward zero on its own. The capital and descender distances below were
chosen so that the rows of the capitals' top, the baseline and the
descenders' bottom come out as the label metrics table expects at the ten
sizes (tests/graphics/chr_label_metrics_test.cpp states how close).
"""
import os
import struct
import sys

FIRST_CHAR = 32
CHAR_COUNT = 95  # printable ASCII, 32..126

HERSHEY_BASELINE = 9
HERSHEY_CAP = 21

# name, source face, x factor, org_to_cap, capital height, descender depth,
# Hershey descender depth, description
#
# The x factors make a line of text about as long as RIP scenes were laid out
# for (measured on screenshots of font tests and of real scenes' texts).
FONTS = [
    ("TRIP", "rowmant", 0.91, 31, 21, 7, 7, "roman triplex"),
    ("LITT", "rowmans", 6 / 21, 9, 6, 2, 7, "small roman simplex"),
    ("SANS", "futuram", 1.0, 32, 21, 7, 7, "sans duplex"),
    ("GOTH", "gothiceng", 0.93, 32, 21, 7, 7, "gothic English"),
    ("SCRI", "scripts", 0.96, 37, 21, 12, 12, "script simplex"),
    ("SIMP", "rowmans", 0.95, 35, 21, 7, 7, "roman simplex"),
    ("TSCR", "timesi", 0.94, 30, 21, 7, 7, "italic triplex"),
    ("LCOM", "timesr", 1.04, 34, 21, 7, 7, "roman complex"),
    ("EURO", "futural", 1.6, 54, 42, 10, 7, "tall sans simplex"),
]

# Glyphs whose Hershey design reaches beyond the capitals and descenders
# while RIP fonts keep them within: fitted between these Hershey rows.
FITTED_GLYPHS = {"#": (-12, 9)}


def parse_jhf(path):
    """Glyph list of a .jhf file: (left, right, strokes), strokes as point lists."""
    with open(path, encoding="latin-1") as f:
        lines = [line.rstrip("\r\n") for line in f]
    records = []
    for line in lines:
        if not line:
            continue
        if records and len(records[-1][1]) < 2 * records[-1][0]:
            records[-1][1] += line  # a record continued on the next line
            continue
        records.append([int(line[5:8]), line[8:]])
    glyphs = []
    for count, text in records:
        text = text[: 2 * count]
        left, right = ord(text[0]) - ord("R"), ord(text[1]) - ord("R")
        strokes, stroke = [], []
        for i in range(2, len(text) - 1, 2):
            if text[i : i + 2] == " R":  # pen up
                if stroke:
                    strokes.append(stroke)
                stroke = []
                continue
            stroke.append((ord(text[i]) - ord("R"), ord(text[i + 1]) - ord("R")))
        if stroke:
            strokes.append(stroke)
        if right <= left and strokes:
            # A record with broken extents (rowmant's "J"): take the strokes'
            # own extent with the usual 2-unit side bearings.
            xs = [x for s in strokes for x, _ in s]
            left, right = min(xs) - 2, max(xs) + 2
        glyphs.append((left, right, strokes))
    return glyphs


def fit_rows(glyph, top, bottom):
    left, right, strokes = glyph
    ys = [y for s in strokes for _, y in s]
    lo, hi = min(ys), max(ys)
    if hi == lo:
        return glyph
    scale = (bottom - top) / (hi - lo)
    return left, right, [[(x, top + (y - lo) * scale) for x, y in s] for s in strokes]


def rounded(v):
    return int(v + 0.5) if v >= 0 else -int(-v + 0.5)


def convert_glyph(glyph, x_factor, cap, desc, hershey_desc):
    left, right, strokes = glyph
    up = cap / HERSHEY_CAP
    down = desc / hershey_desc

    def point(x, y):
        h = HERSHEY_BASELINE - y  # upward from the baseline
        return rounded((x - left) * x_factor), rounded(h * (up if h >= 0 else down))

    out = []
    for stroke in strokes:
        pts = []
        for x, y in stroke:
            p = point(x, y)
            if not pts or pts[-1] != p:
                pts.append(p)
        if len(pts) == 1:
            pts.append(pts[0])  # a dot still draws
        out.append(pts)
    return rounded((right - left) * x_factor), out


def encode_strokes(strokes):
    data = bytearray()
    for pts in strokes:
        for i, (x, y) in enumerate(pts):
            if not -64 <= x <= 63 or not -64 <= y <= 63:
                raise ValueError("coordinate (%d, %d) outside the 7-bit range" % (x, y))
            data.append(0x80 | (x & 0x7F))
            data.append((0x80 if i else 0x00) | (y & 0x7F))  # move, then draws
    data += b"\x00\x00"  # end of character
    return bytes(data)


def chr_file(name, org_to_cap, desc, glyphs, description):
    """A whole CHR file: glyphs are (advance width, strokes) for the characters
    from FIRST_CHAR on, each stroke a point list (a move, then draws)."""
    widths, definitions, offsets = bytearray(), bytearray(), []
    for width, strokes in glyphs:
        if not 0 <= width <= 255:
            raise ValueError("width %d" % width)
        widths.append(width)
        offsets.append(len(definitions))
        definitions += encode_strokes(strokes)
    count = len(glyphs)
    header_size = 16
    stroke_header = struct.pack(
        "<cHBBHBbbb4sB",
        b"+",
        count,
        0,
        FIRST_CHAR,
        header_size + 3 * count,
        0,
        org_to_cap,
        0,
        -desc,
        name.encode(),
        0,
    )
    assert len(stroke_header) == header_size
    font_data = stroke_header + struct.pack("<%dH" % count, *offsets) + bytes(widths) + definitions
    if len(font_data) > 0xFFFF:
        raise ValueError("font data too large")

    text = ("TAVO stroked font %s: %s\r\n" % (name, description)).encode()
    file_header = b"PK\x08\x08" + text + b"\x1a"
    file_header += struct.pack("<H4sHBB", 0x80, name.encode(), len(font_data), 1, 0)
    if len(file_header) > 0x80:
        raise ValueError("header text too long")
    file_header += bytes(0x80 - len(file_header))
    return file_header + font_data


def build_chr(name, source, x_factor, org_to_cap, cap, desc, hershey_desc, description, jhf_dir):
    glyphs = parse_jhf(os.path.join(jhf_dir, source + ".jhf"))
    if len(glyphs) < CHAR_COUNT:
        raise ValueError("%s: only %d glyphs" % (source, len(glyphs)))
    converted = []
    for code, glyph in enumerate(glyphs[:CHAR_COUNT], FIRST_CHAR):
        if chr(code) in FITTED_GLYPHS:
            glyph = fit_rows(glyph, *FITTED_GLYPHS[chr(code)])
        converted.append(convert_glyph(glyph, x_factor, cap, desc, hershey_desc))
    return chr_file(name, org_to_cap, desc, converted,
                    "%s, from the Hershey fonts (%s)" % (description, source))


def main():
    jhf_dir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts"
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "fonts")
    for font in FONTS:
        data = build_chr(*font, jhf_dir)
        path = os.path.join(out_dir, font[0] + ".CHR")
        with open(path, "wb") as f:
            f.write(data)
        print("%s %6d bytes" % (path, len(data)))


if __name__ == "__main__":
    main()
