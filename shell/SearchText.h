#pragma once
#include <climits>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mireholt {

// An entry paired with its search score; the preview's item search and the editor's search
// panel rank their own entry types with it.
template <class Entry>
struct ScoredEntry {
    const Entry* entry = nullptr;
    int score = 0;
};

// The text matching both item searches share: one normal form for queries and names, and one
// ranking cascade over normal forms. Texts are UTF-8; letter case is folded for ASCII letters
// only (the item ids and names are ASCII), other characters compare as they are.
class SearchText {
public:
    // Marks an entry that does not match; such entries are never listed.
    static constexpr int NoMatch = INT_MIN;
    // Words are split on this; '_' and '-' become it.
    static constexpr char WordSeparator = ' ';

    // Lower case, trimmed, '_' and '-' as blanks, each of `deleted` removed in order, runs of
    // blanks as one blank, trimmed again.
    static std::string Normalize(std::string_view text, std::initializer_list<std::string_view> deleted = {});

    // The first rule that holds, for a normalised query q and entry e (len = e's characters):
    //   either empty: NoMatch; equal: 10000;
    //   every word of q in e: 9000 - len when e begins with q, else 8500 - len;
    //   e begins with q: 8000 - len; a word of e begins with q: 7000 - len; e contains q: 6000 - len;
    //   q shorter than minEditQuery characters: NoMatch;
    //   else 1000 - 100 x EditDistance(q, e), which may be below zero and still matches.
    static int Score(std::string_view q, std::string_view e, size_t minEditQuery);

    // Levenshtein distance over bytes (unit costs); the length of the other for an empty text.
    static int EditDistance(std::string_view a, std::string_view b);
    // Without ASCII white space at both ends.
    static std::string_view Trim(std::string_view text);
    // Characters (code points) of UTF-8 text.
    static size_t Length(std::string_view text);
};

} // namespace mireholt
