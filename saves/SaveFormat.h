#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/AppSettings.h"

// Everything that the files of save slots depend on. These values are part of users' files on
// disk: changing one makes existing slots, backups or older documents unreadable or invisible.
// They are fixed; never rename or reword them.
namespace mireholt::save_format {

// Slot files, backups, imports and exports. The literal lives with the build constants, which
// the file dialogs share.
inline constexpr std::string_view kSaveFileExtension = AppSettings::SaveFileExtension;
// Documents of the older XML form.
inline constexpr std::string_view kOlderFormExtension = ".xml";

// Folders: the save root lies below the application's data folder.
inline constexpr std::string_view kSaveFolderName = "Saves";
inline constexpr std::string_view kSlotsFolderName = "Slots";
inline constexpr std::string_view kBackupFolderName = "Backups";
inline constexpr std::string_view kTempFolderName = "Temp";
inline constexpr std::string_view kTempFileSuffix = ".tmp";

// Backups are named slot + separator + local time stamp + extension. The separator is a
// character that sanitized names never contain and unique names never add, and the time stamp
// never contains it, so a backup's slot is found by the last separator alone.
inline constexpr char kBackupSeparator = '_';
inline constexpr std::string_view kBackupTimeFormat = "yyyyMMdd-HHmmss";
inline constexpr size_t kBackupTimeLength = 15;
inline constexpr int kBackupsKept = 10;

// Names.
inline constexpr std::string_view kDefaultSlotName = "Layout";
inline constexpr std::string_view kUniqueNameSeparator = " ";
inline constexpr std::string_view kCopySuffix = " Copy";
inline constexpr std::string_view kReservedNameSuffix = " Slot";
// Every backup name (and the temporary name an atomic write uses beside it) stays within the
// 255 bytes a file name may have on the common file systems.
inline constexpr size_t kMaxNameCharacters = 100;
inline constexpr size_t kMaxNameBytes = 190;

// The envelope: IV, AES-256-CBC ciphertext with PKCS#7 padding, HMAC-SHA256 over both.
inline constexpr size_t kIvSize = 16;
inline constexpr size_t kBlockSize = 16;
inline constexpr size_t kMacSize = 32;
// The largest slot file that is written or read (32 MiB).
inline constexpr int64_t kMaxSaveFileBytes = 33'554'432;

// The most records (pieces, custom images and hotbar entries together) a document holds: the
// board holds a few tens of thousands at most, so more is no layout, and is refused before it
// is built.
inline constexpr size_t kMaxDocumentRecords = 100'000;

// The text form: the root record's version.
inline constexpr int32_t kDocumentVersion = 3;

// The older XML document: the list and field names are looked up by name; the root and item
// element names of the older versions are recorded here but any are accepted.
inline constexpr std::string_view kLegacyRootElement = "LegacySaveFile";
inline constexpr std::string_view kLegacyListElement = "Objects";
inline constexpr std::string_view kLegacyItemElement = "LegacyPlacedObject";
inline constexpr std::string_view kLegacyName = "Name";
inline constexpr std::string_view kLegacySpriteId = "SpriteId";
inline constexpr std::string_view kLegacyCategory = "Category";
inline constexpr std::string_view kLegacyLayer = "Layer";
inline constexpr std::string_view kLegacyX = "X";
inline constexpr std::string_view kLegacyY = "Y";
inline constexpr std::string_view kLegacyZ = "Z";
inline constexpr std::string_view kLegacyPosition = "Position";
inline constexpr std::string_view kLegacyVectorX = "x";
inline constexpr std::string_view kLegacyVectorY = "y";
inline constexpr std::string_view kLegacyVectorZ = "z";
inline constexpr std::string_view kLegacyTab = "Tab";

// Android: where older versions kept slots, found from the application's folders.
inline constexpr std::string_view kAndroidMarker = "/Android/data/";
inline constexpr std::string_view kAndroidFallbackFolderName = "Mireholt";

// Cloud keys are relative to the save root with forward slashes.
inline constexpr char kCloudKeySeparator = '/';

} // namespace mireholt::save_format
