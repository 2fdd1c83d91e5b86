/*
 * Builds a JSON snapshot of the scenes by starting at each scene's root objects and descending
 * through their transforms. DumpScenes gathers the scenes, and DumpObject calls itself for each
 * child, so the nesting of the output follows the hierarchy. Inactive objects are not filtered out
 * here; their flags tell them apart.
 */
#include "app/SceneDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/ScreenRects.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace mireholt {
namespace {

nlohmann::json DumpObject(const engine::GameObject& go) {
    nlohmann::json j;
    j["name"] = go.name();
    j["activeSelf"] = go.activeSelf();
    j["activeInHierarchy"] = go.activeInHierarchy();
    j["layer"] = go.layer();
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : go.components()) {
        nlohmann::json cj;
        cj["type"] = c->TypeName();
        // Only a Behaviour has an enabled flag, so other components get no such key.
        if (auto* b = dynamic_cast<const engine::Behaviour*>(c.get())) cj["enabled"] = b->enabled();
        if (const std::string* t = c->DisplayText()) cj["text"] = *t;
        comps.push_back(cj);
    }
    j["components"] = comps;
    if (auto r = engine::ScreenRects::Of(go)) {
        // Turns the upper edge into a distance from the top: with a height of 720, a yMax of 700
        // gives y 20.
        float top = static_cast<float>(engine::Screen::height()) - r->yMax();
        j["rect"] = {{"x", r->x}, {"y", top}, {"width", r->width}, {"height", r->height}};
    }
    nlohmann::json kids = nlohmann::json::array();
    for (engine::Transform* t : go.transform()->children()) kids.push_back(DumpObject(*t->gameObject()));
    j["children"] = kids;
    return j;
}

} // namespace

nlohmann::json DumpScenes() {
    nlohmann::json scenes = nlohmann::json::array();
    engine::World& w = engine::World::Get();
    std::vector<int> handles = w.loadedScenes();
    // Put last, so objects kept across scene loads follow those of the loaded scenes.
    handles.push_back(w.dontDestroyOnLoadScene());
    for (int h : handles) {
        engine::Scene scene(h);
        nlohmann::json s;
        s["name"] = scene.name();
        s["buildIndex"] = scene.buildIndex();
        nlohmann::json roots = nlohmann::json::array();
        for (engine::GameObject* g : scene.GetRootGameObjects()) roots.push_back(DumpObject(*g));
        s["roots"] = roots;
        scenes.push_back(s);
    }
    return nlohmann::json{{"scenes", scenes}};
}

} // namespace mireholt
