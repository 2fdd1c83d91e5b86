#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "preview/CatalogueNames.h"
#include "shell/ShellFixture.h"

namespace mireholt {

// One catalogue line with all 56 cells: category table key, id and icon path, every other cell
// empty unless set.
struct TableRow {
    std::array<std::string, CatalogueNames::CellCount> cells;

    TableRow(std::string_view category, std::string_view id, std::string_view icon = "") {
        cells[0] = category;
        cells[1] = id;
        cells[2] = icon;
    }
    TableRow& Set(size_t column, std::string value) {
        cells[column] = std::move(value);
        return *this;
    }
    std::string Line() const {
        std::string line;
        for (size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
        return line;
    }
};

inline std::string Table(std::initializer_list<TableRow> rows) {
    std::string text;
    for (const TableRow& r : rows) text += r.Line() + "\n";
    return text;
}

// The category table key of list k.
inline std::string_view Key(int k) { return CatalogueNames::TableKeys[static_cast<size_t>(k)]; }

class PreviewFixture : public ShellFixture {};

} // namespace mireholt
