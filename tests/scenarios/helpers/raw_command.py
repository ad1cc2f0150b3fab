#!/usr/bin/env python3
# The bytes of a control's raw commands to another maker's device, worked out
# here from the THIRD_PARTY_CONTROL element of a project (not by the
# application): hexadecimal tokens, the start byte, the end byte and the
# checksum of kinds 1 (sum of the frame before the end bytes) and 2 (the same
# after the start byte), each byte as a signed number, least significant
# byte first; the value of the one-byte format placed where the element says.
#
#   raw_command.py PROJECT write|read
#   raw_command.py PROJECT reply VALUE     (the device's reply with the value,
#                                           its checksum as a device sends it)
# Prints the bytes as lower-case hex pairs separated by blanks.
import sys
import xml.etree.ElementTree as ET


def main():
    project, which = sys.argv[1], sys.argv[2]
    control = next(ET.parse(project).getroot().iter("THIRD_PARTY_CONTROL"))
    if control.get("STRING_FORMAT") != "1":
        sys.exit("only hexadecimal commands are worked out here")
    raw = {"write": "WRITE_RAW", "read": "READ_RAW", "reply": "READ_RESULT_RAW"}[which]
    body = [int(token, 16) for token in control.get(raw).split()]
    start = [int(control.get("START_RAW"))] if control.get("START_TYPE") == "1" else []
    if control.get("END_TYPE", "0") not in ("0", "4"):
        sys.exit("only a single end byte is worked out here")
    end = [int(control.get("END_RAW"))] if control.get("END_TYPE") == "4" else []
    frame = start + body + end
    if which == "reply":
        if control.get("VALUE_FORMAT") != "4":
            sys.exit("only one-byte values are worked out here")
        at = int(control.get("READ_RESULT_VALUE_START")) - 1
        frame[at] = int(sys.argv[3]) & 0xFF
    kind = int(control.get("CHECK_SUM", "0"))
    if kind in (1, 2):
        at = int(control.get("CHECK_SUM_START")) - 1
        width = int(control.get("CHECK_SUM_LENGTH"))
        for i in range(width):
            frame[at + i] = 0
        first = len(start) if kind == 2 else 0
        signed = sum(b - 256 if b > 127 else b for b in frame[first:len(frame) - len(end)])
        unsigned = sum(frame[first:len(frame) - len(end)])
        # A device checks its sum the other way: unsigned, most significant byte first.
        total = unsigned if which == "reply" else signed
        for i in range(width):
            place = at + (width - 1 - i if which == "reply" else i)
            frame[place] = (total >> (8 * i)) & 0xFF
    elif kind != 0:
        sys.exit("checksum kind %d is not worked out here" % kind)
    print(" ".join("%02x" % b for b in frame))


main()
