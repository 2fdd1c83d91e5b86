// The preview scene's platform layout and the list that turns with the platform.
#include <gtest/gtest.h>

#include "engine/core/CoreFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "shell/MobileLayoutAdapter.h"
#include "shell/PlatformLayoutSwitch.h"

namespace mireholt {
namespace {

TEST(MobileLayoutAdapterRules, TheCameraEndsAtTheDividerRoundedToHundredthsHalvesToEven) {
    // The expected values fit divider minus half width, shifted left by 0.9 on phones or by 0.6
    // with side insets: 3 - 8.888889 = -5.888889 gives -5.89, and less 0.9 gives -6.79. In the
    // last two rows 0.125 and 0.375 are exact in binary, so these are true ties: -12.5 hundredths
    // goes to -12 and -37.5 to -38.
    const struct {
        const char* name;
        float divider, half;
        bool phone, insets;
        float expected;
    } cases[] = {
        {"desktop", 3.0f, 8.888889f, false, false, -5.89f},
        {"desktop ignores insets", 3.0f, 8.888889f, false, true, -5.89f},
        {"phone moves left", 3.0f, 8.888889f, true, false, -6.79f},
        {"phone with side insets moves back a little", 3.0f, 8.888889f, true, true, -6.49f},
        {"a half goes to the even hundredth", 0.0f, 0.125f, false, false, -0.12f},
        {"and the other way", 0.0f, 0.375f, false, false, -0.38f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(MobileLayoutAdapter::CameraX(c.divider, c.half, c.phone, c.insets), c.expected);
    }
}

TEST(MobileLayoutAdapterRules, TheSidePanelWidensOnLargeScreensAndPhones) {
    // The narrow width needs a desktop of at most 1024 by 768, both limits included. One pixel
    // more in either direction widens the panel, and a phone gets the wide one even at 800 by 480.
    const struct {
        int w, h;
        bool phone;
        float expected;
    } cases[] = {{1024, 768, false, 400}, {1025, 768, false, 500}, {1024, 769, false, 500},
                 {800, 480, true, 500}, {1920, 1080, false, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + (c.phone ? " phone" : ""));
        EXPECT_EQ(MobileLayoutAdapter::SidePanelWidth(c.w, c.h, c.phone), c.expected);
    }
}

class MobileLayoutTest : public engine::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // A width above 1024 puts the panel in the wide case, hence the 500 expected below.
        engine::Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        engine::World::Get().Reset();
        CoreFixture::TearDown();
    }
};

TEST_F(MobileLayoutTest, TheAdapterScalesThePlacesTheCameraAndSizesThePanel) {
    engine::GameObject* cameraObject = engine::GameObject::New("Main Camera");
    // The adapter is handed no camera, so the tag is what lets it find this one.
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5.0f);
    cameraObject->transform()->SetPosition({0, 2, -10});
    engine::GameObject* divider = engine::GameObject::New("Divider");
    divider->transform()->SetPosition({3, 0, 0});
    engine::GameObject* panel = engine::GameObject::NewWith<engine::RectTransform>("SidePanel");
    auto* panelRect = static_cast<engine::RectTransform*>(panel->transform());
    // Odd values on purpose: 123 must be replaced by the computed width, while 456 must come
    // through unchanged.
    panelRect->SetSizeDelta({123, 456});
    engine::GameObject* toolbar = engine::GameObject::New("Toolbar");

    engine::GameObject* host = engine::GameObject::New("Layout");
    // The host stays inactive until the fields are filled, so the adapter does not start with
    // empty references.
    host->SetActive(false);
    auto* adapter = host->AddComponent<MobileLayoutAdapter>();
    adapter->Divider = divider;
    adapter->SidePanel = panelRect;
    adapter->MobileScaledObject = toolbar->transform();
    host->SetActive(true);
    Step(1);

    EXPECT_EQ(cameraObject->transform()->localScale(), engine::Vector3(0.4f, 0.4f, 1));
    EXPECT_EQ(toolbar->transform()->localScale(), engine::Vector3(1, 1, 1)) << "only phones shrink it";
    // Half the view's width in world units, from the centre to the right edge. Being a difference,
    // it does not depend on where the adapter has already moved the camera.
    const float half = camera->ViewportToWorldPoint({1, 0.5f, 0}).x - camera->ViewportToWorldPoint({0.5f, 0.5f, 0}).x;
    const engine::Vector3 at = cameraObject->transform()->position();
    EXPECT_FLOAT_EQ(at.x, MobileLayoutAdapter::CameraX(3, half, false, false));
    // Only x is set from the divider; height and depth keep the values given above.
    EXPECT_EQ(at.y, 2);
    EXPECT_EQ(at.z, -10);
    EXPECT_EQ(panelRect->sizeDelta(), engine::Vector2(500, 456));

    adapter->SetUpFor(true);
    EXPECT_EQ(toolbar->transform()->localScale(), engine::Vector3(1, 1, 1)) << "no scaler: the phone step is skipped";
}

TEST_F(MobileLayoutTest, TheListRunsDownOnTheDesktopAndAcrossOnPhones) {
    engine::GameObject* view = engine::GameObject::NewWith<engine::RectTransform>("Scroll View");
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    engine::GameObject* content = engine::GameObject::NewWith<engine::RectTransform>("Content");
    // The list is given no scroll view and has to find it upwards from here, so the parent must be
    // set before ApplyFor.
    content->transform()->SetParent(view->transform(), false);
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
    auto* list = content->AddComponent<PlatformLayoutSwitch>();
    // The cast is valid because the object was created with a RectTransform.
    auto* rect = static_cast<engine::RectTransform*>(content->transform());
    using Fit = engine::ContentSizeFitter::FitMode;
    using Constraint = engine::GridLayoutGroup::Constraint;

    // The phone comes first, so the desktop pass also has to undo what the phone layout set.
    for (bool phone : {true, false}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        list->ApplyFor(phone);
        EXPECT_EQ(grid->constraint(), phone ? Constraint::FixedRowCount : Constraint::Flexible);
        // The row count matters only under a fixed row constraint, so it is left unchecked for the
        // flexible grid.
        if (phone) {
            EXPECT_EQ(grid->constraintCount(), 1);
        }
        EXPECT_EQ(grid->childAlignment(), phone ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleCenter);
        // The content takes its preferred size along the direction that scrolls and is left alone
        // across it.
        EXPECT_EQ(fitter->horizontalFit(), phone ? Fit::PreferredSize : Fit::Unconstrained);
        EXPECT_EQ(fitter->verticalFit(), phone ? Fit::Unconstrained : Fit::PreferredSize);
        EXPECT_EQ(scroll->horizontal(), phone);
        EXPECT_EQ(scroll->vertical(), !phone);
        // The pivot lies where the list begins, so a growing list extends to the right on phones
        // and downwards on the desktop.
        EXPECT_EQ(rect->pivot(), phone ? engine::Vector2(0, 0.5f) : engine::Vector2(0, 1));
    }
    EXPECT_EQ(list->Scroll.get(), scroll) << "found on the nearest parent";
}

TEST_F(MobileLayoutTest, AListWithoutItsComponentsSaysSoAndStaysAsItIs) {
    engine::GameObject* content = engine::GameObject::NewWith<engine::RectTransform>("LonelyList");
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    // Capturing starts before the component is added, so an error logged while adding it is
    // counted too.
    engine::LogCapture capture;
    content->AddComponent<PlatformLayoutSwitch>();
    Step(1);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "LonelyList"), 1);
    // Both layouts would set a middle alignment, so the upper left one shows that the grid was not
    // touched.
    EXPECT_EQ(grid->childAlignment(), engine::TextAnchor::UpperLeft);
}

} // namespace
} // namespace mireholt
