#!/usr/bin/env python3
"""Moves the fill seeds of RIP scenes and checks that their pictures hold.

Scenes colour the letters of their titles with flood fills seeded inside
each letter. Our stroked letters are not exactly where the scenes' own
terminal put them, so a seed may land a pixel or two off. This tool plays
each scene with every fill seed moved by up to REACH pixels in each
direction (every offset in the square but the centre) and counts how much of
the picture outside the text boxes stayed as in the unmoved scene: a fill
that floods the scene shows there, a letter left unfilled does not.

    fillshift.py --tavo build/tavo [--icons DIR] [--work DIR] [--reach 2]
                 [--min-unchanged 95] [--letters-only] FILE.RIP...

Only scenes with a fill seeded inside the box of a stroked text drawn
before it (a letter fill) are checked; the others are listed as skipped. A
text's box is found by playing the scene without its fills twice, once with
that text in another colour: the pixels that differ are the text's visible
ink (a scene that copies its text all over the screen has nothing outside
its boxes and is not measured). The fills are left out there so that no
fill spreads differently; each is replaced by a colour command that sets
the colour already in use. Button labels are not texts here: only the
level-0 text commands are. Many scenes are played in one run of the viewer.

--letters-only moves only the seeds of letter fills; by default every seed
of the scene moves, whatever it fills.

Exit status: 0 when every checked scene keeps at least --min-unchanged
percent of the pixels outside its text boxes at every offset, 1 otherwise,
2 on bad arguments. Standard library only.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
WIDTH, HEIGHT = 640, 350


def meganum(text):
    value = 0
    for ch in text:
        d = DIGITS.find(ch.upper())
        if d < 0:
            return None
        value = value * 36 + d
    return value


def to_meganum(value, width=2):
    value = max(0, min(36 ** width - 1, value))
    out = ""
    for _ in range(width):
        out = DIGITS[value % 36] + out
        value //= 36
    return out


# ------------------------------------------------------------ RIP commands

class Command:
    """One RIP command: its letter and parameters, and where its raw bytes
    lie in the file (after the "|", up to the next "|" or the line's end)."""

    def __init__(self, start, end, text):
        self.start, self.end, self.text = start, end, text


def rip_commands(data):
    """The commands of the RIP lines ("!" at a line's start), with "\\" before
    "|", "!" or "\\" escaping it and "\\" at a line's end continuing it."""
    commands = []
    at = 0
    n = len(data)
    while at < n:
        line_start = at
        if data[at:at + 1] != b"!":
            nl = data.find(b"\n", at)
            at = n if nl < 0 else nl + 1
            continue
        at += 1
        current = None  # start of the open command
        text = bytearray()
        while at < n:
            ch = data[at:at + 1]
            if ch == b"\\" and at + 1 < n and data[at + 1:at + 2] in (b"|", b"!", b"\\"):
                text += data[at + 1:at + 2]
                at += 2
                continue
            if ch == b"\\" and data[at + 1:at + 3] == b"\r\n":
                at += 3
                continue
            if ch == b"\\" and data[at + 1:at + 2] == b"\n":
                at += 2
                continue
            if ch in (b"\r", b"\n"):
                break
            if ch == b"|":
                if current is not None:
                    commands.append(Command(current, at, text.decode("latin-1")))
                current = at + 1
                text = bytearray()
                at += 1
                continue
            text += ch
            at += 1
        if current is not None:
            commands.append(Command(current, at, text.decode("latin-1")))
        nl = data.find(b"\n", at)
        at = n if nl < 0 else nl + 1
        if at <= line_start:
            break
    return commands


class Scene:
    """A scene's commands with the state the tool needs at each: the drawing
    colour, the font and the viewport's origin."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = f.read()
        self.fills = []  # (command, x, y, viewport origin)
        self.texts = []  # (command, colour)
        self.order = {}  # command start -> place in the file
        self.colour_at = {}  # command start -> colour in effect there
        colour, font, origin = 15, 0, (0, 0)
        for place, cmd in enumerate(rip_commands(self.data)):
            t = cmd.text
            self.colour_at[cmd.start] = colour
            self.order[cmd.start] = place
            if not t or t[0].isdigit():
                continue
            letter, p = t[0], t[1:]
            if letter == "*":
                colour, font, origin = 15, 0, (0, 0)
            elif letter == "c" and meganum(p[:2]) is not None:
                colour = meganum(p[:2]) & 15
            elif letter == "Y" and meganum(p[:2]) is not None:
                font = meganum(p[:2])
            elif letter == "v" and len(p) >= 8 and meganum(p[:8]) is not None:
                v = [meganum(p[i:i + 2]) for i in range(0, 8, 2)]
                if any(v):
                    origin = (v[0], v[1])
            elif letter == "F" and len(p) >= 6 and meganum(p[:6]) is not None:
                self.fills.append((cmd, meganum(p[:2]), meganum(p[2:4]), origin))
            elif letter in "T@" and 1 <= font <= 10:
                self.texts.append((cmd, colour))

    def rewrite(self, replacements):
        """The file with raw command ranges replaced: {start: (end, bytes)}."""
        out = bytearray()
        at = 0
        for start in sorted(replacements):
            end, new = replacements[start]
            out += self.data[at:start] + new
            at = end
        return bytes(out + self.data[at:])

    def without_fills(self):
        return {cmd.start: (cmd.end, b"c" + to_meganum(self.colour_at[cmd.start]).encode())
                for cmd, _, _, _ in self.fills}

    def text_recoloured(self, index):
        cmd, colour = self.texts[index]
        other = to_meganum((colour + 1) % 16).encode()
        raw = self.data[cmd.start:cmd.end]
        replacements = self.without_fills()
        replacements[cmd.start] = (cmd.end, b"c" + other + b"|" + raw + b"|c" + to_meganum(colour).encode())
        return self.rewrite(replacements)

    def letter_fills(self, boxes):
        """The fills seeded inside the box of a text drawn before them."""
        found = set()
        for (text, _), box in zip(self.texts, boxes):
            if box is None:
                continue
            for cmd, x, y, origin in self.fills:
                if self.order[cmd.start] > self.order[text.start] and in_box(box, x + origin[0], y + origin[1]):
                    found.add(cmd.start)
        return found

    def seeds_moved(self, dx, dy, only=None):
        replacements = {}
        for cmd, x, y, origin in self.fills:
            if only is not None and cmd.start not in only:
                continue
            raw = self.data[cmd.start:cmd.end]
            replacements[cmd.start] = (cmd.end, b"F" + (to_meganum(x + dx) + to_meganum(y + dy)).encode()
                                       + raw[5:])
        return self.rewrite(replacements)


# ------------------------------------------------------------- PNG reading

def read_indexed_png(path):
    """Pixel indices of a 4- or 8-bit palette PNG as tavo writes it."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    at, idat, header = 8, bytearray(), None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth not in (4, 8) or colour_type != 3 or interlace != 0:
        raise ValueError(path + ": not a 4- or 8-bit palette PNG")
    stride = (width * depth + 7) // 8
    raw = zlib.decompress(bytes(idat))
    pixels = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 2:
            row = bytearray((a + b) & 255 for a, b in zip(row, prev))
        for x in range(stride if kind in (1, 3, 4) else 0):
            left = row[x - 1] if x else 0
            up = prev[x]
            up_left = prev[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            else:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                row[x] = (row[x] + pred) & 255
        if depth == 8:
            pixels += row
        else:
            for byte in row:
                pixels.append(byte >> 4)
                pixels.append(byte & 15)
            del pixels[(y + 1) * width:]
        prev = row
    return bytes(pixels)


# ------------------------------------------------------------------ checking

class Renderer:
    """Plays many variant files in one headless run of the viewer."""

    def __init__(self, tavo, icons, work):
        self.tavo, self.icons, self.work = tavo, icons, work
        self.files = {}

    def add(self, data):
        name = "V%05d.RIP" % len(self.files)
        with open(os.path.join(self.work, name), "wb") as f:
            f.write(data)
        self.files[name] = None
        return name

    def run(self):
        out = os.path.join(self.work, "png")
        os.makedirs(out, exist_ok=True)
        names = sorted(self.files)
        for i in range(0, len(names), 200):
            args = [self.tavo, "--headless", "/p0"]
            if self.icons:
                args.append("/i" + self.icons)
            args += ["--png", out] + [os.path.join(self.work, n) for n in names[i:i + 200]]
            subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        for name in names:
            self.files[name] = read_indexed_png(os.path.join(out, name + ".png"))

    def picture(self, name):
        return self.files[name]


def ink_box(a, b):
    xs, ys = [], []
    for i in range(len(a)):
        if a[i] != b[i]:
            ys.append(i // WIDTH)
            xs.append(i % WIDTH)
    if not xs:
        return None
    return (min(xs), min(ys), max(xs), max(ys))


def in_box(box, x, y):
    return box[0] <= x <= box[2] and box[1] <= y <= box[3]


def text_boxes(scene, renderer):
    """Plays the fill-less scene and one variant per text; answers a function
    that gives the boxes once the renderer has run."""
    plain = renderer.add(scene.rewrite(scene.without_fills()))
    variants = [renderer.add(scene.text_recoloured(i)) for i in range(len(scene.texts))]

    def boxes():
        base = renderer.picture(plain)
        return [ink_box(base, renderer.picture(v)) for v in variants]
    return boxes


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tavo", required=True)
    parser.add_argument("--icons", default="")
    parser.add_argument("--work", default="")
    parser.add_argument("--reach", type=int, default=2)
    parser.add_argument("--min-unchanged", type=float, default=95.0)
    parser.add_argument("--letters-only", action="store_true")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    if args.reach < 1 or not os.path.isfile(args.tavo):
        parser.error("need a tavo program and a reach of at least 1")

    work = args.work or tempfile.mkdtemp(prefix="fillshift")
    os.makedirs(work, exist_ok=True)
    tavo = os.path.abspath(args.tavo)
    try:
        # First pass: the text boxes of every scene.
        renderer = Renderer(tavo, args.icons, work)
        # Scenes without a fill or without stroked text have no letter fills.
        scenes = [scene for scene in (Scene(path) for path in args.files) if scene.fills and scene.texts]
        box_getters = [text_boxes(scene, renderer) for scene in scenes]
        renderer.run()
        boxes = [get() for get in box_getters]

        # Second pass: the scenes with letter fills, unmoved and moved.
        renderer = Renderer(tavo, args.icons, os.path.join(work, "moved"))
        os.makedirs(renderer.work, exist_ok=True)
        offsets = [(dx, dy) for dy in range(-args.reach, args.reach + 1)
                   for dx in range(-args.reach, args.reach + 1) if (dx, dy) != (0, 0)]
        checked = []
        for scene, scene_boxes in zip(scenes, boxes):
            letter_fills = scene.letter_fills(scene_boxes)
            scene_boxes = [b for b in scene_boxes if b is not None]
            name = os.path.basename(scene.path)
            if not letter_fills:
                print("%-14s skipped: no fill seeded in a text box after the text" % name)
                continue
            only = letter_fills if args.letters_only else None
            unmoved = renderer.add(scene.data)
            moved = [renderer.add(scene.seeds_moved(dx, dy, only)) for dx, dy in offsets]
            checked.append((name, scene_boxes, len(letter_fills), len(scene.fills), unmoved, moved))
        renderer.run()

        failed = 0
        print("%-14s %5s %6s %9s %8s  %s" % ("scene", "boxes", "seeds", "outside", "worst", "at offset"))
        for name, scene_boxes, letters, seeds, unmoved, moved in checked:
            outside = [i for i in range(WIDTH * HEIGHT)
                       if not any(in_box(b, i % WIDTH, i // WIDTH) for b in scene_boxes)]
            base = renderer.picture(unmoved)
            worst, worst_at = 100.0, None
            for offset, variant in zip(offsets, moved):
                picture = renderer.picture(variant)
                same = sum(1 for i in outside if picture[i] == base[i])
                share = 100.0 * same / len(outside) if outside else 100.0
                if share < worst:
                    worst, worst_at = share, offset
            ok = worst >= args.min_unchanged
            failed += not ok
            if not outside:
                # Copies of its texts cover the whole screen.
                print("%-14s %5d %2d/%-3d %9d      n/a  nothing outside the text boxes" % (
                    name, len(scene_boxes), letters, seeds, 0))
                continue
            print("%-14s %5d %2d/%-3d %9d %7.3f%%  %s%s" % (
                name, len(scene_boxes), letters, seeds, len(outside), worst,
                "%+d,%+d" % worst_at if worst_at else "-", "" if ok else "  BELOW"))
        print("SUMMARY checked=%d below=%d min_unchanged=%.1f%% reach=%d %s" % (
            len(checked), failed, args.min_unchanged, args.reach,
            "letter seeds moved" if args.letters_only else "every seed moved"))
        return 1 if failed else 0
    finally:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
