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

Across, the glyphs that scenes' texts show often keep their Hershey shape
but get their own advance width and ink extent (METRICS), measured on
screenshots so that lines and letters land where scenes put them.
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

# The glyphs measured on screenshots start their ink this many font units
# nearer the pen than Hershey's side bearings put it (the median over each
# font's measured glyphs, roughly); the glyphs not measured are moved so too.
INK_SHIFT = {"TRIP": -2, "SANS": -3, "GOTH": -2, "SIMP": -1, "TSCR": -1, "EURO": -4}

# Horizontal metrics fitted per glyph: (left edge of the ink, right edge of
# the ink, advance) in font units, measured on screenshots of scenes' texts
# so that letters stand where the scenes were laid out for them. A glyph's
# strokes are stretched between its ink edges. Glyphs not listed keep the
# font's x factor and its ink shift.
METRICS = {
    "TRIP": {
        '!': (1, 2, 10), '#': (3, 16, 18), '%': (2, 18, 22), '*': (0, 10, 12), ',': (2, 3, 15),
        '.': (1, 2, 8), '0': (1, 13, 20), '1': (6, 15, 20), '2': (5, 17, 20), '3': (5, 20, 20),
        '4': (0, 15, 20), '5': (1, 13, 20), '6': (1, 13, 20), '7': (1, 13, 20), '8': (0, 14, 20),
        '9': (1, 13, 20), ':': (-1, 0, 10), '@': (4, 27, 29), 'A': (1, 17, 19), 'B': (0, 17, 20),
        'C': (0, 16, 19), 'D': (0, 17, 20), 'E': (2, 15, 19), 'I': (1, 7, 11), 'K': (2, 17, 22),
        'L': (0, 15, 15), 'M': (0, 22, 24), 'N': (0, 20, 20), 'O': (0, 16, 19), 'P': (1, 15, 20),
        'R': (0, 18, 20), 'S': (0, 14, 18), 'T': (1, 15, 18), 'U': (4, 21, 25), 'W': (1, 21, 23),
        '_': (-1, 12, 18), 'a': (0, 15, 15), 'b': (0, 17, 19), 'c': (1, 14, 17), 'd': (0, 17, 19),
        'e': (0, 13, 16), 'f': (1, 9, 13), 'g': (1, 14, 16), 'h': (1, 18, 21), 'i': (0, 7, 10),
        'l': (1, 8, 11), 'm': (0, 30, 31), 'n': (1, 18, 21), 'o': (0, 14, 19), 'p': (-1, 15, 19),
        'r': (1, 11, 15), 's': (0, 12, 15), 't': (0, 12, 14), 'u': (0, 19, 21), 'v': (-1, 13, 16),
        'w': (1, 21, 22), 'y': (1, 16, 18),
    },
    "LITT": {
        ' ': (0, 0, 6), '!': (0, 1, 2), '#': (0, 5, 6), "'": (1, 1, 2), '+': (0, 4, 6),
        ',': (2, 2, 4), '-': (0, 5, 7), '.': (0, 1, 4), '/': (0, 6, 6), '1': (2, 2, 6),
        '4': (2, 6, 6), '5': (2, 5, 6), '6': (2, 5, 6), '9': (2, 6, 6), ':': (2, 2, 4),
        '@': (1, 7, 7), 'A': (0, 4, 5), 'B': (0, 4, 6), 'C': (0, 4, 8), 'D': (1, 5, 7),
        'E': (0, 4, 5), 'F': (0, 4, 6), 'G': (0, 4, 6), 'H': (0, 4, 5), 'I': (1, 1, 3),
        'K': (0, 4, 6), 'L': (0, 5, 6), 'M': (0, 4, 6), 'N': (0, 4, 6), 'P': (2, 5, 8),
        'R': (0, 4, 6), 'S': (0, 4, 7), 'T': (0, 4, 6), 'U': (0, 4, 6), 'W': (2, 6, 8),
        '_': (1, 5, 5), 'a': (2, 5, 7), 'b': (0, 5, 5), 'c': (1, 5, 6), 'd': (0, 4, 7),
        'e': (0, 4, 6), 'f': (1, 2, 4), 'g': (1, 4, 6), 'h': (1, 5, 5), 'i': (1, 1, 3),
        'k': (0, 3, 6), 'l': (1, 1, 3), 'm': (0, 6, 11), 'n': (0, 4, 6), 'o': (0, 4, 6),
        'p': (2, 5, 7), 'r': (1, 4, 6), 's': (1, 4, 7), 't': (1, 2, 4), 'u': (2, 5, 7),
        'v': (1, 3, 6), 'w': (0, 4, 6), 'x': (1, 4, 7), 'y': (1, 4, 6),
    },
    "SANS": {
        ' ': (0, 0, 11), '#': (-1, 13, 18), '0': (0, 14, 22), '1': (2, 6, 22), '2': (-1, 12, 22),
        '3': (-1, 12, 22), '4': (0, 15, 22), '5': (0, 14, 22), '6': (1, 14, 22), '7': (0, 14, 22),
        '8': (-1, 13, 22), '9': (0, 13, 22), '_': (-1, 16, 20), 'a': (0, 13, 18), 'e': (-1, 11, 18),
        'g': (0, 13, 21), 'm': (0, 28, 31), 'n': (-1, 10, 20), 'o': (-1, 13, 14), 'r': (5, 14, 14),
    },
    "GOTH": {
        ' ': (0, 0, 14), '"': (-1, 10, 17), '#': (3, 17, 20), '%': (0, 18, 22), ',': (-1, 1, 11),
        '0': (0, 15, 18), '1': (9, 16, 18), '2': (-1, 11, 18), '3': (-1, 11, 18), '4': (1, 16, 18),
        '5': (1, 15, 18), '6': (0, 15, 18), '7': (1, 15, 18), '8': (0, 15, 18), '9': (0, 15, 18),
        '@': (2, 23, 24), 'A': (1, 20, 25), 'B': (2, 19, 23), 'M': (1, 24, 26), 'S': (0, 19, 21),
        'W': (0, 21, 25), '_': (2, 19, 20), 'a': (0, 12, 15), 'c': (-1, 12, 13), 'd': (0, 12, 14),
        'e': (-1, 10, 11), 'f': (1, 12, 12), 'g': (0, 14, 23), 'h': (0, 14, 17), 'i': (0, 6, 8),
        'l': (1, 8, 9), 'm': (1, 23, 24), 'n': (0, 14, 17), 'o': (-1, 11, 13), 'p': (-1, 13, 17),
        'r': (0, 13, 13), 's': (1, 12, 15), 't': (0, 8, 9), 'u': (1, 15, 16), 'w': (2, 23, 25),
        'y': (0, 14, 17),
    },
    "SCRI": {
        '#': (7, 24, 23), '%': (4, 21, 23), '1': (7, 13, 20), '2': (3, 17, 20), '3': (5, 19, 20),
        '@': (7, 30, 26), 'A': (2, 17, 20), '_': (-4, 9, 14), 'a': (-2, 14, 15), 'g': (0, 15, 14),
    },
    "SIMP": {
        '#': (6, 20, 22), '1': (1, 5, 19), '2': (-1, 14, 19), '3': (4, 15, 19), '@': (7, 26, 26),
        'A': (-1, 16, 17), '_': (-1, 12, 15), 'a': (2, 14, 19), 'g': (-1, 11, 18),
    },
    "TSCR": {
        ' ': (0, 0, 14), '!': (-2, 8, 10), '#': (3, 17, 19), '%': (0, 18, 23), "'": (0, 4, 5),
        '.': (1, 3, 6), '1': (8, 17, 20), '2': (3, 20, 20), '3': (2, 17, 20), '4': (-1, 16, 20),
        '>': (4, 19, 20), '@': (1, 22, 23), 'A': (1, 18, 20), 'C': (0, 17, 20), 'D': (1, 20, 23),
        'E': (2, 21, 22), 'F': (0, 21, 21), 'G': (-1, 15, 18), 'H': (0, 24, 25), 'I': (1, 12, 12),
        'J': (0, 17, 17), 'K': (1, 25, 27), 'L': (0, 17, 18), 'M': (2, 27, 28), 'N': (1, 26, 22),
        'O': (0, 15, 16), 'P': (2, 22, 26), 'R': (1, 20, 22), 'S': (0, 19, 22), 'T': (1, 18, 21),
        'U': (0, 21, 22), 'W': (1, 20, 32), '_': (0, 18, 19), 'a': (1, 16, 20), 'b': (-1, 10, 12),
        'c': (2, 12, 16), 'd': (-1, 14, 20), 'f': (-6, 14, 14), 'g': (-1, 15, 14), 'h': (1, 19, 19),
        'i': (2, 10, 13), 'k': (-1, 15, 19), 'l': (0, 5, 11), 'm': (0, 32, 33), 'n': (-1, 23, 26),
        'o': (-1, 14, 17), 'p': (1, 20, 23), 'r': (0, 15, 16), 's': (-2, 10, 15), 't': (1, 8, 13),
        'u': (-1, 23, 23), 'v': (0, 16, 18), 'w': (-2, 23, 25), 'x': (-4, 14, 19),
        'y': (-1, 18, 22),
    },
    "LCOM": {
        ' ': (0, 0, 12), '#': (-1, 13, 18), '%': (-1, 18, 25), '0': (3, 18, 22), '1': (3, 16, 22),
        '2': (2, 15, 22), '3': (3, 16, 22), '4': (2, 19, 22), '5': (3, 18, 22), '6': (3, 18, 22),
        '7': (3, 18, 22), '8': (3, 18, 22), '9': (3, 18, 22), '@': (-1, 18, 34), 'A': (0, 17, 21),
        'T': (1, 15, 19), '_': (3, 21, 21), 'a': (2, 16, 21), 'b': (6, 22, 22), 'g': (1, 15, 19),
        'n': (1, 19, 24), 'o': (4, 18, 21), 'p': (3, 18, 22), 's': (7, 17, 18), 'y': (5, 20, 20),
    },
    "EURO": {
        'e': (-1, 24, 27), 'g': (2, 24, 34), 'i': (3, 5, 9), 'l': (1, 1, 9), 'n': (2, 22, 22),
        'o': (1, 24, 24), 't': (0, 12, 22), 'u': (4, 24, 27),
    },
}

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


def ink_move(glyph, x_factor, ink_shift):
    """How far a glyph without metrics moves across: by the font's ink shift,
    but its ink never further left than the pen."""
    left, _, strokes = glyph
    if not strokes or not ink_shift:
        return 0
    ink_left = (min(x for s in strokes for x, _ in s) - left) * x_factor
    return max(ink_shift, -ink_left) if ink_left > 0 else 0


def convert_glyph(glyph, x_factor, cap, desc, hershey_desc, metrics=None, ink_shift=0):
    """Advance width and strokes in font units. Without metrics the glyph is
    scaled across by x_factor from its left extent and moved by ink_shift;
    metrics (ink left, ink right, advance) stretch its strokes between the
    two ink edges instead."""
    left, right, strokes = glyph
    up = cap / HERSHEY_CAP
    down = desc / hershey_desc
    advance = rounded((right - left) * x_factor)
    move = ink_move(glyph, x_factor, ink_shift)
    x_of = lambda x: (x - left) * x_factor + move  # noqa: E731
    if metrics and strokes:
        ink_left, ink_right, advance = metrics
        xs = [x for s in strokes for x, _ in s]
        x0, x1 = min(xs), max(xs)
        if x1 > x0:
            x_of = lambda x: ink_left + (x - x0) * (ink_right - ink_left) / (x1 - x0)  # noqa: E731
        else:  # a vertical stroke or a dot: in the middle of its ink extent
            x_of = lambda x: (ink_left + ink_right) / 2  # noqa: E731
    elif metrics:
        advance = metrics[2]

    def point(x, y):
        h = HERSHEY_BASELINE - y  # upward from the baseline
        return rounded(x_of(x)), rounded(h * (up if h >= 0 else down))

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
    return advance, out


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


def source_glyphs(source, jhf_dir):
    """The printable ASCII glyphs of a Hershey face, fitted between rows where
    FITTED_GLYPHS says so."""
    glyphs = parse_jhf(os.path.join(jhf_dir, source + ".jhf"))
    if len(glyphs) < CHAR_COUNT:
        raise ValueError("%s: only %d glyphs" % (source, len(glyphs)))
    out = []
    for code, glyph in enumerate(glyphs[:CHAR_COUNT], FIRST_CHAR):
        if chr(code) in FITTED_GLYPHS:
            glyph = fit_rows(glyph, *FITTED_GLYPHS[chr(code)])
        out.append(glyph)
    return out


def build_chr(name, source, x_factor, org_to_cap, cap, desc, hershey_desc, description, jhf_dir):
    metrics = METRICS.get(name, {})
    shift = INK_SHIFT.get(name, 0)
    converted = []
    for code, glyph in enumerate(source_glyphs(source, jhf_dir), FIRST_CHAR):
        converted.append(convert_glyph(glyph, x_factor, cap, desc, hershey_desc, metrics.get(chr(code)), shift))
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
