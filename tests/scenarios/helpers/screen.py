"""Reads on a screen dump as `xwd -root -silent` writes it, for the scenarios'
polls: one process start of a few milliseconds instead of ImageMagick's tenth
of a second, with the same answers ImageMagick gives on the same pixels.

    screen.py pixel  DUMP X Y                 RRGGBB of the pixel (upper case)
    screen.py colours DUMP GEOMETRY           how many colours the region has (-format %k)
    screen.py differ DUMP1 DUMP2 GEOMETRY     how many pixels of the region differ (compare -metric AE)
    screen.py same   DUMP1 DUMP2 GEOMETRY     status 0 when none differs
    screen.py box    DUMP GEOMETRY COLOUR FILL
        the region with every pixel that is not COLOUR painted FILL, then its
        bounding box as ImageMagick's %@ gives it (WxH+X+Y in the region);
        COLOUR and FILL as #RRGGBB, "white" or "black"

GEOMETRY is WxH+X+Y on the screen; like ImageMagick's crop it is cut to the
part inside the picture, and a region wholly outside is an error (status 2).
"""
import array
import mmap
import os
import re
import struct
import sys


class Dump:
    """The pixels of an XWD file of a true-colour picture, 8 bits each of red,
    green and blue: 32 bits a pixel as the X server holds a 24-bit screen, or
    3 bytes a pixel as xwd writes a screen whose windows have several visuals
    (then with a colour map that maps each value to itself)."""

    def __init__(self, path):
        # Mapped, not read: a poll touches the few pages of its region only.
        with open(path, "rb") as f:
            data = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) if os.fstat(f.fileno()).st_size else b""
        if len(data) < 100:
            raise ValueError("%s: not a screen dump" % path)
        fields = struct.unpack(">25I", data[:100])
        (header_size, version, pixmap_format, _depth, width, height, _xoffset, byte_order,
         _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, visual_class, red, green, blue,
         _bits_per_rgb, _entries, ncolours) = fields[:20]
        size = bits_per_pixel // 8
        if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32) or bytes_per_line < size * width:
            raise ValueError("%s: not a 24- or 32-bit ZPixmap screen dump (version %d, format %d, %d bits a pixel, %d bytes a line)"
                             % (path, version, pixmap_format, bits_per_pixel, bytes_per_line))
        if (red, green, blue) != (0xFF0000, 0x00FF00, 0x0000FF) or visual_class not in (4, 5):
            raise ValueError("%s: visual class %d, colour masks %x %x %x" % (path, visual_class, red, green, blue))
        start = header_size + 12 * ncolours
        if len(data) < start + bytes_per_line * height:
            raise ValueError("%s: cut short" % path)
        if visual_class == 5:
            # DirectColor: each channel's value goes through the colour map.
            entries = [struct.unpack(">IHHH", data[header_size + 12 * i:header_size + 12 * i + 10]) for i in range(ncolours)]
            if ncolours != 256 or any((r >> 8, g >> 8, b >> 8) != (i, i, i) for i, (_, r, g, b) in enumerate(entries)):
                raise ValueError("%s: a colour map that changes colours" % path)
        self.width = width
        self.height = height
        pixels = memoryview(data)[start:start + bytes_per_line * height]
        self.packed = size == 3
        if self.packed:
            # Lines turn into words when read (row()).
            self.pixels = pixels
            self.line = bytes_per_line
            self.order = (0, 1, 2) if byte_order == 0 else (2, 1, 0)
        else:
            if bytes_per_line % 4:
                raise ValueError("%s: %d bytes a line" % (path, bytes_per_line))
            words = pixels.cast("I")
            if (byte_order == 0) != (sys.byteorder == "little"):
                words = self._swapped(words)
            self.stride = bytes_per_line // 4
            # Each word is 0xXXRRGGBB; the top byte is not a colour and may hold anything.
            self.words = words

    @staticmethod
    def _swapped(words):
        swapped = array.array("I", bytes(words))
        swapped.byteswap()
        return memoryview(swapped)

    def row(self, x, y, w):
        """The words of w pixels from (x, y)."""
        if not self.packed:
            at = y * self.stride + x
            return self.words[at:at + w]
        at = y * self.line + 3 * x
        source = self.pixels[at:at + 3 * w]
        words = bytearray(4 * w)
        for byte, channel in enumerate(self.order):
            words[byte::4] = source[channel::3]
        return memoryview(words).cast("I") if sys.byteorder == "little" else self._swapped(words)

    def values(self, x, y, w):
        """The colours 0xRRGGBB of w pixels from (x, y)."""
        return [v & 0xFFFFFF for v in self.row(x, y, w)]

    def region(self, geometry):
        """WxH+X+Y cut to the picture: (x, y, w, h)."""
        m = re.fullmatch(r"(\d+)x(\d+)([+-]\d+)([+-]\d+)", geometry)
        if m is None:
            raise ValueError("geometry %r is not WxH+X+Y" % geometry)
        w, h, x, y = (int(g) for g in m.groups())
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.width), min(y + h, self.height)
        if x1 <= x0 or y1 <= y0:
            raise ValueError("geometry %s is outside the %dx%d picture" % (geometry, self.width, self.height))
        return x0, y0, x1 - x0, y1 - y0


def colour(text):
    named = {"white": 0xFFFFFF, "black": 0x000000}
    if text.lower() in named:
        return named[text.lower()]
    if re.fullmatch(r"#[0-9A-Fa-f]{6}", text):
        return int(text[1:], 16)
    raise ValueError("colour %r is not #RRGGBB" % text)


def pixel(dump, x, y):
    if not (0 <= x < dump.width and 0 <= y < dump.height):
        raise ValueError("pixel %d,%d is outside the picture" % (x, y))
    return "%06X" % dump.values(x, y, 1)[0]


def colours(dump, geometry):
    x, y, w, h = dump.region(geometry)
    seen = set()
    for r in range(y, y + h):
        seen.update(dump.row(x, r, w))
    return len({v & 0xFFFFFF for v in seen})


def differ(a, b, geometry):
    if (a.width, a.height) != (b.width, b.height):
        raise ValueError("the dumps differ in size")
    x, y, w, h = a.region(geometry)
    count = 0
    for r in range(y, y + h):
        if a.row(x, r, w) != b.row(x, r, w):
            count += sum(1 for p, q in zip(a.values(x, r, w), b.values(x, r, w)) if p != q)
    return count


def box(dump, geometry, wanted, fill):
    """ImageMagick's bounding box of the region after `-fill FILL +opaque
    COLOUR`: the background is the top-left pixel's colour; the right edge is
    judged against the top-right pixel's and the bottom edge against the
    bottom-left pixel's. When no far edge was found past the first column or
    row, or the far edges lie before the near ones (nothing differs, or only
    from some corners' colour), the four numbers come as found, as
    ImageMagick prints them beside its warning."""
    x, y, w, h = dump.region(geometry)
    if wanted == fill:
        return "0x0+%d+%d" % (w, h)
    # Per row, 1 where the pixel is COLOUR (kept), 0 where it was painted FILL.
    rows = [bytes((v & 0xFFFFFF) == wanted for v in dump.row(x, r, w)) for r in range(y, y + h)]
    top_left, top_right, bottom_left = rows[0][0], rows[0][w - 1], rows[h - 1][0]
    other = {0: b"\x01", 1: b"\x00"}
    left, top, right, bottom = w, h, 0, 0
    for j, row in enumerate(rows):
        first = row.find(other[top_left])
        if first >= 0:
            left = min(left, first)
            top = min(top, j)
        last = row.rfind(other[top_right])
        if last > right:
            right = last
        if j > bottom and other[bottom_left] in row:
            bottom = j
    if right == 0 or bottom == 0 or right < left or bottom < top:
        return "%dx%d+%d+%d" % (right, bottom, left, top)
    return "%dx%d+%d+%d" % (right - left + 1, bottom - top + 1, left, top)


def main(argv):
    command, args = argv[0], argv[1:]
    if command == "pixel" and len(args) == 3:
        print(pixel(Dump(args[0]), int(args[1]), int(args[2])))
    elif command == "colours" and len(args) == 2:
        print(colours(Dump(args[0]), args[1]))
    elif command in ("differ", "same") and len(args) == 3:
        count = differ(Dump(args[0]), Dump(args[1]), args[2])
        if command == "same":
            return 0 if count == 0 else 1
        print(count)
    elif command == "box" and len(args) == 4:
        print(box(Dump(args[0]), args[1], colour(args[2]), colour(args[3])))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except (OSError, ValueError, IndexError) as e:
        print("screen.py: %s" % e, file=sys.stderr)
        sys.exit(2)
