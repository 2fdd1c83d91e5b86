// The feed's data side: configuration, documents, download, the link and selection rules.
#include "shell/CommunityFeedPanel.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/io/DeploymentSettings.h"
#include "engine/io/JsonUtility.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebRequest.h"
#include "shell/WebLink.h"

namespace mireholt {
namespace {

// Turns configuration and feed text into the entries the panel may show. LoadConfig fills Config,
// and SelectEntries later reads its entry limit, so the configuration has to be loaded before a
// selection is made. A document comes from FetchJson, which hands it to a callback, or from
// LoadLocalFeed, which returns it. Both go through ParseFeed, which throws on bad text, and both
// turn that exception into a warning. SelectEntries then filters by visibility and link, splits
// pinned entries from the others, sorts and cuts.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A missing asset and a blank one give the same empty result, so callers need a single check
// before falling back.
std::optional<std::string> ResourceText(std::string_view key) {
    auto asset = engine::Resources::Load<engine::TextAsset>(key);
    if (!asset || CommunityFeedPanel::IsBlank(asset->text())) return std::nullopt;
    return asset->text();
}

} // namespace

// Folds only A to Z and compares other bytes as they are. Two keys that differ only in ASCII case
// are equivalent, so a map or set using this order holds one entry for both.
bool CommunityFeedPanel::KeyLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

bool CommunityFeedPanel::IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return IsSpace(static_cast<unsigned char>(c)); });
}

// White space goes first so that an '@' behind it is found: "  @@Mireholt " becomes "mireholt".
std::string CommunityFeedPanel::NormalizeHandle(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && IsSpace(static_cast<unsigned char>(text[end - 1]))) --end;
    while (begin < end && text[begin] == '@') ++begin;
    std::string out(text.substr(begin, end - begin));
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

CommunityFeedConfig CommunityFeedPanel::ParseConfig(std::string_view text) {
    CommunityFeedConfig config = CommunityFeedConfig::Defaults();
    if (IsBlank(text)) return config;
    try {
        config = engine::JsonUtility::FromJson<CommunityFeedConfig>(text);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(ConfigWarningPrefix) + e.what());
        config = CommunityFeedConfig::Defaults();
    }
    // A document that parses may still hold values out of range: maxEntries 0 leaves here as 5.
    config.Validate();
    return config;
}

void CommunityFeedPanel::LoadConfig() {
    std::optional<std::string> text = ResourceText(FeedConfigResourcePath);
    Config = text ? ParseConfig(*text) : CommunityFeedConfig::Defaults();
    // The feed address belongs to the deployment when it names one.
    const std::string& deployed = engine::DeploymentSettings::Get().feedUrl;
    // Must follow the assignment of Config above, which would otherwise overwrite the deployment's
    // address.
    if (!IsBlank(deployed)) Config.feedUrl = deployed;
}

CommunityFeed CommunityFeedPanel::ParseFeed(std::string_view text) {
    // The object is parsed a second time as plain JSON because an empty items vector cannot tell a
    // missing array from an empty one. A missing array is recorded in hasItems and does not throw.
    nlohmann::json root = engine::JsonUtility::ParseObject(text);
    CommunityFeed feed = engine::JsonUtility::FromJson<CommunityFeed>(text);
    auto items = root.find("items");
    feed.hasItems = items != root.end() && items->is_array();
    return feed;
}

std::optional<CommunityFeed> CommunityFeedPanel::LoadLocalFeed() {
    std::optional<std::string> text = ResourceText(LocalFeedResourcePath);
    if (!text) return std::nullopt;
    try {
        return ParseFeed(*text);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(LocalFeedWarningPrefix) + e.what());
        return std::nullopt;
    }
}

// A download: the request is capped in its receive callback (exactly the cap passes), times out
// after 10 s without a connection or 30 s in all, and is released when this routine ends or is
// stopped. Failures log one warning and never call back.
engine::IEnumerator CommunityFeedPanel::FetchJson(std::string address, std::function<void(CommunityFeed)> callback) {
    std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(std::move(address));
    request->SetConnectTimeout(connectTimeout_);
    request->SetTimeout(requestTimeout_);
    request->SetMaxBytes(MaxFeedBytes);
    request->SendWebRequest();
    while (!request->isDone()) {
        if (request->downloadedBytes() > MaxFeedBytes) {
            request->Abort();
            engine::Debug::LogWarning(TooLargeWarning, this);
            co_return;
        }
        co_yield nullptr;
    }
    // A declared length over the cap ends the request before any byte arrives; the plain
    // handler fails no other way, so its data error means the cap.
    if (request->downloadedBytes() > MaxFeedBytes ||
        request->result() == engine::WebRequest::Result::DataProcessingError) {
        engine::Debug::LogWarning(TooLargeWarning, this);
        co_return;
    }
    if (request->result() != engine::WebRequest::Result::Success) {
        // The transfer's own error text names the host ("Could not resolve host: ..."); only
        // the kind of failure is logged.
        std::string why = request->result() == engine::WebRequest::Result::ProtocolError
                              ? "the server answered with status " + std::to_string(request->responseCode())
                          : !engine::CurlLibrary::Get() ? engine::CurlLibrary::Error()
                                                        : "no answer from the server (unreachable, refused or timed out)";
        engine::Debug::LogWarning(std::string(RequestWarningPrefix) + why, this);
        co_return;
    }
    // Only the parsing sits inside the try, so an exception thrown by the callback is not reported
    // as an unreadable feed.
    std::optional<CommunityFeed> feed;
    try {
        feed = ParseFeed(request->downloadHandler()->text());
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(ParseWarningPrefix) + e.what(), this);
        co_return;
    }
    if (callback) callback(std::move(*feed));
}

bool CommunityFeedPanel::HostMatches(std::string_view host, std::string_view domain) {
    return WebLink::HostMatches(host, domain);
}

bool CommunityFeedPanel::IsAllowedLink(std::string_view address) {
    if (IsBlank(address)) return false;
    std::optional<WebLink> link = WebLink::Parse(address);
    if (!link || link->scheme != "https") return false;
    const std::vector<std::string>& deployed = engine::DeploymentSettings::Get().feedLinkHosts;
    // A deployment list replaces the built-in hosts and does not add to them.
    if (deployed.empty())
        return HostMatches(link->host, FeedLinkHosts[0]) || link->host == FeedLinkHosts[1] ||
               HostMatches(link->host, FeedLinkHosts[2]);
    return std::any_of(deployed.begin(), deployed.end(), [&](const std::string& host) {
        // "*.example.org" is passed to HostMatches as "example.org"; an entry without "*." must
        // equal the host exactly.
        return host.rfind("*.", 0) == 0 ? HostMatches(link->host, std::string_view(host).substr(2)) : link->host == host;
    });
}

bool CommunityFeedPanel::IsPinned(const CommunityFeedItem& item) {
    // Both conditions are needed: "@Mireholt" with pinnable false stays among the other entries.
    return item.pinnable && NormalizeHandle(item.handle) == PinnedHandle;
}

// Pinned entries take their places first and the others fill what is left. With maxEntries 5, two
// pinned and six other entries give two and three.
CommunityFeedSelection CommunityFeedPanel::SelectEntries(const std::vector<CommunityFeedItem>& items) const {
    CommunityFeedSelection selection;
    for (const CommunityFeedItem& item : items) {
        if (!item.visible || !IsAllowedLink(item.link)) continue;
        (IsPinned(item) ? selection.Pinned : selection.Others).push_back(item);
    }
    // Config is public and may hold a value Validate never saw. Clamping before the cast also
    // keeps a negative number from becoming a huge size.
    const size_t n = static_cast<size_t>(std::clamp(Config.maxEntries, 1, 10));
    // With the stable sort, entries of equal score keep the order they have in the document.
    auto byScore = [](const CommunityFeedItem& a, const CommunityFeedItem& b) { return a.score > b.score; };
    std::stable_sort(selection.Pinned.begin(), selection.Pinned.end(), byScore);
    std::stable_sort(selection.Others.begin(), selection.Others.end(), byScore);
    if (selection.Pinned.size() > n) selection.Pinned.resize(n);
    // Cannot wrap below zero, because the pinned group was just cut to at most n.
    const size_t room = n - selection.Pinned.size();
    if (selection.Others.size() > room) selection.Others.resize(room);
    return selection;
}

} // namespace mireholt
