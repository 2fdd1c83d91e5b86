// The whole program in a window on an X server of its own, resized through many sizes by its
// script: the memory it holds afterwards comes back to within 20 MB of what it held before.
// Skipped, saying why, without Xvfb.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/ChildProcess.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

// The process's resident memory in bytes (VmRSS), or 0 when it cannot be read.
int64_t ResidentBytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return 0;
}

TEST(WindowResize, ResidentMemoryComesBackAfterManySizes) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer holds freed memory back in its quarantine, and the display libraries leave
    // blocks it reports at exit: neither says anything about the program's own memory.
    GTEST_SKIP() << "resident memory is not the program's own under the address sanitizer";
#endif
    const std::string program = std::string(MIREHOLT_BINARY_DIR) + "/mireholt";
    if (!fs::exists(program)) GTEST_SKIP() << "the program is not built: " << program;
    testsupport::VirtualDisplay xvfb;
    std::string why;
    if (!xvfb.Start("1920x1200x24", why)) GTEST_SKIP() << "no virtual display: " << why;

    char pattern[] = "/tmp/mireholt-resize-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    const std::string dir = pattern;
    // Each size is held for a frame, as in a drag; a few first sizes and back again before the
    // measure, so what a first resize makes once is not counted.
    std::ostringstream script;
    script << "wait 20\n";
    for (int i = 0; i < 4; ++i) script << "resize " << 900 + i * 200 << " " << 600 + i * 120 << "\n";
    script << "resize 1280 720\nwait 40\nshot " << dir << "/start.png\nwaitsec 1\n";
    for (int i = 0; i < 240; ++i) script << "resize " << 400 + (i * 37) % 1500 << " " << 300 + (i * 53) % 880 << "\n";
    script << "resize 1280 720\nwait 60\nshot " << dir << "/end.png\nwaitsec 1\nquit\n";
    std::ofstream(dir + "/resize.script") << script.str();

    std::atomic<int64_t> before{0}, after{0}, peak{0};
    std::thread watcher;
    std::atomic<bool> done{false};
    const auto outcome = engine::ChildProcess::Run(
        {program, "--data-dir", dir + "/data", "--size", "1280x720", "--script", dir + "/resize.script"},
        [&](pid_t pid) {
            watcher = std::thread([&, pid] {
                while (!done) {
                    const int64_t now = ResidentBytes(pid);
                    if (now > peak) peak = now;
                    if (!before && fs::exists(dir + "/start.png")) before = now;
                    if (!after && fs::exists(dir + "/end.png")) after = now;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
        });
    done = true;
    if (watcher.joinable()) watcher.join();
    fs::remove_all(dir);
    ASSERT_TRUE(outcome.started) << outcome.startError;
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << outcome.err;
    ASSERT_GT(before, 0) << outcome.err;
    ASSERT_GT(after, 0) << outcome.err;
    const int64_t mb = 1024 * 1024;
    EXPECT_LT(after - before, 20 * mb) << "before " << before / mb << " MB, after " << after / mb << " MB, peak "
                                       << peak / mb << " MB";
}

} // namespace
