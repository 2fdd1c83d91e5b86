/*
 * Checks which window the program asks the backend for, given stored preferences and a command
 * line. Each row wipes the preferences, stores its own, unloads them and then compares the
 * options, so the rows do not depend on one another.
 */
#include "app/StartWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "engine/core/CoreFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "shell/AppSettings.h"

namespace mireholt {
namespace {

class StartWindowTest : public engine::CoreFixture {};

TEST_F(StartWindowTest, TheBackendIsAskedForTheSavedModeOnlyForAWindowWithoutASize) {
    // The stored mode counts only when the run is neither headless nor given a size. With --size
    // 800 x 600 over a stored full-screen, maximised 1000 x 700, a plain 800 x 600 window is
    // expected; a headless run without a size gets 1280 x 720.
    const struct {
        const char* name;
        bool headless;
        std::optional<std::pair<int, int>> size;  // --size
        std::optional<std::pair<int, int>> stored;
        bool storedFullscreen, storedMaximized;
        int width, height;
        bool fullScreen, maximized;
        bool tracked;
    } cases[] = {
        {"nothing stored", false, std::nullopt, std::nullopt, false, false, 1280, 720, false, false, true},
        {"a stored window", false, std::nullopt, std::pair{1000, 700}, false, false, 1000, 700, false, false, true},
        {"stored maximised", false, std::nullopt, std::pair{1000, 700}, false, true, 1000, 700, false, true, true},
        {"stored full screen", false, std::nullopt, std::pair{1000, 700}, true, false, 1000, 700, true, false, true},
        {"--size wins over the stored state", false, std::pair{800, 600}, std::pair{1000, 700}, true, true, 800, 600,
         false, false, false},
        {"headless ignores the stored state", true, std::nullopt, std::pair{1000, 700}, true, true, 1280, 720, false,
         false, false},
        {"headless with --size", true, std::pair{480, 720}, std::pair{1000, 700}, false, false, 480, 720, false,
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) AppSettings::SaveWindowSize(c.stored->first, c.stored->second, false);
        // Both flags are written even in the row that stores no size.
        AppSettings::SetFullscreen(c.storedFullscreen);
        AppSettings::SetWindowMaximized(c.storedMaximized);
        // As a new start finds them.
        engine::PlayerPrefs::Unload();
        CommandLine cmd;
        cmd.headless = c.headless;
        // Without a size in the row, the command line keeps its own defaults, which must read as
        // no size given.
        if (c.size) {
            cmd.width = c.size->first;
            cmd.height = c.size->second;
        }
        const engine::BackendOptions options = StartWindow::Options(cmd);
        EXPECT_EQ(options.width, c.width);
        EXPECT_EQ(options.height, c.height);
        EXPECT_EQ(options.fullScreen, c.fullScreen);
        EXPECT_EQ(options.maximized, c.maximized);
        EXPECT_EQ(StartWindow::UsesSavedState(cmd), c.tracked);
    }
}

} // namespace
} // namespace mireholt
