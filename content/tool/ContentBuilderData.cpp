// Typed assets: "KEY TYPE FILE [sprites=NAME[,NAME...]]" lines of data.list, FILE a JSON object in
// data/. The program reads the file as an object of TYPE; the tool checks what it can without
// knowing the type: the file is JSON with an object at its root, and every non-empty text held
// by a member named in sprites= (at any depth) is the key of a sprite of the content, spelt
// exactly as its sheet gives it.
#include <filesystem>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "content/tool/ContentBuilder.h"
#include "content/tool/ListFile.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonException.h"
#include "engine/io/JsonUtility.h"

namespace mireholt::content {

namespace {

constexpr size_t kMaxDataBytes = 4 * 1024 * 1024;

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// Every text held by a member of one of `names`, anywhere below value, with its path.
void CollectReferences(const nlohmann::json& value, const std::set<std::string>& names, const std::string& path,
                       std::vector<std::pair<std::string, std::string>>& out) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string at = path + "/" + it.key();
            if (names.count(it.key()) && it->is_string()) {
                if (!it->get<std::string>().empty()) out.emplace_back(at, it->get<std::string>());
            } else {
                CollectReferences(*it, names, at, out);
            }
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) CollectReferences(value[i], names, path + "/" + std::to_string(i), out);
    }
}

} // namespace

void ContentBuilder::ReadDataList(const std::string& listName) {
    namespace fs = std::filesystem;
    const std::string path = sourceDir_ + "/" + listName;
    if (!fs::exists(path)) return;
    std::vector<ListFile::Line> lines;
    std::string error;
    if (!ListFile::Read(path, lines, error)) {
        Problem(listName, error);
        return;
    }
    std::set<std::string> spriteKeys;
    for (const engine::ContentEntry& e : index_.entries)
        if (e.kind == engine::AssetKind::Sprite) spriteKeys.insert(e.key);
    for (const ListFile::Line& line : lines) {
        const std::string where = listName + ":" + std::to_string(line.number);
        const auto& f = line.fields;
        if (f.size() != 3 && f.size() != 4) {
            Problem(where, "a line is 'KEY TYPE FILE [sprites=NAME,...]'");
            continue;
        }
        if (!engine::ContentIndex::IsTypeName(f[1])) {
            Problem(where, "the type '" + f[1] + "' must be a letter followed by letters and digits");
            continue;
        }
        std::set<std::string> referenceNames;
        if (f.size() == 4) {
            if (!f[3].starts_with("sprites=") || f[3].size() == 8) {
                Problem(where, "bad option '" + f[3] + "' (known: sprites=NAME,...)");
                continue;
            }
            for (const std::string& n : SplitCommas(f[3].substr(8))) referenceNames.insert(n);
        }
        const std::string& file = f[2];
        if (!engine::ContentIndex::IsSafeFileName(file) || file.find('/') != std::string::npos ||
            fs::path(file).extension() != ".json") {
            Problem(where, "the file '" + file + "' must be a plain .json name");
            continue;
        }
        const std::string source = sourceDir_ + "/data/" + file;
        std::vector<uint8_t> bytes;
        if (!engine::AtomicFile::ReadAll(source, bytes, kMaxDataBytes, &error)) {
            Problem(where, "the file data/" + file + " cannot be read: " + error);
            continue;
        }
        nlohmann::json root;
        try {
            root = engine::JsonUtility::ParseObject(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } catch (const engine::JsonException& e) {
            Problem(where, "data/" + file + " is not a JSON object: " + e.what());
            continue;
        }
        std::vector<std::pair<std::string, std::string>> references;
        CollectReferences(root, referenceNames, "", references);
        bool ok = true;
        for (const auto& [at, key] : references) {
            if (spriteKeys.count(key)) continue;
            Problem(where, "data/" + file + " " + at + ": '" + key + "' is no sprite of the content");
            ok = false;
        }
        if (!ok || !ClaimKey(f[0], where)) continue;
        const std::string output = "data/" + file;
        files_.push_back({source, output, false, f[0]});
        engine::ContentEntry entry;
        entry.key = f[0];
        entry.kind = engine::AssetKind::Data;
        entry.file = output;
        entry.assetType = f[1];
        index_.entries.push_back(std::move(entry));
    }
}

} // namespace mireholt::content
