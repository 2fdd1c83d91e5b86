#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace engine {

// A cpp-httplib server on 127.0.0.1 at a port the system picks, serving from its own thread
// until the end of the test. Handlers that wait do so through WaitForRelease, which the
// destructor ends, so stopping never hangs.
class LoopbackServer {
public:
    LoopbackServer() {
        // One request a connection: no idle connection keeps stop() waiting.
        server_.set_keep_alive_max_count(1);
        server_.set_keep_alive_timeout(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("no loopback port");
    }
    ~LoopbackServer() {
        Release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }
    // Call once the handlers are set.
    void Start() {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be lost, and the thread would never end.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requestCount() const { return requests_.load(); }
    void CountRequest() { ++requests_; }

    // Blocks a handler until the test ends or `limit` passes; true when released.
    bool WaitForRelease(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return released_cv_.wait_for(lock, limit, [this] { return released_; });
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        released_cv_.notify_all();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable released_cv_;
    bool released_ = false;
};

} // namespace engine
