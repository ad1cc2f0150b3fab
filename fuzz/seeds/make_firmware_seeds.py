#!/usr/bin/python3
# Writes the seed inputs of fuzz_firmware (small, valid examples of each format):
#   /usr/bin/python3 fuzz/seeds/make_firmware_seeds.py
import io, os, struct, zipfile, zlib

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_firmware")
os.makedirs(out, exist_ok=True)

def image(hardware_type, payload):
    body = struct.pack(">H", hardware_type) + payload
    rest = struct.pack(">I", len(body)) + body
    return struct.pack(">I", zlib.crc32(rest)) + rest

def zipped(entries):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)
    return buffer.getvalue()

def recovery(boot_id, payload):
    rest = struct.pack(">H", boot_id) + payload
    return struct.pack(">I", zlib.crc32(rest)) + rest

seeds = {
    "plain_trailer": b"plain firmware payload 404000",
    "firmware_zip": zipped([("cpu.img", image(0x6121, b"cpu firmware"))]),
    "package_6121": zipped([("tuvel_v1.zip", zipped([("cpu.img", image(0x6121, b"cpu"))])),
                            ("tuvel_bt_mainboard_v1.xfw", b"main board"),
                            ("bm83_v1.bin", b"bluetooth")]),
    "package_names": b"dorvan_unified_v6.1.2.zip\ndorvan_kx_main_v6.0.xfw\ntuvel_v2.1.0\npirel_amp_v1.bin\n",
    "recovery_plain": recovery(0x6121, b"recovery payload"),
    "recovery_combined_lengths": recovery(0x5020, struct.pack(">I", 4) + b"blk1" + struct.pack(">I", 0xFFFFFFF0)),
}

for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
