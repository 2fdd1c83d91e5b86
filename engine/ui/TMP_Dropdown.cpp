/*
 * Shows the chosen option in a caption and, while open, owns a list of toggles and a full-canvas
 * blocker behind it. Show creates the list by copying the template or building a plain one, then
 * adds the blocker. A toggle's listener leads to OnSelectItem, which finds the option by the
 * toggle's position in items_, sets the value and hides the list. DestroyList is the common end of
 * closing, whether by choice, cancel, blocker click or disabling. list_ marks the open state, so a
 * second Show does nothing until it is cleared.
 */
#include "engine/ui/TMP_Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/FastCast.h"

namespace engine {
namespace {
// The list draws at this order and the blocker one below it, at 29999.
constexpr int kListSortingOrder = 30000;
constexpr float kListPadding = 2.0f;
constexpr float kMaxListHeight = 200.0f;

RectTransform* NewRect(const std::string& name, Transform* parent, int layer) {
    GameObject* go = GameObject::NewWith<RectTransform>(name);
    go->SetLayer(layer);
    // The cast relies on the object having been created with a RectTransform as its transform.
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetParent(parent, false);
    return rt;
}

void Stretch(RectTransform* rt, Vector2 offsetMin = Vector2(), Vector2 offsetMax = Vector2()) {
    // The offsets are set after the layout, which resets position and size. With offsets of 20 and
    // -6 in a parent 100 wide, the rect is 74 wide.
    rt->SetLayout(Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2(), Vector2());
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
}
} // namespace

// The open list, its blocker and items_ are not copied, so a copy starts closed and never shares
// or destroys the source's list.
TMP_Dropdown::TMP_Dropdown(const TMP_Dropdown& o)
    : Selectable(o),
      IPointerClickHandler(o),
      ISubmitHandler(o),
      ICancelHandler(o),
      options_(o.options_),
      value_(o.value_),
      onValueChanged_(o.onValueChanged_),
      template_(o.template_),
      captionText_(o.captionText_),
      captionImage_(o.captionImage_),
      placeholder_(o.placeholder_),
      itemText_(o.itemText_),
      itemImage_(o.itemImage_),
      itemHeight_(o.itemHeight_) {}

void TMP_Dropdown::SetOptions(std::vector<OptionData> o) {
    options_ = std::move(o);
    RefreshShownValue();
}

void TMP_Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.emplace_back(t);
    RefreshShownValue();
}

void TMP_Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void TMP_Dropdown::ClearOptions() {
    options_.clear();
    // With a placeholder, -1 means nothing chosen. This changes the value without firing
    // onValueChanged.
    value_ = placeholder_ ? -1 : 0;
    RefreshShownValue();
}

void TMP_Dropdown::SetCaptionText(TMP_Text* t) {
    captionText_ = t;
    RefreshShownValue();
}

void TMP_Dropdown::SetCaptionImage(Image* i) {
    captionImage_ = i;
    RefreshShownValue();
}

void TMP_Dropdown::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    RefreshShownValue();
}

void TMP_Dropdown::Set(int v, bool sendCallback) {
    if (options_.empty()) return;
    // The lower bound is -1 only with a placeholder. With three options and no placeholder, -1
    // becomes 0 and 7 becomes 2.
    v = Mathf::Clamp(v, placeholder_ ? -1 : 0, static_cast<int>(options_.size()) - 1);
    if (v == value_) return;
    value_ = v;
    // The caption is updated before listeners run, so they see the new text.
    RefreshShownValue();
    if (sendCallback) onValueChanged_.Invoke(value_);
}

void TMP_Dropdown::RefreshShownValue() {
    OptionData data;
    bool shown = !options_.empty() && value_ >= 0;
    // The index is clamped here because replacing the options leaves value_ alone: a value of 5
    // with three options shows option 2.
    if (shown) data = options_[static_cast<size_t>(Mathf::Clamp(value_, 0, static_cast<int>(options_.size()) - 1))];
    if (TMP_Text* c = captionText_.get()) c->SetText(shown ? data.text : std::string());
    if (Image* i = captionImage_.get()) {
        // With nothing shown, data is still default, so the sprite is cleared and the image
        // switched off.
        i->SetSprite(data.image);
        i->SetEnabled(data.image != nullptr);
    }
    if (Graphic* p = placeholder_.get()) p->SetEnabled(options_.empty() || value_ == -1);
}

// The result points into the caption or the option list, so it must not be kept across a change of
// either. It is null when there is no caption and no valid option.
const std::string* TMP_Dropdown::DisplayText() const {
    if (TMP_Text* c = captionText_.get()) return &c->text();
    if (!options_.empty() && value_ >= 0 && value_ < static_cast<int>(options_.size()))
        return &options_[static_cast<size_t>(value_)].text;
    return nullptr;
}

std::vector<Toggle*> TMP_Dropdown::listItems() const {
    std::vector<Toggle*> out;
    // Toggles that no longer exist are skipped, so after such a loss positions here can differ
    // from option indices.
    for (const auto& t : items_)
        if (t) out.push_back(t.get());
    return out;
}

void TMP_Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Show();
}

void TMP_Dropdown::OnSubmit(BaseEventData&) { Show(); }
void TMP_Dropdown::OnCancel(BaseEventData&) { Hide(); }

void TMP_Dropdown::OnDisable() {
    // The blocker hangs under the root canvas, not under this object, so it would stay and catch
    // clicks if it were not removed here.
    DestroyList();
    Selectable::OnDisable();
}

void TMP_Dropdown::Show() {
    if (!IsActive() || !IsInteractable() || list_) return;
    Canvas* root = nullptr;
    // Walks to the top without stopping, so the outermost active canvas wins. The blocker has to
    // cover that whole canvas.
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    if (!root) return;
    GameObject* list = template_ ? ListFromTemplate(root) : BuildList(root);
    if (!list) return;
    list_ = list;
    // A list that would leave the canvas opens the other way (above the dropdown).
    auto* lrt = static_cast<RectTransform*>(list->transform());
    auto* crt = static_cast<RectTransform*>(root->transform());
    Rect cr = crt->rect();
    for (const auto& corner : lrt->GetWorldCorners()) {
        Vector3 p = crt->InverseTransformPoint(corner);
        // The small tolerance keeps rounding from flipping a list that just touches the bottom
        // edge.
        if (p.y < cr.yMin() - 0.01f) {
            Vector2 pv = lrt->pivot(), ap = lrt->anchoredPosition(), aMin = lrt->anchorMin(), aMax = lrt->anchorMax();
            // Mirrors the layout vertically. The built-in list has anchors at y 0, pivot 1 and
            // offset 2; flipped, it has anchors at 1, pivot 0 and offset -2, so it rises from the
            // top edge with the same overlap. One corner is enough to decide, and going on would
            // flip it back.
            lrt->SetLayout(Vector2(aMin.x, 1 - aMax.y), Vector2(aMax.x, 1 - aMin.y), Vector2(pv.x, 1 - pv.y), Vector2(ap.x, -ap.y),
                           lrt->sizeDelta());
            break;
        }
    }
    CreateBlocker(root, kListSortingOrder);
}

GameObject* TMP_Dropdown::BuildList(Canvas*) {
    int layer = gameObject()->layer();
    int n = static_cast<int>(options_.size());
    // Three options of height 28 need 88 and show in full; ten need 284, so the list stops at 200
    // and the rest scrolls.
    float contentHeight = itemHeight_ * static_cast<float>(n) + 2 * kListPadding;
    float listHeight = std::min(contentHeight, kMaxListHeight);
    RectTransform* listRt = NewRect("Dropdown List", transform(), layer);
    // Anchored along the dropdown's bottom edge with its pivot on top, so it hangs down and
    // overlaps the dropdown by 2.
    listRt->SetLayout(Vector2(0, 0), Vector2(1, 0), Vector2(0.5f, 1), Vector2(0, 2), Vector2(0, listHeight));
    GameObject* list = listRt->gameObject();
    auto* canvas = list->AddComponent<Canvas>();
    // Sorting of its own lifts the list above the blocker and the rest of the interface, wherever
    // the dropdown sits in the hierarchy.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kListSortingOrder);
    list->AddComponent<GraphicRaycaster>();
    auto* bg = list->AddComponent<Image>();
    bg->SetColor(Color(0.96f, 0.96f, 0.96f, 1));
    // Clips the rows that reach past the list while the content scrolls.
    list->AddComponent<RectMask2D>();
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(itemHeight_ / 6.0f);

    RectTransform* content = NewRect("Content", listRt, layer);
    content->SetLayout(Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1), Vector2(), Vector2(0, contentHeight));
    scroll->SetContent(content);
    scroll->SetViewport(listRt);

    TMP_Text* caption = captionText_.get();
    // Option i must end up at items_[i], since OnSelectItem takes the index as the value.
    items_.clear();
    for (int i = 0; i < n; ++i) {
        const OptionData& data = options_[static_cast<size_t>(i)];
        RectTransform* item = NewRect("Item " + std::to_string(i) + ": " + data.text, content, layer);
        // Rows run down from the content's top: with height 28, option 2 starts at -58. The width
        // leaves the padding free on both sides.
        item->SetLayout(Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1), Vector2(0, -kListPadding - itemHeight_ * static_cast<float>(i)),
                        Vector2(-2 * kListPadding, itemHeight_));
        auto* itemBg = item->gameObject()->AddComponent<Image>();
        itemBg->SetColor(Color(1, 1, 1, 1));
        auto* toggle = item->gameObject()->AddComponent<Toggle>();
        toggle->SetTargetGraphic(itemBg);
        ColorBlock colors = toggle->colors();
        // Zero alpha lets the list background show through until the row is highlighted, selected
        // or pressed.
        colors.normalColor = Color(1, 1, 1, 0);
        colors.highlightedColor = Color(0.80f, 0.87f, 1.0f, 1);
        colors.selectedColor = Color(0.80f, 0.87f, 1.0f, 1);
        colors.pressedColor = Color(0.70f, 0.80f, 1.0f, 1);
        toggle->SetColors(colors);

        RectTransform* check = NewRect("Item Checkmark", item, layer);
        check->SetLayout(Vector2(0, 0.5f), Vector2(0, 0.5f), Vector2(0.5f, 0.5f), Vector2(10, 0), Vector2(8, 8));
        auto* mark = check->gameObject()->AddComponent<Image>();
        mark->SetColor(Color(0.2f, 0.2f, 0.2f, 1));
        // The mark and the label ignore the pointer, so the row's background takes the click.
        mark->SetRaycastTarget(false);
        toggle->SetGraphic(mark);

        RectTransform* label = NewRect("Item Label", item, layer);
        Stretch(label, Vector2(20, 1), Vector2(-6, -1));
        auto* text = label->gameObject()->AddComponent<TMP_Text>();
        if (caption) {
            text->SetFont(caption->font());
            text->SetFontSize(caption->fontSize());
            text->SetColor(caption->color());
        } else {
            text->SetFontSize(14);
            text->SetColor(Color(0.2f, 0.2f, 0.2f, 1));
        }
        text->SetAlignment(TextAlignmentOptions::Left);
        text->SetEnableWordWrapping(false);
        text->SetOverflowMode(TextOverflowModes::Ellipsis);
        text->SetRaycastTarget(false);
        text->SetText(data.text);

        // Set silently and before the listener is added, so marking the current option does not
        // count as choosing it.
        toggle->SetIsOnWithoutNotify(value_ == i);
        // The listener holds a Ref instead of a raw pointer; OnSelectItem ignores a null one.
        Ref<Toggle> ref(toggle);
        toggle->onValueChanged().AddListener([this, ref](bool) { OnSelectItem(ref.get()); });
        items_.emplace_back(toggle);
        // Starts arrow navigation at the current option.
        if (value_ == i) toggle->Select();
    }
    return list;
}

GameObject* TMP_Dropdown::ListFromTemplate(Canvas*) {
    RectTransform* tpl = template_.get();
    Toggle* itemTemplate = tpl->gameObject()->GetComponentInChildren<Toggle>(true);
    // The parent is checked here because the copy's content is later cast to RectTransform without
    // a test.
    if (!itemTemplate || !FastCast<RectTransform>(itemTemplate->transform()->parent())) {
        Debug::LogError("The dropdown template needs a Toggle item under a content rect", this);
        return nullptr;
    }
    // The template is active while it is copied, so the copy comes out active, and is hidden again
    // straight after.
    tpl->gameObject()->SetActive(true);
    GameObject* list = Instantiate(tpl->gameObject(), tpl->parent(), false);
    tpl->gameObject()->SetActive(false);
    list->SetName("Dropdown List");
    auto* canvas = list->GetComponent<Canvas>();
    if (!canvas) canvas = list->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kListSortingOrder);
    if (!list->GetComponent<GraphicRaycaster>()) list->AddComponent<GraphicRaycaster>();

    // Looked up again because itemTemplate belongs to the template, while this one belongs to the
    // copy.
    Toggle* itemProto = list->GetComponentInChildren<Toggle>(true);
    auto* content = static_cast<RectTransform*>(itemProto->transform()->parent());
    auto* protoRt = static_cast<RectTransform*>(itemProto->transform());
    // Active so that its clones are too; it is switched off once the options have been made.
    itemProto->gameObject()->SetActive(true);
    Rect contentRect = content->rect(), itemRect = protoRt->rect();
    Vector2 itemLocal(protoRt->localPosition());
    // The gaps between the item's edges and the content's, which become the list's padding. For
    // content from -28 to 0 and an item 20 high centred at -14, the vertical gaps are 4 and -4.
    Vector2 offsetMin = itemRect.min() - contentRect.min() + itemLocal;
    Vector2 offsetMax = itemRect.max() - contentRect.max() + itemLocal;
    Vector2 itemSize = itemRect.size();
    // Where the template's item text and image sit inside the item, found by path.
    auto pathFrom = [](Transform* root, Transform* leaf) {
        std::string path;
        // Names are put in front while climbing, so a leaf under a child named Row gives Row/Leaf.
        // The root itself gives an empty path.
        for (Transform* t = leaf; t && t != root; t = t->parent()) path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
        return path;
    };
    std::string textPath = itemText_ && itemText_->transform()->IsChildOf(itemTemplate->transform())
                               ? pathFrom(itemTemplate->transform(), itemText_->transform()) : "";
    std::string imagePath = itemImage_ && itemImage_->transform()->IsChildOf(itemTemplate->transform())
                                ? pathFrom(itemTemplate->transform(), itemImage_->transform()) : "";
    items_.clear();
    int n = static_cast<int>(options_.size());
    for (int i = 0; i < n; ++i) {
        const OptionData& data = options_[static_cast<size_t>(i)];
        GameObject* go = Instantiate(itemProto->gameObject(), content, false);
        go->SetName("Item " + std::to_string(i) + ": " + data.text);
        auto* toggle = go->GetComponent<Toggle>();
        auto find = [&](const std::string& path) -> GameObject* {
            // An empty path stands for the item itself.
            if (path.empty()) return go;
            Transform* t = go->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        };
        // An empty path also arises when the item text lies outside the item, so the second test
        // lets it through only if the text sits on the item object itself.
        if (!textPath.empty() || itemText_.get() == itemTemplate->GetComponent<TMP_Text>())
            if (GameObject* tg = find(textPath))
                if (auto* t = tg->GetComponent<TMP_Text>()) t->SetText(data.text);
        if (!imagePath.empty())
            if (GameObject* ig = find(imagePath))
                if (auto* img = ig->GetComponent<Image>()) {
                    img->SetSprite(data.image);
                    img->SetEnabled(data.image != nullptr);
                }
        toggle->SetIsOnWithoutNotify(value_ == i);
        Ref<Toggle> ref(toggle);
        toggle->onValueChanged().AddListener([this, ref](bool) { OnSelectItem(ref.get()); });
        items_.emplace_back(toggle);
        if (value_ == i) toggle->Select();
    }
    itemProto->gameObject()->SetActive(false);
    Vector2 sd = content->sizeDelta();
    // Room for all items plus both gaps: three items of 20 with gaps of 4 and -4 need 68.
    sd.y = itemSize.y * static_cast<float>(n) + offsetMin.y - offsetMax.y;
    content->SetSizeDelta(sd);
    auto* lrt = static_cast<RectTransform*>(list->transform());
    float extra = lrt->rect().height - content->rect().height;
    // Shrinks a list taller than its content and never enlarges one: 150 over 68 loses 82, while
    // longer content is left to scroll.
    if (extra > 0) lrt->SetSizeDelta(Vector2(lrt->sizeDelta().x, lrt->sizeDelta().y - extra));
    for (int i = 0; i < n; ++i) {
        auto* rt = static_cast<RectTransform*>(items_[static_cast<size_t>(i)]->transform());
        rt->SetAnchorMin(Vector2(rt->anchorMin().x, 0));
        rt->SetAnchorMax(Vector2(rt->anchorMax().x, 0));
        // Positions count up from the content's bottom, so the index is reversed to put option 0
        // on top. With the numbers above and a centred pivot, option 0 lands at 54 and option 2 at
        // 14.
        rt->SetAnchoredPosition(Vector2(rt->anchoredPosition().x,
                                        offsetMin.y + itemSize.y * static_cast<float>(n - 1 - i) + itemSize.y * rt->pivot().y));
        rt->SetSizeDelta(Vector2(rt->sizeDelta().x, itemSize.y));
    }
    return list;
}

void TMP_Dropdown::CreateBlocker(Canvas* root, int listOrder) {
    RectTransform* rt = NewRect("Blocker", root->transform(), gameObject()->layer());
    Stretch(rt);
    GameObject* go = rt->gameObject();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    // One below the list, so the list's own rows get their clicks first and the blocker gets those
    // beside it.
    canvas->SetSortingOrder(listOrder - 1);
    go->AddComponent<GraphicRaycaster>();
    auto* img = go->AddComponent<Image>();
    // Invisible, but the button needs a graphic for the pointer to hit.
    img->SetColor(Color::clear());
    auto* button = go->AddComponent<Button>();
    button->SetTransition(Selectable::Transition::None);
    button->onClick().AddListener([this] { Hide(); });
    blocker_ = go;
}

void TMP_Dropdown::OnSelectItem(Toggle* toggle) {
    if (!toggle) return;
    // Clicking the current option turns its toggle off. It is put back on silently, and the list
    // closes with the value unchanged.
    if (!toggle->isOn()) toggle->SetIsOnWithoutNotify(true);
    int index = -1;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == toggle) index = static_cast<int>(i);
    if (index < 0) return;
    // Listeners of the value run here, while the list is still open.
    SetValue(index);
    Hide();
}

void TMP_Dropdown::DestroyList() {
    if (GameObject* l = list_.get()) Object::Destroy(l);
    if (GameObject* b = blocker_.get()) Object::Destroy(b);
    // Cleared at once, so IsExpanded turns false and Show can open a new list right away.
    list_ = nullptr;
    blocker_ = nullptr;
    items_.clear();
}

void TMP_Dropdown::Hide() {
    // Read before DestroyList clears list_. Selection returns to the dropdown only if a list was
    // really open, so a stray cancel does not take it.
    bool wasOpen = static_cast<bool>(list_);
    DestroyList();
    if (wasOpen && IsActive()) Select();
}

} // namespace engine
