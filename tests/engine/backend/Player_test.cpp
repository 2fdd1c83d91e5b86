/*
 * Runs whole frames of a Player without a window and checks the pixels that come out. Each test
 * creates the Player first, since it brings the screen that cameras draw into, then builds the
 * scene and usually calls Step for one frame. Within a frame the screen is cleared and the passes
 * run by order number, with the cameras as one place in that order. CaptureScreen reads the result
 * back, even in the middle of a frame.
 */
#include "engine/backend/Player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ScreenRects.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/ImageConversion.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class PlayerTest : public RenderFixture {
protected:
    static PlayerOptions Headless(int w = kWidth, int h = kHeight) {
        PlayerOptions o;
        o.headless = true;
        o.backend.width = w;
        o.backend.height = h;
        return o;
    }
    // The standard camera, tagged main, with a red sprite at (1, 0): pixels x 32..39, y 20..27.
    static void Scene() {
        // The tag makes this camera the one that Camera::main and the screen rects use. Its blue
        // background tells a drawn pixel from one that was only cleared.
        Camera* cam = AddCamera("MainCamera");
        cam->gameObject()->SetTag(Camera::kMainCameraTag);
        cam->SetBackgroundColor(Color(0, 0, 1, 1));
        AddSprite("Red", {1, 0}, SpriteOf(Solid(kRed)));
    }
};

TEST_F(PlayerTest, AFrameDrawsTheCamerasIntoTheScreen) {
    Player player(Headless());
    Scene();
    player.Step();
    auto shot = player.backend().CaptureScreen();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width(), kWidth);
    EXPECT_EQ(shot->GetPixel32(0, 0), kBlue);
    // This pixel and the next are opposite corners of the sprite, and x = 40 is the first column
    // beyond it. A shift by one pixel would fail one of the three checks.
    EXPECT_EQ(shot->GetPixel32(32, 20), kRed);
    EXPECT_EQ(shot->GetPixel32(39, 27), kRed);
    EXPECT_EQ(shot->GetPixel32(40, 27), kBlue);
}

TEST_F(PlayerTest, RenderPassesRunByOrderAfterTheClearWithTheCamerasAtTheirPlace) {
    Player player(Headless());
    Scene();
    std::vector<std::string> ran;
    // What each pass finds at a pixel the camera paints blue: black before the cameras drew.
    auto pass = [&](std::string name) {
        // The name is captured by value because the parameter is gone when the pass runs; the list
        // and the player outlive the frame.
        return [&ran, &player, name](SDL_Renderer*) {
            const Color32 c = player.backend().CaptureScreen()->GetPixel32(0, 0);
            ran.push_back(name + (c == kBlue ? ":blue" : c == kBlack ? ":black" : ":other"));
        };
    };
    // Registered out of order on purpose. The two passes without a number share the default order
    // and must keep their registration order, after the cameras and before 200.
    player.AddRenderPass(pass("ui"));
    player.AddRenderPass(pass("late"), 200);
    player.AddRenderPass(pass("early"), -5);
    player.AddRenderPass(pass("ui2"));
    player.AddRenderPass(pass("afterCameras"), Player::kCameraPassOrder + 1);
    player.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"early:black", "afterCameras:blue", "ui:blue", "ui2:blue", "late:blue"}));
}

TEST_F(PlayerTest, APassThatThrowsIsLoggedAndTheOthersStillRun) {
    Player player(Headless());
    bool later = false;
    // Registered first at the same order as the next pass, so it throws before the other has run.
    player.AddRenderPass([](SDL_Renderer*) { throw std::runtime_error("broken pass"); });
    player.AddRenderPass([&](SDL_Renderer*) { later = true; });
    LogCapture log;
    player.Step();
    EXPECT_TRUE(later);
    EXPECT_TRUE(log.Contains("broken pass"));
}

TEST_F(PlayerTest, ScreenshotsAreThePngOfTheFrame) {
    Player player(Headless());
    Scene();
    player.Step();
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("mireholt-player-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(player.SaveScreenshot(path, &error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(AtomicFile::ReadAll(path, bytes, 1 << 20, &error)) << error;
    // The size of 1 x 1 does not matter: LoadImage has to give the texture the picture's size, or
    // the comparison of all pixels would fail.
    auto tex = Texture2D::Create(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(*tex, bytes));
    EXPECT_EQ(tex->GetPixels32(), player.backend().CaptureScreen()->GetPixels32());
    std::filesystem::remove_all(dir);
}

TEST_F(PlayerTest, CameraRenderAndReadPixelsReachTheScreenThroughThePlayer) {
    Player player(Headless());
    Scene();
    // No Step here: the camera draws straight to the screen, and ReadPixels copies it back from
    // there.
    Camera::main()->Render();
    auto tex = Texture2D::Create(kWidth, kHeight);
    tex->ReadPixels(Rect(0, 0, kWidth, kHeight), 0, 0);
    EXPECT_EQ(tex->GetPixel32(33, 21), kRed);
    EXPECT_EQ(tex->GetPixel32(1, 1), kBlue);
}

TEST_F(PlayerTest, ObjectsWithRenderersHaveAScreenRectThroughTheMainCamera) {
    Player player(Headless());
    Scene();
    auto* red = GameObject::Find("Red");
    ASSERT_NE(red, nullptr);
    auto r = ScreenRects::Of(*red);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, Rect(32, 20, 8, 8));
    EXPECT_FALSE(ScreenRects::Of(*GameObject::Find("MainCamera")).has_value()) << "no renderer";
    // Done last, because without the tag there is no main camera left to measure through.
    Camera::main()->gameObject()->SetTag("Untagged");
    EXPECT_FALSE(ScreenRects::Of(*red).has_value()) << "no main camera";
}

} // namespace
} // namespace engine
