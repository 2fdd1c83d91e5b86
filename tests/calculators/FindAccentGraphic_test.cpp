/*
 * Exercises the search that gives an input field its accent image: the lowest image of non-zero
 * height below the field, else the image on the field itself, else null. Each test builds its own
 * tree on a fresh canvas, MakeField giving the field and ChildImage hanging images of a chosen
 * height under it. Height decides the outcome, so the heights differ except where the tie is the
 * point.
 */
#include "calculators/CalculatorPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"

namespace mireholt {
namespace {

// Fields with images below them, as a scene might give them.
class FindAccentGraphicScene : public engine::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas_ = MakeCanvas();
    }
    engine::TMP_InputField* MakeField(bool ownImage) {
        // The rect is 40 high, taller than the images the tests put below it. With ownImage false
        // the field has nothing to fall back on.
        engine::RectTransform* rt = Rect("Field", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 40});
        if (ownImage) rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject()->AddComponent<engine::TMP_InputField>();
    }
    engine::Image* ChildImage(engine::Transform* parent, const std::string& name, float height) {
        // Both anchors have y 0, so the rect's height is exactly sizeDelta.y, while x stretches
        // with the parent.
        engine::RectTransform* rt = Rect(name, parent, {0, 0}, {1, 0}, {}, {0, height});
        return rt->gameObject()->AddComponent<engine::Image>();
    }
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(FindAccentGraphicScene, TheThinnestImageBelowTheFieldWins) {
    engine::TMP_InputField* field = MakeField(true);
    ChildImage(field->transform(), "Panel", 30);
    engine::Image* line = ChildImage(field->transform(), "Line", 2);
    // Dot is a grandchild, 3 high inside a Group of 12, so it is found only by a search that goes
    // below direct children.
    engine::Image* deeper = ChildImage(ChildImage(field->transform(), "Group", 12)->transform(), "Dot", 3);
    EXPECT_EQ(CalculatorPanel::FindAccentGraphic(field), line);
    line->gameObject()->SetActive(false);  // inactive images count too
    EXPECT_EQ(CalculatorPanel::FindAccentGraphic(field), line);
    static_cast<engine::RectTransform*>(line->transform())->SetSizeDelta({0, 0});  // no height: skipped
    EXPECT_EQ(CalculatorPanel::FindAccentGraphic(field), deeper);
}

TEST_F(FindAccentGraphicScene, EqualHeightsGoToTheFirstFound) {
    engine::TMP_InputField* field = MakeField(true);
    engine::Image* first = ChildImage(field->transform(), "First", 4);
    ChildImage(field->transform(), "Second", 4);
    EXPECT_EQ(CalculatorPanel::FindAccentGraphic(field), first);
}

TEST_F(FindAccentGraphicScene, WithoutAThinImageTheFieldsOwnImageStandsIn) {
    engine::TMP_InputField* field = MakeField(true);
    // An image that never woke keeps a plain transform: skipped.
    engine::GameObject* plain = engine::GameObject::New("PlainTransform");
    // Must come before AddComponent: on an inactive object the image does not wake, so the
    // transform stays plain.
    plain->SetActive(false);
    plain->transform()->SetParent(field->transform(), false);
    plain->AddComponent<engine::Image>();
    ASSERT_EQ(dynamic_cast<engine::RectTransform*>(plain->transform()), nullptr);
    EXPECT_EQ(CalculatorPanel::FindAccentGraphic(field), field->GetComponent<engine::Image>());

    engine::TMP_InputField* bare = MakeField(false);
    EXPECT_EQ(CalculatorPanel::FindAccentGraphic(bare), nullptr);
    EXPECT_EQ(CalculatorPanel::FindAccentGraphic(nullptr), nullptr);
}

} // namespace
} // namespace mireholt
