#!/usr/bin/env python3
"""Plays every level of the campaign with the autoplay bot and prints how it went.

Run by hand from the repository root after `make build` (it is not part of `make test`):

    python3 tools/balance/balance.py [--seeds 3] [--jobs 4] [--levels 2-1,3-10] [--binary PATH]

Each level is played from a fresh data folder with the bot (`--autoplay --mission M --level L`)
once per seed, headless, until the level-complete or level-failed panel shows or 400 seconds of
game time have passed. Per level the table gives the win rate, the mean time left on the clock
in the won runs, the mean damage the player took (the falls in health summed, medikits
included), the gold the level paid into the wallet and the enemy kinds and extras it holds.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

STEP_FRAMES = 30  # half a second of play between two looks
MAX_STEPS = 800   # 400 seconds of game time


def ask(proc, line):
    proc.stdin.write(line + "\n")
    proc.stdin.flush()


def answer(proc):
    line = proc.stdout.readline()
    if not line:
        raise EOFError("the game ended early")
    return json.loads(line)


def value(proc, line):
    ask(proc, line)
    return answer(proc).get("value")


def play(binary, mission, level, seed):
    data = tempfile.mkdtemp(prefix="ridgeline-balance-")
    args = [binary, "--headless", "--autoplay", "--mission", str(mission), "--level", str(level),
            "--seed", str(seed), "--data-dir", data, "--script", "-", "--keep-going"]
    proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    result = {"won": False, "lost": False, "left": 0.0, "damage": 0.0, "gold": 0, "seconds": 0}
    try:
        last_health = None
        for step in range(MAX_STEPS):
            ask(proc, "frames %d" % STEP_FRAMES)
            health = value(proc, "get @FPSPlayer FPSPlayer hitPoints")
            if isinstance(health, (int, float)):
                if last_health is not None and health < last_health:
                    result["damage"] += last_health - health
                last_health = health
            if value(proc, "active Panels/LevelCompletePanel/Box/Buttons"):
                result["won"] = True
                result["left"] = value(proc, "get @Scene_Controller Scene_Controller ref_total_Time")
                result["gold"] = value(proc, "prefs get Gold") or 0
                result["seconds"] = step * STEP_FRAMES / 60
                break
            if value(proc, "active Panels/LevelFailedPanel"):
                result["lost"] = True
                clock = value(proc, "get @Scene_Controller Scene_Controller ref_total_Time")
                result["why"] = "time" if isinstance(clock, (int, float)) and clock <= 0 else "hurt"
                result["seconds"] = step * STEP_FRAMES / 60
                break
    except (EOFError, json.JSONDecodeError, BrokenPipeError) as e:
        result["error"] = str(e)
    finally:
        try:
            proc.stdin.close()
        except BrokenPipeError:
            pass
        try:
            proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(data, ignore_errors=True)
    return result


def contents(level):
    kinds = {}
    for wave in level["waves"]:
        for e in wave["enemies"]:
            k = e["kind"] if isinstance(e, dict) else "soldier"
            kinds[k] = kinds.get(k, 0) + 1
    parts = ["%s%d" % (k, n) for k, n in sorted(kinds.items())]
    towers = sum(1 for s in level.get("sentries", []) if s["tower"])
    ground = len(level.get("sentries", [])) - towers
    for name, n in (("sentry", ground), ("tower", towers), ("guard", len(level.get("guards", [])))):
        if n:
            parts.append("%s%d" % (name, n))
    for task in ("bombDoor", "hostage", "ambush", "helper"):
        if task in level:
            parts.append(task)
    return " ".join(parts)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seeds", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--levels", default="", help="M-L,M-L,... (default: all)")
    ap.add_argument("--binary", default="build/release/bin/ridgeline")
    ap.add_argument("--data", default="assets/data/levels.json")
    opts = ap.parse_args()
    with open(opts.data) as f:
        catalogue = json.load(f)
    wanted = None
    if opts.levels:
        wanted = {tuple(int(x) for x in item.split("-")) for item in opts.levels.split(",")}
    levels = [(m["mission"], l["level"], l) for m in catalogue["missions"] for l in m["levels"]
              if wanted is None or (m["mission"], l["level"]) in wanted]
    jobs = [(m, n, seed) for m, n, _ in levels for seed in range(1, opts.seeds + 1)]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        futures = {pool.submit(play, opts.binary, m, n, 100 + seed): (m, n) for m, n, seed in jobs}
        for fut in concurrent.futures.as_completed(futures):
            results.setdefault(futures[fut], []).append(fut.result())
    print("| level | enemies | time | win rate | lost (hurt/time/open) | time left (s) | damage taken "
          "| gold | holds |")
    print("|---|---|---|---|---|---|---|---|---|")
    for m, n, level in levels:
        runs = results[(m, n)]
        wins = [r for r in runs if r["won"]]
        mean = lambda xs: sum(xs) / len(xs) if xs else 0.0
        hurt = sum(1 for r in runs if r.get("why") == "hurt")
        late = sum(1 for r in runs if r.get("why") == "time")
        open_ = sum(1 for r in runs if not r["won"] and not r["lost"])
        print("| %d-%d | %d | %d | %d/%d | %d/%d/%d | %.0f | %.0f | %.0f | %s |" % (
            m, n, level["totalEnemies"], level["ref_LevelTime"], len(wins), len(runs), hurt, late,
            open_,
            mean([r["left"] for r in wins]), mean([r["damage"] for r in runs]),
            mean([r["gold"] for r in wins]), contents(level)))
        for r in runs:
            if "error" in r:
                print("  %d-%d: %s" % (m, n, r["error"]), file=sys.stderr)


if __name__ == "__main__":
    main()
