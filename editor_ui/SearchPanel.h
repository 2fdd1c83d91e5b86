#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editor/CategoryItemList.h"
#include "editor_ui/EditorUiLookup.h"
#include "editor_ui/PaletteEntryRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/TMP_InputField.h"
#include "shell/SearchText.h"

namespace mireholt {

class PlacementController;

// One palette line the search can find, with its name as it was when the candidates were built.
struct SearchCandidate {
    PaletteEntryRef Entry;
    std::string Name;
    std::string NormalizedName;
};

// The editor's search box: while the user types, every line of the five lists is scored against
// the text and the ten best show as rows under the box; a row's click makes its own line's item
// current and empties the search. Scoring is the shared item search's (SearchText) over this
// panel's normal form. Main thread only.
class SearchPanel : public engine::MonoBehaviour {
public:
    static constexpr size_t MaxResults = 10;
    // Longer queries are cut to this many characters.
    static constexpr int MaxQueryLength = 64;
    // Removed from names and queries before they are compared, in this order (four pairs).
    static constexpr std::string_view DeletedStrings[8] = {"(", ")", "[", "]", "'", "\"", ".", ","};

    engine::Ref<engine::TMP_InputField> QueryField;
    // Their order is the order of candidates, which settles ties of score and length.
    std::array<engine::Ref<CategoryItemList>, 5> TabLists;
    engine::Ref<engine::Transform> ResultsContainer;
    // A row: a button, a NamedItemButton and a text (on it or below).
    engine::Ref<engine::GameObject> ResultRowPrefab;
    std::vector<engine::Ref<engine::GameObject>> ResultRows;
    std::vector<SearchCandidate> Candidates;
    engine::Ref<PlacementController> Placement;
    // The box's text as last seen, trimmed, before lower-casing.
    std::string LastQuery;

    // Builds the candidates and starts listening to the box.
    void OnEnable() override;
    void OnDisable() override;

    void RebuildCandidates();
    void AddCandidates(CategoryItemList* list);
    // Clears or searches when the trimmed text changed.
    void OnQueryChanged(const std::string& text);
    // The ten best matches as rows; rows are rebuilt only when their names or lines change.
    void RefreshResults(const std::string& query);
    void ClearResults();
    // A row was chosen: the box empties and the rows go.
    void OnResultChosen();

    // The candidates in display order with their scores, no-matches left out, at most ten.
    std::vector<ScoredEntry<SearchCandidate>> Rank(const std::string& query) const;

    static int ScoreMatch(std::string_view query, const SearchCandidate& candidate);
    // Lower case, trimmed, '_' and '-' as blanks, DeletedStrings removed, single blanks.
    static std::string Normalize(std::string_view text);

    std::string TypeName() const override { return "SearchPanel"; }

private:
    void DestroyRows();

    OwnedListener<engine::TMP_InputField> changed_;
    std::vector<PaletteEntryRef> rowEntries_;
};

// Lets a scroll bar react only while the pointer is over some interface object.
class ScrollbarHoverGate : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Behaviour> TargetScrollbar;

    void Awake() override;
    void Update() override;

    std::string TypeName() const override { return "ScrollbarHoverGate"; }
};

} // namespace mireholt
