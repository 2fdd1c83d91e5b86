// The preview's screenshot over a small world: the figure alone on a transparent ground, the
// scene put back however the capture ends, the formats, and the notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectQueries.h"
#include "engine/io/FileWriterThreads.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"
#include "preview/ScreenshotCapture.h"
#include "PreviewFixture.h"
#include "shell/UserFolders.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// Drives a ScreenshotCapture component in a small built scene and checks what it leaves behind:
// the picture, the file on disk, the notice and the state of the scene. SetUp places a figure, a
// backdrop, a UI root and a running animator around a camera whose settings the tests later
// compare. Capture then takes one request through to its report, after which Files, Slurp and
// Notice read the outcome. The pictures folder is shared by the captures of a test, so a test that
// counts files after several of them has to empty it in between.
class ScreenshotCaptureTest : public PreviewFixture {
protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        GameObject* lens = GameObject::New("CaptureCamera");
        lens->transform()->SetPosition({0, 0, -10});
        camera_ = lens->AddComponent<engine::Camera>();
        camera_->SetOrthographicSize(2);
        camera_->SetBackgroundColor({0.2f, 0.3f, 0.4f, 1});
        camera_->SetClearFlags(engine::CameraClearFlags::Depth);
        camera_->SetEnabled(false);
        c_ = lens->AddComponent<ScreenshotCapture>();
        c_->camera = camera_;
        c_->width = 64;
        c_->height = 48;
        // The figure: a white block in the middle; the backdrop would cover a corner.
        auto* figure = GameObject::New("FigureBlock")->AddComponent<engine::SpriteRenderer>();
        figure->SetSprite(engine::Resources::Load<engine::Sprite>("Preview/Art/BodyDisc_EEEEEE"));
        backdrop_ = GameObject::New("Backdrop");
        // Down and to the left, so that if it were drawn it would cover pixel (0, 0), which the
        // first test expects to be empty.
        backdrop_->transform()->SetPosition({-2.4f, -1.8f, 0});
        backdrop_->transform()->SetLocalScale({2, 2, 1});
        backdrop_->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::Resources::Load<engine::Sprite>("Preview/Art/Flat_18202B"));
        c_->hiddenDuringRender = backdrop_;
        c_->uiRoot = GameObject::New("Ui");
        GameObject* animated = GameObject::New("Animated");
        // None of the fields set on the capture component names this animator; its only link is
        // being a child of the object that carries the component.
        animated->transform()->SetParent(lens->transform());
        animator_ = animated->AddComponent<engine::Animator>();
        animator_->AddState("Idle", 1.0f);
        // A speed other than 1, so that putting back a fixed normal speed instead of the former
        // one would fail the tests.
        animator_->SetSpeed(1.5f);
        c_->toastPrefab = Toast();
        // Lets the Idle state play well past its start; otherwise the later check that it was
        // played again would hold without any restart.
        Step(20);
    }
    static GameObject* Toast() {
        GameObject* toast = GameObject::NewTemplate("Toast");
        toast->AddComponent<engine::RectTransform>();
        // Notice finds the message by this object name, so the two must stay the same.
        GameObject* text = GameObject::NewTemplate("ToastText");
        text->AddComponent<engine::RectTransform>()->SetParent(toast->transform(), false);
        text->AddComponent<engine::TMP_Text>();
        return toast;
    }
    // Runs the capture, waits for the file and the frame that reports it.
    void Capture() {
        c_->RequestCapture();
        Step(1);
        // The order matters: the frame before gives the request a chance to run and queue its
        // write, and the frames after let the finished write be reported.
        engine::FileWriterThreads::Shared().WaitAll();
        Step(2);
    }
    static std::vector<fs::path> Files() {
        std::vector<fs::path> out;
        std::error_code ec;
        // With the error code, a folder that does not exist yields an empty list instead of an
        // exception. The order of entries is unspecified, so callers check for exactly one before
        // using the first.
        for (const auto& e : fs::directory_iterator(UserFolders::ProgramPictures(), ec)) out.push_back(e.path());
        return out;
    }
    static std::vector<uint8_t> Slurp(const fs::path& p) {
        // Binary mode keeps the bytes as stored, which the exact size checks need.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string Notice() const {
        for (auto* t : engine::FindObjectsByType<engine::TMP_Text>())
            if (t->gameObject()->name() == "ToastText") return t->text();
        return "";
    }

    engine::Camera* camera_ = nullptr;
    ScreenshotCapture* c_ = nullptr;
    GameObject* backdrop_ = nullptr;
    engine::Animator* animator_ = nullptr;
};

TEST_F(ScreenshotCaptureTest, TheFigureIsCapturedAloneOnATransparentGroundAndTheSceneIsPutBack) {
    ASSERT_GT(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f);
    Capture();
    ASSERT_TRUE(c_->readbackTexture);
    EXPECT_EQ(c_->readbackTexture->GetPixel32(0, 0).a, 0) << "the backdrop's corner is left out";
    // Nothing stands in the opposite corner, so this shows the ground itself is clear although the
    // camera's own background has alpha 1.
    EXPECT_EQ(c_->readbackTexture->GetPixel32(63, 47).a, 0);
    EXPECT_EQ(c_->readbackTexture->GetPixel32(32, 24).a, 255);
    EXPECT_EQ(camera_->clearFlags(), engine::CameraClearFlags::Depth);
    EXPECT_EQ(camera_->backgroundColor(), engine::Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_FALSE(camera_->targetTexture());
    EXPECT_TRUE(backdrop_->activeSelf());
    EXPECT_TRUE(c_->uiRoot->activeSelf());
    EXPECT_FLOAT_EQ(animator_->speed(), 1.5f);
    EXPECT_LT(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f) << "played again from its start";
    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    // The rest of the name depends on the time of the capture, so only the part fixed by the size
    // is compared.
    EXPECT_EQ(files[0].filename().string().rfind("Preview_64x48_", 0), 0u);
    EXPECT_EQ(files[0].extension(), ".png");
    // rfind from position 0 gives 0 only when the text starts with the prefix.
    EXPECT_EQ(Notice().rfind(ScreenshotCapture::SavedNoticePrefix, 0), 0u);
    EXPECT_TRUE(c_->renderTexture) << "kept for the next capture";
}

TEST_F(ScreenshotCaptureTest, RawFormatsCarryTheirBytesAndTheHeaderStatesFourChannels) {
    struct Case {
        ScreenshotFormat format;
        const char* extension;
        size_t headerSize;
    };
    const std::string header = "P7\nWIDTH 64\nHEIGHT 48\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    const Case cases[] = {{ScreenshotFormat::Raw, ".raw", 0}, {ScreenshotFormat::Pam, ".pam", header.size()},
                          {ScreenshotFormat::Pnm, ".pnm", header.size()}, {ScreenshotFormat::Jpg, ".jpg", 0}};
    for (const Case& k : cases) {
        // Emptied for each format, so the single file found below is the one this pass wrote.
        std::filesystem::remove_all(UserFolders::ProgramPictures());
        c_->format = k.format;
        Capture();
        const auto files = Files();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].extension(), k.extension);
        const auto bytes = Slurp(files[0]);
        if (k.format == ScreenshotFormat::Jpg) {
            // FF D8 is the marker every JPEG starts with. The length depends on compression, so
            // the size check below is skipped.
            EXPECT_EQ(bytes[0], 0xFF);
            EXPECT_EQ(bytes[1], 0xD8);
            continue;
        }
        // Four bytes a pixel: 64 × 48 × 4 = 12288 after the header, if there is one.
        ASSERT_EQ(bytes.size(), k.headerSize + 64u * 48u * 4u) << k.extension;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(k.headerSize)), k.headerSize ? header : "");
        // Raw keeps the bottom row first, the header formats put the top row first.
        const size_t row = 64 * 4, centre = 24 * row + 32 * 4 + 3;
        // The alpha byte of pixel (32, 24): 24 × 256 + 128 + 3 = 6275. Flipped, row 24 is row 23
        // from the other end, still inside the block, so one offset serves both row orders.
        EXPECT_EQ(bytes[k.headerSize + centre], 255);
        EXPECT_EQ(bytes[k.headerSize + 3], 0);
        (void)row;
    }
}

TEST_F(ScreenshotCaptureTest, AFailingEncoderRestoresTheSceneAndShowsAFailureNotice) {
    c_->EncoderOverride = [](const engine::Texture2D&, ScreenshotFormat) -> std::vector<uint8_t> {
        throw std::runtime_error("no room");
    };
    // With this off both textures must be gone after the capture, even a failed one; the first
    // test leaves it alone and finds them kept.
    c_->keepRenderTargets = false;
    Capture();
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(Notice().rfind(ScreenshotCapture::FailedNoticePrefix, 0), 0u);
    EXPECT_TRUE(c_->uiRoot->activeSelf());
    EXPECT_TRUE(backdrop_->activeSelf());
    EXPECT_EQ(camera_->clearFlags(), engine::CameraClearFlags::Depth);
    EXPECT_FLOAT_EQ(animator_->speed(), 1.5f);
    EXPECT_FALSE(c_->renderTexture);
    EXPECT_FALSE(c_->readbackTexture);
    c_->camera = nullptr;  // no camera at all: the same
    Capture();
    EXPECT_TRUE(c_->uiRoot->activeSelf());
    EXPECT_FLOAT_EQ(animator_->speed(), 1.5f);
}

TEST_F(ScreenshotCaptureTest, AWriteThatFailsReachesTheUserAsAFailureNotice) {
    // A file where the pictures folder should be: the folder cannot be made.
    fs::create_directories(fs::path(UserFolders::ProgramPictures()).parent_path());
    // The parent folder is made first because a stream creates no folders. The temporary stream
    // closes at the end of this statement, so the file is in place before the capture starts.
    std::ofstream(UserFolders::ProgramPictures()) << "in the way";
    Capture();
    EXPECT_EQ(Notice().rfind(ScreenshotCapture::FailedNoticePrefix, 0), 0u);
    EXPECT_TRUE(c_->uiRoot->activeSelf());
}

TEST(ScreenshotFileNameTest, TheSameTimeSizeAndFormatGiveTheSameName) {
    // The time is passed in as text, so the name can be checked whole, without a scene or a clock.
    EXPECT_EQ(ScreenshotCapture::FileName(2880, 2160, "20260101-120000", ScreenshotFormat::Png),
              "Preview_2880x2160_20260101-120000.png");
    EXPECT_EQ(ScreenshotCapture::FileName(2880, 2160, "20260101-120000", ScreenshotFormat::Png),
              ScreenshotCapture::FileName(2880, 2160, "20260101-120000", ScreenshotFormat::Png));
}

} // namespace
} // namespace mireholt
