#!/usr/bin/env python3
"""Writes data/help/HELP.RIP, the help screen and demo the program plays when
it is started without a file name (the first record of its archive).

Run by hand after changing the script; the build appends the committed file:
    tools/archive/make_help.py [OUT] [FONT_DIR]

The stream is what a bulletin board would send: RIP lines, plain text with
ANSI sequences, "@" codes and pause directives, ended by Ctrl-Z. Text widths
for centring come from the committed CHR fonts, as the drawing scales them.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = os.path.join(HERE, "..", "..", "data", "fonts")
FONT_NAMES = ["TRIP", "LITT", "SANS", "GOTH", "SCRI", "SIMP", "TSCR", "LCOM", "EURO", "BOLD"]
SIZE_FACTORS = [(3, 5), (2, 3), (3, 4), (1, 1), (4, 3), (5, 3), (2, 1), (5, 2), (3, 1), (4, 1)]
ESC = "\x1b"
CTRL_Z = "\x1a"


def mn(value, width=2):
    """A MegaNum: base 36, fixed width."""
    digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    if not 0 <= value < 36 ** width:
        raise ValueError(value)
    out = ""
    for _ in range(width):
        out = digits[value % 36] + out
        value //= 36
    return out


def rip_text(text):
    """Escapes the characters that end or split a RIP command."""
    return text.replace("\\", "\\\\").replace("|", "\\|").replace("!", "\\!")


class Fonts:
    def __init__(self, directory):
        self.widths = {}
        self.heights = {}
        for number, name in enumerate(FONT_NAMES, 1):
            with open(os.path.join(directory, name + ".CHR"), "rb") as f:
                data = f.read()
            count, first = struct.unpack_from("<HxB", data, 0x81)
            self.widths[number] = (first, data[0x80 + 16 + 2 * count : 0x80 + 16 + 3 * count])
            cap, dec = struct.unpack_from("<bxb", data, 0x88)
            self.heights[number] = cap - dec

    def height(self, font, size):
        """Rows from a top-justified text position to the bottom of its descenders."""
        num, den = SIZE_FACTORS[size - 1]
        return self.heights[font] * num // den

    def width(self, font, size, text):
        if font == 0:
            return 8 * size * len(text)
        first, widths = self.widths[font]
        num, den = SIZE_FACTORS[size - 1]
        return sum(widths[ord(c) - first] * num // den for c in text if 0 <= ord(c) - first < len(widths))


class Scene:
    """Collects RIP commands into lines and plain text around them."""

    def __init__(self, fonts):
        self.fonts = fonts
        self.out = []
        self.line = []
        self.font = (0, 1)

    def cmd(self, text):
        self.line.append("|" + text)
        if sum(len(c) for c in self.line) > 70:
            self.flush()

    def flush(self):
        if self.line:
            self.out.append("!" + "".join(self.line) + "\r\n")
            self.line = []

    def text(self, text):
        self.flush()
        self.out.append(text)

    # Level 0.
    def reset(self):
        self.cmd("*")

    def colour(self, c):
        self.cmd("c" + mn(c))

    def fill_style(self, pattern, c):
        self.cmd("S" + mn(pattern) + mn(c))

    def bar(self, x0, y0, x1, y1):
        self.cmd("B" + mn(x0) + mn(y0) + mn(x1) + mn(y1))

    def rect(self, x0, y0, x1, y1):
        self.cmd("R" + mn(x0) + mn(y0) + mn(x1) + mn(y1))

    def line_(self, x0, y0, x1, y1):
        self.cmd("L" + mn(x0) + mn(y0) + mn(x1) + mn(y1))

    def line_style(self, style, thick=1):
        self.cmd("=" + mn(style) + "0000" + mn(thick))

    def circle(self, x, y, r):
        self.cmd("C" + mn(x) + mn(y) + mn(r))

    def fill_ellipse(self, x, y, rx, ry):
        self.cmd("o" + mn(x) + mn(y) + mn(rx) + mn(ry))

    def ellipse(self, x, y, start, end, rx, ry):
        self.cmd("V" + mn(x) + mn(y) + mn(start) + mn(end) + mn(rx) + mn(ry))

    def pie(self, x, y, start, end, r):
        self.cmd("I" + mn(x) + mn(y) + mn(start) + mn(end) + mn(r))

    def polygon(self, points, filled=True):
        self.cmd(("p" if filled else "P") + mn(len(points)) + "".join(mn(x) + mn(y) for x, y in points))

    def bezier(self, pts, count):
        self.cmd("Z" + "".join(mn(x) + mn(y) for x, y in pts) + mn(count))

    def set_font(self, font, size):
        self.font = (font, size)
        self.cmd("Y" + mn(font) + "00" + mn(size) + "00")

    def text_at(self, x, y, text):
        self.cmd("@" + mn(x) + mn(y) + rip_text(text))

    def text_move(self, x, y, text):
        # For texts holding "@": the "@" command letter followed by such a
        # text could be taken for a stream code.
        self.cmd("m" + mn(x) + mn(y))
        self.cmd("T" + rip_text(text))

    def width(self, text):
        # Lay out by the text as it will read once its variable is expanded.
        text = text.replace("$TAVO_VERSION$", "1.2")
        return self.fonts.width(self.font[0], self.font[1], text)

    def centred(self, y, text, x0=0, x1=639):
        self.text_at(x0 + (x1 - x0 + 1 - self.width(text)) // 2, y, text)

    def shadowed(self, x, y, text, colours):
        """The text drawn once per colour, each one pixel up and left of the last."""
        n = len(colours) - 1
        for i, c in enumerate(colours):
            self.colour(c)
            self.text_at(x + n - i, y + n - i, text)

    def text_window(self, x0, y0, x1, y1, wrap, size):
        self.cmd("w" + mn(x0) + mn(y0) + mn(x1) + mn(y1) + mn(wrap, 1) + mn(size, 1))

    def no_more(self):
        self.cmd("#")
        self.cmd("#")
        self.cmd("#")
        self.flush()

    # Level 1.
    def query(self, text):
        self.cmd("1" + ESC + "0000" + text)

    def button_style(self, flags, bevel, label, shadow, bright, dark, surface, underline, corner):
        fields = [0, 0, 2, flags // 1296, flags % 1296, bevel, label, shadow, bright, dark, surface, 0, 0,
                  underline, corner, 0, 0, 0]
        self.cmd("1B" + "".join(mn(v) for v in fields))

    def button(self, x0, y0, x1, y1, hot_key, label, host_text):
        self.cmd("1U" + mn(x0) + mn(y0) + mn(x1) + mn(y1) + mn(ord(hot_key)) + "00" + "<>" + rip_text(label)
                 + "<>" + rip_text(host_text))
        self.flush()


OPTIONS = [
    ("/?", "this help screen", None),
    ("/w", "write new options to the configuration file", None),
    ("/g", "leave graphics on screen (/gi unconditionally, /gw)", None),
    ("/@", "simulate a baud rate from 50 to 115200", None),
    ("/f", "font files path", "$TAVOOPT_F$"),
    ("/i", "icon files path", "$TAVOOPT_I$"),
    ("/#", "offline RIP anti-stripping", "$TAVOOPT_O$"),
    ("/a", "ANSI emulation", "$TAVOOPT_A$"),
    ("/r", "RIP emulation, off for text-only", "$TAVOOPT_R$"),
    ("/b", "abort keys enabled", "$TAVOOPT_B$"),
    ("/p", "show picture caption or file name", "$TAVOOPT_P$"),
    ("/s", "RIP sounds and ANSI music", "$TAVOOPT_S$"),
    ("/n", "disable mouse", "$TAVOOPT_N$"),
    ("/z", "sleep timeout in seconds", "$TAVOOPT_H$"),
    ("/x", "ANSI/TTY text suppression", "$TAVOOPT_X$"),
    ("/j", "just view files, do not use the keyboard", "$TAVOOPT_J$"),
    ("/+", "pause at screenfuls", "$TAVOOPT_Z$"),
    ("/m", "message handling", "$TAVOOPT_M$"),
]
QUICK = ["ripm", "ansm", "back", "rip", "rip+", "ansi", "net", "show"]


def help_scene(s):
    s.reset()
    s.query("$COFF$")
    s.fill_style(1, 1)
    s.bar(0, 0, 639, 349)

    # Title panel: the name and version, and under it the subtitle drawn
    # four times, each copy a pixel up and left of the last, dark to bright.
    s.fill_style(1, 8)
    s.bar(8, 4, 631, 66)
    s.colour(15)
    s.rect(8, 4, 631, 66)
    s.colour(7)
    s.rect(10, 6, 629, 64)
    s.set_font(1, 3)
    title = "TAVO $TAVO_VERSION$"
    s.shadowed((640 - s.width(title)) // 2 - 1, 2, title, [0, 15])
    s.set_font(3, 2)
    subtitle = "RIPscrip 1.54 protocol emulator"
    s.shadowed((640 - s.width(subtitle)) // 2 - 2, 34, subtitle, [0, 4, 12, 14])

    # Options.
    s.set_font(0, 1)
    s.colour(14)
    heading = "Options and configuration status"
    s.centred(72, heading)
    x = (640 - s.width(heading)) // 2
    s.line_(x, 81, x + s.width(heading) - 1, 81)
    y = 88
    for option, description, variable in OPTIONS:
        s.colour(15)
        if "@" in option:
            s.text_move(24, y, option)
        else:
            s.text_at(24, y, option)
        s.colour(7)
        s.text_at(64, y, description)
        if variable:
            s.colour(11)
            s.text_at(400, y, variable)
        y += 10
    s.colour(10)
    s.text_at(24, y + 2, "Quick configurations (/1-/8 or /name):")
    s.colour(15)
    s.text_at(336, y + 2, " ".join(QUICK))

    # Regions, each with its host text.
    s.colour(7)
    s.line_(8, 284, 631, 284)
    s.button_style(0x0722, 2, 1, 15, 15, 8, 7, 4, 7)
    buttons = [
        ("A", "About", "TAVO $TAVO_VERSION$ is compatible with the RIPscrip 1.54 protocol."),
        ("C", "Configuration", "$TAVOOPT_W$"),
        ("B", "Build", "This TAVO was built $TAVO_COMPILE$."),
    ]
    for i, (key, label, host) in enumerate(buttons):
        x0 = 64 + i * 180
        s.button(x0, 292, x0 + 150, 308, key, label, host)

    # The text window for the notes below.
    s.text_window(0, 40, 79, 42, 1, 0)
    s.no_more()


def rip_drawings(s):
    s.reset()
    s.fill_style(1, 0)
    s.bar(0, 0, 639, 349)
    s.set_font(1, 3)
    s.colour(14)
    s.centred(4, "RIP drawings")
    # A row of filled ellipses in every pattern.
    for i in range(12):
        s.fill_style(i, 9 + i % 6)
        s.colour(15)
        s.fill_ellipse(30 + i * 53, 80, 22, 16)
    # Circles and pie slices.
    for i in range(6):
        s.colour(9 + i)
        s.circle(80, 190, 10 + i * 9)
    s.fill_style(1, 12)
    s.colour(15)
    s.pie(250, 200, 0, 120, 60)
    s.fill_style(9, 10)
    s.pie(250, 200, 120, 240, 60)
    s.fill_style(1, 9)
    s.pie(250, 200, 240, 360, 60)
    # A star polygon and an outlined one.
    s.fill_style(1, 14)
    s.colour(6)
    star = [(430, 130), (448, 178), (500, 178), (458, 208), (474, 258), (430, 228), (386, 258), (402, 208),
            (360, 178), (412, 178)]
    s.polygon(star)
    s.colour(11)
    s.polygon([(540, 140), (620, 170), (600, 250), (520, 250), (510, 180)], filled=False)
    # Line styles and Bezier curves.
    for i in range(4):
        s.line_style(i, 1 if i < 3 else 3)
        s.colour(10 + i)
        s.line_(20, 280 + i * 12, 300, 280 + i * 12)
    s.line_style(0)
    for i in range(5):
        s.colour(9 + i)
        s.bezier([(340, 330), (400, 250 - i * 10), (520, 350 - i * 5), (620, 280 + i * 8)], 24)
    s.no_more()


def font_samples(s):
    s.reset()
    s.fill_style(1, 1)
    s.bar(0, 0, 639, 349)
    s.colour(15)
    s.rect(4, 4, 635, 345)
    y = 8
    for number, name in enumerate(FONT_NAMES, 1):
        sample = "%d %s: The quick brown fox" % (number, name)
        # The largest size whose line fits a tenth of the screen and its width.
        size = 1
        for candidate in range(1, 11):
            s.font = (number, candidate)
            if s.fonts.height(number, candidate) <= 33 and s.width(sample) <= 600:
                size = candidate
        s.set_font(number, size)
        s.colour(0)
        s.text_at(21, y + 1, sample)
        s.colour(9 + number % 7)
        s.text_at(20, y, sample)
        y += 33
    s.no_more()


def ansi_screen():
    """80 x 25 text cells in block graphics, placed with cursor moves."""
    out = [ESC + "[0m" + ESC + "[2J"]

    def at(row, col, text, sgr=None):
        out.append(ESC + "[%d;%dH" % (row, col) + (ESC + "[" + sgr + "m" if sgr else "") + text)

    at(1, 1, "\xc9" + "\xcd" * 78 + "\xbb", "0;1;34")
    for row in range(2, 24):
        at(row, 1, "\xba")
        at(row, 80, "\xba")
    at(24, 1, "\xc8" + "\xcd" * 78 + "\xbc")
    at(3, 30, "ANSI block graphics", "1;37")
    # A big TAVO in full blocks.
    letters = {
        "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  "],
        "A": [" ### ", "#   #", "#####", "#   #", "#   #"],
        "V": ["#   #", "#   #", "#   #", " # # ", "  #  "],
        "O": [" ### ", "#   #", "#   #", "#   #", " ### "],
    }
    colours = ["1;31", "1;33", "1;32", "1;36"]
    for r in range(5):
        col = 22
        for i, ch in enumerate("TAVO"):
            row_text = "".join("\xdb\xdb" if p == "#" else "  " for p in letters[ch][r])
            at(5 + r, col, row_text, colours[i])
            col += 10 + 2
    # Shade ramps in the sixteen colours.
    shades = "\xb0\xb1\xb2\xdb"
    for i in range(8):
        at(12 + i % 4, 6 + (i // 4) * 36, "", "0;%d" % (30 + i))
        out.append("".join(s * 4 for s in shades) + ESC + "[1m" + "".join(s * 4 for s in reversed(shades)))
    # Half blocks on coloured backgrounds.
    for i in range(7):
        at(17, 6 + i * 10, "\xdc\xdf\xdc\xdf\xdc\xdf\xdc\xdf", "0;%d;%d" % (31 + i, 40 + (i + 3) % 8))
    at(19, 6, "\xda" + "\xc4" * 30 + "\xbf", "0;37")
    at(20, 6, "\xb3 Boxes, shades and half blocks\xb3")
    at(21, 6, "\xc0" + "\xc4" * 30 + "\xd9")
    at(20, 42, "\xaf code page 437 in the text window", "0;33")
    out.append(ESC + "[0m" + ESC + "[25;1H")
    return "".join(out)


def pcboard_screen():
    # The CR keeps the next code's "@" from being read as the end of a
    # reference, should CLS be unknown to the variables.
    lines = ["@CLS@\r", "@X0F PCBoard colour codes@X07\r\n", "\r\n"]
    for bg in range(8):
        row = "@X07  "
        for fg in range(16):
            # @X00 would save the colour rather than set black on black.
            row += "   " if bg == fg == 0 else "@X%X%X %X%X " % (bg, fg, bg, fg)
        lines.append(row + "@X07\r\n")
    lines.append("\r\n@X1E  Yellow on blue @X4F  White on red @X2A  Green on green @X07\r\n")
    lines.append("@X8E  Blinking yellow  @X07  (the high bit of the background blinks)\r\n")
    lines.append("@X00@X0B  The colour is saved here, @X0Cchanged here, @XFFand restored here.\r\n")
    return "".join(lines)


def closing_scene(s):
    s.reset()
    s.fill_style(1, 0)
    s.bar(0, 0, 639, 349)
    for i in range(8):
        s.colour(8 if i % 2 else 1)
        s.rect(60 + i * 4, 90 + i * 4, 579 - i * 4, 259 - i * 4)
    s.fill_style(1, 1)
    s.bar(96, 126, 543, 223)
    s.set_font(4, 4)
    text = "Thank you for watching"
    s.shadowed((640 - s.width(text)) // 2, 128, text, [0, 14])
    s.set_font(3, 2)
    text = "TAVO $TAVO_VERSION$: RIPscrip, ANSI and BBS files"
    s.colour(15)
    s.centred(182, text)
    s.set_font(0, 1)
    s.colour(7)
    s.centred(300, "tavo FILE...   shows files;   tavo /?   shows this help again")
    s.no_more()


def build(fonts):
    s = Scene(fonts)
    help_scene(s)
    s.text(ESC + "[0;37m" + " You may cut the program file right after the help script to save disk space:\r\n"
           " the demo and the fonts after it are optional.")
    s.text("@PLAY(/PAUSE:3)")
    s.text("\r\n" + ESC + "[1;33m" + " Now a short demo. Esc ends it." + ESC + "[0m")
    s.text("@PLAY(/PAUSE:1)\r\n")
    rip_drawings(s)
    s.text("@PLAY(/PAUSE:1)\r\n")
    font_samples(s)
    s.text("@PLAY(/PAUSE:1)\r\n")
    s.reset()
    s.text_window(0, 0, 79, 24, 1, 2)
    s.flush()
    s.text(ansi_screen())
    s.text("@PLAY(/PAUSE:1)\r\n")
    s.text(pcboard_screen())
    s.text("@PLAY(/PAUSE:1)\r\n")
    closing_scene(s)
    s.text(CTRL_Z * 4)
    data = "".join(s.out).encode("latin-1")
    assert data.index(b"\x1a") == len(data) - 4, "a Ctrl-Z inside the script would end it early"
    return data


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "data", "help", "HELP.RIP")
    fonts = Fonts(sys.argv[2] if len(sys.argv) > 2 else FONT_DIR)
    data = build(fonts)
    with open(out, "wb") as f:
        f.write(data)
    print("%s %d bytes" % (out, len(data)))


if __name__ == "__main__":
    main()
