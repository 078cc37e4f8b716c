#include "content/world_builder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include <glm/gtc/constants.hpp>

#include "content/level_data.h"
#include "level/weather_effect.h"
#include "platform/game_object.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"

namespace rl {

namespace {

// ---------------------------------------------------------------------------------------------
// Noise for shapes (terrain, rocks): smooth value noise from a hash of the lattice.

float Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(y) * 0xd8163841u ^
                    static_cast<std::uint32_t>(seed) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}

float Noise(float x, float y, int seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

float Fbm(float x, float y, int seed, int octaves = 3) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * Noise(x, y, seed + o * 31);
    total += weight;
    x *= 2.03f;
    y *= 2.03f;
    weight *= 0.5f;
  }
  return sum / total;
}

// ---------------------------------------------------------------------------------------------
// Shared meshes, built once per process.

using MeshPtr = std::shared_ptr<const CustomMesh>;

/// A lat-long ball of diameter about 1 whose radius is pushed in and out by noise
/// (`roughness` 0 is a plain ball); `flat` cuts the bottom flat below that height.
MeshPtr Lumpy(int seed, float roughness, float flat, int rings = 6, int segments = 9) {
  std::vector<glm::vec3> p;
  std::vector<std::uint32_t> idx;
  for (int r = 0; r <= rings; ++r) {
    const float theta = glm::pi<float>() * static_cast<float>(r) / rings;  // 0 top .. pi bottom
    for (int s = 0; s <= segments; ++s) {
      const float phi = glm::two_pi<float>() * static_cast<float>(s % segments) / segments;
      glm::vec3 d(std::sin(theta) * std::cos(phi), std::cos(theta),
                  std::sin(theta) * std::sin(phi));
      const float n = Fbm(d.x * 1.7f + 3.0f, d.z * 1.7f + d.y * 2.3f + 5.0f, seed, 2);
      glm::vec3 v = d * (0.5f * (1.0f + roughness * (n - 0.5f) * 2.0f));
      v.y = std::max(v.y, flat);
      p.push_back(v);
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint32_t>(r * row + s), b = a + 1,
                 c = static_cast<std::uint32_t>(a + row), d = c + 1;
      // Outward: (b - a) x (c - a) points away from the centre.
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  return MakeCustomMesh(std::move(p), std::move(idx));
}

/// A cone of base diameter 1 at y = 0 and apex at y = 1.
MeshPtr Cone() {
  static const MeshPtr mesh = [] {
    constexpr int kSides = 8;
    std::vector<glm::vec3> p, n;
    std::vector<std::uint32_t> idx;
    for (int s = 0; s < kSides; ++s) {
      const float a0 = glm::two_pi<float>() * s / kSides,
                  a1 = glm::two_pi<float>() * (s + 1) / kSides;
      const float am = (a0 + a1) * 0.5f;
      const glm::vec3 b0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0));
      const glm::vec3 b1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
      const auto base = static_cast<std::uint32_t>(p.size());
      p.insert(p.end(), {b0, b1, {0, 1, 0}});
      const auto side = [](float a) {
        return glm::normalize(glm::vec3(std::cos(a), 0.5f, std::sin(a)));
      };
      n.insert(n.end(), {side(a0), side(a1), side(am)});
      idx.insert(idx.end(), {base, base + 2, base + 1});
    }
    return MakeCustomMesh(std::move(p), std::move(idx), std::move(n));
  }();
  return mesh;
}

/// A gable roof: 1 wide (x), 1 long (z), from y = 0 to its ridge at y = 1 along z.
MeshPtr Gable() {
  static const MeshPtr mesh = [] {
    const glm::vec3 l0(-0.5f, 0, -0.5f), l1(-0.5f, 0, 0.5f), r0(0.5f, 0, -0.5f), r1(0.5f, 0, 0.5f);
    const glm::vec3 t0(0, 1, -0.5f), t1(0, 1, 0.5f);
    std::vector<glm::vec3> p;
    std::vector<std::uint32_t> idx;
    const auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
      const auto base = static_cast<std::uint32_t>(p.size());
      p.insert(p.end(), {a, b, c});
      idx.insert(idx.end(), {base, base + 1, base + 2});
    };
    const auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
      tri(a, b, c);
      tri(a, c, d);
    };
    quad(l0, l1, t1, t0);  // left slope, faces -x and up
    quad(r1, r0, t0, t1);  // right slope
    tri(l0, t0, r0);       // gable ends
    tri(r1, t1, l1);
    // Flat-shaded: each face keeps its own vertices, normals from the triangles.
    return MakeCustomMesh(std::move(p), std::move(idx));
  }();
  return mesh;
}

MeshPtr RockMesh(int variant) {
  static const MeshPtr meshes[3] = {Lumpy(11, 0.45f, -0.2f), Lumpy(23, 0.55f, -0.15f),
                                    Lumpy(37, 0.4f, -0.25f)};
  return meshes[variant % 3];
}

MeshPtr BlobMesh(int variant) {
  static const MeshPtr meshes[2] = {Lumpy(51, 0.3f, -1.0f), Lumpy(67, 0.35f, -1.0f)};
  return meshes[variant % 2];
}

MeshPtr PillarMesh() {
  // A rough column 1 wide and 1 tall, from y = 0 up.
  static const MeshPtr mesh = [] {
    constexpr int kSides = 10, kRows = 6;
    std::vector<glm::vec3> p;
    std::vector<std::uint32_t> idx;
    for (int r = 0; r <= kRows; ++r) {
      const float y = static_cast<float>(r) / kRows;
      const float waist = 0.75f + 0.25f * std::abs(y * 2 - 1);  // narrower in the middle
      for (int s = 0; s <= kSides; ++s) {
        const float a = glm::two_pi<float>() * (s % kSides) / kSides;
        const float n = Fbm(std::cos(a) * 2 + 7, std::sin(a) * 2 + y * 4, 91, 2);
        const float radius = 0.5f * waist * (0.8f + 0.4f * n);
        p.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
      }
    }
    for (int r = 0; r < kRows; ++r)
      for (int s = 0; s < kSides; ++s) {
        const auto a = static_cast<std::uint32_t>(r * (kSides + 1) + s), b = a + 1,
                   c = a + kSides + 1, d = c + 1;
        idx.insert(idx.end(), {a, c, b, b, c, d});
      }
    return MakeCustomMesh(std::move(p), std::move(idx));
  }();
  return mesh;
}

// ---------------------------------------------------------------------------------------------
// Looks of the four variations

struct Mat {
  glm::vec3 color{0.5f};
  Surface surface = Surface::None;
  float scale = 0.5f;  // tiles per metre
  float specular = 0.0f;
  float emissive = 0.0f;
  bool unlit = false;
  float sway = 0.0f;
  bool shadow = true;
  float alpha = 1.0f;
};

glm::vec3 Hex(std::uint32_t rgb) {
  return {static_cast<float>(rgb >> 16 & 255) / 255.0f, static_cast<float>(rgb >> 8 & 255) / 255.0f,
          static_cast<float>(rgb & 255) / 255.0f};
}

enum class TreeKind { Conifer, Broadleaf, Palm, BentPine };

struct Look {
  Mat ground, rock, foliage, trunk, bush, sandbag, concrete, metal, wood, canvas, brick, plaster;
  Mat roof, asphalt, snowCap;
  glm::vec3 containers[4];
  TreeKind tree = TreeKind::Broadleaf;
  bool snowCaps = false;
  float hills = 1.0f;  // height of the rolling terrain
  int outcrops = 7;    // clusters of rock on open land
  WeatherKind weather = WeatherKind::None;
  float weatherIntensity = 1.0f;
  glm::vec3 wind{0.0f};
};

Look LookOf(const std::string& variation) {
  Look l;
  l.rock = {Hex(0x8A857C), Surface::Rock, 0.35f};
  l.trunk = {Hex(0x5A4330), Surface::Bark, 1.0f};
  l.concrete = {Hex(0x9A9893), Surface::Concrete, 0.25f};
  l.metal = {Hex(0x7D8388), Surface::Metal, 0.5f, 0.15f};
  l.wood = {Hex(0x8A6440), Surface::Wood, 0.5f};
  l.canvas = {Hex(0x6B6A48), Surface::Camo, 0.5f};
  l.brick = {Hex(0x9A5A44), Surface::Brick, 0.35f};
  l.plaster = {Hex(0xB8B0A0), Surface::Concrete, 0.3f};
  l.roof = {Hex(0x6A5548), Surface::Metal, 0.6f, 0.1f};
  l.asphalt = {Hex(0x5C5C5A), Surface::Asphalt, 0.25f};
  l.sandbag = {Hex(0xA89A74), Surface::Sand, 1.0f};
  l.containers[0] = Hex(0x9C3B2A);
  l.containers[1] = Hex(0x2F5E8C);
  l.containers[2] = Hex(0x4E7440);
  l.containers[3] = Hex(0xC07A2A);
  if (variation == "snowy") {
    l.ground = {Hex(0xE8EEF3), Surface::Snow, 0.2f};
    l.rock = {Hex(0x7E838A), Surface::Rock, 0.35f};
    l.foliage = {Hex(0x2D4A38), Surface::Foliage, 0.8f, 0, 0, false, 0.04f};
    l.bush = {Hex(0x3C5244), Surface::Foliage, 1.0f, 0, 0, false, 0.03f};
    l.snowCap = {Hex(0xE4EAF0), Surface::Snow, 0.6f};
    l.roof = {Hex(0xD8DEE4), Surface::Snow, 0.4f};
    l.sandbag = {Hex(0x9C9A8E), Surface::Sand, 1.0f};
    l.canvas = {Hex(0xB8BCC0), Surface::Camo, 0.5f};
    l.tree = TreeKind::Conifer;
    l.snowCaps = true;
    l.hills = 1.2f;
    l.weather = WeatherKind::Snow;
    l.weatherIntensity = 0.85f;
    l.wind = {0.6f, 0, 0.2f};
  } else if (variation == "rain_withGreen") {
    l.ground = {Hex(0x4F7A3A) * 0.9f, Surface::Grass, 0.3f};  // wet: a little darker
    l.foliage = {Hex(0x3E6A2C), Surface::Foliage, 0.8f, 0, 0, false, 0.05f};
    l.bush = {Hex(0x42682E), Surface::Foliage, 1.0f, 0, 0, false, 0.05f};
    l.trunk = {Hex(0x4A3828), Surface::Bark, 1.0f};
    l.asphalt = {Hex(0x4A4A4C), Surface::Asphalt, 0.25f, 0.25f};  // wet: it shines
    l.metal.specular = 0.3f;
    l.tree = TreeKind::Broadleaf;
    l.hills = 1.0f;
    l.weather = WeatherKind::Rain;
    l.weatherIntensity = 0.9f;
    l.wind = {0.8f, 0, 0.3f};
  } else if (variation == "storm_Desert") {
    l.ground = {Hex(0xC9A66B), Surface::Sand, 0.15f};
    l.rock = {Hex(0xA88A62), Surface::Rock, 0.35f};
    l.foliage = {Hex(0x6E7A3A), Surface::Foliage, 0.8f, 0, 0, false, 0.06f};
    l.bush = {Hex(0x8A7A4A), Surface::Foliage, 1.0f, 0, 0, false, 0.06f};
    l.trunk = {Hex(0x8A6E4E), Surface::Bark, 1.0f};
    l.concrete = {Hex(0xB8A487), Surface::Concrete, 0.25f};
    l.plaster = {Hex(0xC8B48E), Surface::Concrete, 0.3f};
    l.canvas = {Hex(0xB09A6E), Surface::Camo, 0.5f};
    l.sandbag = {Hex(0xB9A47A), Surface::Sand, 1.0f};
    l.asphalt = {Hex(0x7A6A56), Surface::Asphalt, 0.25f};
    l.tree = TreeKind::Palm;
    l.hills = 1.6f;  // dunes
    l.weather = WeatherKind::Dust;
    l.weatherIntensity = 1.0f;
    l.wind = {3.0f, 0, 1.0f};
  } else {  // wind_WithRockyArea
    // Dry grass: the grass texture leans green, so the colour leans the other way to read as
    // straw and bare earth on screen.
    l.ground = {Hex(0xAC7C70), Surface::Grass, 0.3f};
    l.rock = {Hex(0x8A857C), Surface::Rock, 0.3f};
    l.foliage = {Hex(0x3F5A36), Surface::Foliage, 0.8f, 0, 0, false, 0.09f};
    l.bush = {Hex(0x96725A), Surface::Grass, 1.0f, 0, 0, false, 0.1f};
    l.tree = TreeKind::BentPine;
    l.outcrops = 12;  // rocky: more bare rock breaks through
    l.hills = 1.4f;
    l.weather = WeatherKind::Leaves;
    l.weatherIntensity = 0.8f;
    l.wind = {4.0f, 0, 1.5f};
  }
  return l;
}

// ---------------------------------------------------------------------------------------------
// Placing things

enum PartKind { kDecor = 0, kSolid = 1, kShape = 2 };

class Layout {
 public:
  Layout(const LevelData& level, GameObject* root, const std::vector<glm::vec2>& keepClear)
      : rng_(static_cast<std::uint32_t>(level.layoutSeed)),
        seed_(level.layoutSeed),
        root_(root),
        clear_(keepClear),
        half_(WorldHalfSize(level.environment)),
        look_(LookOf(level.variation)),
        start_(level.playerStart) {}

  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  float half() const { return half_; }
  int seed() const { return seed_; }
  const Look& look() const { return look_; }
  GameObject* root() const { return root_; }
  glm::vec2 start() const { return start_; }
  const std::vector<glm::vec2>& keepClear() const { return clear_; }

  /// An empty object to build a prop under: at (p.x, y, p.y), turned by yaw degrees.
  GameObject* Group(const std::string& name, glm::vec2 p, float yaw, float y = 0.0f,
                    GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent((parent ? parent : root_)->transform(), false);
    go->transform()->localPosition = {p.x, y, p.y};
    go->transform()->localRotation = glm::quat(glm::vec3(0.0f, glm::radians(yaw), 0.0f));
    return go;
  }

  /// A drawn piece under `parent` (the world when null). kSolid pieces collide (boxes and
  /// cylinders as their boxes, spheres as spheres, custom meshes as their bounding box) and are
  /// baked into the navigation mesh; kShape pieces are only baked; kDecor pieces only draw.
  GameObject* Part(GameObject* parent, const std::string& name, MeshKind mesh, glm::vec3 centre,
                   glm::vec3 size, const Mat& m, int kind = kSolid, glm::vec3 euler = {0, 0, 0},
                   MeshPtr custom = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent((parent ? parent : root_)->transform(), false);
    go->transform()->localPosition = centre;
    go->transform()->localRotation = glm::quat(glm::radians(euler));
    go->transform()->localScale = size;
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->customMesh = std::move(custom);
    r->material.color = glm::vec4(m.color, m.alpha);
    r->material.surface = m.surface;
    r->material.texture_scale = m.scale;
    r->material.specular = m.specular;
    r->material.shininess = 24.0f;
    r->material.emissive = m.emissive;
    r->material.unlit = m.unlit;
    r->material.sway = m.sway;
    r->material.casts_shadow = m.shadow;
    r->isStatic = true;  // the level's geometry stays where it is built
    if (kind == kDecor) go->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
    if (kind != kSolid) return go;
    if (mesh == MeshKind::Sphere) {
      go->AddComponent<SphereCollider>();
    } else if (mesh == MeshKind::Custom && r->customMesh) {
      auto* box = go->AddComponent<BoxCollider>();
      box->center = (r->customMesh->bounds_min + r->customMesh->bounds_max) * 0.5f;
      box->size = (r->customMesh->bounds_max - r->customMesh->bounds_min) * 0.85f;
    } else {
      go->AddComponent<BoxCollider>();
    }
    return go;
  }

  /// Somewhere on the ground at least `radius` + a margin from every kept-clear point and
  /// from what was placed before; false after a bounded number of tries.
  bool FreeSpot(float radius, glm::vec2& out, float edge = 4.0f, float around = 3.0f) {
    for (int attempt = 0; attempt < 40; ++attempt) {
      glm::vec2 p{Uniform(-half_ + edge, half_ - edge), Uniform(-half_ + edge, half_ - edge)};
      if (Clear(p, radius, around)) {
        Reserve(p, radius);
        out = p;
        return true;
      }
    }
    return false;
  }

  /// True when a footprint of `radius` at p keeps `around` metres from the kept-clear points
  /// and stays off what was placed before.
  bool Clear(glm::vec2 p, float radius, float around = 3.0f) const {
    if (std::abs(p.x) > half_ - radius - 1.0f || std::abs(p.y) > half_ - radius - 1.0f)
      return false;
    for (glm::vec2 c : clear_)
      if (glm::distance(c, p) < radius + around) return false;
    for (const auto& [q, r] : placed_)
      if (glm::distance(q, p) < radius + r + 1.2f) return false;
    return true;
  }
  void Reserve(glm::vec2 p, float radius) { placed_.push_back({p, radius}); }

  /// Ground height of the terrain at (x, z).
  float Height(float x, float z) const {
    if (terrainAmplitude_ <= 0.0f && edgeRise_ <= 0.0f) return 0.0f;
    float h = 0.0f;
    if (terrainAmplitude_ > 0.0f) {
      const float hills = std::max(Fbm(x / 26.0f + 40.0f, z / 26.0f + 17.0f, seed_) - 0.3f, 0.0f);
      float nearest = 1e9f;
      for (glm::vec2 c : clear_) nearest = std::min(nearest, glm::distance(c, glm::vec2(x, z)));
      for (const auto& [q, r] : flat_)
        nearest = std::min(nearest, glm::distance(q, glm::vec2(x, z)) - r);
      const float t = std::clamp((nearest - 3.5f) / 7.0f, 0.0f, 1.0f);
      h = terrainAmplitude_ * 3.2f * hills * t * t * (3 - 2 * t);
    }
    // Beyond the play area the land rises into banks that close the view.
    const float out = std::max(std::abs(x), std::abs(z)) - half_;
    if (out > 0.0f && edgeRise_ > 0.0f)
      h += edgeRise_ * out * (0.25f + 0.5f * Fbm(x / 11.0f, z / 11.0f, seed_ + 5));
    return h;
  }
  /// The ground's shape and look, laid by LayGround once everything on it is placed.
  void SetTerrain(const Mat& ground, float amplitude, float edgeRise, bool skirt) {
    groundMat_ = ground;
    terrainAmplitude_ = amplitude;
    edgeRise_ = edgeRise;
    skirted_ = skirt;
  }
  const Mat& groundMat() const { return groundMat_; }
  bool skirted() const { return skirted_; }
  /// Keeps the ground level under a footprint (buildings, yards). Only before the ground is
  /// laid: the terrain is built once, from every footprint.
  void Flatten(glm::vec2 p, float radius) {
    assert(terrain_.heights.empty() && "Flatten after LayGround: the terrain is built already");
    flat_.push_back({p, radius});
  }

  /// An empty object to build a prop under, set on the ground at p once the ground is laid,
  /// `offset` above it (below when negative).
  GameObject* OnGround(const std::string& name, glm::vec2 p, float yaw, float offset = 0.0f,
                       GameObject* parent = nullptr) {
    GameObject* go = Group(name, p, yaw, offset, parent);
    SitOnGround(go, p, offset);
    return go;
  }
  /// Puts `go` (whose parent stands level at height 0) `offset` above the ground at p once the
  /// ground is laid: its height is left until every footprint is flattened.
  void SitOnGround(GameObject* go, glm::vec2 p, float offset) {
    grounded_.push_back({go->transform(), p, offset});
  }
  /// Everything waiting for the ground goes onto it (after LayGround).
  void SettleOnGround() {
    for (const Grounded& g : grounded_)
      g.transform->localPosition.y = GroundAt(g.at.x, g.at.y) + g.offset;
    grounded_.clear();
  }

  /// Remembers the terrain as built: a grid of `cells` squares from `from`, each split along
  /// its diagonal (the play area's own grid first, then the skirt round it).
  void KeepTerrain(const CustomMesh& mesh, float from, float step, int cells) {
    Grid& g = terrain_.heights.empty() ? terrain_ : skirt_;
    g = {from, step, cells, {}};
    for (const glm::vec3& v : mesh.positions) g.heights.push_back(v.y);
  }
  /// Height of the terrain as drawn and walked at (x, z): on its triangles, not the smooth
  /// field they were sampled from (Height() where there is no terrain).
  float GroundAt(float x, float z) const {
    float y = 0.0f;
    if (terrain_.On(x, z, y)) return y;
    if (skirt_.On(x, z, y)) return y;
    return Height(x, z);
  }

 private:
  std::mt19937 rng_;
  int seed_;
  GameObject* root_;
  std::vector<glm::vec2> clear_;
  std::vector<std::pair<glm::vec2, float>> placed_;
  std::vector<std::pair<glm::vec2, float>> flat_;
  float half_;
  Look look_;
  glm::vec2 start_;
  float terrainAmplitude_ = 0.0f, edgeRise_ = 0.0f;
  struct Grid {
    float from = 0.0f, step = 1.0f;
    int cells = 0;
    std::vector<float> heights;  // (cells + 1) squared, row by row along z
    /// The height of the grid's triangles at (x, z) into y; false off the grid.
    bool On(float x, float z, float& y) const {
      const float gx = (x - from) / step, gz = (z - from) / step;
      if (heights.empty() || gx < 0 || gz < 0 || gx >= cells || gz >= cells) return false;
      const int i = static_cast<int>(gx), j = static_cast<int>(gz), row = cells + 1;
      const float u = gx - i, v = gz - j;
      const float a = heights[j * row + i], b = heights[j * row + i + 1];
      const float c = heights[(j + 1) * row + i], d = heights[(j + 1) * row + i + 1];
      y = v >= u ? a + (d - c) * u + (c - a) * v : a + (b - a) * u + (d - b) * v;
      return true;
    }
  };
  Grid terrain_, skirt_;
  struct Grounded {
    Transform* transform;
    glm::vec2 at;
    float offset;
  };
  std::vector<Grounded> grounded_;  // set on the ground once it is laid
  Mat groundMat_;
  bool skirted_ = true;
};

// ---------------------------------------------------------------------------------------------
// Ground: a height-field terrain (walked, baked and colliding as drawn), a skirt rising beyond
// the play area, and invisible walls at the edge.

MeshPtr TerrainMesh(const Layout& l, float from, float to, int cells, float sink) {
  std::vector<glm::vec3> p;
  std::vector<std::uint32_t> idx;
  const float step = (to - from) / static_cast<float>(cells);
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float x = from + step * i, z = from + step * j;
      p.emplace_back(x, l.Height(x, z) - sink, z);
    }
  const int row = cells + 1;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const auto a = static_cast<std::uint32_t>(j * row + i), b = a + 1,
                 c = static_cast<std::uint32_t>(a + row), d = c + 1;
      if (sink > 0.0f) {
        // The skirt leaves a hole where the play area's own terrain lies.
        const float cx = from + step * (i + 0.5f), cz = from + step * (j + 0.5f);
        if (std::max(std::abs(cx), std::abs(cz)) < l.half() - step) continue;
      }
      idx.insert(idx.end(), {a, c, d, a, d, b});  // (c - a) x (d - a) points up
    }
  return MakeCustomMesh(std::move(p), std::move(idx));
}

/// The ground to be laid under the environment: its look, how much it rolls, how steeply it
/// rises beyond the play area and whether a skirt of land closes the view there.
void Ground(Layout& l, const Mat& ground, float amplitude, float edgeRise, bool skirt = true) {
  l.SetTerrain(ground, amplitude, edgeRise, skirt);
}

/// Builds the ground once every footprint is flattened, then sets what waits for it on it, so
/// that the terrain drawn, walked and baked is the one things were placed on.
void LayGround(Layout& l) {
  const Mat& ground = l.groundMat();
  const float h = l.half();
  const int cells = 40;
  MeshPtr inner = TerrainMesh(l, -h, h, cells, 0.0f);
  l.KeepTerrain(*inner, -h, 2.0f * h / static_cast<float>(cells), cells);
  // It is walked on: baked, and colliding triangle for triangle.
  GameObject* terrain = l.Part(nullptr, "Terrain", MeshKind::Custom, {0, 0, 0}, {1, 1, 1}, ground,
                               kShape, {0, 0, 0}, inner);
  terrain->GetComponent<MeshRenderer>()->material.casts_shadow = false;
  auto* collider = terrain->AddComponent<MeshCollider>();
  collider->vertices = inner->positions;
  collider->triangles = inner->indices;
  if (l.skirted()) {
    const float outer = h + 45.0f;
    MeshPtr ring = TerrainMesh(l, -outer, outer, 30, 0.05f);
    l.KeepTerrain(*ring, -outer, 2.0f * outer / 30.0f, 30);
    GameObject* s = l.Part(nullptr, "TerrainSkirt", MeshKind::Custom, {0, 0, 0}, {1, 1, 1}, ground,
                           false, {0, 0, 0}, ring);
    s->GetComponent<MeshRenderer>()->material.casts_shadow = false;
  }
  // A slab under everything, for whatever slips between triangles.
  GameObject* safety = GameObject::Create("GroundSafety");
  safety->transform()->SetParent(l.root()->transform(), false);
  safety->transform()->localPosition = {0, -1.5f, 0};
  safety->transform()->localScale = {2 * h + 20, 2, 2 * h + 20};
  safety->AddComponent<BoxCollider>();
  // The edge of the play area: walls nobody sees (the environment draws its own border).
  const float wall = 30.0f;
  const std::pair<const char*, glm::vec4> edges[4] = {{"Boundary_N", {0, h + 0.5f, 2 * h + 2, 1}},
                                                      {"Boundary_S", {0, -h - 0.5f, 2 * h + 2, 1}},
                                                      {"Boundary_E", {h + 0.5f, 0, 1, 2 * h + 2}},
                                                      {"Boundary_W", {-h - 0.5f, 0, 1, 2 * h + 2}}};
  for (const auto& [name, e] : edges) {
    GameObject* b = GameObject::Create(name);
    b->transform()->SetParent(l.root()->transform(), false);
    b->transform()->localPosition = {e.x, wall / 2 - 2, e.y};
    b->transform()->localScale = {e.z, wall, e.w};
    b->AddComponent<BoxCollider>();
  }
  l.SettleOnGround();
}

// ---------------------------------------------------------------------------------------------
// Props shared by several environments

void Rock(Layout& l, glm::vec2 p, float size, bool solid = true) {
  const Look& k = l.look();
  const float yaw = l.Uniform(0, 360);
  const glm::vec3 scale{size * l.Uniform(0.9f, 1.4f), size * l.Uniform(0.6f, 0.9f),
                        size * l.Uniform(0.9f, 1.3f)};
  GameObject* g = l.OnGround("Rock", p, yaw, -0.1f * size);
  l.Part(g, "Stone", MeshKind::Custom, {0, scale.y * 0.3f, 0}, scale, k.rock, solid, {0, 0, 0},
         RockMesh(l.Pick(3)));
  if (k.snowCaps)
    l.Part(g, "Snow", MeshKind::Custom, {0, scale.y * 0.55f, 0},
           scale * glm::vec3(0.8f, 0.35f, 0.8f), k.snowCap, false, {0, 0, 0}, BlobMesh(0));
}

void Tree(Layout& l, glm::vec2 p, float size) {
  const Look& k = l.look();
  GameObject* g = l.OnGround("Tree", p, l.Uniform(0, 360), -0.1f);
  switch (k.tree) {
    case TreeKind::Conifer: {
      l.Part(g, "Trunk", MeshKind::Cylinder, {0, 1.0f * size, 0},
             {0.35f * size, size, 0.35f * size}, k.trunk);
      for (int t = 0; t < 3; ++t) {
        const float w = (2.6f - 0.7f * t) * size, y = (1.2f + 1.3f * t) * size;
        l.Part(g, "Needles", MeshKind::Custom, {0, y, 0}, {w, 2.2f * size, w}, k.foliage, false,
               {0, 0, 0}, Cone());
        if (k.snowCaps)
          l.Part(g, "Snow", MeshKind::Custom, {0, y + 1.1f * size, 0},
                 {w * 0.55f, 1.15f * size, w * 0.55f}, k.snowCap, false, {0, 0, 0}, Cone());
      }
      break;
    }
    case TreeKind::Broadleaf: {
      l.Part(g, "Trunk", MeshKind::Cylinder, {0, 1.3f * size, 0},
             {0.4f * size, 1.3f * size, 0.4f * size}, k.trunk);
      l.Part(g, "Crown", MeshKind::Custom, {0, 3.4f * size, 0},
             {3.4f * size, 2.8f * size, 3.4f * size}, k.foliage, false, {0, 0, 0}, BlobMesh(0));
      l.Part(g, "Crown", MeshKind::Custom, {0.8f * size, 4.4f * size, 0.4f * size},
             {2.2f * size, 2.0f * size, 2.2f * size}, k.foliage, false, {0, 0, 0}, BlobMesh(1));
      break;
    }
    case TreeKind::Palm: {
      // A leaning trunk in three pieces and a crown of drooping fronds.
      glm::vec3 at{0, 0, 0};
      for (int s = 0; s < 3; ++s) {
        const float lean = 6.0f + 7.0f * s;
        const glm::vec3 up = glm::quat(glm::radians(glm::vec3(0, 0, -lean))) * glm::vec3(0, 1, 0);
        l.Part(g, "Trunk", MeshKind::Cylinder, at + up * (1.1f * size),
               {0.32f * size, 1.15f * size, 0.32f * size}, k.trunk, s == 0, {0, 0, -lean});
        at += up * (2.2f * size);
      }
      for (int f = 0; f < 7; ++f)
        l.Part(g, "Frond", MeshKind::Box, at + glm::vec3(0, 0.1f, 0),
               {0.5f * size, 0.06f, 3.2f * size}, k.foliage, false, {28.0f, f * 360.0f / 7, 0});
      break;
    }
    case TreeKind::BentPine: {
      // Bent away from the wind (which blows towards +x): trunk leans, crown streams downwind.
      g->transform()->localRotation = glm::quat(1, 0, 0, 0);
      l.Part(g, "Trunk", MeshKind::Cylinder, {0.3f * size, 1.4f * size, 0},
             {0.3f * size, 1.45f * size, 0.3f * size}, k.trunk, kSolid, {0, 0, -12});
      for (int c = 0; c < 3; ++c)
        l.Part(g, "Crown", MeshKind::Custom,
               {(0.6f + 0.8f * c) * size, (2.6f + 0.3f * c) * size, 0},
               {(2.6f - 0.5f * c) * size, 0.9f * size, 1.8f * size}, k.foliage, false, {0, 0, 0},
               BlobMesh(c % 2));
      break;
    }
  }
}

void Bush(Layout& l, glm::vec2 p, float size) {
  const Look& k = l.look();
  GameObject* g = l.OnGround("Bush", p, l.Uniform(0, 360));
  l.Part(g, "Leaves", MeshKind::Custom, {0, 0.35f * size, 0},
         {1.6f * size, 0.9f * size, 1.4f * size}, k.bush, false, {0, 0, 0}, BlobMesh(l.Pick(2)));
}

/// A row of sandbags about `length` long, 1.1 m high (two courses), along the local x axis.
void SandbagWall(Layout& l, GameObject* parent, glm::vec3 centre, float length, float yaw) {
  const Look& k = l.look();
  GameObject* g = GameObject::Create("Sandbags");
  g->transform()->SetParent(parent->transform(), false);
  g->transform()->localPosition = centre;
  g->transform()->localRotation = glm::quat(glm::vec3(0, glm::radians(yaw), 0));
  // One collider for the whole wall; the bags only draw.
  auto* box = g->AddComponent<BoxCollider>();
  box->center = {0, 0.55f, 0};
  box->size = {length, 1.1f, 0.8f};
  // The mesh goes round the wall.
  l.Part(g, "Core", MeshKind::Box, {0, 0.5f, 0}, {length - 0.1f, 1.0f, 0.6f}, k.sandbag, kShape);
  const int bags = std::max(2, static_cast<int>(length / 0.7f));
  for (int course = 0; course < 2; ++course)
    for (int b = 0; b < bags - course; ++b) {
      const float x =
          -length / 2 + 0.35f + (b + 0.5f * course) * (length - 0.7f) / std::max(bags - 1, 1);
      l.Part(g, "Bag", MeshKind::Custom, {x, 0.28f + 0.5f * course, 0}, {0.78f, 0.42f, 0.62f},
             k.sandbag, false, {0, 0, 0}, BlobMesh(course));
    }
}

void Crate(Layout& l, GameObject* parent, glm::vec3 centre, float size, float yaw) {
  const Look& k = l.look();
  l.Part(parent, "Crate", MeshKind::Box, centre + glm::vec3(0, size / 2, 0), glm::vec3(size),
         k.wood, true, {0, yaw, 0});
}

void Barrel(Layout& l, GameObject* parent, glm::vec3 centre, glm::vec3 colour) {
  Mat m = l.look().metal;
  m.color = colour;
  m.surface = Surface::Metal;
  m.scale = 1.0f;
  l.Part(parent, "Barrel", MeshKind::Cylinder, centre + glm::vec3(0, 0.45f, 0), {0.6f, 0.45f, 0.6f},
         m);
}

/// Cover beside each enemy placement (between it and the player's start) and along the
/// player's way in, so that both sides have something to crouch behind.
void CoverAtPlacements(Layout& l, const std::string& env) {
  const glm::vec2 start = l.start();
  std::vector<glm::vec2> spots;
  const auto& clear = l.keepClear();
  for (std::size_t i = 1; i < clear.size(); ++i) {
    const glm::vec2 c = clear[i];
    const glm::vec2 toward =
        glm::distance(start, c) > 1e-3f ? glm::normalize(start - c) : glm::vec2(0, -1);
    spots.push_back(c + toward * 3.0f);
  }
  // The way in: a few pieces on either side of the line from the start to the middle.
  for (float t : {0.22f, 0.42f, 0.62f}) {
    const glm::vec2 mid = glm::mix(start, glm::vec2(0, l.half() * 0.3f), t);
    const float side = (t < 0.4f ? 1.0f : -1.0f) * l.Uniform(3.5f, 7.0f);
    spots.push_back(mid + glm::vec2(side, 0));
  }
  int n = 0;
  for (glm::vec2 p : spots) {
    if (!l.Clear(p, 1.4f, 1.6f)) continue;
    l.Reserve(p, 1.4f);
    const glm::vec2 toStart = start - p;
    const float yaw =
        glm::degrees(std::atan2(toStart.x, toStart.y)) + 90.0f;  // wall across the line
    GameObject* g = l.OnGround("Cover", p, 0);
    const int kind = n++ % 3;
    if (env == "land") {
      if (kind == 0)
        Rock(l, p, l.Uniform(1.6f, 2.2f));
      else if (kind == 1)
        SandbagWall(l, g, {0, 0, 0}, 2.6f, yaw);
      else {
        Mat hay = l.look().sandbag;
        hay.color =
            l.look().snowCaps ? glm::vec3(0.75f, 0.7f, 0.55f) : glm::vec3(0.8f, 0.68f, 0.38f);
        hay.surface = Surface::Sand;
        l.Part(g, "HayBale", MeshKind::Cylinder, {0, 0.65f, 0}, {1.3f, 0.9f, 1.3f}, hay, true,
               {90, yaw, 0});
      }
    } else if (env == "cave") {
      if (kind == 1)
        Crate(l, g, {0, 0, 0}, 1.1f, yaw);
      else
        Rock(l, p, l.Uniform(1.5f, 2.0f));
    } else if (env == "base_land") {
      if (kind == 2)
        Crate(l, g, {0, 0, 0}, 1.1f, yaw);
      else
        SandbagWall(l, g, {0, 0, 0}, 2.8f, yaw);
    } else {
      if (kind == 0) {
        l.Part(g, "Barrier", MeshKind::Box, {0, 0.55f, 0}, {2.4f, 1.1f, 0.6f}, l.look().concrete,
               true, {0, yaw, 0});
      } else if (kind == 1) {
        Crate(l, g, {0.5f, 0, 0}, 1.1f, yaw);
        Crate(l, g, {-0.6f, 0, 0.2f}, 0.9f, yaw + 20);
      } else {
        Barrel(l, g, {0, 0, 0}, l.look().containers[0]);
        Barrel(l, g, {0.7f, 0, 0.2f}, l.look().containers[1]);
        Barrel(l, g, {0.3f, 0, -0.6f}, l.look().containers[3]);
      }
    }
  }
}

/// A house-like block: walls, a door and windows on its front (+z), a gable or flat roof.
void Building(Layout& l, glm::vec2 p, float yaw, glm::vec3 size, const Mat& walls, const Mat& roof,
              bool gable, bool rollerDoor) {
  const Look& k = l.look();
  l.Flatten(p, std::max(size.x, size.z) * 0.6f);
  GameObject* g = l.Group("Building", p, yaw, 0.0f);
  l.Part(g, "Walls", MeshKind::Box, {0, size.y / 2, 0}, size, walls);
  if (gable)
    l.Part(g, "Roof", MeshKind::Custom, {0, size.y, 0},
           {size.x + 0.6f, size.x * 0.35f, size.z + 0.6f}, roof, false, {0, 0, 0}, Gable());
  else
    l.Part(g, "Roof", MeshKind::Box, {0, size.y + 0.15f, 0}, {size.x + 0.3f, 0.3f, size.z + 0.3f},
           roof, false);
  Mat dark{glm::vec3(0.12f, 0.14f, 0.16f), Surface::None, 1, 0.6f};
  Mat door = rollerDoor ? k.metal : k.wood;
  const float doorW = rollerDoor ? std::min(4.0f, size.x * 0.4f) : 1.2f;
  const float doorH = rollerDoor ? std::min(4.2f, size.y - 0.8f) : 2.1f;
  l.Part(g, "Door", MeshKind::Box, {0, doorH / 2, size.z / 2 + 0.04f}, {doorW, doorH, 0.08f}, door,
         false);
  const int windows = std::max(1, static_cast<int>(size.x / 3.5f));
  const float wy = rollerDoor ? size.y - 1.2f : std::min(1.6f, size.y - 1.0f);
  for (int w = 0; w < windows; ++w) {
    const float x = -size.x / 2 + (w + 0.5f) * size.x / windows;
    if (std::abs(x) < doorW / 2 + 0.6f) continue;
    l.Part(g, "Window", MeshKind::Box, {x, wy, size.z / 2 + 0.03f}, {1.1f, 0.9f, 0.06f}, dark,
           false);
    l.Part(g, "Window", MeshKind::Box, {x, wy, -size.z / 2 - 0.03f}, {1.1f, 0.9f, 0.06f}, dark,
           false);
  }
}

// ---------------------------------------------------------------------------------------------
// The four environments

void Land(Layout& l) {
  const Look& k = l.look();
  const float h = l.half();
  Ground(l, k.ground, k.hills, 0.5f);
  // A farm edge on one side: barn, a house, a fenced paddock.
  const float side = l.Uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
  glm::vec2 farm{side * h * 0.55f, h * 0.45f};
  Mat barnWalls = k.wood;
  barnWalls.color = k.snowCaps ? Hex(0x7A3A2E) : Hex(0x8E3B2C);
  glm::vec2 spot;
  if (l.Clear(farm, 7.0f)) {
    l.Reserve(farm, 7.0f);
    Building(l, farm, side * 90.0f, {9, 5, 12}, barnWalls, k.roof, true, true);
  }
  glm::vec2 house = farm + glm::vec2(-side * 13.0f, -6.0f);
  if (l.Clear(house, 5.0f)) {
    l.Reserve(house, 5.0f);
    Building(l, house, 180.0f, {7, 3.2f, 6}, k.plaster, k.roof, true, false);
  }
  // Fence: posts and two rails along the farm's near side.
  GameObject* fence = l.Group("Fence", farm + glm::vec2(-side * 4.0f, -10.0f), 0, 0);
  for (int i = 0; i < 9; ++i) {
    const glm::vec2 q = farm + glm::vec2(-side * (4.0f + 2.5f * i), -10.0f);
    if (!l.Clear(q, 0.3f, 1.5f)) continue;
    const glm::vec3 local{-side * 2.5f * i, 0, 0};
    const glm::vec2 between = q + glm::vec2(-side * 1.25f, 0);  // where the rails hang
    l.SitOnGround(l.Part(fence, "Post", MeshKind::Box, local, {0.15f, 1.2f, 0.15f}, k.wood), q,
                  0.6f);
    for (float y : {0.9f, 0.5f})
      l.SitOnGround(l.Part(fence, "Rail", MeshKind::Box, local + glm::vec3(-side * 1.25f, 0, 0),
                           {2.5f, 0.1f, 0.06f}, k.wood, false),
                    between, y);
  }
  // Rock outcrops, clumps of trees, bushes.
  for (int i = 0; i < k.outcrops && l.FreeSpot(3.0f, spot, 6.0f); ++i) {
    Rock(l, spot, l.Uniform(2.2f, 3.6f));
    Rock(l, spot + glm::vec2(l.Uniform(1.5f, 2.5f), l.Uniform(-1, 1)), l.Uniform(1.0f, 1.8f));
  }
  for (int i = 0; i < 14 && l.FreeSpot(1.6f, spot, 5.0f); ++i)
    Tree(l, spot, l.Uniform(0.85f, 1.25f));
  for (int i = 0; i < 14 && l.FreeSpot(0.9f, spot, 3.0f, 2.0f); ++i)
    Bush(l, spot, l.Uniform(0.7f, 1.2f));
  // Tree lines along the edge, outside the play area (drawn, not walked).
  for (int i = 0; i < 14; ++i) {
    const float t = -h + (i + 0.5f) * (2 * h) / 14.0f;
    const glm::vec2 q[3] = {{t + l.Uniform(-2, 2), h + l.Uniform(3, 9)},
                            {-h - l.Uniform(3, 9), t + l.Uniform(-2, 2)},
                            {h + l.Uniform(3, 9), t + l.Uniform(-2, 2)}};
    for (glm::vec2 e : q) Tree(l, e, l.Uniform(1.2f, 1.6f));
  }
  CoverAtPlacements(l, "land");
}

/// What keeps the weather out of a place, and the daylight let in where it is open.
struct Cover {
  std::vector<WeatherShelter> shelters;
  std::vector<WeatherOpening> openings;
  std::vector<LightShaft> shafts;
};

Cover Cave(Layout& l) {
  const Look& k = l.look();
  Cover cover;
  const float h = l.half();
  Mat floor = k.rock;
  floor.color = glm::mix(k.rock.color, k.ground.color, 0.4f);
  floor.scale = 0.25f;
  Ground(l, floor, 0.25f, 0.0f, false);
  // The rock shell: a rough wall round the edge and a ceiling with a few openings to the sky.
  const float roof = 11.0f;
  std::vector<glm::vec3> p;
  std::vector<std::uint32_t> idx;
  const int per = 24, rows = 6;
  // Wall ring, facing in: corners of the square walked round.
  std::vector<glm::vec2> ring;
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < per; ++i) {
      const float t = -h + 2 * h * i / per;
      const glm::vec2 e = s == 0   ? glm::vec2(t, -h)
                          : s == 1 ? glm::vec2(h, t)
                          : s == 2 ? glm::vec2(-t, h)
                                   : glm::vec2(-h, -t);
      ring.push_back(e);
    }
  const int n = static_cast<int>(ring.size());
  for (int r = 0; r <= rows; ++r)
    for (int i = 0; i <= n; ++i) {
      const glm::vec2 e = ring[i % n];
      const float y = -1.0f + (roof + 2.0f) * r / rows;
      const float in = 0.5f + 2.5f * Fbm(e.x / 6.0f + e.y / 7.0f, y / 3.0f, l.seed() + 9);
      const glm::vec2 d = -glm::normalize(e) * in;
      p.emplace_back(e.x + d.x, y, e.y + d.y);
    }
  for (int r = 0; r < rows; ++r)
    for (int i = 0; i < n; ++i) {
      const auto a = static_cast<std::uint32_t>(r * (n + 1) + i), b = a + 1,
                 c = static_cast<std::uint32_t>(a + n + 1), d = c + 1;
      idx.insert(idx.end(), {a, b, d, a, d, c});  // faces the middle
    }
  MeshPtr shell = MakeCustomMesh(std::move(p), std::move(idx));
  GameObject* caveWall = l.Part(nullptr, "CaveWall", MeshKind::Custom, {0, 0, 0}, {1, 1, 1}, k.rock,
                                kShape, {0, 0, 0}, shell);
  auto* wallCollider = caveWall->AddComponent<MeshCollider>();
  wallCollider->vertices = shell->positions;
  wallCollider->triangles = shell->indices;
  // Ceiling: a grid facing down, with openings.
  std::vector<glm::vec2> holes;
  for (int i = 0; i < 3; ++i)
    holes.push_back({l.Uniform(-h * 0.5f, h * 0.5f), l.Uniform(-h * 0.3f, h * 0.6f)});
  const int cells = 24;
  const float from = -h - 3, step = (2 * h + 6) / cells;
  std::vector<glm::vec3> cp;
  std::vector<std::uint32_t> ci;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float x = from + step * i, z = from + step * j;
      cp.emplace_back(x, roof + 2.5f * Fbm(x / 9.0f, z / 9.0f, l.seed() + 3) - 1.0f, z);
    }
  for (int j = 0; j < cells; ++j) {
    int run = -1;  // first open cell of the run this row is in, or -1
    for (int i = 0; i <= cells; ++i) {
      bool open = false;
      if (i < cells) {
        const glm::vec2 c{from + step * (i + 0.5f), from + step * (j + 0.5f)};
        for (glm::vec2 hole : holes) open = open || glm::distance(hole, c) < 4.5f;
      }
      if (open) {
        if (run < 0) run = i;
        continue;
      }
      if (run >= 0) {
        // The weather falls through this run of open cells, and only there.
        cover.openings.push_back({{from + step * run, from + step * j},
                                  {from + step * i, from + step * (j + 1)}});
        run = -1;
      }
      if (i == cells) break;
      const auto a = static_cast<std::uint32_t>(j * (cells + 1) + i), b = a + 1,
                 cc = static_cast<std::uint32_t>(a + cells + 1), d = cc + 1;
      ci.insert(ci.end(), {a, d, cc, a, b, d});  // faces down
    }
  }
  MeshPtr ceiling = MakeCustomMesh(std::move(cp), std::move(ci));
  l.Part(nullptr, "CaveRoof", MeshKind::Custom, {0, 0, 0}, {1, 1, 1}, k.rock, false, {0, 0, 0},
         ceiling);
  // Under the rock and over it (past the walls) nothing falls: what would fall on the rock
  // is hidden by it, and a camera deep in the cave then draws no particle at all.
  const float top = roof + 2.0f;
  cover.shelters.push_back({{from - 2, -20, from - 2}, {-from + 2, top + 40, -from + 2}});
  // Daylight falls through each opening as a shaft of lit air, its tint the weather's.
  glm::vec3 light(1.0f, 0.95f, 0.82f);
  float strength = 0.3f;
  if (k.weather == WeatherKind::Snow) light = {0.86f, 0.92f, 1.0f};
  if (k.weather == WeatherKind::Rain) {
    light = {0.8f, 0.86f, 0.92f};
    strength = 0.22f;
  }
  if (k.weather == WeatherKind::Dust) light = {1.0f, 0.86f, 0.62f};
  for (glm::vec2 hole : holes)
    cover.shafts.push_back({{hole.x, top, hole.y}, 3.9f, top, light, strength});
  // What the weather blows in through each opening lies in a drift beneath it: snow, sand,
  // wet mud, or dry grass (drawn only: walked through).
  Mat drift = k.snowCaps ? k.snowCap : k.ground;
  if (k.weather == WeatherKind::Rain) drift = {Hex(0x3E3A2E), Surface::Mud, 0.5f, 0.35f};
  drift.shadow = false;
  for (glm::vec2 hole : holes) {
    GameObject* g = l.OnGround("Drift", hole, l.Uniform(0, 360), -0.05f);
    l.Part(g, "Heap", MeshKind::Custom, {0, 0, 0}, {6.5f, 0.35f, 5.5f}, drift, kDecor, {0, 0, 0},
           BlobMesh(0));
    l.Part(g, "Heap", MeshKind::Custom, {1.2f, 0, 0.8f}, {3.5f, 0.5f, 3.0f}, drift, kDecor,
           {0, 0, 0}, BlobMesh(1));
  }
  // Pillars and stalagmites; lamps on cables between them.
  glm::vec2 spot;
  for (int i = 0; i < 9 && l.FreeSpot(2.2f, spot, 6.0f); ++i) {
    const float w = l.Uniform(2.4f, 3.6f);
    GameObject* g = l.OnGround("Pillar", spot, l.Uniform(0, 360), -0.5f);
    l.Part(g, "Rock", MeshKind::Custom, {0, 0, 0}, {w, roof + 2.0f, w}, k.rock, true, {0, 0, 0},
           PillarMesh());
  }
  for (int i = 0; i < 10 && l.FreeSpot(1.0f, spot, 4.0f, 2.0f); ++i) {
    const float s = l.Uniform(0.8f, 1.4f);
    GameObject* g = l.OnGround("Stalagmite", spot, 0, -0.1f);
    l.Part(g, "Rock", MeshKind::Custom, {0, 0, 0}, {1.2f * s, 2.8f * s, 1.2f * s}, k.rock, true,
           {0, 0, 0}, Cone());
  }
  for (int i = 0; i < 9; ++i) {
    const glm::vec2 q{l.Uniform(-h * 0.7f, h * 0.7f), l.Uniform(-h * 0.7f, h * 0.7f)};
    const float drop = l.Uniform(3.5f, 5.5f);
    GameObject* g = l.Group("Lamp", q, 0, 0);
    Mat cable{glm::vec3(0.08f), Surface::None, 1, 0, 0, false, 0, false};
    l.Part(g, "Cable", MeshKind::Box, {0, roof - drop / 2, 0}, {0.04f, drop, 0.04f}, cable, false);
    Mat bulb{glm::vec3(1.0f, 0.85f, 0.55f), Surface::None, 1, 0, 1, true, 0, false};
    l.Part(g, "Bulb", MeshKind::Sphere, {0, roof - drop, 0}, {0.35f, 0.35f, 0.35f}, bulb, false);
    Mat pool{glm::vec3(1.0f, 0.8f, 0.5f), Surface::None, 1, 0, 1, true, 0, false, 0.12f};
    l.SitOnGround(l.Part(g, "Glow", MeshKind::Cylinder, {0, 0, 0}, {6, 0.01f, 6}, pool, false), q,
                  0.03f);
  }
  for (int i = 0; i < 6 && l.FreeSpot(1.2f, spot, 4.0f); ++i) {
    GameObject* g = l.OnGround("Stores", spot, l.Uniform(0, 90));
    Crate(l, g, {0, 0, 0}, 1.2f, 0);
    Crate(l, g, {1.3f, 0, 0.1f}, 1.0f, 10);
    Crate(l, g, {0.5f, 1.2f, 0}, 0.9f, 30);
  }
  CoverAtPlacements(l, "cave");
  return cover;
}

void Truck(Layout& l, glm::vec2 p, float yaw) {
  const Look& k = l.look();
  Mat body = k.metal;
  body.color = k.snowCaps ? Hex(0x5E6458) : Hex(0x4F5A3A);
  l.Flatten(p, 4.0f);
  GameObject* g = l.Group("Truck", p, yaw, 0);
  l.Part(g, "Chassis", MeshKind::Box, {0, 0.9f, 0}, {2.3f, 0.5f, 7.0f}, body);
  l.Part(g, "Cab", MeshKind::Box, {0, 1.85f, 2.6f}, {2.3f, 1.5f, 1.8f}, body, false);
  l.Part(g, "Windscreen", MeshKind::Box, {0, 2.15f, 3.52f}, {2.0f, 0.7f, 0.05f},
         {glm::vec3(0.15f, 0.18f, 0.2f), Surface::None, 1, 0.6f}, false);
  l.Part(g, "Cover", MeshKind::Box, {0, 2.2f, -1.0f}, {2.4f, 2.1f, 4.6f}, k.canvas);
  Mat tyre{glm::vec3(0.1f), Surface::None, 1};
  for (float z : {2.4f, -0.8f, -2.4f})
    for (float x : {-1.1f, 1.1f})
      l.Part(g, "Wheel", MeshKind::Cylinder, {x, 0.5f, z}, {1.0f, 0.2f, 1.0f}, tyre, false,
             {0, 0, 90});
}

void BaseLand(Layout& l) {
  const Look& k = l.look();
  const float h = l.half();
  Ground(l, k.ground, k.hills * 0.35f, 0.3f);
  // Perimeter: a concrete wall with a wire fence on top, along every edge.
  GameObject* wall = l.Group("Perimeter", {0, 0}, 0, 0);
  const int segments = static_cast<int>(2 * h / 5.0f);
  Mat wire{glm::vec3(0.25f), Surface::None, 1, 0.2f};
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < segments; ++i) {
      const float t = -h + (i + 0.5f) * 2 * h / segments;
      const glm::vec2 e = s == 0   ? glm::vec2(t, -h + 0.6f)
                          : s == 1 ? glm::vec2(h - 0.6f, t)
                          : s == 2 ? glm::vec2(t, h - 0.6f)
                                   : glm::vec2(-h + 0.6f, t);
      const float yaw = s % 2 == 0 ? 0.0f : 90.0f;
      l.Part(wall, "Wall", MeshKind::Box, {e.x, 1.5f, e.y}, {5.0f, 3.0f, 0.5f}, k.concrete, kSolid,
             {0, yaw, 0});
      l.Part(wall, "Post", MeshKind::Box, {e.x, 3.6f, e.y}, {0.08f, 1.2f, 0.08f}, wire, false,
             {0, yaw, 0});
      l.Part(wall, "Wire", MeshKind::Box, {e.x, 3.9f, e.y}, {5.0f, 0.03f, 0.03f}, wire, false,
             {0, yaw, 0});
      l.Part(wall, "Wire", MeshKind::Box, {e.x, 3.4f, e.y}, {5.0f, 0.03f, 0.03f}, wire, false,
             {0, yaw, 0});
    }
  glm::vec2 spot;
  // Barracks: long huts with corrugated gable roofs, in a row.
  for (int i = 0; i < 3 && l.FreeSpot(8.0f, spot, 12.0f); ++i)
    Building(l, spot, l.Pick(2) * 90.0f, {6, 3, 14}, k.plaster, k.roof, true, false);
  // Bunkers: low concrete blocks with a firing slit and sandbags on top.
  for (int i = 0; i < 3 && l.FreeSpot(3.5f, spot, 8.0f); ++i) {
    const float yaw = glm::degrees(std::atan2(l.start().x - spot.x, l.start().y - spot.y));
    l.Flatten(spot, 3.5f);
    GameObject* g = l.Group("Bunker", spot, yaw, 0);
    l.Part(g, "Block", MeshKind::Box, {0, 1.1f, 0}, {5.0f, 2.2f, 4.0f}, k.concrete);
    l.Part(g, "Slit", MeshKind::Box, {0, 1.5f, 2.02f}, {3.0f, 0.3f, 0.05f}, {glm::vec3(0.05f)},
           false);
    SandbagWall(l, g, {0, 2.2f, 1.5f}, 4.6f, 0);
  }
  // A watchtower.
  if (l.FreeSpot(3.0f, spot, 8.0f)) {
    l.Flatten(spot, 3.0f);
    GameObject* g = l.Group("Watchtower", spot, l.Uniform(0, 90), 0);
    for (float x : {-1.3f, 1.3f})
      for (float z : {-1.3f, 1.3f})
        l.Part(g, "Leg", MeshKind::Box, {x, 3.0f, z}, {0.25f, 6.0f, 0.25f}, k.wood);
    l.Part(g, "Floor", MeshKind::Box, {0, 6.1f, 0}, {3.4f, 0.2f, 3.4f}, k.wood, false);
    for (int side = 0; side < 4; ++side)
      l.Part(g, "Rail", MeshKind::Box,
             glm::quat(glm::radians(glm::vec3(0, 90.0f * side, 0))) * glm::vec3(0, 6.7f, 1.65f),
             {3.4f, 1.0f, 0.1f}, k.wood, false, {0, 90.0f * side, 0});
    l.Part(g, "Roof", MeshKind::Custom, {0, 8.3f, 0}, {4.0f, 1.0f, 4.0f}, k.roof, false, {0, 0, 0},
           Gable());
    for (float x : {-1.5f, 1.5f})
      l.Part(g, "Prop", MeshKind::Box, {x, 7.7f, 0}, {0.12f, 1.2f, 0.12f}, k.wood, false);
  }
  // Sandbag rings (gun pits), parked trucks, crates and drums.
  for (int i = 0; i < 3 && l.FreeSpot(2.6f, spot, 6.0f); ++i) {
    GameObject* g = l.OnGround("GunPit", spot, l.Uniform(0, 90));
    for (int s = 0; s < 5; ++s) {
      const float a = glm::radians(72.0f * s + 30.0f);
      SandbagWall(l, g, {2.1f * std::sin(a), 0, 2.1f * std::cos(a)}, 2.2f, glm::degrees(a) + 90.0f);
    }
  }
  for (int i = 0; i < 3 && l.FreeSpot(4.2f, spot, 8.0f); ++i) Truck(l, spot, l.Uniform(0, 360));
  for (int i = 0; i < 4 && l.FreeSpot(1.2f, spot, 5.0f); ++i) {
    GameObject* g = l.OnGround("Supplies", spot, l.Uniform(0, 90));
    Crate(l, g, {0, 0, 0}, 1.1f, 0);
    Barrel(l, g, {1.2f, 0, 0.3f}, k.containers[2]);
  }
  for (int i = 0; i < 5 && l.FreeSpot(1.4f, spot, 5.0f); ++i) {
    if (k.tree == TreeKind::Palm || i % 2)
      Bush(l, spot, l.Uniform(0.7f, 1.1f));
    else
      Tree(l, spot, l.Uniform(0.8f, 1.1f));
  }
  CoverAtPlacements(l, "base_land");
}

void Industry(Layout& l) {
  const Look& k = l.look();
  const float h = l.half();
  Mat yard = k.concrete;
  yard.color *= 0.8f;  // the yard mid-grey, so that what stands on it reads
  yard.scale = 0.2f;
  if (k.snowCaps) yard = k.ground;
  Ground(l, yard, 0.15f, 0.25f);
  glm::vec2 spot;
  // Warehouses with roller doors and windows, brick or sheet metal.
  for (int i = 0; i < 4 && l.FreeSpot(9.0f, spot, 12.0f); ++i) {
    const glm::vec3 size{l.Uniform(12, 16), l.Uniform(6, 8), l.Uniform(12, 18)};
    const bool brick = i % 2 == 0;
    Mat walls = brick ? k.brick : k.metal;
    if (!brick) walls.color = glm::mix(k.metal.color, k.containers[i % 4], 0.3f);
    Building(l, spot, l.Pick(4) * 90.0f, size, walls, k.roof, !brick, true);
  }
  // Container stacks.
  for (int i = 0; i < 6 && l.FreeSpot(3.6f, spot, 6.0f); ++i) {
    const float yaw = l.Pick(2) * 90.0f + l.Uniform(-4, 4);
    l.Flatten(spot, 4.0f);
    GameObject* g = l.Group("Containers", spot, yaw, 0);
    const int high = 1 + l.Pick(3);
    for (int c = 0; c < high; ++c) {
      Mat m = k.metal;
      m.color = k.containers[l.Pick(4)];
      m.scale = 0.8f;
      l.Part(g, "Container", MeshKind::Box, {l.Uniform(-0.2f, 0.2f), 1.3f + 2.6f * c, 0},
             {2.44f, 2.6f, 6.1f}, m, true, {0, l.Uniform(-3, 3), 0});
    }
  }
  // Tanks joined by a catwalk, and a run of pipes on supports.
  if (l.FreeSpot(9.0f, spot, 12.0f)) {
    l.Flatten(spot, 9.0f);
    GameObject* g = l.Group("TankFarm", spot, l.Uniform(0, 90), 0);
    Mat tank = k.metal;
    tank.color = Hex(0xB8BCBE);
    tank.scale = 0.25f;
    for (float x : {-4.5f, 4.5f}) {
      l.Part(g, "Tank", MeshKind::Cylinder, {x, 3.5f, 0}, {6.0f, 3.5f, 6.0f}, tank);
      l.Part(g, "Cap", MeshKind::Sphere, {x, 7.0f, 0}, {6.0f, 1.2f, 6.0f}, tank, false);
    }
    l.Part(g, "Catwalk", MeshKind::Box, {0, 6.0f, 0}, {3.2f, 0.12f, 1.2f}, k.metal, false);
    l.Part(g, "Rail", MeshKind::Box, {0, 6.5f, 0.6f}, {3.2f, 0.06f, 0.06f}, k.metal, false);
    l.Part(g, "Rail", MeshKind::Box, {0, 6.5f, -0.6f}, {3.2f, 0.06f, 0.06f}, k.metal, false);
    for (float x : {-1.5f, 1.5f})
      l.Part(g, "Strut", MeshKind::Box, {x, 3.0f, 0}, {0.15f, 6.0f, 0.15f}, k.metal, false);
  }
  if (l.FreeSpot(8.0f, spot, 10.0f)) {
    GameObject* g = l.OnGround("Pipes", spot, l.Uniform(0, 180));
    Mat pipe = k.metal;
    pipe.color = Hex(0x8E6A3A);
    for (int i = 0; i < 3; ++i)
      l.Part(g, "Pipe", MeshKind::Cylinder, {0, 2.4f + 0.5f * i, 0.5f * i - 0.5f},
             {0.45f, 8.0f, 0.45f}, pipe, false, {0, 0, 90});
    for (float x : {-6.0f, 0.0f, 6.0f})
      l.Part(g, "Support", MeshKind::Box, {x, 1.6f, 0}, {0.3f, 3.2f, 2.0f}, k.concrete);
  }
  // A crane: a braced tower, a jib, its counterweight and hook.
  if (l.FreeSpot(3.0f, spot, 10.0f)) {
    l.Flatten(spot, 3.0f);
    const float yaw = l.Uniform(0, 360);
    GameObject* g = l.Group("Crane", spot, yaw, 0);
    Mat steel = k.metal;
    steel.color = Hex(0xD0A020);
    steel.surface = Surface::None;
    constexpr float tall = 22.0f;
    for (float x : {-0.9f, 0.9f})
      for (float z : {-0.9f, 0.9f})
        l.Part(g, "Leg", MeshKind::Box, {x, tall / 2, z}, {0.2f, tall, 0.2f}, steel,
               x < 0 && z < 0);
    for (int b = 0; b < 7; ++b)
      l.Part(g, "Brace", MeshKind::Box, {0, 2.0f + b * 3.0f, 0.9f}, {2.0f, 0.12f, 0.12f}, steel,
             false, {0, 0, 35});
    l.Part(g, "Jib", MeshKind::Box, {6.0f, tall + 0.5f, 0}, {22.0f, 0.8f, 0.8f}, steel, false);
    l.Part(g, "Cab", MeshKind::Box, {0, tall - 1.0f, 0}, {2.2f, 1.8f, 2.2f}, steel, false);
    l.Part(g, "Weight", MeshKind::Box, {-4.0f, tall - 0.2f, 0}, {2.0f, 1.6f, 1.6f}, k.concrete,
           false);
    l.Part(g, "Cable", MeshKind::Box, {14.0f, tall - 5.0f, 0}, {0.05f, 10.0f, 0.05f},
           {glm::vec3(0.1f)}, false);
    l.Part(g, "Hook", MeshKind::Box, {14.0f, tall - 10.2f, 0}, {0.5f, 0.5f, 0.5f},
           {glm::vec3(0.15f)}, false);
  }
  // A fence round the yard: posts and a top rail.
  GameObject* fence = l.Group("YardFence", {0, 0}, 0, 0);
  const int posts = static_cast<int>(2 * h / 4.0f);
  Mat wire{glm::vec3(0.3f), Surface::None, 1, 0.2f};
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < posts; ++i) {
      const float t = -h + (i + 0.5f) * 2 * h / posts;
      const glm::vec2 e = s == 0   ? glm::vec2(t, -h + 0.3f)
                          : s == 1 ? glm::vec2(h - 0.3f, t)
                          : s == 2 ? glm::vec2(t, h - 0.3f)
                                   : glm::vec2(-h + 0.3f, t);
      const float yaw = s % 2 == 0 ? 0.0f : 90.0f;
      l.Part(fence, "Post", MeshKind::Box, {e.x, 1.3f, e.y}, {0.1f, 2.6f, 0.1f}, wire, false,
             {0, yaw, 0});
      l.Part(fence, "Rail", MeshKind::Box, {e.x, 2.5f, e.y}, {4.0f, 0.06f, 0.06f}, wire, false,
             {0, yaw, 0});
      l.Part(fence, "Rail", MeshKind::Box, {e.x, 1.2f, e.y}, {4.0f, 0.04f, 0.04f}, wire, false,
             {0, yaw, 0});
    }
  for (int i = 0; i < 6 && l.FreeSpot(1.2f, spot, 4.0f); ++i) {
    GameObject* g = l.OnGround("Drums", spot, l.Uniform(0, 90));
    Barrel(l, g, {0, 0, 0}, k.containers[l.Pick(4)]);
    Barrel(l, g, {0.7f, 0, 0.1f}, k.containers[l.Pick(4)]);
    Crate(l, g, {-0.4f, 0, 0.8f}, 1.0f, 15);
  }
  CoverAtPlacements(l, "industry");
}

/// Rain leaves puddles where the ground is level: dark, glossy patches of two or three
/// overlapping ovals, only drawn (walked through, not baked or collided with). A few lie on the
/// way out of the start, where the player sees them first.
void Puddle(Layout& l, glm::vec2 p, const Mat& water, const Mat& mud) {
  // Only on level ground: on a slope the water would have run off.
  const float y = l.GroundAt(p.x, p.y);
  for (glm::vec2 d :
       {glm::vec2(1.5f, 0), glm::vec2(-1.5f, 0), glm::vec2(0, 1.5f), glm::vec2(0, -1.5f)})
    if (std::abs(l.GroundAt(p.x + d.x, p.y + d.y) - y) > 0.05f) return;
  GameObject* g = l.Group("Puddle", p, l.Uniform(0, 360), y);
  // A rim of wet earth, then the water, which mirrors the overcast sky: lighter than the
  // ground around it, with the sun's glint on top.
  const glm::vec3 size{l.Uniform(1.2f, 2.0f), 0.004f, l.Uniform(0.8f, 1.3f)};
  l.Part(g, "Mud", MeshKind::Cylinder, {0, 0.01f, 0}, size * glm::vec3(1.25f, 1, 1.3f), mud,
         kDecor);
  const int ovals = 1 + l.Pick(2);
  for (int k = 0; k < ovals; ++k) {
    const glm::vec3 at{l.Uniform(-0.3f, 0.3f), 0.014f + 0.002f * k, l.Uniform(-0.2f, 0.2f)};
    const glm::vec3 part = size * glm::vec3(l.Uniform(0.6f, 1.0f), 1, l.Uniform(0.6f, 1.0f));
    GameObject* oval = l.Part(g, "Water", MeshKind::Cylinder, at, part, water, kDecor);
    oval->GetComponent<MeshRenderer>()->material.shininess = 90.0f;
  }
}

void Puddles(Layout& l) {
  Mat water{Hex(0x9AA6B2), Surface::None, 0.5f, 0.8f, 0.35f};
  water.shadow = false;
  Mat mud{Hex(0x3E3A2E), Surface::None, 0.5f, 0.3f};
  mud.shadow = false;
  const glm::vec2 out = -glm::normalize(l.start() + glm::vec2(1e-3f));  // towards the middle
  for (float d : {4.5f, 9.0f, 14.0f}) {
    const glm::vec2 p = l.start() + out * d + glm::vec2(l.Uniform(-2, 2), l.Uniform(-2, 2));
    if (l.Clear(p, 1.4f, 0.5f)) {
      l.Reserve(p, 1.4f);
      Puddle(l, p, water, mud);
    }
  }
  glm::vec2 spot;
  for (int i = 0; i < 24 && l.FreeSpot(1.4f, spot, 5.0f, 1.0f); ++i) Puddle(l, spot, water, mud);
}

/// The variation's weather, kept out from under cover; under a cave's rock the air is still
/// (the wind dropped), and what falls comes down through the openings, half as thick as in
/// the open: every particle round the camera is still tested, and on a CPU rasteriser those
/// under the rock cost vertex work (about a millisecond a frame for a full rain).
void AddWeather(GameObject* root, const Look& k, const Cover& cover) {
  GameObject* go = GameObject::Create("Weather");
  go->transform()->SetParent(root->transform(), false);
  auto* w = go->AddComponent<WeatherEffect>();
  const bool underRock = !cover.shelters.empty();
  w->kind = k.weather;
  w->intensity = k.weatherIntensity * (underRock ? 0.5f : 1.0f);
  w->wind = k.wind * (underRock ? 0.2f : 1.0f);
  w->shelters = cover.shelters;
  w->openings = cover.openings;
  w->shafts = cover.shafts;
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
  Cover cover;
  if (env == "land")
    Land(l);
  else if (env == "cave")
    cover = Cave(l);
  else if (env == "base_land")
    BaseLand(l);
  else
    Industry(l);
  LayGround(l);
  if (l.look().weather == WeatherKind::Rain && env != "cave") Puddles(l);
  AddWeather(root, l.look(), cover);
  return root;
}

void ApplyWorldLook(const LevelData& level, GameObject* sun) {
  RenderSettings::Reset();
  const std::string& v = level.variation;
  const bool cave = level.environment == "cave";
  // Sun: pitch below the horizon and heading, colour and strength.
  glm::vec3 euler{42, -35, 0};
  glm::vec3 sunColor{1.0f, 0.97f, 0.9f};
  float sunIntensity = 1.0f;
  Shadows shadows;
  shadows.enabled = true;
  shadows.radius = WorldHalfSize(level.environment) * 1.45f;
  shadows.update_interval = 3;  // moving casters (soldiers): 20 times a second at 60 fps
  if (v == "snowy") {
    RenderSettings::sky = Sky{true, Hex(0xA4B0BC), Hex(0xC9D6E2), Hex(0xB4BEC8)};
    RenderSettings::sky.clouds = 0.6f;
    RenderSettings::sky.cloud_color = Hex(0xC2CDD8);
    RenderSettings::sky.sun_disc = 0.25f;
    RenderSettings::fog = Fog{true, Hex(0xC9D6E2), 12.0f, 110.0f};
    RenderSettings::ambientLight = {0.56f, 0.61f, 0.7f};
    RenderSettings::groundAmbientLight = glm::vec3{0.5f, 0.53f, 0.58f};
    euler = {22, -40, 0};
    sunColor = {0.92f, 0.95f, 1.0f};
    sunIntensity = 0.7f;
    shadows.strength = 0.75f;
  } else if (v == "rain_withGreen") {
    RenderSettings::sky = Sky{true, Hex(0x5E6A74), Hex(0x7E8A94), Hex(0x4A5048)};
    RenderSettings::sky.clouds = 0.95f;
    RenderSettings::sky.cloud_color = Hex(0x8A949C);
    RenderSettings::fog = Fog{true, Hex(0x7E8A94), 18.0f, 140.0f};
    RenderSettings::ambientLight = {0.5f, 0.53f, 0.56f};
    RenderSettings::groundAmbientLight = glm::vec3{0.28f, 0.3f, 0.27f};
    euler = {62, -20, 0};
    sunColor = {0.85f, 0.88f, 0.92f};
    sunIntensity = 0.4f;
    shadows.strength = 0.6f;
  } else if (v == "storm_Desert") {
    RenderSettings::sky = Sky{true, Hex(0xB08A5A), Hex(0xC79A5E), Hex(0x9A7A52)};
    RenderSettings::sky.clouds = 0.3f;
    RenderSettings::sky.cloud_color = Hex(0xD8B27A);
    RenderSettings::sky.sun_disc = 0.45f;
    RenderSettings::sky.sun_size = 0.05f;
    RenderSettings::fog = Fog{true, Hex(0xC79A5E), 8.0f, 95.0f};
    RenderSettings::ambientLight = {0.42f, 0.38f, 0.32f};
    RenderSettings::groundAmbientLight = glm::vec3{0.4f, 0.33f, 0.24f};
    euler = {66, 30, 0};
    sunColor = {1.0f, 0.88f, 0.7f};
    sunIntensity = 0.6f;
    shadows.strength = 0.65f;
  } else {  // wind_WithRockyArea
    RenderSettings::sky = Sky{true, Hex(0x5E9BDB), Hex(0xE6EEF6), Hex(0x8A857C)};
    RenderSettings::sky.clouds = 0.4f;
    RenderSettings::sky.cloud_color = Hex(0xFFFFFF);
    RenderSettings::sky.cloud_drift = {0.03f, 0.01f};
    RenderSettings::sky.sun_disc = 1.0f;
    RenderSettings::fog = Fog{true, Hex(0xDCE6EF), 60.0f, 320.0f};
    RenderSettings::ambientLight = {0.36f, 0.42f, 0.52f};
    RenderSettings::groundAmbientLight = glm::vec3{0.28f, 0.26f, 0.22f};
    euler = {40, -55, 0};
    sunColor = {1.0f, 0.97f, 0.9f};
    sunIntensity = 0.95f;
    shadows.strength = 0.8f;
  }
  if (cave) {
    // Under rock: dim, the fog darker, shadows deep (the sun comes in only through openings).
    RenderSettings::ambientLight *= 0.55f;
    RenderSettings::groundAmbientLight = *RenderSettings::groundAmbientLight * 0.5f;
    RenderSettings::fog.color *= 0.45f;
    RenderSettings::fog.start = 6.0f;
    RenderSettings::fog.end = std::min(RenderSettings::fog.end, 85.0f);
    euler.x = std::max(euler.x, 55.0f);
    shadows.strength = 0.9f;
    sunIntensity = std::max(sunIntensity, 0.9f);
  }
  RenderSettings::shadows = shadows;
  if (sun) {
    sun->transform()->set_eulerAngles(euler);
    if (Light* light = sun->GetComponent<Light>()) {
      light->color = sunColor;
      light->intensity = sunIntensity;
    }
  }
}

}  // namespace rl
