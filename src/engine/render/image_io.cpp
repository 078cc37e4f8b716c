// Picture decoding and PNG writing with stb_image (implementations live in libstb).
#include <climits>
#include <string>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/log.h"
#include "platform/render.h"

namespace rl {
namespace {

// Takes over an stb buffer: the pixels are copied into the Image and the buffer is freed here, so
// callers must not touch it afterwards. Null, stb's sign of failure, gives nullopt. The buffer
// must hold four bytes a pixel, which is why both callers ask stb for 4 channels whatever the
// picture has.
std::optional<Image> TakeDecoded(unsigned char* pixels, int w, int h) {
  if (!pixels) return std::nullopt;
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return image;
}

// The declared size is checked before any pixel is decoded: a small file may declare a
// picture of gigabytes.
bool WithinBound(int w, int h, const std::string& what) {
  if (w <= kMostPictureSide && h <= kMostPictureSide) return true;
  log::Warnf(what, " declares ", w, " x ", h, " pixels; pictures of more than ", kMostPictureSide,
             " x ", kMostPictureSide, " are refused");
  return false;
}

bool ValidImage(const Image& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const std::uint8_t> encoded) {
  // stb takes the length as an int, so a longer buffer is refused before the cast below could cut
  // it short.
  if (encoded.empty() || encoded.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(encoded.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(encoded.data(), size, &w, &h, &channels) ||
      !WithinBound(w, h, "a downloaded picture"))
    return std::nullopt;
  unsigned char* pixels = stbi_load_from_memory(encoded.data(), size, &w, &h, &channels, 4);
  return TakeDecoded(pixels, w, h);
}

std::optional<Image> LoadImageFile(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // A header that cannot be read falls through to stbi_load, whose failure is then logged with its
  // reason.
  if (stbi_info(path.c_str(), &w, &h, &channels) && !WithinBound(w, h, "image '" + path + "'"))
    return std::nullopt;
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
  // The stride of width * 4 means rows without padding; the ValidImage check above keeps stb from
  // reading past the end of rgba.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    log::Warnf("cannot write PNG '", path, "'");
    return false;
  }
  return true;
}

}  // namespace rl
