#!/usr/bin/env python3
"""Writes the control-config document of the Ostra processor's fixed front
panel, embedded as the resource "ControlConfig_Ostra_xml".

    /usr/bin/python3 tools/make_control_config_ostra.py [output file]

The default output is resources/ControlConfig_Ostra.xml beside this folder.
The document is never edited by hand: change the tables below and run this
again. The output depends on nothing but these tables (same bytes on every
run). Standard library only.

Three tables drive it:
- KINDS: per direction and kind, the groups of that kind in the order the
  kind lists them (INDEX, factory flag), with their channel count, module name
  and the entries each channel has (MT, "C", "A", P numbers and the rest);
- GROUPS: every group in document order with its module ids, one for all
  channels or one per channel; the n-th group of a direction and kind here
  takes the n-th group of that kind in KINDS (both give INDEX and factory
  flag, and they must agree);
- TELLING: five entries given attribute for attribute; the written document is
  checked against them before it is saved.

Choices the tables leave open, kept as they are here:
- The document starts with a comment block (no XML declaration before it),
  then the root "DORVAN_CONTROL" with "IN_NUM", "OUT_NUM", "PHYSICAL_IN" and
  "PHYSICAL_OUT", "INPUTS" before "OUTPUTS". Two blanks indent each level,
  lines end in LF, the file ends with one LF.
- Every group element carries "INDEX"; the factory groups also carry
  FACTORY="TRUE".
- Entries go channel by channel (CH 0 up); within a channel in the row's
  order: banded kinds give band "A" 0 to 7 with their P numbers, then the
  group-wide P numbers (which carry "A" 0); FIR gives P 62 then P 6.
- Mixer entries go by "C", then "A", then P 4 and 5, and carry no "CH".
- Attributes of an entry, in this order: "CH", "DVN_PROC_T" (only when not 0),
  "DSP_TYPE" (always 1), "MN", "MID", "DEVICE_PERM_ID", "MT", "C", "A", "P",
  "RW" (only when set, as "TRUE").
- "C" is 255 with "A" 0 on single-channel modules; the channel on the modules
  that serve every channel ("InADvn_0", "OutADvn0", "RMSMtr_0"); 0 on the
  compressor's P 4, the limiter's P 2 and the speaker-name stores.
- "DEVICE_PERM_ID" is 3 on "CUSTFIR0", "DEQ____0" and "Limit__0", 65534 on
  "BSTORE_C", 1 on every other module.
"""

import os
import sys
from xml.sax.saxutils import quoteattr

IN_NUM, OUT_NUM, PHYSICAL_IN, PHYSICAL_OUT = 4, 8, 4, 8
CHANNEL = "channel"  # "C" is the entry's channel


def entry(p, mt=0, c=255, a=0, proc=0, rw=False):
    """One entry of a channel; c is a number or CHANNEL."""
    return {"P": p, "MT": mt, "C": c, "A": a, "DVN_PROC_T": proc, "RW": rw}


def plain(*numbers):
    """Entries at these P numbers on a single-channel module."""
    return [entry(p) for p in numbers]


def banded(bands, numbers, extra):
    """Per band "A" 0..bands-1 the entries of numbers (each an entry without
    its band), then the group-wide entries of extra."""
    result = []
    for band in range(bands):
        for template in numbers:
            result.append(dict(template, A=band))
    return result + extra


EQ_BAND = plain(0, 1, 2, 3)
DYMEQ_BAND = plain(2, 3, 4, 5, 6, 7, 8, 9, 10, 15) + [entry(11, mt=9)]
COMPRESSOR = plain(0, 1, 2, 3, 61) + [entry(4, mt=1, c=0)]
LIMITER = plain(0, 1, 61) + [entry(2, mt=1, c=0)]
SHELF_FILTER = plain(0, 1, 2, 61)


def group(index, factory, channels, module, entries, perm_id=1, mid=None):
    return {"INDEX": index, "FACTORY": factory, "channels": channels, "MN": module,
            "entries": entries, "DEVICE_PERM_ID": perm_id, "MID": mid}


def mixer(index, module_id, channels, outputs):
    """A matrix mixer: "C" 0..channels-1 by "A" 0..outputs-1 by P 4 and 5."""
    grid = [entry(p, c=c, a=a) for c in range(channels) for a in range(outputs) for p in (4, 5)]
    return group(index, False, None, "MatrixM0", grid, mid=module_id)


F = True
N = False

# The per-kind table: (direction, kind) -> its groups in the kind's order.
# One row of the table may name several kinds that share everything but the
# module name; they are listed here one by one.
KINDS = {
    ("inputs", "METER"): [group(0, N, 64, "InADvn_0", [entry(5, mt=1, c=CHANNEL)], mid=11),
                          group(1, N, 8, "RMSMtr_0", [entry(0, mt=1, c=CHANNEL)], mid=918)],
    ("inputs", "MUTE"): [group(0, N, 64, "InADvn_0", [entry(1, c=CHANNEL)], mid=11),
                         group(1, N, 4, "Mute___0", plain(0))],
    ("inputs", "MIXER"): [mixer(0, 113, 24, 8)],
    ("inputs", "COMPRESSOR"): [group(0, N, 4, "Comp___0", COMPRESSOR)],
    ("inputs", "DELAY"): [group(0, N, 4, "D500ms_0", plain(0, 61))],
    ("inputs", "GAIN"): [group(0, N, 4, "Level__0", plain(0))],
    ("inputs", "LOW_SHELF"): [group(0, N, 4, "LSF____0", SHELF_FILTER)],
    ("inputs", "HIGH_SHELF"): [group(0, N, 4, "HSF____0", SHELF_FILTER)],
    ("inputs", "HPF"): [group(0, N, 4, "HPF48__0", SHELF_FILTER)],
    ("inputs", "LPF"): [group(0, N, 4, "LPF48__0", SHELF_FILTER)],
    ("inputs", "EQ"): [group(0, N, 4, "PEQ____0", banded(8, EQ_BAND, plain(61)))],

    ("outputs", "MIXER"): [mixer(0, 114, 8, 12), mixer(1, 896, 12, 24)],
    ("outputs", "HIGH_SHELF"): [group(i, f, 8, "HSF____0", SHELF_FILTER)
                                for i, f in ((0, N), (1, N), (2, N), (3, N), (4, F), (5, F))],
    ("outputs", "LOW_SHELF"): [group(i, f, 8, "LSF____0", SHELF_FILTER)
                               for i, f in ((0, N), (1, N), (2, F), (3, F))],
    ("outputs", "ALLPASS"): [group(i, f, 8, "APF2SP_0", plain(0, 1, 2))
                             for i, f in ((0, N), (1, N), (2, F), (3, F), (4, F))],
    ("outputs", "EQ"): [group(0, N, 8, "PEQ____0", banded(4, EQ_BAND, plain(61))),
                        group(1, F, 8, "PEQ____0", banded(8, EQ_BAND, plain(61))),
                        group(2, F, 8, "PEQ____0", banded(8, EQ_BAND, plain(61)))],
    ("outputs", "GAIN"): [group(i, f, 8, "Level__0", plain(0)) for i, f in ((0, N), (1, F), (2, F))],
    ("outputs", "MUTE"): [group(0, N, 8, "Mute___0", plain(0)),
                          group(0, N, 64, "OutADvn0", [entry(1, c=CHANNEL)], mid=12)],
    ("outputs", "DELAY"): [group(0, N, 8, "D500ms_0", plain(0, 61)),
                           group(1, F, 8, "D50ms__0", plain(0, 61)),
                           group(2, F, 8, "D50ms__0", plain(0, 61))],
    ("outputs", "HPF"): [group(i, F, 8, "HPF48__0", SHELF_FILTER) for i in (0, 1)],
    ("outputs", "LPF"): [group(i, F, 8, "LPF48__0", SHELF_FILTER) for i in (0, 1)],
    ("outputs", "POLARITY"): [group(i, F, 8, "Pol____0", plain(0)) for i in (0, 1)],
    ("outputs", "FIR"): [group(0, F, 8, "CUSTFIR0", [entry(62), entry(6, proc=2)], perm_id=3)],
    ("outputs", "DYMEQ"): [group(i, F, 8, "DEQ____0", banded(8, DYMEQ_BAND, plain(1, 62)), perm_id=3)
                           for i in (0, 1)],
    ("outputs", "COMPRESSOR"): [group(i, F, 8, "Comp___0", COMPRESSOR) for i in (0, 1)],
    ("outputs", "LIMITER"): [group(0, F, 8, "Limit__0", LIMITER, perm_id=3)],
    ("outputs", "METER"): [group(1, N, 8, "RMSMtr_0", [entry(0, mt=1, c=CHANNEL)], mid=939),
                           group(0, N, 64, "OutADvn0", [entry(3, mt=1, c=CHANNEL)], mid=12)],
    ("outputs", "SPEAKER_CH_NAME"): [group(0, F, 8, "BSTORE_C",
                                           [entry(2, mt=5, c=0, proc=1, rw=True)], perm_id=65534)],
}

# The groups in document order: (direction, kind, INDEX, factory, module ids);
# one module id serves every channel.
GROUPS = [
    ("inputs", "METER", 0, N, [11]),
    ("inputs", "MUTE", 0, N, [11]),
    ("inputs", "MIXER", 0, N, [113]),
    ("inputs", "METER", 1, N, [918]),
    ("inputs", "COMPRESSOR", 0, N, [146, 875, 883, 891]),
    ("inputs", "DELAY", 0, N, [148, 876, 884, 892]),
    ("inputs", "GAIN", 0, N, [166, 877, 885, 893]),
    ("inputs", "MUTE", 1, N, [919, 920, 921, 922]),
    ("inputs", "LOW_SHELF", 0, N, [204, 879, 887, 895]),
    ("inputs", "HIGH_SHELF", 0, N, [205, 878, 886, 894]),
    ("inputs", "EQ", 0, N, [147, 874, 882, 890]),
    ("inputs", "HPF", 0, N, [151, 872, 880, 888]),
    ("inputs", "LPF", 0, N, [150, 873, 881, 889]),
    ("outputs", "MIXER", 0, N, [114]),
    ("outputs", "HIGH_SHELF", 0, N, [188, 642, 677, 197, 742, 782, 822, 862]),
    ("outputs", "HIGH_SHELF", 1, N, [189, 643, 173, 500, 743, 783, 823, 863]),
    ("outputs", "ALLPASS", 0, N, [984, 621, 824, 825, 827, 829, 831, 745]),
    ("outputs", "ALLPASS", 1, N, [620, 622, 623, 826, 828, 830, 744, 644]),
    ("outputs", "LOW_SHELF", 0, N, [214, 628, 668, 690, 728, 768, 808, 848]),
    ("outputs", "LOW_SHELF", 1, N, [457, 629, 669, 691, 729, 769, 809, 849]),
    ("outputs", "HIGH_SHELF", 2, N, [215, 626, 666, 689, 726, 766, 806, 846]),
    ("outputs", "HIGH_SHELF", 3, N, [1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022]),
    ("outputs", "EQ", 0, N, [506, 608, 610, 813, 815, 212, 734, 735]),
    ("outputs", "GAIN", 0, N, [923, 924, 925, 926, 927, 928, 929, 930]),
    ("outputs", "MUTE", 0, N, [931, 932, 933, 934, 935, 936, 937, 938]),
    ("outputs", "DELAY", 0, N, [940, 941, 942, 943, 944, 945, 946, 947]),
    ("outputs", "ALLPASS", 2, F, [901, 682, 740, 615, 710, 818, 616, 819]),
    ("outputs", "LOW_SHELF", 2, F, [904, 989, 652, 722, 712, 910, 912, 914]),
    ("outputs", "HIGH_SHELF", 4, F, [903, 988, 753, 821, 611, 909, 911, 913]),
    ("outputs", "EQ", 1, F, [997, 858, 739, 816, 708, 674, 178, 700]),
    ("outputs", "HPF", 0, F, [995, 655, 833, 209, 101, 660, 171, 793]),
    ("outputs", "LPF", 0, F, [996, 857, 638, 715, 304, 762, 778, 795]),
    ("outputs", "DELAY", 1, F, [902, 987, 741, 720, 306, 664, 781, 699]),
    ("outputs", "POLARITY", 0, F, [900, 154, 639, 817, 609, 764, 780, 800]),
    ("outputs", "GAIN", 1, F, [899, 153, 840, 211, 305, 662, 779, 698]),
    ("outputs", "FIR", 0, F, [991, 755, 624, 713, 707, 752, 792, 832]),
    ("outputs", "LOW_SHELF", 3, F, [311, 630, 670, 187, 730, 770, 810, 850]),
    ("outputs", "HIGH_SHELF", 5, F, [310, 627, 667, 185, 727, 767, 807, 847]),
    ("outputs", "EQ", 2, F, [606, 711, 657, 180, 717, 757, 797, 837]),
    ("outputs", "HPF", 1, F, [315, 709, 654, 683, 714, 754, 794, 834]),
    ("outputs", "LPF", 1, F, [316, 206, 656, 684, 716, 756, 796, 836]),
    ("outputs", "ALLPASS", 3, F, [1013, 1011, 1009, 1007, 1005, 1003, 1001, 999]),
    ("outputs", "ALLPASS", 4, F, [1014, 1012, 1010, 1008, 1006, 1004, 1002, 1000]),
    ("outputs", "DELAY", 2, F, [314, 625, 665, 184, 725, 765, 805, 845]),
    ("outputs", "POLARITY", 1, F, [309, 213, 663, 183, 723, 763, 803, 843]),
    ("outputs", "GAIN", 2, F, [308, 210, 661, 182, 721, 761, 801, 841]),
    ("outputs", "DYMEQ", 0, F, [1023, 1030, 1029, 1028, 1027, 1026, 1025, 1024]),
    ("outputs", "DYMEQ", 1, F, [986, 948, 949, 950, 951, 952, 953, 954]),
    ("outputs", "COMPRESSOR", 0, F, [111, 207, 658, 685, 718, 758, 798, 838]),
    ("outputs", "COMPRESSOR", 1, F, [110, 208, 659, 181, 719, 759, 799, 839]),
    ("outputs", "LIMITER", 0, F, [508, 631, 671, 692, 731, 771, 811, 851]),
    ("outputs", "METER", 1, N, [939]),
    ("outputs", "MIXER", 1, N, [896]),
    ("outputs", "METER", 0, N, [12]),
    ("outputs", "MUTE", 0, N, [12]),
    ("outputs", "SPEAKER_CH_NAME", 0, F, [38, 41, 44, 47, 50, 53, 56, 59]),
]

ATTRIBUTES = ("CH", "DVN_PROC_T", "DSP_TYPE", "MN", "MID", "DEVICE_PERM_ID", "MT", "C", "A", "P", "RW")

# The telling entries: (direction, kind, INDEX, which of that kind and INDEX
# (0 the first), the entry's place in its group, attributes; None: absent).
TELLING = [
    ("outputs", "GAIN", 0, 0, 0,
     ("0", None, "1", "Level__0", "923", "1", "0", "255", "0", "0", None)),
    ("inputs", "MIXER", 0, 0, None,
     (None, None, "1", "MatrixM0", "113", "1", "0", "0", "1", "4", None)),
    ("outputs", "METER", 1, 0, 7,
     ("7", None, "1", "RMSMtr_0", "939", "1", "1", "7", "0", "0", None)),
    ("outputs", "FIR", 0, 0, 1,
     ("0", "2", "1", "CUSTFIR0", "991", "3", "0", "255", "0", "6", None)),
    ("outputs", "SPEAKER_CH_NAME", 0, 0, 0,
     ("0", "1", "1", "BSTORE_C", "38", "65534", "5", "0", "0", "2", "TRUE")),
]

HEADER = """<!--
  Control-config document of the Ostra processor's fixed front panel.

  DORVAN_CONTROL: the processor's input and output channel counts.
  INPUTS, OUTPUTS: the parameter groups of the fixed DSP design on each side,
  one element per group named by its kind; INDEX tells groups of one kind
  apart, FACTORY="TRUE" marks the groups of the speaker tuning.
  DSP_CONTROL: one device parameter of a group. CH is the panel channel (not
  on the matrix mixers, which go by C and A); MN and MID name the module, MT,
  C, A and P the parameter inside it; DVN_PROC_T 1 addresses the control
  processor, 2 a data block; RW marks the writable speaker names.

  Written by tools/make_control_config_ostra.py; do not edit by hand.
-->
"""


def entry_attributes(template, channel, module, module_id, perm_id):
    c = template["C"]
    values = {
        "CH": None if channel is None else str(channel),
        "DVN_PROC_T": str(template["DVN_PROC_T"]) if template["DVN_PROC_T"] != 0 else None,
        "DSP_TYPE": "1",
        "MN": module,
        "MID": str(module_id),
        "DEVICE_PERM_ID": str(perm_id),
        "MT": str(template["MT"]),
        "C": str(channel if c == CHANNEL else c),
        "A": str(template["A"]),
        "P": str(template["P"]),
        "RW": "TRUE" if template["RW"] else None,
    }
    return tuple(values[name] for name in ATTRIBUTES)


def group_entries(shape, module_ids):
    """The attribute tuples of a group's entries, in document order."""
    if shape["channels"] is None:
        if len(module_ids) != 1:
            raise SystemExit("a mixer has one module id")
        return [entry_attributes(t, None, shape["MN"], module_ids[0], shape["DEVICE_PERM_ID"])
                for t in shape["entries"]]
    if len(module_ids) not in (1, shape["channels"]):
        raise SystemExit("%s: %d module ids for %d channels" % (shape["MN"], len(module_ids), shape["channels"]))
    result = []
    for channel in range(shape["channels"]):
        module_id = module_ids[0] if len(module_ids) == 1 else module_ids[channel]
        for template in shape["entries"]:
            result.append(entry_attributes(template, channel, shape["MN"], module_id, shape["DEVICE_PERM_ID"]))
    return result


def build_groups():
    """(direction, kind, INDEX, factory, entries) for every group in document order."""
    taken = {}
    result = []
    for direction, kind, index, factory, module_ids in GROUPS:
        key = (direction, kind)
        place = taken.get(key, 0)
        taken[key] = place + 1
        shapes = KINDS.get(key, [])
        if place >= len(shapes):
            raise SystemExit("%s %s %d: no such group in the per-kind table" % (direction, kind, index))
        shape = shapes[place]
        if (shape["INDEX"], shape["FACTORY"]) != (index, factory):
            raise SystemExit("%s %s: the two tables disagree on INDEX or factory" % (direction, kind))
        if shape["MID"] is not None and module_ids != [shape["MID"]]:
            raise SystemExit("%s %s %d: the two tables disagree on the module id" % (direction, kind, index))
        result.append((direction, kind, index, factory, group_entries(shape, module_ids)))
    for key, shapes in KINDS.items():
        if taken.get(key, 0) != len(shapes):
            raise SystemExit("%s %s: groups of the per-kind table missing from the order" % key)
    return result


def check_telling(groups):
    for direction, kind, index, which, place, expected in TELLING:
        matches = [g for g in groups if g[:3] == (direction, kind, index)]
        entries = matches[which][4]
        found = expected in entries if place is None else entries[place] == expected
        if not found:
            raise SystemExit("telling entry of %s %s %d not as given" % (direction, kind, index))


def render(groups):
    lines = [HEADER.rstrip("\n")]
    lines.append('<DORVAN_CONTROL IN_NUM="%d" OUT_NUM="%d" PHYSICAL_IN="%d" PHYSICAL_OUT="%d">'
                 % (IN_NUM, OUT_NUM, PHYSICAL_IN, PHYSICAL_OUT))
    for side in ("inputs", "outputs"):
        lines.append("  <%s>" % side.upper())
        for direction, kind, index, factory, entries in groups:
            if direction != side:
                continue
            lines.append('    <%s INDEX="%d"%s>' % (kind, index, ' FACTORY="TRUE"' if factory else ""))
            for values in entries:
                attributes = "".join(" %s=%s" % (name, quoteattr(value))
                                     for name, value in zip(ATTRIBUTES, values) if value is not None)
                lines.append("      <DSP_CONTROL%s/>" % attributes)
            lines.append("    </%s>" % kind)
        lines.append("  </%s>" % side.upper())
    lines.append("</DORVAN_CONTROL>")
    return ("\n".join(lines) + "\n").encode("utf-8")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "ControlConfig_Ostra.xml")
    groups = build_groups()
    check_telling(groups)
    with open(target, "wb") as out:
        out.write(render(groups))


if __name__ == "__main__":
    main()
