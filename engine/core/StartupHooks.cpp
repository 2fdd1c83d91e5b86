/*
 * Holds named functions until RunAll takes the whole list and calls them in the order they were
 * added. A second RunAll runs only what was added since.
 */
#include "engine/core/StartupHooks.h"
#include "engine/core/StaticReset.h"

#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {
struct Hook {
    std::string name;
    std::function<void()> fn;
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> h;
    return h;
}
} // namespace

void StartupHooks::Add(std::string name, std::function<void()> hook) {
    Hooks().push_back({std::move(name), std::move(hook)});
}

void StartupHooks::RunAll() {
    // Moved into a local because a hook may call Add, which would otherwise grow the vector during
    // the walk.
    auto hooks = std::move(Hooks());
    Hooks().clear();
    for (auto& h : hooks) {
        try {
            h.fn();
        } catch (const std::exception& e) {
            Debug::LogError("Start-up hook " + h.name + " failed: " + e.what());
        } catch (...) {
            Debug::LogError("Start-up hook " + h.name + " failed: unknown exception");
        }
    }
}

void StartupHooks::Clear() { Hooks().clear(); }

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&engine::StartupHooks::Clear);
