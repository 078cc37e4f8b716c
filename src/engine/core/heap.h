#pragma once
// How the process's heap is set up.

namespace rl {

/// glibc gives each new thread a heap of its own (up to eight per core), and each keeps what
/// it freed. The navigation bake starts fresh worker threads for every level, so over a long
/// run the process grew by the bake scratch of one heap after another. This keeps two heaps
/// (the main thread's and one the workers share), which holds the memory flat at the cost of
/// a little waiting among the workers. MALLOC_ARENA_MAX in the environment still decides when
/// set; elsewhere than glibc it does nothing. Call it before starting threads.
void LimitHeapArenas();

/// Hands the free pages of every heap back to the system. A scene load or a navigation bake
/// frees far more scratch than the frames after it allocate, and without this the process keeps
/// it resident for good. Costs about a millisecond; call it where a frame already waits (a
/// load), never every frame.
void ReturnFreedHeap();

}  // namespace rl
