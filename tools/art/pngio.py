"""A small PNG reader and writer for straight-alpha RGBA pixels (standard library only).

The reader takes the 8-bit non-interlaced PNGs that rsvg-convert writes (grey, RGB, palette,
grey with alpha, RGBA). The writer always writes 8-bit RGBA with one filter and a fixed zlib
level, so the same pixels always give the same bytes.
"""

import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class PngError(ValueError):
    pass


class Image:
    """Width, height and rows of RGBA bytes (top row first)."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    @classmethod
    def blank(cls, width, height):
        row = bytes(width * 4)
        return cls(width, height, [row] * height)


def _chunks(data):
    if not data.startswith(_SIGNATURE):
        raise PngError("not a PNG file")
    at = len(_SIGNATURE)
    while at + 8 <= len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            raise PngError("truncated chunk")
        yield kind, body
        at += 12 + length
        if kind == b"IEND":
            return
    raise PngError("no IEND chunk")


def _unfilter(raw, height, stride, bpp):
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        if len(line) != stride:
            raise PngError("truncated pixel data")
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = previous[i]
                c = previous[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                if pa <= pb and pa <= pc:
                    predictor = a
                elif pb <= pc:
                    predictor = b
                else:
                    predictor = c
                line[i] = (line[i] + predictor) & 0xFF
        elif kind != 0:
            raise PngError("unknown filter %d" % kind)
        rows.append(line)
        previous = line
    return rows


def _to_rgba(line, colour, palette, transparent):
    if colour == 6:
        return bytes(line)
    out = bytearray(len(line) // _CHANNELS[colour] * 4)
    if colour == 2:
        out[0::4], out[1::4], out[2::4] = line[0::3], line[1::3], line[2::3]
        out[3::4] = b"\xff" * (len(line) // 3)
    elif colour == 0:
        out[0::4] = out[1::4] = out[2::4] = line
        out[3::4] = b"\xff" * len(line)
    elif colour == 4:
        out[0::4] = out[1::4] = out[2::4] = line[0::2]
        out[3::4] = line[1::2]
    elif colour == 3:
        for i, index in enumerate(line):
            r, g, b = palette[index * 3:index * 3 + 3]
            a = transparent[index] if index < len(transparent) else 255
            out[i * 4:i * 4 + 4] = bytes((r, g, b, a))
    return bytes(out)


def read(data):
    """Decodes PNG bytes into an Image of RGBA rows."""
    header = None
    palette = b""
    transparent = b""
    compressed = []
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            transparent = body
        elif kind == b"IDAT":
            compressed.append(body)
    if header is None:
        raise PngError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in _CHANNELS or interlace != 0:
        raise PngError("only 8-bit non-interlaced PNGs are read (depth %d, colour type %d)"
                       % (depth, colour))
    bpp = _CHANNELS[colour]
    raw = zlib.decompress(b"".join(compressed))
    lines = _unfilter(raw, height, width * bpp, bpp)
    return Image(width, height, [_to_rgba(line, colour, palette, transparent) for line in lines])


def size_of(data):
    """Width and height from a PNG's header, without decoding it."""
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            return struct.unpack(">II", body[:8])
        break
    raise PngError("no IHDR chunk")


def _chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def write(image):
    """Encodes an Image as 8-bit RGBA PNG bytes (always the same bytes for the same pixels)."""
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in image.rows)
    return (_SIGNATURE + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))
