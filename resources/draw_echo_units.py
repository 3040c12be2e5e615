#!/usr/bin/env python3
"""Draws the three pictures of the About panel's history page, with the standard library alone
(Python 3.8 or later; no imaging package).

  DrumEcho.jpg   1264 x 848  a magnetic-drum echo: a cabinet whose window shows the spinning
                             drum with its heads around the rim, controls beside it
  TapeEcho.jpg   1264 x 848  a tape echo seen from above: the tape loop running past an erase
                             head, a record head and three playback heads to the capstan, with
                             the control strip in front
  RackDelay.png  1264 x 848  a rack-mount digital delay between two blank panels in a rack,
                             with its LED time display, meter, knobs and switches

The panel shows them at about 220 x 150, so they are drawn as bold, simple shapes. Run it from
anywhere; it writes next to itself, and its output is deterministic. It takes a minute or two.
"""

import math
import os

from baseline_jpeg import write_jpeg
from make_artwork import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 1264, 848


# --------------------------------------------------------------------------------------------
# A small anti-aliased rasteriser: every shape is a signed distance (negative inside) over a
# bounding box, and a pixel is covered by 0.5 minus its distance, clamped to 0..1.

class Shape:
    def __init__(self, distance, box):
        self.distance, self.box = distance, box

    def moved(self, dx, dy):
        distance = self.distance
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: distance(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))


def rect(x, y, w, h, radius=0.0):
    cx, cy, hw, hh = x + w / 2, y + h / 2, w / 2, h / 2
    radius = min(radius, hw, hh)

    def distance(px, py):
        qx, qy = abs(px - cx) - hw + radius, abs(py - cy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return Shape(distance, (x, y, x + w, y + h))


def rotated_rect(cx, cy, w, h, angle, radius=0.0):
    c, s = math.cos(angle), math.sin(angle)
    upright = rect(-w / 2, -h / 2, w, h, radius).distance
    reach = math.hypot(w, h) / 2
    return Shape(lambda px, py: upright((px - cx) * c + (py - cy) * s, -(px - cx) * s + (py - cy) * c),
                 (cx - reach, cy - reach, cx + reach, cy + reach))


def circle(cx, cy, r):
    return Shape(lambda px, py: math.hypot(px - cx, py - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    scale = min(rx, ry)
    return Shape(lambda px, py: (math.hypot((px - cx) / rx, (py - cy) / ry) - 1.0) * scale,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def ring(cx, cy, r, width):
    return Shape(lambda px, py: abs(math.hypot(px - cx, py - cy) - r) - width / 2,
                 (cx - r - width, cy - r - width, cx + r + width, cy + r + width))


def segment(a, b, width):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length_sq = dx * dx + dy * dy or 1e-9
    half = width / 2

    def distance(px, py):
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length_sq))
        return math.hypot(px - ax - t * dx, py - ay - t * dy) - half

    return Shape(distance, (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half))


def convex_polygon(points):
    """Points in clockwise order on screen (y down)."""
    edges = []
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        length = math.hypot(bx - ax, by - ay)
        edges.append((ax, ay, (by - ay) / length, -(bx - ax) / length))

    def distance(px, py):
        return max((px - ax) * nx + (py - ay) * ny for ax, ay, nx, ny in edges)

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(distance, (min(xs), min(ys), max(xs), max(ys)))


def smooth_curve(points, steps=12):
    """A Catmull-Rom curve through the points, as a list of points."""
    padded = [points[0]] + points + [points[-1]]
    curve = []
    for i in range(1, len(padded) - 2):
        p0, p1, p2, p3 = padded[i - 1], padded[i], padded[i + 1], padded[i + 2]
        for step in range(steps):
            t = step / steps
            curve.append(tuple(0.5 * (2 * p1[k] + (p2[k] - p0[k]) * t
                                      + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t * t
                                      + (3 * p1[k] - p0[k] - 3 * p2[k] + p3[k]) * t * t * t) for k in (0, 1)))
    curve.append(points[-1])
    return curve


# Paints: a colour, or a function of the pixel's centre giving one.

def hex_colour(value):
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


def lerp(a, b, t):
    t = max(0.0, min(1.0, t))
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def vertical(top_colour, bottom_colour, top, bottom):
    return lambda x, y: lerp(top_colour, bottom_colour, (y - top) / (bottom - top))


def radial(cx, cy, radius, inner, outer):
    return lambda x, y: lerp(inner, outer, math.hypot(x - cx, y - cy) / radius)


def linear(a, b, colour_a, colour_b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length_sq = dx * dx + dy * dy
    return lambda x, y: lerp(colour_a, colour_b, ((x - ax) * dx + (y - ay) * dy) / length_sq)


class Canvas:
    def __init__(self, paint):
        self.pixels = [paint(x + 0.5, y + 0.5) for y in range(HEIGHT) for x in range(WIDTH)]

    def fill(self, shape, paint, opacity=1.0, softness=1.0):
        """Covers the shape; a softness above 1 blurs its edge over that many pixels."""
        x0, y0, x1, y1 = shape.box
        reach = softness + 1
        x0, y0 = max(0, int(x0 - reach)), max(0, int(y0 - reach))
        x1, y1 = min(WIDTH, int(x1 + reach) + 1), min(HEIGHT, int(y1 + reach) + 1)
        distance, pixels = shape.distance, self.pixels
        solid = None if callable(paint) else paint
        for y in range(y0, y1):
            py = y + 0.5
            row = y * WIDTH
            for x in range(x0, x1):
                cover = 0.5 - distance(x + 0.5, py) / softness
                if cover <= 0.0:
                    continue
                cover = opacity if cover >= 1.0 else cover * opacity
                colour = solid or paint(x + 0.5, py)
                old = pixels[row + x]
                pixels[row + x] = (old[0] + (colour[0] - old[0]) * cover,
                                   old[1] + (colour[1] - old[1]) * cover,
                                   old[2] + (colour[2] - old[2]) * cover)

    def stroke(self, points, width, paint, opacity=1.0):
        """A line through the points, one capsule per piece (each with its own small box)."""
        for a, b in zip(points, points[1:]):
            self.fill(segment(a, b, width), paint, opacity)

    def shadow(self, shape, offset=(0, 18), blur=36.0, opacity=0.55):
        self.fill(shape.moved(*offset), (0, 0, 0), opacity, blur)

    def glow(self, shape, colour, blur, opacity):
        self.fill(shape, colour, opacity, blur)

    def rgb_bytes(self):
        return bytes(max(0, min(255, int(c + 0.5))) for pixel in self.pixels for c in pixel)

    def rows(self):
        data = self.rgb_bytes()
        return [data[y * WIDTH * 3:(y + 1) * WIDTH * 3] for y in range(HEIGHT)]


# --------------------------------------------------------------------------------------------
# Shared pieces

INK = hex_colour(0x0E0F12)
CHROME_LIGHT, CHROME_DARK = hex_colour(0xE4E7EC), hex_colour(0x7C828C)
WHITE = hex_colour(0xF2F0EA)


def studio_backdrop(floor_y):
    """Dark navy wall with a soft light behind the unit, and a table top from floor_y down."""
    wall_top, wall_bottom = hex_colour(0x1C2740), hex_colour(0x0C1220)
    light = hex_colour(0x2E3C5C)
    table_far, table_near = hex_colour(0x231B2E), hex_colour(0x0B0A12)

    def paint(x, y):
        if y >= floor_y:
            return lerp(table_far, table_near, (y - floor_y) / (HEIGHT - floor_y))
        base = lerp(wall_top, wall_bottom, y / floor_y)
        spot = max(0.0, 1.0 - math.hypot((x - WIDTH / 2) / 620, (y - floor_y * 0.55) / 380))
        return lerp(base, light, spot * spot)

    canvas = Canvas(paint)
    canvas.fill(rect(0, floor_y - 1, WIDTH, 3), hex_colour(0x3A3350), 0.8)
    return canvas


def chrome_knob(canvas, cx, cy, r, angle, cap=INK, pointer=WHITE):
    """A knob with a chrome skirt and a dark cap; angle 0 points straight up."""
    canvas.shadow(circle(cx, cy, r * 1.18), (0, r * 0.25), r * 0.35, 0.6)
    canvas.fill(circle(cx, cy, r * 1.18), linear((cx - r, cy - r), (cx + r, cy + r), CHROME_LIGHT, CHROME_DARK))
    canvas.fill(circle(cx, cy, r * 0.86), radial(cx - r * 0.3, cy - r * 0.35, r * 1.4, lerp(cap, WHITE, 0.22), cap))
    tip = (cx + math.sin(angle) * r * 0.74, cy - math.cos(angle) * r * 0.74)
    canvas.fill(segment((cx + math.sin(angle) * r * 0.2, cy - math.cos(angle) * r * 0.2), tip, r * 0.16), pointer)


def pointer_knob(canvas, cx, cy, r, angle, body, pointer):
    """A chicken-head knob: a round base with a pointed bar across it."""
    canvas.shadow(circle(cx, cy, r), (0, r * 0.25), r * 0.35, 0.6)
    canvas.fill(circle(cx, cy, r), radial(cx - r * 0.3, cy - r * 0.3, r * 1.5, lerp(body, WHITE, 0.25), body))
    reach = r * 1.25
    tip = (cx + math.sin(angle) * reach, cy - math.cos(angle) * reach)
    tail = (cx - math.sin(angle) * r * 0.7, cy + math.cos(angle) * r * 0.7)
    canvas.fill(segment(tail, tip, r * 0.62), lerp(body, INK, 0.35))
    canvas.fill(segment((cx, cy), tip, r * 0.14), pointer)


def lamp(canvas, cx, cy, r, colour):
    canvas.glow(circle(cx, cy, r), colour, r * 3.0, 0.45)
    canvas.fill(circle(cx, cy, r * 1.25), CHROME_DARK)
    canvas.fill(circle(cx, cy, r), radial(cx - r * 0.3, cy - r * 0.3, r * 1.3, lerp(colour, WHITE, 0.6), colour))


def screw(canvas, cx, cy, r):
    canvas.fill(circle(cx, cy, r), linear((cx - r, cy - r), (cx + r, cy + r), CHROME_LIGHT, CHROME_DARK))
    canvas.fill(segment((cx - r * 0.6, cy), (cx + r * 0.6, cy), r * 0.28), hex_colour(0x3A3D44))


# --------------------------------------------------------------------------------------------
# The magnetic-drum echo: a lacquered cabinet with a cream front plate; the round window on the
# left shows the metal drum and the heads spaced around its rim.

def draw_drum_echo():
    canvas = studio_backdrop(640)
    lacquer_light, lacquer_dark = hex_colour(0x9C3A2E), hex_colour(0x5A1C18)
    cream, cream_shade = hex_colour(0xEBDDBF), hex_colour(0xC9B894)

    body = rect(170, 190, 924, 450, 26)
    canvas.shadow(body, (0, 26), 48, 0.7)

    # Carrying handle on the lid, then the lid's top face and the cabinet.
    canvas.stroke([(530, 168), (548, 118), (716, 118), (734, 168)], 26, CHROME_DARK)
    canvas.stroke([(530, 166), (548, 114), (716, 114), (734, 166)], 16, CHROME_LIGHT)
    canvas.fill(convex_polygon([(214, 150), (1050, 150), (1094, 206), (170, 206)]),
                vertical(hex_colour(0xB9574A), lacquer_light, 150, 206))
    canvas.fill(body, vertical(lacquer_light, lacquer_dark, 190, 640))
    canvas.fill(rect(170, 190, 924, 10, 4), hex_colour(0xC86A5A), 0.7)

    # Feet.
    for x in (230, 994):
        canvas.fill(rect(x, 632, 40, 18, 6), INK)

    # Front plate.
    plate = rect(214, 236, 836, 360, 20)
    canvas.fill(plate.moved(0, 6), hex_colour(0x3A1410), 0.6)
    canvas.fill(plate, vertical(cream, cream_shade, 236, 596))

    # The drum window: a dark well, the drum with its grooves and hub, the heads on the rim.
    cx, cy = 414, 416
    canvas.fill(circle(cx, cy, 158), CHROME_DARK)
    canvas.fill(circle(cx, cy, 150), radial(cx, cy, 150, hex_colour(0x24252B), hex_colour(0x0C0C10)))
    canvas.fill(circle(cx, cy, 112), radial(cx - 40, cy - 46, 190, hex_colour(0xF4F6FA), hex_colour(0x6E7580)))
    for groove in (92, 72, 52):
        canvas.fill(ring(cx, cy, groove, 3.0), hex_colour(0x5C626C), 0.55)
    canvas.fill(segment((cx - 80, cy - 62), (cx - 22, cy - 96), 10), WHITE, 0.55)   # a glint on the metal
    canvas.fill(circle(cx, cy, 26), hex_colour(0x2A2D33))
    canvas.fill(circle(cx, cy, 9), CHROME_LIGHT)

    for index, degrees in enumerate((-150, -115, -80, -45, -10, 25)):
        angle = math.radians(degrees)
        hx, hy = cx + math.cos(angle) * 131, cy + math.sin(angle) * 131
        head_colour = hex_colour(0xB8432F) if index == 0 else hex_colour(0x3B3F47)   # the erase head in red
        canvas.fill(rotated_rect(hx, hy, 34, 24, angle, 5), head_colour)
        gap = (hx - math.cos(angle) * 14, hy - math.sin(angle) * 14)
        canvas.fill(circle(gap[0], gap[1], 4), hex_colour(0xD8A055))    # the head's gap, facing the drum

    # A felt pad pressing on the rim at the bottom.
    canvas.fill(rotated_rect(cx + 10, cy + 131, 54, 20, 0.0, 6), hex_colour(0x4A3B2C))

    # Controls: a row of pointer knobs, a row of head keys, toggles and the pilot lamp.
    for i, angle in enumerate((-1.9, -0.6, 0.7, 1.5)):
        pointer_knob(canvas, 676 + i * 104, 338, 34, angle, hex_colour(0x1C1C20), WHITE)
    for i in range(4):
        key = rect(630 + i * 74, 470, 58, 74, 8)
        canvas.shadow(key, (0, 6), 10, 0.45)
        canvas.fill(key, vertical(WHITE, hex_colour(0xBDB7A8), 470, 544) if i % 2 == 0 else
                    vertical(hex_colour(0x3A3B40), INK, 470, 544))
    for x in (936, 990):
        canvas.fill(circle(x, 500, 15), CHROME_DARK)
        canvas.fill(segment((x, 500), (x, 466), 10), CHROME_LIGHT)
    lamp(canvas, 964, 560, 12, hex_colour(0xFF5A36))
    return canvas


# --------------------------------------------------------------------------------------------
# The tape echo from above: a tinted cover over the deck, the tape running in a straight line
# past the heads to the capstan and its pinch roller, and the spare tape lying in a loose loop;
# the control strip with its knobs, head selector and level meter in front.

def draw_tape_echo():
    canvas = studio_backdrop(700)
    deck_colour = hex_colour(0x3F5A54)
    tape = hex_colour(0x7A4524)

    cabinet = rect(130, 120, 1004, 560, 28)
    canvas.shadow(cabinet, (0, 24), 46, 0.7)
    canvas.fill(cabinet, vertical(hex_colour(0x6E8F86), hex_colour(0x2E4540), 120, 680))
    canvas.fill(rect(168, 150, 928, 350, 18), vertical(deck_colour, hex_colour(0x2C403C), 150, 500))

    # The spare tape: a loose loop in the tray, from the capstan round to the guide on the left.
    run_y = 262
    loop = smooth_curve([(960, run_y), (992, 300), (1000, 372), (962, 440), (820, 466), (600, 472),
                         (380, 462), (276, 424), (262, 356), (300, 300)])
    canvas.stroke(loop, 14, tape)

    for i, x in enumerate((420, 520, 620, 710, 800)):                   # erase, record, three playback
        head = rect(x - 32, run_y - 6, 64, 80, 10)
        canvas.shadow(head, (0, 8), 12, 0.5)
        canvas.fill(head, linear((x - 32, 0), (x + 32, 0), CHROME_LIGHT, CHROME_DARK))
        canvas.fill(rect(x - 22, run_y + 18, 44, 46, 6),
                    hex_colour(0x9E3A2A) if i == 0 else hex_colour(0x23262C))

    # The straight run across the heads' faces, from the guide on the left to the capstan.
    canvas.stroke(smooth_curve([(300, 300), (316, run_y + 8), (350, run_y)], 6), 14, tape)
    canvas.fill(segment((350, run_y), (960, run_y), 14), tape)
    for x, y, r in ((300, 300, 22), (880, run_y + 24, 16)):          # tape guides
        canvas.fill(circle(x, y, r), linear((x - r, y - r), (x + r, y + r), CHROME_LIGHT, CHROME_DARK))
    canvas.fill(circle(950, run_y - 40, 38), radial(938, run_y - 54, 60, hex_colour(0x4A4D55), INK))  # pinch roller
    canvas.fill(circle(950, run_y - 40, 10), CHROME_DARK)
    canvas.fill(circle(950, run_y + 22, 12), CHROME_LIGHT)                                          # capstan

    # The tinted cover over the deck, with a glint across it.
    canvas.fill(rect(168, 150, 928, 350, 18), hex_colour(0x9FC7D8), 0.10)
    canvas.fill(convex_polygon([(250, 150), (330, 150), (200, 500), (168, 500), (168, 380)]), WHITE, 0.07)
    canvas.fill(convex_polygon([(360, 150), (392, 150), (262, 500), (230, 500)]), WHITE, 0.05)

    # Control strip.
    strip = rect(168, 530, 928, 122, 16)
    canvas.fill(strip, vertical(hex_colour(0x24262C), hex_colour(0x121317), 530, 652))
    for i, angle in enumerate((-2.0, -0.9, 0.4, -0.3, 1.2, 0.8)):
        chrome_knob(canvas, 240 + i * 100, 591, 32, angle)
    canvas.fill(circle(880, 591, 56), hex_colour(0x2C2E35))
    for step in range(8):
        angle = math.radians(-135 + step * 270 / 7)
        canvas.fill(circle(880 + math.sin(angle) * 50, 591 - math.cos(angle) * 50, 4.5), WHITE)
    chrome_knob(canvas, 880, 591, 36, math.radians(-135 + 3 * 270 / 7))

    meter = rect(966, 548, 112, 86, 10)
    canvas.fill(meter, CHROME_DARK)
    canvas.fill(rect(974, 556, 96, 70, 6), vertical(hex_colour(0xF3E6BF), hex_colour(0xD9C48E), 556, 626))
    for step in range(7):
        angle = math.radians(-50 + step * 100 / 6)
        canvas.fill(segment((1022 + math.sin(angle) * 40, 622 - math.cos(angle) * 40),
                            (1022 + math.sin(angle) * 50, 622 - math.cos(angle) * 50), 3),
                    hex_colour(0xC0302A) if step >= 5 else INK)
    canvas.fill(segment((1022, 622), (1022 + math.sin(0.35) * 52, 622 - math.cos(0.35) * 52), 3), INK)
    lamp(canvas, 1070, 178, 9, hex_colour(0xFF5A36))
    return canvas


# --------------------------------------------------------------------------------------------
# The rack-mount digital delay: a two-unit front panel with rack ears, a red LED time display,
# a level meter, knobs and push switches, between a vented blank panel and a plain one.

def seven_segment_digit(canvas, left, top, width, height, digit, colour):
    segments_of = {
        "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc",
        "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg",
    }
    thickness = width * 0.2
    mid = top + height / 2
    ends = {
        "a": ((left, top), (left + width, top)),
        "b": ((left + width, top), (left + width, mid)),
        "c": ((left + width, mid), (left + width, top + height)),
        "d": ((left, top + height), (left + width, top + height)),
        "e": ((left, mid), (left, top + height)),
        "f": ((left, top), (left, mid)),
        "g": ((left, mid), (left + width, mid)),
    }
    lit = segments_of[digit]
    for name, (a, b) in ends.items():
        # A gap at each end keeps the segments apart, as on a real display.
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        inset = thickness * 0.75 / length
        a2 = (a[0] + dx * inset, a[1] + dy * inset)
        b2 = (b[0] - dx * inset, b[1] - dy * inset)
        shape = segment(a2, b2, thickness)
        if name in lit:
            canvas.glow(shape, colour, thickness * 1.6, 0.35)
            canvas.fill(shape, lerp(colour, WHITE, 0.25))
        else:
            canvas.fill(shape, colour, 0.08)


def blank_panel(canvas, top, height, vented):
    panel = rect(70, top, 1124, height, 6)
    canvas.shadow(panel, (0, 10), 18, 0.6)
    canvas.fill(panel, vertical(hex_colour(0x34373E), hex_colour(0x25272D), top, top + height))
    canvas.fill(rect(70, top, 1124, 3), hex_colour(0x4A4E57))
    for x in (104, 1160):
        canvas.fill(segment((x, top + height / 2 - 8), (x, top + height / 2 + 8), 20), hex_colour(0x0D0E11))
        screw(canvas, x, top + height / 2, 11)
    if vented:
        for i in range(14):
            x = 250 + i * 56
            canvas.fill(segment((x, top + 24), (x, top + height - 24), 16), hex_colour(0x0F1013))


def draw_rack_delay():
    def paint(x, y):
        return lerp(hex_colour(0x141A28), hex_colour(0x07090F), y / HEIGHT)

    canvas = Canvas(paint)

    # The rack's two rails with their rows of square holes.
    for left in (54, 1150):
        canvas.fill(rect(left, 0, 60, HEIGHT), hex_colour(0x2B2F37))
        canvas.fill(rect(left + 52, 0, 8, HEIGHT), hex_colour(0x1C1F25))
        for y in range(18, HEIGHT, 44):
            canvas.fill(rect(left + 20, y, 18, 18, 2), hex_colour(0x090A0D))

    blank_panel(canvas, 96, 112, True)
    blank_panel(canvas, 626, 112, False)

    # The delay itself.
    front = rect(70, 262, 1124, 312, 8)
    canvas.shadow(front, (0, 14), 26, 0.7)
    canvas.fill(front, vertical(hex_colour(0x1D1F25), hex_colour(0x101116), 262, 574))
    canvas.fill(rect(70, 262, 1124, 4), hex_colour(0x3C4049))
    canvas.fill(rect(186, 288, 892, 3), hex_colour(0xEF3EFF), 0.55)      # a thin accent line under the lid
    for x in (104, 1160):
        for y in (318, 518):
            canvas.fill(segment((x, y - 10), (x, y + 10), 22), hex_colour(0x0B0C0F))
            screw(canvas, x, y, 12)

    # LED time display.
    window = rect(206, 330, 330, 150, 12)
    canvas.fill(window, hex_colour(0x3A3D44))
    canvas.fill(rect(214, 338, 314, 134, 8), hex_colour(0x180506))
    red = hex_colour(0xFF3A2E)
    for i, digit in enumerate("350"):
        seven_segment_digit(canvas, 250 + i * 92, 362, 52, 86, digit, red)
    canvas.glow(circle(508, 452, 6), red, 9, 0.35)
    canvas.fill(circle(508, 452, 6), red)

    # Input level meter: a column of LEDs, the lower ones lit.
    colours = [0x39D353] * 5 + [0xF2C230] * 2 + [0xFF3A2E]
    for i, colour in enumerate(colours):
        led = rect(570, 460 - i * 16, 34, 11, 2)
        if i < 6:
            canvas.glow(led, hex_colour(colour), 6, 0.3)
            canvas.fill(led, hex_colour(colour))
        else:
            canvas.fill(led, hex_colour(colour), 0.18)

    # Knobs with a scale of dots around each.
    for i, angle in enumerate((-1.2, 0.5, -0.2, 1.6, 0.9)):
        cx, cy = 672 + i * 100, 378
        for step in range(11):
            a = math.radians(-135 + step * 27)
            canvas.fill(circle(cx + math.sin(a) * 44, cy - math.cos(a) * 44, 2.4), hex_colour(0xB9BCC6))
        chrome_knob(canvas, cx, cy, 30, angle, hex_colour(0x1A1B20))

    # Push switches, two with their LEDs lit, and the power switch.
    for i in range(6):
        x = 646 + i * 76
        button = rect(x, 482, 52, 40, 5)
        canvas.shadow(button, (0, 4), 6, 0.5)
        canvas.fill(button, vertical(hex_colour(0x4A4E58), hex_colour(0x30333A), 482, 522))
        lit = i in (1, 4)
        led_colour = hex_colour(0x39D353) if i == 1 else hex_colour(0xFF3A2E)
        if lit:
            canvas.glow(circle(x + 26, 466, 5), led_colour, 8, 0.4)
        canvas.fill(circle(x + 26, 466, 5), led_colour, 1.0 if lit else 0.2)
    canvas.fill(rect(1102, 452, 40, 72, 6), hex_colour(0x0B0C0F))
    canvas.fill(rect(1108, 458, 28, 36, 4), hex_colour(0xC8342C))
    canvas.fill(rect(1108, 494, 28, 24, 4), hex_colour(0x7A1E1A))
    return canvas


if __name__ == "__main__":
    write_jpeg(os.path.join(HERE, "DrumEcho.jpg"), WIDTH, HEIGHT, draw_drum_echo().rgb_bytes(), quality=85)
    write_jpeg(os.path.join(HERE, "TapeEcho.jpg"), WIDTH, HEIGHT, draw_tape_echo().rgb_bytes(), quality=85)
    write_png(os.path.join(HERE, "RackDelay.png"), WIDTH, HEIGHT, draw_rack_delay().rows())
