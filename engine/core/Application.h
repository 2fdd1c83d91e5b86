#pragma once
#include <functional>
#include <string>

namespace engine {

// The engine's platform values (only the ones the program tests for are listed).
enum class RuntimePlatform {
    OSXPlayer = 1,
    WindowsPlayer = 2,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
};

class Application {
public:
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static bool isMobilePlatform() { return false; }
    static bool isEditor() { return false; }
    static std::string version();
    static std::string productName() { return "Mireholt"; }
    // Save slots, backups, exports, screenshots. Ends without a slash.
    static const std::string& persistentDataPath();
    // The content folder beside the program.
    static const std::string& dataPath();
    static const std::string& prefsPath();
    // A data folder was given (--data-dir): then nothing is written outside it.
    static bool hasDataDirOverride();

    // Sets the folders: with a data folder, everything goes below it; otherwise the XDG folders.
    static void ConfigurePaths(const std::string& dataDir, const std::string& contentDir = "");

    // Opens an http or https address in the user's browser (xdg-open, no shell). Others are refused.
    // False when the address is refused or no launcher could be started. A launcher that starts
    // and then fails (it found no browser) is told later: onLaunchFailed runs on the main thread.
    static bool OpenURL(const std::string& url, std::function<void()> onLaunchFailed = {});
    // Tests replace the opener; it receives the address as the one argument.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // Ends the program at the end of the current frame, after OnApplicationQuit.
    static void Quit(int exitCode = 0);
    static bool isQuitRequested() { return quitRequested_; }
    static int exitCode() { return exitCode_; }
    static bool isQuitting() { return quitting_; }
    static void ResetQuit() {
        quitRequested_ = false;
        quitting_ = false;
        exitCode_ = 0;
    }
    static void SetQuitting(bool q) { quitting_ = q; }

    static int targetFrameRate;
    static bool runInBackground;

private:
    static inline bool quitRequested_ = false;
    static inline bool quitting_ = false;
    static inline int exitCode_ = 0;
};

} // namespace engine
