/*
 * Answers what a piece looks like from fixed tables and from sprites loaded on demand. The
 * constructor fills the cycle and attachment tables; LooksOf and GetFrameSet load through the
 * asset cache and keep the result, misses included. Attachment lookups by sprite try the full
 * name, then the name without its number suffix, and remember the outcome per sprite object as a
 * pointer into the fixed table. ClearContentAnswers therefore drops the remembered answers while
 * leaving the tables they point into.
 */
#include "editor/PieceLookTables.h"

#include "editor/EditorNames.h"
#include "editor/ItemDefinition.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

using engine::Vector3;

constexpr int kDefaultCycleTicks = 30;
constexpr int kFastCycleTicks = 6;

// Items whose flame, drip or sparkle is tied to the item whatever sprite it shows.
void FillAttachmentsByItem(PieceLookTables::AttachmentTable& t) {
    const std::string glow(EditorNames::FlickerName);
    auto add = [&](const char* item, float x, float y, std::string_view sprite) {
        // emplace keeps the first entry for a key, so a repeated item name further down would have
        // no effect.
        t.emplace(item, AttachmentSpec(Vector3(x, y, 0.0f), Vector3::one(), std::string(sprite)));
    };
    add("Torch", 0.0f, 0.2f, glow);
    add("Candle", 0.0f, 0.2f, glow);
    add("Lamp Post", 0.0f, 0.2f, glow);
    add("Lantern", 0.0f, 0.1f, glow);
    add("Brazier", 0.0f, -0.1f, glow);
    add("Campfire", 0.0f, -0.2f, glow);
    add("Embers", 0.0f, -0.2f, glow);
    add("Lava", 0.0f, -0.3f, glow);
    add("Magma Wall", 0.0f, -0.3f, glow);
    add("Fire Pit", 0.0f, -0.3f, glow);
    add("Stalactite", 0.0f, -0.2f, EditorNames::AttachmentSprite4);
    add("Crystal", 0.0f, -0.2f, EditorNames::AttachmentSprite2);
    add("Mist Vent", 0.0f, -0.2f, EditorNames::AttachmentSprite3);
    add("Gold Ore", 0.0f, 0.1f, EditorNames::AttachmentSprite2);
}

// Sprites (and their numbered variants) that carry an attachment of their own.
void FillAttachmentsBySprite(PieceLookTables::AttachmentTable& t) {
    const std::string glow(EditorNames::FlickerName);
    auto add = [&](const char* sprite, float x, float y, std::string_view attachment) {
        t.emplace(sprite, AttachmentSpec(Vector3(x, y, 0.0f), Vector3::one(), std::string(attachment)));
    };
    add("Hot Rock", 0.0f, 0.0f, EditorNames::AttachmentSprite5);
    add("Glow Moss", 0.0f, 0.0f, glow);
    add("Sconce Left", -0.2f, 0.0f, glow);
    add("Sconce Right", 0.2f, 0.0f, glow);
    add("Beacon", 0.0f, 0.1f, glow);
    add("Lamp Post_Top", 0.0f, -0.2f, glow);
    add("Wisp", 0.0f, 0.0f, glow);
    add("Icicle", 0.0f, 0.1f, EditorNames::AttachmentSprite4);
    add("Gem Left", -0.2f, 0.0f, EditorNames::AttachmentSprite2);
    add("Gem Right", 0.2f, 0.0f, EditorNames::AttachmentSprite2);
    add("Gem", 0.0f, 0.0f, EditorNames::AttachmentSprite2);
    add("Coal Ore", 0.0f, 0.1f, EditorNames::AttachmentSprite2);
    add("Fog", 0.0f, 0.0f, EditorNames::AttachmentSprite3);
    add("Steam Left", -0.2f, 0.0f, EditorNames::AttachmentSprite3);
    add("Steam Right", 0.2f, 0.0f, EditorNames::AttachmentSprite3);
}

bool IsLiveSprite(const PieceLookTables::SpritePtr& s) { return ItemDefinition::IsLive(s); }

// Decodes one UTF-8 code point at `i` (advancing it); invalid bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // The caller must ensure that i is inside the string; at least this one byte is consumed, so a
    // loop over the text always advances.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    // The -1 case catches a continuation byte (0x80 to 0xBF) standing where a character should
    // start.
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
    // extra bytes. For example 0xD9 0xA0 gives 0x19, then 0x19 << 6 | 0x20 = 0x660, which counts
    // as a digit below.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return 0xFFFD;
        const auto b = static_cast<unsigned char>(s[i]);
        // The offending byte is not consumed, so it would be read next as the start of a
        // character. The replacement value is no digit, so a malformed suffix is never taken for a
        // number.
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

// Decimal digits of the Basic Multilingual Plane: each script's ten digits are consecutive.
// Names are compared as the original program did, one 16-bit unit at a time, so digits beyond
// the BMP do not count.
bool IsDecimalDigit(char32_t cp) {
    static constexpr char32_t kZeros[] = {
        0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6,
        0x0D66, 0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80,
        0x1A90, 0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0,
        0xFF10};
    for (char32_t zero : kZeros)
        if (cp >= zero && cp < zero + 10) return true;
    return false;
}

bool AllDecimalDigits(std::string_view s) {
    if (s.empty()) return false;
    size_t i = 0;
    while (i < s.size())
        if (!IsDecimalDigit(NextCodePoint(s, i))) return false;
    return true;
}

// The part before the first blank when everything after it is decimal digits.
std::optional<std::string_view> SplitOnce(std::string_view name) {
    // The search is for the first blank, so "Wall Torch 2" leaves "Torch 2" to test, which is not
    // all digits, and nothing is split off.
    const size_t blank = name.find(' ');
    // A name ending in its first blank has no digits to cut and is rejected here.
    if (blank == std::string_view::npos || blank + 1 >= name.size()) return std::nullopt;
    if (!AllDecimalDigits(name.substr(blank + 1))) return std::nullopt;
    // The result is a view into the caller's text and must not outlive it. A name that starts with
    // the blank, such as " 5", yields an empty base.
    return name.substr(0, blank);
}

} // namespace

PieceLookTables::PieceLookTables() {
    cycleTicks_.emplace(EditorNames::FastCycleSpriteName, kFastCycleTicks);
    FillAttachmentsByItem(byItem_);
    FillAttachmentsBySprite(bySprite_);
}

const PieceLookTables::ItemLooks& PieceLookTables::LooksOf(ItemCategory category, const std::string& itemName) {
    // The same item name can occur under several categories with different main sprites, hence the
    // two-level map.
    auto& byName = looks_[static_cast<int32_t>(category)];
    auto it = byName.find(itemName);
    if (it == byName.end()) {
        ItemLooks looks;
        looks.uncovered = AssetCache::Load(std::string(EditorNames::UncoveredSpritePrefix) + itemName +
                                           std::string(EditorNames::UncoveredSpriteSuffix));
        looks.main = AssetCache::Load(std::string(EditorNames::CategorySpritePrefix) + ItemCategories::Name(category) +
                                      std::string(EditorNames::CategorySpriteSeparator) + itemName);
        // The entry is stored even when a sprite was not found, so the load is not repeated.
        // References to map elements survive later insertions, so the returned one stays valid
        // until ClearContentAnswers.
        it = byName.emplace(itemName, std::move(looks)).first;
    }
    return it->second;
}

PieceLookTables::FrameSetPtr PieceLookTables::GetFrameSet(const SpritePtr& sprite) {
    // A dead or unnamed sprite has no usable key, so this answer is not remembered.
    if (!IsLiveSprite(sprite) || sprite->name().empty()) return nullptr;
    const std::string& key = sprite->name();
    if (auto it = frameSets_.find(key); it != frameSets_.end()) return it->second;
    const std::vector<SpritePtr>& sequence = AssetCache::LoadSequence(key);
    if (sequence.empty()) {
        // The null entry records the miss; the find above then returns it without asking for the
        // sequence again.
        frameSets_.emplace(key, nullptr);
        return nullptr;
    }
    std::vector<SpritePtr> frames;
    frames.reserve(sequence.size() + 1);
    // The sprite itself becomes the first frame, so a sequence of 3 gives a set of 4. As sets are
    // kept by name, another sprite of the same name receives the set built from the first one.
    frames.push_back(sprite);
    frames.insert(frames.end(), sequence.begin(), sequence.end());
    auto set = std::make_shared<const SpriteFrameSet>(std::move(frames), GetCycleTicks(key));
    frameSets_.emplace(key, set);
    return set;
}

int PieceLookTables::GetCycleTicks(std::string_view spriteName) const {
    if (spriteName.empty()) return kDefaultCycleTicks;
    auto it = cycleTicks_.find(std::string(spriteName));
    // A zero or negative length falls back to the default, so callers get a positive number of
    // ticks.
    if (it == cycleTicks_.end() || it->second <= 0) return kDefaultCycleTicks;
    return it->second;
}

bool PieceLookTables::LookupAttachmentBySprite(const SpritePtr& sprite, AttachmentSpec& spec) const {
    if (!IsLiveSprite(sprite) || sprite->name().empty()) return false;
    // The answer hangs on the name alone; it is worked out once per sprite and kept with the
    // name it was worked out for (a renamed sprite, or a new one at a freed address, asks again).
    SpriteAnswer& known = bySpriteObject_[sprite.get()];
    if (!known.asked || known.name != sprite->name()) {
        known.asked = true;
        known.name = sprite->name();
        known.spec = nullptr;
        auto it = bySprite_.find(known.name);
        if (it == bySprite_.end()) {
            std::optional<std::string> stripped = StripNumberSuffix(known.name);
            // "Gem 3" is not in the table, is cut to "Gem" and finds that entry. The empty check
            // covers names that begin with the blank.
            if (stripped && !stripped->empty()) it = bySprite_.find(*stripped);
        }
        if (it != bySprite_.end()) known.spec = &it->second;
    }
    // On a miss the caller's spec is left untouched.
    if (!known.spec) return false;
    spec = *known.spec;
    return true;
}

bool PieceLookTables::LookupAttachmentByItem(const std::string& itemName, AttachmentSpec& spec) const {
    // Item names must match exactly; unlike sprite names, they are not retried without a number.
    auto it = byItem_.find(itemName);
    if (it == byItem_.end()) return false;
    spec = it->second;
    return true;
}

void PieceLookTables::ClearContentAnswers() {
    // Holders of a frame set keep theirs alive through the shared pointer, but references obtained
    // from LooksOf dangle once looks_ is cleared.
    frameSets_.clear();
    bySpriteObject_.clear();
    looks_.clear();
}

std::optional<std::string> PieceLookTables::StripNumberSuffix(std::string_view name) {
    bool cut = false;
    std::string_view rest = name;
    // "Torch 12" becomes "Torch", which has no blank left, so the loop ends. "Torch 12 7" is not
    // cut, because "12 7" contains a blank.
    while (std::optional<std::string_view> base = SplitOnce(rest)) {
        rest = *base;
        cut = true;
    }
    if (!cut) return std::nullopt;
    return std::string(rest);
}

bool PieceLookTables::TrySplitNumberSuffix(std::string_view name, std::string& base) {
    // base is written only on success, so a caller's earlier value survives a failed split.
    std::optional<std::string_view> b = SplitOnce(name);
    if (!b) return false;
    base.assign(*b);
    return true;
}

} // namespace mireholt
