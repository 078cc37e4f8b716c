/*
 * Does a renderer's bookkeeping without a picture: the calls that add a sprite all end in
 * RegisterSprite, which checks the image and passes only its size to the table, while Render
 * counts what a frame holds.
 */
#include "engine/render/null/null_renderer.h"

#include "platform/log.h"

namespace rl {

void NullRenderer::Render(const RenderFrame& frame) {
  // The frame count is carried over the reset, since it runs on while the other figures describe
  // one frame.
  const std::int64_t frames = stats_.frames + 1;
  stats_ = RenderStats{};
  stats_.frames = frames;
  stats_.instances_submitted = static_cast<int>(frame.instances.size());
  stats_.overlay_items = static_cast<int>(frame.overlay.size());
}

SpriteId NullRenderer::RegisterSprite(std::string_view name, const Image& image) {
  if (!CheckSpriteImage(name, image)) return kNoSprite;
  return sprites_.Assign(name, {image.width, image.height});
}

SpriteId NullRenderer::LoadSprite(std::string_view name, const std::string& path) {
  const std::optional<Image> image = LoadImageFile(path);
  return image ? RegisterSprite(name, *image) : kNoSprite;
}

SpriteId NullRenderer::RenderSprite(std::string_view name, glm::ivec2 size, const RenderFrame&) {
  if (size.x <= 0 || size.y <= 0) return kNoSprite;
  return RegisterSprite(name, PlaceholderPicture(size));
}

bool NullRenderer::Screenshot(const std::string& png_path) {
  log::Infof("headless renderer: no picture to write to '", png_path, "'");
  return false;
}

}  // namespace rl
