/*
 * Turns a click on either button into a switch from this panel to the preview, with the second
 * layout's choice preparing the composer before it joins the first one's path.
 */
#include "preview/PreviewIntroPanel.h"

#include "engine/ui/Button.h"
#include "preview/ItemSlotComposer.h"
#include "preview/LoadingScreen.h"

namespace mireholt {

void PreviewIntroPanel::Start() {
    if (!extraObject) extraObject = FindSceneObject(ExtraObjectName);
    // The listeners hold a Ref and test it, so a click that arrives after the panel is destroyed
    // does nothing.
    auto self = engine::Ref<PreviewIntroPanel>(this);
    layoutOneButton->onClick().AddListener([self] {
        if (self) self->OnLayoutOne();
    });
    layoutTwoButton->onClick().AddListener([self] {
        if (self) self->OnLayoutTwo();
    });
}

void PreviewIntroPanel::OnLayoutOne() {
    gameObject()->SetActive(false);
    ShowExtraObject();
    previewRoot->SetActive(true);
}

void PreviewIntroPanel::OnLayoutTwo() {
    auto* composer = previewRoot->GetComponent<ItemSlotComposer>();
    // The flag is set before the reset, and both come before OnLayoutOne activates the preview.
    composer->useSecondLayout = true;
    composer->ResetForSecondLayout();
    OnLayoutOne();
}

void PreviewIntroPanel::ShowExtraObject() {
    if (extraObject) extraObject->SetActive(true);
}

engine::GameObject* PreviewIntroPanel::FindSceneObject(std::string_view name) { return LoadingScreen::FindSceneObject(name); }

} // namespace mireholt
