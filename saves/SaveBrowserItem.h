#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "saves/SaveBackupInfo.h"
#include "saves/SaveSlotInfo.h"
#include "saves/ThumbnailPicture.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Texture2D;
class TMP_Text;
}

namespace mireholt {

class SaveBrowserMenu;

// One slot's row in the save browser: thumbnail, name, date, counts and size; a click selects
// the slot. The thumbnail is read once per row, after the row is made.
class SaveBrowserItem : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ThumbnailName = "Thumbnail";
    static constexpr std::string_view PlaceholderKey = "Menu/SlotPlaceholder";

    engine::Ref<engine::Button> clickButton;
    engine::Ref<engine::Image> thumbnailImage;
    engine::Ref<engine::TMP_Text> nameLabel;
    engine::Ref<engine::TMP_Text> dateLabel;
    engine::Ref<engine::TMP_Text> fileLabel;
    engine::Ref<engine::TMP_Text> backupsLabel;
    engine::Ref<engine::TMP_Text> sizeLabel;

    void Awake() override { EnsureUi(); }
    void OnDestroy() override;
    std::string TypeName() const override { return "SaveBrowserItem"; }

    void Bind(SaveBrowserMenu* menu, const SaveSlotInfo* info);
    void Bind(SaveBrowserMenu* menu, const std::string& slotName);
    const std::string& SlotName() const { return slotName_; }
    const std::optional<SaveSlotInfo>& info() const { return info_; }
    void OnClick();
    // Reads and shows the thumbnail; only the first call per row does anything.
    void LoadThumbnail();
    // The thumbnail pass's form of it: the read in one call, then the decode up to `rows` rows
    // a call; true once the row is done with its thumbnail (shown, or none to show).
    bool StepThumbnail(int rows);
    void RefreshTexts();
    void EnsureUi();
    bool thumbnailRequested() const { return thumbnailRequested_; }
    // The row shows a picture of its own (not the placeholder).
    bool hasOwnThumbnail() const { return ownSprite_ != nullptr; }

private:
    engine::Ref<engine::Button> activeButton_;
    engine::Ref<SaveBrowserMenu> menu_;
    std::string slotName_;
    std::optional<SaveSlotInfo> info_;
    bool bound_ = false;
    bool uiReady_ = false;
    bool thumbnailRequested_ = false;
    size_t clickListener_ = 0;
    bool hasClickListener_ = false;
    std::shared_ptr<engine::Sprite> shownSprite_, ownSprite_;
    std::shared_ptr<engine::Texture2D> ownTexture_;
    // Shared so the row stays copyable (a copy of a row starts with no decode of its own).
    std::shared_ptr<ThumbnailPicture::Steps> decoding_;
};

// One backup in the details panel: a click restores it and opens the slot.
class SaveBackupRow : public engine::MonoBehaviour {
public:
    engine::Ref<engine::TMP_Text> titleLabel;
    engine::Ref<engine::TMP_Text> timeLabel;
    engine::Ref<engine::TMP_Text> sizeLabel;
    engine::Ref<engine::Button> button;

    void Bind(SaveBrowserMenu* menu, const SaveBackupInfo& backup);
    void OnClick();
    void OnDestroy() override;
    std::string TypeName() const override { return "SaveBackupRow"; }
    const std::optional<SaveBackupInfo>& backup() const { return backup_; }

private:
    engine::Ref<SaveBrowserMenu> menu_;
    std::optional<SaveBackupInfo> backup_;
    size_t clickListener_ = 0;
    bool hasClickListener_ = false;
};

} // namespace mireholt
