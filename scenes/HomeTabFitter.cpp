/*
 * Reads the view's size and the feed's height and visibility, asks HomeTabLayout for a plan and
 * moves the parts to it. Refit runs on enabling, on size changes and in each late update, and
 * returns early while those inputs equal the last fit. The texts' wording is not among the inputs,
 * so a changed text needs a forced Refit. Since moving the parts can raise size changes, a flag
 * keeps Refit from entering itself.
 */
#include "scenes/HomeTabFitter.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"
#include "saves/SaveBrowserMenu.h"
#include "shell/CommunityFeedPanel.h"
#include "shell/MenuDecoration.h"

namespace mireholt {
namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

using L = HomeTabLayout;

constexpr float kUnbounded = 100000;
// The plan's card is the panel's backdrop.
static_assert(L::CardInset == CommunityFeedPanel::BackdropMargin);
// The layout repeats these sizes as its own constants; a change on one side alone stops the build
// here.
static_assert(L::CardGrowth == CommunityFeedPanel::BackdropMargin - CommunityFeedPanel::BackdropFootTrim);
static_assert(L::FeedWidth == CommunityFeedPanel::PanelWidth);
static_assert(L::DecorationJitter.x == MenuDecoration::MaxJitter.x && L::DecorationJitter.y == MenuDecoration::MaxJitter.y);

// The plan counts y downwards and the UI upwards, so a part 28 below the top is set at -28.
void PlaceTopLeft(RectTransform* rt, const Rect& r) {
    if (rt) rt->SetLayout({0, 1}, {0, 1}, {0, 1}, {r.x, -r.y}, {r.width, r.height});
}

// A null text gives an empty function, which the layout counts as zero size; a Ref that is empty
// by the time of the call gives zero too.
HomeTabLayout::TextMeasure MeasureOf(engine::TMP_Text* text) {
    if (!text) return {};
    engine::Ref<engine::TMP_Text> ref(text);
    return [ref](float wrap) {
        return ref ? ref->GetPreferredValues(ref->text(), wrap, kUnbounded) : Vector2();
    };
}

} // namespace

// Only a missing Page stops the fit; other missing parts are reported once and then skipped one by
// one.
bool HomeTabFitter::CheckParts() {
    bool whole = Page && Title && Subtitle && Tip && Feed;
    for (const auto& s : Shortcuts) whole = whole && s;
    for (const auto& f : Foot) whole = whole && f;
    if (!whole && !reported_) {
        reported_ = true;
        engine::Debug::LogError("HomeTabFitter: a part of the home tab is missing; it is left where it is", this);
    }
    return Page.get() != nullptr;
}

HomeTabFitter::Inputs HomeTabFitter::Read() const {
    Inputs in;
    if (RectTransform* view = rectTransform()) in.view = view->rect().size();
    if (CommunityFeedPanel* feed = Feed.get()) {
        auto* rt = dynamic_cast<RectTransform*>(feed->transform());
        in.feedHeight = rt ? rt->sizeDelta().y : 0;
        // activeSelf ignores hidden parents, so hiding the whole tab does not count as hiding the
        // feed.
        in.feedShown = feed->gameObject()->activeSelf();
    }
    return in;
}

void HomeTabFitter::Refit(bool force) {
    if (fitting_ || !rectTransform() || !CheckParts()) return;
    const Inputs in = Read();
    if (!force && hasFit_ && in == fitted_) return;
    // Recorded before Apply, which reads the view's size from fitted_ to place the decorations.
    hasFit_ = true;
    fitted_ = in;
    HomeTabLayout::Content content;
    content.feedHeight = in.feedHeight;
    content.feedShown = in.feedShown;
    content.titleWidth = Title ? Title->GetPreferredValues(Title->text()).x : 0;
    content.subtitle = MeasureOf(Subtitle.get());
    content.tip = MeasureOf(Tip.get());
    // Moving the parts can come back here through their own size changes.
    fitting_ = true;
    Apply(HomeTabLayout::For(in.view, content));
    fitting_ = false;
}

void HomeTabFitter::Apply(const HomeTabLayout::Plan& plan) {
    plan_ = plan;
    RectTransform* page = Page.get();
    page->SetAnchorMin({0, 1});
    page->SetAnchorMax({0, 1});
    page->SetPivot({0, 1});
    page->SetSizeDelta(plan.pageSize);
    page->SetLocalScale({plan.scale, plan.scale, 1});
    if (Title) PlaceTopLeft(Title->rectTransform(), plan.title);
    if (Subtitle) PlaceTopLeft(Subtitle->rectTransform(), plan.subtitle);
    if (Tip) PlaceTopLeft(Tip->rectTransform(), plan.tip);
    for (size_t i = 0; i < Shortcuts.size(); ++i) PlaceTopLeft(Shortcuts[i].get(), plan.shortcuts[i]);
    for (size_t i = 0; i < Foot.size(); ++i) PlaceTopLeft(Foot[i].get(), plan.foot[i]);
    if (CommunityFeedPanel* feed = Feed.get()) {
        if (auto* rt = dynamic_cast<RectTransform*>(feed->transform())) {
            // The panel hangs from its top right corner, inside the card's.
            rt->SetAnchorMin({0, 1});
            rt->SetAnchorMax({0, 1});
            rt->SetPivot({1, 1});
            // With the card at the right of a view 800 wide, its edge is at 800 - 32 = 768, so the
            // panel's corner goes to (760, -32).
            rt->SetAnchoredPosition({plan.card.xMax() - L::CardInset, -(plan.card.y + L::CardInset)});
        }
        // A hidden panel places its backdrop itself when it shows again.
        if (feed->gameObject()->activeInHierarchy()) feed->UpdateBackdropLayout();
    }
    const auto places = HomeTabLayout::DecorationPlaces(fitted_.view, plan, SaveBrowserMenu::decorationPositions);
    for (size_t i = 0; i < Decorations.size(); ++i) {
        MenuDecoration* decoration = Decorations[i].get();
        if (!decoration) continue;
        // A decoration without a place keeps its last base and is only told not to show.
        if (places[i]) decoration->SetBase(*places[i], SaveBrowserMenu::decorationAngles[i]);
        decoration->SetShown(places[i].has_value());
    }
}

} // namespace mireholt
