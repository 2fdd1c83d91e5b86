/*
 * Turns a frame's touch reports into a list of touches with one phase and one delta each.
 * BeginFrame drops finished touches and opens the frame, the event methods record positions,
 * button state and the cancel flag, and EndFrame derives phase and delta from them, so the calls
 * must come in that order. The first count_ slots of touches_ are the current list.
 */
#include "engine/input/Touchscreen.h"

#include <string>

#include "engine/core/Debug.h"

namespace engine {

Touchscreen& Touchscreen::Instance() {
    static Touchscreen touchscreen;
    return touchscreen;
}

const Touchscreen* Touchscreen::current() { return present_ ? &Instance() : nullptr; }

void Touchscreen::BeginFrame() {
    // Touches that ended last frame had their one frame of Ended; they go now, the rest keep order.
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        Touch& t = touches_[static_cast<std::size_t>(i)];
        if (!t.press_.isPressed()) continue;
        t.press_.BeginFrame();
        t.frameStartPosition_ = t.position_;
        // Compacts in place: with slots 0, 1 and 2 in use and 1 lifted, slot 2 is copied to slot 1
        // and count_ becomes 2.
        if (kept != i) touches_[static_cast<std::size_t>(kept)] = t;
        ++kept;
    }
    count_ = kept;
}

void Touchscreen::EndFrame() {
    for (int i = 0; i < count_; ++i) {
        Touch& t = touches_[static_cast<std::size_t>(i)];
        // Release is tested first, so a finger that went down and up within one frame shows Ended,
        // not Began.
        if (!t.press_.isPressed())
            t.phase_ = t.canceled_ ? TouchPhase::Canceled : TouchPhase::Ended;
        else if (t.press_.wasPressedThisFrame())
            t.phase_ = TouchPhase::Began;
        else if (!t.position_.Equals(t.frameStartPosition_))
            t.phase_ = TouchPhase::Moved;
        else
            t.phase_ = TouchPhase::Stationary;
        t.delta_ = t.position_ - t.frameStartPosition_;
    }
}

Touch* Touchscreen::FindDown(int id) {
    for (int i = 0; i < count_; ++i) {
        Touch& t = touches_[static_cast<std::size_t>(i)];
        // A lifted touch stays listed until the next BeginFrame but no longer matches, so its id
        // can begin again in the same frame, in a new slot.
        if (t.touchId_ == id && t.press_.isPressed()) return &t;
    }
    return nullptr;
}

void Touchscreen::Began(int id, Vector2 p) {
    if (Touch* t = FindDown(id)) {
        Debug::LogWarning("Touch " + std::to_string(id) + " began while already down; taken as a move");
        t->position_ = p;
        return;
    }
    // count_ includes touches that ended this frame; their slots come free in the next BeginFrame.
    if (count_ == kMaxTouches) {
        Debug::LogWarning("Touch " + std::to_string(id) + " ignored: " + std::to_string(kMaxTouches) +
                          " touches are already tracked");
        return;
    }
    Touch& t = touches_[static_cast<std::size_t>(count_++)];
    t = Touch();
    t.touchId_ = id;
    t.position_ = t.frameStartPosition_ = p;
    t.press_.Press();
}

void Touchscreen::Moved(int id, Vector2 p) {
    if (Touch* t = FindDown(id)) {
        t->position_ = p;
        return;
    }
    Debug::LogWarning("Move of touch " + std::to_string(id) + " ignored: no such touch is down");
}

void Touchscreen::Lifted(int id, Vector2 p, bool canceled) {
    if (Touch* t = FindDown(id)) {
        t->position_ = p;
        t->canceled_ = canceled;
        t->press_.Release();
        return;
    }
    Debug::LogWarning("End of touch " + std::to_string(id) + " ignored: no such touch is down");
}

void Touchscreen::CancelAll() {
    for (int i = 0; i < count_; ++i) {
        Touch& t = touches_[static_cast<std::size_t>(i)];
        if (t.press_.Release()) t.canceled_ = true;
    }
}

} // namespace engine
