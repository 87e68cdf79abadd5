#!/usr/bin/env python3
"""Pixel questions about the program's screenshots (BMP, or JPG through djpeg).

  shot.py size FILE                      width height
  shot.py pixel FILE X Y                 colour of one pixel as rrggbb (origin top left)
  shot.py corners FILE                   the four corner colours: top left, top right,
                                         bottom left, bottom right
  shot.py bbox FILE RRGGBB               x0 y0 x1 y1 (inclusive) of the pixels of another
                                         colour, or "none"
  shot.py count FILE X0 Y0 X1 Y1 KIND    pixels of KIND in the box [X0, X1) x [Y0, Y1): red,
                                         green, blue (that channel at least 200, the others at
                                         most 80), grey (equal channels from 64 to 224), an
                                         exact rrggbb, or not-rrggbb
  shot.py mean FILE X0 Y0 X1 Y1 RRGGBB   mean of R + G + B over the pixels of the box that are
                                         not of the colour RRGGBB ("none" when there are none)
  shot.py diff A B                       number of pixels that differ
  shot.py psnr REF TEST                  peak signal-to-noise ratio of TEST against REF in dB
"""
import math
import struct
import subprocess
import sys


class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb  # rows top-down, 3 bytes a pixel

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return self.rgb[i:i + 3]

    def row(self, y):
        return self.rgb[3 * y * self.width:3 * (y + 1) * self.width]


def read_bmp(data):
    if data[:2] != b"BM":
        raise ValueError("not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bpp = struct.unpack_from("<H", data, 28)[0]
    if bpp not in (24, 32) or width <= 0 or height == 0:
        raise ValueError("unsupported BMP: %d bits, %d x %d" % (bpp, width, height))
    step = bpp // 8
    stride = (width * step + 3) & ~3
    rows = []
    for r in range(abs(height)):
        src = r if height < 0 else abs(height) - 1 - r
        line = data[offset + src * stride:offset + src * stride + width * step]
        if len(line) != width * step:
            raise ValueError("truncated BMP")
        out = bytearray(3 * width)
        out[0::3] = line[2::step]
        out[1::3] = line[1::step]
        out[2::3] = line[0::step]
        rows.append(bytes(out))
    return Image(width, abs(height), b"".join(rows))


def read_ppm(data):
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("unexpected decoder output")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + 3 * width * height]
    if len(pixels) != 3 * width * height:
        raise ValueError("truncated decoder output")
    return Image(width, height, pixels)


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"BM":
        return read_bmp(data)
    if data[:2] == b"\xff\xd8":
        out = subprocess.run(["djpeg", "-pnm", path], capture_output=True, check=True).stdout
        return read_ppm(out)
    raise ValueError("neither BMP nor JPEG: " + path)


def colour(text):
    return bytes.fromhex(text)


def matcher(kind):
    if kind in ("red", "green", "blue"):
        c = ("red", "green", "blue").index(kind)
        return lambda p: p[c] >= 200 and all(p[i] <= 80 for i in range(3) if i != c)
    if kind == "grey":
        return lambda p: p[0] == p[1] == p[2] and 64 <= p[0] <= 224
    if kind.startswith("not-"):
        c = colour(kind[4:])
        return lambda p: p != c
    c = colour(kind)
    return lambda p: p == c


def bbox(img, bg):
    blank = bg * img.width
    x0 = y0 = None
    x1 = y1 = -1
    for y in range(img.height):
        row = img.row(y)
        if row == blank:
            continue
        xs = [x for x in range(img.width) if row[3 * x:3 * x + 3] != bg]
        x0 = xs[0] if x0 is None else min(x0, xs[0])
        x1 = max(x1, xs[-1])
        y0 = y if y0 is None else y0
        y1 = y
    return None if x0 is None else (x0, y0, x1, y1)


def main(argv):
    cmd, args = argv[1], argv[2:]
    if cmd == "size":
        img = load(args[0])
        print(img.width, img.height)
    elif cmd == "pixel":
        print(load(args[0]).at(int(args[1]), int(args[2])).hex())
    elif cmd == "corners":
        img = load(args[0])
        w, h = img.width - 1, img.height - 1
        print(" ".join(img.at(x, y).hex() for x, y in ((0, 0), (w, 0), (0, h), (w, h))))
    elif cmd == "bbox":
        box = bbox(load(args[0]), colour(args[1]))
        print("none" if box is None else "%d %d %d %d" % box)
    elif cmd == "count":
        img = load(args[0])
        x0, y0, x1, y1 = (int(a) for a in args[1:5])
        x0, y0 = max(x0, 0), max(y0, 0)
        x1, y1 = min(x1, img.width), min(y1, img.height)
        match = matcher(args[5])
        print(sum(1 for y in range(y0, y1) for x in range(x0, x1) if match(img.at(x, y))))
    elif cmd == "mean":
        img = load(args[0])
        x0, y0, x1, y1 = (int(a) for a in args[1:5])
        bg = colour(args[5])
        px = [img.at(x, y) for y in range(max(y0, 0), min(y1, img.height))
              for x in range(max(x0, 0), min(x1, img.width))]
        px = [p for p in px if p != bg]
        print("none" if not px else "%.2f" % (sum(sum(p) for p in px) / len(px)))
    elif cmd == "diff":
        a, b = load(args[0]), load(args[1])
        if (a.width, a.height) != (b.width, b.height):
            print(a.width * a.height)
            return 0
        print(sum(1 for i in range(0, len(a.rgb), 3) if a.rgb[i:i + 3] != b.rgb[i:i + 3]))
    elif cmd == "psnr":
        a, b = load(args[0]), load(args[1])
        if (a.width, a.height) != (b.width, b.height):
            raise ValueError("sizes differ")
        se = sum((x - y) * (x - y) for x, y in zip(a.rgb, b.rgb))
        print("inf" if se == 0 else "%.2f" % (10 * math.log10(255 * 255 * len(a.rgb) / se)))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (OSError, ValueError, IndexError, subprocess.CalledProcessError) as e:
        print("error: %s" % e, file=sys.stderr)
        sys.exit(1)
