"""Trims frames and packs them into one texture, always in the same places for the same input."""

import json

import pngio

# Each frame gets a copy of its edge pixels around it, then a transparent pixel before the next.
EXTRUDE = 1
GUTTER = 1


class PackError(ValueError):
    pass


class Frame:
    """Trimmed pixels (width x height RGBA rows) standing at (ox, oy) of a sw x sh picture."""

    def __init__(self, width, height, rows, ox, oy, sw, sh):
        self.width = width
        self.height = height
        self.rows = rows
        self.ox = ox
        self.oy = oy
        self.sw = sw
        self.sh = sh

    @property
    def trimmed(self):
        return (self.ox, self.oy, self.width, self.height) != (0, 0, self.sw, self.sh)


def untrimmed(image):
    return Frame(image.width, image.height, image.rows, 0, 0, image.width, image.height)


def trim(image):
    """Cuts off the fully transparent rows and columns; an empty picture keeps one pixel."""
    top, bottom = None, None
    left, right = image.width, 0
    for y, row in enumerate(image.rows):
        alpha = row[3::4]
        if not alpha.strip(b"\0"):
            continue
        if top is None:
            top = y
        bottom = y
        left = min(left, len(alpha) - len(alpha.lstrip(b"\0")))
        right = max(right, len(alpha.rstrip(b"\0")))
    if top is None:
        return Frame(1, 1, [bytes(4)], 0, 0, image.width, image.height)
    rows = [row[left * 4:right * 4] for row in image.rows[top:bottom + 1]]
    return Frame(right - left, bottom - top + 1, rows, left, top, image.width, image.height)


def _skyline(sizes, width):
    """Bottom-left skyline placement of (w, h) cells in order; None when one does not fit."""
    skyline = [[0, 0, width]]  # segments [x, y, length], left to right
    places = []
    for w, h in sizes:
        best = None
        for i, (x, _, _) in enumerate(skyline):
            if x + w > width:
                break
            top, reach, j = 0, 0, i
            while reach < w:
                top = max(top, skyline[j][1])
                reach += skyline[j][2] - (x - skyline[j][0] if j == i else 0)
                j += 1
            if best is None or (top + h, x) < (best[0] + h, best[1]):
                best = (top, x)
        if best is None:
            return None
        y, x = best
        places.append((x, y))
        # Raise the covered stretch to y + h.
        updated = [[x, y + h, w]]
        for sx, sy, length in skyline:
            end = sx + length
            if end <= x or sx >= x + w:
                updated.append([sx, sy, length])
                continue
            if sx < x:
                updated.append([sx, sy, x - sx])
            if end > x + w:
                updated.append([x + w, sy, end - x - w])
        merged = []
        for segment in sorted(updated):
            if merged and merged[-1][1] == segment[1]:
                merged[-1][2] += segment[2]
            else:
                merged.append(segment)
        skyline = merged
    return places


def _power_of_two(value):
    size = 1
    while size < value:
        size *= 2
    return size


def pack(named_frames, max_width):
    """Places the frames; returns the texture Image and [(name, frame, x, y)] sorted by name."""
    pad = 2 * EXTRUDE + GUTTER
    order = sorted(named_frames, key=lambda item: (-item[1].height, -item[1].width, item[0]))
    sizes = [(f.width + pad, f.height + pad) for _, f in order]
    widest = max(w for w, _ in sizes)
    if widest > max_width:
        raise PackError("a frame %d pixels wide (with padding) does not fit in %d"
                        % (widest, max_width))
    best = None
    width = _power_of_two(widest)
    while width <= max_width:
        places = _skyline(sizes, width)
        if places is not None:
            height = _power_of_two(max(y + h for (x, y), (w, h) in zip(places, sizes)))
            rank = (width * height, max(width, height), width)
            if best is None or rank < best[0]:
                best = (rank, width, height, places)
        width *= 2
    _, width, height, places = best

    rows = [bytearray(width * 4) for _ in range(height)]
    placed = []
    for (name, frame), (x, y) in zip(order, places):
        fx, fy = x + EXTRUDE, y + EXTRUDE
        for e in range(EXTRUDE):
            _paste_row(rows[fy - 1 - e], fx, frame.rows[0])
            _paste_row(rows[fy + frame.height + e], fx, frame.rows[-1])
        for r, line in enumerate(frame.rows):
            _paste_row(rows[fy + r], fx, line)
        for r in range(fy - EXTRUDE, fy + frame.height + EXTRUDE):
            line = rows[r]
            first = line[fx * 4:fx * 4 + 4]
            last = line[(fx + frame.width - 1) * 4:(fx + frame.width) * 4]
            for e in range(EXTRUDE):
                line[(fx - 1 - e) * 4:(fx - e) * 4] = first
                line[(fx + frame.width + e) * 4:(fx + frame.width + e + 1) * 4] = last
        placed.append((name, frame, fx, fy))
    placed.sort(key=lambda item: item[0])
    return pngio.Image(width, height, [bytes(r) for r in rows]), placed


def _paste_row(target, x, line):
    target[x * 4:x * 4 + len(line)] = line


def sheet_json(texture, placed):
    """The sheet file: one line per frame, in name order."""
    lines = []
    for name, frame, x, y in placed:
        entry = '"x": %d, "y": %d, "w": %d, "h": %d' % (x, y, frame.width, frame.height)
        if frame.trimmed:
            entry += ', "sw": %d, "sh": %d, "ox": %d, "oy": %d' % (frame.sw, frame.sh, frame.ox,
                                                                 frame.oy)
        lines.append("    %s: {%s}" % (json.dumps(name), entry))
    return ('{\n  "texture": %s,\n  "frames": {\n%s\n  }\n}\n'
            % (json.dumps(texture), ",\n".join(lines)))
