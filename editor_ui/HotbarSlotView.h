#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

namespace mireholt {

class Hotbar;

// One slot of the hotbar: shows its entry's icon and markers and hands clicks, right clicks and
// long presses to the hotbar. Main thread only.
class HotbarSlotView : public engine::MonoBehaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerExitHandler,
                       public engine::IPointerClickHandler {
public:
    // A press held this long turns the hotbar's remove mode on (the click that ends it is swallowed).
    static constexpr float LongPressSeconds = 0.55f;
    // The background of the highlighted slot; its alpha stays the slot's own.
    static constexpr engine::Color SelectedColor{0.7f, 0.9f, 0.7f, 1};

    engine::Ref<Hotbar> Owner;
    // The slot's index in the hotbar (also its sort key).
    int Index = 0;
    engine::Ref<engine::Image> Icon;
    // Shown on an empty slot outside the remove mode.
    engine::Ref<engine::GameObject> EmptyMarker;
    // Shown on a filled slot in the remove mode.
    engine::Ref<engine::GameObject> RemoveMarker;
    bool Pressed = false;
    bool LongPressFired = false;
    float PressTime = 0;
    engine::Ref<engine::Image> Background;
    engine::Color BaseColor = engine::Color::white();
    bool ColorCaptured = false;

    void Init(Hotbar* owner, int index, engine::Image* icon, engine::GameObject* emptyMarker,
              engine::GameObject* removeMarker);
    // Shows the icon (none hides it), the markers and the highlight.
    void Refresh(const std::shared_ptr<engine::Sprite>& icon, bool empty, bool removeMode, bool selected);

    void Awake() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    std::string TypeName() const override { return "HotbarSlotView"; }

private:
    void CaptureColor();
};

} // namespace mireholt
