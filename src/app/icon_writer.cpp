// ridgeline-icons: writes the game's icon in the desktop's icon sizes, for the build.
//   ridgeline-icons DIR NAME  ->  DIR/<N>x<N>/apps/NAME.png for every size
#include <filesystem>
#include <iostream>
#include <string>

#include "app/game_icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ridgeline-icons DIR NAME\n";
    return 2;
  }
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string n = std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / (n + "x" + n) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (dir / (std::string(argv[2]) + ".png")).string();
    if (ec || !rl::WritePng(file, rl::DrawGameIcon(size))) {
      std::cerr << "ridgeline-icons: cannot write " << file << "\n";
      return 1;
    }
  }
  return 0;
}
