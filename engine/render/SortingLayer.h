#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers. Renderers draw layer by layer in list order, so a renderer on a later
// layer covers one on an earlier layer whatever their sorting orders. "Default" (id 0) is always
// there and first; the program appends its own layers at start-up. Ids never change once given.
class SortingLayer {
public:
    struct Layer {
        int id;
        std::string name;
    };

    // Appends a layer, drawn above every layer so far, and returns its id. A name already in the
    // list returns that layer's id and changes nothing.
    static int Add(std::string name);
    // The id of the layer with this name; 0 (Default) for an unknown name.
    static int NameToID(std::string_view name);
    // "" for an unknown id.
    static std::string IDToName(int id);
    static bool IsValid(int id);
    // The layer's place in the draw order (0 is drawn first); an unknown id counts as Default.
    static int GetLayerValueFromID(int id);
    static std::vector<Layer> layers();

    // Goes up whenever the list changes; the renderer registry re-sorts when it moves.
    static unsigned version();
    // Back to Default alone (tests).
    static void Reset();
};

} // namespace engine
