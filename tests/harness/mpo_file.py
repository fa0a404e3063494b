"""Multi-picture JPEG files (.mpo) put together by hand for the tests: the
JPEGs one after the other, with an APP2 "MPF" index spliced in after the
first one's start marker. Its entry offsets count from the index's own TIFF
header, as 3D cameras write them."""

import struct

DISPARITY = 0x020002  # the type of a view of a stereo pair


def make_mpo(jpegs, big_endian=False):
    """The bytes of a multi-picture file holding the JPEGs (bytes each) in
    index order."""
    assert all(j[:2] == b"\xff\xd8" for j in jpegs), "each part must be a JPEG"
    order = ">" if big_endian else "<"
    count = len(jpegs)
    ifd_size = 2 + 3 * 12 + 4
    tiff_size = 8 + ifd_size + 16 * count
    segment = 2 + 4 + tiff_size
    tiff_start = 2 + 4 + 4  # SOI, APP2 marker and length, "MPF\0"
    first_size = len(jpegs[0]) + 2 + segment
    entries, offset = [], first_size
    for i, jpeg in enumerate(jpegs):
        size = first_size if i == 0 else len(jpeg)
        at = 0 if i == 0 else offset - tiff_start
        if i > 0:
            offset += len(jpeg)
        entries.append(struct.pack(order + "IIIHH", DISPARITY, size, at, 0, 0))
    tiff = (b"MM" if big_endian else b"II") + struct.pack(order + "HI", 42, 8)
    tiff += struct.pack(order + "H", 3)
    tiff += struct.pack(order + "HHI", 0xB000, 7, 4) + b"0100"
    tiff += struct.pack(order + "HHII", 0xB001, 4, 1, count)
    tiff += struct.pack(order + "HHII", 0xB002, 7, 16 * count, 8 + ifd_size)
    tiff += struct.pack(order + "I", 0)
    tiff += b"".join(entries)
    app2 = b"\xff\xe2" + struct.pack(">H", segment) + b"MPF\0" + tiff
    return jpegs[0][:2] + app2 + jpegs[0][2:] + b"".join(jpegs[1:])
