/*
 * Hands functions from any thread to the main thread through two queues: Post fills the first,
 * BeginFrame moves it to the second, and RunReady runs the second, so a function posted while
 * others run waits for a later BeginFrame.
 */
#include "engine/core/MainThread.h"
#include "engine/core/StaticReset.h"

#include <mutex>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_posted;
std::vector<std::function<void()>> g_ready;
} // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_posted.push_back(std::move(fn));
}

void MainThread::BeginFrame() {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto& f : g_posted) g_ready.push_back(std::move(f));
    g_posted.clear();
}

void MainThread::RunReady() {
    // Taking the list into a local first means a function that calls Clear does not disturb this
    // loop.
    auto ready = std::move(g_ready);
    g_ready.clear();
    for (auto& f : ready) Debug::Contained(f, "in a main-thread continuation");
}

void MainThread::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_posted.clear();
    g_ready.clear();
}

size_t MainThread::pendingCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_posted.size() + g_ready.size();
}

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&engine::MainThread::Clear);
