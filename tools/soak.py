#!/usr/bin/env python3
"""Soaks the game: the bot plays for a stretch of game time on several seeds at once, and the
program's stats lines show whether the item pools and the resident memory stay flat.

    tools/soak.py --program build-asan/platform/desktop/cryptrail --minutes 30 --seeds 1,2,3

Each seed runs `cryptrail --headless --no-render --autoplay --seed S --frames N --stats-every E`
in its own process (under the sanitizers when the program was built with them). The report
lists, per seed and over time, the runs finished, the floors reached, the pool sizes and the
resident memory. It fails (exit 1) when a program fails or prints a sanitizer report, when the
pools other than segments grow in the second half of the time by more than a little (max(3
items, 10 %)), when the segment pools pass a ceiling (they grow with the rows deeper floors
bring in), or when
the memory does (max(4 MiB, 5 %)); the first period is the warm-up and is not judged.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

STATS = re.compile(
    r"^stats t=(\d+)s frames=(\d+) runs=(\d+) floors=(\d+) best=(\d+) pools=(\d+) "
    r"\(segments (\d+) traps (\d+) pickups (\d+) effects (\d+)\) rss=(\d+)KiB$")
# More segments than the shaft can ever hold at once, by a wide margin: a screen holds about 15
# and each row of the segment table keeps its ended ones for reuse.
SEGMENT_CEILING = 250
SANITIZER = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|"
                       r"SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer")


def soak_one(program, seed, minutes, every, workdir, foresight=False):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    # A small quarantine, so that the sanitizer's own holding of freed memory is not read as
    # growth; leaks are still reported at exit.
    # The test runner sets ASAN_OPTIONS itself, so the quarantine is added to what it says.
    asan = env.get("ASAN_OPTIONS", "detect_leaks=1")
    env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "quarantine_size_mb=8"
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    data = os.path.join(workdir, "soak-data-%d" % seed)
    # Two frames more: the host asks the bot and the stats nothing before the very last frame,
    # and the last period's line comes before the frame after it.
    command = [program, "--headless", "--no-render", "--autoplay", "--seed", str(seed),
               "--frames", str(int(minutes * 3600) + 2), "--stats-every", str(every),
               "--data-dir", data] + (["--foresight"] if foresight else [])
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, errors="replace")
    samples = []
    for line in done.stdout.splitlines():
        match = STATS.match(line)
        if match:
            samples.append([int(v) for v in match.groups()])
    reports = [line for line in done.stdout.splitlines() if SANITIZER.search(line)]
    return seed, done.returncode, samples, reports, done.stdout


def judge(samples, what, column, slack_items, slack_share):
    """A problem in words, or None: growth over the second half of the samples."""
    if len(samples) < 3:
        return "too few samples to judge %s (%d)" % (what, len(samples))
    judged = samples[1:]  # the first period is the warm-up
    middle = judged[(len(judged) - 1) // 2][column]
    last = judged[-1][column]
    allowed = max(slack_items, middle * slack_share)
    if last - middle > allowed:
        return "%s grew from %d to %d in the second half (allowed %d)" % (
            what, middle, last, allowed)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the cryptrail program")
    parser.add_argument("--minutes", type=float, default=3.0, help="game time per seed")
    parser.add_argument("--seeds", default="1,2,3", help="seeds, separated by commas")
    parser.add_argument("--every", type=int, default=30, help="seconds of game time per sample")
    parser.add_argument("--foresight", action="store_true", help="the bot looks ahead in copies "
                        "of the game: slower, but its runs go deep (the speed cap, every trap)")
    parser.add_argument("--workdir", default=None, help="for the data directories (default: a "
                        "temporary one)")
    args = parser.parse_args()
    seeds = [int(s) for s in args.seeds.split(",") if s.strip()]

    import tempfile
    with tempfile.TemporaryDirectory(prefix="cryptrail-soak-", dir=args.workdir) as workdir:
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(seeds)) as pool:
            results = list(pool.map(
                lambda s: soak_one(args.program, s, args.minutes, args.every, workdir,
                                   args.foresight), seeds))

    problems = []
    print("%6s %7s %6s %7s %5s %6s %9s %6s %8s %8s %10s" % (
        "seed", "time", "runs", "floors", "best", "pools", "segments", "traps", "pickups",
        "effects", "rss KiB"))
    for seed, code, samples, reports, output in results:
        for s in samples:
            print("%6d %6ds %6d %7d %5d %6d %9d %6d %8d %8d %10d" % (
                seed, s[0], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10]))
        if code != 0:
            problems.append("seed %d: the program exited with %d" % (seed, code))
        if reports:
            problems.append("seed %d: sanitizer report:\n  %s" % (seed, "\n  ".join(reports[:20])))
        if code != 0 or reports:
            tail = "\n".join(output.splitlines()[-30:])
            problems.append("seed %d: the program's last lines:\n%s" % (seed, tail))
        # Segment pools grow while deeper floors bring in rows of the segment table not seen
        # yet, so they are held to a ceiling; the other pools must stop growing.
        for s in samples:
            s.append(s[7] + s[8] + s[9])
        if samples and max(s[6] for s in samples) > SEGMENT_CEILING:
            problems.append("seed %d: segment pools reached %d, above %d" % (
                seed, max(s[6] for s in samples), SEGMENT_CEILING))
        for problem in (judge(samples, "pools other than segments", 11, 3, 0.10),
                        judge(samples, "resident memory (KiB)", 10, 4096, 0.05)):
            if problem:
                problems.append("seed %d: %s" % (seed, problem))
    total_runs = sum(r[2][-1][2] for r in results if r[2])
    best = max((r[2][-1][4] for r in results if r[2]), default=0)
    print("soak: %d seeds, %.1f minutes of game time each: %d runs, best %d floors" % (
        len(seeds), args.minutes, total_runs, best))
    for problem in problems:
        print("soak: " + problem, file=sys.stderr)
    if problems:
        return 1
    print("soak: pools and memory flat, no sanitizer report")
    return 0


if __name__ == "__main__":
    sys.exit(main())
