// The game-facing static calls, routed to the current World.
#include <cmath>
#include <map>

#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"

namespace rl {

float Time::frameTime() { return World::Current().frameTime(); }
float Time::realFrameTime() { return World::Current().realFrameTime(); }
float Time::smoothFrameTime() { return World::Current().smoothFrameTime(); }
double Time::time() { return World::Current().time(); }
double Time::realtime() { return World::Current().realtime(); }
float Time::fixedStepTime() { return static_cast<float>(World::kFixedStep); }
float Time::timeScale() { return World::Current().timeScale(); }
void Time::set_timeScale(float s) { World::Current().set_timeScale(s); }
std::int64_t Time::frameCount() { return World::Current().frameCount(); }

namespace detail {
double ScaledNow() { return World::Current().time(); }
double RealNow() { return World::Current().realtime(); }
std::int64_t FrameNow() { return World::Current().frameCount(); }
}  // namespace detail

void Random::InitState(std::uint64_t seed) { World::Current().Seed(seed); }

// `max` is excluded: Range(0, 3) gives 0, 1 or 2. An empty or reversed range returns `min` without
// using up a draw, since the distribution needs its bounds in order.
int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(World::Current().rng());
}

// Reversed ends are swapped. One draw is taken even when both ends are equal, so the generator
// advances by the same amount whatever the range.
float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  auto& rng = World::Current().rng();
  // Both ends included: scale a whole draw by the largest draw.
  double u = static_cast<double>(rng() - rng.min()) / static_cast<double>(rng.max() - rng.min());
  return static_cast<float>(min + (max - min) * u);
}

float Random::value() { return Range(0.0f, 1.0f); }

// Picks points in the cube from -1 to 1 until one lies in the sphere, which keeps the spread even:
// (0.9, 0.9, 0) has squared length 1.62 and is drawn again. About 52 percent of points pass, so 64
// misses in a row, answered with the centre, are next to impossible.
glm::vec3 Random::insideUnitSphere() {
  for (int i = 0; i < 64; ++i) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
  return {0, 0, 0};
}

// ---------------------------------------------------------------- scenes

void Scenes::Register(std::string name, Builder builder) {
  World::Current().RegisterScene(std::move(name), std::move(builder));
}
void Scenes::Register(std::string name, std::vector<SceneStage> stages) {
  World::Current().RegisterScene(std::move(name), std::move(stages));
}
void Scenes::ClearRegistry() { World::Current().ClearScenes(); }
std::vector<std::string> Scenes::SceneNames() { return World::Current().SceneNames(); }

// Turns the name into an index first; an unknown name is logged and no load is requested.
bool Scenes::LoadScene(std::string_view name) {
  World& w = World::Current();
  int index = w.SceneIndex(name);
  if (index < 0) {
    log::Errorf("LoadScene: no scene named '", name, "'");
    return false;
  }
  return w.RequestLoad(index);
}
bool Scenes::LoadScene(int buildIndex) { return World::Current().RequestLoad(buildIndex); }

// An unknown name gives null, so callers must check the result before using it.
std::shared_ptr<BackgroundLoad> Scenes::LoadSceneInBackground(std::string_view name) {
  World& w = World::Current();
  int index = w.SceneIndex(name);
  if (index < 0) {
    log::Errorf("LoadSceneInBackground: no scene named '", name, "'");
    return nullptr;
  }
  return w.RequestLoadInBackground(index);
}

SceneInfo Scenes::Current() { return World::Current().activeScene(); }
int Scenes::Count() { return World::Current().sceneCount(); }

// ---------------------------------------------------------------- type descriptions

namespace {
// Built on first use, so types may register during static initialisation in any file order.
// std::less<> lets Find look up a string_view without making a std::string.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
  static std::map<std::string, const TypeInfo*, std::less<>> r;
  return r;
}
}  // namespace

// Stores the address, not a copy, so the description must outlive its use through the registry.
// When two descriptions share a name the first stays; adding the same one again is silent.
void TypeRegistry::Add(const TypeInfo& t) {
  auto [it, fresh] = Registry().emplace(t.name, &t);
  if (!fresh && it->second != &t) log::Warnf("two types are described as '", t.name, "'");
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : Registry()) out.push_back(t);
  return out;
}

// Searches the type before its bases, so a field declared again in a derived type hides the
// base's. FindOp and FindStatic search the same way.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

const StaticInfo* TypeInfo::FindStatic(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& s : t->statics)
      if (s.name == n) return &s;
  return nullptr;
}

// Compares addresses, not names; a type also counts as itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// Base fields come first: for C derived from B derived from A the chain is A, B, C. `self` goes
// unchanged to the getters of every level, so they must all expect the same pointer.
Value TypeInfo::AllFields(const void* self) const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
  Value::Record rec;
  for (const TypeInfo* t : chain)
    for (const auto& f : t->fields) rec.emplace_back(f.name, f.get(self));
  return Value::MakeRecord(std::move(rec));
}

}  // namespace rl
