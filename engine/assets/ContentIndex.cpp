/*
 * Writes the content index as JSON and reads it back with every value checked. FromJson works at
 * two levels: a wrong root, format or asset list ends the read with false, while a bad entry is
 * skipped with a line in problems and the rest still load. Each entry is filled in a local and
 * joins the list after its last check, so the list holds no half-read entries. ToJson and FromJson
 * must agree on field names and on which kinds carry which fields.
 */
#include "engine/assets/ContentIndex.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetKey.h"

namespace engine {
namespace {

bool IsFileChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// Reads an array of exactly count numbers. On false, out may already be partly written, so callers
// must not use it.
bool ReadFloats(const nlohmann::json& value, size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
        // A number such as 1e39 is valid JSON but too large for a float, and would arrive here as
        // infinity.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

} // namespace

bool ContentIndex::IsTypeName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

std::string_view ContentIndex::KindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Sprite: return "Sprite";
        case AssetKind::Texture2D: return "Texture2D";
        case AssetKind::TextAsset: return "TextAsset";
        case AssetKind::Material: return "Material";
        case AssetKind::Data: return "Data";
    }
    return "";
}

// Compares against KindName so that both directions share one spelling. A new kind has to be added
// to this list as well as to KindName, or its entries are refused as an unknown type. On false,
// kind is left untouched.
bool ContentIndex::KindFromName(std::string_view name, AssetKind& kind) {
    for (AssetKind k : {AssetKind::Sprite, AssetKind::Texture2D, AssetKind::TextAsset, AssetKind::Material, AssetKind::Data}) {
        if (KindName(k) == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

// Splits at '/' as AssetKey::IsValid does but allows a narrower character set: no blank, colon or
// backslash. "Sheets/Items.png" passes; "../Items.png" fails on its first segment, and
// "/Items.png" on the empty one before the slash.
bool ContentIndex::IsSafeFileName(std::string_view file) {
    if (file.empty()) return false;
    size_t start = 0;
    while (true) {
        size_t slash = file.find('/', start);
        std::string_view segment = file.substr(start, slash == std::string_view::npos ? file.size() - start : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment)
            if (!IsFileChar(c)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string ContentIndex::ToJson() const {
    // One asset a line, so that the file reads (and diffs) as a list.
    std::string out = "{\n \"format\": " + std::to_string(FormatVersion) + ",\n \"assets\": [";
    bool first = true;
    for (const ContentEntry& e : entries) {
        // The ordered variant keeps fields in the order they are assigned; plain nlohmann::json
        // would sort them by name.
        nlohmann::ordered_json a;
        a["key"] = e.key;
        a["type"] = KindName(e.kind);
        if (e.kind == AssetKind::Material)
            a["color"] = {e.color.r, e.color.g, e.color.b, e.color.a};
        else
            a["file"] = e.file;
        if (e.kind == AssetKind::Data) a["assetType"] = e.assetType;
        if (e.kind == AssetKind::Sprite) {
            a["rect"] = {e.rect.x, e.rect.y, e.rect.width, e.rect.height};
            a["pivot"] = {e.pivot.x, e.pivot.y};
            a["pixelsPerUnit"] = e.pixelsPerUnit;
            // A zero border is left out; the reader then keeps the default, so nothing is lost.
            if (!(e.border == Vector4())) a["border"] = {e.border.x, e.border.y, e.border.z, e.border.w};
        }
        // The separator goes before each entry, which leaves no trailing comma after the last one.
        out += (first ? "\n  " : ",\n  ") + a.dump();
        first = false;
    }
    return out + "\n ]\n}\n";
}

bool ContentIndex::FromJson(std::string_view json, ContentIndex& index, std::vector<std::string>& problems) {
    // Cleared before any check, so a failed read leaves an empty list and not the previous
    // entries.
    index.entries.clear();
    // The last argument turns parse exceptions off; malformed text gives a discarded value, tested
    // next.
    nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problems.push_back("the index is not a JSON object");
        return false;
    }
    auto format = root.find("format");
    // The integer test comes before get, which throws on a string and would quietly truncate 1.5
    // to 1.
    if (format == root.end() || !format->is_number_integer() || format->get<int>() != FormatVersion) {
        problems.push_back("the index is not of format " + std::to_string(FormatVersion));
        return false;
    }
    auto assets = root.find("assets");
    if (assets == root.end() || !assets->is_array()) {
        problems.push_back("the index has no list of assets");
        return false;
    }
    std::set<std::string> seen;
    size_t position = 0;
    for (const nlohmann::json& a : *assets) {
        // Counted before any check can skip the entry, so messages give the 1-based place in the
        // file, skipped entries included.
        ++position;
        const std::string where = "asset " + std::to_string(position);
        if (!a.is_object()) {
            problems.push_back(where + " is not an object");
            continue;
        }
        ContentEntry e;
        // Copies a string field into out; false, with out unchanged, when the field is missing or
        // not a string.
        auto text = [&](const char* name, std::string& out) {
            auto it = a.find(name);
            if (it == a.end() || !it->is_string()) return false;
            out = it->get<std::string>();
            return true;
        };
        std::string kindName, why;
        // When the field is missing or no string, IsValid isn't reached and why stays empty, so
        // the message carries no reason.
        if (!text("key", e.key) || !AssetKey::IsValid(e.key, &why)) {
            problems.push_back(where + ": bad key" + (why.empty() ? "" : " (" + why + ")"));
            continue;
        }
        if (!text("type", kindName) || !KindFromName(kindName, e.kind)) {
            problems.push_back(where + " '" + e.key + "': unknown type");
            continue;
        }
        if (e.kind == AssetKind::Material) {
            float c[4];
            // A missing field becomes a null value, which ReadFloats refuses as no array, so
            // absent and malformed colours take one path.
            if (!ReadFloats(a.value("color", nlohmann::json()), 4, c) ||
                !std::all_of(c, c + 4, [](float v) { return v >= 0.0f && v <= 1.0f; })) {
                problems.push_back(where + " '" + e.key + "': bad material colour");
                continue;
            }
            e.color = Color(c[0], c[1], c[2], c[3]);
        } else if (!text("file", e.file) || !IsSafeFileName(e.file)) {
            problems.push_back(where + " '" + e.key + "': bad file name");
            continue;
        }
        if (e.kind == AssetKind::Data && (!text("assetType", e.assetType) || !IsTypeName(e.assetType))) {
            problems.push_back(where + " '" + e.key + "': bad asset type");
            continue;
        }
        if (e.kind == AssetKind::Sprite) {
            // Zero stands for a missing or non-numeric pixelsPerUnit and fails the test for a
            // positive value below.
            float r[4], p[2], ppu = 0.0f;
            auto ppuIt = a.find("pixelsPerUnit");
            if (ppuIt != a.end() && ppuIt->is_number()) ppu = ppuIt->get<float>();
            if (!ReadFloats(a.value("rect", nlohmann::json()), 4, r) ||
                !ReadFloats(a.value("pivot", nlohmann::json()), 2, p) || !(ppu > 0.0f) || !std::isfinite(ppu) ||
                r[2] <= 0.0f || r[3] <= 0.0f) {
                problems.push_back(where + " '" + e.key + "': bad sprite rect, pivot or pixels per unit");
                continue;
            }
            e.rect = Rect(r[0], r[1], r[2], r[3]);
            e.pivot = Vector2(p[0], p[1]);
            e.pixelsPerUnit = ppu;
            float b[4];
            if (a.contains("border")) {
                // The order is left, bottom, right, top, so b[0] + b[2] is held against the width
                // and b[1] + b[3] against the height. In a rect 16 wide, left 8 and right 8 just
                // fit; 9 and 8 make 17 and are refused.
                if (!ReadFloats(a["border"], 4, b) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 ||
                    b[0] + b[2] > r[2] || b[1] + b[3] > r[3]) {
                    problems.push_back(where + " '" + e.key + "': bad sprite border");
                    continue;
                }
                e.border = Vector4(b[0], b[1], b[2], b[3]);
            }
        }
        // Done last, so an entry refused above doesn't claim its key and a later good entry with
        // the same key is still accepted. Of two good ones, the first wins.
        if (!seen.insert(AssetKey::Fold(e.key)).second) {
            problems.push_back(where + " '" + e.key + "': the key repeats an earlier one");
            continue;
        }
        index.entries.push_back(std::move(e));
    }
    // True even when entries were skipped; callers have to look at problems to learn of those.
    return true;
}

} // namespace engine
