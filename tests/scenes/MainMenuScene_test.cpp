// The main menu as the program draws it. After a deliberate change to its look, regenerate the
// picture with
//     MIREHOLT_UPDATE_GOLDENS=1 build/dev/tests/scenes_tests --gtest_filter='MainMenuScene*'
// and look at tests/scenes/golden/main_menu_home.png before committing it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"

namespace mireholt {
namespace {

// Channels may differ this much (font rasterisers round a little differently between builds).
constexpr int kTolerance = 8;

class MainMenuScene : public testing::Test {
protected:
    void SetUp() override {
        // The program finds the built content as the test runner does, also when run by hand.
        ::setenv("MIREHOLT_CONTENT_DIR", (std::string(MIREHOLT_BINARY_DIR) + "/content").c_str(), 0);
        dir_ = std::filesystem::temp_directory_path() / ("mireholt-menu-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The program's last frame after `frames` frames at w × h.
    std::shared_ptr<engine::Texture2D> Run(const std::string& size, int frames) {
        const std::string shot = (dir_ / "out.png").string();
        std::string error;
        auto cmd = CommandLine::Parse({"--headless", "--size", size, "--frames", std::to_string(frames), "--data-dir",
                                       dir_.string(), "--screenshot", shot},
                                      error);
        EXPECT_TRUE(cmd) << error;
        if (!cmd) return nullptr;
        EXPECT_EQ(RunProgram(*cmd), 0);
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(engine::AtomicFile::ReadAll(shot, bytes, 1 << 24, &error)) << error;
        auto tex = engine::Texture2D::Create(1, 1);
        EXPECT_TRUE(engine::ImageConversion::LoadImage(*tex, bytes));
        return tex;
    }

    std::filesystem::path dir_;
};

TEST_F(MainMenuScene, TheHomeTabLooksAsItsPicture) {
    auto shot = Run("960x576", 40);
    ASSERT_TRUE(shot);
    const std::string golden = std::string(MIREHOLT_TEST_DATA) + "/scenes/golden/main_menu_home.png";
    std::vector<uint8_t> png = engine::ImageConversion::EncodeToPNG(*shot);
    const char* update = std::getenv("MIREHOLT_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        std::string error;
        ASSERT_TRUE(engine::AtomicFile::Write(golden, png, &error)) << error;
        return;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(golden, bytes, 1 << 24, &error))
        << "no golden picture " << golden << "; make it with MIREHOLT_UPDATE_GOLDENS=1";
    auto expected = engine::Texture2D::Create(1, 1);
    ASSERT_TRUE(engine::ImageConversion::LoadImage(*expected, bytes));
    ASSERT_EQ(expected->width(), shot->width());
    ASSERT_EQ(expected->height(), shot->height());
    auto a = shot->GetPixels32(), b = expected->GetPixels32();
    int bad = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        if (d > kTolerance) ++bad;
    }
    if (bad) {
        const std::string actual = std::string(MIREHOLT_BINARY_DIR) + "/main_menu_home.actual.png";
        engine::AtomicFile::Write(actual, png, &error);
        ADD_FAILURE() << bad << " pixels differ from " << golden << "; this frame is in " << actual;
    }
}

TEST_F(MainMenuScene, TheCanvasKeepsItsHeightInReferenceUnitsOnAWideWindow) {
    // On a 21:9 window the tab bar still fills the top 44 of 480 units: 66 of 720 pixels.
    auto shot = Run("1680x720", 10);
    ASSERT_TRUE(shot);
    const engine::Color32 bar = shot->GetPixel32(1000, 720 - 5);
    const engine::Color32 below = shot->GetPixel32(1000, 720 - 80);
    EXPECT_LT(bar.r + bar.g + bar.b, below.r + below.g + below.b) << "the tab bar is darker than the page";
}

} // namespace
} // namespace mireholt
