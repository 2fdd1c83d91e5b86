// The window state on a real window, under a virtual display of the test's own: the program
// itself, and this test program started again there to drive a windowed player through full
// screen and back. Skipped with a message when Xvfb is missing.
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Player.h"
#include "engine/backend/SdlWindowBackend.h"
#include "engine/core/Application.h"
#include "engine/core/CoreFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "engine/platform/ChildProcess.h"
#include "shell/AppSettings.h"
#include "shell/WindowModeSettings.h"
#include "support/VirtualDisplay.h"

namespace mireholt {
namespace {

using engine::Screen;

// Set in the copy of this program that runs under the virtual display: the data folder to use.
constexpr const char* kChildDataVariable = "MIREHOLT_XVFB_WINDOW_DATA";
constexpr int kDisplayWidth = 1600;
constexpr int kDisplayHeight = 1200;
// Xvfb takes a screen as width, height and colour depth, so this reads "1600x1200x24".
const std::string kScreenSize = std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight) + "x24";

std::string SelfPath() {
    char buffer[PATH_MAX];
    // readlink puts no terminating zero after the path, so the string is built from the returned
    // length. A failed call gives an empty string, which the caller asserts against before
    // starting anything.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::optional<std::string> Find(const std::string& program) {
    const char* path = std::getenv("PATH");
    return engine::ChildProcess::FindInPath(program, path ? path : "/usr/bin:/bin");
}

// The width and height in a PNG's header.
std::optional<std::pair<int, int>> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The first 24 bytes of a PNG are enough: 8 of signature, 8 of chunk length and type, then the
    // width at 16 and the height at 20, both big-endian. Bytes 00 00 03 E8 give 3 * 256 + 232 =
    // 1000. A missing or shorter file gives nullopt, which equals no expected pair, so the
    // comparison fails.
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    auto be = [&](int at) { return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]); };
    return std::pair{be(16), be(20)};
}

std::pair<int, int> StoredOnDisk() {
    // The sizes of interest are written by another process or at quit, so the preferences held in
    // memory are dropped before reading.
    engine::PlayerPrefs::Unload();
    return {AppSettings::WindowWidth(), AppSettings::WindowHeight()};
}

class WindowUnderXvfbTest : public engine::CoreFixture {
protected:
    // argv under a virtual display of our size (run through env without leak checks: the window
    // system's libraries keep their memory to the end).
    static engine::ChildProcess::Outcome RunUnderXvfb(std::vector<std::string> argv) {
        // The display lives until this function returns, which is after the command has ended; its
        // destructor then stops the server and puts DISPLAY back.
        testsupport::VirtualDisplay display;
        std::string why;
        if (!display.Start(kScreenSize, why)) {
            engine::ChildProcess::Outcome failed;
            failed.startError = why;
            return failed;
        }
        // env takes leading NAME=VALUE words as settings and the first other word as the command.
        // argv may therefore begin with settings of its own, as the first test's does.
        std::vector<std::string> all{*Find("env"), "DISPLAY=" + display.display(), "ASAN_OPTIONS=detect_leaks=0"};
        all.insert(all.end(), argv.begin(), argv.end());
        return engine::ChildProcess::Run(all);
    }
    static bool XvfbMissing() { return !Find("Xvfb"); }
    static std::string Report(const engine::ChildProcess::Outcome& o) {
        return "exit " + std::to_string(o.exitCode) + " signal " + std::to_string(o.signal) + " " + o.startError +
               "\n--- out\n" + o.out + "\n--- err\n" + o.err;
    }
    void StoreWindow(int w, int h) {
        AppSettings::SaveWindowSize(w, h, true);
        AppSettings::SetFullscreen(false);
    }

    // The copy under the virtual display: a windowed player, the start-up hook as the program
    // registers it, then full screen and back, a resize by the window system, and quit.
    static void DriveRealWindow(const std::string& dataDir) {
        // A fatal assertion only leaves this function, so the caller must return straight after
        // it.
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "no virtual display";
        // The parent stored the starting size in its own data folder. The paths must point there
        // before the preferences are read again, or Bootstrap would not find 1000 x 700.
        engine::Application::ConfigurePaths(dataDir);
        engine::PlayerPrefs::Unload();
        WindowModeSettings::Reset();
        engine::PlayerOptions options;
        options.headless = false;
        engine::Player player(options);
        auto* window = engine::SdlWindowBackend::current();
        ASSERT_NE(window, nullptr);
        // The window system answers some frames after a request, so the state is polled. The limit
        // of 600 steps turns a change that never comes into a failure instead of a hang, and the
        // last check counts a change made by the final step.
        auto stepUntil = [&](const std::function<bool()>& done) {
            for (int i = 0; i < 600 && !done(); ++i) player.Step();
            return done();
        };
        auto sizeIs = [](int w, int h) {
            // The size is captured by value because the predicate outlives the call that makes it.
            return [w, h] { return Screen::width() == w && Screen::height() == h && !Screen::fullScreen(); };
        };

        WindowModeSettings::Bootstrap();
        EXPECT_TRUE(stepUntil(sizeIs(1000, 700))) << Screen::width() << " x " << Screen::height();
        int w = 0, h = 0;
        // SDL is asked as well, so that Screen cannot report a size the real window does not have.
        SDL_GetWindowSize(window->window(), &w, &h);
        EXPECT_EQ(w, 1000);
        EXPECT_EQ(h, 700);

        AppSettings::SetFullscreen(true);
        WindowModeSettings::ApplyDisplayMode(true, true);
        EXPECT_TRUE(stepUntil([] { return Screen::fullScreen() && Screen::width() == kDisplayWidth; }))
            << Screen::width() << " x " << Screen::height();
        // The window size is stored with a delay, so these frames give a wrong store of the
        // full-screen size time to show itself.
        for (int i = 0; i < 45; ++i) player.Step();
        EXPECT_EQ(AppSettings::WindowWidth(), 1000) << "a full-screen window is not recorded";

        AppSettings::SetFullscreen(false);
        WindowModeSettings::ApplyDisplayMode(false, true);
        EXPECT_TRUE(stepUntil(sizeIs(1000, 700))) << Screen::width() << " x " << Screen::height();
        for (int i = 0; i < 45; ++i) player.Step();
        // The same size is checked again after the wait, to catch a late event that moves the
        // window away from it.
        EXPECT_TRUE(stepUntil(sizeIs(1000, 700))) << "still " << Screen::width() << " x " << Screen::height();
        EXPECT_EQ(AppSettings::WindowWidth(), 1000);
        EXPECT_EQ(AppSettings::WindowHeight(), 700);

        // Resized from outside, then quit before the size is due to be stored.
        SDL_SetWindowSize(window->window(), 1100, 750);
        EXPECT_TRUE(stepUntil(sizeIs(1100, 750)));
        // The old width is still stored here, which shows that the delayed store has not happened
        // yet. The 1100 x 750 read at the end must then come from quitting.
        EXPECT_EQ(AppSettings::WindowWidth(), 1000);
        engine::Application::Quit();
        player.Step();
        EXPECT_TRUE(player.finished());
        EXPECT_EQ(StoredOnDisk(), (std::pair{1100, 750}));
    }
};

TEST_F(WindowUnderXvfbTest, AStoredWindowComesBackGoesFullScreenAndBackAndIsStoredAtQuit) {
    // Both processes run this same body. The child must return here, or it would start a display
    // and a child of its own.
    if (const char* childData = std::getenv(kChildDataVariable)) {
        DriveRealWindow(childData);
        return;
    }
    if (XvfbMissing()) GTEST_SKIP() << "Xvfb is missing: the window test needs a virtual display";
    StoreWindow(1000, 700);
    const std::string self = SelfPath();
    ASSERT_FALSE(self.empty());
    // The filter is built from the running test's own names, so the child runs just this test even
    // after a rename.
    const testing::TestInfo* me = testing::UnitTest::GetInstance()->current_test_info();
    auto outcome = RunUnderXvfb({std::string(kChildDataVariable) + "=" + dataDir(), self,
                                 std::string("--gtest_filter=") + me->test_suite_name() + "." + me->name()});
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << Report(outcome);
    // Exit code 0 is not enough: a filter that matches nothing, or a skipped test, also ends with
    // 0. This line of output shows that one test really ran and passed.
    EXPECT_NE(outcome.out.find("[  PASSED  ] 1 test"), std::string::npos) << Report(outcome);
    EXPECT_EQ(StoredOnDisk(), (std::pair{1100, 750}));
}

TEST_F(WindowUnderXvfbTest, TheProgramOpensAtTheStoredSizeWithinTheDisplayAndStoresItAtQuit) {
    if (std::getenv(kChildDataVariable)) GTEST_SKIP() << "runs in the parent only";
    if (XvfbMissing()) GTEST_SKIP() << "Xvfb is missing: the window test needs a virtual display";
    const std::string program = std::string(MIREHOLT_BINARY_DIR) + "/mireholt";
    if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "the program is not built: " << program;
    // Stored size, then the size expected on screen: 1000 x 700 fits and stays, 3000 x 2000 is cut
    // to the display's 1600 x 1200, and 500 x 300 is raised to 640 x 360.
    const struct {
        int storedW, storedH;
        int w, h;
    } cases[] = {{1000, 700, 1000, 700}, {3000, 2000, kDisplayWidth, kDisplayHeight}, {500, 300, 640, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedW) + " x " + std::to_string(c.storedH));
        // The program stores its size at quit, so what the previous case left is wiped first.
        engine::PlayerPrefs::DeleteAll();
        StoreWindow(c.storedW, c.storedH);
        engine::PlayerPrefs::Unload();
        const std::string shot = DataFile("shot.png");
        auto outcome = RunUnderXvfb({program, "--data-dir", dataDir(), "--frames", "20", "--screenshot", shot});
        ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << Report(outcome);
        EXPECT_EQ(PngSize(shot), (std::pair{c.w, c.h})) << "the last frame has the window's size";
        // The corrected size replaces the stored one: after the second case 1600 x 1200 is on
        // disk, not 3000 x 2000.
        EXPECT_EQ(StoredOnDisk(), (std::pair{c.w, c.h}));
        EXPECT_FALSE(AppSettings::Fullscreen());
    }
}

} // namespace
} // namespace mireholt
