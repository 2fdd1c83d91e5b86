/*
 * Checks that the ground strip is built from one prefab per row when the builder starts, and not
 * before. The tests set the row prefabs first, call Step to run the start, and then inspect the
 * builder's children. A row without a prefab is reported and skipped, while the others are still
 * filled.
 */
#include "editor/GroundStripBuilder.h"

#include <gtest/gtest.h>

#include <map>

#include "EditorFixture.h"
#include "engine/core/Debug.h"

namespace mireholt {
namespace {

class GroundStripBuilderTest : public EditorFixture {
protected:
    // Row prefabs are templates, so they do not stand in the scene themselves; the builder's
    // children are made from them.
    static engine::GameObject* Prefab(const std::string& name) { return engine::GameObject::NewTemplate(name); }
};

TEST_F(GroundStripBuilderTest, FillsTheThreeBottomRowsAcrossTheBoardWhenItStarts) {
    auto* builder = engine::GameObject::New("Ground")->AddComponent<GroundStripBuilder>();
    builder->SetBottomRow(Prefab("GroundBottom"));
    builder->SetMiddleRow(Prefab("GroundMiddle"));
    builder->SetTopRow(Prefab("GroundTop"));
    EXPECT_EQ(builder->transform()->childCount(), 0) << "nothing before the start";
    Step();

    ASSERT_EQ(builder->transform()->childCount(), 240);
    std::map<int, std::string> rowNames;
    std::map<int, int> perRow;
    float minX = 1e9f, maxX = -1e9f;
    for (engine::Transform* child : builder->transform()->children()) {
        const engine::Vector3 p = child->position();
        const int y = static_cast<int>(p.y);
        ++perRow[y];
        // The name is cut at its first space, which drops a suffix set off by one; a name without
        // a space is kept whole.
        rowNames[y] = child->gameObject()->name().substr(0, child->gameObject()->name().find(' '));
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        EXPECT_EQ(p.z, 0.0f);
    }
    EXPECT_EQ(perRow, (std::map<int, int>{{-29, 80}, {-28, 80}, {-27, 80}}));
    // Columns run from -39 to 40 with both ends included, which makes 80.
    EXPECT_EQ(minX, -39.0f);
    EXPECT_EQ(maxX, 40.0f);
    // rfind with position 0 can match only at the start, so a result of 0 means the name begins
    // with the prefab's name.
    EXPECT_EQ(rowNames[-29].rfind("GroundBottom", 0), 0u);
    EXPECT_EQ(rowNames[-28].rfind("GroundMiddle", 0), 0u);
    EXPECT_EQ(rowNames[-27].rfind("GroundTop", 0), 0u);
}

TEST_F(GroundStripBuilderTest, AMissingPrefabIsReportedAndItsRowLeftEmpty) {
    engine::LogCapture log;
    auto* builder = engine::GameObject::New("Ground")->AddComponent<GroundStripBuilder>();
    builder->SetBottomRow(Prefab("GroundBottom"));
    builder->SetTopRow(Prefab("GroundTop"));
    Step();
    // Two rows of 80 make 160. The gap stays at row -28: the top row keeps its place and does not
    // move down.
    EXPECT_EQ(builder->transform()->childCount(), 160);
    EXPECT_EQ(log.Count(engine::LogType::Error, "prefab"), 1);
    for (engine::Transform* child : builder->transform()->children()) EXPECT_NE(child->position().y, -28.0f);
}

} // namespace
} // namespace mireholt
