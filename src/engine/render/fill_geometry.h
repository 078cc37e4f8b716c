#pragma once
// The visible part of a partly filled quad, as a triangle fan.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render.h"

namespace rl {

/// The shown region of a unit quad ((0,0) top-left, (1,1) bottom-right, Y down)
/// as a fan: triangles (p[0], p[i], p[i+1]). Empty when nothing shows. The
/// radial sweep divides angle evenly in these unit coordinates, so a quarter
/// fill always ends on an edge's midpoint whatever the quad's aspect.
std::vector<glm::vec2> FillFan(FillMethod method, float amount, FillOrigin origin, bool clockwise);

}  // namespace rl
