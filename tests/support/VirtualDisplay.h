#pragma once
// An X server of the test's own (Xvfb), so that windows and dialogs never land on anyone's screen
// and tests running side by side never share or steal a display. DISPLAY points at it while it
// lives.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ChildProcess.h"

extern char** environ;

namespace testsupport {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() { Stop(); }

    // Starts the server with one screen of the given geometry ("1280x1024x24") and points DISPLAY
    // at it; false with the reason in `why` when there is no Xvfb or it would not start.
    bool Start(const std::string& screen, std::string& why) {
        const char* path = std::getenv("PATH");
        const auto xvfb = engine::ChildProcess::FindInPath("Xvfb", path ? path : "/usr/bin:/bin");
        if (!xvfb) {
            why = "Xvfb is not installed";
            return false;
        }
        // Display numbers spread by process id: parallel tests letting Xvfb pick would reuse the
        // number a server that is still shutting down gives up, and lose its socket to it.
        for (int attempt = 0; attempt < 6; ++attempt) {
            const int number = 200 + static_cast<int>((static_cast<unsigned>(::getpid()) * 131u + attempt * 7919u) % 30000u);
            if (Launch(*xvfb, number, screen) && Answers(number)) {
                display_ = ":" + std::to_string(number);
                const char* old = std::getenv("DISPLAY");
                if (old) oldDisplay_ = old;
                ::setenv("DISPLAY", display_.c_str(), 1);
                return true;
            }
            Stop();
        }
        why = "Xvfb would not start";
        return false;
    }

    // ":N" while running, else empty.
    const std::string& display() const { return display_; }

    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (!display_.empty()) {
            if (oldDisplay_) ::setenv("DISPLAY", oldDisplay_->c_str(), 1);
            else ::unsetenv("DISPLAY");
            display_.clear();
        }
    }

private:
    // Runs the server and waits until it says it takes clients (it writes its number then).
    bool Launch(const std::string& xvfb, int number, const std::string& screen) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        std::vector<std::string> args{xvfb, ":" + std::to_string(number), "-displayfd", "3", "-nolisten", "tcp",
                                      "-screen", "0", screen};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            pid_ = -1;
            return false;
        }
        std::string said;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (said.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c[32];
            const ssize_t n = ::read(fds[0], c, sizeof c);
            if (n <= 0) break;  // the server ended (the number was taken)
            said.append(c, static_cast<size_t>(n));
        }
        ::close(fds[0]);
        return said.find('\n') != std::string::npos;
    }

    // Whether a client reaches the server through its socket file.
    static bool Answers(int number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; i < 50; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return false;
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
            const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
            ::close(fd);
            if (ok) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    pid_t pid_ = -1;
    std::string display_;
    std::optional<std::string> oldDisplay_;
};

} // namespace testsupport
