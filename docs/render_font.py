#!/usr/bin/env python3
"""Draws the built-in bitmap font from its table (tools/font_table.cpp) into
docs/font.png: the 96 glyphs enlarged four times in a 16 x 6 grid, labelled
with their codes in the font itself, and sample lines at 1:1 and 2:1.

Usage: python3 docs/render_font.py [output.png]
"""
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, '..', 'tools', 'font_table.cpp')
CELL_W, CELL_H, FIRST = 8, 14, 0x20

INK = (255, 255, 255)
CELL = (40, 40, 48)
PAPER = (0, 0, 0)
LABEL = (136, 136, 255)
SAMPLE = (255, 255, 0)


def read_table(path):
    source = open(path, encoding='utf-8').read()
    body = source[source.index('FontGlyphs'):]
    glyphs = []
    for m in re.finditer(r'\{((?:\s*0x[0-9A-Fa-f]{2}\s*,?){14})\}', body):
        glyphs.append([int(b, 16) for b in re.findall(r'0x([0-9A-Fa-f]{2})', m.group(1))])
    if len(glyphs) != 96:
        sys.exit('expected 96 glyphs in %s, found %d' % (path, len(glyphs)))
    return glyphs


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [[PAPER] * width for _ in range(height)]

    def fill(self, x, y, w, h, colour):
        for yy in range(max(y, 0), min(y + h, self.height)):
            row = self.rows[yy]
            for xx in range(max(x, 0), min(x + w, self.width)):
                row[xx] = colour

    def glyph(self, glyphs, code, x, y, scale, colour):
        if not FIRST <= code < FIRST + 96:
            return
        for i, bits in enumerate(glyphs[code - FIRST]):
            for j in range(CELL_W):
                if bits & (0x80 >> j):
                    self.fill(x + j * scale, y + i * scale, scale, scale, colour)

    def text(self, glyphs, s, x, y, scale, colour):
        for k, ch in enumerate(s):
            self.glyph(glyphs, ord(ch), x + k * CELL_W * scale, y, scale, colour)

    def png(self):
        raw = b''.join(b'\0' + bytes(c for px in row for c in px) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack('>IIBBBBB', self.width, self.height, 8, 2, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def render(glyphs):
    scale, gap, margin = 4, 4, 8
    pitch_x, pitch_y = CELL_W * scale + gap, CELL_H * scale + gap
    label_w = 3 * CELL_W * 2  # "7x" at 2:1 and a space
    grid_x, grid_y = margin + label_w, margin + CELL_H * 2 + gap
    samples = [''.join(chr(c) for c in range(0x20, 0x50)), ''.join(chr(c) for c in range(0x50, 0x80)),
               'The quick brown fox jumps over the lazy dog. 0123456789',
               'THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! R G B Cr Cb']
    sample_y = grid_y + 6 * pitch_y + margin
    width = max(grid_x + 16 * pitch_x + margin, margin + 56 * CELL_W * 2 + margin)
    height = sample_y + len(samples) * (CELL_H + 2) + 2 * (CELL_H * 2 + 4) + margin
    c = Canvas(width, height)
    for col in range(16):
        c.text(glyphs, '%X' % col, grid_x + col * pitch_x + (CELL_W * scale - CELL_W * 2) // 2,
               margin, 2, LABEL)
    for row in range(6):
        y = grid_y + row * pitch_y
        c.text(glyphs, '%Xx' % (row + 2), margin, y + (CELL_H * scale - CELL_H * 2) // 2, 2, LABEL)
        for col in range(16):
            x = grid_x + col * pitch_x
            c.fill(x, y, CELL_W * scale, CELL_H * scale, CELL)
            c.glyph(glyphs, FIRST + row * 16 + col, x, y, scale, INK)
    y = sample_y
    for s in samples:  # 1:1, as the program draws it
        c.text(glyphs, s, margin, y, 1, SAMPLE)
        y += CELL_H + 2
    for s in samples[2:]:  # 2:1
        c.text(glyphs, s, margin, y, 2, SAMPLE)
        y += CELL_H * 2 + 4
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, 'font.png')
    with open(out, 'wb') as f:
        f.write(render(read_table(TABLE)).png())


if __name__ == '__main__':
    main()
