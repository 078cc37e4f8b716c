#pragma once
// The missions and levels of the gameplay scene as authored data (assets/data/levels.json),
// read and checked before any object is built.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/data_reader.h"
#include "content/enemy_tuning.h"

namespace rl {

/// Which enemy a wave's place holds (the data's "kind"; a bare placement is a soldier).
enum class EnemyKind {
  Soldier,   ///< "soldier": the human enemy with its body zones
  Soldier1,  ///< "soldier1": the variant that roams random points around where it stands
  Soldier2,  ///< "soldier2": the variant that keeps to an area round its post
  Ragdoll,   ///< "ragdoll": the soldier that falls as a ragdoll when it dies
  Creature,  ///< "creature": the swimming creature that turns angry when hurt
  Swimmer,   ///< "swimmer": the swimming creature with fixed numbers
};

/// The data's name of a kind ("soldier", "soldier1", ...).
const char* EnemyKindName(EnemyKind kind);

struct WaveData {
  std::string name = "Wave";
  std::vector<glm::vec2> enemies;  ///< ground placements (x, z)
  std::vector<EnemyKind> kinds;    ///< one per placement
};

/// A gun that fires on the player. A ground sentry sweeps round and fires without aiming; a
/// tower gun stands high, turns to the player within its reach and fires when it is ahead.
struct SentryData {
  glm::vec2 at{0.0f};
  float yaw = 0.0f;
  bool tower = false;
};

/// A guard that walks a loop of waypoints and turns on the player once it sees it.
struct GuardData {
  std::vector<glm::vec2> waypoints;  ///< at least one; the guard starts at the first
};

/// A figure asking for a helping hand: standing by it until the loader fills sends it off.
struct HelperData {
  glm::vec2 at{0.0f};
  glm::vec2 runTo{0.0f};
  float destroyTime = 6.0f;
};

/// The helicopter ride in, with the briefing typed over it.
struct IntroData {
  std::string briefing;
};

/// A hostage to free, and where it runs once freed.
struct HostageData {
  glm::vec2 at{0.0f};
  glm::vec2 runTo{0.0f};
  float destroyTime = 6.0f;  ///< seconds from release to removal
};

/// A barred door to blow open; `yaw` turns its face (0 faces +z).
struct BombDoorData {
  glm::vec2 at{0.0f};
  float yaw = 0.0f;
};

/// A corner held by the enemy: walking into it starts the failure cut-scene.
struct AmbushData {
  glm::vec2 at{0.0f};
  float radius = 4.0f;
};

struct LevelData {
  int number = 0;
  std::string environment;  ///< land, cave, base_land, industry
  std::string variation;    ///< snowy, rain_withGreen, storm_Desert, wind_WithRockyArea
  int layoutSeed = 0;
  float timeLimit = 0.0f;
  bool slowMotionOnLastHit = false;
  float effectDuration = 1.5f;
  glm::vec2 playerStart{0.0f};
  float difficulty = 0.0f;
  EnemyTuning enemy;
  std::vector<WaveData> waves;
  int totalEnemies = 0;
  // Scripted extras; a level has those its entry names.
  std::optional<IntroData> intro;
  std::optional<HostageData> hostage;
  std::optional<BombDoorData> bombDoor;
  std::optional<AmbushData> ambush;
  // Enemies outside the waves: they fight, but the level is won by the waves alone.
  std::vector<SentryData> sentries;
  std::vector<GuardData> guards;
  std::optional<HelperData> helper;
  /// How fast the camera is drawn onto a tower gun or a guard close ahead (0: no aim assist).
  float aimAssist = 0.0f;
};

struct MissionData {
  int number = 0;
  std::vector<LevelData> levels;
};

struct LevelCatalogue {
  std::vector<MissionData> missions;
  const LevelData* Find(int mission, int level) const;
};

/// Parses and checks a catalogue. On failure returns nothing and sets `error` to one line
/// naming `fileName`, the entry and the field ("levels.json: missions[0].levels[2].waves: ...").
std::optional<LevelCatalogue> ParseLevelCatalogue(const std::string& text,
                                                  const std::string& fileName, std::string& error);

/// Reads assets/data/levels.json (see AssetPath).
std::optional<LevelCatalogue> LoadLevelCatalogue(std::string& error);

/// The catalogue of this run, read once; null (with the error logged) when it is bad.
const LevelCatalogue* GameLevels();

}  // namespace rl
