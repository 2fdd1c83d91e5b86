/*
 * Turns queries and names into one normal form and ranks a name against a query. Score expects
 * both texts already passed through Normalize, and tries its rules from strongest to weakest,
 * falling back to EditDistance when no text match is found. Lengths in scores count characters, so
 * among names matched by the same rule the shorter ranks higher, while the edit distance counts
 * bytes.
 */
#include "shell/SearchText.h"

#include <algorithm>
#include <vector>

namespace mireholt {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

void ReplaceAll(std::string& s, std::string_view what, std::string_view with) {
    // An empty pattern is found at every position, so the loop would not end.
    if (what.empty()) return;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

// Calls f for each blank-separated word, empty pieces dropped; stops when f returns true.
template <class F>
bool AnyWord(std::string_view s, F&& f) {
    size_t start = 0;
    // A start equal to the size is allowed: after a trailing separator it gives one empty piece,
    // which is dropped, and the loop ends.
    while (start <= s.size()) {
        size_t blank = s.find(SearchText::WordSeparator, start);
        std::string_view word = s.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
        if (!word.empty() && f(word)) return true;
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return false;
}

} // namespace

std::string_view SearchText::Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string SearchText::Normalize(std::string_view text, std::initializer_list<std::string_view> deleted) {
    std::string s(Trim(text));
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        else if (c == '_' || c == '-') c = WordSeparator;
    }
    // Runs after folding, so a deleted piece matches only if written in lower case and with blanks
    // for '_' and '-'.
    for (std::string_view d : deleted) ReplaceAll(s, d, "");
    // One pass collapses every run of blanks, as repeating the doubled-blank replacement would.
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (!(c == WordSeparator && !out.empty() && out.back() == WordSeparator)) out.push_back(c);
    return std::string(Trim(out));
}

size_t SearchText::Length(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

int SearchText::EditDistance(std::string_view a, std::string_view b) {
    if (a.empty()) return static_cast<int>(b.size());
    if (b.empty()) return static_cast<int>(a.size());
    thread_local std::vector<int> previous, current;
    previous.resize(a.size() + 1);
    current.resize(a.size() + 1);
    // Turning the first j bytes of a into an empty text costs j deletions. Two rows are enough, as
    // each cell needs only its left, upper and upper-left neighbours.
    for (size_t j = 0; j <= a.size(); ++j) previous[j] = static_cast<int>(j);
    for (size_t i = 1; i <= b.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (size_t j = 1; j <= a.size(); ++j)
            current[j] = std::min({current[j - 1] + 1, previous[j] + 1, previous[j - 1] + (a[j - 1] != b[i - 1] ? 1 : 0)});
        std::swap(previous, current);
    }
    // The last swap moved the finished row here.
    return previous[a.size()];
}

int SearchText::Score(std::string_view q, std::string_view e, size_t minEditQuery) {
    if (q.empty() || e.empty()) return NoMatch;
    if (e == q) return 10000;
    const int len = static_cast<int>(Length(e));
    const bool begins = e.starts_with(q);
    bool anyWord = false;
    // The callback returns true for a word not found, so the scan stops at the first one missing.
    // Words may match inside longer ones: "iron sw" against "iron sword" gives 9000 - 10 = 8990.
    const bool missing = AnyWord(q, [&](std::string_view w) {
        anyWord = true;
        return e.find(w) == std::string_view::npos;
    });
    if (anyWord && !missing) return (begins ? 9000 : 8500) - len;
    if (begins) return 8000 - len;
    if (AnyWord(e, [&](std::string_view w) { return w.starts_with(q); })) return 7000 - len;
    if (e.find(q) != std::string_view::npos) return 6000 - len;
    if (Length(q) < minEditQuery) return NoMatch;
    // "swrod" against "sword" has distance 2 and scores 800.
    return 1000 - 100 * EditDistance(q, e);
}

} // namespace mireholt
