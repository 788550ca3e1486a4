#!/usr/bin/env python3
"""Draws the program's icon, MAINICON: a strip of film whose frames show a
bouncing ball, 32 x 32 pixels in the 16 standard colours. Writes it as an
icon file for the window and the Windows resources, and as a PNG for the
Linux desktop entry.

    tools/make_icon.py shell/tirvane.ico shell/tirvane.png
"""
import struct
import sys
import zlib

# The 16 colours of the standard VGA palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_GREY, LIGHT_GREY, RED, WHITE, MAROON, BLUE = 0, 8, 7, 9, 15, 1, 12
TRANSPARENT = None
SIZE = 32


def draw():
    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                pixels[y][x] = colour

    # The strip, with sprocket holes along both edges.
    fill(0, 4, 32, 28, BLACK)
    for x in range(2, 32, 5):
        fill(x, 5, x + 2, 7, WHITE)
        fill(x, 25, x + 2, 27, WHITE)
    # Three frames, the ball lower in each, as it falls.
    for n, x0 in enumerate((1, 12, 23)):
        fill(x0, 8, x0 + 8, 24, BLUE)
        fill(x0, 22, x0 + 8, 24, LIGHT_GREY)
        cx, cy = x0 + 4, 12 + 4 * n
        for y in range(cy - 2, cy + 3):
            for x in range(cx - 2, cx + 2):
                if (x - cx + 0.5) ** 2 + (y - cy) ** 2 <= 5:
                    pixels[y][x] = RED
        pixels[cy - 1][cx - 1] = WHITE
        pixels[cy + 1][cx + 1] = MAROON
    return pixels


def ico(pixels):
    rows = []
    masks = []
    for row in reversed(pixels):  # bottom-up, as in every bitmap
        indices = [BLACK if p is TRANSPARENT else p for p in row]
        rows.append(bytes((indices[i] << 4) | indices[i + 1] for i in range(0, SIZE, 2)))
        bits = 0
        for p in row:
            bits = bits << 1 | (p is TRANSPARENT)
        masks.append(bits.to_bytes(SIZE // 8, "big"))
    image = b"".join(rows) + b"".join(masks)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    # BITMAPINFOHEADER: the height counts the image and its mask.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(image), 0, 0, 16, 0)
    resource = header + palette + image
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(resource), 22)
    return directory + resource


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(
        b"\0" + b"".join(bytes((0, 0, 0, 0)) if p is TRANSPARENT else bytes(PALETTE[p] + (255,)) for p in row)
        for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    pixels = draw()
    with open(sys.argv[1], "wb") as out:
        out.write(ico(pixels))
    with open(sys.argv[2], "wb") as out:
        out.write(png(pixels))
