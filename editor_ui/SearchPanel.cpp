/*
 * Turns the text of the search box into a short ranked list of clickable rows. Enabling the panel
 * copies the names of all lists into candidates, each stored with its normal form. A text change
 * is trimmed, capped and compared with the last query, then ranked against the candidates, and the
 * rows are replaced if the ranking differs from what they show. Rows and their line references
 * live in two parallel vectors that are filled and cleared together.
 */
#include "editor_ui/SearchPanel.h"

#include <algorithm>

#include "editor/PlacementController.h"
#include "editor_ui/NamedItemButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

// Candidate names and queries both pass through here, so punctuation or case that differs between
// them does not affect the score.
std::string SearchPanel::Normalize(std::string_view text) {
    return SearchText::Normalize(text, {DeletedStrings[0], DeletedStrings[1], DeletedStrings[2], DeletedStrings[3],
                                        DeletedStrings[4], DeletedStrings[5], DeletedStrings[6], DeletedStrings[7]});
}

int SearchPanel::ScoreMatch(std::string_view query, const SearchCandidate& candidate) {
    // The editor scores every query length; the preview leaves short queries out of the edit distance.
    return SearchText::Score(Normalize(query), candidate.NormalizedName, 0);
}

void SearchPanel::OnEnable() {
    // Runs before the field check, so candidates exist even when no box is set.
    RebuildCandidates();
    if (!QueryField) return;
    // Removes an earlier listener from the field it was added to, which need not be the present
    // QueryField; otherwise one edit could be handled twice.
    if (changed_.Owner && changed_.Id) changed_.Owner->onValueChanged().RemoveListener(changed_.Id);
    const engine::Ref<SearchPanel> self(this);
    changed_.Id = QueryField->onValueChanged().AddListener([self](const std::string& text) {
        if (self) self->OnQueryChanged(text);
    });
    changed_.Owner = QueryField;
}

void SearchPanel::OnDisable() {
    if (changed_.Owner && changed_.Id) changed_.Owner->onValueChanged().RemoveListener(changed_.Id);
    // The cleared id and owner make a repeated disable do nothing.
    changed_.Id = 0;
    changed_.Owner = nullptr;
}

void SearchPanel::RebuildCandidates() {
    Candidates.clear();
    for (const auto& list : TabLists) AddCandidates(list.get());
}

void SearchPanel::AddCandidates(CategoryItemList* list) {
    if (!list) return;
    for (size_t i = 0; i < list->Entries.size(); ++i) {
        const std::string& name = list->Entries[i].DisplayName;
        // The name is copied, so a later rename in the list is not found until the candidates are
        // rebuilt.
        Candidates.push_back({PaletteEntryRef::To(list, i), name, Normalize(name)});
    }
}

void SearchPanel::OnQueryChanged(const std::string& text) {
    std::string trimmed(SearchText::Trim(text));
    // Code points past the cap are dropped, never split.
    if (SearchText::Length(trimmed) > static_cast<size_t>(MaxQueryLength)) {
        // Each round takes one lead byte and then its continuation bytes (binary 10xxxxxx), so the
        // cut falls between code points. Seventy two-byte letters are 140 bytes; the loop stops at
        // byte 128 with 64 whole letters.
        size_t kept = 0, at = 0;
        while (at < trimmed.size() && kept < static_cast<size_t>(MaxQueryLength)) {
            ++at;
            while (at < trimmed.size() && (static_cast<unsigned char>(trimmed[at]) & 0xC0) == 0x80) ++at;
            ++kept;
        }
        trimmed.resize(at);
    }
    // The comparison uses the trimmed and cut text, so a trailing blank or typing past the cap
    // starts no new search.
    if (trimmed == LastQuery) return;
    LastQuery = trimmed;
    if (trimmed.empty()) {
        ClearResults();
        return;
    }
    // Normalize lower-cases the query with the names.
    RefreshResults(trimmed);
}

// The result points into Candidates, so it must be used before the candidates are rebuilt.
std::vector<ScoredEntry<SearchCandidate>> SearchPanel::Rank(const std::string& query) const {
    const std::string q = Normalize(query);
    std::vector<ScoredEntry<SearchCandidate>> scored;
    scored.reserve(Candidates.size());
    for (const SearchCandidate& c : Candidates) scored.push_back({&c, SearchText::Score(q, c.NormalizedName, 0)});
    const size_t keep = std::min(MaxResults, scored.size());
    // Only the rows that can be shown are put in order; the rest stay unsorted and are cut off. At
    // equal score the name with fewer bytes wins, so "Oak" comes before "Oaken".
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(keep), scored.end(),
                      [&](const auto& a, const auto& b) {
                          if (a.score != b.score) return a.score > b.score;
                          if (a.entry->Name.size() != b.entry->Name.size()) return a.entry->Name.size() < b.entry->Name.size();
                          // Both pointers lie in the same vector, so comparing addresses compares
                          // positions and makes the order fully determined.
                          return a.entry < b.entry;  // candidate order
                      });
    scored.resize(keep);
    scored.erase(std::remove_if(scored.begin(), scored.end(), [](const auto& s) { return s.score == SearchText::NoMatch; }),
                 scored.end());
    return scored;
}

void SearchPanel::RefreshResults(const std::string& query) {
    const auto ranked = Rank(query);
    // Equal sizes are required first, which keeps index i valid in the rows and in their
    // references. A row destroyed from outside also counts as a difference and forces a rebuild.
    bool same = ranked.size() == ResultRows.size();
    for (size_t i = 0; same && i < ranked.size(); ++i)
        same = ResultRows[i] && ResultRows[i]->name() == ranked[i].entry->Name && rowEntries_[i] == ranked[i].entry->Entry;
    if (!same) {
        DestroyRows();
        for (const auto& r : ranked) {
            // Without a prefab or container no row is made, and the container, if there is one, is
            // hidden below.
            if (!ResultRowPrefab || !ResultsContainer || ResultRows.size() >= MaxResults) break;
            engine::GameObject* row = engine::Instantiate(ResultRowPrefab.get(), ResultsContainer.get());
            row->SetName(r.entry->Name);
            if (auto* text = row->GetComponentInChildren<engine::TMP_Text>(true)) text->SetText(r.entry->Name);
            if (auto* button = row->GetComponent<engine::Button>()) {
                const engine::Ref<SearchPanel> self(this);
                button->onClick().AddListener([self] {
                    if (self) self->OnResultChosen();
                });
            }
            if (auto* named = row->GetComponent<NamedItemButton>()) {
                named->Placement = Placement;
                named->TabLists = TabLists;
                // The row carries its exact line, so two lines with the same name still lead to
                // their own items.
                named->Entry = r.entry->Entry;
            }
            ResultRows.emplace_back(row);
            rowEntries_.push_back(r.entry->Entry);
        }
    }
    if (ResultsContainer) ResultsContainer->gameObject()->SetActive(!ResultRows.empty());
}

void SearchPanel::DestroyRows() {
    for (auto& row : ResultRows)
        if (row) engine::Object::Destroy(row.get());
    ResultRows.clear();
    rowEntries_.clear();
}

void SearchPanel::ClearResults() {
    if (ResultsContainer) ResultsContainer->gameObject()->SetActive(false);
    DestroyRows();
}

void SearchPanel::OnResultChosen() {
    if (QueryField) QueryField->SetText("");
    if (ResultsContainer) ResultsContainer->gameObject()->SetActive(false);
    // The rows are removed here directly, so this does not depend on the emptied field reporting a
    // change.
    DestroyRows();
}

void ScrollbarHoverGate::Awake() { TargetScrollbar = GetComponent<engine::Scrollbar>(); }

void ScrollbarHoverGate::Update() {
    if (!TargetScrollbar) return;
    engine::EventSystem* events = engine::EventSystem::current();
    // Without an event system the scroll bar is disabled.
    TargetScrollbar->SetEnabled(events && events->IsPointerOverGameObject());
}

} // namespace mireholt
