#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

// The kinds of asset the content folder holds.
// Data is a typed asset: a JSON file read into an object of the named asset type.
enum class AssetKind { Sprite, Texture2D, TextAsset, Material, Data };

// One asset of the content folder: the key program code loads it by and the file that holds it.
struct ContentEntry {
    std::string key;
    AssetKind kind = AssetKind::TextAsset;
    // Relative to the content folder, '/'-separated; several sprites may share one sheet. Empty
    // for a material, which is all in the index.
    std::string file;
    // Sprites only: the rect in the sheet in texels from its bottom left, the pivot normalised
    // to the rect, and the texels that make one world unit.
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 32.0f;
    // Sprites only: the nine-slice border in texels (left, bottom, right, top); none by default.
    Vector4 border;
    // Materials only: the tint colour, each channel 0 to 1.
    Color color = Color::white();
    // Data only: the name of the asset type its file is read as ("ItemListAsset").
    std::string assetType = {};
};

// The list of every asset of the content folder, written by the content tool as one JSON file
// (FileName) and read by the resource store.
class ContentIndex {
public:
    static constexpr std::string_view FileName = "index.json";
    static constexpr int FormatVersion = 1;

    std::vector<ContentEntry> entries;

    std::string ToJson() const;
    // Reads the entries of json. An entry with a bad key, file name, kind or sprite values, or
    // whose key repeats an earlier one (ignoring ASCII case), is left out and adds a line to
    // problems. False (nothing read) when json is not an index of this format.
    static bool FromJson(std::string_view json, ContentIndex& index, std::vector<std::string>& problems);

    // A relative file name inside the content folder: '/'-separated segments of letters, digits,
    // '_', '-' and '.', none empty, "." or "..".
    static bool IsSafeFileName(std::string_view file);

    // A typed asset's type name: an ASCII letter, then letters and digits (at most 64).
    static bool IsTypeName(std::string_view name);

    static std::string_view KindName(AssetKind kind);
    static bool KindFromName(std::string_view name, AssetKind& kind);
};

} // namespace engine
