#!/usr/bin/env python3
"""Draws the small neutral pictures of the network-view wiring (point kinds and
equipment symbols) into resources/, as RGBA PNG files. Standard library only.

    python3 tools/make_wiring_icons.py [resources folder]
"""
import math
import os
import struct
import sys
import zlib

INK = (64, 64, 64)
SAMPLES = 4  # per axis, for smooth edges


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.shapes = []  # predicates (x, y) -> bool, in canvas units

    def line(self, ax, ay, bx, by, width):
        self.shapes.append(lambda x, y: seg_dist(x, y, ax, ay, bx, by) <= width / 2)

    def polyline(self, points, width, closed=False):
        pts = list(points) + ([points[0]] if closed else [])
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], width)

    def ring(self, cx, cy, r, width):
        self.shapes.append(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2)

    def disc(self, cx, cy, r):
        self.shapes.append(lambda x, y: math.hypot(x - cx, y - cy) <= r)

    def arc(self, cx, cy, r, start_deg, end_deg, width):
        steps = 24
        pts = []
        for i in range(steps + 1):
            a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
            pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
        self.polyline(pts, width)

    def box(self, x0, y0, x1, y1):
        self.shapes.append(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1)

    def polygon(self, points):
        def inside(x, y):
            hit = False
            n = len(points)
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    hit = not hit
            return hit
        self.shapes.append(inside)

    def png(self):
        rows = []
        n = self.size
        for py in range(n):
            row = bytearray([0])
            for px in range(n):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = px + (sx + 0.5) / SAMPLES
                        y = py + (sy + 0.5) / SAMPLES
                        if any(shape(x, y) for shape in self.shapes):
                            hits += 1
                alpha = round(255 * hits / (SAMPLES * SAMPLES))
                row += bytes(INK) + bytes([alpha])
            rows.append(bytes(row))
        raw = b"".join(rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def network_interface():
    c = Canvas(32)
    # A network jack: the socket with its latch notch and eight contacts.
    c.polyline([(5, 6), (27, 6), (27, 22), (20, 22), (20, 26), (12, 26), (12, 22), (5, 22)], 2, closed=True)
    for i in range(8):
        x = 9 + i * 2
        c.line(x, 9, x, 13, 1)
    return c


def rs232():
    c = Canvas(32)
    # A nine-pin sub-miniature D socket.
    c.polyline([(3, 9), (29, 9), (25, 23), (7, 23)], 2, closed=True)
    for i in range(5):
        c.disc(8 + i * 4, 13.5, 1.3)
    for i in range(4):
        c.disc(10 + i * 4, 18.5, 1.3)
    return c


def rs485():
    c = Canvas(32)
    # A three-way screw terminal block.
    c.polyline([(3, 9), (29, 9), (29, 23), (3, 23)], 2, closed=True)
    for i in range(3):
        cx = 9 + i * 7
        c.ring(cx, 16, 2.8, 1.4)
        c.line(cx - 2, 18, cx + 2, 14, 1.2)
    return c


def pot():
    c = Canvas(32)
    # A control knob with its pointer and scale marks.
    c.ring(16, 17, 8, 2)
    c.line(16, 17, 21, 12, 2)
    for deg in (225, 180, 135, 90, 45, 0, -45):
        a = math.radians(deg)
        c.line(16 + 11 * math.cos(a), 17 - 11 * math.sin(a), 16 + 13.5 * math.cos(a), 17 - 13.5 * math.sin(a), 1.5)
    return c


def usb():
    c = Canvas(32)
    # The three-pronged bus symbol.
    c.line(16, 6, 16, 25, 2)
    c.polygon([(16, 2), (12.5, 7.5), (19.5, 7.5)])
    c.disc(16, 26.5, 2.8)
    c.polyline([(16, 19), (9, 14), (9, 11)], 1.8)
    c.disc(9, 10, 2)
    c.polyline([(16, 16), (23, 11), (23, 9)], 1.8)
    c.box(21, 6, 25, 10)
    return c


def speaker_symbol():
    c = Canvas(64)
    c.polyline([(10, 24), (20, 24), (34, 12), (34, 52), (20, 40), (10, 40)], 3, closed=True)
    c.arc(34, 32, 10, -50, 50, 3)
    c.arc(34, 32, 18, -50, 50, 3)
    c.arc(34, 32, 26, -45, 45, 3)
    return c


def amplifier_symbol():
    c = Canvas(64)
    c.polyline([(14, 10), (52, 32), (14, 54)], 3, closed=True)
    c.line(4, 32, 14, 32, 3)
    c.line(52, 32, 60, 32, 3)
    return c


def audio_symbol():
    c = Canvas(64)
    c.polyline([(6 + i, 32 - 16 * math.sin(i / 52 * 4 * math.pi)) for i in range(0, 53)], 3)
    return c


def mic_symbol():
    c = Canvas(64)
    c.polyline([(24, 8), (40, 8), (40, 36), (24, 36)], 3, closed=True)
    c.arc(32, 30, 14, 180, 360, 3)
    c.line(32, 44, 32, 54, 3)
    c.line(22, 56, 42, 56, 3)
    return c


def logic_symbol():
    c = Canvas(64)
    c.polyline([(6, 44), (16, 44), (16, 20), (30, 20), (30, 44), (44, 44), (44, 20), (58, 20)], 3)
    return c


def dante_symbol():
    c = Canvas(64)
    # Audio over the network: three linked nodes.
    nodes = [(32, 12), (12, 48), (52, 48)]
    for (ax, ay), (bx, by) in [(nodes[0], nodes[1]), (nodes[1], nodes[2]), (nodes[2], nodes[0])]:
        c.line(ax, ay, bx, by, 3)
    for x, y in nodes:
        c.disc(x, y, 7)
    return c


def network_symbol():
    c = Canvas(64)
    # A switch with a row of ports.
    c.polyline([(4, 18), (60, 18), (60, 46), (4, 46)], 3, closed=True)
    for i in range(6):
        x = 10 + i * 8.4
        c.polyline([(x, 27), (x + 5, 27), (x + 5, 35), (x, 35)], 1.8, closed=True)
    c.line(10, 40, 54, 40, 1.5)
    return c


PICTURES = {
    "NetworkInterface.png": network_interface,
    "RS232.png": rs232,
    "RS485.png": rs485,
    "Pot.png": pot,
    "Usb.png": usb,
    "Speaker_Symbol.png": speaker_symbol,
    "Amplifier_Symbol.png": amplifier_symbol,
    "Audio_Symbol.png": audio_symbol,
    "Mic_Symbol.png": mic_symbol,
    "Logic_Symbol.png": logic_symbol,
    "Dante_Symbol.png": dante_symbol,
    "Network_Symbol.png": network_symbol,
}


def write_pictures(pictures):
    """Writes each drawing as its PNG file into the folder given as the first
    argument, or into resources/."""
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    for name, draw in pictures.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(draw().png())


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
