#!/usr/bin/env python3
# Writes the engine's own small pictures: the wavy underline at 96 and 192 dpi, the element
# highlight, and the two diagonal hatches. All tile seamlessly; the waves and hatches are
# black ink on transparency, so that colorize turns the ink into the colour it is given.
import math
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) bytes; written as 8-bit RGBA without filtering."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                  chunk(b"IEND", b""))


def ink(coverage):
    return (0, 0, 0, max(0, min(255, round(coverage * 255))))


def wave(scale):
    """One period across the width; the stroke's coverage falls off with its distance."""
    width, height = 6 * scale, 3 * scale
    middle, amplitude, half_stroke = (height - 1) / 2, (height - 1) / 2 - 0.25 * scale, 0.6 * scale

    def pixel(x, y):
        best = min(abs(y - (middle - amplitude * math.sin(2 * math.pi * (x + dx / 8) / width)))
                   for dx in range(-4, 5))
        return ink(1.5 - best / half_stroke if best > half_stroke * 0.5 else 1)

    return width, height, pixel


def hatch(rising):
    """Two-pixel lines every 8 pixels, one diagonal or the other."""
    def pixel(x, y):
        phase = (x + y if rising else x - y) % 8
        return ink(1 if phase in (0, 1) else 0)

    return 8, 8, pixel


def highlight(x, y):
    return (255, 235, 59, 96)


def main(folder):
    pictures = {
        "red-wave.png": wave(1),
        "red-wave-2x.png": wave(2),
        "highlight.png": (8, 8, highlight),
        "nwse-hatch.png": hatch(False),
        "nesw-hatch.png": hatch(True),
    }
    for name, (width, height, pixel) in pictures.items():
        write_png(folder + "/" + name, width, height, pixel)


if __name__ == "__main__":
    main(sys.argv[1])
