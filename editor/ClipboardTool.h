#pragma once
#include "engine/core/MonoBehaviour.h"

namespace mireholt {

// The editor's copy, cut, delete and paste tool. While Active, the place tool neither places,
// erases nor shows its preview.
class ClipboardTool : public engine::MonoBehaviour {
public:
    // The tool is open (copying, cutting, deleting or pasting); false at start.
    bool Active = false;

    // While pasting the pieces of a cut that was not pasted yet: puts them back, closes the tool
    // and returns true. Otherwise changes nothing and returns false. Cutting arrives with the
    // clipboard's own commands; until then there is never a cut to put back.
    bool TryCancelPaste() { return false; }

    std::string TypeName() const override { return "ClipboardTool"; }
};

} // namespace mireholt
