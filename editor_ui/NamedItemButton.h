#pragma once
#include <array>

#include "editor/CategoryItemList.h"
#include "editor_ui/EditorUiLookup.h"
#include "editor_ui/PaletteEntryRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Button.h"

namespace mireholt {

class PlacementController;

// A plain button that makes an item current: the line bound to it, else the first line of its
// lists whose display name is its own object's name (looked up on every click). A name that
// finds nothing leaves the place tool with no current item. Main thread only.
class NamedItemButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> Button;
    engine::Ref<PlacementController> Placement;
    std::array<engine::Ref<CategoryItemList>, 5> TabLists;
    // A search row's own line: two items of one name each keep their own row.
    PaletteEntryRef Entry;

    void Start() override;
    void OnClick();

    std::string TypeName() const override { return "NamedItemButton"; }

private:
    OwnedListener<engine::Button> click_;
};

} // namespace mireholt
