/*
 * Starts a program with its output on two pipes, drains both until they close, then waits for the
 * exit status. The order matters: our copies of the write ends must be closed before reading, and
 * the wait comes last because a child blocked on a full pipe would never exit. A separate search
 * finds an executable in a path list without starting it.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {
namespace {

// Owns both ends of a pipe, with -1 for an end that is closed or was never opened. The destructor
// closes what is left, so each early return in Run releases its descriptors.
struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe() {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
    bool Open() {
        int fds[2];
        // Close-on-exec keeps these ends out of other programs the process may start meanwhile; a
        // stray write end there would hold off the end of file.
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void CloseWrite() {
        if (write >= 0) ::close(write);
        write = -1;
    }
};

// Does one read per call, after poll reported the descriptor. Output past the limit is still read
// but dropped, so the child can keep writing. With a limit of 65536, 65000 bytes held and 4096
// read, 536 are kept and `truncated` is set.
void Collect(int fd, std::string& into, size_t limit, bool& truncated, bool& open) {
    char buffer[4096];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // Zero is the end of the stream; an error other than the two above also ends it, so the poll
    // loop can finish.
    if (n <= 0) {
        open = false;
        return;
    }
    size_t room = into.size() < limit ? limit - into.size() : 0;
    size_t take = std::min(room, static_cast<size_t>(n));
    into.append(buffer, take);
    if (take < static_cast<size_t>(n)) truncated = true;
}

} // namespace

ChildProcess::Outcome ChildProcess::Run(const std::vector<std::string>& argv, const std::function<void(pid_t)>& onStarted,
                                        size_t maxOutput) {
    Outcome outcome;
    if (argv.empty()) {
        outcome.startError = "no program to run";
        return outcome;
    }
    Pipe out, err;
    if (!out.Open() || !err.Open()) {
        outcome.startError = std::string("no pipe: ") + std::strerror(errno);
        return outcome;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    // Comes after the two dup2 actions, which still need the pipe descriptors that this closes in
    // the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    std::vector<char*> args;
    // The pointers refer to the strings in `argv`, which outlive the spawn call; the list must end
    // with a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawnp returns its error code instead of setting errno.
        outcome.startError = std::strerror(rc);
        return outcome;
    }
    outcome.started = true;
    out.CloseWrite();
    err.CloseWrite();
    if (onStarted) onStarted(pid);

    bool outOpen = true, errOpen = true, errTruncated = false;
    while (outOpen || errOpen) {
        pollfd fds[2];
        int n = 0;
        if (outOpen) fds[n++] = {out.read, POLLIN, 0};
        if (errOpen) fds[n++] = {err.read, POLLIN, 0};
        if (::poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (fds[i].fd == out.read) Collect(out.read, outcome.out, maxOutput, outcome.outputTruncated, outOpen);
            else Collect(err.read, outcome.err, maxOutput, errTruncated, errOpen);
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            outcome.startError = std::string("lost the helper: ") + std::strerror(errno);
            return outcome;
        }
    }
    if (WIFEXITED(status)) {
        outcome.exited = true;
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

std::optional<std::string> ChildProcess::FindInPath(const std::string& name, const std::string& path) {
    // A name with a slash would lead out of the listed folders, so it finds nothing.
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        // An empty entry means the current folder; a helper is never taken from there.
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate = dir + "/" + name;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace engine
