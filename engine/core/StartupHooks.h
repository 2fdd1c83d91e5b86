#pragma once
#include <functional>
#include <string>

namespace engine {

// Static start-up hooks: run once, before the first scene is built, each on its own (one that
// throws is logged and does not stop the others).
class StartupHooks {
public:
    static void Add(std::string name, std::function<void()> hook);
    static void RunAll();
    static void Clear();
};

} // namespace engine
