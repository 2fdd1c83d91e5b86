#pragma once
#include "editor/BoardGeometry.h"
#include "engine/core/MonoBehaviour.h"

namespace mireholt {

// Fills the board's bottom three rows with ground objects when it starts: a row of BottomRow
// copies at RowY, then MiddleRow and TopRow one row higher each, from StartX up to (not
// including) EndX, as children of its own object. The prefabs are scene values.
class GroundStripBuilder : public engine::MonoBehaviour {
public:
    void Start() override;

    engine::GameObject* bottomRow() const { return bottomRow_.get(); }
    void SetBottomRow(engine::GameObject* prefab) { bottomRow_ = prefab; }
    engine::GameObject* middleRow() const { return middleRow_.get(); }
    void SetMiddleRow(engine::GameObject* prefab) { middleRow_ = prefab; }
    engine::GameObject* topRow() const { return topRow_.get(); }
    void SetTopRow(engine::GameObject* prefab) { topRow_ = prefab; }
    float startX() const { return startX_; }
    void SetStartX(float x) { startX_ = x; }
    float endX() const { return endX_; }
    void SetEndX(float x) { endX_ = x; }
    float rowY() const { return rowY_; }
    void SetRowY(float y) { rowY_ = y; }

private:
    engine::Ref<engine::GameObject> bottomRow_;
    engine::Ref<engine::GameObject> middleRow_;
    engine::Ref<engine::GameObject> topRow_;
    float startX_ = static_cast<float>(BoardGeometry::MinX);
    float endX_ = static_cast<float>(BoardGeometry::MaxX + 1);
    float rowY_ = static_cast<float>(BoardGeometry::MinY);
};

} // namespace mireholt
