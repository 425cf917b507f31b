#!/usr/bin/env python3
"""Writes the font fuzzer's seed corpus: a tiny TrueType font made here from nothing, the hostile fonts the checks
must refuse (each one a small change to it), and, when DejaVu Sans is given, the same changes to it.
Usage: make_font_seeds.py OUTPUT_FOLDER [DejaVuSans.ttf]"""
import os
import struct
import sys


def table_directory(tables):
    """A whole font file from (tag, bytes) pairs, in the order given; a tag may come twice."""
    header = struct.pack('>IHHHH', 0x00010000, len(tables), 0, 0, 0)
    offset = 12 + 16 * len(tables)
    records, data = b'', b''
    for tag, body in tables:
        records += struct.pack('>4sIII', tag, 0, offset + len(data), len(body))
        data += body + b'\0' * (-len(body) % 4)
    return header + records + data


def simple_glyph(contours):
    """A simple outline from contours of (x, y, on_curve) points, every coordinate stored in two bytes (a step too
    long for them wraps, as a reader summing shorts takes it)."""
    points = [p for contour in contours for p in contour]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    ends, count = [], 0
    for contour in contours:
        count += len(contour)
        ends.append(count - 1)
    body = struct.pack('>hhhhh', len(contours), min(xs), min(ys), max(xs), max(ys))
    body += b''.join(struct.pack('>H', e) for e in ends) + struct.pack('>H', 0)
    body += bytes(1 if p[2] else 0 for p in points)
    for values in (xs, ys):
        last = 0
        for v in values:
            body += struct.pack('>H', (v - last) & 0xFFFF)
            last = v
    return body


def composite_glyph(component, dx, dy, scale=None):
    """One component placed by a 16-bit offset, with a 2.14 scale when given; its box is the 1000 x 700 of the
    outlines here, moved as far as a short holds."""
    flags = 1 | 2 | (8 if scale is not None else 0)
    box = [max(-32768, min(32767, v)) for v in (dx, dy, 1000 + dx, 700 + dy)]
    body = struct.pack('>hhhhh', -1, *box) + struct.pack('>HHhh', flags, component, dx, dy)
    return body + (struct.pack('>H', scale) if scale is not None else b'')


def character_map(mapping):
    """A format 4 map from {code point: glyph}, one segment each and the closing 0xFFFF."""
    codes = sorted(mapping) + [0xFFFF]
    segments = len(codes)
    power, log = 1, 0
    while power * 2 <= segments:
        power, log = power * 2, log + 1
    deltas = [(mapping[c] - c) & 0xFFFF for c in codes[:-1]] + [1]
    body = struct.pack('>HHHH', segments * 2, power * 2, log, (segments - power) * 2)
    body += b''.join(struct.pack('>H', c) for c in codes) + b'\0\0'
    body += b''.join(struct.pack('>H', c) for c in codes)
    body += b''.join(struct.pack('>H', d) for d in deltas) + b'\0\0' * segments
    subtable = struct.pack('>HHH', 4, 6 + len(body), 0) + body
    return struct.pack('>HHHHI', 0, 1, 3, 1, 12) + subtable


def many_to_one_map(first, last, glyph):
    """A format 13 map taking every code point from first to last to one glyph, as the Unicode full repertoire."""
    subtable = struct.pack('>HHIIIIII', 13, 0, 28, 0, 1, first, last, glyph)
    return struct.pack('>HHHHI', 0, 1, 3, 10, 12) + subtable


def spikes(points, reach):
    """One contour of points alternating between y = -reach and y = +reach, 10 units apart in x."""
    return simple_glyph([[(10 * i, reach if i % 2 else -reach, True) for i in range(points)]])


def doubled(component, box):
    """A composite of two copies of component, its header box (xMin, yMin, xMax, yMax) as given."""
    body = struct.pack('>hhhhh', -1, *box)
    body += struct.pack('>HHhh', 1 | 2 | 0x20, component, 0, 0)  # another component follows
    return body + struct.pack('>HHhh', 1 | 2, component, 0, 0)


def slow_font(reach, box, levels=8):
    """A glyph of 62 spikes doubled through levels of composites, at 8 levels the most vertices the checks allow, and
    every character from U+0020 to U+FFFD mapped to the top one: stb's rasteriser walks every edge on every row."""
    glyphs = [b'', spikes(62, reach)]
    for _ in range(levels):
        glyphs.append(doubled(len(glyphs) - 1, box))
    return tiny_font(glyphs, {}, cmap=many_to_one_map(0x20, 0xFFFD, len(glyphs) - 1))


def tiny_font(glyphs, mapping, extra_tables=(), cmap=None):
    """glyphs: outline bytes per glyph (glyph 0 first); mapping: {code point: glyph}, or the character map given."""
    count = len(glyphs)
    head = struct.pack('>IIIIHH', 0x00010000, 0, 0, 0x5F0F3CF5, 0, 1000) + b'\0' * 16
    head += struct.pack('>hhhhHHhhh', 0, -200, 1000, 800, 0, 8, 2, 1, 0)
    hhea = struct.pack('>Ihhh', 0x00010000, 800, -200, 0) + b'\0' * 24 + struct.pack('>H', count)
    maxp = struct.pack('>IH', 0x00005000, count)
    hmtx = b''.join(struct.pack('>Hh', 1000, 0) for _ in glyphs)
    loca, glyf = b'', b''
    for outline in glyphs:
        loca += struct.pack('>I', len(glyf))
        glyf += outline + b'\0' * (-len(outline) % 4)
    loca += struct.pack('>I', len(glyf))
    tables = [(b'cmap', cmap or character_map(mapping)), (b'glyf', glyf), (b'head', head), (b'hhea', hhea),
              (b'hmtx', hmtx), (b'loca', loca), (b'maxp', maxp)]
    return table_directory(list(extra_tables) + tables)


def tiny_fonts():
    triangle = simple_glyph([[(0, 0, True), (500, 700, True), (1000, 0, True)]])
    square = simple_glyph([[(100, 0, True), (100, 600, True), (600, 600, True), (600, 0, True)]])
    curved = simple_glyph([[(0, 0, False), (300, 700, False), (700, 700, True), (900, 0, False)]])
    lone_off_point = simple_glyph([[(10, 10, False)]])
    mapping = {ord('?'): 1, ord('A'): 2, ord('B'): 3, ord('C'): 4}
    sound = [b'', square, triangle, composite_glyph(2, 100, 0), curved]
    fonts = {'tiny.ttf': tiny_font(sound, mapping)}
    fonts['tiny_off_curve_point.ttf'] = tiny_font([b'', square, lone_off_point, b'', curved], mapping)
    fonts['tiny_composite_beyond_short.ttf'] = tiny_font(sound[:3] + [composite_glyph(2, 30000, 0, 0x7FFF), curved],
                                                         mapping)
    # stb reads the first of two character maps: this one maps nothing, past the table's end.
    fonts['tiny_cmap_twice.ttf'] = tiny_font(sound, mapping, [(b'cmap', b'\0\0\xff\xff')])
    # Spikes reaching far outside the box their composites declare; then spikes inside honest boxes, whose edges
    # still cross every row of every glyph.
    fonts['slow_outside_box.ttf'] = slow_font(30000, (0, 0, 900, 900))
    fonts['slow_inside_box.ttf'] = slow_font(500, (0, -500, 610, 500))
    return fonts


def dejavu_fonts(path):
    """DejaVu Sans itself and with its first directory entry turned into a second character map."""
    good = open(path, 'rb').read()
    twice = bytearray(good)
    size = len(twice)
    twice[12:16] = b'cmap'
    twice[20:28] = struct.pack('>II', size - 4, 4)
    twice[size - 4:] = b'\0\0\xff\xff'
    return {'dejavu.ttf': good, 'dejavu_cmap_twice.ttf': bytes(twice)}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    fonts = tiny_fonts()
    if len(sys.argv) > 2:
        fonts.update(dejavu_fonts(sys.argv[2]))
    for name, data in fonts.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)


main()
