// Picture decoding and PNG writing with stb_image (implementations live in libstb).
#include <climits>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/log.h"
#include "platform/render.h"

namespace rl {
namespace {

std::optional<Image> TakeDecoded(unsigned char* pixels, int w, int h) {
  if (!pixels) return std::nullopt;
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return image;
}

bool ValidImage(const Image& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const std::uint8_t> encoded) {
  if (encoded.empty() || encoded.size() > INT_MAX) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels =
      stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels, 4);
  return TakeDecoded(pixels, w, h);
}

std::optional<Image> LoadImageFile(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    log::Warnf("image '", path, "' cannot be read: ", stbi_failure_reason());
    return std::nullopt;
  }
  return TakeDecoded(pixels, w, h);
}

bool WritePng(const std::string& path, const Image& image) {
  if (!ValidImage(image)) {
    log::Warnf("not writing '", path, "': the image is empty or its pixel data has the wrong size");
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    log::Warnf("cannot write PNG '", path, "'");
    return false;
  }
  return true;
}

}  // namespace rl
