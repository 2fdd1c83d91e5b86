// Window mode and window state on a fake window system: the window queries and the engine's
// mode handler are ours, carrying out requests at once or some frames late.
#include "shell/WindowModeSettings.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CoreFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "support/fakes/FakeWindowQueries.h"
#include "shell/AppSettings.h"
#include "shell/WindowStateTracker.h"

namespace mireholt {
namespace {

using engine::FullScreenMode;
using engine::PlayerPrefs;
using engine::Screen;

constexpr int kDisplayWidth = 1920;
constexpr int kDisplayHeight = 1080;
// What a maximised window measures on the fake desktop (a panel takes the rest).
constexpr int kMaximizedWidth = 1920;
// Differs from the display's height, so a maximised window and a full-screen one can be told apart
// by size.
constexpr int kMaximizedHeight = 1050;

// What the code under test asked of the window system, compared field by field.
struct Request {
    int width;
    int height;
    FullScreenMode mode;
    bool operator==(const Request&) const = default;
};

// The window queries of the fake window system; maximising also gives the window its new size.
class TestWindowQueries : public engine::FakeWindowQueries {
public:
    // When set, a command is still recorded but fails, and the window keeps its state and size.
    bool refuse = false;
    bool ShowWindow(Handle window, int command) override {
        if (refuse) {
            shown.emplace_back(window, command);
            return false;
        }
        const bool done = FakeWindowQueries::ShowWindow(window, command);
        // The size follows only if the command succeeded, as a refused one must leave the window
        // alone.
        if (done && command == SW_MAXIMIZE) Screen::SetSize(kMaximizedWidth, kMaximizedHeight);
        return done;
    }
};

// A window on a 1920 × 1080 display. Mode requests are carried out `lag` frames after they were
// made (0: inside the request). Leaving full screen late passes through a window of the display's
// size from the second frame on, as window systems do. `shrink` is what the window manager takes
// off a requested windowed height.
class FakeWindowSystem {
public:
    std::shared_ptr<TestWindowQueries> queries = std::make_shared<TestWindowQueries>();
    // Filled at the moment of asking, so a late request is listed before it has any effect.
    std::vector<Request> requests;
    int lag = 0;
    int shrink = 0;

    // Screen and queries are static, so everything is set to a known 1280 x 720 window first. The
    // handler captures this object and must be removed by Uninstall before the object goes away.
    void Install() {
        Screen::SetDisplaySize(kDisplayWidth, kDisplayHeight);
        Screen::SetSize(1280, 720);
        Screen::SetFullScreenState(false, FullScreenMode::Windowed);
        engine::WindowQueries::Set(queries);
        Screen::SetModeHandler([this](int w, int h, FullScreenMode mode) { OnRequest({w, h, mode}); });
    }
    static void Uninstall() {
        Screen::SetModeHandler(nullptr);
        engine::WindowQueries::Set(nullptr);
        Screen::SetDisplaySize(kDisplayWidth, kDisplayHeight);
        Screen::SetSize(1280, 720);
        Screen::SetFullScreenState(false, FullScreenMode::Windowed);
    }

    // Runs at the start of every frame, where a backend reads its window events.
    void Tick() {
        // Every waiting step comes one frame closer, then those that are due run from the front. A
        // step behind one that is not due waits with it, which keeps the order of the requests.
        // Each is taken out of the queue before it runs, so it may queue others itself.
        for (auto& step : steps_) --step.first;
        while (!steps_.empty() && steps_.front().first <= 0) {
            auto fn = std::move(steps_.front().second);
            steps_.pop_front();
            fn();
        }
    }

    // The user drags the window's border.
    void Resize(int w, int h) { Screen::SetSize(w, h); }
    // Changes the state directly and not through a request, so a maximise by the user leaves no
    // trace in the list of requests.
    void Maximize() {
        queries->maximized = true;
        Screen::SetSize(kMaximizedWidth, kMaximizedHeight);
    }
    void Unmaximize(int w, int h) {
        queries->maximized = false;
        Screen::SetSize(w, h);
    }

private:
    void OnRequest(Request r) {
        requests.push_back(r);
        if (lag == 0) {
            Apply(r);
            return;
        }
        // Splitting the change in two creates the awkward stretch between them: with a lag of 14
        // the state is already windowed after 2 frames, while the size stays 1920 x 1080 until the
        // 14th.
        if (r.mode == FullScreenMode::Windowed && Screen::fullScreen()) {
            At(2, [] { Screen::SetFullScreenState(false, FullScreenMode::Windowed); });
            At(lag, [this, r] { Screen::SetSize(r.width, r.height - shrink); });
            return;
        }
        At(lag, [this, r] { Apply(r); });
    }
    void At(int frames, std::function<void()> fn) { steps_.emplace_back(frames, std::move(fn)); }
    void Apply(const Request& r) {
        switch (r.mode) {
        // Both full-screen modes end the same way, at the display's size whatever size was asked
        // for.
        case FullScreenMode::ExclusiveFullScreen:
        case FullScreenMode::FullScreenWindow:
            queries->maximized = false;
            Screen::SetFullScreenState(true, FullScreenMode::FullScreenWindow);
            Screen::SetSize(kDisplayWidth, kDisplayHeight);
            break;
        case FullScreenMode::MaximizedWindow:
            Screen::SetFullScreenState(false, FullScreenMode::MaximizedWindow);
            Maximize();
            break;
        case FullScreenMode::Windowed:
            queries->maximized = false;
            Screen::SetFullScreenState(false, FullScreenMode::Windowed);
            // With a shrink of 20 a request for 1000 x 700 gives a window of 1000 x 680.
            Screen::SetSize(r.width, r.height - shrink);
            break;
        }
    }
    std::deque<std::pair<int, std::function<void()>>> steps_;
};

class WindowModeSettingsTest : public engine::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        WindowModeSettings::Reset();
        system_.Install();
        // The Input phase is where late steps are carried out, so the fake advances once per frame
        // without the tests calling it.
        runtime().AddHook(engine::FramePhase::Input, [this] { system_.Tick(); });
        // 16 frames a second keeps the time rules exact: half a second is 8 frames.
        SetFrameDelta(1.0 / 16.0);
    }
    void TearDown() override {
        // The tracker goes with the world while the fake window system is still installed; only
        // then are the handler and the queries removed.
        engine::World::Get().Reset();
        FakeWindowSystem::Uninstall();
        WindowModeSettings::Reset();
        CoreFixture::TearDown();
    }

    // Without a size none is written, which is the state of a first start. Saving at the end puts
    // the values into the file, where StoredOnDisk looks for them.
    static void Store(std::optional<std::pair<int, int>> size, bool fullscreen = false, bool maximized = false) {
        if (size) AppSettings::SaveWindowSize(size->first, size->second, false);
        AppSettings::SetFullscreen(fullscreen);
        AppSettings::SetWindowMaximized(maximized);
        PlayerPrefs::Save();
    }
    static std::pair<int, int> Stored() { return {AppSettings::WindowWidth(), AppSettings::WindowHeight()}; }
    // What the preferences file says (what the next start reads).
    static std::pair<int, int> StoredOnDisk() {
        // Dropping the loaded values makes the next read come from the file, so a size that was
        // set but not flushed would show up as the old one.
        PlayerPrefs::Unload();
        return Stored();
    }
    static std::pair<int, int> ScreenSize() { return {Screen::width(), Screen::height()}; }

    // Starts the program: the start-up hook, then its first frames.
    void Start(int frames = 1) {
        WindowModeSettings::Bootstrap();
        Step(frames);
    }
    // Runs frames and gathers every size stored in them.
    std::set<std::pair<int, int>> StepCollectingStored(int frames) {
        // Starts with the present size and looks after each frame, so a wrong size that was stored
        // briefly and then corrected is still caught.
        std::set<std::pair<int, int>> seen{Stored()};
        for (int i = 0; i < frames; ++i) {
            Step(1);
            seen.insert(Stored());
        }
        return seen;
    }

    FakeWindowSystem system_;
};

struct StartCase {
    const char* name;
    std::optional<std::pair<int, int>> stored;
    bool fullscreen;
    Request expected;
    // What is stored once the first size has held for half a second.
    std::pair<int, int> storedAfter;
};

TEST_F(WindowModeSettingsTest, StartUpOpensTheStoredModeAndSizeWithinTheLimits) {
    // Width and height are limited separately: 500 x 300 rises to 640 x 360, while 2500 x 700
    // loses only width and becomes 1920 x 700. The full-screen row asks for the display's size but
    // must leave the stored 1000 x 700 alone, as that is the size to return to.
    const StartCase cases[] = {
        {"nothing stored", std::nullopt, false, {1280, 720, FullScreenMode::Windowed}, {1280, 720}},
        {"500 x 300 is raised", std::pair{500, 300}, false, {640, 360, FullScreenMode::Windowed}, {640, 360}},
        {"1000 x 700", std::pair{1000, 700}, false, {1000, 700, FullScreenMode::Windowed}, {1000, 700}},
        {"larger than the display is clamped", std::pair{3000, 2000}, false,
         {kDisplayWidth, kDisplayHeight, FullScreenMode::Windowed}, {kDisplayWidth, kDisplayHeight}},
        {"only the width too large", std::pair{2500, 700}, false, {kDisplayWidth, 700, FullScreenMode::Windowed},
         {kDisplayWidth, 700}},
        {"full screen at the display's size", std::pair{1000, 700}, true,
         {kDisplayWidth, kDisplayHeight, FullScreenMode::FullScreenWindow}, {1000, 700}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is a start of its own. Leftover requests would spoil the count of one, and
        // leftover preferences would stand in for a row's own.
        engine::World::Get().Reset();
        WindowModeSettings::Reset();
        system_.requests.clear();
        system_.queries->shown.clear();
        PlayerPrefs::DeleteAll();
        Store(c.stored, c.fullscreen);

        // 15 frames are 0.9375 s, past the half second a size has to hold before it is stored.
        Start(15);
        ASSERT_EQ(system_.requests.size(), 1u);
        EXPECT_EQ(system_.requests[0], c.expected);
        EXPECT_EQ(ScreenSize(), (std::pair{c.expected.width, c.expected.height}));
        EXPECT_TRUE(system_.queries->shown.empty()) << "not maximised";
        EXPECT_FALSE(AppSettings::WindowMaximized());
        EXPECT_EQ(AppSettings::Fullscreen(), c.fullscreen);
        EXPECT_EQ(StoredOnDisk(), c.storedAfter);
    }
}

TEST_F(WindowModeSettingsTest, TheHookRunsOnceAndLeavesOnePermanentTracker) {
    Start();
    // Running the hook again must not ask for the mode a second time; the count of one below shows
    // it.
    WindowModeSettings::Bootstrap();
    EXPECT_TRUE(WindowModeSettings::Bootstrapped());
    EXPECT_EQ(system_.requests.size(), 1u);
    engine::GameObject* host = engine::GameObject::Find(WindowModeSettings::WindowStateHostName);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(WindowStateTracker::Instance().get(), host->GetComponent<WindowStateTracker>());
    engine::Object::Destroy(host);
    // Destruction is carried out in a step, so the handle is checked after it.
    Step(1);
    EXPECT_FALSE(WindowStateTracker::Instance()) << "the instance is a weak handle";
}

TEST_F(WindowModeSettingsTest, FullScreenAndBackKeepsTheWindowedSize) {
    Store(std::pair{1000, 700});
    Start(15);
    // The toggle stores the choice first, then applies it.
    AppSettings::SetFullscreen(true);
    WindowModeSettings::ApplyDisplayMode(true, true);
    // The lag is 0 here, so the request is made and carried out inside the call.
    EXPECT_EQ(system_.requests.back(), (Request{kDisplayWidth, kDisplayHeight, FullScreenMode::FullScreenWindow}));
    EXPECT_EQ(StoredOnDisk(), (std::pair{1000, 700})) << "the windowed size is flushed before leaving it";
    // 40 frames are 2.5 s, five times the half second after which a windowed size would be stored.
    EXPECT_EQ(StepCollectingStored(40), (std::set<std::pair<int, int>>{{1000, 700}}))
        << "a full-screen window is never recorded";

    // Leaving without the toggle's own store: the flag is put right here.
    WindowModeSettings::ApplyDisplayMode(false, true);
    // The size asked for comes from the store, as the screen itself still measured 1920 x 1080.
    EXPECT_EQ(system_.requests.back(), (Request{1000, 700, FullScreenMode::Windowed}));
    EXPECT_FALSE(AppSettings::Fullscreen());
    Step(15);
    EXPECT_EQ(ScreenSize(), (std::pair{1000, 700}));
    EXPECT_EQ(StoredOnDisk(), (std::pair{1000, 700}));
}

TEST_F(WindowModeSettingsTest, ResizingStoresOnlyTheLastSizeHalfASecondAfterTheLastChange) {
    Store(std::pair{1000, 700});
    Start(15);
    // The three sizes follow each other 2 frames apart, 0.125 s, so each change restarts the wait
    // before the former size is due.
    system_.Resize(800, 600);
    Step(2);
    system_.Resize(900, 600);
    Step(2);
    system_.Resize(1000, 650);
    // Counted from the frame that first sees the change, 8 frames make half a second, so the size
    // is due in the ninth, which is stepped separately.
    auto seen = StepCollectingStored(8);
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{1000, 700}})) << "until 0.5 s after the last change: nothing";
    Step(1);
    EXPECT_EQ(StoredOnDisk(), (std::pair{1000, 650}));
    EXPECT_FALSE(WindowModeSettings::SizeChangePending());
}

TEST_F(WindowModeSettingsTest, TinyWindowsAreNeverRecorded) {
    // The limit of 640 x 360 is inclusive and holds for each side: 639 or 359 is one too few, and
    // 800 x 300 fails on its height alone.
    const struct {
        int w, h;
        bool recorded;
    } cases[] = {{600, 400, false}, {800, 300, false}, {639, 360, false}, {640, 359, false}, {640, 360, true}};
    Store(std::pair{1000, 700});
    Start(15);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // Every row first gets 1000 x 700 stored again, so a rejected size has a known value to
        // leave in place.
        system_.Resize(1000, 700);
        Step(15);
        system_.Resize(c.w, c.h);
        Step(15);
        EXPECT_EQ(Stored(), (c.recorded ? std::pair{c.w, c.h} : std::pair{1000, 700}));
        // Nor at quit.
        WindowModeSettings::SaveWindowState(true);
        EXPECT_EQ(Stored(), (c.recorded ? std::pair{c.w, c.h} : std::pair{1000, 700}));
    }
}

TEST_F(WindowModeSettingsTest, AMaximisedWindowComesBackAtItsSizeAndIsMaximisedTwoFramesLater) {
    Store(std::pair{1000, 700}, false, true);
    // The hook is called without Start so that the frames after it can be looked at one by one.
    WindowModeSettings::Bootstrap();
    EXPECT_EQ(system_.requests.back(), (Request{1000, 700, FullScreenMode::Windowed}));
    // The command must be missing before the first and the second frame and present after the
    // second.
    for (int frame = 1; frame <= 2; ++frame) {
        EXPECT_TRUE(system_.queries->shown.empty()) << "frame " << frame;
        Step(1);
        EXPECT_TRUE(AppSettings::WindowMaximized()) << "the flag is never cleared on the way, frame " << frame;
    }
    ASSERT_EQ(system_.queries->shown.size(), 1u);
    // 3 is the value of SW_MAXIMIZE.
    EXPECT_EQ(system_.queries->shown[0], (std::pair{engine::FakeWindowQueries::kWindow, 3}));
    EXPECT_FALSE(WindowModeSettings::ModeChangePending()) << "reported in the frame it was done";

    // Maximised: resizing is not recorded, and nor is going to the background.
    Step(15);
    // 1800 x 1000 is well above the smallest size, so it is the maximised state alone that keeps
    // it from being stored.
    system_.Resize(1800, 1000);
    Step(5);
    // While another window is active the queries no longer name ours, and that must not be read as
    // the window having been restored.
    system_.queries->active = false;
    EXPECT_EQ(StepCollectingStored(30), (std::set<std::pair<int, int>>{{1000, 700}}));
    EXPECT_TRUE(AppSettings::WindowMaximized()) << "our window is still maximised while another one is active";
    WindowModeSettings::SaveWindowState(true);
    EXPECT_EQ(StoredOnDisk(), (std::pair{1000, 700}));
    EXPECT_TRUE(AppSettings::WindowMaximized());

    // Restored by the user: the flag goes, the size is tracked again.
    system_.queries->active = true;
    // One frame is enough for the flag; unlike the size it does not wait for half a second.
    system_.Unmaximize(1000, 700);
    Step(1);
    EXPECT_FALSE(AppSettings::WindowMaximized());
}

TEST_F(WindowModeSettingsTest, AWindowThatOpenedMaximisedAsSavedIsNotRestoredOnTheWay) {
    Store(std::pair{1000, 700}, false, true);
    const WindowModeSettings::StartMode opening = WindowModeSettings::SavedStartMode();
    ASSERT_TRUE(opening.maximized);
    // The window is maximised before the start-up hook runs, so the hook finds the saved state
    // already reached and has nothing to ask for.
    system_.Maximize();
    Start(30);
    EXPECT_TRUE(system_.requests.empty()) << "no window of the saved size in between";
    EXPECT_TRUE(system_.queries->shown.empty());
    EXPECT_TRUE(AppSettings::WindowMaximized());
    EXPECT_EQ(StoredOnDisk(), (std::pair{1000, 700})) << "the maximised size is not taken for the user's";
    ASSERT_TRUE(WindowStateTracker::Instance()) << "tracked all the same";
    system_.Unmaximize(1000, 700);
    Step(1);
    EXPECT_FALSE(AppSettings::WindowMaximized());
}

TEST_F(WindowModeSettingsTest, TheSavedStartModeIsTheSavedStateWithinTheLimits) {
    // Too small a size is raised here, but one larger than the display stays: 3000 x 2000 is
    // returned whole, whereas the start-up request is cut to 1920 x 1080. Full screen wins over
    // maximised, so with both stored the maximised result is false.
    const struct {
        const char* name;
        std::optional<std::pair<int, int>> stored;
        bool fullscreen, maximized;
        int width, height;
        bool opensFullscreen, opensMaximized;
    } cases[] = {
        {"nothing stored", std::nullopt, false, false, 1280, 720, false, false},
        {"a window", std::pair{1000, 700}, false, false, 1000, 700, false, false},
        {"too small is raised", std::pair{500, 300}, false, false, 640, 360, false, false},
        {"larger than the display is the window's to limit", std::pair{3000, 2000}, false, false, 3000, 2000,
         false, false},
        {"maximised", std::pair{1000, 700}, false, true, 1000, 700, false, true},
        {"full screen keeps the size to come back to", std::pair{1000, 700}, true, false, 1000, 700, true, false},
        {"full screen over maximised", std::pair{1000, 700}, true, true, 1000, 700, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        Store(c.stored, c.fullscreen, c.maximized);
        const WindowModeSettings::StartMode mode = WindowModeSettings::SavedStartMode();
        EXPECT_EQ(mode.width, c.width);
        EXPECT_EQ(mode.height, c.height);
        EXPECT_EQ(mode.fullscreen, c.opensFullscreen);
        EXPECT_EQ(mode.maximized, c.opensMaximized);
    }
}

TEST_F(WindowModeSettingsTest, AWindowNotYetNamedByTheQueriesIsMaximisedByTheEngine) {
    // No active window means no handle to send the command to, so the maximise has to go through
    // the engine's mode handler instead.
    system_.queries->active = false;
    Store(std::pair{1000, 700}, false, true);
    Start(3);
    EXPECT_TRUE(system_.queries->shown.empty());
    EXPECT_EQ(system_.requests.back().mode, FullScreenMode::MaximizedWindow);
    EXPECT_TRUE(WindowModeSettings::IsWindowMaximized());
    Step(30);
    EXPECT_TRUE(AppSettings::WindowMaximized());
    // The maximised 1920 x 1050 must not replace the user's size, even after 30 more frames.
    EXPECT_EQ(Stored(), (std::pair{1000, 700}));
}

TEST_F(WindowModeSettingsTest, ARefusedMaximiseIsLoggedAndTheRealStateRecorded) {
    system_.queries->refuse = true;
    Store(std::pair{1000, 700}, false, true);
    engine::LogCapture capture;
    // The command is due in the second frame; the others give the refusal time to be logged and
    // the flag time to follow the real state.
    Start(4);
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 1);
    EXPECT_FALSE(AppSettings::WindowMaximized()) << "the window is not maximised, so the flag goes";
}

TEST_F(WindowModeSettingsTest, NothingIsRecordedWhileTheWindowIsStillChanging) {
    Store(std::pair{1000, 700});
    Start(15);
    WindowModeSettings::ApplyDisplayMode(true, true);
    Step(15);
    ASSERT_TRUE(Screen::fullScreen());

    // Leaving full screen takes the window system 14 frames (0.875 s), the last 12 of them as a
    // window of the display's size; that size must not be taken for the user's.
    system_.lag = 14;
    WindowModeSettings::ApplyDisplayMode(false, true);
    // The change takes 14 of these frames; the 16 after it are a full second, in which a wrongly
    // noted size would still come to be stored.
    EXPECT_EQ(StepCollectingStored(30), (std::set<std::pair<int, int>>{{1000, 700}}));
    EXPECT_EQ(ScreenSize(), (std::pair{1000, 700}));

    // The same, quitting half-way.
    WindowModeSettings::ApplyDisplayMode(true, true);
    // The lag of 14 now applies to entering full screen as well, so 20 frames see it through.
    Step(20);
    WindowModeSettings::ApplyDisplayMode(false, true);
    // Ten frames land between the second, when full screen ends, and the fourteenth, when the size
    // arrives; the two asserts make sure of it.
    Step(10);
    ASSERT_FALSE(Screen::fullScreen());
    ASSERT_EQ(ScreenSize(), (std::pair{kDisplayWidth, kDisplayHeight}));
    // At this moment the window is windowed and large enough to be stored, so only the unfinished
    // change speaks against its size.
    engine::Application::Quit();
    Step(1);
    EXPECT_EQ(StoredOnDisk(), (std::pair{1000, 700}));
}

TEST_F(WindowModeSettingsTest, ASizeTheWindowManagerChoseIsRecordedOnceTheChangeHadItsTime) {
    Store(std::pair{1000, 700});
    // The window ends at 1000 x 680 and so never reaches the size asked for; the change cannot end
    // by a match, only by time running out.
    system_.shrink = 20;
    Start(1);
    ASSERT_EQ(ScreenSize(), (std::pair{1000, 680}));
    Step(13);
    EXPECT_EQ(Stored(), (std::pair{1000, 700})) << "0.875 s: still waiting for the window";
    // By now 24 frames, 1.5 s, have passed since the start, enough for the wait to end and for the
    // size to be stored.
    Step(10);
    EXPECT_EQ(StoredOnDisk(), (std::pair{1000, 680}));
}

TEST_F(WindowModeSettingsTest, QuittingStoresTheSizeNotYetDueAndFlushesIt) {
    Store(std::pair{1000, 700});
    Start(15);
    system_.Resize(1100, 750);
    // Three frames are 0.1875 s, so the new size is still waiting when the program quits.
    Step(3);
    EXPECT_EQ(Stored(), (std::pair{1000, 700}));
    engine::Application::Quit();
    Step(1);
    // Read from the file, so this fails if the size was stored at quit but not flushed.
    EXPECT_EQ(StoredOnDisk(), (std::pair{1100, 750}));
}

} // namespace
} // namespace mireholt
