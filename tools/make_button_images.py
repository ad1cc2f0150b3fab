#!/usr/bin/env python3
"""Draws the small image buttons of the title bars.

    python3 tools/make_button_images.py [output folder, default: resources]

writes twelve 25 x 25 RGBA PNG files: light strokes on transparency, simple
neutral glyphs that stay legible on the title bar's grey (0xff555555) both at
their own size and scaled down to 13 x 13:

    CloseButton.png         a cross
    SaveButton.png          a disk
    PinButton.png           an upright pin
    PinnedButton.png        a pin pressed into a surface
    TileButton.png          2 x 2 tiles
    TileResumeButton.png    one window
    MuteButton.png          a speaker with a cross
    UnmuteButton.png        a speaker with sound waves
    MaximizeButton.png      a square
    MinimizeButton.png      a bar
    ResumeButton.png        two overlapping squares
    DeviceResource.png      a small bar chart

Each glyph is described by a few shapes (lines, boxes, polygons, arcs) in the
25 x 25 pixel space and rendered with 4 x 4 supersampling for smooth edges.
The output is reproducible: no time stamps, fixed deflate level. Only the
standard library is used.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 25
SUB = 4
STROKE = (0xee, 0xee, 0xee)   # light grey, the colour of every glyph
WIDTH = 2.0                    # stroke width in pixels


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def line(ax, ay, bx, by, w=WIDTH):
    return lambda x, y: seg_dist(x, y, ax, ay, bx, by) <= w / 2


def box(x0, y0, x1, y1, w=WIDTH):
    """Outline of a rectangle whose stroke is centred on the given edges."""
    edges = [line(x0, y0, x1, y0, w), line(x1, y0, x1, y1, w),
             line(x1, y1, x0, y1, w), line(x0, y1, x0, y0, w)]
    return lambda x, y: any(e(x, y) for e in edges)


def fill(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y):
                cross = ax + (y - ay) * (bx - ax) / (by - ay)
                if x < cross:
                    hit = not hit
        return hit
    return inside


def arc(cx, cy, r, a0, a1, w=WIDTH):
    """An arc of a circle between two angles (degrees, 0 to the right, clockwise on screen)."""
    def on(x, y):
        if abs(math.hypot(x - cx, y - cy) - r) > w / 2:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx))
        return a0 <= a <= a1
    return on


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def speaker():
    return polygon([(3.5, 9.5), (8.0, 9.5), (13.0, 4.5), (13.0, 20.5), (8.0, 15.5), (3.5, 15.5)])


GLYPHS = {
    "CloseButton": [line(6, 6, 19, 19, 2.5), line(19, 6, 6, 19, 2.5)],
    "SaveButton": [
        box(4.5, 4.5, 20.5, 20.5),
        fill(8, 4, 16, 10),                      # the shutter
        box(8.5, 14.5, 16.5, 20.5, 1.5),         # the label
    ],
    "PinButton": [
        fill(9, 3, 16, 6),                       # head
        fill(10, 6, 15, 13),                     # body
        fill(6, 13, 19, 15.5),                   # collar
        line(12.5, 15.5, 12.5, 22.5, 1.6),       # needle
    ],
    "PinnedButton": [
        fill(9, 7, 16, 10),                      # head, lower
        fill(10, 10, 15, 15),                    # body
        fill(6, 15, 19, 17.5),                   # collar
        line(12.5, 17.5, 12.5, 20.0, 1.6),       # needle, mostly in the surface
        line(3, 20.5, 22, 20.5, 1.5),            # the surface
    ],
    "TileButton": [
        box(4.5, 4.5, 11.0, 11.0), box(14.0, 4.5, 20.5, 11.0),
        box(4.5, 14.0, 11.0, 20.5), box(14.0, 14.0, 20.5, 20.5),
    ],
    "TileResumeButton": [box(4.5, 5.5, 20.5, 19.5), fill(4, 5, 21, 9)],
    "MuteButton": [speaker(), line(15.5, 9.5, 21.5, 15.5), line(21.5, 9.5, 15.5, 15.5)],
    "UnmuteButton": [
        speaker(),
        arc(12.5, 12.5, 4.5, -50, 50, 1.6),
        arc(12.5, 12.5, 8.5, -50, 50, 1.6),
    ],
    "MaximizeButton": [box(5.5, 5.5, 19.5, 19.5), fill(5, 5, 20, 8)],
    "MinimizeButton": [fill(5, 16.5, 20, 19.5)],
    "ResumeButton": [
        box(4.5, 9.5, 15.5, 20.5),                                  # the front square
        minus(box(9.5, 4.5, 20.5, 15.5), fill(4.5, 9.5, 15.5, 20.5)),  # the back one, behind it
    ],
    "DeviceResource": [
        fill(5, 14, 8, 20), fill(10, 9, 13, 20), fill(15, 4, 18, 20),
        line(3, 21, 22, 21, 1.5),
    ],
}


def render(shapes):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])                     # filter type: none
        for px in range(SIZE):
            hits = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    x = px + (sx + 0.5) / SUB
                    y = py + (sy + 0.5) / SUB
                    if any(s(x, y) for s in shapes):
                        hits += 1
            alpha = round(255 * hits / (SUB * SUB))
            row += bytes(STROKE) + bytes([alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)


def png(raw):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)   # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources"
    os.makedirs(out, exist_ok=True)
    for name, shapes in GLYPHS.items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(png(render(shapes)))


if __name__ == "__main__":
    main()
