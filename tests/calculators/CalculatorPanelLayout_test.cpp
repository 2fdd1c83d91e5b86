/*
 * Checks how the two calculator panels arrange rows, keypad and extras for a given window size.
 * The tests build a panel on a fresh page, let at least one frame pass so that layout happens, and
 * then compare screen rects in pixels, looked up by object name. Resize changes a living window,
 * so checks after it also see what the panel carries over from the earlier size. Canvas units
 * become pixels by the factor height / 480, which is why that ratio recurs in the expected values.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CalculatorSceneFixture.h"
#include "calculators/CalculatorLayout.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/ui/RectTransform.h"
#include "shell/SafeAreaFitter.h"

namespace mireholt {
namespace {

using ScreenBox = engine::Rect;

// Adds resizing and lookups that also see inactive objects; the inherited Object and ScreenRect
// report a failure for a name that is not active.
class CalculatorLayoutScene : public CalculatorScene {
protected:
    // Nothing of the last window's panel is left to be found by name.
    static void ClearWorld() {
        // Needed when one test body builds several panels, whose objects carry the same names.
        engine::World::Get().Reset();
        engine::CanvasUpdateRegistry::Clear();
    }
    // Steps one frame after the change, so a caller can read the new layout at once. The cast
    // holds only while the player runs on the headless backend.
    void Resize(int w, int h) {
        static_cast<engine::HeadlessBackend&>(player().backend()).Resize(w, h);
        Frame();
    }
    static engine::RectTransform* RectOf(const std::string& name) {
        return static_cast<engine::RectTransform*>(Object(name)->transform());
    }
    // Walks the world instead of using Object, which fails for a hidden one. The first object of
    // that name decides, a hidden parent makes it inactive as well, and a name that matches
    // nothing gives false.
    static bool Active(const std::string& name) {
        engine::GameObject* found = nullptr;
        engine::World::Get().ForEachGameObject([&](engine::GameObject* g) {
            if (!found && g->name() == name) found = g;
        });
        return found && found->activeInHierarchy();
    }
    // Reads the local scale, so the canvas scale is not in it and a mirrored object shows a
    // negative x. The object may be hidden but must exist.
    static engine::Vector3 Scale(const std::string& name) {
        engine::GameObject* found = nullptr;
        engine::World::Get().ForEachGameObject([&](engine::GameObject* g) {
            if (!found && g->name() == name) found = g;
        });
        return found->transform()->localScale();
    }
};

constexpr float kPixel = 0.01f;

// One window and the layout expected in it; extraScale is not looked at where extrasShown is
// false.
struct WindowCase {
    const char* name;
    int width, height;
    // Side by side, 1280 x 720 has divisor 8, hence 90. Stacked at 480 x 800, the 150-pixel row
    // takes 90 units: 432 - 160 - 90, less 36 for margins and gap and 30 for key spacing, leaves
    // 116, or 29 for each of four key rows.
    float keyPixels;  // a key's side on screen: the safe area's height over the divisor, or
                      // stacked, what the rows leave of the page's 432 units
    bool extrasShown;
    float extraScale;  // of the first extra (the second is mirrored)
};

// Desktop windows: the safe area is the whole window, so the key size and the bands follow it.
const WindowCase kWindows[] = {
    {"800 x 480", 800, 480, 48, false, 1},
    {"1000 x 700", 1000, 700, 700.0f / 9, true, 0.5f},
    {"1280 x 720", 1280, 720, 90, true, 0.5f},
    {"1920 x 1080", 1920, 1080, 1080.0f / 7, true, 1},
    // Stacked (the keypad does not fit beside the rows): the body keeps its 160-unit foot and a
    // 150-pixel row, the keys get the rest less margins, gap and key spacing.
    {"narrow portrait 480 x 800", 480, 800, 29 * 800.0f / 480, false, 1},
    {"tall portrait 900 x 1600: stacked, so no extras", 900, 1600, 40.25f * 1600 / 480, false, 1},
};

TEST_F(CalculatorLayoutScene, KeysAndExtrasFollowTheWindow) {
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(w.name);
        StartValue(w.width, w.height);
        ScreenBox eight = ScreenRect("DigitKey8"), nine = ScreenRect("DigitKey9"), zero = ScreenRect("ZeroKey");
        ScreenBox doubleZero = ScreenRect("DoubleZeroKey");
        EXPECT_NEAR(eight.width, w.keyPixels, kPixel);
        EXPECT_NEAR(eight.height, w.keyPixels, kPixel);
        EXPECT_NEAR(zero.width, w.keyPixels, kPixel);
        // "00" spans the columns of "8" and "9" on the row of "0".
        EXPECT_NEAR(doubleZero.xMin(), eight.xMin(), kPixel);
        EXPECT_NEAR(doubleZero.xMax(), nine.xMax(), kPixel);
        EXPECT_NEAR(doubleZero.yMin(), zero.yMin(), kPixel);
        EXPECT_NEAR(doubleZero.yMax(), zero.yMax(), kPixel);
        // Screen y grows upwards, so this puts the row of "0" and "00" below that of "8".
        EXPECT_LT(doubleZero.yMax(), eight.yMin());

        EXPECT_EQ(Active("WideScreenExtra1"), w.extrasShown);
        EXPECT_EQ(Active("WideScreenExtra2"), w.extrasShown);
        if (w.extrasShown) {
            EXPECT_FLOAT_EQ(Scale("WideScreenExtra1").x, w.extraScale);
            EXPECT_FLOAT_EQ(Scale("WideScreenExtra2").x, -w.extraScale);
            EXPECT_FLOAT_EQ(Scale("WideScreenExtra2").y, w.extraScale);
        }
        SaveShot("value-" + std::to_string(w.width) + "x" + std::to_string(w.height));
    }
}

// A row stays 150 pixels high and a field 40 in each of these windows, whatever the canvas scale:
// at 900 x 1600 that scale is 3.33, so the row measures only 45 canvas units.
TEST_F(CalculatorLayoutScene, RowsTakeTheContainerWidthInScreenPixels) {
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(w.name);
        StartValue(w.width, w.height);
        ScreenBox container = ScreenRect("RowsContainer");
        EXPECT_NEAR(ScreenRect("Row1").width, container.width, kPixel);
        EXPECT_NEAR(ScreenRect("Row1").height, 150, kPixel);
        ScreenBox field = ScreenRect("Row1Field1");
        // Five equal fields share what is left after 86 pixels: a container 586 pixels wide would
        // give fields of 100.
        EXPECT_NEAR(field.width, (container.width - 86) / 5, kPixel);
        EXPECT_NEAR(field.height, 40, kPixel);
        EXPECT_NEAR(ScreenRect("Row1Caption1").height, 20, kPixel);
        // The five fields end at the row's right edge, less its padding.
        EXPECT_NEAR(ScreenRect("Row1Field5").xMax(), ScreenRect("Row1").xMax() - 6 * (w.height / 480.0f), kPixel);
    }
}

// The count tells a layout pass from an idle frame: frames at an unchanged size must add nothing,
// while one pixel of width or of height is enough for exactly one more.
TEST_F(CalculatorLayoutScene, PassRunsOnlyWhenTheWindowChanges) {
    ValueCalculatorPanel* panel = StartValue(1280, 720);
    EXPECT_EQ(panel->layoutPassCount(), 1);
    Frame(5);
    EXPECT_EQ(panel->layoutPassCount(), 1);
    Resize(1281, 720);
    EXPECT_EQ(panel->layoutPassCount(), 2);
    Frame(3);
    EXPECT_EQ(panel->layoutPassCount(), 2);
    Resize(1281, 721);
    EXPECT_EQ(panel->layoutPassCount(), 3);
    panel->ForceLayout();
    EXPECT_EQ(panel->layoutPassCount(), 4);
    // Its tab hidden and shown again: one forced pass.
    Object("Tab3Panel")->SetActive(false);
    Frame();
    // Object looks for active objects only, so the hidden page is found by a walk. The count is
    // then read before another frame runs, and the two frames after that must not add a second
    // pass.
    engine::World::Get().ForEachGameObject([](engine::GameObject* g) {
        if (g->name() == "Tab3Panel") g->SetActive(true);
    });
    EXPECT_EQ(panel->layoutPassCount(), 5);
    Frame(2);
    EXPECT_EQ(panel->layoutPassCount(), 5);
}

// The middle band halves the extras and moves the second one, and a narrow window hides them, so
// the panel must remember their built placement to be able to return to it.
TEST_F(CalculatorLayoutScene, ExtrasGetTheirScenePlacementBackInTheWidestBand) {
    StartValue(1920, 1080);
    engine::Vector2 first = RectOf("WideScreenExtra1")->anchoredPosition();
    engine::Vector2 second = RectOf("WideScreenExtra2")->anchoredPosition();
    Resize(1280, 720);
    EXPECT_FLOAT_EQ(Scale("WideScreenExtra1").x, 0.5f);
    EXPECT_FLOAT_EQ(Scale("WideScreenExtra2").x, -0.5f);
    EXPECT_TRUE(RectOf("WideScreenExtra2")->anchoredPosition().Equals({0, 0}));
    Resize(800, 600);
    EXPECT_FALSE(Active("WideScreenExtra1"));
    Resize(1920, 1080);
    EXPECT_TRUE(Active("WideScreenExtra1"));
    for (const char* name : {"WideScreenExtra1", "WideScreenExtra2"}) {
        engine::Vector3 s = Scale(name);
        EXPECT_FLOAT_EQ(std::fabs(s.x), 1) << name;
        EXPECT_FLOAT_EQ(s.y, 1) << name;
        EXPECT_FLOAT_EQ(s.z, 1) << name;
    }
    EXPECT_FLOAT_EQ(Scale("WideScreenExtra2").x, -1);
    EXPECT_TRUE(RectOf("WideScreenExtra1")->anchoredPosition().Equals(first));
    EXPECT_TRUE(RectOf("WideScreenExtra2")->anchoredPosition().Equals(second));
}

// Resize runs a single frame, so container, fields and keys must all have followed within it.
// Fields still sized for the container's old width would fail here.
TEST_F(CalculatorLayoutScene, RowsFollowAWindowResizedInTheSameFrame) {
    StartValue(1280, 720);
    Resize(1600, 900);
    ScreenBox container = ScreenRect("RowsContainer");
    EXPECT_NEAR(ScreenRect("Row1Field1").width, (container.width - 86) / 5, kPixel);
    EXPECT_NEAR(ScreenRect("DigitKey8").width, 900.0f / 7, kPixel);  // wider than 1280: divisor 7
}

TEST_F(CalculatorLayoutScene, UsesTheSafeAreaFitterAndTheWholeScreenWithoutOne) {
    engine::RectTransform* page = MakePage(1280, 720);
    // The panel lies beside the page and covers the canvas, so the full window height counts with
    // the fitter as well as without it: 720 / 8 = 90 before it is destroyed, 1080 / 7 after.
    engine::RectTransform* safe = Rect("SafeAreaPanel", page->parent(), {0, 0}, {1, 1}, {}, {}, {});
    auto* fitter = safe->gameObject()->AddComponent<SafeAreaFitter>();
    BuildValueCalculatorPanel(page);
    Frame();
    ASSERT_TRUE(SafeAreaFitter::Instance());
    EXPECT_NEAR(ScreenRect("DigitKey8").width, 90, kPixel);
    engine::Object::Destroy(fitter->gameObject());
    Frame();
    ASSERT_FALSE(SafeAreaFitter::Instance());
    Resize(1920, 1080);
    EXPECT_NEAR(ScreenRect("DigitKey8").width, 1080.0f / 7, kPixel);
    // No field was clicked before, so the digit lands in the first one.
    ClickObject("DigitKey4");
    EXPECT_EQ(Text("Row1Field1"), "4");
}

// The extent of the keys as drawn, "00" included.
ScreenBox KeysBox(const std::function<ScreenBox(const std::string&)>& rectOf) {
    std::vector<std::string> keys = {"ZeroKey", "DoubleZeroKey", "BackspaceKey", "ClearSelectedKey", "ClearAllKey"};
    for (int d = 1; d <= 9; ++d) keys.push_back("DigitKey" + std::to_string(d));
    // Starts from a real key, since an empty rect at the origin would stretch the box to the
    // screen's corner.
    ScreenBox box = rectOf(keys.front());
    for (const std::string& k : keys) {
        ScreenBox r = rectOf(k);
        box = ScreenBox::MinMaxRect(std::min(box.xMin(), r.xMin()), std::min(box.yMin(), r.yMin()),
                                    std::max(box.xMax(), r.xMax()), std::max(box.yMax(), r.yMax()));
    }
    return box;
}

// Widens the outer rect by kPixel on each side, so shared edges and rounding still count as
// inside.
bool Inside(const ScreenBox& inner, const ScreenBox& outer) {
    return inner.xMin() >= outer.xMin() - kPixel && inner.xMax() <= outer.xMax() + kPixel &&
           inner.yMin() >= outer.yMin() - kPixel && inner.yMax() <= outer.yMax() + kPixel;
}

// Shrunk by a hair, so that rects that only touch do not count as overlapping.
bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return ScreenBox::MinMaxRect(a.xMin() + kPixel, a.yMin() + kPixel, a.xMax() - kPixel, a.yMax() - kPixel)
        .Overlaps(b);
}

TEST_F(CalculatorLayoutScene, NarrowWindowsStackTheColumnsAndNothingOverlaps) {
    const struct {
        const char* name;
        int width, height;
        bool stacked;
    } windows[] = {
        {"480 x 720", 480, 720, true},
        {"400 x 600", 400, 600, true},
        {"560 x 480: smaller keys beside the rows beat tiny ones below", 560, 480, false},
        {"600 x 480: the keypad just fits", 600, 480, false},
        {"640 x 480", 640, 480, false},
        {"1280 x 720", 1280, 720, false},
    };
    for (bool tiers : {false, true}) {
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(tiers ? "tiers, " : "values, ") + w.name);
            ClearWorld();
            if (tiers) StartTier(w.width, w.height);
            else StartValue(w.width, w.height);
            const ScreenBox page = ScreenRect("Tab3Panel");
            const ScreenBox body = ScreenRect("CalculatorBody"), column = ScreenRect("KeypadColumn");
            const ScreenBox keys = KeysBox([](const std::string& n) { return ScreenRect(n); });
            EXPECT_FALSE(Overlap(body, column));
            EXPECT_FALSE(Overlap(body, keys));
            EXPECT_TRUE(Inside(keys, column));
            EXPECT_TRUE(Inside(body, page));
            EXPECT_TRUE(Inside(column, page));
            // The rows' view shows at least one whole row.
            EXPECT_GE(ScreenRect(tiers ? "TiersView" : "StretchedObject").height, 150 - kPixel);
            // A key keeps at least 16 canvas units, which is 24 pixels in a window 720 high.
            EXPECT_GE(ScreenRect("DigitKey8").width, 16 * (w.height / 480.0f) - kPixel);
            const float unit = w.height / 480.0f;
            if (w.stacked) {
                EXPECT_GE(body.yMin(), column.yMax() + 12 * unit - kPixel) << "the body above the keypad";
                // Margins of 12 units on either side: at 480 x 720 a unit is 1.5 pixels, which
                // leaves 444 of 480.
                EXPECT_NEAR(body.width, page.width - 24 * unit, kPixel);
                EXPECT_NEAR(column.width, body.width, kPixel);
            } else {
                // As built: split at 0.6 of the page, 12 units from its edges and apart.
                EXPECT_NEAR(body.xMax(), page.xMin() + page.width * 0.6f - 6 * unit, kPixel);
                // At 1280 x 720 the split is at 768 pixels, so the body ends at 759 and the column
                // starts at 777.
                EXPECT_NEAR(column.xMin(), body.xMax() + 12 * unit, kPixel);
                EXPECT_NEAR(body.height, page.height - 24 * unit, kPixel);
                EXPECT_NEAR(column.height, body.height, kPixel);
            }
            SaveShot(std::string(tiers ? "tier-" : "value-") + std::to_string(w.width) + "x" +
                     std::to_string(w.height));
        }
    }
}

// One panel goes wide, narrow and wide again; what stacking changed must be undone, including the
// hidden extras and the width of the row fields.
TEST_F(CalculatorLayoutScene, ColumnsFollowTheWindowBackAndForth) {
    StartValue(1280, 720);
    const ScreenBox wideBody = ScreenRect("CalculatorBody");
    Resize(480, 720);
    EXPECT_GT(ScreenRect("CalculatorBody").yMin(), ScreenRect("KeypadColumn").yMax());
    EXPECT_FALSE(Active("WideScreenExtra1"));
    Resize(1280, 720);
    EXPECT_TRUE(ScreenRect("CalculatorBody").Equals(wideBody)) << "side by side as built again";
    EXPECT_NEAR(ScreenRect("DigitKey8").width, 90, kPixel);
    EXPECT_TRUE(Active("WideScreenExtra1"));
    ScreenBox container = ScreenRect("RowsContainer");
    EXPECT_NEAR(ScreenRect("Row1Field1").width, (container.width - 86) / 5, kPixel);
}

// Key and field sizes must match the value panel's in the same window: 720 / 8 = 90 for a key, 40
// pixels for a field's height.
TEST_F(CalculatorLayoutScene, TierPanelLaysOutAlike) {
    StartTier(1280, 720);
    ScreenBox eight = ScreenRect("DigitKey8"), nine = ScreenRect("DigitKey9");
    ScreenBox doubleZero = ScreenRect("DoubleZeroKey");
    EXPECT_NEAR(eight.width, 90, kPixel);
    EXPECT_NEAR(doubleZero.xMin(), eight.xMin(), kPixel);
    EXPECT_NEAR(doubleZero.xMax(), nine.xMax(), kPixel);
    EXPECT_NEAR(ScreenRect("Tier1Field1").height, 40, kPixel);
    SaveShot("tier-1280x720");
}

} // namespace
} // namespace mireholt
