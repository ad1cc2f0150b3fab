#!/usr/bin/python3
# Writes the seed inputs of the targets that read frames, byte streams and
# small binary records (small, valid examples of each kind they read):
#   /usr/bin/python3 fuzz/seeds/make_frame_seeds.py
# fuzz_segments, fuzz_boot_id, fuzz_dorvan_preset_table, fuzz_dorvan_service,
# fuzz_dorvan_tcp_framing, fuzz_udp_framing, fuzz_generic_tcp_framing and
# fuzz_tcp_stream_framing. The older family's frames are taken from the
# seeds of fuzz_halvorin_frames.
import os, struct, zlib

here = os.path.dirname(os.path.abspath(__file__))
ESC, CR, NUL = b"\x1b", b"\r", b"\x00"
PC_MAC = b"0A-BB-CC-DD-EE-0F"          # the PC the service harness plays
DEVICE_MAC = b"00-11-22-33-44-55"


def write(target, name, data):
    folder = os.path.join(here, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- current-family frames ----------------------------------------------------

def numeric_frame(command, segments):
    return ESC + command + b" " + b";".join(n + b":" + v for n, v in segments) + CR


def string_frame(command, segments):
    return ESC + command + b" " + b";".join(n + b":" + v + NUL for n, v in segments) + CR


def stuffed(value):
    """A binary value as the frames carry it: zero-free runs behind their
    length code (254 bytes at most), every byte masked with 0x0D."""
    out, run = bytearray(), bytearray()
    for byte in value:
        if byte == 0:
            out += bytes([len(run) + 1]) + run
            run = bytearray()
            continue
        run.append(byte)
        if len(run) == 254:
            out += bytes([255]) + run
            run = bytearray()
    out += bytes([len(run) + 1]) + run
    return bytes(b ^ 0x0D for b in out)


def binary_frame(command, name, value):
    return ESC + command + b" " + name + b":" + stuffed(value) + CR


heartbeat = string_frame(b"HeartBeat", [
    (b"/Int/SrcMac", DEVICE_MAC), (b"/Int/DestMac", PC_MAC), (b"/Sys/CtrlPort", b"4000"),
    (b"/Sys/Status", b"1"), (b"/Sys/Ip", b"127.0.0.1"), (b"/Dev/Model", b"TUVEL-8"),
    (b"/Sys/Gateway", b"127.0.0.254"), (b"/Sys/Subnet", b"255.0.0.0"), (b"/Sys/Dhcp", b"0")])
udp_test = string_frame(b"Run", [(b"/Int/SrcMac", DEVICE_MAC), (b"/Int/DestMac", PC_MAC),
                                 (b"/Int/UdpTestResp", b"1")])
udp_test_request = string_frame(b"Run", [(b"/Int/SrcMac", DEVICE_MAC), (b"/Int/DestMac", PC_MAC),
                                         (b"/Int/UdpTest", b"1")])
reset = string_frame(b"Reset", [(b"/Int/SrcMac", DEVICE_MAC), (b"/Int/DestMac", PC_MAC)])
ethernet = string_frame(b"SetEthernet", [
    (b"/Int/SrcMac", DEVICE_MAC), (b"/Int/DestMac", PC_MAC), (b"/Sys/Ip", b"192.168.1.20"),
    (b"/Sys/Gateway", b"192.168.1.1"), (b"/Sys/Subnet", b"255.255.255.0"), (b"/Sys/DNSIp", b"192.168.1.1"),
    (b"/Sys/Dhcp", b"0")])
keep_alive = numeric_frame(b"KeepAlive", [(b"/Sys/UpdatePort", b"4001"), (b"/Sys/Status", b"1")])
update = numeric_frame(b"Update", [(b"/DSP/a", b"1"), (b"/DSP/Gain/1/0/0/0/0", b"-12")])
update_str = string_frame(b"UpdateStr", [(b"/Dev/Name", b"Stage left")])
device_info = string_frame(b"Ok", [
    (b"/Int/SrcMac", DEVICE_MAC), (b"/Int/DestMac", PC_MAC), (b"/Sys/Ip", b"127.0.0.1"),
    (b"/Sys/Gateway", b"127.0.0.254"), (b"/Sys/Subnet", b"255.0.0.0"), (b"/Sys/Dhcp", b"0"),
    (b"/Sys/Mac", DEVICE_MAC), (b"/Sys/CtrlPort", b"4000"), (b"/Sys/UpdatePort", b"4001"),
    (b"/Dev/Model", b"TUVEL-8"), (b"/Dev/Name", b"Stage left"), (b"/Sys/Version", b"2.1.0")])
busy = numeric_frame(b"Error", [(b"/Int/Error", b"10")])
ok = numeric_frame(b"Ok", [(b"/DSP/a", b"1")])

# fuzz_dorvan_service: the listener's answer bits (drop 1, new 2, refresh 4)
# in the first byte, then the frame.
for name, frame, answer in [("heartbeat_new", heartbeat, 2), ("heartbeat_refresh", heartbeat, 4),
                            ("udp_test_response", udp_test, 0), ("udp_test_request", udp_test_request, 0),
                            ("reset", reset, 0), ("set_ethernet", ethernet, 0), ("keep_alive", keep_alive, 0),
                            ("update", update, 0), ("update_str", update_str, 0), ("device_info", device_info, 0)]:
    write("fuzz_dorvan_service", name, bytes([answer]) + frame)

# fuzz_dorvan_tcp_framing: the chunk size less one, then what the device sends.
write("fuzz_dorvan_tcp_framing", "replies", bytes([15]) + ok + device_info + update)
write("fuzz_dorvan_tcp_framing", "busy_then_ok", bytes([0]) + b"noise" + busy + ok)
write("fuzz_dorvan_tcp_framing", "whole", bytes([255]) + update_str + keep_alive)

# fuzz_segments: the segment parts of frames (numeric, string, byte data).
write("fuzz_segments", "numeric", b"/DSP/a:1;/DSP/Gain/1/0/0/0/0:-12" + CR)
write("fuzz_segments", "strings", b"/CTL/Name:Stage left\x00;/D_B/Block:\x01\x02\x03\x00" + CR)
write("fuzz_segments", "mixed", b"/Sys/Status:1;/CTL/Text:a\x00;/DSP/b:2;/D_B/x:\xff\xfe" + CR)

# --- preset table: 80-byte records (slot, size, flag, name, hash, spare) ------

def preset_record(slot, size, name, digest):
    return (struct.pack(">HIB", slot, size, 1) + name.ljust(32, b"\x00") + digest.ljust(32, b"\x00")).ljust(80, b"\x00")


table = (preset_record(0, 1024, b"Opening", b"0123456789abcdef0123456789abcdef")
         + preset_record(5, 20, b"Speech", b"fedcba9876543210fedcba9876543210")
         + preset_record(199, 7, b"Last slot", b"")
         + preset_record(200, 9, b"Out of range", b""))
write("fuzz_dorvan_preset_table", "table", table)
write("fuzz_dorvan_preset_table", "ok_reply", binary_frame(b"Ok", b"/Dev/PresetInfo", table))

# --- boot id: CRC-32 of what follows, big-endian, then the boot id ------------

def boot_file(boot_id, payload):
    rest = struct.pack(">H", boot_id) + payload
    return struct.pack(">I", zlib.crc32(rest)) + rest


write("fuzz_boot_id", "recovery", boot_file(0x6121, b"recovery image"))
write("fuzz_boot_id", "firmware", boot_file(0x5020, bytes(range(64))))

# --- byte streams --------------------------------------------------------------

def chunks(data, size, long_chunks=False):
    """Length-prefixed chunks; with long_chunks, 0xFF and a 16-bit length."""
    out = bytearray()
    for i in range(0, len(data), size):
        piece = data[i:i + size]
        out += (b"\xff" + struct.pack(">H", len(piece)) if long_chunks else bytes([len(piece)])) + piece
    return bytes(out)


halvorin = b""
folder = os.path.join(here, "fuzz_halvorin_frames")
for name in sorted(os.listdir(folder)):
    with open(os.path.join(folder, name), "rb") as f:
        halvorin += f.read()
third_party = b"SET /DSP/Gain/1 -10\rGET /DSP/Gain/1\rSUBSCRIBE /DSP/Mute/2\r"

# fuzz_udp_framing: the framer in the first byte (0 current family, 1 older
# family, 2 generic stop, 3 generic start and stop), then chunks.
write("fuzz_udp_framing", "dorvan", b"\x00" + chunks(heartbeat + update + b"\xfe" + keep_alive, 40))
with open(os.path.join(folder, "dsp-read"), "rb") as f:
    write("fuzz_udp_framing", "halvorin", b"\x01" + chunks(f.read(), 255, True))
write("fuzz_udp_framing", "generic_stop", b"\x02\x00\x00" + b"<" + b"\n" + chunks(b"POWER ON\nPOWER?\n", 5))
write("fuzz_udp_framing", "generic_start_stop", b"\x03\x00\x01" + b"<" + b">\r" + chunks(b"xx<VOL 10>\r<MUTE>\r", 7))

# fuzz_generic_tcp_framing: start length (mod 5), stop length (mod 5), chunk
# size (low 6 bits) and start/stop mode (0x80), then start, stop and stream.
write("fuzz_generic_tcp_framing", "stop_only", b"\x00\x01\x07" + b"\n" + b"POWER ON\nPOWER?\nINPUT 3\n")
write("fuzz_generic_tcp_framing", "start_stop", b"\x01\x02\x83" + b"<" + b">\r" + b"junk<VOL 10>\r<MUTE 1>\r<")
write("fuzz_generic_tcp_framing", "long", b"\x02\x02\xbf" + b"\x02\x02" + b"\x03\x03"
      + (b"\x02\x02" + b"A" * 300 + b"\x03\x03") * 4)

# fuzz_tcp_stream_framing: chunks fed to every framer (current-family frames,
# controller reads, older-family frames, 3rd-party lines).
write("fuzz_tcp_stream_framing", "dorvan", chunks(ok + device_info + update, 60))
write("fuzz_tcp_stream_framing", "halvorin", chunks(halvorin, 17))
write("fuzz_tcp_stream_framing", "third_party", chunks(third_party, 9))
