#include "content/world_builder.h"

#include <cmath>
#include <random>
#include <string>

#include "content/level_data.h"
#include "level/weather_effect.h"
#include "platform/game_object.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"

namespace rl {

namespace {

/// Colours of one variation: ground, cover, buildings, rock, foliage.
struct Palette {
  glm::vec3 ground, cover, building, rock, foliage;
  WeatherKind weather;
  float weatherIntensity;
};

Palette PaletteOf(const std::string& variation) {
  if (variation == "snowy")
    return {{0.88f, 0.9f, 0.94f},
            {0.45f, 0.42f, 0.38f},
            {0.6f, 0.62f, 0.66f},
            {0.55f, 0.57f, 0.6f},
            {0.2f, 0.35f, 0.28f},
            WeatherKind::Snow,
            0.8f};
  if (variation == "rain_withGreen")
    return {{0.28f, 0.45f, 0.22f},
            {0.42f, 0.36f, 0.26f},
            {0.52f, 0.5f, 0.46f},
            {0.4f, 0.4f, 0.38f},
            {0.16f, 0.42f, 0.16f},
            WeatherKind::Rain,
            0.9f};
  if (variation == "storm_Desert")
    return {{0.78f, 0.66f, 0.45f},
            {0.55f, 0.45f, 0.3f},
            {0.72f, 0.62f, 0.48f},
            {0.6f, 0.5f, 0.36f},
            {0.45f, 0.5f, 0.25f},
            WeatherKind::Dust,
            1.0f};
  return {{0.5f, 0.48f, 0.44f},
          {0.4f, 0.36f, 0.3f},
          {0.55f, 0.53f, 0.5f},
          {0.45f, 0.43f, 0.4f},
          {0.3f, 0.38f, 0.22f},
          WeatherKind::Dust,
          0.35f};
}

class Layout {
 public:
  Layout(const LevelData& level, GameObject* root, const std::vector<glm::vec2>& keepClear)
      : rng_(static_cast<std::uint32_t>(level.layoutSeed)),
        root_(root),
        clear_(keepClear),
        half_(WorldHalfSize(level.environment)),
        palette_(PaletteOf(level.variation)) {}

  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  float half() const { return half_; }
  const Palette& palette() const { return palette_; }

  /// A drawn, colliding solid standing on the ground (its base at y = base).
  GameObject* Solid(const std::string& name, MeshKind mesh, glm::vec3 centre, glm::vec3 size,
                    glm::vec3 colour, float yaw = 0.0f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(root_->transform(), false);
    go->transform()->localPosition = centre;
    go->transform()->localRotation = glm::quat(glm::vec3(0.0f, glm::radians(yaw), 0.0f));
    go->transform()->localScale = size;
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material.color = glm::vec4(colour, 1.0f);
    if (mesh == MeshKind::Sphere)
      go->AddComponent<SphereCollider>();
    else
      go->AddComponent<BoxCollider>();  // cylinders collide as their boxes: cheap and fair
    return go;
  }

  /// Somewhere on the ground at least `radius` + a margin from every kept-clear point and
  /// from what was placed before; false after a bounded number of tries.
  bool FreeSpot(float radius, glm::vec2& out, float edge = 4.0f) {
    for (int attempt = 0; attempt < 40; ++attempt) {
      glm::vec2 p{Uniform(-half_ + edge, half_ - edge), Uniform(-half_ + edge, half_ - edge)};
      if (Clear(p, radius)) {
        placed_.push_back({p, radius});
        out = p;
        return true;
      }
    }
    return false;
  }

 private:
  bool Clear(glm::vec2 p, float radius) const {
    constexpr float kAround = 3.0f;  // room for a soldier to stand and walk round
    for (glm::vec2 c : clear_)
      if (glm::distance(c, p) < radius + kAround) return false;
    for (const auto& [q, r] : placed_)
      if (glm::distance(q, p) < radius + r + 1.5f) return false;
    return true;
  }

  std::mt19937 rng_;
  GameObject* root_;
  std::vector<glm::vec2> clear_;
  std::vector<std::pair<glm::vec2, float>> placed_;
  float half_;
  Palette palette_;
};

void Ground(Layout& l, bool roofed) {
  const float h = l.half();
  l.Solid("Ground", MeshKind::Box, {0, -0.5f, 0}, {2 * h, 1, 2 * h}, l.palette().ground);
  // Boundaries: walls round the edge, taller in a cave; a cave also has a roof of rock.
  const float wall = roofed ? 12.0f : 4.0f;
  const glm::vec3 c = roofed ? l.palette().rock : l.palette().cover;
  l.Solid("Boundary_N", MeshKind::Box, {0, wall / 2, h + 0.5f}, {2 * h + 2, wall, 1}, c);
  l.Solid("Boundary_S", MeshKind::Box, {0, wall / 2, -h - 0.5f}, {2 * h + 2, wall, 1}, c);
  l.Solid("Boundary_E", MeshKind::Box, {h + 0.5f, wall / 2, 0}, {1, wall, 2 * h + 2}, c);
  l.Solid("Boundary_W", MeshKind::Box, {-h - 0.5f, wall / 2, 0}, {1, wall, 2 * h + 2}, c);
}

void Cover(Layout& l, int count) {
  glm::vec2 p;
  for (int i = 0; i < count && l.FreeSpot(1.5f, p); ++i) {
    const bool sandbags = i % 2 == 0;
    const glm::vec3 size = sandbags ? glm::vec3{2.6f, 1.1f, 0.8f} : glm::vec3{1.3f, 1.3f, 1.3f};
    l.Solid(sandbags ? "Sandbags" : "Crate", MeshKind::Box, {p.x, size.y / 2, p.y}, size,
            l.palette().cover, l.Uniform(0, 180));
  }
}

void Buildings(Layout& l, int count, float minSize, float maxSize, float minHeight,
               float maxHeight) {
  glm::vec2 p;
  for (int i = 0; i < count; ++i) {
    const glm::vec3 size{l.Uniform(minSize, maxSize), l.Uniform(minHeight, maxHeight),
                         l.Uniform(minSize, maxSize)};
    if (!l.FreeSpot(std::max(size.x, size.z) * 0.75f, p, 8.0f)) break;
    GameObject* b =
        l.Solid("Building", MeshKind::Box, {p.x, size.y / 2, p.y}, size, l.palette().building);
    // A flat roof edge in the cover colour so buildings read at a distance.
    l.Solid("Roof", MeshKind::Box, {p.x, size.y + 0.15f, p.y}, {size.x + 0.4f, 0.3f, size.z + 0.4f},
            l.palette().cover);
    (void)b;
  }
}

void Props(Layout& l, const std::string& variation, int count) {
  glm::vec2 p;
  for (int i = 0; i < count && l.FreeSpot(1.2f, p); ++i) {
    if (variation == "rain_withGreen" || variation == "snowy") {
      l.Solid("TreeTrunk", MeshKind::Cylinder, {p.x, 1.5f, p.y}, {0.5f, 3.0f, 0.5f},
              {0.35f, 0.25f, 0.15f});
      l.Solid("TreeCrown", MeshKind::Sphere, {p.x, 3.8f, p.y}, {2.4f, 2.4f, 2.4f},
              l.palette().foliage);
    } else if (variation == "wind_WithRockyArea") {
      const float s = l.Uniform(1.2f, 2.6f);
      l.Solid("Rock", MeshKind::Sphere, {p.x, s * 0.35f, p.y}, {s, s * 0.8f, s}, l.palette().rock);
    } else {
      l.Solid("Barrel", MeshKind::Cylinder, {p.x, 0.6f, p.y}, {0.8f, 1.2f, 0.8f},
              {0.45f, 0.2f, 0.15f});
    }
  }
}

void AddWeather(GameObject* root, const Palette& p) {
  GameObject* go = GameObject::Create("Weather");
  go->transform()->SetParent(root->transform(), false);
  auto* w = go->AddComponent<WeatherEffect>();
  w->kind = p.weather;
  w->intensity = p.weatherIntensity;
  w->wind = p.weather == WeatherKind::Dust ? glm::vec3(3, 0, 1) : glm::vec3(0.5f, 0, 0);
}

}  // namespace

float WorldHalfSize(const std::string& environment) {
  if (environment == "cave") return 40.0f;
  if (environment == "base_land") return 55.0f;
  if (environment == "industry") return 50.0f;
  return 60.0f;
}

GameObject* BuildLevelWorld(const LevelData& level, const std::string& name,
                            const std::vector<glm::vec2>& keepClear) {
  GameObject* root = GameObject::Create(name);
  root->SetActive(false);
  auto* surface = root->AddComponent<NavMeshSurface>();
  surface->agentRadius = 0.4f;
  surface->agentHeight = 1.8f;
  Layout l(level, root, keepClear);
  const std::string& env = level.environment;
  Ground(l, env == "cave");
  if (env == "land") {
    Buildings(l, 4, 5, 9, 3, 5);
    Cover(l, 14);
    Props(l, level.variation, 18);
  } else if (env == "cave") {
    // Pillars of rock instead of buildings; the roof is left open so the sky lights it.
    glm::vec2 p;
    for (int i = 0; i < 10 && l.FreeSpot(2.0f, p, 6.0f); ++i)
      l.Solid("Pillar", MeshKind::Cylinder, {p.x, 6, p.y}, {3, 12, 3}, l.palette().rock);
    Cover(l, 12);
    Props(l, "wind_WithRockyArea", 10);
  } else if (env == "base_land") {
    Buildings(l, 7, 6, 12, 3, 6);
    Cover(l, 18);
    Props(l, level.variation, 8);
  } else {
    Buildings(l, 9, 5, 10, 5, 10);
    Cover(l, 16);
    Props(l, "storm_Desert", 12);  // barrels and drums among the sheds
  }
  AddWeather(root, l.palette());
  return root;
}

}  // namespace rl
