// The whole program over the editor's frame: tests/e2e/editor_frame.script pauses and rebinds,
// keeps an item on the hotbar, leaves through the pause menu, imports its own 32 × 32 picture and
// paints with it; this reads what the run left.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/ScriptRunDir.h"

namespace mireholt {
namespace {

using nlohmann::json;

// The first text found on the object named `name` anywhere in the dump.
const json* FindObject(const json& node, const std::string& name) {
    if (node.is_object() && node.contains("name") && node["name"] == name) return &node;
    const json* kids = nullptr;
    if (node.is_object() && node.contains("children")) kids = &node["children"];
    if (node.is_object() && node.contains("roots")) kids = &node["roots"];
    if (node.is_object() && node.contains("scenes")) kids = &node["scenes"];
    if (!kids) return nullptr;
    for (const json& child : *kids)
        if (const json* found = FindObject(child, name)) return found;
    return nullptr;
}

std::string TextOf(const json& dump, const std::string& name) {
    const json* object = FindObject(dump, name);
    if (!object) return "(no " + name + ")";
    for (const json& c : (*object)["components"])
        if (c.contains("text")) return c["text"];
    return "";
}

class EditorFrameScriptTest : public testing::Test {
protected:
    static void SetUpTestSuite() { run_.Run("frame", "editor_frame.script"); }
    static void TearDownTestSuite() { run_.Remove(); }
    static inline testsupport::ScriptRunDir run_;
};

TEST_F(EditorFrameScriptTest, TheRunPassesAndKeepsTheRebindingThePiecesAndTheCustomPicture) {
    ASSERT_EQ(run_.exitCode, 0);
    std::ifstream prefs(run_.dir / "data" / "prefs.json");
    ASSERT_TRUE(prefs);
    const json stored = json::parse(prefs);
    ASSERT_TRUE(stored.contains("Key_Statistics")) << stored.dump();
    EXPECT_EQ(stored["Key_Statistics"].value("string", ""), "T") << stored.dump();

    const json reopened = run_.Dump("reopened");
    EXPECT_EQ(TextOf(reopened, "StatisticsPage"), "Dirt: 1\nCustomImage_1: 1")
        << "the pieces, the custom one included, are back";
    for (const char* shot : {"pause.png", "hotbar.png", "statistics.png", "images.png", "reopened.png"})
        EXPECT_TRUE(std::filesystem::exists(run_.dir / shot)) << shot;
}

} // namespace
} // namespace mireholt
