#!/usr/bin/env python3
"""Draws a role figure in a few poses of its animations into one PNG, to look at a rig without
running the game:

    python3 tools/art/preview_role.py Role/Role_01.csb /tmp/role.png [--scale 3]

Reads the figure file from Resources/ and its parts' SVGs from art/ (the sheet folder they
are packed from), places them as the timeline does at a few frames of "Stand", "Run" and
"Fly", and renders the result with rsvg-convert. The figure's box is drawn as a thin frame.
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
POSES = {"Stand": [0, 0.5], "Run": [0, 0.25, 0.5, 0.75], "Fly": [0, 0.25, 0.5, 0.75]}


def value_at(keys, frame):
    if frame <= keys[0]["frame"]:
        return keys[0]["value"]
    for a, b in zip(keys, keys[1:]):
        if a["frame"] <= frame < b["frame"]:
            if a.get("tween", True) is False or isinstance(a["value"], (str, bool)):
                return a["value"]
            t = (frame - a["frame"]) / (b["frame"] - a["frame"])
            if isinstance(a["value"], list):
                return [x + (y - x) * t for x, y in zip(a["value"], b["value"])]
            return a["value"] + (b["value"] - a["value"]) * t
    return keys[-1]["value"]


def part_svg(art, frame_name):
    """The part's SVG (from the sheet folder that packs it) and its size."""
    for base, folders, files in os.walk(art):
        for folder in folders:
            if folder.endswith(".sheet"):
                path = os.path.join(base, folder, frame_name[:-4] + ".svg")
                if os.path.exists(path):
                    text = open(path, encoding="utf-8").read()
                    text = re.sub(r"<!--.*?-->", "", text, flags=re.S).strip()
                    width = float(re.search(r'\bwidth="([0-9.]+)"', text).group(1))
                    height = float(re.search(r'\bheight="([0-9.]+)"', text).group(1))
                    return text, width, height
    raise SystemExit("preview: no SVG for frame %s under %s" % (frame_name, art))


def matrix(position, rotation, scale, anchor_offset):
    """Node-to-parent as (a, b, c, d, e, f), y up, rotation clockwise in degrees."""
    r = math.radians(-rotation)
    sx, sy = scale
    cos, sin = math.cos(r), math.sin(r)
    a, b, c, d = cos * sx, sin * sx, -sin * sy, cos * sy
    ox, oy = anchor_offset
    return (a, b, c, d, position[0] - (a * ox + c * oy), position[1] - (b * ox + d * oy))


def multiply(m, n):
    a, b, c, d, e, f = m
    return (a * n[0] + c * n[1], b * n[0] + d * n[1], a * n[2] + c * n[3], b * n[2] + d * n[3],
            a * n[4] + c * n[5] + e, b * n[4] + d * n[5] + f)


def draw(node, parent, tracks, frame, art, path, out):
    name = node.get("name", "")
    here = path + "/" + name if path else name
    position = node.get("position", [0, 0])
    rotation = node.get("rotation", 0)
    scale = node.get("scale", 1)
    scale = [scale, scale] if not isinstance(scale, list) else scale
    for track in tracks.get(here, []):
        value = value_at(track["keys"], frame)
        if track["property"] == "position":
            position = value
        elif track["property"] == "rotation":
            rotation = value
        elif track["property"] == "scale":
            scale = value
    size = (0, 0)
    svg = None
    if node.get("kind") == "sprite":
        svg, w, h = part_svg(art, node["picture"])
        size = (w, h)
    anchor = node.get("anchor", [0.5, 0.5] if node.get("kind") == "sprite" else [0, 0])
    m = multiply(parent, matrix(position, rotation, scale, (anchor[0] * size[0],
                                                            anchor[1] * size[1])))
    children = sorted(enumerate(node.get("children", [])), key=lambda c: (c[1].get("z", 0), c[0]))
    for _, child in children:
        if child.get("z", 0) < 0:
            draw(child, m, tracks, frame, art, here, out)
    if svg:
        # The part's picture is y down; flip it into the node's y-up box.
        flip = multiply(m, (1, 0, 0, -1, 0, size[1]))
        out.append('<g transform="matrix(%s)">%s</g>' % (" ".join("%.4f" % v for v in flip), svg))
    for _, child in children:
        if child.get("z", 0) >= 0:
            draw(child, m, tracks, frame, art, here, out)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("figure", help="figure file below Resources/, e.g. Role/Role_01.csb")
    parser.add_argument("output", help="PNG to write")
    parser.add_argument("--scale", type=float, default=3.0)
    parser.add_argument("--box", nargs=2, type=float, metavar=("W", "H"),
                        help="the role's box (default: from Data/Role.json)")
    options = parser.parse_args(argv)
    layout = json.load(open(os.path.join(ROOT, "Resources", options.figure), encoding="utf-8"))
    box = options.box
    if not box:
        rows = json.load(open(os.path.join(ROOT, "Resources", "Data", "Role.json")))
        row = next((r for r in rows if r["Role_path"] == options.figure), None)
        box = [row["Role_X"], row["Role_Y"]] if row else [56, 84]
    tracks = {}
    for track in layout["timeline"]["tracks"]:
        tracks.setdefault("/".join([layout["root"]["name"], track["node"]]), []).append(track)
    # Paths in the timeline count from the root's children; ours start at the root's name.
    animations = {a["name"]: a for a in layout["timeline"]["animations"]}
    cell = max(box) * 1.3
    shots = [(name, fraction) for name in ("Stand", "Run", "Fly") for fraction in POSES[name]]
    width, height = cell * len(shots), cell + 16
    out = []
    for i, (name, fraction) in enumerate(shots):
        animation = animations[name]
        frame = animation["start"] + (animation["end"] - animation["start"]) * fraction
        cx, cy = cell * (i + 0.5), cell * 0.55
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" '
                   'stroke="#8fd0ff" stroke-width="0.5"/>' % (cx - box[0] / 2, cy - box[1] / 2,
                                                               box[0], box[1]))
        out.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="7" '
                   'text-anchor="middle" fill="#ece4cd">%s %d</text>'
                   % (cx, cell + 8, name, frame - animation["start"]))
        # Screen space is y down: the figure's origin at the cell centre, y flipped.
        draw(layout["root"], (1, 0, 0, -1, cx, cy), tracks, frame, os.path.join(ROOT, "art"), "",
             out)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'viewBox="0 0 %.1f %.1f"><rect width="100%%" height="100%%" fill="#2c2244"/>%s</svg>'
           % (width * options.scale, height * options.scale, width, height, "".join(out)))
    result = subprocess.run(["rsvg-convert", "-o", options.output], input=svg.encode(),
                            capture_output=True)
    if result.returncode:
        sys.stderr.write(result.stderr.decode())
        return 1
    print("wrote " + options.output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
