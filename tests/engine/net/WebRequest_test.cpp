#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

// The loopback servers come from cpp-httplib, whose compile flags (this macro among them) arrive
// with its link line; without it there is nothing to serve from.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
TEST(WebRequestLoopback, NeedsCppHttplib) {
    GTEST_SKIP() << "cpp-httplib is not linked into engine_net_tests, so the loopback tests did not run";
}
#else
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "engine/core/CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/net/DownloadHandlerTexture.h"
#include "engine/net/WebRequestTexture.h"
#include "engine/render/ImageConversion.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Result = WebRequest::Result;

class Host : public MonoBehaviour {};

// Frames run on the fixture's fixed clock, but the network is real: between frames the test
// sleeps a little, until the condition holds or the real-time bound passes.
class WebRequestTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        server_ = std::make_unique<LoopbackServer>();
    }
    void TearDown() override {
        server_.reset();
        CoreFixture::TearDown();
    }

    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // Sends and waits for the end; the request is returned for inspection.
    std::unique_ptr<WebRequest> Fetch(std::unique_ptr<WebRequest> request) {
        auto op = request->SendWebRequest();
        EXPECT_TRUE(StepUntil([&] { return op->isDone(); })) << "request did not finish: " << request->url();
        return request;
    }
    std::unique_ptr<WebRequest> Fetch(const std::string& path, uint64_t maxBytes = WebRequest::kDefaultMaxBytes) {
        auto request = WebRequest::Get(server_->Url(path));
        request->SetMaxBytes(maxBytes);
        return Fetch(std::move(request));
    }

    LoopbackServer& server() { return *server_; }

private:
    std::unique_ptr<LoopbackServer> server_;
};

TEST_F(WebRequestTest, SuccessKeepsBodyStatusAndCount) {
    server().server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello, loopback", "text/plain");
    });
    server().Start();

    auto request = Fetch("/hello");
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->downloadHandler()->text(), "hello, loopback");
    EXPECT_EQ(request->downloadedBytes(), 15u);
    EXPECT_TRUE(request->isDone());
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(WebRequest::activeCount(), 0);
}

TEST_F(WebRequestTest, NotFoundIsAProtocolErrorWithItsBody) {
    server().server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("nothing here", "text/plain");
    });
    server().Start();

    auto request = Fetch("/missing");
    EXPECT_EQ(request->result(), Result::ProtocolError);
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_NE(request->error().find("404"), std::string::npos) << request->error();
    EXPECT_EQ(request->downloadHandler()->text(), "nothing here");
}

TEST_F(WebRequestTest, ResultIsInProgressUntilAFrameAdvancesIt) {
    server().server().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server().Start();
    auto request = WebRequest::Get(server().Url("/x"));
    auto op = request->SendWebRequest();
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), Result::InProgress);
    EXPECT_EQ(WebRequest::activeCount(), 1);
    ASSERT_TRUE(StepUntil([&] { return op->isDone(); }));
    EXPECT_EQ(request->result(), Result::Success);
}

// ---------------------------------------------------------------- addresses and redirects

TEST_F(WebRequestTest, RefusedAddressesFailAtOnceWithoutContactingAnyone) {
    server().server().Get("/x", [this](const httplib::Request&, httplib::Response& res) {
        server().CountRequest();
        res.set_content("x", "text/plain");
    });
    server().Start();
    std::string port = std::to_string(server().port());
    for (const std::string& url : {"http://localhost:" + port + "/x", "https://user:secret@127.0.0.1:" + port + "/x",
                                  "ftp://127.0.0.1:" + port + "/x", std::string("/x")}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        auto op = request->SendWebRequest();
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(request->result(), Result::ConnectionError);
        EXPECT_NE(request->error().find("refused address"), std::string::npos) << request->error();
        EXPECT_EQ(WebRequest::activeCount(), 0);
    }
    Step(3);
    EXPECT_EQ(server().requestCount(), 0);
}

TEST_F(WebRequestTest, RedirectToPlainHttpElsewhereIsRefused) {
    // 0.0.0.0 is not a loopback address to the policy; should a fault follow it anyway, the
    // connection would still stay on this machine.
    server().server().Get("/away", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://0.0.0.0:9/landing");
    });
    server().server().Get("/byname", [this](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://localhost:" + std::to_string(server().port()) + "/landing");
    });
    server().server().Get("/landing", [this](const httplib::Request&, httplib::Response& res) {
        server().CountRequest();
        res.set_content("landed", "text/plain");
    });
    server().Start();

    for (const char* path : {"/away", "/byname"}) {
        SCOPED_TRACE(path);
        auto request = Fetch(path);
        EXPECT_EQ(request->result(), Result::ConnectionError);
        EXPECT_NE(request->error().find("redirect refused"), std::string::npos) << request->error();
        EXPECT_EQ(request->responseCode(), 302);
    }
    EXPECT_EQ(server().requestCount(), 0);
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToFive) {
    // /hop/N redirects to /hop/N-1; /hop/0 answers.
    server().server().Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        int n = std::stoi(req.matches[1]);
        if (n == 0) res.set_content("arrived", "text/plain");
        else res.set_redirect("/hop/" + std::to_string(n - 1), n % 2 ? 301 : 307);
    });
    server().Start();

    auto five = Fetch("/hop/5");
    EXPECT_EQ(five->result(), Result::Success);
    EXPECT_EQ(five->responseCode(), 200);
    EXPECT_EQ(five->downloadHandler()->text(), "arrived");

    auto six = Fetch("/hop/6");
    EXPECT_EQ(six->result(), Result::ConnectionError);
    EXPECT_NE(six->error().find("Redirect limit"), std::string::npos) << six->error();
}

// ---------------------------------------------------------------- size cap

struct CapCase {
    const char* name;
    bool chunked;
    size_t bodySize;
    bool accepted;
};

class WebRequestCapTest : public WebRequestTest, public testing::WithParamInterface<CapCase> {};

constexpr size_t kCap = 262144;

TEST_P(WebRequestCapTest, BodyAtTheCapPassesAndOneByteMoreAborts) {
    const CapCase& c = GetParam();
    std::string body(c.bodySize, 'a');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    server().server().Get("/body", [&](const httplib::Request&, httplib::Response& res) {
        if (!c.chunked) {
            res.set_content(body, "application/octet-stream");
            return;
        }
        // Pieces of 1000 bytes, so the cap is crossed in the middle of the stream.
        res.set_chunked_content_provider("application/octet-stream", [&body](size_t offset, httplib::DataSink& sink) {
            if (offset >= body.size()) {
                sink.done();
                return true;
            }
            size_t n = std::min<size_t>(1000, body.size() - offset);
            return sink.write(body.data() + offset, n);
        });
    });
    server().Start();

    auto request = Fetch("/body", kCap);
    if (c.accepted) {
        EXPECT_EQ(request->result(), Result::Success) << request->error();
        EXPECT_EQ(request->downloadHandler()->data().size(), kCap);
        EXPECT_EQ(request->downloadHandler()->text(), body);
        EXPECT_EQ(request->downloadedBytes(), kCap);
    } else {
        EXPECT_EQ(request->result(), Result::DataProcessingError);
        EXPECT_NE(request->error().find("larger than"), std::string::npos) << request->error();
        EXPECT_LE(request->downloadHandler()->data().size(), kCap);
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, WebRequestCapTest,
                         testing::Values(CapCase{"LengthAtCap", false, kCap, true},
                                         CapCase{"LengthOneOver", false, kCap + 1, false},
                                         CapCase{"ChunkedAtCap", true, kCap, true},
                                         CapCase{"ChunkedOneOver", true, kCap + 1, false},
                                         CapCase{"ChunkedFarOver", true, 4 * kCap, false}),
                         [](const testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- failures in time

TEST_F(WebRequestTest, ServerThatNeverAnswersTimesOut) {
    server().server().Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
        server().WaitForRelease(10s);
        res.set_content("too late", "text/plain");
    });
    server().Start();

    auto request = WebRequest::Get(server().Url("/silent"));
    request->SetTimeout(1.0);
    auto started = std::chrono::steady_clock::now();
    auto op = request->SendWebRequest();
    ASSERT_TRUE(StepUntil([&] { return op->isDone(); }, 5000ms));
    auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_NE(request->error().find("timeout"), std::string::npos) << request->error();
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LT(elapsed, 3000ms);
}

TEST_F(WebRequestTest, ClosedPortIsAConnectionError) {
    // A port that was just free: bound, read and closed again.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(fd);

    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");
    request = Fetch(std::move(request));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
}

// ---------------------------------------------------------------- cancelling

// Streams a piece every 10 ms until the client goes away or five seconds pass.
struct Trickle {
    std::atomic<bool> clientLeft{false};
    std::atomic<int> pieces{0};
};

void ServeTrickle(LoopbackServer& server, Trickle& trickle) {
    server.server().Get("/trickle", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 500; ++i) {
                if (!sink.is_writable() || !sink.write("0123456789", 10)) {
                    trickle.clientLeft = true;
                    return false;
                }
                ++trickle.pieces;
                if (server.WaitForRelease(10ms)) break;
            }
            sink.done();
            return true;
        });
    });
}

struct RoutineState {
    WebRequest* request = nullptr;
    bool resumed = false;
    std::string text;
};

IEnumerator FetchIn(std::string url, RoutineState* state) {
    auto request = WebRequest::Get(std::move(url));
    state->request = request.get();
    co_yield request->SendWebRequest();
    state->resumed = true;
    state->text = request->downloadHandler()->text();
    state->request = nullptr;
}

TEST_F(WebRequestTest, CoroutineResumesWhenTheRequestIsDone) {
    server().server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("from a routine", "text/plain");
    });
    server().Start();
    auto* host = GameObject::New("Host")->AddComponent<Host>();
    RoutineState state;
    host->StartCoroutine(FetchIn(server().Url("/hello"), &state));
    ASSERT_TRUE(StepUntil([&] { return state.resumed; }));
    EXPECT_EQ(state.text, "from a routine");
}

TEST_F(WebRequestTest, StoppingTheOwningCoroutineAbortsTheTransfer) {
    Trickle trickle;
    ServeTrickle(server(), trickle);
    server().Start();
    auto* host = GameObject::New("Host")->AddComponent<Host>();
    RoutineState state;
    Coroutine routine = host->StartCoroutine(FetchIn(server().Url("/trickle"), &state));
    ASSERT_TRUE(StepUntil([&] { return state.request && state.request->downloadedBytes() > 0; }));
    EXPECT_EQ(WebRequest::activeCount(), 1);

    host->StopCoroutine(routine);
    EXPECT_EQ(WebRequest::activeCount(), 0);
    auto end = std::chrono::steady_clock::now() + 3s;
    while (!trickle.clientLeft && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(trickle.clientLeft) << "the server still had a reader after " << trickle.pieces << " pieces";
    Step(2);
    EXPECT_FALSE(state.resumed);
}

TEST_F(WebRequestTest, AbortAndDestructionEndTheRequestAsAConnectionError) {
    Trickle trickle;
    ServeTrickle(server(), trickle);
    server().Start();

    auto aborted = WebRequest::Get(server().Url("/trickle"));
    auto abortedOp = aborted->SendWebRequest();
    ASSERT_TRUE(StepUntil([&] { return aborted->downloadedBytes() > 0; }));
    aborted->Abort();
    EXPECT_TRUE(abortedOp->isDone());
    EXPECT_EQ(aborted->result(), Result::ConnectionError);
    EXPECT_EQ(aborted->error(), "Request aborted");
    aborted->Abort();  // a second abort changes nothing
    EXPECT_EQ(aborted->result(), Result::ConnectionError);

    auto dropped = WebRequest::Get(server().Url("/trickle"));
    auto droppedOp = dropped->SendWebRequest();
    bool completed = false;
    droppedOp->OnCompleted([&](AsyncOperation&) { completed = true; });
    ASSERT_TRUE(StepUntil([&] { return dropped->downloadedBytes() > 0; }));
    dropped.reset();
    EXPECT_TRUE(droppedOp->isDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(WebRequest::activeCount(), 0);
}

// ---------------------------------------------------------------- pictures

std::vector<uint8_t> SmallPng() {
    auto tex = Texture2D::Create(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            tex->SetPixel32(x, y, Color32(static_cast<uint8_t>(x * 80), static_cast<uint8_t>(y * 200), 7, 255));
    return ImageConversion::EncodeToPNG(*tex);
}

// The same file with its header claiming another size (the header's check sum made to match).
std::vector<uint8_t> WithDeclaredSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    put(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

struct PictureCase {
    const char* name;
    bool hugeHeader;
    ImageLimits limits;
    bool decodes;
};

class WebRequestPictureTest : public WebRequestTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(WebRequestPictureTest, DecodesWithinTheCallersLimits) {
    const PictureCase& c = GetParam();
    std::vector<uint8_t> png = SmallPng();
    ASSERT_FALSE(png.empty());
    if (c.hugeHeader) png = WithDeclaredSize(png, 60000, 60000);
    std::string body(png.begin(), png.end());
    server().server().Get("/picture.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "image/png");
    });
    server().Start();

    auto request = Fetch(WebRequestTexture::GetTexture(server().Url("/picture.png"), c.limits));
    auto texture = DownloadHandlerTexture::GetContent(*request);
    if (c.decodes) {
        EXPECT_EQ(request->result(), Result::Success) << request->error();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), 3);
        EXPECT_EQ(texture->height(), 2);
        EXPECT_EQ(texture->GetPixel32(2, 1), Color32(160, 200, 7, 255));
    } else {
        EXPECT_EQ(request->result(), Result::DataProcessingError);
        EXPECT_NE(request->error().find("picture"), std::string::npos) << request->error();
        EXPECT_FALSE(texture);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, WebRequestPictureTest,
                         testing::Values(PictureCase{"Small", false, ImageLimits{}, true},
                                         PictureCase{"HugeDeclaredSize", true, ImageLimits{}, false},
                                         PictureCase{"WiderThanTheCallerAllows", false, ImageLimits{2, 100}, false},
                                         PictureCase{"MorePixelsThanTheCallerAllows", false, ImageLimits{16, 5}, false}),
                         [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST_F(WebRequestTest, PictureRequestThatFailsHasNoTexture) {
    server().server().Get("/gone.png", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no", "text/plain");
    });
    server().Start();
    auto request = Fetch(WebRequestTexture::GetTexture(server().Url("/gone.png")));
    EXPECT_EQ(request->result(), Result::ProtocolError);
    EXPECT_FALSE(DownloadHandlerTexture::GetContent(*request));
}

} // namespace
} // namespace engine
#endif
