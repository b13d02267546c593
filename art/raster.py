"""A tiny stdlib-only rasterizer and PNG codec for the panel's icons.

Shapes are signed distance functions d(x, y) in pixels (negative inside).
Each pixel is sampled on an n x n grid and every sample is antialiased from
its distance, so edges come out smooth without a real vector library.
"""

import math
import struct
import zlib

# --- signed distance functions -------------------------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry, angle_deg=0.0):
    # Not an exact distance, but close enough near the edge for antialiasing.
    c, s = math.cos(math.radians(angle_deg)), math.sin(math.radians(angle_deg))
    k = min(rx, ry)

    def d(x, y):
        px, py = x - cx, y - cy
        u, v = px * c + py * s, -px * s + py * c
        return (math.hypot(u / rx, v / ry) - 1.0) * k

    return d


def round_rect(x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return d


def capsule(ax, ay, bx, by, width):
    """A line segment with round caps."""
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - width / 2

    return d


def arc(cx, cy, r, width, a0_deg, a1_deg):
    """A stroked circular arc with round caps, angles clockwise from +x."""
    a0, a1 = math.radians(a0_deg), math.radians(a1_deg)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]

    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        if a0 <= a <= a1:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2

    return d


def polygon(points):
    pts = list(points)
    n = len(pts)

    def d(x, y):
        best = float("inf")
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            ll = ex * ex + ey * ey or 1e-9
            t = max(0.0, min(1.0, ((x - xi) * ex + (y - yi) * ey) / ll))
            best = min(best, math.hypot(x - xi - t * ex, y - yi - t * ey))
            if (yi > y) != (yj > y) and x < xi + (y - yi) * ex / (ey or 1e-9):
                inside = not inside
            j = i
        return -best if inside else best

    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def subtract(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def grow(shape, amount):
    """Offsets an outline outwards (negative: inwards); rounds corners."""
    return lambda x, y: shape(x, y) - amount


# --- paints ----------------------------------------------------------------


def rgba(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)) + (alpha,)


def linear_gradient(x0, y0, x1, y1, c0, c1):
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy or 1e-9

    def paint(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
        return tuple(a + (b - a) * t for a, b in zip(c0, c1))

    return paint


# --- canvas ----------------------------------------------------------------


class Canvas:
    def __init__(self, width, height, samples=4):
        self.width, self.height, self.samples = width, height, samples
        # Premultiplied RGBA floats.
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, shape, paint):
        """Composites `paint` (an RGBA tuple or a function of x, y) inside `shape`."""
        n = self.samples
        offsets = [(i + 0.5) / n for i in range(n)]
        colour_at = paint if callable(paint) else (lambda x, y: paint)
        for py in range(self.height):
            for px in range(self.width):
                # Skip pixels far from the edge cheaply: one test at the centre.
                dc = shape(px + 0.5, py + 0.5)
                if dc > 1.0:
                    continue
                if dc < -1.0:
                    cover = 1.0
                else:
                    total = 0.0
                    for oy in offsets:
                        for ox in offsets:
                            d = shape(px + ox, py + oy) * n
                            total += min(1.0, max(0.0, 0.5 - d))
                    cover = total / (n * n)
                if cover <= 0.0:
                    continue
                r, g, b, a = colour_at(px + 0.5, py + 0.5)
                a *= cover
                dst = self.px[py * self.width + px]
                keep = 1.0 - a
                dst[0] = r * a + dst[0] * keep
                dst[1] = g * a + dst[1] * keep
                dst[2] = b * a + dst[2] * keep
                dst[3] = a + dst[3] * keep

    def rgba_bytes(self):
        rows = []
        for y in range(self.height):
            row = bytearray()
            for p in self.px[y * self.width:(y + 1) * self.width]:
                a = p[3]
                if a <= 0.0:
                    row += b"\0\0\0\0"
                    continue
                row += bytes(min(255, max(0, round(c / a * 255))) for c in p[:3])
                row.append(min(255, max(0, round(a * 255))))
            rows.append(bytes(row))
        return rows


# --- PNG -------------------------------------------------------------------

_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(width, height, rows):
    """8-bit RGBA, filter 'none' on every row: small images compress fine."""
    raw = b"".join(b"\0" + r for r in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (_SIGNATURE + _chunk(b"IHDR", ihdr)
            + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))


def decode_png(data):
    """Decodes 8-bit RGBA non-interlaced PNGs (what encode_png writes, any filter).

    Returns (width, height, rows). Raises ValueError on anything else or on a
    damaged file, so a check can tell a stale image from a broken one.
    """
    if not data.startswith(_SIGNATURE):
        raise ValueError("not a PNG")
    pos, idat, header = len(_SIGNATURE), b"", None
    while pos < len(data):
        if pos + 8 > len(data):
            raise ValueError("truncated chunk header")
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        crc = data[pos + 8 + length:pos + 12 + length]
        if len(body) != length or len(crc) != 4:
            raise ValueError("truncated chunk")
        if struct.unpack(">I", crc)[0] != zlib.crc32(kind + body) & 0xFFFFFFFF:
            raise ValueError("bad CRC in %r chunk" % kind)
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("no IHDR")
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError("only 8-bit RGBA non-interlaced is supported")
    raw = zlib.decompress(idat)
    stride = width * 4
    if len(raw) != height * (stride + 1):
        raise ValueError("image data has the wrong size")
    rows, prev = [], bytes(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = prev[i]
            ul = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + left) & 255
            elif f == 2:
                line[i] = (line[i] + up) & 255
            elif f == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif f == 4:
                p = left + up - ul
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - ul)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else ul)
                line[i] = (line[i] + pred) & 255
            elif f != 0:
                raise ValueError("bad filter type %d" % f)
        rows.append(bytes(line))
        prev = line
    return width, height, rows
