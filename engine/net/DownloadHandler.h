#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace detail {
class WebTransfer;
}

// Keeps the body of a web request in memory. A request holds at most its size limit of bytes, so
// `data()` never grows past it.
class DownloadHandler {
public:
    DownloadHandler() = default;
    virtual ~DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;

    const std::vector<uint8_t>& data() const { return data_; }
    // The body's bytes as received (no decoding, no byte-order mark removed).
    std::string text() const { return std::string(data_.begin(), data_.end()); }
    // True once the request finished and the content was handled (or failed to be).
    bool isDone() const { return isDone_; }
    // Why the content could not be used; empty otherwise.
    const std::string& error() const { return error_; }

protected:
    // Called on the main thread once a successful response is complete. Returning false (with a
    // reason) fails the request as a data-processing error.
    virtual bool CompleteContent(std::string& error);

private:
    friend class detail::WebTransfer;
    void Restart() {
        data_.clear();
        isDone_ = false;
        error_.clear();
    }
    void Append(const char* bytes, size_t count) { data_.insert(data_.end(), bytes, bytes + count); }
    void Finish(bool successfulResponse);

    std::vector<uint8_t> data_;
    bool isDone_ = false;
    std::string error_;
};

} // namespace engine
