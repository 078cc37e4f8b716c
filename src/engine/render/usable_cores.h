#pragma once
// How many cores this process may run on: the machine's, or fewer when it is pinned to some.

namespace rl {

/// At least one.
int UsableCores();

}  // namespace rl
