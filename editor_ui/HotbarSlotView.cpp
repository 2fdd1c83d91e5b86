/*
 * Turns pointer events on one slot into either a click or a long press for its hotbar, and paints
 * the state that Refresh is given. A pointer down starts the timing and Update watches it.
 * LongPressFired then stays set until the next pointer down, which is how the click ending a long
 * press gets dropped.
 */
#include "editor_ui/HotbarSlotView.h"

#include "editor_ui/Hotbar.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"

namespace mireholt {

void HotbarSlotView::Init(Hotbar* owner, int index, engine::Image* icon, engine::GameObject* emptyMarker,
                          engine::GameObject* removeMarker) {
    Owner = owner;
    Index = index;
    Icon = icon;
    EmptyMarker = emptyMarker;
    RemoveMarker = removeMarker;
}

// Runs from Awake or the first Refresh, whichever comes first. The flag stops a later call from
// taking the highlight colour as the base colour.
void HotbarSlotView::CaptureColor() {
    if (ColorCaptured) return;
    Background = GetComponent<engine::Image>();
    if (Background) BaseColor = Background->color();
    ColorCaptured = true;
}

void HotbarSlotView::Awake() { CaptureColor(); }

void HotbarSlotView::Refresh(const std::shared_ptr<engine::Sprite>& icon, bool empty, bool removeMode, bool selected) {
    CaptureColor();
    if (Icon) {
        Icon->SetSprite(icon);
        Icon->SetEnabled(icon != nullptr);
        Icon->SetColor(engine::Color::white());
    }
    if (EmptyMarker) EmptyMarker->SetActive(empty && !removeMode);
    if (RemoveMarker) RemoveMarker->SetActive(removeMode && !empty);
    if (Background)
        Background->SetColor(selected ? engine::Color(SelectedColor.r, SelectedColor.g, SelectedColor.b, BaseColor.a)
                                      : BaseColor);
}

void HotbarSlotView::OnPointerDown(engine::PointerEventData&) {
    Pressed = true;
    LongPressFired = false;
    PressTime = engine::Time::unscaledTime();
}

void HotbarSlotView::OnPointerUp(engine::PointerEventData&) { Pressed = false; }

// Leaving the slot cancels the long press; coming back with the button still held does not restart
// it, since only a pointer down sets Pressed.
void HotbarSlotView::OnPointerExit(engine::PointerEventData&) { Pressed = false; }

void HotbarSlotView::Update() {
    if (!Pressed || LongPressFired || !Owner) return;
    if (engine::Time::unscaledTime() - PressTime >= LongPressSeconds) {
        LongPressFired = true;
        Owner->EnterRemoveMode();
    }
}

void HotbarSlotView::OnPointerClick(engine::PointerEventData& eventData) {
    if (!Owner || LongPressFired) return;
    Owner->OnSlotClicked(Index, eventData.button == engine::PointerEventData::InputButton::Right);
}

} // namespace mireholt
