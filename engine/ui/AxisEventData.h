/*
 * Describes one navigation move as both a direction and a vector, two fields that are set
 * independently of each other.
 */
#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/BaseEventData.h"

namespace engine {

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

// A navigation step (arrow keys).
class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

} // namespace engine
