#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace mireholt {

class GridPiece;
class ItemDefinition;

// The editor's four layer toggles: each hides or shows the placed pieces of one category (Front,
// Middle, Back, Detail; Overlay pieces always show). Hiding only switches the pieces' sprite
// renderers off: the pieces stay on the board, in the cell map and in the layout, and still
// block their cells. A nested show-everything scope lets the map export draw every piece. The
// button on the component's own object opens and closes the panel. One per editor scene,
// reachable as Instance while it lives. Main thread only.
class LayerVisibilityPanel : public engine::MonoBehaviour {
public:
    static constexpr std::string_view LayerPanelObjectName = "LayerPanel";
    static constexpr std::string_view LayerToggleContainerName = "LayerToggles";
    static constexpr std::string_view FrontToggleName = "FrontToggle";
    static constexpr std::string_view MiddleToggleName = "MiddleToggle";
    static constexpr std::string_view BackToggleName = "BackToggle";
    static constexpr std::string_view DetailToggleName = "DetailToggle";

    // --- fields, in the order the scene knows them
    // The toggles' panel; found by name under the hierarchy's top object when unset; hidden at wake.
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Toggle> FrontToggle;
    engine::Ref<engine::Toggle> MiddleToggle;
    engine::Ref<engine::Toggle> BackToggle;
    engine::Ref<engine::Toggle> DetailToggle;
    // The button on this object that opens and closes the panel.
    engine::Ref<engine::Button> PanelButton;
    // Depth of nested show-everything scopes; never negative.
    int ShowAllDepth = 0;

    // The live panel; none when there is none.
    static LayerVisibilityPanel* Instance();

    // Opens a show-everything scope (nothing without a live panel): the outermost one shows every
    // piece. Callers pair it with exactly one PopShowAll on every way out, also on failure.
    static void PushShowAll();
    // Closes a scope: the outermost one puts the toggles' visibility back. Extra pops are ignored.
    static void PopShowAll();
    // Applies the current visibility to one piece; nothing without a live panel. Every new piece
    // passes through here.
    static void Apply(GridPiece* piece);

    // Applies the visibility to every placed piece; their number.
    int RefreshAll();
    // Applies it only to the pieces of categories whose visibility changed since the last
    // refresh (a toggle flips one category; the other pieces are not visited past their item).
    void RefreshChanged();
    void ApplyTo(GridPiece* piece);
    // By category: Front, Back, Middle and Detail follow their toggle (missing: shown); every
    // other value is shown.
    bool IsCategoryVisible(const ItemDefinition* definition) const;
    static bool IsToggleOn(const engine::Toggle* toggle);
    void TogglePanel();
    void OnToggleChanged(bool value);
    void RegisterToggle(engine::Toggle* toggle);
    void FindReferences();
    static engine::Toggle* FindToggle(engine::Toggle* current, engine::Transform* container, std::string_view name);

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "LayerVisibilityPanel"; }

private:
    // The visibility of Front, Back, Middle and Detail last applied to every piece.
    uint8_t AppliedVisible = 0;
    bool AppliedKnown = false;
    uint8_t VisibleMask() const;
};

} // namespace mireholt
