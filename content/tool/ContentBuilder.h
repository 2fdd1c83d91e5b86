#pragma once
#include <map>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "content/tool/ImportReferenceWriter.h"
#include "content/tool/SpritePainter.h"
#include "engine/assets/ContentIndex.h"
#include "engine/io/EncryptedTextCodec.h"

namespace mireholt::content {

// "#RRGGBB" or "#RRGGBBAA"; none for anything else.
std::optional<engine::Color32> ParseColour(std::string_view text);

// Turns the readable sources of the content folder into the folder the program loads:
//   sprites/<sheet>.sprites  one sprite sheet each: drawn sprites, packed into sprites/<sheet>.png
//   texts.list               text assets copied from text/ as they are
//   tables.list              text tables from tables/, sealed into tables/<name>.bytes
//   materials.list           flat-colour materials, held in the index itself
//   data.list                typed assets: JSON files from data/, checked and copied
//   (drawn)                  the picture importer's reference pictures (ImportReferenceWriter)
// and, written last, the content index (index.json) of every key. Nothing is written when a list
// has a problem (a bad line, a missing file, a key that is not ASCII or collides with another
// ignoring ASCII case); problems() then says what and where.
class ContentBuilder {
public:
    ContentBuilder(std::string sourceDir, std::string outDir, engine::EncryptedTextCodec::Keys keys);

    bool Run();
    const std::vector<std::string>& problems() const { return problems_; }

    // The sheets hold this many 32 × 32 cells a row.
    static constexpr int SheetColumns = 16;

private:
    struct SpriteSpec {
        std::string key;
        SpritePainter::Shape shape = SpritePainter::Shape::Block;
        engine::Color32 fill;
        engine::Color32 outline;
        engine::Color32 accent;
        engine::Vector2 pivot{0.5f, 0.5f};
        float pixelsPerUnit = 32.0f;
        engine::Vector4 border;
        int frame = 0;
        int frameCount = 1;
    };
    struct Sheet {
        std::string name;  // the list file's stem
        std::string file;  // relative output path
        std::vector<SpriteSpec> sprites;
    };
    struct CopiedFile {
        std::string source;
        std::string output;  // relative to the output folder
        bool seal = false;
        std::string key;
    };

    void ReadSheet(const std::string& path);
    void ReadMaterialList(const std::string& listName);
    // After the sheets: the sprite references of the files are checked against them.
    void ReadDataList(const std::string& listName);
    void ReadFileList(const std::string& listName, const std::string& sourceFolder, const std::string& outFolder,
                      bool seal);
    // Checks the key and claims it; false (with a problem noted) when it cannot be used.
    bool ClaimKey(const std::string& key, const std::string& where);
    void Problem(const std::string& where, const std::string& message);
    bool Write();
    bool WriteSheet(const Sheet& sheet);
    void AddImportReferences();

    std::string sourceDir_;
    std::string outDir_;
    engine::EncryptedTextCodec::Keys keys_;
    std::vector<std::string> problems_;
    std::map<std::string, std::string> claimed_;  // folded key → where it was first given
    std::vector<Sheet> sheets_;
    std::vector<CopiedFile> files_;
    engine::ContentIndex index_;
    ImportReferenceWriter references_;
};

} // namespace mireholt::content
