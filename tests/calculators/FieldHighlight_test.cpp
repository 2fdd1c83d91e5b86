/*
 * Checks the colours a calculator field gets when it is selected and when it is left again,
 * without any scene objects. Remember stores the original colours, Writes turns them and the
 * selection state into a list of colour changes, and FakeField carries that list out on plain
 * slots. PickAccent is checked apart from this, on lists of candidate images.
 */
#include "calculators/FieldHighlight.h"

#include <gtest/gtest.h>

#include <map>

using engine::Color;
using mireholt::FieldHighlight;
using Part = FieldHighlight::Part;

namespace {

// A field's three graphics as colour slots; the target graphic may be the image itself.
struct FakeField {
    bool hasTarget = true, hasImage = true, hasAccent = true, targetIsImage = false;
    std::map<int, Color> slots;  // 0 target, 1 image, 2 accent
    FieldHighlight::Remembered remembered;

    // With targetIsImage, target and image share slot 1, as one graphic would, so the later of two
    // writes is the one that stays.
    int SlotOf(Part p) const {
        if (p == Part::TargetGraphic) return targetIsImage ? 1 : 0;
        return p == Part::Image ? 1 : 2;
    }
    // Carries out the writes in the order given, which matters once two of them hit the same slot.
    void Apply(bool selected) {
        for (const auto& w : FieldHighlight::Writes(remembered, selected, hasTarget, hasImage, hasAccent))
            slots[SlotOf(w.part)] = w.colour;
    }
};

// Without a graphic to read, base and accent fall back to opaque white, but the image to white
// with alpha 0, so that it stays invisible.
TEST(FieldHighlight, RememberFallsBackPerPart) {
    auto r = FieldHighlight::Remember(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(r.base, Color(1, 1, 1, 1));
    EXPECT_EQ(r.image, Color(1, 1, 1, 0));
    EXPECT_EQ(r.accent, Color(1, 1, 1, 1));
    auto s = FieldHighlight::Remember(Color(0.1f, 0.2f, 0.3f, 1), Color(0, 0, 0, 0.5f), Color(0, 1, 0, 1));
    EXPECT_EQ(s.base, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(s.image, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(s.accent, Color(0, 1, 0, 1));
}

TEST(FieldHighlight, SelectedColoursAreTheFixedBytes) {
    // Compared as bytes, so that float rounding of a value such as 214 / 255 does not matter.
    EXPECT_EQ(engine::Color32(FieldHighlight::SelectedImage), engine::Color32(255, 214, 96, 18));
    EXPECT_EQ(engine::Color32(FieldHighlight::SelectedAccent), engine::Color32(255, 214, 96, 255));
    EXPECT_EQ(FieldHighlight::SelectedBase, Color(1, 1, 1, 1));
}

TEST(FieldHighlight, SelectionMovesAndRestoresTheRememberedColours) {
    const Color grey(0.5f, 0.5f, 0.5f, 1), dark(0.2f, 0.2f, 0.2f, 1), line(0.3f, 0.3f, 0.8f, 1);
    FakeField fields[3];
    for (FakeField& f : fields) {
        f.slots = {{0, grey}, {1, dark}, {2, line}};
        f.remembered = FieldHighlight::Remember(grey, dark, line);
    }
    // Writes to all the fields on each change: the chosen one gets the fixed colours, the others
    // their remembered ones, so the field left behind needs no separate step.
    auto select = [&](int chosen) {
        for (int i = 0; i < 3; ++i) fields[i].Apply(i == chosen);
    };
    select(0);
    EXPECT_EQ(fields[0].slots[0], FieldHighlight::SelectedBase);
    EXPECT_EQ(fields[0].slots[1], FieldHighlight::SelectedImage);
    EXPECT_EQ(fields[0].slots[2], FieldHighlight::SelectedAccent);
    select(2);
    EXPECT_EQ(fields[0].slots[0], grey);
    EXPECT_EQ(fields[0].slots[1], dark);
    EXPECT_EQ(fields[0].slots[2], line);
    EXPECT_EQ(fields[1].slots[1], dark);
    EXPECT_EQ(fields[2].slots[2], FieldHighlight::SelectedAccent);
}

// Selecting writes white for the target and the faint tint for the image into the same slot. The
// tint must win, which requires the image to be written after the target.
TEST(FieldHighlight, WhenTheTargetGraphicIsTheImageTheImageColourStays) {
    FakeField f;
    f.targetIsImage = true;
    f.remembered = FieldHighlight::Remember(Color(0.4f, 0.4f, 0.4f, 1), Color(0.4f, 0.4f, 0.4f, 1), std::nullopt);
    f.Apply(true);
    EXPECT_EQ(f.slots[1], FieldHighlight::SelectedImage);
    f.Apply(false);
    EXPECT_EQ(f.slots[1], Color(0.4f, 0.4f, 0.4f, 1));
}

TEST(FieldHighlight, MissingPartsAreNotWritten) {
    auto r = FieldHighlight::Remember(std::nullopt, std::nullopt, std::nullopt);
    // The flags after the selection state stand for target, image and accent, so only the image is
    // present here.
    auto writes = FieldHighlight::Writes(r, true, false, true, false);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].part, Part::Image);
    EXPECT_TRUE(FieldHighlight::Writes(r, false, false, false, false).empty());
}

TEST(FieldHighlight, AccentIsTheThinnestImageBelowTheField) {
    using C = FieldHighlight::AccentCandidate;
    // In a candidate the first flag marks the field's own object, the second a RectTransform, and
    // the number is the height. The pick is an index into the full list, skipped entries included:
    // with heights 5 and -3 it is 1, because 3 is less than 5.
    struct Case {
        const char* name;
        std::vector<C> candidates;
        std::optional<size_t> pick;
    } cases[] = {
        {"none: the field's own image stands in", {}, std::nullopt},
        {"only the field's own image", {{true, true, 3}}, std::nullopt},
        {"zero height does not count", {{false, true, 0}}, std::nullopt},
        {"without a RectTransform", {{false, false, 2}}, std::nullopt},
        {"thinnest wins", {{false, true, 30}, {false, true, 2}, {false, true, 4}}, 1},
        {"tie: the first found", {{false, true, 2}, {false, true, 2}}, 0},
        {"absolute height", {{false, true, 5}, {false, true, -3}}, 1},
        {"own object skipped even when thinner", {{true, true, 1}, {false, true, 6}}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldHighlight::PickAccent(c.candidates), c.pick) << c.name;
}

} // namespace
