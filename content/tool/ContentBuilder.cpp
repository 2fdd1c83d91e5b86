/*
 * Reads lists of keyed assets, gathers the problems found in them, and writes the output folder
 * only if there are none. Run empties the state, then the readers claim keys in one shared map and
 * add to the index, the sheet plans and the file copies. Write then paints the sheets, copies or
 * encrypts the files and stores the index last. A sprite's rectangle is computed while reading and
 * its pixels are placed while writing, so both steps must keep the same cell layout.
 */
#include "content/tool/ContentBuilder.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "content/tool/ListFile.h"
#include "content/tool/SpritePainter.h"
#include "engine/assets/AssetKey.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Crypto.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"

namespace mireholt::content {

namespace fs = std::filesystem;
using engine::Color32;

namespace {

constexpr size_t kMaxSourceBytes = 16 * 1024 * 1024;

} // namespace

// The length settles the byte count, so after a successful FromHex at least three bytes are there
// to read. "#10203080" becomes 16, 32, 48 with alpha 128; "#102030" has no fourth byte and gets
// alpha 255.
std::optional<Color32> ParseColour(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    engine::Crypto::Bytes bytes;
    if (!engine::Crypto::FromHex(text.substr(1), bytes)) return std::nullopt;
    return Color32(bytes[0], bytes[1], bytes[2], bytes.size() == 4 ? bytes[3] : 255);
}

namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, and
// the end test then refuses a text such as "1.5x". An empty text, a leading blank or a plus sign
// fails too.
std::optional<float> ParseFloat(std::string_view text) {
    float v = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<int> ParseInt(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// "L,B,R,T": four whole texel counts that leave room inside a cell.
std::optional<engine::Vector4> ParseBorder(std::string_view text) {
    int v[4];
    for (int i = 0; i < 4; ++i) {
        // The first three numbers end at a comma and the fourth takes all that is left. A fifth
        // number therefore stays in the last part, where its comma makes ParseInt fail:
        // "4,4,4,4,4" is refused at "4,4".
        const size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return std::nullopt;
        std::optional<int> n = ParseInt(text.substr(0, comma));
        if (!n || *n < 0) return std::nullopt;
        v[i] = *n;
        text = i < 3 ? text.substr(comma + 1) : std::string_view();
    }
    // Left plus right, and bottom plus top, may fill the cell but not exceed it: in a cell of 32
    // texels, 20 and 12 pass, 20 and 13 do not.
    if (v[0] + v[2] > SpritePainter::CellSize || v[1] + v[3] > SpritePainter::CellSize) return std::nullopt;
    return engine::Vector4(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                           static_cast<float>(v[3]));
}

// A sheet or output name: lower-case letters, digits, '_' and '-'.
bool IsPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

} // namespace

ContentBuilder::ContentBuilder(std::string sourceDir, std::string outDir, engine::EncryptedTextCodec::Keys keys)
    : sourceDir_(std::move(sourceDir)), outDir_(std::move(outDir)), keys_(std::move(keys)) {}

void ContentBuilder::Problem(const std::string& where, const std::string& message) {
    problems_.push_back(where + ": " + message);
}

bool ContentBuilder::ClaimKey(const std::string& key, const std::string& where) {
    if (!engine::AssetKey::IsAscii(key)) {
        Problem(where, "the key '" + key + "' is not ASCII");
        return false;
    }
    std::string why;
    if (!engine::AssetKey::IsValid(key, &why)) {
        Problem(where, "the key '" + key + "' is not usable: " + why);
        return false;
    }
    // emplace keeps the first holder, so the message can name where the key was first given. The
    // map serves the whole run: "Stone" in one list and "stone" in another collide.
    auto [it, fresh] = claimed_.emplace(engine::AssetKey::Fold(key), where);
    if (!fresh) {
        Problem(where, "the key '" + key + "' collides with the key given at " + it->second +
                           " (keys are compared ignoring ASCII case)");
        return false;
    }
    return true;
}

// One sheet list: "sheet KEY" names the whole sheet as a texture; every other line is
// "KEY SHAPE FILL [outline=#RRGGBB] [accent=#RRGGBB] [pivot=X,Y] [ppu=N] [frames=N] [border=L,B,R,T]".
void ContentBuilder::ReadSheet(const std::string& path) {
    Sheet sheet;
    sheet.name = fs::path(path).stem().string();
    const std::string fileWhere = "sprites/" + fs::path(path).filename().string();
    if (!IsPlainName(sheet.name)) {
        Problem(fileWhere, "a sheet's file name must be lower-case letters, digits, '_' or '-'");
        return;
    }
    sheet.file = "sprites/" + sheet.name + ".png";
    std::vector<ListFile::Line> lines;
    std::string error;
    if (!ListFile::Read(path, lines, error)) {
        Problem(fileWhere, error);
        return;
    }
    for (const ListFile::Line& line : lines) {
        const std::string where = fileWhere + ":" + std::to_string(line.number);
        const auto& f = line.fields;
        if (f[0] == "sheet") {
            if (f.size() != 2) {
                Problem(where, "a sheet line is 'sheet KEY'");
                continue;
            }
            if (ClaimKey(f[1], where))
                index_.entries.push_back({f[1], engine::AssetKind::Texture2D, sheet.file, {}, {0.5f, 0.5f}, 32.0f, {}});
            continue;
        }
        if (f.size() < 3) {
            Problem(where, "a sprite line is 'KEY SHAPE FILL [options]'");
            continue;
        }
        SpriteSpec spec;
        spec.key = f[0];
        std::optional<SpritePainter::Shape> shape = SpritePainter::ShapeFromName(f[1]);
        std::optional<Color32> fill = ParseColour(f[2]);
        if (!shape) {
            Problem(where, "unknown shape '" + f[1] + "' (known: " + std::string(SpritePainter::ShapeNames()) + ")");
            continue;
        }
        if (!fill) {
            Problem(where, "the fill colour must be #RRGGBB or #RRGGBBAA");
            continue;
        }
        spec.shape = *shape;
        spec.fill = *fill;
        // Outline and accent start from the fill and are set before the options are read, so that
        // an option can replace them.
        spec.outline = SpritePainter::DefaultOutline(*fill);
        spec.accent = *fill;
        bool ok = true;
        for (size_t i = 3; i < f.size() && ok; ++i) {
            // Without '=' the name is the whole option and the value is empty. A known name with a
            // value out of range, such as frames=0 or frames=257, matches no branch and ends as a
            // bad option, just like an unknown name.
            size_t eq = f[i].find('=');
            std::string name = f[i].substr(0, eq), value = eq == std::string::npos ? "" : f[i].substr(eq + 1);
            if (name == "outline" && ParseColour(value)) {
                spec.outline = *ParseColour(value);
            } else if (name == "accent" && ParseColour(value)) {
                spec.accent = *ParseColour(value);
            } else if (name == "ppu" && ParseFloat(value) && *ParseFloat(value) > 0.0f) {
                spec.pixelsPerUnit = *ParseFloat(value);
            } else if (name == "frames" && ParseInt(value) && *ParseInt(value) >= 1 && *ParseInt(value) <= 256) {
                spec.frameCount = *ParseInt(value);
            } else if (name == "border" && ParseBorder(value)) {
                spec.border = *ParseBorder(value);
            } else if (name == "pivot" && value.find(',') != std::string::npos &&
                       ParseFloat(value.substr(0, value.find(','))) && ParseFloat(value.substr(value.find(',') + 1))) {
                spec.pivot = {*ParseFloat(value.substr(0, value.find(','))),
                              *ParseFloat(value.substr(value.find(',') + 1))};
            } else {
                Problem(where, "bad option '" + f[i] + "'");
                ok = false;
            }
        }
        if (!ok) continue;
        // A sequence: frames numbered from 0, each under "KEY n".
        if (spec.frameCount > 1) {
            // A line with the key torch and frames=3 claims "torch 0", "torch 1" and "torch 2",
            // but not "torch" itself. Each frame becomes a sprite with its own cell on the sheet.
            for (int n = 0; n < spec.frameCount; ++n) {
                SpriteSpec frame = spec;
                frame.key = spec.key + " " + std::to_string(n);
                frame.frame = n;
                if (ClaimKey(frame.key, where)) sheet.sprites.push_back(frame);
            }
        } else if (ClaimKey(spec.key, where)) {
            sheet.sprites.push_back(spec);
        }
    }
    if (sheet.sprites.empty()) return;
    // Division rounded up: 17 sprites at 16 a row give (17 + 15) / 16 = 2 rows.
    const int rows = static_cast<int>((sheet.sprites.size() + SheetColumns - 1) / SheetColumns);
    const int cell = SpritePainter::CellSize;
    for (size_t i = 0; i < sheet.sprites.size(); ++i) {
        const SpriteSpec& s = sheet.sprites[i];
        int col = static_cast<int>(i) % SheetColumns, row = static_cast<int>(i) / SheetColumns;
        // Row 0 gets the largest y. Of 17 sprites, the first gets y = (2 - 1 - 0) × 32 = 32 and
        // the last, alone in row 1, gets y = 0. WriteSheet places the pixels by the same formula;
        // changing only one of the two would make keys show the wrong pictures.
        engine::Rect rect(static_cast<float>(col * cell), static_cast<float>((rows - 1 - row) * cell),
                          static_cast<float>(cell), static_cast<float>(cell));
        index_.entries.push_back({s.key, engine::AssetKind::Sprite, sheet.file, rect, s.pivot, s.pixelsPerUnit, s.border});
    }
    sheets_.push_back(std::move(sheet));
}

// "KEY FILE" lines; FILE is a plain name inside sourceFolder.
void ContentBuilder::ReadFileList(const std::string& listName, const std::string& sourceFolder,
                                  const std::string& outFolder, bool seal) {
    const std::string path = sourceDir_ + "/" + listName;
    // The list is optional: without it there is nothing to add and no problem to note.
    if (!fs::exists(path)) return;
    std::vector<ListFile::Line> lines;
    std::string error;
    if (!ListFile::Read(path, lines, error)) {
        Problem(listName, error);
        return;
    }
    for (const ListFile::Line& line : lines) {
        const std::string where = listName + ":" + std::to_string(line.number);
        if (line.fields.size() != 2) {
            Problem(where, "a line is 'KEY FILE'");
            continue;
        }
        const std::string& key = line.fields[0];
        const std::string& file = line.fields[1];
        fs::path name(file);
        if (!engine::ContentIndex::IsSafeFileName(file) || file.find('/') != std::string::npos ||
            !IsPlainName(name.stem().string())) {
            Problem(where, "the file '" + file + "' must be a plain name (lower-case letters, digits, '_', '-')");
            continue;
        }
        const std::string source = sourceDir_ + "/" + sourceFolder + "/" + file;
        // Looked up while reading, so a missing file is found before Write removes the earlier
        // output.
        if (!fs::is_regular_file(source)) {
            Problem(where, "the file " + sourceFolder + "/" + file + " does not exist");
            continue;
        }
        if (!ClaimKey(key, where)) continue;
        std::string output = outFolder + "/" + (seal ? name.stem().string() + ".bytes" : file);
        // Sealing replaces the extension, so two sources can meet in one output: prices.csv and
        // prices.txt would both become tables/prices.bytes. The entry is still added below, but
        // the noted problem keeps Run from calling Write.
        for (const CopiedFile& other : files_)
            if (other.output == output) Problem(where, "a second asset would be written to " + output);
        files_.push_back({source, output, seal, key});
        index_.entries.push_back({key, engine::AssetKind::TextAsset, output, {}, {0.5f, 0.5f}, 32.0f, {}});
    }
}

bool ContentBuilder::WriteSheet(const Sheet& sheet) {
    const int cell = SpritePainter::CellSize;
    const int count = static_cast<int>(sheet.sprites.size());
    // A sheet of fewer than 16 sprites is only as wide as it needs to be: 5 sprites give 5 × 32 =
    // 160 texels. Columns count from the left, so the rectangles from ReadSheet still fit.
    const int columns = std::min(count, SheetColumns);
    const int rows = (count + SheetColumns - 1) / SheetColumns;
    auto texture = engine::Texture2D::Create(columns * cell, rows * cell);
    for (int i = 0; i < count; ++i) {
        const SpriteSpec& s = sheet.sprites[static_cast<size_t>(i)];
        SpritePainter::Cell pixels = SpritePainter::Paint(s.shape, s.fill, s.outline, s.accent, s.frame, s.frameCount);
        references_.AddSprite(s.key, pixels);
        int col = i % SheetColumns, row = i / SheetColumns;
        // Row 0 of a painted cell goes to the highest texture row of its place. For the first
        // sprite of a two-row sheet that is (2 - 1 - 0) × 32 + 31 = 63.
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                texture->SetPixel32(col * cell + x, (rows - 1 - row) * cell + (cell - 1 - y),
                                    pixels[static_cast<size_t>(y * cell + x)]);
    }
    std::vector<uint8_t> png = engine::ImageConversion::EncodeToPNG(*texture);
    std::string error;
    if (png.empty() || !engine::AtomicFile::Write(outDir_ + "/" + sheet.file, png, &error)) {
        Problem(sheet.file, "cannot be written " + error);
        return false;
    }
    return true;
}

bool ContentBuilder::Write() {
    std::error_code ec;
    // Removing the index first and writing it last keeps a run that fails in between from leaving
    // an index over half-written folders.
    fs::remove(outDir_ + "/" + std::string(engine::ContentIndex::FileName), ec);
    for (const char* folder : {"sprites", "text", "tables", "data"}) {
        fs::remove_all(outDir_ + "/" + folder, ec);
        fs::create_directories(outDir_ + "/" + folder, ec);
        if (ec) {
            Problem(outDir_ + "/" + folder, "cannot be created: " + ec.message());
            return false;
        }
    }
    for (const Sheet& sheet : sheets_)
        if (!WriteSheet(sheet)) return false;
    for (const CopiedFile& f : files_) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!engine::AtomicFile::ReadAll(f.source, bytes, kMaxSourceBytes, &error)) {
            Problem(f.source, "cannot be read: " + error);
            return false;
        }
        if (f.seal) {
            // The IV comes from the key and the text, so a rebuild writes the same bytes.
            std::string seed = "mireholt-content-iv";
            // The zero byte marks where a part ends. Without it, key "ab" with text "c" and key
            // "a" with text "bc" would run together into the same seed and so share an IV.
            seed.push_back('\0');
            seed += f.key;
            seed.push_back('\0');
            seed.append(bytes.begin(), bytes.end());
            engine::Crypto::Bytes iv = engine::Crypto::HmacSha256(keys_.macKey, engine::Crypto::AsBytes(seed));
            iv.resize(engine::EncryptedTextCodec::IvSize);
            bytes = engine::EncryptedTextCodec::Encrypt(std::string(bytes.begin(), bytes.end()), iv, keys_);
        }
        if (!engine::AtomicFile::Write(outDir_ + "/" + f.output, bytes, &error)) {
            Problem(f.output, "cannot be written: " + error);
            return false;
        }
    }
    std::string error;
    // Needs the painted cells that WriteSheet handed over, so it comes after the sheets.
    if (!references_.Write(outDir_, error)) {
        Problem("ImportReference", error);
        return false;
    }
    if (!engine::AtomicFile::Write(outDir_ + "/" + std::string(engine::ContentIndex::FileName), index_.ToJson(),
                                   &error)) {
        Problem(std::string(engine::ContentIndex::FileName), "cannot be written: " + error);
        return false;
    }
    return true;
}

void ContentBuilder::AddImportReferences() {
    // Called after the lists, so when a list already holds one of these keys, the problem is noted
    // at "import references" and names the list's line. The key is claimed before the entry is
    // moved from.
    for (engine::ContentEntry& e : ImportReferenceWriter::BackgroundEntries())
        if (ClaimKey(e.key, "import references")) index_.entries.push_back(std::move(e));
}

bool ContentBuilder::Run() {
    // A second call must start empty, or every key would collide with its own claim from the run
    // before.
    references_ = {};
    problems_.clear();
    claimed_.clear();
    sheets_.clear();
    files_.clear();
    index_.entries.clear();

    std::vector<std::string> sheetLists;
    std::error_code ec;
    // With the error code, a missing sprites folder gives an empty loop instead of an exception.
    for (const fs::directory_entry& e : fs::directory_iterator(sourceDir_ + "/sprites", ec))
        if (e.is_regular_file() && e.path().extension() == ".sprites") sheetLists.push_back(e.path().string());
    // Directory order is unspecified. Sorting fixes the order of sheets and index entries, and
    // which of two colliding keys counts as the first.
    std::sort(sheetLists.begin(), sheetLists.end());
    for (const std::string& list : sheetLists) ReadSheet(list);
    ReadFileList("texts.list", "text", "text", false);
    ReadFileList("tables.list", "tables", "tables", true);
    ReadMaterialList("materials.list");
    ReadDataList("data.list");
    AddImportReferences();
    // Tested only after all the reading, so one failed run can report problems from several lists
    // while the output folder stays untouched.
    if (!problems_.empty()) return false;
    return Write();
}

} // namespace mireholt::content
