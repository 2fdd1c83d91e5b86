// The feed download against a loopback server: the body cap with and without a declared
// length, failures, a redirect and a server that never answers.
#include <gtest/gtest.h>

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
// Keeps the suite in the test list as skipped, so a build without the web server library does not
// pass silently.
TEST(CommunityFeedFetch, NeedsCppHttplib) { GTEST_SKIP() << "cpp-httplib is not linked into shell_tests"; }
#else
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "ShellFixture.h"
#include "engine/core/Debug.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/WebRequest.h"
#include "shell/CommunityFeedPanel.h"

namespace mireholt {
namespace {

using namespace std::chrono_literals;
using Panel = CommunityFeedPanel;

// A feed document of exactly `size` bytes: one entry, padded with blanks.
std::string FeedOfSize(size_t size) {
    // This text is 52 bytes long. The size asked for must not be smaller, since the unsigned
    // subtraction below would wrap round to a huge count.
    std::string doc = R"({"items": [{"displayName": "Fen", "visible": true}]})";
    // The blanks go in before the closing brace, where JSON ignores them. A size of 200 inserts
    // 148 of them, and the document still parses to the same entry.
    doc.insert(doc.size() - 1, size - doc.size(), ' ');
    return doc;
}

struct FetchCase {
    // Becomes part of the test's name, so letters, digits and underscores only.
    const char* name;
    std::function<void(httplib::Server&, engine::LoopbackServer&)> serve;  // serves /feed
    // Whether the callback must receive a document. The cases that do not call back each expect a
    // warning instead.
    bool callsBack;
    const char* warning;  // a part of the one warning, or "" for none
};

// Takes the parameter through the interface because the base has to be ShellFixture. The TEST_F
// tests below share the class and have no parameter, so they and SetUp must not call GetParam.
class CommunityFeedFetch : public ShellFixture, public testing::WithParamInterface<FetchCase> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Created but not started: each test adds its handlers first and then calls Start.
        server_ = std::make_unique<engine::LoopbackServer>();
        panel_ = engine::GameObject::New("Feed")->AddComponent<Panel>();
        panel_->SetEnabled(false);  // no refresh of its own
        // Short limits, so the case that never answers ends well within the 8 seconds RunToEnd
        // allows.
        panel_->SetRequestTimeouts(1.0, 1.5);
    }
    void TearDown() override {
        server_.reset();
        ShellFixture::TearDown();
    }
    // Steps frames, sleeping a little between them, until the routine ends or 8 s pass.
    bool RunToEnd(const engine::Coroutine& c) {
        auto end = std::chrono::steady_clock::now() + 8s;
        while (c.isRunning()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            // Step moves the game's frames but not the network. The pause gives the server's
            // threads real time to answer.
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    std::unique_ptr<engine::LoopbackServer> server_;
    Panel* panel_ = nullptr;
};

TEST_P(CommunityFeedFetch, CallsBackWithTheDocumentOrWarnsOnce) {
    // The handlers must be in place before Start, or the first request could find no route.
    GetParam().serve(server_->server(), *server_);
    server_->Start();
    engine::LogCapture capture;
    // Optional, so a callback that never came can be told apart from one that brought an empty
    // feed.
    std::optional<CommunityFeed> got;
    engine::Coroutine c = panel_->StartCoroutine(panel_->FetchJson(server_->Url("/feed"), [&](CommunityFeed f) { got = f; }));
    ASSERT_TRUE(RunToEnd(c));
    // The size cap, the status and the parsing all show up here: a refused or unreadable body must
    // not reach the callback, not even in part.
    EXPECT_EQ(got.has_value(), GetParam().callsBack);
    if (got) {
        ASSERT_EQ(got->items.size(), 1u);
        EXPECT_EQ(got->items[0].displayName, "Fen");
    }
    const std::string warning = GetParam().warning;
    EXPECT_EQ(capture.Count(engine::LogType::Warning), warning.empty() ? 0 : 1);
    EXPECT_TRUE(warning.empty() || capture.Contains(warning)) << "expected a warning with: " << warning;
    // The request has to be closed by the time the routine ends, after a failure as well as after
    // a success.
    EXPECT_EQ(engine::WebRequest::activeCount(), 0);
}

// The body is taken by value and copied into the handler, which runs later on a server thread.
// set_content declares the length, so an oversized answer can be recognised from its header.
void Plain(httplib::Server& s, std::string body, int status = 200) {
    s.Get("/feed", [body, status](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, "application/json");
    });
}
// Sends the same body without declaring a length, so its size is known only from counting the
// bytes as they arrive.
void Chunked(httplib::Server& s, std::string body) {
    s.Get("/feed", [body](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", [body](size_t, httplib::DataSink& sink) {
            // A body at the cap of 262144 bytes makes sixteen pieces of 16384. One byte more makes
            // a seventeenth piece holding that single byte, so the limit is crossed by the last
            // write.
            for (size_t at = 0; at < body.size(); at += 16384) sink.write(body.data() + at, std::min<size_t>(16384, body.size() - at));
            sink.done();
            return true;
        });
    });
}

// The cap is inclusive: exactly MaxFeedBytes is accepted and one byte more refused, with and
// without a declared length.
INSTANTIATE_TEST_SUITE_P(
    Table, CommunityFeedFetch,
    testing::Values(
        FetchCase{"Valid", [](httplib::Server& s, engine::LoopbackServer&) { Plain(s, FeedOfSize(200)); }, true, ""},
        FetchCase{"ExactlyTheCapWithLength",
                  [](httplib::Server& s, engine::LoopbackServer&) { Plain(s, FeedOfSize(Panel::MaxFeedBytes)); }, true, ""},
        FetchCase{"OneByteOverWithLength",
                  [](httplib::Server& s, engine::LoopbackServer&) { Plain(s, FeedOfSize(Panel::MaxFeedBytes + 1)); },
                  false, "larger than 262144"},
        FetchCase{"ExactlyTheCapChunked",
                  [](httplib::Server& s, engine::LoopbackServer&) { Chunked(s, FeedOfSize(Panel::MaxFeedBytes)); }, true, ""},
        FetchCase{"OneByteOverChunked",
                  [](httplib::Server& s, engine::LoopbackServer&) { Chunked(s, FeedOfSize(Panel::MaxFeedBytes + 1)); },
                  false, "larger than 262144"},
        FetchCase{"NotFound", [](httplib::Server& s, engine::LoopbackServer&) { Plain(s, "gone", 404); }, false,
                  "could not be fetched"},
        FetchCase{"BrokenJson", [](httplib::Server& s, engine::LoopbackServer&) { Plain(s, R"({"items": [)"); }, false,
                  "fetched feed is unreadable"},
        FetchCase{"Redirected",
                  [](httplib::Server& s, engine::LoopbackServer&) {
                      // The client has to follow this by itself; the callback then gets the
                      // document served at the second address.
                      s.Get("/feed", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/moved"); });
                      s.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
                          res.set_content(FeedOfSize(100), "application/json");
                      });
                  },
                  true, ""},
        FetchCase{"NeverAnswers",
                  [](httplib::Server& s, engine::LoopbackServer& loop) {
                      s.Get("/feed", [&loop](const httplib::Request&, httplib::Response& res) {
                          // Waits longer than both the request's time limit and RunToEnd's 8
                          // seconds, so the body below cannot be what ends the routine.
                          loop.WaitForRelease(10s);
                          res.set_content("{}", "application/json");
                      });
                  },
                  false, "could not be fetched"}),
    [](const testing::TestParamInfo<FetchCase>& info) { return std::string(info.param.name); });

// Deployment values are never logged: a failure says what went wrong, not where.
TEST_F(CommunityFeedFetch, AFailureWarningDoesNotNameTheHost) {
    // The server is not started here and the connection itself fails. Both spellings are tried
    // because an error text could repeat the host or the port in either form.
    for (const char* url : {"http://127.0.0.1:1/feed", "http://localhost:1/feed"}) {
        // A new capture for each address, so the count of one is not spoiled by the round before.
        engine::LogCapture capture;
        engine::Coroutine c = panel_->StartCoroutine(panel_->FetchJson(url, [](CommunityFeed) {}));
        ASSERT_TRUE(RunToEnd(c));
        // An ASSERT, because the failure message below reads the first captured entry, which must
        // exist.
        ASSERT_EQ(capture.Count(engine::LogType::Warning, "could not be fetched"), 1) << url;
        EXPECT_FALSE(capture.Contains("127.0.0.1") || capture.Contains("localhost") || capture.Contains(":1"))
            << capture.entries()[0].message;
    }
}

TEST_F(CommunityFeedFetch, StoppingTheRoutineEndsItsRequest) {
    server_->server().Get("/feed", [srv = server_.get()](const httplib::Request&, httplib::Response& res) {
        srv->WaitForRelease(10s);
        res.set_content("{}", "application/json");
    });
    server_->Start();
    int calls = 0;
    engine::Coroutine c = panel_->StartCoroutine(panel_->FetchJson(server_->Url("/feed"), [&](CommunityFeed) { ++calls; }));
    // One frame is enough for the request to be open; the handler then keeps it waiting.
    Step();
    EXPECT_EQ(engine::WebRequest::activeCount(), 1);
    panel_->StopCoroutine(c);
    // Checked without another Step: stopping the coroutine must close its request at once, not on
    // a later frame.
    EXPECT_EQ(engine::WebRequest::activeCount(), 0);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace mireholt
#endif
