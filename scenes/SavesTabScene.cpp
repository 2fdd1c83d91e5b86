// The main menu's saves tab: the slot list on the left, the selected slot's details and backups
// on the right, a tool row over them and the status line under them; the new-slot panel, the
// delete confirmation and the message popup over the whole menu.
#include "scenes/SavesTabScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "saves/SaveBrowserItem.h"
#include "saves/SaveBrowserMenu.h"
#include "saves/SaveBrowserTexts.h"
#include "scenes/MenuWidgets.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::TextAlignmentOptions;
using engine::Vector2;
using W = MenuWidgets;
using Style = MenuWidgets::ButtonStyle;
namespace t = browser_texts;

// The tool row and the status line also set how far the list and the details are inset at top and
// bottom, so changing either height moves both columns.
constexpr float kToolHeight = 30;
constexpr float kStatusHeight = 20;
// The row's contents sit at fixed offsets inside these 62 units. The last text line ends at 42 +
// 16 = 58, so a much lower row would let it hang over the edge.
constexpr float kRowHeight = 62;
constexpr float kBackupRowHeight = 30;
// Shared by the two columns: each gives up half, 6 units, at their common border.
constexpr float kGap = 12;
// The list takes this share of the width; the details the rest.
constexpr float kListShare = 0.5f;
constexpr Color kFieldFace{0.161f, 0.196f, 0.259f, 1};
constexpr Color kRed{1, 0.45f, 0.45f, 1};

// With wrapping off, a text wider than its rect ends in an ellipsis instead of running into its
// neighbour or onto a second line. This suits names and dates, whose length is not known when the
// scene is built.
engine::TMP_Text* Line(RectTransform* rt, const std::string& text, float size, Color colour,
                       TextAlignmentOptions alignment = TextAlignmentOptions::Left) {
    engine::TMP_Text* label = W::Label(rt, text, size, colour, alignment);
    label->SetEnableWordWrapping(false);
    label->SetOverflowMode(engine::TextOverflowModes::Ellipsis);
    return label;
}

// Aligned to the top left, so a short and a long text start at the same height and extra lines
// grow downwards.
engine::TMP_Text* Wrapped(RectTransform* rt, const std::string& text, float size, Color colour) {
    engine::TMP_Text* label = W::Label(rt, text, size, colour, TextAlignmentOptions::TopLeft);
    label->SetEnableWordWrapping(true);
    return label;
}

// A one-line text field with a placeholder.
engine::TMP_InputField* Field(RectTransform* rt, const std::string& placeholder) {
    W::Paint(rt, kFieldFace, true);
    // Both texts fill the same rect, 10 units in from each side, so the placeholder stands where
    // the typed text will appear. Their names derive from the field's: RenameField gets
    // RenameFieldText and RenameFieldPlaceholder.
    engine::TMP_Text* text = Line(W::Fill(rt->gameObject()->name() + "Text", rt, {10, 0}, {-10, 0}), "", 14, W::Text);
    engine::TMP_Text* hint =
        Line(W::Fill(rt->gameObject()->name() + "Placeholder", rt, {10, 0}, {-10, 0}), placeholder, 14, W::DimText);
    auto* field = rt->gameObject()->AddComponent<engine::TMP_InputField>();
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    field->SetCharacterLimit(100);
    return field;
}

// A vertical list that grows with its rows inside a clipped view that scrolls.
RectTransform* ScrollList(RectTransform* view, const std::string& prefix, float spacing) {
    // Alpha 0 keeps the view itself invisible; the graphic is there for input, not for looks.
    W::Paint(view, Color(0, 0, 0, 0), true);
    view->gameObject()->AddComponent<engine::RectMask2D>();
    // Anchor and pivot are at the view's top, so added rows extend the content downwards and the
    // first row stays in place. The width is 10 less than the view's, 5 on each side because the
    // pivot is centred.
    RectTransform* list = W::Rect(prefix + "Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-10, 0});
    auto* layout = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(spacing);
    // Rows are stretched to the content's width but keep the height they were built with: 62 for
    // slots, 30 for backups.
    layout->SetChildControlWidth(true);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandHeight(false);
    // Makes the content as high as its rows and the spacing between them, which gives the
    // scrolling its range. Three slot rows at spacing 4 come to 3 * 62 + 2 * 4 = 194.
    auto* fit = list->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fit->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    W::Scrolling(view, list, prefix + "Scrollbar");
    return list;
}

// The row of one slot: its thumbnail at 4:3, the name, the date and the counts.
engine::GameObject* BuildRowPrefab(engine::Transform* shelf) {
    // The width of 300 is only a starting value: the list's layout group stretches the row, and
    // the labels follow through their anchors.
    RectTransform* row = W::TopLeft("SaveRow", shelf, 0, 0, 300, kRowHeight);
    engine::Button* button = W::Button(row, "", Style::Plain, 12);
    // The button comes with a caption child named after the row plus "Label". It is removed at
    // once because the row has labels of its own. The lookup result is used unchecked, so renaming
    // the row means changing this string too.
    engine::Object::DestroyImmediate(row->Find("SaveRowLabel")->gameObject());
    // At 48 high in a row of 62, the centred thumbnail has 7 units above and below, the same as
    // its inset from the left.
    RectTransform* thumb = W::Rect(std::string(SaveBrowserItem::ThumbnailName), row, {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                   {7, 0}, {64, 48});
    W::Paint(thumb, Color::white());
    auto* item = row->gameObject()->AddComponent<SaveBrowserItem>();
    item->clickButton = button;
    item->thumbnailImage = thumb->gameObject()->GetComponent<engine::Image>();
    // Texts start at 82, which is 11 past the thumbnail's right side at 7 + 64 = 71. The width of
    // -90 covers that start and leaves 8 units free at the row's right end.
    item->nameLabel = Line(W::Rect("SlotName", row, {0, 1}, {1, 1}, {0, 1}, {82, -6}, {-90, 20}), "", 15, W::Text);
    item->dateLabel = Line(W::Rect("SlotDate", row, {0, 1}, {1, 1}, {0, 1}, {82, -26}, {-90, 16}), "", 12, W::DimText);
    // The third line has two labels at fixed places from the left, 82 to 134 and 136 to 216, while
    // the size hangs from the right. In a row 300 wide the size takes 220 to 290; below 296 it
    // would begin to overlap the backups label.
    item->fileLabel = Line(W::Rect("SlotFiles", row, {0, 1}, {0, 1}, {0, 1}, {82, -42}, {52, 16}), "", 12, W::DimText);
    item->backupsLabel =
        Line(W::Rect("SlotBackups", row, {0, 1}, {0, 1}, {0, 1}, {136, -42}, {80, 16}), "", 12, W::DimText);
    item->sizeLabel = Line(W::Rect("SlotSize", row, {1, 1}, {1, 1}, {1, 1}, {-10, -42}, {70, 16}), "", 12, W::DimText,
                           TextAlignmentOptions::Right);
    return row->gameObject();
}

// The three columns are shares of the width, so they keep their proportions when the list
// stretches the row. At 260 wide the title ends at 67.6, the time at 182, and the size takes the
// rest less 8 units at its right end.
engine::GameObject* BuildBackupRowPrefab(engine::Transform* shelf) {
    RectTransform* row = W::TopLeft("BackupRow", shelf, 0, 0, 260, kBackupRowHeight);
    engine::Button* button = W::Button(row, "", Style::Plain, 12);
    engine::Object::DestroyImmediate(row->Find("BackupRowLabel")->gameObject());
    auto* backup = row->gameObject()->AddComponent<SaveBackupRow>();
    backup->button = button;
    backup->titleLabel = Line(W::Rect("BackupTitle", row, {0, 0}, {0.26f, 1}, {0, 0.5f}, {8, 0}, {-8, 0}), "", 12, W::Text);
    backup->timeLabel =
        Line(W::Rect("BackupTime", row, {0.26f, 0}, {0.7f, 1}, {0, 0.5f}, {0, 0}, {0, 0}), "", 12, W::DimText);
    backup->sizeLabel = Line(W::Rect("BackupSize", row, {0.7f, 0}, {1, 1}, {1, 0.5f}, {-8, 0}, {-8, 0}), "", 12,
                             W::DimText, TextAlignmentOptions::Right);
    return row->gameObject();
}

// A button wired to one of the screen's handlers, as scene data would wire it.
engine::Button* Action(RectTransform* rt, const std::string& caption, Style style, SaveBrowserMenu* menu,
                       const char* handler, void (SaveBrowserMenu::*call)(), float fontSize = 13) {
    engine::Button* b = W::Button(rt, caption, style, fontSize);
    // The unchecked cast back holds because the listener's target is the menu passed in here. The
    // handler's name and the member pointer are separate arguments that nothing ties together, so
    // a renamed method needs both changed.
    b->onClick().AddPersistentListener(menu, handler, [call](engine::Object* target) {
        (static_cast<SaveBrowserMenu*>(target)->*call)();
    });
    return b;
}

// A dimmed layer over the whole menu holding a card in its middle; the layer takes the clicks.
RectTransform* Modal(const std::string& name, engine::Transform* canvas, Vector2 cardSize) {
    // The layer gets the given name and the card the same name with "Card" added. The card is what
    // is returned, so a caller fills it directly and reaches the layer through its parent to show
    // or hide the whole dialog.
    RectTransform* layer = W::Fill(name, canvas);
    W::Paint(layer, Color(0.02f, 0.03f, 0.05f, 0.72f), true);
    RectTransform* card = W::Rect(name + "Card", layer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, cardSize);
    W::Frame(card);
    return card;
}

// Everything is placed by fixed distances from the card's top, down to the last buttons, which end
// at 176 + 32 = 208 of 226. A taller element means moving those below it and enlarging the card.
void BuildNewSavePanel(SaveBrowserMenu& menu, engine::Transform* canvas) {
    RectTransform* card = Modal(std::string(SaveBrowserMenu::NewSavePanelName), canvas, {440, 226});
    W::Label(W::TopLeft("NewSaveTitle", card, 20, 16, 400, 26), "New layout", 19, W::Text, TextAlignmentOptions::Left);
    Wrapped(W::TopLeft("NewSaveText", card, 20, 44, 400, 20), "Type a name, then Create to open it in the editor.", 13,
            W::DimText);
    RectTransform* fieldRt = W::Rect("NewSaveNameField", card, {0, 1}, {1, 1}, {0, 1}, {20, -70}, {-40, 32});
    menu.newSaveNameField = Field(fieldRt, "Name of the layout");
    RectTransform* status = W::Rect(std::string(SaveBrowserMenu::PanelStatusName), card, {0, 1}, {1, 1}, {0, 1},
                                    {20, -106}, {-40, 18});
    // Hidden until there is something to report. Its strip from 106 to 124, between the field and
    // the buttons, stays reserved, so showing it moves nothing.
    Line(status, "", 12, W::Text)->gameObject()->SetActive(false);
    // Bound by their names when the screen sets itself up.
    W::Button(W::Rect("NewSaveCancelButton", card, {1, 1}, {1, 1}, {1, 1}, {-128, -132}, {100, 32}), "Cancel",
              Style::Plain, 14);
    // Ends 20 units from the card's right side and so starts at 120; Cancel ends at 128, which
    // leaves 8 between them.
    W::Button(W::Rect("NewSaveCreateButton", card, {1, 1}, {1, 1}, {1, 1}, {-20, -132}, {100, 32}), "Create",
              Style::Primary, 14);
    W::Label(W::TopLeft("NewSaveOr", card, 20, 178, 60, 30), "Or:", 13, W::DimText, TextAlignmentOptions::Left);
    W::Button(W::TopLeft("NewSaveImportButton", card, 60, 176, 150, 32), "Import a file", Style::Plain, 13);
    W::Button(W::TopLeft("NewSavePictureButton", card, 218, 176, 202, 32), "Map from a picture", Style::Plain, 13);
    // The parent is the dimmed layer. Hiding only the card would leave the layer up, still taking
    // the menu's clicks.
    card->parent()->gameObject()->SetActive(false);
}

// Takes no menu because it hands over no references: the layer, the message and both buttons carry
// names that SaveBrowserMenu declares, and those names are the only link to it.
void BuildConfirmDialog(engine::Transform* canvas) {
    RectTransform* card = Modal(std::string(SaveBrowserMenu::ConfirmDialogName), canvas, {440, 150});
    Wrapped(W::Rect(std::string(SaveBrowserMenu::ConfirmMessageName), card, {0, 1}, {1, 1}, {0, 1}, {20, -18},
                    {-40, 64}),
            "", 15, W::Text);
    // Both buttons are anchored to the card's foot. Their tops lie at 150 - 18 - 32 = 100, clear
    // of the message, which ends at 82.
    W::Button(W::Rect(std::string(SaveBrowserMenu::ConfirmNoName), card, {1, 0}, {1, 0}, {1, 0}, {-128, 18}, {100, 32}),
              "Keep", Style::Plain, 14);
    W::Button(W::Rect(std::string(SaveBrowserMenu::ConfirmYesName), card, {1, 0}, {1, 0}, {1, 0}, {-20, 18}, {100, 32}),
              "Delete", Style::Quit, 14);
    // The screen hides it when it finds it.
}

void BuildMessagePopup(engine::Transform* canvas) {
    RectTransform* card = Modal(std::string(SaveBrowserMenu::PopupName), canvas, {440, 150});
    // Replaces the name Modal derived for the card with the one SaveBrowserMenu declares for the
    // popup's content; the layer keeps PopupName.
    card->gameObject()->SetName(std::string(SaveBrowserMenu::PopupContentName));
    Wrapped(W::Rect(std::string(SaveBrowserMenu::PopupMessageName), card, {0, 1}, {1, 1}, {0, 1}, {20, -18}, {-40, 64}),
            "", 15, W::Text);
    W::Button(W::Rect(std::string(SaveBrowserMenu::PopupButtonName), card, {1, 0}, {1, 0}, {1, 0}, {-20, 18}, {100, 32}),
              std::string(t::kPopupButton), Style::Primary, 14);
    card->parent()->gameObject()->SetActive(false);
}

// Lays two hints and the details panel over the same area and leaves only the no-selection hint
// active. They cover each other, so code that switches between them has to keep one visible at a
// time.
void BuildDetails(SaveBrowserMenu& menu, RectTransform* area, engine::Transform* shelf) {
    // Shown while nothing is selected.
    RectTransform* hint = W::Fill("NoSelectionHint", area);
    W::Frame(hint);
    Wrapped(W::Fill("NoSelectionHintText", hint, {18, 16}, {-18, -16}), std::string(t::kNoSelectionHint), 14, W::DimText);
    menu.noSelectionHint = hint->gameObject();
    RectTransform* empty = W::Fill("EmptyListHint", area);
    W::Frame(empty);
    Wrapped(W::Fill("EmptyListHintText", empty, {18, 16}, {-18, -16}), std::string(t::kEmptyListHint), 14, W::Text);
    menu.emptyListHint = empty->gameObject();
    empty->gameObject()->SetActive(false);

    RectTransform* panel = W::Fill("DetailsPanel", area);
    W::Frame(panel);
    menu.detailsPanel = panel->gameObject();
    menu.detailsNameLabel = Line(W::Rect("DetailsName", panel, {0, 1}, {1, 1}, {0, 1}, {12, -8}, {-24, 24}), "", 17, W::Text);
    RectTransform* thumb = W::TopLeft("DetailsThumbnail", panel, 12, 36, 120, 90);
    auto* image = W::Paint(thumb, Color::white());
    menu.detailsThumbnail = image;
    // The column beside the thumbnail starts at 142, 10 past its right side, and its width of -154
    // leaves 12 at the panel's edge. Date, info and problem follow at 36, 56 and 90; the problem
    // text ends at 130, 4 above the rename row.
    menu.detailsDateLabel = Line(W::Rect("DetailsDate", panel, {0, 1}, {1, 1}, {0, 1}, {142, -36}, {-154, 18}), "", 13, W::Text);
    menu.detailsInfoLabel =
        Wrapped(W::Rect("DetailsInfo", panel, {0, 1}, {1, 1}, {0, 1}, {142, -56}, {-154, 34}), "", 12, W::DimText);
    menu.detailsProblemLabel =
        Wrapped(W::Rect("DetailsProblem", panel, {0, 1}, {1, 1}, {0, 1}, {142, -90}, {-154, 40}), "", 12, kRed);

    // The field ends 108 units before the panel's right side and the button starts at 100, so 8
    // lie between them.
    RectTransform* renameRt = W::Rect("RenameField", panel, {0, 1}, {1, 1}, {0, 1}, {12, -134}, {-120, 28});
    menu.renameField = Field(renameRt, "New name");
    Action(W::Rect("RenameButton", panel, {1, 1}, {1, 1}, {1, 1}, {-12, -134}, {88, 28}), "Rename", Style::Plain, &menu,
           "RenameSelected", &SaveBrowserMenu::RenameSelected);

    // Four buttons sharing the row.
    struct Spec {
        // The first string names the object and the second is shown on the button. In each entry
        // the handler string and the member pointer have to mean the same method.
        const char* name;
        const char* caption;
        Style style;
        const char* handler;
        void (SaveBrowserMenu::*call)();
    };
    const Spec specs[] = {{"OpenSlotButton", "Open", Style::Primary, "OpenSelected", &SaveBrowserMenu::OpenSelected},
                          {"DuplicateSlotButton", "Duplicate", Style::Plain, "DuplicateSelected",
                           &SaveBrowserMenu::DuplicateSelected},
                          {"ExportSlotButton", "Export", Style::Plain, "ExportSelected", &SaveBrowserMenu::ExportSelected},
                          {"DeleteSlotButton", "Delete", Style::Quit, "AskDeleteSelected", &SaveBrowserMenu::AskDeleteSelected}};
    // The count is written out here, in the divisor and in the test for the last button, so
    // another entry in the table means changing all of these.
    for (int i = 0; i < 4; ++i) {
        const float from = static_cast<float>(i) / 4, to = static_cast<float>(i + 1) / 4;
        RectTransform* rt = W::Rect(specs[i].name, panel, {from, 1}, {to, 1}, {0, 1}, {0, -170}, {0, 30});
        // Insets of 3 at the inner borders make gaps of 6, and 12 at the outer ends lines up with
        // the rest of the panel. On a panel 400 wide the outer buttons get 85 units and the inner
        // ones 94. The vertical offsets are passed back unchanged.
        rt->SetOffsetMin({i == 0 ? 12.0f : 3.0f, rt->offsetMin().y});
        rt->SetOffsetMax({i == 3 ? -12.0f : -3.0f, rt->offsetMax().y});
        engine::Button* b = Action(rt, specs[i].caption, specs[i].style, &menu, specs[i].handler, specs[i].call);
        if (i == 0) menu.openButton = b;
    }

    Line(W::Rect("BackupsHeading", panel, {0, 1}, {1, 1}, {0, 1}, {12, -210}, {-24, 18}), "Backups: click one to restore and open it", 12,
         W::DimText);
    // Starts 4 below the heading, which ends at 210 + 18 = 228, and takes all the height left down
    // to 10 above the panel's foot.
    RectTransform* view = W::Fill("BackupList", panel, {12, 10}, {-12, -232});
    menu.backupListContainer = ScrollList(view, "BackupList", 3)->gameObject();
    // A child of the view and not of the scrolled content, so the layout group does not count it
    // as a row.
    menu.backupEmptyLabel = Wrapped(W::Fill("BackupEmpty", view, {4, 0}, {-4, -2}), std::string(t::kNoBackups), 12, W::DimText);
    menu.backupEmptyLabel->gameObject()->SetActive(false);
    menu.backupRowPrefab = BuildBackupRowPrefab(shelf);
    panel->gameObject()->SetActive(false);
}

} // namespace

// What belongs to the tab goes under the root; the component, the templates and the dialogs go
// under the canvas, so they do not depend on the tab being shown. The builders fill in the menu's
// references as they go, and the finished component is returned.
SaveBrowserMenu* BuildSavesTab(RectTransform* root, engine::Transform* canvas, engine::GameObject* loadingRoot,
                               engine::Slider* progress) {
    // On an object active from the start, so that the start-up runs when the menu opens.
    RectTransform* host = W::Fill(std::string(SaveBrowserMenu::MenuObjectName), canvas);
    auto* menu = host->gameObject()->AddComponent<SaveBrowserMenu>();
    menu->loadingRoot = loadingRoot;
    menu->loadingProgress = progress;
    // The relay lives on the tab's own object and points to the menu, which sits elsewhere on the
    // canvas.
    root->gameObject()->AddComponent<SaveBrowserTabRelay>()->Menu = menu;

    // Templates the screen clones, on a shelf that is never shown.
    RectTransform* shelf = W::Fill("SaveBrowserTemplates", host);

    // Tools along the top.
    Action(W::TopLeft("NewSlotButton", root, 0, 0, 130, kToolHeight), "New layout", Style::Primary, menu,
           "ShowNewSavePanel", &SaveBrowserMenu::ShowNewSavePanel, 14);
    // The tools stand 8 apart: 0 to 130, 138 to 268 and 276 to 366.
    Action(W::TopLeft("ImportSlotButton", root, 138, 0, 130, kToolHeight), "Import a file", Style::Plain, menu,
           "ImportSlotFile", &SaveBrowserMenu::ImportSlotFile, 14);
    Action(W::TopLeft("ReloadSlotsButton", root, 276, 0, 90, kToolHeight), "Refresh", Style::Plain, menu, "ReloadList",
           &SaveBrowserMenu::ReloadList, 14);

    // The columns run from 40 below the root's top to 26 above its foot, clear of both the tools
    // and the status line.
    const float top = kToolHeight + 10, bottom = kStatusHeight + 6;
    // Position and size are left empty because the two offsets set next fix all four edges. The
    // details column is built the same way.
    RectTransform* listView = W::Rect("SaveList", root, {0, 0}, {kListShare, 1}, {0, 0}, {}, {});
    listView->SetOffsetMin({0, bottom});
    listView->SetOffsetMax({-kGap / 2, -top});
    menu->listContainer = ScrollList(listView, "SaveList", 4)->gameObject();
    menu->rowPrefab = BuildRowPrefab(shelf);

    RectTransform* details = W::Rect("SaveDetails", root, {kListShare, 0}, {1, 1}, {0, 0}, {}, {});
    details->SetOffsetMin({kGap / 2, bottom});
    details->SetOffsetMax({0, -top});
    BuildDetails(*menu, details, shelf);

    RectTransform* status = W::Rect("SaveStatus", root, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, kStatusHeight});
    menu->statusLabel = Line(status, "", 13, W::Text);
    // The status line's room is already kept free under the columns, so showing it later shifts
    // nothing.
    status->gameObject()->SetActive(false);
    // Switched off once both templates are on it. The templates stay active themselves, so a clone
    // placed under a visible parent shows without being activated.
    shelf->gameObject()->SetActive(false);

    // The dialogs come last on the canvas because later siblings draw over earlier ones; among
    // them, the message popup ends up on top.
    BuildNewSavePanel(*menu, canvas);
    BuildConfirmDialog(canvas);
    BuildMessagePopup(canvas);
    return menu;
}

} // namespace mireholt
