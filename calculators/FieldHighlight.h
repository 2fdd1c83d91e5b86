#pragma once
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace mireholt {

// How a calculator field shows that it is the selected one: three graphics of the field (its
// target graphic, its image and a thin accent image) take fixed colours while it is selected and
// get back the colours they had when the panel started otherwise.
class FieldHighlight {
public:
    static constexpr engine::Color SelectedBase = {1, 1, 1, 1};
    static inline const engine::Color SelectedImage = engine::Color32(255, 214, 96, 18);
    static inline const engine::Color SelectedAccent = engine::Color32(255, 214, 96, 255);

    // The colours a field is given back when it loses the selection.
    struct Remembered {
        engine::Color base;
        engine::Color image;
        engine::Color accent;
    };
    // From the graphics' colours at start; a missing graphic gives white, for the image a clear white.
    static Remembered Remember(std::optional<engine::Color> targetGraphic, std::optional<engine::Color> image,
                               std::optional<engine::Color> accent);

    enum class Part { TargetGraphic, Image, Accent };
    struct Write {
        Part part;
        engine::Color colour;
    };
    // The colour writes for one field, in the order they are made; parts the field lacks are
    // left out. When the target graphic is the image, the image's write comes last and stays.
    static std::vector<Write> Writes(const Remembered& remembered, bool selected, bool hasTargetGraphic,
                                     bool hasImage, bool hasAccent);

    // One image in or below a field, as the accent search sees it.
    struct AccentCandidate {
        bool onFieldObject = false;
        bool hasRectTransform = true;
        float rectHeight = 0;
    };
    // The accent among the candidates (in search order): off the field's own object, with a
    // RectTransform, the smallest absolute rect height above 0, the first of equals. None when
    // nothing qualifies, and the field's own image stands in.
    static std::optional<size_t> PickAccent(std::span<const AccentCandidate> candidates);
};

} // namespace mireholt
