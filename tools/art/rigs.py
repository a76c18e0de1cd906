"""Makes role figures from cut-out rigs: each role's part pictures (SVG frames of the role sheet)
and its figure file (a layout whose timeline moves, turns and scales the parts).

Inputs, all under art/Role/:
    _rigs/<rig>.json     the rig: parts with their joints, and the "Stand", "Run", "Fly" tracks
    _rigs/**.svg         part templates, drawn around their pivot, with ${colour} slots
    roles/<Role_NN>.json one per role: rig, colours, replaced part templates, pose, extras
and Resources/Data/Role.json for each role's figure file name and box.

Outputs (build_art.py writes or checks them):
    art/Role/Role.sheet/Role/<Role_NN>/<part>.svg   frames "Role/<Role_NN>/<part>.png"
    Resources/Role/<Role_NN>.csb                    the figure and its timeline
"""

import json
import os
import re
import string

SHEET = ("Role/Role.plist", "Role/Role.png")
ANIMATIONS = ("Stand", "Run", "Fly")
GAP = 10  # frames between two animations on the timeline
ROLE_KEYS = {"comment", "rig", "parts", "pose", "colours", "extras"}
GENERATED = "<!-- Made by tools/art/build_art.py from"
_SIZE = re.compile(r'<svg\b[^>]*?\bwidth="([0-9.]+)"[^>]*?\bheight="([0-9.]+)"[^>]*?\bviewBox="([^"]+)"',
                   re.S)


class RigError(Exception):
    pass


def _load_json(path):
    try:
        with open(path, encoding="utf-8") as stream:
            return json.load(stream)
    except (OSError, json.JSONDecodeError) as error:
        raise RigError("%s: %s" % (path, error))


def _darken(colour, amount, towards):
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(towards[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * amount) for x, y in zip(a, b))


def _fill(template_path, colours, scale):
    """The part's SVG: colours filled in, drawn `scale` times its template's size."""
    with open(template_path, encoding="utf-8") as stream:
        text = stream.read()
    try:
        text = string.Template(text).substitute(colours)
    except KeyError as error:
        raise RigError("%s: no colour %s given for this role" % (template_path, error))
    except ValueError as error:
        raise RigError("%s: %s" % (template_path, error))
    match = _SIZE.search(text)
    if not match:
        raise RigError("%s: the root needs width, height and viewBox (in that order)"
                       % template_path)
    width, height = float(match.group(1)), float(match.group(2))
    box = [float(v) for v in match.group(3).replace(",", " ").split()]
    if len(box) != 4 or abs(box[0] + box[2] / 2) > 1e-6 or abs(box[1] + box[3] / 2) > 1e-6:
        raise RigError("%s: the viewBox must be centred on the pivot (0, 0)" % template_path)
    size = (max(2, 2 * round(width * scale / 2)), max(2, 2 * round(height * scale / 2)))
    head = text[:match.start(1)] + "%d" % size[0] + text[match.end(1):match.start(2)] + \
        "%d" % size[1] + text[match.end(2):]
    head = head.replace("<svg ", '<svg preserveAspectRatio="none" ', 1)
    return head, size


def _sprite_position(parent_size, joint, scale):
    """Children of a sprite count from its bottom-left corner; of a plain node, from its origin."""
    x, y = joint[0] * scale, joint[1] * scale
    if parent_size is not None:
        x += parent_size[0] / 2
        y += parent_size[1] / 2
    return [round(x, 2), round(y, 2)]


def _node_paths(parts):
    paths = {"rig": "rig"}
    for part in parts:
        paths[part["name"]] = paths[part["parent"]] + "/" + part["name"]
    return paths


def build_role(where, key, role, rig, rigs_dir, row):
    """Returns {relative path: text} for one role: its part SVGs (art side) and figure file."""
    height = float(row["Role_Y"])
    scale = height / float(rig["height"])
    colours = dict(role.get("colours", {}))
    outline = colours.get("outline", "#181226")
    overrides = role.get("parts", {})
    pose = dict(role.get("pose", {}))
    names = [p["name"] for p in rig["parts"]]
    for name in list(overrides) + list(pose):
        if name not in names:
            raise RigError("%s: names part %r, which rig %s does not have (%s)"
                           % (where, name, role["rig"], ", ".join(names)))
    # Extras (a hat, a prop in the hand) ride on a rig part and follow it; they have no tracks.
    parts = list(rig["parts"])
    for extra in role.get("extras", []):
        missing = {"name", "parent", "joint", "template"} - set(extra)
        if missing or extra.get("parent") not in ["rig"] + [p["name"] for p in parts] or \
                extra.get("name") in ["rig"] + [p["name"] for p in parts]:
            raise RigError("%s: extra %r needs a new name, a parent part, a joint "
                           "and a template" % (where, extra.get("name")))
        parts.append(extra)
        names.append(extra["name"])
        pose.setdefault(extra["name"], extra.get("rotation", 0))

    files = {}
    sizes = {"rig": None}
    for part in parts:
        template = os.path.join(rigs_dir, overrides.get(part["name"], part["template"]))
        filled = colours
        back = part.get("back", False)
        if back:
            # Limbs on the far side sit a little in shadow.
            amount = 0.28 if back is True else float(back)
            filled = {k: (_darken(v, amount, outline) if k != "outline" and
                          re.fullmatch(r"#[0-9a-fA-F]{6}", str(v)) else v)
                      for k, v in colours.items()}
        text, size = _fill(template, filled, scale)
        sizes[part["name"]] = size
        source = os.path.relpath(template, os.path.dirname(os.path.dirname(rigs_dir)))
        note = "%s %s and art/Role/roles/%s.json; edit those, not this file. -->\n" % (
            GENERATED, source.replace(os.sep, "/"), key)
        files[("art", "Role/Role.sheet/Role/%s/%s.svg" % (key, part["name"]))] = note + text

    # The node tree: a plain "rig" node at the hip, the parts below it by parent.
    nodes = {"rig": {"name": "rig", "position": _sprite_position(None, rig["hip"], scale),
                     "children": []}}
    rest = {"rig": {"position": nodes["rig"]["position"], "rotation": 0, "scale": [1, 1]}}
    for part in parts:
        position = _sprite_position(sizes[part["parent"]], part["joint"], scale)
        node = {"kind": "sprite", "name": part["name"],
                "picture": "Role/%s/%s.png" % (key, part["name"]), "position": position}
        if part.get("z", 0):
            node["z"] = part["z"]
        turn = pose.get(part["name"], 0)
        if turn:
            node["rotation"] = turn
        nodes[part["name"]] = node
        nodes[part["parent"]].setdefault("children", []).append(node)
        rest[part["name"]] = {"position": position, "rotation": turn, "scale": [1, 1]}

    animations, tracks = [], {}
    start = 0
    for name in ANIMATIONS:
        if name not in rig["animations"]:
            raise RigError("rig %s has no %r animation" % (role["rig"], name))
        animation = rig["animations"][name]
        length = int(animation["length"])
        animations.append({"name": name, "start": start, "end": start + length})
        for target, properties in animation["tracks"].items():
            if target not in rest:
                raise RigError("rig %s: %s animates %r, which is not a part"
                               % (role["rig"], name, target))
            for prop, keys in properties.items():
                if prop not in ("position", "rotation", "scale"):
                    raise RigError("rig %s: %s moves %s by %r; rigs move position, rotation, "
                                   "scale" % (role["rig"], name, target, prop))
                frames = [k[0] for k in keys]
                if (not keys or frames[0] != 0 or frames[-1] != length or
                        frames != sorted(set(frames)) or keys[0][1] != keys[-1][1]):
                    raise RigError("rig %s: %s %s %s must run from frame 0 to %d in rising "
                                   "frames and end as it starts, so the loop does not jump"
                                   % (role["rig"], name, target, prop, length))
                tracks.setdefault((target, prop), {})[name] = keys
        animation["_start"] = start
        start += length + GAP
    duration = start - GAP

    paths = _node_paths(parts)
    timeline_tracks = []
    for target, prop in sorted(tracks, key=lambda t: (list(rest).index(t[0]), t[1])):
        keys = []
        for name in ANIMATIONS:
            animation = rig["animations"][name]
            base = rest[target][prop]
            given = tracks[(target, prop)].get(name)
            if not given:  # this animation leaves the property at rest
                given = [[0, None], [animation["length"], None]]
            for frame, value in given:
                if value is None:
                    value = base
                elif prop == "position":
                    value = [round(base[0] + value[0] * scale, 2),
                             round(base[1] + value[1] * scale, 2)]
                elif prop == "rotation":
                    value = value + (0 if animation.get("noPose") else rest[target]["rotation"])
                keys.append({"frame": animation["_start"] + int(frame), "value": value})
        timeline_tracks.append({"node": paths[target], "property": prop, "keys": keys})

    layout = {
        "format": "cryptrail-layout 1",
        "comment": "%s: made by tools/art/build_art.py from rig %s (art/Role/_rigs) and "
                   "art/Role/roles/%s.json; edit those. Looping animations Stand, Run, Fly; the "
                   "figure faces left and stands in a %s x %s box centred on its origin."
                   % (row.get("Role_Name", key), role["rig"], key, row["Role_X"], row["Role_Y"]),
        "sheets": [list(SHEET)],
        "root": {"name": key, "children": [nodes["rig"]]},
        "timeline": {"fps": 60, "duration": duration, "animations": animations,
                     "tracks": timeline_tracks},
    }
    files[("resources", "Role/%s.csb" % key)] = _layout_text(layout)
    return files


def _compact(value):
    return json.dumps(value, separators=(", ", ": "))


def _format(value, indent, width=110):
    """JSON laid out for reading: what fits stays on one line; an object that does not keeps its
    leading members on its first line and opens up only its last one (the children or keys);
    short list items share lines."""
    flat = _compact(value)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        keys = list(value)
        head = ", ".join("%s: %s" % (json.dumps(k), _compact(value[k])) for k in keys[:-1])
        last = keys[-1]
        if indent and len(head) + indent < width and isinstance(value[last], (dict, list)):
            return "{%s%s: %s}" % (head + ", " if head else "", json.dumps(last),
                                   _format(value[last], indent + 2, width))
        items = ["%s%s: %s" % (pad, json.dumps(k), _format(v, indent + 2, width))
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    lines, line = [], ""
    for item in value:
        text = _format(item, indent + 2, width)
        if "\n" in text or (line and len(pad) + len(line) + len(text) + 2 > width):
            if line:
                lines.append(pad + line)
            line = ""
        if "\n" in text:
            lines.append(pad + text)
        else:
            line = line + ", " + text if line else text
    if line:
        lines.append(pad + line)
    return "[\n" + ",\n".join(lines) + "\n" + " " * indent + "]"


def _layout_text(layout):
    return _format(layout, 0) + "\n"


def generate(art, resources):
    """Every role's files: {("art" or "resources", relative path): text}."""
    roles_dir = os.path.join(art, "Role", "roles")
    if not os.path.isdir(roles_dir):
        return {}
    rigs_dir = os.path.join(art, "Role", "_rigs")
    table = _load_json(os.path.join(resources, "Data", "Role.json"))
    rows = {os.path.splitext(os.path.basename(r["Role_path"]))[0]: r for r in table}
    files = {}
    for name in sorted(os.listdir(roles_dir)):
        if not name.endswith(".json") or name.startswith((".", "_")):
            continue
        key = name[:-len(".json")]
        where = "art/Role/roles/" + name
        role = _load_json(os.path.join(roles_dir, name))
        unknown = set(role) - ROLE_KEYS if isinstance(role, dict) else {"(not an object)"}
        if unknown:
            raise RigError("%s: unknown keys %s (known: %s)"
                           % (where, sorted(unknown), ", ".join(sorted(ROLE_KEYS))))
        if key not in rows:
            raise RigError("%s: %s is no Role_path of Data/Role.json" % (where, key))
        if "Role/%s.csb" % key != rows[key]["Role_path"]:
            raise RigError("%s: Data/Role.json names the figure %s, not Role/%s.csb"
                           % (where, rows[key]["Role_path"], key))
        rig_file = os.path.join(rigs_dir, str(role.get("rig", "")) + ".json")
        if not os.path.exists(rig_file):
            raise RigError("%s: no rig %r in art/Role/_rigs" % (where, role.get("rig")))
        files.update(build_role(where, key, role, _load_json(rig_file), rigs_dir, rows[key]))
    return files


def stale_parts(art, files):
    """Generated part SVGs in the role sheet that no role makes any more."""
    folder = os.path.join(art, "Role", "Role.sheet")
    wanted = {os.path.join(art, rel) for (side, rel) in files if side == "art"}
    stale = []
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            if name.endswith(".svg") and path not in wanted:
                with open(path, encoding="utf-8") as stream:
                    if stream.read(len(GENERATED)) == GENERATED:
                        stale.append(path)
    return sorted(stale)
