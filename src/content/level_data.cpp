#include "content/level_data.h"

#include "platform/log.h"
#include "platform/value.h"

namespace rl {

namespace {

const std::vector<std::string> kEnvironments = {"land", "cave", "base_land", "industry"};
const std::vector<std::string> kVariations = {"snowy", "rain_withGreen", "storm_Desert",
                                              "wind_WithRockyArea"};

const char* const kKindNames[] = {"soldier", "soldier1", "soldier2",
                                  "ragdoll", "creature", "swimmer"};

/// A wave's place: a bare placement [x, z] (a soldier), or {"at": [x, z], "kind": "..."}.
bool Point(DataReader& r, const Value& v, const std::string& where, glm::vec2& out);
bool WavePlace(DataReader& r, const Value& v, const std::string& where, glm::vec2& at,
               EnemyKind& kind) {
  kind = EnemyKind::Soldier;
  if (!v.isRecord()) return Point(r, v, where, at);
  const Value* p = r.Field(v, where, "at");
  if (!p || !Point(r, *p, where + ".at", at)) return false;
  std::string name;
  const std::vector<std::string> names(std::begin(kKindNames), std::end(kKindNames));
  if (!r.Choice(v, where, "kind", names, name)) return false;
  for (size_t k = 0; k < names.size(); ++k)
    if (names[k] == name) kind = static_cast<EnemyKind>(k);
  return true;
}

/// A placement [x, z] on the ground.
bool Point(DataReader& r, const Value& v, const std::string& where, glm::vec2& out) {
  if (!v.isArray() || v.asArray().size() != 2 || !v.asArray()[0].isNumber() ||
      !v.asArray()[1].isNumber())
    return r.Fail(where, "expected a placement [x, z]");
  out = {static_cast<float>(v.asArray()[0].asDouble()),
         static_cast<float>(v.asArray()[1].asDouble())};
  return true;
}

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
  for (const auto& [key, value] : record.asRecord())
    if (key == name) return &value;
  return nullptr;
}

bool ReadPoint(DataReader& r, const Value& v, const std::string& at, const std::string& name,
               glm::vec2& out) {
  const Value* p = r.Field(v, at, name);
  return p && Point(r, *p, at + "." + name, out);
}

bool ReadTasks(DataReader& r, const Value& v, const std::string& at, LevelData& l) {
  if (const Value* intro = Optional(v, "intro")) {
    const std::string iat = at + ".intro";
    const Value* text = r.Field(*intro, iat, "briefing");
    if (!text) return false;
    if (!text->isString()) return r.Fail(iat + ".briefing", "expected a text");
    l.intro = IntroData{text->asString()};
  }
  if (const Value* hostage = Optional(v, "hostage")) {
    const std::string hat = at + ".hostage";
    HostageData h;
    if (!ReadPoint(r, *hostage, hat, "at", h.at) ||
        !ReadPoint(r, *hostage, hat, "runTo", h.runTo) ||
        !r.Number(*hostage, hat, "destroyTime", h.destroyTime, 0, 60))
      return false;
    l.hostage = h;
  }
  if (const Value* door = Optional(v, "bombDoor")) {
    const std::string dat = at + ".bombDoor";
    BombDoorData d;
    if (!ReadPoint(r, *door, dat, "at", d.at) || !r.Number(*door, dat, "yaw", d.yaw, -360, 360))
      return false;
    l.bombDoor = d;
  }
  if (const Value* ambush = Optional(v, "ambush")) {
    const std::string aat = at + ".ambush";
    AmbushData a;
    if (!ReadPoint(r, *ambush, aat, "at", a.at) ||
        !r.Number(*ambush, aat, "radius", a.radius, 1, 20))
      return false;
    l.ambush = a;
  }
  return true;
}

bool ReadExtras(DataReader& r, const Value& v, const std::string& at, LevelData& l) {
  if (Optional(v, "sentries")) {
    const Value::Array* list = r.List(v, at, "sentries", 1, 6);
    if (!list) return false;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string sat = at + ".sentries[" + std::to_string(i) + "]";
      SentryData s;
      if (!ReadPoint(r, (*list)[i], sat, "at", s.at) ||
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
      const Value::Array* points = r.List((*list)[i], gat, "waypoints", 1, 8);
      if (!points) return false;
      GuardData g;
      for (size_t p = 0; p < points->size(); ++p) {
        glm::vec2 w;
        if (!Point(r, (*points)[p], gat + ".waypoints[" + std::to_string(p) + "]", w)) return false;
        g.waypoints.push_back(w);
      }
      l.guards.push_back(std::move(g));
    }
  }
  if (const Value* helper = Optional(v, "helper")) {
    const std::string hat = at + ".helper";
    HelperData h;
    if (!ReadPoint(r, *helper, hat, "at", h.at) || !ReadPoint(r, *helper, hat, "runTo", h.runTo) ||
        !r.Number(*helper, hat, "destroyTime", h.destroyTime, 0, 60))
      return false;
    l.helper = h;
  }
  if (Optional(v, "aimAssist") && !r.Number(v, at, "aimAssist", l.aimAssist, 0, 20)) return false;
  return true;
}

bool ReadLevel(DataReader& r, const Value& v, const std::string& at, int expectedNumber,
               LevelData& l) {
  if (!r.Integer(v, at, "level", l.number)) return false;
  if (l.number != expectedNumber)
    return r.Fail(at + ".level", "is " + std::to_string(l.number) + ", expected " +
                                     std::to_string(expectedNumber));
  const Value* start = nullptr;
  if (!r.Choice(v, at, "environment", kEnvironments, l.environment) ||
      !r.Choice(v, at, "variation", kVariations, l.variation) ||
      !r.Integer(v, at, "layoutSeed", l.layoutSeed) ||
      !r.Number(v, at, "ref_LevelTime", l.timeLimit, 90, 300) ||
      !r.Bool(v, at, "activateSlowMotionOnLastHit", l.slowMotionOnLastHit) ||
      !r.Number(v, at, "effectDuration", l.effectDuration, 0.1f, 10) ||
      !(start = r.Field(v, at, "playerStart")) ||
      !Point(r, *start, at + ".playerStart", l.playerStart) ||
      !r.Number(v, at, "difficulty", l.difficulty, 0, 1))
    return false;
  const Value* enemy = r.Field(v, at, "enemy");
  if (!enemy || !ReadEnemy(r, *enemy, at + ".enemy", l.enemy)) return false;
  const Value::Array* waves = r.List(v, at, "waves", 1);
  if (!waves) return false;
  if (waves->size() > 4) return r.Fail(at + ".waves", "a level has at most 4 waves");
  int sum = 0;
  for (size_t w = 0; w < waves->size(); ++w) {
    const std::string wat = at + ".waves[" + std::to_string(w) + "]";
    WaveData wave;
    const Value* name = r.Field((*waves)[w], wat, "WaveName");
    if (!name) return false;
    if (!name->isString()) return r.Fail(wat + ".WaveName", "expected a text");
    wave.name = name->asString();
    const Value::Array* enemies = r.List((*waves)[w], wat, "enemies", 1);
    if (!enemies) return false;
    for (size_t e = 0; e < enemies->size(); ++e) {
      glm::vec2 p;
      EnemyKind kind;
      if (!WavePlace(r, (*enemies)[e], wat + ".enemies[" + std::to_string(e) + "]", p, kind))
        return false;
      wave.enemies.push_back(p);
      wave.kinds.push_back(kind);
    }
    sum += static_cast<int>(wave.enemies.size());
    l.waves.push_back(std::move(wave));
  }
  if (!r.Integer(v, at, "totalEnemies", l.totalEnemies)) return false;
  if (l.totalEnemies != sum)
    return r.Fail(at + ".totalEnemies", "is " + std::to_string(l.totalEnemies) +
                                            " but the waves hold " + std::to_string(sum));
  return ReadTasks(r, v, at, l) && ReadExtras(r, v, at, l);
}

}  // namespace

const char* EnemyKindName(EnemyKind kind) { return kKindNames[static_cast<int>(kind)]; }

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
  const Value::Array* missions = r.List(*root, "top level", "missions", 1);
  if (!missions) return std::nullopt;
  LevelCatalogue out;
  for (size_t m = 0; m < missions->size(); ++m) {
    const std::string at = "missions[" + std::to_string(m) + "]";
    MissionData mission;
    if (!r.Integer((*missions)[m], at, "mission", mission.number)) return std::nullopt;
    if (mission.number != static_cast<int>(m) + 1) {
      r.Fail(at + ".mission", "missions must be numbered 1, 2, ... in order");
      return std::nullopt;
    }
    const Value::Array* levels = r.List((*missions)[m], at, "levels", 1);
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
  return ParseLevelCatalogue(*text, AssetPath("data/levels.json"), error);
}

const LevelCatalogue* GameLevels() {
  static const std::optional<LevelCatalogue> catalogue = [] {
    std::string error;
    auto c = LoadLevelCatalogue(error);
    if (!c) log::Error(error);
    return c;
  }();
  return catalogue ? &*catalogue : nullptr;
}

}  // namespace rl
