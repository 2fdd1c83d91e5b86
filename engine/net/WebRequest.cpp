/*
 * Runs each request as a chain of curl transfers, one per hop, advanced by a poll. Send checks the
 * address, fixes the deadline and starts the first hop; PollAll lets curl work and passes ended
 * hops to HopDone, which starts the next hop or calls Finish. The shared pool maps each curl
 * handle to its WebTransfer: StartHop adds the entry and Detach removes it. Finish completes the
 * operation that Send returned, and HopDone returns right after it because a completion handler
 * may destroy the request. WebRequest is a thin front over its WebTransfer.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebAddressPolicy.h"

namespace engine {
namespace detail {

namespace {
using Clock = std::chrono::steady_clock;

// Running transfers share one multi handle, so connections are reused between requests. Nothing
// here opens curl: that waits for the first request sent.
struct TransferPool {
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    // Holds plain pointers without owning them; the WebTransfer destructor detaches a running hop,
    // so an entry does not outlive its transfer.
    std::unordered_map<CURL*, WebTransfer*> byHandle;
    // Tells whether the frame hook still lives in the runtime it was added to (a new runtime may
    // reuse an old one's address).
    std::weak_ptr<void> hookToken;
    Runtime* hookRuntime = nullptr;
};

TransferPool& Pool() {
    // Allocated once and never deleted, so a request destroyed during static destruction can still
    // detach from it.
    static TransferPool* pool = new TransferPool;
    return *pool;
}

// The shared multi handle, made on first use; null when curl is missing or out of memory.
CURLM* Multi() {
    TransferPool& pool = Pool();
    if (!pool.multi) {
        pool.curl = CurlLibrary::Get();
        if (pool.curl) pool.multi = pool.curl->multi_init();
    }
    return pool.multi;
}

// Other 3xx codes, such as 304, are not followed and count as the final response.
bool IsRedirectStatus(long code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

// Rounds up and stays between 1 ms and one day, because curl does not take 0 as "at once" but as
// its default or no limit. 0.0004 s gives ceil(0.4) = 1, and NaN fails the comparison and gives 1
// as well.
long ToMilliseconds(double seconds) {
    if (!(seconds > 0.0)) return 1;
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 24.0 * 3600.0 * 1000.0));
}

const std::string kUserAgent = std::string("Mireholt/") + MIREHOLT_VERSION;
} // namespace

// One request's state across its redirects; the transfer of the current hop lives in `easy_`.
class WebTransfer {
public:
    explicit WebTransfer(std::string url, std::unique_ptr<DownloadHandler> handler)
        : url_(std::move(url)), handler_(handler ? std::move(handler) : std::make_unique<DownloadHandler>()) {}
    // The operation is shared and can outlive the request, so one still pending is completed here;
    // otherwise whoever waits on it would wait forever. Detaching first keeps curl from calling
    // back into a dying object.
    ~WebTransfer() {
        if (easy_) Detach();
        if (op_ && !op_->isDone()) Finish(WebRequest::Result::ConnectionError, "Request aborted");
    }

    AsyncOperationPtr Send() {
        if (op_) {
            Debug::LogError("SendWebRequest called twice for " + url_);
            return op_;
        }
        op_ = std::make_shared<AsyncOperation>();
        // An Abort made before sending had no operation to end, so it takes effect here without
        // any network work.
        if (aborted_) {
            Finish(WebRequest::Result::ConnectionError, "Request aborted");
            return op_;
        }
        // Tested before the address because Check needs curl too, and would report a missing
        // library as a refused address.
        if (!CurlLibrary::Get()) {
            Finish(WebRequest::Result::ConnectionError, "web requests are unavailable: " + CurlLibrary::Error());
            return op_;
        }
        WebAddressPolicy::Verdict verdict = WebAddressPolicy::Check(url_);
        if (!verdict.allowed) {
            Finish(WebRequest::Result::ConnectionError, "refused address: " + verdict.reason);
            return op_;
        }
        loopbackHttp_ = verdict.loopbackHttp;
        // One deadline covers all hops: with a timeout of 30 s and a first hop that took 12 s, the
        // redirected hop gets the remaining 18 s.
        deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(std::max(timeout_, 0.001)));
        if (Runtime* rt = Runtime::current()) EnsureHook(*rt);
        StartHop(url_);
        return op_;
    }

    void Abort() {
        if (!op_) {
            aborted_ = true;
            return;
        }
        if (op_->isDone()) return;
        if (easy_) Detach();
        Finish(WebRequest::Result::ConnectionError, "Request aborted");
    }

    // The current hop ended with `code`.
    void HopDone(CURLcode code) {
        const CurlLibrary& curl = *Pool().curl;
        long status = 0;
        // Status and redirect target are read before Detach, which frees the handle; the string
        // behind location belongs to that handle, so it is copied.
        curl.easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        std::string redirect;
        if (curl.easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) redirect = location;
        std::string curlError = errorBuffer_;
        Detach();
        // A hop that got no response reports 0, and the code of an earlier hop is then kept.
        if (status != 0) responseCode_ = status;

        if (code != CURLE_OK) {
            // A body refused by OnBody reaches this point as a plain write error, so tooLarge_
            // tells the cause; the other code is curl's own refusal of an announced length above
            // the limit.
            if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
                Finish(WebRequest::Result::DataProcessingError,
                       "the response is larger than the limit of " + std::to_string(maxBytes_) + " bytes");
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                Finish(WebRequest::Result::ConnectionError,
                       "Request timeout" + (curlError.empty() ? std::string() : " (" + curlError + ")"));
            } else {
                Finish(WebRequest::Result::ConnectionError,
                       curlError.empty() ? std::string(curl.easy_strerror(code)) : curlError);
            }
            return;
        }
        if (IsRedirectStatus(status) && !redirect.empty()) {
            // Counts before comparing: with a limit of 5, the fifth redirect is followed and the
            // sixth ends the request.
            if (++redirects_ > WebRequest::kMaxRedirects) {
                Finish(WebRequest::Result::ConnectionError,
                       "Redirect limit exceeded (more than " + std::to_string(WebRequest::kMaxRedirects) + ")");
                return;
            }
            // loopbackHttp_ describes the address first sent, not the last hop, so the start of
            // the chain decides what may follow.
            WebAddressPolicy::Verdict verdict = WebAddressPolicy::CheckRedirect(loopbackHttp_, redirect);
            if (!verdict.allowed) {
                Finish(WebRequest::Result::ConnectionError, "redirect refused: " + verdict.reason);
                return;
            }
            StartHop(redirect);
            return;
        }
        if (status >= 400) {
            Finish(WebRequest::Result::ProtocolError, "HTTP error " + std::to_string(status));
            return;
        }
        // The handler processes the content before the operation completes, so waiters find it
        // ready. A handler that refuses has a non-empty error by now, which is why the text alone
        // decides the result.
        handler_->Finish(true);
        if (!handler_->error().empty()) Finish(WebRequest::Result::DataProcessingError, handler_->error());
        else Finish(WebRequest::Result::Success, "");
    }

    void UpdateProgress() {
        if (!easy_ || !op_) return;
        curl_off_t length = -1;
        Pool().curl->easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // The length is -1 when the server gave none, and an empty body would divide by zero;
        // progress then stays as it was.
        if (length > 0) op_->SetProgress(std::min(1.0f, static_cast<float>(downloaded_) / static_cast<float>(length)));
    }

    static void EnsureHook(Runtime& runtime) {
        TransferPool& pool = Pool();
        // Both tests are needed: the address tells which runtime it is, the token whether the hook
        // added there still exists.
        if (pool.hookRuntime == &runtime && !pool.hookToken.expired()) return;
        AddHook(runtime);
    }
    static void AddHook(Runtime& runtime) {
        TransferPool& pool = Pool();
        auto token = std::make_shared<char>(0);
        // The hook's lambda holds the only lasting reference to the token, so the pool's weak
        // pointer expires when the hook is destroyed.
        runtime.AddHook(FramePhase::Input, [token] { PollAll(); });
        pool.hookToken = token;
        pool.hookRuntime = &runtime;
    }

    static void PollAll() {
        TransferPool& pool = Pool();
        if (pool.byHandle.empty()) return;
        const CurlLibrary& curl = *pool.curl;
        int running = 0;
        CURLMcode mc = curl.multi_perform(pool.multi, &running);
        if (mc != CURLM_OK) Debug::LogError(std::string("web requests: ") + curl.multi_strerror(mc));
        // Results are gathered before any is handled: HopDone removes handles and may add new
        // ones, and a curl message is no longer valid once its handle is removed.
        std::vector<std::pair<CURL*, CURLcode>> done;
        int left = 0;
        while (CURLMsg* msg = curl.multi_info_read(pool.multi, &left))
            if (msg->msg == CURLMSG_DONE) done.emplace_back(msg->easy_handle, msg->data.result);
        for (auto& [easy, code] : done) {
            // A completion handler may have destroyed or aborted other requests meanwhile.
            auto it = pool.byHandle.find(easy);
            if (it != pool.byHandle.end()) it->second->HopDone(code);
        }
        // Ended hops have left the map by now, so this reaches running transfers, including hops
        // just started by a redirect.
        for (auto& [easy, transfer] : pool.byHandle) transfer->UpdateProgress();
    }

    // Settings and state read by WebRequest.
    std::string url_;
    std::unique_ptr<DownloadHandler> handler_;
    double connectTimeout_ = WebRequest::kDefaultConnectTimeout;
    double timeout_ = WebRequest::kDefaultTimeout;
    uint64_t maxBytes_ = WebRequest::kDefaultMaxBytes;
    AsyncOperationPtr op_;
    WebRequest::Result result_ = WebRequest::Result::InProgress;
    long responseCode_ = 0;
    std::string error_;
    uint64_t downloaded_ = 0;

private:
    static size_t OnBody(char* bytes, size_t size, size_t count, void* user) {
        auto* self = static_cast<WebTransfer*>(user);
        size_t n = size * count;
        self->downloaded_ += n;
        uint64_t held = self->handler_->data().size();
        // With a limit of 10 and 8 bytes held, a chunk of 2 is stored and a chunk of 3 is refused
        // whole, so the body never holds part of it.
        if (held + n > self->maxBytes_) {
            self->tooLarge_ = true;
            return n == 0 ? 1 : 0;  // any count other than n aborts the transfer
        }
        self->handler_->Append(bytes, n);
        return n;
    }

    void StartHop(const std::string& url) {
        // Each hop starts with an empty body, so the text of a redirect response is not mixed into
        // the final content.
        handler_->Restart();
        downloaded_ = 0;
        tooLarge_ = false;
        errorBuffer_[0] = '\0';
        double remaining = std::chrono::duration<double>(deadline_ - Clock::now()).count();
        if (remaining <= 0.0) {
            Finish(WebRequest::Result::ConnectionError, "Request timeout");
            return;
        }
        CURLM* multi = Multi();
        CURL* easy = multi ? Pool().curl->easy_init() : nullptr;
        if (!easy) {
            Finish(WebRequest::Result::ConnectionError, "the request could not be created");
            return;
        }
        const CurlLibrary& curl = *Pool().curl;
        // Judged again for this address, since loopbackHttp_ tells only about the start and a
        // loopback chain may have moved on to https.
        bool loopback = WebAddressPolicy::Check(url).loopbackHttp;
        curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Only this hop's own protocol is spoken; redirects are checked here, never by curl.
        curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https");
        curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl.easy_setopt(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
        // Keeps curl from using signals for its timeouts, which would affect the whole process.
        curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(connectTimeout_));
        curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, ToMilliseconds(remaining));
        // curl reads 0 as no limit; the body callback still refuses every byte then.
        if (maxBytes_ > 0) curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
        curl.easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent.c_str());
        // The "*" turns proxies off for all hosts, so a proxy set in the environment does not
        // receive loopback requests.
        if (loopback) curl.easy_setopt(easy, CURLOPT_NOPROXY, "*");
        curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody);
        // curl keeps this pointer and the error buffer's address until the handle is cleaned up,
        // so the transfer must stay in place and be detached before it goes.
        curl.easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
        CURLMcode mc = curl.multi_add_handle(multi, easy);
        if (mc != CURLM_OK) {
            curl.easy_cleanup(easy);
            Finish(WebRequest::Result::ConnectionError, curl.multi_strerror(mc));
            return;
        }
        // Set only once the multi handle has accepted it; a non-null easy_ therefore means there
        // is something for Detach to remove, and the failure paths above leave it null.
        easy_ = easy;
        Pool().byHandle[easy] = this;
    }

    // Needs a non-null easy_. The handle leaves the multi handle before cleanup, the order libcurl
    // requires.
    void Detach() {
        TransferPool& pool = Pool();
        pool.byHandle.erase(easy_);
        pool.curl->multi_remove_handle(pool.multi, easy_);
        pool.curl->easy_cleanup(easy_);
        easy_ = nullptr;
    }

    // Completion handlers may destroy the request, so nothing of `this` is touched after them.
    void Finish(WebRequest::Result result, std::string error) {
        result_ = result;
        error_ = std::move(error);
        // Marks the handler done without processing its content; it does nothing when the handler
        // has already finished.
        if (result != WebRequest::Result::Success) handler_->Finish(false);
        // The local copy keeps the operation alive through Complete() even if a handler destroys
        // this transfer and its op_. Result and error are set earlier so that those handlers can
        // read them.
        AsyncOperationPtr op = op_;
        op->Complete();
    }

    CURL* easy_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    bool loopbackHttp_ = false;
    bool tooLarge_ = false;
    bool aborted_ = false;
    int redirects_ = 0;
    Clock::time_point deadline_{};
};

} // namespace detail

using detail::WebTransfer;

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) { return std::make_unique<WebRequest>(std::move(url)); }

WebRequest::WebRequest(std::string url, std::unique_ptr<DownloadHandler> handler)
    : transfer_(std::make_unique<WebTransfer>(std::move(url), std::move(handler))) {}

// Defined here because the unique_ptr can delete a WebTransfer only where that class is complete.
WebRequest::~WebRequest() = default;

const std::string& WebRequest::url() const { return transfer_->url_; }
double WebRequest::connectTimeout() const { return transfer_->connectTimeout_; }
void WebRequest::SetConnectTimeout(double seconds) { transfer_->connectTimeout_ = seconds; }
double WebRequest::timeout() const { return transfer_->timeout_; }
void WebRequest::SetTimeout(double seconds) { transfer_->timeout_ = seconds; }
uint64_t WebRequest::maxBytes() const { return transfer_->maxBytes_; }
void WebRequest::SetMaxBytes(uint64_t bytes) { transfer_->maxBytes_ = bytes; }
DownloadHandler* WebRequest::downloadHandler() const { return transfer_->handler_.get(); }

void WebRequest::SetDownloadHandler(std::unique_ptr<DownloadHandler> handler) {
    if (transfer_->op_) {
        Debug::LogError("the download handler of a request cannot change after it was sent");
        return;
    }
    // Null becomes a plain handler, since the transfer uses handler_ without checking it.
    transfer_->handler_ = handler ? std::move(handler) : std::make_unique<DownloadHandler>();
}

AsyncOperationPtr WebRequest::SendWebRequest() { return transfer_->Send(); }
void WebRequest::Abort() { transfer_->Abort(); }
bool WebRequest::isDone() const { return transfer_->op_ && transfer_->op_->isDone(); }
// Also InProgress before sending; isDone() is what tells a finished request.
WebRequest::Result WebRequest::result() const { return transfer_->result_; }
long WebRequest::responseCode() const { return transfer_->responseCode_; }
const std::string& WebRequest::error() const { return transfer_->error_; }
uint64_t WebRequest::downloadedBytes() const { return transfer_->downloaded_; }
float WebRequest::downloadProgress() const { return transfer_->op_ ? transfer_->op_->progress() : 0.0f; }

void WebRequest::Install(Runtime& runtime) { WebTransfer::EnsureHook(runtime); }
void WebRequest::PollAll() { WebTransfer::PollAll(); }
// A request holds one handle at a time, so following redirects does not count it twice.
int WebRequest::activeCount() { return static_cast<int>(detail::Pool().byHandle.size()); }

} // namespace engine
