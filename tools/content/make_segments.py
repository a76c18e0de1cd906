#!/usr/bin/env python3
"""Writes the shaft's content from the compact description below:

- the segment table Resources/Data/Scene.json (walls and roads, their levels and weights);
- per theme, every wall and road layout the table names (Resources/<theme>/Segment/*.csb),
  each with its markers, platforms and decorations, and the SVG sources of the theme sheet
  they draw from (art/<theme>/Scene.sheet/Segment/*.svg, packed by tools/art/build_art.py
  into Resources/<theme>/Scene.plist and Scene.pvr.ccz);
- the five death and rescue effect layouts (Resources/Anim/*.csb) and the SVG sources of
  their pictures (art/Anim/FX/*.svg).

The geometry of a layout is the same in every theme (so the segment rules hold everywhere);
decorations are drawn per theme from their own seed. Everything is seeded: running the script
twice writes the same files.

    python3 tools/content/make_segments.py [REPO_ROOT]           write the files
    python3 tools/content/make_segments.py --check [REPO_ROOT]   exit 1 if a committed one differs

After it, run tools/art/build_art.py and build/tools/lint/cryptrail-lint-tables Resources.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shaft_art  # noqa: E402

THEMES = ("Theme_Thriller", "Theme_Girly", "Theme_USA", "Theme_KUSO")
WIDTH = 640
SCREEN_HEIGHT = 1136
# Where the team's first role is put at the start of a run, in screen points.
START = (320, 600)
# The band in which the leader walks; platforms and gaps are laid out inside it.
WALK_LEFT, WALK_RIGHT = 70, 570
# Tags the segments read (docs/layouts.md, "Segment layouts").
TAG_WALL_TOP, TAG_WALL_BOTTOM = 1000, 1001
TAG_ROAD_TOP, TAG_ROAD_BOTTOM = 1010, 1011
TAG_PLAIN, TAG_LEFT, TAG_RIGHT, TAG_CRUMBLE = 1021, 1031, 1041, 1051
TAG_ON_PLATFORM, TAG_ON_PILLAR, TAG_IN_AIR, TAG_MONEY = 2001, 2002, 2003, 2004
PIECE = 35  # width of one spinning piece's body
BRICK_STEP = 60  # distance between the centres of two bricks (a brick's body is 59 wide)
COIN_GAP = 66  # the second coin of a pair hangs this far below the first
INSIDE = 24  # markers keep this far inside the segment's top edge

# Walls: (index, file number, appear level, weight, height).
WALLS = [
    (1, 1, -2, 30, 512),
    (2, 2, -2, 30, 640),
    (3, 3, 20, 20, 384),
    (4, 4, -2, 25, 768),
    (5, 5, 10, 20, 512),
    (6, 6, 40, 15, 640),
    (7, 7, 80, 15, 384),
    (8, 8, 120, 12, 512),
    (9, 9, -2, 20, 640),
    (10, 10, 15, 18, 384),
    (41, 11, 60, 15, 768),
    (42, 12, 150, 12, 512),
]

# Roads: (index, file number, appear level, weight, floors, features).
# A feature forces one platform onto a floor: (kind, count, floor), kind P (plain, count =
# slab width), L / R (tilting left / right, count = pieces), C (crumbling, count = bricks).
# "start" lays a plain floor under the team's start position (for the roads that can be drawn
# at the first levels of a run).
ROADS = [
    (11, 1, -2, 20, 1, ["start"]),
    (12, 2, -2, 18, 2, ["start", ("C", 3, 1), ("L", 3, 1)]),
    (13, 3, 5, 25, 1, [("R", 2, 0), ("P", 176, 0)]),
    (14, 4, 10, 25, 2, [("C", 2, 1), ("R", 4, 1)]),
    (15, 5, 15, 20, 3, [("L", 5, 1), ("C", 4, 2), ("R", 3, 2)]),
    (16, 6, 25, 20, 2, [("L", 4, 0), ("R", 5, 1)]),
    (17, 7, 40, 15, 1, [("C", 2, 0), ("C", 3, 0)]),
    (18, 8, 60, 15, 2, [("R", 2, 1), ("L", 2, 1)]),
    (19, 9, 80, 10, 3, [("C", 3, 1), ("L", 3, 2), ("C", 2, 2)]),
    (20, 10, 100, 10, 2, [("R", 3, 0), ("C", 4, 1)]),
    (21, 11, 150, 10, 1, [("L", 5, 0), ("R", 5, 0)]),
    (22, 12, 200, 8, 3, [("C", 2, 1), ("R", 4, 1), ("C", 3, 2), ("L", 4, 2)]),
    (23, 13, 2, 30, 1, [("P", 224, 0), ("P", 128, 0)]),
    (24, 14, 2, 25, 1, [("L", 3, 0)]),
    (25, 15, 3, 25, 2, [("R", 3, 1), ("C", 2, 1)]),
    (26, 16, 6, 20, 1, [("C", 4, 0)]),
    (27, 17, 8, 20, 2, [("L", 2, 1), ("R", 2, 1)]),
    (28, 18, 12, 20, 1, [("R", 4, 0), ("P", 288, 0)]),
    (29, 19, 18, 18, 2, [("C", 3, 1), ("L", 4, 1)]),
    (30, 20, 22, 18, 1, [("L", 2, 0), ("C", 2, 0)]),
    (31, 21, 30, 15, 3, [("R", 5, 1), ("C", 2, 2)]),
    (32, 22, 35, 15, 1, [("C", 3, 0), ("R", 3, 0)]),
    (33, 23, 50, 15, 2, [("L", 5, 1), ("C", 4, 1)]),
    (34, 24, 70, 12, 1, [("P", 128, 0), ("L", 4, 0), ("C", 2, 0)]),
    (35, 25, 90, 12, 2, [("C", 2, 1), ("C", 3, 1)]),
    (36, 26, 120, 10, 3, [("L", 3, 1), ("R", 3, 2), ("C", 3, 2)]),
    (37, 27, 2, 20, 2, [("C", 2, 1), ("R", 3, 1)]),
    (38, 28, 45, 12, 1, [("R", 2, 0), ("L", 2, 0)]),
    (39, 29, -2, 18, 1, ["start", ("L", 2, 0)]),
    (40, 30, -2, 15, 2, ["start", ("R", 2, 1), ("C", 2, 1)]),
]


def frame(name):
    return f"Segment/{name}.png"


def sprite(name, x, y, anchor=None, z=None, flip=False, color=None, opacity=None, scale=None,
           rotation=None, tag=None, source=None, node_name=None):
    node = {"kind": "sprite", "picture": name, "position": [round(x, 1), round(y, 1)]}
    if source:
        node["source"] = source
    if node_name:
        node["name"] = node_name
    if tag is not None:
        node["tag"] = tag
    if anchor:
        node["anchor"] = anchor
    if z is not None:
        node["z"] = z
    if flip:
        node["flipX"] = True
    if color:
        node["color"] = color
    if opacity is not None:
        node["opacity"] = opacity
    if scale is not None:
        node["scale"] = scale
    if rotation is not None:
        node["rotation"] = rotation
    return node


def marker(tag, x, y, children=None, name=None):
    node = {"tag": tag, "position": [round(x, 1), round(y, 1)]}
    if name:
        node["name"] = name
    if children:
        node["children"] = children
    return node


# ---------------------------------------------------------------------------------------------
# Walls.

def wall_layout(theme, number, height):
    rng = random.Random(f"wall-{theme}-{number}")
    rows = height // 128
    dim = [170, 165, 185]  # pushes the backdrop decorations back
    back, decor, front = [], [], []
    for k in range(rows):
        y = -128 * k
        for x in (0, 320):
            variant = rng.choices("ABC", weights=(6, 2, 2))[0]
            back.append(sprite(frame(f"Back_{variant}"), x, y, anchor=[0, 1]))
        back.append(sprite(frame("Shade"), 72, y, anchor=[0, 1], z=1))
        back.append(sprite(frame("Shade"), 520, y, anchor=[0, 1], z=1, flip=True))
        front.append(sprite(frame(f"Wall_{rng.choice('AB')}"), 0, y, anchor=[0, 1], z=10))
        front.append(sprite(frame(f"Wall_{rng.choice('AB')}"), 568, y, anchor=[0, 1], z=10,
                            flip=True))
    # Large pieces on the back wall, kept apart from each other.
    taken = []

    def free(x0, y0, x1, y1):
        return all(x1 < a - 12 or x0 > c + 12 or y1 < b - 12 or y0 > d + 12
                   for a, b, c, d in taken)

    big = ["Niche", "Window", "Banner", "Plaque"]
    sizes = {"Niche": (88, 120), "Window": (76, 108), "Banner": (60, 160), "Plaque": (96, 60)}
    used = set()
    for _ in range(rows * 3):
        if len(taken) >= rows // 2 + 1:
            break
        name = rng.choice(big)
        if name in used:
            continue
        used.add(name)
        w, h = sizes[name]
        x = rng.uniform(100 + w / 2, 540 - w / 2)
        y = -rng.uniform(h / 2 + 10, height - h / 2 - 10)
        if free(x - w / 2, y - h / 2, x + w / 2, y + h / 2):
            taken.append((x - w / 2, y - h / 2, x + w / 2, y + h / 2))
            decor.append(sprite(frame(name), x, y, z=2, color=dim))
    # Lamps on the side walls, cobwebs in the corners, chains hanging from above.
    for k in range(0, rows, 2):
        if rng.random() < 0.7:
            y = -128 * k - rng.uniform(50, 110)
            sides = rng.choice(((94,), (546,), (94, 546)))
            for x in sides:
                decor.append(sprite(frame("Lamp"), x, y, z=12))
    if rng.random() < 0.6:
        left = rng.random() < 0.5
        y = -128 * rng.randrange(rows)
        decor.append(sprite(frame("Web"), 72 if left else 568, y, anchor=[0, 1], z=11,
                            flip=not left))
    for _ in range(rng.choice((0, 0, 1, 2))):
        x = rng.uniform(120, 520)
        decor.append(sprite(frame("Chain"), x, -rng.uniform(0, height / 2), anchor=[0.5, 1], z=1,
                            color=dim))
    children = [marker(TAG_WALL_TOP, 0, 0), marker(TAG_WALL_BOTTOM, 0, -height)]
    children += back + decor + front
    return {
        "format": "cryptrail-layout 1",
        "comment": f"Side wall of the shaft, {height} points tall. Written by "
                   f"tools/content/make_segments.py; edit the script, not this file.",
        "root": {"name": f"Wall_{number:02d}", "children": children},
    }


# ---------------------------------------------------------------------------------------------
# Roads: rows of platforms, from the top down.

class Platform:
    def __init__(self, kind, count, floor, x, y):
        self.kind, self.count, self.floor, self.x, self.y = kind, count, floor, x, y

    @property
    def width(self):
        if self.kind == "P":
            return self.count
        if self.kind == "C":
            return BRICK_STEP * self.count
        return PIECE * self.count + 16  # the brackets at both ends

    @property
    def left(self):
        return self.x - self.width / 2

    @property
    def right(self):
        return self.x + self.width / 2


def pick_kind(rng, floor):
    if floor == 0:
        kind = rng.choices("PLRC", weights=(8, 1, 1, 1))[0]
    else:
        kind = rng.choices("LRC", weights=(1, 1, 1))[0]
    if kind == "P":
        return kind, rng.choice(shaft_art.SLAB_WIDTHS[:3])
    if kind == "C":
        return kind, rng.randint(2, 4)
    return kind, rng.randint(2, 5)


def place_row(rng, items, floor, y):
    """Puts the row's platforms side by side with gaps the team can drop through."""
    widths = [Platform(k, c, floor, 0, y).width for k, c in items]
    room = (WALK_RIGHT - WALK_LEFT) - sum(widths)
    # Platforms side by side keep a gap a role drops through (96); at least one gap, between
    # them or at a wall, is 110 wide (two roles side by side).
    middle = len(items) - 1
    if room < 96 * middle + (110 if middle == 0 else 14):
        return None
    extra = room - 96 * middle
    cuts = sorted(rng.uniform(0, extra) for _ in range(len(items)))
    shares = [q - p for p, q in zip([0] + cuts, cuts + [extra])]
    spaces = [shares[0]] + [96 + q for q in shares[1:-1]] + [shares[-1]]
    if max(spaces) < 110:
        k = rng.randrange(len(spaces))
        need = 110 - spaces[k]
        for j in range(len(spaces)):
            floor_j = 96 if 0 < j < len(spaces) - 1 else 0
            give = min(need, spaces[j] - floor_j) if j != k else 0
            spaces[j] -= give
            spaces[k] += give
            need -= give
    row, x = [], WALK_LEFT
    for i, ((kind, count), width, space) in enumerate(zip(items, widths, spaces)):
        x += space
        # Platforms of one row stand at slightly different heights, like steps.
        step = 0 if i == 0 else rng.choice((-36, -24, 0, 24, 36))
        row.append(Platform(kind, count, floor, x + width / 2, y + step))
        x += width
    return row


def road_rows(number, floors, features):
    rng = random.Random(f"road-{number}")
    start = "start" in features
    forced = [f for f in features if f != "start"]
    rows = []
    y = -rng.uniform(120, 160)
    for floor in range(floors):
        wanted = [(k, c) for k, c, f in forced if f == floor]
        count_rows = rng.choice((1, 2, 2)) if floor == 0 or len(wanted) > 1 else rng.choice((1, 2))
        if start and floor == 0:
            count_rows = 3
        for r in range(count_rows):
            if start and floor == 0 and r == count_rows - 1:
                # The start floor: a wide plain slab under the start point, its top below it.
                y = -(SCREEN_HEIGHT - START[1]) - rng.uniform(40, 60)
                row = [Platform("P", 288, 0, START[0] + rng.uniform(-16, 16), y)]
                rows.append(row)
                y -= rng.uniform(190, 240)
                continue
            take = wanted[: 2] if r == count_rows - 1 else wanted[: 1]
            wanted = wanted[len(take):]
            items = list(take)
            while len(items) < rng.choice((2, 2, 3)):
                items.append(pick_kind(rng, floor))
            row = None
            for _ in range(20):
                row = place_row(rng, items, floor, y)
                if row:
                    break
                # Too wide: narrow the widest free slab, then drop free pieces.
                free = [i for i in range(len(take), len(items)) if items[i][0] == "P"
                        and items[i][1] > 128]
                if free:
                    i = max(free, key=lambda i: items[i][1])
                    items[i] = ("P", shaft_art.SLAB_WIDTHS[shaft_art.SLAB_WIDTHS.index(
                        items[i][1]) - 1])
                elif len(items) > len(take):
                    items.pop()
                else:
                    items = [(k, min(c, 3) if k != "P" else 128) for k, c in items]
            if not row:
                # Forced pieces that do not fit side by side go on rows of their own.
                wanted = items[1:] + wanted
                row = place_row(rng, items[:1], floor, y)
            rows.append(row)
            y = min(pf.y for pf in row) - rng.uniform(190, 230)
        while wanted:
            row = place_row(rng, wanted[:2], floor, y) or place_row(rng, wanted[:1], floor, y)
            wanted = wanted[len(row):]
            rows.append(row)
            y = min(pf.y for pf in row) - rng.uniform(190, 230)
    return rows


def road_layout(theme, number, floors, features):
    rows = road_rows(number, floors, features)
    rng = random.Random(f"road-{theme}-{number}")
    marks = random.Random(f"road-marks-{number}")
    bottom = min(pf.y for pf in rows[-1]) - marks.uniform(90, 110)
    height = -bottom
    children = [marker(TAG_ROAD_TOP, 0, 0), marker(TAG_ROAD_BOTTOM, 0, bottom)]
    decor, platforms, surprises = [], [], []
    money = 0
    for i, row in enumerate(rows):
        for pf in row:
            if pf.kind == "P":
                platforms.append(marker(TAG_PLAIN, pf.x, pf.y,
                                        [sprite(frame(f"Slab_{pf.count}"), 0, 0)]))
                # Surprises stand on the slab's top surface, a little off its centre.
                if marks.random() < 0.75:
                    surprises.append(marker(TAG_ON_PLATFORM,
                                            pf.x + marks.uniform(-pf.width / 5, pf.width / 5),
                                            pf.y + shaft_art.SLAB_HEIGHT / 2))
                for _ in range(rng.choice((0, 1, 1, 2))):
                    decor.append(sprite(frame("Vine"), pf.x + rng.uniform(-pf.width / 2 + 14,
                                                                           pf.width / 2 - 14),
                                        pf.y - 8, anchor=[0.5, 1], z=1))
                if pf.count >= 176 and rng.random() < 0.5:
                    side = rng.choice((-1, 1))
                    thing = rng.choice(("Lamp", "Bones"))
                    decor.append(sprite(frame(thing), pf.x + side * (pf.width / 2 - 30), pf.y + 4,
                                        anchor=[0.5, 0], z=1))
            elif pf.kind in "LR":
                tag = (TAG_LEFT if pf.kind == "L" else TAG_RIGHT) + pf.floor
                span = PIECE * pf.count
                pieces = [sprite(frame("Roller"), -span / 2 + PIECE / 2 + k * PIECE, 0)
                          for k in range(pf.count)]
                platforms.append(marker(tag, pf.x, pf.y, pieces))
                for side in (-1, 1):
                    decor.append(sprite(frame("RollerCap"), pf.x + side * (span / 2 + 6), pf.y,
                                        z=20010))
            else:
                tag = TAG_CRUMBLE + pf.floor
                span = BRICK_STEP * pf.count
                bricks = [sprite(frame("Brick"), -span / 2 + BRICK_STEP / 2 + k * BRICK_STEP, 0,
                                 flip=rng.random() < 0.5)
                          for k in range(pf.count)]
                platforms.append(marker(tag, pf.x, pf.y, bricks))
        # Coins hang in the widest gap of the row, in the path of a falling team.
        edges = [WALK_LEFT] + [e for pf in row for e in (pf.left, pf.right)] + [WALK_RIGHT]
        gaps = [(edges[k], edges[k + 1]) for k in range(0, len(edges), 2)]
        a, b = max(gaps, key=lambda g: g[1] - g[0])
        if marks.random() < 0.7 or money < floors:
            top = max(pf.y for pf in row)
            # Both coins stay inside the segment, clear of its top edge.
            surprises.append(marker(TAG_MONEY, (a + b) / 2,
                                    min(top + 40 + COIN_GAP + 30, -INSIDE)))
            money += 1
    # One pillar and one sky marker in most roads, between rows.
    if len(rows) > 1 and marks.random() < 0.7:
        k = marks.randrange(1, len(rows))
        left = marks.random() < 0.5
        y = max(pf.y for pf in rows[k]) + 70
        decor.append(sprite(frame("Pillar"), 32 if left else 608, y, z=20010, flip=not left))
        surprises.append(marker(TAG_ON_PILLAR, 64 if left else 576, y))
    if marks.random() < 0.6:
        k = marks.randrange(len(rows))
        surprises.append(marker(TAG_IN_AIR, marks.uniform(130, 510),
                                min(max(pf.y for pf in rows[k]) + 150, -INSIDE)))
    children += decor + platforms + surprises
    return {
        "format": "cryptrail-layout 1",
        "comment": f"Floors of the shaft, {floors} floor(s), {round(height)} points tall. Written "
                   f"by tools/content/make_segments.py; edit the script, not this file.",
        "root": {"name": f"Road_{number:02d}", "children": children},
    }


# ---------------------------------------------------------------------------------------------
# Effects: one animation each, frame 0 to the end.

def fx(name):
    return f"FX/{name}.png"


def track(node, prop, keys):
    return {"node": node, "property": prop,
            "keys": [{"frame": f, "value": v} for f, v in keys]}


def effect(root_name, comment, duration, children, tracks):
    return {
        "format": "cryptrail-layout 1",
        "comment": comment + " Written by tools/content/make_segments.py.",
        "root": {"name": root_name, "children": children},
        "timeline": {"fps": 60, "duration": duration,
                     "animations": [{"name": "General", "start": 0, "end": duration}],
                     "tracks": tracks},
    }


def effects():
    files = {}
    d = 42
    kids, tracks = [], []
    for i, (x, y, s) in enumerate(((0, 16, 1.0), (-20, 6, 0.7), (20, 8, 0.75))):
        n = f"Flame_{i}"
        kids.append(sprite(fx("Flame"), x, y, anchor=[0.5, 0.2], source="file", node_name=n,
                           scale=0.2))
        tracks += [track(n, "scale", [(0, [0.2, 0.2]), (8 + i * 2, [s * 1.1, s * 1.2]),
                                      (28, [s * 0.9, s]), (d, [s * 0.3, s * 0.3])]),
                   track(n, "opacity", [(0, 255), (30, 255), (d, 0)])]
    kids.append(sprite(fx("Smoke"), 0, 40, source="file", node_name="Smoke", opacity=0))
    tracks += [track("Smoke", "position", [(0, [0, 40]), (d, [6, 120])]),
               track("Smoke", "scale", [(0, [0.4, 0.4]), (d, [1.3, 1.3])]),
               track("Smoke", "opacity", [(0, 0), (14, 200), (d, 0)])]
    for i, (x0, x1) in enumerate(((-8, -34), (6, 28), (-2, -12), (10, 40))):
        n = f"Ember_{i}"
        kids.append(sprite(fx("Ember"), x0, 10, source="file", node_name=n))
        tracks += [track(n, "position", [(0, [x0, 10]), (d, [x1, 110 + i * 8])]),
                   track(n, "opacity", [(0, 255), (d, 0)])]
    files["burn_1.csb"] = effect("burn_1", "A role burning where it stood.", d, kids, tracks)

    d = 36
    kids = [sprite(fx("Flash"), 0, 20, source="file", node_name="Flash", scale=0.3)]
    tracks = [track("Flash", "scale", [(0, [0.3, 0.3]), (6, [1.4, 1.4]), (18, [0.8, 0.8]),
                                       (24, [1.3, 1.3]), (d, [0.5, 0.5])]),
              track("Flash", "opacity", [(0, 255), (18, 90), (24, 230), (d, 0)])]
    for i, (x, y, r) in enumerate(((-22, 24, -20), (24, 16, 15), (0, 44, 90))):
        n = f"Bolt_{i}"
        kids.append(sprite(fx("Bolt"), x, y, source="file", node_name=n, rotation=r))
        keys = [(f, (f // 4 + i) % 2 == 0) for f in range(0, d, 4)] + [(d, False)]
        tracks.append({"node": n, "property": "visible",
                       "keys": [{"frame": f, "value": v} for f, v in keys]})
        tracks.append(track(n, "rotation", [(0, r), (d, r + (30 if i % 2 else -30))]))
    files["elctric_1.csb"] = effect("elctric_1", "A role struck by a beam.", d, kids, tracks)

    d = 54
    kids = [sprite(fx("Splat"), 0, 20, source="file", node_name="Splat", scale=0.1)]
    tracks = [track("Splat", "scale", [(0, [0.1, 0.1]), (8, [1.15, 1.1]), (12, [1.0, 1.0]),
                                       (d, [1.05, 0.95])]),
              track("Splat", "opacity", [(0, 255), (40, 255), (d, 0)])]
    for i, x in enumerate((-36, -10, 18, 40)):
        n = f"Drop_{i}"
        kids.append(sprite(fx("Drop"), x, 0, source="file", node_name=n, opacity=0))
        tracks += [track(n, "position", [(0, [x, 4]), (10, [x, 0]), (d, [x, -40 - i * 9])]),
                   track(n, "opacity", [(0, 0), (10, 255), (44, 255), (d, 0)])]
    files["G_butter-00.csb"] = effect("G_butter", "A role covered in cream.", d, kids, tracks)

    d = 54
    kids = [sprite(fx("Web"), 0, 30, source="file", node_name="Web", scale=0.2, rotation=-40)]
    tracks = [track("Web", "scale", [(0, [0.2, 0.2]), (10, [1.05, 1.05]), (14, [1.0, 1.0])]),
              track("Web", "rotation", [(0, -40), (12, 0), (d, 4)]),
              track("Web", "opacity", [(0, 255), (42, 255), (d, 0)])]
    files["m_hurt-00.csb"] = effect("m_hurt", "A role caught in a web.", d, kids, tracks)

    d = 48
    kids = [sprite(fx("Ring"), 0, 30, source="file", node_name="Ring", scale=0.2)]
    tracks = [track("Ring", "scale", [(0, [0.2, 0.2]), (d, [1.4, 1.4])]),
              track("Ring", "opacity", [(0, 255), (20, 255), (d, 0)])]
    for i in range(6):
        a = i * math.pi / 3 + 0.3
        n = f"Star_{i}"
        kids.append(sprite(fx("Star"), 0, 30, source="file", node_name=n, scale=0.4))
        tracks += [track(n, "position", [(0, [0, 30]),
                                         (d, [round(90 * math.cos(a), 1),
                                              round(30 + 90 * math.sin(a), 1)])]),
                   track(n, "scale", [(0, [0.4, 0.4]), (12, [1.1, 1.1]), (d, [0.6, 0.6])]),
                   track(n, "rotation", [(0, 0), (d, 240 if i % 2 else -240)]),
                   track(n, "opacity", [(0, 255), (30, 255), (d, 0)])]
    files["FX_Partner_01.csb"] = effect("FX_Partner_01", "A partner rescued.", d, kids, tracks)
    return files


# ---------------------------------------------------------------------------------------------

def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def layout_text(layout):
    # One node per line keeps the files readable and their diffs small.
    root = layout["root"]
    lines = ["{", f'  "format": {json.dumps(layout["format"])},',
             f'  "comment": {json.dumps(layout["comment"], ensure_ascii=False)},',
             f'  "root": {{"name": {json.dumps(root["name"])}, "children": [']
    kids = root["children"]
    for i, kid in enumerate(kids):
        lines.append("    " + json.dumps(kid, ensure_ascii=False) + ("," if i + 1 < len(kids) else ""))
    lines.append("  ]}" + ("," if "timeline" in layout else ""))
    if "timeline" in layout:
        lines.append('  "timeline": ' + json.dumps(layout["timeline"]))
    lines.append("}")
    return "\n".join(lines) + "\n"


def scene_table():
    rows = []
    for index, number, appear, weight, _height in WALLS:
        rows.append({"INDEX": index, "Scene_Type": 1, "Scene_path": f"Segment/Wall_{number:02d}.csb",
                     "Scene_Ap": appear, "Scene_Pc": weight, "Scene_Fl": 1})
    for index, number, appear, weight, floors, _features in ROADS:
        rows.append({"INDEX": index, "Scene_Type": 2, "Scene_path": f"Segment/Road_{number:02d}.csb",
                     "Scene_Ap": appear, "Scene_Pc": weight, "Scene_Fl": floors})
    return "[\n" + ",\n".join("  " + json.dumps(r) for r in rows) + "\n]\n"


def check_coverage(layouts):
    """The roads together must show every platform kind and size and every marker."""
    seen = set()
    for layout in layouts:
        for node in layout["root"]["children"]:
            tag, count = node.get("tag", -1), len(node.get("children", []))
            if TAG_LEFT <= tag < TAG_LEFT + 10:
                seen.add(("L", count))
            elif TAG_RIGHT <= tag < TAG_RIGHT + 10:
                seen.add(("R", count))
            elif TAG_CRUMBLE <= tag < TAG_CRUMBLE + 10:
                seen.add(("C", count))
            elif tag in (TAG_PLAIN, TAG_ON_PLATFORM, TAG_ON_PILLAR, TAG_IN_AIR, TAG_MONEY):
                seen.add(tag)
    wanted = ({("L", n) for n in range(2, 6)} | {("R", n) for n in range(2, 6)}
              | {("C", n) for n in range(2, 5)}
              | {TAG_PLAIN, TAG_ON_PLATFORM, TAG_ON_PILLAR, TAG_IN_AIR, TAG_MONEY})
    missing = wanted - seen
    if missing:
        sys.exit(f"make_segments: no road shows {sorted(map(str, missing))}")
    floors = {r[4] for r in ROADS}
    if floors != {1, 2, 3}:
        sys.exit(f"make_segments: roads span {sorted(floors)} floors; 1, 2 and 3 expected")


def outputs():
    """Every file the script writes: path below the repository to text."""
    files = {os.path.join("Resources", "Data", "Scene.json"): scene_table()}
    for theme in THEMES:
        for _index, number, _appear, _weight, height in WALLS:
            files[os.path.join("Resources", theme, "Segment", f"Wall_{number:02d}.csb")] = \
                layout_text(wall_layout(theme, number, height))
        roads = []
        for _index, number, _appear, _weight, floors, features in ROADS:
            roads.append(road_layout(theme, number, floors, features))
            files[os.path.join("Resources", theme, "Segment", f"Road_{number:02d}.csb")] = \
                layout_text(roads[-1])
        check_coverage(roads)
        sheet = os.path.join("art", theme, "Scene.sheet")
        files[os.path.join(sheet, "sheet.json")] = json.dumps({"texture": "Scene.pvr.ccz"}) + "\n"
        for name, text in shaft_art.sheet_frames(theme).items():
            files[os.path.join(sheet, "Segment", f"{name}.svg")] = text
    for name, text in shaft_art.fx_pictures().items():
        files[os.path.join("art", "Anim", "FX", f"{name}.svg")] = text
    for name, layout in effects().items():
        files[os.path.join("Resources", "Anim", name)] = layout_text(layout)
    return files


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    repo = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    files = outputs()
    if "--check" not in sys.argv:
        for relative, text in files.items():
            write(os.path.join(repo, relative), text)
        return
    # The committed files must be what the description gives: edit the script, not its output.
    stale = []
    for relative, text in sorted(files.items()):
        try:
            with open(os.path.join(repo, relative), encoding="utf-8") as old:
                same = old.read() == text
        except OSError:
            same = False
        if not same:
            stale.append(relative)
    for relative in stale:
        print(f"make_segments: {relative} differs from what the script writes")
    if stale:
        sys.exit(f"make_segments: {len(stale)} file(s) out of date; run "
                 f"python3 tools/content/make_segments.py, then tools/art/build_art.py")
    print(f"make_segments: {len(files)} files up to date")


if __name__ == "__main__":
    main()
