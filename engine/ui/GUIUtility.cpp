/*
 * Reads prefer SDL's clipboard and otherwise return a process-wide string that every write also
 * fills.
 */
#include "engine/ui/GUIUtility.h"

#include <SDL.h>

namespace engine {
namespace {
std::string& Fallback() {
    static std::string text;
    return text;
}
bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
} // namespace

std::string GUIUtility::systemCopyBuffer() {
    if (SystemClipboard() && SDL_HasClipboardText()) {
        char* t = SDL_GetClipboardText();
        if (t) {
            // SDL returns an allocated buffer, so the text is copied before SDL_free releases it.
            std::string s(t);
            SDL_free(t);
            return s;
        }
    }
    return Fallback();
}

void GUIUtility::SetSystemCopyBuffer(const std::string& text) {
    Fallback() = text;
    if (SystemClipboard()) SDL_SetClipboardText(text.c_str());
}

} // namespace engine
