// The desktop window, on the machine's display or on a virtual one (Xvfb) started for the
// tests; skipped with a message when neither exists.
#include "engine/backend/SdlWindowBackend.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "engine/backend/Player.h"
#include "engine/backend/Window.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/platform/WindowQueries.h"
#include "support/VirtualDisplay.h"
#include "tests/engine/render/RenderFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {
namespace {

// The window system's libraries (X, GL drivers, D-Bus) keep allocations for the life of the
// process and are unloaded by SDL_Quit, which leak checks cannot tell from our own leaks; the
// window tests ignore allocations made on their thread while they run. Our own code is checked
// by the headless tests.
#if defined(__SANITIZE_ADDRESS__)
// A process that opened a window also skips the check at exit: the window system's threads are
// still winding down then, and the checker's own tracer has crashed on them.
bool g_windowOpened = false;
#endif

class IgnoreSystemLeaks {
public:
#if defined(__SANITIZE_ADDRESS__)
    IgnoreSystemLeaks() {
        g_windowOpened = true;
        __lsan_disable();
    }
    ~IgnoreSystemLeaks() { __lsan_enable(); }
#endif
};

// Keeps an environment variable changed for a scope.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvScope() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class SdlWindowBackendTest : public RenderFixture {
protected:
    static void SetUpTestSuite() {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return;
        xvfb_ = new testsupport::VirtualDisplay();
        std::string why;
        if (!xvfb_->Start("1280x1024x24", why)) std::fprintf(stderr, "no virtual display: %s\n", why.c_str());
    }
    static void TearDownTestSuite() {
        delete xvfb_;
        xvfb_ = nullptr;
    }
    void SetUp() override {
        ignore_.emplace();
        RenderFixture::SetUp();
        InputSystem::Reset();
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d) GTEST_SKIP() << "no display and no Xvfb to start: the window tests need one";
    }
    void TearDown() override {
        InputSystem::Reset();
        Application::ResetQuit();
        RenderFixture::TearDown();
        ignore_.reset();
    }

    static PlayerOptions Windowed(bool software) {
        PlayerOptions o;
        o.headless = false;
        o.backend.width = 640;
        o.backend.height = 480;
        o.backend.software = software;
        return o;
    }

    // Pumps window events until the condition holds (the window system answers in its time).
    template <class F>
    static bool PumpUntil(SdlWindowBackend& w, F&& condition) {
        for (int i = 0; i < 1000 && !condition(); ++i) {
            w.PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }

    static inline testsupport::VirtualDisplay* xvfb_ = nullptr;
    std::optional<IgnoreSystemLeaks> ignore_;
};

TEST_F(SdlWindowBackendTest, AWindowDrawsAFrameThatReadsBack) {
    for (bool software : {false, true}) {
        SCOPED_TRACE(software ? "drawn in memory" : "drawn by the renderer");
        ResetEngine();
        Player player(Windowed(software));
        auto& w = static_cast<SdlWindowBackend&>(player.backend());
        EXPECT_FALSE(w.headless());
        if (software) {
            EXPECT_FALSE(w.accelerated());
        }
        EXPECT_EQ(Screen::width(), 640);
        EXPECT_EQ(Screen::height(), 480);
        EXPECT_STREQ(SDL_GetWindowTitle(w.window()), "Mireholt");
        EXPECT_TRUE(SDL_GetWindowFlags(w.window()) & SDL_WINDOW_RESIZABLE);
        EXPECT_TRUE(Window::exists());
        EXPECT_EQ(Window::width(), 640);

        // Size 60 over 480 pixels: 4 pixels to a unit, as in the standard scene.
        Camera* cam = AddCamera("MainCamera", {0, 0, -10}, 60);
        cam->SetBackgroundColor(Color(0, 0, 1, 1));
        AddSprite("Red", {10, 0}, SpriteOf(Solid(kRed)));
        player.Step();
        player.Step();
        auto shot = w.CaptureScreen();
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(shot->width(), 640);
        ASSERT_EQ(shot->height(), 480);
        EXPECT_EQ(shot->GetPixel32(5, 5), kBlue);
        // The sprite spans world x 9..11, y −1..1: pixels 356..363, 236..243 from the bottom left.
        EXPECT_EQ(shot->GetPixel32(357, 237), kRed);
        EXPECT_EQ(shot->GetPixel32(362, 242), kRed);
        EXPECT_EQ(shot->GetPixel32(354, 237), kBlue);
    }
    EXPECT_FALSE(Window::exists()) << "closed with its player";
}

TEST_F(SdlWindowBackendTest, EventsBecomeInputWithTheYFlippedOnce) {
    Player player(Windowed(false));
    auto& w = static_cast<SdlWindowBackend&>(player.backend());
    const Uint32 id = SDL_GetWindowID(w.window());
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = 10;
    e.motion.y = 20;
    w.HandleEvent(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 20;
    w.HandleEvent(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id;
    e.wheel.preciseY = 2.0f;
    e.wheel.y = 2;
    w.HandleEvent(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.windowID = id;
    e.key.keysym.sym = SDLK_a;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    w.HandleEvent(e);
    e.key.repeat = 1;
    w.HandleEvent(e);  // auto-repeat is not a new press
    e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id;
    std::strcpy(e.text.text, "h\xc3\xa9");
    w.HandleEvent(e);
    InputSystem::Update();

    const Mouse* mouse = Mouse::current();
    EXPECT_EQ(mouse->position(), Vector2(10, 480 - 1 - 20));
    EXPECT_TRUE(mouse->rightButton().wasPressedThisFrame());
    EXPECT_EQ(mouse->scroll(), Vector2(0, 2));
    const Keyboard* kb = Keyboard::current();
    EXPECT_TRUE(kb->WasPressedThisFrame(KeyCode::A));
    EXPECT_EQ(kb->textThisFrame(), "h\xc3\xa9");

    e = {};
    e.type = SDL_KEYUP;
    e.key.windowID = id;
    e.key.keysym.sym = SDLK_a;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    w.HandleEvent(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    w.HandleEvent(e);
    InputSystem::Update();
    EXPECT_TRUE(kb->WasReleasedThisFrame(KeyCode::A));
    EXPECT_FALSE(mouse->rightButton().isPressed()) << "focus lost lets everything go";

    EXPECT_FALSE(Application::isQuitRequested());
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    w.HandleEvent(e);
    EXPECT_TRUE(Application::isQuitRequested()) << "the close button quits";
}

// Nobody can see a minimised window: its frames run but draw nothing, so the last frame drawn
// stays. A window without focus runs about 10 frames a second.
TEST_F(SdlWindowBackendTest, AMinimisedWindowDrawsNothingAndAnUnfocusedOneRunsSlowly) {
    Player player(Windowed(false));
    auto& w = static_cast<SdlWindowBackend&>(player.backend());
    const Uint32 id = SDL_GetWindowID(w.window());
    auto windowEvent = [&](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = which;
        w.HandleEvent(e);
    };
    // The window system's own events of a new window (shown, focus) come first.
    for (int i = 0; i < 20; ++i) {
        w.PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Camera* cam = AddCamera("MainCamera", {0, 0, -10}, 60);
    cam->SetBackgroundColor(Color(0, 0, 1, 1));
    player.Step();
    ASSERT_TRUE(w.visible());

    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(w.visible());
    cam->SetBackgroundColor(Color(1, 0, 0, 1));
    const int frame = Time::frameCount();
    player.Step();
    EXPECT_EQ(Time::frameCount(), frame + 1) << "the frame still runs";
    auto shot = w.CaptureScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetPixel32(5, 5), kBlue) << "and draws nothing";

    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(w.visible());
    player.Step();
    shot = w.CaptureScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetPixel32(5, 5), kRed);

    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(w.focused());
    player.Step();
    const auto start = std::chrono::steady_clock::now();
    player.Step();
    player.Step();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(180));
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(w.focused());
}

TEST_F(SdlWindowBackendTest, ScreenFollowsTheWindowAndCarriesOutSetResolution) {
    Player player(Windowed(false));
    auto& w = static_cast<SdlWindowBackend&>(player.backend());
    SDL_SetWindowSize(w.window(), 800, 600);
    EXPECT_TRUE(PumpUntil(w, [] { return Screen::width() == 800 && Screen::height() == 600; }))
        << Screen::width() << " x " << Screen::height();

    Screen::SetResolution(700, 500, FullScreenMode::Windowed);
    EXPECT_TRUE(PumpUntil(w, [] { return Screen::width() == 700 && Screen::height() == 500; }))
        << Screen::width() << " x " << Screen::height();
    EXPECT_FALSE(Screen::fullScreen());

    Screen::SetFullScreen(true);
    EXPECT_TRUE(Screen::fullScreen()) << "the window system's answer is kept at once";
    EXPECT_EQ(Screen::fullScreenMode(), FullScreenMode::FullScreenWindow);
    EXPECT_TRUE(PumpUntil(w, [] { return Screen::width() == Screen::displayWidth(); }))
        << Screen::width() << " of " << Screen::displayWidth();

    Screen::SetFullScreen(false);
    EXPECT_FALSE(Screen::fullScreen());
    // Drawing follows the new size.
    player.Step();
    auto shot = w.CaptureScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), Screen::width());
    (void)Window::isMaximized();  // needs a window manager to change; asking must work without one
}

// What the screen reports before the first event is read: no later change is needed.
TEST_F(SdlWindowBackendTest, TheWindowOpensInTheAskedModeAndSizeWithinTheDesktop) {
    constexpr int kDesktop = 0;  // expected: the desktop's length
    const struct {
        const char* name;
        int width, height;
        bool fullScreen;
        int expectedWidth, expectedHeight;
        FullScreenMode expectedMode;
    } cases[] = {
        {"a window", 900, 600, false, 900, 600, FullScreenMode::Windowed},
        {"larger than the desktop", 20000, 15000, false, kDesktop, kDesktop, FullScreenMode::Windowed},
        {"full screen", 900, 600, true, kDesktop, kDesktop, FullScreenMode::FullScreenWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        PlayerOptions o = Windowed(false);
        o.backend.width = c.width;
        o.backend.height = c.height;
        o.backend.fullScreen = c.fullScreen;
        Player player(o);
        ASSERT_GT(Screen::displayWidth(), 0);
        EXPECT_EQ(Screen::width(), c.expectedWidth == kDesktop ? Screen::displayWidth() : c.expectedWidth);
        EXPECT_EQ(Screen::height(), c.expectedHeight == kDesktop ? Screen::displayHeight() : c.expectedHeight);
        EXPECT_EQ(Screen::fullScreen(), c.fullScreen);
        EXPECT_EQ(Screen::fullScreenMode(), c.expectedMode);
    }

    // How a maximised window measures is the window manager's affair; that it opens so is ours.
    ResetEngine();
    PlayerOptions o = Windowed(false);
    o.backend.maximized = true;
    Player player(o);
    auto& w = static_cast<SdlWindowBackend&>(player.backend());
    EXPECT_TRUE(PumpUntil(w, [&] { return w.maximized(); }));
    EXPECT_EQ(Screen::fullScreenMode(), FullScreenMode::MaximizedWindow);
    EXPECT_FALSE(Screen::fullScreen());
}

TEST_F(SdlWindowBackendTest, TheWindowAnswersWindowQueriesWhileItLives) {
    {
        Player player(Windowed(false));
        auto& w = static_cast<SdlWindowBackend&>(player.backend());
        WindowQueries& q = WindowQueries::Get();
        const auto ours = reinterpret_cast<WindowQueries::Handle>(w.window());
        EXPECT_EQ(q.IsZoomed(ours), w.maximized());
        EXPECT_FALSE(q.IsZoomed(ours + 1));
        EXPECT_FALSE(q.ShowWindow(ours + 1, WindowQueries::SW_MAXIMIZE)) << "not our window";
        EXPECT_TRUE(q.ShowWindow(ours, WindowQueries::SW_MAXIMIZE));
        EXPECT_FALSE(q.ShowWindow(ours, 42));
        const auto active = q.GetActiveWindow();
        EXPECT_TRUE(active == ours || active == WindowQueries::kNoWindow);
    }
    EXPECT_FALSE(WindowQueries::Get().IsZoomed(1)) << "no window, nothing maximised";
}

TEST_F(SdlWindowBackendTest, WithoutADisplayTheWindowIsRefused) {
    EnvScope display("DISPLAY", nullptr);
    EnvScope wayland("WAYLAND_DISPLAY", nullptr);
    {
        EnvScope driver("SDL_VIDEODRIVER", "x11");
        EXPECT_THROW(SdlWindowBackend(BackendOptions{}), NoDisplayError);
    }
    EnvScope driver("SDL_VIDEODRIVER", nullptr);
    try {
        SdlWindowBackend w{BackendOptions{}};
        GTEST_SKIP() << "SDL found a display without X or Wayland (" << SDL_GetCurrentVideoDriver() << ")";
    } catch (const NoDisplayError&) {
        SUCCEED() << "the offscreen fallback counts as no display";
    }
}

} // namespace
} // namespace engine

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __lsan_is_turned_off() { return engine::g_windowOpened ? 1 : 0; }
#endif
