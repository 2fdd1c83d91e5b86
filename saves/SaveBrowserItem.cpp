/*
 * Fills a slot's row and a backup's row and passes their clicks on to the menu. EnsureUi, run by
 * Awake or by the first Bind, finds the row's parts and adds its click listener once; Bind
 * replaces the record and RefreshTexts writes it into the labels. The picture comes later:
 * repeated StepThumbnail calls first get the bytes, then decode them in bands, and at the end the
 * row's own sprite replaces the placeholder. The rows share one placeholder, loaded once until a
 * static reset.
 */
#include "saves/SaveBrowserItem.h"

#include "engine/core/StaticReset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TMP_Text.h"
#include "saves/SaveBrowserMenu.h"
#include "saves/SaveBrowserTexts.h"
#include "saves/SaveStorage.h"
#include "saves/ThumbnailPicture.h"
#include "shell/AppSettings.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

std::shared_ptr<engine::Sprite>& Placeholder() {
    static std::shared_ptr<engine::Sprite> sprite;
    return sprite;
}
bool& PlaceholderLoaded() {
    static bool loaded = false;
    return loaded;
}
// The placeholder comes from the content, which a reset may replace.
[[maybe_unused]] const bool kStaticResetRegistered = engine::StaticReset::Register([] {
    // Both go together: with the flag left set, EnsureUi would show an empty sprite instead of
    // loading the new content's placeholder.
    Placeholder().reset();
    PlaceholderLoaded() = false;
});

void ShowSprite(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
    if (!image) return;
    image->SetColor(engine::Color::white());
    image->SetPreserveAspect(false);
    image->SetSprite(std::move(sprite));
}

} // namespace

void SaveBrowserItem::EnsureUi() {
    if (uiReady_) return;
    if (!thumbnailImage) {
        engine::Transform* child = transform()->Find(std::string(ThumbnailName));
        thumbnailImage = child ? child->gameObject()->GetComponent<engine::Image>() : nullptr;
        // Images on the row's own object are passed over, so that the picture does not replace
        // them; inactive children count too.
        if (!thumbnailImage)
            for (engine::Image* image : gameObject()->GetComponentsInChildren<engine::Image>(true))
                if (image->gameObject() != gameObject()) {
                    thumbnailImage = image;
                    break;
                }
    }
    // The assigned button wins, then one on the row's own object, then the first among the
    // children, inactive ones included.
    activeButton_ = clickButton ? clickButton.get() : gameObject()->GetComponent<engine::Button>();
    if (!activeButton_) activeButton_ = gameObject()->GetComponentInChildren<engine::Button>(true);
    if (activeButton_) {
        if (hasClickListener_) activeButton_->onClick().RemoveListener(clickListener_);
        engine::Ref<SaveBrowserItem> self(this);
        clickListener_ = activeButton_->onClick().AddListener([self] {
            if (self) self->OnClick();
        });
        hasClickListener_ = true;
    }
    if (!PlaceholderLoaded()) {
        Placeholder() = AssetCache::Load(PlaceholderKey);
        // Set even when the load gave no sprite, so that a missing asset is not looked up again
        // for each row.
        PlaceholderLoaded() = true;
    }
    shownSprite_ = Placeholder();
    ShowSprite(thumbnailImage.get(), shownSprite_);
    if (!nameLabel)
        for (engine::TMP_Text* t : gameObject()->GetComponentsInChildren<engine::TMP_Text>())
            if (t != dateLabel.get() && t != fileLabel.get() && t != backupsLabel.get() && t != sizeLabel.get()) {
                nameLabel = t;
                break;
            }
    // A row nobody bound takes its name from its parent object, or from its own object when it has
    // no parent.
    if (!bound_) {
        engine::Transform* parent = transform()->parent();
        slotName_ = parent ? parent->gameObject()->name() : gameObject()->name();
    }
    if (nameLabel) nameLabel->SetText(slotName_);
    // Must come before the refresh, which returns at once while this is false.
    uiReady_ = true;
    RefreshTexts();
}

void SaveBrowserItem::Bind(SaveBrowserMenu* menu, const SaveSlotInfo* info) {
    menu_ = menu;
    info_ = info ? std::optional<SaveSlotInfo>(*info) : std::nullopt;
    slotName_ = info ? info->Name : std::string();
    bound_ = true;
    EnsureUi();
    // Needed for a rebind: EnsureUi returns early then and leaves the old texts.
    RefreshTexts();
}

void SaveBrowserItem::Bind(SaveBrowserMenu* menu, const std::string& slotName) {
    menu_ = menu;
    info_.reset();
    slotName_ = slotName;
    bound_ = true;
    EnsureUi();
    RefreshTexts();
}

void SaveBrowserItem::RefreshTexts() {
    if (!uiReady_) return;
    namespace t = browser_texts;
    if (nameLabel) nameLabel->SetText(slotName_);
    // Without a record only the name is known; the other labels keep their texts.
    if (!info_) return;
    if (dateLabel) dateLabel->SetText(t::FormatDate(info_->LastWrite));
    if (fileLabel) fileLabel->SetText(t::FileCountText(info_->FileCount));
    if (backupsLabel) backupsLabel->SetText(t::BackupCountText(info_->BackupCount));
    if (sizeLabel) sizeLabel->SetText(t::FormatBytes(info_->TotalBytes));
}

void SaveBrowserItem::OnClick() {
    // Looked up only for a row nobody bound: a search of the whole scene per row made the list
    // fill slow.
    if (!menu_)
        if (engine::GameObject* go = engine::GameObject::Find(SaveBrowserMenu::MenuObjectName))
            menu_ = go->GetComponent<SaveBrowserMenu>();
    if (menu_) menu_->SelectSlot(slotName_);
}

void SaveBrowserItem::LoadThumbnail() {
    // The first call only gets the bytes, so a picture takes at least two; 1 << 20 is 1,048,576
    // rows a step, enough to decode an ordinary picture in one.
    while (!StepThumbnail(1 << 20)) {
    }
}

// Read once: a thumbnail that cannot be read or decoded leaves the placeholder for good.
bool SaveBrowserItem::StepThumbnail(int rows) {
    if (!decoding_) {
        EnsureUi();
        // An empty name leaves the request unmarked, so a call after a later bind can still read.
        if (thumbnailRequested_ || slotName_.empty()) return true;
        thumbnailRequested_ = true;
        SharedBytes bytes = info_ && info_->Thumbnail && !info_->Thumbnail->empty() ? info_->Thumbnail : nullptr;
        if (!bytes) {
            if (!SaveStorage::TryReadThumbnail(slotName_, bytes)) return true;
            // The row's record is a copy, so the bytes go both here and into the shared cache.
            if (info_) info_->Thumbnail = bytes;
            SaveBrowserMenu::StoreThumbnail(slotName_, bytes);
        }
        decoding_ = std::make_shared<ThumbnailPicture::Steps>(bytes, ThumbnailPicture::RowSide);
        // No rows are decoded in this call, which lets the thumbnail pass check its budget between
        // read and decode.
        return false;
    }
    if (!decoding_->Step(rows)) return false;
    std::shared_ptr<engine::Texture2D> texture = decoding_->Take();
    decoding_.reset();
    if (!texture) return true;
    ownTexture_ = texture;
    ownSprite_ = engine::Sprite::Create(texture,
                                        engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                     static_cast<float>(texture->height())),
                                        {0, 0}, 100.0f);
    shownSprite_ = ownSprite_;
    ShowSprite(thumbnailImage.get(), shownSprite_);
    return true;
}

void SaveBrowserItem::OnDestroy() {
    if (activeButton_ && hasClickListener_) activeButton_->onClick().RemoveListener(clickListener_);
    hasClickListener_ = false;
    // The image lets go of the sprite before the row releases it; a sprite set by other code
    // stays.
    if (thumbnailImage && thumbnailImage->sprite() == ownSprite_) thumbnailImage->SetSprite(nullptr);
    ownSprite_.reset();
    ownTexture_.reset();
    decoding_.reset();
}

void SaveBackupRow::Bind(SaveBrowserMenu* menu, const SaveBackupInfo& backup) {
    menu_ = menu;
    backup_ = backup;
    if (titleLabel) titleLabel->SetText(std::string(browser_texts::kBackupTitle));
    // A time not after the earliest one counts as unknown, and the path tells the backups apart
    // instead.
    if (timeLabel)
        timeLabel->SetText(backup.Time > kEarliestSaveTime ? browser_texts::FormatDate(backup.Time)
                                                            : AppSettings::FormatPathForDisplay(backup.Path));
    if (sizeLabel) sizeLabel->SetText(browser_texts::FormatBytes(backup.Size));
    if (button) {
        // A second bind would otherwise add a second listener, and one click would restore twice.
        if (hasClickListener_) button->onClick().RemoveListener(clickListener_);
        engine::Ref<SaveBackupRow> self(this);
        clickListener_ = button->onClick().AddListener([self] {
            if (self) self->OnClick();
        });
        hasClickListener_ = true;
    }
}

void SaveBackupRow::OnClick() {
    if (menu_ && backup_) menu_->RestoreBackupAndOpen(backup_->Path);
}

void SaveBackupRow::OnDestroy() {
    if (button && hasClickListener_) button->onClick().RemoveListener(clickListener_);
    hasClickListener_ = false;
}

} // namespace mireholt
