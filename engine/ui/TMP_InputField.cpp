/*
 * Turns keyboard, pointer and selection events into edits of one text, held as UTF-8 in text_ and
 * as code points in codes_, which change together. Being selected only requests focus; LateUpdate
 * then takes it through ActivateInternal, and from there OnUpdateSelected feeds typed characters
 * to InsertRun and keys to KeyPressed until Finish or DeactivateInputField ends the edit. The
 * caret and anchor index codes_, and the stretch between them is the selection. Listeners run in
 * the middle of these steps and may destroy the field, which is why a Ref named keep is tested
 * after many of the calls.
 */
#include "engine/ui/TMP_InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUIUtility.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/TMP_SelectionCaret.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/FastCast.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {
// One slot shared by all fields, created on first use. It can hold a field that has since gone, so
// readers go through focusedField, which also checks focused_.
Ref<TMP_InputField>& Focused() {
    static Ref<TMP_InputField> f;
    return f;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// From 0xC0 up everything counts as a letter except the multiplication sign (0xD7) and the
// division sign (0xF7), so é (0xE9) passes Name validation while Alphanumeric, which asks
// IsAsciiLetter, drops it.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }
bool IsWordChar(char32_t c) { return IsLetter(c) || IsDigit(c) || c == U'_'; }

// Each corner is transformed on its own, so the quad follows a rotated or scaled text rect. The
// order runs round the edge: (x0,y0), (x0,y1), (x1,y1), (x1,y0).
std::array<Vector3, 4> LocalQuad(const RectTransform& rt, float x0, float y0, float x1, float y1) {
    return {rt.TransformPoint(Vector3(x0, y0, 0)), rt.TransformPoint(Vector3(x0, y1, 0)),
            rt.TransformPoint(Vector3(x1, y1, 0)), rt.TransformPoint(Vector3(x1, y0, 0))};
}
} // namespace

// Copies the text, settings and listeners but not the editing state: a copy of a field in use
// starts unfocused, with caret and anchor at 0 and no pending activation.
TMP_InputField::TMP_InputField(const TMP_InputField& o)
    : Selectable(o),
      IUpdateSelectedHandler(o),
      IBeginDragHandler(o),
      IDragHandler(o),
      IEndDragHandler(o),
      IPointerClickHandler(o),
      ISubmitHandler(o),
      text_(o.text_),
      codes_(o.codes_),
      textComponent_(o.textComponent_),
      textViewport_(o.textViewport_),
      placeholder_(o.placeholder_),
      caretGraphic_(o.caretGraphic_),
      characterLimit_(o.characterLimit_),
      contentType_(o.contentType_),
      lineType_(o.lineType_),
      characterValidation_(o.characterValidation_),
      readOnly_(o.readOnly_),
      onFocusSelectAll_(o.onFocusSelectAll_),
      restoreOnEscape_(o.restoreOnEscape_),
      caretBlinkRate_(o.caretBlinkRate_),
      caretWidth_(o.caretWidth_),
      caretColor_(o.caretColor_),
      customCaretColor_(o.customCaretColor_),
      selectionColor_(o.selectionColor_),
      onValueChanged_(o.onValueChanged_),
      onEndEdit_(o.onEndEdit_),
      onSubmit_(o.onSubmit_),
      onSelect_(o.onSelect_),
      onDeselect_(o.onDeselect_) {}

TMP_InputField* TMP_InputField::focusedField() {
    TMP_InputField* f = Focused().get();
    return f && f->focused_ ? f : nullptr;
}

// The caret is placed before the label is filled. With null, EnsureCaret returns early and
// UpdateLabel only switches the placeholder.
void TMP_InputField::SetTextComponent(TMP_Text* t) {
    textComponent_ = t;
    EnsureCaret();
    UpdateLabel();
}

void TMP_InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

// A negative limit means none. A lower limit cuts the present text at once and notifies: with 3,
// abcde becomes abc. The count is in code points, not bytes.
void TMP_InputField::SetCharacterLimit(int n) {
    characterLimit_ = n < 0 ? 0 : n;
    if (characterLimit_ > 0 && static_cast<int>(codes_.size()) > characterLimit_)
        SetTextInternal(Utf8::FromCodePoints(codes_.substr(0, static_cast<size_t>(characterLimit_))), true);
}

// Changes the rules for later input only; the text already held is not checked again. UpdateLabel
// follows because the masking may have changed.
void TMP_InputField::SetContentType(ContentType t) {
    contentType_ = t;
    switch (t) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password: characterValidation_ = CharacterValidation::None; break;
    case ContentType::IntegerNumber: characterValidation_ = CharacterValidation::Integer; break;
    case ContentType::DecimalNumber: characterValidation_ = CharacterValidation::Decimal; break;
    case ContentType::Alphanumeric: characterValidation_ = CharacterValidation::Alphanumeric; break;
    case ContentType::Name: characterValidation_ = CharacterValidation::Name; break;
    case ContentType::EmailAddress: characterValidation_ = CharacterValidation::EmailAddress; break;
    case ContentType::Pin: characterValidation_ = CharacterValidation::Digit; break;
    // Custom leaves the validation and the line type as they were set by hand.
    case ContentType::Custom: break;
    }
    if (t != ContentType::Custom && t != ContentType::Standard && t != ContentType::Autocorrected)
        lineType_ = LineType::SingleLine;
    UpdateLabel();
}

Color TMP_InputField::caretColor() const {
    if (customCaretColor_) return caretColor_;
    TMP_Text* t = textComponent_.get();
    return t ? t->color() : caretColor_;
}

// Leaves the anchor where it is, so moving the caret away from it creates or resizes a selection;
// MoveCaret without extend collapses it. Restarting the blink shows the caret at its new place at
// once.
void TMP_InputField::SetCaretPosition(int p) {
    caret_ = std::clamp(p, 0, static_cast<int>(codes_.size()));
    blinkStart_ = Time::unscaledTime();
}

void TMP_InputField::SetSelectionAnchorPosition(int p) { anchor_ = std::clamp(p, 0, static_cast<int>(codes_.size())); }

// The number rules also read caret_ and anchor_, so a caller must have these agree with the text
// it passes. While a selection is still in place, `after` begins with the selected characters.
char32_t TMP_InputField::Validate(std::u32string_view before, std::u32string_view after, char32_t ch) const {
    const int pos = static_cast<int>(before.size());
    // The first character of the whole text, whichever side of the insertion point it lies on; 0
    // when the text is empty.
    const char32_t first = !before.empty() ? before.front() : !after.empty() ? after.front() : 0;
    const char32_t previous = pos > 0 ? before.back() : 0;
    auto contains = [&](char32_t c) {
        return before.find(c) != std::u32string_view::npos || after.find(c) != std::u32string_view::npos;
    };
    switch (characterValidation_) {
    case CharacterValidation::None:
    case CharacterValidation::Regex:
    case CharacterValidation::CustomValidator:
        return ch;
    case CharacterValidation::Digit:
        return IsDigit(ch) ? ch : 0;
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal: {
        bool startsWithDash = first == U'-';
        bool selectionAtStart = std::min(caret_, anchor_) == 0;
        // True when typing would replace the leading minus. With -12 fully selected (caret 3,
        // anchor 0) a new minus or digit is taken; with the caret at 0 and no selection both are
        // dropped.
        bool dashInSelection = startsWithDash && selectionAtStart && std::max(caret_, anchor_) > 0;
        // Nothing goes in front of a minus sign.
        if (pos == 0 && startsWithDash && !dashInSelection) return 0;
        if (IsDigit(ch)) return ch;
        if (ch == U'-' && pos == 0 && (!startsWithDash || dashInSelection)) return ch;
        // One separator in the whole text, of either kind: once 1.5 is there, a further point or
        // comma is dropped.
        if ((ch == U'.' || ch == U',') && characterValidation_ == CharacterValidation::Decimal && !contains(U'.') &&
            !contains(U','))
            return ch;
        return 0;
    }
    case CharacterValidation::Alphanumeric:
        return IsAsciiLetter(ch) || IsDigit(ch) ? ch : 0;
    case CharacterValidation::Name:
        if (IsLetter(ch)) return ch;
        // A space, apostrophe or hyphen needs a character before it and may not follow itself:
        // after Anne- a second hyphen is dropped, a letter is taken.
        if (ch == U' ' || ch == U'\'' || ch == U'-') return pos > 0 && previous != ch ? ch : 0;
        return 0;
    case CharacterValidation::EmailAddress: {
        if (IsAsciiLetter(ch) || IsDigit(ch)) return ch;
        if (ch == U'@') return !contains(U'@') ? ch : 0;
        static const std::u32string allowed = U"!#$%&'*+-/=?^_`{|}~";
        if (allowed.find(ch) != std::u32string::npos) return ch;
        // The point is kept out of the list above because it has its own rule: not at the start,
        // and not straight after another point.
        if (ch == U'.') return pos > 0 && previous != U'.' ? ch : 0;
        return 0;
    }
    }
    return ch;
}

// Replaces the whole text. The new value is built aside, and the members change only once it is
// known to differ from the current text.
void TMP_InputField::SetTextInternal(const std::string& value, bool sendCallback) {
    std::u32string in = Utf8::ToCodePoints(value);
    if (lineType_ == LineType::SingleLine)
        std::erase_if(in, [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\t'; });
    std::u32string out;
    // Without a limit the input's own length serves, since filtering can only shorten it.
    size_t limit = characterLimit_ > 0 ? static_cast<size_t>(characterLimit_) : in.size();
    if (characterValidation_ != CharacterValidation::None) {
        int savedCaret = caret_, savedAnchor = anchor_;
        // Each character is judged against those already accepted, and dropped ones do not use up
        // the limit: 12a34 as Integer with limit 3 gives 123.
        for (size_t i = 0; i < in.size() && out.size() < limit; ++i) {
            // Validate reads the caret and anchor, so both stand at the end of the accepted text
            // for the length of the loop; the old values are put back afterwards.
            caret_ = anchor_ = static_cast<int>(out.size());
            if (char32_t c = Validate(out, static_cast<int>(out.size()), in[i])) out.push_back(c);
        }
        caret_ = savedCaret;
        anchor_ = savedAnchor;
    } else {
        out = in.substr(0, std::min(limit, in.size()));
    }
    std::string utf8 = Utf8::FromCodePoints(out);
    // An equal text ends here, with no event and no label update.
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    codes_ = std::move(out);
    int n = static_cast<int>(codes_.size());
    // A shorter text would leave the positions past its end, and later code uses them as indices
    // into codes_.
    caret_ = std::min(caret_, n);
    anchor_ = std::min(anchor_, n);
    if (sendCallback) SendOnValueChanged();
    UpdateLabel();
}

void TMP_InputField::SendOnValueChanged() { onValueChanged_.Invoke(text_); }

// Masking writes one asterisk for each code point, not each byte, so caret positions fit the label
// as well: né is three bytes but shows two asterisks.
void TMP_InputField::UpdateLabel() {
    if (TMP_Text* t = textComponent_.get()) {
        bool masked = contentType_ == ContentType::Password || contentType_ == ContentType::Pin;
        t->SetText(masked ? std::string(codes_.size(), '*') : text_);
    }
    if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

// Removes the half-open range from the lower to the higher position and leaves the caret at its
// start. Sending value-changed and refreshing the label is left to the caller.
void TMP_InputField::DeleteSelection() {
    int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    codes_.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
    text_ = Utf8::FromCodePoints(codes_);
    caret_ = anchor_ = a;
}

// Collects the result in head (before the caret, growing) and tail (after the selection) and
// writes codes_ once at the end. Pasting xy over cd in abcde gives head abxy, tail e, and the
// caret at 4.
void TMP_InputField::InsertRun(std::u32string_view chars) {
    if (readOnly_) return;
    const size_t limit = characterLimit_ > 0 ? static_cast<size_t>(characterLimit_) : SIZE_MAX;
    std::u32string head, tail;
    bool started = false, changed = false;
    for (char32_t c : chars) {
        const bool newline = c == U'\n' && lineType_ == LineType::MultiLineNewline;
        // Control characters, tabs among them, are dropped; a line break passes only in
        // MultiLineNewline, and then skips validation.
        if ((c < 32 || c == 127) && !newline) continue;
        char32_t v = c;
        if (!newline) {
            // Until a character is taken the text still holds the selection, so the check runs on
            // codes_; after that it runs on the pieces being built.
            if (started) v = Validate(head, tail, c);
            else v = Validate(codes_, std::min(caret_, anchor_), c);
        }
        if (!v) continue;
        if (!started) {
            // The selection goes with the first character taken, as when typed alone.
            started = true;
            const size_t a = static_cast<size_t>(std::min(caret_, anchor_)), b = static_cast<size_t>(std::max(caret_, anchor_));
            // Removing a selection is a change in itself, even before anything is added.
            changed = a != b;
            head.assign(codes_, 0, a);
            tail.assign(codes_, b);
            // Collapsed now rather than at the end, because Validate reads these for the
            // characters that follow and must no longer see a selection.
            caret_ = anchor_ = static_cast<int>(a);
        }
        // In a full field this is reached with changed still false: abc at limit 3, caret at the
        // end, stays as it is and sends no event.
        if (head.size() + tail.size() >= limit) break;
        head.push_back(v);
        changed = true;
    }
    // When no character was accepted, the selection survives untouched.
    if (!started) return;
    caret_ = anchor_ = static_cast<int>(head.size());
    codes_ = std::move(head);
    codes_ += tail;
    text_ = Utf8::FromCodePoints(codes_);
    blinkStart_ = Time::unscaledTime();
    if (changed) {
        SendOnValueChanged();
        UpdateLabel();
    }
}

void TMP_InputField::SelectAll() {
    anchor_ = 0;
    caret_ = static_cast<int>(codes_.size());
}

// Clamping here lets callers pass caret_ - 1 or caret_ + 1 at the ends of the text without a
// check. With extend the anchor stays, so the selection grows or shrinks.
void TMP_InputField::MoveCaret(int to, bool extend) {
    caret_ = std::clamp(to, 0, static_cast<int>(codes_.size()));
    if (!extend) anchor_ = caret_;
    blinkStart_ = Time::unscaledTime();
}

// Applies one key press or repeat. n and the two word helpers describe the text as it is on entry,
// so they are used before codes_ is changed.
bool TMP_InputField::KeyPressed(KeyCode key, bool ctrl, bool shift) {
    int n = static_cast<int>(codes_.size());
    // Skips what is not a word, then the word itself. In foo, bar the caret goes from 8 to 5, then
    // from 5 over the space and comma to 0.
    auto wordLeft = [&](int p) {
        while (p > 0 && !IsWordChar(codes_[static_cast<size_t>(p - 1)])) --p;
        while (p > 0 && IsWordChar(codes_[static_cast<size_t>(p - 1)])) --p;
        return p;
    };
    // The mirror of wordLeft, stopping at the end of a word: in foo, bar from 0 to 3, then to 8.
    auto wordRight = [&](int p) {
        while (p < n && !IsWordChar(codes_[static_cast<size_t>(p)])) ++p;
        while (p < n && IsWordChar(codes_[static_cast<size_t>(p)])) ++p;
        return p;
    };
    // Copy and cut do nothing in a masked field, so its text does not reach the clipboard from
    // here; paste still works.
    bool masked = contentType_ == ContentType::Password || contentType_ == ContentType::Pin;
    switch (key) {
    case KeyCode::Backspace:
        if (readOnly_) break;
        if (HasSelection()) {
            DeleteSelection();
        } else if (caret_ > 0) {
            int from = ctrl ? wordLeft(caret_) : caret_ - 1;
            codes_.erase(static_cast<size_t>(from), static_cast<size_t>(caret_ - from));
            text_ = Utf8::FromCodePoints(codes_);
            caret_ = anchor_ = from;
        } else {
            // Nothing to delete at the start of the text, so leave before the event is sent.
            break;
        }
        blinkStart_ = Time::unscaledTime();
        SendOnValueChanged();
        UpdateLabel();
        break;
    case KeyCode::Delete:
        if (readOnly_) break;
        if (HasSelection()) {
            DeleteSelection();
        } else if (caret_ < n) {
            // The characters after the caret go, so the caret and the anchor, equal here, stay
            // valid without being moved.
            int to = ctrl ? wordRight(caret_) : caret_ + 1;
            codes_.erase(static_cast<size_t>(caret_), static_cast<size_t>(to - caret_));
            text_ = Utf8::FromCodePoints(codes_);
        } else {
            break;
        }
        blinkStart_ = Time::unscaledTime();
        SendOnValueChanged();
        UpdateLabel();
        break;
    case KeyCode::Home:
    // The vertical arrows act like Home and End: they go to the ends of the whole text, not to a
    // neighbouring line.
    case KeyCode::UpArrow: MoveCaret(0, shift); break;
    case KeyCode::End:
    case KeyCode::DownArrow: MoveCaret(n, shift); break;
    case KeyCode::LeftArrow:
        // Without Shift the arrow only drops the selection, landing on its left edge: caret 5 and
        // anchor 2 give 2, not 4.
        if (HasSelection() && !shift) MoveCaret(std::min(caret_, anchor_), false);
        else MoveCaret(ctrl ? wordLeft(caret_) : caret_ - 1, shift);
        break;
    case KeyCode::RightArrow:
        if (HasSelection() && !shift) MoveCaret(std::max(caret_, anchor_), false);
        else MoveCaret(ctrl ? wordRight(caret_) : caret_ + 1, shift);
        break;
    case KeyCode::A:
        if (ctrl) SelectAll();
        break;
    case KeyCode::C:
        if (ctrl && HasSelection() && !masked) {
            int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
            GUIUtility::SetSystemCopyBuffer(Utf8::FromCodePoints(codes_.substr(static_cast<size_t>(a), static_cast<size_t>(b - a))));
        }
        break;
    case KeyCode::X:
        if (ctrl && HasSelection() && !masked) {
            int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
            GUIUtility::SetSystemCopyBuffer(Utf8::FromCodePoints(codes_.substr(static_cast<size_t>(a), static_cast<size_t>(b - a))));
            // In a read-only field a cut acts as a copy.
            if (!readOnly_) {
                DeleteSelection();
                SendOnValueChanged();
                UpdateLabel();
            }
        }
        break;
    case KeyCode::V:
        if (ctrl && !readOnly_) InsertRun(Utf8::ToCodePoints(GUIUtility::systemCopyBuffer()));
        break;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
        // SingleLine and MultiLineSubmit end the edit here; only MultiLineNewline takes the key as
        // text.
        if (lineType_ != LineType::MultiLineNewline) return true;
        InsertRun(U"\n");
        break;
    case KeyCode::Escape:
        // Remembered for two later steps: OnUpdateSelected then finishes without submitting, and
        // DeactivateInputField restores the original text.
        wasCanceled_ = true;
        return true;
    default:
        break;
    }
    return false;
}

namespace {
// Unscaled seconds: the wait before a held key first repeats, then the gap between repeats.
constexpr double kKeyRepeatDelay = 0.5;
constexpr double kKeyRepeatInterval = 1.0 / 30.0;
constexpr int kMaxRepeatsPerFrame = 4;

// Home, End and the letter shortcuts are left out, so holding Ctrl+V pastes once.
bool IsRepeatingKey(KeyCode k) {
    return k == KeyCode::Backspace || k == KeyCode::Delete || k == KeyCode::LeftArrow || k == KeyCode::RightArrow ||
           k == KeyCode::UpArrow || k == KeyCode::DownArrow;
}
} // namespace

// Typed text is handled before the keys, so characters that arrive in the same frame as Enter are
// part of what is submitted.
void TMP_InputField::OnUpdateSelected(BaseEventData& e) {
    if (!focused_) return;
    Ref<TMP_InputField> keep(this);
    const Keyboard* kb = Keyboard::current();
    bool finish = false;
    if (kb) {
        bool ctrl = kb->IsPressed(KeyCode::LeftControl) || kb->IsPressed(KeyCode::RightControl) ||
                    kb->IsPressed(KeyCode::LeftCommand) || kb->IsPressed(KeyCode::RightCommand);
        bool shift = kb->IsPressed(KeyCode::LeftShift) || kb->IsPressed(KeyCode::RightShift);
        // A frame's typing is one edit: a burst or a pasted million characters costs time in
        // proportion to its length, not to its square.
        if (!ctrl && !readOnly_) {
            // Skipped while Ctrl or Command is down, so a shortcut's letter does not also end up
            // in the text.
            std::u32string typed = Utf8::ToCodePoints(kb->textThisFrame());
            std::erase(typed, U'\n');  // typed line breaks come as the Return key
            InsertRun(typed);
        }
        static const KeyCode keys[] = {KeyCode::Backspace, KeyCode::Delete,   KeyCode::LeftArrow, KeyCode::RightArrow,
                                       KeyCode::UpArrow,   KeyCode::DownArrow, KeyCode::Home,      KeyCode::End,
                                       KeyCode::A,         KeyCode::C,         KeyCode::X,         KeyCode::V,
                                       KeyCode::Return,    KeyCode::KeypadEnter, KeyCode::Escape};
        for (KeyCode k : keys) {
            // A listener run by an earlier key may have destroyed the field or taken its focus;
            // the remaining keys are then not for it.
            if (!keep || !focused_ || finish) break;
            if (kb->WasPressedThisFrame(k)) {
                finish = KeyPressed(k, ctrl, shift);
                if (IsRepeatingKey(k)) {
                    // When several repeating keys go down in one frame, the last one in the order
                    // of the list is the one that repeats.
                    repeatKey_ = k;
                    repeatAt_ = Time::unscaledTimeAsDouble() + kKeyRepeatDelay;
                }
            }
        }
        // The window reports a held key once, so held editing keys repeat here, as in any text box.
        if (repeatKey_ != KeyCode::None && !kb->IsPressed(repeatKey_)) repeatKey_ = KeyCode::None;
        // The frame of the press is left out because the loop above has already acted on it.
        if (keep && focused_ && !finish && repeatKey_ != KeyCode::None && !kb->WasPressedThisFrame(repeatKey_)) {
            const double now = Time::unscaledTimeAsDouble();
            // Catches up on the repeats that fell due, at most kMaxRepeatsPerFrame of them.
            // Pressed at 10.0, the key is due at 10.5; a frame at 10.55 acts for 10.5 and 10.533
            // and leaves 10.567 for later.
            for (int n = 0; n < kMaxRepeatsPerFrame && now >= repeatAt_ && keep && focused_; ++n) {
                KeyPressed(repeatKey_, ctrl, shift);
                repeatAt_ += kKeyRepeatInterval;
            }
            if (now >= repeatAt_) repeatAt_ = now + kKeyRepeatInterval;  // a long frame does not pile up
        }
    }
    // The event is used up in every focused frame, whether or not a key was pressed.
    e.Use();
    if (keep && finish) Finish(!wasCanceled_);
}

// The order seen by listeners is onSubmit, then onEndEdit, then deselection. Focus is already gone
// when the selection is cleared, so the OnDeselect that follows does not end the edit a second
// time.
void TMP_InputField::Finish(bool submit) {
    Ref<TMP_InputField> keep(this);
    if (submit) onSubmit_.Invoke(text_);
    if (!keep) return;
    DeactivateInputField();
    if (!keep) return;
    if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting() && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
}

// Only sets a request; LateUpdate carries it out. A field that is already focused is left alone,
// which keeps its caret and selection.
void TMP_InputField::ActivateInputField() {
    if (!textComponent_ || !IsActive() || !IsInteractable()) return;
    if (focused_) return;
    activateNextUpdate_ = true;
}

void TMP_InputField::ActivateInternal() {
    EventSystem* es = EventSystem::current();
    // Checked again because the field may have been disabled or lost its text since the request
    // was made.
    if (!es || !textComponent_ || !IsActive() || !IsInteractable()) return;
    Ref<TMP_InputField> keep(this);
    if (es->currentSelectedGameObject() != gameObject() && !es->alreadySelecting()) es->SetSelectedGameObject(gameObject());
    if (!keep || !IsActive()) return;
    // The previous field ends its edit, listeners included, before this one takes the shared slot,
    // so the two are not focused together.
    if (TMP_InputField* other = focusedField(); other && other != this) other->DeactivateInputField();
    if (!keep) return;
    focused_ = true;
    // Selecting the object above can lead through OnSelect to a new request; it is met now.
    activateNextUpdate_ = false;
    Focused() = this;
    // What Escape goes back to.
    originalText_ = text_;
    wasCanceled_ = false;
    blinkStart_ = Time::unscaledTime();
    if (onFocusSelectAll_) SelectAll();
    else MoveCaret(caret_, false);
    EnsureCaret();
    UpdateLabel();
}

void TMP_InputField::DeactivateInputField(bool clearSelection) {
    activateNextUpdate_ = false;
    if (focused_) {
        Ref<TMP_InputField> keep(this);
        // Cleared before any listener runs, so a nested call from one of them skips this block and
        // onEndEdit is not sent twice.
        focused_ = false;
        if (Focused().get() == this) Focused() = nullptr;
        // The restore comes before onEndEdit, so that event carries the restored text;
        // value-changed fires first if the text differs.
        if (wasCanceled_ && restoreOnEscape_) SetTextInternal(originalText_, true);
        if (!keep) return;
        wasCanceled_ = false;
        anchor_ = caret_;
        // Puts the text back to its resting place, so its start shows again.
        SetScroll(0.0f);
        UpdateLabel();
        onEndEdit_.Invoke(text_);
        if (!keep) return;
    }
    if (clearSelection)
        if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting() && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
}

void TMP_InputField::LateUpdate() {
    if (activateNextUpdate_) {
        activateNextUpdate_ = false;
        if (!focused_) ActivateInternal();
    }
    // Runs each frame while focused, after this frame's activation, so the view follows the caret
    // whatever moved it.
    if (focused_) ScrollToCaret();
}

void TMP_InputField::SetScroll(float scroll) {
    TMP_Text* t = textComponent_.get();
    RectTransform* rt = t ? t->rectTransform() : nullptr;
    if (!rt || scroll == scroll_) return;
    Vector2 ap = rt->anchoredPosition();
    // The resting position is read only when leaving scroll 0; later the text is already shifted.
    // From x 10, a scroll of 30 moves it to -20 and a scroll of 0 brings it back to 10.
    if (scroll_ == 0.0f) unscrolledX_ = ap.x;
    scroll_ = scroll;
    rt->SetAnchoredPosition(Vector2(unscrolledX_ - scroll_, ap.y));
}

void TMP_InputField::ScrollToCaret() {
    TMP_Text* t = textComponent_.get();
    RectTransform* rt = t ? t->rectTransform() : nullptr;
    // Without a viewport the text's parent serves as one.
    RectTransform* view = textViewport_ ? textViewport_.get() : (rt ? FastCast<RectTransform>(rt->parent()) : nullptr);
    if (!rt || !view || lineType_ != LineType::SingleLine || t->enableWordWrapping()) return;
    // The label may have changed this frame, and CaretAt needs a layout that matches it.
    t->ForceMeshUpdate();
    // Measured with the current scroll included, so the corrections below are added to scroll_
    // instead of replacing it.
    float caretX = view->InverseTransformPoint(rt->TransformPoint(Vector3(t->CaretAt(caret_).x, 0, 0))).x;
    Rect v = view->rect();
    float margin = static_cast<float>(std::max(1, caretWidth_));
    float scroll = scroll_;
    // Moves just far enough. In a view from 0 to 100 with margin 1, a caret at 120 adds 21 and
    // then stands at 99, where neither branch applies any more.
    if (caretX > v.xMax() - margin) scroll += caretX - (v.xMax() - margin);
    else if (caretX < v.xMin()) scroll -= v.xMin() - caretX;
    SetScroll(std::max(0.0f, scroll));
}

void TMP_InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    onSelect_.Invoke(text_);
    ActivateInputField();
}

// The edit ends first, so onEndEdit reaches listeners before onDeselect.
void TMP_InputField::OnDeselect(BaseEventData& e) {
    Ref<TMP_InputField> keep(this);
    DeactivateInputField();
    if (!keep) return;
    Selectable::OnDeselect(e);
    onDeselect_.Invoke(text_);
}

bool TMP_InputField::MayDrag(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left && textComponent_;
}

// Falls back to the present caret when there is no text or the point cannot be mapped, so a press
// or drag then leaves the caret in place.
int TMP_InputField::IndexFromScreen(Vector2 screen) const {
    TMP_Text* t = textComponent_.get();
    if (!t || !t->rectTransform()) return caret_;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(t->rectTransform(), screen, nullptr, local)) return caret_;
    return std::clamp(t->IndexAt(local), 0, static_cast<int>(codes_.size()));
}

void TMP_InputField::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting()) es->SetSelectedGameObject(gameObject(), e);
    // Selecting the object only requests focus for the next LateUpdate, so this is still false for
    // the press that selects the field.
    bool hadFocus = focused_;
    Selectable::OnPointerDown(e);
    // The first press gives focus (and its select-all); later ones place the caret.
    if (hadFocus) {
        const Keyboard* kb = Keyboard::current();
        bool shift = kb && (kb->IsPressed(KeyCode::LeftShift) || kb->IsPressed(KeyCode::RightShift));
        MoveCaret(IndexFromScreen(e.position), shift);
    }
    e.Use();
}

void TMP_InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Covers a field that is selected but not being edited, where a press brings no new selection;
    // it does nothing when already focused.
    ActivateInputField();
}

void TMP_InputField::OnBeginDrag(PointerEventData& e) {
    if (!MayDrag(e)) return;
}

void TMP_InputField::OnDrag(PointerEventData& e) {
    if (!MayDrag(e) || !focused_) return;
    // Extending keeps the anchor, so the selection runs from it to the pointer.
    MoveCaret(IndexFromScreen(e.position), true);
    e.Use();
}

void TMP_InputField::OnEndDrag(PointerEventData&) {}

// Lets a submit event start editing in a field that is selected but does not have the keyboard.
void TMP_InputField::OnSubmit(BaseEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    if (!focused_) activateNextUpdate_ = true;
}

// Finds, moves or creates the graphic that draws the caret, as a sibling of the text. Calling it
// repeatedly is fine: a caret that belongs to this field is reused.
void TMP_InputField::EnsureCaret() {
    TMP_Text* t = textComponent_.get();
    if (!t || !gameObject()) return;
    Transform* parent = t->transform()->parent();
    auto* trt = t->rectTransform();
    if (!parent || !trt) return;
    if (TMP_SelectionCaret* caret = caretGraphic_.get()) {
        // The text moved (into a new viewport): the caret goes with it, to be clipped alike.
        if (caret->transform()->parent() != parent) {
            auto* crt = caret->rectTransform();
            crt->SetParent(parent, false);
            crt->SetAsFirstSibling();
            crt->SetLayout(trt->anchorMin(), trt->anchorMax(), trt->pivot(), trt->anchoredPosition(), trt->sizeDelta());
        }
        return;
    }
    // Looks for a caret that already names this field before making one, so a second is not added
    // beside it.
    for (Transform* c : parent->children())
        if (auto* caret = c->gameObject()->GetComponent<TMP_SelectionCaret>(); caret && caret->field() == this) {
            caretGraphic_ = caret;
            return;
        }
    GameObject* go = GameObject::NewWith<RectTransform>("Caret");
    go->SetLayer(gameObject()->layer());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetParent(parent, false);
    // First among the siblings, so the caret and selection are drawn beneath the text.
    rt->SetAsFirstSibling();
    rt->SetLayout(trt->anchorMin(), trt->anchorMax(), trt->pivot(), trt->anchoredPosition(), trt->sizeDelta());
    // Keeps a layout group on the parent from giving the caret a slot of its own.
    go->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    auto* caret = go->AddComponent<TMP_SelectionCaret>();
    caret->SetField(this);
    caretGraphic_ = caret;
}

void TMP_InputField::OnEnable() {
    Selectable::OnEnable();
    EnsureCaret();
    UpdateLabel();
}

void TMP_InputField::OnDisable() {
    Ref<TMP_InputField> keep(this);
    // Ends the edit while the base class still counts as enabled, so the text and scroll are
    // settled before it shuts down.
    DeactivateInputField();
    if (!keep) return;
    Selectable::OnDisable();
}

// Draws either the selection or the caret, in the text's own space, so both move with it when it
// scrolls.
void TMP_InputField::DrawCaret(UIDrawContext& ctx, const Color& tint) {
    TMP_Text* t = textComponent_.get();
    if (!focused_ || !t || !t->rectTransform()) return;
    RectTransform& rt = *t->rectTransform();
    if (HasSelection()) {
        int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
        const auto& m = t->layout();
        Vector2 o = t->layoutOrigin();
        for (const auto& line : m.lines) {
            // Starting from an empty range, a line with no selected character ends with x1 below
            // x0 and is skipped.
            float x0 = INFINITY, x1 = -INFINITY;
            for (int i = line.firstChar; i < line.endChar; ++i) {
                const auto& ch = m.chars[static_cast<size_t>(i)];
                // Compares the character's place in the text with the half-open selection: from 2
                // to 4 it covers 2 and 3.
                if (ch.source < a || ch.source >= b) continue;
                x0 = std::min(x0, ch.x);
                x1 = std::max(x1, ch.x + ch.advance);
            }
            if (x1 <= x0) continue;
            ctx.FillQuad(LocalQuad(rt, o.x + x0, o.y + line.baseline + line.descent, o.x + x1, o.y + line.baseline + line.ascent),
                         selectionColor_ * tint);
        }
        return;
    }
    if (caretBlinkRate_ > 0) {
        // One full on and off cycle. At the default 0.85 it lasts about 1.18 seconds, with the
        // caret shown for the first 0.59; every restart of blinkStart_ begins with the shown half.
        float period = 1.0f / caretBlinkRate_;
        float since = std::fmod(std::max(0.0f, Time::unscaledTime() - blinkStart_), period);
        if (since > period * 0.5f) return;
    }
    TMP_Text::CaretPlace p = t->CaretAt(caret_);
    float w = static_cast<float>(std::max(1, caretWidth_));
    ctx.FillQuad(LocalQuad(rt, p.x, p.bottom, p.x + w, p.top), caretColor() * tint);
}

} // namespace engine
