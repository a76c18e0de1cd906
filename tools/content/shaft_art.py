"""The SVG sources of the shaft: each theme's sheet frames (walls, floors, decorations) and the
theme-free pictures of the death and rescue effects.

Every function returns SVG text whose root width and height are the picture's size in points.
The same frame names exist in every theme; only the drawing differs. Light falls from the top
left: flat base colour, a darker band on the lower right, a small highlight on the upper left,
outlines in the theme's outline colour (3 px on sprites of 48 px or more, 2 px below).
"""

import math
import random

# The theme palettes (docs/art.md), with the few tints the shaft needs.
PALETTES = {
    "Theme_Thriller": {
        "outline": "#181226", "back": "#2c2244", "back2": "#352a52", "backline": "#1f1833",
        "stone": "#787480", "stone_dark": "#464250", "stone_light": "#9a96a2",
        "moss": "#5ca848", "moss_dark": "#346828", "light": "#ece4cd",
        "amber": "#c08420", "flame": "#f2b43a", "blood": "#c44034", "glow": "#8fd0ff",
    },
    "Theme_Girly": {
        "outline": "#4a1f3f", "back": "#6e3565", "back2": "#7a3c70", "backline": "#5a2a52",
        "stone": "#e86aa0", "stone_dark": "#b84a80", "stone_light": "#f7b6d2",
        "moss": "#8fe3c8", "moss_dark": "#5cb89c", "light": "#fff1e6",
        "amber": "#ffd35c", "flame": "#ffe89a", "blood": "#e86aa0", "glow": "#b58ad8",
    },
    "Theme_USA": {
        "outline": "#161c30", "back": "#1d2a4d", "back2": "#243358", "backline": "#141d38",
        "stone": "#c89a5a", "stone_dark": "#8a663a", "stone_light": "#e2bf86",
        "moss": "#6fb04a", "moss_dark": "#4a7c30", "light": "#f2ead8",
        "amber": "#e0a82e", "flame": "#ffd36b", "blood": "#c8323c", "glow": "#4a7cc4",
    },
    "Theme_KUSO": {
        "outline": "#1e1a14", "back": "#6b4a2a", "back2": "#77532f", "backline": "#573b20",
        "stone": "#e6b422", "stone_dark": "#b08410", "stone_light": "#f2d060",
        "moss": "#8bbf4a", "moss_dark": "#5f8a2c", "light": "#f4efe0",
        "amber": "#e04a2a", "flame": "#ff9a4a", "blood": "#e04a2a", "glow": "#ff8fb0",
    },
}

# Widths of the plain floor slabs; a plain platform's body is its picture's width.
SLAB_WIDTHS = (128, 176, 224, 288)
SLAB_HEIGHT = 36
ROLLER_SIZE = 36
BRICK_SIZE = (60, 36)


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def mix(a, b, t):
    """Colour a moved towards b by t (0 to 1)."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ca, cb))


def rrect(x, y, w, h, r, fill, stroke=None, sw=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return (f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{r}" '
            f'fill="{fill}"{s}{extra}/>\n')


def circle(cx, cy, r, fill, stroke=None, sw=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}"{s}{extra}/>\n'


def path(d, fill, stroke=None, sw=0, extra=""):
    s = (f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"'
         if stroke else "")
    return f'<path d="{d}" fill="{fill}"{s}{extra}/>\n'


def wonky_block(rng, x, y, w, h, p, base, dark, light, sw=2, r=4):
    """An uneven stone or plank: base, a shade band lower right, a highlight upper left."""
    j = lambda: rng.uniform(-1.2, 1.2)
    out = rrect(x + j() * 0.5, y + j() * 0.5, w, h, r, base, p["outline"], sw)
    out += path(f"M{x + w - 3:.1f},{y + 4:.1f} L{x + w - 3:.1f},{y + h - 3:.1f} "
                f"L{x + 4:.1f},{y + h - 3:.1f} L{x + 8:.1f},{y + h - 8:.1f} "
                f"L{x + w - 8:.1f},{y + h - 8:.1f} L{x + w - 8:.1f},{y + 8:.1f} Z", dark,
                extra=' opacity="0.9"')
    out += rrect(x + 4, y + 3.5, max(4, w * 0.35), 3, 1.5, light, extra=' opacity="0.8"')
    return out


# ---------------------------------------------------------------------------------------------
# Backdrops and side walls (periodic: tiles join left-right and top-bottom).

def back_tile(theme, variant):
    p = PALETTES[theme]
    rng = random.Random(f"{theme}-back-{variant}")
    w, h = 320, 128
    out = rrect(0, 0, w, h, 0, p["backline"])
    if theme == "Theme_Girly":
        # Dollhouse wallpaper: stripes, little hearts, a dado rail in variant B.
        out = rrect(0, 0, w, h, 0, mix(p["back"], p["outline"], 0.35))
        for i in range(10):
            out += rrect(i * 32 + 4, 0, 12, h, 0, mix(p["back2"], p["outline"], 0.3))
        for i in range(10):
            for k in range(2):
                cx, cy = i * 32 + 26, 32 + k * 64 + (16 if i % 2 else 0)
                out += path(f"M{cx},{cy + 5} C{cx - 9},{cy - 2} {cx - 4},{cy - 9} {cx},{cy - 3} "
                            f"C{cx + 4},{cy - 9} {cx + 9},{cy - 2} {cx},{cy + 5} Z",
                            mix(mix(p["back"], p["outline"], 0.35), p["stone"], 0.22))
        if variant == "B":
            # A little oval portrait hung on the wallpaper (no rails: they would read as ledges).
            frame_c = mix(p["back"], p["amber"], 0.45)
            out += f'<ellipse cx="232" cy="64" rx="26" ry="34" fill="{frame_c}"/>\n'
            out += f'<ellipse cx="232" cy="64" rx="19" ry="27" fill="{mix(p["back"], p["outline"], 0.5)}"/>\n'
            out += circle(232, 58, 8, mix(p["back"], p["light"], 0.35))
            out += path("M218,86 Q232,70 246,86 Z", mix(p["back"], p["light"], 0.35))
        if variant == "C":
            for i in range(6):
                out += circle(rng.uniform(20, 300), rng.uniform(10, 118), rng.uniform(1.5, 3),
                              mix(p["back"], p["amber"], 0.4))
        return svg(w, h, out)
    if theme == "Theme_KUSO":
        # Alley boards: vertical planks with knots, a paper poster in variant C.
        for i in range(8):
            shade = mix(p["back"], p["outline"], rng.uniform(0.0, 0.25))
            out += rrect(i * 40 + 1, 0, 38, h, 2, shade)
            out += rrect(i * 40 + 4, 0, 4, h, 1, mix(shade, p["light"], 0.08))
            if rng.random() < 0.4:
                out += circle(i * 40 + rng.uniform(12, 30), rng.uniform(12, 116), 3.5,
                              p["backline"])
        if variant == "B":
            # A drain pipe running down the boards.
            out += rrect(96, 0, 14, h, 0, mix(p["back"], "#8a8f99", 0.5))
            out += rrect(99, 0, 3, h, 0, mix(p["back"], "#ffffff", 0.25))
            out += rrect(92, 44, 22, 10, 3, mix(p["back"], "#8a8f99", 0.6))
        if variant == "C":
            out += rrect(170, 22, 64, 80, 3, mix(p["back"], p["light"], 0.45), p["backline"], 2,
                         ' transform="rotate(-4 202 62)"')
            out += (f'<text x="202" y="58" font-family="DejaVu Sans" font-weight="bold" '
                    f'font-size="15" text-anchor="middle" fill="{p["amber"]}" opacity="0.8" '
                    f'transform="rotate(-4 202 62)">RAMEN</text>\n')
            out += path("M184,70 L220,70 Q218,88 202,90 Q186,88 184,70 Z", p["amber"],
                        extra=' opacity="0.7" transform="rotate(-4 202 62)"')
        return svg(w, h, out)
    # Brick courses: Thriller stone, USA adobe under the night sky.
    base = p["back"] if theme == "Theme_Thriller" else mix(p["stone_dark"], p["back"], 0.72)
    for row in range(4):
        offset = 32 if row % 2 else 0
        for i in range(-1, 6):
            x = i * 64 + offset
            shade = mix(base, p["stone_dark"] if theme == "Theme_Thriller" else p["back"],
                        rng.uniform(0.0, 0.45))
            for dx in (0, 320) if x < 0 else (0, -320) if x + 64 > 320 else (0,):
                out += rrect(x + dx + 1.5, row * 32 + 1.5, 61, 29, 3, shade)
                out += rrect(x + dx + 4, row * 32 + 3.5, 22, 2.5, 1,
                             mix(shade, p["light"], 0.12))
    if variant == "B" and theme == "Theme_Thriller":
        # A carved skull relief.
        out += circle(160, 58, 20, mix(base, p["stone"], 0.35))
        out += rrect(148, 70, 24, 14, 4, mix(base, p["stone"], 0.35))
        out += circle(152, 56, 5, p["backline"]) + circle(168, 56, 5, p["backline"])
    if variant == "B" and theme == "Theme_USA":
        for i in range(5):
            cx, cy = 32 + i * 64, 48 + (i % 2) * 32
            out += star_path(cx, cy, 6, 2.6, mix(base, p["light"], 0.25))
    if variant == "C":
        # A crack with moss (Thriller) or a cactus sprig painted on (USA).
        x = rng.uniform(80, 240)
        out += path(f"M{x},0 L{x + 6},30 L{x - 4},52 L{x + 8},80 L{x + 2},128", "none",
                    p["backline"], 3)
        if theme == "Theme_Thriller":
            out += path(f"M{x - 14},{84} q14,-12 28,0 q-14,8 -28,0 Z", p["moss_dark"])
    return svg(w, h, out)


def star_path(cx, cy, r_out, r_in, fill, stroke=None, sw=0):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = r_out if k % 2 == 0 else r_in
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return path("M" + " L".join(pts) + " Z", fill, stroke, sw)


def wall_column(theme, variant):
    """The left side wall, 72 x 128; the right one is the same picture mirrored."""
    p = PALETTES[theme]
    rng = random.Random(f"{theme}-wall-{variant}")
    w, h = 72, 128
    out = ""
    if theme == "Theme_KUSO":
        # Bamboo poles lashed together.
        for i, x in enumerate((2, 24, 46)):
            out += rrect(x, -4, 22, h + 8, 6, p["moss"], p["outline"], 2)
            out += rrect(x + 14, -4, 5, h + 8, 2, p["moss_dark"])
            out += rrect(x + 4, -4, 3, h + 8, 1.5, mix(p["moss"], p["light"], 0.4))
            for ny in ((30, 94) if (i + (variant == "B")) % 2 else (62,)):
                out += rrect(x - 1, ny, 24, 5, 2, p["moss_dark"], p["outline"], 1.5)
        out += rrect(0, 50, 70, 8, 3, p["amber"], p["outline"], 2)
        return svg(w, h, out)
    if theme == "Theme_Girly":
        # Dollhouse trim: a fluted pillar with cream moulding.
        out += rrect(2, -4, 62, h + 8, 0, p["stone"], p["outline"], 3)
        for x in (14, 30, 46):
            out += rrect(x, -4, 7, h + 8, 3, p["stone_dark"])
            out += rrect(x + 1, -4, 2, h + 8, 1, p["stone_light"])
        out += rrect(58, -4, 6, h + 8, 0, p["stone_dark"])
        if variant == "B":
            out += rrect(0, 56, 68, 16, 5, p["light"], p["outline"], 3)
            out += circle(34, 64, 5, p["amber"], p["outline"], 2)
        else:
            out += rrect(0, 0, 68, 10, 4, p["light"], p["outline"], 3)
            out += rrect(0, 118, 68, 10, 4, p["light"], p["outline"], 3)
        out += rrect(64, -4, 8, h + 8, 0, p["outline"])
        return svg(w, h, out)
    # Stone blocks (Thriller) or sandstone with a stripe band (USA).
    rows = [(0, 40), (40, 48), (88, 40)] if variant == "A" else [(0, 56), (56, 36), (92, 36)]
    for i, (y, bh) in enumerate(rows):
        out += wonky_block(rng, 2, y + 1, 62, bh - 2, p, p["stone"], p["stone_dark"],
                           p["stone_light"], 3, 5)
    if theme == "Theme_Thriller":
        for _ in range(2):
            y = rng.uniform(10, 110)
            out += path(f"M44,{y:.0f} q10,-10 22,-2 q-6,10 -22,2 Z", p["moss"], p["outline"], 2)
    else:
        y = 40 if variant == "A" else 56
        out += rrect(0, y - 4, 66, 8, 0, p["blood"], p["outline"], 2)
        out += rrect(0, y - 1, 66, 2, 0, p["light"])
    out += rrect(64, -4, 8, h + 8, 0, p["outline"])
    return svg(w, h, out)


# ---------------------------------------------------------------------------------------------
# Floors: slabs, spinning pieces, crumbling bricks.

def slab(theme, width):
    p = PALETTES[theme]
    rng = random.Random(f"{theme}-slab-{width}")
    h = SLAB_HEIGHT
    out = ""
    if theme == "Theme_Girly":
        # A cake shelf: rose sponge, cream icing with drips and sprinkles.
        out += rrect(1.5, 8, width - 3, h - 9.5, 7, p["stone"], p["outline"], 3)
        out += rrect(8, h - 10, width - 16, 5, 2.5, p["stone_dark"])
        icing = f"M3,14 L3,8 Q3,2 9,2 L{width - 9},2 Q{width - 3},2 {width - 3},8 L{width - 3},14"
        x = width - 3
        while x > 10:
            step = rng.uniform(14, 24)
            drop = rng.uniform(4, 12)
            icing += f" Q{x - step * 0.25:.1f},{14 + drop:.1f} {x - step * 0.5:.1f},{14:.1f}"
            x -= step
        icing += " L3,14 Z"
        out += path(icing, p["light"], p["outline"], 2.5)
        for _ in range(width // 14):
            sx, sy = rng.uniform(10, width - 10), rng.uniform(5, 11)
            out += rrect(sx, sy, 6, 2.5, 1.2, rng.choice([p["moss"], p["amber"], p["glow"]]),
                         extra=f' transform="rotate({rng.uniform(-50, 50):.0f} {sx:.0f} {sy:.0f})"')
        return svg(width, h, out)
    if theme == "Theme_USA":
        # A diner counter: red body, chrome rim, cream stripe.
        out += rrect(1.5, 1.5, width - 3, h - 3, 6, p["blood"], p["outline"], 3)
        out += rrect(1.5, 1.5, width - 3, 9, 4, "#c9d2de", p["outline"], 2.5)
        out += rrect(6, 3.5, width * 0.3, 2.5, 1, "#ffffff")
        out += rrect(4, 17, width - 8, 5, 0, p["light"])
        out += rrect(8, h - 9, width - 16, 4, 2, mix(p["blood"], p["outline"], 0.35))
        for x in range(16, width - 8, 32):
            out += circle(x, 28, 1.8, p["outline"])
        return svg(width, h, out)
    if theme == "Theme_KUSO":
        # A mustard noodle counter with a jade rim and a bamboo mat edge.
        out += rrect(1.5, 1.5, width - 3, h - 3, 5, p["stone"], p["outline"], 3)
        out += rrect(1.5, 1.5, width - 3, 8, 4, p["moss"], p["outline"], 2.5)
        for x in range(8, width - 6, 10):
            out += rrect(x, 3, 2, 4, 1, p["moss_dark"])
        out += rrect(8, h - 9, width - 16, 4, 2, p["stone_dark"])
        out += rrect(6, 12, width * 0.3, 2.5, 1, p["stone_light"])
        return svg(width, h, out)
    # Thriller: a row of uneven stones with moss on top.
    x = 1.5
    while x < width - 4:
        bw = min(width - 1.5 - x, rng.choice([34, 40, 46, 52]))
        if width - 1.5 - x - bw < 20:
            bw = width - 1.5 - x
        out += wonky_block(rng, x, 4, bw, h - 5.5, p, p["stone"], p["stone_dark"],
                           p["stone_light"], 3, 5)
        x += bw
    moss = "M4,8 "
    x = 4
    while x < width - 10:
        step = rng.uniform(10, 20)
        moss += f"Q{x + step / 2:.1f},{rng.uniform(-1, 3):.1f} {x + step:.1f},{rng.uniform(5, 9):.1f} "
        x += step
    moss += f"L{width - 4},8 L{width - 4},11 L4,11 Z"
    out += path(moss, p["moss"], p["outline"], 2)
    return svg(width, h, out)


def roller(theme):
    """One spinning piece of a tilting platform, centred on its canvas (it turns there)."""
    p = PALETTES[theme]
    s = ROLLER_SIZE
    c = s / 2
    out = ""
    if theme == "Theme_Thriller":
        # A rolling skull.
        out += circle(c, c, 16, p["light"], p["outline"], 2)
        out += path(f"M{c + 4},{c + 12} A12,12 0 0,0 {c + 13},{c - 3} L{c + 9},{c + 2} Z",
                    mix(p["light"], p["stone"], 0.5))
        out += circle(c - 6, c - 2, 4.2, p["outline"]) + circle(c + 6, c - 2, 4.2, p["outline"])
        out += path(f"M{c},{c + 3} l-2.5,4 h5 Z", p["outline"])
        for dx in (-5, 0, 5):
            out += rrect(c + dx - 1.5, c + 9, 3, 4, 1, p["outline"])
        out += circle(c - 8, c - 9, 2.2, "#ffffff")
    elif theme == "Theme_Girly":
        # A swirl lollipop.
        out += circle(c, c, 16, p["light"], p["outline"], 2)
        out += path(f"M{c},{c} m0,-13 a13,13 0 0,1 0,26 a9,9 0 0,1 0,-18 a5,5 0 0,1 0,10",
                    "none", p["stone"], 5)
        out += path(f"M{c},{c} m0,13 a13,13 0 0,1 0,-26", "none", p["glow"], 3)
        out += circle(c - 8, c - 8, 2.2, "#ffffff")
    elif theme == "Theme_USA":
        # A chrome hubcap.
        out += circle(c, c, 16, "#c9d2de", p["outline"], 2)
        out += circle(c, c, 10, p["blood"], p["outline"], 2)
        for k in range(5):
            a = k * 2 * math.pi / 5
            out += path(f"M{c},{c} L{c + 15 * math.cos(a):.1f},{c + 15 * math.sin(a):.1f}",
                        "none", p["outline"], 2)
        out += star_path(c, c, 6, 2.6, p["light"])
        out += circle(c - 8, c - 8, 2.2, "#ffffff")
    else:
        # A toilet-paper roll, seen end-on.
        out += circle(c, c, 16, p["light"], p["outline"], 2)
        out += circle(c, c, 11, mix(p["light"], p["back"], 0.12), p["outline"], 1.5)
        out += circle(c, c, 5.5, p["back"], p["outline"], 2)
        out += path(f"M{c + 15},{c + 4} q4,6 -1,12", "none", p["outline"], 2)
        out += circle(c - 8, c - 8, 2.2, "#ffffff")
    return svg(s, s, out)


def roller_cap(theme):
    """The bracket at each end of a tilting platform (decoration behind the pieces)."""
    p = PALETTES[theme]
    w, h = 16, 44
    metal = {"Theme_Thriller": p["stone_dark"], "Theme_Girly": p["glow"],
             "Theme_USA": "#c9d2de", "Theme_KUSO": p["moss_dark"]}[theme]
    out = rrect(2, 2, 12, h - 4, 4, metal, p["outline"], 2)
    out += circle(8, h / 2, 3, p["outline"])
    out += rrect(4, 4, 3, h * 0.35, 1.5, mix(metal, "#ffffff", 0.4))
    return svg(w, h, out)


def brick(theme):
    """One crumbling brick, 60 x 36 (its body is 59 x 35), cracked."""
    p = PALETTES[theme]
    rng = random.Random(f"{theme}-brick")
    w, h = BRICK_SIZE
    base, dark, light = {
        "Theme_Thriller": (mix(p["stone"], p["amber"], 0.18), p["stone_dark"], p["stone_light"]),
        "Theme_Girly": (p["stone_light"], p["stone"], p["light"]),
        "Theme_USA": (p["stone"], p["stone_dark"], p["stone_light"]),
        "Theme_KUSO": (p["light"], mix(p["light"], p["stone_dark"], 0.45), "#ffffff"),
    }[theme]
    out = wonky_block(rng, 1.5, 1.5, w - 3, h - 3, p, base, dark, light, 3, 6)
    out += path("M22,2 L27,13 L21,20 L29,34", "none", p["outline"], 2)
    out += path("M40,2 L37,10 L43,16", "none", p["outline"], 2)
    if theme == "Theme_Girly":
        for _ in range(6):
            out += circle(rng.uniform(8, 52), rng.uniform(8, 28), 1.4, "#ffffff")
    if theme == "Theme_KUSO":
        # Tofu with a soy stain and a silly face.
        out += circle(14, 15, 1.8, p["outline"]) + circle(22, 15, 1.8, p["outline"])
        out += path("M14,22 q4,4 8,0", "none", p["outline"], 1.6)
        out += path("M40,22 q6,-4 12,2 q-4,6 -12,-2 Z", mix(p["back"], p["light"], 0.4))
    return svg(w, h, out)


# ---------------------------------------------------------------------------------------------
# Decorations of the walls and floors (same names in every theme).

def lamp(theme):
    p = PALETTES[theme]
    w, h = 44, 88
    out = (f'<defs><radialGradient id="lampglow"><stop offset="0" stop-color="{p["flame"]}" '
           f'stop-opacity="0.55"/><stop offset="1" stop-color="{p["flame"]}" stop-opacity="0"/>'
           f'</radialGradient></defs>\n')
    out += circle(22, 26, 22, "url(#lampglow)")
    if theme == "Theme_KUSO":
        # A red paper lantern.
        out += rrect(20, 0, 4, 10, 1, p["outline"])
        out += path("M22,10 C2,12 2,56 22,58 C42,56 42,12 22,10 Z", p["amber"], p["outline"], 3)
        for y in (22, 34, 46):
            out += path(f"M8,{y} Q22,{y + 4} 36,{y}", "none", mix(p["amber"], p["outline"], 0.4), 2)
        out += rrect(14, 56, 16, 6, 2, p["outline"])
        out += rrect(20, 62, 4, 18, 1, p["amber"])
        out += circle(14, 20, 2.5, mix(p["amber"], "#ffffff", 0.6))
        return svg(w, h, out)
    if theme == "Theme_USA":
        # A neon star on a pole.
        out += rrect(20, 40, 4, 46, 1, "#c9d2de", p["outline"], 1.5)
        out += star_path(22, 28, 20, 8.5, p["amber"], p["outline"], 3)
        out += star_path(22, 28, 11, 4.7, p["flame"])
        return svg(w, h, out)
    # Thriller torch, Girly candle.
    if theme == "Theme_Girly":
        out += rrect(13, 36, 18, 40, 5, p["light"], p["outline"], 3)
        out += rrect(25, 40, 4, 32, 2, p["stone_light"])
        out += path("M13,44 q4,8 8,0 q4,10 10,0", "none", p["stone"], 3)
        out += rrect(6, 74, 32, 8, 4, p["glow"], p["outline"], 2)
    else:
        out += path("M16,40 L28,40 L25,80 L19,80 Z", "#6b4a2a", p["outline"], 3)
        out += rrect(12, 36, 20, 8, 3, p["stone_dark"], p["outline"], 2)
    out += path("M22,6 C12,18 12,30 22,38 C32,30 32,18 22,6 Z", p["amber"], p["outline"], 2)
    out += path("M22,16 C17,24 17,31 22,36 C27,31 27,24 22,16 Z", p["flame"])
    return svg(w, h, out)


def niche(theme):
    p = PALETTES[theme]
    rng = random.Random(f"{theme}-niche")
    w, h = 88, 120
    frame = p["stone"]
    out = path("M6,118 L6,40 Q6,6 44,6 Q82,6 82,40 L82,118 Z", frame, p["outline"], 3)
    out += path("M16,112 L16,44 Q16,18 44,18 Q72,18 72,44 L72,112 Z", p["backline"],
                p["outline"], 2)
    out += rrect(2, 108, 84, 10, 3, p["stone_dark"], p["outline"], 3)
    if theme == "Theme_Thriller":
        # An urn and a skull.
        out += path("M30,108 Q22,84 32,74 L40,74 Q50,84 42,108 Z", p["amber"], p["outline"], 2)
        out += circle(56, 96, 10, p["light"], p["outline"], 2)
        out += circle(52, 95, 2.6, p["outline"]) + circle(60, 95, 2.6, p["outline"])
        out += circle(44, 44, 8, p["glow"], extra=' opacity="0.35"')
    elif theme == "Theme_Girly":
        # A porcelain doll's head with a bow.
        out += circle(44, 88, 16, p["light"], p["outline"], 2)
        out += circle(38, 86, 3, p["outline"]) + circle(50, 86, 3, p["outline"])
        out += circle(33, 93, 3, p["stone_light"]) + circle(55, 93, 3, p["stone_light"])
        out += path("M44,72 L32,64 L32,78 Z M44,72 L56,64 L56,78 Z", p["stone"], p["outline"], 2)
    elif theme == "Theme_USA":
        # A jukebox glow.
        out += rrect(26, 58, 36, 50, 14, p["blood"], p["outline"], 2)
        out += rrect(32, 66, 24, 16, 6, p["amber"], p["outline"], 1.5)
        for i in range(3):
            out += rrect(33 + i * 8, 88, 5, 14, 2, p["glow"])
    else:
        # A toilet, because of course.
        out += rrect(30, 54, 28, 20, 4, p["light"], p["outline"], 2)
        out += path("M24,80 L64,80 Q62,100 50,104 L38,104 Q26,100 24,80 Z", p["light"],
                    p["outline"], 2)
        out += rrect(22, 76, 44, 7, 3, "#ffffff", p["outline"], 2)
        out += rrect(52, 58, 8, 4, 2, p["glow"])
    for _ in range(2):
        out += circle(rng.uniform(14, 74), rng.uniform(40, 60), 1.5, p["light"],
                      extra=' opacity="0.5"')
    return svg(w, h, out)


def banner(theme):
    p = PALETTES[theme]
    w, h = 60, 160
    cloth = {"Theme_Thriller": p["blood"], "Theme_Girly": p["glow"], "Theme_USA": p["light"],
             "Theme_KUSO": p["moss"]}[theme]
    out = rrect(2, 4, 56, 8, 3, p["stone_dark"], p["outline"], 2)
    out += path("M8,10 L52,10 L52,150 L30,136 L8,150 Z", cloth, p["outline"], 3)
    out += path("M44,12 L50,12 L50,146 L44,142 Z", mix(cloth, p["outline"], 0.3))
    if theme == "Theme_USA":
        for i in range(6):
            out += rrect(10, 46 + i * 16, 40, 7, 0, p["blood"])
        out += rrect(10, 12, 40, 32, 0, p["glow"])
        for k in range(4):
            out += star_path(18 + (k % 2) * 22, 20 + (k // 2) * 14, 5, 2.2, p["light"])
    elif theme == "Theme_KUSO":
        # A steaming bowl printed on the shop curtain.
        out += path("M14,70 L46,70 Q44,94 30,96 Q16,94 14,70 Z", p["light"], p["outline"], 2)
        for x in (22, 30, 38):
            out += path(f"M{x},62 q-4,-8 0,-14 q4,-6 0,-14", "none", p["light"], 2)
        out += rrect(12, 110, 36, 6, 3, p["light"])
    elif theme == "Theme_Girly":
        out += path("M30,40 C14,26 14,50 30,60 C46,50 46,26 30,40 Z", p["stone"], p["outline"], 2)
        out += path("M30,92 L18,84 L18,100 Z M30,92 L42,84 L42,100 Z", p["light"], p["outline"], 2)
    else:
        # A bone cross.
        out += path("M16,50 L44,96 M44,50 L16,96", "none", p["light"], 7)
        out += circle(30, 73, 9, p["light"], p["outline"], 2)
        out += circle(27, 72, 2.2, p["outline"]) + circle(33, 72, 2.2, p["outline"])
    return svg(w, h, out)


def web(theme):
    """A corner hanging: cobweb, lace, bunting, or noodle strands."""
    p = PALETTES[theme]
    w, h = 96, 96
    if theme == "Theme_USA":
        out = ""
        for i in range(5):
            x = 4 + i * 18
            y = 6 + i * 14
            col = p["blood"] if i % 2 == 0 else p["glow"]
            out += path(f"M{x},{y} l18,4 l-12,14 Z", col, p["outline"], 2)
        out += path("M0,2 Q50,20 96,80", "none", p["outline"], 2)
        return svg(w, h, out)
    if theme == "Theme_KUSO":
        out = rrect(0, 0, 96, 10, 3, p["moss_dark"], p["outline"], 2)
        for i in range(7):
            x = 8 + i * 12
            out += path(f"M{x},10 q6,{20 + i * 4} -2,{40 + i * 6} q-6,10 2,{18}", "none",
                        p["stone_light"], 3)
        return svg(w, h, out)
    color = p["light"]
    out = ""
    for k in range(6):
        a = k * (math.pi / 2) / 5
        out += path(f"M0,0 L{96 * math.cos(a):.1f},{96 * math.sin(a):.1f}", "none", color, 1.5,
                    ' opacity="0.75"')
    for r in (22, 44, 66, 88):
        pts = [f"{r * math.cos(k * (math.pi / 2) / 5):.1f},{r * math.sin(k * (math.pi / 2) / 5):.1f}"
               for k in range(6)]
        d = "M" + pts[0] + "".join(f" Q{r * 0.8 * math.cos((k - 0.5) * (math.pi / 2) / 5):.1f},"
                                   f"{r * 0.8 * math.sin((k - 0.5) * (math.pi / 2) / 5):.1f} {pts[k]}"
                                   for k in range(1, 6))
        out += path(d, "none", color, 1.5, ' opacity="0.75"')
    if theme == "Theme_Girly":
        out += circle(10, 10, 6, p["stone"], p["outline"], 2)
    else:
        out += circle(40, 38, 5, p["outline"]) + circle(40, 31, 3.5, p["outline"])
        for s in (-1, 1):
            out += path(f"M40,38 l{8 * s},-4 M40,38 l{8 * s},4 M40,36 l{7 * s},-8", "none",
                        p["outline"], 1.5)
    return svg(w, h, out)


def chain(theme):
    p = PALETTES[theme]
    w, h = 18, 128
    if theme == "Theme_Girly":
        out = ""
        for i in range(8):
            out += circle(9, 8 + i * 16, 6, p["light"] if i % 2 else p["glow"], p["outline"], 2)
        return svg(w, h, out)
    if theme == "Theme_KUSO":
        out = path("M9,0 L9,100", "none", p["outline"], 2)
        for i in range(3):
            out += path(f"M9,{30 + i * 30} l-6,10 h12 Z", p["amber"], p["outline"], 1.5)
        return svg(w, h, out)
    metal = p["stone_light"] if theme == "Theme_Thriller" else "#c9d2de"
    out = ""
    for i in range(8):
        if i % 2 == 0:
            out += rrect(3, i * 16, 12, 20, 6, "none", p["outline"], 5)
            out += rrect(3, i * 16, 12, 20, 6, "none", metal, 2.5)
        else:
            out += rrect(7, i * 16, 4, 20, 2, metal, p["outline"], 1.5)
    return svg(w, h, out)


def plaque(theme):
    p = PALETTES[theme]
    w, h = 96, 60
    words = {"Theme_Thriller": "R.I.P.", "Theme_Girly": "♥ ♥ ♥", "Theme_USA": "EAT",
             "Theme_KUSO": "KUSO"}[theme]
    face = {"Theme_Thriller": p["stone"], "Theme_Girly": p["light"], "Theme_USA": p["blood"],
            "Theme_KUSO": p["amber"]}[theme]
    ink = {"Theme_Thriller": p["outline"], "Theme_Girly": p["stone"], "Theme_USA": p["flame"],
           "Theme_KUSO": p["outline"]}[theme]
    out = rrect(3, 3, 90, 54, 10, face, p["outline"], 3)
    out += rrect(10, 46, 76, 5, 2.5, mix(face, p["outline"], 0.3))
    out += rrect(10, 8, 30, 3, 1.5, mix(face, "#ffffff", 0.4))
    out += (f'<text x="48" y="40" font-family="DejaVu Sans" font-weight="bold" font-size="22" '
            f'text-anchor="middle" fill="{ink}">{words}</text>\n')
    if theme == "Theme_USA":
        out = (f'<defs><filter id="neon"><feGaussianBlur stdDeviation="3"/></filter></defs>\n'
               + rrect(3, 3, 90, 54, 10, p["back"], p["outline"], 3)
               + f'<text x="48" y="40" font-family="DejaVu Sans" font-weight="bold" '
                 f'font-size="26" text-anchor="middle" fill="{p["blood"]}" filter="url(#neon)">'
                 f'EAT</text>\n'
               + f'<text x="48" y="40" font-family="DejaVu Sans" font-weight="bold" '
                 f'font-size="26" text-anchor="middle" fill="{p["light"]}">EAT</text>\n'
               + rrect(3, 3, 90, 54, 10, "none", p["blood"], 2))
    return svg(w, h, out)


def bones(theme):
    p = PALETTES[theme]
    w, h = 100, 48
    out = ""
    if theme == "Theme_USA":
        # A cow skull and a little cactus.
        out += path("M30,16 Q18,4 6,10 Q16,12 24,22 Z M58,16 Q70,4 82,10 Q72,12 64,22 Z",
                    p["light"], p["outline"], 2)
        out += path("M28,16 Q44,8 60,16 L54,42 Q44,48 34,42 Z", p["light"], p["outline"], 2)
        out += circle(37, 24, 3.5, p["outline"]) + circle(51, 24, 3.5, p["outline"])
        out += rrect(80, 18, 10, 28, 5, p["moss"], p["outline"], 2)
        out += rrect(90, 24, 8, 12, 4, p["moss"], p["outline"], 2)
        return svg(w, h, out)
    if theme == "Theme_KUSO":
        # A noodle bowl with chopsticks.
        out += path("M20,22 L80,22 Q78,44 50,46 Q22,44 20,22 Z", p["amber"], p["outline"], 3)
        out += rrect(16, 18, 68, 7, 3, p["light"], p["outline"], 2)
        out += path("M56,20 L86,2 M62,20 L92,6", "none", p["stone_dark"], 3)
        out += path("M36,30 q6,-6 12,0 q6,6 12,0", "none", p["light"], 2)
        return svg(w, h, out)
    bone = p["light"]
    out += path("M10,40 L90,32", "none", p["outline"], 9) + path("M10,40 L90,32", "none", bone, 5)
    for cx, cy, r in ((30, 28, 13), (62, 26, 12), (46, 20, 13)):
        out += circle(cx, cy, r, bone, p["outline"], 2)
        out += circle(cx - r * 0.35, cy - 1, r * 0.22, p["outline"])
        out += circle(cx + r * 0.35, cy - 1, r * 0.22, p["outline"])
        if theme == "Theme_Girly":
            out += path(f"M{cx},{cy - r} l-6,-5 v10 Z M{cx},{cy - r} l6,-5 v10 Z", p["stone"],
                        p["outline"], 1.5)
    return svg(w, h, out)


def window(theme):
    p = PALETTES[theme]
    w, h = 76, 108
    out = (f'<defs><linearGradient id="win" x1="0" y1="0" x2="0" y2="1">'
           f'<stop offset="0" stop-color="{p["glow"]}" stop-opacity="0.9"/>'
           f'<stop offset="1" stop-color="{p["back"]}" stop-opacity="0.9"/></linearGradient>'
           f'</defs>\n')
    out += path("M6,104 L6,36 Q6,4 38,4 Q70,4 70,36 L70,104 Z", p["stone_dark"], p["outline"], 3)
    out += path("M14,96 L14,38 Q14,14 38,14 Q62,14 62,38 L62,96 Z", "url(#win)", p["outline"], 2)
    if theme == "Theme_Thriller":
        out += circle(46, 34, 9, p["light"], extra=' opacity="0.9"')
        for x in (26, 38, 50):
            out += rrect(x - 2, 14, 4, 82, 2, p["outline"])
    elif theme == "Theme_USA":
        for k in range(5):
            out += star_path(22 + (k * 13) % 36, 30 + k * 12, 2.5, 1.1, p["light"])
        out += path("M14,96 L26,70 L34,80 L46,60 L62,96 Z", p["outline"])
    elif theme == "Theme_Girly":
        out += path("M38,52 C26,40 26,62 38,70 C50,62 50,40 38,52 Z", p["stone"], p["outline"], 2)
        out += rrect(14, 52, 48, 3, 1.5, p["light"])
        out += rrect(36.5, 14, 3, 82, 1.5, p["light"])
    else:
        out += path("M14,70 Q38,56 62,70 L62,96 L14,96 Z", p["amber"], extra=' opacity="0.7"')
        out += rrect(36.5, 14, 3, 82, 1.5, p["outline"])
        out += rrect(14, 52, 48, 3, 1.5, p["outline"])
    out += rrect(2, 96, 72, 10, 3, p["stone"], p["outline"], 3)
    return svg(w, h, out)


def vine(theme):
    """A short hanging under a floor slab: moss, icing, a lamp cord, a noodle."""
    p = PALETTES[theme]
    w, h = 28, 72
    if theme == "Theme_USA":
        out = path("M14,0 L14,46", "none", p["outline"], 2)
        out += path("M4,46 L24,46 L20,58 L8,58 Z", "#c9d2de", p["outline"], 2)
        out += circle(14, 62, 5, p["flame"], p["outline"], 1.5)
        return svg(w, h, out)
    if theme == "Theme_Girly":
        # A drop of icing about to fall.
        out = path("M8,0 L20,0 Q20,16 17,26 Q22,34 14,40 Q6,34 11,26 Q8,16 8,0 Z", p["light"],
                   p["outline"], 2)
        out += circle(12.5, 33, 1.8, "#ffffff")
        return svg(w, h, out)
    color = {"Theme_Thriller": p["moss"], "Theme_KUSO": p["stone_light"]}[theme]
    out = path("M6,0 Q2,20 10,34 Q18,50 12,68 Q22,52 20,34 Q16,16 22,0 Z", color, p["outline"], 2)
    if theme == "Theme_Thriller":
        for y in (18, 38, 56):
            out += path(f"M12,{y} q-10,-2 -10,6 q6,2 10,-6 Z", p["moss_dark"], p["outline"], 1.5)
    return svg(w, h, out)


def pillar(theme):
    """What a pillar trap sits on: a head or outlet mounted on the side wall."""
    p = PALETTES[theme]
    w, h = 64, 100
    out = rrect(2, 6, 28, 88, 5, p["stone_dark"], p["outline"], 3)
    if theme == "Theme_Thriller":
        # A gargoyle head.
        out += path("M24,30 L58,38 Q62,52 58,64 L24,72 Z", p["stone"], p["outline"], 3)
        out += circle(44, 46, 4, p["blood"]) + path("M40,60 L58,58", "none", p["outline"], 2)
        out += path("M26,30 L34,18 L38,34 Z", p["stone"], p["outline"], 2)
    elif theme == "Theme_Girly":
        out += path("M24,36 C60,20 64,76 24,68 Z", p["stone"], p["outline"], 3)
        out += circle(46, 52, 7, p["light"], p["outline"], 2)
    elif theme == "Theme_USA":
        out += rrect(22, 36, 36, 30, 6, "#c9d2de", p["outline"], 3)
        out += rrect(50, 42, 10, 18, 3, p["outline"])
        out += rrect(26, 40, 14, 4, 2, "#ffffff")
    else:
        out += rrect(22, 38, 30, 24, 4, "#8a8f99", p["outline"], 3)
        out += rrect(48, 34, 12, 32, 4, "#a8adb6", p["outline"], 3)
        out += path("M56,66 q2,10 -2,16 q-4,-8 2,-16 Z", p["moss"], p["outline"], 1.5)
    out += rrect(6, 10, 5, 40, 2, mix(p["stone_dark"], "#ffffff", 0.25))
    return svg(w, h, out)


def shade(theme):
    """The shadow a side wall throws on the back wall (left; mirrored on the right)."""
    p = PALETTES[theme]
    w, h = 48, 128
    out = (f'<defs><linearGradient id="shade" x1="0" y1="0" x2="1" y2="0">'
           f'<stop offset="0" stop-color="{p["outline"]}" stop-opacity="0.6"/>'
           f'<stop offset="1" stop-color="{p["outline"]}" stop-opacity="0"/></linearGradient>'
           f'</defs>\n')
    return svg(w, h, out + rrect(0, 0, w, h, 0, "url(#shade)"))


def sheet_frames(theme):
    """Every frame of the theme's sheet: name (without extension) to SVG text."""
    frames = {}
    for v in "ABC":
        frames[f"Back_{v}"] = back_tile(theme, v)
    for v in "AB":
        frames[f"Wall_{v}"] = wall_column(theme, v)
    for width in SLAB_WIDTHS:
        frames[f"Slab_{width}"] = slab(theme, width)
    frames["Roller"] = roller(theme)
    frames["RollerCap"] = roller_cap(theme)
    frames["Brick"] = brick(theme)
    frames["Lamp"] = lamp(theme)
    frames["Niche"] = niche(theme)
    frames["Banner"] = banner(theme)
    frames["Web"] = web(theme)
    frames["Chain"] = chain(theme)
    frames["Plaque"] = plaque(theme)
    frames["Bones"] = bones(theme)
    frames["Window"] = window(theme)
    frames["Vine"] = vine(theme)
    frames["Pillar"] = pillar(theme)
    frames["Shade"] = shade(theme)
    return frames


# ---------------------------------------------------------------------------------------------
# Effects: theme-free pictures (they stay across theme changes).

FX_OUTLINE = "#181226"


def fx_pictures():
    o = FX_OUTLINE
    pics = {}
    pics["Flame"] = svg(64, 96, path("M32,4 C10,34 6,60 16,78 C22,90 42,90 48,78 "
                                     "C58,60 52,40 40,26 C40,40 34,46 30,44 C36,32 36,18 32,4 Z",
                                     "#e8642a", o, 3)
                        + path("M32,40 C22,56 20,70 26,80 C30,86 38,86 40,78 "
                               "C44,68 40,58 32,40 Z", "#f2b43a")
                        + path("M32,62 C28,70 28,76 32,80 C36,76 36,70 32,62 Z", "#fff1c0"))
    pics["Smoke"] = svg(64, 64, circle(24, 36, 16, "#5a5466", o, 2) + circle(40, 28, 18, "#6e687a", o, 2)
                        + circle(36, 42, 14, "#5a5466") + circle(34, 22, 5, "#8e889a"))
    pics["Ember"] = svg(16, 16, circle(8, 8, 5, "#f2b43a", o, 2) + circle(6.5, 6.5, 1.5, "#fff1c0"))
    pics["Bolt"] = svg(48, 96, path("M30,2 L8,52 L24,52 L14,94 L42,36 L26,36 L38,2 Z", "#fff37a", o, 3)
                       + path("M28,10 L16,46 L28,46", "none", "#ffffff", 2))
    pics["Flash"] = svg(128, 128, '<defs><radialGradient id="flash"><stop offset="0" '
                        'stop-color="#ffffff" stop-opacity="0.95"/><stop offset="0.35" '
                        'stop-color="#8fd0ff" stop-opacity="0.7"/><stop offset="1" '
                        'stop-color="#8fd0ff" stop-opacity="0"/></radialGradient></defs>\n'
                        + circle(64, 64, 64, "url(#flash)"))
    splat = "M64,10 "
    rng = random.Random("splat")
    for k in range(1, 13):
        a = -math.pi / 2 + k * 2 * math.pi / 12
        r = 42 if k % 2 else rng.uniform(24, 32)
        splat += f"Q{64 + (r + 10) * math.cos(a - 0.26):.1f},{48 + (r + 10) * 0.8 * math.sin(a - 0.26):.1f} "
        splat += f"{64 + r * math.cos(a):.1f},{48 + r * 0.8 * math.sin(a):.1f} "
    pics["Splat"] = svg(128, 96, path(splat + "Z", "#fff1e6", "#4a1f3f", 3)
                        + circle(50, 40, 8, "#f7b6d2") + circle(46, 36, 3, "#ffffff")
                        + circle(80, 56, 5, "#f7b6d2"))
    pics["Drop"] = svg(24, 32, path("M12,2 C4,14 2,22 6,27 C9,31 15,31 18,27 C22,22 20,14 12,2 Z",
                                    "#fff1e6", "#4a1f3f", 2) + circle(9, 20, 2, "#ffffff"))
    web = ""
    for k in range(8):
        a = k * math.pi / 4
        web += path(f"M72,72 L{72 + 68 * math.cos(a):.1f},{72 + 68 * math.sin(a):.1f}", "none",
                    "#ece4cd", 2.5)
    for r in (18, 34, 50, 64):
        pts = [(72 + r * math.cos(k * math.pi / 4), 72 + r * math.sin(k * math.pi / 4))
               for k in range(9)]
        d = f"M{pts[0][0]:.1f},{pts[0][1]:.1f}"
        for k in range(1, 9):
            mid = (k - 0.5) * math.pi / 4
            d += (f" Q{72 + r * 0.82 * math.cos(mid):.1f},{72 + r * 0.82 * math.sin(mid):.1f} "
                  f"{pts[k][0]:.1f},{pts[k][1]:.1f}")
        web += path(d, "none", "#ece4cd", 2.5)
    pics["Web"] = svg(144, 144, path("M72,72 m-70,0 a70,70 0 1,0 140,0 a70,70 0 1,0 -140,0",
                                     "#ffffff", extra=' opacity="0.12"') + web)
    pics["Ring"] = svg(160, 160, circle(80, 80, 70, "none", "#ffd35c", 8, ' opacity="0.9"')
                       + circle(80, 80, 70, "none", "#fff1e6", 3)
                       + circle(80, 80, 58, "none", "#8fe3c8", 3, ' opacity="0.8"'))
    pics["Star"] = svg(36, 36, star_path(18, 18, 16, 7, "#ffd35c", o, 2)
                       + circle(14, 13, 2.5, "#ffffff"))
    return pics
