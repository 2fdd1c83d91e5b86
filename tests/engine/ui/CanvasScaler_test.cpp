/*
 * Tests how CanvasScaler turns a screen size into a scale factor and how that factor reaches the
 * root canvas. The first test calls ScaleFor directly with a table of modes. The others run whole
 * frames through the UiFixture helpers and read the canvas afterwards, the last one from inside a
 * component's Update, to fix the order of resizing and updating.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

class CanvasScalerTest : public UiFixture {};

TEST_F(CanvasScalerTest, ScaleFollowsTheScreenByModeAndMatch) {
    using M = CanvasScaler::ScaleMode;
    using S = CanvasScaler::ScreenMatchMode;
    struct Case {
        M mode;
        S match;
        float weight;
        Vector2 reference;
        float w, h;
        float expected;
    };
    const Case cases[] = {
        {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 1, {800, 480}, 1280, 720, 1.5f},
        {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 1, {800, 480}, 1920, 1080, 2.25f},
        {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, {800, 480}, 1920, 1080, 2.4f},
        {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0.5f, {800, 600}, 1600, 600, 1.4142135f},
        {M::ScaleWithScreenSize, S::Expand, 0, {800, 480}, 1920, 1080, 2.25f},
        {M::ScaleWithScreenSize, S::Shrink, 0, {800, 480}, 1920, 1080, 2.4f},
        {M::ConstantPixelSize, S::MatchWidthOrHeight, 0, {800, 480}, 1920, 1080, 1.0f},
    };
    // One scaler serves all cases, so the loop sets all four properties each time and nothing
    // carries over from the case before.
    auto* s = GameObject::NewWith<RectTransform>("Canvas")->AddComponent<CanvasScaler>();
    for (const auto& c : cases) {
        s->SetUiScaleMode(c.mode);
        s->SetScreenMatchMode(c.match);
        s->SetMatchWidthOrHeight(c.weight);
        s->SetReferenceResolution(c.reference);
        // For 1920 x 1080 over 800 x 480 the ratios are 2.4 and 2.25: weight 0 takes the width's,
        // weight 1 the height's, Expand the smaller and Shrink the larger. At weight 0.5 the mean
        // is geometric: ratios 2 and 1 give the square root of 2, not 1.5.
        EXPECT_NEAR(s->ScaleFor(c.w, c.h, 96), c.expected, 1e-5f) << c.w << " x " << c.h << " match " << c.weight;
    }
}

// The root canvas of an 800 x 480 reference matched on height, in real windows.
TEST_F(CanvasScalerTest, TheRootCanvasCoversTheScreenInReferenceUnits) {
    struct Case {
        int w, h;
        float scale;
    };
    for (const Case c : {Case{1280, 720, 1.5f}, Case{1920, 1080, 2.25f}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        MakePlayer(c.w, c.h);
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({800, 480});
        scaler->SetMatchWidthOrHeight(1);
        // The results are read after a frame has run with the new settings.
        Frame();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        auto* rt = static_cast<RectTransform*>(canvas->transform());
        EXPECT_FLOAT_EQ(rt->rect().height, 480);
        // The height is fixed at 480 and the width follows the screen's shape: 1280 / 1.5 is about
        // 853.3 units.
        EXPECT_FLOAT_EQ(rt->rect().width, static_cast<float>(c.w) / c.scale);
        auto corners = rt->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, 0, 1e-3);
        EXPECT_NEAR(corners[0].y, 0, 1e-3);
        // World corners are in screen pixels, not reference units: corner 0 lies at the origin and
        // corner 2 at the full window size.
        EXPECT_NEAR(corners[2].x, c.w, 1e-3);
        EXPECT_NEAR(corners[2].y, c.h, 1e-3);
        // Removed at once, so that the next pass sets up its player without this canvas.
        Object::DestroyImmediate(canvas->gameObject());
    }
}

// What a component sees in Update after the window changed size.
class SizeProbe : public MonoBehaviour {
public:
    // Must be set before the first frame, because Update uses it without a null check.
    RectTransform* canvas = nullptr;
    float seenWidth = 0;
    void Update() override { seenWidth = canvas->rect().width; }
};

TEST_F(CanvasScalerTest, TheNewScreenSizeIsTakenBeforeComponentsUpdate) {
    Canvas* canvas = MakeCanvas();
    auto* probe = GameObject::New("Probe")->AddComponent<SizeProbe>();
    probe->canvas = static_cast<RectTransform*>(canvas->transform());
    Frame();
    EXPECT_FLOAT_EQ(probe->seenWidth, 640);
    Screen::SetSize(800, 480);
    Frame();
    // Update overwrites the value in each frame. Had the canvas been resized after the components
    // ran, this would still be 640.
    EXPECT_FLOAT_EQ(probe->seenWidth, 800);
}

} // namespace
} // namespace engine
