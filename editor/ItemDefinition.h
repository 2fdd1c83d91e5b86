#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/ItemCategory.h"
#include "engine/core/ScriptableObject.h"
#include "engine/render/Sprite.h"

namespace mireholt {

// One item to place: its name is the object's name (custom items' names begin with
// EditorNames::CustomImagePrefix). Made at run time with ScriptableObject::CreateInstance, never
// loaded; a new one has no sprite, category Front, sorting order 0 and no pictures. Definitions
// are shared by reference (palette, current item, hotbar); placed pieces hold piece copies, one
// per distinct look, shared by every piece (and recorded change) of that look.
class ItemDefinition : public engine::ScriptableObject {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    // Picture bytes are shared between a definition and its clones and never changed.
    using Picture = std::shared_ptr<const std::vector<uint8_t>>;

    ~ItemDefinition() override;

    // What a placed piece shows; a variant choice changes it. A piece whose look changes takes
    // another shared copy (SharedWithSprite) instead of changing its own.
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) {
        Unshare();
        sprite_ = std::move(sprite);
    }
    // The sprite when it is set and not destroyed, else none.
    SpritePtr liveSprite() const;
    ItemCategory category() const { return category_; }
    void SetCategory(ItemCategory category) {
        Unshare();
        category_ = category;
    }
    // Sorting order of the placed sprite.
    int32_t sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int32_t order) {
        Unshare();
        sortingOrder_ = order;
    }
    void SetName(std::string name) override {
        Unshare();
        NamedObject::SetName(std::move(name));
    }
    // PNG of a custom item's main picture; none for catalogue items.
    const Picture& mainPng() const { return pictures_ ? pictures_->main : NoPicture(); }
    void SetMainPng(Picture png);
    // PNG of a custom item's variant picture, shown while a placed piece is uncovered.
    const Picture& variantPng() const { return pictures_ ? pictures_->variant : NoPicture(); }
    void SetVariantPng(Picture png);

    // True for a sprite that is set and whose engine object was not destroyed.
    static bool IsLive(const SpritePtr& sprite) { return sprite && sprite->life() && sprite->life()->object; }

    // A copy made for placed pieces: destroyed once the last HeldItem to it goes.
    bool isPieceCopy() const { return isPieceCopy_; }
    void MarkPieceCopy() { isPieceCopy_ = true; }
    // How many HeldItems refer to this definition.
    int holdCount() const { return holds_; }

    // --- shared piece copies
    // The piece copy with these values, made when none lives: a board of one item holds one
    // copy, not one a piece. A shared copy is never changed in place: a setter first takes it out
    // of the table (its holders keep it, later pieces get another).
    static ItemDefinition* SharedCopy(std::string_view name, const SpritePtr& sprite, ItemCategory category,
                                      int32_t sortingOrder, const Picture& mainPng, const Picture& variantPng);
    // The shared copy with this definition's values but another name and sprite.
    ItemDefinition* SharedWith(std::string_view name, const SpritePtr& sprite) const;
    ItemDefinition* SharedWithSprite(const SpritePtr& sprite) const { return SharedWith(name(), sprite); }
    // Whether the table hands this copy out.
    bool isShared() const { return isShared_; }
    // How many shared copies live (for tests and benchmarks).
    static size_t SharedCopyCount();

private:
    friend class HeldItem;
    friend struct SharedCopies;
    // Only custom items have pictures: the pair takes one pointer, none for catalogue items.
    struct Pictures {
        Picture main, variant;
    };
    static const Picture& NoPicture();
    // Takes a shared copy out of the table before it changes.
    void Unshare() {
        if (isShared_) LeaveTable();
    }
    void LeaveTable();

    bool isPieceCopy_ = false;
    bool isShared_ = false;
    int holds_ = 0;
    SpritePtr sprite_;
    ItemCategory category_ = ItemCategory::Front;
    int32_t sortingOrder_ = 0;
    std::shared_ptr<const Pictures> pictures_;
};

// A reference to a definition that also keeps a piece's copy alive: every placed piece and every
// recorded change holds its item this way, so a copy goes (at the end of the frame) when neither
// the board nor the undo history needs it any more. Shared definitions are only referenced.
class HeldItem {
public:
    HeldItem() = default;
    HeldItem(std::nullptr_t) {}
    HeldItem(ItemDefinition* item);
    HeldItem(const HeldItem& o) : HeldItem(o.get()) {}
    HeldItem(HeldItem&& o) noexcept : ref_(std::move(o.ref_)) {}
    HeldItem& operator=(HeldItem o) noexcept {
        std::swap(ref_, o.ref_);
        return *this;
    }
    ~HeldItem() { Release(); }

    // None once the definition was destroyed.
    ItemDefinition* get() const { return ref_.get(); }
    ItemDefinition* operator->() const { return ref_.operator->(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }

private:
    void Release();
    engine::Ref<ItemDefinition> ref_;
};

} // namespace mireholt
