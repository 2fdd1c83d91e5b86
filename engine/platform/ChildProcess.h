#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Runs a helper program directly (posix_spawnp, never a shell) and waits for it, collecting what
// it writes. Each argument reaches the program as it stands. The child gets /dev/null as input,
// no descriptor of ours beyond its output pipes, and our environment.
class ChildProcess {
public:
    struct Outcome {
        bool started = false;
        // Why it did not start.
        std::string startError;
        // Exited normally with `exitCode`, or ended by `signal`.
        bool exited = false;
        int exitCode = -1;
        int signal = 0;
        std::string out;
        std::string err;
        // More than the limit was written to standard output; `out` holds the first part.
        bool outputTruncated = false;
    };

    // `onStarted` runs on the calling thread with the child's id once it runs.
    static Outcome Run(const std::vector<std::string>& argv, const std::function<void(pid_t)>& onStarted = {},
                       size_t maxOutput = 64 * 1024);

    // The first executable called `name` in the colon-separated `path` list.
    static std::optional<std::string> FindInPath(const std::string& name, const std::string& path);
};

} // namespace engine
