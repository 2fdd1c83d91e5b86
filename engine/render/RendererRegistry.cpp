/*
 * Keeps the draw order up to date lazily: registering, removing and re-sorting a renderer only
 * note the change, and the next InDrawOrder call runs Settle to apply it. A renderer's slot_
 * indexes pending_ while its own pending_ flag is set and order_ otherwise, so it is found without
 * a search. Removed entries become nullptr instead of being erased, which keeps the other slots
 * right until Settle rewrites them.
 */
#include "engine/render/RendererRegistry.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"

namespace engine {

RendererRegistry& RendererRegistry::Get() {
    static RendererRegistry* r = new RendererRegistry();  // renderers may outlive static teardown
    return *r;
}

uint64_t RendererRegistry::KeyOf(const Renderer& r) {
    const uint64_t layer = static_cast<uint32_t>(SortingLayer::GetLayerValueFromID(r.sortingLayerID()));
    // Adding 32768 maps -32768..32767 to 0..65535, so an unsigned comparison keeps negative orders
    // first. Layer value 2 with order -5 gives 2 in the high half and 32763 in the low half.
    const uint64_t order = static_cast<uint32_t>(r.sortingOrder() + 32768);
    return layer << 32 | order;
}

namespace {
// A pending list grown by a big batch (a filled board) is given back once merged in.
constexpr size_t kPendingKept = 1024;
} // namespace

RendererRegistry::Key RendererRegistry::PlacedKey(const Renderer& r) { return {KeyOf(r), r.serial_}; }

uint64_t RendererRegistry::Register(Renderer* r) {
    r->serial_ = nextSerial_++;
    r->pending_ = true;
    r->slot_ = static_cast<int>(pending_.size());
    pending_.push_back({{KeyOf(*r), r->serial_}, r});
    ++live_;
    orderStale_ = true;
    return r->serial_;
}

void RendererRegistry::Unregister(Renderer* r) {
    // A slot of -1 marks a renderer already removed, so a second call cannot lower live_ twice.
    if (r->slot_ < 0) return;
    const size_t slot = static_cast<size_t>(r->slot_);
    if (r->pending_) {
        if (slot < pending_.size() && pending_[slot].renderer == r) pending_[slot].renderer = nullptr;
    } else {
        if (slot < order_.size() && order_[slot] == r) order_[slot] = nullptr;
        holes_ = true;
    }
    r->slot_ = -1;
    --live_;
    orderStale_ = true;
}

void RendererRegistry::OrderChanged(Renderer* r) {
    if (r->slot_ < 0) return;
    if (r->pending_) {
        pending_[static_cast<size_t>(r->slot_)].key.key = KeyOf(*r);
    } else {
        // The old place becomes a hole at once: the renderer's fields no longer match its
        // position, and a merge reads the keys of placed renderers from those fields.
        order_[static_cast<size_t>(r->slot_)] = nullptr;
        holes_ = true;
        r->pending_ = true;
        r->slot_ = static_cast<int>(pending_.size());
        pending_.push_back({{KeyOf(*r), r->serial_}, r});
    }
    orderStale_ = true;
}

void RendererRegistry::Settle() {
    // Renderers from this index on have moved and learn their new slots.
    size_t moved = order_.size();
    // Layer values may have moved under renderers that did not change, so placed ones are sorted
    // afresh and waiting ones get new keys. Gathering skips nullptr, which closes the holes as
    // well.
    if (layersVersion_ != SortingLayer::version()) {
        layersVersion_ = SortingLayer::version();
        std::vector<Entry> all;
        all.reserve(order_.size());
        for (size_t i = 0; i < order_.size(); ++i)
            if (order_[i]) all.push_back({PlacedKey(*order_[i]), order_[i]});
        std::sort(all.begin(), all.end());
        order_.resize(all.size());
        for (size_t i = 0; i < all.size(); ++i) order_[i] = all[i].renderer;
        for (Entry& e : pending_)
            if (e.renderer) e.key.key = KeyOf(*e.renderer);
        moved = 0;
        holes_ = false;
    }
    if (holes_) {
        size_t to = 0;
        for (size_t from = 0; from < order_.size(); ++from) {
            if (!order_[from]) {
                moved = std::min(moved, from);
                continue;
            }
            order_[to++] = order_[from];
        }
        order_.resize(to);
        holes_ = false;
    }
    std::erase_if(pending_, [](const Entry& e) { return e.renderer == nullptr; });
    if (!pending_.empty()) {
        std::sort(pending_.begin(), pending_.end());
        // Merged from the back, in place.
        size_t i = order_.size(), j = pending_.size(), k = i + j;
        order_.resize(k);
        Key last = i > 0 ? PlacedKey(*order_[i - 1]) : Key{};  // of order_[i - 1]
        // Filling from the end overwrites no pointer that is still to be read. With placed keys
        // 10, 20, 30 and 25 waiting, 30 moves to index 3 and 25 lands at index 2; the loop stops
        // with i at 2, so only slots 2 and 3 need rewriting.
        while (j > 0) {
            --k;
            if (i > 0 && pending_[j - 1].key < last) {
                order_[k] = order_[--i];
                if (i > 0) last = PlacedKey(*order_[i - 1]);
            } else {
                order_[k] = pending_[--j].renderer;
            }
        }
        moved = std::min(moved, i);
        pending_.clear();
        if (pending_.capacity() > kPendingKept) pending_ = std::vector<Entry>();
    }
    for (size_t i = moved; i < order_.size(); ++i) {
        order_[i]->slot_ = static_cast<int>(i);
        order_[i]->pending_ = false;
    }
    orderStale_ = false;
}

const std::vector<Renderer*>& RendererRegistry::InDrawOrder() {
    if (orderStale_ || layersVersion_ != SortingLayer::version()) Settle();
    return order_;
}

} // namespace engine
