#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TMP_Text.h"

namespace engine {

class TMP_SelectionCaret;
class UIDrawContext;

// An editable text. Selecting it (a press, Select, ActivateInputField) gives it the keyboard from
// the next LateUpdate on: `isFocused` is true from the frame after activation until focus leaves.
// While focused it takes typing, Backspace, Delete, the arrows (Shift extends the selection),
// Home, End, Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V (the system clipboard), Enter (submits a single
// line and ends editing) and Escape (restores the text it had when editing began).
// Events: onValueChanged on every edit and from the text setter when the text changes
// (SetTextWithoutNotify is silent), onEndEdit when focus leaves or on Enter, onSubmit on Enter,
// onSelect when it is selected, onDeselect when it is deselected. Typed characters that the
// content type does not allow, or beyond the character limit, are dropped. A single line wider
// than its viewport scrolls to keep the caret in view while editing, and shows its start again
// when editing ends.
class TMP_InputField : public Selectable,
                       public IUpdateSelectedHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IPointerClickHandler,
                       public ISubmitHandler {
public:
    enum class ContentType { Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
                             Name = 5, EmailAddress = 6, Password = 7, Pin = 8, Custom = 9 };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    enum class CharacterValidation { None = 0, Digit = 1, Integer = 2, Decimal = 3, Alphanumeric = 4, Name = 5,
                                     Regex = 6, EmailAddress = 7, CustomValidator = 8 };
    using SubmitEvent = Event<std::string>;
    using OnChangeEvent = Event<std::string>;
    using SelectionEvent = Event<std::string>;

    TMP_InputField() = default;
    TMP_InputField(const TMP_InputField& o);

    const std::string& text() const { return text_; }
    // Validated and cut to the character limit; fires onValueChanged when the text changed.
    void SetText(const std::string& value) { SetTextInternal(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetTextInternal(value, false); }

    TMP_Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(TMP_Text* t);
    RectTransform* textViewport() const { return textViewport_.get(); }
    void SetTextViewport(RectTransform* r) { textViewport_ = r; }
    // Shown while the text is empty.
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g);

    // 0 for no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n);
    ContentType contentType() const { return contentType_; }
    // Also sets the line type and validation that go with it.
    void SetContentType(ContentType t);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType t) { lineType_ = t; }
    CharacterValidation characterValidation() const { return characterValidation_; }
    void SetCharacterValidation(CharacterValidation v) { characterValidation_ = v; }
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool onFocusSelectAll() const { return onFocusSelectAll_; }
    void SetOnFocusSelectAll(bool v) { onFocusSelectAll_ = v; }
    bool restoreOriginalTextOnEscape() const { return restoreOnEscape_; }
    void SetRestoreOriginalTextOnEscape(bool v) { restoreOnEscape_ = v; }
    // Blinks a second; 0 keeps the caret on.
    float caretBlinkRate() const { return caretBlinkRate_; }
    void SetCaretBlinkRate(float r) { caretBlinkRate_ = r; }
    int caretWidth() const { return caretWidth_; }
    void SetCaretWidth(int w) { caretWidth_ = w; }
    // The text's colour unless a custom caret colour is set.
    Color caretColor() const;
    void SetCaretColor(const Color& c) {
        caretColor_ = c;
        customCaretColor_ = true;
    }
    Color selectionColor() const { return selectionColor_; }
    void SetSelectionColor(const Color& c) { selectionColor_ = c; }

    // Positions count code points of the text; the selection runs between anchor and focus.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int p);
    int selectionAnchorPosition() const { return anchor_; }
    void SetSelectionAnchorPosition(int p);
    int selectionFocusPosition() const { return caret_; }
    void SetSelectionFocusPosition(int p) { SetCaretPosition(p); }

    bool isFocused() const { return focused_; }
    // Takes the keyboard in the next LateUpdate (and becomes the selected object).
    void ActivateInputField();
    // Ends editing (sending onEndEdit); with clearSelection it also stops being the selected object.
    void DeactivateInputField(bool clearSelection = false);
    // The field that has the keyboard, if any.
    static TMP_InputField* focusedField();

    OnChangeEvent& onValueChanged() { return onValueChanged_; }
    SubmitEvent& onEndEdit() { return onEndEdit_; }
    SubmitEvent& onSubmit() { return onSubmit_; }
    SelectionEvent& onSelect() { return onSelect_; }
    SelectionEvent& onDeselect() { return onDeselect_; }
    void SetOnValueChanged(OnChangeEvent e) { onValueChanged_ = std::move(e); }
    void SetOnEndEdit(SubmitEvent e) { onEndEdit_ = std::move(e); }
    void SetOnSubmit(SubmitEvent e) { onSubmit_ = std::move(e); }
    void SetOnSelect(SelectionEvent e) { onSelect_ = std::move(e); }
    void SetOnDeselect(SelectionEvent e) { onDeselect_ = std::move(e); }

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    const std::string* DisplayText() const override { return &text_; }
    std::string TypeName() const override { return "TMP_InputField"; }

    // The caret and selection, drawn by the caret graphic under the text.
    void DrawCaret(UIDrawContext& ctx, const Color& tint);

private:
    void SetTextInternal(const std::string& value, bool sendCallback);
    // The validated character to insert between `before` and `after` (the text around the
    // caret), or 0 to drop it.
    char32_t Validate(std::u32string_view before, std::u32string_view after, char32_t ch) const;
    char32_t Validate(const std::u32string& text, int pos, char32_t ch) const {
        const std::u32string_view all(text);
        return Validate(all.substr(0, static_cast<size_t>(pos)), all.substr(static_cast<size_t>(pos)), ch);
    }
    // Inserts typed or pasted characters at the caret as one edit: each is checked as if
    // inserted alone, the selection goes with the first that is taken, and value-changed and
    // the label follow once, so a long paste costs time in proportion to its length.
    void InsertRun(std::u32string_view chars);
    void DeleteSelection();
    bool HasSelection() const { return anchor_ != caret_; }
    void SelectAll();
    void MoveCaret(int to, bool extend);
    // True when editing should end.
    bool KeyPressed(KeyCode key, bool ctrl, bool shift);
    void Finish(bool submit);
    void SendOnValueChanged();
    void UpdateLabel();
    void EnsureCaret();
    // Moves a single line that is wider than its viewport so that the caret stays visible.
    void ScrollToCaret();
    void SetScroll(float scroll);
    void ActivateInternal();
    int IndexFromScreen(Vector2 screen) const;
    bool MayDrag(const PointerEventData& e) const;

    std::string text_;
    std::u32string codes_;
    Ref<TMP_Text> textComponent_;
    Ref<RectTransform> textViewport_;
    Ref<Graphic> placeholder_;
    Ref<TMP_SelectionCaret> caretGraphic_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    CharacterValidation characterValidation_ = CharacterValidation::None;
    bool readOnly_ = false;
    bool onFocusSelectAll_ = true;
    bool restoreOnEscape_ = true;
    float caretBlinkRate_ = 0.85f;
    int caretWidth_ = 1;
    Color caretColor_{0.1960784f, 0.1960784f, 0.1960784f, 1};
    bool customCaretColor_ = false;
    Color selectionColor_{168 / 255.0f, 206 / 255.0f, 255 / 255.0f, 192 / 255.0f};
    OnChangeEvent onValueChanged_;
    SubmitEvent onEndEdit_;
    SubmitEvent onSubmit_;
    SelectionEvent onSelect_;
    SelectionEvent onDeselect_;

    bool focused_ = false;
    bool activateNextUpdate_ = false;
    bool wasCanceled_ = false;
    std::string originalText_;
    int caret_ = 0;
    int anchor_ = 0;
    float blinkStart_ = 0.0f;
    // How far a single line is scrolled to the left to keep the caret in view, and where its
    // text sat before.
    float scroll_ = 0.0f;
    float unscrolledX_ = 0.0f;
    // The held editing key that repeats, and when it next acts (unscaled seconds).
    KeyCode repeatKey_ = KeyCode::None;
    double repeatAt_ = 0.0;
};

} // namespace engine
