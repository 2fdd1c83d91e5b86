/*
 * Checks how SaveDataUpgrader brings documents into the present form: absent parts are filled in,
 * layouts stored at twice the board's scale are halved, and older save structures are converted.
 * The halving is tried by itself on a table of layouts through FixHalfScale, then once through
 * Normalize and once through FromLegacy, since both have to apply it. Lists, entries and byte
 * arrays are held by pointers, so null ones are part of the input. A test that expects a halving
 * starts a LogCapture before the call, because halving logs a warning.
 */
#include "saves/SaveDataUpgrader.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "saves/SaveTestSupport.h"
#include "support/TestNames.h"

using mireholt::CustomImageEntry;
using mireholt::LegacyPlacedObject;
using mireholt::LegacySaveFile;
using mireholt::LegacyVector3;
using mireholt::SaveData;
using mireholt::SaveDataUpgrader;
using savetest::Piece;

namespace {

TEST(SaveDataUpgraderNormalize, NullGivesACompleteEmptyDocument) {
    auto d = SaveDataUpgrader::Normalize(std::shared_ptr<SaveData>());
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->Thumbnail && d->ReservedData && d->CustomImages && d->PlacedObjects && d->HotbarEntries);
    EXPECT_TRUE(d->Thumbnail->empty() && d->ReservedData->empty());
}

TEST(SaveDataUpgraderNormalize, CompletesInPlaceAndKeepsWhatIsThere) {
    auto d = std::make_shared<SaveData>();
    d->CustomImages.reset();
    d->HotbarEntries.reset();
    d->Thumbnail = mireholt::MakeBytes({1, 2});
    // Keeps the address of the list itself, so that a replacement with equal content would be
    // noticed too.
    auto keptList = &*d->PlacedObjects;
    auto same = SaveDataUpgrader::Normalize(d);
    EXPECT_EQ(same.get(), d.get());
    EXPECT_EQ(&*d->PlacedObjects, keptList);
    EXPECT_EQ(*d->Thumbnail, std::vector<uint8_t>({1, 2}));
    ASSERT_TRUE(d->CustomImages && d->HotbarEntries && d->ReservedData);

    auto image = std::make_shared<CustomImageEntry>();
    image->Png = mireholt::MakeBytes({7});
    d->CustomImages->push_back(image);
    d->CustomImages->push_back(nullptr);
    // The second call meets one image that is half filled and one null entry; Png has to stay as
    // it is while the absent VariantPng becomes an empty array.
    SaveDataUpgrader::Normalize(*d);
    EXPECT_EQ(*image->Png, std::vector<uint8_t>{7});
    ASSERT_TRUE(image->VariantPng);
    EXPECT_TRUE(image->VariantPng->empty());
    EXPECT_FALSE((*d->CustomImages)[1]) << "absent entries are skipped, not filled";
}

TEST(SaveDataUpgraderBoard, EdgesWithTolerance) {
    struct Case {
        float x, y;
        bool on;
    };
    // The board runs from -39 to 40 in x and from -29 to 30 in y, edges included; 0.001 beyond an
    // edge still counts as on it and 0.002 does not.
    for (Case c : {Case{-39, -29, true}, Case{40, 30, true}, Case{40.001f, 0, true}, Case{40.002f, 0, false},
                   Case{-39.001f, 0, true}, Case{-39.002f, 0, false}, Case{0, 30.001f, true}, Case{0, 30.002f, false},
                   Case{0, -29.001f, true}, Case{0, -29.002f, false}, Case{0, 0, true}}) {
        EXPECT_EQ(SaveDataUpgrader::IsOnBoard(c.x, c.y), c.on) << c.x << ", " << c.y;
    }
}

struct HalfScaleCase {
    const char* what;
    std::vector<std::pair<float, float>> pieces;
    bool halved;
};

class SaveDataUpgraderHalfScale : public testing::TestWithParam<HalfScaleCase> {};

TEST_P(SaveDataUpgraderHalfScale, HalvesOnlyGenuinelyDoubledLayouts) {
    const HalfScaleCase& c = GetParam();
    SaveData d;
    for (auto [x, y] : c.pieces) d.PlacedObjects->push_back(Piece(x, y, "p", 1, 1, 5.0f));
    // The null entry has to be passed over: it must neither crash the check nor keep the layout
    // from being halved.
    d.PlacedObjects->push_back(nullptr);
    engine::LogCapture log;
    SaveDataUpgrader::FixHalfScale(d);
    for (size_t i = 0; i < c.pieces.size(); ++i) {
        // Halving a float of this size is exact, so the results can be compared without a
        // tolerance.
        float factor = c.halved ? 0.5f : 1.0f;
        EXPECT_EQ((*d.PlacedObjects)[i]->X, c.pieces[i].first * factor) << c.what << " piece " << i;
        EXPECT_EQ((*d.PlacedObjects)[i]->Y, c.pieces[i].second * factor) << c.what << " piece " << i;
        EXPECT_EQ((*d.PlacedObjects)[i]->Z, 5.0f);
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning), c.halved ? 1 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataUpgraderHalfScale,
    testing::Values(
        HalfScaleCase{"corners at twice the scale with as many on the board", {{-78, -58}, {80, 60}, {1, 1}, {-2, 4}}, true},
        HalfScaleCase{"a doubled layout", {{-60, 10}, {70, -50}, {44, 0}, {10, 40}, {2, 2}}, true},
        HalfScaleCase{"most pieces on the board (near the centre)", {{-78, -58}, {80, 60}, {1, 1}, {2, 2}, {3, 3}}, true},
        HalfScaleCase{"one piece off after halving", {{-78, -58}, {80, 60}, {100, 0}}, false},
        HalfScaleCase{"a single piece off, on when halved", {{50, 0}}, true},
        HalfScaleCase{"one piece off among others", {{50, 0}, {1, 1}}, true},
        HalfScaleCase{"one of two off pieces stays off", {{50, 0}, {-100, 0}, {1, 1}}, false},
        HalfScaleCase{"everything on the board", {{-39, -29}, {40, 30}}, false},
        HalfScaleCase{"just off, just on when halved", {{80.002f, 0}, {0, 60.002f}}, true},
        HalfScaleCase{"too far even halved", {{80.01f, 0}, {0, 61}}, false},
        HalfScaleCase{"no pieces", {}, false}),
    [](const testing::TestParamInfo<HalfScaleCase>& info) { return testsupport::ReadableName(info.param.what, info.index); });

TEST(SaveDataUpgraderHalfScale, NormaliseRunsIt) {
    SaveData d;
    d.PlacedObjects->push_back(Piece(-78, -58));
    d.PlacedObjects->push_back(Piece(80, 60));
    engine::LogCapture log;
    SaveDataUpgrader::Normalize(d);
    EXPECT_EQ((*d.PlacedObjects)[0]->X, -39.0f);
    EXPECT_EQ((*d.PlacedObjects)[1]->Y, 30.0f);
}

TEST(SaveDataUpgraderLegacy, PositionWinsOverOwnFieldsAndTheFirstTabIsTheLayouts) {
    LegacySaveFile legacy;
    auto a = std::make_shared<LegacyPlacedObject>();
    a->Name = "fence";
    a->SpriteId = "fence_2";
    a->Category = 2;
    a->Layer = 6;
    a->X = 1;
    a->Y = 2;
    a->Z = 3;
    a->Tab = 4;
    // b starts with the same X, Y and Z as a and then gets a Position, so its coordinates show
    // which source wins.
    auto b = std::make_shared<LegacyPlacedObject>(*a);
    b->Position = LegacyVector3{-5, 6, 0.5f};
    b->Tab = 9;
    // Null entries are dropped and do not count as first: the tab has to come from a, giving 4 and
    // not b's 9.
    legacy.Objects->push_back(nullptr);
    legacy.Objects->push_back(a);
    legacy.Objects->push_back(b);
    auto d = SaveDataUpgrader::FromLegacy(&legacy);
    ASSERT_EQ(d->PlacedObjects->size(), 2u);
    const auto& pa = *(*d->PlacedObjects)[0];
    const auto& pb = *(*d->PlacedObjects)[1];
    EXPECT_EQ(pa, (mireholt::PlacedObjectData{"fence", "fence_2", 2, 6, 1, 2, 3}));
    EXPECT_EQ(pb.X, -5.0f);
    EXPECT_EQ(pb.Y, 6.0f);
    EXPECT_EQ(pb.Z, 0.5f);
    EXPECT_EQ(d->BackgroundTab, 4);
    ASSERT_TRUE(d->Thumbnail && d->ReservedData);
    EXPECT_TRUE(d->CustomImages->empty() && d->HotbarEntries->empty());
}

TEST(SaveDataUpgraderLegacy, NoFileOrNoListGivesAnEmptyDocumentWithoutArrays) {
    LegacySaveFile noList;
    noList.Objects.reset();
    const LegacySaveFile* files[] = {nullptr, &noList};
    // Without a list there is nothing to convert: PlacedObjects is still there to use, but the
    // byte arrays stay null, unlike in a converted file.
    for (const LegacySaveFile* legacy : files) {
        auto d = SaveDataUpgrader::FromLegacy(legacy);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->PlacedObjects->empty());
        EXPECT_FALSE(d->Thumbnail);
        EXPECT_FALSE(d->ReservedData);
    }
}

TEST(SaveDataUpgraderLegacy, DoubledOlderLayoutsAreHalved) {
    LegacySaveFile legacy;
    // Both pieces are off the board and on it once halved, at (-35, -25) and (33, 22).
    for (auto [x, y] : {std::pair{-70.0f, -50.0f}, {66.0f, 44.0f}}) {
        auto p = std::make_shared<LegacyPlacedObject>();
        p->X = x;
        p->Y = y;
        legacy.Objects->push_back(p);
    }
    engine::LogCapture log;
    auto d = SaveDataUpgrader::FromLegacy(&legacy);
    EXPECT_EQ((*d->PlacedObjects)[0]->X, -35.0f);
    EXPECT_EQ((*d->PlacedObjects)[1]->Y, 22.0f);
}

} // namespace
