// Feeds arbitrary bytes to the JSON record reader and the XML reader: they must refuse, never crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/JsonException.h"
#include "engine/io/JsonUtility.h"
#include "engine/io/XmlDocument.h"

namespace {

struct Leaf {
    int count = 0;
    std::vector<uint8_t> bytes;
    std::string label;
    MIREHOLT_JSON_FIELDS(Leaf, count, bytes, label)
};

struct Tree {
    float scale = 1.0f;
    bool open = false;
    std::vector<std::shared_ptr<Leaf>> leaves;
    Leaf first;
    MIREHOLT_JSON_FIELDS(Tree, scale, open, leaves, first)
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;  // readers report refusals; keep the run's output short
    quiet.Clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Tree t = engine::JsonUtility::FromJson<Tree>(text);
        (void)engine::JsonUtility::ToJson(t);
    } catch (const engine::JsonException&) {
    }
    engine::XmlDocument doc;
    if (doc.Parse(text)) (void)doc.root();
    return 0;
}
