/*
 * Moves selected text to and from the system clipboard; both directions order and clamp the two
 * offsets first, so a backward selection, or offsets past the end of a shortened text, still give
 * a valid range.
 */
#include "engine/ui/TextEditor.h"

#include <algorithm>

#include "engine/ui/GUIUtility.h"

namespace engine {

std::string TextEditor::SelectedText() const {
    size_t a = std::min({selectIndex, cursorIndex, text.size()});
    size_t b = std::min(std::max(selectIndex, cursorIndex), text.size());
    return text.substr(a, b - a);
}

void TextEditor::Copy() const {
    if (!hasSelection()) return;
    GUIUtility::SetSystemCopyBuffer(SelectedText());
}

bool TextEditor::Paste() {
    std::string clip = GUIUtility::systemCopyBuffer();
    if (clip.empty()) return false;
    size_t a = std::min({selectIndex, cursorIndex, text.size()});
    size_t b = std::min(std::max(selectIndex, cursorIndex), text.size());
    text.replace(a, b - a, clip);
    // Both offsets land just after the inserted bytes, which leaves no selection.
    selectIndex = cursorIndex = a + clip.size();
    return true;
}

} // namespace engine
