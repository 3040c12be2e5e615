#!/usr/bin/env python3
"""Draws Korvid's two raster pictures with the standard library alone.

  KorvidLogo.png     2048 x 430   the header banner: KORVID in cyan, OMBRASTEL in magenta and a
                                  train of fading echo chevrons, on the dark header colour
  KorvidChevron.png  2048 x 1354  the main page's background: a chevron pattern in the palette's
                                  colours on dark navy (the top 118 rows are cropped by the editor)

Run it from anywhere; it writes next to itself. The output is deterministic, so the committed
PNGs are exactly what this script draws.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

DEEP_BACKGROUND = (0x05, 0x09, 0x13)
CYAN = (0x24, 0xD6, 0xFF)
MAGENTA = (0xEF, 0x3E, 0xFF)
PURPLE = (0x5C, 0x34, 0x92)
SEQ_VIOLET = (0x9C, 0x83, 0xBC)


def write_png(path, width, height, rows):
    """rows: one bytes object of width * 3 RGB bytes per row."""
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


# --------------------------------------------------------------------------------------------
# Stroked letters: each glyph is a list of polylines on a unit cell (x 0..width, y 0 top .. 1 bottom).

def arc(cx, cy, rx, ry, start_deg, end_deg, steps=14):
    points = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        points.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return points


GLYPHS = {
    "K": (0.62, [[(0, 0), (0, 1)], [(0.62, 0), (0.04, 0.56)], [(0.2, 0.42), (0.64, 1)]]),
    "O": (0.78, [arc(0.39, 0.5, 0.39, 0.5, 0, 360, 40)]),
    "R": (0.62, [[(0, 1), (0, 0), (0.36, 0)] + arc(0.36, 0.25, 0.25, 0.25, -90, 90, 12) + [(0, 0.5)],
                 [(0.3, 0.5), (0.64, 1)]]),
    "V": (0.72, [[(0, 0), (0.36, 1), (0.72, 0)]]),
    "I": (0.0, [[(0, 0), (0, 1)]]),
    "D": (0.68, [[(0, 0), (0, 1), (0.24, 1)] + arc(0.24, 0.5, 0.44, 0.5, 90, -90, 18) + [(0, 0)]]),
    "M": (0.8, [[(0, 1), (0, 0), (0.4, 0.62), (0.8, 0), (0.8, 1)]]),
    "B": (0.6, [[(0, 0.5), (0.32, 0.5)] + arc(0.32, 0.75, 0.27, 0.25, -90, 90, 12) + [(0, 1), (0, 0), (0.28, 0)]
                + arc(0.28, 0.25, 0.23, 0.25, -90, 90, 12) + [(0.0, 0.5)]]),
    "A": (0.72, [[(0, 1), (0.36, 0), (0.72, 1)], [(0.14, 0.62), (0.58, 0.62)]]),
    "S": (0.6, [arc(0.3, 0.25, 0.3, 0.25, -15, -270, 16) + arc(0.3, 0.75, 0.3, 0.25, -90, 165, 16)]),
    "T": (0.64, [[(0, 0), (0.64, 0)], [(0.32, 0), (0.32, 1)]]),
    "E": (0.54, [[(0.54, 0), (0, 0), (0, 1), (0.54, 1)], [(0, 0.5), (0.44, 0.5)]]),
    "L": (0.52, [[(0, 0), (0, 1), (0.52, 1)]]),
}


class Layer:
    """Coverage of one colour over the canvas, kept as the maximum of all strokes."""

    def __init__(self, width, height, colour):
        self.width, self.height, self.colour = width, height, colour
        self.alpha = [0.0] * (width * height)

    def stroke_segment(self, a, b, half_width, glow=0.0, glow_alpha=0.0, opacity=1.0):
        reach = half_width + 1.0 + glow
        x0 = max(0, int(min(a[0], b[0]) - reach))
        x1 = min(self.width - 1, int(max(a[0], b[0]) + reach) + 1)
        y0 = max(0, int(min(a[1], b[1]) - reach))
        y1 = min(self.height - 1, int(max(a[1], b[1]) + reach) + 1)
        dx, dy = b[0] - a[0], b[1] - a[1]
        length_sq = dx * dx + dy * dy or 1e-9
        alpha = self.alpha
        for y in range(y0, y1 + 1):
            py = y + 0.5
            row = y * self.width
            for x in range(x0, x1 + 1):
                px = x + 0.5
                t = ((px - a[0]) * dx + (py - a[1]) * dy) / length_sq
                t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
                ex, ey = px - (a[0] + t * dx), py - (a[1] + t * dy)
                d = math.sqrt(ex * ex + ey * ey)
                cover = half_width + 0.5 - d
                cover = 1.0 if cover > 1.0 else cover
                if glow > 0.0 and d > half_width:
                    cover = max(cover, glow_alpha * math.exp(-(d - half_width) / glow * 3.0))
                cover *= opacity
                if cover > alpha[row + x]:
                    alpha[row + x] = cover

    def stroke_polyline(self, points, half_width, **kwargs):
        for a, b in zip(points, points[1:]):
            self.stroke_segment(a, b, half_width, **kwargs)


def draw_word(layer, word, left, top, height, stroke, spacing, slant, **kwargs):
    x = left
    for letter in word:
        width, strokes = GLYPHS[letter]
        for polyline in strokes:
            placed = [(x + px * height + (1.0 - py) * slant * height, top + py * height) for px, py in polyline]
            layer.stroke_polyline(placed, stroke / 2.0, **kwargs)
        x += width * height + spacing + stroke
    return x


def composite(width, height, background, layers):
    rows = []
    for y in range(height):
        row = bytearray(background * width)
        base = y * width
        for layer in layers:
            r, g, b = layer.colour
            alpha = layer.alpha
            for x in range(width):
                a = alpha[base + x]
                if a > 0.0:
                    i = 3 * x
                    row[i] = int(row[i] + (r - row[i]) * a + 0.5)
                    row[i + 1] = int(row[i + 1] + (g - row[i + 1]) * a + 0.5)
                    row[i + 2] = int(row[i + 2] + (b - row[i + 2]) * a + 0.5)
        rows.append(bytes(row))
    return rows


def draw_logo():
    width, height = 2048, 430
    cyan, magenta = Layer(width, height, CYAN), Layer(width, height, MAGENTA)

    # The editor shows rows 81..309 of the first ~990 columns at full strength and fades the
    # next ~750 columns out, so the word sits in the first part and the echo train runs on.
    word_end = draw_word(cyan, "KORVID", 86, 104, 122, 17, 34, 0.16, glow=16, glow_alpha=0.22)
    draw_word(magenta, "OMBRASTEL", 92, 252, 38, 6, 27, 0.16)

    # Echoes of the word: chevrons that fade with each repeat, alternating left and right colours.
    x = word_end + 30
    for repeat in range(9):
        layer = cyan if repeat % 2 == 0 else magenta
        strength = 0.85 * (0.78 ** repeat)
        chevron = [(x, 110), (x + 44, 165), (x, 220)]
        layer.stroke_polyline(chevron, 6.0, opacity=strength, glow=10, glow_alpha=0.2)
        x += 88

    # A thin base line under the maker's name, fading towards the right.
    for segment in range(24):
        x0 = 90 + segment * 60
        magenta.stroke_segment((x0, 304), (x0 + 60, 304), 1.2, opacity=0.55 * (1.0 - segment / 24.0))

    rows = composite(width, height, DEEP_BACKGROUND, [cyan, magenta])
    write_png(os.path.join(HERE, "KorvidLogo.png"), width, height, rows)


# --------------------------------------------------------------------------------------------
def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t + 0.5) for i in range(3))


def draw_chevron_background():
    width, height = 2048, 1354
    period = 256                      # one chevron is 256 px wide, so every row tiles exactly
    band = 96                         # vertical distance between two chevron lines
    slope = 0.55                      # rise of a chevron arm per pixel
    navy, deep_navy = (0x0B, 0x12, 0x2A), (0x06, 0x0A, 0x1A)
    perpendicular = 1.0 / math.sqrt(1.0 + slope * slope)

    rows = []
    for y in range(height):
        fraction = y / (height - 1)
        line_colour = mix(CYAN, MAGENTA, fraction)      # cyan at the top, magenta at the bottom
        row = bytearray()
        for x in range(period):
            offset = abs((x % period) - period / 2) * slope
            position = y + offset
            stripe = int(position // band)
            base = navy if stripe % 2 == 0 else deep_navy
            # A second, fainter chevron between the main lines, in the sequencer violet.
            distance = abs(position - round(position / band) * band) * perpendicular
            half_distance = abs(position - band / 2 - round((position - band / 2) / band) * band) * perpendicular
            colour = base
            inner = max(0.0, min(1.0, 1.2 - half_distance)) * 0.35
            if inner > 0.0:
                colour = mix(colour, SEQ_VIOLET, inner)
            edge = max(0.0, min(1.0, 1.8 - distance))
            glow = 0.28 * math.exp(-distance / 5.0)
            strength = max(edge * 0.8, glow)
            if strength > 0.0:
                colour = mix(colour, line_colour, strength)
            # Purple wash deepening from the centre column outwards.
            colour = mix(colour, PURPLE, 0.08 * abs((x % period) - period / 2) / (period / 2))
            row += bytes(colour)
        rows.append(bytes(row) * (width // period))

    write_png(os.path.join(HERE, "KorvidChevron.png"), width, height, rows)


if __name__ == "__main__":
    draw_logo()
    draw_chevron_background()
