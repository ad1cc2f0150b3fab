#!/usr/bin/env python3
# The value of one parameter target in each netlist a device received, one a
# line in the order of the uploads, read from the simulated site's frame log
# (frames "<ms> <key> <channel> <bytes>", bytes escaped as the site writes
# them: "\\" for a backslash, \xNN for other bytes outside printable ASCII).
# An upload's data is the framing's byte stuffing of the netlist (a code byte
# XOR 0x0D giving the length of the run that follows plus one, the run's bytes
# XOR 0x0D, a zero byte after every run shorter than 254).
#
# usage: netlist_values.py <frames.log> <device key> <target, e.g. /DSP/Level__0/12/0/0/0/0>
import re
import sys


def unescape(text):
    out = bytearray()
    i = 0
    while i < len(text):
        if text.startswith("\\x", i):
            out.append(int(text[i + 2:i + 4], 16))
            i += 4
        elif text.startswith("\\\\", i):
            out.append(0x5C)
            i += 2
        else:
            out.append(ord(text[i]))
            i += 1
    return bytes(out)


def unstuff(data):
    out = bytearray()
    i = 0
    while i < len(data):
        code = data[i] ^ 0x0D
        i += 1
        if code == 0:
            break
        out += bytes(b ^ 0x0D for b in data[i:i + code - 1])
        i += code - 1
        if code != 255 and i < len(data):
            out.append(0)
    return bytes(out)


def main():
    frames, key, target = sys.argv[1:4]
    pattern = re.compile(re.escape(target.encode()) + rb":([^;\r\x00]*)")
    with open(frames, encoding="latin-1") as log:
        for line in log:
            parts = line.rstrip("\n").split(" ", 3)
            if len(parts) < 4 or parts[1] != key or not parts[3].startswith("\\x1BUpload /Dev/Netlist:"):
                continue
            raw = unescape(parts[3])
            data = raw[raw.index(b":") + 1:]
            if data.endswith(b"\r"):
                data = data[:-1]
            found = pattern.search(unstuff(data))
            print(found.group(1).decode("latin-1") if found else "none")


main()
