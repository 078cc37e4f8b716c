// rl_clip_dump: writes one generated clip to a WAV file so that it can be listened to.
//   rl_clip_dump NAME OUT.wav   one clip, 16-bit mono PCM
//   rl_clip_dump --list         every clip name with its length
//   rl_clip_dump --time         how long generating every clip takes
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/audio/clip_synth.h"

namespace {

void PutLe(std::ofstream& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const rl::AudioClip& clip, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const auto data_bytes = static_cast<std::uint32_t>(clip.pcm.size() * 2);
  out.write("RIFF", 4);
  PutLe(out, 36 + data_bytes, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);  // format chunk size
  PutLe(out, 1, 2);   // PCM
  PutLe(out, 1, 2);   // mono
  PutLe(out, clip.sample_rate, 4);
  PutLe(out, clip.sample_rate * 2, 4);  // bytes per second
  PutLe(out, 2, 2);                     // bytes per frame
  PutLe(out, 16, 2);                    // bits per sample
  out.write("data", 4);
  PutLe(out, data_bytes, 4);
  for (std::int16_t s : clip.pcm) PutLe(out, static_cast<std::uint16_t>(s), 2);
  return static_cast<bool>(out);
}

int Usage() {
  std::cerr << "usage: rl_clip_dump NAME OUT.wav | --list | --time\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (std::string_view name : rl::audio::ClipNames()) {
      std::printf("%-22.*s %6.2f s\n", static_cast<int>(name.size()), name.data(),
                  rl::audio::MakeClip(name)->length());
    }
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--time") {
    using Clock = std::chrono::steady_clock;
    double total = 0;
    for (std::string_view name : rl::audio::ClipNames()) {
      const auto start = Clock::now();
      auto clip = rl::audio::GenerateClip(name);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      total += ms;
      std::printf("%-22.*s %7.2f ms\n", static_cast<int>(name.size()), name.data(), ms);
    }
    std::printf("all clips, one thread: %.1f ms\n", total);
    const auto start = Clock::now();
    rl::audio::PrewarmClips(4);
    std::printf("all clips, four threads: %.1f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return 0;
  }
  if (argc != 3) return Usage();
  rl::ClipPtr clip = rl::audio::MakeClip(argv[1]);
  if (!clip) {
    std::cerr << "rl_clip_dump: no clip named '" << argv[1] << "' (see --list)\n";
    return 1;
  }
  if (!WriteWav(*clip, argv[2])) {
    std::cerr << "rl_clip_dump: cannot write '" << argv[2] << "'\n";
    return 1;
  }
  return 0;
}
