// The palette's tag bar: a toggle per tag group, the clear button, the tag panel's button.
#include <algorithm>

#include "editor/EditorNames.h"
#include "editor_ui/ItemPalettePanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace mireholt {
namespace {

// An empty string counts as blank too, since all_of over no characters is true.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Both spellings are accepted. BuildTagBar renames the button to the first one, so a later build
// still finds it.
bool IsClearName(const std::string& name) {
    return name == ItemPalettePanel::ClearTagsButtonName || name == ItemPalettePanel::ClearTagsButtonOldName;
}

void SetLabel(engine::GameObject* go, const std::string& text) {
    if (auto* label = go->GetComponentInChildren<engine::TMP_Text>(true)) label->SetText(text);
}

} // namespace

// Names come in the asset's order, which becomes the order of the toggles. Null records and blank
// names get no toggle.
std::vector<std::string> ItemPalettePanel::TagNames() const {
    std::vector<std::string> names;
    if (!TagGroups) return names;
    for (const auto& e : TagGroups->Entries)
        if (e && !e->Name.empty() && !IsBlank(e->Name)) names.push_back(e->Name);
    return names;
}

// Tries the scroll view's content first, then the two child names in order; a child that is no
// RectTransform is passed over. On null, BuildTagBar searches the whole panel instead and
// LayoutTagToggles leaves out the resizing.
engine::RectTransform* ItemPalettePanel::FindTagContent() const {
    if (!TagPanel) return nullptr;
    if (auto* scroll = TagPanel->gameObject()->GetComponent<engine::ScrollRect>(); scroll && scroll->content())
        return scroll->content();
    for (std::string_view name : {TagContentObjectName, TagContentFallbackObjectName})
        if (engine::Transform* t = TagPanel->Find(name))
            if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) return rt;
    return nullptr;
}

// Can run again: the lists are emptied, existing toggles are reused and old listeners are taken
// off before new ones go on. The order matters, because LayoutTagToggles names the toggles and the
// listener loop then reads each tag from its object's name.
void ItemPalettePanel::BuildTagBar() {
    engine::RectTransform* content = FindTagContent();
    if (!TagPanel && !content) return;
    TagToggles.clear();
    ToggleTags.clear();
    ToggleGraphics.clear();
    ClearTagsButton = nullptr;
    ClearTagsGraphic = nullptr;
    engine::Transform* root = content ? static_cast<engine::Transform*>(content) : TagPanel.get();

    for (engine::Button* b : root->gameObject()->GetComponentsInChildren<engine::Button>(true)) {
        if (!IsClearName(b->gameObject()->name())) continue;
        ClearTagsButton = b;
        b->gameObject()->SetName(std::string(ClearTagsButtonName));
        SetLabel(b->gameObject(), std::string(ClearTagsButtonName));
        ClearTagsGraphic = b->gameObject()->GetComponent<engine::Graphic>();
        // The old listener comes off the button that carried it, which need not be the one just
        // found. Left on, it would clear the tags a second time per click.
        if (clearClick_.Owner && clearClick_.Id) clearClick_.Owner->onClick().RemoveListener(clearClick_.Id);
        const engine::Ref<ItemPalettePanel> self(this);
        clearClick_.Id = b->onClick().AddListener([self] {
            if (self) self->ClearTags();
        });
        clearClick_.Owner = b;
        break;
    }

    const std::vector<std::string> names = TagNames();
    std::set<std::string> named(names.begin(), names.end());
    // Drops selected tags that have no group name any more: with A and B selected and names B and
    // C, only B stays. A leftover tag would keep the palette filtering with no toggle to switch it
    // off.
    for (auto it = ActiveTags.begin(); it != ActiveTags.end();) it = named.count(*it) ? std::next(it) : ActiveTags.erase(it);

    LayoutTagToggles(content, root->gameObject()->GetComponentsInChildren<engine::Toggle>(true), names);

    // Walks its own list, not TagToggles, because a toggle used by the last build may be unused in
    // this one. Toggles destroyed since then read as null.
    for (auto& [toggle, id] : toggleListeners_)
        if (toggle) toggle->onValueChanged().RemoveListener(id);
    toggleListeners_.clear();
    for (const auto& ref : TagToggles) {
        engine::Toggle* toggle = ref.get();
        if (!toggle) continue;
        const std::string tag = toggle->gameObject()->name();
        if (IsClearName(tag)) continue;
        ToggleTags[toggle] = tag;
        SetLabel(toggle->gameObject(), tag);
        if (auto* g = toggle->gameObject()->GetComponent<engine::Graphic>()) ToggleGraphics[toggle] = g;
        const engine::Ref<ItemPalettePanel> self(this);
        // The tag is captured by value, so each listener keeps the name its toggle had in this
        // build.
        const engine::ListenerId id = toggle->onValueChanged().AddListener([self, tag](bool on) {
            if (self) self->SetTag(tag, on);
        });
        toggleListeners_.emplace_back(toggle, id);
    }
    RefreshTagVisuals();
}

// Fits the toggles to the names: 3 toggles for 5 names gain 2 clones, while 5 toggles for 3 names
// have the last 2 hidden. The first toggle is the template, so a bar with none stays empty. Only
// toggles in use enter TagToggles, and so only they get listeners and colours.
void ItemPalettePanel::LayoutTagToggles(engine::RectTransform* content, std::vector<engine::Toggle*> toggles,
                                        const std::vector<std::string>& names) {
    if (toggles.empty() || !toggles.front()) return;
    engine::Toggle* templ = toggles.front();
    while (toggles.size() < names.size()) {
        engine::GameObject* clone = engine::Instantiate(templ->gameObject(), templ->transform()->parent());
        auto* t = clone->GetComponent<engine::Toggle>();
        // Without this exit the list would not grow and the loop would never end.
        if (!t) break;
        clone->SetActive(true);
        toggles.push_back(t);
    }
    // Toggles follow the clear button: at sibling index 0 it puts the first toggle at 1, the next
    // at 2.
    const int start = ClearTagsButton ? ClearTagsButton->transform()->GetSiblingIndex() + 1 : 0;
    for (size_t i = 0; i < toggles.size(); ++i) {
        engine::Toggle* t = toggles[i];
        if (!t) continue;
        const bool used = i < names.size();
        t->gameObject()->SetActive(used);
        if (!used) continue;
        t->gameObject()->SetName(names[i]);
        t->transform()->SetSiblingIndex(start + static_cast<int>(i));
        TagToggles.emplace_back(t);
    }
    if (!content) return;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    engine::Canvas::ForceUpdateCanvases();
    // The height grows to fit but does not shrink: preferred 300 over a current 240 gives 300,
    // preferred 180 leaves 240. The rebuild above must come first so that the preferred height
    // counts the new toggles.
    const float height = std::max(engine::LayoutUtility::GetPreferredHeight(content), content->rect().height);
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

// ActiveTags decides and the toggles follow. They are set without notification, since a notified
// change would call SetTag again from inside the refresh.
void ItemPalettePanel::RefreshTagVisuals() {
    SyncingToggles = true;
    for (const auto& ref : TagToggles) {
        engine::Toggle* toggle = ref.get();
        if (!toggle) continue;
        auto graphic = ToggleGraphics.find(toggle);
        // A toggle with no graphic of its own is skipped whole, its on state included.
        if (graphic == ToggleGraphics.end() || !graphic->second) continue;
        auto tag = ToggleTags.find(toggle);
        const bool on = tag != ToggleTags.end() && ActiveTags.count(tag->second) > 0;
        graphic->second->SetColor(on ? TagOnColour : TagOffColour);
        toggle->SetIsOnWithoutNotify(on);
        if (engine::Graphic* mark = toggle->graphic()) {
            mark->SetEnabled(on);
            mark->canvasRenderer().SetAlpha(on ? 1.0f : 0.0f);
        }
        if (tag != ToggleTags.end()) SetLabel(toggle->gameObject(), tag->second);
    }
    if (ClearTagsGraphic) ClearTagsGraphic->SetColor(ActiveTags.empty() ? TagOffColour : TagOnColour);
    SyncingToggles = false;
}

void ItemPalettePanel::RefreshTagPanelButton() {
    if (!TagPanelButton) return;
    if (auto* g = TagPanelButton->gameObject()->GetComponent<engine::Graphic>())
        g->SetColor(ActiveTags.empty() ? TagButtonIdleColour : TagButtonActiveColour);
}

// Flips the panel's own active flag, whatever its parents' state. On opening, the canvases are
// updated at once so the layout does not wait for the next frame.
void ItemPalettePanel::ToggleTagPanel() {
    if (!TagPanel) return;
    engine::GameObject* panel = TagPanel->gameObject();
    const bool show = !panel->activeSelf();
    panel->SetActive(show);
    if (show) engine::Canvas::ForceUpdateCanvases();
}

// Looks below the palette's parent for the bar, then for the button inside it; a missing step
// gives null.
engine::Button* ItemPalettePanel::FindTagPanelButton() const {
    engine::Transform* parent = transform()->parent();
    if (!parent) return nullptr;
    engine::Transform* bar = parent->Find(EditorNames::TagBarObjectName);
    engine::Transform* holder = bar ? bar->Find(TagPanelButtonObjectName) : nullptr;
    return holder ? holder->gameObject()->GetComponent<engine::Button>() : nullptr;
}

void ItemPalettePanel::WireTagPanelButton() {
    if (!TagPanelButton) TagPanelButton = FindTagPanelButton();
    if (!TagPanelButton) return;
    // Wiring twice must not leave two listeners: one click would then open the panel and close it
    // again.
    if (tagPanelClick_.Owner && tagPanelClick_.Id) tagPanelClick_.Owner->onClick().RemoveListener(tagPanelClick_.Id);
    const engine::Ref<ItemPalettePanel> self(this);
    tagPanelClick_.Id = TagPanelButton->onClick().AddListener([self] {
        if (self) self->ToggleTagPanel();
    });
    tagPanelClick_.Owner = TagPanelButton;
    RefreshTagPanelButton();
}

} // namespace mireholt
