#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "preview/CatalogDatabase.h"
#include "shell/SearchText.h"

namespace engine {
class TMP_InputField;
}

namespace mireholt {

class CatalogDatabaseHolder;
class ItemSlotComposer;

// One item of the search index: the item, the category it is listed under, its id and the
// id's normal form.
struct SearchEntry {
    std::shared_ptr<CatalogItem> item;
    int categoryId = 0;
    std::string text;
    std::string normalizedText;
};

// The preview's search box: as the user types, every item of the catalogue is scored by its id
// (SearchText's cascade; queries under three characters get no edit-distance score) and the ten
// best are listed as rows; a click on a row hands its item to the composer. Main thread only.
class ItemSearchPanel : public engine::MonoBehaviour {
public:
    static constexpr int MaxRows = 10;
    static constexpr size_t MinEditQuery = 3;

    engine::Ref<CatalogDatabaseHolder> holder;
    engine::Ref<ItemSlotComposer> composer;
    engine::Ref<engine::TMP_InputField> queryInput;
    std::vector<engine::Ref<engine::GameObject>> rows;
    engine::Ref<engine::Transform> rowContainer;
    // Cloned per row: a text label in it or a child, a button on its own object.
    engine::Ref<engine::GameObject> rowPrefab;
    std::shared_ptr<CatalogDatabase> database;
    // Built on the first non-empty query, over the database loaded at start.
    std::vector<SearchEntry> index;
    std::string lastQuery;

    void Start() override;
    void OnDestroy() override;
    void OnQueryChanged(const std::string& text);
    // Ranks the index against the trimmed query and shows the best ten.
    void Search(std::string_view query);
    int Score(std::string_view query, const SearchEntry& entry) const;
    static std::string Normalize(std::string_view text) { return SearchText::Normalize(text); }
    static int EditDistance(std::string_view a, std::string_view b) { return SearchText::EditDistance(a, b); }
    void BuildIndex();
    void AddEntries(const CatalogDatabase::ItemList& items, int categoryId);
    void EnsureIndex();
    void ClearRows();
    void OnResultClicked(const std::shared_ptr<CatalogItem>& item);
    static bool SameSequence(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b);

    // The ranked entries of a query, best first, at most MaxRows (no rows touched).
    std::vector<const SearchEntry*> Rank(std::string_view query) const;

private:
    engine::ListenerId listener_ = 0;
    bool listening_ = false;
};

} // namespace mireholt
