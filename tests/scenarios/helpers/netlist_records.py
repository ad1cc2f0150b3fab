#!/usr/bin/env python3
# The card channels of a current-family processor's compiled netlist, read
# apart from the application: the module records of the netlist's core
# regions are laid out from the shipped DSP module library and matched with
# the modules and links of the saved project, and every word that addresses a
# card channel is checked against the card's buffer id.
#
# The netlist (the used part, as morix_project_compile writes it): per DSP
# core a region of 8192 bytes; a 24-byte header (bytes 0-1 the number of
# modules), then the module records as big-endian 16-bit words, and in the
# region's last four bytes its write position (16 bits) and a zero word. A
# record is: the module type, the input count, the output count, the band
# count, then one word per point (inputs + outputs of the counts), padded
# with one zero word to a multiple of four bytes. The point words go by group
# (0 to 3; group 1 once per input channel, group 2 once per output channel),
# within a repetition the input points of the types 0, 1, 6 and then the
# output points of those types. On a physical IO module each input point of
# group 1 is followed by a physical word, each output point preceded by one:
# the buffer of the card channel that the module's paired point (the point
# of the other direction with the same index) is linked to; without a card
# the reserved empty ids of the compile's allocators (0x1000 feeds an
# unconnected input, 0x1001 takes an unconnected output). Words of logic and
# control points carry bit 15.
#
# A card's buffer id for its point n, by the card's kind: base + (slot - 1) x
# points per card + n for the audio, logic and control cards; base + (slot -
# 1) x 4 + n for the relay and serial cards; base + n for the network cards
# and the trigger action card; all modulo 65536.
#
# Checks: each core's records add up to its write position and its module
# count; the records of the linked modules carry their type, counts and band
# count; a link between two processing modules gives the same buffer word at
# both ends; the physical word of every channel of a physical IO module is
# the buffer id of the card channel linked to it, or the empty id. Prints one
# line per card link: "<card> channel <c> -> <module> channel <m>: <word>"
# (or the other way round for output cards), words in decimal.
#
# usage: netlist_records.py <netlist.bin> <saved project> <BernowDSPComponentConf.xml>
import re
import struct
import sys
import xml.etree.ElementTree as ET

REGION = 8192
HEADER = 24
LOGIC_BIT = 0x8000
EMPTY_INPUT = 0x1000
EMPTY_OUTPUT = 0x1001
POINT_TYPES = (0, 1, 6)
LINK_TYPES = {"LA_LNK": 0, "LL_LNK": 1, "LC_LNK": 6}

# Card kinds by object id: (buffer base, rule).
CARDS = {}
for ids, base, rule in (
    ((65526, 65527, 65514, 65515, 65512, 65513), 0, "per card"),
    ((65522, 65523), 0, "per card"),
    ((65521,), 256, "per card"),
    ((65505,), 0, "four"),
    ((65506, 65507), 0, "four"),
    ((65524, 65525), 64, "flat"),
    ((65510, 65511), 64, "flat"),
    ((65508, 65509), 320, "flat"),
    ((65520,), 128, "flat"),
):
    for i in ids:
        CARDS[i] = (base, rule)


def fail(text):
    sys.exit("netlist_records: " + text)


def card_buffer(card, n):
    base, rule = CARDS[card["def"]]
    slot = int(card["attrs"].get("Slot", "0"))
    per_card = int(card["attrs"].get("PointsPerCard", "0"))
    if rule == "per card":
        return (base + (slot - 1) * per_card + n) % 65536
    if rule == "four":
        return (base + (slot - 1) * 4 + n) % 65536
    return (base + n) % 65536


def library(path):
    """Definition id -> (flags, IO counts {(group, type, direction): count}).

    Read by its tags alone: the shipped file is not strictly well-formed (a
    closing tag of another name), which the application's reader tolerates."""
    found = {}
    current = None
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for m in re.finditer(r"<(DEFINITION|IO)\b([^>]*)>", text, re.IGNORECASE):
        attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(2)))
        if m.group(1) == "DEFINITION":
            current = int(attrs["ID"])
            found[current] = ({k for k, v in attrs.items() if v == "TRUE"}, {})
        elif current is not None:
            counts = found[current][1]
            for name, value in attrs.items():
                g = re.fullmatch(r"G_([0-3])_T_(\d+)_(IN|OUT|INOUT)", name)
                if g and re.fullmatch(r"\s*[+-]?\d+.*", value) and int(re.match(r"\s*([+-]?\d+)", value).group(1)) > 0:
                    counts.setdefault((int(g.group(1)), int(g.group(2)), g.group(3)), int(re.match(r"\s*([+-]?\d+)", value).group(1)))
    return found


def layout(counts, num_in, num_out, physical):
    """The point words of a record: ("in"|"out", n) buffer words, ("pin"|"pout", n) physical words."""
    if any(d == "INOUT" and t in POINT_TYPES for (g, t, d) in counts):
        fail("in-out points are not laid out here")
    words = []
    inputs = outputs = 0
    for g in range(4):
        if not any(key[0] == g for key in counts):
            continue
        if g == 2 and num_out is None:
            fail("a module of an outputs group without NUM_OUT in the file")
        repeats = num_in if g == 1 else num_out if g == 2 else 1
        for _ in range(repeats):
            for t in POINT_TYPES:
                for _ in range(counts.get((g, t, "IN"), 0)):
                    words.append(("in", inputs, t))
                    if g == 1 and physical:
                        words.append(("pin", inputs, t))
                    inputs += 1
            for t in POINT_TYPES:
                for _ in range(counts.get((g, t, "OUT"), 0)):
                    if g == 1 and physical:
                        words.append(("pout", outputs, t))
                    words.append(("out", outputs, t))
                    outputs += 1
    return words


def records(data, cores):
    """Per core the list of records, each a list of words."""
    if len(data) < cores * REGION + 0x6000:
        fail("%d bytes are fewer than %d cores and the id sections" % (len(data), cores))
    found = []
    for core in range(cores):
        region = data[core * REGION:(core + 1) * REGION]
        modules = struct.unpack(">H", region[0:2])[0]
        end, zero = struct.unpack(">HH", region[REGION - 4:])
        if zero != 0 or end < HEADER or end > REGION - 4 or end % 4 != 0:
            fail("core %d: length word %d, %d" % (core, end, zero))
        at, own = HEADER, []
        while at < end:
            if at + 8 > end:
                fail("core %d: a record header past the write position at %d" % (core, at))
            kind, ins, outs, bands = struct.unpack(">4H", region[at:at + 8])
            size = 2 * (4 + ins + outs)
            if at + size > end:
                fail("core %d: the record of type %d at %d runs past the write position %d" % (core, kind, at, end))
            own.append(list(struct.unpack(">%dH" % (size // 2), region[at:at + size])))
            at += size
            if at % 4:
                if struct.unpack(">H", region[at:at + 2])[0] != 0:
                    fail("core %d: padding of the record of type %d is not 0" % (core, kind))
                at += 2
        if at != end:
            fail("core %d: records end at %d, the write position is %d" % (core, at, end))
        if len(own) != modules:
            fail("core %d: %d records, the header says %d modules" % (core, len(own), modules))
        found.append(own)
    return found


def main():
    netlist, project, conf = sys.argv[1:4]
    definitions = library(conf)
    root = ET.parse(project).getroot()
    devices = root.findall(".//DORVAN_DSP_DEVICE")
    if len(devices) != 1:
        fail("%d current-family processors in the file, not one" % len(devices))
    schematic = devices[0].find("SCHEMATIC")
    if schematic is None:
        fail("the processor has no schematic")
    cores = int(schematic.get("NUM_DSP_CORE", "1"))

    modules = {}
    for element in schematic.findall("COMPONENT"):
        modules[int(element.get("COMP_ID"))] = {
            "def": int(element.get("DEF_ID")), "name": element.get("NAME", ""), "attrs": element.attrib}
    links = []
    for element in schematic.iter():
        if element.tag in LINK_TYPES:
            links.append((int(element.get("SRCID", "0")), int(element.get("SRCIDX", "0")),
                          int(element.get("DSTID", "0")), int(element.get("DSTIDX", "0")), LINK_TYPES[element.tag]))

    with open(netlist, "rb") as f:
        by_core = records(f.read(), cores)
    all_records = [r for core in by_core for r in core]

    # The record of a module, found by its type (unique in the design), with its word places.
    placed = {}

    def record_of(comp):
        if comp in placed:
            return placed[comp]
        module = modules[comp]
        same_kind = [m for m in modules.values() if m["def"] == module["def"]]
        found = [r for r in all_records if r[0] == module["def"]]
        if len(same_kind) != 1 or len(found) != 1:
            fail("%s: %d modules and %d records of type %d" % (module["name"], len(same_kind), len(found), module["def"]))
        record = found[0]
        flags, counts = definitions[module["def"]]
        physical = "IS_PHYSICAL_IO" in flags
        attrs = module["attrs"]
        in_io, out_io = int(attrs.get("NUM_IN_IO", "0")), int(attrs.get("NUM_OUT_IO", "0"))
        expected = [module["def"],
                    out_io if physical and "IS_SIGNAL_SOURCE" in flags else in_io,
                    in_io if physical and "IS_SIGNAL_OUTPUT" in flags else out_io,
                    int(attrs.get("NUM_FRQ", "0"))]
        if record[:4] != expected:
            fail("%s: record header %s, the file gives %s" % (module["name"], record[:4], expected))
        num_out = int(attrs["NUM_OUT"]) if "NUM_OUT" in attrs else None
        words = layout(counts, int(attrs.get("NUM_IN", "0")), num_out, physical)
        if len(words) != len(record) - 4:
            fail("%s: %d point words in the record, %d laid out" % (module["name"], len(record) - 4, len(words)))
        places = {(w[0], w[1]): (4 + i, w[2]) for i, w in enumerate(words)}
        placed[comp] = (record, places, physical)
        return placed[comp]

    def word(comp, kind, n):
        record, places, _ = record_of(comp)
        if (kind, n) not in places:
            fail("%s has no %s word %d" % (modules[comp]["name"], kind, n))
        return record[places[(kind, n)][0]]

    card_fed = {}
    lines = []
    for src, src_index, dst, dst_index, link_type in links:
        if src not in modules or dst not in modules:
            fail("a link between %d and %d, which the schematic does not hold" % (src, dst))
        bit = LOGIC_BIT if link_type != 0 else 0
        src_card, dst_card = modules[src]["def"] in CARDS, modules[dst]["def"] in CARDS
        if src_card and dst_card:
            fail("a link from card to card")
        if src_card:
            want = card_buffer(modules[src], src_index) | bit
            got = word(dst, "pout", dst_index)
            card_fed[(dst, "pout", dst_index)] = True
            lines.append("%s channel %d -> %s channel %d: %d" % (
                modules[src]["name"], src_index + 1, modules[dst]["name"], dst_index + 1, got))
        elif dst_card:
            want = card_buffer(modules[dst], dst_index) | bit
            got = word(src, "pin", src_index)
            card_fed[(src, "pin", src_index)] = True
            lines.append("%s channel %d -> %s channel %d: %d" % (
                modules[src]["name"], src_index + 1, modules[dst]["name"], dst_index + 1, got))
        else:
            want = word(src, "out", src_index)
            got = word(dst, "in", dst_index)
        if got != want:
            fail("link %s %d -> %s %d: word %d, expected %d" % (
                modules[src]["name"], src_index + 1, modules[dst]["name"], dst_index + 1, got, want))

    # The channels of the physical IO modules that no card feeds read or write the empty buffers.
    for comp in list(placed):
        record, places, physical = placed[comp]
        if not physical:
            continue
        for (kind, n), (at, point_type) in places.items():
            if kind in ("pin", "pout") and (comp, kind, n) not in card_fed:
                want = (EMPTY_INPUT if kind == "pout" else EMPTY_OUTPUT) | (LOGIC_BIT if point_type != 0 else 0)
                if record[at] != want:
                    fail("%s channel %d without a card: physical word %d, expected %d" % (
                        modules[comp]["name"], n + 1, record[at], want))
    print("\n".join(lines))


main()
