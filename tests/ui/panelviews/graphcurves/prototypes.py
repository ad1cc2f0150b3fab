"""Crossover prototype sections designed at a quarter of the sample rate.

Each row holds, for the order row + 1, a first-order section when the order
is odd and then the second-order sections, ordered from the pole nearest the
origin outwards; each section is written as (-a2, -a1, b2, b1) with b0 = 1
and a0 = 1 (zeros at z = -1), and the row gain makes the gain at DC 1.
"""
import numpy as np
from scipy import signal


def design(family, order):
    if family == "butter":
        z, p, k = signal.butter(order, 0.5, output="zpk")
    else:
        z, p, k = signal.bessel(order, 0.5, norm="phase", output="zpk")
    real = sorted([q.real for q in p if abs(q.imag) < 1e-12], key=abs)
    pairs = sorted([q for q in p if q.imag > 1e-12], key=abs)
    sections = []
    dc = 1.0
    for q in real:
        sections.append((0.0, q, 0.0, 1.0))
        dc *= 2.0 / (1.0 - q)
    for q in pairs:
        a1 = -2.0 * q.real
        a2 = abs(q) ** 2
        sections.append((-a2, -a1, 1.0, 2.0))
        dc *= 4.0 / (1.0 + a1 + a2)
    return sections, 1.0 / dc


def rows(family):
    out = []
    for order in range(1, 9):
        sections, gain = design(family, order)
        values = [v for s in sections for v in s]
        values += [0.0] * (16 - len(values))
        out.append((gain, values))
    return out


if __name__ == "__main__":
    for family in ("butter", "bessel"):
        print(family)
        for gain, values in rows(family):
            print("%.14f" % gain, ", ".join("%.8f" % v for v in values))
