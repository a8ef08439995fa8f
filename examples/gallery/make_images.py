#!/usr/bin/env python3
"""Writes the gallery's images into skin/images/: small PNGs of flat colours
(button states, check marks, a progress fill, a slider thumb, an icon strip)
and a three-frame GIF. Run it again after changing a colour here; the images
it writes are committed beside the skin."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "skin", "images")


def png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)"""
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9))
    data += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def framed(fill, border):
    """A box of one colour with a one-pixel border of another."""
    def pixel(x, y, w, h):
        return border if x in (0, w - 1) or y in (0, h - 1) else fill
    return pixel


def box(name, width, height, fill, border):
    f = framed(fill, border)
    png(name, width, height, lambda x, y: f(x, y, width, height))


def gif(name, width, height, palette, frames, delay):
    """Frames of palette indices (one list of rows each), with a delay in
    hundredths of a second. The image data is coded with a clear code after
    every two pixels, so every code stays three bits wide."""
    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF1, 0, 0)
    for colour in palette:
        data += bytes(colour)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        data += b"\x21\xF9\x04\x00" + struct.pack("<H", delay) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        codes = []
        pixels = [p for row in frame for p in row]
        for i in range(0, len(pixels), 2):
            codes.append(4)
            codes.extend(pixels[i:i + 2])
        codes.append(5)
        bits = 0
        count = 0
        packed = bytearray()
        for code in codes:
            bits |= code << count
            count += 3
            while count >= 8:
                packed.append(bits & 0xFF)
                bits >>= 8
                count -= 8
        if count:
            packed.append(bits & 0xFF)
        data += b"\x02"
        for i in range(0, len(packed), 255):
            block = packed[i:i + 255]
            data += bytes([len(block)]) + bytes(block)
        data += b"\x00"
    data += b"\x3B"
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(HERE, exist_ok=True)
    blue = (0x3A, 0x8F, 0xD8, 255)
    dark = (0x1F, 0x5F, 0xA0, 255)
    box("button_normal.png", 12, 12, blue, dark)
    box("button_hot.png", 12, 12, (0x5C, 0xA8, 0xEC, 255), dark)
    box("button_pushed.png", 12, 12, dark, (0x10, 0x30, 0x60, 255))
    white = (0xFF, 0xFF, 0xFF, 255)
    grey = (0x80, 0x80, 0x80, 255)
    box("check_off.png", 14, 14, white, grey)
    green = (0x2E, 0x9E, 0x48, 255)
    png("check_on.png", 14, 14, lambda x, y: grey if x in (0, 13) or y in (0, 13)
        else (green if 3 <= x <= 10 and 3 <= y <= 10 else white))
    # A tree's folder buttons: a box with a plus while closed, a minus while
    # open.
    def folder(sign_vertical):
        def pixel(x, y):
            if x in (0, 11) or y in (0, 11):
                return grey
            if (y in (5, 6) and 3 <= x <= 8) or (sign_vertical and x in (5, 6) and 3 <= y <= 8):
                return dark
            return white
        return pixel
    png("folder_closed.png", 12, 12, folder(True))
    png("folder_open.png", 12, 12, folder(False))
    box("progress_fore.png", 8, 8, green, green)
    # As wide as the bars, so that a bar that cuts its image shows its share.
    png("progress_wide.png", 200, 12, lambda x, y: green if (x // 10) % 2 == 0 else (0x26, 0x86, 0x3C, 255))
    png("slider_thumb.png", 12, 20, lambda x, y: dark if x in (0, 11) or y in (0, 19) else (0xF2, 0xA3, 0x3A, 255))
    # Three 16 x 16 icons side by side: red, green and blue squares.
    strip = [(0xD0, 0x40, 0x40, 255), green, blue]
    png("icons.png", 48, 16, lambda x, y: strip[x // 16] if 2 <= x % 16 <= 13 and 2 <= y <= 13 else (0, 0, 0, 0))
    # A menu's check mark, a tick on a clear ground, and the arrow of an item
    # that opens a sub-menu, pointing right.
    ink = (0x33, 0x33, 0x33, 255)
    clear = (0, 0, 0, 0)
    png("menu_check.png", 16, 16, lambda x, y: ink if (3 <= x <= 6 and x + 4 <= y <= x + 5) or
        (6 <= x <= 12 and 16 - x <= y <= 17 - x) else clear)
    png("menu_arrow.png", 9, 9, lambda x, y: ink if 2 <= x <= 6 and abs(y - 4) <= 6 - x else clear)
    palette = [(0, 0, 0), (0xD0, 0x40, 0x40), (0x2E, 0x9E, 0x48), (0x3A, 0x8F, 0xD8)]
    frames = [[[colour] * 16 for _ in range(16)] for colour in (1, 2, 3)]
    gif("spinner.gif", 16, 16, palette, frames, 50)


if __name__ == "__main__":
    main()
