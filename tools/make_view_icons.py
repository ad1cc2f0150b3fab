#!/usr/bin/env python3
"""Draws the small neutral pictures of the views (device-tile state icons,
the canvas tiles, the stop cursor and the other shared view images) into
resources/, as RGBA PNG files. Standard library only.

    python3 tools/make_view_icons.py [resources folder]
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_wiring_icons import seg_dist, write_pictures  # noqa: E402

SAMPLES = 4  # per axis, for smooth edges

INK = (64, 64, 64, 255)
GREY = (150, 150, 150, 255)
LIGHT = (225, 225, 225, 255)
WHITE = (255, 255, 255, 255)
AMBER = (230, 160, 20, 255)
RED = (200, 40, 40, 255)
GREEN = (40, 150, 60, 255)


class Canvas:
    """Shapes painted in order, each with its colour; the last shape that
    covers a sample gives the sample its colour."""

    def __init__(self, width, height=None, background=(0, 0, 0, 0)):
        self.width = width
        self.height = width if height is None else height
        self.background = background
        self.shapes = []  # (predicate (x, y) -> bool, colour)

    def add(self, predicate, colour):
        self.shapes.append((predicate, colour))

    def line(self, ax, ay, bx, by, width, colour=INK):
        self.add(lambda x, y: seg_dist(x, y, ax, ay, bx, by) <= width / 2, colour)

    def polyline(self, points, width, colour=INK, closed=False):
        pts = list(points) + ([points[0]] if closed else [])
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], width, colour)

    def ring(self, cx, cy, r, width, colour=INK):
        self.add(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2, colour)

    def disc(self, cx, cy, r, colour=INK):
        self.add(lambda x, y: math.hypot(x - cx, y - cy) <= r, colour)

    def box(self, x0, y0, x1, y1, colour=INK):
        self.add(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour)

    def polygon(self, points, colour=INK):
        def inside(x, y):
            hit = False
            n = len(points)
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    hit = not hit
            return hit
        self.add(inside, colour)

    def sample(self, x, y):
        colour = self.background
        for predicate, c in self.shapes:
            if predicate(x, y):
                colour = c
        return colour

    def png(self):
        rows = []
        for py in range(self.height):
            row = bytearray([0])
            for px in range(self.width):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        r, g, b, a = self.sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                n = SAMPLES * SAMPLES
                alpha = acc[3] / n
                if acc[3] > 0:
                    rgb = [round(acc[i] / acc[3]) for i in range(3)]
                else:
                    rgb = [0, 0, 0]
                row += bytes(rgb) + bytes([round(alpha)])
            rows.append(bytes(row))
        raw = b"".join(rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


# --- small state icons of the device tiles (16 x 16) --------------------------------------


def please_wait():
    c = Canvas(16)
    # An hourglass.
    c.polygon([(3, 2), (13, 2), (8, 8), (13, 14), (3, 14), (8, 8)], GREY)
    c.polyline([(3, 2), (13, 2), (8, 8), (13, 14), (3, 14), (8, 8)], 1.4, INK, closed=True)
    c.polygon([(5.5, 13), (10.5, 13), (8, 10)], AMBER)
    return c


def mute_icon():
    c = Canvas(16)
    # A loudspeaker with a cross.
    c.polygon([(1, 6), (4, 6), (8, 2), (8, 14), (4, 10), (1, 10)], INK)
    c.line(10, 5, 15, 11, 1.6, RED)
    c.line(15, 5, 10, 11, 1.6, RED)
    return c


def warning_triangle(size, stroke):
    c = Canvas(size)
    s = size
    c.polygon([(s / 2, 1), (s - 1, s - 1.5), (1, s - 1.5)], AMBER)
    c.polyline([(s / 2, 1), (s - 1, s - 1.5), (1, s - 1.5)], stroke, INK, closed=True)
    c.line(s / 2, s * 0.35, s / 2, s * 0.65, stroke * 1.2, INK)
    c.disc(s / 2, s * 0.8, stroke * 0.7, INK)
    return c


def warning_icon():
    return warning_triangle(16, 1.2)


def error_icon():
    c = Canvas(16)
    # A red disc with a white cross.
    c.disc(8, 8, 7, RED)
    c.line(5, 5, 11, 11, 1.8, WHITE)
    c.line(11, 5, 5, 11, 1.8, WHITE)
    return c


def clock(mark):
    c = Canvas(16)
    c.disc(8, 8, 7, LIGHT)
    c.ring(8, 8, 6.5, 1.3, INK)
    c.line(8, 8, 8, 4, 1.3, INK)
    c.line(8, 8, 11, 9, 1.3, INK)
    c.disc(12.5, 12.5, 3.3, mark)
    return c


def clock_ok_icon():
    return clock(GREEN)


def clock_warning_icon():
    return clock(AMBER)


def padlock(open_shackle):
    c = Canvas(16)

    def arc(cy):
        # The top of the shackle, from its left leg over to its right leg.
        return [(8 - 3 * math.cos(math.radians(180 * i / 12)), cy - 3 * math.sin(math.radians(180 * i / 12)))
                for i in range(13)]

    if open_shackle:
        # Raised: the right leg stays in the body, the left one hangs free.
        c.polyline([(5, 4.5)] + arc(3) + [(11, 8)], 1.6, INK)
    else:
        c.polyline([(5, 8)] + arc(4.5) + [(11, 8)], 1.6, INK)
    c.box(3, 8, 13, 15, GREY)
    c.disc(8, 11, 1.3, INK)
    c.line(8, 11, 8, 13.5, 1, INK)
    return c


def lock_icon():
    return padlock(False)


def unlock_icon():
    return padlock(True)


def modified_icon():
    c = Canvas(16)
    # A pencil.
    c.polygon([(3, 11), (11, 3), (13, 5), (5, 13)], AMBER)
    c.polygon([(3, 11), (5, 13), (2, 14)], INK)
    c.polyline([(3, 11), (11, 3), (13, 5), (5, 13)], 1, INK, closed=True)
    return c


def dante_icon():
    c = Canvas(16)
    nodes = [(8, 3), (3, 12), (13, 12)]
    for (ax, ay), (bx, by) in [(nodes[0], nodes[1]), (nodes[1], nodes[2]), (nodes[2], nodes[0])]:
        c.line(ax, ay, bx, by, 1.2, INK)
    for x, y in nodes:
        c.disc(x, y, 2.2, GREY)
    return c


def network_port(lit):
    c = Canvas(16)
    c.polygon([(2, 3), (14, 3), (14, 11), (10, 11), (10, 13), (6, 13), (6, 11), (2, 11)], GREEN if lit else GREY)
    c.polyline([(2, 3), (14, 3), (14, 11), (10, 11), (10, 13), (6, 13), (6, 11), (2, 11)], 1, INK, closed=True)
    for i in range(4):
        c.line(5 + i * 2, 5, 5 + i * 2, 7, 0.8, INK)
    return c


def network_port_on():
    return network_port(True)


def network_port_off():
    return network_port(False)


def ready_icon():
    c = Canvas(16)
    c.disc(8, 8, 7, GREEN)
    c.polyline([(4.5, 8), (7, 10.5), (11.5, 5)], 1.8, WHITE)
    return c


# --- larger pictures (24 x 24 and 32 x 32) ------------------------------------------------


def warning():
    return warning_triangle(24, 1.6)


def stop():
    c = Canvas(24)
    pts = [(12 + 11 * math.cos(math.radians(22.5 + 45 * i)), 12 + 11 * math.sin(math.radians(22.5 + 45 * i)))
           for i in range(8)]
    c.polygon(pts, RED)
    c.box(6, 10.5, 18, 13.5, WHITE)
    return c


def ready():
    c = Canvas(24)
    c.disc(12, 12, 11, GREEN)
    c.polyline([(6.5, 12), (10.5, 16), (17.5, 8)], 2.5, WHITE)
    return c


def device_dante():
    c = Canvas(32)
    c.box(2, 8, 30, 24, LIGHT)
    c.polyline([(2, 8), (30, 8), (30, 24), (2, 24)], 1.5, INK, closed=True)
    nodes = [(16, 11), (10, 20), (22, 20)]
    for (ax, ay), (bx, by) in [(nodes[0], nodes[1]), (nodes[1], nodes[2]), (nodes[2], nodes[0])]:
        c.line(ax, ay, bx, by, 1.2, INK)
    for x, y in nodes:
        c.disc(x, y, 2, GREY)
    return c


def tile():
    # The canvas background: a light field with a dot at every 10 pixels.
    c = Canvas(40, background=(236, 236, 236, 255))
    for y in range(0, 40, 10):
        for x in range(0, 40, 10):
            c.box(x, y, x + 1, y + 1, GREY)
    return c


def transparent_tile_black():
    c = Canvas(40, background=(0, 0, 0, 40))
    for y in range(0, 40, 10):
        for x in range(0, 40, 10):
            c.box(x, y, x + 1, y + 1, (0, 0, 0, 110))
    return c


def stop_cursor():
    # A no-entry sign centred on (10.5, 10.5): the hot spot is pixel (10, 10).
    c = Canvas(21)
    c.disc(10.5, 10.5, 9.5, WHITE)
    c.ring(10.5, 10.5, 8, 2.5, RED)
    c.line(5, 16, 16, 5, 2.5, RED)
    return c


PICTURES = {
    "PleaseWait.png": please_wait,
    "MuteIcon.png": mute_icon,
    "WarningIcon.png": warning_icon,
    "ErrorIcon.png": error_icon,
    "ClockOkIcon.png": clock_ok_icon,
    "ClockWarningIcon.png": clock_warning_icon,
    "LockIcon.png": lock_icon,
    "UnlockIcon.png": unlock_icon,
    "Tile.png": tile,
    "TransparentTileBlack.png": transparent_tile_black,
    "Warning.png": warning,
    "Stop.png": stop,
    "Ready.png": ready,
    "ModifiedIcon.png": modified_icon,
    "device_dante.png": device_dante,
    "DanteIcon.png": dante_icon,
    "NetworkPortOn.png": network_port_on,
    "NetworkPortOff.png": network_port_off,
    "ReadyIcon.png": ready_icon,
    "StopCursor.png": stop_cursor,
}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
