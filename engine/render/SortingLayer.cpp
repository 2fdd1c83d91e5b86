/*
 * Holds the layer list in one shared State, where a layer's index is its draw position and its id
 * a separate handle that renderers store. Lookups scan the list from the front; Add and Reset
 * raise the version, which tells the registry that its packed keys are out of date.
 */
#include "engine/render/SortingLayer.h"
#include "engine/core/StaticReset.h"

namespace engine {
namespace {

struct State {
    std::vector<SortingLayer::Layer> layers{{0, "Default"}};
    int nextId = 1;
    unsigned version = 1;
};

State& S() {
    static State s;
    return s;
}

} // namespace

int SortingLayer::Add(std::string name) {
    State& s = S();
    for (const Layer& l : s.layers)
        if (l.name == name) return l.id;
    // Ids are spread out so that they are not mistaken for draw positions.
    int id = s.nextId++ * 16;
    s.layers.push_back({id, std::move(name)});
    ++s.version;
    return id;
}

int SortingLayer::NameToID(std::string_view name) {
    for (const Layer& l : S().layers)
        if (l.name == name) return l.id;
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    for (const Layer& l : S().layers)
        if (l.id == id) return l.name;
    return {};
}

bool SortingLayer::IsValid(int id) {
    for (const Layer& l : S().layers)
        if (l.id == id) return true;
    return false;
}

int SortingLayer::GetLayerValueFromID(int id) {
    const auto& layers = S().layers;
    // With Default followed by ids 16 and 32, id 32 gives 2.
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].id == id) return static_cast<int>(i);
    return 0;
}

std::vector<SortingLayer::Layer> SortingLayer::layers() { return S().layers; }

unsigned SortingLayer::version() { return S().version; }

void SortingLayer::Reset() {
    State& s = S();
    unsigned v = s.version;
    s = State{};
    // The count carries on instead of restarting at 1, a number the registry may already have seen
    // and would take for no change.
    s.version = v + 1;
}

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&engine::SortingLayer::Reset);
