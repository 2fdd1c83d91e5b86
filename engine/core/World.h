#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {

// A running coroutine. Nested routines are states of their own that their parent owns.
struct CoroutineState {
    enum class Wait { Running, NextFrame, Seconds, Realtime, EndOfFrame, Custom, Child, Other };
    IEnumerator routine;
    MonoBehaviour* owner = nullptr;
    Ref<MonoBehaviour> ownerRef;
    bool stepping = false;
    std::weak_ptr<CoroutineState> parent;
    std::shared_ptr<CoroutineState> child;
    Wait wait = Wait::Running;
    double until = 0.0;
    long long minFrame = 0;
    std::shared_ptr<CustomYieldInstruction> custom;
    std::weak_ptr<CoroutineState> other;
    bool finished = false;
};

// The engine's object registry and the message, coroutine and destroy machinery behind
// GameObject, Component and MonoBehaviour. One per process; tests Reset() it.
class World {
public:
    static World& Get();

    // Destroys everything (no messages) and forgets scenes; for tests and shutdown.
    void Reset();

    // --- registry
    GameObject* CreateGameObject(std::string name, bool asTemplate);
    void ForEachGameObject(const std::function<void(GameObject*)>& fn) const;
    size_t gameObjectCount() const { return liveObjects_; }
    void AdoptAsset(std::unique_ptr<Object> asset);

    // --- messages
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* go);
    void OnEnabledChanged(Behaviour* b);
    void OnParentChanged(GameObject* go);
    // Scene builds run with messages held back; ResumeActivation wakes what was built meanwhile.
    void SuspendActivation() { ++suspended_; }
    void ResumeActivation();
    // Sends Awake and OnEnable to whatever in this tree is active and has not had them.
    void WakeTree(GameObject* go);
    bool activationSuspended() const { return suspended_ > 0; }

    // --- frame passes
    void StartPass();
    void UpdatePass();
    void LateUpdatePass();
    void CoroutinePass();
    void EndOfFramePass();
    void InvokePass();
    void DestroyPass();
    void SendApplicationQuit();

    // --- destruction
    void Destroy(Object* obj, float delay);
    void DestroyImmediate(Object* obj);
    void DestroySceneObjects(int sceneHandle);
    // Runs once at the end of the next destroy pass, once everything queued is gone: a keeper of
    // many objects can then apply all of the frame's removals in one go.
    void CallAfterDestroyPass(std::function<void()> fn);

    // --- instantiate
    // World position and rotation a copy takes before any of it wakes.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldStays, int sceneHandle,
                            const Pose* pose = nullptr);
    // The copy of `original` made by the last Instantiate to return (copies that instantiate more
    // while they wake do not displace it).
    Object* MappedCopy(const Object* original) const;

    // --- coroutines
    Coroutine StartCoroutine(MonoBehaviour* owner, IEnumerator routine);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines(MonoBehaviour* owner);

    // --- invocations
    void AddInvoke(MonoBehaviour* owner, const std::string& name, std::function<void()> fn, float delay, float rate);
    bool IsInvoking(const MonoBehaviour* owner, const std::string* name) const;
    void CancelInvoke(const MonoBehaviour* owner, const std::string* name);

    // --- scenes
    struct SceneInfo {
        std::string name;
        int buildIndex = -1;
        bool loaded = true;
    };
    int CreateScene(std::string name, int buildIndex);
    void UnloadScene(int handle);
    const SceneInfo* FindScene(int handle) const;
    std::vector<int> loadedScenes() const;
    int activeScene() const { return activeScene_; }
    void SetActiveScene(int handle) { activeScene_ = handle; }
    int dontDestroyOnLoadScene();
    void SetSceneRecursive(GameObject* go, int handle);

    // Calls a message with exceptions contained and logged with the object's name.
    template <class F>
    static void SafeCall(Component* c, F&& f);

private:
    World();
    void RefreshActive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed);
    void SendActivation(GameObject* go);
    void SendDeactivation(GameObject* go);
    void QueueStart(Component* c);
    void DestroyNow(Object* obj);
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c);
    void Unregister(Component* c);
    void StepCoroutine(const std::shared_ptr<CoroutineState>& s);
    void ArmWait(const std::shared_ptr<CoroutineState>& s);
    void FinishCoroutine(const std::shared_ptr<CoroutineState>& s, bool failed);
    void KillCoroutine(const std::shared_ptr<CoroutineState>& s);
    bool WaitSatisfied(const CoroutineState& s) const;
    void Compact();
    static GameObject* CloneTree(const GameObject* orig, std::unordered_map<const Object*, Object*>& map,
                                 std::vector<std::unique_ptr<GameObject>>& created);

    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t liveObjects_ = 0;
    // Each knows its slot, so that destroying one of many (a placed piece's item copy) is cheap.
    std::vector<std::unique_ptr<Object>> assets_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<RefBase> destroyQueue_;
    std::vector<std::function<void()>> afterDestroy_;
    struct Delayed {
        RefBase target;
        double time;
    };
    std::vector<Delayed> delayedDestroys_;
    std::vector<std::shared_ptr<CoroutineState>> coroutines_;
    struct Invocation {
        Ref<MonoBehaviour> owner;
        std::string name;
        std::function<void()> fn;
        double next;
        float rate;  // < 0: once
        bool cancelled = false;
    };
    std::vector<Invocation> invocations_;
    std::unordered_map<int, SceneInfo> scenes_;
    std::vector<int> sceneOrder_;
    int nextSceneHandle_ = 1;
    int activeScene_ = 0;
    int ddolScene_ = 0;
    int suspended_ = 0;
    bool needsCompaction_ = false;
    bool inEndOfFrame_ = false;
    std::unordered_map<const Object*, Object*> lastCloneMap_;
    // Subtree lists of the destroy pass, kept for the next destroyed object.
    std::vector<std::vector<Ref<GameObject>>> subtreeLists_;
};

template <class F>
void World::SafeCall(Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e, c);
    } catch (...) {
        Debug::LogError("unknown exception", c);
    }
}

} // namespace engine
