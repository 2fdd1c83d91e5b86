/*
 * Builds save data in memory, as current, MAC-less or legacy XML bytes, and as files on disk, so
 * tests can feed known input to the save code. Tests derive from the fixture, which points the
 * application paths at a new temporary folder before each test and removes it afterwards. Its path
 * helpers ask SavePaths for the folders, so they hold only while that setup is in force. The
 * loading helpers go through SaveStorage and reduce the result to a piece count, which is enough
 * to tell one layout from another.
 */
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/io/Crypto.h"
#include "engine/io/DeploymentSettings.h"
#include "saves/SaveCodec.h"
#include "saves/SaveData.h"
#include "saves/SaveFormat.h"
#include "saves/SavePaths.h"
#include "saves/SaveStorage.h"

namespace savetest {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// A fresh folder, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp overwrites the six X characters in place, so the string needs a writable buffer
        // and holds the real folder name afterwards. A TMPDIR that is set but empty counts as
        // unset and gives /tmp.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/mireholt-saves-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing, since an exception leaving
        // a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Two owners of one path would mean that the first to go deletes the folder under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The name doubles as the sprite id. Each call makes a new record, so a test may edit one piece
// without touching another.
inline std::shared_ptr<mireholt::PlacedObjectData> Piece(float x, float y, std::string name = "stone_wall",
                                                         int category = 1, int layer = 3, float z = 0.0f) {
    auto p = std::make_shared<mireholt::PlacedObjectData>();
    p->Name = name;
    p->SpriteId = name;
    p->Category = category;
    p->Layer = layer;
    p->X = x;
    p->Y = y;
    p->Z = z;
    return p;
}

// A complete document with `pieces` pieces on the board, and optionally a thumbnail.
inline mireholt::SaveData Layout(int pieces, Bytes thumbnail = {}, int tab = 0) {
    mireholt::SaveData d;
    d.Thumbnail = mireholt::MakeBytes(std::move(thumbnail));
    d.ReservedData = mireholt::MakeBytes();
    d.BackgroundTab = tab;
    // Pieces fill rows of 80 cells, x from -39 to 40 and y from -29 to 30. Piece 0 lies at (-39,
    // -29), piece 79 at (40, -29) and piece 80 starts the next row at (-39, -28). After 4800
    // pieces the cells repeat, so a larger count stacks pieces on the same places.
    for (int i = 0; i < pieces; ++i)
        d.PlacedObjects->push_back(Piece(static_cast<float>(i % 80 - 39), static_cast<float>(i / 80 % 60 - 29)));
    return d;
}

// A null document and an absent list both count as zero, so callers need no check of their own
// before asking.
inline size_t PieceCount(const std::shared_ptr<mireholt::SaveData>& d) {
    return d && d->PlacedObjects ? d->PlacedObjects->size() : 0;
}

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes Encode(const mireholt::SaveData& d) {
    return mireholt::SaveCodec::Encode(d, mireholt::save_format::kMaxSaveFileBytes);
}

// The save keys, derived here independently of the store, for building older forms by hand.
inline Bytes CipherKey() {
    // SHA-256 turns a passphrase of whatever length into the 32 bytes that AES-256 needs as its
    // key.
    return engine::Crypto::Sha256(engine::Crypto::AsBytes(engine::DeploymentSettings::Get().saveKeyPassphrase));
}
inline Bytes MacKey() {
    // The MAC key comes from its own passphrase setting, apart from the one behind the cipher key.
    return engine::Crypto::Sha256(engine::Crypto::AsBytes(engine::DeploymentSettings::Get().saveMacPassphrase));
}

// IV and ciphertext of plaintext, without a MAC (the oldest form).
inline Bytes SealWithoutMac(std::span<const uint8_t> plaintext) {
    // CBC takes an IV of one AES block, 16 bytes. It is random, so sealing the same plaintext
    // twice gives different bytes and tests should compare decoded content instead.
    Bytes iv = engine::Crypto::RandomBytes(16);
    Bytes ct;
    engine::Crypto::EncryptAes256Cbc(CipherKey(), iv, plaintext, ct);
    // The IV goes in front because a reader needs it before it can decrypt: bytes 0 to 15 are the
    // IV and the ciphertext starts at 16.
    iv.insert(iv.end(), ct.begin(), ct.end());
    return iv;
}

// Missing parent folders are created first, because opening the stream would not create them.
// Existing content is replaced, not appended to.
inline void WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// The temporary byte vector lives until the inner call returns, so the span made from it stays
// valid for the whole write.
inline void WriteFile(const std::string& path, std::string_view text) { WriteFile(path, ToBytes(text)); }

// A file that cannot be opened gives an empty result, the same as an empty file. Check that it
// exists where the difference matters.
inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets a file's last-write time to `secondsAgo` before now.
inline void SetAge(const std::string& path, int secondsAgo) {
    // Access and modification time are both set, in whole seconds. A negative age puts the file in
    // the future.
    struct utimbuf times;
    times.actime = times.modtime = std::time(nullptr) - secondsAgo;
    ::utime(path.c_str(), &times);
}

// The objects text is inserted as it is, without escaping, so it must already be valid XML. The
// root name goes into both the opening and the closing tag, which keeps the document well formed
// when a test passes another root.
inline std::string LegacyXml(const std::string& objects, const std::string& root = "LegacySaveFile") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root +
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n  <Objects>\n" + objects +
           "  </Objects>\n</" + root + ">\n";
}

// With position set, X, Y and Z are written as zero and the real coordinates go into the nested
// Position element, so a reader that uses the wrong pair ends up at the origin. to_string writes
// six decimals, so 1.5 becomes 1.500000.
inline std::string LegacyObject(const std::string& name, float x, float y, int tab = 0, bool position = false) {
    std::string xy = position ? "<X>0</X><Y>0</Y><Z>0</Z><Position><x>" + std::to_string(x) + "</x><y>" +
                                    std::to_string(y) + "</y><z>0.5</z></Position>"
                              : "<X>" + std::to_string(x) + "</X><Y>" + std::to_string(y) + "</Y><Z>0</Z>";
    return "    <LegacyPlacedObject><Name>" + name + "</Name><SpriteId>" + name +
           "</SpriteId><Category>2</Category><Layer>4</Layer>" + xy + "<Tab>" + std::to_string(tab) +
           "</Tab></LegacyPlacedObject>\n";
}

// Each test runs against its own data folder, so slots of one test never meet another's.
class SaveFolderTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::make_unique<TempDir>();
        engine::Application::ConfigurePaths(dir_->path());
        engine::PlayerPrefs::Unload();
        mireholt::SavePaths::SetAlternativeRootsForTesting(std::nullopt);
    }
    void TearDown() override {
        // The folder goes last, so the roots and preferences are reset while the paths they were
        // used with still exist.
        mireholt::SavePaths::SetAlternativeRootsForTesting(std::nullopt);
        engine::PlayerPrefs::Unload();
        dir_.reset();
    }

    std::string Root() const { return mireholt::SavePaths::GetRootFolder(); }
    std::string Slots() const { return mireholt::SavePaths::SlotsFolder(); }
    std::string Backups() const { return mireholt::SavePaths::BackupFolder(); }
    // Only joins text: the file is neither created nor checked, and the name is used unchanged.
    std::string SlotFile(const std::string& name) const {
        return Slots() + "/" + name + std::string(mireholt::save_format::kSaveFileExtension);
    }
    std::string RootFile(const std::string& name) const {
        return Root() + "/" + name + std::string(mireholt::save_format::kSaveFileExtension);
    }
    std::string XmlFile(const std::string& name) const { return Root() + "/" + name + ".xml"; }
    std::string BackupFile(const std::string& name, const std::string& stamp) const {
        return Backups() + "/" + name + "_" + stamp + std::string(mireholt::save_format::kSaveFileExtension);
    }
    const std::string& Data() const { return dir_->path(); }

    // Writes a slot with `pieces` pieces and returns it as read back.
    void WriteSlot(const std::string& name, int pieces, Bytes thumbnail = {}) {
        mireholt::SaveData d = Layout(pieces, std::move(thumbnail));
        mireholt::SaveStorage::Write(name, d);
    }

    // The number of pieces the slot loads with; -1 when it does not load.
    int LoadedPieces(const std::string& name) {
        std::shared_ptr<mireholt::SaveData> d;
        // TryLoad requires this output, but it is dropped here. A test that depends on it has to
        // call TryLoad directly.
        bool moved = false;
        if (!mireholt::SaveStorage::TryLoad(name, d, moved)) return -1;
        return static_cast<int>(PieceCount(d));
    }

    // Pieces of a single file in either form; -1 when unreadable.
    static int FilePieces(const std::string& path) {
        std::shared_ptr<mireholt::SaveData> d;
        if (!mireholt::SaveStorage::TryReadAnyFile(path, d)) return -1;
        return static_cast<int>(PieceCount(d));
    }

    static std::vector<std::string> FilesIn(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error_code overload a missing folder yields an empty list instead of an
        // exception. Subfolders are listed by name but not entered. Directory order is
        // unspecified, hence the sort before tests compare.
        for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    // Held by pointer so that SetUp and TearDown decide when the folder appears and goes. It is
    // null outside them, so Data() must not be called there.
    std::unique_ptr<TempDir> dir_;
};

} // namespace savetest
