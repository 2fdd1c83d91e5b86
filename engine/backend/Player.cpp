/*
 * Wires a backend to the phases of the runtime's frame loop. Input pumps window events and then
 * updates the input system, Render clears the screen and runs the passes in ascending order, and
 * FrameEnd shows the result. The two drawing phases share drawn_, so a skipped frame is not
 * presented. The hooks hold this, so the runtime must not step once the player is gone.
 */
#include "engine/backend/Player.h"

#include <algorithm>

#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlWindowBackend.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/SdlTextureCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIRuntime.h"

namespace engine {
namespace {
Player* g_player = nullptr;
}

Player::Player(PlayerOptions options) : options_(std::move(options)) {
    RuntimeOptions ro;
    ro.fixedClock = options_.headless;
    runtime_ = std::make_unique<Runtime>(ro);
    if (options_.headless) backend_ = std::make_unique<HeadlessBackend>(options_.backend);
    else backend_ = std::make_unique<SdlWindowBackend>(options_.backend);
    g_player = this;
    // Both callbacks ask the backend at each call, so a resized screen is picked up without
    // registering again.
    Graphics::SetScreen([this] { return backend_->screenTarget(); }, [this] { return backend_->CaptureScreen(); });

    runtime_->AddHook(FramePhase::Input, [this] {
        // Pumped first, so that events which arrived since the last frame are queued when Update
        // runs.
        backend_->PumpEvents();
        InputSystem::Update();
    });
    runtime_->AddHook(FramePhase::Render, [this] {
        // Asked once a frame and kept, so FrameEnd acts on the same answer as Render.
        drawn_ = backend_->visible();
        if (!drawn_) return;
        backend_->BeginDraw();
        // A copy: a pass may add passes; they run from the next frame on.
        const std::vector<Pass> passes = renderPasses_;
        for (const Pass& pass : passes) {
            try {
                pass.draw(backend_->renderer());
            } catch (const std::exception& e) {
                // A pass that throws a std::exception loses only its own drawing; the later passes
                // still run.
                Debug::LogException(e);
            }
        }
    });
    runtime_->AddHook(FramePhase::FrameEnd, [this] {
        if (drawn_) backend_->Present();
        // Headless frames are not paced and follow each other as fast as they are stepped.
        if (!backend_->headless()) backend_->PaceFrame();
    });
    AddRenderPass(
        [this](SDL_Renderer* r) {
            Camera::RenderAll(backend_->screenTarget());
            // Textures dropped since the last frame free their uploads.
            if (r) SdlTextureCache::For(r).Sweep();
        },
        kCameraPassOrder);
    UIRuntime::Install(*runtime_, *this);
}

Player::~Player() {
    // These callbacks hold this and use backend_, so they go before the members are destroyed.
    Graphics::SetScreen(nullptr, nullptr);
    // A player made later may have taken g_player; its entry is left alone.
    if (g_player == this) g_player = nullptr;
}

Player* Player::current() { return g_player; }

// Keeps renderPasses_ sorted by order. upper_bound finds the place after equal orders, so ties run
// in the order they were added: adding 10 to 0, 10, 20 puts the new pass between the old 10 and
// 20.
void Player::AddRenderPass(std::function<void(SDL_Renderer*)> pass, int order) {
    auto at = std::upper_bound(renderPasses_.begin(), renderPasses_.end(), order,
                               [](int o, const Pass& p) { return o < p.order; });
    renderPasses_.insert(at, Pass{order, std::move(pass)});
}

bool Player::SaveScreenshot(const std::string& path, std::string* error) {
    auto tex = backend_->CaptureScreen();
    if (!tex) {
        if (error) *error = "no frame has been drawn";
        return false;
    }
    auto png = ImageConversion::EncodeToPNG(*tex);
    if (png.empty()) {
        if (error) *error = "the frame could not be encoded";
        return false;
    }
    return AtomicFile::Write(path, png, error);
}

} // namespace engine
