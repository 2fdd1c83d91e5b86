/*
 * Runs file jobs on a small pool of threads fed from one queue. Write and Submit append a job and
 * wake a worker; Run picks it, does the disk work without the lock, then reports through the job's
 * completion or through errors_. The queue, the busy paths, the running count, the errors and the
 * stop flag are all guarded by mutex_. A job counts as pending until its outcome has been handed
 * on, which is what WaitAll and the destructor depend on.
 */
#include "engine/io/FileWriterThreads.h"

#include <algorithm>

#include "engine/core/MainThread.h"
#include "engine/log/Log.h"
#include "engine/io/AtomicFile.h"

namespace engine {

FileWriterThreads::FileWriterThreads(int threadCount) {
    // At least one worker is needed, or queued jobs would never run and WaitAll would never
    // return.
    threadCount = std::max(1, threadCount);
    for (int i = 0; i < threadCount; ++i) threads_.emplace_back([this] { Run(); });
}

FileWriterThreads::~FileWriterThreads() {
    // The queue is drained before stopping_ is set, and the threads are joined before the last
    // PollErrors, so that no late error is missed.
    WaitAll();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& t : threads_) t.join();
    PollErrors();
}

FileWriterThreads& FileWriterThreads::Shared() {
    static FileWriterThreads writer;
    return writer;
}

void FileWriterThreads::Write(std::string path, std::vector<uint8_t> bytes, std::vector<uint8_t> header) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(path), std::move(header), std::move(bytes), {}, {}});
    }
    // One wake-up is enough: if the woken worker finds the path busy it sleeps again, and the
    // worker that finishes that path wakes them all.
    workAvailable_.notify_one();
}

void FileWriterThreads::Write(std::string path, std::vector<uint8_t> bytes, std::vector<uint8_t> header,
                              Completion done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(path), std::move(header), std::move(bytes), std::move(done), {}});
    }
    workAvailable_.notify_one();
}

// Here path is the ordering key and a label for messages; Run does not open it for such a job.
// With an empty done, a failure goes to errors_ as for a plain write.
void FileWriterThreads::Submit(std::string path, std::function<void()> work, Completion done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(path), {}, {}, std::move(done), std::move(work)});
    }
    workAvailable_.notify_one();
}

std::vector<std::string> FileWriterThreads::PollErrors() {
    std::vector<std::string> errors;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short, so workers are not held up while the lines are logged.
        errors.swap(errors_);
    }
    for (const std::string& e : errors) Log::Warning("FileWriterThreads: " + e);
    return errors;
}

void FileWriterThreads::WaitAll() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, as taken jobs have left it already. A job's work must not call
    // this: its own job keeps running_ above zero. Completions have been posted by the time it
    // returns, but may not have run yet.
    workDone_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

size_t FileWriterThreads::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_;
}

// Each worker takes the oldest job whose path no other worker is writing, so two writes of one
// file never race and the later one always lands last.
void FileWriterThreads::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        auto next = queue_.end();
        workAvailable_.wait(lock, [&] {
            // With A, A, B queued and two workers, the first takes A; the second skips the other
            // A, whose path is busy, and takes B. The iterator stays valid because the lock is
            // held from this search until the erase.
            next = std::find_if(queue_.begin(), queue_.end(),
                                [&](const Job& job) { return !busyPaths_.contains(job.path); });
            return next != queue_.end() || (stopping_ && queue_.empty());
        });
        // No job was found, so the wait ended because of stopping_ with an empty queue. While
        // stopping with only held-back jobs left, the worker keeps waiting for them.
        if (next == queue_.end()) return;
        Job job = std::move(*next);
        queue_.erase(next);
        busyPaths_.insert(job.path);
        ++running_;
        lock.unlock();

        std::string error;
        std::string_view header(reinterpret_cast<const char*>(job.header.data()), job.header.size());
        bool ok = false;
        // An exception leaving a thread function would end the process, so each one becomes an
        // error text here.
        try {
            if (job.work) {
                job.work();
                ok = true;
            } else {
                ok = AtomicFile::WriteWithHeader(job.path, header, job.bytes.data(), job.bytes.size(), &error);
            }
        } catch (const std::exception& e) {
            error = job.work ? std::string(e.what()) : job.path + ": " + e.what();
        } catch (...) {
            error = job.path + ": unknown error";
        }
        // What the task captured is destroyed here, outside the lock and before the outcome is
        // posted.
        job.work = nullptr;
        job.bytes = {};
        // Noted before job.done is moved away, because the choice whether to store the error comes
        // later.
        const bool reported = static_cast<bool>(job.done);
        if (reported) MainThread::Post([done = std::move(job.done), ok, error] { done(ok, error); });

        lock.lock();
        if (!ok && !reported) errors_.push_back(std::move(error));
        // Only now may another worker take this path. Erasing through an iterator removes a single
        // entry.
        busyPaths_.erase(busyPaths_.find(job.path));
        --running_;
        // A job held back for this path may now go, and WaitAll may be done.
        workAvailable_.notify_all();
        workDone_.notify_all();
    }
}

} // namespace engine
