#!/usr/bin/env python3
"""Draws the demo skin's pictures as 24-bit BMP files.

    skinart.py SKIN_FOLDER

The key pads of the on-screen keyboard as the program lays them out across the screen
(letters 9 x 3, numbers 5 x 2, symbols 10 x 2, the T9 letters 5 x 2 and numbers 4 x 3, each
key a cell of one picture, a normal and a pressed one), the keyboard switch's faces (T9, ABC) and the buttons' symbols: back, map,
save, page up and down, backspace, and the map's tools (north, zoom in and out, scroll mode,
close and open the tools, centre), the status controls' GPS and TMC and the battery's states. The
letters come from a 5 x 7 dot font of this file; the colour 0xFF00FF is the pictures' see-through
colour.
"""

import struct
import sys

KEY = (0x1E, 0x4A, 0x7A)      # the skin's button surface
KEY_PRESSED = (0xA0, 0xD0, 0xF0)
EDGE = (0x10, 0x24, 0x3A)
INK = (0xFF, 0xFF, 0xFF)
INK_PRESSED = (0x30, 0x30, 0x30)
CLEAR = (0xFF, 0x00, 0xFF)

# The 5 x 7 dot font: seven rows of five dots a character.
FONT = {
    "A": ".###.#...##...#######...##...##...#",
    "B": "####.#...##...#####.#...##...#####.",
    "C": ".###.#...##....#....#....#...#.###.",
    "D": "####.#...##...##...##...##...#####.",
    "E": "######....#....####.#....#....#####",
    "F": "######....#....####.#....#....#....",
    "G": ".###.#...##....#.####...##...#.####",
    "H": "#...##...##...#######...##...##...#",
    "I": ".###...#....#....#....#....#...###.",
    "J": "..###...#....#....#....#.#..#..##..",
    "K": "#...##..#.#.#..##...#.#..#..#.#...#",
    "L": "#....#....#....#....#....#....#####",
    "M": "#...###.###.#.##...##...##...##...#",
    "N": "#...##...###..##.#.##..###...##...#",
    "O": ".###.#...##...##...##...##...#.###.",
    "P": "####.#...##...#####.#....#....#....",
    "Q": ".###.#...##...##...##.#.##..#..##.#",
    "R": "####.#...##...#####.#.#..#..#.#...#",
    "S": ".#####....#.....###.....#....#####.",
    "T": "#####..#....#....#....#....#....#..",
    "U": "#...##...##...##...##...##...#.###.",
    "V": "#...##...##...##...##...#.#.#...#..",
    "W": "#...##...##...##.#.##.#.##.#.#.#.#.",
    "X": "#...##...#.#.#...#...#.#.#...##...#",
    "Y": "#...##...#.#.#...#....#....#....#..",
    "Z": "#####....#...#...#...#...#....#####",
    "0": ".###.#...##..###.#.###..##...#.###.",
    "1": "..#...##....#....#....#....#...###.",
    "2": ".###.#...#....#...#...#...#...#####",
    "3": "#####...#...#.....#.....##...#.###.",
    "4": "...#...##..#.#.#..#.#####...#....#.",
    "5": "######....####.....#....##...#.###.",
    "6": "..##..#...#....####.#...##...#.###.",
    "7": "#####....#...#...#...#....#....#...",
    "8": ".###.#...##...#.###.#...##...#.###.",
    "9": ".###.#...##...#.####....#...#..##..",
    "-": "................###................",
    ".": "..........................##...##..",
    ",": ".....................##....#...#...",
    "'": "..#....#...#.......................",
    "<": "...#...#...#...#.....#.....#.....#",
    "&": ".##..#..#.#.#...#...#.#.##..#..##.#",
    "/": ".....#...#...#...#...#...#.........",
    "(": "...#...#...#....#....#.....#.....#.",
    ")": ".#.....#.....#....#....#...#...#...",
    "+": ".......#....#..#####..#....#.......",
    ":": ".......##...##.........##...##.....",
    ";": "......##...##.........##...#...#..",
    "!": "..#....#....#....#....#.........#..",
    "?": ".###.#...#....#...#...#.........#..",
    "#": ".#.#..#.#.#####.#.#.#####.#.#..#.#.",
    "*": ".......#..#.#.#.###.#.#.#..#.......",
    " ": "." * 35,
}
SYMBOLS = "-.,'&/()+:;!?#*"


def glyph(character):
    dots = FONT.get(character, FONT[" "]).ljust(35, ".")[:35]
    return [dots[row * 5:row * 5 + 5] for row in range(7)]


class Picture:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def fill(self, left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[y][x] = colour

    def text(self, cx, cy, text, scale, colour):
        """The text centred on (cx, cy), each dot a square of scale pixels."""
        width = len(text) * 6 * scale - scale
        left, top = cx - width // 2, cy - 7 * scale // 2
        for n, character in enumerate(text):
            for row, dots in enumerate(glyph(character)):
                for column, dot in enumerate(dots):
                    if dot == "#":
                        x = left + (n * 6 + column) * scale
                        y = top + row * scale
                        self.fill(x, y, x + scale, y + scale, colour)

    def polygon(self, points, colour):
        """Fills the polygon of the points (even-odd rule, pixel centres)."""
        for y in range(self.height):
            for x in range(self.width):
                inside = False
                px, py = x + 0.5, y + 0.5
                for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
                    if (y1 > py) != (y2 > py):
                        if px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                            inside = not inside
                if inside:
                    self.pixels[y][x] = colour

    def save(self, path):
        stride = (self.width * 3 + 3) & ~3
        body = bytearray()
        for row in reversed(self.pixels):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            body += line + bytes(stride - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(body),
                           2835, 2835, 0, 0)
        with open(path, "wb") as out:
            out.write(header + info + body)


def pad(path, rows, key_width, key_height, pressed):
    """A key pad: the rows of key texts, each key a raised cell."""
    face, ink = (KEY_PRESSED, INK_PRESSED) if pressed else (KEY, INK)
    columns = max(len(row) for row in rows)
    picture = Picture(columns * key_width, len(rows) * key_height, EDGE)
    for r, row in enumerate(rows):
        for c, label in enumerate(row):
            left, top = c * key_width, r * key_height
            picture.fill(left + 1, top + 1, left + key_width - 1, top + key_height - 1, face)
            if label == " ":
                picture.fill(left + 6, top + key_height - 10, left + key_width - 6,
                             top + key_height - 8, ink)
            else:
                picture.text(left + key_width // 2, top + key_height // 2, label, 2, ink)
    picture.save(path)


def symbol(path, size, shape):
    picture = Picture(size, size, CLEAR)
    s = size
    shapes = {
        "back": [[(s * 0.2, s * 0.5), (s * 0.6, s * 0.2), (s * 0.6, s * 0.8)]],
        "up": [[(s * 0.5, s * 0.25), (s * 0.8, s * 0.7), (s * 0.2, s * 0.7)]],
        "down": [[(s * 0.2, s * 0.3), (s * 0.8, s * 0.3), (s * 0.5, s * 0.75)]],
        "map": [[(s * 0.5, s * 0.15), (s * 0.85, s * 0.5), (s * 0.5, s * 0.85),
                 (s * 0.15, s * 0.5)]],
        "backspace": [[(s * 0.1, s * 0.5), (s * 0.35, s * 0.25), (s * 0.9, s * 0.25),
                       (s * 0.9, s * 0.75), (s * 0.35, s * 0.75)]],
    }
    if shape in ("north", "zoomin", "zoomout"):
        picture.text(s // 2, s // 2 + (2 if shape == "north" else 0),
                     {"north": "N", "zoomin": "+", "zoomout": "-"}[shape], 3, INK)
        if shape == "north":
            picture.polygon([(s * 0.5, 0), (s * 0.62, s * 0.12), (s * 0.38, s * 0.12)], INK)
        picture.save(path)
        return
    if shape == "scroll":
        shapes["scroll"] = [
            [(s * 0.5, s * 0.05), (s * 0.68, s * 0.3), (s * 0.32, s * 0.3)],
            [(s * 0.5, s * 0.95), (s * 0.32, s * 0.7), (s * 0.68, s * 0.7)],
            [(s * 0.05, s * 0.5), (s * 0.3, s * 0.32), (s * 0.3, s * 0.68)],
            [(s * 0.95, s * 0.5), (s * 0.7, s * 0.68), (s * 0.7, s * 0.32)],
            [(s * 0.4, s * 0.4), (s * 0.6, s * 0.4), (s * 0.6, s * 0.6), (s * 0.4, s * 0.6)],
        ]
    if shape in ("closetools", "opentools"):
        tips = (0.15, 0.5) if shape == "closetools" else (0.85, 0.5)
        for shift in (0.0, 0.35):
            tip = tips[0] + (shift if shape == "closetools" else -shift)
            back = tip + (0.3 if shape == "closetools" else -0.3)
            shapes.setdefault(shape, []).append(
                [(s * tip, s * 0.5), (s * back, s * 0.2), (s * back, s * 0.8)])
    if shape == "center":
        for y in range(s):
            for x in range(s):
                d = ((x + 0.5 - s / 2) ** 2 + (y + 0.5 - s / 2) ** 2) ** 0.5
                if s * 0.3 <= d <= s * 0.42 or d <= s * 0.1:
                    picture.pixels[y][x] = INK
        picture.save(path)
        return
    if shape == "save":
        import math
        star = []
        for i in range(10):
            radius = s * (0.42 if i % 2 == 0 else 0.18)
            angle = math.pi / 2 + i * math.pi / 5
            star.append((s / 2 + radius * math.cos(angle), s / 2 - radius * math.sin(angle)))
        shapes["save"] = [star]
    for points in shapes[shape]:
        picture.polygon(points, INK)
    if shape == "map":
        picture.polygon([(s * 0.5, s * 0.32), (s * 0.68, s * 0.5), (s * 0.5, s * 0.68),
                         (s * 0.32, s * 0.5)], KEY)
    picture.save(path)


def main():
    folder = sys.argv[1]
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ "
    pads = {
        "crossletters": ([letters[0:9], letters[9:18], letters[18:27]], 26, 34),
        "crossnumbers": (["12345", "67890"], 46, 40),
        "crosssymbols": ([SYMBOLS[0:10], SYMBOLS[10:]], 23, 40),
        # The T9 pads: eight letter groups, space and an empty key; the numbers with
        # backspace and the switch to the letters.
        "t9crossletters": ([["-.,", "ABC", "DEF", "GHI", "JKL"], ["MNO", "PQRS", "TUV", " ", ""]],
                           47, 40),
        "t9crossnumbers": ([["1", "2", "3", "<"], ["4", "5", "6", "ABC"], ["7", "8", "9", "0"]],
                           58, 34),
    }
    for name, (rows, width, height) in pads.items():
        pad(f"{folder}/{name}.bmp", rows, width, height, False)
        pad(f"{folder}/{name}pressed.bmp", rows, width, height, True)
    for name, label in (("t9", "T9"), ("abc", "ABC")):
        picture = Picture(60, 32, KEY)
        picture.text(30, 16, label, 2, INK)
        picture.save(f"{folder}/{name}.bmp")
    for name, label in (("gps", "GPS"), ("tmc", "TMC")):
        picture = Picture(20, 12, CLEAR)
        picture.text(10, 6, label, 1, INK)
        picture.save(f"{folder}/{name}.bmp")
    # The battery's states (the status control's fixed names), white and greyed.
    for name, level in (("Battery_Full", 3), ("Battery2", 2), ("Battery1", 1), ("Battery_Load", 0)):
        for suffix, ink in (("", INK), ("_g", (0xA0, 0xA0, 0xA0))):
            picture = Picture(20, 12, CLEAR)
            picture.fill(0, 1, 17, 11, ink)
            picture.fill(1, 2, 16, 10, CLEAR)
            picture.fill(17, 4, 19, 8, ink)
            for bar in range(level):
                picture.fill(3 + bar * 4, 4, 6 + bar * 4, 8, ink)
            if level == 0:
                picture.polygon([(9, 2), (5, 7), (8, 7), (7, 10), (12, 5), (9, 5)], ink)
            picture.save(f"{folder}/{name}{suffix}.bmp")
    for shape in ("back", "up", "down", "map", "save", "backspace", "north", "zoomin", "zoomout",
                  "scroll", "closetools", "opentools", "center"):
        # "North.bmp" is the compass's picture of the heading north (names are found without
        # regard to case): the north-up button has a name of its own.
        name = "northup" if shape == "north" else shape
        symbol(f"{folder}/{name}.bmp", 24, shape)


if __name__ == "__main__":
    main()
