#!/usr/bin/env python3
"""Writes the touch-only golden session (tests/golden/touch-session.replay) from the readable
list of steps below: a new player's first start on seed 99, played by touches, typed text and
the window going away and back, nothing else (no bot).

  tools/golden/make_touch_session.py --list [BUILD]      the steps with their frames and places
  tools/golden/make_touch_session.py --plain FILE [BUILD]  the plain recording (inputs only)
  tools/golden/make_touch_session.py --record [BUILD]    plays it with the game and writes
                                                         tests/golden/touch-session.replay and
                                                         its .expected list
  tools/golden/make_touch_session.py --shots DIR [BUILD] a screenshot just before every tap
                                                         (the tap marked with a red cross) and
                                                         DIR/sheet.png with them all
  tools/golden/make_touch_session.py --check             fails when the golden file's inputs
                                                         are not the steps' (CTest runs it)

BUILD is the build tree whose cryptrail plays (default: build). Steps after a run's results
are counted from the frame of those results (R1 + 54: 54 frames after the first run's), which
the game is played to find; so when play changes, --record keeps every tap on its screen.
When a screen changes, move the frames of the steps after it (look at --shots's pictures),
then --record. A run's steering can be searched again with tools/golden/steer_search.py and
pasted in. Places are read from the layouts by widget name."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import replay_plain  # noqa: E402
from replay_plain import (BACKGROUND, BACKSPACE, FOREGROUND, TEXT, TOUCH_DOWN,  # noqa: E402
                          TOUCH_UP)

SEED = 99
GOLDEN = os.path.join(ROOT, "tests", "golden", "touch-session.replay")
DEFAULT_BUILD = os.path.join(ROOT, "build")

# Finger ids: taps use one finger, steering another, as a player's two thumbs would.
TAP_FINGER = 0
STEER_FINGER = 1
# Holding a half of the screen steers; a point well inside each half, clear of the run face's
# buttons (the bot holds the same ones).
LEFT_HALF = (110.0, 560.0)
RIGHT_HALF = (530.0, 560.0)
TAP_FRAMES = 2  # a tap is down, then up two frames later
SHOT_EVERY = 5  # --shots's pictures are of every fifth frame


class AfterRun:
    """A frame counted from the results of run `run` (the frame its run line is noted)."""

    def __init__(self, run, offset=0):
        self.run, self.offset = run, offset

    def __add__(self, offset):
        return AfterRun(self.run, self.offset + offset)

    def __repr__(self):
        return "R%d + %d" % (self.run, self.offset)


R1 = AfterRun(1)
R2 = AfterRun(2)

# The session, in frame order. Each step is (frame, kind, ...):
#   (F, "tap", LAYOUT, WIDGET)   tap the widget's place in its layout
#   (F, "tap", LAYOUT, WIDGET, ANIMATION)   ... once the layout's animation has moved it
#   (F, "tap", (X, Y), WHAT)     tap a design point (y upward); WHAT names what is there
#   (F, "hold", SIDE, FRAMES)    hold the left or right half of the screen for FRAMES frames
#   (F, "text", TEXT)            type text into the focused field
#   (F, "backspace")             delete the character before the field's cursor
#   (F, "away")                  the window goes away and comes back; both in frame F, since
#                                the game's frames stand still while it is away
#   (F, "look", WHAT)            no input: --shots keeps a picture of this frame
# F is a frame number, or R1 + N / R2 + N: N frames after the first / second run's results.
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
    (R1 + 54, "tap", "Teaching_TW.csb", "Teaching_MS23_Next"),
    (R1 + 84, "tap", "Teaching_TW.csb", "Teaching_MS24_Next"),
    (R1 + 114, "tap", "Teaching_TW.csb", "Teaching_MS25_Next"),
    (R1 + 144, "tap", "Teaching_TW.csb", "Teaching_MS26_Next"),
    (R1 + 174, "look", "the account dialog"),
    (R1 + 184, "tap", "Account.csb", "Account_Y"),
    # The share is the first share achievement's: its role is revealed.
    (R1 + 224, "tap", "GetRole_TW.csb", "GetRole_OK"),
    (R1 + 264, "tap", "GameOver_TW.csb", "GameOver_Home", "Open"),
    # Back at the menu the daily gift is offered: share, and take the diamond.
    (R1 + 324, "tap", "LogInGet.csb", "LogInGet_Y"),
    # The window goes away and comes back at the menu; then the second run, from Play.
    (R1 + 364, "away"),
    (R1 + 394, "tap", "Play.csb", "Play_B"),
    # The second run, steered the same way (tools/golden/steer_search.py --after-run 1
    # --start 404 --run 2 --length 1500 --seed 4).
    (R1 + 404, "hold", "right", 4),
    (R1 + 434, "hold", "right", 10),
    (R1 + 444, "hold", "left", 40),
    (R1 + 484, "hold", "right", 18),
    (R1 + 502, "hold", "left", 18),
    (R1 + 526, "hold", "left", 28),
    (R1 + 572, "hold", "left", 4),
    (R1 + 598, "hold", "left", 7),
    (R1 + 605, "hold", "right", 29),
    (R1 + 640, "hold", "left", 6),
    (R1 + 646, "hold", "right", 12),
    (R1 + 670, "hold", "right", 4),
    (R1 + 674, "hold", "left", 32),
    (R1 + 706, "hold", "right", 6),
    (R1 + 728, "hold", "left", 21),
    (R1 + 753, "hold", "left", 6),
    (R1 + 759, "hold", "right", 16),
    (R1 + 803, "hold", "right", 14),
    (R1 + 817, "hold", "left", 8),
    (R1 + 825, "hold", "right", 13),
    (R1 + 874, "hold", "left", 6),
    (R1 + 880, "hold", "right", 38),
    (R1 + 918, "hold", "left", 26),
    (R1 + 944, "hold", "right", 10),
    (R1 + 974, "look", "the second run under way"),
    (R1 + 995, "hold", "right", 16),
    (R1 + 1024, "hold", "left", 6),
    (R1 + 1030, "hold", "right", 6),
    (R1 + 1042, "hold", "right", 6),
    (R1 + 1048, "hold", "left", 50),
    (R1 + 1106, "hold", "left", 10),
    (R1 + 1129, "hold", "right", 5),
    (R1 + 1134, "hold", "left", 38),
    (R1 + 1179, "hold", "right", 57),
    (R1 + 1261, "hold", "right", 7),
    (R1 + 1274, "hold", "right", 30),
    (R1 + 1304, "hold", "left", 4),
    (R1 + 1321, "hold", "right", 8),
    (R1 + 1337, "hold", "right", 31),
    (R1 + 1368, "hold", "left", 29),
    (R1 + 1397, "hold", "right", 26),
    (R1 + 1435, "hold", "left", 64),
    (R1 + 1582, "hold", "right", 6),
    (R1 + 1679, "hold", "left", 6),
    (R1 + 1685, "hold", "right", 21),
    (R1 + 1706, "hold", "left", 43),
    (R1 + 1763, "hold", "right", 49),
    (R1 + 1841, "hold", "left", 6),
    (R1 + 1880, "hold", "left", 24),
    # The session ends on the second run's results. They may offer a video for a bonus, drawn
    # at random: no tap answers it, since where its Later button is the results have a button
    # of their own.
    (R2 + 50, "look", "the second run's results"),
]

# The session ends here.
END = R2 + 60


def runs_named(steps):
    """The runs whose results some frame is counted from."""
    return sorted({f.run for f in [s[0] for s in steps] + [END] if isinstance(f, AfterRun)})


def frame_of(frame, anchors):
    if isinstance(frame, AfterRun):
        return anchors[frame.run] + frame.offset
    return frame


def place_of(step, layouts):
    """The step's place in design points, or None for steps without one."""
    kind = step[1]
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


def events_of(steps, layouts, anchors):
    """The recording's inputs, in frame order; steps counted from runs not in `anchors` are
    left out. A run's steering (its holds, and looks at it) is counted from the start (the
    first run) or from the results of the run before; a part of it that would come after the
    run's own results, when play has changed and the run ended sooner, is left out."""
    events = []
    last = -1
    for step in steps:
        if isinstance(step[0], AfterRun) and step[0].run not in anchors:
            continue
        frame, kind = frame_of(step[0], anchors), step[1]
        steered = step[0].run + 1 if isinstance(step[0], AfterRun) else 1
        if kind in ("hold", "look") and frame >= anchors.get(steered, frame + 1):
            continue
        if frame < last:
            raise ValueError("step %r comes before the step above it" % (step,))
        last = frame
        place = place_of(step, layouts)
        if kind == "tap":
            x, y = place
            events.append((frame, TOUCH_DOWN, TAP_FINGER, x, y, None))
            events.append((frame + TAP_FRAMES, TOUCH_UP, TAP_FINGER, x, y, None))
        elif kind == "hold":
            x, y = place
            up = min(frame + step[3], anchors.get(steered, frame + step[3]))
            events.append((frame, TOUCH_DOWN, STEER_FINGER, x, y, None))
            events.append((up, TOUCH_UP, STEER_FINGER, x, y, None))
        elif kind == "text":
            events.append((frame, TEXT, 0, 0.0, 0.0, step[2]))
        elif kind == "backspace":
            events.append((frame, BACKSPACE, 0, 0.0, 0.0, None))
        elif kind == "away":
            events.append((frame, BACKGROUND, 0, 0.0, 0.0, None))
            events.append((frame, FOREGROUND, 0, 0.0, 0.0, None))
        elif kind != "look":
            raise ValueError("unknown step kind %r" % kind)
    return events


def layouts():
    return replay_plain.Layouts(os.path.join(ROOT, "Resources"))


def program_of(build):
    return os.path.join(build, "platform", "desktop", "cryptrail")


def headless_env():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    return env


RESULT_LINE = re.compile(r"^recorded result \d+ at frame (\d+): run (\d+): ")


def play(program, steps, anchors, runs, frames, extra=(), folder=None):
    """Plays the steps' inputs from a fresh start: until run `runs` has ended (runs > 0) or
    for `frames` frames. Returns the frames of the run results by run, and the output."""
    with tempfile.TemporaryDirectory() as scratch:
        plain = os.path.join(folder or scratch, "plain.replay")
        events = events_of(steps, layouts(), anchors)
        if runs > 0:
            frames = max([e[0] for e in events] + [0]) + 1
        events = [e for e in events if e[0] <= frames]
        replay_plain.write_plain(plain, SEED, events, frames,
                                 options=(("offline", "0"), ("autoplay", "0"), ("runs", str(runs))))
        played = os.path.join(folder or scratch, "played.replay")
        out = subprocess.run([program, "--headless"] + list(extra) +
                             ["--replay", plain, "--record", played], env=headless_env(),
                             capture_output=True, text=True)
        if out.returncode != 0:
            sys.stderr.write(out.stderr)
            raise SystemExit("make_touch_session: the game could not play the session")
    results = {}
    for line in out.stdout.splitlines():
        match = RESULT_LINE.match(line)
        if match:
            results[int(match.group(2))] = int(match.group(1))
    return results, out.stdout


def find_anchors(program, steps=None, upto=None):
    """The frames of the runs' results the steps count from, found by playing the session up
    to each of them in turn (the steps after a run's results cannot change that run)."""
    steps = STEPS if steps is None else steps
    anchors = {}
    for run in runs_named(steps):
        if upto is not None and run > upto:
            break
        results, _ = play(program, steps, anchors, run, 0, ["--no-render"])
        if run not in results:
            raise SystemExit("make_touch_session: run %d never ended" % run)
        anchors[run] = results[run]
    return anchors


def write_plain(path, anchors):
    events = events_of(STEPS, layouts(), anchors)
    replay_plain.write_plain(path, SEED, events, frame_of(END, anchors))


def record(build, golden):
    program = program_of(build)
    anchors = find_anchors(program)
    with tempfile.TemporaryDirectory() as scratch:
        plain = os.path.join(scratch, "plain.replay")
        write_plain(plain, anchors)
        fresh = golden + ".new"
        out = subprocess.run([program, "--headless", "--no-render", "--replay", plain,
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
    """Whether the golden file holds exactly the steps' inputs (their runs' results counted
    from the frames the file's results give), seed, length, options and a fresh start; prints
    the first difference."""
    try:
        have = replay_plain.read_replay(golden)
    except (OSError, ValueError) as error:
        print("make_touch_session: %s" % error)
        return False
    anchors = {}
    for frame, line, _ in have["results"]:
        match = re.match(r"run (\d+): ", line)
        if match:
            anchors[int(match.group(1))] = frame
    problems = []
    missing = [r for r in runs_named(STEPS) if r not in anchors]
    if missing:
        problems.append("it has no result of run %d" % missing[0])
    else:
        want = events_of(STEPS, layouts(), anchors)
        for i, (a, b) in enumerate(zip(have["events"], want)):
            if a[:3] != b[:3] or abs(a[3] - b[3]) > 1e-3 or abs(a[4] - b[4]) > 1e-3 or \
                    a[5] != b[5]:
                problems.append("input %d is %s, the steps give %s"
                                % (i, replay_plain.describe_event(a),
                                   replay_plain.describe_event(b)))
                break
        if len(have["events"]) != len(want):
            problems.append("%d inputs, the steps give %d" % (len(have["events"]), len(want)))
        if have["frames"] != frame_of(END, anchors):
            problems.append("%d frames, the steps end at %d"
                            % (have["frames"], frame_of(END, anchors)))
    if have["seed"] != SEED:
        problems.append("seed %d, the steps' is %d" % (have["seed"], SEED))
    if dict(have["options"]).get("autoplay") != "0":
        problems.append("it is played by the bot")
    if have["saves"]:
        problems.append("it starts from saves, not a fresh start")
    for problem in problems:
        print("make_touch_session: %s: %s" % (os.path.relpath(golden, ROOT), problem))
    if problems:
        print("make_touch_session: record it from the steps: tools/golden/make_touch_session.py "
              "--record")
    return not problems


def shots(build, folder):
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.endswith(".png"):
            os.remove(os.path.join(folder, old))
    program = program_of(build)
    anchors = find_anchors(program)
    found = layouts()
    wanted = [(frame_of(s[0], anchors), place_of(s, found), label(s)) for s in STEPS
              if s[1] in ("tap", "text", "backspace", "away", "look")]
    with tempfile.TemporaryDirectory() as scratch:
        pictures = os.path.join(scratch, "shot%d.png")
        # Every frame is drawn anyway; a small picture of every SHOT_EVERY-th is written, and
        # the last one before each step is kept.
        _, out = play(program, STEPS, anchors, -1, frame_of(END, anchors),
                      ["--size", "320x568", "--screenshot", pictures, "--every", str(SHOT_EVERY)])
        sheet = []
        for frame, place, what in wanted:
            source = pictures % max(frame - frame % SHOT_EVERY, SHOT_EVERY)
            target = os.path.join(folder, "%05d.png" % frame)
            shutil.copyfile(source, target)
            sheet.append(target + ("@%g,%g" % place if place else ""))
            print("%6d %-40s %s" % (frame, what, target))
    for line in out.splitlines():
        if line.startswith(("run ", "cryptrail: scene")):
            print(line)
    subprocess.run([sys.executable, os.path.join(HERE, "contact_sheet.py"), "--shrink", "2",
                    "--columns", "8", os.path.join(folder, "sheet.png")] + sheet, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--plain", metavar="FILE")
    parser.add_argument("--record", action="store_true")
    parser.add_argument("--shots", metavar="DIR")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("build", nargs="?", default=DEFAULT_BUILD)
    args = parser.parse_args()
    if args.check and not check_golden(GOLDEN):
        sys.exit(1)
    if args.list or args.plain:
        anchors = find_anchors(program_of(args.build))
    if args.list:
        found = layouts()
        for step in STEPS:
            place = place_of(step, found)
            print("%6d  %-12s %-40s %s" % (frame_of(step[0], anchors),
                                           step[0] if isinstance(step[0], AfterRun) else "",
                                           label(step), "(%g, %g)" % place if place else ""))
        print("%6d  %-12s the end" % (frame_of(END, anchors), END))
    if args.plain:
        write_plain(args.plain, anchors)
    if args.record:
        record(args.build, GOLDEN)
    if args.shots:
        shots(args.build, args.shots)


if __name__ == "__main__":
    main()
