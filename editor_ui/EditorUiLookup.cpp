/*
 * Looks the place tool up afresh on each call, giving null when either the named object or its
 * component is absent.
 */
#include "editor_ui/EditorUiLookup.h"

#include "editor/EditorNames.h"
#include "editor/PlacementController.h"
#include "engine/core/GameObject.h"

namespace mireholt {

PlacementController* FindPlacementController() {
    engine::GameObject* go = engine::GameObject::Find(EditorNames::PlacementControllerObjectName);
    return go ? go->GetComponent<PlacementController>() : nullptr;
}

} // namespace mireholt
