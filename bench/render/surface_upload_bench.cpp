// Building the 3D view's surface texture array from the process's surface layers: the upload
// with the mip levels made on the CPU (as the renderer does), against level 0 alone with the
// driver making the mip levels (as it did before). Every upload finished (glFinish).
// Counters: first_ms, the first upload in the process; driver_mib, what one texture array adds
// to the process's resident memory (the driver's copy); kept_mib, the process's own copy of the
// layers, kept for later uploads.
//
// Run:  bench_surface_upload                                   SDL offscreen driver (EGL)
//       LP_NUM_THREADS=2 taskset -c 0,1 bench_surface_upload   as on a 2-core machine
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/render/sdl/window.h"
#include "engine/render/surface_textures.h"

namespace rl {
namespace {

double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0.0;
}

std::unique_ptr<Window>& GetWindow(std::string& error) {
  static std::string open_error;
  static std::unique_ptr<Window> window = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    return Window::Open(options, &open_error);
  }();
  error = open_error;
  return window;
}

enum class Mips { Own, Driver };

GLuint Upload(Mips mips, const std::vector<std::uint8_t>& rgba_level0) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
  if (mips == Mips::Own) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ForEachSurfaceMipLevel(SurfaceTextureLayers(), [](int level, const std::uint8_t* texels) {
      glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, kSurfaceTextureSize >> level,
                   kSurfaceTextureSize >> level, kSurfaceCount, 0, GL_RGB, GL_UNSIGNED_BYTE,
                   texels);
    });
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  } else {
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSurfaceTextureSize, kSurfaceTextureSize,
                 kSurfaceCount, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba_level0.data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  }
  glFinish();
  return texture;
}

void SurfaceUpload(benchmark::State& state, Mips mips) {
  std::string error;
  if (!GetWindow(error)) {
    state.SkipWithError(("no GL window: " + error).c_str());
    return;
  }
  const SurfaceLayers& layers = SurfaceTextureLayers();
  std::vector<std::uint8_t> rgba;
  if (mips == Mips::Driver) {
    rgba.assign(layers.texels.size() / 3 * 4, 255);
    for (std::size_t i = 0; i < layers.texels.size() / 3; ++i)
      for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = layers.texels[i * 3 + c];
  }
  // The first in the process (the driver sets up what it needs for it) and what the driver
  // holds for one texture array; run one benchmark alone (--benchmark_filter) for these two.
  const double before = ResidentMiB();
  const auto begin = std::chrono::steady_clock::now();
  const GLuint first = Upload(mips, rgba);
  state.counters["first_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  state.counters["driver_mib"] = ResidentMiB() - before;
  for (auto _ : state) {
    const GLuint texture = Upload(mips, rgba);
    state.PauseTiming();
    glDeleteTextures(1, &texture);
    glFinish();
    state.ResumeTiming();
  }
  glDeleteTextures(1, &first);
  state.counters["kept_mib"] = static_cast<double>(layers.texels.size()) / (1024.0 * 1024.0);
}

void BM_SurfaceUploadOwnMips(benchmark::State& state) { SurfaceUpload(state, Mips::Own); }
void BM_SurfaceUploadDriverMips(benchmark::State& state) { SurfaceUpload(state, Mips::Driver); }

BENCHMARK(BM_SurfaceUploadOwnMips)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SurfaceUploadDriverMips)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace rl
