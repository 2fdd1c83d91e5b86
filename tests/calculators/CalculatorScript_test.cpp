/*
 * Runs whole user sessions against the calculators by feeding script text to the parser and runner
 * of the program. SetUp registers a scene for each calculator and boots the first; a script
 * reaches the other with its own scene command. Commands in a script build on each other, so each
 * expected text depends on the input before it.
 */
#include <string>

#include "app/ScriptRunner.h"
#include "calculators/CalculatorPanelBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"

namespace mireholt {
namespace {

// The calculator tabs as scripts see them: scene 0 holds the value calculator and scene 1 the
// tier calculator, each on a page under a menu-like canvas, driven by the program's own script
// runner in a 1280 × 720 headless window.
class CalculatorScript : public engine::UiFixture {
protected:
    // The callbacks build page and panel when their scene is loaded, so the player must exist and
    // both scenes be registered before Boot.
    void SetUp() override {
        UiFixture::SetUp();
        MakePlayer(1280, 720);
        engine::SceneManager::RegisterScene(0, "ValueTab", [] { BuildValueCalculatorPanel(Page()); });
        engine::SceneManager::RegisterScene(1, "TierTab", [] { BuildTierCalculatorPanel(Page()); });
        player().Boot(0);
    }
    // Makes the canvas, raycaster and event system anew for the scene being built. The page ends
    // up 48 units shorter than the canvas, 72 pixels at this window's scale of 1.5.
    static engine::Transform* Page() {
        auto* root = engine::GameObject::NewWith<engine::RectTransform>("MenuCanvas");
        root->AddComponent<engine::Canvas>();
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({800, 480});
        scaler->SetMatchWidthOrHeight(1);
        root->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject::New("EventSystem")->AddComponent<engine::EventSystem>();
        auto* page = engine::GameObject::NewWith<engine::RectTransform>("TabPanel");
        auto* rt = static_cast<engine::RectTransform*>(page->transform());
        rt->SetParent(root->transform(), false);
        rt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, -48});
        page->AddComponent<engine::Image>()->SetColor(engine::Color(0.12f, 0.13f, 0.16f, 1));
        return rt;
    }
    // A script that does not parse gives -1, so it can't pass for a successful run, whose result
    // is 0.
    int Run(const std::string& source) {
        std::string error;
        auto script = ScriptRunner::Parse(source, "calculator script", error);
        EXPECT_TRUE(script.has_value()) << error;
        return script ? script->Run(player()) : -1;
    }
};

// The second field counts double: 12 gives 24 and 1253 gives 2,506. "00" on "1253" would make six
// characters, so only one zero stays. Percentages are rounded to whole numbers: 25,060 plus 1 % is
// 25,310.6, shown as 25,311.
TEST_F(CalculatorScript, ValueCalculatorByClicksTypingAndKeys) {
    EXPECT_EQ(Run(R"(
wait 2
expect-text ResultText1 "Total: 0"
click-object Row1Field2
type 12
expect-text ResultText1 "Total: 24"
click-object DigitKey5
expect-text Row1Field2 "125"
key Alpha3
expect-text ResultText1 "Total: 2,506"
click-object DoubleZeroKey
expect-text Row1Field2 "12530"
expect-text ResultText1 "Total: 25,060"
expect-text ResultText2 "+1 %: 25,311"
expect-text ResultText3 "+3 %: 25,812"
expect-text ResultText4 "+5 %: 26,313"
key Backspace
expect-text Row1Field2 "1253"
click-object ExpandToggle
expect-active CollapsibleObject1 false
expect-text ToggleCaption "Show +%"
click-object ClearAllKey
expect-text ResultText1 "Total: 0"
)"),
              0);
}

// The first field counts three times, 12345 x 3 = 37,035, and Tier2Field5 a hundred times, so "10"
// adds 1,000. Clearing the selected field takes away just that share.
TEST_F(CalculatorScript, TierCalculatorByClicksTypingAndKeys) {
    EXPECT_EQ(Run(R"(
scene 1
wait 2
expect-text ResultText "Total: 0"
click-object Tier1Field1
type 12345
expect-text ResultText "Total: 37,035"
click-object Tier2Field5
click-object DigitKey1
expect-text ResultText "Total: 37,135"
key Keypad0
expect-text Tier2Field5 "10"
expect-text ResultText "Total: 38,035"
click-object ClearSelectedKey
expect-text ResultText "Total: 37,035"
)"),
              0);
}

} // namespace
} // namespace mireholt
