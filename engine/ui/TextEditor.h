#pragma once
#include <string>

namespace engine {

// A text with a selection that can go to and come from the system clipboard.
class TextEditor {
public:
    std::string text;
    // Byte offsets into `text`: where the selection starts and where the cursor is.
    size_t selectIndex = 0;
    size_t cursorIndex = 0;

    void SelectAll() {
        selectIndex = 0;
        cursorIndex = text.size();
    }
    bool hasSelection() const { return selectIndex != cursorIndex; }
    std::string SelectedText() const;
    // Puts the selection on the clipboard; nothing without one.
    void Copy() const;
    // Replaces the selection (or inserts at the cursor) with the clipboard's text.
    bool Paste();
};

} // namespace engine
