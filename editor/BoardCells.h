#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "editor/BoardGeometry.h"
#include "engine/math/Vector2Int.h"

namespace mireholt {

// A short list kept inside its owner: up to N values need no allocation; more move to the heap.
// For plain values (pointers, ids) only.
template <class T, uint32_t N>
class InlineList {
    static_assert(std::is_trivially_copyable_v<T>, "InlineList holds plain values");

public:
    InlineList() = default;
    InlineList(const InlineList& o) { assign(o.data(), o.size_); }
    InlineList& operator=(const InlineList& o) {
        if (this != &o) assign(o.data(), o.size_);
        return *this;
    }
    ~InlineList() = default;

    uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return heap_ ? heap_.get() : inline_; }
    const T* data() const { return heap_ ? heap_.get() : inline_; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](uint32_t i) { return data()[i]; }
    const T& operator[](uint32_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    std::span<const T> view() const { return {data(), size_}; }

    void push_back(T v) {
        if (size_ == capacity()) Grow(capacity() * 2);
        data()[size_++] = v;
    }
    // Removes the first equal value, keeping the order of the rest; whether one was there.
    bool erase_first(T v) {
        T* d = data();
        T* at = std::find(d, d + size_, v);
        if (at == d + size_) return false;
        std::memmove(static_cast<void*>(at), at + 1, sizeof(T) * static_cast<size_t>(d + size_ - at - 1));
        --size_;
        return true;
    }
    bool contains(T v) const { return std::find(begin(), end(), v) != end(); }
    // Empties the list and gives back any heap storage.
    void clear() {
        size_ = 0;
        heap_.reset();
        heapCapacity_ = 0;
    }

private:
    uint32_t capacity() const { return heap_ ? heapCapacity_ : N; }
    void Grow(uint32_t capacity) {
        auto next = std::make_unique_for_overwrite<T[]>(capacity);
        std::memcpy(static_cast<void*>(next.get()), data(), sizeof(T) * size_);
        heap_ = std::move(next);
        heapCapacity_ = capacity;
    }
    void assign(const T* values, uint32_t count) {
        clear();
        if (count > N) Grow(count);
        std::memcpy(static_cast<void*>(data()), values, sizeof(T) * count);
        size_ = count;
    }

    T inline_[N]{};
    std::unique_ptr<T[]> heap_;
    uint32_t size_ = 0;
    uint32_t heapCapacity_ = 0;
};

// Values by board cell: a dense array over the board's cells, each a short inline list in the
// order values were added, and a side map for the rare cell off the board (a stored layout may
// place pieces there). Looking up a cell costs one index; walking visits board cells row by row
// from the bottom, then the cells off the board.
template <class T, uint32_t N = 4>
class BoardCells {
public:
    using List = InlineList<T, N>;

    BoardCells() : cells_(BoardGeometry::CellCount) {}

    // The cell's values, in the order they were added; empty when it has none.
    std::span<const T> At(engine::Vector2Int cell) const {
        const List* list = Find(cell);
        return list ? list->view() : std::span<const T>();
    }
    // Appends the value to the cell unless the cell holds it already; whether it was added.
    bool Add(engine::Vector2Int cell, T value) {
        List& list = Slot(cell);
        if (list.contains(value)) return false;
        list.push_back(value);
        if (list.size() == 1) ++occupied_;
        ++count_;
        return true;
    }
    // Takes the value out of the cell; whether it was there.
    bool Remove(engine::Vector2Int cell, T value) {
        if (BoardGeometry::Contains(cell)) {
            List& list = cells_[BoardGeometry::IndexOf(cell)];
            if (!list.erase_first(value)) return false;
            if (list.empty()) {
                list.clear();
                --occupied_;
            }
        } else {
            auto it = offBoard_.find(cell);
            if (it == offBoard_.end() || !it->second.erase_first(value)) return false;
            if (it->second.empty()) {
                offBoard_.erase(it);
                --occupied_;
            }
        }
        --count_;
        return true;
    }
    // Calls f(cell, values) for every cell holding any.
    template <class F>
    void ForEachCell(F&& f) const {
        if (occupied_ == 0) return;
        for (size_t i = 0; i < cells_.size(); ++i)
            if (!cells_[i].empty()) f(BoardGeometry::CellAtIndex(i), cells_[i].view());
        for (const auto& [cell, list] : offBoard_) f(cell, list.view());
    }
    // Cells holding at least one value, and values over all cells.
    size_t OccupiedCells() const { return occupied_; }
    size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    void Clear() {
        if (occupied_ != offBoard_.size())
            for (List& list : cells_) list.clear();
        offBoard_.clear();
        occupied_ = count_ = 0;
    }

private:
    const List* Find(engine::Vector2Int cell) const {
        if (BoardGeometry::Contains(cell)) return &cells_[BoardGeometry::IndexOf(cell)];
        if (offBoard_.empty()) return nullptr;
        auto it = offBoard_.find(cell);
        return it == offBoard_.end() ? nullptr : &it->second;
    }
    List& Slot(engine::Vector2Int cell) {
        if (BoardGeometry::Contains(cell)) return cells_[BoardGeometry::IndexOf(cell)];
        return offBoard_[cell];
    }

    std::vector<List> cells_;
    std::unordered_map<engine::Vector2Int, List> offBoard_;
    size_t occupied_ = 0;
    size_t count_ = 0;
};

} // namespace mireholt
