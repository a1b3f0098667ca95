#!/usr/bin/env python3
"""Writes the small PNG files of the transparent-colour tests (run from this folder).

Each file is built chunk by chunk so that the chunks the key-colour reader looks at (tRNS,
PLTE, bKGD) hold exactly the values the tests expect, including broken ones."""
import struct
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour_type, rows, extra=(), idat=True):
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0))
    for kind, data in extra:
        out += chunk(kind, data)
    if idat:
        raw = b"".join(b"\x00" + bytes(r) for r in rows)
        out += chunk(b"IDAT", zlib.compress(raw))
    out += chunk(b"IEND", b"")
    return out


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


PALETTE = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])  # red, green, blue

# Palette entries red, green, blue with alpha 255, 255, 0: blue is the key.
write("key-palette-trns.png",
      png(4, 1, 8, 3, [[0, 1, 2, 2]], [(b"PLTE", PALETTE), (b"tRNS", bytes([255, 255, 0]))]))
# RGBA without a background chunk: white is the key.
write("key-rgba-nobkgd.png", png(2, 1, 8, 6, [[10, 20, 30, 255, 40, 50, 60, 0]]))
# RGBA with a 16-bit background 0x0012, 0x0034, 0x0056: the low bytes make the key.
write("key-rgba-bkgd.png",
      png(2, 1, 8, 6, [[10, 20, 30, 255, 40, 50, 60, 0]], [(b"bKGD", bytes([0, 0x12, 0, 0x34, 0, 0x56]))]))
# Grey with alpha and a background grey of 0x80.
write("key-graya-bkgd.png", png(2, 1, 8, 4, [[100, 255, 200, 0]], [(b"bKGD", bytes([0, 0x80]))]))
# Grey without alpha or tRNS: no key.
write("key-gray.png", png(2, 1, 8, 0, [[100, 200]]))
# RGB with a tRNS colour: the reader gives no key for this colour type.
write("key-rgb-trns.png", png(2, 1, 8, 2, [[1, 2, 3, 4, 5, 6]], [(b"tRNS", bytes([0, 1, 0, 2, 0, 3]))]))
# Two palette entries but four alpha values: more than the palette holds.
write("key-trns-too-long.png",
      png(2, 1, 8, 3, [[0, 1]], [(b"PLTE", PALETTE[:6]), (b"tRNS", bytes([255, 255, 255, 0]))]))
# A tRNS chunk whose declared length runs past the end of the file.
data = png(2, 1, 8, 3, [[0, 1]], [(b"PLTE", PALETTE[:6])], idat=False)
data = data[: data.index(b"IEND") - 4] + struct.pack(">I", 1000) + b"tRNS" + bytes([255] * 6)
write("key-trns-past-end.png", data)
