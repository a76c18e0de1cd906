#!/usr/bin/env python3
"""Writes the touch-only golden session (tests/golden/touch-session.replay) from the readable
list of steps below: a new player's first start on seed 99, played by touches, typed text and
the window going away and back, nothing else (no bot).

  tools/golden/make_touch_session.py --list              the steps with their frames and places
  tools/golden/make_touch_session.py --plain FILE        the plain recording (inputs only)
  tools/golden/make_touch_session.py --record [BUILD]    plays it with the game and writes
                                                         tests/golden/touch-session.replay and
                                                         its .expected list
  tools/golden/make_touch_session.py --shots DIR [BUILD] a screenshot just before every tap
                                                         (the tap marked with a red cross) and
                                                         DIR/sheet.png with them all
  tools/golden/make_touch_session.py --check             fails when the golden file's inputs
                                                         are not the steps' (CTest runs it)

When a screen changes, move the frames of the steps after it (look at --shots's pictures),
then --record. When play changes, a run's steering can be searched again with
tools/golden/steer_search.py and pasted in. Places are read from the layouts by widget name; a place written as numbers
names the widget or the screen half beside it."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import replay_plain  # noqa: E402
from replay_plain import (BACKGROUND, BACKSPACE, FOREGROUND, TEXT, TOUCH_DOWN, TOUCH_MOVE,  # noqa: E402
                          TOUCH_UP)

SEED = 99
FRAMES = 5940
GOLDEN = os.path.join(ROOT, "tests", "golden", "touch-session.replay")

# Finger ids: taps use one finger, steering another, as a player's two thumbs would.
TAP_FINGER = 0
STEER_FINGER = 1
# Holding a half of the screen steers; these are the points the desktop's arrow keys hold.
LEFT_HALF = (110.0, 560.0)
RIGHT_HALF = (530.0, 560.0)
TAP_FRAMES = 2  # a tap is down, then up two frames later
SHOT_EVERY = 5  # --check's pictures are of every fifth frame

# The session, in frame order. Each step is (frame, kind, ...):
#   (F, "tap", LAYOUT, WIDGET)   tap the widget's place in its layout
#   (F, "tap", LAYOUT, WIDGET, ANIMATION)   ... once the layout's animation has moved it
#   (F, "tap", (X, Y), WHAT)     tap a design point (y upward); WHAT names what is there
#   (F, "hold", SIDE, FRAMES)    hold the left or right half of the screen for FRAMES frames
#   (F, "text", TEXT)            type text into the focused field
#   (F, "away")                  the window goes away and comes back; both in frame F, since
#                                the game's frames stand still while it is away
#   (F, "backspace")             delete the character before the field's cursor
#   (F, "look", WHAT)            no input: --shots keeps a picture of this frame
STEPS = [
    # The logo passes by itself; the title's Start button shows once its opening has played.
    (300, "tap", "HeadPage_2.csb", "Home_ButtonStart"),
    # The tutorial: no Facebook link; a name typed with one slip mended by Backspace.
    (340, "tap", "LogInFBMessage.csb", "LogInFBMessage_N"),
    (370, "tap", "Teaching_TW.csb", "Teaching_EnterName_Name"),
    (380, "text", "Maraa"),
    (390, "backspace"),
    (410, "tap", "Teaching_TW.csb", "CheckBox_1"),
    (440, "tap", "Teaching_TW.csb", "Teaching_EnterName_OK"),
    (480, "tap", "Teaching_TW.csb", "Teaching_MS1_Next"),
    (510, "tap", "Teaching_TW.csb", "Teaching_MS2_Next"),
    (540, "tap", "Teaching_TW.csb", "Teaching_MS3_Next"),
    (570, "tap", "Teaching_TW.csb", "Teaching_MS4_Next"),
    (600, "tap", "Teaching_TW.csb", "Teaching_MS5_Next"),
    # Step 6 shows how to steer: a file of roles walks right and back.
    (720, "tap", "Teaching_TW.csb", "Teaching_Operating_Next"),
    (750, "tap", "Teaching_TW.csb", "Teaching_MS7_Next"),
    (780, "tap", "Teaching_TW.csb", "Teaching_MS8_Next"),
    # The first summon: the ring over Summon, then over the free summon's Yes.
    (810, "tap", "Teaching_TW.csb", "Teaching_MS9_Button"),
    (840, "tap", "Teaching_TW.csb", "Teaching_MS10_Button"),
    # The summon plays; its result is acknowledged by the player, not by the tutorial.
    (960, "tap", "Summon_TW.csb", "Summon_OK"),
    (1100, "tap", "Teaching_TW.csb", "Teaching_MS11_Button"),
    (1140, "tap", "Teaching_TW.csb", "Teaching_MS12_Next"),
    (1170, "tap", "Teaching_TW.csb", "Teaching_MS13_Next"),
    (1200, "tap", "Teaching_TW.csb", "Teaching_MS14_Next"),
    (1230, "tap", "Teaching_TW.csb", "Teaching_MS15_Next"),
    (1260, "tap", "Teaching_TW.csb", "Teaching_MS16_Next"),
    (1290, "tap", "Teaching_TW.csb", "Teaching_MS17_Button"),
    (1330, "tap", "Teaching_TW.csb", "Teaching_MS18_Button"),
    (1370, "tap", "Teaching_TW.csb", "Teaching_MS19_Next"),
    (1400, "tap", "Teaching_TW.csb", "Teaching_MS20_Next"),
    (1430, "tap", "Teaching_TW.csb", "Teaching_MS21_Button"),
    (1470, "tap", "Teaching_TW.csb", "Teaching_MS22_Button"),
    # The first run, steered by holding the left and right halves (written by
    # tools/golden/steer_search.py --start 1480 --run 1 --length 2100 --seed 2).
    (1480, "hold", "left", 7),
    (1499, "hold", "left", 38),
    (1537, "hold", "right", 4),
    (1550, "hold", "left", 13),
    (1563, "hold", "right", 4),
    (1567, "hold", "left", 6),
    (1588, "hold", "left", 12),
    (1600, "hold", "right", 7),
    (1607, "hold", "left", 10),
    (1617, "hold", "right", 65),
    (1718, "hold", "left", 10),
    (1728, "hold", "right", 49),
    (1812, "hold", "left", 6),
    (1824, "hold", "right", 17),
    (1841, "hold", "left", 38),
    (1879, "hold", "right", 35),
    (1914, "hold", "left", 42),
    (1956, "hold", "right", 37),
    (1998, "hold", "left", 7),
    (2009, "hold", "right", 10),
    (2019, "hold", "left", 44),
    (2063, "hold", "right", 37),
    (2100, "hold", "left", 47),
    (2235, "hold", "left", 35),
    (2270, "hold", "right", 37),
    (2307, "hold", "left", 6),
    (2313, "hold", "right", 6),
    (2319, "hold", "left", 12),
    (2331, "hold", "right", 80),
    (2411, "hold", "left", 40),
    (2500, "look", "the first run under way"),
    (2543, "hold", "left", 46),
    (2589, "hold", "right", 46),
    (2682, "hold", "left", 44),
    (2802, "hold", "right", 6),
    (2858, "hold", "right", 33),
    (2897, "hold", "left", 12),
    (2928, "hold", "left", 54),
    (2982, "hold", "right", 44),
    (3026, "hold", "left", 7),
    (3065, "hold", "left", 9),
    (3111, "hold", "left", 6),
    (3220, "hold", "right", 12),
    (3248, "hold", "left", 6),
    (3254, "hold", "right", 21),
    (3275, "hold", "left", 11),
    (3286, "hold", "right", 13),
    (3310, "hold", "left", 12),
    (3322, "hold", "right", 6),
    (3328, "hold", "left", 15),
    (3366, "hold", "right", 42),
    (3430, "hold", "right", 6),
    (3453, "hold", "left", 38),
    (3491, "hold", "right", 26),
    (3533, "hold", "left", 22),
    (3555, "hold", "right", 5),
    (3560, "hold", "left", 6),
    (3566, "hold", "right", 4),
    (3574, "hold", "left", 6),
    # The results; over them the tutorial's last steps, then the account dialog.
    (3780, "tap", "Teaching_TW.csb", "Teaching_MS23_Next"),
    (3810, "tap", "Teaching_TW.csb", "Teaching_MS24_Next"),
    (3840, "tap", "Teaching_TW.csb", "Teaching_MS25_Next"),
    (3870, "tap", "Teaching_TW.csb", "Teaching_MS26_Next"),
    (3900, "look", "the account dialog"),
    (3910, "tap", "Account.csb", "Account_Y"),
    # The share is the first share achievement's: its role is revealed.
    (3950, "tap", "GetRole_TW.csb", "GetRole_OK"),
    (3990, "tap", "GameOver_TW.csb", "GameOver_Home", "Open"),
    # Back at the menu the daily gift is offered: share, and take the diamond.
    (4050, "tap", "LogInGet.csb", "LogInGet_Y"),
    # The window goes away and comes back at the menu; then the second run, from Play.
    (4090, "away"),
    (4120, "tap", "Play.csb", "Play_B"),
    # The second run, steered the same way (tools/golden/steer_search.py --start 4130 --run 2
    # --length 1200 --seed 3).
    (4130, "hold", "right", 18),
    (4148, "hold", "left", 4),
    (4152, "hold", "right", 11),
    (4169, "hold", "left", 17),
    (4200, "hold", "right", 13),
    (4240, "hold", "right", 9),
    (4270, "hold", "right", 29),
    (4305, "hold", "left", 5),
    (4322, "hold", "right", 10),
    (4332, "hold", "left", 6),
    (4346, "hold", "right", 6),
    (4365, "hold", "left", 45),
    (4460, "hold", "left", 30),
    (4490, "hold", "right", 10),
    (4524, "hold", "right", 24),
    (4600, "hold", "left", 19),
    (4685, "hold", "left", 13),
    (4698, "hold", "right", 30),
    (4700, "look", "the second run under way"),
    (4728, "hold", "left", 10),
    (4780, "hold", "right", 43),
    (4861, "hold", "right", 17),
    (4878, "hold", "left", 88),
    (4972, "hold", "left", 6),
    (4978, "hold", "right", 5),
    (4990, "hold", "right", 7),
    (5002, "hold", "left", 4),
    (5006, "hold", "right", 7),
    (5023, "hold", "left", 6),
    (5029, "hold", "right", 84),
    (5171, "hold", "right", 6),
    (5177, "hold", "left", 10),
    (5187, "hold", "right", 26),
    (5243, "hold", "left", 21),
    (5276, "hold", "left", 14),
    (5290, "hold", "right", 40),
    # The second run's results offer a video for a bonus: later. The session ends on them.
    (5870, "tap", "AdvertisingMS.csb", "AdvertisingMS_N"),
    (5930, "look", "the second run's results"),
]


def resolve(step, layouts):
    """The step's place in design points, or None for steps without one."""
    frame, kind = step[0], step[1]
    if kind == "tap":
        if isinstance(step[2], tuple):
            return step[2]
        return layouts.place(step[2], step[3], *step[4:5])
    if kind == "hold":
        return LEFT_HALF if step[2] == "left" else RIGHT_HALF
    return None


def label(step):
    kind = step[1]
    if kind == "tap":
        return "tap %s" % (step[3] if isinstance(step[2], tuple) else step[3])
    if kind == "hold":
        return "hold the %s half for %d frames" % (step[2], step[3])
    if kind == "text":
        return "type %r" % step[2]
    if kind == "look":
        return "look: " + step[2]
    if kind == "away":
        return "the window goes away and comes back"
    return kind


def events_of(steps, layouts):
    """The recording's inputs, in frame order."""
    events = []
    last = -1
    for step in steps:
        frame, kind = step[0], step[1]
        if frame < last:
            raise ValueError("step %r comes before the step above it" % (step,))
        last = frame
        place = resolve(step, layouts)
        if kind == "tap":
            x, y = place
            events.append((frame, TOUCH_DOWN, TAP_FINGER, x, y, None))
            events.append((frame + TAP_FRAMES, TOUCH_UP, TAP_FINGER, x, y, None))
        elif kind == "hold":
            x, y = place
            events.append((frame, TOUCH_DOWN, STEER_FINGER, x, y, None))
            events.append((frame + step[3], TOUCH_UP, STEER_FINGER, x, y, None))
        elif kind == "text":
            events.append((frame, TEXT, 0, 0.0, 0.0, step[2]))
        elif kind == "away":
            events.append((frame, BACKGROUND, 0, 0.0, 0.0, None))
            events.append((frame, FOREGROUND, 0, 0.0, 0.0, None))
        elif kind == "backspace":
            events.append((frame, BACKSPACE, 0, 0.0, 0.0, None))
        elif kind == "look":
            pass
        else:
            raise ValueError("unknown step kind %r" % kind)
    return events


def program_of(build):
    return os.path.join(build, "platform", "desktop", "cryptrail")


def headless_env():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    return env


def write_plain(path, frames):
    layouts = replay_plain.Layouts(os.path.join(ROOT, "Resources"))
    events = [e for e in events_of(STEPS, layouts) if e[0] <= frames]
    replay_plain.write_plain(path, SEED, events, frames)
    return layouts


def record(build, golden):
    with tempfile.TemporaryDirectory() as scratch:
        plain = os.path.join(scratch, "plain.replay")
        write_plain(plain, FRAMES)
        fresh = golden + ".new"
        out = subprocess.run([program_of(build), "--headless", "--no-render", "--replay", plain,
                              "--record", fresh], env=headless_env(), capture_output=True,
                             text=True)
        if out.returncode != 0:
            sys.stderr.write(out.stderr)
            raise SystemExit("make_touch_session: the game could not play the session")
        os.replace(fresh, golden)
    results = [line[len("recorded "):] for line in out.stdout.splitlines()
               if line.startswith("recorded ")]
    with open(golden[:-len(".replay")] + ".expected", "w") as expected:
        expected.write("".join(r + "\n" for r in results))
    for line in out.stdout.splitlines():
        if line.startswith("run "):
            print(line)
    print("make_touch_session: %s: %d results" % (os.path.relpath(golden, ROOT), len(results)))


def check_golden(golden):
    """Whether the golden file holds exactly the steps' inputs, seed, options and a fresh
    start; prints the first difference."""
    layouts = replay_plain.Layouts(os.path.join(ROOT, "Resources"))
    want = events_of(STEPS, layouts)
    try:
        have = replay_plain.read_replay(golden)
    except (OSError, ValueError) as error:
        print("make_touch_session: %s" % error)
        return False
    problems = []
    if have["seed"] != SEED:
        problems.append("seed %d, the steps' is %d" % (have["seed"], SEED))
    if dict(have["options"]).get("autoplay") != "0":
        problems.append("it is played by the bot")
    if have["saves"]:
        problems.append("it starts from saves, not a fresh start")
    if have["frames"] != FRAMES:
        problems.append("%d frames, the steps' session has %d" % (have["frames"], FRAMES))
    for i, (a, b) in enumerate(zip(have["events"], want)):
        if a[:3] != b[:3] or abs(a[3] - b[3]) > 1e-3 or abs(a[4] - b[4]) > 1e-3 or a[5] != b[5]:
            problems.append("input %d is %s, the steps give %s"
                            % (i, replay_plain.describe_event(a), replay_plain.describe_event(b)))
            break
    if len(have["events"]) != len(want):
        problems.append("%d inputs, the steps give %d" % (len(have["events"]), len(want)))
    for problem in problems:
        print("make_touch_session: %s: %s" % (os.path.relpath(golden, ROOT), problem))
    if problems:
        print("make_touch_session: record it from the steps: tools/golden/make_touch_session.py "
              "--record")
    return not problems


def shots(build, folder, until):
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.endswith(".png"):
            os.remove(os.path.join(folder, old))
    layouts = replay_plain.Layouts(os.path.join(ROOT, "Resources"))
    shots = [(s[0], resolve(s, layouts), label(s)) for s in STEPS
             if s[1] in ("tap", "text", "backspace", "away", "look") and s[0] <= until]
    with tempfile.TemporaryDirectory() as scratch:
        plain = os.path.join(scratch, "plain.replay")
        write_plain(plain, until)
        pictures = os.path.join(scratch, "shot%d.png")
        # Every frame is drawn anyway; a small picture of every SHOT_EVERY-th is written, and
        # the last one before each step is kept.
        out = subprocess.run([program_of(build), "--headless", "--size", "320x568", "--replay",
                              plain, "--record", os.path.join(scratch, "played.replay"),
                              "--screenshot", pictures, "--every", str(SHOT_EVERY)],
                             env=headless_env(), capture_output=True, text=True)
        if out.returncode != 0:
            sys.stderr.write(out.stderr)
            raise SystemExit("make_touch_session: the game could not play the session")
        sheet = []
        for frame, place, what in shots:
            # The last picture before the frame the tap is handed over before.
            source = pictures % max(frame - frame % SHOT_EVERY, SHOT_EVERY)
            target = os.path.join(folder, "%05d.png" % frame)
            shutil.copyfile(source, target)
            sheet.append(target + ("@%g,%g" % place if place else ""))
            print("%6d %-40s %s" % (frame, what, target))
        for line in out.stdout.splitlines():
            if line.startswith(("run ", "cryptrail: scene")):
                print(line)
    subprocess.run([sys.executable, os.path.join(HERE, "contact_sheet.py"), "--shrink", "2",
                    "--columns", "8", os.path.join(folder, "sheet.png")] + sheet, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--plain")
    parser.add_argument("--record", nargs="?", const=os.path.join(ROOT, "build"), metavar="BUILD")
    parser.add_argument("--shots", nargs="+", metavar=("DIR", "BUILD"))
    parser.add_argument("--until", type=int, default=FRAMES, help="--shots stops at this frame")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    layouts = replay_plain.Layouts(os.path.join(ROOT, "Resources"))
    if args.list:
        for step in STEPS:
            place = resolve(step, layouts)
            print("%6d  %-40s %s" % (step[0], label(step),
                                     "(%g, %g)" % place if place else ""))
    if args.plain:
        write_plain(args.plain, FRAMES)
    if args.record:
        record(args.record, GOLDEN)
    if args.shots:
        build = args.shots[1] if len(args.shots) > 1 else os.path.join(ROOT, "build")
        shots(build, args.shots[0], args.until)
    if args.check and not check_golden(GOLDEN):
        sys.exit(1)


if __name__ == "__main__":
    main()
