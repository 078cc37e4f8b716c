#pragma once
// The headless renderer: draws nothing, keeps the sprite table and counts frames.
#include "engine/render/sprite_table.h"
#include "platform/render.h"

namespace rl {

class NullRenderer final : public Renderer {
 public:
  void Render(const RenderFrame& frame) override;
  SpriteId RegisterSprite(std::string_view name, const Image& image) override;
  SpriteId LoadSprite(std::string_view name, const std::string& path) override;
  /// Registers PlaceholderPicture(size) under the name: nothing is drawn.
  SpriteId RenderSprite(std::string_view name, glm::ivec2 size, const RenderFrame& frame) override;
  SpriteId FindSprite(std::string_view name) const override { return sprites_.Find(name); }
  glm::ivec2 SpriteSize(SpriteId id) const override { return sprites_.Size(id); }
  /// There is no picture: logs and returns false.
  bool Screenshot(const std::string& png_path) override;
  const RenderStats& stats() const override { return stats_; }

 private:
  SpriteTable sprites_;
  RenderStats stats_;
};

}  // namespace rl
