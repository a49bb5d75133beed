#!/usr/bin/env python3
"""The rows of docs/benchmarks.md that build/bench/zubo_bench measures.

Runs zubo_bench with repetitions (each repetition one measurement) and prints one
table row per figure: what it measures, the command, the peer, the range over the
repetitions with the machine's load before and after, and the goal. Pin it with
taskset; on an X server (sh tests/e2e/on_xvfb.sh python3 bench/rows.py present)
the presenting rows measure too.

Usage: bench/rows.py [ROW NAME PREFIX...] [--bench build/bench/zubo_bench] [--runs 5]
       bench/rows.py --check-docs docs/benchmarks.md
With --check-docs it measures nothing: it checks that every row of the table that names one of
these rows' commands gives the goal printed here, and that every row of the table stays within
MAX_ROW characters, a row read at a glance.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

# name: (benchmark, what, peer, how the value reads, goal); "{label}" in what stands for the
# benchmark's label (the level a board benchmark picked by its kind). The value kinds: "speed" (the peer's
# time over the program's, beside each side's time a call), "speed-wall" (the same with each side's
# wall time a call beside), "ratio" (the JPEG pair's
# program-over-libjpeg time), "cpu" (processor time a call), "real" (wall time a call) and the
# name of a counter.
ROWS = {
    "blit-normal": ("BM_NormalBesidePixmanOver", "normal blit of an 800 x 600 sprite sheet onto a memory image", "pixman OVER", "speed", "at least 0.8"),
    "blit-additive": ("BM_AdditiveBesidePixmanAdd", "additive blit, memory image", "pixman ADD", "speed", "at least 0.8"),
    "blit-tinted": ("BM_ModulatedBesidePixmanOverSolidMask", "tinted blit, memory image", "pixman OVER with a solid mask", "speed", "at least 0.8"),
    "blit-stretch": ("BM_StretchSmooth1_5BesidePixmanBilinear", "smooth stretch 1.5x, memory image", "pixman bilinear", "speed", "at least 0.8"),
    "blit-rotate": ("BM_Rotate30BesidePixmanBilinear", "rotation by 30 degrees, memory image", "pixman bilinear", "speed", "at least 0.8"),
    "surface32-normal": ("BM_SurfaceNormalBesidePixmanOver/32", "normal blit onto the 32-bit back buffer", "pixman OVER", "speed", "at least 0.8"),
    "surface32-additive": ("BM_SurfaceAdditiveBesidePixmanAdd/32", "additive blit, 32-bit back buffer", "pixman ADD", "speed", "at least 0.8"),
    "surface32-tinted": ("BM_SurfaceModulatedBesidePixmanOverSolidMask/32", "tinted blit, 32-bit back buffer", "pixman OVER with a solid mask", "speed", "at least 0.8"),
    "surface32-stretch": ("BM_SurfaceStretchSmooth1_5BesidePixmanBilinear/32", "smooth stretch 1.5x, 32-bit back buffer", "pixman bilinear", "speed", "at least 0.8"),
    "surface32-rotate": ("BM_SurfaceRotate30BesidePixmanBilinear/32", "rotation by 30 degrees, 32-bit back buffer", "pixman bilinear", "speed", "at least 0.8"),
    "surface16-normal": ("BM_SurfaceNormalBesidePixmanOver/16", "normal blit onto the 16-bit back buffer", "pixman OVER", "speed", "at least 0.8"),
    "surface16-additive": ("BM_SurfaceAdditiveBesidePixmanAdd/16", "additive blit, 16-bit back buffer", "pixman ADD", "speed", "at least 0.8"),
    "surface16-tinted": ("BM_SurfaceModulatedBesidePixmanOverSolidMask/16", "tinted blit, 16-bit back buffer", "pixman OVER with a solid mask", "speed", "at least 0.8"),
    "surface16-stretch": ("BM_SurfaceStretchSmooth1_5BesidePixmanBilinear/16", "smooth stretch 1.5x, 16-bit back buffer", "pixman bilinear", "speed", "at least 0.8"),
    "surface16-rotate": ("BM_SurfaceRotate30BesidePixmanBilinear/16", "rotation by 30 degrees, 16-bit back buffer", "pixman bilinear", "speed", "at least 0.8"),
    "png": ("BM_GamePngsBesideLibpng", "decoding the game's own pictures (every PNG of the built content, from memory)", "libpng's plain read into the same 32-bit pixels", "speed", "at least 0.9 (at most 1.1 times libpng's time)"),
    "jpeg": ("BM_JpegLoadFrameworkBesideLibjpeg", "loading a 1024 x 1024 JPEG", "bare libjpeg", "ratio", "at most 1.1 times libjpeg's time"),
    "ball-physics": ("BM_BallThroughPegField/case:0", "ball physics: one ball through 300 round pegs (the ball's update, collision, move; still pegs asleep)", "Box2D 2.4 on the same scene", "speed", "at least 1.0"),
    "ball-physics-board": ("BM_BallThroughPegField/case:1", "the same with the update of every peg and wall, as the board's step runs it", "Box2D 2.4 on the same scene", "speed", "at least 1.0"),
    "ball-physics-awake": ("BM_BallThroughPegField/case:2", "the physics step with every peg and wall awake", "Box2D 2.4 on the same scene", "speed", "at least 1.0"),
    "board-physics-pegs": ("BM_BoardPhysicsStep/0/0", "the board's whole physics step, the first level of round pegs only ({label}) played from its first aim", "Box2D 2.4 with the level's objects as bodies", "speed", "at least 1.0"),
    "board-physics-bricks": ("BM_BoardPhysicsStep/1/0", "the board's whole physics step, the first level of bricks or blocks ({label})", "Box2D 2.4 with the level's objects as bodies", "speed", "at least 1.0"),
    "board-physics-moving": ("BM_BoardPhysicsStep/2/0", "the board's whole physics step, the first level with objects on paths ({label})", "Box2D 2.4 with the level's objects as bodies", "speed", "at least 1.0"),
    "board-physics-pegs-awake": ("BM_BoardPhysicsStep/0/1", "the board's whole physics step with no object asleep, every one updated each step ({label})", "Box2D 2.4 with the level's objects as bodies", "speed", "none: it shows what the sleeping objects save"),
    "board-physics-bricks-awake": ("BM_BoardPhysicsStep/1/1", "the board's whole physics step with no object asleep ({label})", "Box2D 2.4 with the level's objects as bodies", "speed", ""),
    "board-physics-moving-awake": ("BM_BoardPhysicsStep/2/1", "the board's whole physics step with no object asleep ({label})", "Box2D 2.4 with the level's objects as bodies", "speed", ""),
    "board-update": ("BM_BoardUpdateWith300Pegs", "one board update of a 300-peg level with a ball in play (logic step and paint)", "the 10 ms of an update", "cpu", "under 2 ms"),
    "board-still-moving": ("BM_BoardUpdateNothingInPlay/0", "1000 board updates held by a dialog, the first level with objects on paths ({label}; the program's share of a still screen)", "10 s of updates", "cpu", ""),
    "board-still-bricks": ("BM_BoardUpdateNothingInPlay/1", "1000 board updates held by a dialog, the first still level of bricks or blocks ({label})", "10 s of updates", "cpu", ""),
    "effects-200": ("BM_EffectsFrameWith200InSoftware", "a frame of 200 fever effects drawn in software", "the 10 ms of an update", "cpu", "under 2 ms"),
    "effects-1000": ("BM_EffectsFrameWith1000InSoftware", "a frame of the fever's thousand effects drawn in software", "the 10 ms of an update", "cpu", "under 8 ms"),
    "gun-guide": ("BM_GunGuide/0", "one aim guide simulated through 300 pegs", "the 10 ms of an update", "cpu", ""),
    "gun-guide-long": ("BM_GunGuide/1", "one long aim guide (the power's)", "the 10 ms of an update", "cpu", ""),
    "computer-shot": ("BM_ComputerShotSearchWith300Pegs", "the computer's whole shot search at its highest skill, 300 pegs", "the 500 ms of updates it is spread over", "searchPerBudget", "under 0.1 of them"),
    "zen-shot": ("BM_ZenShotSearchWith300Pegs", "the zen shot's search (241 trial balls), 300 pegs", "", "cpu", ""),
    "level-read": ("BM_ReadLevel300", "reading and building a level of 300 objects", "", "cpu", ""),
    "cold-start": ("BM_GameColdStartToEndOfLoading", "the program's own share of a start: new application to the end of loading, headless", "", "real", "under 1 s"),
    "mix": ("BM_Mix32VoicesOneSecond", "mixing one second of 32 voices", "real time", "x_realtime", "at least 100 times real time"),
    "present-frame": ("BM_PresentChangedFrame/accelerated:0/fullscreen:0", "presenting a changed 800 x 600 frame, software renderer, windowed (on an X server)", "", "real", "under 2 ms"),
    "present-part": ("BM_PresentChangedPart/past_renderer:1", "presenting a changed 120 x 80 part past the renderer (on an X server)", "SDL's window copy (the next row)", "cpu", "under SDL's"),
    "present-part-sdl": ("BM_PresentChangedPart/past_renderer:0", "the same part through SDL's window copy, which waits for the server", "", "cpu", ""),
    "present-twice": ("BM_PresentScaledBesideSdl/smooth:0", "presenting a changed 800 x 600 frame in a window of 1600 x 1200, sharp, the program's thread (on an X server)", "SDL's software renderer scaling the same frame", "speed-wall", "at least 1.0"),
    "present-twice-smooth": ("BM_PresentScaledBesideSdl/smooth:1", "the same, smooth", "SDL's software renderer scaling the same frame", "speed-wall", "at least 1.0"),
    "present-twice-part": ("BM_PresentAtTwiceTheSize/smooth:0/part:1", "a changed 120 x 80 part of it, sharp: only the part drawn again", "the whole frame (present-twice)", "real", "under the whole frame's"),
    "present-twice-smooth-part": ("BM_PresentAtTwiceTheSize/smooth:1/part:1", "a changed 120 x 80 part of it, smooth: only what the part reaches drawn again", "the whole frame (present-twice-smooth)", "real", "under the whole frame's"),
}


MAX_ROW = 600


def check_docs(path):
    """The faults of the table in the docs at path, one line each."""
    faults = []
    for number, line in enumerate(open(path, encoding="utf-8").read().splitlines(), 1):
        if not line.startswith("| ") or line.startswith("| ---") or line.startswith("| what |"):
            continue
        if len(line) > MAX_ROW:
            faults.append("%s:%d: a row of %d characters, over %d" % (path, number, len(line), MAX_ROW))
        command = re.search(r"`[^`]*bench/rows\.py ([a-z0-9-]+)[^`]*`", line)
        if not command:
            continue
        name = command.group(1)
        goal = line.rstrip().rstrip("|").rsplit(" | ", 1)[-1].strip()
        if name not in ROWS:
            faults.append("%s:%d: no row %s in bench/rows.py" % (path, number, name))
        elif goal != (ROWS[name][4] or "none"):
            faults.append("%s:%d: the goal of %s is \"%s\" here and \"%s\" in bench/rows.py" %
                          (path, number, name, goal, ROWS[name][4] or "none"))
    return faults


def fmt(x):
    if x >= 100:
        return "%.0f" % x
    if x >= 10:
        return "%.1f" % x
    return "%.2f" % x if x >= 0.1 else "%.3f" % x


def span(values, unit=""):
    lo, hi = min(values), max(values)
    return "%s - %s%s" % (fmt(lo), fmt(hi), unit) if fmt(lo) != fmt(hi) else fmt(lo) + unit


def load():
    return open("/proc/loadavg").read().split()[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("names", nargs="*")
    parser.add_argument("--bench", default=os.path.join(os.path.dirname(__file__), "..", "build", "bench", "zubo_bench"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--box2d-clocked", action="store_true",
                        help="Box2D as it comes, reading the time of day for its profile; by default that clock is "
                             "read at no cost (bench/Box2DUnclocked.cpp preloaded), so that the peer's time is of "
                             "its physics alone")
    parser.add_argument("--check-docs", metavar="DOCS", help="check the table of DOCS instead of measuring")
    args = parser.parse_args()
    if args.check_docs:
        faults = check_docs(args.check_docs)
        print("\n".join(faults) or "the table's rows and goals agree with bench/rows.py")
        sys.exit(1 if faults else 0)
    rows = {n: r for n, r in ROWS.items() if not args.names or any(n.startswith(p) for p in args.names)}
    if not os.environ.get("DISPLAY"):
        # Presenting needs an X server; headless, its benchmarks only wait.
        rows = {n: r for n, r in rows.items() if not n.startswith("present")}
    if not rows:
        sys.exit("no such row: " + " ".join(args.names))
    pattern = "^(" + "|".join(r[0] for r in rows.values()) + ")(/|$)"
    cores = sorted(os.sched_getaffinity(0))
    pin = ",".join(map(str, cores)) if len(cores) < os.cpu_count() else ""
    load0 = load()
    env = dict(os.environ)
    if not args.box2d_clocked:
        env["LD_PRELOAD"] = os.path.join(os.path.dirname(args.bench), "libbox2d_unclocked.so")
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([args.bench, "--benchmark_filter=" + pattern, "--benchmark_repetitions=%d" % args.runs,
                        "--benchmark_format=json", "--benchmark_out=" + out.name, "--benchmark_out_format=json"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, env=env)
        results = json.load(open(out.name))["benchmarks"]
    load1 = load()
    runs = {}
    for b in results:
        if b.get("run_type") == "iteration" and not b.get("error_occurred"):
            # The benchmark's name without the options it was registered with.
            name = re.sub(r"/(min_time|iterations):[^/]*|/(real|manual)_time$", "", b["run_name"])
            runs.setdefault(name, []).append(b)
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}
    for name, (bench, what, peer, kind, goal) in rows.items():
        got = runs.get(bench)
        if got and all(b["real_time"] == 0 for b in got):
            got = None  # skipped: no X server
        what = what.replace("{label}", got[0].get("label", "") if got else "no level")
        if not got:
            print("| %s | `%s` | %s | not measured here | %s |" % (what, bench, peer, goal))
            continue
        us = lambda key: [b[key] * scale[b["time_unit"]] for b in got]
        if kind == "speed":
            value = "%s (%s us beside %s us)" % (span([b["speed"] for b in got]), span([b["tovi_us"] for b in got]),
                                                 span([b["peer_us"] for b in got]))
        elif kind == "speed-wall":
            value = "%s (%s us beside %s us of processor time; %s us beside %s us in wall time, the wait for the server's copy with it)" % (
                span([b["speed"] for b in got]), span([b["tovi_us"] for b in got]), span([b["peer_us"] for b in got]),
                span([b["tovi_wall_us"] for b in got]), span([b["peer_wall_us"] for b in got]))
        elif kind == "ratio":
            value = "%s (%s ms beside %s ms)" % (span([b["ratio"] for b in got]), span([b["tovi_ms"] for b in got]),
                                                 span([b["libjpeg_ms"] for b in got]))
        elif kind in ("cpu", "real"):
            times = us(kind + "_time")
            value = span([t / 1000 for t in times], " ms") if min(times) >= 1000 else span(times, " us")
        else:
            value = span([b[kind] for b in got])
        command = ("taskset -c %s " % pin if pin else "") + "bench/rows.py " + name
        if args.box2d_clocked and "Box2D" in peer:
            command += " --box2d-clocked"
            peer += ", its profiling clock read"
        print("| %s | `%s` | %s | %s (%d runs, load %s - %s) | %s |" %
              (what, command, peer or "none", value, len(got), load0, load1, goal or "none"))


if __name__ == "__main__":
    main()
