// Flat-colour materials: "KEY #RRGGBB[AA]" lines. A material is only a name and a tint, so it
// lives in the content index itself and no file is written for it.
#include <filesystem>

#include "content/tool/ContentBuilder.h"
#include "content/tool/ListFile.h"

namespace mireholt::content {

void ContentBuilder::ReadMaterialList(const std::string& listName) {
    const std::string path = sourceDir_ + "/" + listName;
    if (!std::filesystem::exists(path)) return;
    std::vector<ListFile::Line> lines;
    std::string error;
    if (!ListFile::Read(path, lines, error)) {
        Problem(listName, error);
        return;
    }
    for (const ListFile::Line& line : lines) {
        const std::string where = listName + ":" + std::to_string(line.number);
        std::optional<engine::Color32> colour;
        if (line.fields.size() != 2 || !(colour = ParseColour(line.fields[1]))) {
            Problem(where, "a line is 'KEY #RRGGBB' or 'KEY #RRGGBBAA'");
            continue;
        }
        if (!ClaimKey(line.fields[0], where)) continue;
        engine::ContentEntry entry;
        entry.key = line.fields[0];
        entry.kind = engine::AssetKind::Material;
        entry.color = engine::Color(colour->r / 255.0f, colour->g / 255.0f, colour->b / 255.0f, colour->a / 255.0f);
        index_.entries.push_back(std::move(entry));
    }
}

} // namespace mireholt::content
