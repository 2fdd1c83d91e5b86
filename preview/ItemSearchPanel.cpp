/*
 * Turns typed text into a short list of clickable rows. Start copies the loaded catalogue and
 * subscribes to the input field; each changed text is trimmed, compared with the last query and
 * ranked against an index that is built when first needed. Search names each row object after its
 * entry's id and reads those names back to tell whether the list on screen already fits. A click
 * passes the item to the composer and empties the box.
 */
#include "preview/ItemSearchPanel.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"
#include "preview/CatalogDatabaseHolder.h"
#include "preview/CategoryRegistry.h"
#include "preview/ItemSlotComposer.h"

namespace mireholt {
void ItemSearchPanel::Start() {
    // The holder has to load before its database is copied; BuildIndex leaves the index empty when
    // that pointer is null.
    holder->EnsureLoaded();
    database = holder->database;
    // The Ref is tested in the callback, so a text change arriving after the panel is destroyed
    // does nothing.
    listener_ = queryInput->onValueChanged().AddListener(
        [self = engine::Ref<ItemSearchPanel>(this)](const std::string& text) {
            if (self) self->OnQueryChanged(text);
        });
    listening_ = true;
}

void ItemSearchPanel::OnDestroy() {
    if (listening_ && queryInput) queryInput->onValueChanged().RemoveListener(listener_);
    listening_ = false;
}

void ItemSearchPanel::OnQueryChanged(const std::string& text) {
    const std::string_view query = SearchText::Trim(text);
    // Trimmed texts are compared, so typing a space after "cape" starts no new search.
    if (query == lastQuery) return;
    lastQuery = std::string(query);
    if (lastQuery.empty()) {
        ClearRows();
        return;
    }
    EnsureIndex();
    Search(lastQuery);
}

void ItemSearchPanel::BuildIndex() {
    index.clear();
    if (!database) return;
    for (const CategoryInfo& c : CategoryRegistry::Categories()) AddEntries(CategoryRegistry::GetItems(*database, c.id), c.id);
}

void ItemSearchPanel::AddEntries(const CatalogDatabase::ItemList& items, int categoryId) {
    // List items must be non-null, and one returned for two categories gets two entries.
    for (const auto& item : items) index.push_back({item, categoryId, item->id, Normalize(item->id)});
}

void ItemSearchPanel::EnsureIndex() {
    // An empty catalogue leaves the index empty, so the build is tried again at the next query.
    if (index.empty()) BuildIndex();
}

int ItemSearchPanel::Score(std::string_view query, const SearchEntry& entry) const {
    return SearchText::Score(Normalize(query), entry.normalizedText, MinEditQuery);
}

std::vector<const SearchEntry*> ItemSearchPanel::Rank(std::string_view query) const {
    // The query's normal form is the same for every entry, so it is made once.
    const std::string q = Normalize(query);
    struct Ranked {
        ScoredEntry<SearchEntry> scored;
        size_t order;
    };
    std::vector<Ranked> matches;
    matches.reserve(index.size());
    for (size_t i = 0; i < index.size(); ++i) {
        const int score = SearchText::Score(q, index[i].normalizedText, MinEditQuery);
        if (score != SearchText::NoMatch) matches.push_back({{&index[i], score}, i});
    }
    // Highest score, then the shortest id, then index order: a total order, so taking the
    // first ten this way equals a stable sort's first ten.
    auto better = [](const Ranked& a, const Ranked& b) {
        // With equal scores, a five-letter id comes before an eight-letter one; equal lengths keep
        // catalogue order.
        if (a.scored.score != b.scored.score) return a.scored.score > b.scored.score;
        if (a.scored.entry->text.size() != b.scored.entry->text.size())
            return a.scored.entry->text.size() < b.scored.entry->text.size();
        return a.order < b.order;
    };
    const size_t kept = std::min(matches.size(), static_cast<size_t>(MaxRows));
    std::partial_sort(matches.begin(), matches.begin() + static_cast<std::ptrdiff_t>(kept), matches.end(), better);
    std::vector<const SearchEntry*> out;
    // The pointers lead into index, so they hold only until it is rebuilt or grows.
    for (size_t i = 0; i < kept; ++i) out.push_back(matches[i].scored.entry);
    return out;
}

void ItemSearchPanel::Search(std::string_view query) {
    const std::vector<const SearchEntry*> ranked = Rank(query);
    std::vector<std::string_view> shown, wanted;
    // A destroyed row counts as an empty name, so it normally forces a rebuild of the list.
    for (const auto& row : rows) shown.push_back(row ? std::string_view(row->name()) : std::string_view());
    for (const SearchEntry* e : ranked) wanted.push_back(e->text);
    if (!SameSequence(shown, wanted)) {
        for (const auto& row : rows)
            if (row) engine::Object::Destroy(row.get());
        rows.clear();
        for (const SearchEntry* e : ranked) {
            if (rows.size() >= static_cast<size_t>(MaxRows)) break;
            engine::GameObject* row = engine::Instantiate(rowPrefab.get(), engine::Vector3(), engine::Quaternion::identity(),
                                                          rowContainer.get());
            row->SetName(e->text);
            // The container may still be hidden, so inactive labels count.
            if (auto* label = row->GetComponentInChildren<engine::TMP_Text>(true)) label->SetText(e->text);
            // The callback owns a share of the item, so the row works without its index entry.
            std::shared_ptr<CatalogItem> item = e->item;
            row->GetComponent<engine::Button>()->onClick().AddListener(
                [self = engine::Ref<ItemSearchPanel>(this), item] {
                    if (self) self->OnResultClicked(item);
                });
            rows.emplace_back(row);
        }
    }
    rowContainer->gameObject()->SetActive(!rows.empty());
}

void ItemSearchPanel::ClearRows() {
    rowContainer->gameObject()->SetActive(false);
    for (const auto& row : rows)
        if (row) engine::Object::Destroy(row.get());
    rows.clear();
}

void ItemSearchPanel::OnResultClicked(const std::shared_ptr<CatalogItem>& item) {
    composer->OnItemClicked(item);
    // Rows are also cleared directly, so they go whether or not SetText raises a change event.
    queryInput->SetText("");
    ClearRows();
}

bool ItemSearchPanel::SameSequence(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    return a == b;
}

} // namespace mireholt
