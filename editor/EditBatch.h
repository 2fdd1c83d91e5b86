#pragma once

namespace mireholt {

// The depth of nested bulk edits and whether anything changed inside them. While a batch is open,
// neighbour refreshes and dirty marks wait; the outermost end releases them once.
class EditBatch {
public:
    void Begin() { ++depth_; }
    // Closes one level; true when that was the outermost one. Ignored (false) with none open.
    bool End() {
        if (depth_ <= 0) return false;
        return --depth_ == 0;
    }
    bool IsOpen() const { return depth_ > 0; }
    int depth() const { return depth_; }

    // Notes a change to be marked dirty at the outermost end.
    void NoteChange() { pendingDirty_ = true; }
    bool pendingDirty() const { return pendingDirty_; }
    // Whether a change was noted, forgetting it.
    bool TakePendingDirty() {
        const bool was = pendingDirty_;
        pendingDirty_ = false;
        return was;
    }

    void Reset() {
        depth_ = 0;
        pendingDirty_ = false;
    }

private:
    int depth_ = 0;
    bool pendingDirty_ = false;
};

} // namespace mireholt
