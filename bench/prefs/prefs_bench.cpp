// What a settings write and a per-frame settings read cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs.h"

namespace rl {
namespace {

// A settings file in a fresh temporary folder, removed afterwards.
class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rl-prefs-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchFile() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  std::string path() const { return folder_ + "/prefs.db"; }

 private:
  std::string folder_;
};

// Alternates the value: writing the value already stored costs no SQL.
void WriteOneKey(benchmark::State& state, PrefStore& store) {
  int32_t i = 0;
  for (auto _ : state) {
    if (!store.Set("best score", PrefValue::Int(++i))) state.SkipWithError("write refused");
  }
}

void BM_FileSetInt(benchmark::State& state) {
  ScratchFile file;
  auto store = OpenFilePrefStore(file.path());
  WriteOneKey(state, *store);
}
BENCHMARK(BM_FileSetInt)->Unit(benchmark::kMicrosecond);

void BM_MemorySetInt(benchmark::State& state) {
  auto store = OpenMemoryPrefStore();
  WriteOneKey(state, *store);
}
BENCHMARK(BM_MemorySetInt)->Unit(benchmark::kMicrosecond);

void BM_FileSetUnchanged(benchmark::State& state) {
  ScratchFile file;
  auto store = OpenFilePrefStore(file.path());
  store->Set("best score", PrefValue::Int(1));
  for (auto _ : state) store->Set("best score", PrefValue::Int(1));
}
BENCHMARK(BM_FileSetUnchanged);

// The per-frame read: one key out of a few hundred, through the facade.
void BM_CachedGetFloat(benchmark::State& state) {
  ScratchFile file;
  auto store = OpenFilePrefStore(file.path());
  for (int i = 0; i < 300; ++i) store->Set("level " + std::to_string(i), PrefValue::Int(i));
  store->Set("mouse sensitivity", PrefValue::Float(0.15f));
  Prefs::SetStore(store.get());
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetFloat("mouse sensitivity", 1.0f));
  Prefs::SetStore(nullptr);
}
BENCHMARK(BM_CachedGetFloat);

void BM_CachedGetString(benchmark::State& state) {
  ScratchFile file;
  auto store = OpenFilePrefStore(file.path());
  store->Set("player name", PrefValue::Text("a name longer than the small-string buffer"));
  Prefs::SetStore(store.get());
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetString("player name"));
  Prefs::SetStore(nullptr);
}
BENCHMARK(BM_CachedGetString);

}  // namespace
}  // namespace rl
