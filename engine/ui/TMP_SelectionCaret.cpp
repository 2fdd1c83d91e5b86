/*
 * Hands drawing on to the input field held in `field_`, looked up again at each use; with no such
 * field nothing is drawn.
 */
#include "engine/ui/TMP_SelectionCaret.h"

#include "engine/ui/TMP_InputField.h"
#include "engine/ui/FastCast.h"

namespace engine {

TMP_InputField* TMP_SelectionCaret::field() const { return FastCast<TMP_InputField>(field_.object()); }

void TMP_SelectionCaret::SetField(TMP_InputField* f) { field_.Reset(f); }

void TMP_SelectionCaret::Draw(UIDrawContext& ctx, const Color& tint) {
    if (TMP_InputField* f = field()) f->DrawCaret(ctx, tint);
}

} // namespace engine
