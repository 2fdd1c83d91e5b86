/*
 * Loads the catalogue on demand: EnsureLoaded fetches the table's text from TextTableCache and
 * parses it with this object's transform as the root for part paths. A missing or undecodable
 * table ends in a warning, not an exception.
 */
#include "preview/CatalogDatabaseHolder.h"

#include <optional>

#include "engine/core/Debug.h"
#include "engine/io/CryptographicException.h"
#include "engine/io/InvalidDataException.h"
#include "shell/TextTableCache.h"

namespace mireholt {

void CatalogDatabaseHolder::EnsureLoaded() {
    // Items already present, or an empty key, count as loaded, so a key set afterwards has no
    // effect.
    if (loaded || HasItems() || tableKey.empty()) {
        loaded = true;
        return;
    }
    std::optional<std::string> text;
    if (!TextTableCache::TryLoad(tableKey, text) || !text) {
        engine::Debug::LogWarning(std::string(MissingTablePrefix) + tableKey + std::string(MissingTableSuffix), this);
    } else {
        try {
            database = CatalogDatabase::Parse(*text, transform());
        } catch (const engine::InvalidDataException& e) {
            engine::Debug::LogWarning(std::string(TextTableCache::TextTableDecodeWarning) + tableKey +
                                          std::string(TextTableCache::TextTableDecodeWarningMiddle) + e.what(),
                                      this);
        } catch (const engine::CryptographicException& e) {
            engine::Debug::LogWarning(std::string(TextTableCache::TextTableDecodeWarning) + tableKey +
                                          std::string(TextTableCache::TextTableDecodeWarningMiddle) + e.what(),
                                      this);
        }
    }
    // Also reached after a warning, so a failed table is neither retried nor reported again.
    loaded = true;
}

} // namespace mireholt
