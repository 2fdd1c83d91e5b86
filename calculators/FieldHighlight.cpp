/*
 * Works on plain values and leaves the graphics to the caller. Remember fixes the colours to go
 * back to, and Writes turns either those or the selected set into an ordered list of assignments.
 * PickAccent is independent of both and returns an index into the caller's own candidate list.
 */
#include "calculators/FieldHighlight.h"

#include <cmath>

namespace mireholt {

FieldHighlight::Remembered FieldHighlight::Remember(std::optional<engine::Color> targetGraphic,
                                                    std::optional<engine::Color> image,
                                                    std::optional<engine::Color> accent) {
    return {targetGraphic.value_or(engine::Color(1, 1, 1, 1)), image.value_or(engine::Color(1, 1, 1, 0)),
            accent.value_or(engine::Color(1, 1, 1, 1))};
}

std::vector<FieldHighlight::Write> FieldHighlight::Writes(const Remembered& remembered, bool selected,
                                                          bool hasTargetGraphic, bool hasImage, bool hasAccent) {
    std::vector<Write> writes;
    if (hasTargetGraphic) writes.push_back({Part::TargetGraphic, selected ? SelectedBase : remembered.base});
    if (hasImage) writes.push_back({Part::Image, selected ? SelectedImage : remembered.image});
    if (hasAccent) writes.push_back({Part::Accent, selected ? SelectedAccent : remembered.accent});
    return writes;
}

std::optional<size_t> FieldHighlight::PickAccent(std::span<const AccentCandidate> candidates) {
    std::optional<size_t> best;
    float bestHeight = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const AccentCandidate& c = candidates[i];
        if (c.onFieldObject || !c.hasRectTransform) continue;
        float h = std::fabs(c.rectHeight);
        // Written as a negation so that a NaN height is skipped along with 0; as the best so far,
        // a NaN would never be replaced, since h < NaN is false.
        if (!(h > 0)) continue;
        // The strict comparison keeps the earlier of equals: heights 4, -2, 2 give index 1.
        if (!best || h < bestHeight) {
            best = i;
            bestHeight = h;
        }
    }
    return best;
}

} // namespace mireholt
