#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "shell/CommunityFeed.h"
#include "shell/CommunityFeedConfig.h"
#include "shell/CommunityFeedSelection.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
class TMP_FontAsset;
class TMP_Text;
}

namespace mireholt {

// The main menu's community feed. Sits on a UI object whose own text is the feed's title and
// status line. While enabled it refreshes at once and then every refreshSeconds (at least 60,
// real time): it fetches the feed document (or falls back to the built-in one), picks the
// entries to show, builds one clickable row per entry below its top edge, loads each row's
// picture once per person and refresh, sizes itself to the rows and keeps a soft backdrop
// behind itself. A click on a row opens the entry's link in the browser when the link may be
// opened, and reports it. Disabling stops every download and removes the rows. Main thread only.
class CommunityFeedPanel : public engine::MonoBehaviour {
public:
    // Built-in text resources: the configuration and the local feed document.
    static constexpr std::string_view FeedConfigResourcePath = "Menu/FeedConfig";
    static constexpr std::string_view LocalFeedResourcePath = "Menu/LocalFeed";
    // The handle of the pinned group, normalised.
    static constexpr std::string_view PinnedHandle = "mireholt";
    // Hosts links may point to: the first and the third with their subdomains, the second alone.
    static constexpr std::array<std::string_view, 3> FeedLinkHosts = {"mireholt.example.org", "share.example.net",
                                                                      "community.example.com"};
    static constexpr uint64_t MaxFeedBytes = 262144;
    static constexpr uint64_t MaxPictureBytes = 2097152;
    // A picture that declares more pixels along a side is refused before it is decoded.
    static constexpr int MaxPictureSide = 4096;
    // Pictures are kept at most this many pixels along a side: a row shows them at 28 units.
    static constexpr int KeptPictureSide = 96;
    static constexpr double ConnectTimeoutSeconds = 10.0;
    static constexpr double RequestTimeoutSeconds = 30.0;
    static constexpr float MinimumRefreshSeconds = 60.0f;
    static constexpr float PanelWidth = 330.0f;
    static constexpr float EmptyHeight = 66.0f;

    static constexpr std::string_view LoadingStatus = "Community \u00b7 loading\u2026";
    static constexpr std::string_view NoFeedStatus = "Community \u00b7 nothing to show right now";
    static constexpr std::string_view EmptyStatus = "Community \u00b7 no entries yet";
    // Entries there are, but without the web library none of their links can be checked.
    static constexpr std::string_view NoWebStatus = "Community \u00b7 links unavailable (no web library)";
    static constexpr std::string_view PinnedTitle = "Community picks";
    static constexpr std::string_view PlainTitle = "From the community";
    // {0} display name, {1} handle text, {2} score, {3} message: who on the first line, the
    // message on a line of its own.
    static constexpr std::string_view RowFormat = "{0}{1}  \u00b7  {2}\n{3}";
    static constexpr std::string_view HandlePrefix = "  ";
    static constexpr std::string_view HandleSuffix = "";
    static constexpr std::string_view PinnedMessagePrefix = "\u00bb ";
    static constexpr std::string_view FallbackMessage = "(no message)";
    static constexpr std::string_view RowHint = "Open";
    static constexpr std::string_view OpenMarkupSubstitute = "\u2039";
    static constexpr std::string_view CloseMarkupSubstitute = "\u203a";
    static constexpr std::string_view RowNamePrefix = "FeedRow";
    static constexpr std::string_view HeaderName = "FeedHeader";
    static constexpr std::string_view BackdropName = "FeedBackdrop";
    static constexpr std::string_view TooltipName = "FeedTooltip";
    // The backdrop reaches this far beyond the panel on the left, right and top; its foot stops
    // this far above the panel's (the panel's height ends with a gap under the last row).
    static constexpr float BackdropMargin = 8;
    static constexpr float BackdropFootTrim = 6;
    static constexpr std::string_view FeedLinkOpened = "feed_link_opened";

    static constexpr std::string_view ConfigWarningPrefix = "CommunityFeedPanel: the feed configuration is unreadable: ";
    static constexpr std::string_view LocalFeedWarningPrefix = "CommunityFeedPanel: the built-in feed is unreadable: ";
    // Followed by what went wrong, never where: the feed's address is a deployment value.
    static constexpr std::string_view RequestWarningPrefix = "CommunityFeedPanel: the feed could not be fetched: ";
    static constexpr std::string_view TooLargeWarning = "CommunityFeedPanel: the feed is larger than 262144 bytes; it was dropped";
    static constexpr std::string_view ParseWarningPrefix = "CommunityFeedPanel: the fetched feed is unreadable: ";

    // Created with the defaults; replaced by every initialisation.
    CommunityFeedConfig Config;
    // The panel's own text: title and status line.
    engine::Ref<engine::TMP_Text> StatusText;
    engine::Ref<engine::RectTransform> BackdropRect;
    engine::Ref<engine::GameObject> Backdrop;
    // The whole text of the row under the pointer, shown under that row; created on first use.
    engine::Ref<engine::GameObject> Tooltip;
    // The rows and the header of the current refresh, in creation order.
    std::vector<engine::Ref<engine::GameObject>> Rows;
    // Pictures by picture key (case ignored).
    struct KeyLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::map<std::string, std::shared_ptr<engine::Sprite>, KeyLess> PictureCache;
    engine::Coroutine RefreshLoopHandle;

    // The status text, the configuration, the status style, the backdrop and the loading status.
    // Starts and stops nothing and keeps the rows; may run any number of times.
    void Initialize();
    void OnEnable() override;
    void OnDisable() override;

    // --- configuration and data
    // The built-in configuration (defaults when missing, blank or unreadable), checked; a
    // deployment's feed address takes the place of the one it names.
    void LoadConfig();
    // The configuration in a text: defaults (and a warning) when unreadable, checked.
    static CommunityFeedConfig ParseConfig(std::string_view text);
    // The built-in feed document; none when missing, blank or unreadable (warned).
    static std::optional<CommunityFeed> LoadLocalFeed();
    // A feed document; throws engine::JsonException when it is not one.
    static CommunityFeed ParseFeed(std::string_view text);
    // Fetches and parses the document at the address; calls back with it, or never (a warning
    // says why). The request ends with the routine, also when it is stopped.
    engine::IEnumerator FetchJson(std::string address, std::function<void(CommunityFeed)> callback);
    // Visible entries with allowed links, pinned group first, within maxEntries.
    CommunityFeedSelection SelectEntries(const std::vector<CommunityFeedItem>& items) const;
    // An https address on one of FeedLinkHosts, or on the deployment's feed link hosts when it names any.
    static bool IsAllowedLink(std::string_view address);
    static bool IsPinned(const CommunityFeedItem& item);
    static bool HostMatches(std::string_view host, std::string_view domain);
    // Trimmed, leading '@'s removed, lower case; blank gives "".
    static std::string NormalizeHandle(std::string_view text);
    // Empty or only white space.
    static bool IsBlank(std::string_view text);

    // --- rows
    engine::IEnumerator RefreshLoop();
    // One refresh: rows and pictures cleared, the document fetched or the built-in one, the
    // selection shown with its title, or a status saying why there is nothing.
    engine::IEnumerator RefreshRoutine();
    void SetStatus(std::string_view text);
    void BuildRows(const CommunityFeedSelection& selection);
    // Width PanelWidth, height h; the backdrop follows.
    void SetContentHeight(float h);
    void OpenLink(const std::string& link);
    void ClearRows();
    void ClearPictureCache();
    void EnsureBackdrop();
    void UpdateBackdropLayout();
    // Shows text in the tooltip under the row; HideTooltip hides it when it belongs to that row.
    void ShowTooltip(engine::RectTransform* row, const std::string& text);
    void HideTooltip(engine::RectTransform* row);

    // The picture square's colour while no picture is loaded: one of its own per picture key.
    static engine::Color PlaceholderColor(std::string_view key);
    // The first letter of the name, upper case where it has one; "?" for a blank name.
    static std::string Initial(std::string_view displayName);

    static std::string BuildRowText(const CommunityFeedItem& item, bool pinned);
    static std::string EscapeMarkup(std::string_view text);
    // Drops pictographs, emoji joiners and characters beyond the basic plane; one blank between words.
    static std::string SanitizeMessage(std::string_view text);
    static bool IsStrippedSymbol(char32_t c);
    static std::string PictureKey(const CommunityFeedItem& item);
    // Only https (plain http to the loopback test servers, as every request) is fetched.
    static bool IsFetchablePicture(std::string_view address);

    // Downloads of pictures still running.
    size_t pictureDownloadCount() const;
    // Seconds without a connection, and in all, after which a request fails (tests shorten them).
    void SetRequestTimeouts(double connectSeconds, double totalSeconds) {
        connectTimeout_ = connectSeconds;
        requestTimeout_ = totalSeconds;
    }

private:
    void ApplyStatusStyle();
    engine::GameObject* CreateRow(const CommunityFeedItem& item, int rank, float y, bool pinned,
                                  const std::shared_ptr<engine::TMP_FontAsset>& font);
    void CreateSectionHeader(std::string_view text, float y, const std::shared_ptr<engine::TMP_FontAsset>& font);
    engine::RectTransform* NewChild(const std::string& name, engine::Transform* parent) const;
    // A blank key shares no picture with other rows.
    engine::IEnumerator FetchImage(engine::Ref<engine::Image> target, std::string key, std::string address);

    std::vector<engine::Coroutine> pictureDownloads_;
    // Keys whose picture is being downloaded: later rows of the same person wait for it. Shared
    // with the downloads, which take their key out however they end.
    std::shared_ptr<std::set<std::string, KeyLess>> picturesInFlight_ = std::make_shared<std::set<std::string, KeyLess>>();
    engine::Ref<engine::RectTransform> tooltipRow_;
    double connectTimeout_ = ConnectTimeoutSeconds;
    double requestTimeout_ = RequestTimeoutSeconds;
};

} // namespace mireholt
