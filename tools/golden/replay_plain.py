"""Plain recordings for the golden sessions: the replay file format (docs/replays.md,
"Format") written from a list of inputs, the widget places of the UI layouts, and a reader
that prints a recording's inputs.

A plain recording has no fingerprints and no results; `cryptrail --replay PLAIN --record
GOLDEN` plays its inputs with the current build and content and writes the real file."""

import json
import os
import struct

MASK = (1 << 64) - 1
PRIME_1 = 0x9E3779B185EBCA87
PRIME_2 = 0xC2B2AE3D27D4EB4F
PRIME_3 = 0x165667B19E3779F9
CHECKSUM_SEED = 0x52504C59
MAGIC = b"CRTRPLAY"
FORMAT_VERSION = 1

DESIGN_WIDTH = 640
DESIGN_HEIGHT = 1136

# Event kinds of the file.
TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP, TOUCH_CANCEL = 1, 2, 3, 4
BACKGROUND, FOREGROUND, TEXT, BACKSPACE = 5, 6, 7, 8
KIND_NAMES = {1: "down", 2: "move", 3: "up", 4: "cancel", 5: "background", 6: "foreground",
              7: "text", 8: "backspace"}


def _rotate_left(value, bits):
    return ((value << bits) | (value >> (64 - bits))) & MASK


class Hash64:
    """The game's MyHash64: eight bytes at a time, the tail padded with its length."""

    def __init__(self, seed):
        self.state = (seed ^ PRIME_1) & MASK
        self.length = 0

    def _mix(self, word):
        self.state ^= (_rotate_left((word * PRIME_2) & MASK, 31) * PRIME_1) & MASK
        self.state = (_rotate_left(self.state, 27) * PRIME_1 + PRIME_3) & MASK

    def add(self, data):
        self.length += len(data)
        words = len(data) // 8
        for i in range(words):
            self._mix(struct.unpack_from("<Q", data, i * 8)[0])
        tail = len(data) % 8
        if tail:
            padded = data[words * 8:] + bytes(8 - tail)
            word = struct.unpack("<Q", padded)[0] | (tail << 56)
            self._mix(word)

    def get(self):
        value = self.state ^ ((self.length * PRIME_2) & MASK)
        value ^= value >> 33
        value = (value * PRIME_2) & MASK
        value ^= value >> 29
        value = (value * PRIME_3) & MASK
        value ^= value >> 32
        return value


def _text(value):
    data = value.encode("utf-8") if isinstance(value, str) else value
    return struct.pack("<I", len(data)) + data


def write_plain(path, seed, events, final_frame, options=(("offline", "0"), ("autoplay", "0"),
                                                          ("runs", "-1"))):
    """Writes a recording of `events` (frame, kind, touch id, x, y, text) from a fresh start:
    no saves, no fingerprints (the re-recording fills them), no results."""
    body = bytearray()
    body += _text("plain")
    body += struct.pack("<QI", 0, 0)
    body += struct.pack("<q", seed)
    body += struct.pack("<I", len(options))
    for name, value in options:
        body += _text(name) + _text(value)
    body += struct.pack("<I", 0)  # saves: a fresh start
    ordered = sorted(events, key=lambda event: event[0])  # stable: same frame keeps its order
    if ordered and ordered[-1][0] > final_frame:
        raise ValueError("an input at frame %d comes after the last frame %d"
                         % (ordered[-1][0], final_frame))
    body += struct.pack("<I", len(ordered))
    for frame, kind, touch, x, y, text in ordered:
        body += struct.pack("<QB", frame, kind)
        if TOUCH_DOWN <= kind <= TOUCH_CANCEL:
            body += struct.pack("<iff", touch, x, y)
        elif kind == TEXT:
            body += _text(text)
    body += struct.pack("<I", 0)  # results: the re-recording notes them
    body += struct.pack("<Q", final_frame)
    data = MAGIC + struct.pack("<IQ", FORMAT_VERSION, len(body)) + bytes(body)
    digest = Hash64(CHECKSUM_SEED)
    digest.add(data)
    data += struct.pack("<Q", digest.get())
    with open(path, "wb") as out:
        out.write(data)


def read_replay(path):
    """The parts of a replay file as a dict (for printing and checks)."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != MAGIC:
        raise ValueError(path + ": not a replay file")
    digest = Hash64(CHECKSUM_SEED)
    digest.add(data[:-8])
    if struct.unpack("<Q", data[-8:])[0] != digest.get():
        raise ValueError(path + ": checksum mismatch")
    at = [20]

    def take(fmt):
        values = struct.unpack_from(fmt, data, at[0])
        at[0] += struct.calcsize(fmt)
        return values if len(values) > 1 else values[0]

    def text():
        size = take("<I")
        value = data[at[0]:at[0] + size]
        at[0] += size
        return value

    info = {"build": text().decode(), "content": take("<QI"), "seed": take("<q")}
    info["options"] = [(text().decode(), text().decode()) for _ in range(take("<I"))]
    info["saves"] = [(text().decode(), len(text())) for _ in range(take("<I"))]
    events = []
    for _ in range(take("<I")):
        frame, kind = take("<QB")
        if TOUCH_DOWN <= kind <= TOUCH_CANCEL:
            touch, x, y = take("<iff")
            events.append((frame, kind, touch, x, y, None))
        elif kind == TEXT:
            events.append((frame, kind, 0, 0.0, 0.0, text().decode("utf-8", "replace")))
        else:
            events.append((frame, kind, 0, 0.0, 0.0, None))
    info["events"] = events
    results = []
    for _ in range(take("<I")):
        frame = take("<Q")
        line = text().decode()
        results.append((frame, line, take("<Q")))
    info["results"] = results
    info["frames"] = take("<Q")
    return info


def describe_event(event):
    frame, kind, touch, x, y, text = event
    if TOUCH_DOWN <= kind <= TOUCH_CANCEL:
        return "%6d %-10s finger %d at (%g, %g)" % (frame, KIND_NAMES[kind], touch, x, y)
    if kind == TEXT:
        return "%6d %-10s %r" % (frame, "text", text)
    return "%6d %s" % (frame, KIND_NAMES.get(kind, str(kind)))


class Layouts:
    """Widget places in design points, read from the UI layouts as the game builds them: the
    layout's root at the screen's top-left corner, each node at its position in its parent,
    whose origin is the parent's lower-left corner (its position less its anchor's share of
    its size)."""

    def __init__(self, resources):
        self.folder = os.path.join(resources, "UI")
        self.cache = {}

    def _load(self, layout):
        if layout not in self.cache:
            with open(os.path.join(self.folder, layout), encoding="utf-8") as source:
                self.cache[layout] = json.load(source)
        return self.cache[layout]

    def _root(self, layout):
        return self._load(layout)["root"]

    def _positions_after(self, layout, animation):
        """The node positions the layout's timeline gives at the last frame of `animation`."""
        timeline = self._load(layout).get("timeline", {})
        spans = [a for a in timeline.get("animations", []) if a["name"] == animation]
        if not spans:
            raise KeyError("%s has no animation %s" % (layout, animation))
        end = spans[0]["end"]
        positions = {}
        for track in timeline.get("tracks", []):
            if track.get("property") != "position":
                continue
            keys = [k for k in track["keys"] if k["frame"] <= end]
            if keys:
                positions[track["node"]] = keys[-1]["value"]
        return positions

    @staticmethod
    def _chain(node, name):
        if node.get("name") == name:
            return [node]
        for child in node.get("children", []):
            found = Layouts._chain(child, name)
            if found:
                return [node] + found
        return None

    def place(self, layout, name, animation=None):
        """Where the widget's anchor stands on the screen; with `animation`, once that
        animation of the layout's timeline has played (its last key on or before the end)."""
        moved = self._positions_after(layout, animation) if animation else {}
        chain = self._chain(self._root(layout), name)
        if not chain:
            raise KeyError("%s has no widget %s" % (layout, name))
        # The root itself stands at the top-left corner; every node maps its own points into
        # its parent's by scale, then position, less the anchor's share of its size.
        x, y = 0.0, 0.0
        for node in reversed(chain[1:]):
            sx, sy = _scale(node)
            if node is not chain[-1]:
                if "anchor" in node:
                    ax, ay = node["anchor"]
                elif node.get("kind", "node") in ("node", "panel"):
                    ax, ay = 0, 0
                else:
                    raise ValueError("%s: %s has children but no anchor in the layout"
                                     % (layout, node.get("name")))
                if (ax or ay) and "size" not in node:
                    raise ValueError("%s: %s needs a size to place its children"
                                     % (layout, node.get("name")))
                w, h = node.get("size", [0, 0])
                x, y = x - ax * w, y - ay * h
            x, y = x * sx, y * sy
            px, py = moved.get(node.get("name"), node.get("position", [0, 0]))
            x, y = x + px, y + py
        return (x, y + DESIGN_HEIGHT)


def _scale(node):
    scale = node.get("scale", 1)
    if isinstance(scale, list):
        return float(scale[0]), float(scale[1])
    return float(scale), float(scale)
