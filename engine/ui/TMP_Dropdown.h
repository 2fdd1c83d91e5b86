#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TMP_Text.h"

namespace engine {

class Sprite;
class Toggle;

// A choice among options shown in a caption; a click opens a list of the options above
// everything else, and a click on an option chooses it and closes the list (a click anywhere
// else closes it too). The list is copied from `template` when one is set (a hidden object with
// a Toggle item holding `itemText` and `itemImage`), else built in a plain style. The value
// setter fires onValueChanged inside itself and only on a change; SetValueWithoutNotify is silent.
class TMP_Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
        Color color = Color::white();
        OptionData() = default;
        OptionData(std::string t) : text(std::move(t)) {}
        OptionData(std::string t, std::shared_ptr<Sprite> i) : text(std::move(t)), image(std::move(i)) {}
    };
    using DropdownEvent = Event<int>;

    TMP_Dropdown() = default;
    TMP_Dropdown(const TMP_Dropdown& o);

    std::vector<OptionData>& options() { return options_; }
    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> o);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    // Clamped to the options (-1 only with a placeholder); nothing happens without options.
    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    DropdownEvent& onValueChanged() { return onValueChanged_; }
    void SetOnValueChanged(DropdownEvent e) { onValueChanged_ = std::move(e); }

    RectTransform* templateRect() const { return template_.get(); }
    void SetTemplate(RectTransform* t) { template_ = t; }
    TMP_Text* captionText() const { return captionText_.get(); }
    void SetCaptionText(TMP_Text* t);
    Image* captionImage() const { return captionImage_.get(); }
    void SetCaptionImage(Image* i);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g);
    TMP_Text* itemText() const { return itemText_.get(); }
    void SetItemText(TMP_Text* t) { itemText_ = t; }
    Image* itemImage() const { return itemImage_.get(); }
    void SetItemImage(Image* i) { itemImage_ = i; }
    // Height of one option in the built-in list.
    float itemHeight() const { return itemHeight_; }
    void SetItemHeight(float h) { itemHeight_ = h; }

    // Shows the caption (and caption image) of the current option.
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's option toggles, in option order.
    std::vector<Toggle*> listItems() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;
    const std::string* DisplayText() const override;
    std::string TypeName() const override { return "TMP_Dropdown"; }

private:
    void Set(int v, bool sendCallback);
    void OnSelectItem(Toggle* toggle);
    GameObject* BuildList(Canvas* root);
    GameObject* ListFromTemplate(Canvas* root);
    void CreateBlocker(Canvas* root, int listOrder);
    void DestroyList();

    std::vector<OptionData> options_;
    int value_ = 0;
    DropdownEvent onValueChanged_;
    Ref<RectTransform> template_;
    Ref<TMP_Text> captionText_;
    Ref<Image> captionImage_;
    Ref<Graphic> placeholder_;
    Ref<TMP_Text> itemText_;
    Ref<Image> itemImage_;
    float itemHeight_ = 28.0f;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    std::vector<Ref<Toggle>> items_;
};

} // namespace engine
