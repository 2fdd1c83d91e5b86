#pragma once
#include <optional>
#include <string_view>

#include "editor/ItemDefinition.h"
#include "engine/core/MonoBehaviour.h"
#include "saves/PlacedObjectData.h"

namespace mireholt {

class GridPiece;
struct SaveData;

// The keeper of the placed pieces' saved records, as the editor sees it (the layout's keeper
// implements it). Pieces report their placement, removal and look changes; pieces and the place
// tool ask it for the layout's custom pictures. The board's dirty mark and the flush of removals
// held back during a batch reach the keeper's type through the two statics, which do nothing
// until a keeper has woken. Main thread only.
class PieceOwner : public engine::MonoBehaviour {
public:
    virtual void OnPiecePlaced(GridPiece* piece) = 0;
    virtual void OnPieceRemoved(GridPiece* piece) = 0;
    virtual void OnPieceChanged(GridPiece* piece) = 0;
    enum class CustomImageAnswer {
        NoLayout,  // no layout is open, or it has no list of custom images
        NotFound,
        Found,
    };
    // The pictures of the open layout's first custom image of that name.
    virtual CustomImageAnswer FindCustomImage(std::string_view name, ItemDefinition::Picture& main,
                                              ItemDefinition::Picture& variant) const = 0;

    // The open layout, or none.
    virtual const SaveData* Layout() const = 0;

    // The record a piece is saved as, or none when the piece cannot give a valid one (no
    // definition, a category outside 0..4, a position that is not finite: each logged).
    static std::optional<PlacedObjectData> RecordOf(GridPiece* piece);

    // Marks the scene's layout dirty.
    static void MarkBoardDirty();
    // Takes the removals held back during a batch out of every keeper's records.
    static void ApplyAllPendingRemovals();

    struct BoardHooks {
        void (*markDirty)() = nullptr;
        void (*applyAllPendingRemovals)() = nullptr;
    };

protected:
    // Set by the keeper's type when one wakes.
    static void SetBoardHooks(BoardHooks hooks);
};

} // namespace mireholt
