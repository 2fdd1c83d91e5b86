/*
 * Turns the decoded catalogue table into items sorted by category, and resolves object paths in
 * the scene. Parse cuts the text into lines, SplitCells cuts a line into views of that text,
 * TableKeyIndex picks the list, and the cells are unescaped or read as flags into a new item.
 * FindSceneObject unescapes its path and searches under the given root, then hands over to
 * FindPathFromSceneRoot, which takes the path as it is.
 */
#include "preview/CatalogDatabase.h"

#include "engine/core/Scene.h"
#include "shell/AsyncAssetLoader.h"

namespace mireholt {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Folds only A to Z, independent of locale; any other byte must match exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The cells of one line, empty ones kept; stops after `limit` cells.
size_t SplitCells(std::string_view line, std::array<std::string_view, CatalogueNames::CellCount>& cells) {
    // Two tabs in a row give an empty cell: "a", tab, tab, "b" makes three cells. When the line
    // runs out early, the remaining entries keep what an earlier line left there, so the caller
    // must check the count before reading them.
    size_t count = 0, start = 0;
    while (count < cells.size()) {
        size_t tab = line.find('\t', start);
        cells[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return count;
}

} // namespace

bool CatalogDatabase::ParseFlag(std::string_view cell) {
    return cell == "1" || EqualsIgnoreAsciiCase(cell, CatalogueNames::TrueWord);
}

std::string CatalogDatabase::Unescape(std::string_view text) { return AsyncAssetLoader::NormalizeKey(text); }

int CatalogDatabase::TableKeyIndex(std::string_view tableKey) {
    for (size_t k = 0; k < CatalogueNames::TableKeys.size(); ++k)
        if (CatalogueNames::TableKeys[k] == tableKey) return static_cast<int>(k);
    return -1;
}

void CatalogDatabase::Add(std::string_view tableKey, ItemPtr item) {
    int k = TableKeyIndex(tableKey);
    if (k >= 0) lists[static_cast<size_t>(k)].push_back(std::move(item));
}

int CatalogDatabase::CountItems(const CatalogDatabase* database) {
    if (!database) return 0;
    size_t n = 0;
    for (const ItemList& list : database->lists) n += list.size();
    return static_cast<int>(n);
}

std::shared_ptr<CatalogDatabase> CatalogDatabase::Parse(std::string_view text, engine::Transform* root) {
    auto database = std::make_shared<CatalogDatabase>();
    while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // Both arrays are reused from row to row. That works because short rows are skipped before any
    // cell is read, and an accepted row overwrites every path.
    std::array<std::string_view, CatalogueNames::CellCount> cells;
    std::array<std::string, CatalogItem::PartCount> paths;
    bool first = true;
    size_t start = 0;
    while (start < text.size()) {
        // A CR LF pair ends the line at the CR and leaves an empty line before the LF, which the
        // check below drops; either character alone works too.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // Only the first line that is not blank can be the heading; a later one with the same
        // prefix is treated as data.
        const bool isFirst = first;
        first = false;
        if (isFirst && line.starts_with(CatalogueNames::HeaderPrefix)) continue;
        if (SplitCells(line, cells) < cells.size()) continue;
        // Rows of another category are not worth the item.
        const int list = TableKeyIndex(cells[0]);
        if (list < 0) continue;
        auto item = std::make_shared<CatalogItem>();
        item->id = Unescape(cells[1]);
        item->iconPath = Unescape(cells[2]);
        for (int k = 0; k < CatalogItem::PartCount; ++k) paths[static_cast<size_t>(k)] = Unescape(cells[3 + static_cast<size_t>(k)]);
        item->usesOwnMaterial = ParseFlag(cells[12]);
        for (size_t k = 0; k < CatalogItem::MaterialCount; ++k) item->materialPath[k] = Unescape(cells[13 + k]);
        for (size_t k = 0; k < CatalogItem::BaseGroupCount; ++k) item->hidesBase[k] = ParseFlag(cells[16 + k]);
        for (size_t k = 0; k < CatalogItem::SlotCount; ++k) item->inSlot[k] = ParseFlag(cells[25 + k]);
        for (size_t k = 0; k < CatalogItem::RuleFlagCount; ++k) item->ruleFlag[k] = ParseFlag(cells[48 + k]);
        item->SetPartPaths(root, paths);
        database->lists[static_cast<size_t>(list)].push_back(std::move(item));
    }
    return database;
}

engine::GameObject* CatalogDatabase::FindSceneObject(engine::Transform* root, std::string_view path) {
    const std::string unescaped = Unescape(path);
    // An empty path finds nothing, rather than being passed on to Find.
    if (!root || unescaped.empty()) return nullptr;
    if (engine::Transform* found = root->Find(unescaped)) return found->gameObject();
    return FindPathFromSceneRoot(root, unescaped);
}

engine::GameObject* CatalogDatabase::FindPathFromSceneRoot(engine::Transform* root, std::string_view path) {
    if (!root) return nullptr;
    const engine::Scene scene = root->gameObject()->scene();
    if (!scene.IsValid()) return nullptr;
    std::vector<std::string_view> segments;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // There is at least one segment even for an empty path, so segments[0] is valid. "A/B/C"
        // looks for a root object A, then B under it, then C under that.
        segments.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    engine::Transform* at = nullptr;
    for (engine::GameObject* g : scene.GetRootGameObjects())
        if (g->name() == segments[0]) {
            // The first root object of that name is final; another with the same name is not tried
            // when the rest of the path fails.
            at = g->transform();
            break;
        }
    for (size_t i = 1; at && i < segments.size(); ++i) at = at->Find(segments[i]);
    return at ? at->gameObject() : nullptr;
}

} // namespace mireholt
