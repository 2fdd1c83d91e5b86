/*
 * Keeps one process-wide table of 32 layer names and converts between names, indices and bit
 * masks. Lookups are linear scans of that table, and GetMask builds its result from them one name
 * at a time. Renaming goes through checks that keep non-empty names unique, so a name leads to one
 * layer at most.
 */
#include "engine/physics2d/LayerMask.h"

#include <array>

#include "engine/core/Debug.h"

namespace engine {

namespace {

bool IsBuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

// The table is built on the first call, so static initialisers elsewhere can use it whatever order
// they run in.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

} // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Debug::LogWarning("LayerMask.GetMask: no layer is named \"" + std::string(name) + "\"");
            continue;
        }
        // Shifting an unsigned 1 lets layer 31 reach the top bit. "Default" and "UI" give 1 | 32 =
        // 33.
        mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
    // Unnamed layers hold "", so without this test an empty name would match the first of them.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) + " is not between 0 and 31");
        return;
    }
    if (IsBuiltIn(layer)) {
        Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) + " is built in and keeps its name");
        return;
    }
    if (!name.empty()) {
        int other = NameToLayer(name);
        // Giving a layer the name it already has is accepted.
        if (other >= 0 && other != layer) {
            Debug::LogError("LayerMask.SetLayerName: \"" + name + "\" already names layer " + std::to_string(other));
            return;
        }
    }
    Names()[layer] = std::move(name);
}

} // namespace engine
