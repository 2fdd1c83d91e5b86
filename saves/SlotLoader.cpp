// Reading a slot's files, choosing the best of them, loading a slot and the older XML form.
#include "saves/SlotLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/io/XmlDocument.h"
#include "saves/SaveCodec.h"
#include "saves/SaveDataUpgrader.h"
#include "saves/SaveFileError.h"
#include "saves/SaveFileNames.h"
#include "saves/SaveFileSystem.h"
#include "saves/SaveFormat.h"
#include "saves/SavePaths.h"
#include "saves/SlotOperations.h"
#include "saves/SlotStore.h"
#include "engine/text/UnicodeText.h"
#include "engine/io/PathJoin.h"

namespace mireholt {

using engine::UnicodeText;
namespace {

namespace fmt = save_format;

// Returns false in every case, so a failing reader can record its reason and return in one
// statement. A null why drops the reason.
bool Refuse(SaveFileProblem* why, SaveFileError::Kind kind, const std::string& path) {
    if (why) *why = SaveFileProblem{kind, path};
    return false;
}

// A file that could not be read: gone, or there and unreadable (not a regular file, empty, too
// large, or refused by the system).
SaveFileError::Kind UnreadableKind(const std::string& path) {
    // The error_code overload reports a failed check instead of throwing; an error that leaves the
    // file's status undetermined counts as NoFile.
    std::error_code error;
    return std::filesystem::exists(path, error) ? SaveFileError::Kind::Unreadable : SaveFileError::Kind::NoFile;
}

// Keeps the first of several paths that differ only in case, so a file reachable through two roots
// is not read twice.
void AddCandidate(std::vector<std::string>& list, std::string path) {
    if (path.empty()) return;
    for (const std::string& existing : list)
        if (UnicodeText::EqualsIgnoreCase(existing, path)) return;
    list.push_back(std::move(path));
}

// Positions in older files were written by a serializer that knew INF and NaN; such a value
// keeps the field's default, as in the current form.
void ReadFinite(const engine::XmlElement& element, std::string_view name, float& out) {
    float value = 0.0f;
    if (element.ReadChild(name, value) && std::isfinite(value)) out = value;
}

// The prefix before :nil is the document's own choice, so any prefix is accepted. Only the exact
// value "true" counts.
bool IsNil(const engine::XmlElement& element) {
    for (pugi::xml_attribute attribute : element.node().attributes()) {
        std::string_view attributeName = attribute.name();
        if ((attributeName == "xsi:nil" || attributeName.ends_with(":nil")) && std::string_view(attribute.value()) == "true")
            return true;
    }
    return false;
}

std::shared_ptr<LegacyPlacedObject> ReadLegacyObject(const engine::XmlElement& item) {
    auto record = std::make_shared<LegacyPlacedObject>();
    item.ReadChild(fmt::kLegacyName, record->Name);
    item.ReadChild(fmt::kLegacySpriteId, record->SpriteId);
    item.ReadChild(fmt::kLegacyCategory, record->Category);
    item.ReadChild(fmt::kLegacyLayer, record->Layer);
    ReadFinite(item, fmt::kLegacyX, record->X);
    ReadFinite(item, fmt::kLegacyY, record->Y);
    ReadFinite(item, fmt::kLegacyZ, record->Z);
    item.ReadChild(fmt::kLegacyTab, record->Tab);
    engine::XmlElement position = item.Child(fmt::kLegacyPosition);
    // Position is set only for an element that is present and not nil, so a record without a
    // position stays distinct from one placed at the origin.
    if (position && !IsNil(position)) {
        LegacyVector3 v;
        ReadFinite(position, fmt::kLegacyVectorX, v.x);
        ReadFinite(position, fmt::kLegacyVectorY, v.y);
        ReadFinite(position, fmt::kLegacyVectorZ, v.z);
        record->Position = v;
    }
    return record;
}

// A slot file that does not read is moved, as it stands, into the backup folder under a backup
// name of this second; a repair tool or a later version may still get something out of it.
// Throws SaveFileError when it cannot be kept, so that nothing is written over it.
void KeepUnreadable(const std::string& name, const std::string& main) {
    std::string target = SlotStore::BackupPathNow(name);
    SaveFileSystem::CreateFolders(SavePaths::BackupFolder());
    if (!SaveFileSystem::Move(main, target, false))
        throw SaveFileError(SaveFileError::Kind::WriteFailed,
                            "cannot keep the unreadable slot file " + main + " as a backup");
    engine::Debug::LogWarning("Save slots: the unreadable file of slot '" + name + "' was kept as the backup " +
                              std::string(SaveFileSystem::FileName(target)));
    SlotStore::PruneBackups(name, target);
}

// Writes the winner of a load as the slot file. The slot file that it replaces is kept as a
// backup first, readable or not, so a stray file can never silently take the place of a slot.
void Adopt(const std::string& name, SaveData& document, const std::string& source, bool deleteSource) {
    // The order protects the data: the old slot file is kept first, then the new one is written,
    // and only then is the source deleted. An error thrown by an earlier step therefore leaves the
    // source in place.
    std::string main = SavePaths::SlotFilePath(name);
    SlotLoader::Bytes current;
    std::shared_ptr<SaveData> readable;
    if (SaveFileSystem::IsFile(main)) {
        // The bytes read here serve both the decode test and the backup, so the backup holds
        // exactly what was tested. A file that fails either test is moved away instead.
        if (SlotLoader::ReadFileLimited(main, current) && SaveCodec::TryDecode(current, readable))
            SlotStore::MakeBackup(name, current);
        else
            KeepUnreadable(name, main);
    }
    SlotStore::Write(name, document);
    // A failed deletion is only logged, because the slot file is already written. The leftover
    // stays a candidate on later loads, where the higher score and then the later time decide.
    if (deleteSource && !SlotOperations::TryDeleteFile(source))
        engine::Debug::LogWarning("Save slots: a file moved into slot '" + name + "' could not be removed from its old place");
}

} // namespace

bool SlotLoader::ReadFileLimited(const std::string& path, Bytes& bytes) {
    return SaveFileSystem::ReadLimited(path, bytes, fmt::kMaxSaveFileBytes);
}

bool SlotLoader::TryReadSaveFile(const std::string& path, std::shared_ptr<SaveData>& document, SaveFileProblem* why) {
    document.reset();
    // This default is what gets reported when reading or decoding throws before TryDecode has set
    // a more exact reason.
    SaveFileError::Kind reason = SaveFileError::Kind::NotADocument;
    try {
        Bytes bytes;
        if (!ReadFileLimited(path, bytes)) return Refuse(why, UnreadableKind(path), path);
        if (SaveCodec::TryDecode(bytes, document, &reason)) return true;
    } catch (...) {
        // Decoding may have assigned a document before it threw, so it is cleared again.
        document.reset();
    }
    return Refuse(why, reason, path);
}

// The order has meaning: FirstExistingFile returns the first hit, and PickBestCandidate lets the
// earlier path win a full tie. With one alternative root the list has up to four paths. The path
// builders throw for an invalid name, so callers must have tested it.
std::vector<std::string> SlotLoader::CurrentFormCandidates(const std::string& name) {
    std::vector<std::string> list;
    AddCandidate(list, SavePaths::SlotFilePath(name));
    AddCandidate(list, SavePaths::RootSlotFilePath(name));
    for (const std::string& alternative : SavePaths::AlternativeRoots()) {
        AddCandidate(list, SavePaths::FileIn(engine::JoinPath(alternative, fmt::kSlotsFolderName), name, fmt::kSaveFileExtension));
        AddCandidate(list, SavePaths::FileIn(alternative, name, fmt::kSaveFileExtension));
    }
    return list;
}

std::vector<std::string> SlotLoader::OlderFormCandidates(const std::string& name) {
    std::vector<std::string> list;
    AddCandidate(list, SavePaths::OlderFormFilePath(name));
    for (const std::string& alternative : SavePaths::AlternativeRoots())
        AddCandidate(list, SavePaths::FileIn(alternative, name, fmt::kOlderFormExtension));
    return list;
}

// Tests existence and reads nothing, so the path it returns may still be refused by a load, and it
// need not be the file that TryLoad would choose.
std::optional<std::string> SlotLoader::FirstExistingFile(const std::string& name) {
    for (const std::string& path : CurrentFormCandidates(name))
        if (SaveFileSystem::IsFile(path)) return path;
    for (const std::string& path : OlderFormCandidates(name))
        if (SaveFileSystem::IsFile(path)) return path;
    return std::nullopt;
}

// Three pieces, a thumbnail and tab 2 give 30 + 5 + 1 = 36. The extras add up to 11 at most, so
// they can outweigh a single piece but not two. A present document scores at least 0, and 0 means
// empty, which TryLoadCore relies on.
int32_t SlotLoader::ContentScore(const SaveData* document) {
    if (!document) return INT32_MIN;
    size_t pieces = document->PlacedObjects ? document->PlacedObjects->size() : 0;
    // The cap is applied before the cast, so the product is at most 1,000,000 and cannot overflow.
    int32_t score = static_cast<int32_t>(std::min<size_t>(pieces, 100'000)) * 10;
    if (document->Thumbnail && !document->Thumbnail->empty()) score += 5;
    if (document->CustomImages && !document->CustomImages->empty()) score += 3;
    if (document->ReservedData && !document->ReservedData->empty()) score += 2;
    if (document->BackgroundTab != 0) score += 1;
    return score;
}

bool SlotLoader::PickBestCandidate(const std::vector<std::string>& candidates, const FileReader& reader,
                                   std::shared_ptr<SaveData>& document, std::string& path,
                                   std::vector<SaveFileProblem>* refused) {
    document.reset();
    path.clear();
    std::shared_ptr<SaveData> best;
    int32_t bestScore = INT32_MIN;
    SaveTime bestTime = kEarliestSaveTime;
    for (const std::string& candidate : candidates) {
        if (!SaveFileSystem::IsFile(candidate)) continue;
        std::shared_ptr<SaveData> read;
        // Filled in beforehand, so a reader that refuses without giving a reason still leaves a
        // usable entry with the right path.
        SaveFileProblem problem{SaveFileError::Kind::NotADocument, candidate};
        // A reader that returns true but hands over no document is treated as a refusal too.
        if (!reader(candidate, read, &problem) || !read) {
            if (refused) refused->push_back(std::move(problem));
            continue;
        }
        // Normalized before scoring, so the score describes the document the caller will receive.
        read = SaveDataUpgrader::Normalize(std::move(read));
        int32_t score = ContentScore(read.get());
        SaveTime time = SaveFileSystem::LastWriteTime(candidate);
        // With A scoring 30 at 10:00, B scoring 30 at 10:05 and C scoring 25 at 11:00, B wins:
        // time matters only between equal scores. Both comparisons are strict, so on a full tie
        // the earlier candidate stays.
        if (!best || score > bestScore || (score == bestScore && time > bestTime)) {
            best = std::move(read);
            bestScore = score;
            bestTime = time;
            path = candidate;
        }
    }
    if (!best) return false;
    document = std::move(best);
    return true;
}

// The steps: the best current-form file wins when it has any content (moved into the slot file
// when it lies elsewhere); otherwise the best older XML document wins when it scores higher;
// otherwise the empty current-form file stands.
bool SlotLoader::TryLoadCore(const std::string& name, std::shared_ptr<SaveData>& document, bool& moved,
                             SaveFileProblem* why) {
    document.reset();
    moved = false;
    std::string main = SavePaths::SlotFilePath(name);
    // Both passes append to this one list, so its front is a current-form refusal whenever there
    // was one.
    std::vector<SaveFileProblem> refused;

    std::shared_ptr<SaveData> fallback;
    std::string fallbackPath;
    // Stays at INT32_MIN when no current-form file was readable, so even an empty older document
    // with score 0 can win below. Against an empty current document, the older one needs at least
    // 1.
    int32_t currentScore = INT32_MIN;
    std::shared_ptr<SaveData> found;
    std::string foundPath;
    bool picked = PickBestCandidate(CurrentFormCandidates(name), TryReadSaveFile, found, foundPath, &refused);
    // Logged before the outcome is known, because a successful load returns early and its refused
    // files would otherwise go unmentioned.
    LogRefused(name, refused);
    if (picked) {
        int32_t score = ContentScore(found.get());
        // Any content settles the matter here: a document with nothing but a changed tab scores 1
        // and wins, and the older files are not even read.
        if (score > 0) {
            if (!UnicodeText::EqualsIgnoreCase(foundPath, main)) {
                Adopt(name, *found, foundPath, true);
                moved = true;
            }
            document = std::move(found);
            return true;
        }
        // An empty current document is held back, since an older file may still contain the slot's
        // pieces.
        fallback = std::move(found);
        fallbackPath = foundPath;
        currentScore = score;
    }

    std::shared_ptr<SaveData> legacy;
    std::string legacyPath;
    // Marks where the older-form refusals begin, so the second log call passes on only those.
    size_t currentRefused = refused.size();
    picked = PickBestCandidate(OlderFormCandidates(name), TryReadLegacyData, legacy, legacyPath, &refused);
    LogRefused(name, std::span(refused).subspan(currentRefused));
    if (picked && ContentScore(legacy.get()) > currentScore) {
        // The older document in the root stays where it is; copies elsewhere are moved.
        bool keep = UnicodeText::EqualsIgnoreCase(legacyPath, SavePaths::OlderFormFilePath(name));
        // An older document that stays in the root is not adopted on every load: once the slot
        // file reads back with the same score, the strict comparison above fails, or the older
        // files are not reached at all.
        Adopt(name, *legacy, legacyPath, !keep);
        moved = true;
        document = std::move(legacy);
        return true;
    }

    if (!fallback) {
        if (why) *why = refused.empty() ? SaveFileProblem{SaveFileError::Kind::NoFile, main} : refused.front();
        return false;
    }
    // Even an empty document found elsewhere is moved into the slot file, so a slot that loads
    // ends up in its regular place.
    if (!UnicodeText::EqualsIgnoreCase(fallbackPath, main)) {
        Adopt(name, *fallback, fallbackPath, true);
        moved = true;
    }
    document = std::move(fallback);
    return true;
}

bool SlotLoader::TryLoad(const std::string& name, std::shared_ptr<SaveData>& document, bool& moved,
                         SaveFileProblem* why) {
    document.reset();
    moved = false;
    // Tested before any path is built, because the SavePaths builders throw for an invalid name,
    // whereas this method reports it through why.
    if (!SaveFileNames::IsValid(name)) return Refuse(why, SaveFileError::Kind::InvalidName, "");
    // The scope needs a name: a temporary would be destroyed at the end of this line, while this
    // object lasts through the whole load. Code that calls TryLoadCore directly does not get it.
    const SaveDataUpgrader::SlotScope scope(name);
    return TryLoadCore(name, document, moved, why);
}

void SlotLoader::LogRefused(const std::string& name, std::span<const SaveFileProblem> refused) {
    // Both statics are shared by all slots and last until the program ends; the set gains one
    // entry per distinct refusal.
    static std::mutex lock;
    static std::set<std::string> logged;
    for (const SaveFileProblem& problem : refused) {
        // The same file refused for the same reason, unchanged since, is not logged again.
        std::string key = problem.path + '\n' + std::to_string(static_cast<int>(problem.kind));
        // The write time makes a changed file count as new. If it cannot be read, for instance
        // because the file has gone, the key holds just path and kind.
        try {
            key += '\n' + std::to_string(SaveFileSystem::LastWriteTime(problem.path).time_since_epoch().count());
        } catch (const std::exception&) {
        }
        {
            std::lock_guard guard(lock);
            // insert reports false for a key already present, so testing and recording are one
            // step under the lock. The lock is released before the warning is written.
            if (!logged.insert(key).second) continue;
        }
        engine::Debug::LogWarning("Save slots: slot '" + name + "': the file " + problem.path +
                                  " was not opened: " + std::string(problem.Reason()));
    }
}

bool SlotLoader::TryReadAnyFile(const std::string& path, std::shared_ptr<SaveData>& document, SaveFileProblem* why) {
    // Each attempt gets its own problem record, so the second failure does not overwrite the first
    // and the choice can be made at the end.
    SaveFileProblem current;
    if (TryReadSaveFile(path, document, &current)) return true;
    SaveFileProblem older;
    if (TryReadLegacyData(path, document, &older)) return true;
    // The reason of the form the file's name claims.
    bool claimsOlder = UnicodeText::EqualsIgnoreCase(SaveFileSystem::Extension(path), fmt::kOlderFormExtension);
    if (why) *why = claimsOlder ? older : current;
    return false;
}

bool SlotLoader::ParseLegacyXml(std::span<const uint8_t> bytes, LegacySaveFile& legacy) {
    // Starts from a fresh value so that no records from an earlier call remain. The loop below
    // dereferences Objects untested and so relies on a new LegacySaveFile having that list.
    legacy = LegacySaveFile{};
    if (bytes.empty()) return false;
    try {
        engine::XmlDocument xml;
        if (!xml.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) return false;
        engine::XmlElement root = xml.root();
        if (!root) return false;
        engine::XmlElement list = root.Child(fmt::kLegacyListElement);
        if (!list) return true;  // a document without pieces
        // Counted before any record is built, as in the current form.
        size_t count = 0;
        // Only element nodes count, not text or comments between them. A list of exactly
        // kMaxDocumentRecords passes, and one more is refused before any record is allocated.
        for (pugi::xml_node node = list.node().first_child(); node; node = node.next_sibling())
            if (node.type() == pugi::node_element && ++count > fmt::kMaxDocumentRecords) return false;
        for (const engine::XmlElement& item : list.Children()) {
            // A nil item becomes a null entry instead of being dropped, so later records keep
            // their positions and readers of the list must expect nulls.
            if (IsNil(item)) legacy.Objects->push_back(nullptr);
            else legacy.Objects->push_back(ReadLegacyObject(item));
        }
        return true;
    } catch (...) {
        legacy = LegacySaveFile{};
        return false;
    }
}

bool SlotLoader::TryReadLegacyFile(const std::string& path, LegacySaveFile& legacy, SaveFileProblem* why) {
    try {
        Bytes bytes;
        if (!ReadFileLimited(path, bytes)) return Refuse(why, UnreadableKind(path), path);
        if (ParseLegacyXml(bytes, legacy)) return true;
    } catch (...) {
    }
    // Reached both when the XML is refused and when something threw, so the two cases give the
    // same reason.
    return Refuse(why, SaveFileError::Kind::NotADocument, path);
}

bool SlotLoader::TryReadLegacyData(const std::string& path, std::shared_ptr<SaveData>& document, SaveFileProblem* why) {
    document.reset();
    try {
        LegacySaveFile legacy;
        // TryReadLegacyFile has already filled in why, so this returns plainly and keeps the more
        // exact reason, such as NoFile.
        if (!TryReadLegacyFile(path, legacy, why)) return false;
        document = SaveDataUpgrader::FromLegacy(&legacy);
        return true;
    } catch (...) {
        // An exception during the conversion also counts as a refusal, and the caller gets no
        // document.
        document.reset();
        return Refuse(why, SaveFileError::Kind::NotADocument, path);
    }
}

} // namespace mireholt
