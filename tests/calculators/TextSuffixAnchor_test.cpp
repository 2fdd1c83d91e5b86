/*
 * Runs TextSuffixAnchor on a real text object and checks where its suffix child ends up. EnsureOn
 * attaches the component, looks up the child by name, and places it at once; later frames place it
 * again while refreshFrames is above zero, or when the text or the rect's size differs from the
 * last values seen. The tests drive this with Frame() and compare the position with the measured
 * end of the text. PrepareResultText is covered here too, as it sets up the text before anchoring.
 */
#include "calculators/TextSuffixAnchor.h"

#include "calculators/CalculatorPanel.h"
#include "calculators/CalculatorTexts.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/UiFixture.h"

namespace mireholt {
namespace {

// A left-aligned text on a canvas, with or without a suffix child.
class TextSuffixAnchorScene : public engine::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas_ = MakeCanvas();
        // The pivot at the left edge puts local x 0 where the left-aligned text begins, so its
        // visible end has a positive x.
        textRect_ = Rect("Result", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 40}, {0, 0.5f});
        text_ = textRect_->gameObject()->AddComponent<engine::TMP_Text>();
        text_->SetFontSize(20);
        text_->SetEnableWordWrapping(false);
        text_->SetAlignment(engine::TextAlignmentOptions::Left);
        text_->SetText("Total: 5");
    }
    engine::RectTransform* AddSuffix() {
        // Anchors, position and pivot all differ from what EnsureOn should leave, so the checks
        // cannot pass on untouched values.
        return Rect(std::string(CalculatorTexts::SuffixName), textRect_, {0, 0}, {1, 1}, {3, 4}, {10, 10}, {1, 1});
    }
    float VisibleEnd() {
        // The bounds come from the generated mesh, so it is rebuilt first; otherwise they could
        // describe an earlier text.
        text_->ForceMeshUpdate();
        engine::Bounds b = text_->textBounds();
        return b.center.x + b.extents.x;
    }

    engine::Canvas* canvas_ = nullptr;
    engine::RectTransform* textRect_ = nullptr;
    engine::TMP_Text* text_ = nullptr;
};

TEST_F(TextSuffixAnchorScene, EnsureOnPlacesTheSuffixAfterTheText) {
    engine::RectTransform* suffix = AddSuffix();
    TextSuffixAnchor* anchor = TextSuffixAnchor::EnsureOn(text_);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->suffix.get(), suffix);
    EXPECT_TRUE(suffix->anchorMin().Equals({0.5f, 0.5f}));
    EXPECT_TRUE(suffix->anchorMax().Equals({0.5f, 0.5f}));
    EXPECT_TRUE(suffix->pivot().Equals({0, 0.5f}));
    EXPECT_GT(VisibleEnd(), 0);
    EXPECT_FLOAT_EQ(suffix->localPosition().x, VisibleEnd() + 8);
    EXPECT_EQ(suffix->localPosition().y, 0);
    EXPECT_EQ(suffix->localPosition().z, 0);
    // The placement made by EnsureOn itself does not use up a refresh: both frames are still to
    // come.
    EXPECT_EQ(anchor->refreshFrames(), 2);
    EXPECT_EQ(anchor->lastText(), "Total: 5");
    EXPECT_TRUE(anchor->lastSize().Equals({300, 40}));
    // A second call finds the component already there, so one text never carries two anchors.
    EXPECT_EQ(TextSuffixAnchor::EnsureOn(text_), anchor);
    EXPECT_EQ(text_->gameObject()->GetComponents<TextSuffixAnchor>().size(), 1u);
    EXPECT_EQ(TextSuffixAnchor::EnsureOn(nullptr), nullptr);
}

TEST_F(TextSuffixAnchorScene, NothingVisiblePutsTheSuffixAtTheSpacing) {
    engine::RectTransform* suffix = AddSuffix();
    text_->SetText("");
    TextSuffixAnchor* anchor = TextSuffixAnchor::EnsureOn(text_);
    EXPECT_FLOAT_EQ(suffix->localPosition().x, 8);
    anchor->spacing = 3;
    // Changing spacing moves nothing by itself. RequestRefresh places the suffix immediately, with
    // no frame in between.
    anchor->RequestRefresh();
    EXPECT_FLOAT_EQ(suffix->localPosition().x, 3);
}

TEST_F(TextSuffixAnchorScene, RefreshesTwoFramesThenOnlyOnChange) {
    engine::RectTransform* suffix = AddSuffix();
    TextSuffixAnchor* anchor = TextSuffixAnchor::EnsureOn(text_);
    Frame();
    EXPECT_EQ(anchor->refreshFrames(), 1);
    Frame();
    EXPECT_EQ(anchor->refreshFrames(), 0);
    // Two idle frames, with the counter at 0, so the next move can come only from the changed
    // text.
    Frame(2);

    // A new text moves the suffix in the same frame, with no request.
    float before = suffix->localPosition().x;
    text_->SetText("Total: 5,000,000");
    Frame();
    EXPECT_EQ(anchor->lastText(), "Total: 5,000,000");
    EXPECT_GT(suffix->localPosition().x, before + 20);
    EXPECT_FLOAT_EQ(suffix->localPosition().x, VisibleEnd() + 8);

    // Nothing changed: the suffix is left where it is; a new size places it again.
    suffix->SetLocalPosition({-1, 0, 0});
    Frame();
    EXPECT_EQ(suffix->localPosition().x, -1);
    textRect_->SetSizeDelta({320, 40});
    Frame();
    EXPECT_FLOAT_EQ(suffix->localPosition().x, VisibleEnd() + 8);
    EXPECT_TRUE(anchor->lastSize().Equals({320, 40}));
}

TEST_F(TextSuffixAnchorScene, WithoutASuffixTheTextIsStillPrepared) {
    // Every setting starts opposite to, or below, what PrepareResultText should leave.
    text_->SetEnableAutoSizing(false);
    text_->SetEnableWordWrapping(true);
    text_->SetFontSizeMin(9);
    TextSuffixAnchor* anchor = CalculatorPanel::PrepareResultText(text_);
    ASSERT_NE(anchor, nullptr);
    EXPECT_FALSE(anchor->suffix);
    EXPECT_TRUE(text_->enableAutoSizing());
    EXPECT_FALSE(text_->enableWordWrapping());
    EXPECT_EQ(text_->overflowMode(), engine::TextOverflowModes::Overflow);
    // The minimum font size is raised to 12 when lower, as 9 is here; the 16 set further down is
    // kept.
    EXPECT_EQ(text_->fontSizeMin(), 12);
    // Three frames outlast the two pending refreshes, so both the refreshing and the idle path run
    // without a suffix.
    Frame(3);  // refreshing with nothing to place is harmless

    text_->SetFontSizeMin(16);
    CalculatorPanel::PrepareResultText(text_);
    EXPECT_EQ(text_->fontSizeMin(), 16);
    EXPECT_EQ(CalculatorPanel::PrepareResultText(nullptr), nullptr);
}

TEST_F(TextSuffixAnchorScene, AnEnabledSizeFitterIsSwitchedOff) {
    AddSuffix();
    // The fitter must be there before EnsureOn, which is the call that switches it off.
    auto* fitter = text_->gameObject()->AddComponent<engine::ContentSizeFitter>();
    TextSuffixAnchor::EnsureOn(text_);
    EXPECT_FALSE(fitter->enabled());
}

TEST_F(TextSuffixAnchorScene, ASuffixNamedChildThatIsNoRectIsNoSuffix) {
    // The name matches but the transform is a plain one, so a lookup by name alone would take it.
    engine::GameObject* plain = engine::GameObject::New(std::string(CalculatorTexts::SuffixName));
    plain->transform()->SetParent(textRect_, false);
    TextSuffixAnchor* anchor = TextSuffixAnchor::EnsureOn(text_);
    EXPECT_FALSE(anchor->suffix);
    Frame(3);
}

} // namespace
} // namespace mireholt
