#!/usr/bin/env python3
"""Finds a steering for one run of the touch-only golden session: holds of the left or right
half (or nothing) that carry the team through many floors, found by playing the game.

The session's steps before START (make_touch_session.STEPS, up to the frame the run starts;
with --after-run K, START counts from run K's results, as the steps after them do) are played
as they are; the run's steering is changed piece by piece where the team died,
kept when the run goes deeper (then more keys and rescues, then longer), and printed as step
lines to paste into make_touch_session.py in place of the run's old holds.

  tools/golden/steer_search.py --start FRAME --run N [--after-run K] [--budget SECONDS]
                               [--length FRAMES] [--build DIR] [--seed S] [--jobs 4]

For example, the session's two runs: --start 1480 --run 1 --length 2100 --seed 2, and
--after-run 1 --start 404 --run 2 --length 1200 --seed 3.

Only a tool for writing the list: the golden file is made from the list, never from here."""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_touch_session as session  # noqa: E402
import replay_plain  # noqa: E402

RUN_LINE = re.compile(r"^recorded result \d+ at frame (\d+): run (\d+): floors (\d+) keys (\d+) "
                      r"rescued (\d+)")
DEATH_DELAY = 108  # the results come 1.8 s after the last role dies
SIDES = ("left", "right", None)


def holds_to_steps(start, plan):
    """The plan's holds as session steps; pieces of one side in a row are one hold."""
    steps, frame = [], start
    for side, length in plan:
        if side and steps and steps[-1][2] == side and steps[-1][0] + steps[-1][3] == frame:
            steps[-1] = (steps[-1][0], "hold", side, steps[-1][3] + length)
        elif side:
            steps.append((frame, "hold", side, length))
        frame += length
    return steps


def play(program, prefix, start, plan, run, folder, index):
    layouts = session.layouts()
    events = prefix + session.events_of(holds_to_steps(start, plan), layouts, {})
    path = os.path.join(folder, "try%d.replay" % index)
    replay_plain.write_plain(path, session.SEED, events, max(e[0] for e in events) + 1,
                             options=(("offline", "0"), ("autoplay", "0"), ("runs", str(run))))
    return subprocess.Popen([program, "--headless", "--no-render", "--replay", path, "--record",
                             path + ".out"], env=session.headless_env(), stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)


def outcome(process, run):
    out, _ = process.communicate()
    for line in out.splitlines():
        match = RUN_LINE.match(line)
        if match and int(match.group(2)) == run:
            frame, _, floors, keys, rescued = (int(g) for g in match.groups())
            return frame - DEATH_DELAY, floors, keys, rescued
    return None


def score(result, start):
    if not result:
        return -1
    died, floors, keys, rescued = result
    return floors * 100 + keys * 12 + rescued * 300 + (died - start) / 60.0 * 4


def mutate(plan, start, died, rng):
    plan = list(plan)
    # Mostly change what was held shortly before the death, sometimes anything earlier.
    frame, near = start, []
    for i, (_, length) in enumerate(plan):
        if died - 200 <= frame <= died + 10:
            near.append(i)
        frame += length
    i = rng.choice(near) if near and rng.random() < 0.85 else rng.randrange(len(plan))
    side, length = plan[i]
    roll = rng.random()
    if roll < 0.45:
        plan[i] = (rng.choice([s for s in SIDES if s != side]), length)
    elif roll < 0.75:
        plan[i] = (side, max(6, min(90, length + rng.choice((-12, -6, 6, 12)))))
    else:
        cut = rng.randint(4, max(5, length - 4))
        plan[i:i + 1] = [(side, cut), (rng.choice(SIDES), max(6, length - cut))]
    return plan


def trim(plan, length):
    out, total = [], 0
    for side, piece in plan:
        if total >= length:
            break
        piece = min(piece, length - total)
        out.append((side, piece))
        total += piece
    if total < length:
        out.append((None, length - total))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--start", type=int, required=True, help="frame the steering begins")
    parser.add_argument("--run", type=int, default=1, help="which run of the session it steers")
    parser.add_argument("--after-run", type=int, default=0,
                        help="START counts from this run's results")
    parser.add_argument("--length", type=int, default=2400, help="frames of steering at most")
    parser.add_argument("--budget", type=float, default=240, help="seconds of searching")
    parser.add_argument("--build", default=os.path.join(session.ROOT, "build"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    program = session.program_of(args.build)
    rng = random.Random(args.seed)
    anchors = session.find_anchors(program, upto=args.run - 1)
    base = anchors[args.after_run] if args.after_run else 0
    start = base + args.start
    # What comes before the run's steering, played as it is.
    prefix = [e for e in session.events_of(session.STEPS, session.layouts(), anchors)
              if e[0] < start]
    plan = trim([(rng.choice(SIDES), rng.randint(15, 50)) for _ in range(200)], args.length)
    with tempfile.TemporaryDirectory() as folder:
        best = outcome(play(program, prefix, start, plan, args.run, folder, 0),
                       args.run)
        best_score = score(best, start)
        deadline = time.time() + args.budget
        tries = 0
        while time.time() < deadline and best:
            candidates = [trim(mutate(plan, start, best[0], rng), args.length)
                          for _ in range(args.jobs)]
            running = [play(program, prefix, start, c, args.run, folder, i)
                       for i, c in enumerate(candidates)]
            for candidate, process in zip(candidates, running):
                result = outcome(process, args.run)
                tries += 1
                if score(result, start) >= best_score:
                    if score(result, start) > best_score:
                        print("try %d: died at frame %d, floors %d keys %d rescued %d" %
                              ((tries,) + result), file=sys.stderr)
                    plan, best, best_score = candidate, result, score(result, start)
    died = best[0]
    print("    # Run %d, steered: the team dies near frame %d (floors %d, keys %d, rescued %d)."
          % ((args.run,) + best))
    for step in holds_to_steps(start, plan):
        if step[0] <= died:
            frame = ("R%d + %d" % (args.after_run, step[0] - base)) if args.after_run \
                else str(step[0])
            print('    (%s, "hold", "%s", %d),' % (frame, step[2], step[3]))


if __name__ == "__main__":
    main()
