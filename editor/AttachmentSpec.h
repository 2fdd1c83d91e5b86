#pragma once
#include <string>

#include "engine/math/Vector3.h"

namespace mireholt {

// Where a piece's attachment sits (local position and scale of the child) and which sprite it
// shows: EditorNames::AttachmentSpritePrefix + SpriteName.
struct AttachmentSpec {
    engine::Vector3 Offset;
    engine::Vector3 Scale = engine::Vector3::one();
    std::string SpriteName;

    AttachmentSpec() = default;
    AttachmentSpec(engine::Vector3 offset, engine::Vector3 scale, std::string spriteName)
        : Offset(offset), Scale(scale), SpriteName(std::move(spriteName)) {}
};

} // namespace mireholt
