/*
 * Keeps each enabled piece in a shared index by cell and picks its sprite from what lies in the
 * cell above. Enabling registers a piece, Init loads its looks and attachments, and later changes
 * around it arrive through RefreshBelow or, after a batch, RefreshAll. Index, looks, batch depth,
 * owner and ticker sit in one State that the pieces share. Pieces with the same three sprites
 * share one counted looks entry, which SetLooks swaps and releases. Animate then steps a piece
 * through the frames of its covered look.
 */
#include "editor/GridPiece.h"
#include "engine/core/StaticReset.h"

#include <algorithm>

#include "editor/AnimatedTileTicker.h"
#include "editor/BoardGeometry.h"
#include "editor/CustomSpriteCache.h"
#include "editor/EditBatch.h"
#include "editor/EditorNames.h"
#include "editor/PieceOwner.h"
#include "editor/LayerVisibilityPanel.h"
#include "editor/SpriteFlicker.h"
#include "engine/core/Debug.h"
#include "engine/core/ObjectQueries.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

using engine::Vector2Int;
using engine::Vector3;

constexpr int kAttachmentSortingOrder = 5;
constexpr float kFixedAttachmentAlpha = 1.0f;
// Also handed to the flicker beside kFlickerMinAlpha, so it has to stay the larger of the two.
constexpr float kTableAttachmentAlpha = 0.5f;
constexpr float kFlickerMinAlpha = 0.24f;
constexpr float kFlickerSpeed = 1.8f;

// Compared by address, not by picture. The map's value holds the same three sprites as shared
// pointers, so an address cannot be reused by another sprite while its entry exists.
struct LooksKey {
    const engine::Sprite *main, *covered, *uncovered;
    bool operator==(const LooksKey&) const = default;
};
// The multipliers give each position its own weight. With a plain XOR, a look whose main and
// covered sprites are the same, as custom items have, would cancel down to the hash of the
// uncovered one.
struct LooksKeyHash {
    size_t operator()(const LooksKey& k) const {
        const std::hash<const void*> h;
        return h(k.main) ^ (h(k.covered) * 0x9e3779b97f4a7c15ull) ^ (h(k.uncovered) * 0xc2b2ae3d27d4eb4full);
    }
};

struct State {
    BoardIndex board;
    // Map nodes never move: pieces point at the values.
    std::unordered_map<LooksKey, SharedPieceLooks, LooksKeyHash> looks;
    // One depth for the whole board: a batch opened by one tool holds back the refreshes of all
    // pieces.
    EditBatch batch;
    PieceLookTables tables;
    // The owner found or given last; pieces without one take it from here instead of searching the
    // scene.
    engine::Ref<PieceOwner> currentOwner;
    engine::Ref<AnimatedTileTicker> ticker;
};

// Never destroyed: pieces may still leave the index while the program's statics are torn down.
State& S() {
    static State* state = new State();
    return *state;
}

bool IsLiveSprite(const GridPiece::SpritePtr& s) { return ItemDefinition::IsLive(s); }

bool IsBack(const ItemDefinition* d) { return d && d->category() == ItemCategory::Back; }

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Refreshes the live pieces of a cell from a copy of its list, since a refresh reports to the
// owner, whose work may change the board.
void RefreshCell(engine::Vector2Int cell) {
    // The live test is repeated right before each refresh, because an earlier refresh in the loop
    // may have led to a later piece being destroyed.
    const BoardIndex::CellView view = S().board.At(cell);
    if (view.empty()) return;
    InlineList<GridPiece*, 8> copy;
    for (GridPiece* p : view) copy.push_back(p);
    for (GridPiece* p : copy)
        if (GridPiece::IsLivePiece(p)) p->RefreshSprite();
}

} // namespace

// --- life

GridPiece::GridPiece(const GridPiece& o)
    : engine::MonoBehaviour(o),
      looks_(o.looks_),
      renderer_(o.renderer_),
      definition_(o.definition_),
      owner_(o.owner_),
      attachmentsMade_(o.attachmentsMade_) {
    // The copy is one more holder of the same entry. Without this count, the first of the two to
    // go would erase the entry while the other still points at it.
    if (looks_) ++looks_->holds;
}

GridPiece::~GridPiece() {
    // Torn down without messages (a world reset): leave the map so that no list points here.
    if (isRegistered_) RemoveFromCellMap();
    // Three nulls take no new entry and only give up this piece's hold, erasing the looks if it
    // was the last one.
    SetLooks(nullptr, nullptr, nullptr);
}

// The owner is looked up before Start, so that a piece disabled early can still report its
// removal.
void GridPiece::Awake() { ResolveOwner(); }
void GridPiece::OnEnable() { Register(); }
void GridPiece::OnDisable() { Unregister(); }

void GridPiece::Start() {
    // Init sets this flag, so a piece that was set up by hand right after spawning is not set up a
    // second time.
    if (hasStarted_) return;
    if (!ResolveOwner())
        engine::Debug::LogWarning("GridPiece: no world save controller was found; this piece keeps no saved record",
                                  this);
    Init(definition_.get(), owner());
}

PieceOwner* GridPiece::owner() const { return owner_.get(); }

// Goes from cheap to costly: the piece's own owner, the shared one, a search by type, then the
// object with the fixed name. A find is stored in the shared state, so with 500 pieces loading the
// first one searches and the others just copy.
bool GridPiece::ResolveOwner() {
    if (owner_) return true;
    State& s = S();
    if (s.currentOwner) {
        owner_ = s.currentOwner;
        return true;
    }
    if (auto* found = engine::FindAnyObjectByType<PieceOwner>()) {
        owner_ = found;
        s.currentOwner = found;
        return true;
    }
    if (auto* go = engine::GameObject::Find(EditorNames::WorldSaveControllerObjectName))
        if (auto* c = go->GetComponent<PieceOwner>()) {
            owner_ = c;
            s.currentOwner = c;
            return true;
        }
    return false;
}

// Set-up, in order: item, owner, renderer, sprites, attachments, ticker, flags, the Back stamp,
// then the piece's own look and the dirty mark (held back inside a batch), and last its record.
void GridPiece::Init(ItemDefinition* definition, PieceOwner* owner) {
    // Without an item nothing is touched, and hasStarted_ stays false.
    if (!definition) return;
    definition_ = definition;
    State& s = S();
    // An owner passed in also becomes the shared one, and so reaches pieces that resolve theirs
    // later.
    if (owner) {
        owner_ = owner;
        s.currentOwner = owner;
    } else if (!owner_) {
        ResolveOwner();
    }
    GetRenderer();
    // Needs the owner, which may supply a custom picture, and must come before the attachments,
    // which are looked up by the covered sprite.
    LoadSprites();
    CreateAttachments();
    // A piece placed while its layer is hidden is hidden at once (attachments with it).
    LayerVisibilityPanel::Apply(this);
    EnsureTicker();
    // RefreshSprite does nothing until this is set, so it has to precede the refresh below.
    isInitialised_ = true;
    hasStarted_ = true;
    // The piece may have entered the index before it had a definition, so the stamp is raised
    // here, once the category is known.
    if (definition->category() == ItemCategory::Back) s.board.NoteBackChange();
    // Inside a batch the piece's own refresh can wait too, since the outermost EndBatch refreshes
    // the whole board. The owner is told of the placement either way.
    if (!s.batch.IsOpen()) {
        RefreshSprite();
        NotifyChanged();
    } else {
        s.batch.NoteChange();
    }
    if (PieceOwner* o = this->owner()) o->OnPiecePlaced(this);
}

engine::SpriteRenderer* GridPiece::GetRenderer() {
    if (!renderer_) renderer_ = GetComponent<engine::SpriteRenderer>();
    return renderer_.get();
}

engine::Vector2Int GridPiece::CellOf() const { return CellOfPosition(transform()->position()); }

engine::Vector2Int GridPiece::CellOfPosition(engine::Vector3 position) { return BoardGeometry::CellOf(position); }

bool GridPiece::IsCustomItem() const { return StartsWith(name(), EditorNames::CustomImagePrefix); }

// --- the board index

void GridPiece::AddToCellMap() {
    // The cell is remembered, so that removal finds the right list even if the object has been
    // moved since.
    cell_ = CellOf();
    S().board.Add(cell_, this);
    isRegistered_ = true;
}

void GridPiece::RemoveFromCellMap() {
    // Makes removal harmless to repeat: OnDisable normally does it first, and the destructor then
    // finds nothing left to do.
    if (!isRegistered_) return;
    State& s = S();
    s.board.Remove(cell_, this);
    isRegistered_ = false;
    if (IsBack(definition_.get())) s.board.NoteBackChange();
}

void GridPiece::Register() {
    AddToCellMap();
    // A piece covers only the cell directly beneath it, so one cell is enough. Its own look is
    // left to Init, since its sprites may not be loaded yet.
    if (!IsBatching()) RefreshBelow(cell_);
    NotifyChanged();
}

void GridPiece::Unregister() {
    // The owner hears of it while the piece is still in the index under its old cell.
    if (PieceOwner* o = owner()) o->OnPieceRemoved(this);
    // Must precede the refresh, or the piece below would still count this one as its cover.
    RemoveFromCellMap();
    if (!IsBatching()) RefreshBelow(cell_);
    NotifyChanged();
}

// --- batches

void GridPiece::BeginBatch() { S().batch.Begin(); }

// With two levels open, the first call takes the depth from 2 to 1 and returns; the second reaches
// 0 and does the work. The batch is already closed by then, so changes made by the steps below
// take effect at once.
void GridPiece::EndBatch() {
    State& s = S();
    if (!s.batch.End()) return;
    PieceOwner::ApplyAllPendingRemovals();
    // Comes after the pending removals so that the looks are chosen from the board they leave
    // behind. Everything is refreshed because a batch does not record which cells it touched.
    RefreshAll();
    if (s.batch.TakePendingDirty()) PieceOwner::MarkBoardDirty();
}

void GridPiece::NotifyChanged() {
    State& s = S();
    if (!s.batch.IsOpen()) PieceOwner::MarkBoardDirty();
    else s.batch.NoteChange();
}

bool GridPiece::IsBatching() { return S().batch.IsOpen(); }
int GridPiece::BatchDepth() { return S().batch.depth(); }
bool GridPiece::PendingDirty() { return S().batch.pendingDirty(); }
int GridPiece::BackChangeStamp() { return S().board.backChangeStamp(); }

// --- queries

bool GridPiece::IsLivePiece(const GridPiece* piece) {
    return piece && !engine::Object::IsDestroyPending(piece) && piece->gameObject() &&
           !engine::Object::IsDestroyPending(piece->gameObject());
}

void GridPiece::QueryCell(engine::Vector3 position, int layerMask, std::vector<GridPiece*>* out) {
    if (out) S().board.QueryCell(CellOfPosition(position), layerMask, *out);
}

bool GridPiece::TryGetAt(engine::Vector3 position, int layerMask, GridPiece*& piece) {
    // The output is overwritten on a miss as well, with null.
    piece = S().board.FirstOnLayers(CellOfPosition(position), layerMask);
    return piece != nullptr;
}

bool GridPiece::FindByName(engine::Vector3 position, std::string_view name, ItemCategory category,
                           GridPiece*& piece) {
    piece = S().board.FindByName(CellOfPosition(position), name, category);
    return piece != nullptr;
}

bool GridPiece::HasBackPieceInCell(engine::Vector2Int cell) { return S().board.HasBackPieceInCell(cell); }

bool GridPiece::HasBackPieceAt(engine::Vector3 position) { return HasBackPieceInCell(CellOfPosition(position)); }

bool GridPiece::HasBackPieceNear(const engine::Bounds& bounds, engine::Vector3 position) {
    return S().board.HasBackPieceNear(bounds, CellOfPosition(position));
}

void GridPiece::AddBackPiecesInCell(engine::Vector2Int cell, std::vector<GridPiece*>& out) {
    S().board.AddBackPiecesInCell(cell, out);
}

void GridPiece::CollectBackPieces(const engine::Bounds& bounds, std::vector<GridPiece*>* out) {
    if (out) S().board.CollectBackPieces(bounds, *out);
}

// A change at (4, 7) refreshes the pieces at (4, 6), matching the y + 1 that IsCovered looks at.
void GridPiece::RefreshBelow(engine::Vector2Int cell) { RefreshCell({cell.x, cell.y - 1}); }

void GridPiece::RefreshAll() {
    // A refresh only reports to the owner; it never changes the index, so it is walked as is.
    S().board.ForEachCell([](engine::Vector2Int, BoardIndex::CellView list) {
        for (GridPiece* p : list)
            if (IsLivePiece(p)) p->RefreshSprite();
    });
}

const BoardIndex& GridPiece::Board() { return S().board; }

// --- shared state

PieceOwner* GridPiece::CurrentOwner() { return S().currentOwner.get(); }
AnimatedTileTicker* GridPiece::Ticker() { return S().ticker.get(); }

void GridPiece::EnsureTicker() {
    State& s = S();
    // All pieces share one ticker. Its host survives scene loads, so it is made again only when
    // the reference is empty.
    if (s.ticker) return;
    engine::GameObject* host = engine::GameObject::New(std::string(EditorNames::TickerHostName));
    engine::Object::DontDestroyOnLoad(host);
    s.ticker = host->AddComponent<AnimatedTileTicker>();
}

void GridPiece::Reset() {
    State& s = S();
    // Done before the index is cleared, while its lists still lead to the pieces. A piece that
    // outlives the reset then skips its removal and does not raise the freshly reset Back stamp.
    // The looks map is left alone, since such pieces still point into it and release their entries
    // themselves.
    s.board.ForEachCell([](engine::Vector2Int, BoardIndex::CellView list) {
        for (GridPiece* p : list) p->isRegistered_ = false;
    });
    s.board.Clear();
    s.board.ResetBackChangeStamp();
    s.tables.ClearContentAnswers();
    s.currentOwner = nullptr;
    s.ticker = nullptr;
    s.batch.Reset();
}

// --- looks

const GridPiece::SpritePtr& GridPiece::NoSprite() {
    static const SpritePtr none;
    return none;
}

// Takes the new entry before giving up the old one. If both are the same entry with one holder,
// the count goes 1, 2, 1 and the entry survives; the other way round it would drop to 0 and be
// erased while in use.
void GridPiece::SetLooks(const SpritePtr& main, const SpritePtr& covered, const SpritePtr& uncovered) {
    State& s = S();
    SharedPieceLooks* next = nullptr;
    if (main || covered || uncovered) {
        auto [it, made] = s.looks.try_emplace(LooksKey{main.get(), covered.get(), uncovered.get()});
        if (made) {
            it->second.main = main;
            it->second.covered = covered;
            it->second.uncovered = uncovered;
        }
        next = &it->second;
        ++next->holds;
    }
    // The arguments may be the old looks' own sprites: those go last.
    if (looks_ && --looks_->holds == 0)
        s.looks.erase(LooksKey{looks_->main.get(), looks_->covered.get(), looks_->uncovered.get()});
    looks_ = next;
}

void GridPiece::LoadSprites() {
    if (IsCustomItem()) {
        LoadCustomSprites();
        return;
    }
    const std::string& itemName = name();
    const ItemDefinition* d = definition();
    // A piece without a definition is looked up as a Front item.
    const ItemCategory category = d ? d->category() : ItemCategory::Front;
    const PieceLookTables::ItemLooks& looks = S().tables.LooksOf(category, itemName);
    engine::SpriteRenderer* r = GetRenderer();
    // Whatever the object was spawned with counts as its covered look; the content's main sprite
    // replaces it only in the case below.
    SpritePtr covered = r ? r->sprite() : nullptr;
    // A copy of an uncovered piece was spawned with the uncovered look; its covered look is the
    // main sprite, when the content has one.
    if (IsLiveSprite(looks.uncovered) && covered == looks.uncovered && IsLiveSprite(looks.main)) {
        covered = looks.main;
        if (r) r->SetSprite(looks.main);
    }
    SetLooks(looks.main, covered, looks.uncovered);
}

void GridPiece::LoadCustomSprites() {
    ItemDefinition* d = definition();
    if (!d) return;
    engine::SpriteRenderer* r = GetRenderer();
    // Without a decodable picture the piece keeps (and covers back to) the sprite it was spawned with.
    SetLooks(mainSprite(), r ? r->sprite() : nullptr, uncoveredSprite());
    // The definition's own bytes come first; the owner is asked only if they give no usable main
    // sprite.
    if (d->mainPng() && !d->mainPng()->empty()) ApplyCustomSprites(name(), d->mainPng(), d->variantPng());
    if (!IsLiveSprite(mainSprite())) {
        ItemDefinition::Picture png, variant;
        PieceOwner* o = owner();
        if (o && o->FindCustomImage(name(), png, variant) == PieceOwner::CustomImageAnswer::Found)
            ApplyCustomSprites(name(), png, variant);
    }
    // With a picture found, main and covered become the same sprite, so a covered custom piece
    // returns to the picture and not to the sprite it was spawned with.
    if (IsLiveSprite(mainSprite())) {
        SetLooks(mainSprite(), mainSprite(), uncoveredSprite());
        if (r) r->SetSprite(mainSprite());
        definition_ = d->SharedWithSprite(mainSprite());
    }
}

void GridPiece::ApplyCustomSprites(const std::string& itemName, const ItemDefinition::Picture& mainPng,
                                   const ItemDefinition::Picture& variantPng) {
    // The covered look is passed through unchanged, so a main picture that fails to decode does
    // not cost the piece the sprite it has.
    SetLooks(CustomSpriteCache::GetSprite(itemName, mainPng), coveredSprite(),
             CustomSpriteCache::GetVariantSprite(itemName, variantPng));
}

// A Front item is covered by Front pieces alone, any other by Front, Middle and Detail. A Detail
// piece on top therefore changes the look of a Middle item but not of a Front one.
int GridPiece::CoveringLayerMask() const {
    using G = BoardGeometry;
    const ItemDefinition* d = definition();
    if (d && d->category() == ItemCategory::Front) return G::LayerBit(G::FrontLayer);
    return G::LayerBit(G::FrontLayer) | G::LayerBit(G::MiddleLayer) | G::LayerBit(G::DetailLayer);
}

bool GridPiece::IsCoveringLayer(int layer) const {
    // The range is tested first because shifting by a negative count, or by 32 and more, is
    // undefined for an int.
    return layer >= 0 && layer < 32 && (CoveringLayerMask() & (1 << layer)) != 0;
}

bool GridPiece::IsCovered() const {
    // Before registration cell_ is not set yet, so the cell is worked out from the position.
    const Vector2Int own = isRegistered_ ? cell_ : CellOf();
    // A piece destroyed this frame still covers until it leaves the index at the end of the
    // frame; it then refreshes this one itself.
    return S().board.AnyOtherOnLayers({own.x, own.y + 1}, this, CoveringLayerMask());
}

void GridPiece::RefreshSprite() {
    // Pieces without an uncovered look never switch; they keep their sprite whatever lies above.
    if (!isInitialised_ || !IsLiveSprite(uncoveredSprite())) return;
    const bool covered = IsCovered();
    const SpritePtr& target = covered ? coveredSprite() : uncoveredSprite();
    if (!IsLiveSprite(target)) return;
    engine::SpriteRenderer* r = GetRenderer();
    if (!r) return;
    const SpritePtr& shown = r->sprite();
    // Ends the common case early, so the owner is told only of real changes of look.
    if (shown == target) return;
    // An animated covered piece shows one of its frames: that is its covered look too.
    if (const FrameSetPtr& set = frames();
        covered && set && std::find(set->frames().begin(), set->frames().end(), shown) != set->frames().end())
        return;
    r->SetSprite(target);
    // Makes the next Animate set its frame in any case. If frame 2 was showing before the piece
    // was uncovered and is due again once it is covered, an old value of 2 would make that tick
    // skip it.
    lastFrame_ = -1;
    // Other pieces may share the definition: this one takes the copy with its new look.
    if (ItemDefinition* d = definition()) definition_ = d->SharedWithSprite(target);
    if (PieceOwner* o = owner()) o->OnPieceChanged(this);
}

// --- attachments

void GridPiece::CreateAttachments() {
    // The flag goes along when a piece is copied, so the copy does not make a second set.
    if (attachmentsMade_) return;
    attachmentsMade_ = true;
    if (name() == EditorNames::FixedAttachmentItemName) {
        SpritePtr fixed = AssetCache::Load(EditorNames::FixedAttachmentSpriteKey);
        if (IsLiveSprite(fixed))
            CreateAttachment(EditorNames::FixedAttachmentChildName, fixed, AttachmentSpec(), kFixedAttachmentAlpha);
    }
    // Separate from the fixed attachment above, so one item can have both. A sprite name of Mist
    // gives the key Sprites/Attachments/Mist; a key without a live sprite adds nothing.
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
    // False keeps the child's local values instead of its world placement, so the offset and scale
    // set next are relative to the piece.
    child->transform()->SetParent(transform(), false);
    child->transform()->SetLocalPosition(spec.Offset);
    child->transform()->SetLocalScale(spec.Scale);
    auto* r = child->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(kAttachmentSortingOrder);
    r->SetColor(engine::Color(1.0f, 1.0f, 1.0f, alpha));
    // The child's name decides this: the fixed attachment has another name and keeps a steady
    // alpha.
    if (childName == EditorNames::FlickerName)
        child->AddComponent<SpriteFlicker>()->Init(r, kFlickerMinAlpha, alpha, kFlickerSpeed);
}

bool GridPiece::TryGetAttachmentSpec(AttachmentSpec& spec) const {
    const ItemDefinition* d = definition();
    const SpritePtr none;
    const SpritePtr& itemSprite = d ? d->sprite() : none;
    // The covered sprite goes first because RefreshSprite puts the shown look into the definition,
    // so the item sprite of an uncovered piece may be its uncovered one. The item's name is the
    // last resort.
    if (LookupAttachmentBySprite(IsLiveSprite(coveredSprite()) ? coveredSprite() : itemSprite, spec)) return true;
    if (LookupAttachmentBySprite(itemSprite, spec)) return true;
    return S().tables.LookupAttachmentByItem(name(), spec);
}

bool GridPiece::LookupAttachmentBySprite(const SpritePtr& sprite, AttachmentSpec& spec) {
    return S().tables.LookupAttachmentBySprite(sprite, spec);
}

const PieceLookTables::AttachmentTable& GridPiece::AttachmentsByItem() { return S().tables.attachmentsByItem(); }
const PieceLookTables::AttachmentTable& GridPiece::AttachmentsBySprite() { return S().tables.attachmentsBySprite(); }
const std::unordered_map<std::string, int>& GridPiece::CycleTicks() { return S().tables.cycleTicks(); }

std::optional<std::string> GridPiece::StripNumberSuffix(std::string_view name) {
    return PieceLookTables::StripNumberSuffix(name);
}

bool GridPiece::TrySplitNumberSuffix(std::string_view name, std::string& base) {
    return PieceLookTables::TrySplitNumberSuffix(name, base);
}

// --- animation

int GridPiece::GetCycleTicks(std::string_view spriteName) { return S().tables.GetCycleTicks(spriteName); }

GridPiece::FrameSetPtr GridPiece::GetFrameSet(const SpritePtr& sprite) { return S().tables.GetFrameSet(sprite); }

const GridPiece::FrameSetPtr& GridPiece::frames() const {
    static const FrameSetPtr none;
    // Gives none until this piece has resolved its frames itself, even if others of the same look
    // already have.
    return framesResolved_ && looks_ ? looks_->frames : none;
}

bool GridPiece::EnsureFrames() {
    if (framesResolved_) return true;
    if (framesTried_ || IsCustomItem()) return false;
    // Set before the attempt, so a piece that gets no frames is not asked again on each tick.
    framesTried_ = true;
    if (!looks_) return false;
    // Once for all the pieces of the look.
    if (!looks_->framesAsked) {
        looks_->frames = GetFrameSet(looks_->covered);
        // Remembers a missing set as well: 200 still pieces of one look cost a single lookup, not
        // 200.
        looks_->framesAsked = true;
    }
    if (!looks_->frames) return false;
    lastFrame_ = -1;
    framesResolved_ = true;
    return true;
}

// True only when a new sprite was set. The bounds are tested against the piece's position, not its
// full extent, and only when testBounds asks for it.
bool GridPiece::Animate(int tick, const engine::Bounds& bounds, bool testBounds) {
    if (!EnsureFrames()) return false;
    engine::SpriteRenderer* r = GetRenderer();
    if (!r) return false;
    // The frames are those of the covered look; an uncovered piece keeps its own sprite.
    const SharedPieceLooks& looks = *looks_;
    if (IsLiveSprite(looks.uncovered) && r->sprite() == looks.uncovered) return false;
    if (testBounds && !bounds.Contains(transform()->position())) return false;
    const SpriteFrameSet& set = *looks.frames;
    const int index = set.GetFrameIndex(tick);
    // Several ticks can fall on one frame. If ticks 10 and 11 both give index 2, the second leaves
    // the renderer alone and returns false.
    if (index == lastFrame_) return false;
    r->SetSprite(set.frames()[static_cast<size_t>(index)]);
    lastFrame_ = index;
    return true;
}

} // namespace mireholt

// The constant is there for its initialiser, which registers Reset during static initialisation.
// That needs only the function's address; State is built later, on the first call of S().
[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&mireholt::GridPiece::Reset, engine::StaticReset::Stage::BeforeWorld);
