#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/AttachmentSpec.h"
#include "editor/BoardIndex.h"
#include "editor/ItemCategory.h"
#include "editor/ItemDefinition.h"
#include "editor/PieceLookTables.h"
#include "editor/SpriteFrameSet.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"

namespace mireholt {

class AnimatedTileTicker;
class PieceOwner;

// The three sprites of a piece's look and the frames of its covered sprite (once asked), shared
// by every piece showing that look: a board of one item holds one, not one a piece.
struct SharedPieceLooks {
    std::shared_ptr<engine::Sprite> main, covered, uncovered;
    std::shared_ptr<const SpriteFrameSet> frames;
    bool framesAsked = false;
    int holds = 0;
};

// A placed item on the board. Pieces enter the board index (BoardIndex) as they are enabled and
// leave it as they are disabled. A piece shows its covered or uncovered look by the piece above
// it, carries its attachments and is animated by the ticker. Every change reaches the world save
// controller (records, dirty mark); an open EditBatch holds back neighbour refreshes and dirty
// marks until the outermost batch ends. The static functions below forward to the board index,
// the batch and the look tables.
//
// Lookups skip pieces whose object is already destroyed this frame (they leave the index at the
// end of the frame), so a piece is never found, removed or recorded twice. Main thread only.
class GridPiece : public engine::MonoBehaviour {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    using FrameSetPtr = std::shared_ptr<const SpriteFrameSet>;

    GridPiece() = default;
    // A copy keeps its item, owner, sprites and attachments; it registers on its own enable and is
    // initialised by its start message.
    GridPiece(const GridPiece& o);
    ~GridPiece() override;

    // --- engine messages
    void Awake() override;      // ResolveOwner
    void OnEnable() override;   // Register
    void OnDisable() override;  // Unregister
    // Initialises a piece that was not spawned through PlacementUtility (warns when no owner can be
    // found).
    void Start() override;

    // --- set-up
    // Takes the definition (nothing happens when it is not live), the owner (found when none is
    // given), loads the sprites, makes the attachments, takes the layer visibility, ensures the
    // ticker, then refreshes its own look and marks dirty (inside a batch: notes the change only)
    // and reports to the owner.
    void Init(ItemDefinition* definition, PieceOwner* owner);
    // Owner, else the last owner any piece found, else the first active controller, else the one
    // on the object named EditorNames::WorldSaveControllerObjectName. Whether one was found.
    bool ResolveOwner();

    // --- the board index
    // Enters the index under the current cell; outside a batch refreshes the piece below; notes
    // the change.
    void Register();
    // Reports the removal to the owner, leaves the index; outside a batch refreshes the piece
    // below; notes the change.
    void Unregister();
    // The index halves alone (RemoveFromCellMap still raises the Back stamp for a Back piece).
    void AddToCellMap();
    void RemoveFromCellMap();

    // --- state
    // The piece's copy of its item, shared with the pieces of the same look; none before Init (or
    // when it was destroyed).
    ItemDefinition* definition() const { return definition_.get(); }
    // Sets the item without initialising (a piece made from scene data is initialised by Start).
    void SetDefinition(ItemDefinition* definition) { definition_ = definition; }
    // The controller that keeps this piece's record; none when none was found (or it was destroyed).
    PieceOwner* owner() const;
    // The renderer, looked up on the piece's own object when missing.
    engine::SpriteRenderer* GetRenderer();
    bool isInitialised() const { return isInitialised_; }
    bool isRegistered() const { return isRegistered_; }
    bool hasStarted() const { return hasStarted_; }
    // The cell under which the piece registered (kept until it leaves the index).
    engine::Vector2Int cell() const { return cell_; }
    // The cell of the current position.
    engine::Vector2Int CellOf() const;

    // --- looks
    // The item's sprite under its category key; none when the content has none.
    const SpritePtr& mainSprite() const { return looks_ ? looks_->main : NoSprite(); }
    // Shown while another piece covers this one from above.
    const SpritePtr& coveredSprite() const { return looks_ ? looks_->covered : NoSprite(); }
    // Shown while nothing covers it; none for items without an uncovered look.
    const SpritePtr& uncoveredSprite() const { return looks_ ? looks_->uncovered : NoSprite(); }
    void LoadSprites();
    void LoadCustomSprites();
    void ApplyCustomSprites(const std::string& name, const ItemDefinition::Picture& mainPng,
                            const ItemDefinition::Picture& variantPng);
    // Shows the covered or the uncovered sprite (after Init, for pieces with an uncovered look);
    // on a change the piece takes the shared copy with that sprite and the owner rewrites the record.
    void RefreshSprite();
    // The cell above holds another piece (one destroyed this frame included) on a layer that
    // covers this piece's category.
    bool IsCovered() const;
    // Front pieces are covered by the Front layer only; all others by Front, Middle and Detail.
    bool IsCoveringLayer(int layer) const;
    // The layers IsCoveringLayer accepts, as a mask.
    int CoveringLayerMask() const;

    // --- attachments
    bool attachmentsMade() const { return attachmentsMade_; }
    // Once per piece: the fixed child of the one item that has it, and one flickering child from
    // the attachment tables.
    void CreateAttachments();
    // A child object with the sprite at the attachment's offset and scale, sorting order 5, colour alpha
    // `alpha`; children named EditorNames::FlickerName flicker. No sprite: nothing.
    void CreateAttachment(std::string_view childName, const SpritePtr& sprite, const AttachmentSpec& spec,
                          float alpha);
    // By covered sprite (else the item's sprite), then the item's sprite, then the item's name.
    bool TryGetAttachmentSpec(AttachmentSpec& spec) const;

    // --- animation
    bool framesResolved() const { return framesResolved_; }
    bool framesTried() const { return framesTried_; }
    int lastFrame() const { return lastFrame_; }
    const FrameSetPtr& frames() const;
    // Resolves the frames once (custom items and pieces showing their uncovered look have none);
    // whether the piece has frames.
    bool EnsureFrames();
    // Shows the frame of the tick; with testBounds, only when the piece lies in the bounds.
    // Whether the shown frame changed. The definition's sprite is not touched.
    bool Animate(int tick, const engine::Bounds& bounds, bool testBounds);

    // --- batches (bulk edits keep every Begin matched by one End on every exit)
    static void BeginBatch();
    // Ignored with no open batch. The outermost end refreshes every piece once and marks the
    // world dirty once when anything changed inside.
    static void EndBatch();
    // Marks the world dirty now, or at the end of the open batch.
    static void NotifyChanged();
    static bool IsBatching();
    static int BatchDepth();
    static bool PendingDirty();
    // Raised whenever a Back piece is initialised or leaves the board index.
    static int BackChangeStamp();

    // --- board queries (positions are world positions; x and y are used)
    // Cell of a position: both coordinates rounded, halves to the even neighbour.
    static engine::Vector2Int CellOfPosition(engine::Vector3 position);
    // Empties `out` and fills it, in registration order, with the live pieces of the cell on a
    // layer of the mask. Null `out`: nothing.
    static void QueryCell(engine::Vector3 position, int layerMask, std::vector<GridPiece*>* out);
    // The first live piece of the cell on a layer of the mask.
    static bool TryGetAt(engine::Vector3 position, int layerMask, GridPiece*& piece);
    // The first live piece of the cell whose live item has this name (exact) and category.
    static bool FindByName(engine::Vector3 position, std::string_view name, ItemCategory category,
                           GridPiece*& piece);
    static bool HasBackPieceAt(engine::Vector3 position);
    static bool HasBackPieceInCell(engine::Vector2Int cell);
    // Any cell of the bounds' cell range, except the position's own cell, holds a Back piece.
    static bool HasBackPieceNear(const engine::Bounds& bounds, engine::Vector3 position);
    // Empties `out` and fills it with the Back pieces of the bounds' cell range, x outer, y inner.
    static void CollectBackPieces(const engine::Bounds& bounds, std::vector<GridPiece*>* out);
    static void AddBackPiecesInCell(engine::Vector2Int cell, std::vector<GridPiece*>& out);
    // Refreshes the look of every live piece of the cell below `cell`.
    static void RefreshBelow(engine::Vector2Int cell);
    // Refreshes the look of every live registered piece.
    static void RefreshAll();
    // Every registered piece by cell; cells may hold pieces destroyed this frame.
    static const BoardIndex& Board();
    static const BoardIndex& CellMap() { return Board(); }
    // Live and not destroyed this frame (neither the piece nor its object).
    static bool IsLivePiece(const GridPiece* piece);

    // --- shared state
    // The last owner a piece found or was given.
    static PieceOwner* CurrentOwner();
    // The one ticker, on a persistent host made by the first initialised piece.
    static AnimatedTileTicker* Ticker();
    static void EnsureTicker();

    // --- animation and attachment tables
    // The frames of a sprite by its name (built once per name, misses remembered); none without
    // a sequence.
    static FrameSetPtr GetFrameSet(const SpritePtr& sprite);
    // 30, or the table's value for the name when it is above 0.
    static int GetCycleTicks(std::string_view spriteName);
    static bool LookupAttachmentBySprite(const SpritePtr& sprite, AttachmentSpec& spec);
    static const PieceLookTables::AttachmentTable& AttachmentsByItem();
    static const PieceLookTables::AttachmentTable& AttachmentsBySprite();
    static const std::unordered_map<std::string, int>& CycleTicks();
    // "Torch 12" → "Torch": cuts a trailing blank-and-digits part after the first blank, again
    // while that applies; none when nothing was cut ("Wall Torch 2" keeps everything).
    static std::optional<std::string> StripNumberSuffix(std::string_view name);
    // Whether the name is one word, a blank and decimal digits; `base` gets the word.
    static bool TrySplitNumberSuffix(std::string_view name, std::string& base);

    // Forgets the board, the batch state, the owner, the ticker, the frame sets and the sprites
    // it kept from the asset cache. Tests only.
    static void Reset();

private:
    bool IsCustomItem() const;
    static const SpritePtr& NoSprite();
    // Takes the shared looks of these three sprites (none for three nones), letting go of the old.
    void SetLooks(const SpritePtr& main, const SpritePtr& covered, const SpritePtr& uncovered);

    // Kept small: a full board has 24,000 of these.
    SharedPieceLooks* looks_ = nullptr;
    engine::Ref<engine::SpriteRenderer> renderer_;
    HeldItem definition_;
    engine::Ref<PieceOwner> owner_;
    engine::Vector2Int cell_;
    int lastFrame_ = -1;
    bool isInitialised_ : 1 = false;
    bool isRegistered_ : 1 = false;
    bool hasStarted_ : 1 = false;
    bool framesResolved_ : 1 = false;
    bool framesTried_ : 1 = false;
    bool attachmentsMade_ : 1 = false;
};

} // namespace mireholt
