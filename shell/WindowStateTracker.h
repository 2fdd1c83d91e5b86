#pragma once
#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace mireholt {

// The per-frame host of WindowModeSettings on the permanent WindowStateHost object: tracks the
// window every frame, stores its state at quit, and maximises it two frames after being asked.
class WindowStateTracker : public engine::MonoBehaviour {
public:
    // The live tracker, or none.
    static engine::Ref<WindowStateTracker> Instance();

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Waits two frames (the window finishes its own resize first), then maximises our window.
    engine::Coroutine StartMaximize();
};

} // namespace mireholt
