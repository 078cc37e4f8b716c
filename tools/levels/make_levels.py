#!/usr/bin/env python3
"""Writes assets/data/levels.json: three missions of ten levels each.

Run from the repository root after changing the rules below; the JSON is committed so that
building the game needs no Python. Placements are in world units on the level's ground
(x across, z forward; the player starts near -z and looks towards +z).
"""
import json
import math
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
    # Rises through each mission and from one mission to the next; the hardest soldiers (d = 1)
    # would outgun any player in the crowded last levels, so the campaign tops out below them.
    d = min(1.0, (mission - 1) * 0.2 + (number - 1) / 9 * 0.4)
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
    apply_kinds(record, mission, number)
    record.update(extras(mission, number, half, record))
    record["ref_LevelTime"] = level_time(record, d)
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
    if number == 1:
        out["bombDoor"] = {"at": [round(rng.uniform(-half * 0.3, half * 0.3), 1),
                                  round(-half * 0.35, 1)],
                           "yaw": 180.0}
    if number in HOSTAGE_LEVELS[mission]:
        out["hostage"] = {"at": [round(rng.uniform(-half * 0.3, half * 0.3), 1),
                                 round(half * 0.1, 1)],
                          "runTo": [round(half * 0.3, 1), round(-half * 0.9, 1)],
                          "destroyTime": 6.0}
    side = 1 if rng.random() < 0.5 else -1
    if number in HOSTAGE_LEVELS[mission] or number in AMBUSH_LEVELS[mission]:
        out["ambush"] = {"at": [round(side * half * 0.85, 1), round(half * 0.85, 1)],
                         "radius": 4.0}
    return out


# --- the campaign's enemies -------------------------------------------------------------------
# Mission 1 teaches with the plain soldier (one hostage level, one bomb-door level); mission 2
# brings the two soldier variants, sentry guns, guards on their rounds, tower guns and an ambush;
# mission 3 mixes everything: creatures in its caves, tower guns, soldiers that fall as ragdolls.
HOSTAGE_LEVELS = {1: (4,), 2: (4, 8), 3: (4, 8)}
AMBUSH_LEVELS = {1: (), 2: (7,), 3: (6,)}

# Per mission and level, the kinds mixed into the waves (drawn in turn over the wave places, the
# first place of each wave staying a soldier) and the extras outside the waves.
KINDS = {
    2: {1: ["soldier1"], 2: ["soldier1"], 3: ["soldier2"], 4: ["soldier1", "soldier2"],
        5: ["soldier2"], 6: ["soldier1"], 7: ["soldier1", "soldier2"], 8: ["soldier2"],
        9: ["soldier1", "soldier2"], 10: ["soldier1", "soldier2"]},
    3: {1: ["ragdoll"], 2: ["creature", "ragdoll"], 3: ["ragdoll", "soldier2"],
        4: ["ragdoll", "soldier1"], 5: ["ragdoll", "soldier1"], 6: ["swimmer", "ragdoll"],
        7: ["ragdoll", "soldier2"], 8: ["ragdoll", "soldier1", "soldier2"], 9: ["ragdoll"],
        10: ["creature", "swimmer", "ragdoll"]},
}
# (ground sentries, tower guns, guards) per level; aim assist wherever a tower gun or guard is.
EXTRAS = {
    2: {2: (1, 0, 0), 4: (1, 0, 0), 5: (0, 0, 1), 6: (0, 1, 0), 8: (0, 0, 1), 9: (2, 0, 0),
        10: (1, 1, 0)},
    3: {1: (1, 0, 0), 3: (0, 1, 0), 5: (0, 0, 2), 7: (1, 1, 0), 9: (0, 2, 1), 10: (0, 1, 1)},
}
HELPER_LEVELS = {2: (8,), 3: (5,)}


# The most enemies with rifles (soldiers, ragdoll soldiers) a level holds: the variants and the
# creatures fight without hurting, so past this the waves are filled with them instead (in
# mission 1, which has only soldiers, the last waves are cut short).
ARMED_CAP = {1: 8, 2: 6, 3: 7}
# The most enemies of any kind: every one must be found and shot with the rounds a player has.
TOTAL_CAP = {1: 8, 2: 13, 3: 15}
ARMED = ("soldier", "ragdoll")


def kind_of(place):
    return place["kind"] if isinstance(place, dict) else "soldier"


def apply_kinds(record, mission, number):
    mix = KINDS.get(mission, {}).get(number, [])
    turn = 0
    for wave in record["waves"]:
        for i, at in enumerate(wave["enemies"]):
            if not mix or (i == 0 and len(wave["enemies"]) > 1):
                continue  # every wave keeps a soldier at its head
            wave["enemies"][i] = {"at": at, "kind": mix[turn % len(mix)]}
            turn += 1
    cap = ARMED_CAP[mission]
    armed = sum(1 for w in record["waves"] for p in w["enemies"] if kind_of(p) in ARMED)
    if mission == 1:
        for wave in reversed(record["waves"]):
            while armed > cap and len(wave["enemies"]) > 1:
                wave["enemies"].pop()
                armed -= 1
    else:
        calm = [k for k in mix if k not in ARMED] or ["soldier1", "soldier2"]
        turn = 0
        for wave in reversed(record["waves"]):
            for i in range(len(wave["enemies"]) - 1, 0, -1):
                if armed > cap and kind_of(wave["enemies"][i]) in ARMED:
                    place = wave["enemies"][i]
                    at = place["at"] if isinstance(place, dict) else place
                    wave["enemies"][i] = {"at": at, "kind": calm[turn % len(calm)]}
                    turn += 1
                    armed -= 1
    total = sum(len(w["enemies"]) for w in record["waves"])
    for wave in reversed(record["waves"]):
        while total > TOTAL_CAP[mission] and len(wave["enemies"]) > 1:
            wave["enemies"].pop()
            total -= 1
    record["totalEnemies"] = total


def extras(mission, number, half, record):
    rng = random.Random(mission * 1000 + number + 900)
    sentries, towers, guards = EXTRAS.get(mission, {}).get(number, (0, 0, 0))
    out = {}
    start = record["playerStart"]
    placed = []
    for i in range(sentries + towers):
        # Along the way from the player's start to the enemies, off to the sides.
        side = -1 if i % 2 == 0 else 1
        x = round(side * rng.uniform(half * 0.25, half * 0.45), 1)
        z = round(rng.uniform(-half * 0.2, half * 0.4), 1)
        yaw = round(math.degrees(math.atan2(start[0] - x, start[1] - z)), 1)
        placed.append({"at": [x, z], "yaw": yaw, "tower": i >= sentries})
    if placed:
        out["sentries"] = placed
    loops = []
    for _ in range(guards):
        cx = rng.uniform(-half * 0.3, half * 0.3)
        cz = rng.uniform(0, half * 0.4)
        r = rng.uniform(4, 7)
        loops.append({"waypoints": [[round(cx + r * math.cos(a), 1), round(cz + r * math.sin(a), 1)]
                                    for a in (0.0, math.pi / 2, math.pi, 3 * math.pi / 2)]})
    if loops:
        out["guards"] = loops
    if towers or guards:
        out["aimAssist"] = 2.5
    if number in HELPER_LEVELS.get(mission, ()):
        out["helper"] = {"at": [round(rng.uniform(-half * 0.3, half * 0.3), 1),
                                round(-half * 0.3, 1)],
                         "runTo": [round(-half * 0.4, 1), round(-half * 0.85, 1)],
                         "destroyTime": 6.0}
    return out


def level_time(record, d):
    """Seconds for the level: the old rule for the waves, plus time for the extras and tasks."""
    total = record["totalEnemies"]
    extra = 10 * len(record.get("sentries", [])) + 8 * len(record.get("guards", []))
    extra += 20 if "bombDoor" in record else 0
    extra += 15 if "hostage" in record else 0
    return int(max(90, min(300, 90 + 18 * total - 30 * d + extra)))


def ramp(levels):
    """No level holds more enemies than the one after it: an earlier level's last waves are cut
    back to the later level's count."""
    most = None
    for record in reversed(levels):
        total = record["totalEnemies"]
        if most is not None:
            for wave in reversed(record["waves"]):
                while total > most and len(wave["enemies"]) > 1:
                    wave["enemies"].pop()
                    total -= 1
            record["totalEnemies"] = total
            record["ref_LevelTime"] = level_time(record, record["difficulty"])
        most = total if most is None else min(most, total)
    return levels


def main():
    data = {
        "missions": [
            {"mission": m, "levels": ramp([level(m, n) for n in range(1, 11)])}
            for m in range(1, 4)
        ]
    }
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/data/levels.json"
    with open(out, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
