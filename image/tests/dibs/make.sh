#!/usr/bin/env bash
# Remakes the BMP files beside this script with ImageMagick's BMP writer
# (convert, Debian's imagemagick 6) from the PPM pictures here, which the
# clipboard tests compare the decoded pixels with. A test drops each file's
# 14-byte file header: the rest is the block a program puts as CF_DIB.
set -euo pipefail
cd "$(dirname "$0")"
convert many.ppm -type TrueColor bmp3:rgb24.bmp                    # 40-byte header, 24 bits
convert many.ppm -type Palette -compress None bmp3:pal8.bmp       # 8-bit palette
convert six.ppm -type Palette -compress None bmp3:pal4.bmp        # 4-bit palette
convert two.ppm -type Palette -compress None bmp3:pal1.bmp        # 1-bit palette
convert many.ppm -type Palette bmp3:rle8.bmp                      # the writer's default for a palette: RLE8
convert many.ppm -type Palette bmp2:core8.bmp                     # 12-byte core header, 3-byte entries
convert many.ppm -type TrueColor bmp:v5_24.bmp                    # 124-byte header, 24 bits
convert many.ppm -type Palette -compress None bmp:v5_8.bmp        # 124-byte header, 8-bit palette
convert many.ppm -alpha set -channel A -fx '(i+j)/8' +channel bmp:v5_32a.bmp  # 32-bit masks with alpha
convert many.ppm -define bmp:subtype=RGB565 bmp:rgb565.bmp    # 16-bit 5-6-5 masks
convert many.ppm -define bmp:subtype=RGB555 bmp:rgb555.bmp    # 16-bit 5-5-5 masks
