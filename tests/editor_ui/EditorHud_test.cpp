// The head-up display's state flags and its blocking query.
#include "editor_ui/EditorHud.h"

#include <gtest/gtest.h>

#include <functional>

#include "../editor/ToolsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {
namespace {

// Checks a display component against four panel objects that SetUp creates inactive and hands to
// it. The tests cover which flags and panels make IsUiBlocking true, how the setters move a flag
// together with its panel, when input field focus reaches IsTyping, and how progress values reach
// a bar. Flags and panels are often changed directly, without the setters, so that one source can
// be tested alone. The typing test replaces the display from SetUp, because its result depends on
// which component updates first.
class EditorHudTest : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        hud_ = engine::GameObject::New("Hud")->AddComponent<EditorHud>();
        // The loop goes over the addresses of the members, so each new object lands in the
        // fixture's own pointer. The panels start inactive because an active one counts as
        // blocking, and the check of the initial state would then fail.
        for (auto* slot : {&pause_, &desktop_, &secondary_, &stats_}) {
            *slot = engine::GameObject::New("Panel");
            (*slot)->SetActive(false);
        }
        hud_->PauseMenu = pause_;
        hud_->DesktopPanel = desktop_;
        hud_->SecondaryPanel = secondary_;
        hud_->StatisticsPanel = stats_;
    }
    EditorHud* hud_ = nullptr;
    engine::GameObject* pause_ = nullptr;
    engine::GameObject* desktop_ = nullptr;
    engine::GameObject* secondary_ = nullptr;
    engine::GameObject* stats_ = nullptr;
};

TEST_F(EditorHudTest, EveryFlagStartsFalse) {
    EXPECT_FALSE(hud_->MoveMode);
    EXPECT_FALSE(hud_->StatisticsOpen);
    EXPECT_FALSE(hud_->PauseMenuOpen);
    EXPECT_FALSE(hud_->IsTyping);
    EXPECT_FALSE(hud_->AwaitingKey);
    EXPECT_FALSE(hud_->IsUiBlocking());
    EXPECT_TRUE(hud_->CanUseShortcuts());
}

TEST_F(EditorHudTest, BlockingFollowsTypingTheKeyWaitAndThePanelsOwnActiveFlags) {
    auto* parent = engine::GameObject::New("Closed");
    parent->SetActive(false);
    // With its parent inactive, the desktop panel is not active in the hierarchy even after
    // SetActive(true). That case therefore passes only if the display reads the panel's own flag.
    desktop_->transform()->SetParent(parent->transform());
    struct Case {
        const char* label;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"typing", [&] { hud_->IsTyping = true; }},
        {"awaiting a key", [&] { hud_->AwaitingKey = true; }},
        {"pause menu", [&] { pause_->SetActive(true); }},
        {"desktop panel under a closed parent", [&] { desktop_->SetActive(true); }},
        {"secondary panel", [&] { secondary_->SetActive(true); }},
        {"statistics panel", [&] { stats_->SetActive(true); }},
    };
    // A case switches on exactly one source, so a failing label names the source that was not
    // seen.
    for (const Case& c : cases) {
        c.apply();
        EXPECT_TRUE(hud_->IsUiBlocking()) << c.label;
        EXPECT_FALSE(hud_->CanUseShortcuts()) << c.label;
        // Everything is switched off again before the next case. If IsTyping stayed true, the
        // later cases would pass whatever their panels did.
        hud_->IsTyping = hud_->AwaitingKey = false;
        for (auto* p : {pause_, desktop_, secondary_, stats_}) p->SetActive(false);
    }
    hud_->MoveMode = true;
    EXPECT_FALSE(hud_->IsUiBlocking()) << "move mode alone does not block";
}

TEST_F(EditorHudTest, OpeningThePanelsKeepsTheirFlagsInStep) {
    hud_->SetPauseMenuOpen(true);
    EXPECT_TRUE(hud_->PauseMenuOpen);
    EXPECT_TRUE(pause_->activeSelf());
    // This panel is activated behind the display's back, so closing the pause menu must neither
    // hide it nor end the blocking.
    desktop_->SetActive(true);
    hud_->SetPauseMenuOpen(false);
    EXPECT_FALSE(hud_->PauseMenuOpen);
    EXPECT_FALSE(pause_->activeSelf());
    EXPECT_TRUE(hud_->IsUiBlocking()) << "the desktop panel still blocks with the pause menu closed";
    hud_->SetStatisticsOpen(true);
    EXPECT_TRUE(hud_->StatisticsOpen);
    EXPECT_TRUE(stats_->activeSelf());
    hud_->SetStatisticsOpen(false);
    EXPECT_FALSE(stats_->activeSelf());
    hud_->ToggleMoveMode();
    EXPECT_TRUE(hud_->MoveMode);
}

// Seen through a component that updates before the display: the focus change reaches it a frame
// late.
class TypingProbe : public engine::MonoBehaviour {
public:
    EditorHud* hud = nullptr;
    // Holds the flag as it stood when the probe's own Update ran, which is before the display's
    // Update of the same frame.
    bool seen = false;
    void Update() override { seen = hud->IsTyping; }
};

TEST_F(EditorHudTest, TypingIsTheInputFieldsFocusAtTheStartOfTheDisplaysUpdate) {
    // Updates run in the order the components were added: the probe goes ahead of a new display.
    auto* probe = engine::GameObject::New("Probe")->AddComponent<TypingProbe>();
    // The display from SetUp was added before the probe and would update ahead of it. It has to be
    // gone, and hud_ pointed at the new one, before the probe gets its pointer and the first Step
    // runs.
    engine::Object::DestroyImmediate(hud_->gameObject());
    hud_ = engine::GameObject::New("Hud")->AddComponent<EditorHud>();
    probe->hud = hud_;

    engine::GameObject::New("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = engine::GameObject::NewWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* fieldObject = engine::GameObject::NewWith<engine::RectTransform>("InputField");
    fieldObject->transform()->SetParent(canvas->transform(), false);
    auto* textObject = engine::GameObject::NewWith<engine::RectTransform>("Text");
    textObject->transform()->SetParent(fieldObject->transform(), false);
    auto* text = textObject->AddComponent<engine::TMP_Text>();
    auto* field = fieldObject->AddComponent<engine::TMP_InputField>();
    field->SetTextComponent(text);
    hud_->InputField = field;
    Step();
    EXPECT_FALSE(hud_->IsTyping);

    field->ActivateInputField();
    // Steps until the focus arrives, at most 10 times, so a focus that never comes fails the
    // assertion below and does not hang the run.
    for (int guard = 0; !hud_->IsTyping && guard < 10; ++guard) Step();
    ASSERT_TRUE(hud_->IsTyping);
    // The loop stops in the very frame in which IsTyping turned true. The probe had already run in
    // that frame, so it still holds false.
    EXPECT_FALSE(probe->seen) << "an earlier component sees the focus a frame later";
    Step();
    EXPECT_TRUE(probe->seen);
    EXPECT_TRUE(hud_->IsUiBlocking());
    field->DeactivateInputField();
    for (int guard = 0; hud_->IsTyping && guard < 10; ++guard) Step();
    ASSERT_FALSE(hud_->IsTyping);
    // The same lag the other way round: typing has just ended, but the probe read the flag earlier
    // in this frame.
    EXPECT_TRUE(probe->seen);
    EXPECT_FALSE(field->isFocused());
}

// The overlay's bar is found under the overlay once it shows; values are clamped; hiding leaves
// the bar full. Without an overlay every call is a no-op.
TEST_F(EditorHudTest, ProgressOverlayShowsClampsAndHides) {
    hud_->SetProgress(0.5f);
    hud_->HideProgress();  // nothing to show or hide

    auto* overlay = engine::GameObject::NewWith<engine::RectTransform>("LoadingOverlay");
    auto* barObject = engine::GameObject::NewWith<engine::RectTransform>("ProgressBar");
    barObject->transform()->SetParent(overlay->transform(), false);
    auto* bar = barObject->AddComponent<engine::Slider>();
    // Hidden first, so that the active state checked below can only come from ShowProgress.
    overlay->SetActive(false);
    hud_->LoadingOverlay = overlay;

    hud_->ShowProgress(0.25f);
    EXPECT_TRUE(overlay->activeSelf());
    // The test assigns only the overlay, so this pointer shows that the display looked the bar up
    // itself.
    EXPECT_EQ(hud_->ProgressBar.get(), bar);
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    hud_->SetProgress(-0.5f);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    hud_->SetProgress(2.0f);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    // Moves the bar off 1, where the clamp of 2.0 had left it. The full bar after hiding is then
    // the work of HideProgress.
    hud_->SetProgress(0.4f);
    hud_->HideProgress();
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_FALSE(overlay->activeSelf());
}

} // namespace
} // namespace mireholt
