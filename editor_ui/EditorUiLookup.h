#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace mireholt {

class PlacementController;

// The place tool on the object named EditorNames::PlacementControllerObjectName; none without one.
PlacementController* FindPlacementController();

// One runtime listener a component added to an event it keeps: copies (Instantiate) start
// without it, so a clone never removes the original's listener.
template <class EventOwner>
struct OwnedListener {
    engine::ListenerId Id = 0;
    engine::Ref<EventOwner> Owner;
    OwnedListener() = default;
    OwnedListener(const OwnedListener&) {}
    OwnedListener& operator=(const OwnedListener&) { return *this; }
};

} // namespace mireholt
