#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "preview/CatalogItem.h"
#include "preview/CatalogueNames.h"

namespace mireholt {

// The preview catalogue: 24 lists of items, list k for category k, each in table order (ids are
// not checked for uniqueness). Parse reads the decoded table:
//   lines split on CR and LF (blank lines vanish), cells on TAB; leading byte-order marks go;
//   a first line that begins with CatalogueNames::HeaderPrefix is the heading;
//   a line with fewer than 56 cells is skipped, cells after the 56th are ignored;
//   cell 0 is the category's table key (exact), 1 the id, 2 the icon path, 3-11 the nine part
//   paths, 12 the own-material flag, 13-15 the material paths, 16-24 the hidden base groups,
//   25-47 the 23 slots, 48-55 the eight rule flags.
// Texts are unescaped (Unescape); an unknown category key drops the row. Nothing here throws.
class CatalogDatabase {
public:
    using ItemPtr = std::shared_ptr<CatalogItem>;
    using ItemList = std::vector<ItemPtr>;

    std::array<ItemList, CatalogueNames::CategoryCount> lists;

    // Never none. Part paths are looked up under root first.
    static std::shared_ptr<CatalogDatabase> Parse(std::string_view text, engine::Transform* root);
    // Appends to the list of the table key; an unknown key drops the item silently.
    void Add(std::string_view tableKey, ItemPtr item);
    // 0 for none, else the items of all 24 lists.
    static int CountItems(const CatalogDatabase* database);

    // The object at path (unescaped first) under root, else from the root objects of root's
    // scene (segment 0 names the root object); none when neither finds it.
    static engine::GameObject* FindSceneObject(engine::Transform* root, std::string_view path);
    static engine::GameObject* FindPathFromSceneRoot(engine::Transform* root, std::string_view path);

    // "1", or the true word in any letter case; everything else, padded cells too, is false.
    static bool ParseFlag(std::string_view cell);
    // The asset keys' three escapes: "\t" a tab, "\n" a line feed, "\\" a backslash.
    static std::string Unescape(std::string_view text);
    // The list index of a table key, or -1.
    static int TableKeyIndex(std::string_view tableKey);
};

} // namespace mireholt
