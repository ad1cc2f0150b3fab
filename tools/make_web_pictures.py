#!/usr/bin/env python3
"""Draws the 13 pictures of the web control pages' runtime into resources/web/.

Each picture is a small RGBA PNG drawn from simple shapes; rerun after a
change and commit the pictures it writes.
"""
import math
import os
import struct
import sys
import zlib


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def disc(size, inner, outer, rim):
    c = (size - 1) / 2.0

    def pixel(x, y):
        d = math.hypot(x - c, y - c) / c
        if d > 1.0:
            return (0, 0, 0, 0)
        if d > 0.9:
            return rim + (255,)
        t = d / 0.9
        return tuple(int(inner[i] * (1 - t) + outer[i] * t) for i in range(3)) + (255,)
    return pixel


def knob(size):
    base = disc(size, (120, 120, 128), (40, 40, 46), (180, 180, 190))
    c = (size - 1) / 2.0

    def pixel(x, y):
        if abs(x - c) < size * 0.05 and y < c and y > size * 0.08:
            return (240, 240, 240, 255)
        return base(x, y)
    return pixel


def thumb(width, height, vertical):
    def pixel(x, y):
        edge = x in (0, width - 1) or y in (0, height - 1)
        groove = (y == height // 2) if vertical else (x == width // 2)
        if edge:
            return (30, 30, 30, 255)
        if groove:
            return (250, 250, 250, 255)
        shade = 200 - (y * 80 // height if vertical else x * 80 // width)
        return (shade, shade, shade + 10, 255)
    return pixel


def arrow(size, up):
    def pixel(x, y):
        yy = y if up else size - 1 - y
        half = yy * 0.5
        if yy > size * 0.15 and yy < size * 0.85 and abs(x - (size - 1) / 2.0) <= half - size * 0.05:
            return (230, 230, 230, 255)
        return (60, 60, 70, 255)
    return pixel


def marks(size, count):
    def pixel(x, y):
        bar = size // (2 * count + 1)
        for i in range(count):
            if bar * (2 * i + 1) <= x < bar * (2 * i + 2) and size * 0.2 < y < size * 0.8:
                return (240, 240, 240, 255)
        return (60, 60, 70, 255)
    return pixel


def mask(width, height, vertical):
    def pixel(x, y):
        tick = (y % 4 == 0) if vertical else (x % 4 == 0)
        return (0, 0, 0, 255) if tick else (0, 0, 0, 200)
    return pixel


def toggle(width, height, on):
    lamp = (40, 200, 60) if on else (70, 70, 70)

    def pixel(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return (20, 20, 20, 255)
        if width * 0.35 < x < width * 0.65 and height * 0.1 < y < height * 0.3:
            return lamp + (255,)
        return (90, 90, 96, 255)
    return pixel


def placeholder(width, height):
    def pixel(x, y):
        if x in (0, width - 1) or y in (0, height - 1) or abs(x * height - y * width) < width or abs(x * height - (height - 1 - y) * width) < width:
            return (150, 150, 150, 255)
        return (50, 50, 55, 255)
    return pixel


PICTURES = {
    "Dial10X.png": (32, 32, marks(32, 3)),
    "Dial1X.png": (32, 32, marks(32, 1)),
    "Dial5X.png": (32, 32, marks(32, 2)),
    "DialDown.png": (32, 32, arrow(32, False)),
    "DialUp.png": (32, 32, arrow(32, True)),
    "HMeterMask.png": (64, 16, mask(64, 16, False)),
    "HorizontalThumb.png": (16, 32, thumb(16, 32, False)),
    "Image.png": (48, 48, placeholder(48, 48)),
    "RotateThumb.png": (64, 64, knob(64)),
    "ToggleButtonOff.png": (64, 32, toggle(64, 32, False)),
    "ToggleButtonOn.png": (64, 32, toggle(64, 32, True)),
    "VerticalThumb.png": (32, 16, thumb(32, 16, True)),
    "VMeterMask.png": (16, 64, mask(16, 64, True)),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "web")
    for name, (width, height, pixel) in PICTURES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(png(width, height, pixel))


if __name__ == "__main__":
    main()
