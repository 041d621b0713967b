"""Writes a Windows icon holding the given PNG pictures as they are (each
square, at most 256 pixels): make_icon.py OUT.ico PICTURE.png..."""

import struct
import sys


def size_of(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        raise SystemExit("not a PNG picture")
    return struct.unpack(">II", png[16:24])


def main(out, pictures):
    images = []
    for name in pictures:
        with open(name, "rb") as f:
            png = f.read()
        width, height = size_of(png)
        if width > 256 or height > 256:
            raise SystemExit(f"{name}: larger than 256 pixels")
        images.append((width, height, png))
    images.sort(key=lambda image: image[0])
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for width, height, png in images:
        # 256 is written as 0.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                               len(png), offset)
        offset += len(png)
    with open(out, "wb") as f:
        f.write(header + entries + b"".join(png for _, _, png in images))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
