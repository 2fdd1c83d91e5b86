// The placeholder menu as the program draws it: `mireholt --headless --screenshot out.png`.
#include <gtest/gtest.h>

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

TEST(MainMenuSceneTest, TheHeadlessScreenshotShowsTheTilesOverTheBackground) {
    const auto dir = std::filesystem::temp_directory_path() / ("mireholt-menu-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "out.png").string();
    std::string error;
    auto cmd = CommandLine::Parse({"--headless", "--size", "320x200", "--data-dir", dir.string(), "--screenshot", shot}, error);
    ASSERT_TRUE(cmd) << error;
    ASSERT_EQ(RunProgram(*cmd), 0);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(shot, bytes, 1 << 22, &error)) << error;
    auto tex = engine::Texture2D::Create(1, 1);
    ASSERT_TRUE(engine::ImageConversion::LoadImage(*tex, bytes));
    ASSERT_EQ(tex->width(), 320);
    ASSERT_EQ(tex->height(), 200);
    const engine::Color32 background = tex->GetPixel32(2, 2);
    EXPECT_EQ(tex->GetPixel32(317, 197), background) << "the camera clears the whole screen";
    // The middle tile sits on the centre: its face is green.
    const engine::Color32 middle = tex->GetPixel32(160, 100);
    EXPECT_NE(middle, background);
    EXPECT_GT(middle.g, middle.r);
    EXPECT_GT(middle.g, middle.b);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace mireholt
