#!/usr/bin/env python3
"""Copies a PNG file with its pixel data deflated (zlib, level 9): the
browser build's picture tool writes PNG files in stored blocks, uncompressed
(it has no zlib), which for the page's larger icons would be a megabyte to
download. Every chunk but the image data is kept as it is; the pixel rows,
filter bytes and all, are the same bytes after inflating, which is checked
before the file is written.

usage: png_deflate.py IN.png OUT.png
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    at = len(SIGNATURE)
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        print(f"png_deflate.py: {sys.argv[1]} is not a PNG file", file=sys.stderr)
        return 1
    parts = list(chunks(data))
    rows = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    packed = zlib.compress(rows, 9)
    assert zlib.decompress(packed) == rows
    out = [SIGNATURE]
    for kind, body in parts:
        if kind == b"IDAT":
            if packed is not None:
                out.append(chunk(b"IDAT", packed))
                packed = None
        else:
            out.append(chunk(kind, body))
    with open(sys.argv[2], "wb") as f:
        f.write(b"".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
