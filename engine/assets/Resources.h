#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/ContentIndex.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The built-in resources: the assets of the content index, by key, and the prefabs that code
// registers. Keys are matched ignoring ASCII case and only ever looked up in the index, never
// turned into paths: "..", absolute paths, backslashes and NUL find nothing. The index is read
// on first use from Application::dataPath() (the content folder beside the program, or
// MIREHOLT_CONTENT_DIR). Loaded assets stay loaded for the run; a missing or broken file costs
// one warning and reads as none from then on. Main thread only.
class Resources {
public:
    // Makes a prefab's template: an object made with GameObject::NewTemplate, in no scene.
    using PrefabBuilder = std::function<GameObject*()>;

    // T is Sprite, Texture2D, TextAsset, Material or GameObject (a prefab). None for a key that is
    // not there or holds another kind of asset. A material is shared by every load of its key.
    template <class T>
    static AssetHandle<T> Load(std::string_view key);
    // A typed asset: the object that a data entry's file reads into. T names its type in
    // T::AssetTypeName and reads a file with `static T* T::ReadAsset(std::string_view text)`,
    // which makes the object with ScriptableObject::CreateInstance and throws on bad data. None for
    // a key that is not there or holds another kind or type, and for a file that cannot be read or
    // read as T (one warning, then none for the run). Every load shares one object until it is
    // destroyed; the next load then reads the file again.
    template <class T>
    static T* LoadAsset(std::string_view key) {
        return static_cast<T*>(
            LoadData(key, T::AssetTypeName, [](std::string_view text) -> Object* { return T::ReadAsset(text); }));
    }
    using DataReader = Object* (*)(std::string_view text);
    static Object* LoadData(std::string_view key, std::string_view assetType, DataReader reader);

    // Every asset of type T whose key lies below the folder key ("Sprites/Items" finds
    // "Sprites/Items/Front_Stone"; "" finds all), ordered by key ignoring case.
    template <class T>
    static std::vector<AssetHandle<T>> LoadAll(std::string_view folderKey);

    // The builder runs on the first load of the key and again whenever its template has been
    // destroyed. A key taken by the content index or not a valid key is refused with an error.
    static bool RegisterPrefab(std::string_view key, PrefabBuilder builder);
    // An existing template object (a hidden one, in no scene) under key.
    static bool RegisterPrefab(std::string_view key, GameObject* templateObject);

    // Reads the index of this content folder in place of the current one (cached assets and
    // prefab templates are dropped; prefab builders stay). False, with a warning, when the index
    // is missing or unreadable: then there are no assets.
    static bool LoadIndex(const std::string& contentFolder);
    // Forgets the index, every loaded asset and every prefab; the next use reads the index again.
    static void Reset();

    // The keys of the index below a folder key (as LoadAll), in index spelling.
    static std::vector<std::string> Keys(std::string_view folderKey);
    // The index entry of a key, or nullptr.
    static const ContentEntry* Find(std::string_view key);
    // The folder the index was read from ("" before the first use).
    static const std::string& contentFolder();
};

template <> std::shared_ptr<Sprite> Resources::Load<Sprite>(std::string_view key);
template <> std::shared_ptr<Texture2D> Resources::Load<Texture2D>(std::string_view key);
template <> std::shared_ptr<TextAsset> Resources::Load<TextAsset>(std::string_view key);
template <> std::shared_ptr<Material> Resources::Load<Material>(std::string_view key);
template <> Ref<GameObject> Resources::Load<GameObject>(std::string_view key);

template <> std::vector<std::shared_ptr<Sprite>> Resources::LoadAll<Sprite>(std::string_view folderKey);
template <> std::vector<std::shared_ptr<Texture2D>> Resources::LoadAll<Texture2D>(std::string_view folderKey);
template <> std::vector<std::shared_ptr<TextAsset>> Resources::LoadAll<TextAsset>(std::string_view folderKey);
template <> std::vector<std::shared_ptr<Material>> Resources::LoadAll<Material>(std::string_view folderKey);
template <> std::vector<Ref<GameObject>> Resources::LoadAll<GameObject>(std::string_view folderKey);

} // namespace engine
