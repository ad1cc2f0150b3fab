#!/usr/bin/python3
# Writes the seed inputs of fuzz_halvorin_pc_panel: runs of older-family
# request frames, each preceded by its size (2 bytes, big-endian):
#   /usr/bin/python3 fuzz/seeds/make_pc_panel_seeds.py
import os, struct

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_halvorin_pc_panel")
os.makedirs(out, exist_ok=True)

PEER = bytes([0x00, 0x1B, 0x2C, 0x00, 0x00, 0x42])
LOCAL = bytes([0x00, 0x1B, 0x2C, 0xAA, 0xBB, 0xCC])

def frame(kind, payload, extended=False):
    f = bytearray([0x04, 0, 0, 0, 0x01]) + PEER + LOCAL + bytes([kind, 0]) + payload
    length = len(f) - 1
    f.append(0x05)
    if extended:
        f[1:3] = b"\xff\xff"
        f[21:25] = struct.pack(">I", length)
    else:
        f[1:3] = struct.pack(">H", length)
    f[3] = (sum(f[1:length + 1]) - f[3]) & 0xFF
    return bytes(f)

def cpu(command, w1=0, w2=0, tail=b""):
    return frame(1, struct.pack(">HHH", command, w1, w2) + tail)

def pc_data(command, name, data):
    return frame(3, struct.pack(">HI", command, 0) + name.ljust(32, b"\0") + struct.pack(">I", len(data)) + data, True)

def address(module, kind, module_id, channel, aux, parameter):
    return module.ljust(8, b"\0") + struct.pack(">BHBBB", kind, module_id, channel, aux, parameter)

def run(*frames):
    return b"".join(struct.pack(">H", len(f)) + f for f in frames)

seeds = {
    "preset_transfer": run(cpu(0x002C, 5), cpu(0x002E, 5, 0, b"abc"), cpu(0x002E, 5, 1, b"def"), cpu(0x0030, 5)),
    "file_transfer_out_of_turn": run(cpu(0x003D), cpu(0x003F, 0, 1, b"late"), cpu(0x003F, 0, 0, b""), cpu(0x003D), cpu(0x0041), cpu(0x0041)),
    "firmware_ends": run(cpu(0x0022), cpu(0x0024, 0, 0, b"image"), cpu(0x0025), cpu(0x0026)),
    "requests": run(cpu(0x0001, 1, 2), cpu(0x0036), cpu(0x000B, 0, 0, b"Lobby".ljust(32, b"\0")), cpu(0x000D, 0, 0, b"\x01"), cpu(0x0099)),
    "pc_data": run(pc_data(0x8200, b"", b"<PANEL/>"), pc_data(0x8202, b"logo.png", b"\x89PNG"), pc_data(0x8202, b"../x", b"x"),
                   pc_data(0x8204, b"", b"PK"), pc_data(0x8206, b"", b"")),
    "dsp": run(frame(0, address(b"GAIN1", 3, 0x8102, 1, 2, 4) + struct.pack(">i", -5)),
               frame(2, struct.pack(">H", 3) + b"".join(address(b"M%d" % i, 1, 200 + i, i, 0, 9) + struct.pack(">i", i) for i in range(3))),
               frame(7, b"\0" * 6)),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
