"""Whether a browser's screenshot shows the game's picture: the bounding box
of every pixel that is not black is 640 x 480 (the canvas, give or take a
pixel of its edge) and holds more than a thousand colours. Prints what it
found; exit 1 otherwise. Reads the PNG itself (8-bit RGB or RGBA, not
interlaced), so it needs nothing but Python."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("not 8-bit RGB or RGBA without interlacing")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def main():
    width, height, channels, rows = read_png(sys.argv[1])
    box = [width, height, -1, -1]
    colours = set()
    for y, line in enumerate(rows):
        for x in range(width):
            rgb = bytes(line[x * channels:x * channels + 3])
            if max(rgb) <= 8:
                continue
            colours.add(rgb)
            box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    w, h = box[2] - box[0] + 1, box[3] - box[1] + 1
    print(f"page: the picture is {w} x {h} at {box[0]},{box[1]} of {width} x {height}, "
          f"{len(colours)} colours")
    ok = abs(w - 640) <= 2 and abs(h - 480) <= 2 and len(colours) > 1000
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
