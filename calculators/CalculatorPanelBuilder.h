#pragma once

namespace engine {
class Transform;
}

namespace mireholt {

class TierCalculatorPanel;
class ValueCalculatorPanel;

// The calculator tabs' objects, built under a tab page (a RectTransform on a canvas) and filling
// it: the rows of fields in a scroll view on the left, the keypad on the right, the result texts
// with their suffixes, and the wide-screen ornaments. Objects are named after the panel field
// that holds them (`Row1Field1`, `DigitKey7`, `ResultText1`...). The panel starts when the page
// is first shown.

// Twelve rows (`Row1Field1` to `Row12Field5`), four result texts (`ResultText1` to
// `ResultText4`, the raised ones in the collapsible `CollapsibleObject1`) and the toggle
// `ExpandToggle` that hides and shows them.
ValueCalculatorPanel* BuildValueCalculatorPanel(engine::Transform* parent);

// Five tiers (`Tier1Field1` to `Tier5Field5`) and one result text (`ResultText`).
TierCalculatorPanel* BuildTierCalculatorPanel(engine::Transform* parent);

} // namespace mireholt
