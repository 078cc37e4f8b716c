#include <atomic>

#include "platform/prefs.h"

namespace rl {
namespace {

std::atomic<PrefStore*> g_store{nullptr};

// Made on first use so that code run before the game picks its store (and
// every test that never sets one) still has somewhere to keep settings.
PrefStore& ProcessMemoryStore() {
  static const std::unique_ptr<PrefStore> store = OpenMemoryPrefStore();
  return *store;
}

template <class T, class Pick>
T Read(std::string_view key, PrefKind kind, T defaultValue, Pick pick) {
  const std::optional<PrefValue> v = Prefs::Store().Get(key);
  if (!v || v->kind != kind) return defaultValue;
  return pick(*v);
}

}  // namespace

PrefStore& Prefs::Store() {
  PrefStore* store = g_store.load(std::memory_order_acquire);
  return store ? *store : ProcessMemoryStore();
}

void Prefs::SetStore(PrefStore* store) { g_store.store(store, std::memory_order_release); }

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Read(key, PrefKind::Int, defaultValue, [](const PrefValue& v) { return v.i; });
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return Read(key, PrefKind::Float, defaultValue, [](const PrefValue& v) { return v.f; });
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Read(key, PrefKind::Text, std::string(defaultValue),
              [](const PrefValue& v) { return v.s; });
}

// A refused write is already logged by the store; the game plays on.
void Prefs::SetInt(std::string_view key, std::int32_t value) {
  Store().Set(key, PrefValue::Int(value));
}

void Prefs::SetFloat(std::string_view key, float value) {
  Store().Set(key, PrefValue::Float(value));
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Store().Set(key, PrefValue::Text(std::string(value)));
}

std::optional<PrefValue> Prefs::GetRaw(std::string_view key) { return Store().Get(key); }

void Prefs::DeleteAll() { Store().Clear(); }

}  // namespace rl
