#pragma once
// The game's icon, drawn by code at any size: a white crosshair over an orange ridge line on
// a dark slate tile with rounded corners. The window shows it, and the build writes it in the
// desktop's icon sizes.
#include "platform/render.h"

namespace rl {

/// The icon at `size` x `size` pixels (straight, not premultiplied, alpha).
Image DrawGameIcon(int size);

}  // namespace rl
