#pragma once
#include "engine/ui/Graphic.h"

namespace engine {

class TMP_InputField;

// The caret and selection highlight of an input field, drawn just under its text. The field makes
// it when it is first enabled, as the text's first sibling; it is never hit by the pointer.
class TMP_SelectionCaret : public Graphic {
public:
    TMP_SelectionCaret() { SetRaycastTarget(false); }
    TMP_SelectionCaret(const TMP_SelectionCaret&) = default;

    TMP_InputField* field() const;
    void SetField(TMP_InputField* f);

    void Draw(UIDrawContext& ctx, const Color& tint) override;
    std::string TypeName() const override { return "TMP_SelectionCaret"; }

private:
    RefBase field_;
};

} // namespace engine
