#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Worker threads that write finished files (images) so the main thread does not wait for the
// disk. Every file is written atomically (AtomicFile); writes to one path land in the order
// they were queued. Errors are queued for the main thread, which drains them with PollErrors.
class FileWriterThreads {
public:
    explicit FileWriterThreads(int threadCount = 2);
    // Waits for every queued write, then stops the threads. Unpolled errors are logged.
    ~FileWriterThreads();
    FileWriterThreads(const FileWriterThreads&) = delete;
    FileWriterThreads& operator=(const FileWriterThreads&) = delete;

    // The process's writer, made on first use.
    static FileWriterThreads& Shared();

    // Queues header followed by bytes for path and returns at once.
    void Write(std::string path, std::vector<uint8_t> bytes, std::vector<uint8_t> header = {});
    // Main thread: logs each error reported since the last call as a warning, and returns them.
    std::vector<std::string> PollErrors();
    // Blocks until every write queued before the call has finished (at quit, so that no file
    // is cut short).
    void WaitAll();
    // Writes queued or running.
    size_t pending() const;

private:
    struct Job {
        std::string path;
        std::vector<uint8_t> header;
        std::vector<uint8_t> bytes;
    };

    void Run();

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable workDone_;
    std::deque<Job> queue_;
    std::multiset<std::string> busyPaths_;
    std::vector<std::string> errors_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace engine
