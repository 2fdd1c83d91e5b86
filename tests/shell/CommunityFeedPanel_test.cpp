// The feed panel end to end: a loopback feed becomes rows with downloaded pictures.
#include <gtest/gtest.h>

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
TEST(CommunityFeedPanelRows, NeedsCppHttplib) { GTEST_SKIP() << "cpp-httplib is not linked into shell_tests"; }
#else
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "ShellFixture.h"
#include "engine/assets/ContentIndex.h"
#include "engine/core/Time.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"
#include "shell/CommunityFeedPanel.h"
#include "shell/WebLink.h"

namespace mireholt {
namespace {

using namespace std::chrono_literals;
using Panel = CommunityFeedPanel;

// For use in the child process of the death test. A GoogleTest assertion there would record a
// failure and carry on, while the parent looks at the exit code, so a failed check must leave with
// 1.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

// Encodes a fresh square texture. The tests look at its size and never at its colours.
std::string Png(int side) {
    auto t = engine::Texture2D::Create(side, side);
    auto bytes = engine::ImageConversion::EncodeToPNG(*t);
    return std::string(bytes.begin(), bytes.end());
}

// A PNG whose header says it is side × side pixels, with the 8 × 8 picture's data behind it: a
// decoder that trusted it would have to make room for all of them.
std::string PngClaiming(int side) {
    // In a PNG, 8 bytes of signature and 8 of chunk length and type come before the width at byte
    // 16 and the height at byte 20, both with the highest byte first. For 5000, which is 0x1388,
    // the four bytes are 00 00 13 88.
    std::string png = Png(8);
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < 4; ++b) png[static_cast<size_t>(16 + 4 * i + b)] = static_cast<char>((side >> (24 - 8 * b)) & 0xFF);
    // The chunk's checksum has to be made anew, or a decoder could refuse the file as damaged
    // before it looks at the size. It covers the type and the 13 data bytes, 12 to 28, and is
    // stored at 29 to 32.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < 29; ++i) {
        crc ^= static_cast<unsigned char>(png[i]);
        // The subtraction turns the lowest bit into a mask of all ones or all zeros, so the
        // polynomial is applied only when that bit was set.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int b = 0; b < 4; ++b) png[static_cast<size_t>(29 + b)] = static_cast<char>((crc >> (24 - 8 * b)) & 0xFF);
    return png;
}

// A panel on a menu page whose configuration points at a loopback server. Pictures: /a.png
// (8 × 8), /wide.png (600 × 600), /huge.png (says 5000 × 5000), /heavy.png (over 2 MiB),
// /slow.png (never answers).
class CommunityFeedPanelRows : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        server_ = std::make_unique<engine::LoopbackServer>();
        auto& s = server_->server();
        // Reads feed_ on a server thread when a request comes in, so a test fills feed_ before it
        // makes the panel.
        s.Get("/feed", [this](const httplib::Request&, httplib::Response& res) {
            ++feedRequests_;
            res.set_content(feed_, "application/json");
        });
        s.Get("/a.png", [this](const httplib::Request&, httplib::Response& res) {
            ++pictureRequests_;
            res.set_content(Png(8), "image/png");
        });
        s.Get("/wide.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(Png(600), "image/png"); });
        s.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PngClaiming(5000), "image/png");
        });
        s.Get("/heavy.png", [](const httplib::Request&, httplib::Response& res) {
            // One byte past the limit, so the size alone is reason enough to refuse it.
            res.set_content(std::string(Panel::MaxPictureBytes + 1, 'x'), "image/png");
        });
        // The raw pointer: while the server shuts down, server_ already reads as empty.
        s.Get("/slow.png", [srv = server_.get()](const httplib::Request&, httplib::Response& res) {
            srv->WaitForRelease(10s);
            res.set_content(Png(8), "image/png");
        });
        // Started last, once the routes exist. The tests need the running server's address to
        // write their picture links.
        server_->Start();
    }
    void TearDown() override {
        server_.reset();
        ShellFixture::TearDown();
    }

    // Writes a content folder holding the configuration, and reads it.
    void UseConfig(const std::string& json) {
        const std::string folder = dataDir() + "/content";
        std::filesystem::create_directories(folder);
        // The temporary stream is closed at the end of the statement, so the file is complete on
        // disk before LoadIndex reads the folder. The index below is written the same way.
        std::ofstream(folder + "/feed_config.json") << json;
        engine::ContentIndex index;
        engine::ContentEntry e;
        // Filed under the key the panel loads its configuration from, so the panel finds this text
        // without being told about the folder.
        e.key = std::string(Panel::FeedConfigResourcePath);
        e.file = "feed_config.json";
        index.entries.push_back(e);
        std::ofstream(folder + "/index.json") << index.ToJson();
        ResetAssets();
        // In a helper a failed ASSERT leaves just the helper; the calling test goes on.
        ASSERT_TRUE(engine::Resources::LoadIndex(folder));
    }
    // The server must be running and feed_ filled, because the panel starts on its own from here.
    // The configuration is written first, so the panel already finds it when it is added.
    Panel* MakePanel() {
        UseConfig(R"({"feedUrl": ")" + server_->Url("/feed") + R"(", "refreshSeconds": 30})");
        auto* page = engine::GameObject::NewWith<engine::RectTransform>("HomePage");
        auto* go = engine::GameObject::NewWith<engine::RectTransform>("CommunityFeedPanel");
        // The page is the parent that the panel shares with its backdrop, whose place among the
        // siblings is tested below.
        go->transform()->SetParent(page->transform(), false);
        static_cast<engine::RectTransform*>(go->transform())
            ->SetLayout({1, 1}, {1, 1}, {1, 1}, {-16, -16}, {330, 66});
        // Added before the panel, so the text is already on the object when the panel component
        // arrives.
        go->AddComponent<engine::TMP_Text>();
        return go->AddComponent<Panel>();
    }
    // Checks the condition before the first step and then between steps. A test waits for a state
    // this way and not for a number of frames, since downloads take real time.
    bool StepUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + 8s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    static engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& go) {
        return static_cast<engine::RectTransform*>(go->transform());
    }
    // For rows that show a person. The child is found by name and the result is not checked, so a
    // row without a "Picture" would crash here.
    static engine::Image* Picture(const engine::Ref<engine::GameObject>& row) {
        return row->transform()->Find("Picture")->gameObject()->GetComponent<engine::Image>();
    }
    // Pinnable is true in each entry, so the handle alone decides whether it is pinned. The values
    // are pasted in unescaped and must not contain quotes or backslashes.
    static std::string Entry(const std::string& name, const std::string& account, const std::string& picture,
                             bool pinned, int score) {
        return R"({"displayName": ")" + name + R"(", "accountId": ")" + account + R"(", "imageUrl": ")" + picture +
               R"(", "handle": ")" + (pinned ? "@Mireholt" : "@" + name) + R"(", "pinnable": true, "visible": true,)" +
               R"( "score": )" + std::to_string(score) + R"(, "link": "https://community.example.com/)" + name + "\"}";
    }

    std::unique_ptr<engine::LoopbackServer> server_;
    std::string feed_;
    // Atomic because server threads count up while the test reads. The same holds for the picture
    // counter.
    std::atomic<int> feedRequests_{0};
    std::atomic<int> pictureRequests_{0};
};

TEST_F(CommunityFeedPanelRows, RowsStackUnderTheTitleWithOnePicturePerPerson) {
    const std::string base = server_->Url("");
    // Two pinned entries and two others. The first two accounts differ in case alone and must be
    // treated as one person.
    feed_ = R"({"items": [)" + Entry("Ann", "Acct1", base + "/a.png", true, 9) + "," +
            Entry("Ann2", "acct1", base + "/a.png", true, 8) + "," + Entry("Wide", "w", base + "/wide.png", false, 7) +
            "," + Entry("Heavy", "h", base + "/heavy.png", false, 6) + "]}";
    Panel* panel = MakePanel();
    // Five rows are the four entries and the header between the groups. Rows appear before their
    // pictures do, so the wait also covers the open downloads.
    ASSERT_TRUE(StepUntil([&] { return panel->Rows.size() == 5 && panel->pictureDownloadCount() == 0; }));
    const char* names[] = {"FeedRow1", "FeedRow2", "FeedHeader", "FeedRow3", "FeedRow4"};
    // Rows are 40 apart. The header begins at 128, ten below the 118 where a third row would have
    // gone, and its height of 28 puts the next row at 156. The last row's 196 plus 40 plus another
    // ten gives the panel height of 246 checked below.
    const float tops[] = {38, 78, 128, 156, 196};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(panel->Rows[static_cast<size_t>(i)]->name(), names[i]);
        EXPECT_EQ(RectOf(panel->Rows[static_cast<size_t>(i)])->anchoredPosition(), engine::Vector2(0, -tops[i])) << names[i];
    }
    EXPECT_EQ(RectOf(panel->Rows[2])->sizeDelta().y, 28);
    EXPECT_EQ(static_cast<engine::RectTransform*>(panel->transform())->sizeDelta(), engine::Vector2(330, 246));
    EXPECT_EQ(panel->StatusText->text(), Panel::PinnedTitle);
    EXPECT_EQ(panel->Rows[2]->GetComponent<engine::TMP_Text>()->text(), Panel::PlainTitle);
    // Ranks go on across the header: the third row is odd again.
    EXPECT_EQ(panel->Rows[3]->GetComponent<engine::Button>()->colors().normalColor, engine::Color(0, 0, 0, 0.08f));
    // The second rank has the even colour, against the odd one of the row after the header.
    EXPECT_EQ(panel->Rows[1]->GetComponent<engine::Button>()->colors().normalColor, engine::Color(1, 1, 1, 0.03f));

    EXPECT_EQ(pictureRequests_.load(), 1) << "one download for both of Ann's rows";
    for (size_t i : {0u, 1u}) {
        ASSERT_TRUE(Picture(panel->Rows[i])->sprite()) << i;
        EXPECT_EQ(Picture(panel->Rows[i])->sprite()->texture()->width(), 8);
        EXPECT_EQ(Picture(panel->Rows[i])->color(), engine::Color::white());
    }
    // The same sprite object, not two equal ones: the second row takes it from the shared entry.
    EXPECT_EQ(Picture(panel->Rows[0])->sprite(), Picture(panel->Rows[1])->sprite());
    EXPECT_FALSE(Picture(panel->Rows[0])->transform()->Find("Initial")->gameObject()->activeSelf())
        << "a picture takes the initial's place";
    ASSERT_TRUE(Picture(panel->Rows[3])->sprite()) << "a common 600 px picture is shown";
    // The texture is reduced from 600 pixels after decoding, so a large source does not stay in
    // memory at full size.
    EXPECT_EQ(Picture(panel->Rows[3])->sprite()->texture()->width(), Panel::KeptPictureSide) << "and kept small";
    EXPECT_FALSE(Picture(panel->Rows[4])->sprite()) << "refused pictures leave the placeholder";
    // The colour is worked out from the account, so the same person gets the same placeholder each
    // time.
    EXPECT_EQ(Picture(panel->Rows[4])->color(), Panel::PlaceholderColor("h"));
    auto* initial = Picture(panel->Rows[4])->transform()->Find("Initial")->gameObject();
    EXPECT_TRUE(initial->activeSelf());
    EXPECT_EQ(initial->GetComponent<engine::TMP_Text>()->text(), "H");
    ASSERT_TRUE(panel->Backdrop);
    // The backdrop is the sibling directly before the panel, and it is 16 wider and 2 taller than
    // the panel's 330 × 246.
    EXPECT_EQ(panel->Backdrop->transform()->GetSiblingIndex() + 1, panel->transform()->GetSiblingIndex());
    EXPECT_EQ(RectOf(panel->Backdrop)->sizeDelta(), engine::Vector2(346, 248));
}

TEST_F(CommunityFeedPanelRows, ABlankPictureKeySharesNothing) {
    const std::string base = server_->Url("");
    // Neither name nor account is given, so both rows have a blank key. If blank were a key like
    // any other, the second row would be given the first one's picture.
    feed_ = R"({"items": [)" + Entry("", "", base + "/a.png", false, 9) + "," + Entry("", "", base + "/huge.png", false, 8) +
            "]}";
    Panel* panel = MakePanel();
    ASSERT_TRUE(StepUntil([&] { return panel->Rows.size() == 2 && panel->pictureDownloadCount() == 0; }));
    EXPECT_TRUE(Picture(panel->Rows[0])->sprite());
    // The small file claims 5000 × 5000, which is 25 million pixels, so it has to be refused from
    // its header.
    EXPECT_FALSE(Picture(panel->Rows[1])->sprite()) << "no picture of the other row: its header claims too many pixels";
    // The first picture was shown but not stored, since a later blank key would find it.
    EXPECT_TRUE(panel->PictureCache.empty());
}

TEST_F(CommunityFeedPanelRows, DisablingLeavesNoRequestOpenAndNoRowAlive) {
    feed_ = R"({"items": [)" + Entry("Slow", "s", server_->Url("/slow.png"), false, 1) + "]}";
    Panel* panel = MakePanel();
    ASSERT_TRUE(StepUntil([&] { return panel->Rows.size() == 1; }));
    // The row exists before its picture request does; these frames let the download begin.
    Step(2);
    EXPECT_EQ(panel->pictureDownloadCount(), 1u);
    EXPECT_EQ(engine::WebRequest::activeCount(), 1);
    panel->SetEnabled(false);
    // Checked before the next Step: disabling closes the request immediately.
    EXPECT_EQ(engine::WebRequest::activeCount(), 0);
    // The row objects are looked for after one more frame, which gives their destruction time to
    // take effect.
    Step();
    EXPECT_TRUE(panel->Rows.empty());
    EXPECT_EQ(engine::GameObject::Find("FeedRow1"), nullptr);
    // The backdrop is kept and merely hidden, unlike the rows.
    EXPECT_FALSE(panel->Backdrop->activeSelf());
    EXPECT_EQ(panel->pictureDownloadCount(), 0u);
}

TEST_F(CommunityFeedPanelRows, AnOutsideInitialisationKeepsTheRowsAndShowsLoading) {
    // Without a picture address this entry starts no download, so the row alone is waited for.
    feed_ = R"({"items": [)" + Entry("Ann", "a", "", false, 1) + "]}";
    Panel* panel = MakePanel();
    ASSERT_TRUE(StepUntil([&] { return panel->Rows.size() == 1; }));
    panel->Initialize();
    // No frame passes after Initialize, so this is the state it leaves behind itself: the old row
    // stays while the status already says loading.
    EXPECT_EQ(panel->Rows.size(), 1u);
    EXPECT_EQ(panel->StatusText->text(), Panel::LoadingStatus);
}

TEST_F(CommunityFeedPanelRows, AThirtySecondRefreshWaitsAMinuteOfRealTime) {
    feed_ = R"({"items": []})";
    Panel* panel = MakePanel();
    // Waiting for the status as well makes sure that the first answer has been handled, not just
    // requested.
    ASSERT_TRUE(StepUntil([&] { return feedRequests_.load() == 1 && panel->StatusText->text() == Panel::EmptyStatus; }));
    EXPECT_EQ(static_cast<engine::RectTransform*>(panel->transform())->sizeDelta(), engine::Vector2(330, 66));
    // Stops scaled time, so a wait measured in game seconds would never end and the second request
    // below could not come.
    engine::Time::SetTimeScale(0);
    // A quarter of a second passes with each frame, so 59 seconds take 236 steps and not a real
    // minute.
    SetFrameDelta(0.25);
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    while (engine::Time::realtimeSinceStartupAsDouble() < start + 59.0) Step();
    // The configuration asks for 30 seconds. No request by 59 shows that the wait is raised to a
    // minute.
    EXPECT_EQ(feedRequests_.load(), 1);
    while (engine::Time::realtimeSinceStartupAsDouble() < start + 61.0) Step();
    // The wait is over by now, but the request still needs real time to reach the server.
    ASSERT_TRUE(StepUntil([&] { return feedRequests_.load() == 2; }));
}

TEST_F(CommunityFeedPanelRows, AFailedDownloadFallsBackToTheBuiltInFeed) {
    UseConfig("{}");
    Panel* panel = MakePanel();
    // Holds the panel still while the content under it is exchanged and the server stopped.
    panel->SetEnabled(false);
    ResetAssets();
    // Brings back the content that holds the built-in feed; the test's own folder has just a
    // configuration.
    engine::Resources::LoadIndex(BuiltContent());
    server_->server().stop();
    engine::LogCapture capture;
    panel->SetEnabled(true);
    // Set after enabling but before StepUntil moves the first frame, so the download is aimed at
    // the stopped server.
    panel->Config.feedUrl = server_->Url("/feed");
    ASSERT_TRUE(StepUntil([&] { return !panel->Rows.empty(); }));
    EXPECT_EQ(panel->StatusText->text(), Panel::PinnedTitle) << "the built-in feed has a pinned entry";
}

// Without the web library the feed cannot be fetched and the built-in entries' links cannot be
// checked: the panel says so instead of showing rows whose links would not open. A fresh copy of
// this program runs it, since the library is opened once a process.
TEST_F(CommunityFeedPanelRows, WithoutTheWebLibraryThePanelSaysSo) {
    // In this style the child starts the program again and runs this test up to the statement
    // below. The server's threads are already running here, and a plain fork would not copy them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The library name is replaced before the panel is made, so that nothing has opened the real
    // one. The counters and the server used inside belong to the child's own fixture. The warning
    // must name the missing file, and an allowed address must fail to parse, which is why rows
    // cannot be offered.
    EXPECT_EXIT(
        {
            engine::CurlLibrary::SetFileNameForTests("libmireholt-no-such-web-library.so.9");
            engine::LogCapture capture;
            Panel* panel = MakePanel();
            panel->SetEnabled(false);
            ResetAssets();
            engine::Resources::LoadIndex(BuiltContent());
            panel->SetEnabled(true);
            panel->Config.feedUrl = server_->Url("/feed");
            if (!StepUntil([&] { return panel->StatusText->text() == Panel::NoWebStatus; }))
                Fail("status: " + panel->StatusText->text());
            if (!panel->Rows.empty() || feedRequests_.load() != 0) Fail("rows were built or the server was reached");
            if (WebLink::Parse("https://community.example.com/x")) Fail("a link was read without the library");
            if (capture.Count(engine::LogType::Warning, "libmireholt-no-such-web-library.so.9") != 1)
                Fail("the feed's warning does not say why it could not be fetched");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace mireholt
#endif
