"""The SVG sources of the traps, keys, warnings, partners and treasures.

Trap and partner pictures are frames of each theme's sheet (Trap/*.png and Partner/*.png in
art/<theme>/Scene.sheet); the key and the fireball warning are theme-free pictures
(art/Anim/Trap/*.svg). Every function returns SVG text whose root width and height are the
picture's size in points. Light falls from the top left; outlines in the theme's outline colour.

Each kind keeps one signature shape and colour in every theme so that a player tells the traps
apart at a glance: bone spikes, a domed mine with a red eye, a striped plate, a red laser, an
orange flame, a crossbow bolt, a pale ghost, a falling ball of fire.
"""

import math

from shaft_art import PALETTES, circle, mix, path, rrect, svg

HAZARD = "#f2c230"
LASER = "#ff3b3b"
FIRE = "#ff8a1f"
FIRE_CORE = "#ffe45c"


def _stroke(p, sw=3):
    return p["outline"], sw


# ---------------------------------------------------------------------------------------------
# Platform traps.

def spike(theme, dark=False):
    p = PALETTES[theme]
    o, sw = _stroke(p, 2)
    w, h = 30, 40
    base = mix(p["light"], p["stone"], 0.15) if not dark else mix(p["stone_dark"], "#303038", 0.5)
    shade = mix(base, p["outline"], 0.35)
    tip = p["blood"]
    out = path(f"M3,{h - 2} L15,3 L27,{h - 2} Z", base, o, sw)
    out += path(f"M15,3 L27,{h - 2} L18,{h - 2} Z", shade, extra=' opacity="0.9"')
    out += path("M15,3 L19.5,14 L10.5,14 Z", tip)
    out += path(f"M11,{h - 8} L14,16", mix(base, "#ffffff", 0.5), mix(base, "#ffffff", 0.6), 2)
    return svg(w, h, out)


def spike_base(theme, width):
    p = PALETTES[theme]
    o, sw = _stroke(p, 2)
    h = 12
    out = rrect(1, 1, width - 2, h - 2, 3, p["stone_dark"], o, sw)
    out += rrect(4, 3, width * 0.4, 2.5, 1, p["stone_light"], extra=' opacity="0.8"')
    for x in range(10, width - 6, 24):
        out += circle(x, h / 2, 1.8, p["outline"])
    return svg(width, h, out)


def glint(theme):
    p = PALETTES[theme]
    out = path("M10,0 L12,8 L20,10 L12,12 L10,20 L8,12 L0,10 L8,8 Z", "#ffffff",
               extra=' opacity="0.95"')
    out += circle(10, 10, 2.5, mix(p["light"], "#ffffff", 0.5))
    return svg(20, 20, out)


def mine(theme):
    p = PALETTES[theme]
    o, sw = _stroke(p, 3)
    w, h = 68, 34
    body = mix("#4a4f57", p["stone_dark"], 0.35)
    out = rrect(4, h - 11, w - 8, 9, 3, mix(body, p["outline"], 0.3), o, sw)
    out += path(f"M9,{h - 10} Q{w / 2},-6 {w - 9},{h - 10} Z", body, o, sw)
    out += path(f"M{w / 2 + 4},6 Q{w - 14},10 {w - 11},{h - 12} L{w / 2 + 6},{h - 12} Z",
                mix(body, p["outline"], 0.4), extra=' opacity="0.8"')
    out += path(f"M16,{h - 16} Q22,8 32,6", "none", mix(body, "#ffffff", 0.45), 3)
    for x in (16, w / 2, w - 16):
        out += rrect(x - 3, h - 9, 6, 5, 1.5, HAZARD)
    return svg(w, h, out)


def mine_light(theme):
    p = PALETTES[theme]
    out = circle(9, 9, 8, "#ff2a2a", p["outline"], 2)
    out += circle(6.5, 6.5, 2.5, "#ffc0c0")
    return svg(18, 18, out)


def blast(theme):
    p = PALETTES[theme]
    s = 220
    c = s / 2
    out = ('<defs><radialGradient id="b" cx="50%" cy="50%" r="50%">'
           f'<stop offset="0" stop-color="#fff7c2"/><stop offset="0.35" stop-color="{FIRE_CORE}"/>'
           f'<stop offset="0.7" stop-color="{FIRE}"/>'
           f'<stop offset="1" stop-color="{p["blood"]}" stop-opacity="0"/></radialGradient></defs>\n')
    pts = []
    for i in range(24):
        a = i * math.pi / 12
        r = c * (0.98 if i % 2 == 0 else 0.72)
        pts.append(f"{c + r * math.cos(a):.1f},{c + r * math.sin(a):.1f}")
    out += path("M" + " L".join(pts) + " Z", "url(#b)")
    return svg(s, s, out)


def shard(theme):
    p = PALETTES[theme]
    out = path("M2,8 L10,1 L18,6 L12,15 Z", "#4a4f57", p["outline"], 2)
    return svg(20, 16, out)


def plate(theme):
    p = PALETTES[theme]
    o, sw = _stroke(p, 3)
    w, h = 80, 18
    out = f'<defs><clipPath id="c"><rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="3"/></clipPath></defs>\n'
    out += rrect(2, 2, w - 4, h - 4, 4, HAZARD, o, sw)
    stripes = "".join(f"M{x},{h} L{x + 10},0 L{x + 18},0 L{x + 8},{h} Z " for x in range(-10, w, 16))
    out += f'<path d="{stripes}" fill="{p["outline"]}" clip-path="url(#c)" opacity="0.85"/>\n'
    return svg(w, h, out)


def plate_button(theme):
    p = PALETTES[theme]
    out = rrect(2, 2, 32, 12, 5, p["blood"], p["outline"], 2)
    out += rrect(6, 4, 12, 3, 1.5, mix(p["blood"], "#ffffff", 0.5))
    return svg(36, 16, out)


def emitter(theme, colour):
    p = PALETTES[theme]
    o, sw = _stroke(p, 3)
    w, h = 44, 60
    out = rrect(6, 3, w - 12, h - 6, 6, p["stone_dark"], o, sw)
    out += rrect(9, 6, 8, h - 14, 3, p["stone_light"], extra=' opacity="0.5"')
    out += circle(w / 2, h / 2, 10, colour, o, 2)
    out += circle(w / 2 - 3, h / 2 - 3, 3, "#ffffff", extra=' opacity="0.8"')
    return svg(w, h, out)


def beam(theme, width, height, colour):
    glow = mix(colour, "#ffffff", 0.25)
    out = (f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
           f'<stop offset="0" stop-color="{colour}" stop-opacity="0"/>'
           f'<stop offset="0.3" stop-color="{colour}" stop-opacity="0.85"/>'
           f'<stop offset="0.5" stop-color="#ffffff"/>'
           f'<stop offset="0.7" stop-color="{colour}" stop-opacity="0.85"/>'
           f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></linearGradient></defs>\n')
    out += rrect(0, 0, width, height, height / 2, "url(#g)")
    out += rrect(0, height / 2 - 1.5, width, 3, 1.5, glow)
    return svg(width, height, out)


def dotted(theme, width, colour):
    out = ""
    for x in range(0, width, 24):
        out += rrect(x + 2, 1, 14, 4, 2, colour)
    return svg(width, 6, out)


# ---------------------------------------------------------------------------------------------
# Pillar traps (drawn facing right; the code mirrors them on the right side).

def nozzle(theme):
    p = PALETTES[theme]
    o, sw = _stroke(p, 3)
    w, h = 52, 44
    out = rrect(2, 6, 26, h - 12, 5, p["stone_dark"], o, sw)
    out += path(f"M26,12 L{w - 6},8 L{w - 6},{h - 8} L26,{h - 12} Z", mix("#6a6f78", p["stone"], 0.3),
                o, sw)
    out += rrect(w - 9, 6, 6, h - 12, 2, p["outline"])
    out += rrect(6, 10, 8, 4, 2, p["stone_light"], extra=' opacity="0.7"')
    return svg(w, h, out)


def flame(theme):
    w, h = 220, 64
    out = ('<defs><linearGradient id="f" x1="0" y1="0" x2="1" y2="0">'
           f'<stop offset="0" stop-color="{FIRE_CORE}"/><stop offset="0.5" stop-color="{FIRE}"/>'
           '<stop offset="1" stop-color="#d8341c" stop-opacity="0.4"/></linearGradient></defs>\n')
    out += path(f"M0,{h / 2} C30,4 90,2 150,10 C180,14 205,6 {w},{h / 2} "
                f"C205,{h - 6} 180,{h - 14} 150,{h - 10} C90,{h - 2} 30,{h - 4} 0,{h / 2} Z",
                "url(#f)")
    out += path(f"M0,{h / 2} C30,20 80,18 130,{h / 2} C80,{h - 18} 30,{h - 20} 0,{h / 2} Z",
                "#fff6c8", extra=' opacity="0.85"')
    return svg(w, h, out)


def spark(theme):
    out = circle(12, 12, 10, "#ff4a2a", extra=' opacity="0.5"')
    out += path("M12,1 L14,10 L23,12 L14,14 L12,23 L10,14 L1,12 L10,10 Z", "#fff2a0")
    return svg(24, 24, out)


def launcher(theme):
    p = PALETTES[theme]
    o, sw = _stroke(p, 3)
    w, h = 54, 50
    wood = mix("#8a5a2e", p["stone"], 0.25)
    out = rrect(2, 10, 38, h - 20, 5, wood, o, sw)
    out += rrect(30, 15, 20, h - 30, 3, p["stone_dark"], o, sw)
    out += path(f"M14,3 Q30,{h / 2} 14,{h - 3}", "none", p["outline"], 3)
    out += rrect(6, 14, 12, 4, 2, mix(wood, "#ffffff", 0.4), extra=' opacity="0.7"')
    return svg(w, h, out)


def bolt(theme):
    p = PALETTES[theme]
    o = p["outline"]
    w, h = 70, 16
    out = rrect(8, h / 2 - 2.5, w - 24, 5, 2, mix("#9a6a3a", p["stone_light"], 0.2), o, 1.5)
    out += path(f"M{w - 18},1 L{w - 1},{h / 2} L{w - 18},{h - 1} Z", "#c9ced6", o, 2)
    out += path(f"M1,1 L14,{h / 2 - 1} L1,{h / 2 - 1} Z M1,{h - 1} L14,{h / 2 + 1} L1,{h / 2 + 1} Z",
                p["blood"], o, 1.2)
    return svg(w, h, out)


def ghost(theme):
    p = PALETTES[theme]
    o, sw = _stroke(p, 3)
    w, h = 88, 100
    sheet = mix("#f4f6ff", p["glow"], 0.18)
    shade = mix(sheet, p["glow"], 0.45)
    out = (f'<defs><radialGradient id="a" cx="50%" cy="45%" r="50%">'
           f'<stop offset="0.6" stop-color="{p["glow"]}" stop-opacity="0.35"/>'
           f'<stop offset="1" stop-color="{p["glow"]}" stop-opacity="0"/></radialGradient></defs>\n')
    out += f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w / 2}" ry="{h / 2}" fill="url(#a)"/>\n'
    body = (f"M18,56 C16,26 28,8 44,8 C62,8 72,26 70,56 L72,86 Q66,80 61,88 Q55,80 50,90 "
            f"Q44,80 38,90 Q32,80 26,88 Q21,80 16,86 Z")
    out += path(body, sheet, o, sw)
    out += path("M58,18 C68,30 68,50 66,84 L61,88 Q58,84 56,86 C60,60 60,34 52,14 Z", shade,
                extra=' opacity="0.7"')
    # Arms reaching forward (to the right): the hands that catch.
    out += path("M62,50 Q78,44 84,52 Q80,58 66,60 Z", sheet, o, 2.5)
    out += path("M22,52 Q10,46 6,54 Q12,60 24,60 Z", sheet, o, 2.5)
    out += f'<ellipse cx="38" cy="36" rx="5" ry="7" fill="{p["outline"]}"/>\n'
    out += f'<ellipse cx="54" cy="36" rx="5" ry="7" fill="{p["outline"]}"/>\n'
    out += f'<ellipse cx="46" cy="54" rx="6" ry="8" fill="{p["outline"]}"/>\n'
    out += circle(36.5, 33.5, 1.6, "#ffffff") + circle(52.5, 33.5, 1.6, "#ffffff")
    out += path("M28,22 Q32,14 40,13", "none", "#ffffff", 3, ' opacity="0.8"')
    return svg(w, h, out)


# ---------------------------------------------------------------------------------------------
# The fireball (falls downwards: its tail points up).

def fireball(theme, big=False):
    w, h = (104, 136) if big else (72, 96)
    outer = "#b04cff" if big else "#e0401e"
    mid = "#ff6ad8" if big else FIRE
    core = "#fff0ff" if big else FIRE_CORE
    r = w * 0.36
    cx, cy = w / 2, h - r - 4
    out = (f'<defs><radialGradient id="r" cx="50%" cy="70%" r="60%">'
           f'<stop offset="0" stop-color="{core}"/><stop offset="0.45" stop-color="{mid}"/>'
           f'<stop offset="1" stop-color="{outer}"/></radialGradient></defs>\n')
    tail = (f"M{cx - r},{cy} C{cx - r},{cy - r * 1.4} {cx - r * 0.3},{cy - r * 1.6} {cx - r * 0.4},4 "
            f"C{cx},{cy - r * 1.5} {cx + r * 0.2},{cy - r * 1.2} {cx + r * 0.45},{h * 0.12} "
            f"C{cx + r * 0.7},{cy - r * 1.1} {cx + r},{cy - r * 0.8} {cx + r},{cy} Z")
    out += path(tail, "url(#r)", "#5a1a10" if not big else "#3a1060", 3)
    out += circle(cx, cy, r, "url(#r)", "#5a1a10" if not big else "#3a1060", 3)
    out += circle(cx - r * 0.35, cy - r * 0.3, r * 0.3, core, extra=' opacity="0.85"')
    return svg(w, h, out)


# ---------------------------------------------------------------------------------------------
# Theme-free pictures.

def key():
    o = "#3a2410"
    gold, shade, light = "#f2c230", "#c08a1a", "#fff0a8"
    w, h = 44, 80
    out = circle(22, 18, 15, gold, o, 3)
    out += circle(22, 18, 6, "none", o, 3)
    out += rrect(18, 30, 8, 44, 3, gold, o, 3)
    out += rrect(26, 54, 12, 7, 2, gold, o, 2.5)
    out += rrect(26, 65, 9, 6, 2, gold, o, 2.5)
    out += path("M30,8 Q35,14 34,22", "none", shade, 3)
    out += path("M12,12 Q14,7 19,6", "none", light, 3)
    return svg(w, h, out)


def key_glow():
    out = ('<defs><radialGradient id="k" cx="50%" cy="50%" r="50%">'
           '<stop offset="0" stop-color="#fff6b0" stop-opacity="0.9"/>'
           '<stop offset="1" stop-color="#ffd84a" stop-opacity="0"/></radialGradient></defs>\n')
    out += circle(40, 40, 40, "url(#k)")
    return svg(80, 80, out)


def warning():
    o = "#2a0c0c"
    w, h = 76, 68
    out = path(f"M{w / 2},4 L{w - 4},{h - 4} L4,{h - 4} Z", "#ff3b2a", o, 4)
    out += path(f"M{w / 2},16 L{w - 16},{h - 11} L16,{h - 11} Z", "#ffd23a")
    out += rrect(w / 2 - 4, 24, 8, 22, 3, o)
    out += circle(w / 2, h - 17, 4.5, o)
    return svg(w, h, out)


def warn_arrow():
    o = "#2a0c0c"
    out = path("M4,4 L20,18 L36,4 L36,12 L20,26 L4,12 Z", "#ff3b2a", o, 3)
    return svg(40, 30, out)


# ---------------------------------------------------------------------------------------------
# Partners (drawn at 1 / 0.7 of their body, standing on the bottom edge) and the treasure.

def _face(p, cx, cy, s=1.0):
    out = circle(cx - 7 * s, cy, 4.5 * s, "#ffffff", p["outline"], 1.5)
    out += circle(cx + 7 * s, cy, 4.5 * s, "#ffffff", p["outline"], 1.5)
    out += circle(cx - 6 * s, cy + 1, 2 * s, p["outline"]) + circle(cx + 8 * s, cy + 1, 2 * s,
                                                                    p["outline"])
    out += path(f"M{cx - 6 * s},{cy + 10 * s} Q{cx},{cy + 14 * s} {cx + 6 * s},{cy + 10 * s}",
                "none", p["outline"], 2)
    return out


def partner(theme, kind):
    p = PALETTES[theme]
    o, sw = _stroke(p, 3)
    skin = mix(p["moss"], "#9ad080", 0.3)
    cloth = mix(p["stone"], p["back"], 0.3)
    if kind == "Walker":
        w, h = 80, 120
        out = rrect(26, 90, 10, 28, 4, cloth, o, sw) + rrect(44, 90, 10, 28, 4, cloth, o, sw)
        out += rrect(20, 52, 40, 44, 10, cloth, o, sw)
        out += rrect(50, 58, 28, 10, 5, skin, o, sw)
        out += circle(40, 34, 24, skin, o, sw) + _face(p, 40, 34)
        out += path("M24,16 Q34,6 48,12", "none", p["outline"], 4)
    elif kind == "Crawler":
        w, h = 92, 92
        for i, x in enumerate((14, 30, 62, 78)):
            out = "" if i == 0 else out
            out += path(f"M46,64 Q{x},{50 - (i % 2) * 6} {x - 6 if x < 46 else x + 6},88", "none",
                        p["outline"], 7)
            out += path(f"M46,64 Q{x},{50 - (i % 2) * 6} {x - 6 if x < 46 else x + 6},88", "none",
                        cloth, 4)
        out += f'<ellipse cx="46" cy="60" rx="30" ry="22" fill="{skin}" stroke="{o}" stroke-width="{sw}"/>\n'
        out += _face(p, 46, 56, 1.1)
    elif kind == "Flyer":
        w, h = 80, 114
        wing = mix(p["back"], p["outline"], 0.2)
        out = path("M40,46 L4,22 L10,44 L2,58 L36,60 Z", wing, o, sw)
        out += path("M40,46 L76,22 L70,44 L78,58 L44,60 Z", wing, o, sw)
        out += circle(40, 52, 22, p["light"], o, sw) + _face(p, 40, 52)
        out += rrect(34, 74, 12, 36, 5, cloth, o, sw)
    else:  # Brute
        w, h = 98, 138
        out = rrect(26, 104, 18, 32, 5, cloth, o, sw) + rrect(54, 104, 18, 32, 5, cloth, o, sw)
        out += rrect(12, 50, 74, 60, 14, cloth, o, sw)
        out += rrect(2, 56, 18, 44, 8, skin, o, sw) + rrect(78, 56, 18, 44, 8, skin, o, sw)
        out += rrect(26, 8, 46, 46, 10, skin, o, sw) + _face(p, 49, 30, 1.2)
        out += rrect(26, 8, 46, 10, 4, p["outline"])
    return svg(w, h, out)


def help_bubble(theme):
    p = PALETTES[theme]
    w, h = 70, 40
    out = rrect(2, 2, w - 4, h - 12, 10, "#ffffff", p["outline"], 3)
    out += path(f"M{w / 2 - 6},{h - 11} L{w / 2},{h - 2} L{w / 2 + 6},{h - 11} Z", "#ffffff",
                p["outline"], 3)
    out += rrect(w / 2 - 7, h - 13, 14, 4, 0, "#ffffff")
    out += (f'<text x="{w / 2}" y="22" font-family="DejaVu Sans" font-weight="bold" font-size="15" '
            f'text-anchor="middle" fill="{p["blood"]}">HELP!</text>\n')
    return svg(w, h, out)


def chest(theme):
    p = PALETTES[theme]
    o, sw = _stroke(p, 3)
    w, h = 88, 76
    wood = mix("#8a5a2e", p["stone"], 0.3)
    gold = "#f2c230"
    out = rrect(4, 30, w - 8, h - 34, 6, wood, o, sw)
    out += path(f"M4,34 Q4,6 {w / 2},6 Q{w - 4},6 {w - 4},34 Z", mix(wood, "#ffffff", 0.12), o, sw)
    out += rrect(w / 2 - 7, 6, 14, h - 10, 2, gold, o, 2)
    out += rrect(4, 32, w - 8, 8, 2, gold, o, 2)
    out += rrect(w / 2 - 9, 36, 18, 16, 4, gold, o, 2.5)
    out += circle(w / 2, 44, 3, o)
    out += rrect(10, 46, 18, 4, 2, mix(wood, "#ffffff", 0.35), extra=' opacity="0.6"')
    return svg(w, h, out)


def chest_glow(theme):
    p = PALETTES[theme]
    out = ('<defs><radialGradient id="t" cx="50%" cy="50%" r="50%">'
           f'<stop offset="0" stop-color="#fff6b0" stop-opacity="0.95"/>'
           f'<stop offset="0.5" stop-color="{p["amber"]}" stop-opacity="0.45"/>'
           f'<stop offset="1" stop-color="{p["amber"]}" stop-opacity="0"/></radialGradient></defs>\n')
    rays = ""
    for i in range(12):
        a = i * math.pi / 6
        rays += (f"M70,70 L{70 + 70 * math.cos(a - 0.09):.1f},{70 + 70 * math.sin(a - 0.09):.1f} "
                 f"L{70 + 70 * math.cos(a + 0.09):.1f},{70 + 70 * math.sin(a + 0.09):.1f} Z ")
    out += f'<path d="{rays}" fill="#fff2a0" opacity="0.45"/>\n'
    out += circle(70, 70, 70, "url(#t)")
    return svg(140, 140, out)


def sheet_frames(theme):
    """The trap and partner frames of a theme sheet, by frame name without '.png'."""
    p = PALETTES[theme]
    frames = {
        "Trap/Spike": spike(theme),
        "Trap/Spike_2": spike(theme, dark=True),
        "Trap/SpikeBase_90": spike_base(theme, 96),
        "Trap/SpikeBase_150": spike_base(theme, 156),
        "Trap/Glint": glint(theme),
        "Trap/Mine": mine(theme),
        "Trap/MineLight": mine_light(theme),
        "Trap/Blast": blast(theme),
        "Trap/Shard": shard(theme),
        "Trap/Plate": plate(theme),
        "Trap/PlateButton": plate_button(theme),
        "Trap/BeamEmitter": emitter(theme, "#7ad8ff"),
        "Trap/Beam": beam(theme, 640, 44, "#3ab8ff"),
        "Trap/BeamWarn": dotted(theme, 640, "#7ad8ff"),
        "Trap/LaserEmitter": emitter(theme, LASER),
        "Trap/LaserBeam": beam(theme, 640, 28, LASER),
        "Trap/LaserWarn": dotted(theme, 640, LASER),
        "Trap/Nozzle": nozzle(theme),
        "Trap/Flame": flame(theme),
        "Trap/Spark": spark(theme),
        "Trap/Launcher": launcher(theme),
        "Trap/Bolt": bolt(theme),
        "Trap/Ghost": ghost(theme),
        "Trap/FireBall": fireball(theme),
        "Trap/FireBall_2": fireball(theme, big=True),
        "Partner/Walker": partner(theme, "Walker"),
        "Partner/Crawler": partner(theme, "Crawler"),
        "Partner/Flyer": partner(theme, "Flyer"),
        "Partner/Brute": partner(theme, "Brute"),
        "Partner/Help": help_bubble(theme),
        "Partner/Chest": chest(theme),
        "Partner/ChestGlow": chest_glow(theme),
    }
    del p
    return frames


def anim_pictures():
    """Theme-free pictures under art/Anim/Trap, by name without '.svg'."""
    return {"Key": key(), "KeyGlow": key_glow(), "Warning": warning(), "WarnArrow": warn_arrow()}
