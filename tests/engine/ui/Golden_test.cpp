// Widget gallery pictures. After a deliberate change to how the UI draws, regenerate them with
//     MIREHOLT_UPDATE_GOLDENS=1 build/dev/tests/engine_ui_tests --gtest_filter='Golden*'
// and look at the new PNGs under tests/engine/ui/golden/ before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "Gallery.h"
#include "UiFixture.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/ImageConversion.h"

namespace engine {
namespace {

// Channels may differ this much (font rasterisers round a little differently between builds).
constexpr int kTolerance = 8;

class GoldenTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        gallery_.Build();
    }

    void ExpectMatches(const std::string& name) {
        auto shot = player().backend().CaptureScreen();
        ASSERT_TRUE(shot);
        std::string golden = std::string(MIREHOLT_TEST_DATA) + "/engine/ui/golden/" + name + ".png";
        std::vector<uint8_t> png = ImageConversion::EncodeToPNG(*shot);
        const char* update = std::getenv("MIREHOLT_UPDATE_GOLDENS");
        if (update && std::string(update) == "1") {
            std::string error;
            ASSERT_TRUE(AtomicFile::Write(golden, png, &error)) << error;
            return;
        }
        std::ifstream in(golden, std::ios::binary);
        ASSERT_TRUE(in) << "no golden picture " << golden << "; make it with MIREHOLT_UPDATE_GOLDENS=1";
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto expected = Texture2D::Create(1, 1);
        ASSERT_TRUE(ImageConversion::LoadImage(*expected, bytes));
        ASSERT_EQ(expected->width(), shot->width());
        ASSERT_EQ(expected->height(), shot->height());
        auto a = shot->GetPixels32(), b = expected->GetPixels32();
        int bad = 0, firstX = -1, firstY = -1;
        for (size_t i = 0; i < a.size(); ++i) {
            int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                              std::abs(a[i].a - b[i].a)});
            if (d > kTolerance) {
                if (bad++ == 0) {
                    firstX = static_cast<int>(i) % shot->width();
                    firstY = shot->height() - 1 - static_cast<int>(i) / shot->width();
                }
            }
        }
        if (bad) {
            std::string actual = std::string(MIREHOLT_BINARY_DIR) + "/" + name + ".actual.png";
            std::string error;
            AtomicFile::Write(actual, png, &error);
            ADD_FAILURE() << bad << " pixels differ from " << golden << ", the first at (" << firstX << ", " << firstY
                          << ") from the top left; this frame is in " << actual;
        }
    }

    Gallery gallery_;
};

// Points are given from the top left, as in the pictures.
constexpr float kHeight = 480;

TEST_F(GoldenTest, GalleryAtRest) {
    Frame(10);
    ExpectMatches("gallery");
}

TEST_F(GoldenTest, GalleryAfterInput) {
    Frame(2);
    // Type a name and select its end, scroll the rows, and leave the pointer over the play button.
    Click(160, kHeight - 193);
    Type("Mireholt");
    Queue(InputEvent::KeyDown(KeyCode::LeftShift));
    for (int i = 0; i < 4; ++i) Key(KeyCode::LeftArrow);
    Queue(InputEvent::KeyUp(KeyCode::LeftShift));
    Queue(InputEvent::MouseMove({480, kHeight - 150}));
    Scroll(-6);
    MoveTo(90, kHeight - 72);
    Frame(30);
    ExpectMatches("gallery_input");
}

TEST_F(GoldenTest, GalleryWithTheDropdownOpen) {
    Frame(2);
    Click(120, kHeight - 241);
    MoveTo(80, kHeight - 326);
    Frame(30);
    ExpectMatches("gallery_dropdown");
}

} // namespace
} // namespace engine
