#!/usr/bin/env python3
"""Writes the figures of the traps and pickups from the description below:

- per theme, one layout for every trap file that Resources/Data/Trap.json names
  (Resources/<theme>/Trap/*.csb) and for every partner and treasure file of
  Resources/Data/Partner.json (Resources/<theme>/Partner/*.csb), with the animations each kind
  plays and the children the code looks up by tag (3000: the part that carries a body, 3001: the
  arrow's flying picture, 3002: the warning a timed trap shows just before it turns deadly);
- the SVG sources of their pictures (art/<theme>/Scene.sheet/Trap/*.svg and Partner/*.svg,
  packed into the theme sheet by tools/art/build_art.py);
- the theme-free key and fireball warning (Resources/Anim/Trap/Key.csb, Warning.csb) and their
  pictures (art/Anim/Trap/*.svg).

Everything is deterministic: running the script twice writes the same files.

    python3 tools/content/make_traps.py [REPO_ROOT]

After it, run tools/art/build_art.py and the linters (build/tools/lint/cryptrail-lint-tables
Resources, build/tools/lint/layout-lint Resources).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_segments  # noqa: E402
import trap_art  # noqa: E402
from make_segments import layout_text, sprite, track, write  # noqa: E402

THEMES = make_segments.THEMES
WIDTH = 640
TAG_BODY, TAG_FLYING, TAG_WARNING = 3000, 3001, 3002


def frame(name):
    return f"Trap/{name}.png"


def pframe(name):
    return f"Partner/{name}.png"


def node(name, x=0, y=0, tag=None, children=None, visible=None):
    out = {"name": name, "position": [round(x, 1), round(y, 1)]}
    if tag is not None:
        out["tag"] = tag
    if visible is not None:
        out["visible"] = visible
    if children:
        out["children"] = children
    return out


def held(f, value):
    """A key that holds its value until the next key (a jump, not a tween)."""
    return {"frame": f, "value": value, "tween": False}


def keys_track(node_name, prop, keys):
    return {"node": node_name, "property": prop,
            "keys": [k if isinstance(k, dict) else {"frame": k[0], "value": k[1]} for k in keys]}


def blink(node_name, start, end, every):
    keys = [{"frame": f, "value": (f - start) // every % 2 == 0} for f in range(start, end, every)]
    return {"node": node_name, "property": "visible", "keys": keys}


def layout(root, comment, children, duration, animations, tracks):
    return {
        "format": "cryptrail-layout 1",
        "comment": comment + " Written by tools/content/make_traps.py; edit the script, not this "
                             "file.",
        "root": {"name": root, "children": children},
        "timeline": {"fps": 60, "duration": duration,
                     "animations": [{"name": n, "start": s, "end": e} for n, s, e in animations],
                     "tracks": tracks},
    }


# ---------------------------------------------------------------------------------------------
# Platform traps: the node sits on the platform's top.

def thorn(spikes, dark):
    width = 30 * spikes
    pic = "Spike_2" if dark else "Spike"
    kids = [sprite(frame(f"SpikeBase_{90 if spikes == 3 else 150}"), 0, 5, node_name="Base")]
    xs = [(-(spikes - 1) / 2 + i) * 30 for i in range(spikes)]
    for i, x in enumerate(xs):
        kids.append(sprite(frame(pic), x, 8, anchor=[0.5, 0], node_name=f"Spike_{i}"))
    kids.append(sprite(frame("Glint"), xs[0], 40, node_name="Glint", opacity=0))
    d = 60
    step = d // spikes
    tracks = [keys_track("Glint", "position", [held(i * step, [x, 40]) for i, x in enumerate(xs)]),
              keys_track("Glint", "opacity",
                         [k for i in range(spikes)
                          for k in ((i * step, 0), (i * step + step // 2, 255),
                                    (i * step + step - 1, 0))]),
              keys_track("Glint", "rotation", [(0, 0), (d, 180)])]
    return layout("Thorn" if spikes == 3 else "Thorn_2",
                  f"Spikes on a platform, {width} points wide; General shines along the tips.",
                  kids, d, [("General", 0, d)], tracks)


def landmine():
    kids = [sprite(frame("Mine"), 0, -2, anchor=[0.5, 0], node_name="Mine"),
            sprite(frame("MineLight"), 0, 22, node_name="Light"),
            sprite(frame("Blast"), 0, 16, node_name="Blast", opacity=0, scale=0.1)]
    shards = [(-70, 60), (60, 80), (-30, 110), (80, 20)]
    for i, _ in enumerate(shards):
        kids.append(sprite(frame("Shard"), 0, 12, node_name=f"Shard_{i}", opacity=0))
    g, s0, s1 = 60, 61, 96
    tracks = [blink("Light", 0, g, 15),
              keys_track("Light", "scale", [(0, [1, 1]), (7, [1.35, 1.35]), (15, [1, 1]),
                                            (45, [1, 1])]),
              keys_track("Mine", "visible", [(0, True), (s0 + 3, False)]),
              keys_track("Light", "opacity", [held(0, 255), (s0, 255), (s0 + 3, 0)]),
              # The flash covers the blast's reach (square root of Trap_P1, 100 points).
              keys_track("Blast", "opacity", [held(0, 0), (s0, 255), (s0 + 16, 255), (s1, 0)]),
              keys_track("Blast", "scale", [held(0, [0.1, 0.1]), (s0, [0.2, 0.2]),
                                            (s0 + 10, [0.95, 0.95]), (s1, [1.05, 1.05])])]
    for i, (x, y) in enumerate(shards):
        n = f"Shard_{i}"
        tracks += [keys_track(n, "opacity", [held(0, 0), (s0, 255), (s1 - 6, 255), (s1, 0)]),
                   keys_track(n, "position", [held(0, [0, 12]), (s0, [0, 12]), (s1, [x, y])]),
                   keys_track(n, "rotation", [held(0, 0), (s0, 0), (s1, 360 if i % 2 else -360)])]
    return layout("Landmine", "A mine with a blinking red eye; Start is the explosion, which ends "
                  "it.", kids, s1, [("General", 0, g), ("Start", s0, s1)], tracks)


def trigger_plate():
    kids = [sprite(frame("Plate"), 0, 8, node_name="Plate"),
            sprite(frame("PlateButton"), 0, 18, node_name="Button")]
    g, s0, s1 = 60, 61, 76
    tracks = [keys_track("Button", "color", [(0, [255, 255, 255]), (30, [255, 150, 150]),
                                             held(g, [255, 255, 255]), (s1, [150, 150, 150])]),
              keys_track("Button", "position", [held(0, [0, 18]), (s0, [0, 18]), (s0 + 6, [0, 11]),
                                                (s1, [0, 11])])]
    return layout("Trigger", "A striped plate with a red button; Start presses it down.", kids,
                  s1, [("General", 0, g), ("Start", s0, s1)], tracks)


def trigger_beam():
    half = WIDTH / 2 - 22
    kids = [sprite(frame("BeamEmitter"), -half, 0, node_name="Emitter_L"),
            sprite(frame("BeamEmitter"), half, 0, node_name="Emitter_R", flip=True),
            sprite(frame("BeamWarn"), 0, 0, node_name="Warn"),
            sprite(frame("Beam"), 0, 0, node_name="Beam", opacity=0),
            node("Hit", tag=TAG_BODY)]
    r0, r1, s1, l1 = 0, 40, 80, 110
    tracks = [blink("Warn", r0, r1, 5) | {},
              keys_track("Warn", "opacity", [held(0, 255), (r1, 255), held(r1 + 1, 0)]),
              keys_track("Beam", "opacity", [held(0, 0), (r1, 0), (r1 + 3, 255), (s1, 255),
                                             (l1, 0)]),
              keys_track("Beam", "scale", [held(0, [1, 0.2]), (r1, [1, 0.2]), (r1 + 4, [1, 1.1]),
                                           (r1 + 20, [1, 0.85]), (s1, [1, 1.0]), (l1, [1, 0.1])]),
              keys_track("Emitter_L", "opacity", [(0, 255), (s1, 255), (l1, 0)]),
              keys_track("Emitter_R", "opacity", [(0, 255), (s1, 255), (l1, 0)])]
    return layout("Trigger_Beam", "The trigger's screen-wide beam: Ready warns (blinking dots), "
                  "Start burns, leave retracts. Hit (tag 3000) carries the beam's body.", kids, l1,
                  [("Ready", r0, r1), ("Start", r1, s1), ("leave", s1, l1)], tracks)


# ---------------------------------------------------------------------------------------------
# Pillar traps: the node sits at the pillar's inner edge, facing the screen's middle (+x).

def laser():
    half = WIDTH / 2 - 40
    kids = [sprite(frame("LaserEmitter"), -half, 0, node_name="Emitter_L"),
            sprite(frame("LaserEmitter"), half, 0, node_name="Emitter_R", flip=True),
            sprite(frame("LaserBeam"), 0, 0, node_name="Beam", opacity=0),
            sprite(frame("LaserWarn"), 0, 0, node_name="Warn", tag=TAG_WARNING)]
    kids[-1]["visible"] = False
    d = 48
    tracks = [keys_track("Beam", "opacity", [(0, 0), (3, 255), (d - 4, 255), (d, 0)]),
              keys_track("Beam", "scale", [(0, [1, 0.3]), (3, [1, 1.2]), (12, [1, 0.9]),
                                           (24, [1, 1.1]), (36, [1, 0.9]), (d, [1, 0.3])]),
              keys_track("Emitter_L", "color", [(0, [255, 255, 255]), (3, [255, 190, 190]),
                                                (d - 4, [255, 190, 190]), (d, [255, 255, 255])]),
              keys_track("Emitter_R", "color", [(0, [255, 255, 255]), (3, [255, 190, 190]),
                                                (d - 4, [255, 190, 190]), (d, [255, 255, 255])])]
    return layout("Laser", "Two emitters and a red beam across the screen; Start is one flash. "
                  "Warn (tag 3002) blinks just before a flash.", kids, d, [("Start", 0, d)],
                  tracks)


def flame_thrower():
    kids = [sprite(frame("Nozzle"), 10, 0, node_name="Nozzle"),
            sprite(frame("Flame"), 34, 0, anchor=[0, 0.5], node_name="Flame", opacity=0,
                   scale=[0.05, 0.3]),
            node("Hit", 136, 0, tag=TAG_BODY),
            sprite(frame("Spark"), 38, 0, node_name="Warn", tag=TAG_WARNING)]
    kids[-1]["visible"] = False
    d = 60
    tracks = [keys_track("Flame", "opacity", [(0, 0), (3, 255), (d - 4, 255), (d, 0)]),
              keys_track("Flame", "scale", [(0, [0.05, 0.3]), (6, [1.0, 1.0]), (18, [0.93, 1.12]),
                                            (30, [1.0, 0.9]), (42, [0.95, 1.08]), (d - 6, [1, 1]),
                                            (d, [0.05, 0.3])])]
    return layout("FlameThrower", "A nozzle on the pillar; Start is one burst of fire (Hit, tag "
                  "3000, carries the flame's body). Warn (tag 3002) sparks just before a burst.",
                  kids, d, [("Start", 0, d)], tracks)


def arrow():
    kids = [sprite(frame("Launcher"), 8, 0, node_name="Launcher"),
            sprite(frame("Bolt"), -60, 0, node_name="Bolt", tag=TAG_FLYING),
            node("Hit", -60, 0, tag=TAG_BODY),
            sprite(frame("Spark"), 40, 0, node_name="Warn", tag=TAG_WARNING)]
    kids[-1]["visible"] = False
    d = 50
    far = WIDTH + 60
    tracks = [keys_track("Bolt", "position", [(0, [-60, 0]), (d, [far, 0])]),
              keys_track("Hit", "position", [(0, [-60, 0]), (d, [far, 0])]),
              keys_track("Launcher", "position", [(0, [8, 0]), (3, [2, 0]), (10, [8, 0])])]
    return layout("Arrow", "A crossbow on the pillar; Start shoots one bolt across the screen "
                  "(Bolt, tag 3001, is clipped to the flight; Hit, tag 3000, carries its body). "
                  "Warn (tag 3002) glints just before a shot.", kids, d, [("Start", 0, d)],
                  tracks)


def ghost():
    kids = [node("Hands", 90, 0, tag=TAG_BODY,
                 children=[sprite(frame("Ghost"), 0, 0, node_name="Sheet")])]
    g, s0, s1 = 60, 61, 121
    tracks = [keys_track("Hands", "position", [(0, [90, 0]), (30, [90, 12]), held(g, [90, 0]),
                                               (s0, [0, 0]), (s0 + 10, [0, -10]),
                                               (s1, [30, 1250])]),
              keys_track("Sheet", "rotation", [(0, -5), (30, 5), (g, -5), (s0, 0), (s1, 12)]),
              keys_track("Sheet", "opacity", [(0, 255), (15, 200), (30, 255), (45, 200),
                                              (g, 255)])]
    return layout("Ghost", "A ghost floating by the pillar (General); Start carries its catch up "
                  "and away. Hands (tag 3000) carries the catching body and the catch.", kids,
                  s1, [("General", 0, g), ("Start", s0, s1)], tracks)


# ---------------------------------------------------------------------------------------------
# The fireball: the node sits on the top edge of the screen.

def fireball(big):
    name = "FireBall_2" if big else "FireBall"
    top, offset, d = (90, 26, 120) if big else (60, 18, 96)
    kids = [node("Ball", 0, top, tag=TAG_BODY,
                 children=[sprite(frame(name), 0, offset, node_name="Fire")])]
    tracks = [keys_track("Ball", "position", [(0, [0, top]), (d, [0, -1250 - top])]),
              keys_track("Fire", "scale", [(0, [1, 1]), (8, [0.92, 1.08]), (16, [1, 1]),
                                           (24, [0.92, 1.08]), (32, [1, 1]), (d, [1, 1])])]
    return layout(name, "A ball of fire; Start is its fall from above the top edge to below the "
                  "bottom one. Ball (tag 3000) carries its body.", kids, d, [("Start", 0, d)],
                  tracks)


# ---------------------------------------------------------------------------------------------
# Theme-free: the key and the fireball warning (pictures from Anim/Trap).

def key():
    kids = [sprite("Trap/KeyGlow.png", 0, 0, source="file", node_name="Glow", opacity=160),
            sprite("Trap/Key.png", 0, 0, source="file", node_name="Key")]
    d = 80
    tracks = [keys_track("Key", "position", [(0, [0, 0]), (40, [0, 6]), (d, [0, 0])]),
              keys_track("Key", "scale", [(0, [1, 1]), (20, [0.25, 1]), (40, [1, 1]),
                                          (d, [1, 1])]),
              keys_track("Glow", "opacity", [(0, 160), (40, 240), (d, 160)]),
              keys_track("Glow", "scale", [(0, [0.9, 0.9]), (40, [1.1, 1.1]), (d, [0.9, 0.9])])]
    return layout("Key", "A golden key that turns and glows; each one picked up adds a coin.",
                  kids, d, [("General", 0, d)], tracks)


def warning():
    kids = [sprite("Trap/Warning.png", 0, -70, source="file", node_name="Sign"),
            sprite("Trap/WarnArrow.png", 0, -126, source="file", node_name="Arrow")]
    d = 72
    tracks = [blink("Sign", 0, d, 9),
              keys_track("Sign", "scale", [(0, [0.6, 0.6]), (8, [1.15, 1.15]), (14, [1, 1]),
                                           (d, [1, 1])]),
              keys_track("Arrow", "position", [(0, [0, -120]), (12, [0, -134]), (24, [0, -120]),
                                               (36, [0, -134]), (48, [0, -120]), (60, [0, -134]),
                                               (d, [0, -120])])]
    return layout("Warning", "The sign at the top edge of the screen where a fireball is about to "
                  "fall; the ball falls when it ends.", kids, d, [("General", 0, d)], tracks)


# ---------------------------------------------------------------------------------------------
# Partners (standing on their anchor at y = 0) and the treasure.

PARTNER_HEIGHT = {"Walker": 120, "Crawler": 92, "Flyer": 114, "Brute": 138}


def partner(kind):
    h = PARTNER_HEIGHT[kind]
    kids = [sprite(pframe(kind), 0, 0, anchor=[0.5, 0], node_name="Figure"),
            sprite(pframe("Help"), 0, h + 24, node_name="Help")]
    d = 60
    tracks = [keys_track("Figure", "scale", [(0, [1, 1]), (15, [1.05, 0.95]), (30, [1, 1]),
                                             (45, [1.05, 0.95]), (d, [1, 1])]),
              keys_track("Figure", "rotation", [(0, -4), (30, 4), (d, -4)]),
              keys_track("Help", "position", [(0, [0, h + 24]), (30, [0, h + 32]),
                                              (d, [0, h + 24])]),
              keys_track("Help", "scale", [(0, [1, 1]), (6, [1.12, 1.12]), (12, [1, 1]),
                                           (d, [1, 1])])]
    return layout(f"Partner_{kind}", f"A {kind.lower()} waiting to be rescued; the leader that "
                  "touches it brings it into the team.", kids, d, [("General", 0, d)], tracks)


def treasure():
    kids = [sprite(pframe("ChestGlow"), 0, 38, node_name="Glow", opacity=180),
            sprite(pframe("Chest"), 0, 0, anchor=[0.5, 0], node_name="Chest"),
            sprite(frame("Glint"), -20, 58, node_name="Glint", opacity=0)]
    d = 90
    tracks = [keys_track("Glow", "rotation", [(0, 0), (d, 30)]),
              keys_track("Glow", "opacity", [(0, 180), (45, 255), (d, 180)]),
              keys_track("Chest", "position", [(0, [0, 0]), (20, [0, 4]), (28, [0, 0]),
                                               (d, [0, 0])]),
              keys_track("Glint", "opacity", [(0, 0), (50, 0), (60, 255), (70, 0), (d, 0)]),
              keys_track("Glint", "position", [(0, [-20, 58]), (d, [24, 50])])]
    return layout("Treasure", "The theme's treasure chest, glowing; the leader that touches it "
                  "brings a treasure role into the team.", kids, d, [("General", 0, d)], tracks)


def trap_layouts():
    return {
        "Trap/Thorn.csb": thorn(3, False),
        "Trap/Thorn_2.csb": thorn(5, True),
        "Trap/Landmine.csb": landmine(),
        "Trap/Trigger.csb": trigger_plate(),
        "Trap/Trigger_Beam.csb": trigger_beam(),
        "Trap/Laser.csb": laser(),
        "Trap/FlameThrower.csb": flame_thrower(),
        "Trap/Arrow.csb": arrow(),
        "Trap/Ghost.csb": ghost(),
        "Trap/FireBall.csb": fireball(False),
        "Trap/FireBall_2.csb": fireball(True),
        "Partner/Treasure.csb": treasure(),
        "Partner/Partner_Walker.csb": partner("Walker"),
        "Partner/Partner_Crawler.csb": partner("Crawler"),
        "Partner/Partner_Flyer.csb": partner("Flyer"),
        "Partner/Partner_Brute.csb": partner("Brute"),
    }


def main():
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith("-")):
        print(__doc__)
        print("usage: make_traps.py [REPOSITORY]  (default: this checkout)")
        return 0 if sys.argv[1] in ("-h", "--help") else 2
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    res = os.path.join(repo, "Resources")
    art = os.path.join(repo, "art")
    for theme in THEMES:
        for name, lay in trap_layouts().items():
            write(os.path.join(res, theme, name), layout_text(lay))
        sheet = os.path.join(art, theme, "Scene.sheet")
        for name, text in trap_art.sheet_frames(theme).items():
            write(os.path.join(sheet, f"{name}.svg"), text)
    for name, text in trap_art.anim_pictures().items():
        write(os.path.join(art, "Anim", "Trap", f"{name}.svg"), text)
    write(os.path.join(res, "Anim", "Trap", "Key.csb"), layout_text(key()))
    write(os.path.join(res, "Anim", "Trap", "Warning.csb"), layout_text(warning()))


if __name__ == "__main__":
    sys.exit(main())
