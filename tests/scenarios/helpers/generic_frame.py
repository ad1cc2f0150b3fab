#!/usr/bin/env python3
# The bytes a generic-protocol message is made of, worked out here from the
# protocol library's text (not by the application): the scenarios compare
# what a device received with them.
#
#   generic_frame.py LIBRARY PROTOCOL_ID MESSAGE_ID [DEVICE_VALUE ...] [key:N=V ...] [value:V]
#   generic_frame.py received FRAME_LOG KEY CHANNEL
#
# The first prints the frame as lower-case hex pairs separated by blanks;
# DEVICE_VALUE n is the device value PARAM_NUM n holds (the protocol's DEFAULT
# when not given), key:N=V the key value N (a number, or hex bytes for a
# binary key; the DEFAULT when not given) and value:V the parameter's value
# (an integer, the device's side of it). The second prints, the same way,
# every byte the site's device KEY received on CHANNEL, in order, one
# received chunk a line, each after its time (ms since the site started) and
# a colon.
# Handles the field kinds the scenarios' protocols use: raw bytes, unsigned
# 8-, 16- and 32-bit numbers, ASCII text, YV bytes and device ids, and the
# checksums.
import sys
import xml.etree.ElementTree as ET


def hex_bytes(text):
    out = []
    for piece in text.split():
        value = 0
        for c in piece.lower():
            if c in "0123456789abcdef":
                value = value * 16 + int(c, 16)
        out.append(value & 0xFF)
    return out


def crc16_arc(data, crc=0):
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc & 0xFFFF


def number_bytes(value, width, little_endian):
    out = [(value >> (8 * (width - 1 - i))) & 0xFF for i in range(width)]
    return out[::-1] if little_endian else out


NUMBER_WIDTHS = {10: 1, 11: 2, 12: 4}


def frame(definition, message_id, device_values, key_values=None, value=None):
    key_values = key_values or {}
    device_defaults = {int(p.get("ID")): p.get("DEFAULT", "") for p in definition.iter("DEVICE_PARAM_ID")}
    key_defaults = {int(p.get("ID")): p.get("DEFAULT", "") for p in definition.iter("KEY_PARAM_ID")}
    message = next(m for m in definition.iter("MSG") if int(m.get("ID", "0")) == message_id)
    out = []
    covered = []
    checksum_at = None
    checksum_width = 0
    checksum_type = 0
    # A field in the checksum without a CS_TYPE of its own feeds the kind of
    # the message's (last) checksum field.
    message_checksum_type = 0
    for field in message.iter("FIELD"):
        if int(field.get("FIELD_D_TYPE", "1000")) == 100:
            message_checksum_type = int(field.get("CS_TYPE", "0"))
    for field in message.iter("FIELD"):
        kind = int(field.get("FIELD_D_TYPE", "1000"))
        width = int(field.get("WIDTH", "-1"))
        defined = field.get("DEFINED_V", "")
        source = None
        if defined:
            source = defined
        elif field.get("IS_KEY") == "TRUE":
            n = int(field.get("PARAM_NUM", "-1"))
            source = key_values.get(n, key_defaults.get(n, ""))
        elif field.get("IS_DEVICE_KEY") == "TRUE":
            n = int(field.get("PARAM_NUM", "-1"))
            source = device_values.get(n, device_defaults.get(n, ""))
        elif field.get("IS_VALUE") == "TRUE" and value is not None:
            source = str(value)
        written = []
        if kind == 0:
            data = hex_bytes(source or "")[:width]
            written = data + [0] * (width - len(data))
        elif kind in NUMBER_WIDTHS:
            written = number_bytes(int(source or "0"), NUMBER_WIDTHS[kind], field.get("BYTE_ORDER_LE") == "TRUE")
        elif kind == 30:
            written = list((source or "").encode())
            if width > 0:
                written = (written + [0] * width)[:width]
        elif kind in (41, 42):
            if source is None:
                written = [32]
            else:
                value = int(source)
                # A device id is counted from 1 by users and from 0 on the wire,
                # unless it is the protocol's own (already 0-based) value.
                if kind == 42 and not defined:
                    value -= 1
                written = [(value + 32) & 0xFF]
        elif kind == 100:
            checksum_at = len(out)
            checksum_width = width
            checksum_type = int(field.get("CS_TYPE", "0"))
            written = [0] * width
        else:
            raise SystemExit("field kind %d is not worked out here" % kind)
        if field.get("CS_REQ") == "TRUE":
            covered += written
            checksum_type = int(field.get("CS_TYPE", str(message_checksum_type)))
        out += written
    if checksum_at is not None:
        width = checksum_width
        total = sum(covered)
        if checksum_type == 0:
            for i in range(width):
                out[checksum_at + width - 1 - i] = (total >> (8 * i)) & 0xFF if i < 4 else 0
        elif checksum_type == 1:
            out[checksum_at] = (total % 256) % 96 + 32
        elif checksum_type == 2:
            crc = crc16_arc(covered)
            out[checksum_at + width - 1] = crc & 0xFF
            if width > 1:
                out[checksum_at + width - 2] = crc >> 8
        elif checksum_type == 3:
            x = 0
            for b in covered:
                x ^= b
            out[checksum_at] = x
    return out


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        if text[i] == "\\" and text[i + 1:i + 2] == "\\":
            out.append(0x5C)
            i += 2
        elif text[i] == "\\" and text[i + 1:i + 2] == "x":
            out.append(int(text[i + 2:i + 4], 16))
            i += 4
        else:
            out.append(ord(text[i]))
            i += 1
    return out


def received(log, key, channel):
    with open(log, encoding="latin-1") as f:
        for line in f:
            parts = line.rstrip("\n").split(" ", 3)
            if len(parts) == 4 and parts[1] == key and parts[2] == channel:
                print(parts[0] + ": " + " ".join("%02x" % b for b in unescape(parts[3])))


def main():
    if sys.argv[1] == "received":
        received(sys.argv[2], sys.argv[3], sys.argv[4])
        return
    library, protocol, message = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rest = sys.argv[4:]
    device_values = {i: v for i, v in enumerate(a for a in rest if ":" not in a)}
    key_values = {}
    value = None
    for a in rest:
        if a.startswith("key:"):
            n, v = a[4:].split("=", 1)
            key_values[int(n)] = v
        elif a.startswith("value:"):
            value = int(a[6:])
    root = ET.parse(library).getroot()
    definition = next(d for d in root.iter("DEFINITION") if int(d.get("ID", "0")) == protocol)
    print(" ".join("%02x" % b for b in frame(definition, message, device_values, key_values, value)))


if __name__ == "__main__":
    main()
