/*
 * Keeps one definition for each distinct look of the placed pieces. SharedCopy searches a table of
 * live copies by everything they hold and makes and lists a new one on a miss. HeldItem counts the
 * holders; when the last one lets go, a piece copy leaves the table and is destroyed. The table
 * hashes a copy from its current fields, so a setter must take it out before changing any of them.
 */
#include "editor/ItemDefinition.h"

#include <functional>
#include <unordered_set>

namespace mireholt {

// The live shared piece copies, found by everything a copy holds. Pointers stand for sprites and
// pictures: a copy keeps both alive, so no other one can take the address while it is listed.
struct SharedCopies {
    // The name is only a view into the caller's string or a copy's name, so a key serves for one
    // lookup and is not stored.
    struct Key {
        std::string_view name;
        const engine::Sprite* sprite;
        ItemCategory category;
        int32_t sortingOrder;
        const std::vector<uint8_t>* mainPng;
        const std::vector<uint8_t>* variantPng;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const ItemDefinition* d) {
        return {d->name(), d->sprite_.get(), d->category_, d->sortingOrder_, d->mainPng().get(), d->variantPng().get()};
    }
    struct Hash {
        using is_transparent = void;
        size_t operator()(const Key& k) const {
            size_t h = std::hash<std::string_view>{}(k.name);
            auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
            mix(std::hash<const void*>{}(k.sprite));
            // Category fills the upper 32 bits and sorting order the lower. The cast to uint32_t
            // keeps a negative order from spreading into the category: Back with order -1 gives
            // 0x1FFFFFFFF.
            mix(static_cast<size_t>(static_cast<uint32_t>(k.category)) << 32 | static_cast<uint32_t>(k.sortingOrder));
            mix(std::hash<const void*>{}(k.mainPng));
            mix(std::hash<const void*>{}(k.variantPng));
            return h;
        }
        size_t operator()(const ItemDefinition* d) const { return (*this)(KeyOf(d)); }
    };
    // Listed copies compare by address, while a key compares by content, so a lookup needs no
    // temporary definition.
    struct Equal {
        using is_transparent = void;
        bool operator()(const ItemDefinition* a, const ItemDefinition* b) const { return a == b; }
        bool operator()(const Key& k, const ItemDefinition* d) const { return k == KeyOf(d); }
        bool operator()(const ItemDefinition* d, const Key& k) const { return k == KeyOf(d); }
    };
    using Table = std::unordered_set<ItemDefinition*, Hash, Equal>;

    // Never destroyed: copies may still go while the program's statics are torn down.
    static Table& Get() {
        static Table* table = new Table();
        return *table;
    }

    template <class Fill>
    static ItemDefinition* Find(const Key& key, Fill&& fill) {
        Table& table = Get();
        if (auto it = table.find(key); it != table.end()) {
            // One destroyed from outside goes at the end of the frame: later pieces get another.
            if (!engine::Object::IsDestroyPending(*it)) return *it;
            (*it)->LeaveTable();
        }
        auto* copy = engine::ScriptableObject::CreateInstance<ItemDefinition>();
        copy->MarkPieceCopy();
        copy->NamedObject::SetName(std::string(key.name));
        // Filling comes before the flag and the insert: the setters then find an unshared copy,
        // and the table hashes its final values.
        fill(*copy);
        copy->isShared_ = true;
        table.insert(copy);
        return copy;
    }
};

// The table holds plain pointers, so a copy destroyed by any route must drop its entry here.
ItemDefinition::~ItemDefinition() { Unshare(); }

ItemDefinition::SpritePtr ItemDefinition::liveSprite() const { return IsLive(sprite_) ? sprite_ : nullptr; }

const ItemDefinition::Picture& ItemDefinition::NoPicture() {
    static const Picture none;
    return none;
}

void ItemDefinition::SetMainPng(Picture png) {
    // Compares the pointer, not the bytes: setting the same picture keeps the copy shared, and
    // setting none on an item without pictures allocates no pair.
    if (png == mainPng()) return;
    Unshare();
    pictures_ = std::make_shared<const Pictures>(Pictures{std::move(png), variantPng()});
}

void ItemDefinition::SetVariantPng(Picture png) {
    if (png == variantPng()) return;
    Unshare();
    pictures_ = std::make_shared<const Pictures>(Pictures{mainPng(), std::move(png)});
}

void ItemDefinition::LeaveTable() {
    // Finds the entry through the hash of the present fields, so it has to run before a setter
    // assigns.
    SharedCopies::Get().erase(this);
    isShared_ = false;
}

// A new copy starts with no holds; it is the release of a HeldItem that later destroys it.
ItemDefinition* ItemDefinition::SharedCopy(std::string_view name, const SpritePtr& sprite, ItemCategory category,
                                           int32_t sortingOrder, const Picture& mainPng, const Picture& variantPng) {
    return SharedCopies::Find({name, sprite.get(), category, sortingOrder, mainPng.get(), variantPng.get()},
                              [&](ItemDefinition& copy) {
                                  copy.sprite_ = sprite;
                                  copy.category_ = category;
                                  copy.sortingOrder_ = sortingOrder;
                                  copy.SetMainPng(mainPng);
                                  copy.SetVariantPng(variantPng);
                              });
}

ItemDefinition* ItemDefinition::SharedWith(std::string_view name, const SpritePtr& sprite) const {
    return SharedCopy(name, sprite, category_, sortingOrder_, mainPng(), variantPng());
}

size_t ItemDefinition::SharedCopyCount() { return SharedCopies::Get().size(); }

HeldItem::HeldItem(ItemDefinition* item) : ref_(item) {
    if (item) ++item->holds_;
}

void HeldItem::Release() {
    // Reads as none when the definition was already destroyed, and then no count is touched.
    ItemDefinition* item = ref_.get();
    ref_ = nullptr;
    if (!item) return;
    if (--item->holds_ == 0 && item->isPieceCopy_) {
        // Gone for later pieces now, though destroyed only at the end of the frame.
        item->Unshare();
        engine::Object::Destroy(item);
    }
}

} // namespace mireholt
