/*
 * Answers questions about a scene by looking its handle up in the World's table on each call, so a
 * Scene can outlive the scene it names and then simply reports it as invalid. The World functions
 * here keep that table, the creation order and the active handle in step with each other.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace engine {

bool Scene::IsValid() const { return World::Get().FindScene(handle_) != nullptr; }
bool Scene::isLoaded() const {
    auto* s = World::Get().FindScene(handle_);
    return s && s->loaded;
}
const std::string& Scene::name() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    auto* s = World::Get().FindScene(handle_);
    return s ? s->name : none;
}
int Scene::buildIndex() const {
    auto* s = World::Get().FindScene(handle_);
    return s ? s->buildIndex : -1;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    // Templates carry handle 0, so without this test an empty Scene would list them as its roots.
    if (handle_ == 0) return roots;
    World::Get().ForEachGameObject([&](GameObject* g) {
        if (g->scene().handle() == handle_ && !g->transform()->parent()) roots.push_back(g);
    });
    return roots;
}
int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

// ---------------------------------------------------------------- World: scenes

int World::CreateScene(std::string name, int buildIndex) {
    int h = nextSceneHandle_++;
    scenes_[h] = SceneInfo{std::move(name), buildIndex, true};
    sceneOrder_.push_back(h);
    return h;
}

void World::UnloadScene(int handle) {
    DestroySceneObjects(handle);
    scenes_.erase(handle);
    std::erase(sceneOrder_, handle);
    // When the active scene goes, the oldest one still loaded takes over, or 0 if none is left.
    if (activeScene_ == handle) {
        auto loaded = loadedScenes();
        activeScene_ = loaded.empty() ? 0 : loaded.front();
    }
}

const World::SceneInfo* World::FindScene(int handle) const {
    auto it = scenes_.find(handle);
    return it == scenes_.end() ? nullptr : &it->second;
}

std::vector<int> World::loadedScenes() const {
    std::vector<int> out;
    for (int h : sceneOrder_)
        if (h != ddolScene_) out.push_back(h);
    return out;
}

int World::dontDestroyOnLoadScene() {
    // Made on first use. CreateScene lists it in sceneOrder_ like any other, which is why
    // loadedScenes has to filter it out.
    if (!ddolScene_) ddolScene_ = CreateScene("DontDestroyOnLoad", -1);
    return ddolScene_;
}

void World::SetSceneRecursive(GameObject* go, int handle) {
    go->sceneHandle_ = handle;
    for (Transform* c : go->transform()->children()) SetSceneRecursive(c->gameObject(), handle);
}

} // namespace engine
