#!/usr/bin/env python3
"""Writes data/fonts/BOLD.CHR: a heavy sans drawn as closed outlines.

RIP scenes draw text in this font and then flood-fill inside each letter, so
every letter must be hollow: its outline a closed path that a fill seeded
inside the stroke cannot leave. The letters are made from the single-stroke
Hershey sans (futural, Debian's hershey-fonts-data; see NOTICE):

1. each glyph's strokes are placed in font units (pixels at character size
   4, y upward from the baseline) with the vertical metrics below and a
   per-glyph horizontal fit;
2. the strokes are drawn with a round pen of STROKE units across, into a
   raster SUBPIXELS times finer than a font unit;
3. the boundary of the inked cells is traced into closed loops (outer
   boundaries and counters), simplified, and rounded to whole font units;
4. each loop becomes a move and draws back to its first point.

A closed loop stays closed at every character size: each point is scaled on
its own, so the first and the last point of a loop scale to the same pixel,
and the thin lines between the points are 8-connected, which a 4-connected
fill does not cross.

Run by hand when the font must change; the build uses the committed file:
    tools/boldoutline/boldoutline.py [JHF_DIR] [OUT_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hershey2chr"))
import hershey2chr  # noqa: E402  (the .jhf reader and the CHR writer)

SOURCE = "futural"
NAME = "BOLD"
DESCRIPTION = "heavy sans outlines"

# Vertical metrics in font units, fitted to screenshots of scenes that use
# the font: capitals 40 high standing on a baseline 60 below a top-justified
# text position, a tall lowercase, descenders 7 deep.
ORG_TO_CAP = 60
CAP = 40
X_HEIGHT = 30
DESCENDER = 7

# The pen: outer edges of a stem lie STROKE units apart.
STROKE = 7.0
RADIUS = STROKE / 2

SUBPIXELS = 8  # raster cells per font unit
SIMPLIFY = 0.45  # largest distance of a traced boundary from its polygon, font units

# Hershey rows (y downward) of the capitals' top, the x-height, the baseline
# and the descenders' bottom.
H_CAP, H_XHEIGHT, H_BASE, H_DESC = -12, -5, 9, 16

# Horizontal metrics: (left edge of the ink, right edge of the ink, advance),
# measured on screenshots of scenes' texts at several sizes, so that letters
# stand where the scenes' fills expect them. The ink edges are the outline's
# extreme x; a glyph's strokes are stretched between them.
METRICS = {
    " ": (0, 0, 23),
    "!": (0, 7, 12), "#": (2, 25, 32), "%": (0, 32, 37), "1": (0, 17, 30), "2": (0, 22, 32),
    "3": (0, 24, 32), "4": (0, 24, 29), "9": (0, 23, 33), "@": (2, 22, 25), "A": (0, 29, 36),
    "C": (0, 27, 36), "E": (0, 22, 29), "I": (0, 7, 15), "P": (0, 24, 30), "R": (0, 24, 30),
    "Y": (0, 25, 34), "_": (0, 22, 28), "a": (1, 21, 27), "c": (3, 24, 30), "d": (0, 23, 28),
    "e": (0, 22, 29), "f": (0, 14, 17), "g": (0, 22, 30), "i": (0, 6, 14), "l": (0, 7, 14),
    "m": (2, 33, 40), "n": (0, 23, 27), "o": (0, 23, 29), "p": (2, 24, 30), "r": (1, 14, 20),
    "s": (0, 20, 27), "t": (0, 14, 18), "u": (0, 20, 27), "v": (0, 22, 29), "w": (0, 33, 39),
    "y": (0, 23, 27),
}
# Other glyphs: Hershey's stroke extent scaled across by CONDENSE, the pen's
# width added, the ink starting at the pen position, RIGHT_BEARING after it
# (the medians of the measured glyphs).
CONDENSE = 1.2
RIGHT_BEARING = 6

# Glyphs whose Hershey design reaches beyond the capitals and descenders:
# fitted between these Hershey rows first.
FITTED_GLYPHS = {"#": (-12, 9)}


def font_y(hy, lowercase):
    """The pen centre's font y for a Hershey row, so that the ink's outer
    edges reach the metrics above. Lowercase letters bend at the x-height
    (their bodies are taller than Hershey's); other glyphs scale evenly from
    the baseline to the capitals. Descenders have a scale of their own."""
    base, cap = RADIUS, CAP - RADIUS
    if hy > H_BASE:
        return base + (hy - H_BASE) * (-DESCENDER + RADIUS - base) / (H_DESC - H_BASE)
    if not lowercase:
        return base + (hy - H_BASE) * (cap - base) / (H_CAP - H_BASE)
    xheight = X_HEIGHT - RADIUS
    if hy >= H_XHEIGHT:
        return base + (hy - H_BASE) * (xheight - base) / (H_XHEIGHT - H_BASE)
    return xheight + (hy - H_XHEIGHT) * (cap - xheight) / (H_CAP - H_XHEIGHT)


def place_glyph(char, glyph):
    """Pen-centre strokes in font units and the advance width."""
    left, right, strokes = glyph
    if char in FITTED_GLYPHS:
        left, right, strokes = hershey2chr.fit_rows(glyph, *FITTED_GLYPHS[char])
    if not strokes:
        advance = METRICS[char][2] if char in METRICS else hershey2chr.rounded((right - left) * CONDENSE)
        return [], advance
    xs = [x for s in strokes for x, _ in s]
    x0, x1 = min(xs), max(xs)
    if char in METRICS:
        ink_left, ink_right, advance = METRICS[char]
        scale = max(0.0, ink_right - ink_left - STROKE) / (x1 - x0) if x1 > x0 else 0.0
    else:
        scale = CONDENSE
        ink_left = 0
        ink_right = (x1 - x0) * scale + STROKE
        advance = hershey2chr.rounded(ink_right + RIGHT_BEARING)
    centre_left = ink_left + RADIUS
    if x1 == x0:  # a vertical stroke or a dot: centred in its ink extent
        centre_left = max(ink_left + RADIUS, (ink_left + ink_right) / 2)
    lowercase = char.islower()
    placed = [[(centre_left + (x - x0) * scale, font_y(y, lowercase)) for x, y in s] for s in strokes]
    return placed, advance


class Raster:
    """Inked cells as one integer bit set per row; cell (i, j) covers font
    units [i, i + 1] x [j, j + 1] divided by SUBPIXELS, offset by the origin."""

    def __init__(self, x_min, y_min, x_max, y_max):
        self.ox = int(x_min * SUBPIXELS) - 2
        self.oy = int(y_min * SUBPIXELS) - 2
        self.width = int(x_max * SUBPIXELS) - self.ox + 3
        self.height = int(y_max * SUBPIXELS) - self.oy + 3
        self.rows = [0] * self.height

    def ink_capsule(self, a, b, radius):
        """Ink every cell whose centre lies within radius of segment a-b."""
        ax, ay = a[0] * SUBPIXELS - self.ox, a[1] * SUBPIXELS - self.oy
        bx, by = b[0] * SUBPIXELS - self.ox, b[1] * SUBPIXELS - self.oy
        r = radius * SUBPIXELS
        dx, dy = bx - ax, by - ay
        length_sq = dx * dx + dy * dy
        j0 = max(0, int(min(ay, by) - r) - 1)
        j1 = min(self.height - 1, int(max(ay, by) + r) + 1)
        for j in range(j0, j1 + 1):
            cy = j + 0.5
            lo, hi = None, None
            # Scan the row's candidate cells; the capsule is convex, so the
            # inked cells of a row form one run.
            i0 = max(0, int(min(ax, bx) - r) - 1)
            i1 = min(self.width - 1, int(max(ax, bx) + r) + 1)
            for i in range(i0, i1 + 1):
                cx = i + 0.5
                t = 0.0 if length_sq == 0 else max(0.0, min(1.0, ((cx - ax) * dx + (cy - ay) * dy) / length_sq))
                px, py = ax + t * dx - cx, ay + t * dy - cy
                if px * px + py * py <= r * r:
                    if lo is None:
                        lo = i
                    hi = i
                elif lo is not None:
                    break
            if lo is not None:
                self.rows[j] |= ((1 << (hi - lo + 1)) - 1) << lo

    def inked(self, i, j):
        return 0 <= j < self.height and 0 <= i and (self.rows[j] >> i) & 1 == 1

    def boundary_loops(self):
        """Closed loops along the cell edges between inked and blank cells,
        inked cells on the left: outer boundaries run anticlockwise, counters
        clockwise (y upward). Vertices in raster corner coordinates."""
        edges = {}  # start corner -> list of end corners

        def add(p, q):
            edges.setdefault(p, []).append(q)

        for j in range(self.height):
            row = self.rows[j]
            if row == 0:
                continue
            below = self.rows[j - 1] if j > 0 else 0
            above = self.rows[j + 1] if j + 1 < self.height else 0
            i = 0
            bits = row
            while bits:
                if bits & 1:
                    if not (below >> i) & 1:
                        add((i, j), (i + 1, j))
                    if not (above >> i) & 1:
                        add((i + 1, j + 1), (i, j + 1))
                    if i == 0 or not (row >> (i - 1)) & 1:
                        add((i, j + 1), (i, j))
                    if not (row >> (i + 1)) & 1:
                        add((i + 1, j), (i + 1, j + 1))
                bits >>= 1
                i += 1

        loops = []
        while edges:
            start = next(iter(edges))
            loop = [start]
            here = start
            came = None
            while True:
                outs = edges[here]
                if len(outs) == 1 or came is None:
                    nxt = outs.pop(0)
                else:
                    # Two loops touch at this corner: turn left, which keeps
                    # the diagonal neighbours' inks apart.
                    dx, dy = here[0] - came[0], here[1] - came[1]
                    left = (here[0] - dy, here[1] + dx)
                    nxt = left if left in outs else outs[0]
                    outs.remove(nxt)
                if not outs:
                    del edges[here]
                came, here = here, nxt
                if here == start and (start not in edges):
                    break
                if here == start:
                    break
                loop.append(here)
            loops.append(loop)
        return loops


def simplify_closed(points, tolerance):
    """Douglas-Peucker on a closed loop, split at its two farthest-apart points."""
    if len(points) < 4:
        return points
    first = points[0]
    far = max(range(len(points)), key=lambda k: (points[k][0] - first[0]) ** 2 + (points[k][1] - first[1]) ** 2)
    a = simplify_open(points[: far + 1], tolerance)
    b = simplify_open(points[far:] + [first], tolerance)
    return a[:-1] + b[:-1]


def simplify_open(points, tolerance):
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        s, e = stack.pop()
        (ax, ay), (bx, by) = points[s], points[e]
        dx, dy = bx - ax, by - ay
        norm = (dx * dx + dy * dy) ** 0.5
        best, best_d = None, tolerance
        for k in range(s + 1, e):
            px, py = points[k]
            if norm == 0:
                d = ((px - ax) ** 2 + (py - ay) ** 2) ** 0.5
            else:
                d = abs((px - ax) * dy - (py - ay) * dx) / norm
            if d > best_d:
                best, best_d = k, d
        if best is not None:
            keep[best] = True
            stack += [(s, best), (best, e)]
    return [p for p, k in zip(points, keep) if k]


def whole_units(loop):
    """A loop rounded to whole font units, without repeated or collinear points."""
    pts = []
    for x, y in loop:
        p = (hershey2chr.rounded(x), hershey2chr.rounded(y))
        if not pts or pts[-1] != p:
            pts.append(p)
    while len(pts) > 1 and pts[-1] == pts[0]:
        pts.pop()
    changed = True
    while changed and len(pts) > 2:
        changed = False
        for k in range(len(pts)):
            a, b, c = pts[k - 1], pts[k], pts[(k + 1) % len(pts)]
            cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
            dot = (b[0] - a[0]) * (c[0] - b[0]) + (b[1] - a[1]) * (c[1] - b[1])
            if cross == 0 and dot >= 0:
                del pts[k]
                changed = True
                break
    return pts


def outline_glyph(strokes):
    """Closed outline loops (first point repeated at the end) of the strokes
    drawn with the round pen."""
    if not strokes:
        return []
    xs = [x for s in strokes for x, _ in s]
    ys = [y for s in strokes for _, y in s]
    raster = Raster(min(xs) - RADIUS, min(ys) - RADIUS, max(xs) + RADIUS, max(ys) + RADIUS)
    for stroke in strokes:
        if len(stroke) == 1:
            raster.ink_capsule(stroke[0], stroke[0], RADIUS)
        for a, b in zip(stroke, stroke[1:]):
            raster.ink_capsule(a, b, RADIUS)
    loops = []
    for loop in raster.boundary_loops():
        units = [((i + raster.ox) / SUBPIXELS, (j + raster.oy) / SUBPIXELS) for i, j in loop]
        pts = whole_units(simplify_closed(units, SIMPLIFY))
        if len(pts) >= 3:
            loops.append(pts + [pts[0]])
    return loops


def build_font(jhf_dir):
    glyphs = hershey2chr.parse_jhf(os.path.join(jhf_dir, SOURCE + ".jhf"))
    if len(glyphs) < hershey2chr.CHAR_COUNT:
        raise ValueError("%s: only %d glyphs" % (SOURCE, len(glyphs)))
    out = []
    for code, glyph in enumerate(glyphs[: hershey2chr.CHAR_COUNT], hershey2chr.FIRST_CHAR):
        strokes, advance = place_glyph(chr(code), glyph)
        out.append((advance, outline_glyph(strokes)))
    return out


def main():
    jhf_dir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts"
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "fonts")
    glyphs = build_font(jhf_dir)
    data = hershey2chr.chr_file(NAME, ORG_TO_CAP, DESCENDER, glyphs,
                                "%s, from the Hershey fonts (%s)" % (DESCRIPTION, SOURCE))
    path = os.path.join(out_dir, NAME + ".CHR")
    with open(path, "wb") as f:
        f.write(data)
    print("%s %6d bytes" % (path, len(data)))


if __name__ == "__main__":
    main()
