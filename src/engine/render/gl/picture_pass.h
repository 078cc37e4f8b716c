#pragma once
// Draws a frame's meshes into an offscreen picture with a transparent background: the pictures
// of models the interface shows (weapons in the store and the HUD), made once at start-up.
#include "engine/render/gl/scene_pass.h"
#include "platform/render.h"

namespace rl {

/// How many samples a side each picture pixel averages (smooth edges).
inline constexpr int kPictureSupersample = 2;

/// Draws `frame`'s instances with `pass` into a picture of `size` pixels (rows from the top,
/// straight alpha, 0 where nothing was drawn), leaving the window's framebuffer bound. An empty
/// image when the size is empty or the driver refuses the offscreen target.
Image DrawPicture(ScenePass& pass, const RenderFrame& frame, glm::ivec2 size, RenderStats& stats);

}  // namespace rl
