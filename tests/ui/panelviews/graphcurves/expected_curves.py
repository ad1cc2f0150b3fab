#!/usr/bin/python3
"""Expected graph curves for the curve engine's tests.

Reads a JSON list of cases (kind, count, points, values by role and band,
custom coefficients) from the file named first and prints a JSON object:
the magnitude (dB) and phase (radians) of every case, evaluated directly
with numpy from the filter definitions, and the crossover prototype rows
designed with scipy.signal (prototypes.py).

Sections are evaluated as N / D with N = b0 e^-2jw + b1 e^-jw + b2 and
D = e^-2jw + a1 e^-jw + a2; the crossovers are not transformed coefficient
by coefficient but evaluated by putting the all-pass substitution
z^-1 -> (z^-1 - alpha) / (1 - alpha z^-1) into the prototype itself.
"""
import json
import sys

import numpy as np

import prototypes

PI = 3.1416
OMEGA48 = 1.309e-4
TAN48 = 6.545e-5
OMEGA96 = 6.545e-5
WARP96 = 3.273e-5
FIR_OMEGA = np.float32(2 * np.pi) / 48000.0

GEQ = [20, 25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
       800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000]
FIR_TAPS = [127, 255, 383, 511, 639, 767, 1023, 2047, 3071, 4095, 4095, 4095]
MIN_HP_GIVEN = [2400, 1200, 800, 500, 400, 350, 335, 325, 265, 250, 210, 180]
LIMITS = {0: (1, 8), 1: (1, 1), 2: (1, 1), 3: (1, 1), 4: (1, 1), 5: (1, 1), 6: (1, 1), 7: (10, 31), 8: (1, 10), 9: (1, 10)}

# The rows the engine takes as given (the derived ones come from scipy).
GIVEN_ROWS = {
    ("butter", 0): (0.5, [0, 0, 0, 1]),
    ("butter", 1): (0.29289321881345, [-0.17157288, 0, 1, 2]),
    ("butter", 3): (0.09398085143379, [-0.03956613, 0, 1.00022093, 2.00022091, -0.44646269, 0, 0.99977912, 1.99977909]),
    ("bessel", 1): (0.26794919243112, [-0.07179677, 0, 1, 2]),
    ("bessel", 2): (0.14494659203348, [0, 0.03007827, 0, 1.00000388, -0.16062275, -0.03490953, 0.99999612, 1.99999612]),
}


def min_high_pass(index):
    index = min(max(index, 0), 83)
    return MIN_HP_GIVEN[index] if index < 12 else int(np.floor(2160.0 / (index + 1) + 0.5))


def prototype_table():
    out = {}
    for family in ("butter", "bessel"):
        rows = prototypes.rows(family)
        for slope in range(8):
            gain, values = GIVEN_ROWS.get((family, slope), rows[slope])
            out[(family, slope)] = (gain, list(values) + [0.0] * (16 - len(values)))
    return out


def grid(points):
    n = np.arange(points)
    return 20.0 * 10.0 ** (n / (points // 3))


def section(b0, b1, b2, a1, a2, w):
    e1, e2 = np.exp(-1j * w), np.exp(-2j * w)
    return (b0 * e2 + b1 * e1 + b2) / (e2 + a1 * e1 + a2)


def add_sections(responses):
    mag = sum(20.0 * np.log10(np.abs(h)) for h in responses) if responses else None
    phase = sum(np.angle(h) for h in responses) if responses else None
    return mag, phase


def v(case, role, band=0):
    return float(case["values"].get(str(role), [0.0] * 32)[band])


def biquad_kinds(case, w, f_grid):
    kind = case["kind"]
    lo, hi = LIMITS[kind]
    count = min(max(case["count"], lo), hi)
    responses = []
    for i in range(count):
        if v(case, 5, i) == 1:
            continue
        f = min(max(v(case, 1, i), 20.0), 20000.0)
        bw = min(max(v(case, 2, i), 0.01), 4.0)
        gain = v(case, 0, i) if kind in (0, 1, 2, 7) else 0.0
        if kind == 3:
            angle = min(max(v(case, 4, i), 0.0), 179.9)
            with np.errstate(divide="ignore"):
                f = min(max(f / np.tan(angle * PI / 360.0), 20.0), 20000.0)
        if kind == 7:
            if count == 10:
                f, bw = GEQ[3 * i + 2], 1.0
            elif count == 15:
                f, bw = GEQ[2 * i + 1], 0.66
            elif count == 31:
                f, bw = GEQ[i], 0.33
            else:
                f, bw = GEQ[0], 0.33
        A = 10.0 ** (gain / 40.0)
        w0 = f * OMEGA48
        Q = 2.0 ** (bw / 2.0) / (2.0 ** bw - 1.0)
        if kind in (0, 7):
            V0, K = A * A, np.tan(f * TAN48)
            if V0 >= 1:
                d = 1 + K / Q + K * K
                b = ((1 + V0 * K / Q + K * K) / d, 2 * (K * K - 1) / d, (1 - V0 * K / Q + K * K) / d)
                a = (2 * (K * K - 1) / d, (1 - K / Q + K * K) / d)
            else:
                d = 1 + K / (V0 * Q) + K * K
                b = ((1 + K / Q + K * K) / d, 2 * (K * K - 1) / d, (1 - K / Q + K * K) / d)
                a = (2 * (K * K - 1) / d, (1 - K / (V0 * Q) + K * K) / d)
        elif kind in (1, 2):
            # Audio EQ Cookbook shelves
            cw, alpha = np.cos(w0), np.sin(w0) / (2 * Q)
            ra = 2 * np.sqrt(A) * alpha
            if kind == 1:
                bb = (A * ((A + 1) + (A - 1) * cw + ra), -2 * A * ((A - 1) + (A + 1) * cw), A * ((A + 1) + (A - 1) * cw - ra))
                aa = ((A + 1) - (A - 1) * cw + ra, 2 * ((A - 1) - (A + 1) * cw), (A + 1) - (A - 1) * cw - ra)
            else:
                bb = (A * ((A + 1) - (A - 1) * cw + ra), 2 * A * ((A - 1) - (A + 1) * cw), A * ((A + 1) - (A - 1) * cw - ra))
                aa = ((A + 1) + (A - 1) * cw + ra, -2 * ((A - 1) + (A + 1) * cw), (A + 1) + (A - 1) * cw - ra)
            b = tuple(x / aa[0] for x in bb)
            a = (aa[1] / aa[0], aa[2] / aa[0])
        elif kind == 3:
            c = -(np.cos(w0) - np.sin(w0) / np.tan((w0 + 1.5708) / 2))
            b, a = (c, 1.0, 0.0), (c, 0.0)
        else:
            k = f / 19200.0 + 0.001
            r = min(0.999999, max(1 - k, (1 - k) + k * np.log10(Q + 0.5) / 1.86))
            b, a = (r * r, -2 * r * np.cos(w0), 1.0), (-2 * r * np.cos(w0), r * r)
        responses.append(section(b[0], b[1], b[2], a[0], a[1], w))
    return add_sections(responses)


def crossover(case, f_grid, table):
    kind = case["kind"]
    if v(case, 5) == 1 or v(case, 6) < 1:
        return np.zeros(len(f_grid)), np.zeros(len(f_grid))
    family, slope = int(v(case, 6)), int(min(max(v(case, 3), 0), 7))
    f = min(max(v(case, 1), 20.0), 20000.0)
    if kind == 5:
        f = 48000.0 - f
    x = f * WARP96
    alpha = np.sin(0.7854 - x) / np.sin(x + 0.7854)
    row = slope // 2 if family == 2 else slope
    gain, values = table[("butter" if family <= 2 else "bessel", row)]
    w = f_grid * OMEGA96
    # the view evaluates the conjugate of the usual response
    zinv = np.exp(1j * w)
    if kind == 5:
        zinv = -zinv
    u = (zinv - alpha) / (1 - alpha * zinv)
    order = row + 1
    responses = []
    for _ in range(2 if family == 2 else 1):
        g, at = gain, 0
        if order % 2:
            responses.append(g * (1 + values[3] * u))
            g, at = 1.0, 4
        for _j in range(order // 2):
            a2, a1, b2, b1 = -values[at], -values[at + 1], values[at + 2], values[at + 3]
            responses.append(g * (1 + b1 * u + b2 * u * u) / (1 + a1 * u + a2 * u * u))
            g, at = 1.0, at + 4
    return add_sections(responses)


def i0(x):
    if abs(x) < 3.75:
        t = (x / 3.75) ** 2
        return 1 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813)))))
    t = 3.75 / abs(x)
    p = [0.39894228, 0.01328592, 0.00225319, -0.00157565, 0.00916281, -0.02057706, 0.02635537, -0.01647633, 0.00392377]
    return np.exp(abs(x)) / np.sqrt(abs(x)) * sum(c * t ** i for i, c in enumerate(p))


def fir_taps(case):
    lo, hi = LIMITS[case["kind"]]
    taps = FIR_TAPS[min(max(case["count"], lo), hi) - 1]
    if case["kind"] == 9:
        taps += 1
        h = np.zeros(taps, dtype=np.float32)
        given = np.array(case.get("coefficients", []), dtype=np.float32)[:taps]
        h[: len(given)] = given
        return h
    high, low = v(case, 7) != 0, v(case, 8) != 0
    index = taps // 50 - 1
    minimum = min_high_pass(index)
    fh = max(v(case, 9), minimum)
    fl = max(v(case, 10), int((index * 0.5 / 80 + 0.5) * minimum))
    h = np.zeros(taps)
    if not high and not low:
        h[0] = 1.0
        return h.astype(np.float32)
    if high and low and fh >= fl:
        return h.astype(np.float32)
    c = (taps - 1) / 2.0
    m = np.arange(taps) - c
    window = np.array([i0(12.265 * np.sqrt(max(0.0, 1 - (x / c) ** 2))) for x in m]) / i0(12.265)
    with np.errstate(divide="ignore", invalid="ignore"):
        if high and not low:
            ideal = -np.sin(2 * PI * fh * m / 48000) / (PI * m)
            centre = 1 - 2 * fh / 48000
        elif low and not high:
            ideal = np.sin(2 * PI * fl * m / 48000) / (PI * m)
            centre = 2 * fl / 48000
        else:
            ideal = 2 * np.cos(PI * (fl + fh) * m / 48000) * np.sin(PI * (fl - fh) * m / 48000) / (PI * m)
            centre = 2 * (fl - fh) / 48000
    ideal[m == 0] = centre
    return (ideal * window).astype(np.float32)


def fir(case, f_grid):
    h = fir_taps(case).astype(np.float64)
    w = FIR_OMEGA * np.floor(f_grid)
    k = np.arange(len(h))
    re = np.cos(np.outer(w, k)) @ h
    im = np.sin(np.outer(w, k)) @ h
    power = re * re + im * im
    with np.errstate(divide="ignore"):
        mag = np.where(power == 0, -80.0, 10 * np.log10(power))
    return mag.astype(np.float32).astype(np.float64), np.arctan2(-im, re).astype(np.float32).astype(np.float64)


def curve(case, table):
    f_grid = grid(case["points"])
    kind = case["kind"]
    if kind in (5, 6):
        mag, phase = crossover(case, f_grid, table)
    elif kind in (8, 9):
        mag, phase = fir(case, f_grid)
    else:
        mag, phase = biquad_kinds(case, f_grid * OMEGA48, f_grid)
    if mag is None:
        mag, phase = np.zeros(len(f_grid)), np.zeros(len(f_grid))
    return {"magnitude": list(map(float, mag)), "phase": list(map(float, phase))}


def main():
    with open(sys.argv[1]) as f:
        cases = json.load(f)
    table = prototype_table()
    out = {
        "curves": [curve(case, table) for case in cases],
        "prototypes": {"%s%d" % key: {"gain": g, "values": vals} for key, (g, vals) in table.items()},
        "designed": {"%s%d" % (fam, s): {"gain": g, "values": vals + [0.0] * (16 - len(vals))}
                     for fam in ("butter", "bessel") for s, (g, vals) in enumerate(prototypes.rows(fam))},
        "minHighPass": [min_high_pass(i) for i in range(84)],
    }
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
