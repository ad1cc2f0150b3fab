#!/usr/bin/env python3
# A project with many controls on one module's panel: the given project (the
# processor of projects/level_to_meter.pjxml) with a matrix mixer of N inputs
# and N outputs added to its schematic, above the Level module, where the
# schematic editor shows it when it opens. The mixer's panel binds 2 N + 2 N
# + 2 N x N controls (a gain and a mute per input, per output and per
# crosspoint): 240 for N = 10. Prints that number.
#
# The mixer is written without CH_OFFSET_DONE and without point elements,
# as for a module whose points were never placed, so that
# loading builds its points from the library's definition. Its preset holds
# every parameter at the library's default (0), one DSP_V per parameter and
# copy: input gain and mute per input channel (C), output gain and mute per
# output (A, on channel 0), gain and connect per crosspoint (C and A).
#
# usage: many_controls_project.py <project in> <project out> <N>
import sys


def mixer(n, comp_id, x, y):
    values = []
    for c in range(n):
        values += [(c, 0, 0), (c, 0, 1)]
    for a in range(n):
        values += [(0, a, 2), (0, a, 3)]
    for c in range(n):
        for a in range(n):
            values += [(c, a, 4), (c, a, 5)]
    lines = ['<COMPONENT DEF_ID="11" COMP_ID="%d" DISPLAY_ORDER="9" X="%d" Y="%d" WIDTH="100" HEIGHT="130"'
             ' COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" NAME="MatrixM0"'
             ' NUM_IN="%d" NUM_OUT="%d" DSP_TYPE="1" NUM_FRQ="0" CORE="1">' % (comp_id, x, y, n, n),
             '<PRESET DEF_ID="230000" ID="1000">']
    lines += ['<DSP_V MT="0" C="%d" A="%d" P="%d" V="0"></DSP_V>' % v for v in values]
    lines += ['</PRESET>', '</COMPONENT>']
    return "\n".join(lines) + "\n", len(values)


def main():
    source, target, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(source, encoding="utf-8") as f:
        text = f.read()
    mark = "<CPU_COMP>"
    if text.count(mark) != 1 or 'COMP_ID="14"' in text:
        sys.exit("the project is not the Level -> RMS meter one")
    block, count = mixer(n, 14, 120, 90)
    with open(target, "w", encoding="utf-8") as f:
        f.write(text.replace(mark, block + mark))
    print(count)


main()
