#!/usr/bin/env python3
"""Writes the geometry_fuzz seed corpus: the strokes of tests/ink/geometry_test.cpp, laid out in
the order geometry_fuzz.cpp reads them. FuzzedDataProvider takes integers from the end of the
input, most significant byte first, so the values are written back to front."""
import os
import sys


def byte_count(span):
    n = 0
    while n < 8 and (span >> (8 * n)) > 0:
        n += 1
    return n


class Writer:
    def __init__(self):
        self.tail = bytearray()  # in the order the provider consumes them

    def integer(self, value, lo, hi):
        span = hi - lo
        r = value - lo
        n = byte_count(span)
        for i in reversed(range(n)):
            self.tail.append((r >> (8 * i)) & 0xFF)

    def coordinate(self, v):
        self.integer(round(v * 64), -640000, 640000)

    def data(self):
        return bytes(reversed(self.tail))


def seed(points, at, radius, width=8.0, step=3.0, highlighter=False, smooth=True, rgb=(255, 0, 0)):
    w = Writer()
    w.integer(round(width * 64), 0, 6400)
    w.integer(round(radius * 64), 0, 12800)
    w.integer(round(step * 64), 64, 64 * 64)
    w.integer(int(highlighter), 0, 255)
    w.integer(int(smooth), 0, 255)
    for c in rgb:
        w.integer(c, 0, 255)
    w.coordinate(at[0])
    w.coordinate(at[1])
    w.integer(len(points), 0, 200)
    previous = None
    for x, y in points:
        if previous is None:
            w.coordinate(x)
            w.coordinate(y)
        elif abs(x - previous[0]) <= 64 and abs(y - previous[1]) <= 64:
            w.integer(255, 0, 255)  # a short move
            w.integer(round((x - previous[0]) * 64), -4096, 4096)
            w.integer(round((y - previous[1]) * 64), -4096, 4096)
        else:
            w.integer(0, 0, 255)  # a jump
            w.coordinate(x)
            w.coordinate(y)
        previous = (x, y)
    return w.data()


line = [(5.0 * k, 0.0) for k in range(21)]
seeds = {
    "line_middle": seed(line, (50, 0), 6),
    "line_miss": seed(line, (50, 99), 6),
    "line_start": seed(line, (0, 0), 6),
    "line_end_far": seed(line, (108.01, 0), 4),
    "dot_hit": seed([(0, 0)], (4, 0), 3, width=2),
    "dot_whole": seed([(5, 5)], (6, 5), 6, width=4),
    "repeated": seed([(10, 10), (10, 10)], (13, 10), 2, width=2, smooth=False),
    "grazed": seed([(0, 0), (2, 0)], (1, 0.5), 0.6, width=0, smooth=False),
    "long_diagonal": seed([(-10000, -10000), (10000, 10000), (0, 0)], (0, 0), 200, width=100, step=1,
                          highlighter=True),
    "empty": seed([], (0, 0), 10),
}
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "geometry_fuzz")
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
