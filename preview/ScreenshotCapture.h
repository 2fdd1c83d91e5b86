#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace mireholt {

// How preview screenshots are encoded; the lower-case name is the file's extension.
//   Raw       the read-back's RGBA bytes, bottom row first, no header
//   Jpg       JPEG, quality 75 (no transparency)
//   Png       PNG with its alpha channel (the default)
//   Pam, Pnm  the RGBA bytes behind a Netpbm P7 header that states width, height and the four
//             channels, rows top first
enum class ScreenshotFormat { Raw = 0, Jpg = 1, Png = 2, Pam = 3, Pnm = 4 };

// Takes a picture of the preview figure alone: on request, in the late update of the same frame,
// the capture camera draws the figure off-screen over a transparent background with the UI and
// the backdrop hidden and the animations held on their first frame; the pixels are encoded and
// handed to a file-writer thread, and a notice names the file once it is written (or says why it
// could not be). Everything the capture changes is put back however it ends. Main thread only,
// except the write.
class ScreenshotCapture : public engine::MonoBehaviour {
public:
    static constexpr std::string_view FileNamePrefix = "Preview_";
    static constexpr std::string_view SavedNoticePrefix = "Screenshot saved. ";
    static constexpr std::string_view FailedNoticePrefix = "The screenshot could not be saved: ";
    static constexpr std::string_view FailedNoticeGeneric = "the file could not be written.";

    int width = 2880;
    int height = 2160;
    engine::Ref<engine::Camera> camera;
    // Off from the start of a capture until the file is handed over.
    engine::Ref<engine::GameObject> uiRoot;
    bool keepRenderTargets = true;
    ScreenshotFormat format = ScreenshotFormat::Png;
    // The folder of the last capture.
    std::string outputFolder;
    engine::Rect captureRect;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    std::shared_ptr<engine::Texture2D> readbackTexture;
    bool captureRequested = false;
    // While true a capture runs every frame.
    bool captureAlways = false;
    engine::Ref<engine::Transform> toastParent;
    // A template with a text under it.
    engine::Ref<engine::GameObject> toastPrefab;
    // Off for the render itself (the figure's backdrop).
    engine::Ref<engine::GameObject> hiddenDuringRender;

    void RequestCapture() { captureRequested = true; }
    void LateUpdate() override { Capture(); }
    // Does nothing unless a capture was requested or captureAlways is set.
    void Capture();
    // Folder and file name of a capture of that size, made now (the folder is created).
    std::string BuildFilePath(int w, int h);
    static std::string FileName(int w, int h, std::string_view timeStamp, ScreenshotFormat format);
    static std::string_view Extension(ScreenshotFormat format);
    // "P7" with WIDTH, HEIGHT, DEPTH 4, MAXVAL 255 and TUPLTYPE RGB_ALPHA.
    static std::vector<uint8_t> RawHeader(int w, int h);
    // The read-back (RGBA, bottom row first) encoded by format.
    static std::vector<uint8_t> Encode(const engine::Texture2D& readback, ScreenshotFormat format);
    // Hands header and bytes to a writer thread; the notice follows its outcome.
    void WriteFileAsync(const std::string& path, std::vector<uint8_t> header, std::vector<uint8_t> data);

    // Tests: replaces the encoder.
    std::function<std::vector<uint8_t>(const engine::Texture2D&, ScreenshotFormat)> EncoderOverride;

    std::string TypeName() const override { return "ScreenshotCapture"; }

private:
    void ShowNotice(const std::string& text, bool failure);
};

} // namespace mireholt
