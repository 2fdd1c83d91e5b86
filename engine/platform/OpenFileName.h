#pragma once
#include <cstdint>
#include <string>

namespace engine {

// The record handed to the open and save dialogs, field for field as the Windows common dialogs
// take it. Texts are UTF-8; a text is read up to its first NUL. `lpstrFilter` holds pairs of a
// description and a pattern list ("Pictures\0*.png;*.jpg\0"), each part ended by a NUL.
// `lpstrFile` carries the initial file in (up to its first NUL, at most `nMaxFile` characters)
// and the chosen path out. Pointer fields that take no part here are plain numbers.
struct OpenFileName {
    static constexpr uint32_t kNativeSize = 152;

    static constexpr uint32_t OFN_OVERWRITEPROMPT = 0x2;
    static constexpr uint32_t OFN_NOCHANGEDIR = 0x8;
    static constexpr uint32_t OFN_PATHMUSTEXIST = 0x800;
    static constexpr uint32_t OFN_FILEMUSTEXIST = 0x1000;
    static constexpr uint32_t OFN_EXPLORER = 0x80000;
    static constexpr uint32_t kOpenFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    static constexpr uint32_t kSaveFlags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT;

    uint32_t lStructSize = kNativeSize;
    uintptr_t hwndOwner = 0;
    uintptr_t hInstance = 0;
    std::string lpstrFilter;
    std::string lpstrCustomFilter;
    uint32_t nMaxCustFilter = 0;
    // 0 or 1: the first filter pair applies; n: the n-th.
    uint32_t nFilterIndex = 0;
    std::string lpstrFile;
    uint32_t nMaxFile = 0;
    // Not written here; kept for the record's shape.
    std::string lpstrFileTitle;
    uint32_t nMaxFileTitle = 0;
    std::string lpstrInitialDir;
    std::string lpstrTitle;
    uint32_t Flags = 0;
    uint16_t nFileOffset = 0;
    uint16_t nFileExtension = 0;
    // Without a leading dot; added to a saved name that has no extension.
    std::string lpstrDefExt;
    intptr_t lCustData = 0;
    uintptr_t lpfnHook = 0;
    uintptr_t lpTemplateName = 0;
    uintptr_t pvReserved = 0;
    uint32_t dwReserved = 0;
    uint32_t FlagsEx = 0;
};

} // namespace engine
