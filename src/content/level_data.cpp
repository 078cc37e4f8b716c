/*
 * Turns the text of the levels file into a catalogue of missions and levels, refusing the whole
 * file at the first thing that breaks a rule. The parser walks missions, then levels, then each
 * level's waves, tasks and extras, and hands one reader down so that an error can name the exact
 * place, such as "missions[0].levels[2].waves[1]". Each helper returns false on failure and its
 * caller returns at once, so a half-read level never reaches the catalogue. The numbering checked
 * on the way in is what lets the lookup use mission and level numbers as positions. The game's own
 * catalogue is loaded on first use and kept.
 */
#include "content/level_data.h"

#include "content/world_builder.h"
#include "platform/log.h"
#include "platform/value.h"

namespace rl {

namespace {

// The chosen string itself is stored in the level, and the environment's also decides the world's
// half size, so a name added here needs a size there too.
const std::vector<std::string> kEnvironments = {"land", "cave", "base_land", "industry"};
const std::vector<std::string> kVariations = {"snowy", "rain_withGreen", "storm_Desert",
                                              "wind_WithRockyArea"};

// What one file may hold: enough for every campaign we make, small enough that no file can
// make the menus or a level hold more than they were made for.
constexpr int kMostMissions = 10;
constexpr int kMostLevels = 20;  // the level screen's buttons, and the most a video opens
constexpr std::size_t kMostWaves = 4;
// With four waves this allows 4 * 30 = 120 enemies in a level, the same product that bounds
// totalEnemies.
constexpr std::size_t kMostEnemiesPerWave = 30;

// The order must match EnemyKind: a name's position is cast to the enum when reading and the enum
// is cast back to a position for the name. A new kind goes in the same place in both.
const char* const kKindNames[] = {"soldier", "soldier1", "soldier2",
                                  "ragdoll", "creature", "swimmer"};

/// A wave's place: a bare placement [x, z] (a soldier), or {"at": [x, z], "kind": "..."},
/// inside the world of half size `half`.
bool WavePlace(DataReader& r, const Value& v, const std::string& where, float half, glm::vec2& at,
               EnemyKind& kind) {
  // Set before anything else because the bare [x, z] form names no kind and returns on the next
  // line.
  kind = EnemyKind::Soldier;
  if (!v.isRecord()) return r.Placement(v, where, half, at);
  const Value* p = r.Field(v, where, "at");
  if (!p || !r.Placement(*p, where + ".at", half, at)) return false;
  std::string name;
  const std::vector<std::string> names(std::begin(kKindNames), std::end(kKindNames));
  if (!r.Choice(v, where, "kind", names, name)) return false;
  // Turns the name into its position, and so into the kind: "ragdoll" is at index 3 and becomes
  // the enum's value 3.
  for (size_t k = 0; k < names.size(); ++k)
    if (names[k] == name) kind = static_cast<EnemyKind>(k);
  return true;
}

// The checks are chained, so reading stops at the first field that fails and the later ones keep
// the values they had.
bool ReadEnemy(DataReader& r, const Value& v, const std::string& at, EnemyTuning& e) {
  return r.Number(v, at, "enemy_alert_Dist", e.enemy_alert_Dist, 1, 200) &&
         r.Number(v, at, "player_damage_Dist", e.player_damage_Dist, 1, 200) &&
         r.Number(v, at, "petroling_area", e.petroling_area, 0.5f, 50) &&
         r.Number(v, at, "firing_dist", e.firing_dist, 1, 200) &&
         r.Number(v, at, "anger_Threshold", e.anger_Threshold, 0, 100) &&
         r.Number(v, at, "basic_speed", e.basic_speed, 0.1f, 20) &&
         r.Number(v, at, "player_chase_speed", e.player_chase_speed, 0.1f, 20) &&
         r.Number(v, at, "fake_chase_speed", e.fake_chase_speed, 0.1f, 20);
}

/// The record `name` if the level has one (its absence is no error).
const Value* Optional(const Value& record, const std::string& name) {
  // Unlike the reader's Field, whose null result the callers treat as a failure, this lookup
  // reports nothing, so a caller can simply skip a missing part.
  for (const auto& [key, value] : record.asRecord())
    if (key == name) return &value;
  return nullptr;
}

/// A placement [x, z] inside the world of half size `half`.
bool ReadPoint(DataReader& r, const Value& v, const std::string& at, const std::string& name,
               float half, glm::vec2& out) {
  const Value* p = r.Field(v, at, name);
  return p && r.Placement(*p, at + "." + name, half, out);
}

// Each task is optional. It is read into a local and copied to the level only once its fields have
// passed, so an absent task leaves the level's member as it was.
bool ReadTasks(DataReader& r, const Value& v, const std::string& at, float half, LevelData& l) {
  if (const Value* intro = Optional(v, "intro")) {
    IntroData i;
    if (!r.TextOrEmpty(*intro, at + ".intro", "briefing", i.briefing, kMostBriefingBytes))
      return false;
    l.intro = i;
  }
  if (const Value* hostage = Optional(v, "hostage")) {
    const std::string hat = at + ".hostage";
    // The start and the run's end are both held to the world's half size, so the hostage is never
    // sent to a point outside it.
    HostageData h;
    if (!ReadPoint(r, *hostage, hat, "at", half, h.at) ||
        !ReadPoint(r, *hostage, hat, "runTo", half, h.runTo) ||
        !r.Number(*hostage, hat, "destroyTime", h.destroyTime, 0, 60))
      return false;
    l.hostage = h;
  }
  if (const Value* door = Optional(v, "bombDoor")) {
    const std::string dat = at + ".bombDoor";
    BombDoorData d;
    if (!ReadPoint(r, *door, dat, "at", half, d.at) ||
        !r.Number(*door, dat, "yaw", d.yaw, -360, 360))
      return false;
    l.bombDoor = d;
  }
  if (const Value* ambush = Optional(v, "ambush")) {
    const std::string aat = at + ".ambush";
    AmbushData a;
    if (!ReadPoint(r, *ambush, aat, "at", half, a.at) ||
        !r.Number(*ambush, aat, "radius", a.radius, 1, 20))
      return false;
    l.ambush = a;
  }
  return true;
}

bool ReadExtras(DataReader& r, const Value& v, const std::string& at, float half, LevelData& l) {
  // Looked up first so that a level without sentries passes; once the key is there, the list must
  // hold 1 to 6 entries.
  if (Optional(v, "sentries")) {
    const Value::Array* list = r.List(v, at, "sentries", 1, 6);
    if (!list) return false;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string sat = at + ".sentries[" + std::to_string(i) + "]";
      SentryData s;
      if (!ReadPoint(r, (*list)[i], sat, "at", half, s.at) ||
          !r.Number((*list)[i], sat, "yaw", s.yaw, -360, 360) ||
          !r.Bool((*list)[i], sat, "tower", s.tower))
        return false;
      l.sentries.push_back(s);
    }
  }
  if (Optional(v, "guards")) {
    const Value::Array* list = r.List(v, at, "guards", 1, 6);
    if (!list) return false;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string gat = at + ".guards[" + std::to_string(i) + "]";
      // Every guard needs at least one waypoint and may have up to eight, kept in the order of the
      // file.
      const Value::Array* points = r.List((*list)[i], gat, "waypoints", 1, 8);
      if (!points) return false;
      GuardData g;
      for (size_t p = 0; p < points->size(); ++p) {
        glm::vec2 w;
        if (!r.Placement((*points)[p], gat + ".waypoints[" + std::to_string(p) + "]", half, w))
          return false;
        g.waypoints.push_back(w);
      }
      l.guards.push_back(std::move(g));
    }
  }
  if (const Value* helper = Optional(v, "helper")) {
    const std::string hat = at + ".helper";
    HelperData h;
    if (!ReadPoint(r, *helper, hat, "at", half, h.at) ||
        !ReadPoint(r, *helper, hat, "runTo", half, h.runTo) ||
        !r.Number(*helper, hat, "destroyTime", h.destroyTime, 0, 60))
      return false;
    l.helper = h;
  }
  // The number is read only when the key is present; otherwise the level keeps its default aim
  // assist.
  if (Optional(v, "aimAssist") && !r.Number(v, at, "aimAssist", l.aimAssist, 0, 20)) return false;
  return true;
}

bool ReadLevel(DataReader& r, const Value& v, const std::string& at, int expectedNumber,
               LevelData& l) {
  // The number must equal the level's place in the list plus one, because the catalogue's Find
  // goes straight to levels[number - 1].
  if (!r.Integer(v, at, "level", l.number, 1, kMostLevels)) return false;
  if (l.number != expectedNumber)
    return r.Fail(at + ".level", "is " + std::to_string(l.number) + ", expected " +
                                     std::to_string(expectedNumber));
  const Value* start = nullptr;
  // The environment has to be read before the placements below, since the world's half size that
  // bounds them is taken from it.
  if (!r.Choice(v, at, "environment", kEnvironments, l.environment) ||
      !r.Choice(v, at, "variation", kVariations, l.variation) ||
      !r.Integer(v, at, "layoutSeed", l.layoutSeed, INT_MIN, INT_MAX) ||
      !r.Number(v, at, "ref_LevelTime", l.timeLimit, 90, 300) ||
      !r.Bool(v, at, "activateSlowMotionOnLastHit", l.slowMotionOnLastHit) ||
      !r.Number(v, at, "effectDuration", l.effectDuration, 0.1f, 10) ||
      !r.Number(v, at, "difficulty", l.difficulty, 0, 1))
    return false;
  // Everything the level places stands inside its world.
  const float half = WorldHalfSize(l.environment);
  if (!(start = r.Field(v, at, "playerStart")) ||
      !r.Placement(*start, at + ".playerStart", half, l.playerStart))
    return false;
  const Value* enemy = r.Field(v, at, "enemy");
  if (!enemy || !ReadEnemy(r, *enemy, at + ".enemy", l.enemy)) return false;
  // No upper limit is given here, so that too many waves reach the check below and get its clearer
  // message.
  const Value::Array* waves = r.List(v, at, "waves", 1, SIZE_MAX);
  if (!waves) return false;
  if (waves->size() > kMostWaves)
    return r.Fail(at + ".waves", "a level has at most " + std::to_string(kMostWaves) + " waves");
  int sum = 0;
  for (size_t w = 0; w < waves->size(); ++w) {
    const std::string wat = at + ".waves[" + std::to_string(w) + "]";
    WaveData wave;
    if (!r.TextOrEmpty((*waves)[w], wat, "WaveName", wave.name, kMostNameBytes)) return false;
    const Value::Array* enemies = r.List((*waves)[w], wat, "enemies", 1, kMostEnemiesPerWave);
    if (!enemies) return false;
    for (size_t e = 0; e < enemies->size(); ++e) {
      glm::vec2 p;
      EnemyKind kind;
      if (!WavePlace(r, (*enemies)[e], wat + ".enemies[" + std::to_string(e) + "]", half, p, kind))
        return false;
      // Places and kinds are parallel lists: entry i of one belongs to entry i of the other, so
      // both must grow together.
      wave.enemies.push_back(p);
      wave.kinds.push_back(kind);
    }
    sum += static_cast<int>(wave.enemies.size());
    l.waves.push_back(std::move(wave));
  }
  // The file states the total as well as the enemies themselves, and the two must agree: waves of
  // 5 and 7 need totalEnemies 12, and 11 fails the level.
  if (!r.Integer(v, at, "totalEnemies", l.totalEnemies, 1,
                 static_cast<int>(kMostWaves * kMostEnemiesPerWave)))
    return false;
  if (l.totalEnemies != sum)
    return r.Fail(at + ".totalEnemies", "is " + std::to_string(l.totalEnemies) +
                                            " but the waves hold " + std::to_string(sum));
  // Tasks and extras come last, and the extras are not read when a task has failed.
  return ReadTasks(r, v, at, half, l) && ReadExtras(r, v, at, half, l);
}

}  // namespace

// The kind is used as an index without a range check, so it must be one of the named kinds.
const char* EnemyKindName(EnemyKind kind) { return kKindNames[static_cast<int>(kind)]; }

// Numbers count from 1: Find(1, 3) gives missions[0].levels[2], while 0 or a number past the end
// gives null. The pointer leads into this catalogue and lasts only as long as its lists stay
// unchanged.
const LevelData* LevelCatalogue::Find(int mission, int level) const {
  if (mission < 1 || mission > static_cast<int>(missions.size())) return nullptr;
  const auto& levels = missions[mission - 1].levels;
  if (level < 1 || level > static_cast<int>(levels.size())) return nullptr;
  return &levels[level - 1];
}

std::optional<LevelCatalogue> ParseLevelCatalogue(const std::string& text,
                                                  const std::string& fileName, std::string& error) {
  DataReader r(fileName, error);
  std::optional<Value> root = r.Parse(text);
  if (!root) return std::nullopt;
  const Value::Array* missions = r.List(*root, "", "missions", 1, kMostMissions);
  if (!missions) return std::nullopt;
  LevelCatalogue out;
  for (size_t m = 0; m < missions->size(); ++m) {
    const std::string at = "missions[" + std::to_string(m) + "]";
    MissionData mission;
    if (!r.Integer((*missions)[m], at, "mission", mission.number, 1, kMostMissions))
      return std::nullopt;
    // A file whose second mission is numbered 3 fails here, at "missions[1].mission", since index
    // 1 must hold mission 2.
    if (mission.number != static_cast<int>(m) + 1) {
      r.Fail(at + ".mission", "missions must be numbered 1, 2, ... in order");
      return std::nullopt;
    }
    const Value::Array* levels = r.List((*missions)[m], at, "levels", 1, kMostLevels);
    if (!levels) return std::nullopt;
    for (size_t l = 0; l < levels->size(); ++l) {
      LevelData level;
      if (!ReadLevel(r, (*levels)[l], at + ".levels[" + std::to_string(l) + "]",
                     static_cast<int>(l) + 1, level))
        return std::nullopt;
      mission.levels.push_back(std::move(level));
    }
    out.missions.push_back(std::move(mission));
  }
  return out;
}

std::optional<LevelCatalogue> LoadLevelCatalogue(std::string& error) {
  std::optional<std::string> text = ReadAssetText("data/levels.json", error);
  if (!text) return std::nullopt;
  // The path is passed on only as the name of the file being parsed; the text has already been
  // read.
  return ParseLevelCatalogue(*text, AssetPath("data/levels.json"), error);
}

const LevelCatalogue* GameLevels() {
  // The static is filled once, on the first call, and a failure is kept too: it is logged a single
  // time, and every later call returns null without reading the file again.
  static const std::optional<LevelCatalogue> catalogue = [] {
    std::string error;
    auto c = LoadLevelCatalogue(error);
    if (!c) LogDataError(error, "no level can be played");
    return c;
  }();
  // The address is that of the static's own value, so callers may keep the pointer while the game
  // runs but must check it for null.
  return catalogue ? &*catalogue : nullptr;
}

}  // namespace rl
