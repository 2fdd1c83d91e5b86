#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Layer names and masks. A mask is an int bitfield: bit `layer` set means the layer is included.
// Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in;
// the program names its own layers (8 and up) at start-up.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // The mask of the named layers. An unknown name adds nothing and logs a warning.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names>
    static int GetMask(const Names&... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }
    // The layer of that name, or -1.
    static int NameToLayer(std::string_view layerName);
    // The layer's name; "" for an unnamed layer or an index outside 0 to 31.
    static std::string LayerToName(int layer);
    // Names a layer ("" clears it). The built-in names cannot be changed; refusals are logged.
    static void SetLayerName(int layer, std::string name);
};

} // namespace engine
