// The feed's data rules: configuration, selection, links and the texts of a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonException.h"
#include "shell/CommunityFeedPanel.h"
#include "support/TestNames.h"

namespace mireholt {
namespace {

using Panel = CommunityFeedPanel;

// One configuration text with the values expected after defaults have replaced what is absent or
// out of range.
struct ConfigCase {
    const char* text;
    // The value kept in the configuration, which can be more than is shown: 25 stays 25 although
    // ten entries appear.
    int maxEntries;
    float refreshSeconds;
    // How many of twelve visible, linkable entries the selection keeps under this configuration.
    size_t shownOfTwelve;
    // True for text that is not a JSON object. Blank text counts as no configuration and stays
    // silent.
    bool warns;
};

// Does not derive from ShellFixture, so the test clears the world itself before and after using a
// panel.
class FeedConfig : public testing::TestWithParam<ConfigCase> {};

TEST_P(FeedConfig, IsReadCheckedAndBoundsTheEntriesShown) {
    const ConfigCase& c = GetParam();
    engine::LogCapture capture;
    CommunityFeedConfig config = Panel::ParseConfig(c.text);
    EXPECT_EQ(config.maxEntries, c.maxEntries);
    EXPECT_EQ(config.refreshSeconds, c.refreshSeconds);
    EXPECT_EQ(capture.Count(engine::LogType::Warning), c.warns ? 1 : 0);

    engine::World::Get().Reset();
    auto* panel = engine::GameObject::New("Feed")->AddComponent<Panel>();
    panel->Config = config;
    // Twelve is more than the most that is ever shown here, so the limit of ten becomes visible:
    // with maxEntries 25 the selection still stops at ten.
    std::vector<CommunityFeedItem> items(12);
    for (auto& item : items) {
        item.visible = true;
        item.link = "https://mireholt.example.org/x";
    }
    EXPECT_EQ(panel->SelectEntries(items).Count(), c.shownOfTwelve);
    engine::World::Get().Reset();
}

// Absent, zero and negative values all give the defaults 5 and 300. A refresh of 30 seconds is
// kept as read; parsing does not raise it.
INSTANTIATE_TEST_SUITE_P(Table, FeedConfig,
                         testing::Values(ConfigCase{R"({"maxEntries": 0})", 5, 300, 5, false},
                                         ConfigCase{R"({"maxEntries": 25})", 25, 300, 10, false},
                                         ConfigCase{R"({"maxEntries": 3, "refreshSeconds": 30})", 3, 30, 3, false},
                                         ConfigCase{R"({"maxEntries": -4, "refreshSeconds": -1})", 5, 300, 5, false},
                                         ConfigCase{R"({"refreshSeconds": 0})", 5, 300, 5, false},
                                         ConfigCase{"  \n ", 5, 300, 5, false},
                                         ConfigCase{"{ not json", 5, 300, 5, true},
                                         ConfigCase{"[1, 2]", 5, 300, 5, true}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return testsupport::ReadableName(info.param.text, info.index); });

class FeedSelection : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        panel_ = engine::GameObject::New("Feed")->AddComponent<Panel>();
    }
    // Builds an entry that passes the visibility and link checks, so a test changes just the field
    // it is about. Being pinned takes two things, the matching handle and the pinnable flag, and
    // both are set together here. The name also ends the link, so it must be made of plain address
    // characters.
    static CommunityFeedItem Item(const std::string& name, int score, bool pinned = false) {
        CommunityFeedItem item;
        item.displayName = name;
        item.score = score;
        item.visible = true;
        item.link = "https://community.example.com/" + name;
        if (pinned) {
            item.handle = "@Mireholt";
            item.pinnable = true;
        }
        return item;
    }
    // Reduces a selection to names, so that a failure prints the order and not whole entries.
    static std::vector<std::string> Names(const std::vector<CommunityFeedItem>& items) {
        std::vector<std::string> out;
        for (const auto& i : items) out.push_back(i.displayName);
        return out;
    }
    Panel* panel_ = nullptr;
};

TEST_F(FeedSelection, PinnedEntriesComeFirstByScoreThenTheBestOfTheRest) {
    std::vector<CommunityFeedItem> items;
    // o1 to o9 score 10 to 90, so the best two of them are o9 and o8.
    for (int i = 1; i <= 9; ++i) items.push_back(Item("o" + std::to_string(i), i * 10));
    // p1 goes in near the front and p3 at the end, both with score 5, to test the tie. p1 also
    // scores below each of the others, yet must come before them because pinned entries are placed
    // first.
    items.insert(items.begin() + 2, Item("p1", 5, true));
    items.insert(items.begin() + 5, Item("p2", 50, true));
    items.push_back(Item("p3", 5, true));
    // Three pinned entries out of five places leave two for the rest.
    panel_->Config.maxEntries = 5;
    CommunityFeedSelection s = panel_->SelectEntries(items);
    EXPECT_EQ(Names(s.Pinned), (std::vector<std::string>{"p2", "p1", "p3"})) << "equal scores keep document order";
    EXPECT_EQ(Names(s.Others), (std::vector<std::string>{"o9", "o8"}));
}

TEST_F(FeedSelection, MorePinnedThanRoomLeavesNoOthers) {
    std::vector<CommunityFeedItem> items = {Item("a", 1, true), Item("b", 2, true), Item("c", 3, true),
                                            Item("d", 4, true), Item("e", 99)};
    // Four pinned entries compete for three places, and the lowest score, a, drops out. The
    // unpinned e stays out despite its 99.
    panel_->Config.maxEntries = 3;
    CommunityFeedSelection s = panel_->SelectEntries(items);
    EXPECT_EQ(Names(s.Pinned), (std::vector<std::string>{"d", "c", "b"}));
    EXPECT_TRUE(s.Others.empty());
}

TEST_F(FeedSelection, HiddenEntriesAndRefusedLinksAreLeftOut) {
    CommunityFeedItem hidden = Item("hidden", 90);
    hidden.visible = false;
    CommunityFeedItem plain = Item("plain", 80);
    // Differs from an accepted link in the scheme alone, which is enough to lose the entry.
    plain.link = "http://community.example.com/x";
    CommunityFeedItem notPinnable = Item("np", 70, true);
    // The handle still matches, but without the flag the entry is ranked among the others. It is
    // not dropped.
    notPinnable.pinnable = false;
    CommunityFeedItem spaced = Item("spaced", 60);
    // Blanks around the handle, a doubled @ and mixed case all disappear when it is normalised, so
    // this still counts as the pinned account.
    spaced.handle = "  @@MIREholt \t";
    spaced.pinnable = true;
    CommunityFeedSelection s = panel_->SelectEntries({hidden, plain, notPinnable, spaced});
    EXPECT_EQ(Names(s.Pinned), std::vector<std::string>{"spaced"});
    EXPECT_EQ(Names(s.Others), std::vector<std::string>{"np"});
}

struct LinkCase {
    const char* address;
    bool allowed;
};

class FeedLinks : public testing::TestWithParam<LinkCase> {};

// IsAllowedLink is static, so the table needs no panel and no world.
TEST_P(FeedLinks, OnlyHttpsToTheThreeHosts) { EXPECT_EQ(Panel::IsAllowedLink(GetParam().address), GetParam().allowed); }

// The first two hosts accept subdomains, share.example.net just itself. Letter case, a final dot,
// a port, a query and a fragment do not matter. User information, blanks, control characters,
// backslashes and a percent escape in the host refuse the whole address; it is not trimmed or
// repaired first.
INSTANTIATE_TEST_SUITE_P(
    Table, FeedLinks,
    testing::Values(LinkCase{"https://mireholt.example.org/a", true}, LinkCase{"https://a.b.mireholt.example.org/", true},
                    LinkCase{"HTTPS://MIREHOLT.EXAMPLE.ORG/", true}, LinkCase{"https://mireholt.example.org./x", true},
                    LinkCase{"https://community.example.com:8443/x?q=1#f", true},
                    LinkCase{"https://www.community.example.com", true}, LinkCase{"https://share.example.net/x", true},
                    LinkCase{"https://sub.share.example.net/x", false}, LinkCase{"http://mireholt.example.org/", false},
                    LinkCase{"ftp://mireholt.example.org/", false}, LinkCase{"https://user@mireholt.example.org/", false},
                    LinkCase{"https://u:p@mireholt.example.org/", false}, LinkCase{"/relative/path", false},
                    LinkCase{"mireholt.example.org/x", false}, LinkCase{"https://evilmireholt.example.org/", false},
                    LinkCase{"https://mireholt.example.org.evil.test/", false}, LinkCase{"", false},
                    LinkCase{"   ", false}, LinkCase{" https://mireholt.example.org/", false},
                    LinkCase{"https://mireholt.example.org/a b", false},
                    LinkCase{"https://mireholt.example.org/\x01", false},
                    LinkCase{"https://mireholt.example.org\\@evil.test/", false},
                    LinkCase{"https://mireholt%2Eexample.org/", false},
                    LinkCase{"https://evil.test\\.mireholt.example.org/", false},
                    // The Cyrillic "о" makes another host, whatever it looks like.
                    LinkCase{"https://mireh\xd0\xbelt.example.org/", false}),
    [](const testing::TestParamInfo<LinkCase>& info) { return testsupport::ReadableName(info.param.address, info.index); });

TEST(FeedHosts, MatchTheDomainOrItsSubdomainsIgnoringCase) {
    EXPECT_TRUE(Panel::HostMatches("Docs.Example.ORG", "example.org"));
    EXPECT_TRUE(Panel::HostMatches("example.org", "EXAMPLE.org"));
    // Ending in the domain is not enough: a dot must stand before it. "docs.example.org" has one,
    // "badexample.org" does not.
    EXPECT_FALSE(Panel::HostMatches("badexample.org", "example.org"));
    EXPECT_FALSE(Panel::HostMatches("example.org.test", "example.org"));
}

TEST(FeedTexts, HandlesAreNormalisedForMatchingOnly) {
    // Outer blanks and all leading @ signs go and letters become lower case; the underscore inside
    // stays.
    EXPECT_EQ(Panel::NormalizeHandle("  @@Mire_Holt \n"), "mire_holt");
    EXPECT_EQ(Panel::NormalizeHandle(" \t"), "");
    CommunityFeedItem item;
    item.handle = "@Fen";
    item.displayName = "Fen <b>";
    item.message = "hi";
    item.score = 12;
    // The row shows the handle as written, since normalising serves comparison alone. Angle
    // brackets become look-alike quotation marks, because TextMeshPro text would read "<b>" as a
    // formatting tag.
    EXPECT_EQ(Panel::BuildRowText(item, false), "Fen \u2039b\u203a  @Fen  \u00b7  12\nhi");
}

TEST(FeedTexts, APinnedRowShowsItsPinnedMessage) {
    CommunityFeedItem item;
    item.displayName = "M";
    item.message = "plain";
    item.pinnedMessage = "pinned";
    // With no handle its part and its separating blanks are left out, so the score follows the
    // name directly.
    EXPECT_EQ(Panel::BuildRowText(item, true), "M  \u00b7  0\n\u00bb pinned");
    EXPECT_EQ(Panel::BuildRowText(item, false), "M  \u00b7  0\nplain");
    item.message = "\xf0\x9f\x98\x80 \xe2\x9c\xa8\xef\xb8\x8f";  // an emoji and a sparkle with its selector
    // Nothing is left of this message once it is sanitised, and the fixed text stands in, so the
    // second line is never blank.
    EXPECT_EQ(Panel::BuildRowText(item, false), "M  \u00b7  0\n(no message)");
}

struct SanitizeCase {
    const char* in;
    const char* out;
};

class FeedSanitize : public testing::TestWithParam<SanitizeCase> {};

TEST_P(FeedSanitize, DropsPictographsAndCollapsesBlanks) { EXPECT_EQ(Panel::SanitizeMessage(GetParam().in), GetParam().out); }

// Pictographs are taken out before blanks are collapsed: the second row would otherwise keep two
// blanks between "sun" and "star". Selectors and joiners go with the picture they belong to, while
// the keycap's digit stays as ordinary text. Blanks at either end are trimmed, and other non-ASCII
// characters pass unchanged.
INSTANTIATE_TEST_SUITE_P(Table, FeedSanitize,
                         testing::Values(SanitizeCase{"two\n\nlines  and\ttabs\r\n", "two lines and tabs"},
                                         SanitizeCase{"\xe2\x98\x80 sun \xe2\xad\x90 star", "sun star"},
                                         SanitizeCase{"keycap 1\xef\xb8\x8f\xe2\x83\xa3!", "keycap 1!"},
                                         SanitizeCase{"family \xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", "family"},
                                         SanitizeCase{"caf\xc3\xa9 \xe2\x86\x92 ok", "caf\xc3\xa9 \xe2\x86\x92 ok"},
                                         SanitizeCase{"   ", ""}),
    [](const testing::TestParamInfo<SanitizeCase>& info) { return testsupport::ReadableName(info.param.in, info.index); });

TEST(FeedDocument, ADocumentWithoutItemsIsToldApartFromAnEmptyOne) {
    EXPECT_FALSE(Panel::ParseFeed(R"({"other": 1})").hasItems);
    // An items value of the wrong type counts as missing; it is not an error and not an empty
    // feed.
    EXPECT_FALSE(Panel::ParseFeed(R"({"items": {}})").hasItems);
    CommunityFeed empty = Panel::ParseFeed(R"({"items": []})");
    EXPECT_TRUE(empty.hasItems);
    EXPECT_TRUE(empty.items.empty());
    // Text that is not JSON throws here, whereas ParseConfig warns and returns defaults. A caller
    // of ParseFeed has to catch it.
    EXPECT_THROW(Panel::ParseFeed("nope"), engine::JsonException);
}

TEST_F(FeedSelection, TheBuiltInConfigurationAndFeedAreReadable) {
    // Starts before the configuration and the feed are read, so a warning from either one is
    // counted.
    engine::LogCapture capture;
    panel_->LoadConfig();
    EXPECT_EQ(panel_->Config.maxEntries, 5);
    // Has no value when the feed could not be loaded, so it is checked before its items are used.
    auto feed = Panel::LoadLocalFeed();
    ASSERT_TRUE(feed.has_value());
    CommunityFeedSelection s = panel_->SelectEntries(feed->items);
    EXPECT_EQ(s.Pinned.size(), 1u);
    // Equal to maxEntries, so the built-in feed must keep at least five entries that are visible
    // and have an allowed link.
    EXPECT_EQ(s.Count(), 5u) << "every built-in entry has an allowed link";
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 0);
}

} // namespace
} // namespace mireholt
