/*
 * Drives a calculator panel around one selected field. Keypad clicks and physical keys change that
 * field through SetText, and the field's own change event then normalises the text and
 * recalculates, so key handlers never recalculate themselves. Layout runs on a separate path:
 * Update compares the safe area and screen with the last pass and, on a difference, places the
 * columns, then the keypad, then the row grids, each step using measurements the one before has
 * settled. The two paths share only the scene references and what Start collects from them, so
 * Start has to finish before either is used.
 */
#include "calculators/CalculatorPanel.h"

#include "calculators/FieldText.h"
#include "calculators/KeyboardEntry.h"
#include "calculators/TextSuffixAnchor.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "shell/LegacyInput.h"
#include "shell/SafeAreaFitter.h"

namespace mireholt {

namespace {

// Null for a null component and for one whose transform is not a RectTransform, so callers test
// the result before using it.
engine::RectTransform* RectOf(const engine::Component* c) {
    return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}
engine::RectTransform* RectOf(const engine::GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

} // namespace

// Start-up, in order: the key listeners, the field list with its remembered colours, the field
// listeners, the layout targets, the result texts' suffix anchors, the first field selected
// (not activated), then a forced layout pass, every field normalised and a first recalculation.
void CalculatorPanel::Start() {
    // Missing references are logged and start-up goes on; the later steps test for null and leave
    // out what depends on them.
    if (!keypadGrid) LogError("the keypad grid is missing");
    if (!rowsContainer || !rowsGrid) LogError("the rows container or the rows grid is missing");
    if (!bodyColumn || !keypadColumn) LogError("the body or the keypad column is missing");
    for (size_t i = 0; i < resultTexts.size(); ++i)
        if (!resultTexts[i]) LogError("result text " + std::to_string(i + 1) + " is missing");
    WireKeys();
    // Has to come before the listeners, which are hooked to the collected records, and before the
    // first selection, whose highlight would otherwise be remembered as a field's own colour.
    CollectFields();
    HookFieldEvents();
    CollectLayoutTargets();
    anchors_.clear();
    // A missing text still adds a null anchor, so an anchor's index stays equal to its result's
    // index.
    for (const auto& t : resultTexts) anchors_.emplace_back(PrepareResultText(t.get()));
    // If the very first field is missing, no other is tried and the panel starts without a
    // selection.
    if (!rows.empty() && !rows.front().empty() && rows.front().front()) SelectField(rows.front().front().get());
    ApplyResponsiveLayout(true);
    // Normalising is silent, so the single Recalculate below covers all the fields at once.
    NormaliseAllFields();
    Recalculate();
}

void CalculatorPanel::OnEnable() {
    // The first showing waits for Start, which runs the first pass.
    if (layoutApplied_) ForceLayout();
}

void CalculatorPanel::Update() {
    ApplyResponsiveLayout(false);
    OnKeyboardInput();
}

void CalculatorPanel::WireKeys() {
    // The listeners hold this reference and test it on each click, so a click that arrives after
    // the panel is destroyed does nothing.
    engine::Ref<CalculatorPanel> self(this);
    auto wire = [&](const engine::Ref<engine::Button>& key, const char* name, std::function<void(CalculatorPanel&)> action) {
        if (!key) {
            LogError(std::string("the ") + name + " key is missing");
            return;
        }
        // Both captures are copies, because the wire helper and its parameters are gone once
        // WireKeys returns.
        key->onClick().AddListener([self, action] {
            if (self) action(*self);
        });
    };
    wire(clearAllKey, "clear-all", [](CalculatorPanel& p) { p.ClearAll(); });
    wire(clearSelectedKey, "clear-selected", [](CalculatorPanel& p) { p.ClearSelected(); });
    wire(backspaceKey, "backspace", [](CalculatorPanel& p) { p.Backspace(); });
    for (int d = 1; d <= 9; ++d) {
        std::string digit(1, static_cast<char>('0' + d));
        // The key for d sits at index d - 1, so "7" is digitKeys[6]. The action keeps its own copy
        // of the digit; the c_str() pointer is used only for the log message during this call.
        wire(digitKeys[d - 1], digit.c_str(), [digit](CalculatorPanel& p) { p.AppendDigit(digit); });
    }
    wire(zeroKey, "0", [](CalculatorPanel& p) { p.AppendDigit("0"); });
    wire(doubleZeroKey, "00", [](CalculatorPanel& p) { p.AppendDigit("00"); });
}

// Reads the colours as they stand now, so it must run while no field is highlighted. A part the
// field lacks is remembered as having no colour.
void CalculatorPanel::CollectFields() {
    fields_.clear();
    for (const FieldRow& row : rows) AddRowFields(row);
    for (FieldRecord& r : fields_) {
        engine::TMP_InputField* f = r.field.get();
        engine::Graphic* target = f->targetGraphic();
        engine::Image* image = f->image();
        engine::Graphic* accent = FindAccentGraphic(f);
        r.accent = accent;
        r.colours = FieldHighlight::Remember(target ? std::optional(target->color()) : std::nullopt,
                                             image ? std::optional(image->color()) : std::nullopt,
                                             accent ? std::optional(accent->color()) : std::nullopt);
    }
}

void CalculatorPanel::AddRowFields(const FieldRow& row) {
    // Missing fields are skipped, so an index into fields_ cannot be turned back into a row and a
    // column.
    for (const auto& f : row)
        if (f) fields_.push_back({f, {}, {}});
}

void CalculatorPanel::HookFieldEvents() {
    engine::Ref<CalculatorPanel> self(this);
    for (const FieldRecord& r : fields_) {
        if (!r.field) continue;
        engine::Ref<engine::TMP_InputField> field = r.field;
        // Selects without activating: the UI has already given this field its selection, and the
        // panel only has to follow.
        r.field->onSelect().AddListener([self, field](const std::string&) {
            if (self && field) self->SelectField(field.get());
        });
        // One handler serves both events. It rewrites text without notifying, so it cannot trigger
        // itself; ending an edit recalculates even if the text stayed the same.
        auto edited = [self, field](const std::string&) {
            if (self && field) self->OnFieldEdited(field.get());
        };
        r.field->onValueChanged().AddListener(edited);
        r.field->onEndEdit().AddListener(edited);
    }
}

std::vector<engine::TMP_InputField*> CalculatorPanel::allFields() const {
    std::vector<engine::TMP_InputField*> out;
    for (const FieldRecord& r : fields_)
        if (r.field) out.push_back(r.field.get());
    return out;
}

std::vector<TextSuffixAnchor*> CalculatorPanel::suffixAnchors() const {
    std::vector<TextSuffixAnchor*> out;
    // Null entries are passed on, so callers can index by result but must test each anchor.
    for (const auto& a : anchors_) out.push_back(a.get());
    return out;
}

// Searches the scene rows, not the collected records, so it gives results before Start too. Fields
// sharing a name are all returned.
std::vector<engine::TMP_InputField*> CalculatorPanel::FieldsNamed(const std::string& name) const {
    std::vector<engine::TMP_InputField*> out;
    for (const FieldRow& row : rows)
        for (const auto& f : row)
            if (f && f->name() == name) out.push_back(f.get());
    return out;
}

void CalculatorPanel::LogError(const std::string& message) const {
    engine::Debug::LogError(TypeName() + ": " + message, gameObject());
}

void CalculatorPanel::AppendText(const std::string& text) {
    engine::TMP_InputField* f = selectedField();
    if (!f) return;
    // SetText notifies, so OnFieldEdited has run when this returns. Adding "00" to "1234"
    // therefore still ends within five characters.
    f->SetText(FieldText::TypedAppend(f->text(), text));
}

void CalculatorPanel::RemoveLastChar() {
    engine::TMP_InputField* f = selectedField();
    if (!f) return;
    f->SetText(FieldText::TypedErase(f->text()));
}

void CalculatorPanel::NormaliseField(engine::TMP_InputField* field) {
    if (!field) return;
    std::string t = FieldText::Normalised(field->text());
    // The notifying setter would raise onValueChanged and re-enter OnFieldEdited from inside
    // itself.
    if (t != field->text()) field->SetTextWithoutNotify(t);
}

void CalculatorPanel::NormaliseAllFields() {
    for (engine::TMP_InputField* f : allFields()) NormaliseField(f);
}

void CalculatorPanel::OnFieldEdited(engine::TMP_InputField* field) {
    // Comes first so that the results are computed from text that is never empty or too long.
    NormaliseField(field);
    Recalculate();
}

void CalculatorPanel::SelectField(engine::TMP_InputField* field, bool activate) {
    // Null leaves the present selection as it is; it does not clear it.
    if (!field) return;
    // Set before the two calls below, since ApplyHighlight reads the selection back and a
    // subclass's OnSelected may do so too.
    selected_ = field;
    OnSelected(field);
    ApplyHighlight();
    if (activate) {
        field->ActivateInputField();
        // If this raises onSelect, the listener calls SelectField again with activate false, so
        // the nesting ends there.
        if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedGameObject(field->gameObject());
    }
}

void CalculatorPanel::EndFieldEditing(engine::TMP_InputField* field) {
    if (field) field->DeactivateInputField(false);
}

// Goes over all the fields, not just the old and new selection, so no record of the previous one
// is needed and repeated calls give the same colours.
void CalculatorPanel::ApplyHighlight() {
    engine::TMP_InputField* chosen = selectedField();
    for (const FieldRecord& r : fields_) {
        engine::TMP_InputField* f = r.field.get();
        if (!f) continue;
        engine::Graphic* target = f->targetGraphic();
        engine::Image* image = f->image();
        engine::Graphic* accent = r.accent.get();
        // The switch uses the parts without a null test, so Writes must name only parts this field
        // has.
        for (const auto& w : FieldHighlight::Writes(r.colours, f == chosen, target, image, accent)) {
            switch (w.part) {
            case FieldHighlight::Part::TargetGraphic: target->SetColor(w.colour); break;
            case FieldHighlight::Part::Image: image->SetColor(w.colour); break;
            case FieldHighlight::Part::Accent: accent->SetColor(w.colour); break;
            }
        }
    }
}

engine::Graphic* CalculatorPanel::FindAccentGraphic(engine::TMP_InputField* field) {
    if (!field) return nullptr;
    // The true includes inactive children. The list can also hold the field's own image, which is
    // why each candidate records whether it sits on the field itself.
    std::vector<engine::Image*> images = field->gameObject()->GetComponentsInChildren<engine::Image>(true);
    std::vector<FieldHighlight::AccentCandidate> candidates;
    candidates.reserve(images.size());
    for (engine::Image* i : images) {
        engine::RectTransform* rt = RectOf(i);
        // One candidate per image, in the same order, because the picked index is used on images.
        // In a field made by the builder the only image below it is the accent line, 2 units high,
        // so that one is picked.
        candidates.push_back({i->gameObject() == field->gameObject(), rt != nullptr, rt ? rt->rect().height : 0.0f});
    }
    if (auto pick = FieldHighlight::PickAccent(candidates)) return images[*pick];
    return field->GetComponent<engine::Image>();
}

void CalculatorPanel::OnKeyboardInput() {
    engine::TMP_InputField* f = selectedField();
    // A focused field takes the keys itself; handling them here as well would enter each digit
    // twice.
    if (!f || f->isFocused()) return;
    std::string digit;
    std::optional<std::string> typed;
    if (TryGetTypedDigit(digit)) typed = digit;
    bool erase = false;
    // A digit wins over an erase key pressed in the same frame. Without a keyboard there is
    // nothing to erase with, so the method leaves.
    if (!typed) {
        const engine::Keyboard* kb = engine::Keyboard::current();
        if (!kb) return;
        erase = kb->WasPressedThisFrame(engine::KeyCode::Backspace) || kb->WasPressedThisFrame(engine::KeyCode::Delete);
    }
    // No value from Edit means no change, and then SetText and the recalculation it causes are
    // skipped.
    if (auto text = KeyboardEntry::Edit(f->text(), typed, erase)) f->SetText(*text);
}

bool CalculatorPanel::TryGetTypedDigit(std::string& digit) {
    auto d = KeyboardEntry::TypedDigit([](engine::KeyCode code) {
        // A key code without a control counts as not pressed. When no digit is found, the caller's
        // string is left untouched.
        const engine::ButtonControl* key = LegacyInput::KeyControlFor(code);
        return key && key->wasPressedThisFrame();
    });
    if (!d) return false;
    digit = *d;
    return true;
}

TextSuffixAnchor* CalculatorPanel::PrepareResultText(engine::TMP_Text* text) {
    if (!text) return nullptr;
    text->SetEnableAutoSizing(true);
    text->SetEnableWordWrapping(false);
    text->SetOverflowMode(engine::TextOverflowModes::Overflow);
    // Raises a smaller minimum to 12 and keeps a larger one: 8 becomes 12, 18 stays 18. With
    // wrapping off, text too long even at that size runs past its rect on one line.
    text->SetFontSizeMin(std::max(12.0f, text->fontSizeMin()));
    return TextSuffixAnchor::EnsureOn(text);
}

void CalculatorPanel::RefreshSuffix(TextSuffixAnchor* anchor) {
    if (anchor) anchor->RequestRefresh();
}

// --- layout

void CalculatorPanel::CollectLayoutTargets() {
    doubleZeroRect_ = RectOf(doubleZeroKey.get());
    // Index 7 is the key "8" and index 8 the key "9"; with "0" they fix where "00" goes.
    eightRect_ = RectOf(digitKeys[7].get());
    nineRect_ = RectOf(digitKeys[8].get());
    zeroRect_ = RectOf(zeroKey.get());
    extraTargets_.clear();
    for (const auto& extra : wideScreenExtras) {
        engine::RectTransform* rt = RectOf(extra.get());
        // Taken before the first layout pass moves or scales the extras, since ArrangeKeypad
        // restores these values later. A missing extra gets an entry too, which keeps the indexes
        // equal to those of wideScreenExtras.
        extraTargets_.push_back({rt, rt ? rt->localScale() : engine::Vector3(1, 1, 1),
                                 rt ? rt->anchoredPosition() : engine::Vector2()});
    }
}

void CalculatorPanel::ApplyResponsiveLayout(bool force) {
    // Without a live fitter the whole screen, so that the keys keep working.
    CalculatorLayout::Inputs now{SafeAreaFitter::CurrentSafeArea(), engine::Screen::width(), engine::Screen::height(),
                                 engine::Screen::orientation()};
    // Update comes here each frame, so this comparison is what keeps an unchanged screen from
    // being laid out again.
    if (!force && layoutApplied_ && CalculatorLayout::SameInputs(now, lastInputs_)) return;
    // Forced passes record their inputs as well, so the Update after one does not repeat the work.
    lastInputs_ = now;
    layoutApplied_ = true;
    ApplyLayoutForArea(now.safeArea);
}

void CalculatorPanel::ApplyLayoutForArea(engine::Rect area) {
    ++layoutPasses_;
    CalculatorLayout::KeypadPlan plan = CalculatorLayout::PlanFor(area, engine::Application::isMobilePlatform());
    // The plan's key size is in screen pixels and the columns work in canvas units: 96 pixels at
    // scale 2 are 48 units. From here on columns.cell counts, because fitting the columns may
    // change the size.
    CalculatorLayout::ColumnPlan columns = ArrangeColumns(plan.cell / CanvasScale());
    // Stacked, the extras at the keypad column's foot would lie over the keys.
    ArrangeKeypad(columns.cell, plan.showExtras && !columns.stacked, plan.arrangeExtras);
    // Last, because the width of the rows container follows from the body column placed above.
    SizeRowGrids();
}

CalculatorLayout::ColumnPlan CalculatorPanel::ArrangeColumns(float cell) {
    using Layout = CalculatorLayout;
    engine::RectTransform* panelRect = RectOf(this);
    if (!bodyColumn || !keypadColumn || !panelRect) return {false, cell, 0};
    const engine::Rect panel = panelRect->rect();
    // The body keeps its foot and one row of fields above the keypad.
    const float bodyMinHeight = bodyFootHeight + Layout::RowsGridCellHeight / CanvasScale();
    const Layout::ColumnPlan plan = Layout::PlanColumns({panel.width, panel.height}, cell, bodyMinHeight);
    const float m = Layout::ColumnMargin;
    auto place = [](engine::RectTransform* rt, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                    engine::Vector2 offsetMin, engine::Vector2 offsetMax) {
        // SetLayout also writes position and size, so the offsets have to be set after it or they
        // would be lost.
        rt->SetLayout(anchorMin, anchorMax, {0.5f, 0.5f}, {}, {});
        rt->SetOffsetMin(offsetMin);
        rt->SetOffsetMax(offsetMax);
    };
    if (plan.stacked) {
        // With a margin of 10, a keypad height of 200 and a gap of 8, the keypad spans 10 to 210
        // from the panel's foot and the body begins at 218.
        const float keypadTop = m + plan.keypadHeight;
        place(bodyColumn.get(), {0, 0}, {1, 1}, {m, keypadTop + Layout::ColumnGap}, {-m, -m});
        place(keypadColumn.get(), {0, 0}, {1, 0}, {m, m}, {-m, keypadTop});
    } else {
        // Both columns are anchored at BodyShare of the width, and each gives up half the gap
        // there.
        const float halfGap = Layout::ColumnGap / 2;
        place(bodyColumn.get(), {0, 0}, {Layout::BodyShare, 1}, {m, m}, {-halfGap, -m});
        place(keypadColumn.get(), {Layout::BodyShare, 0}, {1, 1}, {halfGap, m}, {-m, -m});
    }
    return plan;
}

// Screen pixels per canvas unit, read from the root canvas even when the grid sits in a nested
// one. Falls back to 1 without a grid or canvas and for a scale of zero or less, so callers can
// divide by it.
float CalculatorPanel::CanvasScale() const {
    const engine::Canvas* canvas = keypadGrid ? keypadGrid->GetComponentInParent<engine::Canvas>(true) : nullptr;
    if (canvas) canvas = canvas->rootCanvas();
    float s = canvas ? canvas->scaleFactor() : 1.0f;
    return s > 0 ? s : 1.0f;
}

void CalculatorPanel::ArrangeKeypad(float cell, bool showExtras, bool arrangeExtras) {
    if (keypadGrid) keypadGrid->SetCellSize({cell, cell});
    // "00" is left out of the grid's layout, so the cell size set above does not reach it.
    if (doubleZeroRect_) doubleZeroRect_->SetSizeDelta(CalculatorLayout::DoubleZeroSize(cell));
    for (size_t i = 0; i < wideScreenExtras.size(); ++i) {
        engine::GameObject* extra = wideScreenExtras[i].get();
        if (!extra) continue;
        extra->SetActive(showExtras);
        // A hidden extra keeps its last placement; the next pass that shows it sets scale and
        // position anew.
        if (!showExtras || i >= extraTargets_.size() || !extraTargets_[i].rect) continue;
        engine::RectTransform* rt = extraTargets_[i].rect.get();
        if (arrangeExtras) {
            CalculatorLayout::Placement p = CalculatorLayout::ArrangedExtra(i, rt->rect().width);
            rt->SetLocalScale(p.scale);
            rt->SetAnchoredPosition(p.anchoredPosition);
        } else {
            // Back from a half-scale band: the scene's own placement again.
            rt->SetLocalScale(extraTargets_[i].sceneScale);
            rt->SetAnchoredPosition(extraTargets_[i].scenePosition);
        }
    }
    // The position of "00" is derived from three grid cells, so without one of them it stays where
    // it was.
    if (doubleZeroRect_ && eightRect_ && nineRect_ && zeroRect_ && keypadGrid) {
        engine::Canvas::ForceUpdateCanvases();
        // The grid must be rebuilt at once: the new cell size has not moved the cells yet, and
        // "00" would be placed from their old positions.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(keypadGrid.get()));
        engine::Canvas::ForceUpdateCanvases();
        doubleZeroRect_->SetAnchoredPosition(CalculatorLayout::DoubleZeroPosition(
            eightRect_->anchoredPosition(), nineRect_->anchoredPosition(), zeroRect_->anchoredPosition()));
    }
}

void CalculatorPanel::SizeRowGrids() {
    if (!rowsContainer || !rowsGrid) return;
    float w = rowsContainer->rect().width;
    float scale = CanvasScale();
    rowsGrid->SetCellSize(CalculatorLayout::RowsGridCell(w, scale));
    // All rows get the same container width, which keeps their columns in line with each other.
    for (const GridRow& grids : rowGrids) SizeRowGrid(grids, w);
}

void CalculatorPanel::SizeRowGrid(const GridRow& grids, float containerWidth) {
    if (grids.size() < 2) return;
    // The first cell size is for the captions and the second for the fields, matching the order of
    // the grids in a row.
    auto cells = CalculatorLayout::RowGridCells(containerWidth, CanvasScale());
    if (grids[0]) grids[0]->SetCellSize(cells[0]);
    if (grids[1]) grids[1]->SetCellSize(cells[1]);
}

} // namespace mireholt
