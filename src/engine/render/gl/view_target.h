#pragma once
// The 3D view's own target (colour and depth) and its stretch onto the window, over which the
// overlay then draws at the window's size. The window itself has no depth buffer.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/gl/gl_resources.h"

namespace rl {

class ViewTarget {
 public:
  /// Builds the stretch's program and quad; the target itself is made by the first Bind.
  static std::unique_ptr<ViewTarget> Create(std::string* error);
  ~ViewTarget();
  ViewTarget(const ViewTarget&) = delete;
  ViewTarget& operator=(const ViewTarget&) = delete;

  /// Binds a target of `size` for drawing (made, or remade when the size changed). False when
  /// the driver refuses to complete it; nothing is then bound but the window.
  bool Bind(glm::ivec2 size);
  /// Draws the target over the whole window, filtered, with depth, blending and culling off.
  /// Leaves the window's framebuffer bound with its viewport.
  void StretchToWindow(glm::ivec2 screen);
  glm::ivec2 size() const { return size_; }

 private:
  ViewTarget() = default;
  void Release();
  GlProgram program_;
  ViewRectangle rectangle_;
  GLuint framebuffer_ = 0, depth_ = 0;
  GlTexture color_;
  glm::ivec2 size_{0};
};

}  // namespace rl
