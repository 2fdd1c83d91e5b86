/*
 * Loads assets by key and caches them in one process-wide store. The first lookup with a valid key
 * reads the content index unless LoadIndex was called before; the index then says which kind a key
 * has and which file holds it. Sprites go through the texture cache, so those cut from one sheet
 * share a texture. Prefabs aren't in the index: they are registered in code and built on first
 * load. File-backed assets that fail are remembered, so a broken one warns once and then gives
 * null until the next LoadIndex or Reset.
 */
#include "engine/assets/Resources.h"
#include "engine/core/StaticReset.h"

#include <exception>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/assets/AssetKey.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/ImageConversion.h"

namespace engine {
namespace {

// Upper limit for one file read, the index included: 64 MiB, or 67,108,864 bytes.
constexpr size_t kMaxAssetBytes = 64 * 1024 * 1024;

// The key keeps the spelling it was registered with, for messages and for loading, while the map
// holds the folded form. The instance stays null until the first load runs the builder.
struct Prefab {
    std::string key;
    Resources::PrefabBuilder builder;
    Ref<GameObject> instance;
};

// Everything keyed by folded key, so that std::map order is the case-blind key order.
struct Store {
    bool loaded = false;
    std::string folder;
    std::map<std::string, ContentEntry> entries;
    std::map<std::string, std::shared_ptr<Texture2D>> textures;  // by file; null once it failed
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::map<std::string, std::shared_ptr<TextAsset>> texts;
    std::map<std::string, std::shared_ptr<Material>> materials;
    std::map<std::string, Prefab> prefabs;
    std::map<std::string, Ref<Object>> data;  // by folded key
    std::set<std::string> brokenData;

    // Forgets what was loaded but keeps index entries and prefab builders, so the next load makes
    // each asset anew. Shared assets still held by callers live on, and those callers keep the old
    // object.
    void DropLoaded() {
        data.clear();
        brokenData.clear();
        textures.clear();
        sprites.clear();
        texts.clear();
        materials.clear();
        for (auto& [key, prefab] : prefabs) prefab.instance = nullptr;
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

// Gives the store with its index read. LoadIndex sets the loaded flag even when it fails, so a
// missing index is tried once and not again on each lookup.
Store& Loaded() {
    Store& s = TheStore();
    if (!s.loaded) Resources::LoadIndex(Application::dataPath());
    return s;
}

std::string LastSegment(std::string_view key) {
    size_t slash = key.rfind('/');
    return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

void Warn(std::string_view key, const std::string& why) {
    Debug::LogWarning("Resources: '" + std::string(key) + "' cannot be loaded: " + why);
}

// The index entry of a key of the given kind; nullptr for a key that is no valid key at all.
const ContentEntry* Lookup(std::string_view key, AssetKind kind) {
    // Tested before Loaded, so a malformed key doesn't cause the index to be read.
    if (!AssetKey::IsValid(key)) return nullptr;
    Store& s = Loaded();
    auto it = s.entries.find(AssetKey::Fold(key));
    return it != s.entries.end() && it->second.kind == kind ? &it->second : nullptr;
}

// Loads a picture once per file. The name is applied only on the first load: a sheet reached first
// through a sprite keeps the name that sprite load gave it, even if a Texture2D key names the same
// file later. The entry must come from the current index, since its file is resolved against the
// store's folder.
std::shared_ptr<Texture2D> TextureOfFile(const ContentEntry& entry, const std::string& name) {
    Store& s = TheStore();
    auto cached = s.textures.find(entry.file);
    if (cached != s.textures.end()) return cached->second;
    std::shared_ptr<Texture2D> texture;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!AtomicFile::ReadAll(s.folder + "/" + entry.file, bytes, kMaxAssetBytes, &error)) {
        Warn(entry.key, "its file " + entry.file + " cannot be read (" + error + ")");
    } else {
        auto t = Texture2D::Create(1, 1);
        if (!ImageConversion::LoadImage(*t, bytes, ImageLimits{}, error)) {
            Warn(entry.key, "its file " + entry.file + " is no picture (" + error + ")");
        } else {
            // Pixel art: sampled texel by texel, never smeared across cell borders.
            t->SetFilterMode(FilterMode::Point);
            t->SetWrapMode(TextureWrapMode::Clamp);
            t->SetName(name);
            texture = std::move(t);
        }
    }
    // Stored even when null; the cache test above then returns the failure without reading the
    // file or warning again.
    s.textures[entry.file] = texture;
    return texture;
}

// The keys of `folderKey`'s folder as a folded prefix; false for a folder key that is no key.
bool FolderPrefix(std::string_view folderKey, std::string& prefix) {
    while (!folderKey.empty() && folderKey.back() == '/') folderKey.remove_suffix(1);
    // An empty prefix matches every key, so "" and "/" both mean the whole content folder.
    if (folderKey.empty()) {
        prefix.clear();
        return true;
    }
    if (!AssetKey::IsValid(folderKey)) return false;
    // The added slash keeps the match to whole segments: "Sprites/Items" becomes "sprites/items/",
    // which matches "sprites/items/stone" but not "sprites/itemsold/stone".
    prefix = AssetKey::Fold(folderKey) + "/";
    return true;
}

// Loads every asset of one kind below a folder, subfolders included, in folded key order. Assets
// that fail to load are left out, so the result can be shorter than the list of keys.
template <class T, class LoadOne>
std::vector<AssetHandle<T>> LoadAllOfKind(std::string_view folderKey, AssetKind kind, LoadOne loadOne) {
    std::vector<AssetHandle<T>> out;
    std::string prefix;
    if (!FolderPrefix(folderKey, prefix)) return out;
    std::vector<std::string> keys;
    for (const auto& [folded, entry] : Loaded().entries)
        if (entry.kind == kind && folded.starts_with(prefix)) keys.push_back(entry.key);
    for (const std::string& key : keys)
        if (AssetHandle<T> asset = loadOne(key)) out.push_back(std::move(asset));
    return out;
}

} // namespace

// Replaces the index and drops every cached asset, but keeps registered prefabs. On false no
// entries remain, because the old ones are cleared before the new file is read. Entry pointers
// handed out by Find are invalid after this call.
bool Resources::LoadIndex(const std::string& contentFolder) {
    Store& s = TheStore();
    s.loaded = true;
    s.folder = contentFolder;
    s.entries.clear();
    s.DropLoaded();
    const std::string path = contentFolder + "/" + std::string(ContentIndex::FileName);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!AtomicFile::ReadAll(path, bytes, kMaxAssetBytes, &error)) {
        Debug::LogWarning("Resources: there is no content index at " + path + " (" + error + "); no assets load");
        return false;
    }
    ContentIndex index;
    std::vector<std::string> problems;
    bool ok = ContentIndex::FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                     index, problems);
    if (!problems.empty()) {
        std::string joined;
        for (const std::string& p : problems) joined += (joined.empty() ? "" : "; ") + p;
        Debug::LogWarning("Resources: the content index at " + path + " has problems: " + joined);
    }
    if (!ok) return false;
    for (ContentEntry& e : index.entries) {
        // Folded into its own string first, because the entry, key included, is moved into the map
        // below. FromJson has already refused repeated keys, so emplace finds no key taken.
        std::string folded = AssetKey::Fold(e.key);
        if (s.prefabs.count(folded)) Debug::LogError("Resources: the content key '" + e.key + "' hides a prefab");
        s.entries.emplace(std::move(folded), std::move(e));
    }
    return true;
}

// Goes further than LoadIndex: registered prefabs go too, and with the loaded flag down the next
// lookup reads the index from Application::dataPath, even if another folder was in use before.
void Resources::Reset() {
    Store& s = TheStore();
    s.loaded = false;
    s.folder.clear();
    s.entries.clear();
    s.DropLoaded();
    s.prefabs.clear();
}

// Doesn't trigger loading; the folder is empty until an index load has been attempted.
const std::string& Resources::contentFolder() { return TheStore().folder; }

// Finds an entry of any kind, where Lookup insists on one. The pointer leads into the store's map
// and holds until the next LoadIndex or Reset.
const ContentEntry* Resources::Find(std::string_view key) {
    if (!AssetKey::IsValid(key)) return nullptr;
    Store& s = Loaded();
    auto it = s.entries.find(AssetKey::Fold(key));
    return it == s.entries.end() ? nullptr : &it->second;
}

// Matches on folded keys but returns them as spelled in the index, in folded order and with all
// kinds mixed.
std::vector<std::string> Resources::Keys(std::string_view folderKey) {
    std::vector<std::string> out;
    std::string prefix;
    if (!FolderPrefix(folderKey, prefix)) return out;
    for (const auto& [folded, entry] : Loaded().entries)
        if (folded.starts_with(prefix)) out.push_back(entry.key);
    return out;
}

// Only entries of the texture kind count: a sprite's key gives null here, although its file is a
// picture too.
template <>
std::shared_ptr<Texture2D> Resources::Load<Texture2D>(std::string_view key) {
    const ContentEntry* entry = Lookup(key, AssetKind::Texture2D);
    return entry ? TextureOfFile(*entry, LastSegment(entry->key)) : nullptr;
}

// Cuts the sprite from its sheet, loading the sheet if no earlier asset did. The index reader
// can't check the rect against the picture, so that happens here, once the texture's size is
// known.
template <>
std::shared_ptr<Sprite> Resources::Load<Sprite>(std::string_view key) {
    const ContentEntry* entry = Lookup(key, AssetKind::Sprite);
    if (!entry) return nullptr;
    Store& s = TheStore();
    std::string folded = AssetKey::Fold(entry->key);
    auto cached = s.sprites.find(folded);
    if (cached != s.sprites.end()) return cached->second;
    std::shared_ptr<Sprite> sprite;
    std::string sheetName = LastSegment(entry->file);
    // "Items.png" names the texture "Items". Without a dot rfind gives npos, and substr keeps the
    // whole name.
    if (auto texture = TextureOfFile(*entry, sheetName.substr(0, sheetName.rfind('.')))) {
        const Rect& r = entry->rect;
        // Touching the edge is allowed: in a sheet 64 wide, x 48 with width 16 ends at 64 and
        // fits, while x 49 ends at 65 and is refused.
        if (r.x < 0 || r.y < 0 || r.x + r.width > static_cast<float>(texture->width()) ||
            r.y + r.height > static_cast<float>(texture->height())) {
            Warn(entry->key, "its rect lies outside " + entry->file);
        } else {
            sprite = Sprite::Create(texture, r, entry->pivot, entry->pixelsPerUnit, entry->border);
            if (sprite) sprite->SetName(LastSegment(entry->key));
        }
    }
    // A null sprite is cached as well, so a bad rect is reported once.
    s.sprites[folded] = sprite;
    return sprite;
}

// Keeps the file's raw bytes under the key's last segment as name. A failed read is cached as
// null, like a failed sprite.
template <>
std::shared_ptr<TextAsset> Resources::Load<TextAsset>(std::string_view key) {
    const ContentEntry* entry = Lookup(key, AssetKind::TextAsset);
    if (!entry) return nullptr;
    Store& s = TheStore();
    std::string folded = AssetKey::Fold(entry->key);
    auto cached = s.texts.find(folded);
    if (cached != s.texts.end()) return cached->second;
    std::shared_ptr<TextAsset> text;
    std::vector<uint8_t> bytes;
    std::string error;
    if (AtomicFile::ReadAll(s.folder + "/" + entry->file, bytes, kMaxAssetBytes, &error))
        text = std::make_shared<TextAsset>(LastSegment(entry->key), std::move(bytes));
    else
        Warn(entry->key, "its file " + entry->file + " cannot be read (" + error + ")");
    s.texts[folded] = text;
    return text;
}

// Needs no file, as the colour is in the index. Callers of one key share one material, so a change
// made through one of them shows for all.
template <>
std::shared_ptr<Material> Resources::Load<Material>(std::string_view key) {
    const ContentEntry* entry = Lookup(key, AssetKind::Material);
    if (!entry) return nullptr;
    std::shared_ptr<Material>& cached = TheStore().materials[AssetKey::Fold(entry->key)];
    if (!cached) {
        cached = Material::Create(LastSegment(entry->key));
        cached->SetColor(entry->color);
    }
    return cached;
}

// Reads a typed asset through the caller's reader. An unknown key, a different asset type or an
// empty reader gives null without a warning; an unreadable file or a failing reader warns once and
// puts the key among the broken ones.
Object* Resources::LoadData(std::string_view key, std::string_view assetType, DataReader reader) {
    const ContentEntry* entry = Lookup(key, AssetKind::Data);
    if (!entry || entry->assetType != assetType || !reader) return nullptr;
    Store& s = TheStore();
    const std::string folded = AssetKey::Fold(entry->key);
    if (s.brokenData.count(folded)) return nullptr;
    // Inserts an empty slot if there is none. The reference stays good while the reader loads
    // other data, since std::map doesn't move its elements on insertion.
    Ref<Object>& cached = s.data[folded];
    // The slot is a weak handle, so it tests false once its object is gone, and the file is then
    // read again.
    if (cached) return cached.get();
    std::vector<uint8_t> bytes;
    std::string error;
    if (!AtomicFile::ReadAll(s.folder + "/" + entry->file, bytes, kMaxAssetBytes, &error)) {
        Warn(entry->key, "its file " + entry->file + " cannot be read (" + error + ")");
        s.brokenData.insert(folded);
        return nullptr;
    }
    try {
        Object* made = reader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // Thrown so that a reader that returns null takes the same path as one that throws.
        if (!made) throw std::runtime_error("the reader made nothing");
        made->SetName(LastSegment(entry->key));
        cached = made;
        return made;
    } catch (const std::exception& e) {
        Warn(entry->key, "its file " + entry->file + " does not read as " + std::string(assetType) + " (" + e.what() + ")");
        s.brokenData.insert(folded);
        return nullptr;
    }
}

// Returns the shared template, not a copy. It is built on first load, and again if the earlier one
// has been destroyed. A builder that returns null isn't remembered as broken, so the next load
// calls it again.
template <>
Ref<GameObject> Resources::Load<GameObject>(std::string_view key) {
    if (!AssetKey::IsValid(key)) return nullptr;
    Store& s = Loaded();
    auto it = s.prefabs.find(AssetKey::Fold(key));
    if (it == s.prefabs.end()) return nullptr;
    Prefab& prefab = it->second;
    if (!prefab.instance && prefab.builder) {
        GameObject* made = prefab.builder();
        if (made && !made->isTemplate())
            Debug::LogWarning("Resources: the prefab '" + prefab.key +
                              "' was built in a scene; it goes with that scene. Build it with GameObject::NewTemplate");
        prefab.instance = made;
    }
    return prefab.instance;
}

// Stores the builder without running it. Registering a key again replaces the builder and forgets
// the built instance, so the next load uses the new one.
bool Resources::RegisterPrefab(std::string_view key, PrefabBuilder builder) {
    std::string why;
    if (!AssetKey::IsValid(key, &why)) {
        Debug::LogError("Resources: a prefab cannot be registered under '" + std::string(key) + "': " + why);
        return false;
    }
    // The index has to be read before the clash test below, or a key taken by content would go
    // unnoticed.
    Store& s = Loaded();
    std::string folded = AssetKey::Fold(key);
    if (s.entries.count(folded)) {
        Debug::LogError("Resources: the prefab key '" + std::string(key) + "' is taken by the content index");
        return false;
    }
    s.prefabs[folded] = Prefab{std::string(key), std::move(builder), nullptr};
    return true;
}

// Captures a weak handle and so doesn't keep the template alive; once it is destroyed, loading the
// key gives none.
bool Resources::RegisterPrefab(std::string_view key, GameObject* templateObject) {
    Ref<GameObject> kept(templateObject);
    return RegisterPrefab(key, [kept] { return kept.get(); });
}

template <>
std::vector<std::shared_ptr<Sprite>> Resources::LoadAll<Sprite>(std::string_view folderKey) {
    return LoadAllOfKind<Sprite>(folderKey, AssetKind::Sprite, [](const std::string& k) { return Load<Sprite>(k); });
}

template <>
std::vector<std::shared_ptr<Texture2D>> Resources::LoadAll<Texture2D>(std::string_view folderKey) {
    return LoadAllOfKind<Texture2D>(folderKey, AssetKind::Texture2D,
                                    [](const std::string& k) { return Load<Texture2D>(k); });
}

template <>
std::vector<std::shared_ptr<TextAsset>> Resources::LoadAll<TextAsset>(std::string_view folderKey) {
    return LoadAllOfKind<TextAsset>(folderKey, AssetKind::TextAsset,
                                    [](const std::string& k) { return Load<TextAsset>(k); });
}

template <>
std::vector<std::shared_ptr<Material>> Resources::LoadAll<Material>(std::string_view folderKey) {
    return LoadAllOfKind<Material>(folderKey, AssetKind::Material, [](const std::string& k) { return Load<Material>(k); });
}

// Walks the registered prefabs, not the index, so LoadAllOfKind doesn't fit. Keys are collected
// before the first load because loading runs builders, and a builder may register further prefabs
// in the map being walked.
template <>
std::vector<Ref<GameObject>> Resources::LoadAll<GameObject>(std::string_view folderKey) {
    std::vector<Ref<GameObject>> out;
    std::string prefix;
    if (!FolderPrefix(folderKey, prefix)) return out;
    std::vector<std::string> keys;
    for (const auto& [folded, prefab] : Loaded().prefabs)
        if (folded.starts_with(prefix)) keys.push_back(prefab.key);
    for (const std::string& key : keys)
        if (Ref<GameObject> go = Load<GameObject>(key)) out.push_back(std::move(go));
    return out;
}

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&engine::Resources::Reset);
