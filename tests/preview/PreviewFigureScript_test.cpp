// The whole program on the preview figure: tests/e2e/preview_figure.script dresses the figure,
// copies the summary and takes a screenshot; this reads the picture it left in the pictures folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "editor/ScriptRunDir.h"
#include "engine/render/ImageConversion.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;

TEST(PreviewFigureScriptTest, TheScreenshotIsAnRgbaPngOfTheFigureOnATransparentGround) {
    testsupport::ScriptRunDir run;
    run.Run("figure", "preview_figure.script");
    ASSERT_EQ(run.exitCode, 0);
    std::vector<fs::path> pictures;
    for (const auto& e : fs::directory_iterator(run.dir / "data" / "Pictures"))
        if (e.path().extension() == ".png") pictures.push_back(e.path());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0].filename().string().starts_with("Preview_2880x2160_"));
    std::ifstream in(pictures[0], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[25], 6) << "colour type RGBA";
    engine::DecodedImage image;
    std::string error;
    ASSERT_TRUE(engine::ImageConversion::DecodeImage(bytes, {}, image, error)) << error;
    ASSERT_EQ(image.width, 2880);
    ASSERT_EQ(image.height, 2160);
    EXPECT_EQ(image.pixels.front().a, 0) << "a corner shows the transparent ground";
    EXPECT_EQ(image.pixels.back().a, 0);
    // The figure stands in the middle.
    EXPECT_EQ(image.pixels[static_cast<size_t>(1080) * 2880 + 1440].a, 255);
    run.Remove();
}

} // namespace
} // namespace mireholt
