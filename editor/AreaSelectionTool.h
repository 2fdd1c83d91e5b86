#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace mireholt {

// The editor's rectangle selection. While IsActive, the place tool neither places, erases nor
// shows its preview.
class AreaSelectionTool : public engine::MonoBehaviour {
public:
    // The selection mode is on; false at start.
    bool Active = false;
    // A rectangle is being dragged.
    bool Dragging = false;
    // The panel with the actions for a selected rectangle (scene data).
    engine::Ref<engine::GameObject> ActionPanel;

    // Active or Dragging, or else ActionPanel is live and active in the hierarchy.
    bool IsActive() const { return Active || Dragging || (ActionPanel && ActionPanel->activeInHierarchy()); }

    std::string TypeName() const override { return "AreaSelectionTool"; }
};

} // namespace mireholt
