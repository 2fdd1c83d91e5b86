/*
 * Places the three prefab rows from bottom to top, using rowY_ itself as the cursor, so Start
 * leaves it three above its set value.
 */
#include "editor/GroundStripBuilder.h"

#include "engine/core/Debug.h"
#include "engine/core/Instantiate.h"

namespace mireholt {

void GroundStripBuilder::Start() {
    const engine::Ref<engine::GameObject>* rows[] = {&bottomRow_, &middleRow_, &topRow_};
    for (const engine::Ref<engine::GameObject>* prefab : rows) {
        if (!*prefab) {
            engine::Debug::LogError("GroundStripBuilder: a ground row prefab is not set", this);
        } else {
            for (float x = startX_; x < endX_; x += 1.0f)
                engine::Instantiate(prefab->get(), engine::Vector3(x, rowY_, 0.0f), engine::Quaternion::identity(),
                                    transform());
        }
        // A missing prefab still takes up its row, so the rows above keep their height.
        rowY_ += 1.0f;
    }
}

} // namespace mireholt
