#!/usr/bin/env python3
"""Writes assets/data/levels.json: three missions of ten levels each.

Run from the repository root after changing the rules below; the JSON is committed so that
building the game needs no Python. Placements are in world units on the level's ground
(x across, z forward; the player starts near -z and looks towards +z).
"""
import json
import random
import sys

ENVIRONMENTS = ["land", "cave", "base_land", "industry"]
VARIATIONS = ["snowy", "rain_withGreen", "storm_Desert", "wind_WithRockyArea"]
HALF_SIZE = {"land": 60, "cave": 40, "base_land": 55, "industry": 50}
# What each mission's levels look like, level by level; the mission names in menu.json say it
# (Frozen Ridge: snow and bare windy rock, Dust Line: desert storm, Monsoon Front: rain on green).
# Every environment meets every variation somewhere in the campaign.
MISSION_LOOKS = {
    1: ["snowy"] * 4 + ["wind_WithRockyArea"] * 4 + ["snowy", "wind_WithRockyArea"],
    2: ["storm_Desert"] * 10,
    3: ["rain_withGreen"] * 10,
}


def lerp(a, b, t):
    return a + (b - a) * t


def enemy_params(d):
    """Soldier parameters for difficulty d (0 easy .. 1 hard)."""
    return {
        "enemy_alert_Dist": round(lerp(18, 30, d), 1),
        "player_damage_Dist": round(lerp(22, 34, d), 1),
        "petroling_area": round(lerp(5, 8, d), 1),
        "firing_dist": round(lerp(12, 20, d), 1),
        "anger_Threshold": round(lerp(80, 50, d), 1),
        "basic_speed": round(lerp(1.2, 1.8, d), 2),
        "player_chase_speed": round(lerp(3.0, 4.5, d), 2),
        "fake_chase_speed": round(lerp(3.5, 5.0, d), 2),
    }


def level(mission, number):
    rng = random.Random(mission * 1000 + number)
    d = min(1.0, (mission - 1) * 0.25 + (number - 1) / 9 * 0.5)
    index = (mission - 1) * 10 + (number - 1)
    env = ENVIRONMENTS[index % 4]
    var = MISSION_LOOKS[mission][number - 1]
    assert var in VARIATIONS, var
    half = HALF_SIZE[env]

    waves = 1 + round(d * 3)
    if number == 1:
        waves = max(waves, 2)  # the bomb task object appears between the waves of level 1
    sizes = []
    for w in range(waves):
        low = 2 if number == 1 and mission == 1 else 2 + round(d * 2)
        sizes.append(rng.randint(low, low + 1 + round(d * 2)))
    if mission == 1 and number == 1:
        sizes = [2, 2]  # the first level teaches: two small waves close by

    wave_list = []
    depth = 0.35 if mission == 1 and number == 1 else 0.9
    for w, size in enumerate(sizes):
        enemies = []
        for _ in range(size):
            x = rng.uniform(-half * 0.6, half * 0.6)
            z = rng.uniform(-half * 0.1, half * depth)
            enemies.append([round(x, 1), round(z, 1)])
        wave_list.append({"WaveName": "Wave %d" % (w + 1), "enemies": enemies})

    total = sum(sizes)
    record = {
        "level": number,
        "environment": env,
        "variation": var,
        "layoutSeed": mission * 100 + number,
        "ref_LevelTime": int(max(90, min(300, 90 + 18 * total - 30 * d))),
        "activateSlowMotionOnLastHit": number % 3 == 0,
        "effectDuration": 1.5,
        "playerStart": [0.0, round(-half * 0.8, 1)],
        "difficulty": round(d, 3),
        "enemy": enemy_params(d),
        "waves": wave_list,
        "totalEnemies": total,
    }
    record.update(tasks(mission, number, half))
    return record


BRIEFINGS = {
    1: "Command to Ridgeline team. Enemy squads hold the pass below. "
    "Clear every wave before the clock runs out, then hold the ground. Go, go, go!",
    2: "Ridgeline, the cave depots are guarded day and night. "
    "Blow the barred door once the first squad is down and clear the rest.",
    3: "Last push, Ridgeline. Their commanders dig in at the base. "
    "Break through, free anyone they hold, and leave none standing.",
}


def tasks(mission, number, half):
    """The scripted extras of a level: the helicopter briefing, the bomb door (first level of a
    mission, shown once its first wave is cleared), the hostage and the ambush corner that ends
    the level if the player walks into the enemy camp. A generator of its own keeps the enemy
    placements above unchanged."""
    rng = random.Random(mission * 1000 + number + 500)
    out = {}
    if number == 1:
        out["intro"] = {"briefing": BRIEFINGS[mission]}
    if number == 1 and mission > 1:
        out["bombDoor"] = {"at": [round(rng.uniform(-half * 0.3, half * 0.3), 1),
                                  round(-half * 0.35, 1)],
                           "yaw": 180.0}
    if number in (4, 8):
        out["hostage"] = {"at": [round(rng.uniform(-half * 0.3, half * 0.3), 1),
                                 round(half * 0.1, 1)],
                          "runTo": [round(half * 0.3, 1), round(-half * 0.9, 1)],
                          "destroyTime": 6.0}
        side = 1 if rng.random() < 0.5 else -1
        out["ambush"] = {"at": [round(side * half * 0.85, 1), round(half * 0.85, 1)],
                         "radius": 4.0}
    return out


def main():
    data = {
        "missions": [
            {"mission": m, "levels": [level(m, n) for n in range(1, 11)]} for m in range(1, 4)
        ]
    }
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/data/levels.json"
    with open(out, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
