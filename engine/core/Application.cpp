/*
 * Holds the program's folders, hands web addresses to a browser and records quit requests. The
 * folders are worked out by ConfigurePaths, or on the first path query if nobody called it.
 * OpenURL starts a launcher process and returns at once; PollLaunches then reposts itself to the
 * main thread until the launchers have ended, and runs the failure callbacks there.
 */
#include "engine/core/Application.h"
#include "engine/core/StaticReset.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"

extern char** environ;

namespace engine {

int Application::targetFrameRate = -1;
bool Application::runInBackground = true;

namespace {
struct Paths {
    std::string data;
    std::string content;
    std::string prefs;
    bool configured = false;
    bool dataDirGiven = false;
};
Paths& P() {
    static Paths p;
    return p;
}
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> f;
    return f;
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v ? std::string(v) : fallback;
}

std::string ExecutableFolder() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the working directory stands in for the program's folder.
    return ec ? std::string(".") : p.parent_path().string();
}

// Beside the program, else beside its folder (the test programs live one folder down).
std::string DefaultContentFolder() {
    const std::filesystem::path here = ExecutableFolder();
    std::error_code ec;
    // For a program in /opt/game/tests this tries /opt/game/tests/content, then /opt/game/content.
    // A folder counts only if it holds index.json, and a failed lookup counts as absent because
    // the error goes to ec.
    for (const auto& folder : {here / "content", here.parent_path() / "content"})
        if (std::filesystem::exists(folder / "index.json", ec)) return folder.string();
    // Neither folder qualified: the path is still returned, though it may not exist.
    return (here / "content").string();
}

void EnsureConfigured() {
    if (!P().configured) Application::ConfigurePaths("");
}

bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(startsWith("https://") || startsWith("http://"))) return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the test below.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}
} // namespace

std::string Application::version() { return MIREHOLT_VERSION; }

// An explicit dataDir holds both the data and prefs.json; otherwise they go to separate XDG
// folders. Calling it again rewrites the same strings, so references returned earlier by the path
// getters show the new values.
void Application::ConfigurePaths(const std::string& dataDir, const std::string& contentDir) {
    Paths& p = P();
    p.configured = true;
    p.dataDirGiven = !dataDir.empty();
    std::string home = EnvOr("HOME", ".");
    if (!dataDir.empty()) {
        p.data = dataDir;
        p.prefs = dataDir + "/prefs.json";
    } else {
        p.data = EnvOr("XDG_DATA_HOME", home + "/.local/share") + "/mireholt";
        p.prefs = EnvOr("XDG_CONFIG_HOME", home + "/.config") + "/mireholt/prefs.json";
    }
    while (p.data.size() > 1 && p.data.back() == '/') p.data.pop_back();
    // An explicit argument wins over the environment variable, which wins over the search beside
    // the program.
    p.content = !contentDir.empty() ? contentDir : EnvOr("MIREHOLT_CONTENT_DIR", DefaultContentFolder());
    std::error_code ec;
    // With ec a failure does not throw, so the folder may still be missing afterwards.
    std::filesystem::create_directories(p.data, ec);
}

const std::string& Application::persistentDataPath() {
    EnsureConfigured();
    return P().data;
}
const std::string& Application::dataPath() {
    EnsureConfigured();
    return P().content;
}
const std::string& Application::prefsPath() {
    EnsureConfigured();
    return P().prefs;
}
bool Application::hasDataDirOverride() {
    EnsureConfigured();
    return P().dataDirGiven;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

namespace {
struct Launch {
    pid_t pid;
    std::function<void()> onFailed;
};
std::vector<Launch>& Launches() {
    static std::vector<Launch> l;
    return l;
}

// Once a frame while launchers run: each is reaped when it ends, and one that ended with an
// error is reported. A launcher that keeps running (a browser in the foreground) succeeded.
void PollLaunches() {
    std::vector<Launch>& launches = Launches();
    std::vector<std::function<void()>> failed;
    for (auto it = launches.begin(); it != launches.end();) {
        int status = 0;
        // WNOHANG makes this return 0 at once for a launcher still running, so the frame never
        // waits.
        const pid_t r = waitpid(it->pid, &status, WNOHANG);
        if (r == 0) {
            ++it;
            continue;
        }
        // Exit code 0 is the only success: code 3, death by a signal or a failed waitpid all count
        // as failure.
        if (r < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            Debug::LogWarning("The browser could not be started (the launcher reported an error)");
            if (it->onFailed) failed.push_back(std::move(it->onFailed));
        }
        it = launches.erase(it);
    }
    if (!launches.empty()) MainThread::Post(PollLaunches);
    // Run after the loop because a callback may call OpenURL, whose push_back would invalidate the
    // iterator.
    for (auto& f : failed) f();
}
} // namespace

bool Application::OpenURL(const std::string& url, std::function<void()> onLaunchFailed) {
    if (!IsWebAddress(url)) {
        Debug::LogWarning("Only http and https addresses are opened");
        return false;
    }
    // An installed opener replaces the launcher entirely: its result is returned and
    // onLaunchFailed is not used.
    if (Opener()) return Opener()(url);
    pid_t pid;
    // The address is one argument and no shell reads it, so & or ; in a query stays intact.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Debug::LogWarning("The browser could not be started (xdg-open is missing)");
        return false;
    }
    Launches().push_back({pid, std::move(onLaunchFailed)});
    MainThread::Post(PollLaunches);
    return true;
}

// Only records the request and returns; a later call replaces the exit code.
void Application::Quit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&engine::Application::ResetQuit);
