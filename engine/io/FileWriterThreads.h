#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Worker threads that write finished files (images) so the main thread does not wait for the
// disk. Every file is written atomically (AtomicFile); writes to one path land in the order
// they were queued. A write with a completion reports its outcome through it, on the main thread
// in a later frame (MainThread::Post); errors of writes without one are queued for the main
// thread, which drains them with PollErrors.
class FileWriterThreads {
public:
    // ok, and the reason when not ok; runs on the main thread.
    using Completion = std::function<void(bool ok, const std::string& error)>;

    explicit FileWriterThreads(int threadCount = 2);
    // Waits for every queued write, then stops the threads. Unpolled errors are logged.
    ~FileWriterThreads();
    FileWriterThreads(const FileWriterThreads&) = delete;
    FileWriterThreads& operator=(const FileWriterThreads&) = delete;

    // The process's writer, made on first use.
    static FileWriterThreads& Shared();

    // Queues header followed by bytes for path and returns at once.
    void Write(std::string path, std::vector<uint8_t> bytes, std::vector<uint8_t> header = {});
    // The same, with the outcome reported to `done` (which must not be empty).
    void Write(std::string path, std::vector<uint8_t> bytes, std::vector<uint8_t> header, Completion done);
    // Runs `work` on a writer thread, in queue order with the writes and tasks for the same path
    // (a file `work` writes itself, with its own safety); what it throws is the error given to
    // `done`, on the main thread like a write's.
    void Submit(std::string path, std::function<void()> work, Completion done);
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
        Completion done;
        std::function<void()> work;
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
