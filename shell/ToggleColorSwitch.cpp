/*
 * Copies the toggle's state into the target's colour; Update needs both references set.
 */
#include "shell/ToggleColorSwitch.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace mireholt {

void ToggleColorSwitch::Update() { Target->SetColor(Toggle->isOn() ? OnColor : OffColor); }

} // namespace mireholt
