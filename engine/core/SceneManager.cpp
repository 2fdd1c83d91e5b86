/*
 * Splits loading in two: the load calls find a registered scene and queue a copy of it, and
 * ProcessPendingLoads later takes the queue from the front and builds each scene through Activate.
 * The registry and the queue are statics shared by all of these functions. A load waits for a
 * later frame than the one that asked for it, so the caller finishes its frame with the old scenes
 * still in place.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct Registered {
    int buildIndex;
    std::string name;
    SceneManager::Builder builder;
};

// Holds its own copy of the scene: registering scenes meanwhile may move the registry's entries.
struct PendingLoad {
    Registered scene;
    LoadSceneMode mode;
    AsyncOperationPtr op;
    long long requestFrame;
    // True for LoadScene, whose loads do not wait for allowSceneActivation.
    bool sync;
    // Keeps a held load from setting its progress again on each frame it waits.
    bool loaded = false;
};

// A function-local static is built on first use, so registration works even from another file's
// static initializer.
std::vector<Registered>& Registry() {
    static std::vector<Registered> r;
    return r;
}
std::vector<PendingLoad>& Pending() {
    static std::vector<PendingLoad> p;
    return p;
}

// The result points into the registry and may dangle after the next registration, so Queue copies
// the entry straight away.
const Registered* FindByIndex(int index) {
    for (auto& r : Registry())
        if (r.buildIndex == index) return &r;
    return nullptr;
}
const Registered* FindByName(const std::string& name) {
    for (auto& r : Registry())
        if (r.name == name) return &r;
    return nullptr;
}

AsyncOperationPtr Queue(const Registered* scene, LoadSceneMode mode, bool sync, const std::string& what) {
    if (!scene) {
        Debug::LogError("Scene '" + what + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // A synchronous load gets an operation too, although LoadScene drops it, so that Activate can
    // complete both kinds alike.
    Pending().push_back({*scene, mode, op, Time::frameCount(), sync});
    return op;
}

void Activate(PendingLoad& p) {
    World& w = World::Get();
    // loadedScenes returns a copy, so unloading inside the loop is fine, and it leaves out the
    // DontDestroyOnLoad scene, which therefore survives.
    if (p.mode == LoadSceneMode::Single)
        for (int h : w.loadedScenes()) w.UnloadScene(h);
    int previousActive = w.activeScene();
    int h = w.CreateScene(p.scene.name, p.scene.buildIndex);
    w.SetActiveScene(h);
    // Objects made by the builder stay asleep until ResumeActivation, so none of them wakes in a
    // half-built scene.
    w.SuspendActivation();
    try {
        p.scene.builder();
    } catch (const std::exception& e) {
        Debug::LogError("Building scene '" + p.scene.name + "' failed: " + e.what());
    } catch (...) {
        // Whatever escapes, activation must resume or no object would ever wake again.
        Debug::LogError("Building scene '" + p.scene.name + "' failed: unknown exception");
    }
    // The new scene was active while its builder ran. An additive load hands that role back,
    // unless no earlier scene is there to take it.
    if (p.mode == LoadSceneMode::Additive && World::Get().FindScene(previousActive)) w.SetActiveScene(previousActive);
    w.ResumeActivation();
    // Also reached after a failed build: what the builder made before it threw stays, and code
    // waiting on the operation is still released.
    p.op->Complete();
    SceneManager::sceneLoaded().Invoke(Scene(h), p.mode);
}

} // namespace

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder) {
    auto& r = Registry();
    // A clash on either key replaces the old entry, so one call can drop two: registering (1, "B")
    // over (1, "A") and (2, "B") leaves just the new one.
    std::erase_if(r, [&](const Registered& x) { return x.buildIndex == buildIndex || x.name == name; });
    r.push_back({buildIndex, std::move(name), std::move(builder)});
}

void SceneManager::ClearRegistry() {
    Registry().clear();
    Pending().clear();
}

int SceneManager::sceneCountInBuildSettings() {
    int n = 0;
    for (auto& r : Registry()) n += r.buildIndex >= 0;
    return n;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Queue(FindByIndex(buildIndex), mode, true, std::to_string(buildIndex));
}
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Queue(FindByName(name), mode, true, name);
}
AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Queue(FindByIndex(buildIndex), mode, false, std::to_string(buildIndex));
}
AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Queue(FindByName(name), mode, false, name);
}

void SceneManager::ProcessPendingLoads() {
    auto& pending = Pending();
    long long frame = Time::frameCount();
    while (!pending.empty()) {
        PendingLoad& p = pending.front();
        // A builder or sceneLoaded listener that asks for a load in frame 5 queues it with
        // requestFrame 5; 5 <= 5 stops the loop here, and the load runs in frame 6.
        if (frame <= p.requestFrame) break;
        if (!p.loaded) {
            p.loaded = true;
            p.op->SetProgress(0.9f);
        }
        // A held load keeps later ones waiting behind it, in request order.
        if (!p.sync && !p.op->allowSceneActivation()) break;
        // Taken out of the queue before Activate, because the builder may queue another load, and
        // the growing vector would leave p dangling.
        PendingLoad load = std::move(p);
        pending.erase(pending.begin());
        Activate(load);
    }
}

Scene SceneManager::GetActiveScene() { return Scene(World::Get().activeScene()); }
bool SceneManager::SetActiveScene(Scene scene) {
    if (!scene.isLoaded()) return false;
    World::Get().SetActiveScene(scene.handle());
    return true;
}
int SceneManager::sceneCount() { return static_cast<int>(World::Get().loadedScenes().size()); }
Scene SceneManager::GetSceneAt(int index) {
    auto l = World::Get().loadedScenes();
    return index >= 0 && index < static_cast<int>(l.size()) ? Scene(l[index]) : Scene();
}
Scene SceneManager::GetSceneByName(const std::string& name) {
    for (int h : World::Get().loadedScenes())
        if (Scene(h).name() == name) return Scene(h);
    return Scene();
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    static Event<Scene, LoadSceneMode> e;
    return e;
}

} // namespace engine

// Clears listeners as well as scenes and queued loads, so those of one test do not carry over into
// the next.
[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register([] {
    engine::SceneManager::ClearRegistry();
    engine::SceneManager::sceneLoaded() = engine::Event<engine::Scene, engine::LoadSceneMode>();
});
