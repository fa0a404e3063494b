#!/usr/bin/env python3
"""Draws the depth sample: a synthetic scene (a sky, a chequered floor that
runs away from the viewer, a box on it and a ball in front) as a colour
picture and its 16-bit depth map, white near. Writes
samples/depth_scene.png and samples/depth_scene_depth.png (or into the
folder given)."""

import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 480, 300
HORIZON = 120


def png(path, width, height, bits, channels, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    colour_type = {1: 0, 3: 2}[channels]
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bits, colour_type, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def scene(x, y):
    """(r, g, b), depth 0 far .. 1 near, of one pixel."""
    # The ball: nearest, round.
    bx, by, br = 150, 190, 62
    d2 = (x - bx) ** 2 + (y - by) ** 2
    if d2 < br * br:
        z = math.sqrt(br * br - d2) / br
        light = 0.35 + 0.65 * max(0.0, ((bx - 25 - x) * 0.5 + (by - 30 - y) * 0.5 + z * br) / (1.2 * br))
        return (int(235 * light), int(60 * light), int(45 * light)), 0.80 + 0.20 * z
    # The box: halfway, flat-faced.
    if 290 <= x < 400 and 110 <= y < 215:
        shade = 150 if x < 370 else 110
        return (40, 90, shade + 60), 0.5
    if y < HORIZON:
        t = y / HORIZON
        return (int(90 + 80 * t), int(150 + 70 * t), int(230 + 20 * t)), 0.0
    # The floor: farther towards the horizon, squares shrinking with distance.
    t = (y - HORIZON) / (HEIGHT - HORIZON)
    distance = 1.0 / (0.08 + t)
    u = (x - WIDTH / 2) / (60 * (0.08 + t))
    v = distance
    light = (int(u) + int(v * 2) + (u < 0)) % 2
    grey = 200 if light else 70
    return (grey, int(grey * 0.9), int(grey * 0.75)), 0.1 + 0.6 * t


def main(folder):
    colour_rows, depth_rows = [], []
    for y in range(HEIGHT):
        colour, depth = bytearray(), bytearray()
        for x in range(WIDTH):
            (r, g, b), d = scene(x + 0.5, y + 0.5)
            colour += bytes((r, g, b))
            depth += struct.pack(">H", round(d * 65535))
        colour_rows.append(bytes(colour))
        depth_rows.append(bytes(depth))
    png(os.path.join(folder, "depth_scene.png"), WIDTH, HEIGHT, 8, 3, colour_rows)
    png(os.path.join(folder, "depth_scene_depth.png"), WIDTH, HEIGHT, 16, 1, depth_rows)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples"))
