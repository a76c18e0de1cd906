#!/usr/bin/env python3
"""Writes the tutorial's layouts into Resources/UI (Teaching_TW.csb with its 26 step nodes, the
name dialog, the guide's place, the small shaft of the steering demonstration and the hints;
LogInFBMessage.csb, the Facebook link offer; Account.csb, the closing account dialog) and the
guide and demonstration figures Resources/Anim/Role/Drusk/drusk_NN.csb, which are role figures
of the rig pipeline (Resources/Role/Role_NN.csb, made by tools/art/build_art.py) under the
names the tutorial loads. Run it from anywhere after changing it, or after the role figures
change, and commit what it writes; --check only compares (a test runs it). Pictures: art/UI/UI_Teaching.sheet, art/UI/UI_Friends.sheet
and the yes button of UI_Game."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "Resources")
T = "Resource/UI/Teaching/"
F = "Resource/UI/Friends/"
GOLD = (243, 210, 122, 255)
LIGHT = (236, 228, 205, 255)
INK = (59, 42, 28, 255)
DIM = [10, 6, 18, 150]

# Figures: tutorial name -> role figure it is made from. 1 to 5 walk in the demonstration,
# 7 is the guide (a banshee that floats beside the messages).
FIGURES = {1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 7: 8}

# Steps whose button presses a button of another panel: where that button is on screen.
BUTTON_STEPS = {
    9: (530, 262),    # the summon button of the menu
    10: (200, 478),   # the summon dialog's yes
    11: (110, 262),   # the role button of the menu
    17: (60, 1010),   # the tools button
    18: (60, 910),    # the achievements button in the open tools menu
    21: (574, 1054),  # the achievements panel's close button
    22: (320, 470),   # Play
}
# Hints of the tutorial timeline: animation name -> where its finger points.
HINTS = {
    "Teaching_MS9": (530, 262),
    "Teaching_MS10": (200, 478),
    "Teaching_MS11": (320, 250),   # the summon result's OK, which the player presses
    "Teaching_MS13": (230, 846),   # the role list
    "Teaching_MS14": (320, 166),   # the role panel's OK
    "Teaching_MS17": (60, 1010),
    "Teaching_MS18": (60, 910),
    "Teaching_MS21": (574, 1054),
    "Teaching_MS22": (320, 470),
}
BUBBLE = (370, 660)
BUBBLE_OPERATING = (370, 900)
GAME_SCREEN = (120, 430)
DEMO_X = [210, 170, 130, 90, 50]
# Feet on the upper slab of the small shaft (its top is 95 points above the picture's bottom).
DEMO_Y = 133


def finger(x, y, lift=0):
    """Where a finger pointing at (x, y) stands, and its rotation: above the target, or to its
    left or right (pointing sideways) when the target is near the top of the screen."""
    if y < 900:
        return (x, y + 110 - lift), 0
    if x < 320:
        return (x + 110 - lift, y), 90
    return (x - 110 + lift, y), -90


def text(name, s, pos, fs=24, color=LIGHT, anchor=None, outline=True, **kw):
    d = {"kind": "text", "name": name, "text": s, "fontSize": fs, "textColor": list(color),
         "position": list(pos)}
    if outline:
        d["outline"] = {"size": 2, "color": [24, 18, 38, 255]}
    if anchor:
        d["anchor"] = list(anchor)
    d.update(kw)
    return d


def sprite(name, pic, pos, **kw):
    d = {"kind": "sprite", "name": name, "picture": pic, "position": list(pos)}
    d.update(kw)
    return d


def button(name, pic, pos, pressed=None, disabled=None):
    d = {"kind": "button", "name": name, "normal": pic, "position": list(pos)}
    if pressed:
        d["pressed"] = pressed
    if disabled:
        d["disabled"] = disabled
    return d


def screen_panel(name, children, visible=True, color=None, anchor=(0, 0)):
    d = {"kind": "panel", "name": name, "anchor": list(anchor), "position": [0, 0],
         "size": [640, 1136], "touchEnabled": True, "visible": visible, "children": children}
    if color:
        d["backgroundColor"] = color
    return d


def step_node(k):
    bubble = BUBBLE_OPERATING if k == 6 else BUBBLE
    node = "Teaching_Operating6" if k == 6 else f"Teaching_MS{k}"
    children = [
        sprite(f"{node}_Bubble", T + "bubble.png", bubble),
        text(f"Teaching_MS{k}_MS", "", (bubble[0], bubble[1] + 18), 24, INK, outline=False,
             size=[410, 130]),
    ]
    if k in BUTTON_STEPS:
        x, y = BUTTON_STEPS[k]
        children.append(button(f"Teaching_MS{k}_Button", T + "ring.png", (x, y)))
        pos, rotation = finger(x, y)
        children.append(sprite(f"Teaching_MS{k}_Finger", T + "arrow.png", pos, rotation=rotation))
    else:
        next_name = "Teaching_Operating_Next" if k == 6 else f"Teaching_MS{k}_Next"
        children.append(button(next_name, T + "next-00.png", (bubble[0] + 150, bubble[1] - 72),
                               pressed=T + "next-01.png"))
    # A step is modal: only its own button goes on.
    return screen_panel(node, children, visible=False, color=[0, 0, 0, 40 if k in BUTTON_STEPS else 70])


def name_dialog():
    return screen_panel("Teaching_EnterName", [
        sprite("Teaching_EnterName_Board", F + "board.png", (320, 600)),
        text("Teaching_EnterName_Title", "Who leads this crypt?", (320, 800), 34, GOLD),
        text("Teaching_EnterName_Note", "Pick a name for the rankings (up to 16 letters).",
             (320, 750), 20),
        sprite("Teaching_EnterName_Box", T + "field.png", (320, 670)),
        {"kind": "textField", "name": "Teaching_EnterName_Name", "text": "",
         "placeholder": "Type a name", "fontSize": 28, "textColor": list(INK),
         "placeholderColor": [140, 110, 80, 255], "position": [320, 670], "size": [350, 50]},
        {"kind": "checkBox", "name": "CheckBox_1", "background": F + "check-box.png",
         "cross": F + "check-tick.png", "position": [120, 580], "selected": False},
        text("Teaching_EnterName_Consent", "My name may be shown\nto other players",
             (150, 580), 22, anchor=(0, 0.5)),
        button("Teaching_EnterName_OK", "Resource/UI/Yes-00.png", (320, 470),
               pressed="Resource/UI/Yes-01.png", disabled="Resource/UI/Yes-02.png"),
    ], color=DIM)


def game_screen():
    roles = [{"name": f"GameScreen_Role_{n}", "position": [DEMO_X[n - 1], DEMO_Y], "scale": 0.9}
             for n in range(1, 6)]
    return {"name": "Teaching_GameScreen", "position": list(GAME_SCREEN), "visible": False,
            "children": [sprite("GameScreen_Back", T + "screen.png", (200, 150)), *roles]}


def timeline():
    """One animation per hint, each showing only its own finger, bobbing; the steering
    demonstration walks the file of five roles right and back with Run_n and Stand_n events."""
    anims, tracks, events = [], [], []
    frame = 0
    ranges = {}
    for name in ["Teaching_Idle", *HINTS]:
        ranges[name] = (frame, frame + 40)
        anims.append({"name": name, "start": frame, "end": frame + 40})
        frame += 50
    op_start, op_end = frame, frame + 360
    anims.append({"name": "Teaching_Operating", "start": op_start, "end": op_end})
    duration = op_end
    for name, (x, y) in HINTS.items():
        s, e = ranges[name]
        keys = [{"frame": 0, "value": False, "tween": False}]
        keys.append({"frame": s, "value": True, "tween": False})
        keys.append({"frame": e + 1, "value": False, "tween": False})
        tracks.append({"node": f"Hint_{name}", "property": "visible", "keys": keys})
        tracks.append({"node": f"Hint_{name}", "property": "position", "keys": [
            {"frame": s, "value": list(finger(x, y, 10)[0])}, {"frame": s + 20, "value": list(finger(x, y, 30)[0])},
            {"frame": e, "value": list(finger(x, y, 10)[0])}]})
    tracks.append({"node": "Teaching_GameScreen", "property": "visible", "keys": [
        {"frame": 0, "value": False, "tween": False},
        {"frame": op_start, "value": True, "tween": False}]})
    # The file walks right for 120 frames, stands, walks back, stands: each follower a few
    # frames after the one before it, as in the game.
    for n in range(1, 6):
        lag = (n - 1) * 8
        x0 = DEMO_X[n - 1]
        path = f"GameScreen_Role_{n}"
        t_run1 = op_start + 10 + lag
        t_stop1 = t_run1 + 110
        t_run2 = op_start + 190 + lag
        t_stop2 = t_run2 + 110
        tracks.append({"node": path, "property": "position", "keys": [
            {"frame": op_start, "value": [x0, DEMO_Y]}, {"frame": t_run1, "value": [x0, DEMO_Y]},
            {"frame": t_stop1, "value": [x0 + 80, DEMO_Y]}, {"frame": t_run2, "value": [x0 + 80, DEMO_Y]},
            {"frame": t_stop2, "value": [x0, DEMO_Y]}]})
        tracks.append({"node": path, "property": "scale", "keys": [
            {"frame": op_start, "value": [-0.9, 0.9], "tween": False},
            {"frame": t_run2, "value": [0.9, 0.9], "tween": False}]})
        events += [{"frame": t_run1, "name": f"Run_{n}"}, {"frame": t_stop1, "name": f"Stand_{n}"},
                   {"frame": t_run2, "name": f"Run_{n}"}, {"frame": t_stop2, "name": f"Stand_{n}"}]
    events.sort(key=lambda e: (e["frame"], e["name"]))
    return {"fps": 60, "duration": duration, "animations": anims, "events": events, "tracks": tracks}


def teaching():
    hints = [sprite(f"Hint_{name}", T + "arrow.png", finger(x, y, 10)[0], rotation=finger(x, y)[1],
                    visible=False, z=10)
             for name, (x, y) in HINTS.items()]
    children = [
        game_screen(),
        *hints,
        *[step_node(k) for k in range(1, 27)],
        {"name": "Teaching_Role", "position": [0, 470], "z": 20},
        name_dialog(),
    ]
    layout = {
        "format": "cryptrail-layout 1",
        "comment": "The tutorial: the name dialog, 26 message steps beside the guide (the guide is added to Teaching_Role), the steering demonstration and the fingers that point at what to press. Written by tools/content/make_tutorial_layouts.py.",
        "sheets": [["UI_Teaching.plist", "UI_Teaching.png"], ["UI_Friends.plist", "UI_Friends.png"],
                   ["UI_Game.plist", "UI_Game.png"]],
        "root": {"name": "Teaching_TW", "children": [
            {"name": "UI_Teaching_TW", "position": [0, -1136], "children": children}]},
        "timeline": timeline(),
    }
    write("UI/Teaching_TW.csb", layout)


def fb_prompt():
    layout = {
        "format": "cryptrail-layout 1",
        "comment": "The tutorial's first question: link a Facebook account or not. Written by tools/content/make_tutorial_layouts.py.",
        "sheets": [["UI_Friends.plist", "UI_Friends.png"]],
        "root": {"name": "LogInFBMessage", "children": [
            screen_panel("UI_LogInFBMessage", [
                sprite("LogInFBMessage_Board", F + "message.png", (320, 568)),
                text("LogInFBMessage_Title", "Facebook", (320, 710), 32, GOLD),
                text("LogInFBMessage_MS", "", (320, 605), 24, size=[440, 150]),
                button("LogInFBMessage_Y", F + "connect-00.png", (210, 465), pressed=F + "connect-01.png"),
                button("LogInFBMessage_N", F + "no-00.png", (440, 465), pressed=F + "no-01.png"),
            ], color=DIM, anchor=(0, 1))]},
    }
    write("UI/LogInFBMessage.csb", layout)


def account():
    layout = {
        "format": "cryptrail-layout 1",
        "comment": "The tutorial's closing dialog with the offer to share on Facebook. Written by tools/content/make_tutorial_layouts.py.",
        "sheets": [["UI_Friends.plist", "UI_Friends.png"], ["UI_Game.plist", "UI_Game.png"]],
        "root": {"name": "Account", "children": [
            screen_panel("UI_Account", [
                sprite("Account_Board", F + "message.png", (320, 568)),
                text("Account_Title", "Your crypt is ready", (320, 715), 32, GOLD),
                text("Account_MS", "", (320, 625), 24, size=[440, 100]),
                {"kind": "checkBox", "name": "Account_Check", "background": F + "check-box.png",
                 "cross": F + "check-tick.png", "position": [150, 545], "selected": True},
                text("Account_Share", "", (185, 545), 26, GOLD, anchor=(0, 0.5)),
                button("Account_Y", "Resource/UI/Yes-00.png", (320, 460), pressed="Resource/UI/Yes-01.png"),
                button("Account_Close", F + "close-00.png", (548, 726)),
            ], color=DIM, anchor=(0, 1))]},
    }
    write("UI/Account.csb", layout)


def figures():
    for number, role in FIGURES.items():
        with open(os.path.join(RES, "Role", f"Role_{role:02d}.csb")) as f:
            figure = json.load(f)
        figure["comment"] = (f"Tutorial figure {number}: the role figure Role/Role_{role:02d}.csb "
                             "copied by tools/content/make_tutorial_layouts.py; edit the role's rig.")
        figure["root"]["name"] = f"drusk_{number:02d}"
        write(f"Anim/Role/Drusk/drusk_{number:02d}.csb", figure)


CHECK = "--check" in sys.argv
DIFFERENT = []


def write(relative, layout):
    path = os.path.join(RES, relative)
    text = json.dumps(layout, indent=1) + "\n"
    if CHECK:
        # --check: compare with the committed file instead of writing it.
        try:
            with open(path) as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            DIFFERENT.append(relative)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    teaching()
    fb_prompt()
    account()
    figures()
    if DIFFERENT:
        print("make_tutorial_layouts: not what the script writes (run it and commit): " +
              ", ".join(DIFFERENT))
        sys.exit(1)
