"""screen.py against ImageMagick on the same screen dumps: every read the
scenarios make (pixel, colours, differ/same, box) must answer as the
ImageMagick command it stands in for, or a scenario's judgement would change.

    python3 screen_test.py [WORK_FOLDER]

The dumps are written here as the X server's `xwd` writes them (32 bits a
pixel, the fourth byte not a colour), small pictures of a few colours in
blocks, so that boxes, edges and corners fall in many ways. Status 0 when
everything agrees; each disagreement is printed.
"""
import os
import random
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen  # noqa: E402

PALETTE = [0x000000, 0xFFFFFF, 0xFF0000, 0x969696, 0x505050, 0x008000]


def write_dump(path, width, height, colours, noise, little=True, packed=False):
    """An XWD file of width x height pixels (colours[y][x] as 0xRRGGBB); noise
    puts arbitrary bits in each pixel's fourth byte. Packed: 3 bytes a pixel
    in lines of 4 bytes a pixel, a DirectColor visual and a colour map that
    maps each value to itself, as xwd writes a screen of several visuals."""
    name = b"xwdump\0"
    header = struct.pack(">25I", 100 + len(name), 7, 2, 24, width, height, 0, 0 if little else 1, 32,
                         0 if little else 1, 8 if packed else 32, 24 if packed else 32, 4 * width,
                         5 if packed else 4, 0xFF0000, 0x00FF00, 0x0000FF, 8, 256, 256 if packed else 0,
                         width, height, 0, 0, 0)
    colour_map = b"".join(struct.pack(">IHHHBB", i * 0x010101, i * 257, i * 257, i * 257, 7, 0)
                          for i in range(256)) if packed else b""
    body = bytearray()
    for row in colours:
        line = bytearray()
        for v in row:
            if packed:
                line += v.to_bytes(3, "little" if little else "big")
            else:
                word = v | ((noise.randrange(256) if noise else 0) << 24)
                line += struct.pack("<I" if little else ">I", word)
        body += line + bytes(4 * width - len(line))
    with open(path, "wb") as f:
        f.write(header + name + colour_map + bytes(body))


def blocks(rng, width, height):
    """A background with a few rectangles of other colours, some touching the edges."""
    picture = [[PALETTE[0]] * width for _ in range(height)]
    for _ in range(rng.randrange(1, 5)):
        c = rng.choice(PALETTE)
        x, y = rng.randrange(-2, width), rng.randrange(-2, height)
        w, h = rng.randrange(1, width // 2 + 2), rng.randrange(1, height // 2 + 2)
        for j in range(max(y, 0), min(y + h, height)):
            for i in range(max(x, 0), min(x + w, width)):
                picture[j][i] = c
    return picture


def magick_answers(a, b, queries):
    """ImageMagick's answers to the queries on dumps a and b, one process for
    all: each query (its arguments on a's or both dumps' crop, then the
    format) in brackets of its own, written as a line of its own."""
    args = ["convert", a, "-write", "mpr:a", "+delete", b, "-write", "mpr:b", "+delete"]
    for images, operations, form in queries:
        args += ["("] + images + operations + ["-format", form + "\\n", "-write", "info:", "+delete", ")"]
    run = subprocess.run(args + ["mpr:a", "null:"], capture_output=True, text=True)
    return run.stdout.split("\n")[:len(queries)]


def main():
    work = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp()
    os.makedirs(work, exist_ok=True)
    rng = random.Random(20261218)
    failures = []

    for case in range(12):
        width, height = rng.randrange(6, 40), rng.randrange(6, 30)
        picture = blocks(rng, width, height)
        a = os.path.join(work, "a%d.xwd" % case)
        write_dump(a, width, height, picture, rng if case % 2 else None, little=case % 3 != 2, packed=case % 4 == 3)
        changed = [row[:] for row in picture]
        for _ in range(rng.randrange(0, 4)):
            changed[rng.randrange(height)][rng.randrange(width)] = rng.choice(PALETTE)
        b = os.path.join(work, "b%d.xwd" % case)
        write_dump(b, width, height, changed, rng)
        dump, other = screen.Dump(a), screen.Dump(b)

        # (what, screen.py's answer, ImageMagick's query: images, operations, format)
        asked = []
        for _ in range(4):
            x, y = rng.randrange(width), rng.randrange(height)
            asked.append(("pixel %d,%d" % (x, y), screen.pixel(dump, x, y),
                          (["mpr:a"], ["-crop", "1x1+%d+%d" % (x, y), "+repage"], "%[hex:p{0,0}]")))
        # Regions inside, on the edges and partly outside the picture.
        regions = ["%dx%d+0+0" % (width, height), "%dx%d+%d+%d" % (width + 5, height + 5, 1, 1)]
        for _ in range(4):
            x, y = rng.randrange(width - 1), rng.randrange(height - 1)
            regions.append("%dx%d+%d+%d" % (rng.randrange(2, width - x + 1), rng.randrange(2, height - y + 1), x, y))
        for g in regions:
            crop = ["-crop", g, "+repage"]
            asked.append(("colours " + g, str(screen.colours(dump, g)), (["mpr:a"], crop, "%k")))
            asked.append(("differ " + g, str(screen.differ(dump, other, g)),
                          (["mpr:a", "mpr:b"], crop + ["-metric", "AE", "-compare"], "%[distortion]")))
            for c in PALETTE[:4]:
                fill = "black" if c == 0xFFFFFF else "white"
                asked.append(("box %s #%06X" % (g, c), screen.box(dump, g, c, screen.colour(fill)),
                              (["mpr:a"], crop + ["-fill", fill, "+opaque", "#%06X" % c], "%@")))
        answers = magick_answers(a, b, [q for _, _, q in asked])
        if len(answers) != len(asked) or "" in answers:
            failures.append("%s: ImageMagick answered %d of %d queries" % (a, len([x for x in answers if x]), len(asked)))
        for (what, ours, _), theirs in zip(asked, answers):
            if ours != theirs:
                failures.append("%s %s: screen.py %r, ImageMagick %r" % (a, what, ours, theirs))

    # What a scenario asks outside the picture is an error, not an answer.
    for argv in (["pixel", a, "-1", "0"], ["colours", a, "5x5+900+900"], ["box", a, "2x2+0+0", "red", "white"],
                 ["same", a, os.path.join(work, "missing.xwd"), "2x2+0+0"]):
        if subprocess.run([sys.executable, screen.__file__] + argv,
                                                    capture_output=True).returncode != 2:
            failures.append("screen.py %s: no error status" % " ".join(argv))

    for f in failures:
        print(f)
    print("%d disagreement(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
