#include "editor/GridPiece.h"

#include <algorithm>
#include <cstdint>

#include "editor/AnimatedTileTicker.h"
#include "editor/CustomSpriteCache.h"
#include "editor/EditorNames.h"
#include "editor/LayerVisibilityPanel.h"
#include "editor/SpriteFlicker.h"
#include "engine/core/Debug.h"
#include "engine/core/ObjectQueries.h"
#include "saves/WorldSaveController.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

using engine::Vector2Int;
using engine::Vector3;

constexpr int kDefaultCycleTicks = 30;
constexpr int kFastCycleTicks = 6;
constexpr int kAttachmentSortingOrder = 5;
constexpr float kFixedAttachmentAlpha = 1.0f;
constexpr float kTableAttachmentAlpha = 0.5f;
constexpr float kFlickerMinAlpha = 0.24f;
constexpr float kFlickerSpeed = 1.8f;

// Items whose flame, drip or sparkle is tied to the item whatever sprite it shows.
void FillAttachmentsByItem(std::unordered_map<std::string, AttachmentSpec>& t) {
    const std::string glow(EditorNames::FlickerName);
    auto add = [&](const char* item, float x, float y, std::string_view sprite) {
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
void FillAttachmentsBySprite(std::unordered_map<std::string, AttachmentSpec>& t) {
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

// An item's two content sprites, as the asset cache answered for them.
struct ItemLooks {
    GridPiece::SpritePtr main;
    GridPiece::SpritePtr uncovered;
};

struct State {
    GridPiece::CellMapType cellMap;
    // The asset cache's answers never change during a run (misses included), so each item's
    // answers are kept here and a full board costs one lookup per piece, not two key builds.
    std::unordered_map<int32_t, std::unordered_map<std::string, ItemLooks>> looks;
    std::unordered_map<std::string, GridPiece::FrameSetPtr> frameSets;  // misses are held as none
    std::unordered_map<std::string, int> cycleTicks;
    std::unordered_map<std::string, AttachmentSpec> byItem;
    std::unordered_map<std::string, AttachmentSpec> bySprite;
    engine::Ref<WorldSaveController> currentOwner;
    engine::Ref<AnimatedTileTicker> ticker;
    int batchDepth = 0;
    int backChangeStamp = 0;
    bool pendingDirty = false;

    State() {
        cellMap.reserve(8192);  // a full board has 4,800 cells
        cycleTicks.emplace(EditorNames::FastCycleSpriteName, kFastCycleTicks);
        FillAttachmentsByItem(byItem);
        FillAttachmentsBySprite(bySprite);
    }
};

// Never destroyed: pieces may still leave the map while the program's statics are torn down.
State& S() {
    static State* state = new State();
    return *state;
}

bool IsLiveSprite(const GridPiece::SpritePtr& s) { return ItemDefinition::IsLive(s); }

bool IsBack(const ItemDefinition* d) { return d && d->category() == ItemCategory::Back; }

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Decodes one UTF-8 code point at `i` (advancing it); invalid bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return 0xFFFD;
        const auto b = static_cast<unsigned char>(s[i]);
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
    const size_t blank = name.find(' ');
    if (blank == std::string_view::npos || blank + 1 >= name.size()) return std::nullopt;
    if (!AllDecimalDigits(name.substr(blank + 1))) return std::nullopt;
    return name.substr(0, blank);
}

template <class F>
void ForCellRange(const engine::Bounds& b, F&& f) {
    const int x0 = engine::Mathf::CeilToInt(b.center.x - b.extents.x - 0.5f);
    const int x1 = engine::Mathf::FloorToInt(b.center.x + b.extents.x + 0.5f);
    const int y0 = engine::Mathf::CeilToInt(b.center.y - b.extents.y - 0.5f);
    const int y1 = engine::Mathf::FloorToInt(b.center.y + b.extents.y + 0.5f);
    for (long long x = x0; x <= x1; ++x)
        for (long long y = y0; y <= y1; ++y)
            if (!f(Vector2Int(static_cast<int>(x), static_cast<int>(y)))) return;
}

const GridPiece::CellList* ListAt(Vector2Int cell) {
    const auto& map = S().cellMap;
    auto it = map.find(cell);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

// --- life

GridPiece::GridPiece(const GridPiece& o)
    : engine::MonoBehaviour(o),
      mainSprite_(o.mainSprite_),
      coveredSprite_(o.coveredSprite_),
      uncoveredSprite_(o.uncoveredSprite_),
      renderer_(o.renderer_),
      definition_(o.definition_),
      owner_(o.owner_),
      attachmentsMade_(o.attachmentsMade_) {}

GridPiece::~GridPiece() {
    // Torn down without messages (a world reset): leave the map so that no list points here.
    if (isRegistered_) RemoveFromCellMap();
}

void GridPiece::Awake() { ResolveOwner(); }
void GridPiece::OnEnable() { Register(); }
void GridPiece::OnDisable() { Unregister(); }

void GridPiece::Start() {
    if (hasStarted_) return;
    if (!ResolveOwner())
        engine::Debug::LogWarning("GridPiece: no world save controller was found; this piece keeps no saved record",
                                  this);
    Init(definition_.get(), owner());
}

WorldSaveController* GridPiece::owner() const { return owner_.get(); }

bool GridPiece::ResolveOwner() {
    if (owner_) return true;
    State& s = S();
    if (s.currentOwner) {
        owner_ = s.currentOwner;
        return true;
    }
    if (auto* found = engine::FindAnyObjectByType<WorldSaveController>()) {
        owner_ = found;
        s.currentOwner = found;
        return true;
    }
    if (auto* go = engine::GameObject::Find(EditorNames::WorldSaveControllerObjectName))
        if (auto* c = go->GetComponent<WorldSaveController>()) {
            owner_ = c;
            s.currentOwner = c;
            return true;
        }
    return false;
}

// Set-up, in order: item, owner, renderer, sprites, attachments, ticker, flags, the Back stamp,
// then the piece's own look and the dirty mark (held back inside a batch), and last its record.
void GridPiece::Init(ItemDefinition* definition, WorldSaveController* owner) {
    if (!definition) return;
    definition_ = definition;
    State& s = S();
    if (owner) {
        owner_ = owner;
        s.currentOwner = owner;
    } else if (!owner_) {
        ResolveOwner();
    }
    GetRenderer();
    LoadSprites();
    CreateAttachments();
    // A piece placed while its layer is hidden is hidden at once (attachments with it).
    LayerVisibilityPanel::Apply(this);
    EnsureTicker();
    isInitialised_ = true;
    hasStarted_ = true;
    if (definition->category() == ItemCategory::Back) ++s.backChangeStamp;
    if (s.batchDepth <= 0) {
        RefreshSprite();
        NotifyChanged();
    } else {
        s.pendingDirty = true;
    }
    if (WorldSaveController* o = this->owner()) o->OnPiecePlaced(this);
}

engine::SpriteRenderer* GridPiece::GetRenderer() {
    if (!renderer_) renderer_ = GetComponent<engine::SpriteRenderer>();
    return renderer_.get();
}

engine::Vector2Int GridPiece::CellOf() const { return CellOfPosition(transform()->position()); }

engine::Vector2Int GridPiece::CellOfPosition(engine::Vector3 position) {
    return {engine::Mathf::RoundToInt(position.x), engine::Mathf::RoundToInt(position.y)};
}

bool GridPiece::IsCustomItem() const { return StartsWith(name(), EditorNames::CustomImagePrefix); }

// --- the cell map

void GridPiece::AddToCellMap() {
    cell_ = CellOf();
    CellList& list = S().cellMap[cell_];
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    isRegistered_ = true;
}

void GridPiece::RemoveFromCellMap() {
    if (!isRegistered_) return;
    State& s = S();
    auto it = s.cellMap.find(cell_);
    if (it != s.cellMap.end()) {
        CellList& list = it->second;
        auto pos = std::find(list.begin(), list.end(), this);
        if (pos != list.end()) list.erase(pos);
        if (list.empty()) s.cellMap.erase(it);
    }
    isRegistered_ = false;
    if (IsBack(definition_.get())) ++s.backChangeStamp;
}

void GridPiece::Register() {
    AddToCellMap();
    if (!IsBatching()) RefreshBelow(cell_);
    NotifyChanged();
}

void GridPiece::Unregister() {
    if (WorldSaveController* o = owner()) o->OnPieceRemoved(this);
    RemoveFromCellMap();
    if (!IsBatching()) RefreshBelow(cell_);
    NotifyChanged();
}

// --- batches

void GridPiece::BeginBatch() { ++S().batchDepth; }

void GridPiece::EndBatch() {
    State& s = S();
    if (s.batchDepth <= 0) return;
    if (--s.batchDepth > 0) return;
    WorldSaveController::ApplyAllPendingRemovals();
    RefreshAll();
    if (s.pendingDirty) {
        s.pendingDirty = false;
        WorldSaveController::MarkDirty();
    }
}

void GridPiece::NotifyChanged() {
    State& s = S();
    if (s.batchDepth <= 0) WorldSaveController::MarkDirty();
    else s.pendingDirty = true;
}

bool GridPiece::IsBatching() { return S().batchDepth > 0; }
int GridPiece::BatchDepth() { return S().batchDepth; }
bool GridPiece::PendingDirty() { return S().pendingDirty; }
int GridPiece::BackChangeStamp() { return S().backChangeStamp; }

// --- queries

bool GridPiece::IsLivePiece(const GridPiece* piece) {
    return piece && !engine::Object::IsDestroyPending(piece) && piece->gameObject() &&
           !engine::Object::IsDestroyPending(piece->gameObject());
}

void GridPiece::QueryCell(engine::Vector3 position, int layerMask, std::vector<GridPiece*>* out) {
    if (!out) return;
    out->clear();
    const CellList* list = ListAt(CellOfPosition(position));
    if (!list) return;
    for (GridPiece* p : *list)
        if (IsLivePiece(p) && (layerMask & (1 << p->gameObject()->layer())) != 0) out->push_back(p);
}

bool GridPiece::TryGetAt(engine::Vector3 position, int layerMask, GridPiece*& piece) {
    piece = nullptr;
    const CellList* list = ListAt(CellOfPosition(position));
    if (!list) return false;
    for (GridPiece* p : *list)
        if (IsLivePiece(p) && (layerMask & (1 << p->gameObject()->layer())) != 0) {
            piece = p;
            return true;
        }
    return false;
}

bool GridPiece::FindByName(engine::Vector3 position, std::string_view name, ItemCategory category,
                           GridPiece*& piece) {
    piece = nullptr;
    const CellList* list = ListAt(CellOfPosition(position));
    if (!list) return false;
    for (GridPiece* p : *list) {
        if (!IsLivePiece(p)) continue;
        const ItemDefinition* d = p->definition();
        if (d && d->category() == category && d->name() == name) {
            piece = p;
            return true;
        }
    }
    return false;
}

bool GridPiece::HasBackPieceInCell(engine::Vector2Int cell) {
    const CellList* list = ListAt(cell);
    if (!list) return false;
    for (GridPiece* p : *list)
        if (IsLivePiece(p) && IsBack(p->definition())) return true;
    return false;
}

bool GridPiece::HasBackPieceAt(engine::Vector3 position) { return HasBackPieceInCell(CellOfPosition(position)); }

bool GridPiece::HasBackPieceNear(const engine::Bounds& bounds, engine::Vector3 position) {
    const Vector2Int own = CellOfPosition(position);
    bool found = false;
    ForCellRange(bounds, [&](Vector2Int c) {
        if (c != own && HasBackPieceInCell(c)) found = true;
        return !found;
    });
    return found;
}

void GridPiece::AddBackPiecesInCell(engine::Vector2Int cell, std::vector<GridPiece*>& out) {
    const CellList* list = ListAt(cell);
    if (!list) return;
    for (GridPiece* p : *list)
        if (IsLivePiece(p) && IsBack(p->definition())) out.push_back(p);
}

void GridPiece::CollectBackPieces(const engine::Bounds& bounds, std::vector<GridPiece*>* out) {
    if (!out) return;
    out->clear();
    ForCellRange(bounds, [&](Vector2Int c) {
        AddBackPiecesInCell(c, *out);
        return true;
    });
}

void GridPiece::RefreshBelow(engine::Vector2Int cell) {
    const CellList* list = ListAt({cell.x, cell.y - 1});
    if (!list) return;
    const CellList copy = *list;
    for (GridPiece* p : copy)
        if (IsLivePiece(p)) p->RefreshSprite();
}

void GridPiece::RefreshAll() {
    // A refresh only reports to the owner; it never changes the map, so the map is walked as is.
    for (auto& [cell, list] : S().cellMap)
        for (GridPiece* p : list)
            if (IsLivePiece(p)) p->RefreshSprite();
}

const GridPiece::CellMapType& GridPiece::CellMap() { return S().cellMap; }

// --- shared state

WorldSaveController* GridPiece::CurrentOwner() { return S().currentOwner.get(); }
AnimatedTileTicker* GridPiece::Ticker() { return S().ticker.get(); }

void GridPiece::EnsureTicker() {
    State& s = S();
    if (s.ticker) return;
    engine::GameObject* host = engine::GameObject::New(std::string(EditorNames::TickerHostName));
    engine::Object::DontDestroyOnLoad(host);
    s.ticker = host->AddComponent<AnimatedTileTicker>();
}

void GridPiece::Reset() {
    State& s = S();
    for (auto& [cell, list] : s.cellMap)
        for (GridPiece* p : list) p->isRegistered_ = false;
    s.cellMap.clear();
    s.frameSets.clear();
    s.looks.clear();
    s.currentOwner = nullptr;
    s.ticker = nullptr;
    s.batchDepth = 0;
    s.backChangeStamp = 0;
    s.pendingDirty = false;
}

// --- looks

void GridPiece::LoadSprites() {
    if (IsCustomItem()) {
        LoadCustomSprites();
        return;
    }
    const std::string& itemName = name();
    const ItemDefinition* d = definition();
    const ItemCategory category = d ? d->category() : ItemCategory::Front;
    auto& byName = S().looks[static_cast<int32_t>(category)];
    auto it = byName.find(itemName);
    if (it == byName.end()) {
        ItemLooks looks;
        looks.uncovered = AssetCache::Load(std::string(EditorNames::UncoveredSpritePrefix) + itemName +
                                           std::string(EditorNames::UncoveredSpriteSuffix));
        looks.main = AssetCache::Load(std::string(EditorNames::CategorySpritePrefix) + ItemCategories::Name(category) +
                                      std::string(EditorNames::CategorySpriteSeparator) + itemName);
        it = byName.emplace(itemName, std::move(looks)).first;
    }
    uncoveredSprite_ = it->second.uncovered;
    mainSprite_ = it->second.main;
    engine::SpriteRenderer* r = GetRenderer();
    coveredSprite_ = r ? r->sprite() : nullptr;
    // A copy of an uncovered piece was spawned with the uncovered look; its covered look is the
    // main sprite, when the content has one.
    if (IsLiveSprite(uncoveredSprite_) && coveredSprite_ == uncoveredSprite_ && IsLiveSprite(mainSprite_)) {
        coveredSprite_ = mainSprite_;
        if (r) r->SetSprite(mainSprite_);
    }
}

void GridPiece::LoadCustomSprites() {
    ItemDefinition* d = definition();
    if (!d) return;
    engine::SpriteRenderer* r = GetRenderer();
    // Without a decodable picture the piece keeps (and covers back to) the sprite it was spawned with.
    coveredSprite_ = r ? r->sprite() : nullptr;
    if (d->mainPng() && !d->mainPng()->empty()) ApplyCustomSprites(name(), d->mainPng(), d->variantPng());
    if (!IsLiveSprite(mainSprite_)) {
        WorldSaveController* o = owner();
        const SaveData* data = o ? o->data().get() : nullptr;
        if (data && data->CustomImages) {
            for (const auto& entry : *data->CustomImages)
                if (entry && entry->Name == name()) {
                    ApplyCustomSprites(entry->Name, entry->Png, entry->VariantPng);
                    break;
                }
        }
    }
    if (IsLiveSprite(mainSprite_)) {
        coveredSprite_ = mainSprite_;
        if (r) r->SetSprite(mainSprite_);
        d->SetSprite(mainSprite_);
    }
}

void GridPiece::ApplyCustomSprites(const std::string& itemName, const ItemDefinition::Picture& mainPng,
                                   const ItemDefinition::Picture& variantPng) {
    mainSprite_ = CustomSpriteCache::GetSprite(itemName, mainPng);
    uncoveredSprite_ = CustomSpriteCache::GetVariantSprite(itemName, variantPng);
}

bool GridPiece::IsCoveringLayer(int layer) const {
    const ItemDefinition* d = definition();
    if (d && d->category() == ItemCategory::Front) return layer == 8;
    return layer == 8 || layer == 9 || layer == 11;
}

bool GridPiece::IsCovered() const {
    const Vector2Int own = isRegistered_ ? cell_ : CellOf();
    const CellList* list = ListAt({own.x, own.y + 1});
    if (!list) return false;
    // A piece destroyed this frame still covers until it leaves the map at the end of the frame;
    // it then refreshes this one itself.
    for (GridPiece* p : *list)
        if (p != this && IsCoveringLayer(p->gameObject()->layer())) return true;
    return false;
}

void GridPiece::RefreshSprite() {
    if (!isInitialised_ || !IsLiveSprite(uncoveredSprite_)) return;
    const bool covered = IsCovered();
    const SpritePtr& target = covered ? coveredSprite_ : uncoveredSprite_;
    if (!IsLiveSprite(target)) return;
    engine::SpriteRenderer* r = GetRenderer();
    if (!r) return;
    const SpritePtr& shown = r->sprite();
    if (shown == target) return;
    // An animated covered piece shows one of its frames: that is its covered look too.
    if (covered && frames_ && std::find(frames_->frames().begin(), frames_->frames().end(), shown) !=
                                  frames_->frames().end())
        return;
    r->SetSprite(target);
    lastFrame_ = -1;
    if (ItemDefinition* d = definition()) d->SetSprite(target);
    if (WorldSaveController* o = owner()) o->OnPieceChanged(this);
}

// --- attachments

void GridPiece::CreateAttachments() {
    if (attachmentsMade_) return;
    attachmentsMade_ = true;
    if (name() == EditorNames::FixedAttachmentItemName) {
        SpritePtr fixed = AssetCache::Load(EditorNames::FixedAttachmentSpriteKey);
        if (IsLiveSprite(fixed))
            CreateAttachment(EditorNames::FixedAttachmentChildName, fixed, AttachmentSpec(), kFixedAttachmentAlpha);
    }
    AttachmentSpec spec;
    if (TryGetAttachmentSpec(spec)) {
        std::string key(EditorNames::AttachmentSpritePrefix);
        key += spec.SpriteName;
        SpritePtr sprite = AssetCache::Load(key);
        if (IsLiveSprite(sprite)) CreateAttachment(EditorNames::FlickerName, sprite, spec, kTableAttachmentAlpha);
    }
}

void GridPiece::CreateAttachment(std::string_view childName, const SpritePtr& sprite, const AttachmentSpec& spec,
                                 float alpha) {
    if (!IsLiveSprite(sprite)) return;
    engine::GameObject* child = engine::GameObject::New(std::string(childName));
    child->transform()->SetParent(transform(), false);
    child->transform()->SetLocalPosition(spec.Offset);
    child->transform()->SetLocalScale(spec.Scale);
    auto* r = child->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(kAttachmentSortingOrder);
    r->SetColor(engine::Color(1.0f, 1.0f, 1.0f, alpha));
    if (childName == EditorNames::FlickerName)
        child->AddComponent<SpriteFlicker>()->Init(r, kFlickerMinAlpha, alpha, kFlickerSpeed);
}

bool GridPiece::TryGetAttachmentSpec(AttachmentSpec& spec) const {
    const ItemDefinition* d = definition();
    const SpritePtr none;
    const SpritePtr& itemSprite = d ? d->sprite() : none;
    if (LookupAttachmentBySprite(IsLiveSprite(coveredSprite_) ? coveredSprite_ : itemSprite, spec)) return true;
    if (LookupAttachmentBySprite(itemSprite, spec)) return true;
    const auto& byItem = S().byItem;
    auto it = byItem.find(name());
    if (it == byItem.end()) return false;
    spec = it->second;
    return true;
}

bool GridPiece::LookupAttachmentBySprite(const SpritePtr& sprite, AttachmentSpec& spec) {
    if (!IsLiveSprite(sprite) || sprite->name().empty()) return false;
    const auto& table = S().bySprite;
    auto it = table.find(sprite->name());
    if (it == table.end()) {
        std::optional<std::string> stripped = StripNumberSuffix(sprite->name());
        if (!stripped || stripped->empty()) return false;
        it = table.find(*stripped);
        if (it == table.end()) return false;
    }
    spec = it->second;
    return true;
}

const std::unordered_map<std::string, AttachmentSpec>& GridPiece::AttachmentsByItem() { return S().byItem; }
const std::unordered_map<std::string, AttachmentSpec>& GridPiece::AttachmentsBySprite() { return S().bySprite; }
const std::unordered_map<std::string, int>& GridPiece::CycleTicks() { return S().cycleTicks; }

std::optional<std::string> GridPiece::StripNumberSuffix(std::string_view name) {
    bool cut = false;
    std::string_view rest = name;
    while (std::optional<std::string_view> base = SplitOnce(rest)) {
        rest = *base;
        cut = true;
    }
    if (!cut) return std::nullopt;
    return std::string(rest);
}

bool GridPiece::TrySplitNumberSuffix(std::string_view name, std::string& base) {
    std::optional<std::string_view> b = SplitOnce(name);
    if (!b) return false;
    base.assign(*b);
    return true;
}

// --- animation

int GridPiece::GetCycleTicks(std::string_view spriteName) {
    if (spriteName.empty()) return kDefaultCycleTicks;
    const auto& table = S().cycleTicks;
    auto it = table.find(std::string(spriteName));
    if (it == table.end() || it->second <= 0) return kDefaultCycleTicks;
    return it->second;
}

GridPiece::FrameSetPtr GridPiece::GetFrameSet(const SpritePtr& sprite) {
    if (!IsLiveSprite(sprite) || sprite->name().empty()) return nullptr;
    auto& sets = S().frameSets;
    const std::string& key = sprite->name();
    if (auto it = sets.find(key); it != sets.end()) return it->second;
    const std::vector<SpritePtr>& sequence = AssetCache::LoadSequence(key);
    if (sequence.empty()) {
        sets.emplace(key, nullptr);
        return nullptr;
    }
    std::vector<SpritePtr> frames;
    frames.reserve(sequence.size() + 1);
    frames.push_back(sprite);
    frames.insert(frames.end(), sequence.begin(), sequence.end());
    auto set = std::make_shared<const SpriteFrameSet>(std::move(frames), GetCycleTicks(key));
    sets.emplace(key, set);
    return set;
}

bool GridPiece::EnsureFrames() {
    if (framesResolved_) return true;
    if (framesTried_ || IsCustomItem()) return false;
    framesTried_ = true;
    frames_ = GetFrameSet(coveredSprite_);
    if (!frames_) return false;
    lastFrame_ = -1;
    framesResolved_ = true;
    return true;
}

bool GridPiece::Animate(int tick, const engine::Bounds& bounds, bool testBounds) {
    if (!EnsureFrames()) return false;
    engine::SpriteRenderer* r = GetRenderer();
    if (!r) return false;
    // The frames are those of the covered look; an uncovered piece keeps its own sprite.
    if (IsLiveSprite(uncoveredSprite_) && r->sprite() == uncoveredSprite_) return false;
    if (testBounds && !bounds.Contains(transform()->position())) return false;
    const int index = frames_->GetFrameIndex(tick);
    if (index == lastFrame_) return false;
    r->SetSprite(frames_->frames()[static_cast<size_t>(index)]);
    lastFrame_ = index;
    return true;
}

} // namespace mireholt
