#pragma once
// The sun's shadow map: a square depth texture seen from the sun, fitted to a sphere round the
// play area (not to the camera, so it never shimmers as the player turns), and the matrices
// that put a world point into it.
#include <string>

#include <glm/glm.hpp>

#include "engine/render/gl/gl_resources.h"
#include "platform/render.h"

namespace rl {

/// The sun's view of a sphere: world to clip space of the map (x, y, depth in -1..1).
/// `direction` is the way the light travels.
glm::mat4 SunViewProjection(const glm::vec3& direction, const glm::vec3& center, float radius);

class ShadowMap {
 public:
  /// A map of size x size texels; false (and error) if the driver refuses it.
  bool Create(int size, std::string* error);
  /// Makes the map the draw target (viewport set to the map), cleared or as it is.
  void BeginDraw(bool clear = true);
  /// Copies another map of the same size into this one.
  void CopyFrom(const ShadowMap& other);
  /// Back to the window's framebuffer.
  void EndDraw(const glm::ivec2& screen);
  GLuint texture() const { return texture_.id(); }
  int size() const { return size_; }

 private:
  struct FramebufferTraits {
    static GLuint Create() {
      GLuint id = 0;
      glGenFramebuffers(1, &id);
      return id;
    }
    static void Delete(GLuint id) { glDeleteFramebuffers(1, &id); }
  };
  GlHandle<FramebufferTraits> framebuffer_;
  GlTexture texture_;
  int size_ = 0;
};

}  // namespace rl
