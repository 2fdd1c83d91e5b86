/*
 * Runs the real zenity dialog on a private display, through the same CommonFileDialogs call the
 * program uses. Open starts the modal call on a worker thread; the test thread waits for the
 * helper's process id, then for its window, drives the dialog with xdotool or a signal, and waits
 * for the result. The two threads share the process id and a finished flag as atomics, while the
 * record and the result are read after the worker has been joined. Tests are skipped when the
 * programs they need are not installed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ChildProcess.h"
#include "engine/platform/CommonFileDialogs.h"
#include "engine/platform/HelperFileDialogBackend.h"
#include "support/VirtualDisplay.h"


namespace engine {
namespace {

using namespace std::chrono_literals;

// Falls back to the two usual folders when PATH is not set, since getenv then returns null.
std::optional<std::string> Find(const std::string& name) {
    const char* path = std::getenv("PATH");
    return ChildProcess::FindInPath(name, path ? path : "/usr/bin:/bin");
}

// Opens zenity's dialog through CommonFileDialogs on a worker thread (the call is modal) and
// drives it from the test thread.
class RealFileDialog : public testing::Test {
protected:
    void SetUp() override {
        // A skip in the set-up leaves out the test body, but TearDown still runs. It therefore has
        // to cope with a worker and a folder that were never created.
        if (!Find("zenity")) GTEST_SKIP() << "zenity is not installed: the real dialog was not opened";
        std::string why;
        // The display must be up before the helper starts. The x11 setting keeps GTK from choosing
        // Wayland, so the window appears where the X tools look for it.
        if (!display_.Start("1024x768x24", why)) GTEST_SKIP() << why << ": the real dialog was not opened";
        ::setenv("GDK_BACKEND", "x11", 1);
        xdotool_ = Find("xdotool");
        std::string pattern = (std::filesystem::temp_directory_path() / "mireholt-realdialog-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::ofstream(folder_ + "/Castle one.mhs") << "layout";

        HelperFileDialogBackend::Options options = HelperFileDialogBackend::DefaultOptions();
        // With zenity alone in the list, a failed start cannot fall through to a different dialog
        // that these tests do not know how to drive.
        options.helpers = {HelperFileDialogBackend::Helper::Zenity};
        options.onStarted = [this](pid_t pid) { pid_ = pid; };
        CommonFileDialogs::SetBackend(std::make_shared<HelperFileDialogBackend>(options));
    }
    void TearDown() override {
        // The worker is still joinable when a test stopped early. Destroying a joinable thread
        // would end the whole program, and joining alone could block for as long as the dialog is
        // open, so the helper is killed first.
        if (worker_.joinable()) {
            // The check matters because the id starts at -1, and kill with -1 signals every
            // process the user is allowed to signal.
            if (pid_ > 0) ::kill(pid_, SIGKILL);
            worker_.join();
        }
        // The backend is taken out only after the join, when no call can be using it any more.
        CommonFileDialogs::SetBackend(nullptr);
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

    void Open(const std::string& title) {
        // The length 27 is 8 + 6 + 10 + 2 for the four texts with their NULs, plus the literal's
        // own closing NUL. That last one makes the double NUL that ends the list.
        record_.lpstrFilter = std::string("Layouts\0*.mhs\0All files\0*\0", 27);
        record_.lpstrFile = std::string(1024, '\0');
        record_.nMaxFile = 1024;
        record_.lpstrInitialDir = folder_;
        record_.lpstrTitle = title;
        record_.lpstrDefExt = "mhs";
        record_.Flags = OpenFileName::kOpenFlags;
        // The record is complete before the thread starts and belongs to the worker until it ends.
        // The flag is set after the result is stored, so whoever sees it set also sees the result.
        worker_ = std::thread([this] {
            result_ = CommonFileDialogs::GetOpenFileName(record_);
            finished_ = true;
        });
    }

    // The helper's process id, once it runs.
    pid_t WaitForHelper() {
        // Gives up after ten seconds, or earlier if the call ended without a helper. The id is
        // then still -1, which the tests check for.
        auto end = std::chrono::steady_clock::now() + 10s;
        while (pid_ <= 0 && !finished_ && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
        return pid_;
    }

    // True once a window whose title starts with `prefix` (letters and spaces only: xdotool
    // reads it as a pattern) is mapped on the private display.
    bool WaitForWindow(const std::string& prefix) {
        auto end = std::chrono::steady_clock::now() + 15s;
        while (!finished_ && std::chrono::steady_clock::now() < end) {
            if (xdotool_) {
                // The caret ties the pattern to the start of the title, which is why the prefix
                // must not contain characters with a meaning in patterns.
                auto found = ChildProcess::Run({*xdotool_, "search", "--onlyvisible", "--name", "^" + prefix});
                if (found.exited && found.exitCode == 0 && !found.out.empty()) {
                    // Only the first window id is kept when several match. It is set on this path
                    // alone, so tests that use window_ need xdotool.
                    window_ = found.out.substr(0, found.out.find('\n'));
                    return true;
                }
            } else if (auto xwininfo = Find("xwininfo")) {
                // xwininfo prints titles in quotes, so the quote in front of the prefix plays the
                // part of the caret above.
                auto tree = ChildProcess::Run({*xwininfo, "-root", "-tree"});
                if (tree.out.find("\"" + prefix) != std::string::npos) return true;
            } else {
                // With neither tool the window cannot be seen; the dialog is given one second and
                // then taken as open.
                std::this_thread::sleep_for(1s);
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Needs xdotool_ to hold a path, so the tests that call this check for it first. The pause
    // gives the dialog time to react before the next step.
    void Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), *xdotool_);
        ChildProcess::Run(args);
        std::this_thread::sleep_for(200ms);
    }

    // After true the worker has been joined, and the record and result may be read freely. After
    // false it is still running and is left to TearDown.
    bool WaitForResult() {
        auto end = std::chrono::steady_clock::now() + 10s;
        while (!finished_ && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
        if (!finished_) return false;
        worker_.join();
        return true;
    }

    // Linux lists a process's arguments in this file, each closed by a NUL, so blanks and shell
    // characters inside an argument stay intact. The list is empty if the process is already gone.
    std::vector<std::string> CommandLine(pid_t pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find('\0', start);
            args.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return args;
    }

    testsupport::VirtualDisplay display_;
    std::optional<std::string> xdotool_;
    std::string folder_;
    std::string window_;
    OpenFileName record_;
    FileDialogResult result_;
    std::thread worker_;
    // Written by the backend's start callback and read by the test thread; -1 until a helper runs.
    std::atomic<pid_t> pid_{-1};
    std::atomic<bool> finished_{false};
};

TEST_F(RealFileDialog, OpensWithTheRecordsTextsAndAKillIsAFailure) {
    const std::string title = "Mireholt test; $(not a command)";
    Open(title);
    pid_t pid = WaitForHelper();
    ASSERT_GT(pid, 0) << result_.Error;
    ASSERT_TRUE(WaitForWindow("Mireholt test")) << "no dialog window appeared";

    // The command line has to be read while the helper is alive, so this comes before the signal.
    std::vector<std::string> args = CommandLine(pid);
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(std::filesystem::path(args[0]).filename(), "zenity");
    // The first entry is compared by file name only, since it may be a full path, and is then
    // dropped so that the options can be compared exactly.
    args.erase(args.begin());
    EXPECT_EQ(args, (std::vector<std::string>{"--file-selection", "--title=" + title, "--filename=" + folder_ + "/",
                                              "--file-filter=Layouts | *.mhs", "--file-filter=All files | *"}));

    ::kill(pid, SIGTERM);
    // A helper ended from outside must count as a failure. Reported as cancelled, it would look
    // like the user's own choice.
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(result_.Status, FileDialogStatus::Failed);
    EXPECT_NE(result_.Error.find("signal"), std::string::npos) << result_.Error;
}

TEST_F(RealFileDialog, EscapeCancels) {
    if (!xdotool_) GTEST_SKIP() << "xdotool is not installed: the dialog cannot be driven";
    Open("Mireholt cancel test");
    ASSERT_GT(WaitForHelper(), 0);
    ASSERT_TRUE(WaitForWindow("Mireholt cancel test"));
    // Keys go to whichever window has the focus, so the focus is set and waited for before Escape
    // is sent.
    Xdotool({"windowfocus", "--sync", window_});
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(WaitForResult()) << "the dialog did not close";
    EXPECT_EQ(result_.Status, FileDialogStatus::Cancelled) << result_.Error;
    EXPECT_EQ(result_.Path, "");
}

TEST_F(RealFileDialog, TypedFileIsChosen) {
    if (!xdotool_) GTEST_SKIP() << "xdotool is not installed: the dialog cannot be driven";
    Open("Mireholt choose test");
    ASSERT_GT(WaitForHelper(), 0);
    ASSERT_TRUE(WaitForWindow("Mireholt choose test"));
    Xdotool({"windowfocus", "--sync", window_});
    // In GTK's file chooser this shortcut opens the field for typing a path. The typed file was
    // created in SetUp, and its name has a blank to show that the path comes back in one piece.
    Xdotool({"key", "ctrl+l"});
    Xdotool({"type", folder_ + "/Castle one.mhs"});
    Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitForResult()) << "the dialog did not close";
    EXPECT_EQ(result_.Status, FileDialogStatus::Chosen) << result_.Error;
    EXPECT_EQ(result_.Path, folder_ + "/Castle one.mhs");
    EXPECT_EQ(record_.lpstrFile, result_.Path);
}

} // namespace
} // namespace engine
