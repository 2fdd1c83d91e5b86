// The feed's panel side: the refresh loop, the rows, pictures, the backdrop and clicks.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/math/Rect.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/DownloadHandlerTexture.h"
#include "engine/net/WebAddressPolicy.h"
#include "engine/net/WebRequestTexture.h"
#include "engine/render/PixelOps.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_FontAsset.h"
#include "engine/ui/TMP_Text.h"
#include "engine/text/Utf8.h"
#include "shell/LinkNotice.h"
#include "shell/AnalyticsRelay.h"
#include "shell/CommunityFeedPanel.h"
#include "shell/CommunityFeedRowHover.h"
#include "shell/WebLink.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::Vector2;

// Runs the panel's refresh cycle and builds its rows. OnEnable starts RefreshLoop, which
// initialises once and then alternates a refresh with a wait. A refresh clears the old rows and
// pictures, obtains a document, selects entries and has BuildRows lay them out from the top down.
// Rows with an image address start their own FetchImage routine. Those routines share PictureCache
// and picturesInFlight_, so rows with the same picture key can use one download. OnDisable stops
// the routines before it removes what they draw into.
constexpr float kFirstRowTop = 38;
// A step of 40 with a height of 36 leaves 4 units between rows, so the first three rows start at
// 38, 78 and 118.
constexpr float kRowStep = 40;
constexpr float kRowHeight = 36;
constexpr float kHeaderGap = 10;
constexpr float kHeaderHeight = 28;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would find a match at every
// step.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

} // namespace

// Both ends of each range are included. Characters beyond the basic plane are not tested here;
// SanitizeMessage drops them itself.
bool CommunityFeedPanel::IsStrippedSymbol(char32_t c) {
    return c == 0xFE0F || c == 0x200D || c == 0x20E3 || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF);
}

// Works in two passes: unwanted characters are removed first, then the words are joined again. A
// text made only of removed characters gives "", which BuildRowText answers with its fallback.
std::string CommunityFeedPanel::SanitizeMessage(std::string_view text) {
    if (IsBlank(text)) return "";
    // Characters beyond the basic plane are what a UTF-16 surrogate pair carries: all dropped.
    std::string kept;
    for (char32_t c : engine::Utf8::ToCodePoints(text))
        if (c < 0x10000 && !IsStrippedSymbol(c)) engine::Utf8::Append(kept, c);
    // Joining has to come after the removal, because a symbol between two words leaves a blank on
    // each side of its gap. "Good, symbol, day" with single blanks becomes "Good day".
    std::string out;
    size_t i = 0;
    // Looking at single bytes is enough: in UTF-8 a blank, tab or line break never occurs inside a
    // longer character.
    while (i < kept.size()) {
        while (i < kept.size() && (kept[i] == ' ' || kept[i] == '\t' || kept[i] == '\n' || kept[i] == '\r')) ++i;
        size_t end = i;
        while (end < kept.size() && kept[end] != ' ' && kept[end] != '\t' && kept[end] != '\n' && kept[end] != '\r')
            ++end;
        // After trailing blanks no word is left and nothing is appended, so the result never ends
        // in a blank.
        if (end > i) {
            if (!out.empty()) out.push_back(' ');
            out.append(kept, i, end - i);
        }
        i = end;
    }
    return out;
}

// The text component reads angle brackets as markup tags, so feed text must not contain any when
// it reaches a label. The substitutes contain neither bracket, so the second replacement leaves
// the first one's result alone.
std::string CommunityFeedPanel::EscapeMarkup(std::string_view text) {
    if (IsBlank(text)) return "";
    std::string out(text);
    ReplaceAll(out, "<", OpenMarkupSubstitute);
    ReplaceAll(out, ">", CloseMarkupSubstitute);
    return out;
}

// Fills RowFormat with the entry's values. Name "Ana", handle "@ana", score 12 and message "Hello"
// give "Ana  @ana  ·  12" on the first line and "Hello" on the second.
std::string CommunityFeedPanel::BuildRowText(const CommunityFeedItem& item, bool pinned) {
    std::string handle;
    if (!IsBlank(item.handle)) handle = std::string(HandlePrefix) + item.handle + std::string(HandleSuffix);
    std::string message = pinned && !IsBlank(item.pinnedMessage)
                              ? std::string(PinnedMessagePrefix) + item.pinnedMessage
                              : item.message;
    if (IsBlank(message)) message = FallbackMessage;
    message = SanitizeMessage(message);
    // Checked again because a message made only of symbols is not blank before SanitizeMessage but
    // empty after it.
    if (IsBlank(message)) message = FallbackMessage;
    const std::string values[] = {EscapeMarkup(item.displayName), EscapeMarkup(handle), std::to_string(item.score),
                                  EscapeMarkup(message)};
    std::string out;
    const std::string_view format = RowFormat;
    // The format is walked once and inserted values are not scanned, so a display name containing
    // "{3}" is shown as written.
    for (size_t i = 0; i < format.size(); ++i) {
        // The digit limit matches the four entries of values; the length check keeps both
        // look-aheads inside the format.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
            format[i + 1] <= '3') {
            out += values[format[i + 1] - '0'];
            i += 2;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

// Because the chosen field is normalised, "@Ana" and "ana" share one picture and one placeholder
// colour. An empty result makes FetchImage skip the sharing.
std::string CommunityFeedPanel::PictureKey(const CommunityFeedItem& item) {
    if (!IsBlank(item.accountId)) return NormalizeHandle(item.accountId);
    if (!IsBlank(item.userName)) return NormalizeHandle(item.userName);
    return NormalizeHandle(item.displayName);
}

bool CommunityFeedPanel::IsFetchablePicture(std::string_view address) {
    std::optional<WebLink> link = WebLink::Parse(address);
    if (!link) return false;
    if (link->scheme == "https") return true;
    return engine::WebAddressPolicy::Check(std::string(address)).loopbackHttp;
}

// Handles of finished downloads stay in the list until ClearRows, so its size alone would count
// too many.
size_t CommunityFeedPanel::pictureDownloadCount() const {
    return static_cast<size_t>(std::count_if(pictureDownloads_.begin(), pictureDownloads_.end(),
                                             [](const engine::Coroutine& c) { return c.isRunning(); }));
}

// LoadConfig must run before the first refresh, which reads the feed address and the entry limit
// from Config.
void CommunityFeedPanel::Initialize() {
    StatusText = GetComponent<engine::TMP_Text>();
    LoadConfig();
    if (StatusText) ApplyStatusStyle();
    EnsureBackdrop();
    SetStatus(LoadingStatus);
}

// Uses StatusText without a check; the caller makes sure it is set.
void CommunityFeedPanel::ApplyStatusStyle() {
    StatusText->SetFontSize(16);
    StatusText->SetEnableAutoSizing(true);
    StatusText->SetFontSizeMin(12);
    StatusText->SetFontSizeMax(16);
    StatusText->SetColor(Color(1, 1, 1, 0.96f));
    StatusText->SetMargin({10, 0, 10, 0});
}

void CommunityFeedPanel::OnEnable() {
    EnsureBackdrop();
    // An existing handle means the loop has already been started, so a second one is not added
    // beside it.
    if (!RefreshLoopHandle) RefreshLoopHandle = StartCoroutine(RefreshLoop());
}

void CommunityFeedPanel::OnDisable() {
    if (RefreshLoopHandle) StopCoroutine(RefreshLoopHandle);
    // Without the reset the next OnEnable would take the stopped loop for a running one and start
    // nothing.
    RefreshLoopHandle = engine::Coroutine();
    StopAllCoroutines();
    pictureDownloads_.clear();
    // The backdrop is a sibling of the panel, not a child, so it does not disappear with the panel
    // by itself.
    if (Backdrop) Backdrop->SetActive(false);
    ClearRows();
    ClearPictureCache();
}

// Initialize runs at every start of the loop, so disabling and enabling the panel reads the
// configuration again.
engine::IEnumerator CommunityFeedPanel::RefreshLoop() {
    Initialize();
    for (;;) {
        engine::IEnumerator refresh = RefreshRoutine();
        co_yield std::move(refresh);
        // The wait begins when the refresh has ended, so a slow download pushes the next one back.
        // A configured 30 waits 60 seconds, 300 waits 300.
        co_yield engine::WaitForSecondsRealtime{std::max(MinimumRefreshSeconds, Config.refreshSeconds)};
    }
}

engine::IEnumerator CommunityFeedPanel::RefreshRoutine() {
    ClearRows();
    ClearPictureCache();
    std::optional<CommunityFeed> document;
    if (!IsBlank(Config.feedUrl)) {
        // The callback writes into a local variable of this routine, which is suspended at the
        // next line while the fetch runs. A failed fetch never calls back and leaves document
        // empty.
        engine::IEnumerator fetch = FetchJson(Config.feedUrl, [&document](CommunityFeed feed) { document = std::move(feed); });
        co_yield std::move(fetch);
    }
    // Covers both a blank address and a failed fetch. A fetched document without an items array is
    // not replaced; it ends in NoFeedStatus below.
    if (!document) document = LoadLocalFeed();
    if (!document || !document->hasItems) {
        SetStatus(NoFeedStatus);
        co_return;
    }
    const CommunityFeedSelection selection = SelectEntries(document->items);
    if (selection.Count() == 0) {
        // Separates entries that were all refused because the web library is absent from a feed
        // with nothing to show.
        SetStatus(!document->items.empty() && !engine::CurlLibrary::Get() ? NoWebStatus : EmptyStatus);
        SetContentHeight(EmptyHeight);
        co_return;
    }
    SetStatus(selection.Pinned.empty() ? PlainTitle : PinnedTitle);
    BuildRows(selection);
}

void CommunityFeedPanel::SetStatus(std::string_view text) {
    // Lets the status be set even when Initialize has not found the text yet.
    if (!StatusText) StatusText = GetComponent<engine::TMP_Text>();
    if (!StatusText) return;
    StatusText->SetText(std::string(text));
    StatusText->SetRaycastTarget(false);
}

// Keeps y as the distance from the panel's top edge. Two pinned and three other entries put rows
// at 38 and 78, the header at 128 and the others at 156, 196 and 236; y ends at 276 and the panel
// becomes 286 high.
void CommunityFeedPanel::BuildRows(const CommunityFeedSelection& selection) {
    const std::shared_ptr<engine::TMP_FontAsset> font =
        StatusText ? StatusText->font() : engine::TMP_FontAsset::defaultFontAsset();
    UpdateBackdropLayout();
    float y = kFirstRowTop;
    // Counts on through both groups, so row names stay distinct and the striping continues past
    // the header.
    int rank = 0;
    for (const CommunityFeedItem& item : selection.Pinned) {
        CreateRow(item, ++rank, y, true, font);
        y += kRowStep;
    }
    if (!selection.Pinned.empty() && !selection.Others.empty()) {
        y += kHeaderGap;
        CreateSectionHeader(PlainTitle, y, font);
        y += kHeaderHeight;
    }
    for (const CommunityFeedItem& item : selection.Others) {
        CreateRow(item, ++rank, y, false, font);
        y += kRowStep;
    }
    if (dynamic_cast<engine::RectTransform*>(transform())) SetContentHeight(y + 10);
}

// Does nothing on an object without a RectTransform, which has no size to set.
void CommunityFeedPanel::SetContentHeight(float h) {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!rt) return;
    rt->SetSizeDelta({PanelWidth, h});
    UpdateBackdropLayout();
}

// The object is created with a RectTransform, which is what makes the cast at the end valid. The
// child takes the panel's layer, and it keeps its local values when it is attached to the parent.
engine::RectTransform* CommunityFeedPanel::NewChild(const std::string& name, engine::Transform* parent) const {
    engine::GameObject* go = engine::GameObject::NewWith<engine::RectTransform>(name);
    go->SetLayer(gameObject()->layer());
    go->transform()->SetParent(parent, false);
    return static_cast<engine::RectTransform*>(go->transform());
}

engine::GameObject* CommunityFeedPanel::CreateRow(const CommunityFeedItem& item, int rank, float y, bool pinned,
                                                  const std::shared_ptr<engine::TMP_FontAsset>& font) {
    engine::RectTransform* rt = NewChild(std::string(RowNamePrefix) + std::to_string(rank), transform());
    // Registered before anything else is added, so ClearRows can destroy the row, and its children
    // with it.
    Rows.emplace_back(rt->gameObject());
    // The row hangs from the parent's top edge and spans its width, so the 0 in the size means no
    // difference from that width. Upward is positive, hence -y.
    rt->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, -y}, {0, kRowHeight});
    // Ranks start at 1: odd rows are darkened, even rows slightly lightened.
    const Color background = rank % 2 == 1 ? Color(0, 0, 0, 0.08f) : Color(1, 1, 1, 0.03f);
    // The button's tint multiplies the image, so the image stays white and the tint carries the
    // row colour in every state.
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    engine::ColorBlock colors;
    colors.normalColor = background;
    colors.highlightedColor = Color(1, 1, 1, 0.18f);
    colors.pressedColor = Color(0.62f, 0.72f, 0.90f, 0.28f);
    colors.selectedColor = Color(1, 1, 1, 0.18f);
    colors.disabledColor = Color(1, 1, 1, 0.04f);
    colors.colorMultiplier = 1;
    colors.fadeDuration = 0.08f;
    button->SetColors(colors);
    engine::Navigation nav;
    nav.mode = engine::Navigation::Mode::None;  // a clicked row keeps no selected tint
    button->SetNavigation(nav);
    // The listener holds a reference it can test, so a click after the panel is gone does nothing.
    // The link is copied because the entry belongs to a selection that ends with the refresh.
    engine::Ref<CommunityFeedPanel> self(this);
    const std::string link = item.link;
    button->onClick().AddListener([self, link] {
        if (self) self->OpenLink(link);
    });

    engine::RectTransform* pictureRt = NewChild("Picture", rt);
    pictureRt->SetLayout({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {3, 0}, {28, 28});
    auto* picture = pictureRt->gameObject()->AddComponent<engine::Image>();
    // The colour comes from the same key as the picture, so all rows of one person look alike
    // while it is missing.
    picture->SetColor(PlaceholderColor(PictureKey(item)));
    picture->SetRaycastTarget(false);
    // Until a picture arrives the square shows the person's initial.
    engine::RectTransform* initialRt = NewChild("Initial", pictureRt);
    initialRt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto* initial = initialRt->gameObject()->AddComponent<engine::TMP_Text>();
    initial->SetFont(font);
    initial->SetText(Initial(item.displayName));
    initial->SetFontSize(15);
    initial->SetColor(Color(1, 1, 1, 0.95f));
    initial->SetAlignment(engine::TextAlignmentOptions::Center);
    initial->SetRaycastTarget(false);

    engine::RectTransform* labelRt = NewChild("Label", rt);
    labelRt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // The label starts at 36, behind the picture that ends at 3 + 28 = 31. On the right it stops
    // 54 from the edge, clear of the hint, which takes 8 + 42 = 50.
    labelRt->SetOffsetMin({36, 2});
    labelRt->SetOffsetMax({-54, -2});
    auto* label = labelRt->gameObject()->AddComponent<engine::TMP_Text>();
    label->SetFont(font);
    // Two lines (who, then the message) at one size: shrinking to the longest line would leave
    // short rows unreadably small; each line ends in an ellipsis instead, the tooltip has it all.
    label->SetFontSize(13);
    label->SetColor(Color(1, 1, 1, 0.92f));
    label->SetAlignment(engine::TextAlignmentOptions::Left);
    label->SetEnableWordWrapping(false);
    label->SetOverflowMode(engine::TextOverflowModes::Ellipsis);
    label->SetRaycastTarget(false);
    label->SetText(BuildRowText(item, pinned));

    engine::RectTransform* hintRt = NewChild("Hint", rt);
    hintRt->SetLayout({1, 0}, {1, 1}, {1, 0.5f}, {-8, 0}, {42, 0});
    auto* hint = hintRt->gameObject()->AddComponent<engine::TMP_Text>();
    hint->SetFont(font);
    hint->SetText(std::string(RowHint));
    hint->SetFontSize(11);
    hint->SetColor(Color(0.78f, 0.84f, 0.94f, 0.78f));
    hint->SetAlignment(engine::TextAlignmentOptions::MidlineRight);
    hint->SetRaycastTarget(false);

    auto* hover = rt->gameObject()->AddComponent<CommunityFeedRowHover>();
    hover->Panel = self;
    // Taken from the label, so the tooltip shows the formatted text with its markup already
    // replaced.
    hover->FullText = label->text();

    // Comes after the placeholder and its "Initial" child are built, because ShowPicture looks
    // that child up by name to hide it.
    if (!IsBlank(item.imageUrl))
        pictureDownloads_.push_back(StartCoroutine(FetchImage(picture, PictureKey(item), item.imageUrl)));
    return rt->gameObject();
}

void CommunityFeedPanel::CreateSectionHeader(std::string_view text, float y,
                                             const std::shared_ptr<engine::TMP_FontAsset>& font) {
    engine::RectTransform* rt = NewChild(std::string(HeaderName), transform());
    // The header is kept among the rows so that ClearRows removes it as well. It gets no button
    // and is not clickable.
    Rows.emplace_back(rt->gameObject());
    rt->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, -y}, {0, kHeaderHeight});
    auto* label = rt->gameObject()->AddComponent<engine::TMP_Text>();
    label->SetFont(font);
    label->SetText(std::string(text));
    label->SetFontSize(14);
    label->SetColor(Color(1, 1, 1, 0.94f));
    label->SetMargin({10, 0, 10, 0});
    label->SetAlignment(engine::TextAlignmentOptions::Left);
    label->SetRaycastTarget(false);
}

namespace {
// A loaded picture replaces the placeholder's colour and initial.
void ShowPicture(engine::Image& target, const std::shared_ptr<engine::Sprite>& sprite) {
    target.SetSprite(sprite);
    // The image colour multiplies the sprite, so the placeholder's colour would otherwise tint the
    // picture.
    target.SetColor(Color::white());
    if (engine::Transform* initial = target.transform()->Find("Initial")) initial->gameObject()->SetActive(false);
}

// Large pictures are kept small: the row shows 28 units of them.
std::shared_ptr<engine::Texture2D> Shrunk(std::shared_ptr<engine::Texture2D> texture, int side) {
    const int w = texture->width(), h = texture->height();
    // A picture that already fits is returned as the same object, without a copy.
    if (w <= side && h <= side) return texture;
    // One factor for both sides keeps the proportions: 384 by 192 with side 96 gives 0.25 and so
    // 96 by 48.
    const float k = static_cast<float>(side) / static_cast<float>(std::max(w, h));
    // Cutting off the fraction could leave a very flat picture with no height: 4096 by 20 scales
    // to 0.47 and is raised to 1.
    const int nw = std::max(1, static_cast<int>(static_cast<float>(w) * k)),
              nh = std::max(1, static_cast<int>(static_cast<float>(h) * k));
    std::vector<engine::Color32> pixels = engine::PixelOps::Resample(*texture, nw, nh);
    std::shared_ptr<engine::Texture2D> small = engine::Texture2D::Create(nw, nh);
    small->SetPixels32(pixels);
    small->Apply();
    return small;
}
} // namespace

// One picture: the cached one of its key, else a download of at most 2 MiB and 4096 × 4096
// pixels. Rows of a person whose picture is on its way wait for it; should a second download of
// a key still finish, the first picture stays. Silent on failure.
engine::IEnumerator CommunityFeedPanel::FetchImage(engine::Ref<engine::Image> target, std::string key,
                                                   std::string address) {
    if (!target) co_return;
    // An empty key names nobody, so such a picture goes neither into the cache nor into the
    // in-flight set.
    const bool shared = !key.empty();
    if (shared) {
        auto cached = PictureCache.find(key);
        if (cached != PictureCache.end() && cached->second) {
            ShowPicture(*target, cached->second);
            co_return;
        }
    }
    // A waiting row does not try its own address afterwards: when the other download fails, the
    // cache stays empty and the placeholder remains. The target is tested again because the row
    // may be destroyed during the wait.
    if (shared && picturesInFlight_->count(key)) {
        while (picturesInFlight_->count(key)) co_yield nullptr;
        auto cached = PictureCache.find(key);
        if (cached != PictureCache.end() && cached->second && target) ShowPicture(*target, cached->second);
        co_return;
    }
    // Checked before the key is registered, so an address that is refused makes no other row wait.
    if (!IsFetchablePicture(address)) co_return;
    // The destructor runs at every exit and also when the stopped routine is destroyed, so no key
    // is left behind for others to wait on. It holds the set itself and does not need the panel.
    // An empty key turns it into a no-op.
    struct InFlight {
        std::shared_ptr<std::set<std::string, KeyLess>> keys;
        std::string key;
        ~InFlight() {
            if (!key.empty()) keys->erase(key);
        }
    } inFlight{picturesInFlight_, shared ? key : std::string()};
    // There is no suspension between the check of the set above and this insertion, so no other
    // row can register the same key in between.
    if (shared) picturesInFlight_->insert(key);
    engine::ImageLimits limits;
    limits.maxSide = MaxPictureSide;
    limits.maxPixels = static_cast<int64_t>(MaxPictureSide) * MaxPictureSide;
    std::unique_ptr<engine::WebRequest> request = engine::WebRequestTexture::GetTexture(std::move(address), limits);
    request->SetConnectTimeout(connectTimeout_);
    request->SetTimeout(requestTimeout_);
    request->SetMaxBytes(MaxPictureBytes);
    request->SendWebRequest();
    while (!request->isDone()) {
        if (request->downloadedBytes() > MaxPictureBytes) co_return;  // the request aborts as it goes
        co_yield nullptr;
    }
    // The size is checked once more because the last bytes may arrive after the loop's final look.
    if (request->result() != engine::WebRequest::Result::Success || request->downloadedBytes() > MaxPictureBytes)
        co_return;
    std::shared_ptr<engine::Texture2D> texture = engine::DownloadHandlerTexture::GetContent(*request);
    if (!texture) co_return;
    // Shrinking comes before caching, so the cache holds the small texture and not the full-size
    // one.
    texture = Shrunk(std::move(texture), KeptPictureSide);
    std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(
        texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        {0.5f, 0.5f}, 100.0f);
    if (shared) {
        auto cached = PictureCache.find(key);
        if (cached != PictureCache.end() && cached->second)
            sprite = cached->second;
        else
            PictureCache[key] = sprite;
    }
    // The picture is cached above even when this row is gone by now, so rows waiting for the same
    // key still get it.
    if (target) ShowPicture(*target, sprite);
}

// Creates the backdrop once and afterwards only shows and places it. Without a RectTransform or a
// parent nothing is created, and a later call tries again.
void CommunityFeedPanel::EnsureBackdrop() {
    if (Backdrop) {
        Backdrop->SetActive(gameObject()->activeInHierarchy() && enabled());
        UpdateBackdropLayout();
        return;
    }
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!rt || !rt->parent()) return;
    engine::RectTransform* backdrop = NewChild(std::string(BackdropName), rt->parent());
    // Taking the panel's own index moves the panel one place later, and later siblings are drawn
    // on top.
    backdrop->SetSiblingIndex(rt->GetSiblingIndex());
    Backdrop = backdrop->gameObject();
    BackdropRect = backdrop;
    auto* image = backdrop->gameObject()->AddComponent<engine::Image>();
    image->SetColor(Color(0, 0, 0, 0.26f));
    image->SetRaycastTarget(false);
    UpdateBackdropLayout();
}

void CommunityFeedPanel::UpdateBackdropLayout() {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!rt || !BackdropRect) return;
    // Even margins around the title and the rows; the pivot says which way the panel grows.
    const Vector2 pivot = rt->pivot();
    // Makes the margins independent of the pivot. With pivot y = 1 the shift is 6 + 2 = 8 and the
    // height grows by 2, so the top lies 8 above the panel's and the foot 6 above its foot. With
    // pivot y = 0 the shift is 6 and both edges come out the same.
    const Vector2 shift((pivot.x * 2 - 1) * BackdropMargin,
                        BackdropFootTrim + pivot.y * (BackdropMargin - BackdropFootTrim));
    BackdropRect->SetLayout(rt->anchorMin(), rt->anchorMax(), pivot, rt->anchoredPosition() + shift,
                            rt->sizeDelta() + Vector2(2 * BackdropMargin, BackdropMargin - BackdropFootTrim));
    BackdropRect->gameObject()->SetActive(gameObject()->activeInHierarchy());
}

// One tooltip serves all rows: each call replaces its text, fits its height and moves it under the
// given row.
void CommunityFeedPanel::ShowTooltip(engine::RectTransform* row, const std::string& text) {
    if (!row || IsBlank(text)) return;
    // The tooltip is not listed in Rows, so it survives a refresh; ClearRows only hides it.
    if (!Tooltip) {
        engine::RectTransform* box = NewChild(std::string(TooltipName), transform());
        auto* face = box->gameObject()->AddComponent<engine::Image>();
        face->SetColor(Color(0.09f, 0.11f, 0.15f, 1));
        face->SetRaycastTarget(false);
        engine::RectTransform* textRt = NewChild("Text", box);
        textRt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        textRt->SetOffsetMin({10, 6});
        textRt->SetOffsetMax({-10, -6});
        auto* label = textRt->gameObject()->AddComponent<engine::TMP_Text>();
        label->SetFont(StatusText ? StatusText->font() : engine::TMP_FontAsset::defaultFontAsset());
        label->SetFontSize(13);
        label->SetColor(Color(1, 1, 1, 0.96f));
        label->SetAlignment(engine::TextAlignmentOptions::TopLeft);
        label->SetEnableWordWrapping(true);
        label->SetRaycastTarget(false);
        Tooltip = box->gameObject();
    }
    auto* box = static_cast<engine::RectTransform*>(Tooltip->transform());
    auto* label = box->Find("Text")->gameObject()->GetComponent<engine::TMP_Text>();
    label->SetText(text);
    // The 20 taken off the width are the text's insets of 10 on each side; the 12 added to the
    // height below are those of 6 at top and bottom.
    const float textHeight = label->GetPreferredValues(text, PanelWidth - 20, -1).y;
    // A row placed at 78 has its foot at 78 + 36 = 114, so the tooltip starts at 116.
    const float rowBottom = -row->anchoredPosition().y + row->sizeDelta().y;
    box->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, -(rowBottom + 2)}, {0, textHeight + 12});
    // Rows built after the tooltip would otherwise be drawn over it.
    box->SetAsLastSibling();
    Tooltip->SetActive(true);
    tooltipRow_ = row;
}

void CommunityFeedPanel::HideTooltip(engine::RectTransform* row) {
    // When the pointer has already moved to another row, the late call for the old row must not
    // hide the new row's tooltip. A null row hides it whichever row it belongs to.
    if (!Tooltip || (row && tooltipRow_.get() != row)) return;
    Tooltip->SetActive(false);
    tooltipRow_ = engine::Ref<engine::RectTransform>();
}

engine::Color CommunityFeedPanel::PlaceholderColor(std::string_view key) {
    // FNV-1a spreads similar keys over the colour wheel; muted so the initial stays readable.
    uint32_t h = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended, which would change the hash where
    // char is signed. Overflow of the unsigned product wraps, as the hash needs.
    for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Converts hue, saturation 0.42 and value 0.58 to RGB. The remainder is at most 359, so hue
    // stays below 6 and sector within the six-entry tables. A remainder of 90 gives hue 1.5,
    // sector 1 and about (0.46, 0.58, 0.34).
    const float hue = static_cast<float>(h % 360u) / 60.0f, v = 0.58f, chroma = v * 0.42f;
    const float x = chroma * (1 - std::abs(std::fmod(hue, 2.0f) - 1)), m = v - chroma;
    const int sector = static_cast<int>(hue);
    const float r[] = {chroma, x, 0, 0, x, chroma}, g[] = {x, chroma, chroma, x, 0, 0}, b[] = {0, 0, x, chroma, chroma, x};
    return Color(r[sector] + m, g[sector] + m, b[sector] + m, 1);
}

// Goes by code points, so a letter of several bytes stays whole. Blanks, tabs and '@' are skipped:
// " @ana" gives "A". Only a to z are raised; other letters stay as they are.
std::string CommunityFeedPanel::Initial(std::string_view displayName) {
    for (char32_t c : engine::Utf8::ToCodePoints(displayName)) {
        if (c == ' ' || c == '\t' || c == '@') continue;
        if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
        std::string out;
        engine::Utf8::Append(out, c);
        return out;
    }
    return "?";
}

// Downloads are stopped before their rows are destroyed. A row that is already gone is skipped,
// and calling this with no rows is harmless.
void CommunityFeedPanel::ClearRows() {
    // Rows go with their pictures: downloads for them end here.
    for (engine::Coroutine& c : pictureDownloads_)
        if (c.isRunning()) StopCoroutine(c);
    pictureDownloads_.clear();
    for (const auto& row : Rows)
        if (row) engine::Object::Destroy(row.get());
    Rows.clear();
    HideTooltip(nullptr);
}

// Called at the start of each refresh, so a picture changed at its address is picked up by the
// next one.
void CommunityFeedPanel::ClearPictureCache() { PictureCache.clear(); }

void CommunityFeedPanel::OpenLink(const std::string& link) {
    // Tested again at the click because this method accepts any string, not only links that passed
    // SelectEntries. A refused link is neither opened nor reported.
    if (!IsAllowedLink(link)) return;
    LinkNotice::Open(link);
    // Reports only the event's name; the link itself is not passed on.
    AnalyticsRelay::TrackEvent(FeedLinkOpened);
}

} // namespace mireholt
