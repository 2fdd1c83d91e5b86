#include "engine/render/RendererRegistry.h"

#include <algorithm>
#include <iterator>

#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"

namespace engine {

RendererRegistry& RendererRegistry::Get() {
    static RendererRegistry* r = new RendererRegistry();  // renderers may outlive static teardown
    return *r;
}

uint64_t RendererRegistry::KeyOf(const Renderer& r) {
    const uint64_t layer = static_cast<uint32_t>(SortingLayer::GetLayerValueFromID(r.sortingLayerID()));
    const uint64_t order = static_cast<uint32_t>(r.sortingOrder() + 32768);
    return layer << 32 | order;
}

uint64_t RendererRegistry::Register(Renderer* r) {
    r->serial_ = nextSerial_++;
    r->pending_ = true;
    r->slot_ = static_cast<int>(pending_.size());
    pending_.push_back({KeyOf(*r), r->serial_, r});
    ++live_;
    orderStale_ = true;
    return r->serial_;
}

void RendererRegistry::Unregister(Renderer* r) {
    if (r->slot_ < 0) return;
    auto& list = r->pending_ ? pending_ : sorted_;
    if (static_cast<size_t>(r->slot_) < list.size() && list[static_cast<size_t>(r->slot_)].renderer == r)
        list[static_cast<size_t>(r->slot_)].renderer = nullptr;
    if (!r->pending_) holes_ = true;
    r->slot_ = -1;
    --live_;
    orderStale_ = true;
}

void RendererRegistry::OrderChanged(Renderer* r) {
    if (r->slot_ < 0) return;
    if (r->pending_) {
        pending_[static_cast<size_t>(r->slot_)].key = KeyOf(*r);
    } else {
        sorted_[static_cast<size_t>(r->slot_)].renderer = nullptr;
        holes_ = true;
        r->pending_ = true;
        r->slot_ = static_cast<int>(pending_.size());
        pending_.push_back({KeyOf(*r), r->serial_, r});
    }
    orderStale_ = true;
}

void RendererRegistry::Settle() {
    if (layersVersion_ != SortingLayer::version()) {
        layersVersion_ = SortingLayer::version();
        for (Entry& e : sorted_)
            if (e.renderer) e.key = KeyOf(*e.renderer);
        for (Entry& e : pending_)
            if (e.renderer) e.key = KeyOf(*e.renderer);
        std::sort(sorted_.begin(), sorted_.end());
        holes_ = true;  // slots moved
    }
    if (holes_) {
        std::erase_if(sorted_, [](const Entry& e) { return e.renderer == nullptr; });
    }
    std::erase_if(pending_, [](const Entry& e) { return e.renderer == nullptr; });
    if (!pending_.empty()) {
        std::sort(pending_.begin(), pending_.end());
        merged_.clear();
        merged_.reserve(sorted_.size() + pending_.size());
        std::merge(sorted_.begin(), sorted_.end(), pending_.begin(), pending_.end(), std::back_inserter(merged_));
        sorted_.swap(merged_);
        pending_.clear();
        holes_ = true;  // slots moved
    }
    if (holes_) {
        for (size_t i = 0; i < sorted_.size(); ++i) {
            sorted_[i].renderer->slot_ = static_cast<int>(i);
            sorted_[i].renderer->pending_ = false;
        }
        holes_ = false;
    }
    order_.resize(sorted_.size());
    for (size_t i = 0; i < sorted_.size(); ++i) order_[i] = sorted_[i].renderer;
    orderStale_ = false;
}

const std::vector<Renderer*>& RendererRegistry::InDrawOrder() {
    if (orderStale_ || layersVersion_ != SortingLayer::version()) Settle();
    return order_;
}

} // namespace engine
