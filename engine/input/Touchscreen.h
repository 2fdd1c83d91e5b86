#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "engine/input/Touch.h"

namespace engine {

// The touchscreen as of the last InputSystem::Update. Absent unless touch input was enabled with
// InputSystem::SetDevicesPresent.
class Touchscreen {
public:
    // Fingers tracked at once; a further finger is ignored (with a warning) until one lifts.
    static constexpr int kMaxTouches = 10;

    // The touchscreen, or nullptr when there is none.
    static const Touchscreen* current();

    // Every touch of this frame, in the order the fingers went down, the ones that ended or were
    // cancelled this frame included.
    std::span<const Touch> touches() const { return {touches_.data(), static_cast<std::size_t>(count_)}; }
    int touchCount() const { return count_; }

private:
    friend class InputSystem;

    Touchscreen() = default;
    static Touchscreen& Instance();
    static inline bool present_ = false;

    void BeginFrame();
    void EndFrame();
    void Began(int id, Vector2 p);
    void Moved(int id, Vector2 p);
    void Lifted(int id, Vector2 p, bool canceled);
    void CancelAll();
    void Clear() { *this = Touchscreen(); }
    Touch* FindDown(int id);

    std::array<Touch, kMaxTouches> touches_{};
    int count_ = 0;
};

} // namespace engine
