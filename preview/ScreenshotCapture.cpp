/*
 * Turns a pending capture request into an image file, with rendering, read-back and encoding done
 * on the calling thread and only the disk write passed on. Exceptions raised before the hand-over
 * end in the single catch of Capture, while a failed write comes back through the callback of
 * WriteFileAsync; both paths finish in ShowNotice. The two textures and captureRect outlive a
 * capture, so the next one reuses them while keepRenderTargets is set. Extension, Encode and the
 * header test in Capture must agree on how each format is laid out.
 */
#include "preview/ScreenshotCapture.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/io/FileWriterThreads.h"
#include "engine/render/Animator.h"
#include "engine/render/ImageConversion.h"
#include "saves/MapImageExporter.h"
#include "shell/AppSettings.h"
#include "shell/UserFolders.h"

namespace mireholt {
namespace {

// Runs `restore` when the scope ends, however it ends.
template <class F>
struct Finally {
    F restore;
    // Also runs while an exception unwinds, and a destructor is noexcept by default, so a restore
    // that throws would end the program.
    ~Finally() { restore(); }
};
template <class F>
Finally(F) -> Finally<F>;

// An empty reference is skipped, so optional objects need no check at the call, and an object
// already in the wanted state is not switched again.
void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

} // namespace

// Pam leaves the switch for the final return, so a value outside the enum is named pam too,
// matching Encode and the header test, which treat it the same way.
std::string_view ScreenshotCapture::Extension(ScreenshotFormat format) {
    switch (format) {
    case ScreenshotFormat::Raw: return "raw";
    case ScreenshotFormat::Jpg: return "jpg";
    case ScreenshotFormat::Png: return "png";
    case ScreenshotFormat::Pnm: return "pnm";
    case ScreenshotFormat::Pam: break;
    }
    return "pam";
}

// Hide the UI, make the targets, hold the animators on their first frame, clear to transparent,
// hide the backdrop, draw and read back; then put camera, backdrop, animators and UI back (on
// every way out), name, encode and hand the bytes over.
void ScreenshotCapture::Capture() {
    if (!captureRequested && !captureAlways) return;
    // Cleared before the work starts, so a capture that fails is not tried again each frame.
    captureRequested = false;
    struct Held {
        engine::Ref<engine::Animator> animator;
        float speed;
    };
    std::vector<Held> animators;
    // Stays false until the camera's own settings are saved; otherwise an early exception would
    // make the restore write the defaults below into the camera.
    bool cameraChanged = false;
    engine::Color background;
    engine::CameraClearFlags clearFlags = engine::CameraClearFlags::SolidColor;
    // Both states are read before anything is hidden, so an object that was already off stays off
    // afterwards.
    const bool uiWasActive = uiRoot && uiRoot->activeSelf();
    const bool hiddenWasActive = hiddenDuringRender && hiddenDuringRender->activeSelf();
    try {
        std::string path;
        std::vector<uint8_t> bytes, header;
        {
            // Set up before the first change and closed before the hand-over. On an exception it
            // runs ahead of the catch block, so the UI is back before the failure notice is shown.
            // What it captures by reference is declared outside this scope and is still alive
            // then.
            Finally restore{[&] {
                if (camera) {
                    camera->SetTargetTexture(nullptr);
                    if (cameraChanged) {
                        camera->SetClearFlags(clearFlags);
                        camera->SetBackgroundColor(background);
                    }
                }
                engine::RenderTexture::SetActive(nullptr);
                if (hiddenDuringRender) SetActive(hiddenDuringRender, hiddenWasActive);
                for (const Held& h : animators)
                    if (h.animator) h.animator->SetSpeed(h.speed);
                if (uiRoot) SetActive(uiRoot, uiWasActive);
            }};
            SetActive(uiRoot, false);
            // Width and height are read only here: with kept targets, a changed size takes effect
            // once they have been dropped.
            if (!renderTexture || !readbackTexture) {
                captureRect = engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
                renderTexture = engine::RenderTexture::Create(width, height, 24, engine::RenderTextureFormat::ARGB32);
                readbackTexture = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32);
            }
            for (engine::Animator* a : gameObject()->GetComponentsInChildren<engine::Animator>(true)) {
                // The speed is recorded before the animator is touched. Update with zero time
                // applies the pose at the start of the layer 0 state without advancing it. Only
                // the speed is put back later, not the earlier playing position.
                animators.push_back({a, a->speed()});
                a->Play(a->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, 0.0f);
                a->Update(0.0f);
                a->SetSpeed(0.0f);
            }
            if (!camera) throw std::runtime_error("the screenshot has no camera");
            background = camera->backgroundColor();
            clearFlags = camera->clearFlags();
            cameraChanged = true;
            camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
            camera->SetBackgroundColor({0, 0, 0, 0});
            SetActive(hiddenDuringRender, false);
            camera->SetTargetTexture(renderTexture);
            camera->Render();
            // ReadPixels copies from the active render texture, so this must come before it and
            // after Render.
            engine::RenderTexture::SetActive(renderTexture);
            readbackTexture->ReadPixels(captureRect, 0, 0);
            camera->SetTargetTexture(nullptr);
            engine::RenderTexture::SetActive(nullptr);
            SetActive(hiddenDuringRender, hiddenWasActive);

            // Taken from the rectangle actually read, not from width and height, so file name and
            // header agree with the pixels even if those fields have changed since.
            const int w = static_cast<int>(captureRect.width), h = static_cast<int>(captureRect.height);
            path = BuildFilePath(w, h);
            bytes = EncoderOverride ? EncoderOverride(*readbackTexture, format) : Encode(*readbackTexture, format);
            // An encoder that yields nothing counts as a failure, so no empty file is written.
            if (bytes.empty()) throw std::runtime_error("the picture could not be encoded");
            if (format != ScreenshotFormat::Raw && format != ScreenshotFormat::Jpg && format != ScreenshotFormat::Png)
                header = RawHeader(w, h);
        }
        WriteFileAsync(path, std::move(header), std::move(bytes));
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("ScreenshotCapture: the screenshot failed: ") + e.what(), this);
        ShowNotice(std::string(FailedNoticePrefix) + AppSettings::FormatErrorForDisplay(&e, FailedNoticeGeneric), true);
    }
    // Reached after success and failure alike; the encoded bytes are a separate copy, so a pending
    // write does not need the textures.
    if (!keepRenderTargets) {
        if (renderTexture) renderTexture->Release();
        renderTexture.reset();
        readbackTexture.reset();
    }
}

std::string ScreenshotCapture::BuildFilePath(int w, int h) {
    // Emptied first, so a failure while making the folder does not leave the previous capture's
    // folder here.
    outputFolder.clear();
    const std::filesystem::path folder = std::filesystem::absolute(UserFolders::ProgramPictures());
    std::filesystem::create_directories(folder);
    outputFolder = folder.string();
    return (folder / FileName(w, h, MapImageExporter::LocalTimeStamp(), format)).string();
}

// For 2880, 2160, stamp T and Png the result is Preview_2880x2160_T.png.
std::string ScreenshotCapture::FileName(int w, int h, std::string_view timeStamp, ScreenshotFormat format) {
    return std::string(FileNamePrefix) + std::to_string(w) + "x" + std::to_string(h) + "_" + std::string(timeStamp) + "." +
           std::string(Extension(format));
}

// The pixels follow straight after the last newline; at 2880 × 2160 a reader expects 2880 * 2160 *
// 4 = 24883200 bytes.
std::vector<uint8_t> ScreenshotCapture::RawHeader(int w, int h) {
    const std::string text = "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) +
                             "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    return {text.begin(), text.end()};
}

std::vector<uint8_t> ScreenshotCapture::Encode(const engine::Texture2D& readback, ScreenshotFormat format) {
    switch (format) {
    case ScreenshotFormat::Jpg: return engine::ImageConversion::EncodeToJPG(readback, 75);
    case ScreenshotFormat::Png: return engine::ImageConversion::EncodeToPNG(readback);
    case ScreenshotFormat::Raw: return readback.GetRawTextureData();
    case ScreenshotFormat::Pam:
    case ScreenshotFormat::Pnm: break;
    }
    // The second argument is the row length in bytes, 2880 * 4 = 11520 for a width of 2880, by
    // which the rows are reordered.
    return MapImageExporter::RowsTopFirst(readback.GetRawTextureData(), static_cast<size_t>(readback.width()) * 4);
}

void ScreenshotCapture::WriteFileAsync(const std::string& path, std::vector<uint8_t> header, std::vector<uint8_t> data) {
    engine::Ref<ScreenshotCapture> self(this);
    engine::FileWriterThreads::Shared().Write(path, std::move(data), std::move(header), [self, path](bool ok, const std::string& error) {
        // The outcome may arrive after the component is gone, so self is tested before any use.
        if (!self) return;
        if (ok) {
            self->ShowNotice(std::string(SavedNoticePrefix) + AppSettings::FormatPathForDisplay(path), false);
            return;
        }
        engine::Debug::LogWarning("ScreenshotCapture: " + error, self.get());
        const std::runtime_error e(error);
        self->ShowNotice(std::string(FailedNoticePrefix) + AppSettings::FormatErrorForDisplay(&e, FailedNoticeGeneric), true);
    });
}

void ScreenshotCapture::ShowNotice(const std::string& text, bool failure) {
    MapImageExporter::ShowNoticeOn(this, toastPrefab.get(), toastParent.get(), text, failure);
}

} // namespace mireholt
