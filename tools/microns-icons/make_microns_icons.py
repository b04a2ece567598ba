#!/usr/bin/env python3
"""Writes the built-in named icon table ("microns-icons.txt") from the icon font's SVG form.

Each line is "name;left top width height;path data": the glyph's outline scaled to a box 480
high with y growing downwards, in absolute SVG path commands. The icon names and the glyphs
they are drawn with come from icon-names.txt; the glyph ids are matched to code points
through the font's icons.yml.

usage: make_microns_icons.py icon-names.txt icons.yml font.svg out.txt
"""
import re
import sys
import xml.etree.ElementTree as ET

BOX_HEIGHT = 480
ARGUMENT_COUNTS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}
TOKEN = re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def read_names(path):
    names = []
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        fields = line.split()
        names.append((fields[0], fields[1] if len(fields) > 1 else None))
    return names


def read_code_points(path):
    code_points = {}
    current = None
    for line in open(path, encoding="utf-8"):
        m = re.match(r"\s+id:\s+(\S+)", line)
        if m:
            current = m.group(1)
            continue
        m = re.match(r"\s+unicode:\s+([0-9a-fA-F]+)", line)
        if m and current:
            code_points[current] = chr(int(m.group(1), 16))
            current = None
    return code_points


def read_glyphs(path):
    root = ET.parse(path).getroot()
    ns = {"svg": "http://www.w3.org/2000/svg"}
    font = root.find(".//svg:font", ns)
    face = font.find("svg:font-face", ns)
    advance = float(font.get("horiz-adv-x"))
    ascent = float(face.get("ascent"))
    em = float(face.get("units-per-em"))
    glyphs = {}
    for g in font.findall("svg:glyph", ns):
        if g.get("unicode") and g.get("d"):
            glyphs[g.get("unicode")] = (float(g.get("horiz-adv-x", advance)), g.get("d"))
    return glyphs, ascent, em


def number(v):
    text = "%.2f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def convert_path(d, ascent, scale):
    """Rewrites path data in absolute commands, flipped to y-down and scaled."""
    tokens = TOKEN.findall(d)
    out = []
    i = 0
    command = None
    cx = cy = sx = sy = 0.0

    def to_x(x):
        return x * scale

    def to_y(y):
        return (ascent - y) * scale

    while i < len(tokens):
        if tokens[i].isalpha():
            command = tokens[i]
            i += 1
        upper = command.upper()
        relative = command != upper
        count = ARGUMENT_COUNTS[upper]
        args = [float(t) for t in tokens[i:i + count]]
        i += count
        if upper == "Z":
            out.append("Z")
            cx, cy = sx, sy
            continue
        if upper == "H":
            cx = cx + args[0] if relative else args[0]
            out.append("H" + number(to_x(cx)))
            continue
        if upper == "V":
            cy = cy + args[0] if relative else args[0]
            out.append("V" + number(to_y(cy)))
            continue
        if upper == "A":
            rx, ry, rotation, large, sweep, x, y = args
            if relative:
                x, y = x + cx, y + cy
            cx, cy = x, y
            out.append("A%s %s %s %d %d %s %s" % (number(rx * scale), number(ry * scale), number(-rotation), large,
                                                  1 - sweep, number(to_x(x)), number(to_y(y))))
            continue
        points = []
        for k in range(0, count, 2):
            x, y = args[k], args[k + 1]
            if relative:
                x, y = x + cx, y + cy
            points.append((x, y))
        cx, cy = points[-1]
        if upper == "M":
            sx, sy = cx, cy
            command = "l" if relative else "L"
        out.append(upper + " ".join(number(to_x(x)) + " " + number(to_y(y)) for x, y in points))
    return "".join(out)


def main(names_path, yml_path, svg_path, out_path):
    code_points = read_code_points(yml_path)
    glyphs, ascent, em = read_glyphs(svg_path)
    scale = BOX_HEIGHT / em
    lines = []
    for name, glyph_id in read_names(names_path):
        glyph = glyphs.get(code_points.get(glyph_id, ""))
        if glyph is None:
            continue
        advance, d = glyph
        width = round(advance * scale)
        lines.append("%s;0 0 %d %d;%s" % (name, width, BOX_HEIGHT, convert_path(d, ascent, scale)))
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
