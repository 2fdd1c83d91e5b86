#pragma once
#include <cstdint>
#include <cstddef>
#include <vector>

namespace engine {

class Renderer;

// Every live renderer, kept in draw order (sorting layer value, sorting order, creation order)
// so that cameras only filter it. New and re-sorted renderers wait in a short list that is sorted
// and merged in on the next read; the whole list is re-sorted only when the layers change.
// Main thread only; renderers register themselves.
class RendererRegistry {
public:
    static RendererRegistry& Get();

    // Returns the renderer's creation serial.
    uint64_t Register(Renderer* r);
    void Unregister(Renderer* r);
    // The renderer's sorting layer or order changed.
    void OrderChanged(Renderer* r);

    // Every registered renderer, in draw order. Valid until a renderer is created, destroyed or
    // changes its order.
    const std::vector<Renderer*>& InDrawOrder();
    size_t count() const { return live_; }

private:
    struct Key {
        uint64_t key;     // sorting layer value and sorting order, packed
        uint64_t serial;  // creation order
        bool operator<(const Key& o) const { return key != o.key ? key < o.key : serial < o.serial; }
    };
    struct Entry {
        Key key;
        Renderer* renderer;
        bool operator<(const Entry& o) const { return key < o.key; }
    };
    RendererRegistry() = default;
    static uint64_t KeyOf(const Renderer& r);
    // A placed renderer's, from its own fields: they change only after it leaves its place.
    static Key PlacedKey(const Renderer& r);
    void Settle();

    // The draw order, handed out as it is kept: every board piece has a renderer, so their keys
    // are read from them when merging instead of kept here too. nullptr renderers are holes left
    // by removals.
    std::vector<Renderer*> order_;
    std::vector<Entry> pending_;  // not yet merged in; nullptr for those removed meanwhile
    uint64_t nextSerial_ = 1;
    size_t live_ = 0;
    unsigned layersVersion_ = 0;
    bool holes_ = false;
    bool orderStale_ = true;
};

} // namespace engine
