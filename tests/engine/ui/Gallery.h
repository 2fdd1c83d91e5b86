/*
 * Builds a complete sample UI in code and keeps pointers to the widgets that callers drive or
 * inspect. Build is the entry point: it makes the canvas, then each widget from top to bottom of
 * the left column and the right one, using small static helpers that place a rect, paint it or put
 * text on it. Positions are mostly given from the parent's top-left corner, with y growing
 * downwards. The pointers are null until Build has run, and the struct never destroys what they
 * point to.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_Dropdown.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// One of every widget on a 640 x 480 canvas, built the way scenes build them. Used by the golden
// pictures, the scripted input table and the benchmark.
struct Gallery {
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Button* disabledButton = nullptr;
    Toggle* toggleA = nullptr;
    Toggle* toggleB = nullptr;
    ToggleGroup* group = nullptr;
    Slider* slider = nullptr;
    TMP_InputField* field = nullptr;
    TMP_Dropdown* dropdown = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* scrollContent = nullptr;
    Scrollbar* scrollbar = nullptr;
    CanvasGroup* fadedGroup = nullptr;
    Button* fadedButton = nullptr;

    // Makes a new object below the parent and lays it out. The parent is set first because the
    // anchors aMin and aMax are fractions of its rect. Inside this struct the name hides the
    // engine's Rect type, which therefore has to be written engine::Rect.
    static RectTransform* Rect(const std::string& name, Transform* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot,
                               Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::NewWith<RectTransform>(name);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetParent(parent, false);
        rt->SetLayout(aMin, aMax, pivot, pos, size);
        return rt;
    }
    // A rect measured from its parent's top-left corner.
    static RectTransform* TopLeft(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        // Anchors and pivot all sit at the top-left corner. Since y points up in the layout, the
        // sign is turned: x 20, y 56 becomes position (20, -56).
        return Rect(name, parent, {0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h});
    }
    // Stretches a child over its parent. The offsets move the lower-left and upper-right corners,
    // so an inset needs a positive offsetMin and a negative offsetMax: {8, 2} and {-8, -2} in a
    // 290 x 34 parent leave 274 x 30. With the defaults the child covers the parent exactly.
    static RectTransform* Fill(const std::string& name, Transform* parent, Vector2 offsetMin = {}, Vector2 offsetMax = {}) {
        RectTransform* rt = Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        rt->SetOffsetMin(offsetMin);
        rt->SetOffsetMax(offsetMax);
        return rt;
    }
    // Adds a new Image on each call, so call it once per object; code that needs the Image later
    // uses the result or GetComponent.
    static Image* Paint(RectTransform* rt, Color c) {
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
    static TMP_Text* Label(RectTransform* rt, const std::string& text, float size, Color c, TextAlignmentOptions a) {
        auto* t = rt->gameObject()->AddComponent<TMP_Text>();
        t->SetFontSize(size);
        t->SetColor(c);
        t->SetAlignment(a);
        // A label usually covers the widget it belongs to, so it must not take the pointer from
        // the graphic below. MakeToggle switches this back on for its own label.
        t->SetRaycastTarget(false);
        t->SetText(text);
        return t;
    }
    // A 16 x 16 pixel-art sprite: a checkered tile with a dark outline.
    static std::shared_ptr<Sprite> TileSprite() {
        auto tex = Texture2D::Create(16, 16);
        tex->SetFilterMode(FilterMode::Point);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bool edge = x == 0 || y == 0 || x == 15 || y == 15;
                // The checks are 4 pixels wide: (5, 1) gives 1 + 0, odd and dark, while (5, 5)
                // gives 1 + 1, even and light. The outline is tested first and wins over both.
                bool light = ((x / 4) + (y / 4)) % 2 == 0;
                tex->SetPixel32(x, y, edge ? Color32(30, 30, 40, 255) : light ? Color32(240, 200, 80, 255) : Color32(200, 120, 40, 255));
            }
        // Row 0 is the bottom one, so y = 12 puts the mark near the top-left corner.
        tex->SetPixel32(3, 12, Color32(255, 255, 255, 255));  // a mark that shows which way is up
        // Must follow the last pixel write, as writing pixels does not move the texture's version.
        tex->Apply();
        // The local texture pointer ends here; the sprite keeps the texture alive.
        return Sprite::Create(tex, engine::Rect(0, 0, 16, 16), {0.5f, 0.5f});
    }

    // Makes a 140 x 32 button with a label over its whole area. The Image is on the button's own
    // object, so the pointer meets the button and not a child. The label's object is named after
    // the button with "Label" added.
    Button* MakeButton(const std::string& name, Transform* parent, float x, float y, const std::string& text) {
        RectTransform* rt = TopLeft(name, parent, x, y, 140, 32);
        Paint(rt, Color(0.25f, 0.45f, 0.80f, 1));
        auto* b = rt->gameObject()->AddComponent<Button>();
        Label(Fill(name + "Label", rt), text, 16, Color::white(), TextAlignmentOptions::Center);
        return b;
    }

    Toggle* MakeToggle(const std::string& name, Transform* parent, float x, float y, const std::string& text) {
        RectTransform* rt = TopLeft(name, parent, x, y, 140, 24);
        auto* t = rt->gameObject()->AddComponent<Toggle>();
        // The box is anchored to the middle of the left edge, so it stays centred in height. It is
        // 20 x 20, and the checkmark's inset of 4 on each side leaves 12 x 12.
        RectTransform* box = Rect(name + "Background", rt, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {20, 20});
        t->SetTargetGraphic(Paint(box, Color(0.9f, 0.9f, 0.9f, 1)));
        // The two graphics have separate roles: the box is the target graphic, and the checkmark
        // is the graphic that shows the on state.
        t->SetGraphic(Paint(Fill(name + "Checkmark", box, {4, 4}, {-4, -4}), Color(0.15f, 0.6f, 0.3f, 1)));
        // The label takes the pointer too, so that a click on it toggles.
        Label(Fill(name + "Label", rt, {28, 0}, {0, 0}), text, 15, Color::white(), TextAlignmentOptions::Left)->SetRaycastTarget(true);
        return t;
    }

    // Call it once for each gallery: a second call would create another full set of objects and
    // overwrite the pointers to the first. Within each widget the parts are made before they are
    // handed to its component.
    void Build() {
        GameObject* root = GameObject::NewWith<RectTransform>("GalleryCanvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<GraphicRaycaster>();
        // An event system that is already current is used again, so a caller may set up its own
        // before building.
        if (!EventSystem::current()) GameObject::New("EventSystem")->AddComponent<EventSystem>();
        Transform* c = root->transform();

        Paint(Fill("Backdrop", c), Color(0.12f, 0.13f, 0.16f, 1));
        Label(TopLeft("Title", c, 20, 12, 600, 30), "Widget gallery", 22, Color(1, 1, 1, 0.96f), TextAlignmentOptions::Left);

        button = MakeButton("PlayButton", c, 20, 56, "Play");
        disabledButton = MakeButton("LockedButton", c, 170, 56, "Locked");
        disabledButton->SetInteractable(false);

        RectTransform* toggles = TopLeft("Toggles", c, 20, 100, 300, 24);
        group = toggles->gameObject()->AddComponent<ToggleGroup>();
        toggleA = MakeToggle("ToggleA", toggles, 0, 0, "First");
        toggleB = MakeToggle("ToggleB", toggles, 150, 0, "Second");
        // The first toggle is on before either joins the group, so the group begins with one
        // chosen. No change event is sent for this starting state.
        toggleA->SetIsOnWithoutNotify(true);
        toggleA->SetGroup(group);
        toggleB->SetGroup(group);

        RectTransform* sliderRt = TopLeft("Volume", c, 20, 140, 290, 20);
        slider = sliderRt->gameObject()->AddComponent<Slider>();
        Paint(Fill("VolumeBackground", sliderRt, {0, 6}, {0, -6}), Color(0.3f, 0.3f, 0.35f, 1));
        // The numbers fit the handle below. Both areas are 270 wide; with its right anchor at
        // fraction v, the fill ends at 5 + 270v + 5, and a handle anchored at v has its centre at
        // 10 + 270v. At 0.3 both are at 91, so the bar ends under the middle of the handle.
        RectTransform* fillArea = Fill("VolumeFillArea", sliderRt, {5, 6}, {-15, -6});
        RectTransform* fill = Fill("VolumeFill", fillArea, {-5, 0}, {5, 0});
        Paint(fill, Color(0.3f, 0.7f, 0.9f, 1));
        // The inset of 10 is half the handle's width, so the handle stays within the slider at
        // both ends.
        RectTransform* handleArea = Fill("VolumeHandleArea", sliderRt, {10, 0}, {-10, 0});
        // The anchors span the full height, so the size's y of 0 means no extra height, not a flat
        // handle.
        RectTransform* handle = Rect("VolumeHandle", handleArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {20, 0});
        Paint(handle, Color(0.95f, 0.95f, 0.95f, 1));
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetTargetGraphic(handle->gameObject()->GetComponent<Image>());
        // Set after the fill and handle are known, and without a change event.
        slider->SetValueWithoutNotify(0.3f);

        RectTransform* fieldRt = TopLeft("NameField", c, 20, 176, 290, 34);
        Paint(fieldRt, Color(0.95f, 0.95f, 0.97f, 1));
        field = fieldRt->gameObject()->AddComponent<TMP_InputField>();
        RectTransform* area = Fill("NameFieldTextArea", fieldRt, {8, 2}, {-8, -2});
        // Cuts the text at the inner area, so a long entry does not run over the field's border.
        area->gameObject()->AddComponent<RectMask2D>();
        TMP_Text* placeholder = Label(Fill("NameFieldPlaceholder", area), "Enter a name...", 16, Color(0.5f, 0.5f, 0.5f, 1),
                                      TextAlignmentOptions::Left);
        TMP_Text* fieldText = Label(Fill("NameFieldText", area), "", 16, Color(0.1f, 0.1f, 0.12f, 1), TextAlignmentOptions::Left);
        // Keeps the entry on one line; what is too long runs past the edge and is masked instead
        // of wrapping to a second line.
        fieldText->SetEnableWordWrapping(false);
        field->SetTextViewport(area);
        field->SetTextComponent(fieldText);
        field->SetPlaceholder(placeholder);

        RectTransform* ddRt = TopLeft("ModeDropdown", c, 20, 226, 200, 30);
        Paint(ddRt, Color(0.95f, 0.95f, 0.97f, 1));
        dropdown = ddRt->gameObject()->AddComponent<TMP_Dropdown>();
        // The caption is empty here because the dropdown supplies its text. It ends 30 before the
        // right edge, which leaves room for the arrow, 16 wide and 8 from the edge.
        dropdown->SetCaptionText(Label(Fill("ModeDropdownLabel", ddRt, {10, 0}, {-30, 0}), "", 15, Color(0.1f, 0.1f, 0.12f, 1),
                                       TextAlignmentOptions::Left));
        Label(Rect("ModeDropdownArrow", ddRt, {1, 0}, {1, 1}, {1, 0.5f}, {-8, 0}, {16, 0}), "\u25BC", 12,
              Color(0.3f, 0.3f, 0.3f, 1), TextAlignmentOptions::Center);
        dropdown->AddOptions({"Easy", "Normal", "Hard", "Custom"});
        // The options must exist before one is chosen; index 1 is "Normal", as they count from 0.
        dropdown->SetValueWithoutNotify(1);

        // A scroll view of rows with a vertical scroll bar.
        RectTransform* view = TopLeft("RowsView", c, 340, 56, 280, 200);
        Paint(view, Color(0.18f, 0.19f, 0.23f, 1));
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        // Leaves 14 on the right: 12 for the scroll bar and 2 for a gap.
        RectTransform* viewport = Fill("RowsViewport", view, {0, 0}, {-14, 0});
        viewport->gameObject()->AddComponent<RectMask2D>();
        // Anchored and pivoted at the top of the viewport, so the content grows downwards from
        // there. Its height starts at 0 and is left to the fitter.
        scrollContent = Rect("RowsContent", viewport, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        auto* vlg = scrollContent->gameObject()->AddComponent<VerticalLayoutGroup>();
        vlg->SetChildForceExpandHeight(false);
        vlg->SetSpacing(4);
        vlg->SetPadding({6, 6, 6, 6});
        auto* fitter = scrollContent->gameObject()->AddComponent<ContentSizeFitter>();
        // The preferred height is the sum of the rows: 12 * 30, plus 11 gaps of 4, plus 12 of
        // padding, which is 416. The viewport is 200 high, so there is something to scroll.
        fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 1; i <= 12; ++i) {
            // Position and size are zero because the layout group places the rows; the
            // LayoutElement supplies the height.
            RectTransform* row = TopLeft("Row" + std::to_string(i), scrollContent, 0, 0, 0, 0);
            row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(30);
            Paint(row, i % 2 ? Color(0, 0, 0, 0.25f) : Color(1, 1, 1, 0.06f));
            Label(Fill("Row" + std::to_string(i) + "Label", row, {8, 0}, {-8, 0}),
                  "Row " + std::to_string(i) + (i == 3 ? " has a rather long name that is cut short" : ""), 14,
                  Color(1, 1, 1, 0.92f), TextAlignmentOptions::Left)
                ->SetOverflowMode(TextOverflowModes::Ellipsis);
            // Index 0 is the row's label, as the row itself carries no text. Without wrapping, the
            // long text of row 3 stays on one line and ends in an ellipsis.
            row->gameObject()->GetComponentsInChildren<TMP_Text>()[0]->SetEnableWordWrapping(false);
        }
        scroll->SetContent(scrollContent);
        scroll->SetViewport(viewport);
        scroll->SetHorizontal(false);
        scroll->SetScrollSensitivity(5);
        RectTransform* barRt = Rect("RowsScrollbar", view, {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {12, 0});
        Paint(barRt, Color(0.1f, 0.1f, 0.12f, 1));
        scrollbar = barRt->gameObject()->AddComponent<Scrollbar>();
        // The inner call runs first and makes the area, inset by 1 on each side; the handle then
        // fills that area.
        RectTransform* barHandle = Fill("RowsScrollbarHandle", Fill("RowsScrollbarArea", barRt, {1, 1}, {-1, -1}));
        Paint(barHandle, Color(0.6f, 0.6f, 0.65f, 1));
        scrollbar->SetHandleRect(barHandle);
        scrollbar->SetTargetGraphic(barHandle->gameObject()->GetComponent<Image>());
        scrollbar->SetDirection(Scrollbar::Direction::BottomToTop);
        // Linked last, when the bar already has its handle and direction.
        scroll->SetVerticalScrollbar(scrollbar);

        // A grid of tiles: plain, mirrored, scaled, rotated.
        RectTransform* grid = TopLeft("Tiles", c, 340, 276, 280, 90);
        auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
        // Six cells fit in a row: 6 * 40 + 5 * 6 is 270 of 280, and a seventh would need 316. The
        // ten tiles make two rows, 86 high in the 90 available.
        g->SetCellSize({40, 40});
        g->SetSpacing({6, 6});
        auto sprite = TileSprite();
        for (int i = 1; i <= 10; ++i) {
            // The size is left to the grid. The centred pivot matters for tiles 2, 3 and 5, which
            // are mirrored, shrunk and turned about their own middle.
            RectTransform* cell = Rect("Tile" + std::to_string(i), grid, {0, 1}, {0, 1}, {0.5f, 0.5f}, {}, {});
            Image* img = Paint(cell, i == 4 ? Color(0.5f, 1, 0.5f, 1) : Color::white());
            img->SetSprite(sprite);
            if (i == 2) cell->SetLocalScale({-1, 1, 1});
            if (i == 3) cell->SetLocalScale({0.5f, 0.5f, 1});
            if (i == 5) cell->SetLocalEulerAngles({0, 0, 30});
            if (i == 6) {
                // Tile 6 shows half of its sprite, cut along the horizontal direction.
                img->SetType(Image::Type::Filled);
                img->SetFillMethod(Image::FillMethod::Horizontal);
                img->SetFillAmount(0.5f);
            }
            // Takes the sprite away again, so tile 7 covers an image that has only a colour.
            if (i == 7) img->SetSprite(nullptr);
        }

        // Texts: alignments and a faded group.
        RectTransform* texts = TopLeft("Alignments", c, 20, 276, 300, 90);
        Paint(texts, Color(0.2f, 0.2f, 0.25f, 1));
        // All four labels share the same 288 x 82 area and are told apart by their alignment
        // alone.
        Label(Fill("AlignTopLeft", texts, {6, 4}, {-6, -4}), "Top left", 14, Color::white(), TextAlignmentOptions::TopLeft);
        Label(Fill("AlignCenter", texts, {6, 4}, {-6, -4}), "Centre", 14, Color(1, 0.9f, 0.5f, 1), TextAlignmentOptions::Center);
        Label(Fill("AlignMidlineRight", texts, {6, 4}, {-6, -4}), "Midline right", 14, Color(0.6f, 0.9f, 1, 1),
              TextAlignmentOptions::MidlineRight);
        Label(Fill("AlignBottom", texts, {6, 4}, {-6, -4}), "Bottom, wrapped when the line runs long", 12, Color(0.8f, 0.8f, 0.8f, 1),
              TextAlignmentOptions::BottomRight);

        RectTransform* faded = TopLeft("FadedPanel", c, 20, 380, 300, 80);
        fadedGroup = faded->gameObject()->AddComponent<CanvasGroup>();
        // The alpha and both switches are set on the group, not on the button inside, so the
        // button shows what it takes over from its parent.
        fadedGroup->SetAlpha(0.5f);
        fadedGroup->SetInteractable(false);
        fadedGroup->SetBlocksRaycasts(false);
        Paint(faded, Color(0.8f, 0.3f, 0.3f, 1));
        // The position counts from the panel's corner, so on the canvas the button is at (30,
        // 404).
        fadedButton = MakeButton("FadedButton", faded, 10, 24, "Faded");

        RectTransform* status = TopLeft("Status", c, 340, 380, 280, 80);
        Paint(status, Color(0, 0, 0, 0.26f));
        TMP_Text* st = Label(Fill("StatusText", status, {10, 0}, {-10, 0}), "Auto-sized status line that must fit", 16,
                             Color(1, 1, 1, 0.96f), TextAlignmentOptions::Left);
        // The size may now move between 8 and 16 to fit the 260 units of width. With wrapping off
        // below, a text that is too wide has to shrink, as it cannot break into lines.
        st->SetEnableAutoSizing(true);
        st->SetFontSizeMin(8);
        st->SetFontSizeMax(16);
        st->SetEnableWordWrapping(false);
    }
};

} // namespace engine
