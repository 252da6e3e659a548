#!/usr/bin/env python3
"""Draws the program's pictures (home page parts, the background of the loading and device dialogs and the start-up
splash) into Image/.

The pictures are plain shapes and gradients, written as 8-bit run-length-encoded BMP files so that they
stay small. Run from the repository root: python3 tools/images/draw_images.py
"""
import math
import os
import struct
import sys


class Canvas:
    def __init__(self, width, height, fill=(255, 255, 255)):
        self.width, self.height = width, height
        self.rows = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def vertical_gradient(self, top, bottom, steps=48):
        for y in range(self.height):
            t = int(y * steps / max(1, self.height - 1)) / steps
            colour = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
            self.rows[y] = [colour] * self.width

    def rect(self, left, top, right, bottom, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def rounded_rect(self, left, top, right, bottom, radius, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                cx = min(max(x, left + radius), right - 1 - radius)
                cy = min(max(y, top + radius), bottom - 1 - radius)
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def disc(self, cx, cy, radius, colour, inner=0):
        for y in range(int(cy - radius), int(cy + radius) + 1):
            for x in range(int(cx - radius), int(cx + radius) + 1):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if inner * inner <= d <= radius * radius:
                    self.put(x, y, colour)

    def polygon(self, points, colour):
        top = int(min(p[1] for p in points))
        bottom = int(max(p[1] for p in points))
        for y in range(top, bottom + 1):
            crossings = []
            for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
                if (y1 <= y < y2) or (y2 <= y < y1):
                    crossings.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
            crossings.sort()
            for a, b in zip(crossings[0::2], crossings[1::2]):
                for x in range(int(math.ceil(a)), int(b) + 1):
                    self.put(x, y, colour)

    def line(self, x1, y1, x2, y2, width, colour):
        steps = int(max(abs(x2 - x1), abs(y2 - y1))) * 2 + 1
        for i in range(steps + 1):
            t = i / steps
            self.disc(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, width / 2, colour)

    def write_bmp(self, path):
        palette = sorted({c for row in self.rows for c in row})
        if len(palette) > 256:
            sys.exit(f"{path}: {len(palette)} colours, at most 256 fit")
        index = {c: i for i, c in enumerate(palette)}
        data = bytearray()
        for row in reversed(self.rows):  # bottom-up
            x = 0
            while x < self.width:
                run = 1
                while x + run < self.width and run < 255 and row[x + run] == row[x]:
                    run += 1
                data += bytes((run, index[row[x]]))
                x += run
            data += b"\x00\x00"
        data += b"\x00\x01"
        colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
        colours += b"\x00" * (4 * (256 - len(palette)))
        offset = 14 + 40 + len(colours)
        header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 8, 1, len(data), 2835, 2835,
                           256, 0)
        with open(path, "wb") as out:
            out.write(header + info + colours + data)


PAGE_TOP = (232, 241, 250)
PAGE_BOTTOM = (250, 252, 255)
WHITE = (255, 255, 255)


def page_background(width, height):
    canvas = Canvas(width, height)
    canvas.vertical_gradient(PAGE_TOP, PAGE_BOTTOM)
    return canvas


def top_band():
    canvas = Canvas(2, 55)
    canvas.vertical_gradient((24, 74, 128), (52, 118, 184))
    canvas.rect(0, 53, 2, 55, (16, 52, 96))
    return canvas


def bottom_band():
    canvas = Canvas(5, 416)
    canvas.vertical_gradient(PAGE_BOTTOM, (214, 228, 242))
    return canvas


def icon_tile(canvas, left, top, right, bottom, colour):
    canvas.rounded_rect(left + 2, top + 4, right + 2, bottom + 4, 12, (200, 212, 226))
    canvas.rounded_rect(left, top, right, bottom, 12, colour)


def draw_create(canvas, left, top, right, bottom):
    icon_tile(canvas, left, top, right, bottom, (30, 136, 150))
    cx = (left + right) // 2
    canvas.polygon([(cx - 18, top + 14), (cx + 8, top + 14), (cx + 18, top + 24), (cx + 18, bottom - 14),
                    (cx - 18, bottom - 14)], WHITE)
    canvas.polygon([(cx + 8, top + 14), (cx + 18, top + 24), (cx + 8, top + 24)], (160, 210, 216))
    canvas.rect(cx - 3, top + 32, cx + 4, top + 58, (30, 136, 150))
    canvas.rect(cx - 13, top + 42, cx + 14, top + 49, (30, 136, 150))


def draw_open(canvas, left, top, right, bottom):
    icon_tile(canvas, left, top, right, bottom, (214, 140, 30))
    cx = (left + right) // 2
    canvas.rect(cx - 24, top + 24, cx - 4, top + 30, WHITE)
    canvas.rect(cx - 24, top + 28, cx + 22, bottom - 20, (250, 226, 180))
    canvas.polygon([(cx - 20, top + 38), (cx + 28, top + 38), (cx + 22, bottom - 20), (cx - 26, bottom - 20)],
                   WHITE)


def draw_settings(canvas, left, top, right, bottom):
    icon_tile(canvas, left, top, right, bottom, (84, 104, 138))
    cx, cy = (left + right) / 2, (top + bottom) / 2
    for tooth in range(8):
        angle = tooth * math.pi / 4
        canvas.line(cx + 14 * math.cos(angle), cy + 14 * math.sin(angle),
                    cx + 24 * math.cos(angle), cy + 24 * math.sin(angle), 8, WHITE)
    canvas.disc(cx, cy, 19, WHITE)
    canvas.disc(cx, cy, 7, (84, 104, 138))


def draw_download(canvas, left, top, right, bottom):
    icon_tile(canvas, left, top, right, bottom, (56, 150, 72))
    cx = (left + right) // 2
    canvas.rect(cx - 5, top + 14, cx + 6, top + 40, WHITE)
    canvas.polygon([(cx - 17, top + 38), (cx + 17, top + 38), (cx, top + 56)], WHITE)
    canvas.rect(cx - 24, bottom - 22, cx + 25, bottom - 16, WHITE)
    canvas.rect(cx - 24, bottom - 30, cx - 18, bottom - 16, WHITE)
    canvas.rect(cx + 19, bottom - 30, cx + 25, bottom - 16, WHITE)


def left_page():
    canvas = page_background(712, 362)
    # Action areas in page coordinates (the page is drawn 50 pixels below the view's top).
    draw_create(canvas, 50, 200, 120, 280)
    draw_open(canvas, 160, 200, 230, 280)
    draw_settings(canvas, 320, 200, 400, 280)
    draw_download(canvas, 470, 200, 550, 280)
    for x in (40, 300, 450):
        canvas.rect(x, 180, x + (220 if x == 40 else 120), 182, (196, 212, 230))
    return canvas


def left_column():
    return page_background(1, 362)


def logo():
    canvas = page_background(311, 362)
    cx, cy = 155, 150
    canvas.disc(cx, cy, 92, (40, 96, 160), inner=74)
    canvas.line(cx + 44, cy + 44, cx + 96, cy + 100, 18, (40, 96, 160))
    for step in range(120):
        x1 = cx - 60 + step
        x2 = x1 + 1
        y1 = cy - 22 * math.sin(step / 120 * 2 * math.pi)
        y2 = cy - 22 * math.sin((step + 1) / 120 * 2 * math.pi)
        canvas.line(x1, y1, x2, y2, 6, (30, 136, 150))
    return canvas


STATUS_PLAIN = (248, 251, 255)


def loading_background():
    """The background of the loading, device search and read-back dialogs (each shows its upper part, all but
    the last 50 rows). The search dialog writes its status line at (10, 20) across its whole width (558 pixels):
    the rows down to 52, all that dialog and the read-back dialog show, are plain but for a thin band at the top.
    Below them, seen only in the taller loading dialog above its progress bar, a check mark and three bars."""
    canvas = Canvas(558, 150, fill=STATUS_PLAIN)
    canvas.rect(0, 0, canvas.width, 3, (52, 118, 184))
    for y in range(53, canvas.height):
        t = int((y - 53) * 24 / (canvas.height - 54)) / 24
        canvas.rows[y] = [tuple(int(a + (b - a) * t) for a, b in zip(STATUS_PLAIN, (222, 234, 246)))] * canvas.width
    canvas.disc(38, 75, 16, (56, 150, 72))
    canvas.line(30, 75, 36, 82, 4, WHITE)
    canvas.line(36, 82, 47, 68, 4, WHITE)
    for i, width in enumerate((220, 180, 240)):
        canvas.rect(70, 63 + 10 * i, 70 + width, 67 + 10 * i, (176, 198, 222))
    return canvas


def splash():
    canvas = Canvas(540, 300)
    canvas.vertical_gradient((28, 64, 112), (12, 28, 52))
    cx, cy = 270, 120
    canvas.disc(cx, cy, 70, (236, 244, 252), inner=56)
    for step in range(100):
        x1 = cx - 50 + step
        y1 = cy - 18 * math.sin(step / 100 * 2 * math.pi)
        y2 = cy - 18 * math.sin((step + 1) / 100 * 2 * math.pi)
        canvas.line(x1, y1, x1 + 1, y2, 5, (120, 200, 214))
    canvas.rect(0, 278, 540, 300, (8, 18, 36))
    return canvas


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Image")
    os.makedirs(os.path.join(root, "main"), exist_ok=True)
    pictures = {
        "main/topbk.bmp": top_band(),
        "main/bkbottombk.bmp": bottom_band(),
        "main/leftbk.bmp": left_column(),
        "main/left.bmp": left_page(),
        "main/logo.bmp": logo(),
        "check.bmp": loading_background(),
        "splash4.bmp": splash(),
    }
    for name, canvas in pictures.items():
        canvas.write_bmp(os.path.join(root, name))


if __name__ == "__main__":
    main()
