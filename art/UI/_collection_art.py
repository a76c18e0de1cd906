#!/usr/bin/env python3
"""Writes the SVG sources of the role, achievement and leaderboard panels.

The SVGs it writes are the art sources (edit them freely, or change this script and run it
again); tools/art/build_art.py renders them into the sheets. Thriller palette throughout, each
theme's own colours on its tab and its resistance icons.

    python3 art/UI/_collection_art.py
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROLE_SHEET = os.path.join(HERE, "UI_ReplaceLead_1.sheet", "Resource", "UI")
ACH_SHEET = os.path.join(HERE, "UI_AchieveShop.sheet", "Resource", "UI")

INK = "#181226"
DEEP = "#2c2244"
STONE_DARK = "#464250"
STONE = "#787480"
MOSS = "#5ca848"
MOSS_DARK = "#346828"
BONE = "#ece4cd"
AMBER = "#c08420"
BLOOD = "#c44034"
GHOST = "#8fd0ff"

# Per theme: outline, dark, mid, light, accent.
THEMES = [
    ("z", "THRILLER", INK, DEEP, MOSS, BONE, GHOST),
    ("h", "GIRLY", "#4a1f3f", "#6e3565", "#e86aa0", "#fff1e6", "#ffd35c"),
    ("d", "USA", "#161c30", "#1d2a4d", "#c8323c", "#f2ead8", "#e0a82e"),
    ("m", "KUSO", "#1e1a14", "#6b4a2a", "#e6b422", "#f4efe0", "#e04a2a"),
]


def write(path, width, height, body, defs=""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                  'viewBox="0 0 %d %d">\n' % (width, height, width, height))
        if defs:
            out.write("  <defs>\n%s  </defs>\n" % defs)
        out.write(body)
        out.write("</svg>\n")


def label(x, y, text, size, fill=BONE, stroke=INK, anchor="middle", spacing=1.5):
    return ('  <text x="%.1f" y="%.1f" text-anchor="%s" font-family="DejaVu Sans" '
            'font-weight="bold" font-size="%d" letter-spacing="%.1f" fill="%s" stroke="%s" '
            'stroke-width="%.1f" stroke-linejoin="round" paint-order="stroke">%s</text>\n'
            % (x, y, anchor, size, spacing, fill, stroke, max(2.0, size / 7.0), text))


def gradient(name, top, bottom, x2=0, y2=1):
    return ('    <linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">\n'
            '      <stop offset="0" stop-color="%s"/>\n      <stop offset="1" stop-color="%s"/>\n'
            '    </linearGradient>\n' % (name, x2, y2, top, bottom))


def slab(path, width, height, top, mid, lip, text, pressed=False, size=None, icon=""):
    """A chunky button: a dark lip under a gradient face, light from the top left."""
    drop = 4 if pressed else 9
    face_y = 3 + (9 - drop)
    h = height - 15
    radius = min(h / 2.0, 30)
    body = ('  <rect x="3" y="%d" width="%d" height="%d" rx="%.1f" fill="%s" stroke="%s" '
            'stroke-width="4"/>\n' % (3 + 9, width - 6, h, radius, lip, INK))
    body += ('  <rect x="3" y="%d" width="%d" height="%d" rx="%.1f" fill="url(#face)" '
             'stroke="%s" stroke-width="4"/>\n' % (face_y, width - 6, h, radius, INK))
    body += ('  <rect x="%.1f" y="%d" width="%.1f" height="%.1f" rx="%.1f" fill="#ffffff" '
             'opacity="0.22"/>\n' % (width * 0.07, face_y + 5, width * 0.86, h * 0.28, h * 0.14))
    body += icon.replace("$DY", str(face_y - 3))
    if text:
        size = size or int(h * 0.5)
        body += label(width / 2.0, face_y + h / 2.0 + size * 0.36, text, size)
    write(path, width, height, body, gradient("face", top if not pressed else mid, mid))


def board(path, width, height):
    """The big stone board the three panels stand on."""
    defs = gradient("inner", "#3a2e5a", "#1f1834")
    defs += ('    <radialGradient id="glow" cx="0.5" cy="0.0" r="0.9">\n'
             '      <stop offset="0" stop-color="%s" stop-opacity="0.35"/>\n'
             '      <stop offset="1" stop-color="%s" stop-opacity="0"/>\n'
             '    </radialGradient>\n' % (GHOST, GHOST))
    body = ('  <rect x="4" y="10" width="%d" height="%d" rx="42" fill="%s"/>\n'
            % (width - 8, height - 14, INK))
    body += ('  <rect x="4" y="4" width="%d" height="%d" rx="42" fill="%s" stroke="%s" '
             'stroke-width="4"/>\n' % (width - 8, height - 14, STONE, INK))
    # uneven stones along the rim
    for i in range(0, width - 80, 74):
        body += ('  <path d="M%d 8 q30 -3 60 2" fill="none" stroke="#a19dab" stroke-width="5" '
                 'stroke-linecap="round" opacity="0.7"/>\n' % (40 + i))
    body += ('  <rect x="26" y="26" width="%d" height="%d" rx="28" fill="url(#inner)" '
             'stroke="%s" stroke-width="4"/>\n' % (width - 52, height - 58, INK))
    body += ('  <rect x="26" y="26" width="%d" height="%d" rx="28" fill="url(#glow)"/>\n'
             % (width - 52, height - 58))
    for cx, cy in [(30, 30), (width - 30, 30), (30, height - 36), (width - 30, height - 36)]:
        body += ('  <circle cx="%d" cy="%d" r="13" fill="%s" stroke="%s" stroke-width="3"/>\n'
                 '  <circle cx="%d" cy="%d" r="5" fill="%s"/>\n'
                 % (cx, cy, AMBER, INK, cx - 3, cy - 3, "#f0c060"))
    write(path, width, height, body, defs)


def banner(path, width, text, fill=AMBER, size=40):
    """A ribbon with a title on it."""
    height = 88
    body = ('  <path d="M6 22 L40 18 L40 70 L6 74 L20 46 Z" fill="#8a5a14" stroke="%s" '
            'stroke-width="4" stroke-linejoin="round"/>\n' % INK)
    body += ('  <path d="M%d 22 L%d 18 L%d 70 L%d 74 L%d 46 Z" fill="#8a5a14" stroke="%s" '
             'stroke-width="4" stroke-linejoin="round"/>\n'
             % (width - 6, width - 40, width - 40, width - 6, width - 20, INK))
    body += ('  <rect x="30" y="6" width="%d" height="64" rx="14" fill="url(#face)" stroke="%s" '
             'stroke-width="4"/>\n' % (width - 60, INK))
    body += ('  <rect x="40" y="12" width="%d" height="14" rx="7" fill="#ffffff" '
             'opacity="0.25"/>\n' % (width - 80))
    body += label(width / 2.0, 52, text, size)
    write(path, width, height, body, gradient("face", "#e0a83a", fill))


def close_button(path, pressed):
    top, bottom = ("#e06050", BLOOD) if not pressed else (BLOOD, "#8e2a22")
    dy = 2 if pressed else 0
    body = '  <circle cx="36" cy="39" r="32" fill="%s"/>\n' % INK
    body += ('  <circle cx="36" cy="%d" r="31" fill="url(#face)" stroke="%s" stroke-width="4"/>\n'
             % (35 + dy, INK))
    body += ('  <path d="M16 %d A22 22 0 0 1 30 %d" fill="none" stroke="#ffffff" stroke-width="4" '
             'stroke-linecap="round" opacity="0.4"/>\n' % (28 + dy, 14 + dy))
    body += ('  <path d="M24 %d L48 %d M48 %d L24 %d" stroke="%s" stroke-width="12" '
             'stroke-linecap="round"/>\n' % (23 + dy, 47 + dy, 23 + dy, 47 + dy, INK))
    body += ('  <path d="M24 %d L48 %d M48 %d L24 %d" stroke="%s" stroke-width="6" '
             'stroke-linecap="round"/>\n' % (23 + dy, 47 + dy, 23 + dy, 47 + dy, BONE))
    write(path, 72, 72, body, gradient("face", top, bottom))


def new_mark(path):
    body = ('  <rect x="3" y="5" width="66" height="30" rx="15" fill="%s"/>\n'
            '  <rect x="3" y="3" width="66" height="30" rx="15" fill="%s" stroke="%s" '
            'stroke-width="3"/>\n' % (INK, BLOOD, INK))
    body += label(36, 25, "NEW", 19, fill="#fff4d8", spacing=1)
    write(path, 72, 38, body)


def diamond(path, size=40):
    s = size / 40.0
    body = ('  <g transform="scale(%.3f)">\n'
            '  <path d="M8 14 L14 6 H26 L32 14 L20 34 Z" fill="#5fd3ff" stroke="%s" '
            'stroke-width="3" stroke-linejoin="round"/>\n'
            '  <path d="M8 14 H32 M14 6 L20 14 L26 6 M20 14 V34" fill="none" stroke="%s" '
            'stroke-width="1.6" opacity="0.6"/>\n'
            '  <path d="M14 10 L17 7" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/>\n'
            '  </g>\n' % (s, INK, "#1b6f9a"))
    write(path, size, size, body)


# ---------------------------------------------------------------------------------------------
# trap glyphs for the resistance icons, drawn in a 64 x 64 box around (32, 30)

def glyph(kind, outline, light, accent):
    o = 'stroke="%s" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"' % outline
    if kind == 1:  # thorns
        return ('<path d="M14 44 L20 20 L26 44 Z M26 44 L32 14 L38 44 Z M38 44 L44 20 L50 44 Z" '
                'fill="%s" %s/><rect x="12" y="43" width="40" height="6" rx="2" fill="%s" %s/>'
                % (light, o, "#787480", o))
    if kind == 2:  # landmine
        return ('<path d="M14 42 Q14 24 32 24 Q50 24 50 42 Z" fill="#5a5664" %s/>'
                '<rect x="10" y="41" width="44" height="7" rx="3" fill="#3a3644" %s/>'
                '<rect x="28" y="16" width="8" height="9" rx="2" fill="%s" %s/>'
                '<circle cx="24" cy="33" r="3" fill="#ffffff" opacity="0.5"/>' % (o, o, "#e04a2a", o))
    if kind == 3:  # trigger: a charged bolt
        return ('<path d="M36 10 L18 36 H30 L26 54 L46 26 H34 Z" fill="%s" %s/>' % ("#ffe45c", o))
    if kind == 4:  # laser between two emitters
        return ('<rect x="8" y="22" width="10" height="20" rx="3" fill="#5a5664" %s/>'
                '<rect x="46" y="22" width="10" height="20" rx="3" fill="#5a5664" %s/>'
                '<rect x="18" y="29" width="28" height="6" fill="#ff4a6a" stroke="#ffb0c0" '
                'stroke-width="1.5"/>' % (o, o))
    if kind == 5:  # ghost
        return ('<path d="M18 50 V30 Q18 14 32 14 Q46 14 46 30 V50 L41 45 L36 50 L32 45 L28 50 '
                'L23 45 Z" fill="%s" %s/><circle cx="27" cy="30" r="3.5" fill="%s"/>'
                '<circle cx="38" cy="30" r="3.5" fill="%s"/>' % (light, o, outline, outline))
    if kind == 6:  # flame thrower
        return ('<path d="M32 52 Q16 48 20 32 Q24 38 27 36 Q24 22 34 12 Q34 24 42 28 Q48 34 44 44 '
                'Q40 52 32 52 Z" fill="#ff8a2a" %s/><path d="M32 50 Q24 46 28 38 Q32 42 34 36 '
                'Q40 42 38 46 Q36 50 32 50 Z" fill="#ffe45c"/>' % o)
    if kind == 7:  # arrow
        return ('<path d="M12 48 L46 18" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                '<path d="M12 48 L46 18" stroke="#c89a5a" stroke-width="4" stroke-linecap="round"/>'
                '<path d="M40 14 L54 10 L50 24 Z" fill="#c0c0cc" %s/>'
                '<path d="M10 40 L18 42 L20 50 M16 36 L22 40 L24 46" fill="none" stroke="%s" '
                'stroke-width="3"/>' % (outline, o, accent))
    # fireball
    return ('<path d="M8 46 Q20 40 26 30 Q22 42 30 40 Q26 34 34 24" fill="none" stroke="#ff8a2a" '
            'stroke-width="5" stroke-linecap="round"/><circle cx="38" cy="28" r="13" '
            'fill="#ff6a2a" %s/><circle cx="40" cy="26" r="6" fill="#ffe45c"/>' % o)


def resistance_icon(path, theme, kind):
    prefix, name, outline, dark, mid, light, accent = theme
    defs = ('    <radialGradient id="face" cx="0.35" cy="0.3" r="0.8">\n'
            '      <stop offset="0" stop-color="%s"/>\n      <stop offset="1" stop-color="%s"/>\n'
            '    </radialGradient>\n' % (dark, outline))
    body = '  <circle cx="32" cy="33" r="29" fill="%s"/>\n' % outline
    body += ('  <circle cx="32" cy="31" r="28" fill="url(#face)" stroke="%s" stroke-width="3"/>\n'
             % mid)
    body += ('  <path d="M12 22 A22 22 0 0 1 26 8" fill="none" stroke="#ffffff" stroke-width="3" '
             'stroke-linecap="round" opacity="0.35"/>\n')
    body += '  <g transform="translate(0 0)">%s</g>\n' % glyph(kind, outline, light, accent)
    # the shield: this trap cannot kill the role
    body += ('  <path d="M46 40 H60 V50 Q60 58 53 61 Q46 58 46 50 Z" fill="%s" stroke="%s" '
             'stroke-width="2.5" stroke-linejoin="round"/>\n'
             '  <path d="M49.5 50 L52.5 53.5 L57 46" fill="none" stroke="%s" stroke-width="2.5" '
             'stroke-linecap="round" stroke-linejoin="round"/>\n' % (MOSS, outline, "#ffffff"))
    write(path, 64, 64, body, defs)


# ---------------------------------------------------------------------------------------------
# the role panel

def role_sheet():
    d = os.path.join(ROLE_SHEET, "Role")
    board(os.path.join(d, "board.svg"), 600, 1040)
    close_button(os.path.join(d, "close-00.svg"), False)
    close_button(os.path.join(d, "close-01.svg"), True)
    banner(os.path.join(d, "title-role.svg"), 420, "YOUR CREW")
    new_mark(os.path.join(d, "new.svg"))
    diamond(os.path.join(d, "diamond.svg"))
    for i, theme in enumerate(THEMES):
        prefix, name, outline, dark, mid, light, accent = theme
        # the folder tab, open at the bottom where it meets the list
        body = ('  <path d="M4 92 V22 Q4 6 20 6 H124 Q140 6 140 22 V92 Z" fill="url(#face)" '
                'stroke="%s" stroke-width="4" stroke-linejoin="round"/>\n' % INK)
        body += ('  <path d="M14 20 Q16 12 26 12 H118" fill="none" stroke="#ffffff" '
                 'stroke-width="4" stroke-linecap="round" opacity="0.3"/>\n')
        write(os.path.join(d, "tab-%d.svg" % i), 144, 96, body, gradient("face", mid, dark))
        for pressed in (False, True):
            body = label(68, 46 if not pressed else 48, name, 19 if len(name) > 5 else 26,
                         fill=light, stroke=outline)
            body += ('  <circle cx="68" cy="%d" r="6" fill="%s" stroke="%s" stroke-width="2"/>\n'
                     % (14 if not pressed else 16, accent, outline))
            write(os.path.join(d, "tabname-%d-%d.svg" % (i, 1 if pressed else 0)), 136, 60, body)
        for kind in range(1, 9):
            resistance_icon(os.path.join(d, "%strapUI-0%d.svg" % (prefix, kind)), theme, kind)
    # list strip and its cells
    body = ('  <rect x="2" y="4" width="572" height="132" rx="20" fill="%s" stroke="%s" '
            'stroke-width="4"/>\n  <rect x="10" y="12" width="556" height="20" rx="10" '
            'fill="#000000" opacity="0.25"/>\n' % ("#241c3a", INK))
    write(os.path.join(d, "strip.svg"), 576, 140, body)
    body = ('  <rect x="4" y="4" width="104" height="112" rx="16" fill="url(#face)" stroke="%s" '
            'stroke-width="3"/>\n  <ellipse cx="56" cy="98" rx="34" ry="8" fill="#000000" '
            'opacity="0.3"/>\n  <rect x="10" y="9" width="92" height="14" rx="7" fill="#ffffff" '
            'opacity="0.12"/>\n' % INK)
    write(os.path.join(d, "cell.svg"), 112, 120, body, gradient("face", "#6a6476", "#3c3848"))
    for pressed in (False, True):
        colour = "#a19dab" if not pressed else GHOST
        body = ('  <rect x="4" y="4" width="104" height="112" rx="16" fill="none" stroke="%s" '
                'stroke-width="%d"/>\n' % (colour, 3 if not pressed else 5))
        body += ('  <rect x="4" y="4" width="104" height="112" rx="16" fill="%s" '
                 'opacity="0.04"/>\n' % colour)
        write(os.path.join(d, "cellframe-%d.svg" % (1 if pressed else 0)), 112, 120, body)
    defs = ('    <filter id="blur" x="-20%" y="-20%" width="140%" height="140%">'
            '<feGaussianBlur stdDeviation="3"/></filter>\n')
    body = ('  <rect x="6" y="6" width="104" height="112" rx="16" fill="none" stroke="#ffd35c" '
            'stroke-width="8" filter="url(#blur)"/>\n  <rect x="6" y="6" width="104" '
            'height="112" rx="16" fill="none" stroke="#ffd35c" stroke-width="4"/>\n')
    write(os.path.join(d, "choose.svg"), 116, 124, body, defs)
    body = ('  <path d="M12 22 V15 Q12 5 22 5 Q32 5 32 15 V22" fill="none" stroke="%s" '
            'stroke-width="8"/>\n  <path d="M12 22 V15 Q12 5 22 5 Q32 5 32 15 V22" fill="none" '
            'stroke="#b8b4c2" stroke-width="4"/>\n  <rect x="4" y="20" width="36" height="28" '
            'rx="6" fill="%s" stroke="%s" stroke-width="3"/>\n  <circle cx="22" cy="32" r="4" '
            'fill="%s"/>\n  <rect x="20" y="33" width="4" height="8" rx="2" fill="%s"/>\n'
            % (INK, AMBER, INK, INK, INK))
    write(os.path.join(d, "lock.svg"), 44, 52, body)
    # details
    body = ('  <rect x="2" y="2" width="556" height="%d" rx="24" fill="#1a1430" stroke="%s" '
            'stroke-width="4" opacity="0.9"/>\n' % (496, INK))
    for y in (60, 344):
        body += ('  <path d="M40 %d H516" stroke="%s" stroke-width="3" stroke-dasharray="2 10" '
                 'stroke-linecap="round" opacity="0.7"/>\n' % (y, STONE))
    write(os.path.join(d, "info.svg"), 560, 500, body)
    body = ('  <circle cx="36" cy="36" r="32" fill="#120e22" stroke="%s" stroke-width="3" '
            'stroke-dasharray="6 5"/>\n' % STONE)
    write(os.path.join(d, "slot.svg"), 72, 72, body)
    slab(os.path.join(d, "ok-00.svg"), 280, 96, "#8fd06a", MOSS, "#2a5a22", "LEAD")
    slab(os.path.join(d, "ok-01.svg"), 280, 96, "#8fd06a", MOSS, "#2a5a22", "LEAD", True)
    # the price and its diamond are drawn over the right half of the unlock button by the layout
    for pressed in (False, True):
        slab(os.path.join(d, "unlock-0%d.svg" % pressed), 320, 96, "#b58ad8", "#6e3fa0",
             "#3a1f5a", "", pressed,
             icon='<g transform="translate(0 $DY)">%s</g>' % label(112, 58, "UNLOCK", 34))
    slab(os.path.join(d, "gotit-00.svg"), 170, 80, "#f0c060", AMBER, "#6e4a10", "OK")
    slab(os.path.join(d, "gotit-01.svg"), 170, 80, "#f0c060", AMBER, "#6e4a10", "OK", True)
    # the buy dialogs
    body = ('  <rect x="4" y="12" width="512" height="300" rx="34" fill="%s"/>\n'
            '  <rect x="4" y="4" width="512" height="300" rx="34" fill="%s" stroke="%s" '
            'stroke-width="4"/>\n  <rect x="22" y="22" width="476" height="264" rx="22" '
            'fill="url(#face)" stroke="%s" stroke-width="3"/>\n' % (INK, STONE, INK, INK))
    write(os.path.join(d, "dialog.svg"), 520, 316, body, gradient("face", "#3a2e5a", "#1f1834"))
    slab(os.path.join(d, "yes-00.svg"), 170, 80, "#8fd06a", MOSS, "#2a5a22", "YES")
    slab(os.path.join(d, "yes-01.svg"), 170, 80, "#8fd06a", MOSS, "#2a5a22", "YES", True)
    slab(os.path.join(d, "no-00.svg"), 170, 80, "#e06050", BLOOD, "#6e1e18", "NO")
    slab(os.path.join(d, "no-01.svg"), 170, 80, "#e06050", BLOOD, "#6e1e18", "NO", True)


# ---------------------------------------------------------------------------------------------
# the leaderboard (its pictures are named under Resource/UI/Role/)

def medal(path, top, bottom, ribbon, number):
    body = ('  <path d="M18 4 L28 30 L36 30 L26 4 Z" fill="%s" stroke="%s" stroke-width="2.5" '
            'stroke-linejoin="round"/>\n  <path d="M46 4 L36 30 L28 30 L38 4 Z" fill="%s" '
            'stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>\n'
            % (ribbon, INK, BLOOD, INK))
    body += '  <circle cx="32" cy="44" r="19" fill="%s"/>\n' % INK
    body += ('  <circle cx="32" cy="42" r="18" fill="url(#face)" stroke="%s" stroke-width="3"/>\n'
             '  <circle cx="32" cy="42" r="12" fill="none" stroke="#ffffff" stroke-width="2" '
             'opacity="0.35"/>\n' % INK)
    body += label(32, 50, str(number), 22, fill="#fff8e0", stroke="#5a3a08")
    write(path, 64, 66, body, gradient("face", top, bottom, 0.6, 1))


def board_button(path, text, icon, selected):
    top, mid, lip = ("#f0c060", AMBER, "#6e4a10") if selected else ("#8e8a98", "#5c5868", "#2c2838")
    slab(path, 180, 84, top, mid, lip, text, size=22, icon=icon)


def leaderboard_sheet():
    d = os.path.join(ROLE_SHEET, "Role")
    banner(os.path.join(d, "Rankingc-01.svg"), 440, "FLOORS")
    banner(os.path.join(d, "Rankingc-00.svg"), 440, "RESCUED", fill="#8a3a8a")
    for name, text, selected in [("Rankingc-09", "BEST", False), ("Rankingc-09a", "BEST", True),
                                 ("Rankingc-10", "TOTAL", False), ("Rankingc-10a", "TOTAL", True),
                                 ("Rankingc-11", "RESCUE", False),
                                 ("Rankingc-11a", "RESCUE", True)]:
        board_button(os.path.join(d, name + ".svg"), text, "", selected)
    medal(os.path.join(d, "Ranking-06.svg"), "#ffe27a", "#d89a18", "#4a7cc4", 1)
    medal(os.path.join(d, "Ranking-07.svg"), "#f4f4fa", "#9a9aae", "#4a7cc4", 2)
    medal(os.path.join(d, "Ranking-08.svg"), "#f0b07a", "#a0602a", "#4a7cc4", 3)
    body = ('  <rect x="3" y="7" width="534" height="100" rx="20" fill="%s"/>\n'
            '  <rect x="3" y="3" width="534" height="100" rx="20" fill="url(#face)" stroke="%s" '
            'stroke-width="3"/>\n  <rect x="12" y="9" width="516" height="16" rx="8" '
            'fill="#ffffff" opacity="0.35"/>\n  <rect x="84" y="14" width="78" height="78" '
            'rx="14" fill="#d8ccb0" stroke="#8a7a5a" stroke-width="2"/>\n' % (INK, INK))
    write(os.path.join(d, "row.svg"), 540, 110, body, gradient("face", "#f6efdc", "#e2d4b4"))
    body = ''
    for i in range(8):
        body += ('  <circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="%.2f" stroke="%s" '
                 'stroke-width="2"/>\n'
                 % (48 + 34 * __import__("math").cos(i * 0.785),
                    48 + 34 * __import__("math").sin(i * 0.785), 5 + i * 0.9, GHOST,
                    0.3 + i * 0.09, INK))
    write(os.path.join(d, "connecting.svg"), 96, 96, body)
    body = ('  <rect x="3" y="3" width="%d" height="10" rx="5" fill="#ffd35c" stroke="%s" '
            'stroke-width="2"/>\n' % (164, INK))
    write(os.path.join(d, "underline.svg"), 170, 16, body)


# ---------------------------------------------------------------------------------------------
# the achievements panel

ACH_TABS = [("03", "ROLES"), ("04", "RUNS"), ("05", "RECORDS"), ("06", "SPECIAL")]


def ach_tab_icon(index, colour):
    if index == 0:  # a little skull
        return ('<g transform="translate(0 $DY)"><circle cx="26" cy="34" r="11" fill="%s" '
                'stroke="%s" stroke-width="2.5"/><circle cx="22" cy="33" r="2.5" fill="%s"/>'
                '<circle cx="30" cy="33" r="2.5" fill="%s"/></g>\n' % (colour, INK, INK, INK))
    if index == 1:  # a flag
        return ('<g transform="translate(0 $DY)"><path d="M18 46 V20" stroke="%s" stroke-width="4"/>'
                '<path d="M19 21 H36 L31 28 L36 35 H19 Z" fill="%s" stroke="%s" stroke-width="2.5" '
                'stroke-linejoin="round"/></g>\n' % (INK, colour, INK))
    if index == 2:  # stairs down
        return ('<g transform="translate(0 $DY)"><path d="M14 22 H22 V30 H30 V38 H38 V46 H14 Z" '
                'fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/></g>\n'
                % (colour, INK))
    return ('<g transform="translate(0 $DY)"><path d="M26 18 L30 28 L40 29 L32 36 L35 46 L26 40 '
            'L17 46 L20 36 L12 29 L22 28 Z" fill="%s" stroke="%s" stroke-width="2.5" '
            'stroke-linejoin="round"/></g>\n' % (colour, INK))


def ach_sheet():
    d = os.path.join(ACH_SHEET, "Achievement")
    banner(os.path.join(d, "title.svg"), 440, "ACHIEVEMENTS", size=34)
    for i, (number, text) in enumerate(ACH_TABS):
        for current in (False, True):
            top, mid, lip = ("#f0c060", AMBER, "#6e4a10") if current else ("#8e8a98", "#5c5868",
                                                                           "#2c2838")
            path = os.path.join(d, "achievementc-%s%s.svg" % (number, "a" if current else ""))
            icon = ach_tab_icon(i, BONE if not current else "#fff4c8")
            # label shifted right of the icon
            drop = 9
            h = 84 - 15
            body_text = label(86, 3 + h / 2.0 + 6, text, 15 if len(text) > 5 else 17, spacing=0.3)
            slab(path, 140, 84, top, mid, lip, "", icon=icon + body_text)
    body = ('  <rect x="3" y="7" width="534" height="140" rx="22" fill="%s"/>\n'
            '  <rect x="3" y="3" width="534" height="140" rx="22" fill="url(#face)" stroke="%s" '
            'stroke-width="3"/>\n  <rect x="12" y="9" width="516" height="18" rx="9" '
            'fill="#ffffff" opacity="0.35"/>\n' % (INK, INK))
    write(os.path.join(d, "entry.svg"), 540, 150, body, gradient("face", "#f6efdc", "#e0d0ac"))
    body = ('  <rect x="3" y="3" width="110" height="118" rx="16" fill="url(#face)" stroke="%s" '
            'stroke-width="3"/>\n  <ellipse cx="58" cy="104" rx="36" ry="8" fill="#000000" '
            'opacity="0.25"/>\n' % "#8a7a5a")
    write(os.path.join(d, "frame.svg"), 116, 124, body, gradient("face", "#5a5468", "#2c2640"))
    body = ('  <g transform="rotate(-10 80 34)">\n  <rect x="10" y="8" width="140" height="52" '
            'rx="10" fill="none" stroke="%s" stroke-width="5"/>\n  <rect x="17" y="15" '
            'width="126" height="38" rx="6" fill="none" stroke="%s" stroke-width="2"/>\n'
            '%s  </g>\n' % (MOSS_DARK, MOSS_DARK,
                            label(80, 43, "DONE!", 26, fill=MOSS, stroke=MOSS_DARK, spacing=3)))
    write(os.path.join(d, "completed.svg"), 160, 70, body)
    new_mark(os.path.join(d, "new.svg"))
    body = ('  <circle cx="22" cy="24" r="19" fill="%s"/>\n  <circle cx="22" cy="22" r="18" '
            'fill="%s" stroke="%s" stroke-width="3"/>\n' % (INK, BLOOD, INK))
    body += label(22, 31, "!", 26, fill="#fff4d8")
    write(os.path.join(d, "badge.svg"), 44, 46, body)


if __name__ == "__main__":
    role_sheet()
    leaderboard_sheet()
    ach_sheet()
