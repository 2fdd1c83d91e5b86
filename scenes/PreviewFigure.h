#pragma once
#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}

namespace mireholt {

class ItemSlotComposer;

// The preview figure in the world: a doll drawn from the content tool's figure art, its two
// layouts, the four replacement figures for hand items, the four pose groups, the catalogue
// items' parts (where the catalogue's part paths point) and the stands the toolbar chooses
// from. Everything hangs under one root object, FigureRootName, far from the main camera's view;
// cameras of its own look at it.
struct PreviewFigure {
    static constexpr std::string_view FigureRootName = "Figure";
    static constexpr std::string_view ItemsName = "Items";
    // The stands' parent and the stand shown first.
    static constexpr std::string_view StandsName = "FigureStands";
    static constexpr std::string_view DefaultStand = "Shadow";
    static constexpr engine::Vector3 Position{100, 0, 0};
    // What the figure cameras see above and below the figure's centre.
    static constexpr float ViewSize = 4.6f;
    static constexpr float CaptureViewSize = 4.5f;

    // Builds the figure and hands the composer its members, replacement figures and pose groups.
    // Returns the root; `backdrop` gets the floor under the figure that screenshots leave out.
    static engine::GameObject* Build(ItemSlotComposer* composer, engine::GameObject** backdrop);
};

} // namespace mireholt
