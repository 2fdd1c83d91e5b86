#include "engine/backend/Player.h"

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
Player* g_player = nullptr;
}

Player::Player(PlayerOptions options) : options_(std::move(options)) {
    RuntimeOptions ro;
    ro.fixedClock = options_.headless;
    runtime_ = std::make_unique<Runtime>(ro);
    backend_ = std::make_unique<HeadlessBackend>(options_.backend);
    g_player = this;
    runtime_->AddHook(FramePhase::Input, [this] {
        backend_->PumpEvents();
        InputSystem::Update();
    });
    runtime_->AddHook(FramePhase::Render, [this] {
        backend_->BeginDraw();
        for (auto& pass : renderPasses_) pass(backend_->renderer());
    });
    runtime_->AddHook(FramePhase::FrameEnd, [this] {
        backend_->Present();
        if (!backend_->headless()) backend_->PaceFrame();
    });
}

Player::~Player() {
    if (g_player == this) g_player = nullptr;
}

Player* Player::current() { return g_player; }

void Player::AddRenderPass(std::function<void(SDL_Renderer*)> pass) { renderPasses_.push_back(std::move(pass)); }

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
