// The save browser's screen: the details of the selected slot with its backups, and finding the
// popup, the new-slot panel and the delete confirmation among the scene's objects.
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectQueries.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"
#include "saves/SaveBrowserItem.h"
#include "saves/SaveBrowserMenu.h"
#include "saves/SaveBrowserTexts.h"
#include "saves/SaveFileNames.h"
#include "saves/SaveStorage.h"
#include "saves/ThumbnailPicture.h"

namespace mireholt {
namespace t = browser_texts;

namespace {

// The argument true includes inactive children, so captions in hidden panels are found as well.
engine::TMP_Text* FirstText(engine::GameObject* go) {
    return go ? go->GetComponentInChildren<engine::TMP_Text>(true) : nullptr;
}

// The first object of that name below go, its direct children first.
engine::GameObject* Child(engine::GameObject* go, std::string_view name) {
    if (!go) return nullptr;
    if (engine::Transform* t = go->transform()->Find(std::string(name))) return t->gameObject();
    // The deeper search covers inactive objects too. The list also contains go's own transform,
    // which is skipped so that an object is not returned as its own child.
    for (engine::Transform* t : go->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject() != go && t->gameObject()->name() == name) return t->gameObject();
    return nullptr;
}

// Why a slot that has files cannot be read; none when one of its files reads.
std::optional<SaveFileProblem> SlotProblem(const std::string& name) {
    if (!SaveFileNames::IsValid(name)) return SaveFileProblem{SaveFileError::Kind::InvalidName, {}};
    std::optional<SaveFileProblem> first;
    // Files in the current form are tried before those in older forms, so a problem in a current
    // file is the one reported.
    std::vector<std::string> files = SlotLoader::CurrentFormCandidates(name);
    for (std::string& f : SlotLoader::OlderFormCandidates(name)) files.push_back(std::move(f));
    for (const std::string& file : files) {
        std::shared_ptr<SaveData> document;
        SaveFileProblem why;
        // One readable file is enough for the slot to count as readable, whatever is wrong with
        // the others.
        if (SlotLoader::TryReadAnyFile(file, document, &why)) return std::nullopt;
        // Candidates are possible file names, so a missing one says little and is passed over.
        // With one file missing, the next damaged and a third failing differently, the second
        // one's reason is kept.
        if (why.kind != SaveFileError::Kind::NoFile && !first) first = why;
    }
    // Reached with no reason when none of the candidates exists, which is then reported as the
    // problem itself.
    return first ? first : SaveFileProblem{SaveFileError::Kind::NoFile, {}};
}

} // namespace

// Set-up before the first user action: the popup, the new-slot panel and the dialog found,
// the rename field's text clipped, the backup list clipped by rectangle.
void SaveBrowserMenu::Awake() {
    EnsurePopup();
    EnsureNewSavePanel();
    // Needed for a field set up without a viewport; one that has its own is left alone.
    FixInputTextViewport(renameField.get());
    if (detailsThumbnail) {
        detailsThumbnail->SetColor(engine::Color::white());
        detailsThumbnail->SetPreserveAspect(false);
    }
    UseRectClipping(backupListContainer.get());
    // Also hides the dialog if the scene was saved with it showing.
    EnsureConfirmDialog();
}

void SaveBrowserMenu::OnDestroy() { ClearThumbnail(); }

void SaveBrowserMenu::UpdateDetailsLabels(const SaveSlotInfo* record) {
    // Without a record the labels keep the placeholders that SelectSlot gave them.
    if (!record) return;
    if (detailsDateLabel) detailsDateLabel->SetText(t::FormatDate(record->LastWrite));
    if (detailsInfoLabel)
        detailsInfoLabel->SetText(t::FormatSlotDetails(record->FileCount, record->BackupCount, record->TotalBytes));
}

// A slot whose files all refuse to read says why, and cannot be opened (its backups can still
// be restored).
void SaveBrowserMenu::ShowProblem(const std::string& name, const SaveSlotInfo* record) {
    std::optional<SaveFileProblem> problem;
    // A record with a thumbnail is taken as proof that the slot can be read. Otherwise SlotProblem
    // tries the files one after another, which may mean loading whole documents.
    if (!record || !record->Thumbnail) problem = SlotProblem(name);
    if (detailsProblemLabel)
        detailsProblemLabel->SetText(problem ? std::string(t::kUnreadablePrefix) + std::string(problem->Reason()) : "");
    // Overrides SelectSlot, which enables the button before anything is known about the files.
    if (openButton) openButton->SetInteractable(!problem);
}

void SaveBrowserMenu::ShowThumbnail(const SharedBytes& bytes) {
    // Missing or empty bytes leave the current picture as it is.
    if (!detailsThumbnail || !bytes || bytes->empty()) return;
    // Cleared before decoding, so bytes that cannot be decoded leave a blank image and not the
    // previous slot's picture.
    ClearThumbnail();
    std::shared_ptr<engine::Texture2D> texture = ThumbnailPicture::Decode(*bytes, ThumbnailPicture::DetailsSide);
    if (!texture) return;
    detailsTexture_ = texture;
    // The sprite covers the whole texture, so one of 256 by 128 gets the rectangle (0, 0, 256,
    // 128). Its pivot is the centre, at 100 pixels per unit.
    detailsSprite_ = engine::Sprite::Create(
        texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        {0.5f, 0.5f}, 100.0f);
    detailsThumbnail->SetColor(engine::Color::white());
    detailsThumbnail->SetPreserveAspect(false);
    detailsThumbnail->SetSprite(detailsSprite_);
}

void SaveBrowserMenu::ClearThumbnail() {
    if (detailsThumbnail) {
        // The image lets go of the sprite before the sprite and its texture are released, so it is
        // not left pointing at either.
        detailsThumbnail->SetSprite(nullptr);
        detailsThumbnail->SetColor(engine::Color::white());
    }
    detailsSprite_.reset();
    detailsTexture_.reset();
}

void SaveBrowserMenu::ResetDetailsImage() {
    // Resets the tint and the aspect setting but keeps the sprite, unlike ClearThumbnail.
    if (!detailsThumbnail) return;
    detailsThumbnail->SetColor(engine::Color::white());
    detailsThumbnail->SetPreserveAspect(false);
}

void SaveBrowserMenu::FillBackupList(const std::string& name) {
    if (!backupListContainer) return;
    engine::Transform* container = backupListContainer->transform();
    // Runs backwards because detaching a child shortens the list. With three rows the indices 2,
    // 1, 0 stay valid; going forwards, removing row 0 would move row 1 into its place and the loop
    // would skip it.
    for (int i = container->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = container->GetChild(i)->gameObject();
        // Destroy takes effect later in the frame. Detaching and hiding the row now keeps it out
        // of the layout while the new rows are added.
        child->transform()->SetParent(nullptr, false);
        child->SetActive(false);
        engine::Object::Destroy(child);
    }
    if (!backupRowPrefab) return;
    const std::vector<SaveBackupInfo> backups = SaveStorage::GetBackups(name);
    for (const SaveBackupInfo& backup : backups) {
        engine::GameObject* go = engine::Instantiate(backupRowPrefab.get(), container, false);
        // The row object carries the backup's path as its name.
        go->SetName(backup.Path);
        if (auto* row = go->GetComponent<SaveBackupRow>()) row->Bind(this, backup);
    }
    // An empty name means that no slot is being shown, so the label stays hidden then even though
    // there are no rows.
    if (backupEmptyLabel) backupEmptyLabel->gameObject()->SetActive(!name.empty() && backups.empty());
}

engine::GameObject* SaveBrowserMenu::FindObjectByName(std::string_view name) {
    // Find sees active objects only, and the panels looked for here may well be hidden.
    if (engine::GameObject* active = engine::GameObject::Find(name)) return active;
    for (engine::Transform* tr : engine::FindObjectsOfTypeAll<engine::Transform>()) {
        engine::GameObject* go = tr->gameObject();
        // The wider search also returns prefabs and other assets, which belong to no valid scene
        // and must not be changed as if they were on screen.
        if (go->name() == name && go->scene().IsValid()) return go;
    }
    return nullptr;
}

void SaveBrowserMenu::EnsurePopup() {
    // References that are already set are kept, so those assigned in the scene win over the search
    // and repeated calls are harmless to them.
    if (!messagePopup) messagePopup = FindObjectByName(PopupName);
    if (!messagePopup) return;
    // May be null; Child passes null through, so the searches below then simply find nothing.
    engine::GameObject* content = Child(messagePopup.get(), PopupContentName);
    if (engine::GameObject* message = Child(content, PopupMessageName))
        if (!messageLabel) messageLabel = message->GetComponent<engine::TMP_Text>();
    if (!messageButton)
        if (engine::GameObject* button = Child(content, PopupButtonName))
            messageButton = button->GetComponent<engine::Button>();
    // Taken from the button on each call, so the caption label belongs to the button in use.
    if (messageButton) messageButtonLabel = FirstText(messageButton->gameObject());
}

bool SaveBrowserMenu::ButtonMatches(const engine::Button* button, std::span<const std::string_view> names) {
    if (!button) return false;
    const engine::TMP_Text* text = FirstText(button->gameObject());
    // A button can be recognised by its object name or by its visible caption, in any letter case.
    // One without a text has an empty caption.
    const std::string caption = text ? text->text() : std::string();
    for (std::string_view n : names)
        if (engine::UnicodeText::EqualsIgnoreCase(button->gameObject()->name(), n) ||
            engine::UnicodeText::EqualsIgnoreCase(caption, n))
            return true;
    return false;
}

bool SaveBrowserMenu::HasPersistentListener(const engine::Button* button, std::string_view handlerName) const {
    if (!button) return false;
    // The cast is there because onClick() is not const; the listeners are only read.
    auto& click = const_cast<engine::Button*>(button)->onClick();
    for (int i = 0; i < click.GetPersistentEventCount(); ++i)
        if (click.GetPersistentTarget(i) == this && click.GetPersistentMethodName(i) == handlerName) return true;
    return false;
}

void SaveBrowserMenu::BindButton(engine::Button* button, std::function<void()> action, std::string_view handlerName) {
    if (!button) return;
    // Run-time listeners of a button are this screen's alone, so "removing the action" is
    // removing them all.
    button->onClick().RemoveAllListeners();
    // Clearing the run-time listeners leaves those wired up in the scene. If one of them already
    // calls this handler, adding another would run it twice per click and, for instance, create
    // two slots.
    if (HasPersistentListener(button, handlerName)) return;
    button->onClick().AddListener(std::move(action));
}

void SaveBrowserMenu::EnsureNewSavePanel() {
    if (!newSavePanel) newSavePanel = FindObjectByName(NewSavePanelName);
    if (!newSavePanel) return;
    if (!newSaveNameField) newSaveNameField = newSavePanel->GetComponentInChildren<engine::TMP_InputField>(true);
    struct Role {
        engine::Ref<engine::Button>* button;
        std::span<const std::string_view> names;
    };
    // The order of the table matters: a button that fits several unfilled roles gets the first of
    // them and, because of the break, no other.
    Role roles[] = {{&newSaveCancelButton, CancelNames},
                    {&newSaveCreateButton, CreateNames},
                    {&newSaveImportButton, ImportNames},
                    {&newSavePictureButton, PictureNames}};
    bool open[4];
    for (int i = 0; i < 4; ++i) open[i] = !*roles[i].button;
    for (engine::Button* b : newSavePanel->GetComponentsInChildren<engine::Button>(true))
        for (int i = 0; i < 4; ++i)
            if (open[i] && !*roles[i].button && ButtonMatches(b, roles[i].names)) {
                *roles[i].button = b;
                break;
            }
    // Matched by object name alone, since the caption of a status text changes with each message.
    if (!panelStatusLabel)
        for (engine::TMP_Text* text : newSavePanel->GetComponentsInChildren<engine::TMP_Text>(true))
            if (engine::UnicodeText::EqualsIgnoreCase(text->gameObject()->name(), PanelStatusName)) {
                panelStatusLabel = text;
                break;
            }
    engine::Ref<SaveBrowserMenu> self(this);
    auto call = [self](void (SaveBrowserMenu::*handler)()) {
        return [self, handler] {
            if (self) (self.get()->*handler)();
        };
    };
    // Binding is repeated on each call, and BindButton clears before it adds, so the handlers do
    // not pile up. The quoted names are compared with the method names stored in the scene, so
    // renaming a method means changing its string as well.
    BindButton(newSaveCancelButton.get(), call(&SaveBrowserMenu::CancelNewSave), "CancelNewSave");
    BindButton(newSaveCreateButton.get(), call(&SaveBrowserMenu::CreateNewSave), "CreateNewSave");
    BindButton(newSaveImportButton.get(), call(&SaveBrowserMenu::ImportFromNewSavePanel), "ImportFromNewSavePanel");
    BindButton(newSavePictureButton.get(), call(&SaveBrowserMenu::ImportPictureFromPanel), "ImportPictureFromPanel");
}

void SaveBrowserMenu::EnsureConfirmDialog() {
    if (!confirmDialog) confirmDialog = FindObjectByName(ConfirmDialogName);
    if (!confirmDialog) return;
    if (!confirmMessageLabel)
        if (engine::GameObject* message = Child(confirmDialog.get(), ConfirmMessageName))
            confirmMessageLabel = message->GetComponent<engine::TMP_Text>();
    for (engine::Button* b : confirmDialog->GetComponentsInChildren<engine::Button>(true)) {
        // The first button of that name is kept; later ones do not replace it.
        if (!confirmYesButton && engine::UnicodeText::EqualsIgnoreCase(b->gameObject()->name(), ConfirmYesName))
            confirmYesButton = b;
        if (!confirmNoButton && engine::UnicodeText::EqualsIgnoreCase(b->gameObject()->name(), ConfirmNoName))
            confirmNoButton = b;
    }
    // Every call that finds the dialog hides it, so ShowDeleteConfirm has to call this before it
    // activates the dialog.
    confirmDialog->SetActive(false);
}

void SaveBrowserMenu::FixInputTextViewport(engine::TMP_InputField* field) {
    if (!field || field->textViewport()) return;
    engine::TMP_Text* text = field->textComponent();
    if (!text) text = FirstText(field->gameObject());
    auto* fieldRect = dynamic_cast<engine::RectTransform*>(field->transform());
    // Checked before anything is created, so a field that cannot be fixed is left without a stray
    // object.
    if (!fieldRect || !text) return;
    engine::GameObject* area = engine::GameObject::NewWith<engine::RectTransform>(std::string(TextAreaName));
    area->SetLayer(field->gameObject()->layer());
    auto* areaRect = static_cast<engine::RectTransform*>(area->transform());
    areaRect->SetParent(fieldRect, false);
    // The area is anchored to all four corners of the field and inset by 8 at the sides and 2 at
    // top and bottom, so a field of 200 by 30 gets a text area of 184 by 26.
    areaRect->SetAnchorMin({0, 0});
    areaRect->SetAnchorMax({1, 1});
    areaRect->SetOffsetMin({8, 2});
    areaRect->SetOffsetMax({-8, -2});
    // Does the actual clipping: long text is cut off at the edge of the area.
    area->AddComponent<engine::RectMask2D>();
    auto* textRect = dynamic_cast<engine::RectTransform*>(text->transform());
    if (textRect) {
        // The text must sit below the area to be clipped by it. It then fills the area completely,
        // since the inset is already in the area's own offsets.
        textRect->SetParent(areaRect, false);
        textRect->SetAnchorMin({0, 0});
        textRect->SetAnchorMax({1, 1});
        textRect->SetOffsetMin({0, 0});
        textRect->SetOffsetMax({0, 0});
    }
    field->SetTextViewport(areaRect);
    field->SetTextComponent(text);
}

void SaveBrowserMenu::UseRectClipping(engine::GameObject* object) {
    // The clipping goes on the parent, because a rectangle mask cuts off what lies below it and
    // the object itself is what has to be clipped.
    if (!object || !object->transform()->parent()) return;
    engine::GameObject* parent = object->transform()->parent()->gameObject();
    // The old mask is switched off and not removed, so that the two do not clip at the same time.
    if (auto* mask = parent->GetComponent<engine::Mask>()) mask->SetEnabled(false);
    if (!parent->GetComponent<engine::RectMask2D>()) parent->AddComponent<engine::RectMask2D>();
}

} // namespace mireholt
