#!/usr/bin/env python3
"""Writes data/fonts/BOLD.CHR: a heavy sans drawn as closed outlines.

RIP scenes draw text in this font and then flood-fill inside each letter, so
every letter must be hollow: its outline a closed path that a fill seeded
inside the stroke cannot leave. The letters are made from the single-stroke
Hershey sans (futural, Debian's hershey-fonts-data; see NOTICE), a few of
our own design, and, for code page 437's accented letters and signs from 128
to 175, those letters with accents added:

1. each glyph's strokes are placed in font units (pixels at character size
   4, y upward from the baseline) with the vertical metrics below and a
   per-glyph horizontal fit;
2. the strokes are drawn with a pen of STROKE units across, round where
   strokes join and square at their free ends and for dots, into a raster
   SUBPIXELS times finer than a font unit;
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
import math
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
    " ": (0, 0, 21),
    "!": (2, 10, 13), "#": (0, 24, 30), "%": (0, 32, 38), "1": (0, 17, 31), "2": (0, 22, 32),
    "3": (0, 24, 32), "4": (3, 27, 30), "9": (0, 23, 30), "@": (0, 20, 25), "A": (0, 29, 35),
    "C": (0, 27, 33), "E": (2, 26, 32), "I": (3, 11, 19), "M": (3, 34, 42), "O": (0, 26, 31),
    "P": (0, 24, 30), "R": (1, 26, 30), "S": (0, 24, 31), "T": (0, 26, 31), "Y": (2, 29, 39),
    "_": (0, 22, 29), "a": (2, 22, 28), "c": (3, 24, 30), "d": (1, 24, 29), "e": (0, 23, 27),
    "f": (0, 14, 19), "g": (0, 22, 30), "i": (1, 7, 15), "l": (1, 8, 14), "m": (3, 35, 39),
    "n": (2, 25, 28), "o": (0, 23, 27), "p": (3, 26, 33), "r": (1, 14, 20), "s": (2, 22, 27),
    "t": (2, 15, 19), "u": (1, 21, 26), "v": (0, 22, 28), "w": (0, 33, 41), "y": (0, 24, 27),
    # not measured: a double quote wide enough to keep its two strokes apart
    '"': (0, 20, 24),
    # code page 437: inverted exclamation mark; i acute (its stem)
    "\xa1": (2, 11, 14), "\xad": (0, 9, 14),
}
# Other glyphs: Hershey's stroke extent scaled across by CONDENSE, the pen's
# width added, the ink starting at the pen position, RIGHT_BEARING after it
# (the medians of the measured glyphs).
CONDENSE = 1.2
RIGHT_BEARING = 6

# Glyphs of our own design, in Hershey coordinates (y downward): a
# two-storey "a" as grotesques have it, a "t" with its stem in the middle of
# its bar and shorter than the ascenders; "!", "?" and "#" with their parts
# far enough apart that the heavy pen keeps them apart at size 1; and glyphs
# the Hershey sans lacks.
OWN_GLYPHS = {
    "!": [[(0, -12), (0, 0)], [(0, 8), (0, 9)]],
    "?": [
        [(-6, -7), (-6, -8), (-5, -10), (-4, -11), (-2, -12), (2, -12), (4, -11), (5, -10), (6, -8),
         (6, -6), (5, -4), (4, -3), (0, -1.5), (0, 0)],
        [(0, 8), (0, 9)],
    ],
    "#": [[(-2, -12), (-4, 9)], [(4, -12), (2, 9)], [(-7, -5), (7, -5)], [(-7, 3), (7, 3)]],
    "t": [
        [(0, -10.5), (0, 6), (1, 8), (3, 9), (4.5, 9)],
        [(-4.5, -5), (4, -5)],
    ],
    "a": [
        [(-5, -3.5), (-3, -4.6), (0, -5), (3, -4.6), (5, -3.5), (6, -1.5), (6, 9)],
        [(6, 1), (0, 1), (-3, 1.8), (-5, 3.8), (-5.5, 6), (-4.5, 8), (-2.5, 9), (1, 9), (4, 8), (6, 6.5)],
    ],
    "pound": [
        [(6, -9), (5, -11), (3, -12), (0, -12), (-2, -11), (-3, -8), (-3, 9)],
        [(-7, -1), (3, -1)],
        [(-7, 9), (7, 9)],
    ],
    "florin": [
        [(7, -12), (5, -12), (3, -11), (2, -8), (1, 12), (0, 15), (-2, 16), (-4, 16)],
        [(-2, -5), (5, -5)],
    ],
}

# Glyphs whose Hershey design reaches beyond the capitals and descenders:
# fitted between these Hershey rows first.
FITTED_GLYPHS = {}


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


def place_glyph(char, glyph, metrics=None, lowercase=None):
    """Pen-centre strokes in font units and the advance width; metrics
    (ink left, ink right, advance) override the table."""
    left, right, strokes = glyph
    metrics = metrics or METRICS.get(char)
    lowercase = char.islower() if lowercase is None else lowercase
    if char in FITTED_GLYPHS:
        left, right, strokes = hershey2chr.fit_rows(glyph, *FITTED_GLYPHS[char])
    if not strokes:
        advance = metrics[2] if metrics else hershey2chr.rounded((right - left) * CONDENSE)
        return [], advance
    xs = [x for s in strokes for x, _ in s]
    x0, x1 = min(xs), max(xs)
    if metrics:
        ink_left, ink_right, advance = metrics
        scale = max(0.0, ink_right - ink_left - STROKE) / (x1 - x0) if x1 > x0 else 0.0
    else:
        scale = CONDENSE
        ink_left = 0
        ink_right = (x1 - x0) * scale + STROKE
        advance = hershey2chr.rounded(ink_right + RIGHT_BEARING)
    centre_left = ink_left + RADIUS
    if x1 == x0:  # a vertical stroke or a dot: centred in its ink extent
        centre_left = max(ink_left + RADIUS, (ink_left + ink_right) / 2)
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

    def ink_segment(self, a, b, radius, cut_a=False, cut_b=False):
        """Ink every cell whose centre lies within radius of segment a-b. An
        end with a cut is square instead of round: the stroke goes on past it
        by up to the radius and stops at a horizontal line (a steep stroke) or
        a vertical one (a flat stroke) the radius beyond the end."""
        ax, ay = a[0] * SUBPIXELS - self.ox, a[1] * SUBPIXELS - self.oy
        bx, by = b[0] * SUBPIXELS - self.ox, b[1] * SUBPIXELS - self.oy
        r = radius * SUBPIXELS
        dx, dy = bx - ax, by - ay
        length_sq = dx * dx + dy * dy
        length = length_sq**0.5
        steep = abs(dy) >= abs(dx)

        def past_end(cx, cy, ex, ey, ox, oy):
            # Within the stroke's band, at most the radius beyond end e along
            # it ((ox, oy) pointing outward), and short of the cut.
            if abs((cx - ax) * dy - (cy - ay) * dx) > r * length:
                return False
            if (cx - ex) * ox + (cy - ey) * oy > r * length:
                return False
            if steep:
                return (cy - ey) * (1 if oy > 0 else -1) <= r
            return (cx - ex) * (1 if ox > 0 else -1) <= r

        j0 = max(0, int(min(ay, by) - r) - 2)
        j1 = min(self.height - 1, int(max(ay, by) + r) + 2)
        for j in range(j0, j1 + 1):
            cy = j + 0.5
            lo, hi = None, None
            # The inked cells of a row form one run: the shape is convex.
            i0 = max(0, int(min(ax, bx) - 2 * r) - 1)
            i1 = min(self.width - 1, int(max(ax, bx) + 2 * r) + 1)
            for i in range(i0, i1 + 1):
                cx = i + 0.5
                t = 0.0 if length_sq == 0 else ((cx - ax) * dx + (cy - ay) * dy) / length_sq
                if t < 0 and cut_a and length_sq:
                    inside = past_end(cx, cy, ax, ay, -dx, -dy)
                elif t > 1 and cut_b and length_sq:
                    inside = past_end(cx, cy, bx, by, dx, dy)
                else:
                    t = max(0.0, min(1.0, t))
                    px, py = ax + t * dx - cx, ay + t * dy - cy
                    inside = px * px + py * py <= r * r
                if inside:
                    if lo is None:
                        lo = i
                    hi = i
                elif lo is not None:
                    break
            if lo is not None:
                self.rows[j] |= ((1 << (hi - lo + 1)) - 1) << lo

    def ink_box(self, x0, y0, x1, y1):
        """Ink the cells whose centres lie in the box (font units)."""
        i0 = max(0, int(x0 * SUBPIXELS - self.ox + 0.5))
        i1 = min(self.width - 1, int(x1 * SUBPIXELS - self.ox - 0.5))
        j0 = max(0, int(y0 * SUBPIXELS - self.oy + 0.5))
        j1 = min(self.height - 1, int(y1 * SUBPIXELS - self.oy - 0.5))
        for j in range(j0, j1 + 1):
            if i1 >= i0:
                self.rows[j] |= ((1 << (i1 - i0 + 1)) - 1) << i0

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
    far = max(range(len(points)), key=lambda k: math.dist(points[k], first))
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


def distance_to_stroke(p, stroke):
    best = float("inf")
    for a, b in zip(stroke, stroke[1:] or stroke):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length_sq = dx * dx + dy * dy
        t = 0.0 if length_sq == 0 else ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length_sq
        t = max(0.0, min(1.0, t))
        best = min(best, math.hypot(a[0] + t * dx - p[0], a[1] + t * dy - p[1]))
    return best


def free_end(stroke, end, others):
    """Whether a stroke's end stands alone (a terminal, cut square) rather
    than closing on itself or running into another stroke."""
    if stroke[0] == stroke[-1]:
        return False
    p = stroke[end]
    return all(distance_to_stroke(p, other) > RADIUS * 0.9 for other in others)


def outline_glyph(strokes):
    """Closed outline loops (first point repeated at the end) of the strokes
    drawn with the pen: round, with square terminals and square dots."""
    if not strokes:
        return []
    xs = [x for s in strokes for x, _ in s]
    ys = [y for s in strokes for _, y in s]
    raster = Raster(min(xs) - 2 * RADIUS, min(ys) - 2 * RADIUS, max(xs) + 2 * RADIUS, max(ys) + 2 * RADIUS)
    for k, stroke in enumerate(strokes):
        sx = [x for x, _ in stroke]
        sy = [y for _, y in stroke]
        if max(sx) - min(sx) <= 2.5 and max(sy) - min(sy) <= 2.5:  # a dot
            raster.ink_box(min(sx) - RADIUS, min(sy) - RADIUS, max(sx) + RADIUS, max(sy) + RADIUS)
            continue
        others = strokes[:k] + strokes[k + 1 :]
        cut_first = free_end(stroke, 0, others)
        cut_last = free_end(stroke, -1, others)
        last = len(stroke) - 2
        for n, (a, b) in enumerate(zip(stroke, stroke[1:])):
            raster.ink_segment(a, b, RADIUS, cut_first and n == 0, cut_last and n == last)
    loops = []
    for loop in raster.boundary_loops():
        units = [((i + raster.ox) / SUBPIXELS, (j + raster.oy) / SUBPIXELS) for i, j in loop]
        pts = whole_units(simplify_closed(units, SIMPLIFY))
        if len(pts) >= 3:
            loops.append(pts + [pts[0]])
    return loops


# Accents in font units (pen centres) over a glyph whose ink is centred on
# cx and reaches up to top; the cedilla hangs below the baseline.
def accent(name, cx, top):
    if name == "acute":
        return [[(cx - 1.5, top + 5.5), (cx + 2.5, top + 10)]]
    if name == "grave":
        return [[(cx + 1.5, top + 5.5), (cx - 2.5, top + 10)]]
    if name == "circumflex":
        return [[(cx - 5, top + 5.5), (cx, top + 9.5), (cx + 5, top + 5.5)]]
    if name == "diaeresis":
        return [[(cx - 4.5, top + 6.5)], [(cx + 4.5, top + 6.5)]]
    if name == "ring":
        angles = [k * math.pi / 6 for k in range(13)]
        return [[(cx + 4 * math.cos(a), top + 8.5 + 4 * math.sin(a)) for a in angles]]
    if name == "tilde":
        return [[(cx - 6, top + 6), (cx - 3, top + 8.5), (cx + 1.5, top + 6.5), (cx + 5, top + 8.5)]]
    if name == "cedilla":
        return [[(cx, 2), (cx, -1), (cx + 2, -3.5), (cx - 2.5, -3.5)]]
    raise ValueError(name)


# Code page 437 letters from 128 on: (base glyph, accent). "dotless i" is the
# i's stem alone.
ACCENTED = {
    0x80: ("C", "cedilla"), 0x81: ("u", "diaeresis"), 0x82: ("e", "acute"), 0x83: ("a", "circumflex"),
    0x84: ("a", "diaeresis"), 0x85: ("a", "grave"), 0x86: ("a", "ring"), 0x87: ("c", "cedilla"),
    0x88: ("e", "circumflex"), 0x89: ("e", "diaeresis"), 0x8A: ("e", "grave"),
    0x8B: ("dotless i", "diaeresis"), 0x8C: ("dotless i", "circumflex"), 0x8D: ("dotless i", "grave"),
    0x8E: ("A", "diaeresis"), 0x8F: ("A", "ring"), 0x90: ("E", "acute"), 0x93: ("o", "circumflex"),
    0x94: ("o", "diaeresis"), 0x95: ("o", "grave"), 0x96: ("u", "circumflex"), 0x97: ("u", "grave"),
    0x98: ("y", "diaeresis"), 0x99: ("O", "diaeresis"), 0x9A: ("U", "diaeresis"), 0xA0: ("a", "acute"),
    0xA1: ("dotless i", "acute"), 0xA2: ("o", "acute"), 0xA3: ("u", "acute"), 0xA4: ("n", "tilde"),
    0xA5: ("N", "tilde"),
}
LAST_CHAR = 0xAF  # the box-drawing and Greek characters after it are not drawn


class Glyphs:
    """Pen-centre strokes and advances of the glyphs, by character."""

    def __init__(self, jhf_dir):
        self.hershey = hershey2chr.parse_jhf(os.path.join(jhf_dir, SOURCE + ".jhf"))
        if len(self.hershey) < hershey2chr.CHAR_COUNT:
            raise ValueError("%s: only %d glyphs" % (SOURCE, len(self.hershey)))

    def source(self, char):
        if char in OWN_GLYPHS:
            strokes = OWN_GLYPHS[char]
            xs = [x for s in strokes for x, _ in s]
            return min(xs) - 2, max(xs) + 2, strokes
        if char == "dotless i":
            left, right, strokes = self.hershey[ord("i") - hershey2chr.FIRST_CHAR]
            return left, right, [max(strokes, key=lambda s: max(y for _, y in s) - min(y for _, y in s))]
        return self.hershey[ord(char) - hershey2chr.FIRST_CHAR]

    def placed(self, char, metrics=None):
        lowercase = char == "dotless i" or (len(char) == 1 and char.islower())
        return place_glyph(char, self.source(char), metrics, lowercase)

    @staticmethod
    def ink_centre(strokes):
        xs = [x for s in strokes for x, _ in s]
        return (min(xs) + max(xs)) / 2

    @staticmethod
    def moved(strokes, dx=0.0, dy=0.0, scale=1.0):
        return [[(x * scale + dx, y * scale + dy) for x, y in s] for s in strokes]

    @staticmethod
    def turned(strokes):
        """Half a turn within the ink's extent and the capitals' height."""
        xs = [x for s in strokes for x, _ in s]
        return [[(min(xs) + max(xs) - x, CAP - y) for x, y in s] for s in strokes]

    def glyph(self, code):
        char = chr(code)
        if code < 127:
            return self.placed(char)
        if code in ACCENTED:
            base, name = ACCENTED[code]
            strokes, advance = self.placed(base, METRICS.get(char))
            top = X_HEIGHT if base == "dotless i" or base.islower() else CAP
            return strokes + accent(name, self.ink_centre(strokes), top), advance
        if code in (0x91, 0x92):  # ae, AE: the second letter overlaps the first's right side
            first, second, overlap = ("a", "e", 7) if code == 0x91 else ("A", "E", 9)
            a, a_advance = self.placed(first)
            e, e_advance = self.placed(second)
            shift = METRICS[first][1] - overlap
            return a + self.moved(e, shift), shift + e_advance
        if code == 0x9B:  # cent: c with a bar through it
            strokes, advance = self.placed("c")
            cx = self.ink_centre(strokes)
            return strokes + [[(cx, -2), (cx, X_HEIGHT + 2)]], advance
        if code == 0x9C:
            return self.placed("pound", None)
        if code == 0x9D:  # yen: Y with a bar
            strokes, advance = self.placed("Y")
            xs = [x for s in strokes for x, _ in s]
            return strokes + [[(min(xs) + 2, 14), (max(xs) - 2, 14)]], advance
        if code == 0x9E:  # peseta: P and t
            p, p_advance = self.placed("P")
            t, t_advance = self.placed("t")
            return p + self.moved(t, p_advance - 4), p_advance - 4 + t_advance
        if code == 0x9F:
            return self.placed("florin", None)
        if code in (0xA6, 0xA7):  # ordinal indicators: a small a or o over a bar
            strokes, advance = self.placed("a" if code == 0xA6 else "o")
            small = self.moved(strokes, 0, 17, 0.55)
            xs = [x for s in small for x, _ in s]
            advance = hershey2chr.rounded(max(xs) + RADIUS + RIGHT_BEARING)
            return small + [[(min(xs), 12), (max(xs), 12)]], advance
        if code in (0xA8, 0xAD):  # inverted question and exclamation marks
            strokes, advance = self.placed("?" if code == 0xA8 else "!", METRICS.get(char))
            return self.turned(strokes), advance
        if code in (0xA9, 0xAA):  # reversed not sign, not sign
            right = 22 - RADIUS
            if code == 0xA9:
                return [[(RADIUS, 10), (RADIUS, 20), (right, 20)]], 28
            return [[(RADIUS, 20), (right, 20), (right, 10)]], 28
        if code in (0xAB, 0xAC):  # one half, one quarter
            one, _ = self.placed("1")
            low, _ = self.placed("2" if code == 0xAB else "4")
            return (
                self.moved(one, 0, 20, 0.5)
                + [[(24, 38), (12, 2)]]
                + self.moved(low, 21, 0, 0.5)
            ), 41
        if code in (0xAE, 0xAF):  # guillemets: two small angle brackets
            strokes, _ = self.placed("<" if code == 0xAE else ">")
            small = self.moved(strokes, 0, 6, 0.6)
            xs = [x for s in small for x, _ in s]
            step = max(xs) - min(xs) + 1
            advance = hershey2chr.rounded(max(xs) + step + RADIUS + RIGHT_BEARING)
            return small + self.moved(small, step), advance
        return [], 0


def build_font(jhf_dir):
    glyphs = Glyphs(jhf_dir)
    out = []
    for code in range(hershey2chr.FIRST_CHAR, LAST_CHAR + 1):
        strokes, advance = glyphs.glyph(code)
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
