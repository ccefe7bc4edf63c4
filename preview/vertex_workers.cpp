#include "preview/vertex_workers.h"

#include "foundation/tasks/worker_pool.h"

#include <cstdint>

namespace {
// A small pool whatever the machine: a tick has at most 32 channels to share out.
constexpr int32_t kMostThreads = 15;
} // namespace

WorkerPool& VertexWorkers()
{
    static WorkerPool pool(WorkerPool::ThreadsForCores(kMostThreads));
    return pool;
}
