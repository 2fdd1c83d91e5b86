#pragma once
#include <functional>

namespace engine {

// Runs a job of independent pieces on a few worker threads and the calling thread, and returns
// when every piece is done. Drawing shares out big frames this way: cameras their renderers in
// chunks, the CPU rasterizer bands of rows; every piece writes only its own output, so results
// are the same whatever the thread count. One job at a time (the main thread's drawing); jobs
// do not nest.
class ParallelFor {
public:
    // fn(i) for every i in [0, count), in no particular order. With one piece, or no workers,
    // everything runs on the caller.
    static void Run(int count, const std::function<void(int)>& fn);
    // Threads besides the caller: one fewer than the cores the process may run on, at most 7.
    static int workerCount();
    // Uses at most this many of the workers from now on (0: everything on the caller), for
    // benchmarks and machines that must leave cores to others. Negative: all of them.
    static void SetMaxWorkers(int workers);
};

} // namespace engine
