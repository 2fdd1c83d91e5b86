#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/net/DownloadHandler.h"

namespace engine {

class Runtime;

namespace detail {
class WebTransfer;
}

// A GET request run by libcurl and advanced once a frame on the main thread, before any Update.
// Only https is reached (plain http only to a loopback address, see WebAddressPolicy), with TLS
// verification on, no cookies and no credentials; redirects are followed only to https, at most
// kMaxRedirects. The body is capped at `maxBytes()`: a body of exactly the cap is accepted, one
// byte more ends the request. Destroying the request aborts a transfer still running, so a
// coroutine that owns it cancels it by ending or being stopped.
class WebRequest {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    static constexpr double kDefaultConnectTimeout = 10.0;
    static constexpr double kDefaultTimeout = 30.0;
    static constexpr int kMaxRedirects = 5;
    static constexpr uint64_t kDefaultMaxBytes = 64ull * 1024 * 1024;

    // A GET that keeps the body in a plain download handler.
    static std::unique_ptr<WebRequest> Get(std::string url);

    // No handler: a plain one is made.
    explicit WebRequest(std::string url, std::unique_ptr<DownloadHandler> handler = nullptr);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const;

    // Settings take effect at SendWebRequest. Seconds; a connect timeout per connection, the
    // total for the whole request including its redirects. Both end the request as a
    // connection error.
    double connectTimeout() const;
    void SetConnectTimeout(double seconds);
    double timeout() const;
    void SetTimeout(double seconds);
    uint64_t maxBytes() const;
    void SetMaxBytes(uint64_t bytes);

    DownloadHandler* downloadHandler() const;
    // Before sending only.
    void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler);

    // Starts the request; the operation is done when the request is, in a later frame (or at
    // once when the address is refused). A second call logs an error and returns the same one.
    AsyncOperationPtr SendWebRequest();
    // Ends a running request as a connection error ("Request aborted"); nothing once finished.
    void Abort();

    bool isDone() const;
    Result result() const;
    // The last response's status code; 0 before any response.
    long responseCode() const;
    // Why the request failed; empty on success and while running.
    const std::string& error() const;
    // Body bytes that arrived for the final response, including a chunk that crossed the cap.
    uint64_t downloadedBytes() const;
    // 0..1 when the body's length is known; 0 until then, 1 when done.
    float downloadProgress() const;

    // Advances every running request on each frame of the runtime. Requests install this on
    // Runtime::current() by themselves when sent; installing again is harmless.
    static void Install(Runtime& runtime);
    // Advances every running request now (what the frame hook does).
    static void PollAll();
    // Requests sent and not finished yet.
    static int activeCount();

private:
    friend class detail::WebTransfer;
    std::unique_ptr<detail::WebTransfer> transfer_;
};

} // namespace engine
