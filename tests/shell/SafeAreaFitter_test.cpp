/*
 * Checks how a panel is fitted to the usable part of the screen. The calculation is tested first
 * through two pure functions: SafeAreaFor turns the platform's insets into a pixel rectangle, and
 * AnchorsFor turns that rectangle into anchors from 0 to 1. The fixture tests then run the
 * component itself on a desktop screen, where it fits on waking and again after the screen
 * changes. They also cover the shared instance handle, the missing RectTransform and the log
 * output.
 */
#include "shell/SafeAreaFitter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/CoreFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace mireholt {
namespace {

using engine::Rect;
using engine::RuntimePlatform;
using engine::Vector2;

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

// The iPhone rows scale the side insets, not the width. With left 0.85 the left inset is 100 *
// 0.85 = 85 and the right edge stays at 1900, so the width is 1900 - 85 = 1815. Halving the right
// inset moves that edge to 1950, and 1950 - 100 gives 1850. Dropping the bottom inset keeps the
// top edge at 1000, so the height grows from 950 to 1000.
TEST(SafeAreaFor, FollowsThePlatformsRules) {
    // A 2000 x 1000 screen whose safe area leaves 100 px left and right, 50 px at the bottom.
    const Rect safe(100, 50, 1800, 950);
    const struct {
        const char* name;
        RuntimePlatform platform;
        bool ignoreBottom;
        float left, right;
        Rect expected;
    } cases[] = {
        {"desktop: the whole screen", RuntimePlatform::LinuxPlayer, true, 0.85f, 1.0f, {0, 0, 2000, 1000}},
        {"Windows too", RuntimePlatform::WindowsPlayer, true, 0.85f, 1.0f, {0, 0, 2000, 1000}},
        {"Android: the engine's area as it is", RuntimePlatform::Android, true, 0.85f, 1.0f, {100, 50, 1800, 950}},
        {"iPhone: bottom dropped, left inset 85 %", RuntimePlatform::IPhonePlayer, true, 0.85f, 1.0f,
         {85, 0, 1815, 1000}},
        {"iPhone keeping the bottom inset", RuntimePlatform::IPhonePlayer, false, 0.85f, 1.0f, {85, 50, 1815, 950}},
        {"iPhone scales are clamped to 1", RuntimePlatform::IPhonePlayer, true, 2.0f, 3.0f, {100, 0, 1800, 1000}},
        {"iPhone scales are clamped to 0", RuntimePlatform::IPhonePlayer, true, -1.0f, -2.0f, {0, 0, 2000, 1000}},
        {"iPhone right inset halved", RuntimePlatform::IPhonePlayer, true, 1.0f, 0.5f, {100, 0, 1850, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRect(SafeAreaFitter::SafeAreaFor(c.platform, safe, 2000, 1000, c.ignoreBottom, c.left, c.right),
                   c.expected);
    }
}

// Each anchor is an edge divided by the screen size. For the iPhone example the left one is 85 /
// 2000 = 0.0425 and the right one (85 + 1815) / 2000 = 0.95. An axis that isn't followed gets 0
// and 1 whatever the area says.
TEST(SafeAreaAnchors, CoverTheAreaAsTheConformFlagsAllow) {
    const struct {
        const char* name;
        Rect area;
        int w, h;
        bool conformX, conformY;
        // Empty means that no anchors can be computed, because a screen with a side of 0 has
        // nothing to divide by.
        std::optional<std::pair<Vector2, Vector2>> expected;
    } cases[] = {
        {"the whole screen", {0, 0, 2000, 1000}, 2000, 1000, true, true, std::pair{Vector2(0, 0), Vector2(1, 1)}},
        {"the iPhone example", {85, 0, 1815, 1000}, 2000, 1000, true, true,
         std::pair{Vector2(0.0425f, 0), Vector2(0.95f, 1)}},
        {"not following x spans the full width", {85, 50, 1815, 950}, 2000, 1000, false, true,
         std::pair{Vector2(0, 0.05f), Vector2(1, 1)}},
        {"not following y spans the full height", {100, 50, 1800, 950}, 2000, 1000, true, false,
         std::pair{Vector2(0.05f, 0), Vector2(0.95f, 1)}},
        {"a screen 0 wide is skipped", {0, 0, 0, 1000}, 0, 1000, true, true, std::nullopt},
        {"a screen 0 high is skipped", {0, 0, 2000, 0}, 2000, 0, true, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = SafeAreaFitter::AnchorsFor(c.area, c.w, c.h, c.conformX, c.conformY);
        // Has to be an ASSERT: if only one side held a value, the comparisons below would read an
        // empty optional. A mismatch therefore ends the whole test, not just this case.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_FLOAT_EQ(got->first.x, c.expected->first.x);
        EXPECT_FLOAT_EQ(got->first.y, c.expected->first.y);
        EXPECT_FLOAT_EQ(got->second.x, c.expected->second.x);
        EXPECT_FLOAT_EQ(got->second.y, c.expected->second.y);
    }
}

class SafeAreaFitterTest : public engine::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        // Insets the desktop must ignore.
        engine::Screen::SetSafeArea(Rect(40, 30, 1200, 660));
    }
    // The screen's size and safe area are set through static calls and would reach later tests, so
    // they are put back. The world is emptied first, so that no fitter is left when they change.
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Screen::SetSize(1280, 720);
        engine::Screen::SetSafeArea(Rect());
        CoreFixture::TearDown();
    }
    // The object is created with a RectTransform because a fitter without one removes its object.
    // The fitter has already woken and fitted its panel when this returns, so callers can check
    // the anchors without a step.
    static SafeAreaFitter* AddFitter(const std::string& name) {
        engine::GameObject* go = engine::GameObject::NewWith<engine::RectTransform>(name);
        return go->AddComponent<SafeAreaFitter>();
    }
    static void ExpectAnchors(const engine::RectTransform* panel, Vector2 min, Vector2 max) {
        EXPECT_EQ(panel->anchorMin(), min);
        EXPECT_EQ(panel->anchorMax(), max);
    }
};

TEST_F(SafeAreaFitterTest, OnTheDesktopThePanelCoversTheWholeScreenFromItsWake) {
    SafeAreaFitter* fitter = AddFitter("SafeArea");
    EXPECT_EQ(SafeAreaFitter::Instance().get(), fitter);
    ExpectAnchors(fitter->Panel.get(), {0, 0}, {1, 1});
    ExpectRect(SafeAreaFitter::CurrentSafeArea(), {0, 0, 1280, 720});
    EXPECT_EQ(fitter->LastScreenWidth, 1280);
    EXPECT_EQ(fitter->LastOrientation, engine::Screen::orientation());
}

// The anchors are moved by hand to reveal whether a fit ran, since a fit would put them back to
// the full screen. Three frames without a change keep 0.25; one frame after the resize they are 0
// again.
TEST_F(SafeAreaFitterTest, RefitsInTheFrameAfterAResizeAndOnlyThen) {
    SafeAreaFitter* fitter = AddFitter("SafeArea");
    engine::RectTransform* panel = fitter->Panel.get();
    // Anchors moved by someone else stay while nothing changed: no fit ran.
    panel->SetAnchorMin({0.25f, 0.25f});
    Step(3);
    ExpectAnchors(panel, {0.25f, 0.25f}, {1, 1});

    engine::Screen::SetSize(1000, 500);
    Step(1);
    ExpectAnchors(panel, {0, 0}, {1, 1});
    ExpectRect(fitter->LastSafeArea, {0, 0, 1000, 500});
    EXPECT_EQ(fitter->LastScreenHeight, 500);
}

TEST_F(SafeAreaFitterTest, TheInstanceIsAWeakHandleAndTheQueryFallsBackToTheScreen) {
    // With no fitter the query gives the whole screen, not the insets that SetUp stored.
    ExpectRect(SafeAreaFitter::CurrentSafeArea(), {0, 0, 1280, 720});
    SafeAreaFitter* first = AddFitter("First");
    SafeAreaFitter* second = AddFitter("Second");
    EXPECT_EQ(SafeAreaFitter::Instance().get(), second) << "the fitter that woke last";
    engine::Object::Destroy(first->gameObject());
    // Destroy takes effect during a frame, so the handle can be judged only after a step.
    Step(1);
    EXPECT_EQ(SafeAreaFitter::Instance().get(), second) << "destroying another fitter leaves it";
    engine::Object::Destroy(second->gameObject());
    Step(1);
    EXPECT_FALSE(SafeAreaFitter::Instance());
    engine::Screen::SetSize(900, 600);
    ExpectRect(SafeAreaFitter::CurrentSafeArea(), {0, 0, 900, 600});
}

TEST_F(SafeAreaFitterTest, AFitterWithoutARectTransformRemovesItsObject) {
    engine::LogCapture capture;
    engine::GameObject* go = engine::GameObject::New("PlainObject");
    go->AddComponent<SafeAreaFitter>();
    // Both the error and the pending destruction are there without a step, so the fitter gives up
    // as soon as it is added.
    EXPECT_EQ(capture.Count(engine::LogType::Error, "PlainObject"), 1);
    EXPECT_TRUE(engine::Object::IsDestroyPending(go));
    EXPECT_FALSE(SafeAreaFitter::Instance());
}

TEST_F(SafeAreaFitterTest, LoggingReportsEachFitOnce) {
    engine::GameObject* go = engine::GameObject::NewWith<engine::RectTransform>("Logged");
    // While the object is inactive the fitter doesn't wake, which leaves time to set Logging
    // before the first fit. Activating it then runs that fit inside the capture.
    go->SetActive(false);
    go->AddComponent<SafeAreaFitter>()->Logging = true;
    engine::LogCapture capture;
    go->SetActive(true);
    Step(2);
    EXPECT_EQ(capture.Count(engine::LogType::Log, "Logged"), 1);
    engine::Screen::SetSize(800, 600);
    // The second frame would show a fit that repeats although the screen stayed the same.
    Step(2);
    EXPECT_EQ(capture.Count(engine::LogType::Log, "800 x 600"), 1);
}

} // namespace
} // namespace mireholt
