/*
 * Finds a slot name that no taken name equals under case folding, trying the bare base first and
 * numbered candidates after it.
 */
#include "saves/NameUtil.h"

#include <unordered_set>

#include "engine/text/UnicodeText.h"
#include "saves/SaveBrowserTexts.h"
#include "saves/SaveFileNames.h"

namespace mireholt {

std::string NameUtil::FirstFree(std::string_view base, const std::vector<std::string>& taken) {
    std::unordered_set<std::string> folded;
    // Folded once here, so each candidate costs one set lookup.
    for (const std::string& n : taken) folded.insert(engine::UnicodeText::Fold(n));
    auto free = [&](const std::string& candidate) {
        return SaveFileNames::IsValid(candidate) && !folded.contains(engine::UnicodeText::Fold(candidate));
    };
    if (std::string whole(base); free(whole)) return whole;
    for (uint64_t n = 1;; ++n) {
        const std::string counter = std::to_string(n);
        // Trimmed before the counter is added, so a base of "Map " gives "Map1", not "Map 1".
        std::string candidate(engine::UnicodeText::Trim(SaveFileNames::CutToLimit(base, counter.size(), counter.size())));
        candidate += counter;
        if (free(candidate)) return candidate;
    }
}

std::string NameUtil::MakeUnique(const std::vector<std::string>& names) {
    return FirstFree(browser_texts::kPictureSlotName, names);
}

} // namespace mireholt
