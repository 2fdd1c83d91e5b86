#include "app/Program.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <random>
#include <memory>

#include "app/ExitCodes.h"
#include "app/ScriptRunner.h"
#include "app/StartWindow.h"
#include "engine/backend/Player.h"
#include "engine/backend/SdlWindowBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/StartupHooks.h"
#include "engine/io/FileWriterThreads.h"
#include "scenes/Scenes.h"
#include "shell/DiscordPresence.h"
#include "shell/SteamSession.h"
#include "shell/WindowModeSettings.h"

namespace mireholt {
namespace {

volatile std::sig_atomic_t gTerminationRequested = 0;

extern "C" void OnTerminationSignal(int) { gTerminationRequested = 1; }

// A termination (SIGTERM, or Ctrl+C in a terminal) ends the program as the window's close button
// does, at the end of a frame, so that OnApplicationQuit runs (the editor saves a changed layout)
// and the preferences are written.
void QuitOnTermination(engine::Player& player) {
    std::signal(SIGTERM, OnTerminationSignal);
    std::signal(SIGINT, OnTerminationSignal);
    player.runtime().AddHook(engine::FramePhase::Input, [] {
        if (gTerminationRequested && !engine::Application::isQuitRequested()) engine::Application::Quit(0);
    });
}

} // namespace

int RunProgram(const CommandLine& cmd) {
    if (cmd.help) {
        std::cout << CommandLine::Usage() << "\n" << ScriptRunner::CommandHelp();
        return kExitNormal;
    }
    if (cmd.version) {
        std::cout << "mireholt " << engine::Application::version() << "\n";
        return kExitNormal;
    }
    engine::Application::ConfigurePaths(cmd.dataDir);
    if (!cmd.logFile.empty() && !engine::Debug::SetLogFile(cmd.logFile)) {
        std::cerr << "mireholt: cannot open the log file " << cmd.logFile << "\n";
        return kExitUsage;
    }
    std::optional<ScriptRunner> script;
    if (!cmd.script.empty()) {
        std::string error;
        script = ScriptRunner::Load(cmd.script, error);
        if (!script) {
            std::cerr << "mireholt: " << error << "\n";
            return kExitUsage;
        }
    }

    engine::PlayerOptions options;
    options.headless = cmd.headless;
    // A headless run repeats itself exactly; a window's run draws differently each time.
    engine::Random::InitState(cmd.headless ? 1u : static_cast<uint32_t>(std::random_device{}()));
    // Opened in the saved mode at once, so the start-up hook finds nothing to change.
    options.backend = StartWindow::Options(cmd);
    RegisterScenes();
    // The stored window state belongs to a real window; a headless run or an explicit --size
    // leaves it alone.
    if (StartWindow::UsesSavedState(cmd))
        engine::StartupHooks::Add("WindowModeSettings.Bootstrap", WindowModeSettings::Bootstrap);
    engine::StartupHooks::Add("DiscordPresence.EnsureInstance", DiscordPresence::EnsureInstance);
    engine::StartupHooks::Add("SteamSession.EnsureInstance", SteamSession::EnsureInstance);
    std::unique_ptr<engine::Player> playerHolder;
    try {
        playerHolder = std::make_unique<engine::Player>(options);
    } catch (const engine::NoDisplayError& e) {
        std::cerr << "mireholt: there is no display to open a window on (" << e.what() << ").\n"
                  << "  Run without a window:       mireholt --headless [options]\n"
                  << "  Or on a virtual display:    xvfb-run -a mireholt [options]\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "mireholt: " << e.what() << "\n";
        return kExitUsage;
    }
    engine::Player& player = *playerHolder;
    QuitOnTermination(player);
    player.Boot(0);

    int exitCode = kExitNormal;
    if (script) {
        exitCode = script->Run(player);
    } else if (cmd.frames >= 0) {
        player.runtime().Run(cmd.frames);
    } else if (cmd.headless) {
        player.runtime().Run(2);  // enough for the first scene to start and draw
    } else {
        player.runtime().Run();
    }
    if (!cmd.screenshot.empty()) {
        std::string error;
        if (!player.SaveScreenshot(cmd.screenshot, &error)) {
            std::cerr << "mireholt: the screenshot could not be written: " << error << "\n";
            if (exitCode == kExitNormal) exitCode = kExitFailed;
        }
    }
    bool quitByProgram = player.finished();
    player.runtime().Shutdown();
    // Pictures still being written are finished before the process ends.
    engine::FileWriterThreads::Shared().WaitAll();
    if (exitCode == kExitNormal && quitByProgram) exitCode = engine::Application::exitCode();
    return exitCode;
}

} // namespace mireholt
